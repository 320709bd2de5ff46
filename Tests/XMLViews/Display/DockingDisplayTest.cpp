// Docking on a real X server with a window manager: a tool window docked in
// the left of two dock sites is dragged by its caption (xdotool) over the
// right site, where the drag's preview (a click-through, stay-on-top form
// shaped to its 5 px frame without a compositing manager) shows on the
// screen; the release docks it there; a second drag to empty space floats
// it at its docked size. Screenshots: DockingDisplay-*.ppm in the working
// folder.
#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>

#include "Controls/Form_y.h"
#include "DisplayInput.h"
#include "DisplayServer.h"
#include "Platform/Docking/Docking_y.h"
#include "Platform/Gui/Gdi_y.h"

namespace {

constexpr Integer DockCaptionH = 20;
constexpr TColor PreviewColor = RGB(0, 200, 0), CaptionColor = RGB(40, 40, 160), ToolColor = RGB(230, 200, 60),
                 SiteColor = RGB(250, 250, 250);

class TDisplayCaptionTree : public TDockTree {
 public:
  using TDockTree::TDockTree;
  void AdjustDockRect(TWinControl*, TRect& Rect) override { Rect.Top += DockCaptionH; }
  void PaintDockFrame(TCanvas& Canvas, TWinControl*, const TRect& Rect) override {
    Canvas.Brush().setColor(CaptionColor);
    Canvas.FillRect(TRect{Rect.Left, Rect.Top, Rect.Right, Rect.Top + DockCaptionH});
  }
};

// Paints its background colour.
void PaintBackground(TWinControl* C, TMessage& M) {
  if (M.Msg != WM_PAINT || !C->HandleAllocated()) return;
  TPaintStruct PS;
  HDC DC = BeginPaint(C->Handle(), PS);
  C->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
  EndPaint(C->Handle(), PS);
}

class TPaintedForm : public TForm {
 public:
  using TForm::TForm;
  void WndProc(TMessage& M) override {
    if (M.Msg == WM_PAINT) return PaintBackground(this, M);
    TForm::WndProc(M);
  }
};

// The preview: invisible at the first drawing, seen from the second on.
class TDisplayPreviewDrag : public TDragDockObject {
 public:
  explicit TDisplayPreviewDrag(TWinControl* Control) : TDragDockObject(Control), Preview(nullptr) {
    Preview.SetBorderStyle(bsNoneForm);
    Preview.SetStayOnTop(true);
    Preview.SetClickThrough(true);
    Preview.SetAlphaBlend(true, 0);
    Preview.SetFrameShape(5);
    Preview.SetColor(PreviewColor);
  }
  void DrawDragDockImage() override {
    Preview.SetBounds(DockRect.Left, DockRect.Top, DockRect.Right - DockRect.Left, DockRect.Bottom - DockRect.Top);
    Preview.Show();
    if (++Count == 2) Preview.SetAlphaBlend(true, 100);
  }
  TPaintedForm Preview;
  Integer Count = 0;
};

class TDisplayTool : public TPaintedForm, public TDockClient {
 public:
  using TPaintedForm::TPaintedForm;
  TDragDockObject* DoStartDock(TWinControl* Self) override {
    auto* D = new TDisplayPreviewDrag(Self);
    // Floated by a drag, the window keeps its docked size.
    UndockWidth = Width();
    UndockHeight = Height();
    LastDrag = D;
    return D;
  }
  void DoEndDock(TDockSite*, bool) override { LastDrag = nullptr; }
  TDisplayPreviewDrag* LastDrag = nullptr;
};

class DockingDisplay : public TyWindowManagerSuite<DockingDisplay> {
 protected:
  void SetUp() override {
    if (DisplayName().empty()) GTEST_SKIP() << "no Xvfb";
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "no xdotool";
    Host = std::make_unique<TyForm>(nullptr);
    Host->SetBorderStyle(bsNoneForm);
    Host->SetBounds(100, 100, 600, 300);
    Left = MakeSite(0);
    Right = MakeSite(300);
    Tool = std::make_unique<TDisplayTool>(nullptr);
    Tool->SetColor(ToolColor);
    Tool->SetBounds(800, 100, 200, 150);
    ASSERT_TRUE(ShowAndActivate(*Host));
    ASSERT_TRUE(ManualDock(Tool.get(), Left));
    Tool->Show();
  }
  void TearDown() override {
    CancelDockDrag();
    Tool.reset();
    Host.reset();
  }
  TDockSite* MakeSite(Integer X) {
    auto* S = new TDockSite(Host.get());
    S->SetParent(Host.get());
    S->SetColor(SiteColor);
    S->SetBounds(X, 0, 300, 300);
    S->SetDockManager(std::make_unique<TDisplayCaptionTree>(S));
    return S;
  }
  static std::vector<std::string> MoveTo(TPoint S) {
    return {"mousemove", "--sync", std::to_string(S.X), std::to_string(S.Y)};
  }
  static TColor ScreenPixel(const QImage& I, TPoint P) {
    const QRgb C = I.pixel(P.X, P.Y);
    return RGB(qRed(C), qGreen(C), qBlue(C));
  }
  static QImage Grab() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }
  bool Run(std::vector<std::vector<std::string>> Commands) {
    TyInputScript Script(std::move(Commands));
    const bool Done = LoopFor([&] { return Script.Done(); }, 20);
    LoopFor([] { return false; }, 1);
    return Done && Script.Failures() == 0;
  }

  std::unique_ptr<TyForm> Host;
  TDockSite* Left = nullptr;
  TDockSite* Right = nullptr;
  std::unique_ptr<TDisplayTool> Tool;
};

