// The server file dialog offscreen: the name box's rules (quoted names,
// look-up and ambiguity, "..", "."), the bytes of its folder storage, and
// the open, save and choose-folder uses over a local folder typed into the
// servers box; the save use's encoding and newline boxes; the registry's
// server dialogs per caller; the list's context menu and the view-style
// button; over a WebDAV server logged on by a URL with a password, what
// the dialog copies, answers and stores without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "Controls/Clipboard_y.h"
#include "Controls/ClipData_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/EntryNameDialogAnswer.h"
#include "Dialogs/ServerFileDialogs_y.h"
#include "IO/URLSyntax_y.h"
#include "Platform/Actions/Actions_y.h"
#include "Platform/Net/NetSettings.h"
#include "RemoteFS/LoginManager_y.h"
#include "RemoteFS/Servers.h"
#include "Support/TempFolder.h"
#include "Support/WriteBytes.h"
#include "System/Exceptions_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "System/Utf_y.h"

namespace {

TEST(ServerDialogNameBox, QuotedNamesAndLookUp) {
  const struct {
    StringView Text;
    TyArrayOfString Names;
  } Quoted[] = {
      {u"\"a.xml\"", {u"a.xml"}},
      {u"\"a.xml\" \"b c.xml\"", {u"a.xml", u"b c.xml"}},
      {u"\"a.xml\"junk\"b.xml\"", {u"a.xml", u"b.xml"}},  // text between names is skipped
      {u"\"a.xml\" \"\" \"b.xml\"", {u"a.xml"}},          // an empty name ends the scan
      {u"\"a.xml\" \"b.xml", {u"a.xml", u"b.xml"}},       // an unclosed last name runs to the end
      {u"\"a.xml\" \"", {u"a.xml"}},
  };
  for (const auto& C : Quoted) EXPECT_EQ(QuotedFileNames(C.Text), C.Names) << CharToUTF8Lenient(C.Text);

  // Unique names first (the first match wins), then display names, where
  // two matches are an error.
  const std::vector<TyListedName> Names = {
      {u"a.xml", u"a.xml"}, {u"Notes (1)", u"Notes"}, {u"Notes (2)", u"Notes"}, {u"x", u"Report"}};
  EXPECT_EQ(FindListedName(Names, u"a.xml"), 0);
  EXPECT_EQ(FindListedName(Names, u"Notes (2)"), 2);
  EXPECT_EQ(FindListedName(Names, u"Report"), 3);
  EXPECT_EQ(FindListedName(Names, u"A.XML"), -1) << "names compare case-sensitively";
  // Two display names alike raise, wherever they stand (the first at the
  // list's start too).
  const std::vector<TyListedName> Ambiguous[] = {Names,
                                                 {{u"Notes (1)", u"Notes"}, {u"Notes (2)", u"Notes"}},
                                                 {{u"Notes (1)", u"Notes"}, {u"x", u"y"}, {u"Notes (2)", u"Notes"}}};
  for (const std::vector<TyListedName>& List : Ambiguous) try {
      FindListedName(List, u"Notes");
      ADD_FAILURE() << "an ambiguous name must raise (" << List.size() << " names)";
    } catch (const QuillException& E) {
      EXPECT_EQ(E.Message(), u"More than one file has the name \"Notes\".\r\nChoose one from the list of files.");
    }
}

TEST(ServerDialogNameBox, StorageBytes) {
  TyServerDialogPlace P;
  P.ServerName = u"S";
  P.ServerURL = u"ftps://h/";
  P.IsTemp = false;
  P.IsValidFolderURL = true;
  P.Crumbs = {{u"S", u"ftps://h/"}};
  P.FolderURL = u"ftps://h/";
  const std::string Bytes = WriteServerDialogPlace(P);
  // Name: length 1 and "S" in UTF-16LE; then the URL, two flag bytes, one
  // crumb.
  EXPECT_EQ(Bytes.substr(0, 6), std::string("\x01\0\0\0S\0", 6));
  EXPECT_EQ(Bytes.substr(6 + 4 + 18, 2), std::string("\0\x01", 2));
  EXPECT_EQ(Bytes.substr(30, 4), std::string("\x01\0\0\0", 4));
  EXPECT_EQ(Bytes.size(), 6u + 22u + 2u + 4u + 6u + 22u + 22u);
  const TyServerDialogPlace Back = ReadServerDialogPlace(Bytes);
  EXPECT_EQ(Back.ServerName, P.ServerName);
  EXPECT_EQ(Back.Crumbs, P.Crumbs);
  EXPECT_EQ(Back.FolderURL, P.FolderURL);
  EXPECT_FALSE(Back.IsTemp);
  // Cut anywhere, the bytes are refused rather than read past their end.
  for (size_t Cut : {size_t(0), size_t(3), size_t(20), Bytes.size() - 1})
    EXPECT_THROW(ReadServerDialogPlace(Bytes.substr(0, Cut)), QuillException) << Cut;
}

// Runs a step inside a dialog's modal loop, answering what it raised.
String TryStep(const std::function<void()>& Step) {
  try {
    Step();
  } catch (const QuillException& E) {
    return E.Message();
  } catch (const std::exception& E) {
    return UTF8ToCharLenient(E.what());
  }
  return u"";
}

class ServerFileDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(Folder / "sub");
    WriteBytes(Folder / "a.xml", "<a/>");
    WriteBytes(Folder / "b b.xml", "<b/>");
    WriteBytes(Folder / "sub" / "inner.xml", "<i/>");
    FolderURL = CreateFolderURL(UTF8ToCharStrict(Folder.String()))->getToStr();
  }
  void TearDown() override { ReleaseDialogs(); }
  // The URL text of a file in the folder.
  String URLOf(StringView Escaped) { return FolderURL + String(Escaped); }
  static String Try(const std::function<void()>& Step) { return TryStep(Step); }
  TyTempFolder Folder;
  String FolderURL;
};

