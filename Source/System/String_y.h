// yString: the static helper class for work on texts, and the routines of
// the base unit that build texts from runs of code units or bytes.
//
// Positions count UTF-16 code units. Most operations come in two forms:
//   - the text form takes a StringView V and counts positions from 1; an
//     absent position is 0;
//   - the run form takes an address V with a count VCount and counts
//     positions from 0; an absent position is -1.
// A text form is its run form applied to the text's code units, every
// position argument lowered by 1 and every position result raised by 1.
// Pass a String or StringView for the text forms: a bare pointer (or a
// literal) as first argument selects the run forms.
//
// Head is the first position taken, Tail the first position not taken.
// SubVOrder n > 0 selects the n-th occurrence counted forward from Head,
// n < 0 the |n|-th counted backward from Tail; 0 is a programming error.
// SubVInclude moves the reported position of an occurrence from its first
// code unit to the first code unit after it, so the occurrence belongs to
// the part cut out. The character-set forms look for any one of a set of
// code units and always report the position of the code unit found.
//
// Out-of-range positions are clipped: a Head below the first position is
// taken as the first, a Tail beyond one past the end as one past the end.
//
// Every occurrence search (IndexOf, parts by occurrence, Split) goes through
// one run-form search in String_y.cpp, whose inner loops are the block scans of
// CharScan_y.
#pragma once

#include <initializer_list>
#include <iterator>

#include "System/Format_y.h"
#include "System/Types_y.h"

// A read-only open array of code units: the character sets of IndexOf,
// LeftString, MiddString and RightString. Made from a braced list
// ({u'=', u':'}), a TyArrayOfChar or an address with a count; it only
// refers to the code units, so it lives no longer than the call.
class TyCharArray {
 public:
  TyCharArray(std::initializer_list<Char> Chars) : _P(std::data(Chars)), _Count(static_cast<Integer>(Chars.size())) {}
  TyCharArray(const TyArrayOfChar& Chars) : _P(Chars.data()), _Count(static_cast<Integer>(Chars.size())) {}
  TyCharArray(const Char* P, Integer Count) : _P(P), _Count(Count < 0 ? 0 : Count) {}

  const Char* data() const { return _P; }
  Integer size() const { return _Count; }
  bool Contains(Char C) const {
    for (Integer I = 0; I < _Count; ++I)
      if (_P[I] == C) return true;
    return false;
  }

 private:
  const Char* _P;
  Integer _Count;
};

struct yString {
  // The longest text (in code units) or byte string (in bytes) built from a
  // run; longer ones end the program as out of memory.
  static constexpr Int64 MaxRunLength = 1073741814;

  // --- IndexOf, substring form ---------------------------------------------
  // The position of the SubVOrder-th occurrence of SubV in V between Head and
  // Tail (occurrences may overlap; an empty SubV occurs at every position),
  // moved past the occurrence when SubVInclude is true.
  static Integer IndexOf(StringView V, Integer Head, Integer SubVOrder, bool SubVInclude, StringView SubV,
                         Integer Tail);
  static Integer IndexOf(StringView V, Integer Head, Integer SubVOrder, bool SubVInclude, StringView SubV);
  static Integer IndexOf(StringView V, Integer SubVOrder, bool SubVInclude, StringView SubV, Integer Tail);
  static Integer IndexOf(StringView V, Integer SubVOrder, bool SubVInclude, StringView SubV);
  static Integer IndexOf(const Char* V, Integer VCount, Integer Head, Integer SubVOrder, bool SubVInclude,
                         const Char* SubV, Integer SubVCount, Integer Tail);
  static Integer IndexOf(const Char* V, Integer VCount, Integer Head, Integer SubVOrder, bool SubVInclude,
                         const Char* SubV, Integer SubVCount);
  static Integer IndexOf(const Char* V, Integer VCount, Integer SubVOrder, bool SubVInclude, const Char* SubV,
                         Integer SubVCount, Integer Tail);
  static Integer IndexOf(const Char* V, Integer VCount, Integer SubVOrder, bool SubVInclude, const Char* SubV,
                         Integer SubVCount);

