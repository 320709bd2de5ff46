// The document command object over real editor pages of one editor window,
// on the offscreen platform, the message boxes, file dialogs and the print
// dialog answered by scripts: the close and save questions, the names Save
// As writes, the reload asked once per change on disk, the find, replace
// and navigation commands, the status texts and options, the last active
// file, the preview and printing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "App/Commands/File_y.h"
#include "App/Commands/Files_y.h"
#include "App/Commands/FileTexts_y.h"
#include "App/Commands/QuietSyncManager.h"
#include "Controls/Widgets/PageControlW_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/FindDialogs_y.h"
#include "Editor/Editor_xT.h"
#include "Platform/Gui/FileDialog_y.h"
#include "Platform/Gui/PrintDialog_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "Settings/Settings_y.h"
#include "Settings/SettingsTestSupport.h"
#include "Settings/XMLDOMNodeViews_y.h"
#include "Sync/ToolHosts_y.h"
#include "System/Utf_y.h"
#include "Text/Blob_y.h"
#include "ToolWindows/Editor/EditorGroups_y.h"
#include "ToolWindows/Editor/EditorToolWindow_y.h"
#include "Workbench/WindowManager_y.h"

namespace {

// The boxes shown (their texts) answered in turn; OK past the script.
struct TyBoxScript {
  std::vector<Integer> Answers;
  std::vector<String> Texts;
  TyTaskDialogAnswerer Previous;
  TyBoxScript() {
    Previous = SetTaskDialogAnswerer([this](const TyTaskDialogConfig& C) {
      Texts.push_back(C.Content);
      return Texts.size() <= Answers.size() ? Answers[Texts.size() - 1] : IDOK;
    });
  }
  ~TyBoxScript() { SetTaskDialogAnswerer(Previous); }
};

// The file dialog answered in turn; cancelled past the script.
struct TyFileDialogScript {
  std::vector<std::function<bool(TyFileDialogConfig&)>> Answers;
  std::vector<TyFileDialogConfig> Shown;
  TyFileDialogAnswerer Previous;
  TyFileDialogScript() {
    Previous = SetFileDialogAnswerer([this](TyFileDialogConfig& C) {
      Shown.push_back(C);
      return Shown.size() <= Answers.size() && Answers[Shown.size() - 1](C);
    });
  }
  ~TyFileDialogScript() { SetFileDialogAnswerer(Previous); }
};

// A stream over Bytes, as a tool's output arrives.
Ref<IyBufferedInputStream> DocumentTestStream(const std::string& Bytes) {
  const Ref<CyFIFO> FIFO = New<CyFIFO>();
  FIFO->Write(Bytes.data(), static_cast<Int64>(Bytes.size()));
  return New<CyBlobByFIFO>(FIFO)->CreateBufferedInputStream();
}

std::string Bytes(const std::filesystem::path& P) {
  std::ifstream In(P, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

void Write(const std::filesystem::path& P, const std::string& Text) {
  std::filesystem::create_directories(P.parent_path());
  std::ofstream(P, std::ios::binary) << Text;
}

String Text(const std::string& S) { return UTF8ToChar(S); }
String URLText(const std::filesystem::path& P) { return Text("file://" + P.string()); }

class DocumentCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    StartWindowManager();
    InstallCommands();
    Window = MakeManagedWindow<TyEditorToolWindow>();
    Window->setWindowID(MakeWindowID(EditorWindow1GUID));
    Window->SetBounds(0, 0, 600, 400);
    Window->Show();
  }
  void TearDown() override {
    Window = nullptr;
    ReleaseEditorGroups();
    RemoveCommands();
    ReleaseDialogs();
    ReleaseSettings();
    StopWindowManager();
  }
  void InstallCommands() {
    Sync = New<TyQuietSyncManager>();
    TyEditorToolWindow::setSyncManagers(Sync, Sync);
    EditorGroups()->setSyncManager(Sync);
    InstallFilesInstance();
  }
  void RemoveCommands() {
    UninstallFilesInstance();
    TyEditorToolWindow::setSyncManagers(nullptr, nullptr);
  }
  // Opens the file (written first when Content is given) as a new page;
  // its command object.
  Ref<IxFile> Open(const std::filesystem::path& P, const std::string* Content = nullptr) {
    if (Content) Write(P, *Content);
    String Error;
    EXPECT_TRUE(Window->LoadURL(-1, URLText(P), TyEditorPageOptions(), Error, nullptr)) << CharToUTF8Lenient(Error);
    return Active();
  }
  Ref<IxFile> Open(const std::filesystem::path& P, const std::string& Content) { return Open(P, &Content); }
  Ref<IxFile> OpenUntitled(const std::string& Content) {
    EXPECT_TRUE(Window->LoadText(-1, Text(Content), TyEditorPageOptions()));
    return Active();
  }
  Ref<IxFile> Active() { return FilesInstance()->getActive(); }
  static void Type(const Ref<IxFile>& File, StringView Text) { File->getEditor()->setSelectedText(Text); }
  String LastActive(StringView Name) {
    return New<CyXMLDOMNodeObject>(
               GetSettings()->Open(u"Workspace.xml", false)->Open(u"VX:workspace/VX:file_last_active"))
        ->getProperties(Name);
  }
  Integer PageCount() { return Window->PageControlW->getPageCount(); }

  TySettingsFolders Folders;
  std::filesystem::path Docs = Folders / "docs";
  std::shared_ptr<TyEditorToolWindow> Window;
  Ref<TyQuietSyncManager> Sync;
};

// --- Close and save questions ---------------------------------------------------------

TEST_F(DocumentCommand, CloseAsksAboutUnsavedChangesAndKeepsTheDocumentUnlessNoOrASave) {
  struct Case {
    const char* Name;
    bool Modified;
    std::vector<Integer> Answers;
    bool Closed;
    std::string OnDisk;
  };
  const Case Cases[] = {
      {"unchanged closes unasked", false, {}, true, "<a/>"},
      {"Cancel keeps", true, {IDCANCEL}, false, "<a/>"},
      {"Escape keeps", true, {0}, false, "<a/>"},
      {"No closes unsaved", true, {IDNO}, true, "<a/>"},
      {"Yes saves and closes", true, {IDYES}, true, "<x/><a/>"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    const std::filesystem::path P = Docs / "a.xml";
    Ref<IxFile> File = Open(P, "<a/>");
    if (C.Modified) Type(File, u"<x/>");
    TyBoxScript Boxes;
    Boxes.Answers = C.Answers;
    EXPECT_EQ(File->Close(), C.Closed);
    EXPECT_EQ(Boxes.Texts.size(), C.Modified ? 1u : 0u);
    if (C.Modified) {
      EXPECT_EQ(Boxes.Texts[0], u"a.xml\r\n\r\nDo you want to save changes?");
    }
    EXPECT_EQ(PageCount(), C.Closed ? 0 : 1);
    EXPECT_EQ(Bytes(P), C.OnDisk);
    if (!C.Closed) {
      EXPECT_TRUE(Active()->getEditor()->getIsDirty());
    }
    while (PageCount() > 0) Active()->CloseWithoutAsking();
  }
}

TEST_F(DocumentCommand, YesOnAnUntitledDocumentThenACancelledSaveAsKeepsIt) {
  Ref<IxFile> File = OpenUntitled("<a/>");
  Type(File, u"<b/>");
  TyBoxScript Boxes;
  Boxes.Answers = {IDYES};
  TyFileDialogScript Dialog;  // cancelled
  EXPECT_FALSE(File->Close());
  ASSERT_EQ(Dialog.Shown.size(), 1u);
  EXPECT_EQ(Dialog.Shown[0].Title, u"Save File As");
  EXPECT_EQ(PageCount(), 1);
  EXPECT_TRUE(Active()->getEditor()->getIsDirty());
}

// --- Save As ----------------------------------------------------------------------------

TEST_F(DocumentCommand, SaveAsAddsTheChosenFiltersExtensionOnlyToABareName) {
  struct Case {
    const char* Typed;
    Integer FilterIndex;
    const char* Written;
  };
  const Case Cases[] = {{"report", 1, "report.xml"}, {"report", 2, "report"}, {"report.txt", 1, "report.txt"}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Typed);
    Open(Docs / "note.xml", "<n/>");
    TyFileDialogScript Dialog;
    Dialog.Answers = {[&](TyFileDialogConfig& D) {
      D.Paths = {Text((Docs / C.Typed).string())};
      D.FileTypeIndex = C.FilterIndex;
      return true;
    }};
    TyBoxScript Boxes;
    EXPECT_TRUE(Active()->SaveToAnyPath(u"Save File As"));
    EXPECT_TRUE(Boxes.Texts.empty());
    EXPECT_EQ(Bytes(Docs / C.Written), "<n/>");
    ASSERT_EQ(Dialog.Shown.size(), 1u);
    ASSERT_GE(Dialog.Shown[0].FileTypes.size(), 2u);
    EXPECT_EQ(Dialog.Shown[0].FileTypes.back().Mask, u"*.*");
    // The tab, the last active file follow the new name at once.
    EXPECT_EQ(Window->PageControlW->getPages(0)->getCaptionW(), Text(C.Written));
    EXPECT_EQ(LastActive(u"path"), Text((Docs / C.Written).string()));
    Active()->CloseWithoutAsking();
  }
}

TEST_F(DocumentCommand, SaveAsRefusesANameOpenElsewhereButTakesItsOwn) {
  Open(Docs / "other.xml", "<o/>");
  Ref<IxFile> File = Open(Docs / "mine.xml", "<m/>");
  Type(File, u"<x/>");
  for (const char* Name : {"other.xml", "mine.xml"}) {
    SCOPED_TRACE(Name);
    TyFileDialogScript Dialog;
    Dialog.Answers = {[&](TyFileDialogConfig& D) {
      D.Paths = {Text((Docs / Name).string())};
      return true;
    }};
    TyBoxScript Boxes;
    const bool Own = std::string(Name) == "mine.xml";
    EXPECT_EQ(Active()->SaveToAnyPath(u"Save File As"), Own);
    if (!Own) {
      ASSERT_EQ(Boxes.Texts.size(), 1u);
      EXPECT_EQ(Boxes.Texts[0], Text((Docs / Name).string()) +
                                    u"\r\n\r\nThe file is already open.\r\nTry again with a different file name.");
      EXPECT_EQ(Bytes(Docs / "other.xml"), "<o/>");
    } else {
      EXPECT_EQ(Bytes(Docs / "mine.xml"), "<x/><m/>");
    }
    EXPECT_EQ(Dialog.Shown.size(), 1u);
  }
}

// --- Reload -----------------------------------------------------------------------------

TEST_F(DocumentCommand, AChangeOnDiskReloadsAnUnchangedDocumentAndAsksOnceForAModifiedOne) {
  const std::filesystem::path P = Docs / "r.xml";
  Open(Docs / "first.xml", "<f/>");
  Ref<IxFile> File = Open(P, "<one/>");
  File->setIndentWidth(7);
  auto ChangeOnDisk = [&](const std::string& Content) {
    // A different size: counted as a change whatever the clock's grain.
    Write(P, Content);
  };
  {
    ChangeOnDisk("<two></two>");
    TyBoxScript Boxes;
    Active()->CheckReloadFromURLNeeded();
    EXPECT_TRUE(Boxes.Texts.empty());
    EXPECT_EQ(Active()->getEditor()->getText(1, 1, 12, 1), u"<two></two>");
    // Same tab position and options; a new page and editor.
    EXPECT_EQ(PageCount(), 2);
    EXPECT_EQ(Window->PageControlW->getPages(1), Active()->getPage());
    EXPECT_EQ(Active()->getIndentWidth(), 7);
  }
  Type(Active(), u"<mine/>");
  ChangeOnDisk("<three></three>");
  {
    TyBoxScript Boxes;
    Boxes.Answers = {IDNO};
    Active()->CheckReloadFromURLNeeded();
    Active()->CheckReloadFromURLNeeded();
    ASSERT_EQ(Boxes.Texts.size(), 1u);
    EXPECT_NE(Boxes.Texts[0].find(u"The file has been modified outside of"), String::npos);
    EXPECT_TRUE(Active()->getEditor()->getIsDirty());
    EXPECT_EQ(Active()->getEditor()->getText(1, 1, 8, 1), u"<mine/>");
  }
  ChangeOnDisk("<four>4</four>");
  {
    TyBoxScript Boxes;
    Boxes.Answers = {IDYES};
    Active()->CheckReloadFromURLNeeded();
    EXPECT_EQ(Boxes.Texts.size(), 1u);
    EXPECT_FALSE(Active()->getEditor()->getIsDirty());
    EXPECT_EQ(Active()->getEditor()->getText(1, 1, 15, 1), u"<four>4</four>");
  }
}

// Showing a page is what asks in the program: the document changed on disk
// reloads as its tab is shown, and the command object that reloaded it is
// then told of the activation without its page (the new page records it).
TEST_F(DocumentCommand, ShowingAPageChangedOnDiskReloadsIt) {
  const std::filesystem::path P = Docs / "shown.xml";
  Open(P, "<one/>");
  Open(Docs / "other.xml", "<o/>");
  Write(P, "<two></two>");
  TyBoxScript Boxes;
  Window->PageControlW->setActivePage(Window->PageControlW->getPages(0));
  EXPECT_TRUE(Boxes.Texts.empty());
  EXPECT_EQ(PageCount(), 2);
  EXPECT_EQ(Active()->getEditor()->getText(1, 1, 12, 1), u"<two></two>");
  EXPECT_EQ(LastActive(u"path"), Text(P.string())) << "the new page is the last active document";
}

// --- Find, replace and navigation -------------------------------------------------------

TEST_F(DocumentCommand, SearchGoesForwardOnlyForDirectionOneAndReplaceAllIgnoresIt) {
  Ref<IxFile> File = Open(Docs / "s.xml", "<a>x</a><b>x</b><c>x</c>");
  TxEditor* E = File->getEditor();
  struct Case {
    Integer Direction;
    Integer From, Found;
  };
  // The "x" stand at columns 4, 12 and 20: forward from 13 finds the last,
  // backward from 17 the middle one.
  for (const Case& C : {Case{1, 13, 20}, Case{0, 17, 12}, Case{-1, 17, 12}}) {
    SCOPED_TRACE(C.Direction);
    E->GoToLine(1, C.From);
    TxEditorSearchReport Report;
    EXPECT_TRUE(File->Search(u"x", false, C.Direction, false, false, false, Report));
    EXPECT_EQ(std::min(E->getCharOffset(), E->getCharOffset2()), C.Found);
  }
  E->GoToLine(1, 17);
  TxEditorReplaceReport Report;
  EXPECT_TRUE(File->ReplaceAll(u"x", u"y", false, false, false, Report));
  EXPECT_EQ(Report.ReplaceCount, 3);
  TxEditorSearchReport Bad;
  EXPECT_FALSE(File->Search(u"(", false, 1, true, false, false, Bad));
  EXPECT_FALSE(Bad.SearchWhatErrorMessage.empty());
}

TEST_F(DocumentCommand, TheFindAndReplaceDialogsExcludeEachOtherAndFindNextNeedsText) {
  Ref<IxFile> File = Open(Docs / "f.xml", "<a>text</a>");
  TxEditor* E = File->getEditor();
  // Asking makes no find dialog; a made one answers by the text in its box.
  EXPECT_FALSE(File->CanFindNextText());
  EXPECT_EQ(FindDialogSlot(std::type_index(typeid(TxFindDialog))), nullptr);
  GetFindDialog()->FindWhat->setCurrentText(u"te");
  EXPECT_TRUE(File->CanFindNextText());
  GetFindDialog()->FindWhat->setCurrentText(u"");
  EXPECT_FALSE(File->CanFindNextText());
  EXPECT_FALSE(GetFindDialog()->Visible());
  E->GoToLine(1, 4);
  E->Select11(1, 8, 1, 4);
  EXPECT_TRUE(File->CanFindNextText());
  EXPECT_TRUE(File->CanFindAnyText());
  EXPECT_TRUE(File->CanSearchAndReplaceAnyText());
  EXPECT_TRUE(File->SearchAndReplaceAnyText());
  EXPECT_EQ(GetSearchReplaceDialog()->FindWhat->getCurrentText(), u"text");
  EXPECT_FALSE(File->CanFindAnyText());
  GetSearchReplaceDialog()->Hide();
  EXPECT_TRUE(File->FindAnyText());
  EXPECT_FALSE(File->CanSearchAndReplaceAnyText());
  GetFindDialog()->Hide();
  // Read-only: searched, not replaced through the dialog, replace all stays.
  E->setIsReadOnly(true);
  EXPECT_TRUE(File->CanFindAnyText());
  EXPECT_FALSE(File->CanSearchAndReplaceAnyText());
  EXPECT_TRUE(File->CanReplaceAll(u"t", u""));
  EXPECT_FALSE(File->CanReplaceAll(u"", u"x"));
}

// --- State, options and status ----------------------------------------------------------

TEST_F(DocumentCommand, StatusTextsOptionsAndSaveQueries) {
  Ref<IxFile> File = Open(Docs / "st.xml", "<a>\n  <b/>\n</a>\n");
  TyArrayOfString S = File->getStatus();
  ASSERT_EQ(S.size(), 9u);
  EXPECT_EQ(S[0], u"1:1");
  EXPECT_EQ(S[2], u"");
  EXPECT_EQ(S[3], u"Insert");
  EXPECT_EQ(S[6], u"Unix (LF)");
  EXPECT_EQ(S[8], u"");
  EXPECT_FALSE(File->CanSave());
  Type(File, u"x");
  EXPECT_EQ(File->getStatus()[2], u"Modified");
  EXPECT_TRUE(File->CanSave());
  File->setIndentWidth(4);
  EXPECT_EQ(File->getEditor()->getTabWidth(), 4);
  EXPECT_EQ(IndentationStatusText(u" "), u"1 Space");
  EXPECT_EQ(IndentationStatusText(u"  "), u"2 Spaces");
  EXPECT_EQ(IndentationStatusText(u"\t"), u"1 Tab");

  Ref<IxFile> Untitled = OpenUntitled("<u/>");
  EXPECT_TRUE(Untitled->CanSave());
  EXPECT_FALSE(Untitled->CanReloadFromURL());
  EXPECT_FALSE(Untitled->CanPreviewInDefaultBrowser());

  Ref<IxFile> Json = Open(Docs / "j.json", "{\"a\": 1}");
  Json->setIsXMLElementNavigatorVisible(true);
  EXPECT_FALSE(Json->getIsXMLElementNavigatorVisible());

  Ref<IxFile> Bom = Open(Docs / "bom.xml", "\xEF\xBB\xBF<a/>");
  EXPECT_NE(Bom->getStatus()[4].find(u" (BOM)"), String::npos);

  Ref<IxFile> Binary = Open(Docs / "b.bin", std::string("\x00\x01\x02\xff", 4));
  EXPECT_EQ(Binary->getStatus(), TyArrayOfString{u"Binary"});
  EXPECT_FALSE(Binary->CanSave());
  EXPECT_FALSE(Binary->CanPrint());
}

// --- Last active file, preview, print ---------------------------------------------------

struct TyRecordingBrowser final : IyToolsDefaultWebBrowser {
  std::vector<String> Opened;
  void OpenSameTab(const Ref<IyURL>& URL, bool) override { Opened.push_back(URL->getToStr()); }
};

TEST_F(DocumentCommand, ThePreviewOpensTheSavedDocumentItself) {
  const std::filesystem::path P = Docs / "p.xml";
  Ref<IxFile> File = Open(P, "<?xml-stylesheet type=\"text/xsl\" href=\"s.xsl\"?>\n<a/>");
  EXPECT_TRUE(File->CanPreviewInDefaultBrowser());
  TyRecordingBrowser Browser;
  setToolsDefaultWebBrowser(&Browser);
  TyBoxScript Boxes;
  EXPECT_TRUE(File->PreviewInDefaultBrowser());
  setToolsDefaultWebBrowser(nullptr);
  EXPECT_TRUE(Boxes.Texts.empty());
  EXPECT_EQ(Browser.Opened, std::vector<String>{URLText(P)});
}

TEST_F(DocumentCommand, TheLastActiveFileIsWrittenWithoutAServerPassword) {
  String Error;
  ASSERT_TRUE(Window->LoadBufferedInputStream(-1, u"ftp://user:secret@127.0.0.1/d/a.xml", true,
                                              DocumentTestStream("<a/>"), TyEditorPageOptions(), Error));
  Active()->UpdateAfterActivation();
  EXPECT_EQ(LastActive(u"url"), u"ftp://user@127.0.0.1/d/a.xml");
  Ref<IxFile> Local = Open(Docs / "l.xml", "<l/>");
  Local->UpdateAfterActivation();
  EXPECT_EQ(LastActive(u"path"), Text((Docs / "l.xml").string()));
}

TEST_F(DocumentCommand, PrintCancelledPrintsNothingAndARangeReachesTheDialog) {
  Ref<IxFile> File = Open(Docs / "pr.xml", "<a/>");
  std::vector<TyPrintDialogConfig> Shown;
  const TyPrintDialogAnswerer Previous = SetPrintDialogAnswerer([&](TyPrintDialogConfig& C) {
    Shown.push_back(C);
    return false;
  });
  TyBoxScript Boxes;
  EXPECT_TRUE(File->Print());
  SetPrintDialogAnswerer(Previous);
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(Shown[0].PageNums);
  EXPECT_EQ(Shown[0].MaxPage, 2147483647);
  EXPECT_TRUE(Boxes.Texts.empty());
}

}  // namespace
