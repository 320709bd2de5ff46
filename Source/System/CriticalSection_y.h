// CyCriticalSection: the process-local, re-entrant lock held through an
// interface. Every Enter (and every EnterOrSkip that answered true) needs
// one Leave on the same thread; use CyCriticalSectionGuard to leave on every
// way out.
#pragma once

#include <mutex>

#include "System/Object_y.h"

struct IyCriticalSection : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{73DF0AB5-28E7-4820-8316-3C53905C7393}");
  // Waits until the calling thread owns the section; its owner enters again
  // at once.
  virtual void Enter() = 0;
  // Enters without waiting: true when the calling thread now owns it.
  virtual bool EnterOrSkip() = 0;
  virtual void Leave() = 0;
};
Y_REGISTER_INTERFACE(IyCriticalSection);

class CyCriticalSection : public CyObject, public virtual IyCriticalSection {
 public:
  void Enter() override { _CriticalSection.lock(); }
  bool EnterOrSkip() override { return _CriticalSection.try_lock(); }
  void Leave() override { _CriticalSection.unlock(); }

 private:
  std::recursive_mutex _CriticalSection;
};

// Enters a section for the lifetime of the guard.
class CyCriticalSectionGuard {
 public:
  explicit CyCriticalSectionGuard(IyCriticalSection* Section) : _Section(Section) { _Section->Enter(); }
  explicit CyCriticalSectionGuard(const Ref<IyCriticalSection>& Section) : CyCriticalSectionGuard(Section.get()) {}
  ~CyCriticalSectionGuard() { _Section->Leave(); }
  CyCriticalSectionGuard(const CyCriticalSectionGuard&) = delete;
  CyCriticalSectionGuard& operator=(const CyCriticalSectionGuard&) = delete;

 private:
  IyCriticalSection* _Section;
};
