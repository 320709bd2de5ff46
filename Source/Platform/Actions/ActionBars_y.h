// The class library's action bars, owner-drawn: the bar base (one control
// per visible client item, made through the bar's control class), the menu
// bar with its menu loop, the toolbar, and popup bars with their own loop
// and submenus; the standard control classes (button, drop-down button,
// menu button, menu item) and the standard popup class.
//
// Classes are values (`TyActionControlClass`: a name and a factory). Which
// class shows an item is the action-bar style's answer (`ActionBarStyle`),
// a hook that the program's style fills to swap the standard classes for
// its own; until then the standard classes are used.
//
// Menu loop (main menu bar): Alt pressed and released alone, or F10, selects
// the first menu (keyboard cues shown); Left and Right move, Down, Up or
// Enter open the selected menu, Escape leaves; Alt+letter (CM_DIALOGCHAR)
// opens the menu whose caption has that accelerator (`Keyed`); a click on a
// menu button opens its menu. An open popup takes every key through a key
// hook: Up and Down move over enabled items (wrapping, skipping
// separators), Right opens a submenu (or, in a menu of the menu bar, the
// next menu), Left closes a submenu (or opens the previous menu), Enter runs
// the selected item, Escape closes one level, a letter runs or opens the
// item whose accelerator it is. A click outside closes every popup (the
// popup windows hide themselves). The chosen action runs after the popups
// have closed. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Platform/Actions/Actions_y.h"

class TCustomActionBar;
class TCustomActionControl;
class TCustomActionPopupMenu;

enum TBarOrientation { boLeftToRight, boRightToLeft, boTopToBottom, boBottomToTop };
enum TButtonState { bsUp, bsDown };

struct TyActionControlClass {
  String Name;
  std::function<TCustomActionControl*(TCustomActionBar* Bar, TActionClientItem* Item)> Create;
};
using TActionControlClass = const TyActionControlClass*;
struct TyActionPopupClass {
  String Name;
  std::function<TCustomActionPopupMenu*(TWinControl* Owner)> Create;
};
using TActionPopupClass = const TyActionPopupClass*;

// The standard classes.
TActionControlClass StandardButtonControlClass();
TActionControlClass StandardDropDownButtonClass();
TActionControlClass StandardMenuButtonClass();
TActionControlClass StandardMenuItemClass();
TActionControlClass XPStyleButtonClass();
TActionControlClass XPStyleDropDownBtnClass();
TActionControlClass ThemedButtonControlClass();
TActionControlClass ThemedDropDownButtonClass();
TActionPopupClass StandardMenuPopupClass();

// The action-bar style: the control class of an item on a bar and the
// popup class. Nil members answer the standard classes.
struct TyActionBarStyle {
  std::function<TActionControlClass(TCustomActionBar* Bar, TActionClientItem* Item)> GetControlClass;
  std::function<TActionPopupClass()> GetPopupClass;
};
void SetActionBarStyle(TyActionBarStyle Style);
TActionControlClass StyleControlClass(TCustomActionBar* Bar, TActionClientItem* Item);
TActionPopupClass StylePopupClass();

// A named action-bar style object: the control class that shows an item on
// a bar and the popup class of a bar's menus. A manager given a style
// (`TActionManager::Style`) has its bars, their popups and drop-downs ask
// it; the bars of other managers follow the style hook above.
class TActionBarStyleEx {
 public:
  TActionBarStyleEx() = default;
  TActionBarStyleEx(const TActionBarStyleEx&) = delete;
  TActionBarStyleEx& operator=(const TActionBarStyleEx&) = delete;
  virtual ~TActionBarStyleEx() noexcept = default;
  virtual TActionControlClass GetControlClass(TCustomActionBar* ActionBar, TActionClientItem* AnItem) = 0;
  virtual String GetStyleName() = 0;
  virtual TActionPopupClass GetPopupClass(TCustomActionBar* ActionBar) = 0;
};
// The standard style: menu buttons on a main menu bar, menu items in popups,
// drop-down buttons for toolbar items with sub-items, else buttons; the
// standard popup.
class TStandardStyleActionBars : public TActionBarStyleEx {
 public:
  TActionControlClass GetControlClass(TCustomActionBar* ActionBar, TActionClientItem* AnItem) override;
  String GetStyleName() override { return u"Standard"; }
  TActionPopupClass GetPopupClass(TCustomActionBar* ActionBar) override;
};
// The list of registered styles (not owned), in registration order. A style
// is added only when no style of its name is listed yet (true when added).
// Unregistering also takes it from every manager that uses it.
bool RegisterActionBarStyle(TActionBarStyleEx* Style);
void UnregisterActionBarStyle(TActionBarStyleEx* Style);
TActionBarStyleEx* FindActionBarStyle(StringView Name);
const std::vector<TActionBarStyleEx*>& ActionBarStyles();
// The style of the manager behind a bar (the bar's own, else the item's or
// its action's); nil when that manager has none.
TActionBarStyleEx* ManagerStyleOf(TCustomActionBar* Bar, TActionClientItem* Item);
// The popup class for the menus of Item on Bar: the manager's style, else
// the style hook.
TActionPopupClass PopupClassOf(TCustomActionBar* Bar, TActionClientItem* Item);

