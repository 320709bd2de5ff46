#include "Controls/WindowHandle_y.h"

#include "System/Exceptions_y.h"
#include "System/UserInterfaceHost_y.h"

static constexpr StringView WindowHandleUnit = u"Source\\Windows\\WindowHandle_y";
static constexpr Integer AssertAllocateThread = 25;
static constexpr Integer AssertDeallocateThread = 42;

HWND AllocateMessageWindow(std::function<void(TMessage&)> Method) {
  yAssert(IsProcessMainThread(), WindowHandleUnit, AssertAllocateThread);
  return CreateMessageWindow(std::move(Method));
}

void DeallocateMessageWindow(HWND Wnd) {
  yAssert(IsProcessMainThread(), WindowHandleUnit, AssertDeallocateThread);
  DestroyMessageWindow(Wnd);
}
