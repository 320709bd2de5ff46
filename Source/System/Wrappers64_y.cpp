/*
 * Gives scroll, cursor and file calls 64-bit values. Scroll and cursor calls go through a
 * replaceable table of 32-bit functions, with scroll positions shifted by a fixed offset on the
 * way in and out. File seeks go straight to lseek and raise the system's error code.
 */
#include "System/Wrappers64_y.h"

#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "System/Exceptions_y.h"

namespace {

std::mutex FunctionsLock;
TyWindowFunctions32 Functions;

// Returns a copy, so the lock is free again before a table function runs and that function may
// itself call SetWindowFunctions32.
TyWindowFunctions32 CurrentFunctions() {
  std::lock_guard<std::mutex> L(FunctionsLock);
  return Functions;
}

Int64 To64(int32_t V) { return static_cast<Int64>(V) + ScrollInfo64Offset; }
// Undoes To64 exactly. A value outside the 32-bit range keeps its low 32 bits, so it wraps and is
// not clamped.
int32_t To32(Int64 V) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(V - ScrollInfo64Offset)));
}

}  // namespace

void ScrollInfo32To64(const TScrollInfo& Native, TScrollInfo64& Info) {
  Info.nMin = To64(Native.nMin);
  Info.nMax = To64(Native.nMax);
  Info.nPage = Native.nPage;
  Info.nPos = To64(Native.nPos);
  Info.nTrackPos = To64(Native.nTrackPos);
}

TScrollInfo ScrollInfo64To32(const TScrollInfo64& Info) {
  TScrollInfo N;
  // The native record's size in bytes: seven fields of four.
  N.cbSize = 28;
  N.fMask = Info.fMask;
  N.nMin = To32(Info.nMin);
  N.nMax = To32(Info.nMax);
  N.nPage = Info.nPage;
  N.nPos = To32(Info.nPos);
  N.nTrackPos = To32(Info.nTrackPos);
  return N;
}

TyWindowFunctions32 SetWindowFunctions32(const TyWindowFunctions32& New) {
  std::lock_guard<std::mutex> L(FunctionsLock);
  TyWindowFunctions32 Old = Functions;
  Functions = New;
  return Old;
}

bool GetCursorPos64(TPoint64& Point) {
  const auto F = CurrentFunctions();
  TPoint P;
  if (!F.GetCursorPos || !F.GetCursorPos(P)) return false;
  Point.X = P.X;
  Point.Y = P.Y;
  return true;
}

bool GetScrollInfo64(TyWindowHandle Window, Integer Bar, TScrollInfo64& Info) {
  const auto F = CurrentFunctions();
  if (!F.GetScrollInfo) return false;
  TScrollInfo N;
  N.fMask = Info.fMask;
  const bool Result = F.GetScrollInfo(Window, Bar, N);
  // Runs even when the call reports failure, so Info's range and positions are overwritten either
  // way; fMask stays.
  ScrollInfo32To64(N, Info);
  return Result;
}

Integer SetScrollInfo64(TyWindowHandle Window, Integer Bar, const TScrollInfo64& Info, bool Redraw) {
  const auto F = CurrentFunctions();
  if (!F.SetScrollInfo) return 0;
  return F.SetScrollInfo(Window, Bar, ScrollInfo64To32(Info), Redraw);
}

// Moves by 0 from the current position, so a handle that cannot seek, such as a pipe, raises.
Int64 FilePosition(int Handle) { return SeekFile(Handle, 0, 1); }

Int64 SeekFile(int Handle, Int64 Distance, Integer MoveMethod) {
  const int Whence = MoveMethod == 0 ? SEEK_SET : MoveMethod == 1 ? SEEK_CUR : MoveMethod == 2 ? SEEK_END : -1;
  if (Whence < 0) throw QuillException(static_cast<Integer>(EINVAL));
  const off_t R = lseek(Handle, static_cast<off_t>(Distance), Whence);
  if (R < 0) throw QuillException(static_cast<Integer>(errno));
  return R;
}
