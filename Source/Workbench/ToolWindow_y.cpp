/*
 * Draws a window's border and caption in its non-client part, answers hit tests there and lays out
 * the children. Messages enter through WndProc: mouse messages first store the cursor in window
 * coordinates, the two caption buttons then update their pressed flags, and the frame is repainted
 * from that shared state. The area methods build on the same border sizes and caption height, so
 * sizing, hit testing and painting agree; a change to one must hold for the others. Inside a dock
 * host the frame takes no room, is not painted and the hit test answers client everywhere.
 */
#include "Workbench/ToolWindow_y.h"

#include "Controls/Menus/FontManager_y.h"
#include "Controls/Widgets/WindowRenderer_y.h"
#include "Drawing/ColorManager_y.h"
#include "Drawing/Colors_y.h"
#include "Drawing/DC_xT.h"
#include "Drawing/DrawText_xT.h"
#include "Drawing/ThemePalette_y.h"
#include "Platform/Actions/ActionBars_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "System/Exceptions_y.h"

namespace {

// Palette entries: caption background and text of the active, hot and
// inactive looks, and the frame colour.
constexpr int CaptionBackground[3] = {82, 83, 84};
constexpr int CaptionText[3] = {85, 86, 87};
constexpr int FrameColor = 92;

// Right and bottom edges are exclusive, so two areas that touch never both claim a pixel: a
// rectangle from 0 to 10 holds 0 to 9.
bool Inside(const TRect& R, TPoint P) { return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom; }

// The caption font: the menu font scaled to the window's DPI.
TFont CaptionFont(TyToolWindow* Window) {
  TFont Font = FontManager()->getFonts(MenuFontID);
  Font.setHeight(Window->AdjustDPIFontHeight(Font.getHeight()));
  return Font;
}

}  // namespace

// ---- caption buttons ----

CyCaptionButton::CyCaptionButton(TyToolWindow* ToolWindow, TyButtonType ButtonType)
    : _ToolWindow(ToolWindow), _ButtonType(ButtonType) {
  // The pressed flag is kept in the window, not in the button, because each button must also see
  // whether the other one is held.
  _ToolWindow->CaptionButtonPressed(_ButtonType) = false;
}

// Works back from the caption's right edge. At 96 DPI, with a caption of {4, 4, 396, 32} and both
// buttons 16 x 16, the close button spans 372 to 388, the dock button 356 to 372, and both start
// at row 4 + (28 - 16) / 2 = 10.
TRect CyCaptionButton::getArea() {
  const TRect Caption = _ToolWindow->getCaptionArea();
  const TSize Close = WindowRenderer()->GetCloseButtonSize();
  const TSize Dock = WindowRenderer()->GetDockButtonSize();
  const Integer W = _ToolWindow->AdjustDPIValue(Close.cx), H = _ToolWindow->AdjustDPIValue(Close.cy);
  const Integer Margin = _ToolWindow->AdjustDPIValue(8);
  const Integer CaptionHeight = Caption.Bottom - Caption.Top;
  if (_ButtonType == btClose) {
    const Integer Left = Caption.Right - Margin - W, Top = Caption.Top + (CaptionHeight - H) / 2;
    return TRect{Left, Top, Left + W, Top + H};
  }
  const Integer DW = _ToolWindow->AdjustDPIValue(Dock.cx), DH = _ToolWindow->AdjustDPIValue(Dock.cy);
  const Integer Left = Caption.Right - Margin - W - DW, Top = Caption.Top + (CaptionHeight - DH) / 2;
  return TRect{Left, Top, Left + DW, Top + DH};
}

bool CyCaptionButton::getIsActive() { return _ToolWindow->getIsActive(); }
bool CyCaptionButton::getIsDown() { return _ToolWindow->CaptionButtonPressed(_ButtonType); }

// Without a known cursor position nothing is hot. Holding one button and sliding onto the other
// leaves the second one cold, so it neither lights up nor takes the click.
bool CyCaptionButton::getIsHot() {
  TPoint P;
  if (!_ToolWindow->getCursor(P)) return false;
  const TyButtonType Other = _ButtonType == btClose ? btDock : btClose;
  return Inside(getArea(), P) && !_ToolWindow->CaptionButtonPressed(Other);
}

