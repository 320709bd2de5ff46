// The editor tool window: the four loads (invalid URLs, a file that is not
// text, a failed load freed, untitled numbers, page positions), the
// synchronisation calls of pages, captions, hints and modified marks, the
// title table, the closed documents' history (15 rows, no passwords), the
// document events, and a tab dropped on another group.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "Controls/DragDrop_y.h"
#include "Drawing/ThemePalette_y.h"
#include "IO/Folders_y.h"
#include "Support/TempFolder.h"
#include "System/ApplicationInfo_y.h"
#include "System/Exceptions_y.h"
#include "System/Values_y.h"
#include "ToolWindows/TestFiles.h"
#include "Workbench/WindowManager_y.h"

namespace {

using namespace twtest;

String FileURL(const std::filesystem::path& Path) {
  const std::string S = "file://" + Path.string();
  return String(S.begin(), S.end());
}

void Write(const std::filesystem::path& Path, const std::string& Bytes) {
  std::ofstream(Path, std::ios::binary) << Bytes;
}

class EditorToolWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartWindowManager();
    Sync = New<TyLogSyncManager>();
    TyEditorToolWindow::setSyncManagers(Sync, Sync);
    EditorGroups()->setSyncManager(Sync);
    Window = Make(EditorWindow1GUID);
  }
  void TearDown() override {
    Other = nullptr;
    Window = nullptr;
    ReleaseEditorGroups();
    TyEditorToolWindow::setSyncManagers(nullptr, nullptr);
    EditorWindowServices() = TyEditorWindowServices();
    StopWindowManager();
  }
  std::shared_ptr<TyEditorToolWindow> Make(const char16_t* GUID) {
    auto W = MakeManagedWindow<TyEditorToolWindow>();
    W->setWindowID(MakeWindowID(GUID));
    W->SetBounds(0, 0, 500, 300);
    W->Show();
    return W;
  }
  bool Load(StringView URL, String& Error, Integer At = -1) {
    return Window->LoadURL(At, URL, Commands.Files->Options, Error, nullptr);
  }
  TPageControlW* Tabs() { return Window->PageControlW; }

  TyTestCommands Commands;
  TyTempFolder Dir;
  Ref<TyLogSyncManager> Sync;
  std::shared_ptr<TyEditorToolWindow> Window, Other;
};

TEST_F(EditorToolWindowTest, LoadURLRefusesWhatIsNoFileAndFreesFailedPages) {
  std::filesystem::create_directory(Dir / "folder");
  struct Case {
    String URL;
    String Error;
  };
  const Case Cases[] = {
      {FileURL(Dir / "folder") + u"/", String(InvalidURLMessage)},
      {u"urn:x-tavrix:a", String(InvalidURLMessage)},
      {u"no url", String(InvalidURLMessage)},
  };
  for (const Case& C : Cases) {
    String Error;
    EXPECT_FALSE(Load(C.URL, Error)) << std::string(C.URL.begin(), C.URL.end());
    EXPECT_EQ(Error, C.Error);
  }
  EXPECT_TRUE(Sync->Calls.empty());
  // A missing file: the loader's message, and the page made for it is gone.
  String Error;
  EXPECT_FALSE(Load(FileURL(Dir / "gone.xml"), Error));
  EXPECT_FALSE(Error.empty());
  EXPECT_EQ(Tabs()->getPageCount(), 0);
  ASSERT_EQ(Sync->Calls.size(), 2u);
  EXPECT_EQ(Sync->Calls[0].substr(0, 11), u"OpenEditor ");
  EXPECT_EQ(Sync->Calls[1].substr(0, 12), u"CloseEditor ");
  EXPECT_EQ(EditorGroups()->getFileCount(), 0);
}

TEST_F(EditorToolWindowTest, AFileThatIsNoTextOpensAsAPageSayingSo) {
  Write(Dir / "b.bin", std::string("\x00\x01\x02\x03\xff\x00\x00\x10", 8));
  String Error = u"old";
  ASSERT_TRUE(Load(FileURL(Dir / "b.bin"), Error));
  EXPECT_TRUE(Error.empty());
  ASSERT_EQ(Tabs()->getPageCount(), 1);
  TxEditor* Editor = Window->getActiveEditor();
  ASSERT_NE(Editor, nullptr);
  EXPECT_NE(Editor->getText(1, 1, 1, 2).find(u"does not support binary files."), String::npos);
  // Only the message: nothing to scroll. A text page keeps its scroll bars.
  EXPECT_EQ(Editor->getScrollBars(), TxControlScrollBars::ssNone);
  Write(Dir / "t.xml", "<t/>");
  ASSERT_TRUE(Load(FileURL(Dir / "t.xml"), Error));
  EXPECT_EQ(Window->getActiveEditor()->getScrollBars(), TxControlScrollBars::ssBoth);
}

