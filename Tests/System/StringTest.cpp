/*
 * Runs the static text routines of yString and the free copy functions over tables of inputs and
 * expected results. Many routines come in two forms: a text form with positions from 1 and 0 for
 * not found, and a run form that takes a pointer and a length, with positions from 0 and -1 for
 * not found. One table row therefore serves both, as the loops pass positions less one to the run
 * form and expect the result less one. Calls that end the process are made in a child process, so
 * the tests after them still run.
 */
#include <gtest/gtest.h>

#include <climits>

#include "Support/RecordingUIHost.h"
#include "System/Quill_y.h"

namespace {

// Stands in a row for a Head or Tail that was not given. The loops turn it into the widest range,
// Head 1 and Tail one past the last unit, and then also call the overloads that lack the
// parameter. No row uses INT_MIN as a real position, so the two meanings cannot clash.
constexpr Integer Whole = INT_MIN;  // "the overload without Head / Tail"

// The routines take Integer lengths while size() returns an unsigned type. The result counts
// UTF-16 code units, not characters.
Integer Len(StringView S) { return static_cast<Integer>(S.size()); }

// --- IndexOf --------------------------------------------------------------------

struct IndexCase {
  StringView V;
  // Head is the first position searched and Tail the first one beyond the range; an occurrence
  // counts only if it lies wholly before Tail.
  Integer Head;
  // Positive orders count occurrences from the start of the range, negative ones from its end: 2
  // is the second, -1 the last.
  Integer Order;
  // Moves the result past the occurrence: the first "abc" in "abcabc" gives 1 without it and 4
  // with it.
  bool Include;
  StringView SubV;
  Integer Tail;
  Integer Expected;  // text form
};

// In the long "ab_" rows "ab" starts at 1, 4, 7 and so on up to 28. Order 7 gives 1 + 6 * 3 = 19,
// and order -7 is the fourth of the ten, 1 + 3 * 3 = 10. With Tail 20 the occurrence at 19 no
// longer fits, as it also needs position 20, so the last one is at 16.
const IndexCase IndexCases[] = {
    {u"aaaa", Whole, 2, false, u"aa", Whole, 2},  // occurrences overlap
    {u"aaaa", Whole, -1, false, u"aa", Whole, 3},
    {u"aaaa", Whole, 3, false, u"aa", Whole, 3},
    {u"aaaa", Whole, 4, false, u"aa", Whole, 0},
    {u"abcabc", Whole, -1, true, u"bc", Whole, 7},  // one past the end
    {u"abcabc", Whole, -2, false, u"bc", Whole, 2},
    {u"abcabc", Whole, 1, true, u"abc", Whole, 4},
    {u"abcabc", 2, 1, false, u"abc", 7, 4},
    {u"abcabc", 2, 1, false, u"abc", 6, 0},  // would reach position 6
    {u"abcabc", 3, -1, false, u"ab", 5, 0},
    {u"abc", Whole, 1, false, u"", Whole, 1},  // the empty text occurs everywhere
    {u"abc", Whole, -1, true, u"", Whole, 3},
    {u"", Whole, 1, false, u"", Whole, 0},
    {u"ABC", Whole, 1, false, u"b", Whole, 0},  // case-sensitive
    {u"abc", Whole, 1, false, u"abcd", Whole, 0},
    {u"abc", 5, 1, false, u"c", Whole, 0},
    {u"abc", -5, 1, false, u"a", Whole, 1},   // Head below 1 is clipped
    {u"abc", Whole, -1, false, u"c", 99, 3},  // Tail beyond the end is clipped
    // Long texts exercise the block scans in both directions.
    {u"xxxxxxxxxxxxxxxxxxxxyz", Whole, 1, false, u"yz", Whole, 21},
    {u"yzxxxxxxxxxxxxxxxxxxxx", Whole, -1, true, u"yz", Whole, 3},
    {u"ab_ab_ab_ab_ab_ab_ab_ab_ab_ab", Whole, 7, false, u"ab", Whole, 19},
    {u"ab_ab_ab_ab_ab_ab_ab_ab_ab_ab", Whole, -7, false, u"ab", Whole, 10},
    {u"ab_ab_ab_ab_ab_ab_ab_ab_ab_ab", 4, -1, false, u"ab", 20, 16},
};

TEST(StringIndexOf, SubstringFormsAgree) {
  for (const IndexCase& C : IndexCases) {
    SCOPED_TRACE(testing::Message() << CharToUTF8Lenient(C.V) << " / " << CharToUTF8Lenient(C.SubV) << " order "
                                    << C.Order);
    const Integer Head = C.Head == Whole ? 1 : C.Head;
    const Integer Tail = C.Tail == Whole ? Len(C.V) + 1 : C.Tail;
    EXPECT_EQ(C.Expected, yString::IndexOf(C.V, Head, C.Order, C.Include, C.SubV, Tail));
    const Char* P = C.V.data();
    const Char* S = C.SubV.data();
    // Less one turns position 4 into 3 and not found, 0, into -1, so one expected value fits both
    // forms.
    EXPECT_EQ(C.Expected - 1, yString::IndexOf(P, Len(C.V), Head - 1, C.Order, C.Include, S, Len(C.SubV), Tail - 1));
    if (C.Head == Whole) {
      EXPECT_EQ(C.Expected, yString::IndexOf(C.V, C.Order, C.Include, C.SubV, Tail));
      EXPECT_EQ(C.Expected - 1, yString::IndexOf(P, Len(C.V), C.Order, C.Include, S, Len(C.SubV), Tail - 1));
    }
    if (C.Tail == Whole) {
      EXPECT_EQ(C.Expected, yString::IndexOf(C.V, Head, C.Order, C.Include, C.SubV));
      EXPECT_EQ(C.Expected - 1, yString::IndexOf(P, Len(C.V), Head - 1, C.Order, C.Include, S, Len(C.SubV)));
    }
    if (C.Head == Whole && C.Tail == Whole) {
      EXPECT_EQ(C.Expected, yString::IndexOf(C.V, C.Order, C.Include, C.SubV));
      EXPECT_EQ(C.Expected - 1, yString::IndexOf(P, Len(C.V), C.Order, C.Include, S, Len(C.SubV)));
    }
  }
}

TEST(StringIndexOf, CharacterSetForms) {
  // Together '=' and ':' sit at 2, 4, 6, 8 and 27. The stretch of underscores puts the last one
  // far from the others, so a scan from the end has to cross it to reach 8.
  const String V = u"a:b=c:d=e_________________:";
  struct {
    Integer Head, Order;
    TyArrayOfChar Set;
    // A Tail of 0 stands for no limit and becomes Len(V) + 1 in the loop. Tail 27 shuts out the
    // colon at 27, so the last match falls back to 8.
    Integer Tail, Expected;
  } const Cases[] = {
      {1, 1, {u'=', u':'}, 0, 2},
      {1, 2, {u'=', u':'}, 0, 4},
      {1, -1, {u'=', u':'}, 0, 27},
      {1, -2, {u'=', u':'}, 0, 8},
      {3, 1, {u':'}, 0, 6},
      {1, -2, {u':'}, 0, 6},
      {1, 1, {}, 0, 0},
      {1, 1, {u'#'}, 0, 0},
      {1, -1, {u'=', u':'}, 27, 8},
      {9, 1, {u'=', u':', u'_'}, 12, 10},
      {1, 1, {u':'}, 2, 0},
  };
  for (const auto& C : Cases) {
    const Integer Tail = C.Tail == 0 ? Len(V) + 1 : C.Tail;
    EXPECT_EQ(C.Expected, yString::IndexOf(V, C.Head, C.Order, false, C.Set, Tail)) << C.Head << " " << C.Order;
    EXPECT_EQ(C.Expected - 1, yString::IndexOf(V.data(), Len(V), C.Head - 1, C.Order, false, C.Set, Tail - 1));
  }
  EXPECT_EQ(4, yString::IndexOf(String(u"key=value"), 1, false, {u'=', u':'}));
  EXPECT_EQ(3, yString::IndexOf(u"key=value", 9, 1, false, {u'='}));  // run form, 0-based
  EXPECT_EQ(-1, yString::IndexOf(u"key=value", 9, 1, false, {u'#'}));
}

TEST(StringIndexOfDeath, OrderZeroEndsTheProcess) {
  // EXPECT_EXIT runs the block in a child process and compares its exit code. The host is built
  // inside the block, so its answer of 1 does not reach the other tests.
  EXPECT_EXIT(
      {
        RecordingUIHost Host;
        Host.Answer = 1;
        yString::IndexOf(StringView(), 0, false, StringView());
      },
      ::testing::ExitedWithCode(TerminatorExitCode), "");
  // Here the zero belongs to the second search; the first one, for "[", would succeed at position
  // 2.
  EXPECT_EXIT(
      {
        RecordingUIHost Host;
        Host.Answer = 1;
        Integer H;
        Integer T;
        yString::MiddString(StringView(u"a[b]"), 1, false, u"[", 0, false, u"]", H, T);
      },
      ::testing::ExitedWithCode(TerminatorExitCode), "");
}

// --- Parts by position ----------------------------------------------------------

TEST(StringParts, ByPositionClipsToTheText) {
  const String V = u"abc";
  struct {
    char Op;  // L, M or R
    // L takes what lies before A, M what lies from A up to but not including B, and R what starts
    // at A. On "abc", M with 2 and 10 is cut to "bc", and M with 3 and 2 is empty because the end
    // lies before the start.
    Integer A, B;
    StringView Expected;
  } const Cases[] = {
      {'L', 0, 0, u""}, {'L', 1, 0, u""},    {'L', 3, 0, u"ab"}, {'L', 10, 0, u"abc"}, {'L', -4, 0, u""},
      {'M', 2, 2, u""}, {'M', 2, 10, u"bc"}, {'M', 3, 2, u""},   {'M', 1, 4, u"abc"},  {'M', 0, 3, u"ab"},
      {'M', 4, 9, u""}, {'R', 3, 0, u"c"},   {'R', 4, 0, u""},   {'R', 1, 0, u"abc"},  {'R', -1, 0, u"abc"},
  };
  for (const auto& C : Cases) {
    String Text, Run;
    switch (C.Op) {
      case 'L':
        Text = yString::LeftString(V, C.A);
        Run = yString::LeftString(V.data(), Len(V), C.A - 1);
        break;
      case 'M':
        Text = yString::MiddString(V, C.A, C.B);
        Run = yString::MiddString(V.data(), Len(V), C.A - 1, C.B - 1);
        break;
      default:
        Text = yString::RightString(V, C.A);
        Run = yString::RightString(V.data(), Len(V), C.A - 1);
    }
    EXPECT_EQ(C.Expected, Text) << C.Op << " " << C.A << " " << C.B;
    EXPECT_EQ(C.Expected, Run) << C.Op << " " << C.A << " " << C.B;
  }
}

TEST(StringParts, CopyRoutines) {
  String S = u"old";
  EXPECT_EQ(u"bcd", CopyString(S, u"abcdef", 2, 3));
  // Index 2 plus INT64_MAX does not fit Int64, yet the rest of the text is expected, so the count
  // must be limited before anything is added to it.
  EXPECT_EQ(u"bcdef", CopyString(S, u"abcdef", 2, INT64_MAX));
  EXPECT_EQ(u"", CopyString(S, u"abcdef", 2, -3));
  EXPECT_EQ(u"", CopyString(S, u"abcdef", 7, 1));
  const String Run = u"abcdef";
  EXPECT_EQ(u"ef", CopyChars(S, Run.data(), 6, 4, 10));
  // The last argument is a count, not an end: start -1 with count 3 covers -1, 0 and 1, which
  // leaves "ab". An end of 3 would give "abc".
  EXPECT_EQ(u"ab", CopyChars(S, Run.data(), 6, -1, 3));
  // The source may be the text being set.
  S = u"abcdef";
  EXPECT_EQ(u"cd", CopyString(S, S, 3, 2));
  S = u"abcdef";
  EXPECT_EQ(u"bcde", SetStringFromChars(S, S.data() + 1, 4));
  S = u"abc";
  // Both runs point into S, the second to a unit before the first, so "bc" and "ab" must both be
  // read before S is overwritten.
  EXPECT_EQ(u"bcab", SetStringFromTwoRuns(S, S.data() + 1, 2, S.data(), 2));
  EXPECT_EQ(u"", SetStringFromTwoRuns(S, u"x", -1, u"y", 0));
  AnsiString A = "old";
  EXPECT_EQ("xy", SetAnsiStringFromBytes(A, "xyz", 2));
  EXPECT_EQ("", SetAnsiStringFromBytes(A, "xyz", -2));
}

TEST(StringPartsDeath, RunsBeyondTheLimitEndAsOutOfMemory) {
  // The lengths passed below do not describe this buffer, so a length has to be refused before the
  // run is read.
  const Char Small[4] = {};
  EXPECT_EXIT(
      {
        String S;
        SetStringFromChars(S, Small, yString::MaxRunLength + 1);
      },
      ::testing::ExitedWithCode(TerminatorExitCode), "Out of Memory");
  // Neither run is over the limit by itself; only the sum of the two lengths reaches MaxRunLength
  // + 1.
  EXPECT_EXIT(
      {
        RecordingUIHost Host;
        Host.Answer = 1;
        String S;
        SetStringFromTwoRuns(S, Small, yString::MaxRunLength, Small, 1);
      },
      ::testing::ExitedWithCode(TerminatorExitCode), "");
  EXPECT_EXIT(
      {
        RecordingUIHost Host;
        Host.Answer = 1;
        AnsiString S;
        SetAnsiStringFromBytes(S, Small, yString::MaxRunLength + 1);
      },
      ::testing::ExitedWithCode(TerminatorExitCode), "");
}

// --- Parts by occurrence ----------------------------------------------------------

TEST(StringParts, LeftAndRightByOccurrence) {
  const String V = u"a=b=c";
  struct {
    bool Left;
    Integer Order;
    // True keeps the separator in the result on either side. For "=" in "a=b=c", LeftString gives
    // "a" with T 2 or "a=" with T 3 at the first one, and RightString gives "c" with H 5 or "=c"
    // with H 4 at the last one.
    bool Include;
    StringView SubV, Expected;
    Integer Position;  // T for LeftString, H for RightString (text form)
  } const Cases[] = {
      {true, 1, false, u"=", u"a", 2},      {true, 1, true, u"=", u"a=", 3},    {true, -1, false, u"=", u"a=b", 4},
      {true, 1, false, u"#", u"", 0},       {true, 1, false, u"", u"", 1},      {false, -1, false, u"=", u"c", 5},
      {false, -1, true, u"=", u"=c", 4},    {false, 1, false, u"=", u"b=c", 3}, {false, 1, false, u"#", u"", 0},
      {false, 1, true, u"a=", u"a=b=c", 1},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Left << " " << C.Order << " " << C.Include << " "
                                    << CharToUTF8Lenient(C.SubV));
    // No row expects -7, so an out parameter left unwritten shows up, also where nothing is found
    // and 0 or -1 is due.
    Integer Text = -7, Run = -7;
    if (C.Left) {
      EXPECT_EQ(C.Expected, yString::LeftString(V, C.Order, C.Include, C.SubV, Text));
      EXPECT_EQ(C.Expected, yString::LeftString(V.data(), Len(V), C.Order, C.Include, C.SubV.data(), Len(C.SubV), Run));
    } else {
      EXPECT_EQ(C.Expected, yString::RightString(V, C.Order, C.Include, C.SubV, Text));
      EXPECT_EQ(C.Expected,
                yString::RightString(V.data(), Len(V), C.Order, C.Include, C.SubV.data(), Len(C.SubV), Run));
    }
    EXPECT_EQ(C.Position, Text);
    EXPECT_EQ(C.Position - 1, Run);
  }
  Integer T, H;
  EXPECT_EQ(u"key", yString::LeftString(String(u"key=value"), 1, false, {u'=', u':'}, T));
  EXPECT_EQ(4, T);
  // With a set, Include false leaves H on the character found, so the separator stays in the
  // result. The text form in the table above skips it: there "=" with order 1 gives "b=c".
  EXPECT_EQ(u"=value", yString::RightString(String(u"key=value"), 1, false, {u'='}, H));
  EXPECT_EQ(4, H);
  EXPECT_EQ(u"a:b", yString::LeftString(u"a:b=c", 5, -1, false, {u'='}, T));
  EXPECT_EQ(3, T);
  EXPECT_EQ(u"", yString::RightString(u"a:b=c", 5, 1, false, {u'#'}, H));
  EXPECT_EQ(-1, H);
}

