// Window scroll bars: the platform's 32-bit rules, the non-client room they
// take, their painting and their mouse codes.
#include <QPainter>

#include "Platform/Gui/ApplicationEvents_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/GdiInternal_y.h"
#include "Platform/Gui/Theme_y.h"
#include "Platform/Gui/WindowInternal_y.h"
#include "System/MainThreadDispatcher_y.h"

namespace {

// The highest position: Max - max(Page - 1, 0).
int64_t MaxPos(const TyScrollBar& B) {
  return static_cast<int64_t>(B.Max) - std::max<int64_t>(static_cast<int64_t>(B.Page) - 1, 0);
}

bool CanScroll(const TyScrollBar& B) { return B.Max > B.Min && MaxPos(B) > B.Min; }

Integer DpiOf(TyNativeWindow* W) {
  TForm* F = W->Control ? W->Control->ParentForm() : nullptr;
  return F ? F->CurrentPPI : 96;
}

// The bar's rectangle in window coordinates.
QRect BarRect(TyNativeWindow* W, Integer Bar) {
  const QRect Whole(0, 0, W->Widget->width(), W->Widget->height());
  const int Size = GetSystemMetricsForDpi(Bar == SB_VERT ? SM_CXVSCROLL : SM_CYHSCROLL, DpiOf(W));
  const QRect Client(W->Insets.Left, W->Insets.Top, Whole.width() - W->Insets.Left - W->Insets.Right,
                     Whole.height() - W->Insets.Top - W->Insets.Bottom);
  if (Bar == SB_VERT) return QRect(Client.right() + 1, Client.top(), Size, Client.height());
  return QRect(Client.left(), Client.bottom() + 1, Client.width(), Size);
}

// Track geometry along the bar: arrow size, thumb start and length.
struct TyTrack {
  int Arrow = 0, Length = 0, ThumbAt = 0, ThumbLength = 0;
};

bool SameTrack(const TyTrack& A, const TyTrack& B) {
  return A.Arrow == B.Arrow && A.Length == B.Length && A.ThumbAt == B.ThumbAt && A.ThumbLength == B.ThumbLength;
}

TyTrack TrackOf(TyNativeWindow* W, Integer Bar) {
  const TyScrollBar& B = W->Bars[Bar];
  const QRect R = BarRect(W, Bar);
  TyTrack T;
  const int Along = Bar == SB_VERT ? R.height() : R.width();
  const int Across = Bar == SB_VERT ? R.width() : R.height();
  T.Arrow = std::min(Across, Along / 2);
  T.Length = std::max(0, Along - 2 * T.Arrow);
  const int64_t Range = static_cast<int64_t>(B.Max) - B.Min + 1;
  const int MinThumb = MulDiv(8, DpiOf(W), 96);
  T.ThumbLength = B.Page ? static_cast<int>(std::clamp<int64_t>(T.Length * static_cast<int64_t>(B.Page) / Range,
                                                                std::min(MinThumb, T.Length), T.Length))
                         : std::min(T.Arrow, T.Length);
  // Positions reach 2^31 and the track thousands of pixels: every product
  // is taken in 64 bits.
  const int64_t Span = MaxPos(B) - B.Min;
  const int64_t Pos = B.Tracking ? B.TrackPos : B.Pos;
  const int64_t Room = T.Length - T.ThumbLength;
  T.ThumbAt = T.Arrow + (Span > 0 ? static_cast<int>(std::clamp<int64_t>(Room * (Pos - B.Min) / Span, 0, Room)) : 0);
  return T;
}

// The drag of a thumb or a held arrow or track.
struct TyScrollDrag {
  TyNativeWindow* Window = nullptr;
  Integer Bar = 0;
  WORD Code = SB_ENDSCROLL;  // the repeated code, or SB_THUMBTRACK
  int GrabOffset = 0;
  UINT Timer = 0;
};
TyScrollDrag Drag;

void SendScroll(TyNativeWindow* W, Integer Bar, WORD Code) {
  const WPARAM WP = (static_cast<WPARAM>(static_cast<uint16_t>(W->Bars[Bar].TrackPos)) << 16) | Code;
  SendToWindow(W, Bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, WP, 0);
}

void StopRepeat() {
  if (Drag.Timer) KillTimer(nullptr, Drag.Timer);
  Drag.Timer = 0;
}

}  // namespace

