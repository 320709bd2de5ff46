// The class library's windowed controls and forms over the stand-in's
// windows.
//
// A `TWinControl` gets its window (handle) on first need: `CreateParams`
// fills the window parameters, `CreateWnd` makes the window, `DestroyWnd`
// takes it down and `RecreateWnd` does both (the QWidget is kept; the handle
// value changes). Every message reaches `WndProc`, which subclasses override
// and end with the inherited `WndProc`; what nobody handles goes to
// `DefaultHandler`, the window procedure underneath (window text, redraw
// switch, keyboard cues, paint validation, the non-client part with the
// scroll bars, context-menu requests).
//
// Input arrives as the platform's messages (Input_y.h), painting as
// WM_PAINT for the invalid region; `WM_SETREDRAW` false holds painting.
// Everything here runs on the main thread; an exception a handler raises
// stops at the dispatch boundary (System/MainThreadDispatcher_y.h).
//
// The screen's active-control notification (`SetActiveControlChangeHook`) runs
// after every focus move; `ApplicationActive` tells whether one of the
// program's windows is the active one. The window record behind a handle is
// `TyNativeWindow` (`HWND`).
//
// Forms: a window state (normal, minimised, maximised) kept with the
// normal-position rectangle and followed when the window system changes it;
// stay-on-top, click-through, alpha (0 keeps the window unmapped: without a
// compositing manager nothing else hides it) and a frame shape used when no
// compositing manager runs (`CompositingManagerRunning`, the `_NET_WM_CM_Sn`
// selection owner). A form given a parent (docking) gets its window made again
// as a child widget (without a window of its own on the server, as every
// child), and as a top-level window when it leaves.
//
// Showing: a control is showing when it is visible, has its window, and its
// parent is showing (a top-level window: the window system shows it). A change
// of visibility, parent or window tells each control whose showing changed
// `CM_SHOWINGCHANGED`, parents before their children.
//
// DPI scaling: a form's `ScaleControlsForDpi` scales its children's bounds and
// own fonts; each control then scales its own children through its
// `ScaleControlsForDpi` (a control that sizes its children itself leaves them).
//
// Scroll bars keep the platform's 32-bit records; the thumb's place and the
// tracked position are computed in 64 bits (positions near 2^31 and tracks of
// thousands of pixels). `SetScrollInfo` with redraw repaints the bar only when
// its arrows or thumb move (scrolling a long list by a few rows mostly moves no
// pixel of it).
//
// A shown form follows its window: a move, a resize or a maximise by the window
// manager (Qt's move and resize events) becomes the form's bounds, its client
// is resized (`WM_SIZE`, its kind the form's state) and its children realign
// (`alClient` fills it); the form never asks the window system again for the
// geometry its window already has, so nothing snaps back. Before it takes a new
// geometry the form takes the window's state as the server holds it (on X11
// `_NET_WM_STATE`, read at that moment: a maximise comes as a geometry and a
// state change in either order), so the normal bounds are those of the normal
// window. A maximised form's window is mapped at the normal bounds with the
// maximised state set (where a running window manager lists the maximised
// states in `_NET_SUPPORTED`), so the window manager's restore gives the normal
// window; the form keeps its maximised bounds until the window manager's
// maximised geometry comes. X11 has no sizing loop: a window-system move or
// resize while a pointer button is held (asked of the server: the window
// manager holds the pointer while the user drags the frame) opens the form's
// bracket, `WM_ENTERSIZEMOVE`; the button up and 200 ms without another change
// send `WM_EXITSIZEMOVE`. A maximise or a restore is no drag.
//
// Screens: one added or removed, or a change of a screen's size or work area,
// posts `WM_DISPLAYCHANGE` to every form with a window
// (`DisplayConfigurationChanged`).
//
// Activation: when a form's window stops being active or is minimised, its
// focused control gets `WM_KILLFOCUS` (the focus itself stays); when it is
// active again, `WM_SETFOCUS` (the caret's blink timer lives only between the
// two).
//
// `NativeWindowId` gives the X11 window of a shown top-level window, for tools
// that read the screen (the window benchmark).
//
// Qt's high-DPI scaling is off: pixel ratio 1, a screen's logical DPI is the
// DPI of the system's own scaling. When a shown form comes to a screen of
// another DPI (a move), the form gets `WM_DPICHANGED` with the suggested
// rectangle; the default handling scales bounds and fonts (`ScaleForPPI`) and
// takes the rectangle.
//
// Monitors are Qt's screens; on the offscreen platform a screen's work area may
// come from the screens file (`"workArea"` beside its `"name"`).
//
// `ShowModal` = an application-modal window and a local loop until
// `ModalResult` is set; setting it wakes the loop. Hiding the form drops the
// focus of its controls, so once hidden it activates the window that was active
// before and gives the focus back to the control that had it (by handle and
// serial: nothing happens for a window freed meanwhile, nor when the focus went
// on to another shown form).
//
// A form with the `bsDialog` frame keeps the size the form gives it (its
// window's minimum and maximum are that size): the window manager offers no
// resizing.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Platform/Gui/Graphics_y.h"
#include "Platform/Gui/Messages_y.h"
#include "System/Wrappers64_y.h"

