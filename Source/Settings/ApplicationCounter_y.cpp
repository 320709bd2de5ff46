/*
 * Tells an instance whether it is the last one running by holding shared locks on named files and
 * then probing those files for exclusive access. LeaveStarting takes the holds; the exit and
 * switching sections drop them, probe, and keep the mutex until the matching Leave. The Enter and
 * Leave calls must be paired in that order, because a probe's answer stays true just while the
 * mutex is held.
 */
#include "Settings/ApplicationCounter_y.h"

#include <mutex>

#include "System/ApplicationInfo_y.h"
#include "System/Format_y.h"
#include "System/Utf_y.h"

namespace {

String Product() {
  const Ref<IyApplicationInfo> Info = GetApplicationInfo();
  return Info->getName() + u" " + Info->getVersion(IyApplicationInfo::VersionMajor);
}

// Two independent 64-bit FNV-1a digests of the URL's bytes, as 32 hex digits.
String Digest(StringView Text) {
  const std::string Bytes = CharToUTF8Lenient(Text);
  uint64_t A = 0xCBF29CE484222325ull, B = 0x84222325CBF29CE4ull;
  for (unsigned char C : Bytes) {
    A = (A ^ C) * 0x100000001B3ull;
    // The added offset and the extra shift keep B from simply following A. Changing either digest
    // changes the lock name, and instances that compute different names for a project no longer
    // count each other.
    B = (B ^ (C + 0x9Eu)) * 0x100000001B3ull;
    B ^= B >> 29;
  }
  static constexpr char16_t Hex[] = u"0123456789ABCDEF";
  String Result;
  for (uint64_t V : {A, B})
    for (int Shift = 60; Shift >= 0; Shift -= 4) Result += Hex[(V >> Shift) & 0xF];
  return Result;
}

std::mutex CounterMutex;
Ref<IyApplicationCounter> Counter;

}  // namespace

String CyApplicationCounter::MutexName() { return FormatText(u"Tavrix Mutex %s", {Product()}); }
String CyApplicationCounter::ApplicationName() {
  return FormatText(u"Tavrix Semaphore For Application %s", {Product()});
}
String CyApplicationCounter::ProjectName(const Ref<IyURL>& ProjectURL) {
  if (!ProjectURL) return FormatText(u"Tavrix Semaphore For Project %s", {Product()});
  return FormatText(u"Tavrix Semaphore For Project %s %s", {Product(), Digest(ProjectURL->getToStr())});
}

CyApplicationCounter::CyApplicationCounter() : _MutexCriticalSection(New<CyMutex>(MutexName())) {}

CyApplicationCounter::~CyApplicationCounter() {
  Release(_SemaphoreForApplication);
  Release(_SemaphoreForProject);
}

int CyApplicationCounter::Hold(StringView Name) noexcept {
  try {
    ILockFiles& Files = RegisteredLockFiles();
    const int Handle = Files.Open(Files.LockFilePath(Name));
    try {
      Files.LockShared(Handle);
    } catch (const std::exception&) {
      // Closed here because the caller gets -1 and could not close the handle itself.
      Files.Close(Handle);
      return -1;
    }
    return Handle;
  } catch (const std::exception&) {
    return -1;
  }
}

void CyApplicationCounter::Release(int& Handle) noexcept {
  if (Handle < 0) return;
  try {
    ILockFiles& Files = RegisteredLockFiles();
    Files.Unlock(Handle);
    Files.Close(Handle);
  } catch (const std::exception&) {
    // A lock file that cannot be let go ends with the process.
  }
  // Reset even after a failure, so a second Release, such as the destructor's, does nothing.
  Handle = -1;
}

bool CyApplicationCounter::IsLast(StringView Name) noexcept {
  // An instance that cannot tell counts as the last, so that settings are
  // saved rather than lost.
  try {
    ILockFiles& Files = RegisteredLockFiles();
    const int Handle = Files.Open(Files.LockFilePath(Name));
    bool Last = true;
    try {
      Last = Files.TryLock(Handle);
    } catch (const std::exception&) {
      // A lock that cannot be tried counts this instance as the last.
    }
    // The probe's own lock is dropped at once; the start-up mutex held by the caller keeps the
    // answer valid.
    Files.Unlock(Handle);
    Files.Close(Handle);
    return Last;
  } catch (const std::exception&) {
    return true;
  }
}

void CyApplicationCounter::LeaveStarting(const Ref<IyURL>& ProjectURL) {
  _ProjectURL = ProjectURL;
  // Dropping old holds first keeps a repeated call from losing their handles.
  Release(_SemaphoreForApplication);
  Release(_SemaphoreForProject);
  _SemaphoreForApplication = Hold(ApplicationName());
  _SemaphoreForProject = Hold(ProjectName(_ProjectURL));
  // Leaving comes last: the next instance to enter must already find these holds.
  Leave();
}

void CyApplicationCounter::EnterExiting(bool& LastOfApplication, bool& LastOfProject) {
  Enter();
  // The own holds go first, or the probes would meet this instance's shared locks.
  Release(_SemaphoreForApplication);
  Release(_SemaphoreForProject);
  LastOfApplication = IsLast(ApplicationName());
  LastOfProject = IsLast(ProjectName(_ProjectURL));
}

void CyApplicationCounter::EnterSwitching(bool& LastOfProject) {
  Enter();
  Release(_SemaphoreForProject);
  LastOfProject = IsLast(ProjectName(_ProjectURL));
}

void CyApplicationCounter::LeaveSwitching(const Ref<IyURL>& NewProjectURL) {
  _ProjectURL = NewProjectURL;
  // Overwrites the handle without releasing it, which relies on EnterSwitching having done so.
  _SemaphoreForProject = Hold(ProjectName(_ProjectURL));
  Leave();
}

Ref<IyApplicationCounter> GetApplicationCounter() {
  std::lock_guard Lock(CounterMutex);
  if (!Counter) Counter = New<CyApplicationCounter>();
  return Counter;
}

void ReleaseApplicationCounter() {
  // Declared before the lock and so destroyed after it: if this is the last reference, the
  // counter's destructor runs with CounterMutex already free.
  Ref<IyApplicationCounter> Old;
  std::lock_guard Lock(CounterMutex);
  Old = std::move(Counter);
  Counter = nullptr;
}
