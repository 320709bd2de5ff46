// TxMarkupPoint: one position of a markup document, and the ordering of
// positions that the whole editor uses.
//
// Points are ordered by line, then by linepos. The class operations come in
// two forms: over point objects, and over plain (linepos, line) values for
// callers that compare many positions without making objects.
#pragma once

#include "Text/Markup_xI.h"

class TxMarkupPoint final : public TxObject, public virtual IxMarkupPoint {
 public:
  // A point at linepos C on line L of MarkupDocument (which may be nil). The
  // document is not kept alive by the point. Nothing is checked or clamped.
  TxMarkupPoint(IxMarkupPositions* MarkupDocument, Int64 C, Int64 L) noexcept
      : _MarkupDocumentPtr(MarkupDocument), _C(C), _L(L) {}
  TxMarkupPoint(Int64 C, Int64 L) noexcept : TxMarkupPoint(nullptr, C, L) {}

  static Ref<IxMarkupPoint> Create(IxMarkupPositions* MarkupDocument, Int64 C, Int64 L);
  static Ref<IxMarkupPoint> Create(Int64 C, Int64 L);

  // Line of MarkupPoint1 minus line of MarkupPoint2 when they differ, else
  // the difference of the lineposes: a difference, not a sign.
  static Int64 Compare(IxMarkupPoint* MarkupPoint1, IxMarkupPoint* MarkupPoint2);
  // The sign of Compare: -1, 0 or 1.
  static Int64 CompareSignOnly(IxMarkupPoint* MarkupPoint1, IxMarkupPoint* MarkupPoint2);
  // -1, 0 or 1 as MarkupPoint lies before, inside or after the range between
  // the smaller and the larger of MarkupPoint1 and MarkupPoint2. Include1 says
  // whether the earlier end belongs to the range, Include2 the later end,
  // whatever the order of the arguments.
  static Int64 CompareSignOnly(IxMarkupPoint* MarkupPoint, IxMarkupPoint* MarkupPoint1, IxMarkupPoint* MarkupPoint2,
                               bool Include1, bool Include2);
  // One of the two given objects, no copy: Min answers MarkupPoint1 and Max
  // MarkupPoint2 for equal points.
  static Ref<IxMarkupPoint> Min(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2);
  static Ref<IxMarkupPoint> Max(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2);

  // The same orderings over values: X is the linepos, Y the line.
  static Int64 Compare(const TPoint64& P1, const TPoint64& P2) noexcept {
    return P1.Y != P2.Y ? P1.Y - P2.Y : P1.X - P2.X;
  }
  static Int64 CompareSignOnly(const TPoint64& P1, const TPoint64& P2) noexcept {
    if (P1.Y != P2.Y) return P1.Y < P2.Y ? -1 : 1;
    return P1.X < P2.X ? -1 : P1.X > P2.X ? 1 : 0;
  }
  static Int64 CompareSignOnly(const TPoint64& P, const TPoint64& P1, const TPoint64& P2, bool Include1,
                               bool Include2) noexcept;
  static const TPoint64& Min(const TPoint64& P1, const TPoint64& P2) noexcept {
    return CompareSignOnly(P1, P2) <= 0 ? P1 : P2;
  }
  static const TPoint64& Max(const TPoint64& P1, const TPoint64& P2) noexcept {
    return CompareSignOnly(P1, P2) <= 0 ? P2 : P1;
  }

  Ref<IxMarkupPoint> Clone() override;
  Ref<IxMarkupPositions> getMarkupDocument() override { return Ref<IxMarkupPositions>(_MarkupDocumentPtr); }
  Ref<IxMarkupPoint> getMarkupPoint(Int64 dC, Int64 dL) override;
  Ref<IxMarkupPoint> getPrev() override;
  Ref<IxMarkupPoint> getNext() override;
  TPoint getPoint() override;
  TPoint64 getPoint64() override;
  Int64 getC() override;
  Int64 getL() override;
  Int64 getLine() override;
  Int64 getLinepos() override;

  // The document the point belongs to, nil when it was made without one.
  IxMarkupPositions* MarkupDocumentPtr() const noexcept { return _MarkupDocumentPtr; }

 protected:
  ~TxMarkupPoint() override = default;

 private:
  IxMarkupPositions* _MarkupDocumentPtr;
  Int64 _C;
  Int64 _L;
};
