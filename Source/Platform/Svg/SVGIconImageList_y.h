// The SVG image list of the class library: an image list whose images are
// SVG texts rendered (through QtSvg) at the list's width and height. It
// keeps an item collection with an update bracket (changes inside it are
// rendered once, at the end of the outermost bracket), add and replace
// operations, a per-image rendering hook that derived lists may override,
// and drawing of a rendered image onto a canvas with its transparency.
#pragma once

#include <memory>
#include <vector>

#include "Platform/Gui/Graphics_y.h"
#include "Platform/Gui/ImageList_y.h"

enum class TColorDepth { cdDefault, cd4Bit, cd8Bit, cd16Bit, cd24Bit, cd32Bit };

class TSVGIconImageList : public TCustomImageList {
 public:
  TSVGIconImageList();
  TSVGIconImageList(const TSVGIconImageList&) = delete;
  TSVGIconImageList& operator=(const TSVGIconImageList&) = delete;
  ~TSVGIconImageList() noexcept override;

  Integer getCount() const override;
  const String& getSVGText(Integer Index) const;
  // Adds or replaces an image's SVG text; it is rendered at the end of the
  // update bracket (at once outside one).
  void AddSVG(StringView Text);
  void ReplaceSVG(Integer Index, StringView Text);
  void ClearImages();
  void BeginUpdate();
  void EndUpdate();

  Integer getWidth() const override { return _Width; }
  Integer getHeight() const override { return _Height; }
  void setSize(Integer Width, Integer Height) override;
  // The image list base's drawing: DoDraw.
  void Draw(TCanvas& Canvas, Integer X, Integer Y, Integer Index, bool Enabled) override {
    DoDraw(Index, Canvas, X, Y, 0, Enabled);
  }

  // The rendering settings: the drawing scaled into the image keeping its
  // aspect; the colour the image is cleared to (no colour: transparent);
  // the colour depth; the grey conversion factor (255: none).
  bool AutoViewbox = true;
  TColor ClearColor = NoneColorValue;
  TColorDepth ColorDepth = TColorDepth::cd32Bit;
  uint8_t GrayscaleFactor = 255;

  // After loading from a form: renders every image.
  virtual void Loaded();
  // Renders image Index (a text that is no SVG renders as an empty image).
  virtual void SVGUpdateInternal(Integer Index);
  // Draws rendered image Index at X, Y of Canvas with its transparency.
  virtual void DoDraw(Integer Index, TCanvas& Canvas, Integer X, Integer Y, Integer Style, bool Enabled);

  // Overlays: overlay slot Overlay (0 to 15) shows image ImageIndex;
  // DrawOverlay draws image Index and then the image of slot Overlay over it.
  void Overlay(Integer ImageIndex, Integer Overlay);
  void DrawOverlay(TCanvas& Canvas, Integer X, Integer Y, Integer Index, Integer Overlay, bool Enabled);

  // How many images the list has rendered (a measure for tests), fresh or
  // taken from the pictures already rendered for any list: every list
  // shares them by SVG text, size and rendering settings, so a glyph shown
  // by several lists at one size is parsed and drawn once.
  Integer RenderCount() const { return _RenderCount; }

 protected:
  // Renders image Index now, or at the end of the open bracket.
  void Changed(Integer Index);

 private:
  struct TyImage;
  std::vector<std::unique_ptr<TyImage>> _Images;
  Integer _Width = 16, _Height = 16;
  Integer _UpdateDepth = 0;
  Integer _RenderCount = 0;
  Integer _Overlays[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};
