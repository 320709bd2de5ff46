// Docking: windows that sit inside dock sites or float as top-level forms,
// moved between the two by a drag with the mouse or by ManualDock and
// ManualFloat.
//
// - A dock site (TDockSite) is a panel that holds at most one docked
//   control (a single zone), laid out by its dock manager (TDockTree): the
//   manager can keep room above the control for a caption (AdjustDockRect),
//   paints the site (PaintSite, PaintDockFrame) and says what lies under
//   the mouse (HitTest). A left press on a caption starts a drag of the
//   docked control; a double click on it floats the control.
// - A control docks when its class also derives from TDockClient: its
//   DoStartDock makes the drag object of each drag (the preview's hooks).
// - A floating control's drag starts from the caption of its own frame
//   (DockDragFromCaption); the pointer's moves, presses and releases over a
//   frame (WM_NCMOUSEMOVE, WM_NC[LRM]BUTTONDOWN/UP) count as over a client.
// - The drag: the pointer must first move more than DragThreshold() pixels (the
//   platform's drag distance)
//   from the press (or the drag starts at once); then each move asks every
//   showing site for its influence rectangle and consent (OnGetSiteInfo),
//   takes the smallest rectangle that holds the pointer, lets that site
//   set the preview rectangle (OnDockOver) and has the drag object draw
//   it; over no site the preview is the rectangle the control would float
//   to, at its undock size, adjusted by AdjustDockRect. The release of
//   either button drops (docks into the site or floats); Escape, or
//   another press, cancels and changes nothing. The messages of the drag
//   reach the drag object's WndProc first, so a drag object can act
//   around the drop.
// - Docking a control out of a site raises that site's OnUnDock (which may
//   refuse), then the new site's OnDockDrop after the control is in it.
// - The site tells its dock manager when a docked control's text or
//   visibility changes (CM_DOCKNOTIFICATION).
//
// Qt-free: built on the GUI stand-in's controls, mouse filters and key
// hooks. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "Platform/Gui/Controls_y.h"
#include "Platform/Gui/Graphics_y.h"

class TDockSite;
class TDragDockObject;

enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };

// Hit-test answers of a dock manager: HTNOWHERE, HTCAPTION, HTCLOSE
// (Platform/Gui/Messages_y.h).
// To a dock site: WParam the docked control, LParam the message that
// changed it (WM_SETTEXT or CM_VISIBLECHANGED).
constexpr UINT CM_DOCKNOTIFICATION = CM_BASE + 0x70;

// The layout of the control docked in one site (a single zone).
class TDockTree {
 public:
  explicit TDockTree(TDockSite* Site) : _Site(Site) {}
  virtual ~TDockTree() = default;
  TDockTree(const TDockTree&) = delete;
  TDockTree& operator=(const TDockTree&) = delete;
  TDockSite* DockSite() const { return _Site; }

  // The docked control's rectangle in the site's client area; the default
  // leaves it the whole client area.
  virtual void AdjustDockRect(TWinControl* Control, TRect& Rect) { (void)Control, (void)Rect; }
  // The docked control whose caption holds MousePos (site client), with
  // HTFlag HTCAPTION; nil and HTNOWHERE elsewhere.
  virtual TWinControl* HitTest(TPoint MousePos, Integer& HTFlag);
  // Paints the site (its background already erased): the docked control's
  // frame (its caption band).
  virtual void PaintSite(HDC DC);
  virtual void PaintDockFrame(TCanvas& Canvas, TWinControl* Control, const TRect& Rect) {
    (void)Canvas, (void)Control, (void)Rect;
  }
  // A docked control came in or went out.
  virtual void InsertControl(TWinControl* Control) { (void)Control; }
  // The control left the site (undocked, given another parent, or being
  // destroyed: then it may only be compared, never used).
  virtual void RemoveControl(TWinControl* Control) { (void)Control; }

 private:
  TDockSite* _Site;
};

class TDockSite : public TWinControl {
 public:
  explicit TDockSite(TWinControl* Owner);
  ~TDockSite() noexcept override;

  TDockTree* DockManager() const { return _DockManager.get(); }
  void SetDockManager(std::unique_ptr<TDockTree> Manager);
  // The docked control, nil when the site is empty.
  TWinControl* DockClient() const { return _Client; }

