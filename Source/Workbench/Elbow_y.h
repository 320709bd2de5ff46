// The docking frame: `TyElbow` fills a managed window and lays the windows
// docked into it side by side along one axis. Its dock hosts alternate:
// even indexes are gaps (the first and last 0 px edges, the inner ones
// 5 px splitters and drop zones, both DPI-scaled), odd indexes hold one
// window each; an empty frame has one host filling it. The sizes come from
// the layout algorithm (CyElbowLayout); the frame turns them into host
// bounds.
//
// Dropping: a drag over the frame is offered a band of 48 px at its edges
// and 24 px on both sides of an inner gap (the whole frame when empty); a
// window host refuses, and the parent window has the last word (CanDock).
// The same rule gives the preview rectangle.
//
// Splitters: a press on an inner gap drags the boundary between its two
// windows within their minimums; Escape cancels (the release then changes
// nothing), the release applies the new sizes as they stand.
//
// The one event listener reports what happened to the windows and nests a
// docked window into a new box when its parent's group demands it; a
// frame whose last window left hides the window holding it (never the
// main window: the workbench would go). A host the frame does not hold
// raises "Assertion failure" (unit Elbow_y). Main thread only.
//
// A move into a gap beside the window's own host is refused by the frame itself
// (that host would go with the move). A splitter's Escape comes through a key
// hook, so no focused control's handler is borrowed; a press while a splitter
// still runs (its release was lost) ends it as cancelled.
#pragma once

#include <memory>

#include "Workbench/DockHost_y.h"
#include "Workbench/ElbowLayout_y.h"
#include "Workbench/Window_y.h"

class TyElbow;

// One splitter drag: an inverted line over the gap's place, moved with the
// mouse within [Min, Max] along the frame's axis.
class CyElbowSplitter final : public CyObject {
 public:
  CyElbowSplitter(TyDockHostDirection Direction, TyElbow* Elbow, Ref<CyDockHostWrapper> DockHostWrapper,
                  Integer XorY_Min, Integer XorY_Max, Integer XorY_Start);
  ~CyElbowSplitter() override;
  void MoveTo(Integer X, Integer Y);
  // Escape: erases the line and marks the drag cancelled.
  void Cancel();
  // -1 once cancelled.
  Integer getXorY_Start() const { return _XorY_Start; }
  Integer getXorY_() const { return _XorY_; }
  Integer getXorY_Min() const { return _XorY_Min; }
  Integer getXorY_Max() const { return _XorY_Max; }
  // The gap being dragged.
  TyDockHost* Gap() const { return _DockHostWrapper->getDockHost(); }

 private:
  void DrawSplitter();
  TyDockHostDirection _Direction;
  Ref<CyDockHostWrapper> _DockHostWrapper;
  Integer _KeyHook = 0;
  Integer _XorY_Min, _XorY_Max, _XorY_Start, _XorY_;
  // The line: a click-through, stay-on-top strip over the gap's place
  // (the hosts cover the frame's own surface).
  std::unique_ptr<TForm> _Line;
};

// The managed windows see the frame as their TyWindowDockingFrame.
class TyElbow : public TWinControl, public TyWindowDockingFrame {
 public:
  explicit TyElbow(TWinControl* Owner);
  ~TyElbow() noexcept override;

  // Docks Window at the gap Index (shown without its show events).
  virtual void DockWindow(TWinControl* Window, Integer Index);
  void DockWindow(TyWindow* Window, Integer Index) override { DockWindow(static_cast<TWinControl*>(Window), Index); }
  // Floats the window of the host at Index out of the frame.
  virtual void UndockWindow(Integer Index);
  virtual Ref<CyDockHostWrapper> CreateDockHost();

  virtual void DockHostChangedEvent(TyDockHost* Sender);
  virtual void DockHostDockDropEvent(TDockSite* Sender, TDragDockObject* Source, Integer X, Integer Y);
  virtual void DockHostDockOverEvent(TDockSite* Sender, TDragDockObject* Source, Integer X, Integer Y, TDragState State,
                                     bool& Accept);
  virtual void DockHostGetSiteInfoEvent(TDockSite* Sender, TWinControl* DockClient, TRect& InfluenceRect,
                                        TPoint MousePos, bool& CanDock);
  virtual void DockHostManualFloatEvent(TyDockHost* Sender);
  virtual void DockHostMouseDownEvent(TDockSite* Sender, Integer Button, TShiftState Shift, Integer X, Integer Y);
  virtual void DockHostMouseMoveEvent(TDockSite* Sender, TShiftState Shift, Integer X, Integer Y);
  virtual void DockHostMouseUpEvent(TDockSite* Sender, Integer Button, TShiftState Shift, Integer X, Integer Y);
  virtual void DockHostUndockEvent(TDockSite* Sender, TWinControl* Client, TDockSite* NewTarget, bool& Allow);

