/*
 * Searches, cuts, joins, splits, replaces and converts texts. The position functions come in two
 * shapes: text forms take a StringView with 1-based positions and answer 0 for absent, run forms
 * take a pointer and a count with 0-based positions and answer -1. Both are thin: they shift
 * positions where needed and pass the work to shared run functions, where Search and SearchSet
 * find a place and Cut copies the part out. The end of a range is exclusive in both shapes. An
 * occurrence number counts from the front when positive and from the back when negative.
 */
#include "System/String_y.h"

#include <algorithm>

#include "System/CaseTables_y.h"
#include "System/CharScan_y.h"
#include "System/Exceptions_y.h"
#include "System/MemoryRoutines_y.h"
#include "System/StringCompare_y.h"
#include "System/StringReplace_y.h"
#include "System/Terminator_y.h"
#include "System/Values_y.h"

namespace {

using CharScan::FindChar;
using CharScan::FindCharBackward;
using CharScan::SameChars;

inline Integer StringLen(StringView V) { return static_cast<Integer>(V.size()); }

// Text-form positions from run-form ones: absent (-1) becomes 0.
inline Integer ToText(Int64 RunPosition) { return static_cast<Integer>(RunPosition + 1); }

// The |Order| as a count, without overflow for the lowest Integer.
inline Int64 Occurrences(Integer Order) { return Order < 0 ? -static_cast<Int64>(Order) : Order; }

// The occurrence search on a run: candidates Head to Tail - 1, clipped to
// the run; an occurrence must end at or before Tail. Answers the start of
// the Order-th occurrence (or the position after it with Include), -1 when
// there is none.
Int64 Search(const Char* V, Int64 VCount, Int64 Head, Integer Order, bool Include, const Char* Sub, Int64 M,
             Int64 Tail) {
  // Order zero names neither a first nor a last occurrence, so it is a caller's mistake and not a
  // search without a result.
  if (Order == 0) ShouldNeverHappen();
  // The range is clipped instead of refused, so callers may pass a Head before the run or a Tail
  // past its end. A negative length of the sought text counts as empty.
  if (Head < 0) Head = 0;
  if (Tail > VCount) Tail = VCount;
  if (M < 0) M = 0;
  // The last candidate that leaves room for the whole occurrence.
  const Int64 Last = (M == 0 ? Tail : Tail - M + 1) - 1;
  // Also taken when the sought text is longer than the range: with Head 0, Tail 2 and M 3, Last is
  // -1.
  if (Last < Head) return -1;
  // Left counts down with each occurrence met, in either direction; the one that brings it to zero
  // is the answer.
  Int64 Left = Occurrences(Order);
  const Int64 Extra = Include ? M : 0;
  if (M == 0) {
    // An empty text occurs at every candidate.
    if (Left > Last - Head + 1) return -1;
    // With Head 0 and Tail 3 the candidates are 0, 1 and 2: Order 1 gives 0, Order -1 gives 2, and
    // Order 4 has already been refused above. Extra is zero here, as M is.
    return (Order > 0 ? Head + Left - 1 : Last - Left + 1) + Extra;
  }
  // Reading the first code unit is allowed only because the empty text has returned above.
  const Char First = Sub[0];
  if (Order > 0) {
    // Going on at P + 1 and not behind the match makes overlapping occurrences count: "aa" occurs
    // in "aaa" at 0 and at 1. For "bc" in "abcabc" with Order 2, Last is 4, the match at 1 leaves
    // Left at 1, and the match at 4 is answered, or 6 with Include.
    for (Int64 P = Head; P <= Last; ++P) {
      P = FindChar(V, P, Last + 1, First);
      if (P < 0) return -1;
      if (SameChars(V + P + 1, Sub + 1, M - 1) && --Left == 0) return P + Extra;
    }
  } else {
    // To is the exclusive upper end of the candidates still open. Setting it to P after each
    // candidate moves the search at least one code unit towards Head, so the loop ends and
    // overlapping occurrences count here too.
    for (Int64 To = Last + 1; To > Head;) {
      Int64 P = FindCharBackward(V, Head, To, First);
      if (P < 0) return -1;
      if (SameChars(V + P + 1, Sub + 1, M - 1) && --Left == 0) return P + Extra;
      To = P;
    }
  }
  return -1;
}

// The character-set search on a run: the Order-th code unit between Head and
// Tail - 1 that is one of Set; -1 when there is none. The position is always
// that of the code unit found.
Int64 SearchSet(const Char* V, Int64 VCount, Int64 Head, Integer Order, const TyCharArray& Set, Int64 Tail) {
  if (Order == 0) ShouldNeverHappen();
  if (Head < 0) Head = 0;
  if (Tail > VCount) Tail = VCount;
  // An empty set matches nothing, unlike the empty text in Search, which occurs at every
  // candidate.
  if (Set.size() == 0 || Head >= Tail) return -1;
  Int64 Left = Occurrences(Order);
  // A set of one code unit can use the block scan of FindChar; larger sets need a membership test
  // for each code unit.
  if (Set.size() == 1) {
    const Char C = Set.data()[0];
    if (Order > 0) {
      for (Int64 P = Head; P < Tail; ++P) {
        P = FindChar(V, P, Tail, C);
        // One return serves both outcomes: P is -1 when the scan found nothing more, else the
        // position of the occurrence asked for. Left is not counted down for a failed scan,
        // because the first test already decides.
        if (P < 0 || --Left == 0) return P;
      }
    } else {
      for (Int64 To = Tail; To > Head;) {
        Int64 P = FindCharBackward(V, Head, To, C);
        if (P < 0 || --Left == 0) return P;
        To = P;
      }
    }
    return -1;
  }
  if (Order > 0) {
    for (Int64 P = Head; P < Tail; ++P)
      if (Set.Contains(V[P]) && --Left == 0) return P;
  } else {
    // The same count from the back: P starts on the last code unit inside the range, since Tail is
    // exclusive.
    for (Int64 P = Tail - 1; P >= Head; --P)
      if (Set.Contains(V[P]) && --Left == 0) return P;
  }
  return -1;
}

// The part of a run from Index for Count code units, clipped to the run.
String Cut(const Char* P, Int64 PCount, Int64 Index, Int64 Count) {
  // Units asked for before the start of the run are dropped, not made up for at the end: Index -2
  // with Count 5 gives End 3, so the part is units 0 to 2. An Index past the end leaves End at or
  // below Index and gives an empty text.
  String R;
  if (Count < 0) Count = 0;
  // Count is shortened before it is added to Index, so even a huge Count cannot overflow the sum,
  // and End never passes PCount.
  if (Count > PCount - Index) Count = PCount - Index;
  Int64 End = Index + Count;
  if (Index < 0) Index = 0;
  if (End > Index) SetStringFromChars(R, P + Index, End - Index);
  return R;
}

// The highest 32-bit signed value, used as a count that Cut shortens to whatever is left of the
// run.
constexpr Int64 RestOfText = 2147483647;

// One end of a middle part: the Order-th occurrence of the run P, Count
// (counted from the front when positive, from the back when negative), and
// whether the part includes that occurrence.
struct TyMiddBound {
  Integer Order;
  // For the opening bound, true starts the part at the occurrence's first code unit and false
  // behind its last. For the closing bound, true ends the part behind the occurrence and false
  // just before it.
  bool Include;
  // Points into the caller's text, which must stay alive until the search is done; nothing is
  // copied or released here.
  const Char* P;
  Int64 Count;
};

// The parts by occurrence on runs; H and T as run positions (-1 absent).
String MiddBySub(const Char* V, Int64 VCount, Int64 Head, const TyMiddBound& B1, const TyMiddBound& B2, Int64 Tail,
                 Int64& H, Int64& T) {
  // Both outputs are set before any return, so callers may pass unset variables. They can also be
  // answered one without the other: H stays at its found position when only the closing occurrence
  // is absent.
  H = -1;
  T = -1;
  if (B1.Order > 0 && B2.Order > 0) {
    // The include flag is turned round because Search's Include answers the position behind the
    // occurrence, and that is where the part starts when the opening is left out. In "a[b]c" with
    // "[" and "]" both left out, H is 2 and T is 3, giving "b"; with both kept, H is 1 and T is 4,
    // giving "[b]".
    H = Search(V, VCount, Head, B1.Order, !B1.Include, B1.P, B1.Count, Tail);
    if (H < 0) return String();
    // The second occurrence is looked for right after the first.
    T = Search(V, VCount, B1.Include ? H + B1.Count : H, B2.Order, B2.Include, B2.P, B2.Count, Tail);
  } else if (B1.Order > 0 && B2.Order < 0) {
    // The two ends are searched independently over the whole range, so the closing may lie before
    // the opening. In "]a[" with both left out, H is 3 and T is 0; the length T - H is negative,
    // and Cut turns it into an empty text while H and T keep their positions.
    H = Search(V, VCount, Head, B1.Order, !B1.Include, B1.P, B1.Count, Tail);
    if (H < 0) return String();
    T = Search(V, VCount, Head, B2.Order, B2.Include, B2.P, B2.Count, Tail);
  } else if (B1.Order < 0 && B2.Order < 0) {
    // Counting from the back, the closing is found first and limits the search for the opening. In
    // "a/b/c" with -1 and "/" for both ends, T is 3, the opening is the slash at 1, and the part
    // is "b".
    T = Search(V, VCount, Head, B2.Order, B2.Include, B2.P, B2.Count, Tail);
    if (T < 0) return String();
    // The first occurrence ends before the second begins.
    H = Search(V, VCount, Head, B1.Order, !B1.Include, B1.P, B1.Count, B2.Include ? T - B2.Count : T);
  } else if (B1.Order < 0 && B2.Order > 0) {
    // An opening counted from the back with a closing counted from the front defines no part: the
    // answer is empty, with both positions absent.
    return String();
  } else {
    // Reached when either order is zero.
    ShouldNeverHappen();
  }
  // Catches the second search failing; a failed first search has already returned in its branch.
  if (H < 0 || T < 0) return String();
  return Cut(V, VCount, H, T - H);
}

// The set version of MiddBySub, without include flags: the part begins with the opening code unit
// itself and stops before the closing one. In "a,b;c" with sets "," and ";", H is 1 and T is 3,
// giving ",b".
String MiddBySet(const Char* V, Int64 VCount, Int64 Head, Integer O1, const TyCharArray& S1, Integer O2,
                 const TyCharArray& S2, Int64 Tail, Int64& H, Int64& T) {
  H = -1;
  T = -1;
  if (O1 > 0 && O2 > 0) {
    H = SearchSet(V, VCount, Head, O1, S1, Tail);
    if (H < 0) return String();
    // Starting one past H keeps a single code unit from being both ends when the sets overlap.
    // With "," for both in "a,b,c", T is 3; starting at H would answer T = 1 and an empty part.
    T = SearchSet(V, VCount, H + 1, O2, S2, Tail);
  } else if (O1 > 0 && O2 < 0) {
    H = SearchSet(V, VCount, Head, O1, S1, Tail);
    if (H < 0) return String();
    T = SearchSet(V, VCount, Head, O2, S2, Tail);
  } else if (O1 < 0 && O2 < 0) {
    T = SearchSet(V, VCount, Head, O2, S2, Tail);
    if (T < 0) return String();
    // T serves as the exclusive Tail, so the opening lies strictly before the closing.
    H = SearchSet(V, VCount, Head, O1, S1, T);
  } else if (O1 < 0 && O2 > 0) {
    return String();
  } else {
    ShouldNeverHappen();
  }
  if (H < 0 || T < 0) return String();
  return Cut(V, VCount, H, T - H);
}

// Text forms of MiddString: run positions shifted by one both ways.
String MiddBySubText(StringView V, Int64 Head, Integer O1, bool I1, StringView S1, Integer O2, bool I2, StringView S2,
                     Int64 Tail, Integer& H, Integer& T) {
  // Left unset on purpose: MiddBySub writes both before it can return.
  Int64 RH, RT;
  // Head and Tail arrive as Int64, so taking one off cannot overflow even for the lowest Integer a
  // caller passes.
  String R = MiddBySub(V.data(), StringLen(V), Head - 1, {O1, I1, S1.data(), StringLen(S1)},
                       {O2, I2, S2.data(), StringLen(S2)}, Tail - 1, RH, RT);
  H = ToText(RH);
  T = ToText(RT);
  return R;
}

// The include flags of the public set forms do not come this far, since MiddBySet has no use for
// them.
String MiddBySetText(StringView V, Int64 Head, Integer O1, const TyCharArray& S1, Integer O2, const TyCharArray& S2,
                     Int64 Tail, Integer& H, Integer& T) {
  Int64 RH, RT;
  String R = MiddBySet(V.data(), StringLen(V), Head - 1, O1, S1, O2, S2, Tail - 1, RH, RT);
  H = ToText(RH);
  T = ToText(RT);
  return R;
}

inline bool IsWhite(Char C) { return yChar::IsWhitespace(C); }

// Maps code unit by code unit, so the result is as long as the source. The table is indexed by the
// code unit itself and must have an entry for each value a Char can take.
String MapCase(const Char* V, Integer VCount, const Char* Table) {
  String R;
  if (VCount <= 0) return R;
  R.resize(static_cast<size_t>(VCount));
  for (Integer I = 0; I < VCount; ++I) R[I] = Table[V[I]];
  return R;
}

// Copies the run first and then changes only its first code unit; an empty or negative run gives
// an empty text.
String MapFirst(const Char* V, Integer VCount, const Char* Table) {
  String R;
  SetStringFromChars(R, V, VCount);
  if (!R.empty()) R[0] = Table[R[0]];
  return R;
}

String TrimRun(const Char* V, Integer VCount) {
  // On a run of nothing but whitespace First ends one past Last, the second loop does not start,
  // and the length passed to Cut is 0. For " ab " First is 1 and Last is 2, so two code units are
  // kept.
  Int64 First = 0, Last = static_cast<Int64>(VCount) - 1;
  while (First <= Last && IsWhite(V[First])) ++First;
  while (Last >= First && IsWhite(V[Last])) --Last;
  return Cut(V, VCount, First, Last - First + 1);
}

// Reduces each stretch of whitespace to one space and drops it at both ends, so "  a   b " becomes
// "a b".
String NormalizeRun(const Char* V, Integer VCount) {
  String R;
  Integer I = 0;
  while (I < VCount) {
    while (I < VCount && IsWhite(V[I])) ++I;
    // Past this point V[I] begins a word, so the scan below takes at least one code unit and the
    // outer loop always moves on. A U+0000 where a word would begin ends the text.
    if (I >= VCount || V[I] == 0) break;
    Integer Start = I;
    while (I < VCount && V[I] != 0 && !IsWhite(V[I])) ++I;
    // The space goes in front of each word but the first, which is why none is left at the end
    // when only whitespace follows.
    if (!R.empty()) R.push_back(u' ');
    R.append(V + Start, static_cast<size_t>(I - Start));
    // A U+0000 right behind a word ends the text here, before the whitespace skip of the next
    // round sees it.
    if (I < VCount && V[I] == 0) break;
  }
  return R;
}

bool IsWhiteRun(const Char* V, Integer VCount) {
  for (Integer I = 0; I < VCount; ++I)
    if (!IsWhite(V[I])) return false;
  // An empty run counts as whitespace.
  return true;
}

// The joins: the total length first, then one allocation of exactly that
// size. Trailing is false for the forms without the final separator.
String Join(const TyArrayOfString& Parts, Int64 PartsCount, StringView Separator, bool Reverse, bool Trailing) {
  // The sign is tested before the cast, as a negative count would turn into a huge size_t. A count
  // above the number of parts means all of them.
  const size_t N = PartsCount <= 0 ? 0 : std::min(static_cast<size_t>(PartsCount), Parts.size());
  if (N == 0) return String();
  // For "a" and "bc" with ", " the total is 4 + 3 = 7, the length of "a, bc, "; without the final
  // separator it is 5.
  size_t Total = N * Separator.size();
  for (size_t I = 0; I < N; ++I) Total += Parts[I].size();
  // Cannot go below zero: N is at least 1 here, so at least one separator has been counted.
  if (!Trailing) Total -= Separator.size();
  String R;
  R.reserve(Total);
  for (size_t K = 0; K < N; ++K) {
    // Reverse turns round the first N parts and does not take the last N: of "a", "b", "c" with a
    // count of 2 it gives "b", then "a".
    R += Parts[Reverse ? N - 1 - K : K];
    if (Trailing || K + 1 < N) R += Separator;
  }
  return R;
}

// A part is what stands before a separator, so the text behind the last separator is added only
// with KeepRest. "a,b" gives "a" without it, and "a" and "b" with it.
TyArrayOfString SplitText(StringView S, StringView Separator, bool KeepRest) {
  TyArrayOfString R;
  Integer Head = 1;
  // An empty separator would be found at Head again and again without moving it, so it splits
  // nothing; with KeepRest the whole text is then the one part.
  if (!Separator.empty()) {
    for (;;) {
      Integer P = yString::IndexOf(S, Head, 1, false, Separator);
      if (P == 0) break;
      // P is the separator's first code unit and serves as the exclusive end. In "a,b" P is 2, the
      // part is "a", and Head moves to 3. Two separators in a row give an empty part.
      R.push_back(yString::MiddString(S, Head, P));
      Head = P + StringLen(Separator);
    }
  }
  // For a text that ends with a separator Head is one past the end, and the rest is an empty last
  // part.
  if (KeepRest) R.push_back(yString::RightString(S, Head));
  return R;
}

// --- Integer texts ---------------------------------------------------------------

struct TyIntegerText {
  bool Negative = false;
  bool Hexadecimal = false;
  // Held without its sign, so that the lowest 64-bit value fits, whose magnitude is one more than
  // that of the highest.
  NativeUInt Magnitude = 0;
};

// Reads optional leading spaces, an optional sign, then decimal digits or
// hexadecimal digits after "$", "x", "X", "0x" or "0X", up to the end. False
// for anything else and for magnitudes beyond 64 bits.
bool ReadIntegerText(StringView V, TyIntegerText& Out) {
  // Out must come in with its default values: digits are added onto Magnitude, and Hexadecimal is
  // set here but never cleared.
  size_t I = 0;
  const size_t N = V.size();
  while (I < N && V[I] == u' ') ++I;
  // At most one sign is taken, and a space behind it is refused by the digit loop.
  if (I < N && (V[I] == u'+' || V[I] == u'-')) Out.Negative = V[I++] == u'-';
  if (I < N && (V[I] == u'$' || V[I] == u'x' || V[I] == u'X')) {
    Out.Hexadecimal = true;
    ++I;
  } else if (I + 1 < N && V[I] == u'0' && (V[I + 1] == u'x' || V[I + 1] == u'X')) {
    Out.Hexadecimal = true;
    I += 2;
  }
  // Refuses a text without digits: empty, only spaces, a sign alone, or a prefix alone such as
  // "0x".
  if (I >= N) return false;
  const unsigned Base = Out.Hexadecimal ? 16 : 10;
  for (; I < N; ++I) {
    Char C = V[I];
    unsigned D;
    if (C >= u'0' && C <= u'9') D = C - u'0';
    else if (Out.Hexadecimal && C >= u'a' && C <= u'f') D = C - u'a' + 10;
    else if (Out.Hexadecimal && C >= u'A' && C <= u'F') D = C - u'A' + 10;
    else return false;
    // Both steps are checked for each digit, because a wrapped magnitude would look like a valid
    // smaller number. For 18446744073709551616 the multiplication still fits, and adding the last
    // 6 overflows.
    if (__builtin_mul_overflow(Out.Magnitude, Base, &Out.Magnitude) ||
        __builtin_add_overflow(Out.Magnitude, D, &Out.Magnitude))
      return false;
  }
  return true;
}

// Being noreturn, it lets the callers go on with the parsed value without a branch for failure.
[[noreturn]] void RaiseNotAnInteger(StringView V) {
  throw EConvertError(FormatText(u"'%s' is not a valid integer value", {V}));
}

// A signed value of Bits bits: decimal magnitudes must fit the signed range,
// hexadecimal ones the bit width (they give the bit pattern).
Int64 SignedFromText(StringView V, int Bits) {
  TyIntegerText T;
  if (!ReadIntegerText(V, T)) RaiseNotAnInteger(V);
  // For 32 bits this is 2147483648: allowed with a minus sign, one too many without.
  const NativeUInt Max = NativeUInt(1) << (Bits - 1);  // magnitude of the lowest value
  NativeUInt Value;
  if (T.Hexadecimal) {
    // The test for 64 must come first, since shifting a 64-bit value by 64 is undefined. At 64
    // bits ReadIntegerText has already refused anything too large.
    if (Bits < 64 && T.Magnitude >> Bits) RaiseNotAnInteger(V);
    Value = T.Negative ? 0 - T.Magnitude : T.Magnitude;
  } else {
    // "-2147483648" passes at 32 bits while "2147483648" is refused.
    if (T.Magnitude > (T.Negative ? Max : Max - 1)) RaiseNotAnInteger(V);
    // Negating as unsigned wraps in a defined way, also for the lowest value, where negating a
    // signed number would overflow.
    Value = T.Negative ? 0 - T.Magnitude : T.Magnitude;
  }
  // Keeps the low 32 bits and reads them as signed, so "$FFFFFFFF" gives -1; returned directly it
  // would be 4294967295.
  if (Bits == 32) return static_cast<int32_t>(static_cast<uint32_t>(Value));
  return static_cast<Int64>(Value);
}

}  // namespace

