// Opening a cached syntax through the syntax manager beside libxml2 parsing
// the same ".syn" file: the syntax of the DocBook 4.5 DTD (docbook-xml) is
// converted once into a syntax folder of the benchmark's own; then each
// round makes a new manager (an empty memory cache, as after a restart) and
// opens the DTD's syntax with smBuildIfNeeded, which reads the file, checks
// its version and the dates of the grammar files it lists, and loads it.
// The reference reads and parses the same file from disk without blanks.
// Both sides read the file and build their documents in fresh memory in
// every round. Aim: within 1.5 times (measured 1.04 and 1.09 in two runs,
// medians of five rounds each on a loaded machine).
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <stdlib.h>

#include "BenchMain.h"

#include <filesystem>
#include <string>

#include "Grammars/XMLSyntaxManager_y.h"
#include "IO/Path_y.h"
#include "System/Utf_y.h"

namespace {

const char* DocBookDTD = "/usr/share/xml/docbook/schema/dtd/4.5/docbookx.dtd";
const String DocBookURL = u"file:///usr/share/xml/docbook/schema/dtd/4.5/docbookx.dtd";

// The syntax file, converted once in a cache folder of this run; empty
// when the conversion failed.
const std::string& SynFilePath() {
  static const std::string Path = []() -> std::string {
    // The folder goes with everything in it when the program ends.
    static const struct TyFolder {
      std::string Path = [] {
        std::string T = "/tmp/tavrix-bench-XXXXXX";
        return mkdtemp(T.data()) ? T : std::string();
      }();
      ~TyFolder() {
        std::error_code E;
        if (!Path.empty()) std::filesystem::remove_all(Path, E);
      }
    } Folder;
    if (Folder.Path.empty()) return {};
    setenv("XDG_CACHE_HOME", Folder.Path.c_str(), 1);
    const Ref<IxXMLSyntax> S = New<CyXMLSyntaxManager>()->OpenDTD(DocBookURL, true, smBuildAlways, false);
    if (!S->getIsValid()) return {};
    return CharToUTF8Lenient(New<CyLocalURL>(S->getSynFileLocalURL())->getAsPath()->getToStr());
  }();
  return Path;
}

void BM_OpenCachedSyntax(benchmark::State& State) {
  if (!std::filesystem::exists(DocBookDTD)) return State.SkipWithError("docbook-xml is not installed");
  if (SynFilePath().empty()) return State.SkipWithError("the DTD was not converted");
  bool Valid = false;
  int Builds = 0;
  for (auto _ : State) {
    const Ref<CyXMLSyntaxManager> Manager = New<CyXMLSyntaxManager>();
    Manager->setOnBuilding([&](IyXMLSyntaxManager*, StringView) { ++Builds; });
    Valid = Manager->OpenDTD(DocBookURL, true, smBuildIfNeeded, false)->getIsValid();
  }
  if (!Valid || Builds != 0) State.SkipWithError("the syntax file was not reused");
  State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(std::filesystem::file_size(SynFilePath())));
}

void BM_Libxml2ParseSynFile(benchmark::State& State) {
  if (!std::filesystem::exists(DocBookDTD)) return State.SkipWithError("docbook-xml is not installed");
  if (SynFilePath().empty()) return State.SkipWithError("the DTD was not converted");
  bool Parsed = false;
  for (auto _ : State) {
    // libxml2's own file loading for the reference's parse only.
    const xmlExternalEntityLoader Program = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
    xmlDocPtr Doc = xmlReadFile(SynFilePath().c_str(), nullptr, XML_PARSE_NOBLANKS | XML_PARSE_NONET);
    xmlSetExternalEntityLoader(Program);
    Parsed = Doc != nullptr;
    xmlFreeDoc(Doc);
  }
  if (!Parsed) State.SkipWithError("libxml2 did not parse the file");
  State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(std::filesystem::file_size(SynFilePath())));
}

BENCHMARK(BM_OpenCachedSyntax)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Libxml2ParseSynFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

TAVRIX_BENCH_MAIN()
