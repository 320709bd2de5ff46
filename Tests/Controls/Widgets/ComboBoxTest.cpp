// The combo box: completion and its event order, the move keys before and
// after the list first opened, list-style search, opening and closing by
// keys, button and mouse, the text and selection rules of both styles, and
// the theme parts of box and button.
#include <gtest/gtest.h>

#include <Qt>

#include "ControlKeys.h"
#include "Controls/ClassRegistry_y.h"
#include "Controls/Form_y.h"
#include "Controls/Widgets/ComboBoxW_y.h"
#include "Platform/Gui/Input_y.h"

namespace {

// A combo box whose events are written to Log in the order they fire, and a second control that
// can take the focus away from it. Form owns both.
class ComboBox : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(20, 20, 400, 300);
    Box = new TComboBoxW(&Form);
    Box->SetParent(&Form);
    Box->SetBounds(10, 10, 200, 24);
    Other = new TWinControlW(&Form);
    Other->SetParent(&Form);
    Other->SetBounds(10, 200, 200, 40);
    Form.Show();
    // The handlers are attached after the form is shown, so nothing from creating or showing the
    // box gets into the log.
    Box->OnChange = [this](TComboBoxW*) { Log.push_back(u"Change"); };
    Box->OnSelect = [this](TComboBoxW*) { Log.push_back(u"Select"); };
    Box->OnRollUp = [this](TComboBoxW*) { Log.push_back(u"RollUp"); };
    Box->OnDropDown = [this](TComboBoxW*) { Log.push_back(u"DropDown"); };
    Box->OnKeyPress = [this](TWinControlW*, const String& T) { Log.push_back(u"KeyPress:" + T); };
    Box->SetFocus();
  }
  void TearDown() override {
    // A test may stop with the list open; it is closed while the form and Log still exist.
    Box->RollUp();
    SetInputShiftState(0);
  }
  void Fill(std::initializer_list<const Char*> Items) {
    // Images are numbered from 10, so an image index can't be mistaken for an item index: the
    // third item has image 12.
    Integer Image = 10;
    for (const Char* I : Items) Box->ItemsAdd(0, Image++, I, nullptr);
  }
  // Hands out the log and empties it, so an expectation covers just the events since the last
  // call. Calling it without using the result discards what the preparation caused.
  std::vector<String> Take() { return std::exchange(Log, {}); }
  uint64_t Time = 5000000;
  TyForm Form{nullptr};
  TComboBoxW* Box = nullptr;
  TWinControlW* Other = nullptr;
  std::vector<String> Log;
};

using Events = std::vector<String>;

// Select reports a text that some item starts with, Change a text that none starts with. A typed
// letter reports once before and once after OnKeyPress, which gets the completed text where there
// is a completion.
TEST_F(ComboBox, CompletionAndEventOrder) {
  Fill({u"Apple", u"Apricot", u"Banana"});
  ASSERT_TRUE(Box->getEditW()->Focused());
  TypeControlKeys(u"a");
  EXPECT_EQ(Take(), (Events{u"Select", u"KeyPress:apple", u"Select"}));
  EXPECT_EQ(Box->getText(), u"apple") << "the typed letter keeps its case";
  // The caret stands behind the one typed letter and the four added ones are selected, so that the
  // next letter replaces them.
  EXPECT_EQ(Box->getSelStart(), 1);
  EXPECT_EQ(Box->getSelLength(), 4);
  TypeControlKeys(u"p");
  EXPECT_EQ(Take(), (Events{u"Select", u"KeyPress:apple", u"Select"}));
  EXPECT_EQ(Box->getText(), u"apple");
  EXPECT_EQ(Box->getSelText(), u"ple");
  EXPECT_EQ(Box->getItemIndex(), 0);
  EXPECT_EQ(Box->getEditW()->getImageIndex(), 10);
  TypeControlKeys(u"x");
  // The selected "ple" goes first, which leaves "ap" and reports Select. The x completes nothing,
  // so OnKeyPress sees it alone, and "apx" matches no item, hence Change.
  EXPECT_EQ(Take(), (Events{u"Select", u"KeyPress:x", u"Change"}));
  EXPECT_EQ(Box->getText(), u"apx");
  EXPECT_EQ(Box->getEditW()->getImageIndex(), -1);
  EXPECT_EQ(Box->getItemIndex(), -1);
  // Backspace reports the change: "ap" starts two items.
  PressControlKey(Qt::Key_Backspace, 0, u"\b");
  EXPECT_EQ(Take(), (Events{u"Select"}));
  // Backspace only shortens the text. Completing here would bring the removed letters straight
  // back.
  EXPECT_EQ(Box->getText(), u"ap");
  // Enter types nothing and completes nothing.
  PressControlKey(Qt::Key_Return, 0, u"\r");
  EXPECT_EQ(Take(), Events{});
  EXPECT_EQ(Box->getText(), u"ap");
}

