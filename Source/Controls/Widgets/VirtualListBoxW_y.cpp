#include "Controls/Widgets/VirtualListBoxW_y.h"

#include <algorithm>
#include <climits>

#include "Controls/ClassRegistry_y.h"
#include "Controls/NoFlicker_y.h"
#include "Controls/ThemeRenderer_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Svg/SVGIconImageList_y.h"
#include "System/Color_xT.h"
#include "System/Exceptions_y.h"

namespace {

constexpr StringView VirtualListBoxUnit = u"Source\\Windows\\Controls\\VirtualListBoxW_y";
constexpr Integer AssertSelectedItemsIndex = 1;

bool ListBoxDarkMode() { return GetThemeRenderer()->getDarkMode(); }

// Value limited to Low … High; High wins when the two cross (a client too
// small for one row).
Integer ListBoxLimit(Integer Value, Integer Low, Integer High) { return std::min(std::max(Value, Low), High); }

}  // namespace

TVirtualListBoxW::TVirtualListBoxW(TWinControl* Owner)
    : TWinControlW(Owner), _DarkModeLastSync(!ListBoxDarkMode()), _TextPainters(New<CyTextPainters>()) {
  _TextPainters->Append(New<CyVirtualListBoxWBackgroundPainter>(this));
  setColor(SystemColor(COLOR_WINDOW));
  setColorGroup(colGroupB);
  setScrollBars(ssVertical);
}

void TVirtualListBoxW::CreateWnd() {
  TWinControlW::CreateWnd();
  // A new window gets its window theme again.
  _DarkModeLastSync = !ListBoxDarkMode();
  Perform(WM_THEMECHANGED, 0, 0);
}

void TVirtualListBoxW::ThemeChangedEvent() {
  TWinControlW::ThemeChangedEvent();
  const bool Dark = ListBoxDarkMode();
  if (Dark == _DarkModeLastSync) return;
  _DarkModeLastSync = Dark;
  // The scroll bars follow the light or dark look; a new window theme
  // repaints the frame, where the bars are.
  if (!HandleAllocated()) return;
  GetThemeRenderer()->SetWindowTheme(Handle(), u"EXPLORER", nullptr);
  RedrawWindow(Handle(), nullptr, RDW_FRAME | RDW_INVALIDATE);
}

// --- Snapshot -----------------------------------------------------------------

void TVirtualListBoxW::Refresh() {
  Integer Count = 0;
  if (OnGetItemCount) OnGetItemCount(this, Count);
  Count = std::max<Integer>(Count, 0);
  const auto N = static_cast<size_t>(Count);
  _ItemFocused = -1;
  _ItemImageIndex.assign(N, -1);
  if (OnGetItemImageIndex)
    for (Integer I = 0; I < Count; ++I) OnGetItemImageIndex(this, I, _ItemImageIndex[static_cast<size_t>(I)]);
  _ItemMagic = -1;
  _ItemSelected.clear();
  // The texts are asked into a fresh list: the old snapshot's strings are
  // not reused, so an owner answer never sees the text of another row.
  std::vector<String> Texts(N);
  if (OnGetItemText)
    for (Integer I = 0; I < Count; ++I) OnGetItemText(this, I, Texts[static_cast<size_t>(I)]);
  _ItemText = std::move(Texts);
  if (!OnGetItemTextWidthMax) {
    _ItemTextWidth.assign(N, 0);
    _ItemTextWidthMax = 0;
    if (OnGetItemTextWidth) {
      for (Integer I = 0; I < Count; ++I) OnGetItemTextWidth(this, I, _ItemTextWidth[static_cast<size_t>(I)]);
    } else {
      // One bracket around all rows: the font is made once, not per row.
      Ref<IxCanvas> C = getCanvas();
      C->getFont()->setFont(Font());
      C->BeginPaint(0, false, nullptr);
      try {
        for (Integer I = 0; I < Count; ++I) {
          const String& T = _ItemText[static_cast<size_t>(I)];
          TSize Size{};
          if (!T.empty()) C->TextSize(T.data(), static_cast<Integer>(T.size()), false, Size);
          _ItemTextWidth[static_cast<size_t>(I)] = Size.cx;
        }
      } catch (...) {
        C->EndPaint(false, nullptr);
        throw;
      }
      C->EndPaint(false, nullptr);
    }
    for (Integer W : _ItemTextWidth) _ItemTextWidthMax = std::max(_ItemTextWidthMax, W);
  }
  setVisibleFirstIndex(_VisibleFirstIndex);
  setXOffset(0);
  Invalidate();
  UpdateScrollBars(ssBoth);
}

