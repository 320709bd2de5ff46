// The application command object over real editor windows: the documents
// and the null document, opening by URL in its order (folder, zip archive,
// an open document brought forward, a new page), several URLs dropped at a
// tab, finding open documents, the suspension brackets, loading streams,
// the zip template's copy, a folder shown in the Files window and the
// not-available commands.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "App/Commands/Facades_y.h"
#include "App/Commands/Files_y.h"
#include "App/Commands/NotAvailable_y.h"
#include "Controls/Widgets/PageControlW_y.h"
#include "Editor/Editor_xT.h"
#include "IO/URL_y.h"
#include "Platform/Gui/FileDialog_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "RemoteFS/ZipFixture.h"
#include "Support/TempFolder.h"
#include "System/Utf_y.h"
#include "System/Wait_y.h"
#include "Text/Blob_y.h"
#include "ToolWindows/Editor/EditorGroups_y.h"
#include "ToolWindows/Editor/EditorToolWindow_y.h"
#include "ToolWindows/Files/ArchiveSnippetsWindows_y.h"
#include "ToolWindows/Files/ArchiveToolWindow_y.h"
#include "ToolWindows/Files/FilesToolWindow_y.h"
#include "ToolWindows/TestFiles.h"
#include "Workbench/WindowManager_y.h"
#include "XMLProcessor/Files_xI.h"

namespace {

// A stream over Bytes, as a tool's output arrives.
Ref<IyBufferedInputStream> FilesTestStream(const std::string& Bytes) {
  const Ref<CyFIFO> FIFO = New<CyFIFO>();
  FIFO->Write(Bytes.data(), static_cast<Int64>(Bytes.size()));
  return New<CyBlobByFIFO>(FIFO)->CreateBufferedInputStream();
}

String FilesTestURL(const std::filesystem::path& Path) { return UTF8ToChar("file://" + Path.string()); }

void FilesTestWrite(const std::filesystem::path& Path, const std::string& Bytes) {
  std::ofstream(Path, std::ios::binary) << Bytes;
}

std::string FilesTestRead(const std::filesystem::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartWindowManager();
    Sync = New<twtest::TyLogSyncManager>();
    TyEditorToolWindow::setSyncManagers(Sync, Sync);
    EditorGroups()->setSyncManager(Sync);
    Files = InstallFilesInstance();
    Window = Make(EditorWindow1GUID);
    // The boxes are answered here: each one's text is kept.
    SetTaskDialogAnswerer([this](const TyTaskDialogConfig& Config) -> Integer {
      Boxes.push_back(Config.Content.empty() ? Config.MainInstruction : Config.Content);
      return 1;
    });
  }
  void TearDown() override {
    SetTaskDialogAnswerer(nullptr);
    SetFileDialogAnswerer(nullptr);
    ReleaseFilesToolWindow();
    Other = nullptr;
    Window = nullptr;
    ReleaseArchiveAndSnippetsWindows();
    UninstallFilesInstance();
    ReleaseEditorGroups();
    TyEditorToolWindow::setSyncManagers(nullptr, nullptr);
    StopWindowManager();
  }
  std::shared_ptr<TyEditorToolWindow> Make(const char16_t* GUID) {
    auto W = MakeManagedWindow<TyEditorToolWindow>();
    W->setWindowID(MakeWindowID(GUID));
    W->SetBounds(0, 0, 500, 300);
    W->Show();
    return W;
  }
  // The captions of the window's tabs, joined with blanks.
  static std::string Tabs(TyEditorToolWindow& W) {
    std::string Out;
    for (Integer I = 0; I < W.PageControlW->getPageCount(); ++I)
      Out += (I ? " " : "") + CharToUTF8Lenient(W.PageControlW->getPages(I)->getCaptionW());
    return Out;
  }
  String Open(const char* Name, const std::string& Bytes = "<r/>") {
    FilesTestWrite(Dir / Name, Bytes);
    return FilesTestURL(Dir / Name);
  }

  TyTempFolder Dir;
  Ref<twtest::TyLogSyncManager> Sync;
  Ref<TxFiles> Files;
  std::shared_ptr<TyEditorToolWindow> Window, Other;
  std::vector<String> Boxes;
};

