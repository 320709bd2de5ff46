// The SVG drawings compiled into the program: the glyphs of Data/Glyphs,
// each 16 × 16 pixels, named after their file without extension
// ("CloseButton_010"). The window-button glyphs are in the single colour
// "#242424"; the severity icons ("Severity_0" warning, "Severity_1" error,
// "Severity_2" success) carry their own colours.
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
