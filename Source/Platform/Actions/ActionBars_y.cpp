/*
 * Builds toolbar buttons, menu items and whole menus from a tree of action client items, and runs
 * the modal loop behind drop-down and main menus. A bar walks its client's items, asks a style for
 * each control class, creates the controls and lays them out. Popups share one stack of open
 * menus, parents before submenus; keys go to its last entry, and a choice climbs to the root menu,
 * whose loop then ends and executes the action. The main menu bar starts such loops from clicks,
 * Alt, F10 or accelerator letters, and moves to a neighbouring menu through an index that the
 * popup leaves behind.
 */
#include "Platform/Actions/ActionBars_y.h"

#include <algorithm>

#include "Platform/Actions/MenuOpening_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/Hints_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/KeyHooks_y.h"
#include "Platform/Gui/Theme_y.h"

// --- Classes and the style ------------------------------------------------------------

namespace {
// Pairs a class name with a factory, so that a style can hand out a control type as a plain
// pointer to this record. The factory returns a bare new object; a bar that creates one keeps it
// in _Items and deletes it in ClearControls.
template <class T>
TyActionControlClass ControlClass(const Char* Name) {
  return TyActionControlClass{
      Name, [](TCustomActionBar* Bar, TActionClientItem* Item) -> TCustomActionControl* { return new T(Bar, Item); }};
}
// The program-wide style, asked only when no manager style applies. Either of its functions may be
// empty, and the standard classes then step in.
TyActionBarStyle Style;

// WM_PAINT: Draw on a canvas over the paint's context (or the one the
// message brings).
void PaintMessage(TWinControl* Control, TMessage& M, const std::function<void(TCanvas&)>& Draw) {
  TPaintStruct PS;
  // BeginPaint runs even when the message brings its own context, because it and EndPaint validate
  // the update region. Without the pair Windows would keep sending WM_PAINT.
  HDC Own = BeginPaint(Control->Handle(), PS);
  {
    TCanvas Canvas(M.WParam ? reinterpret_cast<HDC>(M.WParam) : Own);
    Draw(Canvas);
    // The canvas lets go of the context here, before EndPaint gives it back.
    Canvas.setHandle(nullptr);
  }
  EndPaint(Control->Handle(), PS);
}

// A caption without its accelerator marks ("&&" is a plain "&").
String StripAccel(StringView S) {
  // "Save && E&xit" becomes "Save & Exit": the doubled mark leaves one "&" and skips its partner,
  // the single mark vanishes and the x stays. A lone mark at the very end is dropped too.
  String R;
  for (size_t I = 0; I < S.size(); ++I) {
    if (S[I] == '&') {
      if (I + 1 < S.size() && S[I + 1] == '&') R += u'&', ++I;
      continue;
    }
    R += S[I];
  }
  return R;
}

// The accelerator character of a caption, lower-cased (0 for none).
Char AccelOf(StringView S) {
  // The bound I + 1 leaves out a mark at the very end, which has no character after it. In "A &&
  // &B" the doubled mark is stepped over as a pair, so the result is 'b' and not '&'. Only A to Z
  // are lowered, so callers must lower the typed character in the same way before they compare.
  for (size_t I = 0; I + 1 < S.size(); ++I)
    if (S[I] == '&') {
      if (S[I + 1] == '&') {
        ++I;
        continue;
      }
      Char C = S[I + 1];
      return C >= 'A' && C <= 'Z' ? static_cast<Char>(C + 32) : C;
    }
  return 0;
}
}  // namespace

// The standard classes, in the order of their getters below.
static const TyActionControlClass* StandardClasses() {
  // Built on first use and kept for the whole run, so the pointers the getters return stay valid
  // and equal between calls. The getters index by position: a new row in the middle would shift
  // every getter after it. Several names share one control type and differ only in their record.
  static const TyActionControlClass Table[] = {ControlClass<TStandardButtonControl>(u"TStandardButtonControl"),
                                               ControlClass<TStandardDropDownButton>(u"TStandardDropDownButton"),
                                               ControlClass<TStandardMenuButton>(u"TStandardMenuButton"),
                                               ControlClass<TStandardMenuItem>(u"TStandardMenuItem"),
                                               ControlClass<TStandardButtonControl>(u"TXPStyleButton"),
                                               ControlClass<TStandardDropDownButton>(u"TXPStyleDropDownBtn"),
                                               ControlClass<TStandardButtonControl>(u"TThemedButtonControl"),
                                               ControlClass<TStandardDropDownButton>(u"TThemedDropDownButton")};
  return Table;
}

TActionControlClass StandardButtonControlClass() { return &StandardClasses()[0]; }
TActionControlClass StandardDropDownButtonClass() { return &StandardClasses()[1]; }
TActionControlClass StandardMenuButtonClass() { return &StandardClasses()[2]; }
TActionControlClass StandardMenuItemClass() { return &StandardClasses()[3]; }
TActionControlClass XPStyleButtonClass() { return &StandardClasses()[4]; }
TActionControlClass XPStyleDropDownBtnClass() { return &StandardClasses()[5]; }
TActionControlClass ThemedButtonControlClass() { return &StandardClasses()[6]; }
TActionControlClass ThemedDropDownButtonClass() { return &StandardClasses()[7]; }
TActionPopupClass StandardMenuPopupClass() {
  static const TyActionPopupClass C{u"TStandardMenuPopup", [](TWinControl* Owner) -> TCustomActionPopupMenu* {
                                      return new TStandardMenuPopup(Owner);
                                    }};
  return &C;
}

void SetActionBarStyle(TyActionBarStyle NewStyle) { Style = std::move(NewStyle); }

namespace {
// The kind of bar is tested before the item: an item with children inside a popup must still
// become a menu item, and only on other bars does it become a drop-down button.
TActionControlClass StandardControlClass(TCustomActionBar* Bar, TActionClientItem* Item) {
  if (dynamic_cast<TCustomActionMainMenuBar*>(Bar)) return StandardMenuButtonClass();
  if (dynamic_cast<TCustomActionPopupMenu*>(Bar)) return StandardMenuItemClass();
  if (Item && Item->HasItems()) return StandardDropDownButtonClass();
  return StandardButtonControlClass();
}

// Registered styles are borrowed, not owned. Whoever registers one must keep it alive until it is
// unregistered.
std::vector<TActionBarStyleEx*> Styles;
}  // namespace

