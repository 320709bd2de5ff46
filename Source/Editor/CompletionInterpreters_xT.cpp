/*
 * Turns completion commands into calls on the document's automatic completion and on the code
 * completion popup. In both interpreters Exec acts on a command and returns the one that goes on,
 * while ExecAfter reads the caret and the typed text once the edit is done. Follow-ups pass
 * through Exec again, so its panic test covers them too. The popup's visibility is the state that
 * decides how keys are mapped, what Exec lets through and whether a deletion updates the list or
 * opens it.
 */
#include "Editor/CompletionInterpreters_xT.h"

#include <new>

#include "Editor/Editor_xT.h"
#include "Markup/MarkupDocument_xI.h"
#include "Platform/Gui/Messages_y.h"
#include "System/Exceptions_y.h"
#include "System/Wait_y.h"
#include "XMLFront/IndentationDetector_y.h"

namespace {

using Cmd = TxEditorCommand;

}  // namespace

// --- Automatic completion ---------------------------------------------------

Ref<IxEditorCMD> TxEditorCMDInterpreterAC::Exec(const Ref<IxEditorCMD>& C) {
  const TxEditorCommand Command = C->getCommand();
  const bool Heavy = Command == Cmd::cmdAutoCompleteFormatDocument ||
                     Command == Cmd::cmdAutoCompleteSmartIndentDocument ||
                     Command == Cmd::cmdAutoCompleteSmartIndentSelectedLines;
  // In panic the smart tags and the smart newline are off.
  if (!Heavy && _Editor.getPanic()) return C;
  switch (Command) {
    case Cmd::cmdAutoCompleteSmartBeginTag:
      _XMLAutoCompletion->SmartBeginTag();
      break;
    case Cmd::cmdAutoCompleteSmartEndTag:
      _XMLAutoCompletion->SmartEndTag();
      break;
    case Cmd::cmdAutoCompleteSmartNewline:
      _XMLAutoCompletion->SmartNewline();
      break;
    case Cmd::cmdAutoCompleteFormatDocument: {
      CyWaitGuard Wait(true);
      const bool CheckXML = VariantToBoolean(C->getParams(1));
      const String Indentation = _Editor.getIndentation(), NL = _Editor.getNL();
      // Parameter 2 carries the option bits and is cut to its low eight: a value of 0x105 reaches
      // FromBits as 0x05.
      const auto Options =
          TyXMLFormattingOptions::FromBits(static_cast<uint32_t>(VariantToInt64(C->getParams(2))) & 0xFFu);
      // A kind without an XML footprint (JSON) formats without mappings.
      Ref<IyXMLPrefixMappings> Mappings;
      // Both the file type and its XML footprint may be null; Mappings then stays null and is
      // passed on like that.
      if (const Ref<IyFiletype> F = _Editor.getMarkupDocument()->getFiletype())
        if (const Ref<IyXMLFootprint> X = F->getAsXML()) Mappings = X->getXMLPrefixMappings();
      // Changed and Error live outside the try, so the handler can overwrite whatever the
      // formatter had already stored before it ran out of memory.
      bool Changed = false;
      String Error;
      try {
        _XMLAutoCompletion->FormatDocument(CheckXML, Indentation, NL, Options, _Editor.getXMLFormattingTextDefault(),
                                           _Editor.getXMLFormattingTextPreserve(), _Editor.getXMLLayoutOptions(),
                                           Mappings, Changed, Error);
      } catch (const std::bad_alloc&) {
        // Memory ran out in the formatter: the command fails with a reason
        // instead of ending the program.
        Changed = false;
        Error = u"There is not enough memory to format the document.";
      }
      // The reason travels in the command, not as an exception. Exceptions other than bad_alloc
      // still leave Exec, and then neither the error nor the result is set here.
      C->setError(Error);
      C->setResult(Changed);
      break;
    }
    case Cmd::cmdAutoCompleteSmartIndentDocument: {
      CyWaitGuard Wait(true);
      C->setResult(_XMLAutoCompletion->SmartIndentDocument(_Editor.getIndentation()));
      break;
    }
    case Cmd::cmdAutoCompleteSmartIndentSelectedLines: {
      CyWaitGuard Wait(true);
      // The line of the selection's end is passed on even if the selection stops at the head of
      // that line, unlike in the indent commands, which leave such a line out.
      const Ref<IxMarkupSelection> S = _Editor.getMarkupSelection();
      C->setResult(_XMLAutoCompletion->SmartIndentLines(_Editor.getIndentation(),
                                                        static_cast<Integer>(S->getMPMin()->getL()),
                                                        static_cast<Integer>(S->getMPMax()->getL())));
      break;
    }
    default:
      break;
  }
  return C;
}

// The whole typed text is looked up, and a null answer means there is no follow-up. No panic test
// is needed for the smart tags and the smart newline, because Exec returns before it acts on them.
Ref<IxEditorCMD> TxEditorCMDInterpreterAC::ExecAfter(const Ref<IxEditorCMD>& C) {
  if (C->getCommand() != Cmd::cmdText) return C;
  const String Text = VariantToString(C->getParams(1));
  if (Text.empty()) return C;
  if (const Ref<IxEditorCMD> FollowUp = _XMLAutoCompletion->getMapKeyExecAfter(Text))
    _Editor.getEditorCMDInterpreterAC()->Exec(FollowUp);
  return C;
}

