// Product labels: three small transparent labels that show facts about the
// product in its dialogs. `TyCopyright` draws the copyright notice,
// `TyVersion` the version (the major version alone, or with the build), and
// `TyWebsite` a link to a page of the product web site, drawn twice as large
// as its font in a monospaced face and underlined in orange; a click that
// starts and ends on the link opens the page with the desktop's browser
// (through the user-interface host). None of them takes the focus. The site
// and the notice come from System/ProductData_y.h.
//
// Main thread only.
#pragma once

#include "Controls/WinControlW_y.h"

class TyCopyright : public TWinControlW {
 public:
  explicit TyCopyright(TWinControl* Owner) : TWinControlW(Owner) {}
  void FontChangedEvent() override;
  void PaintFGEvent() override;
  bool getIsTransparent() override { return true; }
  bool CanFocus() override { return false; }
};

class TyVersion : public TWinControlW {
 public:
  explicit TyVersion(TWinControl* Owner) : TWinControlW(Owner) {}
  virtual bool getMajorOnly() { return _MajorOnly; }
  virtual void setMajorOnly(bool Value);
  // The text drawn: the application's version by MajorOnly.
  String VersionText();
  void FontChangedEvent() override;
  void PaintFGEvent() override;
  bool getIsTransparent() override { return true; }
  bool CanFocus() override { return false; }

 private:
  bool _MajorOnly = true;
};

class TyWebsite : public TWinControlW {
 public:
  explicit TyWebsite(TWinControl* Owner) : TWinControlW(Owner) {}
  // The page below the site's root, appended to the site's address.
  virtual String getSubURL() { return _SubURL; }
  virtual void setSubURL(StringView Value);
  // The link text's rectangle at (0, 0) in the link font.
  virtual TRect getTextRect();
  // The shown text (host and SubURL) and the address opened.
  String LinkText();
  String LinkURL();
  void MouseEnterEvent() override { UpdateCursor(); }
  void MouseLeaveEvent() override { UpdateCursor(); }
  void MouseMoveEvent(Integer X, Integer Y, TShiftState Keys) override;
  void LeftButtonDownEvent(Integer X, Integer Y, TShiftState Keys) override;
  void LeftButtonUpEvent(Integer X, Integer Y, TShiftState Keys) override;
  void PaintFGEvent() override;
  bool getIsTransparent() override { return true; }
  bool CanFocus() override { return false; }

  // The underline's colour, RGB(255, 142, 10).
  static constexpr TColor UnderlineColor = 0x000A8EFF;

 private:
  void SetLinkFont(const Ref<IxCanvas>& Canvas);
  // The hand over the link, else the arrow; At: the pointer in client
  // coordinates, nil to ask where the mouse is.
  void UpdateCursor(const TPoint* At = nullptr);
  String _SubURL;
};

// Registers the three classes with their published properties.
void RegisterProductLabels();
