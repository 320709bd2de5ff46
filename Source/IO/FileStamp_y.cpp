/*
 * Stamps a local file with stat and compares stamps. Whatever cannot be looked at stays unknown,
 * so a failure never counts as a change.
 */
#include "IO/FileStamp_y.h"

#include <sys/stat.h>

#include <cerrno>

#include "IO/URLSyntax_y.h"
#include "System/Utf_y.h"

TyFileStamp ReadFileStamp(const Ref<IyURL>& URL) noexcept {
  TyFileStamp R;
  try {
    if (!URL || !CyURLSyntax::IsLocalURL(URL->getToStr())) return R;
    const std::string Path = CharToUTF8Lenient(CyURLSyntax::ToPathSyntax(URL->getToStr()));
    struct stat St;
    if (stat(Path.c_str(), &St) != 0) {
      // Only a file that is not there has a stamp without one.
      R.Known = errno == ENOENT || errno == ENOTDIR;
      return R;
    }
    R.Known = R.Exists = true;
    R.Size = static_cast<Int64>(St.st_size);
    R.ModifiedSeconds = static_cast<Int64>(St.st_mtim.tv_sec);
    R.ModifiedNanoseconds = static_cast<Int64>(St.st_mtim.tv_nsec);
  } catch (...) {
    // An exception may come after some fields were set; the reset makes the stamp wholly unknown.
    R = TyFileStamp();
  }
  return R;
}

bool FileChangedSince(const Ref<IyURL>& URL, const TyFileStamp& Stamp) noexcept {
  if (!Stamp.Known) return false;
  const TyFileStamp Now = ReadFileStamp(URL);
  // A file that cannot be examined now, for lack of permission say, counts as unchanged.
  return Now.Known && !(Now == Stamp);
}
