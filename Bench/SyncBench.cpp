// The view synchronisation over the text store's 100 MB document and a
// 100 MB JSON document (both seeded, generated at start): the real editor
// and its sync control, the real sync thread with the Saxon-HE processors
// (the Java host started as the program starts it) and recording views that
// keep what they get (Tests/Sync/RecordingSyncControl.h).
// - BM_TypingAtTheEnd: 300 characters typed at the end of the XML document,
//   one every 25 ms, with the outline and the XPath evaluator visible (arg
//   1) beside the same keys without synchronisation (arg 0). A key's latency
//   runs from the moment it is due to the end of its handling; until then
//   the main thread serves the queue the sync thread hands its steps to, so
//   a key that falls on a step waits for it. The keys come in two bursts
//   (200, 100) with 1.7 s between them: the first burst falls on the pass
//   that creation starts, the second on the pass that the 1.5 s of quiet
//   starts. Counters p50, p99, max (ms). Aim: p99 within 1.3 times.
// - BM_CaretMovesInJSON: 100 moves one line down in the JSON document, one
//   every 80 ms (after each, a selection pass moves the XPath evaluator by
//   the JSON route at the caret), with the evaluator holding the results of
//   its first pass (arg 1), beside the same moves without synchronisation
//   (arg 0). Latency and counters as for typing. Aim: within 2 times.
// - BM_ExpressionChanges: ten expression edits over the XML document with
//   the evaluator visible; eval_ms is the median of the ten passes'
//   processing time on the sync thread, input_trees the trees the sync
//   processor built since it was made (aim: 1 in every round).
//   Reference_Expressions: the Saxon-HE XPath processor evaluating the same
//   ten expressions straight over a tree of the same document that it built
//   itself; eval_ms the median of the ten. Aim: ours within 1.3 times.
// Real time throughout (the sync thread and Java work beside the main
// thread). Memory: the documents and editors are made once and kept; each
// round of the first two makes its sync thread afresh (views shown), the
// third keeps one thread and its tree, as its reference keeps its tree.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BenchInputs.h"
#include "BenchJavaHost.h"
#include "BenchRecordingDevice.h"
#include "Drawing/Canvas_xT.h"
#include "Editor/Editor_xT.h"
#include "Editor/EditorCMD_xT.h"
#include "GuiBenchMain.h"
#include "IO/URL_y.h"
#include "Sync/EditorJSONExpert_y.h"
#include "Sync/RecordingSyncControl.h"
#include "Sync/SyncThread_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "XMLProcessor/JavaBridge_y.h"
#include "XMLProcessor/JavaProcessors_y.h"

namespace {

using TySyncBenchClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double SyncBenchMs(TySyncBenchClock::duration D) { return std::chrono::duration<double, std::milli>(D).count(); }

double SyncBenchPercentile(std::vector<double> V, double P) {
  std::sort(V.begin(), V.end());
  return V[std::min(V.size() - 1, static_cast<size_t>(P * static_cast<double>(V.size() - 1) + 0.5))];
}

std::string MakeJSONDocument() {
  std::mt19937 R(20261215);
  const char* Words[] = {"alpha", "beta", "gamma", "delta", "Caf\xC3\xA9", "\xE6\x97\xA5\xE6\x9C\xAC", "value"};
  std::string D = "{\n  \"records\": [\n";
  for (unsigned N = 1; D.size() < 100u * 1000 * 1000; ++N) {
    D += "    {\n      \"id\": " + std::to_string(N) + ",\n      \"name\": \"" + Words[R() % 7] + " " + Words[R() % 7] +
         "\",\n      \"score\": " + std::to_string(int(R() % 2000) - 1000) + ",\n      \"tags\": [\"" + Words[R() % 7] +
         "\", \"" + Words[R() % 7] + "\"],\n      \"nested\": {\"a\": [" + std::to_string(R() % 100) +
         ", true, null]}\n    },\n";
  }
  D += "    {}\n  ]\n}\n";
  return D;
}

Ref<TxEditor> MakeSyncBenchEditor(const char* Name, const std::string& UTF8) {
  const Ref<TxEditor> E = New<TxEditor>();
  const Ref<IxCanvas> C = New<TxCanvas>(Ref<IxDC>(New<TyBenchRecordingDevice>()));
  C->getFont()->setHeight(-16);
  E->AttachCanvas(C, false, nullptr);
  const Ref<IyURL> URL = New<CyURL>(UTF8ToCharStrict(std::string("file:///var/tmp/tavrix-sync-bench/") + Name));
  E->getMarkupDocument()->LoadText__PARALLEL__(URL, true, UTF8ToCharLenient(UTF8));
  E->setClientSize(800, 600);
  E->setCharMetrics(20, 8);
  return E;
}

Ref<TxEditor> MakeTextStoreEditor(const char* Name) {
  std::string S;
  BenchInputs::MakeTextStoreDocument([&](const std::string& Chunk) { S += Chunk; });
  return MakeSyncBenchEditor(Name, S);
}

TxEditor& XMLEditor() {
  static const Ref<TxEditor> E = MakeTextStoreEditor("big.xml");
  return *E;
}

// The same document in an editor of its own for the expression benchmark,
// whose sync thread holds the editor's events for the whole run.
TxEditor& XMLEditorForExpressions() {
  static const Ref<TxEditor> E = MakeTextStoreEditor("big2.xml");
  return *E;
}

TxEditor& JSONEditor() {
  static const Ref<TxEditor> E = MakeSyncBenchEditor("big.json", MakeJSONDocument());
  return *E;
}

void MoveCaret(TxEditor& E, Integer C, Integer L) {
  E.Exec(NewEditorCMD(TxEditorCommand::cmdMoveCaretTo, {Int64(C), Int64(L), false, false}));
}

void MoveCaretToEnd(TxEditor& E) {
  const Ref<IxMarkupDocument> D = E.getMarkupDocument();
  const Integer Last = D->getLastLine();
  MoveCaret(E, Integer(D->getTextList()->getItems(Last)->TextUTF16.Count) + 1, Last);
}

// Serves the main-thread queue until T.
void ServeUntil(TySyncBenchClock::time_point T) {
  while (TySyncBenchClock::now() < T) {
    DrainMainThreadQueue();
    std::this_thread::sleep_for(200us);
  }
}

// Count calls of Do, one due every Every: each one's latency from the moment
// it was due to its end, the main thread serving the queue until then.
template <class FDo>
void Paced(int Count, TySyncBenchClock::duration Every, std::vector<double>& Ms, FDo Do) {
  auto Due = TySyncBenchClock::now() + Every;
  for (int I = 0; I < Count; ++I, Due += Every) {
    ServeUntil(Due);
    Do(I);
    Ms.push_back(SyncBenchMs(TySyncBenchClock::now() - Due));
  }
}

// The six views as recording controls, the outline and the XPath evaluator
// visible when asked, and the sync thread over the editor's control.
struct TySyncBenchViews : TyRecordingSyncViews {
  Ref<CySyncThreadXMLProcessor> Processor = New<CySyncThreadXMLProcessor>(
      New<CySaxonHE12XPathProcessor>(u"3.1"), [] { return Ref<IyXOMProcessor>(New<CySaxonHE12XOMProcessor>()); });
  std::unique_ptr<TySyncThread> Thread;

