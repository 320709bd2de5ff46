/*
 * Supplies the look and layout of menu bars, toolbars, popups and context menus on top of the
 * standard action controls. Standard control classes are swapped for the ones here, which measure
 * themselves from the menu font's glyph sizes and paint from the theme palette. Whoever opens a
 * popup first tells the shared item renderer which monitor to use, because measuring and
 * positioning read it from there. Toolbar drop-downs and context menus also lend their font to the
 * screen's menu font and put the old one back. Two globals carry the menu loop's state to the menu
 * bar buttons.
 */
#include "Controls/Menus/MenuBars_y.h"

#include <algorithm>

#include "Controls/ClassRegistry_y.h"
#include "Controls/Form_y.h"
#include "Controls/Menus/FontManager_y.h"
#include "Controls/Menus/PopupMenuItemRenderer_y.h"
#include "Controls/NoFlicker_y.h"
#include "Controls/Widgets/Shortcut_y.h"
#include "Controls/Widgets/WindowRenderer_y.h"
#include "Controls/WindowServices_y.h"
#include "Drawing/DrawText_xT.h"
#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/Input_y.h"
#include "System/Exceptions_y.h"

// True between entering and leaving the main menu bar's loop; with the pointer below it decides
// which menu bar button is drawn as down.
bool MenuLoopActive = false;
// Not owned. The button clears it when it is deselected or destroyed, but only if it still points
// at that button.
TyMenubarButton* SelectedMenubarButton = nullptr;

