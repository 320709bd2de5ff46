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

#include "Windows/Editor/LinePainting_y.h"
#include "XMLFront/EditorHyperlinkLocation_y.h"

class TxEditor;

// The editor's own detector: the link at (Line, Linepos); Target (when not
// nil) receives its target location (an IyEditorHyperlinkLocation).
bool EditorDetectHyperlink(TxEditor& Editor, Integer Line, Integer Linepos, Ref<IxObject>* Target);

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
