// The editor's window base: click counting, the character filter, moves,
// gutters, the wheel and the font zoom on a control without a window; the
// editor's window on a form: the drop target's life, the posted grammar
// preload and the text position under the mouse.
#include <gtest/gtest.h>

#include <climits>

#include "Controls/Caret_y.h"
#include "Controls/Form_y.h"
#include "EditorSupport.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Input_y.h"

namespace {

// Logs the events it receives.
class TyLoggingControl : public TxControl {
 public:
  using TxControl::TxControl;
  std::vector<std::string> Log;
  Integer Sizes = 0;
  void LeftButtonDownEvent(bool InGutter, Integer X, Integer, TShiftState) override {
    Log.push_back("L1@" + std::to_string(X) + (InGutter ? "g" : ""));
  }
  void LeftButtonDoubleClickEvent(bool, Integer, Integer, TShiftState, Integer N) override {
    Log.push_back("L" + std::to_string(N));
  }
  void RightButtonDownEvent(bool, Integer, Integer, TShiftState) override { Log.push_back("R1"); }
  void RightButtonDoubleClickEvent(bool, Integer, Integer, TShiftState, Integer N) override {
    Log.push_back("R" + std::to_string(N));
  }
  void KeyPressEvent(Char Ch, TShiftState) override { Log.push_back("press " + std::string(1, char(Ch))); }
  void MouseMoveEvent(bool InGutter, Integer X, Integer Y, TShiftState) override {
    Log.push_back("move " + std::to_string(X) + "," + std::to_string(Y) + (InGutter ? "g" : ""));
  }
  void MouseWheelEvent(bool, Integer, Integer, TShiftState, Integer Count) override {
    Log.push_back("wheel " + std::to_string(Count));
  }
  void SizeEvent() override { ++Sizes; }
};

struct TyVirtualClock {
  TyVirtualClock() { UseVirtualClock(true); }
  ~TyVirtualClock() { UseVirtualClock(false); }
};

TEST(EditorControl, ClicksAreCountedPerButtonAgainstThePreviousClick) {
  TyVirtualClock Clock;
  TyLoggingControl C(nullptr);
  auto Click = [&](UINT Msg, Integer X, uint64_t After) {
    AdvanceVirtualClock(After);
    C.Perform(Msg, 0, MakeLParam(X, 10));
  };
  const uint64_t Quick = 50, Slow = GetDoubleClickTime() + 1;
  Click(WM_LBUTTONDOWN, 10, 0);
  Click(WM_LBUTTONDOWN, 11, Quick);  // a small move still counts
  Click(WM_LBUTTONDOWN, 11, Quick);
  Click(WM_LBUTTONDOWN, 80, Quick);  // far away: a new count
  Click(WM_LBUTTONDOWN, 80, Slow);   // too late: a new count
  Click(WM_LBUTTONDOWN, 80, Quick);
  Click(WM_RBUTTONDOWN, 80, Quick);  // each button counts on its own
  Click(WM_RBUTTONDOWN, 80, Quick);
  EXPECT_EQ(C.Log, (std::vector<std::string>{"L1@10", "L2", "L3", "L1@80", "L1@80", "L2", "R1", "R2"}));
}

TEST(EditorControl, CharactersPassTheShortcutFilter) {
  TyLoggingControl C(nullptr);
  struct TyCase {
    UINT Msg;
    WPARAM Code;
    TShiftState Keys;
    bool Delivered;
  };
  const TyCase Cases[] = {
      {WM_CHAR, 'a', 0, true},
      {WM_CHAR, 'c', ssCtrl, false},         // Ctrl+C is a shortcut
      {WM_CHAR, 'q', ssAlt, false},          // so is Alt alone
      {WM_CHAR, '@', ssCtrl | ssAlt, true},  // AltGr types
      {WM_CHAR, 8, 0, false},                // Backspace and Escape come as keys only
      {WM_CHAR, 27, 0, false},
      {WM_UNICHAR, 'b', 0, true},
      {WM_UNICHAR, 0xFFFF, 0, false},
  };
  for (const TyCase& K : Cases) {
    C.Log.clear();
    SetInputShiftState(K.Keys);
    const LRESULT R = C.Perform(K.Msg, K.Code, 0);
    EXPECT_EQ(C.Log.size(), K.Delivered ? 1u : 0u) << K.Code;
    if (K.Code == 0xFFFF) {
      EXPECT_EQ(R, 1);
    }
  }
  SetInputShiftState(0);
  // The handler, the event, then the after-handler.
  std::vector<std::string> Order;
  C.OnKeyPress = [&](TxControl*, Char, TShiftState) { Order.push_back("on"); };
  C.OnKeyPressAfter = [&](TxControl*, Char, TShiftState) { Order.push_back("after"); };
  C.Log.clear();
  C.Perform(WM_CHAR, 'z', 0);
  EXPECT_EQ(Order, (std::vector<std::string>{"on", "after"}));
  EXPECT_EQ(C.Log, std::vector<std::string>{"press z"});
}

TEST(EditorControl, MovesGuttersAndWheel) {
  TyLoggingControl C(nullptr);
  C.setXGutter(20);
  EXPECT_EQ(C.Sizes, 1);
  C.setXGutter(20);  // the same width again: no size event
  EXPECT_EQ(C.Sizes, 1);
  for (Integer X : {5, 5, 18, 19}) C.Perform(WM_MOUSEMOVE, 0, MakeLParam(X, 7));
  // A repeated point is dropped; the gutter's last column counts as text.
  EXPECT_EQ(C.Log, (std::vector<std::string>{"move 5,7g", "move 18,7g", "move 19,7"}));

  const Integer Lines = WheelScrollLines();
  struct TyWheel {
    Integer Lines, Delta, Count;
  };
  for (const TyWheel& W : {TyWheel{-1, 120, INT_MAX}, TyWheel{-1, -240, -INT_MAX}, TyWheel{3, 240, 6},
                           TyWheel{3, -60, -1}, TyWheel{3, 20, 0}}) {
    SetWheelScrollLines(W.Lines);
    C.Log.clear();
    const WPARAM WP = static_cast<WPARAM>(static_cast<uint16_t>(static_cast<int16_t>(W.Delta))) << 16;
    EXPECT_EQ(C.Perform(CM_MOUSEWHEEL, WP, MakeLParam(30, 30)), 1);
    EXPECT_EQ(C.Log, std::vector<std::string>{"wheel " + std::to_string(W.Count)});
  }
  SetWheelScrollLines(Lines);
}

TEST(EditorControl, FontZoomStepsAQuarterAndStaysInRange) {
  TyLoggingControl C(nullptr);
  C.Font().setHeight(16);
  EXPECT_EQ(C.getFontZoomHeight(0), 16);
  EXPECT_EQ(C.getFontZoomHeight(1), 20);
  EXPECT_EQ(C.getFontZoomHeight(-1), 12);
  EXPECT_EQ(C.getFontZoomHeight(-4), 1);
  // The smallest step is the last one that still shrinks the font.
  EXPECT_EQ(C.getFontZoomMin(), -4);
  C.setFontZoom(1000);
  EXPECT_EQ(C.getFontZoom(), 25);
  C.setFontZoom(-1000);
  EXPECT_EQ(C.getFontZoom(), -4);
  C.Font().setHeight(100);
  EXPECT_EQ(C.getFontZoomHeight(25), 200);
  C.Font().setHeight(0);
  EXPECT_EQ(C.getFontZoomHeight(0), 1);
  // An em height (negative) zooms by its size and stays an em height.
  C.Font().setHeight(-16);
  EXPECT_EQ(C.getFontZoomHeight(1), -20);
  EXPECT_EQ(C.getFontZoomHeight(-4), -1);
}

// An editor on a form that counts grammar preloads.
class TyWindowEditor : public TxEditor {
 public:
  using TxEditor::TxEditor;
  Integer Preloads = 0;
  void WMPreloadXMLSyntax(TMessage&) override { ++Preloads; }
};

struct EditorWindow : ::testing::Test {
  TyForm Form{nullptr};
  TyWindowEditor* E = nullptr;
  void SetUp() override {
    Form.SetBounds(50, 50, 400, 300);
    E = new TyWindowEditor(&Form);
    E->SetParent(&Form);
    E->SetBounds(0, 0, 300, 200);
    Form.HandleNeeded();
    E->HandleNeeded();
  }
};

TEST_F(EditorWindow, TheDropTargetLivesWithTheWindow) {
  const Ref<IyDropTarget> First = E->getDropTarget();
  ASSERT_NE(First, nullptr);
  EXPECT_EQ(RegisteredDropTarget(E->Handle()), First);
  E->RecreateWnd();
  ASSERT_NE(E->getDropTarget(), nullptr);
  EXPECT_NE(E->getDropTarget(), First);
  EXPECT_EQ(RegisteredDropTarget(E->Handle()), E->getDropTarget());
  // The platform has already forgotten the target: the window still goes
  // without an error, and the editor lives on to get a new window.
  RevokeDragDrop(E->Handle());
  E->getCanvas();
  EXPECT_NO_THROW(E->DestroyHandle());
  EXPECT_EQ(E->getDropTarget(), nullptr);
  // Caret and scroll bars keep nothing of the window that went.
  EXPECT_EQ(E->getScrollWindow(), nullptr);
  EXPECT_EQ(E->getCaret(), nullptr);
  E->HandleNeeded();
  EXPECT_NE(E->getDropTarget(), nullptr);
}

TEST_F(EditorWindow, TheCanvasCaretAndScrollBarsFollowTheWindow) {
  const Ref<IxCanvas> C = E->getCanvas();
  ASSERT_NE(C, nullptr);
  EXPECT_NE(E->getCaret(), nullptr);
  EXPECT_EQ(E->getScrollWindow(), E->Handle());
  E->setXGutter(30);
  EXPECT_EQ(C->getXOffset(), -30);
  EXPECT_EQ(E->getClientWidth(), E->ClientRect().Right - 30);
  // A new font drops the canvas; the editor builds the next one at once for
  // the font's metrics (and sizes its gutter anew), offset by the gutter.
  E->Perform(CM_FONTCHANGED, 0, 0);
  EXPECT_NE(E->getCanvas(), C);
  EXPECT_EQ(E->getCanvas()->getXOffset(), -E->getXGutter());
}

TEST_F(EditorWindow, AKindChangePostsTheGrammarPreload) {
  E->getMarkupDocument()->LoadText__PARALLEL__(PlaceholderFileURL(), false, u"<a/>");
  // Posted, not run: the preload waits until the current work is done.
  EXPECT_EQ(E->Preloads, 0);
  ProcessMessages();
  EXPECT_EQ(E->Preloads, 1);
  E->setPreloadSyntax(false);
  E->getMarkupDocument()->LoadText__PARALLEL__(PlaceholderFileURL(), false, u"{}");
  ProcessMessages();
  EXPECT_EQ(E->Preloads, 1);
}

// A large XML document leaves its scan pending; the window's paint posts
// the steps that finish it, one message each.
TEST_F(EditorWindow, APaintPostsTheStepsThatFinishAPendingScan) {
  const Integer From = TxEditor::DeferScanLines, Step = TxEditor::ScanStepLines;
  TxEditor::DeferScanLines = 100;
  TxEditor::ScanStepLines = 500;
  String Text = u"<r>\n";
  for (int I = 0; I < 1000; ++I) Text += u"<a>\n<!-- x\ny -->\n</a>\n";
  Text += u"</r>";
  E->getMarkupDocument()->LoadText__PARALLEL__(PlaceholderFileURL(), false, Text);
  const Ref<IxTextItems> Items = E->getTextItems();
  const bool Pending = E->getScanPending();
  ProcessMessages();
  const bool PendingBeforePaint = E->getScanPending();
  E->Perform(WM_PAINT, 0, 0);
  Integer Rounds = 0;
  for (; E->getScanPending() && Rounds < 100; ++Rounds) ProcessMessages();
  TxEditor::DeferScanLines = From;
  TxEditor::ScanStepLines = Step;
  EXPECT_TRUE(Pending);
  EXPECT_TRUE(PendingBeforePaint);
  EXPECT_FALSE(E->getScanPending());
  EXPECT_GE(Rounds, 2);
  EXPECT_EQ(Items->getScannedLine(), Items->getCount());
}

TEST_F(EditorWindow, TheMousePositionIsTheCharacterUnderTheCursor) {
  E->getMarkupDocument()->LoadText__PARALLEL__(PlaceholderFileURL(), false, u"one\ntwo\nthree\nfour");
  E->setCharMetrics(20, 8);
  SetInputCursorPos(E->TWinControl::ClientToScreen(TPoint{0, 45}));
  Integer Line = 0, Linepos = 0;
  ASSERT_TRUE(E->GetMousePosition(Line, Linepos));
  EXPECT_EQ(Line, 3);
  EXPECT_EQ(Linepos, 1);
  // Below the text: the last line.
  SetInputCursorPos(E->TWinControl::ClientToScreen(TPoint{0, 190}));
  ASSERT_TRUE(E->GetMousePosition(Line, Linepos));
  EXPECT_EQ(Line, 4);
}

// The hint shows the tooltip's text just below the character under the
// pointer (the row's bottom edge on the screen); X stays where the hint
// manager put it.
TEST_F(EditorWindow, TheHintSitsBelowTheCharacterUnderThePointer) {
  E->getMarkupDocument()->LoadText__PARALLEL__(PlaceholderFileURL(), false, u"one\ntwo\nthree\nfour");
  E->setCharMetrics(20, 8);
  E->HintAnnotation = [](TxEditor&, TRect&) { return String(u"a note"); };
  SetInputCursorPos(E->TWinControl::ClientToScreen(TPoint{0, 45}));
  THintInfo Info;
  Info.HintPos = TPoint{7, 7};
  E->HintShowEvent(Info);
  EXPECT_EQ(Info.HintStr, u"a note");
  EXPECT_EQ(Info.HintPos.X, 7);
  EXPECT_EQ(Info.HintPos.Y, E->TWinControl::ClientToScreen(TPoint{0, 60}).Y);
  // Over the first line, and without a tooltip text: no text, still placed.
  E->HintAnnotation = nullptr;
  SetInputCursorPos(E->TWinControl::ClientToScreen(TPoint{0, 5}));
  E->HintShowEvent(Info);
  EXPECT_TRUE(Info.HintStr.empty());
  EXPECT_EQ(Info.HintPos.Y, E->TWinControl::ClientToScreen(TPoint{0, 20}).Y);
}

}  // namespace
