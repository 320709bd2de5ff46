// The docking frame on a real X server with a window manager: a main
// window whose frame holds two tool windows; one is dragged by its caption
// (xdotool) past the other into the last gap, the transparent preview
// drawn meanwhile (its 5 px frame, shaped, without a compositing manager);
// then the splitter between them is moved. Screenshots:
// DockingFrameDisplay-*.ppm in the working folder.
#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>

#include "../../XMLViews/Display/DisplayInput.h"
#include "../DockTestWindow.h"
#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/Theme_y.h"

namespace {

constexpr Integer DockCaption = 22;
constexpr TColor AColor = RGB(230, 200, 60), BColor = RGB(60, 160, 220);

// A test window that paints its background colour.
class TyPaintedDockWindow : public TyDockTestWindow {
 public:
  using TyDockTestWindow::TyDockTestWindow;
  void WndProc(TMessage& M) override {
    if (M.Msg == WM_PAINT && HandleAllocated()) {
      TPaintStruct PS;
      HDC DC = BeginPaint(Handle(), PS);
      Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
      EndPaint(Handle(), PS);
      return;
    }
    TyDockTestWindow::WndProc(M);
  }
};

TColor Pixel(const QImage& I, TPoint P) {
  const QRgb C = I.pixel(P.X, P.Y);
  return RGB(qRed(C), qGreen(C), qBlue(C));
}

QImage Grab() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

std::vector<std::string> MoveTo(TPoint S) { return {"mousemove", "--sync", std::to_string(S.X), std::to_string(S.Y)}; }

class DockingFrameDisplay : public TyWindowManagerSuite<DockingFrameDisplay> {
 protected:
  void SetUp() override {
    if (DisplayName().empty()) GTEST_SKIP() << "no Xvfb";
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "no xdotool";
    StartWindowManager();
    Main = std::make_unique<TyPaintedDockWindow>(u"Main", true, 0);
    Main->SetBorderStyle(bsNoneForm);
    Main->SetBounds(50, 50, 700, 400);
    A = std::make_unique<TyPaintedDockWindow>(u"Tool A", false, DockCaption);
    B = std::make_unique<TyPaintedDockWindow>(u"Tool B", false, DockCaption);
    A->SetColor(AColor);
    B->SetColor(BColor);
    A->setGeometry2D(New<CyDockHostGeometry2D>(MakeGeometry(60, -1), MakeGeometry(0, -1)));
    B->setGeometry2D(New<CyDockHostGeometry2D>(MakeGeometry(80, 250), MakeGeometry(0, -1)));
    ASSERT_TRUE(ShowAndActivate(*Main));
    Main->Elbow->DockWindow(A.get(), 0);
    Main->Elbow->DockWindow(B.get(), 2);
    LoopFor([] { return false; }, 1);
  }
  void TearDown() override {
    CancelDockDrag();
    A.reset();
    B.reset();
    Main.reset();
    StopWindowManager();
  }
  bool Run(std::vector<std::vector<std::string>> Commands) {
    TyInputScript Script(std::move(Commands));
    const bool Done = LoopFor([&] { return Script.Done(); }, 20);
    LoopFor([] { return false; }, 1);
    return Done && Script.Failures() == 0;
  }
  TDockSite* Panel(Integer Index) {
    return Main->Elbow->getDockHostWrappers()->getDockHostWrappers(Index)->getDockHost()->Panel();
  }
  Integer Size(Integer Index) { return Main->Elbow->getDockHostABCs()->Size(Index); }

