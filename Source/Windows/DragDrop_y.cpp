/*
 * Records one drop target per window and hands drags and registration changes to the installed
 * driver. The map is kept with or without a driver.
 */
#include "Windows/DragDrop_y.h"

#include <map>

namespace {
std::map<HWND, Ref<IyDropTarget>> Targets;
TyDragDropDriver Driver;
}  // namespace

void CyDropTarget::DragDrop(IyDragDropEvent* DragDropEvent, bool& Accept) {
  // Refusal is the starting value, so a callback must set Accept to take the drop.
  Accept = false;
  if (_OnDragDrop) _OnDragDrop(this, DragDropEvent, Accept);
}

TyDragDropActionType DoDragDropClipData(IyClipData* ClipData) {
  return Driver.DoDragDrop ? Driver.DoDragDrop(ClipData) : daCancel;
}

HRESULT RegisterDragDrop(HWND Window, IyDropTarget* Target) {
  if (!IsWindow(Window) || !Target) return DRAGDROP_E_INVALIDHWND;
  if (Targets.count(Window)) return DRAGDROP_E_ALREADYREGISTERED;
  Targets[Window] = Ref<IyDropTarget>(Target);
  // The entry is already in the map here, so a driver can look the window up during this call.
  if (Driver.TargetRegistered) Driver.TargetRegistered(Window, Target);
  return 0;
}

HRESULT RevokeDragDrop(HWND Window) {
  auto It = Targets.find(Window);
  if (It == Targets.end()) return DRAGDROP_E_NOTREGISTERED;
  Targets.erase(It);
  if (Driver.TargetRevoked) Driver.TargetRevoked(Window);
  return 0;
}

Ref<IyDropTarget> RegisteredDropTarget(HWND Window) {
  auto It = Targets.find(Window);
  return It == Targets.end() ? nullptr : It->second;
}

void SetDragDropDriver(TyDragDropDriver New) { Driver = std::move(New); }
