/*
 * Paints one line into per-column arrays and supplies the scan helpers shared by colourings
 * without line state. The painter first offers the line to the colouring's bulk fill; if that
 * declines, it walks the items from First to Next until getIsDone. The start state comes from the
 * line record, so the line must have been scanned before it is painted.
 */
#include "Coloring/LineColoring_y.h"

#include <algorithm>

void PaintLineColumns(const Ref<IyLineColoring>& LineColoring, const Ref<IxTextItems>& TextItems, Integer Line,
                      TColor Background, TColor Foreground, TyArrayOfColor& BGColors, TyArrayOfColor& FGColors,
                      TyArrayOfFontStyles& Styles) {
  const PxItem Item = TextItems->getItems(Line);
  const size_t Size = static_cast<size_t>(Item->TextUTF16.Count) + 1;
  BGColors.assign(Size, Background);
  FGColors.assign(Size, Foreground);
  Styles.assign(Size, 0);
  // A colouring that answers false must leave the arrays at their defaults, because the walk below
  // overwrites only the columns its items cover.
  if (LineColoring->FillLineColumns(Line, Line == TextItems->getCount(), Item, Size, BGColors, FGColors, Styles))
    return;
  LineColoring->First(Line, Line == TextItems->getCount(), Item->StackG, Item->StackS);
  while (!LineColoring->getIsDone()) {
    const Integer Linepos = LineColoring->getItemLinepos();
    if (const Ref<IyEmbeddedLineColoring> Embedded = LineColoring->CreateEmbeddedLineColoring()) {
      Embedded->Dump(Line, Linepos, BGColors, FGColors, Styles);
    } else if (Linepos >= 1) {
      // Both ends are clamped to the arrays. With 5 characters Size is 6, so an item at column 4
      // claiming 10 characters gives From 4 and To 6 and paints columns 4 and 5. A negative count
      // gives To equal to From, which paints nothing.
      const size_t From = std::min(static_cast<size_t>(Linepos), Size);
      const size_t To = std::min(From + static_cast<size_t>(std::max(LineColoring->getItemTextCount(), 0)), Size);
      std::fill(BGColors.begin() + static_cast<ptrdiff_t>(From), BGColors.begin() + static_cast<ptrdiff_t>(To),
                LineColoring->getItemBackgroundColor());
      std::fill(FGColors.begin() + static_cast<ptrdiff_t>(From), FGColors.begin() + static_cast<ptrdiff_t>(To),
                LineColoring->getItemForegroundColor());
      std::fill(Styles.begin() + static_cast<ptrdiff_t>(From), Styles.begin() + static_cast<ptrdiff_t>(To),
                LineColoring->getItemStyles());
    }
    LineColoring->Next();
  }
}

// Leaves the record's own StackG and StackS untouched; storing the start state is the caller's
// part.
void ScanStatelessLine(PxItem Item, Int64& StackG, Int64& StackS) {
  Item->Delta = 0;
  Item->DeltaMin = static_cast<Integer>(StatelessLineState);
  Item->DeltaMax = static_cast<Integer>(StatelessLineState);
  StackG = StatelessLineState;
  StackS = StatelessLineState;
}

void UpdateStatelessLines(const Ref<IxTextItems>& TextItems, Int64& TotalDelta) {
  const Integer Count = static_cast<Integer>(TextItems->getCount());
  for (Integer L = 1; L <= Count; ++L) TextItems->getItems(L)->Delta = 0;
  TotalDelta = 0;
}
