// The TxEditor members of input handling: keys, clicks, drags, the wheel,
// the scroll bars, the context menu and cancel mode, and the editing state
// the editing interpreter keeps in the editor (mover, ghost column,
// hyperlink mode, selection expander).
#include <algorithm>
#include <limits>

#include "Editor/EditorBlockGuard_y.h"
#include "Editor/EditorPrivate_xT.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/Messages_y.h"
#include "System/Wait_y.h"

namespace {

using Cmd = TxEditorCommand;

// Column comes before line wherever a position goes into Params, and numbers go in as Int64.
// Commands without arguments use the empty default.
void InputRun(TxEditor& E, TxEditorCommand C, TyArrayOfVariant Params = {}) {
  E.Exec(NewEditorCMD(C, std::move(Params)));
}

// KeyDownEvent gives exactly these commands the "Typing" undo block that KeyPressEvent gives typed
// characters.
bool InputIsDeletion(TxEditorCommand C) {
  return C == Cmd::cmdDeleteLeftChar || C == Cmd::cmdDeleteRightChar || C == Cmd::cmdDeleteCurrentLine ||
         C == Cmd::cmdDeleteSelectedLines;
}

// The commands of keys that would change the text: refused on a read-only
// editor.
bool InputChangesText(TxEditorCommand C) {
  // The key handlers themselves stop only deletions and cmdText on a read-only editor. The other
  // commands listed here still go on to Exec after the ReadOnlyRefused hook.
  return InputIsDeletion(C) || C == Cmd::cmdText || C == Cmd::cmdCutToClipboard || C == Cmd::cmdPasteFromClipboard ||
         C == Cmd::cmdUndo || C == Cmd::cmdRedo || C == Cmd::cmdIncreaseIndent || C == Cmd::cmdDecreaseIndent;
}

}  // namespace

// --- Editing state ----------------------------------------------------------

Ref<IxMover> TxEditor::MakeMover(bool Binary) {
  // A factory may decline by returning nil; the built-in movers below then serve, so the result is
  // never nil.
  if (MoverFactory)
    if (Ref<IxMover> M = MoverFactory(*this, Binary)) return M;
  if (Binary) return New<TxMoverBinary>(*this);
  return New<TxMoverNoXML>(*this);
}

// The text mover is made on first use and then kept, so a MoverFactory set after that is not asked
// by this call.
Ref<IxMover> TxEditor::getMover() {
  if (!_Private->_Mover) _Private->_Mover = MakeMover(false);
  return _Private->_Mover;
}

Int64 TxEditor::getGhostCaretX() {
  if (_Private->_GhostCaretX == -1) return -1;
  const Ref<IxMarkupPoint> P = _Private->_MarkupSelection->getMarkupPoint1();
  return P->getC() == _Private->_GhostCaretC && P->getL() == _Private->_GhostCaretL ? _Private->_GhostCaretX : -1;
}

// Call this after the caret has moved: it ties X to the present caret point, and MoveToEvent and
// TextEvent reset the X to -1, so a value set before the move would be lost.
void TxEditor::setGhostCaretX(Int64 X) {
  const Ref<IxMarkupPoint> P = _Private->_MarkupSelection->getMarkupPoint1();
  _Private->_GhostCaretX = X;
  _Private->_GhostCaretC = P->getC();
  _Private->_GhostCaretL = P->getL();
}

void TxEditor::setSelectionExpander(const Ref<IxSelectionExpander>& Expander) {
  // The old expander releases the capture as it goes: a new one made before
  // takes it again.
  Ref<IxSelectionExpander> Old = std::move(_Private->_SelectionExpander);
  _Private->_SelectionExpander = Expander;
  Old = nullptr;
  // A nil expander takes no capture, which is how LeftButtonUpEvent ends a drag.
  if (Expander && _Private->_Window && GetCapture() != static_cast<HWND>(_Private->_Window))
    SetCapture(static_cast<HWND>(_Private->_Window));
}

// Nil is replaced by a do-nothing object, so the field can be used without a nil test.
void TxEditor::setXMLSmartCompletion(const Ref<IxXMLSmartCompletion>& S) {
  _Private->_XMLSmartCompletion = S ? S : Ref<IxXMLSmartCompletion>(New<TxXMLSmartCompletionNIL>());
}

bool TxEditor::HoldsMouseCapture() {
  // Without a window the expander stands for the capture.
  if (!_Private->_Window) return _Private->_SelectionExpander != nullptr;
  return GetCapture() == static_cast<HWND>(_Private->_Window);
}

