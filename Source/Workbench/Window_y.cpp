#include "Workbench/Window_y.h"

#include <algorithm>

#include "Controls/Menus/FontManager_y.h"
#include "Controls/Menus/ImageListManager_y.h"
#include "Controls/NoFlicker_y.h"
#include "Controls/Placement_y.h"
#include "Workbench/DockPreview_y.h"
#include "Workbench/Elbow_y.h"

namespace {

CyWindowManagerWindows* Registry() { return WindowManagerRegistry(); }

Ref<IyWindowManagerWindowIDs> IDList(const std::vector<Ref<IyWindowManagerWindowID>>& IDs) {
  Ref<IyWindowManagerWindowIDs> L = New<CyWindowManagerWindowIDs>();
  for (const Ref<IyWindowManagerWindowID>& ID : IDs) L->InsertAtEnd(ID);
  return L;
}

// The frame that holds Window: the nearest docking frame among its parents.
TyWindowDockingFrame* HoldingFrame(TWinControl* Window) {
  for (TWinControl* P = Window->Parent(); P; P = P->Parent())
    if (auto* F = dynamic_cast<TyWindowDockingFrame*>(P)) return F;
  return nullptr;
}

// The windows docked in Frame in frame order, gaps skipped.
std::vector<TyWindow*> DockedWindows(TyWindowDockingFrame* Frame) {
  std::vector<TyWindow*> Result;
  if (!Frame) return Result;
  const Integer Count = Frame->getDockHostCount();
  for (Integer I = 0; I < Count; ++I)
    if (TyWindow* W = Frame->getDockedWindow(I)) Result.push_back(W);
  return Result;
}

}  // namespace

Integer TyWindowDockingFrame::IndexOf(const TyWindow* Window) {
  const Integer Count = getDockHostCount();
  for (Integer I = 0; I < Count; ++I)
    if (getDockedWindow(I) == Window) return I;
  return -1;
}

TyWindow* AsWindow(const TyManagedFormRef& Form) { return dynamic_cast<TyWindow*>(Form.get()); }

TyWindow::TyWindow(TWinControl* Owner)
    : TyForm(Owner),
      _GroupID(NullGroupID()),
      _WindowID(NullWindowID()),
      _Geometry2D(New<CyDockHostGeometry2D>(New<CyDockHostGeometry>(0, -1), New<CyDockHostGeometry>(0, -1))) {}

TForm* TyWindow::TransientOwner() {
  // A floating window stays above the main window and below the dialogs
  // the program opens: it belongs to the main window, not to the layer
  // above every window.
  CyWindowManagerWindows* R = Registry();
  if (!R || getIsMainWindow()) return nullptr;
  TyWindow* Main = AsWindow(R->getMainWindow());
  return Main != this ? Main : nullptr;
}

void TyWindow::AfterConstruction() {
  if (_Constructed) return;
  _Constructed = true;
  CreateWindowEvent();
}

TyWindow::~TyWindow() noexcept { BeforeDestruction(); }

void TyWindow::BeforeDestruction() {
  if (_Destructing) return;
  _Destructing = true;
  try {
    // The windows docked here belong to the registry: they leave the frame
    // (hidden) before the frame goes with this form.
    for (TyWindow* Child : DockedWindows(getFrame())) {
      Child->TForm::Hide();
      Child->SetParent(nullptr);
    }
    CloseWindow();
    DestroyWindowEvent();
  } catch (...) {
    // Teardown never raises.
  }
}

bool TyWindow::getIsMainWindow() {
  CyWindowManagerWindows* R = Registry();
  if (!R) return true;
  const TyManagedFormRef Main = R->getMainWindow();
  if (!Main) return true;
  return SameID(_WindowID, R->getWindowID(Main.get()));
}

void TyWindow::OpenWindow() {
  if (_IsOpen) return;
  _IsOpen = true;
  OpenWindowAttachActionManagerEvent();
  OpenWindowAttachModelsEvent();
  OpenWindowAttachViewImagesEvent();
  OpenWindowCreateMenuBarEvent();
  OpenWindowCreatePopupsEvent();
  OpenWindowReadSettingsEvent();
  FontManager()->AdjustFontsOfControlAndChildren(this);
  ImageListManager()->AdjustImageListsOfForm(this);
}

