#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "System/ApplicationInfo_y.h"
#include "System/Exceptions_y.h"

namespace {

// Sets an environment variable for one scope (nullptr: unset), then puts the
// old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* Name, const char* Value) : _Name(Name) {
    if (const char* Old = std::getenv(Name)) _Old = Old;
    Value ? setenv(Name, Value, 1) : unsetenv(Name);
  }
  ~ScopedEnv() { _Old ? setenv(_Name, _Old->c_str(), 1) : unsetenv(_Name); }

 private:
  const char* _Name;
  std::optional<std::string> _Old;
};

TEST(UserProductFolder, AbsoluteVariableElseHomeSubfolder) {
  struct Case {
    const char* Variable;
    const char* Home;
    std::string Folder;
  };
  const Case Cases[] = {
      {"/x/cache", "/home/u", "/x/cache/Tavrix 22"},
      {"relative/cache", "/home/u", "/home/u/.cache/Tavrix 22"},  // relative values are ignored
      {"", "/home/u", "/home/u/.cache/Tavrix 22"},
      {nullptr, "/home/u", "/home/u/.cache/Tavrix 22"},
  };
  for (const Case& C : Cases) {
    ScopedEnv Variable("TAVRIX_TEST_XDG_HOME", C.Variable), Home("HOME", C.Home);
    EXPECT_EQ(C.Folder, UserProductFolder("TAVRIX_TEST_XDG_HOME", ".cache")) << (C.Variable ? C.Variable : "(unset)");
  }
}

// The folders the program writes below are checked as the lock folder is:
// a link, another user's folder or a file is refused; a missing one is made
// closed to others, and the user's own open folder is closed.
TEST(UserProductFolder, PrivateFoldersAreMadeClosedAndOthersRefused) {
  char Template[] = "/tmp/tavrix-xdg-XXXXXX";
  const std::string Base = mkdtemp(Template);
  ScopedEnv Variable("TAVRIX_TEST_XDG_HOME", (Base + "/cache").c_str());
  const std::string Folder = Base + "/cache/Tavrix 22";
  struct stat St;
  EXPECT_EQ(PrivateUserProductFolder("TAVRIX_TEST_XDG_HOME", ".cache"), Folder);
  ASSERT_EQ(lstat(Folder.c_str(), &St), 0);
  EXPECT_EQ(St.st_mode & 0777, 0700u);
  chmod(Folder.c_str(), 0755);
  PrivateUserProductFolder("TAVRIX_TEST_XDG_HOME", ".cache");
  ASSERT_EQ(lstat(Folder.c_str(), &St), 0);
  EXPECT_EQ(St.st_mode & 0777, 0700u);
  // A link to another folder, even one of the user's own.
  rmdir(Folder.c_str());
  mkdir((Base + "/elsewhere").c_str(), 0700);
  symlink((Base + "/elsewhere").c_str(), Folder.c_str());
  EXPECT_THROW(PrivateUserProductFolder("TAVRIX_TEST_XDG_HOME", ".cache"), QuillException);
  unlink(Folder.c_str());
  if (geteuid() == 0) {
    mkdir(Folder.c_str(), 0700);
    ASSERT_EQ(chown(Folder.c_str(), 65534, 65534), 0);
    EXPECT_THROW(PrivateUserProductFolder("TAVRIX_TEST_XDG_HOME", ".cache"), QuillException);
  }
  std::filesystem::remove_all(Base);
}

}  // namespace
