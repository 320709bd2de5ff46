#include "System/FileVersion_y.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "System/Format_y.h"
#include "System/Utf_y.h"

String FileVersionInfoString(StringView, StringView) { return String(); }

String FileVersionNumber(StringView) { return String(); }

String FormatFileVersion(uint32_t VersionMS, uint32_t VersionLS) {
  return FormatText(u"%d.%d.%d.%d", {Integer(VersionMS >> 16), Integer(VersionMS & 0xFFFF), Integer(VersionLS >> 16),
                                     Integer(VersionLS & 0xFFFF)});
}

namespace {

// "*" matches any run of characters, "?" any one; nothing else is special.
bool MatchesWildcards(std::string_view Pattern, std::string_view Name) {
  size_t P = 0, N = 0, Star = std::string_view::npos, Resume = 0;
  while (N < Name.size()) {
    if (P < Pattern.size() && (Pattern[P] == '?' || Pattern[P] == Name[N])) {
      ++P;
      ++N;
    } else if (P < Pattern.size() && Pattern[P] == '*') {
      Star = P++;
      Resume = N;
    } else if (Star != std::string_view::npos) {
      P = Star + 1;
      N = ++Resume;
    } else {
      return false;
    }
  }
  while (P < Pattern.size() && Pattern[P] == '*') ++P;
  return P == Pattern.size();
}

// The path the times are read from: the path itself, or for a name part
// with wildcards the first matching entry of its folder.
bool ResolvePath(const std::string& Path, std::string& Resolved) {
  const size_t Slash = Path.rfind('/');
  const std::string Name = Slash == std::string::npos ? Path : Path.substr(Slash + 1);
  if (Name.find_first_of("*?") == std::string::npos) {
    Resolved = Path;
    return true;
  }
  const std::string Folder = Slash == std::string::npos ? std::string(".") : Path.substr(0, Slash + 1);
  DIR* D = opendir(Folder.c_str());
  if (!D) return false;
  std::vector<std::string> Matches;
  while (dirent* E = readdir(D)) {
    const std::string_view EntryName(E->d_name);
    if (EntryName == "." || EntryName == "..") continue;
    if (MatchesWildcards(Name, EntryName)) Matches.emplace_back(EntryName);
  }
  closedir(D);
  if (Matches.empty()) return false;
  std::sort(Matches.begin(), Matches.end());
  Resolved = (Slash == std::string::npos ? std::string() : Folder) + Matches.front();
  return true;
}

Ref<IyLocalDateTime> LocalTimeOf(const statx_timestamp& T) {
  // File-time ticks (100 ns since 1601), cut to the millisecond.
  constexpr uint64_t UnixEpochSeconds = 11644473600ull;
  const uint64_t Ticks = (static_cast<uint64_t>(T.tv_sec) + UnixEpochSeconds) * 10000000ull +
                         static_cast<uint64_t>(T.tv_nsec / 1000000) * 10000ull;
  FILETIME F;
  F.dwLowDateTime = static_cast<uint32_t>(Ticks);
  F.dwHighDateTime = static_cast<uint32_t>(Ticks >> 32);
  return New<CyUTCDateTime>(F)->ToLocalDateTime();
}

}  // namespace

bool GetFileTimes(StringView FileName, Ref<IyLocalDateTime>& CreationTime, Ref<IyLocalDateTime>& LastAccessTime,
                  Ref<IyLocalDateTime>& LastWriteTime) {
  try {
    std::string Path;
    if (FileName.empty() || !ResolvePath(CharToUTF8Lenient(FileName), Path)) return false;
    struct statx St;
    if (statx(AT_FDCWD, Path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &St) != 0) return false;
    const statx_timestamp& Birth = (St.stx_mask & STATX_BTIME) ? St.stx_btime : St.stx_ctime;
    Ref<IyLocalDateTime> C = LocalTimeOf(Birth);
    Ref<IyLocalDateTime> A = LocalTimeOf(St.stx_atime);
    Ref<IyLocalDateTime> W = LocalTimeOf(St.stx_mtime);
    CreationTime = C;
    LastAccessTime = A;
    LastWriteTime = W;
    return true;
  } catch (...) {
    return false;
  }
}
