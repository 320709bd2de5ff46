/*
 * Turns the scanner's tokens into a growing list of steps and settles what an ambiguous name
 * means. The current step is the third from the end, with two look-ahead steps behind it. Each
 * advance labels the current step with the parser's rule context, appends and scans one step, then
 * settles the new current step from its text, the two after it and that context. Settling may also
 * retype look-ahead steps; a skip count then makes later calls pass over them. Rule contexts must
 * be interned, because their follower flags are cached by address.
 */
#include "XPath31/XPath31Tokenizer_y.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <mutex>
#include <unordered_set>

#include "XPath31/XPath31TokenizerFollowers_y.h"

namespace {
// The words that a look-ahead text makes keywords, in the order they are
// tried: the first row whose word and look-ahead texts match decides. The
// lookup finds a word's rows by bisection over SortedKeywordRows, which keeps
// the rows of one word in this order.
// NextNext empty matches anything; Function marks the one row whose token
// depends on the follower set of typed function tests.
// A row names the fields it gives (designated initialisers); the others keep
// their defaults.
struct TyKeywordRow {
  StringView Word;
  StringView Next;
  StringView NextNext = {};
  TyXPath31Token Token;
  // Set in the rows whose NextNext is "*": a match then also retypes the token after "(" as
  // X_Asterisk.
  bool NextNextBecomesAsterisk = false;
  // The number of following DisambiguateName calls that do nothing. The "$" rows keep 0, because
  // the "$" needs its own turn to retype the variable name after it; the "(" "*" rows use 2 to
  // pass over both tokens.
  Integer Skip = 0;
  bool Function = false;
};

// For "map(*)" the row with NextNext "*" must come before the plain "map" row, or X_Map_ALT_3
// would never be chosen. A row with a Next text other than "$", "(" or "::" also needs
// IsKeywordLookAhead extended.
constexpr TyKeywordRow KeywordRows[] = {
    {.Word = u"every", .Next = u"$", .Token = X_Every},
    {.Word = u"for", .Next = u"$", .Token = X_For},
    {.Word = u"let", .Next = u"$", .Token = X_Let},
    {.Word = u"some", .Next = u"$", .Token = X_Some},
    {.Word = u"array",
     .Next = u"(",
     .NextNext = u"*",
     .Token = X_Array_ALT_3,
     .NextNextBecomesAsterisk = true,
     .Skip = 2},
    {.Word = u"function",
     .Next = u"(",
     .NextNext = u"*",
     .Token = X_Function_ALT_3,
     .NextNextBecomesAsterisk = true,
     .Skip = 2},
    {.Word = u"map", .Next = u"(", .NextNext = u"*", .Token = X_Map_ALT_3, .NextNextBecomesAsterisk = true, .Skip = 2},
    {.Word = u"function", .Next = u"(", .Token = X_Function_ALT_1, .Skip = 1, .Function = true},
    {.Word = u"array", .Next = u"(", .Token = X_Array_ALT_2, .Skip = 1},
    {.Word = u"attribute", .Next = u"(", .Token = X_Attribute_ALT_1, .Skip = 1},
    {.Word = u"comment", .Next = u"(", .Token = X_Comment, .Skip = 1},
    {.Word = u"document-node", .Next = u"(", .Token = X_DocumentNode, .Skip = 1},
    {.Word = u"element", .Next = u"(", .Token = X_Element, .Skip = 1},
    {.Word = u"empty-sequence", .Next = u"(", .Token = X_EmptySequence, .Skip = 1},
    {.Word = u"if", .Next = u"(", .Token = X_If, .Skip = 1},
    {.Word = u"item", .Next = u"(", .Token = X_Item, .Skip = 1},
    {.Word = u"map", .Next = u"(", .Token = X_Map_ALT_2, .Skip = 1},
    {.Word = u"namespace-node", .Next = u"(", .Token = X_NamespaceNode, .Skip = 1},
    {.Word = u"node", .Next = u"(", .Token = X_Node, .Skip = 1},
    {.Word = u"processing-instruction", .Next = u"(", .Token = X_ProcessingInstruction, .Skip = 1},
    {.Word = u"schema-attribute", .Next = u"(", .Token = X_SchemaAttribute, .Skip = 1},
    {.Word = u"schema-element", .Next = u"(", .Token = X_SchemaElement, .Skip = 1},
    {.Word = u"text", .Next = u"(", .Token = X_Text, .Skip = 1},
    {.Word = u"ancestor", .Next = u"::", .Token = X_Ancestor, .Skip = 1},
    {.Word = u"ancestor-or-self", .Next = u"::", .Token = X_AncestorOrSelf, .Skip = 1},
    {.Word = u"attribute", .Next = u"::", .Token = X_Attribute_ALT_2, .Skip = 1},
    {.Word = u"child", .Next = u"::", .Token = X_Child, .Skip = 1},
    {.Word = u"descendant", .Next = u"::", .Token = X_Descendant, .Skip = 1},
    {.Word = u"descendant-or-self", .Next = u"::", .Token = X_DescendantOrSelf, .Skip = 1},
    {.Word = u"following", .Next = u"::", .Token = X_Following, .Skip = 1},
    {.Word = u"following-sibling", .Next = u"::", .Token = X_FollowingSibling, .Skip = 1},
    {.Word = u"namespace", .Next = u"::", .Token = X_Namespace, .Skip = 1},
    {.Word = u"parent", .Next = u"::", .Token = X_Parent, .Skip = 1},
    {.Word = u"preceding", .Next = u"::", .Token = X_Preceding, .Skip = 1},
    {.Word = u"preceding-sibling", .Next = u"::", .Token = X_PrecedingSibling, .Skip = 1},
    {.Word = u"self", .Next = u"::", .Token = X_Self, .Skip = 1},
};

// Two-word operators: the word, the second word, their tokens.
struct TyTwoWords {
  StringView Word;
  StringView Second;
  TyXPath31Token Token;
  TyXPath31Token SecondToken;
};
// A first word without its second, such as "cast" before "+", matches no row here and none in the
// one-word table, so it keeps the scanner's token.
constexpr TyTwoWords TwoWordOperators[] = {
    {u"cast", u"as", X_Cast, X_As},
    {u"castable", u"as", X_Castable, X_As},
    {u"instance", u"of", X_Instance, X_Of},
    {u"treat", u"as", X_Treat, X_As},
};

// One-word operators and keywords, sorted by word for a bisection.
struct TyOneWord {
  StringView Word;
  TyXPath31Token Token;
};
// Sorted by code unit, so "in" stands before "intersect". "as" is listed for the places where no
// first word precedes it, as in "$a as item()".
constexpr TyOneWord OneWordOperators[] = {
    {u"and", X_And},
    {u"as", X_As},
    {u"div", X_Div},
    {u"else", X_Else},
    {u"eq", X_FortranEq},
    {u"except", X_Except},
    {u"ge", X_FortranGe},
    {u"gt", X_FortranGt},
    {u"idiv", X_IDiv},
    {u"in", X_In},
    {u"intersect", X_Intersect},
    {u"is", X_Is},
    {u"le", X_FortranLe},
    {u"lt", X_FortranLt},
    {u"mod", X_Mod},
    {u"ne", X_FortranNe},
    {u"or", X_Or},
    {u"return", X_Return},
    {u"satisfies", X_Satisfies},
    {u"then", X_Then},
    {u"to", X_To},
    {u"union", X_Union},
};

// The follower flags of an interned rule context, remembered per thread by
// the context's address (interned texts never move and are never freed).
unsigned FollowerFlags(StringView RuleContext) noexcept {
  struct TyEntry {
    const char16_t* Key;
    size_t Length;
    unsigned Flags;
  };
  // One slot per hash value, without a lock since each thread has its own table. Contexts whose
  // addresses lie 2048 bytes apart share a slot and evict each other, which costs only a new
  // computation. The key is an address, so a text that was freed or changed in place could bring
  // back flags of another context.
  thread_local TyEntry Cache[256] = {};
  TyEntry& E = Cache[(reinterpret_cast<std::uintptr_t>(RuleContext.data()) >> 3) & 255];
  // The null test keeps a slot that was never filled from counting as a hit for an empty context.
  if (E.Key != RuleContext.data() || E.Length != RuleContext.size() || E.Key == nullptr)
    E = {RuleContext.data(), RuleContext.size(), XPath31Followers::FlagsOf(RuleContext)};
  return E.Flags;
}

struct TySortedRows {
  TyKeywordRow Rows[std::size(KeywordRows)];
};
const TySortedRows& SortedKeywordRows() {
  static const TySortedRows Sorted = [] {
    TySortedRows S;
    std::copy(std::begin(KeywordRows), std::end(KeywordRows), S.Rows);
    // The sort must be stable: rows of one word keep their table order, on which the first match
    // depends.
    std::stable_sort(std::begin(S.Rows), std::end(S.Rows),
                     [](const TyKeywordRow& A, const TyKeywordRow& B) { return A.Word < B.Word; });
    return S;
  }();
  return Sorted;
}

bool IsKeywordLookAhead(StringView Text) noexcept { return Text == u"$" || Text == u"(" || Text == u"::"; }
}  // namespace

