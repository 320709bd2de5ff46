// Hidden message windows for objects that need a window procedure. The
// method gets every message sent or posted to the window and answers in
// the record's result; nothing calls a default procedure for it. Main
// thread only (other threads fail an assertion).
#pragma once

#include <functional>

#include "Platform/Gui/Controls_y.h"

HWND AllocateMessageWindow(std::function<void(TMessage&)> Method);
void DeallocateMessageWindow(HWND Wnd);
