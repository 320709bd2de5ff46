// The local file system through the registry, on real folder trees.
#include <sys/stat.h>
#include <sys/xattr.h>

#include <fstream>
#include <thread>

#include "IO/ADS_y.h"
#include "IO/FileSystemNotifier_y.h"
#include "LocalFixture.h"

namespace {
// Registered while static objects are initialised, because the test framework must know an
// environment before it starts running tests. The framework owns the object, so nothing here
// deletes it.
const auto* const Env = ::testing::AddGlobalTestEnvironment(new LocalFileSystemsEnvironment);

Ref<IyFileSystems> Registry() { return FileSystems(); }

// The notices queued so far, as "folder URL|wnd,wnd" texts.
std::vector<String> TakeNotices() {
  std::vector<String> R;
  // Taking the notices empties the queue. Tests therefore call this function once and ignore the
  // result to drop what earlier steps have queued.
  for (const TyFileSystemNotice& N : GetFileSystemNotifier()->TakeNotices()) {
    String T = N.URL->getToStr() + u"|";
    // Each window number is followed by a comma, the last one too: windows 3 and 3 give "|3,3,",
    // and a notice without a window ends in "|".
    for (NativeUInt W : N.Wnds) T += UTF8ToCharStrict(std::to_string(W)) + u",";
    R.push_back(T);
  }
  return R;
}

mode_t ModeOf(const std::string& Path) {
  struct stat St;
  ::stat(Path.c_str(), &St);
  // The mask drops the file type but keeps the set-user-ID, set-group-ID and sticky bits beside
  // the permissions, which the test of copied tools depends on.
  return St.st_mode & 07777;
}
}  // namespace

using LocalFileSystem = LocalTree;

TEST_F(LocalFileSystem, RegistersThreeProtocolsWithTheLinuxCapabilities) {
  for (StringView Protocol : {u"file:///", u"file://", u"shell://"})
    EXPECT_TRUE(Registry()->getIsSupportedProtocol(Protocol));
  // The file need not exist: these answers are about the protocol of the URL.
  Ref<IyURL> URL = FileURL(P("a.xml"));
  EXPECT_TRUE(Registry()->getAtomicSave(URL));
  EXPECT_TRUE(Registry()->getCaseSenstive(URL));
  EXPECT_FALSE(Registry()->getHiddenFileAttributeSupport(URL));
  EXPECT_FALSE(Registry()->getLockSupport(URL));
  EXPECT_TRUE(Registry()->getReadOnlyFileAttributeSupport(URL));
  // A protocol written in capitals finds no file system: the getters say no.
  Ref<IyURL> Capitals = New<CyURL>(u"FILE:///tmp/a.xml", false);
  EXPECT_FALSE(Registry()->getAtomicSave(Capitals));
}

TEST_F(LocalFileSystem, CreateFileRefusesAnExistingFileAndBadNames) {
  Ref<IyFileSystemID> Folder = Registry()->URLToID(FolderURL(Root));
  // Drops earlier notices so that the next check sees the one from CreateFile alone, carrying the
  // window number 7 passed to it.
  TakeNotices();
  Registry()->CreateFile(Folder, u"new file.xml", 7);
  EXPECT_EQ(ReadBytes(P("new file.xml")), "");
  EXPECT_EQ(TakeNotices(), std::vector<String>{FolderURL(Root)->getToStr() + u"|7,"});

  WriteBytes(P("old.xml"), "keep");
  // Errors have two layers: Message is the outer text, with the name and the failed action, and
  // FirstMessageW is the cause beneath it.
  QuillException E = Raised([&] { Registry()->CreateFile(Folder, u"old.xml", 0); });
  EXPECT_EQ(E.Message(), u"old.xml\r\n\r\nCannot create the file.");
  EXPECT_EQ(E.FirstMessageW(), u"File exists.");
  EXPECT_EQ(ReadBytes(P("old.xml")), "keep");

  E = Raised([&] { Registry()->CreateFile(Folder, u" lead.xml", 0); });
  EXPECT_EQ(E.Message(), u" lead.xml\r\n\r\nCannot create the file.");
  EXPECT_EQ(E.FirstMessageW(), u"A file name cannot begin with a space (\" \").");
  E = Raised([&] { Registry()->CreateFile(Folder, u"a\tb", 0); });
  EXPECT_EQ(E.FirstMessageW(), u"A file name cannot contain character \"\t\".");
  E = Raised([&] { Registry()->CreateFolder(Folder, u"", 0); });
  // The outer text puts the name first, so with an empty name it begins with the line breaks.
  EXPECT_EQ(E.Message(), u"\r\n\r\nCannot create the folder.");
  EXPECT_EQ(E.FirstMessageW(), u"A folder name cannot be empty (\"\").");
  // None of the four refused calls queued a notice; a notice tells of a change that took place.
  EXPECT_TRUE(TakeNotices().empty());
  // Characters a POSIX name may hold pass.
  Registry()->CreateFile(Folder, u"a|b:c.xml", 0);
  EXPECT_TRUE(Exists(P("a|b:c.xml")));

  Registry()->CreateFolder(Folder, u"sub", 0);
  EXPECT_TRUE(Registry()->FolderExists(FolderURL(P("sub"))));
}

