// The editor's tooltip over a stylesheet loaded into the markup document,
// with a small loaded syntax for its vocabulary, error markers and ".xpath"
// text files.
#include <gtest/gtest.h>

#include <string>

#include "SyntaxTestSupport.h"
#include "XMLSyntax/EditorExpertTestSupport.h"
#include "XMLSyntax/EditorTooltip_y.h"
#include "XMLSyntax/XMLSyntaxOfElement_y.h"

namespace {

// Checks the tooltip for a mouse position, both its text and the part of the document it covers.
// The fixture loads a stylesheet, registers a finder that answers from the small grammar below and
// a table of XPath-bearing attributes, and Hint folds text and range into one string to compare.
// Both registrations are global and last for one test. The ".xpath" files are tested without the
// fixture, as they need neither registration.
const std::string X = "{http://www.w3.org/1999/XSL/Transform}";
const std::string SheetDoc = "https://www.w3.org/TR/xslt-30/#stylesheet-element";

// The gaps are deliberate test data: value-of declares "select" but not "other", text has no
// annotation, and only stylesheet names a documentation page.
const std::string Grammar =
    "<syntax version='22.1' namespace='http://www.w3.org/1999/XSL/Transform' schemaURL='' systemID=''>"
    "<attributes/><elements>"
    "<element name='" +
    X + "stylesheet' type='" + X + "Sheet' annotation='A stylesheet.' documentation='" + SheetDoc +
    "'/>"
    "<element name='" +
    X + "value-of' type='" + X +
    "ValueOf' annotation='Writes a text node.'/>"
    "<element name='" +
    X + "text' type='" + X +
    "S'/>"
    "</elements><entities/><namespaces/><namespacePrefixes/><schemas/><types>"
    "<complexType name='" +
    X +
    "Sheet'><attributes>"
    "<attribute name='version' use='optional' type='" +
    X +
    "S' annotation='The XSLT version.'/>"
    "</attributes><model><complex/><simple/></model></complexType>"
    "<complexType name='" +
    X +
    "ValueOf'><attributes>"
    "<attribute name='select' use='optional' type='" +
    X +
    "S' annotation='An expression.'/>"
    "</attributes><model><complex/><simple/></model></complexType>"
    "<simpleType name='" +
    X +
    "S'><unknownType/></simpleType>"
    "</types><xslt/></syntax>";

// The syntax manager's lookup, by the element's name alone in one syntax.
struct TyTestFinder final : CyObject, IyXMLSyntaxOfElementFinder {
  Ref<TxXMLSyntax> Syntax = SyntaxOf(Grammar);
  bool TryFindXMLSyntaxOfElement(const Ref<IyXMLUAFront>&, const Ref<IyFiletype>& Filetype,
                                 const Ref<IxXMLNode>& XMLElement, bool, Ref<IxXMLSyntax>& XMLSyntax,
                                 Ref<IXMLDOMNode>& XMLSyntaxElement, Ref<IXMLDOMNode>& XMLSyntaxElementType,
                                 String& Error) override {
    try {
      // The prefixes come from the file type, so the document must have had one set, as
      // LoadDetected does, before a tooltip is asked for.
      XMLSyntaxElement = Syntax->FindElementWithoutContext(Filetype->getAsXML()->getXMLPrefixMappings(), XMLElement);
      XMLSyntaxElementType = Syntax->FindElementType(XMLSyntaxElement);
      // Assigned after both lookups, so a syntax is handed out only when the element and its type
      // were found.
      XMLSyntax = Syntax;
      return true;
    } catch (const QuillException& E) {
      XMLSyntax = nullptr;
      XMLSyntaxElementType = nullptr;
      Error = E.Message();
      return false;
    }
  }
};

const String Stylesheet =
    u"<xsl:stylesheet version=\"3.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"  // 1
    u"<xsl:value-of select=\"count( 1)\" other=\"x\"/>\n"                                     // 2
    u"<xsl:text>a</xsl:text>\n"                                                               // 3
    u"</xsl:stylesheet>";

class EditorTooltip : public ::testing::Test {
 protected:
  void SetUp() override { SetXMLSyntaxOfElementFinder(New<TyTestFinder>()); }
  void TearDown() override { SetXMLSyntaxOfElementFinder(nullptr); }
  const TyTestRUNORegistration Registered;
  // Members are initialised in the order they are declared: Markers is made from Document and
  // Editor from both, so the three must keep this order.
  Ref<IxMarkupDocument> Document = LoadDetected(Stylesheet);
  Ref<IxMarkupMarkers> Markers = Document->CreateMarkupMarkers();
  Ref<CyMarkupExpertEditor> Editor = New<CyMarkupExpertEditor>(Document, Markers);

