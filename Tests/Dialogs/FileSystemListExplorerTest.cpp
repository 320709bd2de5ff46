// The file list on real temporary folders: columns and texts, folders
// before files, refreshes keeping the selection, the sort after a change
// notice, the notices of the causing window and of the others, deleting
// and renaming through the registry, the drag data and the drag a press
// starts.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Controls/ClipData_y.h"
#include "Controls/FileSystemListeners_y.h"
#include "Controls/Form_y.h"
#include "Controls/Widgets/Buttons_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "Dialogs/EntryNameDialogAnswer.h"
#include "Dialogs/FileDragLoop.h"
#include "Dialogs/FileSystemListExplorer_y.h"
#include "IO/FileSystemNotifier_y.h"
#include "IO/FileSystems/LocalFixture.h"
#include "IO/FolderWatcher_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "System/ObjectCrusher_y.h"
#include "System/StringCompare_y.h"

namespace {

class FileList : public LocalTree {
 protected:
  void SetUp() override {
    LocalTree::SetUp();
    GetFileSystemNotifier()->TakeNotices();
    Form.SetBounds(40, 40, 700, 400);
    L = new TyFileSystemListExplorer(&Form);
    L->SetParent(&Form);
    L->SetBounds(0, 0, 680, 380);
    Form.Show();
    ::mkdir(P("sub").c_str(), 0700);
    WriteBytes(P("sub/inner.txt"), "x");
    WriteBytes(P("a.txt"), "");
    WriteBytes(P("b.xml"), std::string(1025, 'b'));
  }
  void TearDown() override {
    SetTaskDialogAnswerer(nullptr);
    delete L;
    L = nullptr;
    DrainMainThreadQueue();
    GetFileSystemNotifier()->TakeNotices();
    LocalTree::TearDown();
  }
  String RootURL() { return FolderURL(Root)->getToStr(); }
  // "caption|size" of every item in list order.
  std::vector<std::string> Rows(TyFileSystemListExplorer* List = nullptr) {
    List = List ? List : L;
    std::vector<std::string> R;
    for (Integer I = 0; I < List->getCount(); ++I) {
      const auto Item = List->getItems(I);
      R.push_back(CharToUTF8Lenient(Item->getCaptionW(0)) + "|" + CharToUTF8Lenient(Item->getCaptionW(3)));
    }
    return R;
  }
  Integer IndexOf(const std::string& Name) {
    for (Integer I = 0; I < L->getCount(); ++I)
      if (CharToUTF8Lenient(L->getItems(I)->getCaptionW(0)) == Name) return I;
    return -1;
  }
  void SelectOnly(std::initializer_list<const char*> Names) {
    for (Integer I = 0; I < L->getCount(); ++I) L->getItems(I)->setSelected(false);
    for (const char* N : Names) L->getItems(IndexOf(N))->setSelected(true);
  }
  // Answers every task dialog with Answer and counts them.
  void AnswerBoxes(Integer Answer) {
    SetTaskDialogAnswerer([this, Answer](const TyTaskDialogConfig&) {
      ++Boxes;
      return Answer;
    });
  }
  TyForm Form{nullptr};
  TyFileSystemListExplorer* L = nullptr;
  int Boxes = 0;
};

TEST_F(FileList, OpensWithColumnsTextsAndFoldersFirst) {
  int Opened = 0;
  L->OnOpened = [&](TyFileSystemListExplorer*) { ++Opened; };
  L->Open(RootURL());
  EXPECT_EQ(Opened, 1);
  TListExplorer* X = L->getListExplorer();
  ASSERT_EQ(X->getColumnCount(), 4);
  EXPECT_EQ(X->getColumns(0)->getCaptionW().substr(0, 4), u"Name");
  EXPECT_EQ(X->getColumns(1)->getCaptionW(), u"Date modified");
  EXPECT_EQ(X->getColumns(3)->getAlignment(), taRightJustify);
  EXPECT_EQ(X->getColumns(0)->getWidth(), 250);
  // Sorted by name ascending: the folder first; a folder's size is one
  // space, an empty file 0 KB, 1025 bytes 2 KB.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"sub| ", "a.txt|0 KB", "b.xml|2 KB"}));
  EXPECT_EQ(X->getSortedColumn(), 1);
  EXPECT_NE(L->getItems(1)->getCaptionW(1), u" ") << "a file has its time";
  const Ref<IyFileSystemNode> Node = Query<IyFileSystemNode>(L->getItems(2)->getData());
  ASSERT_TRUE(Node);
  EXPECT_EQ(Node->getDisplayName_OUTPUT(), u"b.xml");
  EXPECT_TRUE(L->CanCreateFile());
  EXPECT_TRUE(L->CanSelectAll());
}

// The date, type and size texts are made when a row is read or shown: a
// shown list of 300 entries makes those of its visible rows only; a text
// set on one column keeps the others made from the entry, and a refresh
// makes them again from the entry as it is now.
TEST_F(FileList, ColumnTextsAreMadeWhenReadAndFollowARefresh) {
  for (int I = 0; I < 300; ++I) WriteBytes(P("many" + std::to_string(1000 + I) + ".txt"), "m");
  TListViewExtra* X = L->getListExplorer()->getListViewExtra();
  int Made = 0;
  X->OnMakeCaptions = [&, Make = X->OnMakeCaptions](TListItem* Item, TyListItemRecord& R) {
    ++Made;
    Make(Item, R);
  };
  L->Open(RootURL());
  ASSERT_EQ(L->getCount(), 303);
  Form.Repaint();
  ProcessMessages();
  EXPECT_GT(Made, 0) << "the shown rows have their texts";
  EXPECT_LT(Made, 60) << "rows out of sight make none";
  const Integer B = IndexOf("b.xml");
  const String Type = L->getItems(B)->getCaptionW(2);
  L->getItems(B)->setCaptionW(2, u"mine");
  EXPECT_EQ(L->getItems(B)->getCaptionW(2), u"mine");
  EXPECT_EQ(L->getItems(B)->getCaptionW(3), u"2 KB");
  EXPECT_NE(L->getItems(B)->getCaptionW(1), u" ");
  WriteBytes(P("b.xml"), std::string(5000, 'b'));
  WriteBytes(P("a.txt"), std::string(3000, 'a'));
  L->RefreshFolder();
  EXPECT_EQ(L->getItems(IndexOf("b.xml"))->getCaptionW(3), u"5 KB") << "a read row is made again";
  EXPECT_EQ(L->getItems(IndexOf("b.xml"))->getCaptionW(2), Type) << "the type text comes from the entry again";
  EXPECT_EQ(L->getItems(IndexOf("a.txt"))->getCaptionW(3), u"3 KB");
  EXPECT_EQ(L->getItems(IndexOf("many1299.txt"))->getCaptionW(3), u"1 KB") << "a row never read before";
  // A re-created window (another theme) replays the items with the texts
  // still to make left to make: none is made on the way, the selection and
  // the texts come back.
  SelectOnly({"b.xml"});
  Made = 0;
  L->getListExplorer()->setUseExplorerTheme(!L->getListExplorer()->getUseExplorerTheme());
  ASSERT_EQ(L->getCount(), 303);
  EXPECT_EQ(Made, 0) << "nothing made while the window was re-created";
  EXPECT_EQ(L->getSelectedCount(), 1);
  EXPECT_EQ(L->getItems(IndexOf("b.xml"))->getCaptionW(3), u"5 KB");
  EXPECT_EQ(L->getItems(IndexOf("many1200.txt"))->getCaptionW(3), u"1 KB");
  EXPECT_EQ(Made, 1) << "a row never read before makes its texts when read";
}

TEST_F(FileList, ARefreshKeepsTheSelectionAndFollowsTheFolder) {
  L->Open(RootURL());
  SelectOnly({"b.xml"});
  WriteBytes(P("c.txt"), "c");
  ::unlink(P("a.txt").c_str());
  int Synced = 0;
  L->OnSynced = [&](TyFileSystemListExplorer*) { ++Synced; };
  L->RefreshFolder();
  EXPECT_EQ(Synced, 1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"sub| ", "b.xml|2 KB", "c.txt|1 KB"}));
  ASSERT_EQ(L->getSelectedCount(), 1);
  EXPECT_EQ(L->getFirstSelected()->getFileSystemNode()->getDisplayName_OUTPUT(), u"b.xml");
  // Close keeps the root: a refresh fills the list again.
  L->Close();
  EXPECT_EQ(L->getCount(), 0);
  EXPECT_TRUE(L->getIsOpen());
  L->RefreshFolder();
  EXPECT_EQ(L->getCount(), 3);
  // ShowFiles takes effect at the next fill only.
  L->setShowFiles(false);
  EXPECT_EQ(L->getCount(), 3);
  L->RefreshFolder();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"sub| "}));
}

