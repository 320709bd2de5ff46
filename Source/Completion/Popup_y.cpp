/*
 * Keeps a list of proposals in memory, measures and places it, and paints it by hand. Rows enter
 * through the items object, which works directly on the popup's row vector, selection and scroll
 * position. Layout must run before Show, since it supplies the editor, the column widths and the
 * window size that Show, the painting and the hit tests use. Selection changes from keys and mouse
 * meet in setItemIndex, and scrolling meets in setFirstVisibleItem, so the limits are enforced in
 * these two places. One popup is shared through an owning static pointer and made on first
 * request.
 */
#include "Completion/Popup_y.h"

#include <algorithm>
#include <memory>

#include "Completion/AnnotationPopup_y.h"
#include "Drawing/ColorManager_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/Hints_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/Messages_y.h"
#include "System/Exceptions_y.h"
#include "System/StringCompare_y.h"

namespace {

// The popup shows at most this many rows; from one more on it scrolls.
constexpr Integer PopupVisibleRows = 15;
// Rows need a colour for the third caption, which is never drawn.
constexpr TColor PopupUnusedColor = 255;

// One row as plain data. Setting a caption or colour neither repaints nor measures, so a change to
// a row already laid out reaches the column widths only with the next Layout.
class TyPopupItem final : public TxObject, public virtual IyPopupItem {
 public:
  String getCaptionW(Integer SubItem) override { return _CaptionWs[Index(SubItem)]; }
  void setCaptionW(Integer SubItem, StringView CaptionW) override { _CaptionWs[Index(SubItem)] = String(CaptionW); }
  TColor getColors(Integer SubItem) override { return _Colors[Index(SubItem)]; }
  void setColors(Integer SubItem, TColor Color) override { _Colors[Index(SubItem)] = Color; }
  TyPopupUse getUse() override { return _Use; }
  void setUse(TyPopupUse Use) override { _Use = Use; }

 private:
  static size_t Index(Integer SubItem) {
    // The check comes before the cast: -1 as a size_t would be a huge index into the arrays of
    // three.
    if (SubItem < 0 || SubItem > 2) throw CyShouldNeverHappenException();
    return static_cast<size_t>(SubItem);
  }
  String _CaptionWs[3];
  TColor _Colors[3] = {0, 0, 0};
  TyPopupUse _Use = TyPopupUse::usageNormal;
};

// Layout measures with this style and PaintFGEvent draws with it. Both must use the same mapping,
// or a bold caption would be wider than its column.
TFontStyles PopupUseStyle(TyPopupUse Use) {
  switch (Use) {
    case TyPopupUse::usageDefault:
      return fsUnderline;
    case TyPopupUse::usageMandatory:
      return fsBold;
    default:
      return 0;
  }
}

// The group of a caption in the row order (0 first).
int PopupCaptionGroup(StringView C) {
  // The first match wins, so the order of the tests matters: "_a:b" is in group 6 and "/a:b" in
  // group 2, although both contain a colon. An empty caption falls through to group 0.
  if (C.starts_with(u"_")) return 6;
  if (C.starts_with(u"#")) return 5;
  if (C.starts_with(u"![")) return 4;
  if (C.starts_with(u"!-")) return 3;
  if (C.starts_with(u"/")) return 2;
  if (C.find(u':') != StringView::npos) return 1;
  return 0;
}

// Returns the owning pointer by reference, so that callers can fill, test or reset it. It is empty
// until GetCompletionPopup fills it and again after ReleaseCompletionPopup.
std::unique_ptr<TyPopup>& SharedCompletionPopup() {
  static std::unique_ptr<TyPopup> Popup;
  return Popup;
}

}  // namespace