namespace {
std::function<bool()> LargeIconsQuery;

template <class T>
TyActionControlClass OwnClass(const Char* Name) {
  // The factory captures nothing and T is fixed by the template. Callers keep the result in a
  // static, because a class is identified by the address of this record.
  return TyActionControlClass{
      Name, [](TCustomActionBar* Bar, TActionClientItem* Item) -> TCustomActionControl* { return new T(Bar, Item); }};
}

// Leaves the canvas brush solid and in Color, so later drawing on the same canvas must set its own
// brush.
void FillFrame(TCanvas& C, const TRect& R, TColor Color) {
  C.Brush().setColor(Color);
  C.Brush().setStyle(TBrushStyle::bsSolid);
  C.FillRect(R);
}

// One-pixel edges of R (right and bottom inside R) in Color.
void Outline(TCanvas& C, const TRect& R, TColor Color, bool Left = true, bool Right = true) {
  // For R = {0, 0, 10, 5} the bottom edge lies at y 4 and the right edge at x 9. Leaving out a
  // side lets two adjoining frames share one line, as the drop-down button does.
  C.Pen().setColor(Color);
  C.MoveTo(R.Left, R.Top);
  C.LineTo(R.Right, R.Top);
  C.MoveTo(R.Left, R.Bottom - 1);
  C.LineTo(R.Right, R.Bottom - 1);
  if (Left) {
    C.MoveTo(R.Left, R.Top);
    C.LineTo(R.Left, R.Bottom);
  }
  if (Right) {
    C.MoveTo(R.Right - 1, R.Top);
    C.LineTo(R.Right - 1, R.Bottom);
  }
}

// Asks the window that holds the cue state: the cue window of an action control, else the parent,
// else the control itself. Without a window handle the answer is false, so underlines stay hidden.
bool ShowsAccel(TWinControl* C) {
  auto* A = dynamic_cast<TCustomActionControl*>(C);
  TWinControl* P = A ? A->CueWindow() : C->Parent() ? C->Parent() : C;
  return P->HandleAllocated() && (CyUIState::GetUIStates(P->Handle()) & UIStates({uiShowAccel}));
}

void DrawCaption(TCanvas& C, TWinControl* Control, const TRect& R, StringView Caption, TColor Color) {
  // The colour goes into a copy, so painting does not alter the control's font. Text is drawn at
  // the top left of R, which is why callers that want it centred must compute R.Top and R.Left
  // themselves.
  TFont F = Control->Font();
  F.setColor(Color);
  DrawTextWithAcceleratorDC(C.getHandle(), F, R, Caption.data(), static_cast<Integer>(Caption.size()),
                            ShowsAccel(Control), true, TxCanvasHorzAlign::haLeft, TxCanvasVertAlign::vaTop);
}

String HintWithShortcut(TCustomActionControl* C, const String& Hint) {
  TCustomAction* A = C->Action();
  // An empty hint stays empty, so a shortcut alone never makes a hint appear. With both present,
  // "Save" becomes "Save (" plus the shortcut text and ")".
  if (!A || A->ShortCut() == 0 || Hint.empty()) return Hint;
  return Hint + u" (" + ShortcutToTextW(A->ShortCut()) + u")";
}

// Not scaled; callers pass it through their own AdjustDPIValue.
Integer MenuGlyph() { return FontManager()->getSmallGlyphSizes(MenuFontID); }

// The bars' common messages: a font change aligns the controls once after
// they all took the font; a bar that comes to show makes its controls.
template <class Bar, class Inherited>
bool BarMessage(Bar* B, TMessage& M, Inherited Base) {
  // True means the message is finished and must not go to the base again, since the cases that
  // need Base have already called it.
  switch (M.Msg) {
    case CM_FONTCHANGED:
      DisableAlignOf(B);
      try {
        Base(M);
      } catch (...) {
        // Alignment was switched off above and must be switched on again on the failing path too,
        // or the bar would stop laying out its controls.
        EnableAlignOf(B);
        throw;
      }
      EnableAlignOf(B);
      return true;
    case CM_SHOWINGCHANGED:
      Base(M);
      // Also reached when the bar is being hidden; a toolbar's CreateControls then returns at once
      // because it tests Showing.
      B->CreateControls();
      return true;
    case WM_ERASEBKGND:
      // Every window of this platform is double-buffered: an erase of the
      // buffer itself (wParam equal to lParam) fills the bar's colour, any
      // other erase (a transparent child asking for its background) draws
      // nothing, since the bar's paint that follows draws the background.
      if (M.WParam && M.WParam == static_cast<WPARAM>(M.LParam)) {
        TCanvas C(reinterpret_cast<HDC>(M.WParam));
        FillFrame(C, B->ClientRect(), ThemePalette()[28]);
        // The device context belongs to the sender of the message, so the canvas lets go of it
        // before it is destroyed.
        C.setHandle(nullptr);
      }
      // Reported as erased even when nothing was drawn, which keeps Windows from filling the
      // background itself.
      M.Result = 1;
      return true;
    default:
      return false;
  }
}

TMonitor MonitorOfRect(const TRect& R) {
  // The centre decides for a bar that straddles two monitors: {100, 0, 300, 40} asks for the
  // monitor at (200, 20).
  return MonitorFromPoint(TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
}
}  // namespace

// --- The class swap -------------------------------------------------------------

TActionControlClass TyToolbarButtonClass() {
  // A static, so each call returns the same address; the class comparisons below compare these
  // pointers.
  static const TyActionControlClass C = OwnClass<TyToolbarButton>(u"TyToolbarButton");
  return &C;
}
TActionControlClass TyToolbarDropDownButtonClass() {
  static const TyActionControlClass C = OwnClass<TyToolbarDropDownButton>(u"TyToolbarDropDownButton");
  return &C;
}
TActionControlClass TyMenubarButtonClass() {
  static const TyActionControlClass C = OwnClass<TyMenubarButton>(u"TyMenubarButton");
  return &C;
}
TActionControlClass TyPopupMenuItemClass() {
  static const TyActionControlClass C = OwnClass<TyPopupMenuItem>(u"TyPopupMenuItem");
  return &C;
}
TActionPopupClass TyPopupMenuClass() {
  static const TyActionPopupClass C{
      u"TyPopupMenu", [](TWinControl* Owner) -> TCustomActionPopupMenu* { return new TyPopupMenu(Owner); }};
  return &C;
}

void ReplaceActionBarControlClass(TActionClientItem*, TActionControlClass& Class) {
  // Classes that are already ours match none of these tests and pass unchanged. That matters
  // because both the style hook and the bars' GetControlClass run this, so one class can go
  // through it twice.
  if (Class == StandardButtonControlClass() || Class == XPStyleButtonClass()) Class = TyToolbarButtonClass();
  else if (Class == StandardDropDownButtonClass() || Class == XPStyleDropDownBtnClass())
    Class = TyToolbarDropDownButtonClass();
  else if (Class == StandardMenuButtonClass()) Class = TyMenubarButtonClass();
  else if (Class == StandardMenuItemClass()) Class = TyPopupMenuItemClass();
  // After the swap only our four classes and the two themed ones are accepted. A new control class
  // must be added here as well as to the mapping above.
  if (Class != TyToolbarButtonClass() && Class != TyToolbarDropDownButtonClass() && Class != TyMenubarButtonClass() &&
      Class != TyPopupMenuItemClass() && Class != ThemedButtonControlClass() && Class != ThemedDropDownButtonClass())
    ShouldNeverHappen();
}

void ReplaceActionBarPopupClass(TActionPopupClass& Class) {
  // Unlike the control version this cannot be applied twice: a class that was already swapped
  // fails the test. Callers therefore start from StandardMenuPopupClass.
  if (Class != StandardMenuPopupClass()) ShouldNeverHappen();
  Class = TyPopupMenuClass();
}

void InstallMenuStyle() {
  TyActionBarStyle S;
  S.GetControlClass = [](TCustomActionBar* Bar, TActionClientItem* Item) {
    TActionControlClass C;
    // The kind of bar is tested before the item, so an entry with a submenu stays a menu item
    // inside a popup. Only on other bars do subitems turn it into a drop-down button; a null item
    // gives a plain button.
    if (dynamic_cast<TCustomActionMainMenuBar*>(Bar)) C = StandardMenuButtonClass();
    else if (dynamic_cast<TCustomActionPopupMenu*>(Bar)) C = StandardMenuItemClass();
    else if (Item && Item->HasItems()) C = StandardDropDownButtonClass();
    else C = StandardButtonControlClass();
    ReplaceActionBarControlClass(Item, C);
    return C;
  };
  S.GetPopupClass = [] {
    TActionPopupClass C = StandardMenuPopupClass();
    ReplaceActionBarPopupClass(C);
    return C;
  };
  SetActionBarStyle(std::move(S));
}

void SetLargeToolbarIconsQuery(std::function<bool()> Query) { LargeIconsQuery = std::move(Query); }

// Without a registered query the answer is false, which means small icons.
bool LargeToolbarIcons() { return LargeIconsQuery && LargeIconsQuery(); }

TySVGImageList* SVGImageListOfItem(TActionClientItem* Item, bool Large) {
  // The list is found through the item's action and that action's manager, so an item without an
  // action has no image.
  if (!Item || !Item->Action()) return nullptr;
  auto* M = dynamic_cast<TActionManagerW*>(Item->Action()->ActionList());
  if (!M) return nullptr;
  try {
    // A request for large images falls back to the small list when the manager has no large one.
    if (Large && M->getLargeImages()) return M->getLargeSVGImageList();
    return M->getSmallSVGImageList();
  } catch (const Exception&) {
    return nullptr;  // a list of another kind counts as none
  }
}

void MainMenuBarEnterMenuLoop(TCustomActionMainMenuBar* Bar) {
  // Set before Invalidate, so the repaint already sees the loop as active.
  MenuLoopActive = true;
  Bar->Invalidate();
  CancelActiveEditorMode();
}

void MainMenuBarExitMenuLoop(TCustomActionMainMenuBar* Bar) {
  MenuLoopActive = false;
  Bar->Invalidate();
}

// --- Bars ------------------------------------------------------------------------

TActionMainMenuBarW::TActionMainMenuBarW(TWinControl* Owner) : TCustomActionMainMenuBar(Owner) {}

Integer TActionMainMenuBarW::AdjustDPIValue(Integer V) { return CyDPIExpert::AdjustValue(this, V); }

void TActionMainMenuBarW::AlignControls(TRect& Rect) {
  if (!Showing()) return;
  const Integer G = LargeToolbarIcons() ? FontManager()->getLargeGlyphSizes(MenuFontID)
                                        : FontManager()->getSmallGlyphSizes(MenuFontID);
  // Integer division: a glyph size of 16 gives a margin of 2, and so does 20. The margins are set
  // before the inherited call so that it lays out with the current values.
  HorzMargin = G / 8;
  VertMargin = 0;
  Spacing = AdjustDPIValue(0);
  TCustomActionMainMenuBar::AlignControls(Rect);
}

// Does nothing: the margins are derived anew from the glyph sizes at each alignment instead of
// being scaled from their old values.
void TActionMainMenuBarW::ScaleControlsForDpi(Integer) {}

void TActionMainMenuBarW::DrawBackground(TCanvas& Canvas, const TRect& Rect) {
  FillFrame(Canvas, Rect, ThemePalette()[28]);
}

TCustomActionPopupMenu* TActionMainMenuBarW::CreatePopup(TCustomActionControl* Item) {
  const TPoint O = ClientOrigin();
  // Must come before the popup exists, since its items measure with this renderer and
  // PositionPopup takes the work area from it.
  GetPopupMenuItemRenderer()->UpdateMonitor(colGroupB, MonitorOfRect(TRect{O.X, O.Y, O.X + Width(), O.Y + Height()}),
                                            false);
  return TCustomActionMainMenuBar::CreatePopup(Item);
}

void TActionMainMenuBarW::TrackMenu() {
  TCustomActionMainMenuBar::TrackMenu();
  // The accelerator underlines are hidden once the inherited tracking has returned.
  if (HandleAllocated()) CyUIState::Hide(Handle(), UIStates({uiShowAccel}));
}

// The requested value is ignored; the cue state is initialized either way, and nothing happens
// before the bar has a handle.
void TActionMainMenuBarW::SetPersistentHotKeys(bool) {
  if (HandleAllocated()) CyUIState::Initialize(Handle());
}

void TActionMainMenuBarW::DoEnterMenuLoop() {
  // The shared flag is switched before the inherited step, here and in DoExitMenuLoop, so anything
  // that step triggers already sees the new state.
  MainMenuBarEnterMenuLoop(this);
  TCustomActionMainMenuBar::DoEnterMenuLoop();
}

void TActionMainMenuBarW::DoExitMenuLoop() {
  MainMenuBarExitMenuLoop(this);
  TCustomActionMainMenuBar::DoExitMenuLoop();
}

void TActionMainMenuBarW::WndProc(TMessage& M) {
  if (BarMessage(this, M, [this](TMessage& X) { TCustomActionMainMenuBar::WndProc(X); })) return;
  switch (M.Msg) {
    case CM_DIALOGCHAR:
      // Handled whether or not an item matches.
      M.Result = 1;
      // Items are tried in order and the first match ends the search, so of two captions with the
      // same accelerator only the first is triggered from here.
      for (Integer I = 0; I < ItemCount(); ++I) {
        auto* Item = dynamic_cast<TActionClientItemW*>(ActionControls(I)->ActionClient());
        const String Caption = Item ? Item->getCaptionW() : ActionControls(I)->Caption();
        if (IsAccelW(static_cast<WORD>(M.WParam), Caption)) {
          ActionControls(I)->Keyed();
          break;
        }
      }
      return;
    case WM_UPDATEUISTATE:
      TCustomActionMainMenuBar::WndProc(M);
      // The base applies the new cue state first. The bar and its items are then repainted
      // separately, because each caption reads that state only while it is drawn.
      Invalidate();
      for (Integer I = 0; I < ItemCount(); ++I) ActionControls(I)->Invalidate();
      return;
    default:
      TCustomActionMainMenuBar::WndProc(M);
  }
}

TActionToolBarW::TActionToolBarW(TWinControl* Owner) : TCustomActionToolBar(Owner) { AutoSize = true; }

Integer TActionToolBarW::AdjustDPIValue(Integer V) { return CyDPIExpert::AdjustValue(this, V); }

void TActionToolBarW::AlignControls(TRect&) {
  if (!Showing()) return;
  HorzMargin = Spacing = AdjustDPIValue(0);
  // Left to right without gaps at their own sizes; the bar takes its
  // tallest button's height at once, then every button that full height.
  Integer X = 0, Tallest = 0;
  // With buttons of 24 x 22 and 30 x 26 this pass puts them at x 0 and 24 and finds Tallest = 26;
  // the second pass makes both 26 high. Widths are read after SetBounds, so a button that changes
  // its own width still leaves no gap.
  for (Integer I = 0; I < ItemCount(); ++I) {
    TCustomActionControl* C = ActionControls(I);
    C->SetBounds(X, 0, C->Width(), C->Height());
    X += C->Width();
    Tallest = std::max(Tallest, C->Height());
  }
  // An empty bar keeps its height, as Tallest would be 0. A bar that already fits is not resized.
  if (AutoSize && ItemCount() > 0 && Height() != Tallest) SetBounds(Left(), Top(), Width(), Tallest);
  if (Height() != 0) {
    X = 0;
    for (Integer I = 0; I < ItemCount(); ++I) {
      TCustomActionControl* C = ActionControls(I);
      C->SetBounds(X, 0, C->Width(), Height());
      X += C->Width();
    }
  }
}

void TActionToolBarW::CreateControls() {
  // A hidden bar makes no buttons; the CM_SHOWINGCHANGED case in BarMessage calls this again when
  // it appears.
  if (!Showing()) return;
  // Every Begin needs its End, so the failing path below ends it too before passing the exception
  // on.
  __UpdateWindow__::BeginNoFlicker();
  try {
    TCustomActionToolBar::CreateControls();
  } catch (...) {
    __UpdateWindow__::EndNoFlicker();
    throw;
  }
  __UpdateWindow__::EndNoFlicker();
}

void TActionToolBarW::WndProc(TMessage& M) {
  if (!BarMessage(this, M, [this](TMessage& X) { TCustomActionToolBar::WndProc(X); })) TCustomActionToolBar::WndProc(M);
}

TActionControlClass TActionToolBarW::GetControlClass(TActionClientItem* Item) {
  TActionControlClass C = TCustomActionToolBar::GetControlClass(Item);
  // The swap is applied to whatever class the base chose, so that choice must be one
  // ReplaceActionBarControlClass knows.
  ReplaceActionBarControlClass(Item, C);
  return C;
}

void TActionToolBarW::DrawBackground(TCanvas& Canvas, const TRect& Rect) {
  FillFrame(Canvas, Rect, ThemePalette()[28]);
}

// --- Toolbar buttons -----------------------------------------------------------------

TyToolbarButton::TyToolbarButton(TCustomActionBar* Bar, TActionClientItem* Item) : TStandardButtonControl(Bar, Item) {}

Integer TyToolbarButton::AdjustDPIValue(Integer V) { return CyDPIExpert::AdjustValue(this, V); }
// One column narrower than the control: at width 24 the frame's right edge is drawn at x 22, and
// column 23 keeps the bar's colour as a gap to the next button.
TRect TyToolbarButton::getFrameRect() { return TRect{0, 0, Width() - 1, Height()}; }
// Half the scaled glyph size, so a glyph of 24 gives margins of 12.
Integer TyToolbarButton::getMarginsCalculated() { return AdjustDPIValue(MenuGlyph()) / 2; }
TySVGImageList* TyToolbarButton::getSVGImageList() { return SVGImageListOfItem(ActionClient(), true); }
// The states exclude one another in the order disabled, down, hot, so a disabled button under the
// mouse is only disabled. Normal also requires not checked, which means a checked button at rest
// is in none of the four.
bool TyToolbarButton::getIsDisabled() { return !ItemEnabled() || !GetEnabled(); }
bool TyToolbarButton::getIsDown() { return !getIsDisabled() && State() == bsDown; }
bool TyToolbarButton::getIsHot() { return !getIsDisabled() && !getIsDown() && MouseInControl(); }
bool TyToolbarButton::getIsNormal() { return !Checked() && !getIsDisabled() && !getIsDown() && !getIsHot(); }

TSize TyToolbarButton::GetImageSize() {
  TySVGImageList* L = getSVGImageList();
  return L ? TSize{L->getWidth(), L->getHeight()} : TSize{0, 0};
}

void TyToolbarButton::CalcBounds() {
  // Changing the bounds can ask for a new calculation while this one runs; the flag makes such a
  // nested call return. It is cleared on the failing path too, or the button would never be
  // measured again.
  if (_CalculatingBounds) return;
  _CalculatingBounds = true;
  try {
    const Integer M = getMarginsCalculated();
    Margins = TRect{M, M, M, M};
    Spacing = AdjustDPIValue(0);
    TStandardButtonControl::CalcBounds();
    // Takes one pixel off the width the base worked out, 50 becoming 49. It calls TWinControl
    // directly, past this class's own SetBounds.
    TWinControl::SetBounds(Left(), Top(), Width() - 1, Height());
  } catch (...) {
    _CalculatingBounds = false;
    throw;
  }
  _CalculatingBounds = false;
}

void TyToolbarButton::SetBounds(Integer L, Integer T, Integer W, Integer H) {
  // Unchanged bounds are dropped here, so repeated alignment of a settled bar costs the base no
  // work.
  if (L != Left() || T != Top() || W != Width() || H != Height()) TStandardButtonControl::SetBounds(L, T, W, H);
}

void TyToolbarButton::SetEnabled(bool Value) {
  // Sent while the button is still enabled, so the hot state ends before the button is disabled.
  if (!Value) Perform(CM_MOUSELEAVE, 0, 0);
  TStandardButtonControl::SetEnabled(Value);
}

void TyToolbarButton::Paint(TCanvas& C) {
  const TyThemePalette& P = ThemePalette();
  const TRect F = getFrameRect();
  FillFrame(C, TRect{0, 0, Width(), Height()}, P[28]);
  // The checked fill comes first and at most one state fill covers it. A checked button under the
  // mouse thus has the hot fill, but keeps the checked frame, because the frame colour tests
  // Checked first.
  if (Checked()) FillFrame(C, F, P[67]);
  if (getIsDisabled()) FillFrame(C, F, P[68]);
  if (getIsDown()) FillFrame(C, F, P[69]);
  if (getIsHot()) FillFrame(C, F, P[70]);
  if (getIsNormal()) FillFrame(C, F, P[71]);
  const TColor Frame = Checked() ? P[72] : getIsDisabled() ? P[73] : getIsDown() ? P[74] : getIsHot() ? P[75] : P[76];
  Outline(C, F, Frame);
  const Integer M = getMarginsCalculated();
  Integer X = M;
  // With a margin of 12, an image 24 wide and no spacing the caption starts at x 36; without an
  // image it starts at 12. In a height of 40 an image 24 high is drawn at y 8.
  if (TySVGImageList* L = getSVGImageList(); L && ActionClient() && ActionClient()->ImageIndex() >= 0) {
    L->Draw(C, X, (Height() - L->getHeight()) / 2, ActionClient()->ImageIndex(), !getIsDisabled(), getIsHot());
    X += L->getWidth() + Spacing;
  }
  if (!ShowCaption || Caption().empty()) return;
  TColor Text;
  if (getIsDisabled()) Text = P[78];
  else if (getIsDown()) Text = P[79];
  else if (getIsHot()) Text = P[80];
  else if (getIsNormal()) Text = P[81];
  else return;  // checked, neither down nor hot: no caption
  // The caption is drawn from the top of its rectangle, so the top is moved to centre it: height
  // 30 and text height 16 give 7.
  const TRect T = TextBounds();
  DrawCaption(C, this, TRect{X, (Height() - T.Bottom) / 2, Width(), Height()}, Caption(), Text);
}

void TyToolbarButton::HintShow(THintInfo& Info) { Info.HintStr = HintWithShortcut(this, HintText()); }

// --- Drop-down buttons ----------------------------------------------------------------

TyToolbarDropDownButton::TyToolbarDropDownButton(TCustomActionBar* Bar, TActionClientItem* Item)
    : TStandardDropDownButton(Bar, Item) {}

Integer TyToolbarDropDownButton::AdjustDPIValue(Integer V) { return CyDPIExpert::AdjustValue(this, V); }
Integer TyToolbarDropDownButton::getMarginsCalculated() { return AdjustDPIValue(MenuGlyph()) / 2; }
TySVGImageList* TyToolbarDropDownButton::getSVGImageList() { return SVGImageListOfItem(ActionClient(), true); }

bool TyToolbarDropDownButton::getIsButtonVisible() {
  // The arrow part needs more than one subitem; with one or none the whole button acts as a plain
  // button.
  return GetEnabled() && ItemEnabled() && ActionClient() && ActionClient()->ItemCount() > 1 && ShowCaption;
}

Integer TyToolbarDropDownButton::GetDropDownButtonWidth() {
  TySVGImageList* L = getSVGImageList();
  // Zero width means no arrow part, and the margins and frame below shrink to match. A button
  // without an image list gets none either.
  if (!ShowCaption || !getIsButtonVisible() || !L) return 0;
  switch (L->getImageSize()) {
    case TySVGImageListImageSize::isLarge:
      // Large icons use half their glyph size and small icons the full one, so scaled sizes of 32
      // and 16 both give an arrow part 16 wide.
      return AdjustDPIValue(FontManager()->getLargeGlyphSizes(MenuFontID)) / 2;
    case TySVGImageListImageSize::isSmall:
      return AdjustDPIValue(FontManager()->getSmallGlyphSizes(MenuFontID));
    default:
      ShouldNeverHappen();
  }
}

TRect TyToolbarDropDownButton::getDropDownButtonRect() {
  const Integer W = GetDropDownButtonWidth(), M = getMarginsCalculated();
  // At width 120, arrow width 16 and margin 12 this runs from x 92 to 108. MouseDown and Click use
  // the same rectangle, so what is drawn and what reacts stay together.
  return TRect{Width() - W - M, 0, Width() - M, Height()};
}

TRect TyToolbarDropDownButton::getFrameRect() {
  const Integer W = GetDropDownButtonWidth(), M = getMarginsCalculated();
  // With the same numbers the frame runs from 12 to 91, one column short of the arrow part at 92.
  // Without a caption it starts at 0 and no margin is taken off.
  if (ShowCaption) return TRect{M, 0, Width() - W - 1 - M, Height()};
  return TRect{0, 0, Width() - W - 1, Height()};
}

TSize TyToolbarDropDownButton::GetImageSize() {
  TySVGImageList* L = getSVGImageList();
  return L ? TSize{L->getWidth(), L->getHeight()} : TSize{0, 0};
}

void TyToolbarDropDownButton::CalcBounds() {
  if (_CalculatingBounds) return;
  _CalculatingBounds = true;
  try {
    const Integer M = getMarginsCalculated();
    // The right margin includes the arrow part, so the base leaves room for it when it adds up the
    // width.
    Margins = TRect{M, M, M + GetDropDownButtonWidth(), M};
    Spacing = AdjustDPIValue(0);
    TStandardDropDownButton::CalcBounds();
    TWinControl::SetBounds(Left(), Top(), Width() - 1, Height());
  } catch (...) {
    _CalculatingBounds = false;
    throw;
  }
  _CalculatingBounds = false;
}

void TyToolbarDropDownButton::Paint(TCanvas& C) {
  const TyThemePalette& P = ThemePalette();
  FillFrame(C, TRect{0, 0, Width(), Height()}, P[28]);
  // While the arrow's menu is open the main part is neither down nor hot, yet below it takes the
  // hot fill together with the pressed frame.
  const bool Down = State() == bsDown, Hot = !Down && !_IsButtonDown && MouseInControl();
  const TRect F = getFrameRect();
  FillFrame(C, F, Down ? P[69] : (Hot || _IsButtonDown) ? P[70] : P[71]);
  // The right edge is left out when the arrow part follows, so the two parts read as one button.
  Outline(C, F, (Down || _IsButtonDown) ? P[74] : Hot ? P[75] : P[76], true, !getIsButtonVisible());
  Integer X = F.Left;
  if (TySVGImageList* L = getSVGImageList(); L && ActionClient() && ActionClient()->ImageIndex() >= 0) {
    L->Draw(C, getMarginsCalculated(), (Height() - L->getHeight()) / 2, ActionClient()->ImageIndex(), ItemEnabled(),
            Hot);
    X = getMarginsCalculated() + L->getWidth();
  }
  const TColor Text = Down ? P[79] : (Hot || _IsButtonDown) ? P[80] : ItemEnabled() ? P[81] : P[78];
  if (ShowCaption && !Caption().empty()) {
    const TRect T = TextBounds();
    // Centres the caption between the image and the frame's right edge: X = 36, right edge 91 and
    // text width 35 give 36 + (91 - 36 - 35) / 2 = 46.
    DrawCaption(C, this, TRect{X + (F.Right - X - T.Right) / 2, (Height() - T.Bottom) / 2, F.Right, Height()},
                Caption(), Text);
  }
  if (!getIsButtonVisible()) return;
  const TRect B = getDropDownButtonRect();
  FillFrame(C, B, _IsButtonDown ? P[69] : P[71]);
  Outline(C, B, _IsButtonDown ? P[74] : P[76], !_IsButtonDown);
  TySVGImageList* L = getSVGImageList();
  // A quarter of the arrow part: width 16 gives 4, and the arrow starts (16 - 8) / 2 = 4 pixels
  // in.
  const Integer Size = (B.Right - B.Left) / 4;
  // The same palette entries the image lists use for enabled icons, so the arrow matches the icon
  // beside it.
  const TColor Arrow = L && L->getImageSize() == TySVGImageListImageSize::isLarge ? P[25] : P[27];
  ArrowRenderer()->getDownArrow()->Draw(C, B.Left + (B.Right - B.Left - 2 * Size) / 2, B.Top + (B.Bottom - B.Top) / 2,
                                        Size, Arrow);
}

void TyToolbarDropDownButton::MouseDown(Integer Button, Integer X, Integer Y) {
  const TRect B = getDropDownButtonRect();
  if (getIsButtonVisible() && X >= B.Left && X < B.Right && Y >= B.Top && Y < B.Bottom) {
    // Set before DropDownClick and cleared after it, so the arrow part is painted as pressed while
    // the menu is opened. Other mouse buttons on the arrow part only cause a repaint.
    _IsButtonDown = Button == 1;
    // The main part must not look pressed when only the arrow part was hit.
    SetState(bsUp);
    if (_IsButtonDown) {
      Invalidate();
      DropDownClick();
      _IsButtonDown = false;
      SetState(bsUp);
    }
    Invalidate();
    return;
  }
  _IsButtonDown = false;
  if (Button == 1) SetState(bsDown);
  Invalidate();
}

void TyToolbarDropDownButton::Click() {
  TPoint P;
  // Click gets no coordinates, so the cursor is read again. On the arrow part the action is not
  // executed, because MouseDown has already handled that press.
  GetCursorPos(&P);
  P = ScreenToClient(P);
  const TRect B = getDropDownButtonRect();
  if (!(getIsButtonVisible() && P.X >= B.Left && P.X < B.Right && P.Y >= B.Top && P.Y < B.Bottom))
    if (ActionLink().Action()) ActionLink().Execute();
  Invalidate();
}

void TyToolbarDropDownButton::DropDownClick() {
  // The popup takes the menu category's font at the DPI of the monitor it
  // opens on, through the screen's menu font for this call.
  const TFont Saved = ScreenMenuFont();
  // The screen's menu font is shared, so the saved one is put back on both the normal and the
  // failing path.
  try {
    // The point just below the button's lower left corner, where the menu will drop: a button 30
    // high asks at y 31. It can lie on another monitor than the button.
    const TMonitor Monitor = MonitorFromPoint(ClientToScreen(TPoint{0, Height() + 1}));
    GetPopupMenuItemRenderer()->UpdateMonitor(colGroupB, Monitor, false);
    TFont F = FontManager()->getFonts(MenuFontID);
    // The height is converted for that monitor before the font is lent, since the popup takes the
    // font as it stands.
    F.setHeight(CyDPIExpert::AdjustFontHeight(Monitor, F.getHeight()));
    ScreenMenuFont() = F;
    TStandardDropDownButton::DropDownClick();
  } catch (...) {
    ScreenMenuFont() = Saved;
    throw;
  }
  ScreenMenuFont() = Saved;
}

TActionPopupClass TyToolbarDropDownButton::GetPopupClass() {
  // Starts from the standard class, the only one the replacement accepts.
  TActionPopupClass C = StandardMenuPopupClass();
  ReplaceActionBarPopupClass(C);
  return C;
}

void TyToolbarDropDownButton::HintShow(THintInfo& Info) { Info.HintStr = HintWithShortcut(this, HintText()); }

// --- Menu bar buttons -------------------------------------------------------------

TyMenubarButton::TyMenubarButton(TCustomActionBar* Bar, TActionClientItem* Item) : TStandardMenuButton(Bar, Item) {}

TyMenubarButton::~TyMenubarButton() noexcept {
  // The global must not outlive the button it points to.
  if (SelectedMenubarButton == this) SelectedMenubarButton = nullptr;
}

Integer TyMenubarButton::AdjustDPIValue(Integer V) { return CyDPIExpert::AdjustValue(this, V); }
Integer TyMenubarButton::getMarginsCalculated() { return AdjustDPIValue(MenuGlyph()) / 2; }
// Down either as the button selected during the menu loop or through the inherited selection
// outside it.
bool TyMenubarButton::getIsDown() { return (MenuLoopActive && SelectedMenubarButton == this) || Selected(); }
bool TyMenubarButton::getIsHot() { return !getIsDown() && MouseInControl(); }
bool TyMenubarButton::getIsNormal() { return !getIsDown() && !getIsHot(); }

void TyMenubarButton::SetSelected(bool Value) {
  // If B is selected before A is deselected, the global already points at B and A's deselection
  // leaves it alone. It changes before the base runs, so any repaint from there sees the new
  // value.
  if (Value || SelectedMenubarButton == this) SelectedMenubarButton = Value ? this : nullptr;
  TStandardMenuButton::SetSelected(Value);
}

void TyMenubarButton::CalcBounds() {
  const Integer M = getMarginsCalculated();
  // Top and bottom get half the side margin: 12 at the sides gives 6 above and below.
  Margins = TRect{M, M / 2, M, M / 2};
  Spacing = 0;
  TStandardMenuButton::CalcBounds();
}

void TyMenubarButton::Paint(TCanvas& C) {
  const TyThemePalette& P = ThemePalette();
  const TRect R{0, 0, Width(), Height()};
  const TRect T = TextBounds();
  const TRect Text{Margins.Left, Margins.Top, Width(), Height()};
  (void)T;
  // Exactly one of the three states holds, so the button is filled and captioned once. The comma
  // keeps both calls under the same condition.
  if (getIsDown()) FillFrame(C, R, P[29]), DrawCaption(C, this, Text, Caption(), P[32]);
  if (getIsHot()) FillFrame(C, R, P[30]), DrawCaption(C, this, Text, Caption(), P[33]);
  if (getIsNormal()) FillFrame(C, R, P[31]), DrawCaption(C, this, Text, Caption(), P[34]);
}

// --- Popup items and popups -----------------------------------------------------------

TyPopupMenuItem::TyPopupMenuItem(TCustomActionBar* Bar, TActionClientItem* Item) : TStandardMenuItem(Bar, Item) {
  // The context-menu popup is also a TyPopupMenu, so it must be tested first or its own colour
  // group would be replaced by colGroupB.
  if (auto* Ex = dynamic_cast<TCustomActionPopupMenuExW*>(Bar)) _ColorGroup = Ex->ItemColorGroup();
  else if (dynamic_cast<TyPopupMenu*>(Bar)) _ColorGroup = colGroupB;
  else _ColorGroup = colGroupA;
}

// Popup items always ask for the small list, whatever the toolbar icon setting is.
TySVGImageList* TyPopupMenuItem::getSVGImageList() { return SVGImageListOfItem(ActionClient(), false); }

TSize TyPopupMenuItem::GetImageSize() {
  TySVGImageList* L = getSVGImageList();
  return L ? TSize{L->getWidth(), L->getHeight()} : TSize{0, 0};
}

void TyPopupMenuItem::CaptionAndShortcut(String& Caption, String& Shortcut) {
  Caption = ActionClient() ? ActionClient()->Caption() : String();
  Shortcut = ShortcutOfActionToText(Action());
  const size_t Tab = Caption.find(u'\t');
  // Only a single tab splits the caption: "Open\tCtrl+O" yields "Open" and "Ctrl+O", and that text
  // replaces the action's shortcut. With two or more tabs the caption stays whole and the action's
  // shortcut is kept.
  if (Tab != String::npos && Caption.find(u'\t', Tab + 1) == String::npos) {
    Shortcut = Caption.substr(Tab + 1);
    Caption.resize(Tab);
  }
}

void TyPopupMenuItem::CalcBounds() {
  // An item without a client keeps its present bounds.
  if (!ActionClient()) return;
  String Caption, Shortcut;
  CaptionAndShortcut(Caption, Shortcut);
  HDC DC = MeasureDC();
  TCanvas C(DC);
  C.Font() = Font();
  TSize S{0, 0};
  // Takes the same caption, shortcut and state as Paint passes to Draw, so the measured size fits
  // what is drawn. A new input to one belongs in the other as well.
  GetPopupMenuItemRenderer()->CalcMinSize(C, getSVGImageList(), Caption, Shortcut, ShowsAccel(this), Checked(),
                                          !ItemEnabled(), Selected(), ActionClient()->VisibleCount() > 0, S);
  // The canvas is detached before the borrowed measuring context goes back.
  C.setHandle(nullptr);
  ReleaseMeasureDC(DC);
  TWinControl::SetBounds(Left(), Top(), S.cx, S.cy);
}

void TyPopupMenuItem::Paint(TCanvas& C) {
  String Caption, Shortcut;
  CaptionAndShortcut(Caption, Shortcut);
  C.Font() = Font();
  GetPopupMenuItemRenderer()->Draw(C, TRect{0, 0, Width(), Height()}, getSVGImageList(),
                                   ActionClient() ? ActionClient()->ImageIndex() : -1, Caption, Shortcut,
                                   ShowsAccel(this), Checked(), !ItemEnabled(), Selected(),
                                   ActionClient() && ActionClient()->VisibleCount() > 0, _ColorGroup);
}

void TyPopupMenuItem::SetEnabled(bool Value) {
  if (!Value) Perform(CM_MOUSELEAVE, 0, 0);
  TStandardMenuItem::SetEnabled(Value);
}

// --- The popups' border ---------------------------------------------------------------

namespace {
// Draws the popup border from the system's MENU theme class, so the border follows the Windows
// theme and not the palette. The control and the colour group are not used.
class CyPopupMenuRenderer final : public CyObject, public virtual IyPopupMenuRenderer {
 public:
  void DrawBackground(HWND Window, TWinControl*, TCanvas& Canvas, const TRect& Rect, TyColorGroup) override {
    Ref<IyThemeRendererThemeData> Theme = GetThemeRenderer()->OpenTheme(Window, u"MENU");
    Theme->DrawThemeBackground(Canvas.getHandle(), GetThemeRenderer()->GetDetails(tmPopupBorders), Rect, nullptr);
  }
};

Ref<IyPopupMenuRenderer>& PopupMenuRendererSlot() {
  static Ref<IyPopupMenuRenderer> S;
  return S;
}
}  // namespace

Ref<IyPopupMenuRenderer> PopupMenuRenderer() {
  // Made on first use, and made again if asked for after ReleasePopupMenuRenderer.
  if (!PopupMenuRendererSlot()) PopupMenuRendererSlot() = New<CyPopupMenuRenderer>();
  return PopupMenuRendererSlot();
}

void ReleasePopupMenuRenderer() { PopupMenuRendererSlot() = nullptr; }

TyPopupMenu::TyPopupMenu(TWinControl* Owner) : TStandardMenuPopup(Owner) {}

void TyPopupMenu::CreateWnd() {
  TStandardMenuPopup::CreateWnd();
  // Both calls need the window handle, so they follow the inherited creation and run again
  // whenever the window is recreated.
  CyUIState::Initialize(Handle());
  DwmSetRoundCorners(Handle(), true);
}

void TyPopupMenu::CanAutoSize(Integer& NewWidth, Integer& NewHeight) {
  TStandardMenuPopup::CanAutoSize(NewWidth, NewHeight);
  // One pixel less than the base asks for: 101 becomes 100.
  --NewHeight;
}

void TyPopupMenu::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_NCCALCSIZE:
      // The plain frame of a tool window: the border's width each side.
      TStandardMenuPopup::WndProc(M);
      if (M.LParam) {
        // In both forms of this message LParam points at a rectangle first, so one cast serves
        // either.
        auto* R = reinterpret_cast<TRect*>(M.LParam);
        // Asked for at 96 DPI on purpose of a constant border: it does not grow with the monitor's
        // scaling. With a width of 1, {0, 0, 200, 300} becomes {1, 1, 199, 299}.
        const Integer CX = GetSystemMetricsForDpi(SM_CXBORDER, 96), CY = GetSystemMetricsForDpi(SM_CYBORDER, 96);
        R->Left += CX, R->Right -= CX, R->Top += CY, R->Bottom -= CY;
      }
      return;
    case WM_NCPAINT:
      if (HandleAllocated()) {
        // The base is not called for this message, so the border comes from NCPaint alone. The
        // window context must be released on both paths.
        HDC DC = GetWindowDC(Handle());
        try {
          NCPaint(DC);
        } catch (...) {
          ReleaseDC(Handle(), DC);
          throw;
        }
        ReleaseDC(Handle(), DC);
      }
      return;
    default:
      TStandardMenuPopup::WndProc(M);
  }
}