TEST_F(FileList, SortDescendingPutsFoldersLastAndANoticeSortsAscending) {
  L->Open(RootURL());
  L->Sort(3, dirSortDown);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"b.xml|2 KB", "a.txt|0 KB", "sub| "}));
  // A change notice for the root, caused by this window: posted at once.
  WriteBytes(P("d.txt"), std::string(3000, 'd'));
  GetFileSystemNotifier()->Send(FolderURL(Root), reinterpret_cast<NativeUInt>(L->Handle()));
  DrainMainThreadQueue();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"sub| ", "a.txt|0 KB", "b.xml|2 KB", "d.txt|3 KB"}));
  EXPECT_EQ(L->getListExplorer()->getSortedColumn(), 4);
  // A header click alternates.
  L->getListExplorer()->ListViewColumnClickEvent(0);
  L->getListExplorer()->ListViewColumnClickEvent(0);
  EXPECT_EQ(L->getListExplorer()->getSortedColumn(), -1);
  EXPECT_EQ(Rows().back(), "sub| ");
}

// By name the rows follow the folder's comparison of the entries' unique
// names (collated: accents second, digits as text, kana after Latin),
// folders first ascending and last descending.
TEST_F(FileList, NamesSortByTheFoldersCollatedComparison) {
  for (const char* Name : {"Zeta.txt", "alpha.txt", "\xc3\xa9t\xc3\xa9.txt", "ete.txt", "etf.txt", "file10.txt",
                           "file9.txt", "_x.txt", "\xe3\x83\x95\xe3\x82\xa1.txt", "Ab.txt", "aa.txt"})
    WriteBytes(P(Name), "");
  ::mkdir(P("zdir").c_str(), 0700);
  ::mkdir(P("Adir").c_str(), 0700);
  L->Open(RootURL());
  // clang-format off
  const std::vector<std::string> Up = {
      "Adir| ", "sub| ", "zdir| ", "_x.txt|0 KB", "a.txt|0 KB", "aa.txt|0 KB", "Ab.txt|0 KB", "alpha.txt|0 KB",
      "b.xml|2 KB", "ete.txt|0 KB", "\xc3\xa9t\xc3\xa9.txt|0 KB", "etf.txt|0 KB", "file10.txt|0 KB",
      "file9.txt|0 KB", "Zeta.txt|0 KB", "\xe3\x83\x95\xe3\x82\xa1.txt|0 KB"};
  // clang-format on
  EXPECT_EQ(Rows(), Up);
  L->Sort(0, dirSortDown);
  std::vector<std::string> Down(Up.rbegin(), Up.rend());
  EXPECT_EQ(Rows(), Down);
  // The rows' order is the one the folder's comparison gives.
  const Ref<IyFileSystemID> Folder = FileSystems()->URLToID(FolderURL(Root));
  for (Integer I = 1; I < L->getCount(); ++I)
    EXPECT_LT(Folder->Compare(Query<IyFileSystemNode>(L->getItems(I - 1)->getData()),
                              Query<IyFileSystemNode>(L->getItems(I)->getData()), -1),
              0)
        << I;
}

