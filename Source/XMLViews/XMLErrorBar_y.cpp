/*
 * Draws the message of the marker at the start of the selection as one line and reports clicks on
 * its text. Open reads the marker into the reason, the shown text, its length and the icon index;
 * UpdateLayout turns these into the icon's point and the text's rectangle, and painting and mouse
 * handling use the stored results. A change of message, images or font therefore has to pass
 * through UpdateLayout. The mouse events record the pointer's position, from which
 * MouseIsWithinMarkupMarkerReason decides on the cursor and on whether a click reaches OnClick.
 */
#include "XMLViews/XMLErrorBar_y.h"

#include "Drawing/ThemePalette_y.h"
#include "Editor/Editor_xT.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Svg/SVGIconImageList_y.h"

namespace {
constexpr int ErrorBarBackgroundEntry = 12, ErrorBarTextEntry = 13;
// Measuring and drawing both cut the text at this length, so the rectangle fits what is drawn.
constexpr Integer CanvasTextLimit = 4096;

// One blank for each run of line breaks: the bar has one line, and a line
// break drawn there would be a box glyph.
String OneLine(StringView Reason) {
  String R;
  R.reserve(Reason.size());
  for (size_t I = 0; I < Reason.size(); ++I) {
    if (Reason[I] != u'\r' && Reason[I] != u'\n') {
      R += Reason[I];
      continue;
    }
    while (I + 1 < Reason.size() && (Reason[I + 1] == u'\r' || Reason[I + 1] == u'\n')) ++I;
    R += u' ';
  }
  return R;
}
}  // namespace

TyXMLErrorBar::TyXMLErrorBar(TWinControl* Owner) : TWinControlW(Owner) {
  // The hint is the whole message (HintShowEvent), line breaks kept: the
  // bar's one line may cut it at its edge. The platform asks only a control
  // with a hint of its own; the message replaces this placeholder (none
  // shows while no message does).
  SetShowHint(true);
  HintText() = u" ";
}

void TyXMLErrorBar::Open(TxEditor* Editor) {
  _Editor = Editor;
  Ref<IxMarkupMarker> Marker;
  if (Editor) Marker = Editor->getMarkupMarkers()->getHotMarker(Editor->getMarkupSelection()->getMPMin());
  if (Marker && Marker->getVisible()) {
    // A marker without a message is shown as information: no text and no icon.
    const Ref<IyXMLErr> E = Marker->getXMLErr();
    _MarkupMarker = Marker;
    _MarkupMarkerReason = E ? E->getReason() : String();
    _MarkupMarkerShown = OneLine(_MarkupMarkerReason);
    _MarkupMarkerReasonCount = static_cast<Integer>(_MarkupMarkerShown.size());
    switch (E ? E->getSeverity() : errInfo) {
      case errError:
      case errFatal:
      case errTermination:
        _SeverityImageIndex = 1;
        break;
      case errWarning:
        _SeverityImageIndex = 0;
        break;
      case errOk:
        _SeverityImageIndex = 2;
        break;
      case errInfo:
        _SeverityImageIndex = -1;
        break;
      default:
        throw CyShouldNeverHappenException();
    }
  } else {
    _MarkupMarker = nullptr;
    _MarkupMarkerReason.clear();
    _MarkupMarkerShown.clear();
    _MarkupMarkerReasonCount = 0;
    _SeverityImageIndex = -1;
  }
  // Without severity images UpdateLayout leaves the rectangle alone, and the one of the last
  // message would still take clicks.
  _MarkupMarkerReasonRect = TRect{-1, -1, -1, -1};
  UpdateLayout();
}

void TyXMLErrorBar::Close() {
  _Editor = nullptr;
  _MarkupMarker = nullptr;
  _MarkupMarkerIconPoint = TPoint{-1, -1};
  _MarkupMarkerReason.clear();
  _MarkupMarkerShown.clear();
  // Measuring and painting raise this -1 to 0, so no text is drawn.
  _MarkupMarkerReasonCount = -1;
  _MarkupMarkerReasonRect = TRect{-1, -1, -1, -1};
  UpdateLayout();
}

void TyXMLErrorBar::setSeverityImages(TSVGIconImageList* Value) {
  _SeverityImages = Value;
  UpdateLayout();
}

