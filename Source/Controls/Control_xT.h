// The window base of the editor control: a windowed control that turns the
// messages of its window into virtual `…Event` operations (for subclasses)
// and assignable `On…` handlers (for forms), each handler called only when
// assigned and always with the control as sender.
//
// It owns what every painted text window needs: the canvas over the
// window (built on first use, dropped on a font change, on InvalidateCanvas
// and when the window goes), the gutters left of and above the text area,
// one click counter per mouse button (the window never gets double-click
// messages: 2 is a double click, 3 a triple click, and so on), the font
// zoom and the pending drag of the control's own content.
//
// The shift state handed to events is read at handling time, never taken
// from the message. Main thread only.
#pragma once

#include <functional>

#include "Controls/ClipData_y.h"
#include "Controls/DragDrop_y.h"
#include "Controls/WinControlVirtual_y.h"
#include "Drawing/Canvas_xI.h"

enum class TxControlScrollBars : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };
enum class TxControlButton : uint8_t { Left, Middle, Right };

// Counts the clicks of one mouse button: a press within the double-click
// time and rectangle of the one before it continues the count.
struct IxDoubleClickExpert : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{6B1F0D43-92AE-4C57-8E3A-D1C04F7B5A29}");
  // Point: the press's client point; Time: its time in ms.
  virtual void ButtonDown(const TPoint& Point, uint64_t Time, Integer& ClickCount) = 0;
};
Y_REGISTER_INTERFACE(IxDoubleClickExpert);

class TxDoubleClickExpert final : public TxObject, public virtual IxDoubleClickExpert {
 public:
  void ButtonDown(const TPoint& Point, uint64_t Time, Integer& ClickCount) override;

 private:
  uint32_t _Count = 0;
  TPoint _Point{0, 0};
  uint64_t _Time = 0;
};

class TxControl;
using TxControlNotifyEvent = std::function<void(TxControl* Sender)>;
using TxControlTextEvent = std::function<void(TxControl* Sender, const String& Text)>;
using TxControlKeyEvent = std::function<void(TxControl* Sender, WORD CharCode, TShiftState Keys)>;
using TxControlKeyPressEvent = std::function<void(TxControl* Sender, Char Ch, TShiftState Keys)>;
using TxControlMouseEvent =
    std::function<void(TxControl* Sender, bool InGutter, Integer X, Integer Y, TShiftState Keys)>;
using TxControlMouseWheelEvent =
    std::function<void(TxControl* Sender, bool InGutter, Integer X, Integer Y, TShiftState Keys, Integer ScrollCount)>;
using TxControlClickEvent =
    std::function<void(TxControl* Sender, bool InGutter, Integer X, Integer Y, TShiftState Keys, Integer ClickCount)>;
using TxControlScrollEvent = std::function<void(TxControl* Sender, uint32_t ThumbPosition, WORD ScrollCode)>;

class TxControl : public TWinControlVirtual {
 public:
  explicit TxControl(TWinControl* Owner);
  ~TxControl() noexcept override;

  // Drops the canvas (remembering its whitespace switch); the next
  // getCanvas builds a new one.
  virtual void InvalidateCanvas();
  // The canvas of the window: built on first use over the window's device
  // context, with the zoomed font, offsets of minus the gutters and a new
  // caret (CanvasCreated). Nil while the control has no window and none
  // was attached.
  virtual Ref<IxCanvas> getCanvas();