  // --- IndexOf, character-set form -----------------------------------------
  // The position of the SubVOrder-th code unit that is one of SubVs; an empty
  // set finds nothing.
  static Integer IndexOf(StringView V, Integer Head, Integer SubVOrder, bool SubVInclude, TyCharArray SubVs,
                         Integer Tail);
  static Integer IndexOf(StringView V, Integer Head, Integer SubVOrder, bool SubVInclude, TyCharArray SubVs);
  static Integer IndexOf(StringView V, Integer SubVOrder, bool SubVInclude, TyCharArray SubVs, Integer Tail);
  static Integer IndexOf(StringView V, Integer SubVOrder, bool SubVInclude, TyCharArray SubVs);
  static Integer IndexOf(const Char* V, Integer VCount, Integer Head, Integer SubVOrder, bool SubVInclude,
                         TyCharArray SubVs, Integer Tail);
  static Integer IndexOf(const Char* V, Integer VCount, Integer Head, Integer SubVOrder, bool SubVInclude,
                         TyCharArray SubVs);
  static Integer IndexOf(const Char* V, Integer VCount, Integer SubVOrder, bool SubVInclude, TyCharArray SubVs,
                         Integer Tail);
  static Integer IndexOf(const Char* V, Integer VCount, Integer SubVOrder, bool SubVInclude, TyCharArray SubVs);

  // --- Parts by position -----------------------------------------------------
  // The code units before Tail; from Head up to before Tail; from Head on.
  static String LeftString(StringView V, Integer Tail);
  static String LeftString(const Char* V, Integer VCount, Integer Tail);
  static String MiddString(StringView V, Integer Head, Integer Tail);
  static String MiddString(const Char* V, Integer VCount, Integer Head, Integer Tail);
  static String RightString(StringView V, Integer Head);
  static String RightString(const Char* V, Integer VCount, Integer Head);

  // --- Parts by occurrence ---------------------------------------------------
  // LeftString: the text before the occurrence (up to and including it with
  // SubVInclude); T is where the part ends (absent when there is none).
  static String LeftString(StringView V, Integer SubVOrder, bool SubVInclude, StringView SubV, Integer& T);
  static String LeftString(const Char* V, Integer VCount, Integer SubVOrder, bool SubVInclude, const Char* SubV,
                           Integer SubVCount, Integer& T);
  // The text before the code unit found.
  static String LeftString(StringView V, Integer SubVOrder, bool SubVInclude, TyCharArray SubVs, Integer& T);
  static String LeftString(const Char* V, Integer VCount, Integer SubVOrder, bool SubVInclude, TyCharArray SubVs,
                           Integer& T);

  // RightString: the text after the occurrence (from its first code unit on
  // with SubVInclude); H is where the part begins (absent when there is none).
  static String RightString(StringView V, Integer SubVOrder, bool SubVInclude, StringView SubV, Integer& H);
  static String RightString(const Char* V, Integer VCount, Integer SubVOrder, bool SubVInclude, const Char* SubV,
                            Integer SubVCount, Integer& H);
  // The text from the code unit found on, that code unit included.
  static String RightString(StringView V, Integer SubVOrder, bool SubVInclude, TyCharArray SubVs, Integer& H);
  static String RightString(const Char* V, Integer VCount, Integer SubVOrder, bool SubVInclude, TyCharArray SubVs,
                            Integer& H);