// Second choice behind a manager's own style; see TCustomActionBar::GetControlClass for the full
// order.
TActionControlClass StyleControlClass(TCustomActionBar* Bar, TActionClientItem* Item) {
  if (Style.GetControlClass) return Style.GetControlClass(Bar, Item);
  return StandardControlClass(Bar, Item);
}

TActionPopupClass StylePopupClass() { return Style.GetPopupClass ? Style.GetPopupClass() : StandardMenuPopupClass(); }

TActionControlClass TStandardStyleActionBars::GetControlClass(TCustomActionBar* ActionBar, TActionClientItem* AnItem) {
  return StandardControlClass(ActionBar, AnItem);
}

TActionPopupClass TStandardStyleActionBars::GetPopupClass(TCustomActionBar*) { return StandardMenuPopupClass(); }

bool RegisterActionBarStyle(TActionBarStyleEx* NewStyle) {
  // Names are the key of the registry, so a second style of the same name is refused, as is null.
  if (!NewStyle || FindActionBarStyle(NewStyle->GetStyleName())) return false;
  Styles.push_back(NewStyle);
  return true;
}

void UnregisterActionBarStyle(TActionBarStyleEx* Old) {
  Styles.erase(std::remove(Styles.begin(), Styles.end(), Old), Styles.end());
  // Managers hold the style as a bare pointer. Clearing it here sends their bars back to the
  // program-wide style instead of leaving them with a pointer to a style that may be gone.
  for (TActionManager* M : ActionManagers())
    if (M->Style == Old) M->Style = nullptr;
}

TActionBarStyleEx* FindActionBarStyle(StringView Name) {
  for (TActionBarStyleEx* S : Styles)
    if (S->GetStyleName() == Name) return S;
  return nullptr;
}

const std::vector<TActionBarStyleEx*>& ActionBarStyles() { return Styles; }

TActionBarStyleEx* ManagerStyleOf(TCustomActionBar* Bar, TActionClientItem* Item) {
  // The nearest source wins: the bar's manager, then that of the bar's client item, then the
  // item's own, and last the list its action belongs to. The later steps matter for popups, which
  // can have no manager of their own. Null means that no manager was found or that it has no style
  // set.
  TActionManager* M = Bar ? Bar->ActionManager() : nullptr;
  if (!M && Bar && Bar->ActionClient()) M = Bar->ActionClient()->Manager;
  if (!M && Item) M = Item->Manager;
  if (!M && Item && Item->Action()) M = Item->Action()->ActionList();
  return M ? M->Style : nullptr;
}

TActionPopupClass PopupClassOf(TCustomActionBar* Bar, TActionClientItem* Item) {
  if (TActionBarStyleEx* S = ManagerStyleOf(Bar, Item)) return S->GetPopupClass(Bar);
  return StylePopupClass();
}

// --- Controls -----------------------------------------------------------------------

TCustomActionControl::TCustomActionControl(TCustomActionBar* Bar, TActionClientItem* Item)
    : TWinControl(Bar), _Bar(Bar), _Item(Item) {
  if (Item) {
    // Item and control point at each other. The destructor undoes this side, so the item must
    // outlive the control or the control must be deleted first.
    Item->Control = this;
    _Link.SetAction(Item->Action());
  }
  // A change of the action reaches the screen through this callback, which only repaints. It does
  // not measure again, so a longer caption needs CalcBounds or new controls.
  _Link.OnChange = [this] { InvalidateItem(); };
  _Link.Client = this;
  if (Item && Item->Action()) HintText() = Item->Action()->Hint();
}

TCustomActionControl::~TCustomActionControl() noexcept {
  // The item may already belong to a newer control, so the link is cleared only if it still names
  // this one.
  if (_Item && _Item->Control == this) _Item->Control = nullptr;
  // Takes itself off the bar when it is deleted on its own. ClearControls sets _Bar to null
  // beforehand, so this does not run during its loop.
  if (_Bar) std::erase(_Bar->_Items, this);
}

void TCustomActionControl::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  // With double clicks off, a quick second press arrives as another WM_LBUTTONDOWN. WndProc
  // handles no double-click message, so fast clicking would otherwise lose presses.
  Params.DoubleClicks = false;
}

void TCustomActionControl::SetSelected(bool Value) {
  if (_Selected == Value) return;
  _Selected = Value;
  InvalidateItem();
}

void TCustomActionControl::SetState(TButtonState Value) {
  if (_State == Value) return;
  _State = Value;
  InvalidateItem();
}

void TCustomActionControl::InvalidateItem() {
  // A windowless control has no area of its own to invalidate, so it marks its rectangle on the
  // bar's window instead. If the window in question does not exist yet, nothing is done.
  if (!_Windowless) {
    if (HandleAllocated()) Invalidate();
    return;
  }
  if (_Bar && _Bar->HandleAllocated()) {
    const TRect R = BoundsRect();
    InvalidateRect(_Bar->Handle(), &R, 0);
  }
}

TWinControl* TCustomActionControl::CueWindow() {
  if (_Windowless || !Parent()) return _Bar;
  return Parent();
}

HDC TCustomActionControl::MeasureDC() {
  // A windowless control must not ask for its own Handle, so it measures on the bar's window.
  // ReleaseMeasureDC repeats the same choice; the two must stay alike, since a context has to be
  // released with the window it came from.
  if (_Windowless && _Bar) return GetDC(_Bar->Handle());
  return GetDC(Handle());
}

void TCustomActionControl::ReleaseMeasureDC(HDC DC) { ReleaseDC(_Windowless && _Bar ? _Bar->Handle() : Handle(), DC); }

// Without an action a control counts as unchecked and enabled.
bool TCustomActionControl::Checked() const { return Action() && Action()->Checked(); }
bool TCustomActionControl::ItemEnabled() const { return !Action() || Action()->Enabled(); }

bool TCustomActionControl::HasGlyph() { return _Item && _Item->ImageIndex() >= 0 && GetImageSize().cx > 0; }

TRect TCustomActionControl::TextBounds() {
  if (!ShowCaption) return TRect{};
  const String Text = StripAccel(Caption());
  HDC DC = MeasureDC();
  TCanvas Canvas(DC);
  Canvas.Font() = Font();
  // An empty caption is measured as one space to get the height of a text line, and its width is
  // then set back to zero. A glyph-only control so keeps the height of its captioned neighbours.
  TSize S = Canvas.TextExtent(Text.empty() ? StringView(u" ") : StringView(Text));
  if (Text.empty()) S.cx = 0;
  Canvas.setHandle(nullptr);
  ReleaseMeasureDC(DC);
  return TRect{0, 0, S.cx, S.cy};
}

