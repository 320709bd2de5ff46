// A folder of one test's own: made fresh under /tmp, removed with everything
// in it when the object goes. Use it as a fixture member or a local.
//
//   TyTempFolder Dir;
//   WriteFile(Dir / "a.xml", "<a/>");
//
// TyScopedEnv sets an environment variable for the life of the object and
// then restores it (or removes it when it was not set).
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

class TyTempFolder {
 public:
  TyTempFolder() {
    std::string Template = "/tmp/tavrix-test-XXXXXX";
    if (!mkdtemp(Template.data())) throw std::runtime_error("cannot make a temporary folder");
    _Path = Template;
  }
  ~TyTempFolder() {
    std::error_code E;
    // Folders a test made unreadable are opened again so they can go.
    std::filesystem::permissions(_Path, std::filesystem::perms::owner_all, E);
    std::filesystem::remove_all(_Path, E);
  }
  TyTempFolder(const TyTempFolder&) = delete;
  TyTempFolder& operator=(const TyTempFolder&) = delete;

  const std::filesystem::path& Path() const { return _Path; }
  std::string String() const { return _Path.string(); }
  std::filesystem::path operator/(const std::filesystem::path& Name) const { return _Path / Name; }

 private:
  std::filesystem::path _Path;
};

class TyScopedEnv {
 public:
  TyScopedEnv(const char* Name, const std::string& Value) : _Name(Name) {
    if (const char* Old = getenv(Name)) {
      _Had = true;
      _Old = Old;
    }
    setenv(Name, Value.c_str(), 1);
  }
  ~TyScopedEnv() {
    if (_Had) setenv(_Name.c_str(), _Old.c_str(), 1);
    else unsetenv(_Name.c_str());
  }
  TyScopedEnv(const TyScopedEnv&) = delete;
  TyScopedEnv& operator=(const TyScopedEnv&) = delete;

 private:
  std::string _Name, _Old;
  bool _Had = false;
};
