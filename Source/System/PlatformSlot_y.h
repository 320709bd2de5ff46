// TyPlatformSlot<I>: where a platform stand-in registers its implementation
// of an interface that a unit of the core declares. The start-up routine
// fills every slot before the program's work begins; the core unit asks the
// slot and falls back to its own answer (or raises) when it is empty.
//
// A slot holds a plain pointer: the registering code keeps the object
// alive while it is registered. Reading and replacing are atomic, so a
// slot may be read from any thread.
#pragma once

#include <atomic>

template <class I>
class TyPlatformSlot {
 public:
  constexpr TyPlatformSlot() = default;
  I* Get() const noexcept { return _Registered.load(std::memory_order_acquire); }
  // Registers P (nil empties the slot); answers the one registered before.
  I* Set(I* P) noexcept { return _Registered.exchange(P, std::memory_order_acq_rel); }

 private:
  std::atomic<I*> _Registered{nullptr};
};
