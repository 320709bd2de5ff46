// Input and screenshots of the real-display tests: a loop that serves the
// program's messages until a condition holds, xdotool commands run one after
// another on a thread of their own (in a UTF-8 locale, so non-ASCII text can
// be typed), and a screenshot of the whole screen as PPM.
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <string>
#include <thread>
#include <vector>

#include "DisplayServer.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/WindowInternal_y.h"
#include "Support/ProgramDriver.h"
#include "Support/TempFolder.h"
#include "Windows/Form_y.h"

inline bool LoopFor(const std::function<bool()>& Done, int Seconds = 10) {
  const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
  while (!Done()) {
    if (std::chrono::steady_clock::now() > End) return false;
    ProcessMessages();
    usleep(2000);
  }
  return true;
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
        if (P <= 0 || TavrixDisplay::WaitExit(P, std::chrono::seconds(10)) != 0) ++_Failures;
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
