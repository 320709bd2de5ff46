#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "IO/AtomicOutputStream18_y.h"
#include "IO/PathSyntax_y.h"
#include "IO/TestFileSystem.h"
#include "IO/URLSyntax_y.h"
#include "Support/TempFolder.h"
#include "System/Exceptions_y.h"
#include "System/GUID_y.h"
#include "System/ObjectCrusher_y.h"
#include "System/Utf_y.h"

namespace fs = std::filesystem;

namespace {

// A file system that opens output streams as POSIX files, as the local file
// system does, and records the URLs it was asked for.
class CyOutputFileSystem : public CyTestFileSystem {
 public:
  CyOutputFileSystem() : CyTestFileSystem(true) {}
  std::vector<String> Opened;

  class CyFileOutput : public CyObject, public virtual IyOutputStream {
   public:
    explicit CyFileOutput(const std::string& Path)
        : _F(CheckFileHandle(open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644))) {}
    ~CyFileOutput() override { close(_F); }
    void Write(const void* P, Int64 Count) override {
      if (write(_F, P, static_cast<size_t>(Count)) != Count) throw QuillException(u"short write");
    }

   private:
    int _F;
  };

  Ref<IyOutputStream> OpenOutputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>&) override {
    Opened.push_back(URL->getToStr());
    return New<CyFileOutput>(CharToUTF8Lenient(CyURLSyntax::ToPathSyntax(URL->getToStr())));
  }
};

class AtomicOutputStream : public ::testing::Test {
 protected:
  static std::string Read(const fs::path& P) {
    std::ifstream In(P, std::ios::binary);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
  }
  static void WriteFile(const fs::path& P, const std::string& Bytes) { std::ofstream(P, std::ios::binary) << Bytes; }
  size_t FileCount() const { return static_cast<size_t>(std::distance(fs::directory_iterator(Folder.Path()), {})); }
  Ref<IyAtomicOutputStream18> Open(const fs::path& P) {
    return New<CyAtomicOutputStream18>(UTF8ToCharStrict(P.string()));
  }
  static void Put(const Ref<IyAtomicOutputStream18>& S, const std::string& Bytes) {
    S->Write(Bytes.data(), static_cast<Int64>(Bytes.size()));
  }

  TyTempFolder Folder;
};

TEST_F(AtomicOutputStream, ReplacesTheTargetOnlyOnCommit) {
  const fs::path Target = Folder / "settings.xml";
  WriteFile(Target, "old");
  chmod(Target.c_str(), 0600);
  auto S = Open(Target);
  Put(S, "new ");
  Put(S, "content");
  EXPECT_EQ("old", Read(Target));
  EXPECT_EQ(2u, FileCount());
  const std::string Temp = CharToUTF8Lenient(dynamic_cast<CyAtomicOutputStream18*>(S.get())->TempPath());
  EXPECT_EQ(38u, fs::path(Temp).filename().string().size());  // a braced GUID
  EXPECT_EQ('{', fs::path(Temp).filename().string()[0]);
  S->Commit();
  S = nullptr;
  EXPECT_EQ("new content", Read(Target));
  EXPECT_EQ(1u, FileCount());
  EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write, fs::status(Target).permissions());
}

TEST_F(AtomicOutputStream, CreatesANewTargetAndLastCommitWins) {
  const fs::path Target = Folder / "projects.txt";
  auto A = Open(Target), B = Open(Target);
  Put(A, "first");
  Put(B, "second");
  A->Commit();
  EXPECT_EQ("first", Read(Target));
  B->Commit();
  EXPECT_EQ("second", Read(Target));
  EXPECT_EQ(1u, FileCount());
}

TEST_F(AtomicOutputStream, ReleaseWithoutCommitDiscards) {
  const fs::path Target = Folder / "a.txt";
  WriteFile(Target, "keep");
  {
    auto S = Open(Target);
    Put(S, "lost");
  }
  EXPECT_EQ("keep", Read(Target));
  EXPECT_EQ(1u, FileCount());
}

TEST_F(AtomicOutputStream, FailedWriteRemovesTheTemporaryFile) {
  const fs::path Target = Folder / "big.bin";
  WriteFile(Target, "old");
  auto S = Open(Target);
  // A file size limit makes the write fail with EFBIG instead of a signal.
  signal(SIGXFSZ, SIG_IGN);
  rlimit Old;
  getrlimit(RLIMIT_FSIZE, &Old);
  rlimit Small = Old;
  Small.rlim_cur = 1000;
  setrlimit(RLIMIT_FSIZE, &Small);
  const std::string Big(5000, 'x');
  EXPECT_THROW(Put(S, Big), QuillException);
  setrlimit(RLIMIT_FSIZE, &Old);
  EXPECT_EQ(1u, FileCount());
  EXPECT_THROW(Put(S, "more"), QuillException);
  EXPECT_THROW(S->Commit(), QuillException);
  EXPECT_EQ("old", Read(Target));
}

