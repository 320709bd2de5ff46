#include "Platform/Docking/Docking_y.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Hints_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/KeyHooks_y.h"

namespace {

std::vector<TDockSite*>& LiveSites() {
  static std::vector<TDockSite*> S;
  return S;
}

bool Contains(const TRect& R, TPoint P) { return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom; }

// The control's outer rectangle on the screen.
TRect ScreenBounds(TWinControl* C) {
  TPoint O{C->Left(), C->Top()};
  if (C->Parent()) O = C->Parent()->ClientToScreen(O);
  return TRect{O.X, O.Y, O.X + C->Width(), O.Y + C->Height()};
}

TRect ScreenClient(TWinControl* C) {
  const TRect R = C->ClientRect();
  const TPoint O = C->ClientToScreen(TPoint{0, 0});
  return TRect{O.X + R.Left, O.Y + R.Top, O.X + R.Right, O.Y + R.Bottom};
}

bool IsInside(TWinControl* C, TWinControl* Ancestor) {
  for (; C; C = C->Parent())
    if (C == Ancestor) return true;
  return false;
}

TPoint MousePos(const TMessage& M) {
  return TPoint{static_cast<int16_t>(LoWord(static_cast<uint64_t>(M.LParam))),
                static_cast<int16_t>(HiWord(static_cast<uint64_t>(M.LParam)))};
}

// The drag in progress: pending until the pointer passes the threshold,
// then running with its drag object.
struct TyDrag {
  TWinControl* Control = nullptr;
  TDockClient* Client = nullptr;
  TPoint Start;
  TPoint Grab;  // the pointer's offset from the control's top-left corner
  std::unique_ptr<TDragDockObject> Object;
  Integer Filter = 0, Hook = 0;
  bool Done = false;
};
TyDrag* Drag = nullptr;

void EndTracking() {
  if (!Drag) return;
  RemoveMouseFilter(Drag->Filter);
  RemoveKeyHook(Drag->Hook);
  TyDrag* D = Drag;
  Drag = nullptr;
  if (D->Object && D->Client) {
    TDragDockObject* O = D->Object.get();
    D->Client->DoEndDock(O->Cancelled ? nullptr : O->DragTarget, O->Cancelled);
  }
  delete D;
}

// Hands one message to the drag object; ends the drag when it is done.
void Send(UINT Msg, WPARAM W, TPoint Screen) {
  if (!Drag || !Drag->Object) return;
  Drag->Object->DragPos = Screen;
  TMessage M{Msg, W, 0, 0};
  Drag->Object->WndProc(M);
  if (Drag && Drag->Done) EndTracking();
}

void StartRunning() {
  TDragDockObject* O = Drag->Client ? Drag->Client->DoStartDock(Drag->Control) : nullptr;
  Drag->Object.reset(O ? O : new TDragDockObject(Drag->Control));
}

bool OnMouse(UINT Msg, TPoint Screen) {
  if (!Drag) return false;
  // Over a window's own frame (the caption of a floating window the drag
  // started from) the pointer moves and is released as over a client.
  switch (Msg) {
    case WM_NCMOUSEMOVE:
      Msg = WM_MOUSEMOVE;
      break;
    case WM_NCLBUTTONDOWN:
      Msg = WM_LBUTTONDOWN;
      break;
    case WM_NCLBUTTONUP:
      Msg = WM_LBUTTONUP;
      break;
    case WM_NCRBUTTONDOWN:
      Msg = WM_RBUTTONDOWN;
      break;
    case WM_NCRBUTTONUP:
      Msg = WM_RBUTTONUP;
      break;
    case WM_NCMBUTTONDOWN:
      Msg = WM_MBUTTONDOWN;
      break;
    case WM_NCMBUTTONUP:
      Msg = WM_MBUTTONUP;
      break;
    default:
      break;
  }
  if (!Drag->Object) {
    // Pending: a release ends it (the click stays the control's); a move
    // past the threshold starts the drag.
    if (Msg == WM_LBUTTONUP || Msg == WM_RBUTTONUP) {
      EndTracking();
      return false;
    }
    if (Msg != WM_MOUSEMOVE) return false;
    const Integer T = DragThreshold();
    if (std::abs(Screen.X - Drag->Start.X) <= T && std::abs(Screen.Y - Drag->Start.Y) <= T) return false;
    StartRunning();
  }
  switch (Msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      Send(Msg, 0, Screen);
      return true;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      Send(WM_CANCELMODE, 0, Screen);
      return true;
    default:
      return true;
  }
}

bool OnKey(const TyKeyHookEvent& Key) {
  if (!Drag) return false;
  if (!Drag->Object) {
    if (Key.Press && Key.VirtualKey == VK_ESCAPE) {
      EndTracking();
      return true;
    }
    return false;
  }
  if (Key.Press) Send(WM_KEYDOWN, Key.VirtualKey, Drag->Object->DragPos);
  return true;  // a running drag holds the keyboard
}

}  // namespace

