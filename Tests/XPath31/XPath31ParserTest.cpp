/*
 * Parses short texts and checks everything a caller can read afterwards: the message, the error
 * step, the expected tokens with their types, and the type and rule context of each matched token.
 * A recording listener shows the order of rule and match events, and a listener that does nothing
 * shows that the outcome is the same with and without one. Further tests cover nesting that is too
 * deep for the stack and a start rule that ends the process.
 */
#include <gtest/gtest.h>

#include <pthread.h>

#include "Support/RecordingUIHost.h"
#include "System/Terminator_y.h"
#include "XPath31TestUtil.h"

namespace {
using namespace XPath31Test;

// Joins the names in index order, so comparing the one string checks both which tokens are
// expected and the order in which they are listed.
std::string Names(const Ref<IyXPath31ParserExpectedTokens>& E) {
  std::string Out;
  for (Integer I = 0; I < E->getCount(); ++I) {
    if (!Out.empty()) Out += ' ';
    Out += CharToUTF8Lenient(String(XPath31TokenToStr(E->getXPath31Tokens(I))));
  }
  return Out;
}

// One failing text with the message and the steps it must leave behind. When the text simply ends,
// the error token is X_EOF and its index is one past the last character: "1 +" has three
// characters and gives 4. TokenBefore is X_BOF when the very first token is already wrong.
struct TyErrorCase {
  TyXPath31ParserRule Rule;
  const char16_t* Text;
  const char16_t* Message;
  TyXPath31Token ErrorToken;
  Integer ErrorIndex;  // 1-based position of the error step
  TyXPath31Token TokenBefore;
};

// Some rows show which reading the parser chose before it stopped. In "xs:int +1" the "+" is taken
// as an occurrence sign of the type, so the error is the "1" at 9 with X_Plus before it. In "/ *
// 5" the "*" is a step after the slash and not a multiplication, so "5" has no place.
TEST(XPath31Parser, ErrorMessagesAndErrorSteps) {
  const TyErrorCase Cases[] = {
      {xprExpr, u"", u"Unexpected end.", X_EOF, 1, X_BOF},
      {xprExpr, u"1 +", u"Unexpected end.", X_EOF, 4, X_Plus},
      {xprExpr, u"if (1) then 2", u"Expected \"else\".", X_EOF, 14, X_NumericLiteral},
      {xprExpr, u"(1 2)", u"Expected \")\", found \"2\".", X_NumericLiteral, 4, X_NumericLiteral},
      {xprExpr, u"1 2", u"Unexpected \"2\".", X_NumericLiteral, 3, X_NumericLiteral},
      {xprExpr, u"foo::bar", u"Unexpected \"foo\".", X_ERROR, 1, X_BOF},
      {xprExpr, u"a % b", u"Invalid character \"%\".", X_ERROR, 3, X_EQName},
      {xprExpr, u"/ * 5", u"Unexpected \"5\".", X_NumericLiteral, 5, X_Asterisk},
      {xprExpr, u"for $x in 1", u"Expected \"return\".", X_EOF, 12, X_NumericLiteral},
      {xprExpr, u"for $x in 1 x", u"Expected \"return\", found \"x\".", X_EQName, 13, X_NumericLiteral},
      {xprExpr, u"f(1", u"Expected \")\".", X_EOF, 4, X_NumericLiteral},
      {xprExpr, u"'abc", u"Unterminated string.", X_ERROR, 1, X_BOF},
      {xprExpr, u"item()", u"Unexpected \"item\".", X_Item, 1, X_BOF},
      {xprPattern30, u"following::a", u"Unexpected \"following\".", X_Following, 1, X_BOF},
      {xprPattern30, u"f#1", u"Unexpected \"#\".", X_Hash, 2, X_EQName},
      {xprSequenceType, u"xs:int +1", u"Unexpected \"1\".", X_NumericLiteral, 9, X_Plus},
      {xprAVT, u"{1", u"Expected \"}\".", X_EOF, 3, X_NumericLiteral},
      {xprAVT, u"a}b", u"Invalid character \"}\".", X_ERROR, 2, X_BOF},
  };
  for (const TyErrorCase& C : Cases) {
    TyParsed P = Parse(C.Text, C.Rule);
    const std::string Label = CharToUTF8Lenient(C.Text);
    EXPECT_EQ(String(C.Message), P.Error) << Label;
    const TyXPath31Step Error = P.Parser->getXPath31ErrorStep();
    EXPECT_EQ(C.ErrorToken, Error.XPath31Token) << Label;
    EXPECT_EQ(C.ErrorIndex, Error.XPath31TokenIndex) << Label;
    EXPECT_EQ(C.TokenBefore, P.Parser->getXPath31LastStepBeforeError().XPath31Token) << Label;
    // The same step on every call.
    EXPECT_EQ(Error.PHead, P.Parser->getXPath31ErrorStep().PHead) << Label;
  }
}

TEST(XPath31Parser, ScannerErrorStepSpansTheBadCharacters) {
  TyParsed P = Parse(u"a and 1e+");
  EXPECT_EQ(u"Invalid number \"1e+\".", P.Error);
  const TyXPath31Step Error = P.Parser->getXPath31ErrorStep();
  // PHead and PTail are 0-based and half-open, unlike the 1-based XPath31TokenIndex. In "a and
  // 1e+" the bad number fills offsets 6, 7 and 8, which gives 6 and 9.
  EXPECT_EQ(6, Error.PHead);
  EXPECT_EQ(9, Error.PTail);
  // Everything before it carries its token type.
  EXPECT_EQ("a:xtNameTest and:xtOperator", TokenTypes(P));
}

TEST(XPath31Parser, ExpectedTokensWhereTheTextEnds) {
  TyParsed P = Parse(u"1 +");
  const Ref<IyXPath31ParserExpectedTokens> E = P.Parser->getXPath31ExpectedTokens();
  const Ref<IyXPath31ParserExpectedTokenTypes> T = P.Parser->getXPath31ExpectedTokenTypes();
  EXPECT_EQ(
      "X_AsteriskColonNCName X_BracedURILiteralAsterisk X_EQName X_EQName_ALT_3 X_EQName_ALT_4 "
      "X_NCNameColonAsterisk X_Ancestor X_AncestorOrSelf X_Array_ALT_1 X_Attribute_ALT_1 X_Attribute_ALT_2 "
      "X_Child X_Comment X_Descendant X_DescendantOrSelf X_DocumentNode X_Element X_Following "
      "X_FollowingSibling X_Function_ALT_1 X_Map_ALT_1 X_Namespace X_NamespaceNode X_Node X_Parent X_Preceding "
      "X_PrecedingSibling X_ProcessingInstruction X_SchemaAttribute X_SchemaElement X_Self X_Text "
      "X_NumericLiteral X_StringLiteral X_Asterisk X_At X_Dollar X_Dot X_DotDot X_LParenthesis "
      "X_LSquareBracket X_Minus X_Plus X_QMark X_Slash X_SlashSlash",
      Names(E));
  EXPECT_EQ(46, E->getCount());
  // After "1 +" an operand has to follow, so a further "+" or "-" can only be a sign. It is
  // therefore expected as xtNumber and not as xtOperator.
  EXPECT_TRUE(T->Find(X_Plus, xtNumber));
  EXPECT_TRUE(T->Find(X_Minus, xtNumber));
  EXPECT_FALSE(T->Find(X_Plus, xtOperator));
  EXPECT_TRUE(T->Find(X_Slash, xtSlash));
  EXPECT_TRUE(T->Find(X_SlashSlash, xtSlash));
  EXPECT_TRUE(T->Find(X_EQName, xtNameTest));
  EXPECT_TRUE(T->Find(X_EQName_ALT_3, xtFunctionCall));
  EXPECT_TRUE(T->Find(X_Dollar, xtVariableRef));
  EXPECT_TRUE(T->Find(X_QMark, xtOperator));
  // Places in ascending order, and where an absent token would go.
  Integer Where = -1;
  // Where is a 0-based place in the ascending list. X_EQName is the third name above, so it is at
  // 2. For an absent token Find returns false and still sets Where to the place that keeps the
  // order; X_ERROR sorts behind all 46 entries and gets 46.
  EXPECT_TRUE(E->Find(X_EQName, Where));
  EXPECT_EQ(2, Where);
  EXPECT_FALSE(E->Find(X_And, Where));
  EXPECT_EQ(8, Where);  // between X_AncestorOrSelf and X_Array_ALT_1
  EXPECT_FALSE(E->Find(X_ERROR, Where));
  EXPECT_EQ(46, Where);
  // Valid indexes run from 0 to 45, so the count itself is the first one that must throw.
  EXPECT_THROW(E->getXPath31Tokens(46), EAssertionFailed);

  // An empty text expects what may begin an expression.
  TyParsed Empty = Parse(u"");
  // Five more than after "1 +": at the start of an expression keywords such as "for" are allowed
  // too, while an operand of "+" cannot begin with them.
  EXPECT_EQ(51, Empty.Parser->getXPath31ExpectedTokens()->getCount());
  EXPECT_TRUE(Empty.Parser->getXPath31ExpectedTokenTypes()->Find(X_For, xtKeyword));
}

TEST(XPath31Parser, ExpectedTokensAfterACompleteText) {
  TyParsed P = Parse(u"a");
  ASSERT_TRUE(P.Ok());
  // The expected set is also filled after a successful parse. It then tells how the text could go
  // on, here with a path step, a predicate or an operator.
  const Ref<IyXPath31ParserExpectedTokens> E = P.Parser->getXPath31ExpectedTokens();
  for (TyXPath31Token T : {X_Slash, X_SlashSlash, X_LSquareBracket, X_Bang, X_And, X_Or, X_Plus, X_Comma, X_Arrow,
                           X_Cast, X_Instance, X_Union, X_VBar, X_Equal, X_To})
    EXPECT_TRUE(E->Find(T)) << CharToUTF8Lenient(String(XPath31TokenToStr(T)));
  // The end of the text was accepted, yet it is not listed as expected. The error step points at
  // X_EOF even though the parse succeeded, so callers cannot take the presence of an error step as
  // a sign of failure.
  EXPECT_FALSE(E->Find(X_EOF));
  EXPECT_EQ(X_EOF, P.Parser->getXPath31ErrorStep().XPath31Token);
  EXPECT_EQ(u"a", P.Parser->getXPath31LastStepBeforeError().XPath31TokenText);

  // After a sequence type "*" and "+" are both occurrence and operator.
  TyParsed I = Parse(u"1 instance of xs:integer");
  ASSERT_TRUE(I.Ok());
  // One token can be expected with two types at the same place, so types are asked for as pairs of
  // token and type. The token set alone would show "*" once and hide that it has two meanings.
  const Ref<IyXPath31ParserExpectedTokenTypes> T = I.Parser->getXPath31ExpectedTokenTypes();
  for (TyXPath31Token Token : {X_Asterisk, X_Plus}) {
    EXPECT_TRUE(T->Find(Token, xtOccurrence));
    EXPECT_TRUE(T->Find(Token, xtOperator));
  }
}

// Records every event as one line.
class CyRecorder : public CyObject, public virtual IyXPath31ParserListener {
 public:
  // The name is a prefix for lines in the shared log. It matters only when several recorders write
  // to the same log.
  explicit CyRecorder(std::string Name = {}) : _Name(std::move(Name)) {}
  void EnterRule(StringView Rule, Integer Index) override {
    Add("Enter " + CharToUTF8Lenient(String(Rule)) + " " + std::to_string(Index));
  }
  void LeaveRule(StringView Rule, Integer Index) override {
    Add("Leave " + CharToUTF8Lenient(String(Rule)) + " " + std::to_string(Index));
  }
  // Only the third step, the one just matched, is recorded; the two others are ignored.
  void Match(PyXPath31Step, PyXPath31Step, PyXPath31Step Step) override {
    Add("Match " + CharToUTF8Lenient(String(XPath31TokenToStr(Step->XPath31Token))) + " " +
        CharToUTF8Lenient(String(XPath31TokenTypeToStr(Step->XPath31TokenType))));
    // Takes the expected set once, at the first token whose text is "1", and only if a test has
    // set _Parser. Later matches leave _Kept alone, so the test can see whether the object changes
    // while the parse goes on.
    if (_Parser != nullptr && Step->XPath31TokenText == u"1" && !_Kept) _Kept = _Parser->getXPath31ExpectedTokens();
  }
  // The shared log gets the line with the prefix, while Events keeps it without one. That lets the
  // events of differently named recorders be compared directly.
  void Add(const std::string& Line) {
    if (_Log != nullptr) _Log->push_back(_Name + Line);
    Events.push_back(Line);
  }