void TCustomActionControl::CalcBounds() {
  const TRect T = TextBounds();
  const TSize G = HasGlyph() ? GetImageSize() : TSize{0, 0};
  // Spacing counts only between a glyph and a text that are both there. With margins of 3, a glyph
  // 16 wide, a text 40 wide and a spacing of 4 the width is 3 + 16 + 3 + 40 + 4 = 66; without the
  // text it is 22.
  Integer W = Margins.Left + G.cx + Margins.Right + T.Right;
  if (G.cx > 0 && T.Right > 0) W += Spacing;
  const Integer H = Margins.Top + std::max<Integer>(G.cy, T.Bottom) + Margins.Bottom;
  SetBounds(Left(), Top(), W, H);
}

void TCustomActionControl::Paint(TCanvas& Canvas) {
  const TRect R{0, 0, Width(), Height()};
  Canvas.Brush().setColor(_Selected || _MouseInControl ? TColor(0xFF00000D) : TColor(0xFF00000F));
  Canvas.FillRect(R);
  // A separator gets the background only. Derived controls that want a line must draw it
  // themselves.
  if (IsSeparator()) return;
  Canvas.Font() = Font();
  Canvas.Font().setColor(_Selected || _MouseInControl ? TColor(0xFF00000E) : TColor(0xFF000012));
  Canvas.Brush().setStyle(TBrushStyle::bsClear);
  const TRect T = TextBounds();
  const Integer G = HasGlyph() ? GetImageSize().cx + Spacing : 0;
  Canvas.TextOut(Margins.Left + G, (Height() - T.Bottom) / 2, StripAccel(Caption()));
}

void TCustomActionControl::Click() {
  if (_Link.Action()) _Link.Execute();
}

void TCustomActionControl::MouseDown(Integer Button, Integer, Integer) {
  if (Button == 1 && ItemEnabled()) SetState(bsDown);
}

void TCustomActionControl::MouseUp(Integer Button, Integer X, Integer Y) {
  // The old state is read before it is reset, and the reset comes before Click, because a click
  // may run a whole menu loop and the button should not stay down meanwhile. It counts only if the
  // press began here and the release is inside: at a width of 20, X = 19 clicks and X = 20 does
  // not.
  const bool WasDown = _State == bsDown;
  SetState(bsUp);
  if (Button == 1 && WasDown && X >= 0 && Y >= 0 && X < Width() && Y < Height()) Click();
}

void TCustomActionControl::MouseMove(Integer, Integer) {}

void TCustomActionControl::MouseEnter() {
  _MouseInControl = true;
  InvalidateItem();
}

void TCustomActionControl::MouseLeave() {
  _MouseInControl = false;
  InvalidateItem();
}

void TCustomActionControl::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_PAINT:
      PaintMessage(this, M, [this](TCanvas& Canvas) { Paint(Canvas); });
      return;
    case WM_ERASEBKGND:
      // Paint fills the whole rectangle, so the erase is reported as done; erasing first would
      // only flicker.
      M.Result = 1;
      return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      // The coordinates are signed: with the mouse captured, a release left of or above the
      // control gives negative values, which MouseUp has to see as outside.
      MouseDown(M.Msg == WM_LBUTTONDOWN ? 1 : 2, SignedLo(M.LParam), SignedHi(M.LParam));
      return;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      MouseUp(M.Msg == WM_LBUTTONUP ? 1 : 2, SignedLo(M.LParam), SignedHi(M.LParam));
      return;
    case WM_MOUSEMOVE:
      MouseMove(SignedLo(M.LParam), SignedHi(M.LParam));
      return;
    case CM_MOUSEENTER:
      MouseEnter();
      return;
    case CM_MOUSELEAVE:
      MouseLeave();
      return;
    case CM_HINTSHOW:
      if (auto* Info = reinterpret_cast<THintInfo*>(M.LParam)) HintShow(*Info);
      return;
    case CM_FONTCHANGED:
      // The text's size follows the font.
      TWinControl::WndProc(M);
      CalcBounds();
      return;
    default:
      TWinControl::WndProc(M);
  }
}

// --- Bars ---------------------------------------------------------------------------

TCustomActionBar::TCustomActionBar(TWinControl* Owner) : TWinControl(Owner) {}

TCustomActionBar::~TCustomActionBar() noexcept {
  // The manager's entries refer to this bar by bare pointer and are cleared here. If the manager
  // goes first, ManagerGone must have set _Manager to null, or this loop would read a dead object.
  if (_Manager)
    for (Integer I = 0; I < _Manager->ActionBarCount(); ++I)
      if (_Manager->ActionBars(I).ActionBar == this) _Manager->ActionBars(I).ActionBar = nullptr;
  ClearControls();
}

void TCustomActionBar::ManagerGone() {
  // The controls go first: their destructors write to the items they show, so this must be called
  // while the manager's items still exist.
  ClearControls();
  _Manager = nullptr;
  _Client = nullptr;
}

void TCustomActionBar::SetActionManager(TActionManager* Manager) {
  _Manager = Manager;
  // Null detaches the manager but leaves _Client as it was. With a manager, each call adds a new
  // bar entry there and makes that entry's items the ones this bar shows.
  if (!Manager) return;
  TActionBarItem& B = Manager->AddActionBar();
  B.ActionBar = this;
  _Client = B.Items.get();
}

TActionControlClass TCustomActionBar::GetControlClass(TActionClientItem* Item) {
  // The order of choice is the manager's style, then the program-wide one, then the standard
  // classes.
  if (TActionBarStyleEx* S = ManagerStyleOf(this, Item)) return S->GetControlClass(this, Item);
  return StyleControlClass(this, Item);
}

void TCustomActionBar::ClearControls() {
  // Works on a copy with _Items already empty, and cuts each control off from the bar before
  // deleting it. Otherwise the control's destructor would erase from the list that is being
  // walked.
  const auto Items = _Items;
  _Items.clear();
  for (TCustomActionControl* C : Items) {
    C->_Bar = nullptr;
    delete C;
  }
}

