// Managed windows in the real docking frame, offscreen: the registry's
// forms (boxes and tool windows made by class) docked into a main window's
// TyElbow; nesting into a new box by the group rule, the place each window
// records, its caption in the host, the drop consent, a splitter that
// updates the windows' rules, drags by the caption between frames and out
// to float, a hidden box brought back, and the layout written, read into a
// fresh registry and written again.
#include <gtest/gtest.h>

#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Input_y.h"
#include "Workbench/DockPreview_y.h"
#include "Workbench/Elbow_y.h"
#include "Workbench/ToolWindow_y.h"
#include "Workbench/WindowClasses_y.h"
#include "XML/MSXML6_y.h"

namespace {

constexpr char16_t MDMainGroup[] = u"{51000000-0000-0000-0000-000000000001}";
constexpr char16_t MDOuterGroup[] = u"{51000000-0000-0000-0000-000000000004}";
constexpr char16_t MDBoxGroup[] = u"{51000000-0000-0000-0000-000000000002}";
constexpr char16_t MDToolGroup[] = u"{51000000-0000-0000-0000-000000000003}";
constexpr char16_t MDMainID[] = u"{52000000-0000-0000-0000-000000000001}";
constexpr char16_t MDOuterID[] = u"{52000000-0000-0000-0000-000000000005}";
constexpr char16_t MDOneID[] = u"{52000000-0000-0000-0000-000000000002}";
constexpr char16_t MDTwoID[] = u"{52000000-0000-0000-0000-000000000003}";
constexpr char16_t MDThreeID[] = u"{52000000-0000-0000-0000-000000000004}";

// The main window: a managed window filled by a bordered horizontal frame.
class TyMDMainWindow : public TyWindow {
 public:
  TyMDMainWindow() {
    Elbow = new TyElbow(this);
    Elbow->SetParent(this);
    Elbow->SetAlign(alClient);
    Elbow->setBorder(true);
  }
  String getClassName() override { return u"TyMDMainWindow"; }
  TyElbow* Elbow;
};

// A tool window with a dock caption (and no frame of its own).
class TyMDTool : public TyWindow {
 public:
  String getClassName() override { return u"TyMDTool"; }
  Integer getDockCaptionHeight() override { return 20; }
};

TDockSite* MDPanel(TyElbow* E, Integer Index) {
  return E->getDockHostWrappers()->getDockHostWrappers(Index)->getDockHost()->Panel();
}

std::vector<Integer> MDSizes(TyElbow* E) {
  std::vector<Integer> S;
  auto A = E->getDockHostABCs();
  for (Integer I = 0; I < A->getCount(); ++I) S.push_back(A->Size(I));
  return S;
}

Ref<IyDockHostGeometry> MDRule(Integer Min, Integer Preferred) { return MakeGeometry(Min, Preferred); }

// Groups main > outer box > box > tool (a tool window docks into the outer
// box only inside a new box); the outer box and the tool windows One, Two
// and Three have fixed ids.
class ManagedDocking : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }
  void TearDown() override {
    CancelDockDrag();
    StopWindowManager();
  }
  void Start() {
    StartWindowManager();
    RegisterManagedWindowClasses();
    CyWindowManagerWindows& Reg = R();
    Reg.Groups().RegisterGroup(MakeGroupID(MDMainGroup), u"TyMDMainWindow", NullGroupID(), MDRule(0, -1),
                               MDRule(0, -1));
    Reg.Groups().RegisterGroup(MakeGroupID(MDOuterGroup), u"TyWindowBox", MakeGroupID(MDMainGroup), MDRule(0, -1),
                               MDRule(0, -1));
    Reg.Groups().RegisterGroup(MakeGroupID(MDBoxGroup), u"TyWindowBox", MakeGroupID(MDOuterGroup), MDRule(0, -1),
                               MDRule(0, -1));
    Reg.Groups().RegisterGroup(MakeGroupID(MDToolGroup), u"TyMDTool", MakeGroupID(MDBoxGroup), MDRule(60, 200),
                               MDRule(40, -1));
    Reg.RegisterClass(u"TyMDMainWindow", [] { return MakeManagedWindow<TyMDMainWindow>(); });
    Reg.RegisterClass(u"TyMDTool", [] { return MakeManagedWindow<TyMDTool>(); });
    Reg.RegisterWindow(MakeWindowID(MDMainID), MakeGroupID(MDMainGroup));
    Reg.RegisterWindow(MakeWindowID(MDOuterID), MakeGroupID(MDOuterGroup));
    for (const char16_t* ID : {MDOneID, MDTwoID, MDThreeID})
      Reg.RegisterWindow(MakeWindowID(ID), MakeGroupID(MDToolGroup));
  }
  CyWindowManagerWindows& R() { return WindowManagerWindows(); }
  TyMDMainWindow* Main() { return static_cast<TyMDMainWindow*>(AsWindow(R().getWindows(MakeWindowID(MDMainID)))); }
  TyWindowBox* Outer() { return static_cast<TyWindowBox*>(AsWindow(R().getWindows(MakeWindowID(MDOuterID)))); }
  // The main window with the outer box docked in it.
  TyWindowBox* ShowMain() {
    R().CreateWindow(MakeWindowID(MDMainID));
    Main()->SetBounds(100, 100, 800, 400);
    R().Show(MakeWindowID(MDMainID), false);
    R().CreateWindow(MakeWindowID(MDOuterID));
    Main()->DockWindow(R().getWindows(MakeWindowID(MDOuterID)), 0);
    return Outer();
  }
  TyMDTool* Tool(const char16_t* ID) {
    if (!R().getWindows(MakeWindowID(ID))) {
      R().CreateWindow(MakeWindowID(ID));
      Tool(ID)->SetCaption(String(u"Tool ") + ID[8]);
    }
    return static_cast<TyMDTool*>(AsWindow(R().getWindows(MakeWindowID(ID))));
  }
  TyManagedFormRef Form(TyWindow* W) { return R().getWindows(W->getWindowID()); }
  void Mouse(TWinControl* Ctl, Integer Kind, TPoint P) {
    static uint64_t Clock = 9000000;
    Clock += 1000;
    InjectMouse(Ctl, Kind, 1, P, Clock);
  }
  // Drags W by its caption in its host to the client point At of Target;
  // whether the drag showed the transparent preview.
  bool DragByCaption(TyWindow* W, TWinControl* Target, TPoint At) {
    TDockSite* From = HostDockSite(W);
    if (!From) return false;
    Mouse(From, 0, TPoint{20, W->Top() / 2});
    const TPoint O = From->ClientToScreen(TPoint{0, 0}), T = Target->ClientToScreen(At);
    Mouse(From, 2, TPoint{T.X - O.X, T.Y - O.Y + 40});
    Mouse(From, 2, TPoint{T.X - O.X, T.Y - O.Y});
    const bool Transparent = dynamic_cast<TDragDockObjectTransparent*>(DockDragObject()) != nullptr;
    Mouse(From, 1, TPoint{T.X - O.X, T.Y - O.Y});
    ProcessMessages();
    return Transparent;
  }
};

