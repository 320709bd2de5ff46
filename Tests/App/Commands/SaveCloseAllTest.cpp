// The application-wide commands over real editor windows: save all, the
// save questions before closing (one box, the save-all dialog, Cancel, No,
// a failed save), closing all and closing the others, the editor defaults
// pushed to every document, markers by URL, conversions by scenario name
// and the commands whose dialog has not landed.
//
// Saving and closing go through the program's own document command objects
// (`TxFile`) over the pages' editors: the saves and closes are recorded
// from the command object's events, a failing save is a file the editor
// cannot write. The options and markers tests use `TyPageFile`, the null
// document with the page's own editor behind the calls they reach,
// recording what was asked of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "App/Commands/Facades_y.h"
#include "App/Commands/Files_y.h"
#include "App/Commands/QuietSyncManager.h"
#include "Controls/Widgets/ListViewW_y.h"
#include "Controls/Widgets/PageControlW_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/SaveAllFilesDialog_y.h"
#include "Editor/Editor_xT.h"
#include "Platform/Gui/FileDialog_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "Support/TempFolder.h"
#include "System/Exceptions_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "System/Utf_y.h"
#include "Tables/ImportScenarioFiles_y.h"
#include "ToolWindows/Editor/EditorGroups_y.h"
#include "ToolWindows/Editor/EditorToolWindow_y.h"
#include "Workbench/WindowManager_y.h"
#include "XML/XMLAddress_y.h"

