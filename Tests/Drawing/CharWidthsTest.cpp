// Character widths: the position arrays, tabs, the shared caches and the
// complex-script path.
#include <gtest/gtest.h>

#include "Drawing/CharWidths_y.h"
#include "Drawing/DC_xT.h"
#include "Drawing/Uniscribe_y.h"
#include "GuiTestSupport.h"
#include "System/Exceptions_y.h"

namespace {

// Each test measures through one bitmap DC with a fixed font selected, and reuses dXs and Xs as
// output arrays that TextExtent refills on each call.
class CharWidths : public ::testing::Test {
 protected:
  void SetUp() override {
    TLogFont L;
    L.lfFaceName = u"DejaVu Sans";
    L.lfHeight = -16;
    Font = CreateFontIndirectW(L);
    SelectObject(B.DC, Font);
    // Widths outlive the object that stored them, so a value planted by one test, such as 77 for
    // 'q', would otherwise answer in the next test with the same font.
    CyCharWidths::ResetCaches();
  }
  void TearDown() override {
    // GDI does not delete a font properly while it is selected, so a stock font takes its place
    // first.
    SelectObject(B.DC, GetStockObject(SYSTEM_FONT));
    DeleteObject(Font);
  }
  TyBitmapDC B{50, 20};
  HFONT Font = nullptr;
  std::vector<Integer> dXs, Xs;
};

TEST_F(CharWidths, EmptyRunAndTabs) {
  const Ref<IyCharWidths> W = New<CyCharWidths>(New<TxDC>(B.DC));
  W->TextExtent(u"", 0, 7, 32, 5, 100, dXs, Xs);
  // Both arrays hold Count + 3 entries: the start and each unit's end, then the third argument
  // added once, then the sixth argument as the final position. dXs holds the steps between them,
  // here 100 - 7 = 93.
  EXPECT_EQ(Xs, (std::vector<Integer>{0, 7, 100}));
  EXPECT_EQ(dXs, (std::vector<Integer>{0, 7, 93}));
  W->setCharWidths(u'w', 32);
  W->setCharWidths(u'x', 40);
  const struct {
    const char16_t* Text;
    Integer End;
  } Tabs[] = {{u"\t", 32}, {u"w\t", 64}, {u"x\t", 64}, {u"w\t\t", 96}};
  // A tab runs to the next multiple of the tab width and is never empty: 'w' ends exactly on 32,
  // so its tab goes on to 64, and 'x' at 40 also stops at 64.
  for (const auto& T : Tabs) {
    const Integer Count = static_cast<Integer>(std::char_traits<char16_t>::length(T.Text));
    W->TextExtent(T.Text, Count, 1, 32, 5, 500, dXs, Xs);
    EXPECT_EQ(Xs[Count], T.End) << Count;
    EXPECT_EQ(dXs[Count], Xs[Count] - Xs[Count - 1]);
  }
}

TEST_F(CharWidths, SpacesNeedNoDeviceAndNoDeviceMeansNoMetrics) {
  const Ref<IyCharWidths> W = New<CyCharWidths>(New<TxDC>(nullptr));
  EXPECT_EQ(W->getDefaultCharHeight(), -1);
  EXPECT_EQ(W->getDefaultCharHeightAscent(), -1);
  EXPECT_EQ(W->getDefaultCharHeightDescent(), -1);
  EXPECT_EQ(W->getDefaultCharWidth(), -1);
  EXPECT_FALSE(W->getDefaultCharWidthFixed());
  // A space takes its width from the fifth argument, 4 * 6 = 24, so the null DC is not needed
  // until the 'a' below.
  W->TextExtent(u"    ", 4, 1, 8, 6, 50, dXs, Xs);
  EXPECT_EQ(Xs[4], 24);
  EXPECT_THROW(W->TextExtent(u"a", 1, 1, 8, 6, 50, dXs, Xs), EAssertionFailed);
}

TEST_F(CharWidths, WidthsAreTheDevicesPerUnitAdvances) {
  const Ref<IyCharWidths> W = New<CyCharWidths>(New<TxDC>(B.DC));
  TTextMetric M;
  GetTextMetricsW(B.DC, &M);
  EXPECT_EQ(W->getDefaultCharHeight(), M.tmHeight);
  EXPECT_EQ(W->getDefaultCharHeightAscent(), M.tmAscent + M.tmExternalLeading);
  EXPECT_FALSE(W->getDefaultCharWidthFixed());
  // Every unit measured alone, lone surrogate halves too; U+FFFE and U+FFFF
  // are measured like any other unit (pairs: SurrogatePairIsOneGlyph).
  const String Text = u"Ab\u00E9\xDE00\xD83D\uFFFE\uFFFF";
  // The surrogate halves stand low before high, so they do not combine into a pair and each keeps
  // its own width.
  W->TextExtent(Text.data(), 7, 1, 8, 4, 300, dXs, Xs);
  for (int I = 0; I < 7; ++I) {
    Integer Alone;
    GetTextAdvances(B.DC, &Text[I], 1, &Alone);
    EXPECT_EQ(dXs[I + 1], Alone) << I;
    EXPECT_GT(Alone, 0);
  }
  EXPECT_EQ(Xs[8], Xs[7] + 1);
  EXPECT_EQ(Xs[9], 300);
  // Monospaced fonts report a fixed pitch.
  TLogFont L;
  L.lfFaceName = u"Consolas";
  L.lfHeight = -13;
  HFONT Mono = CreateFontIndirectW(L);
  SelectObject(B.DC, Mono);
  EXPECT_TRUE(New<CyCharWidths>(New<TxDC>(B.DC))->getDefaultCharWidthFixed());
  SelectObject(B.DC, Font);
  DeleteObject(Mono);
}

TEST_F(CharWidths, OneCachePerFontAcrossRealisations) {
  const Ref<IyCharWidths> First = New<CyCharWidths>(New<TxDC>(B.DC));
  First->setCharWidths(u'q', 77);
  // A second object over a new TxDC sees the planted width, because the cache goes with the font
  // and not with the object. The taller font below must not find 77.
  EXPECT_EQ(New<CyCharWidths>(New<TxDC>(B.DC))->getCharWidths(u'q'), 77);
  TLogFont L;
  L.lfFaceName = u"DejaVu Sans";
  L.lfHeight = -20;
  HFONT Other = CreateFontIndirectW(L);
  SelectObject(B.DC, Other);
  EXPECT_NE(New<CyCharWidths>(New<TxDC>(B.DC))->getCharWidths(u'q'), 77);
  SelectObject(B.DC, Font);
  DeleteObject(Other);
}

TEST_F(CharWidths, ScriptPathCollapsesClusters) {
  const String Text = u"e\u0301x";
  UniscribeTextExtent(B.DC, Text.data(), 3, 2, 200, dXs, Xs);
  Integer E, X;
  GetTextAdvances(B.DC, u"e", 1, &E);
  GetTextAdvances(B.DC, u"x", 1, &X);
  // Expected positions are 0, 0, E, E + X, so no position falls between the letter and its mark.
  EXPECT_EQ(Xs[1], 0);   // the mark shares the letter's place
  EXPECT_EQ(dXs[2], E);  // the entry after the cluster carries its width
  EXPECT_EQ(Xs[3], E + X);
  EXPECT_EQ(Xs[4], E + X + 2);
  EXPECT_EQ(Xs[5], 200);
  UniscribeTextExtent(B.DC, u"", 0, 2, 200, dXs, Xs);
  EXPECT_EQ(Xs, (std::vector<Integer>{0, 2, 200}));
  // The shaped run is drawn at the point.
  TPoint P{5, 2};
  SetBkMode(B.DC, TRANSPARENT);
  UniscribeTextOut(B.DC, P, Text.data(), 3);
  // The bitmap has 50 * 20 = 1000 pixels, so fewer white ones prove ink. The 5 * 20 = 100 pixels
  // left of the point must stay white.
  EXPECT_LT(B.Count(0, 0, 50, 20, White), 1000);
  EXPECT_EQ(B.Count(0, 0, 5, 20, White), 100);
}

}  // namespace

