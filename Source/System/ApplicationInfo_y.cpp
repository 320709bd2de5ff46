/*
 * Builds the product's name, version texts and registry key paths, and finds the user's folders
 * and the running program file. One shared object, made by the first call of GetApplicationInfo,
 * holds the name, the major version and the build. The key paths and the last part of the user
 * folder are put together from it on each call. PrivateUserProductFolder takes its path from
 * UserProductFolder, creates it and checks it before returning it. ExecutableFolder cuts the path
 * that ExecutablePath reads.
 */
#include "System/ApplicationInfo_y.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "System/DesignHost_y.h"
#include "System/Exceptions_y.h"
#include "System/Format_y.h"
#include "System/String_y.h"
#include "System/Utf_y.h"
#include "System/Values_y.h"

namespace {
// The three strings are set in the constructor and only read afterwards, so one instance can serve
// all callers.
class CyApplicationInfo final : public CyObject, public virtual IyApplicationInfo {
 public:
  CyApplicationInfo(String Name, String Major) : _Name(std::move(Name)), _VersionMajor(std::move(Major)) {
    // The build time is the program file's modification time; a file the
    // kernel cannot name leaves the build empty rather than failing every
    // caller of the name.
    try {
      const double Days = DesignHost()->GetBuiltUTCDateTime()->getAsDateTime();
      // 25569 is the day number of 1 January 1970 counted from 30 December 1899, so the difference
      // times 86400 gives Unix seconds: 25570.5 becomes 129600.
      _VersionBuild = BuildDateDigits(static_cast<Int64>((Days - 25569) * 86400));
    } catch (const Exception&) {
      // The build stays empty.
    }
  }
  String getExe() override { return yString::ToLower(_Name); }
  String getName() override { return _Name; }
  String getNameWinXX() override { return Is32Bit() ? _Name + u" (32-bit)" : _Name; }
  String getVersion(Integer VersionInfos) override {
    String Joined;
    // VersionInfos is a bit set: 1 gives "22", 2 the build alone, 3 both with a full stop between
    // them.
    if (VersionInfos & VersionMajor) Joined = _VersionMajor;
    if (VersionInfos & VersionBuild) {
      if (!Joined.empty()) Joined += u".";
      Joined += _VersionBuild;
    }
    String R = Joined;
    // The leading space is left out when the bitness note stands alone.
    if ((VersionInfos & VersionBitness) && Is32Bit()) R += R.empty() ? u"(32-bit)" : u" (32-bit)";
    return R;
  }
  Integer getVersionAsInteger(Integer VersionInfos) override {
    try {
      return yString::ToInteger(getVersion(VersionInfos));
    } catch (const Exception&) {
      return 0;
    }
  }
  String getRegistryPathApplication() override {
    return u"Software\\" + _Name + u" " + getVersion(VersionMajor) + (Is32Bit() ? u" (32-bit)" : u"");
  }
  String getRegistryPathApplicationID() override { return u"Applications\\" + getExe() + u"\\" + _Name + u" ID"; }
  String getRegistryPathApplicationLocalization() override { return getRegistryPathApplication() + u"\\Localization"; }
  String getRegistryPathVersionID() override { return u"Applications\\" + getExe() + u"\\Version ID"; }

 private:
  static constexpr bool Is32Bit() { return sizeof(void*) == 4; }
  String _Name, _VersionMajor, _VersionBuild;
};
}  // namespace

String BuildDateDigits(Int64 UnixTime) {
  const SYSTEMTIME T = UTCDateTimeFromUnixTime(UnixTime)->getAsSystemTime();
  // Month and day are padded to two digits, which keeps the length at eight for a four-digit year:
  // 4 March 2026 gives "20260304".
  return FormatText(u"%d%.2d%.2d", {Integer(T.wYear), Integer(T.wMonth), Integer(T.wDay)});
}

