// The button family: presses by mouse and space, the default and cancel
// buttons through the form's dialog keys, accelerators, radio groups per
// parent, check messages, captions, layouts, actions and the latching
// speed button.
#include <gtest/gtest.h>

#include <QtCore/qnamespace.h>
#include <map>

#include "ControlPixels.h"
#include "Controls/ClassRegistry_y.h"
#include "Controls/Form_y.h"
#include "Controls/Widgets/Buttons_y.h"
#include "Platform/Gui/Gdi_y.h"
#include "Platform/Gui/Input_y.h"

namespace {

// A key through the platform's key path: down (with its characters), up.
void ButtonKey(int QtKey, uint32_t Modifiers = 0, std::u16string Text = u"") {
  // One record serves both strokes: it goes out first as the press with its characters, then with
  // Press cleared and the text emptied as the release.
  TyKeyInput K;
  K.QtKey = QtKey;
  K.Modifiers = Modifiers;
  K.Text = std::move(Text);
  InjectKey(K);
  K.Press = false;
  K.Text.clear();
  InjectKey(K);
  // A modifier passed for this key must not linger in the shared shift state, or a later key or
  // mouse message of the same test would still see Alt or Ctrl held.
  SetInputShiftState(0);
}

// A mouse message with the pointer placed where it happens (the hot state
// asks the pointer's position).
void ButtonMouse(TWinControl* C, UINT Msg, TPoint At) {
  // At is in client coordinates of C. It is converted for the cursor and packed unconverted into
  // the message, so a point outside the bounds stands for a drag that has left the control.
  SetInputCursorPos(C->ClientToScreen(At));
  // A WM_MOUSEMOVE sent from here counts as a move with the left button held, because MK_LBUTTON
  // is set for everything except the release.
  C->Perform(Msg, Msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MakeLParam(At.X, At.Y));
}

// The light theme's fills and borders that tell the button states apart.
constexpr COLORREF ButtonPressedFill = RGB(0xCC, 0xE4, 0xF7), ButtonHotFill = RGB(0xE5, 0xF1, 0xFB),
                   ButtonDefaultedBorder = RGB(0x00, 0x78, 0xD7), ButtonNormalBorder = RGB(0xAD, 0xAD, 0xAD);

// The push-button state a paint shows (0: none recognised).
Integer ButtonPushState(TWinControl* C) {
  // The fills are tested before the borders, so a button that is pressed and default at once is
  // reported as PBS_PRESSED. The answer depends on the light theme's colours above.
  const auto Colours = PaintedColours(C);
  if (Colours.count(ButtonPressedFill)) return PBS_PRESSED;
  if (Colours.count(ButtonHotFill)) return PBS_HOT;
  if (Colours.count(ButtonDefaultedBorder)) return PBS_DEFAULTED;
  if (Colours.count(ButtonNormalBorder)) return PBS_NORMAL;
  return 0;
}

// Looks for the pressed fill alone, which makes it usable for a check box too, where the
// push-button states of ButtonPushState do not apply.
bool ButtonDrawnPressed(TWinControl* C) { return PaintedColours(C).count(ButtonPressedFill) > 0; }

// Sets up a small dialog: a plain focusable control, a default button, a cancel button and a check
// box, with a click counter for the last three. The controls are owned by Form, so the raw
// pointers need no delete and stay valid until the fixture goes.
class Buttons : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(20, 20, 500, 300);
    Edit = Make<TWinControlW>(10, 10, 100, 24);
    Ok = Make<TPushButtonW>(10, 250, 90, 28);
    Ok->setCaptionW(u"OK");
    Ok->setDefault(true);
    // Clicking a button with a modal result hands that result to the form, and the tests read it
    // back through Form.ModalResult().
    Ok->setModalResult(mrOk);
    Cancel = Make<TPushButtonW>(110, 250, 90, 28);
    Cancel->setCaptionW(u"Cancel");
    Cancel->setCancel(true);
    Cancel->setModalResult(mrCancel);
    Check = Make<TCheckBoxW>(10, 50, 60, 20);
    Check->setCaptionW(u"&Wrap");
    Ok->OnClick = [this](TWinControl*) { ++OkClicks; };
    Cancel->OnClick = [this](TWinControl*) { ++CancelClicks; };
    Check->OnClick = [this](TWinControl*) { ++CheckClicks; };
    Form.Show();
    // The focus starts on a control that is no button, which leaves OK the defaulted one. Tests
    // that expect PBS_DEFAULTED from OK without setting the focus themselves rely on this.
    Edit->SetFocus();
    // The pointer far from every control until a test moves it.
    SetInputCursorPos(TPoint{-1000, -1000});
  }
  // Capture and shift state belong to the process, not to the form. A test that stops between a
  // press and its release would otherwise pass them on to the next one.
  void TearDown() override {
    if (GetCapture()) ReleaseCapture();
    SetInputShiftState(0);
  }
  // The form owns the new control whichever Parent it gets. Parent only decides the window it sits
  // in, its coordinates and, for radio buttons, the group; without one the control goes directly
  // on the form.
  template <class T>
  T* Make(Integer X, Integer Y, Integer W, Integer H, TWinControl* Parent = nullptr) {
    auto* C = new T(&Form);
    C->SetParent(Parent ? Parent : &Form);
    C->SetBounds(X, Y, W, H);
    return C;
  }
  TyForm Form{nullptr};
  TWinControlW* Edit = nullptr;
  TPushButtonW *Ok = nullptr, *Cancel = nullptr;
  TCheckBoxW* Check = nullptr;
  int OkClicks = 0, CancelClicks = 0, CheckClicks = 0;
};