  std::vector<std::string> Events;
  // Not owned: the vector belongs to the test and has to outlive the parse.
  std::vector<std::string>* _Log = nullptr;
  std::string _Name;
  // A plain pointer that does not keep the parser alive. It can be set only after the parser is
  // built, because the parser's constructor already needs the listener.
  IyXPath31Parser* _Parser = nullptr;
  Ref<IyXPath31ParserExpectedTokens> _Kept;
};

// Rules are left in the reverse order of entry, and the indexes are 1-based positions: "node()"
// has six characters, so each Leave carries 7. X_BOF is matched before the start rule is entered
// and X_EOF after it is left, both inside the enclosing Parse rule.
TEST(XPath31Parser, ListenerEventOrder) {
  Ref<CyRecorder> R = New<CyRecorder>();
  TyParsed P = Parse(u"node()", xprItemType, R);
  ASSERT_TRUE(P.Ok());
  const std::vector<std::string> Expected = {"Enter Parse 1",
                                             "Match X_BOF xtError",
                                             "Enter ItemType 1",
                                             "Enter KindTest 1",
                                             "Enter AnyKindTest 1",
                                             "Match X_Node xtItemType",
                                             "Match X_LParenthesis xtItemType",
                                             "Match X_RParenthesis xtItemType",
                                             "Leave AnyKindTest 7",
                                             "Leave KindTest 7",
                                             "Leave ItemType 7",
                                             "Match X_EOF xtError",
                                             "Leave Parse 7"};
  EXPECT_EQ(Expected, R->Events);

  // The rules down to the name test of "a", then the predicate list.
  Ref<CyRecorder> A = New<CyRecorder>();
  ASSERT_TRUE(Parse(u"a", xprExpr, A).Ok());
  std::string Entered;
  // Keeps the rule name alone by cutting the six characters of "Enter " and the last two, a space
  // and one digit. "Enter Expr 1" has 12 characters, so 4 are kept. This works only while the
  // index has a single digit, which the one-character text guarantees.
  for (const std::string& E : A->Events)
    if (E.rfind("Enter ", 0) == 0) Entered += E.substr(6, E.size() - 8) + " ";
  // Every precedence level is entered even though the text has no operator. PredicateList is
  // entered as well, since an empty list still counts as a match of that rule.
  EXPECT_EQ(
      "Parse Expr ExprSingle OrExpr AndExpr ComparisonExpr StringConcatExpr RangeExpr AdditiveExpr "
      "MultiplicativeExpr UnionExpr IntersectExceptExpr InstanceofExpr TreatExpr CastableExpr CastExpr ArrowExpr "
      "UnaryExpr ValueExpr SimpleMapExpr PathExpr RelativePathExpr StepExpr AxisStep ForwardStep "
      "AbbrevForwardStep NodeTest NameTest PredicateList ",
      Entered);

  // A failed parse leaves the open rules without their Leave events.
  Ref<CyRecorder> F = New<CyRecorder>();
  EXPECT_FALSE(Parse(u"(1", xprExpr, F).Ok());
  EXPECT_EQ("Leave Expr 3", F->Events.back());  // the inner expression ends before ")" is missed
  // Enter and Leave pair up only when the parse succeeds. A listener that keeps a stack of open
  // rules cannot count on finding it empty after a failed parse.
  EXPECT_EQ(0, std::count(F->Events.begin(), F->Events.end(), "Leave Parse 3"));
  EXPECT_EQ(0, std::count_if(F->Events.begin(), F->Events.end(),
                             [](const std::string& E) { return E.rfind("Leave ParenthesizedExpr", 0) == 0; }));
}

TEST(XPath31Parser, ListenersFanOutInOrder) {
  std::vector<std::string> Log;
  Ref<CyRecorder> First = New<CyRecorder>("1:"), Second = New<CyRecorder>("2:");
  First->_Log = Second->_Log = &Log;
  Ref<CyXPath31ParserListeners> Both =
      New<CyXPath31ParserListeners>(std::vector<Ref<IyXPath31ParserListener>>{First, Second});
  ASSERT_TRUE(Parse(u".", xprExpr, Both).Ok());
  // Both listeners must have logged the same number of events. This has to be an ASSERT, because
  // the loop below indexes Log up to twice the size of First->Events.
  ASSERT_EQ(First->Events.size() * 2, Log.size());
  for (size_t I = 0; I < First->Events.size(); ++I) {
    EXPECT_EQ("1:" + First->Events[I], Log[2 * I]);
    EXPECT_EQ("2:" + First->Events[I], Log[2 * I + 1]);
  }
}

// An expected-tokens object taken before a match keeps what it held then.
TEST(XPath31Parser, ExpectedSetsTakenEarlierKeepTheirContents) {
  Ref<CyRecorder> R = New<CyRecorder>();
  // The parser is built by hand here because _Parser has to be set between construction and
  // Parse().
  Ref<CyXPath31Parser> Parser = New<CyXPath31Parser>(u"1 + 2", xprExpr, R);
  R->_Parser = Parser.get();
  Parser->Parse();
  ASSERT_TRUE(R->_Kept != nullptr);
  // Taken right after "1": then filled with what may follow "1".
  EXPECT_TRUE(R->_Kept->Find(X_Plus));
  EXPECT_TRUE(R->_Kept->Find(X_Div));
  EXPECT_FALSE(R->_Kept->Find(X_Comma));  // "," is expected only once "+" ends the additive expression
  EXPECT_FALSE(R->_Kept->Find(X_NumericLiteral));
  const Ref<IyXPath31ParserExpectedTokens> Final = Parser->getXPath31ExpectedTokens();
  // The final set has to be a different object. If the parser reused the one it had handed out,
  // _Kept would change under its holder as soon as the next token was matched.
  EXPECT_FALSE(Final.get() == R->_Kept.get());
  EXPECT_FALSE(Final->Find(X_Dollar));
  EXPECT_TRUE(Final->Find(X_Plus));
}

// The token type each rule gives the tokens it consumes.
TEST(XPath31Parser, TokenTypesOfMatchedTokens) {
  // The type comes from the rule that consumes the token, not from its spelling. In "1 - -2" the
  // first "-" is an operator and the second part of a number. In "[1, 2][1]" the first pair of
  // brackets builds an array and is xtBracket, the second is a predicate and is xtOperator. A "?"
  // can be an occurrence sign, part of a schema type name, an argument placeholder or a lookup
  // operator.
  const TyParseCase Cases[] = {
      {xprExpr, u"a", "a:xtNameTest"},
      {xprExpr, u"1 - -2", "1:xtNumber -:xtOperator -:xtNumber 2:xtNumber"},
      {xprExpr, u"for $i in 1 to 3 return $i",
       "for:xtKeyword $:xtVariable i:xtVariable in:xtKeyword 1:xtNumber to:xtOperator 3:xtNumber "
       "return:xtKeyword $:xtVariableRef i:xtVariableRef"},
      {xprSequenceType, u"element(*, xs:string?)",
       "element:xtItemType (:xtItemType *:xtNameTestNoScope ,:xtSymbol xs:string:xtSchemaTypeName "
       "?:xtSchemaTypeName ):xtItemType"},
      {xprSequenceType, u"xs:string?", "xs:string:xtSchemaAtomicOrUnionType ?:xtOccurrence"},
      {xprExpr, u"$x cast as xs:string?",
       "$:xtVariableRef x:xtVariableRef cast:xtOperator as:xtOperator xs:string:xtSchemaSimpleTypeName "
       "?:xtSchemaSimpleTypeName"},
      {xprExpr, u"f(?, 1)",
       "f:xtFunctionCall (:xtFunctionCall ?:xtFunctionCall ,:xtSymbol 1:xtNumber ):xtFunctionCall"},
      {xprExpr, u"map { 'a' : 1 }?a",
       "map:xtConstructor {:xtConstructor 'a':xtString ::xtSymbol 1:xtNumber }:xtConstructor ?:xtOperator "
       "a:xtKeySpecifier"},
      {xprExpr, u"[1, 2][1], (3)",
       "[:xtBracket 1:xtNumber ,:xtSymbol 2:xtNumber ]:xtBracket [:xtOperator 1:xtNumber ]:xtOperator "
       ",:xtOperator (:xtBracket 3:xtNumber ):xtBracket"},
      {xprExpr, u"function($a as item()) as xs:int {.}",
       "function:xtConstructor (:xtConstructor $:xtVariable a:xtVariable as:xtKeyword item:xtItemType "
       "(:xtItemType ):xtItemType ):xtConstructor as:xtKeyword xs:int:xtSchemaAtomicOrUnionType "
       "{:xtConstructor .:xtContextItem }:xtConstructor"},
      {xprExpr, u"fn:f#2 ! ..//@* => $g()",
       "fn:f:xtConstructor #:xtConstructor 2:xtNumber !:xtOperator ..:xtAxis //:xtSlash @:xtAxis *:xtNameTest "
       "=>:xtOperator $:xtVariableRef g:xtVariableRef (:xtFunctionCall ):xtFunctionCall"},
      {xprExpr, u"processing-instruction('x') | child::p:*",
       "processing-instruction:xtItemType (:xtItemType 'x':xtItemType ):xtItemType |:xtOperator child:xtAxis "
       ":::xtAxis p:*:xtNameTest"},
      {xprPattern30, u".[@x]", ".:xtContextItem [:xtOperator @:xtAxis x:xtNameTest ]:xtOperator"},
      {xprPattern30, u"child::a | @b", "child:xtAxis :::xtAxis a:xtNameTest |:xtOperator @:xtAxis b:xtNameTest"},
      {xprUnionExprP, u"$v/(a)[1]",
       "$:xtVariableRef v:xtVariableRef /:xtSlash (:xtConstructor a:xtNameTest ):xtConstructor [:xtOperator "
       "1:xtNumber ]:xtOperator"},
      {xprAVT, u"a{$x}b{}c", "a:xtAVT {:xtAVT $:xtVariableRef x:xtVariableRef }:xtAVT b:xtAVT {:xtAVT }:xtAVT c:xtAVT"},
  };
  ExpectParsedAs(Cases, TokenTypes);
}

TEST(XPath31Parser, RuleContextsNameTheRuleThatHoldsTheToken) {
  TyParsed P = Parse(u"f(a[1, 2])");
  ASSERT_TRUE(P.Ok());
  std::string Contexts;
  for (const TyXPath31Step& S : TokenSteps(P)) Contexts += CharToUTF8Lenient(S.RuleContext) + " ";
  // Each entry is the token's name with the innermost rule around it. The comma belongs to Expr
  // and not to Predicate, because "1, 2" is one sequence expression inside the brackets.
  EXPECT_EQ(
      "X_EQName_ALT_3[FunctionCall] X_LParenthesis[ArgumentList] X_EQName[NameTest] X_LSquareBracket[Predicate] "
      "X_NumericLiteral[Literal] X_Comma[Expr] X_NumericLiteral[Literal] X_RSquareBracket[Predicate] "
      "X_RParenthesis[ArgumentList] ",
      Contexts);
  // The full step list also holds steps that are not tokens of the text and that TokenSteps leaves
  // out, such as this X_BOF under the start rule.
  EXPECT_EQ(u"X_BOF[Expr]", P.Parser->getXPath31Steps()[2].RuleContext);
}

TEST(XPath31Parser, StartRuleOutsideTheSixEndsTheProcess) {
  // Ending the process is the expected result, so GoogleTest runs the block in a child process and
  // checks its exit code. The host is built inside the block, so it exists only in that child.
  EXPECT_EXIT(
      {
        RecordingUIHost Host;
        Parse(u"$a", xprParamList);
      },
      ::testing::ExitedWithCode(TerminatorExitCode), "");
}

// Nesting deeper than the stack allows is a clear error, on any thread.
TEST(XPath31Parser, DeepNestingIsAnErrorNotACrash) {
  // Builds Depth openings, a "1" and Depth closings: "(" and ")" with depth 2 give "((1))". An
  // empty Close leaves every level open.
  const auto Nested = [](const char16_t* Open, const char16_t* Close, int Depth) {
    String Text;
    for (int I = 0; I < Depth; ++I) Text += Open;
    Text += u"1";
    for (int I = 0; I < Depth; ++I) Text += Close;
    return Text;
  };
  // 60 levels are modest nesting and must still parse; 100000 levels must give the message and not
  // exhaust the stack.
  EXPECT_TRUE(Parse(Nested(u"(", u")", 60)).Ok());
  EXPECT_TRUE(Parse(Nested(u"[", u"]", 60)).Ok());
  for (const String& Text : {Nested(u"(", u")", 100000), Nested(u"[", u"]", 100000), Nested(u"f(", u")", 100000),
                             Nested(u"if(1)then ", u" else 2", 100000), Nested(u"-(", u")", 100000)})
    EXPECT_EQ(u"Expression too deeply nested.", Parse(Text).Error);
  EXPECT_EQ(u"Expression too deeply nested.", Parse(Nested(u"(", u")", 100000), xprUnionExprP).Error);
  // The closing parentheses are missing here as well, but the depth is reached first, so its
  // message is the one reported.
  EXPECT_EQ(u"Expression too deeply nested.", Parse(Nested(u"(", u"", 100000)).Error);
  // Unary signs and operators in a row do not nest.
  EXPECT_TRUE(Parse(String(200000, u'-') + u"1").Ok());

  // A thread with a small stack.
  struct TyArgs {
    String Text;
    String Error;
  } Args{Nested(u"(", u")", 100000), {}};
  // pthread is used directly because std::thread offers no way to choose the stack size. 1 << 20
  // bytes is 1 MiB, so the depth limit has to follow the stack of the running thread and cannot be
  // a fixed count tuned for the main thread.
  pthread_attr_t Attr;
  pthread_attr_init(&Attr);
  pthread_attr_setstacksize(&Attr, 1 << 20);
  pthread_t Thread;
  ASSERT_EQ(0, pthread_create(
                   &Thread, &Attr,
                   [](void* P) -> void* {
                     // Args lives on the stack of the test function and is shared with the thread.
                     // That works because the test joins the thread before it reads Error or
                     // returns.
                     auto* A = static_cast<TyArgs*>(P);
                     A->Error = Parse(A->Text).Error;
                     return nullptr;
                   },
                   &Args));
  pthread_join(Thread, nullptr);
  pthread_attr_destroy(&Attr);
  EXPECT_EQ(u"Expression too deeply nested.", Args.Error);
}
}  // namespace

