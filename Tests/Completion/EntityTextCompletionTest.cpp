// The entity and text completions in real editors over a small loaded
// syntax: what "&" and a typed name offer (the fixed references, the
// grammar's entities, the row limit), what an element's text offers (its
// enumerations, its default), what choosing writes, where the caret lands,
// and that every choice is one undo step.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Completion/Popup_y.h"
#include "Completion/XMLCodeCompletionElementName_xT.h"
#include "Completion/XMLCodeCompletionEntity_xT.h"
#include "Completion/XMLCodeCompletionText_xT.h"
#include "CompletionSupport.h"
#include "Editor/WrapValues_y.h"
#include "System/Utf_y.h"
#include "Text/Blob_y.h"
#include "XMLSyntax/XMLSyntax_xT.h"
#include "XMLSyntax/XMLSyntaxOfElement_y.h"

namespace {

using Cmd = TxEditorCommand;

// Entities e0 ... eN-1 (N = EntityCount) plus Eacute and alpha; elements
// with enumerated text, a default inside and outside the enumeration, and
// simple content of a complex type.
String EntityTextGrammar(int EntityCount) {
  String Entities = u"<entity name='Eacute' value='\u00C9'/><entity name='alpha' value='\u03B1'/>";
  for (int I = 0; I < EntityCount; ++I)
    Entities += FormatText(u"<entity name='e%03d' value='v%d'/>", {Int64(I), Int64(I)});
  const String Colors =
      u"<enumeratedType><enumeration value='red'/><enumeration value='green'/>"
      u"<enumeration value='blue'/></enumeratedType>";
  return u"<syntax version='22.1' namespace='' schemaURL='' systemID=''><attributes/><elements>"
         u"<element name='doc' type='Doc'/><element name='color' type='Color'/>"
         u"<element name='tint' type='Color' default='green'/><element name='hue' type='Color' default='cyan'/>"
         u"<element name='shade' type='Shade'/><element name='free' type='Free'/>"
         u"</elements><types>"
         u"<complexType name='Doc'><attributes/><model><complex elementsAllowed='true' textAllowed='true'>"
         u"<repetition min='0' max='-1'><choice><elementRef name='color'/><elementRef name='tint'/></choice>"
         u"</repetition></complex><simple/></model></complexType>"
         u"<simpleType name='Color'>" +
         Colors +
         u"</simpleType>"
         u"<complexType name='Shade'><attributes/><model><complex/><simple type='Color'/></model></complexType>"
         u"<simpleType name='Free'><unknownType/></simpleType>"
         u"</types><entities>" +
         Entities + u"</entities><namespaces/><namespacePrefixes/><schemas/><xslt/></syntax>";
}

class EntityTextCompletion : public ::testing::Test {
 protected:
  void SetUp() override { Register(0); }
  void TearDown() override {
    if (TyPopup* P = FindCompletionPopup()) P->Hide();
    ClearXMLCodeCompletionVariants();
    SetXMLSyntaxOfElementFinder(nullptr);
  }
  static void Register(int EntityCount) {
    SetXMLSyntaxOfElementFinder(New<TyOneSyntaxFinder>(EntityTextGrammar(EntityCount), u"nogrammar"));
    SetXMLCodeCompletionVariant(
        TxCC::ccEntity, [](TxEditor& E) -> Ref<IxXMLCodeCompletion> { return New<TxXMLCodeCompletionEntity>(E); });
    SetXMLCodeCompletionVariant(
        TxCC::ccText, [](TxEditor& E) -> Ref<IxXMLCodeCompletion> { return New<TxXMLCodeCompletionText>(E); });
  }

  // An editor over Text with the caret at "^" (removed), undo in blocks.
  static Ref<TxEditor> Open(StringView Marked) {
    Ref<TxEditor> E = MakeCompletionEditorAtCaret(Marked);
    E->setTextOptions(TextOptionBit(TxTextOption::toBlockUndoRedo));
    return E;
  }

