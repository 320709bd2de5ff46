#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/fsuid.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "IO/FileSystemShell_y.h"
#include "IO/Folders_y.h"

#include "Support/RecordingUIHost.h"
#include "TextBuffer/AtomicFileSaver_y.h"
#include "TextBuffer/TextBufferTestSupport.h"

namespace {

// Records the size of every write it is given.
class TyRecordingStream : public CyObject, public virtual IyOutputStream {
 public:
  void Write(const void* P, Int64 Count) override {
    Sizes.push_back(Count);
    Bytes.append(static_cast<const char*>(P), size_t(Count));
  }
  std::vector<Int64> Sizes;
  std::string Bytes;
};

constexpr Int64 MiB = 1 << 20;

class AtomicFileSaverTest : public ::testing::Test {
 protected:
  void TearDown() override {
    TestFileSystem().FailAfter = -1;
    TestFileSystem().FailMoves = false;
    TestFileSystem().FailCopies = false;
    TestFileSystem().MovesKeepTargets = false;
  }
  TyTempFolder Temp;
};

TEST(BufferingOutputStream, FullBuffersAndLargeWritesGoOutAtOnce) {
  std::vector<char> Bytes(static_cast<size_t>(3 * MiB));
  for (size_t I = 0; I < Bytes.size(); ++I) Bytes[I] = char(I * 7);
  Ref<TyRecordingStream> Target = New<TyRecordingStream>();
  Ref<CyBufferingOutputStream> S = New<CyBufferingOutputStream>(Ref<IyOutputStream>(Target));
  // 3 MiB into an empty buffer goes out as it stands, nothing held.
  S->Write(Bytes.data(), 3 * MiB);
  EXPECT_EQ(Target->Sizes, (std::vector<Int64>{3 * MiB}));
  EXPECT_EQ(S->getDataCount(), 0);
  S->Finish();
  // Small writes are held until they fill the buffer; a write of a quarter
  // of it or more goes out after what is held, in order.
  Ref<TyRecordingStream> T2 = New<TyRecordingStream>();
  Ref<CyBufferingOutputStream> S2 = New<CyBufferingOutputStream>(Ref<IyOutputStream>(T2));
  S2->Write(Bytes.data(), 100);
  S2->Write(Bytes.data() + 100, MiB / 4 - 1);
  EXPECT_TRUE(T2->Sizes.empty());
  EXPECT_EQ(S2->getDataCount(), 100 + MiB / 4 - 1);
  S2->Write(Bytes.data() + 100 + MiB / 4 - 1, MiB);
  EXPECT_EQ(T2->Sizes, (std::vector<Int64>{100 + MiB / 4 - 1, MiB}));
  EXPECT_EQ(S2->getDataCount(), 0);
  // Held writes that reach the buffer's size go out as one full buffer.
  for (int I = 0; I < 5; ++I) S2->Write(Bytes.data(), MiB / 4 - 1);
  EXPECT_EQ(T2->Sizes.size(), 3u);
  EXPECT_EQ(T2->Sizes.back(), MiB);
  S2->Finish();
  EXPECT_EQ(T2->Sizes.back(), 5 * (MiB / 4 - 1) - MiB);
  EXPECT_EQ(T2->Bytes.substr(0, size_t(100 + MiB / 4 - 1 + MiB)),
            std::string(Bytes.data(), size_t(100 + MiB / 4 - 1 + MiB)));
}

TEST(AtomicFileSaver, BackupNamesKeepTheExtensionTwice) {
  SYSTEMTIME T;
  T.wYear = 2026, T.wMonth = 3, T.wDay = 5, T.wHour = 9, T.wMinute = 7, T.wSecond = 3, T.wMilliseconds = 42;
  EXPECT_EQ(BackupURLOf(New<CyURL>(u"file:///home/u/report.xml"), T)->getToStr(),
            u"file:///home/u/report.xml.BACKUP.2026-3-5.9-7-3-42.xml");
  EXPECT_EQ(BackupURLOf(New<CyURL>(u"file:///home/u/name"), T)->getToStr(),
            u"file:///home/u/name.BACKUP.2026-3-5.9-7-3-42");
}

TEST_F(AtomicFileSaverTest, ACommittedSaveReplacesTheFileAndDeletesTheBackup) {
  WriteFileBytes(Temp.Path("a.xml"), "old");
  Ref<IyOutputStream> S = AtomicFileSaver()->OpenOutputStream(Temp.URL("a.xml"));
  EXPECT_EQ(CountFiles(Temp.Folder()), 2u);  // the file and its backup
  S->Write("new", 3);
  FinishIfFinishable(S);
  EXPECT_EQ(ReadFileBytes(Temp.Path("a.xml")), "new");
  EXPECT_EQ(CountFiles(Temp.Folder()), 1u);
  // A new file has no backup.
  Ref<IyOutputStream> N = AtomicFileSaver()->OpenOutputStream(Temp.URL("b.xml"));
  EXPECT_EQ(CountFiles(Temp.Folder()), 2u);
  N->Write("b", 1);
  FinishIfFinishable(N);
  EXPECT_EQ(ReadFileBytes(Temp.Path("b.xml")), "b");
}

TEST_F(AtomicFileSaverTest, ReleaseWithoutCommitOrAFailedFlushRestoresTheFile) {
  WriteFileBytes(Temp.Path("a.xml"), "old");
  {
    Ref<IyOutputStream> S = AtomicFileSaver()->OpenOutputStream(Temp.URL("a.xml"));
    S->Write("half", 4);
  }
  EXPECT_EQ(ReadFileBytes(Temp.Path("a.xml")), "old");
  EXPECT_EQ(CountFiles(Temp.Folder()), 1u);
  // The last bytes fail at the commit: the error reaches the caller there.
  TestFileSystem().FailAfter = 2;
  Ref<IyOutputStream> S = AtomicFileSaver()->OpenOutputStream(Temp.URL("a.xml"));
  S->Write("newer", 5);
  EXPECT_THROW(FinishIfFinishable(S), QuillException);
  EXPECT_EQ(ReadFileBytes(Temp.Path("a.xml")), "old");
  EXPECT_EQ(CountFiles(Temp.Folder()), 1u);
}

// A file system whose move never replaces a file: the half-written file
// goes first, so the backup moves back into its place; nothing else stays
// and the user is not warned.
TEST_F(AtomicFileSaverTest, AFailedSaveRestoresTheFileWhereMovesDoNotReplace) {
  RecordingUIHost Host;
  WriteFileBytes(Temp.Path("a.xml"), "old");
  TestFileSystem().MovesKeepTargets = true;
  TestFileSystem().FailAfter = 2;
  Ref<IyOutputStream> S = AtomicFileSaver()->OpenOutputStream(Temp.URL("a.xml"));
  TestFileSystem().FailCopies = true;
  EXPECT_THROW(S->Write(std::string(2 * MiB, 'n').data(), 2 * MiB), QuillException);
  S = nullptr;
  EXPECT_EQ(ReadFileBytes(Temp.Path("a.xml")), "old");
  EXPECT_EQ(CountFiles(Temp.Folder()), 1u);
  EXPECT_TRUE(Host.Messages.empty());
}

TEST_F(AtomicFileSaverTest, ABackupThatCannotBeMadeStopsTheSaveUntouched) {
  WriteFileBytes(Temp.Path("a.xml"), "old");
  // The backup's folder is the file's folder: a file where the backup
  // would go makes the copy fail (it never overwrites).
  const Ref<IyURL> URL = Temp.URL("a.xml");
  std::string Message;
  for (int Attempt = 0; Attempt < 50 && Message.empty(); ++Attempt) {
    const Ref<IyURL> Backup = BackupURLOf(URL, LocalDateTimeNow()->getAsSystemTime());
    WriteFileBytes(PosixPathOf(Backup), "blocker");
    try {
      AtomicFileSaver()->OpenOutputStream(URL);
    } catch (const QuillException& E) {
      Message = E.what();
    }
    std::filesystem::remove(PosixPathOf(Backup));
  }
  EXPECT_EQ(Message.rfind("Cannot create backup:\r\n", 0), 0u) << Message;
  EXPECT_EQ(ReadFileBytes(Temp.Path("a.xml")), "old");
}

TEST_F(AtomicFileSaverTest, WhenTheRestoreFailsTooTheUserIsToldWhereTheBackupIs) {
  RecordingUIHost Host;
  WriteFileBytes(Temp.Path("a.xml"), "old");
  TestFileSystem().FailAfter = 2;
  TestFileSystem().FailMoves = true;
  Ref<IyOutputStream> S = AtomicFileSaver()->OpenOutputStream(Temp.URL("a.xml"));
  TestFileSystem().FailCopies = true;
  EXPECT_THROW(S->Write(std::string(2 * MiB, 'n').data(), 2 * MiB), QuillException);
  S = nullptr;
  ASSERT_EQ(Host.Messages.size(), 1u);
  const std::string Text = CharToUTF8Lenient(Host.Messages[0]);
  EXPECT_NE(Text.find(Temp.Path("a.xml") + "\r\n\r\nThe file could not be written and is probably corrupt."),
            std::string::npos)
      << Text;
  const size_t At = Text.find("A backup was made:\r\n");
  ASSERT_NE(At, std::string::npos);
  EXPECT_EQ(ReadFileBytes(Text.substr(At + 20)), "old");
}

// --- Saves over the real local file system -------------------------------------

// The shell file system, the program's own, for "file:///" while a test
// runs; the test file system comes back afterwards.
class LocalSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _TestFileSystem = FileSystems()->getFileSystems(u"file:///");
    FileSystems()->setFileSystems(u"file:///", Ref<IyFileSystem>(New<CyShellFileSystem>()));
  }
  void TearDown() override { FileSystems()->setFileSystems(u"file:///", _TestFileSystem); }

  static ino_t InodeOf(const std::string& Path) {
    struct stat St {};
    lstat(Path.c_str(), &St);
    return St.st_ino;
  }
  // A save that fails after its first bytes: the file-size limit stops the
  // write of the first full buffer, as a full disk would.
  static void SaveFailingMidway(const Ref<IyURL>& URL) {
    struct rlimit Old;
    getrlimit(RLIMIT_FSIZE, &Old);
    struct rlimit Small = Old;
    Small.rlim_cur = 64 * 1024;
    const sighandler_t OldSignal = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &Small);
    try {
      Ref<IyOutputStream> S = AtomicFileSaver()->OpenOutputStream(URL);
      const std::string Big(static_cast<size_t>(2 * MiB), 'n');
      EXPECT_THROW(S->Write(Big.data(), 2 * MiB), QuillException);
    } catch (...) {
      ADD_FAILURE() << "the save did not open";
    }
    setrlimit(RLIMIT_FSIZE, &Old);
    signal(SIGXFSZ, OldSignal);
  }
  static void Save(const Ref<IyURL>& URL, const std::string& Text) {
    Ref<IyOutputStream> S = AtomicFileSaver()->OpenOutputStream(URL);
    S->Write(Text.data(), static_cast<Int64>(Text.size()));
    FinishIfFinishable(S);
  }
  TyTempFolder Temp;
  Ref<IyFileSystem> _TestFileSystem;
};

