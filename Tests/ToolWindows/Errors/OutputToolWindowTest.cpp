// The Output tool window: showing and hiding the output (the tab strip, the
// remembered page, the texts emptied while no run is shown), the run-state
// table, the message tree's invisible plain markers, the jump failure's
// message without the URL's password, and the tools' view of its pages.
#include <gtest/gtest.h>

#include "ToolWindows/Editor/Hyperlinks_y.h"
#include "ToolWindows/Errors/OutputToolWindow_y.h"
#include "ToolWindows/Errors/ToolWindowsErrorsSupport.h"

namespace {

class OutputToolWindow_ : public ::testing::Test {
 protected:
  void SetUp() override {
    StartWindowManager();
    Window = MakeManagedWindow<TyOutputToolWindow>();
    Window->SetBounds(50, 50, 600, 300);
    Window->ShowFloating();
    AllPages = {Window->StdClearPage,     Window->StdErrTreeViewPage, Window->StdErrTextPage,
                Window->StdFatalTextPage, Window->StdOutTextPage,     Window->StdMessTreeViewPage};
  }
  void TearDown() override {
    Window = nullptr;
    StopWindowManager();
  }
  // Only the given pages visible.
  void Only(std::initializer_list<TPageW*> Pages) {
    for (TPageW* P : AllPages) P->SetVisible(std::find(Pages.begin(), Pages.end(), P) != Pages.end());
  }
  // The visible pages as a string of page numbers ("14": pages 1 and 4).
  std::string Visible() {
    std::string S;
    for (size_t I = 0; I < AllPages.size(); ++I)
      if (AllPages[I]->Visible()) S += static_cast<char>('0' + I);
    return S;
  }
  static void Write(TxEditor* Editor, StringView Text) {
    Editor->setIsReadOnly(false);
    Editor->LoadText(Text);
    Editor->setIsReadOnly(true);
  }
  void OpenMessages() {
    Window->StdMessTreeView->Open(
        Ref<IyXMLErrs>(New<CyXMLErrs>(std::vector<Ref<IyXMLErr>>{ToolMessage(u"file:///open.xml", u"Said.")})), false);
  }
  TyDocumentsScope Scope;
  std::shared_ptr<TyOutputToolWindow> Window;
  std::vector<TPageW*> AllPages;
};

TEST_F(OutputToolWindow_, TheTabStripHidesForTheErrorTreeAlone) {
  Only({Window->StdErrTreeViewPage});
  Window->ShowOutputToolWindow();
  EXPECT_EQ(Window->OutputPageControlW->getActivePage(), Window->StdErrTreeViewPage);
  EXPECT_FALSE(Window->OutputPageControlW->getTabsVisible());
  Only({Window->StdOutTextPage});
  Window->ShowOutputToolWindow();
  EXPECT_EQ(Window->OutputPageControlW->getActivePage(), Window->StdOutTextPage);
  EXPECT_TRUE(Window->OutputPageControlW->getTabsVisible());
  // The error tree beside another page keeps the strip.
  Only({Window->StdErrTreeViewPage, Window->StdOutTextPage});
  Window->ShowOutputToolWindow();
  EXPECT_TRUE(Window->OutputPageControlW->getTabsVisible());
  // Nothing visible: nothing changes.
  Only({});
  TPageW* Before = Window->OutputPageControlW->getActivePage();
  const bool TabsBefore = Window->OutputPageControlW->getTabsVisible();
  Window->ShowOutputToolWindow();
  EXPECT_EQ(Window->OutputPageControlW->getActivePage(), Before);
  EXPECT_EQ(Window->OutputPageControlW->getTabsVisible(), TabsBefore);
}

// The Messages page shows for a tree with messages only: not for a tree
// never opened, nor for one opened on an empty cluster.
TEST_F(OutputToolWindow_, TheMessagesPageShowsOnlyWithMessages) {
  const struct {
    const char* Name;
    Ref<IyXMLErrCluster> Cluster;
    bool Shown;
  } Cases[] = {
      {"not opened", nullptr, false},
      {"an empty cluster", New<CyXMLErrCluster>(), false},
      {"one message",
       New<CyXMLErrCluster>(
           Ref<IyXMLErrs>(New<CyXMLErrs>(std::vector<Ref<IyXMLErr>>{ToolMessage(u"file:///open.xml", u"Said.")}))),
       true},
  };
  for (const auto& C : Cases) {
    Window->StdMessTreeView->Close();
    if (C.Cluster) Window->StdMessTreeView->Open(C.Cluster, false);
    Only({});
    Window->ShowStdMessTreeViewIfNotEmpty();
    EXPECT_EQ(Window->StdMessTreeViewPage->Visible(), C.Shown) << C.Name;
  }
}

TEST_F(OutputToolWindow_, TheMessagesPageInFrontComesBackWhileItIsVisible) {
  OpenMessages();
  Window->ShowStdMessTreeViewIfNotEmpty();
  Window->ShowStdErrTreeViewPage(u"Errors", false);
  Only({Window->StdErrTreeViewPage, Window->StdMessTreeViewPage});
  Window->OutputPageControlW->setActivePage(Window->StdMessTreeViewPage);
  Window->HideOutputToolWindow(false);
  EXPECT_EQ(Window->getActivePageCaption(), u"Messages");
  EXPECT_FALSE(Window->OutputPageControlW->getTabsVisible());
  Window->OutputPageControlW->setActivePage(Window->StdErrTreeViewPage);
  Window->ShowOutputToolWindow();
  EXPECT_EQ(Window->OutputPageControlW->getActivePage(), Window->StdMessTreeViewPage);
  // Another caption in front leaves the remembered one; once its page is
  // hidden the first visible page comes instead.
  Window->OutputPageControlW->setActivePage(Window->StdErrTreeViewPage);
  Window->HideOutputToolWindow(false);
  EXPECT_EQ(Window->getActivePageCaption(), u"Messages");
  Window->HideStdMessTreeView();
  Window->ShowOutputToolWindow();
  EXPECT_EQ(Window->OutputPageControlW->getActivePage(), Window->StdErrTreeViewPage);
}

TEST_F(OutputToolWindow_, ShowingTheWindowWithoutARunEmptiesTheTexts) {
  for (TxEditor* E : {Window->StdErrTextEditor, Window->StdFatalTextEditor, Window->StdOutTextEditor})
    Write(E, u"left from before");
  Window->Hide();
  ASSERT_EQ(Window->QualityBar->getSeverity(), TxQualityBarSeverity::sevInvisible);
  Window->ShowFloating();
  for (TxEditor* E : {Window->StdErrTextEditor, Window->StdFatalTextEditor, Window->StdOutTextEditor}) {
    EXPECT_TRUE(E->getFullTextIsEmpty());
    EXPECT_TRUE(E->getIsReadOnly());
  }
  // After a run the texts stay.
  Write(Window->StdOutTextEditor, u"output");
  Window->QualityBar->Change(TxQualityBarSeverity::sevFatal);
  Window->Hide();
  Window->ShowFloating();
  EXPECT_FALSE(Window->StdOutTextEditor->getFullTextIsEmpty());
}

TEST_F(OutputToolWindow_, RunStatesShowThePagesTheRunHas) {
  TyRecordingWindowManager Manager;
  using S = TxQualityBarSeverity;
  const TyOutputTypes Text = OutputTypeBit(otOutputViewText);
  const struct {
    const char* Name;
    S Severity;
    StringView ErrorName;
    TyOutputTypes OutputTypes;
    bool ErrText, Messages, OutText;
    const char* Visible;  // page numbers
    bool Shown;
    const char* ErrCaption;
  } Cases[] = {
      {"cancelled", S::sevCancelled, u"", 0, true, true, true, "1", true, "Cancelled"},
      {"error, tree", S::sevError, ErrorsViewName, 0, true, true, true, "15", true, "With errors"},
      {"error, text", S::sevError, OutputViewName, 0, true, false, false, "2", true, "With errors"},
      {"error, text empty", S::sevError, OutputViewName, 0, false, false, false, "", true, ""},
      {"fatal", S::sevFatal, u"", 0, true, true, true, "3", true, ""},
      {"success, no outputs", S::sevSuccess, u"", 0, true, false, false, "12", false, "No errors"},
      {"success, text", S::sevSuccess, u"", Text, false, true, true, "45", true, ""},
      {"success, errors view", S::sevSuccess, ErrorsViewName, Text, false, false, false, "4", true, ""},
      {"waiting", S::sevWaiting, u"", Text, false, false, false, "134", true, ""},
      {"invisible", S::sevInvisible, u"", 0, false, false, false, "", false, ""},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    Window->QualityBar->Change(S::sevInvisible);
    Only({});
    Window->StdErrTreeViewPage->setCaptionW(u"");
    Window->StdErrTextPage->setCaptionW(u"");
    Window->setErrorName(C.ErrorName);
    Window->setErrorMessageErrors(u"With errors");
    Window->setErrorMessageNoErrors(u"No errors");
    Window->setOutputTypes(C.OutputTypes);
    Write(Window->StdErrTextEditor, C.ErrText ? u"error text" : u"");
    Write(Window->StdOutTextEditor, C.OutText ? u"output" : u"");
    if (C.Messages) OpenMessages();
    else Window->StdMessTreeView->Close();
    Manager.Shows.clear();
    Scope.Documents->Log.clear();
    Window->QualityBar->Change(C.Severity);
    EXPECT_EQ(Visible(), C.Visible);
    EXPECT_EQ(Manager.Shows.size(), C.Shown ? 1u : 0u);
    const String ErrCaption = UTF8ToCharLenient(C.ErrCaption);
    if (Window->StdErrTreeViewPage->Visible()) {
      EXPECT_EQ(Window->StdErrTreeViewPage->getCaptionW(), ErrCaption);
    }
    if (Window->StdErrTextPage->Visible()) {
      EXPECT_EQ(Window->StdErrTextPage->getCaptionW(), ErrCaption);
    }
    // Every state but waiting and invisible ends by focusing the active
    // editor group.
    const bool Finished = C.Severity != S::sevWaiting && C.Severity != S::sevInvisible;
    EXPECT_EQ(Scope.Documents->Log.find("focus-editor") != std::string::npos, Finished);
  }
  // Cancelling empties the error text.
  EXPECT_TRUE(Window->StdErrTextEditor->getFullTextIsEmpty());
}

// What a run's end does beyond the table above: a failed run jumps to its
// first error; pages a waiting run showed are hidden when the run left them
// empty; the Text page in front comes back after a hide and a show.
TEST_F(OutputToolWindow_, AFailedRunJumpsToItsFirstErrorAndEmptyPagesGo) {
  using S = TxQualityBarSeverity;
  std::string Jumps;
  Window->QualityBar->OnJump = [&Jumps](TxQualityBar*, const String& URL, bool, Integer Line, Integer Linepos) {
    Jumps += CharToUTF8Lenient(URL) + ":" + std::to_string(Line) + ":" + std::to_string(Linepos) + "\n";
  };
  Window->setErrorName(ErrorsViewName);
  Window->setOutputTypes(OutputTypeBit(otOutputViewText));
  for (const bool WithText : {false, true}) {
    SCOPED_TRACE(WithText ? "with text" : "without text");
    Window->QualityBar->Change(S::sevWaiting);
    ASSERT_TRUE(Window->StdOutTextPage->Visible());
    Write(Window->StdOutTextEditor, WithText ? u"output" : u"");
    Window->StdMessTreeView->Close();
    Jumps.clear();
    Window->QualityBar->Change(S::sevError, u"Failed.", u"file:///w/a.xml", 4, 7);
    EXPECT_EQ(Jumps, "file:///w/a.xml:4:7\n") << "the caret goes to the first error";
    EXPECT_EQ(Window->StdOutTextPage->Visible(), WithText) << "an empty Text page goes";
    EXPECT_FALSE(Window->StdMessTreeViewPage->Visible()) << "so does an empty Messages page";
  }
  // A success jumps nowhere.
  Window->QualityBar->Change(S::sevWaiting);
  Window->QualityBar->Change(S::sevSuccess, u"Done.", u"file:///w/a.xml", 4, 7);
  EXPECT_EQ(Jumps, "file:///w/a.xml:4:7\n");

  // The Text page in front is in front again after the window was hidden.
  Window->ShowStdErrTreeViewPage(u"Errors", false);
  Only({Window->StdErrTreeViewPage, Window->StdOutTextPage});
  Window->OutputPageControlW->setActivePage(Window->StdOutTextPage);
  Window->HideOutputToolWindow(false);
  EXPECT_EQ(Window->getActivePageCaption(), u"Text");
  Window->OutputPageControlW->setActivePage(Window->StdErrTreeViewPage);
  Window->ShowOutputToolWindow();
  EXPECT_EQ(Window->OutputPageControlW->getActivePage(), Window->StdOutTextPage);
}

TEST_F(OutputToolWindow_, MessagesPlaceInvisiblePlainMarkersAndErrorsImprovedVisibleOnes) {
  OpenMessages();
  EXPECT_EQ(Scope.Documents->Log, "plain:Said.:invisible\n");
  Scope.Documents->Log.clear();
  Window->StdErrTreeView->Open(
      Ref<IyXMLErrs>(New<CyXMLErrs>(std::vector<Ref<IyXMLErr>>{ToolMessage(u"file:///open.xml", u"Bad.")})), false);
  EXPECT_EQ(Scope.Documents->Log, "improve:Bad.:visible\n");
  Scope.Documents->Log.clear();
  Window->StdMessTreeView->OnJump(Window->StdMessTreeView, u"file:///open.xml", errError, true, New<CyGUID>(), true);
  Window->StdErrTreeView->OnJump(Window->StdErrTreeView, u"file:///open.xml", errError, true, New<CyGUID>(), true);
  EXPECT_EQ(Scope.Documents->Log,
            "open:file:///open.xml:hyper:marker:focus\nopen:file:///open.xml:hyper:marker:visible:focus\n");
}

TEST_F(OutputToolWindow_, AJumpThatFailsNamesTheFileWithoutItsPassword) {
  TyRecordingBoxes Boxes;
  Scope.Documents->Fail = true;
  Window->StdErrTreeView->OnJump(Window->StdErrTreeView, u"sftp://ann:s3cret@example.org/data/a.xml", errError, true,
                                 nullptr, true);
  ASSERT_EQ(Boxes.Texts.size(), 1u);
  const String& T = Boxes.Texts[0];
  EXPECT_EQ(T.find(u"s3cret"), String::npos);
  EXPECT_NE(T.find(u"example.org/data/a.xml"), String::npos);
  EXPECT_NE(T.find(u"\r\n\r\nCannot open the file."), String::npos);
}

TEST_F(OutputToolWindow_, TheToolsSeeSixPagesAndRegisterTheWindow) {
  ASSERT_EQ(OutputToolWindow(), Window.get());
  IyOutputToolWindow* W = OutputToolWindow();
  IyToolsPage* Pages[] = {W->getStdClearPage(),     W->getStdErrTreeViewPage(), W->getStdErrTextPage(),
                          W->getStdFatalTextPage(), W->getStdOutTextPage(),     W->getStdMessTreeViewPage()};
  for (Integer I = 0; I < 6; ++I) {
    Pages[I]->setTabVisible(I == 4);
    Pages[I]->setCaption(u"P");
    EXPECT_EQ(AllPages[static_cast<size_t>(I)]->getCaptionW(), u"P");
  }
  EXPECT_EQ(Visible(), "4");
  // The empty page is a painted background that never takes the focus.
  EXPECT_EQ(Window->ClearPanel->Parent(), Window->StdClearPage);
  EXPECT_FALSE(Window->ClearPanel->CanFocus());
  W->getOutputPageControlW()->setActivePage(W->getStdMessTreeViewPage());
  EXPECT_EQ(W->getOutputPageControlW()->getActivePage(), W->getStdOutTextPage());
  W->getOutputPageControlW()->setTabsVisible(true);
  EXPECT_TRUE(Window->OutputPageControlW->getTabsVisible());
  Window = nullptr;
  EXPECT_EQ(OutputToolWindow(), nullptr);
}

}  // namespace
