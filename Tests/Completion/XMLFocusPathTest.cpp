// The query texts of the XPath focus: the path before the caret, the XSLT
// context before a relative path, and no query where no name can follow.
#include <gtest/gtest.h>

#include <string>

#include "Completion/XMLFocusPath_y.h"
#include "System/Utf_y.h"
#include "XPath31/XPath31Corpus.h"

namespace {

std::string Q(const String& S) { return CharToUTF8Lenient(S); }

TEST(XMLFocusPath, QueriesOfTheXPathBoxFocus) {
  const Ref<IyXMLFocusPath> P = XMLFocusPathInstance();
  struct {
    const char16_t* Left;
    const char* Elements;
    const char* Attributes;
    const char* Values;
  } const Cases[] = {
      {u"", "distinct-values(*/name())", "distinct-values(@*/name())", "distinct-values(@*)"},
      {u"//", "distinct-values(//*/name())", "distinct-values(//@*/name())", "distinct-values(//@*)"},
      {u"a/b[c/", "distinct-values(a/b/c/*/name())", "distinct-values(a/b/c/@*/name())", "distinct-values(a/b/c/@*)"},
      {u"a[/x/", "distinct-values(/x/*/name())", "distinct-values(/x/@*/name())", "distinct-values(/x/@*)"},
      {u"count(doc ! ", "distinct-values(doc !*/name())", "distinct-values(doc !@*/name())",
       "distinct-values(doc !@*)"},
      // no name test can follow: no query, and nothing raises
      {u"$x", "", "", ""},
      {u"a/b", "", "", ""},
      {u"'open", "", "", ""},
      {u"a]]", "", "", ""},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(Q(P->GetElementNamesXPath31ForXMLFocus(C.Left)), C.Elements) << Q(C.Left);
    EXPECT_EQ(Q(P->GetAttributeNamesXPath31ForXMLFocus(C.Left)), C.Attributes) << Q(C.Left);
    EXPECT_EQ(Q(P->GetAttributeValuesXPath31ForXMLFocus(C.Left)), C.Values) << Q(C.Left);
  }
}

// The query the focus evaluates joins the suffix by "!" after a step's end
// and keeps the path's own "/" and every other shape as it is.
TEST(XMLFocusPath, OrderFreeQueriesJoinTheLastStepsBySimpleMap) {
  const struct {
    const char16_t* Query;
    const char* Evaluated;
  } Cases[] = {
      {u"distinct-values(//(record)/*/name())", "distinct-values(//(record)!*!name())"},
      {u"distinct-values(//(a|b)/title/@*/name())", "distinct-values(//(a|b)/title!@*!name())"},
      {u"distinct-values(//(a)/x[1]/@*)", "distinct-values(//(a)/x[1]!@*)"},
      {u"distinct-values($v/*/name())", "distinct-values($v!*!name())"},
      {u"distinct-values(*/name())", "distinct-values(*!name())"},
      // a root, a "//" and a simple map before the suffix keep their "/"
      {u"distinct-values(/*/name())", "distinct-values(/*!name())"},
      {u"distinct-values(a//@*/name())", "distinct-values(a//@*!name())"},
      {u"distinct-values(doc !@*)", "distinct-values(doc !@*)"},
      // other shapes
      {u"distinct-values(//@*/name()) ", "distinct-values(//@*/name()) "},
      {u"count(a/*/name())", "count(a/*/name())"},
      {u"", ""},
  };
  for (const auto& C : Cases) EXPECT_EQ(Q(OrderFreeFocusQuery(C.Query)), C.Evaluated) << Q(C.Query);
}

TEST(XMLFocusPath, XSLTContextGoesBeforeARelativePathOnly) {
  const Ref<IyXMLFocusPath> P = XMLFocusPathInstance();
  const String Context = u"//(book)/(chapter)/";
  EXPECT_EQ(Q(P->GetElementNamesXPath31ForXSLTFocus(Context, u"title/", xprExpr)),
            "distinct-values(//(book)/(chapter)/title/*/name())");
  EXPECT_EQ(Q(P->GetElementNamesXPath31ForXSLTFocus(Context, u"/doc/", xprExpr)), "distinct-values(/doc/*/name())");
  EXPECT_EQ(Q(P->GetAttributeNamesXPath31ForXSLTFocus(u"//", u"", xprExpr)), "distinct-values(//@*/name())");
  EXPECT_EQ(Q(P->GetElementNamesXPath31ForXSLTFocus(u"//", u"", xprExpr)), "distinct-values(//*/name())");
  // an attribute value template: the path inside the braces
  EXPECT_EQ(Q(P->GetAttributeValuesXPath31ForXSLTFocus(Context, u"x-{a/", xprAVT)),
            "distinct-values(//(book)/(chapter)/a/@*)");
  EXPECT_EQ(Q(P->GetElementNamesXPath31ForXSLTFocus(Context, u"$v", xprExpr)), "");
  String Path = u"unchanged";
  EXPECT_FALSE(P->TryGetXPath31For(u"1 2", xprExpr, Path));
  EXPECT_EQ(Q(Path), "unchanged");
  EXPECT_TRUE(P->TryGetXPath31For(u"  a / ", xprExpr, Path));
  EXPECT_EQ(Q(Path), "a /");
}

// Every W3C parse case, cut before each "/", "[", "(" and at its end: the
// path service never raises, and a path it finds is made of the typed text.
TEST(XMLFocusPath, NeverRaisesOverTheTestSuitesExpressions) {
  const std::vector<XPath31Corpus::TyCase> Cases = XPath31Corpus::ReadCases();
  if (Cases.empty()) GTEST_SKIP() << "the shared test data is missing";
  const Ref<IyXMLFocusPath> P = XMLFocusPathInstance();
  Integer Asked = 0, Found = 0;
  for (const XPath31Corpus::TyCase& C : Cases) {
    const String& E = C.Expression;
    for (size_t At = 0; At <= E.size(); ++At) {
      if (At < E.size() && E[At] != u'/' && E[At] != u'[' && E[At] != u'(') continue;
      const String Left = E.substr(0, At);
      String Path;
      bool Ok = false;
      ASSERT_NO_THROW(Ok = P->TryGetXPath31For(Left, xprExpr, Path)) << C.Name << " @" << At;
      ++Asked;
      if (!Ok) continue;
      ++Found;
      if (Left.find(u"NAMETEST") == String::npos) {
        EXPECT_EQ(Path.find(u"NAMETEST"), String::npos) << C.Name << " @" << At;
      }
      EXPECT_LE(Path.size(), Left.size() + 1) << C.Name << " @" << At;
    }
  }
  EXPECT_GT(Found, 0);
  EXPECT_GT(Asked, Found);
}

}  // namespace