namespace {

// A supplementary character is one glyph: the pair's width on its first
// unit, nothing on its second; a lone surrogate is measured by itself.
TEST_F(CharWidths, SurrogatePairIsOneGlyph) {
  const Ref<IyCharWidths> W = New<CyCharWidths>(New<TxDC>(B.DC));
  const char16_t Text[] = u"a\U0001D400b\xD835";
  const Integer Count = 5;
  // The five units are 'a', the two halves of the pair, 'b' and a lone high half. Unlike the
  // script path, which puts a cluster's width after its last unit, this one puts it after the
  // first, in dXs[2].
  W->TextExtent(Text, Count, 1, 32, 5, 500, dXs, Xs);
  TSize Pair;
  ASSERT_TRUE(GetTextExtentPoint32W(B.DC, Text + 1, 2, &Pair));
  EXPECT_GT(Pair.cx, 0);
  EXPECT_EQ(dXs[2], Pair.cx);
  EXPECT_EQ(dXs[3], 0);
  EXPECT_EQ(Xs[3], Xs[2]);
  EXPECT_EQ(dXs[4], W->getCharWidths(u'b'));
  EXPECT_EQ(dXs[5], W->getCharWidths(Char(0xD835)));
  EXPECT_EQ(Xs[5], Xs[1] + Pair.cx + dXs[4] + dXs[5]);
}

}  // namespace
