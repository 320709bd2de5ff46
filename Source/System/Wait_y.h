// CyWait: BeginWait and EndWait bracket every long operation of the user
// interface on the main thread. Pairs nest; only the outermost pair reaches
// the hour-glass thread, which shows the wait cursor 500 ms after the
// outermost BeginWait unless EndWait came first. Callers run EndWait on
// every way out (CyWaitGuard does).
#pragma once

#include "System/Types_y.h"

struct CyWait {
  // With Repaint, the outermost BeginWait first repaints the main form at
  // once, when there is one.
  static void BeginWait(bool Repaint = false);
  // The outermost EndWait tells the thread and shows the normal cursor.
  static void EndWait();
  // After a message box: starts the 500 ms anew when a wait is in progress.
  static void Update();
  // The nesting count: 0 outside long operations.
  static Integer Count();
};

class CyWaitGuard {
 public:
  explicit CyWaitGuard(bool Repaint = false) { CyWait::BeginWait(Repaint); }
  ~CyWaitGuard() { CyWait::EndWait(); }
  CyWaitGuard(const CyWaitGuard&) = delete;
  CyWaitGuard& operator=(const CyWaitGuard&) = delete;
};
