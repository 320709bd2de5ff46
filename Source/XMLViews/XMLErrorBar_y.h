// The error bar: one line under the editor of a document page showing the
// message of the marker at the caret, a severity icon and the text. A click
// on the text of any message but a success takes the user to its marker
// (OnClick with the marker's GUID, its visibility and its message).
//
// Open asks the editor's markers for the hot marker at the start of the
// selection (the nearest visible one; past the last, the last). Icons:
// errors, fatal errors and terminations 1, warnings 0, success 2,
// information none. Layout: height = character height + 4 (DPI-scaled);
// with severity images the icon at x = 7, the text after it and 3 more
// pixels, its rectangle exactly as wide as the text. Without images nothing
// but the background is painted, and nothing at all after Close. The hint
// over the bar is the whole message, line breaks kept.
//
// Main thread only.
#pragma once

#include <functional>

#include "Controls/WinControlW_y.h"
#include "Markup/MarkupDocument_xI.h"

class TxEditor;
class TSVGIconImageList;

using TyXMLErrorBarClickEvent =
    std::function<void(const Ref<IyGUID>& Marker, bool MarkerVisible, const Ref<IyXMLErr>& XMLErr)>;

class TyXMLErrorBar : public TWinControlW {
 public:
  explicit TyXMLErrorBar(TWinControl* Owner);
  virtual void Open(TxEditor* Editor);
  virtual void Close();
  virtual void UpdateLayout();
  virtual bool MouseIsWithinMarkupMarkerReason();
  virtual TSVGIconImageList* getSeverityImages() { return _SeverityImages; }
  virtual void setSeverityImages(TSVGIconImageList* Value);

  void HintShowEvent(Integer& X, Integer& Y, String& Tooltip, TRect& Rect) override;
  void MouseEnterEvent() override;
  void MouseLeaveEvent() override;
  void MouseMoveEvent(Integer X, Integer Y, TShiftState Keys) override;
  void LeftButtonDownEvent(Integer X, Integer Y, TShiftState Keys) override;
  void FontChangedEvent() override { UpdateLayout(); }
  void PaintBGEvent() override;
  void PaintFGEvent() override;

  const String& getReason() const { return _MarkupMarkerReason; }
  // The reason as the bar's one line draws it: each run of line breaks
  // (CR, LF) a single blank; the tooltip shows the reason as it is.
  const String& getShownReason() const { return _MarkupMarkerShown; }
  Integer getReasonCount() const { return _MarkupMarkerReasonCount; }
  const TRect& getReasonRect() const { return _MarkupMarkerReasonRect; }
  const TPoint& getIconPoint() const { return _MarkupMarkerIconPoint; }
  Integer getSeverityImageIndex() const { return _SeverityImageIndex; }
  Ref<IxMarkupMarker> getMarkupMarker() const { return _MarkupMarker; }

  TyXMLErrorBarClickEvent OnClick;

 private:
  void UpdateCursor();
  TxEditor* _Editor = nullptr;  // not counted
  Ref<IxMarkupMarker> _MarkupMarker;
  TPoint _MarkupMarkerIconPoint{-1, -1};
  String _MarkupMarkerReason;
  String _MarkupMarkerShown;
  Integer _MarkupMarkerReasonCount = -1;
  TRect _MarkupMarkerReasonRect{-1, -1, -1, -1};
  bool _MouseInControl = false;
  TPoint _Mouse{-1, -1};
  Integer _SeverityImageIndex = -1;
  TSVGIconImageList* _SeverityImages = nullptr;
};