void TCustomActionBar::CreateControls() {
  // Deletes all present controls, so it must not be called from inside a method of one of them.
  // Pointers to them held elsewhere, such as a popup's _Hovered, end here too.
  ClearControls();
  if (!_Client) return;
  ++_CreateCount;
  // One alignment at the end, not one per control.
  DisableAlign();
  for (Integer I = 0; I < _Client->ItemCount(); ++I) {
    TActionClientItem* Item = _Client->Items(I);
    if (!Item->Visible || (Item->Action() && !Item->Action()->Visible())) continue;
    TActionControlClass Class = GetControlClass(Item);
    // A style may answer with no class, which leaves the item out of the bar.
    if (!Class || !Class->Create) continue;
    TCustomActionControl* C = Class->Create(this, Item);
    _Items.push_back(C);
    // Has to be set before the parent, the font and the measuring, since each of them depends on
    // whether the control has a window. A windowless control gets no parent and is painted by the
    // bar.
    C->_Windowless = PaintsItems();
    if (!C->_Windowless) C->SetParent(this);
    C->Font() = Font();
    C->SetShowHint(true);
    // Runs before CalcBounds, so margins or spacing changed in this hook still count in the size.
    ControlCreated(C);
    C->CalcBounds();
  }
  EnableAlign();
  // New windows start without an invalid region: paint them all.
  if (HandleAllocated()) Invalidate();
  for (TCustomActionControl* C : _Items) C->InvalidateItem();
}

void TCustomActionBar::RecreateControls() { CreateControls(); }

void TCustomActionBar::AlignControls(TRect& Rect) {
  TWinControl::AlignControls(Rect);
  const bool Horz = Orientation == boLeftToRight || Orientation == boRightToLeft;
  Integer X = HorzMargin, Y = VertMargin, Tallest = 0, Widest = 0;
  // Sizes are gathered first because all controls of a row share the tallest height, and all of a
  // column the widest width. That makes the highlight of a menu item span the full menu.
  for (TCustomActionControl* C : _Items) {
    Tallest = std::max(Tallest, C->Height());
    Widest = std::max(Widest, C->Width());
  }
  for (TCustomActionControl* C : _Items) {
    if (Horz) {
      C->SetBounds(X, Y, C->Width(), Tallest);
      X += C->Width() + Spacing;
    } else {
      C->SetBounds(X, Y, Widest, C->Height());
      Y += C->Height() + Spacing;
    }
  }
  // An empty bar keeps its size; the height below takes one Spacing off again and so assumes at
  // least one control.
  if (AutoSize && !_Items.empty()) {
    // The frame (the non-client part) comes on top of the controls.
    const TRect C = ClientRect();
    const Integer FrameW = Width() - (C.Right - C.Left), FrameH = Height() - (C.Bottom - C.Top);
    Integer W = Horz ? Width() : Widest + 2 * HorzMargin + FrameW;
    // Y already includes a gap after the last control, which is taken off. Three items 20 high
    // with a margin of 2 and a spacing of 1 leave Y at 2 + 3 * 21 = 65, and 65 - 1 + 2 = 66 is the
    // height inside the frame. A horizontal bar adjusts its height only and keeps its width.
    Integer H = (Horz ? Tallest + 2 * VertMargin : Y - Spacing + VertMargin) + FrameH;
    CanAutoSize(W, H);
    SetBounds(Left(), Top(), W, H);
  }
}

void TCustomActionBar::DrawBackground(TCanvas& Canvas, const TRect& Rect) {
  Canvas.Brush().setColor(BarColor);
  Canvas.FillRect(Rect);
}

void TCustomActionBar::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_PAINT:
      PaintMessage(this, M, [this](TCanvas& Canvas) { DrawBackground(Canvas, ClientRect()); });
      return;
    case WM_ERASEBKGND:
      M.Result = 1;
      return;
    default:
      TWinControl::WndProc(M);
  }
}

TCustomActionToolBar::TCustomActionToolBar(TWinControl* Owner) : TCustomActionBar(Owner) { AutoSize = true; }

// --- Popups and their loop --------------------------------------------------------

namespace {
// The open menus of the program, the root first and the deepest submenu last. Show adds, CloseMenu
// and the destructor remove; being in this list is what the loop in Popup takes as open.
std::vector<TCustomActionPopupMenu*> OpenStack;
}

// Lives on the stack of Popup. Only the menu whose Popup runs has one; submenus are opened with
// Show and reach it through their parents.
struct TCustomActionPopupMenu::TyLoop {
  TActionClientItem* Chosen = nullptr;
  bool Done = false;
};

const std::vector<TCustomActionPopupMenu*>& TCustomActionPopupMenu::OpenMenus() { return OpenStack; }

TFont& ScreenMenuFont() {
  // Never destroyed: popups may be made while static objects go.
  static TFont* Font = [] {
    auto* F = new TFont;
    TLogFont Menu;
    // If the system gives no menu font, the font keeps its default settings.
    if (GetThemeSysFont(nullptr, TMT_MENUFONT, &Menu) == S_OK) {
      F->setName(Menu.lfFaceName);
      F->setHeight(Menu.lfHeight);
    }
    return F;
  }();
  return *Font;
}

TCustomActionPopupMenu::TCustomActionPopupMenu(TWinControl* Owner) : TCustomActionBar(Owner) {
  Font() = ScreenMenuFont();
  Orientation = boTopToBottom;
  AutoSize = true;
  SetVisible(false);
}

TCustomActionPopupMenu::~TCustomActionPopupMenu() noexcept {
  _OwnedSub.reset();
  std::erase(OpenStack, this);
}

void TCustomActionPopupMenu::CreateParams(TCreateParams& Params) {
  TCustomActionBar::CreateParams(Params);
  // A top-level window without a parent, so a menu may reach beyond the form that opened it. Its
  // coordinates are therefore screen coordinates.
  Params.Style = WS_POPUP;
  Params.Parent = nullptr;
}

void TCustomActionPopupMenu::CreateWnd() {
  TCustomActionBar::CreateWnd();
  MakePopupWindow(this, pkMenu);
}

void TCustomActionPopupMenu::LoadMenu(TActionClientItem* Parent) { SetActionClient(Parent); }

void TCustomActionPopupMenu::AutoSizePopup() {
  // The sizing is a part of AlignControls, so it is called directly. Show needs the final Width
  // and Height before it can place the menu.
  TRect R = ClientRect();
  AlignControls(R);
}