namespace {
// Takes every event and does nothing with it.
class CyQuietListener : public CyObject, public virtual IyXPath31ParserListener {
 public:
  // Only the presence of this listener matters: the parser then runs with a listener attached,
  // while nothing else differs from a run without one.
  void EnterRule(StringView, Integer) override {}
  void LeaveRule(StringView, Integer) override {}
  void Match(PyXPath31Step, PyXPath31Step, PyXPath31Step) override {}
};

// Message, error step, expected tokens and token types of one parse.
std::string Outcome(TyParsed& P) {
  // Packs the outcome into one string so that two parses can be compared with a single check.
  // Tokens and types are written as numbers, with every type of a token listed, because a token
  // may be expected with more than one.
  std::string Out = CharToUTF8Lenient(P.Error) + "|" + std::to_string(P.Parser->getXPath31ErrorStep().PHead) + "|";
  const Ref<IyXPath31ParserExpectedTokens> E = P.Parser->getXPath31ExpectedTokens();
  const Ref<IyXPath31ParserExpectedTokenTypes> T = P.Parser->getXPath31ExpectedTokenTypes();
  for (Integer I = 0; I < E->getCount(); ++I) {
    const TyXPath31Token Token = E->getXPath31Tokens(I);
    Out += std::to_string(Token) + ":";
    for (int Type = 0; Type < XPath31TokenTypeCount; ++Type)
      if (T->Find(Token, TyXPath31TokenType(Type))) Out += std::to_string(Type) + ",";
  }
  return Out;
}

// Both sides of a comparison are string concatenations: "||" binds tighter
// than "=", with a listener following the parse or without one, and a second
// comparison cannot follow the first.
TEST(XPath31Parser, AComparisonTakesAConcatenationOnEitherSide) {
  const char* Contexts =
      "a:X_EQName[NameTest] =:X_Equal[GeneralComp] b:X_EQName[NameTest] "
      "||:X_VBarVBar[StringConcatExpr] c:X_EQName[NameTest]";
  for (const bool WithListener : {false, true}) {
    SCOPED_TRACE(WithListener);
    // A null listener stands for a parse that nobody follows. Each text below is parsed both ways,
    // since the parser may take a different path in the two cases.
    auto Listener = WithListener ? Ref<IyXPath31ParserListener>(New<CyQuietListener>()) : nullptr;
    TyParsed P = Parse(u"a = b || c", xprExpr, Listener);
    ASSERT_TRUE(P.Ok()) << CharToUTF8Lenient(P.Error);
    std::string Out;
    for (const TyXPath31Step& S : TokenSteps(P))
      Out += (Out.empty() ? "" : " ") + CharToUTF8Lenient(S.XPath31TokenText) + ":" + CharToUTF8Lenient(S.RuleContext);
    // The "||" sits in StringConcatExpr and the "=" in GeneralComp, so the text was read as a = (b
    // || c). The other reading, (a = b) || c, is not possible in this grammar.
    EXPECT_EQ(Contexts, Out);
    EXPECT_TRUE(Parse(u"a || b eq c || d || e", xprExpr, Listener).Ok());
    EXPECT_TRUE(Parse(u"a || b is c", xprExpr, Listener).Ok());
    // The right side "b || c" is complete when the second "=" arrives, and a comparison takes only
    // one operator, so that "=" is the error.
    EXPECT_EQ(u"Unexpected \"=\".", Parse(u"a = b || c = d", xprExpr, Listener).Error);
  }
}

// The parser takes shortcuts when no listener follows it; the outcome is
// the same, wherever in the text it stops.
TEST(XPath31Parser, OutcomeDoesNotDependOnAListener) {
  const StringView Texts[] = {
      u"for $i in (1, 2)[. gt 1] return $i * 2 + f($i, ?) => g()",
      u"some $x in //a/@b satisfies $x castable as xs:int? and not($x instance of element(a, t?)+)",
      u"let $m := map { 'a' : [1, 2], 'b' : array { 3 } } return $m?a?1 || $m('b')?*",
      u"function($a as item()*, $b) as xs:string { string-join(($a, $b), ' ') }(1, 2) ! (. treat as xs:int)",
      u"if (a/b[1] << c) then -+1 to 3 else ..//processing-instruction('p') union child::x:y except @*:z",
      u"$f instance of function(map(xs:string, item()), array(*)) as empty-sequence()"};
  const TyXPath31ParserRule Rules[] = {xprExpr, xprPattern30, xprSequenceType, xprAVT};
  for (StringView Text : Texts)
    for (size_t Cut = 0; Cut <= Text.size(); ++Cut)
      for (TyXPath31ParserRule Rule : Rules) {
        // Each text is cut at every length from 0 to its full size, so the parse stops in the
        // middle of names, strings and open constructs too. Every prefix is tried with four start
        // rules, most of which do not fit the text, to reach many different error places.
        const StringView Prefix = Text.substr(0, Cut);
        TyParsed Quiet = Parse(Prefix, Rule), Followed = Parse(Prefix, Rule, New<CyQuietListener>());
        // The prefix and the rule are printed because a bare difference between two outcome
        // strings would not show which input caused it.
        ASSERT_EQ(Outcome(Quiet), Outcome(Followed)) << CharToUTF8Lenient(String(Prefix)) << " rule " << int(Rule);
        ASSERT_EQ(TokenTypes(Quiet), TokenTypes(Followed)) << CharToUTF8Lenient(String(Prefix));
      }
  // Nesting is limited the same way.
  const String Deep = String(50000, u'(') + u"1" + String(50000, u')');
  EXPECT_EQ(u"Expression too deeply nested.", Parse(Deep, xprExpr, New<CyQuietListener>()).Error);
}
}  // namespace
