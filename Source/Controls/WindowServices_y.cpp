/*
 * Wraps small pieces of the Windows API for dialogs and controls. The keyboard cue calls become
 * UI-state messages to a window. The timer sends every change of its state or interval through
 * Update, which drops the running system timer before it may start a fresh one, and ticks reach
 * the handler through WndProc. The canvas part draws on the device context of the class-library
 * canvas and puts the background settings back afterwards. The window text helpers send messages
 * to the control, while form captions go through DefaultHandler.
 */
#include "Controls/WindowServices_y.h"

#include "Drawing/DrawText_xT.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Input_y.h"

// Keyboard cues

static WORD CueFlags(TUIStates States) {
  // The two sets order their bits differently: uiShowFocusRect has the value 2 in TUIStates, but
  // UISF_HIDEFOCUS is 1. Each cue is therefore mapped by itself; a plain cast would swap them.
  WORD F = 0;
  if (States & UIStates({uiShowAccel})) F |= UISF_HIDEACCEL;
  if (States & UIStates({uiShowFocusRect})) F |= UISF_HIDEFOCUS;
  return F;
}

static void ChangeUIState(HWND Handle, WORD Action, WORD Flags) {
  SendMessageW(Handle, WM_CHANGEUISTATE, (static_cast<WPARAM>(Flags) << 16) | Action, 0);
}

void CyUIState::Initialize(HWND Handle) { ChangeUIState(Handle, UIS_INITIALIZE, UISF_HIDEFOCUS | UISF_HIDEACCEL); }
void CyUIState::Show(HWND Handle, TUIStates States) { ChangeUIState(Handle, UIS_CLEAR, CueFlags(States)); }
void CyUIState::Hide(HWND Handle, TUIStates States) { ChangeUIState(Handle, UIS_SET, CueFlags(States)); }

TUIStates CyUIState::GetUIStates(HWND Handle) {
  const auto Flags = SendMessageW(Handle, WM_QUERYUISTATE, 0, 0);
  // The window reports what is hidden, so a clear bit means shown: an answer of 0 yields both
  // cues, the value 3.
  TUIStates S = 0;
  if (!(Flags & UISF_HIDEFOCUS)) S |= UIStates({uiShowFocusRect});
  if (!(Flags & UISF_HIDEACCEL)) S |= UIStates({uiShowAccel});
  return S;
}

// Timer

CyTimer::CyTimer() { Update(); }

CyTimer::~CyTimer() noexcept {
  // With _Enabled false, Update only kills the system timer, whose callback holds a bare pointer
  // to this object and must not outlive it.
  _Enabled = false;
  try {
    Update();
  } catch (...) {
    // Teardown never raises: the timer goes with its object.
  }
}

void CyTimer::Update() {
  // A _TimerID of 0 means that no system timer runs. The old one goes before the conditions are
  // checked, so a disabled timer or a zero interval ends up stopped.
  if (_TimerID != 0) KillTimer(nullptr, _TimerID);
  _TimerID = 0;
  if (_Enabled && _Interval != 0) {
    _TimerID = SetTimer(nullptr, 0, _Interval, [this](UINT) {
      TMessage M{WM_TIMER, _TimerID, 0, 0};
      WndProc(M);
    });
  }
}

void CyTimer::WndProc(TMessage& Message) {
  if (Message.Msg == WM_TIMER && _OnTimeOut) {
    // The handler may release the last reference to the timer.
    Ref<IyTimer> Keep(this);
    _OnTimeOut(this);
  }
}

void CyTimer::setEnabled(bool Enabled) {
  _Enabled = Enabled;
  Update();
}

void CyTimer::setInterval(UINT Interval) {
  _Interval = Interval;
  Update();
}

// Text canvas

TSize CyCanvasW::TextExtent(const String& Text) {
  _Canvas.TextExtent(u"");
  TSize S{};
  GetTextExtentPoint32W(_Canvas.getHandle(), Text.data(), static_cast<int>(Text.size()), &S);
  return S;
}

