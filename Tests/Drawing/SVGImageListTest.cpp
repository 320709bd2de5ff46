// The icon list: managed copies, lazy recolouring per half, the dark
// edition's colours, and the checks of Add and Adjust.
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

}  // namespace
