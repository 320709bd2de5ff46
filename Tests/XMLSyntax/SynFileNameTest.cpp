#include <gtest/gtest.h>

#include "System/Utf_y.h"
#include "XMLSyntax/XMLSyntaxManagerSynFileLocalURLCreator_y.h"

namespace {

using Creator = CyXMLSyntaxManagerSynFileLocalURLCreator;

TEST(SynFileName, EscapesWhatAFileNameCannotHold) {
  struct TyCase {
    StringView URL, Name;
  };
  const TyCase Cases[] = {
      {u"file:///C:/Schemas/order_v1.xsd", u"file_3A2F2F2F_C_3A2F_Schemas_2F_order_5F_v1.xsd"},
      {u"file:///C:/My Schemas/a#b.dtd", u"file_3A2F2F2F_C_3A2F_My%20Schemas_2F_a%23b.dtd"},
      {u"a__b", u"a_5F5F_b"},
      {u"a:/b", u"a_3A2F_b"},
      {u"x\u00e9\u4e2d|y\"z", u"x\u00e9\u4e2d_7C_y_22_z"},
      {u"q?x=1&y=%7E", u"q_3F_x%3D1%26y%3D%257E"},
      {u"\t\n", u"_090A_"},
  };
  for (const TyCase& C : Cases) EXPECT_EQ(Creator::ConvertURLToFileNameExt(C.URL), C.Name);
  // On disk the name stands unescaped.
  EXPECT_EQ(Creator::ConvertURLToFileName(u"file:///C:/My Schemas/a#b.dtd"),
            u"file_3A2F2F2F_C_3A2F_My Schemas_2F_a#b.dtd");
}

TEST(SynFileName, LocalURLDropsUserInformationButKeepsQueryAndFragment) {
  const auto Folder = New<CyLocalURL>(StringView(u"file:///tmp/syn/"));
  const auto Name = [&](StringView URL) {
    return GetSynFileLocalURLCreator()->GetSynFileLocalURL(Folder, New<CyURL>(URL))->getToStr();
  };
  const String Plain = Name(u"http://example.org/s/a.xsd");
  EXPECT_EQ(Plain, u"file:///tmp/syn/http_3A2F2F_example.org_2F_s_2F_a.xsd.syn");
  EXPECT_EQ(Name(u"http://joe:secret@example.org/s/a.xsd"), Plain);
  EXPECT_NE(Name(u"http://example.org/s/a.xsd?v=2"), Plain);
  EXPECT_NE(Name(u"http://example.org/s/a.xsd#top"), Name(u"http://example.org/s/a.xsd?v=2"));
}

TEST(SynFileName, LongNamesGetAStableHashedFormWithinTheLimit) {
  const auto Bytes = [](StringView S) { return CharToUTF8Lenient(S).size() + 4; };  // with ".syn"
  // Right at the limit a name stays plain; one code unit more hashes it.
  const String AtLimit = String(251, u'a');
  EXPECT_EQ(Creator::ConvertURLToFileName(AtLimit), AtLimit);
  const String Long = u"http://example.org/" + String(400, u'\u00e9') + u"/x_y.xsd";
  const String LongOther = u"http://example.org/" + String(400, u'\u00e9') + u"/x_z.xsd";
  const String Hashed = Creator::ConvertURLToFileName(Long);
  EXPECT_LE(Bytes(Hashed), 255u);
  EXPECT_EQ(Hashed, Creator::ConvertURLToFileName(Long));  // stable
  EXPECT_NE(Hashed, Creator::ConvertURLToFileName(LongOther));
  EXPECT_LE(Bytes(Creator::ConvertURLToFileName(AtLimit + u"a")), 255u);
  EXPECT_NE(Creator::ConvertURLToFileName(AtLimit + u"a").find(u"__"), String::npos);
  // The marker "__" never occurs in a plain name, so no URL's plain name
  // can equal a hashed one.
  for (const StringView URL : {u"__", u"_:_/", u"a_b__c", u"_"})
    EXPECT_EQ(Creator::ConvertURLToFileName(URL).find(u"__"), String::npos);
  // The cut never splits a character: the result is valid UTF-16.
  EXPECT_NO_THROW(UTF8ToCharStrict(CharToUTF8Lenient(Hashed)));
  EXPECT_EQ(SHA256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(SHA256Hex(std::string(1000, 'a')).substr(0, 16), "41edece42d63e8d9");
}

}  // namespace