bool TyPopupMenu::MenuKey(WORD Key, TShiftState Shift, const String& Text) {
  // While an input method handles the keyboard the key arrives as VK_PROCESSKEY; the real key is
  // fetched so that menu navigation still recognises it.
  if (Key == VK_PROCESSKEY) Key = ImmGetVirtualKey(HandleAllocated() ? Handle() : nullptr);
  return TStandardMenuPopup::MenuKey(Key, Shift, Text);
}

void TyPopupMenu::NCPaint(HDC DC) {
  TCanvas Canvas(DC);
  try {
    // A window context has its origin at the window's corner, so the rectangle starts at 0, 0 and
    // spans the full window, border included.
    PopupMenuRenderer()->DrawBackground(Handle(), this, Canvas, TRect{0, 0, Width(), Height()}, colGroupB);
  } catch (...) {
    Canvas.setHandle(nullptr);
    throw;
  }
  Canvas.setHandle(nullptr);
}

void TyPopupMenu::PositionPopup(TCustomActionBar* Bar, TCustomActionControl* Item, TPoint& P, Integer& Flip) {
  if (Bar && Item) {
    if (Bar->Orientation == boLeftToRight) {
      P = Bar->ClientToScreen(TPoint{Item->Left() + 1, Item->Top() + Item->Height()});
      // Flip is what must be added to the popup's height when it opens upwards. Item top 1000,
      // height 20 and popup height 200 give y 1020; flipped, 1020 - 220 = 800, so the popup ends
      // at the item's top.
      Flip = Item->Height();
    } else if (Bar->Orientation == boTopToBottom) {
      P = Bar->ClientToScreen(TPoint{Item->Left() + Item->Width(), Item->Top()});
      // A submenu opens beside its item, so Flip is negative: from y 1000 a flipped popup moves to
      // 1000 - (200 - 20) = 820 and ends level with the item's bottom at 1020.
      Flip = -Item->Height();
    } else ShouldNeverHappen();
  } else {
    P = TPoint{Left(), Top()};
    Flip = 0;
  }
  // This is the monitor last given to UpdateMonitor, so every opener must have set it for this
  // popup.
  const TRect Work = GetPopupMenuItemRenderer()->getMonitor().WorkareaRect;
  if (P.X + Width() > Work.Right) P.X = Work.Right - Width();
  // The left and top limits are applied last, so a popup larger than the work area keeps its
  // beginning visible.
  if (P.X < Work.Left) P.X = Work.Left;
  if (P.Y + Height() > Work.Bottom) P.Y = P.Y - (Height() + Flip);
  if (P.Y < Work.Top) P.Y = Work.Top;
}

