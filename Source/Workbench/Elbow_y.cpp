/*
 * Lines up windows along one axis of a frame, with the gaps between them serving as drop targets
 * and splitters. Docking and undocking arrive as events of the hosts: the frame has the layout
 * compute sizes from the present hosts and the windows' rules, then adds or removes hosts, then
 * places them. A splitter lives from button down to button up and shifts length between two
 * neighbours. After a finished move the shared listener nests the window in a new box if the
 * parent window asks for it, or hides a window whose frame has become empty; one flag keeps it
 * from reacting to its own moves.
 */
#include "Workbench/Elbow_y.h"

#include "Controls/Form_y.h"
#include "Controls/NoFlicker_y.h"
#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/KeyHooks_y.h"
#include "System/Exceptions_y.h"
#include "Workbench/DockPreview_y.h"
#include "Workbench/WindowManager_y.h"

namespace {

constexpr int PalBorder = 92;
// The drop bands (not scaled): at the frame's edges, and each side of an
// inner gap.
constexpr Integer EdgeBand = 48, InnerBand = 24;

Ref<IyDockHostGeometry2D> Rules2D(Ref<IyDockHostGeometry> X, Ref<IyDockHostGeometry> Y) {
  return New<CyDockHostGeometry2D>(std::move(X), std::move(Y));
}

// The splitter's line: a click-through, stay-on-top strip over the gap's
// place (the hosts cover the frame's own surface).
class TSplitterLine : public TForm {
 public:
  TSplitterLine() : TForm(nullptr) {
    SetBorderStyle(bsNoneForm);
    SetStayOnTop(true);
    SetClickThrough(true);
    SetColor(RGB(64, 64, 64));
  }
};

}  // namespace

// ---- the splitter ----

CyElbowSplitter::CyElbowSplitter(TyDockHostDirection Direction, TyElbow*, Ref<CyDockHostWrapper> DockHostWrapper,
                                 Integer XorY_Min, Integer XorY_Max, Integer XorY_Start)
    : _Direction(Direction),
      _DockHostWrapper(std::move(DockHostWrapper)),
      _XorY_Min(XorY_Min),
      _XorY_Max(XorY_Max),
      _XorY_Start(XorY_Start),
      _XorY_(XorY_Start),
      _Line(std::make_unique<TSplitterLine>()) {
  // Escape cancels; other keys go on to whoever had them. A key hook (not
  // the focused control's handler) so that a control destroyed meanwhile
  // is never called back.
  _KeyHook = AddKeyHook([this](const TyKeyHookEvent& Key) {
    // A start of -1 marks a drag already cancelled. The splitter still exists until the button
    // comes up, and a second Escape then goes on to others.
    if (!Key.Press || Key.VirtualKey != VK_ESCAPE || _XorY_Start == -1) return false;
    Cancel();
    return true;
  });
  DrawSplitter();
}

CyElbowSplitter::~CyElbowSplitter() {
  // The hook captures this object, so it has to go before the members do.
  RemoveKeyHook(_KeyHook);
  _Line->SetVisible(false);
}

void CyElbowSplitter::DrawSplitter() {
  TForm* L = _Line.get();
  if (_XorY_Start == -1) {
    L->SetVisible(false);
    return;
  }
  TyDockHost* Gap = _DockHostWrapper->getDockHost();
  const TPoint O = Gap->ClientToScreen(TPoint{0, 0});
  // The gap itself stays put during the drag and only the line moves: a start at 2 and a pointer
  // at 42 draw it 40 px further on.
  const Integer Shift = _XorY_ - _XorY_Start;
  TRect R{O.X, O.Y, O.X + Gap->Width(), O.Y + Gap->Height()};
  if (_Direction == dirHorizontal) R.Left += Shift, R.Right += Shift;
  else R.Top += Shift, R.Bottom += Shift;
  // At least 1 px each way, so that a gap squeezed to nothing still gives a line.
  L->SetBounds(R.Left, R.Top, std::max(1, R.Right - R.Left), std::max(1, R.Bottom - R.Top));
  if (!L->Visible()) L->Show();
}

