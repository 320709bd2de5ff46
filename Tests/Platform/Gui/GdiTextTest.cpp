// Fonts and per-character text: integer advances, extents as their sums,
// glyphs at the caller's positions, fallback fonts, surrogates, heights.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GuiTestSupport.h"

namespace {

class GdiText : public ::testing::Test {
 protected:
  HFONT Select(StringView Face, int Height, uint8_t Quality = DEFAULT_QUALITY) {
    TLogFont L;
    L.lfFaceName = String(Face);
    L.lfHeight = Height;
    L.lfQuality = Quality;
    HFONT F = CreateFontIndirectW(L);
    SelectObject(B.DC, F);
    Fonts.push_back(F);
    return F;
  }
  std::vector<Integer> Advances(StringView Text) {
    std::vector<Integer> A(Text.size());
    EXPECT_TRUE(GetTextAdvances(B.DC, Text.data(), static_cast<int>(Text.size()), A.data()));
    return A;
  }
  // The first column from X0 with a pixel other than white.
  int FirstInk(int X0, int X1) {
    for (int X = X0; X < X1; ++X)
      if (B.Count(X, 0, X + 1, 30, White) < 30) return X;
    return -1;
  }
  void TearDown() override {
    SelectObject(B.DC, GetStockObject(SYSTEM_FONT));
    for (HFONT F : Fonts) DeleteObject(F);
  }
  TyBitmapDC B{120, 30};
  std::vector<HFONT> Fonts;
};

TEST_F(GdiText, ExtentIsTheSumOfIntegerAdvances) {
  Select(u"DejaVu Sans", -16);
  const String Text = u"Hello, w\u00F6rld \u05D0 \U0001F600!";
  const std::vector<Integer> A = Advances(Text);
  int Sum = 0;
  for (Integer V : A) {
    EXPECT_GE(V, 0);
    Sum += V;
  }
  TSize Size;
  ASSERT_TRUE(GetTextExtentPoint32W(B.DC, Text.data(), static_cast<int>(Text.size()), &Size));
  EXPECT_EQ(Size.cx, Sum);
  TTextMetric M;
  GetTextMetricsW(B.DC, &M);
  EXPECT_EQ(Size.cy, M.tmHeight);
  // An advance does not depend on the neighbours (no kerning, no shaping).
  EXPECT_EQ(Advances(u"AV")[0] + Advances(u"AV")[1], Advances(u"A")[0] + Advances(u"V")[0]);
}

TEST_F(GdiText, SurrogatesAndMissingGlyphs) {
  Select(u"DejaVu Sans", -16);
  const String Pair = u"\U0001F600";
  const std::vector<Integer> A = Advances(Pair);
  EXPECT_GT(A[0], 0);
  EXPECT_EQ(A[1], 0);
  // Lone surrogates of either kind measure as the missing glyph (as U+FFFF does).
  const Integer Missing = Advances(u"\uFFFF")[0];
  const Char Lone[] = {0xD83D, u'a', 0xDE00};
  std::vector<Integer> L(3);
  GetTextAdvances(B.DC, Lone, 3, L.data());
  EXPECT_EQ(L[0], Missing);
  EXPECT_EQ(L[2], Missing);
  EXPECT_EQ(L[1], Advances(u"a")[0]);
  // A high surrogate at the end of a run is lone too.
  const Char Tail[] = {u'a', 0xD83D};
  GetTextAdvances(B.DC, Tail, 2, L.data());
  EXPECT_EQ(L[1], Missing);
}

TEST_F(GdiText, HeightsQualityAndMetrics) {
  // A negative height is the em height: cell height − internal leading.
  TTextMetric M;
  for (int Em : {11, 13, 16, 24}) {
    Select(u"DejaVu Sans", -Em);
    GetTextMetricsW(B.DC, &M);
    EXPECT_EQ(M.tmHeight - M.tmInternalLeading, Em);
    EXPECT_EQ(M.tmHeight, M.tmAscent + M.tmDescent);
  }
  // A positive height is the cell height: the largest font whose cell fits,
  // whose text height is reported as the height asked for even where the
  // face's own cell is shorter.
  for (int Cell : {9, 16, 17, 20, 33}) {
    Select(u"DejaVu Sans", Cell);
    GetTextMetricsW(B.DC, &M);
    EXPECT_EQ(M.tmHeight, Cell);
    EXPECT_LE(M.tmAscent + M.tmDescent, Cell);
  }
  // A character height of -20 keeps the face's own cell.
  Select(u"DejaVu Sans", -20);
  GetTextMetricsW(B.DC, &M);
  EXPECT_EQ(M.tmHeight, M.tmAscent + M.tmDescent);
  EXPECT_GT(M.tmHeight, 20);
  // Pitch: the low bit marks a variable-pitch font.
  EXPECT_EQ(M.tmPitchAndFamily & TMPF_FIXED_PITCH, TMPF_FIXED_PITCH);
  Select(u"Consolas", -13);
  GetTextMetricsW(B.DC, &M);
  EXPECT_EQ(M.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
  String Face;
  GetTextFaceW(B.DC, Face);
  EXPECT_EQ(Face, u"DejaVu Sans Mono");
}

TEST(GdiFonts, MissingFacesAreSubstituted) {
  const struct {
    const char16_t* Name;
    const char16_t* Face;
  } Table[] = {{u"Consolas", u"DejaVu Sans Mono"},
               {u"Courier New", u"DejaVu Sans Mono"},
               {u"Liberation Mono", u"DejaVu Sans Mono"},
               {u"Segoe UI", u"DejaVu Sans"},
               {u"Tahoma", u"DejaVu Sans"},
               {u"", u"DejaVu Sans"},
               {u"dejavu serif", u"DejaVu Serif"},
               {u"DejaVu Sans Mono", u"DejaVu Sans Mono"}};
  for (const auto& T : Table) EXPECT_EQ(ResolveFontFace(T.Name), T.Face) << String(T.Name).size();
}

TEST_F(GdiText, GlyphsAtTheCallersPositions) {
  Select(u"DejaVu Sans", -16);
  SetBkMode(B.DC, TRANSPARENT);
  TextOutW(B.DC, 0, 0, u"l", 1);
  const int Ink = FirstInk(0, 120);
  ASSERT_GE(Ink, 0);
  B.Clear();
  const Integer Dx[3] = {20, 33, 5};
  ExtTextOutW(B.DC, 10, 0, 0, nullptr, u"lll", 3, Dx);
  EXPECT_EQ(FirstInk(0, 120), 10 + Ink);
  EXPECT_EQ(FirstInk(10 + Ink + 1, 120), 30 + Ink);
  EXPECT_EQ(FirstInk(30 + Ink + 1, 120), 63 + Ink);
  // Without advances the font's own advances place the glyphs.
  B.Clear();
  TextOutW(B.DC, 0, 0, u"ll", 2);
  EXPECT_EQ(FirstInk(Ink + 1, 120), Advances(u"l")[0] + Ink);
}

TEST_F(GdiText, FallbackFontDrawsMissingGlyphs) {
  // Alef is not in DejaVu Sans Mono: it comes from DejaVu Sans, measured and
  // drawn alike.
  Select(u"DejaVu Sans", -12);
  const Integer SansWidth = Advances(u"\u05D0")[0];
  SetBkMode(B.DC, TRANSPARENT);
  TextOutW(B.DC, 2, 2, u"\u05D0", 1);
  std::vector<COLORREF> Sans;
  for (int Y = 0; Y < 20; ++Y)
    for (int X = 0; X < 20; ++X) Sans.push_back(GetPixel(B.DC, X, Y));
  B.Clear();
  Select(u"DejaVu Sans Mono", -12);
  EXPECT_EQ(Advances(u"\u05D0")[0], SansWidth);
  EXPECT_NE(Advances(u"\u05D0")[0], Advances(u"a")[0]);
  TextOutW(B.DC, 2, 2, u"\u05D0", 1);
  std::vector<COLORREF> Mono;
  for (int Y = 0; Y < 20; ++Y)
    for (int X = 0; X < 20; ++X) Mono.push_back(GetPixel(B.DC, X, Y));
  EXPECT_EQ(Mono, Sans);
  EXPECT_LT(B.Count(0, 0, 20, 20, White), 400);
}

TEST_F(GdiText, SmoothingFollowsTheQuality) {
  for (uint8_t Quality : {DEFAULT_QUALITY, NONANTIALIASED_QUALITY, ANTIALIASED_QUALITY}) {
    B.Clear();
    Select(u"DejaVu Sans", -20, Quality);
    SetBkMode(B.DC, TRANSPARENT);
    TextOutW(B.DC, 0, 0, u"Sow", 3);
    const int Two = B.Count(0, 0, 120, 30, White) + B.Count(0, 0, 120, 30, Black);
    // Tests run with default smoothing off.
    if (Quality == ANTIALIASED_QUALITY) EXPECT_LT(Two, 120 * 30) << "no grey pixels";
    else EXPECT_EQ(Two, 120 * 30) << int(Quality);
  }
}

TEST_F(GdiText, AlignmentBackgroundAndUnderline) {
  Select(u"DejaVu Sans", -16);
  TTextMetric M;
  GetTextMetricsW(B.DC, &M);
  const Integer W = Advances(u"m")[0];
  // Opaque mode fills the text's cell in the background colour.
  SetBkColor(B.DC, Red);
  SetTextAlign(B.DC, TA_RIGHT | TA_BASELINE);
  TextOutW(B.DC, 50, 20, u"m", 1);
  EXPECT_EQ(B.Row(20 - M.tmAscent, 50 - W - 1, 51, Red), "." + std::string(W, 'X') + ".");
  EXPECT_EQ(B.Column(50 - W, 0, 30, Red).find('X'), static_cast<size_t>(20 - M.tmAscent));
  // Underline: a line under the baseline as wide as the text.
  B.Clear();
  TLogFont L;
  L.lfFaceName = u"DejaVu Sans", L.lfHeight = -16, L.lfUnderline = 1;
  HFONT U = CreateFontIndirectW(L);
  Fonts.push_back(U);
  SelectObject(B.DC, U);
  SetTextAlign(B.DC, TA_LEFT | TA_TOP);
  SetBkMode(B.DC, TRANSPARENT);
  SetTextColor(B.DC, Blue);
  const Integer Dx[2] = {10, 10};
  ExtTextOutW(B.DC, 0, 0, 0, nullptr, u"..", 2, Dx);
  int Rows = 0;
  for (int Y = M.tmAscent + 1; Y < M.tmHeight; ++Y) Rows += B.Row(Y, 0, 22, Blue) == std::string(20, 'X') + "..";
  EXPECT_GE(Rows, 1);
}

TEST_F(GdiText, TabbedTextExpandsToTheTabStops) {
  Select(u"DejaVu Sans Mono", -13);
  const Integer A = Advances(u"a")[0];
  const Integer Stops[2] = {40, 90};
  DWORD E = GetTabbedTextExtentW(B.DC, u"a\tb\tc", 5, 2, Stops);
  EXPECT_EQ(static_cast<int>(E & 0xFFFF), 90 + 2 * A - A);  // c starts at 90
  const Integer Every[1] = {25};
  E = GetTabbedTextExtentW(B.DC, u"\t\ta", 3, 1, Every);
  EXPECT_EQ(static_cast<int>(E & 0xFFFF), 50 + A);
  TTextMetric M;
  GetTextMetricsW(B.DC, &M);
  E = GetTabbedTextExtentW(B.DC, u"\t", 1, 0, nullptr);
  EXPECT_EQ(static_cast<int>(E & 0xFFFF), 8 * M.tmAveCharWidth);
  EXPECT_EQ(static_cast<int>(E >> 16), M.tmHeight);
}

// Text outputs one after another under clips that change between them (no
// read of the pixels in between, so one painter draws them all): each band
// shows ink exactly in its own clip's columns.
TEST(GdiTextClip, ConsecutiveOutputsFollowTheirClip) {
  TyBitmapDC B(120, 100);
  TLogFont L;
  L.lfFaceName = u"DejaVu Sans Mono", L.lfHeight = -14;
  HFONT F = CreateFontIndirectW(L);
  SelectObject(B.DC, F);
  SetBkMode(B.DC, TRANSPARENT);
  SetTextColor(B.DC, Black);
  struct Step {
    int Left, Right;                // the clip's columns (0, 0: no clip)
    int ExcludeLeft, ExcludeRight;  // a hole in it (0, 0: none)
  };
  const Step Steps[] = {{0, 40, 0, 0}, {60, 120, 0, 0}, {0, 0, 0, 0}, {0, 120, 30, 90}, {0, 40, 0, 0}};
  const String Text(20, u'M');
  const std::vector<Integer> Dx(Text.size(), 6);
  for (int K = 0; K < 5; ++K) {
    SelectClipRect(B.DC, nullptr);
    if (Steps[K].Right > 0) IntersectClipRect(B.DC, Steps[K].Left, 0, Steps[K].Right, 100);
    if (Steps[K].ExcludeRight > 0) ExcludeClipRect(B.DC, Steps[K].ExcludeLeft, 0, Steps[K].ExcludeRight, 100);
    ExtTextOutW(B.DC, 0, K * 20, 0, nullptr, Text.data(), static_cast<int>(Text.size()), Dx.data());
  }
  SelectClipRect(B.DC, nullptr);
  for (int K = 0; K < 5; ++K) {
    const Step& S = Steps[K];
    auto Inside = [&](int X) {
      const bool InClip = S.Right == 0 || (X >= S.Left && X < S.Right);
      return InClip && !(X >= S.ExcludeLeft && X < S.ExcludeRight);
    };
    std::string Want, Got;
    for (int X = 0; X < 120; X += 6) {
      // A column of six pixels has ink when one of its pixels has.
      bool Ink = false;
      for (int D = 0; D < 6; ++D) Ink = Ink || B.Count(X + D, K * 20, X + D + 1, K * 20 + 20, White) < 20;
      Got += Ink ? 'X' : '.';
      Want += Inside(X) && Inside(X + 5) ? 'X' : (!Inside(X) && !Inside(X + 5) ? '.' : Got.back());
    }
    EXPECT_EQ(Got, Want) << "band " << K;
  }
  SelectObject(B.DC, GetStockObject(SYSTEM_FONT));
  DeleteObject(F);
}

// The pixels of a device's Width × Height top-left corner, row by row.
std::vector<COLORREF> PixelsOf(HDC DC, int Width, int Height) {
  std::vector<COLORREF> P;
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X) P.push_back(GetPixel(DC, X, Y));
  return P;
}

// Runs drawn inside a text batch (held, then drawn per font and colour)
// give the pixels of the same runs drawn one by one: glyphs packed so
// closely that neighbours of other colours share pixels, the same colour
// coming back after others, a glyph from a fallback face, a bold face, a
// run with an opaque background and a clip changed between runs.
TEST(GdiTextBatch, HeldRunsGiveThePixelsOfSingleRuns) {
  struct Run {
    const char16_t* Text;
    COLORREF Colour;
    int Advance;  // per unit; glyphs overlap where it is below their width
    bool Bold = false, Opaque = false;
    int ClipRight = 0;  // a clip of columns 0 .. ClipRight from this run on (0: none)
  };
  const COLORREF Red = RGB(200, 0, 0), Blue = RGB(0, 0, 220), Green = RGB(0, 140, 0);
  const std::vector<Run> Runs = {
      {u"<mw", Red, 6},   {u"_WM", Blue, 6},
      {u"mw", Red, 5},    {u"x=\u05D0", Green, 9},
      {u"abc", Red, 9},   {u"WW", Blue, 9, true},
      {u"def", Green, 9}, {u"ghi", Red, 9, false, true},
      {u"MM", Blue, 7},   {u"jkl", Red, 9, false, false, 300},
      {u"mno", Green, 9},
  };
  for (const uint8_t Quality : {NONANTIALIASED_QUALITY, ANTIALIASED_QUALITY}) {
    auto Font = [&](bool Bold) {
      TLogFont L;
      L.lfFaceName = u"DejaVu Sans Mono", L.lfHeight = -16, L.lfQuality = Quality;
      L.lfWeight = Bold ? 700 : 400;
      return CreateFontIndirectW(L);
    };
    const HFONT Regular = Font(false), Bold = Font(true);
    // Each run at its place in the row, drawn in the order given.
    std::vector<int> Xs;
    for (int X = 2; const Run& R : Runs)
      Xs.push_back(X), X += static_cast<int>(std::char_traits<char16_t>::length(R.Text)) * R.Advance;
    auto Draw = [&](const std::vector<size_t>& Order, bool Batch) {
      auto B = std::make_unique<TyBitmapDC>(400, 24);
      B->Clear();
      SetBkColor(B->DC, RGB(255, 255, 160));
      if (Batch) BeginTextBatch(B->DC);
      for (const size_t I : Order) {
        const Run& R = Runs[I];
        SelectObject(B->DC, R.Bold ? Bold : Regular);
        SetTextColor(B->DC, R.Colour);
        SetBkMode(B->DC, R.Opaque ? OPAQUE : TRANSPARENT);
        if (R.ClipRight > 0) IntersectClipRect(B->DC, 0, 0, R.ClipRight, 24);
        const int N = static_cast<int>(std::char_traits<char16_t>::length(R.Text));
        const std::vector<Integer> Dx(size_t(N), R.Advance);
        ExtTextOutW(B->DC, Xs[I], 2, 0, nullptr, R.Text, N, Dx.data());
      }
      if (Batch) EndTextBatch(B->DC);
      const std::vector<COLORREF> P = PixelsOf(B->DC, 400, 24);
      SelectObject(B->DC, GetStockObject(SYSTEM_FONT));
      return P;
    };
    std::vector<size_t> All(Runs.size());
    for (size_t I = 0; I < All.size(); ++I) All[I] = I;
    const std::vector<COLORREF> Single = Draw(All, false);
    EXPECT_GE(std::set<COLORREF>(Single.begin(), Single.end()).size(), 5u);
    EXPECT_EQ(Draw(All, true), Single) << int(Quality);
    // The fixture tells the order of glyphs that share pixels: the second
    // red run drawn before the blue run it overlaps gives other pixels.
    EXPECT_NE(Draw({0, 2, 1}, false), Draw({0, 1, 2}, false)) << int(Quality);
    DeleteObject(Regular);
    DeleteObject(Bold);
  }
}

// A device context takes the storage the last one its thread freed left
// (held runs, saved states, drawn boxes): it starts with none of what they
// held, and its batch of another font and colour draws the pixels a batch
// on a first device context draws.
TEST(GdiTextBatch, ADeviceContextStartsEmptyAfterOneFreedWithHeldGlyphs) {
  auto Font = [](const char16_t* Face, int Height, int Weight) {
    TLogFont L;
    L.lfFaceName = Face, L.lfHeight = Height, L.lfWeight = Weight, L.lfQuality = ANTIALIASED_QUALITY;
    return CreateFontIndirectW(L);
  };
  const HFONT Mono = Font(u"DejaVu Sans Mono", -16, FW_NORMAL), Serif = Font(u"DejaVu Serif", -20, FW_BOLD);
  const std::u16string Text = u"Wave<x/>";
  const int N = static_cast<int>(Text.size());
  auto Draw = [&](bool Batch) {
    TyBitmapDC B(160, 30);
    B.Clear();
    SetBkMode(B.DC, TRANSPARENT);
    if (Batch) BeginTextBatch(B.DC);
    SelectObject(B.DC, Serif);
    SetTextColor(B.DC, Blue);
    ExtTextOutW(B.DC, 3, 2, 0, nullptr, Text.data(), N, nullptr);
    if (Batch) EndTextBatch(B.DC);
    const std::vector<COLORREF> P = PixelsOf(B.DC, 160, 30);
    SelectObject(B.DC, GetStockObject(SYSTEM_FONT));
    return P;
  };
  const std::vector<COLORREF> First = Draw(true);
  EXPECT_GT(std::count(First.begin(), First.end(), Blue), 10);
  {
    // Freed with glyphs of three colours held, two states saved and pixels
    // drawn.
    TyBitmapDC Old(160, 30);
    Old.Clear(Black);
    SaveDC(Old.DC), SaveDC(Old.DC);
    BeginTextBatch(Old.DC);
    SelectObject(Old.DC, Mono);
    for (const COLORREF C : {Red, Black, White}) {
      SetTextColor(Old.DC, C);
      ExtTextOutW(Old.DC, 1, 1, 0, nullptr, Text.data(), N, nullptr);
    }
    SelectObject(Old.DC, GetStockObject(SYSTEM_FONT));
  }
  {
    TyBitmapDC Next(160, 30);
    TRect R{1, 1, 1, 1};
    EXPECT_EQ(GetBoundsRect(Next.DC, &R, 0), DCB_RESET);
    EXPECT_EQ(R, TRect{});
    EXPECT_FALSE(RestoreDC(Next.DC, -1));
  }
  EXPECT_EQ(Draw(true), First);
  EXPECT_EQ(Draw(false), First);
  DeleteObject(Mono);
  DeleteObject(Serif);
}

// A batch over rows of text with their backgrounds filled between them (as
// an editor paints a window) gives the pixels of the same steps done one by
// one: a fill beside held glyphs leaves them held, a fill over them covers
// them, and a copy from the device shows them.
TEST(GdiTextBatch, FillsAndCopiesBetweenHeldRunsKeepTheOrder) {
  for (const uint8_t Quality : {NONANTIALIASED_QUALITY, ANTIALIASED_QUALITY}) {
    TLogFont L;
    L.lfFaceName = u"DejaVu Sans Mono", L.lfHeight = -16, L.lfQuality = Quality;
    const HFONT Font = CreateFontIndirectW(L);
    const COLORREF Red = RGB(200, 0, 0), Blue = RGB(0, 0, 220), Grey = RGB(230, 230, 230);
    auto Fill = [](HDC DC, int L, int T, int R, int B, COLORREF C) {
      const TRect Rect{L, T, R, B};
      HBRUSH Brush = CreateSolidBrush(C);
      FillRect(DC, &Rect, Brush);
      DeleteObject(Brush);
    };
    auto Text = [](HDC DC, int X, int Y, const char16_t* T, COLORREF C, int Advance) {
      const int N = static_cast<int>(std::char_traits<char16_t>::length(T));
      const std::vector<Integer> Dx(size_t(N), Advance);
      SetTextColor(DC, C);
      ExtTextOutW(DC, X, Y, 0, nullptr, T, N, Dx.data());
    };
    // What a copy of the device's pixels showed in the middle of the paint.
    std::vector<COLORREF> Copied;
    auto Draw = [&](bool Batch) {
      auto B = std::make_unique<TyBitmapDC>(200, 120);
      auto Copy = std::make_unique<TyBitmapDC>(200, 20);
      B->Clear();
      SelectObject(B->DC, Font);
      SetBkMode(B->DC, TRANSPARENT);
      if (Batch) BeginTextBatch(B->DC);
      // Rows of the same runs: from the second on a ground, glyphs that lie
      // on plain ground are copied from their pictures; the last row is cut
      // by a clip through its glyphs.
      for (int Row = 0; Row < 5; ++Row) {
        const int Y = Row * 20;
        if (Row == 4) IntersectClipRect(B->DC, 0, 0, 33, 120);
        // The row's background, then runs of two colours packed so closely
        // that neighbours share pixels.
        Fill(B->DC, 0, Y, 200, Y + 20, Row % 2 == 1 ? Grey : RGB(255, 255, 255));
        Text(B->DC, 4, Y + 2, u"<ab", Red, 7);
        Text(B->DC, 25, Y + 2, u"cd>", Blue, 7);
        Text(B->DC, 46, Y + 2, u"ef", Red, 7);
      }
      // A copy of the third row while its glyphs may still be held.
      BitBlt(Copy->DC, 0, 0, 200, 20, B->DC, 0, 40, SRCCOPY);
      Copied = PixelsOf(Copy->DC, 200, 20);
      // A fill over the middle of the first row's glyphs and a line across
      // the second's: both must come after the glyphs they cover.
      Fill(B->DC, 20, 4, 40, 14, RGB(0, 160, 0));
      HPEN Pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
      const HGDIOBJ Old = SelectObject(B->DC, Pen);
      MoveToEx(B->DC, 0, 30, nullptr);
      LineTo(B->DC, 200, 30);
      SelectObject(B->DC, Old);
      DeleteObject(Pen);
      Text(B->DC, 60, 42, u"gh", Blue, 7);
      if (Batch) EndTextBatch(B->DC);
      SelectClipRect(B->DC, nullptr);
      const std::vector<COLORREF> P = PixelsOf(B->DC, 200, 120);
      SelectObject(B->DC, GetStockObject(SYSTEM_FONT));
      return P;
    };
    const std::vector<COLORREF> Single = Draw(false);
    const std::vector<COLORREF> SingleCopy = Copied;
    EXPECT_GE(std::set<COLORREF>(Single.begin(), Single.end()).size(), 5u);
    EXPECT_NE(std::set<COLORREF>(SingleCopy.begin(), SingleCopy.end()).size(), 1u) << "the copy shows glyphs";
    EXPECT_EQ(Draw(true), Single) << int(Quality);
    EXPECT_EQ(Copied, SingleCopy) << int(Quality);
    DeleteObject(Font);
  }
}

}  // namespace

