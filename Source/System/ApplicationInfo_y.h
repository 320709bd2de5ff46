// What the program is called, which version it is and where its registry
// keys lie; one instance serves the process, created on first use.
#pragma once

#include "System/Object_y.h"

struct IyApplicationInfo : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{CD697E37-FDAA-4DA8-9A08-B4D49CB6E155}");
  // The elements of a version set (getVersion): the major version, the
  // build, the bitness note of a 32-bit build.
  static constexpr Integer VersionMajor = 1;
  static constexpr Integer VersionBuild = 2;
  static constexpr Integer VersionBitness = 4;

  // The program file's name ("tavrix").
  virtual String getExe() = 0;
  // The product name, "Tavrix".
  virtual String getName() = 0;
  // The name; a 32-bit build adds " (32-bit)".
  virtual String getNameWinXX() = 0;
  // The major version ("22") and the build (the eight digits of the
  // program file's UTC build date, "20261214") of the set, joined by ".";
  // with VersionBitness a 32-bit build adds " (32-bit)". Empty for the
  // empty set.
  virtual String getVersion(Integer VersionInfos) = 0;
  // getVersion of the same set read as an integer; 0 when it is not one
  // (the major version with the build holds a full stop).
  virtual Integer getVersionAsInteger(Integer VersionInfos) = 0;
  // Keys of the registry hive, levels separated by backslashes. Below
  // HKEY_CURRENT_USER: "Software\Tavrix 22" (a 32-bit build adds
  // " (32-bit)") and its "\Localization" key; below HKEY_CLASSES_ROOT:
  // "Applications\tavrix\Tavrix ID", whose default value is the
  // installation identifier, and "Applications\tavrix\Version ID".
  virtual String getRegistryPathApplication() = 0;
  virtual String getRegistryPathApplicationID() = 0;
  virtual String getRegistryPathApplicationLocalization() = 0;
  virtual String getRegistryPathVersionID() = 0;
};
Y_REGISTER_INTERFACE(IyApplicationInfo);

// The build of an application information: the eight digits "%d%.2d%.2d"
// of the UTC date of a time stamp in seconds since 1970.
String BuildDateDigits(Int64 UnixTime);

Ref<IyApplicationInfo> GetApplicationInfo();

// The folder of the application's own files of one kind among the user's
// base folders, in UTF-8: the folder $Variable names when it is an absolute
// path (relative values are ignored, as the XDG rules say), else
// HomeSubfolder below the home folder ($HOME, else the password database's),
// followed by "/<name> <major version>". Log files go below the cache folder
// (XDG_CACHE_HOME, ".cache"), settings below the configuration folder
// (XDG_CONFIG_HOME, ".config").
std::string UserProductFolder(const char* Variable, const char* HomeSubfolder);

// UserProductFolder, made when missing (with every missing folder above it,
// mode 0700) and checked before the program writes below it: it must be a
// folder owned by this user, or a symbolic link to one (followed: a user may
// keep the folder elsewhere); a folder of the user's own that others may
// enter is closed to them (mode 0700). Raises QuillException "The folder
// "%s" is not a private folder of this user." followed by the way out
// (another owner's folder, a link to one, a link to no folder), and with the
// system's message when it cannot be made.
std::string PrivateUserProductFolder(const char* Variable, const char* HomeSubfolder);

// The full path of the running program file (/proc/self/exe), in the
// platform's bytes; empty when the kernel cannot tell.
std::string ExecutablePath();
// Its folder, without a trailing "/" ("/" for a program in the root).
std::string ExecutableFolder();
