#include "Controls/Widgets/ListBoxW_y.h"

#include <algorithm>

#include "Controls/ClassRegistry_y.h"
#include "System/Exceptions_y.h"

TListBoxW::TListBoxW(TWinControl* Owner) : TWinControlW(Owner) {
  SetColor(SystemColor(COLOR_WINDOW));
  setBorderStyle(bsSingle);
  setScrollBars(ssVertical);
}

// --- The owner's answers ---------------------------------------------------------

Integer TListBoxW::DoGetColumnCount() {
  Integer R = 0;
  if (_OnGetColumnCount) _OnGetColumnCount(this, R);
  return R;
}

String TListBoxW::DoGetColumnCaption(Integer iColumn) {
  String R;
  if (_OnGetColumnCaption) _OnGetColumnCaption(this, iColumn, R);
  return R;
}

Integer TListBoxW::DoGetColumnWidth(Integer iColumn) {
  Integer R = 0;
  if (_OnGetColumnWidth) _OnGetColumnWidth(this, iColumn, R);
  return R;
}

Integer TListBoxW::DoGetItemCount() {
  Integer R = 0;
  if (_OnGetItemCount) _OnGetItemCount(this, R);
  return R;
}

Integer TListBoxW::DoGetItemImageIndex(Integer iItem) {
  Integer R = -1;
  if (_OnGetItemImageIndex) _OnGetItemImageIndex(this, iItem, R);
  return R;
}

String TListBoxW::DoGetItemText(Integer iColumn, Integer iItem) {
  String R;
  if (_OnGetItemText) _OnGetItemText(this, iColumn, iItem, R);
  return R;
}

void TListBoxW::Refresh() {
  const Integer Columns = std::max(0, DoGetColumnCount());
  std::vector<String> Captions(static_cast<size_t>(Columns));
  std::vector<Integer> Widths(static_cast<size_t>(Columns));
  for (Integer C = 0; C < Columns; ++C) Captions[static_cast<size_t>(C)] = DoGetColumnCaption(C);
  for (Integer C = 0; C < Columns; ++C) Widths[static_cast<size_t>(C)] = DoGetColumnWidth(C);
  const Integer Items = std::max(0, DoGetItemCount());
  std::vector<Integer> Images(static_cast<size_t>(Items));
  std::vector<std::vector<String>> Texts(static_cast<size_t>(Items));
  for (Integer I = 0; I < Items; ++I) {
    Images[static_cast<size_t>(I)] = DoGetItemImageIndex(I);
    std::vector<String>& Row = Texts[static_cast<size_t>(I)];
    Row.resize(static_cast<size_t>(Columns));
    for (Integer C = 0; C < Columns; ++C) Row[static_cast<size_t>(C)] = DoGetItemText(C, I);
  }
  _ColumnCount = Columns;
  _ColumnCaption = std::move(Captions);
  _ColumnWidth = std::move(Widths);
  _ItemCount = Items;
  _ItemImageIndex = std::move(Images);
  _ItemText = std::move(Texts);
  // Fewer rows: the indexes follow at once, so nothing reads a row that
  // is gone (the owner hears no event of it).
  _SelectedIndex = std::clamp(_SelectedIndex, -1, _ItemCount - 1);
  _VisibleFirstIndex = std::clamp(_VisibleFirstIndex, 0, std::max(0, _ItemCount - getVisibleCount() - 1));
  Invalidate();
  UpdateScrollBars();
}

String TListBoxW::getItemText(Integer iItem, Integer iColumn) {
  if (iItem < 0 || iItem >= _ItemCount) throw EStringListError(u"List index out of bounds (%d).", {iItem});
  if (iColumn < 0 || iColumn >= _ColumnCount) throw EStringListError(u"List index out of bounds (%d).", {iColumn});
  return _ItemText[static_cast<size_t>(iItem)][static_cast<size_t>(iColumn)];
}

// --- Geometry and indexes --------------------------------------------------------

Integer TListBoxW::getColumnCaptionHeight() {
  if (_ColumnCount == 1 && _ColumnCaption[0].empty()) return 0;
  return getCanvasCharHeight() + AdjustDPIValue(8);
}

Integer TListBoxW::getVisibleCount() {
  return (ClientRect().Bottom - getColumnCaptionHeight()) / getCanvasCharHeight() - 1;
}

void TListBoxW::setSelectedIndex(Integer Value) {
  Value = std::clamp(Value, -1, std::max(-1, _ItemCount - 1));
  if (Value == _SelectedIndex) return;
  _SelectedIndex = Value;
  Invalidate();
  UpdateVisibleFirstIndex();
}

void TListBoxW::setVisibleFirstIndex(Integer Value) {
  Value = std::clamp(Value, 0, std::max(0, _ItemCount - getVisibleCount() - 1));
  if (Value == _VisibleFirstIndex) return;
  _VisibleFirstIndex = Value;
  Invalidate();
  UpdateScrollBars();
}

void TListBoxW::UpdateVisibleFirstIndex() {
  setVisibleFirstIndex(std::min(_VisibleFirstIndex, _SelectedIndex));
  setVisibleFirstIndex(std::max(_VisibleFirstIndex, _SelectedIndex - getVisibleCount()));
}

void TListBoxW::UpdateScrollBars() {
  if (!HandleAllocated()) return;
  TScrollInfo Info;
  Info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  Info.nMin = 0;
  Info.nMax = _ItemCount - 1;
  Info.nPage = static_cast<UINT>(std::max(0, getVisibleCount() + 1));
  Info.nPos = _VisibleFirstIndex;
  SetScrollInfo(Handle(), SB_VERT, Info, 1);
}

