// The typing aids of XML documents in an editor (headless, the offscreen
// platform), each beside a reference measured in the same run:
//
// - BM_ElementListAfterLess: "<" typed in a para of a DocBook 4.5 document
//   (the DTD of docbook-xml, arg 0) and of a DocBook 5 document (the Relax
//   NG schema of docbook5-xml, arg 1), from the key to the end of the
//   list's first paint (UpdateWindow), and a narrowing letter after it;
//   beside reading the same names from the same loaded syntax (the para's
//   declaration, its type and every element name its content model
//   holds). Both sides read memory the earlier rounds warmed; each key is
//   followed by its reading, 500 of each per round. Counters: p99 of each
//   in microseconds and the ratios, in real time and in the thread's
//   processor time (_cpu_). Aims: within 3 times of the reading and within
//   one frame (16 ms).
// - BM_FirstLessInDTDBoundDocument: the first "<" in a freshly opened
//   DTD-bound 100 MiB document (make-documents.py's shape), its grammar
//   preloaded, to the list's paint; aim: within 16 ms. Arg 0: the file
//   opened as one named on the command line (preloaded, its line states
//   scanned on the preload's thread), the key right after the load; arg 1:
//   the text loaded from memory and the editor's pending scan of the line
//   states run first (the steps its window posts after the first paint);
//   arg 2: as 1, the key before any step, so the key itself scans what the
//   smart completion's balance gate needs (every line).
//   Measured on 1 pinned core, load 13 to 20, five rounds: the tag parser
//   read the stale start states of the lines past the scanned mark and
//   walked all 2 million lines four times per key (the completion, the
//   expert's tag name, the smart completion and the XPath test): 101.8 ms
//   (arg 2), wrongly missing the start tag. Reading current states: arg 1
//   0.79 to 0.90 ms (largest 2.0 ms; scan 209 ms before it), later keys
//   p99 0.47 ms; arg 2 391 ms, the main thread waiting on the parallel
//   state fill of the whole text (19.7 ms of its own processor time).
//   With the states scanned by the preload (1 pinned core, load 19 to 21,
//   five rounds): arg 0 first key 0.62 ms (largest 0.62, spread 1.4 %),
//   later keys p99 0.40 ms; the preload and load 424 ms (spread 2.9 %), of
//   which the scan about 83 ms (a difference of two loads, spread 88 %);
//   arg 1 0.74 ms after a 189 ms scan; arg 2 still 182 ms (a document not
//   named on the command line whose key comes before the steps are done).
//   The File > Open case (arg 3; 1 pinned core, load 16 to 18, five
//   rounds): first key 0.62 ms (largest 2.2 ms), later keys p99 0.39 ms;
//   the load 433 ms, of which the scan about 195 ms; beside it arg 2 191 ms.
//   With the states computed inside the load as it fills the records and
//   the one-pass raw parser (1 pinned core, load 6 to 9, five rounds):
//   arg 0 first key 0.58 ms, the preload and load 358 ms; arg 3 first key
//   0.61 ms (largest 3.5 ms), the load 321 ms, of which the scan about
//   88 ms (spread 484 %); arg 1 0.60 ms after a 92 ms scan; arg 2 91 ms.
// - BM_KeysAtTheEnd: "<", a name, ">", text, "</" and Enter typed at the
//   end of the text store's document given a DTD, 100 KB (arg 0 = 0) and
//   100 MB (arg 0 = 1), with the completion engines (arg 1 = 1) or the
//   do-nothing interpreters (arg 1 = 0), each key timed from the event
//   through Exec (real time; cpu_: the thread's processor time). Aims: the engines' p99 within 2 times of the
//   do-nothing interpreters' on 100 MB, and within 2 times of the same keys on 100 KB.
// - BM_FormatDocument / BM_FormatterAlone: the 100 MB document formatted
//   through the editor (no check: the formatter, the comparison, the caret
//   mapping and the replacement of the text as one undo step) beside the
//   formatter alone over the same freshly loaded lines into fresh memory.
//   Aim: within 1.5 times. Real time: the recolouring after the
//   replacement runs on the workers.
//
// Measured on 2 pinned cores of a machine loaded 4 to 13 (medians of
// five rounds, three for the 100 MB keys; two runs): "<" p99 2.2 to 2.7 ms
// (DocBook 4.5) and 2.2 to 3.1 ms (DocBook 5), 3.8 to 3.9 and 3.2 to 3.3
// times the reading (p50 1.4 to 2.7 ms): within the frame, not within 3
// times (before: 5.5 and 3.9 times, p99 3.5 and 4.1 ms); the list keeps its canvas
// and the widths of the captions it measured while the font stays, and
// what remains is spread over making the rows (reference counts, strings,
// the sort). Keys on 100 MB: p99 92 ms (p50 22 ms) with the engines
// against 0.23 ms without and 0.6 ms on 100 KB while the cursor front
// walked every line's nesting delta back to the root element for each
// completion request; with the text store's nesting sums per block of 256
// lines (load 35, one run): p99 3.8 ms (p50 0.34 ms) with the engines
// against 0.91 ms without and 1.5 ms on 100 KB, what remains spread over
// the engines' other work.
// Formatting: 1.9 times the formatter alone in processor time, most of
// the rest being the replacement of every line as one undo step. With the
// replacement moving the line records instead of copying and releasing
// them, and the formatter's output handed over as the new lines' storage
// (1 pinned core, load 15, five rounds): with the records moved, 4.69 s
// against 3.38 s real (1.39; spreads 7.4 and 6.7 %; processor time 4.33 /
// 2.97 s, 1.46); with the output handed over as well, 4.59 s against
// 3.15 s (1.46; spreads 5.8 and 8.7 %; processor time 4.37 / 2.93 s,
// 1.49): within 1.5 times, narrowly. The rest is fresh memory (page
// faults of the old text's join, the output's copy out of the formatter's
// FIFO and the new line records).
// Remembering per key what does not change between keys (the syntax
// file's path of each grammar URL, the global types by name, the first
// leaves of the content model asked last), on 1 pinned core, load 10 to
// 17, five rounds: "<" p99 1599 -> 1082 us (DocBook 4.5) and 1243 -> 1085
// us (DocBook 5), 3.43 and 3.62 times the reading (309 / 290 us; the
// reading finds the para's type through the same index): not within 3
// times; what remains under the list's update is the rows (annotations and
// names read per row, 43 %), the sort and layout (23 %), finding the
// para's declaration (18 %) and the front's walk to the caret (15 %). Keys
// on 100 MB: p99 400 us against 112 us without the engines (3.56), 1.17
// of the same keys on 100 KB; the grammar lookup is 6.5 % of the keys'
// samples (11.7 % before), the rest the walk from the caret to the
// enclosing element's head, the ancestors and the smart Enter.
// With 500 keys a round (the p99 of 100 keys was their second slowest),
// each row's name and annotation remembered per syntax node, the popup's
// sort reading each caption once, one walk for the ancestors with the
// current node, the XPath-attribute test walking only in a document with a
// completor's namespace and then for the current node first, the smart
// Enter's split tested on the two lines' text first, the types by name
// through the syntax's index and the syntax file's URL checked once (1
// pinned core, load 18 to 20, five rounds): "<" p99 985 us against 499 us
// (DocBook 4.5, 1.98, spread 8 %; processor time 2.06) and 836 us against
// 326 us (DocBook 5, 2.55, spread 99 %; 2.56), p50 655 / 688 us: within 3
// times. Keys on 100 MB: p99 388 us against 141 us without the engines
// (2.74; spreads 78 / 66 %; processor time 2.76), p50 169 / 55 us: not
// within 2 times; 1.42 of the same keys on 100 KB (273 us). What remains
// is the walk from the caret to the root's head over the nesting sums of
// 7,800 blocks, once per engine that asks for the node at the caret (the
// element and attribute lists, the smart completion, the expert; about a
// third of the keys' samples), the edit and its repaint (about a fifth),
// and accepting a name with its generated attributes and end tag (">",
// the slowest key).
// With a second level of nesting sums (groups of 64 blocks: about 120 group
// steps from the end to the root's head instead of 7,800 block steps), the
// head path at the caret kept per text state and caret (one walk for the
// engines of a key) and the smart completion's tag-name rule skipped on a
// caret after a ">" (1 pinned core, load 10 to 14, five rounds): keys on
// 100 MB p99 240 us against 142 us without the engines (1.69; spreads 17 /
// 30 %; processor time 238 / 141 us, 1.69), p50 103 / 43 us; 1.12 of the
// same keys on 100 KB (214 us). Further runs of the final build: 1.96,
// 2.19 and 2.66 (spread 83 %, a disturbed run): about 2 times, not reliably
// within. The walk is about 7 % of the keys' samples now; the rest is the
// element list's update while the name is typed (21 %), the smart
// completion's rename of the partner tag (14 %), the edit and its repaint,
// the attribute lists and the expert's ancestors.
// The bench device's log of primitives grew over the keys and doubled at
// fixed keys of both sides (140 to 400 us there), and the offscreen
// platform wrote a warning on each show of the list: both out of the keys
// now (the log emptied after each key, untimed). With the sample texts of
// a chosen name kept (">" median 186 -> 123 us), the tag-name underline's
// walk cut from the kept path, the font face kept per name and the
// syntax's namespace read once (1 pinned core, load 9 to 15, seven runs of
// five rounds): keys on 100 MB p99 192, 184, 186, 190, 178, 181, 199 us
// against 81, 81, 86, 78, 78, 82, 88 us without the engines (2.36, 2.28,
// 2.16, 2.45, 2.27, 2.21, 2.25; median 2.27; spreads 15 to 56 % / 12 to
// 34 %; processor time 2.29), p50 104 / 38 us: not within 2 times. On
// 100 KB p99 159 to 175 us: 1.11 times (1.08 to 1.21), so what remains
// is each key's own work, not the document's size. The p99 is the "<" that opens the list (median 148 us): the list's
// update (the walk to the caret, the preceding sibling, the parent's
// declaration, the layout), the list's window shown, the edit with the
// smart completion's rules, the repaint and the underline's walk; over all
// keys the element list's update is 21 % of the samples, the edit 21 %
// (the smart completion 5 %), the repaint 14 %, the parent's declaration
// 8 %, the underline 8 %, the attribute lists 9 %.
#include <benchmark/benchmark.h>

