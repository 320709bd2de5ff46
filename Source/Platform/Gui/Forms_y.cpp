// Forms: top-level windows, modal loops, tab order, monitors and DPI.
#include <xcb/xcb.h>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <string>

#include "Platform/Gui/ApplicationEvents_y.h"
#include "Platform/Gui/Controls_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/WindowInternal_y.h"

namespace {
std::vector<TForm*>& LiveForms() {
  static std::vector<TForm*> F;
  return F;
}

// An atom of the X server by name; XCB_ATOM_NONE when the server has none
// of that name.
xcb_atom_t InternAtom(xcb_connection_t* C, const char* Name) {
  xcb_intern_atom_reply_t* R =
      xcb_intern_atom_reply(C, xcb_intern_atom(C, 0, static_cast<uint16_t>(std::strlen(Name)), Name), nullptr);
  const xcb_atom_t Atom = R ? R->atom : xcb_atom_t(XCB_ATOM_NONE);
  free(R);
  return Atom;
}

// Whether a window manager runs that maximises windows on request: it
// announces itself on the root window (_NET_SUPPORTING_WM_CHECK) and its
// _NET_SUPPORTED lists both maximised states (X11 only).
bool WindowManagerMaximises() {
  auto* X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!X11 || !X11->connection()) return false;
  xcb_connection_t* C = X11->connection();
  const xcb_window_t Root = xcb_setup_roots_iterator(xcb_get_setup(C)).data->root;
  // The property outlives a window manager that ended: its window must
  // still exist.
  const xcb_atom_t Check = InternAtom(C, "_NET_SUPPORTING_WM_CHECK");
  xcb_get_property_reply_t* P =
      xcb_get_property_reply(C, xcb_get_property(C, 0, Root, Check, XCB_ATOM_WINDOW, 0, 1), nullptr);
  const bool HasCheck = P && P->format == 32 && xcb_get_property_value_length(P) == 4;
  const xcb_window_t WM = HasCheck ? *static_cast<const xcb_window_t*>(xcb_get_property_value(P))
                                   : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
  free(P);
  if (WM == XCB_WINDOW_NONE) return false;
  xcb_get_geometry_reply_t* G = xcb_get_geometry_reply(C, xcb_get_geometry(C, WM), nullptr);
  const bool Alive = G != nullptr;
  free(G);
  if (!Alive) return false;
  const xcb_atom_t Supported = InternAtom(C, "_NET_SUPPORTED"), Vert = InternAtom(C, "_NET_WM_STATE_MAXIMIZED_VERT"),
                   Horz = InternAtom(C, "_NET_WM_STATE_MAXIMIZED_HORZ");
  xcb_get_property_reply_t* R =
      xcb_get_property_reply(C, xcb_get_property(C, 0, Root, Supported, XCB_ATOM_ATOM, 0, 4096), nullptr);
  if (!R) return false;
  bool HasVert = false, HasHorz = false;
  const auto* Atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(R));
  for (int I = 0, N = xcb_get_property_value_length(R) / 4; R->format == 32 && I < N; ++I) {
    HasVert |= Atoms[I] == Vert;
    HasHorz |= Atoms[I] == Horz;
  }
  free(R);
  return HasVert && HasHorz;
}
}  // namespace

Integer FormCount() { return static_cast<Integer>(LiveForms().size()); }
TForm* Forms(Integer Index) { return LiveForms()[static_cast<size_t>(Index)]; }

TForm::TForm(TWinControl* Owner) : TWinControl(nullptr) {
  (void)Owner;  // forms are owned by whoever made them
  LiveForms().push_back(this);
  SetVisible(false);
  SetBounds(0, 0, 320, 240);
}

TForm::~TForm() noexcept {
  std::erase(LiveForms(), this);
  _ActiveControl = nullptr;
  if (_InModalLoop) _ModalResult = mrCancel;
}

void TForm::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.Style = WS_POPUP;
}

