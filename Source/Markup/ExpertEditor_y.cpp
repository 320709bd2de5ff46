/*
 * Serves the experts from the document and markers given at construction and one scanner made
 * there, with no window behind it.
 */
#include "Markup/ExpertEditor_y.h"

#include "Markup/MarkupDocument_xI.h"
#include "XML/XMLParser_xT.h"

// The scanner is made whatever the document's file type, so getXMLParser hands out this same one
// at each call.
CyMarkupExpertEditor::CyMarkupExpertEditor(const Ref<IxMarkupDocument>& Document, const Ref<IxMarkupMarkers>& Markers)
    : _Document(Document), _Markers(Markers), _XMLParser(New<TxXMLParser>()) {}

CyMarkupExpertEditor::~CyMarkupExpertEditor() = default;

Ref<IxMarkupDocument> CyMarkupExpertEditor::getMarkupDocument() { return _Document; }
Ref<IxXMLParser> CyMarkupExpertEditor::getXMLParser() { return _XMLParser; }
Ref<IxMarkupMarkers> CyMarkupExpertEditor::getMarkupMarkers() { return _Markers; }

// Any line below 1 counts as unknown, and both arguments then keep their old values.
bool CyMarkupExpertEditor::GetMousePosition(Integer& Line, Integer& Linepos) {
  if (_MouseLine < 1) return false;
  Line = _MouseLine;
  Linepos = _MouseLinepos;
  return true;
}

TPoint CyMarkupExpertEditor::getTopLeft(const Ref<IxMarkupPoint>& MarkupPoint) {
  const TPoint P = MarkupPoint->getPoint();
  return TPoint{P.X - 1, P.Y - 1};
}

TPoint CyMarkupExpertEditor::getBottomRight(const Ref<IxMarkupPoint>& MarkupPoint) { return MarkupPoint->getPoint(); }
