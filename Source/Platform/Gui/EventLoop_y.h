// The event loop's services: the clock, timers, idle processing, the
// dispatcher's wake-up, message processing and nested loops.
//
// Time comes from one clock: the monotonic clock, or in tests a virtual
// clock that moves only when the test advances it (timers then fire inside
// `AdvanceVirtualClock`, in due order). Idle processing runs when the loop is
// about to wait, once per wake-up, never nested.
#pragma once

#include <functional>

#include "Platform/Gui/Messages_y.h"

// Milliseconds of the current clock.
uint64_t GetTickCount64();
// Switches the virtual clock on (starting at Start) or off.
void UseVirtualClock(bool On, uint64_t Start = 1000000);
bool VirtualClockActive();
// Moves the virtual clock on, firing every timer that falls due on the way.
void AdvanceVirtualClock(uint64_t Milliseconds);

// Timers: a window timer sends WM_TIMER (WParam = ID) to the window, a
// thread timer (no window) calls Proc. Answers the timer's ID (0 on
// failure); an ID of 0 without a window makes a new ID.

UINT SetTimer(HWND Window, UINT ID, UINT Interval, std::function<void(UINT)> Proc);
BOOL KillTimer(HWND Window, UINT ID);
Integer ActiveTimerCount();

// Idle: runs when the loop is about to wait. Done = false asks to be
// called again at once (the loop does not wait).
void SetIdleHandler(std::function<void(bool& Done)> Handler);
Integer IdleRuns();

// Runs the events waiting now and drains the dispatcher; nothing while
// input dispatch is suppressed (System/NoPeekMessageW_y.h).
void ProcessMessages();
// Runs a nested loop until Done answers true (checked after every
// wake-up); the dispatcher's queue is drained inside it.
void RunLoopUntil(const std::function<bool()>& Done);
// Wakes the loop (any thread).
void WakeEventLoop();

// Installs the dispatcher's wake hook and the loop's idle hook; called by
// the application's start-up.
void InstallEventLoop();
void RemoveEventLoop();

// The user's settings that input reads: wheel lines per notch (-1: a page
// per notch), double-click time and the drag threshold.
Integer WheelScrollLines();
void SetWheelScrollLines(Integer Lines);
UINT GetDoubleClickTime();
Integer DragThreshold();