  std::unique_ptr<TyPaintedDockWindow> Main, A, B;
};

TEST_F(DockingFrameDisplay, AToolWindowDraggedIntoAnotherGapAndASplitterMoved) {
  // 0 | A 445 | 5 | B 250 | 0, each below its caption.
  ASSERT_EQ(Size(1), 445);
  ASSERT_EQ(Size(3), 250);
  QImage Before = Grab();
  Before.save("DockingFrameDisplay-before.ppm", "PPM");
  EXPECT_EQ(Pixel(Before, A->ClientToScreen(TPoint{100, 100})), AColor);
  EXPECT_EQ(Pixel(Before, B->ClientToScreen(TPoint{100, 100})), BColor);
  const TColor CaptionColor = ThemePalette()[84];
  const TColor ActiveCaptionColor = ThemePalette()[82];
  const TColor OnCaption = Pixel(Before, Panel(1)->ClientToScreen(TPoint{200, DockCaption / 2}));
  EXPECT_TRUE(OnCaption == CaptionColor || OnCaption == ActiveCaptionColor);

  // A by its caption to the frame's right edge: the preview covers the
  // band left of the edge.
  const TPoint Caption = Panel(1)->ClientToScreen(TPoint{60, DockCaption / 2});
  const TPoint Edge = Panel(4)->ClientToScreen(TPoint{-20, 200});
  ASSERT_TRUE(Run({MoveTo(Caption),
                   {"mousedown", "1"},
                   MoveTo(TPoint{Caption.X + 15, Caption.Y + 15}),
                   MoveTo(TPoint{Edge.X - 5, Edge.Y}),
                   MoveTo(Edge)}));
  auto* D = dynamic_cast<TDragDockObjectTransparent*>(DockDragObject());
  ASSERT_NE(D, nullptr);
  EXPECT_EQ(D->DragTarget, Panel(4));
  EXPECT_GE(D->TransparentFormCount(), 2);
  EXPECT_EQ(D->TransparentForm()->AlphaBlendValue(), 100);
  const TRect P = D->DockRect;
  EXPECT_EQ(P.Right - P.Left, 48);
  QImage During = Grab();
  During.save("DockingFrameDisplay-preview.ppm", "PPM");
  if (!CompositingManagerRunning()) {
    // The 5 px frame in the palette's frame colour; inside it B shows.
    EXPECT_EQ(Pixel(During, TPoint{P.Left + 2, P.Top + 200}), ThemePalette()[92]);
    EXPECT_EQ(Pixel(During, TPoint{P.Left + 24, P.Top + 200}), BColor);
  }

  ASSERT_TRUE(Run({{"mouseup", "1"}}));
  EXPECT_EQ(DockDragObject(), nullptr);
  EXPECT_EQ(HostDockSite(A.get()), Panel(3));
  EXPECT_EQ(HostDockSite(B.get()), Panel(1));
  LoopFor([] { return false; }, 1);
  QImage Moved = Grab();
  Moved.save("DockingFrameDisplay-moved.ppm", "PPM");
  EXPECT_EQ(Pixel(Moved, Panel(3)->ClientToScreen(TPoint{100, 200})), AColor);
  EXPECT_EQ(Pixel(Moved, Panel(1)->ClientToScreen(TPoint{100, 200})), BColor);

  // The splitter between them, 100 px to the left.
  const Integer BWidth = Size(1);
  const TPoint Gap = Panel(2)->ClientToScreen(TPoint{2, 200});
  ASSERT_TRUE(Run({MoveTo(Gap),
                   {"mousedown", "1"},
                   MoveTo(TPoint{Gap.X - 50, Gap.Y}),
                   MoveTo(TPoint{Gap.X - 100, Gap.Y}),
                   {"mouseup", "1"}}));
  EXPECT_EQ(Size(1), BWidth - 100);
  LoopFor([] { return false; }, 1);
  QImage Split = Grab();
  Split.save("DockingFrameDisplay-splitter.ppm", "PPM");
  EXPECT_EQ(Pixel(Split, Panel(3)->ClientToScreen(TPoint{30, 200})), AColor);
}

// With a compositing manager the preview is not shaped: the whole band
// shows, translucent over the window below it.
TEST_F(DockingFrameDisplay, ThePreviewIsTranslucentUnderACompositingManager) {
  if (access("/usr/bin/xcompmgr", X_OK) != 0) GTEST_SKIP() << "no xcompmgr";
  const pid_t Compositor =
      TavrixDisplay::SpawnProgram({"/usr/bin/xcompmgr"}, {"DISPLAY=" + DisplayName(), "PATH=/usr/bin:/bin"});
  ASSERT_GT(Compositor, 0);
  struct TStop {
    pid_t P;
    ~TStop() { TavrixDisplay::KillAndReap(P); }
  } Stop{Compositor};
  ASSERT_TRUE(LoopFor([] { return CompositingManagerRunning(); }, 10));
  LoopFor([] { return false; }, 1);

  const TPoint Caption = Panel(1)->ClientToScreen(TPoint{60, DockCaption / 2});
  const TPoint Edge = Panel(4)->ClientToScreen(TPoint{-20, 200});
  ASSERT_TRUE(Run({MoveTo(Caption),
                   {"mousedown", "1"},
                   MoveTo(TPoint{Caption.X + 15, Caption.Y + 15}),
                   MoveTo(TPoint{Edge.X - 5, Edge.Y}),
                   MoveTo(Edge)}));
  ASSERT_NE(DockDragObject(), nullptr);
  EXPECT_EQ(DockDragObject()->DragTarget, Panel(4));
  LoopFor([] { return false; }, 1);
  QImage During = Grab();
  During.save("DockingFrameDisplay-preview-composited.ppm", "PPM");
  // Inside the frame: B's colour tinted by the highlight, neither colour.
  const TColor Inside = Pixel(During, Edge);
  EXPECT_NE(Inside, BColor);
  EXPECT_NE(Inside, static_cast<TColor>(GetSysColor(COLOR_HIGHLIGHT)));
  ASSERT_TRUE(Run({{"mouseup", "1"}}));
  EXPECT_EQ(HostDockSite(A.get()), Panel(3));
}

}  // namespace