TEST_F(LocalSaveTest, ASaveThroughALinkKeepsTheLinkAndItsTarget) {
  WriteFileBytes(Temp.Path("t.xml"), "old");
  std::filesystem::create_symlink(Temp.Path("t.xml"), Temp.Path("l.xml"));
  const ino_t Target = InodeOf(Temp.Path("t.xml"));
  SaveFailingMidway(Temp.URL("l.xml"));
  EXPECT_EQ(ReadFileBytes(Temp.Path("t.xml")), "old");
  EXPECT_TRUE(std::filesystem::is_symlink(Temp.Path("l.xml")));
  EXPECT_EQ(InodeOf(Temp.Path("t.xml")), Target);
  EXPECT_EQ(CountFiles(Temp.Folder()), 2u);
  Save(Temp.URL("l.xml"), "new");
  EXPECT_EQ(ReadFileBytes(Temp.Path("t.xml")), "new");
  EXPECT_TRUE(std::filesystem::is_symlink(Temp.Path("l.xml")));
  EXPECT_EQ(CountFiles(Temp.Folder()), 2u);
}

TEST_F(LocalSaveTest, AReplacedFileKeepsItsModeAndAttributes) {
  WriteFileBytes(Temp.Path("a.xml"), "old");
  chmod(Temp.Path("a.xml").c_str(), 0640);
  const bool Attributes = setxattr(Temp.Path("a.xml").c_str(), "user.note", "kept", 4, 0) == 0;
  Save(Temp.URL("a.xml"), "new");
  EXPECT_EQ(ReadFileBytes(Temp.Path("a.xml")), "new");
  EXPECT_EQ(std::filesystem::status(Temp.Path("a.xml")).permissions(), static_cast<std::filesystem::perms>(0640));
  if (Attributes) {
    char Value[16] = {};
    EXPECT_EQ(getxattr(Temp.Path("a.xml").c_str(), "user.note", Value, sizeof Value), 4);
    EXPECT_STREQ(Value, "kept");
  }
  // A failed save of a new file leaves nothing behind.
  SaveFailingMidway(Temp.URL("b.xml"));
  EXPECT_EQ(CountFiles(Temp.Folder()), 1u);
}

