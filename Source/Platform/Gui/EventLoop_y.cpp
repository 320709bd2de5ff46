// The clock, timers, idle processing and the loops that drain the
// dispatcher.
#include "Platform/Gui/EventLoop_y.h"

#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatformintegration.h>
#include <QtGui/private/qguiapplication_p.h>
#include <xcb/xcb.h>
#include <algorithm>
#include <map>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QStyleHints>
#include <QTimer>

#include "Platform/Gui/WindowInternal_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "System/NoPeekMessageW_y.h"

namespace {

bool Virtual = false;
uint64_t VirtualNow = 0;

// Something happened since the last idle run: a dispatcher wake-up, input,
// a change of focus or activation, a timer.
bool IdleWanted = true;

uint64_t RealNow() {
  static QElapsedTimer Clock = [] {
    QElapsedTimer T;
    T.start();
    return T;
  }();
  return static_cast<uint64_t>(Clock.elapsed());
}

struct TyTimer {
  HWND Window = nullptr;
  UINT ID = 0;
  UINT Interval = 0;
  uint64_t Due = 0;
  uint64_t Serial = 0;  // order among timers due at the same time
  std::function<void(UINT)> Proc;
};
std::vector<TyTimer> Timers;
uint64_t NextSerial = 1;
UINT NextThreadTimerID = 1;
QTimer* RealTimer = nullptr;
// When RealTimer, while active, wakes the loop (RealNow's clock).
uint64_t RealTimerDue = 0;

void ScheduleRealTimer();

// Fires the earliest timer due at or before Now; false when none is.
bool FireOneDue(uint64_t Now) {
  auto It = std::min_element(Timers.begin(), Timers.end(), [](const TyTimer& A, const TyTimer& B) {
    return A.Due != B.Due ? A.Due < B.Due : A.Serial < B.Serial;
  });
  if (It == Timers.end() || It->Due > Now) return false;
  It->Due += std::max<UINT>(It->Interval, 1);
  // A timer that fell far behind fires once and goes on from now.
  if (It->Due <= Now) It->Due = Now + std::max<UINT>(It->Interval, 1);
  It->Serial = NextSerial++;
  const TyTimer T = *It;
  IdleWanted = true;
  RunGuarded([&] {
    if (T.Window) {
      if (IsWindow(T.Window)) SendToWindow(T.Window, WM_TIMER, T.ID, 0);
    } else if (T.Proc) {
      T.Proc(T.ID);
    }
  });
  return true;
}

void FireDue() {
  const uint64_t Now = GetTickCount64();
  // Each timer fires at most once per pass, as the platform's loop does.
  for (size_t N = Timers.size(); N > 0 && FireOneDue(Now); --N) {
  }
}

void ScheduleRealTimer() {
  if (Virtual || !QCoreApplication::instance()) return;
  if (!RealTimer) {
    RealTimer = new QTimer(QCoreApplication::instance());
    RealTimer->setSingleShot(true);
    QObject::connect(RealTimer, &QTimer::timeout, [] {
      FireDue();
      ScheduleRealTimer();
    });
  }
  // A wake-up already set for no later than the earliest timer stays: it
  // fires what is due by then, or nothing, and sets the next one. A caret
  // hides and shows again for every typed character, killing its blink
  // timer and setting it anew; stopping and restarting the platform's timer
  // each time was a good part of that. With no timer left, a wake-up still
  // set finds nothing and ends (it fires once).
  if (Timers.empty()) return;
  uint64_t Earliest = Timers.front().Due;
  for (const TyTimer& T : Timers) Earliest = std::min(Earliest, T.Due);
  if (RealTimer->isActive() && RealTimerDue <= Earliest) return;
  const uint64_t Now = RealNow();
  RealTimer->start(static_cast<int>(Earliest > Now ? std::min<uint64_t>(Earliest - Now, 1u << 30) : 0));
  RealTimerDue = std::max(Earliest, Now);
}

void PostRecheck();

// Idle.
std::function<void(bool&)> IdleHandler;
bool InIdle = false;
Integer IdleCount = 0;

// Sends what the pass queued for the display server (a paint's image among
// it) before the idle work, so that the pixels the pass painted (a typed
// letter's line) do not wait in the connection's queue while the actions
// update.
void SendQueuedToDisplay() {
  auto* X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (X11 && X11->connection()) xcb_flush(X11->connection());
}

void RunIdle() {
  if (InIdle || !IdleHandler || !IdleWanted) return;
  // The paints the pass asked for (a moved caret's lines, queued as update
  // requests) go first, so that a key's pixels never wait for the actions'
  // update (which asks the display server who owns the clipboard, among
  // others): the loop can reach this point with them still queued.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
  SendQueuedToDisplay();
  IdleWanted = false;
  InIdle = true;
  bool Done = true;
  RunGuarded([&] { IdleHandler(Done); });
  InIdle = false;
  ++IdleCount;
  if (!Done) IdleWanted = true;
  // Wakes the loop once, so that a loop waiting for a condition the idle
  // work changed looks again; with Done false the loop's next wait runs
  // the idle again.
  PostRecheck();
}

// The receiver of the dispatcher's wake-ups.
class TyWaker : public QObject {
 public:
  static constexpr QEvent::Type Type = static_cast<QEvent::Type>(QEvent::User + 0x2C1);
  static constexpr QEvent::Type Recheck = static_cast<QEvent::Type>(QEvent::User + 0x2C2);
  bool event(QEvent* E) override {
    // The recheck is a wake-up of its own and asks for no idle run: a
    // wake-up that asked for one would, with any dispatcher wake-up landing
    // between an idle run and its recheck, make every recheck ask for the
    // next idle run, and the loop would never wait again.
    if (E->type() == Recheck) return true;
    if (E->type() != Type) return QObject::event(E);
    Posted.store(false);
    IdleWanted = true;
    DrainMainThreadQueue();
    return true;
  }
  std::atomic<bool> Posted{false};
};
TyWaker* Waker = nullptr;
QMetaObject::Connection IdleConnection;

// The platform's compose input context reads the compose table of the
// user's locale on the first key press it is given (5 ms, a third of a
// frame, on the first key of every session). Once a window that takes
// text has the focus, the context is given a press that composes nothing,
// right after the events then pending: the first key finds the table read.
// A context of another kind (an input method's daemon) is never fed.
void PrepareInputContextSoon() {
  static bool Prepared = false;
  if (Prepared) return;
  Prepared = true;
  QTimer::singleShot(0, [] {
    QPlatformIntegration* Platform = QGuiApplicationPrivate::platformIntegration();
    QPlatformInputContext* Context = Platform ? Platform->inputContext() : nullptr;
    if (!Context || Context->objectName() != QLatin1String("QComposeInputContext")) return;
    if (!Context->inputMethodAccepted()) {
      Prepared = false;  // the next focus tries again
      return;
    }
    const QKeyEvent Nothing(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, 0, 0, 0);
    Context->filterEvent(&Nothing);
  });
}

// Input and what follows from it ask for an idle run, as every message the
// loop handles does on the platform the program was designed on: typing into
// a dialog's box updates its buttons' actions. Paint and the loop's own
// events do not, so that an idle run whose work paints cannot ask for the
// next one.
class TyInputWatcher : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* E) override {
    switch (E->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::InputMethod:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::FocusOut:
      case QEvent::WindowActivate:
      case QEvent::WindowDeactivate:
      case QEvent::Close:
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::DragLeave:
      case QEvent::Drop:
        IdleWanted = true;
        break;
      case QEvent::FocusIn:
        IdleWanted = true;
        PrepareInputContextSoon();
        break;
      default:
        break;
    }
    return false;
  }
};
TyInputWatcher* InputWatcher = nullptr;
std::mutex WakerLock;

