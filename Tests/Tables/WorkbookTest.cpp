// The workbook reader: ".xlsx" workbooks written by the tests' own writer,
// ".xls" fixtures converted from them (Data/make-xls.sh), number formats,
// and hostile workbooks.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Support/TempFolder.h"
#include "System/Exceptions_y.h"
#include "Tables/Workbook_y.h"
#include "TablesTestSupport.h"
#include "XlsxWriter.h"

namespace {

// The workbook the ".xls" fixtures are made from: strings, numbers, dates,
// empty and merged cells on a first sheet, a second sheet with one cell.
TyXlsxWriter SampleWorkbook() {
  TyXlsxWriter W;
  TyXlsxSheet People{"People", {}, {"C3:D3"}, ""};
  People.Cells = {{"A1", "id"},
                  {"B1", "name"},
                  {"C1", "born"},
                  {"D1", "share"},
                  {"A2", "1", "n"},
                  {"B2", "  Ann  "},
                  {"C2", "38868", "n", "yyyy-mm-dd"},
                  {"D2", "0.125", "n", "0.0%"},
                  {"A3", "2", "n"},
                  {"B3", "B\u00f8b & Co"},
                  {"C3", "merged"},
                  {"A5", "1234.56", "n", "#,##0.00"}};
  W.Sheets.push_back(People);
  W.Sheets.push_back({"Other", {{"C5", "last", "inlineStr"}}, {}, ""});
  return W;
}

// The workbook the ".xls" fixture of dates and times is made from: a
// date-time, a time and a date, and the serials around 29 February 1900.
TyXlsxWriter DatesWorkbook() {
  TyXlsxWriter W;
  W.Sheets.push_back({"Dates",
                      {{"A1", "38868.6041666667", "n", "m/d/yy h:mm"},
                       {"B1", "0.6041666667", "n", "h:mm:ss"},
                       {"C1", "38868", "n", "yyyy-mm-dd"},
                       {"D1", "38868.5", "n", "yyyy-mm-dd hh:mm:ss"},
                       {"E1", "38868", "n", "yyyy-mm-dd hh:mm:ss"},
                       {"A2", "59", "n", "yyyy-mm-dd"},
                       {"B2", "60", "n", "yyyy-mm-dd"},
                       {"C2", "61", "n", "yyyy-mm-dd"},
                       {"D2", "60.75", "n", "yyyy-mm-dd hh:mm:ss"}},
                      {},
                      ""});
  return W;
}

class Workbook : public ::testing::Test {
 protected:
  Ref<IyURL> Save(const TyXlsxWriter& W, const char* Name = "w.xlsx") {
    std::string Error;
    EXPECT_TRUE(W.Save((Dir / Name).string(), Error)) << Error;
    return FileURL(Dir / Name);
  }
  String MessageOf(const Ref<IyURL>& URL, StringView Sheet) {
    try {
      New<CyTableExcel>(URL, Sheet, true);
    } catch (const QuillException& E) {
      return E.MessageWithFirstMessageW();
    }
    return u"no error";
  }
  TyTempFolder Dir;
};

TEST_F(Workbook, CellsOfAWorksheet) {
  const Ref<IyURL> URL = Save(SampleWorkbook());
  auto T = New<CyTableExcel>(URL, u"people", true);
  EXPECT_EQ(T->getRowCount(), 5);
  EXPECT_EQ(T->getColumnCount(), 4);
  EXPECT_EQ(Show(T), u"[id|name|born|share][1|Ann|2006-05-31|12.5%][2|B\u00f8b & Co|merged|][|||][1234.56|||]");
  EXPECT_EQ(T->getRows(2)->getCellsXMLValueEscaped(1), u"B\u00f8b &amp; Co");
  // Content only in C5: 5 rows and 3 columns from A1.
  auto Other = New<CyTableExcel>(URL, u"Other", true);
  EXPECT_EQ(Other->getRowCount(), 5);
  EXPECT_EQ(Other->getColumnCount(), 3);
  EXPECT_EQ(Other->getRows(4)->getCells(2), u"last");
  EXPECT_EQ(Other->getRows(0)->getCells(0), u"");
}

TEST_F(Workbook, WorksheetsOfAWorkbook) {
  TyXlsxWriter W = SampleWorkbook();
  W.ChartSheetName = "Chart";
  W.Sheets.push_back({"Empty", {}, {}, ""});
  const Ref<IyURL> URL = Save(W);
  const Ref<IyExcelWorksheets> Sheets = GetExcel()->OpenWorkbook(URL)->getWorksheets();
  ASSERT_EQ(Sheets->getCount(), 3);  // the chart sheet is no worksheet
  EXPECT_EQ(Sheets->getWorksheets(2)->getName(), u"Empty");
  EXPECT_EQ(Sheets->getWorksheets(2)->getRowCount(), 0);
  EXPECT_EQ(Sheets->getWorksheets(7)->getName(), u"");
  EXPECT_EQ(MessageOf(URL, u"Chart"), u"Chart\r\n\r\nCannot open the worksheet.");
  EXPECT_EQ(New<CyTableExcel>(URL, u"Chart", false)->getRowCount(), 0);
  const String Missing = MessageOf(FileURL(Dir / "none.xlsx"), u"People");
  EXPECT_NE(Missing.find(u"none.xlsx\r\n\r\nCannot open the file."), String::npos) << Narrow(Missing);
}

TEST(WorkbookNumbers, FormatsGiveTheseTexts) {
  struct {
    double Value;
    StringView Format;
    StringView Expected;
  } Cases[] = {
      {1234.56, u"#,##0.00", u"1234.56"},
      {1234.56, u"0.0", u"1234.6"},
      {1234.56, u"0", u"1235"},
      {123, u"00000", u"00123"},
      {1234567.891, u"#,##0.000", u"1234567.891"},
      {-1234.5, u"\"$\"#,##0.00_);[Red](\"$\"#,##0.00)", u"-1234.50"},
      {-2, u"[$\u20ac-407] #,##0.00", u"-2.00"},
      {0.125, u"0.0%", u"12.5%"},
      {123456, u"0.00E+00", u"1.23E+05"},
      {1234.56, u"General", u"1234.56"},
      {0.1 + 0.2, u"General", u"0.3"},
      {1e21, u"General", u"1E+21"},
      {38868, u"yyyy-mm-dd", u"2006-05-31"},
      {38868.6041666667, u"m/d/yy h:mm", u"2006-05-31T14:30:00Z"},
      {0.6041666667, u"h:mm:ss", u"14:30:00Z"},
      {1.5, u"[h]:mm:ss", u"12:00:00Z"},
      {59, u"d-mmm-yy", u"1900-02-28"},
      {60, u"d-mmm-yy", u"1900-03-01"},
      {61, u"d-mmm-yy", u"1900-03-01"},
      {59.5, u"m/d/yy h:mm", u"1900-02-28T12:00:00Z"},
      {60.75, u"m/d/yy h:mm", u"1900-03-01T18:00:00Z"},
      {62, u"d-mmm-yy", u"1900-03-02"},
      {42, u"@", u"42"},
      {0.5, u"# ?/?", u"0.5"},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(ExcelNumberText(C.Value, C.Format, false), C.Expected) << Narrow(C.Format) << " " << C.Value;
  EXPECT_EQ(ExcelNumberText(0, u"yyyy-mm-dd", true), u"1904-01-01");
  EXPECT_EQ(ExcelColumnLetters(1), u"A");
  EXPECT_EQ(ExcelColumnLetters(26), u"Z");
  EXPECT_EQ(ExcelColumnLetters(27), u"AA");
  EXPECT_EQ(ExcelColumnLetters(52), u"AZ");
  EXPECT_EQ(ExcelColumnLetters(702), u"ZZ");
  EXPECT_EQ(ExcelColumnLetters(703), u"AAA");
}

TEST_F(Workbook, OtherCellKinds) {
  TyXlsxWriter W;
  W.Date1904 = true;
  W.Sheets.push_back({"S",
                      {{"A1", "1", "b"},
                       {"B1", "#DIV/0!", "e"},
                       {"C1", " formula ", "str"},
                       {"D1", "0", "n", "yyyy-mm-dd"},
                       {"E1", "", "s"},
                       {"F1", "\ttabbed\n", "inlineStr"}},
                      {},
                      ""});
  EXPECT_EQ(Show(New<CyTableExcel>(Save(W), u"S", true)), u"[TRUE|#DIV/0!|formula|1904-01-01||tabbed]");
}

// Bytes that are no workbook, a damaged archive, a part that inflates past
// the limit, a cell beyond the last column, a shared string that does not
// exist, more shared strings than the bound, a reference to an outside
// entity: each ends in an error.
TEST_F(Workbook, HostileWorkbooksEndInErrors) {
  const TyWorkbookLimits Old = GetWorkbookLimits();
  SetWorkbookLimits({uint64_t(1) << 20, 1000000, 3});
  struct {
    const char* Name;
    TyXlsxWriter Book;
    StringView Expected;
  } Cases[] = {
      {"bomb", {}, u"sheet1.xml"},
      {"columns", {}, u"beyond the last column"},
      {"rows", {}, u"beyond the last row"},
      {"many", {}, u"is too large"},
      {"sst", {}, u"shared string \"7\" does not exist"},
      {"sst-count", {}, u"shared string \"1\" does not exist"},
      {"sst-many", {}, u"holds more than 3 shared strings"},
      {"entity", {}, u"The workbook is damaged"},
      {"reference", {}, u"cell reference \"1A\" is not valid"},
  };
  for (auto& C : Cases) C.Book.Sheets.push_back({"S", {{"A1", "x"}}, {}, ""});
  Cases[0].Book.Sheets[0].RawSheetData =
      "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + std::string(3 << 20, 'x') + "</t></is></c></row>";
  Cases[1].Book.Sheets[0].RawSheetData = "<row r=\"1\"><c r=\"XFE1\" t=\"str\"><v>x</v></c></row>";
  Cases[2].Book.Sheets[0].RawSheetData = "<row r=\"1048577\"><c t=\"str\"><v>x</v></c></row>";
  Cases[3].Book.Sheets[0].RawSheetData =
      "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>x</v></c></row>"
      "<row r=\"1000\"><c r=\"XFD1000\" t=\"str\"><v>x</v></c></row>";
  Cases[4].Book.Sheets[0].RawSheetData = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>7</v></c></row>";
  Cases[5].Book.Sheets[0].RawSheetData = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c></row>";
  Cases[6].Book.OverrideParts["xl/sharedStrings.xml"] = "<sst><si/><si/><si/><si/></sst>";
  Cases[7].Book.OverrideParts["xl/sharedStrings.xml"] =
      "<!DOCTYPE sst [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><sst><si><t>&e;</t></si></sst>";
  Cases[8].Book.Sheets[0].RawSheetData = "<row><c r=\"1A\"><v>1</v></c></row>";
  for (const auto& C : Cases) {
    const String Message = MessageOf(Save(C.Book, C.Name), u"S");
    EXPECT_NE(Message.find(C.Expected), String::npos) << C.Name << ": " << Narrow(Message);
  }
  std::ofstream(Dir / "text.xlsx") << "id,name\n1,Ann\n";
  EXPECT_NE(MessageOf(FileURL(Dir / "text.xlsx"), u"S").find(u"The file is not a workbook."), String::npos);
  std::ofstream(Dir / "cut.xlsx") << "PK\x03\x04 cut short";
  EXPECT_NE(MessageOf(FileURL(Dir / "cut.xlsx"), u"S").find(u"Cannot open the file."), String::npos);
  SetWorkbookLimits(Old);
}

// Bytes the process holds from the heap, mapped blocks included.
size_t WorkbookHeapInUse() {
  const struct mallinfo2 M = mallinfo2();
  return M.uordblks + M.hblkhd;
}

// A worksheet of Count rows whose cell A names the shared string Index.
std::string RowsNamingSharedString(int Count, size_t Index) {
  std::string Rows;
  for (int R = 1; R <= Count; ++R)
    Rows += "<row r=\"" + std::to_string(R) + "\"><c r=\"A" + std::to_string(R) + "\" t=\"s\"><v>" +
            std::to_string(Index) + "</v></c></row>";
  return Rows;
}

// Small workbooks that name much text: cells naming one long shared string
// share it, and their text together is capped as a part is; millions of
// empty shared strings cost little more than their bytes in the part.
TEST_F(Workbook, SharedStringsAreNotMultiplied) {
  const std::string Long(1 << 20, 'x');
  TyXlsxWriter Hostile;
  Hostile.Sheets.push_back({"S", {{"A1", Long}}, {}, RowsNamingSharedString(20000, 0)});
  const String Message = MessageOf(Save(Hostile, "named.xlsx"), u"S");
  EXPECT_NE(Message.find(u"The worksheet \"S\" is too large."), String::npos) << Narrow(Message);

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the heap's figures are the sanitizer's";
#endif
#endif
  // 300 cells naming 1 MB: read, with one copy of the text.
  TyXlsxWriter Named;
  Named.Sheets.push_back({"S", {{"A1", Long}}, {}, RowsNamingSharedString(300, 0)});
  const Ref<IyURL> NamedURL = Save(Named, "legal.xlsx");
  size_t Before = WorkbookHeapInUse();
  auto T = New<CyTableExcel>(NamedURL, u"S", true);
  EXPECT_EQ(T->getRowCount(), 300);
  EXPECT_LT(WorkbookHeapInUse() - Before, size_t(64) << 20);
  EXPECT_EQ(T->getRows(299)->getCells(0), String(Long.begin(), Long.end()));
  T = nullptr;

  // 4,000,000 empty shared strings, the last one named.
  TyXlsxWriter Empty;
  Empty.Sheets.push_back({"S", {}, {}, "<row r=\"1\"><c r=\"B1\" t=\"s\"><v>3999999</v></c></row>"});
  std::string SST = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
  for (int I = 0; I < 4000000; ++I) SST += "<si/>";
  Empty.OverrideParts["xl/sharedStrings.xml"] = SST + "</sst>";
  const Ref<IyURL> EmptyURL = Save(Empty, "empty.xlsx");
  Before = WorkbookHeapInUse();
  T = New<CyTableExcel>(EmptyURL, u"S", true);
  EXPECT_LT(WorkbookHeapInUse() - Before, size_t(64) << 20);
  EXPECT_EQ(T->getRowCount(), 0);
}

// The ".xls" fixture made from SampleWorkbook by Data/make-xls.sh reads as
// the ".xlsx" does, but for what a binary workbook's reader cannot know.
TEST_F(Workbook, BinaryWorkbookFromTheSample) {
  const std::filesystem::path Fixture = std::filesystem::path(TAVRIX_TABLES_DATA) / "sample.xls";
  ASSERT_TRUE(std::filesystem::exists(Fixture)) << Fixture;
  auto T = New<CyTableExcel>(FileURL(Fixture), u"People", true);
  EXPECT_EQ(T->getRowCount(), 5);
  EXPECT_EQ(T->getColumnCount(), 4);
  EXPECT_EQ(Show(T), u"[id|name|born|share][1|Ann|2006-05-31|0.125][2|B\u00f8b & Co|merged|][|||][1234.56|||]");
  auto Other = New<CyTableExcel>(FileURL(Fixture), u"Other", true);
  EXPECT_EQ(Other->getRows(4)->getCells(2), u"last");
}

// Date-time and time cells of a binary workbook (a date-time at midnight
// reads as its date), and the serials around the
// 29 February 1900 that the format counts but the calendar lacks.
TEST_F(Workbook, BinaryWorkbookDatesAndTimes) {
  const std::filesystem::path Fixture = std::filesystem::path(TAVRIX_TABLES_DATA) / "dates.xls";
  ASSERT_TRUE(std::filesystem::exists(Fixture)) << Fixture;
  auto T = New<CyTableExcel>(FileURL(Fixture), u"Dates", true);
  EXPECT_EQ(Show(T),
            u"[2006-05-31T14:30:00Z|14:30:00Z|2006-05-31|2006-05-31T12:00:00Z|2006-05-31]"
            u"[1900-02-28|1900-03-01|1900-03-01|1900-03-01T18:00:00Z|]");
}

// Writes the workbooks where Data/make-xls.sh asks for them.
TEST(WorkbookFixtures, WriteSample) {
  const char* Sample = std::getenv("TAVRIX_WRITE_SAMPLE_XLSX");
  const char* Dates = std::getenv("TAVRIX_WRITE_DATES_XLSX");
  if (!Sample || !Dates) GTEST_SKIP() << "only for Data/make-xls.sh";
  std::string Error;
  ASSERT_TRUE(SampleWorkbook().Save(Sample, Error)) << Error;
  ASSERT_TRUE(DatesWorkbook().Save(Dates, Error)) << Error;
}

}  // namespace