// --- Code completion --------------------------------------------------------

Ref<IxEditorCMD> TxEditorCMDInterpreterCC::MapKeyDown(uint16_t CharCode, TxShiftState) {
  Cmd R = Cmd::cmdNone;
  if (_XMLCodeCompletion->getIsVisible()) {
    switch (CharCode) {
      case VK_ESCAPE:
        R = Cmd::cmdHideCodeCompletion;
        break;
      case VK_PRIOR:
        R = Cmd::cmdSelectPageUpCodeCompletion;
        break;
      case VK_NEXT:
        R = Cmd::cmdSelectPageDownCodeCompletion;
        break;
      case VK_END:
        R = Cmd::cmdSelectEndCodeCompletion;
        break;
      case VK_HOME:
        R = Cmd::cmdSelectHomeCodeCompletion;
        break;
      case VK_UP:
        R = Cmd::cmdSelectPrevCodeCompletion;
        break;
      case VK_DOWN:
        R = Cmd::cmdSelectNextCodeCompletion;
        break;
      default:
        break;
    }
  }
  return NewEditorCMD(R);
}

// Tab and Enter send an empty text, which Exec turns into Char(0); the other accepting characters
// send themselves, so a space arrives as u' '. In XPath those three characters can belong to the
// expression and therefore give cmdNone.
Ref<IxEditorCMD> TxEditorCMDInterpreterCC::MapKeyPress(Char Ch, TxShiftState) {
  if (!_XMLCodeCompletion->getIsVisible()) return NewEditorCMD(Cmd::cmdNone);
  if (Ch == u'\t' || Ch == u'\r') return NewEditorCMD(Cmd::cmdExecCodeCompletion, {String()});
  if ((Ch == u' ' || Ch == u'/' || Ch == u'>') && !_XMLCodeCompletion->getIsXPathCompletion())
    return NewEditorCMD(Cmd::cmdExecCodeCompletion, {String(1, Ch)});
  return NewEditorCMD(Cmd::cmdNone);
}

// Only the line under the mouse is repainted. When GetMousePosition finds no line, the flag and
// the mouse cursor have still been updated.
void TxEditorCMDInterpreterCC::HideHyperlinks() {
  _Editor.setIsHyperlinksVisible(false);
  _Editor.UpdateVisualMouseCursor();
  Integer Line = 0, Linepos = 0;
  if (_Editor.GetMousePosition(Line, Linepos)) _Editor.PaintLine(Line);
}

// Works in two passes: the first switch acts on the popup, the second decides whether the command
// goes on to the text. Visibility is read between them, so a popup that was just opened already
// holds its command back, while one that was just closed lets it through.
Ref<IxEditorCMD> TxEditorCMDInterpreterCC::Exec(const Ref<IxEditorCMD>& C) {
  if (_Editor.getPanic()) return C;
  const Ref<IxXMLCodeCompletion> X = _XMLCodeCompletion;
  const uint16_t Options = _Editor.getXMLCompletionOptions();
  String Error;
  // A false result without a text is a quiet outcome, such as having nothing to show; only a false
  // result with a reason raises.
  auto Check = [&Error](bool Shown) {
    if (!Shown && !Error.empty()) throw QuillException(Error);
  };
  const TxEditorCommand Command = C->getCommand();
  switch (Command) {
    case Cmd::cmdShowCodeCompletion:
      HideHyperlinks();
      Check(X->Show(static_cast<TxCC>(VariantToInt64(C->getParams(1))), Options, false, Error));
      break;
    case Cmd::cmdShowCodeCompletionAlternatives:
      HideHyperlinks();
      Check(X->Show(TxCC::ccAny, Options, true, Error));
      break;
    case Cmd::cmdHideCodeCompletion:
      X->Hide();
      break;
    case Cmd::cmdSkipPrefixCodeCompletion:
      X->SkipPrefix();
      break;
    case Cmd::cmdCascadeCodeCompletion:
      X->Cascade();
      break;
    case Cmd::cmdUpdateCodeCompletion:
      Check(X->Update(false, false, Error));
      break;
    case Cmd::cmdSelectHomeCodeCompletion:
      X->SelectHome();
      break;
    case Cmd::cmdSelectEndCodeCompletion:
      X->SelectEnd();
      break;
    case Cmd::cmdSelectPrevCodeCompletion:
      X->SelectPrev();
      break;
    case Cmd::cmdSelectNextCodeCompletion:
      X->SelectNext();
      break;
    case Cmd::cmdSelectPageUpCodeCompletion:
      X->SelectPageUp();
      break;
    case Cmd::cmdSelectPageDownCodeCompletion:
      X->SelectPageDown();
      break;
    case Cmd::cmdExecCodeCompletion: {
      const String Text = VariantToString(C->getParams(1));
      // Only the first character counts; an empty text becomes Char(0).
      X->Exec(Text.empty() ? Char(0) : Text[0]);
      break;
    }
    default:
      break;
  }
  if (!X->getIsVisible()) return C;
  // An open popup: only these commands reach the text.
  switch (Command) {
    case Cmd::cmdMoveCaretLeft:
    case Cmd::cmdMoveCaretRight:
    case Cmd::cmdPasteFromClipboard:
      // These commands take the caret away from the word being completed, so the popup closes
      // first and the command still runs.
      X->Hide();
      return C;
    case Cmd::cmdDeleteLeftChar:
    case Cmd::cmdDeleteRightChar:
    case Cmd::cmdDeleteCurrentLine:
    case Cmd::cmdDeleteSelectedLines:
      // The popup stays open during a deletion; ExecAfter then updates it from the shortened text.
      return C;
    case Cmd::cmdText:
      if (VariantToString(C->getParams(1)) == u":") X->SkipPrefix();
      return C;
    default:
      // Everything else is replaced by cmdNone while the popup is open, so an undo, for instance,
      // can't change the text beneath it.
      return NewEditorCMD(Cmd::cmdNone);
  }
}

