// The managed window on the process-wide registry: its event order, the
// main-window test during construction, where a hidden window comes back
// (recorded siblings against the live frame), a cycle of recorded parents,
// toggling between docked and floating, the drop rule of CanDock by
// position, and the preferred size taken from the dock host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Workbench/Window_y.h"

namespace {

constexpr char16_t MWMainGroup[] = u"{30000000-0000-0000-0000-000000000001}";
constexpr char16_t MWBoxGroup[] = u"{30000000-0000-0000-0000-000000000002}";
constexpr char16_t MWToolGroup[] = u"{30000000-0000-0000-0000-000000000003}";
constexpr char16_t MWMainID[] = u"{40000000-0000-0000-0000-000000000001}";

std::vector<std::string>* Log = nullptr;

// A docking frame that keeps its windows in a list (hosts: gap, window,
// gap, ...); a window hidden while docked leaves it, as the real frame's.
class TyListFrame final : public TWinControl, public TyWindowDockingFrame {
 public:
  TyListFrame(TWinControl* Owner, TyDockHostDirection Direction) : TWinControl(Owner), _Direction(Direction) {
    SetParent(Owner);
  }
  TyDockHostDirection getDirection() override { return _Direction; }
  Integer getDockHostCount() override { return 2 * static_cast<Integer>(Windows.size()) + 1; }
  TyWindow* getDockedWindow(Integer Index) override {
    return Index % 2 ? Windows[static_cast<size_t>(Index / 2)] : nullptr;
  }
  TSize getDockHostSize(Integer Index) override {
    TyWindow* W = getDockedWindow(Index);
    return W ? TSize{W->Width(), W->Height()} : TSize{};
  }
  void DockWindow(TyWindow* Window, Integer Index) override {
    Window->ShowWindowWithoutEvents();
    Window->SetParent(this);
    Windows.insert(Windows.begin() + Index / 2, Window);
    Window->DockEvent();
  }
  void Realign() override {}
  void Undock(TyWindow* Window) {
    std::erase(Windows, Window);
    Window->SetParent(nullptr);
  }
  std::vector<TyWindow*> Windows;

 private:
  TyDockHostDirection _Direction;
};

// A managed window that logs its events; boxes and the main window have a
// frame.
class TyLogWindow : public TyWindow {
 public:
  explicit TyLogWindow(bool Frame = false, TyDockHostDirection Direction = dirVertical) {
    if (Frame) ListFrame = new TyListFrame(this, Direction);
    MainDuringConstruction = getIsMainWindow();
  }
  void Note(const char* Event) {
    if (Log) Log->push_back(Event);
  }
  void CreateWindowEvent() override { Note("Create"); }
  void DestroyWindowEvent() override { Note("Destroy"); }
  void OpenWindowAttachActionManagerEvent() override { Note("ActionManager"); }
  void OpenWindowAttachModelsEvent() override { Note("Models"); }
  void OpenWindowAttachViewImagesEvent() override { Note("ViewImages"); }
  void OpenWindowCreateMenuBarEvent() override { Note("MenuBar"); }
  void OpenWindowCreatePopupsEvent() override { Note("Popups"); }
  void OpenWindowReadSettingsEvent() override { Note("ReadSettings"); }
  void CloseWindowCloseEvent() override { Note("Close"); }
  void CloseWindowWriteSettingsEvent() override { Note("WriteSettings"); }
  void ShowWindowEvent() override { Note("Show"); }
  void HideWindowEvent() override { Note("Hide"); }
  TyListFrame* ListFrame = nullptr;
  bool MainDuringConstruction = false;
};

class TyLogBox final : public TyLogWindow {
 public:
  TyLogBox() : TyLogWindow(true, dirVertical) {}
  bool getIsBox() override { return true; }
};

Ref<IyDockHostGeometry> MWRule(Integer Min, Integer Preferred) { return New<CyDockHostGeometry>(Min, Preferred); }

class ManagedWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    StartWindowManager();
    Log = &Events;
    CyWindowManagerWindows& R = WindowManagerWindows();
    R.Groups().RegisterGroup(MakeGroupID(MWMainGroup), u"TyMain", NullGroupID(), MWRule(0, -1), MWRule(0, -1));
    R.Groups().RegisterGroup(MakeGroupID(MWBoxGroup), u"TyBox", MakeGroupID(MWMainGroup), MWRule(0, -1), MWRule(0, -1));
    R.Groups().RegisterGroup(MakeGroupID(MWToolGroup), u"TyTool", MakeGroupID(MWBoxGroup), MWRule(0, 200),
                             MWRule(21, 200));
    R.RegisterClass(u"TyMain", [] { return MakeManagedWindow<TyLogWindow>(true, dirHorizontal); });
    R.RegisterClass(u"TyBox", [] { return MakeManagedWindow<TyLogBox>(); });
    R.RegisterClass(u"TyTool", [] { return MakeManagedWindow<TyLogWindow>(); });
    R.RegisterWindow(MakeWindowID(MWMainID), MakeGroupID(MWMainGroup));
  }
  void TearDown() override {
    Log = nullptr;
    StopWindowManager();
  }
  CyWindowManagerWindows& R() { return WindowManagerWindows(); }
  TyLogWindow* Main() {
    if (!R().getWindows(MakeWindowID(MWMainID))) R().Show(MakeWindowID(MWMainID), false);
    return static_cast<TyLogWindow*>(AsWindow(R().getWindows(MakeWindowID(MWMainID))));
  }
  TyLogWindow* Make(const char16_t* Group) {
    return static_cast<TyLogWindow*>(AsWindow(R().CreateWindow(MakeGroupID(Group))));
  }
  std::vector<std::string> Events;
};