  // MiddString: the text between an occurrence of SubV1 and one of SubV2,
  // each kept in the part when its include flag is true. H and T bound the
  // part; a position that was not found, or not searched, is absent. Orders:
  // both forward (the second is searched after the first), forward then
  // backward (the second searched over the whole range), both backward (the
  // first searched before the second); backward then forward gives the empty
  // text. An order of 0 is a programming error.
  static String MiddString(StringView V, Integer Head, Integer SubV1Order, bool SubV1Include, StringView SubV1,
                           Integer SubV2Order, bool SubV2Include, StringView SubV2, Integer Tail, Integer& H,
                           Integer& T);
  static String MiddString(StringView V, Integer Head, Integer SubV1Order, bool SubV1Include, StringView SubV1,
                           Integer SubV2Order, bool SubV2Include, StringView SubV2, Integer& H, Integer& T);
  static String MiddString(StringView V, Integer SubV1Order, bool SubV1Include, StringView SubV1, Integer SubV2Order,
                           bool SubV2Include, StringView SubV2, Integer Tail, Integer& H, Integer& T);
  static String MiddString(StringView V, Integer SubV1Order, bool SubV1Include, StringView SubV1, Integer SubV2Order,
                           bool SubV2Include, StringView SubV2, Integer& H, Integer& T);
  static String MiddString(const Char* V, Integer VCount, Integer Head, Integer SubV1Order, bool SubV1Include,
                           const Char* SubV1, Integer SubV1Count, Integer SubV2Order, bool SubV2Include,
                           const Char* SubV2, Integer SubV2Count, Integer Tail, Integer& H, Integer& T);
  static String MiddString(const Char* V, Integer VCount, Integer Head, Integer SubV1Order, bool SubV1Include,
                           const Char* SubV1, Integer SubV1Count, Integer SubV2Order, bool SubV2Include,
                           const Char* SubV2, Integer SubV2Count, Integer& H, Integer& T);
  static String MiddString(const Char* V, Integer VCount, Integer SubV1Order, bool SubV1Include, const Char* SubV1,
                           Integer SubV1Count, Integer SubV2Order, bool SubV2Include, const Char* SubV2,
                           Integer SubV2Count, Integer Tail, Integer& H, Integer& T);
  static String MiddString(const Char* V, Integer VCount, Integer SubV1Order, bool SubV1Include, const Char* SubV1,
                           Integer SubV1Count, Integer SubV2Order, bool SubV2Include, const Char* SubV2,
                           Integer SubV2Count, Integer& H, Integer& T);
  // Character sets: the part runs from the first code unit found up to
  // before the second.
  static String MiddString(StringView V, Integer Head, Integer SubV1Order, bool SubV1Include, TyCharArray SubV1s,
                           Integer SubV2Order, bool SubV2Include, TyCharArray SubV2s, Integer Tail, Integer& H,
                           Integer& T);
  static String MiddString(StringView V, Integer Head, Integer SubV1Order, bool SubV1Include, TyCharArray SubV1s,
                           Integer SubV2Order, bool SubV2Include, TyCharArray SubV2s, Integer& H, Integer& T);
  static String MiddString(StringView V, Integer SubV1Order, bool SubV1Include, TyCharArray SubV1s, Integer SubV2Order,
                           bool SubV2Include, TyCharArray SubV2s, Integer Tail, Integer& H, Integer& T);
  static String MiddString(StringView V, Integer SubV1Order, bool SubV1Include, TyCharArray SubV1s, Integer SubV2Order,
                           bool SubV2Include, TyCharArray SubV2s, Integer& H, Integer& T);
  static String MiddString(const Char* V, Integer VCount, Integer Head, Integer SubV1Order, bool SubV1Include,
                           TyCharArray SubV1s, Integer SubV2Order, bool SubV2Include, TyCharArray SubV2s, Integer Tail,
                           Integer& H, Integer& T);
  static String MiddString(const Char* V, Integer VCount, Integer Head, Integer SubV1Order, bool SubV1Include,
                           TyCharArray SubV1s, Integer SubV2Order, bool SubV2Include, TyCharArray SubV2s, Integer& H,
                           Integer& T);
  static String MiddString(const Char* V, Integer VCount, Integer SubV1Order, bool SubV1Include, TyCharArray SubV1s,
                           Integer SubV2Order, bool SubV2Include, TyCharArray SubV2s, Integer Tail, Integer& H,
                           Integer& T);
  static String MiddString(const Char* V, Integer VCount, Integer SubV1Order, bool SubV1Include, TyCharArray SubV1s,
                           Integer SubV2Order, bool SubV2Include, TyCharArray SubV2s, Integer& H, Integer& T);