// The window's face is the theme palette's window entry.
TEST_F(EditorToolWindowTest, TheWindowTakesThePalettesWindowColour) {
  EXPECT_EQ(Window->Color(), ThemePalette()[EditorWindowPaletteEntry]);
}

TEST_F(EditorToolWindowTest, PagesGoWherePageIndexSaysAndCarryTheirParts) {
  for (const char* Name : {"a.xml", "b.xml", "c.xml"}) Write(Dir / Name, "<r/>");
  String Error;
  ASSERT_TRUE(Load(FileURL(Dir / "a.xml"), Error));
  ASSERT_TRUE(Load(FileURL(Dir / "b.xml"), Error, -1));
  ASSERT_TRUE(Load(FileURL(Dir / "c.xml"), Error, 0));
  ASSERT_EQ(Tabs()->getPageCount(), 3);
  EXPECT_EQ(Tabs()->getPages(0)->getCaptionW(), u"c.xml");
  EXPECT_EQ(Tabs()->getPages(1)->getCaptionW(), u"a.xml");
  EXPECT_EQ(Tabs()->getPages(2)->getCaptionW(), u"b.xml");
  // The new page is in front; its three parts stand in order.
  TPageW* Front = Tabs()->getActivePage();
  EXPECT_EQ(Front, Tabs()->getPages(0));
  EXPECT_NE(Window->getEditorOnPage(Front), nullptr);
  EXPECT_NE(Window->getXMLElementNavigatorOnPage(Front), nullptr);
  EXPECT_NE(Window->getXMLErrorBarOnPage(Front), nullptr);
  EXPECT_EQ(Window->getEditorOnPage(nullptr), nullptr);
  EXPECT_FALSE(Window->getEditorOnPage(Front)->getIsReadOnly());
  // Each inserted page was announced by its GUID.
  EXPECT_NE(std::find(Sync->Calls.begin(), Sync->Calls.end(), u"OpenEditor " + Front->getGUID()), Sync->Calls.end());
}

// A file with the read-only attribute opens read-only (edits refused), a
// writable one beside it does not.
TEST_F(EditorToolWindowTest, AReadOnlyFileLoadsReadOnly) {
  Write(Dir / "w.xml", "<r/>");
  Write(Dir / "ro.xml", "<r/>");
  std::filesystem::permissions(Dir / "ro.xml", std::filesystem::perms::owner_read);
  String Error;
  ASSERT_TRUE(Load(FileURL(Dir / "w.xml"), Error));
  EXPECT_FALSE(Window->getEditorOnPage(Tabs()->getActivePage())->getIsReadOnly());
  ASSERT_TRUE(Load(FileURL(Dir / "ro.xml"), Error));
  TxEditor* Editor = Window->getEditorOnPage(Tabs()->getActivePage());
  EXPECT_TRUE(Editor->getIsReadOnly());
  EXPECT_TRUE(Editor->getMarkupDocument()->getIsReadOnlyFile());
}

TEST_F(EditorToolWindowTest, UntitledNumbersOnlyGrowAcrossWindows) {
  Write(Dir / "t.xml", "<t/>");
  Other = Make(EditorWindow2GUID);
  const Integer Start = UntitledCounter();
  String Error;
  Ref<IyFiletype> Filetype;
  const TyEditorPageOptions& O = Commands.Files->Options;
  ASSERT_TRUE(
      Window->LoadTemplate(-1, FileURL(Dir / "t.xml"), nullptr, false, false, {}, {}, O, false, Error, Filetype));
  ASSERT_NE(Filetype, nullptr);
  const String Expected = AppURL(false) + u"Untitled-" + yInteger::ToStr(Start + 1) + u".xml";
  EXPECT_EQ(Window->getActiveEditor()->getURL()->getToStr(), Expected);
  // A failed template still takes its number.
  EXPECT_FALSE(
      Other->LoadTemplate(-1, FileURL(Dir / "none.xml"), nullptr, false, false, {}, {}, O, false, Error, Filetype));
  EXPECT_EQ(Filetype, nullptr);
  ASSERT_TRUE(
      Other->LoadTemplate(-1, FileURL(Dir / "t.xml"), nullptr, false, false, {}, {}, O, false, Error, Filetype));
  EXPECT_EQ(Other->getActiveEditor()->getURL()->getToStr(),
            AppURL(false) + u"Untitled-" + yInteger::ToStr(Start + 3) + u".xml");
  EXPECT_EQ(UntitledCounter(), Start + 3);
}

