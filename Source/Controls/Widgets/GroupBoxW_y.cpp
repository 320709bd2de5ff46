/*
 * Draws a captioned frame and a flat panel, and passes the caption's accelerator on to another
 * control. Caption, enabled state and UI state are read again at each paint, so the group box
 * setters merely store and invalidate. CaptionRect supplies the one measurement that both the gap
 * in the frame and the caption text depend on. The focus target goes through LiveFocusControl
 * before use, because the stored pointer may outlive its control.
 */
#include "Controls/Widgets/GroupBoxW_y.h"

#include "Controls/ClassRegistry_y.h"
#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Widgets/Buttons_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "Controls/Widgets/Labels_y.h"

namespace {

constexpr TColor GroupBoxBtnFace = SystemColor(COLOR_BTNFACE);
constexpr TColor GroupBoxWindowFrame = SystemColor(COLOR_WINDOWFRAME);

}  // namespace

// --- TGroupBoxW -------------------------------------------------------------

TGroupBoxW::TGroupBoxW(TWinControl* Owner) : TWinControlW(Owner) {
  SetColor(GroupBoxBtnFace);
  SetCtl3D(true);
  SetTabStop(false);
}

void TGroupBoxW::setCaptionW(StringView Value) {
  _CaptionW = String(Value);
  Invalidate();
}

void TGroupBoxW::setShowAccelChar(bool Value) {
  if (Value == _ShowAccelChar) return;
  _ShowAccelChar = Value;
  Invalidate();
}

TWinControl* TGroupBoxW::getFocusControl() { return LiveFocusControl(this, _FocusControl); }

Ref<IyThemeRendererThemeDetails> TGroupBoxW::getNCThemeDetails() {
  return GetThemeRenderer()->GetDetails(GetEnabled() ? tbGroupBoxNormal : tbGroupBoxDisabled);
}

// An early return leaves Hit as the caller set it. After a match Hit tells whether the focus
// really arrived, not merely that the key matched.
void TGroupBoxW::DialogCharEvent(WORD CharCode, TShiftState, bool& Hit) {
  TWinControl* Focus = getFocusControl();
  if (!GetEnabled() || !Focus || !_ShowAccelChar || !IsAccelW(CharCode, _CaptionW)) return;
  Focus->SetFocus();
  Hit = Focus->Focused();
  if (HandleAllocated()) CyUIState::Show(Handle(), UIStates({uiShowFocusRect}));
}

// With a "0" 7 wide and a caption of 40 by 15 the result is 7, 0, 53, 15, which leaves 3 pixels on
// each side of the text. It also loads the control's font into the canvas; PaintFGEvent sets none
// itself, so it must call this before drawing the caption.
TRect TGroupBoxW::CaptionRect() {
  Ref<IxCanvas> C = getCanvas();
  C->getFont()->setFont(Font());
  TSize Zero{0, 0}, Caption{0, 0};
  C->TextSize(u"0", 1, false, Zero);
  C->TextSize(_CaptionW.data(), static_cast<Integer>(_CaptionW.size()), false, Caption);
  const Integer Z = Zero.cx;
  return TRect{Z, 0, Z + Caption.cx + 2 * (Z / 2), Caption.cy};
}

void TGroupBoxW::PaintFGEvent() {
  Ref<IxCanvas> C = getCanvas();
  const TRect Client = ClientRect();
  C->getBrush()->setColor(getColor());
  C->getPen()->setColor(getColor());
  C->DrawRect(C->Window2Canvas(Client));
  const TRect Caption = CaptionRect();
  // The top line runs through the middle of the caption: a caption 15 high puts it at y 7.
  const TRect Frame{Client.Left, Caption.Bottom / 2, Client.Right, Client.Bottom};
  HDC DC = C->getDC();
  {
    const TyClipState Clip = SaveClip(DC);
    // DrawRect fills the frame as well, so without the exclusion it would paint over the gap. The
    // clip has to be restored before the caption is drawn into that same rectangle.
    ExcludeClipRect(DC, Caption.Left, Caption.Top, Caption.Right, Caption.Bottom);
    C->getPen()->setColor(GroupBoxWindowFrame);
    C->getBrush()->setColor(GroupBoxBtnFace);
    C->DrawRect(C->Window2Canvas(Frame));
    RestoreClip(DC, Clip);
  }
  const Ref<IyThemeRendererThemeData> Theme = getNCThemeData();
  if (!Theme) return;
  C->BeginPaint(GDIs({TxGDI::xFont}), true, nullptr);
  // EndPaint has to balance BeginPaint on the throwing path too.
  try {
    const bool ShowAccel = _ShowAccelChar && HandleAllocated() && (getUIStates() & UIStates({uiShowAccel})) != 0;
    DrawThemeCaption(Theme, getNCThemeDetails(), C->getDC(), _CaptionW, Caption, DT_SINGLELINE | DT_CENTER | DT_VCENTER,
                     GroupBoxTextColor(GetThemeRenderer()->getDarkMode(), GetEnabled()), ShowAccel);
  } catch (...) {
    C->EndPaint(true, nullptr);
    throw;
  }
  C->EndPaint(true, nullptr);
}

// --- TPanelW ------------------------------------------------------------------

TPanelW::TPanelW(TWinControl* Owner) : TWinControlW(Owner) { SetTabStop(false); }

void TPanelW::CreateWnd() {
  TWinControlW::CreateWnd();
  SetColor(GroupBoxBtnFace);
}

void TPanelW::PaintBGEvent() {
  Ref<IxCanvas> C = getCanvas();
  // Paints with the constant, so a later SetColor does not change this fill.
  C->getBrush()->setColor(GroupBoxBtnFace);
  C->getPen()->setColor(GroupBoxBtnFace);
  C->DrawRect(C->Window2Canvas(ClientRect()));
}

// --- Registration ---------------------------------------------------------------

void RegisterGroupBoxControls() {
  // TGroupBoxW stands for both classes here: once it is found, a repeated call registers nothing.
  if (FindClass(u"TGroupBoxW")) return;
  TyClassInfo G = ControlClassInfo<TGroupBoxW>(u"TGroupBoxW", u"");
  G.Properties.push_back(StringPropInfo<TGroupBoxW>(u"CaptionW", &TGroupBoxW::getCaptionW, &TGroupBoxW::setCaptionW));
  G.Properties.push_back(
      BoolPropInfo<TGroupBoxW>(u"ShowAccelChar", &TGroupBoxW::getShowAccelChar, &TGroupBoxW::setShowAccelChar));
  RegisterClass(std::move(G));
  RegisterClass(ControlClassInfo<TPanelW>(u"TPanelW", u""));
}