TEST(StringParts, MiddByOccurrence) {
  // "[" sits at 2 and 5, "]" at 4 and 7. With two negative orders the end is found first and the
  // start is sought before it: for -1 and -2 the end is 4, the last "[" before it is at 2, and H
  // is 3. With a positive O1 the start comes first, and a positive O2 counts on from there.
  const String V = u"x[1][2]";
  struct {
    Integer Head, O1;
    // O1, I1 and S1 describe the search for the start of the part, O2, I2 and S2 the one for its
    // end.
    bool I1;
    StringView S1;
    Integer O2;
    bool I2;
    StringView S2;
    StringView Expected;
    // T is one past the part. A missing start leaves both at 0; a missing end leaves H set and T
    // at 0, as in the row with "}" that expects 3 and 0.
    Integer H, T;
  } const Cases[] = {
      {Whole, 1, false, u"[", 1, false, u"]", u"1", 3, 4},
      {Whole, 1, true, u"[", 1, true, u"]", u"[1]", 2, 5},
      {Whole, 1, false, u"[", -1, false, u"]", u"1][2", 3, 7},
      {Whole, -1, false, u"[", -1, false, u"]", u"2", 6, 7},
      {Whole, -1, true, u"[", -1, true, u"]", u"[2]", 5, 8},
      {Whole, -1, false, u"[", -2, false, u"]", u"1", 3, 4},
      {Whole, -1, false, u"[", 1, false, u"]", u"", 0, 0},  // nothing searched
      {Whole, 2, false, u"[", 1, false, u"]", u"2", 6, 7},
      {Whole, 1, false, u"[", 2, false, u"]", u"1][2", 3, 7},
      {Whole, 1, false, u"{", 1, false, u"]", u"", 0, 0},
      {Whole, 1, false, u"[", 1, false, u"}", u"", 3, 0},
      {3, 1, false, u"[", 1, false, u"]", u"2", 6, 7},
      {Whole, 1, false, u"x", -1, false, u"x", u"", 2, 1},  // the second lies before the first
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Head << " " << C.O1 << C.I1 << CharToUTF8Lenient(C.S1) << " " << C.O2 << C.I2
                                    << CharToUTF8Lenient(C.S2));
    Integer H = -9, T = -9, RH = -9, RT = -9;
    const Integer Head = C.Head == Whole ? 1 : C.Head;
    EXPECT_EQ(C.Expected, yString::MiddString(V, Head, C.O1, C.I1, C.S1, C.O2, C.I2, C.S2, Len(V) + 1, H, T));
    EXPECT_EQ(C.H, H);
    EXPECT_EQ(C.T, T);
    // The last length is the 0-based counterpart of the Tail Len(V) + 1 in the text form.
    EXPECT_EQ(C.Expected, yString::MiddString(V.data(), Len(V), Head - 1, C.O1, C.I1, C.S1.data(), Len(C.S1), C.O2,
                                              C.I2, C.S2.data(), Len(C.S2), Len(V), RH, RT));
    EXPECT_EQ(C.H - 1, RH);
    EXPECT_EQ(C.T - 1, RT);
    if (C.Head == Whole) {
      EXPECT_EQ(C.Expected, yString::MiddString(V, C.O1, C.I1, C.S1, C.O2, C.I2, C.S2, H, T));
      EXPECT_EQ(C.Expected, yString::MiddString(V, C.O1, C.I1, C.S1, C.O2, C.I2, C.S2, Len(V) + 1, H, T));
      EXPECT_EQ(C.Expected, yString::MiddString(V, 1, C.O1, C.I1, C.S1, C.O2, C.I2, C.S2, H, T));
      EXPECT_EQ(C.Expected, yString::MiddString(V.data(), Len(V), C.O1, C.I1, C.S1.data(), Len(C.S1), C.O2, C.I2,
                                                C.S2.data(), Len(C.S2), RH, RT));
      EXPECT_EQ(C.H - 1, RH);
      EXPECT_EQ(C.T - 1, RT);
    }
  }
  // A Tail before the end bounds both searches.
  Integer H, T;
  // Tail 4 admits the "[" at 2 but not the "]" at 4, which would need Tail 5. H is still reported
  // although the result is empty.
  EXPECT_EQ(u"", yString::MiddString(V, 1, false, u"[", 1, false, u"]", 4, H, T));
  EXPECT_EQ(3, H);
  EXPECT_EQ(0, T);
}

