#include <gtest/gtest.h>

#include "System/Utf_y.h"
#include "XPath31/XPath31Functions_y.h"
#include "XPath31/XPath31Tooltip_y.h"

namespace {

const String XS = u"http://www.w3.org/2001/XMLSchema";
const String X31 = u"https://www.w3.org/TR/xpath-31/#";

// The XSLT expert's answers, as a table.
struct TyFakeScope final : CyObject, IyXPath31StylesheetScope {
  std::map<String, TyXPath31StylesheetVariable> Variables;
  std::set<String> Functions;
  bool LastMustBeStatic = false;
  bool FindVariable(const Ref<IyURL>&, Integer, Integer, bool MustBeStatic, StringView ClarkName,
                    TyXPath31StylesheetVariable& Variable) override {
    LastMustBeStatic = MustBeStatic;
    auto It = Variables.find(String(ClarkName));
    if (It == Variables.end()) return false;
    Variable = It->second;
    return true;
  }
  bool FindFunction(const Ref<IyURL>&, Integer, Integer, bool MustBeStatic, StringView ClarkName) override {
    LastMustBeStatic = MustBeStatic;
    return Functions.count(String(ClarkName)) != 0;
  }
};

class XPath31Tooltip : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeXPath31Functions(); }
  void SetUp() override {
    Document.PrefixMappings = New<CyXMLPrefixMappings>();
    Document.PrefixMappings->setNamespaceURIByPrefix(u"xs", XS);
    Document.PrefixMappings->setNamespaceURIByPrefix(u"my", u"urn:my");
    Document.XPathPrefixMappings = Document.PrefixMappings->Clone();
    Document.XPathPrefixMappings->setNamespaceURIByPrefix(u"", u"urn:default");
    Scope = New<TyFakeScope>();
    SetXPath31StylesheetScope(Scope);
  }
  void TearDown() override { SetXPath31StylesheetScope(nullptr); }

  // The tooltip at the first occurrence of Marker in a one-line text, Shift
  // characters into it.
  String At(StringView XPath, StringView Marker, Integer Shift = 0) {
    const size_t Where = XPath.find(Marker);
    EXPECT_NE(Where, StringView::npos) << CharToUTF8Lenient(String(Marker));
    Integer Head = 0, Tail = 0;
    String Tooltip;
    // The text starts at line 5, column 10 of its document.
    GetXPath31Tooltip(Document, 5, 10 + Integer(Where) + Shift, 5, 10, XPath, Head, Tail, Tooltip);
    return Tooltip;
  }

  TyXPath31TooltipDocument Document;
  Ref<TyFakeScope> Scope;
};

TEST_F(XPath31Tooltip, FixedTextsOfAxesKindTestsAndConstructors) {
  EXPECT_EQ(At(u"@id", u"@"), u"@\r\nThe attribute axis selects the attributes of the context node.\r\n" + X31 +
                                  u"doc-xpath31-ForwardAxis");
  EXPECT_EQ(At(u"ancestor-or-self::a", u"ancestor"),
            u"ancestor-or-self::\r\nThe ancestor-or-self axis selects the context node and the ancestors of the "
            u"context node.\r\n" +
                X31 + u"doc-xpath31-ReverseAxis");
  EXPECT_EQ(At(u"map{1:2}", u"map"), u"map{}\r\nMap constructor.\r\n" + X31 + u"doc-xpath31-MapConstructor");
  EXPECT_EQ(At(u"a instance of element()", u"element"),
            u"element()\r\nMatches any single element node, regardless of its name or type annotation.\r\n" + X31 +
                u"doc-xpath31-ElementTest");
  EXPECT_EQ(At(u". instance of map(*)", u"map"), u"map(*)\r\nMatches any map.\r\n" + X31 + u"doc-xpath31-AnyMapTest");
  EXPECT_EQ(At(u"text()", u"text"), u"text()\r\nMatches any text node.\r\n" + X31 + u"doc-xpath31-TextTest");
}