namespace {
// Owner when it is a live top-level form other than Self.
TForm* LiveOwner(TForm* Owner, const TForm* Self) {
  if (!Owner || Owner == Self || Owner->Parent()) return nullptr;
  return std::find(LiveForms().begin(), LiveForms().end(), Owner) != LiveForms().end() ? Owner : nullptr;
}
}  // namespace

void TForm::CreateWnd() {
  TWinControl::CreateWnd();
  QWidget* W = Handle()->Widget;
  if (Parent()) {
    // A docked form is a child window of its host.
    W->setWindowFlags(Qt::Widget);
    W->setGeometry(Left(), Top(), Width(), Height());
    W->setVisible(Visible() && Parent()->HandleAllocated());
    return;
  }
  Qt::WindowFlags Flags = Qt::Window;
  if (_BorderStyle == bsNoneForm) Flags |= Qt::FramelessWindowHint;
  if (_BorderStyle == bsDialog) Flags = Qt::Dialog;
  if (_BorderStyle == bsToolWindow || _BorderStyle == bsSizeToolWin) Flags = Qt::Tool;
  // Qt writes WM_TRANSIENT_FOR for transient window types only: a plain
  // window given a transient parent would stay a window of its own, which
  // the window manager stacks below its owner once the owner is raised.
  if (_BorderStyle != bsDialog && LiveOwner(TransientOwner(), this)) Flags = Qt::Tool;
  if (_OwnFrame) Flags |= Qt::FramelessWindowHint;
  W->setWindowFlags(Flags);
  if (_StayOnTop) Flags |= Qt::WindowStaysOnTopHint;
  if (_ClickThrough) Flags |= Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus;
  W->setWindowFlags(Flags);
  W->setWindowTitle(ToQ(Text()));
  // A dialog frame cannot be sized by the user: its window keeps the size
  // the form gives it (the window manager then draws no resize handle and
  // offers no maximise).
  W->setProperty(FixedSizeWindowProperty, _BorderStyle == bsDialog);
  if (_BorderStyle == bsDialog) W->setFixedSize(std::max(0, Width()), std::max(0, Height()));
  W->setGeometry(Left(), Top(), Width(), Height());
  W->setVisible(false);
  ApplyStyles();
}

void TForm::SetParent(TWinControl* NewParent) {
  // Between a top-level window and a child window the window is made anew.
  if ((NewParent == nullptr) != (Parent() == nullptr) && HandleAllocated()) DestroyHandle();
  TWinControl::SetParent(NewParent);
}

void TForm::SetStayOnTop(bool Value) {
  if (Value == _StayOnTop) return;
  _StayOnTop = Value;
  if (!HandleAllocated() || Parent()) return;
  // A top-level window that exists on the screen changes the flag in
  // place: it keeps its children, place and state, and the window manager
  // is asked for its "above" state (_NET_WM_STATE_ABOVE).
  QWidget* W = Handle()->Widget;
  if (W && W->windowHandle()) {
    Qt::WindowFlags Flags = W->windowFlags();
    Flags.setFlag(Qt::WindowStaysOnTopHint, Value);
    W->overrideWindowFlags(Flags);
    W->windowHandle()->setFlags(Flags);
    return;
  }
  RecreateWnd();
}

void TForm::SetOwnFrame(bool Value) {
  if (Value == _OwnFrame) return;
  _OwnFrame = Value;
  if (HandleAllocated() && !Parent()) RecreateWnd();
}

void TForm::SetClickThrough(bool Value) {
  if (Value == _ClickThrough) return;
  _ClickThrough = Value;
  if (HandleAllocated() && !Parent()) RecreateWnd();
}

void TForm::SetAlphaBlend(bool On, uint8_t Value) {
  _AlphaBlend = On;
  _AlphaBlendValue = Value;
  ApplyStyles();
}

void TForm::SetFrameShape(Integer Width) {
  _FrameShape = std::max<Integer>(Width, 0);
  ApplyStyles();
}