Ref<IxMarkupPoint> TxEditor::MapWindowPointToMarkupPoint(Integer X, Integer Y) {
  // Without a canvas the scroll offsets alone turn window coordinates into text coordinates; with
  // one, its own mapping replaces them.
  TPoint64 P{X + getWindowLeft(), Y + getWindowTop()};
  if (_Canvas) P = _Canvas->Window2Canvas(TPoint64{X, Y});
  // Rounding picks the nearer cell edge: in a cell from X 100 to 108, X 103 gives the position
  // before the character and X 104 the one after it.
  return _Private->_LineMapper->LineRowOffset2MarkupPoint(MapXY2LineRowOffsetByRounding(MakeXY(P.X, P.Y)));
}

// The order of the tests is the precedence: gutter, then selection, then hyperlink, then plain
// text. A link inside the selection therefore shows the default cursor, matching
// LeftButtonDownEvent, which also tests the selection before links.
TxEditorCursor TxEditor::getMouseCursor() {
  // The stored coordinates mean nothing before the first mouse event or after MouseLeaveEvent.
  if (!_Private->_MouseKnown) return TxEditorCursor::crIBeam;
  if (InputHooks.IsInGutter && InputHooks.IsInGutter(_Private->_MouseX, _Private->_MouseY))
    return InputHooks.GutterCursor ? InputHooks.GutterCursor(_Private->_MouseX, _Private->_MouseY)
                                   : TxEditorCursor::crDefault;
  const Ref<IxMarkupPoint> P = MapWindowPointToMarkupPoint(_Private->_MouseX, _Private->_MouseY);
  if (!_Private->_MarkupSelection->getIsEmpty() && _Private->_MarkupSelection->Contains(P, true))
    return TxEditorCursor::crDefault;
  // No target is wanted here, only whether there is a link, hence the null pointer.
  if (_Private->_IsHyperlinksVisible && DetectHyperlinkAt(_Private->_MouseX, _Private->_MouseY, nullptr))
    return TxEditorCursor::crHandPoint;
  return TxEditorCursor::crIBeam;
}

void TxEditor::UpdateVisualMouseCursor() {
  if (InputHooks.SetCursor) InputHooks.SetCursor(getMouseCursor());
}

// --- Keys -------------------------------------------------------------------

void TxEditor::KeyDownEvent(uint16_t CharCode, TxShiftState Keys) {
  const Ref<IxEditorCMD> C = MapKeyDown(CharCode, Keys);
  // The hook runs before the command, and also for deletions that are dropped below.
  if (getIsReadOnly() && InputChangesText(C->getCommand()) && InputHooks.ReadOnlyRefused) InputHooks.ReadOnlyRefused();
  if (!InputIsDeletion(C->getCommand())) {
    Exec(C);
    return;
  }
  if (getIsReadOnly()) return;
  // The guard must stay in scope until Exec returns, so that the whole deletion falls inside the
  // undo block.
  TyEditorBlockGuard Typing(*this, BlockUpdates({TxEditorBlockUpdate::BlockUpdateUndoRedo}), u"Typing");
  Exec(C);
}

void TxEditor::KeyUpEvent(uint16_t CharCode, TxShiftState Keys) { Exec(MapKeyUp(CharCode, Keys)); }

void TxEditor::KeyPressEvent(Char Ch, TxShiftState Keys) {
  // Backspace and Escape come as keys; a character typed with exactly one
  // of Alt and Ctrl is a shortcut (AltGr arrives without both and types).
  if (Ch == 8 || Ch == 27 || ((Keys & ssAlt) != 0) != ((Keys & ssCtrl) != 0)) return;
  const Ref<IxEditorCMD> C = MapKeyPress(Ch, Keys);
  if (getIsReadOnly() && InputChangesText(C->getCommand()) && InputHooks.ReadOnlyRefused) InputHooks.ReadOnlyRefused();
  // The key map may answer a character with some other command; that one runs outside the typing
  // block.
  if (C->getCommand() != Cmd::cmdText) {
    Exec(C);
    return;
  }
  if (getIsReadOnly()) return;
  TyEditorBlockGuard Typing(*this, BlockUpdates({TxEditorBlockUpdate::BlockUpdateUndoRedo}), u"Typing");
  Exec(C);
}

// The composed string goes in as one cmdText command, however many characters it has, with no key
// mapping in between.
void TxEditor::IMECompositionEvent(const String& Text) { InputRun(*this, Cmd::cmdText, {Text}); }

void TxEditor::CopyToClipboardEvent() {
  CyWaitGuard Wait(true);
  InputRun(*this, Cmd::cmdCopyToClipboard);
}

void TxEditor::CutToClipboardEvent() {
  CyWaitGuard Wait(true);
  InputRun(*this, Cmd::cmdCutToClipboard);
}