TEST_F(LocalFileSystem, CopyNeverOverwritesAndKeepsModeAndNamedStreams) {
  WriteBytes(P("a.xml"), "<a/>");
  ::chmod(P("a.xml").c_str(), 0640);
  // Not every file system takes user attributes. Where this call fails, only the attribute check
  // is left out and the rest of the test still runs.
  bool Attributes = ::setxattr(P("a.xml").c_str(), "user.note", "n", 1, 0) == 0;
  TakeNotices();
  Registry()->CopyFile(FileURL(P("a.xml")), FileURL(P("b.xml")), 3);
  EXPECT_EQ(ReadBytes(P("b.xml")), "<a/>");
  EXPECT_EQ(ModeOf(P("b.xml")), 0640u);
  if (Attributes) {
    char V[4] = {};
    // getxattr returns the length of the value, 1 for "n"; a lost attribute would give -1.
    EXPECT_EQ(::getxattr(P("b.xml").c_str(), "user.note", V, sizeof V), 1);
  }
  // Both notices name the same folder: they merge into one.
  EXPECT_EQ(TakeNotices(), std::vector<String>{FolderURL(Root)->getToStr() + u"|3,3,"});

  WriteBytes(P("c.xml"), "other");
  QuillException E = Raised([&] { Registry()->CopyFile(FileURL(P("a.xml")), FileURL(P("c.xml")), 0); });
  EXPECT_EQ(E.Message(), u"Cannot copy file \"" + Display(P("a.xml")) + u"\" to \"" + Display(P("c.xml")) + u"\".");
  EXPECT_EQ(E.FirstMessageW(), u"File exists.");
  // A refused copy leaves both sides as they were, target and source.
  EXPECT_EQ(ReadBytes(P("c.xml")), "other");
  EXPECT_EQ(ReadBytes(P("a.xml")), "<a/>");

  auto NotFound = Raised<QuillFileNotFoundException>(
      [&] { Registry()->CopyFile(FileURL(P("missing.xml")), FileURL(P("d.xml")), 0); });
  EXPECT_EQ(NotFound.FirstMessageW(), u"No such file or directory.");
  // A missing source must not leave an empty target behind.
  EXPECT_FALSE(Exists(P("d.xml")));

  // The same file as source and target: nothing happens.
  Registry()->CopyFile(FileURL(P("a.xml")), FileURL(P("a.xml")), 0);
  EXPECT_TRUE(TakeNotices().empty());
}

