// Hints on the virtual clock, the themed hint window (measure, F1 help
// address, release after its own hide), and popups with the mouse filter.
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "Controls/Form_y.h"
#include "Controls/HintWindow_y.h"
#include "Drawing/Canvas_xT.h"
#include "Drawing/DC_xT.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/WindowInternal_y.h"
#include "System/Exceptions_y.h"
#include "System/MainThreadDispatcher_y.h"

namespace {

// A hint window that counts its objects.
class TyCountedHint : public TyHintWindow {
 public:
  // The constructor and destructor are the only writers of Alive, so it tells a window that is
  // merely hidden from one that is freed. It is static and no test resets it: a window left over
  // from one test would spoil the exact counts of the next.
  TyCountedHint() { ++Alive; }
  ~TyCountedHint() noexcept override { --Alive; }
  static inline Integer Alive = 0;
};

// A control that logs the clicks it gets.
class TyClicked : public TWinControl {
 public:
  using TWinControl::TWinControl;
  Integer Clicks = 0;
  void WndProc(TMessage& M) override {
    // Counts the press, not the release, and still passes the message to the base class. A press
    // that a mouse filter consumes does not get this far.
    if (M.Msg == WM_LBUTTONDOWN) ++Clicks;
    TWinControl::WndProc(M);
  }
};

// Fixture with two controls on one form: Tip has a hint and Other has none, so moving to Other is
// how the tests leave Tip and make the next move a new entry.
struct Hints : ::testing::Test {
  TyForm Form{nullptr};
  TyClicked* Tip = nullptr;
  TyClicked* Other = nullptr;
  // Time stamp for injected mouse input. It is raised by each injected event, also where the
  // virtual clock stands still, so it may run ahead of that clock.
  static inline uint64_t Time = 0;

