// One slot of a docking frame: `TyDockHost`, a borderless panel holding an
// inner panel that is the dock site of at most one docked window, and that
// site's `TyDockManager`, which draws a caption above the docked window
// (its text, a close and a float button), answers hit tests for it and
// turns mouse work on it into closing, floating or dragging the window.
// The host forwards the site's events to its frame, which owns every
// layout decision. `CyDockHostWrapper` holds one host for the frame and
// owns it.
//
// Containment: managed window > frame > host > inner panel > docked
// window (client-filling, below its caption).
//
// Caption geometry (sizes scaled to the docked window's DPI, H = caption
// height, 0 for windows without a dock caption): the caption rectangle is
// (0, 1 - H, width, 1) in the window's client coordinates; the painted band
// is the H rows directly above the client area; the close button ends 8 px
// before the band's right end, the float button sits directly left of it.
// Hit-test codes: 0 nothing, 2 caption, 20 close button, 4 float button.
// Main thread only.
//
// A host docks a window shown (events held) and then made its child; a hidden
// form that is no one's child (a layout's window made hidden) drops its
// top-level window first, so showing it maps no window that the dock makes
// again as a child at once. A docked window that hides tells its host
// (CM_DOCKNOTIFICATION); the frame floats it out and the listener hides a box
// left empty. The main window is never hidden so.
#pragma once

#include <functional>
#include <memory>

#include "Platform/Docking/Docking_y.h"
#include "Workbench/DockingWindow_y.h"

constexpr Integer HTFLOAT = 4;

struct TyButtonState {
  bool IsCaptured = false, IsHot = false, IsPressed = false;
};

enum TyCoordinates { coDockSite, coScreen, coWindow };

class TyDockHost;

class TyDockManager : public TDockTree {
 public:
  // Puts WindowProc in front of the site's window procedure; the
  // destructor restores the saved one.
  explicit TyDockManager(TDockSite* DockSite);
  ~TyDockManager() override;

  void AdjustDockRect(TWinControl* Control, TRect& Rect) override;
  TWinControl* HitTest(TPoint MousePos, Integer& HTFlag) override;
  void PaintSite(HDC DC) override;
  void PaintDockFrame(TCanvas& Canvas, TWinControl* Control, const TRect& Rect) override;
  // A window that leaves the site is neither hot nor captured any more:
  // the caption's mouse work never reaches a window that went (hidden,
  // undocked or freed), whatever the frame does about it.
  void RemoveControl(TWinControl* Control) override;

  virtual void PaintCaption(TCanvas& Canvas, TWinControl* Window, bool IsCaptionHot, TyButtonState CloseButtonState,
                            TyButtonState FloatButtonState);
  virtual void PaintCaptionBackground(TCanvas& Canvas, TWinControl* Window, bool IsCaptionHot);
  virtual void PaintCaptionCloseButton(TCanvas& Canvas, TWinControl* Window, TyButtonState CloseButtonState);
  virtual void PaintCaptionFloatButton(TCanvas& Canvas, TWinControl* Window, TyButtonState FloatButtonState);
  virtual void PaintCaptionImage(TCanvas& Canvas, TWinControl* Window) { (void)Canvas, (void)Window; }
  virtual void PaintCaptionText(TCanvas& Canvas, TWinControl* Window, bool IsCaptionHot);
  virtual void WindowProc(TMessage& Message);

  TDockSite* getDockSite() const { return DockSite(); }
  Integer getCaptionHeight(TWinControl* Window);
  TRect getCaptionRect(TWinControl* Window, TyCoordinates Coordinates);
  TRect getCloseButtonRect(TWinControl* Window, TyCoordinates Coordinates);
  TRect getFloatButtonRect(TWinControl* Window, TyCoordinates Coordinates);
  TRect getTextRect(TWinControl* Window, TyCoordinates Coordinates);
  bool getHasCloseButton(TWinControl* Window);
  bool getHasFloatButton(TWinControl* Window);
  // The site or one of its descendants holds the keyboard focus.
  bool getIsActive();
  TWinControl* getHotWindow() const { return _HotWindow; }

  // The host the manager's site belongs to (events of the caption go there).
  TyDockHost* Host = nullptr;

 private:
  TRect ConvertFromWindow(TWinControl* Window, TRect R, TyCoordinates Coordinates);
  // Repaints one caption at once, outside the paint cycle.
  void RepaintCaption(TWinControl* Window, bool IsCaptionHot, TyButtonState Close, TyButtonState Float);
  // The message's point moved into the caption's drag area (see WindowProc).
  void Remap(TMessage& Message);
  // Drops Window as the hot or captured one (a capture is released).
  void ForgetWindow(TWinControl* Window);