// The screen's menu font: the font every popup takes when it is made (the
// desktop's menu font until someone sets another). Whoever sets it for the
// popups of one call puts the old font back afterwards. Main thread only.
TFont& ScreenMenuFont();

// An item's control on a bar.
class TCustomActionControl : public TWinControl {
 public:
  TCustomActionControl(TCustomActionBar* Bar, TActionClientItem* Item);
  ~TCustomActionControl() noexcept override;
  TCustomActionBar* ActionBar() const { return _Bar; }
  TActionClientItem* ActionClient() const { return _Item; }
  TCustomAction* Action() const { return _Item ? _Item->Action() : nullptr; }
  TActionLink& ActionLink() { return _Link; }
  String Caption() const { return _Item ? _Item->Caption() : String(); }
  bool IsSeparator() const { return Caption() == u"-"; }
  bool Selected() const { return _Selected; }
  virtual void SetSelected(bool Value);
  bool MouseInControl() const { return _MouseInControl; }
  TButtonState State() const { return _State; }
  void SetState(TButtonState Value);
  bool ShowCaption = true;
  // Margins inside the control and the gap between glyph and text.
  TRect Margins{2, 2, 2, 2};
  Integer Spacing = 4;
  // A windowless control (the items of popups) has no window of its own:
  // its bar paints it and passes it the mouse.
  bool Windowless() const { return _Windowless; }
  // Repaints the control (its rectangle of the bar when windowless).
  void InvalidateItem();
  // A context to measure text on (the bar's when windowless); give it back
  // with ReleaseMeasureDC.
  HDC MeasureDC();
  void ReleaseMeasureDC(HDC DC);
  // The window whose keyboard cues the control follows.
  TWinControl* CueWindow();
  // The item's checked, enabled state (its action's).
  bool Checked() const;
  bool ItemEnabled() const;
  // Has an image to show (an image index and a list).
  virtual bool HasGlyph();
  virtual TSize GetImageSize() { return TSize{0, 0}; }
  // Sizes the control for its text and glyph (keeps left and top).
  virtual void CalcBounds();
  // The text's bounds (at 0, 0) in the control's font.
  TRect TextBounds();
  virtual void Paint(TCanvas& Canvas);
  // Runs the item's action.
  virtual void Click();
  // Opened from the keyboard (menu buttons open their menu).
  virtual void Keyed() { Click(); }
  void WndProc(TMessage& Message) override;

 protected:
  virtual void MouseDown(Integer Button, Integer X, Integer Y);
  virtual void MouseUp(Integer Button, Integer X, Integer Y);
  virtual void MouseMove(Integer X, Integer Y);
  virtual void MouseEnter();
  virtual void MouseLeave();
  // CM_HINTSHOW: the default keeps the record's text.
  virtual void HintShow(THintInfo& Info) { (void)Info; }
  void CreateParams(TCreateParams& Params) override;

 private:
  friend class TCustomActionBar;
  friend class TCustomActionPopupMenu;
  bool _Windowless = false;
  TCustomActionBar* _Bar;
  TActionClientItem* _Item;
  TActionLink _Link;
  bool _Selected = false, _MouseInControl = false;
  TButtonState _State = bsUp;
};

