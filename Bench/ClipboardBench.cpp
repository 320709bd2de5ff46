// Copying a 10 MB mixed-script text (ASCII, Cyrillic and CJK runs, 5 M
// UTF-16 units) to the clipboard and pasting it back, beside converting the
// same text UTF-16 -> UTF-8 -> UTF-16. Both sides start from the text in
// memory and make every buffer afresh in each call (the clipboard's blocks,
// the converter's strings); each result is checked once.
//
// ClipboardRoundTrip: `ClipboardCopyText` (the Unicode block and the ANSI
// block) and `ClipboardPasteText` on the application's clipboard.
// ClipboardForeignPaste: the same copy, then what another program reads of
// it (UTF-8), offered back as that program's data and pasted, so the paste
// converts MIME data into the Unicode block.
#include <benchmark/benchmark.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "BenchInputs.h"
#include "BenchMain.h"
#include "Controls/Clipboard_y.h"
#include "Platform/Gui/GuiApplication_y.h"
#include "System/Utf_y.h"

namespace {

const String& MixedText() {
  static const String Text = [] {
    String T;
    const size_t Units = 5u << 20;  // 10 MB of UTF-16
    for (unsigned Seed = 1; T.size() < Units; ++Seed)
      T += BenchInputs::MakeText(static_cast<int>(Seed % BenchInputs::ScriptCount), 4096, Seed) + u'\n';
    T.resize(Units);
    if (T.back() >= 0xD800 && T.back() <= 0xDBFF) T.back() = u'.';
    return T;
  }();
  return Text;
}

String ConvertThroughUTF8(const String& T) { return UTF8ToCharStrict(CharToUTF8Lenient(T)); }

void ClipboardRoundTrip(benchmark::State& State) {
  const String& T = MixedText();
  if (ClipboardCopyText(T), ClipboardPasteText() != T) State.SkipWithError("the pasted text differs");
  if (ConvertThroughUTF8(T) != T) State.SkipWithError("the converted text differs");
  BenchInputs::TimeInTurn(
      State, "ours/reference", 1,
      [&] {
        ClipboardCopyText(T);
        benchmark::DoNotOptimize(ClipboardPasteText());
      },
      [&] { benchmark::DoNotOptimize(ConvertThroughUTF8(T)); });
  State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(2 * T.size()));
}

String ForeignRoundTrip(const String& T) {
  ClipboardCopyText(T);
  const QByteArray Seen = QGuiApplication::clipboard()->mimeData()->data("text/plain;charset=utf-8");
  auto* Theirs = new QMimeData;
  Theirs->setData("text/plain;charset=utf-8", Seen);
  QGuiApplication::clipboard()->setMimeData(Theirs);
  return ClipboardPasteText();
}

void ClipboardForeignPaste(benchmark::State& State) {
  const String& T = MixedText();
  if (ForeignRoundTrip(T) != T) State.SkipWithError("the pasted text differs");
  BenchInputs::TimeInTurn(
      State, "ours/reference", 1, [&] { benchmark::DoNotOptimize(ForeignRoundTrip(T)); },
      [&] { benchmark::DoNotOptimize(ConvertThroughUTF8(T)); });
  State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(2 * T.size()));
}

BENCHMARK(ClipboardRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ClipboardForeignPaste)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// The application (offscreen) around the program's start-up and the rounds.
int main(int argc, char** argv) {
  TyGuiStartOptions Options;
  Options.Headless = true;
  StartGuiApplication(argc, argv, Options);
  const int Result = BenchInputs::RunBenchmarks(argc, argv);
  StopGuiApplication();
  return Result;
}
