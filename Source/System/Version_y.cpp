/*
 * Applies version rules to given numbers; the argument-free tests simply answer true.
 */
#include "System/Version_y.h"

bool IsWindows8OrLaterVersion(const TyPlatformVersion& V) {
  // 6.2 passes, 6.1 fails.
  return V.NTFamily && ((V.Major == 6 && V.Minor >= 2) || V.Major > 6);
}

bool IsWindows10Build17134OrLaterVersion(const TyPlatformVersion& V) {
  return V.NTFamily && ((V.Major == 10 && V.Build >= 17134) || V.Major > 10);
}

bool IsWindows8OrLater() { return true; }

bool IsWindows10Build17134OrLater() { return true; }