class TWinControl;
class TForm;

using TNotifyEvent = std::function<void(TWinControl* Sender)>;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
// The class library's horizontal alignment of a text.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
using TAnchors = uint8_t;
constexpr TAnchors akLeft = 1, akTop = 2, akRight = 4, akBottom = 8;
enum TBorderStyle { bsNone, bsSingle };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
using TTabOrder = int16_t;
using TModalResult = Integer;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2;

// States of a control.
constexpr uint32_t csDestroyingHandle = 1, csCreatingHandle = 2;

struct TCreateParams {
  String Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  Integer X = 0, Y = 0, Width = 0, Height = 0;
  TWinControl* Parent = nullptr;
  bool DoubleClicks = true;  // the window class asks for double-click messages
};

// The class library's popup menu: `Popup` shows it at a screen position.
// The menus of the system replace `OnPopup` with their own window.
class TPopupMenu {
 public:
  virtual ~TPopupMenu() = default;
  virtual void Popup(Integer X, Integer Y) {
    if (OnPopup) OnPopup(X, Y);
  }
  std::function<void(Integer X, Integer Y)> OnPopup;
};

// The class library's hint record that CM_HINTSHOW carries (LParam).
struct THintInfo {
  TWinControl* HintControl = nullptr;
  TPoint HintPos;
  Integer HintMaxWidth = 0;
  TRect CursorRect;
  TPoint CursorPos;
  Integer ReshowTimeout = 0;
  Integer HideTimeout = 0;
  String HintStr;
  void* HintData = nullptr;
};

class TWinControl {
 public:
  explicit TWinControl(TWinControl* Owner);
  TWinControl(const TWinControl&) = delete;
  TWinControl& operator=(const TWinControl&) = delete;
  // Frees the child controls and the owned components, then the window.
  virtual ~TWinControl() noexcept;

  // Component ownership and the parent chain.
  TWinControl* Owner() const { return _Owner; }
  TWinControl* Parent() const { return _Parent; }
  virtual void SetParent(TWinControl* NewParent);
  Integer ControlCount() const { return static_cast<Integer>(_Controls.size()); }
  TWinControl* Controls(Integer Index) const { return _Controls[static_cast<size_t>(Index)]; }
  // The top-level parent when it is a form, else nil.
  TForm* ParentForm() const;
  String Name;