// --- Building texts from runs ------------------------------------------------------

String& SetStringFromChars(String& S, const Char* P, Int64 Count) {
  if (Count > yString::MaxRunLength) CyTerminator::OutOfMemory();
  // For a count of zero or less P is not read.
  if (Count <= 0) S.clear();
  else S.assign(P, static_cast<size_t>(Count));  // safe when P points into S
  return S;
}

String& SetStringFromTwoRuns(String& S, const Char* P1, Int64 Count1, const Char* P2, Int64 Count2) {
  // Negative counts are raised to zero before the sum, so that one cannot hide the excess of the
  // other from the length check.
  if (Count1 < 0) Count1 = 0;
  if (Count2 < 0) Count2 = 0;
  if (Count1 + Count2 > yString::MaxRunLength) CyTerminator::OutOfMemory();
  // Built aside, so that either run may point into S.
  String R(static_cast<size_t>(Count1 + Count2), u'\0');
  MoveBytes(P1, R.data(), Count1 * Int64(sizeof(Char)));
  MoveBytes(P2, R.data() + Count1, Count2 * Int64(sizeof(Char)));
  // The former contents of S go to R and are released on return, after both runs have been copied.
  S.swap(R);
  return S;
}

// The bytes are taken over as they are, without any conversion between encodings.
AnsiString& SetAnsiStringFromBytes(AnsiString& S, const void* P, Int64 Count) {
  if (Count > yString::MaxRunLength) CyTerminator::OutOfMemory();
  if (Count <= 0) S.clear();
  else S.assign(static_cast<const char*>(P), static_cast<size_t>(Count));
  return S;
}