void TyWindow::CloseWindow() {
  if (!_IsOpen) return;
  CloseWindowWriteSettingsEvent();
  CloseWindowCloseEvent();
  _IsOpen = false;
}

void TyWindow::ShowNotification() {
  if (!Parent()) _IsFloating = true;
  if (_IsVisible || _NoOpenShowEvents) return;
  OpenWindow();
  _IsVisible = true;
  ShowWindowEvent();
}

void TyWindow::DoShow() {
  TyForm::DoShow();
  // A top-level window records where it shows, as at every later move.
  if (!Parent() && _FloatingUpdateCount == 0) UpdateFloating();
  ShowNotification();
}

void TyWindow::CreateWnd() {
  TyForm::CreateWnd();
  if (Parent() && Visible() && Showing()) ShowNotification();
}

void TyWindow::DoHide() {
  if (_IsVisible) {
    HideWindowEvent();
    _IsVisible = false;
  }
  TyForm::DoHide();
}

void TyWindow::WndProc(TMessage& M) {
  // A floating window's caption drags it for docking as a docked one's
  // does; the main window's caption moves it through the window manager.
  if (M.Msg == WM_NCLBUTTONDOWN && !getIsMainWindow() && DockDragFromCaption(this, M)) return;
  TyForm::WndProc(M);
  switch (M.Msg) {
    case CM_VISIBLECHANGED:
      // The stand-in's hide: the form was made invisible.
      if (!M.WParam) DoHide();
      break;
    case CM_SHOWINGCHANGED:
      // A docked window shows inside its host: its show notification.
      if (Parent() && Showing()) ShowNotification();
      break;
    case WM_MOVE:
    case WM_SIZE:
      // The window-position-changed message.
      if (!Visible()) break;
      if (Parent()) {
        if (getParentWindow()) UpdateDocked();
      } else if (_FloatingUpdateCount == 0) {
        UpdateFloating();
      }
      break;
    default:
      break;
  }
}

void TyWindow::ShowWindowWithoutEvents() {
  _NoOpenShowEvents = true;
  try {
    __ShowWindow__::BeginNoFlicker();
    SetVisible(true);
    __ShowWindow__::EndNoFlicker();
  } catch (...) {
    _NoOpenShowEvents = false;
    throw;
  }
  _NoOpenShowEvents = false;
  // Already showing inside a host (made visible after docking): this was
  // its show notification.
  if (Parent() && Showing()) ShowNotification();
}

void TyWindow::DockEvent() {
  if (Visible()) _IsFloating = false;
  if (getParentWindow()) UpdateDocked();
}

void TyWindow::FloatEvent() {
  if (Visible()) _IsFloating = true;
}

void TyWindow::ShowDockOrFloat() {
  if (Visible()) return;
  if (_IsFloating) {
    RealizeFloating();
  } else if (!RealizeDocked()) {
    // No docked place to go back to: floating where the form stands.
    ShowFloating();
  }
}

void TyWindow::ToggleDockOrFloat() {
  if (!Visible()) return;
  CyWindowManagerWindows* R = Registry();
  if (!R || IsNullID(_WindowID)) return;
  R->Hide(_WindowID);
  _IsFloating = !_IsFloating;
  R->Show(_WindowID, true);
}

void TyWindow::UpdateGeometry() {
  TyWindowDockingFrame* F = HoldingFrame(this);
  if (!F) return;
  const Integer Index = F->IndexOf(this);
  if (Index < 0) return;
  const TSize Host = F->getDockHostSize(Index);
  Ref<IyDockHostGeometry> X = _Geometry2D->getGeometryX(), Y = _Geometry2D->getGeometryY();
  if (F->getDirection() == dirHorizontal) {
    if (X->getPreferred() != -1) X = New<CyDockHostGeometry>(X->getMin(), Host.cx);
  } else if (Y->getPreferred() != -1) {
    Y = New<CyDockHostGeometry>(Y->getMin(), Host.cy);
  }
  _Geometry2D = New<CyDockHostGeometry2D>(X, Y);
}

void TyWindow::UpdateChildGeometries() {
  for (TyWindow* Child : DockedWindows(getFrame())) Child->UpdateGeometry();
}