Integer TVirtualListBoxW::getItemTextWidthMax() {
  if (OnGetItemTextWidthMax) {
    Integer W = 0;
    OnGetItemTextWidthMax(this, W);
    return W;
  }
  return _ItemTextWidthMax;
}

bool TVirtualListBoxW::getItemSelected(Integer ItemIndex) {
  return std::binary_search(_ItemSelected.begin(), _ItemSelected.end(), ItemIndex);
}

Integer TVirtualListBoxW::getSelectedItems(Integer Index) {
  yAssert(Index >= 0 && Index < getSelectedItemsCount(), VirtualListBoxUnit, AssertSelectedItemsIndex);
  return _ItemSelected[static_cast<size_t>(Index)];
}

// --- Geometry -----------------------------------------------------------------

Integer TVirtualListBoxW::TextBase() { return _Images ? _Images->getWidth() + 4 : 2; }

void TVirtualListBoxW::setVisibleFirstIndex(Integer Value) {
  Value = std::clamp<Integer>(Value, 0, std::max<Integer>(0, getItemCount() - getVisibleCount() - 1));
  if (Value == _VisibleFirstIndex) return;
  _VisibleFirstIndex = Value;
  Invalidate();
  UpdateScrollBars(ssVertical);
}

Integer TVirtualListBoxW::getVisibleLastIndex() {
  return std::min(getItemCount() - 1, _VisibleFirstIndex + (ClientRect().Bottom - 1) / getItemHeight());
}

void TVirtualListBoxW::setXOffset(Integer Value) {
  const Integer Max = std::max<Integer>(0, TextBase() + getItemTextWidthMax() - ClientRect().Right);
  Value = std::clamp<Integer>(Value, 0, Max);
  if (Value == _XOffset) return;
  _XOffset = Value;
  Invalidate();
  UpdateScrollBars(ssHorizontal);
}

bool TVirtualListBoxW::GetItemIndex(Integer, Integer Y, bool ForceFit, Integer& ItemIndex) {
  ItemIndex = _VisibleFirstIndex + Y / getItemHeight();
  if (ForceFit) {
    ItemIndex = std::clamp<Integer>(ItemIndex, 0, std::max<Integer>(0, getItemCount() - 1));
    return true;
  }
  if (ItemIndex >= 0 && ItemIndex < getItemCount()) return true;
  ItemIndex = -1;
  return false;
}

void TVirtualListBoxW::UpdateScrollBars(TScrollStyle ScrollBars) {
  if (!HandleAllocated()) return;
  if (ScrollBars == ssHorizontal || ScrollBars == ssBoth) {
    TScrollInfo I;
    I.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    I.nMin = 0;
    I.nMax = TextBase() + getItemTextWidthMax() - 1;
    I.nPage = static_cast<uint32_t>(std::max<Integer>(0, ClientRect().Right));
    I.nPos = _XOffset;
    SetScrollInfo(Handle(), SB_HORZ, I, true);
  }
  if (ScrollBars == ssVertical || ScrollBars == ssBoth) {
    TScrollInfo I;
    I.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    I.nMin = 0;
    I.nMax = getItemCount() - 1;
    I.nPage = static_cast<uint32_t>(std::max<Integer>(0, getVisibleCount() + 1));
    I.nPos = _VisibleFirstIndex;
    SetScrollInfo(Handle(), SB_VERT, I, true);
  }
}

void TVirtualListBoxW::SizeEvent() { UpdateScrollBars(ssBoth); }

