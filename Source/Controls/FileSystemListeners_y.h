// The file views' side of the change notifier: the listener windows, the
// quiet-time timer and the delivery of the notifier's queue
// (IO/FileSystemNotifier_y).
//
// - A notice with a causing window posts WM_FILESYSTEMCHANGE (wParam 0,
//   lParam the folder's IyURL) to that window at once. The posted message
//   holds its own reference to the URL until it is handled, so a delivery
//   in between cannot free it.
// - Every notice restarts the 2000 ms timer; at its time-out the queue is
//   delivered: each distinct folder once, in the order of its last notice,
//   to every visible listener by a sent WM_FILESYSTEMCHANGE whose wParam is 1
//   for the windows that caused it (they were told already) and 0 for the
//   others. Hidden listeners get nothing. Notices sent while listeners
//   handle the message are delivered by the same flush.
// The receivers treat lParam as an IyURL valid for the call.
#pragma once

#include <vector>

#include "Controls/WindowServices_y.h"
#include "IO/URL_y.h"
#include "Platform/Gui/Controls_y.h"

constexpr UINT WM_FILESYSTEMCHANGE = WM_USER + 2;

struct IyFileSystemListeners : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{A6C02F4E-7D35-4B81-9E2A-0F5B3C8D1E74}");
  // Adding a window twice keeps one entry; removing an unknown one changes
  // nothing.
  virtual void Add(HWND Wnd) = 0;
  virtual void Remove(HWND Wnd) = 0;
  // Delivers everything queued now.
  virtual void Flush() = 0;
  virtual Integer getCount() = 0;
  virtual HWND getListener(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyFileSystemListeners);

class CyFileSystemListeners : public CyObject, public virtual IyFileSystemListeners {
 public:
  // Main thread: makes the timer and takes the notifier's send hook.
  CyFileSystemListeners();
  // Gives the send hook back.
  ~CyFileSystemListeners() noexcept override;
  void Add(HWND Wnd) override;
  void Remove(HWND Wnd) override;
  void Flush() override;
  Integer getCount() override { return static_cast<Integer>(_Listeners.size()); }
  HWND getListener(Integer Index) override { return _Listeners.at(static_cast<size_t>(Index)); }

 private:
  void Sent(const Ref<IyURL>& URL, NativeUInt Wnd);
  Ref<IyTimer> _Timer;
  std::vector<HWND> _Listeners;
};

// The process-wide listeners, made on first use (main thread).
Ref<IyFileSystemListeners> GetFileSystemListeners();
// Drops the process-wide listeners (the start-up's undo).
void ReleaseFileSystemListeners();
