/*
 * Paints small window glyphs and filled arrow triangles through two shared renderer objects, each
 * built on first request and kept in a slot until ReleaseWindowRenderers empties it. The glyph
 * methods fetch a glyph, look up an enabled and a disabled palette colour and hand both to the
 * glyph's Draw; the right arrow goes through the arrow renderer instead. Arrow drawing is written
 * for a class-library canvas, so calls with a drawing-layer canvas pass through OnAdapter, which
 * wraps the canvas and calls the other overload inside a paint.
 */
#include "Controls/Widgets/WindowRenderer_y.h"

#include "Controls/Menus/FontManager_y.h"
#include "Drawing/Canvas_xT.h"
#include "Drawing/GlyphRenderer_y.h"
#include "Drawing/ThemePalette_y.h"
#include "System/Exceptions_y.h"

namespace {

constexpr StringView WindowRendererUnit = u"Source\\Windows\\Controls\\WindowRenderer_y";
constexpr Integer AssertNoCanvasOffsets = 37;

// Runs Draw on a class-library canvas over Canvas's device, inside a paint
// of Canvas; the canvas must have no origin offsets. The paint ends also
// when Draw or the check fails.
template <class F>
void OnAdapter(const Ref<IxCanvas>& Canvas, F Draw) {
  Canvas->BeginPaint(0, true, nullptr);
  try {
    // The adapter lives inside the try block, so it is destroyed before EndPaint on the normal
    // path and on the failing one.
    TCanvasAdapter Adapter(Canvas);
    // Draw gets its coordinates with no correction for an origin, hence the demand for zero
    // offsets.
    yAssert(Canvas->getXOffset() == 0 && Canvas->getYOffset() == 0, WindowRendererUnit, AssertNoCanvasOffsets);
    Draw(static_cast<TCanvas&>(Adapter));
  } catch (...) {
    Canvas->EndPaint(true, nullptr);
    throw;
  }
  Canvas->EndPaint(true, nullptr);
}

class CyArrowRendererArrow final : public CyObject, public virtual IyArrowRendererArrow {
 public:
  explicit CyArrowRendererArrow(TScrollDirection D) : _ScrollDirection(D) {}
  void Draw(TCanvas& Canvas, Integer X, Integer Y, Integer Size, TColor Color) override {
    // Line reads its colour back from the pen for the end pixel, so the pen has to carry Color for
    // the whole of DrawArrow.
    const TColor Old = Canvas.Pen().getColor();
    Canvas.Pen().setColor(Color);
    try {
      DrawArrow(Canvas, X, Y - 1, Size);
    } catch (...) {
      Canvas.Pen().setColor(Old);
      throw;
    }
    Canvas.Pen().setColor(Old);
  }
  void Draw(const Ref<IxCanvas>& Canvas, Integer X, Integer Y, Integer Size, TColor Color) override {
    OnAdapter(Canvas, [&](TCanvas& C) { Draw(C, X, Y, Size, Color); });
  }
  TScrollDirection getScrollDirection() override { return _ScrollDirection; }

 private:
  // The filled triangle of the class library's DrawArrow, drawn line by
  // line (each line with its end point).
  void Line(TCanvas& C, Integer X1, Integer Y1, Integer X2, Integer Y2) {
    C.MoveTo(X1, Y1);
    C.LineTo(X2, Y2);
    // LineTo stops short of its end point, so that pixel is set by hand. In a line of zero length,
    // such as a triangle's tip, it is the only pixel drawn.
    C.setPixels(X2, Y2, C.Pen().getColor());
  }
  void DrawArrow(TCanvas& C, Integer X, Integer Y, Integer S) {
    // The bound is inclusive: S + 1 steps. Left and right arrows draw two mirrored rows per step,
    // which meet in the middle row at I = S. For sdRight at (10, 10) with S = 2, rows 10 and 14
    // cover x = 10, rows 11 and 13 cover 10 to 11, and row 12 covers 10 to 12. A negative S draws
    // nothing.
    for (Integer I = 0; I <= S; ++I) switch (_ScrollDirection) {
        case sdLeft:
          Line(C, X + S - I, Y + I, X + S, Y + I), Line(C, X + S - I, Y + 2 * S - I, X + S, Y + 2 * S - I);
          break;
        case sdRight:
          Line(C, X, Y + I, X + I, Y + I), Line(C, X, Y + 2 * S - I, X + I, Y + 2 * S - I);
          break;
        case sdUp:
          Line(C, X + I, Y + S - I, X + 2 * S - I, Y + S - I);
          break;
        case sdDown:
          Line(C, X + I, Y + I, X + 2 * S - I, Y + I);
          break;
      }
  }
  TScrollDirection _ScrollDirection;
};

class CyArrowRenderer final : public CyObject, public virtual IyArrowRenderer {
 public:
  Ref<IyArrowRendererArrow> getLeftArrow() override { return _LeftArrow; }
  Ref<IyArrowRendererArrow> getUpArrow() override { return _UpArrow; }
  Ref<IyArrowRendererArrow> getRightArrow() override { return _RightArrow; }
  Ref<IyArrowRendererArrow> getDownArrow() override { return _DownArrow; }

