// Decoding every opened file: DecodeUTF8Block over 100 MB of generated XML
// (mostly ASCII markup, some Latin, CJK and emoji text), beside memcpy of the
// same bytes and ICU's u_strFromUTF8 in the same run.
#include <benchmark/benchmark.h>

#include <unicode/ustring.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "System/Utf_y.h"

namespace {

const std::string& Document() {
  static const std::string Doc = [] {
    const size_t Size = 100u * 1024 * 1024;
    std::string S;
    S.reserve(Size + 4096);
    S += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<catalog>\n";
    const char* Words[] = {"alpha", "beta", "gamma", "delta", "value", "record", "entry", "content", "item", "data"};
    const char* Foreign[] = {"Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln", "\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD",
                             "caf\xC3\xA9 cr\xC3\xA8me", "\xF0\x9F\x98\x80 ok", "\xD0\x9F\xD1\x80\xD0\xB8"};
    std::mt19937 R(42);
    for (unsigned N = 0; S.size() < Size; ++N) {
      S += "  <entry id=\"";
      S += std::to_string(N);
      S += "\" kind=\"";
      S += Words[R() % 10];
      S += "\">\n    <title>";
      for (int W = 0; W < 6; ++W) {
        S += Words[R() % 10];
        S += ' ';
      }
      S += "</title>\n    <text>";
      // About one element in eight carries non-ASCII text.
      if (R() % 8 == 0) S += Foreign[R() % 5];
      for (int W = 0; W < 12; ++W) {
        S += ' ';
        S += Words[R() % 10];
      }
      S += "</text>\n  </entry>\n";
    }
    S += "</catalog>\n";
    return S;
  }();
  return Doc;
}

void BM_Memcpy(benchmark::State& State) {
  const std::string& D = Document();
  std::vector<char> Out(D.size());
  for (auto _ : State) {
    std::memcpy(Out.data(), D.data(), D.size());
    benchmark::DoNotOptimize(Out.data());
    benchmark::ClobberMemory();
  }
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(D.size()));
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

void BM_DecodeUTF8Block(benchmark::State& State) {
  const std::string& D = Document();
  std::vector<Char> Out(D.size());
  Int64 Used = 0, Units = 0, Repairs = 0;
  for (auto _ : State) {
    DecodeUTF8Block(D.data(), Int64(D.size()), Used, Out.data(), Int64(Out.size()), Units, true, Repairs);
    benchmark::DoNotOptimize(Out.data());
    benchmark::ClobberMemory();
  }
  if (Used != Int64(D.size()) || Repairs != 0) State.SkipWithError("decoding failed");
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(D.size()));
  State.counters["units"] = double(Units);
}
BENCHMARK(BM_DecodeUTF8Block)->Unit(benchmark::kMillisecond);

void BM_ICU_u_strFromUTF8(benchmark::State& State) {
  const std::string& D = Document();
  std::vector<UChar> Out(D.size());
  int32_t Units = 0;
  for (auto _ : State) {
    UErrorCode E = U_ZERO_ERROR;
    u_strFromUTF8(Out.data(), int32_t(Out.size()), &Units, D.data(), int32_t(D.size()), &E);
    if (U_FAILURE(E)) State.SkipWithError("ICU failed");
    benchmark::DoNotOptimize(Out.data());
    benchmark::ClobberMemory();
  }
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(D.size()));
  State.counters["units"] = double(Units);
}
BENCHMARK(BM_ICU_u_strFromUTF8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