void TCustomActionPopupMenu::PositionPopup(TCustomActionBar* Bar, TCustomActionControl* Item, TPoint& P,
                                           Integer& FlipOffset) {
  if (!Bar || !Item) {
    FlipOffset = 0;
    return;
  }
  // Under a horizontal bar the menu opens below its item, beside a vertical one to the right.
  // FlipOffset is what the later flip needs on top of the menu's own height.
  if (Bar->Orientation == boLeftToRight || Bar->Orientation == boRightToLeft) {
    P = Bar->ClientToScreen(TPoint{Item->Left() + 1, Item->Top() + Item->Height()});
    FlipOffset = Item->Height();
  } else {
    P = Bar->ClientToScreen(TPoint{Item->Left() + Item->Width(), Item->Top()});
    FlipOffset = -Item->Height();
  }
  const TRect Work = MonitorFromPoint(P).WorkareaRect;
  if (P.X + Width() > Work.Right) P.X = Work.Right - Width();
  if (P.X < Work.Left) P.X = Work.Left;
  // Flips upward at the lower screen edge. For a bar item at top 700 and 20 high, a menu 200 high
  // starts at 720 and moves to 720 - (200 + 20) = 500, so it ends at the item's top. For a submenu
  // the offset is -20, giving 700 - 180 = 520: its bottom then lines up with the item's bottom at
  // 720.
  if (P.Y + Height() > Work.Bottom) P.Y -= Height() + FlipOffset;
  // The top edge is checked last and wins, so a menu taller than the work area shows its first
  // items.
  if (P.Y < Work.Top) P.Y = Work.Top;
}

TCustomActionControl* TCustomActionPopupMenu::ItemAt(TPoint P) {
  for (Integer I = 0; I < ItemCount(); ++I) {
    const TRect R = ActionControls(I)->BoundsRect();
    // Right and bottom edges are outside, so a point between two touching items belongs to just
    // one of them. Points in margins and gaps give null.
    if (P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom) return ActionControls(I);
  }
  return nullptr;
}

void TCustomActionPopupMenu::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_PAINT:
      // The background, then each item in its own rectangle.
      PaintMessage(this, M, [this](TCanvas& Canvas) {
        DrawBackground(Canvas, ClientRect());
        HDC DC = Canvas.getHandle();
        // The outer canvas gives up the context while the items draw on it through canvases of
        // their own, and takes it back at the end for PaintMessage.
        Canvas.setHandle(nullptr);
        for (Integer I = 0; I < ItemCount(); ++I) {
          TCustomActionControl* C = ActionControls(I);
          const int Saved = SaveDC(DC);
          // The clip is set before the origin moves, since its rectangle is in the menu's
          // coordinates. For an item at top 20 the other order would shift the clip to 40. SaveDC
          // and RestoreDC keep both settings from adding up from item to item.
          IntersectClipRect(DC, C->Left(), C->Top(), C->Left() + C->Width(), C->Top() + C->Height());
          OffsetViewportOrgEx(DC, C->Left(), C->Top(), nullptr);
          {
            TCanvas ItemCanvas(DC);
            C->Paint(ItemCanvas);
            ItemCanvas.setHandle(nullptr);
          }
          RestoreDC(DC, Saved);
        }
        Canvas.setHandle(DC);
      });
      return;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: {
      // The pointer over the windowless items: enter and leave, presses
      // and releases in the item's own coordinates.
      const TPoint P{SignedLo(M.LParam), SignedHi(M.LParam)};
      TCustomActionControl* C = ItemAt(P);
      if (C != _Hovered) {
        if (_Hovered) _Hovered->Perform(CM_MOUSELEAVE, 0, 0);
        // Leave goes to the old item before enter goes to the new one, so at most one item looks
        // hovered.
        _Hovered = C;
        if (C) C->Perform(CM_MOUSEENTER, 0, 0);
      }
      // This may choose an item and close the whole menu, so nothing is touched after it. A point
      // at Y = 25 reaches an item with top 20 as Y = 5.
      if (C && M.Msg != WM_MOUSEMOVE) C->Perform(M.Msg, M.WParam, MakeLParam(P.X - C->Left(), P.Y - C->Top()));
      return;
    }
    case CM_MOUSELEAVE:
      if (_Hovered) _Hovered->Perform(CM_MOUSELEAVE, 0, 0);
      _Hovered = nullptr;
      return;
    default:
      TCustomActionBar::WndProc(M);
  }
}

bool TCustomActionPopupMenu::Showing() { return HandleAllocated() && IsWindowVisible(Handle()); }

void TCustomActionPopupMenu::Show(TPoint P, TCustomActionBar* ParentBar, TCustomActionControl* ParentItem) {
  HandleNeeded();
  // CreateControls deletes the old controls, so the hovered one must be forgotten first.
  _Hovered = nullptr;
  // Runs before the controls are made, so items filled in or changed at opening are the ones that
  // get shown. The steps after it depend on each other: controls, then size, then place, then the
  // window.
  MenuOpening(ActionClient());
  CreateControls();
  AutoSizePopup();
  Integer Flip = 0;
  if (ParentBar && ParentItem) PositionPopup(ParentBar, ParentItem, P, Flip);
  else {
    SetBounds(P.X, P.Y, Width(), Height());
    // Without a bar and an item this leaves P as given: such a menu is not moved to fit the
    // screen.
    PositionPopup(nullptr, nullptr, P, Flip);
  }
  SetBounds(P.X, P.Y, Width(), Height());
  PopupShowing();
  OpenStack.push_back(this);
  SetVisible(true);
  ShowPopupWindow(this, true);
}