TEST_F(ManagedDocking, ToolWindowsNestIntoABoxAndRecordTheirPlace) {
  TyWindowBox* O = ShowMain();
  ASSERT_EQ(O->getParentWindow(), Main());
  EXPECT_EQ(O->Elbow->getDirection(), dirVertical);  // across the main frame
  TyMDTool* One = Tool(MDOneID);
  O->DockWindow(Form(One), 0);

  // The outer box's group wants a tool window inside a box: the registry
  // made one, docked where the window was asked to go, across the frame.
  ASSERT_EQ(O->Elbow->getDockHostCount(), 3);
  auto* Box = dynamic_cast<TyWindowBox*>(O->Elbow->getDockedWindow(1));
  ASSERT_NE(Box, nullptr);
  EXPECT_TRUE(SameID(Box->getGroupID(), MakeGroupID(MDBoxGroup)));
  EXPECT_EQ(Box->Elbow->getDirection(), dirHorizontal);
  EXPECT_EQ(One->getParentWindow(), Box);
  EXPECT_EQ(Box->getParentWindow(), O);
  EXPECT_TRUE(SameID(One->getDockedParentWindowID(), Box->getWindowID()));
  EXPECT_FALSE(One->getIsFloating());
  // Along the box's axis it has its group's rule, not the width the outer
  // frame gave it across its axis while it passed through.
  EXPECT_EQ(One->getGeometry2D()->getGeometryX()->getPreferred(), 200);
  EXPECT_TRUE(One->getIsVisible());  // shown in its host: open and show events ran
  // The host draws the tool window's caption above it.
  EXPECT_EQ(One->Top(), 20);
  // A tool window in a host has no frame of its own: the host's caption
  // lies in the rows directly above its client area.
  TyToolWindow Framed;
  Framed.SetCaption(u"Framed");
  O->Elbow->DockWindow(&Framed, 2);
  const TRect Client = Framed.ClientRect();
  EXPECT_EQ(Client.Right - Client.Left, Framed.Width());
  EXPECT_EQ(Framed.Top(), Framed.getCaptionHeightIfSizeable());
  Integer Flag = -1;
  EXPECT_EQ(FindEnclosingDockHost(&Framed)->DockManager()->HitTest(TPoint{10, Framed.Top() / 2}, Flag), &Framed);
  EXPECT_EQ(Flag, HTCAPTION);
  ManualFloat(&Framed, TRect{0, 0, 100, 100});
  EXPECT_EQ(Box->getDockCaptionHeight(), 0);

  // Into the box's frame a tool window docks directly.
  TyMDTool* Two = Tool(MDTwoID);
  Box->DockWindow(Form(Two), 2);
  EXPECT_EQ(Two->getParentWindow(), Box);
  EXPECT_EQ(Two->getChildIndex(), 3);
  EXPECT_EQ(One->getNextSiblingWindowIDs()->getText(u";"), String(MDTwoID) + u";");
  EXPECT_EQ(Box->getChildWindowIDs().size(), 2u);

  // The group rule as the frames ask it; the main window takes no tool
  // window at all.
  EXPECT_TRUE(SameID(O->NestingGroup(Two), MakeGroupID(MDBoxGroup)));
  EXPECT_EQ(Box->NestingGroup(Two), nullptr);
  EXPECT_FALSE(Main()->CanDock(static_cast<TWinControl*>(Two), 1));
  TWinControl Plain(nullptr);
  EXPECT_FALSE(O->CanDock(&Plain, 1));
  EXPECT_EQ(O->NestingGroup(&Plain), nullptr);
  // Over the box's gaps: not beside Two itself, but before One.
  bool CanDock = true;
  TRect Influence{};
  Box->Elbow->DockHostGetSiteInfoEvent(MDPanel(Box->Elbow, 4), Two, Influence, TPoint{}, CanDock);
  EXPECT_FALSE(CanDock);
  Box->Elbow->DockHostGetSiteInfoEvent(MDPanel(Box->Elbow, 0), Two, Influence, TPoint{}, CanDock);
  EXPECT_TRUE(CanDock);

  // A splitter release: both windows (fixed widths) take their new host
  // widths as their preferred sizes.
  const std::vector<Integer> Before = MDSizes(Box->Elbow);
  TDockSite* Gap = MDPanel(Box->Elbow, 2);
  Mouse(Gap, 0, TPoint{2, 50});
  Mouse(Gap, 2, TPoint{-28, 50});
  Mouse(Gap, 1, TPoint{-28, 50});
  const std::vector<Integer> After = MDSizes(Box->Elbow);
  EXPECT_EQ(After[1], Before[1] - 30);
  EXPECT_EQ(After[3], Before[3] + 30);
  EXPECT_EQ(One->getGeometry2D()->getGeometryX()->getPreferred(), After[1]);
  EXPECT_EQ(Two->getGeometry2D()->getGeometryX()->getPreferred(), After[3]);

  // A caption without buttons for a window tagged so.
  EXPECT_TRUE(One->getHasCaptionButtons());
  One->Tag = 1;
  EXPECT_FALSE(One->getHasCaptionButtons());
}

