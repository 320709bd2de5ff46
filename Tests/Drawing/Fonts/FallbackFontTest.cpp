// Text the chosen face lacks is drawn from a fallback font the program's
// install brings: a CJK ideograph shows its glyph, not the missing-glyph
// box that a character no installed font has.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "Drawing/CharWidths_y.h"
#include "Drawing/DC_xT.h"
#include "GuiTestSupport.h"

namespace {

bool FontInstalled(const char* Path) {
  struct stat S;
  return ::stat(Path, &S) == 0;
}

// The black pixels of Text drawn alone in a 48 x 48 bitmap, row by row.
std::string Picture(const Char* Text, int Count) {
  TyBitmapDC B{48, 48};
  B.Clear();
  TLogFont L;
  L.lfFaceName = u"DejaVu Sans";
  L.lfHeight = -32;
  HFONT Font = CreateFontIndirectW(L);
  HGDIOBJ Old = SelectObject(B.DC, Font);
  SetTextColor(B.DC, RGB(0, 0, 0));
  SetBkMode(B.DC, TRANSPARENT);
  TextOutW(B.DC, 4, 4, Text, Count);
  std::string P;
  for (int Y = 0; Y < 48; ++Y) P += B.Row(Y, 0, 48, RGB(0, 0, 0)) + "\n";
  SelectObject(B.DC, Old);
  DeleteObject(Font);
  return P;
}

TEST(FallbackFont, CJKIdeographIsNotTheMissingGlyph) {
  if (!FontInstalled("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"))
    GTEST_SKIP() << "no CJK font installed (fonts-wqy-microhei)";
  const Char Ideograph[] = u"\u4E2D";  // 中
  const Char Missing[] = u"\uE000";    // private use: no installed font has it
  const std::string Drawn = Picture(Ideograph, 1);
  EXPECT_NE(Drawn.find('X'), std::string::npos) << "the ideograph drew nothing";
  EXPECT_NE(Drawn, Picture(Missing, 1)) << "the ideograph drew the missing-glyph box";
}

TEST(FallbackFont, EmojiPairMeasuresAsOneGlyph) {
  if (!FontInstalled("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"))
    GTEST_SKIP() << "no emoji font installed (fonts-noto-color-emoji)";
  TyBitmapDC B{60, 40};
  TLogFont L;
  L.lfFaceName = u"DejaVu Sans";
  L.lfHeight = -20;
  HFONT Font = CreateFontIndirectW(L);
  HGDIOBJ Old = SelectObject(B.DC, Font);
  const Char Face[] = u"\U0001F600";  // a grinning face
  const Ref<IyCharWidths> W = New<CyCharWidths>(New<TxDC>(B.DC));
  std::vector<Integer> dXs, Xs;
  W->TextExtent(Face, 2, 1, 32, 5, 500, dXs, Xs);
  TSize Whole;
  ASSERT_TRUE(GetTextExtentPoint32W(B.DC, Face, 2, &Whole));
  EXPECT_EQ(dXs[1], Whole.cx);
  EXPECT_GT(Whole.cx, 0);
  EXPECT_EQ(dXs[2], 0);
  EXPECT_EQ(Xs[2], Whole.cx);
  SelectObject(B.DC, Old);
  DeleteObject(Font);
}

}  // namespace