namespace {

String SaveCloseURL(const std::filesystem::path& Path) { return UTF8ToChar("file://" + Path.string()); }

std::string SaveCloseRead(const std::filesystem::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

// What the documents did or were asked, in order ("save a.xml", "close
// b.xml", "width a.xml 2").
std::vector<std::string> GPageFileLog;

std::string PageName(TPageW* Page) { return CharToUTF8Lenient(Page->getCaptionW()); }

class TyPageFile final : public TxFileNil {
 public:
  explicit TyPageFile(TPageW* Page) : _Page(Page) {}
  TxEditor* getEditor() override { return EditorOnPage(_Page); }
  TPageW* getPage() override { return _Page; }
  String getCaptionShortUSER() override { return getEditor()->getCaptionShortUSER(); }
  void CreateMarker(const Ref<IyXMLLocation>& Location, bool Visible, const Ref<IyXMLErr>&,
                    Ref<IyGUID>& Marker) override {
    GPageFileLog.push_back("marker " + PageName(_Page) + " " + CharToUTF8Lenient(Location->getURL()) + " " +
                           std::to_string(Location->getLine()) + (Visible ? " visible" : ""));
    Marker = New<CyGUID>();
  }
  void CreateMarker(const Ref<IyXMLErr>& XMLErr, bool Visible, Ref<IyGUID>& Marker,
                    Ref<IyXMLErr>& XMLErrImproved) override {
    CreateMarker(XMLErr->getLocation(), Visible, XMLErr, Marker);
    XMLErrImproved = XMLErr;
  }
  void DestroyAllMarkers() override { GPageFileLog.push_back("unmark " + PageName(_Page)); }
  // The validation bracket of close-all hides and shows the error bars.
  void setIsXMLErrorBarVisible(bool) override {}
  void setIndentWidth(Integer Value) override {
    GPageFileLog.push_back("width " + PageName(_Page) + " " + std::to_string(Value));
  }

 private:
  TPageW* _Page;
};

class SaveCloseAllTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GPageFileLog.clear();
    StartWindowManager();
    Sync = New<TyQuietSyncManager>();
    TyEditorToolWindow::setSyncManagers(Sync, Sync);
    EditorGroups()->setSyncManager(Sync);
    Files = InstallFilesInstance();
    Window = MakeManagedWindow<TyEditorToolWindow>();
    Window->setWindowID(MakeWindowID(EditorWindow1GUID));
    Window->SetBounds(0, 0, 500, 300);
    Window->Show();
    // The documents' saves and closes, by file name, after the editor
    // window's own handling of the events.
    const auto Name = [](const Ref<IyFiletype>& F) {
      return F && F->getURL() ? CharToUTF8Lenient(F->getURL()->getFileNameExt()) : std::string("?");
    };
    Files->setOnSave([Name, Own = Files->getOnSave()](IxFiles* S, StringView G, const Ref<IyFiletype>& F) {
      if (Own) Own(S, G, F);
      GPageFileLog.push_back("save " + Name(F));
    });
    Files->setOnClose([Name, Own = Files->getOnClose()](IxFiles* S, const Ref<IyFiletype>& F) {
      if (Own) Own(S, F);
      GPageFileLog.push_back("close " + Name(F));
    });
    SetTaskDialogAnswerer([this](const TyTaskDialogConfig& Config) -> Integer {
      Boxes.push_back(CharToUTF8Lenient(Config.Content.empty() ? Config.MainInstruction : Config.Content));
      return BoxAnswer;
    });
  }
  void TearDown() override {
    SetTaskDialogAnswerer(nullptr);
    Window = nullptr;
    UninstallFilesInstance();
    ReleaseEditorGroups();
    TyEditorToolWindow::setSyncManagers(nullptr, nullptr);
    StopWindowManager();
  }
  // The documents opened from now on get a `TyPageFile`.
  void UsePageFiles() {
    SetFileFactory([](const Ref<IxFiles>&, TPageW* Page) -> Ref<IxFile> {
      return Page ? Ref<IxFile>(New<TyPageFile>(Page)) : FileNil();
    });
  }
  // The file Name can no longer be written: a folder takes its place.
  void BreakSave(const char* Name) {
    std::filesystem::remove(Dir / Name);
    std::filesystem::create_directory(Dir / Name);
  }
  // Opens Names in order, each with the text "<r/>".
  void OpenAll(std::initializer_list<const char*> Names) {
    for (const char* Name : Names) {
      std::ofstream(Dir / Name, std::ios::binary) << "<r/>";
      String Error;
      ASSERT_TRUE(Files->OpenURL(SaveCloseURL(Dir / Name), Error, nullptr)) << CharToUTF8Lenient(Error);
    }
  }
  // Types a character into document Index (1-based), leaving it modified.
  void Change(Integer Index) {
    TxEditor* E = Files->getFiles(Index)->getEditor();
    E->Exec(NewEditorCMD(TxEditorCommand::cmdText, {String(u"<!---->")}));
    ASSERT_TRUE(E->getIsDirty());
  }
  void Activate(Integer Index) { Window->PageControlW->setActivePage(Window->PageControlW->getPages(Index - 1)); }
  std::string Tabs() {
    std::string Out;
    for (Integer I = 0; I < Window->PageControlW->getPageCount(); ++I)
      Out += (I ? " " : "") + CharToUTF8Lenient(Window->PageControlW->getPages(I)->getCaptionW());
    return Out;
  }
  // Answers the save-all dialog with Result once it shows, unticking the
  // rows listed first; keeps the rows' names.
  void AnswerSaveAllDialog(TModalResult Result, std::vector<Integer> Untick = {}) {
    // Answered once the dialog runs modally (making it may serve posted
    // routines before it is shown).
    TySaveAllFilesDialog* D = GetSaveAllFilesDialog(nullptr);
    auto Answer = std::make_shared<std::function<void()>>();
    *Answer = [this, D, Result, Untick, Answer] {
      if (!D->Modal()) {
        PostToMainThread(*Answer);
        return;
      }
      for (Integer I = 0; I < D->FilesListView->getCount(); ++I)
        DialogRows.push_back(CharToUTF8Lenient(D->FilesListView->getItem(I)->getCaptionW(1)));
      for (Integer Row : Untick) D->FilesListView->getItem(Row)->setChecked(false);
      D->SetModalResult(Result);
      *Answer = nullptr;
    };
    PostToMainThread(*Answer);
  }

  TyTempFolder Dir;
  Ref<TyQuietSyncManager> Sync;
  Ref<TxFiles> Files;
  std::shared_ptr<TyEditorToolWindow> Window;
  std::vector<std::string> Boxes;
  std::vector<std::string> DialogRows;
  Integer BoxAnswer = IDCANCEL;
};

