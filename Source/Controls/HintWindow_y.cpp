/*
 * Shows one hint at a time from a single shared record of a control and a text. The record must be
 * set before the window is measured: CalcHintRect copies the control out of it for HintFont and
 * the DPI helpers, while measuring, painting and the F1 capture read the text straight from the
 * record. The capture goes into file-level state, so GetRecentHintHelpTopic can answer after the
 * hint window is gone.
 */
#include "Controls/HintWindow_y.h"

#include <algorithm>

#include "Controls/Form_y.h"
#include "Drawing/Canvas_xT.h"
#include "Drawing/ColorManager_y.h"
#include "Drawing/DC_xT.h"
#include "Drawing/EditorColoring_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Input_y.h"
#include "System/Exceptions_y.h"

static constexpr StringView HintWindowUnit = u"Source\\Windows\\HintWindow_y";
static constexpr Integer AssertHintControl = 103;

namespace {

TyHintFontHook FontHook;
Ref<IyURL> CapturedURL;
uint64_t CapturedAt = 0;
bool Captured = false;

Integer SpaceWidth(const Ref<IxCanvas>& C) {
  TSize S{0, 0};
  C->TextSize(u" ", 1, false, S);
  return S.cx;
}

}  // namespace

TyHintData& HintData() {
  static TyHintData Data;
  return Data;
}

void SetHintData(TWinControl* Control, const String& Text) { HintData() = TyHintData{Control, Text}; }

void SetHintInfoText(const String& Text, THintInfo& HintInfo) {
  HintInfo.HintStr = Text;
  HintInfo.HintData = nullptr;
}

void SetHintInfo(const String& Text, Integer X, Integer Y, const TRect& CursorRect, THintInfo& HintInfo) {
  HintInfo.HintStr = Text;
  HintInfo.CursorPos = TPoint{X, Y};
  HintInfo.CursorRect = CursorRect;
  HintInfo.HintData = nullptr;
}

// Reading does not use up the capture, so repeated calls within the time limit give the same
// answer. An age of 1999 ms still counts, 2000 ms does not.
bool GetRecentHintHelpTopic(Ref<IyURL>& URL) {
  URL = nullptr;
  if (!Captured || GetTickCount64() - CapturedAt >= 2000) return false;
  URL = CapturedURL;
  return true;
}

void ReleaseHintData() {
  HintData() = TyHintData{};
  CapturedURL = nullptr;
  Captured = false;
}

void SetHintFontHook(TyHintFontHook Hook) { FontHook = std::move(Hook); }

TyHintWindow::TyHintWindow() : THintWindow(nullptr) {}

TyHintWindow::~TyHintWindow() noexcept = default;

Integer TyHintWindow::AdjustDPIFontHeight(Integer V) { return CyDPIExpert::AdjustFontHeight(_Control, V); }
Integer TyHintWindow::AntiAdjustDPIFontHeight(Integer V) { return CyDPIExpert::AntiAdjustFontHeight(_Control, V); }
Integer TyHintWindow::AdjustDPIValue(Integer V) { return CyDPIExpert::AdjustValue(_Control, V); }
Integer TyHintWindow::AntiAdjustDPIValue(Integer V) { return CyDPIExpert::AntiAdjustValue(_Control, V); }

TColor TyHintWindow::getBorderColor() { return GetColorManager()->getGroups(colGroupB)->getWindowFrameColor(); }
TColor TyHintWindow::getBackgroundColor() { return GetEditorColoring()->getTextNormal()->getBackgroundColor(); }
TColor TyHintWindow::getForegroundColor() { return GetEditorColoring()->getTextNormal()->getForegroundColor(); }

// When the hook answers false, whatever it wrote to F is replaced by the control's own font.
// Before CalcHintRect has stored a control, a default font comes back.
TFont TyHintWindow::HintFont() {
  TFont F;
  if (!_Control) return F;
  if (!(FontHook && FontHook(_Control, F))) F = _Control->Font();
  return F;
}

void TyHintWindow::CreateWnd() {
  THintWindow::CreateWnd();
  _Exists = true;
}

