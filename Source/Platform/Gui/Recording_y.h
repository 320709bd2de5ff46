// The recording target: a device context that draws nothing and logs every
// primitive, so painting and wrapping tests need neither pixels nor font
// files.
//
// Its fonts follow a fixed-metric model instead of font files. With em =
// −lfHeight for a negative height, lfHeight × 4 / 5 for a positive one and
// 16 for 0:
//   ascent = em, descent = em / 4, cell height = ascent + descent
//   advance = 0 for combining marks (U+0300…U+036F) and zero-width marks
//             (U+200B…U+200F), em for wide characters (U+1100…U+115F,
//             U+2E80…U+A4CF, U+AC00…U+D7A3, U+F900…U+FAFF, U+FF00…U+FF60)
//             and surrogate pairs (on the first unit; 0 on the second),
//             (em + 1) / 2 otherwise; lone surrogates count as em / 2 too
// Every other operation (state, clip, save and restore, caps) works as on a
// memory device context of the given size.
#pragma once

#include <vector>

#include "System/Types_y.h"

struct TyDC;

enum class TyRecordKind {
  FillRect,         // Rect filled with Color (Style: brush style, Hatch)
  Rectangle,        // Rect; Color = pen colour, BkColor = brush colour, Style = pen style
  Line,             // From → To (end point omitted), Color, Style = pen style, Width
  Pixel,            // From, Color
  FocusRect,        // Rect
  InvertRect,       // Rect
  PatBlt,           // Rect, Rop, Color = brush colour
  BitBlt,           // Rect (destination), From (source origin), Rop
  AlphaBlend,       // Rect (destination), From (source origin), Width = constant alpha
  Gradient,         // Rect, Color (start), BkColor (end), Style = mode
  Text,             // Text, From (reference point), Xs (device x of every code unit), font, Color
  ThemeBackground,  // Class, Part, State, Rect
  ThemeText,        // Class, Part, State, Rect, Text
};

struct TyRecord {
  TyRecordKind Kind = TyRecordKind::FillRect;
  TRect Rect;
  TPoint From;
  TPoint To;
  uint32_t Color = 0;
  uint32_t BkColor = 0;
  Integer Style = 0;
  Integer Hatch = 0;
  Integer Width = 0;
  uint32_t Rop = 0;
  bool Opaque = false;  // text: background filled
  String Text;
  std::vector<Integer> Xs;  // text: left edge of every code unit, device x
  Integer Baseline = 0;     // text: device y of the baseline
  String FontName;
  Integer FontHeight = 0;
  Integer FontWeight = 0;
  bool FontItalic = false;
  bool FontUnderline = false;
  bool FontStrikeOut = false;
  String Class;
  Integer Part = 0;
  Integer State = 0;
};

// A recording device context with a surface of Width × Height pixels.
TyDC* CreateRecordingDC(Integer Width, Integer Height);
// The log so far (empty for other device contexts); Clear empties it.
const std::vector<TyRecord>& RecordingLog(TyDC* DC);
void ClearRecordingLog(TyDC* DC);
// True for a recording device context.
bool IsRecordingDC(TyDC* DC);
