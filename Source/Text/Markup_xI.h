// The interfaces of the markup document that the other layers see. So far:
// the markup point, a position (line, linepos) of a document.
//
// Lines and lineposes count from 1; a linepos names the place before that
// UTF-16 code unit, so on a line of n code units lineposes run from 1 to
// n + 1. A point is a value: it never changes and does not follow edits.
#pragma once

#include "System/Object_xT.h"

// The markup document a point belongs to; declared with the document.
struct IxMarkupDocument;

struct IxMarkupPoint : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{6E1C4A52-9D0B-4F37-A8E2-53B7C19D40F6}");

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