void UpdateNonClient(TyNativeWindow* W, bool AlwaysSize) {
  if (!W->Widget || !W->Control) return;
  // Bars that can scroll take room; showing one may change whether the
  // other fits, which the next update settles.
  for (Integer Bar : {SB_HORZ, SB_VERT}) W->Bars[Bar].Shown = W->Bars[Bar].Styled && CanScroll(W->Bars[Bar]);
  const TRect Old{0, 0, W->SurfaceSize.width(), W->SurfaceSize.height()};
  TRect R{0, 0, W->Widget->width(), W->Widget->height()};
  SendToWindow(W, WM_NCCALCSIZE, 1, reinterpret_cast<LPARAM>(&R));
  const TRect OldInsets = W->Insets;
  W->Insets = TRect{R.Left, R.Top, W->Widget->width() - R.Right, W->Widget->height() - R.Bottom};
  // The client area moved inside the window (its frame changed, e.g. a
  // caption that grew with the DPI): the child windows, placed from the
  // client area's corner, move with it.
  if (OldInsets.Left != W->Insets.Left || OldInsets.Top != W->Insets.Top)
    for (Integer I = 0; I < W->Control->ControlCount(); ++I) TyControlAccess::PlaceWidget(W->Control->Controls(I));
  const bool HasFrame = W->Insets.Left || W->Insets.Top || W->Insets.Right || W->Insets.Bottom;
  if (HasFrame) {
    const QSize Size(std::max(1, W->Widget->width()), std::max(1, W->Widget->height()));
    if (W->FrameSize != Size) {
      W->FrameSize = Size;
      for (TyDC* DC : W->DCs)
        if (DC->WindowSurface && DC->WindowSurface != &W->Surface) DC->WindowSurface = &W->Frame;
    }
    // Painted when next shown or read.
    W->FramePaintPending = true;
  } else {
    W->Frame = QImage();
    W->FrameSize = QSize(0, 0);
    W->FramePaintPending = false;
  }
  ResizeSurface(W, R.Right - R.Left, R.Bottom - R.Top);
  const TRect New{0, 0, std::max(0, R.Right - R.Left), std::max(0, R.Bottom - R.Top)};
  if (AlwaysSize || New.Right != Old.Right || New.Bottom != Old.Bottom) {
    W->Invalid += SurfaceRect(W);
    // A form's size event tells the state it is in, as the handlers of a
    // maximised window expect.
    const auto* F = dynamic_cast<const TForm*>(W->Control);
    const WPARAM Kind = !F || F->Parent()                 ? SIZE_RESTORED
                        : F->WindowState() == wsMaximized ? SIZE_MAXIMIZED
                        : F->WindowState() == wsMinimized ? SIZE_MINIMIZED
                                                          : SIZE_RESTORED;
    SendToWindow(W, WM_SIZE, Kind, MakeLParam(New.Right, New.Bottom));
    // A client area sized by its frame alone (the window kept its size)
    // realigns the children too, as one sized with the window does.
    if (OldInsets != W->Insets) W->Control->Realign();
  }
  W->Widget->update();
}

QImage& RealizeFrame(TyNativeWindow* W) {
  if (W->Frame.size() != W->FrameSize) {
    for (TyDC* DC : W->DCs)
      if (DC->WindowSurface == &W->Frame) DC->EndTextPainter();
    W->Frame = QImage(W->FrameSize, QImage::Format_RGB32);
    W->Frame.fill(Qt::white);
  }
  if (W->FramePaintPending) {
    // Cleared first: the handler reads the frame through GetWindowDC.
    W->FramePaintPending = false;
    SendToWindow(W, WM_NCPAINT, 1, 0);
  }
  return W->Frame;
}

bool InvalidateFrame(TyNativeWindow* W) {
  if (!HasFrame(W) || !W->Widget) return false;
  W->FramePaintPending = true;
  W->Widget->update(QRegion(0, 0, W->Widget->width(), W->Widget->height()) -
                    QRegion(W->Insets.Left, W->Insets.Top, W->SurfaceSize.width(), W->SurfaceSize.height()));
  return true;
}

