// The shell's virtual namespace and the folder walk over real folders.
#include <cstdlib>
#include <map>

#include "IO/FileSystemEntries_y.h"
#include "IO/PIDL_y.h"
#include "IO/PosixFiles_y.h"
#include "IO/ShellInfo_y.h"
#include "IO/URLSyntax_y.h"
#include "LocalFixture.h"

namespace {
// Every entry of a walk as "name|folder|url", and whether it came as a full
// identity.
struct Entry {
  std::string Name;
  bool IsFolder;
  String URL;
  bool HasID;
};

std::vector<Entry> Walk(const Ref<IyFileSystemIterator>& It) {
  std::vector<Entry> R;
  for (; !It->getIsDone(); It->Next()) {
    Ref<IyFileSystemAttributes> A = It->getCurrentAttributes();
    R.push_back({CharToUTF8Lenient(A->getDisplayName_UTF16LE_UNESCAPED()), A->getIsFolder(), A->getURL()->getToStr(),
                 It->getCurrentID() != nullptr});
    EXPECT_NE(It->getCurrentID() == nullptr, It->getCurrentIDNode() == nullptr);
  }
  std::sort(R.begin(), R.end(), [](const Entry& A, const Entry& B) { return A.Name < B.Name; });
  return R;
}

class ScopedEnv {
 public:
  ScopedEnv(const char* Name, const std::string& Value) : _Name(Name) {
    if (const char* Old = std::getenv(Name)) _Old = Old, _Had = true;
    ::setenv(Name, Value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (_Had) ::setenv(_Name, _Old.c_str(), 1);
    else ::unsetenv(_Name);
  }

 private:
  const char* _Name;
  std::string _Old;
  bool _Had = false;
};
}  // namespace

using ShellNamespace = LocalTree;

TEST(ItemIDList, TheDesktopIsTheEmptyList) {
  Ref<IyPIDL> Desktop = New<CyPIDL>(TyItemIDList{}, false);
  EXPECT_TRUE(Desktop->getIsEmpty());
  EXPECT_TRUE(Desktop->getIsFolder());
  EXPECT_EQ(Desktop->getParent(), nullptr);
  EXPECT_EQ(Desktop->getPath()->getToStr(), DesktopShellPath);
  EXPECT_EQ(Desktop->getURL()->getToStr(), u"shell://pc:/%3A%3A%7B00021400-0000-0000-C000-000000000046%7D/");
  EXPECT_EQ(Desktop->getBreadCrumbs(), u"Desktop");
  // The desktop's shell path and its URL lead back to it.
  EXPECT_TRUE(New<CyPIDL>(Desktop->getURL())->getIsEmpty());

  Ref<IyPIDL> Root = New<CyPIDL>(TyItemIDList{u"/"}, false);
  EXPECT_TRUE(Root->getParent()->getIsEmpty());
  EXPECT_TRUE(Root->getNodes()->getAllButLast()->getIsEmpty());
  EXPECT_EQ(Root->getURL()->getToStr(), u"file:///");
  EXPECT_EQ(Root->getBreadCrumbs(), u"File System");

  Ref<IyPIDLNodes> Empty = Desktop->getNodes();
  struct Case {
    std::function<void()> Call;
    const char16_t* Text;
  };
  for (const Case& C : {Case{[&] { Empty->getFirst(); }, u"PIDL: Cannot create first."},
                        Case{[&] { Empty->getLast(); }, u"PIDL: Cannot create last."},
                        Case{[&] { Empty->getAllButFirst(); }, u"PIDL: Cannot create all but first."},
                        Case{[&] { Empty->getAllButLast(); }, u"PIDL: Cannot create all but last."}})
    EXPECT_EQ(Raised(C.Call).Message(), C.Text);
  EXPECT_EQ(Raised([] { New<CyPIDL>(TyItemIDList{u"/", u"a/b"}, false); }).Message(), u"PIDL: Invalid item-ID list.");
}

TEST_F(ShellNamespace, ParsingChecksTheKindByTheFinalSlash) {
  ::mkdir(P("data").c_str(), 0755);
  WriteBytes(P("data/a.xml"), "a");
  Ref<IyShellFolder> Desktop = New<CyShellFolder>();
  EXPECT_EQ(Desktop->ParseDisplayName(u"/"), TyItemIDList{u"/"});
  TyItemIDList Data = Desktop->ParseDisplayName(UTF8ToCharStrict(P("data/")));
  EXPECT_EQ(Data.back(), u"data");
  EXPECT_EQ(Raised([&] { Desktop->ParseDisplayName(UTF8ToCharStrict(P("data"))); }).Message(), u"Is a directory.");
  EXPECT_EQ(Raised([&] { Desktop->ParseDisplayName(UTF8ToCharStrict(P("data/a.xml/"))); }).Message(),
            u"Not a directory.");
  EXPECT_EQ(
      Raised<QuillFileNotFoundException>([&] { Desktop->ParseDisplayName(UTF8ToCharStrict(P("none.xml"))); }).Message(),
      u"No such file or directory.");
  // Relative names inside a folder, and ".." on the way.
  Ref<IyShellFolder> Folder = Desktop->BindToObject(Data);
  EXPECT_EQ(Folder->ParseDisplayName(u"a.xml"), TyItemIDList{u"a.xml"});
  EXPECT_EQ(Folder->ParseDisplayName(u"./x/../a.xml"), TyItemIDList{u"a.xml"});
  // Names outside the folder are not its items.
  for (StringView Outside : {u"../data/a.xml", u"/etc/hostname"})
    EXPECT_EQ(Raised([&] { Folder->ParseDisplayName(Outside); }).Message(), u"No such file or directory.");
  EXPECT_EQ(Folder->GetDisplayNameOf({u"a.xml"}, SHGDN_FORPARSING), UTF8ToCharStrict(P("data/a.xml")));
  EXPECT_EQ(
      Raised([&] { Desktop->BindToObject(Desktop->ParseDisplayName(UTF8ToCharStrict(P("data/a.xml")))); }).Message(),
      u"Not a directory.");

  Ref<IyPIDL> File = New<CyPIDL>(FileURL(P("data/../data/a.xml")));
  EXPECT_TRUE(File->getIsFile());
  EXPECT_EQ(File->getURL()->getToStr(), FileURL(P("data/a.xml"))->getToStr());
  Ref<IyPIDL> Dir = File->getParent();
  EXPECT_EQ(Dir->getPath()->getToStr(), UTF8ToCharStrict(P("data/")));
  EXPECT_TRUE(Dir->IsSameAsObject(New<CyPIDL>(FolderURL(P("data")))));
}

TEST_F(ShellNamespace, AttributesOfFilesFoldersAndLinks) {
  WriteBytes(P("r.xml"), "r");
  ::chmod(P("r.xml").c_str(), 0444);
  ::mkdir(P("dir").c_str(), 0755);
  ::symlink("dir", P("to-dir").c_str());
  ::symlink("gone", P("dangling").c_str());
  Ref<IyShellFolder> Folder = New<CyShellFolder>(New<CyPIDL>(FolderURL(Root)));
  EXPECT_EQ(Folder->Attributes({u"r.xml"}),
            u"CANCOPY CANDELETE CANLINK CANMOVE CANRENAME FILESYSTEM HASPROPSHEET READONLY ");
  EXPECT_TRUE(Folder->IsFolder({u"dir"}));
  EXPECT_TRUE(Folder->IsFolder({u"to-dir"}));
  EXPECT_TRUE(Folder->IsLink({u"to-dir"}));
  EXPECT_TRUE(Folder->IsFile({u"dangling"}));
  EXPECT_FALSE(Folder->IsHidden({u"r.xml"}));
  EXPECT_FALSE(Folder->IsVirtual({u"r.xml"}));
  EXPECT_FALSE(Folder->IsPartOfFileSystem({u"vanished.xml"}));
  EXPECT_EQ(Raised([&] { Folder->SetNameOf({u"r.xml"}, u"dir", false); }).Message(), u"File exists.");
  EXPECT_EQ(Raised([&] { Folder->SetNameOf({u"r.xml"}, u"a/b", false); }).Message(), u"Invalid argument.");
}

TEST_F(ShellNamespace, WalkResolvesLinksAndShortcutsAndSkipsForeignNames) {
  WriteBytes(P("a.xml"), "a");
  ::mkdir(P("dir").c_str(), 0755);
  std::string Elsewhere = MakeTemporaryFolder("/tmp");
  ::symlink(Elsewhere.c_str(), P("to-elsewhere").c_str());
  ::symlink("gone", P("dangling").c_str());
  WriteBytes(P("home.desktop"), "[Desktop Entry]\nType=Link\nURL=" + Elsewhere + "/\n");
  WriteBytes(P("web.url"), "[InternetShortcut]\nURL=http://example.org/a.xml\n");
  WriteBytes(P("bad-\xff.xml"), "not UTF-8");
  Ref<IyFileSystemID> Folder = FileSystems()->URLToID(FolderURL(Root));
  std::vector<Entry> E = Walk(Folder->OpenIterator(u""));
  ASSERT_EQ(E.size(), 6u);
  String ElsewhereURL = FolderURL(Elsewhere)->getToStr();
  EXPECT_EQ(E[0].Name, "a.xml");
  EXPECT_FALSE(E[0].IsFolder);
  EXPECT_FALSE(E[0].HasID);
  // The walk's paths: a folder's with its final slash, as its own item's.
  EXPECT_EQ(E[0].URL, FileURL(P("a.xml"))->getToStr());
  EXPECT_EQ(E[2].URL, FolderURL(P("dir"))->getToStr());
  EXPECT_EQ(E[2].URL, New<CyPIDL>(TyItemIDList{UTF8ToCharStrict(Root), u"dir"}, false)->getURL()->getToStr());
  EXPECT_EQ(E[1].Name, "dangling");  // a link to nothing lists as itself
  EXPECT_EQ(E[1].URL, FileURL(P("dangling"))->getToStr());
  EXPECT_EQ(E[2].Name, "dir");
  EXPECT_TRUE(E[2].IsFolder);
  EXPECT_EQ(E[3].Name, "home.desktop");
  EXPECT_TRUE(E[3].IsFolder);
  EXPECT_TRUE(E[3].HasID);
  EXPECT_EQ(E[3].URL, ElsewhereURL);
  EXPECT_EQ(E[4].Name, "to-elsewhere");
  EXPECT_TRUE(E[4].IsFolder);
  EXPECT_TRUE(E[4].HasID);
  EXPECT_EQ(E[4].URL, ElsewhereURL);
  // The file layer's start-up registers no file system for http:// (the
  // remote file systems lie above it): the shortcut lists as itself, a file.
  EXPECT_EQ(E[5].Name, "web.url");
  EXPECT_FALSE(E[5].HasID);
  EXPECT_FALSE(E[5].IsFolder);

  EXPECT_FALSE(FileSystems()->FolderIsEmpty(FolderURL(Root)));
  EXPECT_TRUE(FileSystems()->FolderIsEmpty(FolderURL(Elsewhere)));
  QuillException X = Raised([&] { FileSystems()->URLToID(FolderURL(P("none")))->OpenIterator(u""); });
  EXPECT_EQ(X.Message(), Display(P("none/")) + u"\r\n\r\nCannot find the folder.");
}

// Each walked entry's URL is the one the whole check makes of its path,
// whether the walk joined it to the folder's URL or checked it whole.
TEST_F(ShellNamespace, WalkedEntriesHaveTheCheckedURLsOfTheirPaths) {
  const std::vector<std::string> Files = {"plain-1.xml",
                                          "(a)!~*'_b",
                                          "noext",
                                          "x.tar.gz",
                                          ".hidden",
                                          "trail.",
                                          "\xE3\x83\x95\xE3\x82\xA1.txt",
                                          "caf\xC3\xA9 au lait.xml",
                                          "\xF0\x9F\x98\x80.xml",
                                          "50%.xml",
                                          "a#b?c&d+e.xml",
                                          "sp ace",
                                          "[x]{y}.z"};
  const std::vector<std::string> Folders = {"dir", "d\xC3\xA9j\xC3\xA0.v", "with space", "p%20q"};
  for (const std::string& F : Files) WriteBytes(P(F), "x");
  for (const std::string& F : Folders) ::mkdir(P(F).c_str(), 0755);
  std::vector<Entry> E = Walk(FileSystems()->URLToID(FolderURL(Root))->OpenIterator(u""));
  ASSERT_EQ(E.size(), Files.size() + Folders.size());
  for (const Entry& Each : E) {
    SCOPED_TRACE(Each.Name);
    const std::string Path = P(Each.Name);
    EXPECT_EQ(Each.URL, (Each.IsFolder ? FolderURL(Path) : FileURL(Path))->getToStr());
  }
  // The join declines what the whole check must decide.
  const String Folder = FolderURL(Root)->getToStr();
  String URL = u"kept";
  for (const char16_t* Name : {u"", u".", u"..", u"a b", u"50%", u"a#b", u"a?b", u"a/b", u"\x01", u"lone\xD800x"}) {
    EXPECT_FALSE(CyURLSyntax::JoinLocalEntryURL(Folder, Name, false, URL));
    EXPECT_EQ(URL, u"kept");
  }
  EXPECT_FALSE(CyURLSyntax::JoinLocalEntryURL(u"http://host/dir/", u"a.xml", false, URL));
  EXPECT_FALSE(CyURLSyntax::JoinLocalEntryURL(u"file:///dir", u"a.xml", false, URL));
  EXPECT_TRUE(CyURLSyntax::JoinLocalEntryURL(u"file:///", u"d\u00E9j\u00E0.v", true, URL));
  EXPECT_EQ(URL, u"file:///d%C3%A9j%C3%A0.v/");
}

TEST_F(ShellNamespace, FilesThatVanishMidWalkAreNotListed) {
  for (int I = 0; I < 200; ++I) WriteBytes(P("f" + std::to_string(I)), "x");
  Ref<IyFileSystemIterator> It = FileSystems()->URLToID(FolderURL(Root))->OpenIterator(u"");
  ASSERT_FALSE(It->getIsDone());
  std::string First = CharToUTF8Lenient(It->getCurrentAttributes()->getDisplayName_UTF16LE_UNESCAPED());
  for (int I = 0; I < 200; ++I)
    if ("f" + std::to_string(I) != First) ::unlink(P("f" + std::to_string(I)).c_str());
  int More = 0;
  for (It->Next(); !It->getIsDone(); It->Next()) ++More;
  EXPECT_EQ(More, 0);
}

// A walk examines the entry it stands on once for all its attributes; an
// entry's attributes asked after the walk has moved on or ended examine the
// entry as it is then.
TEST_F(ShellNamespace, AttributesAskedAfterTheWalkMovedOnAreFresh) {
  WriteBytes(P("only.xml"), std::string(10, 'x'));
  Ref<IyFileSystemIterator> It = FileSystems()->URLToID(FolderURL(Root))->OpenIterator(u"");
  ASSERT_FALSE(It->getIsDone());
  const Ref<IyFileSystemAttributes> Kept = It->getCurrentAttributes();
  const Ref<IyFileSystemAttributes> Asked = It->getCurrentAttributes();
  EXPECT_EQ(Asked->getSize(), 10);
  EXPECT_FALSE(Asked->getIsLink());
  It->Next();
  ASSERT_TRUE(It->getIsDone());
  WriteBytes(P("only.xml"), std::string(3000, 'x'));
  EXPECT_EQ(Kept->getSize(), 3000) << "asked after the walk ended";
  ::unlink(P("only.xml").c_str());
  EXPECT_ANY_THROW(Kept->getIsHidden()) << "a vanished entry is not answered from the walk";
}

// A walked link answers with its target's size and kind (the link
// followed), a dangling one with its own; a folder reached through a link
// gets its final slash.
TEST_F(ShellNamespace, WalkedLinksAnswerForTheirTargets) {
  WriteBytes(P("big.xml"), std::string(3000, 'x'));
  ::mkdir(P("dir").c_str(), 0755);
  ::symlink("big.xml", P("to-big").c_str());
  ::symlink("dir", P("to-dir").c_str());
  ::symlink("gone-for-good", P("dangling").c_str());
  std::map<std::string, std::pair<Int64, String>> Seen;
  Ref<IyFileSystemIterator> It = FileSystems()->URLToID(FolderURL(Root))->OpenIterator(u"");
  for (; !It->getIsDone(); It->Next()) {
    const Ref<IyFileSystemAttributes> A = It->getCurrentAttributes();
    Seen[CharToUTF8Lenient(A->getDisplayName_UTF16LE_UNESCAPED())] = {A->getSize(), A->getURL()->getToStr()};
  }
  ASSERT_EQ(Seen.size(), 5u);
  EXPECT_EQ(Seen["to-big"].first, 3000);
  EXPECT_EQ(Seen["dangling"].first, Int64(std::string("gone-for-good").size()));
  EXPECT_EQ(Seen["to-dir"].second, FolderURL(P("dir"))->getToStr());
}

TEST_F(ShellNamespace, EntryAttributesAndNodes) {
  WriteBytes(P("s.xml"), std::string(1500, 'x'));
  ::mkdir(P("dir").c_str(), 0755);
  Ref<IyFileSystemAttributes> A = FileSystems()->GetFileAttributes(FileURL(P("s.xml")));
  EXPECT_EQ(A->getSize(), 1500);
  EXPECT_FALSE(A->getIsFolder());
  EXPECT_EQ(A->getDisplayName_UTF16LE_UNESCAPED_UNIQUE(), u"s.xml");
  struct stat St;
  ::stat(P("s.xml").c_str(), &St);
  EXPECT_NEAR(A->getTimeLastWrite()->getAsDateTime(), St.st_mtim.tv_sec / 86400.0 + 25569.0, 1.0 / 86400);
  EXPECT_EQ(Raised([&] { FileSystems()->GetFileAttributes(FileURL(P("S.XML"))); }).Message(),
            Display(P("S.XML")) + u"\r\n\r\nCannot find the file.");

  // A node from an identity alone knows names, images and the folder flag.
  Ref<IyFileSystemNode> Node;
  try {
    Node = New<CyFileSystemNode>(FileSystems()->URLToID(FolderURL(P("dir"))));
  } catch (const QuillException& E) {
    FAIL() << CharToUTF8Lenient(E.MessageWithFirstMessageW());
  }
  EXPECT_EQ(Node->getDisplayName_OUTPUT(), u"dir");
  EXPECT_TRUE(Node->getIsFolder());
  EXPECT_EQ(Node->getSizeAsString(), u"");
  // The root of the namespace shows the shell's name for it.
  String Name, Unique;
  Integer I1, I2;
  bool IsFolder;
  FileSystems()->GetFileInfo_UTF16LE_UNESCAPED(FileSystems()->URLToID(New<CyPIDL>(TyItemIDList{}, false)->getURL()),
                                               Name, Unique, I1, I2, IsFolder);
  EXPECT_EQ(Name, u"Desktop");
  EXPECT_EQ(Unique, u"Desktop");
  EXPECT_TRUE(IsFolder);
}

TEST_F(ShellNamespace, DesktopHoldsHomeUserFoldersAndMounts) {
  ::mkdir(P("home").c_str(), 0755);
  ::mkdir(P("home/Docs").c_str(), 0755);
  ::mkdir(P("home/My Music").c_str(), 0755);
  ::mkdir(P("config").c_str(), 0755);
  WriteBytes(P("config/user-dirs.dirs"),
             "# written by a tool\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\nXDG_MUSIC_DIR=\"$HOME/My\\ Music\"\n"
             "XDG_DESKTOP_DIR=\"$HOME/\"\nXDG_BAD_DIR=\"relative\"\n");
  ScopedEnv H("HOME", P("home"));
  ScopedEnv C("XDG_CONFIG_HOME", P("config"));
  TyItemIDList Roots = ShellRootFolders();
  ASSERT_GE(Roots.size(), 4u);
  EXPECT_EQ(Roots[0], u"/");
  EXPECT_EQ(Roots[1], UTF8ToCharStrict(P("home")));
  EXPECT_EQ(Roots[2], UTF8ToCharStrict(P("home/Docs")));
  EXPECT_EQ(Roots[3], UTF8ToCharStrict(P("home/My Music")));
  EXPECT_EQ(ShellRootDisplayName(Roots[1]), u"Home");
  EXPECT_EQ(New<CyPIDL>(CSIDL_PERSONAL)->getItemIDList(), TyItemIDList{Roots[2]});
  // The desktop directory equals home, which leaves it unset: home it is.
  EXPECT_EQ(New<CyPIDL>(CSIDL_DESKTOPDIRECTORY)->getItemIDList(), TyItemIDList{Roots[1]});
  EXPECT_EQ(Raised([] { New<CyPIDL>(Integer(0x7F)); }).Message(), u"The special folder 127 is not known.");
  // The desktop lists its items, and a shell path finds them by name.
  std::vector<Entry> E = Walk(FileSystems()->URLToID(New<CyPIDL>(TyItemIDList{}, false)->getURL())->OpenIterator(u""));
  EXPECT_GE(E.size(), 4u);
  Ref<IyShellFolder> Desktop = New<CyShellFolder>();
  WriteBytes(P("home/My Music/song.xml"), "s");
  EXPECT_EQ(Desktop->ParseDisplayName(String(DesktopShellPath) + u"My Music/song.xml"),
            (TyItemIDList{Roots[3], u"song.xml"}));
  EXPECT_EQ(New<CyPIDL>(TyItemIDList{Roots[3], u"song.xml"}, false)->getBreadCrumbs(), u"My Music/song.xml");
}

TEST_F(ShellNamespace, ListedNodesTakeIconsAndTypesFromTheShellProvider) {
  WriteBytes(P("a.xml"), std::string(2048, 'a'));
  ::mkdir(P("dir").c_str(), 0755);
  std::vector<Ref<IyFileSystemNode>> Nodes;
  for (Ref<IyFileSystemIterator> It = FileSystems()->URLToID(FolderURL(Root))->OpenIterator(u""); !It->getIsDone();
       It->Next())
    Nodes.push_back(It->getCurrentNode());
  ASSERT_EQ(Nodes.size(), 2u);
  if (Nodes[0]->getIsFile()) std::swap(Nodes[0], Nodes[1]);
  EXPECT_EQ(Nodes[0]->getDisplayName_OUTPUT(), u"dir");
  EXPECT_EQ(Nodes[0]->getImageIndex(false), 10);
  EXPECT_EQ(Nodes[0]->getImageIndex(true), 11);
  EXPECT_EQ(Nodes[0]->getTypeName(), u"Folder");
  EXPECT_EQ(Nodes[1]->getDisplayName_OUTPUT(), u"a.xml");
  EXPECT_EQ(Nodes[1]->getImageIndex(false), 30);  // a shell item's own icon
  EXPECT_EQ(Nodes[1]->getTypeName(), u"Type .xml");
  EXPECT_EQ(Nodes[1]->getSizeAsString().substr(0, 1), u"2");
  // The identity's own images come from the registry.
  Integer I1 = 0, I2 = 0;
  FileSystems()->URLToID(FileURL(P("a.xml")))->GetImages(I1, I2);
  EXPECT_EQ(I1, 30);
  EXPECT_EQ(I2, 31);
  // Rows sort folders first, then by name.
  EXPECT_EQ(FileSystems()->URLToID(FolderURL(Root))->Compare(Nodes[1], Nodes[0], 1), 1);
}

TEST(PosixFiles, MountTableEscapesAreResolved) {
  char Name[] = "/tmp/tavrix-mounts-XXXXXX";
  int F = ::mkstemp(Name);
  std::string Table = "/dev/sdb1 /media/My\\040Disk ext4 rw 0 0\nproc /proc proc rw 0 0\n";
  ASSERT_EQ(::write(F, Table.data(), Table.size()), static_cast<ssize_t>(Table.size()));
  ::close(F);
  std::vector<PosixFiles::Mount> M = PosixFiles::ReadMounts(Name);
  ::unlink(Name);
  ASSERT_EQ(M.size(), 2u);
  EXPECT_EQ(M[0].Folder, "/media/My Disk");
  EXPECT_EQ(M[0].Type, "ext4");
  EXPECT_EQ(M[1].Folder, "/proc");
}
