#include "IO/FileSystemNotifier_y.h"

#include "System/UserInterfaceHost_y.h"

void CyFileSystemNotifier::Send(const Ref<IyURL>& URL, NativeUInt Wnd) {
  if (!URL || !IsProcessMainThread()) return;
  std::lock_guard<std::mutex> G(_Lock);
  for (TyFileSystemNotice& N : _Queue)
    if (N.URL->IsSameAsObject(URL)) {
      if (Wnd != 0) N.Wnds.push_back(Wnd);
      return;
    }
  _Queue.push_back({URL, Wnd != 0 ? std::vector<NativeUInt>{Wnd} : std::vector<NativeUInt>{}});
}

std::vector<TyFileSystemNotice> CyFileSystemNotifier::TakeNotices() {
  std::lock_guard<std::mutex> G(_Lock);
  std::vector<TyFileSystemNotice> R;
  R.swap(_Queue);
  return R;
}

Ref<IyFileSystemNotifier> GetFileSystemNotifier() {
  static const Ref<IyFileSystemNotifier> Notifier = New<CyFileSystemNotifier>();
  return Notifier;
}
