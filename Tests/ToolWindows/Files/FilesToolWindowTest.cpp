// The Files tool window over real temporary folders and a settings folder
// of its own: the actions' enabled, visible and checked states by
// selection, the add-server dialog through its answerer (prefilled from a
// server URL, the duplicate-name loop, Cancel), double clicks opening the
// selected files, a place that cannot be opened, and the place written to
// "Workspace.xml" and read back, never with a password.
#include <gtest/gtest.h>

#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/ServersDialog_y.h"
#include "RemoteFS/ServerPasswords_y.h"
#include "Settings/Settings_y.h"
#include "Settings/SettingsTestSupport.h"
#include "Settings/XMLDOMNodeViews_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "ToolWindows/Errors/ToolWindowsErrorsSupport.h"
#include "ToolWindows/Files/AddServerDialog_y.h"
#include "ToolWindows/Files/FilesToolWindow_y.h"
#include "Workbench/WindowManager_y.h"

namespace {

// The application commands as the double click uses them: every OpenURL
// is logged; a URL containing "bad" fails with a reason.
class CyOpeningFiles final : public CyFilesStub {
 public:
  std::vector<std::string> Opened;
  bool OpenURL(StringView URL, String& Error, const Ref<IyUTF8ToCharErrorHandler>&) override {
    const std::string Text = CharToUTF8Lenient(URL);
    Opened.push_back(Text.substr(Text.rfind('/') + 1));
    if (Text.find("bad") == std::string::npos) return true;
    Error = u"Cannot read " + String(URL.substr(URL.rfind(u'/') + 1)) + u".";
    return false;
  }
};

class FilesWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(Settings.UserSettings());
    WriteBytes(Settings.UserSettings() / "Servers.xml",
               SettingsText("Servers", "servers",
                            "<server><name>Work</name><path_or_url>ftps://127.0.0.1/w/</path_or_url>"
                            "<user_name>ann</user_name><password/><passive>true</passive></server>"));
    std::filesystem::create_directories(Dir.Path() / "sub");
    for (const char* Name : {"a.xml", "bad.xml", "c.xml"}) WriteBytes(Dir.Path() / Name, "<r/>");
    SetFilesInstance(Files);
    StartWindowManager();
    Window = Make();
  }
  void TearDown() override {
    SetAddServerDialogAnswerer(nullptr);
    Window = nullptr;
    StopWindowManager();
    SetFilesInstance(nullptr);
    ReleaseDialogs();
    ReleaseSettings();
  }
  static std::shared_ptr<TyFilesToolWindow> Make() {
    auto W = MakeManagedWindow<TyFilesToolWindow>();
    W->SetBounds(40, 40, 320, 480);
    W->ShowFloating();
    return W;
  }
  String DirText() const { return UTF8ToCharStrict(Dir.String()); }
  void OpenDir() { Window->ServersComboBox->OpenByPathOrURL(DirText()); }
  // Selects exactly the root's children of those captions (the root for "").
  void Select(std::initializer_list<const char*> Captions) {
    TTreeViewW* T = Window->FilesTreeView->getTreeView();
    T->getTreeViewExtra()->ClearSelection();
    const Ref<IyTreeNode> Root = T->getRootNode();
    for (const char* Caption : Captions) {
      if (*Caption == '\0') T->Select(Root->getTreeNode());
      for (Ref<IyTreeNode> C = Root->getFirstChild(); C; C = C->getNextSibling())
        if (CharToUTF8Lenient(C->getCaptionW()) == Caption) T->Select(C->getTreeNode());
    }
  }
  // The enabled actions' names, after every action's update.
  std::string Offered() {
    std::string Names;
    for (TActionW* A :
         {Window->NewFileAction, Window->NewFolderAction, Window->DeleteFileAction, Window->DeleteFolderAction,
          Window->RenameFileAction, Window->RenameFolderAction, Window->RefreshFolderAction, Window->ValidateFileAction,
          Window->ValidateFolderAction, Window->CopyPathAction, Window->CopyURLAction, Window->ToggleHiddenAction,
          Window->ToggleReadOnlyAction}) {
      A->Update();
      EXPECT_EQ(A->Visible(), A->Enabled()) << CharToUTF8Lenient(A->Name);
      if (A->Enabled()) Names += (Names.empty() ? "" : " ") + CharToUTF8Lenient(A->Name);
    }
    return Names;
  }
  std::string Workspace() { return ReadBytes(Settings.UserSettings() / "Workspace.xml"); }
  // The place the workspace settings hold now.
  String StoredPlace() {
    const Ref<IXMLDOMNode> Node = SelectBelow(Window->WorkspaceModel->getXMLData(), u"VX:folders/VX:folder");
    return Node ? CyXMLDOMNodeAtom(Node).getValue() : u"?";
  }

  TySettingsFolders Settings;
  TyTempFolder Dir;
  Ref<CyOpeningFiles> Files = New<CyOpeningFiles>();
  std::shared_ptr<TyFilesToolWindow> Window;
};

