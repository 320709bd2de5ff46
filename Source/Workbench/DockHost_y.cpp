/*
 * Lets a docked window carry a caption that is painted and operated by the dock site around it,
 * not by the window. The manager puts its own procedure in front of the site's, hit-tests each
 * mouse message against the caption, and then handles it, or moves its point and passes it on to
 * the saved procedure. Geometry, hit test and painting all derive from one caption rectangle, so
 * they must change together. The hot and captured window pointers link one message to the next and
 * are dropped when the window leaves. The host forwards site events to its frame, and the wrappers
 * and lookups work on top of the host.
 */
#include "Workbench/DockHost_y.h"

#include "Controls/Form_y.h"
#include "Controls/Menus/FontManager_y.h"
#include "Controls/NoFlicker_y.h"
#include "Controls/Widgets/WindowRenderer_y.h"
#include "Drawing/Colors_y.h"
#include "Drawing/DrawText_xT.h"
#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/Input_y.h"
#include "System/Exceptions_y.h"

namespace {

// Theme palette entries of the dock captions.
constexpr int PalActiveCaption = 82, PalHotCaption = 83, PalCaption = 84, PalActiveCaptionText = 85,
              PalHotCaptionText = 86, PalCaptionText = 87, PalFrame = 92;

// Right and bottom edges are exclusive, so touching rectangles such as the float and close buttons
// never both contain a point.
bool PtIn(const TRect& R, TPoint P) { return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom; }

// The 16-bit halves are read as signed, because a captured mouse can be left of or above the site:
// a low word of 0xFFFB is X = -5, not 65531.
TPoint MsgPoint(const TMessage& M) {
  return TPoint{static_cast<int16_t>(LoWord(static_cast<uint64_t>(M.LParam))),
                static_cast<int16_t>(HiWord(static_cast<uint64_t>(M.LParam)))};
}

// The inverse of MsgPoint. Each half is cut to 16 bits before they are joined; otherwise the sign
// bits of a negative X would overwrite Y. For example, (-5, 10) packs to 0x000AFFFB.
LPARAM PointParam(TPoint P) {
  return static_cast<LPARAM>((static_cast<uint32_t>(static_cast<uint16_t>(P.Y)) << 16) | static_cast<uint16_t>(P.X));
}

Integer Scaled(TWinControl* Window, Integer Value) { return CyDPIExpert::AdjustValue(Window, Value); }

}  // namespace

// ---- the dock manager ----

TyDockManager::TyDockManager(TDockSite* DockSite) : TDockTree(DockSite) {
  // The old procedure is saved before it is replaced, since PassOn can reach the site's normal
  // handling only through this copy.
  _WindowProc = DockSite->GetWindowProc();
  DockSite->SetWindowProc([this](TMessage& M) { WindowProc(M); });
}

// The installed lambda holds this object's address, so it has to be off the site before the
// manager is gone. The site must therefore still exist at this point.
TyDockManager::~TyDockManager() { DockSite()->SetWindowProc(_WindowProc); }

// A window that is not a docking window gets 0, which also switches off its hit test and its
// caption painting.
Integer TyDockManager::getCaptionHeight(TWinControl* Window) {
  TyDockingWindow* W = AsDockingWindow(Window);
  return W ? W->getDockCaptionHeight() : 0;
}

// Both steps are pure shifts. With the window's client origin at screen (110, 230) and the site's
// at (100, 200), the point (0, -20) becomes (110, 210) on screen and (10, 10) in the site.
TRect TyDockManager::ConvertFromWindow(TWinControl* Window, TRect R, TyCoordinates Coordinates) {
  switch (Coordinates) {
    case coWindow:
      return R;
    case coScreen:
    case coDockSite: {
      const TPoint O = Window->ClientToScreen(TPoint{0, 0});
      R = TRect{R.Left + O.X, R.Top + O.Y, R.Right + O.X, R.Bottom + O.Y};
      if (Coordinates == coScreen) return R;
      // Converting screen (0, 0) gives the negated site origin, here (-100, -200), so adding it
      // takes screen coordinates to site coordinates.
      const TPoint S = DockSite()->ScreenToClient(TPoint{0, 0});
      return TRect{R.Left + S.X, R.Top + S.Y, R.Right + S.X, R.Bottom + S.Y};
    }
  }
  throw CyShouldNeverHappenException();
}