  // Bounds in the parent's client coordinates (screen for top levels).
  Integer Left() const { return _Left; }
  Integer Top() const { return _Top; }
  Integer Width() const { return _Width; }
  Integer Height() const { return _Height; }
  virtual void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight);
  void SetWidth(Integer Value) { SetBounds(_Left, _Top, Value, _Height); }
  void SetHeight(Integer Value) { SetBounds(_Left, _Top, _Width, Value); }
  TRect BoundsRect() const { return TRect{_Left, _Top, _Left + _Width, _Top + _Height}; }
  TRect ClientRect();
  // The screen position of the client area's (0, 0).
  TPoint ClientOrigin();
  TPoint ClientToScreen(TPoint P) {
    const TPoint O = ClientOrigin();
    return TPoint{P.X + O.X, P.Y + O.Y};
  }
  TPoint ScreenToClient(TPoint P) {
    const TPoint O = ClientOrigin();
    return TPoint{P.X - O.X, P.Y - O.Y};
  }
  TAlign Align() const { return _Align; }
  void SetAlign(TAlign Value);
  TAnchors Anchors() const { return _Anchors; }
  void SetAnchors(TAnchors Value) { _Anchors = Value; }
  // Remembers the current bounds as the ones to return to when the
  // alignment is dropped.
  void UpdateExplicitBounds() { _Explicit = BoundsRect(); }
  TRect ExplicitBounds() const { return _Explicit; }
  void DisableAlign() { ++_AlignLevel; }
  void EnableAlign();
  void Realign();
  // Places the aligned children inside Rect.
  virtual void AlignControls(TRect& Rect);
  // The class library's DPI scaling of the children: each child's bounds
  // and own font from the form's DPI (its CurrentPPI, not yet changed) to
  // NewPPI, then the child's children the same way. A control that sizes
  // its children itself leaves them.
  virtual void ScaleControlsForDpi(Integer NewPPI);

  // Properties; each setter sends the class library's notification.
  bool Visible() const { return _Visible; }
  void SetVisible(bool Value);
  // Shown on the screen: visible with a window, and so is every parent up
  // to a top-level window the window system shows. A change is told to the
  // control as CM_SHOWINGCHANGED (parents before their children), when its
  // visibility, its parent's showing or its window changes.
  bool Showing() const { return _Showing && _Handle; }
  virtual bool GetEnabled() { return _Enabled; }
  virtual void SetEnabled(bool Value);
  TColor Color() const { return _Color; }
  void SetColor(TColor Value);
  bool ParentColor() const { return _ParentColor; }
  void SetParentColor(bool Value);
  bool Ctl3D() const { return _Ctl3D; }
  void SetCtl3D(bool Value);
  bool ParentCtl3D() const { return _ParentCtl3D; }
  void SetParentCtl3D(bool Value);
  TFont& Font() { return _Font; }
  void SetFont(const TFont& Value);
  // Tells the control that its font object was changed in place.
  void FontChanged();
  bool ParentFont() const { return _ParentFont; }
  void SetParentFont(bool Value);
  bool ShowHint() const { return _ShowHint; }
  void SetShowHint(bool Value);
  bool ParentShowHint() const { return _ParentShowHint; }
  void SetParentShowHint(bool Value);
  bool TabStop() const { return _TabStop; }
  void SetTabStop(bool Value);
  TTabOrder GetTabOrder() const;
  void SetTabOrder(TTabOrder Value);
  String& HintText() { return _Hint; }
  TPopupMenu* PopupMenu() const { return _PopupMenu; }
  void SetPopupMenu(TPopupMenu* Menu) { _PopupMenu = Menu; }
  TBrush& Brush() { return _Brush; }
  // The window text (kept by the window while it exists).
  String Text();
  void SetText(StringView Value);
  uint32_t ControlState() const { return _State; }
  // True while the class library drags a control (never: no control drags).
  bool Dragging() const { return false; }

  // The window.
  HWND Handle();
  bool HandleAllocated() const { return _Handle != nullptr; }
  void HandleNeeded() { Handle(); }
  void RecreateWnd();
  void DestroyHandle();
  // Puts the window above its siblings (the z-order only; the tab order
  // stays).
  void BringToFront();
  DWORD WindowStyle() const { return _Params.Style; }
  bool WantsDoubleClicks() const { return _Params.DoubleClicks; }

  // Messages. Every message (Perform, SendMessageW, input) goes through
  // the window procedure: `WndProc` unless replaced. A replacement keeps
  // the procedure GetWindowProc answered before and passes on what it does
  // not handle; an empty one restores `WndProc`. A replacement made while a
  // message runs serves the next message.
  using TWndMethod = std::function<void(TMessage& Message)>;
  TWndMethod GetWindowProc();
  void SetWindowProc(TWndMethod Proc) { _WindowProc = std::move(Proc); }
  LRESULT Perform(UINT Msg, WPARAM W = 0, LPARAM L = 0);
  virtual void WndProc(TMessage& Message);
  virtual void DefaultHandler(TMessage& Message);
  // Sends Msg to every child control (until one answers non-zero when
  // StopOnResult); answers the last result.
  LRESULT Broadcast(UINT Msg, WPARAM W, LPARAM L, bool StopOnResult);

  // Painting.
  void Invalidate();
  void Update();
  void Repaint() {
    Invalidate();
    Update();
  }

  // Focus.
  virtual bool CanFocus();
  virtual bool Focused();
  virtual void SetFocus();
  // This control's window or one of its descendants has the focus.
  bool ContainsFocus();

  TNotifyEvent OnEnter, OnExit, OnResize;

 protected:
  virtual void CreateParams(TCreateParams& Params);
  virtual void CreateWnd();
  virtual void DestroyWnd();
  // Runs right before the control's top-level window is mapped (shown by
  // the window system): a form gives its window its state there.
  virtual void BeforeMap() {}
  // Runs right after RecreateWnd has mapped a shown top-level window again
  // (its window system window left the screen and came back).
  virtual void Remapped() {}
  // Runs while the parent's client size changed (anchors, alignment).
  void ParentResized(Integer OldWidth, Integer OldHeight);
  // Scales the children by M / D (see ScaleControlsForDpi).
  void ScaleChildren(Integer M, Integer D);
  Integer _AlignLevel = 0;

 private:
  friend class TForm;
  friend struct TyControlAccess;
  void Insert(TWinControl* Child);
  void Remove(TWinControl* Child);
  void PlaceWidget();
  void PropagateParentProperty(UINT Notification);
  void UpdateShowing();

  TWinControl* _Owner = nullptr;
  TWndMethod _WindowProc;
  std::vector<TWinControl*> _Owned;
  TWinControl* _Parent = nullptr;
  std::vector<TWinControl*> _Controls;
  Integer _Left = 0, _Top = 0, _Width = 0, _Height = 0;
  TRect _Explicit;
  TAlign _Align = alNone;
  TAnchors _Anchors = akLeft | akTop;
  bool _Visible = true, _Enabled = true;
  TColor _Color = 0xFF00000F;  // clBtnFace
  bool _ParentColor = true, _Ctl3D = true, _ParentCtl3D = true, _ParentFont = true;
  bool _ShowHint = false, _ParentShowHint = true, _TabStop = false;
  TFont _Font;
  String _Hint, _Text;
  TPopupMenu* _PopupMenu = nullptr;
  TBrush _Brush;
  uint32_t _State = 0;
  HWND _Handle = nullptr;
  TCreateParams _Params;
  void* _Widget = nullptr;  // the QWidget kept across re-creation
  bool _Destroying = false;
  bool _Showing = false;
};

