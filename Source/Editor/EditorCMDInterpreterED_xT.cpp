/*
 * Maps keys to editor commands and carries them out on the document, the selection and the view.
 * Exec sorts a command by its position in the TxEditorCommand enumeration and hands it to
 * ExecScroll, ExecEdit or ExecStep inside one block update of canvas and caret, then brings the
 * caret back into view unless the command was a scroll. Some steps call Exec again with a simpler
 * command, so these blocks nest. The ghost column kept in the editor links successive vertical
 * moves, and most text changes pass through ReplaceSelection, where the smart completion joins in.
 */
#include "Editor/EditorCMDInterpreterED_xT.h"

#include "Controls/Clipboard_y.h"
#include "Editor/Editor_xT.h"
#include "Editor/EditorBlockGuard_y.h"
#include "Editor/EditorSaveQuestions_y.h"
#include "Editor/LineMapper_y.h"
#include "Editor/Mover_xT.h"
#include "Editor/WrapValues_y.h"
#include "Editor/XMLCompletion_xI.h"
#include "IO/URL_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "Platform/Gui/Messages_y.h"
#include "System/GUID_y.h"
#include "System/Wait_y.h"
#include "Text/Codecs_y.h"
#include "Text/Encodings_y.h"
#include "Text/Parameters_y.h"

namespace {

using Cmd = TxEditorCommand;
using BU = TxEditorBlockUpdate;

// One resizer serves all editors. The static inside the function is built on first use, so it
// exists however early the setter is called; until then it is an empty function, which callers
// must test.
std::function<void(Integer, Integer)>& EDMainWindowResizer() {
  static std::function<void(Integer, Integer)> Resizer;
  return Resizer;
}

Ref<IxEditorCMD> EDCommand(TxEditorCommand C, TyArrayOfVariant Params = {}) {
  return NewEditorCMD(C, std::move(Params));
}

// Relies on the scroll commands standing together in the enumeration. One added outside this range
// would lose the ghost column and miss ExecScroll.
bool EDIsScroll(TxEditorCommand C) { return C >= Cmd::cmdScrollPageLeft && C <= Cmd::cmdScrollVertTo; }

// Commands that keep the ghost column of vertical caret moves: the vertical
// moves themselves, paging and scrolling.
bool EDKeepsGhostColumn(TxEditorCommand C) {
  return C == Cmd::cmdMoveCaretUp || C == Cmd::cmdMoveCaretDown || C == Cmd::cmdPageUp || C == Cmd::cmdPageDown ||
         EDIsScroll(C);
}

// Parameters count from 1: for {Int64(1), Shift} the row count is parameter 1 and Shift is
// parameter 2.
Integer EDInt(const Ref<IxEditorCMD>& C, Integer Index) {
  return static_cast<Integer>(VariantToInt64(C->getParams(Index)));
}
bool EDBool(const Ref<IxEditorCMD>& C, Integer Index) { return VariantToBoolean(C->getParams(Index)); }

}  // namespace

// Replaces the previous resizer; an empty function switches the resizing off.
void SetEditorMainWindowResizer(std::function<void(Integer Width, Integer Height)> Resizer) {
  EDMainWindowResizer() = std::move(Resizer);
}

// --- Mapping ----------------------------------------------------------------

