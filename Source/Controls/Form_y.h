// Forms and DPI scaling.
//
// Every form of the program derives from `TyForm`: per-monitor DPI (the
// `DPI` the form is laid out for, following the monitor it is on), DPI
// adjust hooks, a wide caption, a default-focus rule on showing, and the
// theme's caption colours. Controls hold no DPI: they ask `CyDPIExpert` at
// every use, which asks the control's top-level form.
//
// A monitor DPI change (WM_DPICHANGED): the form takes the new DPI, sizes
// the suggested rectangle to its current size × new ÷ old DPI, lets the
// class library rescale with layout and painting of the open documents
// suspended, and has the font manager re-apply the program's fonts. The
// subsystems above fill those steps in through `TyFormDPIHooks`.
#pragma once

#include <functional>

#include "Platform/Gui/Controls_y.h"
#include "System/Object_y.h"

class TyForm;

// The DPI conversions (MulDiv: nearest, halves away from zero).
struct CyDPIExpert {
  static Integer AdjustFontHeight(TWinControl* Control, Integer FontHeight);
  static Integer AdjustFontHeight(const TMonitor& Monitor, Integer FontHeight);
  static Integer AdjustFontHeight(Integer DPI, Integer FontHeight);
  static Integer AntiAdjustFontHeight(TWinControl* Control, Integer FontHeight);
  static Integer AntiAdjustFontHeight(const TMonitor& Monitor, Integer FontHeight);
  static Integer AntiAdjustFontHeight(Integer DPI, Integer FontHeight);
  static Integer AdjustValue(TWinControl* Control, Integer Value);
  static Integer AdjustValue(const TMonitor& Monitor, Integer Value);
  static Integer AdjustValue(Integer DPI, Integer Value);
  static Integer AntiAdjustValue(TWinControl* Control, Integer Value);
  static Integer AntiAdjustValue(const TMonitor& Monitor, Integer Value);
  static Integer AntiAdjustValue(Integer DPI, Integer Value);
  // The DPI of the control's top-level form when it is a TyForm, else 96.
  static Integer GetDPI(TWinControl* Control);
};

// The per-monitor DPI functions.
struct IyDPI : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5B0E7C31-9D2A-4E68-A1F3-7C84D2B6E915}");
  virtual bool AdjustWindowRectExForDpi(TRect& Rect, DWORD Style, bool Menu, DWORD ExStyle, Integer Dpi) = 0;
  virtual HRESULT GetDpiForMonitor(const TMonitor& Monitor, Integer DpiType, UINT& DpiX, UINT& DpiY) = 0;
  virtual UINT GetDpiForWindow(HWND Window) = 0;
  virtual Integer GetSystemMetricsForDpi(Integer Index, Integer Dpi) = 0;
};
Y_REGISTER_INTERFACE(IyDPI);

// Per-monitor aware: the monitors' own DPI.
class CyDPI_V2_ final : public CyObject, public virtual IyDPI {
 public:
  bool AdjustWindowRectExForDpi(TRect& Rect, DWORD Style, bool Menu, DWORD ExStyle, Integer Dpi) override;
  HRESULT GetDpiForMonitor(const TMonitor& Monitor, Integer DpiType, UINT& DpiX, UINT& DpiY) override;
  UINT GetDpiForWindow(HWND Window) override;
  Integer GetSystemMetricsForDpi(Integer Index, Integer Dpi) override;
};

// Unaware: everything at 96 DPI.
class CyDPI_UNAWARE_ final : public CyObject, public virtual IyDPI {
 public:
  bool AdjustWindowRectExForDpi(TRect& Rect, DWORD Style, bool Menu, DWORD ExStyle, Integer Dpi) override;
  HRESULT GetDpiForMonitor(const TMonitor& Monitor, Integer DpiType, UINT& DpiX, UINT& DpiY) override;
  UINT GetDpiForWindow(HWND Window) override;
  Integer GetSystemMetricsForDpi(Integer Index, Integer Dpi) override;
};

// The process-wide DPI functions: the per-monitor variant once start-up has
// installed it (InstallDPIFunctions), else the unaware one, made on first use.
Ref<IyDPI> DPIUnaware();
void InstallDPIFunctions();
void ReleaseDPIFunctions();

// What the subsystems above do at a form's DPI change (each may be empty).
struct TyFormDPIHooks {
  std::function<void()> BeginNoLayoutAndPaint;  // the open documents
  std::function<void()> EndNoLayoutAndPaint;
  std::function<void(TWinControl*)> AdjustFontsOfControlAndChildren;  // the font manager
  std::function<void(TyForm*, Integer)> AdjustImageListsOfForm;       // the image-list manager
};
void SetFormDPIHooks(TyFormDPIHooks Hooks);
// The hooks set now, for a layer that fills in only its own.
const TyFormDPIHooks& FormDPIHooks();

// What the layers above do to every form once, before it is first shown: the
// translation of its texts when the program runs in another language. It
// runs at the form's first show, ahead of its OnShow handlers (which may set
// texts of their own). Empty: nothing.
void SetFormMadeHook(std::function<void(TyForm*)> Hook);

class TyForm : public TForm {
 public:
  explicit TyForm(TWinControl* Owner);

  virtual Integer AdjustDPIFontHeight(Integer FontHeight) { return CyDPIExpert::AdjustFontHeight(this, FontHeight); }
  virtual Integer AntiAdjustDPIFontHeight(Integer FontHeight) {
    return CyDPIExpert::AntiAdjustFontHeight(this, FontHeight);
  }
  virtual Integer AdjustDPIValue(Integer Value) { return CyDPIExpert::AdjustValue(this, Value); }
  virtual Integer AntiAdjustDPIValue(Integer Value) { return CyDPIExpert::AntiAdjustValue(this, Value); }
  virtual String getCaptionW();
  virtual void setCaptionW(const String& CaptionW);
  virtual TWinControl* getDefaultFocus() { return nullptr; }
  // The DPI the form is laid out for. Before the window exists (DPI 0) the
  // answer is the DPI of the monitor the form opens on, so that controls
  // asked that early get a sound value.
  virtual Integer getDPI();
  // True for forms that take their screen's DPI at window creation (dialog
  // forms, managed tool windows); plain forms start at 96.
  virtual bool getTakesScreenDPI() { return false; }
  // The field as it stands (0 before the window exists).
  Integer DPIField() const { return _DPI; }

  void ScaleForPPI(Integer NewPPI) override;
  void ScaleControlsForDpi(Integer NewPPI) override;
  void MouseWheelHandler(TMessage& Message) override;
  void WndProc(TMessage& Message) override;

 protected:
  void CreateWnd() override;
  void DestroyWnd() override;
  void DoShow() override;

 private:
  Integer _DPI = 0;
  bool _Made = false;
};