// Only regular files are read: a FIFO would block the program, a "/proc"
// file reads as empty, a device never ends. A copy made by this user drops
// the set-user-ID and set-group-ID bits.
TEST_F(LocalFileSystem, OnlyRegularFilesAreReadAndCopiesDropSetIDBits) {
  ASSERT_EQ(::mkfifo(P("fifo").c_str(), 0600), 0);
  // The file system is used directly, not through the registry, so the message checked below
  // arrives without the registry's outer text.
  const Ref<IyFileSystem> FS = FileSystems()->getFileSystems(u"file:///");
  // stat reports "/proc/self/status" as a regular file of size 0, so looking at the file type
  // alone would let it through.
  for (const std::string& Path : {P("fifo"), std::string("/proc/self/status"), std::string("/dev/zero")}) {
    SCOPED_TRACE(Path);
    String MIME;
    const QuillException E = Raised([&] { FS->OpenInputStream(FileURL(Path), nullptr, MIME); });
    EXPECT_EQ(E.Message(), u"\"" + Display(Path) + u"\" is not a regular file.");
    // The same refusal has to come before the target is created, as the next line checks.
    Raised([&] { FS->CopyFile(FileURL(Path), FileURL(P("copy"))); });
    EXPECT_FALSE(Exists(P("copy")));
  }
  WriteBytes(P("tool"), "#!");
  // The mode is set after the content is written, because a write may clear the set-ID bits. 06755
  // is both set-ID bits plus 0755, and 0755 is what the copy keeps.
  ASSERT_EQ(::chmod(P("tool").c_str(), 06755), 0);
  FS->CopyFile(FileURL(P("tool")), FileURL(P("copy")));
  EXPECT_EQ(ModeOf(P("copy")), 0755u);
}

TEST_F(LocalFileSystem, CopyAcrossHostsGoesThroughStreams) {
  WriteBytes(P("a.xml"), "across");
  // The same file as a local URL and as a network URL of localhost: two
  // hosts, one file system behind each.
  Ref<IyURL> From = FileURL(P("a.xml"));
  Ref<IyURL> To = New<CyURL>(u"file://localhost" + UTF8ToCharStrict(P("b.xml")));
  // The ordinary copy compares the hosts of the two URLs and refuses when they differ, even though
  // both lead to the same disk.
  QuillException E = Raised([&] { Registry()->CopyFile(From, To, 0); });
  EXPECT_EQ(E.FirstMessageW(), u"Cannot copy from host \"file://\" to host \"file://localhost\".");
  // The copy through streams is called on the concrete registry class, hence the cast.
  dynamic_cast<CyFileSystems*>(Registry().get())->CopyFileHostToHost(From, To, 0);
  EXPECT_EQ(ReadBytes(P("b.xml")), "across");
}

TEST_F(LocalFileSystem, ReadOnlyFilesAreDeletedOnlyWhenAsked) {
  WriteBytes(P("r.xml"), "x");
  ::chmod(P("r.xml").c_str(), 0444);
  // POSIX would allow this deletion, since unlink asks for write permission on the folder and not
  // on the file. The refusal is a rule of the file system class, lifted by passing true.
  QuillException E = Raised([&] { Registry()->DeleteFile(FileURL(P("r.xml")), false, 0); });
  EXPECT_EQ(E.Message(), Display(P("r.xml")) + u"\r\n\r\nCannot delete the file.");
  EXPECT_EQ(E.FirstMessageW(), u"Permission denied.");
  EXPECT_TRUE(Exists(P("r.xml")));
  Registry()->DeleteFile(FileURL(P("r.xml")), true, 0);
  EXPECT_FALSE(Exists(P("r.xml")));
}

TEST_F(LocalFileSystem, ToggleReadOnlyTwiceGivesBackTheMode) {
  WriteBytes(P("t.xml"), "x");
  ::chmod(P("t.xml").c_str(), 0644);
  // The result of the second toggle depends on the umask, so it is fixed at 022 and put back
  // afterwards, as it holds for the whole process. Clearing the write bits turns 0644 into 0444;
  // setting them again under 022 returns just the owner's 0200, giving 0644.
  mode_t Mask = ::umask(022);
  Registry()->ToggleReadOnlyFileAttribute(FileURL(P("t.xml")), 0);
  EXPECT_EQ(ModeOf(P("t.xml")), 0444u);
  EXPECT_TRUE(Registry()->GetFileAttributes(FileURL(P("t.xml")))->getIsReadOnly());
  Registry()->ToggleReadOnlyFileAttribute(FileURL(P("t.xml")), 0);
  EXPECT_EQ(ModeOf(P("t.xml")), 0644u);
  ::umask(Mask);

  // Unlike the read-only attribute, this one is refused because of the protocol, before the file's
  // state matters.
  QuillException E = Raised([&] { Registry()->ToggleHiddenFileAttribute(FileURL(P("t.xml")), 0); });
  EXPECT_EQ(E.Message(), u"Cannot toggle hidden file attribute \"" + Display(P("t.xml")) + u"\".");
  EXPECT_EQ(E.FirstMessageW(), u"Protocol \"file:///\" does not support the hidden file attribute.");
}

