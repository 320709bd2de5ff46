// The program's menu bar, toolbars, toolbar buttons and popup menus over
// the action bars of Platform/Actions.
//
// The class swap (`ReplaceActionBarControlClass`) exchanges the standard
// and XP-style control classes for the program's own (`TyToolbarButton`,
// `TyToolbarDropDownButton`, `TyMenubarButton`, `TyPopupMenuItem`) and the
// standard popup for `TyPopupMenu`; `InstallMenuStyle` makes it the action
// bars' style. Buttons and bars are drawn flat in theme palette colours
// (28 bar, 29-34 menu bar buttons, 67-81 toolbar buttons, 24-27 arrows);
// popup items through the popup menu item renderer on background 39.
// Toolbar hints add the action's shortcut: "Save (Ctrl+S)".
// Popups are placed inside the work area of the monitor the renderer was
// prepared for. Main thread only.
#pragma once

#include <functional>

#include "Controls/Menus/ActionManagerW_y.h"
#include "Drawing/ColorManager_y.h"
#include "Drawing/SVGImageList_y.h"
#include "Platform/Actions/ActionBars_y.h"

class TyToolbarButton;
class TyMenubarButton;

// The class swap; other classes never happen.
void ReplaceActionBarControlClass(TActionClientItem* Item, TActionControlClass& Class);
void ReplaceActionBarPopupClass(TActionPopupClass& Class);
TActionControlClass TyToolbarButtonClass();
TActionControlClass TyToolbarDropDownButtonClass();
TActionControlClass TyMenubarButtonClass();
TActionControlClass TyPopupMenuItemClass();
TActionPopupClass TyPopupMenuClass();
// Makes the swap the action bars' style.
void InstallMenuStyle();

// The main menu bar is in its menu loop; the menu bar button selected last.
extern bool MenuLoopActive;
extern TyMenubarButton* SelectedMenubarButton;
void MainMenuBarEnterMenuLoop(TCustomActionMainMenuBar* Bar);
void MainMenuBarExitMenuLoop(TCustomActionMainMenuBar* Bar);
// Whether toolbars show large icons (the workspace option; false until the
// open documents set it). The menu bar's margins follow it.
void SetLargeToolbarIconsQuery(std::function<bool()> Query);
bool LargeToolbarIcons();

// The SVG list of an item's action manager: the large list for toolbar
// buttons when set (else the small one), the small one for menu items.
TySVGImageList* SVGImageListOfItem(TActionClientItem* Item, bool Large);

// Both bars make their controls when they come to show, lay them out only
// while showing, and align once after a font change (not per control).
class TActionMainMenuBarW : public TCustomActionMainMenuBar {
 public:
  explicit TActionMainMenuBarW(TWinControl* Owner);
  virtual Integer AdjustDPIValue(Integer Value);
  void AlignControls(TRect& Rect) override;
  // A DPI change leaves the buttons alone: their sizes come from CalcBounds.
  void ScaleControlsForDpi(Integer NewPPI) override;
  TCustomActionPopupMenu* CreatePopup(TCustomActionControl* Item) override;
  void TrackMenu() override;
  // The bar's keyboard cues start over instead: hidden until the keyboard
  // is used (shown when the last input was a key).
  void SetPersistentHotKeys(bool Value) override;
  void WndProc(TMessage& Message) override;

 protected:
  void DrawBackground(TCanvas& Canvas, const TRect& Rect) override;
  void DoEnterMenuLoop() override;
  void DoExitMenuLoop() override;
};

class TActionToolBarW : public TCustomActionToolBar {
 public:
  explicit TActionToolBarW(TWinControl* Owner);
  virtual Integer AdjustDPIValue(Integer Value);
  void AlignControls(TRect& Rect) override;
  void CreateControls() override;
  TActionControlClass GetControlClass(TActionClientItem* Item) override;
  void WndProc(TMessage& Message) override;

 protected:
  void DrawBackground(TCanvas& Canvas, const TRect& Rect) override;
};

class TyToolbarButton : public TStandardButtonControl {
 public:
  TyToolbarButton(TCustomActionBar* Bar, TActionClientItem* Item);
  virtual Integer AdjustDPIValue(Integer Value);
  virtual TRect getFrameRect();
  virtual Integer getMarginsCalculated();
  virtual TySVGImageList* getSVGImageList();
  virtual bool getIsDisabled();
  virtual bool getIsDown();
  virtual bool getIsHot();
  virtual bool getIsNormal();
  TSize GetImageSize() override;
  void CalcBounds() override;
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void SetEnabled(bool Value) override;
  void Paint(TCanvas& Canvas) override;

 protected:
  void HintShow(THintInfo& Info) override;
  bool _CalculatingBounds = false;
};

class TyToolbarDropDownButton : public TStandardDropDownButton {
 public:
  TyToolbarDropDownButton(TCustomActionBar* Bar, TActionClientItem* Item);
  virtual Integer AdjustDPIValue(Integer Value);
  virtual Integer getMarginsCalculated();
  virtual TySVGImageList* getSVGImageList();
  virtual bool getIsButtonVisible();
  virtual Integer GetDropDownButtonWidth();
  virtual TRect getDropDownButtonRect();
  virtual TRect getFrameRect();
  TSize GetImageSize() override;
  void CalcBounds() override;
  void Paint(TCanvas& Canvas) override;
  void DropDownClick() override;
  TActionPopupClass GetPopupClass() override;
  void Click() override;
  bool getIsButtonDown() const { return _IsButtonDown; }