TEST_F(ManagedWindow, EventsRunInTheirOrderOnce) {
  TyLogWindow* M = Main();
  EXPECT_TRUE(M->MainDuringConstruction);
  EXPECT_TRUE(M->getIsMainWindow());
  Events.clear();
  TyLogWindow* W = Make(MWToolGroup);
  // A later window has the null id while it is made: not the main window.
  EXPECT_FALSE(W->MainDuringConstruction);
  EXPECT_FALSE(W->getIsMainWindow());
  // A later window belongs to the main window (above it, below the
  // dialogs), not to the layer above every window.
  EXPECT_FALSE(W->StayOnTop());
  EXPECT_EQ(W->TransientOwner(), static_cast<TForm*>(M));
  EXPECT_EQ(M->TransientOwner(), nullptr);
  EXPECT_EQ(Events, (std::vector<std::string>{"Create"}));
  EXPECT_EQ(W->getGeometry2D()->getGeometryY()->getMin(), 21);

  Events.clear();
  R().Show(W->getWindowID(), false);
  EXPECT_TRUE(W->getIsFloating());
  EXPECT_EQ(Events, (std::vector<std::string>{"ActionManager", "Models", "ViewImages", "MenuBar", "Popups",
                                              "ReadSettings", "Show"}));
  Events.clear();
  R().Hide(W->getWindowID());
  R().Show(W->getWindowID(), false);
  EXPECT_EQ(Events, (std::vector<std::string>{"Hide", "Show"}));

  // Closing runs the two close events once; destroying a closed window
  // runs only its destroy event.
  Events.clear();
  W->CloseWindow();
  W->CloseWindow();
  EXPECT_EQ(Events, (std::vector<std::string>{"WriteSettings", "Close"}));
  Events.clear();
  R().DestroyWindow(R().getWindows(W->getWindowID()));
  EXPECT_EQ(Events, (std::vector<std::string>{"Hide", "Destroy"}));

  // Never shown: closing runs nothing.
  TyLogWindow* Never = Make(MWToolGroup);
  Events.clear();
  Never->CloseWindow();
  EXPECT_TRUE(Events.empty());
}

TEST_F(ManagedWindow, DockedWindowOpensWhenItShowsInItsHost) {
  TyLogWindow* M = Main();
  TyLogWindow* Box = Make(MWBoxGroup);
  TyLogWindow* W = Make(MWToolGroup);
  M->ListFrame->DockWindow(Box, 0);
  Events.clear();
  Box->ListFrame->DockWindow(W, 0);
  // Docked without its events; they run when it shows in its host.
  EXPECT_FALSE(W->getIsFloating());
  EXPECT_TRUE(W->getIsOpen());
  EXPECT_EQ(Events.back(), "Show");
  EXPECT_EQ(W->getParentWindow(), Box);
  EXPECT_EQ(Box->getParentWindow(), M);
  EXPECT_EQ(W->getChildIndex(), 1);
  EXPECT_TRUE(SameID(W->Docked().ParentWindowID, Box->getWindowID()));
  EXPECT_EQ(M->getChildWindowIDs().size(), 1u);
  // A box's frame works through the registry's form calls too.
  EXPECT_TRUE(Box->getHasFrame());
  EXPECT_EQ(Box->getFrameDockHostCount(), 3);
  EXPECT_FALSE(W->getHasFrame());
}