TEST_F(AtomicOutputStream, FailedRenameKeepsBothFiles) {
  const fs::path Target = Folder / "dir";
  fs::create_directory(Target);
  WriteFile(Target / "inside", "x");
  auto S = Open(Target);
  Put(S, "data");
  EXPECT_THROW(S->Commit(), QuillException);
  S = nullptr;
  EXPECT_TRUE(fs::is_directory(Target));
  EXPECT_EQ(2u, FileCount());  // the target and the temporary file with the data
}

// The process's open descriptors, and those naming a removed file.
std::pair<size_t, size_t> OpenDescriptors() {
  size_t All = 0, Removed = 0;
  for (const fs::directory_entry& E : fs::directory_iterator("/proc/self/fd")) {
    ++All;
    std::error_code Code;
    if (fs::read_symlink(E.path(), Code).string().find("(deleted)") != std::string::npos) ++Removed;
  }
  return {All, Removed};
}

// The replaced file is held open across the rename and closed aside: once
// the releases are over no descriptor is left, after a commit that replaced
// a file and after one whose rename failed.
TEST_F(AtomicOutputStream, TheReplacedFileIsClosedAfterTheCommit) {
  const fs::path Target = Folder / "big.xml", Dir = Folder / "dir";
  WriteFile(Target, std::string(1 << 20, 'o'));
  fs::create_directory(Dir);
  WaitForReleasesAside(std::chrono::seconds(10), [] {});
  const auto Before = OpenDescriptors();
  auto S = Open(Target);
  Put(S, "new");
  S->Commit();
  auto D = Open(Dir);
  Put(D, "data");
  EXPECT_THROW(D->Commit(), QuillException);
  S = nullptr;
  D = nullptr;
  WaitForReleasesAside(std::chrono::seconds(10), [] {});
  const auto After = OpenDescriptors();
  EXPECT_LE(After.first, Before.first);
  EXPECT_LE(After.second, Before.second);
  EXPECT_EQ("new", Read(Target));
}

TEST_F(AtomicOutputStream, MissingFolderRaisesFileNotFound) {
  EXPECT_THROW(Open(Folder / "nowhere" / "x.txt"), QuillFileNotFoundException);
}

TEST_F(AtomicOutputStream, ALinkedTargetGetsTheContentAndTheLinkStays) {
  const fs::path Real = Folder / "real.xml", Link = Folder / "link.xml";
  WriteFile(Real, "old");
  fs::create_symlink("real.xml", Link);
  auto S = Open(Link);
  Put(S, "new");
  S->Commit();
  EXPECT_TRUE(fs::is_symlink(Link));
  EXPECT_EQ("new", Read(Real));
  // A dangling link makes the file it names.
  fs::create_symlink("made.xml", Folder / "dangling.xml");
  S = Open(Folder / "dangling.xml");
  Put(S, "made");
  S->Commit();
  EXPECT_TRUE(fs::is_symlink(Folder / "dangling.xml"));
  EXPECT_EQ("made", Read(Folder / "made.xml"));
}

TEST_F(AtomicOutputStream, TheTemporaryFileIsPrivateAndSetIDBitsAreDropped) {
  const fs::path Target = Folder / "tool";
  WriteFile(Target, "old");
  ASSERT_EQ(0, chmod(Target.c_str(), 06755));
  auto S = Open(Target);
  struct stat St;
  ASSERT_EQ(0, lstat(CharToUTF8Lenient(dynamic_cast<CyAtomicOutputStream18*>(S.get())->TempPath()).c_str(), &St));
  EXPECT_EQ(0600u, St.st_mode & 07777);
  Put(S, "new");
  S->Commit();
  ASSERT_EQ(0, stat(Target.c_str(), &St));
  EXPECT_EQ(0755u, St.st_mode & 07777);
}

TEST_F(AtomicOutputStream, CreateOpensTheTemporaryFileThroughTheFileSystemOfTheURL) {
  RegisterTestFileSystems();
  const Ref<IyFileSystem> Old = FileSystems()->getFileSystems(u"file:///");
  auto FS = New<CyOutputFileSystem>();
  FileSystems()->setFileSystems(u"file:///", FS);
  const fs::path Target = Folder / "a b.xml";
  WriteFile(Target, "old");
  auto S = CyAtomicOutputStream18::Create(New<CyLocalURL>(Ref<IyPath>(New<CyPath>(UTF8ToCharStrict(Target.string())))));
  Put(S, "new");
  EXPECT_EQ("old", Read(Target));
  ASSERT_EQ(1u, FS->Opened.size());
  // Made private before the file system opens it, whatever mode that gives
  // a new file.
  struct stat St;
  ASSERT_EQ(0, lstat(CharToUTF8Lenient(dynamic_cast<CyAtomicOutputStream18*>(S.get())->TempPath()).c_str(), &St));
  EXPECT_EQ(0600u, St.st_mode & 07777);
  // The target's folder, the braced GUID escaped, no extension.
  const String Temp = FS->Opened[0];
  const String FolderURL = CyPathSyntax::ToURLSyntax(UTF8ToCharStrict(Folder.String() + "/"));
  EXPECT_EQ(FolderURL, Temp.substr(0, FolderURL.size()));
  EXPECT_EQ(FolderURL.size() + 42, Temp.size());  // %7B, 36 characters, %7D
  EXPECT_EQ(u"%7B", Temp.substr(FolderURL.size(), 3));
  EXPECT_EQ(u"%7D", Temp.substr(Temp.size() - 3));
  S->Commit();
  EXPECT_EQ("new", Read(Target));
  EXPECT_EQ(1u, FileCount());
  FileSystems()->setFileSystems(u"file:///", Old);
}

