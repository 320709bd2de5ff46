// Generated benchmark inputs, made at run time from fixed seeds so that every
// run sees the same bytes: XML documents of several shapes (UTF-8) and texts
// of several scripts (UTF-16).
#pragma once

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "System/Types_y.h"
#include "System/Utf_y.h"

namespace BenchInputs {

// The reference of loading a file: reads it whole into a freshly allocated
// buffer (a buffer reused round after round would skip the page faults that
// a load pays); answers the bytes read.
inline Int64 ReadIntoFreshBuffer(const std::string& Path, Int64 Size) {
  std::unique_ptr<char[]> Buffer(new char[static_cast<size_t>(Size)]);
  const int Fd = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  Int64 Done = 0;
  while (Fd >= 0 && Done < Size) {
    const ssize_t N = read(Fd, Buffer.get() + Done, static_cast<size_t>(Size - Done));
    if (N <= 0) break;
    Done += N;
  }
  if (Fd >= 0) close(Fd);
  benchmark::DoNotOptimize(Buffer.get());
  return Done;
}

// The document shapes.
enum TyShape : int {
  Catalog,        // declaration, DOCTYPE with subset, nested elements, comments, CDATA, PIs
  Attributes,     // one element with five attributes per line
  ShortElements,  // many short elements with attributes per line
  Cyrillic,       // mostly Cyrillic text in paragraphs
  CJK,            // mostly CJK text in paragraphs
  OneLine,        // short elements with attributes, all on one 100 MB line
  ShapeCount
};

inline const char* ShapeName(int Shape) {
  static const char* const Names[] = {"catalog", "attributes", "short-elements", "cyrillic", "cjk", "one-line"};
  return Names[Shape];
}

// Words of each script, UTF-8.
inline const char* const LatinWords[] = {"alpha", "beta",    "gamma", "delta", "value", "record",
                                         "entry", "content", "item",  "data",  "lorem", "ipsum"};
inline const char* const CyrillicWords[] = {"\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
                                            "\xD0\xBC\xD0\xB8\xD1\x80",
                                            "\xD0\xB4\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82",
                                            "\xD0\xB7\xD0\xB0\xD0\xBF\xD0\xB8\xD1\x81\xD1\x8C",
                                            "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0",
                                            "\xD1\x82\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82",
                                            "\xD0\xB7\xD0\xBD\xD0\xB0\xD1\x87\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xB5",
                                            "\xD0\xB8",
                                            "\xD0\xA1\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE",
                                            "\xD0\xB4\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5"};

// A run of Count random CJK ideographs (U+4E00 to U+9FFF), UTF-8.
inline void AppendCJK(std::string& S, std::mt19937& R, int Count) {
  for (int K = 0; K < Count; ++K) {
    const unsigned V = 0x4E00 + R() % 0x5200;
    S += static_cast<char>(0xE0 | (V >> 12));
    S += static_cast<char>(0x80 | ((V >> 6) & 0x3F));
    S += static_cast<char>(0x80 | (V & 0x3F));
  }
}

inline std::string MakeDocument(int Shape, size_t Target) {
  std::mt19937 R(1000 + Shape);
  std::string D;
  D.reserve(Target + 4096);
  D += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  const auto Word = [&](const char* const* Words, size_t N) { return Words[R() % N]; };
  const auto Latin = [&] { return Word(LatinWords, std::size(LatinWords)); };
  const auto Cyr = [&] { return Word(CyrillicWords, std::size(CyrillicWords)); };
  switch (Shape) {
    case Catalog: {
      D += "<?xml-stylesheet type=\"text/xsl\" href=\"catalog.xsl\"?>\n<!DOCTYPE catalog [\n"
           "  <!ELEMENT catalog (item*)>\n  <!ELEMENT item (name, desc?, (note | ref)*)>\n"
           "  <!ATTLIST item id ID #REQUIRED kind (a|b|c) \"a\" price CDATA #IMPLIED>\n"
           "  <!ENTITY copy \"&#169;\">\n  <!-- declarations end here -->\n]>\n"
           "<catalog xmlns=\"urn:example:catalog\" xmlns:x=\"urn:example:extra\">\n";
      for (unsigned N = 1; D.size() < Target; ++N) {
        const std::string I = std::to_string(N);
        D += "  <!-- item " + I + "\n       spans two lines -->\n";
        D += "  <item id=\"i" + I + "\" kind=\"" + "abc"[N % 3] + "\" price='" + std::to_string(N % 997) + ".50'>\n";
        D += "    <name>Item number " + I + " &amp; friends &#233;t&#233;</name>\n";
        D += "    <desc><![CDATA[Some <raw> text & more " + I + "]]></desc>\n";
        D += "    <x:note lang=\"fr\">Caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
             "e, lorem ipsum dolor sit amet, "
             "consectetur adipiscing elit &lt;" +
             I + "&gt;.</x:note>\n";
        D += "    <ref target=\"#i" + std::to_string(N / 2 + 1) + "\"/>\n";
        if (N % 16 == 0) D += "    <?render mode=\"compact\"?>\n";
        D += "  </item>\n";
      }
      D += "</catalog>\n";
      break;
    }
    case Attributes:
      D += "<records>\n";
      for (unsigned N = 1; D.size() < Target; ++N) {
        D += "  <rec id=\"r" + std::to_string(N) + "\" name=\"" + Latin() + "\" kind='" + Latin() + "' price=\"" +
             std::to_string(R() % 10000) + ".25\" date=\"2026-" + std::to_string(1 + R() % 12) + "-" +
             std::to_string(1 + R() % 28) + "\"/>\n";
      }
      D += "</records>\n";
      break;
    case ShortElements:
    case OneLine: {
      const char* const LineEnd = Shape == OneLine ? "" : "\n";
      D += "<rows>";
      D += LineEnd;
      for (unsigned N = 1; D.size() < Target; ++N) {
        D += "<r n=\"" + std::to_string(N) + "\"><a k=\"" + Latin() + "\">" + Latin() + "</a><b v='" +
             std::to_string(R() % 100) + "'/><c x=\"1\" y=\"2\">" + Latin() + " " + Latin() + "</c></r>";
        D += LineEnd;
      }
      D += "</rows>\n";
      break;
    }
    case Cyrillic:
    case CJK:
      D += "<book>\n";
      for (unsigned N = 1; D.size() < Target; ++N) {
        D += "  <p n=\"" + std::to_string(N) + "\">";
        if (Shape == Cyrillic) {
          for (int W = 0; W < 14; ++W) {
            if (W) D += ' ';
            D += Cyr();
          }
          D += '.';
        } else {
          for (int W = 0; W < 4; ++W) {
            AppendCJK(D, R, 8 + static_cast<int>(R() % 12));
            D += "\xE3\x80\x82";  // ideographic full stop
          }
        }
        D += "</p>\n";
      }
      D += "</book>\n";
      break;
  }
  return D;
}

// The text store's document: 100 MB of generated XML (seeded; mostly ASCII
// markup, some Latin, Cyrillic, CJK and emoji text, now and then one long
// line of dense markup), about 3.4 million lines, handed to Put in chunks of
// about 1 MB. A smaller Target gives the same document's beginning, closed.
template <class FPut>
void MakeTextStoreDocument(FPut Put, size_t Target = 100u * 1000 * 1000) {
  const char* Words[] = {"alpha", "beta", "gamma", "delta", "value", "record", "entry", "content", "item", "data"};
  const char* Foreign[] = {
      "Gr\xC3\xBC\xC3\x9F"
      "e aus K\xC3\xB6ln",
      "\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD", "caf\xC3\xA9 cr\xC3\xA8me", "\xF0\x9F\x98\x80 ok",
      "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2"};
  std::mt19937 R(20261213);
  std::string S = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<catalog>\n";
  size_t Total = 0;
  for (unsigned N = 0; Total + S.size() < Target; ++N) {
    S += "  <entry id=\"" + std::to_string(N) + "\" kind=\"" + Words[R() % 10] + "\">\n    <t>";
    for (int W = 0; W < 3; ++W) S += std::string(Words[R() % 10]) + ' ';
    S += "</t>\n    <x>";
    if (R() % 8 == 0) S += Foreign[R() % 5];
    for (int W = 0; W < 3; ++W) S += std::string(" ") + Words[R() % 10];
    S += "</x>\n";
    // Now and then a long line of dense markup.
    if (R() % 2000 == 0)
      for (int K = 0; K < 200; ++K) S += "<a b=\"1\"/>";
    S += "  </entry>\n";
    if (S.size() > (1 << 20)) {
      Put(S);
      Total += S.size();
      S.clear();
    }
  }
  S += "</catalog>\n";
  Put(S);
}

// The documents, one at a time: asking for another shape frees the last.
inline const std::string& Document(int Shape) {
  static int Held = -1;
  static std::string Bytes;
  if (Held != Shape) {
    Bytes.clear();
    Bytes.shrink_to_fit();
    Bytes = MakeDocument(Shape, Shape == OneLine ? 100u * 1024 * 1024 : 32u * 1024 * 1024);
    Held = Shape;
  }
  return Bytes;
}

inline void EveryShape(benchmark::internal::Benchmark* B) {
  B->ArgName("shape");
  for (int S = 0; S < ShapeCount; ++S) B->Arg(S);
}

// Texts of each script (UTF-16): words separated by spaces, with a few
// capitals.
enum TyScript : int { ASCII, CyrillicText, CJKText, ScriptCount };

inline const char* ScriptName(int Script) {
  static const char* const Names[] = {"ascii", "cyrillic", "cjk"};
  return Names[Script];
}

inline String MakeText(int Script, size_t Length, unsigned Seed = 12345) {
  std::mt19937 R(Seed);
  std::string U;
  while (U.size() < Length * 3) {
    if (Script == ASCII) {
      U += LatinWords[R() % std::size(LatinWords)];
      if (R() % 8 == 0) U.back() = static_cast<char>('A' + R() % 26);
    } else if (Script == CyrillicText) {
      U += CyrillicWords[R() % std::size(CyrillicWords)];
    } else {
      AppendCJK(U, R, 2 + static_cast<int>(R() % 6));
    }
    U += ' ';
  }
  String T = UTF8ToCharStrict(U);
  T.resize(Length);
  return T;
}

// The processor time of the calling thread: time spent waiting for the
// processor on a machine shared with other work does not count.
struct TyThreadClock {
  using duration = std::chrono::nanoseconds;
  using time_point = std::chrono::time_point<TyThreadClock, duration>;
  static time_point now() noexcept {
    timespec T{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
    return time_point(duration(int64_t(T.tv_sec) * 1000000000 + T.tv_nsec));
  }
};

// Times Ours and Reference in turn, Calls calls of each per iteration, and
// sets the counter Name to Ours' time over Reference's (below 1: ours is
// faster). Timing both in turn, on the thread's processor time, keeps the
// ratio on a machine shared with other work. Answers the mean time of one
// call of each, in seconds.
template <class FO, class FR>
std::pair<double, double> TimeInTurn(benchmark::State& State, const char* Name, int Calls, FO Ours, FR Reference) {
  using Clock = TyThreadClock;
  Clock::duration TimeOurs{}, TimeReference{};
  for (auto _ : State) {
    const auto T0 = Clock::now();
    for (int K = 0; K < Calls; ++K) Ours();
    const auto T1 = Clock::now();
    for (int K = 0; K < Calls; ++K) Reference();
    const auto T2 = Clock::now();
    TimeOurs += T1 - T0;
    TimeReference += T2 - T1;
  }
  State.counters[Name] = double(TimeOurs.count()) / double(TimeReference.count());
  const double Calls_ = double(State.iterations()) * Calls * 1e9;
  return {double(TimeOurs.count()) / Calls_, double(TimeReference.count()) / Calls_};
}

}  // namespace BenchInputs