// The face of the popup's row list. It has no rows of its own and holds only a plain reference to
// the popup, so it is usable only while that popup lives.
class TyPopupItems final : public TxObject, public virtual IyPopupItems {
 public:
  explicit TyPopupItems(TyPopup& Popup) : _Popup(Popup) {}
  Ref<IyPopupItem> Add(StringView Caption0, StringView Caption1, StringView Caption2, TColor Color0, TColor Color1,
                       TColor Color2, TyPopupUse Use) override {
    Ref<IyPopupItem> I = New<TyPopupItem>();
    I->setCaptionW(0, Caption0);
    I->setCaptionW(1, Caption1);
    I->setCaptionW(2, Caption2);
    I->setColors(0, Color0);
    I->setColors(1, Color1);
    I->setColors(2, Color2);
    I->setUse(Use);
    // The stored row and the returned one are the same object, so the caller can still change it
    // after adding it. The window's size does not follow until Layout.
    _Popup._Rows.push_back(I);
    return I;
  }
  void Clear() override {
    _Popup._Rows.clear();
    // Both values are positions in the row vector and must be reset together with it, or they
    // would point past its end.
    _Popup._ItemIndex = -1;
    _Popup._FirstVisibleItem = 0;
  }
  void BeginUpdate() override { _Popup.BeginUpdate(); }
  void EndUpdate() override { _Popup.EndUpdate(); }
  Integer getCount() override { return static_cast<Integer>(_Popup._Rows.size()); }
  Ref<IyPopupItem> getItems(Integer Index) override {
    if (Index < 0 || Index >= getCount()) throw CyException(u"List index out of bounds");
    return _Popup._Rows[static_cast<size_t>(Index)];
  }
  Ref<IyPopupItem> getSelected() override {
    if (_Popup._ItemIndex < 0 || _Popup._ItemIndex >= getCount()) throw CyException(u"No row is selected");
    return _Popup._Rows[static_cast<size_t>(_Popup._ItemIndex)];
  }

 private:
  TyPopup& _Popup;
};

// Sort_PRIVATE_ONLY_ applies the same rule to keys it has read beforehand, so a change here must
// be made there too. The group decides first: "b" (group 0) comes before "a:c" (group 1), and
// captions are compared only within a group.
Integer CompareCompletionPopupItems(StringView A, StringView B) {
  const int GA = PopupCaptionGroup(A), GB = PopupCaptionGroup(B);
  if (GA != GB) return GA < GB ? -1 : 1;
  return CyStringCompare::CompareCaseSensitive(A, B);
}

TyPopup::TyPopup(TWinControl* Owner) : TWinControlW(Owner) {
  // Hidden from the start, because Show does nothing for a popup that counts as visible.
  SetVisible(false);
  setColorGroup(colGroupB);
  _PopupItems = New<TyPopupItems>(*this);
}

TyPopup::~TyPopup() noexcept {
  // The filter's lambda holds this popup's address, so it must not stay registered after the popup
  // is gone.
  if (_MouseFilter) RemoveMouseFilter(_MouseFilter);
}

Integer TyPopup::getRowHeight() {
  Measure_PRIVATE_ONLY_();
  return _CharHeight;
}

// Measures once and then returns at once until FontChangedEvent clears the flag. The margins are
// one space wide. A row is two units higher than the font, which leaves one above and one below
// the text that PaintFGEvent draws at the row's top + 1: a font height of 16 gives rows of 18.
void TyPopup::Measure_PRIVATE_ONLY_() {
  if (_Measured) return;
  const Ref<IxCanvas> C = getCanvas();
  Integer Height = 0, Ascent = 0, Descent = 0, Width = 0;
  bool Fixed = false;
  C->FontExtent(Height, Ascent, Descent, Width, Fixed);
  _CharHeight = Height + 2;
  TSize Space{};
  C->TextSize(u" ", 1, false, Space);
  _MarginLeft = _MarginMiddle = _MarginRight = Space.cx;
  _Measured = true;
}

// Everything derived from the font is dropped together. Keeping the cached widths would size the
// columns for the old font.
void TyPopup::FontChangedEvent() {
  InvalidateCanvas();
  _Measured = false;
  for (auto& Widths : _CaptionWidths) Widths.clear();
}

// A cache miss leaves Style set on the canvas font, so the caller has to put the former style
// back, as Layout does. The slots are 0 for regular, 1 for underline, 2 for bold and 3 for both.
Integer TyPopup::CaptionWidth_PRIVATE_ONLY_(const Ref<IxCanvas>& C, StringView Caption, TFontStyles Style) {
  // Underline and bold are the styles rows use; another style is measured
  // each time.
  const size_t Slot = (Style & fsUnderline ? 1 : 0) + (Style & fsBold ? 2 : 0);
  // The slot number ignores other style bits, so such a style would share a slot with a different
  // one and must stay out of the cache.
  const bool Cached = (Style & ~(fsUnderline | fsBold)) == 0;
  if (Cached) {
    const auto Found = _CaptionWidths[Slot].find(String(Caption));
    if (Found != _CaptionWidths[Slot].end()) return Found->second;
  }
  C->getFont()->setStyle(Style);
  TSize S{};
  C->TextSize(Caption.data(), static_cast<Integer>(Caption.size()), false, S);
  if (Cached) _CaptionWidths[Slot].emplace(String(Caption), S.cx);
  return S.cx;
}

