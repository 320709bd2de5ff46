// Helpers of the window tests: a control that logs the messages it gets,
// and a form with two of them.
#pragma once

#include <string>
#include <vector>

#include "Platform/Gui/Controls_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Input_y.h"

// Turns the messages a control receives into short text entries, so that a test can compare a
// whole sequence as one string. Logged keys, mouse, focus, scroll and timer messages stop here and
// never reach the base class, so its own handling of them does not run; unlisted messages pass
// through. Paints go to a list of their own, as rectangles, and leave the text log alone. The
// two-control form starts with both logs empty, and Joined flattens a log for the comparison.
class TyLogControl : public TWinControl {
 public:
  explicit TyLogControl(TWinControl* Owner) : TWinControl(Owner) { SetTabStop(true); }
  std::vector<std::string> Log;
  // Returned for WM_GETDLGCODE; that query is not logged, so it cannot disturb an expected key
  // sequence.
  LRESULT DialogCode = 0;
  std::vector<TRect> Paints;

  void WndProc(TMessage& M) override {
    switch (M.Msg) {
      case WM_KEYDOWN:
        Log.push_back("KEYDOWN " + std::to_string(M.WParam));
        return;
      case WM_KEYUP:
        Log.push_back("KEYUP " + std::to_string(M.WParam));
        return;
      case WM_SYSKEYDOWN:
        Log.push_back("SYSKEYDOWN " + std::to_string(M.WParam));
        return;
      case WM_SYSKEYUP:
        Log.push_back("SYSKEYUP " + std::to_string(M.WParam));
        return;
      case WM_CHAR:
        Log.push_back("CHAR " + std::to_string(M.WParam));
        return;
      case WM_GETDLGCODE:
        M.Result = DialogCode;
        return;
      case WM_SETFOCUS:
        Log.push_back("SETFOCUS");
        return;
      case WM_KILLFOCUS:
        Log.push_back("KILLFOCUS");
        return;
      case WM_LBUTTONDOWN:
        Log.push_back("LDOWN");
        return;
      case WM_LBUTTONDBLCLK:
        Log.push_back("LDBL");
        return;
      case WM_LBUTTONUP:
        Log.push_back("LUP");
        return;
      case WM_RBUTTONDOWN:
        Log.push_back("RDOWN");
        return;
      case WM_CONTEXTMENU:
        Log.push_back("CONTEXTMENU " + std::to_string(SignedLo(M.LParam)) + "," + std::to_string(SignedHi(M.LParam)));
        return;
      case WM_HSCROLL:
      case WM_VSCROLL:
        // Scroll code, then position: code 5 at position 0 on the vertical bar gives "V5@0". The
        // position is a signed 16-bit half, so 40000 would read as -25536.
        Log.push_back(std::string(M.Msg == WM_HSCROLL ? "H" : "V") + std::to_string(LoWord(M.WParam)) + "@" +
                      std::to_string(static_cast<int16_t>(HiWord(M.WParam))));
        return;
      case WM_TIMER:
        Log.push_back("TIMER " + std::to_string(M.WParam));
        return;
      case WM_PAINT: {
        TPaintStruct PS;
        BeginPaint(Handle(), PS);
        Paints.push_back(PS.Paint);
        EndPaint(Handle(), PS);
        return;
      }
      default:
        TWinControl::WndProc(M);
    }
  }
};

// A form with two logging controls side by side, the first focused.
struct TyTwoControlForm {
  TForm Form{nullptr};
  TyLogControl* A;
  TyLogControl* B;
  TyTwoControlForm() {
    A = new TyLogControl(&Form);
    B = new TyLogControl(&Form);
    A->SetParent(&Form);
    B->SetParent(&Form);
    A->SetBounds(10, 10, 100, 50);
    B->SetBounds(120, 10, 100, 50);
    Form.HandleNeeded();
    A->SetFocus();
    // Taking the focus can itself log SETFOCUS, so the logs are emptied last.
    A->Log.clear();
    B->Log.clear();
  }
};

inline TyKeyInput Key(int QtKey, uint32_t Mods, std::u16string Text, bool Press = true, bool Repeat = false,
                      uint32_t Scan = 0) {
  TyKeyInput K;
  K.QtKey = QtKey;
  K.Modifiers = Mods;
  K.Text = std::move(Text);
  K.Press = Press;
  K.AutoRepeat = Repeat;
  K.NativeScanCode = Scan;
  return K;
}

inline std::string Joined(const std::vector<std::string>& L) {
  std::string S;
  // The separator depends on the text so far, not on the index: an empty log gives "", and an
  // empty first entry leaves no trace.
  for (const auto& X : L) S += (S.empty() ? "" : " | ") + X;
  return S;
}