TEST_F(SaveCloseAllTest, WithoutDocumentsNothingIsAskedOrSaved) {
  EXPECT_TRUE(Files->SaveAll());
  EXPECT_TRUE(Files->SaveAllWithAsking(true));
  EXPECT_FALSE(Files->CanCloseAll());
  EXPECT_FALSE(Files->CanCloseAllButActive());
  EXPECT_TRUE(Boxes.empty());
  EXPECT_TRUE(GPageFileLog.empty());
}

// Save all saves in page order, stops at a failed save and brings the
// active page back.
TEST_F(SaveCloseAllTest, SaveAllSavesInPageOrderAndStopsAtAFailure) {
  OpenAll({"a.xml", "b.xml", "c.xml"});
  Change(1);
  Change(3);
  Activate(2);
  EXPECT_TRUE(Files->SaveAll());
  // The unchanged b.xml is not written again.
  EXPECT_EQ(GPageFileLog, (std::vector<std::string>{"save a.xml", "save c.xml"}));
  EXPECT_EQ(SaveCloseRead(Dir / "a.xml"), "<!----><r/>");
  EXPECT_EQ(SaveCloseRead(Dir / "c.xml"), "<!----><r/>");
  EXPECT_EQ(EditorGroups()->getActivePageIndex(), 2);
  GPageFileLog.clear();
  Change(1);
  Change(2);
  Change(3);
  BreakSave("b.xml");
  BoxAnswer = IDYES;
  EXPECT_FALSE(Files->SaveAll());
  // b's error was shown; c was not saved after it.
  EXPECT_EQ(GPageFileLog, (std::vector<std::string>{"save a.xml"}));
  EXPECT_FALSE(Boxes.empty());
  EXPECT_EQ(SaveCloseRead(Dir / "c.xml"), "<!----><r/>");
  EXPECT_TRUE(Files->getFiles(2)->getEditor()->getIsDirty());
  EXPECT_TRUE(Files->getFiles(3)->getEditor()->getIsDirty());
  EXPECT_EQ(EditorGroups()->getActivePageIndex(), 2);
}

// One modified document: a box, never the dialog. Cancel saves and closes
// nothing; No closes without saving; Yes saves then closes.
TEST_F(SaveCloseAllTest, OneModifiedDocumentIsAskedInABox) {
  OpenAll({"a.xml", "b.xml"});
  Change(2);
  BoxAnswer = IDCANCEL;
  EXPECT_FALSE(Files->CloseAll(true, false));
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0], "b.xml\r\n\r\nDo you want to save changes?");
  EXPECT_TRUE(GPageFileLog.empty());
  EXPECT_EQ(Files->getCount(), 2);
  BoxAnswer = IDYES;
  EXPECT_TRUE(Files->CloseAll(true, false));
  EXPECT_EQ(GPageFileLog, (std::vector<std::string>{"save b.xml", "close a.xml", "close b.xml"}));
  EXPECT_EQ(SaveCloseRead(Dir / "b.xml"), "<!----><r/>");
  EXPECT_EQ(Files->getCount(), 0);
  EXPECT_TRUE(DialogRows.empty());
}

// Asking without the active document: its changes are not asked about.
TEST_F(SaveCloseAllTest, TheActiveDocumentIsLeftOutWhenAsked) {
  OpenAll({"a.xml", "b.xml"});
  Change(2);
  Activate(2);
  EXPECT_TRUE(Files->SaveAllWithAsking(false));
  EXPECT_TRUE(Boxes.empty());
  EXPECT_TRUE(GPageFileLog.empty());
}

