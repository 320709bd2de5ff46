/*
 * Keeps the outcome of a check as one line of text with an optional jump target, and paints it
 * beside a small square. Change replaces the message, starts or stops the sweep, repaints and then
 * tells the listener. The mouse handlers store the pointer's position, and Hit tests the message
 * against it for the cursor, the underline and the click alike, so the three agree. Sizes derive
 * from the font's character height, so they are computed when needed and not stored, except for
 * the sweep's bounds.
 */
#include "XMLViews/QualityBar_y.h"

#include "Drawing/ColorManager_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/Theme_y.h"

namespace {
TColor QualityBarBtnFace() { return static_cast<TColor>(GetSysColor(COLOR_BTNFACE)); }
}  // namespace

TxQualityBar::TxQualityBar(TWinControl* Owner) : TWinControlW(Owner) {
  SetAlign(alBottom);
  SetColor(QualityBarBtnFace());
}

void TxQualityBar::CreateWnd() {
  TWinControlW::CreateWnd();
  FontChangedEvent();
}

TxQualityBar::~TxQualityBar() noexcept {
  // The sweep ends before the window goes.
  if (_Timer) _Timer->setEnabled(false);
  _Timer = nullptr;
}

void TxQualityBar::Change(TxQualityBarSeverity Severity, StringView Text, StringView URL, Integer Line,
                          Integer Linepos) {
  _Severity = Severity;
  _Text.clear();
  for (Char C : Text)
    if (C != u'\n' && C != u'\r') _Text += C;
  _URL = URL;
  _Line = Line;
  _Linepos = Linepos;
  // Waiting after waiting matches neither branch, so the line goes on from where it is and does
  // not jump back to the left.
  if (Severity != sevWaiting && _Timer) {
    _Timer->setEnabled(false);
    _Timer = nullptr;
  } else if (Severity == sevWaiting && !_Timer) {
    _SweepRect = getIndicatorRect();
    _SweepX = _SweepRect.Left;
    _Timer = New<CyTimer>();
    _Timer->setOnTimeOut([this](IyTimer*) { Step(); });
    _Timer->setInterval(100);
  }
  Repaint();
  // Called last, so a handler that reads the bar finds the new severity, text and target.
  if (OnChange) OnChange(this);
}

void TxQualityBar::Step() {
  // Right itself is excluded. With a character height of 16 the square runs from 4 to 12, so the
  // line visits 4 to 11 and returns to 4, eight ticks a pass. With the indicator hidden at the
  // start, Left equals Right and the line stays put.
  if (++_SweepX >= _SweepRect.Right) _SweepX = _SweepRect.Left;
  Invalidate();
}

Integer TxQualityBar::getIndicatorMargin() { return _ShowIndicator ? getCanvasCharHeight() / 4 : 0; }

TSize TxQualityBar::getIndicatorSize() {
  if (!_ShowIndicator) return TSize{0, 0};
  const Integer Side = getCanvasCharHeight() / 2;
  return TSize{Side, Side};
}

TRect TxQualityBar::getIndicatorRect() {
  const Integer Margin = getIndicatorMargin(), Side = getIndicatorSize().cx;
  Integer CharHeight = 0, Ascent = 0, Descent = 0, CharWidth = 0;
  bool Fixed = false;
  const Ref<IxCanvas> C = getCanvas();
  C->getFont()->setFont(Font());
  C->FontExtent(CharHeight, Ascent, Descent, CharWidth, Fixed);
  TRect R;
  R.Left = Margin;
  R.Right = Margin + Side;
  // The square stands on the text's baseline. With a character height of 16, an ascent of 13 and a
  // client height of 24, Bottom is 13 + (24 - 16) / 2 = 17 and Top is 17 - 8 = 9.
  R.Bottom = Ascent + (ClientRect().Bottom - getCanvasCharHeight()) / 2;
  R.Top = R.Bottom - Side;
  return R;
}

void TxQualityBar::setShowIndicator(bool Value) {
  _ShowIndicator = Value;
  Invalidate();
}

// The margin is repeated on the square's right: 4 + 12 = 16 in the same example, and 0 when the
// indicator is hidden. PaintFGEvent uses the same sum, and the two must stay equal for the hit
// area to match the text drawn.
Integer TxQualityBar::getTextLeft() { return getIndicatorMargin() + getIndicatorRect().Right; }

