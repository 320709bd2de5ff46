// Managed windows in the docking frame on a real X server with a window
// manager (xdotool for the mouse): the registry's tool windows in boxes of
// a docking main window; one floated by its dock caption's float button and
// docked back by its own caption's dock button, one dragged out by its
// caption to float at its docked size; then the layout written, the
// registry made afresh as at a restart and the layout read back: the same
// file and the same pixels. Without and with a compositing manager.
// Screenshots: ManagedDockingDisplay-*.ppm in the working folder.
#include <gtest/gtest.h>

#include <chrono>

#include <xcb/xcb.h>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include "../../XMLViews/Display/DisplayInput.h"
#include "Platform/Gui/Theme_y.h"
#include "Workbench/Elbow_y.h"
#include "Workbench/ToolWindow_y.h"
#include "Workbench/WindowClasses_y.h"
#include "XML/MSXML6_y.h"

namespace {

constexpr char16_t MDDMainGroup[] = u"{71000000-0000-0000-0000-000000000001}";
constexpr char16_t MDDOuterGroup[] = u"{71000000-0000-0000-0000-000000000004}";
constexpr char16_t MDDBoxGroup[] = u"{71000000-0000-0000-0000-000000000002}";
constexpr char16_t MDDOuterID[] = u"{72000000-0000-0000-0000-000000000005}";
constexpr char16_t MDDToolGroup[] = u"{71000000-0000-0000-0000-000000000003}";
constexpr char16_t MDDMainID[] = u"{72000000-0000-0000-0000-000000000001}";
constexpr const char16_t* MDDToolIDs[] = {u"{72000000-0000-0000-0000-000000000002}",
                                          u"{72000000-0000-0000-0000-000000000003}",
                                          u"{72000000-0000-0000-0000-000000000004}"};
constexpr TColor MDDColors[] = {RGB(230, 200, 60), RGB(60, 160, 220), RGB(120, 200, 120)};

// A tool window with its caption from the start that paints its
// background colour.
class TyMDDTool : public TyToolWindow {
 public:
  TyMDDTool() { SetCaption(u"Tool"); }
  void WndProc(TMessage& M) override {
    if (M.Msg == WM_PAINT && HandleAllocated()) {
      TPaintStruct PS;
      HDC DC = BeginPaint(Handle(), PS);
      {
        TCanvas Canvas(DC);
        Canvas.Brush().setColor(Color());
        Canvas.Pen().setColor(Color());
        const TRect R = ClientRect();
        Canvas.Rectangle(R.Left, R.Top, R.Right, R.Bottom);
      }
      EndPaint(Handle(), PS);
      return;
    }
    TyToolWindow::WndProc(M);
  }
};

class TyMDDMain : public TyWindow {
 public:
  TyMDDMain() {
    Elbow = new TyElbow(this);
    Elbow->SetParent(this);
    Elbow->SetAlign(alClient);
    Elbow->setBorder(true);
  }
  String getClassName() override { return u"TyMDDMain"; }
  TyElbow* Elbow;
};

TColor MDDPixel(const QImage& I, TPoint P) {
  const QRgb C = I.pixel(P.X, P.Y);
  return RGB(qRed(C), qGreen(C), qBlue(C));
}

std::vector<std::string> MDDMoveTo(TPoint S) {
  return {"mousemove", "--sync", std::to_string(S.X), std::to_string(S.Y)};
}

TPoint Centre(const TRect& R) { return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

class ManagedDockingDisplay : public TyWindowManagerSuite<ManagedDockingDisplay>,
                              public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    if (DisplayName().empty()) GTEST_SKIP() << "no Xvfb";
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "no xdotool";
    if (GetParam()) {
      if (access("/usr/bin/xcompmgr", X_OK) != 0) GTEST_SKIP() << "no xcompmgr";
      Compositor =
          TavrixDisplay::SpawnProgram({"/usr/bin/xcompmgr"}, {"DISPLAY=" + DisplayName(), "PATH=/usr/bin:/bin"});
      ASSERT_GT(Compositor, 0);
      ASSERT_TRUE(LoopFor([] { return CompositingManagerRunning(); }, 10));
    }
    Start();
  }
  void TearDown() override {
    CancelDockDrag();
    StopWindowManager();
    if (Compositor > 0) TavrixDisplay::KillAndReap(Compositor);
    LoopFor([] { return false; }, 1);
  }
  void Start() {
    StartWindowManager();
    RegisterManagedWindowClasses();
    CyWindowManagerWindows& Reg = R();
    Reg.Groups().RegisterGroup(MakeGroupID(MDDMainGroup), u"TyMDDMain", NullGroupID(), MakeGeometry(0, -1),
                               MakeGeometry(0, -1));
    Reg.Groups().RegisterGroup(MakeGroupID(MDDOuterGroup), u"TyWindowBox", MakeGroupID(MDDMainGroup),
                               MakeGeometry(0, -1), MakeGeometry(0, -1));
    Reg.Groups().RegisterGroup(MakeGroupID(MDDBoxGroup), u"TyWindowBox", MakeGroupID(MDDOuterGroup),
                               MakeGeometry(0, -1), MakeGeometry(0, -1));
    Reg.Groups().RegisterGroup(MakeGroupID(MDDToolGroup), u"TyMDDTool", MakeGroupID(MDDBoxGroup), MakeGeometry(80, -1),
                               MakeGeometry(60, 150));
    Reg.RegisterClass(u"TyMDDMain", [] { return MakeManagedWindow<TyMDDMain>(); });
    Reg.RegisterClass(u"TyMDDTool", [] { return MakeManagedWindow<TyMDDTool>(); });
    Reg.RegisterWindow(MakeWindowID(MDDMainID), MakeGroupID(MDDMainGroup));
    Reg.RegisterWindow(MakeWindowID(MDDOuterID), MakeGroupID(MDDOuterGroup));
    for (const char16_t* ID : MDDToolIDs) Reg.RegisterWindow(MakeWindowID(ID), MakeGroupID(MDDToolGroup));
  }
  CyWindowManagerWindows& R() { return WindowManagerWindows(); }
  TyMDDMain* Main() { return static_cast<TyMDDMain*>(AsWindow(R().getWindows(MakeWindowID(MDDMainID)))); }
  TyWindowBox* Outer() { return static_cast<TyWindowBox*>(AsWindow(R().getWindows(MakeWindowID(MDDOuterID)))); }
  TyMDDTool* Tool(int I) { return static_cast<TyMDDTool*>(AsWindow(R().getWindows(MakeWindowID(MDDToolIDs[I])))); }
  bool Run(std::vector<std::vector<std::string>> Commands) {
    TyInputScript Script(std::move(Commands));
    const bool Done = LoopFor([&] { return Script.Done(); }, 20);
    LoopFor([] { return false; }, 1);
    return Done && Script.Failures() == 0;
  }
  // The main window's client area as the server shows it.
  QImage MainPixels() {
    const QImage Screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const TPoint O = Main()->ClientToScreen(TPoint{0, 0});
    const TRect C = Main()->ClientRect();
    return Screen.copy(O.X, O.Y, C.Right - C.Left, C.Bottom - C.Top);
  }
  // The main window's client area as its own window on the server holds it
  // (with a compositor: the window's off-screen picture, which the
  // compositor copies to the screen).
  QImage OwnMainPixels() {
    // Read from the window itself (a screen grab would read the screen).
    TyNativeWindow* W = Main()->Handle();
    const TRect C = Main()->ClientRect();
    const int Width = C.Right - C.Left, Height = C.Bottom - C.Top;
    xcb_connection_t* X = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    xcb_get_image_reply_t* Reply =
        xcb_get_image_reply(X,
                            xcb_get_image(X, XCB_IMAGE_FORMAT_Z_PIXMAP, static_cast<xcb_drawable_t>(W->Widget->winId()),
                                          static_cast<int16_t>(W->Insets.Left), static_cast<int16_t>(W->Insets.Top),
                                          static_cast<uint16_t>(Width), static_cast<uint16_t>(Height), ~0u),
                            nullptr);
    QImage I;
    if (Reply && xcb_get_image_data_length(Reply) == Width * Height * 4)
      I = QImage(xcb_get_image_data(Reply), Width, Height, Width * 4, QImage::Format_RGB32).copy();
    free(Reply);
    return I;
  }
  // Whether each tool's colour shows at its place in I, a picture of the
  // main window's client area.
  bool Painted(const QImage& I) {
    for (int T = 0; T < 3; ++T)
      if (MDDPixel(I, Main()->ScreenToClient(Tool(T)->ClientToScreen(TPoint{30, 30}))) != MDDColors[T]) return false;
    return true;
  }
  // The main window's picture once painted: each tool's colour shows at its
  // place and two grabs 100 ms apart, events served between, are alike.
  // When it never is, the failure tells a paint the program did not make
  // from one the screen did not show.
  QImage SteadyMainPixels(const std::string& Name) {
    auto Next = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    QImage Last = MainPixels();
    LoopFor(
        [&] {
          if (std::chrono::steady_clock::now() < Next) return false;
          Next += std::chrono::milliseconds(100);
          QImage Now = MainPixels();
          const bool Steady = Now == Last && Painted(Now);
          Last = std::move(Now);
          return Steady;
        },
        20);
    if (!Painted(Last)) {
      const QImage Own = OwnMainPixels();
      Own.save(QString::fromStdString(Name + "-own.ppm"), "PPM");
      ADD_FAILURE() << (!Own.isNull() && Painted(Own)
                            ? "the main window holds its picture, but the screen does not show it"
                            : "the main window's own window was not painted")
                    << " (" << Name << "-own.ppm)";
    }
    return Last;
  }
  // The captions and colours the forms give themselves.
  void Dress() {
    Main()->SetCaption(u"Docking");
    for (int I = 0; I < 3; ++I) {
      Tool(I)->SetColor(MDDColors[I]);
      Tool(I)->Invalidate();
    }
  }
  String LayoutXML() {
    const Ref<IXMLDOMDocument2> D = XMLEngine()->CreateDocument(false);
    EXPECT_TRUE(D->loadXML(u"<workspace xmlns='http://tavrix.invalid/settings/Windows'><windows/></workspace>"));
    R().Write(D->Get_documentElement()->Get_firstChild());
    Written = D;
    return D->Get_xml();
  }