TRect TyDockManager::getCaptionRect(TWinControl* Window, TyCoordinates Coordinates) {
  const Integer H = getCaptionHeight(Window);
  // With H = 20 and a width of 300 this is (0, -19, 300, 1), and Band turns it into (0, -20, 300,
  // 0). With H = 0 the rectangle has no rows.
  return ConvertFromWindow(Window, TRect{0, 1 - H, Window->Width(), 1}, Coordinates);
}

namespace {
// The painted band: the caption rectangle one row up.
TRect Band(TRect R) { return TRect{R.Left, R.Top - 1, R.Right, R.Bottom - 1}; }
}  // namespace

// Example at unscaled size: a 16 by 16 button in the band (0, -20, 300, 0) gets Left = 300 - 8 -
// 16 = 276 and Top = -20 + (20 - 16) / 2 = -18, so it covers (276, -18, 292, -2).
TRect TyDockManager::getCloseButtonRect(TWinControl* Window, TyCoordinates Coordinates) {
  const TRect B = Band(getCaptionRect(Window, Coordinates));
  const TSize S = WindowRenderer()->GetCloseButtonSize();
  const Integer W = Scaled(Window, S.cx), Hb = Scaled(Window, S.cy);
  TRect R;
  R.Left = B.Right - Scaled(Window, 8) - W;
  R.Top = B.Top + (B.Bottom - B.Top - Hb) / 2;
  R.Right = R.Left + W;
  R.Bottom = R.Top + Hb;
  return R;
}

// Top and bottom are taken over from the close button, and only the width is the float button's
// own. A close button starting at 276 and a float width of 16 give the span 260 to 276.
TRect TyDockManager::getFloatButtonRect(TWinControl* Window, TyCoordinates Coordinates) {
  TRect R = getCloseButtonRect(Window, Coordinates);
  const Integer W = Scaled(Window, WindowRenderer()->GetFloatButtonSize().cx);
  R.Left -= W;
  R.Right = R.Left + W;
  return R;
}

TRect TyDockManager::getTextRect(TWinControl* Window, TyCoordinates Coordinates) {
  TRect R = Band(getCaptionRect(Window, Coordinates));
  R.Left += Scaled(Window, 8);
  R.Right -= Scaled(Window, 8) + Scaled(Window, FontManager()->getSmallGlyphSizes(MenuFontID));
  return R;
}

bool TyDockManager::getHasCloseButton(TWinControl* Window) {
  TyDockingWindow* W = AsDockingWindow(Window);
  return W && W->getHasCaptionButtons();
}

// Both buttons come and go together, because one setting of the docking window decides for the
// pair.
bool TyDockManager::getHasFloatButton(TWinControl* Window) { return getHasCloseButton(Window); }

bool TyDockManager::getIsActive() { return DockSite()->ContainsFocus(); }

// Space is reserved only for a window with text. HitTest and PaintDockFrame test the same
// condition; if they differed, a caption could be drawn over the window or leave an empty strip.
void TyDockManager::AdjustDockRect(TWinControl* Control, TRect& Rect) {
  if (!Control->Text().empty()) Rect.Top += getCaptionHeight(Control);
}

// MousePos is in the site's client coordinates and is compared on screen. The band test comes
// first, so a button counts only inside the band. HTCAPTION is the default there, and a button hit
// replaces it. On a null result the flag stays HTNOWHERE.
TWinControl* TyDockManager::HitTest(TPoint MousePos, Integer& HTFlag) {
  HTFlag = HTNOWHERE;
  const TPoint P = DockSite()->ClientToScreen(MousePos);
  TWinControl* C = DockSite()->DockClient();
  if (!C || !C->Visible() || getCaptionHeight(C) <= 0 || C->Text().empty()) return nullptr;
  if (!PtIn(Band(getCaptionRect(C, coScreen)), P)) return nullptr;
  HTFlag = HTCAPTION;
  if (getHasCloseButton(C) && PtIn(getCloseButtonRect(C, coScreen), P)) HTFlag = HTCLOSE;
  if (getHasFloatButton(C) && PtIn(getFloatButtonRect(C, coScreen), P)) HTFlag = HTFLOAT;
  return C;
}