// Calls may nest. Painting is suspended by the first BeginUpdate and resumes with the matching
// last EndUpdate.
void TyPopup::BeginUpdate() {
  if (_UpdateCount == 0) BeginNoPaint();
  ++_UpdateCount;
}

void TyPopup::EndUpdate() {
  // A surplus call is ignored, which keeps the count from going negative and upsetting later
  // pairs.
  if (_UpdateCount == 0) return;
  if (--_UpdateCount == 0) {
    EndNoPaint();
    Invalidate();
  }
}

// Reorders the rows only. The selected index is left alone and may then stand for another row, so
// callers select after sorting.
void TyPopup::Sort_PRIVATE_ONLY_() {
  // The order of CompareCompletionPopupItems, each row's caption and group
  // read once (a caption is read as a copy) instead of twice per comparison.
  struct TyKey {
    int Group;
    String Caption;
    Ref<IyPopupItem> Row;
  };
  std::vector<TyKey> Keys;
  Keys.reserve(_Rows.size());
  for (Ref<IyPopupItem>& R : _Rows) {
    String C = R->getCaptionW(0);
    const int G = PopupCaptionGroup(C);
    // The row is moved out of the vector, which holds empty references until the last loop fills
    // it again in the new order.
    Keys.push_back(TyKey{G, std::move(C), std::move(R)});
  }
  // Stable, so rows with equal captions keep the order in which they were added.
  // FindCompletionPopupItem returns the first of them.
  std::stable_sort(Keys.begin(), Keys.end(), [](const TyKey& A, const TyKey& B) {
    if (A.Group != B.Group) return A.Group < B.Group;
    return CyStringCompare::CompareCaseSensitive(A.Caption, B.Caption) < 0;
  });
  for (size_t I = 0; I < Keys.size(); ++I) _Rows[I] = std::move(Keys[I].Row);
}

// The order matters: the font is settled before anything is measured, and the columns are measured
// before the width is summed up. A null Editor keeps the current font, but Show then does nothing.
void TyPopup::Layout(TxEditor* Editor, bool Sort, Integer PopupColumnsVisibleCount) {
  _Editor = Editor;
  _PopupColumnsVisibleCount = std::clamp<Integer>(PopupColumnsVisibleCount, 0, 3);
  if (Editor) {
    TFont F = Editor->Font();
    // The height is taken from the editor's canvas when there is one, so the list follows the size
    // the editor draws with.
    if (const Ref<IxCanvas> EC = Editor->getCanvas()) F.setHeight(EC->getFont()->getHeight());
    // The canvas, the character metrics and the caption widths stay while
    // the editor's font stays.
    const TFont& Now = Font();
    // An unmeasured popup takes this branch even when the fonts agree, which covers the first
    // Layout.
    if (!_Measured || F.getName() != Now.getName() || F.getHeight() != Now.getHeight() ||
        F.getStyle() != Now.getStyle() || F.getPixelsPerInch() != Now.getPixelsPerInch() ||
        F.getQuality() != Now.getQuality()) {
      SetFont(F);
      FontChangedEvent();
    }
  }
  if (Sort) Sort_PRIVATE_ONLY_();
  Measure_PRIVATE_ONLY_();
  const Ref<IxCanvas> C = getCanvas();
  const TFontStyles Base = C->getFont()->getStyle();
  for (Integer Col = 0; Col < 3; ++Col) {
    Integer W = 0;
    // A column beyond the visible count keeps width 0, and with it margin 0 below, so it takes no
    // room in the window. Column 0 keeps its left margin even when empty.
    if (Col < _PopupColumnsVisibleCount)
      for (const Ref<IyPopupItem>& R : _Rows) {
        const String Caption = R->getCaptionW(Col);
        if (Caption.empty()) continue;
        W = std::max<Integer>(W, CaptionWidth_PRIVATE_ONLY_(C, Caption, PopupUseStyle(R->getUse())));
      }
    _PopupColumns[static_cast<size_t>(Col)].ColumnWidth = W;
    _PopupColumns[static_cast<size_t>(Col)].Margin = Col == 0 ? _MarginLeft : W > 0 ? _MarginMiddle : 0;
  }
  // Measuring changed the style of the shared canvas font; later users expect the one it had
  // before.
  C->getFont()->setStyle(Base);
  // For example, with a border of 1, margins of 5 and columns of 80 and 40 the sum is 5 + 2 + 85 +
  // 45 = 137.
  Integer Width = _MarginRight + 2 * Border_PRIVATE_ONLY_();
  for (const TyPopupColumn& P : _PopupColumns) Width += P.ColumnWidth + P.Margin;
  const Integer Count = static_cast<Integer>(_Rows.size());
  // The scroll bar takes its room from the client area, so the window grows by its width. The
  // condition must match the one in UpdateVerticalScrollbar.
  if (Count > PopupVisibleRows) Width += GetSystemMetricsForDpi(SM_CXVSCROLL, AdjustDPIValue(96));
  _Width = Width;
  // With 20 rows of 18 and a border of 1 this is 2 + 15 * 18 = 272. Without rows only the borders
  // remain.
  _Height = 2 * Border_PRIVATE_ONLY_() + std::min<Integer>(Count, PopupVisibleRows) * _CharHeight;
  UpdateVerticalScrollbar();
  MoveWindow_PRIVATE_ONLY_();
  // The annotation stands beside the list as it is now wide.
  ShowAnnotation_PRIVATE_ONLY_();
}