void TCustomActionPopupMenuExW::PositionPopup(TCustomActionBar* Bar, TCustomActionControl* Item, TPoint& P,
                                              Integer& Flip) {
  // Submenus with a bar and an item use the usual placement; the rest handles a menu opened at a
  // free point.
  if (Bar && Item) {
    TyPopupMenu::PositionPopup(Bar, Item, P, Flip);
    return;
  }
  const TPoint Asked{Left(), Top()};
  const TMonitor Monitor = MonitorFromPoint(Asked);
  const TRect& Bounds = Monitor.BoundsRect;
  const TRect& Work = Monitor.WorkareaRect;
  P = Asked;
  Flip = 0;
  // Horizontally the full monitor bounds apply, vertically only the work area, so the menu may
  // overlap a taskbar at the side but not one at the bottom.
  if (P.X + Width() > Bounds.Right) P.X = Bounds.Right - Width();
  if (Asked.X < Bounds.Left) P.X = Bounds.Left;
  // Opens upwards from the asked point: y 1000, height 200 and a work area ending at 1040 give
  // 800.
  if (P.Y + Height() > Work.Bottom) P.Y = Asked.Y - Height();
  if (Asked.Y < Work.Top || P.Y < Work.Top) P.Y = Work.Top;
  if (HandleAllocated()) DwmSetRoundCorners(Handle(), true);
}

