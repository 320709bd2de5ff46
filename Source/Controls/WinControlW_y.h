// The base of every owner-drawn control.
//
// `TWinControlW` turns each window message it cares about into a call of a
// virtual `…Event` method with decoded arguments (for subclasses), followed
// for most by an `On…` event property (for forms). Besides the message
// table it owns: painting through a cached canvas (background first, then
// foreground; a failing paint is swallowed so the loop goes on), the window
// text across re-creation, the start of a drag of the control's own data
// (pending after a button press on draggable data, started past the drag
// threshold, always ending with the capture released), a drop target that
// exists only while `OnDragDropEvent` is assigned, and the container rule
// (a control whose only child is windowed passes focus and Enabled on).
#pragma once

#include <functional>
#include <memory>

#include "Controls/DragDrop_y.h"
#include "Controls/WinControlVirtual_y.h"
#include "Controls/WindowServices_y.h"
#include "Drawing/Canvas_xI.h"

class TWinControlW;

// The button of the own list and tree views' mouse events.
enum TMouseButton { mbLeft, mbRight, mbMiddle };

using TWinControlWNotifyEvent = std::function<void(TWinControlW* Sender)>;
using TWinControlWDragDropEvent =
    std::function<void(TWinControlW* Sender, IyDragDropEvent* DragDropEvent, bool& Accept)>;
using TWinControlWDragOLEEvent = std::function<void(TWinControlW* Sender, Integer X, Integer Y, IyClipData* ClipData)>;
using TWinControlWDragOLEEndEvent = std::function<void(TWinControlW* Sender, Integer X, Integer Y, IyClipData* ClipData,
                                                       TyDragDropActionType DropAction)>;
using TWinControlWKeyEvent = std::function<void(TWinControlW* Sender, WORD CharCode, TShiftState Keys)>;
using TWinControlWKeyPressEvent = std::function<void(TWinControlW* Sender, const String& Text)>;
using TWinControlWMouseEvent = std::function<void(TWinControlW* Sender, Integer X, Integer Y, TShiftState Keys)>;
using TWinControlWMouseWheelEvent =
    std::function<void(TWinControlW* Sender, Integer X, Integer Y, TShiftState Keys, Integer ScrollCount)>;
using TWinControlWPopupMenuEvent = std::function<void(TWinControlW* Sender, Integer X, Integer Y)>;
using TWinControlWCommandEvent = std::function<void(TWinControlW* Sender, WORD NotifyCode)>;
using TWinControlWScrollEvent = std::function<void(TWinControlW* Sender, WORD ThumbPosition, WORD ScrollCode)>;

class TWinControlW : public TWinControlVirtual {
 public:
  explicit TWinControlW(TWinControl* Owner);
  ~TWinControlW() noexcept override;

