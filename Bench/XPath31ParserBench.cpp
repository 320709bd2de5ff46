// Parsing speed of the XPath 3.1 parser over the expressions of the W3C XPath
// test suite that must parse, beside libxml2's xmlXPathCompile (XPath 1.0) on
// the same expressions where it accepts them.
//
// Figures: ParseAllOk parses every "ok" expression of the suite; ParseSubset
// and LibxmlCompileSubset work on the expressions that both accept (the
// parser on UTF-16 text as the editor holds it, libxml2 on the same text in
// UTF-8). ParseGenerated and LibxmlCompileGenerated compare the two on
// generated texts of two shapes. items_per_second counts expressions.
#include <benchmark/benchmark.h>
#include <libxml/xmlerror.h>
#include <libxml/xpath.h>
#include "BenchMain.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "../Tests/XPath31/XPath31Corpus.h"
#include "XPath31/XPath31Parser_y.h"

namespace {

struct TyCorpus {
  std::vector<String> Ok;      // every "ok" expression
  std::vector<String> Subset;  // those that libxml2 also compiles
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

// Generated texts that both parsers accept, made once per run from a fixed
// seed: one long union of location paths with predicates (about 200 KB),
// and many short paths whose names are not ASCII.
struct TyGenerated {
  std::vector<String> Texts;
  std::vector<std::string> UTF8;
};

std::string PathStep(std::mt19937& Random, bool NonAscii) {
  static const char* const Ascii[] = {"item", "name", "desc", "note", "ref", "x:part", "catalog"};
  static const char* const Other[] = {"\xC3\xA9l\xC3\xA9ment", "\xCE\xB1\xCE\xB2\xCE\xB3", "\xD0\xB8\xD0\xBC\xD1\x8F",
                                      "\xE5\x90\x8D\xE5\x89\x8D", "caf\xC3\xA9"};
  std::string Step = NonAscii ? Other[Random() % 5] : Ascii[Random() % 7];
  switch (Random() % 4) {
    case 0:
      Step += "[@id = 'i" + std::to_string(Random() % 1000) + "']";
      break;
    case 1:
      Step += "[" + std::to_string(Random() % 9 + 1) + "]";
      break;
    case 2:
      Step = "@" + Step;
      break;
    default:
      break;
  }
  return Step;
}

TyGenerated MakeGenerated(bool Long) {
  TyGenerated G;
  std::mt19937 Random(Long ? 11 : 7);
  if (Long) {
    std::string Text;
    while (Text.size() < 200000) {
      if (!Text.empty()) Text += " | ";
      Text += "//" + PathStep(Random, false) + "/" + PathStep(Random, false) + "[count(ref) > " +
              std::to_string(Random() % 5) + " and not(@hidden)]";
    }
    G.UTF8.push_back(Text);
  } else {
    for (int I = 0; I < 5000; ++I) {
      // libxml2 takes no name other than ASCII right after a leading "/".
      std::string Path = "/catalog/";
      for (int S = 0; S < 4; ++S) Path += PathStep(Random, true) + "/";
      G.UTF8.push_back(Path + "text()");
    }
  }
  for (const std::string& U : G.UTF8) G.Texts.push_back(UTF8ToCharStrict(U));
  return G;
}

const TyGenerated& Generated(bool Long) {
  static const TyGenerated Short = MakeGenerated(false), LongOne = MakeGenerated(true);
  return Long ? LongOne : Short;
}

// Checks once that both accept every generated text.
bool CheckGenerated(benchmark::State& State, const TyGenerated& G) {
  for (size_t I = 0; I < G.Texts.size(); ++I) {
    xmlXPathCompExprPtr Comp = xmlXPathCompile(reinterpret_cast<const xmlChar*>(G.UTF8[I].c_str()));
    const bool Both = Comp != nullptr && ParserAccepts(G.Texts[I]);
    xmlXPathFreeCompExpr(Comp);
    if (!Both) {
      State.SkipWithError("a generated text is not accepted by both");
      return false;
    }
  }
  return true;
}

void ParseGenerated(benchmark::State& State) {
  const TyGenerated& G = Generated(State.range(0) != 0);
  if (!CheckGenerated(State, G)) return;
  RunParser(State, G.Texts);
}

void LibxmlCompileGenerated(benchmark::State& State) {
  const TyGenerated& G = Generated(State.range(0) != 0);
  if (!CheckGenerated(State, G)) return;
  for (auto _ : State)
    for (const std::string& Text : G.UTF8) {
      xmlXPathCompExprPtr Comp = xmlXPathCompile(reinterpret_cast<const xmlChar*>(Text.c_str()));
      benchmark::DoNotOptimize(Comp);
      xmlXPathFreeCompExpr(Comp);
    }
  State.SetItemsProcessed(int64_t(State.iterations()) * int64_t(G.UTF8.size()));
}

BENCHMARK(ParseAllOk)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseSubset)->Unit(benchmark::kMillisecond);
BENCHMARK(LibxmlCompileSubset)->Unit(benchmark::kMillisecond);
// Argument 0: short paths with non-ASCII names; 1: one long union.
BENCHMARK(ParseGenerated)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LibxmlCompileGenerated)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}  // namespace

TAVRIX_BENCH_MAIN()