bool CompositingManagerRunning() {
  auto* X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!X11 || !X11->connection()) return false;
  xcb_connection_t* C = X11->connection();
  // The screen number of the display name (":1.0"), 0 without one.
  std::string Screen = "0";
  if (const char* D = std::getenv("DISPLAY")) {
    const std::string S = D;
    const size_t Colon = S.rfind(':'), Dot = S.rfind('.');
    if (Dot != std::string::npos && Colon != std::string::npos && Dot > Colon) Screen = S.substr(Dot + 1);
  }
  const std::string Name = "_NET_WM_CM_S" + Screen;
  xcb_intern_atom_reply_t* A =
      xcb_intern_atom_reply(C, xcb_intern_atom(C, 1, static_cast<uint16_t>(Name.size()), Name.c_str()), nullptr);
  if (!A) return false;
  const xcb_atom_t Atom = A->atom;
  free(A);
  if (Atom == XCB_ATOM_NONE) return false;
  xcb_get_selection_owner_reply_t* O = xcb_get_selection_owner_reply(C, xcb_get_selection_owner(C, Atom), nullptr);
  const bool Running = O && O->owner != XCB_WINDOW_NONE;
  free(O);
  return Running;
}

// Alpha and shape of a top-level form's window.
void TForm::ApplyStyles() {
  if (!HandleAllocated() || Parent() || !Handle()->Widget) return;
  QWidget* W = Handle()->Widget;
  const uint8_t Alpha = _AlphaBlend ? _AlphaBlendValue : 255;
  W->setWindowOpacity(Alpha / 255.0);
  ApplyShape();
  // Fully transparent: unmapped, the form itself stays visible.
  const bool Mapped = Visible() && Alpha > 0;
  if (W->isVisible() != Mapped && Visible()) {
    if (Mapped) BeforeMap();
    W->setVisible(Mapped);
  }
}

void TForm::ApplyShape() {
  if (!HandleAllocated() || Parent() || !Handle()->Widget) return;
  QWidget* W = Handle()->Widget;
  const bool Shaped = _FrameShape > 0 && !CompositingManagerRunning();
  if (Shaped && Width() > 2 * _FrameShape && Height() > 2 * _FrameShape)
    W->setMask(QRegion(0, 0, Width(), Height()) -
               QRegion(_FrameShape, _FrameShape, Width() - 2 * _FrameShape, Height() - 2 * _FrameShape));
  else W->clearMask();
}

TMonitor TForm::Monitor() { return MonitorFromPoint(TPoint{Left() + Width() / 2, Top() + Height() / 2}); }

void TForm::RecheckMonitor() {
  if (HandleAllocated()) CheckFormMonitor(Handle());
}

void TForm::SetWindowState(TWindowState Value) {
  if (Value == _WindowState) return;
  if (_WindowState == wsNormal) _NormalBounds = BoundsRect();
  const TRect N = _NormalBounds;
  _WindowState = Value;
  if (Value == wsMaximized) {
    // The monitor of the normal rectangle decides where the window maximises.
    const TRect W = MonitorFromPoint(TPoint{(N.Left + N.Right) / 2, (N.Top + N.Bottom) / 2}).WorkareaRect;
    SetBounds(W.Left, W.Top, W.Right - W.Left, W.Bottom - W.Top);
  } else if (Value == wsNormal) {
    SetBounds(N.Left, N.Top, N.Right - N.Left, N.Bottom - N.Top);
  }
  ApplyWindowState();
}

