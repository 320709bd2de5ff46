/*
 * The tests attach a CyXPath31ParserListenerRules to a parse and check what it reports for one
 * caret position: Arity, Head and Tail. Positions are 1-based, and Tail is one past the
 * construct's last character. The fields start at -1, so three -1 values mean that no answer was
 * given for that caret.
 */
#include <gtest/gtest.h>

#include "XPath31/XPath31ParserListenerRules_y.h"
#include "XPath31TestUtil.h"

namespace {
using namespace XPath31Test;

struct TyRuleAnswer {
  Integer Arity = -1, Head = -1, Tail = -1;
};

// The listener is handed A's fields and fills them in while Parse runs, so A has to outlive the
// parse. The parse result is dropped: a text that fails to parse is judged by its answer alone.
TyRuleAnswer XPath31ListenerRulesAsk(StringView Text, Integer Caret, TyXPath31ParserRule Rule = xprExpr) {
  TyRuleAnswer A;
  auto Listener = New<CyXPath31ParserListenerRules>(Caret, A.Arity, A.Head, A.Tail);
  Parse(Text, Rule, Listener);
  return A;
}

// Every caret position of a text, with the answer expected there.
TEST(XPath31ListenerRules, ConcatAnswersFromItsFirstCharacterToItsClosingParenthesis) {
  const String Text = u"concat('a', 'b', 'c')";
  const Integer Length = Integer(Text.size());
  // The text has 21 characters, so the loop also tries 0 and 22, one place outside each end, where
  // the fields must keep their -1.
  for (Integer Caret = 0; Caret <= Length + 1; ++Caret) {
    const TyRuleAnswer A = XPath31ListenerRulesAsk(Text, Caret);
    if (Caret >= 1 && Caret <= Length) {
      EXPECT_EQ(A.Arity, 3) << Caret;
      EXPECT_EQ(A.Head, 1) << Caret;
      EXPECT_EQ(A.Tail, Length + 1) << Caret;
    } else {
      EXPECT_EQ(A.Arity, -1) << Caret;
      EXPECT_EQ(A.Head, -1) << Caret;
      EXPECT_EQ(A.Tail, -1) << Caret;
    }
  }
}

// In "f(g(1), 2)" the inner call spans positions 3 to 6, so caret 5 gives head 3 and tail 7. Caret
// 7 has left it and gets the outer call, 1 and 11. Constructs without a counted list, such as for
// and if, answer arity 0, and a map counts its entries, not its keys and values.
TEST(XPath31ListenerRules, InnermostConstructContainingTheCaret) {
  struct {
    const char16_t* Text;
    Integer Caret;
    Integer Arity, Head, Tail;
    TyXPath31ParserRule Rule = xprExpr;
  } const Cases[] = {
      {u"f(g(1), 2)", 3, 1, 3, 7},    // on g: the inner call
      {u"f(g(1), 2)", 5, 1, 3, 7},    // on its argument
      {u"f(g(1), 2)", 7, 2, 1, 11},   // on the comma: the outer call
      {u"f(g(1), 2)", 9, 2, 1, 11},   // on 2
      {u"f(g(1), 2)", 10, 2, 1, 11},  // on the closing parenthesis
      {u"1 + 2", 3, -1, -1, -1},
      {u"for $x in (1, 2) return $x", 1, 0, 1, 27},
      {u"for $x in (1, 2) return $x", 18, 0, 1, 27},
      {u"map{1:2, 3:4}", 5, 2, 1, 14},
      {u"map{1:2, 3:4}", 10, 2, 1, 14},
      {u"[1, (2, 3), 4]", 6, 3, 1, 15},  // a sequence is one member
      {u"array{1, 2}", 7, 2, 1, 12},
      {u"function($a, $b) { $a }", 20, 2, 1, 24},
      {u"if (f()) then 1 else 2", 14, 0, 1, 23},
      {u"if (f()) then 1 else 2", 5, 0, 5, 8},  // f() has no arguments
      {u"some $x in 1 satisfies $x", 12, 0, 1, 26},
      {u"let $a := 1 return $a", 20, 0, 1, 22},
      {u"element(a, b)", 3, 1, 1, 14},
      {u"document-node(element(a))", 2, 1, 1, 26},
      {u"attribute(*)", 11, 1, 1, 13},
      {u"function(xs:int, xs:string) as item()", 5, 3, 1, 38, xprSequenceType},  // the result type counts too
      {u"f(1, ", 2, -1, -1, -1},                                                 // the call never completes
      {u"key('k', 1)", 3, 2, 1, 12, xprPattern30},
  };
  for (const auto& C : Cases) {
    const TyRuleAnswer A = XPath31ListenerRulesAsk(C.Text, C.Caret, C.Rule);
    EXPECT_EQ(A.Arity, C.Arity) << CharToUTF8Lenient(String(C.Text)) << " @" << C.Caret;
    EXPECT_EQ(A.Head, C.Head) << CharToUTF8Lenient(String(C.Text)) << " @" << C.Caret;
    EXPECT_EQ(A.Tail, C.Tail) << CharToUTF8Lenient(String(C.Text)) << " @" << C.Caret;
  }
}

TEST(XPath31ListenerRules, OwnRegistrationCountsAnArrowArgumentList) {
  TyRuleAnswer A;
  auto Listener = New<CyXPath31ParserListenerRules>(8, A.Arity, A.Head, A.Tail, false);
  // The pair names the construct to report and the part to count in it. It has to be added before
  // Parse starts.
  Listener->Add(xprArgumentList, {xprArgument});
  // "$s => f(1, 2)": the argument list starts at position 8.
  Parse(u"$s => f(1, 2)", xprExpr, Listener);
  EXPECT_EQ(A.Arity, 2);
  // The head is the "(" at 8 and not the "f" at 7, because the argument list is registered here
  // and not the call.
  EXPECT_EQ(A.Head, 8);
  EXPECT_EQ(A.Tail, 14);
}
}  // namespace
