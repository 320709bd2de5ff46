// The table of XPath-bearing attributes: the fixed rows, the rows learnt
// from the schemas, the order of the kinds, namespaces and file types.
#include <fstream>
#include <set>

#include "Coloring/RUNO_y.h"
#include "IO/URL_y.h"
#include "LineColoringTestSupport.h"
#include "Support/TempFolder.h"
#include "Text/Encodings_y.h"
#include "XML/XMLNode_xT.h"
#include "XMLSyntax/XMLSchemaSubset_y.h"

namespace {

// The attributes each schema types, by URL.
struct TyTableSource final : CyObject, IyXPathAttributeSchemaSource {
  // Stands in for reading real schemas. "xslt" and "xproc" have their own rows, and any other URL,
  // which in these tests is "sch", gets the Schematron rows at the end.
  std::vector<TyXPathAttributeOfSchema> GlobalElementAttributes(StringView URL) override {
    // The element named both lists its attribute v twice with different types, which lets the test
    // see which kind takes precedence.
    if (URL == u"xslt")
      return {{u"value-of", u"select", u"xpath-expression"},
              {u"element", u"name", u"qname-AVT"},
              {u"both", u"v", u"xpath-expression"},
              {u"both", u"v", u"string-AVT"},
              {u"analyze-string", u"select", u"xpath-expression"},
              {u"variable", u"as", u"xpath-sequence-type"},
              {u"template", u"match", u"xpath-pattern"},
              {u"x", u"t", u"xpath-item-type"}};
    // These rows spell the type names differently, XPathExpression instead of xpath-expression,
    // and both spellings have to lead to the same rule.
    if (URL == u"xproc")
      return {{u"input", u"select", u"XPathExpression"},
              {u"p", u"as", u"XPathSequenceType"},
              {u"viewport", u"match", u"XSLTSelectionPattern"}};
    return {{u"assert", u"test", u"xpath-expression"},
            {u"rule", u"context", u"xpath-pattern"},
            {u"let", u"as", u"xpath-sequence-type"}};
  }
};

// Swaps the global schema source for the length of a test. The destructor puts the old one back
// even if a failed assertion or an exception leaves the test early.
struct TySourceGuard {
  // Member initialisers run before the constructor body, so this reads the source while the
  // previous one is still set.
  Ref<IyXPathAttributeSchemaSource> Old = GetXPathAttributeSchemaSource();
  explicit TySourceGuard(const Ref<IyXPathAttributeSchemaSource>& S) { SetXPathAttributeSchemaSource(S); }
  ~TySourceGuard() { SetXPathAttributeSchemaSource(Old); }
};

// The empty prefix is left unbound, so an element without a prefix has no namespace here. The
// prefix other is bound to a foreign namespace for the cases that must be refused.
Ref<IyXMLPrefixMappings> Mappings() {
  const Ref<IyXMLPrefixMappings> M = New<CyXMLPrefixMappings>();
  M->setNamespaceURIByPrefix(u"xsl", XSLTNamespaceURI);
  M->setNamespaceURIByPrefix(u"p", XProcNamespaceURI);
  M->setNamespaceURIByPrefix(u"sch", SchematronNamespaceURI);
  M->setNamespaceURIByPrefix(u"xs", XMLSchemaNamespaceURI);
  M->setNamespaceURIByPrefix(u"other", u"urn:other");
  return M;
}

// Serves for elements and attributes alike. The name may carry a prefix, which is resolved through
// the mappings handed to the rule lookup.
Ref<IxXMLNode> Node(StringView Name) { return New<TxXMLNode>(Name, u"", 0); }

TEST(RUNO, RulesOfFixedAndLearntAttributes) {
  const TySourceGuard Guard(New<TyTableSource>());
  // The three names are the URLs that TyTableSource distinguishes.
  const Ref<CyRUNO> R = New<CyRUNO>(u"sch", u"xproc", u"xslt");
  const Ref<IyXMLPrefixMappings> M = Mappings();
  struct TyCase {
    const char16_t* Element;
    const char16_t* Attribute;
    TyXPath31ParserRule Rule;
  };
  // The namespace decides, not the local name: template/@match gives a pattern under xsl but
  // xprERROR under other or without a prefix. Attributes holding regular expressions give xprERROR
  // too, as they are no XPath. The source's row for as names the element p, yet with-option/@as
  // must have a rule as well.
  const TyCase Cases[] = {
      {u"xsl:value-of", u"select", xprExpr},
      {u"xsl:element", u"name", xprAVT},
      {u"xsl:both", u"v", xprAVT},  // a value template before an expression
      {u"xsl:analyze-string", u"regex", xprERROR},
      {u"xsl:analyze-string", u"select", xprExpr},
      {u"xsl:variable", u"as", xprSequenceType},
      {u"xsl:template", u"match", xprPattern30},
      {u"xsl:x", u"t", xprItemType},
      {u"other:template", u"match", xprERROR},
      {u"template", u"match", xprERROR},            // no default namespace
      {u"xsl:value-of", u"other:select", xprExpr},  // the attribute's prefix plays no part
      {u"p:with-option", u"as", xprSequenceType},
      {u"p:input", u"select", xprExpr},
      {u"p:viewport", u"match", xprUnionExprP},
      {u"sch:assert", u"test", xprExpr},
      {u"sch:rule", u"context", xprPattern30},
      {u"sch:let", u"as", xprSequenceType},
      {u"xs:pattern", u"value", xprERROR},
  };
  for (const TyCase& C : Cases)
    EXPECT_EQ(R->GetXPath31ParserRule(Node(C.Element), Node(C.Attribute), M), C.Rule)
        << CharToUTF8Lenient(C.Element) << "/@" << CharToUTF8Lenient(C.Attribute);
  // The first two attributes gave xprERROR in the table above; this separate query is how they are
  // recognised.
  EXPECT_TRUE(R->IsRegularExpression(Node(u"xsl:analyze-string"), Node(u"regex"), M));
  EXPECT_TRUE(R->IsRegularExpression(Node(u"xs:pattern"), Node(u"value"), M));
  EXPECT_TRUE(R->IsRegularExpression(Node(u"p:unarchive"), Node(u"include-filter"), M));
  EXPECT_FALSE(R->IsRegularExpression(Node(u"other:analyze-string"), Node(u"regex"), M));
  EXPECT_TRUE(R->IsXPathSequenceType(Node(u"p:with-option"), Node(u"as"), M));
  // Both queries are true for an attribute listed with two kinds, while GetXPath31ParserRule has
  // to settle for one and returns xprAVT.
  EXPECT_TRUE(R->IsXPathAVT(Node(u"xsl:both"), Node(u"v"), M));
  EXPECT_TRUE(R->IsXPathExpr(Node(u"xsl:both"), Node(u"v"), M));

  // An unprefixed element takes the default namespace of the mappings.
  const Ref<IyXMLPrefixMappings> Default = New<CyXMLPrefixMappings>();
  Default->setNamespaceURIByPrefix(u"", XSLTNamespaceURI);
  EXPECT_EQ(R->GetXPath31ParserRule(Node(u"value-of"), Node(u"select"), Default), xprExpr);
}

TEST(RUNO, ASchemaWithoutTheTypedAttributesFailsOnFirstUse) {
  struct TyEmpty final : CyObject, IyXPathAttributeSchemaSource {
    std::vector<TyXPathAttributeOfSchema> GlobalElementAttributes(StringView) override {
      // The only row has the type string, which is not among the XPath types, so nothing can be
      // learnt from it.
      return {{u"a", u"b", u"string"}};
    }
  };
  const TySourceGuard Guard(New<TyEmpty>());
  // Construction succeeds even with such a source; the exception comes with the first lookup.
  const Ref<CyRUNO> R = New<CyRUNO>(u"sch", u"xproc", u"xslt");
  EXPECT_THROW(R->GetXPath31ParserRule(Node(u"xsl:a"), Node(u"b"), Mappings()), EAssertionFailed);
}

TEST(RUNO, FileTypesThatMayHoldXPath) {
  struct TyCase {
    TyFiletypeID ID;
    TyFiletypeIDNamespace Namespace;
    bool Supported;
  };
  // File type and namespace must both fit: a stylesheet namespace on idDTD is refused, and so is
  // idXML with a namespace outside the four accepted ones.
  for (const TyCase& C : {TyCase{idXML, idnXSLTStylesheet, true}, TyCase{idXML, idnXProcScript, true},
                          TyCase{idXML, idnSchematronSchema, true}, TyCase{idXML, idnXMLSchema, true},
                          TyCase{idXML, idnXMLFile, false}, TyCase{idXML, idnRelaxNGSchema, false},
                          TyCase{idDTD, idnXSLTStylesheet, false}, TyCase{idJSON, idnXMLFile, false}}) {
    const Ref<IyFiletype> F = New<CyFiletype>(nullptr, false, C.ID, C.Namespace, idsXMLFileWithoutSchema, false,
                                              UTF8Encoding(), false, -1, nullptr);
    EXPECT_EQ(XPathAttributesSupportFiletype(F), C.Supported) << int(C.ID) << " " << int(C.Namespace);
  }
  // A missing file type counts as one without XPath and must not crash.
  EXPECT_FALSE(XPathAttributesSupportFiletype(nullptr));
}

TEST(RUNO, AttributesOfASchemaSyntax) {
  // Has to stay alive until the schema has been read, because the file lies in this folder.
  TyTempFolder Temp;
  const std::string Path = (Temp.Path() / "s.xsd").string();
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before the schema reader opens it.
  std::ofstream(Path) << R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:simpleType name="xpath-expression"><xs:restriction base="xs:string"/></xs:simpleType>
  <xs:element name="value-of"><xs:complexType>
    <xs:attribute name="select" type="xpath-expression"/>
    <xs:attribute name="mode" type="xs:string"/>
  </xs:complexType></xs:element>
</xs:schema>)";
  const std::vector<TyXPathAttributeOfSchema> A =
      XPathAttributesOfSyntax(ReadXMLSchemaSubset(UTF8ToChar("file://" + Path)));
  // A set makes the comparison independent of the order in which the attributes are found.
  std::set<std::string> Got;
  for (const TyXPathAttributeOfSchema& X : A)
    Got.insert(CharToUTF8Lenient(X.ElementName + u"/@" + X.AttributeName + u":" + X.TypeName));
  // The mode attribute is listed although its type is no XPath type, so filtering by type doesn't
  // happen at this stage. The prefix of xs:string is dropped from the type name.
  EXPECT_EQ(Got, (std::set<std::string>{"value-of/@select:xpath-expression", "value-of/@mode:string"}));
}

}  // namespace
