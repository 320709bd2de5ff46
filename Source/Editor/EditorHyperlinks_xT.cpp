/*
 * Finds the link at a character, through the registered detector or else a new
 * CyEditorHyperlinkDetector, both for clicks and for the underline. A mouse position goes from
 * window to canvas coordinates, then to a line and position, which the detector turns into a
 * source range and a target. Painting needs the source range only; DetectHyperlinkAt prefers the
 * window's own hook when there is one.
 */
#include "Editor/EditorHyperlinks_xT.h"

#include <algorithm>

#include "Editor/EditorPrivate_xT.h"
#include "XMLSyntax/EditorHyperlinkDetector_y.h"

namespace {

// The static is created on first use, so a detector can be registered even while other files'
// globals are being initialised.
TyEditorHyperlinkDetect& RegisteredHyperlinkDetector() {
  static TyEditorHyperlinkDetect Detect;
  return Detect;
}

// The source of the link at the position, or false; never raises.
bool EditorDetectHyperlinkSource(TxEditor& Editor, Integer Line, Integer Linepos,
                                 Ref<IyEditorHyperlinkLocation>& Source) {
  Ref<IyEditorHyperlinkLocation> Target;
  if (const TyEditorHyperlinkDetect& Detect = RegisteredHyperlinkDetector())
    return Detect(Editor, Line, Linepos, true, Source, Target);
  return New<CyEditorHyperlinkDetector>()->DetectCheckOnly(Editor, Line, Linepos, Source);
}

}  // namespace

void SetEditorHyperlinkDetector(TyEditorHyperlinkDetect Detect) { RegisteredHyperlinkDetector() = std::move(Detect); }

// A nil Target takes the check-only path. Otherwise Target is written only after a successful
// detection, so on false the caller's value is kept.
bool EditorDetectHyperlink(TxEditor& Editor, Integer Line, Integer Linepos, Ref<IxObject>* Target) {
  Ref<IyEditorHyperlinkLocation> Source, To;
  if (!Target) return EditorDetectHyperlinkSource(Editor, Line, Linepos, Source);
  const TyEditorHyperlinkDetect& Detect = RegisteredHyperlinkDetector();
  if (!(Detect ? Detect(Editor, Line, Linepos, false, Source, To)
               : New<CyEditorHyperlinkDetector>()->Detect(Editor, Line, Linepos, Source, To)))
    return false;
  *Target = To;
  return true;
}

void TxLinePainterHyperlink::Paint(Integer, const Ref<IxTextItems>&, bool, Int64, Int64, Integer,
                                   Integer LastVisibleCharOffset, TColor&, TyArrayOfColor&, TyArrayOfColor&,
                                   TyArrayOfFontStyles& Styles) {
  Integer Line = 0, Linepos = 0;
  if (!_Editor.GetHyperlinkMousePosition(Line, Linepos) || Line != _Line) return;
  Ref<IyEditorHyperlinkLocation> Source;
  if (!EditorDetectHyperlinkSource(_Editor, Line, Linepos, Source) || !Source) return;
  // getLinepos2 is exclusive: a link with positions 5 and 9 is underlined from 5 to 8. The size is
  // cast before the subtraction, so an empty Styles gives -1 and the loop does not run.
  const Integer Last = std::min({Source->getLinepos2() - 1, LastVisibleCharOffset, Integer(Styles.size()) - 1});
  for (Integer K = std::max(Source->getLinepos(), 1); K <= Last; ++K) Styles[size_t(K)] |= StyleHyperlinkUnderline;
}

// --- TxEditor members ------------------------------------------------------------

Ref<IxMarkupPoint> TxEditor::MapWindowPointToCharacter(Integer X, Integer Y) {
  TPoint64 P{X + getWindowLeft(), Y + getWindowTop()};
  // With a canvas, its own mapping replaces the sum of the point and the window's left and top.
  if (_Canvas) P = _Canvas->Window2Canvas(TPoint64{X, Y});
  return _Private->_LineMapper->LineRowOffset2MarkupPoint(MapXY2LineRowOffset(MakeXY(P.X, P.Y)));
}

bool TxEditor::GetHyperlinkMousePosition(Integer& Line, Integer& Linepos) {
  // Cleared first, so both are 0 when the pointer is unknown or over the gutter.
  Line = Linepos = 0;
  if (!_Private->_MouseKnown || (InputHooks.IsInGutter && InputHooks.IsInGutter(_Private->_MouseX, _Private->_MouseY)))
    return false;
  const Ref<IxMarkupPoint> P = MapWindowPointToCharacter(_Private->_MouseX, _Private->_MouseY);
  Line = static_cast<Integer>(P->getLine());
  Linepos = static_cast<Integer>(P->getLinepos());
  return true;
}

bool TxEditor::DetectHyperlinkAt(Integer X, Integer Y, Ref<IxObject>* Target) {
  const Ref<IxMarkupPoint> P = MapWindowPointToCharacter(X, Y);
  const auto Line = static_cast<Integer>(P->getLine()), Linepos = static_cast<Integer>(P->getLinepos());
  if (InputHooks.DetectHyperlink) return InputHooks.DetectHyperlink(*this, Line, Linepos, Target);
  return EditorDetectHyperlink(*this, Line, Linepos, Target);
}
