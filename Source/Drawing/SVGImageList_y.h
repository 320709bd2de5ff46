// The system's icon list: master SVG texts drawn in the placeholder colour
// "#242424", each rendered twice, recoloured with an enabled and with a
// disabled colour. A managed list of N icons holds 2N images: image i is
// icon i enabled, image N + i icon i disabled. Rendering is lazy: an image
// is recoloured and rendered when first drawn after a change of colour or
// size (or by UpdateAll), whichever way it is drawn (Draw by icon and
// state, DoDraw by image). Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "Platform/Svg/SVGIconImageList_y.h"

enum class TySVGImageListImageSize { isFixed, isLarge, isSmall };

// A colour as its SVG text: "#" and red, green, blue as two upper-case
// hexadecimal digits each (system colours are not resolved).
String SVGColorText(TColor Color);

class TySVGImageList : public TSVGIconImageList {
 public:
  TySVGImageList() = default;
  ~TySVGImageList() noexcept override;

  void Loaded() override;
  // Makes this empty list a managed copy of the icons of the unmanaged Source.
  void Add(const TySVGImageList& Source);
  // Makes this empty list a managed copy of the managed Source.
  void Clone(const TySVGImageList& Source);
  void Clear();
  // Sets the colours and the square size, marking renderings out of date.
  void Adjust(TColor EnabledColor, TColor DisabledColor, Integer Size);
  void UpdateAll();
  // Turns a list of N plain SVG images into a managed list of those icons.
  void TREE();
  void Draw(TCanvas& Canvas, Integer X, Integer Y, Integer ImageIndex, bool IsEnabled) override;
  void Draw(TCanvas& Canvas, Integer X, Integer Y, Integer ImageIndex, bool IsEnabled, bool IsHot);
  void DoDraw(Integer Image, TCanvas& Canvas, Integer X, Integer Y, Integer Style, bool Enabled) override;
  void SVGUpdateInternal(Integer SVGIndex) override;

  // The master texts; nil while the list is not managed.
  const std::vector<String>* getItems() const { return _Items.get(); }
  TySVGImageListImageSize getImageSize() const { return _ImageSize; }
  void setImageSize(TySVGImageListImageSize Size) { _ImageSize = Size; }
  bool getEnabledUpToDate(Integer Icon) const { return _ItemsEnabledUpToDate.at(Icon); }
  bool getDisabledUpToDate(Integer Icon) const { return _ItemsDisabledUpToDate.at(Icon); }

 private:
  void Manage(std::vector<String> Items, Integer Placeholders);
  void Render(Integer Image);
  TySVGImageListImageSize _ImageSize = TySVGImageListImageSize::isSmall;
  std::unique_ptr<std::vector<String>> _Items;
  String _ItemsDisabledColorSVG;
  std::vector<bool> _ItemsDisabledUpToDate;
  String _ItemsEnabledColorSVG;
  std::vector<bool> _ItemsEnabledUpToDate;
};