Ref<IxEditorCMD> TxEditorCMDInterpreterED::MapKeyDown(uint16_t CharCode, TxShiftState Keys) {
  const bool Shift = (Keys & ssShift) != 0, Ctrl = (Keys & ssCtrl) != 0;
  const bool ExactlyCtrl = Keys == ssCtrl, ExactlyShiftCtrl = Keys == (ssShift | ssCtrl);
  // Exactly Ctrl is asked for, so Ctrl+Shift+C does not copy. On Windows AltGr arrives as
  // Ctrl+Alt, which keeps the letters tested this way free for AltGr characters.
  const bool AutoCtrl = _Editor.getAutoShortCuts() && ExactlyCtrl;
  // The answer for keys that match no case below: cmdUnknown with Alt or Ctrl held, cmdNone
  // otherwise.
  TxEditorCommand Start = (Keys & (ssAlt | ssCtrl)) ? Cmd::cmdUnknown : Cmd::cmdNone;
  // Holding Ctrl repeats the key-down message; the visibility test keeps the repeats from asking
  // for the hyperlinks again.
  if ((CharCode == VK_SHIFT || CharCode == VK_CONTROL) && (ExactlyCtrl || ExactlyShiftCtrl) &&
      !_Editor.getIsHyperlinksVisible())
    Start = Cmd::cmdShowHyperlinks;
  switch (CharCode) {
    case VK_BACK:
      return EDCommand(Cmd::cmdDeleteLeftChar);
    case VK_SPACE:
      if (Ctrl) return EDCommand(Cmd::cmdShowCodeCompletionAlternatives);
      break;
    case VK_PRIOR:
      return EDCommand(Cmd::cmdPageUp, {Shift});
    case VK_NEXT:
      return EDCommand(Cmd::cmdPageDown, {Shift});
    case VK_END:
      return EDCommand(Ctrl ? Cmd::cmdMoveCaretToEndOfDocument : Cmd::cmdMoveCaretToEndOfNonWhitespace, {Shift});
    case VK_HOME:
      return EDCommand(Ctrl ? Cmd::cmdMoveCaretToBeginOfDocument : Cmd::cmdMoveCaretToBeginOfNonWhitespace, {Shift});
    case VK_LEFT:
      return EDCommand(Ctrl ? Cmd::cmdMoveCaretToBeginOfPrevWord : Cmd::cmdMoveCaretLeft, {Shift});
    case VK_RIGHT:
      return EDCommand(Ctrl ? Cmd::cmdMoveCaretToBeginOfNextWord : Cmd::cmdMoveCaretRight, {Shift});
    case VK_UP:
      return Ctrl ? EDCommand(Cmd::cmdScrollLineUp, {Int64(1)}) : EDCommand(Cmd::cmdMoveCaretUp, {Int64(1), Shift});
    case VK_DOWN:
      return Ctrl ? EDCommand(Cmd::cmdScrollLineDown, {Int64(1)}) : EDCommand(Cmd::cmdMoveCaretDown, {Int64(1), Shift});
    case VK_INSERT:
      // With any modifier Insert leaves the switch and gets the default answer.
      if (Keys == 0) return EDCommand(Cmd::cmdToggleOverwrite);
      break;
    case VK_DELETE:
      // With a selection, Shift+Delete falls through to cmdDeleteRightChar, which removes the
      // selection and not the line.
      if (Shift && _Editor.getMarkupSelection()->getIsEmpty()) return EDCommand(Cmd::cmdDeleteCurrentLine);
      return EDCommand(Cmd::cmdDeleteRightChar);
    case 'A':
      if (AutoCtrl) return EDCommand(Cmd::cmdSelectDocument);
      break;
    case 'C':
      if (AutoCtrl) return EDCommand(Cmd::cmdCopyToClipboard);
      break;
    case 'D':
      if (Ctrl) return EDCommand(Cmd::cmdDeleteSelectedLines);
      break;
    case 'G':
      if (ExactlyShiftCtrl) return EDCommand(Cmd::cmdText, {NewGUIDString()});
      break;
    case 'N':
      if (Keys == (ssAlt | ssCtrl)) {
        // The resizer runs during mapping and not as a command; the cmdNone returned afterwards
        // makes Exec do nothing.
        if (EDMainWindowResizer()) EDMainWindowResizer()(884, 728);
        return EDCommand(Cmd::cmdNone);
      }
      break;
    case 'V':
      if (AutoCtrl) return EDCommand(Cmd::cmdPasteFromClipboard);
      break;
    case 'X':
      if (AutoCtrl) return EDCommand(Cmd::cmdCutToClipboard);
      break;
    case 'Y':
      if (AutoCtrl) return EDCommand(Cmd::cmdRedo);
      break;
    case 'Z':
      if (AutoCtrl) return EDCommand(Cmd::cmdUndo);
      break;
    default:
      break;
  }
  return EDCommand(Start);
}

Ref<IxEditorCMD> TxEditorCMDInterpreterED::MapKeyUp(uint16_t, TxShiftState Keys) {
  TxEditorCommand C = (Keys & (ssAlt | ssCtrl)) ? Cmd::cmdUnknown : Cmd::cmdNone;
  // The links stay while exactly Ctrl or Shift+Ctrl is held, so letting go of Shift alone keeps
  // them. Any other state hides them, including Ctrl together with Alt.
  if (Keys != ssCtrl && Keys != (ssShift | ssCtrl) && _Editor.getIsHyperlinksVisible()) C = Cmd::cmdHideHyperlinks;
  return EDCommand(C);
}

Ref<IxEditorCMD> TxEditorCMDInterpreterED::MapKeyPress(Char Ch, TxShiftState Keys) {
  if (Ch == u'\t') {
    if (Keys & ssShift) return EDCommand(Cmd::cmdDecreaseIndent);
    // Within a single line Tab types the indentation over the selection; only a selection across
    // lines is indented as a block.
    if (_Editor.getMarkupSelection()->getIsSingleLine()) return EDCommand(Cmd::cmdText, {_Editor.getIndentation()});
    return EDCommand(Cmd::cmdIncreaseIndent);
  }
  if (Ch == u'\r') return EDCommand(Cmd::cmdText, {String(u"\r\n")});
  // The second parameter, true, asks for smart completion in ReplaceSelection. The indentation and
  // the line break above are sent without it.
  return EDCommand(Cmd::cmdText, {String(1, Ch), true});
}

