/*
 * Turns the tokens of a grammar parser into coloured items and carries the parser's stack word
 * from line to line. For display, First and Next move one parser and take the markup of its
 * current token at once, so the item colours need a First before them. For the line state,
 * ScanLine runs a line to its end and stores its delta, and UpdateAllLines__PARALLEL__ chains the
 * lines by handing the final word of each to the next.
 */
#include "Coloring/Syntax/GrammarLineColoring_y.h"

#include <map>
#include <mutex>

#include "Drawing/EditorColoring_y.h"
#include "System/Exceptions_y.h"

Ref<IyColoringManagerItemMarkup> CyGrammarParserColoring::GetMarkup(const Ref<IyGrammarParser>& GrammarParser) {
  const PyContext Context = GrammarParser->getCurrentContext();
  const TyContextState State = GrammarParser->getCurrentContextState();
  // Answered before the category is looked up, so the error colours are the same for all grammars.
  if (Context->Type_ == ctError) return NewFixedColoringItem(u"", 0xFFFFFF, 0x0000FF);
  const Ref<IyGrammarColoring> Category = GrammarColoringByName(_CategoryName);
  const bool Symbol = State == csOpenSymbol || State == csCloseSymbol;
  switch (Context->Type_) {
    case ctComment:
      if (State == csDelimiter || State == csWhitespace) ShouldNeverHappen();
      return Symbol ? Category->getCommentMarker() : Category->getCommentText();
    case ctString:
      if (State == csDelimiter || State == csWhitespace) ShouldNeverHappen();
      return Symbol ? Category->getStringQuote() : Category->getStringValue();
    default:
      break;
  }
  switch (State) {
    case csBody:
      // Comment, string and error contexts have returned by now, so -1 means a plain word and any
      // group, 0 included, a keyword.
      return GrammarParser->FindKeyword() >= 0 ? Category->getKeyword() : Category->getToken();
    case csWhitespace: {
      const TColor Background = GetEditorColoring()->getTextNormal()->getBackgroundColor();
      return NewFixedColoringItem(u"", Background, Background);
    }
    default:
      return Category->getSymbol();
  }
}

Ref<IyGrammarParserColoring> GrammarParserColoringByName(StringView Name) {
  static std::mutex Lock;
  static std::map<String, Ref<IyGrammarParserColoring>> ByName;
  std::lock_guard<std::mutex> Guard(Lock);
  // The subscript inserts an empty reference for a new name, which is then filled in place; the
  // lock spans both steps, so two threads cannot make two mappers for one name.
  Ref<IyGrammarParserColoring>& Coloring = ByName[String(Name)];
  if (!Coloring) Coloring = New<CyGrammarParserColoring>(Name);
  return Coloring;
}

CyGrammarLineColoring::CyGrammarLineColoring(const Ref<IySyntax>& Syntax, const Ref<IxTextItems>& TextItems)
    : _Syntax(Syntax), _TextItems(TextItems), _GrammarParser(Syntax->CreateParser()) {}

void CyGrammarLineColoring::TakeItem() {
  _GrammarParserItemMarkup = GrammarParserColoringByName(_Syntax->getName())->GetMarkup(_GrammarParser);
}

void CyGrammarLineColoring::First(Integer Line, bool, Int64 StackG, Int64) {
  const PxItem Item = _TextItems->getItems(Line);
  const Char* Head = Item->TextUTF16.getAsText();
  _GrammarParser->First(StackG, Head, Head + Item->TextUTF16.Count);
  TakeItem();
}

void CyGrammarLineColoring::Next() {
  _GrammarParser->Next();
  TakeItem();
}

Integer CyGrammarLineColoring::ScanLine(const Ref<IyGrammarParser>& Parser, PxItem Item, Int64& StackG) {
  const Char* Head = Item->TextUTF16.getAsText();
  Parser->First(StackG, Head, Head + Item->TextUTF16.Count);
  while (!Parser->getIsDone()) Parser->Next();
  // The loop stops on the last token, whose delta counts what came before it: a CSS line holding
  // only { gives 1.
  Item->Delta = Parser->getCurrentDelta();
  Item->DeltaMin = static_cast<Integer>(StatelessLineState);
  Item->DeltaMax = static_cast<Integer>(StatelessLineState);
  StackG = Parser->getContextStack();
  return Item->Delta;
}

void CyGrammarLineColoring::ScanUntilEndOfLine(PxItem Item, bool, Int64& StackG, Int64& StackS) {
  // A parser of its own leaves the token that First and Next are showing where it is.
  ScanLine(_Syntax->CreateParser(), Item, StackG);
  StackS = StatelessLineState;
}

void CyGrammarLineColoring::UpdateAllLines__PARALLEL__(Int64& TotalDelta) {
  const Ref<IyGrammarParser> Parser = _Syntax->CreateParser();
  TotalDelta = 0;
  Int64 G = 0;
  const Integer Count = static_cast<Integer>(_TextItems->getCount());
  for (Integer L = 1; L <= Count; ++L) {
    const PxItem Item = _TextItems->getItems(L);
    Item->StackG = G;
    Item->StackS = StatelessLineState;
    TotalDelta += ScanLine(Parser, Item, G);
  }
}

TColor CyGrammarLineColoring::getItemBackgroundColor() {
  const TColor Color = _GrammarParserItemMarkup->getBackgroundColor();
  return Color == NoneColorValue ? GetEditorColoring()->getTextNormal()->getBackgroundColor() : Color;
}

Integer CyGrammarLineColoring::getItemLinepos() {
  // A token four units into the line is at column 5.
  return static_cast<Integer>(_GrammarParser->getHeadOfCurrentToken() - _GrammarParser->getHeadOfLine()) + 1;
}

Integer CyGrammarLineColoring::getItemTextCount() {
  return static_cast<Integer>(_GrammarParser->getTailOfCurrentToken() - _GrammarParser->getHeadOfCurrentToken());
}