TEST_F(ComboBox, TypingWithoutItemsNeverCompletes) {
  TypeControlKeys(u"ab");
  // Without items no text can be the start of one, so both reports of each letter are Change.
  EXPECT_EQ(Take(), (Events{u"Change", u"KeyPress:a", u"Change", u"Change", u"KeyPress:b", u"Change"}));
  EXPECT_EQ(Box->getText(), u"ab");
  // The filters of the edit part apply to typing: OnFilter is asked with the
  // position, Filter characters never enter.
  std::vector<Integer> Asked;
  Box->OnFilter = [&](TComboBoxW*, Integer Position, Char Ch, bool& Accept) {
    Asked.push_back(Position);
    Accept = Ch != u'c';
  };
  Box->setFilter(u"d");
  TypeControlKeys(u"cde");
  EXPECT_EQ(Box->getText(), u"abe");
  // The text is "ab" with the caret at its end, and positions count from 1, so c is asked about at
  // 3 and refused. Filter drops d unasked, and e is again at 3 because nothing has been added.
  EXPECT_EQ(Asked, (std::vector<Integer>{3, 3})) << "the Filter character is never asked about";
}

TEST_F(ComboBox, ItemIndexFollowsTheText) {
  Fill({u"Apple", u"Apricot", u"Banana"});
  // The match ignores case and sets the item index and the image with it: 10 + 2 = 12.
  Box->setText(u"BANANA");
  EXPECT_EQ(Box->getItemIndex(), 2);
  EXPECT_EQ(Box->getEditW()->getImageIndex(), 12);
  Box->setItemIndex(1);
  EXPECT_EQ(Box->getText(), u"Apricot");
  Box->setItemIndex(7);
  EXPECT_EQ(Box->getText(), u"Banana") << "limited to the last item";
  // Drops the events of the steps above, so that the next check sees only what ItemsClear fires.
  Take();
  Box->ItemsClear();
  EXPECT_EQ(Box->getText(), u"");
  EXPECT_EQ(Take(), (Events{u"Change"})) << "no item is left to start with the text";
  EXPECT_EQ(Box->getItemIndex(), -1);
}

TEST_F(ComboBox, TextSelectionAndTheFirstClick) {
  Box->ItemsAssign({u"Apple", u"Banana"});
  // The start counts from 0 and the last number is a length: three characters from index 1 of
  // "Banana" are "ana".
  Box->SetTextAndSelection(u"Banana", 1, 3);
  EXPECT_EQ(Box->getSelText(), u"ana");
  EXPECT_EQ(Box->getItemIndex(), 1);
  Box->setTextUnescaped(u"two\nlines");
  EXPECT_EQ(Box->getText(), u"two lines") << "a line break becomes a blank";
  Box->setEscapeType(etRegExpr);
  EXPECT_EQ(Box->getEditW()->getEscapeType(), etRegExpr);
  Box->setTextUnescaped(u"a.b\n");
  // In this mode the dot and the line break are both written as escapes. Reading it back turns \n
  // into a full \r\n, so the text does not return exactly as it was given.
  EXPECT_EQ(Box->getText(), u"a\\.b\\n");
  EXPECT_EQ(Box->getTextUnescaped(), u"a.b\r\n");
  Box->setEscapeType(etNewlines);
  Box->setText(u"Apple");
  // The focus has to be elsewhere, as only the click that brings it to the edit part selects
  // everything.
  Other->SetFocus();
  TEditCBW* E = Box->getEditW();
  InjectMouse(E, 0, 1, TPoint{20, 5}, Time += 1000);
  InjectMouse(E, 1, 1, TPoint{20, 5}, Time += 10);
  EXPECT_TRUE(E->Focused());
  EXPECT_EQ(Box->getSelLength(), 5) << "the first click focuses and selects all";
  // A whole second after the previous press, so this is a separate single click and not the second
  // half of a double click.
  InjectMouse(E, 0, 1, TPoint{4, 5}, Time += 1000);
  InjectMouse(E, 1, 1, TPoint{4, 5}, Time += 10);
  EXPECT_EQ(Box->getSelLength(), 0) << "a click in the focused part places the caret";
}

