// The own button family: push button, check box, radio button and speed
// button, all plain owner-drawn windows over `TButtonControlW`.
//
// None wraps a platform button: each keeps its caption ("&" marks the
// accelerator, "&&" is one ampersand) and its state, answers the button
// messages (WM_GETTEXT…, BM_GETCHECK, BM_SETCHECK, WM_GETDLGCODE) itself and
// paints itself with the "BUTTON" theme class through the theme renderer.
//
// Input: space down presses a focused button (it holds the capture), space
// up releases and clicks it; a left press takes the focus and the capture,
// the release clicks only inside the control (a press dragged out shows the
// normal look and clicks nothing); Alt+accelerator clicks through the form's
// dialog characters; the form's dialog keys click the defaulted push button
// on Enter and a cancel push button on Escape, neither with Shift, Ctrl or
// Alt held. The defaulted push button is the focused one when a button has
// the focus, else the `Default` one.
//
// Checking a radio button unchecks the other radio buttons of the same
// parent. Setting `Checked` or `Down` in code repaints and fires nothing;
// `Click` runs the kind's own step (toggle, check, modal result), then the
// linked action or `OnClick`.
//
// A check box or radio button grows to show its caption (never shrinks)
// while it has a window. An image list given to a push or speed button is
// forgotten when the list goes.
//
// Main thread only.
#pragma once

#include <memory>

#include "Controls/WinControlW_y.h"
#include "Platform/Actions/Actions_y.h"
#include "Platform/Gui/ImageList_y.h"

class TButtonControlW;

// The link of a button to its action: the action's changes reach the
// button's `ActionChange`; the caption is always linked.
class TButtonControlWActionLink : public TActionLink {
 public:
  explicit TButtonControlWActionLink(TButtonControlW* Client);
  void AssignClient(TButtonControlW* Client) { _ButtonW = Client; }
  bool IsCaptionLinked() const { return true; }
  void SetCaption(StringView Value);

 private:
  TButtonControlW* _ButtonW;
};

class TButtonControlW : public TWinControlW {
 public:
  explicit TButtonControlW(TWinControl* Owner);
  ~TButtonControlW() noexcept override;

  // Sizes the control to its caption (check box and radio button).
  virtual void CalcLayout() {}
  // The mouse is inside the control.
  virtual bool getHot();
  // Held down by the space key, or captured with the mouse inside.
  virtual bool getPressed();
  virtual String getCaptionW() { return _CaptionW; }
  virtual void setCaptionW(StringView Value);
  virtual TBasicAction* getAction() { return _ActionLink ? _ActionLink->Action() : nullptr; }
  virtual void setAction(TBasicAction* Value);
  // The kind's own step (in the subclasses), then the linked action, else
  // OnClick.
  virtual void Click();
  // Takes the caption, enabled state, hint and visibility of a linked
  // action and its execute handler as OnClick (called with a nil sender:
  // it serves after the action is unlinked or gone).
  virtual void ActionChange(TBasicAction* Sender, bool CheckDefaults);

  void DialogCharEvent(WORD CharCode, TShiftState Keys, bool& Hit) override;
  void KeyDownEvent(WORD Key, TShiftState Shift) override;
  void KeyUpEvent(WORD Key, TShiftState Shift) override;
  void MouseEnterEvent() override { Invalidate(); }
  void MouseLeaveEvent() override { Invalidate(); }
  void MouseMoveEvent(Integer, Integer, TShiftState) override { Invalidate(); }
  void LeftButtonDoubleClickEvent() override;
  void LeftButtonDownEvent(Integer X, Integer Y, TShiftState Keys) override;
  void LeftButtonUpEvent(Integer X, Integer Y, TShiftState Keys) override;
  void CommandEvent(WORD NotifyCode) override;
  void FontChangedEvent() override { CalcLayout(); }
  void PaintBGEvent() override;
  bool getIsTransparent() override { return false; }
  void WndProc(TMessage& Message) override;

  TNotifyEvent OnClick;

 protected:
  // The images of push and speed buttons: the list (not owned) is followed
  // through a change link and forgotten when it goes.
  void StoreImages(TCustomImageList* Value);
  void StoreImageIndex(Integer Value);
  // Check box and radio button: the width grows to the caption's right
  // edge (only with a window); the glyph, caption and focus painted.
  void GrowToCaption(bool Radio, bool Checked);
  void PaintCheck(bool Radio, bool Checked);
  String _CaptionW;
  bool _Down = false;
  TChangeLink _ImageChangeLink;
  Integer _ImageIndex = -1;
  TCustomImageList* _Images = nullptr;

 private:
  void Press();
  std::unique_ptr<TButtonControlWActionLink> _ActionLink;
};

class TCheckBoxW : public TButtonControlW {
 public:
  explicit TCheckBoxW(TWinControl* Owner) : TButtonControlW(Owner) {}
  // Through the window procedure (BM_GETCHECK, BM_SETCHECK), which serves
  // the messages with or without a window.
  virtual bool getChecked();
  virtual void setChecked(bool Value);
  void CalcLayout() override { GrowToCaption(false, _Checked); }
  void PaintFGEvent() override { PaintCheck(false, _Checked); }
  void Click() override;
  void WndProc(TMessage& Message) override;