  void SetUp() override {
    UseVirtualClock(true);
    Time = GetTickCount64();
    Form.SetBounds(100, 100, 400, 300);
    Tip = Add(TRect{10, 10, 110, 40});
    Tip->SetShowHint(true);
    Tip->HintText() = u"Saves the document";
    Other = Add(TRect{10, 100, 110, 140});
    Form.Show();
  }
  void TearDown() override {
    // The order matters: the hint is cancelled first and the queue drained later, because a themed
    // window is freed from that queue and not while it hides.
    CancelHint();
    // The handlers are global, so a window class or show event that a test installed would
    // otherwise carry over into the next test.
    ApplicationHints() = TyApplicationHints{};
    SetApplicationShowHint(false);
    SetApplicationShowHint(true);
    DrainMainThreadQueue();
    ReleaseHintData();
    UseVirtualClock(false);
  }
  TyClicked* Add(TRect R) {
    auto* C = new TyClicked(&Form);
    C->SetParent(&Form);
    C->SetBounds(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
    return C;
  }
  // Stamps the move 10 ms after the last event but leaves the virtual clock alone, so moving uses
  // up none of the pause being measured.
  void Move(TWinControl* C, TPoint P) { InjectMouse(C, 2, 0, P, Time += 10); }
  void Advance(uint64_t Ms) {
    AdvanceVirtualClock(Ms);
    Time += Ms;
  }
  void UseThemedHints() {
    // Hands out a new object per call; the hint code frees it, and Alive shows when.
    ApplicationHints().HintWindowClass = [] { return new TyCountedHint; };
    // Leaves the flag as it came, so the hint stays allowed, and stores the control and text that
    // the window needs for measuring. Without a stored control the measuring asserts, as a test
    // below shows.
    ApplicationHints().OnShowHint = [](String& S, bool&, THintInfo& I) { SetHintData(I.HintControl, S); };
  }
  void PressKey(Integer QtKey, uint32_t Modifiers = 0) {
    // Sends the key-down alone; no release follows, which matters for modifiers.
    TyKeyInput K;
    K.QtKey = QtKey;
    K.Modifiers = Modifiers;
    InjectKey(K);
  }
};

TEST_F(Hints, ShowAfterThePauseAndHideAfterTheHidePause) {
  Move(Tip, TPoint{5, 5});
  // The pause is 500 ms to the tick: 499 shows nothing and one more brings the window.
  Advance(499);
  EXPECT_EQ(ActiveHintWindow(), nullptr);
  Advance(1);
  THintWindow* W = ActiveHintWindow();
  ASSERT_NE(W, nullptr);
  EXPECT_EQ(W->Caption, u"Saves the document");
  const TPoint Cursor = Tip->ClientToScreen(TPoint{5, 5});
  EXPECT_EQ(W->Left(), Cursor.X);
  EXPECT_GT(W->Top(), Cursor.Y) << "below the cursor";
  Move(Tip, TPoint{50, 20});
  EXPECT_EQ(ActiveHintWindow(), W) << "moves inside the cursor rectangle keep it";
  // The hide pause is 5000 ms, checked the same way as 4999 + 1. The move just above took no clock
  // time, so it does not shift the count.
  Advance(4999);
  EXPECT_NE(ActiveHintWindow(), nullptr);
  Advance(1);
  EXPECT_EQ(ActiveHintWindow(), nullptr);
  Advance(1000);
  EXPECT_EQ(ActiveHintWindow(), nullptr) << "not again until the mouse moves on";
}

TEST_F(Hints, LeavingKeysClicksAndTheShowEventEndHints) {
  Move(Tip, TPoint{5, 5});
  Advance(500);
  ASSERT_NE(ActiveHintWindow(), nullptr);
  Move(Other, TPoint{5, 5});
  EXPECT_EQ(ActiveHintWindow(), nullptr) << "left the cursor rectangle";

  Move(Tip, TPoint{6, 6});
  Advance(500);
  ASSERT_NE(ActiveHintWindow(), nullptr);
  PressKey(Qt::Key_A);
  EXPECT_EQ(ActiveHintWindow(), nullptr) << "a key";

  // The key ended the last hint while the pointer was over Tip; going to Other and back starts a
  // new pause.
  Move(Other, TPoint{1, 1});
  Move(Tip, TPoint{5, 5});
  Advance(200);
  // Press and release come 200 ms into the 500 ms pause. The 1000 ms that follow would cover the
  // remaining 300 if the click had not cancelled it.
  InjectMouse(Tip, 0, 1, TPoint{5, 5}, Time += 10);
  InjectMouse(Tip, 1, 1, TPoint{5, 5}, Time += 10);
  Advance(1000);
  EXPECT_EQ(ActiveHintWindow(), nullptr) << "a click before the pause cancels";

  // Refuses exactly the text of Tip, so the full pause passes and still no window comes up.
  ApplicationHints().OnShowHint = [](String& S, bool& CanShow, THintInfo&) { CanShow = S != u"Saves the document"; };
  Move(Other, TPoint{1, 1});
  Move(Tip, TPoint{5, 5});
  Advance(500);
  EXPECT_EQ(ActiveHintWindow(), nullptr) << "the show event refused";
}

// A control whose hint explains a part of it (its left half) and has none
// elsewhere, as the editor's hint explains the name under the pointer.
class TyPartHint : public TWinControl {
 public:
  using TWinControl::TWinControl;
  // Counts the CM_HINTSHOW questions, so the test can tell whether a resting pointer makes the
  // control be asked again.
  Integer Asked = 0;
  void WndProc(TMessage& M) override {
    if (M.Msg == CM_HINTSHOW) {
      ++Asked;
      // LParam points to the caller's record; the answer is written straight into it.
      auto& Info = *reinterpret_cast<THintInfo*>(M.LParam);
      // With the width of 100 used below, X = 20 is left and 80 is right; 50 itself already counts
      // as right.
      const bool Left = Info.CursorPos.X < Width() / 2;
      Info.HintStr = Left ? u"the left half" : u"";
      // Narrows the area in which the hint stays up to the explained half. A move to X = 70
      // therefore hides it although the pointer is still over the control.
      if (Left) Info.CursorRect = TRect{0, 0, Width() / 2, Height()};
      // Zero lets the hint show, nonzero refuses it. The base class is not called for this
      // message, so it cannot change the answer.
      M.Result = Left ? 0 : 1;
      return;
    }
    TWinControl::WndProc(M);
  }
};

TEST_F(Hints, APartOfAControlHintsAfterARestElsewhereOverItAndAfterLeavingAnotherPart) {
  auto* Part = new TyPartHint(&Form);
  Part->SetParent(&Form);
  Part->SetBounds(200, 10, 100, 30);
  Part->SetShowHint(true);
  Part->HintText() = u" ";
  Move(Part, TPoint{80, 5});
  Advance(500);
  EXPECT_EQ(ActiveHintWindow(), nullptr) << "no hint over the right half";
  Move(Part, TPoint{20, 5});
  Advance(499);
  EXPECT_EQ(ActiveHintWindow(), nullptr) << "not before the pause";
  Advance(1);
  ASSERT_NE(ActiveHintWindow(), nullptr) << "the control is asked again after a rest elsewhere over it";
  EXPECT_EQ(ActiveHintWindow()->Caption, u"the left half");
  Move(Part, TPoint{70, 5});
  EXPECT_EQ(ActiveHintWindow(), nullptr) << "the pointer left the explained part";
  Advance(500);
  EXPECT_EQ(ActiveHintWindow(), nullptr);
  Move(Part, TPoint{10, 5});
  Advance(500);
  EXPECT_NE(ActiveHintWindow(), nullptr) << "back over the part after a rest elsewhere";
  const Integer Asked = Part->Asked;
  // 3000 ms is below the 5000 ms hide pause, so the hint is still up during this rest.
  Advance(3000);
  EXPECT_EQ(Part->Asked, Asked) << "a resting pointer is not asked again";
}

TEST_F(Hints, ThemedWindowMeasuresInTheControlsFont) {
  UseThemedHints();
  Move(Tip, TPoint{5, 5});
  Advance(500);
  THintWindow* W = ActiveHintWindow();
  ASSERT_NE(W, nullptr);
  // One line: a space and a pixel on each side of the text; the class
  // library's 4 pixels are taken off and put back.
  Ref<IxCanvas> C = New<TxCanvas>(New<TxWindowDC>(W->Handle()));
  // The expected size is measured with the control's font, because that is what the window has to
  // use.
  C->getFont()->setFont(Tip->Font());
  TSize Space{0, 0}, Text{0, 0};
  C->TextSize(u" ", 1, false, Space);
  C->CalcWrappedText(Tip->HintText().data(), static_cast<Integer>(Tip->HintText().size()), true, 1250, Text);
  // For example, a space 4 wide and a text 100 wide give 1 + 4 + 100 + 4 + 1 = 110.
  EXPECT_EQ(W->Width(), 1 + Space.cx + Text.cx + Space.cx + 1);
  EXPECT_EQ(W->Height(), 1 + Text.cy + 1);

  // A font hook (the editor's zoom) changes the measure.
  CancelHint();
  SetHintFontHook([](TWinControl*, TFont& F) {
    // A negative height is the character height without internal leading, so one line takes at
    // least 40 pixels and the two border pixels bring the window above 40.
    F.setHeight(-40);
    return true;
  });
  Move(Other, TPoint{1, 1});
  Move(Tip, TPoint{5, 5});
  Advance(500);
  ASSERT_NE(ActiveHintWindow(), nullptr);
  EXPECT_GT(ActiveHintWindow()->Height(), 40);
  // TearDown does not clear this global hook, so the test has to.
  SetHintFontHook(nullptr);
}

// The themed window turns hints off and on while it handles its own hide:
// it is freed only after that message, and the next hint has a new window.
TEST_F(Hints, TheWindowIsReleasedAfterItsOwnHide) {
  UseThemedHints();
  Move(Tip, TPoint{5, 5});
  Advance(500);
  ASSERT_NE(ActiveHintWindow(), nullptr);
  EXPECT_EQ(TyCountedHint::Alive, 1);
  PressKey(Qt::Key_Escape);
  EXPECT_EQ(ActiveHintWindow(), nullptr);
  EXPECT_EQ(TyCountedHint::Alive, 1) << "released later, not inside its own message";
  // The window stops being the active one at once, but its release waits in this queue; draining
  // it brings Alive from 1 to 0.
  DrainMainThreadQueue();
  EXPECT_EQ(TyCountedHint::Alive, 0);
  Move(Other, TPoint{1, 1});
  Move(Tip, TPoint{5, 5});
  Advance(500);
  EXPECT_NE(ActiveHintWindow(), nullptr);
  EXPECT_EQ(TyCountedHint::Alive, 1);
}

TEST_F(Hints, F1CapturesTheHelpAddressOfTheLastLine) {
  UseThemedHints();
  // The address starts the last line and ends at the first space, so "more words" is not part of
  // the captured topic.
  Tip->HintText() = u"Saves the document\r\nhttps://example.org/help/save more words";
  Move(Tip, TPoint{5, 5});
  Advance(500);
  ASSERT_NE(ActiveHintWindow(), nullptr);
  Ref<IyURL> URL;
  PressKey(Qt::Key_F1, Qt::ControlModifier);
  EXPECT_FALSE(GetRecentHintHelpTopic(URL)) << "F1 with Ctrl captures nothing";
  // The Ctrl+F1 above had no release, so the modifier state is put back by hand before the plain
  // F1.
  SetInputShiftState(0);

  Move(Other, TPoint{1, 1});
  Move(Tip, TPoint{5, 5});
  Advance(500);
  ASSERT_NE(ActiveHintWindow(), nullptr);
  PressKey(Qt::Key_F1);
  ASSERT_TRUE(GetRecentHintHelpTopic(URL));
  ASSERT_TRUE(URL);
  EXPECT_EQ(URL->getToStr(), u"https://example.org/help/save");
  // The topic can be read for 2000 ms after the key. Reading does not use it up: two reads succeed
  // before it expires.
  Advance(1999);
  EXPECT_TRUE(GetRecentHintHelpTopic(URL));
  Advance(1);
  EXPECT_FALSE(GetRecentHintHelpTopic(URL));
}

TEST_F(Hints, MeasuringWithoutAControlIsAnInternalError) {
  TyHintWindow W;
  SetHintData(nullptr, u"x");
  try {
    W.CalcHintRect(100, u"x", nullptr);
    FAIL();
  } catch (const EAssertionFailed& E) {
    // The whole text is compared, unit path and line number included, so a change to either in the
    // assertion has to be repeated here.
    EXPECT_EQ(E.Message(), u"Assertion failure (Source\\Windows\\HintWindow_y, line 103)");
  }
}

// A drop-down closes on a click outside it, and that click reaches no
// window below.
TEST_F(Hints, OutsideClickClosesADropDownWithoutReachingTheWindowBelow) {
  TyClicked DropDown(nullptr);
  DropDown.SetBounds(300, 300, 80, 60);
  // The window must exist before it is made a popup and before its widget is reached through
  // Handle().
  DropDown.HandleNeeded();
  MakePopupWindow(&DropDown, pkDropDown);
  DropDown.SetVisible(true);
  DropDown.Handle()->Widget->setVisible(true);
  EXPECT_TRUE(DropDown.Handle()->Widget->testAttribute(Qt::WA_ShowWithoutActivating));
  bool Open = true;
  const Integer Filter = AddMouseFilter([&](UINT Msg, TPoint P, HWND) {
    // Returning false passes the message on. Once Open is false the filter lets everything
    // through, though it is still installed.
    if (!Open || (Msg != WM_LBUTTONDOWN && Msg != WM_RBUTTONDOWN && Msg != WM_MBUTTONDOWN)) return false;
    const TRect R = DropDown.BoundsRect();
    // Right and bottom edges are outside: with the bounds above, X runs from 300 to 379 and Y from
    // 300 to 359.
    if (P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom) return false;
    Open = false;
    DropDown.SetVisible(false);
    return true;
  });
  InjectMouse(&DropDown, 0, 1, TPoint{5, 5}, Time += 1000);
  InjectMouse(&DropDown, 1, 1, TPoint{5, 5}, Time += 10);
  EXPECT_EQ(DropDown.Clicks, 1) << "a click inside reaches the drop-down";
  EXPECT_TRUE(Open);
  // Only the press is consumed. Open is false by the time the release comes, and the filter does
  // not look at releases anyway.
  InjectMouse(Other, 0, 1, TPoint{5, 5}, Time += 1000);
  InjectMouse(Other, 1, 1, TPoint{5, 5}, Time += 10);
  EXPECT_FALSE(Open);
  EXPECT_FALSE(DropDown.Visible());
  EXPECT_EQ(Other->Clicks, 0) << "the closing click is consumed";
  InjectMouse(Other, 0, 1, TPoint{5, 5}, Time += 1000);
  EXPECT_EQ(Other->Clicks, 1) << "later clicks pass";
  InjectMouse(Other, 1, 1, TPoint{5, 5}, Time += 10);
  // The filter refers to DropDown and Open on this stack frame, so it must go before they do.
  RemoveMouseFilter(Filter);
}

}  // namespace
