// The docking frame with its dock hosts and the drag preview, offscreen:
// docking and undocking with the layout's sizes, the drop rule, splitters,
// the caption's geometry and buttons, a drag by the caption from one gap
// to another and out to float, hiding a docked window, and nesting into a
// box made by the registry.
#include <gtest/gtest.h>

#include "Controls/Widgets/WindowRenderer_y.h"
#include "DockTestWindow.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/KeyHooks_y.h"
#include "System/Exceptions_y.h"

namespace {

constexpr Integer DockCaption = 20;

Ref<IyDockHostGeometry2D> Rules(Integer MinX, Integer PrefX, Integer MinY = 0, Integer PrefY = -1) {
  return New<CyDockHostGeometry2D>(MakeGeometry(MinX, PrefX), MakeGeometry(MinY, PrefY));
}

std::vector<Integer> Sizes(TyElbow* E) {
  std::vector<Integer> S;
  auto A = E->getDockHostABCs();
  for (Integer I = 0; I < A->getCount(); ++I) S.push_back(A->Size(I));
  return S;
}

TDockSite* Panel(TyElbow* E, Integer Index) {
  return E->getDockHostWrappers()->getDockHostWrappers(Index)->getDockHost()->Panel();
}

// A main window 800 x 400 with an empty frame, and three tool windows.
struct TFrameFixture {
  TyDockTestWindow Main{u"Main", true, 0};
  TyDockTestWindow A{u"A", false, DockCaption}, B{u"B", false, DockCaption}, C{u"C", false, DockCaption};
  TyElbow* E;