  // The rows in the list's order, "caption=detail" (the detail left out
  // when WithDetail is false) and a "*" after a default; "-" when nothing
  // shows.
  static std::string Rows(bool Shown, bool WithDetail) {
    if (!Shown) return "-";
    const Ref<IyPopupItems> Items = GetCompletionPopup()->getPopupItems();
    std::string R;
    for (Integer I = 0; I < Items->getCount(); ++I) {
      const Ref<IyPopupItem> Item = Items->getItems(I);
      String S = Item->getCaptionW(0);
      if (WithDetail) S += u"=" + Item->getCaptionW(1);
      if (Item->getUse() == TyPopupUse::usageDefault) S += u"*";
      R += (R.empty() ? "" : ",") + CharToUTF8Lenient(S);
    }
    return R;
  }

  // The document with "^" at the caret.
  static std::string Marked(const Ref<TxEditor>& E) {
    String R;
    const Integer N = static_cast<Integer>(E->getTextItems()->getCount());
    for (Integer L = 1; L <= N; ++L) {
      String Line = CompletionLineText(E, L);
      if (L == E->getLine()) Line.insert(static_cast<size_t>(E->getCharOffset() - 1), u"^");
      R += (L > 1 ? u"\n" : u"") + Line;
    }
    return CharToUTF8Lenient(R);
  }
};

TEST_F(EntityTextCompletion, EntityReferencesOfferFixedAndGrammarNames) {
  const std::string AllFixed = "amp,apos,gt,lt,quot,#x0009,#x000A,#x000D,#x0060,#x00B4,#x2018,#x2019,#x201C,#x201D";
  struct Row {
    const char16_t* Text;
    std::string Want;
  } const Rows_[] = {
      // Nothing typed: every fixed reference and every grammar entity, in
      // the list's order (names, then the character references).
      {u"<doc>x &^</doc>",
       "Eacute,alpha,amp,apos,gt,lt,quot,#x0009,#x000A,#x000D,#x0060,#x00B4,#x2018,#x2019,"
       "#x201C,#x201D"},
      // A typed letter narrows, ignoring case, in the grammar's names too.
      {u"<doc>&a^</doc>", "alpha,amp,apos"},
      {u"<doc>&E^</doc>", "Eacute"},
      // Character references narrow by their digits.
      {u"<doc>&#x20^</doc>", "#x2018,#x2019,#x201C,#x201D"},
      // The caret inside a complete reference: the name up to the caret.
      {u"<doc>&#x2^019;</doc>", "#x2018,#x2019,#x201C,#x201D"},
      // Typed at a line's end; a reference closed there offers nothing.
      {u"<doc>\n  &a^\n</doc>", "alpha,amp,apos"},
      {u"<doc>\n  &^\n</doc>",
       "Eacute,alpha,amp,apos,gt,lt,quot,#x0009,#x000A,#x000D,#x0060,#x00B4,#x2018,#x2019,"
       "#x201C,#x201D"},
      {u"<doc>x &E^", "Eacute"},
      {u"<doc>&Eacute;^\n</doc>", "-"},
      // Without a grammar the fixed references stay.
      {u"<nogrammar>&^</nogrammar>", AllFixed},
      // Outside a reference, or in an attribute value: nothing.
      {u"<doc>a^b</doc>", "-"},
      {u"<doc a='&^'/>", "-"},
      {u"<doc>&zz^</doc>", "-"},
  };
  for (const Row& R : Rows_) {
    Ref<TxEditor> E = Open(R.Text);
    const Ref<TxXMLCodeCompletion> D = New<TxXMLCodeCompletion>(*E);
    String Error;
    const bool Shown = D->Show(TxCC::ccEntity, 0, false, Error);
    EXPECT_EQ(Rows(Shown, false), R.Want) << CharToUTF8Lenient(R.Text);
    EXPECT_TRUE(Error.empty());
    D->Hide();
  }
  // The texts beside the names.
  Ref<TxEditor> E = Open(u"<doc>&a^</doc>");
  const Ref<TxXMLCodeCompletion> D = New<TxXMLCodeCompletion>(*E);
  String Error;
  ASSERT_TRUE(D->Show(TxCC::ccEntity, 0, false, Error));
  EXPECT_EQ(Rows(true, true), "alpha=\u03B1,amp=&,apos='");
}

TEST_F(EntityTextCompletion, GrammarEntitiesStopAt500Rows) {
  Register(600);
  Ref<TxEditor> E = Open(u"<doc>&^</doc>");
  const Ref<TxXMLCodeCompletion> D = New<TxXMLCodeCompletion>(*E);
  String Error;
  ASSERT_TRUE(D->Show(TxCC::ccEntity, 0, false, Error));
  const std::string R = Rows(true, false);
  EXPECT_EQ(GetCompletionPopup()->getPopupItems()->getCount(), XMLCodeCompletionEntityLimit);
  // 14 fixed, Eacute, alpha and e000 ... e483.
  EXPECT_NE(R.find("e483"), std::string::npos);
  EXPECT_EQ(R.find("e484"), std::string::npos);
  EXPECT_NE(R.find("#x201D"), std::string::npos) << "the fixed references come first and stay";
}

TEST_F(EntityTextCompletion, TextOffersTheEnumerationAndTheDefault) {
  struct Row {
    const char16_t* Text;
    std::string Want;
  } const Rows_[] = {
      // Between the tags of an empty element: the values, sorted.
      {u"<color>^</color>", "blue,green,red"},
      // The typed text filters, ignoring case.
      {u"<color>g^</color>", "green"},
      {u"<color>G^</color>", "green"},
      // Inside a text: only what stands before the caret counts.
      {u"<color>gr^ey</color>", "green"},
      // A default among the values is marked, not doubled; one outside them
      // is added, marked.
      {u"<tint>^</tint>", "blue,green*,red"},
      {u"<hue>^</hue>", "blue,cyan*,green,red"},
      {u"<hue>c^</hue>", "cyan*"},
      // The simple content of a complex type.
      {u"<shade>b^</shade>", "blue"},
      // No enumeration, no grammar, no declaration: nothing.
      {u"<free>^</free>", "-"},
      {u"<nogrammar>^</nogrammar>", "-"},
      {u"<unknown>^</unknown>", "-"},
      // Tags on two lines, a text on two lines, the caret in a tag: nothing.
      {u"<color>\n^</color>", "-"},
      {u"<color>r\ne^d</color>", "-"},
      {u"<col^or></color>", "-"},
  };
  for (const Row& R : Rows_) {
    Ref<TxEditor> E = Open(R.Text);
    const Ref<TxXMLCodeCompletion> D = New<TxXMLCodeCompletion>(*E);
    String Error;
    const bool Shown = D->Show(TxCC::ccText, 0, false, Error);
    EXPECT_EQ(Rows(Shown, false), R.Want) << CharToUTF8Lenient(R.Text);
    EXPECT_TRUE(Error.empty());
    D->Hide();
  }
}

// Choosing writes over the whole reference or text, the caret after it,
// and one undo step takes it back.
TEST_F(EntityTextCompletion, ChoosingWritesOverTheWholeConstructInOneUndoStep) {
  struct Row {
    TxCC CC;
    const char16_t* Text;
    Char Ch;
    Integer Select;  // rows down from the first
    std::string Want;
  } const Rows_[] = {
      {TxCC::ccEntity, u"<doc>&l^</doc>", 0, 0, "<doc>&lt;^</doc>"},
      // The accepting character follows the reference.
      {TxCC::ccEntity, u"<doc>&l^</doc>", u' ', 0, "<doc>&lt; ^</doc>"},
      // Over a complete reference, from its "&" to its ";".
      {TxCC::ccEntity, u"<doc>a &a^lpha; b</doc>", 0, 2, "<doc>a &apos;^ b</doc>"},
      {TxCC::ccEntity, u"<doc>\n  &#x201^ x\n</doc>", 0, 1, "<doc>\n  &#x2019;^ x\n</doc>"},
      {TxCC::ccEntity, u"<doc>x &a^\n</doc>", 0, 1, "<doc>x &amp;^\n</doc>"},
      // Between empty tags; over the whole text, not only the typed part.
      {TxCC::ccText, u"<color>^</color>", 0, 1, "<color>green^</color>"},
      {TxCC::ccText, u"<doc><color>g^ry</color></doc>", 0, 0, "<doc><color>green^</color></doc>"},
      {TxCC::ccText, u"<doc>\n  <color>b^lack</color>\n</doc>", 0, 0, "<doc>\n  <color>blue^</color>\n</doc>"},
  };
  for (const Row& R : Rows_) {
    SCOPED_TRACE(CharToUTF8Lenient(R.Text));
    Ref<TxEditor> E = Open(R.Text);
    std::string Before = Marked(E);
    Before.erase(Before.find('^'), 1);
    const Ref<TxXMLCodeCompletion> D = New<TxXMLCodeCompletion>(*E);
    String Error;
    ASSERT_TRUE(D->Show(R.CC, 0, false, Error));
    for (Integer I = 0; I < R.Select; ++I) D->SelectNext();
    D->Exec(R.Ch);
    EXPECT_EQ(Marked(E), R.Want);
    // The entity's successor (attribute names) shows nothing outside a
    // start tag; text has none.
    EXPECT_FALSE(D->getIsVisible());
    E->Exec(NewEditorCMD(Cmd::cmdUndo));
    std::string Now = Marked(E);
    Now.erase(Now.find('^'), 1);
    EXPECT_EQ(Now, Before) << "one undo step";
  }
}

// ccAny reaches the entity and text variants after the others decline.
TEST_F(EntityTextCompletion, AnyRequestFindsEntityAndText) {
  for (const auto& [Text, Want] : {std::pair{u"<doc>&qu^</doc>", "quot"}, std::pair{u"<color>bl^</color>", "blue"}}) {
    Ref<TxEditor> E = Open(Text);
    const Ref<TxXMLCodeCompletion> D = New<TxXMLCodeCompletion>(*E);
    String Error;
    EXPECT_EQ(Rows(D->Show(TxCC::ccAny, 0, false, Error), false), Want);
    D->Hide();
  }
}

// In a scrolled document the list stands below the caret's line in the
// window, not at the line's place on the whole canvas.
TEST_F(EntityTextCompletion, TheListStandsAtTheCaretOfAScrolledDocument) {
  String Text = u"<doc>\n";
  for (int I = 0; I < 40; ++I) Text += u"x\n";
  Ref<TxEditor> E = Open(Text + u"&^ y\n</doc>");
  ASSERT_EQ(E->getLine(), 42);
  const Int64 First = E->getFirstFullyVisibleLineRow()->getLine()->getLine();
  ASSERT_GT(First, 30) << "the caret's line is scrolled into view";
  const Ref<TxXMLCodeCompletion> D = New<TxXMLCodeCompletion>(*E);
  String Error;
  ASSERT_TRUE(D->Show(TxCC::ccEntity, 0, false, Error));
  TyPopup* P = GetCompletionPopup();
  // Lines of 20 pixels; the list below the line, or above it when that
  // passes the desktop's bottom.
  const Integer LineTop = Integer(42 - First) * 20;
  if (P->getDropDown()) EXPECT_EQ(P->Top(), LineTop + 20);
  else EXPECT_EQ(P->Top() + P->Height(), LineTop);
}

// A chosen element without attributes passes on to its text's values.
TEST_F(EntityTextCompletion, AnElementWithoutAttributesCascadesToItsValues) {
  SetXMLCodeCompletionVariant(TxCC::ccElementName, [](TxEditor& E) -> Ref<IxXMLCodeCompletion> {
    return New<TxXMLCodeCompletionElementName>(E);
  });
  Ref<TxEditor> E = Open(u"<doc><co^</doc>");
  const Ref<TxXMLCodeCompletion> D = New<TxXMLCodeCompletion>(*E);
  const TxXMLCompletionOptions Closing = XMLCompletionOptionBit(TxXMLCompletionOption::coAddClosingTag) |
                                         XMLCompletionOptionBit(TxXMLCompletionOption::coAddMandatoryElements);
  String Error;
  ASSERT_TRUE(D->Show(TxCC::ccElementName, Closing, false, Error));
  D->Exec(0);
  EXPECT_EQ(Marked(E), "<doc><color>^</color></doc>");
  ASSERT_TRUE(D->getIsVisible()) << "the text's values follow";
  EXPECT_EQ(Rows(true, false), "blue,green,red");
  D->SelectNext();
  D->Exec(0);
  EXPECT_EQ(Marked(E), "<doc><color>green^</color></doc>");
  EXPECT_FALSE(D->getIsVisible());
  E->Exec(NewEditorCMD(Cmd::cmdUndo));
  E->Exec(NewEditorCMD(Cmd::cmdUndo));
  EXPECT_EQ(Marked(E), "<doc><co^</doc>") << "two choices, two undo steps";
}

}  // namespace