// --- Exec -------------------------------------------------------------------

Ref<IxEditorCMD> TxEditorCMDInterpreterED::Exec(const Ref<IxEditorCMD>& C) {
  const TxEditorCommand Command = C->getCommand();
  switch (Command) {
    case Cmd::cmdNone:
    case Cmd::cmdUnknown:
      return C;
    case Cmd::cmdShowHyperlinks:
      // Showing needs the detection option, hiding does not: links already on display can still be
      // taken away after the option is switched off.
      if (_Editor.getTextOptions() & TextOptionBit(TxTextOption::toHyperlinkDetection)) SetHyperlinksVisible(true);
      return C;
    case Cmd::cmdHideHyperlinks:
      SetHyperlinksVisible(false);
      return C;
    default:
      break;
  }
  // The guard lives until the return, so the scroll bar and caret updates at the end still fall
  // inside the block.
  TyEditorBlockGuard Block(_Editor, BlockUpdates({BU::BlockUpdateCanvas, BU::BlockUpdateCaret}));
  // -1 means that there is no ghost column. After any other command, the next vertical move starts
  // from the caret's real position again.
  if (!EDKeepsGhostColumn(Command)) _Editor.setGhostCaretX(-1);
  // Scrolling returns early because EnsureCaretIsVisible below would pull the view straight back
  // to the caret.
  if (EDIsScroll(Command)) {
    ExecScroll(C);
    return C;
  }
  // The choice rests on enumeration order: from cmdCopyToClipboard to cmdGoToBookmark is editing,
  // anything before it is a step. A command after cmdGoToBookmark runs neither but still gets the
  // view updates.
  if (Command >= Cmd::cmdCopyToClipboard && Command <= Cmd::cmdGoToBookmark) ExecEdit(C);
  else if (Command < Cmd::cmdCopyToClipboard) ExecStep(C);
  _Editor.UpdateVisualScrollBars(nullptr);
  _Editor.EnsureCaretIsVisible();
  _Editor.UpdateVisualCaret();
  return C;
}

