// A private user folder for settings tests: XDG_CONFIG_HOME and
// XDG_CACHE_HOME point into a fresh temporary folder, so the user's
// "Settings" and "Project" folders are the test's own. The defaults are the
// shipped ones (the program's "Settings" folder beside the test binary)
// unless a test gives its own.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "IO/Folders_y.h"
#include "IO/URL_y.h"
#include "Settings/SettingsLoader_y.h"
#include "Support/TempFolder.h"
#include "Support/WriteBytes.h"
#include "System/Utf_y.h"

inline std::string ReadBytes(const std::filesystem::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

inline String FolderURLOf(const std::filesystem::path& Folder) {
  return PathOrURLToURL(UTF8ToCharStrict(Folder.string() + "/"));
}

inline std::filesystem::path ShippedSettings() {
  return std::filesystem::path(CharToUTF8Lenient(AppSettingsPath(true)));
}

class TySettingsFolders {
 public:
  TySettingsFolders() {}
  std::filesystem::path UserSettings() const { return CharToUTF8Lenient(UserSettingsPath(true)); }
  std::filesystem::path UserProject() const { return CharToUTF8Lenient(UserProjectPath(true)); }
  std::filesystem::path operator/(const std::string& Name) const { return Root / Name; }

  TyTempFolder Root;

 private:
  TyScopedEnv _Config{"XDG_CONFIG_HOME", (Root / "config").string()};
  TyScopedEnv _Cache{"XDG_CACHE_HOME", (Root / "cache").string()};
};

// A defaults folder of the test's own for the scope.
class TyDefaultsScope {
 public:
  explicit TyDefaultsScope(const std::filesystem::path& Folder) { SetSettingsDefaultsURL(FolderURLOf(Folder)); }
  ~TyDefaultsScope() { SetSettingsDefaultsURL(u""); }
};

// A settings text in the namespace of Base with the given root and body.
inline std::string SettingsText(const std::string& Base, const std::string& Root, const std::string& Body,
                                const std::string& Version = "1") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<" + Root + " xmlns=\"http://tavrix.invalid/settings/" + Base +
         "\" version=\"" + Version + "\">" + Body + "</" + Root + ">\r\n";
}
