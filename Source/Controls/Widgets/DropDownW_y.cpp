/*
 * Keeps the lines of a drop-down list, opens and closes its popup window, scrolls and paints it,
 * and paints the combo box's arrow button. The mouse, scroll bar and painting code share two
 * positions in `_Items`: the hovered line, changed through `setHoverIndex`, and the first visible
 * line, changed through `setFirstVisibleItem`. `DropDown` measures and shows the window and adds
 * the mouse filter; every way of closing ends in `RollUp`, which undoes this, gives the focus back
 * to the host and reports the chosen line or -1 through `OnRollUp`. The button takes its look from
 * the state of its parent combo box.
 */
#include "Controls/Widgets/DropDownW_y.h"

#include <algorithm>
#include <climits>

#include "Controls/Form_y.h"
#include "Controls/NoFlicker_y.h"
#include "Controls/Widgets/ComboBoxW_y.h"
#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/Hints_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Svg/SVGIconImageList_y.h"
#include "System/Exceptions_y.h"
#include "System/StringCompare_y.h"

namespace {
// Not owned. `DropDown` sets it; `RollUp` and the destructor clear it, so it never outlives the
// list it points to.
TDropDownW* OpenDropDownW = nullptr;
}  // namespace

TDropDownW* ActiveDropDownW() { return OpenDropDownW; }

// --- TDropDownW --------------------------------------------------------------

TDropDownW::TDropDownW(TWinControl* Owner) : TWinControlW(Owner) {
  // The single border is what `WndProc` makes room for and `PaintBGEvent` draws; with another
  // style both leave the frame out.
  setBorderStyle(bsSingle);
  SetVisible(false);
  SetTabStop(false);
}

TDropDownW::~TDropDownW() noexcept {
  // The filter's function holds `this`, so it must not outlive the list. `RollUp` is not called
  // here: no event fires and the host's focus is left alone.
  if (_MouseFilter) RemoveMouseFilter(_MouseFilter);
  if (OpenDropDownW == this) OpenDropDownW = nullptr;
}

void TDropDownW::SetParent(TWinControl* NewParent) { _Host = NewParent; }

// The window is a stay-on-top tool window that never takes the focus.
void TDropDownW::CreateWnd() {
  TWinControlW::CreateWnd();
  // Comes after the base call, which creates the window that is turned into a popup here.
  MakePopupWindow(this, pkDropDown);
}

// The one range check for access by index. It also rejects -1, which the getters for style, image
// and text answer themselves as "no line"; `getObjects` has no such case and raises for -1.
TDropDownWItem& TDropDownW::Item(Integer Index) {
  if (Index < 0 || Index >= getCount()) throw EStringListError(u"List index out of bounds (%d).", {Index});
  return _Items[static_cast<size_t>(Index)];
}

// --- Lines ---------------------------------------------------------------------

void TDropDownW::Add(TFontStyles FontStyles, Integer ImageIndex, StringView Line, const Ref<IyObject>& Obj) {
  Insert(-1, FontStyles, ImageIndex, Line, Obj);
}

void TDropDownW::Insert(Integer Index, TFontStyles FontStyles, Integer ImageIndex, StringView Line,
                        const Ref<IyObject>& Obj) {
  // An index outside 0 … Count appends: with 3 lines, -1 and 7 both become 3, the end. `Add`
  // relies on this by passing -1.
  if (Index < 0 || Index > getCount()) Index = getCount();
  _Items.insert(_Items.begin() + Index, TDropDownWItem{FontStyles, ImageIndex, String(Line), Obj});
  Invalidate();
}

void TDropDownW::Remove(Integer Index) {
  // Called only for its range check, which must come before the erase: erasing at an invalid
  // position is undefined behaviour.
  Item(Index);
  _Items.erase(_Items.begin() + Index);
  // The hovered line stays a line of the list.
  if (_HoverIndex >= getCount()) _HoverIndex = getCount() - 1;
  Invalidate();
}

void TDropDownW::Clear() {
  _Items.clear();
  // Set directly, not through `setHoverIndex`, so emptying the list does not fire `OnSelect`.
  _HoverIndex = -1;
  Invalidate();
}

