// Buffered windows: a QWidget whose paint event copies the surface.
#include "Platform/Gui/GuiWindow_y.h"

#include <QApplication>
#include <QPaintEvent>
#include <QWidget>
#include <QWindow>

#include <vector>

#include "Platform/Gui/GdiInternal_y.h"

namespace {
class TySurfaceWidget : public QWidget {
 public:
  TyWindow* Owner = nullptr;

 protected:
  void paintEvent(QPaintEvent* Event) override;
};
}  // namespace

struct TyWindow {
  std::unique_ptr<TySurfaceWidget> Widget;
  QImage Surface;  // what device contexts draw on
  QImage Screen;   // what the last paint showed
  Integer Paints = 0;
  std::vector<TyDC*> DCs;  // device contexts handed out and not yet released
};

// Records what the screen shows after a paint of Region, for headless checks.
static void Present(TyWindow* W, const QRegion& Region) {
  if (W->Screen.size() != W->Surface.size()) {
    W->Screen = QImage(W->Surface.size(), QImage::Format_RGB32);
    W->Screen.fill(Qt::black);
  }
  QPainter S(&W->Screen);
  S.setClipRegion(Region);
  S.drawImage(QPoint(0, 0), W->Surface);
  ++W->Paints;
}

void TySurfaceWidget::paintEvent(QPaintEvent* Event) {
  QPainter P(this);
  P.setClipRegion(Event->region());
  P.drawImage(QPoint(0, 0), Owner->Surface);
  Present(Owner, Event->region());
}

static QString Q(StringView S) { return QString::fromUtf16(S.data(), static_cast<qsizetype>(S.size())); }

HWND CreateBufferedWindow(StringView Title, Integer Width, Integer Height) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  auto* W = new TyWindow;
  W->Widget = std::make_unique<TySurfaceWidget>();
  W->Widget->Owner = W;
  W->Widget->setAttribute(Qt::WA_OpaquePaintEvent);
  W->Widget->setAttribute(Qt::WA_NoSystemBackground);
  W->Widget->setWindowTitle(Q(Title));
  SetClientSize(W, Width, Height);
  return W;
}

void DestroyBufferedWindow(HWND Window) {
  if (!Window) return;
  for (TyDC* DC : Window->DCs) {
    FreeDCState(DC);
    delete DC;
  }
  delete Window;
}

BOOL ShowWindowNow(HWND Window, bool Show) {
  if (!Window) return 0;
  Window->Widget->setVisible(Show);
  // Wait (briefly) until the window system exposes it, so paints reach it.
  for (int I = 0; Show && I < 100 && !(Window->Widget->windowHandle() && Window->Widget->windowHandle()->isExposed());
       ++I)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return 1;
}

BOOL SetClientSize(HWND Window, Integer Width, Integer Height) {
  if (!Window || Width < 0 || Height < 0) return 0;
  QImage New(std::max(1, Width), std::max(1, Height), QImage::Format_RGB32);
  New.fill(Qt::white);
  if (!Window->Surface.isNull()) {
    QPainter P(&New);
    P.drawImage(QPoint(0, 0), Window->Surface);
  }
  Window->Surface = New;
  for (TyDC* DC : Window->DCs) DC->WindowSurface = &Window->Surface;
  Window->Widget->resize(Width, Height);
  return 1;
}

BOOL GetClientRect(HWND Window, TRect* Rect) {
  if (!Window || !Rect) return 0;
  *Rect = TRect{0, 0, Window->Widget->width(), Window->Widget->height()};
  return 1;
}

HDC GetDC(HWND Window) {
  if (!Window) return nullptr;
  auto* DC = new TyDC;
  DC->Kind = TyDCKind::Window;
  DC->Window = Window;
  DC->WindowSurface = &Window->Surface;
  InitDCState(DC);
  Window->DCs.push_back(DC);
  return DC;
}

int ReleaseDC(HWND Window, HDC DC) {
  if (!Window || !DC || DC->Window != Window) return 0;
  std::erase(Window->DCs, DC);
  FreeDCState(DC);
  delete DC;
  Window->Widget->update();
  return 1;
}

BOOL InvalidateRect(HWND Window, const TRect* Rect, BOOL) {
  if (!Window) return 0;
  if (Rect) Window->Widget->update(QRect(Rect->Left, Rect->Top, Rect->Right - Rect->Left, Rect->Bottom - Rect->Top));
  else Window->Widget->update();
  return 1;
}

BOOL UpdateWindow(HWND Window) {
  if (!Window) return 0;
  // Runs a pending paint now; a window that is not shown paints its whole
  // surface, so headless callers see the same result.
  const Integer Before = Window->Paints;
  if (Window->Widget->isVisible()) Window->Widget->repaint();
  if (Window->Paints == Before) Present(Window, QRegion(Window->Surface.rect()));
  return 1;
}

Integer WindowPaintCount(HWND Window) { return Window ? Window->Paints : 0; }

COLORREF WindowScreenPixel(HWND Window, Integer X, Integer Y) {
  if (!Window || !Window->Screen.rect().contains(X, Y)) return CLR_INVALID;
  return FromRgb(Window->Screen.pixel(X, Y));
}
