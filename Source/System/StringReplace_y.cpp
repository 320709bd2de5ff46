#include "System/StringReplace_y.h"

#include "System/TextReplacer_y.h"

String ReplaceAllText(StringView V, StringView OldV, StringView NewV, bool CaseSensitive) {
  Ref<CyTextReplacer> Replacer = New<CyTextReplacer>(OldV, NewV, CaseSensitive, false);
  String Result;
  Int64 ReplaceCount = 0;
  // The replacer writes the new text straight into the result: the same
  // replacement as its FIFO form, without a second copy of the whole text.
  if (!Replacer->ReplaceAll(V.data(), static_cast<Int64>(V.size()), Result, ReplaceCount)) return String(V);
  return Result;
}