void CyCaptionButton::Paint(TCanvas& Canvas) {
  const TRect Area = getArea();
  const bool Active = getIsActive(), Hot = getIsHot(), Pressed = getIsPressed();
  if (_ButtonType == btClose) WindowRenderer()->PaintCloseButton(Canvas, Area, Active, Hot, Pressed);
  else WindowRenderer()->PaintDockButton(Canvas, Area, Active, Hot, Pressed);
}

// Assigns the flag rather than just setting it, so a press elsewhere also clears a stale one.
void CyCaptionButton::NCLButtonDownEvent() { _ToolWindow->CaptionButtonPressed(_ButtonType) = getIsHot(); }

void CyCaptionButton::NCLButtonUpEvent() {
  // Has to be read before the flag is cleared, since getIsPressed depends on it. A release away
  // from the button gives false here, which is how a press is abandoned.
  const bool Pressed = getIsPressed();
  _ToolWindow->CaptionButtonPressed(_ButtonType) = false;
  if (Pressed) _ToolWindow->ButtonWasClicked(_ButtonType);
}

// Leaving the frame drops the press for good; coming back with the mouse button still held does
// not restore it.
void CyCaptionButton::NCMouseLeaveEvent() { _ToolWindow->CaptionButtonPressed(_ButtonType) = false; }

// ---- the tool window ----

TyToolWindow::TyToolWindow(TWinControl* Owner) : TyWindow(Owner) {
  // The array is indexed by TyButtonType, and the window owns both buttons until its destructor.
  _CaptionButtons[btClose] = new CyCaptionButton(this, btClose);
  _CaptionButtons[btDock] = new CyCaptionButton(this, btDock);
  // The frame is the window's own: no frame of the window manager.
  SetBorderStyle(bsSizeable);
  SetOwnFrame(true);
}

TyToolWindow::~TyToolWindow() noexcept {
  delete _CaptionButtons[btClose];
  delete _CaptionButtons[btDock];
}

// The border sizes are set before the base class creates the window, because Windows asks for the
// client area during creation and NCCalcSize reads them then.
void TyToolWindow::CreateWnd() {
  switch (BorderStyle()) {
    case bsSizeable:
      _dXBorderNODPI = _dYBorderNODPI = 4;
      break;
    case bsNoneForm:
      _dXBorderNODPI = _dYBorderNODPI = 0;
      break;
    default:
      constexpr Integer AssertBorderStyle = 101;
      RaiseAssertion(u"ToolWindow_y", AssertBorderStyle);
  }
  TyWindow::CreateWnd();
}

// With no border style the height is 0, so the caption area is empty and the client area covers
// the whole window.
Integer TyToolWindow::getCaptionHeight() {
  switch (BorderStyle()) {
    case bsSizeable:
      return getCaptionHeightIfSizeable();
    case bsNoneForm:
      return 0;
    default:
      constexpr Integer AssertCaptionBorderStyle = 102;
      RaiseAssertion(u"ToolWindow_y", AssertCaptionBorderStyle);
  }
}

// Measures the font in a memory DC, so no DC of the window is needed. A font with a line height of
// 16 gives 16 + 12 = 28 at 96 DPI. The old font goes back into the DC before the DC is deleted and
// before Font goes out of scope.
Integer TyToolWindow::getCaptionHeightIfSizeable() {
  const TFont Font = CaptionFont(this);
  HDC DC = CreateCompatibleDC(nullptr);
  HGDIOBJ Old = SelectObject(DC, Font.getHandle());
  TTextMetric Metric;
  GetTextMetricsW(DC, &Metric);
  SelectObject(DC, Old);
  DeleteDC(DC);
  return Metric.tmHeight + AdjustDPIValue(12);
}

TRect TyToolWindow::getWindowArea() { return TRect{0, 0, Width(), Height()}; }

// For a sizeable 400 x 300 window at 96 DPI with a 28 px caption this is {4, 4, 396, 32}, and
// getClientArea continues directly below it with {4, 32, 396, 296}.
TRect TyToolWindow::getCaptionArea() {
  const Integer X = AdjustDPIValue(_dXBorderNODPI), Y = AdjustDPIValue(_dYBorderNODPI);
  return TRect{X, Y, Width() - X, Y + getCaptionHeight()};
}