TEST_F(FilesTest, WithoutDocumentsTheNullDocumentAnswersAndItsCommandsRaiseACatchableError) {
  EXPECT_EQ(Files->getCount(), 0);
  const Ref<IxFile> Active = Files->getActive();
  EXPECT_EQ(Active, FileNil());
  EXPECT_EQ(Files->getFiles(1), FileNil());
  EXPECT_FALSE(Files->CanReplaceTextInOpenDocuments());
  // Queries answer false, the captions and parts are empty, notifications
  // do nothing.
  EXPECT_FALSE(Active->CanSave());
  EXPECT_FALSE(Active->CanClose());
  EXPECT_FALSE(Active->CanCreateBookmark(3));
  EXPECT_FALSE(Active->getIsActive());
  EXPECT_EQ(Active->getCaptionLong(), u"Files");
  EXPECT_EQ(Active->getCaptionShortUSER(), u"");
  EXPECT_TRUE(Active->getStatus().empty());
  EXPECT_EQ(Active->getEditor(), nullptr);
  EXPECT_EQ(Active->getPage(), nullptr);
  Active->CheckReloadFromURLNeeded();
  Active->UpdateAfterSave();
  Active->setIsActive(true);
  // A command that reaches it (a page closed between an action's update
  // and its execution) fails like any command, and the process goes on.
  const std::function<void()> Commands[] = {
      [&] { Active->Close(); },        [&] { Active->Save(false); },       [&] { Active->ReloadFromURL(); },
      [&] { Active->FindNextText(); }, [&] { Active->setIndentWidth(2); }, [&] { (void)Active->getXMLLayoutOptions(); },
  };
  for (const auto& Command : Commands) {
    try {
      Command();
      ADD_FAILURE() << "the null document ran a command";
    } catch (const CyNoDocumentException& E) {
      EXPECT_EQ(E.Message(), u"No document is open.");
    }
  }
}

TEST_F(FilesTest, OpenURLDecidesFolderZipOpenDocumentThenNewPage) {
  std::vector<std::string> Events;
  Files->setOnOpen([&](IxFiles*, const Ref<IyFiletype>& F) {
    Events.push_back("open " + (F ? CharToUTF8Lenient(F->getURL()->getFileNameExt()) : std::string("?")));
  });
  Files->setOnOpenZip([&](IxFiles*, StringView) { Events.push_back("zip"); });
  String Error = u"old";

  // A folder: the Files window shows it; no document opens.
  std::filesystem::create_directory(Dir / "folder");
  EXPECT_TRUE(Files->OpenURL(FilesTestURL(Dir / "folder") + u"/", Error, nullptr));
  EXPECT_EQ(Error, u"");
  ASSERT_NE(FilesToolWindowInstance(), nullptr);
  ASSERT_TRUE(FilesToolWindowInstance()->FilesTreeView->getIsOpen());
  EXPECT_EQ(FilesToolWindowInstance()->ServersComboBox->getCurrentItem()->getName(),
            UTF8ToCharStrict((Dir / "folder").string() + "/"));
  // A folder that cannot be listed: said in a box, answered false.
  EXPECT_FALSE(Files->OpenFolder(u"sftp://ann:s3cret@127.0.0.1:1/nowhere/"));
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].find(u"s3cret"), String::npos);
  EXPECT_NE(Boxes[0].find(u"Cannot open the folder."), String::npos);
  Boxes.clear();
  // A zip archive opens in the Archive window and says so (OnOpenZip);
  // a damaged one is that URL's error, and no event.
  const String Damaged = Open("d.zip", std::string("PK\x03\x04", 4) + std::string(26, '\0'));
  EXPECT_FALSE(Files->OpenURL(Damaged, Error, nullptr));
  EXPECT_FALSE(Error.empty());
  EXPECT_TRUE(Events.empty());
  WriteZip(Dir / "a.zip", {{"in.xml", "<i/>"}});
  ASSERT_TRUE(Files->OpenURL(FilesTestURL(Dir / "a.zip"), Error, nullptr)) << CharToUTF8Lenient(Error);
  EXPECT_EQ(Error, u"");
  ASSERT_NE(ArchiveToolWindowInstance(), nullptr);
  EXPECT_TRUE(ArchiveToolWindowInstance()->Visible());
  EXPECT_EQ(ArchiveToolWindowInstance()->FilesTreeView->getRootNode()->getFileSystemID()->getURL()->getToStr(),
            u"zip:" + FilesTestURL(Dir / "a.zip") + u"/");
  EXPECT_EQ(Files->getCount(), 0);
  EXPECT_EQ(Events, std::vector<std::string>{"zip"});
  Events.clear();

  // A zip extension over other bytes is a document like any other.
  ASSERT_TRUE(Files->OpenURL(Open("b.zip", "<not-a-zip/>"), Error, nullptr)) << CharToUTF8Lenient(Error);
  const String A = Open("a.xml");
  ASSERT_TRUE(Files->OpenURL(A, Error, nullptr));
  EXPECT_EQ(Tabs(*Window), "b.zip a.xml");
  // Opening it again brings its page forward and says so once more; no
  // second page.
  Window->PageControlW->setActivePage(Window->PageControlW->getPages(0));
  ASSERT_TRUE(Files->OpenURL(A + u"#frag", Error, nullptr));
  EXPECT_EQ(Files->getCount(), 2);
  EXPECT_EQ(Window->PageControlW->getActivePage(), Window->PageControlW->getPages(1));
  EXPECT_EQ(Events, (std::vector<std::string>{"open b.zip", "open a.xml", "open a.xml"}));
  EXPECT_EQ(Files->getActive()->getEditor()->getURL()->getToStr(), A);

  // A file that cannot be read: false with the loader's reason, no page.
  EXPECT_FALSE(Files->OpenURL(FilesTestURL(Dir / "gone.xml"), Error, nullptr));
  EXPECT_FALSE(Error.empty());
  EXPECT_EQ(Files->getCount(), 2);
  // The reason is the caller's to show: no box here.
  EXPECT_TRUE(Boxes.empty());
}