String& CopyChars(String& S, const Char* P, Integer PCount, Integer Index, Int64 Count) {
  // Cut builds a new text before S is assigned, so P may point into S. Index is 0-based here.
  S = Cut(P, PCount, Index, Count);
  return S;
}

String& CopyString(String& S, StringView Source, Integer Index, Int64 Count) {
  // Index is 1-based here, and is widened before one is taken off so that the lowest Integer does
  // not overflow.
  S = Cut(Source.data(), StringLen(Source), static_cast<Int64>(Index) - 1, Count);
  return S;
}

// --- IndexOf -------------------------------------------------------------------------

Integer yString::IndexOf(StringView V, Integer Head, Integer SubVOrder, bool SubVInclude, StringView SubV,
                         Integer Tail) {
  // In "abcabc" the second "bc" from Head 1 is run position 4 and is answered as 5; with
  // SubVInclude the answer is 7, the position behind it.
  return ToText(Search(V.data(), StringLen(V), Int64(Head) - 1, SubVOrder, SubVInclude, SubV.data(), StringLen(SubV),
                       Int64(Tail) - 1));
}
Integer yString::IndexOf(StringView V, Integer Head, Integer SubVOrder, bool SubVInclude, StringView SubV) {
  // The length is already the exclusive end as a run position, so nothing is taken off as it is
  // for a given Tail.
  return ToText(Search(V.data(), StringLen(V), Int64(Head) - 1, SubVOrder, SubVInclude, SubV.data(), StringLen(SubV),
                       StringLen(V)));
}
Integer yString::IndexOf(StringView V, Integer SubVOrder, bool SubVInclude, StringView SubV, Integer Tail) {
  return ToText(
      Search(V.data(), StringLen(V), 0, SubVOrder, SubVInclude, SubV.data(), StringLen(SubV), Int64(Tail) - 1));
}
Integer yString::IndexOf(StringView V, Integer SubVOrder, bool SubVInclude, StringView SubV) {
  return ToText(Search(V.data(), StringLen(V), 0, SubVOrder, SubVInclude, SubV.data(), StringLen(SubV), StringLen(V)));
}
Integer yString::IndexOf(const Char* V, Integer VCount, Integer Head, Integer SubVOrder, bool SubVInclude,
                         const Char* SubV, Integer SubVCount, Integer Tail) {
  // Run positions go in and come out unshifted, and the cast keeps -1 for absent.
  return static_cast<Integer>(Search(V, VCount, Head, SubVOrder, SubVInclude, SubV, SubVCount, Tail));
}
Integer yString::IndexOf(const Char* V, Integer VCount, Integer Head, Integer SubVOrder, bool SubVInclude,
                         const Char* SubV, Integer SubVCount) {
  return static_cast<Integer>(Search(V, VCount, Head, SubVOrder, SubVInclude, SubV, SubVCount, VCount));
}
Integer yString::IndexOf(const Char* V, Integer VCount, Integer SubVOrder, bool SubVInclude, const Char* SubV,
                         Integer SubVCount, Integer Tail) {
  return static_cast<Integer>(Search(V, VCount, 0, SubVOrder, SubVInclude, SubV, SubVCount, Tail));
}
Integer yString::IndexOf(const Char* V, Integer VCount, Integer SubVOrder, bool SubVInclude, const Char* SubV,
                         Integer SubVCount) {
  return static_cast<Integer>(Search(V, VCount, 0, SubVOrder, SubVInclude, SubV, SubVCount, VCount));
}