TRect TyToolWindow::getClientArea() {
  const Integer X = AdjustDPIValue(_dXBorderNODPI), Y = AdjustDPIValue(_dYBorderNODPI);
  return TRect{X, Y + getCaptionHeight(), Width() - X, Height() - Y};
}

TRect TyToolWindow::getTextArea() {
  TRect R = getCaptionArea();
  const Integer G = FontManager()->getSmallGlyphSizes(MenuFontID);
  R.Left += AdjustDPIValue(8);
  R.Right -= AdjustDPIValue(G) + AdjustDPIValue(8);
  return R;
}

bool TyToolWindow::getIsActive() { return ContainsFocus(); }

bool TyToolWindow::getIsCaptionHot() {
  TPoint P;
  return getCursor(P) && Inside(getCaptionArea(), P);
}

// Position is left untouched when the result is false.
bool TyToolWindow::getCursor(TPoint& Position) {
  if (!_HasCursor) return false;
  Position = _Cursor;
  return true;
}

// Steps back from the client corner by the frame's size: a client corner at (104, 132) with a
// client area starting at (4, 32) gives (100, 100). This holds only while NCCalcSize has reserved
// that same frame, which it does not do in a dock host.
TPoint TyToolWindow::WindowOrigin() {
  const TPoint Client = ClientToScreen(TPoint{0, 0});
  const TRect Area = getClientArea();
  return TPoint{Client.X - Area.Left, Client.Y - Area.Top};
}

void TyToolWindow::NoteCursor(LPARAM Screen) {
  const TPoint O = WindowOrigin();
  // The 16-bit halves are signed: on a monitor left of the primary one, 0xFFF6 means -10, not
  // 65526.
  _Cursor = TPoint{static_cast<int16_t>(Screen & 0xFFFF) - O.X, static_cast<int16_t>((Screen >> 16) & 0xFFFF) - O.Y};
  _HasCursor = true;
}

// The title is drawn by this class, so a new text shows only after a repaint of the frame.
void TyToolWindow::setCaptionW(const String& CaptionW) {
  SetText(CaptionW);
  PaintBorderAndCaption();
}

void TyToolWindow::ButtonWasClicked(TyButtonType ButtonType) {
  if (ButtonType == btClose) Close();
  else ToggleDockOrFloat();
}

void TyToolWindow::PaintBorderAndCaption() {
  if (!HandleAllocated() || HostDockSite(this)) return;
  // A window DC has its origin at the window's corner, so the area methods' coordinates apply
  // unchanged. The inner block ends both canvases before the DC under them is released.
  HDC DC = GetWindowDC(Handle());
  if (!DC) return;
  {
    TCanvas Window(DC);
    TxDoubleBufferedCanvas Canvas(Window);
    // The order matters: the border fill also covers the caption's rows, the background then
    // covers that fill, and the buttons come last, on top of the text.
    PaintBorder(Canvas);
    PaintCaptionBackground(Canvas);
    PaintCaptionImage(Canvas);
    PaintCaptionText(Canvas);
    _CaptionButtons[btDock]->Paint(Canvas);
    _CaptionButtons[btClose]->Paint(Canvas);
  }
  ReleaseDC(Handle(), DC);
}

void TyToolWindow::PaintBorder(TCanvas& Canvas) {
  const TRect Whole = getWindowArea(), Client = getClientArea();
  // The client area is clipped out so that the fill leaves the window's content alone; restoring
  // the DC lifts the clip for the painters that follow.
  const int Saved = SaveDC(Canvas.getHandle());
  ExcludeClipRect(Canvas.getHandle(), Client.Left, Client.Top, Client.Right, Client.Bottom);
  Canvas.Brush().setColor(ThemePalette()[FrameColor]);
  Canvas.FillRect(Whole);
  Canvas.FrameRect(Whole);
  RestoreDC(Canvas.getHandle(), Saved);
}

void TyToolWindow::PaintCaptionBackground(TCanvas& Canvas) {
  const TRect Caption = getCaptionArea();
  // Focus wins over the mouse: an active window keeps look 0 even with the cursor on its caption.
  // PaintCaptionText must choose the same way to match text and background.
  const int Look = getIsActive() ? 0 : getIsCaptionHot() ? 1 : 2;
  const TColor Color = ThemePalette()[CaptionBackground[Look]];
  GradientFillRect(Canvas.getHandle(), Caption, Color, Color);
  RoundCornerTopLeft(Canvas.getHandle(), Caption, ThemePalette()[FrameColor]);
  RoundCornerTopRight(Canvas.getHandle(), Caption, ThemePalette()[FrameColor]);
}

