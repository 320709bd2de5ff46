// The cut-corner box (pixels on a memory bitmap) and the JSON route value.
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "XMLViews/JSONRoute_y.h"
#include "XMLViews/TUCPainter_y.h"

namespace {

constexpr TColor TUCGround = 0x00FF00, TUCFill = 0xFF0000, TUCBorder = 0x0000FF;

// The box painted on a green bitmap; each pixel of a row read back as
// g(round), f(ill), b(order) or ? (anything else).
class TUCPainter : public ::testing::Test {
 protected:
  void Paint(const TRect& R, TyTUCCorners Corners, TColor Fill = TUCFill) {
    TCanvas Canvas(Bitmap.DC);
    Canvas.Brush().setColor(TUCGround);
    Canvas.FillRect(TRect{0, 0, 40, 30});
    Canvas.Brush().setColor(Fill);
    Canvas.Pen().setColor(TUCBorder);
    GetTUCPainter()->PaintTUC(Canvas, R, Corners);
    EXPECT_EQ(Canvas.Brush().getColor(), Fill);  // colours put back
    EXPECT_EQ(Canvas.Pen().getColor(), TUCBorder);
  }
  std::string Row(int Y, int X0, int X1) const {
    std::string S;
    for (int X = X0; X < X1; ++X) {
      const COLORREF C = GetPixel(Bitmap.DC, X, Y);
      S += C == static_cast<COLORREF>(TUCGround)   ? 'g'
           : C == static_cast<COLORREF>(TUCFill)   ? 'f'
           : C == static_cast<COLORREF>(TUCBorder) ? 'b'
                                                   : '?';
    }
    return S;
  }
  TyBitmapDC Bitmap{40, 30};
};

TEST_F(TUCPainter, HeightTwentyCutsFivePixelDiagonals) {
  Paint(TRect{0, 0, 30, 20}, TUCCorner(cTopLeft));
  // The cut top-left square: untouched above the diagonal (5 - j, j).
  const char* TopLeft[] = {"ggggg", "ggggb", "gggbf", "ggbff", "gbfff"};
  for (int j = 0; j < 5; ++j) EXPECT_EQ(Row(j, 0, 5), TopLeft[j]) << j;
  EXPECT_EQ(Row(5, 0, 3), "bff");                  // the left edge starts at T + g
  EXPECT_EQ(Row(0, 5, 25), std::string(20, 'b'));  // the top edge between the corners
  // The square top-right corner: border along its outer row and column.
  EXPECT_EQ(Row(0, 25, 30), "bbbbb");
  EXPECT_EQ(Row(3, 25, 30), "ffffb");
  // The square bottom corners and the bottom edge.
  EXPECT_EQ(Row(19, 0, 30), std::string(30, 'b'));
  EXPECT_EQ(Row(10, 0, 30), "b" + std::string(28, 'f') + "b");
  EXPECT_EQ(Row(20, 0, 30), std::string(30, 'g'));  // B is exclusive
}

TEST_F(TUCPainter, AllFourCutAndTheHeightBetween) {
  Paint(TRect{2, 2, 22, 10}, TUCAllCorners);  // g = 2
  EXPECT_EQ(Row(2, 2, 22), "gg" + std::string(16, 'b') + "gg");
  EXPECT_EQ(Row(3, 2, 22), "gb" + std::string(16, 'f') + "bg");
  EXPECT_EQ(Row(4, 2, 22), "b" + std::string(18, 'f') + "b");
  EXPECT_EQ(Row(8, 2, 22), "gb" + std::string(16, 'f') + "bg");
  EXPECT_EQ(Row(9, 2, 22), "gg" + std::string(16, 'b') + "gg");
}

TEST_F(TUCPainter, LowBoxHasNoCornersAndNoFillPaintsOnlyBorders) {
  Paint(TRect{0, 0, 10, 3}, TUCAllCorners);  // g = 0: a plain framed rectangle
  EXPECT_EQ(Row(0, 0, 10), std::string(10, 'b'));
  EXPECT_EQ(Row(1, 0, 11), "b" + std::string(8, 'f') + "bg");
  EXPECT_EQ(Row(2, 0, 10), std::string(10, 'b'));
  Paint(TRect{0, 0, 30, 20}, TUCCorner(cTopLeft), NoneColorValue);
  EXPECT_EQ(Row(10, 0, 30), "b" + std::string(28, 'g') + "b");
  EXPECT_EQ(Row(2, 0, 5), "gggbg");  // the diagonal only
  EXPECT_EQ(Row(0, 25, 30), "bbbbb");
  EXPECT_EQ(Row(3, 25, 30), "ggggb");
}

TEST(JSONRoute, KeepsItsTextUnchanged) {
  for (StringView Text : {StringView(u""), StringView(u"$.a[3]"), StringView(u"100% %s %d")}) {
    const Ref<IyJSONRoute> Route = New<CyJSONRoute>(Text);
    EXPECT_EQ(Route->getJSONRoute(), Text);
    EXPECT_EQ(Route->getToStr(), Text);
  }
}

}  // namespace