TFontStyles TDropDownW::getFontStyles(Integer Index) { return Index == -1 ? 0 : Item(Index).FontStyles; }
void TDropDownW::setFontStyles(Integer Index, TFontStyles Value) {
  Item(Index).FontStyles = Value;
  Invalidate();
}
Integer TDropDownW::getImageIndexes(Integer Index) { return Index == -1 ? -1 : Item(Index).ImageIndex; }
void TDropDownW::setImageIndexes(Integer Index, Integer Value) {
  Item(Index).ImageIndex = Value;
  Invalidate();
}
String TDropDownW::getLines(Integer Index) { return Index == -1 ? String() : Item(Index).Line; }
void TDropDownW::setLines(Integer Index, StringView Value) {
  Item(Index).Line = String(Value);
  Invalidate();
}
Ref<IyObject> TDropDownW::getObjects(Integer Index) { return Item(Index).Obj; }
void TDropDownW::setObjects(Integer Index, const Ref<IyObject>& Value) {
  Item(Index).Obj = Value;
  Invalidate();
}

Integer TDropDownW::IndexOfLine(StringView Line) {
  for (Integer I = 0; I < getCount(); ++I)
    if (CyStringCompare::SameTextIgnoreCase(_Items[static_cast<size_t>(I)].Line, Line)) return I;
  return -1;
}

Integer TDropDownW::IndexOfFontStyles(TFontStyles FontStyles) {
  for (Integer I = 0; I < getCount(); ++I)
    if (_Items[static_cast<size_t>(I)].FontStyles == FontStyles) return I;
  return -1;
}

Integer TDropDownW::IndexOfImageIndex(Integer ImageIndex) {
  for (Integer I = 0; I < getCount(); ++I)
    if (_Items[static_cast<size_t>(I)].ImageIndex == ImageIndex) return I;
  return -1;
}

Integer TDropDownW::IndexOfObject(const Ref<IyObject>& Obj) {
  for (Integer I = 0; I < getCount(); ++I) {
    const Ref<IyObject>& O = _Items[static_cast<size_t>(I)].Obj;
    // Lines without an object are skipped, so the comparison is never called on a null reference.
    if (O && O->IsSameAsObject(Obj)) return I;
  }
  return -1;
}

String TDropDownW::getDelimitedText() {
  String R;
  for (Integer I = 0; I < getCount(); ++I) {
    // The delimiter goes between lines only, so neither an empty list nor a single line produces
    // one.
    if (I > 0) R.push_back(_Delimiter);
    R += _Items[static_cast<size_t>(I)].Line;
  }
  return R;
}

// Replaces all lines, without firing `OnSelect`. N delimiters give N + 1 lines: with a comma,
// "a,,b" becomes "a", an empty line and "b", and an empty value leaves one empty line. The new
// lines have no style, image or object.
void TDropDownW::setDelimitedText(StringView Value) {
  _Items.clear();
  _HoverIndex = -1;
  size_t Start = 0;
  for (;;) {
    const size_t End = Value.find(_Delimiter, Start);
    // For the last piece `End` is `npos`; `End - Start` is then larger than what remains, and
    // `substr` cuts it to the rest of the text.
    _Items.push_back(TDropDownWItem{0, -1, String(Value.substr(Start, End - Start)), nullptr});
    if (End == StringView::npos) break;
    Start = End + 1;
  }
  Invalidate();
}

// --- Geometry ------------------------------------------------------------------

Integer TDropDownW::getLineHeight() {
  const Integer H = getCanvasCharHeight();
  // Lines are as high as the taller of text and image, so neither is cut. `getItemRect`,
  // `FindItem` and the window height in `DropDown` all build on this one value.
  return _Images ? std::max(H, _Images->getHeight()) : H;
}

Integer TDropDownW::getVisibleItemsCount() {
  // A limit of 0 or less means no limit: all lines are shown.
  return _DropDownCount <= 0 ? getCount() : std::min(getCount(), _DropDownCount);
}

// Every scroll request ends here, so callers may pass any line. The last allowed position shows
// the final line at the bottom: with 50 lines and 32 visible, `Value` is limited to 0 … 18. The
// scroll bar is then brought into step.
void TDropDownW::setFirstVisibleItem(Integer Value) {
  Value = std::max<Integer>(Value, 0);
  Value = std::min(Value, getCount() - getVisibleItemsCount());
  _FirstVisibleItem = std::max<Integer>(Value, 0);
  Invalidate();
  UpdateVerticalScrollbar();
}

