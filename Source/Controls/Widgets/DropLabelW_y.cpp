/*
 * Splits a caption at its separators into plain text and choice links, and ties the links to a
 * drop-down list. TextExtent is the one source of geometry: painting, the hover cursor and the
 * press test each lay the caption out afresh through it, so nothing has to be kept in step when
 * the caption, font or choice changes. A press copies the choices into the list and opens it; the
 * list's roll-up callback brings the picked index back. The mouse position is the only state the
 * mouse handlers leave for the layout.
 */
#include "Controls/Widgets/DropLabelW_y.h"

#include <algorithm>

#include "Controls/ClassRegistry_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/Theme_y.h"
#include "System/Exceptions_y.h"

TDropLabelW::TDropLabelW(TWinControl* Owner) : TWinControlW(Owner), _DropDownW(new TDropDownW(this)) {
  _DropDownW->SetParent(this);
  _DropDownW->OnDropDown = [this](TDropDownW*) { SetFocus(); };
  _DropDownW->OnRollUp = [this](TDropDownW*, Integer HoverIndex) {
    // -1 means the list closed without a choice, as Escape does, so the index stays and no event
    // fires. Otherwise the index is set before the event, and the handler already reads the new
    // choice.
    if (HoverIndex == -1) return;
    setItemIndex(HoverIndex);
    if (_OnChange) _OnChange(this);
  };
}

void TDropLabelW::Append(StringView Item) { _Items.emplace_back(Item); }

void TDropLabelW::Clear() { _Items.clear(); }

void TDropLabelW::setCaptionW(StringView Value) {
  _CaptionW = String(Value);
  Invalidate();
}

// The value is not checked against the choices, so it may be set before they are appended. While
// it is out of range, getItemText returns an empty string and the links show "(select)".
void TDropLabelW::setItemIndex(Integer Value) {
  _ItemIndex = Value;
  Invalidate();
}

String TDropLabelW::getItemText() {
  return _ItemIndex >= 0 && _ItemIndex < getItemCount() ? _Items[static_cast<size_t>(_ItemIndex)] : String();
}

void TDropLabelW::setLargeFont(bool Value) {
  _LargeFont = Value;
  InvalidateCanvas();
  Invalidate();
}

Ref<IxCanvas> TDropLabelW::getCanvas() {
  Ref<IxCanvas> C = TWinControlW::getCanvas();
  Ref<IxFont> F = C->getFont();
  if (_LargeFont) {
    F->setColor(DropLabelWLinkColor);
    // Multiplying first matters in integer arithmetic: a height of 18 gives 198 / 9 = 22, while 11
    // / 9 on its own would be 1.
    F->setHeight(Font().getHeight() * 11 / 9);
    F->setStyle(fsBold);
  } else {
    F->setColor(SystemColor(COLOR_WINDOWTEXT));
    F->setHeight(Font().getHeight());
    F->setStyle(0);
  }
  return C;
}

void TDropLabelW::SetFocus() {
  if (TForm* Form = ParentForm()) Form->RememberActiveControl(this);
  TWinControlW::SetFocus();
}

bool TDropLabelW::Focused() { return HandleAllocated() && GetFocus() == Handle(); }

// --- Layout and painting -------------------------------------------------------------

void TDropLabelW::TextExtent(TyArrayOfDropLabelWRecord& Records, Integer& Hot) {
  Records.clear();
  Hot = -1;
  Ref<IxCanvas> C = getCanvas();
  const TFontStyles Style = C->getFont()->getStyle();
  // An index that no longer names a choice shows as no choice.
  const String Choice =
      _ItemIndex >= 0 && _ItemIndex < getItemCount() ? _Items[static_cast<size_t>(_ItemIndex)] : String(u"(select)");
  // Measuring changes the style of the canvas font, which is why the style read above is put back
  // after the loop.
  auto Size = [&](const String& Text, TFontStyles S) {
    C->getFont()->setStyle(S);
    TSize R{0, 0};
    C->TextSize(Text.data(), static_cast<Integer>(Text.size()), false, R);
    return R;
  };
  Integer X = 0;
  size_t Start = 0;
  // Each turn after the first puts a link before its text piece, so "a|b" gives a, link, b, and an
  // empty caption gives one empty piece.
  for (bool First = true;; First = false) {
    const size_t End = StringView(_CaptionW).find(u'|', Start);
    if (!First) {
      TyDropLabelWRecord L;
      L.Active = true;
      L.Caption = Choice;
      L.Color = DropLabelWLinkColor;
      L.FontStyles = Style | fsUnderline;
      const TSize S = Size(Choice, L.FontStyles);
      // The 10 extra pixels hold the arrow: text 40 wide at X = 30 gives a link from 30 up to, but
      // not including, 80.
      L.Rect = TRect{X, 0, X + S.cx + 10, S.cy};
      L.Hot = _Mouse.X >= L.Rect.Left && _Mouse.X < L.Rect.Right && _Mouse.Y >= L.Rect.Top && _Mouse.Y < L.Rect.Bottom;
      // Taken before the push, so the size is the index this link is about to get.
      if (L.Hot) Hot = static_cast<Integer>(Records.size());
      X += S.cx + 10;
      Records.push_back(std::move(L));
    }
    TyDropLabelWRecord P;
    P.Caption = _CaptionW.substr(Start, End == String::npos ? String::npos : End - Start);
    P.Color = Font().getColor();
    P.FontStyles = Style;
    const TSize S = Size(P.Caption, Style);
    P.Rect = TRect{X, 0, X + S.cx, S.cy};
    X += S.cx;
    Records.push_back(std::move(P));
    if (End == String::npos) break;
    Start = End + 1;
  }
  C->getFont()->setStyle(Style);
}