// Many glyph pictures (every printable ASCII glyph in 40 pen colours, each
// drawn three times over one ground), then more than are kept (45
// colours), then 10 colours twice: the pictures made, found again while
// their number grows, and made anew after they were dropped give the
// pixels of the same runs drawn one by one.
TEST(GdiTextBatch, ManyGlyphPicturesGiveThePixelsOfSingleRuns) {
  TLogFont L;
  L.lfFaceName = u"DejaVu Sans Mono", L.lfHeight = -14, L.lfQuality = ANTIALIASED_QUALITY;
  const HFONT Font = CreateFontIndirectW(L);
  std::u16string Glyphs;
  for (char16_t C = u'!'; C <= u'~'; ++C) Glyphs += C;
  const int N = static_cast<int>(Glyphs.size()), Width = N * 9 + 4, Height = 45 * 18;
  const std::vector<Integer> Dx(Glyphs.size(), 9);
  const int Colours[] = {40, 40, 40, 45, 10, 10};
  auto Draw = [&](bool Batch) {
    auto B = std::make_unique<TyBitmapDC>(Width, Height);
    SelectObject(B->DC, Font);
    SetBkMode(B->DC, TRANSPARENT);
    std::vector<std::vector<COLORREF>> Passes;
    for (int Pass = 0; Pass < 6; ++Pass) {
      B->Clear();
      // A clip of the whole picture, as a paint of a window has.
      IntersectClipRect(B->DC, 0, 0, Width, Height);
      if (Batch) BeginTextBatch(B->DC);
      // The third pass crosses each glyph's cell with a line, at another
      // column in each cell: a glyph is copied from its picture only where
      // its ground is plain to its last column.
      if (Pass == 2)
        for (int K = 0; K < N; ++K) {
          MoveToEx(B->DC, 2 + 9 * K + K % 9, 0, nullptr);
          LineTo(B->DC, 2 + 9 * K + K % 9, Height);
        }
      for (int Colour = 0; Colour < Colours[Pass]; ++Colour) {
        SetTextColor(B->DC, RGB(Colour * 5, 100 - Colour * 2, 40 + Colour * 3));
        ExtTextOutW(B->DC, 2, Colour * 18 + 1, 0, nullptr, Glyphs.data(), N, Dx.data());
      }
      if (Batch) EndTextBatch(B->DC);
      SelectClipRect(B->DC, nullptr);
      Passes.push_back(PixelsOf(B->DC, Width, Height));
    }
    SelectObject(B->DC, GetStockObject(SYSTEM_FONT));
    return Passes;
  };
  const std::vector<std::vector<COLORREF>> Single = Draw(false);
  ASSERT_EQ(Single[0], Single[1]);
  ASSERT_NE(Single[0], Single[2]);
  ASSERT_EQ(Single[4], Single[5]);
  ASSERT_NE(Single[0], Single[3]);
  EXPECT_GE(std::set<COLORREF>(Single[3].begin(), Single[3].end()).size(), 45u);
  const std::vector<std::vector<COLORREF>> Batched = Draw(true);
  for (size_t Pass = 0; Pass < Batched.size(); ++Pass) EXPECT_TRUE(Batched[Pass] == Single[Pass]) << "pass " << Pass;
  DeleteObject(Font);
}
