// The run-time completion table and its sources in headless editors over
// real files: the prefix expansion, the lookup order (parent entry, element
// entry, wildcard), the names put into queries as escaped literals, and the
// values the sources that need no XPath processor put into the shared
// popup.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "Completion/Popup_y.h"
#include "Completion/XMLHyperlinkDetector_y.h"
#include "Completion/XMLRuntimeCodeCompletor_y.h"
#include "CompletionSupport.h"
#include "RuntimeCompletionSupport.h"
#include "Support/TempFolder.h"
#include "System/Utf_y.h"
#include "XMLProcessor/Redirector_y.h"

namespace {

TEST(RuntimeCompletionTableTest, ExpandsEachPrefixOnceAndHoldsEveryEntry) {
  const struct {
    const char* In;
    std::string Out;
  } Cases[] = {
      {"xsl:apply-templates/xsl:with-param/@name",
       std::string(RccXSL) + "apply-templates/" + RccXSL + "with-param/@name"},
      // "p:" comes first, so the "http:" of a later row is never hit.
      {"p:pipe/@port", "Q{http://www.w3.org/ns/xproc}pipe/@port"},
      {"xs:element/@type", std::string(RccXS) + "element/@type"},
      {"Q{}*/@schemaLocation", "Q{}*/@schemaLocation"},
      {"er:uri/@uri", "Q{urn:oasis:names:tc:entity:xmlns:xml:catalog}uri/@uri"},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(CharToUTF8Lenient(CyXMLRuntimeCodeCompletors::ReplacePrefixWithNamespace(UTF8ToChar(C.In))), C.Out)
        << C.In;
  auto& Table = XMLRuntimeCodeCompletorsTable();
  EXPECT_EQ(Table.getCount(), 97);
  EXPECT_EQ(Table.FindKey(u"/Q{}xml/@encoding")->getRCCType(), TyXMLRuntimeCodeCompletorType::rccEncoding);
  EXPECT_EQ(CyXMLRuntimeCodeCompletorXMLXPathToXPath::XMLSchemaDatatypes().size(), 50u);
}

TEST(RuntimeCompletionTableTest, NamesBecomeEscapedStringLiterals) {
  EXPECT_EQ(XPathStringLiteral(u"a\"b"), u"\"a\"\"b\"");
  EXPECT_EQ(XPathStringLiteral(u""), u"\"\"");
  EXPECT_EQ(FormatXPathWithStringLiteral(u"/x[@name=\"%s\"]/y", u"t\" or \"1\"=\"1"),
            u"/x[@name=\"t\"\" or \"\"1\"\"=\"\"1\"]/y");
  EXPECT_EQ(CyXMLRuntimeCodeCompletorXProcPipePort::StepQuery(u"s\"1"),
            u"//Q{http://www.w3.org/ns/xproc}*[@name=\"s\"\"1\"]");
  const Ref<IyXMLRuntimeCodeCompletor> WithParam = XMLRuntimeCodeCompletorsTable().FindKey(
      UTF8ToChar("/" + std::string(RccXSL) + "call-template/" + RccXSL + "with-param/@name"));
  ASSERT_TRUE(WithParam);
  EXPECT_EQ(
      Query<CyXMLRuntimeCodeCompletorXSLTWithParamName>(WithParam)->QueryFor(u"a\"b"),
      UTF8ToChar("/" + std::string(RccXSL) + "*/" + RccXSL + "template[@name=\"a\"\"b\"]/" + RccXSL + "param/@name"));
}

// Where the caret stands decides the entry: an element entry before a
// wildcard; the XML declaration has no namespace; no entry, no source.
TEST_F(RuntimeCompletionFixture, LookupOrder) {
  const std::string XSL = "<xsl:stylesheet xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" version=\"3.0\">";
  const std::string XSD = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">";
  using TyRCC = TyXMLRuntimeCodeCompletorType;
  const struct {
    const char* Name;
    std::string Text;
    int Type;  // -1: no entry
    std::string XPath;
  } Cases[] = {
      {"d.xml", "<?xml version=\"1.0\" encoding=\"UT^F-8\"?><r xmlns=\"urn:a\"/>", int(TyRCC::rccEncoding), ""},
      {"s.xsl", XSL + "<xsl:template match=\"/\"><xsl:sequence><xsl:with-param name=\"^\"/>", -1, ""},
      {"s.xsl", XSL + "<xsl:include HREF=\"^\"/>", -1, ""},
      {"s.xsl", XSL + "<xsl:include href=\"^\"/>", int(TyRCC::rccFile), ""},
      {"s.xsl", XSL + "<xsl:template match=\"/\"><out xsl:exclude-result-prefixes=\"^\"/>", -1, ""},
      {"s.xsl", XSL + "<xsl:template match=\"/\"><xsl:copy use-attribute-sets=\"^\"/>",
       int(TyRCC::rccXSLTAttributeSetName), ""},
      {"c.xsd", XSD + "<xs:complexType name=\"c\"><xs:sequence><xs:extension base=\"^\"/>", -1, ""},
      // Parent-keyed entries: the parent decides the source.
      {"c.xsd", XSD + "<xs:complexType name=\"c\">\n<xs:complexContent>\n<xs:extension base=\"^\"/>",
       int(TyRCC::rccXMLXPathToXPath), std::string("/") + RccXS + "*/" + RccXS + "complexType[@name]"},
      {"c.xsd", XSD + "<xs:complexType name=\"c\"><xs:simpleContent><xs:restriction base=\"^\"/>",
       int(TyRCC::rccXMLXPathToXPath), std::string("/") + RccXS + "*/" + RccXS + "simpleType[@name]"},
      // A parent of another namespace counts as one of the element's.
      {"c.xsd", XSD + "<xs:complexType name=\"c\"><o:complexContent xmlns:o=\"urn:o\"><xs:extension base=\"^\"/>",
       int(TyRCC::rccXMLXPathToXPath), std::string("/") + RccXS + "*/" + RccXS + "complexType[@name]"},
      {"s.xsl", XSL + "<xsl:template match=\"/\"><xsl:call-template name=\"t\"><xsl:with-param name=\"^\"/>",
       int(TyRCC::rccXSLTWithParamName), ""},
      {"s.xsl", XSL + "<xsl:template match=\"/\"><xsl:apply-templates>\n  <xsl:with-param name=\"^\"/>",
       int(TyRCC::rccXMLXPathToXPath),
       std::string("/") + RccXSL + "*/" + RccXSL + "template/" + RccXSL + "param[@name]"},
      {"n.xml", "<r xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:noNamespaceSchemaLocation=\"^\"/>",
       int(TyRCC::rccFile), ""},
      {"n.xml", "<r xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"^\"/>",
       int(TyRCC::rccXMLXPathToXPath), ""},
  };
  for (const auto& C : Cases) {
    ASSERT_TRUE(Open(C.Name, C.Text)) << C.Text;
    const Ref<IyXMLRuntimeCodeCompletor> R = Find();
    if (C.Type < 0) {
      EXPECT_FALSE(R) << C.Text;
      continue;
    }
    ASSERT_TRUE(R) << C.Text;
    EXPECT_EQ(int(R->getRCCType()), C.Type) << C.Text;
    if (const auto X = Query<CyXMLRuntimeCodeCompletorXMLXPathToXPath>(R)) {
      EXPECT_EQ(CharToUTF8Lenient(X->getXPath()), C.XPath) << C.Text;
    }
  }
  // An entry without a source counts as found and offers nothing.
  ASSERT_TRUE(Open("n.xml", Cases[std::size(Cases) - 1].Text));
  bool Found = false;
  EXPECT_EQ(Offered(&Found), "");
  EXPECT_TRUE(Found);
}

// The three XML Schema sources leave out the enclosing definition's own
// name, put into the query as a literal.
TEST_F(RuntimeCompletionFixture, SchemaSourcesExcludeTheEnclosingDefinition) {
  const std::string XSD = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">";
  const struct {
    std::string Text, Excluded;
  } Cases[] = {
      {XSD + "<xs:element name=\"head\" substitutionGroup=\"^\"/></xs:schema>", "head"},
      {XSD + "<xs:element name='a\"b' substitutionGroup=\"^\"/></xs:schema>", "a\"\"b"},
      // Outside any named group nothing real is left out.
      {XSD + "<xs:complexType name=\"c\"><xs:group ref=\"^\"/></xs:complexType></xs:schema>", ""},
      // A reference inside a named group or attribute group leaves that
      // one out, however deep it stands and wherever its tag's lines are.
      {XSD + "<xs:group name=\"g\">\n<xs:sequence><xs:choice>\n<xs:group ref=\"^\"/>", "g"},
      {XSD + "<xs:group\n   name='q\"g'><xs:sequence><xs:group ref=\"^\"/>", "q\"\"g"},
      {XSD + "<xs:attributeGroup name=\"ag\"><xs:attributeGroup ref=\"^\"/>", "ag"},
      // The nearest enclosing definition of the kind counts.
      {XSD + "<xs:group name=\"outer\"><xs:sequence><xs:element name=\"e\"><xs:complexType>"
             "<xs:group ref=\"^\"/>",
       "outer"},
  };
  for (const auto& C : Cases) {
    ASSERT_TRUE(Open("x.xsd", C.Text)) << C.Text;
    const auto X = Query<CyXMLRuntimeCodeCompletorXMLXPathToXPath>(Find());
    ASSERT_TRUE(X) << C.Text;
    const std::string Q = CharToUTF8Lenient(X->QueryFor(Element));
    EXPECT_NE(Q.find("[@name!=\"" + C.Excluded + "\"]"), std::string::npos) << Q;
    EXPECT_EQ(Q.find("%s"), std::string::npos) << Q;
  }
}

TEST_F(RuntimeCompletionFixture, SourcesOfferTheirValuesInThePopup) {
  Put("a.xsd", "<a/>");
  Put("b.xsd", "<b/>");
  Put(".hidden.xsd", "<h/>");
  std::filesystem::create_directory(Dir / "sub");
  const std::string XSD =
      "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:t=\"urn:t\" "
      "xmlns:o=\"urn:o\" targetNamespace=\"urn:t\">";
  // Files of the folder: not the document, hidden entries or folders.
  ASSERT_TRUE(Open("doc.xsd", XSD + "<xs:include schemaLocation=\"^\"/></xs:schema>"));
  EXPECT_EQ(Offered(), "a.xsd,b.xsd");
  ASSERT_TRUE(Open("doc.xsd", XSD + "<xs:include schemaLocation=\"B^\"/></xs:schema>"));
  EXPECT_EQ(Offered(), "b.xsd");
  // Namespace URIs: the import leaves out the target namespace, any does not.
  ASSERT_TRUE(Open("doc.xsd", XSD + "<xs:import namespace=\"^\"/></xs:schema>"));
  EXPECT_EQ(Offered(), "urn:o,http://www.w3.org/2001/XMLSchema");
  ASSERT_TRUE(Open("doc.xsd", XSD + "<xs:complexType><xs:sequence><xs:any namespace=\"urn:^\"/>"));
  EXPECT_EQ(Offered(), "urn:o,urn:t");
  // Prefixes of the root, never the empty one.
  ASSERT_TRUE(Open("p.xsl",
                   "<xsl:stylesheet xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" xmlns=\"urn:d\" "
                   "xmlns:my=\"urn:my\" exclude-result-prefixes=\"^\"/>"));
  EXPECT_EQ(Offered(), "my,xsl");
  // Relax NG datatypes: bare names, the typed text matched ignoring case.
  ASSERT_TRUE(Open("g.rng", "<grammar xmlns=\"http://relaxng.org/ns/structure/1.0\"><start><data type=\"ST^\"/>"));
  EXPECT_EQ(Offered(), "string");
  ASSERT_TRUE(Open("d.xml", "<?xml version=\"1.0\" encoding=\"UTF-^8\"?><r/>"));
  const std::string Encodings = Offered();
  EXPECT_NE(Encodings.find("UTF-16"), std::string::npos) << Encodings;
  EXPECT_NE(Encodings.find("UTF-8"), std::string::npos) << Encodings;
}

// The stylesheet names come from the XSLT expert over the stylesheet and
// its modules, with the documents where they stand.
TEST_F(RuntimeCompletionFixture, StylesheetNamesCoverTheModules) {
  Put("m.xsl",
      "<xsl:stylesheet xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" version=\"3.0\">\n"
      "<xsl:template name=\"footer\"/><xsl:template match=\"x\" mode=\"toc\"/></xsl:stylesheet>");
  const std::string Head =
      "<xsl:stylesheet xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" version=\"3.0\">"
      "<xsl:include href=\"m.xsl\"/><xsl:template name=\"header\"/>"
      "<xsl:template match=\"/\" mode=\"body\">";
  ASSERT_TRUE(Open("s.xsl", Head + "<xsl:call-template name=\"^\"/></xsl:template></xsl:stylesheet>"));
  EXPECT_EQ(Offered(), "footer,header");
  ASSERT_TRUE(Open("s.xsl", Head + "<xsl:call-template name=\"h^\"/></xsl:template></xsl:stylesheet>"));
  EXPECT_EQ(Offered(), "header");
  ASSERT_TRUE(Open("s.xsl", Head + "<xsl:apply-templates mode=\"^\"/></xsl:template></xsl:stylesheet>"));
  EXPECT_EQ(Offered(), "body,toc");
}

}  // namespace
