// A syntax from a sample document: the inferred grammar converted, the
// text of an open editor in place of the file, and the failures.
#include "Grammars/GrammarSources_y.h"
#include "Grammars/XMLFile2Syntax_y.h"
#include "GrammarTestSupport.h"
#include "XML/MSXMLFactory_y.h"
#include "XML/XMLInputData_y.h"

namespace {

// Converter and Error are shared by the conversions of one test, so a test that converts twice
// clears Error in between. Each result gets a blob of its own.
class XMLFile2SyntaxTest : public GrammarTest {
 protected:
  TySyntaxResult Convert(const String& Document, bool& Ok) {
    const Ref<CyBlobByMemory> Blob = New<CyBlobByMemory>();
    // Success comes back through Ok and not through the result, because a failed conversion still
    // returns a result whose bytes can be checked.
    Ok = Converter->TranslateURL(u"ignored", Document, u"", Ref<IyBlob>(Blob), nullptr, Error);
    return TySyntaxResult(Blob);
  }
  Ref<CyXMLFile2Syntax> Converter = New<CyXMLFile2Syntax>();
  Ref<IyXMLErr> Error;
};

TEST_F(XMLFile2SyntaxTest, SyntaxOfTheDocumentsNames) {
  const String Doc = Put("doc.xml",
                         "<b:book xmlns:b='urn:b' id='1'><b:title>T</b:title><chapter><para/></chapter>"
                         "</b:book>");
  std::vector<std::string> Events;
  Converter->setOnOpen([&](IyObject*, StringView U) { Events.push_back("open " + CharToUTF8Lenient(String(U))); });
  Converter->setOnClose([&](IyObject*, StringView U) { Events.push_back("close " + CharToUTF8Lenient(String(U))); });
  bool Ok = false;
  const TySyntaxResult R = Convert(Doc, Ok);
  ASSERT_TRUE(Ok) << CharToUTF8Lenient(Error->getReason());
  const Ref<TxXMLSyntax> S = R.Syntax();
  ASSERT_TRUE(S);
  EXPECT_EQ(S->getVersion(), CurrentSyntaxVersion());
  EXPECT_EQ(S->getSchemaURL(), Doc);
  // The root is the one global element; its type allows the children
  // seen and the optional attribute.
  EXPECT_EQ(R.Xml(u"elements"), "<elements><element name=\"{urn:b}book\" type=\"{urn:b}book-type-1\"/></elements>");
  const std::string Book = R.Xml(u"types/complexType[@name='{urn:b}book-type-1']");
  EXPECT_NE(Book.find("<attribute name=\"id\" use=\"optional\""), std::string::npos) << Book;
  EXPECT_NE(Book.find("<element name=\"chapter\""), std::string::npos) << Book;
  EXPECT_NE(Book.find("<element name=\"{urn:b}title\""), std::string::npos) << Book;
  EXPECT_EQ(R.Xml(u"namespacePrefixes/namespacePrefix[@uri='urn:b']/@prefix"), "prefix=\"b\"");
  const std::string D = CharToUTF8Lenient(Doc);
  // Comparing whole vectors fixes number and order as well: the document is opened once and closed
  // once.
  EXPECT_EQ(Events, (std::vector<std::string>{"open " + D, "close " + D}));
}

TEST_F(XMLFile2SyntaxTest, UnsavedEditorTextIsUsed) {
  const String Doc = Put("doc.xml", "<onDisk/>");
  // The opener is set through a free function and refers to the local Doc, so it must be taken out
  // again before the test ends.
  SetGrammarSourceOpener([&](const Ref<IyURL>& U) -> Ref<IyRewindableInputStream> {
    if (U->getToStr() == Doc)
      return New<CyXMLInputDataFromAnsiString>(AnsiString("<inEditor><unsaved/></inEditor>"))
          ->OpenRewindableInputStream();
    return OpenXMLInputDataForURL(U)->OpenRewindableInputStream();
  });
  bool Ok = false;
  const TySyntaxResult R = Convert(Doc, Ok);
  // Reset ahead of ASSERT_TRUE, which returns from the test on failure and would leave the opener
  // in place for later tests.
  SetGrammarSourceOpener(nullptr);
  ASSERT_TRUE(Ok);
  // The file on disk has the root onDisk, so inEditor can only come from the opener's text.
  EXPECT_EQ(R.Xml(u"elements"), "<elements><element name=\"inEditor\" type=\"inEditor-type-1\"/></elements>");
}

TEST_F(XMLFile2SyntaxTest, Failures) {
  bool Ok = true;
  const String Bad = Put("bad.xml", "<r>\n<a></b></r>");
  EXPECT_TRUE(Convert(Bad, Ok).Bytes().empty());
  EXPECT_FALSE(Ok);
  ASSERT_TRUE(Error);
  EXPECT_EQ(Error->getLocation()->getURL(), Bad);
  EXPECT_EQ(Error->getLocation()->getLine(), 2);

  // A document that cannot be opened still gives an error at its URL.
  Error = nullptr;
  // URL only forms the address. Without a Put there is no such file.
  const String Gone = URL("gone.xml");
  Convert(Gone, Ok);
  EXPECT_FALSE(Ok);
  ASSERT_TRUE(Error);
  EXPECT_EQ(Error->getLocation()->getURL(), Gone);
  EXPECT_NE(Error->getReason().find(u"gone.xml"), String::npos);
}

}  // namespace