TEST(StringParts, MiddByCharacterSet) {
  const String V = u"x[1](2)";
  // With sets, Include false leaves H on the opening character, so the part begins with the
  // bracket: orders 1 and 1 give H 2, T 4 and "[1", where the text form would give H 3 and "1".
  // The two kinds of bracket are not paired; orders 1 and -1 run from "[" up to ")".
  const TyArrayOfChar Open = {u'[', u'('}, Close = {u']', u')'};
  struct {
    Integer O1, O2;
    StringView Expected;
    Integer H, T;
  } const Cases[] = {
      {1, 1, u"[1", 2, 4}, {1, -1, u"[1](2", 2, 7}, {-1, -1, u"(2", 5, 7}, {2, 1, u"(2", 5, 7}, {-1, 1, u"", 0, 0},
  };
  for (const auto& C : Cases) {
    Integer H, T, RH, RT;
    EXPECT_EQ(C.Expected, yString::MiddString(V, C.O1, false, Open, C.O2, false, Close, H, T)) << C.O1 << C.O2;
    EXPECT_EQ(C.H, H);
    EXPECT_EQ(C.T, T);
    EXPECT_EQ(C.Expected, yString::MiddString(V.data(), Len(V), C.O1, false, Open, C.O2, false, Close, RH, RT));
    EXPECT_EQ(C.H - 1, RH);
    EXPECT_EQ(C.T - 1, RT);
    EXPECT_EQ(C.Expected, yString::MiddString(V, 1, C.O1, false, Open, C.O2, false, Close, Len(V) + 1, H, T));
    EXPECT_EQ(C.Expected,
              yString::MiddString(V.data(), Len(V), 0, C.O1, false, Open, C.O2, false, Close, Len(V), RH, RT));
  }
  Integer H, T;
  EXPECT_EQ(u"(2", yString::MiddString(V, 3, 1, false, Open, 1, false, Close, H, T));
  // Tail 7 still covers the "2" at 6, so T is 6 and the part holds positions 2 to 5.
  EXPECT_EQ(u"[1](", yString::MiddString(V, 1, false, {u'['}, -1, false, {u'2'}, 7, H, T));
}