TEST_F(ServerFileDialog, OpenByNamesQuotedNamesFoldersAndErrors) {
  TyOpenFromFTPOrWebDAVServerDialog Open;
  TFTPOrWebDAVServerDialog* F = Open.getFTPOrWebDAVServerDialog();
  Open.setInitialFolder(FolderURL);
  // One name.
  PostToMainThread([&] {
    EXPECT_EQ(F->FolderListExplorer->getCount(), 3);
    F->setFileNameW(u"a.xml");
    F->OpenAction->Execute();
  });
  ASSERT_EQ(Open.ShowModal(), 1);
  EXPECT_EQ(Open.getURLs(), TyArrayOfString{URLOf(u"a.xml")});

  // Quoted names: a folder among them is refused and the dialog stays;
  // files are answered in order.
  std::vector<String> Errors;
  PostToMainThread([&] {
    F->setFileNameW(u"\"b b.xml\" \"sub\"");
    Errors.push_back(Try([&] { F->ChooseOrOpenOrSaveByFileNameComboBox(true); }));
    F->setFileNameW(u"nothing.xml");
    Errors.push_back(Try([&] { F->ChooseOrOpenOrSaveByFileNameComboBox(true); }));
    F->setFileNameW(u"\"b b.xml\" \"a.xml\"");
    F->OpenAction->Execute();
  });
  ASSERT_EQ(Open.ShowModal(), 1);
  EXPECT_EQ(Errors, (std::vector<String>{u"No such file \"sub\".", u"No such file or folder \"nothing.xml\"."}));
  EXPECT_EQ(Open.getURLs(), (TyArrayOfString{URLOf(u"b%20b.xml"), URLOf(u"a.xml")}));

  // A folder's name enters it (one more crumb); ".." goes back; "." only
  // selects; Cancel answers nothing.
  Integer CrumbsIn = 0, CrumbsBack = 0, CountIn = 0;
  PostToMainThread([&] {
    const Integer Crumbs = F->FoldersBreadCrumbs->getCount();
    F->setFileNameW(u"sub");
    F->OpenAction->Execute();
    CrumbsIn = F->FoldersBreadCrumbs->getCount() - Crumbs;
    CountIn = F->FolderListExplorer->getCount();
    F->setFileNameW(u"..");
    F->OpenAction->Execute();
    CrumbsBack = F->FoldersBreadCrumbs->getCount() - Crumbs;
    F->setFileNameW(u".");
    F->OpenAction->Execute();
    EXPECT_EQ(F->getFileNameW(), u".");
    F->CancelAction->Execute();
  });
  EXPECT_EQ(Open.ShowModal(), 0);
  EXPECT_TRUE(Open.getURLs().empty());
  EXPECT_EQ(CrumbsIn, 1);
  EXPECT_EQ(CountIn, 1);
  EXPECT_EQ(CrumbsBack, 0);
}

