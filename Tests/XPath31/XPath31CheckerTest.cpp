/*
 * Checks the errors reported for faulty XPath texts, first from a checker alone and then through
 * the cache in front of it. Check gives columns counted within the text and leaves the lines at
 * -1, while Improve combines such columns with an earlier report and the document's lines to get a
 * real line and column. The cache keeps one item per rule and text. Each caller gets an error with
 * its own identifiers, while the location stored in the item is shared. The last tests cover
 * eviction at a small bound and many threads using the same cache.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "IO/URL_y.h"
#include "XPath31/XPath31CheckerWithCache_y.h"
#include "XPath31TestUtil.h"

namespace {
using namespace XPath31Test;

// The empty reason doubles as the expected verdict, and the columns of such a case are not
// compared. Column is the token's first character, counted from 1, and Column2 the one just past
// its end.
struct TyCheckCase {
  const char16_t* Text;
  TyXPath31ParserRule Rule;
  const char16_t* Reason;  // empty: valid
  Integer Column, Column2;
};

TEST(XPath31Checker, ErrorsAtTheOffendingToken) {
  // In "a[1] b" the "b" is the sixth character, hence 6 and 7. In the last case "\r" and "\n"
  // count one each: 3 characters, 4 for the breaks and 2 spaces put the ")" at 10.
  const TyCheckCase Cases[] = {
      {u"1 +", xprExpr, u"Unexpected end.", 3, 4},  // at the token before the end
      {u"(: x", xprExpr, u"Unterminated comment.", 1, 5},
      {u"   ", xprSequenceType, u"", 0, 0},
      {u"\r\n\t ", xprPattern30, u"", 0, 0},
      {u"(: note :)", xprExpr, u"Unexpected end.", 1, 1},  // the last begin step
      {u"a[1] b", xprExpr, u"Unexpected \"b\".", 6, 7},
      {u"xs:integer+", xprSequenceType, u"", 0, 0},
      {u"{1 +}", xprAVT, u"Unexpected \"}\".", 5, 6},
      // Columns count from the start of the text, across its line breaks.
      {u"1 +\r\n\r\n  )", xprExpr, u"Unexpected \")\".", 10, 11},
  };
  for (const auto& C : Cases) {
    auto Checker = New<CyXPath31Checker>(C.Text, C.Rule);
    // The error goes in non-null, so a valid text passes only if Check clears it.
    Ref<IyXMLErr> Err = New<CyXMLErr>(u"stale");
    const bool Valid = Checker->Check(u"doc", u"ID", Err);
    const std::string Name = CharToUTF8Lenient(String(C.Text));
    if (*C.Reason == 0) {
      EXPECT_TRUE(Valid) << Name;
      EXPECT_EQ(Err, nullptr) << Name;
      continue;
    }
    ASSERT_FALSE(Valid) << Name;
    // This must stop the test, since the lines below dereference the error.
    ASSERT_NE(Err, nullptr) << Name;
    EXPECT_EQ(Err->getReason(), C.Reason) << Name;
    EXPECT_EQ(Err->getReasonDoc(), u"doc");
    EXPECT_EQ(Err->getReasonID(), u"ID");
    EXPECT_EQ(Err->getSeverity(), errError);
    Ref<IyXMLLocation> L = Err->getLocation();
    // Check knows no document, so the location has a placeholder URL and no lines; only the
    // columns carry the position.
    EXPECT_EQ(L->getURL(), PlaceholderFileURL()->getToStr()) << Name;
    EXPECT_EQ(L->getLine(), -1);
    EXPECT_EQ(L->getLine2(), -1);
    EXPECT_EQ(L->getLinepos(), C.Column) << Name;
    EXPECT_EQ(L->getLinepos2(), C.Column2) << Name;
  }
}

TEST(XPath31Checker, BlankTextIsNotParsed) {
  // Spaces alone count as valid even where an expression is expected, whereas a text holding only
  // a comment fails with "Unexpected end.".
  auto Checker = New<CyXPath31Checker>(u"  ", xprExpr);
  Ref<IyXMLErr> Err;
  EXPECT_TRUE(Checker->Check(u"", u"", Err));
  // Only the parser's first scanned steps, no token consumed.
  for (const TyXPath31Step& S : Checker->getXPath31Steps()) EXPECT_TRUE(S.RuleContext.empty());
}

TEST(XPath31Checker, ImproveMapsTheErrorToDocumentLines) {
  // Twenty lines of 40 characters, but line 10 has 25 and line 11 has 30.
  auto Lines = New<TxTextItems>();
  Lines->InsertAtEnd(20);
  // The lines hold nothing but "x", so the mapping cannot find the expression in them and has to
  // work from their lengths.
  for (Integer L = 1; L <= 20; ++L) Lines->getItems(L)->TextUTF16.New(String(L == 10 ? 25 : L == 11 ? 30 : 40, u'x'));
  auto Processor = New<CyProcessorInfo>(u"P", u"P 1");
  auto At = New<CyXMLLocation>(u"file:///d.xsl", 10, 20);
  // The reason, document and identifier here must be replaced, while URL, processor and severity
  // must survive. The warning severity shows the last, because the checker's own errors have
  // errError.
  Ref<IyXMLErr> Reported = New<CyXMLErr>(Processor, At, u"Syntax error", u"old", u"OLD", nullptr, errWarning);
  // Positions 1-6 on line 10 (columns 20-25), 7-8 the line break, 9 on
  // line 11 column 1: the error token ")" at position 10 is line 11, column 2.
  auto Checker = New<CyXPath31Checker>(u"a[1] +\r\n1)", xprExpr);
  Ref<IyXMLErr> Better = Checker->Improve(u"doc", u"XPST0003", Lines, Reported);
  ASSERT_NE(Better, Reported);
  EXPECT_EQ(Better->getReason(), u"Unexpected \")\".");
  EXPECT_EQ(Better->getReasonDoc(), u"doc");
  EXPECT_EQ(Better->getReasonID(), u"XPST0003");
  EXPECT_EQ(Better->getReasonParameters(), nullptr);
  EXPECT_EQ(Better->getSeverity(), errWarning);
  EXPECT_EQ(Better->getProcessorInfo(), Processor);
  Ref<IyXMLLocation> L = Better->getLocation();
  EXPECT_EQ(L->getURL(), u"file:///d.xsl");
  EXPECT_EQ(L->getLine(), 11);
  EXPECT_EQ(L->getLinepos(), 2);
  EXPECT_EQ(L->getLine2(), 11);
  EXPECT_EQ(L->getLinepos2(), 3);
  // An error on the first line stays there; a valid text keeps the report.
  EXPECT_EQ(New<CyXPath31Checker>(u"1 +", xprExpr)->Improve(u"", u"", Lines, Reported)->getLocation()->getLinepos(),
            22);
  EXPECT_EQ(New<CyXPath31Checker>(u"1 + 2", xprExpr)->Improve(u"", u"", Lines, Reported), Reported);
}

TEST(XPath31CheckerWithCache, OneItemPerRuleAndTextWithCallersOwnReasons) {
  auto Cache = New<CyXPath31CheckerWithCache>();
  Ref<IyXMLErr> A, B;
  TyXPath31Steps StepsA, StepsB;
  EXPECT_FALSE(Cache->Check(u"", u"first", u"1 +", xprExpr, A, StepsA));
  EXPECT_FALSE(Cache->Check(u"d", u"second", u"1 +", xprExpr, B, StepsB));
  // The document and identifier are not part of the key: both calls above share one item.
  EXPECT_EQ(Cache->getCount(), 1);
  ASSERT_NE(A, B);
  EXPECT_EQ(A->getReasonID(), u"first");
  EXPECT_EQ(B->getReasonID(), u"second");
  EXPECT_EQ(B->getReasonDoc(), u"d");
  EXPECT_EQ(A->getReason(), B->getReason());
  EXPECT_EQ(A->getLocation()->getLinepos(), B->getLocation()->getLinepos());
  // The failed parse still hands out the steps it scanned, as offsets.
  ASSERT_GE(StepsA.size(), 5u);
  EXPECT_EQ(StepsA[3].XPath31TokenText, u"1");
  // These offsets count from 0 with an exclusive end: the "+" is 2 to 3 here, but column 3 in the
  // error.
  EXPECT_EQ(StepsA[4].PHead, 2);
  EXPECT_EQ(StepsA[4].PTail, 3);
  EXPECT_TRUE(Cache->Check(u"", u"", u"a", xprExpr, A));
  EXPECT_EQ(A, nullptr);
  EXPECT_TRUE(Cache->Check(u"", u"", u"a", xprSequenceType, A));
  // The three items are "1 +" and "a" as expressions, and "a" again as a sequence type. The next
  // check adds "b", so the count has to be taken first.
  EXPECT_EQ(Cache->getCount(), 3);
  EXPECT_EQ(Cache->FindOrInsert(u"a", xprExpr)->CompareToObject(Cache->FindOrInsert(u"b", xprExpr)), -1);
  EXPECT_EQ(GetXPath31CheckerWithCache(), GetXPath31CheckerWithCache());
}

TEST(XPath31CheckerWithCache, BoundedLeastRecentlyUsedWithTheSameResults) {
  auto Cache = New<CyXPath31CheckerWithCache>(3);
  Ref<IyXMLErr> Err;
  // Kept so that a later lookup can prove by identity that this item was never evicted.
  auto First = Cache->FindOrInsert(u"1 +", xprExpr);
  Cache->Check(u"", u"", u"1 +", xprExpr, Err);
  Cache->Check(u"", u"", u"2", xprExpr, Err);
  Cache->Check(u"", u"", u"3", xprExpr, Err);
  Cache->Check(u"", u"", u"1 +", xprExpr, Err);  // used again: "2" is now the oldest
  Cache->Check(u"", u"", u"4", xprExpr, Err);
  EXPECT_EQ(Cache->getCount(), 3);
  EXPECT_EQ(Cache->FindOrInsert(u"1 +", xprExpr), First);
  // Adding "2" again pushes out "3", by now the oldest, so "1 +" is still there for the check
  // below.
  auto Second = Cache->FindOrInsert(u"2", xprExpr);
  EXPECT_FALSE(Second->getIsChecked());  // evicted, made anew
  EXPECT_FALSE(Cache->Check(u"", u"X", u"1 +", xprExpr, Err));
  EXPECT_EQ(Err->getReason(), u"Unexpected end.");
  EXPECT_EQ(Err->getLocation()->getLinepos(), 3);
}

// Many threads asking for a few texts at once: each item is checked once
// (every caller shares the one stored location), every caller gets its own
// reason identifier, and the bound holds while one-off texts push items out.
TEST(XPath31CheckerWithCache, ConcurrentCallers) {
  auto Shared = New<CyXPath31CheckerWithCache>();
  auto Small = New<CyXPath31CheckerWithCache>(64);
  const String Texts[] = {u"1 +", u"a/b[c]", u"for $x in 1 return", u"map{1:2}", u"(: x"};
  std::atomic<int> Wrong{0};
  // Each thread writes only its own row, and the rows are compared after the join, so no lock is
  // needed. The pointers serve only as identities.
  IyXMLLocation* Seen[8][5] = {};
  std::vector<std::thread> Threads;
  for (int T = 0; T < 8; ++T)
    Threads.emplace_back([&, T] {
      const String Id = u"T" + String(1, char16_t(u'0' + T));
      for (int I = 0; I < 400; ++I) {
        const int K = (I + T) % 5;
        Ref<IyXMLErr> Err;
        TyXPath31Steps Steps;
        const bool Valid = Shared->Check(u"", Id, Texts[K], xprExpr, Err, Steps);
        // Only "a/b[c]" and "map{1:2}" parse; the other three end too early or leave a comment
        // open.
        const bool Expected = K == 1 || K == 3;
        // Threads count their mistakes in the atomic, and the main thread does the one expectation
        // at the end. Failed parses must hand out their steps too.
        if (Valid != Expected || (Err && Err->getReasonID() != Id) || Steps.size() < 4) ++Wrong;
        if (Err) {
          if (Seen[T][K] == nullptr) Seen[T][K] = Err->getLocation().get();
          if (Seen[T][K] != Err->getLocation().get()) ++Wrong;
        }
        if (Small->Check(u"", Id, Texts[K], xprExpr, Err) != Expected) ++Wrong;
        // Letter and thread digit give texts such as "xa0": 26 for each of 8 threads, 208 in all,
        // against a bound of 64.
        Small->Check(u"", u"", u"x" + String(1, char16_t(u'a' + (I % 26))) + String(1, char16_t(u'0' + T)), xprExpr,
                     Err);
      }
    });
  for (auto& T : Threads) T.join();
  EXPECT_EQ(Wrong.load(), 0);
  // Only the failing texts have a location; the entries for 1 and 3 stay null.
  for (int K : {0, 2, 4})
    for (int T = 1; T < 8; ++T) EXPECT_EQ(Seen[T][K], Seen[0][K]) << K;
  EXPECT_EQ(Shared->getCount(), 5);
  EXPECT_LE(Small->getCount(), 64);
}
}  // namespace