TRect TDropDownW::getItemRect(Integer Index) {
  const Integer H = getLineHeight();
  const Integer Top = H * (Index - _FirstVisibleItem);
  return TRect{0, Top, ClientRect().Right, Top + H};
}

bool TDropDownW::FindItem(Integer X, Integer Y, Integer& Item) {
  const TRect C = ClientRect();
  if (X < C.Left || X >= C.Right || Y < C.Top || Y >= C.Bottom) {
    Item = -1;
    return false;
  }
  Item = Y / getLineHeight() + _FirstVisibleItem;
  return true;
}

void TDropDownW::setHoverIndex(Integer Value) {
  // For an empty list both limits are -1, so the result is "no line".
  Value = std::clamp<Integer>(Value, -1, getCount() - 1);
  if (Value == _HoverIndex) return;
  _HoverIndex = Value;
  Invalidate();
  // Paints at once, so the new line is on the screen before `OnSelect` runs. The hovered line also
  // moves while the list is closed, when there may be no window to paint.
  if (HandleAllocated() && Showing()) Update();
  if (OnSelect) OnSelect(this);
}

void TDropDownW::setImages(TSVGIconImageList* Value) {
  if (Value == _Images) return;
  _Images = Value;
  Invalidate();
}

bool TDropDownW::UpdateVerticalScrollbar() {
  const bool Needed = getVisibleItemsCount() < getCount();
  if (!Needed) {
    if (getScrollBars() != ssNone) setScrollBars(ssNone);
    return false;
  }
  if (getScrollBars() != ssVertical) setScrollBars(ssVertical);
  if (HandleAllocated()) {
    TScrollInfo I;
    I.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    I.nMin = 0;
    I.nMax = getCount();
    // Windows limits the thumb position to nMax - nPage + 1. With 50 lines and 32 visible that is
    // 50 - 33 + 1 = 18, the same last position `setFirstVisibleItem` allows.
    I.nPage = static_cast<UINT>(getVisibleItemsCount() + 1);
    I.nPos = _FirstVisibleItem;
    SetScrollInfo(Handle(), SB_VERT, I, true);
  }
  return true;
}

// --- Opening and closing -------------------------------------------------------

void TDropDownW::DropDown() {
  // A second call while open does nothing, so the filter is not added twice and `OnDropDown` fires
  // once per opening.
  if (_Dropped) return;
  // One list is open at a time: another one closes without a choice.
  if (OpenDropDownW && OpenDropDownW != this) OpenDropDownW->RollUp(-1);
  _Dropped = true;
  HandleNeeded();
  // A first height gives the window a client area, so that the frame can be
  // measured; an empty list is one line high.
  SetBounds(Left(), Top(), Width(), 100);
  UpdateVerticalScrollbar();
  // What the window needs beyond its client area. If 100 pixels leave a client height of 98, the
  // frame is 2, and five lines of 20 make a window 102 high.
  const Integer Frame = Height() - ClientRect().Bottom;
  SetBounds(Left(), Top(), Width(), std::max<Integer>(1, getVisibleItemsCount()) * getLineHeight() + Frame);
  OpenDropDownW = this;
  // A filter number of 0 means none is installed; `RollUp` resets it to 0 so that the next opening
  // adds a new one.
  if (!_MouseFilter)
    _MouseFilter = AddMouseFilter(TyMouseFilterW([this](UINT Msg, TPoint Screen, HWND Window, WPARAM WParam) {
      return FilterMouse(Msg, Screen, Window, WParam);
    }));
  UpdateVerticalScrollbar();
  GetThemeRenderer()->SetWindowTheme(Handle(), u"EXPLORER", nullptr);
  SetVisible(true);
  ShowPopupWindow(this, true);
  Invalidate();
  if (OnDropDown) OnDropDown(this);
}

