/*
 * Gives windowed controls virtual property access, a themed non-client border and a wrapper that
 * hosts one inner control. Border drawing depends on two messages agreeing: WM_NCCALCSIZE takes
 * the border's width off the client area and WM_NCPAINT fills that same ring, both measured by
 * BorderMetrics. The theme comes from a replaceable opener shared by the whole process, and a null
 * theme or null details means no themed border. The wrapper needs Construct after its constructor;
 * from then on property changes reach its WndProc as messages, are copied to the inner control and
 * end in a virtual event.
 */
#include "Controls/WinControlVirtual_y.h"

#include "Controls/Form_y.h"
#include "Controls/NoFlicker_y.h"
#include "Platform/Gui/Graphics_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "System/Exceptions_y.h"

namespace {

class CyThemeDetails final : public CyObject, public virtual IyThemeRendererThemeDetails {
 public:
  CyThemeDetails(Integer Part, Integer State) : _Part(Part), _State(State) {}
  Integer getPart() override { return _Part; }
  Integer getState() override { return _State; }

 private:
  Integer _Part, _State;
};

// A class the platform does not know gives no themed border.
Ref<IyThemeRendererThemeData> OpenRendererTheme(HWND Window, StringView ClassName) {
  try {
    // Only a QuillException becomes null, which the callers read as no themed border; other
    // exceptions pass through.
    return GetThemeRenderer()->OpenTheme(Window, ClassName);
  } catch (const QuillException&) {
    return nullptr;
  }
}

// Kept non-null: SetNCThemeOpener puts the default back when given null, so getNCThemeData calls
// it without a check.
TyNCThemeOpener Opener = &OpenRendererTheme;

}  // namespace

Ref<IyThemeRendererThemeDetails> MakeThemeDetails(Integer Part, Integer State) {
  return New<CyThemeDetails>(Part, State);
}

void SetNCThemeOpener(TyNCThemeOpener New) { Opener = New ? New : &OpenRendererTheme; }

// TWinControlVirtual

TWinControlVirtual::TWinControlVirtual(TWinControl* Owner) : TWinControl(Owner) {}

Integer TWinControlVirtual::AdjustDPIFontHeight(Integer H) { return CyDPIExpert::AdjustFontHeight(this, H); }
Integer TWinControlVirtual::AntiAdjustDPIFontHeight(Integer H) { return CyDPIExpert::AntiAdjustFontHeight(this, H); }
Integer TWinControlVirtual::AdjustDPIValue(Integer V) { return CyDPIExpert::AdjustValue(this, V); }
Integer TWinControlVirtual::AntiAdjustDPIValue(Integer V) { return CyDPIExpert::AntiAdjustValue(this, V); }

TPoint64 TWinControlVirtual::ClientToScreen(const TPoint64& P) {
  // With the client origin at (100, 50), the client point (5, 5) becomes (105, 55); ScreenToClient
  // subtracts the same origin.
  const TPoint O = ClientOrigin();
  return TPoint64{P.X + O.X, P.Y + O.Y};
}

TPoint64 TWinControlVirtual::ScreenToClient(const TPoint64& P) {
  const TPoint O = ClientOrigin();
  return TPoint64{P.X - O.X, P.Y - O.Y};
}

bool TWinControlVirtual::getIsActuallyVisible() {
  // Reads the Visible flags up to the topmost parent, form included. Enabled states and window
  // handles play no part, unlike in CanFocus.
  for (TWinControl* C = this; C; C = C->Parent())
    if (!C->Visible()) return false;
  return true;
}

void TWinControlVirtual::setEmbedded(bool Embedded) {
  if (Embedded == _Embedded) return;
  _Embedded = Embedded;
  Invalidate();
}

void TWinControlVirtual::setAlign(TAlign Value) {
  // Has to run before SetAlign, while the control still has the bounds its old alignment gave it.
  if (Value == alNone) UpdateExplicitBounds();
  SetAlign(Value);
}

void TWinControlVirtual::setBorderStyle(TBorderStyle Value) {
  // An unchanged value must not cost a window. The TWinControlW constructor relies on this too: it
  // passes bsNone, the field's initial value, and returns here.
  if (Value == _BorderStyle) return;
  _BorderStyle = Value;
  RecreateWnd();
}

void TWinControlVirtual::setColorGroup(TyColorGroup Value) {
  _ColorGroup = Value;
  // Drops the cached group so that the next colour getter looks up the new one. Nothing is
  // repainted here.
  _ColorManagerGroup = nullptr;
}