void TVirtualListBoxW::VertScrollEvent(UINT ThumbPosition, WORD ScrollCode) {
  switch (ScrollCode) {
    case SB_LINEUP:
      return setVisibleFirstIndex(_VisibleFirstIndex - 1);
    case SB_LINEDOWN:
      return setVisibleFirstIndex(_VisibleFirstIndex + 1);
    case SB_PAGEUP:
      return setVisibleFirstIndex(_VisibleFirstIndex - getVisibleCount());
    case SB_PAGEDOWN:
      return setVisibleFirstIndex(_VisibleFirstIndex + getVisibleCount());
    case SB_THUMBTRACK:
      return setVisibleFirstIndex(static_cast<Integer>(ThumbPosition));
    default:
      return;
  }
}

void TVirtualListBoxW::HorzScrollEvent(UINT ThumbPosition, WORD ScrollCode) {
  switch (ScrollCode) {
    case SB_LINEUP:
      return setXOffset(_XOffset - getCanvas()->getFontWidth());
    case SB_LINEDOWN:
      return setXOffset(_XOffset + getCanvas()->getFontWidth());
    case SB_PAGEUP:
      return setXOffset(_XOffset - ClientRect().Right);
    case SB_PAGEDOWN:
      return setXOffset(_XOffset + ClientRect().Right);
    case SB_THUMBTRACK:
      return setXOffset(static_cast<Integer>(ThumbPosition));
    default:
      return;
  }
}

// --- Properties ---------------------------------------------------------------

void TVirtualListBoxW::setDrawFocusRect(bool Value) {
  if (Value == _DrawFocusRect) return;
  _DrawFocusRect = Value;
  Invalidate();
}

void TVirtualListBoxW::setHotTrack(bool Value) {
  if (Value == _HotTrack) return;
  _HotTrack = Value;
  Invalidate();
}

void TVirtualListBoxW::setImages(TSVGIconImageList* Value) {
  if (Value == _Images) return;
  _Images = Value;
  Invalidate();
  UpdateScrollBars(ssBoth);
}

void TVirtualListBoxW::setMultiSelect(bool Value) {
  if (Value == _MultiSelect) return;
  _MultiSelect = Value;
  _ItemFocused = -1;
  _ItemMagic = -1;
  _ItemSelected.clear();
  Invalidate();
  UpdateScrollBars(ssBoth);
}

// --- Selection ----------------------------------------------------------------

void TVirtualListBoxW::ReportSelection(const std::vector<Integer>& Before) {
  if (OnSelectItem) {
    std::vector<Integer> Gone, Came;
    std::set_difference(Before.begin(), Before.end(), _ItemSelected.begin(), _ItemSelected.end(),
                        std::back_inserter(Gone));
    std::set_difference(_ItemSelected.begin(), _ItemSelected.end(), Before.begin(), Before.end(),
                        std::back_inserter(Came));
    for (Integer I : Gone) OnSelectItem(this, I, false);
    for (Integer I : Came) OnSelectItem(this, I, true);
  }
  if (OnFirstSelectItem) {
    const Integer Old = Before.empty() ? -1 : Before.front();
    const Integer New = _ItemSelected.empty() ? -1 : _ItemSelected.front();
    if (Old != New) {
      if (Old != -1) OnFirstSelectItem(this, Old, false);
      if (New != -1) OnFirstSelectItem(this, New, true);
    }
  }
}

