// The icon list: managed copies, lazy recolouring per half, the dark
// edition's colours, the checks of Add and Adjust, and the renderings that
// lists share only under the same size and settings.
#include <gtest/gtest.h>

#include "Drawing/SVGImageList_y.h"
#include "GuiTestSupport.h"
#include "System/Exceptions_y.h"

namespace {

const String Square =
    u"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
    u"<rect width=\"16\" height=\"16\" fill=\"#242424\"/></svg>";

class SVGList : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int I = 0; I < 10; ++I) Plain.AddSVG(Square);
    List.Add(Plain);
  }
  COLORREF DrawAndRead(Integer Icon, bool Enabled) {
    TyBitmapDC B(20, 20);
    TCanvas C(B.DC);
    List.Draw(C, 2, 2, Icon, Enabled);
    C.setHandle(nullptr);
    return GetPixel(B.DC, 8, 8);
  }
  TySVGImageList Plain, List;
};

TEST_F(SVGList, ManagedListRendersEachHalfWhenDrawn) {
  EXPECT_EQ(List.getCount(), 20);
  ASSERT_NE(List.getItems(), nullptr);
  EXPECT_EQ(List.getItems()->size(), 10u);
  List.Adjust(0x0000FF, 0x808080, 16);
  const Integer Before = List.RenderCount();
  EXPECT_EQ(DrawAndRead(3, false), RGB(0x80, 0x80, 0x80));  // image 13
  EXPECT_TRUE(List.getDisabledUpToDate(3));
  EXPECT_FALSE(List.getEnabledUpToDate(3));
  EXPECT_EQ(List.getSVGText(13).find(u"#808080") != String::npos, true);
  EXPECT_EQ(DrawAndRead(3, true), RGB(255, 0, 0));
  EXPECT_EQ(List.RenderCount(), Before + 2);
  // Drawing again, or adjusting to the same colours and size, renders nothing.
  DrawAndRead(3, true);
  List.Adjust(0x0000FF, 0x808080, 16);
  DrawAndRead(3, false);
  EXPECT_EQ(List.RenderCount(), Before + 2);
  // A new disabled colour (the dark edition): only the disabled half renders again.
  List.Adjust(0x0000FF, 0x404040, 16);
  EXPECT_TRUE(List.getEnabledUpToDate(3));
  EXPECT_FALSE(List.getDisabledUpToDate(3));
  EXPECT_EQ(DrawAndRead(3, true), RGB(255, 0, 0));
  EXPECT_EQ(List.RenderCount(), Before + 2);
  EXPECT_EQ(DrawAndRead(3, false), RGB(0x40, 0x40, 0x40));
  EXPECT_EQ(List.RenderCount(), Before + 3);
  // The index −1 changes nothing.
  DrawAndRead(-1, false);
  EXPECT_EQ(List.RenderCount(), Before + 3);
  // A new size makes every rendering stale; UpdateAll renders all 20 at once.
  List.Adjust(0x0000FF, 0x404040, 24);
  EXPECT_EQ(List.getWidth(), 24);
  EXPECT_FALSE(List.getEnabledUpToDate(3));
  List.UpdateAll();
  EXPECT_EQ(List.RenderCount(), Before + 3 + 20);
}

// Drawn by image number (the canvas's icon drawing), a stale image is
// rendered first as well: the enabled half, the disabled half, and the
// numbers past both halves draw nothing.
TEST_F(SVGList, DrawingByImageNumberRendersAStaleImage) {
  List.Adjust(0x0000FF, 0x808080, 16);
  auto DrawImage = [&](Integer Image) {
    TyBitmapDC B(20, 20);
    TCanvas C(B.DC);
    List.DoDraw(Image, C, 2, 2, 0, true);
    C.setHandle(nullptr);
    return GetPixel(B.DC, 8, 8);
  };
  const Integer Before = List.RenderCount();
  EXPECT_EQ(DrawImage(4), RGB(255, 0, 0));
  EXPECT_TRUE(List.getEnabledUpToDate(4));
  EXPECT_EQ(DrawImage(14), RGB(0x80, 0x80, 0x80));
  EXPECT_TRUE(List.getDisabledUpToDate(4));
  EXPECT_EQ(List.RenderCount(), Before + 2);
  const COLORREF Paper = DrawImage(20);
  EXPECT_NE(Paper, RGB(255, 0, 0));
  EXPECT_NE(Paper, RGB(0x80, 0x80, 0x80));
  EXPECT_EQ(List.RenderCount(), Before + 2);
}