// Selects the canvas's font and brush, sets the background from the brush,
// runs Draw and restores the background, also when Draw raises.
template <typename F>
static void WithCanvasBackground(TCanvas& Canvas, const TRect& Rect, F Draw) {
  Canvas.TextOut(Rect.Left, Rect.Top, u"");
  HDC DC = Canvas.getHandle();
  const COLORREF OldColor = GetBkColor(DC);
  const int OldMode = GetBkMode(DC);
  const bool Solid = Canvas.Brush().getStyle() == TBrushStyle::bsSolid;
  SetBkColor(DC, ColorToRGB(Canvas.Brush().getColor()));
  SetBkMode(DC, Solid ? OPAQUE : TRANSPARENT);
  try {
    Draw(DC);
  } catch (...) {
    SetBkColor(DC, OldColor);
    SetBkMode(DC, OldMode);
    throw;
  }
  SetBkColor(DC, OldColor);
  SetBkMode(DC, OldMode);
}

void CyCanvasW::TextOut(const TRect& Rect, const String& Text) {
  WithCanvasBackground(_Canvas, Rect, [&](HDC DC) {
    // Without ETO_OPAQUE only the character cells get the background colour, not the rest of Rect.
    ExtTextOutW(DC, Rect.Left, Rect.Top, ETO_CLIPPED, &Rect, Text.data(), static_cast<int>(Text.size()), nullptr);
  });
}

void CyCanvasW::TextOutWithEllipses(const TRect& Rect, const String& Text, TxCanvasVertAlign VertAlign) {
  WithCanvasBackground(_Canvas, Rect, [&](HDC DC) {
    DrawTextWithEllipsisDC(DC, Rect, Text.data(), static_cast<Integer>(Text.size()), TxCanvasHorzAlign::haLeft,
                           VertAlign, 1, 0);
  });
}

// Window texts

void ClearWindowText(TWinControl* Control) { Control->Perform(WM_SETTEXT, 0, 0); }

void TakeWindowText(TWinControl* Control, String& Text) {
  const auto N = Control->Perform(WM_GETTEXTLENGTH, 0, 0);
  Text.assign(static_cast<size_t>(std::max<LRESULT>(N, 0)), u'\0');
  if (N == 0) return;
  // The count includes the terminating null: for a text of 3 units, 4 are asked for and the null
  // lands on the string's own terminator. WM_GETTEXTLENGTH may overstate the length, so the string
  // is then cut to what was really copied.
  const auto Got = Control->Perform(WM_GETTEXT, static_cast<WPARAM>(N + 1), reinterpret_cast<LPARAM>(Text.data()));
  Text.resize(static_cast<size_t>(std::clamp<LRESULT>(Got, 0, N)));
  ClearWindowText(Control);
}

// An empty Text sends nothing, which matches TakeWindowText leaving an empty window alone.
void RestoreWindowText(TWinControl* Control, const String& Text) {
  if (!Text.empty()) Control->Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Text.c_str()));
}

// Captions: straight to the window procedure underneath.

static String ReadCaption(TWinControl* C) {
  TMessage M{WM_GETTEXTLENGTH, 0, 0, 0};
  C->DefaultHandler(M);
  String S(static_cast<size_t>(std::max<LRESULT>(M.Result, 0)), u'\0');
  if (S.empty()) return S;
  TMessage G{WM_GETTEXT, S.size() + 1, 0, 0};
  String Buffer(S.size() + 1, u'\0');
  G.LParam = reinterpret_cast<LPARAM>(Buffer.data());
  C->DefaultHandler(G);
  Buffer.resize(static_cast<size_t>(std::clamp<LRESULT>(G.Result, 0, static_cast<LRESULT>(S.size()))));
  return Buffer;
}

static void WriteCaption(TWinControl* C, const String& Text) {
  TMessage M{WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Text.c_str()), 0};
  C->DefaultHandler(M);
}

namespace {
// Kept only as a string for the two functions below; setting it sends nothing to a window.
String ApplicationCaption;
}

String GetApplicationCaptionW() { return ApplicationCaption; }
void SetApplicationCaptionW(const String& Text) { ApplicationCaption = Text; }
String GetFormCaptionW(TForm* Form) { return Form ? ReadCaption(Form) : String(); }
void SetFormCaptionW(TForm* Form, const String& Text) {
  if (Form) WriteCaption(Form, Text);
}

void DwmSetCaptionColors(HWND) noexcept {}
void DwmSetRoundCorners(HWND, bool) noexcept {}
