// Windows: the widget behind every handle, its pictures and paint cycle.
#include "Platform/Gui/GuiWindow_y.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <utility>

#include "Platform/Gui/GdiInternal_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/WindowInternal_y.h"
#include "System/MainThreadDispatcher_y.h"

QString ToQ(StringView S) { return QString::fromUtf16(S.data(), static_cast<qsizetype>(S.size())); }
String FromQ(const QString& S) {
  return String(reinterpret_cast<const Char*>(S.utf16()), static_cast<size_t>(S.size()));
}

TyWindowWidget::TyWindowWidget(QWidget* Parent) : QWidget(Parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setContextMenuPolicy(Qt::PreventContextMenu);
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
}

static bool KeepScreens = false;

void KeepWindowScreens(bool Keep) { KeepScreens = Keep; }

// Counts a paint of Region and, in a headless run, records what the screen
// would show after it.
static void Present(TyNativeWindow* W, const QRegion& Region) {
  ++W->Paints;
  if (!KeepScreens) return;
  RealizeSurface(W);
  if (W->Screen.size() != W->Surface.size()) {
    W->Screen = QImage(W->Surface.size(), QImage::Format_RGB32);
    W->Screen.fill(Qt::black);
  }
  QPainter S(&W->Screen);
  S.setClipRegion(Region);
  S.drawImage(QPoint(0, 0), W->Surface);
}

// Whether W is still the window it was when Serial was taken: a handler
// may destroy it or re-create the control's handle (a new window, and the
// old one freed).
static bool StillWindow(TyNativeWindow* W, uint64_t Serial) { return IsWindow(W) && W->Serial == Serial; }

// Runs the owner's paint handler while the window is invalid and painting
// is on; false when the handler destroyed the window (W is gone then).
static bool RunPaintHandler(TyNativeWindow* W) {
  if (!W->Control || !W->Redraw || W->Invalid.isEmpty()) return true;
  const uint64_t Serial = W->Serial;
  bool Alive = true;
  RunGuarded([W, Serial, &Alive] {
    SendToWindow(W, WM_PAINT, 0, 0);
    Alive = StillWindow(W, Serial);
    // A handler that did not validate (no BeginPaint) is validated here, as
    // the window procedure underneath does.
    if (Alive) W->Invalid = QRegion();
  });
  return Alive && StillWindow(W, Serial);
}

// The routine AfterNextWindowPaint keeps until a window paints.
static std::function<void()>& NextWindowPaintRoutine() {
  static std::function<void()> Routine;
  return Routine;
}

void AfterNextWindowPaint(std::function<void()> Then) { NextWindowPaintRoutine() = std::move(Then); }

void TyWindowWidget::paintEvent(QPaintEvent* Event) {
  // Posted from the paint of a window or of one of its children (a window
  // covered by its children gets none), the routine runs once the pass that
  // paints them has sent them to the screen.
  if (NextWindowPaintRoutine()) QTimer::singleShot(0, qApp, std::exchange(NextWindowPaintRoutine(), nullptr));
  if (!Owner) return;
  TyNativeWindow* W = Owner;
  const uint64_t Serial = W->Serial;
  // A handler that re-created the handle leaves this event nothing to show:
  // the widget's new window paints whole in the next pass.
  auto Replaced = [this, W, Serial] {
    if (Owner == W && (!W->Control || StillWindow(W, Serial))) return false;
    if (Owner) update();
    return true;
  };
  RunPaintHandler(W);
  if (Replaced()) return;
  if (HasFrame(W)) {
    // The frame's pending WM_NCPAINT draws it now; what it draws inside
    // the event's region shows with this paint.
    const QRegion Region = Event->region();
    W->PaintingRegion = &Region;
    RunGuarded([W] { RealizeFrame(W); });
    if (Replaced()) return;
    W->PaintingRegion = nullptr;
  }
  QPainter P(this);
  P.setClipRegion(Event->region());
  const QPoint ClientAt(W->Insets.Left, W->Insets.Top);
  if (HasFrame(W)) P.drawImage(QPoint(0, 0), W->Frame);
  P.drawImage(ClientAt, RealizeSurface(W));
  Present(W, Event->region().translated(-ClientAt));
}