  TFrameFixture() {
    StartWindowManager();
    Main.SetBounds(100, 100, 800, 400);
    Main.Show();
    E = Main.Elbow;
    A.setGeometry2D(Rules(50, -1));
    B.setGeometry2D(Rules(100, 250));
    C.setGeometry2D(Rules(80, -1));
    ProcessMessages();
  }
  ~TFrameFixture() {
    CancelDockDrag();
    for (TyDockTestWindow* W : {&A, &B, &C})
      if (HostDockSite(W)) ManualFloat(W, TRect{0, 0, 100, 100});
    StopWindowManager();
  }
  void Mouse(TWinControl* Ctl, Integer Kind, TPoint P, Integer Button = 1) {
    static uint64_t Clock = 5000000;
    Clock += 1000;
    InjectMouse(Ctl, Kind, Button, P, Clock);
  }
};

TEST(DockingFrame, DockAndUndockLayTheHostsOut) {
  TFrameFixture F;
  ASSERT_EQ(F.E->getWidthOrHeight(dirHorizontal), 800);
  EXPECT_EQ(F.E->getDockHostWrappers()->getCount(), 1);

  // Into the empty frame: two 0 px edges round a host filling the frame.
  F.E->DockWindow(&F.A, 0);
  EXPECT_EQ(Sizes(F.E), (std::vector<Integer>{0, 800, 0}));
  EXPECT_EQ(HostDockSite(&F.A), Panel(F.E, 1));
  EXPECT_EQ(F.A.Events, (std::vector<std::string>{"dock"}));

  // A fixed window at the last gap keeps its preferred size; a 5 px gap
  // between; each docked window's height rule follows the frame.
  F.E->DockWindow(&F.B, 2);
  EXPECT_EQ(Sizes(F.E), (std::vector<Integer>{0, 545, 5, 250, 0}));
  EXPECT_EQ(F.A.getGeometry2D()->getGeometryY()->getPreferred(), F.E->Height());
  EXPECT_EQ(F.B.getGeometry2D()->getGeometryY()->getPreferred(), F.E->Height());
  EXPECT_EQ(F.B.Width(), 250);
  EXPECT_EQ(GetWindowCursor(Panel(F.E, 2)->Handle()), crSizeWE);
  EXPECT_EQ(GetWindowCursor(Panel(F.E, 0)->Handle()), crDefault);

  // A flexible window at the first gap takes an equal share.
  F.E->DockWindow(&F.C, 0);
  EXPECT_EQ(F.E->getDockHostWrappers()->getCount(), 7);
  EXPECT_EQ(HostDockSite(&F.C), Panel(F.E, 1));

  // Resizing: the fixed window keeps its preference, the flexible ones
  // absorb the change.
  F.Main.SetBounds(100, 100, 1000, 400);
  ProcessMessages();
  std::vector<Integer> S = Sizes(F.E);
  EXPECT_EQ(S[5], 250);
  EXPECT_EQ(S[0] + S[1] + S[2] + S[3] + S[4] + S[5] + S[6], 1000);

  // Leaving: the two hosts beside the window go, the sizes close up.
  F.E->UndockWindow(5);
  EXPECT_EQ(HostDockSite(&F.B), nullptr);
  EXPECT_EQ(F.B.Events.back(), "float");
  EXPECT_EQ(F.E->getDockHostWrappers()->getCount(), 5);
  S = Sizes(F.E);
  EXPECT_EQ(S[0] + S[1] + S[2] + S[3] + S[4], 1000);
  EXPECT_EQ(S[4], 0);
  // The main window's frame emptied stays shown.
  F.E->UndockWindow(3);
  F.E->UndockWindow(1);
  EXPECT_EQ(F.E->getDockHostWrappers()->getCount(), 1);
  EXPECT_TRUE(F.Main.Visible());

  // A host the frame does not hold is a failed internal check.
  TyDockTestWindow Other{u"Other", true, 0};
  EXPECT_THROW(F.E->IndexOf(Panel(Other.Elbow, 0)), EAssertionFailed);
}

// A hidden form whose window was already made (a layout's window builds its
// controls before it docks) becomes a child of its host without ever
// showing as a top-level window of its own.
TEST(DockingFrame, AHiddenFormWithAWindowDocksWithoutShowingAsATopLevelWindow) {
  struct TyWatched : TyDockTestWindow {
    using TyDockTestWindow::TyDockTestWindow;
    bool ShownTopLevel = false;
    void WndProc(TMessage& M) override {
      TyDockTestWindow::WndProc(M);
      if (M.Msg == CM_SHOWINGCHANGED && Showing() && !Parent()) ShownTopLevel = true;
    }
  };
  TFrameFixture F;
  TyWatched W{u"W", false, DockCaption};
  W.setGeometry2D(Rules(50, -1));
  W.HandleNeeded();
  ASSERT_TRUE(W.HandleAllocated());
  F.E->DockWindow(&W, 0);
  EXPECT_FALSE(W.ShownTopLevel);
  EXPECT_EQ(HostDockSite(&W), Panel(F.E, 1));
  EXPECT_TRUE(W.Visible());
  EXPECT_TRUE(W.Showing());
  EXPECT_EQ(W.Events, (std::vector<std::string>{"dock"}));
  ManualFloat(&W, TRect{0, 0, 100, 100});
}

TEST(DockingFrame, DropBandsAndConsent) {
  TFrameFixture F;
  F.E->DockWindow(&F.A, 0);
  F.E->DockWindow(&F.B, 2);  // hosts: 0 | A | 5 | B | 0
  struct TyCase {
    Integer Index;
    TRect Want;
    bool CanDock;
  } Cases[] = {
      {0, TRect{0, 0, 48, 400}, true},      // first edge: 48 px to the right
      {1, TRect{0, 0, 545, 400}, false},    // a window host refuses
      {2, TRect{521, 0, 574, 400}, false},  // next to B's own host: the parent refuses
      {4, TRect{752, 0, 800, 400}, false},  // next to B's own host, too
  };
  for (const TyCase& C : Cases) {
    TDockSite* P = Panel(F.E, C.Index);
    TRect R{P->Parent()->Left(), 0, P->Parent()->Left() + P->Width(), 400};
    bool CanDock = true;
    F.E->DockHostGetSiteInfoEvent(P, &F.B, R, TPoint{}, CanDock);
    EXPECT_EQ(CanDock, C.CanDock) << C.Index;
    if (C.Index != 1) {
      EXPECT_EQ(R, C.Want) << C.Index;
    }
  }
  // Another window may go to the inner gap (24 px each side) and the last
  // edge (48 px to the left).
  for (auto [Index, Want] : {std::pair{2, TRect{521, 0, 574, 400}}, std::pair{4, TRect{752, 0, 800, 400}}}) {
    TDockSite* P = Panel(F.E, Index);
    TRect R{P->Parent()->Left(), 0, P->Parent()->Left() + P->Width(), 400};
    bool CanDock = false;
    F.E->DockHostGetSiteInfoEvent(P, &F.C, R, TPoint{}, CanDock);
    EXPECT_TRUE(CanDock) << Index;
    EXPECT_EQ(R, Want) << Index;
  }
  // A move into a gap beside the window's own host (which the move would
  // remove) is refused by the frame itself, whatever the parent says.
  EXPECT_FALSE(ManualDock(&F.B, Panel(F.E, 2)));
  EXPECT_EQ(HostDockSite(&F.B), Panel(F.E, 3));
  EXPECT_EQ(F.E->getDockHostWrappers()->getCount(), 5);
  // The parent's word counts: a refusing parent.
  F.Main.Consent = false;
  TRect R{0, 0, 0, 400};
  bool CanDock = true;
  F.E->DockHostGetSiteInfoEvent(Panel(F.E, 0), &F.C, R, TPoint{}, CanDock);
  EXPECT_FALSE(CanDock);
}

TEST(DockingFrame, SplitterKeepsMinimumsAndEscapeCancels) {
  TFrameFixture F;
  F.E->DockWindow(&F.A, 0);
  F.E->DockWindow(&F.B, 2);  // 0 | 545 | 5 | 250 | 0; minimums 50 and 100
  TDockSite* Gap = Panel(F.E, 2);

  // Far to the right: B stops at its minimum.
  F.Mouse(Gap, 0, TPoint{2, 50});
  ASSERT_NE(F.E->getSplitter(), nullptr);
  F.Mouse(Gap, 2, TPoint{2000, 50});
  F.Mouse(Gap, 1, TPoint{2000, 50});
  EXPECT_EQ(F.E->getSplitter(), nullptr);
  EXPECT_EQ(Sizes(F.E), (std::vector<Integer>{0, 695, 5, 100, 0}));
  EXPECT_EQ(F.Main.Events.back(), "geometries");

  // Between the ends: the boundary moves as far as the mouse did.
  Gap = Panel(F.E, 2);
  F.Mouse(Gap, 0, TPoint{2, 50});
  F.Mouse(Gap, 2, TPoint{-195, 50});
  F.Mouse(Gap, 1, TPoint{-195, 50});
  EXPECT_EQ(Sizes(F.E), (std::vector<Integer>{0, 498, 5, 297, 0}));

  // Far to the left: A stops at its minimum; Escape then cancels and the
  // release changes nothing.
  F.Mouse(Gap, 0, TPoint{2, 50});
  F.Mouse(Gap, 2, TPoint{-2000, 50});
  EXPECT_EQ(F.E->getSplitter()->getXorY_(), 2 - (498 - 50));
  EXPECT_TRUE(RunKeyHooks(TyKeyHookEvent{VK_ESCAPE, 0, true, false, u""}));
  EXPECT_EQ(F.E->getSplitter()->getXorY_Start(), -1);
  F.Mouse(Gap, 1, TPoint{-2000, 50});
  EXPECT_EQ(Sizes(F.E), (std::vector<Integer>{0, 498, 5, 297, 0}));
  // A press on an edge or on a window starts no splitter.
  F.Mouse(Panel(F.E, 0), 0, TPoint{0, 50});
  EXPECT_EQ(F.E->getSplitter(), nullptr);
  F.Mouse(Panel(F.E, 0), 1, TPoint{0, 50});
}

TEST(DockingFrame, CaptionGeometryAndButtons) {
  TFrameFixture F;
  F.E->DockWindow(&F.A, 0);
  TyDockManager* M = F.E->getDockHostWrappers()->getDockHostWrappers(1)->getDockHost()->DockManager();
  // The window sits below its caption.
  EXPECT_EQ(F.A.Top(), DockCaption);
  const TRect Band = M->getCaptionRect(&F.A, coDockSite);
  EXPECT_EQ(Band, (TRect{0, 1, 800, DockCaption + 1}));
  const TRect Close = M->getCloseButtonRect(&F.A, coDockSite);
  const TRect Float = M->getFloatButtonRect(&F.A, coDockSite);
  EXPECT_EQ(Close.Right, 800 - 8);
  EXPECT_EQ(Float.Right, Close.Left);
  EXPECT_EQ(Float.Top, Close.Top);
  EXPECT_EQ(Close.Right - Close.Left, WindowRenderer()->GetCloseButtonSize().cx);

  Integer Flag = -1;
  EXPECT_EQ(M->HitTest(TPoint{20, 5}, Flag), &F.A);
  EXPECT_EQ(Flag, HTCAPTION);
  M->HitTest(TPoint{Close.Left + 1, Close.Top + 1}, Flag);
  EXPECT_EQ(Flag, HTCLOSE);
  M->HitTest(TPoint{Float.Left + 1, Float.Top + 1}, Flag);
  EXPECT_EQ(Flag, HTFLOAT);
  EXPECT_EQ(M->HitTest(TPoint{20, DockCaption + 5}, Flag), nullptr);

  // Pressing close and releasing over float does nothing; float pressed
  // and released there toggles.
  TDockSite* P = Panel(F.E, 1);
  F.Mouse(P, 0, TPoint{Close.Left + 1, Close.Top + 1});
  F.Mouse(P, 1, TPoint{Float.Left + 1, Float.Top + 1});
  EXPECT_EQ(HostDockSite(&F.A), P);
  EXPECT_TRUE(F.A.Visible());
  F.Mouse(P, 0, TPoint{Float.Left + 1, Float.Top + 1});
  F.Mouse(P, 1, TPoint{Float.Left + 1, Float.Top + 1});
  EXPECT_EQ(F.A.Events.back(), "toggle");

  // A tagged window: a caption without buttons.
  F.A.Tag = 1;
  M->HitTest(TPoint{Close.Left + 1, Close.Top + 1}, Flag);
  EXPECT_EQ(Flag, HTCAPTION);

  // A window without a dock caption (not a tool window) is not moved down.
  F.E->DockWindow(&F.B, 2);
  TyDockTestWindow Plain{u"Plain", false, 0};
  F.E->DockWindow(&Plain, 4);
  EXPECT_EQ(Plain.Top(), 0);
  F.E->UndockWindow(5);
}

// A window whose close button is held down and that then hides, and one
// that is freed while docked, are forgotten by the caption's manager even
// when its host hears nothing of it: the mouse work that follows never
// reaches them.
TEST(DockingFrame, AWindowThatGoesWhileItsButtonIsHeldIsForgotten) {
  TFrameFixture F;
  for (const bool Free : {false, true}) {
    auto* W = new TyDockTestWindow(u"Going", false, DockCaption);
    F.E->DockWindow(W, 0);
    TyDockHost* H = F.E->getDockHostWrappers()->getDockHostWrappers(1)->getDockHost();
    H->OnChanged = nullptr;  // the frame hears nothing
    TyDockManager* M = H->DockManager();
    const TRect Close = M->getCloseButtonRect(W, coDockSite);
    TDockSite* P = Panel(F.E, 1);
    F.Mouse(P, 0, TPoint{Close.Left + 1, Close.Top + 1});
    F.Mouse(P, 2, TPoint{Close.Left + 2, Close.Top + 1});
    EXPECT_EQ(M->getHotWindow(), W);
    if (Free) delete W;
    else W->Hide();
    EXPECT_EQ(M->getHotWindow(), nullptr) << "freed " << Free;
    F.Mouse(P, 2, TPoint{Close.Left + 1, Close.Top + 1});
    F.Mouse(P, 1, TPoint{Close.Left + 1, Close.Top + 1});
    ProcessMessages();
    if (!Free) {
      if (HostDockSite(W)) ManualFloat(W, TRect{0, 0, 100, 100});
      delete W;
    }
  }
}

TEST(DockingFrame, DragByCaptionMovesBetweenGapsAndFloatsAtDockedSize) {
  TFrameFixture F;
  F.E->DockWindow(&F.A, 0);
  F.E->DockWindow(&F.B, 2);  // 0 | A 545 | 5 | B 250 | 0
  F.A.Events.clear();

  // A by its caption to the last edge.
  TDockSite* From = Panel(F.E, 1);
  F.Mouse(From, 0, TPoint{30, 5});
  F.Mouse(From, 2, TPoint{200, 100});
  auto* D = dynamic_cast<TDragDockObjectTransparent*>(DockDragObject());
  ASSERT_NE(D, nullptr);
  EXPECT_EQ(D->TransparentFormCount(), 1);
  EXPECT_EQ(D->TransparentForm()->AlphaBlendValue(), 0);  // placed, still unseen
  // Just left of the last (0 px) edge, inside its 48 px band.
  const Integer EdgeX = Panel(F.E, 4)->ClientToScreen(TPoint{0, 0}).X - 10;
  F.Mouse(From, 2, TPoint{EdgeX - From->ClientToScreen(TPoint{0, 0}).X, 100});
  EXPECT_GE(D->TransparentFormCount(), 2);
  EXPECT_EQ(D->TransparentForm()->AlphaBlendValue(), 100);
  EXPECT_EQ(D->DragTarget, Panel(F.E, 4));
  // The right button's release drops too.
  F.Mouse(From, 1, TPoint{EdgeX - From->ClientToScreen(TPoint{0, 0}).X, 100}, 2);
  EXPECT_EQ(F.E->getDockHostWrappers()->getCount(), 5);
  EXPECT_EQ(HostDockSite(&F.A), Panel(F.E, 3));
  EXPECT_EQ(HostDockSite(&F.B), Panel(F.E, 1));
  EXPECT_EQ(F.A.Events, (std::vector<std::string>{"float", "dock"}));

  // Out to empty space: floats at its docked size; only done-undock.
  F.A.Events.clear();
  const TSize Docked{F.A.Width(), F.A.Height()};
  From = Panel(F.E, 3);
  F.Mouse(From, 0, TPoint{30, 5});
  F.Mouse(From, 2, TPoint{30, 600});
  ASSERT_NE(DockDragObject(), nullptr);
  EXPECT_TRUE(DockDragObject()->Floating());
  F.Mouse(From, 1, TPoint{30, 600});
  EXPECT_EQ(HostDockSite(&F.A), nullptr);
  EXPECT_EQ(F.A.Width(), Docked.cx);
  EXPECT_EQ(F.A.Height(), Docked.cy + DockCaption);  // with its caption
  EXPECT_EQ(F.A.Events, (std::vector<std::string>{"float"}));
  EXPECT_EQ(F.E->getDockHostWrappers()->getCount(), 3);
}

TEST(DockingFrame, HidingADockedWindowAndTheEmptiedBox) {
  TFrameFixture F;
  CyWindowManagerWindows& R = WindowManagerWindows();
  const auto MainGroup = MakeGroupID(u"{30000000-0000-0000-0000-000000000001}");
  const auto BoxGroup = MakeGroupID(u"{30000000-0000-0000-0000-000000000002}");
  R.Groups().RegisterGroup(MainGroup, u"TyDockTestWindow", NullGroupID(), MakeGeometry(0, -1), MakeGeometry(0, -1));
  R.Groups().RegisterGroup(BoxGroup, u"TyDockTestWindow", MainGroup, MakeGeometry(0, -1), MakeGeometry(0, -1));
  TyDockTestWindow Box{u"", true, 0};
  const auto NoDelete = [](TyManagedForm*) {};
  const auto MainID = MakeWindowID(u"{40000000-0000-0000-0000-000000000001}");
  const auto BoxID = MakeWindowID(u"{40000000-0000-0000-0000-000000000002}");
  R.RegisterWindow(MainID, MainGroup);
  R.RegisterWindow(BoxID, BoxGroup);
  R.CreateWindow(MainID, TyManagedFormRef(&F.Main, NoDelete));
  R.CreateWindow(BoxID, TyManagedFormRef(&Box, NoDelete));

  // A box docked into the horizontal main frame lays out vertically.
  F.E->DockWindow(&Box, 0);
  EXPECT_EQ(Box.Elbow->getDirection(), dirVertical);
  Box.Elbow->DockWindow(&F.A, 0);
  Box.Elbow->DockWindow(&F.B, 2);

  // Hiding a docked window floats it out of the layout.
  F.B.Hide();
  EXPECT_EQ(HostDockSite(&F.B), nullptr);
  EXPECT_EQ(Box.Elbow->getDockHostWrappers()->getCount(), 3);
  EXPECT_NE(std::find(F.B.Events.begin(), F.B.Events.end(), "hide"), F.B.Events.end());
  EXPECT_TRUE(Box.Visible());
  // Its last window gone, the box hides; the main window never does.
  Box.Elbow->UndockWindow(1);
  EXPECT_FALSE(Box.Visible());
  EXPECT_TRUE(F.Main.Visible());
  R.DestroyWindow(TyManagedFormRef(&Box, NoDelete));
}

TEST(DockingFrame, AWindowTheParentGroupWantsNestedGoesIntoANewBox) {
  TFrameFixture F;
  CyWindowManagerWindows& R = WindowManagerWindows();
  const auto BoxGroup = MakeGroupID(u"{30000000-0000-0000-0000-000000000003}");
  R.Groups().RegisterGroup(BoxGroup, u"TyDockTestBox", NullGroupID(), MakeGeometry(0, -1), MakeGeometry(30, 300));
  TyDockTestWindow* Made = nullptr;
  R.RegisterClass(u"TyDockTestBox", [&Made] {
    auto Box = std::make_shared<TyDockTestWindow>(u"", true, 0);
    Made = Box.get();
    return Box;
  });
  F.Main.Nesting = BoxGroup;
  F.E->DockWindow(&F.A, 0);

  // The box took the window's place; the window sits in the box's frame,
  // which runs across the main frame; the box has the window's width rule
  // and its own height rule.
  ASSERT_NE(Made, nullptr);
  EXPECT_EQ(F.E->getDockHostWrappers()->getCount(), 3);
  EXPECT_EQ(HostDockSite(Made), Panel(F.E, 1));
  EXPECT_EQ(HostDockSite(&F.A), Panel(Made->Elbow, 1));
  EXPECT_EQ(Made->Elbow->getDirection(), dirVertical);
  EXPECT_EQ(Made->getGeometry2D()->getGeometryX()->getMin(), 50);
  EXPECT_EQ(Made->getGeometry2D()->getGeometryY()->getMin(), 30);
  EXPECT_EQ(F.A.FloatingUpdates, 0);  // suspended while moved, resumed
  EXPECT_EQ(Made->Width(), 800);
}

TEST(DockingFrame, BorderRendererPaintsOnlyTheEdge) {
  TForm Form(nullptr);
  Form.SetBounds(10, 10, 60, 40);
  Form.Show();
  ProcessMessages();
  HWND H = Form.Handle();
  auto PixelAt = [&](int X, int Y) {
    HDC DC = GetWindowDC(H);
    const COLORREF C = GetPixel(DC, X, Y);
    ReleaseDC(H, DC);
    return C;
  };
  const COLORREF Inside = PixelAt(20, 20), Edge = PixelAt(0, 0);
  const TColor Red = RGB(255, 0, 0);
  GetBorderRenderer().DrawBorder(&Form, Red, 0);  // width 0: nothing
  EXPECT_EQ(PixelAt(0, 0), Edge);
  EXPECT_EQ(PixelAt(20, 20), Inside);
  GetBorderRenderer().DrawBorder(&Form, Red, 2);
  EXPECT_EQ(PixelAt(0, 0), static_cast<COLORREF>(Red));
  EXPECT_EQ(PixelAt(59, 39), static_cast<COLORREF>(Red));
  EXPECT_EQ(PixelAt(20, 20), Inside);
}

}  // namespace