void WakeFromQueue() { WakeEventLoop(); }

void PostRecheck() {
  std::lock_guard<std::mutex> L(WakerLock);
  if (Waker) QCoreApplication::postEvent(Waker, new QEvent(TyWaker::Recheck));
}

Integer WheelLines = 0;  // 0: ask the platform

}  // namespace

uint64_t GetTickCount64() { return Virtual ? VirtualNow : RealNow(); }

void UseVirtualClock(bool On, uint64_t Start) {
  Virtual = On;
  VirtualNow = Start;
  for (TyTimer& T : Timers) T.Due = GetTickCount64() + T.Interval;
  if (RealTimer) RealTimer->stop();
  if (!On) ScheduleRealTimer();
}

bool VirtualClockActive() { return Virtual; }

void AdvanceVirtualClock(uint64_t Milliseconds) {
  if (!Virtual) return;
  const uint64_t End = VirtualNow + Milliseconds;
  for (;;) {
    uint64_t Next = End;
    for (const TyTimer& T : Timers) Next = std::min(Next, T.Due);
    if (Next > End ||
        (Next == End && std::none_of(Timers.begin(), Timers.end(), [&](const TyTimer& T) { return T.Due <= End; }))) {
      break;
    }
    VirtualNow = std::max(VirtualNow, Next);
    if (!FireOneDue(VirtualNow)) break;
  }
  VirtualNow = End;
}

