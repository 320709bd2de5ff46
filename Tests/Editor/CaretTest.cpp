// The painted caret on a back buffer: the bar, the pixels put back on hide,
// blink and move, and the do-nothing caret of an unfocused editor.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Controls/Caret_y.h"
#include "Drawing/Canvas_xT.h"
#include "Drawing/DC_xT.h"
#include "GuiTestSupport.h"
#include "Platform/Gui/EventLoop_y.h"
#include "System/Exceptions_y.h"

namespace {

class Caret : public ::testing::Test {
 protected:
  void SetUp() override {
    Back.Clear(White);
    // A pattern under the caret, so restoring must bring back exactly it.
    for (int X = 0; X < 60; X += 3) SetPixel(Back.DC, X, 5, Blue);
    Canvas = New<TxCanvas>(Ref<IxDC>(New<TxDC>(Back.DC)));
  }
  TyBitmapDC Back{60, 40};
  Ref<IxCanvas> Canvas;
};

TEST_F(Caret, BarSizes) {
  EXPECT_EQ(CaretWidth(20), 2);
  EXPECT_EQ(CaretWidth(9), 1);
  EXPECT_EQ(CaretWidth(0), 1);
  EXPECT_EQ(CaretWidth(35), 3);
}

TEST_F(Caret, ShowPaintsTheBarAndHideRestoresThePixels) {
  const int Before = Back.Count(0, 0, 60, 40, Blue);
  Ref<CySimpleCaret> C = New<CySimpleCaret>(Canvas, Red, nullptr);
  C->Show(Red, TPoint{10, 2}, 20);
  EXPECT_TRUE(C->getVisible());
  EXPECT_EQ(Back.Count(0, 0, 60, 40, Red), 2 * 20);
  EXPECT_EQ(Back.Row(5, 9, 13, Red), ".XX.");
  C->Hide();
  EXPECT_FALSE(C->getVisible());
  EXPECT_EQ(Back.Count(0, 0, 60, 40, Red), 0);
  EXPECT_EQ(Back.Count(0, 0, 60, 40, Blue), Before);
  EXPECT_EQ(C->getPos().X, -1);
  C->Hide();  // hidden already: nothing
  EXPECT_EQ(Back.Count(0, 0, 60, 40, Blue), Before);
}

TEST_F(Caret, CanvasOffsetPlacesTheBarInWindowCoordinates) {
  Canvas->setYOffset(100);
  Canvas->setXOffset(5);
  Ref<CySimpleCaret> C = New<CySimpleCaret>(Canvas, Red, nullptr);
  C->Show(Red, TPoint{15, 102}, 10);
  EXPECT_EQ(Back.Column(10, 0, 14, Red), "..XXXXXXXXXX..");
  C->Hide();
}

TEST_F(Caret, NowhereAndZeroHeightShowNothing) {
  Ref<CySimpleCaret> C = New<CySimpleCaret>(Canvas, Red, nullptr);
  C->Show(Red, TPoint{-1, 10}, 20);
  EXPECT_FALSE(C->getVisible());
  C->Hide();
  C->Show(Red, TPoint{4, 4}, 0);  // the height a selection gives
  EXPECT_TRUE(C->getVisible());
  EXPECT_EQ(Back.Count(0, 0, 60, 40, Red), 0);
  C->Hide();
}

TEST_F(Caret, ShowingTwiceFailsTheCheck) {
  Ref<CySimpleCaret> C = New<CySimpleCaret>(Canvas, Red, nullptr);
  C->Show(Red, TPoint{4, 4}, 10);
  EXPECT_THROW(C->Show(Red, TPoint{8, 4}, 10), EAssertionFailed);
  C->Hide();
}

TEST_F(Caret, BitmapsAreKeptForTheSameColourAndHeight) {
  Ref<CySimpleCaret> C = New<CySimpleCaret>(Canvas, Red, nullptr);
  const Integer Built = C->getBitmapBuilds();
  C->Show(Red, TPoint{4, 4}, 10);
  EXPECT_EQ(C->getBitmapBuilds(), Built + 1);
  C->MoveTo(Red, TPoint{20, 4}, 10);
  EXPECT_EQ(C->getBitmapBuilds(), Built + 1);
  C->MoveTo(Red, TPoint{20, 4}, 12);
  EXPECT_EQ(C->getBitmapBuilds(), Built + 2);
  C->Hide();
}

TEST_F(Caret, MoveRestoresTheOldPlaceAndSavesTheNew) {
  Ref<CySimpleCaret> C = New<CySimpleCaret>(Canvas, Red, nullptr);
  C->Show(Red, TPoint{3, 0}, 10);
  C->MoveTo(Red, TPoint{30, 0}, 10);
  EXPECT_EQ(Back.Row(5, 0, 60, Red), std::string(30, '.') + "X" + std::string(29, '.'));
  EXPECT_EQ(GetPixel(Back.DC, 3, 5), Blue);  // the pattern under the old place
  C->Hide();
  EXPECT_EQ(GetPixel(Back.DC, 30, 5), Blue);
}

TEST_F(Caret, BlinkingOffPutsBackPixelsDrawnSinceShowing) {
  Ref<CySimpleCaret> C = New<CySimpleCaret>(Canvas, Red, nullptr);
  C->Show(Red, TPoint{10, 0}, 20);
  C->TimeOutEvent(nullptr);  // off
  EXPECT_FALSE(C->getBlinkVisible());
  EXPECT_EQ(Back.Count(0, 0, 60, 40, Red), 0);
  // The text under the caret is repainted while it blinks off: the next
  // phase saves the new pixels, so hiding keeps them.
  SetPixel(Back.DC, 10, 7, Blue);
  C->TimeOutEvent(nullptr);
  EXPECT_EQ(Back.Count(0, 0, 60, 40, Red), 40);
  C->Hide();
  EXPECT_EQ(GetPixel(Back.DC, 10, 7), Blue);
}

// The caret keeps one blink timer: it stops at a hide and runs again at
// the next show, however often the caret moves.
TEST_F(Caret, TheBlinkTimerRunsOnlyWhileShown) {
  const UINT Interval = CaretBlinkInterval();
  if (Interval == 0) GTEST_SKIP() << "the desktop does not blink carets";
  Ref<CySimpleCaret> C = New<CySimpleCaret>(Canvas, Red, nullptr);
  // Messages for Span milliseconds; true once the caret blinked off.
  auto BlinkedOffWithin = [&](UINT Span) {
    const auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(Span);
    while (std::chrono::steady_clock::now() < End) {
      ProcessMessages();
      if (!C->getBlinkVisible()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  };
  C->Show(Red, TPoint{10, 0}, 20);
  C->Hide();
  C->Show(Red, TPoint{20, 0}, 20);
  EXPECT_TRUE(BlinkedOffWithin(4 * Interval));
  C->Hide();
  // Hidden: no blink turns it on again, and the pixels stay restored.
  bool EverOn = C->getBlinkVisible();
  const auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(3 * Interval);
  while (std::chrono::steady_clock::now() < End) {
    ProcessMessages();
    EverOn = EverOn || C->getBlinkVisible();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(EverOn);
  EXPECT_EQ(Back.Count(0, 0, 60, 40, Red), 0);
  // Shown again after the quiet time, it blinks again.
  C->Show(Red, TPoint{30, 0}, 20);
  EXPECT_TRUE(C->getBlinkVisible());
  EXPECT_TRUE(BlinkedOffWithin(4 * Interval));
  C->Hide();
}

TEST_F(Caret, HidingDuringTheOffPhaseKeepsNewerPixels) {
  Ref<CySimpleCaret> C = New<CySimpleCaret>(Canvas, Red, nullptr);
  C->Show(Red, TPoint{10, 0}, 20);
  C->TimeOutEvent(nullptr);
  SetPixel(Back.DC, 11, 9, Black);
  C->Hide();
  EXPECT_EQ(GetPixel(Back.DC, 11, 9), Black);
}

TEST_F(Caret, UnfocusedCaretIgnoresCallsUntilEnter) {
  Ref<CyCaret> C = New<CyCaret>(Canvas, Red, false, nullptr);
  C->Show(Red, TPoint{10, 0}, 20);
  EXPECT_EQ(Back.Count(0, 0, 60, 40, Red), 0);
  C->Hide();
  C->Enter(Canvas, Red, nullptr);
  C->Show(Red, TPoint{10, 0}, 20);
  EXPECT_EQ(Back.Count(0, 0, 60, 40, Red), 40);
  C->Hide();
  C->Leave();
  C->Show(Red, TPoint{10, 0}, 20);
  EXPECT_EQ(Back.Count(0, 0, 60, 40, Red), 0);
}

}  // namespace