void TDropDownW::RollUp(Integer HoverIndex) {
  if (!_Dropped) return;
  // Cleared before anything else: giving the focus to the host below can lead back into `RollUp`,
  // and that inner call must return at once rather than close and report a second time.
  _Dropped = false;
  TWinControl* Host = _Host;
  // Holds back the host's painting while focus and visibility change. Each path out, the exception
  // path included, must call `EndNoRedraw` once, or the host stays without redraw.
  if (Host) BeginNoRedraw(Host);
  try {
    if (_MouseFilter) RemoveMouseFilter(_MouseFilter);
    _MouseFilter = 0;
    if (OpenDropDownW == this) OpenDropDownW = nullptr;
    if (Host) Host->SetFocus();
    SetVisible(false);
    ShowPopupWindow(this, false);
  } catch (...) {
    if (Host) EndNoRedraw(Host);
    throw;
  }
  if (Host) EndNoRedraw(Host);
  // Fired last, when the list is hidden, the filter is gone and the host paints again, so a
  // handler may open a list itself.
  if (OnRollUp) OnRollUp(this, HoverIndex);
}

// --- Mouse -----------------------------------------------------------------------

// The filter works on the message's own screen position: the window's
// rectangle (frame and scroll bar included) tells inside from outside.
bool TDropDownW::FilterMouse(UINT Msg, TPoint Screen, HWND Window, WPARAM WParam) {
  if (!_Dropped || !HandleAllocated()) return false;
  TRect R{0, 0, 0, 0};
  GetWindowRect(Handle(), &R);
  switch (Msg) {
    case WM_MOUSEMOVE: {
      // Plain moves pass through and reach `MouseMoveEvent`; only a drag with the left button held
      // scrolls from here.
      if ((WParam & MK_LBUTTON) == 0) return false;
      // -1 above the window, 1 below it and 0 level with it; the value is also the number of lines
      // to scroll. Only the vertical position counts, so a drag beside the list does not scroll.
      const Integer Hit = Screen.Y < R.Top ? -1 : Screen.Y >= R.Bottom ? 1 : 0;
      if (Hit == 0) return false;
      setFirstVisibleItem(_FirstVisibleItem + Hit);
      return true;
    }
    case WM_LBUTTONDOWN:
      // The right and bottom edges lie just outside the rectangle, so a press exactly on them
      // closes the list.
      if (Screen.X >= R.Left && Screen.X < R.Right && Screen.Y >= R.Top && Screen.Y < R.Bottom) return false;
      RollUp(-1);
      return true;
    // The mask keeps the high word, the wheel distance, and clears the key flags in the low word.
    // The message itself is never consumed.
    case WM_MOUSEWHEEL:
      // A turn over the list reaches it through its own window; any other
      // is handed to it here, so each notch scrolls it once.
      if (Window != Handle()) Perform(CM_MOUSEWHEEL, WParam & 0xFFFF0000u, MakeLParam(Screen.X, Screen.Y));
      return false;
    default:
      return false;
  }
}

void TDropDownW::MouseMoveEvent(Integer X, Integer Y, TShiftState) {
  Integer I = -1;
  if (FindItem(X, Y, I)) setHoverIndex(I);
}

void TDropDownW::MouseWheelEvent(Integer, Integer, TShiftState Keys, Integer ScrollCount) {
  if (Keys & ssCtrl) return;
  // One line less than a full page, so one line stays in view as a landmark after paging.
  const Integer Page = getVisibleItemsCount() - 1;
  if (ScrollCount == INT_MAX || ScrollCount == -INT_MAX)
    setFirstVisibleItem(_FirstVisibleItem + (ScrollCount < 0 ? Page : -Page));
  else setFirstVisibleItem(_FirstVisibleItem - ScrollCount);
}

// The release reaches the list wherever the pointer is (the press inside
// holds the pointer); only one inside the client area chooses.
void TDropDownW::LeftButtonUpEvent(Integer X, Integer Y, TShiftState) {
  const TRect C = ClientRect();
  // The hovered line may be -1, as in an empty list; the list then closes without a choice.
  if (X >= C.Left && X < C.Right && Y >= C.Top && Y < C.Bottom) RollUp(_HoverIndex);
}