TEST_F(XPath31Tooltip, NameTestsAndTypes) {
  // Attributes take no default namespace, elements do.
  EXPECT_EQ(At(u"@id", u"id"), u"id\r\nMatches any attribute with the same name.\r\n" + X31 + u"doc-xpath31-NameTest");
  EXPECT_EQ(At(u"a/my:b", u"a"),
            u"{urn:default}a\r\nMatches any node with the same name.\r\n" + X31 + u"doc-xpath31-NameTest");
  EXPECT_EQ(At(u"a/my:b", u"my"),
            u"{urn:my}b\r\nMatches any node with the same name.\r\n" + X31 + u"doc-xpath31-NameTest");
  // An unbound prefix expands to nothing: the first line is empty.
  EXPECT_EQ(At(u"no:b", u"no"), u"\r\nMatches any node with the same name.\r\n" + X31 + u"doc-xpath31-NameTest");
  EXPECT_EQ(
      At(u"1 cast as xs:integer", u"xs:"),
      u"{" + XS + u"}integer\r\nBuilt-in XML Schema datatype.\r\nhttps://www.w3.org/TR/xmlschema11-2/#xs:integer");
}

TEST_F(XPath31Tooltip, FunctionCallsByArgumentCount) {
  const String Two = XSLT30FunctionPaper()->getTooltipByArity(u"fn:substring#2");
  const String Three = XSLT30FunctionPaper()->getTooltipByArity(u"fn:substring#3");
  ASSERT_NE(Two, u"");
  EXPECT_NE(Two, Three);
  EXPECT_EQ(At(u"substring($s, 2)", u"sub"), Two);
  EXPECT_EQ(At(u"substring($s, 2, 3)", u"sub", 4), Three);
  EXPECT_EQ(At(u"fn:substring($s, 2)", u"fn"), Two);
  EXPECT_EQ(At(u"current()", u"cur"), XSLT30FunctionPaper()->getTooltipByArity(u"current#0"));
  // No entry: an XML Schema constructor, a stylesheet function, or nothing.
  EXPECT_EQ(At(u"xs:integer('1')", u"xs"), u"{" + XS +
                                               u"}integer()\r\nConstructor function.\r\n"
                                               u"https://www.w3.org/TR/xpath-functions-31/#constructor-functions");
  Scope->Functions.insert(u"{urn:my}f");
  EXPECT_EQ(At(u"my:f(1)", u"my"),
            u"{urn:my}f()\r\nStylesheet function.\r\nhttps://www.w3.org/TR/xslt-30/#element-function");
  EXPECT_EQ(At(u"my:g(1)", u"my"), u"");
  EXPECT_EQ(At(u"concat(1, 2, 3, 4)", u"con"), u"");
}

// The name after "=>" takes the count of the arrow's own argument list.
TEST_F(XPath31Tooltip, ArrowFunctionsByTheirOwnArgumentList) {
  const String Two = XSLT30ArrowFunctionPaper()->getTooltipByArity(u"substring#1");
  ASSERT_NE(Two, u"");
  EXPECT_EQ(At(u"$s => substring(2)", u"sub"), Two);
  EXPECT_EQ(At(u"$s => substring(2, 3)", u"sub"), XSLT30ArrowFunctionPaper()->getTooltipByArity(u"substring#2"));
  EXPECT_EQ(At(u"f($s => upper-case())", u"upper"), XSLT30ArrowFunctionPaper()->getTooltipByArity(u"upper-case#0"));
  EXPECT_EQ(At(u"$s => substring(2) => concat('a', 'b')", u"concat"),
            XSLT30ArrowFunctionPaper()->getTooltipByArity(u"concat#2"));
  // No constructor step for arrows: an XML Schema name finds nothing.
  EXPECT_EQ(At(u"'1' => xs:integer()", u"xs"), u"");
}

TEST_F(XPath31Tooltip, Variables) {
  EXPECT_EQ(At(u"$v + 1", u"v"), u"$v\r\nVariable reference.\r\n" + X31 + u"doc-xpath31-VarRef");
  Scope->Variables[u"{urn:my}v"] = {u"xs:integer", u"1 + 2", u"The count."};
  Scope->Variables[u"w"] = {u"", u"", u""};
  EXPECT_EQ(At(u"$my:v", u"my"), u"${urn:my}v as xs:integer = 1 + 2\r\nThe count.\r\n" + X31 + u"doc-xpath31-VarRef");
  EXPECT_EQ(At(u"$w", u"w"), u"$w\r\n\r\n" + X31 + u"doc-xpath31-VarRef");
  Document.IsShadowAttribute = true;
  At(u"$w", u"w");
  EXPECT_FALSE(Scope->LastMustBeStatic);
  Document.XPath31ParserRule = xprAVT;
  At(u"{$w}", u"w");
  EXPECT_TRUE(Scope->LastMustBeStatic);
}