bool TListBoxW::GetItemIndex(Integer, Integer Y, Integer& ItemIndex) {
  // The caption row holds no row: a click there selects nothing (the
  // division would otherwise name the row above the top one).
  const Integer Caption = getColumnCaptionHeight();
  ItemIndex = -1;
  if (Y < Caption) return false;
  const Integer Index = _VisibleFirstIndex + (Y - Caption) / getCanvasCharHeight();
  if (Index >= _ItemCount) return false;
  ItemIndex = Index;
  return true;
}

Ref<IyThemeRendererThemeDetails> TListBoxW::getNCThemeDetails() {
  const TThemedEdit Part = !GetEnabled() ? teEditBorderNoScrollDisabled
                           : Focused()   ? teEditBorderNoScrollFocused
                                         : teEditBorderNoScrollNormal;
  return GetThemeRenderer()->GetDetails(Part);
}

// --- Input -------------------------------------------------------------------------

void TListBoxW::KeyDownEvent(WORD Key, TShiftState) {
  Integer Selected;
  switch (Key) {
    case VK_PRIOR:
      Selected = _SelectedIndex - getVisibleCount();
      break;
    case VK_NEXT:
      Selected = _SelectedIndex + getVisibleCount();
      break;
    case VK_END:
      Selected = _ItemCount - 1;
      break;
    case VK_HOME:
      Selected = 0;
      break;
    case VK_UP:
      Selected = _SelectedIndex - 1;
      break;
    case VK_DOWN:
      Selected = _SelectedIndex + 1;
      break;
    default:
      return;
  }
  // Into [0, count - 1]; with no rows the upper bound wins (-1).
  setSelectedIndex(std::min(std::max(Selected, 0), _ItemCount - 1));
}

void TListBoxW::LeftButtonDownEvent(Integer X, Integer Y, TShiftState Keys) {
  TWinControlW::LeftButtonDownEvent(X, Y, Keys);
  Integer Index;
  if (GetItemIndex(X, Y, Index)) setSelectedIndex(Index);
}

void TListBoxW::VertScrollEvent(UINT ThumbPosition, WORD ScrollCode) {
  switch (ScrollCode) {
    case SB_LINEUP:
      setVisibleFirstIndex(_VisibleFirstIndex - 1);
      break;
    case SB_LINEDOWN:
      setVisibleFirstIndex(_VisibleFirstIndex + 1);
      break;
    case SB_PAGEUP:
      setVisibleFirstIndex(_VisibleFirstIndex - getVisibleCount());
      break;
    case SB_PAGEDOWN:
      setVisibleFirstIndex(_VisibleFirstIndex + getVisibleCount());
      break;
    case SB_THUMBTRACK:
      setVisibleFirstIndex(static_cast<Integer>(ThumbPosition));
      break;
    default:
      break;
  }
}

// --- Painting ----------------------------------------------------------------------

void TListBoxW::PaintFGEvent() {
  Ref<IxCanvas> C = getCanvas();
  C->getFont()->setFont(Font());
  const TColor FontColour = Font().getColor();
  const TColor Face = SystemColor(COLOR_BTNFACE);
  const Integer Width = ClientRect().Right, Height = ClientRect().Bottom;
  const Integer CharHeight = getCanvasCharHeight();
  const Integer Caption = getColumnCaptionHeight();
  if (Caption > 0) {
    C->getBrush()->setColor(Face);
    C->getPen()->setColor(Face);
    C->DrawRect(C->Window2Canvas(TRect{0, 0, Width, Caption}));
    C->getFont()->setColor(FontColour);
    const Integer Top = (Caption - CharHeight) / 2;
    Integer X = 2;
    for (Integer Col = 0; Col < _ColumnCount; ++Col) {
      const String& Text = _ColumnCaption[static_cast<size_t>(Col)];
      C->DrawText(C->Window2Canvas(TPoint{X, Top}), Text.data(), static_cast<Integer>(Text.size()), nullptr, 0);
      X += _ColumnWidth[static_cast<size_t>(Col)];
    }
  }
  const bool HasFocus = Focused();
  // Only the rows the client area shows: a list of any length paints alike.
  for (Integer Row = _VisibleFirstIndex, Top = Caption; Row < _ItemCount && Top < Height; ++Row, Top += CharHeight) {
    TColor Back = getColor(), Fore = FontColour;
    if (Row == _SelectedIndex) {
      Back = HasFocus ? SystemColor(COLOR_HIGHLIGHT) : Face;
      if (HasFocus) Fore = SystemColor(COLOR_HIGHLIGHTTEXT);
    }
    C->getBrush()->setColor(Back);
    C->getPen()->setColor(Back);
    C->DrawRect(C->Window2Canvas(TRect{0, Top, Width, Top + CharHeight}));
    C->getFont()->setColor(Fore);
    const std::vector<String>& Texts = _ItemText[static_cast<size_t>(Row)];
    Integer X = 2;
    for (Integer Col = 0; Col < _ColumnCount; ++Col) {
      const String& Text = Texts[static_cast<size_t>(Col)];
      C->DrawText(C->Window2Canvas(TPoint{X, Top}), Text.data(), static_cast<Integer>(Text.size()), nullptr, 0);
      X += _ColumnWidth[static_cast<size_t>(Col)];
    }
  }
}

// --- Registration --------------------------------------------------------------------

void RegisterListBoxControls() {
  if (FindClass(u"TListBoxW")) return;
  RegisterClass(ControlClassInfo<TListBoxW>(u"TListBoxW", u""));
}
