/*
 * Measures and draws text through the Script calls, turning a failure of either into an exception.
 */
#include "Drawing/Uniscribe_y.h"

#include "Drawing/CharWidths_y.h"
#include "System/Exceptions_y.h"

void UniscribeTextExtent(HDC DC, const Char* Text, Integer Count, Integer NewlineWidth, Integer WindowWidth,
                         std::vector<Integer>& dXs, std::vector<Integer>& Xs) {
  Xs.assign(Count + 3, 0);
  dXs.assign(Count + 3, 0);
  if (Count > 0) {
    std::vector<Integer> Widths(Count), Order(Count);
    if (!ScriptStringExtent(DC, Text, Count, Widths.data(), Order.data())) CheckHResult(E_FAIL);
    Integer Acc = 0;
    for (Integer Pos = 1; Pos < Count; ++Pos) {
      Acc += Widths[Pos - 1];
      // Units with equal Order share a cluster. Widths 8, 0, 7 with Order 0, 0, 1 give Xs = 0, 0,
      // 8, 15: the second boundary stays at the cluster's start and dXs[2] carries its full 8.
      Xs[Pos] = Order[Pos] == Order[Pos - 1] ? Xs[Pos - 1] : Acc;
      dXs[Pos] = Xs[Pos] - Xs[Pos - 1];
    }
    Xs[Count] = Acc + Widths[Count - 1];
    dXs[Count] = Xs[Count] - Xs[Count - 1];
  }
  FillPositionTail(Count, NewlineWidth, WindowWidth, dXs, Xs);
}

void UniscribeTextOut(HDC DC, TPoint& Point, const Char* Text, Integer Count) {
  if (!ScriptStringOut(DC, Point.X, Point.Y, Text, Count)) CheckHResult(E_FAIL);
}
