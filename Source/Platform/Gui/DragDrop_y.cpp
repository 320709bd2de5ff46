#include "Platform/Gui/DragDrop_y.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QPointer>
#include <QTimer>

#include <map>
#include <memory>

#include "Platform/Gui/ClipboardBridge_y.h"
#include "Platform/Gui/WindowInternal_y.h"
#include "System/MainThreadDispatcher_y.h"

namespace {

struct TyRegistration {
  uint64_t Serial = 0;
  IDropTarget* Target = nullptr;
};
std::map<HWND, TyRegistration> Targets;
TyDragLoop Loop;

// The drag of another party over one of our windows.
struct TyIncomingDrag {
  HWND Window = nullptr;
  uint64_t Serial = 0;
  std::unique_ptr<TyMimeDataObject> Data;
  DWORD KeyState = 0;
  TPoint Point;
  DWORD Allowed = DROPEFFECT_NONE;
  DWORD Effect = DROPEFFECT_NONE;
};
TyIncomingDrag Incoming;

// Repeats DragOver while the pointer rests over a target.
QTimer* RepeatTimer() {
  // Goes with the application object.
  static QPointer<QTimer> Timer;
  if (!Timer) {
    Timer = new QTimer(qApp);
    Timer->setInterval(50);
    QObject::connect(Timer, &QTimer::timeout, [] {
      IDropTarget* T = DropTargetOfWindow(Incoming.Window);
      if (!T || !Incoming.Data) return Timer->stop();
      DWORD Effect = Incoming.Allowed;
      RunGuarded([&] { T->DragOver(Incoming.KeyState, Incoming.Point, Effect); });
      Incoming.Effect = Effect;
    });
  }
  return Timer;
}

DWORD KeyStateOf(const QDropEvent* E) {
  DWORD K = 0;
  const Qt::KeyboardModifiers M = E->modifiers();
  const Qt::MouseButtons B = E->buttons();
  if (M & Qt::ControlModifier) K |= MK_CONTROL;
  if (M & Qt::ShiftModifier) K |= MK_SHIFT;
  if (M & Qt::AltModifier) K |= MK_ALT;
  if (B & Qt::LeftButton) K |= MK_LBUTTON;
  if (B & Qt::RightButton) K |= MK_RBUTTON;
  if (B & Qt::MiddleButton) K |= MK_MBUTTON;
  return K;
}

DWORD EffectsOf(Qt::DropActions A) {
  DWORD E = DROPEFFECT_NONE;
  if (A & Qt::CopyAction) E |= DROPEFFECT_COPY;
  if (A & Qt::MoveAction) E |= DROPEFFECT_MOVE;
  if (A & Qt::LinkAction) E |= DROPEFFECT_LINK;
  return E;
}

Qt::DropActions ActionsOf(DWORD Effects) {
  Qt::DropActions A;
  if (Effects & DROPEFFECT_COPY) A |= Qt::CopyAction;
  if (Effects & DROPEFFECT_MOVE) A |= Qt::MoveAction;
  if (Effects & DROPEFFECT_LINK) A |= Qt::LinkAction;
  return A;
}

// The one action of a chosen effect (none: ignore).
void Answer(QDropEvent* E, DWORD Effect) {
  const Qt::DropAction A = (Effect & DROPEFFECT_MOVE)   ? Qt::MoveAction
                           : (Effect & DROPEFFECT_COPY) ? Qt::CopyAction
                           : (Effect & DROPEFFECT_LINK) ? Qt::LinkAction
                                                        : Qt::IgnoreAction;
  if (A == Qt::IgnoreAction) {
    E->ignore();
    return;
  }
  E->setDropAction(A);
  E->accept();
}

void EndIncoming() {
  RepeatTimer()->stop();
  Incoming = TyIncomingDrag{};
}

HRESULT DesktopDragLoop(IDataObject* DataObject, IDropSource*, DWORD OkEffects, DWORD* Effect) {
  auto* Drag = new QDrag(qApp);
  Drag->setMimeData(DataObjectToMime(DataObject));
  const Qt::DropActions Allowed = ActionsOf(OkEffects & (DROPEFFECT_COPY | DROPEFFECT_MOVE));
  const Qt::DropAction Done = Drag->exec(Allowed, (Allowed & Qt::MoveAction) ? Qt::MoveAction : Qt::CopyAction);
  Drag->deleteLater();
  const DWORD Result = Done == Qt::MoveAction   ? DROPEFFECT_MOVE
                       : Done == Qt::CopyAction ? DROPEFFECT_COPY
                                                : DROPEFFECT_NONE;
  if (Effect) *Effect = Result;
  return Result == DROPEFFECT_NONE ? DRAGDROP_S_CANCEL : DRAGDROP_S_DROP;
}

}  // namespace

