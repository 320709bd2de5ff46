// The XPath token under the caret in the attributes of a stylesheet loaded
// into the markup document.
#include <string>

#include "XMLSyntax/EditorExpertTestSupport.h"
#include "XMLSyntax/EditorXPath31Expert_y.h"

namespace {

const String XPathStylesheet =
    u"<xsl:stylesheet version=\"3.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"  // 1
    u"<xsl:template name=\"t\" match=\"a\">\n"                                                // 2
    u"<xsl:value-of select=\"$x + 1\"/>\n"                                                    // 3
    u"<xsl:value-of select=\"count($a ])\"/>\n"                                               // 4
    u"<f:value-of xmlns:f=\"http://www.w3.org/1999/XSL/Transform\" select=\"$x\"/>\n"         // 5
    u"<xsl:value-of select=\"1 +\n  $long\"/>\n"                                              // 6, 7
    u"</xsl:template>\n"
    u"</xsl:stylesheet>";

// How far the three questions get at (line, linepos): 0 none, 1 an
// attribute, 2 XPath, 3 a token ("3 token text type line:from-to").
std::string Ask(const Ref<IyExpertEditor>& Editor, Integer Line, Integer Linepos) {
  const Ref<IyEditorXPath31Expert> Expert = New<CyEditorXPath31Expert>();
  Ref<IxXMLNode> Root, Element, Attribute;
  TyXPath31ParserRule Rule = xprERROR;
  TyXPath31Step Step;
  Ref<IyLocation> Location;
  if (!Expert->GetXPath31Information(Editor, Line, Linepos, Root, Element, Attribute)) return "0";
  if (!Expert->GetXPath31Information(Editor, Line, Linepos, Root, Element, Attribute, Rule)) return "1";
  if (!Expert->GetXPath31Information(Editor, Line, Linepos, Root, Element, Attribute, Rule, Step, Location)) return "2";
  return "3 " + CharToUTF8Lenient(XPath31TokenToStr(Step.XPath31Token)) + " " +
         CharToUTF8Lenient(Step.XPath31TokenText) + " " +
         CharToUTF8Lenient(XPath31TokenTypeToStr(Step.XPath31TokenType)) + " " + std::to_string(Location->getLine()) +
         ":" + std::to_string(Location->getLinepos()) + "-" + std::to_string(Location->getLinepos2());
}

TEST(EditorXPath31Expert, TheTokenUnderTheCaret) {
  const TyTestRUNORegistration Registered;
  const Ref<IyExpertEditor> Editor = New<CyMarkupExpertEditor>(LoadDetected(XPathStylesheet), nullptr);
  struct TyCase {
    const char* Name;
    Integer Line, Linepos;
    std::string Expected;
  };
  const TyCase Cases[] = {
      {"the variable's name", 3, 24, "3 X_EQName_ALT_1 x xtVariableRef 3:24-25"},
      {"its $", 3, 23, "3 X_Dollar $ xtVariableRef 3:23-24"},
      {"the last token", 3, 28, "3 X_NumericLiteral 1 xtNumber 3:28-29"},
      {"white space", 3, 25, "2"},
      {"the closing quote", 3, 29, "2"},
      {"an attribute without XPath", 2, 21, "1"},
      {"the pattern of match", 2, 31, "3 X_EQName a xtNameTest 2:31-32"},
      {"the element's name", 3, 5, "0"},
      {"before the parse error", 4, 24, "3 X_EQName_ALT_3 count xtFunctionCall 4:23-28"},
      {"at the parse error", 4, 32, "2"},
      {"a prefix the root does not declare", 5, 69, "1"},
      {"on a later line of the value", 7, 5, "3 X_EQName_ALT_1 long xtVariableRef 7:4-8"},
  };
  for (const TyCase& C : Cases) EXPECT_EQ(Ask(Editor, C.Line, C.Linepos), C.Expected) << C.Name;
}

TEST(EditorXPath31Expert, WithoutTableOrScannerNothingIsXPath) {
  const Ref<IyExpertEditor> Editor = New<CyMarkupExpertEditor>(LoadDetected(XPathStylesheet), nullptr);
  EXPECT_EQ(Ask(Editor, 3, 24), "1") << "no table of XPath-bearing attributes registered";
}

}  // namespace