// A refresh sorts its unchanged entries by the collation in force: after
// the locale changed ("ö" after "z" in Swedish, beside "o" in English) the
// same names take the new order; a renamed entry takes its new name's
// place.
TEST_F(FileList, ARefreshSortsUnchangedNamesByTheLocaleInForce) {
  ::unlink(P("a.txt").c_str());
  ::unlink(P("b.xml").c_str());
  const std::string Oa = "\u00f6a.txt";
  for (const std::string& Name : {Oa, std::string("ob.txt"), std::string("z.txt")}) WriteBytes(P(Name), "");
  struct TyLocale {
    ~TyLocale() { CyStringCompareUserInterfaceOnly::SetLocale("en_US"); }
  } Restore;
  L->Open(RootURL());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"sub| ", Oa + "|0 KB", "ob.txt|0 KB", "z.txt|0 KB"}));
  CyStringCompareUserInterfaceOnly::SetLocale("sv");
  L->RefreshFolder();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"sub| ", "ob.txt|0 KB", "z.txt|0 KB", Oa + "|0 KB"}));
  CyStringCompareUserInterfaceOnly::SetLocale("en_US");
  ::rename(P("z.txt").c_str(), P("a.txt").c_str());
  L->RefreshFolder();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"sub| ", "a.txt|0 KB", Oa + "|0 KB", "ob.txt|0 KB"}));
}

