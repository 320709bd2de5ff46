// The XSLT context at the caret in real stylesheets and the translation of
// source names into the stylesheet's prefixes.
#include <gtest/gtest.h>

#include <string>

#include "Completion/XSLTContext_y.h"
#include "CompletionSupport.h"
#include "System/Exceptions_y.h"

namespace {

std::string XSLTContextAt(const std::string& Body) {
  const std::string Text = "<xsl:stylesheet xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" version=\"3.0\">\n" +
                           Body + "\n</xsl:stylesheet>";
  const Ref<TxEditor> E = MakeCompletionEditorAtCaret(UTF8ToCharStrict(Text));
  return CharToUTF8Lenient(XSLTContextInstance()->GetXSLTContext(*E, E->getLine(), E->getLinepos()));
}

TEST(XSLTContext, KnowsSeventyInstructions) { EXPECT_EQ(New<CyXSLTContext>()->getXSLTElementCount(), 70); }

TEST(XSLTContext, ChainsTheEnclosingPatternsAndSelections) {
  struct {
    const char* Body;
    const char* Context;
  } const Cases[] = {
      {"<xsl:variable name=\"v\" select=\"^\"/>", "//"},
      {"<xsl:template match=\"book\">\n<xsl:for-each select=\"chapter\">\n<xsl:value-of select=\"^\"/>"
       "</xsl:for-each></xsl:template>",
       "//(book)/(chapter)/"},
      // if and choose add nothing; for-each-group adds its select
      {"<xsl:template match=\"a\"><xsl:if test=\"1\"><xsl:choose><xsl:when test=\"x\">"
       "<xsl:for-each-group select=\"b\" group-by=\"c\"><xsl:sequence select=\"^\"/>"
       "</xsl:for-each-group></xsl:when></xsl:choose></xsl:if></xsl:template>",
       "//(a)/(b)/"},
      // the instruction holding the caret never contributes, nor its own select
      {"<xsl:template match=\"a\"><xsl:for-each select=\"b^\"/></xsl:template>", "//(a)/"},
      {"<xsl:template match=\"a\"><xsl:for-each select=\"x\" ^/></xsl:template>", "//(a)/"},
      // analyze-string is not in the table: no context at all
      {"<xsl:template match=\"a\"><xsl:analyze-string select=\"s\" regex=\"r\"><xsl:matching-substring>"
       "<xsl:value-of select=\"^\"/></xsl:matching-substring></xsl:analyze-string></xsl:template>",
       ""},
      // a literal result element and a template without match are skipped
      {"<xsl:template name=\"t\"><out><xsl:value-of select=\"^\"/></out></xsl:template>", "//"},
      // an XSLT prefix bound only on an inner element is not in the document's mappings
      {"<xsl:template match=\"a\"><x:for-each xmlns:x=\"http://www.w3.org/1999/XSL/Transform\" select=\"b\">"
       "<xsl:value-of select=\"^\"/></x:for-each></xsl:template>",
       "//(a)/"},
      // a name with two colons is a typing slip: no context, no exception
      {"<xsl:template match=\"a\"><a:b:c><xsl:value-of select=\"^\"/></a:b:c></xsl:template>", ""},
  };
  for (const auto& C : Cases) {
    std::string Got;
    EXPECT_NO_THROW(Got = XSLTContextAt(C.Body)) << C.Body;
    EXPECT_EQ(Got, C.Context) << C.Body;
  }
}

Ref<IyXMLPrefixMappings> Mappings(std::initializer_list<std::pair<const char16_t*, const char16_t*>> Pairs) {
  const Ref<IyXMLPrefixMappings> M = New<CyXMLPrefixMappings>();
  for (const auto& [P, U] : Pairs) M->setNamespaceURIByPrefix(P, U);
  return M;
}

// "name>translated" or "name>-" for each name, for elements (E) and
// attributes (A).
std::string TranslateAll(const Ref<IyXMLPrefixMappingsTranslator>& T, std::initializer_list<const char16_t*> Names) {
  std::string R;
  for (const char16_t* N : Names) {
    String E = u"-", A = u"-";
    T->TranslateElementQName(N, E);
    T->TranslateAttributeQName(N, A);
    R += CharToUTF8Lenient(N) + " E>" + CharToUTF8Lenient(E) + " A>" + CharToUTF8Lenient(A) + "; ";
  }
  return R;
}

TEST(XMLPrefixMappingsTranslator, RewritesSourcePrefixesIntoTheStylesheets) {
  // two source prefixes for one namespace, both to q; an unknown prefix stays out
  const auto T1 = New<CyXMLPrefixMappingsTranslator>(Mappings({{u"p1", u"urn:n"}, {u"p2", u"urn:n"}, {u"r", u"urn:r"}}),
                                                     Mappings({{u"q", u"urn:n"}, {u"z", u"urn:n"}}));
  EXPECT_EQ(TranslateAll(T1, {u"p1:a", u"p2:a", u"r:a", u"e"}),
            "p1:a E>q:a A>q:a; p2:a E>q:a A>q:a; r:a E>- A>-; e E>e A>e; ");
  // a source default namespace bound in the stylesheet to q
  const auto T2 = New<CyXMLPrefixMappingsTranslator>(Mappings({{u"", u"urn:d"}}), Mappings({{u"q", u"urn:d"}}));
  EXPECT_EQ(TranslateAll(T2, {u"e"}), "e E>q:e A>e; ");
  // the source default namespace as the stylesheet's XPath default namespace
  const auto T3 = New<CyXMLPrefixMappingsTranslator>(Mappings({{u"", u"urn:d"}}), Mappings({{u"", u"urn:d"}}));
  EXPECT_EQ(TranslateAll(T3, {u"e"}), "e E>e A>e; ");
  // no source default namespace, an XPath default namespace in the stylesheet
  const auto T4 = New<CyXMLPrefixMappingsTranslator>(Mappings({}), Mappings({{u"", u"urn:x"}}));
  EXPECT_EQ(TranslateAll(T4, {u"e"}), "e E>- A>e; ");
  EXPECT_THROW(String Out; T1->TranslateElementQName(u"a:b:c", Out), Exception);
}

}  // namespace
