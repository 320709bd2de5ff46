// The drawing rules: lines without their end point, cosmetic dashes,
// exclusive right and bottom edges, hatch brushes at the brush origin,
// raster operations, clipping and saved states.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "GuiTestSupport.h"

namespace {

struct TyLineCase {
  TPoint From, To;
  int Style;
  int Y;                 // the row checked
  const char* Expected;  // x 0…19 in the pen colour
};

TEST(GdiLines, EndPointOmittedAndDashPatterns) {
  const TyLineCase Cases[] = {
      {{2, 1}, {7, 1}, PS_SOLID, 1, "..XXXXX............."},
      {{12, 1}, {7, 1}, PS_SOLID, 1, "........XXXXX......."},
      {{0, 0}, {20, 0}, PS_DOT, 0, "XXX...XXX...XXX...XX"},
      {{0, 0}, {20, 0}, PS_DASHDOT, 0, "XXXXXXXXX......XXX.."},
      {{0, 0}, {20, 0}, PS_DASHDOTDOT, 0, "XXXXXXXXX...XXX...XX"},
      {{0, 0}, {20, 0}, PS_DASH, 0, "XXXXXXXXXXXXXXXXXX.."},
      {{0, 0}, {20, 0}, PS_NULL, 0, "...................."},
  };
  for (const TyLineCase& C : Cases) {
    TyBitmapDC B(20, 4);
    HPEN Pen = CreatePen(C.Style, 1, Red);
    SelectObject(B.DC, Pen);
    SetBkMode(B.DC, TRANSPARENT);
    MoveToEx(B.DC, C.From.X, C.From.Y, nullptr);
    LineTo(B.DC, C.To.X, C.To.Y);
    EXPECT_EQ(B.Row(C.Y, 0, 20, Red), C.Expected) << "style " << C.Style << " from " << C.From.X;
    TPoint Current;
    MoveToEx(B.DC, 0, 0, &Current);
    EXPECT_EQ(Current, C.To);
    SelectObject(B.DC, GetStockObject(BLACK_PEN));
    DeleteObject(Pen);
  }
}

TEST(GdiLines, DiagonalAndOpaqueGaps) {
  TyBitmapDC B(8, 8);
  HPEN Pen = CreatePen(PS_SOLID, 1, Red);
  SelectObject(B.DC, Pen);
  MoveToEx(B.DC, 0, 0, nullptr);
  LineTo(B.DC, 4, 4);
  for (int I = 0; I < 4; ++I) EXPECT_EQ(GetPixel(B.DC, I, I), Red);
  EXPECT_EQ(GetPixel(B.DC, 4, 4), White);
  EXPECT_EQ(B.Count(0, 0, 8, 8, Red), 4);

  // In the opaque background mode a dotted pen's gaps take the background colour.
  TyBitmapDC D(12, 1);
  HPEN Dot = CreatePen(PS_DOT, 1, Red);
  SelectObject(D.DC, Dot);
  SetBkMode(D.DC, OPAQUE);
  SetBkColor(D.DC, Blue);
  MoveToEx(D.DC, 0, 0, nullptr);
  LineTo(D.DC, 12, 0);
  EXPECT_EQ(D.Row(0, 0, 12, Red), "XXX...XXX...");
  EXPECT_EQ(D.Row(0, 0, 12, Blue), "...XXX...XXX");
  SelectObject(B.DC, GetStockObject(BLACK_PEN));
  SelectObject(D.DC, GetStockObject(BLACK_PEN));
  DeleteObject(Pen);
  DeleteObject(Dot);
}

TEST(GdiAreas, RectangleAndFillRectEdges) {
  TyBitmapDC B(10, 8);
  HBRUSH Brush = CreateSolidBrush(Red);
  SelectObject(B.DC, Brush);
  Rectangle(B.DC, 1, 1, 7, 5);
  // Outline at 1…6 × 1…4 in the black pen, inside red, right and bottom exclusive.
  EXPECT_EQ(B.Row(1, 0, 10, Black), ".XXXXXX...");
  EXPECT_EQ(B.Row(2, 0, 10, Black), ".X....X...");
  EXPECT_EQ(B.Row(2, 0, 10, Red), "..XXXX....");
  EXPECT_EQ(B.Row(4, 0, 10, Black), ".XXXXXX...");
  EXPECT_EQ(B.Row(5, 0, 10, White), "XXXXXXXXXX");

  // With the null pen the fill is one pixel smaller each way.
  B.Clear();
  SelectObject(B.DC, GetStockObject(NULL_PEN));
  Rectangle(B.DC, 1, 1, 7, 5);
  EXPECT_EQ(B.Row(1, 0, 10, Red), ".XXXXX....");
  EXPECT_EQ(B.Column(1, 0, 8, Red), ".XXX....");

  B.Clear();
  const TRect R{2, 3, 5, 4};
  FillRect(B.DC, &R, Brush);
  EXPECT_EQ(B.Row(3, 0, 10, Red), "..XXX.....");
  EXPECT_EQ(B.Count(0, 0, 10, 8, Red), 3);
  const TRect Empty{5, 5, 5, 7};
  FillRect(B.DC, &Empty, Brush);
  EXPECT_EQ(B.Count(0, 0, 10, 8, Red), 3);
  SelectObject(B.DC, GetStockObject(WHITE_BRUSH));
  DeleteObject(Brush);
}

// Solid fills are written several pixels at a time, a short span pixel by
// pixel and a long one by the library's block fill: every width around those
// steps, from every start, covers exactly its columns with exactly the
// brush's colour (one whose bytes all differ, so no byte is taken for
// another).
TEST(GdiAreas, SolidFillCoversExactlyItsColumnsAtEveryWidth) {
  constexpr int Wide = 400;
  const COLORREF Colour = RGB(0x12, 0x9A, 0xF4);
  TyBitmapDC B(Wide, 2);
  HBRUSH Brush = CreateSolidBrush(Colour);
  std::vector<int> Widths;
  for (int Width = 0; Width <= 19; ++Width) Widths.push_back(Width);
  for (int Width : {31, 32, 33, 63, 64, 65, 255, 256, 257, Wide - 5}) Widths.push_back(Width);
  for (int Left = 0; Left < 5; ++Left)
    for (int Width : Widths) {
      B.Clear();
      const TRect R{Left, 0, Left + Width, 1};
      FillRect(B.DC, &R, Brush);
      const std::string Expected = std::string(size_t(Left), '.') + std::string(size_t(Width), 'X') +
                                   std::string(size_t(Wide - Left - Width), '.');
      EXPECT_EQ(B.Row(0, 0, Wide, Colour), Expected) << Left << "+" << Width;
      EXPECT_EQ(B.Count(0, 0, Wide, 1, White), Wide - Width) << Left << "+" << Width;
      EXPECT_EQ(B.Count(0, 1, Wide, 2, White), Wide) << Left << "+" << Width;
    }
  DeleteObject(Brush);
}

TEST(GdiAreas, HatchBrushesFollowTheBrushOrigin) {
  struct {
    int Hatch;
    TPoint Origin;
    const char* Rows[3];  // rows 0…2 of x 0…7
  } Cases[] = {
      {HS_HORIZONTAL, {0, 0}, {"XXXXXXXX", "........", "........"}},
      {HS_HORIZONTAL, {0, 2}, {"........", "........", "XXXXXXXX"}},
      {HS_VERTICAL, {3, 0}, {"...X....", "...X....", "...X...."}},
      {HS_FDIAGONAL, {0, 0}, {"X.......", ".X......", "..X....."}},
      {HS_BDIAGONAL, {0, 0}, {".......X", "......X.", ".....X.."}},
      {HS_CROSS, {1, 1}, {".X......", "XXXXXXXX", ".X......"}},
      {HS_DIAGCROSS, {0, 0}, {"X......X", ".X....X.", "..X..X.."}},
  };
  for (const auto& C : Cases) {
    TyBitmapDC B(16, 8);
    SetBkColor(B.DC, Blue);
    SetBrushOrgEx(B.DC, C.Origin.X, C.Origin.Y, nullptr);
    HBRUSH Hatch = CreateHatchBrush(C.Hatch, Red);
    const TRect All{0, 0, 16, 8};
    FillRect(B.DC, &All, Hatch);
    for (int Y = 0; Y < 3; ++Y) {
      EXPECT_EQ(B.Row(Y, 0, 8, Red), C.Rows[Y]) << "hatch " << C.Hatch << " row " << Y;
      // The pattern repeats every 8 pixels; the rest takes the background colour.
      EXPECT_EQ(B.Row(Y, 8, 16, Red), C.Rows[Y]);
      EXPECT_EQ(B.Count(0, Y, 16, Y + 1, Red) + B.Count(0, Y, 16, Y + 1, Blue), 16);
    }
    DeleteObject(Hatch);
  }
  // Rectangle in the transparent mode leaves a hatch's background alone.
  TyBitmapDC B(8, 8);
  HBRUSH Hatch = CreateHatchBrush(HS_HORIZONTAL, Red);
  SelectObject(B.DC, Hatch);
  SelectObject(B.DC, GetStockObject(NULL_PEN));
  SetBkMode(B.DC, TRANSPARENT);
  SetBrushOrgEx(B.DC, 0, 1, nullptr);
  Rectangle(B.DC, 0, 0, 9, 9);
  EXPECT_EQ(B.Column(0, 0, 8, Red), ".X......");
  EXPECT_EQ(B.Count(0, 0, 8, 8, White), 56);
  SelectObject(B.DC, GetStockObject(WHITE_BRUSH));
  DeleteObject(Hatch);
}

TEST(GdiBlocks, RasterOperations) {
  TyBitmapDC Source(4, 1), Dest(4, 1);
  SetPixel(Source.DC, 0, 0, RGB(0x0F, 0xF0, 0x33));
  SetPixel(Dest.DC, 0, 0, RGB(0xFF, 0x0F, 0x30));
  // XOR twice gives the destination back.
  BitBlt(Dest.DC, 0, 0, 4, 1, Source.DC, 0, 0, SRCINVERT);
  EXPECT_EQ(GetPixel(Dest.DC, 0, 0), RGB(0xF0, 0xFF, 0x03));
  EXPECT_EQ(GetPixel(Dest.DC, 1, 0), Black);  // white XOR white
  BitBlt(Dest.DC, 0, 0, 4, 1, Source.DC, 0, 0, SRCINVERT);
  EXPECT_EQ(GetPixel(Dest.DC, 0, 0), RGB(0xFF, 0x0F, 0x30));
  EXPECT_EQ(GetPixel(Dest.DC, 1, 0), White);

  const struct {
    DWORD Rop;
    COLORREF Expected;
  } Table[] = {
      {SRCCOPY, RGB(0x0F, 0xF0, 0x33)},
      {SRCAND, RGB(0x0F, 0x00, 0x30)},
      {SRCPAINT, RGB(0xFF, 0xFF, 0x33)},
      {NOTSRCCOPY, RGB(0xF0, 0x0F, 0xCC)},
      {DSTINVERT, RGB(0x00, 0xF0, 0xCF)},
      {PATCOPY, RGB(0x00, 0x00, 0xFF)},
      {PATINVERT, RGB(0xFF, 0x0F, 0xCF)},
      {BLACKNESS, Black},
      {WHITENESS, White},
  };
  HBRUSH Pattern = CreateSolidBrush(Blue);
  SelectObject(Dest.DC, Pattern);
  for (const auto& T : Table) {
    SetPixel(Dest.DC, 0, 0, RGB(0xFF, 0x0F, 0x30));
    BitBlt(Dest.DC, 0, 0, 1, 1, Source.DC, 0, 0, T.Rop);
    EXPECT_EQ(GetPixel(Dest.DC, 0, 0), T.Expected) << std::hex << T.Rop;
  }
  // A pattern operation with a source, or without a source for a source operation, fails.
  EXPECT_FALSE(PatBlt(Dest.DC, 0, 0, 1, 1, SRCCOPY));
  EXPECT_FALSE(BitBlt(Dest.DC, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
  // PatBlt with PATINVERT twice restores (the splitter's XOR bar).
  SetPixel(Dest.DC, 2, 0, RGB(1, 2, 3));
  PatBlt(Dest.DC, 2, 0, 2, 1, PATINVERT);
  EXPECT_EQ(GetPixel(Dest.DC, 2, 0), RGB(1, 2, 0xFC));
  PatBlt(Dest.DC, 2, 0, 2, 1, PATINVERT);
  EXPECT_EQ(GetPixel(Dest.DC, 2, 0), RGB(1, 2, 3));
  SelectObject(Dest.DC, GetStockObject(WHITE_BRUSH));
  DeleteObject(Pattern);
}

TEST(GdiBlocks, OverlappingCopyWithinOneBitmap) {
  TyBitmapDC B(6, 1);
  for (int X = 0; X < 6; ++X) SetPixel(B.DC, X, 0, RGB(X, 0, 0));
  // Scroll right by two: the source is read before it is overwritten.
  BitBlt(B.DC, 2, 0, 4, 1, B.DC, 0, 0, SRCCOPY);
  for (int X = 0; X < 6; ++X) EXPECT_EQ(GetPixel(B.DC, X, 0), RGB(X < 2 ? X : X - 2, 0, 0)) << X;
}

// Every plain copy inside one bitmap, in each direction and through a clip
// of several pieces, against the pixels read before it.
TEST(GdiBlocks, CopyMovesInEveryDirectionThroughAClip) {
  constexpr int W = 9, H = 7;
  auto Colour = [](int X, int Y) { return RGB(X * 20, Y * 30, 7); };
  for (int DX = -2; DX <= 2; DX += 2)
    for (int DY = -2; DY <= 2; DY += 2)
      for (bool Clipped : {false, true}) {
        TyBitmapDC B(W, H);
        for (int Y = 0; Y < H; ++Y)
          for (int X = 0; X < W; ++X) SetPixel(B.DC, X, Y, Colour(X, Y));
        if (Clipped) ExcludeClipRect(B.DC, 3, 0, 5, H);  // two pieces
        BitBlt(B.DC, 1 + DX, 1 + DY, 6, 5, B.DC, 1, 1, SRCCOPY);
        SelectClipRect(B.DC, nullptr);
        for (int Y = 0; Y < H; ++Y)
          for (int X = 0; X < W; ++X) {
            const int SX = X - DX, SY = Y - DY;
            const bool Copied = SX >= 1 && SX < 7 && SY >= 1 && SY < 6 && !(Clipped && X >= 3 && X < 5);
            EXPECT_EQ(GetPixel(B.DC, X, Y), Copied ? Colour(SX, SY) : Colour(X, Y))
                << DX << "," << DY << (Clipped ? " clipped" : "") << " at " << X << "," << Y;
          }
      }
}

// A copy reaching past the source's edges copies only what the source has;
// a source with transparency gives opaque pixels of its colour bits.
TEST(GdiBlocks, CopyStopsAtTheSourceEdgesAndIsOpaque) {
  TyBitmapDC Source(3, 2), Dest(6, 4);
  Source.Clear(Red);
  Dest.Clear(Blue);
  BitBlt(Dest.DC, 0, 0, 6, 4, Source.DC, -1, -1, SRCCOPY);
  for (int Y = 0; Y < 4; ++Y) EXPECT_EQ(Dest.Row(Y, 0, 6, Red), Y >= 1 && Y <= 2 ? ".XXX.." : "......") << Y;
  EXPECT_EQ(Dest.Count(0, 0, 6, 4, Blue), 18);

  const uint32_t Half[] = {0x80402010u, 0x00000000u};
  HBITMAP Alpha = CreateAlphaBitmap(2, 1, Half);
  HDC A = CreateCompatibleDC(nullptr);
  HGDIOBJ Old = SelectObject(A, Alpha);
  BitBlt(Dest.DC, 0, 0, 2, 1, A, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(Dest.DC, 0, 0), RGB(0x40, 0x20, 0x10));
  EXPECT_EQ(GetPixel(Dest.DC, 1, 0), Black);
  SelectObject(A, Old);
  DeleteObject(Alpha);
  DeleteDC(A);
}

// The bounds hold every pixel a call changed (inside its clip), in logical
// coordinates, and are emptied on request.
TEST(GdiBounds, HoldEveryChangedPixel) {
  TyBitmapDC B(120, 40);
  TRect R;
  EXPECT_EQ(GetBoundsRect(B.DC, &R, 0), DCB_RESET);  // a new DC has drawn nothing
  EXPECT_EQ(R, TRect{});

  SetViewportOrgEx(B.DC, 5, 2, nullptr);
  HBRUSH Brush = CreateSolidBrush(Red);
  const TRect Fill{1, 1, 4, 3};
  FillRect(B.DC, &Fill, Brush);
  SetPixel(B.DC, 10, 10, Blue);
  EXPECT_EQ(GetBoundsRect(B.DC, &R, DCB_RESET), DCB_SET);
  EXPECT_EQ(R, (TRect{1, 1, 11, 11}));
  // The clip bounds what a call can change.
  IntersectClipRect(B.DC, 0, 0, 2, 2);
  FillRect(B.DC, &Fill, Brush);
  EXPECT_EQ(GetBoundsRect(B.DC, &R, DCB_RESET), DCB_SET);
  EXPECT_EQ(R, (TRect{1, 1, 2, 2}));
  SelectClipRect(B.DC, nullptr);
  SetViewportOrgEx(B.DC, 0, 0, nullptr);
  DeleteObject(Brush);

  // Text: the bound covers the glyphs' ink, whatever the face and style.
  for (const auto& [Face, Weight, Italic] :
       {std::tuple{u"DejaVu Sans", FW_NORMAL, false}, std::tuple{u"DejaVu Serif", FW_BOLD, true}}) {
    B.Clear();
    TLogFont L;
    L.lfFaceName = Face;
    L.lfHeight = -24;
    L.lfWeight = Weight;
    L.lfItalic = Italic;
    HFONT Font = CreateFontIndirectW(L);
    HGDIOBJ OldFont = SelectObject(B.DC, Font);
    SetBkMode(B.DC, TRANSPARENT);
    GetBoundsRect(B.DC, &R, DCB_RESET);
    TextOutW(B.DC, 30, 6, u"fjQÅg", 5);
    ASSERT_EQ(GetBoundsRect(B.DC, &R, DCB_RESET), DCB_SET);
    int Changed = 0;
    for (int Y = 0; Y < 40; ++Y)
      for (int X = 0; X < 120; ++X)
        if (GetPixel(B.DC, X, Y) != White) {
          ++Changed;
          EXPECT_TRUE(X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom) << X << "," << Y;
        }
    EXPECT_GT(Changed, 20);
    EXPECT_LT(R.Right - R.Left, 120);  // the run, not the whole bitmap
    SelectObject(B.DC, OldFont);
    DeleteObject(Font);
  }
}

TEST(GdiState, ClipStackSavedStatesAndOrigins) {
  TyBitmapDC B(10, 10);
  HBRUSH Brush = CreateSolidBrush(Red);
  TRect Box;
  EXPECT_EQ(GetClipBox(B.DC, &Box), SIMPLEREGION);
  EXPECT_EQ(Box, (TRect{0, 0, 10, 10}));

  const int Saved = SaveDC(B.DC);
  IntersectClipRect(B.DC, 2, 2, 8, 8);
  SetTextColor(B.DC, Blue);
  SelectObject(B.DC, Brush);
  SaveDC(B.DC);
  ExcludeClipRect(B.DC, 4, 0, 6, 10);
  EXPECT_EQ(GetClipBox(B.DC, &Box), COMPLEXREGION);
  EXPECT_EQ(Box, (TRect{2, 2, 8, 8}));
  const TRect All{0, 0, 10, 10};
  FillRect(B.DC, &All, Brush);
  EXPECT_EQ(B.Row(5, 0, 10, Red), "..XX..XX..");
  EXPECT_EQ(GetPixel(B.DC, 4, 5), CLR_INVALID);  // outside the clip
  RestoreDC(B.DC, -1);
  FillRect(B.DC, &All, Brush);
  EXPECT_EQ(B.Row(5, 0, 10, Red), "..XXXXXX..");
  EXPECT_EQ(GetCurrentObject(B.DC, OBJ_BRUSH), Brush);

  // Deleting a selected brush keeps it until the state holding it is gone.
  EXPECT_TRUE(DeleteObject(Brush));
  RestoreDC(B.DC, Saved);
  EXPECT_EQ(GetTextColor(B.DC), Black);
  EXPECT_EQ(GetClipBox(B.DC, &Box), SIMPLEREGION);
  EXPECT_EQ(Box, (TRect{0, 0, 10, 10}));
  EXPECT_FALSE(RestoreDC(B.DC, 1));  // nothing saved any more

  // The viewport origin moves drawing and the clip box.
  SetViewportOrgEx(B.DC, 3, 4, nullptr);
  SetPixel(B.DC, 0, 0, Blue);
  EXPECT_EQ(GetPixel(B.DC, -3, -4), White);
  SetViewportOrgEx(B.DC, 0, 0, nullptr);
  EXPECT_EQ(GetPixel(B.DC, 3, 4), Blue);
  SetViewportOrgEx(B.DC, 3, 4, nullptr);
  GetClipBox(B.DC, &Box);
  EXPECT_EQ(Box, (TRect{-3, -4, 7, 6}));
}

TEST(GdiState, FocusRectInvertsAlternatePixelsAndUndoes) {
  TyBitmapDC B(8, 6);
  const TRect R{1, 1, 7, 5};
  DrawFocusRect(B.DC, &R);
  EXPECT_EQ(B.Row(1, 0, 8, Black), ".X.X.X..");
  EXPECT_EQ(B.Column(1, 0, 6, Black), ".X.X..");
  EXPECT_EQ(B.Count(2, 2, 6, 4, White), 8);  // inside untouched
  DrawFocusRect(B.DC, &R);
  EXPECT_EQ(B.Count(0, 0, 8, 6, White), 48);
}

TEST(GdiAreas, GradientBands) {
  TyBitmapDC B(5, 2);
  const TTriVertex V[2] = {{0, 0, 0, 0, 0, 0}, {4, 2, 0xFF00, 0, 0x8000, 0}};
  const TGradientRect G{0, 1};
  ASSERT_TRUE(GradientFill(B.DC, V, 2, &G, 1, GRADIENT_FILL_RECT_H));
  EXPECT_EQ(GetPixel(B.DC, 0, 1), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(B.DC, 2, 0), RGB(0x7F, 0, 0x40));
  EXPECT_EQ(GetPixel(B.DC, 3, 1), RGB(0xBF, 0, 0x60));
  EXPECT_EQ(GetPixel(B.DC, 4, 0), White);  // right edge exclusive
  const TGradientRect Bad{0, 5};
  EXPECT_FALSE(GradientFill(B.DC, V, 2, &Bad, 1, GRADIENT_FILL_RECT_H));
}

}  // namespace