TEST_F(ComboBox, DownAndUpStepThroughTheItems) {
  Fill({u"Apple", u"Apricot", u"Banana"});
  PressControlKey(Qt::Key_Down);
  EXPECT_EQ(Box->getText(), u"Apple") << "no hovered item: the first";
  EXPECT_EQ(Box->getSelLength(), 5) << "shown selected";
  PressControlKey(Qt::Key_Up);
  EXPECT_EQ(Box->getText(), u"Apple") << "Up on the first item stays";
  // Three steps from Apple: Apricot, Banana, and then the last item stays where it is.
  PressControlKey(Qt::Key_Down);
  PressControlKey(Qt::Key_Down);
  PressControlKey(Qt::Key_Down);
  EXPECT_EQ(Box->getText(), u"Banana");
  EXPECT_FALSE(Box->getDropped()) << "the keys work with the list closed";
}

TEST_F(ComboBox, PageDownBeforeAndAfterTheFirstOpening) {
  // The two letters keep all 40 texts different: Aa to Az for the first 26, then Ba to Bn. The
  // index is therefore unmistakable when it follows from the text.
  for (Integer I = 0; I < 40; ++I) Box->ItemsAdd(u"Item " + String(1, Char(u'A' + I / 26)) + Char(u'a' + I % 26));
  Box->setItemIndex(0);
  PressControlKey(Qt::Key_PageDown);
  EXPECT_EQ(Box->getDropDownW()->getHoverIndex(), 39) << "the list shows all items until it opens";
  PressControlKey(Qt::Key_Down, Qt::AltModifier);
  ASSERT_TRUE(Box->getDropped());
  EXPECT_EQ(Box->getDropDownW()->getVisibleItemsCount(), 32);
  PressControlKey(Qt::Key_Escape);
  EXPECT_FALSE(Box->getDropped());
  Box->setItemIndex(0);
  PressControlKey(Qt::Key_PageDown);
  // A page now is what the opened list shows: from item 0 the last of 32 visible lines is 31.
  EXPECT_EQ(Box->getDropDownW()->getHoverIndex(), 31);
  PressControlKey(Qt::Key_PageUp);
  EXPECT_EQ(Box->getDropDownW()->getHoverIndex(), 0);
}

TEST_F(ComboBox, HoverKeepsItselfInView) {
  for (Integer I = 0; I < 40; ++I) Box->ItemsAdd(u"Item " + String(1, Char(u'a' + I % 26)));
  Box->setDropDownCount(10);
  Box->DropDown();
  TDropDownW* L = Box->getDropDownW();
  for (int I = 0; I < 12; ++I) PressControlKey(Qt::Key_Down);
  // With nothing hovered the first Down lands on item 0, so twelve presses end on 11. Ten lines
  // are visible, and the list has scrolled just far enough to show items 2 to 11.
  EXPECT_EQ(L->getHoverIndex(), 11);
  EXPECT_EQ(L->getLastVisibleItem(), 11);
  PressControlKey(Qt::Key_PageUp);
  // Page Up goes to the first visible item, 2, and does not need to scroll.
  EXPECT_EQ(L->getHoverIndex(), 2);
  EXPECT_EQ(L->getFirstVisibleItem(), 2);
}

