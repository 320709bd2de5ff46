// CyEditorHyperlinkDetector: whether a hyperlink stands at a position of the
// edited text, with the range of text that forms it (what the editor
// underlines) and the place it leads to (what a click opens).
//
// For now the links are the URLs written as plain text in the line
// (CyEditorHyperlinkDetectorInText): the source is (document URL, line,
// first position, line, position after the last), the target the URL
// written there, opened as a whole (-1 positions). XML-aware rules (schema
// locations, includes, imports) are asked first once they exist.
//
// The target is the written text in the URL's escaped form (characters
// outside URLs escaped, the root folder of a bare host added). A text that
// looks like a link but makes no valid URL even so (a port that is no
// number, "file://" with a host other than localhost) is no link: the hand
// cursor and the underline never offer what a click cannot open. Lines and
// positions out of range answer false.
//
// The editor makes a new detector per question; main thread only, like the
// editor it reads.
#pragma once

#include "Markup/ExpertEditor_y.h"
#include "XMLFront/EditorHyperlinkDetectorInText_y.h"
#include "XMLFront/EditorHyperlinkLocation_y.h"

// The URL a link's written text names; nil when it makes no valid URL.
Ref<IyURL> EditorHyperlinkTargetURL(StringView Text);

class CyEditorHyperlinkDetector final : public CyObject {
 public:
  CyEditorHyperlinkDetector() : _InText(New<CyEditorHyperlinkDetectorInText>()) {}
  bool Detect(IyExpertEditor& Editor, Integer Line, Integer Linepos, Ref<IyEditorHyperlinkLocation>& Source,
              Ref<IyEditorHyperlinkLocation>& Target);
  // The same question without making the target.
  bool DetectCheckOnly(IyExpertEditor& Editor, Integer Line, Integer Linepos, Ref<IyEditorHyperlinkLocation>& Source);

 private:
  Ref<IyEditorHyperlinkDetectorInText> _InText;
};