// The unnamed bool keeps the argument order of the substring forms and has no effect: the answer
// is the position of the code unit found.
Integer yString::IndexOf(StringView V, Integer Head, Integer SubVOrder, bool, TyCharArray SubVs, Integer Tail) {
  return ToText(SearchSet(V.data(), StringLen(V), Int64(Head) - 1, SubVOrder, SubVs, Int64(Tail) - 1));
}
Integer yString::IndexOf(StringView V, Integer Head, Integer SubVOrder, bool, TyCharArray SubVs) {
  return ToText(SearchSet(V.data(), StringLen(V), Int64(Head) - 1, SubVOrder, SubVs, StringLen(V)));
}
Integer yString::IndexOf(StringView V, Integer SubVOrder, bool, TyCharArray SubVs, Integer Tail) {
  return ToText(SearchSet(V.data(), StringLen(V), 0, SubVOrder, SubVs, Int64(Tail) - 1));
}
Integer yString::IndexOf(StringView V, Integer SubVOrder, bool, TyCharArray SubVs) {
  return ToText(SearchSet(V.data(), StringLen(V), 0, SubVOrder, SubVs, StringLen(V)));
}
Integer yString::IndexOf(const Char* V, Integer VCount, Integer Head, Integer SubVOrder, bool, TyCharArray SubVs,
                         Integer Tail) {
  return static_cast<Integer>(SearchSet(V, VCount, Head, SubVOrder, SubVs, Tail));
}
Integer yString::IndexOf(const Char* V, Integer VCount, Integer Head, Integer SubVOrder, bool, TyCharArray SubVs) {
  return static_cast<Integer>(SearchSet(V, VCount, Head, SubVOrder, SubVs, VCount));
}
Integer yString::IndexOf(const Char* V, Integer VCount, Integer SubVOrder, bool, TyCharArray SubVs, Integer Tail) {
  return static_cast<Integer>(SearchSet(V, VCount, 0, SubVOrder, SubVs, Tail));
}
Integer yString::IndexOf(const Char* V, Integer VCount, Integer SubVOrder, bool, TyCharArray SubVs) {
  return static_cast<Integer>(SearchSet(V, VCount, 0, SubVOrder, SubVs, VCount));
}