// Several modified documents: the dialog lists them in page order; Yes saves
// the ticked ones in page order; a failed save stops before the rest and
// closes nothing; No saves nothing and closes all.
TEST_F(SaveCloseAllTest, SeveralModifiedDocumentsAreListedInTheDialog) {
  OpenAll({"a.xml", "b.xml", "c.xml"});
  Change(1);
  Change(2);
  Change(3);
  AnswerSaveAllDialog(SaveAllYes, {1});
  EXPECT_TRUE(Files->SaveAllWithAsking(true));
  EXPECT_TRUE(Boxes.empty());
  EXPECT_EQ(DialogRows, (std::vector<std::string>{"a.xml", "b.xml", "c.xml"}));
  EXPECT_EQ(GPageFileLog, (std::vector<std::string>{"save a.xml", "save c.xml"}));

  Change(1);
  Change(3);
  GPageFileLog.clear();
  BreakSave("b.xml");
  BoxAnswer = IDYES;
  AnswerSaveAllDialog(SaveAllYes);
  EXPECT_FALSE(Files->CloseAll(true, false));
  EXPECT_EQ(GPageFileLog, (std::vector<std::string>{"save a.xml"}));
  EXPECT_EQ(SaveCloseRead(Dir / "c.xml"), "<!----><r/>");
  EXPECT_EQ(Files->getCount(), 3);

  GPageFileLog.clear();
  AnswerSaveAllDialog(SaveAllNo);
  EXPECT_TRUE(Files->CloseAll(true, false));
  EXPECT_EQ(GPageFileLog, (std::vector<std::string>{"close a.xml", "close b.xml", "close c.xml"}));

  // Cancel in the dialog: false, nothing saved or closed.
  OpenAll({"d.xml", "e.xml"});
  Change(1);
  Change(2);
  GPageFileLog.clear();
  AnswerSaveAllDialog(mrCancel);
  EXPECT_FALSE(Files->CloseAll(true, false));
  EXPECT_TRUE(GPageFileLog.empty());
  EXPECT_EQ(Files->getCount(), 2);
}

// Closing the others with the second of three active: the first and the
// third close, the second keeps its page.
TEST_F(SaveCloseAllTest, CloseOthersKeepsTheActivePage) {
  OpenAll({"a.xml", "b.xml", "c.xml"});
  Activate(2);
  TPageW* Kept = Files->getActive()->getPage();
  ASSERT_TRUE(Files->CanCloseAllButActive());
  EXPECT_TRUE(Files->CloseAll(false, false));
  EXPECT_EQ(GPageFileLog, (std::vector<std::string>{"close a.xml", "close c.xml"}));
  EXPECT_EQ(Tabs(), "b.xml");
  EXPECT_EQ(Files->getActive()->getPage(), Kept);
  EXPECT_FALSE(Files->CanCloseAllButActive());
}

// A document that refuses to close ends the loop instead of being closed
// again for ever.
TEST_F(SaveCloseAllTest, APageThatDoesNotCloseEndsCloseAll) {
  OpenAll({"a.xml", "b.xml"});
  SetFileFactory([](const Ref<IxFiles>&, TPageW* Page) -> Ref<IxFile> {
    class TyStuck final : public TxFileNil {
     public:
      explicit TyStuck(TPageW* P) : _P(P) {}
      TPageW* getPage() override { return _P; }
      bool CloseWithoutAsking() override { return false; }
      void setIsXMLErrorBarVisible(bool) override {}

     private:
      TPageW* _P;
    };
    return Page ? Ref<IxFile>(New<TyStuck>(Page)) : FileNil();
  });
  EditorGroups()->Invalidate();
  EXPECT_TRUE(Files->CloseAllWithoutAsking(true, false));
  EXPECT_EQ(Files->getCount(), 2);
}

// The editor defaults: stored, and pushed to every open document at every
// call, also with an unchanged value.
TEST_F(SaveCloseAllTest, AnOptionIsStoredAndPushedToEveryDocument) {
  UsePageFiles();
  Files->setIndentWidth(2);
  EXPECT_EQ(Files->getIndentWidth(), 2);
  EXPECT_TRUE(GPageFileLog.empty());
  OpenAll({"a.xml", "b.xml"});
  Files->setIndentWidth(2);
  Files->setIndentWidth(2);
  EXPECT_EQ(GPageFileLog,
            (std::vector<std::string>{"width a.xml 2", "width b.xml 2", "width a.xml 2", "width b.xml 2"}));
  EXPECT_EQ(Files->getEditorPageOptions().IndentWidth, 2);
}