TActionControlClass TyPopupMenu::GetControlClass(TActionClientItem* Item) {
  TActionControlClass C = TStandardMenuPopup::GetControlClass(Item);
  ReplaceActionBarControlClass(Item, C);
  return C;
}

void TyPopupMenu::PopupShowing() {
  // Items follow their actions before the popup shows.
  for (Integer I = 0; I < ItemCount(); ++I)
    if (ActionControls(I)->ActionLink().Action()) ActionControls(I)->ActionLink().Update();
}

void TyPopupMenu::DrawBackground(TCanvas& Canvas, const TRect& Rect) { FillFrame(Canvas, Rect, ThemePalette()[39]); }

// --- The context-menu component ---------------------------------------------------------

TActionPopupMenuW::TActionPopupMenuW(TWinControl*) : _Items(std::make_unique<TActionClientItemW>(nullptr)) {}

TActionPopupMenuW::~TActionPopupMenuW() noexcept = default;

TActionClientItem* TActionPopupMenuW::AddItem(TCustomAction* Action, StringView Caption) {
  TActionClientItem* I = _Items->Add();
  I->SetAction(Action);
  // Set after the action, so a given caption wins over one taken from the action. An empty one
  // leaves the caption as SetAction left it.
  if (!Caption.empty()) I->SetCaption(Caption);
  return I;
}

