#include "Platform/Gui/TrackBar_y.h"

#include <algorithm>

#include "Platform/Gui/Input_y.h"

TTrackBar::TTrackBar(TWinControl* Owner) : TWinControl(Owner) {
  SetTabStop(true);
  SetBounds(0, 0, 150, 45);
}

TTrackBar::~TTrackBar() noexcept {
  if (_Theme) CloseThemeData(_Theme);
}

void TTrackBar::CreateWnd() {
  TWinControl::CreateWnd();
  if (_Theme) CloseThemeData(_Theme);
  _Theme = OpenThemeData(Handle(), u"TRACKBAR");
}

void TTrackBar::DestroyWnd() {
  if (_Theme) CloseThemeData(_Theme);
  _Theme = nullptr;
  TWinControl::DestroyWnd();
}

void TTrackBar::SetRange(Integer Min, Integer Max) {
  _Min = Min;
  _Max = std::max(Min, Max);
  SetPosition(_Position);
  Invalidate();
}

void TTrackBar::SetPosition(Integer Value) {
  Value = std::clamp(Value, _Min, _Max);
  if (Value == _Position) return;
  _Position = Value;
  Invalidate();
  if (OnChange) OnChange(this);
}

TSize TTrackBar::ThumbSize() {
  TSize S{11, 21};
  if (_Theme) GetThemePartSize(_Theme, nullptr, TKP_THUMB, TUS_NORMAL, nullptr, TS_TRUE, &S);
  return S;
}

TRect TTrackBar::ChannelRect() {
  const TSize T = ThumbSize();
  const Integer Top = 4 + T.cy / 2 - 2;
  return TRect{T.cx / 2 + 4, Top, std::max(T.cx / 2 + 5, Width() - T.cx / 2 - 4), Top + 4};
}

TRect TTrackBar::ThumbRect() {
  const TRect C = ChannelRect();
  const TSize T = ThumbSize();
  const int64_t Span = static_cast<int64_t>(_Max) - _Min;
  const Integer X =
      C.Left +
      (Span > 0 ? static_cast<Integer>((static_cast<int64_t>(_Position) - _Min) * (C.Right - C.Left) / Span) : 0);
  return TRect{X - T.cx / 2, 4, X - T.cx / 2 + T.cx, 4 + T.cy};
}

Integer TTrackBar::PositionAt(Integer X) {
  const TRect C = ChannelRect();
  const int64_t Span = static_cast<int64_t>(_Max) - _Min;
  const Integer Width = std::max(1, C.Right - C.Left);
  const int64_t Offset = std::clamp(X - C.Left, 0, Width);
  return static_cast<Integer>(_Min + (Offset * Span + Width / 2) / Width);
}

void TTrackBar::Paint(HDC DC) {
  const TRect Client = ClientRect();
  HBRUSH Face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  FillRect(DC, &Client, Face);
  DeleteObject(Face);
  if (!_Theme) return;
  const TRect Channel = ChannelRect();
  DrawThemeBackground(_Theme, DC, TKP_TRACK, TRS_NORMAL, &Channel, nullptr);
  COLORREF Tic = 0;
  if (Frequency > 0 && GetThemeColor(_Theme, TKP_TICS, TSS_NORMAL, TMT_COLOR, &Tic) == S_OK) {
    HBRUSH B = CreateSolidBrush(Tic);
    const int64_t Span = static_cast<int64_t>(_Max) - _Min;
    const Integer Top = ThumbRect().Bottom + 2;
    for (int64_t V = 0; V <= Span; V += Frequency) {
      const Integer X = Channel.Left + (Span > 0 ? static_cast<Integer>(V * (Channel.Right - Channel.Left) / Span) : 0);
      const TRect Mark{X, Top, X + 1, Top + 3};
      FillRect(DC, &Mark, B);
    }
    DeleteObject(B);
  }
  const int State = !GetEnabled() ? TUS_DISABLED
                    : _Dragging   ? TUS_PRESSED
                    : _Hot        ? TUS_HOT
                    : Focused()   ? TUS_FOCUSED
                                  : TUS_NORMAL;
  const TRect Thumb = ThumbRect();
  DrawThemeBackground(_Theme, DC, TKP_THUMB, State, &Thumb, nullptr);
}

void TTrackBar::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_PAINT:
      if (HandleAllocated()) {
        TPaintStruct PS;
        HDC DC = BeginPaint(Handle(), PS);
        Paint(DC);
        EndPaint(Handle(), PS);
        return;
      }
      break;
    case WM_GETDLGCODE:
      M.Result = DLGC_WANTARROWS;
      return;
    case WM_KEYDOWN:
      switch (M.WParam) {
        case VK_LEFT:
        case VK_UP:
          SetPosition(_Position - LineSize);
          return;
        case VK_RIGHT:
        case VK_DOWN:
          SetPosition(_Position + LineSize);
          return;
        case VK_PRIOR:
          SetPosition(_Position - PageSize);
          return;
        case VK_NEXT:
          SetPosition(_Position + PageSize);
          return;
        case VK_HOME:
          SetPosition(_Min);
          return;
        case VK_END:
          SetPosition(_Max);
          return;
        default:
          break;
      }
      break;
    case WM_LBUTTONDOWN: {
      const TPoint P{SignedLo(M.LParam), SignedHi(M.LParam)};
      if (CanFocus()) SetFocus();
      const TRect T = ThumbRect();
      if (P.X >= T.Left && P.X < T.Right && P.Y >= T.Top && P.Y < T.Bottom) {
        _Dragging = true;
        SetCapture(Handle());
        Invalidate();
      } else {
        SetPosition(P.X < T.Left ? _Position - PageSize : _Position + PageSize);
      }
      return;
    }
    case WM_MOUSEMOVE: {
      const TPoint P{SignedLo(M.LParam), SignedHi(M.LParam)};
      if (_Dragging) {
        SetPosition(PositionAt(P.X));
        return;
      }
      const TRect T = ThumbRect();
      const bool Hot = P.X >= T.Left && P.X < T.Right && P.Y >= T.Top && P.Y < T.Bottom;
      if (Hot != _Hot) _Hot = Hot, Invalidate();
      return;
    }
    case WM_LBUTTONUP:
      if (_Dragging) {
        _Dragging = false;
        ReleaseCapture();
        Invalidate();
      }
      return;
    case CM_MOUSELEAVE:
      if (_Hot) _Hot = false, Invalidate();
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case CM_ENABLEDCHANGED:
      Invalidate();
      break;
    case WM_THEMECHANGED:
      if (HandleAllocated()) {
        if (_Theme) CloseThemeData(_Theme);
        _Theme = OpenThemeData(Handle(), u"TRACKBAR");
        Invalidate();
      }
      break;
    default:
      break;
  }
  TWinControl::WndProc(M);
}