TEST_F(ManagedDocking, DragsMoveWindowsBetweenFramesAndFloatThem) {
  TyWindowBox* O = ShowMain();
  TyMDTool *One = Tool(MDOneID), *Two = Tool(MDTwoID);
  O->DockWindow(Form(One), 0);
  auto* Box = dynamic_cast<TyWindowBox*>(One->getParentWindow());
  ASSERT_NE(Box, nullptr);
  Box->DockWindow(Form(Two), 2);

  // Two by its caption to the outer frame's last (bottom) edge: the
  // transparent preview follows, and the drop wraps Two into a second box.
  EXPECT_TRUE(DragByCaption(Two, MDPanel(O->Elbow, 2), TPoint{150, -10}));
  ASSERT_EQ(O->Elbow->getDockHostCount(), 5);
  auto* Box2 = dynamic_cast<TyWindowBox*>(O->Elbow->getDockedWindow(3));
  ASSERT_NE(Box2, nullptr);
  EXPECT_NE(Box2, Box);
  EXPECT_EQ(Two->getParentWindow(), Box2);
  EXPECT_TRUE(SameID(Two->getDockedParentWindowID(), Box2->getWindowID()));
  EXPECT_FALSE(Two->getIsFloating());
  EXPECT_TRUE(Box->Visible());

  // One out to empty space: it floats at its docked width, its emptied box
  // hides, the outer box and the main window stay.
  const Integer OneWidth = One->Width();
  EXPECT_TRUE(DragByCaption(One, Main(), TPoint{300, 600}));
  EXPECT_EQ(One->Parent(), nullptr);
  EXPECT_TRUE(One->getIsFloating());
  EXPECT_EQ(One->Width(), OneWidth);
  EXPECT_FALSE(Box->Visible());
  EXPECT_TRUE(O->Visible() && Main()->Visible());
  EXPECT_EQ(O->Elbow->getDockHostCount(), 3);
  EXPECT_EQ(Box2->getChildIndex(), 1);

  // The float button's path (ToggleDockOrFloat) docks it back where it was
  // last docked: the hidden box comes back first, before Box2.
  One->ToggleDockOrFloat();
  EXPECT_EQ(One->getParentWindow(), Box);
  EXPECT_TRUE(Box->Visible());
  EXPECT_EQ(Box->getParentWindow(), O);
  EXPECT_EQ(Box->getChildIndex(), 1);
  EXPECT_FALSE(One->getIsFloating());
}