// Only stores the offsets; the window moves at the next Layout or Show. Hide sets them back to 0.
void TyPopup::LayoutOffset(Integer XOffset, Integer YOffset) {
  _XOffset = XOffset;
  _YOffset = YOffset;
}

void TyPopup::MoveWindow_PRIVATE_ONLY_() {
  // _Y is the list's top edge when it drops down and its bottom edge when it stands above the
  // caret. A Layout that changes the height therefore keeps the edge next to the caret in place.
  const Integer Top = _DropDown ? _Y + _YOffset : _Y + _YOffset - _Height;
  SetBounds(_X + _XOffset, Top, _Width, _Height);
}

void TyPopup::Show(const TRect& LTRB) {
  if (Visible() || !_Editor) return;
  TPoint TL{LTRB.Left, LTRB.Top}, BR{LTRB.Right, LTRB.Bottom};
  if (_Editor->HandleAllocated()) {
    const TPoint64 A = _Editor->ClientToScreen(TPoint64{TL.X, TL.Y});
    const TPoint64 B = _Editor->ClientToScreen(TPoint64{BR.X, BR.Y});
    TL = TPoint{static_cast<Integer>(A.X), static_cast<Integer>(A.Y)};
    BR = TPoint{static_cast<Integer>(B.X), static_cast<Integer>(B.Y)};
  }
  // The desktop: the union of the monitors.
  TRect Desktop{0, 0, 0, 0};
  // The first monitor replaces the initial rectangle; a union with it would always pull the point
  // 0,0 into the desktop.
  bool First = true;
  for (const TMonitor& M : Monitors()) {
    if (First) Desktop = M.BoundsRect;
    else {
      Desktop.Left = std::min(Desktop.Left, M.BoundsRect.Left);
      Desktop.Top = std::min(Desktop.Top, M.BoundsRect.Top);
      Desktop.Right = std::max(Desktop.Right, M.BoundsRect.Right);
      Desktop.Bottom = std::max(Desktop.Bottom, M.BoundsRect.Bottom);
    }
    First = false;
  }
  // With the anchor at 1900, a width of 200 and the desktop ending at 1920, the list starts at
  // 1720.
  _X = std::min(BR.X, Desktop.Right - _Width);
  if (BR.Y + _Height > Desktop.Bottom) {
    _Y = TL.Y;
    _DropDown = false;
  } else {
    _Y = BR.Y;
    _DropDown = true;
  }
  MoveWindow_PRIVATE_ONLY_();
  HandleNeeded();
  MakePopupWindow(this, pkDropDown);
  // Must come before ShowAnnotation_PRIVATE_ONLY_, which does nothing while the popup is hidden.
  // The call below thus also serves a row that was selected before Show.
  SetVisible(true);
  ShowPopupWindow(this, true);
  ShowAnnotation_PRIVATE_ONLY_();
  // 0 means that no filter is registered, so at most one is held at a time.
  if (!_MouseFilter)
    _MouseFilter = AddMouseFilter([this](UINT Msg, TPoint Screen, HWND Window) {
      return FilterMouse(Msg, Screen, Window, FilteredMouseWheelDelta());
    });
}

