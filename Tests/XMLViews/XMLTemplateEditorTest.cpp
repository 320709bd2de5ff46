// The template editor: which notifications a load, typing and caret moves
// raise; a loaded template cannot be undone; the clipboard operations and
// their availability; the fixed editor options.
#include <gtest/gtest.h>

#include "Controls/Clipboard_y.h"
#include "Controls/Form_y.h"
#include "Editor/EditorCMD_xT.h"
#include "Editor/XMLCompletion_xI.h"
#include "XMLViews/XMLTemplateEditor_y.h"

namespace {

using TemplateCmd = TxEditorCommand;

// The handlers count notifications and check that the sender is the editor under test. The tests
// compare the counters before and after a step, or with a fixed number where the step must raise
// exactly that many.
class XMLTemplateEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(20, 20, 500, 300);
    Editor = new TyXMLTemplateEditor(&Form);
    Editor->Construct();
    Editor->SetParent(&Form);
    Editor->SetBounds(0, 0, 500, 300);
    Form.Show();
    // The handlers are set after the form is shown, so whatever the setup raises is not counted
    // and each test starts from zero.
    Editor->setOnCaretMove([this](TyXMLTemplateEditor* S) {
      EXPECT_EQ(S, Editor);
      ++Moves;
    });
    Editor->setOnNewTemplate([this](TyXMLTemplateEditor* S) {
      EXPECT_EQ(S, Editor);
      ++Loads;
    });
    Editor->setOnTemplateChange([this](TyXMLTemplateEditor* S) {
      EXPECT_EQ(S, Editor);
      ++Changes;
    });
  }
  // Sends the text as an editor command, so it goes in at the caret and not at the end of the
  // document.
  void Type(StringView Text) { Editor->getEditor()->Exec(NewEditorCMD(TemplateCmd::cmdText, {String(Text)})); }
  TyForm Form{nullptr};
  TyXMLTemplateEditor* Editor = nullptr;
  int Moves = 0, Loads = 0, Changes = 0;
};

TEST_F(XMLTemplateEditor, ALoadIsANewTemplateAndTypingIsAChange) {
  Editor->setXMLTemplate(u"<root>\r\n{repeat}<item/>{endrepeat}\r\n</root>");
  EXPECT_EQ(Loads, 1);
  EXPECT_EQ(Changes, 0) << "the load is not the user's change";
  EXPECT_EQ(Editor->getXMLTemplate(), u"<root>\r\n{repeat}<item/>{endrepeat}\r\n</root>");

  // The load may have moved the caret already, so the count is compared with its value here and
  // not with zero.
  const int MovesBefore = Moves;
  Editor->getEditor()->Exec(NewEditorCMD(TemplateCmd::cmdMoveCaretToEndOfDocument));
  EXPECT_GT(Moves, MovesBefore);
  EXPECT_EQ(Changes, 0) << "a caret move changes nothing";

  Type(u"x");
  // One typed character may raise more than one change, so only a lower bound is checked.
  EXPECT_GE(Changes, 1);
  EXPECT_EQ(Loads, 1);
  // The x stands after the closing tag because the caret was moved to the end first.
  EXPECT_NE(Editor->getXMLTemplate().find(u"</root>x"), String::npos);

  // A second load is again one new template and no change, and the text
  // handler is back for the next keystroke.
  const int ChangesBefore = Changes;
  Editor->setXMLTemplate(u"<a/>");
  EXPECT_EQ(Loads, 2);
  EXPECT_EQ(Changes, ChangesBefore);
  Type(u"y");
  EXPECT_GT(Changes, ChangesBefore);
}

TEST_F(XMLTemplateEditor, ALoadedTemplateCannotBeUndone) {
  // Gives the editor something to undo, which the load then has to discard.
  Type(u"typed before");
  Editor->setXMLTemplate(u"<loaded/>");
  TxEditor* E = Editor->getEditor();
  EXPECT_FALSE(VariantToBoolean(E->Query(TxEditorQuery::cmdCanUndo)));
  // Undo is run although the query says no: it must leave the loaded text alone and not bring back
  // what was typed before.
  E->Exec(NewEditorCMD(TemplateCmd::cmdUndo));
  EXPECT_EQ(Editor->getXMLTemplate(), u"<loaded/>");
  // What is typed after the load can be undone, back to the load.
  E->Exec(NewEditorCMD(TemplateCmd::cmdMoveCaretToEndOfDocument));
  Type(u"z");
  EXPECT_TRUE(VariantToBoolean(E->Query(TxEditorQuery::cmdCanUndo)));
  E->Exec(NewEditorCMD(TemplateCmd::cmdUndo));
  EXPECT_EQ(Editor->getXMLTemplate(), u"<loaded/>");
}