 protected:
  void CreateWnd() override;

 private:
  bool _Checked = false;
};

class TRadioButtonW : public TButtonControlW {
 public:
  explicit TRadioButtonW(TWinControl* Owner) : TButtonControlW(Owner) {}
  virtual bool getChecked();
  virtual void setChecked(bool Value);
  void CalcLayout() override { GrowToCaption(true, _Checked); }
  void PaintFGEvent() override { PaintCheck(true, _Checked); }
  void Click() override;
  void WndProc(TMessage& Message) override;
  // Unchecks every other checked radio button of the same parent; a
  // failure on one does not stop the walk.
  void UncheckSiblingRadioButtons();

 protected:
  void CreateWnd() override;

 private:
  bool _Checked = false;
};

class TPushButtonW : public TButtonControlW {
 public:
  explicit TPushButtonW(TWinControl* Owner);
  virtual void ImageListChange() { Invalidate(); }
  // This button answers the Enter key.
  virtual bool getDefaulted() { return _Defaulted; }
  virtual bool getCancel() { return _Cancel; }
  virtual void setCancel(bool Value);
  virtual bool getDefault() { return _Default; }
  virtual void setDefault(bool Value);
  virtual Integer getImageIndex() { return _ImageIndex; }
  virtual void setImageIndex(Integer Value) { StoreImageIndex(Value); }
  virtual TCustomImageList* getImages() { return _Images; }
  virtual void setImages(TCustomImageList* Value) { StoreImages(Value); }
  virtual TModalResult getModalResult() { return _ModalResult; }
  virtual void setModalResult(TModalResult Value) { _ModalResult = Value; }

  void DialogKeyEvent(WORD CharCode, TShiftState Keys, bool& Hit) override;
  void FocusChangedEvent() override;
  void PaintFGEvent() override;
  void Click() override;
  void WndProc(TMessage& Message) override;

 private:
  void UpdateDefaulted();
  bool _Cancel = false, _Default = false, _Defaulted = false;
  TModalResult _ModalResult = mrNone;
};

// A flat button that never takes the focus; every release sets Down to
// whether it happened inside, so a click latches it down until the program
// sets Down to false.
class TSpeedButtonW : public TButtonControlW {
 public:
  explicit TSpeedButtonW(TWinControl* Owner);
  virtual void ImageListChange() { Invalidate(); }
  virtual bool getDown() { return _Down; }
  virtual void setDown(bool Value);
  virtual Integer getImageIndex() { return _ImageIndex; }
  virtual void setImageIndex(Integer Value) { StoreImageIndex(Value); }
  virtual TCustomImageList* getImages() { return _Images; }
  virtual void setImages(TCustomImageList* Value) { StoreImages(Value); }

  void LeftButtonUpEvent(Integer X, Integer Y, TShiftState Keys) override;
  void PaintFGEvent() override;
  bool CanFocus() override { return false; }
};

// The shared layout and painting routines. Rectangles are in the DC's
// coordinates (the control's client coordinates); captions carry their
// "&" marks, which are never drawn.
Ref<IyThemeRendererThemeDetails> GetCheckButtonDetails(bool Radio, bool Checked, bool Disabled, bool Pressed, bool Hot);
void CalcCheckButtonLayout(const Ref<IyThemeRendererThemeData>& Theme, const Ref<IyThemeRendererThemeDetails>& Details,
                           const Ref<IxCanvas>& Canvas, const TRect& Rect, StringView Caption, TRect& GlyphRect,
                           TRect& TextRect, TRect& FocusRect);
void PaintCheckButton(const Ref<IyThemeRendererThemeData>& Theme, const Ref<IyThemeRendererThemeDetails>& Details,
                      const Ref<IxCanvas>& Canvas, const TRect& Rect, StringView Caption, bool Disabled, bool Focused,
                      bool ShowAccel, bool ShowFocusRect);
// CaptionSize: the caption's extent (tw, th).
void CalcPushButtonLayout(const Ref<IxCanvas>& Canvas, const TRect& Rect, Integer ImageIndex, TCustomImageList* Images,
                          TSize CaptionSize, TRect& ImageRect, TRect& TextRect);
void PaintPushButton(const Ref<IyThemeRendererThemeData>& Theme, const Ref<IxCanvas>& Canvas, const TRect& Rect,
                     StringView Caption, Integer ImageIndex, TCustomImageList* Images, bool Defaulted, bool Disabled,
                     bool Focused, bool Hot, bool Pressed, bool ShowAccel, bool ShowFocusRect);

// A caption's displayed text: every "&" mark taken out ("&&" stays one
// "&"); AccelAt is the marked character's index in it, -1 for none.
String StripAccelerator(StringView Caption, Integer& AccelAt);
// Draws a caption with the theme's text call in Rect (DT_ flags), its "&"
// marks taken out, the accelerator underlined in Color when ShowAccel.
void DrawThemeCaption(const Ref<IyThemeRendererThemeData>& Theme, const Ref<IyThemeRendererThemeDetails>& Details,
                      HDC DC, StringView Caption, TRect Rect, DWORD Flags, TColor Color, bool ShowAccel);

// Registers the four button classes with their published properties.
void RegisterButtonControls();
