// The C library heap's settings for the whole process, set once by the
// start-up routine before any worker thread runs (SetHeapSettings).
//
// A background run parses a document into a tree of millions of small
// blocks in its thread's heap and frees it when the next run begins. By
// default the library gives such a thread heap's free end back to the
// system (and unmaps a sub-heap of 64 MB that became wholly free), so the
// next run touches the same amount of fresh pages again, each a fault and a
// zeroed page (25-47 microseconds each on some machines: a run over 10 MB
// spent over a second of its time there, ten times its own work).
// SetHeapSettings has every heap keep up to HeapTopPad of free space at its
// end instead: a thread's sub-heaps are never larger, so a thread heap keeps
// what it freed for its next run, and the main heap keeps at most that much
// beyond what it uses. Blocks from the mapping threshold up (32 MB at most)
// are mapped and unmapped as before; the peak stays what the work needs.
#pragma once

#include <cstddef>

// The free space each heap keeps at its end (and asks the system for
// beyond each growth).
constexpr size_t HeapTopPad = size_t(64) << 20;

// Sets the heap's settings above; false when the library refused them.
bool SetHeapSettings() noexcept;