// The whole client area is filled with the frame colour first, so whatever the base class leaves
// unpainted shows as frame. The inner block ends the canvas before the base class draws on the
// same DC.
void TyDockManager::PaintSite(HDC DC) {
  {
    TCanvas Canvas(DC);
    const TColor Frame = ThemePalette()[PalFrame];
    Canvas.Brush().setColor(Frame);
    Canvas.Pen().setColor(Frame);
    const TRect R = DockSite()->ClientRect();
    Canvas.Rectangle(R.Left, R.Top, R.Right, R.Bottom);
  }
  TDockTree::PaintSite(DC);
}

void TyDockManager::PaintDockFrame(TCanvas& Canvas, TWinControl* Control, const TRect& Rect) {
  (void)Rect;
  if (!Control->Text().empty() && getCaptionHeight(Control) > 0)
    PaintCaption(Canvas, Control, false, TyButtonState{}, TyButtonState{});
}

// The background goes first because the other parts are drawn over it. The captured flags are
// cleared, so the part painters choose their look from hot and pressed alone.
void TyDockManager::PaintCaption(TCanvas& Canvas, TWinControl* Window, bool IsCaptionHot, TyButtonState Close,
                                 TyButtonState Float) {
  Close.IsCaptured = false;
  Float.IsCaptured = false;
  PaintCaptionBackground(Canvas, Window, IsCaptionHot);
  PaintCaptionImage(Canvas, Window);
  PaintCaptionText(Canvas, Window, IsCaptionHot);
  PaintCaptionCloseButton(Canvas, Window, Close);
  PaintCaptionFloatButton(Canvas, Window, Float);
}

void TyDockManager::PaintCaptionBackground(TCanvas& Canvas, TWinControl* Window, bool IsCaptionHot) {
  const TRect B = Band(getCaptionRect(Window, coDockSite));
  const auto& P = ThemePalette();
  // Focus inside the site wins over hovering, so an active caption keeps its colour under the
  // mouse. PaintCaptionText picks its colour in the same order, which keeps text and background
  // matched.
  const TColor C = getIsActive() ? P[PalActiveCaption] : IsCaptionHot ? P[PalHotCaption] : P[PalCaption];
  HDC DC = Canvas.getHandle();
  // Both gradient ends are the same colour, which gives a flat fill.
  GradientFillRect(DC, B, C, C);
  RoundCornerTopLeft(DC, B, P[PalFrame]);
  RoundCornerTopRight(DC, B, P[PalFrame]);
}

void TyDockManager::PaintCaptionText(TCanvas& Canvas, TWinControl* Window, bool IsCaptionHot) {
  const TRect R = getTextRect(Window, coDockSite);
  const auto& P = ThemePalette();
  const TFont& Caption = FontManager()->getFonts(MenuFontID);
  TFont& F = Canvas.Font();
  // The window's font is only the starting point: style, name, height and colour are then
  // replaced, so a bold window font does not make a bold caption.
  F.Assign(Window->Font());
  F.setStyle(0);
  F.setName(Caption.getName());
  F.setHeight(CyDPIExpert::AdjustFontHeight(DockSite(), Caption.getHeight()));
  F.setColor(getIsActive() ? P[PalActiveCaptionText] : IsCaptionHot ? P[PalHotCaptionText] : P[PalCaptionText]);
  Canvas.Brush().setStyle(TBrushStyle::bsClear);
  const String Text = Window->Text();
  HDC DC = Canvas.getHandle();
  // The text is drawn straight on the DC, so font, background mode and colour are set there by
  // hand. The old values go back afterwards because the DC is the caller's, and a GDI font should
  // not be deleted while it is still selected.
  const HGDIOBJ Old = SelectObject(DC, F.getHandle());
  const int OldMode = SetBkMode(DC, TRANSPARENT);
  const COLORREF OldColor = SetTextColor(DC, static_cast<COLORREF>(SysColorToRGB(F.getColor())));
  DrawTextWithEllipsisDC(DC, R, Text.data(), static_cast<Integer>(Text.size()), TxCanvasHorzAlign::haLeft,
                         TxCanvasVertAlign::vaCenter, 1, 0);
  SetTextColor(DC, OldColor);
  SetBkMode(DC, OldMode);
  SelectObject(DC, Old);
}

