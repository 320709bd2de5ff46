// The edit-scenario dialog's refresh on a CSV file of 500,000 rows (about
// 50 MB): the file read again, every data row put into the table view and
// the five-row preview written, beside the CSV reader alone reading the
// same file (the table made and its rows counted). Both sides read the file
// into fresh memory in every round and are timed in turn on the thread's
// processor time (counter "ratio": the refresh over the reader). The aim is
// a ratio of at most 2.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "../Tests/Support/TempFolder.h"
#include "BenchInputs.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/ImportEditScenarioDialogs_y.h"
#include "GuiBenchMain.h"
#include "System/Utf_y.h"
#include "Tables/TableCSV_y.h"

namespace {

constexpr int ImportRowCount = 500000;

// Seeded, so every run writes the same bytes: five fields, one quoted.
const std::string& ImportCSVFile() {
  static std::string Path;
  if (Path.empty()) {
    Path = (std::filesystem::temp_directory_path() / "tavrix-bench-import-dialogs.csv").string();
    std::mt19937 R(4712);
    std::string S;
    S.reserve(size_t(ImportRowCount) * 100);
    S += "id,name,note,amount,text\r\n";
    auto Word = [&](int N) {
      std::string W;
      for (int I = 0; I < N; ++I) W += (I ? " " : "") + std::string(BenchInputs::LatinWords[R() % 12]);
      return W;
    };
    for (int I = 1; I < ImportRowCount; ++I)
      S += std::to_string(I) + ',' + Word(2) + ",\"" + Word(1) + ", \"\"q\"\" & <x>\"," + std::to_string(R() % 100000) +
           ',' + Word(5) + "\r\n";
    std::ofstream(Path, std::ios::binary) << S;
  }
  return Path;
}

Ref<IyURL> ImportURL() { return New<CyURL>(u"file://" + UTF8ToCharStrict(ImportCSVFile())); }

void BM_EditScenarioRefresh(benchmark::State& State) {
  TyImportCSVEditScenarioDialog* D = GetImportCSVEditScenarioDialog();
  const Ref<IyURL> URL = ImportURL();
  D->setURL(URL);
  D->setDelimiter(u',');
  D->setEncodingName(u"UTF-8");
  D->setRowContainingHeaders(0);
  D->setRowDataStarts(1);
  D->setRowDataEnds(-1);
  D->AutomaticCB->setChecked(false);
  D->XMLTemplateEditor->setXMLTemplate(u"<rows>\r\n{repeat}<r a=\"$column_1\">$column_5</r>\r\n{endrepeat}</rows>\r\n");
  Integer Rows = 0;
  BenchInputs::TimeInTurn(
      State, "ratio", 1,
      [&] {
        D->InvalidateViews(upAllViews);
        D->UpdateViews();
        Rows = D->ValuesListViewW->getCount();
      },
      [&] { benchmark::DoNotOptimize(New<CyTableCSV>(URL, u',', UTF8Encoding(), true)->getRowCount()); });
  if (Rows != ImportRowCount - 1) State.SkipWithError("the table view does not hold every data row");
  if (D->PreviewLabel->getCaptionW() != u"Preview(5/499999):") State.SkipWithError("unexpected preview counts");
  State.counters["rows"] = double(Rows);
}
BENCHMARK(BM_EditScenarioRefresh)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // A settings folder of the run's own: the shipped defaults, nothing saved.
  TyTempFolder Config;
  setenv("XDG_CONFIG_HOME", Config.String().c_str(), 1);
  const int Result = RunGuiBenchmarks(argc, argv);
  std::remove(ImportCSVFile().c_str());
  return Result;
}
