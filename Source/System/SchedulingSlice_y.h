// The scheduling slice of the program's threads.
#pragma once

#include <cstdint>

// Asks the kernel for a scheduling slice of Ns nanoseconds (at least the
// fair scheduler's smallest, 0.1 ms) for the calling thread alone: the
// threads it starts afterwards keep the kernel's default. The fair
// scheduler lets a running thread finish its slice (about 3 ms by default)
// before a thread it woke may run, unless the woken thread asked for a
// shorter one; so on a busy core the main thread, woken for a key or a
// reply of the display server several times on the way from the key to the
// painted list, would wait that long behind a background worker at a
// higher nice value each time. With a short slice (ShortSchedulingSliceNs)
// the woken main thread runs at once, while the workers' long slices keep
// their own wake-ups from cutting into it (were every thread's slice short,
// a woken worker would take the core from the main thread as soon as its
// short slice had run). The nice values still decide the shares of a busy
// core. The start-up asks for it on the main thread. The policy and the
// nice value stay. Answers whether the kernel took it (a kernel without
// slices per thread keeps its own; nothing else changes).
constexpr std::uint64_t ShortSchedulingSliceNs = 100000;
bool RequestSchedulingSlice(std::uint64_t Ns = ShortSchedulingSliceNs) noexcept;
// The calling thread's slice in nanoseconds as the kernel reports it, 0
// when it cannot tell.
std::uint64_t SchedulingSliceNs() noexcept;
