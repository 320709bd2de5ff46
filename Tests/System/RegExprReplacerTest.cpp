#include <gtest/gtest.h>

#include "System/RegExprReplacer_y.h"
#include "System/Utf_y.h"

namespace {

struct TyRegExprOutcome {
  bool Replaced = false;
  String Text;
  Int64 Count = -1;
};

TyRegExprOutcome RegExprReplace(StringView Text, StringView What, StringView With, TyArrayOfInt64* Markers = nullptr,
                                Int64 Head = 0, Int64 Tail = -1) {
  Ref<IyReplacer> R = New<CyRegExprReplacer>(What, With, true, u"\n");
  Ref<IyFIFO> FIFO;
  TyArrayOfInt64 None;
  TyRegExprOutcome O;
  const Int64 N = Int64(Text.size());
  O.Replaced = R->Replace(Text.data(), N, Head, Tail < 0 ? N : Tail, FIFO, Markers ? *Markers : None, O.Count);
  O.Text = FIFO ? String(reinterpret_cast<const Char*>(FIFO->getReaderP()), FIFO->getReaderCount() / 2) : String(Text);
  return O;
}

TEST(RegExprReplacer, ReplacementGrammar) {
  // Pattern with two groups, the first named "first"; subject "ab".
  const struct {
    const char16_t* With;
    const char16_t* Result;
  } Cases[] = {
      {u"[$0]", u"[ab]"},
      {u"$2$1", u"ba"},
      {u"$1x", u"ax"},
      {u"$$1", u"$1"},
      {u"$x", u"$x"},
      {u"$", u"$"},
      {u"${first}", u"a"},
      {u"\\g<first>", u"a"},
      {u"\\0\\2", u"abb"},
      {u"\\r\\n|\\n|\\R", u"\n|\n|\n"},
      {u"\\n\\r", u"\n\n"},
      {u"\\.\\\\", u".\\"},
      {u"\\t", u"\t"},
      {u"\\x241", u"a"},
      {u"\\x5C", u"\\"},
      {u"x\\x00y", u"x"},
      {u"\\x{41}\\x0a", u"A\n"},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(C.Result, RegExprReplace(u"ab", u"(?<first>a)(b)", C.With).Text) << CharToUTF8Lenient(C.With);

  const struct {
    const char16_t* With;
    Integer Offset;
    const char16_t* Message;
  } Errors[] = {
      {u"x$12", 1, u"Subpattern does not exist: $12."},
      {u"\\3", 0, u"Subpattern does not exist: \\3."},
      {u"${none}", 0, u"Subpattern does not exist: ${none}."},
      {u"ab\\g<none>", 2, u"Subpattern does not exist: \\g<none>."},
      {u"x${first", 1, u"Syntax error: ${first."},
      {u"x\\g", 1, u"Syntax error: \\g."},
      {u"\\g<first", 0, u"Syntax error: \\g<first."},
      {u"ab\\", 2, u"Incomplete token."},
      {u"\\x4-", 0, u"Unsupported code point."},
      {u"ab\\x{}", 2, u"Unsupported code point."},
      // The offset is in the text as written, before code points.
      {u"\\x41\\x{42}$9", 10, u"Subpattern does not exist: $9."},
  };
  for (const auto& E : Errors) {
    try {
      New<CyRegExprReplacer>(u"(?<first>a)(b)", E.With, true, u"\n");
      ADD_FAILURE() << "no error for " << CharToUTF8Lenient(E.With);
    } catch (const ReplaceWithException& X) {
      EXPECT_EQ(E.Offset, X.getOffset()) << CharToUTF8Lenient(E.With);
      EXPECT_EQ(E.Message, X.Message()) << CharToUTF8Lenient(E.With);
    }
  }
}

TEST(RegExprReplacer, EachSearchSeesTheTextReplacedBeforeIt) {
  EXPECT_EQ(u"", RegExprReplace(u"aaa", u"^a", u"").Text);
  EXPECT_EQ(3, RegExprReplace(u"aaa", u"^a", u"").Count);
  EXPECT_EQ(u"aaaa", RegExprReplace(u"abbb", u"(?<=a)b", u"a").Text);
  EXPECT_EQ(u"bbb", RegExprReplace(u"aaa", u"a", u"b").Text);
  // Line-break escapes match across lines in a whole-text replacement.
  EXPECT_EQ(u"x-y", RegExprReplace(u"xa\nby", u"a\\x0Ab", u"-").Text);
  EXPECT_EQ(u"x-y", RegExprReplace(u"xa\r\nby", u"a\\x{000d}\\x{000a}b", u"-").Text);
  // An empty match ends the replacing; nothing replaced leaves all alone.
  EXPECT_FALSE(RegExprReplace(u"abc", u"x*", u"-").Replaced);
  // Only the interval is replaced; characters before it are context.
  EXPECT_EQ(u"ba bA", RegExprReplace(u"ba ba", u"(?<=b)a", u"A", nullptr, 4, 5).Text);
}

TEST(RegExprReplacer, OnlyTheLast128ReplacedCharactersAreContext) {
  // The replacement of "x" is 127 or 128 characters long and starts with
  // "m"; the look-behind of the next search wants that "m" 128 characters
  // back.
  const String Pattern = u"x|(?<=m.{127})y";
  for (int Len : {127, 128, 129}) {
    const String With = u"m" + String(size_t(Len - 1), u'-');
    Ref<IyReplacer> R = New<CyRegExprReplacer>(Pattern, With, true, u"\n");
    const String T = u"xy";
    Ref<IyFIFO> FIFO;
    TyArrayOfInt64 M;
    Int64 Count = 0;
    ASSERT_TRUE(R->Replace(T.data(), 2, 0, 2, FIFO, M, Count));
    // With 127 characters the "m" is 127 back, too close; with 128 it is
    // exactly in view; with 129 it has left the window.
    EXPECT_EQ(Len == 128 ? 2 : 1, Count) << Len;
  }
}

TEST(RegExprReplacer, MarkersAndCountingPass) {
  TyArrayOfInt64 M{0, 1, 2, 3, 5, 6};
  //                               0123456
  TyRegExprOutcome O = RegExprReplace(u"abbcbbc", u"b+", u"X", &M);
  EXPECT_EQ(u"aXcXc", O.Text);
  EXPECT_EQ((TyArrayOfInt64{0, 1, 2, 2, 4, 4}), M);

  Ref<IyReplacer> R = New<CyRegExprReplacer>(u"b+", u"XXXX", true, u"\n");
  const String T = u"abbcbbbbbc";
  TyArrayOfInt64 Markers{9};
  Int64 Delta = 0, MaxDelta = 0, Count = 0;
  ASSERT_TRUE(R->Replace(T.data(), Int64(T.size()), 0, Int64(T.size()), Markers, Delta, MaxDelta, Count));
  EXPECT_EQ(2 - 1, Delta);
  EXPECT_EQ(2, MaxDelta);
  EXPECT_EQ(2, Count);
  EXPECT_EQ((TyArrayOfInt64{10}), Markers);
}

}  // namespace
