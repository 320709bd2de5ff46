/*
 * Implements text-showing controls that differ in how they size and colour themselves: a label
 * that shrinks to its caption, a selectable line with an optional icon, a wrapped text and a
 * centred preview. Setters store the value and invalidate, and the paint methods work everything
 * out again from the fields. The label also runs CalcLayout, which needs a window handle, so it is
 * called both on caption changes and after the window is created. LiveFocusControl, shared with
 * the group box, checks a stored focus target against the control tree before it is used.
 */
#include "Controls/Widgets/Labels_y.h"

#include "Controls/ClassRegistry_y.h"
#include "Controls/Menus/ActionManagerW_y.h"
#include "Platform/Gui/Theme_y.h"
#include "Platform/Svg/SVGIconImageList_y.h"
#include "System/Color_xT.h"
#include "System/DesignHost_y.h"
#include "System/Exceptions_y.h"

namespace {

constexpr TColor clBtnShadow = SystemColor(COLOR_BTNSHADOW);

// Left is the default branch, so a value outside the enumeration still gives a usable alignment.
TxCanvasHorzAlign HorzOf(TAlignment A) {
  switch (A) {
    case taRightJustify:
      return TxCanvasHorzAlign::haRight;
    case taCenter:
      return TxCanvasHorzAlign::haCenter;
    default:
      return TxCanvasHorzAlign::haLeft;
  }
}

TxCanvasVertAlign VertOf(TAlignmentVert A) {
  switch (A) {
    case avBottomJustify:
      return TxCanvasVertAlign::vaBottom;
    case avCenter:
      return TxCanvasVertAlign::vaCenter;
    default:
      return TxCanvasVertAlign::vaTop;
  }
}

}  // namespace

// --- TLabelW ----------------------------------------------------------------

TLabelW::TLabelW(TWinControl* Owner) : TWinControlW(Owner) {
  TWinControlW::SetBounds(Left(), Top(), 65, 21);
  SetTabStop(false);
}

// CalcLayout does nothing without a handle, so a caption set before this point is first measured
// here.
void TLabelW::CreateWnd() {
  TWinControlW::CreateWnd();
  CalcLayout();
}

void TLabelW::setAlignment(TAlignment Value) {
  if (Value == _Alignment) return;
  _Alignment = Value;
  Invalidate();
}

void TLabelW::setAlignmentVert(TAlignmentVert Value) {
  if (Value == _AlignmentVert) return;
  _AlignmentVert = Value;
  Invalidate();
}

void TLabelW::setShowAccelChar(bool Value) {
  if (Value == _ShowAccelChar) return;
  _ShowAccelChar = Value;
  Invalidate();
}

// The order matters to OnChange: the handler runs last and finds the new caption and the new
// bounds in place. An equal caption stops at the first line, so a handler that assigns the same
// text again does not recurse.
void TLabelW::setCaption(StringView Value) {
  if (Value == _Caption) return;
  _Caption = String(Value);
  CalcLayout();
  Invalidate();
  if (OnChange) OnChange(this);
}

// Depth-first search that compares C by address and never dereferences it, so C may point to a
// control that has already been destroyed.
static bool LabelTreeContains(TWinControl* Root, TWinControl* C) {
  if (Root == C) return true;
  for (Integer I = 0; I < Root->ControlCount(); ++I)
    if (LabelTreeContains(Root->Controls(I), C)) return true;
  return false;
}

// Climbs from Owner to the topmost parent and searches that whole tree for Target. Target is a
// reference to the caller's field: when the control is not found the field itself becomes null,
// and later calls return at once. A control that lives under a different topmost parent counts as
// gone too. Owner must not be null.
TWinControl* LiveFocusControl(TWinControl* Owner, TWinControl*& Target) {
  if (!Target) return nullptr;
  TWinControl* Root = Owner;
  while (Root->Parent()) Root = Root->Parent();
  if (!LabelTreeContains(Root, Target)) Target = nullptr;
  return Target;
}

TWinControl* TLabelW::getFocusControl() { return LiveFocusControl(this, _FocusControl); }