// Files a rename would change: the save rewrites the same inode, and a
// failed save writes the old bytes back into it.
TEST_F(LocalSaveTest, HardLinkedAndForeignFilesAreRewrittenInPlace) {
  for (const char* Case : {"hard link", "another owner"}) {
    SCOPED_TRACE(Case);
    TyTempFolder Folder;
    WriteFileBytes(Folder.Path("a.xml"), "old");
    const std::string Other = Folder.Path("b.xml");
    if (std::string(Case) == "hard link") {
      std::filesystem::create_hard_link(Folder.Path("a.xml"), Other);
    } else {
      if (geteuid() != 0) continue;  // only root gives a file away
      ASSERT_EQ(chown(Folder.Path("a.xml").c_str(), 65534, 65534), 0);
    }
    const ino_t Inode = InodeOf(Folder.Path("a.xml"));
    SaveFailingMidway(Folder.URL("a.xml"));
    EXPECT_EQ(ReadFileBytes(Folder.Path("a.xml")), "old");
    EXPECT_EQ(InodeOf(Folder.Path("a.xml")), Inode);
    EXPECT_EQ(CountFiles(Folder.Folder()), std::string(Case) == "hard link" ? 2u : 1u);
    Save(Folder.URL("a.xml"), "new");
    EXPECT_EQ(InodeOf(Folder.Path("a.xml")), Inode);
    EXPECT_EQ(ReadFileBytes(std::string(Case) == "hard link" ? Other : Folder.Path("a.xml")), "new");
    struct stat St {};
    stat(Folder.Path("a.xml").c_str(), &St);
    if (std::string(Case) == "another owner") {
      EXPECT_EQ(St.st_uid, 65534u);
    }
  }
}

