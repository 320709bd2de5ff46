// The attribute-value completion in real editors: the grammar's enumerated
// values and default (underlined, never doubled), the typed text trimmed,
// XPath items for XPath-bearing attributes (unsorted, only inside the braces
// of a template, only with the option), what accepting writes (past the
// closing quote, or over the XPath token with its first "#" selected), the
// ":" that takes the selected item's prefix, and the frame's follow-up for
// keys typed inside an XPath-bearing attribute.
#include <gtest/gtest.h>

#include "Completion/Popup_y.h"
#include "Completion/XMLCodeCompletionAttributeName_xT.h"
#include "Completion/XMLCodeCompletionAttributeValue_xT.h"
#include "Completion/XMLCompletionRoutines_y.h"
#include "Completion/XPathCodeCompletor_y.h"
#include "CompletionSupport.h"

namespace {

using Cmd = TxEditorCommand;

constexpr TxXMLCompletionOptions ValueXPathOn = XMLCompletionOptionBit(TxXMLCompletionOption::coXPathCompletion);

String AttributeValueGrammar() {
  auto Complex = [](StringView Name, StringView Attributes) {
    return u"<complexType name='" + String(Name) + u"'><attributes>" + String(Attributes) +
           u"</attributes><model><complex elementsAllowed='true'></complex><simple/></model></complexType>";
  };
  const String XSL = u"{http://www.w3.org/1999/XSL/Transform}";
  return u"<syntax version='22.1' namespace='' schemaURL='' systemID=''><attributes/><elements>"
         u"<element name='doc' type='D'/><element name='" +
         XSL + u"attribute' type='XA'/><element name='" + XSL + u"value-of' type='XV'/><element name='" + XSL +
         u"stylesheet' type='XS'/></elements><types>" +
         Complex(u"D",
                 u"<attribute name='yn' use='optional' type='YN'/>"
                 u"<attribute name='yn2' use='optional' type='YN' default='yes'/>"
                 u"<attribute name='other' use='optional' type='YN' default='maybe'/>"
                 u"<attribute name='free' use='optional' type='S'/>") +
         Complex(u"XA", u"<attribute name='name' use='optional' type='NM'/>") +
         Complex(u"XV", u"<attribute name='select' use='optional' type='SEL'/>") + Complex(u"XS", u"") +
         u"<simpleType name='YN'><enumeratedType><enumeration value='yes'/><enumeration value='no'/>"
         u"</enumeratedType></simpleType>"
         u"<simpleType name='NM'><enumeratedType><enumeration value='beta'/><enumeration value='alpha'/>"
         u"</enumeratedType></simpleType>"
         u"<simpleType name='SEL'><enumeratedType><enumeration value='count-all'/></enumeratedType></simpleType>"
         u"<simpleType name='S'><unknownType/></simpleType>"
         u"</types><entities/><namespaces/><namespacePrefixes/><schemas/><xslt/></syntax>";
}

constexpr char16_t ValueXSLTHead[] = u"<xsl:stylesheet xmlns:xsl='http://www.w3.org/1999/XSL/Transform' version='3.0'>";

class AttributeValueCompletion : public ::testing::Test {
 protected:
  void SetUp() override {
    SetXMLSyntaxOfElementFinder(New<TyOneSyntaxFinder>(AttributeValueGrammar(), u"nogrammar"));
    SetXMLCodeCompletionVariant(TxCC::ccAttributeValue, [](TxEditor& E) -> Ref<IxXMLCodeCompletion> {
      return New<TxXMLCodeCompletionAttributeValue>(E);
    });
    SetXMLCodeCompletionVariant(TxCC::ccAttributeName, [](TxEditor& E) -> Ref<IxXMLCodeCompletion> {
      return New<TxXMLCodeCompletionAttributeName>(E);
    });
    // The XPath collection of these tests: the token is the text after the
    // last blank or "(" before the caret, through the next blank or ")";
    // its candidates begin with the typed part, in the order below.
    SetXPathCodeCompletionAtCaret([this](StringView XPath31, Integer Offset, TyXPath31ParserRule, bool, bool Enabled,
                                         const Ref<IyObject>&, TyXPathCodeCompletionOptions, String& Left,
                                         String& Right, String&, String& RightNonGroup) {
      ++XPathCalls;
      LastOffset = Offset;
      if (!Enabled) return;
      size_t B = static_cast<size_t>(Offset);
      while (B > 0 && XPath31[B - 1] != u' ' && XPath31[B - 1] != u'(' && XPath31[B - 1] != u'{') --B;
      size_t E = static_cast<size_t>(Offset);
      while (E < XPath31.size() && XPath31[E] != u' ' && XPath31[E] != u')' && XPath31[E] != u'}') ++E;
      Left = String(XPath31.substr(0, B));
      Right = String(XPath31.substr(B, static_cast<size_t>(Offset) - B));
      RightNonGroup = String(XPath31.substr(B, E - B));
      for (const String& C : XPathCandidates)
        if (C.size() > Right.size() && MatchesTypedPrefix(C, Right))
          AddCompletionPopupItem(C, GetXMLColoring()->getText(), TyPopupUse::usageNormal, u"");
    });
  }
  void TearDown() override {
    SetXPathCodeCompletionAtCaret(nullptr);
    if (TyPopup* P = FindCompletionPopup()) P->Hide();
    ClearXMLCodeCompletionVariants();
    SetXMLSyntaxOfElementFinder(nullptr);
  }