void TyPopup::ShowAnnotation_PRIVATE_ONLY_() {
  if (!Visible() || _ItemIndex < 0 || _ItemIndex >= static_cast<Integer>(_Rows.size())) return;
  TyAnnotationPopup* A = GetAnnotationPopup();
  A->Position(_Editor, BoundsRect());
  A->setTextW(_Rows[static_cast<size_t>(_ItemIndex)]->getCaptionW(2));
}

// Clears the rows and the selection, so whoever needs the selected text must read it before
// hiding. The offsets are reset even when the list was not visible.
void TyPopup::Hide() {
  _XOffset = 0;
  _YOffset = 0;
  if (!Visible()) return;
  if (_MouseFilter) RemoveMouseFilter(_MouseFilter);
  _MouseFilter = 0;
  _PopupItems->Clear();
  ShowPopupWindow(this, false);
  SetVisible(false);
  if (TyAnnotationPopup* A = FindAnnotationPopup()) A->setTextW(u"");
}

// _Editor is a plain pointer and must be dropped before the editor is destroyed. A popup laid out
// for another editor is left alone.
void TyPopup::EditorGone(TxEditor* Editor) {
  if (!Editor || Editor != _Editor) return;
  Hide();
  _Editor = nullptr;
}

// Counts whole rows only, and no more than exist: a height of 272 with a border of 1 and rows of
// 18 gives 270 / 18 = 15.
Integer TyPopup::getVisibleItemsCount() {
  const Integer Row = getRowHeight();
  if (Row <= 0) return 0;
  const Integer Inner = (_Height > 0 ? _Height : Height()) - 2 * Border_PRIVATE_ONLY_();
  return std::min<Integer>(static_cast<Integer>(_Rows.size()), std::max<Integer>(Inner, 0) / Row);
}

void TyPopup::setFirstVisibleItem(Integer Value) {
  const Integer Count = static_cast<Integer>(_Rows.size());
  // The last page stays full: with 40 rows and 15 visible, a value of 30 becomes 25. Negative
  // values, as from scrolling up at the top, become 0 on the next line.
  Value = std::min(Value, Count - getVisibleItemsCount());
  Value = std::max<Integer>(Value, 0);
  _FirstVisibleItem = Value;
  UpdateVerticalScrollbar();
  if (HandleAllocated()) Invalidate();
}

void TyPopup::setItemIndex(Integer Index) {
  const Integer Count = static_cast<Integer>(_Rows.size());
  // An index outside the list clears the selection; it is not moved to the nearest row.
  if (Index < -1 || Index >= Count) Index = -1;
  _ItemIndex = Index;
  if (Index >= 0) {
    if (Index < _FirstVisibleItem) setFirstVisibleItem(Index);
    else if (Index > getLastVisibleItem()) setLastVisibleItem(Index);
  }
  if (HandleAllocated()) Invalidate();
  ShowAnnotation_PRIVATE_ONLY_();
}

String TyPopup::getText() {
  return _ItemIndex >= 0 && _ItemIndex < static_cast<Integer>(_Rows.size())
             ? _Rows[static_cast<size_t>(_ItemIndex)]->getCaptionW(0)
             : String();
}

String TyPopup::getText1() {
  return _ItemIndex >= 0 && _ItemIndex < static_cast<Integer>(_Rows.size())
             ? _Rows[static_cast<size_t>(_ItemIndex)]->getCaptionW(1)
             : String();
}

void TyPopup::SelectHome() { setItemIndex(_Rows.empty() ? -1 : 0); }

void TyPopup::SelectEnd() { setItemIndex(static_cast<Integer>(_Rows.size()) - 1); }