// The site's records of its docked control.
struct TyDocking {
  static void Attach(TDockSite* Site, TWinControl* Control) {
    Site->_Client = Control;
    Site->_ClientProc = Control->GetWindowProc();
    TWinControl::TWndMethod Saved = Site->_ClientProc;
    Control->SetWindowProc([Site, Control, Saved](TMessage& M) {
      Saved(M);
      if ((M.Msg == WM_SETTEXT || M.Msg == CM_VISIBLECHANGED) && Site->_Client == Control)
        Site->Perform(CM_DOCKNOTIFICATION, reinterpret_cast<WPARAM>(Control), M.Msg);
    });
    if (auto* Client = dynamic_cast<TDockClient*>(Control)) Client->_DockedIn = Site;
    if (Site->_DockManager) Site->_DockManager->InsertControl(Control);
    Site->Realign();
    Site->Invalidate();  // the caption band
  }
  // The docked client goes: the site forgets it without touching it.
  static void Forget(TDockClient* Client) {
    TDockSite* Site = Client->_DockedIn;
    Client->_DockedIn = nullptr;
    if (!Site) return;
    TWinControl* Control = Site->_Client;
    Site->_ClientProc = nullptr;
    Site->_Client = nullptr;
    // The manager drops what it holds of the control (compared, never
    // touched: the control is being destroyed).
    if (Site->_DockManager && Control) Site->_DockManager->RemoveControl(Control);
  }
  static void Detach(TDockSite* Site) {
    TWinControl* Control = Site->_Client;
    if (!Control) return;
    Control->SetWindowProc(Site->_ClientProc);
    if (auto* Client = dynamic_cast<TDockClient*>(Control)) Client->_DockedIn = nullptr;
    Site->_ClientProc = nullptr;
    Site->_Client = nullptr;
    if (Site->_DockManager) Site->_DockManager->RemoveControl(Control);
    Site->Invalidate();
  }
};

TWinControl* TDockTree::HitTest(TPoint MousePos, Integer& HTFlag) {
  HTFlag = HTNOWHERE;
  TWinControl* C = _Site->DockClient();
  if (!C || !C->Visible()) return nullptr;
  const TRect Client = _Site->ClientRect();
  TRect R = Client;
  AdjustDockRect(C, R);
  if (!Contains(Client, MousePos) || MousePos.Y >= R.Top) return nullptr;
  HTFlag = HTCAPTION;
  return C;
}

void TDockTree::PaintSite(HDC DC) {
  TWinControl* C = _Site->DockClient();
  if (!C || !C->Visible()) return;
  TCanvas Canvas(DC);
  PaintDockFrame(Canvas, C, _Site->ClientRect());
}

TDockSite::TDockSite(TWinControl* Owner) : TWinControl(Owner) {
  _DockManager = std::make_unique<TDockTree>(this);
  LiveSites().push_back(this);
}

TDockSite::~TDockSite() noexcept {
  std::erase(LiveSites(), this);
  if (Drag && Drag->Object && Drag->Object->DragTarget == this) Drag->Object->DragTarget = nullptr;
  TyDocking::Detach(this);
}

void TDockSite::SetDockManager(std::unique_ptr<TDockTree> Manager) {
  _DockManager = std::move(Manager);
  Realign();
}

void TDockSite::AlignControls(TRect& Rect) {
  if (!_Client) return TWinControl::AlignControls(Rect);
  TRect R = ClientRect();
  if (_DockManager) _DockManager->AdjustDockRect(_Client, R);
  _Client->SetBounds(R.Left, R.Top, std::max(0, R.Right - R.Left), std::max(0, R.Bottom - R.Top));
}

