// The colour box: a list-style combo box of the sixteen standard colours,
// optionally led by "Custom..." (which opens the colour dialog when the list
// closes on it) and followed by "Transparent".
//
// Each entry carries its colour as a `CyColor` object (equal colours are the
// same object for the combo box's lookups) and its position as its image
// index; the images are swatches drawn by `TColorBoxImageListW` in the
// entry's colour (white for no colour, a dotted frame without fill for the
// transparent colour). A colour that is not among the entries is kept in
// "Custom..." when there is one, else it changes nothing. The image-list
// manager sizes the swatches to the form's DPI.
//
// Call Construct right after making one (the wrapper's rule). Main thread
// only.
#pragma once

#include "Controls/Widgets/ComboBoxW_y.h"
#include "Platform/Svg/SVGIconImageList_y.h"

struct IyColor : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5C1E7A93-2D48-4B0F-9E63-A7D15F28C04B}");
  virtual TColor getColor() = 0;
  virtual void setColor(TColor Color) = 0;
};
Y_REGISTER_INTERFACE(IyColor);

// A colour as an object: ordered against another colour by the signed
// difference of the two values; equal colours are the same.
class CyColor final : public CyObject, public virtual IyColor {
 public:
  explicit CyColor(TColor Color) : _Color(Color) {}
  TColor getColor() override { return _Color; }
  void setColor(TColor Color) override { _Color = Color; }
  Int64 CompareToObject(const Ref<IyObject>& O) override;
  bool IsSameAsObject(const Ref<IyObject>& O) override;

 private:
  TColor _Color;
};

enum TColorBoxWStyle { cbsCustom, cbsTransparent };
using TColorBoxWStyles = uint8_t;
constexpr TColorBoxWStyles ColorBoxWStyles(TColorBoxWStyle S) { return static_cast<TColorBoxWStyles>(1u << S); }

class TColorBoxW;

// The swatches of a colour box: image Index is entry Index's colour.
class TColorBoxImageListW : public TSVGIconImageList {
 public:
  explicit TColorBoxImageListW(TColorBoxW* ColorBox);
  virtual void AdjustSize(Integer Width, Integer Height);
  virtual TColorBoxW* getColorBoxW() { return _ColorBox; }
  void DoDraw(Integer Index, TCanvas& Canvas, Integer X, Integer Y, Integer Style, bool Enabled) override;

 private:
  TColorBoxW* _ColorBox;
};

class TColorBoxW : public TWinControlWrapper {
 public:
  explicit TColorBoxW(TWinControl* Owner);
  ~TColorBoxW() noexcept override;

  TWinControl* CreateWinControl() override;
  // The list closed on an entry: on "Custom..." the colour dialog chooses
  // the custom colour.
  virtual void RollUpEvent(TComboBoxW* Sender);
  virtual void SizeEvent(TWinControlW* Sender);
  virtual TComboBoxW* getComboBoxW() { return _ComboBoxW; }
  virtual Integer getColorsCount() { return _ComboBoxW->getItemsCount(); }
  virtual String getColorNames(Integer Index) { return ColorToName(getColors(Index)); }
  virtual TColor getColors(Integer Index);
  virtual Integer getItemIndex() { return _ComboBoxW->getItemIndex(); }
  virtual void setItemIndex(Integer Value) { _ComboBoxW->setItemIndex(Value); }
  // No colour (0xFF000000) when nothing is selected.
  virtual TColor getSelectedColor();
  virtual void setSelectedColor(TColor Color);
  // "#RRGGBB", "NO COLOR" for no colour, empty for the transparent colour.
  virtual String getSelectedColorHex() { return ColorToText(getSelectedColor()); }
  virtual void setSelectedColorHex(StringView Value) { setSelectedColor(TextToColor(Value)); }
  virtual TColorBoxWStyles getStyles() { return _Styles; }
  // Refills the entries; the first colour is selected.
  virtual void setStyles(TColorBoxWStyles Value);
  virtual TComboBoxWSelectEvent getOnSelect() { return _ComboBoxW->OnSelect; }
  virtual void setOnSelect(TComboBoxWSelectEvent Value) { _ComboBoxW->OnSelect = std::move(Value); }

  TColorBoxImageListW* getImages() { return _Images; }

 private:
  void Fill();
  TComboBoxW* _ComboBoxW = nullptr;
  TColorBoxImageListW* _Images = nullptr;
  TColorBoxWStyles _Styles = 0;
};

// Registers TColorBoxW and the image-list adjuster that sizes its swatches
// (start-up).
void RegisterColorBoxControls();