// Wraps from the first row to the last. With no selection it also takes the last row, and in an
// empty list Count - 1 is -1, which selects nothing.
void TyPopup::SelectPrev() {
  const Integer Count = static_cast<Integer>(_Rows.size());
  setItemIndex(_ItemIndex < 1 ? Count - 1 : _ItemIndex - 1);
}

void TyPopup::SelectNext() {
  const Integer Count = static_cast<Integer>(_Rows.size());
  // Without a selection (-1) a filled list goes to row 0, and the last row wraps to it. The inner
  // test keeps an empty list at -1.
  setItemIndex(_ItemIndex >= Count - 1 ? (Count > 0 ? 0 : -1) : _ItemIndex + 1);
}

void TyPopup::SelectPageUp() {
  if (_Rows.empty()) return;
  // A page is one row less than the visible count, so one row of context remains: with 15 visible,
  // row 20 leads to row 6.
  setItemIndex(std::max<Integer>(_ItemIndex - getVisibleItemsCount() + 1, 0));
}

void TyPopup::SelectPageDown() {
  if (_Rows.empty()) return;
  setItemIndex(std::min<Integer>(_ItemIndex + getVisibleItemsCount() - 1, static_cast<Integer>(_Rows.size()) - 1));
}

// The inverse of getItemRect: with a border of 1, rows of 18 and first row 3, Y = 40 gives 39 / 18
// + 3 = 5. The early return for the top border is needed because the division would round a small
// negative value to row 0.
Integer TyPopup::FindItem(Integer Y) {
  const Integer Row = getRowHeight();
  if (Row <= 0 || Y < Border_PRIVATE_ONLY_()) return -1;
  const Integer I = (Y - Border_PRIVATE_ONLY_()) / Row + _FirstVisibleItem;
  return I >= 0 && I < static_cast<Integer>(_Rows.size()) ? I : -1;
}

// Rows outside the view get a rectangle outside the list, above it when Index is less than the
// first visible row.
TRect TyPopup::getItemRect(Integer Index) {
  const Integer B = Border_PRIVATE_ONLY_(), Row = getRowHeight();
  const Integer Top = B + (Index - _FirstVisibleItem) * Row;
  const Integer Right = (_Width > 0 ? _Width : Width()) - B -
                        (_ScrollBarShown ? GetSystemMetricsForDpi(SM_CXVSCROLL, AdjustDPIValue(96)) : 0);
  return TRect{B, Top, Right, Top + Row};
}

bool TyPopup::UpdateVerticalScrollbar() {
  const Integer Count = static_cast<Integer>(_Rows.size());
  const bool Show = Count > PopupVisibleRows;
  // The scroll bar style is touched only when it changes, since this method runs on every scroll
  // step to move the thumb.
  if (Show != _ScrollBarShown) {
    _ScrollBarShown = Show;
    setScrollBars(Show ? ssVertical : ssNone);
  }
  if (Show && HandleAllocated()) {
    TScrollInfo I;
    I.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    I.nMin = 0;
    I.nMax = static_cast<int32_t>(Count);
    // The range 0 to Count has Count + 1 positions, hence the one extra here. The highest thumb
    // position is then nMax - nPage + 1, for 40 rows 40 - 16 + 1 = 25, the same limit that
    // setFirstVisibleItem applies to a full list.
    I.nPage = PopupVisibleRows + 1;
    I.nPos = static_cast<int32_t>(_FirstVisibleItem);
    SetScrollInfo(Handle(), SB_VERT, I, true);
  }
  return Show;
}

void TyPopup::VertScrollEvent(UINT ScrollCode, WORD ThumbPosition) {
  switch (ScrollCode) {
    case SB_LINEUP:
      setFirstVisibleItem(_FirstVisibleItem - 1);
      break;
    case SB_LINEDOWN:
      setFirstVisibleItem(_FirstVisibleItem + 1);
      break;
    case SB_PAGEUP:
      // Moves by one row less than a page, so a row of the old view stays visible. Values out of
      // range are left to setFirstVisibleItem.
      setFirstVisibleItem(_FirstVisibleItem - (getVisibleItemsCount() - 1));
      break;
    case SB_PAGEDOWN:
      setFirstVisibleItem(_FirstVisibleItem + (getVisibleItemsCount() - 1));
      break;
    case SB_THUMBTRACK:
      setFirstVisibleItem(ThumbPosition);
      break;
    default:
      break;
  }
}

