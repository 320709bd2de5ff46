// The focus and template parse listeners over real parses: the paths
// recorded at name tests, axes, slashes and "!", and the tails of templates.
#include <gtest/gtest.h>

#include <string>

#include "Completion/XPath31ParserListenerXMLFocus_y.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"

namespace {

// The recorded paths of one parse, joined by " | ".
std::string FocusPathsOf(const std::string& Text) {
  const String T = UTF8ToCharStrict(Text);
  const Ref<IyFastStringList> Fors = New<CyFastStringList>();
  const auto Parser = New<CyXPath31Parser>(T, xprExpr, New<CyXPath31ParserListenerXMLFocus>(T, Fors));
  try {
    Parser->Parse();
  } catch (const Exception&) {
    // A half-typed expression fails to parse; the listener's findings are what is looked at.
  }
  std::string R;
  for (Integer I = 0; I < Fors->getCount(); ++I) R += (I ? " | " : "") + CharToUTF8Lenient(Fors->getValues(I));
  return R;
}

TEST(XPathFocusListener, RecordsThePathAtEveryNameTestAxisSlashAndMap) {
  struct {
    const char* Text;
    const char* Paths;
  } const Cases[] = {
      {"a/b[c/d", "a | a/ | a/b | a/b/c | a/b/c/ | a/b/c/d"},
      {"a[/x/y", "a | / | /x | /x/ | /x/y"},  // an absolute path inside a predicate starts over
      {"a ! b", "a | a ! | a ! b"},
      {"//p/child::q", "// | //p | //p/ | //p/child:: | //p/child::q"},
      {"a/b/ NAMETEST", "a | a/ | a/b | a/b/ | a/b/ NAMETEST"},
      {"$x/ NAMETEST", "$x/ | $x/ NAMETEST"},
      {"f(a/b, c/ NAMETEST", "a | a/ | a/b | c | c/ | c/ NAMETEST"},
      {"a[b][c/ NAMETEST", "a | a/b | a[b]/c | a[b]/c/ | a[b]/c/ NAMETEST"},  // an earlier predicate stays
      {"1 + 2", ""},
      {"a/@ NAMETEST", "a | a/ | a/@ NAMETEST"},
  };
  for (const auto& C : Cases) EXPECT_EQ(FocusPathsOf(C.Text), C.Paths) << C.Text;
}

TEST(XPathFocusListener, NeverRaisesOutOfAParseOfBrokenOrOddTexts) {
  for (const char* Text : {"", "/", "a/[", "a]]b", "(a/b", "a!!b", "..//..", "a/b/ NAMETEST NAMETEST",
                           "for $x in a/b return $x/ NAMETEST", "'unclosed/ NAMETEST"})
    EXPECT_NO_THROW(FocusPathsOf(Text)) << Text;
}

TEST(XPathTemplateFinder, TailOfTheExpressionThatBeginsAtTheHead) {
  struct {
    const char* Text;
    Integer Head;
    Integer Tail;
  } const Cases[] = {
      {"if (a) then b else c, 1", 1, 21},                       // the comma after the whole if
      {"if (a) then b", 1, 14},                                 // broken off before the else: length + 1
      {"if (a) then b else c, 1", 2, 24},                       // no token starts there
      {"for $x in a return $x, 2", 1, 22},                      // for
      {"1, let $y := 2 return $y + 1, 3", 4, 29},               // let in the middle
      {"some $v in a satisfies $v", 1, 26},                     // the end of the text
      {"(if (a) then (if (b) then 1 else 2) else 3)", 15, 35},  // the inner if only: its ")"
  };
  for (const auto& C : Cases)
    EXPECT_EQ(FindXPath31TemplateTail(UTF8ToCharStrict(C.Text), C.Head), C.Tail) << C.Text << " @" << C.Head;
}

}  // namespace