void TyDockManager::PaintCaptionCloseButton(TCanvas& Canvas, TWinControl* Window, TyButtonState S) {
  if (!getHasCloseButton(Window)) return;
  WindowRenderer()->PaintCloseButton(Canvas, getCloseButtonRect(Window, coDockSite), getIsActive(), S.IsHot,
                                     S.IsPressed);
}

void TyDockManager::PaintCaptionFloatButton(TCanvas& Canvas, TWinControl* Window, TyButtonState S) {
  if (!getHasFloatButton(Window)) return;
  WindowRenderer()->PaintFloatButton(Canvas, getFloatButtonRect(Window, coDockSite), getIsActive(), S.IsHot,
                                     S.IsPressed);
}

// Drawing goes directly to a client DC, so hover and press changes show without waiting for
// WM_PAINT. The inner block destroys the canvas before its DC is released.
void TyDockManager::RepaintCaption(TWinControl* Window, bool IsCaptionHot, TyButtonState Close, TyButtonState Float) {
  if (!Window || !DockSite()->HandleAllocated()) return;
  HWND H = DockSite()->Handle();
  HDC DC = GetDC(H);
  {
    TCanvas Canvas(DC);
    __Canvas__::BeginNoFlicker(Canvas);
    PaintCaption(Canvas, Window, IsCaptionHot, Close, Float);
    __Canvas__::EndNoFlicker(Canvas);
  }
  ReleaseDC(H, DC);
}

// Changes the message itself, so the saved procedure and the frame's handlers both see the new
// point. In a band (0, 0, 300, 20), a hit on the caption becomes (5, 5) and a hit on a button
// (295, 5). A point outside the caption stays as it is.
void TyDockManager::Remap(TMessage& M) {
  Integer Flag = HTNOWHERE;
  TWinControl* W = HitTest(MsgPoint(M), Flag);
  if (!W || Flag == HTNOWHERE) return;
  const TRect C = Band(getCaptionRect(W, coDockSite));
  const TPoint P = Flag == HTCAPTION ? TPoint{C.Left + 5, C.Top + 5} : TPoint{C.Right - 5, C.Top + 5};
  M.LParam = PointParam(P);
}

void TyDockManager::RemoveControl(TWinControl* Control) {
  // The pointers are cleared before the base class takes the control out, so messages sent during
  // the removal find no stale window.
  ForgetWindow(Control);
  TDockTree::RemoveControl(Control);
}

void TyDockManager::ForgetWindow(TWinControl* Window) {
  if (_HotWindow == Window) _HotWindow = nullptr;
  // The null test matters when nothing is captured: null would then equal _CapturedWindow, and
  // ReleaseCapture would end a capture this manager does not hold.
  if (_CapturedWindow != Window || !Window) return;
  _CapturedWindow = nullptr;
  _CapturedByCloseButton = _CapturedByFloatButton = false;
  ReleaseCapture();
}

