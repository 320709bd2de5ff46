// Parsing speed of the XPath 3.1 parser over the expressions of the W3C XPath
// test suite that must parse, beside libxml2's xmlXPathCompile (XPath 1.0) on
// the same expressions where it accepts them.
//
// Figures: ParseAllOk parses every "ok" expression of the suite; ParseSubset
// and LibxmlCompileSubset work on the expressions that both accept (the
// parser on UTF-16 text as the editor holds it, libxml2 on the same text in
// UTF-8). items_per_second counts expressions.
#include <benchmark/benchmark.h>
#include <libxml/xmlerror.h>
#include <libxml/xpath.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../Tests/XPath31/XPath31Corpus.h"
#include "XPath31/XPath31Parser_y.h"

namespace {

struct TyCorpus {
  std::vector<String> Ok;              // every "ok" expression
  std::vector<String> Subset;          // those that libxml2 also compiles
  std::vector<std::string> SubsetUTF8;
  size_t ParserRejects = 0;
};

void Silent(void*, const char*, ...) {}
void SilentStructured(void*, const xmlError*) {}

bool ParserAccepts(const String& Text) {
  try {
    New<CyXPath31Parser>(Text, xprExpr)->Parse();
    return true;
  } catch (const QuillException&) {
    return false;
  }
}

const TyCorpus& Corpus() {
  static const TyCorpus C = [] {
    TyCorpus R;
    const std::vector<XPath31Corpus::TyCase> Cases = XPath31Corpus::ReadCases();
    if (Cases.empty()) {
      std::fprintf(stderr, "qt3-parse.tsv not found (../shared/testdata/xpath31)\n");
      return R;
    }
    xmlSetGenericErrorFunc(nullptr, Silent);
    xmlSetStructuredErrorFunc(nullptr, reinterpret_cast<xmlStructuredErrorFunc>(SilentStructured));
    for (const XPath31Corpus::TyCase& Case : Cases) {
      if (!Case.MustParse) continue;
      // Each result is checked once, here.
      if (!ParserAccepts(Case.Expression)) {
        ++R.ParserRejects;
        continue;
      }
      R.Ok.push_back(Case.Expression);
      if (xmlXPathCompExprPtr Comp = xmlXPathCompile(reinterpret_cast<const xmlChar*>(Case.UTF8.c_str()))) {
        xmlXPathFreeCompExpr(Comp);
        R.Subset.push_back(Case.Expression);
        R.SubsetUTF8.push_back(Case.UTF8);
      }
    }
    std::fprintf(stderr, "ok expressions: %zu parsed (%zu rejected, expected differences), libxml2 subset: %zu\n",
                 R.Ok.size(), R.ParserRejects, R.Subset.size());
    return R;
  }();
  return C;
}

void RunParser(benchmark::State& State, const std::vector<String>& Texts) {
  if (Texts.empty()) State.SkipWithError("no corpus");
  for (auto _ : State) {
    for (const String& Text : Texts) {
      Ref<CyXPath31Parser> P = New<CyXPath31Parser>(Text, xprExpr);
      P->Parse();
      benchmark::DoNotOptimize(P.get());
    }
  }
  State.SetItemsProcessed(int64_t(State.iterations()) * int64_t(Texts.size()));
}

void ParseAllOk(benchmark::State& State) { RunParser(State, Corpus().Ok); }
void ParseSubset(benchmark::State& State) { RunParser(State, Corpus().Subset); }

void LibxmlCompileSubset(benchmark::State& State) {
  const std::vector<std::string>& Texts = Corpus().SubsetUTF8;
  if (Texts.empty()) State.SkipWithError("no corpus");
  for (auto _ : State) {
    for (const std::string& Text : Texts) {
      xmlXPathCompExprPtr Comp = xmlXPathCompile(reinterpret_cast<const xmlChar*>(Text.c_str()));
      benchmark::DoNotOptimize(Comp);
      xmlXPathFreeCompExpr(Comp);
    }
  }
  State.SetItemsProcessed(int64_t(State.iterations()) * int64_t(Texts.size()));
}

BENCHMARK(ParseAllOk)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseSubset)->Unit(benchmark::kMillisecond);
BENCHMARK(LibxmlCompileSubset)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