#include <QString>
#include <QtGlobal>

#include <stdlib.h>
#include "BenchReleases.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Coloring/XMLParserParallel_y.h"
#include "Completion/Popup_y.h"
#include "Completion/SyntaxPreloader_y.h"
#include "Drawing/Canvas_xT.h"
#include "Editor/Editor_xT.h"
#include "EditorBenchSupport.h"
#include "Grammars/XMLSyntaxManager_y.h"
#include "GuiBenchMain.h"
#include "IO/PathSyntax_y.h"
#include "IO/URL_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/Messages_y.h"
#include "System/FIFO_y.h"
#include "TextBuffer/TextListPreload_y.h"
#include "TextBuffer/XMLFormatter_y.h"
#include "XML/XMLNames_y.h"
#include "XML/XMLParser_xT.h"
#include "XMLSyntax/XMLSyntaxItemDictionary_y.h"

namespace {

using Clock = std::chrono::steady_clock;

// A folder of this run for the syntax cache and the DTD; removed at exit.
const std::filesystem::path& BenchFolder() {
  static const struct TyFolder {
    std::filesystem::path Path = [] {
      std::string T = "/tmp/tavrix-completion-bench-XXXXXX";
      return std::filesystem::path(mkdtemp(T.data()) ? T : std::string());
    }();
    ~TyFolder() {
      std::error_code E;
      if (!Path.empty()) std::filesystem::remove_all(Path, E);
    }
  } Folder;
  return Folder.Path;
}

double Percentile(std::vector<double> Times, double P) {
  if (Times.empty()) return 0;
  std::sort(Times.begin(), Times.end());
  return Times[std::min(Times.size() - 1, static_cast<size_t>(P * static_cast<double>(Times.size())))];
}

double MicrosSince(Clock::time_point T0) {
  return std::chrono::duration<double, std::micro>(Clock::now() - T0).count();
}

// One timed step in real time and in the thread's processor time (which
// leaves out the time another process held the core): Stop appends both,
// in microseconds.
struct TyStepTimer {
  Clock::time_point Real = Clock::now();
  BenchInputs::TyThreadClock::time_point Processor = BenchInputs::TyThreadClock::now();
  void Stop(std::vector<double>& Reals, std::vector<double>& Processors) const {
    Processors.push_back(
        std::chrono::duration<double, std::micro>(BenchInputs::TyThreadClock::now() - Processor).count());
    Reals.push_back(MicrosSince(Real));
  }
};

Ref<TxEditor> BenchEditor(StringView Text, bool Engines, StringView URL) {
  const Ref<TxEditor> E = New<TxEditor>();
  if (!Engines)
    E->InterpreterFactory = [](TxEditor&, TxCompletionKind, bool, StringView) -> Ref<IxEditorCMDInterpreter> {
      return nullptr;
    };
  const Ref<IxCanvas> C = New<TxCanvas>(Ref<IxDC>(New<TyEditorBenchDevice>()));
  C->getFont()->setHeight(-16);
  E->AttachCanvas(C, true, nullptr);
  // The program's defaults: completion with end tags, indentation on Enter.
  E->setXMLCompletionOptions(0x1F);
  E->setIndentationOptions(0x6);
  E->LoadText(New<CyURL>(URL), true, Text);
  E->setClientSize(800, 600);
  E->setCharMetrics(20, 8);
  return E;
}

// Opens the document's grammars into the syntax manager, as the editor's
// preload does when it gains the focus.
void PreloadGrammars(const Ref<TxEditor>& E) {
  PreloadXMLSyntax(*NewSyntaxPreloader(), E->getMarkupDocument()->getFiletype(), false,
                   E->getMarkupDocument()->getTextList()->getCount());
}

// --- "<" in a para ----------------------------------------------------------

const char* const DocBook45DTD = "/usr/share/xml/docbook/schema/dtd/4.5/docbookx.dtd";
const char* const DocBook5RNG = "/usr/share/xml/docbook/schema/rng/5.0/docbook.rng";

String DocBookDocument(bool Five) {
  if (Five)
    return u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           u"<?xml-model href=\"/usr/share/xml/docbook/schema/rng/5.0/docbook.rng\" type=\"application/xml\" "
           u"schematypens=\"http://relaxng.org/ns/structure/1.0\"?>\n"
           u"<article xmlns=\"http://docbook.org/ns/docbook\" version=\"5.0\">\n"
           u"  <title>Completion</title>\n"
           u"  <para>Words </para>\n"
           u"</article>\n";
  return u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         u"<!DOCTYPE article PUBLIC \"-//OASIS//DTD DocBook XML V4.5//EN\" "
         u"\"file:///usr/share/xml/docbook/schema/dtd/4.5/docbookx.dtd\">\n"
         u"<article>\n"
         u"  <title>Completion</title>\n"
         u"  <para>Words </para>\n"
         u"</article>\n";
}

// The reference: the element names the para's content model holds, read
// from the loaded syntax (declaration found by name, its type, every
// element and element reference below it).
Integer ReadParaNames(const Ref<IxXMLSyntax>& Syntax, std::vector<String>& Names) {
  Names.clear();
  Ref<IXMLDOMNode> Para;
  for (Ref<IXMLDOMNode> C = Syntax->getGlobalElements()->Get_firstChild(); C && !Para; C = C->Get_nextSibling())
    if (ClarkNameLocalPart(XMLSyntaxNodeName(C)) == u"para") Para = C;
  if (!Para) return 0;
  const Ref<IXMLDOMNode> Type = Syntax->FindElementType(Para);
  std::vector<Ref<IXMLDOMNode>> Stack{Type};
  while (!Stack.empty()) {
    const Ref<IXMLDOMNode> N = Stack.back();
    Stack.pop_back();
    if (!N) continue;
    const String Kind = N->Get_nodeName();
    if (Kind == u"element" || Kind == u"elementRef") Names.push_back(ClarkNameLocalPart(XMLSyntaxNodeName(N)));
    for (Ref<IXMLDOMNode> C = N->Get_firstChild(); C; C = C->Get_nextSibling()) Stack.push_back(C);
  }
  return static_cast<Integer>(Names.size());
}

// Keys per round: the p99 of a round is then its fifth slowest key, not
// its slowest, and one key that the machine's load held does not move it.
constexpr int LessKeysPerRound = 500;

void BM_ElementListAfterLess(benchmark::State& State) {
  const bool Five = State.range(0) != 0;
  if (!std::filesystem::exists(Five ? DocBook5RNG : DocBook45DTD))
    return State.SkipWithError("the DocBook grammar is not installed");
  const Ref<TxEditor> E = BenchEditor(DocBookDocument(Five), true, u"file:///bench/book.xml");
  PreloadGrammars(E);
  const Ref<IxXMLSyntax> Syntax =
      GetXMLSyntaxManager()->OpenXMLSyntax(E->getMarkupDocument()->getFiletype(), smBuildNever, false);
  std::vector<String> Names;
  if (!Syntax || !Syntax->getIsValid() || ReadParaNames(Syntax, Names) == 0)
    return State.SkipWithError("the grammar was not loaded");
  TyPopup* P = GetCompletionPopup();
  std::vector<double> Less, Narrow, Reading, LessCPU, NarrowCPU, ReadingCPU;
  Integer Rows = 0;
  int Unpainted = 0;
  for (auto _ : State) {
    for (int K = 0; K < LessKeysPerRound; ++K) {
      // The caret after "Words ".
      E->GoToLine(5, 15);
      TyStepTimer T;
      E->KeyPressEvent(u'<', 0);
      // The list's window is made when it is first shown.
      const HWND Popup = P->Handle();
      const Integer Paints = WindowPaintCount(Popup);
      // The queued paint of the shown list, as the event loop runs it.
      for (int Spin = 0; Spin < 1000 && WindowPaintCount(Popup) == Paints; ++Spin) ProcessMessages();
      T.Stop(Less, LessCPU);
      Unpainted += WindowPaintCount(Popup) == Paints;
      Rows = std::max(Rows, P->getPopupItems()->getCount());
      const Integer Shown = WindowPaintCount(Popup);
      T = TyStepTimer();
      E->KeyPressEvent(u'e', 0);
      for (int Spin = 0; Spin < 1000 && WindowPaintCount(Popup) == Shown; ++Spin) ProcessMessages();
      T.Stop(Narrow, NarrowCPU);
      E->KeyDownEvent(VK_ESCAPE, 0);
      E->KeyDownEvent(VK_BACK, 0);
      E->KeyDownEvent(VK_BACK, 0);
      E->KeyDownEvent(VK_ESCAPE, 0);
      T = TyStepTimer();
      benchmark::DoNotOptimize(ReadParaNames(Syntax, Names));
      T.Stop(Reading, ReadingCPU);
    }
  }
  if (Rows < 10) return State.SkipWithError("the list held no names of the grammar");
  if (Unpainted) return State.SkipWithError("the list was not painted");
  // The very first list pays for first uses (the grammar's lookups and the
  // window): reported on its own, the percentiles over the rest.
  State.counters["less_first_us"] = Less.front();
  Less.erase(Less.begin());
  LessCPU.erase(LessCPU.begin());
  State.counters["less_p50_us"] = Percentile(Less, 0.5);
  const double L99 = Percentile(Less, 0.99), N99 = Percentile(Narrow, 0.99), R99 = Percentile(Reading, 0.99);
  State.counters["less_p99_us"] = L99;
  State.counters["narrow_p99_us"] = N99;
  State.counters["reading_p99_us"] = R99;
  State.counters["less_ratio"] = L99 / R99;
  State.counters["narrow_ratio"] = N99 / R99;
  // The same in processor time.
  const double LC99 = Percentile(LessCPU, 0.99), NC99 = Percentile(NarrowCPU, 0.99),
               RC99 = Percentile(ReadingCPU, 0.99);
  State.counters["less_cpu_p99_us"] = LC99;
  State.counters["reading_cpu_p99_us"] = RC99;
  State.counters["less_cpu_ratio"] = LC99 / RC99;
  State.counters["narrow_cpu_ratio"] = NC99 / RC99;
  State.counters["rows"] = static_cast<double>(Rows);
  State.counters["names"] = static_cast<double>(Names.size());
}
BENCHMARK(BM_ElementListAfterLess)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// --- The first "<" in the DTD-bound 100 MiB document ------------------------

// The DTD-bound 100 MiB document of Bench/scripts/make-documents.py (its
// generator, its seed and its DTD beside it), written once into this run's
// folder by the script's own functions.
std::filesystem::path DTDBoundDocument() {
  const std::filesystem::path Doc = BenchFolder() / "dtd-100M.xml";
  if (std::filesystem::exists(Doc)) return Doc;
  const std::string Program =
      "import importlib.util, random, sys\n"
      "s = importlib.util.spec_from_file_location('documents', sys.argv[1])\n"
      "m = importlib.util.module_from_spec(s)\n"
      "s.loader.exec_module(m)\n"
      "open(sys.argv[2] + '/dtd-100M.dtd', 'w', encoding='utf-8').write(m.DTD)\n"
      "m.write_xml(sys.argv[2] + '/dtd-100M.xml', 100 * 1024 * 1024, random.Random(3350 + 1000), 'dtd-100M.dtd')\n";
  const std::string Command = "python3 -c \"" + Program +
                              "\" '" TAVRIX_SOURCE_DIR "/Bench/scripts/make-documents.py' '" + BenchFolder().string() +
                              "'";
  if (std::system(Command.c_str()) != 0 || !std::filesystem::exists(Doc)) return {};
  return Doc;
}

// From a fresh editor on that document whose grammar was loaded before (as
// the editor's preload does when it gains the focus): "<" typed after the
// first entry's title, from the key to the end of the list's first paint;
// then 20 more after the same title, each taken back. The arg is how the
// editor got the text:
// - 0: the file opened as the program opens one named on its command line
//   (preloaded on a thread of its own with its line states scanned there,
//   the editor's load taking the lines over), the key right after the load,
//   before any of the window's posted steps: load_ms is that preload and
//   load (real time), states_ms the scan's share of it (a second preload of
//   the file without the scan, in the same round);
// - 1: the text loaded from memory (File > Open of a file not named on the
//   command line), the editor's pending scan of the line states run first,
//   untimed, as the window's posted steps run it after the first paint
//   (scan_ms: its time);
// - 2: as 1 but the key before any step, so the smart completion's balance
//   gate (a "<" puts the caret in a start tag's name) scans the whole text
//   on the key: how long a key waits that comes before the steps are done;
// - 3: the file opened as File > Open opens one (not preloaded: the
//   document's own load, which scans the line states of a text that begins
//   with a tag on the worker pool), the key right after the load: load_ms
//   that load (real time), states_ms the scan's share of it (the same load
//   with the load's fill switched off, in the same round).
// Counters: the first key of each round (median and largest over the
// rounds) and the p99 of the others, in milliseconds. Aim: within one frame
// (16 ms), the grammar never loaded on the key. Processor and real time of
// the whole round (loading the editor and the grammar included) are not the
// figure.
void BM_FirstLessInDTDBoundDocument(benchmark::State& State) {
  const int Way = int(State.range(0));
  static const String Text = [] {
    const std::filesystem::path Doc = DTDBoundDocument();
    if (Doc.empty()) return String();
    std::ifstream In(Doc, std::ios::binary);
    const std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    return UTF8ToCharLenient(Bytes);
  }();
  if (Text.empty()) return State.SkipWithError("the document could not be written (python3)");
  const String URLText = CyPathSyntax::ToURLSyntax(UTF8ToCharLenient(DTDBoundDocument().string()));
  static std::vector<double> Firsts[4], Others[4], Scans, Loads[4], States[4];
  TyPopup* P = GetCompletionPopup();
  Integer Rows = 0;
  for (auto _ : State) {
    State.PauseTiming();
    ReleaseDroppedDocuments();
    Ref<TxEditor> E;
    if (Way == 0) {
      // The scan's share: the same preload and load without it first.
      const Ref<IyURL> URL = New<CyURL>(URLText);
      auto T0 = Clock::now();
      StartTextListPreloads({URL});
      E = BenchEditor(u"<a/>", true, URLText);
      String Error;
      if (!E->LoadURL(URL, Error, nullptr)) return State.SkipWithError("the document did not load");
      const double Bare = MicrosSince(T0) / 1000;
      E = nullptr;
      ReleaseDroppedDocuments();
      T0 = Clock::now();
      StartTextListPreloads({URL}, CyXMLParserParallel::StateFill(), CyXMLParserParallel::LoadScan());
      E = BenchEditor(u"<a/>", true, URLText);
      if (!E->LoadURL(URL, Error, nullptr)) return State.SkipWithError("the document did not load");
      Loads[Way].push_back(MicrosSince(T0) / 1000);
      States[Way].push_back(Loads[Way].back() - Bare);
    } else if (Way == 3) {
      const Ref<IyURL> URL = New<CyURL>(URLText);
      String Error;
      SetMarkupLoadStateFill(nullptr);
      auto T0 = Clock::now();
      E = BenchEditor(u"<a/>", true, URLText);
      const bool Bare = E->LoadURL(URL, Error, nullptr);
      const double BareMs = MicrosSince(T0) / 1000;
      SetMarkupLoadStateFill(CyXMLParserParallel::StateFill(), CyXMLParserParallel::LoadScan());
      if (!Bare) return State.SkipWithError("the document did not load");
      E = nullptr;
      ReleaseDroppedDocuments();
      T0 = Clock::now();
      E = BenchEditor(u"<a/>", true, URLText);
      if (!E->LoadURL(URL, Error, nullptr)) return State.SkipWithError("the document did not load");
      Loads[Way].push_back(MicrosSince(T0) / 1000);
      States[Way].push_back(Loads[Way].back() - BareMs);
    } else {
      E = BenchEditor(Text, true, URLText);
    }
    PreloadGrammars(E);
    const bool Scanned = Way == 0 || Way == 3;
    if (Scanned && E->getScanPending()) return State.SkipWithError("the load left the line states to the editor");
    if (!Scanned && !E->getScanPending()) return State.SkipWithError("the editor scanned the whole text on the load");
    if (Way == 1) {
      const auto S0 = Clock::now();
      while (E->ContinuePendingScan()) {
      }
      Scans.push_back(MicrosSince(S0) / 1000);
    }
    State.ResumeTiming();
    // Line 5 is the first entry's title: the caret at its end.
    const Integer Title = 5;
    size_t Start = 0;
    for (Integer L = 1; L < Title; ++L) Start = Text.find(u'\n', Start) + 1;
    const Integer End = static_cast<Integer>(Text.find(u'\n', Start) - Start) + 1;
    for (int K = 0; K < 21; ++K) {
      E->GoToLine(Title, End);
      const auto T0 = Clock::now();
      E->KeyPressEvent(u'<', 0);
      const HWND Popup = P->Handle();
      const Integer Paints = WindowPaintCount(Popup);
      for (int Spin = 0; Spin < 1000 && WindowPaintCount(Popup) == Paints; ++Spin) ProcessMessages();
      (K == 0 ? Firsts : Others)[Way].push_back(MicrosSince(T0) / 1000);
      Rows = std::max(Rows, P->getPopupItems()->getCount());
      E->KeyDownEvent(VK_ESCAPE, 0);
      E->KeyDownEvent(VK_BACK, 0);
      E->KeyDownEvent(VK_ESCAPE, 0);
    }
    State.PauseTiming();
    E = nullptr;
    ReleaseDroppedDocuments();
    State.ResumeTiming();
  }
  if (Rows < 1) return State.SkipWithError("the list held no names of the grammar");
  State.counters["first_ms"] = Percentile(Firsts[Way], 0.5);
  State.counters["first_max_ms"] = Percentile(Firsts[Way], 1.0);
  State.counters["others_p99_ms"] = Percentile(Others[Way], 0.99);
  if (Way == 0 || Way == 3) {
    State.counters["load_ms"] = Percentile(Loads[Way], 0.5);
    State.counters["states_ms"] = Percentile(States[Way], 0.5);
  }
  if (Way == 1) State.counters["scan_ms"] = Percentile(Scans, 0.5);
  State.counters["rows"] = static_cast<double>(Rows);
}
BENCHMARK(BM_FirstLessInDTDBoundDocument)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1);

