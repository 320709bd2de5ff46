// The search contract: a searcher finds matches in a run of UTF-16 code
// units. Positions and counts are 0-based code-unit counts; P points at the
// first unit of the subject and PCount is its length. Each code unit is one
// character (texts with unpaired surrogates are searched like any other).
//
// SearchForward    one match from HeadInterval over the whole subject (the
//                  units before it stay visible to look-behind and word
//                  boundaries); true only for a non-empty match ending at or
//                  before TailInterval. No match: both outputs -1. A bad
//                  interval (not 0 <= Head <= Tail <= PCount) answers false
//                  and leaves the outputs alone.
// SearchBackward   the same interval check, then SearchForward repeated from
//                  the end of each match; the last match found is kept.
// SearchWithOffset one match from Offset; any match, empty ones included,
//                  answers true. An offset outside the subject finds nothing.
// SearchPartial    one match from 0 with hard partial matching.
// Translate        the replacement text for the last match.
//
// A failure of the matcher itself (a match or stack limit) raises
// SearchWhatException: a search never reports a match it did not make.
// One object is used by one thread at a time.
#pragma once

#include "System/Exceptions_y.h"
#include "System/Object_y.h"

enum TySearcherMatch { smMatch = 0, smNoMatch = 1, smPartial = 2 };

// An error at a position of a text the user wrote.
class CyTextOffsetException : public Exception {
 public:
  CyTextOffsetException(Integer Offset, String Text) : Exception(std::move(Text)), _Offset(Offset) {}
  CyTextOffsetException(Integer Offset, StringView Format, TyFormatArgs Args)
      : Exception(FormatText(Format, Args)), _Offset(Offset) {}
  Integer getOffset() const { return _Offset; }

 private:
  Integer _Offset;
};

// An error in the search text; Offset is the 0-based position it refers to
// (0 for failures of the matcher, which have no position).
class SearchWhatException : public CyTextOffsetException {
 public:
  using CyTextOffsetException::CyTextOffsetException;
};

// An error in the replacement text, at the 0-based position Offset of the
// text as the user wrote it.
class ReplaceWithException : public CyTextOffsetException {
 public:
  using CyTextOffsetException::CyTextOffsetException;
};

struct IySearcher : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0A727984-62DB-44AE-84E5-95181555E50A}");
  virtual bool SearchBackward(const Char* P, Int64 PCount, Int64 HeadInterval, Int64 TailInterval, Int64& MatchOffset,
                              Int64& MatchCharCount) = 0;
  virtual bool SearchForward(const Char* P, Int64 PCount, Int64 HeadInterval, Int64 TailInterval, Int64& MatchOffset,
                             Int64& MatchCharCount) = 0;
  virtual TySearcherMatch SearchPartial(const Char* P, Int64 PCount) = 0;
  virtual bool SearchWithOffset(const Char* P, Int64 PCount, Int64 Offset, Int64& MatchOffset,
                                Int64& MatchCharCount) = 0;
  virtual String Translate(StringView ReplaceWith) = 0;
  virtual Integer GetNamedSubStringIndex(StringView Name) = 0;
  virtual String GetSubString(Integer Index) = 0;
  virtual Integer GetSubStringCount() = 0;
};
Y_REGISTER_INTERFACE(IySearcher);

// True when 0 <= Head <= Tail <= Count: the interval check of every search
// and replacement.
inline bool IsSearchInterval(Int64 Count, Int64 HeadInterval, Int64 TailInterval) {
  return HeadInterval >= 0 && HeadInterval <= TailInterval && TailInterval <= Count;
}
