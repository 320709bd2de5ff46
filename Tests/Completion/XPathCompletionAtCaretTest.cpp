// XPath completion at the caret: the split of an expression at the caret
// (a table over axes, "::", "#" slots, calls, kind tests, templates and
// literals; every expression of the W3C suite at every token start), and
// what the dispatcher and its sources offer for a typed part (a fixed focus
// stands for the documents; the Saxon-backed focus has its own tests).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../XPath31/XPath31Corpus.h"
#include "Coloring/ColorCategories_y.h"
#include "Completion/Popup_y.h"
#include "Completion/XPathCompletionAtCaret_y.h"
#include "CompletionSupport.h"
#include "System/Utf_y.h"
#include "XML/Filetype_y.h"

namespace {

// "Left|Right|Group|NonGroup" of the split of Marked at its "^".
std::string SplitAt(const std::string& Marked, TyXPath31ParserRule Rule = xprExpr) {
  const size_t At = Marked.find('^');
  const String Text = UTF8ToChar(Marked.substr(0, At) + Marked.substr(At + 1));
  TyXPathSplit S;
  SplitXPathAtCaret(Text, static_cast<Integer>(UTF8ToChar(Marked.substr(0, At)).size()), Rule, S);
  return CharToUTF8Lenient(S.XPath31Left + u"|" + S.XPath31Right + u"|" + S.XPath31RightGroup + u"|" +
                           S.XPath31RightNonGroup);
}

TEST(XPathSplitAtCaret, TheCurrentTokenAndWhatAChosenItemReplaces) {
  const struct {
    const char* Marked;
    const char* Expected;
  } Cases[] = {
      {"^", "|||"},
      // Axes: the group runs through "::", the construct through the name
      // or kind test; right after "::" the axis is not current.
      {"chi^ld::x", "|chi|child::|child::x"},
      {"child::^", "child::|||"},
      {"a/child::^x", "a/child::||x|x"},
      {"desc^endant::text()", "|desc|descendant::|descendant::text()"},
      {"self::^ ", "self::|||"},
      // A prefix being typed groups with its ":".
      {"pr^e:", "|pr|pre:|pre:"},
      {"@na^me", "|@na|@name|@name"},
      {"$v^ar + 1", "|$v|$var|$var"},
      {"$p^re:v", "|$p|$pre:v|$pre:v"},
      {"$p^re:", "|$p|$pre:|$pre:"},
      // Calls and kind tests run through their closing bracket, or the end.
      {"co^ncat(1, (2), 3) + 4", "|co|concat|concat(1, (2), 3)"},
      {"con^cat(1, (2", "|con|concat|concat(1, (2"},
      {"x => up^per-case() ", "x => |up|upper-case|upper-case()"},
      {"a instance of elem^ent(x) ", "a instance of |elem|element|element(x)"},
      {"ma^p{1: map{}} ", "|ma|map|map{1: map{}}"},
      {"a ca^st as xs:int", "a |ca|cast as|cast as"},
      // Templates run through the whole expression.
      {"i^f (a) then b else c", "|i|if|if (a) then b else c"},
      {"f^or $x in y return $x, 2", "|f|for|for $x in y return $x"},
      // A slot is current only with the caret before it.
      {"if (^#) then # else #", "if (||#|#"},
      {"if (#^) then # else #", "if (#|||"},
      {"let $^# := # return #", "let |$|$|$"},
      // Literals: typed parts the dispatcher turns away or hands to values.
      {"a = 'ab^c'", "a = |'ab|'abc'|'abc'"},
      {"a = \"ab^", "a = |\"ab|\"ab|\"ab"},
      {"12^3", "|12|123|123"},
      // Past the end of every token: all left of the caret.
      {"a + ^", "a + |||"},
  };
  for (const auto& C : Cases) EXPECT_EQ(SplitAt(C.Marked), C.Expected) << C.Marked;
  EXPECT_EQ(SplitAt("{$v^}", xprAVT), "{|$v|$v|$v");
  // A template in an attribute value template ends inside its braces: a
  // chosen template never overwrites the "}" and the text after it.
  EXPECT_EQ(SplitAt("a{i^f (x) then map{1:2} else c}b{d}", xprAVT), "a{|i|if|if (x) then map{1:2} else c");
  EXPECT_EQ(SplitAt("{1}{f^or $i in 1 return $i", xprAVT), "{1}{|f|for|for $i in 1 return $i");
}

// At every token start of every expression of the suite (and just after
// each), the split neither raises nor answers anything but pieces of the
// text that add up: Left + Right is the text before the caret, and the
// group and construct begin where Right does.
TEST(XPathSplitAtCaret, EveryQt3ExpressionAtEveryTokenStart) {
  const auto Cases = XPath31Corpus::ReadCases();
  if (Cases.empty()) GTEST_SKIP() << "shared test data missing (../shared/testdata/xpath31/qt3-parse.tsv)";
  size_t Splits = 0;
  for (const auto& Case : Cases) {
    const String& X = Case.Expression;
    std::set<Integer> Offsets{0, static_cast<Integer>(X.size())};
    const auto P = New<CyXPath31Parser>(X, xprExpr);
    try {
      P->Parse();
    } catch (const Exception&) {
      // A half-typed expression fails to parse; its steps are what is looked at.
    }
    for (const TyXPath31Step& S : P->getXPath31Steps()) {
      if (S.XPath31TokenIndex < 1 || S.XPath31TokenIndex > static_cast<Integer>(X.size()) + 1) continue;
      Offsets.insert(S.XPath31TokenIndex - 1);
      Offsets.insert(S.XPath31TokenIndex);
    }
    for (const Integer Offset : Offsets) {
      if (Offset > static_cast<Integer>(X.size())) continue;
      TyXPathSplit Sp;
      ASSERT_NO_THROW(SplitXPathAtCaret(X, Offset, xprExpr, Sp)) << Case.Name;
      ++Splits;
      const StringView Text(X);
      ASSERT_EQ(Sp.XPath31Left + Sp.XPath31Right, Text.substr(0, static_cast<size_t>(Offset)))
          << Case.Name << " at " << Offset;
      const StringView Rest = Text.substr(Sp.XPath31Left.size());
      ASSERT_TRUE(Rest.starts_with(Sp.XPath31RightGroup)) << Case.Name << " at " << Offset;
      ASSERT_TRUE(Rest.starts_with(Sp.XPath31RightNonGroup)) << Case.Name << " at " << Offset;
      ASSERT_TRUE(StringView(Sp.XPath31RightGroup).starts_with(Sp.XPath31Right) ||
                  Sp.XPath31Right.size() >= Sp.XPath31RightGroup.size())
          << Case.Name << " at " << Offset;
    }
  }
  EXPECT_GT(Splits, Cases.size() * 4);
}

TEST(XPathSplitAtCaret, ClosingBracketOfTheRequestedKind) {
  EXPECT_EQ(FindXPath31ClosingBracket(u"(a, (b), [c]) + 1", X_RParenthesis), 13);
  // Brackets of other kinds never end the search; a closer before its
  // opener does not either.
  EXPECT_EQ(FindXPath31ClosingBracket(u") (a]) x", X_RParenthesis), 8);
  EXPECT_EQ(FindXPath31ClosingBracket(u"{ map{} }", X_RCurlyBracket), 9);
  EXPECT_EQ(FindXPath31ClosingBracket(u"(a", X_RParenthesis), 2);
  EXPECT_EQ(FindXPath31ClosingBracket(u"('open", X_RParenthesis), 6);
}

// A focus with fixed answers for the sources.
class TyFixedFocus final : public CyObject, public virtual IyXMLFocus {
 public:
  explicit TyFixedFocus(Ref<IyFiletype> Filetype = nullptr) : _Filetype(std::move(Filetype)) {}
  static Ref<IyFastStringDictionary> Of(std::initializer_list<const char16_t*> Items) {
    const Ref<IyFastStringDictionary> D = New<CyFastStringDictionary>();
    for (const char16_t* I : Items) D->Insert(String(I));
    return D;
  }
  void CollectAttributeNames(StringView Left, Ref<IyFastStringDictionary>& D) override {
    Asked += "attributes(" + CharToUTF8Lenient(Left) + ")";
    D = Of({u"@id", u"@lang", u"@Z"});
  }
  void CollectAttributeValues(StringView Left, Ref<IyFastStringDictionary>& D) override {
    Asked += "values(" + CharToUTF8Lenient(Left) + ")";
    D = Of({u"en", u"fr"});
  }
  void CollectElementNames(StringView Left, Ref<IyFastStringDictionary>& D) override {
    Asked += "elements(" + CharToUTF8Lenient(Left) + ")";
    D = Of({u"title", u"t:note", u"chapter"});
  }
  void CollectFunctionNames(bool MustBeStatic, Ref<IyFastStringDictionary>& D, Ref<IyXSLTElements>& E) override {
    Asked += MustBeStatic ? "static functions" : "functions";
    D = Of({u"t:f()", u"t:g()"});
    E = New<CyXSLTElements>();
  }
  void CollectVariableNames(bool MustBeStatic, Ref<IyFastStringDictionary>& D, Ref<IyXSLTElements>& E) override {
    Asked += MustBeStatic ? "static variables" : "variables";
    D = Of({u"$p", u"$pre:v", u"$q"});
    E = New<CyXSLTElements>();
  }
  Ref<IyFiletype> getFiletype() override { return _Filetype; }
  std::string Asked;