// --- Parts by position -------------------------------------------------------------

String yString::LeftString(StringView V, Integer Tail) { return Cut(V.data(), StringLen(V), 0, Int64(Tail) - 1); }
// An exclusive 0-based Tail is also the number of code units before it, so it serves directly as
// the count.
String yString::LeftString(const Char* V, Integer VCount, Integer Tail) { return Cut(V, VCount, 0, Tail); }
String yString::MiddString(StringView V, Integer Head, Integer Tail) {
  // Head 2 and Tail 4 of "hello" give "el". The difference is formed in Int64, so far-apart
  // positions do not overflow, and a Tail at or before Head gives an empty text.
  return Cut(V.data(), StringLen(V), Int64(Head) - 1, Int64(Tail) - Head);
}
String yString::MiddString(const Char* V, Integer VCount, Integer Head, Integer Tail) {
  return Cut(V, VCount, Head, Int64(Tail) - Head);
}
String yString::RightString(StringView V, Integer Head) {
  // A Head past the end gives an empty text, and one below 1 gives the whole text.
  return Cut(V.data(), StringLen(V), Int64(Head) - 1, RestOfText);
}
String yString::RightString(const Char* V, Integer VCount, Integer Head) { return Cut(V, VCount, Head, RestOfText); }

// --- Parts by occurrence ------------------------------------------------------------

String yString::LeftString(StringView V, Integer SubVOrder, bool SubVInclude, StringView SubV, Integer& T) {
  Int64 P = Search(V.data(), StringLen(V), 0, SubVOrder, SubVInclude, SubV.data(), StringLen(SubV), StringLen(V));
  // T tells apart two cases that both answer an empty text: 0 when the occurrence is absent, 1
  // when it stands at the very start and is left out. For "a=b" and "=", T is 2 with "a", or 3
  // with "a=" when included.
  T = ToText(P);
  return P < 0 ? String() : Cut(V.data(), StringLen(V), 0, P);
}
String yString::LeftString(const Char* V, Integer VCount, Integer SubVOrder, bool SubVInclude, const Char* SubV,
                           Integer SubVCount, Integer& T) {
  Int64 P = Search(V, VCount, 0, SubVOrder, SubVInclude, SubV, SubVCount, VCount);
  T = static_cast<Integer>(P);
  return P < 0 ? String() : Cut(V, VCount, 0, P);
}
// The flag is ignored: the part stops before the code unit found.
String yString::LeftString(StringView V, Integer SubVOrder, bool, TyCharArray SubVs, Integer& T) {
  Int64 P = SearchSet(V.data(), StringLen(V), 0, SubVOrder, SubVs, StringLen(V));
  T = ToText(P);
  return P < 0 ? String() : Cut(V.data(), StringLen(V), 0, P);
}
String yString::LeftString(const Char* V, Integer VCount, Integer SubVOrder, bool, TyCharArray SubVs, Integer& T) {
  Int64 P = SearchSet(V, VCount, 0, SubVOrder, SubVs, VCount);
  T = static_cast<Integer>(P);
  return P < 0 ? String() : Cut(V, VCount, 0, P);
}

String yString::RightString(StringView V, Integer SubVOrder, bool SubVInclude, StringView SubV, Integer& H) {
  // The include flag is inverted: a kept occurrence starts the part.
  Int64 P = Search(V.data(), StringLen(V), 0, SubVOrder, !SubVInclude, SubV.data(), StringLen(SubV), StringLen(V));
  // For "a=b" and "=", keeping the occurrence gives H = 2 and "=b"; leaving it out gives H = 3 and
  // "b".
  H = ToText(P);
  return P < 0 ? String() : Cut(V.data(), StringLen(V), P, RestOfText);
}
String yString::RightString(const Char* V, Integer VCount, Integer SubVOrder, bool SubVInclude, const Char* SubV,
                            Integer SubVCount, Integer& H) {
  Int64 P = Search(V, VCount, 0, SubVOrder, !SubVInclude, SubV, SubVCount, VCount);
  H = static_cast<Integer>(P);
  return P < 0 ? String() : Cut(V, VCount, P, RestOfText);
}
// The flag is ignored here too, and the part starts with the code unit found, so it is kept,
// whereas the set form of LeftString leaves it out.
String yString::RightString(StringView V, Integer SubVOrder, bool, TyCharArray SubVs, Integer& H) {
  Int64 P = SearchSet(V.data(), StringLen(V), 0, SubVOrder, SubVs, StringLen(V));
  H = ToText(P);
  return P < 0 ? String() : Cut(V.data(), StringLen(V), P, RestOfText);
}
String yString::RightString(const Char* V, Integer VCount, Integer SubVOrder, bool, TyCharArray SubVs, Integer& H) {
  Int64 P = SearchSet(V, VCount, 0, SubVOrder, SubVs, VCount);
  H = static_cast<Integer>(P);
  return P < 0 ? String() : Cut(V, VCount, P, RestOfText);
}