TEST_F(FileList, TheCausingWindowRefreshesAtOnceOthersAfterTheQuietTime) {
  L->Open(RootURL());
  auto* Same = new TyFileSystemListExplorer(&Form);
  Same->SetParent(&Form);
  Same->Open(RootURL());
  auto* Other = new TyFileSystemListExplorer(&Form);
  Other->SetParent(&Form);
  Other->Open(FolderURL(P("sub"))->getToStr());
  int OtherSynced = 0;
  Other->OnSynced = [&](TyFileSystemListExplorer*) { ++OtherSynced; };
  // The registry creates the file with L as the cause.
  FileSystems()->CreateFile(L->getRootFileSystemID(), u"new.txt", reinterpret_cast<NativeUInt>(L->Handle()));
  DrainMainThreadQueue();
  EXPECT_EQ(L->getCount(), 4) << "posted to the causing window";
  EXPECT_EQ(Same->getCount(), 3) << "the others wait for the quiet time";
  GetFileSystemListeners()->Flush();
  EXPECT_EQ(Same->getCount(), 4);
  EXPECT_EQ(Other->getCount(), 1);
  EXPECT_EQ(OtherSynced, 0) << "another folder only updates overlays";
  delete Same;
  delete Other;
}

TEST_F(FileList, DeletingAsksAndChainsTheRegistrysRefusal) {
  L->Open(RootURL());
  // No: nothing deleted, nothing raised.
  AnswerBoxes(7);
  SelectOnly({"a.txt"});
  EXPECT_TRUE(L->CanDeleteSelectedFile());
  EXPECT_FALSE(L->CanDeleteSelectedFolder());
  L->DeleteSelectedFile();
  EXPECT_EQ(Boxes, 1);
  EXPECT_TRUE(Exists(P("a.txt")));
  // Yes: deleted, and the list follows.
  AnswerBoxes(6);
  L->DeleteSelectedFile();
  EXPECT_FALSE(Exists(P("a.txt")));
  DrainMainThreadQueue();
  EXPECT_EQ(IndexOf("a.txt"), -1);
  // A folder with content: no question, the registry's refusal chained.
  Boxes = 0;
  SelectOnly({"sub"});
  const QuillException E = Raised([&] { L->DeleteSelectedFolder(); });
  EXPECT_EQ(Boxes, 0);
  EXPECT_EQ(E.MessageW(), u"sub\r\n\r\nCannot delete the folder.");
  EXPECT_EQ(E.FirstMessageW(), u"Folder is not empty.") << "the registry's refusal is chained";
  EXPECT_TRUE(Exists(P("sub/inner.txt")));
}

