/*
 * Keeps the icon index and the text of one message and paints them on a single line. Open and
 * Close change these two values and ask for a repaint, while AdjustHeight sets the height when the
 * window is made or the font changes. HasIcon decides for both painting and TextLeft whether there
 * is an icon, so the text moves to the left edge when there is none.
 */
#include "XMLViews/XMLErrorLabel_y.h"

#include "Drawing/ThemePalette_y.h"
#include "Platform/Svg/SVGIconImageList_y.h"
#include "System/Exceptions_y.h"

namespace {
constexpr int ErrorLabelBackgroundEntry = 14, ErrorLabelTextEntry = 15;
}

TyXMLErrorLabel::TyXMLErrorLabel(TWinControl* Owner) : TWinControlW(Owner) {}

// AdjustHeight does nothing before the window exists, so the first height is set here.
void TyXMLErrorLabel::CreateWnd() {
  TWinControlW::CreateWnd();
  AdjustHeight();
}

void TyXMLErrorLabel::Open(const Ref<IyXMLErr>& XMLErr) {
  const String Reason = XMLErr->getReason();
  switch (XMLErr->getSeverity()) {
    case errError:
    case errFatal:
    case errTermination:
      _SeverityImageIndex = 1;
      _Text = Reason;
      break;
    case errWarning:
      _SeverityImageIndex = 0;
      _Text = Reason;
      break;
    case errInfo:
      _SeverityImageIndex = -1;
      _Text = Reason;
      break;
    case errOk:
      // Every reason ends with a full stop; an outcome reads without it.
      _SeverityImageIndex = -1;
      // The last character goes, whatever it is: "Valid." becomes "Valid".
      _Text = Reason.empty() ? Reason : Reason.substr(0, Reason.size() - 1);
      break;
    default:
      throw CyShouldNeverHappenException();
  }
  Invalidate();
}

void TyXMLErrorLabel::Close() {
  _SeverityImageIndex = -1;
  _Text.clear();
  Invalidate();
}

void TyXMLErrorLabel::setSeverityImages(TSVGIconImageList* Value) {
  _SeverityImages = Value;
  Invalidate();
}

void TyXMLErrorLabel::AdjustHeight() {
  if (!HandleAllocated()) return;
  // At 100% scaling a character height of 16 gives 24, or 22 without Ctl3D.
  SetBounds(Left(), Top(), Width(), getCanvasCharHeight() + AdjustDPIValue(getCtl3D() ? 8 : 6));
}

void TyXMLErrorLabel::HintShowEvent(Integer&, Integer&, String& Tooltip, TRect&) { Tooltip = _Text; }

Integer TyXMLErrorLabel::TextLeft() {
  // With an image 16 wide at 100% scaling the text starts at 1 + 16 + 3 = 20.
  return HasIcon() ? AdjustDPIValue(1) + _SeverityImages->getWidth() + AdjustDPIValue(3) : 1;
}

void TyXMLErrorLabel::PaintBGEvent() {
  const Ref<IxCanvas> C = getCanvas();
  C->DrawRect(C->Window2Canvas(ClientRect()), ThemePalette()[ErrorLabelBackgroundEntry]);
}

void TyXMLErrorLabel::PaintFGEvent() {
  const Ref<IxCanvas> C = getCanvas();
  const Integer H = ClientRect().Bottom;
  if (HasIcon()) {
    const TPoint Icon = C->Window2Canvas(TPoint{AdjustDPIValue(1), (H - _SeverityImages->getHeight()) / 2});
    C->DrawIcon(*_SeverityImages, Icon.X, Icon.Y, _SeverityImageIndex, true);
  }
  if (_Text.empty()) return;
  C->getFont()->setFont(Font());
  C->getFont()->setColor(ThemePalette()[ErrorLabelTextEntry]);
  C->getBrush()->setStyle(TBrushStyle::bsClear);
  C->DrawText(C->Window2Canvas(TPoint{TextLeft(), (H - getCanvasCharHeight()) / 2}), _Text.data(),
              static_cast<Integer>(_Text.size()), static_cast<UINT>(TA_LEFT | TA_TOP));
  C->getBrush()->setStyle(TBrushStyle::bsSolid);
}
