// Measuring and drawing a run through the complex-script path: shaped as a
// whole, with clusters (a base letter and its combining marks) measured
// together.
#pragma once

#include <vector>

#include "Platform/Gui/Gdi_y.h"

// Fills the position arrays (see CharWidths_y.h): inside a cluster the
// boundaries collapse onto the cluster's start, and the whole cluster's
// width is the advance of the entry after its last unit. Raises
// QuillException when the run cannot be shaped.
void UniscribeTextExtent(HDC DC, const Char* Text, Integer Count, Integer NewlineWidth, Integer WindowWidth,
                         std::vector<Integer>& dXs, std::vector<Integer>& Xs);
// Draws the run with its top-left at Point (window coordinates).
void UniscribeTextOut(HDC DC, TPoint& Point, const Char* Text, Integer Count);
