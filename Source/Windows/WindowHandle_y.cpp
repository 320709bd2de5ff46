/*
 * Creates and destroys message windows after asserting that the caller is on the main thread; the
 * two assertions carry different numbers, which tells them apart.
 */
#include "Windows/WindowHandle_y.h"

#include "System/Exceptions_y.h"
#include "System/UserInterfaceHost_y.h"

static constexpr StringView Unit = u"Source\\Windows\\WindowHandle_y";
static constexpr Integer AssertAllocateThread = 25;
static constexpr Integer AssertDeallocateThread = 42;

HWND AllocateMessageWindow(std::function<void(TMessage&)> Method) {
  yAssert(IsProcessMainThread(), Unit, AssertAllocateThread);
  return CreateMessageWindow(std::move(Method));
}

void DeallocateMessageWindow(HWND Wnd) {
  yAssert(IsProcessMainThread(), Unit, AssertDeallocateThread);
  DestroyMessageWindow(Wnd);
}
