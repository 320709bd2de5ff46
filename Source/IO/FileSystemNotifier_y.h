// The change notifier of the file explorer: file operations report each
// folder whose content changed. Notices are taken only on the main thread
// (notices sent from other threads are dropped); they are queued, merged by
// URL, and handed to the file explorer's windows when it drains the queue on
// its timer. Wnd is the window in which the user made the change, 0 for
// none; a window told already is flagged so that it is not told twice.
#pragma once

#include <mutex>
#include <vector>

#include "IO/URL_y.h"

struct TyFileSystemNotice {
  Ref<IyURL> URL;
  // The windows that caused the change, in the order of their notices.
  std::vector<NativeUInt> Wnds;
};

struct IyFileSystemNotifier : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5D0B7C2E-61A4-4F0B-9B3C-2F8E4A7D1C55}");
  // Reports that the content of the folder URL changed.
  virtual void Send(const Ref<IyURL>& URL, NativeUInt Wnd) = 0;
  // The queued notices, one per URL in the order of their first notice;
  // empties the queue.
  virtual std::vector<TyFileSystemNotice> TakeNotices() = 0;
};
Y_REGISTER_INTERFACE(IyFileSystemNotifier);

class CyFileSystemNotifier : public CyObject, public virtual IyFileSystemNotifier {
 public:
  void Send(const Ref<IyURL>& URL, NativeUInt Wnd) override;
  std::vector<TyFileSystemNotice> TakeNotices() override;

 private:
  std::mutex _Lock;
  std::vector<TyFileSystemNotice> _Queue;
};

// The process-wide notifier, created on first use.
Ref<IyFileSystemNotifier> GetFileSystemNotifier();