class TCustomActionBar : public TWinControl {
 public:
  explicit TCustomActionBar(TWinControl* Owner);
  ~TCustomActionBar() noexcept override;
  TActionManager* ActionManager() const { return _Manager; }
  // Attaches the bar to a new bar item of the manager (or to Items).
  void SetActionManager(TActionManager* Manager);
  TActionClientItem* ActionClient() const { return _Client; }
  void SetActionClient(TActionClientItem* Client) { _Client = Client; }
  // The manager goes: the controls and the client tree go with it.
  void ManagerGone();
  TBarOrientation Orientation = boLeftToRight;
  bool AutoSize = false;
  Integer HorzMargin = 1, VertMargin = 1, Spacing = 0;
  TColor BarColor = 0xFF00000F;

  // Makes one control per visible item (nothing while the bar has no
  // client); RecreateControls drops and remakes them.
  virtual void CreateControls();
  virtual void RecreateControls();
  void ClearControls();
  Integer ItemCount() const { return static_cast<Integer>(_Items.size()); }
  TCustomActionControl* ActionControls(Integer Index) const { return _Items[static_cast<size_t>(Index)]; }
  virtual TActionControlClass GetControlClass(TActionClientItem* Item);
  // The window size AutoSize gives the bar for its controls (frame
  // included); a subclass may change it.
  virtual void CanAutoSize(Integer& NewWidth, Integer& NewHeight) {
    (void)NewWidth;
    (void)NewHeight;
  }
  // Whether the bar paints its controls itself (windowless controls).
  virtual bool PaintsItems() { return false; }
  // How many times the controls were made (a measure for tests).
  Integer CreateCount() const { return _CreateCount; }

  void AlignControls(TRect& Rect) override;
  void WndProc(TMessage& Message) override;

 protected:
  // Fills the background (the default: BarColor).
  virtual void DrawBackground(TCanvas& Canvas, const TRect& Rect);
  virtual void ControlCreated(TCustomActionControl*) {}

 private:
  friend class TCustomActionControl;
  TActionManager* _Manager = nullptr;
  TActionClientItem* _Client = nullptr;
  std::vector<TCustomActionControl*> _Items;
  Integer _CreateCount = 0;
};

class TCustomActionToolBar : public TCustomActionBar {
 public:
  explicit TCustomActionToolBar(TWinControl* Owner);
};

// A popup: a top-level vertical bar shown as the platform's menu popup.
class TCustomActionPopupMenu : public TCustomActionBar {
 public:
  explicit TCustomActionPopupMenu(TWinControl* Owner);
  ~TCustomActionPopupMenu() noexcept override;
  // Loads the items of Parent's sub-items (not owned).
  void LoadMenu(TActionClientItem* Parent);
  // Where a popup for Item of Bar goes (screen), and the flip offset; the
  // default places it below a horizontal bar's item, beside a vertical one.
  virtual void PositionPopup(TCustomActionBar* Bar, TCustomActionControl* Item, TPoint& P, Integer& FlipOffset);
  // Sizes the popup to its items (width of the widest, heights summed).
  virtual void AutoSizePopup();
  // Shows the popup (sized, positioned at P or by the item) and runs the
  // menu loop until every popup of it closed; the chosen item's action
  // runs afterwards. Answers the chosen item (nil when none).
  TActionClientItem* Popup(TPoint P, TCustomActionBar* ParentBar = nullptr, TCustomActionControl* ParentItem = nullptr,
                           bool SelectFirst = false);
  // The item the loop chose (ends the loop).
  void Choose(TActionClientItem* Item);
  // Closes this popup (and its submenus).
  void CloseMenu();
  // The selected item's index (-1 for none).
  Integer SelectedIndex() const;
  void SelectItem(Integer Index);
  // Opens the submenu of the item at Index (keyboard: its first item selected).
  void OpenSubMenu(Integer Index, bool SelectFirst);
  TCustomActionPopupMenu* SubMenu() const { return _Sub; }
  TCustomActionPopupMenu* ParentMenu() const { return _ParentMenu; }
  // Whether the popup is shown now.
  bool Showing();
  // Called when the popup has its window, before it shows.
  virtual void PopupShowing() {}
  // A popup's items have no windows: one window, one paint for all.
  bool PaintsItems() override { return true; }
  // The item at a client point (nil for none).
  TCustomActionControl* ItemAt(TPoint P);
  void WndProc(TMessage& Message) override;
  // A key while the popup is the innermost: true when handled.
  virtual bool MenuKey(WORD Key, TShiftState Shift, const String& Text);
  // Popups shown now, outermost first.
  static const std::vector<TCustomActionPopupMenu*>& OpenMenus();
  // The main menu bar this popup belongs to (nil for context menus).
  class TCustomActionMainMenuBar* MenuBar = nullptr;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;

