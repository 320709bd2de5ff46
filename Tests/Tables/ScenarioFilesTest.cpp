// The scenario stores over the project's settings files, and the
// conversion by scenario name that saves its result.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "IO/Folders_y.h"
#include "Settings/Settings_y.h"
#include "Support/TempFolder.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"
#include "Tables/ConvertTable_y.h"
#include "Tables/ImportScenarioFiles_y.h"
#include "TablesTestSupport.h"

namespace {

// Binary mode leaves line breaks untouched. A file that cannot be opened gives an empty string, so
// a missing file shows up as a failed comparison.
std::string ReadBytes(const std::filesystem::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

// The user's folders in a temporary folder, and the settings and scenario
// stores made afresh before and dropped after the test.
class ScenarioFiles : public ::testing::Test {
 protected:
  // Members are initialised before this body runs, so the stores are dropped once the variables
  // already point into the temporary folder. The destructor's body runs before the members go, so
  // the release there still sees the same folders.
  ScenarioFiles() { Reopen(); }
  ~ScenarioFiles() override { Reopen(); }
  void Reopen() {
    // The scenario stores lie over the settings, so they are released first.
    ReleaseImportScenarios();
    ReleaseSettings();
  }
  // Joins the two as plain strings, so the project path has to end with a separator.
  std::filesystem::path ProjectFile(const char* Name) { return CharToUTF8Lenient(UserProjectPath(false)) + Name; }

  // Must be declared before Config and Cache, whose initialisers use it.
  TyTempFolder Root;
  TyScopedEnv Config{"XDG_CONFIG_HOME", (Root / "config").string()};
  TyScopedEnv Cache{"XDG_CACHE_HOME", (Root / "cache").string()};
};

TEST_F(ScenarioFiles, ScenariosAreSavedEscapedAndReadBack) {
  const Ref<IyImportTableScenarios> Store = GetImportCSVScenarios();
  EXPECT_EQ(Store->getCount(), 0);
  // Repeated calls give the same store until it is released.
  EXPECT_EQ(GetImportCSVScenarios(), Store);
  const Ref<IyImportCSVScenario> S = QueryOrRaise<IyImportCSVScenario>(Store->CreateScenario());
  S->setName(u"A B");
  S->setDelimiter(u'\t');
  S->setEncoding(u"UTF-8");
  S->setRowContainingHeaders(-1);
  S->setRowDataStarts(0);
  S->setRowDataEnds(-1);
  S->setTemplate(u"<r>{repeat}\r\n<i>$column_2</i>\r\n{endrepeat}</r>");
  const Ref<IyImportExcelScenario> X = QueryOrRaise<IyImportExcelScenario>(GetImportExcelScenarios()->CreateScenario());
  X->setName(u"~ tilde");
  GetSettings()->SaveAll(true);
  const std::string Saved = ReadBytes(ProjectFile("CSV2XMLScenarios.xml"));
  // A space is saved as "~" and its four-digit hex code, 0020. The tilde is escaped as well, as
  // 007E below, so that a tilde in a name cannot be taken for an escape.
  EXPECT_NE(Saved.find("<name>A~0020B</name>"), std::string::npos) << Saved;
  EXPECT_NE(Saved.find("<delimiter>~0009</delimiter>"), std::string::npos) << Saved;
  EXPECT_NE(Saved.find("<row_containing_headers>-1</row_containing_headers>"), std::string::npos) << Saved;
  EXPECT_NE(ReadBytes(ProjectFile("Excel2XMLScenarios.xml")).find("<name>~007E~0020tilde</name>"), std::string::npos);

  // Drops the objects in memory, so what follows has to come from the saved files.
  Reopen();
  const Ref<IyImportTableScenarios> Again = GetImportCSVScenarios();
  ASSERT_EQ(Again->getCount(), 1);
  const Ref<IyImportCSVScenario> R = QueryOrRaise<IyImportCSVScenario>(Again->getImportTableScenarios(0));
  EXPECT_EQ(R->getName(), u"A B");
  EXPECT_EQ(R->getDelimiter(), u'\t');
  // An XML parser turns a raw "\r\n" into "\n", so this equality shows that saving protects the
  // line breaks.
  EXPECT_EQ(R->getTemplate(), u"<r>{repeat}\r\n<i>$column_2</i>\r\n{endrepeat}</r>");
  EXPECT_EQ(GetImportExcelScenarios()->FindScenarioByName(u"~ tilde")->getID().size(), 38u);
}

TEST_F(ScenarioFiles, ConversionByNameSavesTheResult) {
  // SaveAll is not called in this test; the conversion looks the name up after changes made only
  // through the store.
  const Ref<IyImportCSVScenario> S = QueryOrRaise<IyImportCSVScenario>(GetImportCSVScenarios()->CreateScenario());
  S->setName(u"tabs");
  S->setDelimiter(u'\t');
  S->setEncoding(u"UTF-8");
  S->setRowContainingHeaders(0);
  S->setRowDataStarts(1);
  S->setRowDataEnds(-1);
  S->setTemplate(u"<r>{repeat}<$header_1>$column_1</$header_1>{endrepeat}</r>");
  std::ofstream(Root / "in.csv", std::ios::binary) << "w\tx\n\xC3\xA9t\xC3\xA9\t1\n<&>\t2\n";
  const std::filesystem::path Out = Root / "out.xml";
  // Old content shows whether the result replaces the file.
  std::ofstream(Out) << "old";
  ConvertCSVFileToXMLFile(u"tabs", FileURL(Root / "in.csv"), FileURL(Out));
  EXPECT_EQ(ReadBytes(Out), "<r><w>\xC3\xA9t\xC3\xA9</w><w>&lt;&amp;&gt;</w></r>");
  std::ofstream(Out) << "old";
  EXPECT_THROW(ConvertCSVFileToXMLFile(u"tabs", FileURL(Root / "missing.csv"), FileURL(Out)), QuillException);
  // The failed conversion must leave the existing output as it was.
  EXPECT_EQ(ReadBytes(Out), "old");
  try {
    // "tabs" exists among the CSV scenarios only; the Excel conversion searches its own store, and
    // the error names the scenario, not the input file.
    ConvertExcelFileToXMLFile(u"tabs", FileURL(Root / "in.csv"), FileURL(Out));
    FAIL() << "no error";
  } catch (const QuillException& E) {
    EXPECT_EQ(E.MessageW(), u"Scenario \"tabs\" could not be found.");
  }
}

}  // namespace