TEST_F(ComboBox, ListStyleSearchWrapsAround) {
  Box->setStyle(boxDropDownList);
  Fill({u"Beta", u"Blue", u"Cyan"});
  Box->setItemIndex(1);
  Box->SetFocus();
  ASSERT_TRUE(Box->getTextW()->Focused());
  Take();
  TypeControlKeys(u"b");
  // The search begins behind the hovered Blue, finds only Cyan there and carries on from the top,
  // where Beta matches. The next B starts behind Beta and reaches Blue, whatever the case of the
  // letter.
  EXPECT_EQ(Box->getItemIndex(), 0) << "after the hovered one none, so from the first";
  EXPECT_EQ(Take(), (Events{u"KeyPress:b", u"Select"}));
  TypeControlKeys(u"B");
  EXPECT_EQ(Box->getItemIndex(), 1);
  TypeControlKeys(u"c");
  EXPECT_EQ(Box->getText(), u"Cyan");
  TypeControlKeys(u"z");
  EXPECT_EQ(Box->getText(), u"Cyan") << "no match: nothing moves";
  EXPECT_EQ(Box->getSelStart(), 0);
  EXPECT_EQ(Box->getSelLength(), 4);
  EXPECT_EQ(Box->getSelText(), u"Cyan");
  // The list style has no caret: start and length always span the text, and setting a start has no
  // effect.
  Box->setSelStart(2);
  EXPECT_EQ(Box->getSelStart(), 0) << "the whole text counts as selected";
  EXPECT_EQ(Box->getOffsetErrorUnderline(), -1);
}

TEST_F(ComboBox, AltDownEscapeAndAReleaseOnTheThirdLine) {
  for (const TComboBoxWStyle Style : {boxDropDown, boxDropDownList}) {
    SCOPED_TRACE(Style);
    // Each round begins with an empty list, since the items of the previous style would still be
    // there.
    Box->ItemsClear();
    Box->setStyle(Style);
    Fill({u"One", u"Two", u"Three", u"Four"});
    Box->SetFocus();
    Take();
    PressControlKey(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Box->getDropped());
    EXPECT_EQ(Take(), Events{u"DropDown"});
    EXPECT_TRUE(Box->getDropDownButtonW()->getPressed());
    PressControlKey(Qt::Key_Escape);
    EXPECT_FALSE(Box->getDropped());
    EXPECT_EQ(Take(), Events{}) << "closed without a choice: no roll-up event";
    EXPECT_FALSE(Box->getDropDownButtonW()->getPressed());
    PressControlKey(Qt::Key_Down, Qt::AltModifier);
    PressControlKey(Qt::Key_Up, Qt::AltModifier);
    EXPECT_FALSE(Box->getDropped()) << "Alt+Up closes";
    PressControlKey(Qt::Key_Down, Qt::AltModifier);
    Take();
    TDropDownW* L = Box->getDropDownW();
    // (A move to where the last one ended is no move: each round moves elsewhere.)
    const TPoint Third{10 + 5 * Style, 2 * L->getLineHeight() + 3};
    // Move, press and release on the same line: the list closes on the release, and Select is
    // reported before RollUp.
    InjectMouse(L, 2, 0, Third, Time += 10);
    InjectMouse(L, 0, 1, Third, Time += 1000);
    InjectMouse(L, 1, 1, Third, Time += 10);
    EXPECT_FALSE(Box->getDropped());
    EXPECT_EQ(Box->getText(), u"Three");
    EXPECT_EQ(Take(), (Events{u"Select", u"RollUp"}));
    EXPECT_TRUE(Box->Focused()) << "the visible part has the focus again";
  }
}

// A control that takes Escape and Enter as a dialog's buttons do.
class TyDialogKeyTaker : public TWinControlW {
 public:
  // No tab stop: the control only listens for dialog keys and stays out of the focus order.
  explicit TyDialogKeyTaker(TWinControl* Owner) : TWinControlW(Owner) { SetTabStop(false); }
  void DialogKeyEvent(WORD Key, TShiftState, bool& Hit) override {
    // The comma joins both steps under the condition: the key is claimed and counted together.
    if (Key == VK_ESCAPE || Key == VK_RETURN) Hit = true, ++Taken;
  }
  int Taken = 0;
};