void TForm::BeforeMap() {
  if (!HandleAllocated() || Parent() || !Handle()->Widget) return;
  QWidget* W = Handle()->Widget;
  // The owner's window is named before the map, where Qt writes the
  // transient property (a change on a mapped window is not sent).
  if (TForm* Owner = LiveOwner(TransientOwner(), this);
      Owner && Owner->HandleAllocated() && Owner->Handle()->Widget && W->windowType() == Qt::Tool) {
    W->winId();
    QWidget* Top = Owner->Handle()->Widget->window();
    Top->winId();
    if (W->windowHandle()) W->windowHandle()->setTransientParent(Top->windowHandle());
  }
  const TRect N = _NormalBounds;
  Handle()->MaximisePending = false;
  if (_WindowState == wsMaximized && N.Right > N.Left && N.Bottom > N.Top && WindowManagerMaximises()) {
    // The widget alone takes the normal geometry: the form keeps the
    // maximised bounds its children are laid out in.
    W->setGeometry(N.Left, N.Top, N.Right - N.Left, N.Bottom - N.Top);
    Handle()->MaximisePending = true;
  }
  ApplyWindowState();
}

void TForm::Remapped() {
  if (!HandleAllocated() || Parent() || !Handle()->Widget) return;
  auto* X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!X11 || !X11->connection()) return;
  QWidget* Top = Handle()->Widget->window();
  const auto OwnerWindow = static_cast<xcb_window_t>(Top->winId());
  xcb_connection_t* C = X11->connection();
  if (_WindowState == wsMaximized && Handle()->MaximisePending) {
    // The window manager clears the state of a window that leaves the
    // screen, and may do so after the toolkit wrote it for the new map: the
    // maximise is asked for again as a task bar asks for it (a no-op where
    // the map took the state).
    xcb_client_message_event_t E{};
    E.response_type = XCB_CLIENT_MESSAGE;
    E.format = 32;
    E.window = OwnerWindow;
    E.type = InternAtom(C, "_NET_WM_STATE");
    E.data.data32[0] = 1;  // add
    E.data.data32[1] = InternAtom(C, "_NET_WM_STATE_MAXIMIZED_VERT");
    E.data.data32[2] = InternAtom(C, "_NET_WM_STATE_MAXIMIZED_HORZ");
    E.data.data32[3] = 1;  // from an application
    const xcb_window_t Root = xcb_setup_roots_iterator(xcb_get_setup(C)).data->root;
    xcb_send_event(C, 0, Root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&E));
  }
  for (TForm* F : std::vector<TForm*>(LiveForms())) {
    if (F == this || LiveOwner(F->TransientOwner(), F) != this || !F->HandleAllocated() || !F->Handle()->Widget)
      continue;
    QWidget* W = F->Handle()->Widget;
    if (W->windowType() != Qt::Tool || !W->isVisible()) continue;
    if (W->windowHandle()) W->windowHandle()->setTransientParent(Top->windowHandle());
    // Qt writes the property only when it maps a window; the request goes
    // after the owner's map on the same connection, so the window manager
    // reads it with the owner managed again.
    const auto Window = static_cast<xcb_window_t>(W->winId());
    xcb_change_property(C, XCB_PROP_MODE_REPLACE, Window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                        &OwnerWindow);
    // The owner's new map put it on top of the stack, above the window
    // that belongs to it: the window is raised again (a request the window
    // manager carries out on its frame).
    const uint32_t Above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(C, Window, XCB_CONFIG_WINDOW_STACK_MODE, &Above);
  }
  xcb_flush(C);
}

void TForm::ApplyWindowState() {
  if (!HandleAllocated() || !Handle()->Widget) return;
  QWidget* W = Handle()->Widget;
  const Qt::WindowStates Want = _WindowState == wsMaximized   ? Qt::WindowMaximized
                                : _WindowState == wsMinimized ? Qt::WindowMinimized
                                                              : Qt::WindowNoState;
  if ((W->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) != Want) W->setWindowState(Want);
}