  virtual void BeginNoPaint();
  virtual void EndNoPaint();
  virtual void InvalidateCanvas() { _Canvas = nullptr; }
  virtual void CreateAndShowCaret() {}
  virtual void HideAndDestroyCaret() {}
  virtual void ChildKeyEvent(WORD, TShiftState, bool&) {}
  virtual void DialogCharEvent(WORD, TShiftState, bool&) {}
  virtual void DialogKeyEvent(WORD, TShiftState, bool&) {}
  virtual void InsertingControlEvent(TWinControl*) {}
  virtual void InsertedControlEvent(TWinControl*) {}
  virtual void RemovingControlEvent(TWinControl*) {}
  virtual void RemovedControlEvent(TWinControl*) {}
  virtual void DesignHitTestEvent(Integer, Integer, TShiftState, bool&) {}
  virtual void HintShowEvent(Integer& X, Integer& Y, String& Tooltip, TRect& Rect) {
    (void)X, (void)Y, (void)Tooltip, (void)Rect;
  }
  virtual void IMEStartCompositionEvent() {}
  virtual void IMEEndCompositionEvent() {}
  virtual void IMECompositionEvent(const String&) {}
  virtual void EnterEvent() {}
  virtual void LeaveEvent() {}
  virtual void StartOLEActiveDragDropPending(Integer X, Integer Y);
  virtual void EndOLEActiveDragDropPending(Integer X, Integer Y);
  virtual bool CheckOLEActiveDragDropPending(Integer X, Integer Y);
  virtual void CollectOLEActiveDragDropClipData(Integer X, Integer Y, IyClipData* ClipData);
  virtual void StartOLEActiveDragDrop(Integer X, Integer Y, IyClipData* ClipData);
  virtual void EndOLEActiveDragDrop(Integer X, Integer Y, IyClipData* ClipData, TyDragDropActionType DropAction);
  virtual void DropTargetDragDropEvent(IyDropTarget* Sender, IyDragDropEvent* DragDropEvent, bool& Accept);
  virtual void CopyToClipboardEvent() {}
  virtual void CutToClipboardEvent() {}
  virtual void PasteFromClipboardEvent() {}
  virtual bool CanCopyToClipboard() { return false; }
  virtual bool CanCutToClipboard() { return false; }
  virtual bool CanPasteFromClipboard() { return false; }
  virtual void KeyDownEvent(WORD, TShiftState) {}
  virtual void KeyUpEvent(WORD, TShiftState) {}
  virtual void KeyPressEvent(const String&) {}
  virtual void SysKeyDownEvent(WORD, TShiftState) {}
  virtual void SysKeyUpEvent(WORD, TShiftState) {}
  virtual void MouseEnterEvent() {}
  virtual void MouseLeaveEvent() {}
  virtual void MouseMoveEvent(Integer, Integer, TShiftState) {}
  virtual void MouseWheelEvent(Integer, Integer, TShiftState, Integer) {}
  virtual void LeftButtonDoubleClickEvent() {}
  virtual void LeftButtonDownEvent(Integer X, Integer Y, TShiftState Keys);
  virtual void LeftButtonUpEvent(Integer, Integer, TShiftState) {}
  virtual void MiddleButtonDoubleClickEvent() {}
  virtual void MiddleButtonDownEvent(Integer X, Integer Y, TShiftState Keys);
  virtual void MiddleButtonUpEvent(Integer, Integer, TShiftState) {}
  virtual void RightButtonDoubleClickEvent() {}
  virtual void RightButtonDownEvent(Integer, Integer, TShiftState) {}
  virtual void RightButtonUpEvent(Integer, Integer, TShiftState) {}
  // (X, Y) in client coordinates; the class library's popup menu opens
  // there (converted to the screen).
  virtual void PopupMenuEvent(Integer X, Integer Y);
  virtual void CommandEvent(WORD) {}
  virtual void EnabledChangedEvent() {}
  virtual void FocusChangedEvent() {}
  virtual void FontChangedEvent() {}
  virtual void TabStopChangedEvent() {}
  virtual void ThemeChangedEvent() { Invalidate(); }
  virtual void UIStateUpdateEvent() {}
  virtual void VisibleChangedEvent() {}
  virtual void PaintBGEvent();
  virtual void PaintFGEvent() {}
  virtual void HorzScrollEvent(UINT, WORD) {}
  virtual void VertScrollEvent(UINT, WORD) {}
  virtual void SizeEvent() {}
  virtual bool getIsDuringOLEActiveDragDrop() { return _OLEActiveDragDrop.getDuring(); }
  virtual bool getIsPendingOLEActiveDragDrop() { return _OLEActiveDragDrop.getPending(); }
  virtual bool getIsIMESupported() { return false; }
  virtual TUIStates getUIStates() { return CyUIState::GetUIStates(Handle()); }
  virtual bool getHideSelection() { return _HideSelection; }
  virtual void setHideSelection(bool Value);
  virtual bool getUseAnimation() { return _UseAnimation; }
  virtual void setUseAnimation(bool Value) { _UseAnimation = Value; }
  virtual bool getWantTabs() { return _WantTabs; }
  virtual void setWantTabs(bool Value) { _WantTabs = Value; }
  virtual TWinControl* GetParent() { return Parent(); }
  virtual TScrollStyle getScrollBars() { return _ScrollBars; }
  virtual void setScrollBars(TScrollStyle Value);
  virtual Ref<IxCanvas> getCanvas();
  virtual Integer getCanvasCharHeight();
  virtual Integer getCanvasCharHeightExtra();
  virtual Integer getCanvasCharWidth();
  virtual bool getCanvasCharWidthFixed();
  virtual Integer getMouseHorzHit();
  virtual Integer getMouseVertHit();
  virtual bool getMouseIsWithinChildren();
  virtual bool getMouseIsWithinControl();
  virtual bool getMouseIsWithinNonClientControl();
  virtual bool getMouseIsWithinRect(const TRect& Rect);
  virtual bool getIsTransparent() { return false; }
  virtual bool getUseThemes() { return _UseThemes; }
  virtual void setUseThemes(bool Value);
  virtual TWinControlWDragDropEvent getOnDragDropEvent() { return OnDragDropEvent; }
  virtual void setOnDragDropEvent(TWinControlWDragDropEvent Value);