  virtual void CancelModeEvent(TxControl* Sender) { (void)Sender; }
  virtual void EnabledChangedEvent() {}
  virtual void FocusChangedEvent() {}
  virtual void FontChangedEvent() {}
  virtual void SizeEvent() {}
  virtual void ThemeChangedEvent() {}
  virtual void HintShowEvent(THintInfo& HintInfo) { (void)HintInfo; }
  virtual void IMEStartCompositionEvent() {}
  virtual void IMEEndCompositionEvent() {}
  virtual void IMECompositionEvent(const String& Text) { (void)Text; }
  virtual void EnterEvent() {}
  virtual void LeaveEvent() {}
  virtual void CopyToClipboardEvent() {}
  virtual void CutToClipboardEvent() {}
  virtual void PasteFromClipboardEvent() {}
  virtual void KeyDownEvent(WORD CharCode, TShiftState Keys) { (void)CharCode, (void)Keys; }
  virtual void KeyUpEvent(WORD CharCode, TShiftState Keys) { (void)CharCode, (void)Keys; }
  virtual void KeyPressEvent(Char Ch, TShiftState Keys) { (void)Ch, (void)Keys; }
  virtual void MouseEnterEvent() {}
  virtual void MouseLeaveEvent() {}
  virtual void MouseMoveEvent(bool InGutter, Integer X, Integer Y, TShiftState Keys);
  virtual void MouseWheelEvent(bool InGutter, Integer X, Integer Y, TShiftState Keys, Integer ScrollCount);
  virtual void LeftButtonDoubleClickEvent(bool InGutter, Integer X, Integer Y, TShiftState Keys, Integer ClickCount);
  virtual void LeftButtonDownEvent(bool InGutter, Integer X, Integer Y, TShiftState Keys);
  virtual void LeftButtonUpEvent(bool InGutter, Integer X, Integer Y, TShiftState Keys);
  virtual void MiddleButtonDoubleClickEvent(bool InGutter, Integer X, Integer Y, TShiftState Keys, Integer ClickCount);
  virtual void MiddleButtonDownEvent(bool InGutter, Integer X, Integer Y, TShiftState Keys);
  virtual void MiddleButtonUpEvent(bool InGutter, Integer X, Integer Y, TShiftState Keys);
  virtual void RightButtonDoubleClickEvent(bool InGutter, Integer X, Integer Y, TShiftState Keys, Integer ClickCount);
  virtual void RightButtonDownEvent(bool InGutter, Integer X, Integer Y, TShiftState Keys);
  virtual void RightButtonUpEvent(bool InGutter, Integer X, Integer Y, TShiftState Keys);
  virtual void StartOLEActiveDragDropPending(Integer X, Integer Y);
  // The end of a pending drag; DragNeverStarted: the button went up before
  // the pointer passed the threshold (a plain click).
  virtual void EndOLEActiveDragDropPending(Integer X, Integer Y, bool DragNeverStarted);
  virtual bool CheckOLEActiveDragDropPending(Integer X, Integer Y);
  virtual void CollectOLEActiveDragDropClipData(Integer X, Integer Y, IyClipData* ClipData) {
    (void)X, (void)Y, (void)ClipData;
  }
  virtual void StartOLEActiveDragDrop(Integer X, Integer Y, IyClipData* ClipData) { (void)X, (void)Y, (void)ClipData; }
  virtual void EndOLEActiveDragDrop(Integer X, Integer Y, IyClipData* ClipData, TyDragDropActionType DropAction) {
    (void)X, (void)Y, (void)ClipData, (void)DropAction;
  }
  // Paints the gutter bands (blue); subclasses paint their text.
  virtual void PaintEvent();
  virtual void HorzScrollEvent(uint32_t ThumbPosition, WORD ScrollCode) { (void)ThumbPosition, (void)ScrollCode; }
  virtual void VertScrollEvent(uint32_t ThumbPosition, WORD ScrollCode) { (void)ThumbPosition, (void)ScrollCode; }
  // Canvas rectangle, invalidated in window coordinates without erasing.
  virtual void InvalidateDisplayRect(const TRect& CanvasRect);
  // X < XGutter − 1 or Y < YGutter: the last pixel column of the left
  // gutter counts as text.
  virtual bool IsInGutter(Int64 X, Int64 Y) { return X < getXGutter() - 1 || Y < getYGutter(); }
  virtual bool getIsObscured();
  virtual bool getIsDuringOLEActiveDragDrop() { return _OLEActiveDragDrop.getDuring(); }
  virtual bool getIsPendingOLEActiveDragDrop() { return _OLEActiveDragDrop.getPending(); }
  // The gutters' sizes in pixels; a changed size calls SizeEvent.
  virtual Integer getXGutter() { return static_cast<Integer>(_XGutter); }
  virtual void setXGutter(Int64 XGutter);
  virtual Integer getYGutter() { return static_cast<Integer>(_YGutter); }
  virtual void setYGutter(Int64 YGutter);
  // The text area in client coordinates (the gutters excluded).
  virtual Int64 getClientLeft() { return _XGutter; }
  virtual Int64 getClientTop() { return _YGutter; }
  virtual Integer getClientWidth();
  virtual Integer getClientHeight();
  virtual Int64 getClientRight() { return getClientLeft() + getClientWidth(); }
  virtual Int64 getClientBottom() { return getClientTop() + getClientHeight(); }
  // The text area's edges in canvas coordinates.
  virtual Int64 getWindowLeft();
  virtual Int64 getWindowTop();
  virtual Int64 getWindowRight() { return getWindowLeft() + getClientWidth(); }
  virtual Int64 getWindowBottom() { return getWindowTop() + getClientHeight(); }
  // −1 left of (above) the client area, 1 at or beyond its size, else 0;
  // 0 when the cursor cannot be read.
  virtual Integer getMouseHorzHit();
  virtual Integer getMouseVertHit();
  virtual bool getMouseIsWithinControl() { return getMouseIsWithinRect(ClientRect()); }
  virtual bool getMouseIsWithinNonClientControl() { return getMouseIsWithinRect(TRect{0, 0, Width(), Height()}); }
  virtual bool getMouseIsWithinRect(const TRect& Rect);
  virtual Integer getFontZoom() { return _FontZoom; }
  // A control that keeps its own font (a document's editor: the font of the
  // preferences) is left alone when the font manager gives every control
  // of a form the font of its category.
  bool getKeepsOwnFont() const { return _KeepsOwnFont; }
  void setKeepsOwnFont(bool Value) { _KeepsOwnFont = Value; }
  // Clamps to getFontZoomMin … getFontZoomMax, then rebuilds the canvas
  // font (CM_FONTCHANGED).
  virtual void setFontZoom(Integer FontZoom);
  virtual Integer getFontZoomMin();
  virtual Integer getFontZoomMax() { return 25; }
  // The font height at zoom step FontZoom: the height's size × (1 + step /
  // 4), rounded, within 1 … 200, with the height's sign (0 gives 1).
  virtual Integer getFontZoomHeight(Integer FontZoom);
  virtual TxControlScrollBars getScrollBars() { return _ScrollBars; }
  virtual void setScrollBars(TxControlScrollBars ScrollBars);
  // The client point of the last delivered mouse move (−1 before any).
  Integer getXMouse() const { return _XMouse; }
  Integer getYMouse() const { return _YMouse; }

  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void WndProc(TMessage& Message) override;