TEST_F(XMLTemplateEditor, AnEmptyTemplateLeavesAnEmptyEditor) {
  Editor->setXMLTemplate(u"<a/>");
  Editor->setXMLTemplate(u"");
  EXPECT_EQ(Editor->getXMLTemplate(), u"");
  EXPECT_TRUE(Editor->getEditor()->getFullTextIsEmpty());
  // An empty template is a load like the others and raises its own notification.
  EXPECT_EQ(Loads, 2);
}

TEST_F(XMLTemplateEditor, TheClipboardOperationsNeedASelectionOrText) {
  TxEditor* E = Editor->getEditor();
  bool Pastable = false;
  // Replaces the editor's question to the clipboard with a switch of the test, so the availability
  // of paste does not depend on what the desktop's clipboard holds.
  E->ClipboardCanPasteText = [&] { return Pastable; };
  Editor->setXMLTemplate(u"<a>text</a>");
  EXPECT_FALSE(Editor->CanCopyToClipboard());
  EXPECT_FALSE(Editor->CanCutToClipboard());
  EXPECT_FALSE(Editor->CanPasteFromClipboard()) << "the clipboard holds no text";

  E->Exec(NewEditorCMD(TemplateCmd::cmdSelectDocument));
  // Both are assertions, since the copy and the cut below rely on the selection.
  ASSERT_TRUE(Editor->CanCopyToClipboard());
  ASSERT_TRUE(Editor->CanCutToClipboard());
  Editor->CopyToClipboard();
  EXPECT_EQ(ClipboardPasteText(), u"<a>text</a>");
  const int ChangesBefore = Changes;
  Editor->CutToClipboard();
  EXPECT_EQ(Editor->getXMLTemplate(), u"");
  EXPECT_GT(Changes, ChangesBefore) << "a cut is the user's change";

  // The switch only answers whether paste is possible; the text pasted is the one the cut has just
  // put on the clipboard.
  Pastable = true;
  EXPECT_TRUE(Editor->CanPasteFromClipboard());
  Editor->PasteFromClipboard();
  EXPECT_EQ(Editor->getXMLTemplate(), u"<a>text</a>");
}

TEST_F(XMLTemplateEditor, WithoutHandlersNothingButTheEditorChanges) {
  // With empty handlers a load, typing and a caret move must still work, so the editor has to cope
  // with a handler that is not set.
  Editor->setOnCaretMove(nullptr);
  Editor->setOnNewTemplate(nullptr);
  Editor->setOnTemplateChange(nullptr);
  Editor->setXMLTemplate(u"<a/>");
  Type(u"b");
  Editor->getEditor()->Exec(NewEditorCMD(TemplateCmd::cmdMoveCaretToEndOfDocument));
  EXPECT_EQ(Moves + Loads + Changes, 0);
  // The b comes first because a load leaves the caret at the start of the text and the move to the
  // end follows only after the typing.
  EXPECT_EQ(Editor->getXMLTemplate(), u"b<a/>");
}

TEST_F(XMLTemplateEditor, TheEditorOptionsAreFixed) {
  TxEditor* E = Editor->getEditor();
  EXPECT_EQ(E->getIndentationOptions(), 7);
  EXPECT_EQ(E->getMarginOptions(), 7);
  EXPECT_FALSE(HasXMLCompletionOption(E->getXMLCompletionOptions(), TxXMLCompletionOption::coLearnStructure));
  EXPECT_TRUE(HasXMLCompletionOption(E->getXMLCompletionOptions(), TxXMLCompletionOption::coAddClosingTag));
  // The whole value is compared, so a further text option switched on would fail here as well.
  EXPECT_EQ(E->getTextOptions(), TextOptionBit(TxTextOption::toBlockUndoRedo) | TextOptionBit(TxTextOption::toFolding));
  EXPECT_FALSE(E->getIsReadOnly());
}

}  // namespace
