// The editor's own painted caret.
//
// The caret is a solid bar (SizeY high, max(1, SizeY / 10) wide) drawn into
// the editor's canvas. Before it draws, the pixels under the bar are saved
// into a memory bitmap; hiding, blinking off and moving put them back, so
// the back buffer never keeps a caret that is not meant to be there. A
// CyCaret paints only while its editor has the focus (Enter … Leave);
// otherwise every call goes to a do-nothing caret.
//
// Main thread only; the blink timer calls back on the main thread.
#pragma once

#include "Controls/WindowServices_y.h"
#include "Drawing/Canvas_xI.h"
#include "Platform/Gui/GuiWindow_y.h"

struct IySimpleCaret : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{D07A5F3C-28E1-4B96-A4C3-9F1B6E82D057}");
  // Pos in canvas coordinates (top-left of the bar); X or Y -1: nowhere.
  virtual void Show(TColor Color, const TPoint& Pos, Integer SizeY) = 0;
  virtual void Hide() = 0;
  virtual void MoveTo(TColor Color, const TPoint& Pos, Integer SizeY) = 0;
};
Y_REGISTER_INTERFACE(IySimpleCaret);

struct IyCaret : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6F21C8B4-93DA-4E07-B5F2-0A3D7C91E648}");
  virtual void Enter(const Ref<IxCanvas>& Canvas, TColor Color, HWND Window) = 0;
  virtual void Leave() = 0;
  virtual void Show(TColor Color, const TPoint& Pos, Integer SizeY) = 0;
  virtual void Hide() = 0;
  virtual void MoveTo(TColor Color, const TPoint& Pos, Integer SizeY) = 0;
  // False while the editor has no focus: nothing is painted, so callers
  // need not work out where the caret goes.
  virtual bool getActive() = 0;
};
Y_REGISTER_INTERFACE(IyCaret);

// The width of the bar of a caret SizeY pixels high.
inline Integer CaretWidth(Integer SizeY) { return SizeY / 10 > 1 ? SizeY / 10 : 1; }

// Blink interval in ms; 0 when the platform's caret does not blink (then
// the caret stays on).
UINT CaretBlinkInterval();

// A bitmap caret's two memory bitmaps: the caret's own pixels (filled with
// its colour) and the pixels it covers while shown, each selected into a
// memory context compatible with the canvas's device.
struct TyCaretBitmaps {
  void Build(HDC Screen, Integer Width, Integer Height, COLORREF Color);
  void Free() noexcept;
  HDC Background = nullptr;
  HBITMAP BackgroundBitmap = nullptr;
  HGDIOBJ BackgroundBitmapREM = nullptr;
  HDC Caret = nullptr;
  HBITMAP CaretBitmap = nullptr;
  HGDIOBJ CaretBitmapREM = nullptr;
};

class CySimpleCaret final : public CyObject, public virtual IySimpleCaret {
 public:
  CySimpleCaret(const Ref<IxCanvas>& Canvas, TColor Color, HWND Window);
  ~CySimpleCaret() noexcept override;
  void Show(TColor Color, const TPoint& Pos, Integer SizeY) override;
  void Hide() override;
  void MoveTo(TColor Color, const TPoint& Pos, Integer SizeY) override;
  void TimeOutEvent(IyTimer* Sender);
  bool getVisible() const { return _Visible; }
  bool getBlinkVisible() const { return _BlinkVisible; }
  TPoint getPos() const { return _Pos; }
  TSize getSize() const { return _Size; }
  HWND getWindow() const { return _Window; }
  // How often the memory bitmaps were made (they are kept while colour and
  // height stay).
  Integer getBitmapBuilds() const { return _BitmapBuilds; }

 private:
  void BuildBitmaps();
  void FreeBitmaps() noexcept;
  void SaveAndPaint();
  void Restore();
  Ref<IyTimer> _BlinkTimer;
  bool _BlinkVisible = false;
  Ref<IxCanvas> _Canvas;
  COLORREF _Color;
  TyCaretBitmaps _Bitmaps;
  TPoint _Pos{-1, -1};
  TSize _Size{-1, -1};
  bool _Visible = false;
  HWND _Window;
  Integer _BitmapBuilds = 0;
};

class CySimpleCaretNil final : public CyObject, public virtual IySimpleCaret {
 public:
  void Show(TColor, const TPoint&, Integer) override {}
  void Hide() override {}
  void MoveTo(TColor, const TPoint&, Integer) override {}
};

class CyCaret final : public CyObject, public virtual IyCaret {
 public:
  CyCaret(const Ref<IxCanvas>& Canvas, TColor Color, bool Focused, HWND Window);
  void Enter(const Ref<IxCanvas>& Canvas, TColor Color, HWND Window) override;
  void Leave() override;
  void Show(TColor Color, const TPoint& Pos, Integer SizeY) override { _SimpleCaret->Show(Color, Pos, SizeY); }
  void Hide() override { _SimpleCaret->Hide(); }
  void MoveTo(TColor Color, const TPoint& Pos, Integer SizeY) override { _SimpleCaret->MoveTo(Color, Pos, SizeY); }
  bool getActive() override { return Query<CySimpleCaret>(_SimpleCaret) != nullptr; }
  Ref<IySimpleCaret> getSimpleCaret() { return _SimpleCaret; }

 private:
  Ref<IySimpleCaret> _SimpleCaret;
};
