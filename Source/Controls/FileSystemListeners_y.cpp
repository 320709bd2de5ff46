/*
 * Passes folder changes from the file system notifier on to windows. Sent runs for each notice,
 * tells the causing window and restarts the timer; Flush later empties the notifier's queue to the
 * windows registered through Add.
 */
#include "Controls/FileSystemListeners_y.h"

#include <algorithm>

#include "IO/FileSystemNotifier_y.h"
#include "System/MainThreadDispatcher_y.h"

namespace {
constexpr UINT QuietTime = 2000;
Ref<IyFileSystemListeners> GlobalListeners;
}  // namespace

CyFileSystemListeners::CyFileSystemListeners() {
  _Timer = New<CyTimer>();
  _Timer->setInterval(QuietTime);
  _Timer->setEnabled(false);
  _Timer->setOnTimeOut([this](IyTimer*) {
    // Switched off before the flush, so the timer fires once per quiet period and a restart by
    // Sent during the flush stays in force.
    _Timer->setEnabled(false);
    Flush();
  });
  GetFileSystemNotifier()->setOnSend([this](const Ref<IyURL>& URL, NativeUInt Wnd) { Sent(URL, Wnd); });
}

CyFileSystemListeners::~CyFileSystemListeners() noexcept {
  // Both callbacks hold a bare this and must be gone before the object is.
  GetFileSystemNotifier()->setOnSend(nullptr);
  _Timer->setOnTimeOut(nullptr);
}

void CyFileSystemListeners::Sent(const Ref<IyURL>& URL, NativeUInt Wnd) {
  if (Wnd != 0) {
    HWND Window = reinterpret_cast<HWND>(Wnd);
    // Posted messages are handled in order: the routine after the message
    // releases the URL once the message has been handled.
    if (PostMessageW(Window, WM_FILESYSTEMCHANGE, 0, reinterpret_cast<LPARAM>(static_cast<IyURL*>(URL.get()))))
      PostToMainThread([Keep = URL] {});
  }
  // Off and on starts the interval anew: notices at 0 and 1500 ms are flushed at 3500 ms.
  _Timer->setEnabled(false);
  _Timer->setEnabled(true);
}

void CyFileSystemListeners::Add(HWND Wnd) {
  if (std::find(_Listeners.begin(), _Listeners.end(), Wnd) == _Listeners.end()) _Listeners.push_back(Wnd);
}

void CyFileSystemListeners::Remove(HWND Wnd) {
  _Listeners.erase(std::remove(_Listeners.begin(), _Listeners.end(), Wnd), _Listeners.end());
}

void CyFileSystemListeners::Flush() {
  // Keeps the object alive if a message handler calls ReleaseFileSystemListeners.
  Ref<IyFileSystemListeners> Self(this);
  for (;;) {
    std::vector<TyFileSystemNotice> Notices = GetFileSystemNotifier()->TakeNotices();
    if (Notices.empty()) return;
    for (const TyFileSystemNotice& N : Notices) {
      // A copy, because handlers run inside SendMessageW and may call Add or Remove; such changes
      // count from the next notice.
      const std::vector<HWND> Listeners = _Listeners;
      for (HWND L : Listeners) {
        if (!IsWindowVisible(L)) continue;
        const bool Told = std::find(N.Wnds.begin(), N.Wnds.end(), reinterpret_cast<NativeUInt>(L)) != N.Wnds.end();
        SendMessageW(L, WM_FILESYSTEMCHANGE, Told ? 1 : 0, reinterpret_cast<LPARAM>(static_cast<IyURL*>(N.URL.get())));
      }
    }
  }
}

Ref<IyFileSystemListeners> GetFileSystemListeners() {
  if (!GlobalListeners) GlobalListeners = New<CyFileSystemListeners>();
  return GlobalListeners;
}

void ReleaseFileSystemListeners() { GlobalListeners = nullptr; }
