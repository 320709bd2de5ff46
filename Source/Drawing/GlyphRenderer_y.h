// Window-button glyphs: the caption buttons of tool windows and editor tabs
// (close, close of a modified document, dock, float), the folding marks
// (minimise chevron, plus) and the scroll arrows of tab rows.
//
// Each glyph has eight drawings, one per combination of the states active,
// hot and pressed (index active × 4 + hot × 2 + pressed; resources
// "<Base>_<active><hot><pressed>", GlyphResources_y.h), held in two SVG
// image lists, one for the dark and one for the light look, so that a
// switch of the look does not re-render the other look's images. Drawing
// picks the list of the theme palette's look (`GetThemeDarkMode`), adjusts
// it to the caller's colours and the rectangle's width, and draws the
// state's drawing enabled when the window is active, in the disabled
// colour otherwise. Each drawing is rendered once per look, colour pair
// and size.
//
// `GetGlyphRenderer` makes the process-wide renderer on first use (all
// eight glyphs); `ReleaseGlyphRenderer` drops it. Main thread only.
#pragma once

#include "Drawing/Canvas_xI.h"
#include "Drawing/SVGImageList_y.h"
#include "System/Object_y.h"

struct IyGlyphRendererGlyph : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6C2A0E95-3B71-4D8F-A4E6-9F15D3B08C27}");
  // Rect in canvas coordinates.
  virtual void Draw(const Ref<IxCanvas>& Canvas, const TRect& Rect, bool IsActive, bool IsHot, bool IsPressed,
                    TColor EnabledColor, TColor DisabledColor) = 0;
  // Rect in window coordinates.
  virtual void Draw(TCanvas& Canvas, const TRect& Rect, bool IsActive, bool IsHot, bool IsPressed, TColor EnabledColor,
                    TColor DisabledColor) = 0;
  // The list of one look (for tests and measurements).
  virtual TySVGImageList& getSVGImageList(bool Dark) = 0;
};
Y_REGISTER_INTERFACE(IyGlyphRendererGlyph);

struct IyGlyphRenderer : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{B15E7F38-0A94-4C62-8D3B-E72C4A6F9150}");
  virtual Ref<IyGlyphRendererGlyph> getCloseButton() = 0;
  virtual Ref<IyGlyphRendererGlyph> getCloseButtonDirty() = 0;
  virtual Ref<IyGlyphRendererGlyph> getDockButton() = 0;
  virtual Ref<IyGlyphRendererGlyph> getFloatButton() = 0;
  virtual Ref<IyGlyphRendererGlyph> getMinButton() = 0;
  virtual Ref<IyGlyphRendererGlyph> getPlusButton() = 0;
  virtual Ref<IyGlyphRendererGlyph> getLeftArrow() = 0;
  virtual Ref<IyGlyphRendererGlyph> getRightArrow() = 0;
};
Y_REGISTER_INTERFACE(IyGlyphRenderer);

// The glyph of resource base name Base ("CloseButton").
Ref<IyGlyphRendererGlyph> NewGlyphRendererGlyph(StringView Base);
// The drawing index of a state.
constexpr Integer GlyphIndex(bool IsActive, bool IsHot, bool IsPressed) {
  return (IsActive ? 4 : 0) + (IsHot ? 2 : 0) + (IsPressed ? 1 : 0);
}

Ref<IyGlyphRenderer> GetGlyphRenderer();
void ReleaseGlyphRenderer();
