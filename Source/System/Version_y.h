// Version and bitness tests that code asks before it uses a platform
// feature. This build is a 64-bit Linux program: the features that the
// tests guard (the edit control's newer messages, per-monitor scaling) are
// those the desktop stand-in provides, so the feature tests answer true.
#pragma once

#include "System/Types_y.h"

// The version numbers behind the feature tests, for code that reports them.
struct TyPlatformVersion {
  bool NTFamily = false;
  Integer Major = 0;
  Integer Minor = 0;
  Integer Build = 0;
};

// The rules of the tests over given version numbers.
bool IsWindows8OrLaterVersion(const TyPlatformVersion& V);
bool IsWindows10Build17134OrLaterVersion(const TyPlatformVersion& V);

bool IsWindows8OrLater();
bool IsWindows10Build17134OrLater();
constexpr bool Is32BitProgram() { return sizeof(void*) == 4; }
constexpr bool Is64BitProgram() { return sizeof(void*) == 8; }
// A 64-bit program never runs under a 32-bit emulation.
constexpr bool IsWow64() { return false; }
