// The quality bar: one-line messages, the waiting sweep's timer, the
// indicator's geometry, and jumps only for messages with a URL.
#include <gtest/gtest.h>

#include "Controls/Form_y.h"
#include "System/Utf_y.h"
#include "XMLViews/QualityBar_y.h"

namespace {

// Every test starts with a new form holding one bar, and the two callbacks turn its events into
// plain data: jumps become strings in Jumps and changes are counted in Changes. Tests drive the
// bar through Change and then read its state back.
class QualityBar : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(10, 10, 500, 200);
    Bar = new TxQualityBar(&Form);
    Bar->SetParent(&Form);
    Form.Show();
    // A jump is stored as URL, an optional "hyper", then line and position, so one string
    // comparison checks all the arguments at once.
    Bar->OnJump = [this](TxQualityBar*, const String& URL, bool Hyper, Integer Line, Integer Linepos) {
      Jumps.push_back(CharToUTF8Lenient(URL) + (Hyper ? " hyper " : " ") + std::to_string(Line) + ":" +
                      std::to_string(Linepos));
    };
    Bar->OnChange = [this](TxQualityBar*) { ++Changes; };
  }
  TyForm Form{nullptr};
  TxQualityBar* Bar = nullptr;
  std::vector<std::string> Jumps;
  Integer Changes = 0;
};

TEST_F(QualityBar, MessagesAndTheWaitingSweep) {
  EXPECT_EQ(Bar->getSeverity(), TxQualityBar::sevInvisible);
  EXPECT_EQ(Bar->Height(), Bar->getCanvasCharHeight() + 8);
  Bar->Change(TxQualityBar::sevError, u"line one\r\nline\ntwo\r", u"file:///a.xml", 3, 7);
  EXPECT_EQ(Bar->getText(), u"line onelinetwo") << "breaks are removed, not replaced";
  EXPECT_EQ(Bar->getLine(), 3);
  EXPECT_EQ(Changes, 1);

  Bar->Change(TxQualityBar::sevWaiting, u"Busy...");
  EXPECT_TRUE(Bar->getAnimating());
  const TRect R = Bar->getIndicatorRect();
  EXPECT_EQ(Bar->getSweepX(), R.Left);
  Bar->Change(TxQualityBar::sevWaiting, u"Busy...");
  EXPECT_TRUE(Bar->getAnimating()) << "a second waiting change keeps the sweep";
  Bar->Change(TxQualityBar::sevSuccess, u"Well-formed.");
  EXPECT_FALSE(Bar->getAnimating());
  EXPECT_EQ(Bar->getURL(), u"");
  EXPECT_EQ(Bar->getLine(), -1);
  Bar->Change(TxQualityBar::sevError, u"%s at %d", {String(u"x"), 5});
  EXPECT_EQ(Bar->getText(), u"x at 5");
  Bar->Change();
  EXPECT_EQ(Bar->getSeverity(), TxQualityBar::sevInvisible);
  EXPECT_EQ(Bar->getText(), u"");
  // The six are the first error, both waiting changes, the success, the formatted error and the
  // empty Change. Repeating an identical message therefore still raises OnChange.
  EXPECT_EQ(Changes, 6);
  // A bar destroyed while waiting stops its sweep first.
  Bar->Change(TxQualityBar::sevWaiting);
  delete Bar;
  Bar = nullptr;
}

TEST_F(QualityBar, IndicatorGeometryAndHits) {
  // All expected positions derive from the character height with integer division. With H = 16 the
  // margin is 4, the indicator spans 4 to 12 and the text starts at 4 + 12 = 16.
  const Integer H = Bar->getCanvasCharHeight();
  EXPECT_EQ(Bar->getIndicatorMargin(), H / 4);
  const TRect R = Bar->getIndicatorRect();
  EXPECT_EQ(R.Left, H / 4);
  EXPECT_EQ(R.Right - R.Left, H / 2);
  EXPECT_EQ(R.Bottom - R.Top, H / 2);
  EXPECT_EQ(Bar->getTextLeft(), H / 4 + R.Right);

  // No URL: no hit, no jump.
  Bar->Change(TxQualityBar::sevError, u"no location");
  EXPECT_FALSE(Bar->HitAt(Bar->getTextLeft() + 2, H / 2));
  Bar->Jump(true);
  EXPECT_TRUE(Jumps.empty());

  Bar->Change(TxQualityBar::sevError, u"with location", u"file:///a.xml", 4, 2);
  EXPECT_TRUE(Bar->HitAt(Bar->getTextLeft() + 2, H / 2));
  EXPECT_FALSE(Bar->HitAt(Bar->getTextLeft() - 1, H / 2)) << "the indicator is not the text";
  // The hit box ends with the text, not with the bar, so the far right pixel misses.
  EXPECT_FALSE(Bar->HitAt(Bar->Width() - 1, H / 2));
  Bar->LeftButtonDownEvent(Bar->getTextLeft() + 2, H / 2, 0);
  ASSERT_EQ(Jumps.size(), 1u);
  EXPECT_EQ(Jumps[0], "file:///a.xml hyper 4:2");

  // Without the indicator the text and its hit box start at the left edge.
  Bar->setShowIndicator(false);
  EXPECT_EQ(Bar->getTextLeft(), 0);
  EXPECT_TRUE(Bar->HitAt(1, H / 2));
  EXPECT_EQ(Bar->getIndicatorSize().cx, 0);
}

}  // namespace