// --- Single code units, comparisons and tests ----------------------------------

TEST(StringTests, CharactersAndComparisons) {
  EXPECT_EQ(u'a', yString::FirstChar(u"abc"));
  EXPECT_EQ(u'c', yString::LastChar(StringView(u"abc")));
  EXPECT_EQ(u'b', yString::FirstChar(&u"abc"[1], 2));
  EXPECT_EQ(u'b', yString::LastChar(u"abc", 2));
  // An empty text has no unit to return and yields U+0000 instead.
  EXPECT_EQ(Char(0), yString::FirstChar(StringView()));
  EXPECT_EQ(Char(0), yString::LastChar(u"", 0));

  // The two differ only in their 26th and last unit, so the result depends on the comparison
  // reaching the very end.
  const String Long1 = u"abcdefghijklmnopqrstuvwxyz", Long2 = u"abcdefghijklmnopqrstuvwxyZ";
  struct {
    StringView A, B;
    // The result is exactly -1, 0 or 1 and follows code units, not letters: "a" (0x61) is above
    // "B" (0x42), and a prefix is below the longer text. The 0xFF00 row needs units taken as
    // unsigned; as a signed 16-bit value it would fall below "a".
    Int64 Expected;
  } const Cases[] = {
      {u"a", u"B", 1}, {u"", u"a", -1},   {u"ab", u"abc", -1}, {u"abc", u"abc", 0},
      {u"", u"", 0},   {Long1, Long2, 1}, {Long2, Long1, -1},  {u"\xFF00", u"a", 1},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(C.Expected, yString::CompareTo(C.A, C.B)) << CharToUTF8Lenient(C.A) << " " << CharToUTF8Lenient(C.B);
    EXPECT_EQ(C.Expected, yString::CompareTo(C.A.data(), Len(C.A), C.B.data(), Len(C.B)));
    EXPECT_EQ(C.Expected == 0, yString::IsSameAs(C.A, C.B));
    EXPECT_EQ(C.Expected == 0, yString::IsSameAs(C.A.data(), Len(C.A), C.B.data(), Len(C.B)));
  }

  // The count belongs to the first text, so "d" lies outside it. With 4 the lengths differ and the
  // texts are not the same.
  EXPECT_TRUE(yString::IS_LITERAL(u"abcd", 3, u"abc"));
  EXPECT_FALSE(yString::IS_LITERAL(u"abcd", 4, u"abc"));
  EXPECT_TRUE(yString::IS_LITERAL(StringView(u"ab"), StringView(u"ab")));
  EXPECT_FALSE(yString::IS_LITERAL(StringView(u"ab"), StringView(u"aB")));
  EXPECT_TRUE(yString::IS_LITERAL(u"xyz", 2, u"xyq", 2));
  EXPECT_TRUE(yString::IS_LITERAL(u"", 0, u"", 0));
}

