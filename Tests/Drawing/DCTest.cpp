// Display coordinates and the devices of the drawing layer.
#include <gtest/gtest.h>

#include "Drawing/DC_xT.h"
#include "GuiTestSupport.h"
#include "Platform/Gui/GuiApplication_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "System/Exceptions_y.h"

namespace {

Ref<IxDisplayRect> Rect(Int64 L, Int64 T, Int64 R, Int64 B) { return New<TxDisplayRect>(L, T, R, B); }

TEST(DisplayRect, OverlapAndTheGapBetween) {
  const struct {
    TRect64 A, B;
    bool Overlaps;
    // The rectangle expected even when Overlaps is false; Overlap has to hand one back in both
    // cases.
    TRect64 Result;
  } Table[] = {
      {{0, 0, 10, 10}, {5, 5, 20, 20}, true, {5, 5, 10, 10}},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, false, {10, 0, 10, 10}},    // a shared edge: zero width
      {{0, 0, 10, 10}, {0, 10, 10, 20}, false, {0, 10, 10, 10}},    // zero height
      {{0, 0, 10, 10}, {15, 12, 20, 20}, false, {10, 10, 15, 12}},  // disjoint: the gap, normalised
      {{0, 0, 10, 10}, {3, 3, 3, 8}, false, {3, 3, 3, 8}},          // empty
      {{-5000000000, 0, 5000000000, 2}, {0, 1, 1, 9}, true, {0, 1, 1, 2}},
  };
  for (const auto& T : Table) {
    Ref<IxDisplayRect> Overlap;
    // The result takes the larger left and top and the smaller right and bottom, then puts them in
    // order. For the disjoint pair that is left 15, right 10, top 12, bottom 10, which becomes
    // {10, 10, 15, 12}.
    EXPECT_EQ(New<TxDisplayRect>(T.A)->Overlap(New<TxDisplayRect>(T.B), Overlap), T.Overlaps);
    ASSERT_TRUE(Overlap);
    EXPECT_EQ(Overlap->getRect64(), T.Result) << T.B.Left;
  }
}

TEST(DisplayRect, ConstructorsNormaliseSettersDoNot) {
  // Left 10 and right 0 change places, as do top 20 and bottom 5.
  Ref<IxDisplayRect> R = Rect(10, 20, 0, 5);
  EXPECT_EQ(R->getRect64(), (TRect64{0, 5, 10, 20}));
  R->setLeft(30);
  // The setter leaves left 30 beyond right 10, so the width is 10 − 30; callers that use setters
  // must expect negative sizes.
  EXPECT_EQ(R->getWidth(), -20);
  EXPECT_EQ(R->getHeight(), 15);
  // The two corners may come in either order: (10, 20) and (−1, 100) span x from −1 to 10 and y
  // from 20 to 100.
  const Ref<IxDisplayRect> Spanned = New<TxDisplayRect>(R->getRB(), Ref<IxDisplayPoint>(New<TxDisplayPoint>(-1, 100)));
  EXPECT_EQ(Spanned->getRect64(), (TRect64{-1, 20, 10, 100}));
  EXPECT_EQ(New<TxDisplayRect>(TRect{5, 5, 1, 1})->getRect32(), (TRect{1, 1, 5, 5}));

  const Ref<IxDisplayPoint> P = New<TxDisplayPoint>(TPoint{-7, -9});
  EXPECT_EQ(P->getX(), -7);
  EXPECT_EQ(P->getY(), -9);
  // The arguments are added to the point: −7 + 10 and −9 − 1.
  EXPECT_EQ(P->getDisplayPoint(10, -1)->getPoint64(), (TPoint64{3, -10}));
  // getPoint keeps the low 32 bits.
  EXPECT_EQ(New<TxDisplayPoint>((Int64(1) << 32) + 5, -(Int64(1) << 32) - 1)->getPoint(), (TPoint{5, -1}));
}

// Gives each test a shown window of 40 x 20 with a window device on it. The tests compare screen
// pixels, so what counts is what reached the window, not what the device holds.
class WindowDC : public ::testing::Test {
 protected:
  void SetUp() override {
    Window = CreateBufferedWindow(u"DC", 40, 20);
    ASSERT_NE(Window, nullptr);
    ShowWindowNow(Window, true);
    DC = New<TxWindowDC>(Window);
  }
  void TearDown() override {
    // The device was made for this window, so its reference is dropped while the window still
    // exists.
    DC = nullptr;
    DeleteObject(RedBrush);
    DeleteObject(BlueBrush);
    DestroyBufferedWindow(Window);
  }
  // One complete paint: the device has an HDC only between BeginPaint and EndPaint, so the fill
  // must sit between them. UpdateWindow then brings the result to the screen before the test reads
  // a pixel.
  void PaintRect(const TRect& R, HBRUSH Brush) {
    DC->BeginPaint(true, nullptr);
    FillRect(DC->getDC(), &R, Brush);
    DC->EndPaint(true, nullptr);
    UpdateWindow(Window);
  }
  HWND Window = nullptr;
  Ref<IxDC> DC;
  HBRUSH RedBrush = CreateSolidBrush(Red), BlueBrush = CreateSolidBrush(Blue);
};