void TxEditor::PasteFromClipboardEvent() {
  CyWaitGuard Wait(true);
  InputRun(*this, Cmd::cmdPasteFromClipboard);
}

// --- Mouse ------------------------------------------------------------------

void TxEditor::LeftButtonDownEvent(bool InGutter, Integer X, Integer Y, TxShiftState Keys) {
  if (getIsBinary()) return;
  // getMouseCursor works from this stored position, so each handler that learns a position stores
  // it before anything else can ask for the cursor.
  _Private->_MouseKnown = true;
  _Private->_MouseX = X;
  _Private->_MouseY = Y;
  if (InGutter) {
    // A press in the gutter starts no text selection. The capture is released only when this
    // window holds it, so that of another window is left alone.
    if (_Private->_Window && GetCapture() == static_cast<HWND>(_Private->_Window)) ReleaseCapture();
    if (InputHooks.GutterClick) InputHooks.GutterClick(X, Y, Keys);
    return;
  }
  const Ref<IxMarkupPoint> P = MapWindowPointToMarkupPoint(X, Y);
  // On the selection the window base arms a text drag instead.
  if (!_Private->_MarkupSelection->getIsEmpty() && _Private->_MarkupSelection->Contains(P, true)) return;
  // While links are shown a click never moves the caret: even one that misses every link ends
  // here.
  if (_Private->_IsHyperlinksVisible) {
    Ref<IxObject> Target;
    if (DetectHyperlinkAt(X, Y, &Target) && OnOpenHyperlink) OnOpenHyperlink(this, Target, (Keys & ssShift) != 0);
    return;
  }
  // Shift extends the selection: the clicked point becomes the caret and the far end stays. With
  // columns 5 to 9 of a line selected, a click at column 2 gives caret 2 and other end 9; a click
  // at column 12 gives caret 12 and other end 5. A click exactly on an end matches neither branch
  // and changes nothing.
  if (Keys & ssShift) {
    const Ref<IyLineRowOffset> At = _Private->_LineMapper->MarkupPoint2LineRowOffset(P);
    if (At->CompareToObject(getSelectionMin()) < 0) {
      const Ref<IxMarkupPoint> E = _Private->_MarkupSelection->getMPMax();
      InputRun(*this, Cmd::cmdMoveSelectionTo, {P->getC(), P->getL(), E->getC(), E->getL()});
    } else if (At->CompareToObject(getSelectionMax()) > 0) {
      const Ref<IxMarkupPoint> S = _Private->_MarkupSelection->getMPMin();
      InputRun(*this, Cmd::cmdMoveSelectionTo, {P->getC(), P->getL(), S->getC(), S->getL()});
    }
  } else {
    InputRun(*this, Cmd::cmdMoveSelectionTo, {P->getC(), P->getL(), P->getC(), P->getL()});
  }
  // Setting nil first destroys the previous expander before the next one is constructed.
  // MouseMoveEvent then feeds the new one until the button goes up.
  setSelectionExpander(nullptr);
  setSelectionExpander(New<TxSelectionExpanderCharacter>(*this));
}

void TxEditor::LeftButtonDoubleClickEvent(bool InGutter, Integer X, Integer Y, TxShiftState Keys, Integer ClickCount) {
  if (getIsBinary()) return;
  // Quick repeated clicks in the gutter each count as a single click, so none is lost.
  if (InGutter) {
    LeftButtonDownEvent(InGutter, X, Y, Keys);
    return;
  }
  switch (ClickCount) {
    case 2:
      // Word and line selection start from the caret, not from X and Y, which are used only for
      // the gutter case.
      InputRun(*this, Cmd::cmdSelectWord);
      setSelectionExpander(nullptr);
      setSelectionExpander(New<TxSelectionExpanderWord>(*this));
      break;
    case 3:
      InputRun(*this, Cmd::cmdSelectLine, {Int64(getLine())});
      setSelectionExpander(nullptr);
      setSelectionExpander(New<TxSelectionExpanderLine>(*this));
      break;
    case 4:
      // With the whole document selected there is nothing left to extend by dragging, so no
      // expander is made.
      InputRun(*this, Cmd::cmdSelectDocument);
      break;
    default:
      break;
  }
}

void TxEditor::LeftButtonUpEvent(bool, Integer, Integer, TxShiftState) {
  if (getIsBinary()) return;
  // Dropping the expander ends the drag and with it the mouse capture.
  setSelectionExpander(nullptr);
}