void TyToolWindow::PaintCaptionText(TCanvas& Canvas) {
  const int Look = getIsActive() ? 0 : getIsCaptionHot() ? 1 : 2;
  TFont Font = CaptionFont(this);
  Font.setColor(ThemePalette()[CaptionText[Look]]);
  Canvas.Font() = Font;
  const String Text = getCaptionW();
  HDC DC = Canvas.getHandle();
  HGDIOBJ Old = SelectObject(DC, Font.getHandle());
  SetTextColor(DC, ColorToRGB(Font.getColor()));
  // Transparent mode keeps the caption background visible behind the letters.
  const int OldMode = SetBkMode(DC, TRANSPARENT);
  DrawTextWithEllipsisDC(DC, getTextArea(), Text.data(), static_cast<Integer>(Text.size()), TxCanvasHorzAlign::haLeft,
                         TxCanvasVertAlign::vaCenter, 1, 0);
  SetBkMode(DC, OldMode);
  SelectObject(DC, Old);
}

void TyToolWindow::NCCalcSize(TRect& R) {
  // In a dock host the host draws the caption above the window, in the
  // rows its own caption would take: no frame of its own there.
  if (HostDockSite(this)) return;
  // R arrives as the window's rectangle and leaves as its client rectangle: {100, 100, 500, 400}
  // becomes {104, 132, 496, 396} with 4 px borders and a 28 px caption. A window smaller than its
  // frame gets an empty client area, not a negative one.
  const Integer X = AdjustDPIValue(_dXBorderNODPI), Y = AdjustDPIValue(_dYBorderNODPI);
  R.Left += X;
  R.Right -= X;
  R.Top += Y + getCaptionHeight();
  R.Bottom -= Y;
  if (R.Right < R.Left) R.Right = R.Left;
  if (R.Bottom < R.Top) R.Bottom = R.Top;
}

Integer TyToolWindow::NCHitTest(TPoint Screen) {
  if (HostDockSite(this)) return HTCLIENT;
  const TPoint O = WindowOrigin();
  const TPoint P{Screen.X - O.X, Screen.Y - O.Y};
  if (!Inside(getWindowArea(), P)) return HTNOWHERE;
  if (Inside(getClientArea(), P)) return HTCLIENT;
  // The caption buttons also report HTCAPTION, so their clicks arrive as non-client mouse
  // messages.
  if (Inside(getCaptionArea(), P)) return HTCAPTION;
  // The border sizes a floating window; a docked one is sized by its frame.
  if (Parent()) return HTBORDER;
  // Corners reach 8 px along the top and bottom edges only. In a 400 x 300 window at 96 DPI, (5,
  // 2) is HTTOPLEFT, while (2, 6) is HTLEFT.
  const Integer Corner = AdjustDPIValue(8);
  const bool Left = P.X < Corner, Right = P.X >= Width() - Corner;
  const bool Top = P.Y < AdjustDPIValue(_dYBorderNODPI), Bottom = P.Y >= Height() - AdjustDPIValue(_dYBorderNODPI);
  if (Top) return Left ? HTTOPLEFT : Right ? HTTOPRIGHT : HTTOP;
  if (Bottom) return Left ? HTBOTTOMLEFT : Right ? HTBOTTOMRIGHT : HTBOTTOM;
  return P.X < Width() / 2 ? HTLEFT : HTRIGHT;
}

