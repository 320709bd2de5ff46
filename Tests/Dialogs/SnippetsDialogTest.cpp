// "Manage Snippets" on the offscreen screens against a temporary settings
// folder: new, clone and delete write through to "Snippets.xml" at once;
// Cancel restores the node exactly as shown, OK keeps the changes.
#include <gtest/gtest.h>

#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/SnippetsDialog_y.h"
#include "Settings/Settings_y.h"
#include "Settings/SettingsTestSupport.h"
#include "System/MainThreadDispatcher_y.h"

namespace {

class SnippetsDialog : public ::testing::Test {
 protected:
  ~SnippetsDialog() override { ReleaseSettings(); }
  static Ref<IXMLDOMNode> Snippets() { return GetSettings()->Open(u"Snippets.xml", false)->Open(u"/VX:snippets"); }
  TySettingsFolders Folders;
};

TEST_F(SnippetsDialog, NewCloneAndDeleteWriteThroughAndCancelRestoresTheNode) {
  TySnippetsDialog D(nullptr, nullptr);
  EXPECT_EQ(D.Caption(), u"Manage Snippets");
  // First showing: two new snippets, the second given a shortcut and text,
  // cloned, then the first deleted; OK keeps it all.
  PostToMainThread([&] {
    D.ActionManagerWUpdate();
    EXPECT_FALSE(D.CloneAction->Enabled()) << "no current row";
    EXPECT_FALSE(D.ShortcutView->getWinControl()->GetEnabled());
    D.NewAction->Execute();
    D.NewAction->Execute();
    D.ActionManagerWUpdate();
    EXPECT_TRUE(D.CloneAction->Enabled());
    const Ref<IyStringList> L = D.SnippetsModel->getAsMV()->getAsList();
    L->setValueByIndex(1, 1, u"Ctrl+Alt+K");
    L->setValueByIndex(1, 2, u"<b>|</b>");
    D.SnippetsModel->getAsMV()->Update(false);
    D.NameListView->setCurrentIndex(1);
    D.CloneAction->Execute();
    D.NameListView->setCurrentIndex(0);
    D.DeleteAction->Execute();
    D.OKAction->Execute();
  });
  EXPECT_EQ(D.ShowModal(), mrOk);
  Ref<IyStringList> L = D.SnippetsModel->getAsMV()->getAsList();
  ASSERT_EQ(L->getCount0(), 2);
  for (Integer I = 0; I < 2; ++I) {
    EXPECT_EQ(L->getValueByIndex(I, 0), u"Untitled");
    EXPECT_EQ(L->getValueByIndex(I, 1), u"Ctrl+Alt+K") << "the clone keeps the shortcut";
    EXPECT_EQ(L->getValueByIndex(I, 2), u"<b>|</b>");
  }
  const String Kept = Snippets()->Get_xml();
  // Second showing: rename, delete, add; Cancel puts everything back.
  PostToMainThread([&] {
    const Ref<IyStringList> M = D.SnippetsModel->getAsMV()->getAsList();
    M->setValueByIndex(0, 0, u"Bold");
    D.NameListView->setCurrentIndex(1);
    D.DeleteAction->Execute();
    D.NewAction->Execute();
    EXPECT_NE(Snippets()->Get_xml(), Kept) << "the changes are in the node at once";
    D.CancelAction->Execute();
  });
  EXPECT_EQ(D.ShowModal(), mrCancel);
  EXPECT_EQ(Snippets()->Get_xml(), Kept);
}

TEST_F(SnippetsDialog, TheRegistrysDialogIsSizeableOnTheModelGiven) {
  ReleaseDialogs();
  TyModelD Model;
  Model.setXPath(u"VX:snippets");
  Model.setFileName(u"Snippets.xml");
  TySnippetsDialog* D = GetSnippetsDialog(&Model);
  EXPECT_EQ(D->BorderStyle(), bsSizeable);
  PostToMainThread([&] {
    D->NewAction->Execute();
    D->OKAction->Execute();
  });
  D->ShowModal();
  EXPECT_EQ(Model.getAsMV()->getAsList()->getCount0(), 1);
  EXPECT_EQ(Snippets()->Get_childNodes()->Get_length(), 1);
  ReleaseDialogs();
}

}  // namespace
