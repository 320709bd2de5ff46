#include <gtest/gtest.h>

#include "IO/MIMETypes_y.h"
#include "Platform/MIMETypes/MIMETypesFile.h"

namespace {

// Puts a table of the test's own in place for one test.
class MIMETypes : public ::testing::Test {
 protected:
  void Use(std::string_view Text) { _Old = SetMIMETable(TyMIMETable::FromText(Text)); }
  void TearDown() override { SetMIMETable(_Old); }

 private:
  std::shared_ptr<const TyMIMETable> _Old;
};

constexpr std::string_view Table =
    "# a comment line\n"
    "application/xml\t\txml xsd   # the schema too\n"
    "Text/Plain  txt\n"
    "application/x-ignored\n"
    "not-a-type  abc\n"
    "application/other  xml\n";

TEST_F(MIMETypes, ExtensionsToTypes) {
  Use(Table);
  EXPECT_EQ(FileExtToMIME(u".xml", u"d"), u"application/xml");  // the first line naming it wins
  EXPECT_EQ(FileExtToMIME(u".XSD", u"d"), u"application/xml");
  EXPECT_EQ(FileExtToMIME(u".txt", u"d"), u"text/plain");
  EXPECT_EQ(FileExtToMIME(u".abc", u"d"), u"d");
  EXPECT_EQ(FileExtToMIME(u"xml", u"d"), u"d");
  EXPECT_EQ(FileExtToMIME(u"", u"d"), u"d");
  // The built-in type of ".po" applies with exact case only.
  EXPECT_EQ(FileExtToMIME(u".po", u"d"), u"tavrix/po");
  EXPECT_EQ(FileExtToMIME(u".PO", u"d"), u"d");
  Use("text/x-po po\n");
  EXPECT_EQ(FileExtToMIME(u".po", u"d"), u"text/x-po");
}

TEST_F(MIMETypes, URLsAndTypesToExtensions) {
  Use(Table);
  EXPECT_EQ(URLToMIME(u"http://server/a/b.xml?q#f", u"d"), u"application/xml");
  EXPECT_EQ(URLToMIME(u"file:///home/README", u"d"), u"d");
  EXPECT_EQ(URLToMIME(u"urn:x:a.xml", u"d"), u"d");
  // An empty password stays in the host: the name still has its type.
  EXPECT_EQ(URLToMIME(u"ftp://guest:@server/a.xml", u"d"), u"application/xml");
  EXPECT_EQ(MIMEToFileExt(u"application/xml", u".d"), u".xml");
  EXPECT_EQ(MIMEToFileExt(u"TEXT/PLAIN", u".d"), u".txt");
  EXPECT_EQ(MIMEToFileExt(u"image/none", u".d"), u".d");
}

TEST_F(MIMETypes, SystemTableAndMissingFile) {
  Use("");
  SetMIMETable(nullptr);  // the system's table on next use
  if (FILE* F = fopen("/etc/mime.types", "r")) {
    fclose(F);
    EXPECT_EQ(FileExtToMIME(u".xml", u"d"), u"application/xml");
  }
  SetMIMETable(TyMIMETable::FromText(ReadMIMETypesFile("/no/such/mime.types")));
  EXPECT_EQ(FileExtToMIME(u".xml", u"d"), u"d");
  EXPECT_EQ(FileExtToMIME(u".po", u"d"), u"tavrix/po");
}

}  // namespace
