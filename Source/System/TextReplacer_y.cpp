/*
 * Replaces literal text in two passes: FindMatches collects the bounds of the matches, Count works
 * out the new length and moves the markers, and Build writes the new text into a buffer of that
 * length. ReplaceAll and the two Replace overloads differ in where the result goes; the overload
 * without a FIFO only measures.
 */
#include "System/TextReplacer_y.h"

#include <algorithm>

#include "System/MemoryRoutines_y.h"

CyTextReplacer::CyTextReplacer(StringView SearchWhat, StringView ReplaceWith, bool CaseSensitive, bool WholeWordOnly,
                               bool UseCache)
    : _Searcher(New<CyTextSearcher>(SearchWhat, CaseSensitive, StringView(), WholeWordOnly, nullptr, UseCache)),
      _ReplaceWith(ReplaceWith),
      _ReplaceWithCount(static_cast<Int64>(ReplaceWith.size())) {}

// _ReplaceWithCount is taken from the unescaped text, so _ReplaceWith must stay declared before it
// in the class. Without Unescape the replacement is used as given.
CyTextReplacer::CyTextReplacer(StringView SearchWhatEscaped, StringView ReplaceWithEscaped, bool CaseSensitive,
                               StringView NL, bool WholeWordOnly, TyUnescapeText Unescape)
    : _Searcher(New<CyTextSearcher>(SearchWhatEscaped, CaseSensitive, NL, WholeWordOnly, Unescape)),
      _ReplaceWith(Unescape ? Unescape(ReplaceWithEscaped, NL) : String(ReplaceWithEscaped)),
      _ReplaceWithCount(static_cast<Int64>(_ReplaceWith.size())) {}

// Bounds holds head and tail in turn, ascending and without overlap: searching "aa" in "aaa" gives
// only 0, 2, because the next search starts at 2.
std::vector<Int64> CyTextReplacer::FindMatches(const Char* P, Int64 PCount, Int64 HeadInterval, Int64 TailInterval) {
  std::vector<Int64> Bounds;
  Int64 Offset = 0, Length = 0;
  for (Int64 Pos = HeadInterval; _Searcher->SearchForward(P, PCount, Pos, TailInterval, Offset, Length);) {
    Bounds.push_back(Offset);
    Bounds.push_back(Offset + Length);
    Pos = Offset + Length;
  }
  return Bounds;
}

// Example: in "a\r\nb\nc" with each line break replaced by "--", Bounds is 1, 3, 4, 5 and Growth
// is 0, 0, 1. A marker at 2 lies inside the first match and moves to 1 + 0 + 2 = 3; one at 6 moves
// to 7, the new length.
Int64 CyTextReplacer::Count(const std::vector<Int64>& Bounds, Int64 PCount, TyArrayOfInt64& Markers,
                            Int64& MaxDelta) const {
  // Growth[i]: how far the text after match i - 1 has moved. The length
  // of each match is its own: a line break of the search text matches CR,
  // LF or CR LF.
  const size_t N = Bounds.size() / 2;
  std::vector<Int64> Growth(N + 1, 0);
  MaxDelta = 0;
  for (size_t I = 0; I < N; ++I) {
    Growth[I + 1] = Growth[I] + _ReplaceWithCount - (Bounds[2 * I + 1] - Bounds[2 * I]);
    // The largest growth at any point, never below 0; it can exceed the final growth when later
    // matches shrink the text.
    MaxDelta = std::max(MaxDelta, Growth[I + 1]);
  }
  for (Int64& M : Markers) {
    // The matches that start before the marker.
    size_t Before = 0;
    for (size_t Hi = N; Before < Hi;) {
      const size_t Mid = (Before + Hi) / 2;
      // Strictly less: a marker exactly at the head of a match stays before the replacement.
      if (Bounds[2 * Mid] < M) Before = Mid + 1;
      else Hi = Mid;
    }
    if (Before == 0) continue;
    const Int64 LastHead = Bounds[2 * (Before - 1)], LastTail = Bounds[2 * (Before - 1) + 1];
    if (M > LastTail) M += Growth[Before];
    else M = LastHead + Growth[Before - 1] + _ReplaceWithCount;  // inside: to the end of the replacement
  }
  return PCount + Growth[N];
}