void CyElbowSplitter::MoveTo(Integer X, Integer Y) {
  const Integer C = _Direction == dirHorizontal ? X : Y;
  // std::clamp requires a lower bound that is not above the upper one, hence the inner maximum.
  _XorY_ = std::clamp(C, _XorY_Min, std::max(_XorY_Min, _XorY_Max));
  DrawSplitter();
}

void CyElbowSplitter::Cancel() {
  // Later moves still change _XorY_, but with this mark DrawSplitter keeps the line hidden and
  // EndSplitter applies nothing.
  _XorY_Start = -1;
  DrawSplitter();
}

// ---- the frame ----

TyElbow::TyElbow(TWinControl* Owner) : TWinControl(Owner) {
  _DockHostWrappers = New<CyDockHostWrappers>();
  _Layout = New<CyElbowLayout>();
  // An empty frame keeps one host, which takes the first drop.
  _DockHostWrappers->InsertAtBegin(CreateDockHost());
}

TyElbow::~TyElbow() noexcept {
  // The splitter holds a reference to a gap's wrapper, so it is let go before the hosts.
  _Splitter = nullptr;
  while (_DockHostWrappers->getCount() > 0) _DockHostWrappers->Remove(0);
}

TyElbow* FindElbow(TWinControl* Control) {
  if (!Control) return nullptr;
  // Looks at direct children only; a frame deeper down is not found.
  for (Integer I = 0; I < Control->ControlCount(); ++I)
    if (auto* E = dynamic_cast<TyElbow*>(Control->Controls(I))) return E;
  return nullptr;
}

// Makes a host and routes its events to the frame. The lambdas capture this frame, so a host must
// not call back once the frame is gone. The host has empty bounds until setDockHostABCs places it.
Ref<CyDockHostWrapper> TyElbow::CreateDockHost() {
  auto* H = new TyDockHost(nullptr);
  H->SetParent(this);
  H->SetBounds(0, 0, 0, 0);
  H->OnChanged = [this](TyDockHost* S) { DockHostChangedEvent(S); };
  H->OnDockDrop = [this](TDockSite* S, TDragDockObject* Source, Integer X, Integer Y) {
    DockHostDockDropEvent(S, Source, X, Y);
  };
  H->OnDockOver = [this](TDockSite* S, TDragDockObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
    DockHostDockOverEvent(S, Source, X, Y, State, Accept);
  };
  H->OnGetSiteInfo = [this](TDockSite* S, TWinControl* Client, TRect& Influence, TPoint P, bool& CanDock) {
    DockHostGetSiteInfoEvent(S, Client, Influence, P, CanDock);
  };
  H->OnManualFloat = [this](TyDockHost* S) { DockHostManualFloatEvent(S); };
  H->OnMouseDown = [this](TDockSite* S, Integer B, TShiftState Shift, Integer X, Integer Y) {
    DockHostMouseDownEvent(S, B, Shift, X, Y);
  };
  H->OnMouseMove = [this](TDockSite* S, TShiftState Shift, Integer X, Integer Y) {
    DockHostMouseMoveEvent(S, Shift, X, Y);
  };
  H->OnMouseUp = [this](TDockSite* S, Integer B, TShiftState Shift, Integer X, Integer Y) {
    DockHostMouseUpEvent(S, B, Shift, X, Y);
  };
  H->OnUndock = [this](TDockSite* S, TWinControl* Client, TDockSite* NewTarget, bool& Allow) {
    DockHostUndockEvent(S, Client, NewTarget, Allow);
  };
  return New<CyDockHostWrapper>(H);
}

Integer TyElbow::D0() { return CyDPIExpert::AdjustValue(this, 0); }
Integer TyElbow::D5() { return CyDPIExpert::AdjustValue(this, 5); }

