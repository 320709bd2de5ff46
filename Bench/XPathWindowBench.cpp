// The XPath window's evaluation of count(//item) over a 100 MiB document held
// out of the tree (Bench/scripts/make-documents.py's doc-100M.xml, written to
// a temporary folder at start; TAVRIX_BENCH_DOCUMENT names another file).
// - BM_CountItems: what a pass of the sync thread does for the window
//   (Sync/SyncThreadXMLProcessor_y): the document's input data through the
//   redirector, the Saxon-HE tree, the expression evaluated over it; then the
//   tree dropped and the free memory given back as the sync thread does once
//   its passes are over (ReturnFreeMemoryToTheSystem). Counters: rss_before,
//   rss_peak (the high-water mark of the round, reset before it), rss_after
//   (once the release has settled), anon_after and file_after (its anonymous
//   and file-backed parts), in MiB; count, the result.
// - Reference_xmllint: `xmllint --xpath 'count(//item)' FILE` on the same
//   file as a child process (reading, parsing, evaluating); ref_peak its
//   maximum resident size in MiB; count its answer.
// Figures: Source/Sync/README.md (view synchronisation, memory).
// Real time (the redirector's readers and Java's collector work beside the
// measuring thread). Memory: both sides read the file afresh each round and
// build a new tree in fresh memory; the page cache holds the file for both.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchJavaHost.h"
#include "BenchMain.h"
#include "IO/URL_y.h"
#include "System/Utf_y.h"
#include "XMLProcessor/JavaBridge_y.h"
#include "XMLProcessor/JavaProcessors_y.h"
#include "XMLProcessor/Redirector_y.h"

extern char** environ;

namespace {

constexpr const char* Expression = "count(//item)";

// The document's path: TAVRIX_BENCH_DOCUMENT, else doc-100.xml written once
// by the held-out documents' script.
const std::string& DocumentPath() {
  static const std::string Path = [] {
    if (const char* P = std::getenv("TAVRIX_BENCH_DOCUMENT")) return std::string(P);
    const std::filesystem::path Dir =
        std::filesystem::temp_directory_path() / ("tavrix-xpath-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(Dir);
    const std::string Command =
        "python3 '" TAVRIX_SOURCE_DIR "/Bench/scripts/make-documents.py' '" + Dir.string() + "' 100 >/dev/null";
    if (std::system(Command.c_str()) != 0) return std::string();
    // Only the XML document is used.
    std::error_code E;
    std::filesystem::remove(Dir / "doc-100M.json", E);
    std::filesystem::remove(Dir / "dtd-100M.xml", E);
    std::filesystem::remove(Dir / "dtd-100M.dtd", E);
    return (Dir / "doc-100M.xml").string();
  }();
  return Path;
}

double StatusMiB(const char* Field) {
  std::ifstream In("/proc/self/status");
  std::string Line;
  const std::string Key = std::string(Field) + ":";
  while (std::getline(In, Line))
    if (Line.rfind(Key, 0) == 0) return std::strtod(Line.c_str() + Key.size(), nullptr) / 1024.0;
  return 0;
}

// The resident size after ReturnFreeMemoryToTheSystem, once it has stopped
// falling (at most 10 s): the heap gives its pages back on the collector's
// thread after the collection, and dropped native blocks go on the
// crusher's.
double SettledRSS() {
  ReturnFreeMemoryToTheSystem();
  double Now = StatusMiB("VmRSS");
  for (int I = 0; I < 100; ++I) {
    usleep(100000);
    const double Next = StatusMiB("VmRSS");
    if (Next > Now - 1) return Next;
    Now = Next;
  }
  return Now;
}

void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_CountItems(benchmark::State& State) {
  StartBenchJavaHost("16g", &RegisterJavaBridge);
  if (DocumentPath().empty()) return State.SkipWithError("the document could not be written");
  const Ref<IyURL> URL = New<CyURL>(StringView(UTF8ToCharStrict("file://" + DocumentPath())));
  const auto Processor = New<CySaxonHE12XPathProcessor>(u"3.1");
  const double Before = SettledRSS();
  ResetPeak();
  String Count;
  for (auto _ : State) {
    Ref<IyXMLErrs> XMLErrs;
    Ref<IyXOMInputTree> Tree = Processor->OpenXOMProcessor()->OpenXOMInputTreeFromXMLInputData(
        RedirectorInstance()->OpenAsXMLInputData(URL), XMLErrs);
    if (!Tree) return State.SkipWithError("the document did not parse");
    Ref<IyXMLErr> Err;
    Ref<IXMLDOMXPathList> List =
        Processor->EvaluateFromXOMInputTree(u"count(//item)", Tree, New<CyXMLPrefixMappings>(), Err);
    if (!List || List->getLength() != 1) return State.SkipWithError("no count");
    Count = List->getItemText(0);
    State.PauseTiming();
    State.counters["rss_peak"] = StatusMiB("VmHWM");
    List = nullptr;
    Tree = nullptr;
    SettledRSS();
    State.ResumeTiming();
  }
  State.counters["rss_before"] = Before;
  State.counters["rss_after"] = SettledRSS();
  State.counters["anon_after"] = StatusMiB("RssAnon");
  State.counters["file_after"] = StatusMiB("RssFile");
  State.counters["count"] = std::strtod(CharToUTF8Lenient(Count).c_str(), nullptr);
}
BENCHMARK(BM_CountItems)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void Reference_xmllint(benchmark::State& State) {
  if (DocumentPath().empty()) return State.SkipWithError("the document could not be written");
  const std::string Out =
      (std::filesystem::temp_directory_path() / ("tavrix-xpath-bench-" + std::to_string(getpid()) + ".out")).string();
  double Peak = 0;
  for (auto _ : State) {
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, 1, Out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string A0 = "xmllint", A1 = "--xpath", A2 = Expression, A3 = DocumentPath();
    char* Argv[] = {A0.data(), A1.data(), A2.data(), A3.data(), nullptr};
    pid_t Child = 0;
    if (posix_spawnp(&Child, "xmllint", &Actions, nullptr, Argv, environ) != 0) {
      posix_spawn_file_actions_destroy(&Actions);
      return State.SkipWithError("xmllint did not start");
    }
    posix_spawn_file_actions_destroy(&Actions);
    int Status = 0;
    rusage Usage{};
    wait4(Child, &Status, 0, &Usage);
    if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0) return State.SkipWithError("xmllint failed");
    Peak = double(Usage.ru_maxrss) / 1024.0;
  }
  std::ifstream In(Out);
  double Count = -1;
  In >> Count;
  std::filesystem::remove(Out);
  State.counters["ref_peak"] = Peak;
  State.counters["count"] = Count;
}
BENCHMARK(Reference_xmllint)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

TAVRIX_BENCH_MAIN()