// HandleAllocated is tested before getUIStates, so the UI state is not queried for a label without
// a window.
bool TLabelW::AcceleratorsShown() {
  return _ShowAccelChar && HandleAllocated() && (getUIStates() & UIStates({uiShowAccel})) != 0;
}

// Fits the bounds to the caption while holding the edge the text is aligned to. A right-justified
// label from 100 to 165 with text 40 wide becomes 125 to 165; left-justified it would become 100
// to 140. Centred directions keep both edges, so the text floats within the given size. At design
// time the bounds stay as the designer set them.
void TLabelW::CalcLayout() {
  if (!HandleAllocated() || DesignHost()->IsDesignTime()) return;
  Ref<IxCanvas> C = getCanvas();
  C->getFont()->setFont(Font());
  TSize Size{};
  // Measured with the same two accelerator flags that PaintFGEvent draws with, so that size and
  // drawing agree.
  C->CalcTextWithAccelerator(_Caption.data(), static_cast<Integer>(_Caption.size()), AcceleratorsShown(),
                             _ShowAccelChar, Size);
  TRect R = BoundsRect();
  if (_Alignment == taLeftJustify) R.Right = R.Left + Size.cx;
  else if (_Alignment == taRightJustify) R.Left = R.Right - Size.cx;
  if (_AlignmentVert == avTopJustify) R.Bottom = R.Top + Size.cy;
  else if (_AlignmentVert == avBottomJustify) R.Top = R.Bottom - Size.cy;
  SetBounds(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
}

// Hit is written just when the accelerator matches, and then holds whether the target really got
// the focus. The target is resolved first, so a vanished control ends the method before SetFocus.
void TLabelW::DialogCharEvent(WORD CharCode, TShiftState, bool& Hit) {
  TWinControl* Focus = getFocusControl();
  if (!GetEnabled() || !Focus || !_ShowAccelChar || !IsAccelW(CharCode, _Caption)) return;
  Focus->SetFocus();
  Hit = Focus->Focused();
  if (HandleAllocated()) CyUIState::Show(Handle(), UIStates({uiShowFocusRect}));
}

void TLabelW::PaintFGEvent() {
  Ref<IxCanvas> C = getCanvas();
  C->getFont()->setFont(Font());
  // Has to follow setFont, so that the grey is the colour in force when the text is drawn.
  if (!GetEnabled()) C->getFont()->setColor(clBtnShadow);
  C->DrawTextWithAccelerator(C->Window2Canvas(TRect{0, 0, ClientRect().Right, ClientRect().Bottom}), _Caption.data(),
                             static_cast<Integer>(_Caption.size()), AcceleratorsShown(), _ShowAccelChar,
                             HorzOf(_Alignment), VertOf(_AlignmentVert));
}

// --- TTextW -----------------------------------------------------------------

TTextW::TTextW(TWinControl* Owner)
    : TWinControlW(Owner),
      _ColorSelectionBackground(static_cast<TColor>(GetSysColor(COLOR_HIGHLIGHT))),
      _ColorSelectionText(static_cast<TColor>(GetSysColor(COLOR_HIGHLIGHTTEXT))) {}

void TTextW::setColorSelectionBackground(TColor Value) {
  if (Value == _ColorSelectionBackground) return;
  _ColorSelectionBackground = Value;
  Invalidate();
}

void TTextW::setColorSelectionText(TColor Value) {
  if (Value == _ColorSelectionText) return;
  _ColorSelectionText = Value;
  Invalidate();
}

void TTextW::setFocusType(TTextWFocusType Value) {
  if (Value == _FocusType) return;
  _FocusType = Value;
  Invalidate();
}

void TTextW::setImageIndex(Integer Value) {
  if (Value == _ImageIndex) return;
  _ImageIndex = Value;
  Invalidate();
}

void TTextW::setImages(TSVGIconImageList* Value) {
  if (Value == _Images) return;
  _Images = Value;
  Invalidate();
}

void TTextW::setSelectionVisible(bool Value) {
  if (Value == _SelectionVisible) return;
  _SelectionVisible = Value;
  Invalidate();
}

void TTextW::setShowFocusRect(bool Value) {
  if (Value == _ShowFocusRect) return;
  _ShowFocusRect = Value;
  Invalidate();
}

void TTextW::setText(StringView Value) {
  if (Value == _Text) return;
  _Text = String(Value);
  Invalidate();
  if (OnChange) OnChange(this);
}

// With focHidden the control accepts the focus, yet ShowsSelection demands focAllowed, so nothing
// is painted to show it.
bool TTextW::CanFocus() {
  return GetEnabled() && getIsActuallyVisible() && (_FocusType == focAllowed || _FocusType == focHidden);
}

// The text moves right as soon as an image list is set, even with image index -1, so lines with
// and without an icon stay aligned. Icons 16 wide give X 21: the icon is drawn from 3 to 19 and 2
// pixels remain. Y centres one line, for example (21 - 15) / 2 = 3, and turns negative when the
// font is taller than the control.
void TTextW::CalculateMargins(Integer& X, Integer& Y) {
  X = _Images ? _Images->getWidth() + 5 : 1;
  Y = (ClientRect().Bottom - getCanvasCharHeight()) / 2;
}

// Besides the focus itself, the window must currently show focus rectangles. The handle test
// stands before the calls that query the window.
bool TTextW::ShowsSelection() {
  return _FocusType == focAllowed && _SelectionVisible && GetEnabled() && HandleAllocated() &&
         (getUIStates() & UIStates({uiShowFocusRect})) != 0 && Focused();
}

void TTextW::PaintFGEvent() {
  Ref<IxCanvas> C = getCanvas();
  const TRect Client = C->Window2Canvas(ClientRect());
  TColor Back = getColor();
  C->getFont()->setFont(Font());
  // Disabled colours and selection colours cannot meet, because ShowsSelection requires an enabled
  // control.
  if (!GetEnabled()) {
    if (_FocusType == focAllowed && _SelectionVisible) Back = SystemColor(COLOR_BTNFACE);
    C->getFont()->setColor(clBtnShadow);
  }
  C->getBrush()->setColor(Back);
  C->getPen()->setColor(Back);
  C->DrawRect(Client);
  // Painted over the plain background and before the text, which then takes the selection's text
  // colour.
  if (ShowsSelection()) {
    C->getBrush()->setColor(_ColorSelectionBackground);
    C->getPen()->setColor(_ColorSelectionBackground);
    C->DrawRect(Client);
    C->getFont()->setColor(_ColorSelectionText);
    if (_ShowFocusRect) C->DrawFocusRect(Client);
  }
  Integer X = 0, Y = 0;
  CalculateMargins(X, Y);
  C->DrawText(C->Window2Canvas(TPoint{X, Y}), _Text.data(), static_cast<Integer>(_Text.size()), nullptr, 0);
  if (_Images && _ImageIndex != -1)
    C->DrawIcon(*_Images, static_cast<Integer>(C->WindowX2CanvasX(3)),
                static_cast<Integer>(C->WindowY2CanvasY((ClientRect().Bottom - _Images->getHeight()) / 2)), _ImageIndex,
                true);
}

// --- TWrappedTextW, TTextPreviewW --------------------------------------------

void TWrappedTextW::setTextW(StringView Value) {
  if (Value == _TextW) return;
  _TextW = String(Value);
  Invalidate();
}

void TWrappedTextW::PaintFGEvent() {
  Ref<IxCanvas> C = getCanvas();
  C->DrawWrappedText(C->Window2Canvas(ClientRect()), _TextW.data(), static_cast<Integer>(_TextW.size()), false);
}

// Repaints even when the text is unchanged, unlike the setters above.
void TTextPreviewW::setText(StringView Value) {
  _Text = String(Value);
  Invalidate();
}

Ref<IyThemeRendererThemeDetails> TTextPreviewW::getNCThemeDetails() {
  // Disabled is tested first and so wins over focused.
  const TThemedEdit Part = !GetEnabled() ? teEditBorderNoScrollDisabled
                           : Focused()   ? teEditBorderNoScrollFocused
                                         : teEditBorderNoScrollNormal;
  return GetThemeRenderer()->GetDetails(Part);
}

void TTextPreviewW::PaintFGEvent() {
  Ref<IxCanvas> C = getCanvas();
  const TColor Back = getColorManagerGroup()->getNormalBackgroundColor();
  C->getBrush()->setColor(Back);
  C->getPen()->setColor(Back);
  C->DrawRect(C->Window2Canvas(ClientRect()));
  C->getFont()->setFont(Font());
  C->getFont()->setColor(getColorManagerGroup()->getNormalTextColor());
  TSize Size{};
  C->TextSize(_Text.data(), static_cast<Integer>(_Text.size()), false, Size);
  // Text wider than the client area gets a negative x and loses about the same at both ends: 140
  // in a width of 100 starts at -20.
  C->DrawText(C->Window2Canvas(TPoint{(ClientRect().Right - Size.cx) / 2, (ClientRect().Bottom - Size.cy) / 2}),
              _Text.data(), static_cast<Integer>(_Text.size()), nullptr, 0);
}

// --- Registration -----------------------------------------------------------

void RegisterLabelControls() {
  // TLabelW is registered first and stands for all the classes below, so a second call returns
  // without adding duplicates.
  if (FindClass(u"TLabelW")) return;
  TyClassInfo L = ControlClassInfo<TLabelW>(u"TLabelW", u"");
  L.Properties.push_back(StringPropInfo<TLabelW>(u"Caption", &TLabelW::getCaption, &TLabelW::setCaption));
  L.Properties.push_back(StringPropInfo<TLabelW>(u"CaptionW", &TLabelW::getCaptionW, &TLabelW::setCaptionW));
  L.Properties.push_back(EnumPropInfo<TLabelW, TAlignment>(u"Alignment", u"TAlignment",
                                                           {u"taLeftJustify", u"taRightJustify", u"taCenter"},
                                                           &TLabelW::getAlignment, &TLabelW::setAlignment));
  L.Properties.push_back(EnumPropInfo<TLabelW, TAlignmentVert>(u"AlignmentVert", u"TAlignmentVert",
                                                               {u"avTopJustify", u"avBottomJustify", u"avCenter"},
                                                               &TLabelW::getAlignmentVert, &TLabelW::setAlignmentVert));
  // Boolean properties go through the enumeration helper here, under the names False and True.
  L.Properties.push_back(EnumPropInfo<TLabelW, bool>(u"ShowAccelChar", u"Boolean", {u"False", u"True"},
                                                     &TLabelW::getShowAccelChar, &TLabelW::setShowAccelChar));
  RegisterClass(std::move(L));
  TyClassInfo T = ControlClassInfo<TTextW>(u"TTextW", u"");
  T.Properties.push_back(StringPropInfo<TTextW>(u"Text", &TTextW::getText, &TTextW::setText));
  T.Properties.push_back(
      StringPropInfo<TTextW>(u"TextUnescaped", &TTextW::getTextUnescaped, &TTextW::setTextUnescaped));
  T.Properties.push_back(EnumPropInfo<TTextW, TTextWFocusType>(u"FocusType", u"TTextWFocusType",
                                                               {u"focAllowed", u"focHidden", u"focNotAllowed"},
                                                               &TTextW::getFocusType, &TTextW::setFocusType));
  T.Properties.push_back(EnumPropInfo<TTextW, bool>(u"SelectionVisible", u"Boolean", {u"False", u"True"},
                                                    &TTextW::getSelectionVisible, &TTextW::setSelectionVisible));
  T.Properties.push_back(EnumPropInfo<TTextW, bool>(u"ShowFocusRect", u"Boolean", {u"False", u"True"},
                                                    &TTextW::getShowFocusRect, &TTextW::setShowFocusRect));
  RegisterClass(std::move(T));
  TyClassInfo W = ControlClassInfo<TWrappedTextW>(u"TWrappedTextW", u"");
  W.Properties.push_back(StringPropInfo<TWrappedTextW>(u"TextW", &TWrappedTextW::getTextW, &TWrappedTextW::setTextW));
  RegisterClass(std::move(W));
  TyClassInfo P = ControlClassInfo<TTextPreviewW>(u"TTextPreviewW", u"");
  P.Properties.push_back(StringPropInfo<TTextPreviewW>(u"Text", &TTextPreviewW::getText, &TTextPreviewW::setText));
  RegisterClass(std::move(P));
}