Integer TyElbow::getWidthOrHeight(TyDockHostDirection D) {
  const TRect R = ClientRect();
  return D == dirHorizontal ? R.Right - R.Left : R.Bottom - R.Top;
}

Integer TyElbow::IndexOf(TWinControl* Sender, StringView Unit) {
  Integer Index = -1;
  constexpr Integer AssertDockHostKnown = 1;
  // Raises for a control outside this frame's hosts, so callers use the index without checking it
  // for -1.
  if (!_DockHostWrappers->Find(FindEnclosingDockHost(Sender), Index)) RaiseAssertion(Unit, AssertDockHostKnown);
  return Index;
}

Ref<CyDockHostABCs> TyElbow::getDockHostABCs() {
  auto S = New<CyDockHostABCs>();
  for (Integer I = 0; I < _DockHostWrappers->getCount(); ++I)
    S->InsertAtEnd(New<CyDockHostABC>(_DockHostWrappers->getDockHostWrappers(I)->getWidthOrHeight(_Direction)));
  return S;
}

// Callers pass a host, a drop site or a window still being dragged. The fallback rule makes the
// host flexible with no minimum, so it shares in spare room.
Ref<IyDockHostGeometry> TyElbow::getDockHostGeometry(TWinControl* Object_) {
  TyDockingWindow* W = AsDockingWindow(FindDockHostWindow(Object_));
  if (!W) return MakeGeometry(0, -1);
  return W->getGeometry2D()->getGeometry(_Direction);
}

Ref<CyDockHostGeometries> TyElbow::getDockHostGeometries() {
  auto G = New<CyDockHostGeometries>();
  const Integer N = _DockHostWrappers->getCount();
  if (N == 1) {
    // A lone host sits at index 0, where Stretch expects a gap and gives it the size -1. That size
    // is not used: setDockHostABCs gives a lone host the whole client area.
    G->InsertAtEnd(MakeGeometry(0, -1));
    return G;
  }
  for (Integer I = 0; I < N; ++I)
    G->InsertAtEnd(I % 2 == 0 ? MakeGeometry(D5(), D5())
                              : getDockHostGeometry(_DockHostWrappers->getDockHostWrappers(I)->getDockHost()));
  // The loop gave the edge gaps the inner width; this corrects them. Five hosts at 96 DPI end up
  // with gap rules of 0, 5 and 0.
  G->setDockHostGeometries(0, MakeGeometry(D0(), D0()));
  G->setDockHostGeometries(N - 1, MakeGeometry(D0(), D0()));
  return G;
}

Ref<CyDockHostAreas> TyElbow::getDockHostAreas() {
  auto S = getDockHostABCs();
  const TRect C = ClientRect();
  return New<CyDockHostAreas>(*S, _Direction, C.Right - C.Left, C.Bottom - C.Top);
}

// Sizes are matched to hosts by index, so a caller that docks or undocks must add or remove hosts
// before calling this.
void TyElbow::setDockHostABCs(CyDockHostABCs& Sizes) {
  const TRect C = ClientRect();
  const Integer W = C.Right - C.Left, H = C.Bottom - C.Top;
  const Integer N = _DockHostWrappers->getCount();
  if (N == 1) {
    const auto Wr = _DockHostWrappers->getDockHostWrappers(0);
    Wr->SetBounds(0, 0, W, H);
    Wr->setCursor(crDefault);
  } else {
    CyDockHostAreas Areas(Sizes, _Direction, W, H);
    for (Integer I = 0; I < N && I < Areas.getCount(); ++I) {
      const auto A = Areas.getDockHostAreas(I);
      const auto Wr = _DockHostWrappers->getDockHostWrappers(I);
      Wr->SetBounds(A->Left, A->Top, A->Width, A->Height);
      Wr->setCursor(I % 2 == 0 ? (_Direction == dirHorizontal ? crSizeWE : crSizeNS) : crDefault);
    }
    // The loop gave the edge gaps a resize cursor too, but DockHostMouseDownEvent starts no
    // splitter there.
    _DockHostWrappers->getDockHostWrappers(0)->setCursor(crDefault);
    _DockHostWrappers->getDockHostWrappers(N - 1)->setCursor(crDefault);
  }
  // The windows' rules across the axis follow the frame's size.
  for (Integer I = 0; I < N; ++I) {
    TyDockingWindow* D = AsDockingWindow(_DockHostWrappers->getDockHostWrappers(I)->getWindow());
    if (!D) continue;
    // The minimum is kept and only the preference follows: in a horizontal frame 600 px high each
    // window gets 600 as its height preference.
    const auto G = D->getGeometry2D();
    if (_Direction == dirHorizontal)
      D->setGeometry2D(Rules2D(G->getGeometryX(), MakeGeometry(G->getGeometryY()->getMin(), Height())));
    else D->setGeometry2D(Rules2D(MakeGeometry(G->getGeometryX()->getMin(), Width()), G->getGeometryY()));
  }
}