void TDockSite::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_LBUTTONDOWN:
      if (_DockManager) {
        Integer Flag = HTNOWHERE;
        if (TWinControl* C = _DockManager->HitTest(MousePos(M), Flag); C && Flag == HTCAPTION) {
          BeginDockDrag(C, ClientToScreen(MousePos(M)), false);
          return;
        }
      }
      break;
    case WM_LBUTTONDBLCLK:
      if (_DockManager) {
        Integer Flag = HTNOWHERE;
        if (TWinControl* C = _DockManager->HitTest(MousePos(M), Flag); C && Flag == HTCAPTION) {
          CancelDockDrag();
          TRect R = ScreenBounds(C);
          auto* Client = dynamic_cast<TDockClient*>(C);
          if (Client && Client->UndockWidth > 0) R.Right = R.Left + Client->UndockWidth;
          if (Client && Client->UndockHeight > 0) R.Bottom = R.Top + Client->UndockHeight;
          ManualFloat(C, R);
          return;
        }
      }
      break;
    case WM_PAINT:
      if (HandleAllocated()) {
        TPaintStruct PS;
        HDC DC = BeginPaint(Handle(), PS);
        Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
        if (_DockManager) _DockManager->PaintSite(DC);
        EndPaint(Handle(), PS);
        return;
      }
      break;
    case CM_DOCKNOTIFICATION:
      return;
    case CM_CONTROLCHANGE:
      // The docked control leaves by another way (given another parent):
      // the site lets it go.
      if (M.LParam == 0 && _Client && M.WParam == reinterpret_cast<WPARAM>(_Client)) TyDocking::Detach(this);
      break;
    default:
      break;
  }
  TWinControl::WndProc(M);
}

TDockClient::~TDockClient() {
  TyDocking::Forget(this);
  // A drag of the control ends with it, telling it nothing.
  if (Drag && Drag->Client == this) {
    Drag->Client = nullptr;
    if (Drag->Object) Drag->Object->Cancelled = true;
    EndTracking();
  }
}

TDragDockObject* TDockClient::DoStartDock(TWinControl* Self) { return new TDragDockObject(Self); }

namespace {

// One step of the drag: the target under the pointer and the preview.
void DragMove(TDragDockObject* O) {
  TWinControl* Control = O->Control();
  const TPoint P = O->DragPos;
  TDockSite* Best = nullptr;
  Int64 BestArea = 0;
  for (TDockSite* S : std::vector<TDockSite*>(LiveSites())) {
    if (!S->Showing() || IsInside(S, Control)) continue;
    TRect Influence = ScreenClient(S);
    bool CanDock = true;
    if (S->OnGetSiteInfo) S->OnGetSiteInfo(S, Control, Influence, P, CanDock);
    if (!CanDock || !Contains(Influence, P)) continue;
    const Int64 Area =
        static_cast<Int64>(Influence.Right - Influence.Left) * static_cast<Int64>(Influence.Bottom - Influence.Top);
    if (!Best || Area < BestArea) Best = S, BestArea = Area;
  }
  if (O->DragTarget && O->DragTarget != Best && O->DragTarget->OnDockOver) {
    bool Accept = false;
    const TPoint C = O->DragTarget->ScreenToClient(P);
    O->DragTarget->OnDockOver(O->DragTarget, O, C.X, C.Y, dsDragLeave, Accept);
  }
  const TRect Old = O->DockRect;
  const bool Entering = Best != O->DragTarget;
  O->DragTarget = nullptr;
  if (Best) {
    O->DockRect = ScreenClient(Best);
    bool Accept = true;
    const TPoint C = Best->ScreenToClient(P);
    if (Best->OnDockOver) Best->OnDockOver(Best, O, C.X, C.Y, Entering ? dsDragEnter : dsDragMove, Accept);
    if (Accept) O->DragTarget = Best;
  }
  if (!O->DragTarget) {
    const TRect B = ScreenBounds(Control);
    auto* Client = dynamic_cast<TDockClient*>(Control);
    const Integer W = Client && Client->UndockWidth > 0 ? Client->UndockWidth : B.Right - B.Left;
    const Integer H = Client && Client->UndockHeight > 0 ? Client->UndockHeight : B.Bottom - B.Top;
    const TPoint Grab = Drag ? Drag->Grab : TPoint{};
    O->DockRect = TRect{P.X - Grab.X, P.Y - Grab.Y, P.X - Grab.X + W, P.Y - Grab.Y + H};
    O->AdjustDockRect(B);
  }
  if (O->DockRect != Old || Entering) {
    O->EraseDragDockImage();
    O->DrawDragDockImage();
  }
}

}  // namespace

void TDragDockObject::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_MOUSEMOVE:
      DragMove(this);
      return;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
      DragMove(this);
      EraseDragDockImage();
      if (Drag) Drag->Done = true;
      if (DragTarget) ManualDock(_Control, DragTarget);
      else ManualFloat(_Control, DockRect);
      return;
    }
    case WM_KEYDOWN:
      if (M.WParam != VK_ESCAPE) return;
      [[fallthrough]];
    case WM_CANCELMODE:
      Cancelled = true;
      EraseDragDockImage();
      if (Drag) Drag->Done = true;
      return;
    default:
      return;
  }
}

TDockSite* HostDockSite(TWinControl* Control) {
  return Control ? dynamic_cast<TDockSite*>(Control->Parent()) : nullptr;
}

