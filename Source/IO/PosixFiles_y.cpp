/*
 * Wraps Linux calls and two text formats, the mount table and the XDG folder settings, in
 * functions on byte strings. The attribute functions and RestrictToOwner return 0 or the errno
 * value, while the readers return whatever they could gather, possibly nothing. The functions
 * share no state and may be called in any order; ConfigHomeFolder builds on HomeFolder when its
 * variable is of no use.
 */
#include "IO/PosixFiles_y.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace PosixFiles {

namespace {
// The mount table writes space, tab, newline and backslash as "\" and three
// octal digits.
std::string Unescape(const std::string& S) {
  std::string R;
  for (size_t I = 0; I < S.size(); ++I) {
    // The first digit stops at 3, so the value fits a byte: "\040" is 0 * 64 + 4 * 8 + 0 = 32, a
    // space, and "\377" is 255. A backslash without three such digits is copied as it stands.
    if (S[I] == '\\' && I + 3 < S.size() && S[I + 1] >= '0' && S[I + 1] <= '3' && S[I + 2] >= '0' && S[I + 2] <= '7' &&
        S[I + 3] >= '0' && S[I + 3] <= '7') {
      R.push_back(static_cast<char>((S[I + 1] - '0') * 64 + (S[I + 2] - '0') * 8 + (S[I + 3] - '0')));
      I += 3;
    } else {
      R.push_back(S[I]);
    }
  }
  return R;
}
}  // namespace

std::vector<Mount> ReadMounts(const std::string& MountTable) {
  std::vector<Mount> R;
  std::ifstream In(MountTable);
  std::string Device, Folder, Type, Rest;
  while (In >> Device >> Folder >> Type) {
    // Drops the remaining fields of the line; otherwise the next round would read the mount
    // options as a device. Unescaping waits until the fields are cut, since a decoded space would
    // split a folder in two.
    std::getline(In, Rest);
    R.push_back({Unescape(Folder), Type});
  }
  return R;
}

std::vector<std::pair<std::string, std::string>> ReadUserDirs(const std::string& Home, const std::string& ConfigHome) {
  std::vector<std::pair<std::string, std::string>> R;
  std::ifstream In(ConfigHome + "/user-dirs.dirs");
  std::string Line;
  while (std::getline(In, Line)) {
    size_t B = Line.find_first_not_of(" \t");
    if (B == std::string::npos || Line[B] == '#') continue;
    size_t Eq = Line.find('=', B);
    if (Eq == std::string::npos) continue;
    std::string Key = Line.substr(B, Eq - B);
    // Ten characters are the prefix, the suffix and a name of at least two between them. Key runs
    // right up to "=", so a blank before "=" fails the suffix test.
    if (Key.size() < 10 || Key.compare(0, 4, "XDG_") != 0 || Key.compare(Key.size() - 4, 4, "_DIR") != 0) continue;
    std::string V = Line.substr(Eq + 1);
    while (!V.empty() && (V.back() == ' ' || V.back() == '\t' || V.back() == '\r')) V.pop_back();
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (V.size() < 2 || V.front() != '"' || V.back() != '"') continue;
    V = V.substr(1, V.size() - 2);
    // Only "$HOME/..." and absolute folders are allowed; "\" escapes the
    // next character.
    std::string Folder;
    size_t I = 0;
    // "$HOME" must be a whole step: "$HOMES/a" is not expanded and is then skipped as not
    // absolute. I = 5 leaves "/Music" of "$HOME/Music" to be appended to Home.
    if (V.compare(0, 5, "$HOME") == 0 && (V.size() == 5 || V[5] == '/')) {
      Folder = Home;
      I = 5;
    } else if (V.empty() || V[0] != '/') {
      continue;
    }
    for (; I < V.size(); ++I) {
      if (V[I] == '\\' && I + 1 < V.size()) ++I;
      Folder.push_back(V[I]);
    }
    while (Folder.size() > 1 && Folder.back() == '/') Folder.pop_back();
    // Trailing slashes are gone by now, so with the home "/h" both "$HOME" and "$HOME/" are left
    // out.
    if (Folder == Home) continue;
    // Cuts four characters at each end: "XDG_DESKTOP_DIR" has 15, so 7 remain, "DESKTOP".
    R.emplace_back(Key.substr(4, Key.size() - 8), Folder);
  }
  return R;
}

