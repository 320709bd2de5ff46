// The Java processors' errors carry the keys the error-key table knows, with
// their arguments, and end on their token: Xerces's parser and DTD keys and
// XML Schema constraint names, Jing's message keys, Saxon's static errors
// with the attribute holding the failing expression and the offset in it.
#include <gtest/gtest.h>

#include "XMLProcessor/Improvers/ImproverSupport.h"
#include "XMLProcessor/JavaProcessors_y.h"
#include "XMLProcessor/Jvm/JavaTestSupport.h"

namespace {

class JavaErrorKeysTest : public ::testing::Test {
 protected:
  // The first error whose key is Key, improved: "params|span", or "none".
  std::string ImprovedByKey(const TyErrDocument& D, const Ref<IyXMLErrs>& Errs, StringView Key) {
    for (Integer I = 0; Errs && I < Errs->getCount(); ++I) {
      Ref<IyXMLErr> E = Errs->getXMLErr(I);
      if (E->getReasonID() != Key) continue;
      std::string P;
      if (Ref<IyFastStringList> L = E->getReasonParameters())
        for (Integer K = 0; K < L->getCount(); ++K) P += (K ? "," : "") + CharToUTF8Lenient(L->getValues(K));
      return P + "|" + SpanOf(XMLErrImproversInstance()->Improve(D.Filetype, D.TextItems, E));
    }
    return "none";
  }
  Ref<IyXMLInputData> InputOf(const TyErrDocument& D) { return New<CyXMLInputDataFromURL>(D.URL); }
  TyTempFolder Dir;
};

TEST_F(JavaErrorKeysTest, XercesKeysAndArguments) {
  auto P = New<CyXerces2XMLProcessor>();
  Ref<IyXMLErrs> E;
  TyErrDocument DTD = LoadErrDocument(Dir, "d.xml",
                                      "<!DOCTYPE a [<!ELEMENT a (b)><!ELEMENT b EMPTY>]>\n"
                                      "<a>\n"
                                      "  <b  zz='1'/>\n"
                                      "</a>\n",
                                      "\r\n");
  EXPECT_FALSE(P->ValidateXMLDocumentAgainstDTD(InputOf(DTD), E));
  EXPECT_EQ(ImprovedByKey(DTD, E, u"MSG_ATTRIBUTE_NOT_DECLARED"), "b,zz|3.7-3.9");
  TyErrDocument Broken = LoadErrDocument(Dir, "b.xml", "<a>\n  <bc></a>\n");
  EXPECT_FALSE(P->Check(InputOf(Broken), E));
  // Xerces stops in the end tag that does not match: its name.
  EXPECT_EQ(ImprovedByKey(Broken, E, u"ETagRequired"), "bc|2.9-2.10");

  TyErrDocument XSD = LoadErrDocument(Dir, "n.xsd",
                                      "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>\n"
                                      "  <xs:element name='r'><xs:complexType>\n"
                                      "    <xs:attribute name='n' type='xs:int'/></xs:complexType></xs:element>\n"
                                      "</xs:schema>\n");
  auto Schemas = New<CyXMLSchemas>();
  Schemas->setSchemaURLByNamespaceURI(u"", XSD.URL->getToStr());
  TyErrDocument Doc = LoadErrDocument(Dir, "s.xml", "<r n='x'\n   q='1'/>\n");
  // Reported after the start tag's ">": the attribute's name and value.
  EXPECT_FALSE(P->ValidateXMLDocumentAgainstXMLSchemas(InputOf(Doc), Schemas, u"", E));
  EXPECT_EQ(ImprovedByKey(Doc, E, u"cvc-complex-type.3.2.2"), "r,q|2.4-2.5");
  EXPECT_EQ(ImprovedByKey(Doc, E, u"cvc-attribute.3"), "r,n,x,int|1.7-1.8");
  // A value with a line break in it (Xerces counts the columns after the
  // break one too far): still the value, over both its lines, and the
  // element's name for the type's own error.
  TyErrDocument Broken2 = LoadErrDocument(Dir, "t.xml", "<r n='1\nab'/>\n");
  EXPECT_FALSE(P->ValidateXMLDocumentAgainstXMLSchemas(InputOf(Broken2), Schemas, u"", E));
  EXPECT_EQ(ImprovedByKey(Broken2, E, u"cvc-attribute.3"), "r,n,1 ab,int|1.7-2.3");
  EXPECT_EQ(ImprovedByKey(Broken2, E, u"cvc-datatype-valid.1.2.1"), "1 ab,integer|1.2-1.3");
}

TEST_F(JavaErrorKeysTest, JingKeysAndArguments) {
  auto NG = New<CyRelaxNGSchemas>();
  TyErrDocument RNG = LoadErrDocument(Dir, "a.rng",
                                      "<element name='a' xmlns='http://relaxng.org/ns/structure/1.0'>"
                                      "<attribute name='x'/><oneOrMore><element name='b'><empty/></element>"
                                      "</oneOrMore></element>");
  NG->setSchemaURLByNamespaceURI(u"", RNG.URL->getToStr());
  TyErrDocument Doc = LoadErrDocument(Dir, "j.xml", "<a x='1'>\n  <b/>\n  <cc y='2'/>\n</a>\n");
  Ref<IyXMLErrs> E;
  EXPECT_FALSE(
      New<CyJingRelaxNG2018XMLProcessor>()->ValidateXMLDocumentAgainstRelaxNGSchemas_MUST_BE_ONE_(InputOf(Doc), NG, E));
  const std::string Unknown = ImprovedByKey(Doc, E, u"unknown_element");
  EXPECT_EQ(Unknown.substr(0, 3), "cc,") << Unknown;
  EXPECT_EQ(Unknown.substr(Unknown.find('|')), "|3.4-3.6");
}

TEST_F(JavaErrorKeysTest, SaxonAttributeAndOffset) {
  auto P = New<CySaxonHE12XSLTProcessor>();
  TyErrDocument Sheet =
      LoadErrDocument(Dir, "s.xsl",
                      "<xsl:stylesheet version='3.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>\n"
                      "  <xsl:template match='/'>\n"
                      "    <xsl:value-of select='1 + $nope + 2'/>\n"
                      "  </xsl:template>\n"
                      "</xsl:stylesheet>\n");
  Ref<IyXMLErrs> E;
  EXPECT_FALSE(P->Validate(InputOf(Sheet), nullptr, nullptr, E));
  // Saxon names the attribute and points at the token after the variable.
  // Without an XPath lookup the error is placed on the whole value.
  EXPECT_EQ(ImprovedByKey(Sheet, E, u"XPST0008"), "select|3.27-3.40");
  SetXMLErrXPathLookup([](StringView, const Ref<IxXMLNode>&, const Ref<IxXMLNode>&, TyXMLErrXPathRule& Rule) {
    Rule.XPath31ParserRule = xprExpr;
    return true;
  });
  EXPECT_EQ(ImprovedByKey(Sheet, E, u"XPST0008"), "select|3.37-3.38");
  SetXMLErrXPathLookup(nullptr);
}

}  // namespace
