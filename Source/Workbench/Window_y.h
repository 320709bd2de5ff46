// The managed window: the form of every window the window registry knows
// (the main window, the nesting boxes and the tool windows). It carries the
// window's identity and size rules, records where it was last docked and
// where it last floated, turns the platform's show, hide, dock and undock
// notifications into a fixed sequence of events, brings a hidden window
// back to its last place and answers questions about its place in the
// docking tree.
//
// Event order of one window: CreateWindowEvent (after construction, null
// ids); at the first show the six open events (action manager, models, view
// images, menu bar, popups, read settings), the font and image-list
// adjustment, then ShowWindowEvent; HideWindowEvent and ShowWindowEvent at
// every later hide and show; CloseWindowWriteSettingsEvent and
// CloseWindowCloseEvent once (CloseWindow); DestroyWindowEvent last.
//
// The docking tree: a docked window sits in a docking frame (a child
// control of its parent window, TyWindowDockingFrame) whose hosts alternate
// gaps (even positions) and windows (odd positions). A window's own frame is
// the first child control that is a docking frame.
//
// Realizing a docked state walks up through parents that are hidden too; it
// stops at a top-level parent (it docks straight into it) and at a window
// met twice (a damaged record naming a cycle): such a window is shown
// floating instead, where the form stands, as is a window never docked.
// Main thread only.
//
// A managed window's show notification is TForm::Show (a top-level window) or
// its becoming showing inside a dock host; its hide notification is its
// becoming invisible. Moves and resizes of a visible window record its docked
// place (docked) or its floating place; a top-level window records its floating
// place when shown. A docked window's window is made again when its box moves
// between parents; the hide notification that went with the old one is balanced
// by a show notification from CreateWnd while it still shows. A window nested
// into a new box takes its group's rule along the box's axis again: the rule it
// had there came from the frame it only passed through (its cross-axis size),
// and a layout read back would keep it.
#pragma once

#include <memory>
#include <vector>

#include "Controls/Form_y.h"
#include "Platform/Docking/Docking_y.h"
#include "Platform/Gui/ImageList_y.h"
#include "Workbench/DockingWindow_y.h"
#include "Workbench/WindowManager_y.h"

class TyWindow;

// The docking frame as the managed windows see it; the workbench's docking
// frame derives from it. Positions are host indexes: gaps at even ones.
class TyWindowDockingFrame {
 public:
  virtual ~TyWindowDockingFrame() = default;
  virtual TyDockHostDirection getDirection() = 0;
  virtual Integer getDockHostCount() = 0;
  // The window docked at Index; nil for a gap.
  virtual TyWindow* getDockedWindow(Integer Index) = 0;
  // The size of the host at Index (its width and height).
  virtual TSize getDockHostSize(Integer Index) = 0;
  // Shows Window without its events (ShowWindowWithoutEvents) and docks it
  // at the gap Index; the window's DockEvent follows.
  virtual void DockWindow(TyWindow* Window, Integer Index) = 0;
  // Lays the hosts out again (the frame's resize handling).
  virtual void Realign() = 0;
  // The position of Window, -1 when it is not docked here.
  Integer IndexOf(const TyWindow* Window);
};

// The managed window answers the docking frames as a TyDockingWindow: its
// rules, its caption in a dock host (none; a tool window has one), the group
// rule as consent and nesting, and the frame's events. Its drags use the
// transparent preview (TDragDockObjectTransparent); a window other than the
// main window starts one from its caption in a dock host and, floating, from
// the caption of its own frame.
class TyWindow : public TyForm, public TyManagedForm, public TDockClient, public TyDockingWindow {
 public:
  explicit TyWindow(TWinControl* Owner = nullptr);
  ~TyWindow() noexcept override;

  // Runs CreateWindowEvent; the registry's factories call it once the form
  // is constructed (the class library's after-construction hook).
  void AfterConstruction();
  // Undocks the windows docked in its frame (they belong to the registry),
  // closes the window and runs DestroyWindowEvent; once, before the form is
  // freed (MakeManagedWindow's deleter calls it while the whole object
  // still stands).
  void BeforeDestruction();

