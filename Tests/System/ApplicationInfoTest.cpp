#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "System/ApplicationInfo_y.h"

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

}  // namespace
