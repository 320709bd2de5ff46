// Converting a CSV file of 500,000 rows (about 50 MB) to XML through a
// template without script blocks, beside a plain loop that reads the same
// file, decodes it, splits it into fields with the same quoting rule and
// writes the same XML with the same escaping. Both sides read the file and
// build their text in fresh memory in every round, and are timed in turn on
// the thread's processor time (counter "ratio": ours over the loop). The
// results are compared once. Two shapes: Latin words with quoted fields,
// and Cyrillic text.
//
// A second figure converts 20,000 rows of the same file through a template
// with one script block per row and reports the cost of the block per row
// ("script_us_per_row": the time beyond the same template without it).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "BenchInputs.h"
#include "System/Utf_y.h"
#include "Tables/TableCSV_y.h"
#include "Tables/TableWriter_y.h"

namespace {

enum TyShape : int { Latin, Cyrillic, ShapeCount };
const char* const ShapeNames[] = {"latin", "cyrillic"};

constexpr int RowCount = 500000;
constexpr StringView Template =
    u"<rows>\r\n{repeat}\t<r a=\"$column_1\" b=\"$column_2\" c=\"$column_3\"><d>$column_4</d>"
    u"<e>$column_5</e></r>\r\n{endrepeat}</rows>\r\n";

// Seeded, so every run writes the same bytes.
std::string MakeCSV(int Shape, int Rows) {
  std::mt19937 R(4711 + Shape);
  std::string S;
  S.reserve(size_t(Rows) * 104);
  S += "id,name,note,amount,text\r\n";
  auto Word = [&](int N) {
    std::string W;
    for (int I = 0; I < N; ++I) {
      if (I) W += ' ';
      W += Shape == Latin ? BenchInputs::LatinWords[R() % 12] : BenchInputs::CyrillicWords[R() % 8];
    }
    return W;
  };
  for (int I = 1; I < Rows; ++I) {
    S += std::to_string(I) + ',' + Word(2) + ",\"" + Word(1) + ", \"\"q\"\" & <x>\"," + std::to_string(R() % 100000) +
         '.' + std::to_string(R() % 100) + ',' + Word(Shape == Latin ? 5 : 3) + "\r\n";
  }
  return S;
}

const std::string& CSVFile(int Shape) {
  static std::string Paths[ShapeCount];
  if (Paths[Shape].empty()) {
    Paths[Shape] =
        (std::filesystem::temp_directory_path() / ("tavrix-bench-tables-" + std::to_string(Shape) + ".csv")).string();
    std::ofstream(Paths[Shape], std::ios::binary) << MakeCSV(Shape, RowCount);
  }
  return Paths[Shape];
}

Ref<IyURL> URLOf(const std::string& Path) { return New<CyURL>(u"file://" + UTF8ToCharStrict(Path)); }

String Ours(const std::string& Path, StringView T, Integer MaxRows = -1) {
  auto Writer = New<CyTableWriter>(New<CyTableCSV>(URLOf(Path), u',', UTF8Encoding(), true));
  Writer->setRowContainingHeaders(0);
  Writer->setRowDataStarts(1);
  Writer->setMaxRowCount(MaxRows);
  Writer->setTemplate(T);
  String XML;
  Writer->WriteToXML(XML);
  return XML;
}

void AppendEscaped(String& Out, const Char* P, const Char* End) {
  for (; P < End; ++P) {
    switch (*P) {
      case u'&':
        Out += u"&amp;";
        break;
      case u'<':
        Out += u"&lt;";
        break;
      case u'>':
        Out += u"&gt;";
        break;
      case u'"':
        Out += u"&quot;";
        break;
      case u'\'':
        Out += u"&apos;";
        break;
      default:
        Out += *P;
    }
  }
}

// The plain loop: read, decode, split each line into fields (a quoted field
// may hold the delimiter, "" is one quotation mark; blanks around a field
// go) and write the XML of the template by hand.
String Reference(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  const std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  const String Text = UTF8ToCharLenient(Bytes);
  String Out = u"<rows>\r\n";
  const Char* P = Text.data();
  const Char* const End = P + Text.size();
  String Field;
  const Char* Fields[5][2];
  std::vector<String> Cells(5);
  bool Header = true;
  while (P < End) {
    int N = 0;
    for (;;) {
      const Char* Head = P;
      bool Quoted = false;
      while (P < End && (Quoted || (*P != u',' && *P != u'\r' && *P != u'\n'))) {
        if (*P == u'"') Quoted = !Quoted;
        ++P;
      }
      if (N < 5) Fields[N][0] = Head, Fields[N][1] = P;
      ++N;
      if (P >= End || *P != u',') break;
      ++P;
    }
    if (P < End && *P == u'\r') ++P;
    if (P < End && *P == u'\n') ++P;
    if (Header) {
      Header = false;
      continue;
    }
    for (int K = 0; K < 5; ++K) {
      const Char* H = K < N ? Fields[K][0] : nullptr;
      const Char* T = K < N ? Fields[K][1] : nullptr;
      String& C = Cells[size_t(K)];
      C.clear();
      if (!H) continue;
      while (H < T && (*H == u' ' || *H == u'\t')) ++H;
      while (T > H && (T[-1] == u' ' || T[-1] == u'\t')) --T;
      if (H < T && *H == u'"') ++H;
      if (T > H && T[-1] == u'"') --T;
      for (; H < T; ++H) {
        C += *H;
        if (*H == u'"' && H + 1 < T && H[1] == u'"') ++H;
      }
    }
    auto Put = [&](int K) {
      AppendEscaped(Out, Cells[size_t(K)].data(), Cells[size_t(K)].data() + Cells[size_t(K)].size());
    };
    Out += u"\t<r a=\"";
    Put(0);
    Out += u"\" b=\"";
    Put(1);
    Out += u"\" c=\"";
    Put(2);
    Out += u"\"><d>";
    Put(3);
    Out += u"</d><e>";
    Put(4);
    Out += u"</e></r>\r\n";
  }
  Out += u"</rows>\r\n";
  return Out;
}

void BM_CSVToXML(benchmark::State& State) {
  const int Shape = int(State.range(0));
  const std::string& Path = CSVFile(Shape);
  static bool Checked[ShapeCount] = {};
  if (!Checked[Shape]) {
    Checked[Shape] = true;
    if (Ours(Path, Template) != Reference(Path)) {
      State.SkipWithError("the results differ");
      return;
    }
  }
  BenchInputs::TimeInTurn(
      State, "ratio", 1, [&] { benchmark::DoNotOptimize(Ours(Path, Template)); },
      [&] { benchmark::DoNotOptimize(Reference(Path)); });
  State.SetLabel(ShapeNames[Shape]);
}
BENCHMARK(BM_CSVToXML)->DenseRange(0, ShapeCount - 1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScriptBlockPerRow(benchmark::State& State) {
  constexpr Integer Rows = 20000;
  const std::string& Path = CSVFile(Latin);
  const String WithScript =
      u"<rows>\r\n{repeat}\t<r a=\"$column_1\" twice=\"{script}$column_1 * 2{endscript}\"/>\r\n{endrepeat}</rows>\r\n";
  const String Without = u"<rows>\r\n{repeat}\t<r a=\"$column_1\" twice=\"\"/>\r\n{endrepeat}</rows>\r\n";
  const auto [TimeWith, TimeWithout] = BenchInputs::TimeInTurn(
      State, "with_over_without", 1, [&] { benchmark::DoNotOptimize(Ours(Path, WithScript, Rows)); },
      [&] { benchmark::DoNotOptimize(Ours(Path, Without, Rows)); });
  State.counters["script_us_per_row"] = (TimeWith - TimeWithout) / Rows * 1e6;
}
BENCHMARK(BM_ScriptBlockPerRow)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

TAVRIX_BENCH_MAIN()
