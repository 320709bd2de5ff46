// What the editor's XML experts (the XPath expert of attribute values, the
// tooltip) read of an editor: its markup document (lines, file type with
// URL and footprint), its XML scanner, its error markers, whether it is in
// panic, and for tooltips the mouse and the window corners of characters.
// The editor control provides it; CyMarkupExpertEditor stands in for it
// over a markup document (no window: the mouse is set by the caller and a
// character is one unit wide and one unit high).
//
// Main thread only, as the experts that read it.
#pragma once

#include "System/Object_y.h"

// Only references pass here: the interfaces stay declared, not defined.
struct IxMarkupDocument;
struct IxMarkupMarkers;
struct IxMarkupPoint;
struct IxXMLParser;

struct IyExpertEditor : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{D3F0A6B2-5C81-4E97-B2D4-7A19C3E58F60}");
  virtual Ref<IxMarkupDocument> getMarkupDocument() = 0;
  // The scanner of the editor's XML colouring; nil when the text is not
  // coloured as XML.
  virtual Ref<IxXMLParser> getXMLParser() = 0;
  // The markers of the document's errors; nil when there are none.
  virtual Ref<IxMarkupMarkers> getMarkupMarkers() = 0;
  // The editor found its text too large or too damaged to analyse.
  virtual bool getPanic() = 0;
  // The text position under the mouse; false when the platform cannot tell
  // where the mouse is.
  virtual bool GetMousePosition(Integer& Line, Integer& Linepos) = 0;
  // The window coordinates of the top-left and bottom-right corners of the
  // character at a point.
  virtual TPoint getTopLeft(const Ref<IxMarkupPoint>& MarkupPoint) = 0;
  virtual TPoint getBottomRight(const Ref<IxMarkupPoint>& MarkupPoint) = 0;
};
Y_REGISTER_INTERFACE(IyExpertEditor);

class CyMarkupExpertEditor final : public CyObject, public virtual IyExpertEditor {
 public:
  CyMarkupExpertEditor(const Ref<IxMarkupDocument>& Document, const Ref<IxMarkupMarkers>& Markers);
  ~CyMarkupExpertEditor() override;
  Ref<IxMarkupDocument> getMarkupDocument() override;
  Ref<IxXMLParser> getXMLParser() override;
  Ref<IxMarkupMarkers> getMarkupMarkers() override;
  bool getPanic() override { return _Panic; }
  void setPanic(bool Panic) { _Panic = Panic; }
  bool GetMousePosition(Integer& Line, Integer& Linepos) override;
  // Line -1 (the default): the mouse is not known.
  void setMousePosition(Integer Line, Integer Linepos) {
    _MouseLine = Line;
    _MouseLinepos = Linepos;
  }
  // Column and line from 0: (linepos - 1, line - 1) and (linepos, line).
  TPoint getTopLeft(const Ref<IxMarkupPoint>& MarkupPoint) override;
  TPoint getBottomRight(const Ref<IxMarkupPoint>& MarkupPoint) override;

 private:
  Ref<IxMarkupDocument> _Document;
  Ref<IxMarkupMarkers> _Markers;
  Ref<IxXMLParser> _XMLParser;
  bool _Panic = false;
  Integer _MouseLine = -1;
  Integer _MouseLinepos = -1;
};