void TyElbow::setBorder(bool Border) {
  if (_Border == Border) return;
  _Border = Border;
  // The edge is reserved in WM_NCCALCSIZE, so an existing window is made again to take the change.
  // Without a handle the flag is simply read later.
  if (HandleAllocated()) RecreateWnd();
}

void TyElbow::setDirection(TyDockHostDirection Direction) {
  if (_Direction == Direction) return;
  _Direction = Direction;
  // The direction has to change first, because sizes, rules and length are all read along
  // _Direction here.
  auto S = _Layout->Stretch(*getDockHostABCs(), *getDockHostGeometries(), getWidthOrHeight(_Direction));
  setDockHostABCs(*S);
}

void TyElbow::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_ERASEBKGND:
      // The hosts cover the client area, so erasing it would only show as flicker.
      M.Result = 1;
      return;
    case WM_NCCALCSIZE:
      TWinControl::WndProc(M);
      if (_Border && M.LParam) {
        const Integer B = CyDPIExpert::AdjustValue(this, 0);
        // LParam points either to a rectangle or to a structure that begins with one, so one cast
        // serves both forms of the message. The inset has to match the width painted in
        // WM_NCPAINT.
        auto* R = reinterpret_cast<TRect*>(M.LParam);
        R->Left += B, R->Top += B, R->Right -= B, R->Bottom -= B;
      }
      return;
    case WM_NCPAINT:
      TWinControl::WndProc(M);
      if (_Border) GetBorderRenderer().DrawBorder(this, ThemePalette()[PalBorder], CyDPIExpert::AdjustValue(this, 0));
      return;
    case WM_SIZE:
      TWinControl::WndProc(M);
      Realign();
      return;
    default:
      TWinControl::WndProc(M);
  }
}

void TyElbow::Realign() {
  auto S = _Layout->Stretch(*getDockHostABCs(), *getDockHostGeometries(), getWidthOrHeight(_Direction));
  setDockHostABCs(*S);
}

// Nil when the host holds no window, or holds a control that is not a TyWindow.
TyWindow* TyElbow::getDockedWindow(Integer Index) {
  return dynamic_cast<TyWindow*>(_DockHostWrappers->getDockHostWrappers(Index)->getWindow());
}

TSize TyElbow::getDockHostSize(Integer Index) {
  TyDockHost* H = _DockHostWrappers->getDockHostWrappers(Index)->getDockHost();
  return TSize{H->Width(), H->Height()};
}

void TyElbow::DockWindow(TWinControl* Window, Integer Index) {
  // The wrapper is kept instead of the index, because the drop handler inserts a gap in front of
  // the host and so moves it one place on.
  const auto Wr = _DockHostWrappers->getDockHostWrappers(Index);
  Wr->DockWindow(Window);
  // Docking may leave the host without this window; only a window really in place is reported.
  if (Wr->getDockHost()->Window() == Window) GetElbowEventListener().DoneDockEvent(Wr->getDockHost(), Window);
}

