// The drop label: a transparent label whose caption holds choice links.
//
// The caption is split at "|"; at every split the current choice (the
// chosen item, or "(select)") stands as an underlined link in the link
// colour with a small down arrow, so a caption with n separators shows the
// choice n times. A press on a link fills the label's drop-down list with
// the choices and opens it under the link, as wide as the label; the label
// then takes the focus and its keys move the list's hover (Up, Down) and
// close it (Enter with the hovered choice, Escape without). A choice made
// sets `ItemIndex` and fires `OnChange`; setting `ItemIndex` fires nothing.
//
// Main thread only.
#pragma once

#include <vector>

#include "Controls/Widgets/DropDownW_y.h"

class TDropLabelW;

using TDropLabelWChangeEvent = std::function<void(TDropLabelW* Sender)>;

// One laid-out piece of the caption, in client coordinates.
struct TyDropLabelWRecord {
  bool Active = false;  // a choice link
  String Caption;
  TColor Color = 0;
  TFontStyles FontStyles = 0;
  bool Hot = false;  // the mouse is over the link
  TRect Rect;
};
using TyArrayOfDropLabelWRecord = std::vector<TyDropLabelWRecord>;

// The colour of the links (red 252, green 146, blue 4).
constexpr TColor DropLabelWLinkColor = 0x000492FC;

class TDropLabelW : public TWinControlW {
 public:
  explicit TDropLabelW(TWinControl* Owner);

  virtual void Append(StringView Item);
  // Removes the choices; ItemIndex stays (the owner sets it again).
  virtual void Clear();
  // Lays the caption out: the pieces, and the index of the hot one (-1).
  virtual void TextExtent(TyArrayOfDropLabelWRecord& Records, Integer& Hot);
  virtual String getCaptionW() { return _CaptionW; }
  virtual void setCaptionW(StringView Value);
  virtual TColor getDropDownColor() { return _DropDownW->Color(); }
  virtual void setDropDownColor(TColor Value) { _DropDownW->setColor(Value); }
  virtual Integer getItemIndex() { return _ItemIndex; }
  virtual void setItemIndex(Integer Value);
  // The chosen item's text, empty when none.
  virtual String getItemText();
  virtual bool getLargeFont() { return _LargeFont; }
  virtual void setLargeFont(bool Value);
  virtual TDropLabelWChangeEvent getOnChange() { return _OnChange; }
  virtual void setOnChange(TDropLabelWChangeEvent Value) { _OnChange = std::move(Value); }

  TDropDownW* getDropDownW() { return _DropDownW; }
  Integer getItemCount() const { return static_cast<Integer>(_Items.size()); }

  void SetFocus() override;
  bool CanFocus() override { return true; }
  bool Focused() override;
  void KeyDownEvent(WORD CharCode, TShiftState Keys) override;
  void MouseMoveEvent(Integer X, Integer Y, TShiftState Keys) override;
  void MouseLeaveEvent() override;
  void LeftButtonDownEvent(Integer X, Integer Y, TShiftState Keys) override;
  void PaintFGEvent() override;
  // The canvas with the font of the look: the link colour, 11/9 of the
  // height and bold with LargeFont; else the window-text colour, the
  // control's height and no style.
  Ref<IxCanvas> getCanvas() override;
  bool getIsTransparent() override { return true; }

 private:
  TDropDownW* _DropDownW;
  String _CaptionW;
  Integer _ItemIndex = -1;
  std::vector<String> _Items;
  bool _LargeFont = false;
  TDropLabelWChangeEvent _OnChange;
  TPoint _Mouse{-1, -1};
};

// Registers TDropLabelW with its published properties.
void RegisterDropLabelControls();