namespace {
TWindowState FormStateOf(Qt::WindowStates S) {
  return (S & Qt::WindowMinimized) ? wsMinimized : (S & Qt::WindowMaximized) ? wsMaximized : wsNormal;
}

// The state the window system holds for a top-level window at this moment.
// On X11 the window manager's _NET_WM_STATE is read from the server: a
// maximise or a restore reaches the program as a new geometry and a state
// change in either order, and Qt reports the state only when its own event
// for it comes.
Qt::WindowStates WindowSystemState(QWidget* Widget) {
  auto* X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!X11 || !X11->connection() || !Widget->testAttribute(Qt::WA_WState_Created)) return Widget->windowState();
  xcb_connection_t* C = X11->connection();
  struct TyAtoms {
    xcb_connection_t* Connection = nullptr;
    xcb_atom_t State = 0, Vert = 0, Horz = 0, Hidden = 0;
  };
  static TyAtoms A;
  if (A.Connection != C)
    A = TyAtoms{C, InternAtom(C, "_NET_WM_STATE"), InternAtom(C, "_NET_WM_STATE_MAXIMIZED_VERT"),
                InternAtom(C, "_NET_WM_STATE_MAXIMIZED_HORZ"), InternAtom(C, "_NET_WM_STATE_HIDDEN")};
  xcb_get_property_reply_t* R = xcb_get_property_reply(
      C, xcb_get_property(C, 0, static_cast<xcb_window_t>(Widget->winId()), A.State, XCB_ATOM_ATOM, 0, 64), nullptr);
  if (!R) return Widget->windowState();
  bool Vert = false, Horz = false, Hidden = false;
  const auto* Atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(R));
  for (int I = 0, N = xcb_get_property_value_length(R) / 4; R->format == 32 && I < N; ++I) {
    Vert |= Atoms[I] == A.Vert;
    Horz |= Atoms[I] == A.Horz;
    Hidden |= Atoms[I] == A.Hidden;
  }
  free(R);
  // A window the window manager hides keeps its maximised state beside it;
  // the form is minimised then.
  Qt::WindowStates S = Qt::WindowNoState;
  if (Vert && Horz) S |= Qt::WindowMaximized;
  if (Hidden) S |= Qt::WindowMinimized;
  return S;
}

// The state a form's window is in now, taken over by the form. Leaving the
// normal state keeps the bounds the form had in it, so this runs before the
// form takes the geometry of the new state.
void FollowState(TForm* F, TWindowState Now, TRect& NormalBounds, TWindowState& State) {
  if (Now == State) return;
  if (State == wsNormal) NormalBounds = F->BoundsRect();
  State = Now;
}

// Whether a pointer button is held now. On X11 the server is asked: while
// the user drags a window's frame the window manager holds the pointer and
// the program sees no button event.
bool PointerButtonHeld() {
  auto* X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (X11 && X11->connection()) {
    xcb_connection_t* C = X11->connection();
    const xcb_window_t Root = xcb_setup_roots_iterator(xcb_get_setup(C)).data->root;
    xcb_query_pointer_reply_t* R = xcb_query_pointer_reply(C, xcb_query_pointer(C, Root), nullptr);
    const bool Held =
        R && (R->mask & (XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2 | XCB_KEY_BUT_MASK_BUTTON_3));
    free(R);
    return Held;
  }
  return GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0 || GetKeyState(VK_MBUTTON) < 0;
}

// The user's move or resize of a window (its frame dragged with a button
// held) has no begin or end on X11: the first change of the drag opens the
// form's size-move bracket (WM_ENTERSIZEMOVE), and it closes
// (WM_EXITSIZEMOVE) once the button is up and no change has come for
// SizeMoveQuiet ms. A maximise, a restore or a move without the pointer
// (a program's request) is no drag and opens none.
constexpr uint64_t SizeMoveQuiet = 200;
constexpr UINT SizeMoveCheck = 50;

void NoteSystemSizeMove(TyNativeWindow* W) {
  W->LastSystemSizeMove = GetTickCount64();
  if (W->SizeMoveTimer) return;
  const uint64_t Serial = W->Serial;
  W->SizeMoveTimer = SetTimer(nullptr, 0, SizeMoveCheck, [W, Serial](UINT ID) {
    if (!IsWindow(W) || W->Serial != Serial) {
      KillTimer(nullptr, ID);
      return;
    }
    if (GetTickCount64() - W->LastSystemSizeMove < SizeMoveQuiet || PointerButtonHeld()) return;
    KillTimer(nullptr, ID);
    W->SizeMoveTimer = 0;
    SendToWindow(W, WM_EXITSIZEMOVE, 0, 0);
  });
  SendToWindow(W, WM_ENTERSIZEMOVE, 0, 0);
}
}  // namespace

