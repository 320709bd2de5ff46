// Input for the real-display tests: a loop that runs the application's
// events until a condition holds, and xdotool commands run one after another
// on a thread of their own, so the main thread's loops (menu loops among
// them) go on meanwhile.
#pragma once

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "DisplayServer.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Support/ProgramDriver.h"

inline bool LoopFor(const std::function<bool()>& Done, int Seconds = 10) {
  const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
  while (!Done()) {
    if (std::chrono::steady_clock::now() > End) return false;
    ProcessMessages();
    usleep(2000);
  }
  return true;
}

// xdotool commands one after another on a thread of their own.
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
        const pid_t P = TavrixDisplay::SpawnProgram(Args, {"DISPLAY=" + DisplayName(), "PATH=/usr/bin:/bin"});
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