 protected:
  void MouseDown(Integer Button, Integer X, Integer Y) override;
  void HintShow(THintInfo& Info) override;
  bool _CalculatingBounds = false, _IsButtonDown = false;
};

class TyMenubarButton : public TStandardMenuButton {
 public:
  TyMenubarButton(TCustomActionBar* Bar, TActionClientItem* Item);
  ~TyMenubarButton() noexcept override;
  virtual Integer AdjustDPIValue(Integer Value);
  virtual Integer getMarginsCalculated();
  virtual bool getIsDown();
  virtual bool getIsHot();
  virtual bool getIsNormal();
  void SetSelected(bool Value) override;
  void CalcBounds() override;
  void Paint(TCanvas& Canvas) override;
};

class TyPopupMenuItem : public TStandardMenuItem {
 public:
  TyPopupMenuItem(TCustomActionBar* Bar, TActionClientItem* Item);
  TyColorGroup getColorGroup() const { return _ColorGroup; }
  virtual TySVGImageList* getSVGImageList();
  // Caption and shortcut as shown: a caption with one tab is split there.
  void CaptionAndShortcut(String& Caption, String& Shortcut);
  TSize GetImageSize() override;
  void CalcBounds() override;
  void Paint(TCanvas& Canvas) override;
  void SetEnabled(bool Value) override;

 private:
  TyColorGroup _ColorGroup = colGroupA;
};

// The painter of the popups' border: the "MENU" theme's popup-border
// element over the whole window rectangle, in either colour group.
struct IyPopupMenuRenderer : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{9A41D6C3-2E8B-4F70-B5D2-6C13E8A07F94}");
  virtual void DrawBackground(HWND Window, TWinControl* Popup, TCanvas& Canvas, const TRect& Rect,
                              TyColorGroup ColorGroup) = 0;
};
Y_REGISTER_INTERFACE(IyPopupMenuRenderer);
Ref<IyPopupMenuRenderer> PopupMenuRenderer();
void ReleasePopupMenuRenderer();

// A popup of the menu bar, a toolbar drop-down or a submenu. Its border is
// its frame (one pixel each side, the plain frame of a tool window) painted
// by the popup menu renderer; the client area holds the items on
// background 39. Auto-sizing makes it one pixel shorter than its items and
// margins ask.
class TyPopupMenu : public TStandardMenuPopup {
 public:
  explicit TyPopupMenu(TWinControl* Owner);
  void PositionPopup(TCustomActionBar* Bar, TCustomActionControl* Item, TPoint& P, Integer& FlipOffset) override;
  TActionControlClass GetControlClass(TActionClientItem* Item) override;
  void PopupShowing() override;
  void CanAutoSize(Integer& NewWidth, Integer& NewHeight) override;
  void WndProc(TMessage& Message) override;
  // A key the input method took (VK_PROCESSKEY) counts as its real key.
  bool MenuKey(WORD Key, TShiftState Shift, const String& Text) override;
  // The colour group of this popup's items.
  virtual TyColorGroup ItemColorGroup() { return colGroupB; }

 protected:
  void CreateWnd() override;
  void DrawBackground(TCanvas& Canvas, const TRect& Rect) override;
  // Paints the border on the window's whole surface.
  virtual void NCPaint(HDC DC);
};

// The context-menu component: pops up its client items with the menu font
// in its colour group.
class TActionPopupMenuW : public TPopupMenu {
 public:
  explicit TActionPopupMenuW(TWinControl* Owner);
  ~TActionPopupMenuW() noexcept override;
  String Name;
  TActionManagerW* ActionManagerW = nullptr;
  TyColorGroup ColorGroup = colGroupA;
  bool UseDefaultFont = false;
  // The items the menu shows.
  TActionClientItem& Items() { return *_Items; }
  TActionClientItem* AddItem(TCustomAction* Action, StringView Caption = u"");
  // Asserts that UseDefaultFont is false, prepares the item renderer for
  // the point's monitor and shows the popup with the menu category's font.
  void Popup(Integer X, Integer Y) override;
  // The class library's popup procedure: nothing while shown, the events,
  // the actions updated, then the popup window's loop.
  virtual void Popup__INHERITED__(Integer X, Integer Y);
  std::function<void(TActionPopupMenuW* Sender)> OnPopupMenu;
  // The popup window shown now (nil when none).
  TCustomActionPopupMenu* getFPopupMenu() { return _Shown; }

 private:
  std::unique_ptr<TActionClientItem> _Items;
  TCustomActionPopupMenu* _Shown = nullptr;
};

// The popup window of a TActionPopupMenuW.
class TCustomActionPopupMenuExW : public TyPopupMenu {
 public:
  TCustomActionPopupMenuExW(TWinControl* Owner, TActionPopupMenuW* Menu) : TyPopupMenu(Owner), _Menu(Menu) {}
  TActionPopupMenuW* Menu() const { return _Menu; }
  TyColorGroup ItemColorGroup() override { return _Menu ? _Menu->ColorGroup : colGroupA; }
  // Opened from a bar's item: as TyPopupMenu. Opened at a point (its current
  // left and top): kept on the monitor nearest that point, whatever monitor
  // the item renderer was prepared for. Horizontally inside the monitor's
  // bounds (moved left to end at its right edge, then not left of its left
  // edge); vertically inside its work area: a popup that would pass the
  // bottom opens upwards from the point, and none starts above the top.
  void PositionPopup(TCustomActionBar* Bar, TCustomActionControl* Item, TPoint& P, Integer& FlipOffset) override;

 private:
  TActionPopupMenuW* _Menu;
};

// Registers the classes of the menus with the class registry.
void RegisterMenuClasses();
