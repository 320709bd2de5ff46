// The grammar engine's data: keyword groups, variables and contexts of a
// grammar for the non-XML sources the editor colours (CSS, HTML, Java,
// JavaScript, PHP, Pascal), and the stack of open contexts of one line.
//
// A grammar is a set of nested contexts (the top level, a block, a comment,
// a string), each with open, close and escape symbols, delimiter and
// whitespace characters, keyword groups and variables. Context IDs are the
// indexes 0 .. 15 of the grammar's context array; 0 is the top level and
// the last context is the error context (type ctError, no symbols, never
// entered by a symbol, its record's ID 0).
//
// The stack of open contexts fits one 64-bit word, four bits a level and
// the innermost context in the lowest bits, the top level alone being 0,
// so the state at the end of a line is stored with the next line and
// compared cheaply. A push that finds no room, a pop that finds only the
// top level, and either in the error context turn the whole word into the
// error context's ID: every later line then starts and ends in it.
#pragma once

#include <memory>
#include <vector>

#include "System/Object_y.h"

enum TyContextType : Integer { ctComment = 0, ctString = 1, ctText = 2, ctError = 3 };

// A keyword group: its keywords sorted by code unit, without duplicates.
struct TyKeywordGroup {
  Integer ID = 0;
  std::vector<String> Keywords;
};
using TyArrayOfKeywordGroup = std::vector<TyKeywordGroup>;

// A variable: a token that starts with its open symbol (a CSS class or ID).
struct TyVariable {
  Integer ID = 0;
  String OpenSymbol, CloseSymbol;
};
using TyArrayOfVariable = std::vector<TyVariable>;

// The keywords of a context, built once per grammar from its groups: each
// sorted array with the ID of the group that named the keyword first.
struct TyKeywordsCache {
  std::vector<Integer> GroupIDs, GroupIDsLowercase;
  std::vector<String> Keywords, KeywordsLowercase;
};

struct TyContext {
  Integer ID = 0;
  TyContextType Type_ = ctComment;
  bool Indent = false;               // the context counts as one nesting level
  std::vector<Integer> SubContexts;  // contexts that may open inside, in the order of testing
  String OpenSymbol, CloseSymbol, CloseEscapeSymbol;
  String Delimiters, Whitespace;  // sets of single characters
  bool KeywordsCaseSensitive = false;
  std::vector<Integer> KeywordGroups, Variables;
  TyKeywordsCache KeywordsCache;
};
using TyArrayOfContext = std::vector<TyContext>;
using PyContext = const TyContext*;

// The arrays of one grammar, shared by the grammar, its views and its
// parsers, so a view or a parser stays valid when the arrays grow or the
// grammar is released first.
struct TyGrammarData {
  String Name;
  TyArrayOfContext Contexts;
  TyArrayOfKeywordGroup KeywordGroups;
  TyArrayOfVariable Variables;
};
using PyGrammarData = std::shared_ptr<TyGrammarData>;

// The highest context ID a stack word can hold.
constexpr Integer MaxContextID = 15;

struct IyContext : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{3E9B07C4-58A1-4F2D-B6E3-0D7C1A94F28B}");
  // Each appends the argument's ID to the context's list and answers it.
  virtual Ref<IyContext> AddSubContext(const Ref<IyContext>& SubContext) = 0;
  virtual Ref<struct IyKeywordGroup> AddKeywordGroup(const Ref<struct IyKeywordGroup>& KeywordGroup) = 0;
  virtual Ref<struct IyVariable> AddVariable(const Ref<struct IyVariable>& Variable) = 0;
  virtual Integer getID() = 0;
  virtual TyContextType getType_() = 0;
  virtual void setType_(TyContextType Value) = 0;
  virtual bool getIndent() = 0;
  virtual void setIndent(bool Value) = 0;
  virtual String getOpenSymbol() = 0;
  virtual void setOpenSymbol(StringView Value) = 0;
  virtual String getCloseSymbol() = 0;
  virtual void setCloseSymbol(StringView Value) = 0;
  virtual String getCloseEscapeSymbol() = 0;
  virtual void setCloseEscapeSymbol(StringView Value) = 0;
  virtual String getDelimiters() = 0;
  virtual void setDelimiters(StringView Value) = 0;
  virtual String getWhitespace() = 0;
  virtual void setWhitespace(StringView Value) = 0;
};
Y_REGISTER_INTERFACE(IyContext);

struct IyKeywordGroup : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{A4C81F26-7D3B-4E95-8C02-5B6E9F1D3A47}");
  // Inserts Keyword at its sorted place unless present.
  virtual void Add(StringView Keyword) = 0;
  // True when present; Where is its index or the place to insert it.
  virtual bool Find(StringView Keyword, Integer& Where) = 0;
  virtual Integer getID() = 0;
};
Y_REGISTER_INTERFACE(IyKeywordGroup);

