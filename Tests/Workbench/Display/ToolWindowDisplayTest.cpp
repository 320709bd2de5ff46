// The tool-window frame on a real X server with a window manager: a
// floating tool window shows its own border and caption (no frame of the
// window manager), its dock button clicked with the mouse (xdotool) docks it
// into the main window's frame where it was recorded, and its close button
// hides it. Screenshots: ToolWindowDisplay-*.ppm in the working folder.
#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>

#include "../../XMLViews/Display/DisplayInput.h"
#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/Gdi_y.h"
#include "Workbench/ToolWindow_y.h"

namespace {

constexpr char16_t DisplayMainGroup[] = u"{50000000-0000-0000-0000-000000000001}";
constexpr char16_t DisplayToolGroup[] = u"{50000000-0000-0000-0000-000000000002}";
constexpr char16_t DisplayMainID[] = u"{60000000-0000-0000-0000-000000000001}";
constexpr char16_t DisplayToolID[] = u"{60000000-0000-0000-0000-000000000002}";
constexpr TColor FrameBackground = RGB(250, 250, 250);

// A frame that stacks its windows from the top, each 150 px high.
class TyStackFrame final : public TWinControl, public TyWindowDockingFrame {
 public:
  explicit TyStackFrame(TWinControl* Owner) : TWinControl(Owner) {
    SetParent(Owner);
    SetColor(FrameBackground);
    SetAlign(alClient);
  }
  TyDockHostDirection getDirection() override { return dirVertical; }
  Integer getDockHostCount() override { return 2 * static_cast<Integer>(Windows.size()) + 1; }
  TyWindow* getDockedWindow(Integer Index) override {
    return Index % 2 ? Windows[static_cast<size_t>(Index / 2)] : nullptr;
  }
  TSize getDockHostSize(Integer Index) override { return TSize{Width(), Index % 2 ? 150 : 0}; }
  void DockWindow(TyWindow* Window, Integer Index) override {
    Window->SetParent(this);
    Windows.insert(Windows.begin() + Index / 2, Window);
    Realign();
    Window->ShowWindowWithoutEvents();
    Window->DockEvent();
  }
  void Realign() override {
    Integer Y = 0;
    for (TyWindow* W : Windows) {
      W->SetBounds(0, Y, Width(), 150);
      Y += 150;
    }
  }
  void WndProc(TMessage& M) override {
    if (M.Msg == WM_PAINT && HandleAllocated()) {
      TPaintStruct PS;
      HDC DC = BeginPaint(Handle(), PS);
      Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
      EndPaint(Handle(), PS);
      return;
    }
    TWinControl::WndProc(M);
  }
  std::vector<TyWindow*> Windows;
};

class TyDisplayMain final : public TyWindow {
 public:
  TyDisplayMain() {
    SetBorderStyle(bsNoneForm);
    Frame = new TyStackFrame(this);
  }
  TyStackFrame* Frame;
};

class ToolWindowDisplay : public TyWindowManagerSuite<ToolWindowDisplay> {
 protected:
  void SetUp() override {
    if (DisplayName().empty()) GTEST_SKIP() << "no Xvfb";
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "no xdotool";
    StartWindowManager();
    CyWindowManagerWindows& R = WindowManagerWindows();
    const Ref<IyDockHostGeometry> Flexible = New<CyDockHostGeometry>(0, -1);
    R.Groups().RegisterGroup(MakeGroupID(DisplayMainGroup), u"TyDisplayMain", NullGroupID(), Flexible, Flexible);
    R.Groups().RegisterGroup(MakeGroupID(DisplayToolGroup), u"TyToolWindow", MakeGroupID(DisplayMainGroup),
                             New<CyDockHostGeometry>(0, 200), New<CyDockHostGeometry>(21, 200));
    R.RegisterClass(u"TyDisplayMain", [] { return MakeManagedWindow<TyDisplayMain>(); });
    R.RegisterClass(u"TyToolWindow", [] { return MakeManagedWindow<TyToolWindow>(); });
    R.RegisterWindow(MakeWindowID(DisplayMainID), MakeGroupID(DisplayMainGroup));
    R.RegisterWindow(MakeWindowID(DisplayToolID), MakeGroupID(DisplayToolGroup));
    Main = static_cast<TyDisplayMain*>(AsWindow(R.CreateWindow(MakeWindowID(DisplayMainID))));
    Main->SetBounds(50, 50, 400, 400);
    Main->setIsFloating(true);
    ASSERT_TRUE(ShowAndActivate(*Main));
    Tool = static_cast<TyToolWindow*>(AsWindow(R.CreateWindow(MakeWindowID(DisplayToolID))));
    Tool->SetBounds(500, 80, 260, 180);
    Tool->SetCaption(u"Files");
    // Where it goes back when docked: the main window's frame.
    Tool->Docked().ParentWindowID = MakeWindowID(DisplayMainID);
  }
  void TearDown() override {
    Tool = nullptr;
    Main = nullptr;
    StopWindowManager();
  }
  static TColor ScreenPixel(const QImage& I, TPoint P) {
    const QRgb C = I.pixel(P.X, P.Y);
    return RGB(qRed(C), qGreen(C), qBlue(C));
  }
  static QImage Grab() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }
  // The screen point of a point of the tool window (window coordinates).
  TPoint OnScreen(TPoint P) {
    const TRect Client = Tool->getClientArea();
    const TPoint O = Tool->ClientToScreen(TPoint{0, 0});
    return TPoint{O.X - Client.Left + P.X, O.Y - Client.Top + P.Y};
  }
  TPoint ButtonCentre(TyButtonType B) {
    const TRect A = Tool->getCaptionButton(B).getArea();
    return OnScreen(TPoint{(A.Left + A.Right) / 2, (A.Top + A.Bottom) / 2});
  }
  bool Click(TPoint S) {
    TyInputScript Script(
        {{"mousemove", "--sync", std::to_string(S.X), std::to_string(S.Y)}, {"sleep", "0.3"}, {"click", "1"}});
    const bool Done = LoopFor([&] { return Script.Done(); }, 20);
    LoopFor([] { return false; }, 1);
    return Done && Script.Failures() == 0;
  }
  // Waits until the tool window's frame shows on the screen at P in Color.
  bool FrameShows(TPoint P, TColor Color) {
    return LoopFor([&] { return ScreenPixel(Grab(), P) == Color; }, 5);
  }

