/*
 * Cuts a line into tokens with a small state machine. Next consumes the token whose kind
 * _ContextState announced and sets the kind of the following one; ScanBody looks ahead, stops
 * before a symbol, delimiter or blank, and pushes a sub-context as soon as its open symbol is
 * seen. First must come before Next, and the stack word is ready for the next line once getIsDone
 * answers true. The Find methods read the current token or its context without moving the parser.
 */
#include "Coloring/Syntax/GrammarParser_y.h"

#include "TextBuffer/TextItems_xT.h"

CyGrammarParser::CyGrammarParser(PyGrammarData Data, Int64 ErrorContext)
    : _Data(std::move(Data)), _ErrorContext(ErrorContext), _ContextStack(New<CyContextStack>(0, ErrorContext)) {}

bool CyGrammarParser::Matches(const Char* P, const String& Symbol) const {
  // An empty symbol never matches, so an unset escape or close symbol is never found; the length
  // test keeps the comparison inside the line.
  if (Symbol.empty() || static_cast<size_t>(_TailOfLine - P) < Symbol.size()) return false;
  return StringView(P, Symbol.size()) == Symbol;
}

void CyGrammarParser::First(Int64 ContextStack, const Char* HeadOfLine, const Char* TailOfLine) {
  _ContextStack = New<CyContextStack>(ContextStack, _ErrorContext);
  _ContextState = csBody;
  _Delta = 0;
  _HeadOfLine = HeadOfLine;
  _TailOfLine = TailOfLine;
  _CurrentContext = nullptr;
  _CurrentContextState = csBody;
  _CurrentDelta = 0;
  _HeadOfCurrentToken = nullptr;
  // Next starts a token where the last one ended, so the first begins at the head of the line.
  _TailOfCurrentToken = HeadOfLine;
  Next();
}

void CyGrammarParser::Next() {
  // Taken before any Pop, so a close symbol still belongs to the context it closes; an open symbol
  // belongs to the new context because ScanBody has pushed it already.
  const TyContext& Context = ContextOf(_ContextStack->getCurrentID());
  _CurrentContext = &Context;
  _CurrentContextState = _ContextState;
  _CurrentDelta = _Delta;
  _HeadOfCurrentToken = _TailOfCurrentToken;
  switch (_ContextState) {
    case csOpenSymbol:
      _TailOfCurrentToken += Context.OpenSymbol.size();
      _ContextState = csBody;
      if (Context.Indent) ++_Delta;
      break;
    case csCloseSymbol:
      _ContextStack->Pop();
      if (Matches(_TailOfCurrentToken, Context.CloseSymbol)) _TailOfCurrentToken += Context.CloseSymbol.size();
      _ContextState = csBody;
      if (Context.Indent) --_Delta;
      break;
    case csDelimiter:
      ++_TailOfCurrentToken;
      _ContextState = csBody;
      break;
    case csWhitespace:
      while (_TailOfCurrentToken < _TailOfLine && Context.Whitespace.find(*_TailOfCurrentToken) != String::npos)
        ++_TailOfCurrentToken;
      _ContextState = csBody;
      break;
    case csBody:
      ScanBody();
      break;
  }
}