TEST_F(EditorToolWindowTest, IdleUpdateKeepsCaptionsHintsMarksAndTitle) {
  Write(Dir / "a.xml", "<a/>");
  String Title;
  TyArrayOfString Status;
  EditorWindowServices().SetTitle = [&](StringView T) { Title = String(T); };
  EditorWindowServices().ShowStatus = [&](const TyArrayOfString& S) { Status = S; };
  String Error;
  ASSERT_TRUE(Load(FileURL(Dir / "a.xml"), Error));
  ASSERT_TRUE(Window->LoadText(-1, u"<x/>", Commands.Files->Options));
  TPageW* Page = Tabs()->getPages(0);
  Window->getEditorOnPage(Page)->Exec(NewEditorCMD(TxEditorCommand::cmdText, {String(u"<b/>")}));
  Window->UpdateActions();
  EXPECT_EQ(Page->getCaptionW(), u"a.xml");
  const std::string Path = (Dir / "a.xml").string();
  EXPECT_EQ(Page->getHintW(), String(Path.begin(), Path.end()));
  EXPECT_TRUE(Page->getIsDirty());
  EXPECT_FALSE(Tabs()->getPages(1)->getIsDirty());
  // The text page is in front.
  const String Product = GetApplicationInfo()->getNameWinXX();
  EXPECT_EQ(Title, Window->getActiveEditor()->getCaptionShortUSER() + u" - " + Product);
  EXPECT_EQ(Status, TyArrayOfString{Window->getActiveEditor()->getCaptionShortUSER()});
  // A page still being assembled shows "?".
  Page->SetVisible(false);
  Window->UpdateActions();
  EXPECT_EQ(Page->getCaptionW(), u"?");
  EXPECT_EQ(Page->getHintW(), u"?");
}

TEST_F(EditorToolWindowTest, TitleJoinsDocumentProjectAndProduct) {
  Write(Dir / "a.xml", "<a/>");
  String Error;
  ASSERT_TRUE(Load(FileURL(Dir / "a.xml"), Error));
  TxEditor* A = Window->getActiveEditor();
  struct Case {
    TxEditor* Editor;
    TyProjectType Type;
    String Expected;
  };
  const Case Cases[] = {
      {nullptr, ptProjectNil, u"Prod"},
      {nullptr, ptProject, u"(P) - Prod"},
      {A, ptProjectNil, u"a.xml - Prod"},
      {A, ptProject, u"a.xml - (P) - Prod"},
      {A, ptProjectUntitled, u"a.xml - (P) - Prod"},
  };
  for (const Case& C : Cases) EXPECT_EQ(EditorWindowTitle(C.Editor, C.Type, u"P", u"Prod"), C.Expected);
}

TEST_F(EditorToolWindowTest, HintsAndHistoryNeverShowAPassword) {
  EXPECT_EQ(PageHint(New<CyURL>(u"ftp://ann:secret@127.0.0.1/d/a.xml")), u"ftp://ann:***@127.0.0.1/d/a.xml");
  const Ref<IyStringList> History = New<CyStringList>(4);
  InsertFileHistory(History, u"ftp://ann:secret@127.0.0.1/d/a.xml", 3);
  ASSERT_EQ(History->getCount0(), 1);
  EXPECT_EQ(History->getValueByIndex(0, 2).find(u"secret"), String::npos);
  EXPECT_EQ(History->getValueByIndex(0, 0), u"scrollbar");
  EXPECT_EQ(History->getValueByIndex(0, 1), u"selection");
  EXPECT_EQ(History->getValueByIndex(0, 3), u"3");
}

TEST_F(EditorToolWindowTest, HistoryKeepsFifteenRowsNewestFirstOnePerURL) {
  const Ref<IyStringList> History = New<CyStringList>(4);
  for (Integer I = 1; I <= 17; ++I) InsertFileHistory(History, u"file:///d/" + yInteger::ToStr(I) + u".xml", 1);
  InsertFileHistory(History, u"file:///d/10.xml", 1);
  ASSERT_EQ(History->getCount0(), 15);
  EXPECT_EQ(History->getValueByIndex(0, 2), u"file:///d/10.xml");
  EXPECT_EQ(History->getValueByIndex(1, 2), u"file:///d/17.xml");
  // 10 moved to the front; 3 is the oldest left.
  EXPECT_EQ(History->getValueByIndex(14, 2), u"file:///d/3.xml");
}

