// The guard of the start-up routine and the undo list of its steps.
#include <mutex>
#include <vector>

#include "System/Startup_y.h"

namespace {

std::mutex StartupLock;
bool Started = false;
// Filled by the layer files while RunStartup runs; undone back to front.
std::vector<std::function<void()>> Undos;

}  // namespace

void OnShutdown(std::function<void()> Undo) { Undos.push_back(std::move(Undo)); }

bool RunStartup() {
  std::lock_guard<std::mutex> G(StartupLock);
  if (Started) return false;
  Started = true;
  RunAreaStartupSteps();
  return true;
}

void RunShutdown() {
  std::lock_guard<std::mutex> G(StartupLock);
  if (!Started) return;
  while (!Undos.empty()) {
    std::function<void()> Undo = std::move(Undos.back());
    Undos.pop_back();
    Undo();
  }
  Started = false;
}

bool StartupHasRun() {
  std::lock_guard<std::mutex> G(StartupLock);
  return Started;
}