bool TyWindow::CanDock(TyWindow* Child, Ref<IyWindowManagerGroup>& ExtraGroup) {
  CyWindowManagerWindows* R = Registry();
  if (!R || !Child || IsNullID(_GroupID) || IsNullID(Child->_GroupID)) return false;
  const Ref<IyWindowManagerGroup> Own = R->Groups().getGroups(_GroupID);
  const Ref<IyWindowManagerGroup> Other = R->Groups().getGroups(Child->_GroupID);
  if (!Other->getParentGroup()) return false;
  return Own->CanDock(Other, ExtraGroup);
}

bool TyWindow::CanDock(TyWindow* Child, Integer Index) {
  if (!Child) return false;
  TyWindow* Q = Child->getParentWindow();
  if (Q && Q->getParentWindow() == this && DockedWindows(Q->getFrame()).size() == 1 &&
      std::abs(Index - Q->getChildIndex()) == 1)
    return false;
  if (Q == this && std::abs(Index - Child->getChildIndex()) == 1) return false;
  Ref<IyWindowManagerGroup> Extra;
  return CanDock(Child, Extra);
}

bool TyWindow::CanDock(TWinControl* Child, Integer Index) {
  auto* W = dynamic_cast<TyWindow*>(Child);
  return W && CanDock(W, Index);
}

Ref<IyWindowManagerGroupID> TyWindow::NestingGroup(TWinControl* Child) {
  auto* W = dynamic_cast<TyWindow*>(Child);
  Ref<IyWindowManagerGroup> Extra;
  if (!W || !CanDock(W, Extra) || !Extra) return nullptr;
  return Extra->getGroupID();
}

TDragDockObject* TyWindow::DoStartDock(TWinControl* Self) { return new TDragDockObjectTransparent(Self); }

void TyWindow::setViewImages(TCustomImageList* Images) {
  _ViewImages = Images;
  InvalidateAll();
}

TyWindowDockingFrame* TyWindow::getFrame() {
  for (Integer I = 0; I < ControlCount(); ++I)
    if (auto* F = dynamic_cast<TyWindowDockingFrame*>(Controls(I))) return F;
  return nullptr;
}

TyWindow* TyWindow::getParentWindow() {
  TyWindowDockingFrame* F = HoldingFrame(this);
  if (!F) return nullptr;
  auto* FrameControl = dynamic_cast<TWinControl*>(F);
  return FrameControl ? dynamic_cast<TyWindow*>(FrameControl->Parent()) : nullptr;
}

Integer TyWindow::getChildIndex() {
  if (!getParentWindow()) return -1;
  return HoldingFrame(this)->IndexOf(this);
}

std::vector<Ref<IyWindowManagerWindowID>> TyWindow::getChildWindowIDs() {
  std::vector<Ref<IyWindowManagerWindowID>> IDs;
  for (TyWindow* W : DockedWindows(getFrame())) IDs.push_back(W->_WindowID);
  return IDs;
}

Ref<IyWindowManagerWindowIDs> TyWindow::getPreviousSiblingWindowIDs() {
  std::vector<Ref<IyWindowManagerWindowID>> IDs;
  if (TyWindow* P = getParentWindow())
    for (TyWindow* W : DockedWindows(P->getFrame())) {
      if (W == this) break;
      IDs.push_back(W->_WindowID);
    }
  return IDList(IDs);
}

Ref<IyWindowManagerWindowIDs> TyWindow::getNextSiblingWindowIDs() {
  std::vector<Ref<IyWindowManagerWindowID>> IDs;
  if (TyWindow* P = getParentWindow()) {
    bool After = false;
    for (TyWindow* W : DockedWindows(P->getFrame())) {
      if (After) IDs.push_back(W->_WindowID);
      if (W == this) After = true;
    }
  }
  return IDList(IDs);
}