void TxEditor::MouseMoveEvent(bool, Integer X, Integer Y, TxShiftState) {
  _Private->_MouseKnown = true;
  _Private->_MouseX = X;
  _Private->_MouseY = Y;
  if (getIsBinary()) return;
  // During a drag only the selection follows the mouse; cursor, gutter marks and links are left
  // until the capture is gone. A capture without an expander swallows the move.
  if (HoldsMouseCapture()) {
    if (_Private->_SelectionExpander) _Private->_SelectionExpander->MoveCaret(MapWindowPointToMarkupPoint(X, Y));
    return;
  }
  if (InputHooks.GutterPaint) InputHooks.GutterPaint();
  UpdateVisualMouseCursor();
  if (_Private->_IsHyperlinksVisible) Invalidate();
}

void TxEditor::MouseLeaveEvent() {
  // A pointer outside the window is on no link.
  _Private->_MouseKnown = false;
  if (InputHooks.GutterPaint) InputHooks.GutterPaint();
  if (_Private->_IsHyperlinksVisible) Invalidate();
}

void TxEditor::MouseWheelEvent(bool, Integer, Integer, TxShiftState Keys, Integer ScrollCount) {
  if (getIsBinary() || ScrollCount == 0) return;
  // The largest Integer, with either sign, stands for a whole page. These values must be tested
  // before the plain sign tests, or they would be taken as a huge number of lines.
  constexpr Integer Page = std::numeric_limits<Integer>::max();
  if (Keys & ssCtrl) {
    // Only the direction counts: a ScrollCount of 3 zooms one step, just as 1 does.
    if (InputHooks.FontZoomStep) InputHooks.FontZoomStep(ScrollCount > 0 ? 1 : -1);
  } else if (Keys & ssShift) {
    InputRun(*this, ScrollCount < 0 ? Cmd::cmdMoveCaretDown : Cmd::cmdMoveCaretUp, {Int64(1), false});
  } else if (ScrollCount == -Page) {
    InputRun(*this, Cmd::cmdScrollPageDown);
  } else if (ScrollCount == Page) {
    InputRun(*this, Cmd::cmdScrollPageUp);
  } else if (ScrollCount < 0) {
    // The value is widened before the minus sign, so even the smallest Integer can be negated: -3
    // scrolls down 3 lines.
    InputRun(*this, Cmd::cmdScrollLineDown, {-Int64(ScrollCount)});
  } else {
    InputRun(*this, Cmd::cmdScrollLineUp, {Int64(ScrollCount)});
  }
}

// --- Scroll bars, context menu, cancel mode -------------------------------

void TxEditor::HorzScrollEvent(uint32_t, uint16_t ScrollCode) {
  switch (ScrollCode) {
    case 0:
      InputRun(*this, Cmd::cmdScrollLineLeft, {Int64(1)});
      break;
    case 1:
      InputRun(*this, Cmd::cmdScrollLineRight, {Int64(1)});
      break;
    case 2:
      InputRun(*this, Cmd::cmdScrollPageLeft);
      break;
    case 3:
      InputRun(*this, Cmd::cmdScrollPageRight);
      break;
    case 5:
      // The target comes from the scroll bar's own track position; the first event argument is
      // ignored.
      InputRun(*this, Cmd::cmdScrollHorzTo, {getHorzScrollBar()->getTrack()});
      break;
    // Other codes, 4 among them, scroll nothing.
    default:
      break;
  }
}

void TxEditor::VertScrollEvent(uint32_t, uint16_t ScrollCode) {
  switch (ScrollCode) {
    case 0:
      InputRun(*this, Cmd::cmdScrollLineUp, {Int64(1)});
      break;
    case 1:
      InputRun(*this, Cmd::cmdScrollLineDown, {Int64(1)});
      break;
    case 2:
      InputRun(*this, Cmd::cmdScrollPageUp);
      break;
    case 3:
      InputRun(*this, Cmd::cmdScrollPageDown);
      break;
    case 5:
      InputRun(*this, Cmd::cmdScrollVertTo, {getVertScrollBar()->getTrack()});
      break;
    default:
      break;
  }
}

void TxEditor::ContextMenuEvent(Integer XPos, Integer YPos) {
  if (getIsBinary()) return;
  _Private->_IsHyperlinksVisible = false;
  Invalidate();
  // The default menu is used only when the hook is empty. A hook that answers false does not fall
  // back to it.
  if (InputHooks.PopupMenu) InputHooks.PopupMenu(XPos, YPos);
  else if (const TxEditorPopupMenuHook& Default = GetDefaultPopupMenu()) Default(*this, XPos, YPos);
}

void TxEditor::CancelModeEvent(bool SenderIsCompletionPopup) {
  // The command goes straight to the completion interpreter. When the popup itself caused the
  // event it is skipped, since it would close that very popup.
  if (!SenderIsCompletionPopup) _Private->_EditorCMDInterpreterCC->Exec(NewEditorCMD(Cmd::cmdHideCodeCompletion));
}