UINT SetTimer(HWND Window, UINT ID, UINT Interval, std::function<void(UINT)> Proc) {
  if (Window && !IsWindow(Window)) return 0;
  if (!Window && ID == 0) ID = NextThreadTimerID++;
  for (TyTimer& T : Timers) {
    if (T.Window == Window && T.ID == ID) {
      T.Interval = Interval;
      T.Due = GetTickCount64() + Interval;
      T.Proc = std::move(Proc);
      ScheduleRealTimer();
      return ID;
    }
  }
  Timers.push_back(TyTimer{Window, ID, Interval, GetTickCount64() + Interval, NextSerial++, std::move(Proc)});
  ScheduleRealTimer();
  return Window ? 1 : ID;
}

BOOL KillTimer(HWND Window, UINT ID) {
  const size_t Before = Timers.size();
  // ID 0 of a window: every timer of the window (its destruction).
  std::erase_if(Timers, [&](const TyTimer& T) { return T.Window == Window && (T.ID == ID || (Window && ID == 0)); });
  ScheduleRealTimer();
  return Timers.size() != Before ? 1 : 0;
}

Integer ActiveTimerCount() { return static_cast<Integer>(Timers.size()); }

void SetIdleHandler(std::function<void(bool& Done)> Handler) { IdleHandler = std::move(Handler); }
Integer IdleRuns() { return IdleCount; }

void WakeEventLoop() {
  std::lock_guard<std::mutex> L(WakerLock);
  if (!Waker || Waker->Posted.exchange(true)) return;
  QCoreApplication::postEvent(Waker, new QEvent(TyWaker::Type));
}

void InstallEventLoop() {
  if (Waker || !QCoreApplication::instance()) return;
  {
    std::lock_guard<std::mutex> L(WakerLock);
    Waker = new TyWaker;
  }
  SetMainThreadWakeHook(&WakeFromQueue);
  InputWatcher = new TyInputWatcher;
  QCoreApplication::instance()->installEventFilter(InputWatcher);
  if (auto* D = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread()))
    IdleConnection = QObject::connect(D, &QAbstractEventDispatcher::aboutToBlock, [] { RunIdle(); });
  if (PendingMainThreadRoutines() > 0) WakeEventLoop();
}

void RemoveEventLoop() {
  SetMainThreadWakeHook(nullptr);
  QObject::disconnect(IdleConnection);
  if (InputWatcher && QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(InputWatcher);
  delete InputWatcher;
  InputWatcher = nullptr;
  std::lock_guard<std::mutex> L(WakerLock);
  delete Waker;
  Waker = nullptr;
  RealTimer = nullptr;  // owned by the application object
  Timers.clear();
}

void ProcessMessages() {
  if (CyNoPeekMessageW::IsNoPeekMessageW()) return;
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
  DrainMainThreadQueue();
  if (Virtual) FireDue();
}

void RunLoopUntil(const std::function<bool()>& Done) {
  QEventLoop Loop;
  while (!Done()) {
    DrainMainThreadQueue();
    if (Done()) break;
    Loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
}

Integer WheelScrollLines() {
  if (WheelLines != 0) return WheelLines;
  return QCoreApplication::instance() ? QApplication::wheelScrollLines() : 3;
}

void SetWheelScrollLines(Integer Lines) { WheelLines = Lines; }

UINT GetDoubleClickTime() {
  return QCoreApplication::instance() ? static_cast<UINT>(QGuiApplication::styleHints()->mouseDoubleClickInterval())
                                      : 500;
}

Integer DragThreshold() {
  return QCoreApplication::instance() ? QGuiApplication::styleHints()->startDragDistance() : 5;
}