void PaintNow(TyNativeWindow* W) {
  if (!RunPaintHandler(W)) return;
  Present(W, QRegion(SurfaceRect(W)));
  if (W->Widget && W->Widget->isVisible()) W->Widget->update();
}

void ResizeSurface(TyNativeWindow* W, int Width, int Height) {
  W->SurfaceSize = QSize(std::max(1, Width), std::max(1, Height));
  for (TyDC* DC : W->DCs)
    if (DC->WindowSurface != &W->Frame) DC->WindowSurface = &W->Surface;
}

QImage& RealizeSurface(TyNativeWindow* W) {
  if (W->Surface.size() == W->SurfaceSize) return W->Surface;
  // Text painters kept on the former picture end before it goes.
  W->TextPainter.End();
  for (TyDC* DC : W->DCs) DC->EndTextPainter();
  QImage New(W->SurfaceSize, QImage::Format_RGB32);
  New.fill(Qt::white);
  if (!W->Surface.isNull()) {
    QPainter P(&New);
    P.drawImage(QPoint(0, 0), W->Surface);
  }
  W->Surface = std::move(New);
  return W->Surface;
}

static TyNativeWindow* Alive(TyWindowWidget* Widget) { return Widget->Owner; }

void TyWindowWidget::mousePressEvent(QMouseEvent* E) {
  if (TyNativeWindow* W = Alive(this))
    MouseInput(W, 0, E->button(), E->position().toPoint(), E->globalPosition().toPoint(), E->modifiers());
}
void TyWindowWidget::mouseDoubleClickEvent(QMouseEvent* E) {
  // The platform's own double click is a press again: clicks are classed by
  // the stand-in's rule.
  if (TyNativeWindow* W = Alive(this))
    MouseInput(W, 0, E->button(), E->position().toPoint(), E->globalPosition().toPoint(), E->modifiers());
}
void TyWindowWidget::mouseReleaseEvent(QMouseEvent* E) {
  if (TyNativeWindow* W = Alive(this))
    MouseInput(W, 1, E->button(), E->position().toPoint(), E->globalPosition().toPoint(), E->modifiers());
}
void TyWindowWidget::mouseMoveEvent(QMouseEvent* E) {
  if (TyNativeWindow* W = Alive(this))
    MouseInput(W, 2, Qt::NoButton, E->position().toPoint(), E->globalPosition().toPoint(), E->modifiers());
}
void TyWindowWidget::wheelEvent(QWheelEvent* E) {
  if (TyNativeWindow* W = Alive(this))
    WheelInput(W, E->angleDelta().y(), E->globalPosition().toPoint(), E->modifiers());
  E->accept();
}
void TyWindowWidget::enterEvent(QEnterEvent*) {
  if (TyNativeWindow* W = Alive(this)) EnterLeaveInput(W, true);
}
void TyWindowWidget::leaveEvent(QEvent*) {
  if (TyNativeWindow* W = Alive(this)) EnterLeaveInput(W, false);
}
void TyWindowWidget::contextMenuEvent(QContextMenuEvent* E) {
  // Context menus come from the right-button release and the menu keys.
  E->accept();
}
void TyWindowWidget::closeEvent(QCloseEvent* E) {
  E->ignore();
  if (TyNativeWindow* W = Alive(this)) {
    if (!W->Control) {
      E->accept();
      return;
    }
    PostMessageW(W, WM_CLOSE, 0, 0);
  }
}
void TyWindowWidget::moveEvent(QMoveEvent*) {
  if (TyNativeWindow* W = Alive(this)) CheckFormMonitor(W);
}
void TyWindowWidget::resizeEvent(QResizeEvent*) {
  if (TyNativeWindow* W = Alive(this); W && isWindow()) CheckFormMonitor(W);
}
void TyWindowWidget::changeEvent(QEvent* E) {
  QWidget::changeEvent(E);
  TyNativeWindow* W = Alive(this);
  if (!W || !isWindow()) return;
  if (E->type() == QEvent::WindowStateChange) FollowWindowState(W);
  const bool Active = isActiveWindow() && !isMinimized();
  // Our own popups (completion lists, drop-downs) take no focus: the window
  // below them keeps its focused control.
  if (const QWidget* Now = QApplication::activeWindow();
      !Active && !isMinimized() && Now && (Now->windowFlags() & Qt::WindowDoesNotAcceptFocus))
    return;
  // A change of state other than minimising says nothing of an inactive
  // window's focus.
  if (E->type() == QEvent::ActivationChange || (E->type() == QEvent::WindowStateChange && (Active || isMinimized())))
    FormWindowActivation(W, Active);
}
void TyWindowWidget::inputMethodEvent(QInputMethodEvent* E) {
  TyNativeWindow* W = Alive(this);
  // Keys that reach the windows while a composition shows are the input
  // method's (Input_y.h).
  SetInputMethodComposing(W && !E->preeditString().isEmpty());
  if (!W || E->commitString().isEmpty()) return;
  // A committed text is a composition result; preedit stays in the input
  // method's own window.
  const String Text = FromQ(E->commitString());
  RunGuarded([&] {
    SendToWindow(W, WM_IME_STARTCOMPOSITION, 0, 0);
    SendToWindow(W, WM_IME_COMPOSITION, 0, reinterpret_cast<LPARAM>(&Text));
    SendToWindow(W, WM_IME_ENDCOMPOSITION, 0, 0);
  });
}

