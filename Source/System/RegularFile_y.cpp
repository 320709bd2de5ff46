/*
 * The outer routine clears the output and holds the descriptor, while the helper checks the type
 * of that open file and appends chunks until a read returns nothing.
 */
#include "System/RegularFile_y.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {
int Read(int F, size_t MaxBytes, std::string& Text) {
  struct stat St;
  if (fstat(F, &St) != 0) return errno;
  if (!S_ISREG(St.st_mode)) return EINVAL;
  char Buffer[65536];
  for (;;) {
    const ssize_t N = read(F, Buffer, sizeof Buffer);
    if (N < 0 && errno == EINTR) continue;
    if (N < 0) return errno;
    if (N == 0) return 0;
    // Text never exceeds MaxBytes, so the subtraction cannot wrap: with a cap of 10 and 8 held, 2
    // more fit and 3 fail.
    if (static_cast<size_t>(N) > MaxBytes - Text.size()) return EFBIG;
    Text.append(Buffer, static_cast<size_t>(N));
  }
}
}  // namespace

int ReadRegularFile(const std::string& Path, size_t MaxBytes, std::string& Text) {
  Text.clear();
  const int F = open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (F < 0) return errno;
  const int Code = Read(F, MaxBytes, Text);
  close(F);
  if (Code != 0) Text.clear();
  return Code;
}