HRESULT RegisterDragDrop(HWND Window, IDropTarget* Target) {
  if (!IsWindow(Window) || !Target) return DRAGDROP_E_INVALIDHWND;
  if (DropTargetOfWindow(Window)) return DRAGDROP_E_ALREADYREGISTERED;
  Targets[Window] = TyRegistration{Window->Serial, Target};
  if (Window->Widget) Window->Widget->setAcceptDrops(true);
  return S_OK;
}

HRESULT RevokeDragDrop(HWND Window) {
  auto It = Targets.find(Window);
  if (It == Targets.end()) return DRAGDROP_E_NOTREGISTERED;
  const bool Live = IsWindow(Window) && Window->Serial == It->second.Serial;
  Targets.erase(It);
  if (Incoming.Window == Window) EndIncoming();
  if (!Live) return DRAGDROP_E_NOTREGISTERED;
  if (Window->Widget) Window->Widget->setAcceptDrops(false);
  return S_OK;
}

IDropTarget* DropTargetOfWindow(HWND Window) {
  auto It = Targets.find(Window);
  if (It == Targets.end()) return nullptr;
  if (!IsWindow(Window) || Window->Serial != It->second.Serial) {
    // A later window at the address of a destroyed one.
    Targets.erase(It);
    return nullptr;
  }
  return It->second.Target;
}

HRESULT DoDragDrop(IDataObject* DataObject, IDropSource* DropSource, DWORD OkEffects, DWORD* Effect) {
  if (Effect) *Effect = DROPEFFECT_NONE;
  if (!DataObject || !DropSource) return E_FAIL;
  const TyDragLoop Run = Loop ? Loop : TyDragLoop(DesktopDragLoop);
  return Run(DataObject, DropSource, OkEffects, Effect);
}

TyDragLoop SetDragLoop(TyDragLoop New) {
  TyDragLoop Old = std::move(Loop);
  Loop = std::move(New);
  return Old;
}

// --- Drag events of the windows --------------------------------------------------

void TyWindowWidget::dragEnterEvent(QDragEnterEvent* Event) {
  HWND Window = Owner;
  IDropTarget* T = DropTargetOfWindow(Window);
  if (!T) return Event->ignore();
  EndIncoming();
  Incoming.Window = Window;
  Incoming.Serial = Window->Serial;
  Incoming.Data = std::make_unique<TyMimeDataObject>(Event->mimeData());
  Incoming.KeyState = KeyStateOf(Event);
  const QPoint G = mapToGlobal(Event->position().toPoint());
  Incoming.Point = TPoint{G.x(), G.y()};
  Incoming.Allowed = EffectsOf(Event->possibleActions());
  DWORD Effect = Incoming.Allowed;
  if (!RunGuarded([&] { T->DragEnter(Incoming.Data.get(), Incoming.KeyState, Incoming.Point, Effect); }))
    Effect = DROPEFFECT_NONE;
  Incoming.Effect = Effect;
  Answer(Event, Effect);
  RepeatTimer()->start();
}

void TyWindowWidget::dragMoveEvent(QDragMoveEvent* Event) {
  IDropTarget* T = DropTargetOfWindow(Owner);
  if (!T || Incoming.Window != Owner) return Event->ignore();
  Incoming.KeyState = KeyStateOf(Event);
  const QPoint G = mapToGlobal(Event->position().toPoint());
  Incoming.Point = TPoint{G.x(), G.y()};
  DWORD Effect = Incoming.Allowed;
  if (!RunGuarded([&] { T->DragOver(Incoming.KeyState, Incoming.Point, Effect); })) Effect = DROPEFFECT_NONE;
  Incoming.Effect = Effect;
  Answer(Event, Effect);
  RepeatTimer()->start();  // the rest starts anew
}

void TyWindowWidget::dragLeaveEvent(QDragLeaveEvent* Event) {
  IDropTarget* T = DropTargetOfWindow(Owner);
  if (T && Incoming.Window == Owner) RunGuarded([&] { T->DragLeave(); });
  if (Incoming.Window == Owner) EndIncoming();
  Event->accept();
}

void TyWindowWidget::dropEvent(QDropEvent* Event) {
  IDropTarget* T = DropTargetOfWindow(Owner);
  if (!T || Incoming.Window != Owner) return Event->ignore();
  RepeatTimer()->stop();
  Incoming.KeyState = KeyStateOf(Event);
  const QPoint G = mapToGlobal(Event->position().toPoint());
  DWORD Effect = Incoming.Allowed;
  if (!RunGuarded([&] { T->Drop(Incoming.Data.get(), Incoming.KeyState, TPoint{G.x(), G.y()}, Effect); }))
    Effect = DROPEFFECT_NONE;
  EndIncoming();
  Answer(Event, Effect);
}
