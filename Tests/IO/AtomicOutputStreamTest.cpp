#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "IO/AtomicOutputStream18_y.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"

namespace fs = std::filesystem;

namespace {

class AtomicOutputStream : public ::testing::Test {
 protected:
  void SetUp() override {
    char Name[] = "/tmp/tavrix-atomic-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(Name));
    Folder = Name;
  }
  void TearDown() override { fs::remove_all(Folder); }

  static std::string Read(const fs::path& P) {
    std::ifstream In(P, std::ios::binary);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
  }
  static void WriteFile(const fs::path& P, const std::string& Bytes) { std::ofstream(P, std::ios::binary) << Bytes; }
  size_t FileCount() const { return static_cast<size_t>(std::distance(fs::directory_iterator(Folder), {})); }
  Ref<IyAtomicOutputStream18> Open(const fs::path& P) { return New<CyAtomicOutputStream18>(UTF8ToChar(P.string())); }
  static void Put(const Ref<IyAtomicOutputStream18>& S, const std::string& Bytes) {
    S->Write(Bytes.data(), static_cast<Int64>(Bytes.size()));
  }

  fs::path Folder;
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
  const std::string Temp = CharToUTF8(dynamic_cast<CyAtomicOutputStream18*>(S.get())->TempPath());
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

TEST_F(AtomicOutputStream, MissingFolderRaisesFileNotFound) {
  EXPECT_THROW(Open(Folder / "nowhere" / "x.txt"), QuillFileNotFoundException);
}

}  // namespace
