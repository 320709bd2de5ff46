/*
 * One process-wide set of settings, copied in and out under a mutex, so no caller sees half a
 * change.
 */
#include "Platform/Net/NetSettings.h"

#include <mutex>

namespace {
std::mutex SettingsLock;
TyNetSettings& Current() {
  static TyNetSettings S;
  return S;
}
}  // namespace

TyNetSettings NetSettings() {
  std::lock_guard<std::mutex> G(SettingsLock);
  return Current();
}

void SetNetSettings(const TyNetSettings& Settings) {
  std::lock_guard<std::mutex> G(SettingsLock);
  Current() = Settings;
}