TEST_F(LocalSaveTest, AFileThatCannotBeWrittenIsRefusedUntouched) {
  WriteFileBytes(Temp.Path("a.xml"), "old");
  chmod(Temp.Path("a.xml").c_str(), 0444);
  chmod(Temp.Folder().c_str(), 0777);
  const ino_t Inode = InodeOf(Temp.Path("a.xml"));
  // Root may write any file: the test thread opens files as another user.
  const bool Root = geteuid() == 0;
  if (Root) setfsuid(65534);
  EXPECT_THROW(AtomicFileSaver()->OpenOutputStream(Temp.URL("a.xml")), QuillException);
  if (Root) setfsuid(0);
  EXPECT_EQ(ReadFileBytes(Temp.Path("a.xml")), "old");
  EXPECT_EQ(InodeOf(Temp.Path("a.xml")), Inode);
  EXPECT_EQ(CountFiles(Temp.Folder()), 1u);
  // A folder where the file should be is no file to save over.
  std::filesystem::create_directory(Temp.Path("d.xml"));
  EXPECT_THROW(AtomicFileSaver()->OpenOutputStream(Temp.URL("d.xml")), QuillException);
}

// Reads an extended attribute whole; empty when the file has none.
std::string AttributeOf(const std::string& Path, const char* Name) {
  char Value[4096];
  const ssize_t N = getxattr(Path.c_str(), Name, Value, sizeof Value);
  return N > 0 ? std::string(Value, static_cast<size_t>(N)) : std::string();
}