  virtual void OpenWindow();
  void CloseWindow() override;
  // Makes the window visible without its open and show events; they run
  // when it becomes showing inside a dock host (at once when it already
  // shows in one).
  void ShowWindowWithoutEvents() override;
  virtual void CreateWindowEvent() {}
  virtual void DestroyWindowEvent() {}
  virtual void OpenWindowAttachActionManagerEvent() {}
  virtual void OpenWindowAttachModelsEvent() {}
  virtual void OpenWindowAttachViewImagesEvent() {}
  virtual void OpenWindowCreateMenuBarEvent() {}
  virtual void OpenWindowCreatePopupsEvent() {}
  virtual void OpenWindowReadSettingsEvent() {}
  virtual void CloseWindowCloseEvent() {}
  void CloseWindowWriteSettingsEvent() override {}
  virtual void ShowWindowEvent() {}
  virtual void HideWindowEvent() {}
  void ShowDockOrFloat() override;
  void ToggleDockOrFloat() override;
  void UpdateChildGeometries() override;
  virtual void UpdateGeometry();
  // The group rule for Child's group (ExtraGroup: the box group to wrap it
  // in, nil for directly).
  virtual bool CanDock(TyWindow* Child, Ref<IyWindowManagerGroup>& ExtraGroup);
  // The group rule while Child is dragged over the gap Index of this
  // window's frame, refusing drops that change nothing.
  virtual bool CanDock(TyWindow* Child, Integer Index);
  // The frame has docked (undocked) the window.
  void DockEvent() override;
  void FloatEvent() override;
  void BeginIgnoreFloatingUpdate() { ++_FloatingUpdateCount; }
  void EndIgnoreFloatingUpdate() { --_FloatingUpdateCount; }

  Ref<IyWindowManagerGroupID> getGroupID() const { return _GroupID; }
  void setGroupID(Ref<IyWindowManagerGroupID> GroupID) override { _GroupID = std::move(GroupID); }
  Ref<IyWindowManagerWindowID> getWindowID() const { return _WindowID; }
  void setWindowID(Ref<IyWindowManagerWindowID> WindowID) override { _WindowID = std::move(WindowID); }
  Ref<IyDockHostGeometry2D> getGeometry2D() override { return _Geometry2D; }
  void setGeometry2D(Ref<IyDockHostGeometry2D> Geometry2D) override { _Geometry2D = std::move(Geometry2D); }
  TCustomImageList* getViewImages() const { return _ViewImages; }
  void setViewImages(TCustomImageList* Images);
  // The managed window whose frame holds this one; nil when not docked.
  TyWindow* getParentWindow();
  Integer getChildIndex();
  std::vector<Ref<IyWindowManagerWindowID>> getChildWindowIDs() override;
  Ref<IyWindowManagerWindowIDs> getPreviousSiblingWindowIDs();
  Ref<IyWindowManagerWindowIDs> getNextSiblingWindowIDs();
  Ref<IyWindowManagerWindowID> getDockedParentWindowID() { return _Docked.ParentWindowID; }
  bool getIsFloating() override { return _IsFloating; }
  void setIsFloating(bool Floating) override { _IsFloating = Floating; }
  bool getIsMainWindow();
  bool getIsOpen() const { return _IsOpen; }
  bool getIsVisible() const { return _IsVisible; }
  // This window's own docking frame, nil when it has none.
  TyWindowDockingFrame* getFrame();

  // Records where the window is docked (only while docked in a managed
  // window) and where it floats (a visible top-level window).
  void UpdateDocked();
  void UpdateFloating();
  // Docks the hidden window where it was last docked; false when there is
  // no place (never docked, a parent not made, a cycle of parents).
  bool RealizeDocked();
  // Shows the hidden window where it last floated (maximized on the
  // primary monitor when that monitor is gone); a window without a floating
  // record floats at its docked size over the main window.
  void RealizeFloating();

  // TyDockingWindow
  // No caption in a dock host (a tool window draws one).
  Integer getDockCaptionHeight() override { return 0; }
  // A caption offers its close and float buttons while Tag is 0.
  bool getHasCaptionButtons() override { return Tag == 0; }
  void HideEvent() override { DoHide(); }
  // Only a managed window is dragged onto a managed window's frame.
  bool CanDock(TWinControl* Child, Integer Index) override;
  Ref<IyWindowManagerGroupID> NestingGroup(TWinControl* Child) override;
  void BeginFloatingUpdate() override { BeginIgnoreFloatingUpdate(); }
  void EndFloatingUpdate() override { EndIgnoreFloatingUpdate(); }
  TDragDockObject* DoStartDock(TWinControl* Self) override;
  // Non-zero: a docked caption without buttons.
  Integer Tag = 0;

