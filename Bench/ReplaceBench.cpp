// ReplaceAllText against a plain find-and-append loop over std::u16string,
// on a large text with many occurrences and on a short text, with the
// compiled search taken from the cache and compiled on every call.
#include <benchmark/benchmark.h>

#include "System/Quill_y.h"
#include "System/StringReplace_y.h"
#include "System/TextReplacer_y.h"

namespace {

// 1 MiB of UTF-16 text (524,288 code units) holding 10,000 occurrences.
const String& LargeText() {
  static const String Text = [] {
    const size_t Size = 512 * 1024;
    const StringView Needle = u"needle";
    String T;
    T.reserve(Size);
    const size_t Gap = Size / 10000 - Needle.size();
    for (int I = 0; I < 10000; ++I) {
      for (size_t K = 0; K < Gap; ++K) T += static_cast<Char>(u'a' + (K * 7 + I) % 26);
      T += Needle;
    }
    while (T.size() < Size) T += u'z';
    return T;
  }();
  return Text;
}

const String SmallText = u"<p class=\"needle\">A short needle in a paragraph of text.</p>";

// The steps of ReplaceAllText with a search compiled anew for every call.
String ReplaceCompilingEachTime(StringView V, StringView OldV, StringView NewV, bool CaseSensitive) {
  Ref<IyReplacer> R = New<CyTextReplacer>(OldV, NewV, CaseSensitive, false, false);
  Ref<IyFIFO> FIFO;
  TyArrayOfInt64 Markers;
  Int64 Count = 0;
  if (!R->Replace(V.data(), static_cast<Int64>(V.size()), 0, static_cast<Int64>(V.size()), FIFO, Markers, Count))
    return String(V);
  return String(reinterpret_cast<const Char*>(FIFO->getReaderP()), FIFO->getReaderCount() / 2);
}

// The reference: a case-sensitive find/append loop.
String ReplaceByFind(const String& V, StringView OldV, StringView NewV) {
  String R;
  R.reserve(V.size());
  size_t Done = 0;
  for (size_t At; (At = V.find(OldV, Done)) != String::npos; Done = At + OldV.size()) {
    R.append(V, Done, At - Done);
    R.append(NewV);
  }
  R.append(V, Done);
  return R;
}

const String& Text(bool Large) {
  static const String Large_ = LargeText();
  return Large ? Large_ : SmallText;
}

void BM_Reference_FindAppend(benchmark::State& S) {
  const String& V = Text(S.range(0));
  for (auto _ : S) benchmark::DoNotOptimize(ReplaceByFind(V, u"needle", u"pin"));
  S.SetBytesProcessed(S.iterations() * Int64(V.size() * sizeof(Char)));
}

void BM_ReplaceAllText_Cached(benchmark::State& S) {
  const String& V = Text(S.range(0));
  for (auto _ : S) benchmark::DoNotOptimize(ReplaceAllText(V, u"needle", u"pin", S.range(1)));
  S.SetBytesProcessed(S.iterations() * Int64(V.size() * sizeof(Char)));
}

void BM_ReplaceAllText_CompileEachCall(benchmark::State& S) {
  const String& V = Text(S.range(0));
  for (auto _ : S) benchmark::DoNotOptimize(ReplaceCompilingEachTime(V, u"needle", u"pin", S.range(1)));
  S.SetBytesProcessed(S.iterations() * Int64(V.size() * sizeof(Char)));
}

// Arguments: large text (1) or short text (0); case-sensitive (1) or not (0).
BENCHMARK(BM_Reference_FindAppend)->ArgNames({"large"})->Arg(1)->Arg(0);
BENCHMARK(BM_ReplaceAllText_Cached)->ArgNames({"large", "case"})->ArgsProduct({{1, 0}, {1, 0}});
BENCHMARK(BM_ReplaceAllText_CompileEachCall)->ArgNames({"large", "case"})->ArgsProduct({{1, 0}, {1, 0}});

}  // namespace

BENCHMARK_MAIN();