void TyWindow::UpdateDocked() {
  TyWindow* P = getParentWindow();
  if (!P) return;
  // The size the window floats at when a drag undocks it.
  if (!_Floating.Monitor.empty() && _Floating.WindowWidth > 0 && _Floating.WindowHeight > 0) {
    UndockWidth = _Floating.WindowWidth;
    UndockHeight = _Floating.WindowHeight;
  } else {
    UndockWidth = Width();
    UndockHeight = Height();
  }
  if (IsNullID(_Docked.ParentWindowID) || !SameID(_Docked.ParentWindowID, P->_WindowID)) {
    CyWindowManagerWindows* R = Registry();
    if (R && !IsNullID(_GroupID))
      _Geometry2D = New<CyDockHostGeometry2D>(_Geometry2D->getGeometryX(),
                                              R->Groups().getGroups(_GroupID)->getGeometry2D()->getGeometryY());
  }
  _Docked.ParentWindowID = P->_WindowID;
  _Docked.PreviousSiblingWindowIDs = getPreviousSiblingWindowIDs();
  _Docked.NextSiblingWindowIDs = getNextSiblingWindowIDs();
}

void TyWindow::UpdateFloating() {
  const TyFormPlace Place = GetFormPlacement(this);
  _Floating.Monitor = Place.MonitorName;
  _Floating.State = Place.State;
  _Floating.WindowLeft = Place.Left;
  _Floating.WindowTop = Place.Top;
  _Floating.WindowWidth = Place.Width;
  _Floating.WindowHeight = Place.Height;
}

bool TyWindow::RealizeDocked() {
  std::vector<TyWindow*> Seen;
  return RealizeDocked(Seen);
}

bool TyWindow::RealizeDocked(std::vector<TyWindow*>& Seen) {
  CyWindowManagerWindows* R = Registry();
  if (!R || IsNullID(_Docked.ParentWindowID)) return false;
  // A window met twice: the records name a cycle of parents.
  if (std::find(Seen.begin(), Seen.end(), this) != Seen.end()) return false;
  Seen.push_back(this);
  TyWindow* Parent = AsWindow(R->getWindows(_Docked.ParentWindowID));
  if (!Parent || Parent == this || !Parent->getFrame()) return false;
  // A hidden parent docked somewhere comes back first; a top-level parent
  // (floating or the main window) is docked into as it stands.
  if (!Parent->getParentWindow() && !Parent->Visible() && !Parent->_IsFloating &&
      !IsNullID(Parent->_Docked.ParentWindowID)) {
    if (!Parent->RealizeDocked(Seen)) return false;
  }
  TyWindowDockingFrame* F = Parent->getFrame();
  const Integer Count = F->getDockHostCount();
  auto PositionOf = [&](const Ref<IyWindowManagerWindowID>& ID) -> Integer {
    for (Integer I = 0; I < Count; ++I)
      if (TyWindow* W = F->getDockedWindow(I); W && SameID(W->_WindowID, ID)) return I;
    return -1;
  };
  const Ref<IyWindowManagerWindowIDs>& Prev = _Docked.PreviousSiblingWindowIDs;
  const Ref<IyWindowManagerWindowIDs>& Next = _Docked.NextSiblingWindowIDs;
  Integer Index = -1;
  if (!Prev || Prev->getCount() == 0) {
    Index = 0;
  } else {
    for (Integer K = Prev->getCount() - 1; K >= 0 && Index < 0; --K)
      if (const Integer I = PositionOf(Prev->getWindowIDs(K)); I >= 0) Index = I + 1;
    if (Index < 0) {
      if (!Next || Next->getCount() == 0) {
        Index = Count - 1;
      } else {
        for (Integer K = 0; K < Next->getCount() && Index < 0; ++K)
          if (const Integer J = PositionOf(Next->getWindowIDs(K)); J >= 0) Index = J - 1;
      }
    }
    if (Index < 0) Index = 0;
  }
  F->DockWindow(this, Index);
  return true;
}