void TDropDownW::VertScrollEvent(UINT ThumbPosition, WORD ScrollCode) {
  const Integer Page = getVisibleItemsCount() - 1;
  switch (ScrollCode) {
    case SB_LINEUP:
      setFirstVisibleItem(_FirstVisibleItem - 1);
      break;
    case SB_LINEDOWN:
      setFirstVisibleItem(_FirstVisibleItem + 1);
      break;
    case SB_PAGEUP:
      setFirstVisibleItem(_FirstVisibleItem - Page);
      break;
    case SB_PAGEDOWN:
      setFirstVisibleItem(_FirstVisibleItem + Page);
      break;
    // The scroll bar's position is the index of the first visible line, so the thumb position is
    // used unchanged and the list follows the thumb during the drag.
    case SB_THUMBTRACK:
      setFirstVisibleItem(static_cast<Integer>(ThumbPosition));
      break;
    default:
      break;
  }
}

// --- Window and painting -----------------------------------------------------------

void TDropDownW::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_NCCALCSIZE: {
      // The base computes the client area first; the border is then taken off its result, leaving
      // a strip outside the client area for the frame drawn in `PaintBGEvent`.
      TWinControlW::WndProc(M);
      if (!M.LParam || getBorderStyle() != bsSingle) return;
      const Integer Dpi = CyDPIExpert::GetDPI(this);
      const Integer CX = GetSystemMetricsForDpi(SM_CXBORDER, Dpi), CY = GetSystemMetricsForDpi(SM_CYBORDER, Dpi);
      // `LParam` points to a rectangle or to a structure that begins with one, depending on
      // `WParam`; the first rectangle is the one to change in both cases.
      auto* R = reinterpret_cast<TRect*>(M.LParam);
      R->Left += CX, R->Right -= CX, R->Top += CY, R->Bottom -= CY;
      return;
    }
    default:
      TWinControlW::WndProc(M);
  }
}

void TDropDownW::PaintBGEvent() {
  if (getBorderStyle() == bsSingle && HandleAllocated()) {
    // The window's own device context also covers the area outside the client area, with its
    // origin at the window's corner. The frame therefore runs to `Width() - 1` and `Height() - 1`.
    HDC DC = GetWindowDC(Handle());
    HPEN Pen = CreatePen(PS_SOLID, 1, ColorToRGB(ThemePalette()[5]));
    HGDIOBJ Old = SelectObject(DC, Pen);
    const TPoint Frame[] = {{0, 0}, {Width() - 1, 0}, {Width() - 1, Height() - 1}, {0, Height() - 1}, {0, 0}};
    Polyline(DC, Frame, 5);
    // The old pen must be back in the context before the new one is deleted, since a pen still
    // selected cannot be deleted.
    SelectObject(DC, Old);
    DeleteObject(Pen);
    ReleaseDC(Handle(), DC);
  }
  Ref<IxCanvas> C = getCanvas();
  C->getBrush()->setColor(ThemePalette()[11]);
  C->getPen()->setColor(ThemePalette()[11]);
  C->DrawRect(C->Window2Canvas(ClientRect()));
}