  // --- Single code units, comparisons and tests ---------------------------
  // The first and the last code unit; U+0000 for an empty text.
  static Char FirstChar(StringView V);
  static Char FirstChar(const Char* V, Integer VCount);
  static Char LastChar(StringView V);
  static Char LastChar(const Char* V, Integer VCount);
  // Ordinal, case-sensitive order: -1, 0 or 1.
  static Int64 CompareTo(StringView V1, StringView V2);
  static Int64 CompareTo(const Char* V1, Integer V1Count, const Char* V2, Integer V2Count);
  static bool IsSameAs(StringView V1, StringView V2);
  static bool IsSameAs(const Char* V1, Integer V1Count, const Char* V2, Integer V2Count);
  // Same length and the same code units: how readers compare a run of their
  // input with a literal text.
  static bool IS_LITERAL(StringView S1, StringView S2);
  static bool IS_LITERAL(const Char* P, Int64 Count, StringView S);
  static bool IS_LITERAL(const Char* P1, Int64 Count1, const Char* P2, Int64 Count2);
  // Case-sensitive prefix and suffix tests; an empty SubV gives true.
  static bool StartsWith(StringView V, StringView SubV);
  static bool StartsWith(const Char* V, Int64 VCount, const Char* SubV, Int64 SubVCount);
  static bool EndsWith(StringView V, StringView SubV);
  static bool EndsWith(const Char* V, Int64 VCount, const Char* SubV, Int64 SubVCount);
  // StringPos(SubV, V) is not 0: an empty SubV gives false, and both texts
  // count up to their first U+0000. The array forms are true when any
  // element is contained.
  static bool Contains(StringView V, StringView SubV);
  static bool Contains(StringView V, const TyArrayOfString& SubV);
  static bool Contains(StringView V, std::initializer_list<StringView> SubV);
  static bool Contains(const Char* V, Integer VCount, const Char* SubV, Integer SubVCount);
  static bool Contains(const Char* V, Integer VCount, const TyArrayOfString& SubV);
  static bool Contains(const Char* V, Integer VCount, std::initializer_list<StringView> SubV);
  // The number of code units equal to C (within the first MaxLength).
  static Integer Count(StringView V, Char C);
  static Integer Count(StringView V, Integer MaxLength, Char C);

  // --- Case and whitespace ----------------------------------------------------
  // Whitespace is exactly tab, line feed, carriage return and space.
  static String ToLower(StringView V);
  static String ToLower(const Char* V, Integer VCount);
  static String ToUpper(StringView V);
  static String ToUpper(const Char* V, Integer VCount);
  static String FirstCharToLower(StringView V);
  static String FirstCharToLower(const Char* V, Integer VCount);
  static String FirstCharToUpper(StringView V);
  static String FirstCharToUpper(const Char* V, Integer VCount);
  static String Trim(StringView V);
  static String Trim(const Char* V, Integer VCount);
  // The words (up to the first U+0000) joined by single spaces.
  static String Normalize(StringView V);
  static String Normalize(const Char* V, Integer VCount);
  static bool IsWhitespace(StringView V);
  static bool IsWhitespace(const Char* V, Integer VCount);

  // --- Joining and splitting ----------------------------------------------------
  // Combine: every part followed by Separator; Combine2: Separator between
  // the parts. The Reverse variants visit the parts from the last. A
  // PartsCount beyond the array takes the whole array.
  static String Combine(const TyArrayOfString& Parts, StringView Separator);
  static String Combine(const TyArrayOfString& Parts, Int64 PartsCount, StringView Separator);
  static String CombineReverse(const TyArrayOfString& Parts, StringView Separator);
  static String CombineReverse(const TyArrayOfString& Parts, Int64 PartsCount, StringView Separator);
  static String Combine2(const TyArrayOfString& Parts, StringView Separator);
  static String Combine2(const TyArrayOfString& Parts, Int64 PartsCount, StringView Separator);
  static String Combine2Reverse(const TyArrayOfString& Parts, StringView Separator);
  static String Combine2Reverse(const TyArrayOfString& Parts, Int64 PartsCount, StringView Separator);
  // Split: the parts that a Separator ends (the rest after the last one is
  // dropped); Split2: also the rest, even when empty. An empty Separator
  // separates nothing.
  static TyArrayOfString Split(StringView S, StringView Separator);
  static TyArrayOfString Split2(StringView S, StringView Separator);