  Ref<CyDockHostWrappers> getDockHostWrappers() { return _DockHostWrappers; }
  // A fresh size list: each host's width (horizontal) or height.
  Ref<CyDockHostABCs> getDockHostABCs();
  // Applies sizes: host bounds, cursors, and the docked windows' rules
  // across the axis (the frame's outer height or width as preferred).
  void setDockHostABCs(CyDockHostABCs& Sizes);
  // A fresh rule list (one host: (0, -1)).
  Ref<CyDockHostGeometries> getDockHostGeometries();
  // The rule along the axis of the window in the host Object_ belongs to.
  Ref<IyDockHostGeometry> getDockHostGeometry(TWinControl* Object_);
  Ref<CyDockHostAreas> getDockHostAreas();
  Ref<CyElbowLayout> getLayout() { return _Layout; }
  CyElbowSplitter* getSplitter() { return _Splitter.get(); }
  bool getBorder() const { return _Border; }
  void setBorder(bool Border);
  TyDockHostDirection getDirection() override { return _Direction; }
  void setDirection(TyDockHostDirection Direction);
  Integer getLeftOrTop(TyDockHostDirection D) const { return D == dirHorizontal ? Left() : Top(); }
  Integer getWidthOrHeight(TyDockHostDirection D);
  // The index of the host Sender (a host or its inner panel) belongs to;
  // "Assertion failure" (Unit) when the frame does not hold it.
  Integer IndexOf(TWinControl* Sender, StringView Unit = u"Elbow_y");

  // TyWindowDockingFrame
  Integer getDockHostCount() override { return _DockHostWrappers->getCount(); }
  // The managed window in the host at Index (nil for a gap or another
  // control).
  TyWindow* getDockedWindow(Integer Index) override;
  TSize getDockHostSize(Integer Index) override;
  // Stretches the hosts to the frame's size.
  void Realign() override;

  void WndProc(TMessage& Message) override;

 private:
  Integer D0();
  Integer D5();
  // The drop rule on Rect for a drag over Sender (see the header).
  void PlaceDrop(TDockSite* Sender, TWinControl* DockClient, TRect& Rect, bool& CanDock);
  void EndSplitter(bool Apply);

  Ref<CyDockHostWrappers> _DockHostWrappers;
  Ref<CyElbowLayout> _Layout;
  Ref<CyElbowSplitter> _Splitter;
  bool _Border = false;
  TyDockHostDirection _Direction = dirHorizontal;
};

// The first child of Control that is a docking frame, nil when none.
TyElbow* FindElbow(TWinControl* Control);

class CyElbowEventListener final : public CyObject {
 public:
  void DockWindowEvent(TyElbow* Sender, TWinControl* Window);
  void UndockWindowEvent(TyElbow* Sender, TWinControl* Window);
  // After a window came into DockHost (a drop or DockWindow): a box takes
  // the perpendicular direction; a window the parent's group wants nested
  // is wrapped into a new box of that group.
  void DoneDockEvent(TyDockHost* DockHost, TWinControl* Window);
  // After a window left DockHost: a frame left empty hides its window
  // (the main window excepted).
  void DoneUndockEvent(TyDockHost* DockHost);
  void ResizeWindowEvent(TyElbow* Sender);
  // Undocks Window from Elbow, docks it into a new box of Group and docks
  // the box where the window was.
  void WrapDockedWindowInBox(TyElbow* Elbow, TWinControl* Window, const Ref<IyWindowManagerGroupID>& Group);
  bool getAddingOrRemovingElbow() const { return _AddingOrRemovingElbow; }

 private:
  bool _AddingOrRemovingElbow = false;
};

// The process-wide listener, made on first use.
CyElbowEventListener& GetElbowEventListener();
void ReleaseElbowEventListener();
