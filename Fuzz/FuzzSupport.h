// Helpers shared by the fuzzing harnesses: a check that stops the run with
// a readable reason, the rule that a reader raises only the system's own
// errors and never one without a message, and ways of turning raw bytes
// into texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "System/Exceptions_y.h"
#include "System/Startup_y.h"
#include "System/Utf_y.h"

// Ends the run (a finding) when Condition is false.
#define FUZZ_CHECK(Condition)                                                                  \
  do {                                                                                         \
    if (!(Condition)) {                                                                        \
      std::fprintf(stderr, "FUZZ_CHECK failed: %s (%s:%d)\n", #Condition, __FILE__, __LINE__); \
      std::abort();                                                                            \
    }                                                                                          \
  } while (0)

// Runs Fn. The system's own errors are an accepted answer to bad input if
// they carry a message; anything else thrown is a finding. Answers whether
// Fn ran to its end.
template <class F>
bool FuzzRun(F&& Fn) {
  try {
    Fn();
    return true;
  } catch (const Exception& E) {
    if (E.Message().empty()) {
      std::fprintf(stderr, "an error without a message was raised\n");
      std::abort();
    }
    return false;
  } catch (const std::exception& E) {
    std::fprintf(stderr, "a foreign exception escaped: %s\n", E.what());
    std::abort();
  }
}

// The bytes as they are.
inline std::string FuzzBytes(const uint8_t* Data, size_t Size) {
  return std::string(reinterpret_cast<const char*>(Data), Size);
}

// The bytes read as UTF-8, damaged sequences replaced: the usual form of a
// text that came from outside.
inline String FuzzText(const uint8_t* Data, size_t Size) { return UTF8ToCharLenient(FuzzBytes(Data, Size)); }

// The text cut at its line feeds into lines without the zero units, as the
// text store hands lines to the XML scanner (zero-terminated).
inline std::vector<String> FuzzLines(const String& Text) {
  std::vector<String> Lines(1);
  for (Char C : Text) {
    if (C == u'\n') Lines.emplace_back();
    else if (C != u'\0') Lines.back() += C;
  }
  return Lines;
}

// The bytes as raw UTF-16 units (lone surrogates and U+0000 included).
inline String FuzzUnits(const uint8_t* Data, size_t Size) {
  String S(Size / 2, u'\0');
  for (size_t I = 0; I < S.size(); ++I) S[I] = Char(Data[2 * I] | (Data[2 * I + 1] << 8));
  return S;
}

// Raw UTF-16 units when the input starts with the byte FF, else the input
// read as UTF-8: plain-text seeds stay readable and the fuzzer can still
// reach lone surrogates and U+0000.
inline String FuzzTextOrUnits(const uint8_t* Data, size_t Size) {
  if (Size > 0 && Data[0] == 0xFF) return FuzzUnits(Data + 1, Size - 1);
  return FuzzText(Data, Size);
}

// Takes one byte off the end (0 when there is none) to choose an option; the
// front of the input, where marks and declarations sit, stays as it is.
inline uint8_t FuzzTakeByte(const uint8_t* Data, size_t& Size) {
  if (Size == 0) return 0;
  return Data[--Size];
}

// The areas a harness starts: Fuzz/CMakeLists.txt reads them from this
// line, links them and writes their start-up steps in the graph's order
// (tavrix_startup); in C++ the line is nothing.
#define TAVRIX_FUZZ_AREAS(...)
// A harness's start-up: the start-up steps of the areas its reader needs, as
// the program runs them. Harnesses with more to prepare name their areas
// with TAVRIX_FUZZ_AREAS and call RunStartup from their own
// LLVMFuzzerInitialize.
#define TAVRIX_FUZZ_STARTUP(...)                       \
  extern "C" int LLVMFuzzerInitialize(int*, char***) { \
    RunStartup();                                      \
    return 0;                                          \
  }