// Where a hidden window comes back, from its recorded neighbours and the
// windows now in the frame.
TEST_F(ManagedWindow, RealizeFindsTheGapFromTheRecordedSiblings) {
  TyLogWindow* M = Main();
  TyLogWindow* Box = Make(MWBoxGroup);
  M->ListFrame->DockWindow(Box, 0);
  TyLogWindow *A = Make(MWToolGroup), *B = Make(MWToolGroup), *C = Make(MWToolGroup), *D = Make(MWToolGroup),
              *E = Make(MWToolGroup);
  TyLogWindow* X = Make(MWToolGroup);
  auto IDs = [](std::initializer_list<TyLogWindow*> L) {
    Ref<IyWindowManagerWindowIDs> List = New<CyWindowManagerWindowIDs>();
    for (TyLogWindow* W : L) List->InsertAtEnd(W->getWindowID());
    return List;
  };
  struct Case {
    std::vector<TyLogWindow*> InFrame;
    std::initializer_list<TyLogWindow*> Previous, Next;
    size_t At;  // X's place among the windows of the frame
  } Cases[] = {
      {{A, B, C, D}, {A, B, C}, {D}, 3},  // right after C
      {{A, B, D}, {A, B, C}, {D}, 2},     // C gone: right after B
      {{D, E}, {A, B, C}, {E}, 1},        // none before: right before E
      {{D}, {A, B, C}, {}, 1},            // nor after: at the end
      {{D}, {A, B, C}, {E}, 0},           // next ones gone too: first
      {{A, B}, {}, {B}, 0},               // no previous ones: first
  };
  for (const Case& K : Cases) {
    for (TyWindow* W : std::vector<TyWindow*>(Box->ListFrame->Windows)) {
      W->SetVisible(false);
      Box->ListFrame->Undock(W);
    }
    for (TyLogWindow* W : K.InFrame) Box->ListFrame->DockWindow(W, Box->getFrameDockHostCount() - 1);
    X->Docked() = TyDockedRecord{Box->getWindowID(), IDs(K.Previous), IDs(K.Next)};
    X->setIsFloating(false);
    X->ShowDockOrFloat();
    ASSERT_EQ(X->getParentWindow(), Box);
    EXPECT_EQ(X->getChildIndex(), static_cast<Integer>(2 * K.At + 1)) << "case at " << K.At;
    // The record now names the live neighbours.
    EXPECT_EQ(X->getPreviousSiblingWindowIDs()->getCount(), static_cast<Integer>(K.At));
  }
}

// Records naming each other as parents, or a parent never made, leave
// nothing to dock into: the window comes back floating, and showing it
// ends.
TEST_F(ManagedWindow, RealizeStopsAtACycleAndFloatsInstead) {
  Main();
  TyLogWindow* Box1 = Make(MWBoxGroup);
  TyLogWindow* Box2 = Make(MWBoxGroup);
  TyLogWindow* W = Make(MWToolGroup);
  Box1->Docked().ParentWindowID = Box2->getWindowID();
  Box2->Docked().ParentWindowID = Box1->getWindowID();
  W->Docked().ParentWindowID = Box1->getWindowID();
  R().Show(W->getWindowID(), false);
  EXPECT_TRUE(W->Visible());
  EXPECT_TRUE(W->getIsFloating());
  EXPECT_EQ(W->Parent(), nullptr);

  // Never docked: shown floating.
  TyLogWindow* Fresh = Make(MWToolGroup);
  Fresh->setIsFloating(false);
  R().Show(Fresh->getWindowID(), false);
  EXPECT_TRUE(Fresh->getIsFloating());
  EXPECT_TRUE(Fresh->Visible());
}

// A hidden box comes back with its window; toggling moves a visible window
// between its frame and the screen, back to the same place.
TEST_F(ManagedWindow, HiddenBoxComesBackAndToggleReturnsToTheSamePlace) {
  TyLogWindow* M = Main();
  TyLogWindow* Other = Make(MWBoxGroup);
  TyLogWindow* Box = Make(MWBoxGroup);
  M->ListFrame->DockWindow(Other, 0);
  M->ListFrame->DockWindow(Box, 2);
  TyLogWindow* W = Make(MWToolGroup);
  Box->ListFrame->DockWindow(W, 0);
  // The window and then its box leave (the box's frame hides an empty box).
  W->SetVisible(false);
  Box->ListFrame->Undock(W);
  Box->SetVisible(false);
  M->ListFrame->Undock(Box);
  R().Show(W->getWindowID(), true);
  EXPECT_EQ(W->getParentWindow(), Box);
  EXPECT_EQ(Box->getParentWindow(), M);
  EXPECT_EQ(Box->getChildIndex(), 3);

  // Docked to floating and back.
  W->ToggleDockOrFloat();
  EXPECT_TRUE(W->getIsFloating());
  EXPECT_EQ(W->Parent(), nullptr);
  EXPECT_TRUE(W->Visible());
  W->setIsFloating(true);
  // Hidden: nothing to toggle.
  W->SetVisible(false);
  W->ToggleDockOrFloat();
  EXPECT_FALSE(W->Visible());
  R().Show(W->getWindowID(), false);
  W->ToggleDockOrFloat();
  EXPECT_FALSE(W->getIsFloating());
  EXPECT_EQ(W->getParentWindow(), Box);
  EXPECT_EQ(W->getChildIndex(), 1);
}

