/*
 * Lays out and draws text through GDI in three ways: one line with accelerator marks, one line
 * shortened by an ellipsis, and text wrapped at words. Measuring uses whatever font is selected in
 * the device context. The accelerator and wrapping functions select the given font and restore the
 * old one, while the ellipsis function relies on the caller's font and colour. Measuring and
 * drawing share one layout path for accelerator text and one for wrapped text, so their sizes
 * agree.
 */
#include "Drawing/DrawText_xT.h"

#include <algorithm>

static TSize Measure(HDC DC, const Char* Text, Integer Count) {
  TSize S;
  GetTextExtentPoint32W(DC, Text, Count, &S);
  return S;
}

// Text wider than R is not clamped: centred text sticks out on both sides, right-aligned text on
// the left.
static Integer AlignX(const TRect& R, TxCanvasHorzAlign A, Integer Width) {
  switch (A) {
    case TxCanvasHorzAlign::haCenter:
      return R.Left + (R.Right - R.Left - Width) / 2;
    case TxCanvasHorzAlign::haRight:
      return R.Right - Width;
    default:
      return R.Left;
  }
}

static Integer AlignY(const TRect& R, TxCanvasVertAlign A, Integer Height) {
  switch (A) {
    case TxCanvasVertAlign::vaCenter:
      return R.Top + (R.Bottom - R.Top - Height) / 2;
    case TxCanvasVertAlign::vaBottom:
      return R.Bottom - Height;
    default:
      return R.Top;
  }
}

// Cuts the text into runs that are drawn one after another. "&File" becomes "F" and "ile", and
// "A&&B" becomes "A", "&", "B". With ShowAccelChar false the marks still vanish but nothing is
// underlined, so the size stays the same. Parts point into Text, which must outlive them.
void SplitAcceleratorParts(HDC DC, const TFont& Font, const Char* Text, Integer Count, bool ShowAccelChar,
                           bool UseAccelChar, TyArrayOfPart& Parts, TSize& Size) {
  // Static, because parts that point here are used after the function returns.
  static const Char Ampersand[] = u"&";
  Parts.clear();
  HGDIOBJ Old = SelectObject(DC, Font.getHandle());
  auto AddPart = [&](const Char* P, Integer N, bool Underscore) {
    if (N > 0) Parts.push_back(TyPart{N, P, 0, Underscore});
  };
  // A segment after a single mark has its first character marked.
  auto AddSegment = [&](Integer From, Integer To, bool Marked) {
    if (Marked && To > From) {
      AddPart(Text + From, 1, ShowAccelChar);
      AddPart(Text + From + 1, To - From - 1, false);
    } else {
      AddPart(Text + From, To - From, false);
    }
  };
  if (!UseAccelChar) {
    AddPart(Text, Count, false);
  } else {
    Integer Start = 0;
    bool Marked = false;
    for (;;) {
      Integer Mark = Start;
      while (Mark < Count && Text[Mark] != u'&') ++Mark;
      AddSegment(Start, Mark, Marked);
      if (Mark >= Count) break;
      // A doubled mark stands for one literal ampersand and cancels any marking of what follows.
      if (Mark + 1 < Count && Text[Mark + 1] == u'&') {
        AddPart(Ampersand, 1, false);
        Start = Mark + 2, Marked = false;
      } else {
        // A single mark; at the end of the text it marks nothing.
        Start = Mark + 1, Marked = true;
      }
    }
  }
  // Each part is measured alone because drawing advances by these same widths. The height comes
  // from an ampersand, so text without parts still has a line height.
  Size = TSize{0, 0};
  for (TyPart& P : Parts) {
    P.TextWidth = Measure(DC, P.Text, P.Count).cx;
    Size.cx += P.TextWidth;
  }
  Size.cy = Measure(DC, Ampersand, 1).cy;
  SelectObject(DC, Old);
}

void CalcTextWithAcceleratorDC(HDC DC, const TFont& Font, const Char* Text, Integer Count, bool ShowAccelChar,
                               bool UseAccelChar, TSize& Size) {
  TyArrayOfPart Parts;
  SplitAcceleratorParts(DC, Font, Text, Count, ShowAccelChar, UseAccelChar, Parts, Size);
}

void DrawTextWithAcceleratorDC(HDC DC, const TFont& Font, const TRect& Rect, const Char* Text, Integer Count,
                               bool ShowAccelChar, bool UseAccelChar, TxCanvasHorzAlign HorzAlign,
                               TxCanvasVertAlign VertAlign) {
  if (Count == 0) return;
  TyArrayOfPart Parts;
  TSize Size;
  SplitAcceleratorParts(DC, Font, Text, Count, ShowAccelChar, UseAccelChar, Parts, Size);
  Integer X = AlignX(Rect, HorzAlign, Size.cx);
  const Integer Y = AlignY(Rect, VertAlign, Size.cy);
  const int OldMode = SetBkMode(DC, TRANSPARENT);
  TFont Underlined(Font);
  // The underline style goes on a copy; the caller's font stays as it is.
  Underlined.setStyle(Font.getStyle() | fsUnderline);
  for (const TyPart& P : Parts) {
    const TFont& F = P.Underscore ? Underlined : Font;
    HGDIOBJ OldFont = SelectObject(DC, F.getHandle());
    const COLORREF OldColor = SetTextColor(DC, ColorToRGB(F.getColor()));
    TextOutW(DC, X, Y, P.Text, P.Count);
    SetTextColor(DC, OldColor);
    SelectObject(DC, OldFont);
    X += P.TextWidth;
  }
  SetBkMode(DC, OldMode);
}

