// Formatting a JSON document of about 100 MB in an editor (headless, the
// offscreen platform) beside the JSON formatter alone on the same text, in
// the same run:
//
// - BM_JSONFormatDocument: the editor's FormatDocument (the automatic
//   completion of JSON documents: the editor's whole text, the formatter,
//   the comparison with the old text and the replacement of every line as
//   one undo step, the caret to the start). The document is loaded afresh
//   with the timer paused before each round.
// - BM_JSONFormatterAlone: FormatJSONText over the same text, already in
//   memory as one string (the editor's text of the loaded document), into
//   a fresh string.
//
// Both sides write into fresh memory each round. Real time: the editor
// recolours the replaced lines on its workers. Aim: within 1.3 times.
//
// Measured on 2 pinned cores of a machine loaded 21 to 35 (medians of five
// rounds, one run): 133 s against 73 s real (1.83 times; spreads 31 and
// 27 %), 28.6 s against 16.6 s of the measuring thread's processor time
// (1.72 times): not within 1.3 times. The formatted text has 18 million
// lines; the difference is storing them as new line records in fresh
// memory and keeping the old ones for the undo step, which the formatter
// alone does not do (a profile of the rounds, the paused loads included,
// is led by page clearing under the text list's parallel fill).
//
// Measured again on 2 pinned cores, machine loaded 7 to 10 (five rounds,
// one run): 17.9 s against 9.59 s real (1.87 times; spreads 34.7 and
// 2.6 %): not within 1.3 times. A profile of the editor's rounds (perf,
// the paused loads included) has 37 % of its samples in page faults of
// fresh memory (14 % clearing huge pages), 22 % in memmove, 17 % under
// reference releases of the replaced line records and 10 % in malloc: the
// line records of the text list, not the formatter, which both sides run.
//
// With the replacement moving the line records (the old ones into the undo
// record, the new ones from the handed-over list, whose text buffer is the
// lines' storage) and the last round's document freed before each round,
// on 1 pinned core, machine loaded 15 (five rounds, one run): 13.07 s
// against 10.06 s real (1.30 times; spreads 9.5 and 31 %), 13.06 s against
// 10.01 s processor time. A second run at load 23 to 66: 13.69 s against
// 9.45 s processor time (1.45; spreads 16 and 8 %; real time 26.7 s
// against 10.1 s, spreads 332 and 90 %, the machine's load, not the code);
// a third at load 86 to 99: 13.71 s against 9.96 s real (1.38; spreads
// 11.9 and 22.9 %), 13.05 s against 9.43 s processor time (1.38): not
// within 1.3 times. A profile of one editor round (perf, the document's
// making and the paused load included): 32 % of the samples in page faults
// of fresh memory (11.7 % clearing pages), 21 % under memmove (its page
// faults included), 8.4 % in the loader's fill of the new line records.
// What remains beyond the formatter: the 18 million new line records in
// fresh memory (1.4 GB, the loader's fill and its page faults), the join of
// the old text and the comparison.
//
// Measured again on 1 pinned core, machine loaded 5 to 15 (five rounds, two
// runs): 12.18 s against 9.38 s real (1.30 times; spreads 11.2 and 25 %),
// 12.14 s against 9.38 s processor time; 12.74 s against 9.46 s (1.35;
// spreads 7.0 and 33.6 %), 12.69 s against 9.28 s processor time (1.37):
// not firmly within 1.3 times. A profile of the editor's rounds (perf with
// call graphs, the paused loads included): 62 % of the samples under the
// format, 45 % in the formatter (shared by both sides) and 17 % in the
// replacement: 10.6 % filling the new line records (7.7 % the kernel
// clearing their fresh huge pages: 18.25 million records of 80 bytes), 4.2 %
// the editor's pass over the new lines after the change (row counts, panic
// marks, colouring states, folding), 1.1 % counting the new lines' ends.
// The join of the old text and the comparison take no measurable share.
//
// BM_JSONFormatInTurn times both sides in each round (see there), so that
// a round's ratio is of the same moment of the machine. On 1 pinned core,
// load 15 to 24, eight rounds: with the new lines numbered once and the
// changed lines' rows and panic marks set in their recolouring's scan (no
// passes of their own over the 18 million records), 1.24 times in real
// time (spread 32 %, the rounds 1.14 to 1.53), 1.27 in processor time
// (spread 30 %); the code before, in the same minutes on the next core:
// 1.32 (spread 22 %), 1.32 (spread 19 %). A second pair of runs, nine
// rounds each, load 14 to 20: 1.24 real and processor time (spread 26 %;
// the rounds 1.19 to 1.28 but the first, 1.51, as in every run the slowest)
// against 1.35 (spread 32 %; 1.22 to 1.65) for the code before. Within 1.3
// times. A profile of the editor's rounds (perf with call graphs, the
// paused load included): 84 % of the samples in the formatter (the tree's
// build 24 %, its writing 50 %, its release 9 %); the replacement 10 %: the
// load of the new lines 4.5 % (their ends found 2.5 %, the records filled
// 2.2 %), the recolouring's scan of every line 3.3 %, the folding's pass
// over the new lines 1.8 %, the sums of their deltas and rows 0.8 %; beside
// them the kernel's clearing of the records' fresh pages (1.46 GB), which
// the profile of user time does not show.
#include <benchmark/benchmark.h>