TEST(StringTests, PrefixSuffixContainsCount) {
  // An empty prefix or suffix matches, even in an empty text, whereas Contains below gives false
  // for an empty text to look for.
  EXPECT_TRUE(yString::StartsWith(u"abc", StringView()));
  EXPECT_TRUE(yString::EndsWith(StringView(), StringView()));
  EXPECT_TRUE(yString::StartsWith(u"abc", u"ab"));
  EXPECT_FALSE(yString::StartsWith(u"ab", u"abc"));
  EXPECT_FALSE(yString::StartsWith(u"abc", u"Ab"));
  EXPECT_TRUE(yString::EndsWith(u"abc", u"bc"));
  EXPECT_FALSE(yString::EndsWith(u"bc", u"abc"));
  EXPECT_TRUE(yString::StartsWith(u"abc", 3, u"abz", 2));
  EXPECT_FALSE(yString::StartsWith(u"abc", 1, u"ab", 2));
  EXPECT_TRUE(yString::EndsWith(u"abc", 3, u"bc", 2));
  EXPECT_FALSE(yString::EndsWith(u"abc", 2, u"bc", 2));

  // The explicit length is needed to get "b" into the text; without it the constructor would stop
  // at U+0000.
  const String WithNul(u"a\0b", 3);
  EXPECT_FALSE(yString::Contains(u"abc", StringView()));
  EXPECT_FALSE(yString::Contains(WithNul, u"b"));  // texts count up to U+0000
  EXPECT_TRUE(yString::Contains(u"abc", u"bc"));
  EXPECT_FALSE(yString::Contains(u"abc", u"cb"));
  EXPECT_TRUE(yString::Contains(u"abc", {u"x", u"c"}));
  EXPECT_FALSE(yString::Contains(u"abc", TyArrayOfString{}));
  // An empty entry does not match either, so it cannot make the whole call true.
  EXPECT_FALSE(yString::Contains(u"abc", TyArrayOfString{u"", u"d"}));
  EXPECT_TRUE(yString::Contains(u"abcd", 3, u"bcx", 2));
  EXPECT_FALSE(yString::Contains(u"abcd", 3, u"cd", 2));  // the run ends before d
  EXPECT_TRUE(yString::Contains(u"abcd", 3, TyArrayOfString{u"q", u"ab"}));
  EXPECT_FALSE(yString::Contains(u"abcd", 3, {u"d", u"q"}));

  EXPECT_EQ(3, yString::Count(u"banana", u'a'));
  // The number says how many leading units are looked at: "ba" holds one a, 0 looks at none, and
  // 99 is cut to the text.
  EXPECT_EQ(1, yString::Count(u"banana", 2, u'a'));
  EXPECT_EQ(0, yString::Count(u"banana", 0, u'a'));
  EXPECT_EQ(3, yString::Count(u"banana", 99, u'a'));
  EXPECT_EQ(10, yString::Count(String(u"xaaaaaaaaaayyyyyyy"), u'a'));
}