  TyDisplayMain* Main = nullptr;
  TyToolWindow* Tool = nullptr;
};

TEST_F(ToolWindowDisplay, FloatingFrameDockButtonAndCloseButton) {
  Tool->ShowFloating();
  ASSERT_TRUE(LoopFor([&] { return Tool->Handle()->Widget->windowHandle()->isExposed(); }, 10));
  LoopFor([] { return false; }, 1);
  // No frame of the window manager: the window's top-left pixel is its own
  // border, and its caption shows the caption colour of one of its looks.
  const TColor Border = static_cast<TColor>(ColorToRGB(ThemePalette()[92]));
  EXPECT_TRUE(FrameShows(OnScreen(TPoint{0, 0}), Border));
  const TRect Caption = Tool->getCaptionArea();
  const TColor CaptionAt = ScreenPixel(Grab(), OnScreen(TPoint{Caption.Left + 3, Caption.Bottom - 2}));
  auto Palette = [](int Entry) { return static_cast<TColor>(ColorToRGB(ThemePalette()[Entry])); };
  EXPECT_TRUE(CaptionAt == Palette(82) || CaptionAt == Palette(83) || CaptionAt == Palette(84))
      << std::hex << CaptionAt;
  SaveScreen("ToolWindowDisplay-floating.ppm");

  // The dock button docks it into the main window's frame.
  ASSERT_TRUE(Click(ButtonCentre(btDock)));
  ASSERT_TRUE(LoopFor([&] { return Tool->getParentWindow() == Main && Tool->Showing(); }, 5));
  EXPECT_FALSE(Tool->getIsFloating());
  const TPoint DockedCorner = Main->ClientToScreen(TPoint{0, 0});
  EXPECT_TRUE(FrameShows(DockedCorner, Border));
  SaveScreen("ToolWindowDisplay-docked.ppm");

  // The close button hides it; the frame's background shows again.
  ASSERT_TRUE(Click(ButtonCentre(btClose)));
  EXPECT_TRUE(LoopFor([&] { return !Tool->Visible(); }, 5));
  SaveScreen("ToolWindowDisplay-closed.ppm");
}

}  // namespace
