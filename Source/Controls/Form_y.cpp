/*
 * Keeps a form's layout, fonts and image lists in step with its DPI and supplies the conversions
 * that controls use. A control's request climbs to its topmost parent and ends in TyForm::getDPI,
 * so _DPI has to be right before anything is rescaled. CreateWnd sets it first, and WM_DPICHANGED
 * and ScaleForPPI update it later. The work of other subsystems comes in through the hooks, each
 * tested before its call.
 */
#include "Controls/Form_y.h"

#include <mutex>

#include "Controls/WindowServices_y.h"
#include "Platform/Gui/Input_y.h"
#include "System/Exceptions_y.h"

static constexpr StringView FormUnit = u"Source\\Windows\\Form_y";
static constexpr Integer AssertDPIAfterChange = 233;

namespace {
std::mutex DPILock;
Ref<IyDPI> ProcessDPI;
TyFormDPIHooks Hooks;
}  // namespace

// CyDPIExpert

Integer CyDPIExpert::GetDPI(TWinControl* Control) {
  if (!Control) return 96;
  TWinControl* Top = Control;
  while (Top->Parent()) Top = Top->Parent();
  // Only the topmost parent counts: under a top control that is not a TyForm the answer is 96.
  auto* F = dynamic_cast<TyForm*>(Top);
  return F ? F->getDPI() : 96;
}

// At 144 DPI a height of -11 gives -16.5, rounded to -17; AntiAdjustFontHeight turns -17 into
// -11.33, so -11 again.
Integer CyDPIExpert::AdjustFontHeight(Integer DPI, Integer FontHeight) { return MulDiv(FontHeight, DPI, 96); }
Integer CyDPIExpert::AntiAdjustFontHeight(Integer DPI, Integer FontHeight) { return MulDiv(FontHeight, 96, DPI); }
Integer CyDPIExpert::AdjustValue(Integer DPI, Integer Value) { return MulDiv(Value, DPI, 96); }
Integer CyDPIExpert::AntiAdjustValue(Integer DPI, Integer Value) { return MulDiv(Value, 96, DPI); }
Integer CyDPIExpert::AdjustFontHeight(TWinControl* C, Integer H) { return AdjustFontHeight(GetDPI(C), H); }
Integer CyDPIExpert::AntiAdjustFontHeight(TWinControl* C, Integer H) { return AntiAdjustFontHeight(GetDPI(C), H); }
Integer CyDPIExpert::AdjustValue(TWinControl* C, Integer V) { return AdjustValue(GetDPI(C), V); }
Integer CyDPIExpert::AntiAdjustValue(TWinControl* C, Integer V) { return AntiAdjustValue(GetDPI(C), V); }
Integer CyDPIExpert::AdjustFontHeight(const TMonitor& M, Integer H) { return AdjustFontHeight(M.PixelsPerInch, H); }
Integer CyDPIExpert::AntiAdjustFontHeight(const TMonitor& M, Integer H) {
  return AntiAdjustFontHeight(M.PixelsPerInch, H);
}
Integer CyDPIExpert::AdjustValue(const TMonitor& M, Integer V) { return AdjustValue(M.PixelsPerInch, V); }
Integer CyDPIExpert::AntiAdjustValue(const TMonitor& M, Integer V) { return AntiAdjustValue(M.PixelsPerInch, V); }

// IyDPI

static UINT WindowMonitorDPI(HWND Window) {
  TWinControl* C = FindControl(Window);
  if (!C) return 96;
  TRect R;
  if (!GetWindowRect(Window, &R)) return 96;
  // The window's centre decides, so a window across two monitors takes the DPI of the one that
  // holds its middle.
  return static_cast<UINT>(MonitorFromPoint(TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}).PixelsPerInch);
}

bool CyDPI_V2_::AdjustWindowRectExForDpi(TRect&, DWORD, bool, DWORD, Integer) {
  // Forms have no emulated frame: the window rectangle is the client's.
  return true;
}
HRESULT CyDPI_V2_::GetDpiForMonitor(const TMonitor& Monitor, Integer, UINT& DpiX, UINT& DpiY) {
  DpiX = DpiY = static_cast<UINT>(Monitor.PixelsPerInch);
  return 0;
}
UINT CyDPI_V2_::GetDpiForWindow(HWND Window) { return WindowMonitorDPI(Window); }
Integer CyDPI_V2_::GetSystemMetricsForDpi(Integer Index, Integer Dpi) { return ::GetSystemMetricsForDpi(Index, Dpi); }

bool CyDPI_UNAWARE_::AdjustWindowRectExForDpi(TRect&, DWORD, bool, DWORD, Integer) { return true; }
HRESULT CyDPI_UNAWARE_::GetDpiForMonitor(const TMonitor&, Integer, UINT& DpiX, UINT& DpiY) {
  DpiX = DpiY = 96;
  return 0;
}
UINT CyDPI_UNAWARE_::GetDpiForWindow(HWND) { return 96; }
Integer CyDPI_UNAWARE_::GetSystemMetricsForDpi(Integer Index, Integer) { return ::GetSystemMetricsForDpi(Index, 96); }

Ref<IyDPI> DPIUnaware() {
  std::lock_guard<std::mutex> L(DPILock);
  if (!ProcessDPI) ProcessDPI = New<CyDPI_UNAWARE_>();
  return ProcessDPI;
}

void InstallDPIFunctions() {
  std::lock_guard<std::mutex> L(DPILock);
  // Replaces whatever is there, including an unaware object that an earlier DPIUnaware call made;
  // references already handed out keep the old one.
  ProcessDPI = New<CyDPI_V2_>();
}