void WindowFrameChanged(HWND Window) {
  if (IsWindow(Window)) UpdateNonClient(Window);
}

void PaintScrollBars(TyNativeWindow* W, HDC DC) {
  HTHEME Theme = OpenThemeData(W, u"SCROLLBAR");
  for (Integer Bar : {SB_HORZ, SB_VERT}) {
    if (!W->Bars[Bar].Shown) continue;
    const QRect R = BarRect(W, Bar);
    const TyTrack T = TrackOf(W, Bar);
    const bool V = Bar == SB_VERT;
    auto Part = [&](int From, int Length) {
      return V ? TRect{R.left(), R.top() + From, R.left() + R.width(), R.top() + From + Length}
               : TRect{R.left() + From, R.top(), R.left() + From + Length, R.top() + R.height()};
    };
    const TRect Whole{R.left(), R.top(), R.left() + R.width(), R.top() + R.height()};
    const TRect First = Part(0, T.Arrow), Last = Part(T.Arrow + T.Length, T.Arrow);
    const TRect Thumb = Part(T.ThumbAt, T.ThumbLength);
    if (Theme) {
      DrawThemeBackground(Theme, DC, V ? SBP_UPPERTRACKVERT : SBP_UPPERTRACKHORZ, SCRBS_NORMAL, &Whole, nullptr);
      DrawThemeBackground(Theme, DC, SBP_ARROWBTN, V ? ABS_UPNORMAL : ABS_LEFTNORMAL, &First, nullptr);
      DrawThemeBackground(Theme, DC, SBP_ARROWBTN, V ? ABS_DOWNNORMAL : ABS_RIGHTNORMAL, &Last, nullptr);
      DrawThemeBackground(Theme, DC, V ? SBP_THUMBBTNVERT : SBP_THUMBBTNHORZ, SCRBS_NORMAL, &Thumb, nullptr);
    }
  }
  if (W->Bars[SB_HORZ].Shown && W->Bars[SB_VERT].Shown) {
    const QRect H = BarRect(W, SB_HORZ), V = BarRect(W, SB_VERT);
    const TRect Corner{V.left(), H.top(), V.left() + V.width(), H.top() + H.height()};
    HBRUSH B = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRect(DC, &Corner, B);
    DeleteObject(B);
  }
  if (Theme) CloseThemeData(Theme);
}

Integer SetScrollInfo(HWND Window, Integer Bar, const TScrollInfo& Info, BOOL Redraw) {
  if (!IsWindow(Window) || (Bar != SB_HORZ && Bar != SB_VERT)) return 0;
  TyScrollBar& B = Window->Bars[Bar];
  const TyTrack Before = TrackOf(Window, Bar);
  if (Info.fMask & SIF_RANGE) B.Min = Info.nMin, B.Max = Info.nMax;
  if (Info.fMask & SIF_PAGE) B.Page = Info.nPage;
  if (Info.fMask & SIF_POS) B.Pos = Info.nPos;
  // The platform's rules: the page at most the range, the position inside
  // Min .. Max - max(Page - 1, 0).
  const int64_t Range = static_cast<int64_t>(B.Max) - B.Min + 1;
  if (Range <= 0) B.Page = 0;
  else if (static_cast<int64_t>(B.Page) > Range) B.Page = static_cast<uint32_t>(Range);
  B.Pos = static_cast<int32_t>(std::clamp<int64_t>(B.Pos, B.Min, std::max<int64_t>(B.Min, MaxPos(B))));
  if (!B.Tracking) B.TrackPos = B.Pos;
  const bool WasShown = B.Shown;
  if (B.Styled && (WasShown != CanScroll(B))) UpdateNonClient(Window);
  else if (Redraw && B.Shown && Window->Control && !SameTrack(Before, TrackOf(Window, Bar)))
    // A bar whose arrows and thumb stay where they were looks the same:
    // scrolling a long list by a few rows mostly moves no pixel of it.
    InvalidateFrame(Window);
  return B.Pos;
}

