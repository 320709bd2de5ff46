// The cut-corner box: a filled box with a one-pixel border whose corners are
// square or cut diagonally, a cut being a quarter of the box's height (g).
// The grammar rows frame attribute names with the top-left corner cut,
// element names with the top-right one and type names with all four.
//
// The canvas's brush colour is the fill and its pen colour the border; the
// caller sets both. A cut corner leaves the triangle outside its diagonal
// untouched: the pixel (i, j) of the g × g corner square (counted from the
// corner inward) is untouched for i + j < g, border for i + j = g and fill
// beyond; a square corner has its outer row and column in the border colour.
// A fill of no colour (NoneColorValue) fills nothing. Both colours are put
// back before the call returns, also when drawing raises.
#pragma once

#include "Platform/Gui/Graphics_y.h"
#include "System/Object_y.h"

enum TyTUCCorner : uint8_t { cTopLeft, cTopRight, cBottomLeft, cBottomRight };
// One bit per corner, bit 0 top-left … bit 3 bottom-right.
using TyTUCCorners = uint8_t;
constexpr TyTUCCorners TUCCorner(TyTUCCorner C) { return static_cast<TyTUCCorners>(1u << C); }
constexpr TyTUCCorners TUCAllCorners = 0x0F;

struct IyTUCPainter : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{469AB4F1-72D2-4548-8F13-971DEF741E71}");
  // Rect is (L, T, R, B) with R and B exclusive; TUCCorners names the corners
  // to cut.
  virtual void PaintTUC(TCanvas& Canvas, const TRect& Rect, TyTUCCorners TUCCorners) = 0;
};
Y_REGISTER_INTERFACE(IyTUCPainter);

class CyTUCPainter final : public CyObject, public virtual IyTUCPainter {
 public:
  void PaintTUC(TCanvas& Canvas, const TRect& Rect, TyTUCCorners TUCCorners) override;
};

// The shared painter, made on the first call (it holds no state).
Ref<IyTUCPainter> GetTUCPainter();
