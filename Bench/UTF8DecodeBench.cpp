// Decoding every opened file: DecodeUTF8Block over generated documents of
// several shapes (ASCII-heavy markup, mostly Cyrillic, mostly CJK ...),
// beside three references on the same bytes in the same run: memcpy, a
// widening copy (each byte to one 16-bit unit, the least work a decoder of
// ASCII can do) and ICU's u_strFromUTF8. Each decoder's result is checked
// once against ICU's.
#include <benchmark/benchmark.h>

#include <immintrin.h>
#include <unicode/ustring.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "BenchInputs.h"

namespace {

using namespace BenchInputs;

// ICU's decoding of the shape, the answer every decoder must give.
const std::vector<UChar>& Expected(int Shape) {
  static int Held = -1;
  static std::vector<UChar> Units;
  if (Held != Shape) {
    const std::string& D = Document(Shape);
    Units.assign(D.size(), 0);
    int32_t N = 0;
    UErrorCode E = U_ZERO_ERROR;
    u_strFromUTF8(Units.data(), int32_t(Units.size()), &N, D.data(), int32_t(D.size()), &E);
    Units.resize(U_SUCCESS(E) ? size_t(N) : 0);
    Held = Shape;
  }
  return Units;
}

bool Matches(int Shape, const Char* Out, size_t Units) {
  const std::vector<UChar>& E = Expected(Shape);
  return Units == E.size() && std::memcmp(Out, E.data(), Units * sizeof(Char)) == 0;
}

void Finish(benchmark::State& State, size_t Bytes) {
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(Bytes));
  State.SetLabel(ShapeName(int(State.range(0))));
}

void BM_Memcpy(benchmark::State& State) {
  const std::string& D = Document(int(State.range(0)));
  std::vector<char> Out(D.size());
  for (auto _ : State) {
    std::memcpy(Out.data(), D.data(), D.size());
    benchmark::DoNotOptimize(Out.data());
    benchmark::ClobberMemory();
  }
  if (std::memcmp(Out.data(), D.data(), D.size()) != 0) State.SkipWithError("copy differs");
  Finish(State, D.size());
}

// Each byte to one unit, 32 at a time with AVX2 (16 with SSE2 otherwise).
__attribute__((target("avx2"))) void WidenAVX2(const uint8_t* S, size_t N, Char* D) {
  size_t I = 0;
  for (; I + 32 <= N; I += 32) {
    const __m256i V = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(S + I));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(D + I), _mm256_cvtepu8_epi16(_mm256_castsi256_si128(V)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(D + I + 16), _mm256_cvtepu8_epi16(_mm256_extracti128_si256(V, 1)));
  }
  for (; I < N; ++I) D[I] = S[I];
}
void WidenSSE2(const uint8_t* S, size_t N, Char* D) {
  size_t I = 0;
  const __m128i Zero = _mm_setzero_si128();
  for (; I + 16 <= N; I += 16) {
    const __m128i V = _mm_loadu_si128(reinterpret_cast<const __m128i*>(S + I));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(D + I), _mm_unpacklo_epi8(V, Zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(D + I + 8), _mm_unpackhi_epi8(V, Zero));
  }
  for (; I < N; ++I) D[I] = S[I];
}

void BM_WideningCopy(benchmark::State& State) {
  const std::string& D = Document(int(State.range(0)));
  std::vector<Char> Out(D.size());
  const bool Wide = __builtin_cpu_supports("avx2");
  const auto* S = reinterpret_cast<const uint8_t*>(D.data());
  for (auto _ : State) {
    (Wide ? WidenAVX2 : WidenSSE2)(S, D.size(), Out.data());
    benchmark::DoNotOptimize(Out.data());
    benchmark::ClobberMemory();
  }
  if (Out.back() != static_cast<uint8_t>(D.back())) State.SkipWithError("copy differs");
  Finish(State, D.size());
}