// --- Case and whitespace ------------------------------------------------------------

TEST(StringTransform, TrimNormalizeWhitespace) {
  // Trim removes whitespace at both ends; Normalize also turns inner runs of it into one space and
  // stops at U+0000. For " \0a " Trim leaves "\0a", while Normalize sees just the space before
  // U+0000 and returns an empty text. The \x0B literals are split because "\x0Ba" would be read as
  // one unit, 0xBA.
  struct {
    StringView V, Trimmed, Normalized;
    bool White;
  } const Cases[] = {
      {u" \ta b\r\n", u"a b", u"a b", false},
      {u" \t\r\n ", u"", u"", true},
      {u"", u"", u"", true},
      {u"\x0B"
       u"a\x00A0",
       u"\x0B"
       u"a\x00A0",
       u"\x0B"
       u"a\x00A0",
       false},  // not whitespace
      {u" a\t\t b\r\nc ", u"a\t\t b\r\nc", u"a b c", false},
      {StringView(u" \0a ", 4), StringView(u"\0a", 2), u"", false},  // U+0000 survives trimming
      {StringView(u"a\0b", 3), StringView(u"a\0b", 3), u"a", false},
      {StringView(u"a \0 b", 5), StringView(u"a \0 b", 5), u"a", false},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.V));
    EXPECT_EQ(C.Trimmed, yString::Trim(C.V));
    EXPECT_EQ(C.Trimmed, yString::Trim(C.V.data(), Len(C.V)));
    EXPECT_EQ(C.Normalized, yString::Normalize(C.V));
    EXPECT_EQ(C.Normalized, yString::Normalize(C.V.data(), Len(C.V)));
    EXPECT_EQ(C.White, yString::IsWhitespace(C.V));
    EXPECT_EQ(C.White, yString::IsWhitespace(C.V.data(), Len(C.V)));
  }
  EXPECT_FALSE(yString::IsWhitespace(u" x "));
}

TEST(StringTransform, CaseKeepsTheLength) {
  EXPECT_EQ(u"ÉLAN", yString::ToUpper(u"élan"));
  EXPECT_EQ(u"àbc", yString::ToLower(u"ÀBc"));
  EXPECT_EQ(u"AB", yString::ToUpper(u"abc", 2));
  EXPECT_EQ(u"ab", yString::ToLower(u"ABC", 2));
  // No mapping changes the length: ß and ligatures stay, surrogates stay.
  for (StringView V : {StringView(u"ßﬁŉ"), StringView(u"\U0001D400\U00010428"), StringView(u"İıΣς")}) {
    // The size counts UTF-16 units, so U+10428 adds two. A full Unicode mapping would turn "ß"
    // into "SS" and change the size.
    EXPECT_EQ(V.size(), yString::ToUpper(V).size());
    EXPECT_EQ(V.size(), yString::ToLower(V).size());
  }
  EXPECT_EQ(u"\U00010428", yString::ToLower(u"\U00010428"));
  const String Elan = u"élan";
  EXPECT_EQ(u"Élan", yString::FirstCharToUpper(Elan));
  // The argument keeps its text; the change appears in the returned one.
  EXPECT_EQ(u"élan", Elan);
  EXPECT_EQ(u"aBC", yString::FirstCharToLower(u"ABC"));
  EXPECT_EQ(u"", yString::FirstCharToUpper(u""));
  EXPECT_EQ(u"Ab", yString::FirstCharToUpper(u"abc", 2));
  EXPECT_EQ(u"", yString::FirstCharToLower(u"abc", 0));
}

// --- Joining and splitting ------------------------------------------------------------

