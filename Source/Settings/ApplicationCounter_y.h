// Counting the running instances of the program and of each project, so
// that only the last instance of a project saves the project's settings and
// only the very last instance saves the user's.
//
// Every instance holds a shared lock on the application's lock file and on
// its project's lock file (Platform/LockFiles) from the end of its start-up
// section to the start of its exit section. To learn whether it is the
// last, an instance lets go of its own lock and tries to take the file
// alone: that succeeds exactly when no other instance holds it. The
// start-up, switching and exit sections are serialised across processes by
// the start-up mutex, so two instances never count at the same time. A
// process that ends without its exit section lets go of its locks with its
// files.
//
// Lock names: "Tavrix Mutex <product> <major>", "Tavrix Semaphore For
// Application <product> <major>" and "Tavrix Semaphore For Project
// <product> <major> [<project>]", where <project> stands for the project
// URL compared exactly (two URLs that differ in letter case are two
// folders on Linux, hence two projects) and is written as a fixed-length
// digest so that a long URL still names a file. Instances of another major
// version do not count each other. Main thread only.
#pragma once

#include "IO/URL_y.h"
#include "System/Mutex_y.h"

struct IyApplicationCounter : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{9D2B6E41-7A35-4C18-B0F2-3E8C5A71D964}");
  virtual void Enter() = 0;
  virtual void Leave() = 0;
  virtual void EnterStarting() = 0;
  // Counts under ProjectURL (nil: no project) and leaves the section.
  virtual void LeaveStarting(const Ref<IyURL>& ProjectURL) = 0;
  // Stops counting and tells whether this was the last instance; the
  // start-up mutex stays held until LeaveExiting.
  virtual void EnterExiting(bool& LastOfApplication, bool& LastOfProject) = 0;
  virtual void LeaveExiting() = 0;
  virtual void EnterSwitching(bool& LastOfProject) = 0;
  virtual void LeaveSwitching(const Ref<IyURL>& NewProjectURL) = 0;
};
Y_REGISTER_INTERFACE(IyApplicationCounter);

class CyApplicationCounter final : public CyObject, public virtual IyApplicationCounter {
 public:
  CyApplicationCounter();
  ~CyApplicationCounter() override;

  void Enter() override { _MutexCriticalSection->Enter(); }
  void Leave() override { _MutexCriticalSection->Leave(); }
  void EnterStarting() override { Enter(); }
  void LeaveStarting(const Ref<IyURL>& ProjectURL) override;
  void EnterExiting(bool& LastOfApplication, bool& LastOfProject) override;
  void LeaveExiting() override { Leave(); }
  void EnterSwitching(bool& LastOfProject) override;
  void LeaveSwitching(const Ref<IyURL>& NewProjectURL) override;

  // The names of the locks (tests).
  static String MutexName();
  static String ApplicationName();
  static String ProjectName(const Ref<IyURL>& ProjectURL);

 private:
  // A shared hold on the lock file of Name; -1 when it cannot be had.
  static int Hold(StringView Name) noexcept;
  static void Release(int& Handle) noexcept;
  // True when nobody holds the lock file of Name.
  static bool IsLast(StringView Name) noexcept;

  Ref<IyMutex> _MutexCriticalSection;
  Ref<IyURL> _ProjectURL;
  int _SemaphoreForApplication = -1;
  int _SemaphoreForProject = -1;
};

Ref<IyApplicationCounter> GetApplicationCounter();
void ReleaseApplicationCounter();