// --- Keys at the end --------------------------------------------------------

// The text store's document with a DOCTYPE naming a DTD of its elements.
String KeysDocument(bool Big) {
  const std::filesystem::path DTD = BenchFolder() / "catalog.dtd";
  if (!std::filesystem::exists(DTD)) {
    std::ofstream(DTD) << "<!ELEMENT catalog (entry)*>\n"
                          "<!ELEMENT entry (t | x | a)*>\n"
                          "<!ATTLIST entry id CDATA #REQUIRED kind CDATA #IMPLIED>\n"
                          "<!ELEMENT t (#PCDATA)>\n<!ELEMENT x (#PCDATA)>\n<!ELEMENT a EMPTY>\n"
                          "<!ATTLIST a b CDATA #IMPLIED>\n";
  }
  String Text = EditorBenchDocument(Big);
  const size_t FirstLineEnd = Text.find(u'\n') + 1;
  Text.insert(FirstLineEnd, u"<!DOCTYPE catalog SYSTEM \"file://" + UTF8ToCharLenient(DTD.string()) + u"\">\n");
  if (!Big) {
    // The 100 KB cut ends inside an entry: end it and the catalog.
    Text.resize(Text.rfind(u"  </entry>\n") + 11);
    Text += u"</catalog>\n";
  }
  return Text;
}