// The state the window system gave the window (the user's maximise button,
// the window manager's minimise), taken over by the form.
void FollowWindowState(TyNativeWindow* W) {
  auto* F = dynamic_cast<TForm*>(W ? W->Control : nullptr);
  if (!F || !W->Widget) return;
  FollowState(F, FormStateOf(W->Widget->windowState()), F->_NormalBounds, F->_WindowState);
}

void TForm::Show() {
  HandleNeeded();
  SetVisible(true);
  QWidget* W = Handle()->Widget;
  if (Parent()) {
    DoShow();
    return;
  }
  ApplyWindowState();
  const bool Hidden = _AlphaBlend && _AlphaBlendValue == 0;
  if (!Hidden && !W->isVisible()) BeforeMap();
  if (!Hidden) W->setVisible(true);
  ApplyStyles();
  if (!_ClickThrough && !Hidden) {
    W->raise();
    W->activateWindow();
  }
  DoShow();
  CheckFormMonitor(Handle());
}

void TForm::Close() {
  DoClose();
  if (_InModalLoop) {
    if (_ModalResult == mrNone) SetModalResult(mrCancel);
    return;
  }
  Hide();
}

void TForm::SetModalResult(TModalResult Value) {
  _ModalResult = Value;
  WakeEventLoop();
}

namespace {
// A window remembered across a modal loop: its handle and serial, so that a
// window destroyed (or made anew) meanwhile is never touched again.
struct TyWindowMark {
  HWND Window = nullptr;
  uint64_t Serial = 0;
  static TyWindowMark Of(TWinControl* C) {
    if (!C || !C->HandleAllocated()) return {};
    return {C->Handle(), C->Handle()->Serial};
  }
  TWinControl* Control() const { return IsWindow(Window) && Window->Serial == Serial ? Window->Control : nullptr; }
};

// The form whose top-level window is the active one, if any.
TForm* ActiveTopForm() {
  auto* W = dynamic_cast<TyWindowWidget*>(QApplication::activeWindow());
  return W && IsWindow(W->Owner) ? dynamic_cast<TForm*>(W->Owner->Control) : nullptr;
}
}  // namespace

// After a modal form hides, the window that was active before it becomes
// active again and its focused control gets the keyboard back: without this
// the focus stays with a control of the hidden form and keys typed next are
// lost. Nothing moves when the focus has gone on to a control of another
// shown form meanwhile, or when the earlier window is gone or hidden.
static void RestoreFocusAfterModal(TForm* Modal, const TyWindowMark& HadFocus, const TyWindowMark& WasActive) {
  TWinControl* C = HadFocus.Control();
  TForm* F = C ? C->ParentForm() : nullptr;
  if (!F) F = dynamic_cast<TForm*>(WasActive.Control());
  if (!F || F == Modal || !F->HandleAllocated() || !F->Handle()->Widget || !F->Handle()->Widget->isVisible()) return;
  TWinControl* Now = FocusedControl();
  if (Now && Now->ParentForm() != Modal && Now->ParentForm() != F) return;
  QWidget* Top = F->Handle()->Widget->window();
  if (!QApplication::activeWindow() || QApplication::activeWindow() != Top) Top->activateWindow();
  if (C && C->CanFocus() && Now != C && (!Now || Now->ParentForm() == Modal)) C->SetFocus();
}