// Buffered windows (no control): the drawing layer's windows.

HWND CreateBufferedWindow(StringView Title, Integer Width, Integer Height) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  auto* W = new TyNativeWindow;
  W->OwnedWidget = std::make_unique<TyWindowWidget>();
  W->Widget = W->OwnedWidget.get();
  W->Widget->Owner = W;
  W->Widget->setWindowTitle(ToQ(Title));
  SetClientSize(W, Width, Height);
  return W;
}

void DestroyBufferedWindow(HWND Window) {
  if (!Window) return;
  for (TyDC* DC : Window->DCs) {
    FreeDCState(DC);
    delete DC;
  }
  Window->Widget->Owner = nullptr;
  delete Window;
}

BOOL ShowWindowNow(HWND Window, bool Show) {
  if (!Window || !Window->Widget) return 0;
  Window->Widget->setVisible(Show);
  // Wait (briefly) until the window system exposes it, so paints reach it.
  for (int I = 0; Show && I < 100 && !(Window->Widget->windowHandle() && Window->Widget->windowHandle()->isExposed());
       ++I)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return 1;
}

BOOL SetClientSize(HWND Window, Integer Width, Integer Height) {
  if (!Window || !Window->Widget || Width < 0 || Height < 0) return 0;
  if (Window->Control) {
    Window->Control->SetBounds(Window->Control->Left(), Window->Control->Top(),
                               Width + Window->Insets.Left + Window->Insets.Right,
                               Height + Window->Insets.Top + Window->Insets.Bottom);
    return 1;
  }
  ResizeSurface(Window, Width, Height);
  Window->Widget->resize(Width, Height);
  return 1;
}

BOOL GetClientRect(HWND Window, TRect* Rect) {
  if (!Window || !Rect || !Window->Widget) return 0;
  *Rect = TRect{0, 0, Window->Widget->width() - Window->Insets.Left - Window->Insets.Right,
                Window->Widget->height() - Window->Insets.Top - Window->Insets.Bottom};
  Rect->Right = std::max(0, Rect->Right), Rect->Bottom = std::max(0, Rect->Bottom);
  return 1;
}

static HDC NewWindowDC(HWND Window, QImage* Surface) {
  auto* DC = new TyDC;
  DC->Kind = TyDCKind::Window;
  DC->Window = Window;
  DC->WindowSurface = Surface;
  InitDCState(DC);
  Window->DCs.push_back(DC);
  return DC;
}

HDC GetDC(HWND Window) {
  if (!Window || !Window->Widget) return nullptr;
  return NewWindowDC(Window, &Window->Surface);
}

bool DrawsOnClientArea(HWND Window, HDC DC) {
  return Window && DC && DC->Kind == TyDCKind::Window && DC->Window == Window && DC->WindowSurface == &Window->Surface;
}