  pid_t Compositor = 0;
  Ref<IXMLDOMDocument2> Written;
};

TEST_P(ManagedDockingDisplay, FloatDockBackDragOutAndRestartTheSameLayout) {
  const std::string Tag = GetParam() ? "-composited" : "";
  // Main > outer box: box 1 (One beside Three) above box 2 (Two).
  R().CreateWindow(MakeWindowID(MDDMainID));
  R().CreateWindow(MakeWindowID(MDDOuterID));
  Main()->SetBounds(60, 60, 700, 420);
  for (int I = 0; I < 3; ++I) R().CreateWindow(MakeWindowID(MDDToolIDs[I]));
  Dress();
  ASSERT_TRUE(ShowAndActivate(*Main()));
  Main()->DockWindow(R().getWindows(MakeWindowID(MDDOuterID)), 0);
  Outer()->DockWindow(R().getWindows(MakeWindowID(MDDToolIDs[0])), 0);
  Outer()->DockWindow(R().getWindows(MakeWindowID(MDDToolIDs[1])), 2);
  Tool(0)->getParentWindow()->DockWindow(R().getWindows(MakeWindowID(MDDToolIDs[2])), 2);
  // The first picture comes in its own time (a compositor on a loaded
  // machine shows it well after a fixed wait): awaited as the later ones.
  const QImage First = SteadyMainPixels("ManagedDockingDisplay-start" + Tag);
  SaveScreen("ManagedDockingDisplay-start" + Tag + ".ppm");
  for (int I = 0; I < 3; ++I) {
    EXPECT_EQ(MDDPixel(First, Main()->ScreenToClient(Tool(I)->ClientToScreen(TPoint{30, 30}))), MDDColors[I]);
    // Docked, a tool window is drawn and hit-tested with its host: no window
    // of its own on the server, which would take the clicks where it stood.
    EXPECT_EQ(Tool(I)->Handle()->Widget->internalWinId(), 0u) << I << " has a window of its own on the server";
  }

  // Two's float button in its dock caption: Two floats.
  TyWindow* BoxTwo = Tool(1)->getParentWindow();
  TyDockManager* Manager = FindEnclosingDockHost(Tool(1))->DockManager();
  ASSERT_TRUE(Run({MDDMoveTo(Centre(Manager->getFloatButtonRect(Tool(1), coScreen))), {"click", "1"}}));
  ASSERT_TRUE(LoopFor([&] { return Tool(1)->Parent() == nullptr && Tool(1)->Visible(); }, 5));
  EXPECT_TRUE(Tool(1)->getIsFloating());
  EXPECT_EQ(Tool(1)->WindowState(), wsNormal) << "the floater is maximised";
  EXPECT_FALSE(BoxTwo->Visible());
  LoopFor([] { return false; }, 1);
  SaveScreen("ManagedDockingDisplay-floated" + Tag + ".ppm");

  // Its own caption's dock button docks it back where it was.
  const TRect Dock = Tool(1)->getCaptionButton(btDock).getArea();
  const TRect Client = Tool(1)->getClientArea();
  const TPoint O = Tool(1)->ClientToScreen(TPoint{-Client.Left, -Client.Top});
  const TPoint DockAt = Centre(Dock);
  ASSERT_TRUE(Run({MDDMoveTo(TPoint{O.X + DockAt.X, O.Y + DockAt.Y}), {"click", "1"}}));
  ASSERT_TRUE(LoopFor([&] { return Tool(1)->getParentWindow() == BoxTwo; }, 5));
  EXPECT_TRUE(BoxTwo->Visible());
  EXPECT_EQ(BoxTwo->getChildIndex(), 3);
  // Docked back, the same (its own window's moves would leave its pixels
  // over its neighbours).
  EXPECT_EQ(Tool(1)->Handle()->Widget->internalWinId(), 0u) << "a window of its own on the server";

  // Three dragged by its caption out of the frame: it floats at its docked
  // size (with its caption).
  const TSize Docked{Tool(2)->Width(), Tool(2)->Height()};
  TDockSite* Site = HostDockSite(Tool(2));
  const TPoint Caption = Site->ClientToScreen(TPoint{30, Tool(2)->Top() / 2});
  const TPoint Out{Caption.X + 60, Main()->ClientToScreen(TPoint{0, Main()->ClientRect().Bottom}).Y + 120};
  ASSERT_TRUE(Run({MDDMoveTo(Caption),
                   {"mousedown", "1"},
                   MDDMoveTo(TPoint{Caption.X + 15, Caption.Y + 15}),
                   MDDMoveTo(TPoint{Out.X, Out.Y - 5}),
                   MDDMoveTo(Out),
                   {"mouseup", "1"}}));
  ASSERT_TRUE(LoopFor([&] { return Tool(2)->Parent() == nullptr; }, 5));
  EXPECT_EQ(Tool(2)->Width(), Docked.cx);
  EXPECT_EQ(Tool(2)->Height(), Docked.cy + Tool(2)->getDockCaptionHeight());
  LoopFor([] { return false; }, 1);
  SaveScreen("ManagedDockingDisplay-dragged-out" + Tag + ".ppm");
  // Docked back by its button, below One again.
  Tool(2)->ToggleDockOrFloat();
  ASSERT_EQ(Tool(2)->getParentWindow(), Tool(0)->getParentWindow());
  EXPECT_EQ(Tool(2)->getChildIndex(), 3);
  EXPECT_EQ(Tool(2)->Handle()->Widget->internalWinId(), 0u) << "a window of its own on the server";

  // The focus on the main window's frame, so that no caption shows active.
  Main()->Elbow->SetFocus();
  const String File = LayoutXML();
  const QImage Before = SteadyMainPixels("ManagedDockingDisplay-before-restart" + Tag);
  Before.save(QString::fromStdString("ManagedDockingDisplay-before-restart" + Tag + ".ppm"), "PPM");

  // The restart: a fresh registry reads the layout.
  const Ref<IXMLDOMDocument2> D = Written;
  StopWindowManager();
  LoopFor([] { return false; }, 1);
  Start();
  R().Read(D->Get_documentElement()->Get_firstChild());
  ASSERT_NE(Main(), nullptr);
  Dress();
  ASSERT_TRUE(LoopFor([&] { return Main()->Handle()->Widget->windowHandle()->isExposed(); }, 10));
  Main()->Elbow->SetFocus();
  // The restarted windows paint, and a compositor shows them, in their own
  // time (on a loaded machine well after a fixed wait): the picture is
  // awaited until it is the one before, or the wait's end.
  QImage After = MainPixels();
  LoopFor(
      [&] {
        After = MainPixels();
        return After == Before;
      },
      20);
  After.save(QString::fromStdString("ManagedDockingDisplay-after-restart" + Tag + ".ppm"), "PPM");
  EXPECT_EQ(LayoutXML(), File);
  ASSERT_EQ(After.size(), Before.size());
  int Differ = 0;
  for (int Y = 0; Y < After.height(); ++Y)
    for (int X = 0; X < After.width(); ++X) Differ += After.pixel(X, Y) != Before.pixel(X, Y);
  EXPECT_EQ(Differ, 0);
}

INSTANTIATE_TEST_SUITE_P(Compositing, ManagedDockingDisplay, ::testing::Values(false, true),
                         [](const auto& Info) { return Info.param ? "WithCompositor" : "WithoutCompositor"; });

}  // namespace
