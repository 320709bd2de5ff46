// The drop caret: the bar that marks where dragged text would go while a
// drag passes over an editor. It keeps the rules of the platform's caret
// functions (one owner window, nested hide and show, one position for the
// whole process) but paints itself straight onto the window's device
// context, saving the pixels under it and putting them back when it
// blinks off, hides or moves. Main thread only.
#pragma once

#include "Controls/WindowServices_y.h"
#include "Platform/Gui/Gdi_y.h"
#include "System/Object_y.h"

struct IyCaretInfo : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{2C7E94B1-5A03-4F6D-B8E2-91D4C0A7F356}");
  // False (and nothing changes) for a window other than the caret's.
  virtual bool Show(HWND Window) = 0;
  virtual bool Hide(HWND Window) = 0;
  // The position is one for the process, shared by every drop caret.
  virtual TPoint getPos() = 0;
  virtual void setPos(const TPoint& Point) = 0;
};
Y_REGISTER_INTERFACE(IyCaretInfo);

class CyCaretInfo : public CyObject, public virtual IyCaretInfo {
 public:
  // Bitmap given: its top-left pixel is the colour and its height the
  // bar's; else the window text colour and Height. The bar is always
  // max(1, height / 10) wide.
  CyCaretInfo(HWND Window, HBITMAP Bitmap, Integer Width, Integer Height);
  ~CyCaretInfo() noexcept override;

  bool Show(HWND Window) override;
  // Hides nest: after two hides the first show leaves the caret hidden.
  bool Hide(HWND Window) override;
  TPoint getPos() override;
  void setPos(const TPoint& Point) override;
  // Put the pixels back, or paint the bar, on a painter's own context
  // (only while the blink phase shows the bar).
  virtual void PaintCaretBackgroundDC(HDC DC);
  virtual void PaintCaretDC(HDC DC);
  virtual void PaintCaretBackground() { RestoreOn(_DC); }
  virtual void PaintCaret() { SaveAndPaintOn(_DC); }
  virtual void TimeOutEvent(IyTimer* Sender);

  Integer getShowCount() const { return _Visible; }
  TSize getSize() const { return _Size; }
  TColor getColor() const { return _Color; }

 private:
  void SaveAndPaintOn(HDC DC);
  void RestoreOn(HDC DC);
  void StartBlinking();

  Ref<IyTimer> _BlinkTimer;
  bool _BlinkVisible = false;
  TColor _Color;
  HDC _DC = nullptr;
  HDC _DCMem = nullptr;
  HBITMAP _DCMemBitmap = nullptr;
  HGDIOBJ _DCMemBitmapREM = nullptr;
  TSize _Size{0, 0};
  Integer _Visible = 0;
  HWND _Window = nullptr;
};