// TAVRIX_BENCH_KEY_LOG=FILE appends each timed key of BM_KeysAtTheEnd, a
// line each: its character code and its start and end in seconds on the
// monotonic clock (which perf record -k CLOCK_MONOTONIC uses), so that a
// profile's samples can be told apart by key.
void LogTimedKey(Char Ch, Clock::time_point From) {
  static FILE* const Log = [] {
    const char* Path = std::getenv("TAVRIX_BENCH_KEY_LOG");
    return Path ? std::fopen(Path, "a") : nullptr;
  }();
  if (!Log) return;
  auto Seconds = [](Clock::time_point T) { return std::chrono::duration<double>(T.time_since_epoch()).count(); };
  std::fprintf(Log, "%d %.6f %.6f\n", int(Ch), Seconds(From), Seconds(Clock::now()));
  std::fflush(Log);
}

// TAVRIX_BENCH_PERF_CTL=FIFO: the control FIFO of a perf record started
// with --control=fifo:FIFO -D -1, told to record from the first timed key
// of BM_KeysAtTheEnd to its last (not the document's making and loading).
void ProfileKeys(bool On) {
  static FILE* const Control = [] {
    const char* Path = std::getenv("TAVRIX_BENCH_PERF_CTL");
    return Path ? std::fopen(Path, "w") : nullptr;
  }();
  if (!Control) return;
  std::fputs(On ? "enable\n" : "disable\n", Control);
  std::fflush(Control);
}