// Plays one drag twice, the rounds differing only in where the button is released. Pressed state,
// drawn look, click count, capture and modal result are compared at each stage.
TEST_F(Buttons, APressDraggedOutAndBackShowsItsPlaceAndClicksOnlyInside) {
  const TPoint In{40, 14}, Out{300, 100};
  // The outside round has to come first: the form's modal result is not reset between rounds, so
  // mrNone could no longer be expected once a release inside has set mrOk.
  for (bool ReleaseInside : {false, true}) {
    SCOPED_TRACE(ReleaseInside ? "released inside" : "released outside");
    OkClicks = 0;
    ButtonMouse(Ok, WM_LBUTTONDOWN, In);
    EXPECT_TRUE(Ok->Focused()) << "the press takes the focus";
    EXPECT_EQ(ButtonPushState(Ok), PBS_PRESSED);
    ButtonMouse(Ok, WM_MOUSEMOVE, Out);
    EXPECT_FALSE(Ok->getPressed());
    EXPECT_EQ(ButtonPushState(Ok), PBS_DEFAULTED) << "outside: the focused button's normal look";
    ButtonMouse(Ok, WM_MOUSEMOVE, In);
    EXPECT_EQ(ButtonPushState(Ok), PBS_PRESSED) << "back inside: pressed again";
    // The step before brought the pointer back inside, so the outside round has to leave the
    // button once more before it releases.
    if (!ReleaseInside) ButtonMouse(Ok, WM_MOUSEMOVE, Out);
    ButtonMouse(Ok, WM_LBUTTONUP, ReleaseInside ? In : Out);
    EXPECT_EQ(OkClicks, ReleaseInside ? 1 : 0);
    EXPECT_EQ(GetCapture(), nullptr) << "the release lets the mouse go";
    EXPECT_EQ(Form.ModalResult(), ReleaseInside ? mrOk : mrNone);
  }
}

TEST_F(Buttons, SpaceDownPressesAndSpaceUpTogglesOnce) {
  Check->SetFocus();
  // ButtonKey would send both strokes in one go, and the state between them is what matters here,
  // so the key is injected in two halves.
  TyKeyInput K;
  K.QtKey = Qt::Key_Space;
  K.Text = u" ";
  InjectKey(K);
  EXPECT_FALSE(Check->getChecked()) << "nothing happens before the release";
  EXPECT_TRUE(Check->getPressed());
  EXPECT_TRUE(ButtonDrawnPressed(Check)) << "drawn pressed between down and up";
  K.Press = false;
  K.Text.clear();
  InjectKey(K);
  EXPECT_TRUE(Check->getChecked());
  EXPECT_EQ(CheckClicks, 1);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(ButtonDrawnPressed(Check));
}