std::string HomeFolder() {
  // An empty or relative HOME is ignored in favour of the password database.
  if (const char* H = std::getenv("HOME"); H && H[0] == '/') return H;
  if (const passwd* P = ::getpwuid(::getuid()); P && P->pw_dir) return P->pw_dir;
  return "/";
}

std::string ConfigHomeFolder() {
  if (const char* C = std::getenv("XDG_CONFIG_HOME"); C && C[0] == '/') return C;
  return HomeFolder() + "/.config";
}

int ListUserAttributes(const std::string& Path, std::vector<std::string>& Names) {
  Names.clear();
  for (;;) {
    // A size of 0 asks only for the length needed; the second call fetches the names. If the list
    // shrinks in between, the second N bounds the loop below.
    ssize_t N = ::listxattr(Path.c_str(), nullptr, 0);
    if (N < 0) return errno == ENOTSUP ? 0 : errno;
    std::string Buffer(static_cast<size_t>(N), '\0');
    if (N > 0) {
      N = ::listxattr(Path.c_str(), Buffer.data(), Buffer.size());
      if (N < 0) {
        if (errno == ERANGE) continue;  // the list grew between the calls
        return errno == ENOTSUP ? 0 : errno;
      }
    }
    for (size_t I = 0; I < static_cast<size_t>(N);) {
      size_t E = Buffer.find('\0', I);
      if (E == std::string::npos) E = static_cast<size_t>(N);
      std::string Name = Buffer.substr(I, E - I);
      // Each name ends with a NUL. Those of other name spaces are skipped, and the kept ones
      // retain their "user." prefix, as ReadAttribute passes names on unchanged.
      if (Name.compare(0, 5, "user.") == 0) Names.push_back(Name);
      I = E + 1;
    }
    return 0;
  }
}

int ReadAttribute(const std::string& Path, const std::string& Name, std::string& Value) {
  for (;;) {
    ssize_t N = ::getxattr(Path.c_str(), Name.c_str(), nullptr, 0);
    if (N < 0) return errno;
    Value.assign(static_cast<size_t>(N), '\0');
    // Must return here, because a second call with size 0 would ask for the length again instead
    // of reading.
    if (N == 0) return 0;
    N = ::getxattr(Path.c_str(), Name.c_str(), Value.data(), Value.size());
    if (N < 0) {
      if (errno == ERANGE) continue;
      return errno;
    }
    // The value may have become shorter since its length was asked. After an error Value may hold
    // filler zeros, so the result must be tested first.
    Value.resize(static_cast<size_t>(N));
    return 0;
  }
}

int WriteAttribute(const std::string& Path, const std::string& Name, const std::string& Value) {
  // The flags 0 create the attribute or replace an existing one.
  return ::setxattr(Path.c_str(), Name.c_str(), Value.data(), Value.size(), 0) == 0 ? 0 : errno;
}

std::vector<std::string> FolderNames(const std::string& Folder) {
  std::vector<std::string> Names;
  DIR* D = ::opendir(Folder.c_str());
  if (!D) return Names;
  while (dirent* E = ::readdir(D)) {
    // Copied at once, as the next readdir may overwrite the entry.
    const std::string Name = E->d_name;
    if (Name != "." && Name != "..") Names.push_back(Name);
  }
  ::closedir(D);
  return Names;
}

int RestrictToOwner(const std::string& Path) { return ::chmod(Path.c_str(), 0600) == 0 ? 0 : errno; }

}  // namespace PosixFiles