void TxEditorCMDInterpreterED::ExecStep(const Ref<IxEditorCMD>& C) {
  const Ref<IxMarkupDocument> D = _Editor.getMarkupDocument();
  const Ref<IxMarkupSelection> S = _Editor.getMarkupSelection();
  const Ref<IxMarkupPoint> Caret = S->getMarkupPoint1();
  // Outcomes of the document's load and save operations: the text it fills
  // and the result, or (for the parallel loads) the result alone.
  auto Report = [&C](bool Ok, const String& Error) {
    // The error is set only on failure; the result is set either way.
    if (!Ok) C->setError(Error);
    C->setResult(Ok);
  };
  switch (C->getCommand()) {
    case Cmd::cmdLoadBinary:
      // The caret goes to the start before the load, so it doesn't keep a position that belongs to
      // the old content.
      S->MoveTo(D->getBeginOfDocument(), false, false, false);
      C->setResult(
          D->LoadBinary__PARALLEL__(VariantToInterface<IyURL>(C->getParams(1)), VariantToString(C->getParams(2))));
      break;
    case Cmd::cmdLoadBufferedInputStream:
      C->setResult(D->LoadBufferedInputStream__PARALLEL__(VariantToInterface<IyURL>(C->getParams(1)), EDBool(C, 2),
                                                          VariantToInterface<IyBufferedInputStream>(C->getParams(3))));
      break;
    case Cmd::cmdLoadTemplate: {
      String Error;
      const bool Ok = D->LoadTemplate__NOT_PARALLEL__(
          VariantToInterface<IyURL>(C->getParams(1)), VariantToInterface<IyParameters>(C->getParams(2)),
          VariantToInterface<IyURL>(C->getParams(3)), EDBool(C, 4), EDBool(C, 5),
          TyXMLFormattingOptions::FromBits(static_cast<uint32_t>(VariantToInt64(C->getParams(6)))),
          TyXMLLayoutOptions::FromBits(static_cast<uint32_t>(VariantToInt64(C->getParams(7)))), EDBool(C, 8), Error);
      Report(Ok, Error);
      break;
    }
    case Cmd::cmdLoadText:
      _Editor.Exec(EDCommand(Cmd::cmdMoveCaretToBeginOfDocument, {false}));
      C->setResult(D->LoadText__PARALLEL__(VariantToInterface<IyURL>(C->getParams(1)), EDBool(C, 2),
                                           VariantToString(C->getParams(3))));
      break;
    case Cmd::cmdLoadURL: {
      String Error;
      const bool Ok = D->LoadURL__PARALLEL__(VariantToInterface<IyURL>(C->getParams(1)), Error,
                                             VariantToInterface<IyUTF8ToCharErrorHandler>(C->getParams(2)));
      Report(Ok, Error);
      break;
    }
    case Cmd::cmdSave: {
      // A save the user declines fails with an empty error: nothing to show.
      if (!ConfirmSaveOverOwnFile(_Editor)) {
        Report(false, String());
        break;
      }
      String Error;
      const bool Ok = D->Save(Error);
      Report(Ok, Error);
      break;
    }
    case Cmd::cmdSaveAs: {
      String Error;
      const bool Ok =
          D->SaveAs(VariantToInterface<IyURL>(C->getParams(1)), EDBool(C, 2),
                    VariantToInterface<IyEncoding>(C->getParams(3)), VariantToString(C->getParams(4)), Error);
      Report(Ok, Error);
      break;
    }
    case Cmd::cmdMoveCaretTo:
      // Points are given column first, then line; parameter 3 extends the selection.
      S->MoveTo(D->CreateMarkupPoint(EDInt(C, 1), EDInt(C, 2)), EDBool(C, 3), EDBool(C, 4), false);
      break;
    case Cmd::cmdMoveCaretToLine:
      S->MoveTo(D->CreateMarkupPoint(EDInt(C, 1), EDInt(C, 2)), false, false, false);
      break;
    case Cmd::cmdMoveCaretToBeginOfDocument:
      S->MoveTo(D->getBeginOfDocument(), EDBool(C, 1), false, false);
      break;
    case Cmd::cmdMoveCaretToEndOfDocument:
      S->MoveTo(D->getEndOfDocument(), EDBool(C, 1), false, false);
      break;
    case Cmd::cmdMoveCaretToBeginOfLine:
      S->MoveTo(D->getBeginOfLine(Caret), EDBool(C, 1), false, false);
      break;
    case Cmd::cmdMoveCaretToEndOfLine:
      S->MoveTo(D->getEndOfLine(Caret), EDBool(C, 1), false, false);
      break;
    case Cmd::cmdMoveCaretToBeginOfNonWhitespace: {
      // Home toggles between the first non-blank character and the head.
      const bool There =
          D->getIsBeginOfNonWhitespace(static_cast<Integer>(Caret->getC()), static_cast<Integer>(Caret->getL()));
      // With four leading spaces, Home goes from column 9 to 5, then from 5 to 1, and from 1 to 5
      // again.
      S->MoveTo(There ? D->getBeginOfLine(Caret) : D->getBeginOfNonWhitespace(Caret), EDBool(C, 1), false, false);
      break;
    }
    case Cmd::cmdMoveCaretToEndOfNonWhitespace: {
      // End mirrors Home: in "<a>" followed by two spaces it goes from column 2 to 4, and from 4
      // to 6, behind the blanks.
      const bool There =
          D->getIsEndOfNonWhitespace(static_cast<Integer>(Caret->getC()), static_cast<Integer>(Caret->getL()));
      S->MoveTo(There ? D->getEndOfLine(Caret) : D->getEndOfNonWhitespace(Caret), EDBool(C, 1), false, false);
      break;
    }
    case Cmd::cmdMoveCaretToBeginOfPrevWord:
    case Cmd::cmdMoveCaretToBeginOfNextWord: {
      Integer CC = _Editor.getCharOffset(), L = _Editor.getLine();
      const Integer Direction = C->getCommand() == Cmd::cmdMoveCaretToBeginOfPrevWord ? -1 : 1;
      // CC and L go in as the caret's place and come out as the word's. When no word is found, the
      // caret stays where it is.
      if (_Editor.getMover()->FindBeginOfWord(CC, L, Direction, false))
        Exec(EDCommand(Cmd::cmdMoveCaretTo, {Int64(CC), Int64(L), EDBool(C, 1), false}));
      break;
    }
    case Cmd::cmdMoveCaretLeft:
    case Cmd::cmdMoveCaretRight: {
      const bool Select = EDBool(C, 1), Left = C->getCommand() == Cmd::cmdMoveCaretLeft;
      // Without Shift a selection collapses to its near end.
      Ref<IxMarkupPoint> P;
      if (Select || S->getIsEmpty()) P = Caret->getMarkupPoint(Left ? -1 : 1, 0);
      else P = Left ? S->getMPMin() : S->getMPMax();
      S->MoveTo(P, Select, true, true);
      break;
    }
    case Cmd::cmdMoveCaretUp:
      MoveVertically(-VariantToInt64(C->getParams(1)), EDBool(C, 2));
      break;
    case Cmd::cmdMoveCaretDown:
      MoveVertically(VariantToInt64(C->getParams(1)), EDBool(C, 2));
      break;
    case Cmd::cmdMoveSelectionTo:
      S->MoveTo(D->CreateMarkupPoint(EDInt(C, 1), EDInt(C, 2)), D->CreateMarkupPoint(EDInt(C, 3), EDInt(C, 4)));
      break;
    case Cmd::cmdMoveSelectionTo11:
    case Cmd::cmdMoveSelectionToTop11:
      S->MoveTo(D->CreateMarkupPoint11(EDInt(C, 1), EDInt(C, 2)), D->CreateMarkupPoint11(EDInt(C, 3), EDInt(C, 4)));
      // Done after the move, because the row put at the top is that of the new caret.
      if (C->getCommand() == Cmd::cmdMoveSelectionToTop11)
        _Editor.setFirstFullyVisibleLineRow(_Editor.getSelectionCaret()->getLineRow());
      break;
    case Cmd::cmdMoveSelectionToWithScroll:
      MoveSelectionWithScroll(C);
      break;
    case Cmd::cmdSelectDocument:
      _Editor.getMover()->SelectDocument();
      break;
    case Cmd::cmdSelectLine:
      _Editor.getMover()->SelectLine(EDInt(C, 1));
      break;
    case Cmd::cmdSelectWord:
      _Editor.getMover()->SelectWord();
      break;
    case Cmd::cmdPageUp:
    case Cmd::cmdPageDown: {
      // A page is one row less than the rows that fit: with 30 visible rows it moves 29, so one
      // row of the old page stays in sight. View and caret move by the same count, which keeps the
      // caret at about the same height in the window.
      const Int64 N = _Editor.getAverageFullyVisibleLineCountRow() - 1;
      const bool Up = C->getCommand() == Cmd::cmdPageUp;
      MoveFirstVisibleRow(Up ? -N : N);
      Exec(EDCommand(Up ? Cmd::cmdMoveCaretUp : Cmd::cmdMoveCaretDown, {N, EDBool(C, 1)}));
      break;
    }
    default:
      break;
  }
}