// A case that ends in break goes on to the frame's mouse handlers below, and one that returns does
// not. Presses and releases that belong to a caption button therefore never reach the splitter.
void TyDockManager::WindowProc(TMessage& M) {
  auto PassOn = [this, &M] {
    if (_WindowProc) _WindowProc(M);
  };
  switch (M.Msg) {
    case WM_MOUSEMOVE: {
      Integer Flag = HTNOWHERE;
      TWinControl* Under = HitTest(MsgPoint(M), Flag);
      // During a capture only the button that was pressed can light up, and only while the pointer
      // is over it. Dragging off it shows it released, and coming back shows it pressed again.
      if (_CapturedWindow) {
        const bool OverClose = _CapturedByCloseButton && Under == _CapturedWindow && Flag == HTCLOSE;
        const bool OverFloat = _CapturedByFloatButton && Under == _CapturedWindow && Flag == HTFLOAT;
        RepaintCaption(_CapturedWindow, true, TyButtonState{_CapturedByCloseButton, OverClose, OverClose},
                       TyButtonState{_CapturedByFloatButton, OverFloat, OverFloat});
      } else if (_HotWindow) {
        const bool Hot = Under == _HotWindow;
        RepaintCaption(_HotWindow, Hot, TyButtonState{false, Hot && Flag == HTCLOSE, false},
                       TyButtonState{false, Hot && Flag == HTFLOAT, false});
      }
      // Recorded after the repaint above, which needs the previous hot window to remove its
      // highlight.
      _HotWindow = Under;
      Remap(M);
      PassOn();
      break;
    }
    case WM_LBUTTONDOWN: {
      Integer Flag = HTNOWHERE;
      TWinControl* W = HitTest(MsgPoint(M), Flag);
      // A press on a button is kept from the saved procedure. Capturing the mouse brings the
      // release here even when it happens outside the site.
      if (W && (Flag == HTCLOSE || Flag == HTFLOAT)) {
        _CapturedByCloseButton = Flag == HTCLOSE;
        _CapturedByFloatButton = Flag == HTFLOAT;
        _CapturedWindow = W;
        SetCapture(DockSite()->Handle());
        RepaintCaption(W, true, TyButtonState{_CapturedByCloseButton, _CapturedByCloseButton, _CapturedByCloseButton},
                       TyButtonState{_CapturedByFloatButton, _CapturedByFloatButton, _CapturedByFloatButton});
        return;
      }
      Remap(M);
      PassOn();
      break;
    }
    case WM_LBUTTONUP: {
      if (!_CapturedWindow) {
        Remap(M);
        PassOn();
        break;
      }
      Integer Flag = HTNOWHERE;
      TWinControl* Under = HitTest(MsgPoint(M), Flag);
      // Kept in a local because the member is cleared before the window is used.
      TWinControl* W = _CapturedWindow;
      const bool Float = _CapturedByFloatButton && Under == W && Flag == HTFLOAT;
      const bool Close = _CapturedByCloseButton && Under == W && Flag == HTCLOSE;
      // The state is cleared before the action, since closing or floating the window can lead back
      // here through RemoveControl. ForgetWindow then finds no capture to undo.
      _CapturedByCloseButton = _CapturedByFloatButton = false;
      _CapturedWindow = nullptr;
      ReleaseCapture();
      DockSite()->Invalidate();
      // The action runs only if the release is over the button that was pressed; released
      // elsewhere, the click is cancelled. Either way the message ends here, as the press did.
      if (Float) {
        if (TyDockingWindow* D = AsDockingWindow(W)) D->ToggleDockOrFloat();
      } else if (Close) {
        if (auto* F = dynamic_cast<TForm*>(W)) F->Close();
      }
      return;
    }
    case WM_LBUTTONDBLCLK: {
      Remap(M);
      // The host is read before the message is passed on, so the call after it does not depend on
      // this object's field.
      TyDockHost* H = Host;
      PassOn();
      if (H) H->ManualFloatEvent(H);
      return;
    }
    case CM_MOUSELEAVE:
      if (_HotWindow) RepaintCaption(_HotWindow, false, TyButtonState{}, TyButtonState{});
      _HotWindow = nullptr;
      PassOn();
      break;
    case CM_HINTSHOW:
      if (!_WindowProc) return;
      PassOn();
      // Emptied after the saved procedure has run, so a text filled in there is removed as well.
      if (auto* Info = reinterpret_cast<THintInfo*>(M.LParam)) Info->HintStr.clear();
      return;
    case CM_DOCKNOTIFICATION: {
      auto* W = reinterpret_cast<TWinControl*>(M.WParam);
      // WParam carries the docked window and LParam the message it reports. For a new text only
      // the caption band is invalidated, without erasing, and the window's own area is left alone.
      if (W && M.LParam == WM_SETTEXT && DockSite()->HandleAllocated()) {
        const TRect R = Band(getCaptionRect(W, coDockSite));
        InvalidateRect(DockSite()->Handle(), &R, false);
      } else if (W && M.LParam == CM_VISIBLECHANGED && !W->Visible()) {
        // Only a hide: a docked window that hides leaves the layout.
        ForgetWindow(W);
        if (TyDockingWindow* D = AsDockingWindow(W)) D->HideEvent();
        if (Host) Host->ChangedEvent(Host);
      }
      PassOn();
      return;
    }
    default:
      PassOn();
      return;
  }
  // The frame's splitter sees the mouse on its gaps.
  if (!Host) return;
  // Read again from the message, so for a point on the caption these are the coordinates Remap
  // wrote. In a gap they are the real ones.
  const TPoint P = MsgPoint(M);
  const TShiftState Shift = KeyboardStateToShiftState();
  switch (M.Msg) {
    case WM_MOUSEMOVE:
      if (Host->OnMouseMove) Host->OnMouseMove(DockSite(), Shift, P.X, P.Y);
      break;
    case WM_LBUTTONDOWN:
      if (Host->OnMouseDown) Host->OnMouseDown(DockSite(), MK_LBUTTON, Shift, P.X, P.Y);
      break;
    case WM_LBUTTONUP:
      if (Host->OnMouseUp) Host->OnMouseUp(DockSite(), MK_LBUTTON, Shift, P.X, P.Y);
      break;
    default:
      break;
  }
}