TEST_F(EditorToolWindowTest, DocumentEventsReachTheServices) {
  Write(Dir / "a.xml", "<a/>");
  String Error;
  ASSERT_TRUE(Load(FileURL(Dir / "a.xml"), Error));
  const Ref<IyStringList> History = New<CyStringList>(4);
  EditorWindowServices().FileHistory = History;
  const Ref<IyFiletype> Real = Window->getActiveEditor()->getMarkupDocument()->getFiletype();
  ASSERT_TRUE(Window->LoadText(-1, u"<x/>", Commands.Files->Options));
  const Ref<IyFiletype> Text = Window->getActiveEditor()->getMarkupDocument()->getFiletype();
  ASSERT_TRUE(Commands.Files->OnClose);
  Sync->Calls.clear();
  Commands.Files->OnClose(Commands.Files.get(), Real);
  // A document that names no real file adds nothing.
  if (Text != nullptr) Commands.Files->OnClose(Commands.Files.get(), Text);
  ASSERT_EQ(History->getCount0(), 1);
  EXPECT_EQ(History->getValueByIndex(0, 2), FileURL(Dir / "a.xml"));
  Commands.Files->OnOpenZip(Commands.Files.get(), u"file:///d/z.zip");
  EXPECT_EQ(History->getValueByIndex(0, 3), u"2");
  Commands.Files->OnOpen(Commands.Files.get(), Real);
  EXPECT_EQ(Sync->Calls.front(), u"CloseEditor30");
  EXPECT_EQ(Sync->Calls.back(), u"OpenEditor30");
  CommandLog().clear();
  Commands.Files->OnSaveAs(Commands.Files.get(), u"", Real, Real);
  EXPECT_EQ(CommandLog(),
            (std::vector<std::string>{"UpdateXMLScenarios", "UpdateXSLTScenarios", "UpdateAfterSaveAs",
                                      "DestroyAllMarkers " + TyTestFiles::ToUTF8(Real->getURL()->getToStr())}));
  EXPECT_EQ(Sync->Calls.back(), u"SaveAsEditor30");
}

TEST_F(EditorToolWindowTest, ClosingATabClosesItsDocument) {
  ASSERT_TRUE(Window->LoadText(-1, u"<x/>", Commands.Files->Options));
  ASSERT_TRUE(Window->LoadText(-1, u"<y/>", Commands.Files->Options));
  TPageW* First = Tabs()->getPages(0);
  const String GUID = First->getGUID();
  CommandLog().clear();
  Tabs()->OnClosePageRequest(Tabs(), First);
  // The page was brought to the front, then its document closed.
  const auto Close = std::find(CommandLog().begin(), CommandLog().end(), "Close");
  ASSERT_NE(Close, CommandLog().end());
  EXPECT_EQ(std::vector<std::string>(CommandLog().begin(), Close),
            (std::vector<std::string>{"CheckReload", "UpdateAfterActivation"}));
  EXPECT_EQ(Tabs()->getPageCount(), 1);
  EXPECT_NE(std::find(Sync->Calls.begin(), Sync->Calls.end(), u"CloseEditor " + GUID), Sync->Calls.end());
  EXPECT_EQ(EditorGroups()->getFileCount(), 1);
}

TEST_F(EditorToolWindowTest, ATabDroppedOnAnotherGroupMovesItsPage) {
  for (const char* Name : {"a.xml", "b.xml", "c.xml"}) Write(Dir / Name, "<r/>");
  Other = Make(EditorWindow2GUID);
  String Error;
  ASSERT_TRUE(Load(FileURL(Dir / "a.xml"), Error));
  ASSERT_TRUE(Load(FileURL(Dir / "b.xml"), Error));
  ASSERT_TRUE(Other->LoadURL(-1, FileURL(Dir / "c.xml"), Commands.Files->Options, Error, nullptr));
  TPageW* B = Tabs()->getPages(1);
  TPageControlW* Target = Other->PageControlW;
  bool Accept = false;
  const TyArrayOfString URLs{FileURL(Dir / "b.xml")};
  Target->DropTargetDragDropEvent(nullptr, New<CyDragEnterURLsEvent>(daCopy, 2, 5, URLs).get(), Accept);
  Target->DropTargetDragDropEvent(nullptr, New<CyDragOverURLsEvent>(daCopy, 2, 5, URLs).get(), Accept);
  EXPECT_TRUE(Accept);
  Target->DropTargetDragDropEvent(nullptr, New<CyDropURLsEvent>(daCopy, 2, 5, URLs).get(), Accept);
  // The page itself moved to the drop's place (before c.xml); no copy.
  ASSERT_EQ(Target->getPageCount(), 2);
  EXPECT_EQ(Target->getPages(0), B);
  EXPECT_EQ(Tabs()->getPageCount(), 1);
  EXPECT_EQ(EditorGroups()->getFileCount(), 3);
}

}  // namespace