void TyElbow::UndockWindow(Integer Index) {
  const auto Wr = _DockHostWrappers->getDockHostWrappers(Index);
  Wr->UndockWindow();
  GetElbowEventListener().DoneUndockEvent(Wr->getDockHost());
}

void TyElbow::DockHostDockDropEvent(TDockSite* Sender, TDragDockObject* Source, Integer X, Integer Y) {
  (void)Source, (void)X, (void)Y;
  const Integer Index = IndexOf(Sender);
  // The layout runs before the new hosts exist, while the lists still match the frame as it was.
  auto Sizes = _Layout->Dock(*getDockHostABCs(), *getDockHostGeometries(), Index, getDockHostGeometry(Sender),
                             getWidthOrHeight(_Direction));
  // The host behind goes in first, since one in front would shift Index. A drop into gap 2 of five
  // hosts leaves the window at 3 of seven.
  _DockHostWrappers->InsertAfter(Index, CreateDockHost());
  _DockHostWrappers->InsertBefore(Index, CreateDockHost());
  setDockHostABCs(*Sizes);
  GetElbowEventListener().DockWindowEvent(this, Sender->DockClient());
}

void TyElbow::DockHostUndockEvent(TDockSite* Sender, TWinControl* Client, TDockSite* NewTarget, bool& Allow) {
  const Integer Index = IndexOf(Sender);
  const Integer N = _DockHostWrappers->getCount();
  // A move into a gap next to the window's own host would drop it into a
  // host this undocking removes: the window stays where it is.
  if (NewTarget)
    for (Integer Near : {Index - 1, Index + 1})
      if (Near >= 0 && Near < N && _DockHostWrappers->getDockHostWrappers(Near)->getDockHost()->Panel() == NewTarget) {
        Allow = false;
        return;
      }
  auto Sizes = _Layout->Undock(*getDockHostABCs(), *getDockHostGeometries(), Index, getWidthOrHeight(_Direction));
  // The higher index goes first so that Index - 1 still names the right host. The window's own
  // host stays and becomes the gap.
  _DockHostWrappers->Remove(Index + 1);
  _DockHostWrappers->Remove(Index - 1);
  setDockHostABCs(*Sizes);
  Allow = true;
  GetElbowEventListener().UndockWindowEvent(this, Client);
}

// Turns Rect into the drop area and settles whether the window may dock. The site query and the
// drag-over event both come through here, so the area that reacts and the one previewed follow the
// same rules.
void TyElbow::PlaceDrop(TDockSite* Sender, TWinControl* DockClient, TRect& Rect, bool& CanDock) {
  CyDockHostRect R(&Rect);
  Integer Index = 1;
  if (_DockHostWrappers->getCount() == 1) {
    auto Sizes = _Layout->Dock(*getDockHostABCs(), *getDockHostGeometries(), 0, getDockHostGeometry(DockClient),
                               getWidthOrHeight(_Direction));
    // An empty frame offers its whole length less the edge gaps the first window would get.
    R.setLeftOrTop(_Direction, R.getLeftOrTop(_Direction) + Sizes->Size(0));
    R.setRightOrBottom(_Direction, R.getRightOrBottom(_Direction) - Sizes->Size(2));
  } else {
    Index = IndexOf(Sender);
    // Odd indexes hold windows, and a window is no drop target; only the gaps beside it are.
    if (Index % 2 == 1) {
      CanDock = false;
      return;
    }
    const Integer Last = _DockHostWrappers->getCount() - 1;
    // The bands make thin gaps easy to hit. A left edge gap of no width at 0 reaches to 48, and an
    // inner gap from 300 to 305 becomes 276 to 329.
    if (Index == 0) R.setRightOrBottom(_Direction, R.getRightOrBottom(_Direction) + EdgeBand);
    else if (Index == Last) R.setLeftOrTop(_Direction, R.getLeftOrTop(_Direction) - EdgeBand);
    else {
      R.setLeftOrTop(_Direction, R.getLeftOrTop(_Direction) - InnerBand);
      R.setRightOrBottom(_Direction, R.getRightOrBottom(_Direction) + InnerBand);
    }
  }
  TyDockingWindow* Parent = AsDockingWindow(this->Parent());
  // In a filled frame Index is the gap's even index, not the odd one the window will have after
  // the drop.
  CanDock = Parent ? Parent->CanDock(DockClient, Index) : true;
}

