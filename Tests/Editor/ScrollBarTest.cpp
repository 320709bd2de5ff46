// Scroll bars with 64-bit ranges: the logical and window views, the values
// the 32-bit bar holds, clamping, the canvas offset and the handler.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "Drawing/Canvas_xT.h"
#include "Drawing/DC_xT.h"
#include "Editor/ScrollBar_xT.h"
#include "GuiTestSupport.h"

namespace {

// A 32-bit scroll bar as the platform keeps it (range, page clamped to the
// range, position clamped to the range less the page), and the values it
// was given.
struct TyBar32 {
  TScrollInfo Info{};
  Integer Writes = 0;
};
std::map<Integer, TyBar32> Bars;

bool FakeGet(TyWindowHandle, Integer Bar, TScrollInfo& Info) {
  const TScrollInfo& S = Bars[Bar].Info;
  Info.nMin = S.nMin;
  Info.nMax = S.nMax;
  Info.nPage = S.nPage;
  Info.nPos = S.nPos;
  Info.nTrackPos = S.nPos;  // not dragging: the thumb is at the position
  return true;
}

Integer FakeSet(TyWindowHandle, Integer Bar, const TScrollInfo& Info, bool) {
  TyBar32& B = Bars[Bar];
  ++B.Writes;
  TScrollInfo& S = B.Info;
  if (Info.fMask & SIF_RANGE_64) {
    S.nMin = Info.nMin;
    S.nMax = Info.nMax;
  }
  const Int64 Range = static_cast<Int64>(S.nMax) - S.nMin + 1;
  if (Info.fMask & SIF_PAGE_64)
    S.nPage = static_cast<uint32_t>(std::clamp<Int64>(Info.nPage, 0, std::max<Int64>(Range, 0)));
  if (Info.fMask & SIF_POS_64)
    S.nPos = static_cast<int32_t>(
        std::min<Int64>(std::max<Int64>(Info.nPos, S.nMin), static_cast<Int64>(S.nMax) - S.nPage + 1));
  return S.nPos;
}

class TyHost : public IxScrollBarControl {
 public:
  TyWindowHandle getScrollWindow() override { return reinterpret_cast<TyWindowHandle>(1); }
  Integer getClientWidth() override { return Width; }
  Integer getClientHeight() override { return Height; }
  Integer getXGutter() override { return 30; }
  Integer getYGutter() override { return 0; }
  Ref<IxCanvas> getCanvas() override { return Canvas; }
  void ScrollInfo64Event(IxScrollbar*, Int64 Min, Int64 Max, Int64 Pos, uint32_t Page) override {
    ++Events;
    Last = TScrollInfo64{0, 0, Min, Max, Page, Pos, 0};
  }
  Integer Width = 400, Height = 500;
  Ref<IxCanvas> Canvas;
  Integer Events = 0;
  TScrollInfo64 Last{};
};

class ScrollBar : public ::testing::Test {
 protected:
  void SetUp() override {
    Bars.clear();
    Saved = SetWindowFunctions32(TyWindowFunctions32{nullptr, FakeGet, FakeSet});
    Host.Canvas = New<TxCanvas>(Ref<IxDC>(New<TxDC>(DC.DC)));
  }
  void TearDown() override { SetWindowFunctions32(Saved); }
  TScrollInfo64 Logical(Int64 Min, Int64 Max, Int64 Pos) {
    TScrollInfo64 I{};
    I.nMin = Min;
    I.nMax = Max;
    I.nPos = Pos;
    return I;
  }
  TyWindowFunctions32 Saved;
  TyBitmapDC DC{4, 4};
  TyHost Host;
};

TEST_F(ScrollBar, BigPositionsSurviveTheThirtyTwoBitBar) {
  Ref<TxScrollBar> V = MakeEditorScrollBar(Host, SB_VERT_64, true);
  V->setScrollInfo64(Logical(0, 3000000000LL, 0));
  EXPECT_EQ(Bars[SB_VERT_64].Info.nPos, -2147483626);  // position 0 as the bar holds it
  V->setScrollInfo64(Logical(0, 3000000000LL, 3000000000LL));
  // The window view: range 0 … 3,000,000,499, page 500.
  EXPECT_EQ(Bars[SB_VERT_64].Info.nMax, static_cast<int32_t>(3000000499LL - ScrollInfo64Offset));
  EXPECT_EQ(Bars[SB_VERT_64].Info.nPage, 500u);
  EXPECT_EQ(Bars[SB_VERT_64].Info.nPos, 852516374);
  EXPECT_EQ(V->getMax(), 3000000000LL);
  EXPECT_EQ(V->getPos(), 3000000000LL);
  EXPECT_EQ(V->getPage(), 500u);
  EXPECT_EQ(Host.Canvas->getYOffset(), 3000000000LL);
  EXPECT_EQ(Host.Last.nMax, 3000000499LL);
}

TEST_F(ScrollBar, PositionBeyondTheEndIsClampedAndTheCanvasFollows) {
  for (bool HasBar : {true, false}) {
    Ref<TxScrollBar> H = MakeEditorScrollBar(Host, SB_HORZ_64, HasBar);
    H->setScrollInfo64(Logical(0, 1000, 5000));
    EXPECT_EQ(H->getPos(), 1000) << HasBar;
    EXPECT_EQ(Host.Canvas->getXOffset(), 1000 - 30) << HasBar;  // less the gutter
    H->setScrollInfo64(Logical(0, 1000, -7));
    EXPECT_EQ(H->getPos(), 0) << HasBar;
  }
}

TEST_F(ScrollBar, SameValuesWriteOnceButMoveAndReportEveryTime) {
  Ref<TxScrollBar> V = MakeEditorScrollBar(Host, SB_VERT_64, true);
  const Integer Writes = Bars[SB_VERT_64].Writes;
  // Callers change what they read, so the untouched parts (the track
  // position) come back as the bar holds them.
  TScrollInfo64 I = V->getScrollInfo64();
  I.nMin = 0;
  I.nMax = 800;
  I.nPos = 100;
  V->setScrollInfo64(I);
  V->setScrollInfo64(V->getScrollInfo64());
  EXPECT_EQ(Bars[SB_VERT_64].Writes, Writes + 1);
  EXPECT_EQ(Host.Events, 2);
  Host.Canvas->setYOffset(0);
  V->setScrollInfo64(V->getScrollInfo64());
  EXPECT_EQ(Host.Canvas->getYOffset(), 100);
}

TEST_F(ScrollBar, ZeroExtentAndAFreshMemoryBar) {
  Ref<TxScrollBar> N = MakeEditorScrollBar(Host, SB_HORZ_64, false);
  EXPECT_EQ(N->getMin(), 0);
  EXPECT_EQ(N->getPage(), 0u);
  EXPECT_EQ(N->getPos(), 0);
  Host.Width = 0;
  N->setScrollInfo64(Logical(0, 50, 10));
  EXPECT_EQ(N->getPage(), 0u);
  EXPECT_EQ(N->getMax(), Host.Last.nMax + 1);
  EXPECT_EQ(N->getPos(), 10);
}

TEST_F(ScrollBar, MemoryBarClampsPageToTheRangeAndAnEmptyRangeToItsTop) {
  Ref<TxNoScrollBar> N = New<TxNoScrollBar>(Host, SB_VERT_64);
  TScrollInfo64 I{};
  I.fMask = SIF_ALL_64;
  I.nMin = 10;
  I.nMax = 19;
  I.nPage = 50;
  I.nPos = 3;
  N->setWindowsScrollInfo64(I);
  EXPECT_EQ(N->getWindowsScrollInfo64().nPage, 10u);
  EXPECT_EQ(N->getWindowsScrollInfo64().nPos, 10);
  I.nMax = 5;  // empty: the position's upper bound wins
  I.nPage = 0;
  I.nPos = 100;
  N->setWindowsScrollInfo64(I);
  EXPECT_EQ(N->getWindowsScrollInfo64().nPos, 6);
}

}  // namespace