TEST_F(LocalFileSystem, LockingIsNotSupported) {
  // The test creates no "a.xml": the cause names the protocol, not a missing file.
  QuillException E = Raised([&] { Registry()->Lock(FileURL(P("a.xml")), 0); });
  EXPECT_EQ(E.Message(), u"Cannot lock \"" + Display(P("a.xml")) + u"\".");
  EXPECT_EQ(E.FirstMessageW(), u"Protocol \"file:///\" does not support locking.");
  E = Raised([&] { Registry()->Unlock(FileURL(P("a.xml")), u"t", 0); });
  EXPECT_EQ(E.Message(), u"Cannot unlock \"" + Display(P("a.xml")) + u"\".");
}

TEST_F(LocalFileSystem, MovesNeverReplaceAndCrossFileSystems) {
  WriteBytes(P("a.xml"), "a");
  WriteBytes(P("b.xml"), "b");
  // A plain POSIX rename would silently replace "b.xml", so the move has to refuse an existing
  // target itself.
  QuillException E = Raised([&] { Registry()->MoveFile(FileURL(P("a.xml")), FileURL(P("b.xml")), 0); });
  EXPECT_EQ(E.Message(), u"Cannot move file \"" + Display(P("a.xml")) + u"\" to \"" + Display(P("b.xml")) + u"\".");
  EXPECT_EQ(E.FirstMessageW(), u"File exists.");
  EXPECT_EQ(ReadBytes(P("b.xml")), "b");
  Registry()->MoveFile(FileURL(P("a.xml")), FileURL(P("c.xml")), 0);
  EXPECT_FALSE(Exists(P("a.xml")));
  EXPECT_EQ(ReadBytes(P("c.xml")), "a");

  // "/dev/shm" is usually a memory file system of its own, apart from the one that holds Root.
  std::string Other = MakeTemporaryFolder("/dev/shm");
  struct stat A, B;
  // With equal device numbers a plain rename would do and the cases below would prove nothing. The
  // order matters: both stat calls must succeed before st_dev is read. Skipping ends the test
  // here, with the checks above already made.
  if (Other.empty() || ::stat(Root.c_str(), &A) != 0 || ::stat(Other.c_str(), &B) != 0 || A.st_dev == B.st_dev)
    GTEST_SKIP() << "no second file system to move to";
  // A file across file systems keeps its bytes, mode and time.
  ::chmod(P("c.xml").c_str(), 0600);
  // Taken before the move, since the source is gone afterwards. Whole seconds of the modification
  // time are compared.
  struct stat Before;
  ::stat(P("c.xml").c_str(), &Before);
  Registry()->MoveFile(FileURL(P("c.xml")), FileURL(Other + "/c.xml"), 0);
  EXPECT_FALSE(Exists(P("c.xml")));
  EXPECT_EQ(ReadBytes(Other + "/c.xml"), "a");
  struct stat After;
  ::stat((Other + "/c.xml").c_str(), &After);
  EXPECT_EQ(After.st_mode & 07777, 0600u);
  EXPECT_EQ(After.st_mtim.tv_sec, Before.st_mtim.tv_sec);
  // Onto an existing file across file systems: refused, nothing lost.
  WriteBytes(P("d.xml"), "d");
  WriteBytes(Other + "/d.xml", "there");
  // Moving between devices means copying and then deleting, so a refused copy must also stop the
  // deletion of the source.
  Raised([&] { Registry()->MoveFile(FileURL(P("d.xml")), FileURL(Other + "/d.xml"), 0); });
  EXPECT_EQ(ReadBytes(P("d.xml")), "d");
  EXPECT_EQ(ReadBytes(Other + "/d.xml"), "there");

  // A folder tree with a symbolic link inside.
  ::mkdir(P("tree").c_str(), 0755);
  ::mkdir(P("tree/sub").c_str(), 0755);
  WriteBytes(P("tree/sub/x.xml"), "x");
  ::symlink("sub/x.xml", P("tree/link.xml").c_str());
  // The link's target is relative, so it still resolves after the whole tree has moved. It must
  // arrive as a link and not as a copy of "x.xml".
  Registry()->MoveFolder(FolderURL(P("tree")), FolderURL(Other + "/tree"), 0);
  EXPECT_FALSE(Exists(P("tree")));
  EXPECT_EQ(ReadBytes(Other + "/tree/sub/x.xml"), "x");
  char Target[64] = {};
  // readlink returns the length, 9 for "sub/x.xml", and writes no closing zero; the zeroed buffer
  // supplies it for the string comparison below.
  EXPECT_EQ(::readlink((Other + "/tree/link.xml").c_str(), Target, sizeof Target), 9);
  EXPECT_STREQ(Target, "sub/x.xml");
}