// The selection's names go into the name box: one file as it is, several
// quoted; folders are left out where files are opened.
TEST_F(ServerFileDialog, TheSelectedFilesNamesFillTheNameBox) {
  TyOpenFromFTPOrWebDAVServerDialog Open;
  TFTPOrWebDAVServerDialog* F = Open.getFTPOrWebDAVServerDialog();
  Open.setInitialFolder(FolderURL);
  const struct {
    std::vector<String> Selected;
    String Shown;
  } Cases[] = {
      {{u"a.xml"}, u"a.xml"},
      {{u"b b.xml"}, u"b b.xml"},
      {{u"a.xml", u"sub"}, u"a.xml"},
      {{u"a.xml", u"b b.xml"}, u"\"a.xml\" \"b b.xml\""},
      {{u"sub"}, u""},
  };
  std::vector<String> Shown;
  PostToMainThread([&] {
    TyFileSystemListExplorer* L = F->FolderListExplorer;
    for (const auto& C : Cases) {
      F->setFileNameW(u"before");
      for (Integer I = 0; I < L->getCount(); ++I) {
        const String Name = L->getItems(I)->getCaptionW(0);
        L->getItems(I)->setSelected(std::find(C.Selected.begin(), C.Selected.end(), Name) != C.Selected.end());
      }
      F->FillFileNameComboBox();
      Shown.push_back(F->getFileNameW());
    }
    F->CancelAction->Execute();
  });
  EXPECT_EQ(Open.ShowModal(), 0);
  ASSERT_EQ(Shown.size(), std::size(Cases));
  for (size_t I = 0; I < Shown.size(); ++I) EXPECT_EQ(Shown[I], Cases[I].Shown) << "case " << I;
}

TEST_F(ServerFileDialog, SaveNewNameEncodingsAndNewlines) {
  TySaveToFTPOrWebDAVServerDialog Save;
  TFTPOrWebDAVServerDialog* F = Save.getFTPOrWebDAVServerDialog();
  Save.setInitialFolder(FolderURL);
  Save.CodePage = 65001;
  Save.BOM = false;
  Save.NL = u"\n";
  std::vector<String> Encodings;
  Integer NewlineShown = -2;
  PostToMainThread([&] {
    for (Integer I = 0; I < F->EncodingComboBox->getItemsCount(); ++I)
      Encodings.push_back(F->EncodingComboBox->getItems(I));
    NewlineShown = F->NewlinesComboBox->getItemIndex();
    F->EncodingComboBox->setItemIndex(2);
    Save.EncodingComboBoxSelect();
    F->NewlinesComboBox->setItemIndex(2);
    Save.NewlinesComboBoxSelect();
    F->setFileNameW(u"new \u00e9.xml");
    F->SaveAction->Execute();
  });
  ASSERT_EQ(Save.ShowModal(), 1);
  EXPECT_EQ(Encodings, (std::vector<String>{u"UTF-8", u"UTF-8 (with BOM)", u"Unicode", u"Unicode big endian"}));
  EXPECT_EQ(NewlineShown, 1) << "LF selects Unix (LF)";
  EXPECT_EQ(Save.getFirstURL(), URLOf(u"new%20%C3%A9.xml"));
  EXPECT_EQ(Save.CodePage, 1200u);
  EXPECT_TRUE(Save.BOM);
  EXPECT_EQ(Save.NL, u"\r\n");

  // Shown again for a single-byte document: only its code page.
  Save.CodePage = 28591;
  Integer Count = 0;
  PostToMainThread([&] {
    Count = F->EncodingComboBox->getItemsCount();
    F->CancelAction->Execute();
  });
  EXPECT_EQ(Save.ShowModal(), 0);
  EXPECT_EQ(Count, 1);
}