struct IyVariable : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6F2D8B93-0A4E-4C71-9E56-B3D1C7A8E024}");
  virtual Integer getID() = 0;
  virtual String getOpenSymbol() = 0;
  virtual void setOpenSymbol(StringView Value) = 0;
  virtual String getCloseSymbol() = 0;
  virtual void setCloseSymbol(StringView Value) = 0;
};
Y_REGISTER_INTERFACE(IyVariable);

struct IyContextStack : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C17E5A08-4B92-4D3F-A6E1-82F0D9B5C364}");
  virtual void Push(Integer ContextID) = 0;
  virtual void Pop() = 0;
  virtual bool CanPush() = 0;
  virtual bool CanPop() = 0;
  virtual Int64 getContextStack() = 0;
  virtual Int64 getCurrentID() = 0;
  // The highest four bits of the word: zero while the stack has room.
  virtual Int64 getDeepestID() = 0;
};
Y_REGISTER_INTERFACE(IyContextStack);

// A view on one context of a grammar's array. An ID outside 0 .. 15 fails
// the internal check.
class CyContext final : public CyObject, public virtual IyContext {
 public:
  CyContext(PyGrammarData Data, Integer ID);
  Ref<IyContext> AddSubContext(const Ref<IyContext>& SubContext) override;
  Ref<IyKeywordGroup> AddKeywordGroup(const Ref<IyKeywordGroup>& KeywordGroup) override;
  Ref<IyVariable> AddVariable(const Ref<IyVariable>& Variable) override;
  Integer getID() override { return _ID; }
  TyContextType getType_() override { return Record().Type_; }
  void setType_(TyContextType Value) override { Record().Type_ = Value; }
  bool getIndent() override { return Record().Indent; }
  void setIndent(bool Value) override { Record().Indent = Value; }
  String getOpenSymbol() override { return Record().OpenSymbol; }
  void setOpenSymbol(StringView Value) override { Record().OpenSymbol = Value; }
  String getCloseSymbol() override { return Record().CloseSymbol; }
  void setCloseSymbol(StringView Value) override { Record().CloseSymbol = Value; }
  String getCloseEscapeSymbol() override { return Record().CloseEscapeSymbol; }
  void setCloseEscapeSymbol(StringView Value) override { Record().CloseEscapeSymbol = Value; }
  String getDelimiters() override { return Record().Delimiters; }
  void setDelimiters(StringView Value) override { Record().Delimiters = Value; }
  String getWhitespace() override { return Record().Whitespace; }
  void setWhitespace(StringView Value) override { Record().Whitespace = Value; }

 private:
  TyContext& Record() { return _Data->Contexts[static_cast<size_t>(_ID)]; }
  PyGrammarData _Data;
  Integer _ID;
};

class CyKeywordGroup final : public CyObject, public virtual IyKeywordGroup {
 public:
  CyKeywordGroup(PyGrammarData Data, Integer ID) : _Data(std::move(Data)), _ID(ID) {}
  void Add(StringView Keyword) override;
  bool Find(StringView Keyword, Integer& Where) override;
  Integer getID() override { return _ID; }

 private:
  PyGrammarData _Data;
  Integer _ID;
};

class CyVariable final : public CyObject, public virtual IyVariable {
 public:
  CyVariable(PyGrammarData Data, Integer ID) : _Data(std::move(Data)), _ID(ID) {}
  Integer getID() override { return _ID; }
  String getOpenSymbol() override { return Record().OpenSymbol; }
  void setOpenSymbol(StringView Value) override { Record().OpenSymbol = Value; }
  String getCloseSymbol() override { return Record().CloseSymbol; }
  void setCloseSymbol(StringView Value) override { Record().CloseSymbol = Value; }

 private:
  TyVariable& Record() { return _Data->Variables[static_cast<size_t>(_ID)]; }
  PyGrammarData _Data;
  Integer _ID;
};

class CyContextStack final : public CyObject, public virtual IyContextStack {
 public:
  CyContextStack(Int64 ContextStack, Int64 ErrorContext) : _ContextStack(ContextStack), _ErrorContext(ErrorContext) {}
  void Push(Integer ContextID) override;
  void Pop() override;
  bool CanPush() override;
  bool CanPop() override;
  Int64 getContextStack() override { return _ContextStack; }
  Int64 getCurrentID() override { return _ContextStack & 15; }
  Int64 getDeepestID() override { return static_cast<Int64>(static_cast<uint64_t>(_ContextStack) >> 60); }

 private:
  Int64 _ContextStack;
  Int64 _ErrorContext;
};

// Binary search of Keyword in the sorted array by code unit: true when
// found; Where is its index or its insertion place.
bool FindSortedKeyword(const std::vector<String>& Keywords, StringView Keyword, Integer& Where);
// The lower case form used for keywords of case-insensitive contexts.
String KeywordLowerCase(StringView Keyword);
