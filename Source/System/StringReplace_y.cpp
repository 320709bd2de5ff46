#include "System/StringReplace_y.h"

#include "System/CharScan_y.h"
#include "System/TextReplacer_y.h"

namespace {
// The first occurrence of Old in V at or after From, or -1: a block scan for
// its first code unit, then a comparison of the rest.
Int64 FindLiteral(StringView V, StringView Old, Int64 From) {
  const Int64 N = static_cast<Int64>(V.size()), M = static_cast<Int64>(Old.size());
  for (Int64 I = From; I + M <= N; ++I) {
    I = CharScan::FindChar(V.data(), I, N - M + 1, Old[0]);
    if (I < 0) return -1;
    if (CharScan::SameChars(V.data() + I + 1, Old.data() + 1, M - 1)) return I;
  }
  return -1;
}
}  // namespace

String ReplaceAllText(StringView V, StringView OldV, StringView NewV, bool CaseSensitive) {
  if (CaseSensitive) {
    // A literal that respects case needs no pattern engine: the plain search
    // finds the same matches, left to right without overlap.
    if (OldV.empty()) return String(V);
    Int64 At = FindLiteral(V, OldV, 0);
    if (At < 0) return String(V);
    String Result;
    Result.reserve(V.size());
    Int64 Done = 0;
    for (; At >= 0; At = FindLiteral(V, OldV, Done)) {
      Result.append(V.data() + Done, static_cast<size_t>(At - Done));
      Result.append(NewV);
      Done = At + static_cast<Int64>(OldV.size());
    }
    Result.append(V.data() + Done, V.size() - static_cast<size_t>(Done));
    return Result;
  }
  Ref<CyTextReplacer> Replacer = New<CyTextReplacer>(OldV, NewV, CaseSensitive, false);
  String Result;
  Int64 ReplaceCount = 0;
  // The replacer writes the new text straight into the result: the same
  // replacement as its FIFO form, without a second copy of the whole text.
  if (!Replacer->ReplaceAll(V.data(), static_cast<Int64>(V.size()), Result, ReplaceCount)) return String(V);
  return Result;
}