void TyPopup::WheelScroll(Integer WheelDelta) {
  const Integer Lines = WheelScrollLines();
  if (Lines == -1) {
    if (WheelDelta > 0) setFirstVisibleItem(_FirstVisibleItem - getVisibleItemsCount() + 1);
    else if (WheelDelta < 0) setFirstVisibleItem(_FirstVisibleItem + getVisibleItemsCount() - 1);
    return;
  }
  // One notch is 120: at 3 lines per notch, a delta of -240 gives -6, and subtracting it moves the
  // view six rows down.
  const Integer Count = Lines * WheelDelta / 120;
  setFirstVisibleItem(_FirstVisibleItem - Count);
}

void TyPopup::MouseWheelEvent(Integer, Integer, TShiftState, Integer ScrollCount) { WheelScroll(ScrollCount * 120); }

void TyPopup::LeftButtonDownEvent(Integer, Integer Y, TShiftState) {
  const Integer I = FindItem(Y);
  if (I >= 0) setItemIndex(I);
}

void TyPopup::MouseMoveEvent(Integer, Integer Y, TShiftState Keys) {
  // Only a drag with the left button alone selects; another button or a modifier key in the mask
  // makes the comparison fail.
  if ((Keys & (ssLeft | ssRight | ssMiddle | ssShift | ssCtrl | ssAlt)) != ssLeft) return;
  const Integer I = FindItem(Y);
  // Beyond the rows FindItem gives -1, and the selection stays instead of being cleared.
  if (I >= 0) setItemIndex(I);
}

// The popup inserts nothing itself but hands the acceptance to the editor's interpreter. No member
// is used after Exec, so the command may hide the list and clear its rows.
void TyPopup::LeftButtonDoubleClickEvent() {
  if (!_Editor) return;
  try {
    if (const Ref<IxEditorCMDInterpreter> CC = _Editor->getEditorCMDInterpreterCC())
      CC->Exec(NewEditorCMD(TxEditorCommand::cmdExecCodeCompletion, {String()}));
  } catch (...) {
    // A failing insertion from a double click is dropped: the list stays.
  }
}

bool TyPopup::FilterMouse(UINT Msg, TPoint Screen, HWND Window, Integer WheelDelta) {
  if (!Visible()) return false;
  const TRect R = BoundsRect();
  // The right and bottom edges are exclusive, so a point at R.Bottom already counts as below the
  // list.
  const bool Within = Screen.X >= R.Left && Screen.X < R.Right && Screen.Y >= R.Top && Screen.Y < R.Bottom;
  switch (Msg) {
    case WM_MOUSEMOVE:
      // The high bit tells that the left button is down; a move without it is passed on. During a
      // drag, each move above or below the list scrolls one row.
      if ((GetKeyState(VK_LBUTTON) & 0x8000) == 0) return false;
      if (Screen.Y < R.Top) {
        setFirstVisibleItem(_FirstVisibleItem - 1);
        return true;
      }
      if (Screen.Y >= R.Bottom) {
        setFirstVisibleItem(_FirstVisibleItem + 1);
        return true;
      }
      return false;
    case WM_MOUSEWHEEL:
      // The list scrolls whichever window the wheel reaches. The message
      // goes on to that window (the editor's completion interpreter
      // swallows its scrolling while the list shows), except when it is the
      // list itself, which would scroll a second time.
      WheelScroll(WheelDelta);
      return Window && HandleAllocated() && Window == Handle();
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double-click message, so it has to close the
    // list in the same way.
    case WM_LBUTTONDBLCLK:
      if (Within) return false;
      // The click that closes the list does nothing else.
      Hide();
      return true;
    default:
      return false;
  }
}

void TyPopup::PaintBGEvent() {
  // During an update the rows and the measured columns may not belong together yet; EndUpdate asks
  // for a fresh paint.
  if (_UpdateCount > 0) return;
  const Ref<IxCanvas> C = getCanvas();
  const Ref<IyColorManagerGroup> G = GetColorManager()->getGroups(colGroupB);
  C->getBrush()->setColor(G->getNormalBackgroundColor());
  C->getPen()->setColor(G->getWindowFrameColor());
  C->getPen()->setThickness(Border_PRIVATE_ONLY_());
  C->DrawRect(ClientRect());
  // PaintFGEvent outlines the rows with the same pen and expects thickness 1.
  C->getPen()->setThickness(1);
}