TEST_F(FilesWindow, ActionsAreOfferedByTheSelection) {
  OpenDir();
  ASSERT_TRUE(Window->FilesTreeView->getIsOpen());
  const struct {
    std::initializer_list<const char*> Selected;
    const char* Offered;
  } Cases[] = {
      // Nothing selected: nothing applies (the tree's commands need an item).
      {{}, ""},
      {{"a.xml"},
       "DeleteFileAction RenameFileAction ValidateFileAction CopyPathAction CopyURLAction ToggleReadOnlyAction"},
      {{"sub"},
       "NewFileAction NewFolderAction DeleteFolderAction RenameFolderAction ValidateFolderAction CopyPathAction "
       "CopyURLAction"},
      // Two items: no single entry to change, validate or copy.
      {{"a.xml", "sub"}, ""},
  };
  for (const auto& C : Cases) {
    Select(C.Selected);
    EXPECT_EQ(Offered(), C.Offered) << C.Offered;
  }
  // The switches are off without a selection.
  Select({});
  Offered();
  EXPECT_FALSE(Window->ToggleReadOnlyAction->Checked());
  // Refresh needs the tree to hold the focus.
  Select({""});
  Window->RefreshFolderAction->Update();
  EXPECT_FALSE(Window->RefreshFolderAction->Enabled());
  Window->FilesTreeView->getTreeView()->SetFocus();
  Window->RefreshFolderAction->Update();
  EXPECT_EQ(Window->RefreshFolderAction->Enabled(), Window->FilesTreeView->getTreeView()->Focused());
  // The server commands are always there.
  for (TActionW* A : {Window->AddServerAction, Window->ManageServersAction}) {
    A->Update();
    EXPECT_TRUE(A->Enabled() && A->Visible());
  }
}

TEST_F(FilesWindow, DoubleClickOpensTheSelectedFilesSkipsFoldersAndGoesOnAfterAFailure) {
  TyRecordingBoxes Boxes;
  OpenDir();
  Select({"a.xml", "bad.xml", "c.xml", "sub"});
  Window->FilesTreeViewLeftButtonDoubleClick();
  EXPECT_EQ(Files->Opened, (std::vector<std::string>{"a.xml", "bad.xml", "c.xml"}));
  EXPECT_EQ(Boxes.Texts, std::vector<String>{u"Cannot read bad.xml."});
}

