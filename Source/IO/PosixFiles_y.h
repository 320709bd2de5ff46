// What the local file system and the shell namespace need of Linux beyond
// plain POSIX calls: the mounted file systems, the XDG user folders, and
// the extended attributes that stand in for a file's named streams.
//
// Texts are the platform's bytes (file names are not necessarily UTF-8).
// Nothing here raises: failures answer an errno value.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace PosixFiles {

struct Mount {
  std::string Folder;  // the mount point, escapes of the mount table resolved
  std::string Type;    // the file-system type ("ext4", "tmpfs", ...)
};

// The mounted file systems as MountTable lists them, in its order. A table
// that cannot be read gives an empty list.
std::vector<Mount> ReadMounts(const std::string& MountTable = "/proc/self/mounts");

// The XDG user folders ("DESKTOP", "DOCUMENTS", "DOWNLOAD", "MUSIC",
// "PICTURES", "PUBLICSHARE", "TEMPLATES", "VIDEOS") with their absolute
// folders, as "user-dirs.dirs" in ConfigHome sets them ("$HOME" expanded
// with Home). Folders equal to Home are left out, as the XDG rules say they
// are unset. A missing file gives an empty list.
std::vector<std::pair<std::string, std::string>> ReadUserDirs(const std::string& Home, const std::string& ConfigHome);

// The home folder ($HOME, else the password database) and the configuration
// folder ($XDG_CONFIG_HOME when absolute, else Home + "/.config").
std::string HomeFolder();
std::string ConfigHomeFolder();

// Extended attributes of the "user." name space, following symbolic links.
// Answers 0 or an errno value; a file system without extended attributes
// answers ENOTSUP (ListUserAttributes then gives an empty list and 0).
int ListUserAttributes(const std::string& Path, std::vector<std::string>& Names);
int ReadAttribute(const std::string& Path, const std::string& Name, std::string& Value);
int WriteAttribute(const std::string& Path, const std::string& Name, const std::string& Value);

// The names in a folder (without "." and ".."), in no particular order;
// empty when the folder cannot be read.
std::vector<std::string> FolderNames(const std::string& Folder);

// Lets only the owner read and write the file (mode 0600). Answers 0 or an
// errno value.
int RestrictToOwner(const std::string& Path);

}  // namespace PosixFiles