// ---- the dock host ----

TyDockHost::TyDockHost(TWinControl* Owner) : TWinControl(Owner) {
  _Panel = new TDockSite(this);
  _Panel->SetParent(this);
  auto Manager = std::make_unique<TyDockManager>(_Panel);
  // The plain pointer is taken before the move below hands ownership to the panel. It is valid
  // only while the panel keeps this manager.
  _Manager = Manager.get();
  _Manager->Host = this;
  _Panel->SetDockManager(std::move(Manager));
  // Each forwarder looks up the host's handler when the event arrives, so the frame can set or
  // replace handlers after construction. Without a handler the arguments stay as the site passed
  // them.
  _Panel->OnDockDrop = [this](TDockSite* S, TDragDockObject* Source, Integer X, Integer Y) {
    if (OnDockDrop) OnDockDrop(S, Source, X, Y);
  };
  _Panel->OnDockOver = [this](TDockSite* S, TDragDockObject* Source, Integer X, Integer Y, TDragState State,
                              bool& Accept) {
    if (OnDockOver) OnDockOver(S, Source, X, Y, State, Accept);
  };
  _Panel->OnGetSiteInfo = [this](TDockSite* S, TWinControl* Client, TRect& Influence, TPoint P, bool& CanDock) {
    if (OnGetSiteInfo) OnGetSiteInfo(S, Client, Influence, P, CanDock);
  };
  _Panel->OnUnDock = [this](TDockSite* S, TWinControl* Client, TDockSite* NewTarget, bool& Allow) {
    if (OnUndock) OnUndock(S, Client, NewTarget, Allow);
  };
}

TyDockHost::~TyDockHost() noexcept {
  // The manager (owned by the panel) gives the panel its procedure back
  // before the panel goes with the host's children.
  _Panel->SetDockManager(nullptr);
}

void TyDockHost::WndProc(TMessage& M) {
  // Reported as erased without painting, because the panel covers the whole host and a background
  // fill would only flicker.
  if (M.Msg == WM_ERASEBKGND) {
    M.Result = 1;
    return;
  }
  TWinControl::WndProc(M);
}

void TyDockHost::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // The panel's position is relative to the host, hence 0, 0 wherever the host itself is placed.
  _Panel->SetBounds(0, 0, AWidth, AHeight);
}

void TyDockHost::DockControl(TWinControl* Window) {
  __UpdateWindow__::BeginNoFlicker();
  __WinControl__::BeginNoFlicker(Window);
  // The two no-flicker sections are closed in the reverse order of their opening, with the docking
  // inside both.
  ManualDock(Window, _Panel);
  __WinControl__::EndNoFlicker(Window);
  __UpdateWindow__::EndNoFlicker();
}