TEST_F(ServerFileDialog, ChooseFolderAnswersFoldersAndStorageReopens) {
  TyChooseFolderOnFTPOrWebDAVServerDialog Choose;
  TFTPOrWebDAVServerDialog* F = Choose.getFTPOrWebDAVServerDialog();
  std::string Storage;
  Choose.setInitialFolderStorage(&Storage);
  Choose.setInitialFolder(FolderURL);
  Integer Listed = 0;
  PostToMainThread([&] {
    Listed = F->FolderListExplorer->getCount();
    F->setFileNameW(u"sub");
    F->ChooseAction->Execute();
  });
  ASSERT_EQ(Choose.ShowModal(), 1);
  EXPECT_EQ(Listed, 1) << "files are not listed";
  EXPECT_EQ(Choose.getURLs(), TyArrayOfString{URLOf(u"sub/")});
  // The selection timer writes the names of several folders quoted: such
  // names answer as well.
  String Unknown;
  PostToMainThread([&] {
    F->setFileNameW(u"\"none\"");
    Unknown = Try([&] { F->ChooseOrOpenOrSaveByFileNameComboBox(true); });
    F->setFileNameW(u"\"sub\"");
    F->ChooseAction->Execute();
  });
  ASSERT_EQ(Choose.ShowModal(), 1);
  EXPECT_EQ(Unknown, u"No such file or folder \"none\".");
  EXPECT_EQ(Choose.getURLs(), TyArrayOfString{URLOf(u"sub/")});
  ASSERT_FALSE(Storage.empty());
  EXPECT_EQ(ReadServerDialogPlace(Storage).FolderURL, FolderURL);
  // Without an initial folder the storage opens the same place again.
  Choose.setInitialFolder(u"");
  String Shown;
  PostToMainThread([&] {
    if (const Ref<IyFileSystemID> Root = F->FolderListExplorer->getRootFileSystemID())
      Shown = Root->getURL()->getToStr();
    F->CancelAction->Execute();
  });
  EXPECT_EQ(Choose.ShowModal(), 0);
  EXPECT_EQ(Shown, FolderURL);
}

