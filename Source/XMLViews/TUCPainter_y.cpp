/*
 * Paints the box in three steps: a plus-shaped fill, the four straight edges, then the corner
 * squares pixel by pixel. A guard holds the canvas's two colours, which serve as the fill and
 * border for the whole paint.
 */
#include "XMLViews/TUCPainter_y.h"

namespace {

// Puts the brush and pen colours back on every path out of the paint.
class TyTUCColorsGuard {
 public:
  // The guard must be made before the pen is changed, since it takes the border colour from the
  // pen.
  explicit TyTUCColorsGuard(TCanvas& Canvas)
      : _Canvas(Canvas), _Fill(Canvas.Brush().getColor()), _Border(Canvas.Pen().getColor()) {}
  ~TyTUCColorsGuard() {
    _Canvas.Brush().setColor(_Fill);
    _Canvas.Pen().setColor(_Border);
  }
  TyTUCColorsGuard(const TyTUCColorsGuard&) = delete;
  TyTUCColorsGuard& operator=(const TyTUCColorsGuard&) = delete;
  TColor Fill() const { return _Fill; }
  TColor Border() const { return _Border; }

 private:
  TCanvas& _Canvas;
  const TColor _Fill, _Border;
};

void SetTUCPixel(TCanvas& Canvas, Integer X, Integer Y, TColor Color) {
  if (Color != NoneColorValue) Canvas.setPixels(X, Y, Color);
}

}  // namespace

void CyTUCPainter::PaintTUC(TCanvas& Canvas, const TRect& Rect, TyTUCCorners TUCCorners) {
  const Integer L = Rect.Left, T = Rect.Top, R = Rect.Right, B = Rect.Bottom;
  // Integer division: a height of 18 gives 4, a height under 4 gives 0 and so a plain box without
  // corner squares.
  const Integer g = (B - T) / 4;
  const TyTUCColorsGuard Colors(Canvas);
  const TColor Fill = Colors.Fill(), Border = Colors.Border();
  // The pen takes the fill colour so that the outlines of the three rectangles do not show inside
  // the box.
  Canvas.Pen().setColor(Fill);
  if (Fill != NoneColorValue) {
    Canvas.Rectangle(L + g, T, R - g, T + g);
    Canvas.Rectangle(L, T + g, R, B - g);
    Canvas.Rectangle(L + g, B - g, R - g, B);
  }
  Canvas.Pen().setColor(Border);
  // LineTo leaves out its end point, so the edge stops at R - g - 1. With g = 4 a cut has border
  // pixels (3,1), (2,2) and (1,3), which join the edges at (4,0) and (0,4).
  Canvas.MoveTo(L + g, T);
  Canvas.LineTo(R - g, T);
  Canvas.MoveTo(L + g, B - 1);
  Canvas.LineTo(R - g, B - 1);
  Canvas.MoveTo(L, T + g);
  Canvas.LineTo(L, B - g);
  Canvas.MoveTo(R - 1, T + g);
  Canvas.LineTo(R - 1, B - g);
  if (g <= 0) return;
  // The colour of pixel (i, j) of a corner square; NoneColorValue leaves it.
  auto CornerColor = [&](TyTUCCorner Corner, Integer i, Integer j) -> TColor {
    if (TUCCorners & TUCCorner(Corner)) {
      const Integer s = i + j;
      if (s < g) return NoneColorValue;
      return s == g ? Border : Fill;
    }
    return (i == 0 || j == 0) ? Border : Fill;
  };
  for (Integer i = 0; i < g; ++i)
    for (Integer j = 0; j < g; ++j) {
      SetTUCPixel(Canvas, L + i, T + j, CornerColor(cTopLeft, i, j));
      SetTUCPixel(Canvas, R - 1 - i, T + j, CornerColor(cTopRight, i, j));
      SetTUCPixel(Canvas, L + i, B - 1 - j, CornerColor(cBottomLeft, i, j));
      SetTUCPixel(Canvas, R - 1 - i, B - 1 - j, CornerColor(cBottomRight, i, j));
    }
}

Ref<IyTUCPainter> GetTUCPainter() {
  static const Ref<IyTUCPainter> Painter = New<CyTUCPainter>();
  return Painter;
}