TEST_F(WindowDC, BackBufferSurvivesAndHiddenPaintsShowLater) {
  EXPECT_EQ(DC->getDC(), nullptr);
  PaintRect(TRect{0, 0, 10, 20}, RedBrush);
  EXPECT_EQ(DC->getDC(), nullptr);
  EXPECT_EQ(WindowScreenPixel(Window, 5, 5), Red);
  // A paint of another part: the rest of the picture stays.
  PaintRect(TRect{30, 0, 40, 20}, BlueBrush);
  EXPECT_EQ(WindowScreenPixel(Window, 5, 5), Red);
  EXPECT_EQ(WindowScreenPixel(Window, 35, 5), Blue);
  // An invisible paint leaves the screen; the next visible one shows both.
  DC->setVisible(false);
  PaintRect(TRect{10, 0, 20, 20}, BlueBrush);
  // The window was updated, yet the blue fill exists only in the back buffer.
  EXPECT_EQ(WindowScreenPixel(Window, 15, 5), White);
  DC->setVisible(true);
  PaintRect(TRect{20, 0, 30, 20}, RedBrush);
  // This strip was not drawn by the last paint; it shows because the hidden paint's area was still
  // waiting to be copied.
  EXPECT_EQ(WindowScreenPixel(Window, 15, 5), Blue);
  EXPECT_EQ(WindowScreenPixel(Window, 25, 5), Red);
  // A resize makes a new buffer from the window's pixels.
  SetClientSize(Window, 50, 30);
  EXPECT_EQ(DC->getClientWidth(), 50);
  EXPECT_EQ(DC->getClientHeight(), 30);
  PaintRect(TRect{40, 20, 50, 30}, BlueBrush);
  // The old red strip must survive the change of buffer, although this paint drew only the new
  // corner.
  EXPECT_EQ(WindowScreenPixel(Window, 5, 5), Red);
  EXPECT_EQ(WindowScreenPixel(Window, 45, 25), Blue);
}

// What a hidden device draws before its window is first shown and painted
// shows with that paint, beside what the visible device draws after it.
TEST(WindowDCFirstPaint, HiddenPaintsBeforeTheFirstPaintShowWithIt) {
  HWND Window = CreateBufferedWindow(u"First", 40, 20);
  ASSERT_NE(Window, nullptr);
  // These brushes hide the colour constants of the same names, which is why the checks below spell
  // out RGB values.
  HBRUSH Red = CreateSolidBrush(RGB(255, 0, 0)), Blue = CreateSolidBrush(RGB(0, 0, 255));
  {
    const Ref<IxDC> DC = New<TxWindowDC>(Window);
    // The case depends on the window never having been painted; an earlier paint would turn it
    // into the ordinary hidden paint tested above.
    ASSERT_EQ(WindowPaintCount(Window), 0);
    DC->setVisible(false);
    auto Fill = [&](const TRect& R, HBRUSH Brush) {
      DC->BeginPaint(true, nullptr);
      FillRect(DC->getDC(), &R, Brush);
      DC->EndPaint(true, nullptr);
    };
    // Drawn while both the device and the window are hidden, so it can only be kept for later.
    Fill(TRect{0, 0, 10, 20}, Red);
    ShowWindowNow(Window, true);
    DC->setVisible(true);
    Fill(TRect{20, 0, 30, 20}, Blue);
    UpdateWindow(Window);
    EXPECT_EQ(WindowScreenPixel(Window, 5, 5), RGB(255, 0, 0));
    EXPECT_EQ(WindowScreenPixel(Window, 25, 5), RGB(0, 0, 255));
    // The strip between the two fills was drawn by neither and has to come out white.
    EXPECT_EQ(WindowScreenPixel(Window, 15, 5), RGB(255, 255, 255));
  }
  DeleteObject(Red);
  DeleteObject(Blue);
  DestroyBufferedWindow(Window);
}

// A paint copies only what it drew: pixels put straight on the window
// elsewhere stay; a measuring paint asks for no copy at all.
TEST_F(WindowDC, APaintCopiesOnlyWhatItDrew) {
  PaintRect(TRect{0, 0, 10, 20}, RedBrush);
  HDC Direct = GetDC(Window);
  const TRect Spot{30, 0, 40, 20};
  // This goes to the window past the device, so the back buffer knows nothing of the blue spot.
  FillRect(Direct, &Spot, BlueBrush);
  ReleaseDC(Window, Direct);
  UpdateWindow(Window);
  EXPECT_EQ(WindowScreenPixel(Window, 35, 5), Blue);
  PaintRect(TRect{0, 0, 10, 20}, BlueBrush);
  EXPECT_EQ(WindowScreenPixel(Window, 5, 5), Blue);
  EXPECT_EQ(WindowScreenPixel(Window, 35, 5), Blue);  // not the back buffer's white
  EXPECT_EQ(WindowScreenPixel(Window, 15, 5), White);
  // Pending paints are handled first, so that the count taken next is settled and a later rise can
  // only come from the measuring paint.
  ProcessGuiEvents();
  const Integer Paints = WindowPaintCount(Window);
  DC->BeginPaint(false, nullptr);
  DC->EndPaint(false, nullptr);
  // A copy requested by EndPaint would be carried out here and raise the count.
  ProcessGuiEvents();
  EXPECT_EQ(WindowPaintCount(Window), Paints);
}