Ref<IyColorManagerGroup> TWinControlVirtual::getColorManagerGroup() {
  // Goes through the virtual getColorGroup, so a subclass that takes its group from elsewhere, as
  // the wrapper does, gets matching colours.
  if (!_ColorManagerGroup) _ColorManagerGroup = GetColorManager()->getGroups(getColorGroup());
  return _ColorManagerGroup;
}

Ref<IyThemeRendererThemeData> TWinControlVirtual::getNCThemeData() {
  const String Name = getNCThemeDataName();
  if (Name.empty()) return nullptr;
  // Without a window the opener gets a null handle, so asking for the theme does not force the
  // window into being.
  return Opener(HandleAllocated() ? Handle() : nullptr, Name);
}

bool TWinControlVirtual::HasThemedBorder() {
  // The border style is tested first because getNCThemeData opens the theme anew on each call.
  return getBorderStyle() == bsSingle && getNCThemeData() && getNCThemeDetails();
}

void TWinControlVirtual::BorderMetrics(Integer& CX, Integer& CY) {
  const Integer Dpi = CyDPIExpert::GetDPI(this);
  // A Ctl3D control uses the wider edge metric, at 96 DPI usually 2 pixels against 1 for the plain
  // border. The border style is not looked at, so callers check it first.
  CX = GetSystemMetricsForDpi(getCtl3D() ? SM_CXEDGE : SM_CXBORDER, Dpi);
  CY = GetSystemMetricsForDpi(getCtl3D() ? SM_CYEDGE : SM_CYBORDER, Dpi);
}

bool TWinControlVirtual::CanFocus() {
  TForm* Form = ParentForm();
  if (!Form) return false;
  // The walk stops before the form, so the form's own visible and enabled flags do not count. A
  // control without a form is refused above.
  for (TWinControl* C = this; C && C != Form; C = C->Parent())
    if (!C->Visible() || !C->GetEnabled() || (C->ControlState() & csDestroyingHandle)) return false;
  return true;
}

void TWinControlVirtual::DestroyWnd() {
  // Raised before the base call, so code that runs during the teardown already reads true from
  // getIsRecreatingWindow.
  _IsRecreatingWindow = true;
  TWinControl::DestroyWnd();
}

void TWinControlVirtual::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_NCCALCSIZE: {
      // The base handler first works out the standard client rectangle; the border is then taken
      // off its result.
      TWinControl::WndProc(M);
      if (!M.LParam || !HasThemedBorder()) return;
      Integer CX, CY;
      BorderMetrics(CX, CY);
      // LParam points to a rectangle or to a structure that begins with one, so the cast fits both
      // forms of the message. With CX = CY = 2, (0, 0, 100, 50) becomes (2, 2, 98, 48).
      auto* R = reinterpret_cast<TRect*>(M.LParam);
      R->Left += CX, R->Right -= CX, R->Top += CY, R->Bottom -= CY;
      return;
    }
    case WM_NCPAINT: {
      TWinControl::WndProc(M);
      if (!HandleAllocated()) return;
      // Data and details are fetched once and kept for the drawing; HasThemedBorder would open the
      // theme a second time.
      Ref<IyThemeRendererThemeData> Data = getBorderStyle() == bsSingle ? getNCThemeData() : nullptr;
      Ref<IyThemeRendererThemeDetails> Details = Data ? getNCThemeDetails() : nullptr;
      if (!Data || !Details) return;
      Integer CX, CY;
      BorderMetrics(CX, CY);
      HDC DC = GetWindowDC(Handle());
      const TRect Whole{0, 0, Width(), Height()};
      SelectClipRect(DC, &Whole);
      // Cuts the inside out of the clip region, so the theme background lands on the border ring
      // alone and leaves the client area as it was.
      ExcludeClipRect(DC, CX, CY, Width() - CX, Height() - CY);
      Data->DrawThemeBackground(DC, Details, Whole, nullptr);
      ReleaseDC(Handle(), DC);
      return;
    }
    case WM_PRINTCLIENT: {
      // The parent's colour; a control without a parent uses its own.
      HDC DC = reinterpret_cast<HDC>(M.WParam);
      const TColor C = Parent() ? Parent()->Color() : Color();
      // ColorToRGB turns a system colour into a real RGB value, which CreateSolidBrush needs. The
      // brush is owned here and deleted after the fill.
      HBRUSH B = CreateSolidBrush(ColorToRGB(C));
      const TRect R = ClientRect();
      FillRect(DC, &R, B);
      DeleteObject(B);
      return;
    }
    default:
      TWinControl::WndProc(M);
  }
}