void TVirtualListBoxW::Select(Integer ItemIndex, TSelectionType SelectionType, bool Clear) {
  ItemIndex = std::clamp<Integer>(ItemIndex, -1, getItemCount() - 1);
  if (ItemIndex == -1) {
    _ItemFocused = -1;
    _ItemMagic = -1;
    _ItemSelected.clear();
    Invalidate();
    return;
  }
  if (_ItemSelected.size() == 1 && _ItemSelected.front() == ItemIndex) return;
  std::vector<Integer> Before = _ItemSelected;
  if (Clear) _ItemSelected.clear();
  auto Insert = [this](Integer Row) {
    const auto At = std::lower_bound(_ItemSelected.begin(), _ItemSelected.end(), Row);
    if (At == _ItemSelected.end() || *At != Row) _ItemSelected.insert(At, Row);
  };
  switch (SelectionType) {
    case stFocus:
      _ItemFocused = ItemIndex;
      break;
    case stInterval:
      _ItemFocused = ItemIndex;
      if (_ItemMagic != -1) {
        // The union of the selection and the rows between anchor and target.
        const Integer From = std::min(_ItemMagic, ItemIndex), To = std::max(_ItemMagic, ItemIndex);
        std::vector<Integer> Range(static_cast<size_t>(To - From + 1));
        for (Integer I = From; I <= To; ++I) Range[static_cast<size_t>(I - From)] = I;
        std::vector<Integer> Union;
        Union.reserve(_ItemSelected.size() + Range.size());
        std::set_union(_ItemSelected.begin(), _ItemSelected.end(), Range.begin(), Range.end(),
                       std::back_inserter(Union));
        _ItemSelected = std::move(Union);
      }
      break;
    case stSelect:
      _ItemFocused = _ItemMagic = ItemIndex;
      Insert(ItemIndex);
      break;
    case stToggle: {
      _ItemFocused = _ItemMagic = ItemIndex;
      const auto At = std::lower_bound(_ItemSelected.begin(), _ItemSelected.end(), ItemIndex);
      if (At != _ItemSelected.end() && *At == ItemIndex) _ItemSelected.erase(At);
      else _ItemSelected.insert(At, ItemIndex);
      break;
    }
  }
  // The focused row comes into view.
  const Integer Visible = getVisibleCount();
  Integer First = ListBoxLimit(_VisibleFirstIndex, _ItemFocused - Visible, _ItemFocused);
  First = ListBoxLimit(First, 0, std::max<Integer>(0, getItemCount() - Visible - 1));
  if (First != _VisibleFirstIndex) _VisibleFirstIndex = First;
  ReportSelection(Before);
  Invalidate();
  UpdateScrollBars(ssBoth);
}

void TVirtualListBoxW::Select(Integer ItemIndex, bool CtrlPressed, bool ShiftPressed) {
  if (ShiftPressed) Select(ItemIndex, stInterval, true);
  else if (CtrlPressed) Select(ItemIndex, stToggle, false);
  else Select(ItemIndex, stSelect, true);
}

void TVirtualListBoxW::SelectAll() {
  if (_MultiSelect) {
    const std::vector<Integer> Before = _ItemSelected;
    std::vector<Integer> All(static_cast<size_t>(getItemCount()));
    for (Integer I = 0; I < getItemCount(); ++I) All[static_cast<size_t>(I)] = I;
    _ItemSelected = std::move(All);
    // Only rows come to be selected here, so the report names just those.
    ReportSelection(Before);
  }
  Invalidate();
}

// --- Keyboard -----------------------------------------------------------------

void TVirtualListBoxW::MoveTo(Integer Target, TShiftState Keys) {
  if (getItemCount() == 0) return;
  Target = std::clamp<Integer>(Target, 0, getItemCount() - 1);
  if ((Keys & ssShift) && _MultiSelect) Select(Target, stInterval, true);
  else if ((Keys & ssCtrl) && _MultiSelect) Select(Target, stFocus, false);
  else Select(Target, stSelect, true);
}

void TVirtualListBoxW::KeyDownEvent(WORD CharCode, TShiftState Keys) {
  const Integer F = _ItemFocused;
  const bool Ctrl = (Keys & ssCtrl) != 0, Shift = (Keys & ssShift) != 0;
  switch (CharCode) {
    case VK_SPACE:
      if (Ctrl && Shift) Select(F, stSelect, true);
      else if (Shift) Select(F, stInterval, true);
      else if (Ctrl) Select(F, stToggle, false);
      else Select(F, stSelect, false);
      return;
    case VK_UP:
      return MoveTo(F - 1, Keys);
    case VK_DOWN:
      return MoveTo(F + 1, Keys);
    case VK_PRIOR:
      return MoveTo(F - getVisibleCount(), Keys);
    case VK_NEXT:
      return MoveTo(F + getVisibleCount(), Keys);
    case VK_HOME:
      return MoveTo(0, Keys);
    case VK_END:
      return MoveTo(getItemCount() - 1, Keys);
    default:
      return;
  }
}

