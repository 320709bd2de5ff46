/*
 * Shows where a dragged window would land and tells the docking frame what a finished drag
 * changed. The drag object owns a click-through form, moves it to DockRect on each draw, and lets
 * it become visible only after it has been painted. When a mouse button goes up, it compares the
 * window's host before and after the drop and reports the difference to the elbow listener. A
 * separate shared renderer draws plain borders around windows.
 */
#include "Workbench/DockPreview_y.h"

#include "Controls/NoFlicker_y.h"
#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/Theme_y.h"
#include "Workbench/Elbow_y.h"
#include "Workbench/WindowManager_y.h"

namespace {

constexpr int PalPreviewFrame = 92;
// The preview's frame and its see-through value once shown.
constexpr Integer PreviewFrame = 5;
// Out of 255, so the marker is about 39 percent opaque.
constexpr uint8_t PreviewAlpha = 100;

// The host that holds a docked window: its parent's parent.
TyDockHost* HostOf(TWinControl* Window) {
  return Window->Parent() ? dynamic_cast<TyDockHost*>(Window->Parent()->Parent()) : nullptr;
}

}  // namespace

TTransparentForm::TTransparentForm(TWinControl* Owner) : TyForm(Owner) {
  SetBorderStyle(bsNoneForm);
  SetStayOnTop(true);
  SetClickThrough(true);
  // Alpha 0 keeps the form invisible when first shown; DrawDragDockImage raises it later.
  SetAlphaBlend(true, 0);
  // Without a compositing manager (no translucency) the window is shaped
  // to a ring of the frame and as much of the highlight field inside it, so
  // the marker shows over a background of the frame's colour too.
  SetFrameShape(2 * PreviewFrame);
}

void TTransparentForm::Paint(HDC DC) {
  {
    TCanvas Canvas(DC);
    const TColor Highlight = static_cast<TColor>(GetSysColor(COLOR_HIGHLIGHT));
    Canvas.Brush().setColor(Highlight);
    Canvas.Pen().setColor(Highlight);
    const TRect R = ClientRect();
    Canvas.Rectangle(R.Left, R.Top, R.Right, R.Bottom);
    // With a solid brush, the frame rectangles below would fill over the highlight.
    Canvas.Brush().setStyle(TBrushStyle::bsClear);
    Canvas.Pen().setColor(ThemePalette()[PalPreviewFrame]);
    // Five nested outlines make the thick frame. In a client area of 200 by 100 they run from (0,
    // 0, 200, 100) to (4, 4, 196, 96).
    for (Integer I = 0; I < PreviewFrame; ++I) Canvas.Rectangle(R.Left + I, R.Top + I, R.Right - I, R.Bottom - I);
  }
}

void TTransparentForm::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_ERASEBKGND:
      M.Result = 1;
      return;
    // Swallowed so that a monitor change does not resize the form; its bounds come from DockRect
    // alone.
    case WM_DPICHANGED:
      return;
    case WM_PAINT:
      if (HandleAllocated()) {
        TPaintStruct PS;
        Paint(BeginPaint(Handle(), PS));
        EndPaint(Handle(), PS);
        return;
      }
      break;
    default:
      break;
  }
  TyForm::WndProc(M);
}

TDragDockObjectTransparent::TDragDockObjectTransparent(TWinControl* Control)
    : TDragDockObject(Control), _TransparentForm(std::make_unique<TTransparentForm>(nullptr)) {
  // UndockControl uses these sizes when it floats the window, so it gets back the size it had when
  // the drag began.
  if (auto* Client = dynamic_cast<TDockClient*>(Control)) {
    Client->UndockWidth = Control->Width();
    Client->UndockHeight = Control->Height();
  }
}

TDragDockObjectTransparent::~TDragDockObjectTransparent() = default;

void TDragDockObjectTransparent::DrawDragDockImage() {
  TTransparentForm* F = _TransparentForm.get();
  F->SetBounds(DockRect.Left, DockRect.Top, DockRect.Right - DockRect.Left, DockRect.Bottom - DockRect.Top);
  // Shown (its styles applied) until it has been seen; after that a move
  // and a repaint are all it needs.
  if (_TransparentFormCount <= 2 || !F->Visible()) F->Show();
  F->Repaint();
  // The count is 0, 1 and 2 on the first three calls, so those call Show. The second call ends by
  // raising the alpha to 100, when the form has been painted twice.
  if (++_TransparentFormCount == 2) F->SetAlphaBlend(true, PreviewAlpha);
}

// Works on DockRect and ignores its argument. For a window with a parent the top moves up by the
// caption height, so 100 with a caption of 20 becomes 80.
void TDragDockObjectTransparent::AdjustDockRect(TRect Rect) {
  (void)Rect;
  if (!Control()->Parent()) return;
  if (TyDockingWindow* W = AsDockingWindow(Control())) DockRect.Top -= W->getDockCaptionHeight();
}

void TDragDockObjectTransparent::WndProc(TMessage& M) {
  if (M.Msg != WM_LBUTTONUP && M.Msg != WM_RBUTTONUP) return TDragDockObject::WndProc(M);
  TWinControl* Window = Control();
  // Taken before the base class handles the release, because the drop can change the window's
  // parent.
  TyDockHost* Before = HostOf(Window);
  __WinControl__::BeginNoFlicker(Window);
  TDragDockObject::WndProc(M);
  __WinControl__::EndNoFlicker(Window);
  TyDockHost* After = HostOf(Window);
  CyElbowEventListener& Listener = GetElbowEventListener();
  // The old host is reported before the new one. A drop back into the same host reports both.
  if (Before) Listener.DoneUndockEvent(Before);
  if (After) Listener.DoneDockEvent(After, Window);
  WindowManagerWindows().DestroyDisposableWindows();
  if (Window->CanFocus()) Window->SetFocus();
}

void CyBorderRenderer::DrawBorder(TWinControl* WinControl, TColor Color, Integer Width) {
  if (!WinControl->HandleAllocated()) return;
  HWND H = WinControl->Handle();
  HDC DC = GetWindowDC(H);
  const Integer W = WinControl->Width(), Ht = WinControl->Height();
  // Clips away the inside so that the filled rectangle leaves only a ring. For a 200 by 100 window
  // and Width 3, the area (3, 3, 197, 97) is excluded.
  ExcludeClipRect(DC, Width, Width, W - Width, Ht - Width);
  {
    TCanvas Canvas(DC);
    Canvas.Pen().setColor(Color);
    Canvas.Brush().setColor(Color);
    Canvas.Rectangle(0, 0, W, Ht);
  }
  ReleaseDC(H, DC);
}

namespace {
Ref<CyBorderRenderer> TheBorderRenderer;
}

// Created on first use, and again if asked for after ReleaseBorderRenderer. Don't keep the
// reference across that release.
CyBorderRenderer& GetBorderRenderer() {
  if (!TheBorderRenderer) TheBorderRenderer = New<CyBorderRenderer>();
  return *TheBorderRenderer;
}

void ReleaseBorderRenderer() { TheBorderRenderer = nullptr; }