TEST_F(WindowDC, MeasuringPaintAndClipStack) {
  DC->BeginPaint(false, nullptr);
  ASSERT_NE(DC->getDC(), nullptr);
  TTextMetric M;
  // A measuring paint still supplies a working HDC, since text cannot be measured without one.
  EXPECT_TRUE(GetTextMetricsW(DC->getDC(), &M));
  DC->EndPaint(false, nullptr);
  EXPECT_EQ(DC->getDC(), nullptr);

  // With nothing pushed the extent is the whole client area, even outside a paint.
  EXPECT_EQ(DC->getClipExtent()->getRect64(), (TRect64{0, 0, 40, 20}));
  TyBitmapDC Other(40, 20);
  IntersectClipRect(Other.DC, 3, 4, 12, 15);
  // While a device is pushed, its clip decides the extent; popping it brings the window's own
  // back, so pushes and pops must pair up.
  DC->PushDC(Other.DC);
  EXPECT_EQ(DC->getClipExtent()->getRect64(), (TRect64{3, 4, 12, 15}));
  DC->PopDC();
  EXPECT_EQ(DC->getClipExtent()->getRect64(), (TRect64{0, 0, 40, 20}));
}

TEST(PrinterDC, CreationCapsAndForbiddenCalls) {
  try {
    New<TxPrinterDC>(u"No such printer", nullptr);
    FAIL() << "no exception";
  } catch (const QuillException& E) {
    EXPECT_EQ(E.MessageW(), u"Cannot create WINSPOOL");
  }
  TDeviceMode Mode;
  // At 72 dots per inch a pixel is one point, so an A4 page is 595 x 842; the client size is 36
  // less each way.
  Mode.dmPrintQuality = 72;
  const Ref<IxDC> P = New<TxPrinterDC>(PdfPrinterName, &Mode);
  EXPECT_EQ(P->getClientWidth(), 595 - 36);
  EXPECT_EQ(P->getClientHeight(), 842 - 36);
  EXPECT_NE(P->getDC(), nullptr);
  // The death checks run the call in a child process, so the assertion ends that process and this
  // test goes on.
  EXPECT_DEATH(P->PushDC(nullptr), "Assertion Failed");
  EXPECT_DEATH(P->getClipExtent(), "Assertion Failed");

  TyBitmapDC B(8, 8);
  const Ref<IxDC> Plain = New<TxDC>(B.DC);
  EXPECT_EQ(Plain->getDC(), B.DC);
  EXPECT_EQ(Plain->getClientWidth(), GetDeviceCaps(B.DC, HORZRES));
  Plain->PushDC(B.DC);  // nothing
  EXPECT_DEATH(Plain->getClipExtent(), "Assertion Failed");
}

TEST(DoubleBufferedCanvas, DrawsOnTheTargetWhenDestroyed) {
  TyBitmapDC B(20, 10);
  SetPixel(B.DC, 1, 1, Blue);
  // The clip ends at x 15 and y 8, short of the bitmap's 20 x 10, so the buffer's copy back can be
  // checked against it.
  IntersectClipRect(B.DC, 0, 0, 15, 8);
  TCanvas Target(B.DC);
  {
    TxDoubleBufferedCanvas Buffer(Target);
    EXPECT_EQ(GetPixel(Buffer.getHandle(), 1, 1), Blue);  // the target's pixels were copied
    Buffer.Brush().setColor(0x0000FF);
    // The fill runs past the target's clip on purpose; only the part inside may arrive.
    Buffer.FillRect(TRect{2, 2, 20, 10});
    EXPECT_EQ(GetPixel(B.DC, 3, 3), White);  // not yet on the target
  }
  EXPECT_EQ(GetPixel(B.DC, 1, 1), Blue);
  EXPECT_EQ(GetPixel(B.DC, 3, 3), Red);
  // The last pixel inside the clip, which ends before 15 and 8.
  EXPECT_EQ(GetPixel(B.DC, 14, 7), Red);
  EXPECT_EQ(GetPixel(B.DC, 15, 7), CLR_INVALID);  // outside the target's clip
  // The canvas lets go of the device while the bitmap that holds it is still alive.
  Target.setHandle(nullptr);
}

}  // namespace