void TyWindow::RealizeFloating() {
  TyFormPlace Place;
  Place.MonitorName = _Floating.Monitor;
  Place.State = _Floating.State;
  Place.Left = _Floating.WindowLeft;
  Place.Top = _Floating.WindowTop;
  Place.Width = _Floating.WindowWidth > 0 ? _Floating.WindowWidth : Width();
  Place.Height = _Floating.WindowHeight > 0 ? _Floating.WindowHeight : Height();
  // A tool window without a floating record yet (it never floated, e.g.
  // floated by its dock caption's float button for the first time): it
  // floats at its docked size with its caption, as a drag out floats it,
  // over the main window, as a first show floats it; the placement's rule
  // for a monitor that is gone would maximise it to the size of the screen.
  // The main window keeps that rule: without a record it comes up
  // maximised.
  const bool NeverFloated = _Floating.Monitor.empty() && !getIsMainWindow();
  if (NeverFloated) {
    Place.Width = UndockWidth > 0 ? UndockWidth : Width();
    Place.Height = UndockHeight > 0 ? UndockHeight + getDockCaptionHeight() : Height();
  }
  if (Parent()) SetParent(nullptr);
  // The window exists at the DPI of the monitor it stands on now, so the
  // size given for that monitor is scaled again when it arrives on its own.
  HandleNeeded();
  BeginIgnoreFloatingUpdate();
  try {
    if (NeverFloated) {
      SetBounds(Left(), Top(), Place.Width, Place.Height);
      PlaceOverMainWindow();
    } else {
      SetFormPlacement(this, Place);
    }
  } catch (...) {
    EndIgnoreFloatingUpdate();
    throw;
  }
  EndIgnoreFloatingUpdate();
  Show();
}

TyDockHostDirection TyWindow::getFrameDirection() {
  TyWindowDockingFrame* F = getFrame();
  return F ? F->getDirection() : dirHorizontal;
}

Integer TyWindow::getFrameDockHostCount() {
  TyWindowDockingFrame* F = getFrame();
  return F ? F->getDockHostCount() : 0;
}

void TyWindow::DockWindow(const TyManagedFormRef& Form, Integer Index) {
  TyWindowDockingFrame* F = getFrame();
  if (TyWindow* W = AsWindow(Form); F && W) F->DockWindow(W, Index);
}

void TyWindow::RealignFrame() {
  if (TyWindowDockingFrame* F = getFrame()) F->Realign();
}

void TyWindow::ShowFloating() {
  if (Parent()) SetParent(nullptr);
  _IsFloating = true;
  // A window that never floated opens over the main window's client area
  // below its bars, a step further for each other floating window, rather
  // than at the screen's corner over the menu bar.
  if (_Floating.WindowLeft < 0 && _Floating.WindowTop < 0) PlaceOverMainWindow();
  Show();
}

void TyWindow::PlaceOverMainWindow() {
  CyWindowManagerWindows* R = Registry();
  TyWindow* Main = R ? AsWindow(R->getMainWindow()) : nullptr;
  if (!Main || Main == this || !Main->Visible()) return;
  constexpr Integer Inset = 48, BarsHeight = 96, Step = 28;
  const Integer K = R->getFloatingCount(this) % 8;
  SetBounds(Main->Left() + Inset + K * Step, Main->Top() + BarsHeight + K * Step, Width(), Height());
}

void TyWindow::SetFocus() {
  if (!Visible()) return;
  if (TWinControl* Focus = getDefaultFocus(); Focus && Focus->CanFocus()) {
    Focus->SetFocus();
    return;
  }
  if (CanFocus()) TWinControl::SetFocus();
}

void TyWindow::Close() {
  CloseWindow();
  TForm::Hide();
}

void TyWindow::BeginNoRedraw() { ::BeginNoRedraw(this); }
void TyWindow::EndNoRedraw() { ::EndNoRedraw(this); }

void TyWindow::InvalidateAll() {
  // Through the dock host that holds a docked window, else the window.
  TWinControl* Target = Parent() && Parent()->HandleAllocated() ? Parent() : this;
  if (Target->HandleAllocated())
    RedrawWindow(Target->Handle(), nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

bool TyWindow::getHoldsFocus() {
  // The nearest managed window above the focused control is this one.
  for (TWinControl* C = FocusedControl(); C; C = C->Parent())
    if (auto* W = dynamic_cast<TyWindow*>(C)) return W == this;
  return false;
}

TyWindowBox::TyWindowBox(TWinControl* Owner) : TyWindow(Owner) {
  Elbow = new TyElbow(this);
  Elbow->SetParent(this);
  Elbow->SetAlign(alClient);
}

void TyWindowBox::WndProc(TMessage& M) {
  if (M.Msg == WM_ERASEBKGND) {
    M.Result = 1;
    return;
  }
  TyWindow::WndProc(M);
}
