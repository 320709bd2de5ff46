// Colour items: one named pair of background and foreground colours, the
// unit in which every token, editor and view colour is handed around.
//
// An item answers its colours both as colour values and as colour texts
// (`ColorToText`: "#RRGGBB", "NO COLOR", and the empty text for the
// transparent value `NoneColorValue`, which means "the surrounding colour
// applies"). Items handed out are snapshots: once made they never change.
//
// `CyColoringManagerItemMarkupFixed` holds its colours; its texts are made
// from them. The colouring manager above this layer reads the items of the
// scheme files and hands them out as such snapshots; a lookup that fails
// answers `NewMissingColoringItem` (red on lime), so a broken scheme shows
// loudly instead of failing.
#pragma once

#include "System/Color_xT.h"
#include "System/Object_y.h"

struct IyColoringManagerItemMarkup : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{7CC449F7-256A-49D9-9EE0-D0979B1FC959}");
  virtual String getName() = 0;
  // The background as colour text and as colour value.
  virtual String getBackground() = 0;
  virtual TColor getBackgroundColor() = 0;
  // The foreground (text colour) as colour text and as colour value.
  virtual String getForeground() = 0;
  virtual TColor getForegroundColor() = 0;
};
Y_REGISTER_INTERFACE(IyColoringManagerItemMarkup);

class CyColoringManagerItemMarkupFixed final : public CyObject, public virtual IyColoringManagerItemMarkup {
 public:
  CyColoringManagerItemMarkupFixed(StringView Name, TColor Background, TColor Foreground)
      : _Name(Name), _Background(Background), _Foreground(Foreground) {}
  String getName() override { return _Name; }
  String getBackground() override { return ColorToText(_Background); }
  TColor getBackgroundColor() override { return _Background; }
  String getForeground() override { return ColorToText(_Foreground); }
  TColor getForegroundColor() override { return _Foreground; }

 private:
  const String _Name;
  const TColor _Background, _Foreground;
};

Ref<IyColoringManagerItemMarkup> NewFixedColoringItem(StringView Name, TColor Background, TColor Foreground);

// A new fixed item with Item's name and colours, each transparent colour
// replaced by TransparentColor. Item itself is left unchanged.
Ref<IyColoringManagerItemMarkup> ReplaceTransparentColors(const Ref<IyColoringManagerItemMarkup>& Item,
                                                          TColor TransparentColor);

// The colours of an item that a scheme lacks or cannot convert: pure red
// (0x000000FF) on lime (0x0000FF00).
constexpr TColor MissingItemBackground = 0x000000FF;
constexpr TColor MissingItemForeground = 0x0000FF00;
// The item answered for Name when the scheme has no usable item of it.
Ref<IyColoringManagerItemMarkup> NewMissingColoringItem(StringView Name);
