// The application's name and version, created on first use.
#pragma once

#include "System/Object_y.h"

struct IyApplicationInfo : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8E3D52A1-6F0B-4C7E-9A51-2D7B44C0E913}");
  // Flags of getVersion.
  static constexpr Integer VersionMajor = 1;
  static constexpr Integer VersionBuild = 2;
  static constexpr Integer VersionBitness = 4;

  virtual String getName() = 0;
  // Flag 1 the major version, flag 2 the build number, joined by "."; with
  // flag 4 a 32-bit build adds " (32-bit)".
  virtual String getVersion(Integer VersionInfos) = 0;
};
Y_REGISTER_INTERFACE(IyApplicationInfo);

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