TEST_F(LocalFileSystem, DeleteFolderChecksBeforeItCallsTheFileSystem) {
  ::mkdir(P("full").c_str(), 0755);
  WriteBytes(P("full/a.xml"), "a");
  QuillException E = Raised([&] { Registry()->DeleteFolder(FolderURL(P("full")), 0); });
  EXPECT_EQ(E.Message(), Display(P("full/")) + u"\r\n\r\nCannot delete the folder.");
  // This cause and the one for a missing folder are the program's own texts, not the system's
  // messages, which shows that the checks come first.
  EXPECT_EQ(E.FirstMessageW(), u"Folder is not empty.");
  E = Raised([&] { Registry()->DeleteFolder(FolderURL(P("none")), 0); });
  EXPECT_EQ(E.FirstMessageW(), u"The folder does not exist.");
  ::unlink(P("full/a.xml").c_str());
  EXPECT_TRUE(Registry()->FolderIsEmpty(FolderURL(P("full"))));
  // The same call succeeds once the only file in the folder is gone.
  Registry()->DeleteFolder(FolderURL(P("full")), 0);
  EXPECT_FALSE(Exists(P("full")));
}

TEST_F(LocalFileSystem, ExistenceTests) {
  WriteBytes(P("empty.xml"), "");
  ::mkdir(P("dir").c_str(), 0755);
  Ref<IyFileSystem> FS = Registry()->getFileSystems(u"file:///");
  EXPECT_TRUE(Registry()->FileExists(FileURL(P("empty.xml"))));
  EXPECT_FALSE(Registry()->FileExists(FileURL(P("dir"))));
  EXPECT_FALSE(Registry()->FileExists(FileURL(P("none.xml"))));
  // These two ask about the other kind: the URL is written as a file while a folder lies there,
  // and the reverse in the next line. The plain tests answer false for such a mismatch.
  EXPECT_TRUE(FS->FileExistsAsFolder(FileURL(P("dir"))));
  EXPECT_TRUE(FS->FolderExistsAsFile(FolderURL(P("empty.xml"))));
  EXPECT_FALSE(Registry()->FolderExists(FolderURL(P("empty.xml"))));
  // A URL in folder syntax is a wrong argument here, so it raises an exception rather than
  // answering false.
  QuillException E = Raised([&] { FS->FileExistsAsFolder(FolderURL(P("dir"))); });
  EXPECT_EQ(E.Message(), u"No file syntax \"" + Display(P("dir/")) + u"\".");
  // Waiting for a folder that stays is bounded.
  auto Start = std::chrono::steady_clock::now();
  // The folder is never removed, so the wait must give up and answer false. The 5 seconds are a
  // generous limit for slow machines, not a measure of the wait.
  EXPECT_FALSE(dynamic_cast<CyFileSystem*>(FS.get())->WaitForFolderNonExisting(FolderURL(P("dir")), 300));
  EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(5));
}