TEST_F(ManagedWindow, CanDockRefusesDropsBesideItselfAndFollowsTheGroups) {
  TyLogWindow* M = Main();
  TyLogWindow* Box = Make(MWBoxGroup);
  M->ListFrame->DockWindow(Box, 0);
  TyLogWindow *A = Make(MWToolGroup), *B = Make(MWToolGroup), *C = Make(MWToolGroup);
  for (TyLogWindow* W : {A, B, C}) Box->ListFrame->DockWindow(W, Box->getFrameDockHostCount() - 1);
  // B sits at 3: the gaps 2 and 4 beside it change nothing.
  struct {
    Integer Index;
    bool Allowed;
  } Cases[] = {{0, true}, {2, false}, {4, false}, {6, true}};
  for (const auto& K : Cases) EXPECT_EQ(Box->CanDock(B, K.Index), K.Allowed) << K.Index;
  // The groups decide: boxes into the main window, tool windows into
  // boxes, nothing into a tool window.
  Ref<IyWindowManagerGroup> Extra;
  EXPECT_TRUE(M->CanDock(Box, Extra));
  EXPECT_FALSE(Extra);
  EXPECT_FALSE(M->CanDock(B, Extra));
  EXPECT_FALSE(B->CanDock(Box, Extra));
  // The only child of a box beside its own box.
  TyLogWindow* Box2 = Make(MWBoxGroup);
  M->ListFrame->DockWindow(Box2, 2);
  TyLogWindow* Alone = Make(MWToolGroup);
  Box2->ListFrame->DockWindow(Alone, 0);
  EXPECT_FALSE(M->CanDock(Alone, Box2->getChildIndex() + 1));
  EXPECT_FALSE(M->CanDock(Alone, Box2->getChildIndex() - 1));
}

TEST_F(ManagedWindow, UpdateGeometryTakesTheHostSizeAlongTheAxis) {
  TyLogWindow* M = Main();
  TyLogWindow* Box = Make(MWBoxGroup);
  M->ListFrame->DockWindow(Box, 0);
  TyLogWindow* W = Make(MWToolGroup);
  Box->ListFrame->DockWindow(W, 0);
  W->SetBounds(0, 0, 260, 310);
  Box->UpdateChildGeometries();
  // A vertical frame: the height rule takes the host's height.
  EXPECT_EQ(W->getGeometry2D()->getGeometryY()->getPreferred(), 310);
  EXPECT_EQ(W->getGeometry2D()->getGeometryX()->getPreferred(), 200);
  // A flexible rule stays flexible.
  Box->SetBounds(0, 0, 500, 400);
  M->UpdateChildGeometries();
  EXPECT_EQ(Box->getGeometry2D()->getGeometryX()->getPreferred(), -1);
}

// Two screens: "Left" (96 DPI, primary) and "Right" (144 DPI). A window
// recorded on Right comes back there at its recorded place and size; one
// recorded on a monitor that is gone comes back maximized on the primary.
TEST_F(ManagedWindow, FloatingPlaceComesBackOnItsMonitor) {
  Main();
  TyLogWindow* W = Make(MWToolGroup);
  W->Floating() = TyFloatingRecord{u"Right", u"Normal", 100, 50, 600, 300};
  W->setIsFloating(true);
  R().Show(W->getWindowID(), false);
  EXPECT_EQ(W->Monitor().Name, u"Right");
  EXPECT_EQ(W->Left(), 1024 + 100);
  EXPECT_EQ(W->Top(), 50);
  EXPECT_EQ(W->Width(), 600);
  EXPECT_EQ(W->Height(), 300);
  EXPECT_EQ(W->WindowState(), wsNormal);
  // Moves of the visible window are recorded relative to its monitor.
  W->SetBounds(1024 + 120, 60, 600, 300);
  EXPECT_EQ(W->Floating().Monitor, u"Right");
  EXPECT_EQ(W->Floating().WindowLeft, 120);
  EXPECT_EQ(W->Floating().WindowTop, 60);

  TyLogWindow* Gone = Make(MWToolGroup);
  Gone->Floating() = TyFloatingRecord{u"Unplugged", u"Normal", 10, 10, 300, 200};
  Gone->setIsFloating(true);
  R().Show(Gone->getWindowID(), false);
  EXPECT_EQ(Gone->WindowState(), wsMaximized);
  EXPECT_TRUE(Gone->Monitor().Primary);
}

}  // namespace
