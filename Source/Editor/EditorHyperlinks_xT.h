// The editor's Ctrl+click hyperlinks: the detector the input handlers ask
// when the window installed none, and the line painter that underlines the
// link under the mouse pointer while hyperlinks are shown.
//
// Links are found at the character under the pointer (the cell that holds
// the point, not the nearest boundary), so a point on the right half of a
// link's last character is still on the link. The TxEditor members of this
// concern (DetectHyperlinkAt, GetHyperlinkMousePosition,
// MapWindowPointToCharacter) are defined in EditorHyperlinks_xT.cpp.
//
// Main thread only.
#pragma once

#include "Editor/LinePainting_y.h"
#include "XMLFront/EditorHyperlinkLocation_y.h"

#include <functional>

class TxEditor;

// The editor's own detector: the link at (Line, Linepos); Target (when not
// nil) receives its target location (an IyEditorHyperlinkLocation).
bool EditorDetectHyperlink(TxEditor& Editor, Integer Line, Integer Linepos, Ref<IxObject>* Target);

// The detector the editors ask (the program registers the XML-aware one at
// start-up; nil: the URLs written in the line). With CheckOnly it answers
// whether a link starts at the position and its source range only, and
// never raises; without it, it sets the target too and may raise (a click
// reports the failure).
using TyEditorHyperlinkDetect =
    std::function<bool(TxEditor& Editor, Integer Line, Integer Linepos, bool CheckOnly,
                       Ref<IyEditorHyperlinkLocation>& Source, Ref<IyEditorHyperlinkLocation>& Target)>;
void SetEditorHyperlinkDetector(TyEditorHyperlinkDetect Detect);

// Adds the hyperlink underline flag to the positions of the link under the
// mouse pointer when the pointer is on this line (up to the last visible
// position); changes nothing otherwise.
class TxLinePainterHyperlink final : public CyObject, public virtual IxLinePainter {
 public:
  TxLinePainterHyperlink(TxEditor& Editor, Integer Line) : _Editor(Editor), _Line(Line) {}
  void Paint(Integer Line, const Ref<IxTextItems>& TextItems, bool EndOfFile, Int64 StackG, Int64 StackS,
             Integer FirstVisibleCharOffset, Integer LastVisibleCharOffset, TColor& MarginColor,
             TyArrayOfColor& BGColors, TyArrayOfColor& FGColors, TyArrayOfFontStyles& Styles) override;

 private:
  TxEditor& _Editor;
  Integer _Line;
};
