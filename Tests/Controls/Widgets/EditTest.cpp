// The edit control: offsets, typing and undo, filters, the clipboard,
// password mode, scrolling, read-only, keys, the caret, the painters and
// the context menu's states.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <Qt>

#include "Controls/ClassRegistry_y.h"
#include "Controls/Clipboard_y.h"
#include "Controls/Form_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "Platform/Gui/Clipboard_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Gdi_y.h"
#include "Platform/Gui/Input_y.h"
#include "System/Color_xT.h"

namespace {

// Code units of 0x80 and above become '?', so comparing the result is exact for ASCII only, and a
// surrogate pair shows as two question marks.
std::string U8(const String& S) {
  std::string R;
  for (Char C : S) R.push_back(C < 0x80 ? static_cast<char>(C) : '?');
  return R;
}

// Sends the press and then the release of the same key, the release still carrying the text.
// InjectKey is given no control, so the key depends on the focus that SetUp places on the edit.
void EditKey(Integer QtKey, uint32_t Modifiers = 0, const Char* Text = u"") {
  TyKeyInput K;
  K.QtKey = QtKey;
  K.Modifiers = Modifiers;
  K.Text = Text;
  InjectKey(K);
  K.Press = false;
  InjectKey(K);
}

// Each character is a press and release of its own, so typing "abc" raises OnChange three times.
// Letters and digits get their Qt key by distance, 'c' being Key_A + 2. Other characters send key
// 0 and count by their text alone.
void Type(StringView Text) {
  for (Char C : Text) {
    // EditKey takes a pointer without a length, so the character needs a terminating zero behind
    // it.
    const Char S[2] = {C, 0};
    const Integer Key = C >= 'a' && C <= 'z' ? Qt::Key_A + (C - 'a') : C >= '0' && C <= '9' ? Qt::Key_0 + (C - '0') : 0;
    EditKey(Key, 0, S);
  }
}

class Edit : public ::testing::Test {
 protected:
  // The order matters: the edit needs its parent and a shown form before it can take the focus,
  // and Changes is zeroed last so that nothing raised during the setup is counted.
  void SetUp() override {
    Form.SetBounds(10, 10, 400, 100);
    E = new TEditW(&Form);
    E->SetParent(&Form);
    E->SetBounds(10, 10, 200, 24);
    E->OnChange = [this](TEditW*) { ++Changes; };
    Form.Show();
    E->SetFocus();
    Changes = 0;
  }
  // The shift state lives outside the fixture. Clearing it keeps a modifier of one test's keys
  // from reaching the next test.
  void TearDown() override { SetInputShiftState(0); }
  TyForm Form{nullptr};
  // Created with Form as its owner, so the fixture does not delete it.
  TEditW* E = nullptr;
  int Changes = 0;
};

// Two ways of counting meet here. Offsets are caret positions starting at 1, so "hello" runs from
// 1 to 6, while SelStart counts from 0, so SelStart 1 with SelLength 2 gives "el".
TEST_F(Edit, NewControlAndSetText) {
  EXPECT_TRUE(E->getText().empty());
  EXPECT_EQ(E->getFirstOffset(), 1);
  EXPECT_EQ(E->getLastOffset(), 1);
  EXPECT_FALSE(E->CanUndo());
  EXPECT_EQ(E->getSelStart(), 0);
  EXPECT_EQ(E->getSelLength(), 0);
  // SetUp asked for a height of 24, but without a fixed height the control works out its own from
  // the font.
  EXPECT_EQ(E->Height(), E->getCanvasCharHeight() + 8) << "height follows the font";
  E->setText(u"hello");
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(E->getOffsetCaret(), 6) << "caret at the end";
  EXPECT_EQ(E->getOffsetCaretSidekick(), 6);
  // Text set by code is no undo step, unlike typed text, although it does raise OnChange.
  EXPECT_FALSE(E->CanUndo());
  // Offsets are clamped silently.
  E->setSelStart(-5);
  EXPECT_EQ(E->getOffsetCaret(), 1);
  // From SelStart 0 only five characters follow, so 99 is cut to 5.
  E->setSelLength(99);
  EXPECT_EQ(E->getSelLength(), 5);
  EXPECT_EQ(U8(E->getSelText()), "hello");
  E->setSelStart(1);
  E->setSelLength(2);
  EXPECT_EQ(U8(E->getSelText()), "el");
  // 50 is clamped to 6, the last offset of "hello". -1 escapes the clamping because it stands for
  // no underline.
  E->setOffsetErrorUnderline(50);
  EXPECT_EQ(E->getOffsetErrorUnderline(), 6);
  E->setOffsetErrorUnderline(-1);
  EXPECT_EQ(E->getOffsetErrorUnderline(), -1) << "-1 stays -1";
  E->setFixedHeight(30);
  EXPECT_EQ(E->Height(), 30);
  E->SetBounds(10, 10, 200, 50);
  EXPECT_EQ(E->Height(), 30) << "a fixed height wins over SetBounds";
}

// There is a single undo level that swaps the present state with the saved one. Undo therefore
// goes back and forth between two states and never reaches further back.
TEST_F(Edit, TypingIsOneUndoStepAndUndoAlternates) {
  Type(u"abc");
  ASSERT_EQ(U8(E->getText()), "abc");
  EXPECT_EQ(Changes, 3);
  int Undos = 0;
  E->OnUndo = [&](TEditW*) { ++Undos; };
  EditKey(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(U8(E->getText()), "");
  EXPECT_EQ(E->getOffsetCaret(), 1);
  E->Undo();
  EXPECT_EQ(U8(E->getText()), "abc") << "a second undo redoes";
  EXPECT_EQ(E->getOffsetCaret(), 4);
  EXPECT_EQ(E->getOffsetCaretSidekick(), 1) << "the whole run selected";
  E->Undo();
  EXPECT_EQ(U8(E->getText()), "");
  // Ctrl+Z and the two direct calls of Undo each raise OnUndo, whether they undo or redo.
  EXPECT_EQ(Undos, 3);
  EXPECT_EQ(Changes, 3) << "undo does not tell OnChange";

  // Typing somewhere else starts a new step.
  E->setText(u"abc");
  // Moving the caret closes the running step: "x" at offset 2 gives "axbc", then "y" at offset 5
  // gives "axbcy". The first Undo removes only "y", and the second brings it back instead of
  // removing "x".
  E->setSelStart(1);
  Type(u"x");
  E->setSelStart(4);
  Type(u"y");
  ASSERT_EQ(U8(E->getText()), "axbcy");
  E->Undo();
  EXPECT_EQ(U8(E->getText()), "axbc") << "only the last step";
  E->Undo();
  EXPECT_EQ(U8(E->getText()), "axbcy");
}

// The saved state holds the underline's two ends and its text along with the edit's text. Typing
// "d" moves the underline's start to the last offset, 5 in "abcd", and Undo brings back 1, 3 and
// "bad".
TEST_F(Edit, UnderlineIsUndoneWithTheText) {
  E->setText(u"abc");
  E->setOffsetErrorUnderline(1);
  E->setOffsetErrorUnderlineSidekick(3);
  E->setOffsetErrorUnderlineText(u"bad");
  Type(u"d");
  EXPECT_EQ(E->getOffsetErrorUnderline(), E->getLastOffset()) << "an edit resets the underline";
  EXPECT_TRUE(E->getOffsetErrorUnderlineText().empty());
  E->Undo();
  EXPECT_EQ(U8(E->getText()), "abc");
  EXPECT_EQ(E->getOffsetErrorUnderline(), 1);
  EXPECT_EQ(E->getOffsetErrorUnderlineSidekick(), 3);
  EXPECT_EQ(U8(E->getOffsetErrorUnderlineText()), "bad");
}

TEST_F(Edit, KeysMoveAndSelect) {
  E->setText(u"one two.three");
  // The 13 characters have offsets 1 to 14. Ctrl+Right stops at each word's start and at the dot:
  // 2 to 5 ("two"), 5 to 8 (the dot), 8 to 9 ("three"). Left without Shift moves from the caret
  // and not to the selection's near edge, so caret 14 with sidekick 7 becomes 13, 13.
  const struct {
    Integer Key;
    uint32_t Mods;
    // A sidekick equal to the caret means that nothing is selected; Shift leaves the sidekick
    // where it was.
    Integer Caret, Sidekick;
  } Steps[] = {
      {Qt::Key_Home, 0, 1, 1},
      {Qt::Key_Right, Qt::ShiftModifier, 2, 1},
      {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, 5, 1},
      {Qt::Key_Right, Qt::ControlModifier, 8, 8},
      {Qt::Key_Right, Qt::ControlModifier, 9, 9},
      {Qt::Key_Left, Qt::ControlModifier, 8, 8},
      {Qt::Key_Left, 0, 7, 7},
      {Qt::Key_End, Qt::ShiftModifier, 14, 7},
      {Qt::Key_Left, 0, 13, 13},
      {Qt::Key_Home, Qt::ShiftModifier, 1, 13},
      {Qt::Key_Right, 0, 2, 2},
      {Qt::Key_End, 0, 14, 14},
      {Qt::Key_Right, 0, 14, 14},
  };
  // Each step starts where the one before it ended, so adding, removing or reordering a row
  // changes what the later rows must expect.
  for (const auto& S : Steps) {
    EditKey(S.Key, S.Mods);
    EXPECT_EQ(E->getOffsetCaret(), S.Caret) << S.Key << " " << S.Mods;
    EXPECT_EQ(E->getOffsetCaretSidekick(), S.Sidekick) << S.Key << " " << S.Mods;
  }
  // The last step left the caret at 14 with no selection, so a length of 0 shows that the key did
  // nothing.
  EditKey(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(E->getSelLength(), 0) << "letter shortcuts need exactly Ctrl";
  EditKey(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(E->getSelLength(), 13);
  Changes = 0;
  E->setSelStart(0);
  EditKey(Qt::Key_Backspace);
  EXPECT_EQ(U8(E->getText()), "one two.three");
  EXPECT_EQ(Changes, 1) << "backspace at the start still tells";
  EditKey(Qt::Key_Delete);
  EXPECT_EQ(U8(E->getText()), "ne two.three");
  // Index 2 with length 3 covers " tw" of "ne two.three", which leaves "neo.three".
  E->setSelStart(2);
  E->setSelLength(3);
  EditKey(Qt::Key_Backspace);
  EXPECT_EQ(U8(E->getText()), "neo.three") << "a selection goes whole";
  EditKey(Qt::Key_Return, 0, u"\r");
  EXPECT_EQ(U8(E->getText()), "neo.three") << "Enter types nothing";
}

TEST_F(Edit, FiltersOfTypedPastedAndComposedText) {
  // Filter lists the characters to refuse, not those to let in: with "ab" only the "c" of "abcab"
  // is left.
  E->setFilter(u"ab");
  EXPECT_EQ(U8(E->FilterText(0, u"abcab")), "c");
  EXPECT_EQ(U8(E->FilterText(0, u"x\ty\r\nz")), "xyz") << "tabs and line breaks never enter";

  E->setFilter(u"");
  std::vector<Integer> Positions;
  // The handler is told the offset the caret would have after the character. From 3, "1" gets 4
  // and "x" gets 5; as "x" is refused, "2" gets 5 again.
  E->OnFilter = [&](TEditW*, Integer Position, Char Ch, bool& Accept) {
    Positions.push_back(Position);
    Accept = Ch >= '0' && Ch <= '9';
  };
  EXPECT_EQ(U8(E->FilterText(3, u"1x2")), "12");
  EXPECT_EQ(Positions, (std::vector<Integer>{4, 5, 5})) << "positions after insertion";
  E->setText(u"12345");
  // The selection "23" is removed even though "q" is refused, and that removal is the one change
  // counted.
  E->setSelStart(1);
  E->setSelLength(2);
  Changes = 0;
  Type(u"q");
  EXPECT_EQ(U8(E->getText()), "145") << "a refused letter still replaces the selection";
  EXPECT_EQ(Changes, 1);

  // Pasted text: escaped into the line, not offered to OnFilter, but the
  // Filter characters go (a "|" must not enter a name list).
  Positions.clear();
  // OnFilter is still set and would refuse letters, so letters in the result and an empty
  // Positions both show that pasting passes it by. The tab arrives as a space, while FilterText
  // alone would drop it.
  E->setFilter(u"{}|");
  E->setText(u"");
  ClipboardCopyText(u"a\tb|c{d}");
  EditKey(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(U8(E->getText()), "a bcd");
  EXPECT_TRUE(Positions.empty());
  // Composed text loses them as well.
  E->setText(u"");
  // The message carries a pointer to this string, so it has to stay alive until Perform returns.
  // The bar falls to Filter and the line break is dropped whatever Filter holds.
  const String Composed = u"x|y\nz";
  E->Perform(WM_IME_COMPOSITION, 0, reinterpret_cast<LPARAM>(&Composed));
  EXPECT_EQ(U8(E->getText()), "xyz");
  EXPECT_TRUE(Positions.empty());
}

// The stored text is four characters: a, a backslash, t and b. Copying writes two forms at once, a
// plain one with a real tab and a private one with the stored characters.
TEST_F(Edit, ClipboardWithEscapes) {
  E->setText(u"a\\tb");
  E->setEscapeType(etRegExpr);
  E->SelectAll();
  EditKey(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(U8(ClipboardPasteText()), "a\tb") << "others read the unescaped text";
  {
    Ref<IyClipboard> C = New<CyClipboard>();
    String Private;
    ASSERT_TRUE(C->PasteTextU(EditWRegExprClipboardFormat(), Private));
    EXPECT_EQ(U8(Private), "a\\tb") << "the private format keeps it as stored";
  }
  E->setText(u"");
  EditKey(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(U8(E->getText()), "a\\tb") << "the private format comes back unchanged";
  E->SelectAll();
  EditKey(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(U8(E->getText()), "");
  EXPECT_EQ(U8(ClipboardPasteText()), "a\tb");
}

TEST_F(Edit, PasswordModeKeepsTheTextOffTheClipboard) {
  E->setText(u"secret word");
  E->setPassword(true);
  EXPECT_EQ(U8(E->getText()), "secret word");
  EXPECT_EQ(E->getPasswordChar(), EditWPasswordChar);
  E->SelectAll();
  EXPECT_FALSE(E->CanCopyToClipboard());
  EXPECT_FALSE(E->CanCutToClipboard());
  // A known text is put on the clipboard first, so finding it again proves that neither Ctrl+C nor
  // Ctrl+X wrote anything.
  ClipboardCopyText(u"before");
  EditKey(Qt::Key_C, Qt::ControlModifier);
  EditKey(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(U8(ClipboardPasteText()), "before");
  EXPECT_EQ(U8(E->getText()), "secret word");
  // The double click is given no position and works at the caret, here inside "secret". With the
  // password mode on it selects one character, so it does not show where the words end.
  E->setSelStart(2);
  E->LeftButtonDoubleClickEvent();
  EXPECT_EQ(E->getSelLength(), 1) << "the password character is no word character";
  E->setPassword(false);
  E->setSelStart(2);
  E->LeftButtonDoubleClickEvent();
  EXPECT_EQ(U8(E->getSelText()), "secret");
}

TEST_F(Edit, ReadOnlyRefusesUserEditsOnly) {
  E->setText(u"fixed");
  E->setReadOnly(true);
  // With text on the clipboard, only the read-only state can be why pasting is refused.
  ClipboardCopyText(u"x");
  EXPECT_FALSE(E->CanPasteFromClipboard());
  // The caret goes to the end so that Backspace would have a character to delete.
  E->setSelStart(5);
  Type(u"z");
  EditKey(Qt::Key_Backspace);
  EditKey(Qt::Key_V, Qt::ControlModifier);
  const String Composed = u"ime";
  E->Perform(WM_IME_COMPOSITION, 0, reinterpret_cast<LPARAM>(&Composed));
  EXPECT_EQ(U8(E->getText()), "fixed");
  E->SelectAll();
  EXPECT_TRUE(E->CanCopyToClipboard());
  EXPECT_FALSE(E->CanCutToClipboard());
  E->setText(u"by code");
  EXPECT_EQ(U8(E->getText()), "by code");
}

TEST_F(Edit, ScrollingKeepsAQuarterWidthMargin) {
  E->setText(String(200, u'm'));
  // The width left for text, with the margin taken off both sides.
  const Integer W = E->ClientRect().Right - 2 * E->getXOffset();
  Ref<IxCanvas> C = E->getCanvas();
  EditKey(Qt::Key_Home);
  EXPECT_EQ(C->getXOffset(), 0);
  EditKey(Qt::Key_End);
  // MapC2X counts from the start of the text, not of the view. Subtracting the canvas offset gives
  // the place on the screen.
  const Integer CaretX = E->MapC2X(E->getOffsetCaret());
  EXPECT_GT(C->getXOffset(), 0);
  EXPECT_LT(CaretX - C->getXOffset(), W) << "caret visible";
  // The scroll offset falls on a character boundary, so the margin can miss the exact quarter; the
  // width of one "m", MapC2X(2), is allowed for that.
  EXPECT_LE(CaretX - C->getXOffset(), W - (E->ClientRect().Right - E->getXOffset()) / 4 + E->MapC2X(2))
      << "a quarter-width margin on the right";
  EXPECT_EQ(E->MapC2X(E->MapX2C(static_cast<Integer>(C->getXOffset()))), C->getXOffset()) << "on a boundary";
  // Moving left past the visible start scrolls back by at least a quarter.
  const Int64 Before = C->getXOffset();
  const Integer First = E->getFirstVisibleChar();
  // Setting the offset from code scrolls too; no key is needed.
  E->setOffsetCaret(First - 1);
  EXPECT_LE(C->getXOffset(), Before - W / 4);
  EditKey(Qt::Key_Home);
  EXPECT_EQ(C->getXOffset(), 0);
  EXPECT_EQ(E->getFirstVisibleChar(), 1);
}

TEST_F(Edit, MappingRoundsToTheNearestBoundary) {
  E->setText(u"mmmm");
  const Integer X2 = E->MapC2X(2), X3 = E->MapC2X(3);
  // The gap has to be at least 3 pixels, so that X2 + 1 lies strictly between the boundaries and
  // nearer to the left one.
  ASSERT_GT(X3, X2 + 2);
  const Integer Mid = X2 + (X3 - X2) / 2;
  EXPECT_EQ(E->MapX2C(-10), 1);
  EXPECT_EQ(E->MapX2C(X2 + 1), 2);
  // The second argument chooses the rounding: -1 takes the boundary to the left, 1 the one to the
  // right and 0 the nearer. Positions outside the text give its first or last offset, 1 or 5 here.
  EXPECT_EQ(E->MapX2C(X2 + 1, -1), 2);
  EXPECT_EQ(E->MapX2C(X2 + 1, 1), 3);
  EXPECT_EQ(E->MapX2C(X2, 1), 2) << "on a boundary nothing rounds";
  EXPECT_EQ(E->MapX2C(Mid + 1, 0), 3);
  EXPECT_EQ(E->MapX2C(X2 + 1, 0), 2);
  EXPECT_EQ(E->MapX2C(10000), 5);
}

TEST_F(Edit, MouseClickAndDragSelect) {
  E->setText(u"abcdefgh");
  // MapC2X leaves out the left margin, so it is added to get a position in the control.
  const Integer X = E->getXOffset();
  uint64_t Time = 1000000;
  InjectMouse(E, 0, 1, TPoint{X + E->MapC2X(3), 5}, Time += 10000);
  EXPECT_EQ(E->getOffsetCaret(), 3);
  EXPECT_EQ(E->getSelLength(), 0);
  EXPECT_EQ(GetCapture(), E->Handle());
  // The move is handed straight to the control with its shift state, so the drag does not depend
  // on the real mouse buttons.
  E->MouseMoveEvent(X + E->MapC2X(6), 5, ssLeft);
  EXPECT_EQ(E->getOffsetCaret(), 6);
  EXPECT_EQ(E->getOffsetCaretSidekick(), 3);
  E->MouseMoveEvent(X + E->MapC2X(7), 5, ssLeft | ssShift);
  EXPECT_EQ(E->getOffsetCaret(), 6) << "only the left button alone drags";
  InjectMouse(E, 1, 1, TPoint{X + E->MapC2X(6), 5}, Time += 10);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Edit, CaretWidthAndRestoredPixels) {
  Ref<IxCanvas> C = E->getCanvas();
  // The widths fit a tenth of the height, rounded down but at least 1: 9 and 19 give 1, 20 gives 2
  // and 35 gives 3.
  for (auto [H, W] : {std::pair{9, 1}, std::pair{19, 1}, std::pair{20, 2}, std::pair{35, 3}}) {
    CyEditWCaret Caret(C, 0x0000FF, TPoint{2, 2}, H, E->Handle());
    EXPECT_EQ(Caret.getSize().cx, W) << H;
    EXPECT_EQ(Caret.getSize().cy, H);
  }
  // On the window's own surface: the visible phase draws the bar, the
  // invisible one puts the saved pixels back.
  C->BeginPaint(0, true, nullptr);
  HDC DC = C->getDC();
  const TRect Area{10, 2, 14, 24};
  HBRUSH White = CreateSolidBrush(0xFFFFFF);
  FillRect(DC, &Area, White);
  DeleteObject(White);
  // A green pixel under the bar's top corner tells restoring apart from repainting: filling with
  // the white background would lose it.
  SetPixel(DC, 10, 3, 0x00FF00);
  // A height of 20 makes the bar two pixels wide, so it covers x 10 and 11, and x 12 must stay
  // white.
  CyEditWCaret Caret(C, 0x0000FF, TPoint{10, 3}, 20, E->Handle());
  Caret.Paint();
  EXPECT_EQ(GetPixel(DC, 10, 3), 0x0000FFu);
  EXPECT_EQ(GetPixel(DC, 11, 12), 0x0000FFu);
  EXPECT_EQ(GetPixel(DC, 12, 3), 0xFFFFFFu) << "two pixels wide";
  // Calling the timer's handler directly turns the blink phase without waiting.
  Caret.TimeOutEvent();
  EXPECT_FALSE(Caret.getBlinkVisible());
  EXPECT_EQ(GetPixel(DC, 10, 3), 0x00FF00u) << "the pixel below comes back";
  EXPECT_EQ(GetPixel(DC, 11, 12), 0xFFFFFFu);
  C->EndPaint(true, nullptr);
}

TEST_F(Edit, FocusMakesTheCaretAndLeavingDropsIt) {
  // SetUp has already focused the edit. Query gives null when the object returned by getCaret is
  // not a CyEditWCaret.
  EXPECT_NE(Query<CyEditWCaret>(E->getCaret()), nullptr);
  auto* Other = new TEditW(&Form);
  Other->SetParent(&Form);
  Other->SetBounds(10, 50, 100, 24);
  Other->setText(u"other");
  Other->SetFocus();
  EXPECT_EQ(Query<CyEditWCaret>(E->getCaret()), nullptr) << "no caret and no timer without the focus";
  EXPECT_NE(Query<CyEditWCaret>(Other->getCaret()), nullptr);
  EXPECT_EQ(Other->getSelLength(), 5) << "entering selects all";
}

// The colours an edit paints onto a memory surface, counted.
std::map<COLORREF, int> EditColours(TEditW* E) {
  HDC DC = CreateCompatibleDC(nullptr);
  HBITMAP Bitmap = CreateCompatibleBitmap(DC, E->Width(), E->Height());
  HGDIOBJ Old = SelectObject(DC, Bitmap);
  // Paints into the given surface instead of the window, so the pixels can be read whatever is on
  // the screen.
  E->Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(DC), 0);
  std::map<COLORREF, int> Colours;
  for (Integer Y = 0; Y < E->Height(); ++Y)
    for (Integer X = 0; X < E->Width(); ++X) ++Colours[GetPixel(DC, X, Y)];
  // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
  // back first.
  SelectObject(DC, Old);
  DeleteObject(Bitmap);
  DeleteDC(DC);
  return Colours;
}

TEST_F(Edit, PaintersOnTheRecordingTarget) {
  E->setText(u"abcdef");
  E->setSelStart(1);
  E->setSelLength(2);
  // Six characters need seven entries, the last being for the place after the text. The painters
  // run in order on the same arrays, so a later one can overwrite what an earlier one set.
  TyArrayOfColor BG(7, 0), FG(7, 0);
  TyArrayOfFontStyles Styles(7, 0);
  for (Integer I = 0; I < E->getTextPainters()->getCount(); ++I)
    E->getTextPainters()->getTextPainters(I)->PaintText(u"abcdef", BG, FG, Styles);
  const TColor Selected = E->getFocusedSelectionBackgroundColor();
  EXPECT_NE(BG[0], Selected);
  EXPECT_EQ(BG[1], Selected);
  EXPECT_EQ(BG[2], Selected);
  EXPECT_NE(BG[3], Selected) << "the selection ends before the caret";
  EXPECT_EQ(Styles[6], 0) << "the underline starts at the text's end: nothing marked";
  E->setSelLength(0);
  // Offsets 2 to 4 mark the indexes 1 and 2: an offset is one above its index, and the end is not
  // included.
  E->setOffsetErrorUnderline(2);
  E->setOffsetErrorUnderlineSidekick(4);
  for (Integer I = 0; I < E->getTextPainters()->getCount(); ++I)
    E->getTextPainters()->getTextPainters(I)->PaintText(u"abcdef", BG, FG, Styles);
  EXPECT_EQ(Styles[0] & EditWErrorUnderlineStyle, 0);
  EXPECT_EQ(Styles[1] & EditWErrorUnderlineStyle, EditWErrorUnderlineStyle);
  EXPECT_EQ(Styles[2] & EditWErrorUnderlineStyle, EditWErrorUnderlineStyle);
  EXPECT_EQ(Styles[3] & EditWErrorUnderlineStyle, 0);
  // GetPixel returns plain RGB values, so the control's colour has to be converted before it can
  // be looked up in the counts.
  const COLORREF Selection = ColorToRGB(Selected);
  E->setOffsetErrorUnderline(-1);
  E->SelectAll();
  EXPECT_GT(EditColours(E)[Selection], 20) << "the selection is painted";
  E->SetEnabled(false);
  std::map<COLORREF, int> Disabled = EditColours(E);
  EXPECT_EQ(Disabled[Selection], 0) << "no selection colours while disabled";
  EXPECT_GT(Disabled[0x646464], 5) << "grey text";
}

TEST(EditColours, ByState) {
  // While the second argument is true the first makes no difference. Once it is false, the first
  // chooses between the two greys.
  const struct {
    TColor (*F)(bool, bool);
    TColor Enabled;
  } Cases[] = {{CheckBoxTextColor, SystemColor(COLOR_BTNTEXT)},
               {EditWColorByState, SystemColor(COLOR_WINDOWTEXT)},
               {GroupBoxTextColor, SystemColor(COLOR_BTNTEXT)},
               {HeaderTextColor, SystemColor(COLOR_BTNTEXT)}};
  for (const auto& C : Cases) {
    EXPECT_EQ(C.F(false, true), C.Enabled);
    EXPECT_EQ(C.F(true, true), C.Enabled);
    EXPECT_EQ(C.F(true, false), TColor(0x9B9B9B));
    EXPECT_EQ(C.F(false, false), TColor(0x646464));
  }
  EXPECT_EQ(PushButtonTextColor(false, false), TColor(0x646464));
  EXPECT_EQ(PushButtonTextColor(true, false), TColor(0x9B9B9B));
}

TEST_F(Edit, ContextMenuStates) {
  // One digit per entry, separators left out, in the order Undo, Cut, Copy, Paste, Delete, Select
  // All. The entries are fetched anew on each call, so they show the control's present state.
  auto Enabled = [this] {
    std::string S;
    for (const TyEditWMenuEntry& M : EditWMenuEntries(E))
      if (M.Caption != u"-") S += M.Enabled ? '1' : '0';
    return S;
  };
  // Paste counts as enabled only with something to paste, so the clipboard is filled first.
  ClipboardCopyText(u"x");
  EXPECT_EQ(Enabled(), "000100") << "empty control: only Paste";
  Type(u"ab");
  EXPECT_EQ(Enabled(), "100101") << "Undo, Paste, Select All";
  E->SelectAll();
  EXPECT_EQ(Enabled(), "111111");
  E->setReadOnly(true);
  EXPECT_EQ(Enabled(), "101001") << "read-only: no Cut, Paste, Delete";
  E->setReadOnly(false);
  E->setPassword(true);
  E->SelectAll();
  EXPECT_EQ(Enabled(), "000111") << "password: no Cut or Copy; setText cleared undo";
}

TEST_F(Edit, ContextMenuRunsOnTheControl) {
  E->setText(u"menu text");
  bool Pressed = false;
  // The timer is stopped as soon as PopupMenuEvent returns, so the key has to be sent while that
  // call is still running. Ticks before the menu opens do nothing, and Pressed keeps later ones
  // from sending the key again.
  const UINT ID = SetTimer(nullptr, 0, 20, [&](UINT) {
    if (Pressed || TCustomActionPopupMenu::OpenMenus().empty()) return;
    Pressed = true;
    EditKey(Qt::Key_A, 0, u"a");  // the accelerator of "Select &All"
  });
  E->setSelStart(0);
  E->PopupMenuEvent(5, 5);
  KillTimer(nullptr, ID);
  RunLoopUntil([] { return TCustomActionPopupMenu::OpenMenus().empty(); });
  EXPECT_EQ(E->getSelLength(), 9) << "Select All ran";
}

// Creates the control from its class name and sets properties from strings, as a form loader
// would: enumerations by name and booleans as "True".
TEST(EditClass, RegisteredWithItsProperties) {
  TClass C = FindClass(u"TEditW");
  ASSERT_NE(C, nullptr);
  TyForm Form(nullptr);
  auto* E = static_cast<TEditW*>(C->Create(&Form));
  E->SetParent(&Form);
  FindPropInfo(C, u"Text")->Set(E, u"1");
  FindPropInfo(C, u"EscapeType")->Set(E, u"etWhitespace");
  FindPropInfo(C, u"ReadOnly")->Set(E, u"True");
  EXPECT_EQ(U8(E->getText()), "1");
  EXPECT_EQ(E->getEscapeType(), etWhitespace);
  EXPECT_TRUE(E->getReadOnly());
  // -1 is the value without a fixed height, in which case the height follows the font.
  EXPECT_EQ(U8(FindPropInfo(C, u"FixedHeight")->Get(E)), "-1");
  EXPECT_ANY_THROW(FindPropInfo(C, u"EscapeType")->Set(E, u"etNone"));
  EXPECT_TRUE(IsInstanceOf(E, u"TEditW"));
}

}  // namespace