  // The captions in list order, joined by ","; a default is marked "_";
  // "-" when nothing shows.
  static std::string ListedValues(bool Shown) {
    if (!Shown) return "-";
    const Ref<IyPopupItems> Items = GetCompletionPopup()->getPopupItems();
    std::string R;
    for (Integer I = 0; I < Items->getCount(); ++I) {
      const Ref<IyPopupItem> It = Items->getItems(I);
      R += (R.empty() ? "" : ",") + CharToUTF8Lenient(It->getCaptionW(0)) +
           (It->getUse() == TyPopupUse::usageDefault ? "_" : "");
    }
    return R;
  }

  int XPathCalls = 0;
  Integer LastOffset = -1;
  std::vector<String> XPathCandidates{u"count(#)", u"concat(#, #)", u"if (#) then # else #", u"xs:integer",
                                      u"xs:string"};
};

TEST_F(AttributeValueCompletion, ValuesFromTheGrammarAndFromXPath) {
  const String H(ValueXSLTHead);
  struct Row {
    String Marked;
    TxXMLCompletionOptions Options;
    std::string Want;
  };
  const Row Rows[] = {
      {u"<doc yn='y^'/>", 0, "yes"},
      {u"<doc yn='^'/>", 0, "no,yes"},
      {u"<doc yn='Y^'/>", 0, "yes"},
      // White space typed before the caret does not hinder matching.
      {u"<doc yn='  y^'/>", 0, "yes"},
      // A default that is enumerated is marked, not doubled; another is added.
      {u"<doc yn2='^'/>", 0, "no,yes_"},
      {u"<doc other='^'/>", 0, "maybe_,no,yes"},
      {u"<doc other='m^'/>", 0, "maybe_"},
      {u"<doc other='x^'/>", 0, "-"},
      // No values, no declaration, no grammar, caret outside a value: nothing.
      {u"<doc free='^'/>", 0, "-"},
      {u"<doc unknown='^'/>", 0, "-"},
      {u"<nogrammar yn='^'/>", 0, "-"},
      {u"<doc yn='y' ^/>", 0, "-"},
      // A template: outside the braces the grammar, inside XPath (unsorted).
      {H + u"<xsl:attribute name='a^'/>", ValueXPathOn, "alpha"},
      {H + u"<xsl:attribute name='{c^'/>", ValueXPathOn, "count(#),concat(#, #)"},
      {H + u"<xsl:attribute name='{x}-^'/>", ValueXPathOn, "-"},
      // An expression: XPath only with the option on.
      {H + u"<xsl:value-of select='co^'/>", ValueXPathOn, "count(#),concat(#, #)"},
      {H + u"<xsl:value-of select='co^'/>", 0, "count-all"},
      // XPath with nothing fitting shows nothing, and no grammar either.
      {H + u"<xsl:value-of select='zz^'/>", ValueXPathOn, "-"},
  };
  for (const Row& R : Rows) {
    const Ref<TxEditor> E = MakeCompletionEditorAtCaret(R.Marked);
    const Ref<TxXMLCodeCompletionAttributeValue> V = New<TxXMLCodeCompletionAttributeValue>(*E);
    String Error;
    const bool Shown = V->Show(TxCC::ccAttributeValue, R.Options, false, Error);
    EXPECT_EQ(ListedValues(Shown), R.Want) << CharToUTF8Lenient(R.Marked);
    EXPECT_TRUE(Error.empty());
    // XPath items were asked for: also when none fitted.
    const bool AskedXPath = R.Want.find('#') != std::string::npos || R.Marked.find(u"zz") != String::npos;
    EXPECT_EQ(V->getIsXPathCompletion(), AskedXPath) << CharToUTF8Lenient(R.Marked);
  }
  // Other kinds are declined.
  const Ref<TxEditor> E = MakeCompletionEditorAtCaret(u"<doc yn='^'/>");
  String Error;
  EXPECT_FALSE(New<TxXMLCodeCompletionAttributeValue>(*E)->Show(TxCC::ccElementName, 0, false, Error));
}

TEST_F(AttributeValueCompletion, AcceptingAValueWritesItAndTheKey) {
  struct Row {
    const char16_t* Marked;
    Char Ch;
    const char* Want;
  };
  const Row Rows[] = {
      {u"<doc yn='y^'/>", u'>', "<doc yn='yes'>^/>"},
      {u"<doc yn='  y^ x'/>", 0, "<doc yn='yes'^/>"},
      {u"<doc yn=\"^\">", u' ', "<doc yn=\"no\" ^>"},
  };
  for (const Row& R : Rows) {
    const Ref<TxEditor> E = MakeCompletionEditorAtCaret(R.Marked);
    const Ref<TxXMLCodeCompletion> D = New<TxXMLCodeCompletion>(*E);
    String Error;
    ASSERT_TRUE(D->Show(TxCC::ccAttributeValue, 0, false, Error)) << CharToUTF8Lenient(R.Marked);
    D->Exec(R.Ch);
    EXPECT_EQ(CompletionMarkedText(E), R.Want);
    // One undo step brings the old text back.
    E->Exec(NewEditorCMD(Cmd::cmdUndo));
    String Plain(R.Marked);
    Plain.erase(Plain.find(u'^'), 1);
    EXPECT_EQ(CompletionPlainText(E), CharToUTF8Lenient(Plain));
  }
}

TEST_F(AttributeValueCompletion, AnXPathItemReplacesTheTokenAndSelectsItsFirstSlot) {
  const Ref<TxEditor> E = MakeCompletionEditorAtCaret(String(ValueXSLTHead) + u"\n<xsl:if test='1 + i^f2 = 3'/>");
  const Ref<TxXMLCodeCompletion> D = New<TxXMLCodeCompletion>(*E);
  String Error;
  ASSERT_TRUE(D->Show(TxCC::ccAny, ValueXPathOn, false, Error));
  ASSERT_EQ(ListedValues(true), "if (#) then # else #");
  const auto* V = dynamic_cast<TxXMLCodeCompletionAttributeValue*>(D->getCurrent().get());
  ASSERT_TRUE(V);
  // The token "if2" from column 19 to 22 of line 2 is replaced.
  EXPECT_EQ(V->getXPathTokenStart(), (TPoint{19, 2}));
  EXPECT_EQ(V->getXPathTokenEnd(), (TPoint{22, 2}));
  EXPECT_EQ(V->getXPathPopupLayoutOffset(), (TPoint{E->TextExtentWidth(u"<xsl:if test='1 + i"), 0}));
  D->Exec(0);
  EXPECT_EQ(CompletionPlainText(E),
            CharToUTF8Lenient(String(ValueXSLTHead) + u"\n<xsl:if test='1 + if (#) then # else # = 3'/>"));
  // The first "#" stands selected.
  EXPECT_EQ(CharToUTF8Lenient(E->getSelectedText()), "#");
  EXPECT_EQ(std::min(E->getCharOffset(), E->getCharOffset2()), 23);
  // The cascade asked the XPath completion again at the slot.
  EXPECT_TRUE(D->getIsXPathCompletion());
  EXPECT_EQ(LastOffset, 8);
}

TEST_F(AttributeValueCompletion, AColonTakesThePrefixOfTheSelectedItem) {
  const Ref<TxEditor> E = MakeCompletionEditorAtCaret(String(ValueXSLTHead) + u"<xsl:variable as='x^'/>");
  const Ref<TxXMLCodeCompletion> D = New<TxXMLCodeCompletion>(*E);
  String Error;
  ASSERT_TRUE(D->Show(TxCC::ccAny, ValueXPathOn, false, Error));
  ASSERT_EQ(ListedValues(true), "xs:integer,xs:string");
  D->SkipPrefix();
  EXPECT_EQ(CompletionMarkedText(E), CharToUTF8Lenient(String(ValueXSLTHead)) + "<xsl:variable as='xs^'/>");
  // Outside XPath items the colon changes nothing.
  const Ref<TxEditor> E2 = MakeCompletionEditorAtCaret(u"<doc yn='y^'/>");
  const Ref<TxXMLCodeCompletion> D2 = New<TxXMLCodeCompletion>(*E2);
  ASSERT_TRUE(D2->Show(TxCC::ccAny, ValueXPathOn, false, Error));
  D2->SkipPrefix();
  EXPECT_EQ(CompletionMarkedText(E2), "<doc yn='y^'/>");
}

TEST_F(AttributeValueCompletion, KeysInsideAnXPathAttributeShowOrUpdateTheList) {
  const String H(ValueXSLTHead);
  {
    const Ref<TxEditor> E = MakeCompletionEditorAtCaret(H + u"<xsl:if test='ab^'/>");
    const Ref<TxXMLCodeCompletion> D = New<TxXMLCodeCompletion>(*E);
    for (const Char Ch : {u'b', u' ', u'<'}) {
      const Ref<IxEditorCMD> C = D->getMapKeyExecAfter(Ch);
      ASSERT_TRUE(C);
      EXPECT_EQ(C->getCommand(), Cmd::cmdShowCodeCompletion);
      EXPECT_EQ(VariantToInt64(C->getParams(1)), Int64(TxCC::ccAny));
    }
  }
  {
    const Ref<TxEditor> E = MakeCompletionEditorAtCaret(H + u"<xsl:if test='c^'/>");
    const Ref<TxXMLCodeCompletion> D = New<TxXMLCodeCompletion>(*E);
    String Error;
    ASSERT_TRUE(D->Show(TxCC::ccAny, ValueXPathOn, false, Error));
    const Ref<IxEditorCMD> C = D->getMapKeyExecAfter(u' ');
    ASSERT_TRUE(C);
    EXPECT_EQ(C->getCommand(), Cmd::cmdUpdateCodeCompletion);
  }
  // An attribute the registry does not know keeps the usual follow-ups.
  const Ref<TxEditor> E = MakeCompletionEditorAtCaret(u"<doc yn='ab^'/>");
  const Ref<TxXMLCodeCompletion> D = New<TxXMLCodeCompletion>(*E);
  EXPECT_FALSE(D->getMapKeyExecAfter(u'b'));
}

TEST_F(AttributeValueCompletion, AnAttributeNameCascadesToItsValues) {
  const Ref<TxEditor> E = MakeCompletionEditorAtCaret(u"<doc yn^/>");
  const Ref<TxXMLCodeCompletion> D = New<TxXMLCodeCompletion>(*E);
  String Error;
  ASSERT_TRUE(D->Show(TxCC::ccAttributeName, 0, false, Error));
  ASSERT_EQ(GetCompletionPopup()->getText(), u"yn");
  D->Exec(0);
  EXPECT_EQ(CompletionMarkedText(E), "<doc yn=\"^\"/>");
  EXPECT_TRUE(Query<TxXMLCodeCompletionAttributeValue>(D->getCurrent()));
  EXPECT_TRUE(D->getIsVisible());
  EXPECT_EQ(ListedValues(true), "no,yes");
}

}  // namespace