void BM_KeysAtTheEnd(benchmark::State& State) {
  const bool Big = State.range(0) != 0, Engines = State.range(1) != 0;
  const Ref<TxEditor> E = BenchEditor(KeysDocument(Big), Engines, u"file:///bench/catalog.xml");
  PreloadGrammars(E);
  // The last entry's end tag: the line above "</catalog>".
  const Integer EntryEnd = E->getMarkupDocument()->getLastLine() - 2;
  std::vector<double> Times, ProcessorTimes;
  // The bench device logs every primitive drawn; the log is emptied after
  // each key (untimed, on both sides), so that no key pays for moving the
  // primitives of the keys before it when the log grows.
  const HDC DC = E->getCanvas()->getDC();
  if (!IsRecordingDC(DC)) return State.SkipWithError("the editor does not draw on the bench device");
  ProfileKeys(true);
  for (auto _ : State) {
    for (int K = 0; K < 10; ++K) {
      E->GoToLine(EntryEnd, 11);
      auto Key = [&](Char Ch) {
        const TyStepTimer T;
        E->KeyPressEvent(Ch, 0);
        T.Stop(Times, ProcessorTimes);
        LogTimedKey(Ch, T.Real);
        ClearRecordingLog(static_cast<TyDC*>(DC));
      };
      for (Char Ch : StringView(u"\r<entry>word</\r")) Key(Ch);
      E->KeyDownEvent(VK_ESCAPE, 0);
    }
  }
  ProfileKeys(false);
  State.counters["p50_us"] = Percentile(Times, 0.50);
  State.counters["p99_us"] = Percentile(Times, 0.99);
  State.counters["max_us"] = Percentile(Times, 1.0);
  State.counters["cpu_p50_us"] = Percentile(ProcessorTimes, 0.50);
  State.counters["cpu_p99_us"] = Percentile(ProcessorTimes, 0.99);
}
BENCHMARK(BM_KeysAtTheEnd)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// --- Formatting -------------------------------------------------------------

