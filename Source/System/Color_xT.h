// Colour values and their texts.
//
// A colour is a signed 32-bit value with red in the low byte, green in the
// second and blue in the third. A top byte of 0xFF marks a system colour of
// the desktop theme, its low byte picking which. The texts:
//   ColorToText / TextToColor  "#RRGGBB", "NO COLOR" for the no-colour value,
//                              the empty text for the none value; "$" and a
//                              hexadecimal value is read as well
//   ColorToName / NameToColor  the translated names of sixteen colours, the
//                              identifiers of the system colours, else the
//                              "#" text
//
// Colour texts are "#RRGGBB", "NO COLOR" and "$..."; the sixteen named colours
// and the project's own identifiers of the system colours (sysScrollBar ...
// sysMenuBar) are read with case ignored, beside the ordinary identifiers.
#pragma once

#include "System/Types_y.h"

using TColor = Integer;

// "NO COLOR": no colour at all (drawn as nothing).
constexpr TColor NoColorValue = static_cast<TColor>(0xFF000000u);
// The empty text: a colour that was not given.
constexpr TColor NoneColorValue = 0x1FFFFFFF;
// The colour a control uses unless told otherwise.
constexpr TColor DefaultColorValue = 0x20000000;
// System colour Index (0 to 30) of the desktop theme.
constexpr TColor SystemColor(Integer Index) { return static_cast<TColor>(0xFF000000u | static_cast<uint32_t>(Index)); }

String ColorToText(TColor Colour);
// Raises EConvertError "'%s' is not a valid integer value" for a "#" text
// with a pair that is no hexadecimal number, or a "$" text that is none.
TColor TextToColor(StringView Text);
String ColorToName(TColor Colour);
// Raises EConvertError for a text that is neither a colour name, nor a
// colour identifier, nor an integer, nor "#" with six or three hexadecimal
// digits.
TColor NameToColor(StringView Text);

// The sixteen named colours, in the order in which names are compared.
constexpr int NamedColorCount = 16;
TColor NamedColorValue(int Index);
// The name in the language of the user interface.
String NamedColorName(int Index);

// Identifiers of colours: the system colours and the ordinary identifiers
// (the sixteen colours in English, "None", "Default"), compared without
// regard to case. Answer false when there is none.
bool ColorToIdent(TColor Colour, String& Ident);
bool IdentToColor(StringView Ident, TColor& Colour);