TActionClientItem* TCustomActionPopupMenu::Popup(TPoint P, TCustomActionBar* ParentBar,
                                                 TCustomActionControl* ParentItem, bool SelectFirst) {
  // A second call while the menu is up would replace _Loop under the running one.
  if (Showing()) return nullptr;
  TyLoop Loop;
  _Loop = &Loop;
  Show(P, ParentBar, ParentItem);
  if (SelectFirst) SelectItem(0);
  const Integer Hook = AddKeyHook([](const TyKeyHookEvent& K) {
    // While a menu is open the hook answers true for each key, also for releases and bare
    // modifiers, and passes presses to the deepest menu. The stack is looked up at each key, so
    // submenus need no hook of their own.
    if (OpenStack.empty()) return false;
    if (K.Press && K.VirtualKey != VK_SHIFT && K.VirtualKey != VK_CONTROL && K.VirtualKey != VK_MENU)
      OpenStack.back()->MenuKey(K.VirtualKey, K.Shift, K.Text);
    return true;
  });
  RunLoopUntil([&] {
    // A popup the platform hid (a click outside) closes with its submenus.
    for (size_t I = 0; I < OpenStack.size(); ++I)
      if (!OpenStack[I]->Showing()) {
        // CloseMenu removes entries from OpenStack, so the walk stops at once; what is left is
        // looked at in the next round.
        OpenStack[I]->CloseMenu();
        break;
      }
    return Loop.Done || std::find(OpenStack.begin(), OpenStack.end(), this) == OpenStack.end();
  });
  RemoveKeyHook(Hook);
  // Also covers a loop that ended with the menu still up. On a menu already closed it finds
  // nothing on the stack to remove.
  CloseMenu();
  // Loop is a local variable, so the pointer must not outlive this call.
  _Loop = nullptr;
  TActionClientItem* Chosen = Loop.Chosen;
  // The action runs only now, with the menu hidden and the hook removed, so a dialog that it opens
  // gets its keys.
  if (Chosen && Chosen->Action() && Chosen->Action()->Enabled()) {
    TActionLink Link(Chosen->Action());
    Link.Execute();
  }
  return Chosen;
}

void TCustomActionPopupMenu::Choose(TActionClientItem* Item) {
  // A submenu has no loop of its own, so the choice is left with the root, and closing the root
  // closes the branch below it. A null item ends the loop without running anything.
  TCustomActionPopupMenu* Root = this;
  while (Root->_ParentMenu) Root = Root->_ParentMenu;
  if (Root->_Loop) {
    Root->_Loop->Chosen = Item;
    Root->_Loop->Done = true;
  }
  Root->CloseMenu();
}

void TCustomActionPopupMenu::CloseMenu() {
  // Closes from the deepest submenu upward. The windows are only hidden: _OwnedSub keeps the
  // submenu object, which matters because this is often called from within one of that submenu's
  // own items.
  if (_Sub) _Sub->CloseMenu();
  _Sub = nullptr;
  const bool WasOpen = std::find(OpenStack.begin(), OpenStack.end(), this) != OpenStack.end();
  std::erase(OpenStack, this);
  if (HandleAllocated()) {
    SetVisible(false);
    ShowPopupWindow(this, false);
  }
  // Only a root that was really open ends its loop; a closing submenu leaves the loop running.
  if (WasOpen && !_ParentMenu && _Loop) _Loop->Done = true;
  if (_ParentMenu && _ParentMenu->_Sub == this) _ParentMenu->_Sub = nullptr;
}

Integer TCustomActionPopupMenu::SelectedIndex() const {
  for (Integer I = 0; I < ItemCount(); ++I)
    if (ActionControls(I)->Selected()) return I;
  return -1;
}

void TCustomActionPopupMenu::SelectItem(Integer Index) {
  // The first selectable item from Index on (separators and disabled items
  // are passed over).
  Integer Found = -1;
  for (Integer I = 0; I < ItemCount(); ++I) {
    // The search wraps around: with 4 items and Index 3 it tries 3, 0, 1, 2. If none can be
    // selected, Found stays -1 and the selection is cleared. An empty menu skips the loop, so
    // there is no division by zero.
    const Integer J = (Index + I) % ItemCount();
    if (!ActionControls(J)->IsSeparator() && ActionControls(J)->ItemEnabled()) {
      Found = J;
      break;
    }
  }
  for (Integer I = 0; I < ItemCount(); ++I) ActionControls(I)->SetSelected(I == Found);
}

void TCustomActionPopupMenu::OpenSubMenu(Integer Index, bool SelectFirst) {
  if (Index < 0 || Index >= ItemCount()) return;
  TCustomActionControl* C = ActionControls(Index);
  if (!C->ActionClient() || C->ActionClient()->VisibleCount() == 0 || !C->ItemEnabled()) return;
  // Hovering and clicking the same item both come here; an open submenu is left alone instead of
  // being built again.
  if (_Sub && _Sub->ActionClient() == C->ActionClient()) return;
  if (_Sub) _Sub->CloseMenu();
  // Replaces, and so destroys, the previous submenu, which has been closed just above. It is
  // created without an owner and belongs to _OwnedSub alone.
  _OwnedSub.reset(PopupClassOf(this, C->ActionClient())->Create(nullptr));
  _Sub = _OwnedSub.get();
  _Sub->_ParentMenu = this;
  _Sub->MenuBar = MenuBar;
  _Sub->Font() = Font();
  // The submenu gets no manager entry of its own; its style is found through its client item.
  _Sub->SetActionManager(nullptr);
  _Sub->LoadMenu(C->ActionClient());
  _Sub->Show(TPoint{}, this, C);
  if (SelectFirst) _Sub->SelectItem(0);
}

static Integer StepItem(TCustomActionPopupMenu* M, Integer From, Integer Step) {
  const Integer N = M->ItemCount();
  for (Integer I = 1; I <= N; ++I) {
    const Integer J = ((From + Step * I) % N + N) % N;
    if (!M->ActionControls(J)->IsSeparator() && M->ActionControls(J)->ItemEnabled()) return J;
  }
  return From;
}