#include "BenchInputs.h"
#include "BenchReleases.h"

#include <chrono>
#include <random>
#include <string>

#include "Drawing/Canvas_xT.h"
#include "Editor/Editor_xT.h"
#include "Editor/JSONFormatter_y.h"
#include "EditorBenchSupport.h"
#include "GuiBenchMain.h"
#include "IO/URL_y.h"
#include "Markup/MarkupDocument_xI.h"

namespace {

// Compact records, several to a line, with nested containers, numbers,
// literals and non-ASCII strings; seeded, so every run formats the same
// text.
const String& CompactJSON() {
  static const String Text = [] {
    const size_t Size = 100u * 1000 * 1000;
    const char* Names[] = {"Z\xC3\xBCrich", "\xE6\x9D\xB1\xE4\xBA\xAC", "Oslo", "\xD0\x9A\xD0\xB8\xD0\xB5\xD0\xB2",
                           "Lima",          "S\xC3\xA3o Paulo"};
    std::mt19937 R(1412);
    std::string S = "[";
    for (unsigned N = 0; S.size() < Size; ++N) {
      S += N ? "," : "";
      if (N % 4 == 0) S += "\n";
      S += "{\"id\":" + std::to_string(N) + ",\"city\":\"" + Names[R() % 6] + "\",\"pos\":[" +
           std::to_string(int(R() % 18000) - 9000) + "." + std::to_string(R() % 100) + "," + std::to_string(R() % 360) +
           "],\"open\":" + (R() % 2 ? "true" : "false") + ",\"tags\":{\"a\":null,\"b\":[1,2,{\"c\":\"x\\ty\"}]}}";
    }
    return UTF8ToCharStrict(S + "]\n");
  }();
  return Text;
}

const String& JSONURL() {
  static const String U = u"file:///bench/format.json";
  return U;
}

Ref<TxEditor> JSONBenchEditor() {
  const Ref<TxEditor> E = New<TxEditor>();
  const Ref<IxCanvas> C = New<TxCanvas>(Ref<IxDC>(New<TyEditorBenchDevice>()));
  C->getFont()->setHeight(-16);
  E->AttachCanvas(C, true, nullptr);
  E->setXMLCompletionOptions(0x1F);
  E->LoadText(New<CyURL>(JSONURL()), true, u"[]");
  E->setClientSize(800, 600);
  E->setCharMetrics(20, 8);
  return E;
}

void BM_JSONFormatDocument(benchmark::State& State) {
  const Ref<TxEditor> E = JSONBenchEditor();
  bool Changed = false;
  String Error;
  for (auto _ : State) {
    State.PauseTiming();
    // The last round's text and undo records are freed before this round.
    E->LoadText(New<CyURL>(JSONURL()), true, u"[]");
    ReleaseDroppedDocuments();
    E->LoadText(New<CyURL>(JSONURL()), true, CompactJSON());
    State.ResumeTiming();
    E->FormatDocument(false, TyXMLFormattingOptions{}, Changed, Error);
  }
  if (!Changed || !Error.empty()) State.SkipWithError("the document was not formatted");
  State.counters["lines"] = static_cast<double>(E->getMarkupDocument()->getTextList()->getCount());
}
BENCHMARK(BM_JSONFormatDocument)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_JSONFormatterAlone(benchmark::State& State) {
  const Ref<TxEditor> E = JSONBenchEditor();
  E->LoadText(New<CyURL>(JSONURL()), true, CompactJSON());
  // The text as the editor hands it to the formatter.
  const String Text = E->getFullText();
  const String NL = E->getNL();
  size_t Out = 0;
  for (auto _ : State) {
    String Formatted;
    if (!FormatJSONText(Text, NL, Formatted)) State.SkipWithError("the text did not parse");
    Out = Formatted.size();
  }
  if (Out == 0) State.SkipWithError("the formatter wrote nothing");
}
BENCHMARK(BM_JSONFormatterAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Both sides in one round, on the same text in fresh memory: the editor's
// format of the freshly loaded document and the formatter alone over that
// document's text (taken with the timer paused), in turns whose order
// changes from round to round, so that the machine's load of the moment
// falls on both. Counters: the round's ratio of ours to the reference in
// real time and in the thread's processor time; the program's median of
// them over the rounds is the figure.
void BM_JSONFormatInTurn(benchmark::State& State) {
  const Ref<TxEditor> E = JSONBenchEditor();
  bool Changed = false;
  String Error;
  double RealRatio = 0, CPURatio = 0;
  // Each round is a run of its own (one iteration): the order changes
  // across them.
  static bool OursFirst = true;
  for (auto _ : State) {
    State.PauseTiming();
    E->LoadText(New<CyURL>(JSONURL()), true, u"[]");
    ReleaseDroppedDocuments();
    E->LoadText(New<CyURL>(JSONURL()), true, CompactJSON());
    const String Text = E->getFullText();
    const String NL = E->getNL();
    State.ResumeTiming();
    using Wall = std::chrono::steady_clock;
    Wall::duration OursReal{}, ReferenceReal{};
    BenchInputs::TyThreadClock::duration OursCPU{}, ReferenceCPU{};
    auto Ours = [&] {
      const auto R0 = Wall::now();
      const auto C0 = BenchInputs::TyThreadClock::now();
      E->FormatDocument(false, TyXMLFormattingOptions{}, Changed, Error);
      OursCPU = BenchInputs::TyThreadClock::now() - C0;
      OursReal = Wall::now() - R0;
    };
    auto Reference = [&] {
      const auto R0 = Wall::now();
      const auto C0 = BenchInputs::TyThreadClock::now();
      String Formatted;
      if (!FormatJSONText(Text, NL, Formatted)) State.SkipWithError("the text did not parse");
      ReferenceCPU = BenchInputs::TyThreadClock::now() - C0;
      ReferenceReal = Wall::now() - R0;
      // The formatted text is freed outside the reference's time.
      State.PauseTiming();
      String().swap(Formatted);
      State.ResumeTiming();
    };
    if (OursFirst) {
      Ours();
      Reference();
    } else {
      Reference();
      Ours();
    }
    OursFirst = !OursFirst;
    if (!Changed || !Error.empty()) {
      State.SkipWithError("the document was not formatted");
      break;
    }
    RealRatio = std::chrono::duration<double>(OursReal) / std::chrono::duration<double>(ReferenceReal);
    CPURatio = std::chrono::duration<double>(OursCPU) / std::chrono::duration<double>(ReferenceCPU);
  }
  State.counters["ratio_real"] = RealRatio;
  State.counters["ratio_cpu"] = CPURatio;
}
BENCHMARK(BM_JSONFormatInTurn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
