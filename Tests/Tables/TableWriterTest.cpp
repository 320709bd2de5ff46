// The template writer over in-memory tables: the template language, the
// row settings, the headers and the default template.
#include <gtest/gtest.h>

#include "Tables/TableCSV_y.h"
#include "Tables/TableWriter_y.h"

namespace {

// A table whose rows are the lines of Text and whose cells are separated by
// "|" (no quoting needed in these tests).
Ref<IyTable> TableOf(StringView Text) { return New<CyTableCSV>(String(Text), u'|'); }

String Write(const Ref<IyTable>& Table, StringView Template, Integer HeaderRow = -1, Integer Starts = 0,
             Integer Ends = -1, Integer Max = -1) {
  auto W = New<CyTableWriter>(Table);
  W->setMaxRowCount(Max);
  W->setRowContainingHeaders(HeaderRow);
  W->setRowDataStarts(Starts);
  W->setRowDataEnds(Ends);
  W->setTemplate(Template);
  String XML = u"old";
  W->WriteToXML(XML);
  return XML;
}

TEST(TableWriter, TemplateLanguage) {
  const Ref<IyTable> ABC = TableOf(u"a\nb\nc");
  struct {
    StringView Template;
    StringView Expected;
  } Cases[] = {
      {u"", u""},
      {u"a", u"a"},
      {u"a\r\n", u"a\r\n"},
      {u"x{repeat}y{endrepeat}z", u"xyyyz"},
      {u"{repeat}\r\n$column_1\r\n{endrepeat}\r\n", u"a\r\nb\r\nc\r\n"},
      // Blanks around a marker alone on its line go with the line break.
      {u"<r>\r\n  {repeat}\t\r\n<i>$index</i>\r\n {endrepeat}\r\n</r>",
       u"<r>\r\n<i>1</i>\r\n<i>2</i>\r\n<i>3</i>\r\n</r>"},
      // Either marker may open or close a section.
      {u"{endrepeat}$(index){repeat}", u"123"},
      // An odd count of markers: everything once, markers as text, only
      // header variables replaced.
      {u"{repeat}$column_1 $header_1", u"{repeat}$column_1 header_1\r\n"},
      // Comments only in the first column; a LF alone does not end a line.
      {u"// gone\r\n  // kept\r\nx", u"  // kept\r\nx"},
      {u"// one line\nstill the comment", u""},
      // Index and cell variables stay as written outside repeated sections.
      {u"$index $(index) $column_1{repeat}{endrepeat}", u"$index $(index) $column_1"},
      {u"{repeat}$COLUMN_1$Column_1_Unescaped{endrepeat}", u"aabbcc"},
      {u"{repeat}$column_2|{endrepeat}", u"$column_2|$column_2|$column_2|"},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(Write(ABC, C.Template), C.Expected) << std::string(C.Template.begin(), C.Template.end());
  EXPECT_EQ(Write(ABC, u"x{repeat}y{endrepeat}z", -1, 0, -1, 0), u"xz");
}

TEST(TableWriter, ColumnNumbersAboveNineAndEscaping) {
  const Ref<IyTable> T = TableOf(u"1|2|3|4|5|6|7|8|9|10|11|&<>\"'");
  EXPECT_EQ(Write(T, u"{repeat}$column_12=$column_1,$column_12_unescaped,$column_1x{endrepeat}"),
            u"&amp;&lt;&gt;&quot;&apos;=1,&<>\"',1x");
}

TEST(TableWriter, ValuesAreInsertedAfterScriptsAndCutting) {
  // A cell's text is never cut or run; a variable name inside a value is
  // replaced when its own turn comes later.
  const Ref<IyTable> T = TableOf(u"{script}1{endscript}|{repeat}|$column_1|$index");
  EXPECT_EQ(Write(T, u"{repeat}[$column_1][$column_2]{endrepeat}"), u"[{script}1{endscript}][{repeat}]");
  EXPECT_EQ(Write(T, u"{repeat}$column_3{endrepeat}"), u"{script}1{endscript}");
  EXPECT_EQ(Write(T, u"{repeat}$column_4{endrepeat}"), u"1");
  // Where a replacement makes another variable out of the text around it,
  // that one is replaced in its turn: "$column_1" + "_unescaped" is the raw
  // variable, "$i" + "ndex" the index.
  const Ref<IyTable> U = TableOf(u"2|_unescaped|x");
  EXPECT_EQ(Write(U, u"{repeat}$column_1$column_2{endrepeat}"), u"2");
  EXPECT_EQ(Write(U, u"{repeat}$column_3$column_1$column_2{endrepeat}"), u"x2");
  const Ref<IyTable> V = TableOf(u"a|$column_1_unescaped");
  EXPECT_EQ(Write(V, u"{repeat}<$column_2>{endrepeat}"), u"<a>");
  const Ref<IyTable> W = TableOf(u"ndex|b");
  EXPECT_EQ(Write(W, u"{repeat}$i$column_1{endrepeat}"), u"1");
}

TEST(TableWriter, RowSettings) {
  const Ref<IyTable> T = TableOf(u"h1|h2\n1|2\n3|4\n5|6");
  auto W = New<CyTableWriter>(T);
  W->setRowDataStarts(-5);
  EXPECT_EQ(W->getRowDataStarts(), 0);
  W->setRowDataStarts(99);
  EXPECT_EQ(W->getRowDataStarts(), 4);
  EXPECT_EQ(W->getActualRowCount(), 0);
  W->setRowDataEnds(-7);
  EXPECT_EQ(W->getRowDataEnds(), -1);
  W->setRowContainingHeaders(10);
  EXPECT_EQ(W->getRowContainingHeaders(), 10);
  EXPECT_EQ(W->getHeaders(1), u"header_2");
  // Data from row 1 to row 2, the header row inside the range written too.
  EXPECT_EQ(Write(T, u"{repeat}$index:$column_1;{endrepeat}", 0, 1, 2), u"1:1;2:3;");
  EXPECT_EQ(Write(T, u"{repeat}$column_1;{endrepeat}", 0, 0, -1, 2), u"h1;1;");
  EXPECT_EQ(Write(T, u"{repeat}$column_1;{endrepeat}", 0, 3, 1), u"");
  EXPECT_EQ(Write(T, u"{repeat}$column_1;{endrepeat}", 0, 0, -1, -3), u"");
}

TEST(TableWriter, HeadersFallBackPerColumn) {
  const Ref<IyTable> T = TableOf(u"id||a&b\n1|2|3");
  EXPECT_EQ(Write(T, u"$header_1 $header_2 $header_3 $header_3_unescaped $header_4", 0),
            u"id header_2 a&amp;b a&b $header_4");
  EXPECT_EQ(Write(T, u"$header_1", -1), u"header_1");
}

TEST(TableWriter, DefaultTemplate) {
  const Ref<IyTable> T = TableOf(u"id|name\n1|Ann\n2|Bob");
  const String Template = CyTableTemplateCreator::CreateTableTemplate(T);
  EXPECT_NE(Template.find(u"\t<item $header_1=\"$column_1\" $header_2=\"$column_2\">\r\n"), String::npos);
  EXPECT_EQ(Write(T, Template, 0, 1),
            u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<root>\r\n"
            u"\t<item id=\"1\" name=\"Ann\">\r\n\t\t<id>1</id>\r\n\t\t<name>Ann</name>\r\n\t</item>\r\n"
            u"\t<item id=\"2\" name=\"Bob\">\r\n\t\t<id>2</id>\r\n\t\t<name>Bob</name>\r\n\t</item>\r\n"
            u"</root>\r\n");
  const String Plain = Write(T, Template, -1, 1);
  EXPECT_NE(Plain.find(u"<item header_1=\"1\" header_2=\"Ann\">"), String::npos);
  EXPECT_NE(Plain.find(u"<header_2>Bob</header_2>"), String::npos);
}

TEST(TableWriter, EmptyTableWritesTheStaticText) {
  EXPECT_EQ(Write(New<CyTableNIL>(), u"<a>{repeat}$column_1{endrepeat}</a>"), u"<a></a>");
  Ref<IyFastStringList> Parts;
  auto W = New<CyTableWriter>(New<CyTableNIL>());
  W->setTemplate(u"a{repeat}b{endrepeat}c");
  ASSERT_TRUE(W->SplitTemplate(Parts));
  EXPECT_EQ(Parts->getCount(), 3);
  EXPECT_EQ(Parts->getValues(1), u"b");
  W->setTemplate(u"a{repeat}b");
  EXPECT_FALSE(W->SplitTemplate(Parts));
}

}  // namespace