// The factors set how the kept characters are shared between the start and the end of the text.
// They must not add up to zero once the text is too wide.
void DrawTextWithEllipsisDC(HDC DC, const TRect& Rect, const Char* Text, Integer Count, TxCanvasHorzAlign HorzAlign,
                            TxCanvasVertAlign VertAlign, Integer LeftFactor, Integer RightFactor) {
  if (Count == 0) return;
  const Integer Width = Rect.Right - Rect.Left;
  TSize Size = Measure(DC, Text, Count);
  auto Output = [&](const Char* T, Integer N, TSize S) {
    TextOutW(DC, AlignX(Rect, HorzAlign, S.cx), AlignY(Rect, VertAlign, S.cy), T, N);
  };
  if (Size.cx <= Width) return Output(Text, Count, Size);
  Integer L = LeftFactor * Count / (LeftFactor + RightFactor), R = Count - L, N = 1;
  String Built = u"...";
  Size = Measure(DC, Built.data(), 3);
  while (L > 0 || R > 0) {
    // With a zero factor one side starts empty and the other holds the whole text, so one
    // character is dropped per pass. This branch also keeps zero out of the remainders below.
    if (LeftFactor == 0) {
      L = 0, R = std::max(0, R - 1);
    } else if (RightFactor == 0) {
      L = std::max(0, L - 1), R = 0;
    } else {
      // N runs on across passes, and each side shrinks at the other side's factor. With factors 1
      // and 2 and 9 characters, 3 and 6 are kept at first; N = 1 leaves 3 and 5, N = 2 leaves 2
      // and 4, so the ratio holds.
      for (bool Shrunk = false; !Shrunk; ++N) {
        if (N % RightFactor == 0 && L > 0) --L, Shrunk = true;
        if (N % LeftFactor == 0 && R > 0) --R, Shrunk = true;
        if (L == 0 && R == 0) Shrunk = true;
      }
    }
    Built = String(Text, L) + u"..." + String(Text + Count - R, R);
    Size = Measure(DC, Built.data(), static_cast<Integer>(Built.size()));
    // If nothing fits, both counts reach zero and the bare dots are drawn, even when they are too
    // wide.
    if (Size.cx <= Width) break;
  }
  Output(Built.data(), static_cast<Integer>(Built.size()), Size);
}

// Walks the text by character, holding back the current word until its line is known. Draw false
// runs the same layout without output. Rect.Bottom is not consulted, so lines may run below it.
void DrawWrappedTextDC(HDC DC, const TFont& Font, const TRect& Rect, const Char* Text, Integer Count,
                       bool BreatheExtraParagraph, bool Draw, TRect& Extent) {
  // Extent must not be the same object as Rect, whose right edge would collapse here. Empty text
  // leaves this zero-sized extent.
  Extent = TRect{Rect.Left, Rect.Top, Rect.Left, Rect.Top};
  if (Count == 0) return;
  HGDIOBJ OldFont = SelectObject(DC, Font.getHandle());
  const COLORREF OldColor = SetTextColor(DC, ColorToRGB(Font.getColor()));
  const TSize Space = Measure(DC, u" ", 1);
  const Integer LineHeight = Space.cy + 2;
  Integer X = Rect.Left, Y = Rect.Top, WordStart = -1, WordX = 0;
  // Ends the pending word, if there is one. X must still be at the word's end, so callers flush
  // before they move X or Y.
  auto Flush = [&](Integer End) {
    if (WordStart < 0) return;
    if (Draw) TextOutW(DC, WordX, Y + 1, Text + WordStart, End - WordStart);
    Extent.Right = std::max(Extent.Right, X + 1);
    Extent.Bottom = std::max(Extent.Bottom, Y + LineHeight);
    WordStart = -1;
  };
  auto LineBreak = [&] {
    X = Rect.Left;
    // A line height of 16 gives a paragraph step of 24; automatic wraps below use the plain
    // height.
    Y += BreatheExtraParagraph ? LineHeight * 3 / 2 : LineHeight;
  };
  Integer I = 0;
  while (I < Count) {
    const Char C = Text[I];
    if (C == u' ' || C == u'\t') {
      Flush(I), X += Space.cx, ++I;
    } else if (C == u'\n' || C == u'\r') {
      Flush(I), LineBreak(), ++I;
      // CR LF counts as one break.
      if (C == u'\r' && I < Count && Text[I] == u'\n') ++I;
    } else {
      const Integer Width = Measure(DC, &Text[I], 1).cx;
      if (X + Width < Rect.Right || X == Rect.Left) {
        // A character that fits, or one too wide even for an empty line,
        // which then stands alone.
        if (WordStart < 0) WordStart = I, WordX = X;
        X += Width, ++I;
        continue;
      }
      // The character does not fit. With no word pending it opens the next line; a word that began
      // at the left edge is split here; any other word moves down whole. With 10-pixel characters
      // in a width of 50, "ab cdef" puts "cdef" on the second line.
      if (WordStart < 0) {
        WordStart = I;
      } else if (WordX == Rect.Left) {
        Flush(I);
        WordStart = I;
      } else {
        I = WordStart;
      }
      Y += LineHeight, X = Rect.Left, WordX = Rect.Left;
      // Resume at the pending word's first character: it is walked again
      // from the left edge.
      const Integer Resume = WordStart;
      // Cleared so that the first character walked again records its new position. It is accepted
      // at the left edge whatever its width, so the loop moves on.
      WordStart = -1;
      I = Resume;
    }
  }
  // Draws the last word, which no space or break has ended.
  Flush(Count);
  SetTextColor(DC, OldColor);
  SelectObject(DC, OldFont);
}