void TDropLabelW::PaintFGEvent() {
  Ref<IxCanvas> C = getCanvas();
  TTextMetric TM{};
  C->TextMetrics(TM);
  const Integer Base = TM.tmExternalLeading + TM.tmAscent;
  TyArrayOfDropLabelWRecord Records;
  Integer Hot = -1;
  TextExtent(Records, Hot);
  const TFontStyles Style = C->getFont()->getStyle();
  const TColor Colour = C->getFont()->getColor();
  for (const TyDropLabelWRecord& R : Records) {
    C->getFont()->setColor(R.Color);
    C->getFont()->setStyle(R.FontStyles);
    C->DrawText(C->Window2Canvas(TPoint{R.Rect.Left, R.Rect.Top}), R.Caption.data(),
                static_cast<Integer>(R.Caption.size()), nullptr, 0);
    if (!R.Active) continue;
    C->getPen()->setColor(R.Color);
    // Five rows, each two pixels narrower, form the arrow: the first runs from Right - 9 to Right,
    // the last from Right - 5 to Right - 4.
    for (Integer K = 0; K < 5; ++K)
      C->DrawLine(C->Window2Canvas(TPoint{R.Rect.Right - 9 + K, Base - 6 + K}),
                  C->Window2Canvas(TPoint{R.Rect.Right - K, Base - 6 + K}));
  }
  C->getFont()->setStyle(Style);
  C->getFont()->setColor(Colour);
}

// --- Mouse and keys -----------------------------------------------------------------

void TDropLabelW::MouseMoveEvent(Integer X, Integer Y, TShiftState) {
  // Must be stored before TextExtent runs, since that reads it to find the hot link.
  _Mouse = TPoint{X, Y};
  Invalidate();
  TyArrayOfDropLabelWRecord Records;
  Integer Hot = -1;
  TextExtent(Records, Hot);
  if (HandleAllocated()) SetWindowCursor(Handle(), Hot != -1 ? crHandPoint : crDefault);
}

void TDropLabelW::MouseLeaveEvent() {
  // Pieces start at 0, so a position of -1 lies in none of them.
  _Mouse = TPoint{-1, -1};
  Invalidate();
}

void TDropLabelW::LeftButtonDownEvent(Integer X, Integer Y, TShiftState) {
  TyArrayOfDropLabelWRecord Records;
  Integer Hot = -1;
  TextExtent(Records, Hot);
  // Tests the coordinates of the press itself, not the stored mouse position, so it does not
  // depend on an earlier move.
  const auto Link = std::find_if(Records.begin(), Records.end(), [&](const TyDropLabelWRecord& R) {
    return R.Active && X >= R.Rect.Left && X < R.Rect.Right && Y >= R.Rect.Top && Y < R.Rect.Bottom;
  });
  if (Link == Records.end()) return;
  // Refilled in the order of _Items at each press, so a hover index of the list can serve directly
  // as an ItemIndex.
  _DropDownW->Clear();
  for (const String& I : _Items) _DropDownW->Add(0, -1, I, nullptr);
  const TPoint P = TWinControl::ClientToScreen(TPoint{Link->Rect.Left, Link->Rect.Bottom});
  _DropDownW->SetBounds(P.X, P.Y, Width(), _DropDownW->Height());
  TFont F = getCanvas()->getFont()->getFont();
  F.setColor(DropLabelWLinkColor);
  _DropDownW->SetFont(F);
  _DropDownW->setDropDownCount(getItemCount());
  _DropDownW->DropDown();
}

void TDropLabelW::KeyDownEvent(WORD CharCode, TShiftState) {
  const Integer H = _DropDownW->getHoverIndex();
  switch (CharCode) {
    case VK_RETURN:
      _DropDownW->RollUp(H);
      return;
    case VK_ESCAPE:
      _DropDownW->RollUp(-1);
      return;
    case VK_UP:
      _DropDownW->setHoverIndex(H != -1 ? std::max<Integer>(H - 1, 0) : 3);
      return;
    case VK_DOWN:
      // Stops at the last entry: with three entries, 1 goes to 2 and 2 stays. With no hover it
      // starts at 0.
      _DropDownW->setHoverIndex(H != -1 ? std::min<Integer>(H + 1, _DropDownW->getCount() - 1) : 0);
      return;
    default:
      return;
  }
}

// --- Registration --------------------------------------------------------------------

void RegisterDropLabelControls() {
  // A repeated call finds the class and leaves the registration alone.
  if (FindClass(u"TDropLabelW")) return;
  using L = TDropLabelW;
  TyClassInfo I = ControlClassInfo<L>(u"TDropLabelW", u"");
  I.Properties.push_back(StringPropInfo<L>(u"CaptionW", &L::getCaptionW, &L::setCaptionW));
  I.Properties.push_back(IntegerPropInfo<L>(u"ItemIndex", &L::getItemIndex, &L::setItemIndex));
  TyPropInfo Text;
  Text.Name = u"ItemText";
  Text.Kind = TTypeKind::tkString;
  Text.TypeName = u"string";
  Text.Get = [](void* O) { return static_cast<L*>(O)->getItemText(); };
  // A write throws, so a caller that tries to set the text gets an error and the choice stays as
  // it was.
  Text.Set = [](void*, StringView) { throw QuillException(u"Property ItemText is read-only"); };
  I.Properties.push_back(std::move(Text));
  I.Properties.push_back(
      EnumPropInfo<L, bool>(u"LargeFont", u"Boolean", {u"False", u"True"}, &L::getLargeFont, &L::setLargeFont));
  RegisterClass(std::move(I));
}
