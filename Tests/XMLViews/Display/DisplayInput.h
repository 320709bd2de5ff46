// Input and screenshots of the real-display tests: a loop that serves the
// program's messages until a condition holds or its time is up (a menu or
// modal window left open past that time is closed, so the wait can answer),
// xdotool commands run one after another on a thread of their own (in a
// UTF-8 locale, so non-ASCII text can be typed), and a screenshot of the
// whole screen as PPM.
#pragma once

#include <cxxabi.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "Controls/Form_y.h"
#include "DisplayServer.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/WindowInternal_y.h"
#include "Support/ProgramDriver.h"
#include "Support/TempFolder.h"

// The deadline of a wait that serves the program's messages. ProcessMessages
// never waits for events itself, but a menu, a modal form or a dialog opened
// while it runs has a loop of its own that does, and ProcessMessages returns
// only when that loop ends: when the key or click that should end it goes
// astray, the wait would never see its deadline. A timer (timers fire in
// any loop) looks once the deadline has passed; when the event dispatcher
// was about to wait inside Serve, such a loop is running, and the guard
// closes what keeps it open, innermost first: the popup that has the input,
// else the modal window (a form cancelled, a dialog rejected), again every
// 100 ms until Serve returns. What it closed is kept for the failure.
class TyWaitDeadline {
 public:
  using TyClock = std::chrono::steady_clock;
  explicit TyWaitDeadline(TyClock::time_point End) : _End(End) {
    if (!QCoreApplication::instance()) return;
    if (QAbstractEventDispatcher* D = QAbstractEventDispatcher::instance())
      _Blocks = QObject::connect(D, &QAbstractEventDispatcher::aboutToBlock, [this] { _Nested = _Nested || _Serving; });
    QObject::connect(&_Timer, &QTimer::timeout, [this] { Check(); });
    const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(_End - TyClock::now()).count();
    _Timer.start(static_cast<int>(std::clamp<long long>(Left + 1, 1, 1 << 30)));
  }
  ~TyWaitDeadline() { QObject::disconnect(_Blocks); }
  TyWaitDeadline(const TyWaitDeadline&) = delete;
  TyWaitDeadline& operator=(const TyWaitDeadline&) = delete;

  void Serve() {
    _Serving = true;
    _Nested = false;
    ProcessMessages();
    _Serving = false;
  }
  bool Passed() const { return TyClock::now() > _End; }
  // What the guard closed to end a loop that outlived the deadline; empty
  // when it had nothing to do.
  const std::string& Closed() const { return _Closed; }

 private:
  void Check() {
    _Timer.setInterval(100);
    if (!_Serving || !_Nested || !Passed()) return;
    // A window named by its control's class and its title.
    auto Title = [](QWidget* W) {
      auto* Own = dynamic_cast<TyWindowWidget*>(W);
      TWinControl* C = Own && Own->Owner && IsWindow(Own->Owner) ? Own->Owner->Control : nullptr;
      std::string Name = C ? typeid(*C).name() : W->metaObject()->className();
      if (char* Plain = abi::__cxa_demangle(Name.c_str(), nullptr, nullptr, nullptr)) {
        Name = Plain;
        std::free(Plain);
      }
      const std::string T = W->windowTitle().toStdString();
      return T.empty() ? Name : Name + " \"" + T + "\"";
    };
    std::string What;
    if (QWidget* Popup = QApplication::activePopupWidget()) {
      // What the platform does to a popup on a click outside it.
      What = "the popup " + Title(Popup);
      Popup->hide();
    } else if (QWidget* Modal = QApplication::activeModalWidget()) {
      auto* Own = dynamic_cast<TyWindowWidget*>(Modal);
      TForm* Form = Own && Own->Owner && IsWindow(Own->Owner) ? dynamic_cast<TForm*>(Own->Owner->Control) : nullptr;
      if (Form && Form->Modal()) {
        What = "the modal form " + Title(Modal);
        Form->SetModalResult(mrCancel);
      } else if (auto* Dialog = qobject_cast<QDialog*>(Modal)) {
        What = "the dialog " + Title(Modal);
        Dialog->reject();
      } else {
        What = "the modal window " + Title(Modal);
        Modal->hide();
      }
    } else {
      What = "nothing it knows (a loop without a popup or modal window)";
    }
    if (_Closed.find(What) == std::string::npos) _Closed += (_Closed.empty() ? "" : ", ") + What;
    WakeEventLoop();
  }