TEST(StringJoin, CombineForms) {
  // One holds a single empty text, None holds nothing. Combine tells them apart, giving "," and
  // "", while Combine2 gives "" for both because it puts separators only between entries.
  const TyArrayOfString None, One = {u""}, AB = {u"a", u"b"}, ABC = {u"a", u"b", u"c"};
  EXPECT_EQ(u"", yString::Combine(None, u", "));
  EXPECT_EQ(u"", yString::Combine2(None, u", "));
  EXPECT_EQ(u"", yString::Combine2(One, u","));
  EXPECT_EQ(u",", yString::Combine(One, u","));
  EXPECT_EQ(u"a, b, ", yString::Combine(AB, u", "));
  EXPECT_EQ(u"a, b", yString::Combine2(AB, u", "));
  EXPECT_EQ(u"b;a;", yString::CombineReverse(AB, u";"));
  EXPECT_EQ(u"c-b-a", yString::Combine2Reverse(ABC, u"-"));
  EXPECT_EQ(u"a-b-", yString::Combine(ABC, 2, u"-"));
  EXPECT_EQ(u"a-b", yString::Combine2(ABC, 2, u"-"));
  // The count picks the first entries and the reversal comes after: of a, b, c the first two are a
  // and b, which gives "b-a-".
  EXPECT_EQ(u"b-a-", yString::CombineReverse(ABC, 2, u"-"));
  EXPECT_EQ(u"b-a", yString::Combine2Reverse(ABC, 2, u"-"));
  EXPECT_EQ(u"", yString::Combine2(ABC, 0, u"-"));
  EXPECT_EQ(u"a-b-c", yString::Combine2(ABC, 9, u"-"));  // a count beyond the array takes all
  EXPECT_EQ(u"", yString::Combine(ABC, -1, u"-"));
  EXPECT_EQ(u"abc", yString::Combine2(ABC, u""));
}

TEST(StringJoin, SplitForms) {
  using A = TyArrayOfString;
  struct {
    StringView S, Sep;
    // Split takes a part only when a separator ends it, so "a,b" yields just "a"; Split2 also
    // keeps what follows the last separator, even if empty. In "a::b:::c" matches are taken from
    // the left, so the third colon stays with "c".
    A Split, Split2;
  } const Cases[] = {
      {u"a,b,", u",", {u"a", u"b"}, {u"a", u"b", u""}},
      {u"a,b", u",", {u"a"}, {u"a", u"b"}},
      {u"", u",", {}, {u""}},
      {u",", u",", {u""}, {u"", u""}},
      {u"a,", u",", {u"a"}, {u"a", u""}},
      {u"abc", u",", {}, {u"abc"}},
      {u"a::b:::c", u"::", {u"a", u"b"}, {u"a", u"b", u":c"}},
      {u"abc", u"", {}, {u"abc"}},  // an empty separator separates nothing
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(C.Split, yString::Split(C.S, C.Sep)) << CharToUTF8Lenient(C.S);
    EXPECT_EQ(C.Split2, yString::Split2(C.S, C.Sep)) << CharToUTF8Lenient(C.S);
  }
  // Split reads back Combine, and Split2 reads back Combine2.
  const A Parts = {u"x", u"", u"yz", u"w"};
  // The round trip holds because no part contains the separator. An empty array would not survive
  // Combine2 and Split2: it joins to "", which splits into one empty text.
  EXPECT_EQ(Parts, yString::Split(yString::Combine(Parts, u"; "), u"; "));
  EXPECT_EQ(Parts, yString::Split2(yString::Combine2(Parts, u"; "), u"; "));
}

// --- Other operations and conversions -------------------------------------------

TEST(StringOther, FillIffConstants) {
  EXPECT_EQ(u"ababab", yString::Fill(u"ab", 3));
  EXPECT_EQ(u"", yString::Fill(u"ab", 0));
  EXPECT_EQ(u"", yString::Fill(u"ab", -1));
  EXPECT_EQ(u"a", yString::IFF(true, u"a", u"b"));
  EXPECT_EQ(u"b", yString::IFF(false, u"a", u"b"));
  EXPECT_EQ(u"", yString::DEFAULT());
  EXPECT_EQ(u"true", yString::TRUE_VALUE());
  EXPECT_EQ(u"false", yString::FALSE_VALUE());
  EXPECT_EQ(u"ab", yString::ToStr(u"abc", 2));
  EXPECT_EQ(u"x=5", yString::Format(u"%s=%d", {u"x", 5}));
}

TEST(StringConvert, Booleans) {
  EXPECT_TRUE(yString::ToBoolean(u"true"));
  // Case, spaces and "1" are not accepted as true, and such input gives false rather than an
  // error.
  for (StringView V : {u"True", u"1", u"", u" true", u"true "}) EXPECT_FALSE(yString::ToBoolean(V));
  EXPECT_TRUE(yString::ToBoolean(u"truex", 4));
  EXPECT_FALSE(yString::ToBoolean(u"true", 3));
}