TEST_F(FilesWindow, AddServerPrefillsFromAServerURLAndRefusesATakenName) {
  TyRecordingBoxes Boxes;
  const Ref<IyURL> Selected = New<CyURL>(u"sftp://bob:pw%40x@127.0.0.1:2222/home/bob/docs/a.xml");
  std::vector<std::vector<String>> Seen;
  int Round = 0;
  SetAddServerDialogAnswerer([&](IyDialog& D) {
    Seen.push_back(
        {D.getValue(u"ServerName"), D.getValue(u"ServerPathOrURL"), D.getValue(u"UserName"), D.getValue(u"Password")});
    // First a name the list has, then one it has not.
    D.setValue(u"ServerName", ++Round == 1 ? u"Work" : u"Docs");
    return true;
  });
  EXPECT_TRUE(ShowAddServerDialog(Window->ServersModel.get(), Selected));
  ASSERT_EQ(Seen.size(), 2u);
  EXPECT_EQ(Seen[0], (std::vector<String>{u"Server name", u"sftp://127.0.0.1:2222/home/bob/docs/", u"bob", u"pw@x"}));
  // The second showing keeps what was entered.
  EXPECT_EQ(Seen[1][0], u"Work");
  EXPECT_EQ(Seen[1][3], u"pw@x");
  EXPECT_EQ(Boxes.Texts, std::vector<String>{u"Cannot add server \"Work\".\r\nA server with the name you specified "
                                             u"already exists. Specify a different server name."});
  const Ref<IyStringList> Rows = Window->ServersModel->getAsMV()->getAsList();
  ASSERT_EQ(Rows->getCount0(), 2);
  EXPECT_EQ(Rows->getValueByIndex(1, 0), u"Docs");
  EXPECT_EQ(Rows->getValueByIndex(1, 1), u"sftp://127.0.0.1:2222/home/bob/docs/");
  EXPECT_EQ(Rows->getValueByIndex(1, 2), u"bob");
  EXPECT_EQ(Rows->getValueByIndex(1, 3), u"");
  EXPECT_EQ(Rows->getValueByIndex(1, 4), u"true");
  // The password is the store's; "Servers.xml" is written without it.
  EXPECT_EQ(LookupServerPassword(u"Docs", u"sftp://127.0.0.1:2222/home/bob/docs/"), u"pw@x");
  const std::string Written = ReadBytes(Settings.UserSettings() / "Servers.xml");
  EXPECT_NE(Written.find("<name>Docs</name>"), std::string::npos) << Written;
  EXPECT_EQ(Written.find("pw"), std::string::npos) << Written;
  ForgetServerPassword(u"Docs", u"sftp://127.0.0.1:2222/home/bob/docs/");

  // Cancel adds nothing; without a selection the fields start empty.
  Seen.clear();
  SetAddServerDialogAnswerer([&](IyDialog& D) {
    Seen.push_back(
        {D.getValue(u"ServerName"), D.getValue(u"ServerPathOrURL"), D.getValue(u"UserName"), D.getValue(u"Password")});
    D.setValue(u"ServerName", u"New");
    return false;
  });
  Window->AddServerAction->Execute();
  ASSERT_EQ(Seen.size(), 1u);
  EXPECT_EQ(Seen[0], (std::vector<String>{u"", u"", u"", u""}));
  EXPECT_EQ(Rows->getCount0(), 2);

  // A local folder selected in the tree: its path.
  OpenDir();
  Select({"sub"});
  Seen.clear();
  Window->AddServerAction->Execute();
  ASSERT_EQ(Seen.size(), 1u);
  EXPECT_EQ(Seen[0][1], DirText() + u"/sub/");
  EXPECT_EQ(Rows->getCount0(), 2);
}

TEST_F(FilesWindow, ThePlaceIsWrittenAndReadBackWithoutItsPassword) {
  OpenDir();
  Window->CloseWindow();
  EXPECT_EQ(StoredPlace(), DirText() + u"/");
  // A new window opens the stored place.
  Window = Make();
  ASSERT_TRUE(Window->FilesTreeView->getIsOpen());
  EXPECT_EQ(Window->FilesTreeView->getRootNode()->getFileSystemID()->getURL()->getToStr(), FolderURLOf(Dir.Path()));

  // A server that cannot be reached: the tree closes, the message hides the
  // password, and the place is kept without it.
  const String Typed = u"sftp://ann:s3cret@127.0.0.1:1/nowhere/";
  try {
    Window->ServersComboBox->OpenByPathOrURL(Typed);
    ADD_FAILURE() << "no failure";
  } catch (const QuillException& E) {
    const std::string Message = CharToUTF8Lenient(E.MessageW());
    EXPECT_EQ(Message.rfind("sftp://127.0.0.1:1/nowhere/\r\n\r\nCannot open the folder.", 0), 0u) << Message;
    EXPECT_EQ(Message.find("s3cret"), std::string::npos) << Message;
  }
  EXPECT_FALSE(Window->FilesTreeView->getIsOpen());
  Window->CloseWindow();
  EXPECT_EQ(StoredPlace(), u"sftp://ann@127.0.0.1:1/nowhere/");
  GetSettings()->SaveAll(false);
  EXPECT_EQ(Workspace().find("s3cret"), std::string::npos);
}

