// The objects behind window handles (private to the stand-in).
//
// A window is a QWidget with two pictures: the client surface that device
// contexts of GetDC draw on, and, when the window has a non-client part
// (border, scroll bars), a frame picture of the whole window that
// GetWindowDC and the non-client painting draw on. The widget's paint event
// runs the owner's paint handler for the invalid region (unless redrawing is
// switched off) and then copies frame and client surface to the screen.
#pragma once

#include <functional>
#include <memory>
#include <QImage>
#include <QRegion>
#include <QWidget>
#include <vector>

#include "Platform/Gui/Controls_y.h"
#include "Platform/Gui/Gdi_y.h"
#include "Platform/Gui/GdiInternal_y.h"
#include "Platform/Gui/Messages_y.h"

class QScreen;

struct TyNativeWindow;

// The window units' access to a control's own window placement.
struct TyControlAccess {
  static void PlaceWidget(TWinControl* C) { C->PlaceWidget(); }
};

// The widget property of a top-level window the user cannot size (a dialog
// frame): the window keeps the size the control gives it.
inline constexpr const char* FixedSizeWindowProperty = "tavrixFixedSize";
uint64_t NextWindowSerial();

class TyWindowWidget : public QWidget {
 public:
  explicit TyWindowWidget(QWidget* Parent = nullptr);
  TyNativeWindow* Owner = nullptr;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void contextMenuEvent(QContextMenuEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void moveEvent(QMoveEvent* Event) override;
  // A top-level window resized by the window system (the user, the window
  // manager's maximise): the form takes the size it was given.
  void resizeEvent(QResizeEvent* Event) override;
  // Activation and minimising: the focused control of a form whose window
  // is no longer the active one hears WM_KILLFOCUS, and WM_SETFOCUS again
  // once the window is active and shown.
  void changeEvent(QEvent* Event) override;
  void inputMethodEvent(QInputMethodEvent* Event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery Query) const override;
  bool focusNextPrevChild(bool) override { return false; }
  // Drags over a window with a registered drop target (DragDrop_y.cpp).
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dragMoveEvent(QDragMoveEvent* Event) override;
  void dragLeaveEvent(QDragLeaveEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;
};

// One window scroll bar: the 32-bit record with the platform's rules, and
// whether the window style asks for it.
struct TyScrollBar {
  bool Styled = false;  // WS_HSCROLL / WS_VSCROLL
  bool Shown = false;   // has room in the frame
  bool Disabled = false;
  int32_t Min = 0, Max = 0;
  uint32_t Page = 0;
  int32_t Pos = 0, TrackPos = 0;
  bool Tracking = false;
};

struct TyNativeWindow {
  // Tells a window from a later one at the same address (posted messages
  // and timers of a destroyed window never reach its successor).
  const uint64_t Serial = NextWindowSerial();
  // Buffered windows own their widget; controls keep theirs across
  // re-creation of the handle.
  std::unique_ptr<TyWindowWidget> OwnedWidget;
  TyWindowWidget* Widget = nullptr;
  // The client area. Its size follows the client size (SurfaceSize) at
  // once, its pixels only when first read or drawn (RealizeSurface): a
  // layout that resizes a window many times before it paints makes the
  // picture once, at the final size.
  QImage Surface;
  QSize SurfaceSize{0, 0};
  // The whole window, when it has a non-client part (FrameSize not empty).
  // Like the client surface, its picture and its WM_NCPAINT wait until it
  // is shown or read (RealizeFrame): a layout that sizes a window many
  // times makes and paints the frame once, at the final size.
  QImage Frame;
  QSize FrameSize{0, 0};
  bool FramePaintPending = false;
  // While a paint event draws the frame: the part of the window it shows,
  // which the frame's WM_NCPAINT need not ask to show again.
  const QRegion* PaintingRegion = nullptr;
  QImage Screen;  // what the last paint showed (client area)
  Integer Paints = 0;
  std::vector<TyDC*> DCs;
  // The text painter of the client surface, kept from paint to paint until
  // something else reads or writes the pixels (TyDC::TextPainter); ended
  // before the surface goes (declared after it).
  TyKeptTextPainter TextPainter;

  TWinControl* Control = nullptr;         // a control's window
  std::function<void(TMessage&)> Method;  // a message window's method
  QRegion Invalid;                        // client coordinates
  bool Redraw = true;                     // WM_SETREDRAW
  TRect Insets;                           // the non-client part on each side
  TyScrollBar Bars[2];                    // SB_HORZ, SB_VERT
  String Text;
  WORD UIState = UISF_HIDEFOCUS | UISF_HIDEACCEL;
  bool Destroying = false;
  // The focused control of this (form's) window was told WM_KILLFOCUS when
  // the window stopped being active; it hears WM_SETFOCUS on return.
  bool FocusWithheld = false;
  // A top-level window's size-move bracket: open while SizeMoveTimer runs,
  // closed once no move or resize of the window system has come for a while
  // (Forms_y.cpp).
  UINT SizeMoveTimer = 0;
  uint64_t LastSystemSizeMove = 0;
  // A maximised form's window mapped at its normal bounds with the
  // maximised state asked of the window manager (Forms_y.cpp): until the
  // window manager's maximised geometry comes, the window's normal geometry
  // is not taken as the form's bounds.
  bool MaximisePending = false;
};

// Per-screen scale factors given the Qt way (QT_SCREEN_SCALE_FACTORS:
// "name=factor" pairs or factors in screen order, ';' between them), which
// the program takes instead of Qt (StartGuiApplication): its windows work
// in the server's pixels and scale for each monitor's DPI themselves. A
// screen's pixels per inch are its logical DPI times its factor (1 for a
// screen the list leaves out or gives no positive number).
void SetScreenScaleFactors(const QString& Factors);
Integer ScreenPixelsPerInch(const QScreen* S);

// Helpers shared by the window units.
// Gives a dialog built of Qt's own widgets the theme's colours: the task
// dialog's panel and text colours (so the program's theme hooks reach it)
// for the face and the texts, the window colours for the edits.
void SetThemeDialogPalette(QWidget& Dialog);
QString ToQ(StringView S);
String FromQ(const QString& S);
// Sends a message to the window's owner (control or message method).
LRESULT SendToWindow(HWND Window, UINT Msg, WPARAM W, LPARAM L);
// Sets the client surface's size; the picture follows at its next use.
void ResizeSurface(TyNativeWindow* W, int Width, int Height);
// The client surface at its size (the overlap with the former picture
// kept, the rest white); every reader and writer of the pixels goes here.
QImage& RealizeSurface(TyNativeWindow* W);
// True when the window has a non-client part (a frame picture).
inline bool HasFrame(const TyNativeWindow* W) { return !W->FrameSize.isEmpty(); }
// The frame picture at its size (white where new), its pending WM_NCPAINT
// sent first; every reader and writer of the frame goes here.
QImage& RealizeFrame(TyNativeWindow* W);
// Asks for the frame to be painted again when it is next shown or read;
// false for a window without one.
bool InvalidateFrame(TyNativeWindow* W);
// The client surface's rectangle at its current size.
inline QRect SurfaceRect(const TyNativeWindow* W) { return QRect(QPoint(0, 0), W->SurfaceSize); }
// Recomputes the non-client part through WM_NCCALCSIZE; sends WM_SIZE when
// the client size changed (always with AlwaysSize: a new window).
void UpdateNonClient(TyNativeWindow* W, bool AlwaysSize = false);
// Paints the scroll bars into the frame picture.
void PaintScrollBars(TyNativeWindow* W, HDC WindowDC);
// Mouse on the scroll bars (window coordinates); true when it hit one.
bool ScrollBarMouse(TyNativeWindow* W, int Kind, QPoint WindowPos);
// Runs the owner's paint for the invalid region now, then shows the result.
void PaintNow(TyNativeWindow* W);
// Input translation (Input_y.cpp).
void MouseInput(TyNativeWindow* W, int Kind, Qt::MouseButton Button, QPoint WindowPos, QPoint GlobalPos,
                Qt::KeyboardModifiers Mods);
void WheelInput(TyNativeWindow* W, int Delta, QPoint GlobalPos, Qt::KeyboardModifiers Mods);
void EnterLeaveInput(TyNativeWindow* W, bool Enter);
// Forgets a window that goes as the one the pointer is over, so a later
// window made at the same address is never told the pointer left.
void ForgetInputWindow(TyNativeWindow* W);
void InstallInputFilter();
// A shown form takes the geometry its window has on the screen (moved or
// resized by the window system), then gets the emulated DPI change when it
// has come to a monitor of another DPI.
void CheckFormMonitor(TyNativeWindow* W);
// Takes the window state the window system gave a form's window.
void FollowWindowState(TyNativeWindow* W);
// The form's window became active (and is not minimised) or stopped being
// so. Activated while the focus is in another form's window (a modeless
// dialog the user left by a click or the window manager), the form's last
// focused control takes the focus: keys go to the window that is active.
void FormWindowActivation(TyNativeWindow* W, bool Active);
// Whether Control is Parent or lies below it (a form's remembered control
// may have gone since: it is only ever compared, never followed).
bool HoldsControl(const TWinControl* Parent, const TWinControl* Control);