TEST(StringConvert, Integers) {
  struct {
    // Hex digits fill the bits of the target type while decimals must fit its range: "$FFFFFFFF"
    // is -1 as Integer but 4294967295 as Int64, and "2147483648" is refused as Integer. Leading
    // spaces are accepted, a leading tab or a trailing space is not. The unsigned type takes "-0"
    // but refuses "-1".
    StringView V;
    // Where a flag is false the call must throw EConvertError, and the value beside it is a filler
    // that is not compared.
    bool IntOK;
    Integer Int;
    bool Int64OK;
    Int64 I64;
    bool UIntOK;
    NativeUInt UInt;
  } const Cases[] = {
      {u"42", true, 42, true, 42, true, 42},
      {u" -42", true, -42, true, -42, false, 0},
      {u"  +7", true, 7, true, 7, true, 7},
      {u"$2A", true, 42, true, 42, true, 42},
      {u"0x2a", true, 42, true, 42, true, 42},
      {u"0X2A", true, 42, true, 42, true, 42},
      {u"x2a", true, 42, true, 42, true, 42},
      {u"-$10", true, -16, true, -16, false, 0},
      {u"007", true, 7, true, 7, true, 7},
      {u"-0", true, 0, true, 0, true, 0},
      {u"2147483647", true, INT32_MAX, true, INT32_MAX, true, INT32_MAX},
      {u"-2147483648", true, INT32_MIN, true, INT32_MIN, false, 0},
      {u"2147483648", false, 0, true, 2147483648LL, true, 2147483648ULL},
      {u"$FFFFFFFF", true, -1, true, 0xFFFFFFFFLL, true, 0xFFFFFFFFULL},
      {u"$100000000", false, 0, true, 0x100000000LL, true, 0x100000000ULL},
      {u"9223372036854775807", false, 0, true, INT64_MAX, true, 9223372036854775807ULL},
      {u"-9223372036854775808", false, 0, true, INT64_MIN, false, 0},
      {u"9223372036854775808", false, 0, false, 0, true, 9223372036854775808ULL},
      {u"18446744073709551615", false, 0, false, 0, true, UINT64_MAX},
      {u"18446744073709551616", false, 0, false, 0, false, 0},
      {u"$FFFFFFFFFFFFFFFF", false, 0, true, -1, true, UINT64_MAX},
      {u"-1", true, -1, true, -1, false, 0},
      {u"", false, 0, false, 0, false, 0},
      {u"42 ", false, 0, false, 0, false, 0},
      {u"4 2", false, 0, false, 0, false, 0},
      {u"\t42", false, 0, false, 0, false, 0},
      {u"+", false, 0, false, 0, false, 0},
      {u"$", false, 0, false, 0, false, 0},
      {u"0x", false, 0, false, 0, false, 0},
      {u"$G", false, 0, false, 0, false, 0},
      {u"1e3", false, 0, false, 0, false, 0},
      {u"--1", false, 0, false, 0, false, 0},
      {u"\xFF11", false, 0, false, 0, false, 0},  // full-width digit
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.V));
    if (C.IntOK) {
      EXPECT_EQ(C.Int, yString::ToInteger(C.V));
      EXPECT_EQ(C.Int, yString::ToInteger(C.V.data(), Len(C.V)));
    } else {
      EXPECT_THROW(yString::ToInteger(C.V), EConvertError);
    }
    if (C.Int64OK) EXPECT_EQ(C.I64, yString::ToInt64(C.V));
    else EXPECT_THROW(yString::ToInt64(C.V), EConvertError);
    if (C.UIntOK) EXPECT_EQ(C.UInt, yString::ToNativeUInt(C.V));
    else EXPECT_THROW(yString::ToNativeUInt(C.V), EConvertError);
  }
  try {
    // The run is "12a", and the message quotes just that, without the "b" behind it.
    yString::ToInteger(u"12ab", 3);
    // Reached only when nothing was thrown; FAIL leaves the test at once.
    FAIL();
  } catch (const EConvertError& E) {
    EXPECT_EQ(u"'12a' is not a valid integer value", E.Message());
  }
  try {
    yString::ToNativeUInt(u"-1");
    FAIL();
  } catch (const EConvertError& E) {
    EXPECT_EQ(u"'-1' is not a valid integer value", E.Message());
  }
}

// Even a text of exactly one unit ends the process; FirstChar is the call that reads a first unit.
TEST(StringConvertDeath, ToCharEndsTheProcess) {
  EXPECT_EXIT(
      {
        RecordingUIHost Host;
        Host.Answer = 1;
        yString::ToChar(u"a");
      },
      ::testing::ExitedWithCode(TerminatorExitCode), "");
}

// --- Replacement ----------------------------------------------------------------------

TEST(StringReplace, OneAndManyOldTexts) {
  // Matches do not overlap here: "aaaa" gives up two "aa" and becomes "bb", although IndexOf finds
  // three. The last argument says whether case matters.
  EXPECT_EQ(u"bb", yString::Replace(u"aaaa", u"aa", u"b", true));
  EXPECT_EQ(u"abc", yString::Replace(u"abc", u"", u"x", true));
  EXPECT_EQ(u"AxC", yString::Replace(u"ABC", u"b", u"x", false));
  EXPECT_EQ(u"ABC", yString::Replace(u"ABC", u"b", u"x", true));
  EXPECT_EQ(u"a::b::c", yString::Replace(u"a.b.c", u".", u"::", true));  // literal, not a pattern
  EXPECT_EQ(u"xb", yString::Replace(u"abab", u"ABA", u"x", false));
  // The first pass turns "ab" into "xb"; the second then finds "xb", which the input did not
  // contain, and leaves "x".
  EXPECT_EQ(u"x", yString::Replace(u"ab", {u"a", u"xb"}, u"x", true));  // later ones see earlier output
  EXPECT_EQ(u"ab", yString::Replace(u"ab", TyArrayOfString{}, u"x", true));
  // The empty entry is passed over and the one after it still applies.
  EXPECT_EQ(u"y-y", yString::Replace(u"a-b", TyArrayOfString{u"a", u"", u"b"}, u"y", true));
  // In this form each text is followed by its length: the run is "ab", and the old text has length
  // 0, so nothing is replaced.
  EXPECT_EQ(u"ab", yString::Replace(u"abc", 2, u"xyz", 0, u"q", 1, true));
  EXPECT_EQ(u"qbc", yString::Replace(u"abc", 3, u"ax", 1, u"qz", 1, true));
  EXPECT_EQ(u"Qb", yString::Replace(u"abc", 2, TyArrayOfString{u"A"}, u"QZ", 1, false));
  EXPECT_EQ(u"zz", yString::Replace(u"abc", 2, {u"a", u"b"}, u"zq", 1, true));
}

}  // namespace