TEST_F(ServerFileDialog, ContextMenuFollowsTheSelectionFocusAndViewStyle) {
  TyOpenFromFTPOrWebDAVServerDialog Open;
  TFTPOrWebDAVServerDialog* F = Open.getFTPOrWebDAVServerDialog();
  Open.setInitialFolder(FolderURL);
  std::vector<String> Captions;
  // Per selection: which entry actions apply (create file, delete file,
  // rename file, delete folder, rename folder, copy URL).
  std::vector<std::vector<bool>> Applies;
  bool SelectAllInBox = true, RefreshInBox = true;
  Integer SelectedByKeys = 0, SelectedInBox = 0;
  std::vector<String> ViewCaptions;
  std::vector<bool> ArrangeEnabled;
  PostToMainThread([&] {
    TActionClientItem& Items = F->PopupMenu->Items();
    for (Integer I = 0; I < Items.ItemCount(); ++I) Captions.push_back(Items.Items(I)->Caption());
    TyFileSystemListExplorer* L = F->FolderListExplorer;
    auto Select = [&](const char16_t* Name) {
      for (Integer I = 0; I < L->getCount(); ++I) L->getItems(I)->setSelected(L->getItems(I)->getCaptionW(0) == Name);
      F->ActionManagerWUpdate();
      std::vector<bool> Row;
      for (TActionW* A : {F->CreateFileAction, F->DeleteFileAction, F->RenameFileAction, F->DeleteFolderAction,
                          F->RenameFolderAction, F->CopyURLAction})
        Row.push_back(A->Enabled() && (A == F->CopyURLAction || A->Visible()));
      Applies.push_back(Row);
    };
    Select(u"a.xml");
    Select(u"sub");
    Select(u"");
    // Ctrl+A and F5 are the name box's while it has the focus.
    F->FileNameComboBox->SetFocus();
    F->ActionManagerWUpdate();
    SelectAllInBox = F->SelectAllAction->Enabled();
    RefreshInBox = F->RefreshFolderAction->Enabled();
    DispatchShortCut('A', ssCtrl);
    SelectedInBox = L->getSelectedCount();
    L->getListExplorer()->getListViewExtra()->SetFocus();
    DispatchShortCut('A', ssCtrl);
    SelectedByKeys = L->getSelectedCount();
    // View styles: the button names the style; arranging needs details.
    for (TActionW* A : {F->ViewListAction, F->ViewDetailsAction}) {
      A->Execute();
      F->ActionManagerWUpdate();
      ViewCaptions.push_back(F->ViewStyleButton->getCaptionW());
      ArrangeEnabled.push_back(F->ArrangeByNameAction->Enabled());
    }
    // Create Folder asks for the name and makes it in the shown folder.
    int Met = 0;
    AnswerEntryNameDialog(u"made", Met);
    F->CreateFolderAction->Execute();
    F->CancelAction->Execute();
  });
  EXPECT_EQ(Open.ShowModal(), 0);
  EXPECT_EQ(Captions, (std::vector<String>{u"&View", u"Arrange &Icons By", u"-", u"Create File", u"Delete File",
                                           u"Rename File", u"Create Folder", u"Delete Folder", u"Rename Folder", u"-",
                                           u"Refresh Folder", u"-", u"Select &All", u"-", u"Copy Path", u"Copy URL"}));
  EXPECT_EQ(Applies, (std::vector<std::vector<bool>>{{true, true, true, false, false, true},
                                                     {true, false, false, true, true, true},
                                                     {true, false, false, false, false, false}}));
  EXPECT_FALSE(SelectAllInBox);
  EXPECT_FALSE(RefreshInBox);
  EXPECT_EQ(SelectedInBox, 0) << "Ctrl+A in the name box leaves the list alone";
  EXPECT_EQ(SelectedByKeys, 3);
  EXPECT_EQ(ViewCaptions, (std::vector<String>{u"List", u"Details"}));
  EXPECT_EQ(ArrangeEnabled, (std::vector<bool>{false, true}));
  EXPECT_TRUE(std::filesystem::is_directory(Folder / "made"));
}

