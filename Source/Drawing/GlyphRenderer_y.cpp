/*
 * Draws window-button glyphs from SVG resources recoloured for the caller. Each glyph loads its
 * eight state drawings into one list per look; a draw picks the list, adjusts it to colours and
 * size, and lets it render what is out of date. A lazily made renderer holds the glyphs in a
 * static slot until it is released.
 */
#include "Drawing/GlyphRenderer_y.h"

#include "Drawing/Canvas_xT.h"
#include "Drawing/GlyphResources_y.h"
#include "Drawing/ThemePalette_y.h"
#include "System/Exceptions_y.h"

namespace {

// The order must agree with GlyphIndex: active and pressed without hot is 4 + 1 = 5, and entry 5
// is "_101".
constexpr const Char* StateSuffixes[] = {u"_000", u"_001", u"_010", u"_011", u"_100", u"_101", u"_110", u"_111"};

// Adjust checks exactly these four settings and raises when one differs, so each list that is
// drawn from needs them.
void SetRendering(TySVGImageList& List) {
  List.AutoViewbox = true;
  List.ClearColor = NoneColorValue;
  List.ColorDepth = TColorDepth::cd32Bit;
  List.GrayscaleFactor = 255;
}

class CyGlyphRendererGlyph final : public CyObject, public virtual IyGlyphRendererGlyph {
 public:
  explicit CyGlyphRendererGlyph(StringView Base) {
    TySVGImageList Drawings;
    Drawings.BeginUpdate();
    SetRendering(Drawings);
    for (const Char* Suffix : StateSuffixes) Drawings.AddSVG(GlyphResource(String(Base) + Suffix));
    Drawings.EndUpdate();
    // Add takes over the texts only, so Drawings can go away with the constructor. Each list then
    // holds 16 images for the 8 drawings, an enabled and a disabled one of each.
    for (TySVGImageList* List : {&_DarkSVGImageList, &_LightSVGImageList}) {
      List->BeginUpdate();
      SetRendering(*List);
      List->Add(Drawings);
      List->EndUpdate();
    }
  }

  void Draw(const Ref<IxCanvas>& Canvas, const TRect& Rect, bool IsActive, bool IsHot, bool IsPressed,
            TColor EnabledColor, TColor DisabledColor) override {
    Canvas->BeginPaint(0, true, nullptr);
    // The adapter lives inside the try block, so it is gone before EndPaint runs, whether the
    // drawing succeeds or raises.
    try {
      TCanvasAdapter Adapter(Canvas);
      Draw(Adapter, Canvas->Canvas2Window(Rect), IsActive, IsHot, IsPressed, EnabledColor, DisabledColor);
    } catch (...) {
      Canvas->EndPaint(true, nullptr);
      throw;
    }
    Canvas->EndPaint(true, nullptr);
  }

  void Draw(TCanvas& Canvas, const TRect& Rect, bool IsActive, bool IsHot, bool IsPressed, TColor EnabledColor,
            TColor DisabledColor) override {
    TySVGImageList& List = getSVGImageList(GetThemeDarkMode());
    // Only the width counts; the glyph is drawn square. The list keeps one size and one colour
    // pair at a time, so callers alternating between two have their drawings rendered anew.
    List.Adjust(EnabledColor, DisabledColor, Rect.Right - Rect.Left);
    // Active serves twice, in the index and as the enabled state: active and hot draws image 6 in
    // EnabledColor, inactive and hot draws drawing 2 in DisabledColor.
    List.Draw(Canvas, Rect.Left, Rect.Top, GlyphIndex(IsActive, IsHot, IsPressed), IsActive);
  }

  TySVGImageList& getSVGImageList(bool Dark) override { return Dark ? _DarkSVGImageList : _LightSVGImageList; }

 private:
  TySVGImageList _DarkSVGImageList, _LightSVGImageList;
};

class CyGlyphRenderer final : public CyObject, public virtual IyGlyphRenderer {
 public:
  CyGlyphRenderer()
      : _CloseButton(NewGlyphRendererGlyph(u"CloseButton")),
        _CloseButtonDirty(NewGlyphRendererGlyph(u"CloseButtonDirty")),
        _DockButton(NewGlyphRendererGlyph(u"DockButton")),
        _FloatButton(NewGlyphRendererGlyph(u"FloatButton")),
        _MinButton(NewGlyphRendererGlyph(u"MinButton")),
        _PlusButton(NewGlyphRendererGlyph(u"PlusButton")),
        _LeftArrow(NewGlyphRendererGlyph(u"LeftArrow")),
        _RightArrow(NewGlyphRendererGlyph(u"RightArrow")) {}
  Ref<IyGlyphRendererGlyph> getCloseButton() override { return _CloseButton; }
  Ref<IyGlyphRendererGlyph> getCloseButtonDirty() override { return _CloseButtonDirty; }
  Ref<IyGlyphRendererGlyph> getDockButton() override { return _DockButton; }
  Ref<IyGlyphRendererGlyph> getFloatButton() override { return _FloatButton; }
  Ref<IyGlyphRendererGlyph> getMinButton() override { return _MinButton; }
  Ref<IyGlyphRendererGlyph> getPlusButton() override { return _PlusButton; }
  Ref<IyGlyphRendererGlyph> getLeftArrow() override { return _LeftArrow; }
  Ref<IyGlyphRendererGlyph> getRightArrow() override { return _RightArrow; }

 private:
  Ref<IyGlyphRendererGlyph> _CloseButton, _CloseButtonDirty, _DockButton, _FloatButton, _MinButton, _PlusButton,
      _LeftArrow, _RightArrow;
};

Ref<IyGlyphRenderer>& RendererSlot() {
  static Ref<IyGlyphRenderer> Slot;
  return Slot;
}

}  // namespace

String GlyphResource(StringView Name) {
  for (int I = 0; I < GlyphResourceCount; ++I)
    if (Name == GlyphResourceTable[I].Name) return GlyphResourceTable[I].Text;
  throw QuillException(u"Resource %s not found.", {String(Name)});
}

Ref<IyGlyphRendererGlyph> NewGlyphRendererGlyph(StringView Base) { return New<CyGlyphRendererGlyph>(Base); }

Ref<IyGlyphRenderer> GetGlyphRenderer() {
  auto& Slot = RendererSlot();
  // If a resource is missing, the constructor raises and the slot stays nil, so the next call
  // tries again.
  if (!Slot) Slot = New<CyGlyphRenderer>();
  return Slot;
}

// Glyphs still held elsewhere live on through their references; the next GetGlyphRenderer builds a
// new renderer.
void ReleaseGlyphRenderer() { RendererSlot() = nullptr; }