TModalResult TForm::ShowModal() {
  HandleNeeded();
  _ModalResult = mrNone;
  const TyWindowMark HadFocus = TyWindowMark::Of(FocusedControl());
  const TyWindowMark WasActive = TyWindowMark::Of(ActiveTopForm());
  QWidget* W = Handle()->Widget;
  W->setWindowModality(Qt::ApplicationModal);
  Show();
  _InModalLoop = true;
  RunLoopUntil([this] { return _ModalResult != mrNone; });
  _InModalLoop = false;
  const TModalResult Result = _ModalResult;
  // Hidden first: Qt takes a window off its list of modal windows when it
  // hides, by the modality it has then; a modality changed while visible
  // would leave the list pointing at the window after it is freed.
  Hide();
  if (HandleAllocated()) Handle()->Widget->setWindowModality(Qt::NonModal);
  DoHide();
  RestoreFocusAfterModal(this, HadFocus, WasActive);
  return Result;
}

void TForm::SetActiveControl(TWinControl* Control) {
  _ActiveControl = Control;
  if (Control && Control->CanFocus()) Control->SetFocus();
}

// The form's tab-stop controls in tab order, depth first.
static void TabList(TWinControl* C, std::vector<TWinControl*>& Out) {
  for (Integer I = 0; I < C->ControlCount(); ++I) {
    TWinControl* X = C->Controls(I);
    if (X->TabStop() && X->CanFocus()) Out.push_back(X);
    TabList(X, Out);
  }
}

void TForm::SelectNext(TWinControl* Current, bool Forward) {
  std::vector<TWinControl*> L;
  TabList(this, L);
  if (L.empty()) return;
  auto It = std::find(L.begin(), L.end(), Current);
  size_t I = It == L.end() ? (Forward ? L.size() - 1 : 0) : static_cast<size_t>(It - L.begin());
  I = Forward ? (I + 1) % L.size() : (I + L.size() - 1) % L.size();
  L[I]->SetFocus();
}

void TForm::MouseWheelHandler(TMessage& Message) {
  TWinControl* Target = FocusedControl();
  if (!Target || Target->ParentForm() != this) Target = this;
  Message.Result = Target->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
}

void TForm::ChangeScale(Integer M, Integer D) {
  Font().setHeight(MulDiv(Font().getHeight(), M, D));
  ScaleChildren(M, D);
  FontChanged();
}

void TForm::ScaleControlsForDpi(Integer NewPPI) { ChangeScale(NewPPI, CurrentPPI); }

void TForm::ScaleForPPI(Integer NewPPI) {
  if (NewPPI <= 0 || NewPPI == CurrentPPI) return;
  DisableAlign();
  ScaleControlsForDpi(NewPPI);
  CurrentPPI = NewPPI;
  Font().setPixelsPerInch(NewPPI);
  EnableAlign();
}