Ref<IyApplicationInfo> GetApplicationInfo() {
  // A function-local static is initialised once even when several threads arrive together. The
  // build is therefore read once and stays the same for the life of the process.
  static const Ref<IyApplicationInfo> Info = New<CyApplicationInfo>(u"Tavrix", u"22");
  return Info;
}

std::string UserProductFolder(const char* Variable, const char* HomeSubfolder) {
  std::string Folder;
  // An unset, empty or relative value fails this test and leads to the home folder. With
  // HOME=/home/u and ".cache" the result is "/home/u/.cache/Tavrix 22".
  if (const char* X = std::getenv(Variable); X && X[0] == '/') {
    Folder = X;
  } else {
    const char* Home = std::getenv("HOME");
    if (!Home || !*Home) {
      if (const passwd* P = getpwuid(getuid())) Home = P->pw_dir;
    }
    Folder = std::string(Home ? Home : "") + "/" + HomeSubfolder;
  }
  Ref<IyApplicationInfo> Info = GetApplicationInfo();
  return Folder + "/" + CharToUTF8Lenient(Info->getName() + u" " + Info->getVersion(IyApplicationInfo::VersionMajor));
}

std::string PrivateUserProductFolder(const char* Variable, const char* HomeSubfolder) {
  const std::string Folder = UserProductFolder(Variable, HomeSubfolder);
  // Creates one level per pass: "/a/b" makes "/a", then "/a/b". The search starts at 1 to step
  // over the leading slash, and the last pass, where no slash is found, takes the whole path.
  for (size_t At = Folder.find('/', 1);; At = Folder.find('/', At + 1)) {
    const std::string Step = Folder.substr(0, At);
    // An existing level answers EEXIST and is passed over. If it is a file, the mkdir of the next
    // level fails and raises.
    if (mkdir(Step.c_str(), 0700) != 0 && errno != EEXIST) throw QuillException(static_cast<Integer>(errno));
    if (At == std::string::npos) break;
  }
  struct stat St;
  // lstat describes a link itself; stat would hide that the folder is one.
  if (lstat(Folder.c_str(), &St) != 0) throw QuillException(static_cast<Integer>(errno));
  const auto NotPrivate = [&] {
    return QuillException(
        u"The folder \"%s\" is not a private folder of this user.\r\nMove it away, or set %s to a folder of your "
        u"own, and start Tavrix again.",
        {UTF8ToCharLenient(Folder), UTF8ToCharLenient(Variable)});
  };
  // A link is followed: to a folder of this user's it is that folder; to
  // anything else (another owner's folder, a file, nothing) it is refused.
  if (S_ISLNK(St.st_mode) && (stat(Folder.c_str(), &St) != 0 || !S_ISDIR(St.st_mode))) throw NotPrivate();
  // A file in the way is left to the callers, which cannot make folders
  // below it and say so.
  if (S_ISDIR(St.st_mode) && St.st_uid != geteuid()) throw NotPrivate();
  // After a link was followed, St describes its target, and chmod follows the link too. The mask
  // only removes rights: 0750 becomes 0700 and 0550 becomes 0500.
  if (S_ISDIR(St.st_mode) && (St.st_mode & 077) != 0 && chmod(Folder.c_str(), St.st_mode & 0700) != 0)
    throw QuillException(static_cast<Integer>(errno));
  return Folder;
}

std::string ExecutablePath() {
  char Buffer[PATH_MAX];
  // readlink writes no terminating zero, so the text is built from the returned length; a failure
  // returns -1 and gives the empty text.
  const ssize_t N = readlink("/proc/self/exe", Buffer, sizeof Buffer);
  return N > 0 ? std::string(Buffer, static_cast<size_t>(N)) : std::string();
}

// "/usr/bin/tavrix" gives "/usr/bin" and "/tavrix" gives "/". An empty path has no slash and gives
// ".".
std::string ExecutableFolder() {
  const std::string Path = ExecutablePath();
  const auto Slash = Path.rfind('/');
  if (Slash == std::string::npos) return ".";
  return Slash == 0 ? "/" : Path.substr(0, Slash);
}
