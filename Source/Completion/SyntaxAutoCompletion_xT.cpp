/*
 * Works out what should follow a typed key in a grammar-coloured language and makes the edit.
 * getMapKeyExecAfter only names a command; the Smart methods do the editing and examine the
 * editor's state again for themselves. Symbol pairs are found with a new parser run over the
 * markup document's lines, while plain indentation comes from the Delta values kept with the text
 * lines. A newline that does not split a symbol pair falls through to FindLinePartner, whose
 * result ChangeIndent applies.
 */
#include "Completion/SyntaxAutoCompletion_xT.h"

#include "Editor/EditorBlockGuard_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "TextBuffer/TextList_xI.h"

namespace {

using Cmd = TxEditorCommand;
using BU = TxEditorBlockUpdate;

bool IsSyntaxBlank(Char C) { return C == u' ' || C == u'\t'; }

// The leading tabs and spaces of Line (the whole line when it holds
// nothing else).
String SyntaxLeadingBlanks(StringView Line) {
  size_t N = 0;
  while (N < Line.size() && IsSyntaxBlank(Line[N])) ++N;
  return String(Line.substr(0, N));
}

}  // namespace

bool TxSyntaxAutoCompletion::FormatDocument(bool, StringView, StringView, TyXMLFormattingOptions, StringView,
                                            StringView, TyXMLLayoutOptions, const Ref<IyXMLPrefixMappings>&,
                                            bool& Changed, String& Error) {
  Changed = false;
  Error.clear();
  return true;
}

String TxSyntaxAutoCompletion::LineText_PRIVATE_ONLY_(Integer L) {
  const Ref<IxTextItems> Items = _Editor.getTextItems();
  // Lines count from 1. A line outside the text gives an empty string, which callers then see as a
  // line without indentation.
  if (L < 1 || L > static_cast<Integer>(Items->getCount())) return String();
  return String(Items->getItems(L)->TextUTF16.getAsView());
}

void TxSyntaxAutoCompletion::Insert_PRIVATE_ONLY_(StringView Text) {
  _Editor.getEditorCMDInterpreterED()->Exec(NewEditorCMD(Cmd::cmdText, {String(Text)}));
}

void TxSyntaxAutoCompletion::MoveCaret_PRIVATE_ONLY_(Integer C, Integer L) {
  // Start and end of the selection are the same point, which leaves a bare caret.
  _Editor.getEditorCMDInterpreterED()->Exec(
      NewEditorCMD(Cmd::cmdMoveSelectionTo, {Int64(C), Int64(L), Int64(C), Int64(L)}));
}

Ref<IyGrammarParser> TxSyntaxAutoCompletion::ParserAtCaret_PRIVATE_ONLY_() {
  const Ref<IxTextListRD> Lines = _Editor.getMarkupDocument()->getTextList();
  const Integer C = _Editor.getCharOffset(), L = _Editor.getLine();
  if (L < 1 || L > static_cast<Integer>(Lines->getCount()) || C < 1) return nullptr;
  const Ref<IyGrammarParser> Parser = _Syntax->CreateParser();
  // Both failures return nullptr, so a caller that gets a parser may use getCurrentContext()
  // without testing it.
  if (!Parser->SetContext(Lines, C, L) || !Parser->getCurrentContext()) return nullptr;
  // A symbol that closed its context (the second quote of a string) is not
  // an opening one, even where both are the same character.
  if (Parser->getCurrentContextState() == csCloseSymbol) return nullptr;
  return Parser;
}

Ref<IxEditorCMD> TxSyntaxAutoCompletion::getMapKeyExecAfter(StringView Text) {
  if (Text.empty()) return nullptr;
  // Enter is settled before a parser is made, and by the first character alone, so "\r" and "\r\n"
  // both count.
  if (Text[0] == u'\r') return NewEditorCMD(Cmd::cmdAutoCompleteSmartNewline);
  const Ref<IyGrammarParser> Parser = ParserAtCaret_PRIVATE_ONLY_();
  // The comparison is with the whole typed text. After "{" the context at the caret was opened by
  // "{" and matches; a letter typed inside that block has the same context but differs from its
  // opening symbol.
  if (Parser && Parser->getCurrentContext()->OpenSymbol == Text) return NewEditorCMD(Cmd::cmdAutoCompleteSmartBeginTag);
  return nullptr;
}

void TxSyntaxAutoCompletion::SmartBeginTag() {
  const TxXMLCompletionOptions Options = _Editor.getXMLCompletionOptions();
  if (!HasXMLCompletionOption(Options, TxXMLCompletionOption::coXMLCompletionEnabled) ||
      !HasXMLCompletionOption(Options, TxXMLCompletionOption::coAddClosingTag))
    return;
  const Ref<IyGrammarParser> Parser = ParserAtCaret_PRIVATE_ONLY_();
  if (!Parser) return;
  const String Close = Parser->getCurrentContext()->CloseSymbol;
  if (Close.empty()) return;
  // Read before the insertion, which moves the caret. If "(" was typed in column 5, the caret is
  // at 6; ")" goes in there and the caret is put back to 6, between the two.
  const Integer C = _Editor.getCharOffset(), L = _Editor.getLine();
  TyEditorBlockGuard Block(_Editor, BlockUpdates({BU::BlockUpdateUndoRedo}));
  Insert_PRIVATE_ONLY_(Close);
  MoveCaret_PRIVATE_ONLY_(C, L);
}

