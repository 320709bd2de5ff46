// Raw memory routines and Windows' point and rectangle builders.
// MoveBytes takes the source first, then the destination; FillBytes takes the
// count before the value. None checks its arguments.
#pragma once

#include <cstring>

#include "System/Types_y.h"

inline bool SameBytes(const void* P1, const void* P2, Int64 Count) {
  return Count <= 0 || std::memcmp(P1, P2, static_cast<size_t>(Count)) == 0;
}

inline void MoveBytes(const void* Source, void* Destination, Int64 Count) {
  if (Count > 0) std::memmove(Destination, Source, static_cast<size_t>(Count));
}

inline void FillBytes(void* P, Int64 Count, uint8_t Value) {
  if (Count > 0) std::memset(P, Value, static_cast<size_t>(Count));
}
inline void FillBytes2(void* P, Int64 Count, uint8_t Value) { FillBytes(P, Count, Value); }

inline void FillIntegers(void* P, Integer Count, Integer Value) {
  auto* I = static_cast<Integer*>(P);
  for (Integer K = 0; K < Count; ++K) I[K] = Value;
}
inline void FillIntegers2(void* P, Integer Count, Integer Value) { FillIntegers(P, Count, Value); }

inline void ReplaceIntegers(void* P, Integer Count, Integer OldValue, Integer NewValue) {
  auto* I = static_cast<Integer*>(P);
  for (Integer K = 0; K < Count; ++K)
    if (I[K] == OldValue) I[K] = NewValue;
}

inline TPoint MakePoint(Integer X, Integer Y) { return TPoint{X, Y}; }
inline TRect MakeRect(Integer Left, Integer Top, Integer Right, Integer Bottom) {
  return TRect{Left, Top, Right, Bottom};
}
