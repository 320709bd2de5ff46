/*
 * Counts nested waits and acts only when the count leaves 0 or returns to it.
 */
#include "System/Wait_y.h"

#include "System/HourGlassThread_y.h"
#include "System/UserInterfaceHost_y.h"

namespace {
// Main thread only.
Integer WaitCount = 0;
}  // namespace

void CyWait::BeginWait(bool Repaint) {
  if (++WaitCount == 1) {
    if (Repaint) UserInterfaceHost().RepaintMainForm();
    HourGlassThread().BeginWait();
  }
}

void CyWait::EndWait() {
  if (--WaitCount == 0) {
    HourGlassThread().EndWait();
    UserInterfaceHost().SetBusyCursor(false);
  }
}

void CyWait::Update() {
  // Outside a wait, a restart here would begin an hour-glass that no EndWait is due to stop.
  if (WaitCount == 0) return;
  HourGlassThread().EndWait();
  HourGlassThread().BeginWait();
}

Integer CyWait::Count() { return WaitCount; }