void TyElbow::DockHostGetSiteInfoEvent(TDockSite* Sender, TWinControl* DockClient, TRect& InfluenceRect,
                                       TPoint MousePos, bool& CanDock) {
  (void)MousePos;
  PlaceDrop(Sender, DockClient, InfluenceRect, CanDock);
}

void TyElbow::DockHostDockOverEvent(TDockSite* Sender, TDragDockObject* Source, Integer X, Integer Y, TDragState State,
                                    bool& Accept) {
  (void)X, (void)Y;
  // Leaving needs no answer, so the rectangle and Accept stay as they were.
  if (State == dsDragLeave) return;
  TRect R = Source->DockRect;
  bool CanDock = true;
  PlaceDrop(Sender, Source->Control(), R, CanDock);
  Source->DockRect = R;
  Accept = CanDock;
}

void TyElbow::DockHostChangedEvent(TyDockHost* Sender) {
  const Integer Index = IndexOf(Sender);
  // The window leaves first, because the listener judges by the number of hosts whether the frame
  // is empty.
  _DockHostWrappers->getDockHostWrappers(Index)->UndockWindow();
  GetElbowEventListener().DoneUndockEvent(Sender);
}

void TyElbow::DockHostManualFloatEvent(TyDockHost* Sender) { GetElbowEventListener().DoneUndockEvent(Sender); }

void TyElbow::DockHostMouseDownEvent(TDockSite* Sender, Integer Button, TShiftState Shift, Integer X, Integer Y) {
  (void)Button, (void)Shift;
  // Ended without applying, so the hosts keep their sizes and the new drag starts from them.
  if (_Splitter) EndSplitter(false);  // a drag whose release never came
  const Integer N = _DockHostWrappers->getCount();
  if (N <= 1) return;
  const Integer Index = IndexOf(Sender);
  // Only a gap with a window on each side can be dragged.
  if (Index % 2 == 1 || Index == 0 || Index == N - 1) return;
  auto Sizes = getDockHostABCs();
  const Integer A = Sizes->Size(Index - 1), B = Sizes->Size(Index + 1);
  const Integer MinA = getDockHostGeometry(_DockHostWrappers->getDockHostWrappers(Index - 1)->getDockHost())->getMin();
  const Integer MinB = getDockHostGeometry(_DockHostWrappers->getDockHostWrappers(Index + 1)->getDockHost())->getMin();
  const Integer C = _Direction == dirHorizontal ? X : Y;
  // Each neighbour may shrink down to its minimum. Sizes 300 and 200 with minimums 100 and 150,
  // grabbed at 2, allow -198 to 52. A neighbour already below its minimum gives no room, and the
  // range still contains the start.
  _Splitter = New<CyElbowSplitter>(_Direction, this, _DockHostWrappers->getDockHostWrappers(Index),
                                   C - std::max(0, A - MinA), C + std::max(0, B - MinB), C);
  _Splitter->MoveTo(X, Y);
}

void TyElbow::DockHostMouseMoveEvent(TDockSite* Sender, TShiftState Shift, Integer X, Integer Y) {
  (void)Sender, (void)Shift;
  if (_Splitter) _Splitter->MoveTo(X, Y);
}

void TyElbow::DockHostMouseUpEvent(TDockSite* Sender, Integer Button, TShiftState Shift, Integer X, Integer Y) {
  (void)Sender, (void)Button, (void)Shift, (void)X, (void)Y;
  if (_Splitter) EndSplitter(true);
}

