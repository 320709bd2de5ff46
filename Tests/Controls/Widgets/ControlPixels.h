// The colours one paint of a control leaves on a memory surface.
#pragma once

#include <algorithm>
#include <map>

#include "Platform/Gui/Controls_y.h"
#include "Platform/Gui/Gdi_y.h"
#include "Platform/Gui/Graphics_y.h"

// The colours a control paints, counted; Extent (when given) gets the
// first and last columns of the pixels in colour Of.
inline std::map<COLORREF, int> PaintedColours(TWinControl* C, TRect* Extent = nullptr, COLORREF Of = 0) {
  HDC DC = CreateCompatibleDC(nullptr);
  HBITMAP Bitmap = CreateCompatibleBitmap(DC, C->Width(), C->Height());
  HGDIOBJ Old = SelectObject(DC, Bitmap);
  C->Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(DC), 0);
  std::map<COLORREF, int> Colours;
  if (Extent) *Extent = TRect{C->Width(), C->Height(), -1, -1};
  for (Integer Y = 0; Y < C->Height(); ++Y)
    for (Integer X = 0; X < C->Width(); ++X) {
      const COLORREF P = GetPixel(DC, X, Y);
      ++Colours[P];
      if (Extent && P == Of) {
        Extent->Left = std::min(Extent->Left, X);
        Extent->Right = std::max(Extent->Right, X);
      }
    }
  SelectObject(DC, Old);
  DeleteObject(Bitmap);
  DeleteDC(DC);
  return Colours;
}