// Each row focuses a control, sends one key and compares the clicks on OK and Cancel. The focus
// decides the outcome: from Edit, Enter reaches OK; a focused Cancel takes Enter itself; a focused
// check box leaves Enter without a button.
TEST_F(Buttons, EnterAndEscapeWithAndWithoutModifiers) {
  struct Case {
    const char* Name;
    TWinControl* Focus;
    int Key;
    uint32_t Modifiers;
    // The clicks expected on each of the two buttons, counted from zero for every row.
    int Ok, Cancel;
  };
  const Case Cases[] = {
      {"Enter in an edit presses the default button", Edit, Qt::Key_Return, 0, 1, 0},
      {"Escape presses the cancel button", Edit, Qt::Key_Escape, 0, 0, 1},
      {"Shift+Enter presses nothing", Edit, Qt::Key_Return, Qt::ShiftModifier, 0, 0},
      {"Ctrl+Enter presses nothing", Edit, Qt::Key_Return, Qt::ControlModifier, 0, 0},
      {"Alt+Enter presses nothing", Edit, Qt::Key_Return, Qt::AltModifier, 0, 0},
      {"Ctrl+Escape presses nothing", Edit, Qt::Key_Escape, Qt::ControlModifier, 0, 0},
      {"a focused push button answers Enter itself", Cancel, Qt::Key_Return, 0, 0, 1},
      {"a focused check box leaves no button defaulted", Check, Qt::Key_Return, 0, 0, 0},
      {"Escape still reaches the cancel button from a check box", Check, Qt::Key_Escape, 0, 0, 1},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    C.Focus->SetFocus();
    OkClicks = CancelClicks = 0;
    ButtonKey(C.Key, C.Modifiers, C.Key == Qt::Key_Return ? u"\r" : u"\x1b");
    EXPECT_EQ(OkClicks, C.Ok);
    EXPECT_EQ(CancelClicks, C.Cancel);
  }
  // The rule behind the Enter rows, seen directly: getDefaulted moves with the focus, while the
  // Default property set in SetUp stays on OK.
  Cancel->SetFocus();
  EXPECT_TRUE(Cancel->getDefaulted());
  EXPECT_FALSE(Ok->getDefaulted()) << "the focused push button takes over Enter";
  Check->SetFocus();
  EXPECT_FALSE(Ok->getDefaulted());
  Edit->SetFocus();
  EXPECT_TRUE(Ok->getDefaulted());
  // Edit has the focus again, so OK reports itself as the default push button and Cancel as an
  // ordinary one. The check box adds neither flag.
  EXPECT_EQ(Ok->Perform(WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  EXPECT_EQ(Cancel->Perform(WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  EXPECT_EQ(Check->Perform(WM_GETDLGCODE, 0, 0), DLGC_BUTTON);
  // The focus is still on Edit, from where Enter pressed OK in the first row, so only the disabled
  // state can hold the click back.
  Ok->SetEnabled(false);
  OkClicks = 0;
  ButtonKey(Qt::Key_Return, 0, u"\r");
  EXPECT_EQ(OkClicks, 0) << "a disabled default button is not pressed";
}

TEST_F(Buttons, AcceleratorsClickThroughTheFormsDialogCharacters) {
  // The focus is on Edit, so the check box can only get the character by way of the form. The
  // caption marks a capital W and the key brings a small w: the match ignores case.
  ButtonKey(Qt::Key_W, Qt::AltModifier, u"w");
  EXPECT_TRUE(Check->getChecked());
  EXPECT_EQ(CheckClicks, 1);
  ButtonKey(Qt::Key_X, Qt::AltModifier, u"x");
  EXPECT_EQ(CheckClicks, 1) << "no caption has the accelerator x";
  Check->setCaptionW(u"Fish && chips");
  bool Hit = false;
  // Calls the handler directly, with the first letter after the doubled ampersand; Hit would turn
  // true if the control claimed the character.
  Check->DialogCharEvent('c', 0, Hit);
  EXPECT_FALSE(Hit) << "a doubled ampersand marks nothing";
  // Hidden first and then given back a caption that does match, so that visibility alone explains
  // the refusal. Hit is still false from the call before.
  Check->SetVisible(false);
  Check->setCaptionW(u"&Wrap");
  Check->DialogCharEvent('w', 0, Hit);
  EXPECT_FALSE(Hit) << "a control that cannot take the focus ignores its accelerator";
}

// The buttons of both panels have the same owner and differ only in their parent, so any grouping
// seen here comes from the parent.
TEST_F(Buttons, RadioButtonsAreGroupedByTheirParent) {
  auto* PanelA = Make<TWinControlW>(200, 10, 150, 100);
  auto* PanelB = Make<TWinControlW>(200, 120, 150, 100);
  TRadioButtonW* A[3];
  TRadioButtonW* B[2];
  for (int I = 0; I < 3; ++I) A[I] = Make<TRadioButtonW>(5, 5 + 25 * I, 80, 20, PanelA);
  for (int I = 0; I < 2; ++I) B[I] = Make<TRadioButtonW>(5, 5 + 25 * I, 80, 20, PanelB);
  // A checked check box among the radio buttons of PanelA shows that unchecking the neighbours
  // passes over other kinds of button.
  auto* Box = Make<TCheckBoxW>(5, 80, 80, 20, PanelA);
  Box->setChecked(true);
  int Clicks = 0;
  A[0]->OnClick = [&](TWinControl*) { ++Clicks; };
  A[0]->setChecked(true);
  B[1]->setChecked(true);
  EXPECT_EQ(Clicks, 0) << "setting Checked in code fires nothing";
  A[2]->Click();
  EXPECT_FALSE(A[0]->getChecked());
  EXPECT_FALSE(A[1]->getChecked());
  EXPECT_TRUE(A[2]->getChecked());
  EXPECT_TRUE(B[1]->getChecked()) << "radio buttons on another parent keep their state";
  EXPECT_TRUE(Box->getChecked()) << "check boxes are no radio buttons";
  // The first click moves the check from A[2] back to A[0], the second finds A[0] checked already.
  // Both fire OnClick, which makes two.
  A[0]->Click();
  A[0]->Click();
  EXPECT_EQ(Clicks, 2) << "clicking a checked radio button fires again";
  EXPECT_TRUE(A[0]->getChecked());
  EXPECT_FALSE(A[2]->getChecked());
  EXPECT_EQ(A[0]->Perform(WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_RADIOBUTTON);
}

TEST_F(Buttons, CheckMessagesTakeOnlyZeroAndOne) {
  TRadioButtonW* R = Make<TRadioButtonW>(10, 80, 80, 20);
  for (TButtonControlW* C : std::initializer_list<TButtonControlW*>{Check, R}) {
    SCOPED_TRACE(dynamic_cast<TCheckBoxW*>(C) ? "check box" : "radio button");
    C->Perform(BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(C->Perform(BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
    // BST_INDETERMINATE is 2. The control was checked just before, so an accepted value would show
    // up as a changed answer to BM_GETCHECK.
    C->Perform(BM_SETCHECK, BST_INDETERMINATE, 0);
    EXPECT_EQ(C->Perform(BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED)) << "2 leaves it unchanged";
    C->Perform(BM_SETCHECK, 7, 0);
    C->Perform(BM_SETCHECK, BST_UNCHECKED, 0);
    EXPECT_EQ(C->Perform(BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
  }
  // CheckClicks has been counting since SetUp, so this covers all the messages above: BM_SETCHECK
  // changes the state without firing OnClick.
  EXPECT_EQ(CheckClicks, 0);
}

TEST_F(Buttons, CaptionsGrowTheBoxAndTravelAsWindowText) {
  const Integer W0 = Check->Width();
  Check->setCaptionW(u"&Wrap long lines at the window's edge");
  const Integer W1 = Check->Width();
  EXPECT_GT(W1, W0) << "a longer caption widens the box";
  TRect Ink;
  PaintedColours(Check, &Ink, RGB(0, 0, 0));
  EXPECT_GT(Ink.Right, Ink.Left) << "the caption is drawn";
  EXPECT_LE(Ink.Right, W1) << "and fits";
  // Starts at a value none of the calls below should leave behind, so a 0 or -1 found later must
  // have been written by StripAccelerator.
  Integer At = -2;
  // The first ampersand marks the W and goes, the doubled one becomes a single character, and the
  // lone one at the end is dropped. At is the marked letter's index in the stripped text, here 0,
  // or -1 without a mark.
  EXPECT_EQ(StripAccelerator(u"&Wrap && more&", At), u"Wrap & more") << "marks are never drawn";
  EXPECT_EQ(At, 0);
  EXPECT_EQ(StripAccelerator(u"Fish && chips", At), u"Fish & chips");
  EXPECT_EQ(At, -1);
  // The first mark is the accelerator; "&&" before it marks nothing.
  EXPECT_EQ(StripAccelerator(u"&&a &b &c", At), u"&a b c");
  // In "&a b c" the literal ampersand is at 0, a at 1, the blank at 2 and b at 3. The mark before
  // c is removed as well but does not move At.
  EXPECT_EQ(At, 3);
  Check->setCaptionW(u"&W");
  EXPECT_EQ(Check->Width(), W1) << "a shorter caption does not narrow it";
  // WM_GETTEXT copies at most the buffer's size less one.
  Check->Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"Abcdefgh"));
  EXPECT_EQ(Check->getCaptionW(), u"Abcdefgh");
  EXPECT_EQ(Check->Perform(WM_GETTEXTLENGTH, 0, 0), 8);
  Char Buffer[8] = {u'#', u'#', u'#', u'#', u'#', u'#', u'#', u'#'};
  // A size of 5 leaves room for four characters and the terminator, so "Abcdefgh" arrives as
  // "Abcd" and the last three places of the buffer keep their filler.
  EXPECT_EQ(Check->Perform(WM_GETTEXT, 5, reinterpret_cast<LPARAM>(Buffer)), 4);
  EXPECT_EQ(String(Buffer), u"Abcd");
  EXPECT_EQ(Buffer[5], u'#') << "nothing past the buffer";
  // With a size of 0 there is no room even for the terminator, and the returned count is 0.
  EXPECT_EQ(Check->Perform(WM_GETTEXT, 0, reinterpret_cast<LPARAM>(Buffer)), 0);
  Check->Perform(WM_SETTEXT, 0, 0);
  EXPECT_EQ(Check->getCaptionW(), u"") << "a null text empties the caption";
  // The caption survives a new window.
  Check->setCaptionW(u"&Kept");
  // The caption must outlive the window handle, and with its ampersand: were only the stripped
  // text carried over, the accelerator would be lost.
  Check->RecreateWnd();
  EXPECT_EQ(Check->getCaptionW(), u"&Kept");
}

TEST_F(Buttons, PushButtonImageAndCaptionLayouts) {
  TCustomImageList Images;
  Images.setSize(16, 16);
  TSize Zero{0, 0};
  Ok->getCanvas()->TextSize(u"0", 1, false, Zero);
  // The gap between image and caption is half the width of a "0" in the button's own font, so it
  // is measured here and not written as a number.
  const Integer H = Zero.cx / 2;
  const TRect R{0, 0, 90, 28};
  struct Case {
    const char* Name;
    Integer Index;
    TCustomImageList* List;
    TSize Caption;
    TRect Image, Text;
  };
  // In the 90 x 28 area a 16 x 16 image alone starts at (90-16)/2 = 37 and (28-16)/2 = 6, a 30 x
  // 13 caption alone at 30 and 15/2 = 7. Together they form a row 16+H+30 wide, centred as one. An
  // empty caption shrinks to the centre point 45, 14.
  const Case Cases[] = {
      {"image and caption in one centred row",
       0,
       &Images,
       {30, 13},
       {(90 - 16 - H - 30) / 2, 6, (90 - 16 - H - 30) / 2 + 16, 22},
       {(90 + 16 + H - 30) / 2, 7, (90 + 16 + H - 30) / 2 + 30, 20}},
      {"a list without an index: the caption alone centred", -1, &Images, {30, 13}, {37, 6, 53, 22}, {30, 7, 60, 20}},
      {"an image without a caption is centred", 2, &Images, {0, 0}, {37, 6, 53, 22}, {45, 14, 45, 14}},
      {"no list: an empty image place", 0, nullptr, {30, 13}, {0, 0, 0, 0}, {30, 7, 60, 20}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TRect Image, Text;
    CalcPushButtonLayout(Ok->getCanvas(), R, C.Index, C.List, C.Caption, Image, Text);
    EXPECT_EQ(Image, C.Image);
    EXPECT_EQ(Text, C.Text);
  }
  // A list that goes is forgotten by the button.
  auto* Gone = new TCustomImageList;
  Ok->setImages(Gone);
  Ok->setImageIndex(0);
  // The button holds only a pointer to the list. It has to drop it when the list is destroyed, or
  // the paint below would follow a dangling one.
  delete Gone;
  EXPECT_EQ(Ok->getImages(), nullptr);
  EXPECT_EQ(ButtonPushState(Ok), PBS_DEFAULTED) << "it still paints";
}

TEST_F(Buttons, TheSpeedButtonLatches) {
  auto* Speed = Make<TSpeedButtonW>(300, 10, 30, 30);
  int Clicks = 0;
  Speed->OnClick = [&](TWinControl*) { ++Clicks; };
  ButtonMouse(Speed, WM_LBUTTONDOWN, TPoint{10, 10});
  EXPECT_FALSE(Speed->Focused()) << "a speed button never takes the focus";
  ButtonMouse(Speed, WM_LBUTTONUP, TPoint{10, 10});
  EXPECT_EQ(Clicks, 1);
  EXPECT_TRUE(Speed->getDown());
  // The pointer leaves the button first, so the pressed look can come only from Down and not from
  // hovering.
  ButtonMouse(Speed, WM_MOUSEMOVE, TPoint{100, 100});
  EXPECT_EQ(ButtonPushState(Speed), PBS_PRESSED) << "it stays drawn pressed";
  Speed->setDown(false);
  EXPECT_EQ(ButtonPushState(Speed), PBS_NORMAL);
  Speed->setDown(true);
  EXPECT_EQ(Clicks, 1) << "setting Down fires nothing";
  ButtonMouse(Speed, WM_LBUTTONDOWN, TPoint{10, 10});
  // The button is 30 wide, so 100 is well outside. Down was true before this press, and the
  // release clears it.
  ButtonMouse(Speed, WM_LBUTTONUP, TPoint{100, 10});
  EXPECT_FALSE(Speed->getDown()) << "a release outside sets Down to false";
  EXPECT_EQ(Clicks, 1) << "and clicks nothing";
}

TEST_F(Buttons, ActionsLinkCaptionStateAndClick) {
  // The action lives only in this test while the button lives as long as the form, so the link is
  // cut again before the action goes.
  TAction Action;
  int Runs = 0;
  TBasicAction* Sender = nullptr;
  Action.SetCaption(u"&Apply");
  Action.OnExecute = [&](TBasicAction* S) {
    ++Runs;
    Sender = S;
  };
  // Linking copies the caption at once, and from then on changes of the action's caption and
  // enabled state reach the button.
  Ok->setAction(&Action);
  EXPECT_EQ(Ok->getCaptionW(), u"&Apply");
  Action.SetEnabled(false);
  EXPECT_FALSE(Ok->GetEnabled());
  Action.SetEnabled(true);
  Action.SetCaption(u"&Apply all");
  EXPECT_EQ(Ok->getCaptionW(), u"&Apply all");
  Ok->Click();
  EXPECT_EQ(Runs, 1);
  EXPECT_EQ(Sender, &Action);
  EXPECT_EQ(OkClicks, 0) << "the action runs in place of the old OnClick";
  EXPECT_EQ(Form.ModalResult(), mrOk) << "the push button's own step comes first";
  // Unlinked, the button keeps the handler, which is not handed the action
  // (it may be gone by then).
  Ok->setAction(nullptr);
  // This runs the same OnExecute code, which overwrites Sender. It held &Action from the first
  // click, so a null afterwards proves what the unlinked call passed.
  Ok->Click();
  EXPECT_EQ(Runs, 2);
  EXPECT_EQ(Sender, nullptr);
}

TEST_F(Buttons, RegisteredWithTheirPublishedProperties) {
  TClass C = FindClass(u"TPushButtonW");
  ASSERT_NE(C, nullptr);
  EXPECT_TRUE(InheritsFrom(C, FindClass(u"TButtonControlW")));
  // Made through the class registry and owned by Form, which also destroys it. The properties are
  // then set and read as text.
  auto* B = static_cast<TPushButtonW*>(C->Create(&Form));
  FindPropInfo(C, u"Default")->Set(B, u"True");
  FindPropInfo(C, u"CaptionW")->Set(B, u"&Go");
  EXPECT_TRUE(B->getDefault());
  EXPECT_EQ(B->getCaptionW(), u"&Go");
  EXPECT_EQ(FindPropInfo(C, u"ImageIndex")->Get(B), u"-1");
  EXPECT_THROW(FindPropInfo(C, u"Cancel")->Set(B, u"maybe"), QuillException);
  for (const Char* Name : {u"TCheckBoxW", u"TRadioButtonW"}) EXPECT_NE(FindClass(Name), nullptr);
  TClass S = FindClass(u"TSpeedButtonW");
  ASSERT_NE(S, nullptr);
  auto* Speed = static_cast<TSpeedButtonW*>(S->Create(&Form));
  FindPropInfo(S, u"Down")->Set(Speed, u"true");
  EXPECT_TRUE(Speed->getDown());
  FindPropInfo(S, u"Down")->Set(Speed, u"FALSE");
  EXPECT_FALSE(Speed->getDown()) << "the Boolean names in any case";
}

}  // namespace

namespace {

TEST(ButtonDetails, TheFirstMatchingStateWins) {
  struct Case {
    bool Radio, Checked, Disabled, Pressed, Hot;
    Integer Part, State;
  };
  // Counted from the normal state, hot adds 1, pressed 2 and disabled 3. Where several flags are
  // set, disabled goes before pressed and pressed before hot: the fourth row has all three and
  // expects +3, the third has two and expects +2.
  const Case Cases[] = {
      {false, false, false, false, false, BP_CHECKBOX, CBS_UNCHECKEDNORMAL},
      {false, true, false, false, true, BP_CHECKBOX, CBS_CHECKEDNORMAL + 1},
      {false, true, false, true, true, BP_CHECKBOX, CBS_CHECKEDNORMAL + 2},
      {false, false, true, true, true, BP_CHECKBOX, CBS_UNCHECKEDNORMAL + 3},
      {true, false, false, false, true, BP_RADIOBUTTON, RBS_UNCHECKEDNORMAL + 1},
      {true, false, false, true, false, BP_RADIOBUTTON, RBS_UNCHECKEDNORMAL + 2},
      {true, true, false, false, false, BP_RADIOBUTTON, RBS_CHECKEDNORMAL},
      {true, true, true, false, false, BP_RADIOBUTTON, RBS_CHECKEDNORMAL + 3},
  };
  for (const Case& C : Cases) {
    const auto D = GetCheckButtonDetails(C.Radio, C.Checked, C.Disabled, C.Pressed, C.Hot);
    EXPECT_EQ(D->getPart(), C.Part);
    EXPECT_EQ(D->getState(), C.State) << C.Radio << C.Checked << C.Disabled << C.Pressed << C.Hot;
  }
  // Every radio-button state and the disabled group box have a recipe of
  // their own in both looks.
  for (const Char* Class : {u"BUTTON", u"DARKMODE_EXPLORER::BUTTON"}) {
    HTHEME Theme = OpenThemeData(nullptr, Class);
    ASSERT_NE(Theme, nullptr);
    // Both start equal, so a theme that supplied neither colour would fail the comparison below.
    COLORREF Normal = 0, Disabled = 0;
    GetThemeColor(Theme, BP_GROUPBOX, GBS_NORMAL, TMT_TEXTCOLOR, &Normal);
    GetThemeColor(Theme, BP_GROUPBOX, GBS_DISABLED, TMT_TEXTCOLOR, &Disabled);
    EXPECT_NE(Normal, Disabled);
    auto Look = [&](int State) {
      COLORREF Fill = 0, Border = 0;
      GetThemeColor(Theme, BP_RADIOBUTTON, State, TMT_FILLCOLOR, &Fill);
      GetThemeColor(Theme, BP_RADIOBUTTON, State, TMT_BORDERCOLOR, &Border);
      return std::pair{Fill, Border};
    };
    // The unchecked states 2 to 4 are compared with normal state 1, the checked states 6 to 8 with
    // normal state 5. A difference in fill or border is enough.
    for (int State : {2, 3, 4, 6, 7, 8})
      EXPECT_NE(Look(State), Look(State < 5 ? RBS_UNCHECKEDNORMAL : RBS_CHECKEDNORMAL)) << "state " << State;
    CloseThemeData(Theme);
  }
}

}  // namespace
