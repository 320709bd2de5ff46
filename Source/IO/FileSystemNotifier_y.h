// The change notifier of the file explorer: file operations report each
// folder whose content changed. Notices are taken only on the main thread
// (notices sent from other threads are dropped); they are queued, merged by
// URL, and handed to the file explorer's windows when it drains the queue on
// its timer. Wnd is the window in which the user made the change, 0 for
// none; a window told already is flagged so that it is not told twice.
// The window layer's delivery (Controls/FileSystemListeners_y) watches the
// queue through the send hook: it tells the causing window at once and
// restarts its quiet-time timer.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "IO/URL_y.h"

struct TyFileSystemNotice {
  Ref<IyURL> URL;
  // The windows that caused the change, in the order of their notices.
  std::vector<NativeUInt> Wnds;
};

// Called on the main thread after a notice was queued.
using TyFileSystemSendHook = std::function<void(const Ref<IyURL>& URL, NativeUInt Wnd)>;

struct IyFileSystemNotifier : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5D0B7C2E-61A4-4F0B-9B3C-2F8E4A7D1C55}");
  // Reports that the content of the folder URL changed.
  virtual void Send(const Ref<IyURL>& URL, NativeUInt Wnd) = 0;
  // The queued notices, one per URL in the order of their last notice (a
  // repeated URL moves to the end); empties the queue. A row's windows are
  // those told of every change it stands for: a later notice from no
  // window or another window leaves out the earlier ones, which have not
  // heard of it (a window told at once stays told only of the changes made
  // before its message).
  virtual std::vector<TyFileSystemNotice> TakeNotices() = 0;
  // Sets the send hook (nil for none); answers the one set before.
  virtual TyFileSystemSendHook setOnSend(TyFileSystemSendHook Hook) = 0;
};
Y_REGISTER_INTERFACE(IyFileSystemNotifier);

class CyFileSystemNotifier : public CyObject, public virtual IyFileSystemNotifier {
 public:
  void Send(const Ref<IyURL>& URL, NativeUInt Wnd) override;
  std::vector<TyFileSystemNotice> TakeNotices() override;
  TyFileSystemSendHook setOnSend(TyFileSystemSendHook Hook) override;

 private:
  std::mutex _Lock;
  std::vector<TyFileSystemNotice> _Queue;
  TyFileSystemSendHook _OnSend;
};

// The process-wide notifier, created on first use.
Ref<IyFileSystemNotifier> GetFileSystemNotifier();