// --- Mouse --------------------------------------------------------------------

void TVirtualListBoxW::MouseEnterEvent() {
  _ItemHot = -1;
  Invalidate();
}

void TVirtualListBoxW::MouseLeaveEvent() {
  _ItemHot = -1;
  Invalidate();
}

void TVirtualListBoxW::MouseMoveEvent(Integer X, Integer Y, TShiftState Keys) {
  Integer Row = -1;
  GetItemIndex(X, Y, false, Row);
  if (Row != _ItemHot) {
    _ItemHot = Row;
    Invalidate();
  }
  if (HandleAllocated() && GetCapture() == Handle() && !(Keys & (ssCtrl | ssShift))) {
    GetItemIndex(X, Y, true, Row);
    Select(Row, stInterval, true);
  }
}

void TVirtualListBoxW::MouseWheelEvent(Integer, Integer, TShiftState, Integer ScrollCount) {
  if (ScrollCount == 0) return;
  const bool Page = ScrollCount == INT_MAX || ScrollCount == -INT_MAX;
  const Integer Step = Page ? getVisibleCount() - 1 : (ScrollCount < 0 ? -ScrollCount : ScrollCount);
  setVisibleFirstIndex(ScrollCount < 0 ? _VisibleFirstIndex + Step : _VisibleFirstIndex - Step);
}

void TVirtualListBoxW::LeftButtonDownEvent(Integer X, Integer Y, TShiftState Keys) {
  Integer Row = -1;
  const bool OnRow = GetItemIndex(X, Y, false, Row);
  const bool Ctrl = (Keys & ssCtrl) != 0, Shift = (Keys & ssShift) != 0;
  if (Focused()) {
    if (!GetCapture()) SetCapture(Handle());
    if (OnRow) Select(Row, Ctrl, Shift);
    return;
  }
  BeginNoPaint();
  try {
    SetFocus();
    // A click on a selected row of an unfocused box keeps a multiple
    // selection.
    if (OnRow && !getItemSelected(Row)) {
      if (!GetCapture()) SetCapture(Handle());
      Select(Row, Ctrl, Shift);
    }
  } catch (...) {
    EndNoPaint();
    throw;
  }
  EndNoPaint();
}