TEST_F(XPath31Tooltip, OperatorsKeywordsAndLiterals) {
  const struct {
    const char16_t* XPath;
    const char16_t* Marker;
    String Expected;
  } Cases[] = {
      {u"1 - 2", u"-", u"-\r\nSubtraction operator.\r\n" + X31 + u"id-arithmetic"},
      {u"-2", u"-", u"-\r\nSign.\r\n" + X31 + u"doc-xpath31-UnaryExpr"},
      {u"a ! b", u"!", u"!\r\nOperator."},
      {u"a => f()", u"=>", u"=>\r\nOperator."},
      {u"1 eq 2", u"eq", u"eq\r\nValue comparison operator.\r\n" + X31 + u"id-value-comparisons"},
      {u"a | b", u"|", u"|\r\nUnion operator.\r\n" + X31 + u"combining_seq"},
      {u"'a' || 'b'", u"||", u"||\r\nString concatenation operator.\r\n" + X31 + u"id-string-concat-expr"},
      {u"1 to 2", u"to", u"to\r\nTo operator.\r\n" + X31 + u"construct_seq"},
      {u"a and b", u"and", u"and\r\nLogical expression operator.\r\n" + X31 + u"id-logical-expressions"},
      {u"1 instance of xs:int", u"of", u"of\r\nInstance of operator.\r\n" + X31 + u"id-instance-of"},
      {u"1 cast as xs:int", u"as ", u"as\r\nCast operator.\r\n" + X31 + u"id-cast"},
      {u"for $x in (1, 2) return $x", u"return",
       u"for $x in (1, 2) return $x\r\nFor expression.\r\n" + X31 + u"doc-xpath31-ForExpr"},
      {u"f(if (1) then 2 else 3)", u"else",
       u"if (1) then 2 else 3\r\nIf expression.\r\n" + X31 + u"doc-xpath31-IfExpr"},
      {u"every $x in 1 satisfies $x", u"satisfies",
       u"every $x in 1 satisfies $x\r\nQuantified expression.\r\n" + X31 + u"doc-xpath31-QuantifiedExpr"},
      {u"$m?42", u"4", u"42\r\nInteger literal.\r\n" + X31 + u"doc-xpath31-IntegerLiteral"},
      {u"4.2", u"4", u"4.2\r\nNumeric literal.\r\n" + X31 + u"doc-xpath31-NumericLiteral"},
      {u"'a\r\nb'", u"a", u"'a\u00B6b'\r\nString literal.\r\n" + X31 + u"doc-xpath31-StringLiteral"},
      {u"a treat as item()*", u"*", u"*\r\nOccurrence Indicator.\r\n" + X31 + u"doc-xpath31-OccurrenceIndicator"},
      {u"(1, 2)", u"(", u""},
  };
  for (const auto& C : Cases) EXPECT_EQ(At(C.XPath, C.Marker), C.Expected) << CharToUTF8Lenient(String(C.XPath));
}

TEST_F(XPath31Tooltip, PositionsSpansAndErrors) {
  // The mouse on the third line of a text that starts at (5, 10).
  const String XPath = u"1 +\r\n  2 +\r\n  $v";
  EXPECT_EQ(XPath31PositionOf(XPath, 5, 12, 5, 10), 3);
  EXPECT_EQ(XPath31PositionOf(XPath, 7, 3, 5, 10), 3 + 2 + 5 + 2 + 3);
  Integer Head = 0, Tail = 0;
  String Tooltip;
  ASSERT_TRUE(GetXPath31Tooltip(Document, 7, 4, 5, 10, XPath, Head, Tail, Tooltip));
  EXPECT_EQ(Head, 16);
  EXPECT_EQ(Tail, 17);
  EXPECT_EQ(Tooltip.substr(0, 4), u"$v\r\n");
  // Between tokens: nothing.
  EXPECT_FALSE(GetXPath31Tooltip(Document, 5, 11, 5, 10, XPath, Head, Tail, Tooltip));
  EXPECT_EQ(Tooltip, u"");
  // A text that does not parse: tokens before the error keep their texts,
  // the token at the error shows the message.
  const String Bad = u"$a + (1 2)";
  EXPECT_EQ(At(Bad, u"+"), u"+\r\nAddition operator.\r\n" + X31 + u"id-arithmetic");
  EXPECT_EQ(At(Bad, u"2"), u"Expected \")\", found \"2\".");
  EXPECT_FALSE(GetXPath31Tooltip(Document, 5, 10 + 9, 5, 10, Bad, Head, Tail, Tooltip));
}

}  // namespace