TEST_F(FilesTest, URLsDroppedAtATabLandThereInOrderAndAFailureIsShownOnce) {
  Other = Make(EditorWindow2GUID);
  String Error;
  for (const char* Name : {"x.xml", "y.xml"}) ASSERT_TRUE(Files->OpenURL(Open(Name), Error, nullptr));
  // Dropped on the second group at its tab 2 (local index 1) after two of
  // its own pages.
  EditorGroups()->HACK1__FOCUS_PG__(Other->PageControlW);
  for (const char* Name : {"p.xml", "q.xml"}) ASSERT_TRUE(Files->OpenURL(Open(Name), Error, nullptr));
  const TyArrayOfString Dropped = {Open("c1.xml"), FilesTestURL(Dir / "gone.xml"), Open("c2.xml"), Open("c3.xml")};
  const Ref<IyPageIndex_GLOBAL_> At = New<CyPageIndex_GLOBAL_>(Other->PageControlW, New<CyPageIndex_LOCAL_>(1));
  EXPECT_TRUE(Files->OpenURLs(At, Dropped));
  EXPECT_EQ(Tabs(*Other), "p.xml c1.xml c2.xml c3.xml q.xml");
  EXPECT_EQ(Tabs(*Window), "x.xml y.xml");
  // The missing file: one warning with its reason; the others opened.
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_FALSE(Boxes[0].empty());
  // An open document dropped on another group moves there.
  const Ref<IyPageIndex_GLOBAL_> Front = New<CyPageIndex_GLOBAL_>(Other->PageControlW, New<CyPageIndex_LOCAL_>(0));
  EXPECT_TRUE(Files->OpenURLs(Front, TyArrayOfString{FilesTestURL(Dir / "y.xml")}));
  EXPECT_EQ(Tabs(*Window), "x.xml");
  EXPECT_EQ(Tabs(*Other), "y.xml p.xml c1.xml c2.xml c3.xml q.xml");
  // Nothing opens: false.
  EXPECT_FALSE(Files->OpenURLs(TyArrayOfString{FilesTestURL(Dir / "none.xml")}));
}

TEST_F(FilesTest, TheOpenDialogComesBackUntilOneOfTheChosenFilesOpens) {
  const String A = Open("a.xml");
  int Shown = 0;
  SetFileDialogAnswerer([&](TyFileDialogConfig& Config) {
    ++Shown;
    EXPECT_TRUE(Config.MultiSelect);
    if (Shown == 1) Config.Paths = {UTF8ToChar((Dir / "gone1.xml").string()), UTF8ToChar((Dir / "gone2.xml").string())};
    else if (Shown == 2) Config.Paths = {UTF8ToChar((Dir / "a.xml").string())};
    return Shown <= 2;
  });
  // Both chosen files fail: one message each, then the dialog again.
  EXPECT_TRUE(Files->LoadFromAnyPath());
  EXPECT_EQ(Shown, 2);
  EXPECT_EQ(Boxes.size(), 2u);
  EXPECT_EQ(Files->getCount(), 1);
  EXPECT_FALSE(Files->LoadFromAnyPath());
  EXPECT_EQ(Shown, 3);
}