  TxControlNotifyEvent OnCancelMode, OnEnabledChanged, OnFocusChanged, OnFontChanged, OnSize, OnThemeChanged,
      OnIMEStartComposition, OnIMEEndComposition, OnEnter, OnLeave, OnCopyToClipboard, OnCutToClipboard,
      OnPasteFromClipboard, OnMouseEnter, OnMouseLeave, OnPaint;
  TxControlTextEvent OnIMEComposition;
  TxControlKeyEvent OnKeyDown, OnKeyDownAfter, OnKeyUp, OnKeyUpAfter;
  TxControlKeyPressEvent OnKeyPress, OnKeyPressAfter;
  TxControlMouseEvent OnMouseMove, OnLeftButtonDown, OnLeftButtonUp, OnMiddleButtonDown, OnMiddleButtonUp,
      OnRightButtonDown, OnRightButtonUp;
  TxControlMouseWheelEvent OnMouseWheel;
  TxControlClickEvent OnLeftButtonDoubleClick, OnMiddleButtonDoubleClick, OnRightButtonDoubleClick;
  TxControlScrollEvent OnHorzScroll, OnVertScroll;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  // A canvas was built for the window (nil: the canvas was dropped).
  virtual void CanvasChanged(const Ref<IxCanvas>& Canvas) { (void)Canvas; }

  Ref<IxCanvas> _Canvas;
  Int64 _XGutter = 0, _YGutter = 0;

 private:
  void HandleChar(TMessage& M, Char Ch);
  void HandleButtonDown(TMessage& M, TxControlButton Button);
  void HandleButtonUp(TMessage& M, TxControlButton Button);
  void Paint(HDC DC);
  void SyncDarkMode();

  // Set against the renderer when the window is made (so the first theme
  // message applies the theme): a control without a window needs none.
  bool _DarkModeLastSync = false;
  Integer _FontZoom = 0;
  bool _KeepsOwnFont = false;
  TyOLEActiveDragDrop _OLEActiveDragDrop;
  TxControlScrollBars _ScrollBars = TxControlScrollBars::ssBoth;
  bool _CanvasWhitespaceVisibleREM = false;
  // One click counter per button, in the order of TxControlButton.
  Ref<IxDoubleClickExpert> _DoubleClickExperts[3];
  Integer _XMouse = -1, _YMouse = -1;
  // Expires with the control: the drag loop's caller learns whether the
  // control survived the nested loop.
  std::shared_ptr<int> _Life = std::make_shared<int>(0);
};