BOOL GetScrollInfo(HWND Window, Integer Bar, TScrollInfo& Info) {
  if (!IsWindow(Window) || (Bar != SB_HORZ && Bar != SB_VERT)) return 0;
  const TyScrollBar& B = Window->Bars[Bar];
  if (Info.fMask & SIF_RANGE) Info.nMin = B.Min, Info.nMax = B.Max;
  if (Info.fMask & SIF_PAGE) Info.nPage = B.Page;
  if (Info.fMask & SIF_POS) Info.nPos = B.Pos;
  if (Info.fMask & SIF_TRACKPOS) Info.nTrackPos = B.TrackPos;
  return 1;
}

bool ScrollBarShown(HWND Window, Integer Bar) {
  return IsWindow(Window) && (Bar == SB_HORZ || Bar == SB_VERT) && Window->Bars[Bar].Shown;
}

// Mouse on a bar: a press on an arrow or the track sends its code and
// repeats it while the button is held (first after 400 ms, then every
// 100 ms); a press on the thumb tracks it (SB_THUMBTRACK per move,
// SB_THUMBPOSITION at the release); every release ends with SB_ENDSCROLL.
bool ScrollBarMouse(TyNativeWindow* W, int Kind, QPoint P) {
  if (Drag.Window == W && Kind != 0) {
    TyScrollBar& B = W->Bars[Drag.Bar];
    if (Kind == 2) {
      if (Drag.Code == SB_THUMBTRACK) {
        const TyTrack T = TrackOf(W, Drag.Bar);
        const QRect R = BarRect(W, Drag.Bar);
        const int At = (Drag.Bar == SB_VERT ? P.y() - R.top() : P.x() - R.left()) - Drag.GrabOffset;
        const int64_t Room = T.Length - T.ThumbLength;
        const int64_t Span = MaxPos(B) - B.Min;
        const int64_t Pos =
            Room > 0 ? B.Min + std::clamp<int64_t>(static_cast<int64_t>(At - T.Arrow) * Span / Room, 0, Span) : B.Min;
        if (Pos != B.TrackPos) {
          B.TrackPos = static_cast<int32_t>(Pos);
          RunGuarded([&] { SendScroll(W, Drag.Bar, SB_THUMBTRACK); });
        }
      }
      return true;
    }
    StopRepeat();
    const Integer Bar = Drag.Bar;
    const bool Thumb = Drag.Code == SB_THUMBTRACK;
    Drag = TyScrollDrag{};
    RunGuarded([&] {
      if (Thumb) SendScroll(W, Bar, SB_THUMBPOSITION);
      B.Tracking = false;
      SendScroll(W, Bar, SB_ENDSCROLL);
    });
    B.Tracking = false;
    return true;
  }
  if (Kind != 0) return false;
  for (Integer Bar : {SB_HORZ, SB_VERT}) {
    if (!W->Bars[Bar].Shown || !BarRect(W, Bar).contains(P)) continue;
    const QRect R = BarRect(W, Bar);
    const TyTrack T = TrackOf(W, Bar);
    const int At = Bar == SB_VERT ? P.y() - R.top() : P.x() - R.left();
    WORD Code;
    if (At < T.Arrow) Code = SB_LINEUP;
    else if (At >= T.Arrow + T.Length) Code = SB_LINEDOWN;
    else if (At < T.ThumbAt) Code = SB_PAGEUP;
    else if (At >= T.ThumbAt + T.ThumbLength) Code = SB_PAGEDOWN;
    else Code = SB_THUMBTRACK;
    Drag = TyScrollDrag{W, Bar, Code, At - T.ThumbAt, 0};
    if (Code == SB_THUMBTRACK) {
      W->Bars[Bar].Tracking = true;
      W->Bars[Bar].TrackPos = W->Bars[Bar].Pos;
      RunGuarded([&] { SendScroll(W, Bar, SB_THUMBTRACK); });
      return true;
    }
    RunGuarded([&] { SendScroll(W, Bar, Code); });
    Drag.Timer = SetTimer(nullptr, 0, 400, [W, Bar, Code](UINT) {
      if (Drag.Window != W || !IsWindow(W)) return StopRepeat();
      if (Drag.Timer) {
        KillTimer(nullptr, Drag.Timer);
        Drag.Timer = SetTimer(nullptr, 0, 100, [W, Bar, Code](UINT) {
          if (Drag.Window == W && IsWindow(W)) SendScroll(W, Bar, Code);
        });
      }
      SendScroll(W, Bar, Code);
    });
    return true;
  }
  return false;
}
