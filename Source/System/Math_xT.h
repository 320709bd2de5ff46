// Rounding by a chosen direction and three-way comparisons (-1, 0, 1) of
// integers, ranges, object identities and display texts.
//
// CompareTextNilLast compares through the ICU collator.
#pragma once

#include "System/Object_xI.h"

// X made an integer: downward for Mode < 0, to the nearer integer for
// Mode = 0 (the integer part of X + 0.5, so halves go up for X >= 0 and
// -2.7 gives -2), upward for Mode > 0. The directed modes answer a 32-bit
// value; results beyond the range are clamped to it, and NaN gives 0.
Int64 RoundByMode(double X, Int64 Mode);

// Where V lies against the closed range between V1 and V2 (either order).
Int64 CompareToRange(Int64 V, Int64 V1, Int64 V2);
Int64 CompareInt64(Int64 V1, Int64 V2);
// The order of two references by the address of their objects; nil first.
Int64 CompareInterfaces(const Ref<IxObject>& A, const Ref<IxObject>& B);
// Display order of two texts in the user's locale, case ignored, with empty
// texts last; each text counts up to its first U+0000.
Int64 CompareTextNilLast(StringView A, StringView B);
// The rule of CompareTextNilLast with CompareTexts ordering two non-empty
// texts (each cut at its first U+0000; the sign of its answer decides) in
// place of the current display order: for an order that keeps one collation.
template <class TyCompareTexts>
Int64 CompareTextNilLastBy(StringView A, StringView B, const TyCompareTexts& CompareTexts) {
  if (A.empty()) return B.empty() ? 0 : 1;
  if (B.empty()) return -1;
  const Int64 R = CompareTexts(A.substr(0, A.find(u'\0')), B.substr(0, B.find(u'\0')));
  return R < 0 ? -1 : R > 0 ? 1 : 0;
}
