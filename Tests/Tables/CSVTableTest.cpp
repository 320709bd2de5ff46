// The CSV table reader: splitting, cell texts, decoding, files and the
// delimiter list.
#include <gtest/gtest.h>

#include <fstream>

#include "IO/URL_y.h"
#include "Support/TempFolder.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"
#include "Tables/TableCSV_y.h"
#include "TablesTestSupport.h"

namespace {

// Show puts each row in brackets and parts its cells with "|". Short rows are filled up to the
// widest: "1,2,3\n4" reads [1|2|3][4||]. "\r\n" is one line break but "\n\r" is two, so "x\n\ry"
// has an empty row in the middle, while line breaks at the end add no rows.
TEST(CSVTable, SplittingAndCells) {
  struct {
    // A view made from a literal ends at its first NUL, so the case that holds one passes its
    // length, 5, to keep the "b,c" behind it.
    StringView Text;
    Char Delimiter;
    StringView Expected;
    // The width of the widest row; text of nothing but line breaks has no rows and gives 0.
    Integer Columns;
  } Cases[] = {
      {u"", u',', u"", 0},
      {u"\r\n\n\r", u',', u"", 0},
      {u"a,b\r\nc", u',', u"[a|b][c|]", 2},
      {u"a,b\n\n\n", u',', u"[a|b]", 2},
      {u"a\n\nb", u',', u"[a][][b]", 1},
      {u"x\n\ry", u',', u"[x][][y]", 1},
      {u"x\r\ry\r", u',', u"[x][][y]", 1},
      {u"  \n", u',', u"[]", 1},  // a row of blanks is a row
      {u"\"a,b\",c", u',', u"[a,b|c]", 2},
      {u"\"line1\r\nline2\"", u',', u"[line1\r\nline2]", 1},
      {u"  \" a \"  ", u',', u"[ a ]", 1},
      {u"\"a\"\"b\"", u',', u"[a\"b]", 1},
      {u"a\"\"b", u',', u"[a\"b]", 1},
      {u"\"\"\"\"", u',', u"[\"]", 1},
      {u"ab\"c,d\ne", u',', u"[ab\"c,d\ne]", 1},
      {u"x,\"", u',', u"[x|]", 2},
      {u"x,\"abc", u',', u"[x|abc]", 2},
      {u"x,abc\"", u',', u"[x|abc]", 2},
      {u" a \t b ", u'\t', u"[a|b]", 2},
      {u"a;b,c", u';', u"[a|b,c]", 2},
      {u"a|b|", u'|', u"[a|b|]", 3},
      {u"a b", u' ', u"[a|b]", 2},
      {StringView(u"a\0b,c", 5), u',', u"[ab|c]", 2},
      {u"1,2,3\n4", u',', u"[1|2|3][4||]", 3},
  };
  for (const auto& C : Cases) {
    auto T = New<CyTableCSV>(String(C.Text), C.Delimiter);
    EXPECT_EQ(Show(T), C.Expected) << Narrow(C.Text);
    EXPECT_EQ(T->getColumnCount(), C.Columns) << Narrow(C.Text);
  }
  // The quote inside the text stays and is escaped, while the one at the end is dropped.
  auto T = New<CyTableCSV>(String(u"&<>\"'x\""), u',');
  EXPECT_EQ(T->getRows(0)->getCellsXMLValueEscaped(0), u"&amp;&lt;&gt;&quot;&apos;x");
  // An index beyond the row's cells gives empty text, not an error.
  EXPECT_EQ(T->getRows(0)->getCells(7), u"");
}

class CSVFile : public ::testing::Test {
 protected:
  // The unnamed stream closes at the end of its statement, so the bytes are in the file before the
  // URL is returned. Binary mode keeps marks and line breaks as given.
  Ref<IyURL> Write(const char* Name, const std::string& Bytes) {
    std::ofstream(Dir / Name, std::ios::binary) << Bytes;
    return FileURL(Dir / Name);
  }
  TyTempFolder Dir;
};

TEST_F(CSVFile, EncodingsAndMarks) {
  // A UTF-8 mark goes also when the file is read with a code page.
  const Ref<IyURL> UTF8 = Write("u.csv", "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9,b\r\nc,d\r\n");
  EXPECT_EQ(Show(New<CyTableCSV>(UTF8, u',', Encodings()->getEncodingByName(u"utf-8"), true)),
            u"[\u00e9t\u00e9|b][c|d]");
  // Here each byte is a character of its own, so C3 A9 reads as U+00C3 U+00A9 instead of U+00E9.
  EXPECT_EQ(Show(New<CyTableCSV>(UTF8, u',', Encodings()->getEncodingByName(u"ISO-8859-1"), true)),
            u"[\u00c3\u00a9t\u00c3\u00a9|b][c|d]");
  // The length is given because the bytes contain NULs: 2 for the mark and 2 for each of three
  // characters make 8. The literal is split after \xFE, as the hex escape would otherwise take in
  // the "a".
  const Ref<IyURL> UTF16 = Write("w.csv", std::string("\xFF\xFE"
                                                      "a\0;\0b\0",
                                                      8));
  EXPECT_EQ(Show(New<CyTableCSV>(UTF16, u';', Encodings()->getEncodingByName(u"UTF-16LE"), true)), u"[a|b]");
  // Bytes that are no UTF-8 become U+FFFD in their own cell; no cell moves.
  const Ref<IyURL> Latin = Write("l.csv", "caf\xE9,x\n\xFF,y");
  // E9 opens a multi-byte sequence that the comma breaks off; the comma must still part the cells.
  EXPECT_EQ(Show(New<CyTableCSV>(Latin, u',', UTF8Encoding(), true)), u"[caf\uFFFD|x][\uFFFD|y]");
}

// A file larger than the decoder's buffer, in two-byte characters: every
// cell reads as the text decoded in one piece.
TEST_F(CSVFile, LargeNonASCIIFileReadsAsDecodedWhole) {
  std::string Bytes;
  // Rows grow as the number gains digits, so two-byte characters do not keep one fixed alignment
  // to the buffer's end. The loop stops once 3 MiB are reached.
  for (int I = 0; Bytes.size() < (3u << 20); ++I)
    Bytes += std::to_string(I) +
             ",\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xB8,\"\xD0\xBC\xD0\xB8\xD1\x80, x\"\r\n";
  const Ref<IyURL> URL = Write("big.csv", Bytes);
  EXPECT_EQ(Show(New<CyTableCSV>(URL, u',', UTF8Encoding(), true)),
            Show(New<CyTableCSV>(UTF8ToCharLenient(Bytes), u',')));
}

TEST_F(CSVFile, FilesThatCannotBeRead) {
  const Ref<IyURL> Missing = FileURL(Dir / "none.csv");
  try {
    New<CyTableCSV>(Missing, u',', UTF8Encoding(), true);
    // Without this the test would pass if the constructor did not throw.
    FAIL() << "no error";
  } catch (const QuillException& E) {
    EXPECT_NE(E.MessageW().find(u"none.csv\r\n\r\nCannot open the file."), String::npos);
  }
  // The last argument decides: true raises the error, false turns the same missing file into an
  // empty table.
  EXPECT_EQ(New<CyTableCSV>(Missing, u',', UTF8Encoding(), false)->getRowCount(), 0);
  // This file can be opened, which leaves the encoding's name as the cause of the exception.
  const Ref<IyURL> Exists = Write("e.csv", "a,b");
  EXPECT_THROW(New<CyTableCSV>(Exists, u',', Encodings()->getEncodingByName(u"no-such-encoding"), true),
               QuillException);
}

TEST(CSVDelimiters, NamesAndValues) {
  const Ref<IyDelimiters> D = GetDelimiters();
  // Asserted, not just expected, because index 4 is read next.
  ASSERT_EQ(D->getCount(), 5);
  EXPECT_EQ(D->getDelimiters(4)->getName(), u"Tab");
  EXPECT_EQ(D->getDelimiters(4)->getValue(), u'\t');
  EXPECT_EQ(D->Value2Name(u';'), u"Semicolon");
  EXPECT_EQ(D->Value2Name(u'#'), u"");
}

}  // namespace
