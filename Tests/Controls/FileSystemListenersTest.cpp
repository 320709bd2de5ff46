// Delivery of the change notifier's queue to listener windows, on the
// virtual clock.
#include <gtest/gtest.h>

#include <thread>

#include "Controls/FileSystemListeners_y.h"
#include "Controls/Form_y.h"
#include "Controls/WinControlW_y.h"
#include "IO/FileSystemNotifier_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "System/MainThreadDispatcher_y.h"

namespace {
// Records "name:wParam:URL" for every change message.
struct TyChangeRecorder : TWinControlW {
  TyChangeRecorder(TWinControl* Owner, std::vector<String>& Log, String Name)
      : TWinControlW(Owner), _Log(Log), _Name(std::move(Name)) {}
  // Runs for one change message, letting a test act from inside a delivery.
  std::function<void()> OnChange;
  void WndProc(TMessage& M) override {
    if (M.Msg == WM_FILESYSTEMCHANGE) {
      // LParam is a borrowed URL pointer, read during the call and not kept. WParam is 1 when this
      // window itself caused the folder's latest report, and 0 otherwise.
      _Log.push_back(_Name + u":" + (M.WParam ? u"1:" : u"0:") + reinterpret_cast<IyURL*>(M.LParam)->getToStr());
      if (OnChange) {
        // Moved to a local first, so the function being run stays alive even if a nested message
        // assigns OnChange.
        auto Once = std::move(OnChange);
        Once();
      }
      return;
    }
    TWinControlW::WndProc(M);
  }
  std::vector<String>& _Log;
  String _Name;
};

class FileSystemListeners : public ::testing::Test {
 protected:
  void SetUp() override {
    UseVirtualClock(true);
    // The notifier is shared by the whole process, so notices left by earlier tests are thrown
    // away first.
    GetFileSystemNotifier()->TakeNotices();
    Form = std::make_unique<TForm>(nullptr);
    for (const char16_t* Name : {u"A", u"B", u"H"}) {
      auto* C = new TyChangeRecorder(Form.get(), Log, Name);
      C->SetParent(Form.get());
      Windows.push_back(C);
    }
    // Hidden but still registered below, so the tests can tell being listed from being told.
    Windows[2]->SetVisible(false);
    Form->Show();
    Listeners = New<CyFileSystemListeners>();
    for (TyChangeRecorder* W : Windows) Listeners->Add(W->Handle());
  }
  void TearDown() override {
    // The listeners go before the windows whose handles they hold. Posted messages and queued
    // notices are then emptied, so that nothing reaches the next test, and the real clock returns
    // last.
    Listeners = nullptr;
    Form.reset();
    DrainMainThreadQueue();
    GetFileSystemNotifier()->TakeNotices();
    UseVirtualClock(false);
  }
  static Ref<IyURL> U(const char16_t* Text) { return New<CyURL>(Text); }
  static NativeUInt W(TyChangeRecorder* C) { return reinterpret_cast<NativeUInt>(C->Handle()); }
  // Swapping empties the log, so each expectation covers only what arrived since the previous
  // call.
  std::vector<String> Take() {
    std::vector<String> R;
    R.swap(Log);
    return R;
  }

