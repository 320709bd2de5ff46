// The background and hyperlinks controls: the link layout by font height
// and image width, hits (a gap between links fires nothing), clicks, one
// repaint for a bracketed batch, and both classes found by name.
#include <gtest/gtest.h>

#include <memory>

#include "Controls/ClassRegistry_y.h"
#include "Controls/Form_y.h"
#include "Platform/Svg/SVGIconImageList_y.h"
#include "ToolWindows/Editor/Hyperlinks_y.h"

namespace {

class TyCountingHyperlinks final : public THyperlinks {
 public:
  using THyperlinks::THyperlinks;
  Integer Repaints = 0;

 protected:
  void RepaintNow() override {
    ++Repaints;
    THyperlinks::RepaintNow();
  }
};

class HyperlinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = std::make_unique<TyForm>(nullptr);
    Form->SetBounds(0, 0, 300, 200);
    Links = new TyCountingHyperlinks(Form.get());
    Links->SetParent(Form.get());
    Links->SetBounds(0, 0, 300, 200);
    Form->Show();
  }
  std::unique_ptr<TyForm> Form;
  TyCountingHyperlinks* Links = nullptr;
};

TEST_F(HyperlinksTest, LinksStackByFourThirdsOfTheFontHeight) {
  Links->Append(u"One", -1, u"https://a.example/1");
  Links->Append(u"Two", -1, u"https://a.example/2");
  Links->Append(u"Three", -1, u"https://a.example/3");
  const Integer H = Links->getCanvas()->getFontHeight();
  const Integer Pitch = 4 * H / 3;
  ASSERT_GT(Pitch, H);
  for (Integer I = 0; I < 3; ++I) {
    const TRect R = Links->getHyperlinkRect(I);
    EXPECT_EQ(R.Top, I * Pitch);
    EXPECT_EQ(R.Left, 0);
    EXPECT_GT(R.Right, 0);
  }
  Integer Index = -1;
  EXPECT_TRUE(Links->FindHyperlink(1, Pitch + 1, Index));
  EXPECT_EQ(Index, 1);
  // The gap under a link's text belongs to no link.
  const TRect First = Links->getHyperlinkRect(0);
  ASSERT_LT(First.Bottom, Pitch);
  EXPECT_FALSE(Links->FindHyperlink(1, First.Bottom, Index));
  EXPECT_FALSE(Links->FindHyperlink(First.Right + 5, 1, Index));
}

TEST_F(HyperlinksTest, ImagesPushTheCaptionByFourThirdsOfTheirWidth) {
  TSVGIconImageList Images;
  Images.setSize(16, 16);
  Links->Append(u"Link", 0, u"u");
  const Integer Plain = Links->getHyperlinkRect(0).Right;
  Links->setImages(&Images);
  EXPECT_EQ(Links->getHyperlinkRect(0).Right, Plain + 21);
}

TEST_F(HyperlinksTest, ReleasingOverALinkReportsItsURLOnly) {
  std::vector<String> Clicked;
  Links->setOnClick([&](TWinControl*, StringView URL) { Clicked.emplace_back(URL); });
  Links->Append(u"One", -1, u"https://a.example/1");
  Links->Append(u"Two", -1, u"https://a.example/2");
  const TRect Second = Links->getHyperlinkRect(1);
  Links->LeftButtonUpEvent(Second.Left + 1, Second.Top + 1, {});
  Links->LeftButtonUpEvent(Links->getHyperlinkRect(0).Left + 1, Links->getHyperlinkRect(0).Bottom, {});
  Links->LeftButtonUpEvent(250, 150, {});
  EXPECT_EQ(Clicked, std::vector<String>{u"https://a.example/2"});
}

TEST_F(HyperlinksTest, ABracketedBatchRepaintsOnceAtTheLastEnd) {
  Links->Repaints = 0;
  Links->BeginUpdate();
  Links->BeginUpdate();
  Links->Append(u"One", -1, u"1");
  Links->Append(u"Two", -1, u"2");
  Links->EndUpdate();
  EXPECT_EQ(Links->Repaints, 0);
  Links->Clear();
  Links->EndUpdate();
  EXPECT_EQ(Links->Repaints, 1);
  Links->Append(u"Three", -1, u"3");
  EXPECT_EQ(Links->Repaints, 2);
}

TEST(HyperlinksClasses, BothControlsAreFoundByName) {
  RegisterHyperlinksClasses();
  const TClass Background = FindClass(u"TBackground");
  const TClass Hyperlinks = FindClass(u"THyperlinks");
  ASSERT_NE(Background, nullptr);
  ASSERT_NE(Hyperlinks, nullptr);
  // The factory makes the class's own type.
  std::unique_ptr<THyperlinks> Made(static_cast<THyperlinks*>(Hyperlinks->Create(nullptr)));
  EXPECT_TRUE(Hyperlinks->IsInstance(Made.get()));
  EXPECT_FALSE(Background->IsInstance(Made.get()));
  TBackground B(nullptr);
  EXPECT_FALSE(B.CanFocus());
}

}  // namespace