TEST_F(ServerFileDialog, RegistryKeepsOneDialogPerCallerAndAnswersNoPassword) {
  GetLoginManager()->Clear();
  constexpr TGUID A = MakeGUID("{11111111-2222-3333-4444-555555555555}");
  constexpr TGUID B = MakeGUID("{11111111-2222-3333-4444-666666666666}");
  TyOpenFromFTPOrWebDAVServerDialog* OpenA = GetOpenFromServerDialog(A, nullptr, u"Open", u"", true, nullptr);
  EXPECT_EQ(GetOpenFromServerDialog(A, nullptr, u"Open again", u"", true, nullptr), OpenA);
  EXPECT_NE(GetOpenFromServerDialog(B, nullptr, u"Open", u"", true, nullptr), OpenA);
  EXPECT_EQ(OpenA->getCaptionW(), u"Open again");
  EXPECT_EQ(OpenA->getFilterW(), u"All Files|*.*");
  EXPECT_EQ(OpenA->getFTPOrWebDAVServerDialog()->BorderStyle(), bsSizeable);

  TySaveToFTPOrWebDAVServerDialog* Save = GetSaveToServerDialog(A, nullptr, u"Save", nullptr, nullptr);
  EXPECT_EQ(Save->getDefaultFileNameW(), u"*.*");
  EXPECT_EQ(ServerDialogCount(), 3);
  // A document URL with a password: the folder offered has none; the login
  // manager holds it.
  GetSaveToServerDialog(A, nullptr, u"Save", New<CyURL>(u"sftp://ann:pw@127.0.0.1:2222/d/r%20s.xml"), nullptr);
  EXPECT_EQ(Save->getDefaultFileNameW(), u"r s.xml");
  EXPECT_EQ(Save->getInitialFolder(), u"sftp://ann@127.0.0.1:2222/d/");
  EXPECT_EQ(GetLoginManager()->Open(New<CyURL>(u"sftp://ann@127.0.0.1:2222/x"))->getNewURL()->getPassword(), u"pw");
  GetLoginManager()->Clear();
}

// A WebDAV server over HTTPS that logs on "dav" with "secret" and "ann"
// with a password holding "@"; its folder docs/ holds a.xml and sub/.
class ServerFileDialogOnAServer : public ::testing::Test {
 protected:
  static inline TyTempFolder* Dir = nullptr;
  static inline servers::TyServer* Server = nullptr;
  static inline int Port = 0, TLSPort = 0;
  static inline std::string Skip;

  static void SetUpTestSuite() {
    Dir = new TyTempFolder;
    Server = new servers::TyServer;
    Skip = servers::StartWebDAV(Dir->String(), *Server, Port, TLSPort);
    if (!Skip.empty()) return;
    // The server reads its users file at each logon.
    std::ofstream(Dir->String() + "/users", std::ios::app) << "ann:p@ss\n";
    std::filesystem::create_directories(Dir->Path() / "root/docs/sub");
    WriteBytes(Dir->Path() / "root/docs/a.xml", "<a/>");
  }
  static void TearDownTestSuite() {
    delete Server;
    delete Dir;
  }
  void SetUp() override {
    if (!Skip.empty()) GTEST_SKIP() << Skip;
    TyNetSettings S;
    S.CAFile = Dir->String() + "/ca.pem";
    SetNetSettings(S);
    GetLoginManager()->Clear();
  }
  void TearDown() override {
    ReleaseDialogs();
    GetLoginManager()->Clear();
    SetNetSettings(TyNetSettings());
  }
  // The docs/ folder's URL for User, with Password when one is given.
  static String Docs(const std::string& User, const std::string& Password = "") {
    return UTF8ToCharStrict(
        "https://" + User +
        (Password.empty() ? "" : ":" + CharToUTF8Lenient(TextToURLPart(UTF8ToCharStrict(Password)))) +
        "@127.0.0.1:" + std::to_string(TLSPort) + "/docs/");
  }
};

