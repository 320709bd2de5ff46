// The replacement contract: a replacer rewrites the matches inside
// [HeadInterval, TailInterval) of a run of PCount UTF-16 code units at P,
// from the left, never searching inside inserted text, and keeps a list of
// positions (Markers, e.g. the selection ends) in step with the text:
//   - a marker after a replaced match moves by the length difference;
//   - a marker inside a match (after its start, up to its end) moves to the
//     end of the replacement text;
//   - a marker at or before a match's start stays.
// A bad interval, or no match, answers false and changes nothing.
#pragma once

#include "System/FIFO_y.h"
#include "System/Searcher_y.h"

struct IyReplacer : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{969D24F8-C532-4397-8713-73C3935CC18A}");
  // The counting pass: DeltaCharCount is the new length minus the old one,
  // MaxDeltaCharCount the largest running difference (never below 0).
  virtual bool Replace(const Char* P, Int64 PCount, Int64 HeadInterval, Int64 TailInterval, TyArrayOfInt64& Markers,
                       Int64& DeltaCharCount, Int64& MaxDeltaCharCount, Int64& ReplaceCount) = 0;
  // The writing pass: FIFO becomes a new queue whose readable bytes are the
  // whole new text (two bytes per code unit).
  virtual bool Replace(const Char* P, Int64 PCount, Int64 HeadInterval, Int64 TailInterval, Ref<IyFIFO>& FIFO,
                       TyArrayOfInt64& Markers, Int64& ReplaceCount) = 0;
};
Y_REGISTER_INTERFACE(IyReplacer);