// Arg 1: the loop (0 the best the processor has, 1 SSSE3, 2 the plain loop).
void BM_DecodeUTF8Block(benchmark::State& State) {
  const int Shape = int(State.range(0));
  const std::string& D = Document(Shape);
  std::vector<Char> Out(D.size());
  UTF8DecodeLoops::Current = static_cast<TyDecodeLoopKind>(State.range(1));
  Int64 Used = 0, Units = 0, Repairs = 0;
  for (auto _ : State) {
    DecodeUTF8Block(D.data(), Int64(D.size()), Used, Out.data(), Int64(Out.size()), Units, true, Repairs);
    benchmark::DoNotOptimize(Out.data());
    benchmark::ClobberMemory();
  }
  UTF8DecodeLoops::Current = TyDecodeLoopKind::Best;
  if (Used != Int64(D.size()) || Repairs != 0 || !Matches(Shape, Out.data(), size_t(Units)))
    State.SkipWithError("decoding differs from ICU's");
  Finish(State, D.size());
  State.counters["non-ASCII %"] = 100.0 * double(D.size() - size_t(Units)) / double(D.size());
}

void BM_ICU_u_strFromUTF8(benchmark::State& State) {
  const int Shape = int(State.range(0));
  const std::string& D = Document(Shape);
  std::vector<UChar> Out(D.size());
  int32_t Units = 0;
  for (auto _ : State) {
    UErrorCode E = U_ZERO_ERROR;
    u_strFromUTF8(Out.data(), int32_t(Out.size()), &Units, D.data(), int32_t(D.size()), &E);
    if (U_FAILURE(E)) State.SkipWithError("ICU failed");
    benchmark::DoNotOptimize(Out.data());
    benchmark::ClobberMemory();
  }
  if (!Matches(Shape, reinterpret_cast<const Char*>(Out.data()), size_t(Units))) State.SkipWithError("ICU differs");
  Finish(State, D.size());
}

// The ratios in one run, robust to a machine shared with other work: each
// iteration times ICU, DecodeUTF8Block and the widening copy one after the
// other on the same bytes; the counters give ICU's time over the decoder's
// (above 1: the decoder is faster) and the decoder's over the widening
// copy's.
void BM_PairedRatios(benchmark::State& State) {
  const int Shape = int(State.range(0));
  const std::string& D = Document(Shape);
  std::vector<Char> Out(D.size());
  std::vector<UChar> IcuOut(D.size());
  const bool Wide = __builtin_cpu_supports("avx2");
  const auto* Bytes = reinterpret_cast<const uint8_t*>(D.data());
  using Clock = BenchInputs::TyThreadClock;
  Clock::duration Icu{}, Ours{}, Widen{};
  Int64 Used = 0, Units = 0, Repairs = 0;
  for (auto _ : State) {
    const auto T0 = Clock::now();
    int32_t N = 0;
    UErrorCode E = U_ZERO_ERROR;
    u_strFromUTF8(IcuOut.data(), int32_t(IcuOut.size()), &N, D.data(), int32_t(D.size()), &E);
    benchmark::ClobberMemory();
    const auto T1 = Clock::now();
    DecodeUTF8Block(D.data(), Int64(D.size()), Used, Out.data(), Int64(Out.size()), Units, true, Repairs);
    benchmark::ClobberMemory();
    const auto T2 = Clock::now();
    (Wide ? WidenAVX2 : WidenSSE2)(Bytes, D.size(), reinterpret_cast<Char*>(IcuOut.data()));
    benchmark::ClobberMemory();
    const auto T3 = Clock::now();
    Icu += T1 - T0;
    Ours += T2 - T1;
    Widen += T3 - T2;
  }
  if (Used != Int64(D.size()) || !Matches(Shape, Out.data(), size_t(Units))) State.SkipWithError("decoding differs");
  State.counters["ICU/decoder"] = double(Icu.count()) / double(Ours.count());
  State.counters["decoder/widening"] = double(Ours.count()) / double(Widen.count());
  State.SetLabel(ShapeName(Shape));
}

// One shape after the other, every decoder on it, so that each document is
// made once.
void Register() {
  for (int Shape = 0; Shape < ShapeCount; ++Shape) {
    benchmark::RegisterBenchmark("BM_Memcpy", BM_Memcpy)->Arg(Shape)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_WideningCopy", BM_WideningCopy)->Arg(Shape)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ICU_u_strFromUTF8", BM_ICU_u_strFromUTF8)
        ->Arg(Shape)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PairedRatios", BM_PairedRatios)->Arg(Shape)->Unit(benchmark::kMillisecond);
    for (int Loop : {0, 1, 2})
      benchmark::RegisterBenchmark("BM_DecodeUTF8Block", BM_DecodeUTF8Block)
          ->Args({Shape, Loop})
          ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) { return BenchInputs::RunBenchmarks(argc, argv, Register); }
