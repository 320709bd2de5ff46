// The popup menu item renderer: one shared painter that measures and draws
// every popup menu item in parts (check background, check, separator,
// selection, submenu arrow, caption, shortcut) with the margins and sizes
// of the theme class "MENU", the check size of the menu font's small glyph
// size, everything scaled to the DPI of the monitor the popup is shown on
// (`UpdateMonitor`, called by whoever shows a popup). Gaps: 3 between image
// and caption, 20 between caption and shortcut, 20 margin, at 96 DPI.
// Colours from the theme palette (39 background, 40 + state selection,
// 43 + state caption, 46 + state shortcut, 49 group B separator line).
// Layout fields are overwritten by every call: main thread, one item at a
// time.
#pragma once

#include "Controls/ThemeRenderer_y.h"
#include "Controls/WinControlVirtual_y.h"
#include "Drawing/SVGImageList_y.h"

enum TyPartID { idCheckBackground, idCheck, idSeparator, idSelection, idSubMenu, idTextCaption, idTextShortcut };
constexpr int TyPartCount = 7;
using TyArrayOfMargins = std::array<TMargins, TyPartCount>;
using TyArrayOfRects = std::array<TRect, TyPartCount>;
using TyArrayOfSizes = std::array<TSize, TyPartCount>;

// DT_HIDEPREFIX: accelerator marks are dropped, not underlined.
constexpr DWORD DT_HIDEPREFIX = 0x00100000;

struct IyPopupMenuItemRenderer : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{2E7C90A4-5D13-4B68-A0F2-83B1C6E49D57}");
  virtual void UpdateMonitor(TyColorGroup ColorGroup, const TMonitor& Monitor, bool UseDefaultFont) = 0;
  virtual void CalcMinSize(TCanvas& Canvas, TySVGImageList* SVGImageList, StringView TextCaption,
                           StringView TextShortcut, bool ShowAccelChar, bool IsChecked, bool IsDisabled, bool IsHot,
                           bool HasSubMenu, TSize& MinSize) = 0;
  virtual void Draw(TCanvas& Canvas, const TRect& Rect, TySVGImageList* SVGImageList, Integer ImageIndex,
                    StringView TextCaption, StringView TextShortcut, bool ShowAccelChar, bool IsChecked,
                    bool IsDisabled, bool IsHot, bool HasSubMenu, TyColorGroup ColorGroup) = 0;
  virtual const TMonitor& getMonitor() = 0;
  virtual bool getUseDefaultFont() = 0;
  // The metrics (tests).
  virtual const TyArrayOfMargins& getMargins() = 0;
  virtual const TyArrayOfSizes& getPartSizes() = 0;
  virtual const TyArrayOfSizes& getMinSizes() = 0;
  virtual const TyArrayOfRects& getLayouts() = 0;
  virtual void getGaps(Integer& ImageCaption, Integer& CaptionShortcut, Integer& Margin) = 0;
};
Y_REGISTER_INTERFACE(IyPopupMenuItemRenderer);

Ref<IyPopupMenuItemRenderer> GetPopupMenuItemRenderer();
void ReleasePopupMenuItemRenderer();
// The state index of a popup item theme state: 1 (normal) → 2, 2 (hot) →
// 1, 3 and 4 (disabled, disabled hot) → 0; others never happen.
Integer ThemeDetails2PopupMenuItemState(Integer State);
