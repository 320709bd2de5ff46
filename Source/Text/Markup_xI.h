// The interfaces of the markup document that the other layers see. So far:
// the markup point, a position (line, linepos) of a document.
//
// Lines and lineposes count from 1; a linepos names the place before that
// UTF-16 code unit, so on a line of n code units lineposes run from 1 to
// n + 1. A point is a value: it never changes and does not follow edits.
#pragma once

#include "System/Object_xT.h"

struct IxMarkupPoint;

// The position queries of a markup document that a point needs to copy
// itself and to step across line ends. The markup document
// (Markup/MarkupDocument_xI.h) derives from it; a point keeps this
// base as a plain pointer that does not keep the document alive.
struct IxMarkupPositions : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{2F6B8D14-7C3A-4E59-9A1D-0E4C6B8F2A73}");
  virtual Ref<IxMarkupPoint> CreateMarkupPoint(Integer C, Integer L) = 0;
  virtual bool getIsBeginOfLine(Integer C, Integer L) = 0;
  virtual bool getIsEndOfLine(Integer C, Integer L) = 0;
  virtual bool getIsFirstLine(Integer L) = 0;
  virtual bool getIsLastLine(Integer L) = 0;
  virtual Integer getHeadOfLine(Integer L) = 0;
  virtual Integer getTailOfLine(Integer L) = 0;
};
Y_REGISTER_INTERFACE(IxMarkupPositions);

struct IxMarkupPoint : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{6E1C4A52-9D0B-4F37-A8E2-53B7C19D40F6}");
  // A new point at the same place, made by the document (both coordinates
  // truncated to 32 bits).
  virtual Ref<IxMarkupPoint> Clone() = 0;
  // The document (nil for a point made without one).
  virtual Ref<IxMarkupPositions> getMarkupDocument() = 0;
  // A new point dC lineposes and dL lines away, sums formed in 32 bits; not
  // clamped, so it may lie outside the document.
  virtual Ref<IxMarkupPoint> getMarkupPoint(Int64 dC, Int64 dL) = 0;
  // The neighbouring position across line ends; nil at the start or the end
  // of the document.
  virtual Ref<IxMarkupPoint> getPrev() = 0;
  virtual Ref<IxMarkupPoint> getNext() = 0;

  // X = linepos, Y = line, each truncated to 32 bits.
  virtual TPoint getPoint() = 0;
  // X = linepos, Y = line.
  virtual TPoint64 getPoint64() = 0;
  // The linepos.
  virtual Int64 getC() = 0;
  // The line.
  virtual Int64 getL() = 0;
  virtual Int64 getLine() = 0;
  virtual Int64 getLinepos() = 0;
};
Y_REGISTER_INTERFACE(IxMarkupPoint);