// Markers: nothing for a URL that is not open; an error in another open
// file marks that file and, visibly, the active document at a place that
// names only its own URL; removing them by URL.
TEST_F(SaveCloseAllTest, MarkersFollowTheErrorsURL) {
  UsePageFiles();
  OpenAll({"doc.xml", "schema.xsd"});
  Activate(1);
  Ref<IyGUID> Marker;
  Files->CreateMarker(SaveCloseURL(Dir / "none.xml"), New<CyXMLLocation>(u"", 1, 1), true, nullptr, Marker);
  EXPECT_FALSE(Marker);
  EXPECT_TRUE(GPageFileLog.empty());

  const String Schema = SaveCloseURL(Dir / "schema.xsd");
  const Ref<IyXMLErr> Err = New<CyXMLErr>(nullptr, New<CyXMLLocation>(Schema, 3, 4), u"bad");
  Ref<IyXMLErr> Improved;
  Files->CreateMarker(Err, false, Marker, Improved);
  EXPECT_TRUE(Marker);
  EXPECT_EQ(Improved, Err);
  ASSERT_EQ(GPageFileLog.size(), 2u);
  EXPECT_EQ(GPageFileLog[0], "marker schema.xsd " + CharToUTF8Lenient(Schema) + " 3");
  EXPECT_EQ(GPageFileLog[1], "marker doc.xml " + CharToUTF8Lenient(SaveCloseURL(Dir / "doc.xml")) + " -1 visible");

  GPageFileLog.clear();
  Files->DestroyAllMarkers(Schema);
  Files->DestroyAllMarkers(SaveCloseURL(Dir / "none.xml"));
  EXPECT_EQ(GPageFileLog, (std::vector<std::string>{"unmark schema.xsd"}));
}

// A conversion's result opens as a new untitled page from the conversion
// template, and the event of a page made from a template fires.
TEST_F(SaveCloseAllTest, AConversionOpensItsResultAsANewPage) {
  std::ofstream(Dir / "t.csv", std::ios::binary) << "id;name\r\n1;x\r\n2;y\r\n";
  const Ref<IyImportCSVScenario> S = QueryOrRaise<IyImportCSVScenario>(GetImportCSVScenarios()->CreateScenario());
  S->setName(u"converted by the commands");
  S->setDelimiter(u';');
  S->setEncoding(u"UTF-8");
  S->setRowContainingHeaders(0);
  S->setRowDataStarts(1);
  S->setRowDataEnds(-1);
  S->setTemplate(u"<r>{repeat}<i n=\"$column_2\"/>{endrepeat}</r>");
  Integer Events = 0;
  Files->setOnOpenWithTemplate([&](IxFiles*, const Ref<IyFiletype>& F) { Events += F ? 1 : 100; });
  Files->ConvertCSVToXML(u"converted by the commands", New<CyURL>(SaveCloseURL(Dir / "t.csv")));
  ASSERT_EQ(Files->getCount(), 1);
  TxEditor* E = Files->getFiles(1)->getEditor();
  EXPECT_EQ(E->getFullText(), u"<r><i n=\"x\"/><i n=\"y\"/></r>");
  EXPECT_TRUE(E->getIsUntitled());
  EXPECT_EQ(Events, 1);
  EXPECT_TRUE(Boxes.empty());
}

// A conversion by a scenario name that does not exist raises with the name.
TEST_F(SaveCloseAllTest, AConversionByAnUnknownScenarioNameRaisesWithTheName) {
  for (const bool Excel : {false, true}) {
    try {
      if (Excel) Files->ConvertExcelToXML(u"no such", New<CyURL>(SaveCloseURL(Dir / "t.xlsx")));
      else Files->ConvertCSVToXML(u"no such", New<CyURL>(SaveCloseURL(Dir / "t.csv")));
      ADD_FAILURE() << "no error";
    } catch (const std::exception& E) {
      EXPECT_EQ(ExceptionMessageW(E), u"Scenario \"no such\" could not be found.");
    }
  }
  EXPECT_EQ(Files->getCount(), 0);
}

// A document without a grammar offers no schema viewer, and the command
// on it shows nothing and changes nothing.
TEST_F(SaveCloseAllTest, TheSchemaViewerNeedsAValidGrammar) {
  OpenAll({"a.xml"});
  Boxes.clear();
  EXPECT_FALSE(Files->CanOpenSchemaViewerDialog());
  Files->OpenSchemaViewerDialog();
  EXPECT_TRUE(Boxes.empty());
  EXPECT_EQ(Files->getCount(), 1);
  EXPECT_TRUE(GPageFileLog.empty());
}

}  // namespace