TEST_F(LocalFileSystem, NameRules) {
  Ref<IyFileSystem> FS = Registry()->getFileSystems(u"file:///");
  struct Case {
    Char Ch;
    bool Valid;
  };
  // Control characters, the zero character and "/" are refused. The others, among them some that
  // Windows forbids, are valid.
  for (Case C : {Case{u'\t', false}, Case{u'\0', false}, Case{u'/', false}, Case{u'|', true}, Case{u':', true},
                 Case{u'\\', true}, Case{u'#', true}, Case{u'%', true}, Case{u' ', true}, Case{u'\u00E9', true}})
    EXPECT_EQ(FS->IsValidFileNameExtCharacter(C.Ch), C.Valid) << int(C.Ch);
  EXPECT_TRUE(FS->IsValidFileNameExt(u"2024-01-01T10:00.xml"));
  EXPECT_FALSE(FS->IsValidFileNameExt(u"a\nb"));
  // The double slash encloses an empty folder name. A missing leading or trailing slash is
  // accepted.
  EXPECT_FALSE(FS->IsValidFolders(u"/a//b/"));
  EXPECT_TRUE(FS->IsValidFolders(u"x/y"));
  EXPECT_TRUE(FS->IsValidFolders(u"/a/b/"));
  // Each invalid character becomes one "-": here the "/" and the tab. The colon stays, being valid
  // on this file system.
  EXPECT_EQ(Registry()->MakeValidFileNameExt(FolderURL(Root), u"a/b\tc:d.xml"), u"a-b-c:d.xml");
}

TEST_F(LocalFileSystem, RenamesThroughTheShellNeverReplace) {
  WriteBytes(P("a.xml"), "a");
  WriteBytes(P("b.xml"), "b");
  ::mkdir(P("dir").c_str(), 0755);
  Ref<IyFileSystemID> Folder = Registry()->URLToID(FolderURL(Root));
  // The last node of an ID is the entry itself; the rename calls take it together with the ID of
  // its folder.
  auto NodeOf = [](const Ref<IyURL>& URL) { return Registry()->URLToID(URL)->getNodes()->getLast(); };
  Registry()->RenameFile(Folder, NodeOf(FileURL(P("a.xml"))), u"renamed.xml", false, 0);
  EXPECT_EQ(ReadBytes(P("renamed.xml")), "a");
  // The target name was taken by the first rename, so this one must fail and not replace that
  // file.
  QuillException E =
      Raised([&] { Registry()->RenameFile(Folder, NodeOf(FileURL(P("b.xml"))), u"renamed.xml", false, 0); });
  EXPECT_EQ(E.Message(), u"Cannot rename file.");
  EXPECT_EQ(E.FirstMessageW(), u"File exists.");
  // A folder is no file: renaming it as a file does nothing.
  Registry()->RenameFile(Folder, NodeOf(FolderURL(P("dir"))), u"x.xml", false, 0);
  EXPECT_TRUE(Exists(P("dir")));
  Registry()->RenameFolder(Folder, NodeOf(FolderURL(P("dir"))), u"dir2", 0);
  EXPECT_TRUE(Exists(P("dir2")));
}

