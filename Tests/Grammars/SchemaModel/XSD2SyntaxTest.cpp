// The XML Schema converter's entry point: the repair of the main schema
// document before it is read, the target namespace, events and errors.
#include "Grammars/GrammarTestSupport.h"
#include "Grammars/XSD2Syntax_xT.h"

#include <tuple>

namespace {

// Converts schema files through the entry point TranslateURL and keeps the error of the last
// conversion for the tests to examine. Converter and error belong to the fixture, so handlers set
// on the converter stay in force for later conversions in the same test.
class XSD2SyntaxTest : public GrammarTest {
 protected:
  // The outcome comes back in two ways: Ok tells whether the conversion succeeded, and the result
  // wraps the memory blob the syntax was written to. After a failure the blob is expected to be
  // empty, so a test should look at Ok before it queries the result.
  TySyntaxResult Convert(const String& Schema, bool& Ok) {
    const Ref<CyBlobByMemory> Blob = New<CyBlobByMemory>();
    Ok = Converter->TranslateURL(CurrentSyntaxVersion(), Schema, Ref<IyBlob>(Blob), nullptr, Error);
    return TySyntaxResult(Blob);
  }
  Ref<TxXSD2Syntax> Converter = New<TxXSD2Syntax>();
  // Null as long as no conversion has reported an error, so it is tested before it is used in a
  // message.
  Ref<IyXMLError> Error;
};

// A std::string, not a character pointer, so that the literals in the tests can be joined to it
// with a plus sign.
const std::string XS = "xmlns:xs='http://www.w3.org/2001/XMLSchema'";

TEST_F(XSD2SyntaxTest, RepairOfTheMainDocument) {
  struct TyCase {
    const char* Name;
    // The XPath is evaluated on the written syntax and the nodes found are compared as text. An
    // attribute comes out as name="value", and a path without a match gives (none).
    std::string Schema, XPath, Expected;
  };
  // Where a schema has a target namespace, the names of its global elements are written with the
  // URI in braces, so a bare r shows that there is none. In the line break case the character
  // references put a real CR, LF and tab into the value; the outer blanks go, and CR LF and the
  // tab each end as one space: urn:a b c. The name complexType_NAMELESS_1 is given to the first
  // type without a name, which is the one of element r also where s follows.
  const TyCase Cases[] = {
      {"the instance namespace as target: no target namespace",
       "<xs:schema " + XS +
           " targetNamespace='http://www.w3.org/2001/XMLSchema-instance'><xs:element name='r' "
           "type='xs:string'/></xs:schema>",
       "elements/element/@name", "name=\"r\""},
      {"an empty target namespace",
       "<xs:schema " + XS + " targetNamespace=''><xs:element name='r' type='xs:string'/></xs:schema>",
       "elements/element/@name", "name=\"r\""},
      {"a target namespace with line breaks and tabs",
       "<xs:schema " + XS +
           " targetNamespace=' urn:a&#13;&#10;b&#9;c ' elementFormDefault='qualified'><xs:element name='r' "
           "type='xs:string'/></xs:schema>",
       "@namespace", "namespace=\"urn:a b c\""},
      {"XML Schema 1.1 constructs are left out",
       "<xs:schema " + XS +
           " defaultAttributes='x'><xs:element name='r'><xs:complexType defaultAttributesApply='false'>"
           "<xs:openContent mode='interleave'><xs:any/></xs:openContent><xs:sequence><xs:element name='a' "
           "type='xs:string'/></xs:sequence><xs:assert test='true()'/></xs:complexType></xs:element></xs:schema>",
       "types/complexType[@name='complexType_NAMELESS_1']/model/complex//element/@name", "name=\"a\""},
      {"a local element's target namespace is left out beside the document element's",
       "<xs:schema " + XS +
           " targetNamespace='urn:t'><xs:element name='r'><xs:complexType><xs:sequence><xs:element name='a' "
           "targetNamespace='urn:t' type='xs:string'/></xs:sequence></xs:complexType></xs:element></xs:schema>",
       "@namespace", "namespace=\"urn:t\""},
      {"a local element's target namespace on a line of its own, beside an attribute so named",
       "<xs:schema " + XS +
           " targetNamespace='urn:t'><xs:attribute name='targetNamespace'/><xs:element name='r'><xs:complexType>"
           "<xs:sequence><xs:element name='a'\n targetNamespace='urn:t' type='xs:string'/></xs:sequence>"
           "</xs:complexType></xs:element></xs:schema>",
       "@namespace", "namespace=\"urn:t\""},
      {"XML Schema 1.1 constructs without a prefix are left out",
       "<schema xmlns='http://www.w3.org/2001/XMLSchema'><element name='r'><complexType><sequence><element "
       "name='a' type='string'/></sequence><assert test='true()'/></complexType></element></schema>",
       "types/complexType[@name='complexType_NAMELESS_1']/model/complex//element/@name", "name=\"a\""},
      {"an empty choice allows empty content",
       "<xs:schema " + XS +
           "><xs:element name='r'><xs:complexType><xs:choice/></xs:complexType></xs:element></xs:schema>",
       "types/complexType[@name='complexType_NAMELESS_1']/model/complex", "<complex/>"},
      {"an empty choice with an end tag, white space between, beside choices with children",
       "<xs:schema " + XS +
           "><xs:element name='r'><xs:complexType><xs:choice>\n  </xs:choice></xs:complexType></xs:element>"
           "<xs:element name='s'><xs:complexType><xs:choice> <xs:element name='a'/></xs:choice></xs:complexType>"
           "</xs:element></xs:schema>",
       "types/complexType[@name='complexType_NAMELESS_1']/model/complex", "<complex/>"},
      {"a whiteSpace facet is left out",
       "<xs:schema " + XS +
           "><xs:element name='r'><xs:simpleType><xs:restriction base='xs:string'><xs:whiteSpace "
           "value='collapse'/><xs:maxLength value='3'/></xs:restriction></xs:simpleType></xs:element></xs:schema>",
       "elements/element[@name='r']//datatypeRef/@maxLength", "maxLength=\"3\""},
  };
  // Each case gets a file of its own, s1.xsd, s2.xsd and so on, so no two schemas in the loop
  // share a URL.
  int N = 0;
  for (const TyCase& C : Cases) {
    bool Ok = false;
    const TySyntaxResult R = Convert(Put("s" + std::to_string(++N) + ".xsd", C.Schema), Ok);
    // Ends the test at the first schema that does not convert, since its result would have nothing
    // to query. The case's name and the converter's message tell which one it was and why.
    ASSERT_TRUE(Ok) << C.Name << ": " << (Error ? CharToUTF8Lenient(Error->getShortDisplayMessage()) : "");
    EXPECT_EQ(R.Xml(UTF8ToCharStrict(C.XPath)), C.Expected) << C.Name;
  }
}

// The prefixes a schema's first document declares on its element: the main
// document's as the converter read it, an imported one's from its file.
TEST_F(XSD2SyntaxTest, NamespacePrefixes) {
  // Two prefixes for the same URI, of which the later one, j, is expected. The main schema that
  // imports this file declares neither, so j can come only from here.
  Put("imp.xsd", "<xs:schema " + XS +
                     " xmlns:i='urn:i' xmlns:j='urn:i' targetNamespace='urn:i'><xs:element name='e' "
                     "type='xs:string'/></xs:schema>");
  struct TyCase {
    const char* Name;
    std::string Schema;
    // Each URI is paired with the text expected for its prefix attribute. The text (none) asks
    // that there be no entry for that URI.
    std::vector<std::pair<const char16_t*, std::string>> Prefixes;  // by URI
  };
  const std::string Element = "<xs:element name='r' type='xs:string'/>";
  // In the first case urn:t has the prefixes a and t and the later one wins, while urn:d is only a
  // default namespace and gets no entry. In the last case xmlns:d does not stand in the start tag
  // at all: it comes from the attribute list in the document type declaration, so it is found only
  // if defaulted attributes are taken into account.
  const TyCase Cases[] = {
      {"the later of two prefixes for one URI, a default namespace writes none",
       "<xs:schema " + XS + " xmlns:a='urn:t' xmlns:t='urn:t' xmlns='urn:d' targetNamespace='urn:t'>" + Element +
           "</xs:schema>",
       {{u"urn:t", "prefix=\"t\""}, {u"urn:d", "(none)"}, {u"http://www.w3.org/2001/XMLSchema", "prefix=\"xs\""}}},
      {"an imported schema's from its own document",
       "<xs:schema " + XS +
           " xmlns:m='urn:m' targetNamespace='urn:m'><xs:import namespace='urn:i' schemaLocation='imp.xsd'/>" +
           Element + "</xs:schema>",
       {{u"urn:m", "prefix=\"m\""}, {u"urn:i", "prefix=\"j\""}}},
      {"a declaration the document type declaration gives by default",
       "<!DOCTYPE xs:schema [<!ATTLIST xs:schema xmlns:d CDATA #FIXED 'urn:d'>]><xs:schema " + XS +
           " targetNamespace='urn:t'>" + Element + "</xs:schema>",
       {{u"urn:d", "prefix=\"d\""}}},
  };
  int N = 0;
  for (const TyCase& C : Cases) {
    bool Ok = false;
    const TySyntaxResult R = Convert(Put("p" + std::to_string(++N) + ".xsd", C.Schema), Ok);
    ASSERT_TRUE(Ok) << C.Name << ": " << (Error ? CharToUTF8Lenient(Error->getShortDisplayMessage()) : "");
    for (const auto& [URI, Prefix] : C.Prefixes)
      EXPECT_EQ(R.Xml(u"namespacePrefixes/namespacePrefix[@uri='" + String(URI) + u"']/@prefix"), Prefix)
          << C.Name << ": " << CharToUTF8Lenient(String(URI));
  }
}

TEST_F(XSD2SyntaxTest, EventsPrefixesAndErrors) {
  const String S = Put("s.xsd", "<xs:schema " + XS +
                                    " xmlns:t='urn:t' targetNamespace='urn:t'><xs:element name='r' "
                                    "type='xs:string'/></xs:schema>");
  std::vector<std::string> Events;
  // The views are copied into strings at once, so the list does not depend on how long the
  // converter keeps the text behind them.
  Converter->setOnOpen([&](IxXSD2Syntax*, StringView NS, StringView U) {
    Events.push_back("open " + CharToUTF8Lenient(String(NS)) + " " + CharToUTF8Lenient(String(U)));
  });
  // Both handlers append to one list, so the comparison below also proves the order: a document is
  // opened before it is closed.
  Converter->setOnClose(
      [&](IxXSD2Syntax*, StringView NS, StringView) { Events.push_back("close " + CharToUTF8Lenient(String(NS))); });
  bool Ok = false;
  const TySyntaxResult R = Convert(S, Ok);
  ASSERT_TRUE(Ok);
  // Compared before the next conversion, because the handlers stay set and could add to the same
  // list.
  EXPECT_EQ(Events, (std::vector<std::string>{"open urn:t " + CharToUTF8Lenient(S), "close urn:t"}));
  EXPECT_EQ(R.Xml(u"namespacePrefixes/namespacePrefix[@uri='urn:t']/@prefix"), "prefix=\"t\"");
  EXPECT_EQ(R.Xml(u"schemas/schema/@url"), "url=\"" + CharToUTF8Lenient(S) + "\"");

  // Not well-formed: the parser's error at its line.
  const String Bad = Put("bad.xsd", "<xs:schema " + XS + ">\n<xs:element></xs:schema>");
  // The start tag of xs:element is met by the end tag of xs:schema, so the parser fails and
  // nothing is written to the blob.
  EXPECT_TRUE(Convert(Bad, Ok).Bytes().empty());
  EXPECT_FALSE(Ok);
  ASSERT_TRUE(Error);
  EXPECT_EQ(Error->getURL(), Bad);
  EXPECT_EQ(Error->getLine(), 2);
}

// A main document the compiler takes as it is (no annotation, nothing to
// repair) but cannot compile reports the error of the text read from its
// tree, as one that has an annotation (after the error's place) does.
TEST_F(XSD2SyntaxTest, ACompilationErrorInTheMainDocumentIsPlacedAsInItsTreesText) {
  const std::string Body = "<xs:schema " + XS + ">\n  <xs:element name='e' type='nowhere'/>";
  std::vector<std::tuple<Integer, Integer, String>> Places;
  // The first version has nothing that needs repair; the second adds an annotation behind the
  // error. Line and position of the error can therefore be the same in both.
  for (const std::string& End : {std::string("</xs:schema>"), std::string("<xs:annotation/></xs:schema>")}) {
    // Starts as true, so that the false expected below has to come from the conversion.
    bool Ok = true;
    // The files are e0.xsd and e1.xsd, numbered by the places collected so far.
    const String Schema = Put("e" + std::to_string(Places.size()) + ".xsd", Body + End);
    Convert(Schema, Ok);
    EXPECT_FALSE(Ok);
    ASSERT_TRUE(Error);
    EXPECT_EQ(Error->getURL(), Schema);
    Places.emplace_back(Error->getLine(), Error->getLinepos(), Error->getReason());
  }
  // Line, position and reason must all agree. The URLs differ and are checked inside the loop.
  // Both entries exist here, since a missing error would already have ended the test.
  EXPECT_EQ(Places[0], Places[1]);
}

}  // namespace