// TWinControlWrapper

TWinControlWrapper::TWinControlWrapper(TWinControl* Owner) : TWinControlVirtual(Owner) {}

// Sets a property on the inner control through its virtual setter when it
// has one.
template <typename V, typename P>
static void SetInner(TWinControl* Inner, V Virtual, P Plain) {
  if (auto* X = dynamic_cast<TWinControlVirtual*>(Inner)) Virtual(X);
  else Plain(Inner);
}

void TWinControlWrapper::Construct() {
  // Stored first because the setters below can raise change messages, and WndProc forwards those
  // only once _WinControl is set. The inner control is stripped of alignment, anchors and border,
  // the wrapper takes over its colour, font and similar values, and the inner ParentXxx flags go
  // off so that later values come from the wrapper alone.
  _WinControl = CreateWinControl();
  TWinControl* I = _WinControl;
  auto* IV = dynamic_cast<TWinControlVirtual*>(I);
  SetInner(
      I, [](auto* X) { X->setVisible(true); }, [](auto* X) { X->SetVisible(true); });
  SetInner(
      I, [](auto* X) { X->setAlign(alNone); }, [](auto* X) { X->SetAlign(alNone); });
  SetInner(
      I, [](auto* X) { X->setAnchors(0); }, [](auto* X) { X->SetAnchors(0); });
  if (IV) IV->setBorderStyle(bsNone);
  setColor(IV ? IV->getColor() : I->Color());
  if (IV) IV->setColorGroup(colGroupA);
  setCtl3D(IV ? IV->getCtl3D() : I->Ctl3D());
  SetEnabled(I->GetEnabled());
  setFont(IV ? IV->getFont() : I->Font());
  SetInner(
      I, [](auto* X) { X->setParentColor(false); }, [](auto* X) { X->SetParentColor(false); });
  SetInner(
      I, [](auto* X) { X->setParentCtl3D(false); }, [](auto* X) { X->SetParentCtl3D(false); });
  SetInner(
      I, [](auto* X) { X->setParentFont(false); }, [](auto* X) { X->SetParentFont(false); });
  SetInner(
      I, [](auto* X) { X->setParentShowHint(false); }, [](auto* X) { X->SetParentShowHint(false); });
  setShowHint(IV ? IV->getShowHint() : I->ShowHint());
  SetInner(
      I, [](auto* X) { X->setTabOrder(0); }, [](auto* X) { X->SetTabOrder(0); });
  setTabStop(IV ? IV->getTabStop() : I->TabStop());
  setVisible(IV ? IV->getVisible() : I->Visible());
  // Replaces handlers that CreateWinControl may have put on these three events. They capture this,
  // so they must not fire once the wrapper is gone.
  I->OnEnter = [this](TWinControl* S) { EnterWinControlEvent(S); };
  I->OnExit = [this](TWinControl* S) { ExitWinControlEvent(S); };
  I->OnResize = [this](TWinControl* S) { ResizeWinControlEvent(S); };
  setParentColor(false);
  setTabStop(true);
}

void TWinControlWrapper::CreateParams(TCreateParams& Params) {
  TWinControlVirtual::CreateParams(Params);
  // Lets keyboard navigation descend to the inner control; the wrapper itself refuses the focus in
  // CanFocus.
  Params.ExStyle |= WS_EX_CONTROLPARENT;
}

void TWinControlWrapper::ResizeWinControlEvent(TWinControl*) {
  if (!_WinControl) return;
  // When the font fixes the height, the wrapper follows the inner control instead of the other way
  // round.
  SetHeight(getHeightFixedByFont() ? _WinControl->Height() : Height());
}

TyColorGroup TWinControlWrapper::getColorGroup() {
  // The inner control holds the group when it is a TWinControlVirtual; otherwise, or before
  // Construct, the wrapper's own field serves.
  if (auto* X = dynamic_cast<TWinControlVirtual*>(_WinControl)) return X->getColorGroup();
  return TWinControlVirtual::getColorGroup();
}

void TWinControlWrapper::setColorGroup(TyColorGroup Value) {
  if (auto* X = dynamic_cast<TWinControlVirtual*>(_WinControl)) X->setColorGroup(Value);
  else TWinControlVirtual::setColorGroup(Value);
}