void TyDockHost::UndockControl(TWinControl* Window) {
  auto* Client = dynamic_cast<TDockClient*>(Window);
  // A stored undock size counts only when it is above zero, and width and height are decided
  // separately. A stored width of 0 on a window 300 wide floats it at 300.
  const Integer W = Client && Client->UndockWidth > 0 ? Client->UndockWidth : Window->Width();
  const Integer H = Client && Client->UndockHeight > 0 ? Client->UndockHeight : Window->Height();
  __WinControl__::BeginNoFlicker(Window);
  ManualFloat(Window, TRect{0, 0, W, H});
  __WinControl__::EndNoFlicker(Window);
}

void TyDockHost::Layout() { _Panel->Realign(); }

// ---- wrappers and lookups ----

CyDockHostWrapper::~CyDockHostWrapper() { delete _DockHost; }

void CyDockHostWrapper::DockWindow(TWinControl* Window) {
  // A hidden form that is no one's child is made anew as a child window when
  // it docks: its top-level window goes first, so showing it does not map a
  // window that the dock destroys at once.
  if (auto* F = dynamic_cast<TForm*>(Window); F && !F->Parent() && !F->Visible() && F->HandleAllocated())
    F->DestroyHandle();
  if (TyDockingWindow* D = AsDockingWindow(Window)) D->ShowWindowWithoutEvents();
  else Window->SetVisible(true);
  _DockHost->DockControl(Window);
}

void CyDockHostWrapper::UndockWindow() {
  // A host that is a gap has no window, and the call then does nothing.
  if (TWinControl* W = _DockHost->Window()) _DockHost->UndockControl(W);
}

void CyDockHostWrapper::SetBounds(Integer Left, Integer Top, Integer Width, Integer Height) {
  _DockHost->SetBounds(Left, Top, Width, Height);
}

// For a host at (40, 10), dirHorizontal gives 40 and any other direction 10.
Integer CyDockHostWrapper::getLeftOrTop(TyDockHostDirection D) const {
  return D == dirHorizontal ? _DockHost->Left() : _DockHost->Top();
}

Integer CyDockHostWrapper::getWidthOrHeight(TyDockHostDirection D) const {
  return D == dirHorizontal ? _DockHost->Width() : _DockHost->Height();
}

// Narrower than the window UndockWindow works on: a docked control that is not a docking window
// gives null here.
TWinControl* CyDockHostWrapper::getWindow() const { return FindDockHostWindow(_DockHost); }

Integer CyDockHostWrapper::getCursor() const {
  TDockSite* P = _DockHost->Panel();
  // Before the panel has a handle there is no cursor to ask for, so the default is returned.
  return P->HandleAllocated() ? GetWindowCursor(P->Handle()) : crDefault;
}

void CyDockHostWrapper::setCursor(Integer Cursor) {
  TDockSite* P = _DockHost->Panel();
  SetWindowCursor(P->Handle(), Cursor);
}

// The index found holds only until the next insertion or removal, which shifts the entries behind
// it.
bool CyDockHostWrappers::Find(const TyDockHost* DockHost, Integer& Where) const {
  for (size_t I = 0; I < _L.size(); ++I)
    if (_L[I]->getDockHost() == DockHost) {
      Where = static_cast<Integer>(I);
      return true;
    }
  return false;
}

TyDockHost* FindEnclosingDockHost(TWinControl* Control) {
  TWinControl* C = Control;
  // Each step climbs only if the control is of the expected kind, so the search can start at any
  // of the three levels. A form without a parent makes C null, and the later casts keep it null.
  if (C && dynamic_cast<TForm*>(C)) C = C->Parent();
  if (C && dynamic_cast<TDockSite*>(C)) C = C->Parent();
  return dynamic_cast<TyDockHost*>(C);
}

TWinControl* FindDockHostWindow(TWinControl* Control) {
  TWinControl* C = Control;
  // An empty host makes C null, which passes the next cast unharmed and ends in a null result. A
  // docking window passed in directly comes back as itself.
  if (auto* H = dynamic_cast<TyDockHost*>(C)) C = H->ControlCount() > 0 ? H->Controls(0) : nullptr;
  if (auto* P = dynamic_cast<TDockSite*>(C)) C = P->ControlCount() > 0 ? P->Controls(0) : nullptr;
  return C && AsDockingWindow(C) ? C : nullptr;
}