  // Declared before the form because the windows hold a reference to it; members are destroyed in
  // reverse order, so the log outlives them.
  std::vector<String> Log;
  std::unique_ptr<TForm> Form;
  std::vector<TyChangeRecorder*> Windows;
  Ref<IyFileSystemListeners> Listeners;
};

TEST_F(FileSystemListeners, TheCausingWindowHearsAtOnceEveryVisibleListenerAfterTheQuietTime) {
  EXPECT_EQ(Listeners->getCount(), 3);
  Listeners->Add(Windows[0]->Handle());
  EXPECT_EQ(Listeners->getCount(), 3) << "added twice: one entry";
  // The same folder is reported twice. Each causing window gets its own posted message, but the
  // later flush names the folder once, with B as the latest cause.
  GetFileSystemNotifier()->Send(U(u"file:///d/"), W(Windows[0]));
  GetFileSystemNotifier()->Send(U(u"file:///d/"), W(Windows[1]));
  EXPECT_TRUE(Log.empty()) << "posted, not sent";
  DrainMainThreadQueue();
  EXPECT_EQ(Take(), (std::vector<String>{u"A:0:file:///d/", u"B:0:file:///d/"}));
  // One millisecond short of the 2000 ms quiet time, then exactly on it, to pin the boundary.
  AdvanceVirtualClock(1999);
  EXPECT_TRUE(Take().empty());
  AdvanceVirtualClock(1);
  EXPECT_EQ(Take(), (std::vector<String>{u"A:0:file:///d/", u"B:1:file:///d/"}))
      << "once; A was told before B's change, the hidden one hears nothing";
  AdvanceVirtualClock(10000);
  EXPECT_TRUE(Take().empty());

  GetFileSystemNotifier()->Send(U(u"file:///e/"), 0);
  DrainMainThreadQueue();
  EXPECT_TRUE(Take().empty()) << "no causing window, nothing at once";
  // Visibility is checked at the flush and not when the window was added: H now hears the change
  // although it was hidden at the report.
  Windows[2]->SetVisible(true);
  Listeners->Remove(Windows[1]->Handle());
  // Removing a handle that is no longer listed has no effect.
  Listeners->Remove(Windows[1]->Handle());
  AdvanceVirtualClock(2000);
  EXPECT_EQ(Take(), (std::vector<String>{u"A:0:file:///e/", u"H:0:file:///e/"}));
}

TEST_F(FileSystemListeners, EachFolderOnceAtItsLastReportAndReportsPostponeTheFlush) {
  GetFileSystemNotifier()->Send(U(u"file:///a/"), 0);
  GetFileSystemNotifier()->Send(U(u"file:///b/"), 0);
  GetFileSystemNotifier()->Send(U(u"file:///a/"), 0);
  AdvanceVirtualClock(2000);
  // The second report of a moves it behind b, so b is delivered first.
  EXPECT_EQ(Take(), (std::vector<String>{u"A:0:file:///b/", u"B:0:file:///b/", u"A:0:file:///a/", u"B:0:file:///a/"}));
  // A report every 1500 ms for 10 s: nothing until 2000 ms after the last.
  for (Integer I = 0; I < 7; ++I) {
    // Even rounds report y and odd ones x. The last y comes in round 6 and the last x in round 5,
    // which is why x precedes y below.
    GetFileSystemNotifier()->Send(U(I % 2 ? u"file:///x/" : u"file:///y/"), 0);
    AdvanceVirtualClock(1500);
    EXPECT_TRUE(Take().empty()) << I;
  }
  // The loop has already let 1500 ms pass since the last report, so 500 more complete the quiet
  // time.
  AdvanceVirtualClock(500);
  EXPECT_EQ(Take(), (std::vector<String>{u"A:0:file:///x/", u"B:0:file:///x/", u"A:0:file:///y/", u"B:0:file:///y/"}));
}

TEST_F(FileSystemListeners, APostedMessageKeepsItsURLThroughAnEarlierFlush) {
  // The only reference the caller had is gone, and the flush drops the
  // queue's: the posted message still reads its URL.
  GetFileSystemNotifier()->Send(U(u"file:///gone/"), W(Windows[0]));
  // Flushes without waiting for the clock, while A's posted message is still in the queue. A
  // therefore hears first the flush, marked 1, and then its own message, marked 0.
  Listeners->Flush();
  EXPECT_EQ(Take(), (std::vector<String>{u"A:1:file:///gone/", u"B:0:file:///gone/"}));
  DrainMainThreadQueue();
  EXPECT_EQ(Take(), std::vector<String>{u"A:0:file:///gone/"});
}

TEST_F(FileSystemListeners, ReportsMadeWhileHandlingAreDeliveredByTheSameFlush) {
  // B reports once, from inside its first delivery. A has already heard the first folder by then,
  // so the new one follows as a second round for both windows. A handler that reported every time
  // would keep feeding the flush.
  Windows[1]->OnChange = [] { GetFileSystemNotifier()->Send(U(u"file:///later/"), 0); };
  GetFileSystemNotifier()->Send(U(u"file:///first/"), 0);
  Listeners->Flush();
  EXPECT_EQ(Take(), (std::vector<String>{u"A:0:file:///first/", u"B:0:file:///first/", u"A:0:file:///later/",
                                         u"B:0:file:///later/"}));
}

TEST_F(FileSystemListeners, ReportsFromAWorkerThreadAreDropped) {
  // The join makes sure the report has been made before the checks. The nonzero window value would
  // call for a posted message if the report were not dropped.
  std::thread([] { GetFileSystemNotifier()->Send(U(u"file:///w/"), 1); }).join();
  DrainMainThreadQueue();
  AdvanceVirtualClock(5000);
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(GetFileSystemNotifier()->TakeNotices().empty());
}
}  // namespace
