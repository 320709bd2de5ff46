// The grammar engine and the built-in grammars: tokens, their context
// types, kinds and keyword groups, the context stack word across lines, the
// nesting delta, and the limits of the stack.
#include "Coloring/Syntax/Grammars_y.h"
#include "LineColoringTestSupport.h"
#include "System/Exceptions_y.h"

namespace {

// The tokens of one line as "text|type|state|group" (group -1 for no
// keyword), the first Next included, up to getIsDone; then the end word.
struct TyLineTokens {
  std::vector<std::string> Tokens;
  // The word holds one context number in each group of four bits, and 0 means the top level.
  // Passing it as the Word of the next line is what lets a block comment run on over several
  // lines.
  Int64 EndWord = 0;
  // This counts indenting contexts opened less those closed on this line alone: "{ {" gives 2 and
  // "{ x }" gives 0, while an opened block comment adds nothing.
  Integer Delta = 0;
};

TyLineTokens Tokens(const Ref<IyGrammarParser>& Parser, Int64 Word, StringView Line) {
  TyLineTokens R;
  // First already stands on a token, so the loop reads before it calls Next. The parser works on
  // pointers into Line, so each text is copied out while the line is still alive.
  Parser->First(Word, Line.data(), Line.data() + Line.size());
  while (!Parser->getIsDone()) {
    const String Text(Parser->getHeadOfCurrentToken(),
                      static_cast<size_t>(Parser->getTailOfCurrentToken() - Parser->getHeadOfCurrentToken()));
    // In the expected lists, type 0 is a comment, 1 a string, 2 ordinary text and 3 the error
    // context. State 0 is an opening symbol, 1 content, 2 a closing symbol, 3 a delimiter and 4
    // whitespace. Empty tokens are real results, such as the one in front of each opening symbol.
    R.Tokens.push_back(CharToUTF8Lenient(Text) + "|" + std::to_string(Parser->getCurrentContext()->Type_) + "|" +
                       std::to_string(Parser->getCurrentContextState()) + "|" + std::to_string(Parser->FindKeyword()));
    Parser->Next();
  }
  // A context that ends with the line closes with an empty token that the
  // line's end already counts as done.
  if (Parser->getCurrentContextState() == csCloseSymbol && Parser->getCurrentContext()->Type_ != ctText)
    R.Tokens.push_back("|" + std::to_string(Parser->getCurrentContext()->Type_) + "|2|-1");
  R.EndWord = Parser->getContextStack();
  R.Delta = Parser->getCurrentDelta();
  return R;
}

// A small grammar: top level with a line comment, a block comment, a
// string with a one-character escape and an indenting block.
Ref<IySyntax> SmallSyntax(bool CaseSensitive) {
  const Ref<IySyntax> S = New<CySyntax>(u"Small");
  const Ref<IyContext> Top = S->CreateContext(CaseSensitive);
  const Ref<IyContext> Line = S->CreateContext(CaseSensitive);
  const Ref<IyContext> Block = S->CreateContext(CaseSensitive);
  const Ref<IyContext> Str = S->CreateContext(CaseSensitive);
  const Ref<IyContext> Brace = S->CreateContext(CaseSensitive);
  Top->setType_(ctText);
  Top->setWhitespace(u" ");
  Top->setDelimiters(u";");
  // No closing symbol is set, so this context ends with its line: "go // note" leaves the word at
  // 0, whereas an open block comment leaves 2.
  Line->setOpenSymbol(u"//");
  Block->setOpenSymbol(u"/*");
  Block->setCloseSymbol(u"*/");
  Str->setType_(ctString);
  Str->setOpenSymbol(u"\"");
  Str->setCloseSymbol(u"\"");
  // The character after a backslash belongs to the string, and the token is cut behind it. That is
  // why a, backslash and quote form one token, and why a backslash at the end of a line leaves the
  // string open with the word 3.
  Str->setCloseEscapeSymbol(u"\\");
  Brace->setType_(ctText);
  Brace->setOpenSymbol(u"{");
  Brace->setCloseSymbol(u"}");
  // Only this context indents, so it alone contributes to the delta.
  Brace->setIndent(true);
  Brace->setWhitespace(u" ");
  for (const Ref<IyContext>& C : {Line, Block, Str, Brace}) Top->AddSubContext(C);
  // Brace is among its own subcontexts, which is what allows blocks to nest. The order of adding
  // is also the order in which FindContexts lists the opening symbols.
  for (const Ref<IyContext>& C : {Line, Block, Str, Brace}) Brace->AddSubContext(C);
  // Groups are numbered across the whole syntax, so these are 0 and 1 and the one of Brace is 2.
  // "go" is in both groups on purpose, to show which one answers.
  Top->AddKeywordGroup(S->CreateKeywordGroup(u"first", {u"If", u"go"}));
  Top->AddKeywordGroup(S->CreateKeywordGroup(u"second", {u"go", u"stop"}));
  Brace->AddKeywordGroup(S->CreateKeywordGroup(u"inner", {u"x"}));
  return S;
}

using Strings = std::vector<std::string>;

TEST(GrammarEngine, TokensOfLinesAndTheStackWord) {
  const Ref<IyGrammarParser> P = SmallSyntax(true)->CreateParser();
  struct TyCase {
    Int64 Word;
    const char16_t* Line;
    Strings Tokens;
    Int64 EndWord;
    Integer Delta;
  };
  // The second and third block comment rows belong together: the first ends with the word 2, and
  // the next starts from 2 inside the comment and returns to 0. In the "{ {" row the two open
  // blocks fill two groups of four bits, giving 0x44.
  const TyCase Cases[] = {
      {0, u"", {}, 0, 0},
      {0, u"go // note", {"go|2|1|0", " |2|4|-1", "|2|1|-1", "//|0|0|-1", " note|0|1|-1", "|0|2|-1"}, 0, 0},
      {0, u"/* open", {"|2|1|-1", "/*|0|0|-1", " open|0|1|-1"}, 2, 0},
      {2, u"still */ stop;", {"still |0|1|-1", "*/|0|2|-1", "|2|1|-1", " |2|4|-1", "stop|2|1|1", ";|2|3|-1"}, 0, 0},
      {0, u"\"a\\\"b\\", {"|2|1|-1", "\"|1|0|-1", "a\\\"|1|1|-1", "b\\|1|1|-1"}, 3, 0},
      {0, u"{ x }", {"|2|1|-1", "{|2|0|-1", "|2|1|-1", " |2|4|-1", "x|2|1|2", " |2|4|-1", "|2|1|-1", "}|2|2|-1"}, 0, 0},
      {0, u"{ {", {"|2|1|-1", "{|2|0|-1", "|2|1|-1", " |2|4|-1", "|2|1|-1", "{|2|0|-1"}, 0x44, 2},
      {0, u"if If", {"if|2|1|-1", " |2|4|-1", "If|2|1|0"}, 0, 0},
  };
  for (const TyCase& C : Cases) {
    const TyLineTokens T = Tokens(P, C.Word, C.Line);
    const std::string Line = CharToUTF8Lenient(C.Line);
    EXPECT_EQ(T.Tokens, C.Tokens) << Line;
    EXPECT_EQ(T.EndWord, C.EndWord) << Line;
    EXPECT_EQ(T.Delta, C.Delta) << Line;
  }
}

// The keyword was declared as "If" yet matches "IF", and the token keeps the spelling of the line.
// "GO" answers group 0 although group 1 lists it too.
TEST(GrammarEngine, CaseInsensitiveKeywordsAndTheFirstGroupWins) {
  const Ref<IyGrammarParser> P = SmallSyntax(false)->CreateParser();
  EXPECT_EQ(Tokens(P, 0, u"IF GO Stop").Tokens,
            (Strings{"IF|2|1|0", " |2|4|-1", "GO|2|1|0", " |2|4|-1", "Stop|2|1|1"}));
}

TEST(GrammarEngine, StackLimitsTurnTheWordIntoTheErrorContext) {
  const Ref<IySyntax> S = SmallSyntax(true);
  const Ref<IyGrammarParser> P = S->CreateParser();
  const Int64 Error = 5;  // five contexts, the error context behind them
  String Sixteen(16, u'{');
  // Sixteen blocks at four bits each use up all 64 bits of the word. One more cannot be stored, so
  // the next line expects the error context in place of the whole stack; the nesting is not merely
  // cut short.
  EXPECT_EQ(Tokens(P, 0, Sixteen).EndWord, static_cast<Int64>(0x4444444444444444));
  EXPECT_EQ(Tokens(P, 0, Sixteen + u"{").EndWord, Error);
  // A completely full stack is still valid and unwinds to the top level when every block is
  // closed.
  EXPECT_EQ(Tokens(P, 0, String(16, u'{') + String(16, u'}')).EndWord, 0);
  // Nothing opens or closes in the error context: it stays to the end.
  const TyLineTokens InError = Tokens(P, Error, u"go { } \"");
  EXPECT_EQ(InError.EndWord, Error);
  // In the error context the whole line is a single token, since symbols, keywords, blanks and
  // delimiters are no longer recognised.
  EXPECT_EQ(InError.Tokens, (Strings{"go { } \"|3|1|-1"}));

  CyContextStack Stack(0, Error);
  EXPECT_FALSE(Stack.CanPop());
  // Popping an empty stack is not ignored: it replaces the word with the error context. Callers
  // that want to avoid this ask CanPop first.
  Stack.Pop();
  EXPECT_EQ(Stack.getContextStack(), Error);
}

TEST(GrammarEngine, AContextIDBeyondFifteenFailsTheInternalCheck) {
  const Ref<IySyntax> S = New<CySyntax>(u"Deep");
  // These sixteen calls take the numbers 0 to 15, all that four bits can hold, so it is the
  // seventeenth call that must fail.
  for (int I = 0; I < 16; ++I) S->CreateContext(true);
  try {
    S->CreateContext(true);
    FAIL() << "no assertion";
  } catch (const EAssertionFailed& E) {
    // The message is part of what is tested, which is why the exception is caught by hand. The
    // source path and line in it are fixed text that has to stay as it is.
    EXPECT_NE(std::string(E.what()).find("Source\\Syntax\\Context_y, line 230"), std::string::npos) << E.what();
  }
  EXPECT_THROW(New<CyContext>(std::make_shared<TyGrammarData>(), -1), EAssertionFailed);
}

TEST(GrammarEngine, SetContextFindsTheTokenAtACaretColumn) {
  const TyColoringDoc Doc = LoadColoringDoc(u"go stop;");
  // Unlike First, SetContext is given no stack word, only a document, a column and a line. The
  // word for the top level is therefore stored in the line's item beforehand.
  Doc.Items->getItems(1)->StackG = 0;
  const Ref<IyGrammarParser> P = SmallSyntax(true)->CreateParser();
  struct TyCase {
    Integer Column;
    bool Found;
    std::string Token;
  };
  // Columns are caret positions counted from 1. Column 3 lies between "go" and the blank and still
  // finds "go", while column 4 lies before "stop" and finds that. Column 9 is just behind the last
  // character and finds ";", and 12 is past the end, so nothing is found.
  for (const TyCase& C : {TyCase{1, true, "go"}, TyCase{3, true, "go"}, TyCase{4, true, "stop"},
                          TyCase{6, true, "stop"}, TyCase{9, true, ";"}, TyCase{12, false, ""}}) {
    ASSERT_EQ(P->SetContext(Doc.Document, C.Column, 1), C.Found) << C.Column;
    if (C.Found) {
      EXPECT_EQ(CharToUTF8Lenient(String(P->getHeadOfCurrentToken(), P->getTailOfCurrentToken())), C.Token) << C.Column;
    }
  }
  std::vector<String> Contexts;
  // The last column of the loop found nothing, so the parser is placed on a token again before it
  // is asked which contexts can open there.
  ASSERT_TRUE(P->SetContext(Doc.Document, 1, 1));
  P->FindContexts(Contexts);
  EXPECT_EQ(Contexts, (std::vector<String>{u"//", u"/*", u"\"", u"{"}));
}

TEST(BuiltInGrammars, TokensOfEachLanguage) {
  struct TyCase {
    Ref<IySyntax> Syntax;
    Int64 Word;
    const char16_t* Line;
    Strings Tokens;
    Int64 EndWord;
    Integer Delta;
  };
  // Keyword groups depend on the context: in Java "class" is group 2 at the top level but group 1
  // inside a body, where "int" becomes a keyword as well. The row starting from word 2 has delta
  // 0, because blocks opened on earlier lines are not counted again. In Pascal a doubled quote
  // continues the string, so 'it''s' is cut after the pair and closes only at the last quote.
  const TyCase Cases[] = {
      {CSSSyntax(),
       0,
       u"a.b {color: red;}",
       {"a|2|1|0", ".b|2|1|-1", " |2|4|-1", "|2|1|-1", "{|2|0|-1", "color|2|1|1", ":|2|3|-1", "|2|1|-1", " |2|4|-1",
        "red|2|1|2", ";|2|3|-1", "|2|1|-1", "}|2|2|-1"},
       0,
       0},
      {CSSSyntax(), 0, u"P {", {"P|2|1|0", " |2|4|-1", "|2|1|-1", "{|2|0|-1"}, 2, 1},
      {JavaSyntax(),
       0,
       u"class int Class",
       {"class|2|1|2", " |2|4|-1", "int|2|1|-1", " |2|4|-1", "Class|2|1|-1"},
       0,
       0},
      {JavaSyntax(), 2, u"class int", {"class|2|1|1", " |2|4|-1", "int|2|1|0"}, 2, 0},
      {PHPSyntax(), 0, u"ECHO x", {"ECHO|2|1|0", " |2|4|-1", "x|2|1|-1"}, 0, 0},
      {PascalSyntax(),
       0,
       u"s:='it''s';",
       {"s|2|1|-1", ":|2|3|-1", "|2|1|-1", "=|2|3|-1", "|2|1|-1", "'|1|0|-1", "it''|1|1|-1", "s|1|1|-1", "'|1|2|-1",
        "|2|1|-1", ";|2|3|-1"},
       0,
       0},
      {PascalSyntax(), 0, u"x // y", {"x|2|1|-1", " |2|4|-1", "|2|1|-1", "//|0|0|-1", " y|0|1|-1", "|0|2|-1"}, 0, 0},
      {PascalSyntax(), 0, u"x { open", {"x|2|1|-1", " |2|4|-1", "|2|1|-1", "{|0|0|-1", " open|0|1|-1"}, 1, 0},
      {HTMLSyntax(), 0, u"<!-- a", {"|2|1|-1", "<!--|0|0|-1", " a|0|1|-1"}, 6, 0},
      {HTMLSyntax(), 6, u"b -->", {"b |0|1|-1", "-->|0|2|-1"}, 0, 0},
      {HTMLSyntax(),
       0,
       u"<P class=\"x\">",
       {"|2|1|-1", "<|2|0|-1", "P|2|1|0", " |2|4|-1", "class|2|1|1", "=|2|3|-1", "|2|1|-1", "\"|1|0|-1", "x|1|1|-1",
        "\"|1|2|-1", "|2|1|-1", ">|2|2|-1"},
       0,
       0},
      {JavaScriptSyntax(),
       0,
       u"if (a) {",
       {"if|2|1|0", " |2|4|-1", "|2|1|-1", "(|2|3|-1", "a|2|1|-1", ")|2|3|-1", "|2|1|-1", " |2|4|-1", "|2|1|-1",
        "{|2|0|-1"},
       2,
       1},
  };
  for (const TyCase& C : Cases) {
    const TyLineTokens T = Tokens(C.Syntax->CreateParser(), C.Word, C.Line);
    const std::string Line = CharToUTF8Lenient(C.Line);
    EXPECT_EQ(T.Tokens, C.Tokens) << Line;
    EXPECT_EQ(T.EndWord, C.EndWord) << Line;
    EXPECT_EQ(T.Delta, C.Delta) << Line;
  }
  EXPECT_EQ(PHPSyntax()->getName(), u"Java");
  EXPECT_EQ(PascalSyntax()->getName(), u"Java");
  EXPECT_EQ(CSSSyntax()->getName(), u"CSS");
}

}  // namespace