String yString::MiddString(StringView V, Integer Head, Integer SubV1Order, bool SubV1Include, StringView SubV1,
                           Integer SubV2Order, bool SubV2Include, StringView SubV2, Integer Tail, Integer& H,
                           Integer& T) {
  // Head and Tail limit both searches: an occurrence that reaches past Tail does not count for
  // either end.
  return MiddBySubText(V, Head, SubV1Order, SubV1Include, SubV1, SubV2Order, SubV2Include, SubV2, Tail, H, T);
}
String yString::MiddString(StringView V, Integer Head, Integer SubV1Order, bool SubV1Include, StringView SubV1,
                           Integer SubV2Order, bool SubV2Include, StringView SubV2, Integer& H, Integer& T) {
  // One past the last position is the exclusive 1-based end; adding in Int64 keeps this from
  // overflowing for the longest Integer length.
  return MiddBySubText(V, Head, SubV1Order, SubV1Include, SubV1, SubV2Order, SubV2Include, SubV2,
                       StringLen(V) + Int64(1), H, T);
}
String yString::MiddString(StringView V, Integer SubV1Order, bool SubV1Include, StringView SubV1, Integer SubV2Order,
                           bool SubV2Include, StringView SubV2, Integer Tail, Integer& H, Integer& T) {
  return MiddBySubText(V, 1, SubV1Order, SubV1Include, SubV1, SubV2Order, SubV2Include, SubV2, Tail, H, T);
}
String yString::MiddString(StringView V, Integer SubV1Order, bool SubV1Include, StringView SubV1, Integer SubV2Order,
                           bool SubV2Include, StringView SubV2, Integer& H, Integer& T) {
  return MiddBySubText(V, 1, SubV1Order, SubV1Include, SubV1, SubV2Order, SubV2Include, SubV2, StringLen(V) + Int64(1),
                       H, T);
}

namespace {
// Run positions need no shift, so this only gathers the bounds and narrows the results. They fit,
// because a position found never passes VCount, itself an Integer.
String MiddRun(const Char* V, Integer VCount, Int64 Head, Integer O1, bool I1, const Char* S1, Integer M1, Integer O2,
               bool I2, const Char* S2, Integer M2, Int64 Tail, Integer& H, Integer& T) {
  Int64 RH, RT;
  String R = MiddBySub(V, VCount, Head, {O1, I1, S1, M1}, {O2, I2, S2, M2}, Tail, RH, RT);
  H = static_cast<Integer>(RH);
  T = static_cast<Integer>(RT);
  return R;
}
// The counterpart of MiddRun for sets; absent stays -1 in H and T.
String MiddSetRun(const Char* V, Integer VCount, Int64 Head, Integer O1, const TyCharArray& S1, Integer O2,
                  const TyCharArray& S2, Int64 Tail, Integer& H, Integer& T) {
  Int64 RH, RT;
  String R = MiddBySet(V, VCount, Head, O1, S1, O2, S2, Tail, RH, RT);
  H = static_cast<Integer>(RH);
  T = static_cast<Integer>(RT);
  return R;
}
}  // namespace

String yString::MiddString(const Char* V, Integer VCount, Integer Head, Integer SubV1Order, bool SubV1Include,
                           const Char* SubV1, Integer SubV1Count, Integer SubV2Order, bool SubV2Include,
                           const Char* SubV2, Integer SubV2Count, Integer Tail, Integer& H, Integer& T) {
  return MiddRun(V, VCount, Head, SubV1Order, SubV1Include, SubV1, SubV1Count, SubV2Order, SubV2Include, SubV2,
                 SubV2Count, Tail, H, T);
}
String yString::MiddString(const Char* V, Integer VCount, Integer Head, Integer SubV1Order, bool SubV1Include,
                           const Char* SubV1, Integer SubV1Count, Integer SubV2Order, bool SubV2Include,
                           const Char* SubV2, Integer SubV2Count, Integer& H, Integer& T) {
  return MiddRun(V, VCount, Head, SubV1Order, SubV1Include, SubV1, SubV1Count, SubV2Order, SubV2Include, SubV2,
                 SubV2Count, VCount, H, T);
}
String yString::MiddString(const Char* V, Integer VCount, Integer SubV1Order, bool SubV1Include, const Char* SubV1,
                           Integer SubV1Count, Integer SubV2Order, bool SubV2Include, const Char* SubV2,
                           Integer SubV2Count, Integer Tail, Integer& H, Integer& T) {
  return MiddRun(V, VCount, 0, SubV1Order, SubV1Include, SubV1, SubV1Count, SubV2Order, SubV2Include, SubV2, SubV2Count,
                 Tail, H, T);
}
String yString::MiddString(const Char* V, Integer VCount, Integer SubV1Order, bool SubV1Include, const Char* SubV1,
                           Integer SubV1Count, Integer SubV2Order, bool SubV2Include, const Char* SubV2,
                           Integer SubV2Count, Integer& H, Integer& T) {
  return MiddRun(V, VCount, 0, SubV1Order, SubV1Include, SubV1, SubV1Count, SubV2Order, SubV2Include, SubV2, SubV2Count,
                 VCount, H, T);
}

String yString::MiddString(StringView V, Integer Head, Integer SubV1Order, bool, TyCharArray SubV1s, Integer SubV2Order,
                           bool, TyCharArray SubV2s, Integer Tail, Integer& H, Integer& T) {
  return MiddBySetText(V, Head, SubV1Order, SubV1s, SubV2Order, SubV2s, Tail, H, T);
}
String yString::MiddString(StringView V, Integer Head, Integer SubV1Order, bool, TyCharArray SubV1s, Integer SubV2Order,
                           bool, TyCharArray SubV2s, Integer& H, Integer& T) {
  return MiddBySetText(V, Head, SubV1Order, SubV1s, SubV2Order, SubV2s, StringLen(V) + Int64(1), H, T);
}
String yString::MiddString(StringView V, Integer SubV1Order, bool, TyCharArray SubV1s, Integer SubV2Order, bool,
                           TyCharArray SubV2s, Integer Tail, Integer& H, Integer& T) {
  return MiddBySetText(V, 1, SubV1Order, SubV1s, SubV2Order, SubV2s, Tail, H, T);
}
String yString::MiddString(StringView V, Integer SubV1Order, bool, TyCharArray SubV1s, Integer SubV2Order, bool,
                           TyCharArray SubV2s, Integer& H, Integer& T) {
  return MiddBySetText(V, 1, SubV1Order, SubV1s, SubV2Order, SubV2s, StringLen(V) + Int64(1), H, T);
}
String yString::MiddString(const Char* V, Integer VCount, Integer Head, Integer SubV1Order, bool, TyCharArray SubV1s,
                           Integer SubV2Order, bool, TyCharArray SubV2s, Integer Tail, Integer& H, Integer& T) {
  return MiddSetRun(V, VCount, Head, SubV1Order, SubV1s, SubV2Order, SubV2s, Tail, H, T);
}
String yString::MiddString(const Char* V, Integer VCount, Integer Head, Integer SubV1Order, bool, TyCharArray SubV1s,
                           Integer SubV2Order, bool, TyCharArray SubV2s, Integer& H, Integer& T) {
  return MiddSetRun(V, VCount, Head, SubV1Order, SubV1s, SubV2Order, SubV2s, VCount, H, T);
}
String yString::MiddString(const Char* V, Integer VCount, Integer SubV1Order, bool, TyCharArray SubV1s,
                           Integer SubV2Order, bool, TyCharArray SubV2s, Integer Tail, Integer& H, Integer& T) {
  return MiddSetRun(V, VCount, 0, SubV1Order, SubV1s, SubV2Order, SubV2s, Tail, H, T);
}
String yString::MiddString(const Char* V, Integer VCount, Integer SubV1Order, bool, TyCharArray SubV1s,
                           Integer SubV2Order, bool, TyCharArray SubV2s, Integer& H, Integer& T) {
  return MiddSetRun(V, VCount, 0, SubV1Order, SubV1s, SubV2Order, SubV2s, VCount, H, T);
}

