// Text routines on a prepared device context: captions with an accelerator
// letter, text cut with an ellipsis, and text wrapped at spaces. None opens
// a paint.
#pragma once

#include <vector>

#include "Drawing/Canvas_xI.h"

// One piece of an accelerator caption.
struct TyPart {
  Integer Count = 0;
  const Char* Text = nullptr;  // inside the caller's text, or the text "&"
  Integer TextWidth = 0;       // with the plain font
  bool Underscore = false;
};
using TyArrayOfPart = std::vector<TyPart>;

// Splits a caption at its "&" marks ("&&" is a plain "&"; a single "&"
// marks the character after it, and a last "&" marks nothing) and measures
// the parts with Font.
void SplitAcceleratorParts(HDC DC, const TFont& Font, const Char* Text, Integer Count, bool ShowAccelChar,
                           bool UseAccelChar, TyArrayOfPart& Parts, TSize& Size);
void CalcTextWithAcceleratorDC(HDC DC, const TFont& Font, const Char* Text, Integer Count, bool ShowAccelChar,
                               bool UseAccelChar, TSize& Size);
void DrawTextWithAcceleratorDC(HDC DC, const TFont& Font, const TRect& Rect, const Char* Text, Integer Count,
                               bool ShowAccelChar, bool UseAccelChar, TxCanvasHorzAlign HorzAlign,
                               TxCanvasVertAlign VertAlign);
// Draws Text in Rect's width with "..." in place of a part; LeftFactor and
// RightFactor (sum positive) weigh what remains before and after it.
void DrawTextWithEllipsisDC(HDC DC, const TRect& Rect, const Char* Text, Integer Count, TxCanvasHorzAlign HorzAlign,
                            TxCanvasVertAlign VertAlign, Integer LeftFactor, Integer RightFactor);
// Wraps Text at spaces into Rect's width (a character wider than the box
// stands alone on its line), draws it when Draw is set, and answers the
// extent it covers.
void DrawWrappedTextDC(HDC DC, const TFont& Font, const TRect& Rect, const Char* Text, Integer Count,
                       bool BreatheExtraParagraph, bool Draw, TRect& Extent);
