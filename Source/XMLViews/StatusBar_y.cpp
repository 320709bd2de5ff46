/*
 * Lays out a few short texts on one line and paints them. StatusBarLayout is plain arithmetic on
 * widths, getLayout feeds it with widths measured in the bar's font, and painting draws at the
 * positions returned. PartX holds one entry for each text kept, in the same order, and painting
 * relies on that match.
 */
#include "XMLViews/StatusBar_y.h"

#include "Drawing/ThemePalette_y.h"

namespace {
constexpr int StatusBarBackgroundEntry = 50, StatusBarTextEntry = 51;
}  // namespace

// Example: widths 100, 50, 40 and 30, separator 10, control 500, margin 6. The right group needs
// 40 + 30 + 10 = 80 and starts at 500 - 6 - 80 = 414. The texts stand at 6, 116, 414 and 464, the
// one separator at 454, and the last text ends at 494, the right margin.
TyStatusBarLayout StatusBarLayout(const std::vector<Integer>& Widths, Integer SeparatorWidth, Integer ControlWidth,
                                  Integer Margin) {
  TyStatusBarLayout L;
  const Integer N = static_cast<Integer>(Widths.size());
  Integer RightWidth = 0;
  for (Integer I = 2; I < N; ++I) RightWidth += Widths[static_cast<size_t>(I)];
  if (N > 3) RightWidth += (N - 3) * SeparatorWidth;
  const Integer RightStart = ControlWidth - Margin - RightWidth;
  Integer X = Margin;
  for (Integer I = 0; I < N; ++I) {
    if (I == 2) X = RightStart;
    if (I > 2) {
      L.SeparatorX.push_back(X);
      X += SeparatorWidth;
    }
    L.PartX.push_back(X);
    const Integer W = Widths[static_cast<size_t>(I)];
    if (I == 0) {
      const Integer Step = W + SeparatorWidth;
      X += Step + (Step / 1000) * 1000;
    } else {
      X += W;
    }
  }
  return L;
}

TxStatusBar::TxStatusBar(TWinControl* Owner) : TWinControlW(Owner) { SetAlign(alBottom); }

void TxStatusBar::CreateWnd() {
  TWinControlW::CreateWnd();
  FontChangedEvent();
}

void TxStatusBar::Open(const std::vector<String>& CaptionParts) {
  String Caption;
  for (const String& P : CaptionParts) Caption += P;
  if (Caption == _Caption) return;
  _Caption = Caption;
  _CaptionParts.clear();
  // A text's place follows from its index after the empty ones are dropped: of "A", "" and "B", B
  // becomes the second text and stands at the left.
  for (const String& P : CaptionParts)
    if (!P.empty()) _CaptionParts.push_back(P);
  ++_Changes;
  Invalidate();
}

void TxStatusBar::FontChangedEvent() { SetBounds(Left(), Top(), Width(), getCanvasCharHeight() + AdjustDPIValue(9)); }

TyStatusBarLayout TxStatusBar::getLayout() {
  const Ref<IxCanvas> C = getCanvas();
  C->getFont()->setFont(Font());
  auto WidthOf = [&](StringView S) {
    TSize Size;
    C->TextSize(S.data(), static_cast<Integer>(S.size()), false, Size);
    return static_cast<Integer>(Size.cx);
  };
  std::vector<Integer> Widths;
  for (const String& P : _CaptionParts) Widths.push_back(WidthOf(P));
  return StatusBarLayout(Widths, WidthOf(StatusBarSeparator), Width(), AdjustDPIValue(6));
}

void TxStatusBar::PaintFGEvent() {
  const Ref<IxCanvas> C = getCanvas();
  // The background is painted here because PaintBGEvent does nothing.
  C->DrawRect(C->Window2Canvas(ClientRect()), ThemePalette()[StatusBarBackgroundEntry]);
  const TyStatusBarLayout L = getLayout();
  C->getFont()->setFont(Font());
  C->getFont()->setColor(ThemePalette()[StatusBarTextEntry]);
  C->getBrush()->setStyle(TBrushStyle::bsClear);
  Integer CharHeight = 0, Ascent = 0, Descent = 0, CharWidth = 0;
  bool Fixed = false;
  C->FontExtent(CharHeight, Ascent, Descent, CharWidth, Fixed);
  // Centres the line by the measured character height.
  const Integer Y = (Height() - CharHeight) / 2;
  for (Integer X : L.SeparatorX)
    C->DrawText(C->Window2Canvas(TPoint{X, Y}), StatusBarSeparator.data(),
                static_cast<Integer>(StatusBarSeparator.size()), static_cast<UINT>(TA_LEFT | TA_TOP));
  for (size_t I = 0; I < _CaptionParts.size(); ++I)
    C->DrawText(C->Window2Canvas(TPoint{L.PartX[I], Y}), _CaptionParts[I].data(),
                static_cast<Integer>(_CaptionParts[I].size()), static_cast<UINT>(TA_LEFT | TA_TOP));
  C->getBrush()->setStyle(TBrushStyle::bsSolid);
}
