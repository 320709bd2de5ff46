// The code completion of ".xpath" documents: when it shows, what a chosen
// item writes and selects, the list opening again for the slot, the extent
// on a later line of a text of several lines, and a ":" on an axis.
#include <gtest/gtest.h>

#include "Completion/ActiveEditor_y.h"
#include "Completion/CompletionFactory_y.h"
#include "Completion/Popup_y.h"
#include "Completion/XPathCodeCompletion_xT.h"
#include "CompletionSupport.h"
#include "Editor/CompletionInterpreters_xT.h"

namespace {

// The one option bit these tests need: Show returns true with it and false once a test sets
// Options to 0.
constexpr TxXMLCompletionOptions XPathBoxOptions = XMLCompletionOptionBit(TxXMLCompletionOption::coXPathCompletion);

// Fixture that answers the active editor lookup itself: no active editor, and the options out of
// its own Options member. The lambda reads that member at each call, so a test can change the
// options between two calls of Show on the same object.
class XPathDocumentCompletion : public ::testing::Test {
 protected:
  void SetUp() override {
    SetActiveEditorLookup({[]() -> TxEditor* { return nullptr; }, [this] { return Options; }});
  }
  // The lookup holds a lambda with this fixture's pointer, so it has to be replaced before the
  // fixture is destroyed. The popup is shared by the tests and may not have been made yet, hence
  // the null check.
  void TearDown() override {
    if (TyPopup* P = FindCompletionPopup()) P->Hide();
    SetActiveEditorLookup({});
  }
  // Captions come back in list order, so a position in the vector is also the popup's item index;
  // Pick builds on that.
  static std::vector<String> Captions() {
    std::vector<String> R;
    const Ref<IyPopupItems> Items = GetCompletionPopup()->getPopupItems();
    for (Integer I = 0; I < Items->getCount(); ++I) R.push_back(Items->getItems(I)->getCaptionW(0));
    return R;
  }
  // A failed ASSERT leaves only this helper, not the test that called it. Callers therefore wrap
  // Pick in ASSERT_NO_FATAL_FAILURE; without that they would go on to Exec with whichever item was
  // selected before.
  static void Pick(StringView Caption) {
    const std::vector<String> C = Captions();
    const auto It = std::find(C.begin(), C.end(), String(Caption));
    std::string All;
    for (const String& S : C) All += CharToUTF8Lenient(S) + "|";
    ASSERT_NE(It, C.end()) << CharToUTF8Lenient(Caption) << " not in " << All;
    GetCompletionPopup()->setItemIndex(static_cast<Integer>(It - C.begin()));
  }
  TxXMLCompletionOptions Options = XPathBoxOptions;
};

TEST_F(XPathDocumentCompletion, ShowsOnlyForItsKindsAndWithTheOption) {
  const Ref<TxEditor> E = MakeCompletionEditorAtCaret(u"^");
  const Ref<TxXPathCodeCompletion> X = New<TxXPathCodeCompletion>(*E);
  String Error;
  EXPECT_FALSE(X->Show(TxCC::ccElementName, 0, false, Error));
  EXPECT_FALSE(X->getIsVisible());
  ASSERT_TRUE(X->Show(TxCC::ccAny, 0, false, Error)) << "an empty box offers what begins an expression";
  EXPECT_TRUE(Error.empty());
  EXPECT_GT(Captions().size(), 10u);
  EXPECT_EQ(GetCompletionPopup()->getItemIndex(), 0);
  // What follows a typed letter depends on whether the list is visible: an update while it shows,
  // a new Show once it is hidden.
  EXPECT_EQ(X->getMapKeyExecAfter(u'a')->getCommand(), TxEditorCommand::cmdUpdateCodeCompletion);
  X->Hide();
  EXPECT_EQ(X->getMapKeyExecAfter(u'a')->getCommand(), TxEditorCommand::cmdShowCodeCompletion);
  // XPath completion switched off in the options: nothing.
  Options = 0;
  EXPECT_FALSE(X->Show(TxCC::ccAny, 0, false, Error));
  EXPECT_FALSE(X->getIsVisible());
}

TEST_F(XPathDocumentCompletion, AChosenTemplateReplacesTheTypedPartAndSelectsItsFirstSlot) {
  const Ref<TxEditor> E = MakeCompletionEditorAtCaret(u"i^");
  const Ref<TxXPathCodeCompletion> X = New<TxXPathCodeCompletion>(*E);
  String Error;
  ASSERT_TRUE(X->Show(TxCC::ccAny, 0, false, Error));
  // Points hold the column in X and the line in Y, both from 1, and the end lies just past the
  // token: "i" covers column 1, so it runs from 1 to 2.
  EXPECT_EQ(X->getXPathTokenStart(), (TPoint{1, 1}));
  EXPECT_EQ(X->getXPathTokenEnd(), (TPoint{2, 1}));
  ASSERT_NO_FATAL_FAILURE(Pick(u"if (#) then # else #"));
  X->Exec(u'\r');
  EXPECT_EQ(CompletionPlainText(E), "if (#) then # else #");
  EXPECT_EQ(E->getSelectedText(), u"#");
  // "if (" takes columns 1 to 4, which puts the first "#" at column 5.
  EXPECT_EQ(E->getMarkupSelection()->getMPMin()->getLinepos(), 5) << "the first slot";
  EXPECT_TRUE(X->getIsVisible()) << "the list opens again for the slot";
  // One undo step takes the whole insertion back.
  E->Exec(NewEditorCMD(TxEditorCommand::cmdUndo));
  EXPECT_EQ(CompletionMarkedText(E).find("if ("), std::string::npos);
}

TEST_F(XPathDocumentCompletion, ALaterLineCompletesItsOwnToken) {
  const Ref<TxEditor> E = MakeCompletionEditorAtCaret(u"1 +\n  2 * cou^");
  const Ref<TxXPathCodeCompletion> X = New<TxXPathCodeCompletion>(*E);
  String Error;
  ASSERT_TRUE(X->Show(TxCC::ccAny, 0, false, Error));
  // Six characters, "  2 * ", stand before the token on its own line, so "cou" begins at column 7
  // and ends before column 10. The first line adds nothing to the columns.
  EXPECT_EQ(X->getXPathTokenStart(), (TPoint{7, 2}));
  EXPECT_EQ(X->getXPathTokenEnd(), (TPoint{10, 2}));
  ASSERT_NO_FATAL_FAILURE(Pick(u"count(#)"));
  X->Exec(u'\r');
  EXPECT_EQ(CompletionPlainText(E), "1 +\n  2 * count(#)");
  EXPECT_EQ(E->getSelectedText(), u"#");
  EXPECT_EQ(E->getMarkupSelection()->getMPMin()->getLine(), 2);
}

TEST_F(XPathDocumentCompletion, AColonLeavesACaptionWithTwoColonsAlone) {
  const Ref<TxEditor> E = MakeCompletionEditorAtCaret(u"x^");
  const Ref<TxXPathCodeCompletion> X = New<TxXPathCodeCompletion>(*E);
  String Error;
  ASSERT_TRUE(X->Show(TxCC::ccAny, 0, false, Error));
  // A caption with two colons ("…::") leaves the text alone.
  E->LoadText(PlaceholderFileURL(), false, u"a");
  // LoadText has replaced the text under the same completion object, so the caret is placed behind
  // the "a" and Show runs again before an item is picked.
  MoveCompletionCaret(E, 2, 1);
  ASSERT_TRUE(X->Show(TxCC::ccAny, 0, false, Error));
  ASSERT_NO_FATAL_FAILURE(Pick(u"ancestor::"));
  X->SkipPrefix();
  EXPECT_EQ(CompletionMarkedText(E), "a^");
}

TEST_F(XPathDocumentCompletion, AnXPathDocumentGetsItFromTheFactory) {
  // The extension is in capitals on purpose: the file type has to be found whatever its case.
  const Ref<TxEditor> E = MakeCompletionEditor(u"co", New<CyURL>(StringView(u"file:///tmp/query.XPATH")));
  EXPECT_EQ(E->getFiletypeTools().CodeCompletion, TxCompletionKind::ckXPath);
  const Ref<IxEditorCMDInterpreter> I = CreateCompletionInterpreter(*E, TxCompletionKind::ckXPath, false, u"");
  const Ref<TxEditorCMDInterpreterCC> CC = Query<TxEditorCMDInterpreterCC>(I);
  ASSERT_TRUE(CC);
  // The same editor and kind with the third argument true give no interpreter at all.
  EXPECT_FALSE(CreateCompletionInterpreter(*E, TxCompletionKind::ckXPath, true, u""));
}

}  // namespace
