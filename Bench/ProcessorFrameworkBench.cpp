// The processor framework's cost: validating 10 MB documents through the
// selector and the XML processor base beside the same engine processor
// called directly (the same bytes, a fresh input in both), and the names of
// a generated stylesheet of 200 modules beside parsing those modules with
// the XML engine (both reading the files afresh).
#include <filesystem>
#include <fstream>

#include "BenchInputs.h"
#include "XMLProcessor/MS6Processors_y.h"
#include "XMLProcessor/ProcessorSelector_y.h"
#include "XMLProcessor/Redirector_y.h"
#include "XMLProcessor/XSLTExperts_y.h"

namespace {

// Shapes without a DTD (the catalog shape's DTD does not fit its content, and
// the engine's error reporting would be what is measured).
const int Shapes[] = {BenchInputs::Attributes, BenchInputs::ShortElements, BenchInputs::Cyrillic};

// Holds one document at a time: asking for another shape overwrites the string that earlier
// references point to. A caller may keep its reference only while no other shape is asked for, as
// the benchmarks here do with one shape per run.
const std::string& TenMegabytes(int Shape) {
  static int Held = -1;
  static std::string Bytes;
  if (Held != Shape) {
    Bytes = BenchInputs::MakeDocument(Shape, 10u * 1024 * 1024);
    Held = Shape;
  }
  return Bytes;
}

void ShapeArgs(benchmark::internal::Benchmark* B) {
  B->ArgName("shape");
  for (int S : Shapes) B->Arg(S);
}

// One processor, made before the timed loop, serves all iterations, so the loop times the input
// object, the look at its file type and the engine call. A false result is a failure here,
// whatever E holds.
void BM_ValidateDirect(benchmark::State& State) {
  const std::string& D = TenMegabytes(int(State.range(0)));
  Ref<IyXMLProcessor> P = New<CyMS6XMLProcessor>();
  for (auto _ : State) {
    Ref<IyXMLInputData> In = New<CyXMLInputDataFromAnsiString>(D);
    Ref<IyXMLErrs> E;
    // The engine has separate calls for documents with an internal DTD and for the rest. This side
    // has no selector, so the choice is written out, inside the timed loop.
    const bool HasDTD = In->getFiletype()->getIDSchema() == idsXMLFileDefinedByInternalDTD;
    const bool OK = HasDTD ? P->ValidateXMLDocumentAgainstDTD(In, E) : P->CheckXMLDocument(In, E);
    if (!OK) State.SkipWithError("the document did not pass");
  }
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(D.size()));
}

void BM_ValidateThroughFramework(benchmark::State& State) {
  const std::string& D = TenMegabytes(int(State.range(0)));
  for (auto _ : State) {
    Ref<IyXMLInputData> In = New<CyXMLInputDataFromAnsiString>(D);
    Ref<IyXMLErrs> E;
    // The selector is asked anew in every iteration, so its cost is part of the time. A false
    // result with a null E counts as a failure.
    const bool OK = CyProcessorSelector::GetXMLProcessor_SPECIFIED_BY_USER_(In->getFiletype())->Validate(In, E);
    // A document without grammar answers false with its "well-formed" note.
    if (!OK && (!E || E->getXMLErr(0)->getSeverity() != errOk)) State.SkipWithError("the document did not pass");
  }
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(D.size()));
}