bool TCustomActionPopupMenu::MenuKey(WORD Key, TShiftState, const String& Text) {
  const Integer Sel = SelectedIndex();
  const Integer N = ItemCount();
  auto Select = [&](Integer I) {
    for (Integer K = 0; K < N; ++K) ActionControls(K)->SetSelected(K == I);
  };
  auto Activate = [&](Integer I) {
    TCustomActionControl* C = ActionControls(I);
    // An item with visible children opens and does not execute; OpenSubMenu itself turns disabled
    // ones away.
    if (C->ActionClient() && C->ActionClient()->VisibleCount() > 0) OpenSubMenu(I, true);
    else if (C->ItemEnabled()) Choose(C->ActionClient());
  };
  switch (Key) {
    case VK_DOWN:
      // With nothing selected, Down starts from -1 and so tries item 0 first, while Up starts from
      // 0 and so tries the last item first.
      if (N) Select(StepItem(this, Sel < 0 ? -1 : Sel, 1));
      return true;
    case VK_UP:
      if (N) Select(StepItem(this, Sel < 0 ? 0 : Sel, -1));
      return true;
    case VK_RETURN:
    case VK_SPACE:
      if (Sel >= 0) Activate(Sel);
      return true;
    case VK_ESCAPE:
      CloseMenu();
      return true;
    case VK_RIGHT:
      // Right opens a submenu if there is one, else asks the bar for the next menu. With 3 menus
      // and the last selected that is (2 + 1) % 3 = 0. max keeps the divisor above zero.
      if (Sel >= 0 && ActionControls(Sel)->ActionClient() && ActionControls(Sel)->ActionClient()->VisibleCount() > 0)
        OpenSubMenu(Sel, true);
      else if (MenuBar)
        MenuBar->_PendingOpen = (MenuBar->SelectedIndex() + 1) % std::max<Integer>(1, MenuBar->ItemCount());
      // OpenMenu resets _PendingOpen to -1 before each popup, so a value from 0 on means that this
      // key asked for a move. Choose(nullptr) then closes the whole branch, and OpenMenu goes on
      // with that index.
      if (MenuBar && MenuBar->_PendingOpen >= 0) Choose(nullptr);
      return true;
    case VK_LEFT:
      // In a submenu Left goes back one level; only the root menu moves along the bar.
      if (_ParentMenu) CloseMenu();
      else if (MenuBar) {
        const Integer M = std::max<Integer>(1, MenuBar->ItemCount());
        MenuBar->_PendingOpen = (MenuBar->SelectedIndex() - 1 + M) % M;
        Choose(nullptr);
      }
      return true;
    default:
      break;
  }
  if (Text.size() == 1) {
    Char C = Text[0];
    if (C >= 'A' && C <= 'Z') C = static_cast<Char>(C + 32);
    for (Integer I = 0; I < N; ++I)
      if (AccelOf(ActionControls(I)->Caption()) == C && ActionControls(I)->ItemEnabled()) {
        Select(I);
        Activate(I);
        return true;
      }
  }
  // Unknown keys are swallowed as well, so typing does not reach the form under the menu.
  return true;
}

// --- Standard controls -----------------------------------------------------------

static bool MenuLoopOpen() { return !OpenStack.empty(); }

void TStandardMenuItem::Click() {
  auto* Menu = dynamic_cast<TCustomActionPopupMenu*>(ActionBar());
  // Clicks on disabled items and separators do nothing and leave the menu open.
  if (!Menu || !ItemEnabled() || IsSeparator()) return;
  for (Integer I = 0; I < Menu->ItemCount(); ++I)
    if (Menu->ActionControls(I) == this) {
      // Opened by mouse, the submenu starts without a selection; the keyboard path selects its
      // first item.
      if (ActionClient() && ActionClient()->VisibleCount() > 0) Menu->OpenSubMenu(I, false);
      else Menu->Choose(ActionClient());
      return;
    }
}

void TStandardMenuItem::MouseEnter() {
  TCustomActionControl::MouseEnter();
  auto* Menu = dynamic_cast<TCustomActionPopupMenu*>(ActionBar());
  if (!Menu || IsSeparator()) return;
  for (Integer I = 0; I < Menu->ItemCount(); ++I)
    if (Menu->ActionControls(I) == this) {
      // Mouse and keyboard share one selection, so arrow keys go on from the item last hovered.
      for (Integer J = 0; J < Menu->ItemCount(); ++J) Menu->ActionControls(J)->SetSelected(J == I);
      // Hovering a sibling closes the open submenu; staying on the item that owns it does not.
      if (Menu->SubMenu() && Menu->SubMenu()->ActionClient() != ActionClient()) Menu->SubMenu()->CloseMenu();
      if (ActionClient() && ActionClient()->VisibleCount() > 0) Menu->OpenSubMenu(I, false);
      return;
    }
}

void TStandardDropDownButton::DropDownClick() {
  if (!ActionClient() || ActionClient()->VisibleCount() == 0) return;
  std::unique_ptr<TCustomActionPopupMenu> Menu(GetPopupClass()->Create(nullptr));
  Menu->Font() = Font();
  Menu->LoadMenu(ActionClient());
  // Blocks until the menu is closed; the chosen action has run by then, and Menu is destroyed on
  // return.
  Menu->Popup(TPoint{}, ActionBar(), this, false);
}

// The bar's posted request to open a menu (WParam: the item's index).
constexpr UINT WM_OPENMENU = WM_USER + 0x1A0;

void TStandardMenuButton::Click() {
  if (auto* Bar = dynamic_cast<TCustomActionMainMenuBar*>(ActionBar()))
    for (Integer I = 0; I < Bar->ItemCount(); ++I)
      if (Bar->ActionControls(I) == this) {
        // Posted and not called, because OpenMenu runs its loop until the menu closes. The mouse
        // message can return first.
        PostMessageW(Bar->Handle(), WM_OPENMENU, static_cast<WPARAM>(I), 0);
        return;
      }
}

void TStandardMenuButton::MouseDown(Integer Button, Integer, Integer) {
  // Menus open on the press. The base method is not called, so the state never becomes bsDown here
  // and the release does not click again.
  if (Button == 1 && !MenuLoopOpen()) Click();
}

void TStandardMenuButton::Keyed() {
  if (auto* Bar = dynamic_cast<TCustomActionMainMenuBar*>(ActionBar()))
    for (Integer I = 0; I < Bar->ItemCount(); ++I)
      if (Bar->ActionControls(I) == this) {
        // Called directly, so a key press returns only after the menu has closed.
        Bar->OpenMenu(I, true);
        return;
      }
}

// --- The main menu bar -----------------------------------------------------------

static TWinControl* BarTopOf(TWinControl* C) {
  while (C && C->Parent()) C = C->Parent();
  return C;
}

TCustomActionMainMenuBar::TCustomActionMainMenuBar(TWinControl* Owner) : TCustomActionBar(Owner) {
  AutoSize = true;
  // The hook captures this bar and sees keys for its whole life, so the destructor has to remove
  // it.
  _Hook = AddKeyHook([this](const TyKeyHookEvent& K) { return BarKey(K); });
}

TCustomActionMainMenuBar::~TCustomActionMainMenuBar() noexcept { RemoveKeyHook(_Hook); }

Integer TCustomActionMainMenuBar::SelectedIndex() const {
  for (Integer I = 0; I < ItemCount(); ++I)
    if (ActionControls(I)->Selected()) return I;
  return -1;
}

