// 64-bit forms of platform calls whose native forms are 32-bit: the mouse
// cursor position, file-pointer moves that raise on failure, and scroll-bar
// information with 64-bit ranges shown on 32-bit scroll bars.
//
// The scroll-bar mapping moves every value by K = 2147483626 (2^31 - 22):
// the 64-bit values -22 to 4294967273 map one to one onto the whole signed
// 32-bit range, with 0 at -2147483626.
//
// FilePosition and SeekFile work over lseek.
#pragma once

#include "System/Types_y.h"

using TyWindowHandle = void*;

// Windows' 32-bit scroll-bar information.
struct TScrollInfo {
  uint32_t cbSize = 28;
  uint32_t fMask = 0;
  int32_t nMin = 0;
  int32_t nMax = 0;
  uint32_t nPage = 0;
  int32_t nPos = 0;
  int32_t nTrackPos = 0;
  friend bool operator==(const TScrollInfo&, const TScrollInfo&) = default;
};

struct TScrollInfo64 {
  uint32_t cbSize = 0;
  uint32_t fMask = 0;
  Int64 nMin = 0;
  Int64 nMax = 0;
  uint32_t nPage = 0;
  Int64 nPos = 0;
  Int64 nTrackPos = 0;
  friend bool operator==(const TScrollInfo64&, const TScrollInfo64&) = default;
};

constexpr Int64 ScrollInfo64Offset = 2147483626;

// Writes nMin, nMax, nPage, nPos and nTrackPos of Info from Native; cbSize
// and fMask stay.
void ScrollInfo32To64(const TScrollInfo& Native, TScrollInfo64& Info);
// A record with cbSize 28, Info's fMask and the converted fields.
TScrollInfo ScrollInfo64To32(const TScrollInfo64& Info);

// The window functions that the desktop stand-in provides. Until it
// registers them the cursor position and the scroll bars are unavailable:
// the wrappers answer false and 0.
struct TyWindowFunctions32 {
  bool (*GetCursorPos)(TPoint& Point) = nullptr;
  bool (*GetScrollInfo)(TyWindowHandle Window, Integer Bar, TScrollInfo& Info) = nullptr;
  Integer (*SetScrollInfo)(TyWindowHandle Window, Integer Bar, const TScrollInfo& Info, bool Redraw) = nullptr;
};
// Registers the functions; answers those registered before.
TyWindowFunctions32 SetWindowFunctions32(const TyWindowFunctions32& Functions);

// The cursor's screen position, each coordinate widened to 64 bits; false
// when the platform cannot tell.
bool GetCursorPos64(TPoint64& Point);
// Windows' result; the parts that fMask did not ask for carry no
// meaningful value.
bool GetScrollInfo64(TyWindowHandle Window, Integer Bar, TScrollInfo64& Info);
// Windows' result (the new 32-bit position, unconverted).
Integer SetScrollInfo64(TyWindowHandle Window, Integer Bar, const TScrollInfo64& Info, bool Redraw);

// The file pointer of a file descriptor. Both raise QuillException with the
// system's message when the platform refuses. MoveMethod: 0 from the start,
// 1 from the current position, 2 from the end.
Int64 FilePosition(int Handle);
Int64 SeekFile(int Handle, Int64 Distance, Integer MoveMethod);