TEST_F(SVGList, ColourTextCloneTreeAndChecks) {
  EXPECT_EQ(SVGColorText(0x0000FF), u"#FF0000");
  EXPECT_EQ(SVGColorText(0x123456), u"#563412");
  EXPECT_EQ(SVGColorText(SystemColor(5)), u"#050000");

  TySVGImageList Copy;
  Copy.Clone(List);
  EXPECT_EQ(Copy.getCount(), 20);
  EXPECT_EQ(*Copy.getItems(), *List.getItems());
  EXPECT_THROW(Copy.Add(Plain), EAssertionFailed);
  EXPECT_THROW(List.Clone(Copy), EAssertionFailed);

  TySVGImageList Loaded;
  Loaded.AddSVG(Square);
  Loaded.AddSVG(Square);
  Loaded.TREE();
  EXPECT_EQ(Loaded.getCount(), 4);
  EXPECT_EQ(Loaded.getSVGText(3), u"<svg/>");
  Loaded.Clear();
  EXPECT_EQ(Loaded.getItems(), nullptr);
  EXPECT_EQ(Loaded.getCount(), 0);

  List.GrayscaleFactor = 100;
  try {
    List.Adjust(0, 0, 16);
    FAIL();
  } catch (const EAssertionFailed& E) {
    EXPECT_EQ(E.Message().rfind(
                  u"GrayscaleFactor = __SVGImageList_GrayscaleFactor__ (Source\\Drawing\\SVGImageList_y, line ", 0),
              0u);
  }
  List.GrayscaleFactor = 255;
  List.AutoViewbox = false;
  EXPECT_THROW(List.Adjust(0, 0, 16), EAssertionFailed);
}

// Lists rendering one SVG text share the picture only when size, clearing
// colour and grey conversion agree: each case renders after the others and
// must still show its own settings.
TEST(SVGIconList, SharedRenderingsFollowEachListsSettings) {
  // A red 4x4 corner on a 16x16 drawing, the rest left clear.
  const String Corner =
      u"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" "
      u"viewBox=\"0 0 16 16\"><rect width=\"4\" height=\"4\" fill=\"#FF0000\"/></svg>";
  struct {
    Integer Size;
    TColor Clear;
    uint8_t Grey;
    Integer X, Y;
    COLORREF Expected;
  } Cases[] = {
      {16, NoneColorValue, 255, 1, 1, RGB(255, 0, 0)},
      {16, NoneColorValue, 255, 12, 12, RGB(255, 255, 255)},  // clear: the white paper shows
      {16, 0x00FF00, 255, 12, 12, RGB(0, 255, 0)},
      {32, 0x00FF00, 255, 6, 6, RGB(255, 0, 0)},  // the corner scales to 8x8
      {32, 0x00FF00, 255, 28, 28, RGB(0, 255, 0)},
      {16, NoneColorValue, 254, 1, 1, RGB(87, 86, 86)},  // nearly all grey
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Size) + " " + std::to_string(C.Clear) + " " + std::to_string(C.Grey));
    TSVGIconImageList L;
    L.setSize(C.Size, C.Size);
    L.ClearColor = C.Clear;
    L.GrayscaleFactor = C.Grey;
    L.AddSVG(Corner);
    TyBitmapDC B(40, 40);
    TCanvas Canvas(B.DC);
    Canvas.Brush().setColor(0xFFFFFF);
    Canvas.FillRect(TRect{0, 0, 40, 40});
    L.Draw(Canvas, 0, 0, 0, true);
    Canvas.setHandle(nullptr);
    EXPECT_EQ(GetPixel(B.DC, C.X, C.Y), C.Expected);
  }
}

}  // namespace