  void SetParent(TWinControl* NewParent) override;
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void SetFocus() override;
  bool CanFocus() override;
  bool Focused() override;
  TColor getColor() override { return Color(); }
  void setColor(TColor Value) override;
  bool getCtl3D() override { return Ctl3D(); }
  void setCtl3D(bool Value) override;
  bool getTabStop() override;
  void setTabStop(bool Value) override;
  void WndProc(TMessage& Message) override;

  // The last position WM_MOUSEMOVE reported.
  Integer XMouse() const { return _XMouse; }
  Integer YMouse() const { return _YMouse; }
  Ref<IyDropTarget> DropTarget() const { return _DropTarget; }
  const String& RecreateText() const { return _RecreateText; }

  TWinControlWDragDropEvent OnDragDropEvent;
  TWinControlWNotifyEvent OnEnter, OnLeave, OnCopy, OnCut, OnPaste, OnMouseEnter, OnMouseLeave;
  TWinControlWDragOLEEvent OnDragOLECollectClipData, OnDragOLEStart;
  TWinControlWDragOLEEndEvent OnDragOLEEnd;
  TWinControlWKeyEvent OnKeyDown, OnKeyUp, OnSysKeyDown, OnSysKeyUp;
  TWinControlWKeyPressEvent OnKeyPress;
  TWinControlWMouseEvent OnMouseMove, OnLeftButtonDown, OnLeftButtonUp, OnMiddleButtonDown, OnMiddleButtonUp,
      OnRightButtonDown, OnRightButtonUp;
  TWinControlWMouseWheelEvent OnMouseWheel;
  TWinControlWNotifyEvent OnLeftButtonDoubleClick, OnMiddleButtonDoubleClick, OnRightButtonDoubleClick;
  TWinControlWPopupMenuEvent OnPopupMenu;
  TWinControlWCommandEvent OnCommand;
  TWinControlWNotifyEvent OnEnabledChanged, OnFocusChanged, OnFontChanged, OnTabStopChanged, OnThemeChanged,
      OnUIStateUpdate, OnVisibleChanged, OnPaintBG, OnPaintFG, OnSize;
  TWinControlWScrollEvent OnHorzScroll, OnVertScroll;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  // The one windowed child of a container, else nil.
  TWinControl* SingleWindowedChild();

 private:
  void DeliverText(const String& Text);
  void Paint(HDC DC);
  void RevokeDropTarget() noexcept;

  String _RecreateText;
  bool _HideSelection = true;
  bool _UseAnimation = true;
  bool _WantTabs = false;
  TyOLEActiveDragDrop _OLEActiveDragDrop;
  TScrollStyle _ScrollBars = ssNone;
  bool _UseThemes = true;
  Ref<IxCanvas> _Canvas;
  Integer _CharHeight = -1, _CharHeightAscent = 0, _CharHeightDescent = 0, _CharWidth = -1;
  bool _CharWidthFixed = false;
  Integer _XMouse = -1, _YMouse = -1;
  Ref<IyDropTarget> _DropTarget;
  // Expires with the control: a drag loop's caller learns whether the
  // control survived the nested loop.
  std::shared_ptr<int> _Life = std::make_shared<int>(0);
};