TEST_F(LocalFileSystem, StreamsReadInPiecesAndClampTheirPosition) {
  // Five bytes over 3 MiB, so the file does not end on a block boundary and the last read is a
  // short one.
  std::string Big(3 * 1048576 + 5, '\0');
  for (size_t I = 0; I < Big.size(); ++I) Big[I] = static_cast<char>(I * 7);
  WriteBytes(P("big.bin"), Big);
  Ref<IyBufferedInputStream> In = Registry()->OpenBufferedInputStream(FileURL(P("big.bin")));
  // Ten bytes more than the file holds: Read must answer the number it delivered, not the number
  // asked for.
  std::string Got(Big.size() + 10, '\0');
  EXPECT_EQ(In->Read(Got.data(), static_cast<Int64>(Got.size())), static_cast<Int64>(Big.size()));
  Got.resize(Big.size());
  EXPECT_EQ(Got, Big);
  // A position beyond the end is clamped to the size, but a negative one raises an exception, as
  // checked below.
  EXPECT_EQ(In->Seek(1 << 30), static_cast<Int64>(Big.size()));
  EXPECT_EQ(In->getCountToGo(), 0);
  EXPECT_EQ(In->Seek(10), 10);
  char B;
  In->Read(&B, 1);
  EXPECT_EQ(B, Big[10]);
  EXPECT_THROW(In->Seek(-1), QuillException);

  // Small reads, large reads and seeks back and forth mixed: every byte
  // comes from its own position, across block boundaries and after seeks
  // into, before and past what was read last.
  const struct {
    // A Seek of -1 means no seek: the step carries on where the one before it stopped.
    Int64 Seek, Count;
  } Steps[] = {{0, 1},      {-1, 2},    {-1, 3}, {16380, 7},     {-1, 16385},  {5, 100},
               {-1, 40000}, {16383, 2}, {-1, 1}, {3145720, 100}, {100, 16383}, {-1, 16384}};
  for (const auto& Step : Steps) {
    if (Step.Seek >= 0) In->Seek(Step.Seek);
    const Int64 From = In->getWhere();
    std::string Part(static_cast<size_t>(Step.Count), '\0');
    const Int64 N = In->Read(Part.data(), Step.Count);
    // A short count is right only at the end of the file. The assertions stop at the first bad
    // step, since later steps without a seek build on its position.
    ASSERT_EQ(N, std::min(Step.Count, static_cast<Int64>(Big.size()) - From)) << From;
    Part.resize(static_cast<size_t>(N));
    ASSERT_EQ(Part, Big.substr(static_cast<size_t>(From), static_cast<size_t>(N))) << From;
    EXPECT_EQ(In->getWhere(), From + N);
  }
  // Bytes written after the end was reached are read.
  WriteBytes(P("grow.txt"), "abc");
  Ref<IyRewindableInputStream> Small = Registry()->OpenRewindableInputStream(FileURL(P("grow.txt")));
  char Three[8] = {};
  EXPECT_EQ(Small->Read(Three, 8), 3);
  { std::ofstream(P("grow.txt"), std::ios::app) << "de"; }
  // The end reached by the first read is not remembered. The appending stream is closed at its
  // brace, so "de" is in the file by now.
  EXPECT_EQ(Small->Read(Three, 8), 2);
  EXPECT_EQ(std::string(Three, 2), "de");
  Small->Rewind();
  EXPECT_EQ(Small->Read(Three, 8), 5);
  // Bytes written after opening, while the block read first holds the old
  // end, follow it; a read past the end answers 0.
  WriteBytes(P("grow2.txt"), "abc");
  Small = Registry()->OpenRewindableInputStream(FileURL(P("grow2.txt")));
  // Stops one byte short of the old end, so "c" is still unread when the file grows.
  EXPECT_EQ(Small->Read(Three, 2), 2);
  { std::ofstream(P("grow2.txt"), std::ios::app) << "de"; }
  std::string Rest;
  // The leftover byte and the new ones may come in separate reads, so the loop collects until Read
  // answers 0.
  for (Int64 N; (N = Small->Read(Three, 8)) > 0;) Rest.append(Three, size_t(N));
  EXPECT_EQ(Rest, "cde");
  EXPECT_EQ(Small->Read(Three, 8), 0);

  // Folder syntax is refused with the same exception type as a missing file; only the cause tells
  // them apart.
  auto E = Raised<QuillFileNotFoundException>([&] { Registry()->OpenInputStream(FolderURL(Root)); });
  EXPECT_EQ(E.Message(), u"Cannot open \"" + Display(Root + "/") + u"\".");
  EXPECT_EQ(E.FirstMessageW(), u"No file syntax \"" + Display(Root + "/") + u"\".");
  E = Raised<QuillFileNotFoundException>([&] { Registry()->OpenInputStream(FileURL(P("none.xml"))); });
  EXPECT_EQ(E.FirstMessageW(), u"No such file or directory.");
}

TEST_F(LocalFileSystem, ReleasingAnOutputStreamSendsOneNotice) {
  TakeNotices();
  {
    Ref<IyOutputStream> Out = Registry()->OpenOutputStream(FileURL(P("o.xml")));
    Out->Write("abc", 3);
    // Writing alone sends nothing: the notice comes when the last reference to the stream goes, at
    // the closing brace.
    EXPECT_TRUE(TakeNotices().empty());
  }
  EXPECT_EQ(ReadBytes(P("o.xml")), "abc");
  // No window was given on opening, so nothing follows the bar.
  EXPECT_EQ(TakeNotices(), std::vector<String>{FolderURL(Root)->getToStr() + u"|"});
  // Notices from other threads are dropped.
  std::thread([&] { Registry()->OpenOutputStream(FileURL(P("t.xml")))->Write("t", 1); }).join();
  // The stream was a temporary inside the thread, so it was released there, before the join
  // returned.
  EXPECT_TRUE(TakeNotices().empty());
}