  TWinControl::TWndMethod _WindowProc;
  bool _CapturedByCloseButton = false, _CapturedByFloatButton = false;
  TWinControl* _CapturedWindow = nullptr;
  TWinControl* _HotWindow = nullptr;
};

class TyDockHost : public TWinControl {
 public:
  explicit TyDockHost(TWinControl* Owner);
  ~TyDockHost() noexcept override;

  // The inner panel: the dock site.
  TDockSite* Panel() const { return _Panel; }
  TyDockManager* DockManager() const { return _Manager; }
  // The docked window, nil for a gap.
  TWinControl* Window() const { return _Panel->DockClient(); }

  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  // Docks Window into the site, filling it, without flicker.
  virtual void DockControl(TWinControl* Window);
  // Floats Window at (0, 0, its undock width, its undock height).
  virtual void UndockControl(TWinControl* Window);
  virtual void Layout();

  // The frame's handlers. Changed and ManualFloat carry the host itself;
  // the others carry the site's arguments.
  std::function<void(TyDockHost*Sender)> OnChanged, OnManualFloat;
  std::function<void(TDockSite* Sender, TDragDockObject* Source, Integer X, Integer Y)> OnDockDrop;
  std::function<void(TDockSite* Sender, TDragDockObject* Source, Integer X, Integer Y, TDragState State, bool& Accept)>
      OnDockOver;
  std::function<void(TDockSite* Sender, TWinControl* DockClient, TRect& InfluenceRect, TPoint MousePos, bool& CanDock)>
      OnGetSiteInfo;
  // Button: MK_LBUTTON, MK_RBUTTON or MK_MBUTTON; X, Y in the site's client.
  std::function<void(TDockSite*Sender, Integer Button, TShiftState Shift, Integer X, Integer Y)> OnMouseDown, OnMouseUp;
  std::function<void(TDockSite* Sender, TShiftState Shift, Integer X, Integer Y)> OnMouseMove;
  std::function<void(TDockSite* Sender, TWinControl* Client, TDockSite* NewTarget, bool& Allow)> OnUndock;

  virtual void ChangedEvent(TyDockHost* Sender) {
    if (OnChanged) OnChanged(Sender);
  }
  virtual void ManualFloatEvent(TyDockHost* Sender) {
    if (OnManualFloat) OnManualFloat(Sender);
  }

  void WndProc(TMessage& Message) override;

 private:
  TDockSite* _Panel;
  TyDockManager* _Manager;
};

// One host of a frame; destroying the wrapper destroys the host.
class CyDockHostWrapper final : public CyObject {
 public:
  explicit CyDockHostWrapper(TyDockHost* DockHost) : _DockHost(DockHost) {}
  ~CyDockHostWrapper() override;
  // Shows Window without its show events, then docks it filling the host.
  void DockWindow(TWinControl* Window);
  // Floats the window the host holds.
  void UndockWindow();
  void SetBounds(Integer Left, Integer Top, Integer Width, Integer Height);
  Integer getLeftOrTop(TyDockHostDirection D) const;
  Integer getWidthOrHeight(TyDockHostDirection D) const;
  TyDockHost* getDockHost() const { return _DockHost; }
  TWinControl* getWindow() const;
  // The cursor of the host's inner panel.
  Integer getCursor() const;
  void setCursor(Integer Cursor);

 private:
  TyDockHost* _DockHost;
};

class CyDockHostWrappers final : public CyObject {
 public:
  void InsertBefore(Integer Index, Ref<CyDockHostWrapper> W) { _L.insert(_L.begin() + Index, std::move(W)); }
  void InsertAfter(Integer Index, Ref<CyDockHostWrapper> W) { _L.insert(_L.begin() + Index + 1, std::move(W)); }
  void InsertAtBegin(Ref<CyDockHostWrapper> W) { _L.insert(_L.begin(), std::move(W)); }
  void InsertAtEnd(Ref<CyDockHostWrapper> W) { _L.push_back(std::move(W)); }
  void Remove(Integer Index) { _L.erase(_L.begin() + Index); }
  // The first wrapper of DockHost (by identity); Where untouched when none.
  bool Find(const TyDockHost* DockHost, Integer& Where) const;
  Integer getCount() const { return static_cast<Integer>(_L.size()); }
  Ref<CyDockHostWrapper> getDockHostWrappers(Integer Index) { return _L[static_cast<size_t>(Index)]; }

 private:
  std::vector<Ref<CyDockHostWrapper>> _L;
};

// From a docked window, its host (window, panel, host); from a host's inner
// panel, the host; from the host itself, the host; otherwise nil.
TyDockHost* FindEnclosingDockHost(TWinControl* Control);
// The managed window inside a host (or its inner panel), nil when none.
TWinControl* FindDockHostWindow(TWinControl* Control);
