// The editor's input handlers, called as the window's message overrides
// call them: keys, clicks and drags, the Ctrl hyperlinks, the wheel, the
// scroll bars, the context menu and cancel mode.
#include <gtest/gtest.h>

#include "Editor/SelectionExpander_xT.h"
#include "Editor/WrapValues_y.h"
#include "EditorSupport.h"
#include "Platform/Gui/Messages_y.h"
#include "TextBuffer/TextItems_xT.h"

namespace {

using Cmd = TxEditorCommand;

using Pos = TyPos;
// The window point of a position: 8-pixel characters, 20-pixel rows.
Integer X(Integer C) { return (C - 1) * 8 + 1; }
// The offsets put the point inside the cell instead of on its border: X(3) is 17, one pixel into
// column 3, and Y(2) is 25, five pixels into row 2. Being near the left edge, X(C) stands for the
// caret position before character C.
Integer Y(Integer L) { return (L - 1) * 20 + 5; }

// The name of the newest text change on the undo tape.
String LastUndoName(const Ref<TxEditor>& E) {
  // The tape also holds entries that are not document snapshots. They are skipped, newest first,
  // for at most 16 steps, and a question mark means that none of those was a text change.
  const Ref<IxMarkupSnapshots> S = E->getMarkupDocument()->getMarkupSnapshots();
  for (Integer I = 0; I < 16; ++I)
    if (const Ref<IxMarkupDocumentSnapshot> D = Query<IxMarkupDocumentSnapshot>(S->Peek(edUndo, I)))
      return D->getBlockName();
  return u"?";
}

TEST(EditorInput, KeysTypeOneTypingStepEachAndReadOnlyKeepsCaretKeys) {
  Ref<TxEditor> E = MakeTestEditor(u"ab");
  E->KeyDownEvent(VK_END, 0);
  E->KeyPressEvent(u'c', ssShift);
  EXPECT_EQ(LineText(E, 1), u"abc");
  EXPECT_EQ(LastUndoName(E), u"Typing");
  E->KeyDownEvent(VK_BACK, 0);
  EXPECT_EQ(LineText(E, 1), u"ab");
  // Backspace is booked under the same name as a typed character.
  EXPECT_EQ(LastUndoName(E), u"Typing");
  E->KeyPressEvent(u'x', ssCtrl);
  E->KeyPressEvent(u'\x1b', 0);
  EXPECT_EQ(LineText(E, 1), u"ab") << "Ctrl characters and Escape do not type";
  E->KeyPressEvent(u'@', ssCtrl | ssAlt);
  EXPECT_EQ(LineText(E, 1), u"ab@") << "AltGr characters type";

  // A read-only editor refuses every key that would change the text and
  // says so through its hook; caret keys, copy and Ctrl alone are no refusal.
  Integer Refused = 0;
  E->InputHooks.ReadOnlyRefused = [&] { ++Refused; };
  E->setIsReadOnly(true);
  E->KeyDownEvent(VK_BACK, 0);
  E->KeyDownEvent(VK_HOME, 0);
  E->KeyDownEvent(VK_DELETE, 0);
  E->KeyPressEvent(u'z', 0);
  // The composed text is dropped as well, but this path does not call the hook: the count below is
  // 3, not 4.
  E->IMECompositionEvent(u"ime");
  EXPECT_EQ(LineText(E, 1), u"ab@");
  EXPECT_EQ(CaretPos(E), (Pos{1, 1})) << "caret keys still work";
  EXPECT_EQ(Refused, 3) << "Backspace, Delete and z";
  E->KeyDownEvent(VK_END, ssShift);
  E->KeyDownEvent(VK_CONTROL, ssCtrl);
  E->KeyDownEvent('C', ssCtrl);
  EXPECT_EQ(E->getSelectedText(), u"ab@");
  EXPECT_EQ(Refused, 3) << "selecting and copying change nothing";
  E->KeyDownEvent('V', ssCtrl);
  E->KeyDownEvent('X', ssCtrl);
  E->KeyDownEvent('Z', ssCtrl);
  E->KeyPressEvent(u'\t', 0);
  EXPECT_EQ(LineText(E, 1), u"ab@");
  // The four keys since the last check raise the count from 3 to 7. Tab arrives as a character,
  // the other three as key presses.
  EXPECT_EQ(Refused, 7) << "paste, cut, undo and Tab are refused too";
  E->InputHooks.ReadOnlyRefused = nullptr;
  E->setIsReadOnly(false);
  // Shift+End left the whole line selected. A plain End drops that selection and puts the caret
  // behind the @, so the composed text is appended.
  E->KeyDownEvent(VK_END, 0);
  E->IMECompositionEvent(u"ime");
  EXPECT_EQ(LineText(E, 1), u"ab@ime");
}

// With wrapped lines a press or a drag below the text lands on the last
// row of the last line, at the pointer's column there.
TEST(EditorInput, BelowTheTextInWrapModeIsTheLastRow) {
  Ref<TxEditor> E = MakeTestEditor(u"x\naaa bbb ccc ddd", 80, 200);
  E->setTextOptions(TextOptionBit(TxTextOption::toTextWrap));
  E->LeftButtonDownEvent(false, X(1), Y(1), 0);
  E->MouseMoveEvent(false, X(2), 190, 0);
  EXPECT_EQ(CaretPos(E), (Pos{10, 2}));
  EXPECT_EQ(SidekickPos(E), (Pos{1, 1}));
  E->LeftButtonUpEvent(false, X(2), 190, 0);
  E->LeftButtonDownEvent(false, X(3), 190, 0);
  EXPECT_EQ(CaretPos(E), (Pos{11, 2}));
  EXPECT_TRUE(E->getSelectedTextIsEmpty());
}

TEST(EditorInput, ClickCountsAndDrags) {
  Ref<TxEditor> E = MakeTestEditor(u"one two three\nfour\nfive");
  E->LeftButtonDownEvent(false, X(6), Y(1), 0);
  EXPECT_EQ(CaretPos(E), (Pos{6, 1}));
  E->MouseMoveEvent(false, -40, -30, 0);
  EXPECT_EQ(CaretPos(E), (Pos{1, 1})) << "above and left of the window";
  // Points outside the window are clamped to the text: the last line, "five", has four characters,
  // so the caret ends at column 5, behind the last one.
  E->MouseMoveEvent(false, 4000, 3000, 0);
  EXPECT_EQ(CaretPos(E), (Pos{5, 3})) << "below and right of the window";
  E->MouseMoveEvent(false, X(3), Y(2), 0);
  EXPECT_EQ(CaretPos(E), (Pos{3, 2}));
  EXPECT_EQ(SidekickPos(E), (Pos{6, 1})) << "the drag extends by characters";
  E->LeftButtonUpEvent(false, X(3), Y(2), 0);
  E->MouseMoveEvent(false, X(1), Y(3), 0);
  EXPECT_EQ(CaretPos(E), (Pos{3, 2})) << "after the release moves change nothing";

  E->KeyDownEvent(VK_HOME, ssCtrl);
  E->LeftButtonDownEvent(false, X(6), Y(1), 0);
  // The last argument is the click count: 2 selects the word, 3 the line and 4 the whole text.
  E->LeftButtonDoubleClickEvent(false, X(6), Y(1), 0, 2);
  EXPECT_EQ(E->getSelectedText(), u"two");
  // Column 11 lies in the middle of "three", and the selection still grows to the end of that
  // word.
  E->MouseMoveEvent(false, X(11), Y(1), 0);
  EXPECT_EQ(E->getSelectedText(), u"two three") << "the drag extends by words";
  E->LeftButtonDoubleClickEvent(false, X(6), Y(1), 0, 3);
  EXPECT_EQ(CaretPos(E), (Pos{1, 1}));
  EXPECT_EQ(SidekickPos(E), (Pos{1, 2}));
  E->MouseMoveEvent(false, X(2), Y(2), 0);
  EXPECT_EQ(SidekickPos(E), (Pos{1, 1}));
  EXPECT_EQ(CaretPos(E), (Pos{1, 3})) << "the drag extends by lines";
  E->LeftButtonDoubleClickEvent(false, X(6), Y(1), 0, 4);
  // The document was given \n line ends, but the selected text comes back with \r\n.
  const String All = u"one two three\r\nfour\r\nfive";
  EXPECT_EQ(E->getSelectedText(), All);
  EXPECT_TRUE(E->getSelectionExpander()) << "a fourth click keeps the line expander";
  E->LeftButtonDoubleClickEvent(false, X(6), Y(1), 0, 5);
  EXPECT_EQ(E->getSelectedText(), All) << "a fifth does nothing";
  // The expander lives as long as the button is down. The release drops it, so later moves no
  // longer extend the selection.
  E->LeftButtonUpEvent(false, 0, 0, 0);
  EXPECT_FALSE(E->getSelectionExpander());

  Integer GutterClicks = 0;
  E->InputHooks.GutterClick = [&](Integer, Integer, uint16_t) { ++GutterClicks; };
  // The first argument is true for events from the gutter. There the click count is ignored, and
  // each of the three calls reaches the hook once.
  E->LeftButtonDownEvent(true, 2, Y(2), 0);
  E->LeftButtonDoubleClickEvent(true, 2, Y(2), 0, 2);
  E->LeftButtonDoubleClickEvent(true, 2, Y(2), 0, 3);
  EXPECT_EQ(GutterClicks, 3) << "quick clicks in the gutter are single gutter clicks";
}

TEST(EditorInput, ShiftClickBeforeAfterAndInsideTheSelection) {
  Ref<TxEditor> E = MakeTestEditor(u"0123456789\nabcdefghij\nklmnopqrst");
  // The first position becomes the caret and the second the other end. Their order matters,
  // because the cases below place the caret at the end of the selection and then at its start.
  auto SelectFromTo = [&](Pos Caret_, Pos Other) {
    E->Exec(NewEditorCMD(Cmd::cmdMoveSelectionTo, {Caret_.C, Caret_.L, Other.C, Other.L}));
  };
  SelectFromTo({5, 2}, {3, 1});
  // The caret was at the end, {5, 2}, yet that end is the one that stays. Which end is kept
  // depends on the side of the selection that was clicked, not on where the caret was.
  E->LeftButtonDownEvent(false, X(2), Y(1), ssShift);
  EXPECT_EQ(CaretPos(E), (Pos{2, 1}));
  EXPECT_EQ(SidekickPos(E), (Pos{5, 2})) << "before: the end stays";
  E->LeftButtonUpEvent(false, 0, 0, 0);
  SelectFromTo({3, 1}, {5, 2});
  // Here the caret was at the start, and a click behind the selection keeps that start as the
  // fixed end.
  E->LeftButtonDownEvent(false, X(8), Y(3), ssShift);
  EXPECT_EQ(CaretPos(E), (Pos{8, 3}));
  EXPECT_EQ(SidekickPos(E), (Pos{3, 1})) << "after: the start stays";
  // Dragging on after a Shift+click extends from the stretched selection.
  E->MouseMoveEvent(false, X(1), Y(1), 0);
  // The pointer moved above the start {3, 1}. The stretched range {3, 1} to {8, 3} stays selected
  // as a whole, so its far end becomes the fixed one.
  EXPECT_EQ(CaretPos(E), (Pos{1, 1}));
  EXPECT_EQ(SidekickPos(E), (Pos{8, 3}));
  E->LeftButtonUpEvent(false, 0, 0, 0);
  // On the selected text a click is a pending drag: the caret stays.
  SelectFromTo({8, 1}, {2, 1});
  E->LeftButtonDownEvent(false, X(5), Y(1), 0);
  EXPECT_EQ(CaretPos(E), (Pos{8, 1}));
  EXPECT_EQ(SidekickPos(E), (Pos{2, 1}));
  // Column 5 lies within the selected columns 2 to 8. No expander is created, so nothing is there
  // to stretch the selection while the text might be dragged.
  EXPECT_FALSE(E->getSelectionExpander());
}

TEST(EditorInput, CtrlHyperlinkModeFollowsLinksInsteadOfMovingTheCaret) {
  Ref<TxEditor> E = MakeTestEditor(u"see link here");
  E->setTextOptions(TextOptionBit(TxTextOption::toHyperlinkDetection));
  const Ref<IxObject> Target = New<TxObject>();
  E->InputHooks.DetectHyperlink = [&](TxEditor&, Integer L, Integer C, Ref<IxObject>* T) {
    const bool On = L == 1 && C >= 5 && C <= 8;
    if (On && T) *T = Target;
    return On;
  };
  std::vector<bool> Opened;
  E->OnOpenHyperlink = [&](TxEditor*, const Ref<IxObject>& T, bool ShowInBrowser) {
    EXPECT_EQ(T, Target);
    Opened.push_back(ShowInBrowser);
  };
  std::vector<TxEditorCursor> Cursors;
  E->InputHooks.SetCursor = [&](TxEditorCursor C) { Cursors.push_back(C); };
  // The move comes before the Ctrl key so that the editor already knows the pointer's place. The
  // hand then appears on the key press alone, without another move.
  E->MouseMoveEvent(false, X(6), Y(1), 0);
  E->KeyDownEvent(VK_CONTROL, ssCtrl);
  ASSERT_TRUE(E->getIsHyperlinksVisible());
  EXPECT_EQ(Cursors.back(), TxEditorCursor::crHandPoint);
  E->LeftButtonDownEvent(false, X(11), Y(1), ssCtrl);
  EXPECT_TRUE(Opened.empty()) << "plain text: nothing";
  EXPECT_EQ(CaretPos(E), (Pos{1, 1})) << "and the caret stays";
  E->LeftButtonDownEvent(false, X(6), Y(1), ssCtrl);
  // Shift together with Ctrl still opens the link, but passes true for ShowInBrowser.
  E->LeftButtonDownEvent(false, X(6), Y(1), ssCtrl | ssShift);
  EXPECT_EQ(Opened, (std::vector<bool>{false, true}));
  E->KeyUpEvent(VK_CONTROL, 0);
  EXPECT_FALSE(E->getIsHyperlinksVisible());
  // Letting go of Ctrl restores the text cursor at once, although the pointer is still over the
  // link.
  EXPECT_EQ(Cursors.back(), TxEditorCursor::crIBeam);
}

TEST(EditorInput, WheelZoomsMovesTheCaretOrScrolls) {
  String Long;
  for (int I = 1; I <= 100; ++I) Long += u"row\n";
  // 200 pixels at 20 per row show ten rows, which the page steps below rely on.
  Ref<TxEditor> B = MakeTestEditor(Long, 400, 200);
  std::vector<Integer> Zoom;
  B->InputHooks.FontZoomStep = [&](Integer Step) { Zoom.push_back(Step); };
  B->MouseWheelEvent(false, 0, 0, ssCtrl, 3);
  // Only the sign of the amount counts for zooming: 3 gives 1 and -360 gives -1.
  B->MouseWheelEvent(false, 0, 0, ssCtrl | ssShift, -360);
  EXPECT_EQ(Zoom, (std::vector<Integer>{1, -1})) << "one step per message";
  B->MouseWheelEvent(false, 0, 0, ssShift, -3);
  EXPECT_EQ(CaretPos(B), (Pos{1, 2})) << "Shift moves the caret one row";
  EXPECT_TRUE(B->getSelectedTextIsEmpty());
  B->MouseWheelEvent(false, 0, 0, 0, -3);
  // A plain wheel amount is a number of rows: -3 moves the first row from 1 to 4. The extreme
  // amounts scroll by a page instead, nine rows from 4 to 13 and back again.
  EXPECT_EQ(LineOf(B->getFirstFullyVisibleLineRow()), 4);
  B->MouseWheelEvent(false, 0, 0, 0, -2147483647);
  EXPECT_EQ(LineOf(B->getFirstFullyVisibleLineRow()), 13) << "page scrolling: ten rows less one";
  B->MouseWheelEvent(false, 0, 0, 0, 2147483647);
  EXPECT_EQ(LineOf(B->getFirstFullyVisibleLineRow()), 4);
  // An amount of zero has no direction, so it must neither scroll nor add a zoom step. The checks
  // below find row 4 and two steps as before.
  B->MouseWheelEvent(false, 0, 0, 0, 0);
  B->MouseWheelEvent(false, 0, 0, ssCtrl, 0);
  EXPECT_EQ(LineOf(B->getFirstFullyVisibleLineRow()), 4);
  EXPECT_EQ(Zoom.size(), 2u);
  EXPECT_EQ(CaretPos(B), (Pos{1, 2}));
}

TEST(EditorInput, ScrollCodes) {
  String Long;
  // Lines of 200 characters are 1600 pixels wide in a window of 400, which leaves room for the
  // horizontal codes.
  for (int I = 1; I <= 100; ++I) Long += String(200, u'w') + u"\n";
  Ref<TxEditor> E = MakeTestEditor(Long, 400, 200);
  auto First = [&] { return LineOf(E->getFirstFullyVisibleLineRow()); };
  E->VertScrollEvent(0, 1);
  EXPECT_EQ(First(), 2);
  // Code 1 goes one row down and code 3 a page of nine rows, so 2 becomes 11. Codes 2 and 0 take
  // the same steps back, from 11 to 2 and then to 1.
  E->VertScrollEvent(0, 3);
  EXPECT_EQ(First(), 11);
  E->VertScrollEvent(0, 2);
  E->VertScrollEvent(0, 0);
  EXPECT_EQ(First(), 1);
  for (uint16_t Code : {4, 6, 7, 8}) E->VertScrollEvent(12345, Code);
  EXPECT_EQ(First(), 1) << "the other codes do nothing";
  TScrollInfo64 I = E->getVertScrollBar()->getScrollInfo64();
  I.nTrackPos = 20 * 30;
  E->getVertScrollBar()->setScrollInfo64(I);
  // The position argument is 0, yet the view jumps, because the position is read from the scroll
  // bar's own track value: 600 pixels are 30 rows, which makes row 31 the first.
  E->VertScrollEvent(0, 5);
  EXPECT_EQ(First(), 31) << "the thumb's track position";
  E->HorzScrollEvent(0, 1);
  EXPECT_EQ(E->getWindowLeft(), 8);
  E->HorzScrollEvent(0, 3);
  // One step is a character of 8 pixels and one page the full window width of 400, so two calls
  // reach 408. Unlike the vertical page, nothing is kept in view from the page before.
  EXPECT_EQ(E->getWindowLeft(), 408);
  E->HorzScrollEvent(0, 0);
  E->HorzScrollEvent(0, 2);
  EXPECT_EQ(E->getWindowLeft(), 0);
  EXPECT_EQ(CaretPos(E), (Pos{1, 1}));
}

TEST(EditorInput, ContextMenuCancelModeAndBinaryDocuments) {
  Ref<TxEditor> E = MakeTestEditor(u"text");
  std::vector<std::string> Log;
  const Ref<TyRecordingInterpreter> CC = New<TyRecordingInterpreter>("CC", Log);
  E->setEditorCMDInterpreterCC(CC);
  // The recorder is set to accept this one command, which is how a normal cancel mode closes the
  // completion popup.
  CC->Handles = Cmd::cmdHideCodeCompletion;
  E->CancelModeEvent(true);
  EXPECT_TRUE(Log.empty()) << "the completion popup's own cancel mode";
  E->CancelModeEvent(false);
  EXPECT_EQ(Log, (std::vector<std::string>{"CC.Exec"}));

  Integer Popups = 0, Repaints = 0;
  E->InputHooks.PopupMenu = [&](Integer XPos, Integer YPos) {
    EXPECT_EQ(XPos, 30);
    EXPECT_EQ(YPos, 40);
    ++Popups;
    return true;
  };
  E->InputHooks.Invalidate = [&] { ++Repaints; };
  // Hyperlink mode is switched on first so that the context menu has something to end. Both calls
  // together cause a single repaint.
  E->setIsHyperlinksVisible(true);
  E->ContextMenuEvent(30, 40);
  EXPECT_EQ(Popups, 1);
  EXPECT_EQ(Repaints, 1);
  EXPECT_FALSE(E->getIsHyperlinksVisible());

  E->getMarkupDocument()->LoadBinary__PARALLEL__(PlaceholderFileURL(), u"binary\nbytes");
  ASSERT_TRUE(E->getIsBinary());
  E->ContextMenuEvent(30, 40);
  E->LeftButtonDownEvent(false, X(3), Y(2), 0);
  E->LeftButtonDoubleClickEvent(false, X(3), Y(2), 0, 2);
  E->MouseWheelEvent(false, 0, 0, ssShift, -1);
  // The count is still 1 after the second ContextMenuEvent, so a binary document gets no context
  // menu either.
  EXPECT_EQ(Popups, 1);
  EXPECT_EQ(CaretPos(E), (Pos{1, 1})) << "a binary document ignores the mouse";
  EXPECT_TRUE(E->getSelectedTextIsEmpty());
}

}  // namespace