void CyGrammarParser::ScanBody() {
  const TyContext& Context = *_CurrentContext;
  const Char*& Q = _TailOfCurrentToken;
  for (;;) {
    if (Q == _TailOfLine) {
      // The top level has no close symbol either but must stay open, hence the ID test. For a line
      // comment the empty close token pops the stack, so the next line does not start in the
      // comment.
      if (Context.ID != 0 && Context.CloseSymbol.empty()) _ContextState = csCloseSymbol;
      return;
    }
    // Tested before the close symbol: in Pascal 'it''s' the doubled quote is passed over and the
    // single one after s closes the string.
    if (Matches(Q, Context.CloseEscapeSymbol)) {
      // A one-unit escape takes the next unit along, unless it is itself the last of the line.
      if (Context.CloseEscapeSymbol.size() == 1) Q += Q + 1 < _TailOfLine ? 2 : 1;
      else Q += Context.CloseEscapeSymbol.size();
      return;
    }
    if (Matches(Q, Context.CloseSymbol)) {
      _ContextState = csCloseSymbol;
      return;
    }
    // The first match wins, so a longer symbol has to be listed ahead of its prefix.
    for (Integer Sub : Context.SubContexts) {
      if (Matches(Q, ContextOf(Sub).OpenSymbol)) {
        _ContextStack->Push(Sub);
        _ContextState = csOpenSymbol;
        return;
      }
    }
    if (Context.Delimiters.find(*Q) != String::npos) {
      _ContextState = csDelimiter;
      return;
    }
    if (Context.Whitespace.find(*Q) != String::npos) {
      _ContextState = csWhitespace;
      return;
    }
    bool Variable = false;
    for (Integer V : Context.Variables) {
      const String& Open = _Data->Variables[static_cast<size_t>(V)].OpenSymbol;
      if (Matches(Q, Open)) {
        // In the CSS selector div.note the token div ends here; the next one starts at the dot,
        // steps over it and runs on as .note.
        if (Q != _HeadOfCurrentToken) return;
        Q += Open.size();
        Variable = true;
        break;
      }
    }
    if (!Variable) ++Q;
  }
}

Integer CyGrammarParser::FindKeyword() {
  if (!_CurrentContext || _CurrentContext->Type_ != ctText || _CurrentContextState != csBody) return -1;
  const StringView Text(_HeadOfCurrentToken, static_cast<size_t>(_TailOfCurrentToken - _HeadOfCurrentToken));
  const TyKeywordsCache& Cache = _CurrentContext->KeywordsCache;
  Integer Where = 0;
  if (_CurrentContext->KeywordsCaseSensitive)
    return FindSortedKeyword(Cache.Keywords, Text, Where) ? Cache.GroupIDs[static_cast<size_t>(Where)] : -1;
  return FindSortedKeyword(Cache.KeywordsLowercase, KeywordLowerCase(Text), Where)
             ? Cache.GroupIDsLowercase[static_cast<size_t>(Where)]
             : -1;
}

Integer CyGrammarParser::FindVariable() {
  if (!_CurrentContext || _CurrentContext->Type_ != ctText || _CurrentContextState != csBody) return -1;
  const std::vector<Integer>& Variables = _CurrentContext->Variables;
  // The answer is the position in the context's own list, not the variable's ID.
  for (size_t I = 0; I < Variables.size(); ++I)
    if (Matches(_HeadOfCurrentToken, _Data->Variables[static_cast<size_t>(Variables[I])].OpenSymbol))
      return static_cast<Integer>(I);
  return -1;
}

bool CyGrammarParser::FindContexts(std::vector<String>& Contexts) {
  Contexts.clear();
  if (_CurrentContext)
    for (Integer Sub : _CurrentContext->SubContexts) Contexts.push_back(ContextOf(Sub).OpenSymbol);
  return true;
}

bool CyGrammarParser::FindKeywords(const std::vector<String>*& Keywords,
                                   const std::vector<String>*& KeywordsLowercase) {
  const TyContext& Context = _CurrentContext ? *_CurrentContext : ContextOf(_ContextStack->getCurrentID());
  Keywords = &Context.KeywordsCache.Keywords;
  KeywordsLowercase = &Context.KeywordsCache.KeywordsLowercase;
  return true;
}

bool CyGrammarParser::SetContext(const Ref<IxTextListRD>& TextList, Integer CurrentCharOffset, Integer CurrentLine) {
  const PxItem Item = TextList->getItems(CurrentLine);
  const Char* Head = Item->TextUTF16.getAsText();
  const Char* Tail = Head + Item->TextUTF16.Count;
  const Char* C = Head + (CurrentCharOffset - 1);
  First(Item->StackG, Head, Tail);
  while (!getIsDone()) {
    const bool TextBody = _CurrentContext->Type_ == ctText && _CurrentContextState == csBody;
    // A position right behind a word still counts as on it, but one right behind a symbol goes to
    // the following token: in {c column 2 stops on c.
    if ((TextBody && _TailOfCurrentToken >= C) || (_TailOfCurrentToken == Tail && _TailOfCurrentToken >= C) ||
        _TailOfCurrentToken > C)
      return true;
    Next();
  }
  return false;
}
