// Search and replace on the text store's 100 MB document (about 850,000
// entries), each beside its reference in the same run: a bare
// pcre2_jit_match loop over the same UTF-16 text finding every match of the
// same pattern, plus one copy of the text.
//   - replace all, plain text ("<entry" -> "<item") and regular expression
//     ('<entry id="(\d+)"' -> '<e n="$1"'): aim within 3 times the
//     reference;
//   - an editor search for a text that is not there (every line scanned):
//     aim within 1.5 times the reference loop (no copy) on the same text;
//   - fold all and unfold all of the same document (reported).
#define PCRE2_CODE_UNIT_WIDTH 16
#include <benchmark/benchmark.h>
#include <pcre2.h>

#include "BenchInputs.h"
#include "BenchRecordingDevice.h"
#include "Drawing/Canvas_xT.h"
#include "Drawing/DC_xT.h"
#include "Editor/Editor_xT.h"
#include "Editor/FoldingService_y.h"
#include "GuiBenchMain.h"
#include "IO/URL_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "Platform/Gui/Recording_y.h"
#include "System/RegExprReplacer_y.h"
#include "System/TextReplacer_y.h"
#include "System/Utf_y.h"
#include "Text/E2U_y.h"
#include "XML/XMLFootprint_y.h"

namespace {

const String& BigText() {
  static const String Text = [] {
    std::string S;
    BenchInputs::MakeTextStoreDocument([&](const std::string& Chunk) { S += Chunk; });
    return UTF8ToCharLenient(S);
  }();
  return Text;
}

// The reference: every match of Pattern found with the JIT matcher; with
// Copy, one copy of the text besides. Answers the match count.
Int64 JitLoop(StringView Pattern, bool Copy) {
  const String& T = BigText();
  int Error = 0;
  PCRE2_SIZE ErrorOffset = 0;
  pcre2_code* Code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(Pattern.data()), Pattern.size(),
                                   PCRE2_UCP | PCRE2_MULTILINE, &Error, &ErrorOffset, nullptr);
  pcre2_jit_compile(Code, PCRE2_JIT_COMPLETE);
  pcre2_match_data* M = pcre2_match_data_create_from_pattern(Code, nullptr);
  Int64 Count = 0;
  for (PCRE2_SIZE At = 0;
       pcre2_jit_match(Code, reinterpret_cast<PCRE2_SPTR>(T.data()), T.size(), At, 0, M, nullptr) > 0; ++Count)
    At = pcre2_get_ovector_pointer(M)[1];
  if (Copy) benchmark::DoNotOptimize(String(T).data());
  pcre2_match_data_free(M);
  pcre2_code_free(Code);
  return Count;
}

void BM_Reference_JitLoopAndCopy(benchmark::State& State) {
  const StringView Pattern = State.range(0) ? StringView(u"<entry id=\"(\\d+)\"") : StringView(u"<entry");
  BigText();  // made once, outside the timing
  for (auto _ : State) benchmark::DoNotOptimize(JitLoop(Pattern, true));
  State.SetLabel(State.range(0) ? "regular expression" : "plain");
}
BENCHMARK(BM_Reference_JitLoopAndCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReplaceAll(benchmark::State& State) {
  const String& T = BigText();
  const Int64 N = static_cast<Int64>(T.size());
  const bool RegExpr = State.range(0) != 0;
  Int64 Count = 0;
  for (auto _ : State) {
    Ref<IyReplacer> R;
    if (RegExpr) R = New<CyRegExprReplacer>(u"<entry id=\"(\\d+)\"", u"<e n=\"$1\"", true, u"\n");
    else R = New<CyTextReplacer>(u"<entry", u"<item", true, u"\n", false, &CyE2UWhitespace::Unescape);
    Ref<IyFIFO> FIFO;
    TyArrayOfInt64 Markers{0, N};
    R->Replace(T.data(), N, 0, N, FIFO, Markers, Count);
    benchmark::DoNotOptimize(FIFO.get());
  }
  if (Count != JitLoop(u"<entry", false)) State.SkipWithError("a different number of matches");
  State.SetLabel(RegExpr ? "regular expression" : "plain");
}
BENCHMARK(BM_ReplaceAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Reference_JitLoopFindingNothing(benchmark::State& State) {
  for (auto _ : State) benchmark::DoNotOptimize(JitLoop(u"zzqz", false));
}
BENCHMARK(BM_Reference_JitLoopFindingNothing)->Unit(benchmark::kMillisecond)->Iterations(3);

// One editor over the document for the editor benchmarks (loading it
// takes longer than all of them).
const Ref<TxEditor>& BigEditor() {
  static const Ref<TxEditor> E = [] {
    const Ref<TxEditor> R = New<TxEditor>();
    const Ref<IxCanvas> C = New<TxCanvas>(Ref<IxDC>(New<TyBenchRecordingDevice>()));
    R->AttachCanvas(C, false, nullptr);
    R->getMarkupDocument()->LoadText__PARALLEL__(PlaceholderFileURL(), false, BigText());
    R->setClientSize(800, 600);
    R->setCharMetrics(20, 8);
    return R;
  }();
  return E;
}

void BM_EditorSearchFindingNothing(benchmark::State& State) {
  const Ref<TxEditor>& E = BigEditor();
  bool Found = false;
  for (auto _ : State) {
    TxEditorSearchReport Report;
    Found = E->Search(u"zzqz", soForward | soCaseSensitive, Report);
  }
  if (Found) State.SkipWithError("found a text that is not there");
}
BENCHMARK(BM_EditorSearchFindingNothing)->Unit(benchmark::kMillisecond)->Iterations(3);

// Fold all (range 0) and unfold all (range 1) of the XML document, every
// entry a fold; the other operation runs untimed between the rounds.
void BM_FoldAllUnfoldAll(benchmark::State& State) {
  const Ref<TxEditor>& E = BigEditor();
  if (E->getFiletypeID() != idXML) {
    State.SkipWithError("the document is not XML");
    return;
  }
  E->setTextOptions(TextOptionBit(TxTextOption::toFolding));
  const Ref<IyFoldingService> S = E->getFoldingService();
  const bool Fold = State.range(0) == 0;
  auto Run = [&](bool F) {
    S->Execute(F ? TyFoldingOperation::foFoldDeep : TyFoldingOperation::foUnfoldDeep, TyFoldingSelection::fsAll,
               nullptr);
  };
  Int64 Rows = 0;
  for (auto _ : State) {
    State.PauseTiming();
    Run(!Fold);
    State.ResumeTiming();
    Run(Fold);
    Rows = E->getMarkupDocument()->getTextList()->getTotalRowCount();
  }
  const Int64 Lines = E->getMarkupDocument()->getTextList()->getCount();
  // Folded, each entry shows its first line of four.
  if (Fold ? Rows * 3 > Lines : Rows != Lines) State.SkipWithError("unexpected rows");
  Run(false);
  E->setTextOptions(0);
  State.counters["lines"] = double(Lines);
  State.SetLabel(Fold ? "fold all" : "unfold all");
}
BENCHMARK(BM_FoldAllUnfoldAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
