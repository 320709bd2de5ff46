// The cached checker against checking afresh: painting asks the cache for
// the same texts again and again, and after the first time an answer should
// cost a lookup, not a parse.
//
// Figures: CheckFresh checks every text with a new checker (a full parse);
// CheckCached asks the shared-style cache for the same texts once they are
// in it (errors and steps copied out as a painter receives them);
// CheckCachedBoolean asks for the answer only. The texts are generated
// (seeded) in three shapes: short paths, long expressions with function
// calls and predicates, and non-ASCII string literals; a fifth of them are
// broken. items_per_second counts texts.
#include <benchmark/benchmark.h>
#include "BenchMain.h"

#include <random>
#include <vector>

#include "XPath31/XPath31CheckerWithCache_y.h"

namespace {

std::vector<String> Texts() {
  std::mt19937 Random(24);
  std::vector<String> Out;
  const String Names[] = {u"item", u"xsl:template", u"map", u"price", u"b"};
  for (int I = 0; I < 300; ++I) {
    String T;
    switch (I % 3) {
      case 0:
        for (int S = 0; S < 4; ++S) T += u"/" + Names[Random() % 5];
        break;
      case 1:
        T = u"for $x in 1 to 10 return ";
        for (int S = 0; S < 12; ++S)
          T += u"substring(string($x), " + String(1, char16_t(u'1' + Random() % 9)) + u") || ";
        T += u"concat(a[@id = $x], b[position() lt 3])";
        break;
      default:
        T = u"starts-with(., '\u00e9t\u00e9 \u4e2d\u6587 \u0434\u0430') and @lang = 'ru'";
        break;
    }
    if (I % 5 == 0) T += u" +";
    Out.push_back(T);
  }
  return Out;
}

void CheckFresh(benchmark::State& State) {
  const std::vector<String> All = Texts();
  for (auto _ : State)
    for (const String& T : All) {
      Ref<IyXMLErr> Err;
      auto Checker = New<CyXPath31Checker>(T, xprExpr);
      benchmark::DoNotOptimize(Checker->Check(u"", u"", Err));
      benchmark::DoNotOptimize(Checker->getXPath31Steps());
    }
  State.SetItemsProcessed(State.iterations() * All.size());
}

// A cache that holds every text already.
Ref<CyXPath31CheckerWithCache> Filled(const std::vector<String>& All) {
  auto Cache = New<CyXPath31CheckerWithCache>();
  Ref<IyXMLErr> Err;
  for (const String& T : All) Cache->Check(u"", u"", T, xprExpr, Err);
  return Cache;
}

void CheckCached(benchmark::State& State) {
  const std::vector<String> All = Texts();
  auto Cache = Filled(All);
  Ref<IyXMLErr> Err;
  for (auto _ : State)
    for (const String& T : All) {
      TyXPath31Steps Steps;
      benchmark::DoNotOptimize(Cache->Check(u"", u"", T, xprExpr, Err, Steps));
    }
  State.SetItemsProcessed(State.iterations() * All.size());
}

void CheckCachedBoolean(benchmark::State& State) {
  const std::vector<String> All = Texts();
  auto Cache = Filled(All);
  for (auto _ : State)
    for (const String& T : All) {
      Ref<CyXPath31CheckerWithCacheItem> Item = Cache->FindOrInsert(T, xprExpr);
      benchmark::DoNotOptimize(Item->getIsChecked());
    }
  State.SetItemsProcessed(State.iterations() * All.size());
}

}  // namespace

BENCHMARK(CheckFresh);
BENCHMARK(CheckCached);
BENCHMARK(CheckCachedBoolean);
TAVRIX_BENCH_MAIN()