TEST_F(LocalFileSystem, SaveKeepsTheOriginalWhenTheWriteFails) {
  WriteBytes(P("doc.xml"), "original");
  // Counts the entries of Root whose name contains ".backup"; each comparison adds 0 or 1.
  auto Leftovers = [&] {
    int N = 0;
    DIR* D = ::opendir(Root.c_str());
    while (dirent* E = ::readdir(D)) N += std::string(E->d_name).find(".backup") != std::string::npos;
    ::closedir(D);
    return N;
  };
  // The callback fails after four bytes are written. The exception must reach the caller, with the
  // old content in place and no backup left over.
  EXPECT_THROW(SaveThroughFileSystem(FileURL(P("doc.xml")), nullptr,
                                     [](const Ref<IyOutputStream>& Out) {
                                       Out->Write("half", 4);
                                       throw QuillException(u"disk full");
                                     }),
               QuillException);
  EXPECT_EQ(ReadBytes(P("doc.xml")), "original");
  EXPECT_EQ(Leftovers(), 0);
  // A successful save has to clear its backup as well.
  SaveThroughFileSystem(FileURL(P("doc.xml")), nullptr, [](const Ref<IyOutputStream>& Out) { Out->Write("new", 3); });
  EXPECT_EQ(ReadBytes(P("doc.xml")), "new");
  EXPECT_EQ(Leftovers(), 0);
  // A new file has nothing to back up.
  SaveThroughFileSystem(FileURL(P("fresh.xml")), nullptr, [](const Ref<IyOutputStream>& Out) { Out->Write("f", 1); });
  EXPECT_EQ(ReadBytes(P("fresh.xml")), "f");
}

TEST_F(LocalFileSystem, NamedStreamsSurviveASave) {
  WriteBytes(P("a.xml"), "a");
  // Without support for user attributes nothing here can be tested, so the whole test is skipped.
  if (::setxattr(P("a.xml").c_str(), "user.one", "1", 1, 0) != 0) GTEST_SKIP() << "no extended attributes here";
  ::setxattr(P("a.xml").c_str(), "user.empty", "", 0, 0);
  Ref<CyADSStore> Store = New<CyADSStore>();
  String MIME = u"x";
  // Opening with a store fills it with the file's named streams. MIME starts as "x" to show that
  // the call overwrites it with an empty text.
  Registry()->OpenInputStream(FileURL(P("a.xml")), Store, MIME);
  EXPECT_EQ(MIME, u"");
  // The stream with an empty value counts as well.
  ASSERT_EQ(Store->getCount(), 2);
  // A new file of another name gets the same streams with the same bytes.
  Registry()->OpenOutputStream(FileURL(P("b.xml")), Store)->Write("b", 1);
  char V[8] = {};
  EXPECT_EQ(::getxattr(P("b.xml").c_str(), "user.one", V, sizeof V), 1);
  EXPECT_EQ(V[0], '1');
  // A length of 0 means that the attribute exists and is empty; a missing one would give -1.
  EXPECT_EQ(::getxattr(P("b.xml").c_str(), "user.empty", V, sizeof V), 0);
  // A file without streams gives an empty store that writes nothing.
  WriteBytes(P("plain.xml"), "p");
  // Read replaces what the store held: the two streams of "a.xml" are gone and the count is 0.
  Store->Read(FileURL(P("plain.xml")));
  EXPECT_EQ(Store->getCount(), 0);
  // A missing file counts as one without streams, while opening a stream that does not exist
  // raises an exception.
  EXPECT_EQ(New<CyADS>(FileURL(P("none.xml")))->getCount(), 0);
  EXPECT_THROW(New<CyADS>(FileURL(P("a.xml")))->OpenInputStream(u"user.missing"), QuillFileNotFoundException);
}