TEST_F(FileList, ALabelEditRenamesOnDiskAndARefusedNameStays) {
  L->Open(RootURL());
  SelectOnly({"a.txt"});
  TListExplorer* X = L->getListExplorer();
  int Edited = 0;
  L->OnEdited = [&](TyFileSystemListExplorer*) { ++Edited; };
  bool Allow = true;
  X->ListViewEditedEvent(X->getFirstSelectedItem(), u"renamed.txt", Allow);
  EXPECT_TRUE(Allow);
  EXPECT_EQ(Edited, 1);
  EXPECT_TRUE(Exists(P("renamed.txt")));
  EXPECT_FALSE(Exists(P("a.txt")));
  DrainMainThreadQueue();
  EXPECT_NE(IndexOf("renamed.txt"), -1);
  // A name the registry refuses: the edit is refused (the list keeps the
  // old name), the error goes to the user.
  SelectOnly({"b.xml"});
  Allow = true;
  X->ListViewEditedEvent(X->getFirstSelectedItem(), u"bad/name.xml", Allow);
  EXPECT_FALSE(Allow);
  EXPECT_TRUE(Exists(P("b.xml")));
  EXPECT_NE(IndexOf("b.xml"), -1);
}

TEST_F(FileList, CreatingAsksForTheNameAndTheListFollowsAtOnce) {
  L->Open(RootURL());
  int Met = 0;
  AnswerEntryNameDialog(u"made.xml", Met);
  L->CreateFile();
  EXPECT_EQ(Met, 1);
  EXPECT_TRUE(Exists(P("made.xml")));
  AnswerEntryNameDialog(u"made", Met);
  L->CreateFolder();
  EXPECT_EQ(Met, 2);
  DrainMainThreadQueue();
  EXPECT_NE(IndexOf("made.xml"), -1) << "the registry's notice refreshed the list";
  EXPECT_NE(IndexOf("made"), -1);
}

TEST_F(FileList, DragDataHoldsTheSelectedFilesOnly) {
  L->Open(RootURL());
  SelectOnly({"a.txt", "b.xml", "sub"});
  Ref<IyClipData> Data = New<CyClipData>();
  Data->Add(u"stale");
  L->CollectOLEActiveDragDropClipData(0, 0, Data.get());
  const TyArrayOfString URLs = Data->getURLs();
  ASSERT_EQ(URLs.size(), 2u);
  EXPECT_EQ(URLs[0], FileURL(P("a.txt"))->getToStr());
  EXPECT_EQ(URLs[1], FileURL(P("b.xml"))->getToStr());
}

// A press on a file that was not selected selects it and drags it alone;
// a press on free space below the items, or on the header, drags nothing.
TEST_F(FileList, APressDragsTheFileUnderItNotTheSelectionBefore) {
  L->Open(RootURL());
  SelectOnly({"a.txt"});
  TListViewExtra* X = L->getListExplorer()->getListViewExtra();
  uint64_t Time = 1000000;  // presses far apart: none is a double click
  auto Mouse = [&](Integer Kind, Integer Button, TPoint P) { InjectMouse(X, Kind, Button, P, Time += 10000); };
  TyFileDragLoop Loop;
  const Integer Past = DragThreshold() + 1;
  const TRect R = X->GetDisplayRect(X->ItemAt(IndexOf("b.xml")), 0, false);
  const TPoint B{R.Left + 20, (R.Top + R.Bottom) / 2};
  Mouse(0, 1, B);
  EXPECT_TRUE(L->getIsPendingOLEActiveDragDrop());
  Mouse(2, 0, TPoint{B.X + Past, B.Y});
  Mouse(1, 1, TPoint{B.X + Past, B.Y});
  EXPECT_EQ(Loop.Drags, 1);
  EXPECT_EQ(Loop.Dragged, std::vector<String>{FileURL(P("b.xml"))->getToStr()});
  for (const TPoint At : {TPoint{B.X, R.Bottom + 5 * (R.Bottom - R.Top)}, TPoint{B.X, X->RowsTop() / 2}}) {
    Mouse(0, 1, At);
    EXPECT_FALSE(L->getIsPendingOLEActiveDragDrop());
    Mouse(2, 0, TPoint{At.X + Past, At.Y});
    Mouse(1, 1, TPoint{At.X + Past, At.Y});
  }
  EXPECT_EQ(Loop.Drags, 1);
}