// Screens as monitors.
struct TMonitor {
  String Name;
  TRect BoundsRect;
  TRect WorkareaRect;
  Integer PixelsPerInch = 96;
  bool Primary = false;
};
std::vector<TMonitor> Monitors();
// The monitor holding the point (the nearest when none does).
TMonitor MonitorFromPoint(TPoint P);

enum TFormBorderStyle { bsNoneForm, bsSingleForm, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };

class TForm : public TWinControl {
 public:
  explicit TForm(TWinControl* Owner);
  ~TForm() noexcept override;

  String Caption() { return Text(); }
  void SetCaption(StringView Value) { SetText(Value); }
  TFormBorderStyle BorderStyle() const { return _BorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value) { _BorderStyle = Value; }
  bool AutoScroll = true;

  void Show();
  void Hide() { SetVisible(false); }
  void Close();
  // Shows the form application-modal and runs a local event loop until
  // ModalResult is set (by a handler, a posted routine or Close).
  TModalResult ShowModal();
  TModalResult ModalResult() const { return _ModalResult; }
  void SetModalResult(TModalResult Value);
  bool Modal() const { return _InModalLoop; }

  // The control that gets the focus inside the form, and focus moves.
  TWinControl* ActiveControl() const { return _ActiveControl; }
  void SetActiveControl(TWinControl* Control);
  void RememberActiveControl(TWinControl* Control) { _ActiveControl = Control; }
  // Focuses the next (or previous) tab-stop control after Current.
  void SelectNext(TWinControl* Current, bool Forward);