void ReleaseDPIFunctions() {
  std::lock_guard<std::mutex> L(DPILock);
  ProcessDPI = nullptr;
}

// Replaces the whole set: a layer that adds its own hook has to start from a copy of FormDPIHooks.
void SetFormDPIHooks(TyFormDPIHooks New) { Hooks = std::move(New); }

const TyFormDPIHooks& FormDPIHooks() { return Hooks; }

// TyForm

TyForm::TyForm(TWinControl* Owner) : TForm(Owner) { AutoScroll = false; }

String TyForm::getCaptionW() { return GetFormCaptionW(this); }
void TyForm::setCaptionW(const String& CaptionW) { SetFormCaptionW(this, CaptionW); }

Integer TyForm::getDPI() {
  if (_DPI != 0) return _DPI;
  return Monitor().PixelsPerInch;
}

void TyForm::CreateWnd() {
  TForm::CreateWnd();
  // Set after the base has made the window, and again at each re-creation. _DPI copies CurrentPPI,
  // so the two start out equal, as the ratio in WM_DPICHANGED needs.
  CurrentPPI = 96;
  if (getTakesScreenDPI()) CurrentPPI = Monitor().PixelsPerInch;
  _DPI = CurrentPPI;
  DwmSetCaptionColors(Handle());
}

void TyForm::DestroyWnd() {
  // Hides while the window still exists, so the hide handling can use its handle.
  if (Visible()) DoHide();
  TForm::DestroyWnd();
}

void TyForm::ScaleForPPI(Integer NewPPI) {
  // Stored before the base scales, because controls that ask CyDPIExpert meanwhile must get the
  // new value.
  _DPI = NewPPI;
  TForm::ScaleForPPI(NewPPI);
}

void TyForm::ScaleControlsForDpi(Integer NewPPI) {
  // Runs on both sides of the base scaling with the same DPI, so the hook must bear being called
  // twice.
  if (Hooks.AdjustImageListsOfForm) Hooks.AdjustImageListsOfForm(this, NewPPI);
  TForm::ScaleControlsForDpi(NewPPI);
  if (Hooks.AdjustImageListsOfForm) Hooks.AdjustImageListsOfForm(this, NewPPI);
}

// The pointer position is unpacked as signed, since monitors left of or above the primary one have
// negative coordinates.
void TyForm::MouseWheelHandler(TMessage& Message) {
  // The wheel goes to the control under the pointer, not to the focused one.
  const TPoint P{SignedLo(static_cast<uint64_t>(Message.LParam)), SignedHi(static_cast<uint64_t>(Message.LParam))};
  if (TWinControl* Target = FindVCLWindow(P)) {
    Message.Result = Target->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
    return;
  }
  TForm::MouseWheelHandler(Message);
}

// Depth first, the form's own window first: the first window whose dialog
// code says it is the default push button.
static TWinControl* FindDefaultButton(TWinControl* C) {
  // Controls without a window are not asked, but their children are still searched.
  if (C->HandleAllocated() && (C->Perform(WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) return C;
  for (Integer I = 0; I < C->ControlCount(); ++I)
    if (TWinControl* Found = FindDefaultButton(C->Controls(I))) return Found;
  return nullptr;
}

namespace {
std::function<void(TyForm*)> FormMadeHook;
}  // namespace

void SetFormMadeHook(std::function<void(TyForm*)> Hook) { FormMadeHook = std::move(Hook); }

void TyForm::DoShow() {
  if (!_Made) {
    // Set before the hook runs, so a show nested in it does not run it again. It is set without a
    // hook too: one installed later skips this form.
    _Made = true;
    if (FormMadeHook) FormMadeHook(this);
  }
  TForm::DoShow();
  CyUIState::Initialize(Handle());
  // A form's own choice wins over the default button; with neither, the focus stays as the base
  // left it.
  if (TWinControl* Focus = getDefaultFocus()) {
    Focus->SetFocus();
  } else if (TWinControl* Button = FindDefaultButton(this)) {
    Button->SetFocus();
  }
  UpdateActions();
}

void TyForm::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_DPICHANGED: {
      _DPI = HiWord(M.WParam);
      // Writes the DPI into both halves, so the base reads the same value from either: 144 gives
      // 0x00900090.
      M.WParam = (static_cast<WPARAM>(_DPI) << 16) | static_cast<WPARAM>(_DPI);
      if (auto* R = reinterpret_cast<TRect*>(M.LParam)) {
        // CurrentPPI is still the old DPI here, as the base has not run yet: a width of 800 going
        // from 96 to 144 becomes 1200. Left and Top stay as suggested.
        R->Right = R->Left + MulDiv(Width(), _DPI, CurrentPPI);
        R->Bottom = R->Top + MulDiv(Height(), _DPI, CurrentPPI);
      }
      if (Hooks.BeginNoLayoutAndPaint) Hooks.BeginNoLayoutAndPaint();
      try {
        TForm::WndProc(M);
      } catch (...) {
        // Ends the suspension on a failure too; otherwise layout and painting would stay off.
        if (Hooks.EndNoLayoutAndPaint) Hooks.EndNoLayoutAndPaint();
        throw;
      }
      if (Hooks.EndNoLayoutAndPaint) Hooks.EndNoLayoutAndPaint();
      if (Hooks.AdjustFontsOfControlAndChildren) Hooks.AdjustFontsOfControlAndChildren(this);
      // Holds only if the base handler has brought CurrentPPI to the new DPI.
      yAssert(CurrentPPI == _DPI, FormUnit, AssertDPIAfterChange);
      return;
    }
    case CM_SYSFONTCHANGED:
    case CM_SYSFONTSALLCHANGED:
      return;  // fonts are the font manager's business
    default:
      TForm::WndProc(M);
  }
}