TEST_F(FilesTest, FindIgnoresTheFragmentAndRefusesURNsAndTextsThatAreNoURL) {
  String Error;
  const String A = Open("a.xml"), B = Open("b.xml");
  ASSERT_TRUE(Files->OpenURL(A, Error, nullptr));
  ASSERT_TRUE(Files->OpenURL(B, Error, nullptr));
  struct Case {
    String URL;
    bool Found;
    Integer Index;
  };
  const Case Cases[] = {
      {A, true, 1},
      {B, true, 2},
      {B + u"#element(/1)", true, 2},
      {FilesTestURL(Dir / "c.xml"), false, -1},
      {u"urn:x-tavrix:a.xml", false, -1},
      {u"::not a url::", false, -1},
  };
  for (const Case& C : Cases) {
    Integer Index = -1;
    EXPECT_EQ(Files->Find(C.URL, Index), C.Found) << CharToUTF8Lenient(C.URL);
    EXPECT_EQ(Index, C.Index) << CharToUTF8Lenient(C.URL);
  }
  Integer Index = -1;
  EXPECT_FALSE(Files->Find(Ref<IyURL>(), Index));
}

TEST_F(FilesTest, ReadersSeeTheUnsavedTextOfOpenDocumentsUntilTheirPageCloses) {
  const Ref<IxOpenDocuments> Readers = OpenDocumentsInstance();
  ASSERT_EQ(Readers, Ref<IxOpenDocuments>(Files));
  String Error;
  const String A = Open("a.xml", "<a/>");
  const Ref<IyURL> URL = New<CyURL>(A);
  Ref<IyXMLInputData> Data;
  EXPECT_FALSE(Readers->OpenXMLInputData(URL, Data));
  ASSERT_TRUE(Files->OpenURL(A, Error, nullptr));
  const Ref<IxMarkupDocument> D = Files->getActive()->getEditor()->getMarkupDocument();
  D->setText(D->getBeginOfDocument(), D->getEndOfDocument(), u"<a>unsaved</a>");
  ASSERT_TRUE(Readers->OpenXMLInputData(URL, Data));
  const Ref<IyInputStream> In = Data->OpenRewindableInputStream();
  std::string Text(64, '\0');
  Text.resize(static_cast<size_t>(In->Read(Text.data(), 64)));
  EXPECT_EQ(Text, "<a>unsaved</a>");
  Ref<IyXOMInputTree> Tree;
  EXPECT_TRUE(Readers->OpenXOMInputTree(URL, Tree));
  // The page goes: the next renumbering takes the document out.
  delete Window->PageControlW->getPages(0);
  EXPECT_EQ(Files->getCount(), 0);
  EXPECT_FALSE(Readers->OpenXMLInputData(URL, Data));
  EXPECT_FALSE(Readers->OpenXMLInputDataWithoutContent(URL, Data));
}

TEST_F(FilesTest, OnlyTheOutermostValidationBracketSwitchesTheErrorBars) {
  Files->setIsXMLErrorBarVisible(true);
  Sync->Calls.clear();
  bool Outer = false, Inner = false;
  Files->BeginNoAutomaticValidation(Outer);
  EXPECT_TRUE(Outer);
  EXPECT_FALSE(Files->getIsXMLErrorBarVisible());
  Inner = true;
  Files->BeginNoAutomaticValidation(Inner);
  Files->EndNoAutomaticValidation(false);
  // The inner pair changed nothing: validation is still suspended.
  EXPECT_FALSE(Files->getIsXMLErrorBarVisible());
  Files->EndNoAutomaticValidation(Outer);
  EXPECT_TRUE(Files->getIsXMLErrorBarVisible());
  // Only the outer pair stopped the synchronisation around the change, and
  // started it again.
  EXPECT_EQ(Sync->Calls, (std::vector<String>{u"StopSynchronizing", u"StartSynchronizing", u"StopSynchronizing",
                                              u"StartSynchronizing"}));
  // The paint brackets nest with the wait cursor's count.
  const Integer Waiting = CyWait::Count();
  Files->BeginNoPaint();
  Files->BeginNoLayoutAndPaint();
  Files->BeginNoPaint();
  EXPECT_EQ(CyWait::Count(), Waiting + 2);
  Files->EndNoPaint();
  Files->EndNoLayoutAndPaint();
  Files->EndNoPaint();
  EXPECT_EQ(CyWait::Count(), Waiting);
  // The reload bracket nests as well.
  Files->BeginReloading();
  Files->BeginReloading();
  Files->EndReloading();
  EXPECT_TRUE(Files->getIsReloading());
  Files->EndReloading();
  EXPECT_FALSE(Files->getIsReloading());
}