bool ManualDock(TWinControl* Control, TDockSite* Site) {
  if (!Control || !Site || (Site->DockClient() && Site->DockClient() != Control) || IsInside(Site, Control))
    return false;
  TDockSite* Old = HostDockSite(Control);
  if (Old == Site) return true;
  if (Old) {
    bool Allow = true;
    if (Old->OnUnDock) Old->OnUnDock(Old, Control, Site, Allow);
    if (!Allow) return false;
    TyDocking::Detach(Old);
  } else if (auto* Client = dynamic_cast<TDockClient*>(Control)) {
    // A floating control keeps its size to float at again.
    Client->UndockWidth = Control->Width();
    Client->UndockHeight = Control->Height();
  }
  Control->SetParent(Site);
  TyDocking::Attach(Site, Control);
  if (Old) Old->Realign();
  if (Site->OnDockDrop) {
    TDragDockObject* Source = Drag && Drag->Object && Drag->Object->Control() == Control ? Drag->Object.get() : nullptr;
    const TPoint C = Source ? Site->ScreenToClient(Source->DragPos) : TPoint{};
    Site->OnDockDrop(Site, Source, C.X, C.Y);
  }
  return true;
}

namespace {

// The pixels per inch of the monitor that shows Control's top-level form
// (0 when it is in no form).
Integer ShownPPI(TWinControl* Control) {
  TWinControl* Outermost = Control;
  while (Outermost->Parent()) Outermost = Outermost->Parent();
  auto* F = dynamic_cast<TForm*>(Outermost);
  return F ? F->Monitor().PixelsPerInch : 0;
}

}  // namespace

bool ManualFloat(TWinControl* Control, TRect R) {
  if (!Control) return false;
  TDockSite* Old = HostDockSite(Control);
  // A docked window floated onto a monitor of another DPI keeps its
  // physical size: its rectangle is scaled by the new monitor's DPI over the
  // old one's, and the form is told the new DPI with it.
  Integer From = 0;
  if (Old) {
    bool Allow = true;
    if (Old->OnUnDock) Old->OnUnDock(Old, Control, nullptr, Allow);
    if (!Allow) return false;
    From = ShownPPI(Control);
    TyDocking::Detach(Old);
    Control->SetParent(nullptr);
    Old->Realign();
  } else if (Control->Parent()) {
    return false;  // a child of something else than a site does not float
  }
  Control->SetBounds(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
  auto* F = dynamic_cast<TForm*>(Control);
  const Integer To = MonitorFromPoint(TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}).PixelsPerInch;
  if (F && From > 0 && To > 0 && To != From) {
    const TRect Scaled{R.Left, R.Top, R.Left + MulDiv(R.Right - R.Left, To, From),
                       R.Top + MulDiv(R.Bottom - R.Top, To, From)};
    if (F->CurrentPPI != To)
      F->Perform(WM_DPICHANGED, (static_cast<WPARAM>(To) << 16) | static_cast<WPARAM>(To),
                 reinterpret_cast<LPARAM>(&Scaled));
    else F->SetBounds(Scaled.Left, Scaled.Top, Scaled.Right - Scaled.Left, Scaled.Bottom - Scaled.Top);
  }
  if (F && F->Visible()) F->Show();
  return true;
}

void BeginDockDrag(TWinControl* Control, TPoint Start, bool Immediate) {
  if (Drag || !Control) return;
  Drag = new TyDrag;
  Drag->Control = Control;
  Drag->Client = dynamic_cast<TDockClient*>(Control);
  Drag->Start = Start;
  const TRect B = ScreenBounds(Control);
  Drag->Grab = TPoint{Drag->Start.X - B.Left, Drag->Start.Y - B.Top};
  Drag->Filter = AddMouseFilter([](UINT Msg, TPoint Screen, HWND) { return OnMouse(Msg, Screen); });
  Drag->Hook = AddKeyHook(OnKey);
  if (Immediate) {
    StartRunning();
    Send(WM_MOUSEMOVE, 0, Drag->Start);
  }
}

bool DockDragFromCaption(TWinControl* Control, const TMessage& M) {
  if (M.Msg != WM_NCLBUTTONDOWN || static_cast<Integer>(M.WParam) != HTCAPTION || !Control || Control->Parent() ||
      !dynamic_cast<TDockClient*>(Control) || Drag)
    return false;
  BeginDockDrag(Control, MousePos(M), false);
  return true;
}

TDragDockObject* DockDragObject() { return Drag ? Drag->Object.get() : nullptr; }

bool DockDragPending() { return Drag && !Drag->Object; }

void CancelDockDrag() {
  if (!Drag) return;
  if (!Drag->Object) return EndTracking();
  Send(WM_CANCELMODE, 0, Drag->Object->DragPos);
}