  std::function<void(TDockSite* Sender, TDragDockObject* Source, Integer X, Integer Y)> OnDockDrop;
  std::function<void(TDockSite* Sender, TDragDockObject* Source, Integer X, Integer Y, TDragState State, bool& Accept)>
      OnDockOver;
  std::function<void(TDockSite* Sender, TWinControl* DockClient, TRect& InfluenceRect, TPoint MousePos, bool& CanDock)>
      OnGetSiteInfo;
  // NewTarget: the site the control goes to, nil when it floats.
  std::function<void(TDockSite* Sender, TWinControl* Client, TDockSite* NewTarget, bool& Allow)> OnUnDock;

  void WndProc(TMessage& Message) override;
  void AlignControls(TRect& Rect) override;

 private:
  friend struct TyDocking;
  std::unique_ptr<TDockTree> _DockManager;
  TWinControl* _Client = nullptr;
  TWndMethod _ClientProc;  // the docked control's procedure before the site's
};

// A control that can dock derives from this too.
class TDockClient {
 public:
  // The size the control floats at when a drag floats it (0: its size).
  Integer UndockWidth = 0, UndockHeight = 0;
  // The drag object of a drag of the control that starts; the drag owns
  // it. The default is a plain TDragDockObject.
  virtual TDragDockObject* DoStartDock(TWinControl* Self);
  // After a drag of the control ended: docked into Target, floated (Target
  // nil) or cancelled.
  virtual void DoEndDock(TDockSite* Target, bool Cancelled) { (void)Target, (void)Cancelled; }

 protected:
  // A docked control that is freed leaves its site empty.
  ~TDockClient();

 private:
  friend struct TyDocking;
  TDockSite* _DockedIn = nullptr;
};

// One drag of a control.
class TDragDockObject {
 public:
  explicit TDragDockObject(TWinControl* Control) : _Control(Control) {}
  virtual ~TDragDockObject() = default;
  TDragDockObject(const TDragDockObject&) = delete;
  TDragDockObject& operator=(const TDragDockObject&) = delete;

  TWinControl* Control() const { return _Control; }
  // The preview rectangle (screen): where the control would go.
  TRect DockRect;
  // The pointer (screen) and the site under it that takes the control (nil:
  // the control would float).
  TPoint DragPos;
  TDockSite* DragTarget = nullptr;
  bool Floating() const { return DragTarget == nullptr; }
  bool Cancelled = false;

  virtual void DrawDragDockImage() {}
  virtual void EraseDragDockImage() {}
  // Adjusts DockRect of a control about to float (Rect: the site's rect it
  // would leave, unused by the default).
  virtual void AdjustDockRect(TRect Rect) { (void)Rect; }
  // The drag's messages: WM_MOUSEMOVE, WM_LBUTTONUP, WM_RBUTTONUP (LParam
  // the screen position), WM_KEYDOWN (WParam the key), WM_CANCELMODE (the
  // drag is broken off). The default moves, drops or cancels.
  virtual void WndProc(TMessage& Message);

 private:
  TWinControl* _Control;
};

// Docks Control into Site (out of the site it is in, which may refuse);
// false when refused or Site is not empty. Raises OnUnDock of the old site
// and OnDockDrop of the new one (Source: the drag object of a running drag,
// else nil).
bool ManualDock(TWinControl* Control, TDockSite* Site);
// Floats Control at the screen rectangle (a form shows as a top-level
// window when visible); false when its site refuses.
bool ManualFloat(TWinControl* Control, TRect ScreenRect);
// The site a control is docked in, nil when it floats.
TDockSite* HostDockSite(TWinControl* Control);

// Starts tracking a drag of Control (a TDockClient) from the screen point
// where the button went down; Immediate starts the drag without the
// threshold.
void BeginDockDrag(TWinControl* Control, TPoint Start, bool Immediate);
// The drag running (its drag object), nil when none; a pending drag below
// the threshold has none yet.
TDragDockObject* DockDragObject();
bool DockDragPending();
// Ends a running or pending drag as cancelled.
void CancelDockDrag();
// The caption of a floating dockable control drags it as a docked one's
// does: a left press on the caption of its own frame (WM_NCLBUTTONDOWN with
// HTCAPTION, LParam the screen position) of a top-level TDockClient starts a
// pending drag, and true says the press is taken (the window manager does not
// move the window: the drop docks it into the site under the pointer or
// floats it where the preview showed). False for any other message or
// control.
bool DockDragFromCaption(TWinControl* Control, const TMessage& Message);