 private:
  Ref<IyArrowRendererArrow> _LeftArrow = New<CyArrowRendererArrow>(sdLeft), _UpArrow = New<CyArrowRendererArrow>(sdUp),
                            _RightArrow = New<CyArrowRendererArrow>(sdRight),
                            _DownArrow = New<CyArrowRendererArrow>(sdDown);
};

class CyWindowRenderer final : public CyObject, public virtual IyWindowRenderer {
 public:
  void PaintRightArrow(const Ref<IxCanvas>& Canvas, Integer X, Integer Y, Integer Size, TColor Color) override {
    OnAdapter(Canvas, [&](TCanvas& C) { PaintRightArrow(C, X, Y, Size, Color); });
  }
  void PaintRightArrow(TCanvas& C, Integer X, Integer Y, Integer Size, TColor Color) override {
    // The arrow's own Draw takes one more off Y, so a request at (10, 10) starts the triangle at
    // (8, 7).
    ArrowRenderer()->getRightArrow()->Draw(C, X - 2, Y - 2, Size, Color);
  }
  void PaintCloseButton(TCanvas& C, const TRect& R, bool A, bool H, bool P) override {
    Glyph(GetGlyphRenderer()->getCloseButton(), C, R, A, H, P, 16, 17);
  }
  void PaintCloseButtonDirty(TCanvas& C, const TRect& R, bool A, bool H, bool P) override {
    // A hot or pressed button shows the plain close glyph, so the modified mark appears only while
    // the button is at rest.
    Glyph(H || P ? GetGlyphRenderer()->getCloseButton() : GetGlyphRenderer()->getCloseButtonDirty(), C, R, A, H, P, 16,
          17);
  }
  void PaintDockButton(TCanvas& C, const TRect& R, bool A, bool H, bool P) override {
    Glyph(GetGlyphRenderer()->getDockButton(), C, R, A, H, P, 18, 19);
  }
  void PaintFloatButton(TCanvas& C, const TRect& R, bool A, bool H, bool P) override {
    Glyph(GetGlyphRenderer()->getFloatButton(), C, R, A, H, P, 20, 21);
  }
  void PaintLeftScrollButton(const Ref<IxCanvas>& C, const TRect& R, bool A) override {
    // The Glyph helper takes a TCanvas, so this form looks up its colours itself; keep the indices
    // equal to those of the overload below.
    GetGlyphRenderer()->getLeftArrow()->Draw(C, R, A, false, false, ThemePalette()[22], ThemePalette()[23]);
  }
  void PaintLeftScrollButton(TCanvas& C, const TRect& R, bool A) override {
    Glyph(GetGlyphRenderer()->getLeftArrow(), C, R, A, false, false, 22, 23);
  }
  void PaintRightScrollButton(const Ref<IxCanvas>& C, const TRect& R, bool A) override {
    GetGlyphRenderer()->getRightArrow()->Draw(C, R, A, false, false, ThemePalette()[22], ThemePalette()[23]);
  }
  void PaintRightScrollButton(TCanvas& C, const TRect& R, bool A) override {
    Glyph(GetGlyphRenderer()->getRightArrow(), C, R, A, false, false, 22, 23);
  }
  TSize GetRightArrowSize() override { return TSize{3, G()}; }
  TSize GetCloseButtonSize() override { return TSize{G(), G()}; }
  TSize GetDockButtonSize() override { return TSize{G(), G()}; }
  TSize GetFloatButtonSize() override { return TSize{G(), G()}; }
  TSize GetLeftScrollButtonSize() override { return TSize{G(), G()}; }
  TSize GetRightScrollButtonSize() override { return TSize{G(), G()}; }

 private:
  // Asked for on each call and not stored here, so the size getters follow whatever the font
  // manager currently answers.
  static Integer G() { return FontManager()->getSmallGlyphSizes(MenuFontID); }
  static void Glyph(const Ref<IyGlyphRendererGlyph>& Glyph, TCanvas& C, const TRect& R, bool A, bool H, bool P,
                    int Enabled, int Disabled) {
    Glyph->Draw(C, R, A, H, P, ThemePalette()[Enabled], ThemePalette()[Disabled]);
  }
};

Ref<IyArrowRenderer>& ArrowSlot() {
  static Ref<IyArrowRenderer> S;
  return S;
}
Ref<IyWindowRenderer>& WindowSlot() {
  static Ref<IyWindowRenderer> S;
  return S;
}

}  // namespace

Ref<IyArrowRenderer> ArrowRenderer() {
  // After a release the next call builds a fresh renderer, so callers should fetch it here when
  // they need it.
  if (!ArrowSlot()) ArrowSlot() = New<CyArrowRenderer>();
  return ArrowSlot();
}

Ref<IyWindowRenderer> WindowRenderer() {
  if (!WindowSlot()) WindowSlot() = New<CyWindowRenderer>();
  return WindowSlot();
}

void ReleaseWindowRenderers() {
  ArrowSlot() = nullptr;
  WindowSlot() = nullptr;
}