// Files that are not regular files, or links to them, are no target: the
// save raises before anything is made, and they stay what they were.
TEST_F(LocalSaveTest, FIFOsFoldersAndDeviceLinksAreRefusedUntouched) {
  ASSERT_EQ(mkfifo(Temp.Path("fifo.xml").c_str(), 0644), 0);
  std::filesystem::create_directory(Temp.Path("folder.xml"));
  std::filesystem::create_symlink("/dev/null", Temp.Path("null.xml"));
  std::filesystem::create_symlink(Temp.Path("folder.xml"), Temp.Path("folderlink.xml"));
  for (const char* Name : {"fifo.xml", "folder.xml", "null.xml", "folderlink.xml"}) {
    SCOPED_TRACE(Name);
    try {
      Save(Temp.URL(Name), "new");
      ADD_FAILURE() << "saved";
    } catch (const QuillException& E) {
      EXPECT_NE(ExceptionMessageW(E).find(u"is not a regular file."), String::npos) << CharToUTF8Lenient(E.MessageW());
    }
    EXPECT_EQ(CountFiles(Temp.Folder()), 4u);
  }
  struct stat St {};
  ASSERT_EQ(lstat(Temp.Path("fifo.xml").c_str(), &St), 0);
  EXPECT_TRUE(S_ISFIFO(St.st_mode));
  EXPECT_TRUE(std::filesystem::is_empty(Temp.Path("folder.xml")));
  EXPECT_EQ(std::filesystem::read_symlink(Temp.Path("null.xml")), "/dev/null");
}

// The replacement drops set-user-ID and set-group-ID bits and keeps the
// file's group, also one that is not the user's first.
TEST_F(LocalSaveTest, AReplacedFileDropsSetIDBitsAndKeepsItsGroup) {
  WriteFileBytes(Temp.Path("tool"), "old");
  gid_t Group = getegid();
  if (geteuid() == 0) {
    Group = 65534;
  } else {
    gid_t Groups[64];
    const int N = getgroups(64, Groups);
    for (int I = 0; I < N; ++I)
      if (Groups[I] != getegid()) Group = Groups[I];
  }
  ASSERT_EQ(chown(Temp.Path("tool").c_str(), static_cast<uid_t>(-1), Group), 0);
  ASSERT_EQ(chmod(Temp.Path("tool").c_str(), 06755), 0);
  const ino_t Old = InodeOf(Temp.Path("tool"));
  Save(Temp.URL("tool"), "new");
  struct stat St {};
  ASSERT_EQ(stat(Temp.Path("tool").c_str(), &St), 0);
  EXPECT_NE(St.st_ino, Old) << "not replaced: the case is not the replacing save";
  EXPECT_EQ(St.st_mode & 07777, 0755u);
  EXPECT_EQ(St.st_gid, Group);
  if (Group == getegid()) GTEST_SKIP() << "no second group: only the mode was checked";
}

// A POSIX access control list goes with the replaced file: the named
// user keeps its rights and the group does not get the list's mask.
TEST_F(LocalSaveTest, AnAccessControlListIsKept) {
  WriteFileBytes(Temp.Path("a.xml"), "old");
  chmod(Temp.Path("a.xml").c_str(), 0644);
  const std::string Command = "setfacl -m u:65534:rw '" + Temp.Path("a.xml") + "' 2>/dev/null";
  if (std::system(Command.c_str()) != 0)
    GTEST_SKIP() << "no access control lists here (setfacl missing or the file system has none)";
  const std::string ACL = AttributeOf(Temp.Path("a.xml"), "system.posix_acl_access");
  ASSERT_FALSE(ACL.empty());
  struct stat Before {
  }, After{};
  stat(Temp.Path("a.xml").c_str(), &Before);
  Save(Temp.URL("a.xml"), "new");
  EXPECT_EQ(ReadFileBytes(Temp.Path("a.xml")), "new");
  EXPECT_EQ(AttributeOf(Temp.Path("a.xml"), "system.posix_acl_access"), ACL);
  stat(Temp.Path("a.xml").c_str(), &After);
  EXPECT_EQ(After.st_mode & 07777, Before.st_mode & 07777);
  // A list the folder's default gives new files does not reach a file that
  // had none.
  WriteFileBytes(Temp.Path("b.xml"), "old");
  ASSERT_EQ(std::system(("setfacl -d -m u:65534:rwx '" + Temp.Folder() + "'").c_str()), 0);
  Save(Temp.URL("b.xml"), "new");
  EXPECT_EQ(AttributeOf(Temp.Path("b.xml"), "system.posix_acl_access"), "");
  EXPECT_EQ(ReadFileBytes(Temp.Path("b.xml")), "new");
}

