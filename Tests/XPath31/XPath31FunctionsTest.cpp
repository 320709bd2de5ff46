/*
 * Checks the catalogue of built-in functions and the collections made from it for XPath, XSLT and
 * XSLT patterns, each in a plain and an arrow form. A row gives a prefixed entry, an fn row also
 * an unprefixed one, and the arrow form has one argument fewer. The expected sizes therefore
 * follow from the row counts, and a change to the table moves numbers in several tests at once.
 * The collections must be initialized before they are read.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "System/Exceptions_y.h"
#include "System/Utf_y.h"

#include "XPath31/XPath31Functions_y.h"

namespace {

// The catalogue is built once, as the start-up routine does.
class XPath31Functions : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, not before each one, so the tests share the
  // collections and must not change them.
  static void SetUpTestSuite() { InitializeXPath31Functions(); }
};

TEST_F(XPath31Functions, SizesAndGroupOrder) {
  // The 274 rows not limited to XSLT (21 array, 228 fn, 11 map, 14 math) give one entry each, and
  // the 228 fn rows a second without prefix: 274 + 228 = 502.
  EXPECT_EQ(XPath31FunctionPaper()->getList().size(), 502u);
  EXPECT_EQ(XPath31ArrowFunctionPaper()->getList().size(), 437u);
  // The 29 XSLT-only rows also count twice, prefixed and unprefixed: 502 + 58 = 560.
  EXPECT_EQ(XSLT30FunctionPaper()->getList().size(), 560u);
  // The difference of 560 - 477 = 83 is the entries without arguments: 42 prefixed and 41
  // unprefixed, since math:pi has no unprefixed form.
  EXPECT_EQ(XSLT30ArrowFunctionPaper()->getList().size(), 477u);
  EXPECT_EQ(XSLT30PatternFunctionPaper()->getList().size(), 9u);
  // One fewer than the plain patterns, because root() has no argument to put before the arrow.
  EXPECT_EQ(XSLT30PatternArrowFunctionPaper()->getList().size(), 8u);
  // Unprefixed fn first (QName sorts before abs), then array, prefixed fn,
  // map and math; "(!)" sorted before "(#)".
  const auto& List = XPath31FunctionPaper()->getList();
  EXPECT_EQ(List.front()->getSignature(), u"QName(#, #)");
  EXPECT_EQ(List.back()->getSignature(), u"math:tan(#)");
  std::vector<String> Signatures;
  for (const auto& Item : List) Signatures.push_back(Item->getSignature());
  // Gives the position of a signature in the list, or the list's size when it is not there.
  auto Where = [&](StringView S) { return std::find(Signatures.begin(), Signatures.end(), S) - Signatures.begin(); };
  EXPECT_LT(Where(u"zero-or-one(#)"), Where(u"array:append(#, #)"));
  EXPECT_LT(Where(u"array:tail(#)"), Where(u"fn:QName(#, #)"));
  // The two forms must be direct neighbours, with the one without arguments first.
  EXPECT_EQ(Where(u"fn:base-uri()") + 1, Where(u"fn:base-uri(#)"));
  EXPECT_LT(Where(u"fn:zero-or-one(#)"), Where(u"map:contains(#, #)"));
  const auto& Pattern = XSLT30PatternFunctionPaper()->getList();
  std::vector<String> P;
  for (const auto& Item : Pattern) P.push_back(Item->getSignature());
  EXPECT_EQ(P, (std::vector<String>{u"doc(#)", u"element-with-id(#)", u"element-with-id(#, #)", u"id(#)", u"id(#, #)",
                                    u"key(#, #)", u"key(#, #, #)", u"root()", u"root(#)"}));
}

// Every row of the catalogue is one prefixed entry of the XSLT collection;
// its "#" markers count its arguments. A row filed under a wrong arity moves
// a count.
TEST_F(XPath31Functions, RowsPerArity) {
  std::vector<size_t> PerArity(6, 0);
  size_t Rows = 0;
  for (const auto& Item : XSLT30FunctionPaper()->getList()) {
    const String Signature = Item->getSignature();
    // Skips the unprefixed twins, which would count the fn rows twice.
    if (Signature.find(u':') == String::npos) continue;
    ++Rows;
    // One "#" stands for each argument, so "array:append(#, #)" gives 2.
    const auto Arity = static_cast<size_t>(std::count(Signature.begin(), Signature.end(), u'#'));
    // Stops before an arity above 5 would index past the vector.
    ASSERT_LT(Arity, PerArity.size()) << CharToUTF8Lenient(Signature);
    ++PerArity[Arity];
  }
  EXPECT_EQ(Rows, static_cast<size_t>(XPath31FunctionRowCount));
  // The index is the arity. The counts add up to 303, the same as the five groups of rows in
  // TableRowsFollowTheRules.
  EXPECT_EQ(PerArity, (std::vector<size_t>{42, 143, 80, 34, 1, 3}));
}

TEST_F(XPath31Functions, LookupsAndAnnotations) {
  const String Abs = XPath31FunctionPaper()->getTooltipByArity(u"fn:abs#1");
  EXPECT_EQ(Abs,
            u"{http://www.w3.org/2005/xpath-functions}abs($arg as xs:numeric?) as xs:numeric?\r\n"
            u"Returns the absolute value of $arg.\r\nhttps://www.w3.org/TR/xpath-functions-31/#func-abs");
  EXPECT_EQ(XPath31FunctionPaper()->getTooltipByArity(u"abs#1"), Abs);
  // The left side of the arrow supplies the first argument, so abs#1 is found as abs#0, but the
  // tooltip still shows the full signature.
  EXPECT_EQ(XPath31ArrowFunctionPaper()->getTooltipByArity(u"fn:abs#0"), Abs);
  EXPECT_EQ(XPath31ArrowFunctionPaper()->getTooltipByArity(u"abs#0"), Abs);
  EXPECT_EQ(XPath31FunctionPaper()->getTooltipBySignature(u"abs(#)"), Abs);
  // Zero-argument functions have no arrow form.
  EXPECT_EQ(XPath31ArrowFunctionPaper()->getTooltipBySignature(u"position()"), u"");
  EXPECT_EQ(XSLT30ArrowFunctionPaper()->getTooltipBySignature(u"math:pi()"), u"");
  EXPECT_NE(XPath31FunctionPaper()->getTooltipByArity(u"math:pi#0"), u"");
  // XSLT-only functions stay out of the XPath pair and link to XSLT 3.0.
  EXPECT_EQ(XPath31FunctionPaper()->getTooltipByArity(u"current#0"), u"");
  EXPECT_EQ(XSLT30FunctionPaper()->getTooltipByArity(u"current#0"),
            u"{http://www.w3.org/2005/xpath-functions}current() as item()\r\n"
            u"Returns the item that is the context item for the evaluation of the containing XPath expression.\r\n"
            u"https://www.w3.org/TR/xslt-30/#func-current");
  // array, map and math links carry the prefix.
  EXPECT_NE(XPath31FunctionPaper()->getTooltipByArity(u"array:append#2").find(u"#func-array-append"), String::npos);
  // Only fn functions may drop their prefix; array:append has no short form.
  EXPECT_EQ(XPath31FunctionPaper()->getTooltipByArity(u"append#2"), u"");
  // Pattern collections link to XSLT 3.0 for every entry.
  EXPECT_NE(XSLT30PatternFunctionPaper()->getTooltipByArity(u"key#3").find(u"xslt-30/#func-key"), String::npos);
  EXPECT_NE(XSLT30PatternFunctionPaper()->getTooltipByArity(u"doc#1").find(u"xslt-30/#func-doc"), String::npos);
  // The same function has another link here than in the pattern collection above.
  EXPECT_NE(XSLT30FunctionPaper()->getTooltipByArity(u"doc#1").find(u"xpath-functions-31/#func-doc"), String::npos);
  // Both occurrences of the own prefix are expanded.
  const String Analyze = XPath31FunctionPaper()->getTooltipByArity(u"analyze-string#2");
  // Compares only the first of the tooltip's lines, the signature.
  EXPECT_EQ(Analyze.substr(0, Analyze.find(u"\r\n")),
            u"{http://www.w3.org/2005/xpath-functions}analyze-string($input as xs:string?, $pattern as xs:string) as "
            u"element({http://www.w3.org/2005/xpath-functions}analyze-string-result)");
  // concat has 2 and 3 argument entries only.
  EXPECT_NE(XPath31FunctionPaper()->getTooltipByArity(u"fn:concat#3"), u"");
  EXPECT_EQ(XPath31FunctionPaper()->getTooltipByArity(u"fn:concat#4"), u"");
}

TEST_F(XPath31Functions, TableRowsFollowTheRules) {
  int Groups[5] = {};
  for (const TyXPath31FunctionRow& Row : XPath31FunctionRows) {
    const StringView Name = Row.Name;
    // The XSLT-only flag is tested first, so such a row lands in group 4 and is not counted under
    // its prefix. Whatever has none of the three named prefixes falls into group 3, the math rows.
    Groups[Row.XSLTOnly                  ? 4
           : Name.starts_with(u"array:") ? 0
           : Name.starts_with(u"fn:")    ? 1
           : Name.starts_with(u"map:")   ? 2
                                         : 3]++;
    // The added bracket makes the whole name match: "fn:idref(" starts with "fn:id" but not with
    // "fn:id(".
    EXPECT_TRUE(StringView(Row.Signature).starts_with(String(Name) + u"(")) << CharToUTF8Lenient(String(Name));
  }
  EXPECT_EQ((std::vector<int>(Groups, Groups + 5)), (std::vector<int>{21, 228, 11, 14, 29}));
}

TEST_F(XPath31Functions, BadRowsFailTheChecks) {
  // The four calls each bring one fault: a description without a full stop, a double space, a
  // leading space and an unknown prefix. Each must raise an assertion failure.
  EXPECT_THROW(AddXPath31Function(u"fn:x", 1, u"fn:x($a) as item()", u"No full stop", false, false), EAssertionFailed);
  EXPECT_THROW(AddXPath31Function(u"fn:x", 1, u"fn:x($a)  as item()", u"Two spaces.", false, false), EAssertionFailed);
  EXPECT_THROW(AddXPath31Function(u"fn:x", 1, u" fn:x($a)", u"Leading space.", false, false), EAssertionFailed);
  EXPECT_THROW(AddXPath31Function(u"xs:x", 1, u"xs:x($a)", u"Unknown prefix.", false, false), EAssertionFailed);
}
}  // namespace