bool TxQualityBar::HitAt(Integer X, Integer Y) {
  if (!CanJump()) return false;
  const Ref<IxCanvas> C = getCanvas();
  C->getFont()->setFont(Font());
  TSize S;
  C->TextSize(_Text.data(), static_cast<Integer>(_Text.size()), false, S);
  const Integer X0 = getTextLeft(), Y0 = AdjustDPIValue(1);
  return X >= X0 && X <= X0 + S.cx && Y >= Y0 && Y <= Y0 + S.cy;
}

// _Mouse keeps its last point after the pointer has left, so the flag is needed as well.
bool TxQualityBar::Hit() { return _MouseInside && HitAt(_Mouse.X, _Mouse.Y); }

void TxQualityBar::Jump(bool HyperAllowed) {
  if (CanJump() && OnJump) OnJump(this, _URL, HyperAllowed, _Line, _Linepos);
}

void TxQualityBar::MouseCursor() {
  if (HandleAllocated()) SetWindowCursor(Handle(), Hit() ? crHandPoint : crDefault);
  // The underline depends on Hit, so a pointer change needs a repaint too.
  Invalidate();
}

void TxQualityBar::MouseEnterEvent() {
  _MouseInside = true;
  MouseCursor();
}

void TxQualityBar::MouseLeaveEvent() {
  _MouseInside = false;
  MouseCursor();
}

void TxQualityBar::MouseMoveEvent(Integer X, Integer Y, TShiftState) {
  _MouseInside = true;
  _Mouse = TPoint{X, Y};
  MouseCursor();
}

void TxQualityBar::LeftButtonDownEvent(Integer X, Integer Y, TShiftState Keys) {
  _MouseInside = true;
  // Stored before Hit is asked, so a click counts at its own point even if no move came first.
  _Mouse = TPoint{X, Y};
  TWinControlW::LeftButtonDownEvent(X, Y, Keys);
  if (Hit()) Jump(true);
}

void TxQualityBar::FontChangedEvent() { SetBounds(Left(), Top(), Width(), getCanvasCharHeight() + AdjustDPIValue(8)); }

void TxQualityBar::PaintBGEvent() {
  const Ref<IxCanvas> C = getCanvas();
  C->DrawRect(C->Window2Canvas(ClientRect()), QualityBarBtnFace());
}

void TxQualityBar::PaintFGEvent() {
  const Ref<IyColorManagerGroup> G = getColorManagerGroup();
  // These defaults serve sevCancelled unchanged: the error fill with normal text. Errors replace
  // only the text colour.
  TColor Fill = G->getNotificationErrorBackgroundColor(), Text = G->getNormalTextColor();
  bool Clear = false;
  switch (_Severity) {
    using enum TxQualityBarSeverity;
    case sevCancelled:
      break;
    case sevInvisible:
      // Only the square is left out; a text given with this severity is still drawn.
      Clear = true;
      break;
    case sevError:
    case sevFatal:
      Text = G->getNotificationErrorTextColor();
      break;
    case sevSuccess:
      Fill = G->getNotificationSuccessBackgroundColor();
      Text = G->getNotificationSuccessTextColor();
      break;
    case sevWaiting:
      // The fill equals the bar's background, so just the outline and the moving line show.
      Fill = QualityBarBtnFace();
      break;
  }
  const Ref<IxCanvas> C = getCanvas();
  const TRect R = getIndicatorRect();
  if (_ShowIndicator && !Clear) {
    C->getBrush()->setStyle(TBrushStyle::bsSolid);
    C->getBrush()->setColor(Fill);
    C->getPen()->setStyle(TPenStyle::psSolid);
    C->getPen()->setColor(G->getNormalTextColor());
    C->DrawRect(C->Window2Canvas(R));
    // The sweep runs within the bounds stored at its start, while R is measured now. After a font
    // change they can differ, and the line is drawn only where it falls inside the present square.
    if (_Timer && _SweepX >= R.Left && _SweepX < R.Right)
      C->DrawLine(C->Window2Canvas(TPoint{_SweepX, R.Top}), C->Window2Canvas(TPoint{_SweepX, R.Bottom}));
  }
  if (_Text.empty()) return;
  C->getBrush()->setStyle(TBrushStyle::bsClear);
  C->getFont()->setFont(Font());
  C->getFont()->setStyle(Hit() ? fsUnderline : 0);
  C->getFont()->setColor(Text);
  C->DrawText(
      C->Window2Canvas(TPoint{getIndicatorMargin() + R.Right, (ClientRect().Bottom - getCanvasCharHeight()) / 2}),
      _Text.data(), static_cast<Integer>(_Text.size()), static_cast<UINT>(TA_LEFT | TA_TOP));
  C->getBrush()->setStyle(TBrushStyle::bsSolid);
}