// A folder that takes no new file: the file is saved in place, its backup
// kept in the user's private temporary folder meanwhile and written back
// when the save fails. Root creates files in any folder, so as root the
// folder is made immutable instead.
TEST_F(LocalSaveTest, AFolderThatTakesNoNewFileSavesInPlaceWithAPrivateBackup) {
  TyTempFolder Cache;
  const char* OldCache = getenv("XDG_CACHE_HOME");
  const std::string KeptCache = OldCache ? OldCache : "";
  setenv("XDG_CACHE_HOME", Cache.Folder().c_str(), 1);
  const std::string Locked = Temp.Path("locked");
  std::filesystem::create_directory(Locked);
  WriteFileBytes(Locked + "/a.xml", "old");
  const ino_t Inode = InodeOf(Locked + "/a.xml");
  int Folder = -1;
  bool Immutable = false;
  if (geteuid() == 0) {
    Folder = open(Locked.c_str(), O_RDONLY | O_DIRECTORY);
    int Flags = 0;
    if (Folder >= 0 && ioctl(Folder, FS_IOC_GETFLAGS, &Flags) == 0) {
      Flags |= FS_IMMUTABLE_FL;
      Immutable = ioctl(Folder, FS_IOC_SETFLAGS, &Flags) == 0;
    }
  } else {
    chmod(Locked.c_str(), 0555);
  }
  const bool Locks = geteuid() != 0 || Immutable;
  if (Locks) {
    Save(New<CyURL>(UTF8ToCharStrict("file://" + Locked + "/a.xml")), "new");
    EXPECT_EQ(ReadFileBytes(Locked + "/a.xml"), "new");
    SaveFailingMidway(New<CyURL>(UTF8ToCharStrict("file://" + Locked + "/a.xml")));
    EXPECT_EQ(ReadFileBytes(Locked + "/a.xml"), "new");
    EXPECT_EQ(InodeOf(Locked + "/a.xml"), Inode);
    EXPECT_EQ(CountFiles(Locked), 1u);
    // A new file cannot be made there: the folder's reason, no backup.
    try {
      Save(New<CyURL>(UTF8ToCharStrict("file://" + Locked + "/new.xml")), "new");
      ADD_FAILURE() << "a new file was saved";
    } catch (const QuillException& E) {
      EXPECT_EQ(ExceptionMessageW(E).find(u"backup"), String::npos) << CharToUTF8Lenient(ExceptionMessageW(E));
    }
    EXPECT_EQ(CountFiles(Locked), 1u);
    // The backups went through the private folder and are gone again.
    const std::string Private = CharToUTF8Lenient(UserTemporaryPath(true));
    EXPECT_EQ(Private.rfind(Cache.Folder(), 0), 0u) << Private;
    struct stat St {};
    ASSERT_EQ(stat(Private.c_str(), &St), 0);
    EXPECT_EQ(St.st_mode & 0777, 0700u);
    EXPECT_EQ(CountFiles(Private), 0u);
  }
  if (Immutable) {
    int Flags = 0;
    ioctl(Folder, FS_IOC_GETFLAGS, &Flags);
    Flags &= ~FS_IMMUTABLE_FL;
    ioctl(Folder, FS_IOC_SETFLAGS, &Flags);
  }
  if (Folder >= 0) close(Folder);
  chmod(Locked.c_str(), 0755);
  if (OldCache) setenv("XDG_CACHE_HOME", KeptCache.c_str(), 1);
  else unsetenv("XDG_CACHE_HOME");
  if (!Locks) GTEST_SKIP() << "root and no immutable folders here: the display test covers it as another user";
}

}  // namespace
