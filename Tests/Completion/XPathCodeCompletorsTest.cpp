// The XPath completor registry and the completors: the registration table
// (1,095 rows, 1,094 keys, the order of the groups), the prefix expansion,
// the lookup over real editors (exact row before "*", local names only,
// any prefix bound to the namespace), where Complete places the token and
// the list, and each class's start rule, options, focus and reason.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "Coloring/ColorCategories_y.h"
#include "Completion/Popup_y.h"
#include "Completion/XMLFocus_y.h"
#include "Completion/XPathCodeCompletors_y.h"
#include "CompletionSupport.h"
#include "XML/XMLFootprint_y.h"
#include "XMLFront/XMLUAEditor_y.h"

namespace {

using XPathKind = TyXPathCodeCompletorKind;
using XPathFocusKind = TyXPathCodeCompletionFocusKind;

// The two option bits, named here so that expected values can be written as sums: both bits, one
// of them, or 0.
constexpr TyXPathCodeCompletionOptions XcPath = XPathCodeCompletionOptionBit(TyXPathCodeCompletionOption::xcAddPath);
constexpr TyXPathCodeCompletionOptions XcXSLT =
    XPathCodeCompletionOptionBit(TyXPathCodeCompletionOption::xcAddXSLTFunctions);

// The nodes at the caret of an editor: the element whose start tag holds it
// and the attribute whose value holds it (the root keeps the chain alive).
struct TyXPathNodesAtCaret {
  // Element and Attribute stay null when the caret is in no start tag or no attribute value, so
  // tests check them before use. Keep the whole object alive while using either node, not just a
  // copy of one Ref.
  Ref<IxXMLNode> Root, Element, Attribute;
  explicit TyXPathNodesAtCaret(const Ref<TxEditor>& E) {
    const Ref<IyXMLUAFront> Front =
        New<CyXMLUAEditorFront>(E->getXMLParser(), E->getTextItems(), E->getCharOffset(), E->getLine());
    Front->GetAxisAncestorsWithCurrent(false, hiDetailed, tiNone, Root, Element);
    // Analyse is called for its last argument, which receives the attribute; the kind of place it
    // returns is not needed here.
    if (Element) Element->Analyse(E->getCharOffset(), E->getLine(), Attribute);
  }
};

// What the hooks saw on the last call.
struct TyXPathHookLog {
  // The two counters tell whether a hook ran at all; the other fields hold the values of the
  // latest call only. A test that loops over several calls has to assign a new log before each
  // one.
  int Focuses = 0, Completions = 0;
  XPathFocusKind FocusKind = XPathFocusKind::fkXSLT;
  TyXPath31ParserRule FocusRule = xprERROR, Rule = xprERROR;
  Integer FocusLine = -1, FocusLinepos = -1, Offset = -1;
  bool Shadow = false, Enabled = false, GotFocus = false;
  TyXPathCodeCompletionOptions Options = 0;
  String XPath31;
};

// Installs hooks that record their calls; the collection cuts the value at
// the caret at the last blank or "(" before it (Left), takes the name up to
// the caret (Right) and through its end (RightNonGroup), and adds the
// candidates that begin with Right.
class XPathCodeCompletorsTest : public ::testing::Test {
 protected:
  // Both hooks are global and capture this fixture, so they must not outlive it; TearDown takes
  // them out again.
  void SetUp() override {
    SetXPathCodeCompletionFocusFactory(
        [this](XPathFocusKind K, TxEditor&, Integer Line, Integer Linepos, TyXPath31ParserRule Rule) {
          ++Log.Focuses;
          Log.FocusKind = K;
          Log.FocusRule = Rule;
          Log.FocusLine = Line;
          Log.FocusLinepos = Linepos;
          // A bare object is enough as focus: the other hook records only whether it was handed
          // something that is not null.
          return Ref<IyObject>(New<CyObject>());
        });
    SetXPathCodeCompletionAtCaret([this](StringView XPath31, Integer Offset, TyXPath31ParserRule Rule, bool Shadow,
                                         bool Enabled, const Ref<IyObject>& Focus, TyXPathCodeCompletionOptions O,
                                         String& Left, String& Right, String&, String& RightNonGroup) {
      // Everything is recorded before the Enabled check below, so a call with completion disabled
      // still shows up in the log.
      ++Log.Completions;
      Log.XPath31 = String(XPath31);
      Log.Offset = Offset;
      Log.Rule = Rule;
      Log.Shadow = Shadow;
      Log.Enabled = Enabled;
      Log.GotFocus = Focus != nullptr;
      Log.Options = O;
      // A disabled call leaves the output strings untouched and adds no items. The XProc test
      // counts on this when it expects an empty popup.
      if (!Enabled) return;
      // Offset counts the characters before the caret, so it is also the index of the character
      // after it. For "1 + co" and 6, B steps back to 4, where the blank at index 3 stops it: Left
      // is "1 + " and Right is "co".
      size_t B = static_cast<size_t>(Offset);
      while (B > 0 && XPath31[B - 1] != u' ' && XPath31[B - 1] != u'(' && XPath31[B - 1] != u'\n') --B;
      // E runs forward from the caret to the token's end. In "1 +\n  count" with Offset 9, B is 6
      // and E is 11, so Right is "cou" but RightNonGroup is "count".
      size_t E = static_cast<size_t>(Offset);
      while (E < XPath31.size() && XPath31[E] != u' ' && XPath31[E] != u')') ++E;
      Left = String(XPath31.substr(0, B));
      Right = String(XPath31.substr(B, static_cast<size_t>(Offset) - B));
      RightNonGroup = String(XPath31.substr(B, E - B));
      // A candidate has to be longer than what is typed, so a name already complete is not offered
      // again. "co" lets count(#) and concat(#, #) through and leaves out the "if" template.
      for (const String& C : Candidates)
        if (C.size() > Right.size() && C.compare(0, Right.size(), Right) == 0)
          AddCompletionPopupItem(C, GetXMLColoring()->getText(), TyPopupUse::usageNormal, u"");
    });
  }
  // Empty hooks go in first, since the installed ones point into this fixture. The popup outlives
  // the test; it is hidden here but not emptied, so a test that adds items of its own clears them
  // itself.
  void TearDown() override {
    SetXPathCodeCompletionFocusFactory(nullptr);
    SetXPathCodeCompletionAtCaret(nullptr);
    if (TyPopup* P = FindCompletionPopup()) P->Hide();
  }