  void Start(TxEditor& E, bool ShowOutline, StringView XPath, const Ref<IyEditorJSONRoutes>& Routes = nullptr) {
    Outline->Active = ShowOutline;
    Evaluator->Active = true;
    Evaluator->XPath2 = String(XPath);
    Thread = std::make_unique<TySyncThread>(New<CyEditorSyncControl>(&E, Routes), Inspector, Navigator, Entities, Model,
                                            Outline, Evaluator, Processor);
  }
  size_t Evaluations() { return Log.With("xpath OpenByXMLDOMXPathList").size(); }
};

void SetLatencyCounters(benchmark::State& State, const std::vector<double>& Ms) {
  State.counters["p50_ms"] = SyncBenchPercentile(Ms, 0.50);
  State.counters["p99_ms"] = SyncBenchPercentile(Ms, 0.99);
  State.counters["max_ms"] = *std::max_element(Ms.begin(), Ms.end());
}

void BM_TypingAtTheEnd(benchmark::State& State) {
  TxEditor& E = XMLEditor();
  for (auto _ : State) {
    State.PauseTiming();
    MoveCaretToEnd(E);
    auto Views = std::make_unique<TySyncBenchViews>();
    State.ResumeTiming();
    if (State.range(0)) Views->Start(E, true, u"count(//entry)");
    std::vector<double> Ms;
    auto Type = [&](int I) { E.Exec(NewEditorCMD(TxEditorCommand::cmdText, {String(1, Char(u'a' + I % 26))})); };
    Paced(200, 25ms, Ms, Type);
    ServeUntil(TySyncBenchClock::now() + 1700ms);
    Paced(100, 25ms, Ms, Type);
    State.PauseTiming();
    Views.reset();
    for (int I = 0; I < 300; ++I) E.Exec(NewEditorCMD(TxEditorCommand::cmdDeleteLeftChar, {}));
    SetLatencyCounters(State, Ms);
    State.ResumeTiming();
  }
}
BENCHMARK(BM_TypingAtTheEnd)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CaretMovesInJSON(benchmark::State& State) {
  TxEditor& E = JSONEditor();
  for (auto _ : State) {
    State.PauseTiming();
    MoveCaret(E, 1, 3);
    auto Views = std::make_unique<TySyncBenchViews>();
    if (State.range(0)) {
      Views->Start(E, false, u"count(?records?*)", New<CyEditorJSONRoutes>());
      // The first pass's evaluation, then one move whose selection pass
      // parses the text for the routes (once per document version).
      WaitServingMainThread([&] { return Views->Evaluations() > 0; });
      if (!Views->Evaluator->OpenedXPathList) {
        State.SkipWithError("the evaluator holds no results");
        break;
      }
    }
    MoveCaret(E, 1, 4);
    ServeUntil(TySyncBenchClock::now() + 300ms);
    State.ResumeTiming();
    std::vector<double> Ms;
    Paced(100, 80ms, Ms, [&](int I) { MoveCaret(E, 1, 5 + I); });
    State.PauseTiming();
    const size_t Routes = Views->Log.With("xpath SelectByJSONRoute").size();
    Views.reset();
    SetLatencyCounters(State, Ms);
    if (State.range(0)) State.counters["routes"] = double(Routes);
    State.ResumeTiming();
  }
}
BENCHMARK(BM_CaretMovesInJSON)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

const char16_t* const SyncBenchExpressions[10] = {
    u"count(//entry)",
    u"//entry[@id = '4711']",
    u"count(//x[contains(., 'alpha')])",
    u"//entry[@id = '90000']/t",
    u"count(//entry[@kind = 'beta'])",
    u"sum(//entry[position() < 1000]/@id)",
    u"//entry[last()]",
    u"count(//a)",
    u"string-length(string(//entry[@id = '123456']))",
    u"count(//t[starts-with(., 'gamma')])",
};

// Times the sync thread's processing step of each pass.
class TyTimedSyncProcessor final : public TyForwardingSyncProcessor {
 public:
  using TyForwardingSyncProcessor::TyForwardingSyncProcessor;
  std::mutex Lock;
  std::vector<double> Ms;
  void ProcessData_IN_THREAD() override {
    const auto T0 = TySyncBenchClock::now();
    _Inner->ProcessData_IN_THREAD();
    std::lock_guard<std::mutex> L(Lock);
    Ms.push_back(SyncBenchMs(TySyncBenchClock::now() - T0));
  }
};

double MedianOf(std::vector<double> V) { return SyncBenchPercentile(std::move(V), 0.5); }

void BM_ExpressionChanges(benchmark::State& State) {
  static TySyncBenchViews* Views = nullptr;
  static Ref<TyTimedSyncProcessor> Timed;
  if (!Views) {
    // One thread for every round: its first pass builds the tree, which it
    // keeps across rounds (no release after the last pass), as the
    // reference keeps its own.
    Views = new TySyncBenchViews();
    Timed = New<TyTimedSyncProcessor>(Views->Processor);
    Views->Evaluator->Active = true;
    Views->Evaluator->XPath2 = u"count(//entry)";
    Views->Thread = std::make_unique<TySyncThread>(
        New<CyEditorSyncControl>(&XMLEditorForExpressions()), Views->Inspector, Views->Navigator, Views->Entities,
        Views->Model, Views->Outline, Views->Evaluator, Timed, SteadyRunner30Clock(), std::chrono::milliseconds::max());
    WaitServingMainThread([&] { return Views->Evaluations() > 0; });
    OnShutdown([] {
      delete Views;
      Views = nullptr;
      Timed = nullptr;
    });
  }
  for (auto _ : State) {
    {
      std::lock_guard<std::mutex> L(Timed->Lock);
      Timed->Ms.clear();
    }
    for (const char16_t* X : SyncBenchExpressions) {
      const size_t Before = Views->Evaluations();
      Views->Evaluator->XPath2 = X;
      // An expression edit marks the evaluator's page out of date.
      Views->Evaluator->SyncID = -1;
      Views->Evaluator->FireText();
      WaitServingMainThread([&] { return Views->Evaluations() > Before; });
      if (!Views->Evaluator->OpenedXPathList) State.SkipWithError("an expression gave no result");
    }
    std::lock_guard<std::mutex> L(Timed->Lock);
    State.counters["eval_ms"] = MedianOf(Timed->Ms);
  }
  State.counters["input_trees"] = double(Views->Processor->getXOMInputTreeCount());
}
BENCHMARK(BM_ExpressionChanges)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void Reference_Expressions(benchmark::State& State) {
  static const Ref<CySaxonHE12XPathProcessor> Processor = New<CySaxonHE12XPathProcessor>(u"3.1");
  static const Ref<IyXOMInputTree> Tree = [] {
    Ref<IyXMLErrs> Errs;
    return Processor->OpenXOMProcessor()->OpenXOMInputTreeFromXMLInputData(
        XMLEditorForExpressions().CreateXMLInputData(), Errs);
  }();
  const Ref<IyXMLPrefixMappings> Mappings = New<CyXMLPrefixMappings>();
  for (auto _ : State) {
    std::vector<double> Ms;
    for (const char16_t* X : SyncBenchExpressions) {
      const auto T0 = TySyncBenchClock::now();
      Ref<IyXMLErr> Err;
      const Ref<IXMLDOMXPathList> List = Processor->EvaluateFromXOMInputTree(X, Tree, Mappings, Err);
      Ms.push_back(SyncBenchMs(TySyncBenchClock::now() - T0));
      if (!List) State.SkipWithError("an expression gave no result");
    }
    State.counters["eval_ms"] = MedianOf(Ms);
  }
}
BENCHMARK(Reference_Expressions)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // The view synchronisation parses and evaluates with the Java processors.
  StartBenchJavaHost("6g", &RegisterJavaBridge);
  return RunGuiBenchmarks(argc, argv);
}