TEST_F(FilesTest, AStreamReplacesTheOpenPageOfItsURLInPlace) {
  String Error;
  const String A = Open("a.xml"), B = Open("b.xml");
  ASSERT_TRUE(Files->OpenURL(A, Error, nullptr));
  ASSERT_TRUE(Files->OpenURL(B, Error, nullptr));
  ASSERT_TRUE(Files->LoadOrReloadBufferedInputStream(A, true, FilesTestStream("<new/>"), nullptr));
  EXPECT_EQ(Files->getCount(), 2);
  EXPECT_EQ(Tabs(*Window), "a.xml b.xml");
  EXPECT_EQ(Files->getFiles(1)->getEditor()->getText(1, 1, 7, 1), u"<new/>");
  // An output that is not open gets a new page behind the others.
  ASSERT_TRUE(
      Files->LoadOrReloadBufferedInputStream(FilesTestURL(Dir / "out.xml"), false, FilesTestStream("<o/>"), nullptr));
  EXPECT_EQ(Tabs(*Window), "a.xml b.xml out.xml");
  ASSERT_TRUE(Files->LoadText(u"<t/>"));
  EXPECT_EQ(Files->getCount(), 4);
}

TEST_F(FilesTest, TheZipTemplateIsCopiedOverTheChosenFileOnlyWhenTheCopySucceeds) {
  const std::string ZipBytes = std::string("PK\x05\x06", 4) + std::string(18, '\0');
  FilesTestWrite(Dir / "Project.zip", ZipBytes);
  FilesTestWrite(Dir / "mine.zip", "kept");
  std::vector<String> Offered;
  SetFileDialogAnswerer([&](TyFileDialogConfig& Config) {
    Offered.push_back(Config.FileName);
    for (const TyFileDialogType& T : Config.FileTypes) Offered.push_back(T.DisplayName + u"=" + T.Mask);
    // The name without its extension: the first file type's is added.
    Config.Paths = {UTF8ToChar((Dir / "mine").string())};
    Config.FileTypeIndex = 1;
    return true;
  });
  String Error;
  // The copy is made and opens in the Archive window.
  EXPECT_TRUE(Files->LoadTemplate(FilesTestURL(Dir / "Project.zip"), nullptr, Error));
  EXPECT_EQ(Offered, (std::vector<String>{u"*.zip", u"Project=*.zip", u"All Files=*.*"}));
  EXPECT_EQ(FilesTestRead(Dir / "mine.zip"), ZipBytes);
  EXPECT_TRUE(Boxes.empty());
  ASSERT_NE(ArchiveToolWindowInstance(), nullptr);
  EXPECT_EQ(ArchiveToolWindowInstance()->FilesTreeView->getRootNode()->getFileSystemID()->getURL()->getToStr(),
            u"zip:" + FilesTestURL(Dir / "mine.zip") + u"/");
  // A copy that fails (the template cannot be read) leaves the file that
  // was there.
  FilesTestWrite(Dir / "mine.zip", "kept");
  EXPECT_ANY_THROW(TxFiles::CopyThroughAtomicSave(New<CyURL>(FilesTestURL(Dir / "missing.zip")),
                                                  New<CyURL>(FilesTestURL(Dir / "mine.zip"))));
  EXPECT_EQ(FilesTestRead(Dir / "mine.zip"), "kept");
}

TEST_F(FilesTest, FacadesForwardToTheActiveDocumentWhateverItIs) {
  const Ref<IyTavrix> Root = GetTavrix();
  EXPECT_EQ(Root, GetTavrix());
  const Ref<IyDocument> First = Root->getDocuments()->getActive();
  const Ref<IyDocument> Second = Root->getDocuments()->getActive();
  EXPECT_NE(First, Second);
  // No document: the focus goes nowhere, quietly; a snippet is refused.
  First->SetFocus();
  EXPECT_FALSE(First->CanExecuteSnippet());
  EXPECT_THROW(First->ExecuteSnippet(u"<x/>"), CyNoDocumentException);
  String Error;
  ASSERT_TRUE(Root->getDocuments()->OpenURL(New<CyURL>(Open("a.xml", "<r></r>")), Error));
  // Both facade objects act on the document now active.
  EXPECT_TRUE(First->CanExecuteSnippet());
  Files->getActive()->getEditor()->GoToLine(1, 4);
  Second->ExecuteSnippet(u"<x/>");
  EXPECT_EQ(Files->getActive()->getEditor()->getText(1, 1, 12, 1), u"<r><x/></r>");
  // Unknown windows are left alone.
  Root->getWindows()->ShowOrHide(static_cast<TyWindowID>(7));
  EXPECT_EQ(Root->getModels()->getWorkspace(), nullptr);
}

}  // namespace
