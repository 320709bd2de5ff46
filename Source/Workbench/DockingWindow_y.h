// What the docking frames, their dock hosts and the drag preview ask of
// the managed windows in and around them. The managed window implements
// this beside TyManagedForm; a control docked into a host that does not is
// taken as a plain window: no caption, a size rule of (0, -1) both ways,
// and no say in what docks next to it. Main thread only.
#pragma once

#include "Platform/Gui/Controls_y.h"
#include "Workbench/DockGeometry_y.h"
#include "Workbench/WindowIDs_y.h"

class TyDockingWindow {
 public:
  virtual ~TyDockingWindow() = default;
  // The window's size rules (minimum and preferred per axis).
  virtual Ref<IyDockHostGeometry2D> getGeometry2D() = 0;
  virtual void setGeometry2D(Ref<IyDockHostGeometry2D> Geometry2D) = 0;
  // The height of the caption a dock host draws above the docked window:
  // a tool window's sizeable caption height, 0 for other windows.
  virtual Integer getDockCaptionHeight() = 0;
  // Whether that caption offers the close and float buttons.
  virtual bool getHasCaptionButtons() = 0;
  // Makes the window visible without its open and show events (they run
  // when it first shows inside its host).
  virtual void ShowWindowWithoutEvents() = 0;
  // Moves a visible window between docked and floating.
  virtual void ToggleDockOrFloat() = 0;
  // The window's own handling of being hidden.
  virtual void HideEvent() = 0;
  // As the parent window: whether Child may dock at position Index of this
  // window's frame (1 for an empty frame).
  virtual bool CanDock(TWinControl* Child, Integer Index) = 0;
  // As the parent window: the group Child must be nested in, in a new box,
  // when docked into this window's frame; nil when it docks directly.
  virtual Ref<IyWindowManagerGroupID> NestingGroup(TWinControl* Child) = 0;
  // The frame docked (undocked) the window.
  virtual void DockEvent() = 0;
  virtual void FloatEvent() = 0;
  // This window's frame was resized: its child windows update their rules.
  virtual void UpdateChildGeometries() = 0;
  // Suspends (resumes) recording the floating place while the window moves.
  virtual void BeginFloatingUpdate() = 0;
  virtual void EndFloatingUpdate() = 0;
};

inline TyDockingWindow* AsDockingWindow(TWinControl* Control) { return dynamic_cast<TyDockingWindow*>(Control); }