Char TxEditorCMDInterpreterCC::CharAt(Integer C) {
  const Integer L = _Editor.getLine();
  // Columns count from 1: in a line of five characters, 1 to 5 can be read, while 0 and 6 give 0.
  // ExecAfter treats that 0 as a delimiter, so the ends of a line act like a space.
  if (C < 1 || C > _Editor.getMarkupDocument()->getCharCount(L)) return 0;
  const String T = _Editor.getText(C, L, C + 1, L);
  return T.empty() ? Char(0) : T[0];
}

bool TxEditorCMDInterpreterCC::WithinElementOpenOrEntity() {
  const Ref<IxXMLParser> P = _Editor.getXMLParser();
  // Without a parser the answer is false, and the delimiter tests in ExecAfter then open nothing.
  return P && CyXMLCodeCompletionHelper::CursorIsWithinElementOpenOrEntity(P, _Editor.getTextItems(),
                                                                           _Editor.getCharOffset(), _Editor.getLine());
}

void TxEditorCMDInterpreterCC::Run(TxEditorCommand Command) { Exec(NewEditorCMD(Command)); }

Ref<IxEditorCMD> TxEditorCMDInterpreterCC::ExecAfter(const Ref<IxEditorCMD>& C) {
  if (_Editor.getPanic()) return C;
  auto IsDelimiter = [](Char Ch) {
    return Ch == 0 || Ch == u' ' || Ch == u'"' || Ch == u'&' || Ch == u'\'' || Ch == u'/' || Ch == u';' || Ch == u'<' ||
           Ch == u'=' || Ch == u'>';
  };
  // Brackets open the popup without asking the parser; the other delimiters count only inside an
  // opening tag or an entity.
  auto IsBracket = [](Char Ch) { return Ch == u'<' || Ch == u'>'; };
  const Integer Col = _Editor.getCharOffset();
  switch (C->getCommand()) {
    case Cmd::cmdDeleteLeftChar: {
      if (_XMLCodeCompletion->getIsVisible()) {
        Run(Cmd::cmdUpdateCodeCompletion);
        break;
      }
      const Ref<IxXMLParser> P = _Editor.getXMLParser();
      // The edit is done, so this is the character to the right of the caret. After Backspace on
      // the b of "<ab" the caret stands at column 3 of a two-character line, CharAt gives 0, and
      // the parser test decides.
      const Char Ch = CharAt(Col);
      if (P &&
          CyXMLCodeCompletionHelper::CursorIsWithinAttributeValue(P, _Editor.getTextItems(), Col, _Editor.getLine()))
        Run(Cmd::cmdShowCodeCompletion);
      else if ((IsDelimiter(Ch) && WithinElementOpenOrEntity()) || IsBracket(Ch))
        Run(Cmd::cmdShowCodeCompletionAlternatives);
      break;
    }
    case Cmd::cmdDeleteRightChar: {
      if (_XMLCodeCompletion->getIsVisible()) {
        Run(Cmd::cmdUpdateCodeCompletion);
        break;
      }
      // After a forward deletion the character to the left of the caret is tested. At column 1
      // that is CharAt(0), which gives 0 and counts as a delimiter.
      const Char Ch = CharAt(Col - 1);
      if ((IsDelimiter(Ch) && WithinElementOpenOrEntity()) || IsBracket(Ch))
        Run(Cmd::cmdShowCodeCompletionAlternatives);
      break;
    }
    case Cmd::cmdText: {
      const String Text = VariantToString(C->getParams(1));
      // The follow-up is chosen by the first character alone, however long the inserted text is.
      if (!Text.empty())
        if (const Ref<IxEditorCMD> FollowUp = _XMLCodeCompletion->getMapKeyExecAfter(Text[0]))
          _Editor.getEditorCMDInterpreterCC()->Exec(FollowUp);
      break;
    }
    default:
      break;
  }
  return C;
}