// 200 modules: the main one includes the others; each declares parameters,
// variables, templates and functions.
struct TyModules {
  std::filesystem::path Folder;
  std::vector<String> URLs;
  TyModules() {
    // The process id in the name keeps two runs at the same time out of each other's folder.
    Folder = std::filesystem::temp_directory_path() / ("tavrix-bench-xslt-" + std::to_string(getpid()));
    std::filesystem::create_directories(Folder);
    for (int M = 0; M < 200; ++M) {
      std::string S =
          "<xsl:stylesheet version='3.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform' "
          "xmlns:f='urn:f'>\n";
      if (M == 0)
        for (int I = 1; I < 200; ++I) S += "  <xsl:include href='m" + std::to_string(I) + ".xsl'/>\n";
      // For M = 3 and D = 7, N is "3-7" and the declarations are p3-7, v3-7, t3-7 and f:g3-7. The
      // module number keeps the names distinct over the whole stylesheet.
      for (int D = 0; D < 20; ++D) {
        const std::string N = std::to_string(M) + "-" + std::to_string(D);
        S += "  <xsl:param name='p" + N + "' select='1'/>\n  <xsl:variable name='v" + N + "' select='2'/>\n";
        S += "  <xsl:template name='t" + N + "' mode='m" + N + "'><out a='{$p" + N + "}'>text " + N +
             "</out></xsl:template>\n";
        S += "  <xsl:function name='f:g" + N + "'><xsl:param name='x'/><xsl:sequence select='$x'/></xsl:function>\n";
      }
      S += "</xsl:stylesheet>\n";
      const auto Path = Folder / ("m" + std::to_string(M) + ".xsl");
      // The temporary stream closes at the end of the statement, so the file is complete before
      // its URL is listed.
      std::ofstream(Path, std::ios::binary) << S;
      URLs.push_back(UTF8ToCharStrict("file://" + Path.string()));
    }
  }
  ~TyModules() {
    std::error_code E;
    // The overload with an error code reports a failed removal there instead of throwing, which in
    // a destructor would end the program.
    std::filesystem::remove_all(Folder, E);
  }
};

const TyModules& Modules() {
  static TyModules M;
  return M;
}

void BM_ParseModulesWithTheEngine(benchmark::State& State) {
  const TyModules& M = Modules();
  Ref<CyMS6XOMProcessor> P = New<CyMS6XOMProcessor>();
  for (auto _ : State) {
    for (const String& U : M.URLs) {
      Ref<IyXMLErrs> E;
      if (!P->OpenXMLInputTree(New<CyXMLInputDataFromURL>(New<CyURL>(U)), E)) State.SkipWithError("a module failed");
    }
  }
}

void BM_XSLTNamesOverAllModules(benchmark::State& State) {
  const TyModules& M = Modules();
  Integer Count = 0;
  for (auto _ : State) {
    State.PauseTiming();
    // Evicts every module untimed. Otherwise an iteration after the first could be served from the
    // cache, while the engine's side opens each URL again.
    for (const String& U : M.URLs) RedirectorInstance()->RemoveFromCache(New<CyURL>(U));
    State.ResumeTiming();
    Ref<IyXSLTElements> S = New<CyXSLTElements>();
    // Gets the main module alone; the other 199 are reached through its includes.
    New<CyXSLTExpertInFiles>()->CollectParameterClarkNames(New<CyURL>(M.URLs[0]), S);
    Count = S->getCount();
  }
  State.counters["names"] = double(Count);
  // 200 modules of 20 parameters make 4000 names. On another count the names are collected once
  // more, untimed, and the first parameter of each module (p0-0, p1-0 and so on) is looked up, so
  // the message tells which modules were not reached. The list stays empty when just later
  // parameters are missing.
  if (Count != 200 * 20) {
    Ref<IyXSLTElements> S = New<CyXSLTElements>();
    New<CyXSLTExpertInFiles>()->CollectParameterClarkNames(New<CyURL>(M.URLs[0]), S);
    std::string Missing;
    for (int Module = 0; Module < 200; ++Module)
      if (!S->Find(New<CyXSLTElementFixed>(std::vector<String>{u"name"},
                                           std::vector<String>{UTF8ToCharStrict("p" + std::to_string(Module) + "-0")},
                                           u"")))
        Missing += " " + std::to_string(Module);
    State.SkipWithError(("names missing: " + std::to_string(Count) + ", modules" + Missing).c_str());
  }
}

}  // namespace

BENCHMARK(BM_ValidateDirect)->Apply(ShapeArgs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ValidateThroughFramework)->Apply(ShapeArgs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ParseModulesWithTheEngine)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_XSLTNamesOverAllModules)->Unit(benchmark::kMillisecond)->Iterations(5);
TAVRIX_BENCH_MAIN()
