/*
 * Keeps at most one queued row per URL under a mutex that sending, draining and hook changes
 * share, and calls the hook after releasing it.
 */
#include "IO/FileSystemNotifier_y.h"

#include "System/UserInterfaceHost_y.h"

void CyFileSystemNotifier::Send(const Ref<IyURL>& URL, NativeUInt Wnd) {
  if (!URL || !IsProcessMainThread()) return;
  TyFileSystemSendHook Hook;
  {
    std::lock_guard<std::mutex> G(_Lock);
    TyFileSystemNotice Row{URL, {}};
    for (auto It = _Queue.begin(); It != _Queue.end(); ++It)
      if (It->URL->IsSameAsObject(URL)) {
        Row = std::move(*It);
        _Queue.erase(It);
        break;
      }
    // Windows told of the earlier changes have not heard of this one,
    // unless they made it.
    std::erase_if(Row.Wnds, [Wnd](NativeUInt W) { return W != Wnd; });
    // Repeats stay: with [5] queued, window 5 gives [5, 5], window 7 gives [7] and 0 gives [].
    if (Wnd != 0) Row.Wnds.push_back(Wnd);
    _Queue.push_back(std::move(Row));
    Hook = _OnSend;
  }
  // The mutex is not recursive: a hook that drains the queue would deadlock under it.
  if (Hook) Hook(URL, Wnd);
}

std::vector<TyFileSystemNotice> CyFileSystemNotifier::TakeNotices() {
  std::lock_guard<std::mutex> G(_Lock);
  std::vector<TyFileSystemNotice> R;
  R.swap(_Queue);
  return R;
}

TyFileSystemSendHook CyFileSystemNotifier::setOnSend(TyFileSystemSendHook Hook) {
  std::lock_guard<std::mutex> G(_Lock);
  // A Send that already copied the old hook can still call it.
  std::swap(Hook, _OnSend);
  return Hook;
}

Ref<IyFileSystemNotifier> GetFileSystemNotifier() {
  static const Ref<IyFileSystemNotifier> Notifier = New<CyFileSystemNotifier>();
  return Notifier;
}