bool TCustomActionMainMenuBar::BarKey(const TyKeyHookEvent& K) {
  // Only keys typed in this bar's form.
  TWinControl* Focused = FocusedControl();
  if (!Focused || BarTopOf(Focused) != BarTopOf(this) || !HandleAllocated() || !IsWindowVisible(Handle())) return false;
  if (!_KeyboardMode) {
    if (K.VirtualKey == VK_MENU && (K.Shift & (ssCtrl | ssShift)) == 0) {
      // Alt alone enters the bar on its release. A fresh press arms the flag, any other key press
      // disarms it, and auto-repeat keeps it as it is: after Alt+X with Alt still held, repeated
      // Alt messages do not arm it again.
      if (K.Press) _AltPending = !K.AutoRepeat || _AltPending;
      else if (_AltPending) {
        _AltPending = false;
        EnterKeyboardMode();
        return true;
      }
      return false;
    }
    if (K.Press) _AltPending = false;
    if (K.Press && K.VirtualKey == VK_F10 && (K.Shift & (ssCtrl | ssShift | ssAlt)) == 0) {
      EnterKeyboardMode();
      return true;
    }
    return false;
  }
  // In keyboard mode the bar swallows releases and unknown keys too, so none reach the focused
  // control.
  if (!K.Press) return true;
  const Integer N = ItemCount(), Sel = SelectedIndex();
  auto Select = [&](Integer I) {
    for (Integer J = 0; J < N; ++J) ActionControls(J)->SetSelected(J == I);
  };
  switch (K.VirtualKey) {
    case VK_LEFT:
      if (N) Select((Sel - 1 + N) % N);
      return true;
    case VK_RIGHT:
      if (N) Select((Sel + 1) % N);
      return true;
    case VK_DOWN:
    case VK_UP:
    case VK_RETURN:
      if (Sel >= 0) ActionControls(Sel)->Keyed();
      return true;
    case VK_ESCAPE:
    case VK_MENU:
    case VK_F10:
      ExitMenuLoop();
      return true;
    default:
      break;
  }
  if (K.Text.size() == 1) {
    Char C = K.Text[0];
    if (C >= 'A' && C <= 'Z') C = static_cast<Char>(C + 32);
    for (Integer I = 0; I < N; ++I)
      if (AccelOf(ActionControls(I)->Caption()) == C) {
        ActionControls(I)->Keyed();
        return true;
      }
  }
  return true;
}

void TCustomActionMainMenuBar::EnterKeyboardMode() {
  // With no items there would be nothing to select, yet the mode would swallow all keys, so it is
  // not entered.
  if (ItemCount() == 0) return;
  _KeyboardMode = true;
  // _InMenuLoop pairs the enter and exit notifications: opening a menu from keyboard mode does not
  // send the first one twice.
  if (!_InMenuLoop) {
    _InMenuLoop = true;
    DoEnterMenuLoop();
  }
  for (Integer I = 0; I < ItemCount(); ++I) ActionControls(I)->SetSelected(I == 0);
  SetPersistentHotKeys(true);
  Invalidate();
}

void TCustomActionMainMenuBar::SetPersistentHotKeys(bool Value) {
  if (HandleAllocated())
    Perform(WM_CHANGEUISTATE, (static_cast<WPARAM>(UISF_HIDEACCEL) << 16) | (Value ? UIS_CLEAR : UIS_SET), 0);
}

void TCustomActionMainMenuBar::ExitMenuLoop() {
  // Can be called when no loop is active: the underlines and the exit notification are then left
  // alone, and only the selection is cleared.
  const bool WasInLoop = _InMenuLoop || _KeyboardMode;
  _KeyboardMode = false;
  if (WasInLoop) SetPersistentHotKeys(false);
  for (Integer I = 0; I < ItemCount(); ++I) ActionControls(I)->SetSelected(false);
  if (_InMenuLoop) {
    _InMenuLoop = false;
    DoExitMenuLoop();
  }
  Invalidate();
}

TCustomActionPopupMenu* TCustomActionMainMenuBar::CreatePopup(TCustomActionControl* Item) {
  return PopupClassOf(this, Item ? Item->ActionClient() : nullptr)->Create(nullptr);
}

void TCustomActionMainMenuBar::OpenMenu(Integer Index, bool ByKeyboard) {
  if (!_InMenuLoop) {
    _InMenuLoop = true;
    DoEnterMenuLoop();
  }
  // One round for each menu shown. Popup returns when its menu has closed; if Left or Right ended
  // it, _PendingOpen holds the neighbour's index and the loop goes on there. After Escape or a
  // choice it is still -1, which ends the loop.
  while (Index >= 0 && Index < ItemCount()) {
    for (Integer J = 0; J < ItemCount(); ++J) ActionControls(J)->SetSelected(J == Index);
    TCustomActionControl* Item = ActionControls(Index);
    _PendingOpen = -1;
    if (Item->ActionClient() && Item->ActionClient()->VisibleCount() > 0) {
      std::unique_ptr<TCustomActionPopupMenu> Menu(CreatePopup(Item));
      Menu->MenuBar = this;
      Menu->Font() = Font();
      Menu->LoadMenu(Item->ActionClient());
      Menu->Popup(TPoint{}, this, Item, true);
      TrackMenu();
    }
    Index = _PendingOpen;
    _PendingOpen = -1;
    (void)ByKeyboard;
  }
  // Reached only after the last popup, so moving between menus counts as one menu loop. An action
  // chosen in a popup has already run by now.
  ExitMenuLoop();
}

void TCustomActionMainMenuBar::WndProc(TMessage& M) {
  if (M.Msg == WM_OPENMENU) {
    // A request posted while a menu opened by mouse is still running is dropped. Keyboard mode has
    // _InMenuLoop set before any menu is open, so there the flag alone must not block it.
    if (!_InMenuLoop || _KeyboardMode) OpenMenu(static_cast<Integer>(M.WParam), false);
    return;
  }
  if (M.Msg == CM_DIALOGCHAR) {
    const Char C = static_cast<Char>(M.WParam);
    for (Integer I = 0; I < ItemCount(); ++I) {
      const Char A = AccelOf(ActionControls(I)->Caption());
      // A is 0 for a caption without a mark and must not match. AccelOf gives lower case, so a
      // typed 'F' is compared as 'F' + 32 = 'f'.
      if (A && (A == C || (C >= 'A' && C <= 'Z' && A == C + 32))) {
        M.Result = 1;
        ActionControls(I)->Keyed();
        return;
      }
    }
    return;
  }
  TCustomActionBar::WndProc(M);
}
