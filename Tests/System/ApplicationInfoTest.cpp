#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "System/ApplicationInfo_y.h"
#include "System/DesignHost_y.h"
#include "System/Exceptions_y.h"
#include "System/String_y.h"
#include "System/Utf_y.h"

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

// The version sets, with the build as the date of the running test program's
// file (the program file's build time).
TEST(ApplicationInfo, VersionSetsNamesAndRegistryPaths) {
  const Ref<IyApplicationInfo> Info = GetApplicationInfo();
  struct stat St;
  ASSERT_EQ(0, stat("/proc/self/exe", &St));
  const String Build = BuildDateDigits(St.st_mtime);
  ASSERT_EQ(8u, Build.size());
  constexpr Integer Major = IyApplicationInfo::VersionMajor, Bld = IyApplicationInfo::VersionBuild,
                    Bits = IyApplicationInfo::VersionBitness;
  struct Case {
    Integer Set;
    String Version;
    Integer AsInteger;
  };
  const Case Cases[] = {
      {0, u"", 0},
      {Major, u"22", 22},
      {Bld, Build, yString::ToInteger(Build)},
      {Major | Bld, u"22." + Build, 0},  // the full stop is no integer
      {Major | Bld | Bits, u"22." + Build, 0},
      {Bits, u"", 0},  // a 64-bit build adds nothing
  };
  for (const Case& C : Cases) {
    EXPECT_EQ(C.Version, Info->getVersion(C.Set)) << C.Set;
    EXPECT_EQ(C.AsInteger, Info->getVersionAsInteger(C.Set)) << C.Set;
  }
  EXPECT_EQ(u"Tavrix", Info->getName());
  EXPECT_EQ(u"Tavrix", Info->getNameWinXX());
  EXPECT_EQ(u"tavrix", Info->getExe());
  EXPECT_EQ(u"Software\\Tavrix 22", Info->getRegistryPathApplication());
  EXPECT_EQ(u"Software\\Tavrix 22\\Localization", Info->getRegistryPathApplicationLocalization());
  EXPECT_EQ(u"Applications\\tavrix\\Tavrix ID", Info->getRegistryPathApplicationID());
  EXPECT_EQ(u"Applications\\tavrix\\Version ID", Info->getRegistryPathVersionID());
  EXPECT_TRUE(GetApplicationInfo() == Info);
  EXPECT_TRUE(Query<IyApplicationInfo>(Info));
}

// The build date is taken in UTC: one second before midnight and midnight
// are two dates whatever the local zone; years below 1000 keep their digits.
TEST(ApplicationInfo, BuildDateIsTheUTCDate) {
  ScopedEnv Zone("TZ", "Pacific/Kiritimati");
  EXPECT_EQ(u"20261214", BuildDateDigits(1797292799));  // 2026-12-14 23:59:59 UTC
  EXPECT_EQ(u"20261215", BuildDateDigits(1797292800));
  EXPECT_EQ(u"19700101", BuildDateDigits(0));
  EXPECT_EQ(u"20000229", BuildDateDigits(951782400));
}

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
// another user's folder, a link to one or to no folder is refused; a link
// to a folder of the user's own is followed; a missing one is made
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
  // A link to a folder of the user's own is followed, and that folder is
  // closed to others.
  rmdir(Folder.c_str());
  mkdir((Base + "/elsewhere").c_str(), 0755);
  ASSERT_EQ(symlink((Base + "/elsewhere").c_str(), Folder.c_str()), 0);
  EXPECT_EQ(PrivateUserProductFolder("TAVRIX_TEST_XDG_HOME", ".cache"), Folder);
  ASSERT_EQ(stat((Base + "/elsewhere").c_str(), &St), 0);
  EXPECT_EQ(St.st_mode & 0777, 0700u);
  // A link to nothing or to a file is refused with the folder and the way out.
  auto Refusal = [&]() -> std::string {
    try {
      PrivateUserProductFolder("TAVRIX_TEST_XDG_HOME", ".cache");
    } catch (const QuillException& E) {
      return CharToUTF8Lenient(E.Message());
    }
    return "(accepted)";
  };
  const std::string Expected = "The folder \"" + Folder +
                               "\" is not a private folder of this user.\r\nMove it away, or set TAVRIX_TEST_XDG_HOME "
                               "to a folder of your own, and start Tavrix again.";
  std::filesystem::remove(Base + "/elsewhere");
  EXPECT_EQ(Refusal(), Expected);
  std::ofstream(Base + "/elsewhere") << "x";
  EXPECT_EQ(Refusal(), Expected);
  unlink(Folder.c_str());
  std::filesystem::remove(Base + "/elsewhere");
  // Another user's folder, directly or through a link (the owner can be
  // changed only as root; CI runs the tests as root).
  if (geteuid() == 0) {
    mkdir((Base + "/theirs").c_str(), 0700);
    ASSERT_EQ(chown((Base + "/theirs").c_str(), 65534, 65534), 0);
    ASSERT_EQ(symlink((Base + "/theirs").c_str(), Folder.c_str()), 0);
    EXPECT_EQ(Refusal(), Expected);
    unlink(Folder.c_str());
    ASSERT_EQ(rename((Base + "/theirs").c_str(), Folder.c_str()), 0);
    EXPECT_EQ(Refusal(), Expected);
  } else {
    std::fprintf(stderr, "not root: another owner's folder is not tried\n");
  }
  std::filesystem::remove_all(Base);
}

}  // namespace
