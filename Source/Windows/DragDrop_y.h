// Drag and drop of the system's controls: the actions and events a drop
// target reports, the drop target of a control, and the routine that runs
// a drag of clip data.
//
// The platform's side (the drag loop and the delivery of drag events to a
// window's target) is installed through `SetDragDropDriver`; without a
// driver a drag ends at once with `daCancel` and targets are only recorded.
#pragma once

#include <functional>

#include "Platform/Gui/Controls_y.h"
#include "Windows/ClipData_y.h"

enum TyDragDropActionType { daCancel, daCopy, daMove };
enum TyDragDropEventType {
  ddDragEnterText,
  ddDragEnterURLs,
  ddDragLeaveText,
  ddDragLeaveURLs,
  ddDragOverText,
  ddDragOverURLs,
  ddDropText,
  ddDropURLs
};

struct IyDragDropEvent : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C18E5B03-94D2-4A7F-8E36-0B7D25F1A964}");
  virtual TyDragDropActionType getActionType() = 0;
  virtual TyDragDropEventType getEventType() = 0;
};
Y_REGISTER_INTERFACE(IyDragDropEvent);

struct IyDropTarget;
using TyDropTargetDragDropEvent =
    std::function<void(IyDropTarget* Sender, IyDragDropEvent* DragDropEvent, bool& Accept)>;

struct IyDropTarget : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{47A9D2E6-1B35-4C80-A7F4-E3968C0B5D21}");
  virtual TyDropTargetDragDropEvent getOnDragDrop() = 0;
  virtual void setOnDragDrop(TyDropTargetDragDropEvent OnDragDrop) = 0;
  // Passes one event to the callback; unassigned refuses.
  virtual void DragDrop(IyDragDropEvent* DragDropEvent, bool& Accept) = 0;
};
Y_REGISTER_INTERFACE(IyDropTarget);

class CyDropTarget : public CyObject, public virtual IyDropTarget {
 public:
  explicit CyDropTarget(TWinControl* WinControl) : _WinControl(WinControl) {}
  TyDropTargetDragDropEvent getOnDragDrop() override { return _OnDragDrop; }
  void setOnDragDrop(TyDropTargetDragDropEvent OnDragDrop) override { _OnDragDrop = std::move(OnDragDrop); }
  void DragDrop(IyDragDropEvent* DragDropEvent, bool& Accept) override;
  TWinControl* getWinControl() const { return _WinControl; }

 private:
  TWinControl* _WinControl;
  TyDropTargetDragDropEvent _OnDragDrop;
};

// Runs a drag of the clip data; answers what the drop did.
TyDragDropActionType DoDragDropClipData(IyClipData* ClipData);

constexpr HRESULT DRAGDROP_E_NOTREGISTERED = static_cast<HRESULT>(0x80040100u);
constexpr HRESULT DRAGDROP_E_ALREADYREGISTERED = static_cast<HRESULT>(0x80040101u);
constexpr HRESULT DRAGDROP_E_INVALIDHWND = static_cast<HRESULT>(0x80040102u);
HRESULT RegisterDragDrop(HWND Window, IyDropTarget* Target);
HRESULT RevokeDragDrop(HWND Window);
// The target registered for a window (nil when none).
Ref<IyDropTarget> RegisteredDropTarget(HWND Window);

struct TyDragDropDriver {
  std::function<TyDragDropActionType(IyClipData*)> DoDragDrop;
  std::function<void(HWND, IyDropTarget*)> TargetRegistered;
  std::function<void(HWND)> TargetRevoked;
};
void SetDragDropDriver(TyDragDropDriver Driver);