// W needs room for the length Count returned for the same Bounds, and must not overlap P: a longer
// replacement would overwrite text still to be copied.
void CyTextReplacer::Build(const Char* P, Int64 PCount, const std::vector<Int64>& Bounds, Char* W) const {
  Int64 Done = 0;
  for (size_t I = 0; I < Bounds.size(); I += 2) {
    const Int64 MatchHead = Bounds[I];
    MoveBytes(P + Done, W, (MatchHead - Done) * Int64(sizeof(Char)));
    W += MatchHead - Done;
    MoveBytes(_ReplaceWith.data(), W, _ReplaceWithCount * Int64(sizeof(Char)));
    W += _ReplaceWithCount;
    Done = Bounds[I + 1];
  }
  // The rest after the last match.
  MoveBytes(P + Done, W, (PCount - Done) * Int64(sizeof(Char)));
}

bool CyTextReplacer::ReplaceAll(const Char* P, Int64 PCount, String& Result, Int64& ReplaceCount) {
  if (PCount <= 0) return false;
  const std::vector<Int64> Bounds = FindMatches(P, PCount, 0, PCount);
  if (Bounds.empty()) return false;
  TyArrayOfInt64 NoMarkers;
  Int64 MaxDelta = 0;
  String Text;
  Text.resize(static_cast<size_t>(Count(Bounds, PCount, NoMarkers, MaxDelta)));
  Build(P, PCount, Bounds, Text.data());
  // Result changes only once the new text is complete, so P may point into Result.
  Result = std::move(Text);
  ReplaceCount = static_cast<Int64>(Bounds.size() / 2);
  return true;
}

bool CyTextReplacer::Replace(const Char* P, Int64 PCount, Int64 HeadInterval, Int64 TailInterval,
                             TyArrayOfInt64& Markers, Int64& DeltaCharCount, Int64& MaxDeltaCharCount,
                             Int64& ReplaceCount) {
  if (!IsSearchInterval(PCount, HeadInterval, TailInterval)) return false;
  const std::vector<Int64> Bounds = FindMatches(P, PCount, HeadInterval, TailInterval);
  // Markers are moved here although no text is written, so passing the same ones to the other
  // overload would move them twice. Without matches both deltas become 0.
  DeltaCharCount = Count(Bounds, PCount, Markers, MaxDeltaCharCount) - PCount;
  ReplaceCount = static_cast<Int64>(Bounds.size() / 2);
  return ReplaceCount > 0;
}

bool CyTextReplacer::Replace(const Char* P, Int64 PCount, Int64 HeadInterval, Int64 TailInterval, Ref<IyFIFO>& FIFO,
                             TyArrayOfInt64& Markers, Int64& ReplaceCount) {
  if (!IsSearchInterval(PCount, HeadInterval, TailInterval)) return false;
  const std::vector<Int64> Bounds = FindMatches(P, PCount, HeadInterval, TailInterval);
  if (Bounds.empty()) return false;
  Int64 MaxDelta = 0;
  const Int64 NewCount = Count(Bounds, PCount, Markers, MaxDelta);
  Ref<CyFIFO> Result = New<CyFIFO>();
  // Count has to run first, since Build writes straight into this claim without checking its size.
  Result->ClaimForWriter(NewCount * Int64(sizeof(Char)));
  Build(P, PCount, Bounds, reinterpret_cast<Char*>(Result->getWriterP()));
  // Advances the writer past what Build wrote through the raw pointer.
  Result->SkipWriter(NewCount * Int64(sizeof(Char)));
  ReplaceCount = static_cast<Int64>(Bounds.size() / 2);
  FIFO = Result;
  return true;
}