// A local list's entries, closed or removed, go to the release thread:
// while that thread is held, opening another folder, the first one again
// and removing every item leave a list that reads right, and a closed
// entry lives until the thread goes on; the shut-down (a quit) waits for
// the releases and the list still reads right after them.
TEST_F(FileList, EntriesReleasedAsideLeaveTheListReadingRight) {
  const std::vector<std::string> All{"sub| ", "a.txt|0 KB", "b.xml|2 KB"};
  std::atomic<bool> Go{false};
  ReleaseAside([&] {
    while (!Go.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  L->Open(RootURL());
  ASSERT_EQ(Rows(), All);
  const Ref<IyFileSystemNode> Closed = Query<IyFileSystemNode>(L->getItems(2)->getData());
  auto* Counted = dynamic_cast<TxObject*>(Closed.get());
  ASSERT_TRUE(Counted);
  L->Open(FolderURL(P("sub"))->getToStr());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"inner.txt|1 KB"}));
  EXPECT_EQ(Counted->RefCount(), 2) << "the closed list's entry waits for the release thread";
  L->Open(RootURL());
  EXPECT_EQ(Rows(), All);
  L->SelectAll();
  L->getListExplorer()->RemoveSelectedItems();
  EXPECT_EQ(L->getCount(), 0);
  L->RefreshFolder();
  EXPECT_EQ(Rows(), All);
  Go = true;
  StopObjectCrusher();
  EXPECT_EQ(ReleasesUnderWay(), 0);
  EXPECT_EQ(Counted->RefCount(), 1);
  EXPECT_EQ(Rows(), All);
}

TEST_F(FileList, AFolderThatCannotBeListedChangesNothing) {
  L->Open(RootURL());
  const Ref<IyFileSystemID> Before = L->getRootFileSystemID();
  EXPECT_THROW(L->Open(FolderURL(P("missing"))->getToStr()), std::exception);
  EXPECT_EQ(L->getCount(), 3);
  EXPECT_EQ(L->getRootFileSystemID(), Before);
}

}  // namespace

namespace {
// A change the list made itself, then one by another hand in the same
// folder before the quiet time ended: the list hears of the second one too.
TEST_F(FileList, AChangeByAnotherHandAfterTheListsOwnIsNotLost) {
  L->Open(RootURL());
  ASSERT_TRUE(GetFolderWatcher());
  EXPECT_EQ(GetFolderWatcher()->getCount(), 1) << "the shown folder is watched";
  FileSystems()->CreateFile(L->getRootFileSystemID(), u"mine.txt", reinterpret_cast<NativeUInt>(L->Handle()));
  DrainMainThreadQueue();
  EXPECT_NE(IndexOf("mine.txt"), -1);
  WriteBytes(P("theirs.txt"), "o");
  const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (IndexOf("theirs.txt") == -1 && std::chrono::steady_clock::now() < End) {
    ProcessMessages();
    DrainMainThreadQueue();
    usleep(2000);
  }
  EXPECT_NE(IndexOf("theirs.txt"), -1);
}
}  // namespace