 private:
  Ref<IyFiletype> _Filetype;
};

constexpr TyXPathCodeCompletionOptions WithPath = XPathCodeCompletionOptionBit(TyXPathCodeCompletionOption::xcAddPath);
constexpr TyXPathCodeCompletionOptions WithXSLT =
    WithPath | XPathCodeCompletionOptionBit(TyXPathCodeCompletionOption::xcAddXSLTFunctions);

class XPathCompletionItems : public ::testing::Test {
 protected:
  // The captions offered for Marked (caret at "^"), joined by ",".
  std::string Offered(const std::string& Marked, TyXPathCodeCompletionOptions Options = WithPath,
                      TyXPath31ParserRule Rule = xprExpr, bool Shadow = false) {
    const size_t At = Marked.find('^');
    const String Text = UTF8ToChar(Marked.substr(0, At) + Marked.substr(At + 1));
    GetCompletionPopup()->getPopupItems()->Clear();
    TyXPathSplit S;
    CompleteXPathAtCaret(Text, static_cast<Integer>(UTF8ToChar(Marked.substr(0, At)).size()), Rule, Shadow, true, Focus,
                         Options, S);
    return Captions();
  }
  static std::string Captions() {
    std::string R;
    const Ref<IyPopupItems> Items = GetCompletionPopup()->getPopupItems();
    for (Integer I = 0; I < Items->getCount(); ++I)
      R += (I ? "," : "") + CharToUTF8Lenient(Items->getItems(I)->getCaptionW(0));
    return R;
  }
  static std::string Annotation(const std::string& Caption) {
    Ref<IyPopupItem> Item;
    return FindCompletionPopupItem(UTF8ToChar(Caption), Item) ? CharToUTF8Lenient(Item->getCaptionW(2)) : "none";
  }
  static TColor Color(const std::string& Caption) {
    Ref<IyPopupItem> Item;
    return FindCompletionPopupItem(UTF8ToChar(Caption), Item) ? Item->getColors(0) : TColor(0);
  }
  Ref<TyFixedFocus> Focus = New<TyFixedFocus>();
};

TEST_F(XPathCompletionItems, EachSourceByExpectedTokenAndTypedPart) {
  const struct {
    const char* Marked;
    const char* Expected;
  } Cases[] = {
      // Axes, then functions whose signatures begin with the typed part.
      {"an^", "ancestor::,ancestor-or-self::,analyze-string(#, #),analyze-string(#, #, #)"},
      // Element names where a name test is expected, and only those that
      // fit; the focus's names come first.
      {"a/ch^", "chapter,child::"},
      {"a/t:^", "t:note"},
      // Attribute names after "@" alone; variables after "$" alone.
      {"a/@^", "@Z,@id,@lang"},
      {"a/@l^", "@lang"},
      {"$^", "$p,$pre:v,$q"},
      {"$pre^", "$pre:v"},
      // Item types and kind tests, without regard to case.
      {"a instance of ELEM^",
       "element(),element(*),element(#),element(#, #),element(#, #?),element(*, #),"
       "element(*, #?)"},
      {"a instance of map^", "map(#, #),map(*)"},
      // Constructors and templates.
      {"arr^",
       "array{},array{#},array:append(#, #),array:filter(#, #),array:flatten(#),array:fold-left(#, #, #),"
       "array:fold-right(#, #, #),array:for-each(#, #),array:for-each-pair(#, #, #),array:get(#, #),"
       "array:head(#),array:insert-before(#, #, #),array:join(#),array:put(#, #, #),array:remove(#, #),"
       "array:reverse(#),array:size(#),array:sort(#),array:sort(#, #),array:sort(#, #, #),"
       "array:subarray(#, #),array:subarray(#, #, #),array:tail(#)"},
      // Functions come before templates.
      {"i^",
       "id(#),id(#, #),idref(#),idref(#, #),implicit-timezone(),in-scope-prefixes(#),index-of(#, #),"
       "index-of(#, #, #),innermost(#),insert-before(#, #, #),iri-to-uri(#),if (#) then # else #"},
      // Operators only after white space, the ones the grammar expects.
      {"a i^", "idiv,instance of,intersect,is"},
      {"a ^",
       "and,cast as,castable as,div,except,eq,ge,gt,le,lt,ne,idiv,instance of,intersect,is,mod,or,"
       "to,treat as,union"},
      {"if (a) ^", "then"},
      // A tab or a line break is white space too.
      {"a\ti^", "idiv,instance of,intersect,is"},
      {"a\r\ni^", "idiv,instance of,intersect,is"},
      // Literals: a digit offers nothing; a quote the values alone.
      {"1^2", ""},
      {"a/@b = 'e^", "'en'"},
      {"a/@b = \"^", "\"en\",\"fr\""},
      // The text before the token broken before its end: nothing.
      {"a) + ^", ""},
  };
  for (const auto& C : Cases) EXPECT_EQ(Offered(C.Marked), C.Expected) << C.Marked;
  // Right after a name, the name is the typed part: no operator.
  const std::string AfterName = Offered("a^");
  EXPECT_EQ(AfterName.substr(0, 10), "ancestor::") << AfterName;
  EXPECT_EQ(AfterName.find("and"), std::string::npos) << AfterName;
  // Right after a bracket, a quote or a digit, no operator either: the
  // blank comes first.
  for (const char* Marked : {"(a)^", "a[1]^", "f()^", "'x'^", "1^"}) {
    const std::string Items = "," + Offered(Marked) + ",";
    for (const char* Operator : {",and,", ",div,", ",or,", ",union,"})
      EXPECT_EQ(Items.find(Operator), std::string::npos) << Marked << ": " << Items;
  }
}

TEST_F(XPathCompletionItems, PathSourcesNeedTheOption) {
  EXPECT_EQ(Offered("a/@^", 0), "");
  EXPECT_EQ(Offered("a/t:^", 0), "");
  EXPECT_EQ(Offered("a = '^", 0), "");
  EXPECT_EQ(Focus->Asked, "");
  // The focus is asked with the text before the current token.
  EXPECT_EQ(Offered("a/b/@i^"), "@id");
  EXPECT_EQ(Focus->Asked, "attributes(a/b/)");
}

TEST_F(XPathCompletionItems, TheEmptyExpressionOffersEverythingThatCanBeginOne) {
  const std::string All = Offered("^");
  for (const char* Expected : {"chapter,t:note,title,ancestor::,", "array{},array{#},function(){},", "fn:abs(#),",
                               "if (#) then # else #", "element(*, #?)"})
    EXPECT_NE(All.find(Expected), std::string::npos) << Expected;
  // No operator: the left text does not end in white space.
  EXPECT_EQ(All.find(",and,"), std::string::npos);
}

TEST_F(XPathCompletionItems, FunctionListsByRuleAndOptions) {
  // The XSLT lists add XSLT's functions and the stylesheet's own, with
  // their description.
  EXPECT_EQ(Offered("current-gr^", WithPath), "");
  EXPECT_EQ(Offered("current-gr^", WithXSLT), "current-group(),current-grouping-key()");
  // The focus's element names come before the functions.
  EXPECT_EQ(Offered("t:^", WithXSLT), "t:note,t:f(),t:g()");
  EXPECT_EQ(Annotation("t:f()"), "t:f()\r\nStylesheet function.\r\nhttps://www.w3.org/TR/xslt-30/#element-function");
  EXPECT_EQ(Color("t:f()"), GetXPathColoring()->getFunctionCall()->getForegroundColor());
  // After "=>" the arrow form, one slot fewer.
  EXPECT_EQ(Offered("$x => upper-c^", WithPath), "upper-case()");
  // Patterns: the pattern lists only, never the stylesheet's functions.
  Focus->Asked.clear();
  const std::string Pattern = Offered("^", WithXSLT, xprPattern30);
  EXPECT_NE(Pattern.find("key(#, #)"), std::string::npos) << Pattern;
  EXPECT_EQ(Pattern.find("t:f()"), std::string::npos) << Pattern;
  EXPECT_EQ(Pattern.find("upper-case"), std::string::npos) << Pattern;
  // A shadow attribute value template asks for static names only.
  Focus->Asked.clear();
  Offered("{$^", WithXSLT, xprAVT, true);
  Offered("{t:^", WithXSLT, xprAVT, true);
  EXPECT_EQ(Focus->Asked, "static variableselements({)static functions");
}

TEST_F(XPathCompletionItems, DescriptionsAndColours) {
  Offered("a/^");
  EXPECT_EQ(Annotation("child::"), "The child axis contains the children of the context node.");
  EXPECT_EQ(Color("t:note"), GetXMLColoring()->getStartTagNameWithPrefix()->getForegroundColor());
  EXPECT_EQ(Color("title"), GetXMLColoring()->getStartTagNameWithoutPrefix()->getForegroundColor());
  EXPECT_EQ(Annotation("text()"),
            "text()\r\nMatches any text node.\r\nhttps://www.w3.org/TR/xpath-31/#doc-xpath31-TextTest");
  Offered("fo^");
  EXPECT_EQ(Annotation("for $# in # return #"), "For expression.");
  EXPECT_EQ(XPath31ItemTypes()->getListByXPath31Token(X_Element).size(), 7u);
  size_t Entries = 0;
  for (Integer T = 0; T < XPath31TokenCount; ++T)
    Entries += XPath31ItemTypes()->getListByXPath31Token(static_cast<TyXPath31Token>(T)).size();
  EXPECT_EQ(Entries, 31u);
}

TEST_F(XPathCompletionItems, SchemaTypesWithTheStylesheetsPrefix) {
  const auto Stylesheet = [](const std::string& Namespaces) {
    const std::string Text =
        "<xsl:stylesheet version='3.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'" + Namespaces + "/>";
    return MakeCompletionEditor(UTF8ToChar(Text), New<CyURL>(StringView(u"file:///tmp/s.xsl")));
  };
  const Ref<TxEditor> Prefixed = Stylesheet(" xmlns:xs='http://www.w3.org/2001/XMLSchema'");
  Focus = New<TyFixedFocus>(Prefixed->getMarkupDocument()->getFiletype());
  EXPECT_EQ(Offered("a cast as xs:str^"), "xs:string");
  EXPECT_EQ(Annotation("xs:string"), "Built-in XML Schema datatype.");
  // An item type takes the 45 atomic types; a cast's simple type and an
  // element test's type name the 48 with the list types.
  EXPECT_EQ(Offered("a instance of xs:NM^"), "xs:NMTOKEN");
  EXPECT_EQ(Offered("a cast as xs:NM^"), "xs:NMTOKEN,xs:NMTOKENS");
  EXPECT_EQ(Offered("a instance of element(e, xs:ID^"), "xs:IDREF,xs:IDREFS");
  const Ref<TxEditor> Default = Stylesheet(
      " xmlns='http://www.w3.org/2001/XMLSchema' xpath-default-namespace='http://www.w3.org/2001/XMLSchema'");
  Focus = New<TyFixedFocus>(Default->getMarkupDocument()->getFiletype());
  EXPECT_EQ(Offered("a cast as unsignedSh^"), "unsignedShort");
  Focus = New<TyFixedFocus>(Stylesheet("")->getMarkupDocument()->getFiletype());
  EXPECT_EQ(Offered("a cast as xs:str^"), "");
}

TEST_F(XPathCompletionItems, DisabledDoesNothing) {
  GetCompletionPopup()->getPopupItems()->Clear();
  TyXPathSplit S;
  CompleteXPathAtCaret(u"chi", 3, xprExpr, false, false, Focus, WithPath, S);
  EXPECT_EQ(S.XPath31Left + S.XPath31Right, u"");
  EXPECT_EQ(Captions(), "");
}

}  // namespace