void TForm::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_DPICHANGED: {
      // The class library's handling: scale to the new DPI, then take the
      // suggested rectangle.
      ScaleForPPI(HiWord(M.WParam));
      if (const auto* R = reinterpret_cast<const TRect*>(M.LParam))
        SetBounds(R->Left, R->Top, R->Right - R->Left, R->Bottom - R->Top);
      return;
    }
    case CM_DIALOGKEY:
      if (M.WParam == VK_TAB) {
        SelectNext(FocusedControl(), (GetKeyState(VK_SHIFT) & 0x8000) == 0);
        M.Result = 1;
        return;
      }
      break;
    case WM_CLOSE:
      Close();
      return;
    case WM_SIZE:
      // A shaped window keeps its frame shape at every size.
      if (_FrameShape > 0) ApplyShape();
      break;
    case WM_NCLBUTTONDOWN:
      // A press on the frame a top-level form draws itself: its caption
      // moves the window, its borders size it (the window manager does
      // both).
      if (!Parent() && HandleAllocated() && Handle()->Widget && Handle()->Widget->windowHandle()) {
        QWindow* Window = Handle()->Widget->windowHandle();
        Qt::Edges Edges;
        switch (static_cast<Integer>(M.WParam)) {
          case HTLEFT:
            Edges = Qt::LeftEdge;
            break;
          case HTRIGHT:
            Edges = Qt::RightEdge;
            break;
          case HTTOP:
            Edges = Qt::TopEdge;
            break;
          case HTBOTTOM:
            Edges = Qt::BottomEdge;
            break;
          case HTTOPLEFT:
            Edges = Qt::TopEdge | Qt::LeftEdge;
            break;
          case HTTOPRIGHT:
            Edges = Qt::TopEdge | Qt::RightEdge;
            break;
          case HTBOTTOMLEFT:
            Edges = Qt::BottomEdge | Qt::LeftEdge;
            break;
          case HTBOTTOMRIGHT:
            Edges = Qt::BottomEdge | Qt::RightEdge;
            break;
          default:
            break;
        }
        if (static_cast<Integer>(M.WParam) == HTCAPTION) Window->startSystemMove();
        else if (Edges) Window->startSystemResize(Edges);
      }
      return;
    case WM_PAINT:
      // A form's window class carries its colour as background brush: the
      // invalid part is erased (WM_ERASEBKGND, which fills Color unless the
      // brush is clear) before it is validated, so the form shows its own
      // colour between its controls and not the surface's initial white.
      if (HandleAllocated() && !M.WParam) {
        TPaintStruct PS;
        HDC DC = BeginPaint(Handle(), PS);
        if (DC && PS.Paint.Right > PS.Paint.Left && PS.Paint.Bottom > PS.Paint.Top)
          Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
        EndPaint(Handle(), PS);
        return;
      }
      break;
    default:
      break;
  }
  TWinControl::WndProc(M);
}

// Follows the window's geometry; raises the emulated DPI change when a shown
// form has come to a monitor of another DPI.
void CheckFormMonitor(TyNativeWindow* W) {
  auto* F = dynamic_cast<TForm*>(W ? W->Control : nullptr);
  if (!F || !W->Widget || !W->Widget->isVisible()) return;
  // Position and size both: a window the user or the window manager resized
  // keeps the size it was given (the form's children realign to it).
  const QRect G = W->Widget->geometry();
  if (W->MaximisePending) {
    // Mapped at the normal bounds and maximised by the window manager: a
    // geometry of the normal size (the mapping, a placement, a move before
    // its resize) is not the form's while the window manager holds the
    // window maximised; its maximised geometry, or the state left, ends the
    // wait.
    const TRect N = F->_NormalBounds;
    const bool NormalSize = G.width() == N.Right - N.Left && G.height() == N.Bottom - N.Top;
    if (F->_WindowState == wsMaximized && NormalSize && (WindowSystemState(W->Widget) & Qt::WindowMaximized)) return;
    W->MaximisePending = false;
  }
  if (G.left() != F->Left() || G.top() != F->Top() || G.width() != F->Width() || G.height() != F->Height()) {
    // The window system moved or resized the window: its state first, so a
    // maximised geometry never becomes the normal bounds; the form's own
    // changes reach here with the geometry already taken.
    if (!F->Parent()) {
      const TWindowState Before = F->_WindowState;
      FollowState(F, FormStateOf(WindowSystemState(W->Widget)), F->_NormalBounds, F->_WindowState);
      if (W->SizeMoveTimer || (Before == wsNormal && F->_WindowState == wsNormal && PointerButtonHeld()))
        NoteSystemSizeMove(W);
    }
    F->SetBounds(G.left(), G.top(), G.width(), G.height());
  }
  const Integer Dpi = F->Monitor().PixelsPerInch;
  if (Dpi == F->CurrentPPI) return;
  const TRect Suggested{F->Left(), F->Top(), F->Left() + MulDiv(F->Width(), Dpi, F->CurrentPPI),
                        F->Top() + MulDiv(F->Height(), Dpi, F->CurrentPPI)};
  F->Perform(WM_DPICHANGED, (static_cast<WPARAM>(Dpi) << 16) | static_cast<WPARAM>(Dpi),
             reinterpret_cast<LPARAM>(&Suggested));
}
