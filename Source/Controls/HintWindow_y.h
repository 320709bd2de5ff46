// The application's themed hint window and the record of the hint being
// shown.
//
// The main window calls `SetHintData` from the application's show-hint
// event; the hint window then measures and paints that text in the font of
// that control (an editor's zoomed font through the font hook), wrapped at
// 1250 pixels at 96 DPI (narrower when the hint's greatest width, the
// monitor's, is less), in the editor's normal text colours with a thin
// frame in colour group B's window frame colour. F1 while a hint shows
// captures the address on the hint's last line (up to its first space);
// `GetRecentHintHelpTopic` answers it for 2000 ms.
//
// Hiding a hint turns the application's hints off and on again, so each
// hint starts with a fresh window; the old one is released after its hide
// message is done (Platform/Gui/Hints_y.h). Main thread only.
#pragma once

#include <functional>

#include "IO/URL_y.h"
#include "Platform/Gui/Hints_y.h"

struct TyHintData {
  TWinControl* Control = nullptr;
  String Text;
};
TyHintData& HintData();
void SetHintData(TWinControl* Control, const String& Text);
void SetHintInfoText(const String& Text, THintInfo& HintInfo);
void SetHintInfo(const String& Text, Integer X, Integer Y, const TRect& CursorRect, THintInfo& HintInfo);
// False when nothing was captured in the last 2000 ms; else true with the
// URL (nil when the captured line made none).
bool GetRecentHintHelpTopic(Ref<IyURL>& URL);
// Clears the record and the captured address (shut-down).
void ReleaseHintData();

// The font of a control's hints when it is not the control's own (the
// editor answers its zoomed font); false leaves the control's font.
using TyHintFontHook = std::function<bool(TWinControl* Control, TFont& Font)>;
void SetHintFontHook(TyHintFontHook Hook);

class TyHintWindow : public THintWindow {
 public:
  TyHintWindow();
  ~TyHintWindow() noexcept override;
  virtual Integer AdjustDPIFontHeight(Integer Value);
  virtual Integer AntiAdjustDPIFontHeight(Integer Value);
  virtual Integer AdjustDPIValue(Integer Value);
  virtual Integer AntiAdjustDPIValue(Integer Value);
  virtual TColor getBorderColor();
  virtual TColor getBackgroundColor();
  virtual TColor getForegroundColor();
  // Raises the assertion failure when the record names no control.
  TRect CalcHintRect(Integer MaxWidth, const String& Hint, void* Data) override;
  bool IsHintMsg(TMessage& Msg) override;

 protected:
  void CreateWnd() override;
  void WndProc(TMessage& Message) override;
  void Paint(HDC DC) override;

 private:
  TFont HintFont();
  TWinControl* _Control = nullptr;
  bool _Exists = false;
};