bool TWinControlWrapper::getHeightFixedByFont() {
  auto* X = dynamic_cast<TWinControlVirtual*>(_WinControl);
  return X && X->getHeightFixedByFont();
}

bool TWinControlWrapper::getIsRecreatingWindow() {
  auto* X = dynamic_cast<TWinControlVirtual*>(_WinControl);
  return X && X->getIsRecreatingWindow();
}

// Measures by the inner control, while the three other DPI conversions keep using the wrapper.
Integer TWinControlWrapper::AdjustDPIValue(Integer Value) { return CyDPIExpert::AdjustValue(getWinControl(), Value); }

void TWinControlWrapper::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // A height fixed by the font wins over the caller's AHeight.
  if (getHeightFixedByFont() && _WinControl) AHeight = _WinControl->Height();
  if (_WinControl && _WinControl->HandleAllocated()) {
    // The resize reaches the inner control through WM_SIZE, so its redraw is held back until both
    // have their new size. Each Begin needs its End, also when SetBounds throws.
    BeginNoRedraw(_WinControl);
    try {
      TWinControlVirtual::SetBounds(ALeft, ATop, AWidth, AHeight);
    } catch (...) {
      EndNoRedraw(_WinControl);
      throw;
    }
    EndNoRedraw(_WinControl);
  } else {
    TWinControlVirtual::SetBounds(ALeft, ATop, AWidth, AHeight);
  }
}

void TWinControlWrapper::ScaleControlsForDpi(Integer NewPPI) {
  if (_WinControl) _WinControl->ScaleControlsForDpi(NewPPI);
}

void TWinControlWrapper::SetFocus() {
  try {
    if (_WinControl) _WinControl->SetFocus();
  } catch (...) {
    // A hidden or disabled inner control cannot take the focus.
  }
}

void TWinControlWrapper::WndProc(TMessage& M) {
  TWinControl* I = _WinControl;
  auto* IV = dynamic_cast<TWinControlVirtual*>(I);
  switch (M.Msg) {
    case WM_ERASEBKGND:
      // Claims the erase as done, since the inner control fills the client area; erasing first
      // would flicker.
      M.Result = 1;
      return;
    case WM_SIZE:
      TWinControlVirtual::WndProc(M);
      if (I) {
        const TRect R = ClientRect();
        // The client rectangle starts at (0, 0), so Right and Bottom serve as width and height.
        I->SetBounds(0, 0, R.Right, R.Bottom);
      }
      SizeChangedEvent();
      return;
    default:
      break;
  }
  // Before Construct there is nothing to forward to, yet property changes can already arrive.
  if (!I) {
    TWinControlVirtual::WndProc(M);
    return;
  }
  switch (M.Msg) {
    case CM_COLORCHANGED:
      // The same order holds for the forwarded properties below: the base handler, then the copy
      // to the inner control, then the event, whose override therefore finds both controls in
      // step.
      TWinControlVirtual::WndProc(M);
      IV ? IV->setColor(getColor()) : I->SetColor(getColor());
      ColorChangedEvent();
      return;
    case CM_CTL3DCHANGED:
      TWinControlVirtual::WndProc(M);
      IV ? IV->setCtl3D(getCtl3D()) : I->SetCtl3D(getCtl3D());
      Ctl3DChangedEvent();
      return;
    case CM_ENABLEDCHANGED:
      TWinControlVirtual::WndProc(M);
      I->SetEnabled(GetEnabled());
      EnabledChangedEvent();
      return;
    case CM_FONTCHANGED:
      TWinControlVirtual::WndProc(M);
      IV ? IV->setFont(getFont()) : I->SetFont(getFont());
      FontChangedEvent();
      return;
    case CM_SHOWHINTCHANGED:
      TWinControlVirtual::WndProc(M);
      IV ? IV->setShowHint(getShowHint()) : I->SetShowHint(getShowHint());
      ShowHintChangedEvent();
      return;
    case CM_TABSTOPCHANGED:
      TWinControlVirtual::WndProc(M);
      IV ? IV->setTabStop(getTabStop()) : I->SetTabStop(getTabStop());
      TabStopChangedEvent();
      return;
    case CM_VISIBLECHANGED:
      TWinControlVirtual::WndProc(M);
      IV ? IV->setVisible(getVisible()) : I->SetVisible(getVisible());
      VisibleChangedEvent();
      return;
    case CM_FOCUSCHANGED:
      TWinControlVirtual::WndProc(M);
      FocusChangedEvent();
      return;
    default:
      TWinControlVirtual::WndProc(M);
  }
}
