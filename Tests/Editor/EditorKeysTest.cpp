// The editing interpreter's key and character tables.
#include <gtest/gtest.h>

#include "Editor/EditorCMDInterpreterED_xT.h"
#include "EditorSupport.h"
#include "Platform/Gui/Messages_y.h"

namespace {

using Cmd = TxEditorCommand;

// The command and its first three parameters (a missing one reads as 0).
void ExpectCommand(const Ref<IxEditorCMD>& C, Cmd Command, const std::vector<TyVariant>& Params,
                   const std::string& Where) {
  EXPECT_EQ(C->getCommand(), Command) << Where;
  // The loop index starts at 0 while getParams counts from 1, hence the + 1. Three parameters are
  // compared even when a row lists none, so a row with {} demands three zeros and a command
  // carrying an extra parameter fails.
  for (size_t I = 0; I < 3; ++I) {
    const TyVariant Want = I < Params.size() ? Params[I] : TyVariant(Int64(0));
    EXPECT_EQ(C->getParams(static_cast<Integer>(I + 1)), Want) << Where << " parameter " << I + 1;
  }
}

struct KeyCase {
  uint16_t Key;
  TxShiftState Keys;
  Cmd Command;
  std::vector<TyVariant> Params;
};

// The rows share one editor and one interpreter and run before the editor's state is altered. The
// checks after the loop change selection, hyperlinks and shortcuts in turn and do not undo them,
// so their order matters.
TEST(EditorKeys, KeyDownTable) {
  Ref<TxEditor> E = MakeTestEditor(u"one\ntwo");
  const Ref<IxEditorCMDInterpreter> ED = New<TxEditorCMDInterpreterED>(*E);
  // Two refusals are told apart: a plain K gives cmdNone, K with Alt gives cmdUnknown. How
  // strictly the state is matched differs by key: Ctrl+Shift+D still deletes lines, whereas
  // Ctrl+Shift+A and Ctrl+Z with ssLeft no longer count as the shortcut.
  const std::vector<KeyCase> Cases = {
      {VK_BACK, ssCtrl | ssAlt, Cmd::cmdDeleteLeftChar, {}},
      {VK_SPACE, ssCtrl, Cmd::cmdShowCodeCompletionAlternatives, {}},
      {VK_SPACE, 0, Cmd::cmdNone, {}},
      {VK_PRIOR, ssShift, Cmd::cmdPageUp, {true}},
      {VK_NEXT, 0, Cmd::cmdPageDown, {false}},
      {VK_HOME, ssCtrl, Cmd::cmdMoveCaretToBeginOfDocument, {false}},
      {VK_HOME, ssCtrl | ssShift, Cmd::cmdMoveCaretToBeginOfDocument, {true}},
      {VK_HOME, 0, Cmd::cmdMoveCaretToBeginOfNonWhitespace, {false}},
      {VK_END, ssShift, Cmd::cmdMoveCaretToEndOfNonWhitespace, {true}},
      {VK_END, ssCtrl, Cmd::cmdMoveCaretToEndOfDocument, {false}},
      {VK_LEFT, ssCtrl, Cmd::cmdMoveCaretToBeginOfPrevWord, {false}},
      {VK_RIGHT, ssShift, Cmd::cmdMoveCaretRight, {true}},
      {VK_RIGHT, ssCtrl | ssShift, Cmd::cmdMoveCaretToBeginOfNextWord, {true}},
      {VK_UP, 0, Cmd::cmdMoveCaretUp, {Int64(1), false}},
      {VK_UP, ssCtrl, Cmd::cmdScrollLineUp, {Int64(1)}},
      {VK_UP, ssCtrl | ssShift, Cmd::cmdScrollLineUp, {Int64(1)}},
      {VK_DOWN, ssShift, Cmd::cmdMoveCaretDown, {Int64(1), true}},
      {VK_DOWN, ssCtrl, Cmd::cmdScrollLineDown, {Int64(1)}},
      {VK_INSERT, 0, Cmd::cmdToggleOverwrite, {}},
      {VK_INSERT, ssShift, Cmd::cmdNone, {}},
      {VK_DELETE, ssShift, Cmd::cmdDeleteCurrentLine, {}},
      {VK_DELETE, ssCtrl | ssAlt, Cmd::cmdDeleteRightChar, {}},
      {'A', ssCtrl, Cmd::cmdSelectDocument, {}},
      {'A', ssCtrl | ssShift, Cmd::cmdUnknown, {}},
      {'C', ssCtrl, Cmd::cmdCopyToClipboard, {}},
      {'D', ssCtrl, Cmd::cmdDeleteSelectedLines, {}},
      {'D', ssCtrl | ssShift, Cmd::cmdDeleteSelectedLines, {}},
      {'V', ssCtrl, Cmd::cmdPasteFromClipboard, {}},
      {'X', ssCtrl, Cmd::cmdCutToClipboard, {}},
      {'Y', ssCtrl, Cmd::cmdRedo, {}},
      {'Z', ssCtrl, Cmd::cmdUndo, {}},
      {'Z', ssCtrl | ssLeft, Cmd::cmdUnknown, {}},
      {'K', 0, Cmd::cmdNone, {}},
      {'K', ssAlt, Cmd::cmdUnknown, {}},
      {VK_CONTROL, ssCtrl, Cmd::cmdShowHyperlinks, {}},
      {VK_SHIFT, ssCtrl | ssShift, Cmd::cmdShowHyperlinks, {}},
      {VK_SHIFT, ssShift, Cmd::cmdNone, {}},
  };
  for (const KeyCase& K : Cases)
    ExpectCommand(ED->MapKeyDown(K.Key, K.Keys), K.Command, K.Params,
                  "key " + std::to_string(K.Key) + " keys " + std::to_string(K.Keys));

  // A selection turns Shift+Delete into a plain delete; shown hyperlinks
  // make a second Ctrl the start value.
  E->getMarkupSelection()->MoveTo(E->getMarkupDocument()->CreateMarkupPoint(3, 1),
                                  E->getMarkupDocument()->CreateMarkupPoint(1, 1));
  ExpectCommand(ED->MapKeyDown(VK_DELETE, ssShift), Cmd::cmdDeleteRightChar, {}, "Shift+Delete on a selection");
  E->setIsHyperlinksVisible(true);
  ExpectCommand(ED->MapKeyDown(VK_CONTROL, ssCtrl), Cmd::cmdUnknown, {}, "Ctrl with hyperlinks shown");
  E->setAutoShortCuts(false);
  ExpectCommand(ED->MapKeyDown('A', ssCtrl), Cmd::cmdUnknown, {}, "Ctrl+A without shortcuts");
}

TEST(EditorKeys, CtrlShiftGTypesANewGUIDAndCtrlAltNResizesTheMainWindow) {
  Ref<TxEditor> E = MakeTestEditor(u"");
  const Ref<IxEditorCMDInterpreter> ED = New<TxEditorCMDInterpreterED>(*E);
  const Ref<IxEditorCMD> G1 = ED->MapKeyDown('G', ssCtrl | ssShift), G2 = ED->MapKeyDown('G', ssCtrl | ssShift);
  ASSERT_EQ(G1->getCommand(), Cmd::cmdText);
  const String T = VariantToString(G1->getParams(1));
  // 32 hexadecimal digits, 4 hyphens and 2 braces make 38. The ASSERT ends the test on another
  // length, before T[15] is read.
  ASSERT_EQ(T.size(), 38u);
  EXPECT_EQ(T[0], u'{');
  // Index 15 is the first digit of the third group: brace at 0, eight digits at 1 to 8, hyphen at
  // 9, four digits at 10 to 13, hyphen at 14.
  EXPECT_EQ(T[15], u'4') << "a version-4 GUID";
  EXPECT_NE(T, VariantToString(G2->getParams(1)));
  EXPECT_EQ(G1->getParams(2), TyVariant(Int64(0))) << "no smart completion";

  Integer W = 0, H = 0;
  SetEditorMainWindowResizer([&](Integer Width, Integer Height) {
    W = Width;
    H = Height;
  });
  // No command is executed here: mapping the key calls the resizer itself, and cmdNone leaves the
  // caller with nothing to do.
  EXPECT_EQ(ED->MapKeyDown('N', ssCtrl | ssAlt)->getCommand(), Cmd::cmdNone);
  // The resizer is set through a free function and its lambda refers to the locals W and H, so it
  // has to be removed before this test returns.
  SetEditorMainWindowResizer(nullptr);
  EXPECT_EQ(W, 884);
  EXPECT_EQ(H, 728);
}

TEST(EditorKeys, KeyUpHidesShownHyperlinksOnceCtrlIsReleased) {
  Ref<TxEditor> E = MakeTestEditor(u"");
  const Ref<IxEditorCMDInterpreter> ED = New<TxEditorCMDInterpreterED>(*E);
  EXPECT_EQ(ED->MapKeyUp(VK_CONTROL, 0)->getCommand(), Cmd::cmdNone);
  E->setIsHyperlinksVisible(true);
  // Mapping only reports the command. The flag stays set because cmdHideHyperlinks is not
  // executed, which is why the K release below can expect it again.
  EXPECT_EQ(ED->MapKeyUp(VK_CONTROL, 0)->getCommand(), Cmd::cmdHideHyperlinks);
  EXPECT_EQ(ED->MapKeyUp(VK_SHIFT, ssCtrl)->getCommand(), Cmd::cmdUnknown) << "Shift released, Ctrl still down";
  // What counts is that Ctrl is missing from the state, not which key was released: K with Alt
  // hides the links just as Ctrl itself does.
  EXPECT_EQ(ED->MapKeyUp('K', ssAlt)->getCommand(), Cmd::cmdHideHyperlinks);
}

TEST(EditorKeys, CharacterTable) {
  Ref<TxEditor> E = MakeTestEditor(u"one\ntwo");
  const Ref<IxEditorCMDInterpreter> ED = New<TxEditorCMDInterpreterED>(*E);
  ExpectCommand(ED->MapKeyPress(u'\t', 0), Cmd::cmdText, {E->getIndentation()}, "Tab, empty selection");
  ExpectCommand(ED->MapKeyPress(u'\t', ssShift), Cmd::cmdDecreaseIndent, {}, "Shift+Tab");
  ExpectCommand(ED->MapKeyPress(u'\r', 0), Cmd::cmdText, {String(u"\r\n")}, "Enter");
  ExpectCommand(ED->MapKeyPress(u'a', ssShift), Cmd::cmdText, {String(u"a"), true}, "a letter");
  E->getMarkupSelection()->MoveTo(E->getMarkupDocument()->CreateMarkupPoint(2, 2),
                                  E->getMarkupDocument()->CreateMarkupPoint(2, 1));
  ExpectCommand(ED->MapKeyPress(u'\t', 0), Cmd::cmdIncreaseIndent, {}, "Tab over two lines");
  ExpectCommand(ED->MapKeyPress(u'\t', ssShift), Cmd::cmdDecreaseIndent, {}, "Shift+Tab over two lines");
}

}  // namespace
