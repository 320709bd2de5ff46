/*
 * Turns doubles into integers by a chosen direction, through one clamp that keeps the final cast
 * in range, and orders integers, object references and texts as -1, 0 or 1.
 */
#include "System/Math_xT.h"

#include <cmath>
#include <limits>

#include "System/StringCompare_y.h"

namespace {

template <class T>
T ClampToRange(double X) {
  if (std::isnan(X)) return 0;
  if (X <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  // As a double the Int64 maximum rounds up to 2^63, one above the real limit, so >= has to catch
  // that value before the cast, whose result would be undefined.
  if (X >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(X);
}

}  // namespace

Int64 RoundByMode(double X, Int64 Mode) {
  if (Mode < 0) return ClampToRange<Integer>(std::floor(X));
  if (Mode > 0) return ClampToRange<Integer>(std::ceil(X));
  return ClampToRange<Int64>(std::trunc(X + 0.5));
}

Int64 CompareToRange(Int64 V, Int64 V1, Int64 V2) {
  // The bounds are sorted first: 5 against 9 and 3 gives 0.
  const Int64 Lo = V1 < V2 ? V1 : V2, Hi = V1 < V2 ? V2 : V1;
  if (V > Hi) return 1;
  if (V < Lo) return -1;
  return 0;
}

Int64 CompareInt64(Int64 V1, Int64 V2) { return V1 < V2 ? -1 : V1 > V2 ? 1 : 0; }

Int64 CompareInterfaces(const Ref<IxObject>& A, const Ref<IxObject>& B) {
  const auto PA = reinterpret_cast<uintptr_t>(A.Identity()), PB = reinterpret_cast<uintptr_t>(B.Identity());
  return PA < PB ? -1 : PA > PB ? 1 : 0;
}

Int64 CompareTextNilLast(StringView A, StringView B) {
  return CompareTextNilLastBy(A, B, [](StringView X, StringView Y) -> Int64 {
    return CyStringCompareUserInterfaceOnly::CompareIgnoreCase(X, Y);
  });
}
