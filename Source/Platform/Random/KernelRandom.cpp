/*
 * Fills buffers with random bytes from the Linux kernel and registers itself as the core's random
 * source. FillRandom loops over getrandom, which may deliver fewer bytes than asked, and turns to
 * ReadDevice when the call fails.
 */
#include "Platform/Random/KernelRandom.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>

#include "System/Exceptions_y.h"
#include "System/GUID_y.h"

namespace {

class TyKernelRandom final : public IRandomSource {
 public:
  void FillRandom(void* Target, size_t Count) override {
    auto* P = static_cast<uint8_t*>(Target);
    while (Count > 0) {
      ssize_t N = getrandom(P, Count, 0);
      if (N < 0) {
        if (errno == EINTR) continue;
        // Without the system call, the device it reads.
        N = ReadDevice(P, Count);
      }
      P += N;
      Count -= static_cast<size_t>(N);
    }
  }

 private:
  static ssize_t ReadDevice(uint8_t* P, size_t Count) {
    const int F = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (F < 0) throw QuillException(static_cast<Integer>(errno));
    ssize_t N;
    do N = read(F, P, Count);
    while (N < 0 && errno == EINTR);
    // Taken before close, which may change errno. A read of zero bytes sets no errno and counts as
    // EIO.
    const int Code = N < 0 ? errno : EIO;
    close(F);
    if (N <= 0) throw QuillException(static_cast<Integer>(Code));
    return N;
  }
};

}  // namespace

void RegisterKernelRandom() {
  static TyKernelRandom Source;
  SetRandomSource(&Source);
}
