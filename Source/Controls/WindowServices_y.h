// Small window services: keyboard cues, the millisecond timer object, a
// text canvas over a class-library canvas, window texts and captions read
// and written around the class library, and the caption-colour and corner
// settings of the desktop's window manager (which do nothing here: forms
// draw no emulated caption).
#pragma once

#include <functional>

#include "Drawing/Canvas_xI.h"
#include "Platform/Gui/Controls_y.h"
#include "System/Object_y.h"

// Keyboard cues: whether focus rectangles and accelerators are shown.
enum TUIState { uiShowAccel, uiShowFocusRect };
using TUIStates = uint8_t;
constexpr TUIStates UIStates(std::initializer_list<TUIState> Items) {
  TUIStates S = 0;
  for (TUIState I : Items) S |= static_cast<TUIStates>(1u << I);
  return S;
}

struct CyUIState {
  // Both cues from the last input: hidden after mouse input, shown after
  // keyboard input.
  static void Initialize(HWND Handle);
  static void Show(HWND Handle, TUIStates States);
  static void Hide(HWND Handle, TUIStates States);
  static TUIStates GetUIStates(HWND Handle);
};

// A timer firing through the message loop every Interval milliseconds
// while enabled (a new timer runs at once: enabled, 1000 ms). Setting
// Enabled or Interval restarts the period even with an unchanged value;
// an interval of 0 stops it.
struct IyTimer : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8C3A5E17-4B92-4D0F-9E61-A2D7F0C54B38}");
  virtual bool getEnabled() = 0;
  virtual void setEnabled(bool Enabled) = 0;
  virtual UINT getInterval() = 0;
  virtual void setInterval(UINT Interval) = 0;
  virtual std::function<void(IyTimer* Sender)> getOnTimeOut() = 0;
  virtual void setOnTimeOut(std::function<void(IyTimer* Sender)> OnTimeOut) = 0;
};
Y_REGISTER_INTERFACE(IyTimer);

class CyTimer : public CyObject, public virtual IyTimer {
 public:
  CyTimer();
  ~CyTimer() noexcept override;
  virtual void Update();
  virtual void WndProc(TMessage& Message);
  bool getEnabled() override { return _Enabled; }
  void setEnabled(bool Enabled) override;
  UINT getInterval() override { return _Interval; }
  void setInterval(UINT Interval) override;
  std::function<void(IyTimer*)> getOnTimeOut() override { return _OnTimeOut; }
  void setOnTimeOut(std::function<void(IyTimer*)> OnTimeOut) override { _OnTimeOut = std::move(OnTimeOut); }
  UINT getTimerID() const { return _TimerID; }

 private:
  bool _Enabled = true;
  UINT _Interval = 1000;
  UINT _TimerID = 0;
  std::function<void(IyTimer*)> _OnTimeOut;
};

// Text output on a class-library canvas in the canvas's font, with the
// brush colour behind the text when the brush is solid.
struct IyCanvasW : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{E41B7A08-6C35-4F2D-8B90-3D5E17A2C6F4}");
  virtual TSize TextExtent(const String& Text) = 0;
  virtual void TextOut(const TRect& Rect, const String& Text) = 0;
  // Cut at the end with "..." when the text does not fit.
  virtual void TextOutWithEllipses(const TRect& Rect, const String& Text, TxCanvasVertAlign VertAlign) = 0;
};
Y_REGISTER_INTERFACE(IyCanvasW);

class CyCanvasW final : public CyObject, public virtual IyCanvasW {
 public:
  explicit CyCanvasW(TCanvas& Canvas) : _Canvas(Canvas) {}
  TSize TextExtent(const String& Text) override;
  void TextOut(const TRect& Rect, const String& Text) override;
  void TextOutWithEllipses(const TRect& Rect, const String& Text, TxCanvasVertAlign VertAlign) override;

 private:
  TCanvas& _Canvas;
};

// Window texts.
void ClearWindowText(TWinControl* Control);
// Text := the window text; a window with text is then cleared.
void TakeWindowText(TWinControl* Control, String& Text);
void RestoreWindowText(TWinControl* Control, const String& Text);

// Captions through the window procedure underneath, so any text survives.
String GetApplicationCaptionW();
void SetApplicationCaptionW(const String& Text);
String GetFormCaptionW(TForm* Form);
void SetFormCaptionW(TForm* Form, const String& Text);

// The window manager's caption colours and corners: nothing to set here.
void DwmSetCaptionColors(HWND Wnd) noexcept;
void DwmSetRoundCorners(HWND Wnd, bool Round) noexcept;