// A docked window that never floated (no floating record, as in the
// shipped layout) floated by its dock caption's float button: it floats at
// its docked size with its caption over the main window below its bars, not
// maximised to the screen; docked back and floated again, the same.
TEST_F(ManagedDocking, TheFloatButtonFloatsAWindowThatNeverFloatedAtItsDockedSize) {
  TyWindowBox* O = ShowMain();
  TyMDTool* One = Tool(MDOneID);
  O->DockWindow(Form(One), 0);
  TyWindow* Box = One->getParentWindow();
  ASSERT_NE(Box, nullptr);
  const TSize Docked{One->Width(), One->Height()};
  const TRect Want{Main()->Left() + 48, Main()->Top() + 96, Main()->Left() + 48 + Docked.cx,
                   Main()->Top() + 96 + Docked.cy + One->getDockCaptionHeight()};
  for (int Round = 1; Round <= 2; ++Round) {
    SCOPED_TRACE(Round);
    One->ToggleDockOrFloat();
    ASSERT_EQ(One->Parent(), nullptr);
    EXPECT_TRUE(One->getIsFloating());
    EXPECT_TRUE(One->Visible());
    EXPECT_EQ(One->WindowState(), wsNormal) << "maximised";
    EXPECT_EQ(One->BoundsRect(), Want);
    One->ToggleDockOrFloat();
    ASSERT_EQ(One->getParentWindow(), Box);
    EXPECT_EQ(One->Width(), Docked.cx);
  }
}

// The main window on the 96-DPI screen, a tool window floated out onto the
// 144-DPI screen is laid out for 144 DPI and keeps its physical size (its
// width times 144 / 96); docked back into the main window it is laid out
// for 96 again.
TEST_F(ManagedDocking, AWindowDockedOrFloatedOntoAMonitorOfAnotherDPIIsRescaled) {
  TyWindowBox* O = ShowMain();
  ASSERT_EQ(Main()->CurrentPPI, 96);
  TyMDTool* One = Tool(MDOneID);
  O->DockWindow(Form(One), 0);
  ASSERT_EQ(One->CurrentPPI, 96);
  auto* Box = dynamic_cast<TyWindowBox*>(One->getParentWindow());
  ASSERT_NE(Box, nullptr);
  // Out to the right-hand screen (x from 1024).
  const Integer Width = One->Width();
  EXPECT_TRUE(DragByCaption(One, Main(), TPoint{1300, 200}));
  ASSERT_EQ(One->Parent(), nullptr);
  ASSERT_GE(One->Left(), 1024) << "the window did not float onto the second screen";
  EXPECT_EQ(One->CurrentPPI, 144);
  EXPECT_EQ(One->Width(), Width * 3 / 2);
  // Back into its box in the main window.
  One->ToggleDockOrFloat();
  ASSERT_EQ(One->getParentWindow(), Box);
  EXPECT_EQ(One->CurrentPPI, 96);
}