bool TxSyntaxAutoCompletion::EnterSplitSymbols_PRIVATE_ONLY_(Integer L) {
  const Ref<IxTextListRD> Lines = _Editor.getMarkupDocument()->getTextList();
  if (L < 2 || L > static_cast<Integer>(Lines->getCount())) return false;
  const Ref<IyGrammarParser> Parser = _Syntax->CreateParser();
  // Some token of line N in State that satisfies At(head, tail, line
  // start, line end).
  auto Any = [&Parser, &Lines](Integer N, TyContextState State, auto At) {
    const PxItem Item = Lines->getItems(N);
    const Char* Head = Item->TextUTF16.getAsText();
    const Char* Tail = Head + Item->TextUTF16.Count;
    // Starts from the stack stored with the line, so contexts opened on earlier lines are taken
    // into account.
    Parser->First(Item->StackG, Head, Tail);
    for (; !Parser->getIsDone(); Parser->Next())
      if (Parser->getCurrentContextState() == State &&
          At(Parser->getHeadOfCurrentToken(), Parser->getTailOfCurrentToken(), Head, Tail))
        return true;
    return false;
  };
  // An opening symbol at the very end of the line above (no white space
  // after it), a closing symbol at the very start of the caret's line.
  const bool Open = Any(L - 1, csOpenSymbol,
                        [](const Char* H, const Char* T, const Char*, const Char* End) { return T == End && T > H; });
  // T > H rules out empty tokens, which could otherwise satisfy the position test. The caret's
  // line is parsed only if the line above passed.
  return Open && Any(L, csCloseSymbol,
                     [](const Char* H, const Char* T, const Char* Start, const Char*) { return H == Start && T > H; });
}

void TxSyntaxAutoCompletion::SmartNewline() {
  const TxIndentationOptions Options = _Editor.getIndentationOptions();
  // The line break is already in the text at this point, so L is the new line and L - 1 the one
  // Enter was pressed on.
  const Integer L = _Editor.getLine();
  if ((Options & IndentationOptionBit(TxIndentationOption::ioSmartIndentOnEnter)) &&
      EnterSplitSymbols_PRIVATE_ONLY_(L)) {
    // As the XML split: the unit before the opening line's own indentation.
    const String W = SyntaxLeadingBlanks(LineText_PRIVATE_ONLY_(L - 1));
    TyEditorBlockGuard Block(_Editor, BlockUpdates({BU::BlockUpdateUndoRedo}));
    // Example with a unit of two spaces, "    {" above and the caret before "}": six blanks are
    // inserted, the caret's place (column 7) is noted, then a line break and four blanks push "}"
    // down to "    }". The caret then returns to column 7 of the middle line.
    Insert_PRIVATE_ONLY_(_Editor.getIndentation() + W);
    // Must be read between the two insertions; after the line break the caret would already stand
    // on the closing line.
    const Integer C = _Editor.getCharOffset(), CL = _Editor.getLine();
    Insert_PRIVATE_ONLY_(u"\r\n");
    Insert_PRIVATE_ONLY_(W);
    MoveCaret_PRIVATE_ONLY_(C, CL);
    return;
  }
  if (Options & IndentationOptionBit(TxIndentationOption::ioIndentOnEnter))
    SmartIndentLineAfterUserPressedEnter(_Editor.getIndentation(), L);
}

void TxSyntaxAutoCompletion::FindLinePartner(Integer Line, bool, Integer& LinePartner, String& IndentationExtra,
                                             String& IndentationLine, String& IndentationLinePartner) {
  const Ref<IxTextItems> Items = _Editor.getTextItems();
  const Integer Count = static_cast<Integer>(Items->getCount());
  // Zero means no partner. The three strings are then left as the caller passed them, so
  // LinePartner has to be tested first.
  LinePartner = 0;
  if (Line <= 1 || Line > Count) return;
  const String Unit = _Editor.getIndentation();
  Integer S = 0;
  for (Integer P = Line - 1; P > 0; --P) {
    S += Items->getItems(P)->Delta;
    if (S < 0) continue;
    LinePartner = P;
    IndentationExtra.clear();
    for (Integer I = 0; I < S; ++I) IndentationExtra += Unit;
    IndentationLine = SyntaxLeadingBlanks(LineText_PRIVATE_ONLY_(Line));
    IndentationLinePartner = SyntaxLeadingBlanks(LineText_PRIVATE_ONLY_(P));
    return;
  }
  // The sum stayed negative up to line 1: the line above, no unit.
  LinePartner = Line - 1;
  IndentationExtra.clear();
  IndentationLine = SyntaxLeadingBlanks(LineText_PRIVATE_ONLY_(Line));
  IndentationLinePartner = SyntaxLeadingBlanks(LineText_PRIVATE_ONLY_(Line - 1));
}

// The indentation argument is not read; FindLinePartner asks the editor for the unit itself.
void TxSyntaxAutoCompletion::SmartIndentLineAfterUserPressedEnter(StringView, Integer Line) {
  Integer P = 0;
  String Extra, Current, Partner;
  FindLinePartner(Line, true, P, Extra, Current, Partner);
  if (P == 0) return;
  const String New = Partner + Extra;
  _Editor.ChangeIndent(Line, Current, New);
  // Columns count characters from 1, a tab being one, so length + 1 is the first place after the
  // new indentation.
  MoveCaret_PRIVATE_ONLY_(static_cast<Integer>(New.size()) + 1, Line);
}