  TyClock::time_point _End;
  QTimer _Timer;
  QMetaObject::Connection _Blocks;
  bool _Serving = false, _Nested = false;
  std::string _Closed;
};

// Serves the program's messages until Done answers true (true) or Seconds
// have passed (false). A loop still running inside at the deadline is ended
// (TyWaitDeadline) and the wait fails the test, naming what it closed; the
// caller's own assertion names the condition it waited for.
inline bool LoopFor(const std::function<bool()>& Done, int Seconds = 10) {
  TyWaitDeadline Deadline(std::chrono::steady_clock::now() + std::chrono::seconds(Seconds));
  bool Held = false;
  while (!(Held = Done()) && !Deadline.Passed()) {
    Deadline.Serve();
    usleep(2000);
  }
  if (!Deadline.Closed().empty())
    ADD_FAILURE() << "a wait of " << Seconds << " s was still inside a nested loop at its end; to come back it closed "
                  << Deadline.Closed();
  return Held;
}

// xdotool commands run one after another on a thread of their own, so the
// main thread's loops (the menu loops among them) go on meanwhile.
class TyInputScript {
 public:
  explicit TyInputScript(std::vector<std::vector<std::string>> Commands) {
    _Thread = std::thread([this, Commands = std::move(Commands)] {
      for (const auto& C : Commands) {
        if (C.size() == 2 && C[0] == "sleep") {
          std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(C[1])));
          continue;
        }
        std::vector<std::string> Args{"xdotool"};
        Args.insert(Args.end(), C.begin(), C.end());
        const pid_t P = TavrixDisplay::SpawnProgram(
            Args, {"DISPLAY=" + DisplayName(), "PATH=/usr/bin:/bin", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"});
        const auto Status = P > 0 ? TavrixDisplay::WaitExit(P, std::chrono::seconds(10)) : std::nullopt;
        // One that has not ended by then (a --sync that never saw its
        // change) is ended, not left to run on.
        if (P > 0 && !Status) TavrixDisplay::KillAndReap(P);
        if (Status != 0) ++_Failures;
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
      }
      _Done = true;
    });
  }
  ~TyInputScript() { _Thread.join(); }
  bool Done() const { return _Done; }
  int Failures() const { return _Failures; }

 private:
  std::thread _Thread;
  std::atomic<bool> _Done{false};
  std::atomic<int> _Failures{0};
};

inline void SaveScreen(const std::string& Name) {
  QGuiApplication::primaryScreen()->grabWindow(0).toImage().save(QString::fromStdString(Name), "PPM");
}

// Shows Form and waits until the server has mapped it (showing it once more
// when a window manager that was still starting missed the map), then
// activates and focuses it through the window manager. Loop runs the
// application while it waits.
inline bool ShowAndActivate(
    TForm& Form, const std::function<bool(const std::function<bool()>&, int)>& Loop =
                     [](const std::function<bool()>& Done, int S) { return LoopFor(Done, S); }) {
  Form.Show();
  auto Exposed = [&] { return Form.Handle()->Widget->windowHandle()->isExposed(); };
  if (!Loop(Exposed, 5)) {
    Form.Hide();
    Form.Show();
  }
  if (!Loop(Exposed, 10)) return false;
  const WId Top = Form.Handle()->Widget->winId();
  TyInputScript Focus(
      {{"windowactivate", "--sync", std::to_string(Top)}, {"windowfocus", "--sync", std::to_string(Top)}});
  return Loop([&] { return Focus.Done(); }, 10);
}

// A display test suite with a window manager of its own (openbox with a
// temporary home), started before the suite's first test and stopped after
// its last. Self: the suite's class, so each suite has its own manager.
template <class Self>
class TyWindowManagerSuite : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    if (!DisplayName().empty()) Wm().Start(DisplayName(), Home() / "wm");
  }
  static void TearDownTestSuite() { Wm().Stop(); }

 protected:
  static TavrixDisplay::TyWindowManager& Wm() {
    static TavrixDisplay::TyWindowManager W;
    return W;
  }
  static TyTempFolder& Home() {
    static TyTempFolder H;
    return H;
  }
};
