/*
 * Extends a selection from a fixed start area towards the mouse. The base class picks the side of
 * the area the mouse is on and keeps the area's opposite end; Target, supplied by each subclass,
 * rounds the moving end to its unit.
 */
#include "Editor/SelectionExpander_xT.h"

#include "Editor/Editor_xT.h"
#include "Editor/Mover_xT.h"
#include "Platform/Gui/Input_y.h"

namespace {

// Positions compare by line, then by column.
bool ExpanderBefore(const Ref<IxMarkupPoint>& A, const Ref<IxMarkupPoint>& B) {
  return A->getL() < B->getL() || (A->getL() == B->getL() && A->getC() < B->getC());
}

}  // namespace

TxSelectionExpander::TxSelectionExpander(TxEditor& Editor) : _Editor(Editor) {
  const Ref<IxMarkupSelection> S = Editor.getMarkupSelection();
  // Taken once, because each MoveCaret replaces the editor's selection and could not recover the
  // starting area from it.
  _SelectionArea = Editor.getMarkupDocument()->CreateMarkupArea(S->getMPMin(), S->getMPMax());
  if (const TyWindowHandle W = Editor.getScrollWindow()) {
    SetCapture(static_cast<HWND>(W));
    _Captured = true;
  }
}

TxSelectionExpander::~TxSelectionExpander() noexcept {
  // Another window may have taken the capture since; releasing it then would end that window's
  // capture.
  if (_Captured && GetCapture() == static_cast<HWND>(_Editor.getScrollWindow())) ReleaseCapture();
}

void TxSelectionExpander::MoveCaret(const Ref<IxMarkupPoint>& P) {
  const Ref<IxMarkupPoint> Min = _SelectionArea->getMPMin(), Max = _SelectionArea->getMPMax();
  Integer C = static_cast<Integer>(P->getC()), L = static_cast<Integer>(P->getL());
  Ref<IxMarkupPoint> Other;
  // For an area from column 5 to 9 on one line, column 2 selects from 9 back to 2, column 12 from
  // 5 to 12, and column 7 gives 5 to 9.
  if (ExpanderBefore(P, Min)) {
    Target(true, C, L);
    Other = Max;
  } else if (ExpanderBefore(Max, P)) {
    Target(false, C, L);
    Other = Min;
  } else {
    C = static_cast<Integer>(Min->getC());
    L = static_cast<Integer>(Min->getL());
    Other = Max;
  }
  _Editor.Exec(NewEditorCMD(TxEditorCommand::cmdMoveSelectionTo, {Int64(C), Int64(L), Other->getC(), Other->getL()}));
}

void TxSelectionExpanderWord::Target(bool Before, Integer& C, Integer& L) {
  if (Before) _Editor.getMover()->FindBeginOfWord(C, L, -1, false);
  else _Editor.getMover()->FindEndOfWord(C, L, 1);
}

void TxSelectionExpanderLine::Target(bool Before, Integer& C, Integer& L) {
  if (Before) _Editor.getMover()->FindBeginOfLine(C, L);
  else _Editor.getMover()->FindEndOfLine(C, L);
}
