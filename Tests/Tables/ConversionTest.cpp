// Import scenarios over their settings elements and the conversion entry
// points that read them.
#include <gtest/gtest.h>

#include <fstream>

#include "Support/TempFolder.h"
#include "System/Exceptions_y.h"
#include "Tables/ConvertTable_y.h"
#include "Tables/ImportScenarioFiles_y.h"
#include "TablesTestSupport.h"
#include "XlsxWriter.h"
#include "XML/MSXML6_y.h"

namespace {

// Root uses this namespace unless told otherwise, so the Excel root elements in these tests carry
// it too; only their element name differs.
constexpr StringView CSVNamespace = u"http://tavrix.invalid/settings/CSV2XMLScenarios";

// A scenario file's root element in a document of its own.
Ref<IXMLDOMNode> Root(StringView Content, StringView Name = u"csv_to_xml_scenarios", StringView NS = CSVNamespace) {
  const Ref<IXMLDOMDocument2> Doc = XMLEngine()->CreateDocument(false);
  const String Text = u"<" + String(Name) + u" xmlns=\"" + String(NS) + u"\" version=\"1\">" + String(Content) + u"</" +
                      String(Name) + u">";
  EXPECT_TRUE(Doc->loadXML(Text)) << Narrow(Text);
  return Doc->Get_documentElement();
}

// Looks at direct children only and takes the first match. "(none)" tells a missing element from
// an empty one, whose text would be "".
String ChildText(const Ref<IXMLDOMNode>& E, StringView Name) {
  for (Ref<IXMLDOMNode> C = E->Get_firstChild(); C; C = C->Get_nextSibling())
    if (C->Get_baseName() == Name) return C->Get_text();
  return u"(none)";
}

// Lists the children in document order, each name followed by a space, so one comparison checks
// both which elements exist and where they stand.
String ChildNames(const Ref<IXMLDOMNode>& E) {
  String R;
  for (Ref<IXMLDOMNode> C = E->Get_firstChild(); C; C = C->Get_nextSibling()) R += C->Get_baseName() + u" ";
  return R;
}

// Has the first-row flag but none of the three row elements, so row numbers must be derived from
// the flag. The word "true" occurs once, which the test below relies on when it swaps the flag.
constexpr StringView OldScenario =
    u"<scenario><id>{A}</id><name>Old</name><delimiter>;</delimiter><encoding>utf-8</encoding>"
    u"<first_row_contains_field_names>true</first_row_contains_field_names><template>t</template></scenario>";

TEST(ImportScenarios, RowsFromTheFirstRowFlag) {
  // Only the exact text "true" counts: it gives header row 0 and data from row 1. The other three,
  // "False" and "yes" among them, give -1 for no header row and data from row 0.
  for (StringView Flag : {u"true", u"false", u"False", u"yes"}) {
    String Content(OldScenario);
    Content.replace(Content.find(u"true"), 4, Flag);
    auto S = New<CyImportCSVScenario>(Root(Content)->Get_firstChild());
    const bool True = Flag == u"true";
    EXPECT_EQ(S->getRowContainingHeaders(), True ? 0 : -1) << Narrow(Flag);
    EXPECT_EQ(S->getRowDataStarts(), True ? 1 : 0) << Narrow(Flag);
    EXPECT_EQ(S->getRowDataEnds(), -1) << Narrow(Flag);
  }
  // The element is kept beside the scenario so that the test can see what the setters write into
  // it.
  const Ref<IXMLDOMNode> E = Root(OldScenario)->Get_firstChild();
  auto S = New<CyImportCSVScenario>(E);
  // The element does not exist yet; the setter has to create it before template, not append it at
  // the end.
  S->setRowDataEnds(7);
  EXPECT_EQ(ChildNames(E), u"id name delimiter encoding first_row_contains_field_names row_data_ends template ");
  // A second call changes the existing element, since the list below still has row_data_ends once.
  // The two setters after it run later, yet their elements must land in front of it.
  S->setRowDataEnds(9);
  S->setRowContainingHeaders(2);
  S->setRowDataStarts(3);
  EXPECT_EQ(ChildNames(E),
            u"id name delimiter encoding first_row_contains_field_names row_containing_headers row_data_starts "
            u"row_data_ends template ");
  EXPECT_EQ(S->getRowDataEnds(), 9);
  // The flag still says "true", which alone would give 0 and 1; row elements that exist take
  // precedence over it.
  EXPECT_EQ(S->getRowContainingHeaders(), 2);
  EXPECT_EQ(S->getRowDataStarts(), 3);
  EXPECT_EQ(ChildText(E, u"row_data_ends"), u"9");
}

TEST(ImportScenarios, StoreCreatesFindsAndDeletes) {
  auto Store = New<CyImportTableScenarios>(Root(u""), false);
  EXPECT_EQ(Store->getCount(), 0);
  EXPECT_FALSE(Store->FindScenarioByName(u"x"));
  const Ref<IyImportTableScenario> A = Store->CreateScenario();
  const Ref<IyImportCSVScenario> CSV = QueryOrRaise<IyImportCSVScenario>(A);
  EXPECT_EQ(A->getID().size(), 38u);
  // Until they are set, the name reads "---" and the delimiter "-", and a row number cannot be
  // converted and throws. Row settings therefore have to be written before they are read.
  EXPECT_EQ(A->getName(), u"---");
  EXPECT_EQ(CSV->getDelimiter(), u'-');
  EXPECT_THROW(CSV->getRowDataStarts(), EConvertError);
  // A space, a line feed and a tab must survive being stored as element text, where white space is
  // easily lost.
  A->setName(u"A B\nC");
  CSV->setDelimiter(u'\t');
  EXPECT_EQ(A->getName(), u"A B\nC");
  EXPECT_EQ(CSV->getDelimiter(), u'\t');
  const Ref<IyImportTableScenario> B = Store->CreateScenario();
  B->setName(u"A B\nC");
  const Ref<IyImportTableScenario> C = Store->CreateScenario();
  EXPECT_NE(A->getID(), B->getID());
  EXPECT_NE(B->getID(), C->getID());
  // Names need not be unique: the first wins.
  EXPECT_EQ(Store->FindScenarioByName(u"A B\nC")->getID(), A->getID());
  // Indexes follow the order of creation from 0, so the third scenario is at 2.
  EXPECT_EQ(Store->FindScenario(C), 2);
  // Keys compare by identifier ignoring case; finding is exact.
  String Lower = B->getID();
  // Lowers only the hex letters, by adding 32 ("A" is 65, "a" is 97), so that the key differs from
  // B's identifier in case alone.
  for (Char& Ch : Lower) Ch = (Ch >= u'A' && Ch <= u'F') ? Char(Ch + 32) : Ch;
  const Ref<IyImportTableScenario> Key = New<CyImportTableScenario>(Lower, u"");
  EXPECT_TRUE(Key->IsSameAsObject(B));
  EXPECT_TRUE(B->IsSameAsObject(Key));
  EXPECT_FALSE(Key->IsSameAsObject(A));
  // A scenario that is not found raises an error here; there is no -1 to test for.
  EXPECT_THROW(Store->FindScenario(Key), QuillException);
  Store->DeleteScenario(A);
  EXPECT_EQ(Store->getCount(), 2);
  // B moves from index 1 to 0, so indexes held from before a deletion no longer fit.
  EXPECT_EQ(Store->getImportTableScenarios(0)->getID(), B->getID());
  // The deleted scenario's object still reads its detached element.
  EXPECT_EQ(A->getName(), u"A B\nC");
  auto Excel = New<CyImportTableScenarios>(Root(u"", u"excel_to_xml_scenarios"), true);
  const Ref<IyImportExcelScenario> X = QueryOrRaise<IyImportExcelScenario>(Excel->CreateScenario());
  X->setWorksheet(u"Sheet 1");
  EXPECT_EQ(X->getWorksheet(), u"Sheet 1");
  // An Excel scenario has no CSV interface, and Query answers that with null.
  EXPECT_FALSE(Query<IyImportCSVScenario>(X));
}

class Conversion : public ::testing::Test {
 protected:
  // Sets every row number, as a new scenario's cannot be read before that. Row 0 holds the
  // headers, and data runs from Starts to the last row.
  Ref<IyImportCSVScenario> Scenario(StringView Encoding, StringView Template, Integer Starts = 1) {
    auto Store = New<CyImportTableScenarios>(Root(u""), false);
    // The local reference ends with this method, so the fixture holds the store until the next
    // call replaces it.
    _Keep = Store;
    auto S = QueryOrRaise<IyImportCSVScenario>(Store->CreateScenario());
    S->setName(u"s");
    S->setDelimiter(u';');
    S->setEncoding(Encoding);
    S->setRowContainingHeaders(0);
    S->setRowDataStarts(Starts);
    S->setRowDataEnds(-1);
    S->setTemplate(Template);
    return S;
  }
  Ref<IyURL> Write(const char* Name, const std::string& Bytes) {
    std::ofstream(Dir / Name, std::ios::binary) << Bytes;
    return FileURL(Dir / Name);
  }
  Ref<IyImportTableScenarios> _Keep;
  TyTempFolder Dir;
};

// Characters XML 1.0 cannot carry (U+0001, U+FFFE) are left out of the
// escaped values, so the output loads as XML; the unescaped ones keep them.
TEST_F(Conversion, CSVToXMLLeavesOutCharactersXMLCannotCarry) {
  // EF BF BE is U+FFFE. The literal is split where "b" or "c" follows a hex escape, since both are
  // hex digits and would be read as part of it. The second row's name is U+001F alone, so its
  // escaped value becomes empty, while the tab in the first stays because XML allows it.
  const Ref<IyURL> URL = Write("bad.csv",
                               "id;name\r\n1;a\x01"
                               "b\xEF\xBF\xBE"
                               "c\t\xF0\x9F\x98\x80\r\n2;\x1F\r\n");
  const String Text =
      ConversionText(ConvertCSVFileToXML(Scenario(u"UTF-8", u"<r>{repeat}<i n=\"$column_2\"/>{endrepeat}</r>"), URL));
  EXPECT_EQ(Text, u"<r><i n=\"abc\t\U0001F600\"/><i n=\"\"/></r>");
  const Ref<IXMLDOMDocument2> Doc = XMLEngine()->CreateDocument(false);
  EXPECT_TRUE(Doc->loadXML(Text)) << Narrow(Text);
  EXPECT_EQ(ConversionText(ConvertCSVFileToXML(Scenario(u"UTF-8", u"{repeat}[$column_2_unescaped]{endrepeat}"), URL)),
            u"[a\u0001b\uFFFEc\t\U0001F600][\u001F]");
}

TEST_F(Conversion, CSVToXMLParameter) {
  const Ref<IyURL> URL = Write("in.csv", "id;name\r\n1;\xC3\x85sa\r\n2;Bo\r\n");
  const Ref<IyParameters> P =
      ConvertCSVFileToXML(Scenario(u"UTF-8", u"<r>{repeat}<i n=\"$column_2\"/>{endrepeat}</r>"), URL);
  ASSERT_EQ(P->getCount(), 1);
  EXPECT_EQ(P->getNames(0), u"XML");
  EXPECT_EQ(ConversionText(P), u"<r><i n=\"\u00c5sa\"/><i n=\"Bo\"/></r>");
  // UTF-16LE without a mark: the first two bytes are the first character.
  const Ref<IyInputStream> In = P->getValues(0)->CreateInputStream();
  char First[2] = {};
  ASSERT_EQ(In->Read(First, 2), 2);
  // "<" is U+003C, low byte first 3C 00; a mark would show up here as FF FE.
  EXPECT_EQ(std::string(First, 2), std::string("<\0", 2));
  // The encoding's name in another case; data beyond the table: no rows.
  EXPECT_EQ(ConversionText(ConvertCSVFileToXML(Scenario(u"utf-8", u"[{repeat}x{endrepeat}]", 9), URL)), u"[]");
  // A null scenario is no error: the conversion gives empty text and the writer has no rows.
  EXPECT_EQ(ConversionText(ConvertCSVFileToXML(nullptr, URL)), u"");
  EXPECT_EQ(CreateCSVTableWriter(nullptr, URL, 5, false)->getRowCount(), 0);
}

TEST_F(Conversion, FailuresOfTheInput) {
  const Ref<IyURL> Missing = FileURL(Dir / "missing.csv");
  try {
    ConvertCSVFileToXML(Scenario(u"UTF-8", u"x"), Missing);
    FAIL() << "no error";
  } catch (const QuillException& E) {
    EXPECT_NE(E.MessageW().find(u"missing.csv\r\n\r\nCannot open the file."), String::npos) << Narrow(E.MessageW());
  }
  // The same missing file that makes the conversion throw gives a writer without rows here, as the
  // last argument is false.
  const Ref<IyTableWriter> Preview = CreateCSVTableWriter(Scenario(u"UTF-8", u"x"), Missing, 5, false);
  EXPECT_EQ(Preview->getActualRowCount(), 0);
  const Ref<IyURL> URL = Write("in.csv", "a;b\r\n");
  EXPECT_THROW(ConvertCSVFileToXML(Scenario(u"no-such-encoding", u"x"), URL), QuillException);
}

TEST_F(Conversion, ExcelToXMLParameter) {
  TyXlsxWriter W;
  // B2 is a number with a date format, and the table must show it as formatted. Day 38718 is 1
  // January 2006, and 150 days later, 38868, is 31 May.
  W.Sheets.push_back(
      {"Data", {{"A1", "id"}, {"B1", "when"}, {"A2", "7", "n"}, {"B2", "38868", "n", "yyyy-mm-dd"}}, {}, ""});
  std::string Error;
  ASSERT_TRUE(W.Save((Dir / "in.xlsx").string(), Error)) << Error;
  auto Store = New<CyImportTableScenarios>(Root(u"", u"excel_to_xml_scenarios"), true);
  auto S = QueryOrRaise<IyImportExcelScenario>(Store->CreateScenario());
  S->setWorksheet(u"Data");
  S->setRowContainingHeaders(0);
  S->setRowDataStarts(1);
  S->setRowDataEnds(-1);
  // Headers serve as element and attribute names, so the cells of row 0 must be valid XML names,
  // as "id" and "when" are.
  S->setTemplate(u"{repeat}<$header_1 $header_2=\"$column_2\">$column_1</$header_1>{endrepeat}");
  EXPECT_EQ(ConversionText(ConvertExcelFileToXML(S, FileURL(Dir / "in.xlsx"))), u"<id when=\"2006-05-31\">7</id>");
  S->setWorksheet(u"Nothing");
  try {
    ConvertExcelFileToXML(S, FileURL(Dir / "in.xlsx"));
    FAIL() << "no error";
  } catch (const QuillException& E) {
    // Compared as a whole: the message starts with the worksheet's name, not with the file's path.
    EXPECT_EQ(E.MessageW(), u"Nothing\r\n\r\nCannot open the worksheet.");
  }
  // S still names the missing worksheet, so this checks the quiet counterpart of the error above.
  EXPECT_EQ(CreateExcelTableWriter(S, FileURL(Dir / "in.xlsx"), 5, false)->getRowCount(), 0);
}

}  // namespace
