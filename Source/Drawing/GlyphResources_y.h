// The SVG drawings compiled into the program: the window-button glyphs of
// Data/Glyphs, each 16 × 16 pixels in the single colour "#242424", named
// after their file without extension ("CloseButton_010").
#pragma once

#include "System/Types_y.h"

struct TyGlyphResource {
  const Char* Name;
  const Char* Text;
};
extern const TyGlyphResource GlyphResourceTable[];
extern const int GlyphResourceCount;

// The SVG text of the resource Name; raises QuillException "Resource %s
// not found." when there is none.
String GlyphResource(StringView Name);
