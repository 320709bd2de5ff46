// The dialogs' commands in the document windows on the offscreen platform:
// the keys, the selection taken into the find box, find next and previous
// without the dialog, the active document while a dialog holds the focus,
// replacing in every open document and going to a line.
#include <gtest/gtest.h>

#include <filesystem>

#include "App/Window/DocumentCommands_y.h"
#include "App/Window/DocumentWindow_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/FindDialogs_y.h"
#include "Dialogs/GoToLineDialog_y.h"
#include "Platform/Gui/Input_y.h"
#include "Settings/Settings_y.h"
#include "Settings/SettingsTestSupport.h"

namespace {

class DocumentCommands : public ::testing::Test {
 protected:
  ~DocumentCommands() override {
    ReleaseDialogs();
    ReleaseSettings();
  }
  Ref<IyURL> Document(const std::string& Name, const std::string& Bytes) {
    const std::filesystem::path P = Folders / "docs" / Name;
    WriteBytes(P, Bytes);
    return New<CyURL>(PathOrURLToURL(UTF8ToCharStrict(P.string())));
  }
  static std::string Caret(TxEditor& E) { return std::to_string(E.getLine()) + ":" + std::to_string(E.getLinepos()); }
  TySettingsFolders Folders;
};

TEST_F(DocumentCommands, TheKeysOpenTheDialogsWithTheSelectionAndFindAgainWithout) {
  TyDocumentWindows Windows;
  ASSERT_EQ(Windows.Open({Document("a.txt", "one two\nthree two\ntwo\n")}, ReadEditorDefaults()), 1);
  TyDocumentWindow* W = Windows.getWindow(0);
  TxEditor& E = W->Editor();
  E.SetFocus();
  TyDocumentCommands& C = Windows.Commands();
  EXPECT_FALSE(C.CanFindAgain()) << "no find text and no selection";
  EXPECT_FALSE(C.FindNext());
  // Ctrl+F with a selection over two lines: the box holds it escaped.
  E.Select11(2, 4, 1, 5);
  SetInputShiftState(ssCtrl);
  W->Perform(CM_CHILDKEY, 'F', 0);
  SetInputShiftState(0);
  TxFindDialog* Find = C.getFindDialog();
  ASSERT_TRUE(Find->Visible());
  EXPECT_EQ(Find->FindWhat->getCurrentText(), u"two\\nthr");
  EXPECT_EQ(Find->QualityBar->getSeverity(), TxQualityBar::sevInvisible);
  // While the dialog holds the focus the document is still the active one.
  Find->FindWhat->setCurrentText(u"two");
  Find->FindAgainAction->Update();
  EXPECT_TRUE(Find->FindAgainAction->Enabled());
  E.GoToLine(1, 1);
  Find->FindAgainAction->Execute();
  EXPECT_EQ(Find->QualityBar->getText(), u"Text was found.");
  EXPECT_EQ(Caret(E), "1:5");  // the match selected, the caret at its start
  // F3 and Shift+F3 search with the dialog's options, the dialog unseen.
  Find->Hide();
  E.SetFocus();
  EXPECT_TRUE(C.Key(114, 0));
  EXPECT_EQ(Caret(E), "2:7");
  EXPECT_TRUE(C.FindNext());
  EXPECT_EQ(Caret(E), "3:1");
  EXPECT_FALSE(Find->Visible());
  EXPECT_TRUE(C.FindPrevious());
  EXPECT_EQ(Caret(E), "2:7");
  EXPECT_EQ(E.getSelectedText(), u"two");
  EXPECT_EQ(Find->QualityBar->getText(), u"Text was found.") << "the unseen search shows nothing";
  // Ctrl+H and Ctrl+Shift+H open the replace dialogs.
  EXPECT_TRUE(C.Key('H', ssCtrl));
  EXPECT_TRUE(C.getSearchReplaceDialog()->Visible());
  EXPECT_TRUE(C.Key('H', ssCtrl | ssShift));
  EXPECT_TRUE(C.getSearchReplaceAllDialog()->Visible());
}

TEST_F(DocumentCommands, ReplaceInAllDocumentsAddsTheCountsAndAnErrorChangesNothing) {
  TyDocumentWindows Windows;
  ASSERT_EQ(Windows.Open({Document("1.txt", "ab ab\n"), Document("2.txt", "none\n"), Document("3.txt", "ab\n")},
                         ReadEditorDefaults()),
            3);
  Windows.getWindow(0)->Editor().SetFocus();
  TxSearchReplaceAllDialog* D = Windows.Commands().getSearchReplaceAllDialog();
  D->FindWhat->setCurrentText(u"ab");
  D->ReplaceWith->setCurrentText(u"x\\ty");
  D->DialogActionManagerWUpdate();
  ASSERT_TRUE(D->ReplaceAllAction->Enabled());
  D->ReplaceAllAction->Execute();
  EXPECT_EQ(D->QualityBar->getText(), u"3 items were replaced.");
  EXPECT_EQ(D->QualityBar->getSeverity(), TxQualityBar::sevSuccess);
  EXPECT_EQ(Windows.getWindow(0)->Editor().getFullText(), u"x\ty x\ty\n") << "the escapes are the editor's";
  EXPECT_EQ(Windows.getWindow(2)->Editor().getFullText(), u"x\ty\n");
  // An invalid expression: its message and underline, no document touched.
  D->RegExprCB->getCheckBoxW()->Click();
  D->FindWhat->setCurrentText(u"x(");
  D->ReplaceAllAction->Execute();
  EXPECT_EQ(D->QualityBar->getSeverity(), TxQualityBar::sevError);
  EXPECT_NE(D->QualityBar->getText(), u"No items were replaced.");
  EXPECT_NE(D->FindWhat->getComboBoxW()->getOffsetErrorUnderline(), -1);
  EXPECT_EQ(Windows.getWindow(0)->Editor().getFullText(), u"x\ty x\ty\n");
  // Nothing to replace anywhere.
  D->FindWhat->setCurrentText(u"zzz");
  D->ReplaceAllAction->Execute();
  EXPECT_EQ(D->QualityBar->getText(), u"No items were replaced.");
}

TEST_F(DocumentCommands, GoToLineMovesTheCaretOfTheDocumentThatHadTheFocus) {
  TyDocumentWindows Windows;
  ASSERT_EQ(Windows.Open({Document("a.txt", "1\n22\n333\n4444\n"), Document("b.txt", "x\n")}, ReadEditorDefaults()), 2);
  TxEditor& E = Windows.getWindow(0)->Editor();
  E.SetFocus();
  Windows.getWindow(0)->Perform(CM_CHILDKEY, 'G', 0);  // without Ctrl: no command
  TGoToLineDialog* G = Windows.Commands().getGoToLineDialog();
  EXPECT_FALSE(G->Visible());
  EXPECT_TRUE(Windows.Commands().Key('G', ssCtrl));
  ASSERT_TRUE(G->Visible());
  G->PositionLineEdit->setText(u"3");
  G->PositionCharEdit->setText(u"2");
  G->GoToLine_OK->Execute();
  EXPECT_FALSE(G->Visible());
  EXPECT_EQ(Caret(E), "3:2");
  EXPECT_EQ(Windows.getActiveWindow(), Windows.getWindow(0)) << "the keys go back to the document";
  EXPECT_EQ(Caret(Windows.getWindow(1)->Editor()), "1:1");
}

}  // namespace
