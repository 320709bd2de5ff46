// The find and replace dialogs beside the editor's own search and replace,
// on the text store's document, each pair in the same run and on the same
// editors (no fresh memory on either side: both search the loaded text; the
// replacements reload it, untimed, before every round of both sides):
//   - Find Next from "Find Text" (its action: history, bar, wait cursor,
//     then the editor's Search) to a match near the end of the 100 MB
//     document, and finding nothing, against the editor's Search with the
//     same text and options: aim within 1.1 times;
//   - Replace All of "Replace Text in All Open Documents" over three 33 MB
//     documents against the three editors' ReplaceAll: aim within 1.1 times.
#include <benchmark/benchmark.h>

#include "../Tests/Support/TempFolder.h"
#include "BenchInputs.h"
#include "BenchRecordingDevice.h"
#include "Dialogs/FindDialogs_y.h"
#include "Drawing/Canvas_xT.h"
#include "Drawing/DC_xT.h"
#include "Editor/Editor_xT.h"
#include "GuiBenchMain.h"
#include "IO/URL_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "System/Utf_y.h"

namespace {

// The marker near the end: found once, after all but the last entries.
constexpr StringView FindMarker = u"qzmarkerzq";

String StoreText() {
  std::string S;
  BenchInputs::MakeTextStoreDocument([&](const std::string& Chunk) { S += Chunk; });
  return UTF8ToCharLenient(S);
}

Ref<TxEditor> NewBenchEditor(const String& Text) {
  const Ref<TxEditor> R = New<TxEditor>();
  const Ref<IxCanvas> C = New<TxCanvas>(Ref<IxDC>(New<TyBenchRecordingDevice>()));
  R->AttachCanvas(C, false, nullptr);
  R->getMarkupDocument()->LoadText__PARALLEL__(PlaceholderFileURL(), false, Text);
  R->setClientSize(800, 600);
  R->setCharMetrics(20, 8);
  return R;
}

// The 100 MB document with the marker on a line of its own near the end.
const Ref<TxEditor>& BigEditor() {
  static const Ref<TxEditor> E = [] {
    String T = StoreText();
    size_t At = T.rfind(u'\n', T.size() - 2000);
    T.insert(At + 1, String(FindMarker) + u"\n");
    return NewBenchEditor(T);
  }();
  return E;
}

// Three documents of a third each.
const std::vector<String>& ThirdTexts() {
  static const std::vector<String> Texts = [] {
    const String T = StoreText();
    std::vector<String> R;
    const size_t Third = T.size() / 3;
    size_t From = 0;
    for (int I = 0; I < 3; ++I) {
      size_t To = I == 2 ? T.size() : T.find(u'\n', From + Third) + 1;
      R.push_back(T.substr(From, To - From));
      From = To;
    }
    return R;
  }();
  return Texts;
}

std::vector<Ref<TxEditor>>& ThirdEditors() {
  static std::vector<Ref<TxEditor>> E = [] {
    std::vector<Ref<TxEditor>> R;
    for (const String& T : ThirdTexts()) R.push_back(NewBenchEditor(T));
    return R;
  }();
  return E;
}

void ReloadThirds() {
  for (size_t I = 0; I < 3; ++I)
    ThirdEditors()[I]->getMarkupDocument()->LoadText__PARALLEL__(PlaceholderFileURL(), false, ThirdTexts()[I]);
}

// The dialogs' documents: the big one active, or the three thirds open.
void UseBigDocument() {
  SetFindDocuments({[] { return BigEditor().get(); }, [] { return std::vector<TxEditor*>{BigEditor().get()}; }});
}

void UseThirdDocuments() {
  SetFindDocuments({nullptr, [] {
                      std::vector<TxEditor*> R;
                      for (const Ref<TxEditor>& E : ThirdEditors()) R.push_back(E.get());
                      return R;
                    }});
}

TxFindDialog& FindDialog() {
  static TxFindDialog* D = [] {
    auto* R = new TxFindDialog(nullptr);
    // Match case on, wrap around off: the same options as the reference.
    if (!R->CaseSensitiveCB->getChecked()) R->CaseSensitiveCB->getCheckBoxW()->Click();
    if (R->WrapAroundCB->getChecked()) R->WrapAroundCB->getCheckBoxW()->Click();
    return R;
  }();
  return *D;
}

constexpr TxSearchOptions FindOptions = soForward | soCaseSensitive;

void FromTheStart() {
  UseBigDocument();
  BigEditor()->GoToLine(1, 1);
}

void BM_Dialog_FindNext(benchmark::State& State) {
  TxFindDialog& D = FindDialog();
  const bool Nothing = State.range(0) != 0;
  D.FindWhat->setCurrentText(Nothing ? StringView(u"zzqz") : FindMarker);
  for (auto _ : State) {
    State.PauseTiming();
    FromTheStart();
    State.ResumeTiming();
    D.FindAgainAction->Execute();
  }
  const bool Found = D.QualityBar->getText() == u"Text was found.";
  if (Found == Nothing) State.SkipWithError("not the expected outcome");
  State.SetLabel(Nothing ? "finding nothing" : "match near the end");
}
BENCHMARK(BM_Dialog_FindNext)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Reference_EditorSearch(benchmark::State& State) {
  const Ref<TxEditor>& E = BigEditor();
  const bool Nothing = State.range(0) != 0;
  bool Found = false;
  for (auto _ : State) {
    State.PauseTiming();
    FromTheStart();
    State.ResumeTiming();
    TxEditorSearchReport Report;
    Found = E->Search(Nothing ? StringView(u"zzqz") : FindMarker, FindOptions, Report);
  }
  if (Found == Nothing) State.SkipWithError("not the expected outcome");
  State.SetLabel(Nothing ? "finding nothing" : "match near the end");
}
BENCHMARK(BM_Reference_EditorSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

TxSearchReplaceAllDialog& ReplaceAllDialog() {
  static TxSearchReplaceAllDialog* D = [] {
    auto* R = new TxSearchReplaceAllDialog(nullptr);
    if (!R->CaseSensitiveCB->getChecked()) R->CaseSensitiveCB->getCheckBoxW()->Click();
    R->FindWhat->setCurrentText(u"<entry");
    R->ReplaceWith->setCurrentText(u"<item");
    return R;
  }();
  return *D;
}

void BM_Dialog_ReplaceAllInAllDocuments(benchmark::State& State) {
  TxSearchReplaceAllDialog& D = ReplaceAllDialog();
  for (auto _ : State) {
    State.PauseTiming();
    ReloadThirds();
    UseThirdDocuments();
    State.ResumeTiming();
    D.ReplaceAllAction->Execute();
  }
  if (D.QualityBar->getSeverity() != TxQualityBar::sevSuccess) State.SkipWithError("nothing replaced");
  State.SetLabel(CharToUTF8Lenient(D.QualityBar->getText()));
}
BENCHMARK(BM_Dialog_ReplaceAllInAllDocuments)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Reference_EditorsReplaceAll(benchmark::State& State) {
  Int64 Total = 0;
  for (auto _ : State) {
    State.PauseTiming();
    ReloadThirds();
    State.ResumeTiming();
    Total = 0;
    for (const Ref<TxEditor>& E : ThirdEditors()) {
      TxEditorReplaceReport Report;
      if (E->ReplaceAll(u"<entry", u"<item", soForward | soCaseSensitive, Report)) Total += Report.ReplaceCount;
    }
  }
  if (Total == 0) State.SkipWithError("nothing replaced");
  State.counters["replaced"] = double(Total);
}
BENCHMARK(BM_Reference_EditorsReplaceAll)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  // A settings folder of the run's own: the shipped defaults, nothing saved.
  TyTempFolder Config;
  setenv("XDG_CONFIG_HOME", Config.String().c_str(), 1);
  return RunGuiBenchmarks(argc, argv);
}