CyXPath31Tokenizer::CyXPath31Tokenizer(String XPath31, bool AVT) {
  // Room for one step per two characters (dense expressions such as
  // "a[@b = 'c']/d" come close), so that a typical text never moves its
  // steps; beyond 65536 steps a long text grows its array as it goes.
  _XPath31Steps.reserve(std::min<size_t>(XPath31.size() / 2 + 8, 65536));
  _XPath31Scanner = New<CyXPath31Scanner>(std::move(XPath31), AVT);
  for (int I = 0; I < 3; ++I) _XPath31Steps.emplace_back();
  Next({}, xtError);
  Next({}, xtError);
}

PyXPath31Step CyXPath31Tokenizer::getStep(Integer Offset) {
  // Offset 0 is the current step, 1 and 2 are the look-ahead steps, negative offsets go back. With
  // 8 steps, offset 0 is index 5 and the valid range is -5 to 2. A returned pointer may dangle
  // once a later advance grows the array.
  const Int64 Index = Int64(_XPath31Steps.size()) - 3 + Offset;
  constexpr Integer AssertStepIndex = 142;
  yAssert(Index >= 0 && Index < Int64(_XPath31Steps.size()), u"Source\\XPath31\\XPath31Tokenizer_y", AssertStepIndex);
  return &_XPath31Steps[size_t(Index)];
}