TEST_F(ComboBox, EnterAndEscapeCloseTheListBeforeTheDialogSeesThem) {
  auto* Taker = new TyDialogKeyTaker(&Form);
  Taker->SetParent(&Form);
  Taker->SetBounds(300, 200, 20, 20);
  Fill({u"One", u"Two"});
  for (const TComboBoxWStyle Style : {boxDropDown, boxDropDownList}) {
    SCOPED_TRACE(Style);
    Box->setStyle(Style);
    Box->SetFocus();
    // Taken is set back for each style, because the last step of a round leaves it at 1.
    Taker->Taken = 0;
    for (const Integer Key : {Qt::Key_Escape, Qt::Key_Return}) {
      Box->DropDown();
      PressControlKey(Key, 0, Key == Qt::Key_Return ? u"\r" : u"");
      EXPECT_FALSE(Box->getDropped());
      EXPECT_EQ(Taker->Taken, 0) << "the open list takes the key";
    }
    // The same key with the list closed. Without this step the zero counts above could also mean
    // that the taker is never asked.
    PressControlKey(Qt::Key_Escape);
    EXPECT_EQ(Taker->Taken, 1) << "with the list closed the dialog gets it";
  }
}

TEST_F(ComboBox, TheListOpensRightBelowTheBox) {
  Box->SetBounds(10, 250, 200, 24);
  Fill({u"One", u"Two"});
  // Moves the form far down, so that the list below a box at 250 runs past the lower edge of the
  // screen.
  Form.SetBounds(20, 700, 400, 300);
  Box->DropDown();
  TDropDownW* L = Box->getDropDownW();
  // The lower left corner of the box, turned from form coordinates into screen coordinates, which
  // is how the list is placed.
  const TPoint Bottom = Form.ClientToScreen(TPoint{Box->Left(), Box->Top() + Box->Height()});
  EXPECT_EQ(L->Left(), Bottom.X);
  EXPECT_EQ(L->Top(), Bottom.Y) << "also where it runs past the screen";
  EXPECT_EQ(L->Width(), Box->Width());
  EXPECT_EQ(L->getLeftTextMargin(), 3);
}

TEST_F(ComboBox, ButtonOpensAndItsSecondPressCloses) {
  Fill({u"One", u"Two"});
  TDropDownButtonW* B = Box->getDropDownButtonW();
  InjectMouse(B, 0, 1, TPoint{3, 3}, Time += 1000);
  InjectMouse(B, 1, 1, TPoint{3, 3}, Time += 10);
  ASSERT_TRUE(Box->getDropped());
  EXPECT_TRUE(Box->getEditW()->Focused()) << "the button never takes the focus";
  InjectMouse(B, 0, 1, TPoint{3, 3}, Time += 1000);
  InjectMouse(B, 1, 1, TPoint{3, 3}, Time += 10);
  EXPECT_FALSE(Box->getDropped()) << "the press closes the list and does not reopen it";
  Box->DropDown();
  Other->SetFocus();
  EXPECT_FALSE(Box->getDropped()) << "losing the focus closes the list";
}