// Works in pixels: takes the top left of the caret, adds the rows times the character height, and
// maps the point back to the text. With a height of 16, three rows up from y = 160 gives 160 - 48
// = 112. Going by rows and not lines lets the caret step through the rows of a wrapped line.
void TxEditorCMDInterpreterED::MoveVertically(Int64 Rows, bool Select) {
  const Ref<IyXY> LT = _Editor.getLineRowOffsetExtent(_Editor.getSelectionCaret())->getLT();
  Int64 X = LT->getX()->getX();
  const Int64 Ghost = _Editor.getGhostCaretX();
  // A caret that started at x = 400 and was held back by a short line aims at 400 again on the
  // next longer one.
  if (Ghost != -1) X = Ghost;
  const Int64 Y = LT->getY()->getY() + Rows * _Editor.getCharHeight();
  const Ref<IxMarkupPoint> P =
      _Editor.getLineMapper()->LineRowOffset2MarkupPoint(_Editor.MapXY2LineRowOffsetByRounding(MakeXY(X, Y)));
  _Editor.getMarkupSelection()->MoveTo(
      _Editor.getMarkupDocument()->CreateMarkupPoint(static_cast<Integer>(P->getC()), static_cast<Integer>(P->getL())),
      Select, false, false);
  // Stores the x aimed at, not the one reached. It comes after the selection move, and the first
  // move of a series records the real x here.
  _Editor.setGhostCaretX(X);
}

void TxEditorCMDInterpreterED::MoveFirstVisibleRow(Int64 Rows) {
  _Editor.setFirstFullyVisibleLineRow(_Editor.getLineMapper()->AddRow(_Editor.getFirstFullyVisibleLineRow(), Rows));
}

