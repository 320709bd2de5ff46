#include "System/SchedulingSlice_y.h"

#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

namespace {

// The kernel's sched_attr (linux/sched/types.h), its first version's size
// and fields.
struct TySchedAttr {
  std::uint32_t Size;
  std::uint32_t Policy;
  std::uint64_t Flags;
  std::int32_t Nice;
  std::uint32_t Priority;
  std::uint64_t Runtime, Deadline, Period;
};

}  // namespace

bool RequestSchedulingSlice(std::uint64_t Ns) noexcept {
#ifdef SYS_sched_setattr
  // The thread's own policy and nice value stay; for the fair policies the
  // runtime is the slice the thread asks for. SCHED_FLAG_RESET_ON_FORK: the
  // threads it starts get the kernel's default slice.
  constexpr std::uint64_t ResetOnFork = 0x01;
  TySchedAttr A;
  std::memset(&A, 0, sizeof A);
  if (syscall(SYS_sched_getattr, 0, &A, sizeof A, 0) != 0) return false;
  if (A.Policy != SCHED_OTHER && A.Policy != SCHED_BATCH) return false;
  A.Size = sizeof A;
  A.Flags = ResetOnFork;
  A.Runtime = Ns;
  A.Deadline = A.Period = 0;
  return syscall(SYS_sched_setattr, 0, &A, 0) == 0;
#else
  return false;
#endif
}

std::uint64_t SchedulingSliceNs() noexcept {
#ifdef SYS_sched_getattr
  TySchedAttr A;
  std::memset(&A, 0, sizeof A);
  return syscall(SYS_sched_getattr, 0, &A, sizeof A, 0) == 0 ? A.Runtime : 0;
#else
  return 0;
#endif
}