TEST_F(ComboBox, LayoutAndThemeParts) {
  // Keeps the pointer off the box and its button, as a hovered part would be drawn in another
  // state.
  SetInputCursorPos(TPoint{900, 700});
  EXPECT_EQ(Box->Height(), Box->getCanvasCharHeight() + 8);
  const Integer B = GetSystemMetricsForDpi(SM_CXVSCROLL, 96);
  EXPECT_EQ(Box->getDropDownButtonW()->BoundsRect(), (TRect{200 - B, 0, 200, Box->Height()}));
  // The edit part keeps 3 pixels to every side, and its right side ends 3 pixels before the
  // button, which is one scroll bar wide.
  EXPECT_EQ(Box->getEditW()->BoundsRect(), (TRect{3, 3, 200 - B - 3, Box->Height() - 3}));
  EXPECT_EQ(Box->getBorderStyle(), bsNone);
  Box->setEmbedded(true);
  EXPECT_EQ(Box->getEditW()->BoundsRect(), (TRect{3, 1, 200 - B - 3, Box->Height() - 1})) << "embedded: 1 pixel";
  EXPECT_TRUE(Box->getDropDownW()->getEmbedded());
  Box->setEmbedded(false);
  // Two details objects are compared by part and state, since the box and the renderer each hand
  // out their own object.
  auto Part = [](const Ref<IyThemeRendererThemeDetails>& D) { return std::pair(D->getPart(), D->getState()); };
  auto Expect = [&](TThemedComboBox Box_, TThemedComboBox Button) {
    EXPECT_EQ(Part(Box->getNCThemeDetails()), Part(GetThemeRenderer()->GetDetails(Box_)));
    EXPECT_EQ(Part(Box->getDropDownButtonW()->getNCThemeDetails()), Part(GetThemeRenderer()->GetDetails(Button)));
  };
  // The calls that follow walk through the states in order: focused, open, unfocused, disabled,
  // and then the list style disabled and enabled. Each builds on the one before, so the order
  // can't be changed freely.
  Expect(tcBorderFocused, tcDropDownButtonRightNormal);
  Box->DropDown();
  Expect(tcBorderFocused, tcDropDownButtonPressed);
  Box->RollUp();
  Other->SetFocus();
  Expect(tcBorderNormal, tcDropDownButtonRightNormal);
  Box->SetEnabled(false);
  Expect(tcBorderDisabled, tcDropDownButtonDisabled);
  Box->setStyle(boxDropDownList);
  Expect(tcReadOnlyDisabled, tcDropDownButtonRightDisabled);
  Box->SetEnabled(true);
  Expect(tcReadOnlyNormal, tcDropDownButtonRightNormal);
  EXPECT_FALSE(Box->getEditW()->Visible());
  EXPECT_TRUE(Box->getTextW()->Visible());
}

TEST_F(ComboBox, SizedAt144DPI) {
  TyForm Big(nullptr);
  Big.SetBounds(1100, 10, 400, 200);  // on the 144 DPI screen
  auto* C = new TComboBoxW(&Big);
  C->SetParent(&Big);
  C->SetBounds(10, 10, 200, 24);
  Big.Show();
  // The 8 pixels added to the character height at 96 DPI become 8 x 1.5 = 12 here.
  EXPECT_EQ(C->Height(), C->getCanvasCharHeight() + 12);
  const Integer B = GetSystemMetricsForDpi(SM_CXVSCROLL, 144);
  EXPECT_GT(B, GetSystemMetricsForDpi(SM_CXVSCROLL, 96));
  EXPECT_EQ(C->Width(), 300) << "the class library scaled the box";
  EXPECT_EQ(C->getDropDownButtonW()->BoundsRect(), (TRect{300 - B, 0, 300, C->Height()}));
  EXPECT_EQ(C->getEditW()->BoundsRect(), (TRect{3, 3, 300 - B - 3, C->Height() - 3}))
      << "the parts are laid out once, their margins not scaled";
}

TEST_F(ComboBox, RegisteredWithItsProperties) {
  TClass C = FindClass(u"TComboBoxW");
  ASSERT_NE(C, nullptr);
  const TyPropInfo* Style = FindPropInfo(C, u"Style");
  ASSERT_NE(Style, nullptr);
  Style->Set(Box, u"boxDropDownList");
  EXPECT_EQ(Box->getStyle(), boxDropDownList);
  // A name that is not among the enumeration's values is refused with an exception.
  EXPECT_THROW(Style->Set(Box, u"boxNone"), Exception);
  FindPropInfo(C, u"Text")->Set(Box, u"set by name");
  EXPECT_EQ(Box->getText(), u"set by name");
  EXPECT_NE(FindClass(u"TDropDownW"), nullptr);
  EXPECT_NE(FindClass(u"TDropDownButtonW"), nullptr);
}

}  // namespace