// The temporary file is made afresh: whatever already has its name (a file,
// a symbolic link to a file elsewhere) makes the stream fail before it
// writes anything, and is left as it was. The name is predicted by
// giving the GUIDs fixed random bits.
TEST_F(AtomicOutputStream, TheTemporaryFileIsNeverOneThatExists) {
  struct TyFixedBits : IRandomSource {
    void FillRandom(void* P, size_t Count) override { std::memset(P, 0x5A, Count); }
  } Fixed;
  struct TyRestore {
    IRandomSource* Previous;
    ~TyRestore() { SetRandomSource(Previous); }
  } Restore{SetRandomSource(&Fixed)};
  const std::string Name = CharToUTF8Lenient(NewGUIDString());
  const fs::path Target = Folder / "a.xml", Victim = Folder / "victim", Planted = Folder / Name;
  WriteFile(Target, "old");
  for (const bool Link : {true, false}) {
    SCOPED_TRACE(Link);
    fs::remove(Planted);
    fs::remove(Victim);
    if (Link) {
      fs::create_symlink(Victim, Planted);
    } else {
      WriteFile(Planted, "planted");
    }
    EXPECT_THROW(Open(Target), QuillException);
    EXPECT_EQ(Link, fs::is_symlink(Planted));
    EXPECT_FALSE(fs::exists(fs::symlink_status(Victim)));
    if (!Link) {
      EXPECT_EQ("planted", Read(Planted));
    }
    EXPECT_EQ("old", Read(Target));
  }
}

// Sets a file's modification time Seconds from now (without following a
// link).
void SetAge(const fs::path& P, int Seconds) {
  timespec Times[2];
  clock_gettime(CLOCK_REALTIME, &Times[0]);
  Times[0].tv_sec += Seconds;
  Times[1] = Times[0];
  ASSERT_EQ(utimensat(AT_FDCWD, P.c_str(), Times, AT_SYMLINK_NOFOLLOW), 0) << P;
}

// A killed save's temporary file goes at the next stream into its folder,
// through either form; only regular files named by a braced GUID alone and
// written before this process started go: a temporary file of a running
// save, a name with more to it, a link and a folder of that name stay.
TEST_F(AtomicOutputStream, TheNextStreamRemovesStaleTemporaryFiles) {
  const std::string Stale = CharToUTF8Lenient(NewGUIDString());
  struct {
    std::string Name;
    bool Gone;
  } Cases[] = {
      {Stale, true},
      {CharToUTF8Lenient(NewGUIDString()) + ".xml", false},
      {"x" + CharToUTF8Lenient(NewGUIDString()), false},
      {"{not-a-guid-but-thirty-eight-long-xxx}", false},
  };
  for (const auto& C : Cases) {
    WriteFile(Folder / C.Name, "partial");
    SetAge(Folder / C.Name, -3600);
  }
  const std::string Running = CharToUTF8Lenient(NewGUIDString());
  WriteFile(Folder / Running, "a save going on");
  const std::string Link = CharToUTF8Lenient(NewGUIDString()), Dir = CharToUTF8Lenient(NewGUIDString());
  fs::create_symlink(Folder / Cases[1].Name, Folder / Link);
  SetAge(Folder / Link, -3600);
  fs::create_directory(Folder / Dir);
  SetAge(Folder / Dir, -3600);

  auto S = Open(Folder / "doc.xml");
  for (const auto& C : Cases) EXPECT_EQ(fs::exists(Folder / C.Name), !C.Gone) << C.Name;
  for (const auto& Kept : {Running, Link, Dir}) EXPECT_TRUE(fs::exists(fs::symlink_status(Folder / Kept))) << Kept;
  Put(S, "saved");
  S->Commit();
  S = nullptr;

  // The URL form, through a file system of its own.
  WriteFile(Folder / Stale, "partial");
  SetAge(Folder / Stale, -3600);
  EXPECT_EQ(RemoveStaleTemporaries(Folder.Path().string()), 1u);
  WriteFile(Folder / Stale, "partial");
  SetAge(Folder / Stale, -3600);
  RegisterTestFileSystems();
  const Ref<IyFileSystem> Old = FileSystems()->getFileSystems(u"file:///");
  FileSystems()->setFileSystems(u"file:///", New<CyOutputFileSystem>());
  S = CyAtomicOutputStream18::Create(
      New<CyLocalURL>(Ref<IyPath>(New<CyPath>(UTF8ToCharStrict((Folder / "doc.xml").string())))));
  EXPECT_FALSE(fs::exists(Folder / Stale));
  S = nullptr;
  FileSystems()->setFileSystems(u"file:///", Old);
  EXPECT_EQ(RemoveStaleTemporaries((Folder / "missing").string()), 0u);
}

}  // namespace