  // "text" and "[the text of the range]", or "" when there is no tooltip.
  std::string Hint(Integer Line, Integer Linepos) {
    Editor->setMousePosition(Line, Linepos);
    // The odd start value tells a rectangle that was left alone from one that was set to zero or
    // to -1.
    TRect Rect{-7, -7, -7, -7};
    const String Text = CyEditorTooltip::GetAnnotationByMouse(Editor, Rect);
    if (Text.empty()) {
      EXPECT_EQ(Rect, (TRect{-7, -7, -7, -7})) << "an empty tooltip leaves the rectangle";
      return "";
    }
    std::string Range;
    for (Integer L = Rect.Top + 1; L <= Rect.Bottom; ++L) {
      const Ref<IxMarkupPoint> From = Document->CreateMarkupPoint(L == Rect.Top + 1 ? Rect.Left + 1 : 1, L);
      // A line that is not the last of the range is taken to its end, one past its character
      // count.
      const Ref<IxMarkupPoint> To =
          Document->CreateMarkupPoint(L == Rect.Bottom ? Rect.Right : Document->getCharCount(L) + 1, L);
      Range += (Range.empty() ? "" : "|") + CharToUTF8Lenient(Document->getText(From, To));
    }
    std::string Out = CharToUTF8Lenient(Text);
    // Ends because the replacement contains no line break, so each round leaves one fewer.
    for (size_t P = Out.find("\r\n"); P != std::string::npos; P = Out.find("\r\n")) Out.replace(P, 2, " / ");
    return Out + " [" + Range + "]";
  }
};

TEST_F(EditorTooltip, TheGrammarExplainsElementsAndAttributes) {
  const std::string Sheet = X + "stylesheet";
  const std::string StartTag = "<xsl:stylesheet version=\"3.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">";
  const std::string ValueOfTag = "<xsl:value-of select=\"count( 1)\" other=\"x\"/>";
  struct TyCase {
    const char* Name;
    Integer Line, Linepos;
    std::string Expected;
  };
  // The range of an attribute runs from its name to the end of its value and leaves out the
  // closing quote, hence "[version=\"3.0]". An undeclared attribute falls back to the name of its
  // element, without the annotation, over the whole tag.
  const TyCase Cases[] = {
      {"an element's name", 1, 3, Sheet + " / A stylesheet. / " + SheetDoc + " (press F1) [" + StartTag + "]"},
      {"an attribute, with the element's documentation", 1, 18,
       Sheet + "/@version / The XSLT version. / " + SheetDoc + " (press F1) [version=\"3.0]"},
      {"a namespace declaration's name", 1, 33,
       Sheet + "/@xmlns:xsl / Namespace declaration. / https://www.w3.org/TR/xml-names/#ns-decl (press F1) "
               "[xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform]"},
      {"and its value", 1, 50,
       Sheet + "/@xmlns:xsl / Namespace declaration. / https://www.w3.org/TR/xml-names/#ns-decl (press F1) "
               "[xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform]"},
      {"an attribute the type does not declare", 2, 36, X + "value-of [" + ValueOfTag + "]"},
      {"an end tag", 3, 17, X + "text [</xsl:text>]"},
      {"content", 3, 11, ""},
      {"white space in XPath keeps the attribute's text", 2, 29,
       X + "value-of/@select / An expression. [select=\"count( 1)]"},
      {"a parenthesis has no tooltip at all", 2, 28, ""},
  };
  for (const TyCase& C : Cases) EXPECT_EQ(Hint(C.Line, C.Linepos), C.Expected) << C.Name;

  // A function name in an XPath-bearing attribute: the XPath tooltip, over
  // the attribute's range (name to the end of the value, inside its quote).
  const std::string Count = Hint(2, 24);
  // Only fragments are compared, so the test does not depend on the wording of the function's
  // description.
  EXPECT_NE(Count.find("count"), std::string::npos) << Count;
  EXPECT_NE(Count.find("[select=\"count( 1)]"), std::string::npos) << Count;
  // The XPath tooltip replaces the grammar's text for the attribute and is not added to it.
  EXPECT_EQ(Count.find("An expression."), std::string::npos) << Count;
}

TEST_F(EditorTooltip, AnErrorMarkerComesFirst) {
  Markers->CreateMarker(2, 2, 14, 2, true,
                        New<CyXMLErr>(Ref<IyXMLLocation>(), u"Bad element", u"Why it is bad", u"", errError));
  Markers->CreateMarker(2, 3, 3, 3, false, New<CyXMLErr>(Ref<IyXMLLocation>(), u"Hidden", u"", u"", errError));
  EXPECT_EQ(Hint(2, 5), "Bad element. / Why it is bad [xsl:value-of]");
  Markers->CreateMarker(2, 3, 4, 3, true, nullptr);
  EXPECT_EQ(Hint(3, 3), X + "text [<xsl:text>]") << "a hidden marker and one without an error are passed over";
  EXPECT_EQ(Hint(99, 1), "") << "a mouse beyond the text";
  Editor->setPanic(true);
  // The same position gave a tooltip from the grammar just above, so the difference is due to
  // panic alone.
  EXPECT_EQ(Hint(3, 3), "") << "in panic the grammar is not asked";
  Editor->setMousePosition(-1, -1);
  EXPECT_EQ(Hint(-1, -1), "") << "no mouse, no tooltip";
}

TEST(EditorTooltipXPathFile, AnXPathFileOfSeveralLines) {
  // Sets the file type by hand instead of detecting it, so that the URL's extension and the type
  // can be varied independently.
  auto Open = [](StringView URL, TyFiletypeID ID) {
    const Ref<IxMarkupDocument> D = New<TxMarkupDocument>();
    EXPECT_TRUE(D->LoadText__PARALLEL__(New<CyURL>(URL), true, u"1 +\n  count(2)"));
    D->setFiletype(New<CyFiletype>(New<CyURL>(URL), true, ID, false, UTF8Encoding()));
    return New<CyMarkupExpertEditor>(D, nullptr);
  };
  Ref<IxMarkupPoint> Min, Max;
  // The extension is written in mixed case to show that it is matched without regard to case.
  const Ref<CyMarkupExpertEditor> Editor = Open(u"file:///w/q.XPath", idText);
  const String Text = CyEditorTooltip::GetAnnotationFromXPathByPosition(Editor, 2, 4, Min, Max);
  EXPECT_NE(CharToUTF8Lenient(Text).find("count"), std::string::npos);
  ASSERT_TRUE(Min && Max);
  EXPECT_EQ(CharToUTF8Lenient(Editor->getMarkupDocument()->getText(Min, Max)), "count") << "on the mouse's line";
  // Both conditions are needed: here the extension is wrong for a text file, and in the next line
  // the type is wrong for the right extension.
  EXPECT_EQ(CyEditorTooltip::GetAnnotationFromXPathByPosition(Open(u"file:///w/q.xml", idText), 2, 4, Min, Max), u"");
  EXPECT_EQ(CyEditorTooltip::GetAnnotationFromXPathByPosition(Open(u"file:///w/q.xpath", idXML), 2, 4, Min, Max), u"");
}

}  // namespace