StringView XPath31InternRuleContext(StringView RuleContext) {
  if (RuleContext.empty()) return {};
  // Node-based, so the texts never move; they are few (the labels that
  // clients outside the parser pass) and kept until the process ends.
  static std::mutex Lock;
  // Never deleted, so the returned views stay valid even while the process shuts down. Equal texts
  // give the same address, which is what FollowerFlags relies on.
  static auto* Texts = new std::unordered_set<String>();
  std::lock_guard<std::mutex> Guard(Lock);
  return *Texts->emplace(RuleContext).first;
}

void CyXPath31Tokenizer::NextInterned(StringView RuleContext, TyXPath31TokenType XPath31TokenType) {
  {
    // The scope ends before the append below, which may move the steps and would leave this
    // reference dangling.
    TyXPath31Step& Consumed = Current();
    Consumed.RuleContext = RuleContext;
    Consumed.XPath31TokenType = XPath31TokenType;
  }
  const Integer End = _XPath31Steps.back().PTail;
  TyXPath31Step& Appended = _XPath31Steps.emplace_back();
  Appended.PHead = Appended.PTail = End;
  Appended.XPath31Token = X_EOF;
  // A lexical error found as look-ahead is thrown only here, when its step becomes current, so the
  // parser first works through the tokens before it. The step's text is then the scanner's
  // message.
  if (Current().XPath31Token == X_ERROR) throw QuillException(StringView(Current().XPath31TokenText));
  ScanInto(_XPath31Steps.back());
  DisambiguateName(RuleContext);
}

void CyXPath31Tokenizer::ScanInto(TyXPath31Step& Step) {
  const String& Text = _XPath31Scanner->getText();
  try {
    Step.XPath31Token = _XPath31Scanner->ScanXPath31(Step.PHead, Step.PTail);
    // The index counts from 1 while PHead counts from 0: in "a + b" the "+" has PHead 2 and index
    // 3.
    Step.XPath31TokenIndex = Step.PHead + 1;
    Step.XPath31TokenText.assign(Text, size_t(Step.PHead), size_t(Step.PTail - Step.PHead));
  } catch (const XPath31ScannerException& E) {
    // The step takes the error's span, so the next scan resumes after the faulty text.
    Step.PHead = E.getPStart();
    Step.PTail = E.getPEnd();
    Step.XPath31Token = X_ERROR;
    Step.XPath31TokenIndex = Step.PHead + 1;
    Step.XPath31TokenText = E.Message();
  }
  Step.XPath31TokenType = xtError;
}