TEST_F(ServerFileDialogOnAServer, CopyURLAnswersAndTheStoredPlaceHoldNoPassword) {
  // Runs Step (which ends the dialog) in the modal loop; a step that raises
  // or leaves the dialog open is kept as the error and the dialog cancelled,
  // so that the loop ends.
  const auto InLoop = [](TFTPOrWebDAVServerDialog* F, String& Error, const std::function<void()>& Step) {
    PostToMainThread([=, &Error] {
      Error = TryStep(Step);
      if (Error.empty() && F->ModalResult() == mrNone) Error = u"the step left the dialog open";
      if (F->ModalResult() == mrNone) F->SetModalResult(mrCancel);
    });
  };
  for (const auto& [User, Password] : {std::pair{"dav", "secret"}, std::pair{"ann", "p@ss"}}) {
    SCOPED_TRACE(User);
    GetLoginManager()->Clear();
    const String Bare = Docs(User);
    TyOpenFromFTPOrWebDAVServerDialog Open;
    TFTPOrWebDAVServerDialog* F = Open.getFTPOrWebDAVServerDialog();
    std::string Storage;
    Open.setInitialFolderStorage(&Storage);
    Open.setInitialFolder(Docs(User, Password));
    String Copied, Error;
    TyArrayOfString Dragged;
    Integer Listed = 0;
    InLoop(F, Error, [&] {
      TyFileSystemListExplorer* L = F->FolderListExplorer;
      Listed = L->getCount();
      for (Integer I = 0; I < L->getCount(); ++I)
        L->getItems(I)->setSelected(L->getItems(I)->getCaptionW(0) == u"a.xml");
      F->ActionManagerWUpdate();
      F->CopyURLAction->Execute();
      Copied = ClipboardPasteText();
      // A drag out of the list carries the entries' own URLs.
      const Ref<IyClipData> Data = New<CyClipData>();
      L->CollectOLEActiveDragDropClipData(0, 0, Data.get());
      Dragged = Data->getURLs();
      F->setFileNameW(u"a.xml");
      F->OpenAction->Execute();
    });
    ASSERT_EQ(Open.ShowModal(), 1) << CharToUTF8Lenient(Error);
    EXPECT_EQ(Listed, 2);
    EXPECT_EQ(Copied, Bare + u"a.xml");
    EXPECT_EQ(Dragged, TyArrayOfString{Bare + u"a.xml"});
    EXPECT_EQ(Open.getURLs(), TyArrayOfString{Bare + u"a.xml"});
    // Every URL of the stored place is the user's without a password, and
    // no piece of the password is anywhere in the bytes.
    const TyServerDialogPlace Place = ReadServerDialogPlace(Storage);
    EXPECT_EQ(Place.FolderURL, Bare);
    EXPECT_EQ(Place.ServerURL, Bare);
    ASSERT_FALSE(Place.Crumbs.empty());
    for (const auto& [Name, URL] : Place.Crumbs)
      EXPECT_EQ(CyURLSyntax::Split(URL).UserName + CyURLSyntax::Split(URL).Password, UTF8ToCharStrict(User))
          << CharToUTF8Lenient(URL);
    for (const std::string_view Piece :
         {std::string_view(Password), std::string_view("ss"), std::string_view("%40"), std::string_view("@s")}) {
      std::string Wide;
      for (char C : Piece) Wide += std::string{C, '\0'};
      EXPECT_EQ(Storage.find(Wide), std::string::npos) << Piece;
    }
    // The login manager keeps the password: the stored place opens again.
    Open.setInitialFolder(u"");
    Integer ListedAgain = 0;
    InLoop(F, Error, [&] {
      ListedAgain = F->FolderListExplorer->getCount();
      F->CancelAction->Execute();
    });
    EXPECT_EQ(Open.ShowModal(), 0);
    EXPECT_EQ(Error, u"");
    EXPECT_EQ(ListedAgain, 2);

    // A new name saved there is answered without the password as well.
    TySaveToFTPOrWebDAVServerDialog Save;
    TFTPOrWebDAVServerDialog* S = Save.getFTPOrWebDAVServerDialog();
    Save.setInitialFolder(Docs(User, Password));
    InLoop(S, Error, [&] {
      S->setFileNameW(u"new.xml");
      S->SaveAction->Execute();
    });
    ASSERT_EQ(Save.ShowModal(), 1) << CharToUTF8Lenient(Error);
    EXPECT_EQ(Save.getFirstURL(), Bare + u"new.xml");
  }
}

}  // namespace