  // TyManagedForm
  String getCaption() override { return Caption(); }
  String getClassName() override { return u"TyWindow"; }
  bool getIsBox() override { return false; }
  bool getVisible() override { return Visible(); }
  TyDockedRecord& Docked() override { return _Docked; }
  TyFloatingRecord& Floating() override { return _Floating; }
  bool getHasFrame() override { return getFrame() != nullptr; }
  TyDockHostDirection getFrameDirection() override;
  Integer getFrameDockHostCount() override;
  void DockWindow(const TyManagedFormRef& Form, Integer Index) override;
  void RealignFrame() override;
  void ShowFloating() override;
  void Hide() override { TForm::Hide(); }
  void SetFocus() override;
  void Close() override;
  void BeginNoRedraw() override;
  void EndNoRedraw() override;
  void DisableAlign() override { TWinControl::DisableAlign(); }
  void EnableAlign() override { TWinControl::EnableAlign(); }
  void InvalidateAll() override;
  bool getHoldsFocus() override;
  bool getAlphaBlend() override { return AlphaBlend(); }
  uint8_t getAlphaBlendValue() override { return AlphaBlendValue(); }
  void setAlphaBlend(bool On, uint8_t Value) override { SetAlphaBlend(On, Value); }
  bool getStayOnTop() override { return StayOnTop(); }
  TForm* TransientOwner() override;
  void setToolWindowStyle(bool On) override { _ToolWindowStyle = On; }
  bool getToolWindowStyle() const { return _ToolWindowStyle; }

  // Managed windows open at their screen's DPI.
  bool getTakesScreenDPI() override { return true; }
  void WndProc(TMessage& Message) override;

 protected:
  void DoShow() override;
  // A docked window whose window is made again (its box moved between
  // parents) had its hide notification when the old one went: it gets its
  // show notification back while it still shows.
  void CreateWnd() override;
  // The platform's hide notification (the form was made invisible).
  virtual void DoHide() override;

 private:
  void ShowNotification();
  bool RealizeDocked(std::vector<TyWindow*>& Seen);
  // Puts a window that never floated over the main window's client area
  // below its bars, a step further for each other floating window.
  void PlaceOverMainWindow();

  Ref<IyWindowManagerGroupID> _GroupID;
  Ref<IyWindowManagerWindowID> _WindowID;
  Ref<IyDockHostGeometry2D> _Geometry2D;
  TCustomImageList* _ViewImages = nullptr;
  TyDockedRecord _Docked;
  TyFloatingRecord _Floating;
  Integer _FloatingUpdateCount = 0;
  bool _IsFloating = false, _IsOpen = false, _IsVisible = false, _NoOpenShowEvents = false;
  bool _Constructed = false, _Destructing = false, _ToolWindowStyle = false;
};

// A nesting box of the docking layout: a form that holds nothing but a
// docking frame. It never erases its background (no flicker behind the
// frame).
class TyElbow;
class TyWindowBox : public TyWindow {
 public:
  // With its frame: client-aligned, no border, horizontal until docked.
  explicit TyWindowBox(TWinControl* Owner = nullptr);
  TyElbow* Elbow = nullptr;
  String getClassName() override { return u"TyWindowBox"; }
  bool getIsBox() override { return true; }
  void WndProc(TMessage& Message) override;
};

// The form of the registry's row for Form (nil when it is no TyWindow).
TyWindow* AsWindow(const TyManagedFormRef& Form);
// A shared form freed the way the registry frees forms (after Close): the
// form leaves its host first, so a host never frees it.
template <class T, class... A>
std::shared_ptr<T> MakeManagedWindow(A&&... Args) {
  std::shared_ptr<T> Form(new T(std::forward<A>(Args)...), [](T* F) {
    F->BeforeDestruction();
    if (F->Parent()) F->SetParent(nullptr);
    delete F;
  });
  Form->AfterConstruction();
  return Form;
}
