// The editing interpreter's commands: caret, selection, paging and
// scrolling; clipboard, deleting, typing, undo, indentation, bookmarks and
// the hyperlink mode.
#include <gtest/gtest.h>

#include "Controls/Clipboard_y.h"
#include "Controls/WindowHandle_y.h"
#include "Editor/WrapValues_y.h"
#include "Editor/XMLCompletion_xI.h"
#include "EditorSupport.h"
#include "System/Exceptions_y.h"
#include "TextBuffer/TextItems_xT.h"

namespace {

using Cmd = TxEditorCommand;

// Text list items count from 1, so line L lands at index L - 1 of the result. The texts come back
// without line breaks, and an empty line gives an empty string.
std::vector<String> Lines(const Ref<TxEditor>& E) {
  std::vector<String> R;
  const Ref<IxTextListRD> T = E->getMarkupDocument()->getTextList();
  for (Integer L = 1; L <= T->getCount(); ++L) R.emplace_back(T->getItems(L)->TextUTF16.getAsView());
  return R;
}

using Pos = TyPos;

// The command's answer is dropped here; these tests read its effect from the editor's state
// instead.
void Exec(const Ref<TxEditor>& E, Cmd C, TyArrayOfVariant P = {}) { E->Exec(NewEditorCMD(C, std::move(P))); }

// Builds Count lines of Width x characters each; the lines themselves carry no numbers. The break
// goes in front of every line but the first, so no empty line trails and the editor shows exactly
// Count lines: Numbered(12, 3) is twelve times "xxx".
String Numbered(Integer Count, Integer Width) {
  String S;
  for (Integer I = 1; I <= Count; ++I) {
    if (I > 1) S += u"\n";
    S += String(static_cast<size_t>(Width), u'x');
  }
  return S;
}

TEST(EditorCommands, LeftAndRight) {
  // Positions are {character, line}, both counted from 1. A line of n characters has n + 1 caret
  // places, so {4, 1} is the tail of "abc".
  Ref<TxEditor> E = MakeTestEditor(u"abc\ndef");
  Exec(E, Cmd::cmdMoveCaretLeft, {false});
  EXPECT_EQ(CaretPos(E), (Pos{1, 1})) << "the begin of the document stays";
  SelectPos(E, {1, 2}, {1, 2});
  Exec(E, Cmd::cmdMoveCaretLeft, {false});
  EXPECT_EQ(CaretPos(E), (Pos{4, 1})) << "the head of a line continues at the tail above";
  EXPECT_TRUE(E->getSelectedTextIsEmpty());
  // The parameter true extends the selection: the caret moves on while the sidekick stays where
  // the caret stood, at {4, 1}.
  Exec(E, Cmd::cmdMoveCaretRight, {true});
  EXPECT_EQ(CaretPos(E), (Pos{1, 2})) << "Shift+Right at a tail takes the line break";
  EXPECT_EQ(SidekickPos(E), (Pos{4, 1}));
  SelectPos(E, {2, 1}, {3, 2});
  Exec(E, Cmd::cmdMoveCaretRight, {false});
  EXPECT_EQ(CaretPos(E), (Pos{3, 2})) << "a selection collapses to its upper end, no further";
  EXPECT_TRUE(E->getSelectedTextIsEmpty());
  // The ends are passed in the opposite order from the selection above, so the collapse must go by
  // the position in the text and not by which end was given first.
  SelectPos(E, {3, 2}, {2, 1});
  Exec(E, Cmd::cmdMoveCaretLeft, {false});
  EXPECT_EQ(CaretPos(E), (Pos{2, 1}));
}

TEST(EditorCommands, HomeAndEndToggle) {
  // Four blanks, "abc" at 5 to 7, two blanks at 8 and 9, tail at 10. Home goes to the first
  // non-blank at 5, and from there to 1 and back. End goes behind the last non-blank to 8, then to
  // 10 and back. The loops leave the caret at 8, which is why the selecting Home below keeps its
  // sidekick there.
  Ref<TxEditor> E = MakeTestEditor(u"    abc  ");
  SelectPos(E, {7, 1}, {7, 1});
  for (Int64 Want : {5, 1, 5}) {
    Exec(E, Cmd::cmdMoveCaretToBeginOfNonWhitespace, {false});
    EXPECT_EQ(E->getCharOffset(), Want);
  }
  for (Int64 Want : {8, 10, 8}) {
    Exec(E, Cmd::cmdMoveCaretToEndOfNonWhitespace, {false});
    EXPECT_EQ(E->getCharOffset(), Want);
  }
  Exec(E, Cmd::cmdMoveCaretToBeginOfNonWhitespace, {true});
  EXPECT_EQ(SidekickPos(E), (Pos{8, 1})) << "Shift+Home selects";
}

TEST(EditorCommands, GhostColumnSurvivesShortLinesUntilAnotherMove) {
  Ref<TxEditor> E =
      MakeTestEditor(String(60, u'a') + u"\n" + String(10, u'b') + u"\n" + String(60, u'c') + u"\n" + String(60, u'd'));
  SelectPos(E, {41, 1}, {41, 1});
  Exec(E, Cmd::cmdMoveCaretDown, {Int64(1), false});
  EXPECT_EQ(CaretPos(E), (Pos{11, 2})) << "the short line's tail";
  Exec(E, Cmd::cmdMoveCaretDown, {Int64(1), false});
  EXPECT_EQ(CaretPos(E), (Pos{41, 3})) << "back at the column where the run started";
  Exec(E, Cmd::cmdMoveCaretUp, {Int64(2), false});
  EXPECT_EQ(CaretPos(E), (Pos{41, 1}));

  // Down from {41, 1} lands on the tail {11, 2} again, with 41 still remembered. The step left to
  // 10 must drop that memory, or the next Down would jump to {41, 3} instead of {10, 3}.
  Exec(E, Cmd::cmdMoveCaretDown, {Int64(1), false});
  Exec(E, Cmd::cmdMoveCaretLeft, {false});
  EXPECT_EQ(CaretPos(E), (Pos{10, 2}));
  Exec(E, Cmd::cmdMoveCaretDown, {Int64(1), false});
  EXPECT_EQ(CaretPos(E), (Pos{10, 3})) << "a horizontal move forgets the ghost column";
  Exec(E, Cmd::cmdMoveCaretDown, {Int64(1), true});
  EXPECT_EQ(CaretPos(E), (Pos{10, 4}));
  EXPECT_EQ(SidekickPos(E), (Pos{10, 3})) << "Shift+Down selects";
}

TEST(EditorCommands, LineWordAndSelectionCommands) {
  Ref<TxEditor> E = MakeTestEditor(Numbered(12, 3));
  // This command takes the character first and then the line, while cmdMoveSelectionTo11 below
  // takes the line first: its 2, 3, 4, 1 puts the caret at {3, 2} and the sidekick at {1, 4}.
  Exec(E, Cmd::cmdMoveCaretToLine, {Int64(1), Int64(10)});
  EXPECT_EQ(CaretPos(E), (Pos{1, 10}));
  EXPECT_TRUE(E->getSelectedTextIsEmpty());
  Exec(E, Cmd::cmdMoveSelectionTo11, {Int64(2), Int64(3), Int64(4), Int64(1)});
  EXPECT_EQ(CaretPos(E), (Pos{3, 2}));
  EXPECT_EQ(SidekickPos(E), (Pos{1, 4}));

  Ref<TxEditor> W = MakeTestEditor(u"x = 1\nnext");
  std::vector<Pos> Stops;
  for (int I = 0; I < 4; ++I) {
    Exec(W, Cmd::cmdMoveCaretToBeginOfNextWord, {false});
    Stops.push_back(CaretPos(W));
  }
  EXPECT_EQ(Stops, (std::vector<Pos>{{3, 1}, {5, 1}, {6, 1}, {1, 2}}));
  Exec(W, Cmd::cmdMoveCaretToBeginOfPrevWord, {true});
  EXPECT_EQ(CaretPos(W), (Pos{6, 1})) << "back from a head stops at the tail above";
  EXPECT_EQ(SidekickPos(W), (Pos{1, 2}));
}

TEST(EditorCommands, PagingMovesViewAndCaretByTheVisibleRowsLessOne) {
  // A height of 600 shows 30 rows, so one page is 29. The first page takes the top row from 1 to
  // 30 and the caret from 5 to 34, the second to 59 and 63. View and caret move by the same
  // amount, which keeps the caret on the same row of the window.
  Ref<TxEditor> E = MakeTestEditor(Numbered(200, 5), 400, 600);
  ASSERT_EQ(E->getAverageFullyVisibleLineCountRow(), 30);
  SelectPos(E, {3, 5}, {3, 5});
  Exec(E, Cmd::cmdPageDown, {false});
  EXPECT_EQ(LineOf(E->getFirstFullyVisibleLineRow()), 30);
  EXPECT_EQ(CaretPos(E), (Pos{3, 34}));
  Exec(E, Cmd::cmdPageDown, {true});
  EXPECT_EQ(LineOf(E->getFirstFullyVisibleLineRow()), 59);
  EXPECT_EQ(CaretPos(E), (Pos{3, 63}));
  EXPECT_EQ(SidekickPos(E), (Pos{3, 34}));
  Exec(E, Cmd::cmdPageUp, {false});
  EXPECT_EQ(LineOf(E->getFirstFullyVisibleLineRow()), 30);
  EXPECT_EQ(CaretPos(E), (Pos{3, 34}));
}

TEST(EditorCommands, ScrollingLeavesTheCaret) {
  // Lines of 300 characters are wider than the view, which gives the horizontal commands room to
  // scroll.
  Ref<TxEditor> E = MakeTestEditor(Numbered(200, 300), 400, 600);
  Exec(E, Cmd::cmdScrollLineDown, {Int64(50)});
  EXPECT_EQ(LineOf(E->getFirstFullyVisibleLineRow()), 51);
  EXPECT_EQ(CaretPos(E), (Pos{1, 1})) << "the caret stays out of view";
  // The page is again 29 rows: 51 - 29 = 22.
  Exec(E, Cmd::cmdScrollPageUp);
  EXPECT_EQ(LineOf(E->getFirstFullyVisibleLineRow()), 22);
  // Characters are 8 pixels wide here: 100 drops to 12 * 8 = 96, and one step right adds 8 to give
  // 104. The page to the left would go below zero and stops at 0.
  Exec(E, Cmd::cmdScrollHorzTo, {Int64(100)});
  EXPECT_EQ(E->getWindowLeft(), 96) << "snapped to whole characters";
  Exec(E, Cmd::cmdScrollLineRight);
  EXPECT_EQ(E->getWindowLeft(), 104);
  Exec(E, Cmd::cmdScrollPageLeft);
  EXPECT_EQ(E->getWindowLeft(), 0);
  Exec(E, Cmd::cmdScrollVertTo, {Int64(20 * 99 + 7)});
  EXPECT_EQ(LineOf(E->getFirstFullyVisibleLineRow()), 100);
  EXPECT_EQ(CaretPos(E), (Pos{1, 1}));
}

TEST(EditorCommands, MoveSelectionWithScrollShowsContext) {
  Ref<TxEditor> E = MakeTestEditor(Numbered(200, 5), 400, 200);
  Exec(E, Cmd::cmdScrollVertTo, {Int64(20 * 49)});
  ASSERT_EQ(LineOf(E->getFirstFullyVisibleLineRow()), 50);
  Exec(E, Cmd::cmdMoveSelectionToWithScroll, {Int64(1), Int64(50), Int64(3), Int64(50), Int64(1)});
  EXPECT_EQ(LineOf(E->getFirstFullyVisibleLineRow()), 48) << "two rows above the selection show";
  Exec(E, Cmd::cmdMoveSelectionToWithScroll, {Int64(1), Int64(57), Int64(3), Int64(57), Int64(-1)});
  EXPECT_EQ(LineOf(E->getLastFullyVisibleLineRow()), 59) << "two rows below the selection show";
}

TEST(EditorCommands, Deletions) {
  Ref<TxEditor> E = MakeTestEditor(u"l1\nl2\nl3\nl4\nl5\nl6\nl7");
  SelectPos(E, {1, 5}, {1, 5});
  Exec(E, Cmd::cmdDeleteLeftChar);
  EXPECT_EQ(Lines(E), (std::vector<String>{u"l1", u"l2", u"l3", u"l4l5", u"l6", u"l7"}));
  EXPECT_EQ(CaretPos(E), (Pos{3, 4}));
  Exec(E, Cmd::cmdMoveCaretToEndOfDocument, {false});
  Exec(E, Cmd::cmdDeleteRightChar);
  EXPECT_EQ(Lines(E).size(), 6u) << "nothing after the end of the document";
  Exec(E, Cmd::cmdDeleteCurrentLine);
  EXPECT_EQ(Lines(E), (std::vector<String>{u"l1", u"l2", u"l3", u"l4l5", u"l6", u""})) << "the last line empties";
  SelectPos(E, {2, 2}, {2, 2});
  Exec(E, Cmd::cmdDeleteCurrentLine);
  EXPECT_EQ(Lines(E), (std::vector<String>{u"l1", u"l3", u"l4l5", u"l6", u""}));

  Ref<TxEditor> F = MakeTestEditor(u"l1\nl2\nl3\nl4\nl5\nl6\nl7");
  SelectPos(F, {1, 6}, {2, 3});
  Exec(F, Cmd::cmdDeleteSelectedLines);
  EXPECT_EQ(Lines(F), (std::vector<String>{u"l1", u"l2", u"l7"})) << "the head of line 6 takes line 6 too";
  F->setIsReadOnly(true);
  Exec(F, Cmd::cmdDeleteLeftChar);
  Exec(F, Cmd::cmdText, {String(u"x")});
  EXPECT_EQ(Lines(F).size(), 3u);
}

TEST(EditorCommands, Indentation) {
  Ref<TxEditor> E = MakeTestEditor(u"l1\nl2\nl3\nl4\n\nl6\nl7");
  E->setIndentUsingSpaces(false);
  SelectPos(E, {1, 6}, {2, 3});
  Exec(E, Cmd::cmdIncreaseIndent);
  EXPECT_EQ(Lines(E), (std::vector<String>{u"l1", u"l2", u"\tl3", u"\tl4", u"\t", u"l6", u"l7"}));
  EXPECT_EQ(CaretPos(E), (Pos{1, 3}));
  EXPECT_EQ(SidekickPos(E), (Pos{2, 5}));

  // One level is taken from each line: the single tab of "a" goes, "c" keeps one of its two tabs,
  // and the two blanks before "b" stay.
  Ref<TxEditor> D = MakeTestEditor(u"\ta\n  b\n\t\tc");
  SelectPos(D, {3, 3}, {1, 1});
  Exec(D, Cmd::cmdDecreaseIndent);
  EXPECT_EQ(Lines(D), (std::vector<String>{u"a", u"  b", u"\tc"}));
}

// Logs the calls in order, with the text passed to Before, so that a test can tell both whether
// and when the editor called. The test keeps its own reference to read Calls after handing the
// object to the editor.
class TyRecordingSmartCompletion : public TxObject, public virtual IxXMLSmartCompletion {
 public:
  void Before(StringView Text) override { Calls.push_back(u"Before:" + String(Text)); }
  void After() override { Calls.push_back(u"After"); }
  std::vector<String> Calls;
};

TEST(EditorCommands, TypingOverwriteAndTheSmartCompletion) {
  Ref<TxEditor> E = MakeTestEditor(u"abc");
  const Ref<TyRecordingSmartCompletion> S = New<TyRecordingSmartCompletion>();
  E->setXMLSmartCompletion(S);
  SelectPos(E, {2, 1}, {2, 1});
  Exec(E, Cmd::cmdToggleOverwrite);
  EXPECT_TRUE(E->getOverwrite());
  // The second parameter asks for the smart completion, which is called once before and once after
  // the text goes in. The typed x takes the place of b.
  Exec(E, Cmd::cmdText, {String(u"x"), true});
  EXPECT_EQ(Lines(E), (std::vector<String>{u"axc"})) << "overwrite replaces the next character";
  EXPECT_EQ(S->Calls, (std::vector<String>{u"Before:x", u"After"}));
  Exec(E, Cmd::cmdMoveCaretToEndOfLine, {false});
  Exec(E, Cmd::cmdText, {String(u"yz")});
  EXPECT_EQ(Lines(E), (std::vector<String>{u"axcyz"})) << "at a tail overwrite inserts";
  EXPECT_EQ(S->Calls.size(), 2u) << "without the second parameter no smart completion";
  Exec(E, Cmd::cmdDeleteLeftChar);
  EXPECT_EQ(S->Calls.back(), u"After");
  // The log ends with a Before that carries no text, since deleting a line types nothing.
  Exec(E, Cmd::cmdDeleteCurrentLine);
  EXPECT_EQ(S->Calls.back(), u"Before:") << "deleting lines calls no After";
}

TEST(EditorCommands, UndoAndRedo) {
  Ref<TxEditor> E = MakeTestEditor(u"");
  // The characters go in through the key event rather than as cmdText, so the test covers the path
  // from the keyboard to the undo steps.
  E->KeyPressEvent(u'a', 0);
  E->KeyPressEvent(u'b', 0);
  EXPECT_EQ(Lines(E), (std::vector<String>{u"ab"}));
  Exec(E, Cmd::cmdUndo);
  EXPECT_EQ(Lines(E), (std::vector<String>{u"a"})) << "one undo step per keystroke";
  Exec(E, Cmd::cmdRedo);
  EXPECT_EQ(Lines(E), (std::vector<String>{u"ab"}));
  E->setIsReadOnly(true);
  Exec(E, Cmd::cmdUndo);
  EXPECT_EQ(Lines(E), (std::vector<String>{u"ab"})) << "read-only refuses undo";
}

TEST(EditorCommands, BookmarksToggleAndGo) {
  Ref<TxEditor> E = MakeTestEditor(Numbered(6, 2));
  Integer Repaints = 0;
  E->InputHooks.Invalidate = [&] { ++Repaints; };
  // The bookmark is set with the caret at character 2, but going to it lands on character 1: only
  // the line counts.
  SelectPos(E, {2, 2}, {2, 2});
  Exec(E, Cmd::cmdCreateBookmark, {Int64(1)});
  SelectPos(E, {2, 4}, {2, 4});
  Exec(E, Cmd::cmdCreateBookmark, {Int64(1)});
  Exec(E, Cmd::cmdMoveCaretToBeginOfDocument, {false});
  Exec(E, Cmd::cmdGoToBookmark, {Int64(1)});
  EXPECT_EQ(CaretPos(E), (Pos{1, 4})) << "the bookmark moved to line 4";
  Exec(E, Cmd::cmdCreateBookmark, {Int64(1)});
  Exec(E, Cmd::cmdMoveCaretToLine, {Int64(2), Int64(6)});
  Exec(E, Cmd::cmdGoToBookmark, {Int64(1)});
  EXPECT_EQ(CaretPos(E), (Pos{2, 6})) << "toggled off: nothing to go to";
  EXPECT_EQ(Repaints, 3);
}

TEST(EditorCommands, HyperlinkModeNeedsTheOption) {
  Ref<TxEditor> E = MakeTestEditor(u"a");
  Exec(E, Cmd::cmdShowHyperlinks);
  EXPECT_FALSE(E->getIsHyperlinksVisible());
  E->setTextOptions(TextOptionBit(TxTextOption::toHyperlinkDetection));
  E->KeyDownEvent(VK_CONTROL, ssCtrl);
  EXPECT_TRUE(E->getIsHyperlinksVisible());
  E->KeyUpEvent(VK_CONTROL, 0);
  EXPECT_FALSE(E->getIsHyperlinksVisible());
  E->setTextOptions(0);
  // With the option off the show command is refused, so the setter is used to try hiding without
  // the option.
  E->setIsHyperlinksVisible(true);
  Exec(E, Cmd::cmdHideHyperlinks);
  EXPECT_FALSE(E->getIsHyperlinksVisible());
}

TEST(EditorCommands, ClipboardCopyCutAndPaste) {
  Ref<TxEditor> E = MakeTestEditor(u"one two");
  // A known text on the clipboard shows that copying an empty selection leaves the old content
  // alone instead of clearing it.
  ClipboardCopyText(u"kept");
  Exec(E, Cmd::cmdCopyToClipboard);
  EXPECT_EQ(ClipboardPasteText(), u"kept") << "an empty selection copies nothing";
  E->setIsReadOnly(true);
  SelectPos(E, {4, 1}, {1, 1});
  Exec(E, Cmd::cmdCopyToClipboard);
  EXPECT_EQ(ClipboardPasteText(), u"one") << "read-only editors copy";
  Exec(E, Cmd::cmdCutToClipboard);
  EXPECT_EQ(Lines(E), (std::vector<String>{u"one two"})) << "read-only editors do not cut";
  E->setIsReadOnly(false);
  E->setTextOptions(TextOptionBit(TxTextOption::toBlockUndoRedo));
  Exec(E, Cmd::cmdCutToClipboard);
  EXPECT_EQ(Lines(E), (std::vector<String>{u" two"}));
  Exec(E, Cmd::cmdMoveCaretToEndOfDocument, {false});
  Exec(E, Cmd::cmdPasteFromClipboard);
  EXPECT_EQ(Lines(E), (std::vector<String>{u" twoone"}));
  // Undo runs backwards through the two edits: first the paste at the end, then the cut at the
  // begin.
  Exec(E, Cmd::cmdUndo);
  EXPECT_EQ(Lines(E), (std::vector<String>{u" two"})) << "a paste is one undo step";
  Exec(E, Cmd::cmdUndo);
  EXPECT_EQ(Lines(E), (std::vector<String>{u"one two"})) << "a cut is one undo step";
  Exec(E, Cmd::cmdCopyURLToClipboard);
  EXPECT_EQ(ClipboardPasteText(), E->getURL()->getToStr());
}

// A cut whose copy does not reach the clipboard raises and keeps the text.
TEST(EditorCommands, ACutThatCannotCopyDeletesNothing) {
  Ref<TxEditor> E = MakeTestEditor(u"one two");
  SelectPos(E, {4, 1}, {1, 1});
  // Windows lets one window at a time hold the clipboard open. While this one does, the editor
  // cannot open it and the copy half of the cut fails.
  HWND Other = CreateMessageWindow([](TMessage&) {});
  ASSERT_TRUE(OpenClipboard(Other));
  EXPECT_THROW(Exec(E, Cmd::cmdCutToClipboard), QuillException);
  // Closed before the remaining checks, or the clipboard would stay blocked for the tests that
  // follow.
  CloseClipboard();
  DestroyMessageWindow(Other);
  EXPECT_EQ(Lines(E), (std::vector<String>{u"one two"}));
  // The exception passes through the block that Exec opened, which must be closed on the way out.
  EXPECT_EQ(E->getBlockUpdateDepth(TxEditorBlockUpdate::BlockUpdateCanvas), 0);
}

}  // namespace
