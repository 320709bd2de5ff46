/*
 * Finds the edges of words, lines and the document around a position and turns them into
 * selections. The Find methods change C and L in place, while the getIs methods only test;
 * SelectWord combines both through virtual calls, so the word rules come from the subclass. Lines
 * and words are selected by an editing command, the whole document by moving the selection itself.
 */
#include "Editor/Mover_xT.h"

#include "Editor/Editor_xT.h"
#include "Markup/MarkupDocument_xI.h"
#include "Text/Markup_xI.h"
#include "Text/TextExpert_y.h"
#include "TextBuffer/TextItems_xT.h"

namespace {

StringView MoverLineText(TxEditor& Editor, Integer L) {
  return Editor.getMarkupDocument()->getTextList()->getItems(L)->TextUTF16.getAsView();
}

// The characters at C - 1 and C of a line (C strictly inside it).
bool MoverTransitionAt(StringView Text, Integer C, bool WhitespaceOK) {
  // C counts from 1 and the text from 0, so C = 3 compares Text[1] with Text[2]. The head and the
  // tail have no character on one side, so callers must answer them first.
  return CyTextExpert::IsTransition(Text[static_cast<size_t>(C - 2)], Text[static_cast<size_t>(C - 1)], WhitespaceOK);
}

void MoverSelect11(TxEditor& Editor, Integer CaretL, Integer CaretC, Integer OtherL, Integer OtherC) {
  Editor.getEditorCMDInterpreterED()->Exec(NewEditorCMD(TxEditorCommand::cmdMoveSelectionTo11,
                                                        {Int64(CaretL), Int64(CaretC), Int64(OtherL), Int64(OtherC)}));
}

}  // namespace

// --- TxMover ----------------------------------------------------------------

bool TxMover::getIsEndOfDocument(Integer C, Integer L) {
  const Ref<IxMarkupDocument> D = _Editor.getMarkupDocument();
  return L == D->getLastLine() && C == D->getTailOfLine(L);
}

bool TxMover::getIsBeginOfLine(Integer C, Integer) { return C == 1; }

bool TxMover::getIsEndOfLine(Integer C, Integer L) { return C == _Editor.getMarkupDocument()->getTailOfLine(L); }

void TxMover::SelectDocument() {
  const Ref<IxMarkupDocument> D = _Editor.getMarkupDocument();
  _Editor.getMarkupSelection()->MoveTo(D->getBeginOfDocument(), D->getEndOfDocument());
}

void TxMover::SelectLine(Integer L) {
  const Ref<IxMarkupDocument> D = _Editor.getMarkupDocument();
  // The point starts one column past the tail (column 7 for 5 characters), so that Adjust carries
  // it over the line break.
  const Ref<IxMarkupPoint> End = D->Adjust(D->CreateMarkupPoint(D->getTailOfLine(L) + 1, L), true, false);
  MoverSelect11(_Editor, L, 1, static_cast<Integer>(End->getL()), static_cast<Integer>(End->getC()));
}

void TxMover::SelectWord() {
  Integer C = _Editor.getCharOffset(), L = _Editor.getLine();
  // In "foo bar" with the caret at 6, this goes back to 5; the end search then passes 6 and 7 and
  // stops at the tail 8, selecting "bar".
  if (!getIsBeginOfWord(C, L, true) && !FindBeginOfWord(C, L, -1, true)) return;
  if (getIsEndOfLine(C, L)) return;
  // Starts past C, because C itself can also count as an end of word, which would leave the
  // selection empty.
  Integer EC = C + 1, EL = L;
  if (!getIsEndOfWord(EC, EL) && !FindEndOfWord(EC, EL, +1)) return;
  MoverSelect11(_Editor, L, C, EL, EC);
}

// --- TxMoverNoXML -----------------------------------------------------------

bool TxMoverNoXML::FindBeginOfLine(Integer& C, Integer&) {
  C = 1;
  return true;
}

bool TxMoverNoXML::FindEndOfLine(Integer& C, Integer& L) {
  const Ref<IxMarkupDocument> D = _Editor.getMarkupDocument();
  if (L >= D->getLastLine()) {
    C = D->getTailOfLine(L);
  } else {
    C = 1;
    ++L;
  }
  return true;
}

bool TxMoverNoXML::Step(Integer& C, Integer& L, Integer Direction) {
  const Ref<IxMarkupDocument> D = _Editor.getMarkupDocument();
  if (Direction < 0) {
    if (getIsBeginOfDocument(C, L)) return false;
    if (C <= 1) C = D->getTailOfLine(--L);
    else --C;
  } else {
    if (getIsEndOfDocument(C, L)) return false;
    if (C >= D->getTailOfLine(L)) {
      C = 1;
      ++L;
    } else {
      ++C;
    }
  }
  return true;
}

bool TxMoverNoXML::FindBeginOfWord(Integer& C, Integer& L, Integer Direction, bool WhitespaceOK) {
  if (Direction != -1 && Direction != 1) return true;
  while (Step(C, L, Direction))
    if (getIsBeginOfWord(C, L, WhitespaceOK) || getIsEndOfLine(C, L)) break;
  return true;
}

bool TxMoverNoXML::FindEndOfWord(Integer& C, Integer& L, Integer Direction) {
  if (Direction != -1 && Direction != 1) return true;
  // Needs no line-end test of its own, as getIsEndOfWord holds at a line's head and tail.
  while (Step(C, L, Direction))
    if (getIsEndOfWord(C, L)) break;
  return true;
}

bool TxMoverNoXML::getIsBeginOfWord(Integer C, Integer L, bool WhitespaceOK) {
  const StringView T = MoverLineText(_Editor, L);
  const Integer Tail = static_cast<Integer>(T.size()) + 1;
  if (C < 1 || C > Tail) return false;
  // Must come before the test of the first character, which an empty line does not have.
  if (T.empty()) return WhitespaceOK;
  if (C == 1) return WhitespaceOK || !CyTextExpert::IsWhitespace(T, 1);
  if (C == Tail) return WhitespaceOK;
  return MoverTransitionAt(T, C, WhitespaceOK);
}

bool TxMoverNoXML::getIsEndOfWord(Integer C, Integer L) {
  const StringView T = MoverLineText(_Editor, L);
  const Integer Tail = static_cast<Integer>(T.size()) + 1;
  if (C < 1 || C > Tail) return false;
  if (C == 1 || C == Tail) return true;
  return MoverTransitionAt(T, C, true);
}