TEST_F(ManagedDocking, HidingTheLastWindowHidesItsBoxAndShowingBringsBothBack) {
  TyWindowBox* O = ShowMain();
  TyMDTool *One = Tool(MDOneID), *Two = Tool(MDTwoID);
  O->DockWindow(Form(One), 0);
  O->DockWindow(Form(Two), 2);
  auto* BoxOne = One->getParentWindow();
  auto* BoxTwo = Two->getParentWindow();
  ASSERT_NE(BoxOne, BoxTwo);

  R().Hide(One->getWindowID());
  EXPECT_FALSE(One->Visible());
  EXPECT_FALSE(BoxOne->Visible());
  EXPECT_EQ(O->Elbow->getDockHostCount(), 3);
  EXPECT_EQ(BoxTwo->getChildIndex(), 1);

  R().Show(One->getWindowID(), false);
  EXPECT_TRUE(One->Visible());
  EXPECT_EQ(One->getParentWindow(), BoxOne);
  EXPECT_EQ(BoxOne->getChildIndex(), 1);  // before Two's box, as recorded
  EXPECT_EQ(BoxTwo->getChildIndex(), 3);
}

TEST_F(ManagedDocking, TheLayoutReadBackIsTheSameLayout) {
  TyWindowBox* O = ShowMain();
  Main()->SetCaption(u"Main");
  TyMDTool *One = Tool(MDOneID), *Two = Tool(MDTwoID);
  O->DockWindow(Form(One), 0);
  One->getParentWindow()->DockWindow(Form(Two), 2);
  O->DockWindow(Form(Tool(MDThreeID)), 2);
  // A splitter moved between the two fixed-width windows: sizes the default
  // would not give, kept as their preferred widths.
  TDockSite* Gap = MDPanel(dynamic_cast<TyWindowBox*>(One->getParentWindow())->Elbow, 2);
  Mouse(Gap, 0, TPoint{2, 50});
  Mouse(Gap, 2, TPoint{-118, 50});
  Mouse(Gap, 1, TPoint{-118, 50});
  const std::vector<Integer> OuterSizes = MDSizes(O->Elbow);
  const std::vector<Integer> BoxSizes = MDSizes(dynamic_cast<TyWindowBox*>(One->getParentWindow())->Elbow);

  const Ref<IXMLDOMDocument2> D = XMLEngine()->CreateDocument(false);
  ASSERT_TRUE(D->loadXML(u"<workspace xmlns='http://tavrix.invalid/settings/Windows'><windows/></workspace>"));
  R().Write(D->Get_documentElement()->Get_firstChild());
  const String XML = D->Get_xml();

  // A fresh registry (as at the next start) reads it back.
  StopWindowManager();
  Start();
  R().Read(D->Get_documentElement()->Get_firstChild());
  ASSERT_NE(Main(), nullptr);
  ASSERT_NE(Outer(), nullptr);
  ProcessMessages();
  // The captions are the forms' own (the layout's hints only name them).
  Main()->SetCaption(u"Main");
  for (const char16_t* ID : {MDOneID, MDTwoID, MDThreeID}) Tool(ID)->SetCaption(String(u"Tool ") + ID[8]);
  EXPECT_EQ(Outer()->getParentWindow(), Main());
  EXPECT_EQ(MDSizes(Outer()->Elbow), OuterSizes);
  auto* Box = dynamic_cast<TyWindowBox*>(Outer()->Elbow->getDockedWindow(1));
  ASSERT_NE(Box, nullptr);
  EXPECT_EQ(MDSizes(Box->Elbow), BoxSizes);
  EXPECT_EQ(Tool(MDTwoID)->getParentWindow(), Box);
  EXPECT_EQ(Tool(MDThreeID)->getParentWindow()->getParentWindow(), Outer());

  const Ref<IXMLDOMDocument2> Again = XMLEngine()->CreateDocument(false);
  ASSERT_TRUE(Again->loadXML(u"<workspace xmlns='http://tavrix.invalid/settings/Windows'><windows/></workspace>"));
  R().Write(Again->Get_documentElement()->Get_firstChild());
  EXPECT_EQ(Again->Get_xml(), XML);
}

}  // namespace
