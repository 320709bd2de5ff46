// The lock files of named mutexes: where they lie and how they are opened.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "Platform/LockFiles/LockFiles.h"
#include "Support/TempFolder.h"
#include "System/Exceptions_y.h"
#include "System/Mutex_y.h"
#include "System/Utf_y.h"

namespace {

namespace fs = std::filesystem;

std::string Fallback() { return "/tmp/tavrix-" + std::to_string(getuid()); }

TEST(LockFiles, RuntimeFolderIsUsedOnlyWhenPrivateToTheUser) {
  TyTempFolder Runtime;
  const std::string Folder = Runtime.String();
  TyScopedEnv Env("XDG_RUNTIME_DIR", Folder);
  struct Case {
    mode_t Mode;
    bool Used;
  } Cases[] = {{0700, true}, {0750, false}, {0711, false}, {0777, false}};
  for (const Case& C : Cases) {
    ASSERT_EQ(0, chmod(Folder.c_str(), C.Mode));
    EXPECT_EQ(C.Used ? Folder : Fallback(), LockFolder()) << std::oct << C.Mode;
  }
  ASSERT_EQ(0, chmod(Folder.c_str(), 0700));

  // A symbolic link to a private folder is not the folder itself.
  const std::string Link = (Runtime / "link").string();
  ASSERT_EQ(0, symlink(Folder.c_str(), Link.c_str()));
  TyScopedEnv ToLink("XDG_RUNTIME_DIR", Link);
  EXPECT_EQ(Fallback(), LockFolder());

  // A folder of another user, however closed, is not ours (needs root to
  // hand the folder over).
  if (getuid() == 0) {
    TyScopedEnv Back("XDG_RUNTIME_DIR", Folder);
    ASSERT_EQ(0, chown(Folder.c_str(), 65534, 65534));
    EXPECT_EQ(Fallback(), LockFolder());
  }
}

TEST(LockFiles, PrivateFolderRules) {
  TyTempFolder Dir;
  const std::string F = Dir.String();
  ASSERT_EQ(0, chmod(F.c_str(), 0700));
  EXPECT_TRUE(IsPrivateFolder(F));
  ASSERT_EQ(0, chmod(F.c_str(), 0701));
  EXPECT_FALSE(IsPrivateFolder(F));
  EXPECT_FALSE(IsPrivateFolder(F + "/missing"));
  std::ofstream(F + "/file") << "x";
  ASSERT_EQ(0, chmod((F + "/file").c_str(), 0700));
  EXPECT_FALSE(IsPrivateFolder(F + "/file"));

  // Without a runtime folder the fallback under /tmp is made private.
  TyScopedEnv Env("XDG_RUNTIME_DIR", "");
  EXPECT_EQ(Fallback(), LockFolder());
  EXPECT_TRUE(IsPrivateFolder(Fallback()));
}

// The fallback folder that another user made first, opened to others or
// replaced by a link is never used: the private folder of the user's own
// takes its place, and when that one cannot be trusted either the error
// names it.
TEST(LockFiles, AnUntrustedFallbackFolderGivesWayToThePrivateOne) {
  TyScopedEnv Env("XDG_RUNTIME_DIR", "");
  TyTempFolder Dir;
  const std::string F = (Dir / "locks").string(), P = (Dir / "private").string();
  EXPECT_EQ(LockFolder(F, P), F);  // made private
  ASSERT_EQ(0, chmod(F.c_str(), 0777));
  EXPECT_EQ(LockFolder(F, P), P);
  EXPECT_TRUE(IsPrivateFolder(P));
  ASSERT_EQ(0, rmdir(F.c_str()));
  TyTempFolder Other;
  ASSERT_EQ(0, chmod(Other.String().c_str(), 0700));
  ASSERT_EQ(0, symlink(Other.String().c_str(), F.c_str()));
  EXPECT_EQ(LockFolder(F, P), P);
  if (getuid() == 0) {
    ASSERT_EQ(0, unlink(F.c_str()));
    ASSERT_EQ(0, mkdir(F.c_str(), 0700));
    ASSERT_EQ(0, chown(F.c_str(), 65534, 65534));
    EXPECT_EQ(LockFolder(F, P), P);
  }
  ASSERT_EQ(0, chmod(P.c_str(), 0755));
  try {
    LockFolder(F, P);
    ADD_FAILURE() << "an untrusted private folder was used";
  } catch (const QuillException& E) {
    EXPECT_NE(E.Message().find(UTF8ToCharLenient(P)), String::npos) << CharToUTF8Lenient(E.Message());
  }
}

TEST(LockFiles, LockFileIsPrivateAndNeverOpenedThroughALink) {
  TyTempFolder Runtime;
  ASSERT_EQ(0, chmod(Runtime.String().c_str(), 0700));
  TyScopedEnv Env("XDG_RUNTIME_DIR", Runtime.String());

  Ref<IyMutex> Plain = New<CyMutex>(u"plain");
  Plain->Enter();
  Plain->Leave();
  struct stat St;
  ASSERT_EQ(0, stat(CharToUTF8Lenient(MutexLockFilePath(u"plain")).c_str(), &St));
  EXPECT_EQ(0600u, St.st_mode & 0777);

  // A link planted where the lock file belongs is refused, and the file it
  // names is not made.
  const std::string Planted = CharToUTF8Lenient(MutexLockFilePath(u"planted"));
  const std::string Victim = (Runtime / "victim").string();
  ASSERT_EQ(0, symlink(Victim.c_str(), Planted.c_str()));
  EXPECT_THROW(New<CyMutex>(u"planted"), QuillException);
  EXPECT_FALSE(fs::exists(Victim));
}

TEST(LockFiles, LockFailuresOtherThanInterruptionRaise) {
  // flock on a handle that is no open file fails with EBADF at once.
  EXPECT_THROW(LockFileExclusive(-1), QuillException);
}

}  // namespace
