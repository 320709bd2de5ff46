// The copies that the grammar generation hands the converter: the root start
// tag of a plain XML document loses its XML Schema instance attributes (line
// breaks kept), everything else is copied byte for byte, and no copy outlives
// the wrapper, also when an input cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "IO/Folders_y.h"
#include "Support/TempFolder.h"
#include "Sync/TrangProcessor_y.h"
#include "System/Utf_y.h"
#include "Text/Streams_y.h"
#include "XMLProcessor/Redirector_y.h"

namespace {

const std::string XSINS = "http://www.w3.org/2001/XMLSchema-instance";

class TrangInputWrapperTest : public ::testing::Test {
 protected:
  String Write(const std::string& Name, const std::string& Bytes) {
    std::ofstream(Dir / Name, std::ios::binary) << Bytes;
    const String URL = UTF8ToCharStrict("file://" + (Dir / Name).string());
    RedirectorInstance()->RemoveFromCache(New<CyURL>(URL));
    return URL;
  }
  // The bytes the pump writes for a file of that name.
  std::string Pumped(const std::string& Name, const std::string& Bytes) {
    const Ref<IyURL> URL = New<CyURL>(Write(Name, Bytes));
    AnsiString Out;
    {
      Ref<IyOutputStream> S = New<CyAnsiStringOutputStream>(Out);
      CyTrangInputWrapperStreamPump::Pump(URL, RedirectorInstance()->OpenAsRewindableInputStream(URL), S);
      FinishIfFinishable(S);
    }
    return Out;
  }
  // The files in the private Trang folder.
  std::vector<std::string> Copies() {
    std::vector<std::string> Names;
    for (const auto& E : std::filesystem::directory_iterator(CharToUTF8Lenient(UserTrangPath(true))))
      Names.push_back(E.path().filename().string());
    return Names;
  }
  TyTempFolder Dir;
  TyTempFolder Cache;
  TyScopedEnv CacheHome{"XDG_CACHE_HOME", Cache.String()};
};

// The text with the first Attribute in it replaced by blanks, line breaks
// kept.
template <class S>
S Blanked(S Text, const S& Attribute) {
  const size_t At = Text.find(Attribute);
  for (size_t I = At; I < At + Attribute.size(); ++I)
    if (Text[I] != '\r' && Text[I] != '\n') Text[I] = ' ';
  return Text;
}

TEST_F(TrangInputWrapperTest, OnlyTheInstanceAttributesOfThePlainRootTagAreBlanked) {
  const std::string Multi = "<r xmlns:i='" + XSINS +
                            "' xmlns:ix='urn:x' ix:n='1' i:schemaLocation='urn:a\r\n  a.xsd' b='2'><c i:type='t'/></r>";
  const std::string Latin = "<?xml version='1.0' encoding='ISO-8859-1'?><r xmlns:xsi='" + XSINS +
                            "' xsi:noNamespaceSchemaLocation='l.xsd' b='\xe9'/>";
  const std::string Usual = "<r xmlns:xsi='" + XSINS + "' xsi:noNamespaceSchemaLocation=\"r.xsd\" a='1'/>";
  const std::string Unchanged[][2] = {
      // No binding of the namespace: byte for byte, stray bytes included.
      {"plain.xml", "<r xsi:a='1'>\xff</r>"},
      // A DTD and an XML Schema are no plain XML documents.
      {"g.dtd", "<!ELEMENT r EMPTY>\n<!-- xsi:a='1' -->"},
      {"s.xsd", "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' xmlns:xsi='" + XSINS +
                    "' xsi:schemaLocation='urn:x x.xsd'/>"},
  };
  struct TyCase {
    const char* Name;
    std::string In, Out;
  } Cases[] = {
      // The usual prefix; the declaration of the prefix itself stays.
      {"xsi.xml", Usual, Blanked(Usual, std::string("xsi:noNamespaceSchemaLocation=\"r.xsd\""))},
      // Another prefix: "ix:" only begins with the same letter and stays; a
      // value across lines keeps its line break; a child's i:type stays.
      {"i.xml", Multi, Blanked(Multi, std::string("i:schemaLocation='urn:a\r\n  a.xsd'"))},
      // Written back in the document's own encoding.
      {"latin.xml", Latin, Blanked(Latin, std::string("xsi:noNamespaceSchemaLocation='l.xsd'"))},
      {Unchanged[0][0].c_str(), Unchanged[0][1], Unchanged[0][1]},
      {Unchanged[1][0].c_str(), Unchanged[1][1], Unchanged[1][1]},
      {Unchanged[2][0].c_str(), Unchanged[2][1], Unchanged[2][1]},
  };
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    EXPECT_EQ(Pumped(C.Name, C.In), C.Out);
  }
}

// A UTF-16 document keeps its byte-order mark, so the copy reads as the
// original does.
TEST_F(TrangInputWrapperTest, AUTF16CopyKeepsItsMark) {
  auto UTF16 = [](const std::u16string& S) {
    std::string B = "\xff\xfe";
    for (char16_t C : S) B += {static_cast<char>(C & 0xff), static_cast<char>(C >> 8)};
    return B;
  };
  const std::u16string Text =
      u"<r xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' xsi:noNamespaceSchemaLocation='a.xsd'/>";
  EXPECT_EQ(Pumped("u.xml", UTF16(Text)),
            UTF16(Blanked(Text, std::u16string(u"xsi:noNamespaceSchemaLocation='a.xsd'"))));
}

TEST_F(TrangInputWrapperTest, CopiesLiveAsLongAsTheWrapper) {
  Ref<IyURLs> URLs = New<CyURLs>();
  URLs->Insert(New<CyURL>(Write("b.xml", "<b/>")));
  URLs->Insert(New<CyURL>(Write("a.xml", "<a/>")));
  {
    Ref<CyTrangInputWrapper> W = New<CyTrangInputWrapper>(URLs);
    ASSERT_EQ(W->getCount(), 2);
    EXPECT_EQ(Copies().size(), 2u);
    // In the order of the inputs, under escaped GUID names without
    // extension, joined by one blank.
    const String First = W->getURLs(0)->getToStr(), Second = W->getURLs(1)->getToStr();
    EXPECT_EQ(W->getText(u" "), First + u" " + Second);
    EXPECT_EQ(First.rfind(u"%7B"), First.size() - 42);
    std::ifstream In(CharToUTF8Lenient(URLToPathOrURL(W->getURLs(0))), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(In), {}), "<a/>");
    W->Remove(URLs->getURLs(0));
    EXPECT_EQ(Copies().size(), 1u);
    EXPECT_THROW(W->Remove(URLs->getURLs(0)), EAssertionFailed);
  }
  EXPECT_TRUE(Copies().empty());
}

// An input that cannot be read raises while the wrapper is made; the copies
// made before it are gone.
TEST_F(TrangInputWrapperTest, AFailingInputLeavesNoCopy) {
  Ref<IyURLs> URLs = New<CyURLs>();
  URLs->Insert(New<CyURL>(Write("a.xml", "<a/>")));
  URLs->Insert(New<CyURL>(Write("b.xml", "<b/>")));
  URLs->Insert(New<CyURL>(UTF8ToCharStrict("file://" + (Dir / "c-missing.xml").string())));
  EXPECT_THROW(New<CyTrangInputWrapper>(URLs), Exception);
  EXPECT_TRUE(Copies().empty());
}

}  // namespace
