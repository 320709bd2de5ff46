// ReplaceAllText against a plain find-and-append loop over std::u16string,
// on large texts with many occurrences and on short texts, ASCII and
// Cyrillic, with the compiled search taken from the cache and compiled on
// every call (the case-sensitive ReplaceAllText needs no compiled search).
#include <benchmark/benchmark.h>

#include "BenchInputs.h"
#include "System/Quill_y.h"
#include "System/StringReplace_y.h"
#include "System/TextReplacer_y.h"

namespace {

// The texts: 0 large ASCII, 1 short ASCII, 2 short Cyrillic, 3 large
// Cyrillic. Each holds its needle many times (the short ones twice).
struct TyCase {
  String Text, Needle, Pin;
};

// 1 MiB of UTF-16 text (524,288 code units) holding 10,000 occurrences.
String LargeText(bool Cyrillic, StringView Needle) {
  const size_t Size = 512 * 1024;
  const String Filler = BenchInputs::MakeText(Cyrillic ? BenchInputs::CyrillicText : BenchInputs::ASCII, Size);
  String T;
  T.reserve(Size);
  const size_t Gap = Size / 10000 - Needle.size();
  for (size_t I = 0; I < 10000; ++I) {
    T.append(Filler, I * Gap % (Size - Gap), Gap);
    T += Needle;
  }
  T.resize(Size, u' ');
  return T;
}

const TyCase& Case(int Kind) {
  static const TyCase Cases[] = {
      {LargeText(false, u"needle"), u"needle", u"pin"},
      {u"<p class=\"needle\">A short needle in a paragraph of text.</p>", u"needle", u"pin"},
      {u"<p class=\"\u0438\u0433\u043B\u0430\">\u041A\u043E\u0440\u043E\u0442\u043A\u0430\u044F "
       u"\u0438\u0433\u043B\u0430 "
       u"\u0432 \u0430\u0431\u0437\u0430\u0446\u0435 \u0442\u0435\u043A\u0441\u0442\u0430.</p>",
       u"\u0438\u0433\u043B\u0430", u"\u0431\u0443\u043B\u0430\u0432\u043A\u0430"},
      {LargeText(true, u"\u0438\u0433\u043B\u0430"), u"\u0438\u0433\u043B\u0430",
       u"\u0431\u0443\u043B\u0430\u0432\u043A\u0430"},
  };
  return Cases[Kind];
}
const char* const KindNames[] = {"large ascii", "short ascii", "short cyrillic", "large cyrillic"};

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

void BM_Reference_FindAppend(benchmark::State& S) {
  const TyCase& C = Case(int(S.range(0)));
  for (auto _ : S) benchmark::DoNotOptimize(ReplaceByFind(C.Text, C.Needle, C.Pin));
  S.SetBytesProcessed(S.iterations() * Int64(C.Text.size() * sizeof(Char)));
  S.SetLabel(KindNames[S.range(0)]);
}

// The result, checked once against the find/append loop (ignoring case
// changes nothing here: the texts hold the needle in one case only).
void Check(benchmark::State& S, const String& Result) {
  const TyCase& C = Case(int(S.range(0)));
  if (Result != ReplaceByFind(C.Text, C.Needle, C.Pin) || Result == C.Text)
    S.SkipWithError("differs from the find/append loop");
  S.SetBytesProcessed(S.iterations() * Int64(C.Text.size() * sizeof(Char)));
  S.SetLabel(KindNames[S.range(0)]);
}

// Times Replace(case, sensitive) on the text of the first argument.
template <class F>
void TimeReplace(benchmark::State& S, F Replace) {
  const TyCase& C = Case(int(S.range(0)));
  String R;
  for (auto _ : S) {
    R = Replace(C, S.range(1) != 0);
    benchmark::DoNotOptimize(R.data());
  }
  Check(S, R);
}

void BM_ReplaceAllText_Cached(benchmark::State& S) {
  TimeReplace(S, [](const TyCase& C, bool Sensitive) { return ReplaceAllText(C.Text, C.Needle, C.Pin, Sensitive); });
}

void BM_ReplaceAllText_CompileEachCall(benchmark::State& S) {
  TimeReplace(
      S, [](const TyCase& C, bool Sensitive) { return ReplaceCompilingEachTime(C.Text, C.Needle, C.Pin, Sensitive); });
}

// Both in turn: the counter "ours/find-append" is the ratio.
void BM_PairedReplace(benchmark::State& S) {
  const TyCase& C = Case(int(S.range(0)));
  const bool Sensitive = S.range(1) != 0;
  BenchInputs::TimeInTurn(
      S, "ours/find-append", C.Text.size() > 1000 ? 1 : 1000,
      [&] { benchmark::DoNotOptimize(ReplaceAllText(C.Text, C.Needle, C.Pin, Sensitive).data()); },
      [&] { benchmark::DoNotOptimize(ReplaceByFind(C.Text, C.Needle, C.Pin).data()); });
  S.SetLabel(KindNames[S.range(0)]);
}

// Arguments: the text (see Case); case-sensitive (1) or not (0).
BENCHMARK(BM_Reference_FindAppend)->ArgNames({"text"})->DenseRange(0, 3);
BENCHMARK(BM_ReplaceAllText_Cached)->ArgNames({"text", "case"})->ArgsProduct({{0, 1, 2, 3}, {1, 0}});
BENCHMARK(BM_ReplaceAllText_CompileEachCall)->ArgNames({"text", "case"})->ArgsProduct({{0, 1, 2, 3}, {1, 0}});
BENCHMARK(BM_PairedReplace)->ArgNames({"text", "case"})->ArgsProduct({{0, 1, 2, 3}, {1, 0}});

}  // namespace

TAVRIX_BENCH_MAIN()
