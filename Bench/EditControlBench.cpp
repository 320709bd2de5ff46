// The edit control: one typed character at the end of a line of 100,000
// characters, beside the same keystroke at the end of a line of 10,000
// characters (the edit's work per keystroke is linear in the line: the undo
// copy, the filter and the measuring; nothing may be quadratic). Each
// keystroke is followed by its paint into a memory target.
// Memory: both sides put the line back with the timer paused (setText, the
// caret at the end) and then type into the same control; the target is made
// before the rounds.
#include <benchmark/benchmark.h>

#include <string>

#include "Controls/Form_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "GuiBenchMain.h"

namespace {

String EditLine(Integer Length) {
  static const std::string Words = "lorem ipsum dolor sit amet, consectetur adipiscing elit ";
  String S;
  S.reserve(static_cast<size_t>(Length));
  while (static_cast<Integer>(S.size()) < Length) S.push_back(static_cast<Char>(Words[S.size() % Words.size()]));
  return S;
}

void EditKeystroke(benchmark::State& State) {
  const String Line = EditLine(static_cast<Integer>(State.range(0)));
  TyForm Form{nullptr};
  Form.SetBounds(0, 0, 500, 100);
  auto* E = new TEditW(&Form);
  E->SetParent(&Form);
  E->SetBounds(10, 10, 400, 24);
  Form.Show();
  E->SetFocus();
  TyTarget Target;
  for (auto _ : State) {
    State.PauseTiming();
    E->setText(Line);
    E->setSelStart(static_cast<Integer>(Line.size()));
    E->Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(Target.DC), 0);
    State.ResumeTiming();
    E->KeyPressEvent(u"x");
    E->Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(Target.DC), 0);
  }
  if (E->getText().size() != Line.size() + 1) State.SkipWithError("the keystroke did not reach the text");
}

}  // namespace

BENCHMARK(EditKeystroke)->Arg(100000)->Arg(10000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