HDC GetWindowDC(HWND Window) {
  if (!Window || !Window->Widget) return nullptr;
  if (!HasFrame(Window)) return GetDC(Window);
  RealizeFrame(Window);
  return NewWindowDC(Window, &Window->Frame);
}

int ReleaseDC(HWND Window, HDC DC) {
  if (!Window || !DC || DC->Window != Window) return 0;
  std::erase(Window->DCs, DC);
  // Only what was drawn through the DC goes to the screen again (the
  // client area sits inside the frame at the insets). The client area's
  // few boxes go to the widget one by one: it gathers them in its own
  // region, so building one here first did the same work twice.
  const std::vector<QRect>& Parts = DC->DrawnParts;
  if (Window->Widget && DC->WindowSurface != &Window->Frame) {
    for (const QRect& P : Parts)
      if (!P.isEmpty()) Window->Widget->update(P.translated(Window->Insets.Left, Window->Insets.Top));
  } else if (Window->Widget) {
    QRegion Drawn;
    for (const QRect& P : Parts) Drawn += P;
    if (Window->PaintingRegion) Drawn -= *Window->PaintingRegion;
    if (!Drawn.isEmpty()) Window->Widget->update(Drawn);
  }
  FreeDCState(DC);
  delete DC;
  return 1;
}

BOOL InvalidateRect(HWND Window, const TRect* Rect, BOOL) {
  if (!Window || !Window->Widget) return 0;
  const QRect R =
      Rect ? QRect(Rect->Left, Rect->Top, Rect->Right - Rect->Left, Rect->Bottom - Rect->Top) : SurfaceRect(Window);
  Window->Invalid += R.intersected(SurfaceRect(Window));
  if (Window->Redraw) Window->Widget->update(R.translated(Window->Insets.Left, Window->Insets.Top));
  return 1;
}

BOOL UpdateWindow(HWND Window) {
  if (!Window || !Window->Widget) return 0;
  // Runs a pending paint now: the handler, then the copy to the screen. A
  // window that is not shown paints its whole surface, so headless callers
  // see the same result.
  const Integer Before = Window->Paints;
  if (!RunPaintHandler(Window)) return 1;
  if (Window->Widget->isVisible()) Window->Widget->repaint();
  if (Window->Paints == Before) Present(Window, QRegion(SurfaceRect(Window)));
  return 1;
}

BOOL GetUpdateRect(HWND Window, TRect* Rect) {
  if (!Window || !Rect) return 0;
  const QRect B = Window->Invalid.boundingRect();
  *Rect = B.isEmpty() ? TRect{} : TRect{B.left(), B.top(), B.right() + 1, B.bottom() + 1};
  return B.isEmpty() ? 0 : 1;
}

HDC BeginPaint(HWND Window, TPaintStruct& Paint) {
  Paint = TPaintStruct{};
  if (!Window || !Window->Widget) return nullptr;
  const QRegion Region = Window->Invalid;
  Window->Invalid = QRegion();
  HDC DC = GetDC(Window);
  if (!Region.isEmpty()) {
    DC->State.HasClip = true;
    DC->State.Clip = Region;
  }
  const QRect B = Region.boundingRect();
  Paint.DC = DC;
  Paint.Paint = TRect{B.left(), B.top(), B.left() + B.width(), B.top() + B.height()};
  return DC;
}

void EndPaint(HWND Window, const TPaintStruct& Paint) {
  if (Window && Paint.DC) ReleaseDC(Window, Paint.DC);
}

Integer WindowPaintCount(HWND Window) { return Window ? Window->Paints : 0; }

COLORREF WindowScreenPixel(HWND Window, Integer X, Integer Y) {
  if (!Window || !Window->Screen.rect().contains(X, Y)) return CLR_INVALID;
  return FromRgb(Window->Screen.pixel(X, Y));
}

void MakeNativeWindow(HWND Window) {
  if (!Window || !Window->Widget || !Window->Widget->isWindow() || Window->Widget->windowHandle()) return;
  Window->Widget->winId();
}

uint64_t NativeWindowId(HWND Window) {
  if (!Window || !Window->Widget || !Window->Widget->windowHandle()) return 0;
  return static_cast<uint64_t>(Window->Widget->winId());
}
