/*
 * Converts between absolute desktop bounds and places relative to a named monitor, so a form can
 * be put back after monitors move. The Get routines subtract the monitor's corner and the Set
 * routines add the corner it has now, then push the result inside the work area. If the name is
 * not found, dialogs are centred and other windows are clamped to the primary monitor and
 * maximised.
 */
#include "Controls/Placement_y.h"

#include "Controls/Form_y.h"

bool PrimaryMonitor(TMonitor& Monitor) {
  for (const TMonitor& M : Monitors())
    if (M.Primary) {
      Monitor = M;
      return true;
    }
  return false;
}

Integer PrimaryMonitorPixelsPerInch() {
  TMonitor M;
  return PrimaryMonitor(M) ? M.PixelsPerInch : 96;
}

String MonitorDeviceName(const TMonitor& Monitor) { return Monitor.Name; }

bool FindMonitorByName(StringView Name, TMonitor& Monitor) {
  for (const TMonitor& M : Monitors())
    if (M.Name == Name) {
      Monitor = M;
      return true;
    }
  return false;
}

TMonitor MainFormMonitor(const TForm* Form) {
  // A null Form equals no live form, so the first form's monitor is taken then.
  for (Integer I = 0; I < FormCount(); ++I)
    if (Forms(I) != Form) return Forms(I)->Monitor();
  TMonitor M;
  if (PrimaryMonitor(M)) return M;
  const auto All = Monitors();
  // With no monitor listed at all, a made-up 1024 x 768 one at 96 PPI keeps the callers'
  // arithmetic and divisions valid.
  return All.empty() ? TMonitor{u"", TRect{0, 0, 1024, 768}, TRect{0, 0, 1024, 768}, 96, true} : All.front();
}

void CenterOnMainFormMonitor(TForm* Form) {
  const TMonitor M = MainFormMonitor(Form);
  const Integer P = M.PixelsPerInch, Q = PrimaryMonitorPixelsPerInch();
  const TRect& W = M.WorkareaRect;
  // With the primary at 96 PPI and this monitor at 144, a form 600 wide counts as 900. On a work
  // area 1920 wide that leaves an offset of (1920 - 900) / 2 = 510, while SetBounds still gets
  // 600.
  const Integer ScaledWidth = P * Form->Width() / Q, ScaledHeight = P * Form->Height() / Q;
  const Integer Left = W.Left + (W.Right - W.Left - ScaledWidth) / 2;
  const Integer Top = W.Top + (W.Bottom - W.Top - ScaledHeight) / 2;
  Form->SetBounds(Left, Top, Form->Width(), Form->Height());
}

TyDialogPlace GetDialogPlacement(TForm* Form) {
  const TMonitor M = Form->Monitor();
  const Integer Q = PrimaryMonitorPixelsPerInch();
  TyDialogPlace R;
  R.MonitorName = MonitorDeviceName(M);
  // Offsets stay in the monitor's own pixels; only the size below is converted, so 900 at 144 PPI
  // is stored as 600 for a 96 PPI primary.
  R.Left = Form->Left() - M.WorkareaRect.Left;
  R.Top = Form->Top() - M.WorkareaRect.Top;
  R.Width = MulDiv(Form->Width(), Q, M.PixelsPerInch);
  R.Height = MulDiv(Form->Height(), Q, M.PixelsPerInch);
  return R;
}

void SetDialogPlacement(TForm* Form, const TyDialogPlace& Place) {
  TMonitor M;
  if (!FindMonitorByName(Place.MonitorName, M)) return CenterOnMainFormMonitor(Form);
  const TRect& W = M.WorkareaRect;
  const Integer P = M.PixelsPerInch, Q = PrimaryMonitorPixelsPerInch();
  Integer X = Place.Left + W.Left, Y = Place.Top + W.Top;
  const Integer ScaledWidth = Place.Width * P / Q, ScaledHeight = Place.Height * P / Q;
  // The scaled size decides whether the form fits. With a right edge of 1920, X = 1500 and a
  // scaled width of 900, X becomes 1020.
  if (X + ScaledWidth > W.Right) X = W.Right - ScaledWidth;
  if (X < W.Left) X = W.Left;
  if (Y + ScaledHeight > W.Bottom) Y = W.Bottom - ScaledHeight;
  if (Y < W.Top) Y = W.Top;
  Form->SetBounds(X, Y, Place.Width, Place.Height);
}

TyFormPlace GetFormPlacement(TForm* Window) {
  const TMonitor M = Window->Monitor();
  TyFormPlace R;
  R.MonitorName = MonitorDeviceName(M);
  const TWindowState S = Window->WindowState();
  R.State = S == wsMinimized ? u"Minimized" : S == wsMaximized ? u"Maximized" : u"Normal";
  // The normal bounds are used so that a maximised window does not store the full screen as its
  // size.
  const TRect B = Window->NormalBounds();
  R.Left = B.Left - M.BoundsRect.Left;
  R.Top = B.Top - M.BoundsRect.Top;
  R.Width = B.Right - B.Left;
  R.Height = B.Bottom - B.Top;
  return R;
}

void SetFormPlacement(TForm* Window, const TyFormPlace& Place) {
  TMonitor M;
  if (!FindMonitorByName(Place.MonitorName, M)) {
    TMonitor Primary;
    if (!PrimaryMonitor(Primary)) Primary = MainFormMonitor(nullptr);
    ClampFormToWorkArea(Window, Primary);
    Window->SetWindowState(wsMaximized);
    return;
  }
  // Read before SetBounds, because the move may take the window to another monitor. A width of 800
  // saved at 96 PPI becomes 1200 if the window is now at 144.
  const TMonitor C = Window->Monitor();
  Window->SetBounds(Place.Left + M.BoundsRect.Left, Place.Top + M.BoundsRect.Top,
                    MulDiv(Place.Width, C.PixelsPerInch, M.PixelsPerInch),
                    MulDiv(Place.Height, C.PixelsPerInch, M.PixelsPerInch));
  // Bounds come before the state, so a maximised or minimised window has this rectangle to return
  // to.
  ClampFormToWorkArea(Window, M);
  if (Place.State == u"Maximized") Window->SetWindowState(wsMaximized);
  else if (Place.State == u"Minimized") Window->SetWindowState(wsMinimized);
  else if (Place.State == u"Normal") Window->SetWindowState(wsNormal);
}

void ClampFormToWorkArea(TWinControl* Window, const TMonitor& Monitor) {
  const TRect& W = Monitor.WorkareaRect;
  Integer X = Window->Left(), Y = Window->Top();
  if (X + Window->Width() > W.Right) X = W.Right - Window->Width();
  if (X < W.Left) X = W.Left;
  if (Y + Window->Height() > W.Bottom) Y = W.Bottom - Window->Height();
  if (Y < W.Top) Y = W.Top;
  Window->SetBounds(X, Y, Window->Width(), Window->Height());
}