void TDropDownW::PaintFGEvent() {
  Ref<IxCanvas> C = getCanvas();
  const Integer W = _Images ? _Images->getWidth() : 0;
  // The highlight leaves the image uncovered. For an image 16 wide, drawn at 4, the image ends at
  // 20, the highlight starts at 21 and the text at the left margin plus 20.
  const Integer HighlightLeft = _Images ? W + 5 : 0;
  const Integer TextX = _Images ? _LeftTextMargin + W + 4 : _LeftTextMargin;
  TColor Highlighted, Normal;
  if (getEmbedded()) {
    Highlighted = Normal = C->getFont()->getColor();
  } else {
    Highlighted = getFocusedSelectionTextColor();
    Normal = getNormalTextColor();
  }
  const Integer LineHeight = getLineHeight(), CharHeight = getCanvasCharHeight();
  const Integer ClientBottom = ClientRect().Bottom;
  // Each line sets its own style on the shared canvas font; the style saved here is put back after
  // the loop, so line styles do not leak into later text output or measuring.
  const TFontStyles Base = C->getFont()->getStyle();
  // Lines outside the client area are clipped: only the visible ones are drawn.
  const Integer First = std::max<Integer>(0, _FirstVisibleItem);
  for (Integer I = First; I < getCount(); ++I) {
    const TRect R = getItemRect(I);
    // Line positions only grow, so the first line starting below the client area ends the loop. A
    // partly visible last line is still drawn.
    if (R.Top >= ClientBottom) break;
    const TDropDownWItem& L = _Items[static_cast<size_t>(I)];
    TColor Text = Normal;
    if (I == _HoverIndex) {
      const TColor Back = getFocusedSelectionBackgroundColor();
      C->getBrush()->setColor(Back);
      C->getPen()->setColor(Back);
      const TRect H{HighlightLeft, R.Top, R.Right, R.Bottom};
      C->DrawRect(C->Window2Canvas(H));
      // Needs both the window's current UI state and the list's own option; either one missing
      // suppresses the focus rectangle.
      if ((getUIStates() & UIStates({uiShowFocusRect})) != 0 && (_Options & DropDownOptions(ddoShowFocusRect)))
        C->DrawFocusRect(C->Window2Canvas(H));
      Text = getUseSelectionTextColor() ? Highlighted : Normal;
    }
    C->getFont()->setColor(Text);
    C->getFont()->setStyle(L.FontStyles);
    // Centres the text in the line: with a line height of 24 and a text height of 16 it starts 4
    // below the line's top.
    C->DrawText(C->Window2Canvas(TPoint{TextX, R.Top + (LineHeight - CharHeight) / 2}), L.Line.data(),
                static_cast<Integer>(L.Line.size()), nullptr, 0);
    if (_Images && L.ImageIndex != -1)
      C->DrawIcon(*_Images, static_cast<Integer>(C->WindowX2CanvasX(4)),
                  static_cast<Integer>(C->WindowY2CanvasY(R.Top + (LineHeight - _Images->getHeight()) / 2)),
                  L.ImageIndex, true);
  }
  C->getFont()->setStyle(Base);
}

// --- TDropDownButtonW --------------------------------------------------------------

TDropDownButtonW::TDropDownButtonW(TWinControl* Owner) : TWinControlW(Owner) { SetTabStop(false); }

void TDropDownButtonW::setPressed(bool Value) {
  _Pressed = Value;
  Invalidate();
}

void TDropDownButtonW::MouseEnterEvent() {
  _Hot = true;
  // Repaints the whole combo box with its parts, not just the button. The repaint is only
  // requested here and happens with the next paint message.
  if (TWinControl* P = Parent()) RedrawWindow(P->Handle(), nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void TDropDownButtonW::MouseLeaveEvent() {
  _Hot = false;
  if (TWinControl* P = Parent()) RedrawWindow(P->Handle(), nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

Ref<IyThemeRendererThemeDetails> TDropDownButtonW::getNCThemeDetails() {
  // Null both without a parent and with a parent of another type, so either case raises.
  auto* Box = dynamic_cast<TComboBoxW*>(Parent());
  if (!Box) throw CyShouldNeverHappenException();
  switch (Box->getStyle()) {
    case boxDropDown: {
      // The order decides: disabled wins over open, open over focused, and focused over hot. A
      // focused combo box thus keeps the normal button under the mouse.
      const TThemedComboBox E = !Box->GetEnabled()  ? tcDropDownButtonDisabled
                                : Box->getDropped() ? tcDropDownButtonPressed
                                : Box->Focused()    ? tcDropDownButtonRightNormal
                                : _Hot              ? tcDropDownButtonHot
                                                    : tcDropDownButtonRightNormal;
      return GetThemeRenderer()->GetDetails(E);
    }
    case boxDropDownList:
      return GetThemeRenderer()->GetDetails(!Box->GetEnabled() ? tcDropDownButtonRightDisabled
                                                               : tcDropDownButtonRightNormal);
  }
  throw CyShouldNeverHappenException();
}

void TDropDownButtonW::PaintFGEvent() {
  Ref<IyThemeRendererThemeData> Data = getNCThemeData();
  // Without theme data nothing is painted, and `getNCThemeDetails`, which can raise, is not
  // reached.
  if (!Data) return;
  Ref<IyThemeRendererThemeDetails> Details = getNCThemeDetails();
  HDC DC = getCanvas()->getDC();
  // The button paints no background of its own, so where the theme image is partly transparent the
  // parent's background must be drawn first, or old pixels would show through.
  if (Data->IsThemeBackgroundPartiallyTransparent(Details)) Data->DrawThemeParentBackground(Handle(), DC, nullptr);
  Data->DrawThemeBackground(DC, Details, ClientRect(), nullptr);
}