// Selects the range, then tries to keep two rows of context around it. Parameter 5 says where the
// selection should end up when it lies too close to an edge.
void TxEditorCMDInterpreterED::MoveSelectionWithScroll(const Ref<IxEditorCMD>& C) {
  const Ref<IxMarkupDocument> D = _Editor.getMarkupDocument();
  _Editor.getMarkupSelection()->MoveTo(D->CreateMarkupPoint(EDInt(C, 1), EDInt(C, 2)),
                                       D->CreateMarkupPoint(EDInt(C, 3), EDInt(C, 4)));
  _Editor.EnsureSelectionIsVisible();
  const Ref<IyLineMapper> M = _Editor.getLineMapper();
  // Read after EnsureSelectionIsVisible, which may have scrolled; earlier values could describe a
  // view that is gone.
  const Ref<IyLineRow> First = _Editor.getFirstFullyVisibleLineRow(), Last = _Editor.getLastFullyVisibleLineRow();
  const Ref<IyLineRow> Min = _Editor.getSelectionMin()->getLineRow(), Max = _Editor.getSelectionMax()->getLineRow();
  const Ref<IyLineRow> Min2 = M->AddRow(Min, -2), Max1 = M->AddRow(Max, 1), Max2 = M->AddRow(Max, 2);
  // Too close means fewer than two rows above: with First at row 10, a selection at row 11 gives
  // Min2 = 9 and counts, one at row 12 does not. On the document's first line there is nothing
  // more to show, so the test is left out.
  const bool NearTop = LineOf(First) != D->getFirstLine() && Min2->CompareToObject(First) < 0;
  // With Last at row 40, a selection ending at row 39 gives Max1 = 40 and counts, one ending at
  // row 38 does not. The top wins if both edges are close.
  const bool NearBottom = !NearTop && LineOf(Last) != D->getLastLine() && !(Max1->CompareToObject(Last) < 0);
  if (!NearTop && !NearBottom) return;
  // -1 puts the selection near the bottom and 1 near the top; 0 scrolls just as far as the tight
  // edge needs.
  switch (VariantToInt64(C->getParams(5))) {
    case -1:
      _Editor.setLastFullyVisibleLineRow(Max2);
      break;
    case 0:
      if (Min2->CompareToObject(First) < 0) _Editor.setFirstFullyVisibleLineRow(Min2);
      // The last visible row is asked for again, since the line above may just have moved the
      // view.
      if (!(Max1->CompareToObject(_Editor.getLastFullyVisibleLineRow()) < 0)) _Editor.setLastFullyVisibleLineRow(Max2);
      break;
    case 1:
      _Editor.setFirstFullyVisibleLineRow(Min2);
      break;
    default:
      break;
  }
}

void TxEditorCMDInterpreterED::ExecScroll(const Ref<IxEditorCMD>& C) {
  const Integer W = _Editor.getCharWidth();
  const Int64 N = _Editor.getAverageFullyVisibleLineCountRow() - 1;
  switch (C->getCommand()) {
    case Cmd::cmdScrollPageLeft:
      // Whole characters only: a client width of 805 with characters 8 wide scrolls by 100 * 8 =
      // 800.
      _Editor.ScrollHorzBy(-Int64(_Editor.getClientWidth() / W) * W);
      break;
    case Cmd::cmdScrollPageRight:
      _Editor.ScrollHorzBy(Int64(_Editor.getClientWidth() / W) * W);
      break;
    case Cmd::cmdScrollLineLeft:
      _Editor.ScrollHorzBy(-W);
      break;
    case Cmd::cmdScrollLineRight:
      _Editor.ScrollHorzBy(W);
      break;
    case Cmd::cmdScrollPageUp:
      MoveFirstVisibleRow(-N);
      break;
    case Cmd::cmdScrollPageDown:
      MoveFirstVisibleRow(N);
      break;
    case Cmd::cmdScrollLineUp:
      MoveFirstVisibleRow(-VariantToInt64(C->getParams(1)));
      break;
    case Cmd::cmdScrollLineDown:
      MoveFirstVisibleRow(VariantToInt64(C->getParams(1)));
      break;
    case Cmd::cmdScrollHorzTo:
      // Rounds down to a character edge: position 803 with a width of 8 becomes 800.
      _Editor.ScrollHorzTo(Int64(W) * (VariantToInt64(C->getParams(1)) / W));
      break;
    case Cmd::cmdScrollVertTo:
      // The pixel position is turned into a row first, so the view starts at a row and not between
      // two.
      _Editor.setFirstFullyVisibleLineRow(
          _Editor.getLineMapper()->Y2LineRow(New<CyY>(VariantToInt64(C->getParams(1)))));
      break;
    default:
      break;
  }
}

// --- Editing ----------------------------------------------------------------

void TxEditorCMDInterpreterED::ReplaceSelection(StringView Text, bool Smart, bool After) {
  // Before runs while the old text and selection still stand, After once the new text is in.
  // Callers set the selection first, since it is what gets replaced.
  const Ref<IxXMLSmartCompletion> SC = _Editor.getXMLSmartCompletion();
  // The tags the smart completion keeps in step are one undo step with the
  // edit that made it change them.
  const bool Repairs = Smart && !Query<TxXMLSmartCompletionNIL>(SC);
  // Without repairs the updates are 0, for which the guard neither opens nor closes a block.
  TyEditorBlockGuard Undo(_Editor, Repairs ? BlockUpdates({BU::BlockUpdateUndoRedo}) : TxEditorBlockUpdates(0));
  if (Smart) SC->Before(Text);
  _Editor.getMarkupSelection()->setText(Text);
  if (Smart && After) SC->After();
}

