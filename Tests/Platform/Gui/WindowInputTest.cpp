// Key and mouse translation: the messages a control gets for platform input.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QStyleHints>
#include <QWidget>

#include "Platform/Gui/WindowInternal_y.h"
#include "WindowTestSupport.h"

namespace {

// Feeds key, mouse and input-method events to forms with two logging controls, A and B, and
// compares the messages each control logged, joined into one text. Input comes either through the
// inject helpers or as Qt events sent to a control's widget. A has the focus when a form is new,
// so keys are expected in its log until focus moves. The last tests cover the caret and posted
// messages. Focus, capture, composition and the caret are shared across windows, so the order of
// steps within a test matters.
struct KeyCase {
  const char* Name;
  TyKeyInput Input;
  const char* Expected;
};

TEST(WindowInput, KeysSplitIntoKeyDownAndCharacters) {
  const Qt::KeyboardModifiers Ctrl = Qt::ControlModifier, Shift = Qt::ShiftModifier, Alt = Qt::AltModifier;
  // The release and repeat rows show that Key's fourth argument means pressed and its fifth means
  // auto-repeat. Characters are expected as UTF-16 units: U+1F600 is the pair 0xD83D, 0xDE00,
  // hence CHAR 55357 and CHAR 56832. The Cyrillic rows expect key code 67, the letter C, although
  // the key passed is 0x0441, so shortcuts work on that layout.
  const KeyCase Cases[] = {
      {"letter", Key(Qt::Key_A, 0, u"a"), "KEYDOWN 65 | CHAR 97"},
      {"shifted letter", Key(Qt::Key_A, Shift, u"A"), "KEYDOWN 65 | CHAR 65"},
      {"enter", Key(Qt::Key_Return, 0, u"\r"), "KEYDOWN 13 | CHAR 13"},
      {"backspace", Key(Qt::Key_Backspace, 0, u"\b"), "KEYDOWN 8 | CHAR 8"},
      {"space", Key(Qt::Key_Space, 0, u" "), "KEYDOWN 32 | CHAR 32"},
      {"delete sends no character", Key(Qt::Key_Delete, 0, u"\x7f"), "KEYDOWN 46"},
      {"navigation", Key(Qt::Key_Home, 0, u""), "KEYDOWN 36"},
      {"function key", Key(Qt::Key_F5, 0, u""), "KEYDOWN 116"},
      {"ctrl+letter code", Key(Qt::Key_A, Ctrl, u"\x01"), "KEYDOWN 65 | CHAR 1"},
      {"F10 is a system key", Key(Qt::Key_F10, 0, u""), "SYSKEYDOWN 121"},
      {"alt+letter is a system key", Key(Qt::Key_X, Alt, u"x"), "SYSKEYDOWN 88"},
      {"ctrl+alt+letter is not", Key(Qt::Key_E, Ctrl | Alt, u"\u20ac"), "KEYDOWN 69 | CHAR 8364"},
      {"AltGr arrives without ctrl and alt", Key(Qt::Key_Q, 0, u"@", true, false, 24), "KEYDOWN 81 | CHAR 64"},
      {"ctrl+C on a Cyrillic layout", Key(0x0441, Ctrl, u"\x03", true, false, 54), "KEYDOWN 67 | CHAR 3"},
      {"Cyrillic letter without ctrl", Key(0x0441, 0, u"\u0441", true, false, 54), "KEYDOWN 67 | CHAR 1089"},
      {"surrogate pair: one character per unit", Key(0x1F600, 0, u"\U0001F600"),
       "KEYDOWN 231 | CHAR 55357 | CHAR 56832"},
      {"release", Key(Qt::Key_A, 0, u"a", false), "KEYUP 65"},
      {"repeat press repeats both", Key(Qt::Key_A, 0, u"a", true, true), "KEYDOWN 65 | CHAR 97"},
      {"repeat release is dropped", Key(Qt::Key_A, 0, u"a", false, true), ""},
  };
  for (const KeyCase& C : Cases) {
    // A new form for each case keeps one key's messages out of the next case's log.
    TyTwoControlForm F;
    InjectKey(C.Input);
    EXPECT_EQ(Joined(F.A->Log), C.Expected) << C.Name;
  }
}

TEST(WindowInput, DialogKeysMoveFocusUnlessTheControlClaimsThem) {
  TyTwoControlForm F;
  InjectKey(Key(Qt::Key_Tab, 0, u"\t"));
  // No KEYDOWN 9 is logged on either side: the Tab is used up by the focus move.
  EXPECT_EQ(Joined(F.A->Log), "KILLFOCUS");
  EXPECT_EQ(Joined(F.B->Log), "SETFOCUS");
  EXPECT_EQ(FocusedControl(), F.B);
  // Shift+Tab goes back, wrapping.
  F.B->Log.clear();
  InjectKey(Key(Qt::Key_Backtab, Qt::ShiftModifier, u""));
  EXPECT_EQ(FocusedControl(), F.A);

  TyTwoControlForm G;
  // With this answer the control keeps Tab for itself, so it gets both the key and its character
  // and the focus stays.
  G.A->DialogCode = DLGC_WANTTAB;
  InjectKey(Key(Qt::Key_Tab, 0, u"\t"));
  EXPECT_EQ(Joined(G.A->Log), "KEYDOWN 9 | CHAR 9");
  EXPECT_EQ(FocusedControl(), G.A);
}

TEST(WindowInput, MenuKeyAndShiftF10AskForTheMenuAtMinusOne) {
  TyTwoControlForm F;
  InjectKey(Key(Qt::Key_Menu, 0, u""));
  InjectKey(Key(Qt::Key_F10, Qt::ShiftModifier, u""));
  // A position of -1,-1 is the Windows convention for a menu asked for by keyboard, where there is
  // no mouse point. Shift does not change F10 into a plain key: it still arrives as SYSKEYDOWN.
  EXPECT_EQ(Joined(F.A->Log), "KEYDOWN 93 | CONTEXTMENU -1,-1 | SYSKEYDOWN 121 | CONTEXTMENU -1,-1");
}

TEST(WindowInput, KeysWhileTheInputMethodComposesAreProcessKeys) {
  TyTwoControlForm F;
  // A composition shows: keys arrive as the process key without
  // characters; the real key is the input method's to tell; Shift still
  // counts as held.
  QInputMethodEvent Preedit(QStringLiteral("ni"), {});
  // sendEvent delivers before it returns, so the composing state can be checked at once.
  QCoreApplication::sendEvent(F.A->Handle()->Widget, &Preedit);
  ASSERT_TRUE(InputMethodComposing());
  InjectKey(Key(Qt::Key_Shift, Qt::ShiftModifier, u""));
  EXPECT_EQ(ImmGetVirtualKey(F.A->Handle()), VK_SHIFT);
  // The high bit of the key state means the key is down.
  EXPECT_NE(GetKeyState(VK_SHIFT) & 0x8000, 0);
  InjectKey(Key(Qt::Key_Down, Qt::ShiftModifier, u""));
  EXPECT_EQ(ImmGetVirtualKey(F.A->Handle()), VK_DOWN);
  InjectKey(Key(Qt::Key_H, Qt::ShiftModifier, u"H"));
  InjectKey(Key(Qt::Key_H, Qt::ShiftModifier, u"H", false));
  EXPECT_EQ(ImmGetVirtualKey(F.A->Handle()), 'H');
  // The presses of Shift, Down and H and the release of H each give 229, the process key, and no
  // CHAR follows.
  EXPECT_EQ(Joined(F.A->Log), "KEYDOWN 229 | KEYDOWN 229 | KEYDOWN 229 | KEYUP 229");
  // The composition is committed: keys are plain keys again.
  F.A->Log.clear();
  QInputMethodEvent Commit;
  Commit.setCommitString(QStringLiteral("\u4F60"));
  // The event has a commit string and an empty preedit text, which ends the composition. The log
  // was cleared before it, so the text expected below also shows that the commit logs nothing
  // itself.
  QCoreApplication::sendEvent(F.A->Handle()->Widget, &Commit);
  EXPECT_FALSE(InputMethodComposing());
  InjectKey(Key(Qt::Key_A, 0, u"a"));
  EXPECT_EQ(Joined(F.A->Log), "KEYDOWN 65 | CHAR 97");
}

TEST(WindowInput, PlatformKeyEventsReachTheFocusedControlOnly) {
  TyTwoControlForm F;
  // Sent to the other control's widget: the focused control still gets it.
  QWidget* Target = F.B->Handle()->Widget;
  QKeyEvent Press(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
  QKeyEvent Release(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
  QCoreApplication::sendEvent(Target, &Press);
  QCoreApplication::sendEvent(Target, &Release);
  EXPECT_EQ(Joined(F.A->Log), "KEYDOWN 66 | CHAR 98 | KEYUP 66");
  EXPECT_TRUE(F.B->Log.empty());
}

// A modal box that has just gone leaves no control focused until its
// owner's activation arrives: a key reaching the owner's window meanwhile
// goes to the control the form last focused, not nowhere.
TEST(WindowInput, AKeyWhileNothingHasTheFocusGoesToTheFormsLastControl) {
  TyTwoControlForm F;
  {
    // Only its lifetime matters: the inner scope destroys it before the key is sent, which leaves
    // no control focused. The assertion after the scope checks that this starting state was really
    // reached.
    TyTwoControlForm Box;  // takes the focus, then goes
  }
  ASSERT_EQ(FocusedControl(), nullptr);
  QKeyEvent Press(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
  QCoreApplication::sendEvent(F.B->Handle()->Widget, &Press);
  // The key was sent to B's widget, yet A, focused before the box came, gets both the focus and
  // the key.
  EXPECT_EQ(FocusedControl(), F.A);
  // Searched for, not compared whole, because the log can also hold messages from the focus
  // changes.
  EXPECT_NE(Joined(F.A->Log).find("KEYDOWN 66 | CHAR 98"), std::string::npos) << Joined(F.A->Log);
  EXPECT_TRUE(F.B->Log.empty());
}

struct ClickCase {
  const char* Name;
  uint64_t SecondTime;  // after the first press at 0
  TPoint SecondPos;
  Integer SecondButton;
  const char* Expected;
};

TEST(WindowInput, ClicksAreClassedByTimeRectangleAndButton) {
  // Cases are built from the current setting. The limit itself still pairs, T + 1 does not;
  // likewise an offset of 2 pixels pairs and one of 3 does not.
  const uint64_t T = GetDoubleClickTime();
  const ClickCase Cases[] = {
      {"quick second press", T / 2, {20, 20}, 1, "LDOWN | LUP | LDBL | LUP"},
      {"at the limit", T, {20, 20}, 1, "LDOWN | LUP | LDBL | LUP"},
      {"too late", T + 1, {20, 20}, 1, "LDOWN | LUP | LDOWN | LUP"},
      {"moved within the rectangle", T / 2, {22, 18}, 1, "LDOWN | LUP | LDBL | LUP"},
      {"moved out of the rectangle", T / 2, {23, 20}, 1, "LDOWN | LUP | LDOWN | LUP"},
      {"other button", T / 2, {20, 20}, 2, "LDOWN | LUP | RDOWN | CONTEXTMENU"},
  };
  for (const ClickCase& C : Cases) {
    TyTwoControlForm F;
    // Times are passed in instead of read from a clock, so the limits can be hit exactly.
    const uint64_t Base = 1000000 + 10 * T;
    InjectMouse(F.A, 0, 1, TPoint{20, 20}, Base);
    InjectMouse(F.A, 1, 1, TPoint{20, 20}, Base + 1);
    InjectMouse(F.A, 0, C.SecondButton, C.SecondPos, Base + C.SecondTime);
    InjectMouse(F.A, 1, C.SecondButton, C.SecondPos, Base + C.SecondTime + 1);
    // CONTEXTMENU has 11 characters, so the cut below keeps the word and drops the coordinates,
    // which depend on where the form stands.
    std::string Got = Joined(F.A->Log);
    // The release of the right button asks for the menu at its screen position.
    if (const auto At = Got.find("CONTEXTMENU"); At != std::string::npos) Got = Got.substr(0, At + 11);
    EXPECT_EQ(Got, C.Expected) << C.Name;
    // A third quick press after a pair is a plain press again.
    if (std::string(C.Name) == "quick second press") {
      F.A->Log.clear();
      // This press is only 2 after the second one, well inside the limit, yet it is LDOWN: a
      // double click uses up its pair.
      InjectMouse(F.A, 0, 1, TPoint{20, 20}, Base + C.SecondTime + 2);
      EXPECT_EQ(Joined(F.A->Log), "LDOWN");
    }
  }
}

TEST(WindowInput, RightButtonReleaseAsksForTheMenuAtTheScreenPosition) {
  TyTwoControlForm F;
  InjectMouse(F.A, 0, 2, TPoint{7, 9});
  InjectMouse(F.A, 1, 2, TPoint{7, 9});
  const TPoint S = F.A->ClientToScreen(TPoint{7, 9});
  EXPECT_EQ(Joined(F.A->Log), "RDOWN | CONTEXTMENU " + std::to_string(S.X) + "," + std::to_string(S.Y));
}

TEST(WindowInput, CaptureSendsTheMouseToTheCapturingWindow) {
  TyTwoControlForm F;
  // While B has the capture, a press aimed at A goes to B. After the capture is released, the
  // button's release goes to A, though A never saw the press.
  SetCapture(F.B->Handle());
  InjectMouse(F.A, 0, 1, TPoint{5, 5});
  ReleaseCapture();
  InjectMouse(F.A, 1, 1, TPoint{5, 5});
  EXPECT_EQ(Joined(F.B->Log), "LDOWN");
  EXPECT_EQ(Joined(F.A->Log), "LUP");
}

}  // namespace

namespace {

TEST(WindowInput, TheCaretPlacesTheInputMethodAndBlinksAtHalfTheFlashTime) {
  TyTwoControlForm F;
  HWND W = F.A->Handle();
  TPoint P;
  EXPECT_FALSE(GetCaretPos(&P)) << "no caret yet";
  ASSERT_TRUE(CreateCaret(W, 2, 14));
  ASSERT_TRUE(SetCaretPos(30, 12));
  ASSERT_TRUE(GetCaretPos(&P));
  EXPECT_EQ(P, (TPoint{30, 12}));
  // The input method is told the caret's position together with its size: at 30,12 and 2 by 14.
  EXPECT_EQ(static_cast<QWidget*>(W->Widget)->inputMethodQuery(Qt::ImCursorRectangle).toRect(), QRect(30, 12, 2, 14));
  F.A->DestroyHandle();
  EXPECT_FALSE(GetCaretPos(&P)) << "the caret goes with its window";
  const int Flash = QGuiApplication::styleHints()->cursorFlashTime();
  // Qt gives the time of a whole flash, on and off, while the blink time is one half: 1000 gives
  // 500. Zero or less means no blinking and gives 0.
  EXPECT_EQ(GetCaretBlinkTime(), static_cast<UINT>(Flash > 0 ? Flash / 2 : 0));
  // A changed setting is followed (the time is kept between calls).
  QGuiApplication::styleHints()->setCursorFlashTime(Flash + 400);
  EXPECT_EQ(GetCaretBlinkTime(), static_cast<UINT>((Flash + 400) / 2));
  // The style hints belong to the whole application, so the former value is put back for later
  // tests.
  QGuiApplication::styleHints()->setCursorFlashTime(Flash);
  EXPECT_EQ(GetCaretBlinkTime(), static_cast<UINT>(Flash > 0 ? Flash / 2 : 0));
}

TEST(WindowInput, MessagesPostedToADestroyedWindowNeverReachItsSuccessor) {
  // Both windows append to this one list, so a message delivered to either would show. It is
  // declared first because both handlers hold a reference to it.
  std::vector<UINT> Got;
  HWND Old = CreateMessageWindow([&](TMessage& M) { Got.push_back(M.Msg); });
  PostMessageW(Old, WM_USER + 1, 0, 0);
  DestroyMessageWindow(Old);
  // The allocator may give the next window the same address.
  HWND New = CreateMessageWindow([&](TMessage& M) { Got.push_back(M.Msg); });
  // The queue is run while the new window exists; a message matched by address alone would reach
  // it here.
  ProcessMessages();
  DestroyMessageWindow(New);
  // One destroy pair for each window, and no WM_USER + 1 between them.
  EXPECT_EQ(Got, (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY, WM_DESTROY, WM_NCDESTROY}));
}

}  // namespace