void TVirtualListBoxW::LeftButtonUpEvent(Integer X, Integer Y, TShiftState) {
  if (HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
  Integer Row = -1;
  if (GetItemIndex(X, Y, false, Row) && OnClick) OnClick(this);
}

void TVirtualListBoxW::RightButtonDownEvent(Integer X, Integer Y, TShiftState Keys) {
  SetFocus();
  Integer Row = -1;
  if (GetItemIndex(X, Y, false, Row) && !getItemSelected(Row) && !(Keys & (ssCtrl | ssShift)))
    Select(Row, stSelect, true);
}

// --- Painting -----------------------------------------------------------------

void TVirtualListBoxW::PaintFGEvent() {
  Ref<IxCanvas> C = getCanvas();
  const Integer W = _Images ? _Images->getWidth() : 0;
  const Integer BackgroundLeft = _Images ? W - _XOffset + 2 : -_XOffset;
  const Integer ImageX = 2 - _XOffset;
  const Integer TextX = _Images ? W - _XOffset + 4 : 2 - _XOffset;
  const Integer ItemHeight = getItemHeight();
  const Integer Dy = (ItemHeight - getCanvasCharHeight()) / 2;
  const Integer CharHeightNoExtra = getCanvasCharHeight() - getCanvasCharHeightExtra();
  const Integer ClientWidth = ClientRect().Right;
  const bool HasFocus = Focused();
  const bool FocusRect = _DrawFocusRect && HasFocus && (getUIStates() & UIStates({uiShowFocusRect})) != 0;
  C->getFont()->setFont(Font());
  C->getBrush()->setColor(getColor());
  C->getPen()->setColor(getColor());
  C->getFont()->setColor(Font().getColor());
  const Integer Last = getVisibleLastIndex();
  Integer Top = 0;
  for (Integer I = _VisibleFirstIndex; I <= Last; ++I, Top += ItemHeight) {
    TColor Back, Text;
    if (getItemSelected(I)) {
      Back = HasFocus ? getFocusedSelectionBackgroundColor() : getUnfocusedSelectionBackgroundColor();
      Text = HasFocus ? getFocusedSelectionTextColor() : getUnfocusedSelectionTextColor();
    } else if (I == _ItemHot) {
      Back = getHotBackgroundColor();
      Text = getHotTextColor();
    } else {
      Back = getNormalBackgroundColor();
      Text = getNormalTextColor();
    }
    C->getBrush()->setColor(Back);
    C->getPen()->setColor(Back);
    C->getFont()->setColor(Text);
    const TRect Row{BackgroundLeft, Top, ClientWidth, Top + ItemHeight};
    if (OnDrawItemBackground) OnDrawItemBackground(this, C, Row, I);
    else C->DrawRect(C->Window2Canvas(Row));
    if (_Images) {
      const Integer Image = _ItemImageIndex[static_cast<size_t>(I)];
      if (Image != -1)
        C->DrawIcon(*_Images, static_cast<Integer>(C->WindowX2CanvasX(ImageX)),
                    static_cast<Integer>(C->WindowY2CanvasY(Top + Dy)), Image, true);
    }
    const String& ItemText = _ItemText[static_cast<size_t>(I)];
    if (OnDrawItemText) {
      OnDrawItemText(this, C, TextX, Top + Dy + 1, I, ItemText);
    } else if (!ItemText.empty()) {
      // The error underline of a painter lies on this row's baseline area.
      _TextPainters->DrawText(C, Top + Dy + CharHeightNoExtra, C->Window2Canvas(TPoint{TextX, Top + Dy}),
                              ItemText.data(), static_cast<Integer>(ItemText.size()), 0,
                              C->Window2Canvas(TRect{TextX, Top + Dy, ClientWidth, Top + Dy + ItemHeight}));
    }
    if (FocusRect && I == _ItemFocused) C->DrawFocusRect(C->Window2Canvas(Row));
  }
}

void CyVirtualListBoxWBackgroundPainter::PaintText(StringView, TyArrayOfColor& BGColors, TyArrayOfColor& FGColors,
                                                   TyArrayOfFontStyles& Styles) {
  Ref<IxCanvas> C = _VirtualListBoxW->getCanvas();
  std::fill(BGColors.begin(), BGColors.end(), C->getBrush()->getColor());
  std::fill(FGColors.begin(), FGColors.end(), C->getFont()->getColor());
  std::fill(Styles.begin(), Styles.end(), C->getFont()->getStyle());
}

// --- Registration -------------------------------------------------------------

void RegisterVirtualListBox() {
  if (FindClass(u"TVirtualListBoxW")) return;
  TyClassInfo I = ControlClassInfo<TVirtualListBoxW>(u"TVirtualListBoxW", u"");
  using B = TVirtualListBoxW;
  I.Properties.push_back(BoolPropInfo<B>(u"DrawFocusRect", &B::getDrawFocusRect, &B::setDrawFocusRect));
  I.Properties.push_back(BoolPropInfo<B>(u"HotTrack", &B::getHotTrack, &B::setHotTrack));
  I.Properties.push_back(BoolPropInfo<B>(u"MultiSelect", &B::getMultiSelect, &B::setMultiSelect));
  TyPropInfo Border;
  Border.Name = u"BorderStyle";
  Border.Kind = TTypeKind::tkEnumeration;
  Border.TypeName = u"TBorderStyle";
  Border.ValueNames = {u"bsNone", u"bsSingle"};
  Border.Get = [](void* O) {
    return String(static_cast<TVirtualListBoxW*>(O)->getBorderStyle() == bsSingle ? u"bsSingle" : u"bsNone");
  };
  Border.Set = [](void* O, StringView V) {
    if (V != u"bsNone" && V != u"bsSingle")
      throw QuillException(u"'%s' is not a valid TBorderStyle value", {String(V)});
    static_cast<TVirtualListBoxW*>(O)->setBorderStyle(V == u"bsSingle" ? bsSingle : bsNone);
  };
  I.Properties.push_back(std::move(Border));
  RegisterClass(std::move(I));
}
