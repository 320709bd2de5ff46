// "Open URL": the typed text's normalising and the Open button's rule, the
// history in "Workspace.xml" (newest first, ten at most, no password) and
// dropped files; the save-all dialog's ticks and its Yes button.
#include <gtest/gtest.h>

#include <algorithm>

#include "Controls/DragDrop_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/OpenURLDialog_y.h"
#include "Dialogs/SaveAllFilesDialog_y.h"
#include "Settings/Settings_y.h"
#include "Settings/SettingsTestSupport.h"
#include "System/Format_y.h"

namespace {

std::string UrlCaseText(StringView S) { return std::string(S.begin(), S.end()); }

TEST(OpenURLText, NormalisesQuotedPathsAndOpensOnlyFiles) {
  const struct {
    StringView Typed;
    StringView Normal;  // empty: cannot be normalised
    bool CanOpen;
  } Cases[] = {
      {u"  \"/tmp/my doc.xml\"  ", u"file:///tmp/my%20doc.xml", true},
      {u"'/tmp/a.xml'", u"file:///tmp/a.xml", true},
      // Single quotes come off before double quotes, not the other way.
      {u"'\"/tmp/a.xml\"'", u"file:///tmp/a.xml", true},
      {u"/tmp/x/../b.xml", u"file:///tmp/b.xml", true},
      {u"file:///tmp/folder/", u"file:///tmp/folder/", false},
      {u"https://example.org/d/e.xml", u"https://example.org/d/e.xml", true},
      {u"urn:x:y", u"urn:x:y", false},
      {u"   ", u"", false},
      {u"\"\"", u"", false},
  };
  for (const auto& C : Cases) {
    String Normal;
    NormalizeTypedURL(C.Typed, Normal);
    EXPECT_EQ(Normal, C.Normal) << UrlCaseText(C.Typed);
    EXPECT_EQ(CanOpenTypedURL(C.Typed), C.CanOpen) << UrlCaseText(C.Typed);
  }
  EXPECT_EQ(URLWithoutPassword(u"sftp://me:secret@host/a.xml"), u"sftp://me@host/a.xml");
  EXPECT_EQ(URLWithoutPassword(u"file:///tmp/a.xml"), u"file:///tmp/a.xml");
}

class OpenURLDialog : public ::testing::Test {
 protected:
  ~OpenURLDialog() override {
    ReleaseDialogs();
    ReleaseSettings();
  }
  static std::vector<String> History() {
    std::vector<String> Texts;
    const Ref<IXMLDOMNodeList> Items =
        GetSettings()->Open(u"Workspace.xml", false)->Open(u"/" + String(URLHistoryXPath))->Get_childNodes();
    for (Integer I = 0; I < Items->Get_length(); ++I) Texts.push_back(Items->Get_item(I)->Get_text());
    return Texts;
  }
  TySettingsFolders Folders;
};

TEST_F(OpenURLDialog, OpenTakesTheNormalFormAndKeepsTenURLsNewestFirst) {
  TOpenURLDialog* D = GetOpenURLDialog();
  EXPECT_EQ(D->Text(), u"Open URL");
  D->URLComboBoxView->setCurrentText(u"file:///tmp/");
  D->OpenAction->Update();
  EXPECT_FALSE(D->OpenAction->Enabled()) << "a folder is no document";

  D->URLComboBoxView->setCurrentText(u" \"/tmp/my doc.xml\" ");
  D->OpenAction->Update();
  ASSERT_TRUE(D->OpenAction->Enabled());
  D->OpenAction->Execute();
  EXPECT_EQ(D->ModalResult(), mrOk);
  EXPECT_EQ(D->getURL(), u"file:///tmp/my%20doc.xml");
  EXPECT_EQ(History(), std::vector<String>{u"file:///tmp/my%20doc.xml"});

  for (int I = 1; I <= 11; ++I) {
    D->URLComboBoxView->setCurrentText(FormatText(u"/tmp/u%d.xml", {I}));
    D->OpenActionExecute();
  }
  // The same URL again moves to the front; a password is not kept.
  D->URLComboBoxView->setCurrentText(u"/tmp/u5.xml");
  D->OpenActionExecute();
  D->URLComboBoxView->setCurrentText(u"sftp://me:secret@host/p.xml");
  D->OpenActionExecute();
  const std::vector<String> H = History();
  ASSERT_EQ(H.size(), 10u);
  EXPECT_EQ(H[0], u"sftp://me@host/p.xml");
  EXPECT_EQ(H[1], u"file:///tmp/u5.xml");
  EXPECT_EQ(H[2], u"file:///tmp/u11.xml");
  EXPECT_EQ(std::count(H.begin(), H.end(), u"file:///tmp/u5.xml"), 1);
  EXPECT_EQ(std::count(H.begin(), H.end(), u"file:///tmp/u2.xml"), 0) << "the oldest went";
  EXPECT_EQ(D->URLComboBoxView->getItemsCount(), 10);

  // Cancel is always there and closes with Cancel.
  D->CancelAction->Execute();
  EXPECT_EQ(D->ModalResult(), mrCancel);
}

TEST_F(OpenURLDialog, ADropOfFilesPutsTheFirstInTheBox) {
  TOpenURLDialog* D = GetOpenURLDialog();
  D->URLComboBoxView->setCurrentText(u"before");
  bool Accept = true;
  const Ref<IyDragDropEvent> Move = New<CyDragOverURLsEvent>(daMove, 1, 1, TyArrayOfString{u"file:///tmp/a.xml"});
  D->URLComboBoxViewDragDrop(Move.get(), Accept);
  EXPECT_FALSE(Accept) << "only a copy is accepted";
  const Ref<IyDragDropEvent> Over = New<CyDragOverURLsEvent>(daCopy, 1, 1, TyArrayOfString{u"file:///tmp/a.xml"});
  D->URLComboBoxViewDragDrop(Over.get(), Accept);
  EXPECT_TRUE(Accept);
  const Ref<IyDragDropEvent> Drop =
      New<CyDropURLsEvent>(daCopy, 1, 1, TyArrayOfString{u"file:///tmp/first.xml", u"file:///tmp/second.xml"});
  D->URLComboBoxViewDragDrop(Drop.get(), Accept);
  EXPECT_EQ(D->getURL(), u"file:///tmp/first.xml");
}

TEST(SaveAllFilesDialog, YesNeedsATickAndTheListStartsEmptyEachTime) {
  ReleaseDialogs();
  TySaveAllFilesDialog* D = GetSaveAllFilesDialog(nullptr);
  ASSERT_EQ(D->FilesListView->getColumnCount(), 3);
  EXPECT_EQ(D->FilesListView->getColumns(0)->getCaptionW(), u"Save?");
  D->AddFile(-1, u"a.xml", u"/tmp/", 4);
  D->AddFile(-1, u"b.xml", u"", 9);
  D->AddFile(-1, u"c.xml", u"/tmp/", 12);
  D->YesAction->Update();
  EXPECT_TRUE(D->YesAction->Enabled());
  EXPECT_EQ(D->CheckedIndexes(), (std::vector<Integer>{4, 9, 12}));

  D->FilesListView->getItem(1)->setChecked(false);
  EXPECT_EQ(D->CheckedIndexes(), (std::vector<Integer>{4, 12}));
  D->DeselectAll->Execute();
  D->YesAction->Update();
  EXPECT_FALSE(D->YesAction->Enabled());
  EXPECT_TRUE(D->NoAction->Enabled());
  EXPECT_TRUE(D->CancelAction->Enabled());
  D->SelectAll->Execute();
  EXPECT_EQ(D->CheckedIndexes().size(), 3u);
  D->YesAction->Update();
  D->YesAction->Execute();
  EXPECT_EQ(D->ModalResult(), SaveAllYes);

  EXPECT_EQ(GetSaveAllFilesDialog(nullptr), D);
  EXPECT_EQ(D->FilesListView->getCount(), 0);
  ReleaseDialogs();
}

}  // namespace
