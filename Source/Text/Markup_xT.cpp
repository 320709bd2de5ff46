#include "Text/Markup_xT.h"

#include "System/Exceptions_y.h"

Ref<IxMarkupPoint> TxMarkupPoint::Create(IxMarkupPositions* MarkupDocument, Int64 C, Int64 L) {
  return New<TxMarkupPoint>(MarkupDocument, C, L);
}

Ref<IxMarkupPoint> TxMarkupPoint::Create(Int64 C, Int64 L) { return New<TxMarkupPoint>(C, L); }

Int64 TxMarkupPoint::Compare(IxMarkupPoint* MarkupPoint1, IxMarkupPoint* MarkupPoint2) {
  return Compare(MarkupPoint1->getPoint64(), MarkupPoint2->getPoint64());
}

Int64 TxMarkupPoint::CompareSignOnly(IxMarkupPoint* MarkupPoint1, IxMarkupPoint* MarkupPoint2) {
  return CompareSignOnly(MarkupPoint1->getPoint64(), MarkupPoint2->getPoint64());
}

Int64 TxMarkupPoint::CompareSignOnly(IxMarkupPoint* MarkupPoint, IxMarkupPoint* MarkupPoint1,
                                     IxMarkupPoint* MarkupPoint2, bool Include1, bool Include2) {
  return CompareSignOnly(MarkupPoint->getPoint64(), MarkupPoint1->getPoint64(), MarkupPoint2->getPoint64(), Include1,
                         Include2);
}

Int64 TxMarkupPoint::CompareSignOnly(const TPoint64& P, const TPoint64& P1, const TPoint64& P2, bool Include1,
                                     bool Include2) noexcept {
  const TPoint64& Lo = Min(P1, P2);
  const TPoint64& Hi = Max(P1, P2);
  Int64 Result = 0;
  // The later end is tested last and wins: for an empty range and a point on
  // it, only both ends included give "inside".
  const Int64 ToLo = CompareSignOnly(P, Lo);
  if (Include1 ? ToLo < 0 : ToLo <= 0) Result = -1;
  const Int64 ToHi = CompareSignOnly(P, Hi);
  if (Include2 ? ToHi > 0 : ToHi >= 0) Result = 1;
  return Result;
}

Ref<IxMarkupPoint> TxMarkupPoint::Min(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2) {
  return CompareSignOnly(MarkupPoint1.get(), MarkupPoint2.get()) <= 0 ? MarkupPoint1 : MarkupPoint2;
}

Ref<IxMarkupPoint> TxMarkupPoint::Max(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2) {
  return CompareSignOnly(MarkupPoint1.get(), MarkupPoint2.get()) <= 0 ? MarkupPoint2 : MarkupPoint1;
}

TPoint TxMarkupPoint::getPoint() { return TPoint{static_cast<Integer>(_C), static_cast<Integer>(_L)}; }
TPoint64 TxMarkupPoint::getPoint64() { return TPoint64{_C, _L}; }
Int64 TxMarkupPoint::getC() { return _C; }
Int64 TxMarkupPoint::getL() { return _L; }
Int64 TxMarkupPoint::getLine() { return _L; }
Int64 TxMarkupPoint::getLinepos() { return _C; }

// The document's factory takes 32-bit values: Clone and getMarkupPoint work
// within that range.
Ref<IxMarkupPoint> TxMarkupPoint::Clone() {
  if (!_MarkupDocumentPtr) return Create(nullptr, static_cast<Integer>(_C), static_cast<Integer>(_L));
  return _MarkupDocumentPtr->CreateMarkupPoint(static_cast<Integer>(_C), static_cast<Integer>(_L));
}

Ref<IxMarkupPoint> TxMarkupPoint::getMarkupPoint(Int64 dC, Int64 dL) {
  const auto C = static_cast<Integer>(static_cast<uint32_t>(_C) + static_cast<uint32_t>(dC));
  const auto L = static_cast<Integer>(static_cast<uint32_t>(_L) + static_cast<uint32_t>(dL));
  if (!_MarkupDocumentPtr) return Create(nullptr, C, L);
  return _MarkupDocumentPtr->CreateMarkupPoint(C, L);
}

Ref<IxMarkupPoint> TxMarkupPoint::getPrev() {
  constexpr Integer AssertDocument = 1;
  yAssert(_MarkupDocumentPtr != nullptr, u"Source\\Text\\Markup_xT", AssertDocument);
  const auto C = static_cast<Integer>(_C), L = static_cast<Integer>(_L);
  if (!_MarkupDocumentPtr->getIsBeginOfLine(C, L)) return Create(_MarkupDocumentPtr, _C - 1, _L);
  if (_MarkupDocumentPtr->getIsFirstLine(L)) return nullptr;
  return Create(_MarkupDocumentPtr, _MarkupDocumentPtr->getTailOfLine(L - 1), _L - 1);
}

Ref<IxMarkupPoint> TxMarkupPoint::getNext() {
  constexpr Integer AssertDocument = 2;
  yAssert(_MarkupDocumentPtr != nullptr, u"Source\\Text\\Markup_xT", AssertDocument);
  const auto C = static_cast<Integer>(_C), L = static_cast<Integer>(_L);
  if (!_MarkupDocumentPtr->getIsEndOfLine(C, L)) return Create(_MarkupDocumentPtr, _C + 1, _L);
  if (_MarkupDocumentPtr->getIsLastLine(L)) return nullptr;
  return Create(_MarkupDocumentPtr, _MarkupDocumentPtr->getHeadOfLine(L + 1), _L + 1);
}