// --- Single code units, comparisons and tests -------------------------------------

Char yString::FirstChar(StringView V) { return V.empty() ? Char(0) : V.front(); }
// An empty or negative run answers U+0000, which cannot be told from a run that really begins with
// that code unit.
Char yString::FirstChar(const Char* V, Integer VCount) { return VCount <= 0 ? Char(0) : V[0]; }
Char yString::LastChar(StringView V) { return V.empty() ? Char(0) : V.back(); }
Char yString::LastChar(const Char* V, Integer VCount) { return VCount <= 0 ? Char(0) : V[VCount - 1]; }

Int64 yString::CompareTo(StringView V1, StringView V2) { return CyStringCompare::CompareCaseSensitive(V1, V2); }
Int64 yString::CompareTo(const Char* V1, Integer V1Count, const Char* V2, Integer V2Count) {
  return CyStringCompare::CompareCaseSensitive(V1, V1Count, V2, V2Count);
}
bool yString::IsSameAs(StringView V1, StringView V2) { return V1 == V2; }
bool yString::IsSameAs(const Char* V1, Integer V1Count, const Char* V2, Integer V2Count) {
  return CyStringCompare::SameTextCaseSensitive(V1, V1Count, V2, V2Count);
}

bool yString::IS_LITERAL(StringView S1, StringView S2) { return S1 == S2; }
bool yString::IS_LITERAL(const Char* P, Int64 Count, StringView S) {
  // The lengths are compared first, so the bytes are read only when both sides have the same
  // number of them.
  return Count == static_cast<Int64>(S.size()) && SameBytes(P, S.data(), Count * Int64(sizeof(Char)));
}
bool yString::IS_LITERAL(const Char* P1, Int64 Count1, const Char* P2, Int64 Count2) {
  return Count1 == Count2 && SameBytes(P1, P2, Count1 * Int64(sizeof(Char)));
}

bool yString::StartsWith(StringView V, StringView SubV) { return V.starts_with(SubV); }
bool yString::StartsWith(const Char* V, Int64 VCount, const Char* SubV, Int64 SubVCount) {
  // An empty sought run starts any run. Returning here also keeps a negative count from reaching
  // the byte comparison.
  if (SubVCount <= 0) return true;
  return VCount >= SubVCount && SameBytes(V, SubV, SubVCount * Int64(sizeof(Char)));
}
bool yString::EndsWith(StringView V, StringView SubV) { return V.ends_with(SubV); }
bool yString::EndsWith(const Char* V, Int64 VCount, const Char* SubV, Int64 SubVCount) {
  if (SubVCount <= 0) return true;
  // The length test must come first: otherwise the start of the compared tail would lie before V.
  return VCount >= SubVCount && SameBytes(V + (VCount - SubVCount), SubV, SubVCount * Int64(sizeof(Char)));
}

namespace {
// Serves both arrays and initializer lists, whose entries are each viewed as a StringView.
// StringPos answers 0 for an empty entry, so such an entry is never contained, although StartsWith
// and EndsWith accept an empty text. An empty list gives false.
template <class Texts>
bool ContainsAny(StringView V, const Texts& SubV) {
  for (StringView S : SubV)
    if (StringPos(S, V) != 0) return true;
  return false;
}
}  // namespace

bool yString::Contains(StringView V, StringView SubV) { return StringPos(SubV, V) != 0; }
bool yString::Contains(StringView V, const TyArrayOfString& SubV) { return ContainsAny(V, SubV); }
bool yString::Contains(StringView V, std::initializer_list<StringView> SubV) { return ContainsAny(V, SubV); }
bool yString::Contains(const Char* V, Integer VCount, const Char* SubV, Integer SubVCount) {
  // Negative counts become 0 before they turn into the unsigned length of a view, where they would
  // be huge.
  return StringPos(StringView(SubV, SubVCount < 0 ? 0 : SubVCount), StringView(V, VCount < 0 ? 0 : VCount)) != 0;
}
bool yString::Contains(const Char* V, Integer VCount, const TyArrayOfString& SubV) {
  return ContainsAny(StringView(V, VCount < 0 ? 0 : VCount), SubV);
}
bool yString::Contains(const Char* V, Integer VCount, std::initializer_list<StringView> SubV) {
  return ContainsAny(StringView(V, VCount < 0 ? 0 : VCount), SubV);
}

Integer yString::Count(StringView V, Char C) { return Count(V, StringLen(V), C); }
Integer yString::Count(StringView V, Integer MaxLength, Char C) {
  // MaxLength is the number of leading code units looked at: counting "a" in "banana" with 3 gives
  // 1. A negative value leaves the loop unentered and gives 0.
  Int64 N = std::min<Int64>(MaxLength, StringLen(V));
  Integer R = 0;
  for (Int64 P = 0; P < N; ++P) {
    // P jumps to the next hit, and the loop's step then moves past it, so each hit is counted
    // once.
    P = FindChar(V.data(), P, N, C);
    if (P < 0) break;
    ++R;
  }
  return R;
}

// --- Case and whitespace ---------------------------------------------------------------

String yString::ToLower(StringView V) { return MapCase(V.data(), StringLen(V), CaseTables().Lower); }
String yString::ToLower(const Char* V, Integer VCount) { return MapCase(V, VCount, CaseTables().Lower); }
String yString::ToUpper(StringView V) { return MapCase(V.data(), StringLen(V), CaseTables().Upper); }
String yString::ToUpper(const Char* V, Integer VCount) { return MapCase(V, VCount, CaseTables().Upper); }
String yString::FirstCharToLower(StringView V) { return MapFirst(V.data(), StringLen(V), CaseTables().Lower); }
String yString::FirstCharToLower(const Char* V, Integer VCount) { return MapFirst(V, VCount, CaseTables().Lower); }
String yString::FirstCharToUpper(StringView V) { return MapFirst(V.data(), StringLen(V), CaseTables().Upper); }
String yString::FirstCharToUpper(const Char* V, Integer VCount) { return MapFirst(V, VCount, CaseTables().Upper); }
String yString::Trim(StringView V) { return TrimRun(V.data(), StringLen(V)); }
String yString::Trim(const Char* V, Integer VCount) { return TrimRun(V, VCount); }
String yString::Normalize(StringView V) { return NormalizeRun(V.data(), StringLen(V)); }
String yString::Normalize(const Char* V, Integer VCount) { return NormalizeRun(V, VCount); }
bool yString::IsWhitespace(StringView V) { return IsWhiteRun(V.data(), StringLen(V)); }
bool yString::IsWhitespace(const Char* V, Integer VCount) { return IsWhiteRun(V, VCount); }