TEST(FilesPlace, PasswordsAreCutFromEveryForm) {
  const struct {
    const char16_t *Place, *Stored;
  } Cases[] = {
      {u"/home/ann/docs/", u"/home/ann/docs/"},
      {u"Work", u"Work"},
      {u"sftp://ann@h/x/", u"sftp://ann@h/x/"},
      {u"sftp://ann:pw@h:22/x/", u"sftp://ann@h:22/x/"},
      {u"ftp://ann:p:w@h/", u"ftp://ann@h/"},
      // A password holding "@", typed as it is or escaped, goes whole.
      {u"sftp://ann:p@ss@h/x/", u"sftp://ann@h/x/"},
      {u"sftp://ann:p%40ss@h/x/", u"sftp://ann@h/x/"},
      // Text no URL parser takes still loses its password.
      {u"sftp://ann:pw@h:port/x y/", u"sftp://ann@h:port/x y/"},
  };
  for (const auto& C : Cases) EXPECT_EQ(PlaceWithoutPassword(C.Place), C.Stored) << CharToUTF8Lenient(C.Place);
}

}  // namespace

namespace {

// The main window's models as the program shares them: the servers node
// and the workspace root, each one model for every window.
struct TyMainSourceModels {
  TyModelD Servers, Workspace;
  TyMainSourceModels() {
    Servers.setFileName(u"Servers.xml");
    Servers.setXPath(u"VX:servers");
    Workspace.setFileName(u"Workspace.xml");
    Workspace.setXPath(u"VX:workspace");
  }
  ~TyMainSourceModels() { SetFilesWindowSourceModels(nullptr, nullptr); }
};

std::vector<String> BoxItems(TyServersComboBox& Box) {
  std::vector<String> Items;
  for (Integer I = 0; I < Box.getItemsCount(); ++I) Items.push_back(Box.getItems(I));
  return Items;
}

TEST_F(FilesWindow, AServerAddedInTheServersDialogOverTheSharedModelShowsInThePlaceBox) {
  TyMainSourceModels Main;
  // The open window moves over at once; one made later opens over them.
  SetFilesWindowSourceModels(&Main.Servers, &Main.Workspace);
  EXPECT_EQ(Window->ServersModel->getModel(), &Main.Servers);
  EXPECT_EQ(Window->WorkspaceModel->getModel(), &Main.Workspace);
  EXPECT_EQ(BoxItems(*Window->ServersComboBox), std::vector<String>{u"Work"});

  TyServersDialog* D = GetServersDialog(&Main.Servers);
  PostToMainThread([&] {
    D->NewAction->Execute();
    D->OKAction->Execute();
  });
  ASSERT_EQ(D->ShowModal(), mrOk);
  EXPECT_EQ(BoxItems(*Window->ServersComboBox), (std::vector<String>{u"Work", u"Untitled"}));

  Window->CloseWindow();
  Window = Make();
  EXPECT_EQ(Window->ServersModel->getModel(), &Main.Servers);
  EXPECT_EQ(BoxItems(*Window->ServersComboBox), (std::vector<String>{u"Work", u"Untitled"}));
  // Without shared models the window views the settings through its own.
  SetFilesWindowSourceModels(nullptr, nullptr);
  EXPECT_NE(Window->ServersModel->getModel(), &Main.Servers);
  EXPECT_EQ(BoxItems(*Window->ServersComboBox), (std::vector<String>{u"Work", u"Untitled"}));
}

}  // namespace