// The 100 MB document, made once (its lines are loaded afresh per round).
const String& FormatDocumentText() {
  static const String Text = EditorBenchDocument(true);
  return Text;
}

void BM_FormatDocument(benchmark::State& State) {
  const Ref<TxEditor> E = BenchEditor(u"<a/>", true, u"file:///bench/format.xml");
  bool Changed = false;
  String Error;
  for (auto _ : State) {
    State.PauseTiming();
    // The last round's text and undo records are freed before this round.
    E->LoadText(New<CyURL>(u"file:///bench/format.xml"), true, u"<a/>");
    ReleaseDroppedDocuments();
    E->LoadText(New<CyURL>(u"file:///bench/format.xml"), true, FormatDocumentText());
    State.ResumeTiming();
    E->FormatDocument(false, TyXMLFormattingOptions{}, Changed, Error);
  }
  if (!Changed || !Error.empty()) State.SkipWithError("the document was not formatted");
  State.counters["lines"] = static_cast<double>(E->getMarkupDocument()->getTextList()->getCount());
}
BENCHMARK(BM_FormatDocument)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_FormatterAlone(benchmark::State& State) {
  const Ref<TxEditor> E = BenchEditor(u"<a/>", true, u"file:///bench/format.xml");
  Int64 Out = 0;
  for (auto _ : State) {
    State.PauseTiming();
    // The last round's text and undo records are freed before this round.
    E->LoadText(New<CyURL>(u"file:///bench/format.xml"), true, u"<a/>");
    ReleaseDroppedDocuments();
    E->LoadText(New<CyURL>(u"file:///bench/format.xml"), true, FormatDocumentText());
    State.ResumeTiming();
    const Ref<CyFIFO> FIFO = New<CyFIFO>();
    New<CyXMLFormatter>()->Format(E->getMarkupDocument()->getTextList(), E->getXMLParser(), E->getIndentation(),
                                  New<CyXMLWriterOutputStream>(FIFO), TyXMLFormattingOptions{}, TyXMLLayoutOptions{},
                                  {}, {});
    Out = FIFO->getReaderCount();
  }
  if (Out == 0) State.SkipWithError("the formatter wrote nothing");
}
BENCHMARK(BM_FormatterAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The offscreen platform of these benchmarks warns on every raise of a
// window, and the completion list raises itself each time it shows: the
// warning's write to the error stream, which the program's own platform
// never makes, is left out of the keys. Every other message goes on.
QtMessageHandler PreviousMessageHandler = nullptr;
void DropRaiseWarning(QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
  if (Type == QtWarningMsg && Message == QLatin1String("This plugin does not support raise()")) return;
  if (PreviousMessageHandler) PreviousMessageHandler(Type, Context, Message);
  else std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(Type, Context, Message)));
}

}  // namespace

int main(int argc, char** argv) {
  // The syntax cache of this run, not the user's.
  if (!BenchFolder().empty()) setenv("XDG_CACHE_HOME", BenchFolder().c_str(), 1);
  PreviousMessageHandler = qInstallMessageHandler(DropRaiseWarning);
  return RunGuiBenchmarks(argc, argv);
}