// --- Joining and splitting ---------------------------------------------------------------

String yString::Combine(const TyArrayOfString& Parts, StringView Separator) {
  // A separator follows the last part too, so "a" and "b" with "," give "a,b,", which Split takes
  // apart into the same two parts.
  return Join(Parts, static_cast<Int64>(Parts.size()), Separator, false, true);
}
String yString::Combine(const TyArrayOfString& Parts, Int64 PartsCount, StringView Separator) {
  return Join(Parts, PartsCount, Separator, false, true);
}
String yString::CombineReverse(const TyArrayOfString& Parts, StringView Separator) {
  return Join(Parts, static_cast<Int64>(Parts.size()), Separator, true, true);
}
String yString::CombineReverse(const TyArrayOfString& Parts, Int64 PartsCount, StringView Separator) {
  return Join(Parts, PartsCount, Separator, true, true);
}
String yString::Combine2(const TyArrayOfString& Parts, StringView Separator) {
  // Separators stand only between the parts, the form that goes with Split2.
  return Join(Parts, static_cast<Int64>(Parts.size()), Separator, false, false);
}
String yString::Combine2(const TyArrayOfString& Parts, Int64 PartsCount, StringView Separator) {
  return Join(Parts, PartsCount, Separator, false, false);
}
String yString::Combine2Reverse(const TyArrayOfString& Parts, StringView Separator) {
  return Join(Parts, static_cast<Int64>(Parts.size()), Separator, true, false);
}
String yString::Combine2Reverse(const TyArrayOfString& Parts, Int64 PartsCount, StringView Separator) {
  return Join(Parts, PartsCount, Separator, true, false);
}

TyArrayOfString yString::Split(StringView S, StringView Separator) { return SplitText(S, Separator, false); }
TyArrayOfString yString::Split2(StringView S, StringView Separator) { return SplitText(S, Separator, true); }

// --- Other operations -----------------------------------------------------------------------

String yString::Fill(StringView Text, Integer Count) {
  String R;
  // Returning early also keeps a negative Count from being cast to a huge size in the reservation
  // below.
  if (Count <= 0 || Text.empty()) return R;
  R.reserve(Text.size() * static_cast<size_t>(Count));
  for (Integer I = 0; I < Count; ++I) R += Text;
  return R;
}

String yString::Format(StringView FormatStr, TyFormatArgs Args) { return FormatText(FormatStr, Args); }
String yString::Format(StringView FormatStr, const TyFormatArg* Args, size_t Count) {
  return FormatText(FormatStr, Args, Count);
}

// --- Conversions ---------------------------------------------------------------------------

bool yString::ToBoolean(StringView V) { return V == u"true"; }
// Only the exact text "true" gives true; "True", "1" and an empty run give false, and nothing is
// raised.
bool yString::ToBoolean(const Char* V, Integer VCount) { return ToBoolean(StringView(V, VCount < 0 ? 0 : VCount)); }
// Present for the sake of the set of conversions, but not to be called: both forms end in
// ShouldNeverHappen.
Char yString::ToChar(StringView) { ShouldNeverHappen(); }
Char yString::ToChar(const Char*, Integer) { ShouldNeverHappen(); }

// The range check for 32 bits has been made in SignedFromText, so this cast loses nothing.
Integer yString::ToInteger(StringView V) { return static_cast<Integer>(SignedFromText(V, 32)); }
Integer yString::ToInteger(const Char* V, Integer VCount) { return ToInteger(StringView(V, VCount < 0 ? 0 : VCount)); }
Int64 yString::ToInt64(StringView V) { return SignedFromText(V, 64); }
Int64 yString::ToInt64(const Char* V, Integer VCount) { return ToInt64(StringView(V, VCount < 0 ? 0 : VCount)); }
NativeUInt yString::ToNativeUInt(StringView V) {
  TyIntegerText T;
  // "-0" is accepted as zero while "-1" raises. The parse is tested first, so the sign and
  // magnitude are looked at only after it succeeded.
  if (!ReadIntegerText(V, T) || (T.Negative && T.Magnitude != 0)) RaiseNotAnInteger(V);
  return T.Magnitude;
}
NativeUInt yString::ToNativeUInt(const Char* V, Integer VCount) {
  return ToNativeUInt(StringView(V, VCount < 0 ? 0 : VCount));
}
String yString::ToStr(const Char* V, Integer VCount) {
  String R;
  // The reference returned names the local R; the return by value copies the text before R is
  // gone.
  return SetStringFromChars(R, V, VCount);
}

// --- Replacement ----------------------------------------------------------------------------

namespace {
template <class Texts>
String ReplaceEach(StringView V, const Texts& OldV, StringView NewV, bool CaseSensitive) {
  // The old texts are replaced one after another, each pass over the result of the one before, so
  // inserted text can be replaced again by a later entry. With "a" and "b" replaced by "bb", "ab"
  // becomes "bbb" and then "bbbbbb". The order of the list therefore matters.
  String R(V);
  for (StringView Old : OldV)
    if (!Old.empty()) R = ReplaceAllText(R, Old, NewV, CaseSensitive);
  return R;
}
inline StringView Run(const Char* P, Integer Count) { return StringView(P, Count < 0 ? 0 : Count); }
}  // namespace

String yString::Replace(StringView V, StringView OldV, StringView NewV, bool CaseSensitive) {
  // An empty old text matches nothing; answering here spares the case-ignoring path from making a
  // replacer for it.
  if (OldV.empty()) return String(V);
  return ReplaceAllText(V, OldV, NewV, CaseSensitive);
}
String yString::Replace(const Char* V, Integer VCount, const Char* OldV, Integer OldVCount, const Char* NewV,
                        Integer NewVCount, bool CaseSensitive) {
  return Replace(Run(V, VCount), Run(OldV, OldVCount), Run(NewV, NewVCount), CaseSensitive);
}
String yString::Replace(StringView V, const TyArrayOfString& OldV, StringView NewV, bool CaseSensitive) {
  return ReplaceEach(V, OldV, NewV, CaseSensitive);
}
String yString::Replace(StringView V, std::initializer_list<StringView> OldV, StringView NewV, bool CaseSensitive) {
  return ReplaceEach(V, OldV, NewV, CaseSensitive);
}
String yString::Replace(const Char* V, Integer VCount, const TyArrayOfString& OldV, const Char* NewV, Integer NewVCount,
                        bool CaseSensitive) {
  // The entries of the list are already texts, so only V and NewV need a view made from pointer
  // and count.
  return ReplaceEach(Run(V, VCount), OldV, Run(NewV, NewVCount), CaseSensitive);
}
String yString::Replace(const Char* V, Integer VCount, std::initializer_list<StringView> OldV, const Char* NewV,
                        Integer NewVCount, bool CaseSensitive) {
  return ReplaceEach(Run(V, VCount), OldV, Run(NewV, NewVCount), CaseSensitive);
}
