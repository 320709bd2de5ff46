// The run-time completion sources that evaluate XPath 3.1 on Saxon, in
// headless editors over real files: what each offers in the shared popup,
// the names from the document passed as escaped literals, the enclosing
// definition left out, and the Schematron links that jump to the
// definitions these sources collect.
#include <gtest/gtest.h>

#include <string>

#include "Completion/XSLTExpert_y.h"
#include "RuntimeCompletionSupport.h"

namespace {

using SaxonRuntimeSources = RuntimeCompletionFixture;

constexpr const char* SaxonXSD = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:t\">";

TEST_F(SaxonRuntimeSources, DefinitionsOfTheDocumentInThePopup) {
  const std::string RNG =
      "<grammar xmlns=\"http://relaxng.org/ns/structure/1.0\">\n<start><ref name=\"^\"/></start>\n"
      "<define name=\"para\"><empty/></define>\n<define name=\"block\"><empty/></define>\n"
      "<define name=\"para\"><empty/></define>\n</grammar>";
  // Two defines of one name: one offer, the first; names in set order.
  ASSERT_TRUE(Open("g.rng", RNG));
  EXPECT_EQ(Offered(), "block,para");
  Ref<IyXSLTElements> Set;
  TPoint Offset{};
  ASSERT_TRUE(XMLRuntimeCodeCompletorsTable().Complete(*Editor, Element, Attribute, Set, Offset));
  ASSERT_EQ(Set->getCount(), 2);
  EXPECT_EQ(Set->getItems(1)->getLine(), 3);
  ASSERT_TRUE(Open("g.rng", std::string(RNG).replace(RNG.find('^'), 1, "b^")));
  EXPECT_EQ(Offered(), "block");

  // The schema's datatypes with the root's prefix come first, then its
  // own types; inside a complex content only complex types.
  const std::string Types =
      "<xs:complexType name=\"ct\"/>\n<xs:simpleType name=\"st\"><xs:restriction base=\"xs:string\"/>"
      "</xs:simpleType>\n";
  ASSERT_TRUE(Open("t.xsd", SaxonXSD + Types + "<xs:element name=\"e\" type=\"^\"/></xs:schema>"));
  const std::string All = Offered();
  EXPECT_EQ(All.substr(0, 12), "xs:ENTITIES,") << All;
  EXPECT_EQ(All.substr(All.size() - 6), ",ct,st") << All;
  ASSERT_TRUE(Open(
      "t.xsd", SaxonXSD + Types + "<xs:complexType name=\"c2\">\n<xs:complexContent>\n<xs:extension base=\"c^\"/>"));
  EXPECT_EQ(Offered(), "c2,ct");
}

TEST_F(SaxonRuntimeSources, TheEnclosingDefinitionIsLeftOut) {
  const std::string Groups =
      "<xs:group name=\"a\"><xs:sequence/></xs:group>\n<xs:attributeGroup name=\"ag\"/>\n"
      "<xs:attributeGroup name=\"other\"/>\n";
  const struct {
    std::string Body, Expected;
  } Cases[] = {
      {"<xs:group name=\"g\">\n<xs:sequence>\n<xs:group ref=\"^\"/>", "a"},
      // The quoted name is left out as a literal, not a broken query.
      {"<xs:group name='q\"g'><xs:choice><xs:group ref=\"^\"/>", "a"},
      {"<xs:complexType name=\"c\"><xs:group ref=\"^\"/>", "a"},
      {"<xs:attributeGroup name=\"ag\"><xs:attributeGroup ref=\"^\"/>", "other"},
      {"<xs:element name=\"head\"/><xs:element name=\"x\" substitutionGroup=\"^\"/>", "head"},
  };
  for (const auto& C : Cases) {
    ASSERT_TRUE(Open("x.xsd", SaxonXSD + Groups + C.Body)) << C.Body;
    EXPECT_EQ(Offered(), C.Expected) << C.Body;
  }
}

TEST_F(SaxonRuntimeSources, TemplateParametersAndPipePorts) {
  const std::string XSL =
      "<xsl:stylesheet xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" version=\"3.0\">\n"
      "<xsl:template name=\"t\"><xsl:param name=\"p1\"/><xsl:param name=\"p2\"/></xsl:template>\n"
      "<xsl:template name='q\"t'><xsl:param name=\"quoted\"/></xsl:template>\n"
      "<xsl:template match=\"/\">\n";
  ASSERT_TRUE(Open("s.xsl", XSL + "<xsl:call-template name=\"t\"><xsl:with-param name=\"^\"/>"));
  EXPECT_EQ(Offered(), "p1,p2");
  // A called name with a quote is a literal, not a broken query.
  ASSERT_TRUE(Open("s.xsl", XSL + "<xsl:call-template name='q\"t'><xsl:with-param name=\"^\"/>"));
  EXPECT_EQ(Offered(), "quoted");
  ASSERT_TRUE(Open("s.xsl", XSL + "<xsl:apply-templates><xsl:with-param name=\"p^\"/>"));
  EXPECT_EQ(Offered(), "p1,p2");
  // A relative query runs from the element at the caret: the params of
  // the template that holds the next-match.
  ASSERT_TRUE(Open("s.xsl", XSL + "</xsl:template>\n<xsl:template match=\"x\"><xsl:param name=\"own\"/>\n"
                                  "<xsl:next-match><xsl:with-param name=\"^\"/>"));
  EXPECT_EQ(Offered(), "own");

  const std::string XPL =
      "<p:declare-step xmlns:p=\"http://www.w3.org/ns/xproc\" version=\"3.0\">\n"
      "<p:xslt name=\"t\"/>\n<p:identity name=\"i\"/>\n";
  ASSERT_TRUE(Open("p.xpl", XPL + "<p:identity><p:with-input><p:pipe step=\"t\" port=\"^\"/>"));
  EXPECT_EQ(Offered(), "result,secondary");
  ASSERT_TRUE(Open("p.xpl", XPL + "<p:identity><p:with-input><p:pipe step=\"^\"/>"));
  EXPECT_EQ(Offered(), "i,t");
  // Two elements of that name: no step, no ports.
  ASSERT_TRUE(Open("p.xpl", XPL + "<p:option name=\"t\"/><p:identity><p:with-input><p:pipe step=\"t\" port=\"^\"/>"));
  EXPECT_EQ(Offered(), "");
}

TEST_F(SaxonRuntimeSources, FragmentsOfAReferencedSchematron) {
  Put("common.sch",
      "<sch:schema xmlns:sch=\"http://purl.oclc.org/dsdl/schematron\">\n<sch:pattern id=\"p1\"/>\n"
      "<sch:pattern id=\"p2\"><sch:rule id=\"r\" abstract=\"true\" context=\"x\"/></sch:pattern>\n</sch:schema>");
  const std::string SCH = "<sch:schema xmlns:sch=\"http://purl.oclc.org/dsdl/schematron\">\n";
  ASSERT_TRUE(Open("main.sch", SCH + "<sch:include href=\"common.sch#^\"/>"));
  EXPECT_EQ(Offered(), "common.sch#p1,common.sch#p2,common.sch#r");
  ASSERT_TRUE(Open("main.sch", SCH + "<sch:include href=\"a#b#^\"/>"));
  EXPECT_EQ(Offered(), "");
  ASSERT_TRUE(Open("main.sch", SCH + "<sch:include href=\"COM^\"/>"));
  EXPECT_EQ(Offered(), "common.sch");
}

// Ctrl+click in a Schematron schema: a value naming a definition that the
// table's source collects opens it; a name with none is no link.
TEST_F(SaxonRuntimeSources, SchematronValuesOpenTheirDefinitions) {
  const std::string SCH =
      "<?xml version=\"1.0\"?>\n"
      "<sch:schema xmlns:sch=\"http://purl.oclc.org/dsdl/schematron\" queryBinding=\"xslt2\" "
      "defaultPhase=\"%phase\">\n"
      "  <sch:phase id=\"full\"><sch:active pattern=\"%active\"/></sch:phase>\n"
      "  <sch:phase id=\"quick\"/>\n"
      "  <sch:pattern id=\"base\" abstract=\"true\">\n"
      "    <sch:rule context=\"$ctx\"><sch:assert test=\"@id\" diagnostics=\"%diag\">id</sch:assert></sch:rule>\n"
      "  </sch:pattern>\n"
      "  <sch:pattern id=\"items\" is-a=\"%isa\"><sch:param name=\"ctx\" value=\"item\"/></sch:pattern>\n"
      "  <sch:pattern id=\"rules\">\n"
      "    <sch:rule abstract=\"true\" id=\"named\"><sch:assert test=\"@n\">n</sch:assert></sch:rule>\n"
      "    <sch:rule context=\"x\"><sch:extends rule=\"%ext\"/></sch:rule>\n"
      "  </sch:pattern>\n"
      "  <sch:diagnostics><sch:diagnostic id=\"noId\">no id</sch:diagnostic></sch:diagnostics>\n"
      "</sch:schema>\n";
  const auto With = [&](const std::string& Slot, const std::string& Value) {
    std::string T = SCH;
    for (const char* S : {"%phase", "%active", "%diag", "%isa", "%ext"}) {
      const size_t At = T.find(S);
      T.replace(At, std::string(S).size(), S == Slot ? Value : "x");
    }
    return T;
  };
  const struct {
    const char* Slot;
    const char* Value;
    const char* Needle;  // the definition's line holds it; "" for no link
  } Cases[] = {
      {"%phase", "qu^ick", "id=\"quick\""},
      {"%active", "it^ems", "id=\"items\""},
      {"%diag", "no^Id", "id=\"noId\""},
      {"%isa", "ba^se", "id=\"base\""},
      {"%ext", "nam^ed", "id=\"named\""},
      {"%isa", "ite^ms", ""},  // not abstract
      {"%active", "ba^se", ""},
      {"%phase", "nowh^ere", ""},
  };
  for (const auto& C : Cases) {
    const std::string Text = With(C.Slot, C.Value);
    const std::string T = LinkTarget("s.sch", Text);
    if (!*C.Needle) {
      EXPECT_EQ(T, "none") << C.Slot << " " << C.Value;
      continue;
    }
    const std::string Line = std::to_string(LineOf("s.sch", C.Needle));
    EXPECT_EQ(T.substr(0, T.rfind(':')), "s.sch:" + Line) << C.Slot << " " << C.Value;
  }
}

}  // namespace
