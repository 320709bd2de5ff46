// Errors of XPath expressions in attributes: placed on the attribute's
// value, then on the token inside it (the system's checker's message, or
// the processor's at its offset), a Schematron "assert" reached through the
// generated XSLT's "select"; the Schematron mapping; the evaluator's
// expression; LF and CR LF files.
#include "ImproverSupport.h"
#include "System/Exceptions_y.h"
#include "XML/XMLFootprint_y.h"
#include "XMLProcessor/XMLErrImproverMapping_y.h"
#include "XMLProcessor/XPath31ErrImprover_y.h"

namespace {

// The XPath lookup as the completors answer it: "select" and "test" hold
// expressions; every other attribute none.
class TyXPathLookupScope {
 public:
  TyXPathLookupScope() {
    SetXMLErrXPathLookup([](StringView, const Ref<IxXMLNode>&, const Ref<IxXMLNode>& A, TyXMLErrXPathRule& Rule) {
      if (A->getLocalName() != u"select" && A->getLocalName() != u"test") return false;
      Rule.ReasonDoc = u"own-doc";
      Rule.ReasonID = u"XPST0003";
      Rule.XPath31ParserRule = xprExpr;
      return true;
    });
  }
  ~TyXPathLookupScope() { SetXMLErrXPathLookup(nullptr); }
};

// Line 3 holds the select value's first line from column 27; line 4 its
// second line, where ")" stands at column 7.
const char* const StylesheetText =
    "<xsl:stylesheet version=\"3.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
    "  <xsl:template match=\"/\">\n"
    "    <xsl:value-of select=\"a +\n"
    "      ) b\"/>\n"
    "    <xsl:sequence select=\"x + y\"/>\n"
    "  </xsl:template>\n"
    "</xsl:stylesheet>";

class XPathErrImproverLineEnds : public ::testing::TestWithParam<const char*> {};

TEST_P(XPathErrImproverLineEnds, CheckerTokenAndMessageOnTheSecondLineOfAValue) {
  TyTempFolder Dir;
  TyErrDocument D = LoadErrDocument(Dir, "s.xsl", StylesheetText, GetParam());
  TyXPathLookupScope Lookup;
  Ref<IyXMLErr> E = XMLErrImproversInstance()->Improve(D.Filetype, D.TextItems,
                                                       ReportedErr(D, u"XPST0003", 3, 5, ErrParameters({u"select"})));
  EXPECT_EQ(SpanOf(E), "4.7-4.8");
  EXPECT_NE(E->getReason(), u"Reported.");
  EXPECT_EQ(E->getReasonDoc(), u"own-doc");
  EXPECT_EQ(E->getReasonID(), u"XPST0003");
  EXPECT_FALSE(E->getReasonParameters());
}

TEST_P(XPathErrImproverLineEnds, SaxonOffsetOnItsToken) {
  TyTempFolder Dir;
  TyErrDocument D = LoadErrDocument(Dir, "s.xsl", StylesheetText, GetParam());
  TyXPathLookupScope Lookup;
  // "x + y" from column 27 of line 5: the "+" at offset 2.
  Ref<IyXMLErr> E = XMLErrImproversInstance()->Improve(
      D.Filetype, D.TextItems, ReportedErr(D, u"XPST0008", 5, 5, ErrParameters({u"select"}), 2));
  EXPECT_EQ(SpanOf(E), "5.29-5.30");
  EXPECT_EQ(E->getReason(), u"Reported.");
  // An offset on no token, or none: the whole value.
  for (Integer Offset : {-1, 99}) {
    E = XMLErrImproversInstance()->Improve(D.Filetype, D.TextItems,
                                           ReportedErr(D, u"XPST0008", 5, 5, ErrParameters({u"select"}), Offset));
    EXPECT_EQ(SpanOf(E), "5.27-5.32") << Offset;
  }
}

INSTANTIATE_TEST_SUITE_P(LineEnds, XPathErrImproverLineEnds, ::testing::Values("\n", "\r\n"));

TEST(XPathErrImprover, WithoutALookupOrWhenTheCheckerAcceptsTheWholeValue) {
  TyTempFolder Dir;
  TyErrDocument D = LoadErrDocument(Dir, "s.xsl", StylesheetText);
  // No lookup registered: the value, the processor's message.
  Ref<IyXMLErr> E = XMLErrImproversInstance()->Improve(D.Filetype, D.TextItems,
                                                       ReportedErr(D, u"XPST0003", 5, 5, ErrParameters({u"select"})));
  EXPECT_EQ(SpanOf(E), "5.27-5.32");
  EXPECT_EQ(E->getReason(), u"Reported.");
  TyXPathLookupScope Lookup;
  E = XMLErrImproversInstance()->Improve(D.Filetype, D.TextItems,
                                         ReportedErr(D, u"XPST0003", 5, 5, ErrParameters({u"select"})));
  EXPECT_EQ(SpanOf(E), "5.27-5.32");
  EXPECT_EQ(E->getReason(), u"Reported.");
}

TEST(XPathErrImprover, SchematronAssertThroughTheGeneratedSelect) {
  TyTempFolder Dir;
  TyErrDocument D = LoadErrDocument(Dir, "s.sch",
                                    "<sch:schema xmlns:sch=\"http://purl.oclc.org/dsdl/schematron\">\n"
                                    "  <sch:pattern><sch:rule context=\"a\">\n"
                                    "    <sch:assert test=\"b + c\">m</sch:assert>\n"
                                    "  </sch:rule></sch:pattern>\n"
                                    "</sch:schema>");
  TyXPathLookupScope Lookup;
  // Saxon names "select" of the xsl:if it compiled "assert" to.
  Ref<IyXMLErr> E = XMLErrImproversInstance()->Improve(
      D.Filetype, D.TextItems, ReportedErr(D, u"XPST0008", 3, 6, ErrParameters({u"select"}), 4));
  EXPECT_EQ(SpanOf(E), "3.27-3.28");
}

TEST(XPathErrImprover, WalkPastTheLastLineFails) {
  Ref<IxTextList> Lines = New<TxTextList>();
  String NL;
  Lines->LoadFromText__PARALLEL__(u"<a b=\"x +\"/>", NL);
  // The error placed on a value said to start near the end of the only
  // line: the checker's token lies beyond the text.
  Ref<IyXMLErr> Placed = New<CyXMLErr>(New<CyXMLLocation>(u"file:///a.xml", 1, 11, 1, 11), u"Reported", errError);
  EXPECT_THROW(
      New<CyXPath31ErrImprover>()->Improve(u"", u"", u"1 +\r\n\r\n\r\n)", xprExpr, Lines->getTextItems(), Placed),
      QuillException);
}

TEST(XPathErrImprover, EvaluatorExpressionPositions) {
  struct TyCase {
    const char16_t* XPath;
    Integer Linepos, Linepos2, Expected, Expected2;
  };
  const TyCase Cases[] = {
      // The middle of "abc" at position 5: the name.
      {u"1 + abc + 2", 6, 7, 5, 8},
      // A blank: no token, the width kept from position 1.
      {u"a + b", 2, 4, 1, 3},
      // A scanner error: unchanged, from position 1.
      {u"a + 'b", 5, 7, 1, 3},
  };
  for (const TyCase& C : Cases) {
    Ref<IyXMLLocation> L = New<CyXMLLocation>(u"", -1, C.Linepos, -1, C.Linepos2);
    ImproveXPath31ErrSaxon(C.XPath, L);
    EXPECT_EQ(L->getLinepos(), C.Expected) << CharToUTF8Lenient(C.XPath);
    EXPECT_EQ(L->getLinepos2(), C.Expected2) << CharToUTF8Lenient(C.XPath);
  }
}

TEST(XMLErrImproverMapping, SchematronAttributesOnly) {
  Ref<IyXMLErrImproverMapping> M = XMLErrImproverMappingInstance();
  const std::tuple<StringView, const char16_t*, const char16_t*, const char16_t*> Cases[] = {
      {NamespaceSchematron, u"assert", u"select", u"test"}, {NamespaceSchematron, u"assert", u"value", u"subject"},
      {NamespaceSchematron, u"assert", u"test", u"test"},   {NamespaceSchematron, u"rule", u"select", u"visit-each"},
      {NamespaceSchematron, u"phase", u"from", u"when"},    {NamespaceSchematron, u"Assert", u"select", u"select"},
      {NamespaceXSLT, u"value-of", u"value", u"value"},     {u"", u"assert", u"select", u"select"},
  };
  for (const auto& [NS, Element, Attribute, Expected] : Cases)
    EXPECT_EQ(M->Map(NS, Element, Attribute), Expected)
        << CharToUTF8Lenient(Element) << "+@" << CharToUTF8Lenient(Attribute);
  EXPECT_EQ(dynamic_cast<CyXMLErrImproverMapping*>(M.get())->getCount(), 15);
}

}  // namespace