void TxEditorCMDInterpreterED::Delete(Integer Direction) {
  if (_Editor.getIsReadOnly()) return;
  TyEditorBlockGuard Block(_Editor, BlockUpdates({BU::BlockUpdateText}));
  const Ref<IxMarkupSelection> S = _Editor.getMarkupSelection();
  // An empty selection is widened by one position, to the left for -1 and to the right for 1. An
  // existing selection is removed as it is, whichever key was pressed.
  if (S->getIsEmpty()) S->MoveTo(S->getMarkupPoint1()->getMarkupPoint(Direction, 0), true, true, false);
  ReplaceSelection(u"", true);
}

void TxEditorCMDInterpreterED::DeleteLines(const Ref<IxMarkupPoint>& First, const Ref<IxMarkupPoint>& Last) {
  if (_Editor.getIsReadOnly()) return;
  TyEditorBlockGuard Block(_Editor, BlockUpdates({BU::BlockUpdateText}));
  const Ref<IxMarkupDocument> D = _Editor.getMarkupDocument();
  const Ref<IxMarkupSelection> S = _Editor.getMarkupSelection();
  // The end of the last line is passed first, and the code below takes point 1 as that end when it
  // extends the selection.
  S->MoveTo(D->getEndOfLine(Last), D->getBeginOfLine(First));
  const Ref<IxMarkupPoint> Caret = S->getMarkupPoint1();
  // Takes in the line break as well, so that the following line moves up and no empty line is
  // left. At the end of the document there is no break to take, and the last line is only emptied.
  if (!D->getIsEndOfDocument(static_cast<Integer>(Caret->getC()), static_cast<Integer>(Caret->getL())))
    if (const Ref<IxMarkupPoint> Next = Caret->getNext()) S->MoveTo(Next, true, true, false);
  // The smart completion sees the deletion coming through Before, but After is left out for whole
  // lines.
  ReplaceSelection(u"", true, false);
}

void TxEditorCMDInterpreterED::ChangeIndent(bool Increase) {
  CyWaitGuard Wait(true);
  const Ref<IxMarkupDocument> D = _Editor.getMarkupDocument();
  const Ref<IxMarkupSelection> S = _Editor.getMarkupSelection();
  const Ref<IxMarkupPoint> Min = S->getMPMin();
  Ref<IxMarkupPoint> Max = S->getMPMax();
  // A selection that ends at the head of a line does not take that line.
  if (Min->getL() < Max->getL() &&
      D->getIsBeginOfLine(static_cast<Integer>(Max->getC()), static_cast<Integer>(Max->getL())))
    Max = Max->getMarkupPoint(0, -1);
  if (Max->getL() < Min->getL()) return;
  const Integer L1 = static_cast<Integer>(Min->getL()), L2 = static_cast<Integer>(Max->getL());
  if (Increase) D->IncreaseIndent(L1, L2, _Editor.getIndentation());
  else D->DecreaseIndent(L1, L2, _Editor.getIndentation());
  // Selects the whole lines up to the end of L2 and not to the head of the next line, so repeating
  // the command takes the same lines again.
  S->MoveTo(D->getBeginOfLine(D->CreateMarkupPoint(1, L1)), D->getEndOfLine(D->CreateMarkupPoint(1, L2)));
}