  // Forms that float over others: stay on top of the application's other
  // windows, see-through by an alpha value (0 invisible .. 255 opaque),
  // let the mouse pass through to what lies below, and carry no taskbar
  // entry or frame (a tool window). A form with alpha 0 is kept unmapped:
  // without a compositing manager nothing else makes it invisible. With
  // FrameShape > 0 and no compositing manager, the window is shaped to a
  // frame of that many pixels, so what lies inside stays visible.
  bool StayOnTop() const { return _StayOnTop; }
  void SetStayOnTop(bool Value);
  // The form a top-level form's window belongs to (nil: none): the window
  // is made a utility window transient for the owner's (WM_TRANSIENT_FOR),
  // so the window manager keeps it above the owner, while the
  // application's dialogs (transients of its whole group, raised when
  // shown) come above both. Asked when the window is made and mapped.
  virtual TForm* TransientOwner() { return nullptr; }
  bool AlphaBlend() const { return _AlphaBlend; }
  uint8_t AlphaBlendValue() const { return _AlphaBlendValue; }
  void SetAlphaBlend(bool On, uint8_t Value);
  void SetClickThrough(bool Value);
  void SetFrameShape(Integer Width);
  // The form draws its frame itself (in its non-client part): its top-level
  // window gets none from the window manager, whatever the border style.
  bool OwnFrame() const { return _OwnFrame; }
  void SetOwnFrame(bool Value);
  // Moves the form's window up to the parent of a control (docking) or
  // back to the screen (floating); the window is made again for its new
  // place.
  void SetParent(TWinControl* NewParent) override;

  // The window state. Leaving the normal state keeps the bounds as the
  // normal-position rectangle; maximising takes the work area of the
  // monitor the form is on, minimising keeps the bounds; going back to
  // normal restores the rectangle. A hidden form shows in its state. The
  // form follows a state the window manager or the user gives it.
  TWindowState WindowState() const { return _WindowState; }
  void SetWindowState(TWindowState Value);
  // The normal-position rectangle (screen): the bounds in the normal
  // state, the restored bounds in the others.
  TRect NormalBounds() const { return _WindowState == wsNormal ? BoundsRect() : _NormalBounds; }

  // DPI: the pixels per inch the form is laid out for, the monitor it is
  // on, and the class library's scaling of bounds and fonts.
  Integer CurrentPPI = 96;
  TMonitor Monitor();
  // Looks the shown form's monitor up again (after the screens changed): its
  // bounds follow its window, and on a monitor of another DPI it gets
  // WM_DPICHANGED. Nothing for a hidden form.
  void RecheckMonitor();
  virtual void ScaleForPPI(Integer NewPPI);
  void ScaleControlsForDpi(Integer NewPPI) override;
  virtual void ChangeScale(Integer M, Integer D);
  // The class library's wheel routing: to the focused control.
  virtual void MouseWheelHandler(TMessage& Message);
  void UpdateActions() {
    if (OnUpdateActions) OnUpdateActions(this);
  }

  TNotifyEvent OnShow, OnHide, OnClose, OnUpdateActions;

  void WndProc(TMessage& Message) override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  // A maximised form's window is mapped at the normal bounds with the
  // maximised state set on it where a window manager maximises it, so the
  // window manager's restore gives back the normal window (it keeps the
  // geometry a window is mapped with). The form keeps its maximised bounds
  // meanwhile. Otherwise it is mapped at the maximised bounds.
  void BeforeMap() override;
  // The window manager forgets what belongs to a window that leaves the
  // screen: the shown windows whose TransientOwner is this form name it
  // again (WM_TRANSIENT_FOR written anew, which the window manager reads
  // on a mapped window too), so they stay above it and below the dialogs.
  void Remapped() override;
  virtual void DoShow() {
    if (OnShow) OnShow(this);
  }
  virtual void DoHide() {
    if (OnHide) OnHide(this);
  }
  virtual void DoClose() {
    if (OnClose) OnClose(this);
  }

