// The grammar parser: cuts one line into tokens by the contexts of its
// grammar, keeping the stack of open contexts in one word (Context_y.h) so
// the state at a line's end is stored with the next line and the scan
// resumes there. Each token is a context's open or close symbol, a body
// run, a delimiter or a run of whitespace; its context type and kind decide
// its colour, and the same parser answers keyword completion.
//
// Use: First(word, line bounds), then while not getIsDone read the current
// token and call Next. A body token ends before an open or close symbol, a
// delimiter or whitespace (each a token of its own), after an escape, or at
// the line's end; it may be empty. A context without a close symbol (a line
// comment) closes at the line's end with an empty close-symbol token. The
// line must stay unchanged between First and the end.
#pragma once

#include "Coloring/Syntax/Context_y.h"
#include "TextBuffer/TextList_xI.h"

// What the current token is of its context.
enum TyContextState : Integer { csOpenSymbol = 0, csBody = 1, csCloseSymbol = 2, csDelimiter = 3, csWhitespace = 4 };

struct IyGrammarParser : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{D2B84E61-0F93-4A7C-85E2-1C6A9B3F7D08}");
  virtual void First(Int64 ContextStack, const Char* HeadOfLine, const Char* TailOfLine) = 0;
  virtual void Next() = 0;
  // Positions on the token at the 1-based column CurrentCharOffset of line
  // CurrentLine (which begins in its stored StackG); false when the line
  // ends first.
  virtual bool SetContext(const Ref<IxTextListRD>& TextList, Integer CurrentCharOffset, Integer CurrentLine) = 0;
  // The group of a keyword body token of a text context, else -1.
  virtual Integer FindKeyword() = 0;
  // The index in the context's variables of the variable that the body
  // token of a text context starts with, else -1.
  virtual Integer FindVariable() = 0;
  // The open symbols of the current context's sub-contexts.
  virtual bool FindContexts(std::vector<String>& Contexts) = 0;
  // The current context's keyword caches.
  virtual bool FindKeywords(const std::vector<String>*& Keywords, const std::vector<String>*& KeywordsLowercase) = 0;
  virtual String getName() = 0;
  virtual bool getIsDone() = 0;
  virtual const Char* getHeadOfLine() = 0;
  virtual const Char* getTailOfLine() = 0;
  // The stack word after the current token.
  virtual Int64 getContextStack() = 0;
  virtual PyContext getCurrentContext() = 0;
  virtual TyContextState getCurrentContextState() = 0;
  // The nesting delta since the line's start, before the current token.
  virtual Integer getCurrentDelta() = 0;
  virtual const Char* getHeadOfCurrentToken() = 0;
  virtual const Char* getTailOfCurrentToken() = 0;
};
Y_REGISTER_INTERFACE(IyGrammarParser);

class CyGrammarParser final : public CyObject, public virtual IyGrammarParser {
 public:
  // ErrorContext: the ID of the grammar's error context (its last).
  CyGrammarParser(PyGrammarData Data, Int64 ErrorContext);
  void First(Int64 ContextStack, const Char* HeadOfLine, const Char* TailOfLine) override;
  void Next() override;
  bool SetContext(const Ref<IxTextListRD>& TextList, Integer CurrentCharOffset, Integer CurrentLine) override;
  Integer FindKeyword() override;
  Integer FindVariable() override;
  bool FindContexts(std::vector<String>& Contexts) override;
  bool FindKeywords(const std::vector<String>*& Keywords, const std::vector<String>*& KeywordsLowercase) override;
  String getName() override { return _Data->Name; }
  bool getIsDone() override { return _HeadOfCurrentToken == _TailOfLine && _ContextState == csBody; }
  const Char* getHeadOfLine() override { return _HeadOfLine; }
  const Char* getTailOfLine() override { return _TailOfLine; }
  Int64 getContextStack() override { return _ContextStack->getContextStack(); }
  PyContext getCurrentContext() override { return _CurrentContext; }
  TyContextState getCurrentContextState() override { return _CurrentContextState; }
  Integer getCurrentDelta() override { return _CurrentDelta; }
  const Char* getHeadOfCurrentToken() override { return _HeadOfCurrentToken; }
  const Char* getTailOfCurrentToken() override { return _TailOfCurrentToken; }

 private:
  bool Matches(const Char* P, const String& Symbol) const;
  const TyContext& ContextOf(Int64 ID) const { return _Data->Contexts[static_cast<size_t>(ID)]; }
  void ScanBody();

  PyGrammarData _Data;
  Int64 _ErrorContext;
  Ref<IyContextStack> _ContextStack;
  TyContextState _ContextState = csBody;
  Integer _Delta = 0;
  const Char* _HeadOfLine = nullptr;
  const Char* _TailOfLine = nullptr;
  PyContext _CurrentContext = nullptr;
  TyContextState _CurrentContextState = csBody;
  Integer _CurrentDelta = 0;
  const Char* _HeadOfCurrentToken = nullptr;
  const Char* _TailOfCurrentToken = nullptr;
};