  TyXPathHookLog Log;
  // Chosen so that a prefix tells them apart: "co" fits two of them, "cou" one, and the third fits
  // neither.
  std::vector<String> Candidates{u"count(#)", u"concat(#, #)", u"if (#) then # else #"};
};

constexpr char16_t XSLTHead[] = u"<xsl:stylesheet xmlns:xsl='http://www.w3.org/1999/XSL/Transform' version='3.0'>";

// Null stands for two outcomes: the caret is in no attribute value of a start tag, or the registry
// has no row for the pair. The shared registry is asked, as in the editor.
Ref<IyXPathCodeCompletor> FindAtCaret(StringView Marked) {
  const Ref<TxEditor> E = MakeCompletionEditorAtCaret(Marked);
  const TyXPathNodesAtCaret N(E);
  if (!N.Element || !N.Attribute) return nullptr;
  return GetXPathCodeCompletors()->Find(*E, N.Element, N.Attribute);
}

// Pins the table as a whole. Adding, removing or moving a row means changing several figures
// together: the total, the group bounds 15 and 40, the number of templates and the count of its
// kind.
TEST(XPathCodeCompletorTable, RowsKeysAndGroupOrder) {
  const std::vector<TyXPathCodeCompletorRow> Rows = XPathCodeCompletorRows();
  ASSERT_EQ(Rows.size(), 1095u);
  // A registry of its own, so the count is exactly what construction registers. It is one less
  // than the number of rows because a repeated key takes a single entry.
  const Ref<CyXPathCodeCompletors> R = New<CyXPathCodeCompletors>();
  EXPECT_EQ(R->getCount(), 1094);
  // Schematron, then XProc, then XSLT.
  for (size_t I = 0; I < Rows.size(); ++I) {
    // The bounds agree with the counts per kind below: 11 + 3 + 1 = 15 Schematron rows, then 8 + 3
    // + 14 = 25 XProc rows up to 40, and the remaining 1,055 are XSLT rows.
    const StringView Want = I < 15 ? u"sch:" : I < 40 ? u"p:" : u"xsl:";
    EXPECT_EQ(StringView(Rows[I].XPath).substr(0, Want.size()), Want) << I;
  }
  // The maps are compared whole, so a row of a kind that is not listed fails the test just as a
  // wrong count does.
  std::map<XPathKind, int> PerKind;
  for (const TyXPathCodeCompletorRow& Row : Rows) ++PerKind[Row.Kind];
  const std::map<XPathKind, int> Want = {
      {XPathKind::SchematronExpr, 11}, {XPathKind::SchematronPattern30, 3}, {XPathKind::SchematronSequenceType, 1},
      {XPathKind::XProcExpr, 8},       {XPathKind::XProcSequenceType, 3},   {XPathKind::XProcUnionExprP, 14},
      {XPathKind::XSLTAVT, 1021},      {XPathKind::XSLTExpr, 18},           {XPathKind::XSLTItemType, 2},
      {XPathKind::XSLTPattern30, 7},   {XPathKind::XSLTSequenceType, 7}};
  EXPECT_EQ(PerKind, Want);
  // The templates come first among the XSLT rows, in ascending key order;
  // the one repeated key is the output's shadow version.
  std::set<String> Seen;
  // Starts empty, which sorts before every key. The comparison below is "less or equal" because
  // the repeated key stands next to itself in ascending order.
  String Previous;
  for (size_t I = 40; I < 40 + 1021; ++I) {
    EXPECT_EQ(Rows[I].Kind, XPathKind::XSLTAVT) << I;
    EXPECT_LE(Previous, Rows[I].XPath);
    Previous = Rows[I].XPath;
    // The insertion reports false for a key seen before, and that key then has to be the output's.
    if (!Seen.insert(Rows[I].XPath).second) {
      EXPECT_EQ(Rows[I].XPath, u"xsl:output/@_version");
    }
  }
  // Paths are withheld in exactly these rows.
  std::set<String> NoPath;
  for (const TyXPathCodeCompletorRow& Row : Rows)
    if (!Row.PathAllowed) NoPath.insert(Row.XPath);
  // The set is compared for equality, so a row that newly withholds paths fails here as much as
  // one that stops doing so. The find test below meets two of these keys again,
  // merge-source/@select and number/@count.
  const std::set<String> WantNoPath = {u"xsl:for-each-group/@group-adjacent",
                                       u"xsl:for-each-group/@group-by",
                                       u"xsl:key/@use",
                                       u"xsl:merge-source/@select",
                                       u"xsl:accumulator-rule/@match",
                                       u"xsl:number/@count",
                                       u"xsl:number/@from"};
  EXPECT_EQ(NoPath, WantNoPath);
  // Every row finds a completor of its class with its options.
  for (const TyXPathCodeCompletorRow& Row : Rows) {
    const Ref<IyXPathCodeCompletor> C = R->FindKey(u"/" + CyXPathCodeCompletors::ReplacePrefixWithNamespace(Row.XPath));
    ASSERT_TRUE(C) << CharToUTF8Lenient(Row.XPath);
    // A new completor of the row's kind and path flag serves as the expected value. The repeated
    // key passes for both its rows, as they agree in kind and flag.
    const Ref<IyXPathCodeCompletor> Fresh = NewXPathCodeCompletor(Row.Kind, Row.PathAllowed);
    EXPECT_EQ(C->getXPath31ParserRule(), Fresh->getXPath31ParserRule());
    EXPECT_EQ(C->getXPathCodeCompletionOptions(), Fresh->getXPathCodeCompletionOptions());
    // typeid of a reference to a polymorphic object gives its dynamic class. That goes further
    // than the two checks above: XSLTExpr and SchematronExpr, for one, have the same rule and the
    // same options.
    const IyXPathCodeCompletor& Stored = *C.get();
    const IyXPathCodeCompletor& Made = *Fresh.get();
    EXPECT_EQ(typeid(Stored), typeid(Made));
  }
  // A few keys the table's prose names.
  for (const char16_t* Key : {u"xsl:accept/@_component", u"xsl:accept/@_use-when", u"xsl:output/@_version",
                              u"xsl:result-document/@href", u"xsl:value-of/@separator", u"xsl:fork/@_version"})
    EXPECT_TRUE(R->FindKey(u"/" + CyXPathCodeCompletors::ReplacePrefixWithNamespace(Key))) << CharToUTF8Lenient(Key);
  // The star has no row for the shadow select, so value-of/@_select, which the find test below
  // expects, depends on a row that names the element.
  EXPECT_FALSE(R->FindKey(u"/" + CyXPathCodeCompletors::ReplacePrefixWithNamespace(u"xsl:*/@_select")));
}

// The replacement is textual and covers the whole string: with two prefixed names in it, both are
// written out. The prefix and its colon give way to "Q{...}", and what follows, a star included,
// stays as it is.
TEST(XPathCodeCompletorTable, ReplacePrefixWithNamespace) {
  const std::pair<const char16_t*, const char16_t*> Rows[] = {
      {u"xsl:if/@test", u"Q{http://www.w3.org/1999/XSL/Transform}if/@test"},
      {u"p:*/@use-when", u"Q{http://www.w3.org/ns/xproc}*/@use-when"},
      {u"sch:rule/@context", u"Q{http://purl.oclc.org/dsdl/schematron}rule/@context"},
      {u"rng:ref", u"Q{http://relaxng.org/ns/structure/1.0}ref"},
      {u"xs:string xs:int", u"Q{http://www.w3.org/2001/XMLSchema}string Q{http://www.w3.org/2001/XMLSchema}int"},
      // Case-sensitive; other prefixes stay.
      {u"XSL:if/@test", u"XSL:if/@test"},
      {u"t:if", u"t:if"},
      {u"", u""},
  };
  for (const auto& [In, Want] : Rows)
    EXPECT_EQ(CyXPathCodeCompletors::ReplacePrefixWithNamespace(In), Want) << CharToUTF8Lenient(In);
}

TEST(XPathCodeCompletorTable, FindByElementAndAttribute) {
  // Rule and PathAllowed count only where Found is true; the other rows fill them with xprERROR
  // and false.
  struct Row {
    String Marked;
    bool Found;
    TyXPath31ParserRule Rule;
    bool PathAllowed;
  };
  const String H(XSLTHead);
  const Row Rows[] = {
      // The "*" row serves select on elements without a row of their own.
      {H + u"<xsl:value-of select='a^'/>", true, xprExpr, true},
      {H + u"<xsl:sort select='a^'/>", true, xprExpr, true},
      // An exact row wins over "*".
      {H + u"<xsl:merge-source select='a^'/>", true, xprExpr, false},
      {H + u"<xsl:template match='a^'/>", true, xprPattern30, true},
      {H + u"<xsl:number count='a^'/>", true, xprPattern30, false},
      {H + u"<xsl:variable as='x^'/>", true, xprSequenceType, true},
      {H + u"<xsl:context-item as='x^'/>", true, xprItemType, true},
      {H + u"<xsl:attribute name='{a^}'/>", true, xprAVT, true},
      // Shadow attributes are templates; unknown ones find nothing.
      {H + u"<xsl:value-of _select='a^'/>", true, xprAVT, true},
      {H + u"<xsl:value-of _foo='a^'/>", false, xprERROR, false},
      // Only local names count: a prefixed select is the plain select.
      {H + u"<xsl:value-of xsl:select='a^'/>", true, xprExpr, true},
      // Keys compare case-sensitively.
      {H + u"<xsl:value-of Select='a^'/>", false, xprERROR, false},
      // Any prefix bound to the namespace; an unbound prefix finds nothing.
      {u"<t:stylesheet xmlns:t='http://www.w3.org/1999/XSL/Transform'><t:if test='a^'/>", true, xprExpr, true},
      {H + u"<q:if test='a^'/>", false, xprERROR, false},
      {u"<p:declare-step xmlns:p='http://www.w3.org/ns/xproc'><p:identity use-when='a^'/>", true, xprExpr, true},
      {u"<p:declare-step xmlns:p='http://www.w3.org/ns/xproc'><p:add-attribute match='a^'/>", true, xprUnionExprP,
       true},
      {u"<sch:schema xmlns:sch='http://purl.oclc.org/dsdl/schematron'><sch:rule context='a^'/>", true, xprPattern30,
       true},
      {u"<sch:schema xmlns:sch='http://purl.oclc.org/dsdl/schematron'><sch:let as='a^'/>", true, xprSequenceType, true},
      {u"<a><if test='a^'/></a>", false, xprERROR, false},
  };
  for (const Row& R : Rows) {
    const Ref<IyXPathCodeCompletor> C = FindAtCaret(R.Marked);
    const std::string Where = CharToUTF8Lenient(R.Marked);
    // ASSERT rather than EXPECT: after a mismatch the code below could not tell a missing
    // completor from an expected null. Rows that rightly find nothing leave the loop body at the
    // next line.
    ASSERT_EQ(C != nullptr, R.Found) << Where;
    if (!C) continue;
    EXPECT_EQ(C->getXPath31ParserRule(), R.Rule) << Where;
    EXPECT_EQ(HasXPathCodeCompletionOption(C->getXPathCodeCompletionOptions(), TyXPathCodeCompletionOption::xcAddPath),
              R.PathAllowed)
        << Where;
  }
}

// The gate before the walk to the caret: true wherever the document's
// prefix mappings can give an element a completor's namespace.
TEST(XPathCodeCompletorTable, MayFindByTheDocumentsNamespaces) {
  struct Row {
    String Text;
    bool May;
  };
  // A default namespace counts as much as a prefixed one, as the schema row shows. Names alone do
  // not: "if" and "test" without a namespace, or with x bound to another one, give false.
  const Row Rows[] = {
      {String(XSLTHead) + u"<xsl:if test='a'/>", true},
      {u"<t:stylesheet xmlns:t='http://www.w3.org/1999/XSL/Transform'/>", true},
      {u"<schema xmlns='http://purl.oclc.org/dsdl/schematron'/>", true},
      {u"<p:declare-step xmlns:p='http://www.w3.org/ns/xproc'/>", true},
      {u"<a><if test='a'/></a>", false},
      {u"<x:if xmlns:x='urn:other' test='a'/>", false},
  };
  for (const Row& R : Rows)
    EXPECT_EQ(GetXPathCodeCompletors()->MayFind(*MakeCompletionEditor(R.Text)), R.May) << CharToUTF8Lenient(R.Text);
  // A key of no namespace, or of another form, may serve any document.
  const Ref<TxEditor> Plain = MakeCompletionEditor(u"<a><if test='a'/></a>");
  for (StringView Key : {u"Q{}if/@test", u"if/@test"}) {
    // A new registry for each key, because Add changes the one it is called on for good. The
    // shared registry would go on answering true for every document in the tests that follow.
    const Ref<CyXPathCodeCompletors> R = New<CyXPathCodeCompletors>();
    // The same document gives false before the key is added and true after, so the answer comes
    // from the added key and not from the document.
    EXPECT_FALSE(R->MayFind(*Plain));
    R->Add(Key, NewXPathCodeCompletor(TyXPathCodeCompletorKind::XSLTExpr, true));
    EXPECT_TRUE(R->MayFind(*Plain)) << CharToUTF8Lenient(Key);
  }
}

TEST(XPathCodeCompletorTable, FindByNamespaceTakesTheGivenURI) {
  // The prefix x is bound to a namespace without rows, while the local names "if" and "test" are
  // ones that XSLT has a row for.
  const Ref<TxEditor> E = MakeCompletionEditorAtCaret(u"<x:if xmlns:x='urn:other' test='a^'/>");
  const TyXPathNodesAtCaret N(E);
  ASSERT_TRUE(N.Attribute);
  const Ref<IyXPathCodeCompletors> R = GetXPathCodeCompletors();
  // The document binds x elsewhere, the caller says which namespace it is.
  EXPECT_FALSE(R->Find(*E, N.Element, N.Attribute));
  // Only the namespace is taken from the caller; element and attribute still supply their local
  // names. The reason is that of an expression, which fits the test attribute of an XSLT "if".
  const Ref<IyXPathCodeCompletor> C = R->FindByNamespace(NamespaceXSLT, N.Element, N.Attribute);
  ASSERT_TRUE(C);
  EXPECT_EQ(C->getReasonID(), u"XPST0003");
  // The given namespace needs rows of its own, even though it is the one the document really
  // binds. A null attribute is allowed and finds nothing.
  EXPECT_FALSE(R->FindByNamespace(u"urn:other", N.Element, N.Attribute));
  EXPECT_FALSE(R->FindByNamespace(NamespaceXSLT, N.Element, nullptr));
}

TEST_F(XPathCodeCompletorsTest, CompleteWithoutARowResetsItsResultsAndLeavesThePopup) {
  const Ref<TxEditor> E = MakeCompletionEditorAtCaret(u"<a b='c^'/>");
  const TyXPathNodesAtCaret N(E);
  // An item put in beforehand makes both mistakes visible: clearing the list would lower the
  // count, adding to it would raise it.
  AddCompletionPopupItem(u"kept", GetXMLColoring()->getText(), TyPopupUse::usageNormal, u"");
  const Integer Before = GetCompletionPopup()->getPopupItems()->getCount();
  // The results start with values that a reset has to change: true becomes false, (5, 5) becomes
  // (0, 0) and each 7 becomes -1. A caller can thus reuse its variables without finding an earlier
  // token in them.
  bool Is = true;
  TPoint Offset{5, 5};
  Integer L1 = 7, C1 = 7, L2 = 7, C2 = 7;
  GetXPathCodeCompletors()->Complete(*E, N.Element, N.Attribute, u"c", u"<a b='", 1, Is, Offset, L1, C1, L2, C2);
  EXPECT_FALSE(Is);
  EXPECT_EQ(Offset, (TPoint{0, 0}));
  EXPECT_EQ((std::vector<Integer>{L1, C1, L2, C2}), (std::vector<Integer>{-1, -1, -1, -1}));
  EXPECT_EQ(GetCompletionPopup()->getPopupItems()->getCount(), Before);
  EXPECT_EQ(Log.Completions, 0);
  // The popup is shared and TearDown only hides it, so the added item would otherwise still be
  // there for the next test.
  GetCompletionPopup()->getPopupItems()->Clear();
}

TEST_F(XPathCodeCompletorsTest, CompletePlacesTheTokenAndTheList) {
  // One line: the token "co" begins after "1 + " at column 19 of the
  // value's line; the construct it begins is "co" itself.
  {
    const Ref<TxEditor> E = MakeCompletionEditorAtCaret(String(XSLTHead) + u"\n<xsl:if test='1 + co^'/>");
    const TyXPathNodesAtCaret N(E);
    bool Is = false;
    TPoint Offset;
    Integer L1, C1, L2, C2;
    // The arguments before the results are the attribute's value, the text in front of it on its
    // line, and the caret's offset inside the value: 6 is the end of "1 + co".
    GetXPathCodeCompletors()->Complete(*E, N.Element, N.Attribute, u"1 + co", u"<xsl:if test='", 6, Is, Offset, L1, C1,
                                       L2, C2);
    EXPECT_TRUE(Is);
    EXPECT_EQ(Log.Rule, xprExpr);
    EXPECT_EQ(Log.Offset, 6);
    EXPECT_FALSE(Log.Shadow);
    EXPECT_TRUE(Log.Enabled);
    EXPECT_TRUE(Log.GotFocus);
    EXPECT_EQ(Log.Options, XcPath | XcXSLT);
    // The focus stands where the start tag ends (the tag is not closed here,
    // so that is its last character).
    EXPECT_EQ(Log.FocusKind, XPathFocusKind::fkXSLT);
    EXPECT_EQ(Log.FocusRule, xprExpr);
    EXPECT_EQ(Log.FocusLine, 2);
    // The expected column is asked of the element instead of written as a number, so it follows
    // the parser's view of where the unclosed tag ends.
    EXPECT_EQ(Log.FocusLinepos, N.Element->getCaseTail(hitStructureOpenTag).X);
    // Start line, start column, end line, end column, the end lying just past the token. The text
    // "<xsl:if test='" fills columns 1 to 14 and "1 + " columns 15 to 18, so "co" runs from 19 to
    // 21.
    EXPECT_EQ((std::vector<Integer>{L1, C1, L2, C2}), (std::vector<Integer>{2, 19, 2, 21}));
    // X is a width in the editor's own font, measured from the line's start to the caret, with the
    // text in front of the value included. Y is 0 because the caret is on the value's first line.
    EXPECT_EQ(Offset.X, E->TextExtentWidth(u"<xsl:if test='1 + co"));
    EXPECT_EQ(Offset.Y, 0);
    EXPECT_EQ(GetCompletionPopup()->getPopupItems()->getCount(), 2);  // count(#), concat(#, #)
  }
  // Two lines before the caret: the list goes one character height down and
  // the token's column is counted on the caret's line.
  {
    // The caret stands inside the token, three letters into "count", so the place of the list and
    // the end of the token differ in this case.
    const Ref<TxEditor> E = MakeCompletionEditorAtCaret(String(XSLTHead) + u"\n<xsl:if test='1 +\n  cou^nt'/>");
    const TyXPathNodesAtCaret N(E);
    ASSERT_TRUE(N.Attribute);
    bool Is = false;
    TPoint Offset;
    Integer L1, C1, L2, C2;
    GetXPathCodeCompletors()->Complete(*E, N.Element, N.Attribute, u"1 +\n  count", u"<xsl:if test='", 9, Is, Offset,
                                       L1, C1, L2, C2);
    EXPECT_TRUE(Is);
    EXPECT_EQ(Offset.Y, E->getCharHeight());
    EXPECT_EQ(Offset.X, E->TextExtentWidth(u"  cou"));
    EXPECT_EQ((std::vector<Integer>{L1, C1, L2, C2}), (std::vector<Integer>{3, 3, 3, 8}));
  }
  // Line ends written CR LF count once.
  {
    const Ref<TxEditor> E = MakeCompletionEditorAtCaret(String(XSLTHead) + u"\n<xsl:if test='1 +\n  cou^'/>");
    const TyXPathNodesAtCaret N(E);
    bool Is = false;
    TPoint Offset;
    Integer L1, C1, L2, C2;
    GetXPathCodeCompletors()->Complete(*E, N.Element, N.Attribute, u"1 +\r\n  cou", u"<xsl:if test='", 10, Is, Offset,
                                       L1, C1, L2, C2);
    EXPECT_EQ(Offset.Y, E->getCharHeight());
    EXPECT_EQ((std::vector<Integer>{L1, C1, L2, C2}), (std::vector<Integer>{3, 3, 3, 6}));
  }
}

TEST_F(XPathCodeCompletorsTest, ShadowAttributesCompleteAsTemplates) {
  const Ref<TxEditor> E = MakeCompletionEditorAtCaret(String(XSLTHead) + u"<xsl:value-of _select='{co^}'/>");
  const TyXPathNodesAtCaret N(E);
  bool Is = false;
  TPoint Offset;
  Integer L1, C1, L2, C2;
  // Only the flags and the rule matter here, so the text in front of the value is left empty and
  // no position is checked. The hook does not stop at "{": it takes "{co" as the typed part, and
  // no candidate begins with that.
  GetXPathCodeCompletors()->Complete(*E, N.Element, N.Attribute, u"{co}", u"", 3, Is, Offset, L1, C1, L2, C2);
  EXPECT_TRUE(Is);
  EXPECT_TRUE(Log.Shadow);
  EXPECT_EQ(Log.Rule, xprAVT);
  EXPECT_EQ(Log.FocusRule, xprAVT);
}

TEST(XPathCodeCompletorClasses, RulesOptionsFocusAndReasons) {
  const String XPathDoc(XPathCodeCompletorXPathReasonDoc), XSLTDoc(XPathCodeCompletorXSLTReasonDoc);
  // WithPath and WithoutPath are the options expected when the completor is made with its path
  // flag true and false.
  struct Row {
    XPathKind K;
    TyXPath31ParserRule Rule;
    XPathFocusKind Focus;
    TyXPathCodeCompletionOptions WithPath, WithoutPath;
    const char16_t* ID;
    String Doc;
  };
  // Two differences between the vocabularies are easy to miss. The XProc kinds never carry the
  // XSLT functions, so without paths their options are 0. A pattern has its own reason, XTSE0340,
  // only in XSLT; the Schematron pattern uses the same rule but keeps XPST0003.
  const Row Rows[] = {
      {XPathKind::SchematronExpr, xprExpr, XPathFocusKind::fkSchematron, XcPath | XcXSLT, XcXSLT, u"XPST0003",
       XPathDoc},
      {XPathKind::SchematronPattern30, xprPattern30, XPathFocusKind::fkSchematron, XcPath | XcXSLT, XcXSLT, u"XPST0003",
       XPathDoc},
      {XPathKind::SchematronSequenceType, xprSequenceType, XPathFocusKind::fkSchematron, XcPath | XcXSLT, XcXSLT,
       u"XPST0003", XPathDoc},
      {XPathKind::XProcExpr, xprExpr, XPathFocusKind::fkXProc, XcPath, 0, u"XPST0003", XPathDoc},
      {XPathKind::XProcSequenceType, xprSequenceType, XPathFocusKind::fkXProc, XcPath, 0, u"XPST0003", XPathDoc},
      {XPathKind::XProcUnionExprP, xprUnionExprP, XPathFocusKind::fkXProc, XcPath, 0, u"XPST0003", XPathDoc},
      {XPathKind::XSLTAVT, xprAVT, XPathFocusKind::fkXSLT, XcPath | XcXSLT, XcXSLT, u"???", u"???"},
      {XPathKind::XSLTExpr, xprExpr, XPathFocusKind::fkXSLT, XcPath | XcXSLT, XcXSLT, u"XPST0003", XPathDoc},
      {XPathKind::XSLTItemType, xprItemType, XPathFocusKind::fkXSLT, XcPath | XcXSLT, XcXSLT, u"XPST0003", XPathDoc},
      {XPathKind::XSLTPattern30, xprPattern30, XPathFocusKind::fkXSLT, XcPath | XcXSLT, XcXSLT, u"XTSE0340", XSLTDoc},
      {XPathKind::XSLTSequenceType, xprSequenceType, XPathFocusKind::fkXSLT, XcPath | XcXSLT, XcXSLT, u"XPST0003",
       XPathDoc},
  };
  EXPECT_EQ(XPathDoc, u"https://www.w3.org/TR/xpath-31/#ERRXPST0003");
  EXPECT_EQ(XSLTDoc, u"https://www.w3.org/TR/xslt-30/#err-XTSE0340");
  for (const Row& R : Rows) {
    // The label is the kind's number in its enumeration, as a scoped enumeration does not print by
    // itself.
    const std::string Where = std::to_string(static_cast<int>(R.K));
    const Ref<IyXPathCodeCompletor> With = NewXPathCodeCompletor(R.K, true);
    const Ref<IyXPathCodeCompletor> Without = NewXPathCodeCompletor(R.K, false);
    EXPECT_EQ(With->getXPath31ParserRule(), R.Rule) << Where;
    EXPECT_EQ(With->getFocusKind(), R.Focus) << Where;
    EXPECT_EQ(With->getXPathCodeCompletionOptions(), R.WithPath) << Where;
    EXPECT_EQ(Without->getXPathCodeCompletionOptions(), R.WithoutPath) << Where;
    EXPECT_EQ(With->getReasonID(), R.ID) << Where;
    EXPECT_EQ(With->getReasonDoc(), R.Doc) << Where;
  }
  // The focus comes from the registered factory (the start-up's makes the
  // vocabulary's focus class); without one a completor makes no focus.
  const Ref<TxEditor> E = MakeCompletionEditor(u"<a/>");
  // Collects the kinds in the order asked for, which shows that each completor passes on its own
  // kind and calls the factory once for each focus.
  std::vector<XPathFocusKind> Asked;
  SetXPathCodeCompletionFocusFactory(
      [&](XPathFocusKind Kind, TxEditor& Editor, Integer Line, Integer Linepos, TyXPath31ParserRule) -> Ref<IyObject> {
        Asked.push_back(Kind);
        return New<CyXMLFocus>(Editor, Line, Linepos);
      });
  // The object made by the factory has to come back as the focus, so the query for the focus
  // interface succeeds.
  EXPECT_TRUE(Query<IyXMLFocus>(NewXPathCodeCompletor(XPathKind::XSLTExpr, true)->getXMLFocus(*E, 1, 1)));
  EXPECT_TRUE(Query<IyXMLFocus>(NewXPathCodeCompletor(XPathKind::XProcExpr, true)->getXMLFocus(*E, 1, 1)));
  EXPECT_EQ(Asked, (std::vector<XPathFocusKind>{XPathFocusKind::fkXSLT, XPathFocusKind::fkXProc}));
  // Needed for more than the check below: the factory captured local variables by reference, and
  // this test has no fixture whose TearDown would take it out before they are gone.
  SetXPathCodeCompletionFocusFactory(nullptr);
  EXPECT_FALSE(NewXPathCodeCompletor(XPathKind::XSLTExpr, true)->getXMLFocus(*E, 1, 1));
}

TEST_F(XPathCodeCompletorsTest, XProcCompletesOnlyInVersionThree) {
  struct Row {
    const char16_t* Version;
    bool Enabled;
  };
  // The version is compared as text and not as a number: "3.0" enables completion, while "3" and a
  // missing attribute do not. It stands on the declare-step element around the one that holds the
  // caret.
  const Row Rows[] = {{u" version='3.0'", true}, {u" version='1.0'", false}, {u" version='3'", false}, {u"", false}};
  for (const Row& R : Rows) {
    // A new log for each row, since Focuses is expected to be 1 every time and would otherwise add
    // up to 4.
    Log = TyXPathHookLog();
    const Ref<TxEditor> E = MakeCompletionEditorAtCaret(u"<p:declare-step xmlns:p='http://www.w3.org/ns/xproc'" +
                                                        String(R.Version) + u">\n<p:with-option select='co^'/>");
    const TyXPathNodesAtCaret N(E);
    ASSERT_TRUE(N.Attribute);
    // The popup is shared by the rows as well: items left from the first one, which completes,
    // would make the later counts greater than 0.
    GetCompletionPopup()->getPopupItems()->Clear();
    bool Is = false;
    TPoint Offset;
    Integer L1, C1, L2, C2;
    GetXPathCodeCompletors()->Complete(*E, N.Element, N.Attribute, u"co", u"<p:with-option select='", 2, Is, Offset, L1,
                                       C1, L2, C2);
    const std::string Where = CharToUTF8Lenient(R.Version);
    // The attribute holds XPath either way, and the focus is made.
    EXPECT_TRUE(Is) << Where;
    EXPECT_EQ(Log.Focuses, 1) << Where;
    EXPECT_EQ(Log.FocusKind, XPathFocusKind::fkXProc) << Where;
    // Disabling does not skip the call: the hook still runs and is told false. With the hook of
    // this fixture that leaves the popup empty, which the next check looks at.
    EXPECT_EQ(Log.Enabled, R.Enabled) << Where;
    EXPECT_EQ(GetCompletionPopup()->getPopupItems()->getCount() > 0, R.Enabled) << Where;
  }
}

}  // namespace