// Takes the text from the record and ignores the hint argument. The control is stored first
// because HintFont and the DPI helpers below depend on it.
TRect TyHintWindow::CalcHintRect(Integer MaxWidth, const String&, void*) {
  _Control = HintData().Control;
  yAssert(_Control != nullptr, HintWindowUnit, AssertHintControl);
  Ref<IxCanvas> C = New<TxCanvas>(New<TxWindowDC>(Handle()));
  C->getFont()->setFont(HintFont());
  C->getFont()->setColor(getForegroundColor());
  const Integer Space = SpaceWidth(C);
  const String& Text = HintData().Text;
  TSize S{0, 0};
  // Wrapped at 1250 pixels, or narrower where the hint may not be as wide
  // (a screen narrower than that; no bound given: none): the frame and
  // margins come on top.
  const Integer Frame = AdjustDPIValue(1) + Space + Space + AdjustDPIValue(1);
  // With a frame unit of 1 and a space width of 4, Frame is 10: a MaxWidth of 800 wraps at 790,
  // and 0 falls back to 1250. The comparison keeps the wrap width positive.
  const Integer Wrap = MaxWidth > Frame ? std::min(AdjustDPIValue(1250), MaxWidth - Frame) : AdjustDPIValue(1250);
  C->CalcWrappedText(Text.data(), static_cast<Integer>(Text.size()), true, Wrap, S);
  const Integer Width = Frame + S.cx;
  // The class library adds 4 pixels to the bottom of the rectangle it gets.
  const Integer Height = AdjustDPIValue(1) + AdjustDPIValue(0) + S.cy + AdjustDPIValue(0) + AdjustDPIValue(1) - 4;
  return TRect{0, 0, Width, Height};
}

void TyHintWindow::Paint(HDC) {
  Ref<IxCanvas> C = New<TxCanvas>(New<TxWindowDC>(Handle()));
  C->getFont()->setFont(HintFont());
  C->getFont()->setColor(getForegroundColor());
  const Integer Space = SpaceWidth(C);
  const TRect R = ClientRect();
  // The frame, AdjustDPIValue(1) wide, around the background.
  const Integer F = AdjustDPIValue(1);
  C->DrawRect(R, getBorderColor());
  C->DrawRect(TRect{R.Left + F, R.Top + F, R.Right - F, R.Bottom - F}, getBackgroundColor());
  // These insets repeat the terms of Frame and Height in CalcHintRect. Changing one place alone
  // would make the text wrap or clip differently from what was measured.
  const Integer H = AdjustDPIValue(1) + Space, V = AdjustDPIValue(1) + AdjustDPIValue(0);
  const TRect T{R.Left + H, R.Top + V, R.Right - H, R.Bottom - V};
  const String& Text = HintData().Text;
  C->DrawWrappedText(T, Text.data(), static_cast<Integer>(Text.size()), true);
}

bool TyHintWindow::IsHintMsg(TMessage& Msg) {
  if (Msg.Msg == WM_KEYDOWN && Msg.WParam == VK_F1 && _Exists && KeyboardStateToShiftState() == 0) {
    // The address is the hint's last line up to its first space.
    const String& Text = HintData().Text;
    const size_t Break = Text.rfind(u"\r\n");
    // The 2 skips the line break itself: "Bold text\r\ntopic more" ends up as "topic". Without a
    // break the whole text counts as the last line.
    String Line = Break == String::npos ? Text : Text.substr(Break + 2);
    Line = Line.substr(0, Line.find(u' '));
    try {
      CapturedURL = New<CyURL>(Line);
    } catch (const Exception&) {
      CapturedURL = nullptr;
    }
    // Set even when no URL could be made, so a caller can tell F1 on a hint without a usable
    // address from no F1 at all.
    Captured = true;
    CapturedAt = GetTickCount64();
  }
  return THintWindow::IsHintMsg(Msg);
}

void TyHintWindow::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_ERASEBKGND:
      // Paint covers the whole client area, so a separate erase would just add flicker; 1 reports
      // it as handled.
      Message.Result = 1;
      return;
    case WM_DESTROY:
      _Exists = false;
      break;
    case WM_SHOWWINDOW:
      if (Message.WParam == 0) {
        // Each hint gets a fresh window: this one is freed once this
        // message is done.
        SetApplicationShowHint(false);
        SetApplicationShowHint(true);
      }
      break;
    default:
      break;
  }
  THintWindow::WndProc(Message);
}
