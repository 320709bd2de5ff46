// The status bar: its layout (left texts, right-aligned group with dots),
// dropped empty texts, and Open that changes nothing for the same
// concatenation.
#include <gtest/gtest.h>

#include "Controls/Form_y.h"
#include "Controls/Widgets/ControlPixels.h"
#include "Drawing/ThemePalette_y.h"
#include "XMLViews/StatusBar_y.h"

namespace {

TEST(StatusBarLayout, LeftPairAndRightGroup) {
  // Widths of the texts, separator 10, control 500, margin 6.
  struct Case {
    std::vector<Integer> Widths;
    std::vector<Integer> PartX, SeparatorX;
  };
  const Case Cases[] = {
      {{40}, {6}, {}},
      {{40, 30}, {6, 56}, {}},
      // Three: the third ends at the right margin, no dot.
      {{40, 30, 20}, {6, 56, 474}, {}},
      // Four: the last two end at the right margin with one dot between.
      {{40, 30, 20, 25}, {6, 56, 439, 469}, {459}},
      {{40, 30, 20, 25, 5}, {6, 56, 424, 454, 489}, {444, 479}},
      // A first text of 1000 pixels or more moves the second 1000 further.
      {{995, 30}, {6, 2011}, {}},
  };
  for (const Case& C : Cases) {
    const TyStatusBarLayout L = StatusBarLayout(C.Widths, 10, 500, 6);
    EXPECT_EQ(L.PartX, C.PartX) << C.Widths.size() << " parts";
    EXPECT_EQ(L.SeparatorX, C.SeparatorX) << C.Widths.size() << " parts";
  }
}

TEST(StatusBar, OpenDropsEmptiesAndIgnoresTheSameText) {
  TyForm Form(nullptr);
  Form.SetBounds(10, 10, 600, 200);
  TxStatusBar* Bar = new TxStatusBar(&Form);
  Bar->SetParent(&Form);
  Form.Show();
  EXPECT_EQ(Bar->Width(), Form.ClientRect().Right) << "aligned to the bottom of its parent";
  EXPECT_EQ(Bar->Top() + Bar->Height(), Form.ClientRect().Bottom);
  EXPECT_EQ(Bar->Height(), Bar->getCanvasCharHeight() + 9);
  EXPECT_FALSE(Bar->CanFocus());

  Bar->Open(std::vector<String>{u"1:1", u"", u"UTF-8", u"INS"});
  EXPECT_EQ(Bar->getChanges(), 1);
  EXPECT_EQ(Bar->getCaptionParts(), (std::vector<String>{u"1:1", u"UTF-8", u"INS"}));
  // The right group starts at the third non-empty text and ends at the margin.
  const TyStatusBarLayout L = Bar->getLayout();
  ASSERT_EQ(L.PartX.size(), 3u);
  EXPECT_EQ(L.PartX[0], 6);
  EXPECT_TRUE(L.SeparatorX.empty());
  EXPECT_GT(L.PartX[2], L.PartX[1]);
  TSize Last;
  Bar->getCanvas()->TextSize(u"INS", 3, false, Last);
  EXPECT_EQ(L.PartX[2] + Last.cx, Bar->Width() - 6) << "the right group ends at the margin";

  // The bar's background with the texts on it.
  const std::map<COLORREF, int> Colours = PaintedColours(Bar);
  EXPECT_GT(Colours.count(ColorToRGB(ThemePalette()[50])), 0u);
  EXPECT_GT(Colours.count(ColorToRGB(ThemePalette()[51])), 0u) << "texts drawn";

  Bar->Open(std::vector<String>{u"1:1", u"", u"UTF-8", u"INS"});
  Bar->Open(std::vector<String>{u"1:1UTF", u"-8INS"});
  EXPECT_EQ(Bar->getChanges(), 1) << "the same concatenation leaves the bar as it was";
  EXPECT_EQ(Bar->getCaptionParts().size(), 3u);
  Bar->Open(u"Ready");
  EXPECT_EQ(Bar->getChanges(), 2);
  EXPECT_EQ(Bar->getCaption(), u"Ready");
}

}  // namespace
