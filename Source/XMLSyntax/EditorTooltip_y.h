// The tooltip of the editor: when the mouse rests over the text, the text
// that explains what lies under it and the range of text it explains.
// Three sources are asked in order and the first non-empty text wins: the
// markers of the document's XML errors, the grammar of an XML document
// (the element's or attribute's declaration with annotation and
// documentation, namespace declarations, and the XPath tooltip of a token
// in an attribute that holds XPath), and the XPath tooltip of a ".xpath"
// text file. Texts are plain, their lines joined by CR LF; a text whose
// last line is a link gets " (press F1)" appended by GetAnnotationByMouse.
//
// A source that cannot answer (panic, no file type, no syntax, no
// declaration, an undeclared attribute, no marker) gives the empty text
// and leaves the points alone. A damaged syntax file gives no tooltip
// either (the syntax is rebuilt when it is next opened for editing).
//
// Main thread only, on the editor's hint event.
#pragma once

#include "Markup/ExpertEditor_y.h"

// "press F1": the hint that the link of a tooltip opens with F1.
inline constexpr StringView EditorTooltipPressF1 = u"press F1";

class CyEditorTooltip {
 public:
  CyEditorTooltip() = delete;
  // The tooltip at the mouse; Rect becomes the window rectangle of the
  // range it explains. The empty text, and Rect unchanged, when the mouse
  // is not known or nothing is under it.
  static String GetAnnotationByMouse(const Ref<IyExpertEditor>& Editor, TRect& Rect);
  // Each source at (Line, Linepos) of the markup document.
  static String GetAnnotationFromXMLSyntaxByPosition(const Ref<IyExpertEditor>& Editor, Integer Line, Integer Linepos,
                                                     Ref<IxMarkupPoint>& MarkupPointMin,
                                                     Ref<IxMarkupPoint>& MarkupPointMax);
  static String GetAnnotationFromXMLErrByPosition(const Ref<IyExpertEditor>& Editor, Integer Line, Integer Linepos,
                                                  Ref<IxMarkupPoint>& MarkupPointMin,
                                                  Ref<IxMarkupPoint>& MarkupPointMax);
  // A ".xpath" file is one XPath text of any number of lines.
  static String GetAnnotationFromXPathByPosition(const Ref<IyExpertEditor>& Editor, Integer Line, Integer Linepos,
                                                 Ref<IxMarkupPoint>& MarkupPointMin,
                                                 Ref<IxMarkupPoint>& MarkupPointMax);
};