void TActionPopupMenuW::Popup(Integer X, Integer Y) {
  // The popup and its submenus take the menu category's font at the height
  // the font manager holds (not scaled to the monitor), through the
  // screen's menu font for this call.
  const TFont Saved = ScreenMenuFont();
  // The lent font is put back on both paths, as other menus read the same screen font.
  try {
    GetPopupMenuItemRenderer()->UpdateMonitor(ColorGroup, MonitorFromPoint(TPoint{X, Y}), UseDefaultFont);
    constexpr Integer AssertNoDefaultFont = 1;
    // UseDefaultFont must be false for this component; the check stands before the screen's font
    // is changed.
    yAssert(!UseDefaultFont, u"Source\\Windows\\Menus\\MenuBars_y", AssertNoDefaultFont);
    ScreenMenuFont() = FontManager()->getFonts(MenuFontID);
    Popup__INHERITED__(X, Y);
  } catch (...) {
    ScreenMenuFont() = Saved;
    throw;
  }
  ScreenMenuFont() = Saved;
}

void TActionPopupMenuW::Popup__INHERITED__(Integer X, Integer Y) {
  // A menu that is already up ignores a second request, for example from one of its own handlers.
  if (_Shown) return;
  // The handlers run before the items are read, so they can still add or change entries. The
  // actions are updated next, to show their current state.
  if (OnPopupMenu) OnPopupMenu(this);
  if (OnPopup) OnPopup(X, Y);
  for (Integer I = 0; I < _Items->ItemCount(); ++I)
    if (TCustomAction* A = _Items->Items(I)->Action()) A->Update();
  // Checked after the handlers, so one of them may still assign the manager.
  if (!ActionManagerW) throw QuillException(u"%s ActionManager property has not been assigned", {Name});
  std::unique_ptr<TCustomActionPopupMenuExW> Window(new TCustomActionPopupMenuExW(nullptr, this));
  // A borrowed pointer that marks the menu as shown. The window is destroyed when this function
  // returns, so the pointer is cleared first on both paths.
  _Shown = Window.get();
  try {
    Window->LoadMenu(_Items.get());
    Window->Popup(TPoint{X, Y});
  } catch (...) {
    _Shown = nullptr;
    throw;
  }
  _Shown = nullptr;
}

void RegisterMenuClasses() {
  // The first class stands for all of them: once it is registered, a repeated call does nothing.
  if (FindClass(u"TActionMainMenuBarW")) return;
  RegisterClass(ControlClassInfo<TActionMainMenuBarW>(u"TActionMainMenuBarW", u""));
  RegisterClass(ControlClassInfo<TActionToolBarW>(u"TActionToolBarW", u""));
  RegisterClass(ControlClassInfo<TyToolbarButton>(u"TyToolbarButton", u"", false));
  RegisterClass(ControlClassInfo<TyToolbarDropDownButton>(u"TyToolbarDropDownButton", u"", false));
  RegisterClass(ControlClassInfo<TyMenubarButton>(u"TyMenubarButton", u"", false));
  RegisterClass(ControlClassInfo<TyPopupMenuItem>(u"TyPopupMenuItem", u"", false));
}