  // --- Other operations -----------------------------------------------------------
  // Text repeated Count times; empty for a Count of 0 or less.
  static String Fill(StringView Text, Integer Count);
  // FormatText (System/Format_y.h).
  static String Format(StringView FormatStr, TyFormatArgs Args);
  static String Format(StringView FormatStr, const TyFormatArg* Args, size_t Count);
  static String IFF(bool Test, StringView V1, StringView V2) { return String(Test ? V1 : V2); }

  // --- Conversions -----------------------------------------------------------------
  // True exactly for the text "true".
  static bool ToBoolean(StringView V);
  static bool ToBoolean(const Char* V, Integer VCount);
  // Not supported: ends the process as a state that must never occur.
  [[noreturn]] static Char ToChar(StringView V);
  [[noreturn]] static Char ToChar(const Char* V, Integer VCount);
  // Optional leading spaces, an optional sign, then decimal digits or
  // hexadecimal digits after "$", "x", "X", "0x" or "0X", and nothing after.
  // Anything else, and a value outside the type, raises EConvertError
  // "'<text>' is not a valid integer value". Hexadecimal digits give the
  // type's bit pattern ("$FFFFFFFF" is -1 as an Integer).
  static Integer ToInteger(StringView V);
  static Integer ToInteger(const Char* V, Integer VCount);
  static Int64 ToInt64(StringView V);
  static Int64 ToInt64(const Char* V, Integer VCount);
  static NativeUInt ToNativeUInt(StringView V);
  static NativeUInt ToNativeUInt(const Char* V, Integer VCount);
  static String ToStr(StringView V) { return String(V); }
  static String ToStr(const Char* V, Integer VCount);

  static String DEFAULT() { return String(); }
  static String TRUE_VALUE() { return u"true"; }
  static String FALSE_VALUE() { return u"false"; }

  // --- Replacement ----------------------------------------------------------------------
  // V with every occurrence of OldV replaced by NewV, left to right without
  // overlap; OldV is literal, an empty OldV matches nothing. The array forms
  // replace each element in turn, later elements seeing the earlier output.
  static String Replace(StringView V, StringView OldV, StringView NewV, bool CaseSensitive);
  static String Replace(const Char* V, Integer VCount, const Char* OldV, Integer OldVCount, const Char* NewV,
                        Integer NewVCount, bool CaseSensitive);
  static String Replace(StringView V, const TyArrayOfString& OldV, StringView NewV, bool CaseSensitive);
  static String Replace(StringView V, std::initializer_list<StringView> OldV, StringView NewV, bool CaseSensitive);
  static String Replace(const Char* V, Integer VCount, const TyArrayOfString& OldV, const Char* NewV, Integer NewVCount,
                        bool CaseSensitive);
  static String Replace(const Char* V, Integer VCount, std::initializer_list<StringView> OldV, const Char* NewV,
                        Integer NewVCount, bool CaseSensitive);
};

// S becomes the Count code units at P (empty for a Count of 0 or less); P may
// point into S. A Count above yString::MaxRunLength ends the program as out
// of memory before anything is allocated.
String& SetStringFromChars(String& S, const Char* P, Int64 Count);
// S becomes the run P1, Count1 followed by the run P2, Count2; the limit
// applies to the sum.
String& SetStringFromTwoRuns(String& S, const Char* P1, Int64 Count1, const Char* P2, Int64 Count2);
// S becomes the Count bytes at P, with the same limit in bytes.
AnsiString& SetAnsiStringFromBytes(AnsiString& S, const void* P, Int64 Count);

// S becomes the part of the run P, PCount from the 0-based Index for Count
// code units, clipped to the run.
String& CopyChars(String& S, const Char* P, Integer PCount, Integer Index, Int64 Count);
// S becomes the part of Source from the 1-based Index for Count code units,
// clipped to Source.
String& CopyString(String& S, StringView Source, Integer Index, Int64 Count);
