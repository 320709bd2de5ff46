#include "System/ApplicationInfo_y.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "System/Exceptions_y.h"
#include "System/Utf_y.h"
#include "System/Values_y.h"

#ifndef TAVRIX_BUILD_NUMBER
#define TAVRIX_BUILD_NUMBER 0
#endif

namespace {
class CyApplicationInfo final : public CyObject, public virtual IyApplicationInfo {
 public:
  CyApplicationInfo(String Name, String Major) : _Name(std::move(Name)), _Major(std::move(Major)) {}
  String getName() override { return _Name; }
  String getVersion(Integer VersionInfos) override {
    String R;
    if (VersionInfos & VersionMajor) R = _Major;
    if (VersionInfos & VersionBuild) {
      if (!R.empty()) R += u".";
      R += yInteger::ToStr(TAVRIX_BUILD_NUMBER);
    }
    if ((VersionInfos & VersionBitness) && sizeof(void*) == 4) R += u" (32-bit)";
    return R;
  }

 private:
  String _Name, _Major;
};
}  // namespace

Ref<IyApplicationInfo> GetApplicationInfo() {
  static const Ref<IyApplicationInfo> Info = New<CyApplicationInfo>(u"Tavrix", u"22");
  return Info;
}

std::string UserProductFolder(const char* Variable, const char* HomeSubfolder) {
  std::string Folder;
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
  for (size_t At = Folder.find('/', 1);; At = Folder.find('/', At + 1)) {
    const std::string Step = Folder.substr(0, At);
    if (mkdir(Step.c_str(), 0700) != 0 && errno != EEXIST) throw QuillException(static_cast<Integer>(errno));
    if (At == std::string::npos) break;
  }
  struct stat St;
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
  if (S_ISDIR(St.st_mode) && (St.st_mode & 077) != 0 && chmod(Folder.c_str(), St.st_mode & 0700) != 0)
    throw QuillException(static_cast<Integer>(errno));
  return Folder;
}

std::string ExecutablePath() {
  char Buffer[PATH_MAX];
  const ssize_t N = readlink("/proc/self/exe", Buffer, sizeof Buffer);
  return N > 0 ? std::string(Buffer, static_cast<size_t>(N)) : std::string();
}

std::string ExecutableFolder() {
  const std::string Path = ExecutablePath();
  const auto Slash = Path.rfind('/');
  if (Slash == std::string::npos) return ".";
  return Slash == 0 ? "/" : Path.substr(0, Slash);
}
