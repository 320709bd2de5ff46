// Suppression of input dispatch while the main thread runs a synchronous
// parse or schema load: between BeginNoPeekMessageW and EndNoPeekMessageW
// the event loop of the desktop stand-in fetches and dispatches no input,
// so that nothing re-enters the code in the middle of those calls. The
// calls nest; on any thread but the main thread they do nothing.
//
// CyNoPeekMessageW is a main-thread nesting counter; the GUI event loop
// dispatches no input while IsNoPeekMessageW(). Code patching of system
// functions does not exist on Linux.
#pragma once

#include "System/Types_y.h"

struct CyNoPeekMessageW {
  static void BeginNoPeekMessageW();
  static void EndNoPeekMessageW();
  // True while a suppression is in effect; the event loop asks it before it
  // dispatches input.
  static bool IsNoPeekMessageW();
};

// Suppresses input dispatch for the lifetime of the guard.
class CyNoPeekMessageWGuard {
 public:
  CyNoPeekMessageWGuard() { CyNoPeekMessageW::BeginNoPeekMessageW(); }
  ~CyNoPeekMessageWGuard() { CyNoPeekMessageW::EndNoPeekMessageW(); }
  CyNoPeekMessageWGuard(const CyNoPeekMessageWGuard&) = delete;
  CyNoPeekMessageWGuard& operator=(const CyNoPeekMessageWGuard&) = delete;
};