void TyElbow::EndSplitter(bool Apply) {
  // Taken out of the member first, so that events raised while the hosts move find no drag under
  // way.
  Ref<CyElbowSplitter> S = std::move(_Splitter);
  _Splitter = nullptr;
  Integer Index = -1;
  // Nothing is resized after a cancel, or when the gap has left the frame during the drag.
  if (!Apply || S->getXorY_Start() == -1 || !_DockHostWrappers->Find(S->Gap(), Index)) return;
  auto Sizes = getDockHostABCs();
  // Only the distance counts. One neighbour gains what the other loses, so the total stays the
  // same: 300 and 200 with D = 40 become 340 and 160.
  const Integer D = S->getXorY_() - S->getXorY_Start();
  Sizes->SetSize(Index - 1, Sizes->Size(Index - 1) + D);
  Sizes->SetSize(Index + 1, Sizes->Size(Index + 1) - D);
  S = nullptr;  // the line goes before the hosts move
  setDockHostABCs(*Sizes);
  // The new sizes bypassed the windows' rules. Unless the rules are updated now, the next Realign
  // fits the hosts to the old ones and undoes the drag.
  GetElbowEventListener().ResizeWindowEvent(this);
}

// ---- the listener ----

namespace {

Ref<CyElbowEventListener> TheListener;

// Clears the flag on every way out, exceptions included. It does not restore an earlier value, so
// set it up only where the flag is known to be false.
struct TyGuard {
  explicit TyGuard(bool& Flag) : _Flag(Flag) { _Flag = true; }
  ~TyGuard() { _Flag = false; }
  bool& _Flag;
};

}  // namespace

CyElbowEventListener& GetElbowEventListener() {
  // A call after ReleaseElbowEventListener makes a fresh listener, with its flag in the initial
  // state.
  if (!TheListener) TheListener = New<CyElbowEventListener>();
  return *TheListener;
}

void ReleaseElbowEventListener() { TheListener = nullptr; }

void CyElbowEventListener::DockWindowEvent(TyElbow* Sender, TWinControl* Window) {
  (void)Sender;
  if (TyDockingWindow* W = AsDockingWindow(Window)) W->DockEvent();
}

void CyElbowEventListener::UndockWindowEvent(TyElbow* Sender, TWinControl* Window) {
  (void)Sender;
  if (TyDockingWindow* W = AsDockingWindow(Window)) W->FloatEvent();
}

void CyElbowEventListener::ResizeWindowEvent(TyElbow* Sender) {
  if (TyDockingWindow* W = AsDockingWindow(Sender->Parent())) W->UpdateChildGeometries();
}

void CyElbowEventListener::DoneDockEvent(TyDockHost* DockHost, TWinControl* Window) {
  // Wrapping a window undocks and docks through frame methods that report back here. Without the
  // flag the new box would itself be checked for nesting, and a frame emptied for a moment could
  // have its window hidden.
  if (_AddingOrRemovingElbow) return;
  TyGuard Guard(_AddingOrRemovingElbow);
  auto* Elbow = dynamic_cast<TyElbow*>(DockHost->Parent());
  if (!Elbow || !Window) return;
  // The window's own frame is turned across the one it now sits in, so directions alternate from
  // one nesting level to the next.
  if (TyElbow* Own = FindElbow(Window)) Own->setDirection(Perpendicular(Elbow->getDirection()));
  TyDockingWindow* Parent = AsDockingWindow(Elbow->Parent());
  if (!Parent) return;
  if (const Ref<IyWindowManagerGroupID> Group = Parent->NestingGroup(Window))
    WrapDockedWindowInBox(Elbow, Window, Group);
}

