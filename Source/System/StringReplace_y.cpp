#include "System/StringReplace_y.h"

#include "System/TextReplacer_y.h"

String ReplaceAllText(StringView V, StringView OldV, StringView NewV, bool CaseSensitive) {
  Ref<IyReplacer> Replacer = New<CyTextReplacer>(OldV, NewV, CaseSensitive, false);
  Ref<IyFIFO> FIFO;
  TyArrayOfInt64 Markers;
  Int64 ReplaceCount = 0;
  const Int64 Count = static_cast<Int64>(V.size());
  if (!Replacer->Replace(V.data(), Count, 0, Count, FIFO, Markers, ReplaceCount)) return String(V);
  // The readable bytes are the new text, two bytes per code unit.
  return String(reinterpret_cast<const Char*>(FIFO->getReaderP()),
                static_cast<size_t>(FIFO->getReaderCount() / Int64(sizeof(Char))));
}