 private:
  struct TyLoop;
  void Show(TPoint P, TCustomActionBar* ParentBar, TCustomActionControl* ParentItem);
  TyLoop* _Loop = nullptr;
  TCustomActionPopupMenu* _Sub = nullptr;
  TCustomActionPopupMenu* _ParentMenu = nullptr;
  std::unique_ptr<TCustomActionPopupMenu> _OwnedSub;
  TCustomActionControl* _Hovered = nullptr;
};

class TCustomActionMainMenuBar : public TCustomActionBar {
 public:
  explicit TCustomActionMainMenuBar(TWinControl* Owner);
  ~TCustomActionMainMenuBar() noexcept override;
  // Whether the bar is in its menu loop (a menu open or keyboard mode).
  bool InMenuLoop() const { return _InMenuLoop; }
  // Enters keyboard mode with the first menu selected.
  void EnterKeyboardMode();
  void ExitMenuLoop();
  // Opens the menu of the item at Index (keyboard: first item selected).
  void OpenMenu(Integer Index, bool ByKeyboard);
  // Makes the popup of a menu (the style's popup class).
  virtual TCustomActionPopupMenu* CreatePopup(TCustomActionControl* Item);
  // Called after a menu was opened and closed.
  virtual void TrackMenu() {}
  // The accelerator underlines of the bar: shown on entering keyboard mode
  // (true), hidden again when the menu loop ends (false).
  virtual void SetPersistentHotKeys(bool Value);
  Integer SelectedIndex() const;
  // Events of entering and leaving the menu loop.
  std::function<void(TCustomActionMainMenuBar*Bar)> OnEnterMenuLoop, OnExitMenuLoop;
  void WndProc(TMessage& Message) override;

 protected:
  virtual void DoEnterMenuLoop() {
    if (OnEnterMenuLoop) OnEnterMenuLoop(this);
  }
  virtual void DoExitMenuLoop() {
    if (OnExitMenuLoop) OnExitMenuLoop(this);
  }

 private:
  friend class TCustomActionPopupMenu;
  bool BarKey(const struct TyKeyHookEvent& K);
  bool _InMenuLoop = false, _KeyboardMode = false, _AltPending = false;
  Integer _Hook = 0;
  Integer _PendingOpen = -1;  // a neighbour menu to open after the current one closes
};

// The standard control classes' types.
class TStandardButtonControl : public TCustomActionControl {
 public:
  using TCustomActionControl::TCustomActionControl;
};
class TStandardDropDownButton : public TStandardButtonControl {
 public:
  using TStandardButtonControl::TStandardButtonControl;
  // Shows the item's sub-items as a popup below the button.
  virtual void DropDownClick();
  virtual TActionPopupClass GetPopupClass() { return PopupClassOf(ActionBar(), ActionClient()); }
};
class TStandardMenuButton : public TCustomActionControl {
 public:
  using TCustomActionControl::TCustomActionControl;
  // Opens the menu once the press's message is done (a posted message to
  // the bar), so the button is not inside its own handler while the menu's
  // loop runs and paints it pushed.
  void Click() override;
  void Keyed() override;

 protected:
  void MouseDown(Integer Button, Integer X, Integer Y) override;
  void MouseUp(Integer, Integer, Integer) override {}
};
class TStandardMenuItem : public TCustomActionControl {
 public:
  using TCustomActionControl::TCustomActionControl;
  void Click() override;

 protected:
  // The pointer selects the item (and opens its submenu).
  void MouseEnter() override;
};
class TStandardMenuPopup : public TCustomActionPopupMenu {
 public:
  using TCustomActionPopupMenu::TCustomActionPopupMenu;
};