// Puts a new box in the place of a docked window and the window inside it: the window leaves
// Elbow, docks into the box's frame, and the box docks into the gap left behind.
void CyElbowEventListener::WrapDockedWindowInBox(TyElbow* Elbow, TWinControl* Window,
                                                 const Ref<IyWindowManagerGroupID>& Group) {
  const TyManagedFormRef BoxForm = WindowManagerWindows().CreateWindow(Group);
  auto* Box = dynamic_cast<TWinControl*>(BoxForm.get());
  TyDockingWindow* BoxWindow = AsDockingWindow(Box);
  TyDockingWindow* W = AsDockingWindow(Window);
  TyElbow* BoxElbow = FindElbow(Box);
  constexpr Integer AssertBoxParts = 1;
  // Checked before anything moves, so a missing part raises while the window is still docked in
  // its old place.
  if (!Box || !BoxWindow || !W || !BoxElbow) RaiseAssertion(u"ElbowHACK3_y", AssertBoxParts);
  // Elbow reads the box's rule when the box docks, so it is set beforehand: the horizontal rule
  // comes from the window, the vertical one stays the box's own.
  BoxWindow->setGeometry2D(Rules2D(W->getGeometry2D()->getGeometryX(), BoxWindow->getGeometry2D()->getGeometryY()));
  // Set by hand, because the flag holds off the DoneDockEvent that would otherwise turn the box's
  // frame.
  BoxElbow->setDirection(Perpendicular(Elbow->getDirection()));
  // Looked up while the window is still docked; afterwards its host could not be found from it.
  const Integer Index = Elbow->IndexOf(Window, u"ElbowHACK3_y");
  // Three suspensions start here. Both ways out, normal and by exception, must end all of them, in
  // reverse order.
  __ShowWindow__::BeginNoFlicker();
  BeginNoRedraw(Window);
  W->BeginFloatingUpdate();
  try {
    Elbow->UndockWindow(Index);
    // The rule the window got across the frame it only passed through
    // would be its preference along the box's axis: it takes its group's
    // rule for that axis again.
    if (auto* M = dynamic_cast<TyWindow*>(Window); M && !IsNullID(M->getGroupID())) {
      const auto G = WindowManagerWindows().Groups().getGroups(M->getGroupID())->getGeometry2D();
      const auto R = W->getGeometry2D();
      W->setGeometry2D(BoxElbow->getDirection() == dirHorizontal ? Rules2D(G->getGeometryX(), R->getGeometryY())
                                                                 : Rules2D(R->getGeometryX(), G->getGeometryY()));
    }
    BoxElbow->DockWindow(Window, 0);
    // Undocking removed the gap in front of the host, so the host now lies one place lower. A
    // window at 3 leaves its host at 2; the box docks there and ends up at 3 again.
    Elbow->DockWindow(Box, Index - 1);
  } catch (...) {
    W->EndFloatingUpdate();
    EndNoRedraw(Window);
    __ShowWindow__::EndNoFlicker();
    throw;
  }
  W->EndFloatingUpdate();
  EndNoRedraw(Window);
  __ShowWindow__::EndNoFlicker();
}

void CyElbowEventListener::DoneUndockEvent(TyDockHost* DockHost) {
  if (_AddingOrRemovingElbow) return;
  // The flag also covers the Hide call below, so docking events set off by hiding are ignored
  // here.
  TyGuard Guard(_AddingOrRemovingElbow);
  auto* Elbow = dynamic_cast<TyElbow*>(DockHost->Parent());
  // One host left means the last window has gone; with more, the holder still has something to
  // show.
  if (!Elbow || Elbow->getDockHostWrappers()->getCount() != 1) return;
  auto* Holder = dynamic_cast<TyManagedForm*>(Elbow->Parent());
  // No registry: the windows are being freed at shut-down.
  CyWindowManagerWindows* Registry = WindowManagerRegistry();
  if (!Holder || !Registry) return;
  // The main window stays: hiding it would take the workbench away.
  if (Registry->getMainWindow().get() == Holder) return;
  // Hiding goes by ID, so a holder without one in the registry is left as it is.
  if (const Ref<IyWindowManagerWindowID> ID = Registry->getWindowID(Holder)) Registry->Hide(ID);
}