TEST_F(DockingDisplay, AToolWindowDraggedToAnotherSiteAndFloated) {
  const TPoint Caption = Left->ClientToScreen(TPoint{60, 10});
  LoopFor([] { return false; }, 1);
  EXPECT_EQ(ScreenPixel(Grab(), Caption), CaptionColor);

  // Press on the caption and move over the right site: the preview frame
  // covers the right site's client area.
  ASSERT_TRUE(Run({MoveTo(Caption),
                   {"mousedown", "1"},
                   MoveTo(TPoint{Caption.X + 15, Caption.Y + 15}),
                   MoveTo(Right->ClientToScreen(TPoint{100, 100})),
                   MoveTo(Right->ClientToScreen(TPoint{120, 120}))}));
  TDragDockObject* D = DockDragObject();
  ASSERT_NE(D, nullptr);
  EXPECT_EQ(D->DragTarget, Right);
  ASSERT_NE(Tool->LastDrag, nullptr);
  // Drawn over the left site, then over the right one: seen from the second.
  EXPECT_GE(Tool->LastDrag->Count, 2);
  EXPECT_EQ(Tool->LastDrag->Preview.AlphaBlendValue(), 100);
  const TPoint RightOrigin = Right->ClientToScreen(TPoint{0, 0});
  EXPECT_EQ(D->DockRect, (TRect{RightOrigin.X, RightOrigin.Y, RightOrigin.X + 300, RightOrigin.Y + 300}));
  QImage During = Grab();
  During.save("DockingDisplay-preview.ppm", "PPM");
  if (!CompositingManagerRunning()) {
    // The frame shows in the preview's colour; inside it the site shows
    // through the shape.
    EXPECT_EQ(ScreenPixel(During, TPoint{RightOrigin.X + 2, RightOrigin.Y + 150}), PreviewColor);
    EXPECT_EQ(ScreenPixel(During, TPoint{RightOrigin.X + 150, RightOrigin.Y + 150}), SiteColor);
  }

  // The release docks it in the right site.
  ASSERT_TRUE(Run({{"mouseup", "1"}}));
  EXPECT_EQ(DockDragObject(), nullptr);
  EXPECT_EQ(HostDockSite(Tool.get()), Right);
  EXPECT_EQ(Left->DockClient(), nullptr);
  QImage Docked = Grab();
  Docked.save("DockingDisplay-docked.ppm", "PPM");
  EXPECT_EQ(ScreenPixel(Docked, Right->ClientToScreen(TPoint{60, 10})), CaptionColor);
  EXPECT_EQ(ScreenPixel(Docked, Right->ClientToScreen(TPoint{150, 150})), ToolColor);
  EXPECT_EQ(ScreenPixel(Docked, Left->ClientToScreen(TPoint{150, 150})), SiteColor);

  // Dragged to empty space it floats at its docked size (300 x 280).
  const TPoint From = Right->ClientToScreen(TPoint{60, 10});
  ASSERT_TRUE(Run({MoveTo(From),
                   {"mousedown", "1"},
                   MoveTo(TPoint{From.X + 20, From.Y + 20}),
                   MoveTo(TPoint{From.X - 300, From.Y + 330}),
                   {"mouseup", "1"}}));
  EXPECT_EQ(HostDockSite(Tool.get()), nullptr);
  EXPECT_EQ(Tool->Width(), 300);
  EXPECT_EQ(Tool->Height(), 300 - DockCaptionH);
  LoopFor([&] { return Tool->Handle()->Widget->windowHandle() && Tool->Handle()->Widget->windowHandle()->isExposed(); },
          5);
  LoopFor([] { return false; }, 1);
  QImage Floated = Grab();
  Floated.save("DockingDisplay-floated.ppm", "PPM");
  EXPECT_EQ(ScreenPixel(Floated, Right->ClientToScreen(TPoint{150, 150})), SiteColor);
  EXPECT_EQ(ScreenPixel(Floated, TPoint{Tool->Left() + 150, Tool->Top() + 100}), ToolColor);
}

// With a compositing manager the preview is not shaped: it covers the
// whole site, translucent (alpha 100 of 255) over what lies below.
TEST_F(DockingDisplay, ThePreviewIsTranslucentUnderACompositingManager) {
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

  const TPoint Caption = Left->ClientToScreen(TPoint{60, 10});
  ASSERT_TRUE(Run({MoveTo(Caption),
                   {"mousedown", "1"},
                   MoveTo(TPoint{Caption.X + 15, Caption.Y + 15}),
                   MoveTo(Right->ClientToScreen(TPoint{100, 100}))}));
  ASSERT_NE(DockDragObject(), nullptr);
  EXPECT_EQ(DockDragObject()->DragTarget, Right);
  LoopFor([] { return false; }, 1);
  QImage During = Grab();
  During.save("DockingDisplay-preview-composited.ppm", "PPM");
  // Inside the frame: the site's near-white tinted green, neither colour.
  const TColor Inside = ScreenPixel(During, Right->ClientToScreen(TPoint{150, 150}));
  const Integer R = GetRValue(Inside), G = GetGValue(Inside);
  EXPECT_NE(Inside, SiteColor);
  EXPECT_NE(Inside, PreviewColor);
  EXPECT_GT(R, 100);
  EXPECT_LT(R, 235);
  EXPECT_GT(G, R + 20);
  ASSERT_TRUE(Run({{"mouseup", "1"}}));
  EXPECT_EQ(HostDockSite(Tool.get()), Right);
}

}  // namespace