void CyXPath31Tokenizer::DisambiguateName(StringView RuleContext) {
  if (_Skip > 0) {
    --_Skip;
    return;
  }
  TyXPath31Step& Cur = Current();
  TyXPath31Step& Nx = FromEnd(2);
  TyXPath31Step& NxNx = FromEnd(1);
  const TyXPath31Token Token = Cur.XPath31Token;

  if (Token == X_QMark) {
    // "f(?, 1)" gives X_QMark_ALT_1, a "?" standing alone as an argument. "a cast as xs:integer?"
    // gives X_QMark_ALT_2; that test reads three steps back and relies on "cast" and "as" having
    // been retyped already.
    const TyXPath31Token Previous = FromEnd(4).XPath31Token;
    if ((Previous == X_Comma || Previous == X_LParenthesis) &&
        (Nx.XPath31Token == X_Comma || Nx.XPath31Token == X_RParenthesis)) {
      Cur.XPath31Token = X_QMark_ALT_1;
    } else if (Previous == X_EQName && FromEnd(5).XPath31Token == X_As &&
               (FromEnd(6).XPath31Token == X_Cast || FromEnd(6).XPath31Token == X_Castable)) {
      Cur.XPath31Token = X_QMark_ALT_2;
    }
    return;
  }
  if (Token == X_Dollar && Nx.XPath31Token == X_EQName) {
    Nx.XPath31Token = X_EQName_ALT_1;
    _Skip = 1;
    return;
  }
  if (Token == X_Arrow && Nx.XPath31Token == X_EQName) {
    Nx.XPath31Token = X_EQName_ALT_2;
    _Skip = 1;
    return;
  }
  if (Token != X_EQName && Token != X_NCName) return;

  const StringView Word = Cur.XPath31TokenText;
  const StringView NextText = Nx.XPath31TokenText;
  // Other look-ahead texts skip the table. "return" before "$" enters, finds no row and goes on to
  // the operator words below.
  if (IsKeywordLookAhead(NextText)) {
    const TySortedRows& Sorted = SortedKeywordRows();
    for (auto Row = std::lower_bound(std::begin(Sorted.Rows), std::end(Sorted.Rows), Word,
                                     [](const TyKeywordRow&R, StringView W) { return R.Word < W; });
         Row != std::end(Sorted.Rows) && Row->Word == Word; ++Row) {
      if (Row->Next != NextText) continue;
      if (!Row->NextNext.empty() && NxNx.XPath31TokenText != Row->NextNext) continue;
      // RuleContext belongs to the step just consumed, the one before the name.
      Cur.XPath31Token = Row->Function && (FollowerFlags(RuleContext) & XPath31Followers::ffFunctionTest)
                             ? X_Function_ALT_2
                             : Row->Token;
      if (Row->NextNextBecomesAsterisk) NxNx.XPath31Token = X_Asterisk;
      _Skip = Row->Skip;
      return;
    }
    // The advance has already made its X_ERROR test, so nothing is thrown here: the parser meets
    // X_ERROR as the current token.
    if (NextText == u"::") {
      // A name before "::" that is no axis.
      Cur.XPath31Token = X_ERROR;
      return;
    }
  }
  if (NextText == u"{") {
    if (Word == u"array") {
      Cur.XPath31Token = X_Array_ALT_1;
      _Skip = 1;
      return;
    }
    if (Word == u"map") {
      Cur.XPath31Token = X_Map_ALT_1;
      _Skip = 1;
      return;
    }
  }
  const unsigned Flags = FollowerFlags(RuleContext);
  if (Token == X_EQName) {
    // Comes before the plain name test, since many contexts carry both flags and would otherwise
    // return too early.
    if (NextText == u"(" && (Flags & XPath31Followers::ffFunctionCall)) {
      Cur.XPath31Token = X_EQName_ALT_3;
      _Skip = 1;
      return;
    }
    if (NextText == u"#" && (Flags & XPath31Followers::ffNamedFunctionRef)) {
      Cur.XPath31Token = X_EQName_ALT_4;
      _Skip = 1;
      return;
    }
    if (Flags & XPath31Followers::ffEQName) return;
  } else if (Flags & XPath31Followers::ffNCName) {
    return;
  }
  // Reached when the context does not protect the name, as for "cast" in "a cast as xs:date"; "as"
  // is retyped in the same call.
  for (const TyTwoWords& Row : TwoWordOperators) {
    if (Row.Word == Word && Row.Second == NextText) {
      Cur.XPath31Token = Row.Token;
      Nx.XPath31Token = Row.SecondToken;
      _Skip = 1;
      return;
    }
  }
  const auto Found = std::lower_bound(std::begin(OneWordOperators), std::end(OneWordOperators), Word,
                                      [](const TyOneWord& Row, StringView W) { return Row.Word < W; });
  // A word that is not in the table keeps the scanner's token.
  if (Found != std::end(OneWordOperators) && Found->Word == Word) Cur.XPath31Token = Found->Token;
}