void TxEditorCMDInterpreterED::ExecEdit(const Ref<IxEditorCMD>& C) {
  const Ref<IxMarkupDocument> D = _Editor.getMarkupDocument();
  const Ref<IxMarkupSelection> S = _Editor.getMarkupSelection();
  auto Can = [this](TxEditorQuery Q) { return VariantToBoolean(_Editor.Query(Q)); };
  const TxEditorBlockUpdates TextUndo = BlockUpdates({BU::BlockUpdateText, BU::BlockUpdateUndoRedo});
  switch (C->getCommand()) {
    case Cmd::cmdCopyToClipboard:
      // An empty selection leaves the clipboard as it was.
      if (!S->getIsEmpty()) ClipboardCopyFIFO(S->getFIFO());
      break;
    case Cmd::cmdCutToClipboard:
      if (!Can(TxEditorQuery::cmdCanCutToClipboard)) break;
      // A copy that did not reach the clipboard raises: the text stays.
      ClipboardCopyFIFO(S->getFIFO());
      {
        TyEditorBlockGuard Block(_Editor, TextUndo);
        ReplaceSelection(u"", true);
      }
      break;
    case Cmd::cmdPasteFromClipboard:
      if (Can(TxEditorQuery::cmdCanPasteFromClipboard)) {
        TyEditorBlockGuard Block(_Editor, TextUndo);
        ReplaceSelection(ClipboardPasteText(), true);
      }
      break;
    case Cmd::cmdCopyPathToClipboard:
      if (Can(TxEditorQuery::cmdCanCopyPathToClipboard)) ClipboardCopyText(_Editor.getPath());
      break;
    case Cmd::cmdCopyURLToClipboard:
      if (const Ref<IyURL> U = _Editor.getURL()) ClipboardCopyText(U->getToStr());
      break;
    case Cmd::cmdDeleteLeftChar:
      Delete(-1);
      break;
    case Cmd::cmdDeleteRightChar:
      Delete(1);
      break;
    case Cmd::cmdDeleteCurrentLine:
      DeleteLines(S->getMarkupPoint1(), S->getMarkupPoint1());
      break;
    case Cmd::cmdDeleteSelectedLines:
      DeleteLines(S->getMPMin(), S->getMPMax());
      break;
    case Cmd::cmdToggleOverwrite:
      _Editor.setOverwrite(!_Editor.getOverwrite());
      break;
    case Cmd::cmdText: {
      // In a read-only document typed text is dropped without an error.
      if (_Editor.getIsReadOnly()) break;
      TyEditorBlockGuard Block(_Editor, BlockUpdates({BU::BlockUpdateText}));
      const Ref<IxMarkupPoint> Caret = S->getMarkupPoint1();
      // Overwriting selects the character after the caret so that it is replaced: x typed before
      // the b of "abc" gives "axc". At the end of a line nothing is selected, which keeps the line
      // break. One character goes, however long the text is.
      if (S->getIsEmpty() && _Editor.getOverwrite() &&
          !D->getIsEndOfLine(static_cast<Integer>(Caret->getC()), static_cast<Integer>(Caret->getL())))
        S->MoveTo(Caret->getMarkupPoint(1, 0), true, true, false);
      // A text parameter is read in place: no copy of a whole document. A
      // text handed over (parameter 3, without smart completion) becomes
      // the new lines' storage.
      if (String* Text = C->getTextParam(1)) {
        // The string is moved out of the command here, so parameter 1 must not be relied on
        // afterwards.
        if (EDBool(C, 3) && !EDBool(C, 2)) S->setTextTaking(std::move(*Text));
        else ReplaceSelection(*Text, EDBool(C, 2));
      } else {
        // Reached when the parameter isn't held as a string that can be read in place; it is
        // converted to one first.
        ReplaceSelection(VariantToString(C->getParams(1)), EDBool(C, 2));
      }
      break;
    }
    case Cmd::cmdUndo:
    case Cmd::cmdRedo: {
      const bool Undo = C->getCommand() == Cmd::cmdUndo;
      if (!Can(Undo ? TxEditorQuery::cmdCanUndo : TxEditorQuery::cmdCanRedo)) break;
      CyWaitGuard Wait(true);
      const bool Block = (_Editor.getTextOptions() & TextOptionBit(TxTextOption::toBlockUndoRedo)) != 0;
      // Asked before the step is carried out, because undoing or redoing changes which step is
      // next. Only a block step holds back text and highlighter updates; for a single one the
      // guard gets 0 and does nothing.
      const bool IsBlock = Undo ? S->UndoIsBlock() : S->RedoIsBlock();
      TyEditorBlockGuard Guard(_Editor,
                               IsBlock ? BlockUpdates({BU::BlockUpdateText, BU::BlockUpdateXMLHighlighter}) : 0);
      if (Undo) S->Undo(Block);
      else S->Redo(Block);
      break;
    }
    case Cmd::cmdIncreaseIndent:
    case Cmd::cmdDecreaseIndent:
      ChangeIndent(C->getCommand() == Cmd::cmdIncreaseIndent);
      break;
    case Cmd::cmdClearAllBookmarks:
      S->ClearAllBookmarks();
      // Bookmarks change no text, so the repaint has to be asked for here; going to a bookmark
      // relies on the view updates in Exec.
      _Editor.Invalidate();
      break;
    case Cmd::cmdCreateBookmark:
      S->CreateBookmark(EDInt(C, 1));
      _Editor.Invalidate();
      break;
    case Cmd::cmdGoToBookmark:
      S->GoToBookmark(EDInt(C, 1));
      break;
    default:
      break;
  }
}

// Switches the links on or off and repaints just the line under the mouse, if there is one.
void TxEditorCMDInterpreterED::SetHyperlinksVisible(bool Visible) {
  _Editor.setIsHyperlinksVisible(Visible);
  _Editor.UpdateVisualMouseCursor();
  Integer Line = 0, Linepos = 0;
  if (_Editor.GetMousePosition(Line, Linepos)) _Editor.PaintLine(Line);
}