void TyPopup::PaintFGEvent() {
  if (_UpdateCount > 0) return;
  const Ref<IxCanvas> C = getCanvas();
  const Ref<IyColorManagerGroup> G = GetColorManager()->getGroups(colGroupB);
  // An empty list gives -1 here, so the loop does not run.
  const Integer Last = std::min<Integer>(getLastVisibleItem(), static_cast<Integer>(_Rows.size()) - 1);
  const TFontStyles Base = C->getFont()->getStyle();
  for (Integer I = _FirstVisibleItem; I <= Last; ++I) {
    const Ref<IyPopupItem>& Row = _Rows[static_cast<size_t>(I)];
    const TRect R = getItemRect(I);
    const TColor Back = I == _ItemIndex ? G->getFocusedSelectionBackgroundColor() : G->getNormalBackgroundColor();
    C->getBrush()->setColor(Back);
    // The pen takes the row's background colour too, so no outline shows around the row.
    C->getPen()->setColor(Back);
    C->DrawRect(R);
    C->getFont()->setStyle(PopupUseStyle(Row->getUse()));
    Integer X = R.Left;
    for (Integer Col = 0; Col < _PopupColumnsVisibleCount; ++Col) {
      const TyPopupColumn& P = _PopupColumns[static_cast<size_t>(Col)];
      // Adds margins and widths in the way Layout summed them, so each caption starts where its
      // column was measured.
      X += P.Margin;
      const String Caption = Row->getCaptionW(Col);
      C->getFont()->setColor(Row->getColors(Col));
      C->DrawText(TPoint{X, R.Top + 1}, Caption.data(), static_cast<Integer>(Caption.size()), nullptr, 0);
      X += P.ColumnWidth;
    }
  }
  C->getFont()->setStyle(Base);
}

TyPopup* GetCompletionPopup() {
  std::unique_ptr<TyPopup>& P = SharedCompletionPopup();
  if (!P) P = std::make_unique<TyPopup>(nullptr);
  return P.get();
}

// May return null; callers that must not create a window as a side effect use this one.
TyPopup* FindCompletionPopup() { return SharedCompletionPopup().get(); }

// Asking for the handle creates it when needed, while the popup itself stays hidden.
void PrepareCompletionPopup() { MakeNativeWindow(GetCompletionPopup()->Handle()); }

void ReleaseCompletionPopup() {
  // A later GetCompletionPopup would make a new popup, so pointers from before this call must not
  // be kept.
  SharedCompletionPopup().reset();
  ReleaseAnnotationPopup();
}

void AddCompletionPopupItem(StringView Caption, const Ref<IyColoringManagerItemMarkup>& Markup, TyPopupUse Use,
                            StringView Annotation) {
  // Without markup the caption gets colour 0. The row becomes visible in the list only after a
  // Layout.
  GetCompletionPopup()->getPopupItems()->Add(Caption, u"", Annotation, Markup ? Markup->getForegroundColor() : 0,
                                             PopupUnusedColor, PopupUnusedColor, Use);
}

void AddTwoColumnCompletionPopupItem(StringView Caption0, StringView Caption1,
                                     const Ref<IyColoringManagerItemMarkup>& Markup0,
                                     const Ref<IyColoringManagerItemMarkup>& Markup1, TyPopupUse Use,
                                     StringView Annotation) {
  GetCompletionPopup()->getPopupItems()->Add(Caption0, Caption1, Annotation,
                                             Markup0 ? Markup0->getForegroundColor() : 0,
                                             Markup1 ? Markup1->getForegroundColor() : 0, PopupUnusedColor, Use);
}

bool FindCompletionPopupItem(StringView Caption, Ref<IyPopupItem>& Item) {
  // Cleared first, so that a false result leaves no row from an earlier search in Item.
  Item = nullptr;
  const Ref<IyPopupItems> Items = GetCompletionPopup()->getPopupItems();
  for (Integer I = 0; I < Items->getCount(); ++I) {
    const Ref<IyPopupItem> R = Items->getItems(I);
    if (R->getCaptionW(0) == Caption) {
      Item = R;
      return true;
    }
  }
  return false;
}