 private:
  friend void CheckFormMonitor(struct TyNativeWindow*);
  friend void FollowWindowState(struct TyNativeWindow*);
  void ApplyWindowState();
  TFormBorderStyle _BorderStyle = bsSizeable;
  void ApplyStyles();
  // The frame shape for the window's present size (a resize shapes again).
  void ApplyShape();
  TWindowState _WindowState = wsNormal;
  bool _StayOnTop = false, _AlphaBlend = false, _ClickThrough = false, _OwnFrame = false;
  uint8_t _AlphaBlendValue = 255;
  Integer _FrameShape = 0;
  TRect _NormalBounds;
  TModalResult _ModalResult = mrNone;
  bool _InModalLoop = false;
  TWinControl* _ActiveControl = nullptr;
};

// True when a compositing manager runs on the display (translucent windows
// show as such); false on other platforms.
bool CompositingManagerRunning();

// The control whose window has the keyboard focus (nil for none).
TWinControl* FocusedControl();
// The screen's notification that the focused control changed (after every
// control of the forms involved heard CM_FOCUSCHANGED); empty for none.
// Answers the notification set before.
std::function<void()> SetActiveControlChangeHook(std::function<void()> Hook);
HWND GetFocus();
// Gives the keyboard focus to the control of Window (nil: to no window);
// answers the window that had it.
HWND SetFocus(HWND Window);
// The application's live forms in the order they were made.
Integer FormCount();
TForm* Forms(Integer Index);
// The control of a window (nil for message windows and buffered windows).
TWinControl* FindControl(HWND Window);
// The control under a screen point.
TWinControl* FindVCLWindow(TPoint ScreenPos);

// Window functions.
LRESULT SendMessageW(HWND Window, UINT Msg, WPARAM W, LPARAM L);
// Queues the message behind earlier posts (ordered, drained by every loop).
BOOL PostMessageW(HWND Window, UINT Msg, WPARAM W, LPARAM L);
BOOL IsWindow(HWND Window);
BOOL IsWindowVisible(HWND Window);
BOOL GetWindowRect(HWND Window, TRect* Rect);
// A DC on the whole window (non-client part included).
HDC GetWindowDC(HWND Window);
// The window's non-client part changed (its size depends on more than the
// window's size): asks WM_NCCALCSIZE again and repaints the frame.
void WindowFrameChanged(HWND Window);
HWND WindowFromPoint(TPoint ScreenPos);
constexpr UINT RDW_INVALIDATE = 1, RDW_ERASE = 4, RDW_ALLCHILDREN = 0x80, RDW_UPDATENOW = 0x100, RDW_FRAME = 0x400;
BOOL RedrawWindow(HWND Window, const TRect* Rect, UINT Flags);
// The invalid region's bounds (empty when valid).
BOOL GetUpdateRect(HWND Window, TRect* Rect);
struct TPaintStruct {
  HDC DC = nullptr;
  TRect Paint;
};
// Validates the invalid region and answers a DC clipped to it.
HDC BeginPaint(HWND Window, TPaintStruct& Paint);
void EndPaint(HWND Window, const TPaintStruct& Paint);
// Scroll bars with the platform's rules (32-bit record).

Integer SetScrollInfo(HWND Window, Integer Bar, const TScrollInfo& Info, BOOL Redraw);
BOOL GetScrollInfo(HWND Window, Integer Bar, TScrollInfo& Info);
// Whether the bar takes room now (its style asks for it and it can scroll).
bool ScrollBarShown(HWND Window, Integer Bar);
// The platform's metrics at 96 DPI, scaled to Dpi.
Integer GetSystemMetricsForDpi(Integer Index, Integer Dpi);
Integer MulDiv(Integer Number, Integer Numerator, Integer Denominator);

// Hidden message windows: the method gets every message sent or posted.
HWND CreateMessageWindow(std::function<void(TMessage&)> Method);
void DestroyMessageWindow(HWND Window);
// Sends a message to every hidden message window (the platform's
// broadcasts, such as WM_SETTINGCHANGE).
void SendToMessageWindows(UINT Msg, WPARAM W, LPARAM L);