void TyXMLErrorBar::UpdateLayout() {
  const Integer H = getCanvasCharHeight() + AdjustDPIValue(4);
  if (Height() != H) SetBounds(Left(), Top(), Width(), H);
  if (_SeverityImages) {
    // At 100% scaling, with a character height of 20 and images of 16 by 16, H is 24, the icon
    // stands at (7, 4), and the text starts at x = 7 + 16 + 3 = 26 and runs from y = 2 to 22.
    _MarkupMarkerIconPoint = TPoint{AdjustDPIValue(7), (H - _SeverityImages->getHeight()) / 2};
    const Integer FontHeight = getCanvasCharHeight();
    TRect R;
    R.Left = _MarkupMarkerIconPoint.X + _SeverityImages->getWidth() + AdjustDPIValue(3);
    R.Top = (H - FontHeight) / 2;
    R.Bottom = R.Top + FontHeight;
    Integer TextWidth = 0;
    const Integer Count = std::min<Integer>(std::max<Integer>(_MarkupMarkerReasonCount, 0), CanvasTextLimit);
    if (Count > 0) {
      const Ref<IxCanvas> C = getCanvas();
      // The text has to be measured in the font that PaintFGEvent draws with, or the clickable
      // width would be wrong.
      C->getFont()->setFont(Font());
      TSize S;
      C->TextSize(_MarkupMarkerShown.data(), Count, false, S);
      TextWidth = S.cx;
    }
    R.Right = R.Left + TextWidth;
    _MarkupMarkerReasonRect = R;
  }
  Invalidate();
}

bool TyXMLErrorBar::MouseIsWithinMarkupMarkerReason() {
  if (!_MouseInControl || !_MarkupMarker) return false;
  const TRect& R = _MarkupMarkerReasonRect;
  // Right and Bottom lie outside the rectangle, so an empty text, with Left equal to Right, is not
  // hit.
  if (_Mouse.X < R.Left || _Mouse.X >= R.Right || _Mouse.Y < R.Top || _Mouse.Y >= R.Bottom) return false;
  const Ref<IyXMLErr> E = _MarkupMarker->getXMLErr();
  return E && E->getSeverity() != errOk;
}

void TyXMLErrorBar::UpdateCursor() {
  if (HandleAllocated()) SetWindowCursor(Handle(), MouseIsWithinMarkupMarkerReason() ? crHandPoint : crDefault);
  Invalidate();
}

void TyXMLErrorBar::HintShowEvent(Integer&, Integer&, String& Tooltip, TRect&) { Tooltip = _MarkupMarkerReason; }

void TyXMLErrorBar::MouseEnterEvent() {
  _MouseInControl = true;
  UpdateCursor();
}

void TyXMLErrorBar::MouseLeaveEvent() {
  _MouseInControl = false;
  UpdateCursor();
}

void TyXMLErrorBar::MouseMoveEvent(Integer X, Integer Y, TShiftState) {
  _MouseInControl = true;
  _Mouse = TPoint{X, Y};
  UpdateCursor();
}

void TyXMLErrorBar::LeftButtonDownEvent(Integer X, Integer Y, TShiftState Keys) {
  _MouseInControl = true;
  // The hit test reads _Mouse, so the click's own position goes in first.
  _Mouse = TPoint{X, Y};
  TWinControlW::LeftButtonDownEvent(X, Y, Keys);
  if (!MouseIsWithinMarkupMarkerReason() || !OnClick) return;
  const Ref<IxMarkupMarker> Marker = _MarkupMarker;  // the handler may reopen the bar
  OnClick(Marker->getGUID(), Marker->getVisible(), Marker->getXMLErr());
}

void TyXMLErrorBar::PaintBGEvent() {
  const Ref<IxCanvas> C = getCanvas();
  C->DrawRect(C->Window2Canvas(ClientRect()), ThemePalette()[ErrorBarBackgroundEntry]);
}

void TyXMLErrorBar::PaintFGEvent() {
  if (!_Editor || !_SeverityImages) return;
  const Ref<IxCanvas> C = getCanvas();
  if (_SeverityImageIndex != -1) {
    const TPoint P = C->Window2Canvas(_MarkupMarkerIconPoint);
    C->DrawIcon(*_SeverityImages, P.X, P.Y, _SeverityImageIndex, true);
  }
  const Integer Count = std::min<Integer>(std::max<Integer>(_MarkupMarkerReasonCount, 0), CanvasTextLimit);
  if (Count == 0) return;
  C->getFont()->setFont(Font());
  C->getFont()->setColor(ThemePalette()[ErrorBarTextEntry]);
  // A clear brush keeps the text from painting a box over the bar's background; the solid style is
  // put back for later drawing.
  C->getBrush()->setStyle(TBrushStyle::bsClear);
  C->DrawText(C->Window2Canvas(TPoint{_MarkupMarkerReasonRect.Left, _MarkupMarkerReasonRect.Top}),
              _MarkupMarkerShown.data(), Count, static_cast<UINT>(TA_LEFT | TA_TOP));
  C->getBrush()->setStyle(TBrushStyle::bsSolid);
}