void TyToolWindow::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_NCCALCSIZE:
      // LParam points to a rectangle or to a structure that begins with one, so the same cast
      // serves both forms of the message.
      if (M.LParam) NCCalcSize(*reinterpret_cast<TRect*>(M.LParam));
      return;
    case WM_NCHITTEST:
      M.Result =
          NCHitTest(TPoint{static_cast<int16_t>(M.LParam & 0xFFFF), static_cast<int16_t>((M.LParam >> 16) & 0xFFFF)});
      return;
    case WM_NCPAINT:
    case WM_NCACTIVATE:
      PaintBorderAndCaption();
      return;
    case WM_NCMOUSEMOVE:
      NoteCursor(M.LParam);
      PaintBorderAndCaption();
      TyWindow::WndProc(M);
      return;
    case WM_NCLBUTTONDOWN:
      NoteCursor(M.LParam);
      // Only a press outside both buttons reaches the base class; a press on a button must not
      // begin a caption drag.
      if (!_CaptionButtons[btClose]->getIsHot() && !_CaptionButtons[btDock]->getIsHot()) {
        TyWindow::WndProc(M);
        return;
      }
      _CaptionButtons[btClose]->NCLButtonDownEvent();
      _CaptionButtons[btDock]->NCLButtonDownEvent();
      PaintBorderAndCaption();
      return;
    case WM_NCLBUTTONUP:
      NoteCursor(M.LParam);
      _CaptionButtons[btClose]->NCLButtonUpEvent();
      _CaptionButtons[btDock]->NCLButtonUpEvent();
      // The click may have hidden or docked the window, so the painter's own checks of handle and
      // host matter here.
      PaintBorderAndCaption();
      TyWindow::WndProc(M);
      return;
    case WM_NCMOUSELEAVE:
      // Cleared before the repaint, or the caption would still be drawn hot.
      _HasCursor = false;
      _CaptionButtons[btClose]->NCMouseLeaveEvent();
      _CaptionButtons[btDock]->NCMouseLeaveEvent();
      PaintBorderAndCaption();
      TyWindow::WndProc(M);
      return;
    case WM_DPICHANGED:
      TyWindow::WndProc(M);
      // The borders and the caption follow the DPI.
      if (HandleAllocated()) WindowFrameChanged(Handle());
      UpdateLayout();
      return;
    case WM_ERASEBKGND:
      // Reports the background as erased; WM_PAINT fills the client area itself, which avoids
      // flicker.
      M.Result = 1;
      return;
    case WM_PAINT:
      // A DC passed in WParam is left to the base class. BeginPaint and EndPaint validate the
      // region; without them Windows would keep sending WM_PAINT.
      if (HandleAllocated() && !M.WParam) {
        TPaintStruct PS;
        HDC DC = BeginPaint(Handle(), PS);
        if (DC) {
          TCanvas Canvas(DC);
          Canvas.Brush().setColor(GetColorManager()->getGroups(colGroupB)->getNormalBackgroundColor());
          const TRect R = ClientRect();
          Canvas.FillRect(R);
        }
        EndPaint(Handle(), PS);
        return;
      }
      break;
    case CM_FOCUSCHANGED:
      // The active look follows the focus.
      TyWindow::WndProc(M);
      PaintBorderAndCaption();
      return;
    default:
      break;
  }
  TyWindow::WndProc(M);
}

// Sorts the children into three roles first, then stacks them, so child order does not matter.
// Hidden children still occupy their role but take no space. In a 400 x 300 area, a 26 px toolbar
// and a 20 px top control leave the client control 254 px from row 46.
void TyToolWindow::AlignControls(TRect& Rect) {
  TWinControl *ToolBar = nullptr, *TopControl = nullptr, *ClientControl = nullptr;
  for (Integer I = 0; I < ControlCount(); ++I) {
    TWinControl* C = Controls(I);
    TWinControl** Role = nullptr;
    switch (C->Align()) {
      case alTop:
        Role = dynamic_cast<TCustomActionToolBar*>(C) ? &ToolBar : &TopControl;
        break;
      case alClient:
      case alNone:
        Role = &ClientControl;
        break;
      default:
        constexpr Integer AssertAlign = 103;
        RaiseAssertion(u"ToolWindow_y", AssertAlign);
    }
    constexpr Integer AssertRoleFree = 104;
    if (*Role) RaiseAssertion(u"ToolWindow_y", AssertRoleFree);
    *Role = C;
  }
  const Integer Width = Rect.Right - Rect.Left, Height = Rect.Bottom - Rect.Top;
  Integer Y = 0;
  if (ToolBar && ToolBar->Visible()) {
    ToolBar->SetBounds(0, 0, Width, ToolBar->Height());
    Y = ToolBar->Height();
  }
  if (TopControl && TopControl->Visible()) {
    TopControl->SetBounds(0, Y, Width, TopControl->Height());
    Y += TopControl->Height();
  }
  if (ClientControl && ClientControl->Visible())
    ClientControl->SetBounds(0, Y, Width, std::max<Integer>(0, Height - Y));
}
