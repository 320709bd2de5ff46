// Dock sites: manual docking and floating with their events, the drag of a
// docked window by its caption (threshold, preview, Escape, either button's
// release, floating at the docked size), the drag of a floating window by
// its own frame's caption (every button over that frame as over a client),
// the double click that floats, and the notifications of a docked window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Docking/Docking_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Hints_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/KeyHooks_y.h"
#include "Platform/Gui/WindowInternal_y.h"
#include "System/Utf_y.h"

namespace {

constexpr Integer CaptionH = 20;

std::vector<std::string>& Log() {
  static std::vector<std::string> L;
  return L;
}

// A manager that keeps a caption band above the docked control.
class TCaptionTree : public TDockTree {
 public:
  using TDockTree::TDockTree;
  void AdjustDockRect(TWinControl*, TRect& Rect) override { Rect.Top += CaptionH; }
};

// The drag object records what the drag asks of it.
class TRecordingDrag : public TDragDockObject {
 public:
  using TDragDockObject::TDragDockObject;
  void DrawDragDockImage() override {
    ++Draws;
    Log().push_back("draw");
  }
  // A docked window about to float takes its caption band along.
  void AdjustDockRect(TRect) override {
    if (Control()->Parent()) DockRect.Top -= CaptionH;
  }
  void WndProc(TMessage& M) override {
    if (M.Msg == WM_LBUTTONUP || M.Msg == WM_RBUTTONUP) Log().push_back("release");
    TDragDockObject::WndProc(M);
  }
  Integer Draws = 0;
};

class TDockableForm : public TForm, public TDockClient {
 public:
  using TForm::TForm;
  TDragDockObject* DoStartDock(TWinControl* Self) override {
    Log().push_back("start");
    return new TRecordingDrag(Self);
  }
  void DoEndDock(TDockSite* Target, bool Cancelled) override {
    Log().push_back(Cancelled ? "end cancelled"
                    : Target  ? "end docked " + CharToUTF8Lenient(Target->Name)
                              : "end floated");
  }
};

// A form with two dock sites side by side, each 300 x 300, at (100, 100).
struct TDockFixture {
  TForm Host{nullptr};
  TDockSite* Left;
  TDockSite* Right;
  TDockableForm Tool{nullptr};

  TDockFixture() {
    Log().clear();
    Host.SetBounds(100, 100, 600, 300);
    Left = MakeSite(u"Left", 0);
    Right = MakeSite(u"Right", 300);
    Host.Show();
    Tool.SetBounds(900, 100, 200, 150);
    Tool.SetCaption(u"Tool");
    Tool.Show();
  }
  ~TDockFixture() {
    CancelDockDrag();
    if (HostDockSite(&Tool)) ManualFloat(&Tool, TRect{0, 0, 10, 10});
  }
  TDockSite* MakeSite(StringView Name, Integer X) {
    auto* S = new TDockSite(&Host);
    S->Name = String(Name);
    S->SetParent(&Host);
    S->SetBounds(X, 0, 300, 300);
    S->SetDockManager(std::make_unique<TCaptionTree>(S));
    S->OnDockDrop = [](TDockSite* Sender, TDragDockObject* Source, Integer, Integer) {
      Log().push_back("drop " + CharToUTF8Lenient(Sender->Name) + (Source ? " by drag" : ""));
    };
    S->OnUnDock = [this](TDockSite* Sender, TWinControl*, TDockSite* Target, bool& Allow) {
      Log().push_back("undock " + CharToUTF8Lenient(Sender->Name) + " to " +
                      (Target ? CharToUTF8Lenient(Target->Name) : "float"));
      Allow = !RefuseUndock;
    };
    return S;
  }
  // Presses a second apart (no double clicks) unless Double.
  void Mouse(TWinControl* C, Integer Kind, Integer Button, TPoint P, bool Double = false) {
    static uint64_t Clock = 1000000;
    Clock += Double ? 10 : 1000;
    InjectMouse(C, Kind, Button, P, Clock);
  }
  bool RefuseUndock = false;
};

TEST(Docking, ManualDockAndFloatRaiseTheSitesEvents) {
  TDockFixture F;
  ASSERT_TRUE(ManualDock(&F.Tool, F.Left));
  EXPECT_EQ(HostDockSite(&F.Tool), F.Left);
  EXPECT_EQ(F.Left->DockClient(), &F.Tool);
  // The caption band stays above the docked window; the floating size is
  // kept to float at again.
  EXPECT_EQ(F.Tool.BoundsRect(), (TRect{0, CaptionH, 300, 300}));
  EXPECT_EQ(F.Tool.UndockWidth, 200);
  EXPECT_EQ(F.Tool.UndockHeight, 150);

  // A full site takes nothing else.
  TDockableForm Other(nullptr);
  EXPECT_FALSE(ManualDock(&Other, F.Left));

  ASSERT_TRUE(ManualDock(&F.Tool, F.Right));
  EXPECT_EQ(F.Left->DockClient(), nullptr);
  EXPECT_EQ(HostDockSite(&F.Tool), F.Right);

  // A site that refuses to let the window go keeps it.
  F.RefuseUndock = true;
  EXPECT_FALSE(ManualFloat(&F.Tool, TRect{50, 60, 250, 210}));
  EXPECT_EQ(HostDockSite(&F.Tool), F.Right);
  F.RefuseUndock = false;

  ASSERT_TRUE(ManualFloat(&F.Tool, TRect{50, 60, 250, 210}));
  EXPECT_EQ(HostDockSite(&F.Tool), nullptr);
  EXPECT_EQ(F.Tool.Parent(), nullptr);
  EXPECT_EQ(F.Tool.BoundsRect(), (TRect{50, 60, 250, 210}));
  EXPECT_TRUE(F.Tool.Showing());
  const std::vector<std::string> Want{"drop Left", "undock Left to Right", "drop Right", "undock Right to float",
                                      "undock Right to float"};
  EXPECT_EQ(Log(), Want);
}

TEST(Docking, ADragByTheCaptionMovesAWindowToAnotherSite) {
  TDockFixture F;
  ASSERT_TRUE(ManualDock(&F.Tool, F.Left));
  Log().clear();

  // A press on the caption waits for the platform's drag distance: a move
  // of that many pixels is not a drag, one more is.
  const Integer T = DragThreshold();
  F.Mouse(F.Left, 0, 1, TPoint{50, 10});
  EXPECT_TRUE(DockDragPending());
  F.Mouse(F.Left, 2, 0, TPoint{50 + T, 10 + T});
  EXPECT_EQ(DockDragObject(), nullptr);
  F.Mouse(F.Left, 2, 0, TPoint{50 + T + 1, 10});
  ASSERT_NE(DockDragObject(), nullptr);
  auto* D = static_cast<TRecordingDrag*>(DockDragObject());
  // Still over its own site (which takes it: no site refuses here).
  EXPECT_EQ(D->DragTarget, F.Left);

  // Over the other site the preview is that site's client area (screen).
  F.Mouse(F.Left, 2, 0, TPoint{400, 100});
  EXPECT_EQ(D->DragTarget, F.Right);
  EXPECT_EQ(D->DockRect, (TRect{400, 100, 700, 400}));
  const Integer Draws = D->Draws;
  // A move that changes nothing draws nothing.
  F.Mouse(F.Left, 2, 0, TPoint{401, 100});
  EXPECT_EQ(D->Draws, Draws);

  // The right button's release drops as the left one's does.
  F.Mouse(F.Left, 1, 2, TPoint{401, 100});
  F.Mouse(F.Left, 1, 1, TPoint{401, 100});
  EXPECT_EQ(DockDragObject(), nullptr);
  EXPECT_FALSE(DockDragPending());
  EXPECT_EQ(HostDockSite(&F.Tool), F.Right);
  const std::vector<std::string> Want{
      "start", "draw", "draw", "release", "undock Left to Right", "drop Right by drag", "end docked Right"};
  EXPECT_EQ(Log(), Want);
}

// Of the sites under the pointer the smallest takes the drag; a site inside
// the dragged window itself never does; the site the pointer leaves is told
// so.
TEST(Docking, TheSmallestSiteUnderThePointerTakesTheDragButNeverOneInsideTheWindow) {
  TDockFixture F;
  TDockSite* Inner = F.MakeSite(u"Inner", 0);
  Inner->SetParent(F.Right);
  Inner->SetBounds(50, 50, 100, 100);
  // A site of the tool window's own (it would hold the window in itself).
  TDockSite* Own = new TDockSite(&F.Tool);
  Own->Name = u"Own";
  Own->SetParent(&F.Tool);
  Own->SetBounds(0, 0, 200, 150);
  std::vector<std::string> States;
  F.Right->OnDockOver = [&](TDockSite*, TDragDockObject*, Integer, Integer, TDragState State, bool& Accept) {
    States.push_back(State == dsDragEnter ? "enter" : State == dsDragLeave ? "leave" : "move");
    Accept = true;
  };
  ASSERT_TRUE(ManualDock(&F.Tool, F.Left));
  const Integer T = DragThreshold();
  F.Mouse(F.Left, 0, 1, TPoint{50, 10});
  F.Mouse(F.Left, 2, 0, TPoint{50 + T + 1, 10});
  auto* D = static_cast<TRecordingDrag*>(DockDragObject());
  ASSERT_NE(D, nullptr);
  // Over the tool's own site (docked in Left, it fills Left's client area).
  F.Mouse(F.Left, 2, 0, TPoint{60, 60});
  EXPECT_EQ(D->DragTarget, F.Left) << "never a site inside the dragged window";
  F.Mouse(F.Left, 2, 0, TPoint{370, 100});
  EXPECT_EQ(D->DragTarget, Inner) << "the smaller of the two sites under the pointer";
  F.Mouse(F.Left, 2, 0, TPoint{320, 20});
  EXPECT_EQ(D->DragTarget, F.Right);
  F.Mouse(F.Left, 2, 0, TPoint{330, 20});
  F.Mouse(F.Left, 2, 0, TPoint{60, 60});
  EXPECT_EQ(D->DragTarget, F.Left);
  EXPECT_EQ(States, (std::vector<std::string>{"enter", "move", "leave"}));
  CancelDockDrag();
}

TEST(Docking, EscapeCancelsAndAReleaseOverNoSiteFloatsAtTheDockedSize) {
  TDockFixture F;
  ASSERT_TRUE(ManualDock(&F.Tool, F.Left));
  Log().clear();

  F.Mouse(F.Left, 0, 1, TPoint{50, 10});
  F.Mouse(F.Left, 2, 0, TPoint{400, 100});
  ASSERT_NE(DockDragObject(), nullptr);
  EXPECT_TRUE(RunKeyHooks(TyKeyHookEvent{VK_ESCAPE, 0, true, false, u""}));
  EXPECT_EQ(DockDragObject(), nullptr);
  F.Mouse(F.Left, 1, 1, TPoint{400, 100});
  EXPECT_EQ(HostDockSite(&F.Tool), F.Left);
  EXPECT_EQ(Log(), (std::vector<std::string>{"start", "draw", "end cancelled"}));
  Log().clear();

  // Past the host form: no site. The window floats at its docked size
  // (the undock size set to it, as the workbench's drag object does), the
  // pointer keeping its place on the window, the caption included.
  F.Tool.UndockWidth = F.Tool.Width();
  F.Tool.UndockHeight = F.Tool.Height();
  F.Mouse(F.Left, 0, 1, TPoint{50, 10});
  F.Mouse(F.Left, 2, 0, TPoint{800, 500});
  auto* D = static_cast<TRecordingDrag*>(DockDragObject());
  ASSERT_NE(D, nullptr);
  EXPECT_TRUE(D->Floating());
  // Grabbed at (50, 10 - 20) of the window, which is 300 x 280.
  const TRect Want{100 + 800 - 50, 100 + 500 + 10 - CaptionH, 100 + 800 - 50 + 300, 100 + 500 + 10 + 280};
  EXPECT_EQ(D->DockRect, Want);
  F.Mouse(F.Left, 1, 1, TPoint{800, 500});
  EXPECT_EQ(HostDockSite(&F.Tool), nullptr);
  EXPECT_EQ(F.Tool.BoundsRect(), Want);
  EXPECT_EQ(Log(), (std::vector<std::string>{"start", "draw", "release", "undock Left to float", "end floated"}));
}

TEST(Docking, AClickWithoutDragAndADoubleClickThatFloats) {
  TDockFixture F;
  ASSERT_TRUE(ManualDock(&F.Tool, F.Left));
  Log().clear();
  // Below the caption nothing starts.
  F.Mouse(F.Left, 0, 1, TPoint{50, 100});
  EXPECT_FALSE(DockDragPending());
  F.Mouse(F.Left, 1, 1, TPoint{50, 100});
  // A press and release on the caption is no drag.
  F.Mouse(F.Left, 0, 1, TPoint{50, 10});
  F.Mouse(F.Left, 1, 1, TPoint{50, 10}, true);
  EXPECT_FALSE(DockDragPending());
  EXPECT_TRUE(Log().empty());
  // The second press of a double click floats the window at its undock size.
  F.Mouse(F.Left, 0, 1, TPoint{50, 10}, true);
  F.Mouse(F.Left, 1, 1, TPoint{50, 10}, true);
  EXPECT_EQ(HostDockSite(&F.Tool), nullptr);
  EXPECT_EQ(F.Tool.Width(), 200);
  EXPECT_EQ(F.Tool.Height(), 150);
  EXPECT_EQ(Log(), (std::vector<std::string>{"undock Left to float"}));
}

// A floating window's own caption: the input translation's frame messages
// (screen positions) for a press there and the pointer's moves over the
// frame, then moves and releases over the sites' form.
TMessage CaptionPress(TPoint Screen) { return TMessage{WM_NCLBUTTONDOWN, HTCAPTION, MakeLParam(Screen.X, Screen.Y)}; }
bool FrameMouse(TWinControl& Window, UINT Msg, TPoint Screen) {
  return FilterMouseMessage(Msg, Screen, Window.Handle(), 0);
}

TEST(Docking, AFloatingWindowsCaptionDragsItIntoASite) {
  TDockFixture F;
  // Only a caption press of a floating dock client starts a drag.
  TForm Plain(nullptr);
  EXPECT_FALSE(DockDragFromCaption(&Plain, CaptionPress(TPoint{10, 10})));
  EXPECT_FALSE(DockDragFromCaption(&F.Tool, TMessage{WM_NCLBUTTONDOWN, HTLEFT, MakeLParam(900, 150)}));
  EXPECT_FALSE(DockDragPending());
  ASSERT_TRUE(DockDragFromCaption(&F.Tool, CaptionPress(TPoint{960, 110})));
  EXPECT_TRUE(DockDragPending());
  // The moves over its own frame pass the threshold as moves elsewhere do.
  const Integer T = DragThreshold();
  EXPECT_FALSE(FrameMouse(F.Tool, WM_NCMOUSEMOVE, TPoint{960 + T, 110}));
  EXPECT_EQ(DockDragObject(), nullptr);
  EXPECT_TRUE(FrameMouse(F.Tool, WM_NCMOUSEMOVE, TPoint{960 + T + 1, 110}));
  auto* D = static_cast<TRecordingDrag*>(DockDragObject());
  ASSERT_NE(D, nullptr);
  EXPECT_TRUE(D->Floating());
  EXPECT_EQ(D->DockRect, (TRect{900 + T + 1, 100, 1100 + T + 1, 250}));
  // Over a site its client area is the preview; the release docks there.
  F.Mouse(F.Left, 2, 0, TPoint{400, 100});
  EXPECT_EQ(D->DragTarget, F.Right);
  EXPECT_EQ(D->DockRect, (TRect{400, 100, 700, 400}));
  F.Mouse(F.Left, 1, 1, TPoint{400, 100});
  EXPECT_EQ(DockDragObject(), nullptr);
  EXPECT_EQ(HostDockSite(&F.Tool), F.Right);
  EXPECT_EQ(F.Tool.UndockWidth, 200);
  EXPECT_EQ(F.Tool.UndockHeight, 150);
  EXPECT_EQ(Log(),
            (std::vector<std::string>{"start", "draw", "draw", "release", "drop Right by drag", "end docked Right"}));
  // Docked, its frame's caption is no longer the handle (the site's is).
  EXPECT_FALSE(DockDragFromCaption(&F.Tool, CaptionPress(TPoint{410, 110})));
}

TEST(Docking, AFloatingWindowsCaptionClickedOrDroppedOverNoSite) {
  TDockFixture F;
  // A press and a release on the caption without a move is a click: the
  // release stays the window's and nothing moves.
  ASSERT_TRUE(DockDragFromCaption(&F.Tool, CaptionPress(TPoint{960, 110})));
  EXPECT_FALSE(FrameMouse(F.Tool, WM_NCLBUTTONUP, TPoint{960, 110}));
  EXPECT_FALSE(DockDragPending());
  EXPECT_EQ(F.Tool.BoundsRect(), (TRect{900, 100, 1100, 250}));
  // Dropped over no site, released over its own frame: it floats where the
  // preview showed, the pointer keeping its place on the window.
  ASSERT_TRUE(DockDragFromCaption(&F.Tool, CaptionPress(TPoint{960, 110})));
  EXPECT_TRUE(FrameMouse(F.Tool, WM_NCMOUSEMOVE, TPoint{1060, 160}));
  ASSERT_NE(DockDragObject(), nullptr);
  EXPECT_TRUE(FrameMouse(F.Tool, WM_NCLBUTTONUP, TPoint{1060, 160}));
  EXPECT_EQ(DockDragObject(), nullptr);
  EXPECT_EQ(HostDockSite(&F.Tool), nullptr);
  EXPECT_EQ(F.Tool.BoundsRect(), (TRect{1000, 150, 1200, 300}));
  EXPECT_TRUE(F.Tool.Showing());
  Log().clear();
  // Escape cancels: it stays where it stands.
  ASSERT_TRUE(DockDragFromCaption(&F.Tool, CaptionPress(TPoint{1060, 160})));
  F.Mouse(F.Left, 2, 0, TPoint{100, 100});
  ASSERT_NE(DockDragObject(), nullptr);
  EXPECT_TRUE(RunKeyHooks(TyKeyHookEvent{VK_ESCAPE, 0, true, false, u""}));
  F.Mouse(F.Left, 1, 1, TPoint{100, 100});
  EXPECT_EQ(HostDockSite(&F.Tool), nullptr);
  EXPECT_EQ(F.Tool.BoundsRect(), (TRect{1000, 150, 1200, 300}));
  EXPECT_EQ(Log(), (std::vector<std::string>{"start", "draw", "end cancelled"}));
}

// A floating dockable form with a frame of its own: a 20 px caption
// above its client area (none while docked), whose left press starts the
// drag as a floating window's caption does.
class TFramedForm : public TDockableForm {
 public:
  using TDockableForm::TDockableForm;
  void WndProc(TMessage& M) override {
    switch (M.Msg) {
      case WM_NCCALCSIZE:
        if (M.LParam && !Parent()) reinterpret_cast<TRect*>(M.LParam)->Top += CaptionH;
        return;
      case WM_NCHITTEST: {
        const TPoint P{static_cast<int16_t>(LoWord(static_cast<uint64_t>(M.LParam))),
                       static_cast<int16_t>(HiWord(static_cast<uint64_t>(M.LParam)))};
        M.Result = P.Y < Top() + CaptionH ? HTCAPTION : HTCLIENT;
        return;
      }
      case WM_NCLBUTTONDOWN:
        if (DockDragFromCaption(this, M)) return;
        break;
      default:
        break;
    }
    TDockableForm::WndProc(M);
  }
};

// The pointer as the platform reports it over the form (0 press, 1
// release, 2 move) at a screen point.
void PlatformMouse(TWinControl& Form, int Kind, Qt::MouseButton Button, TPoint Screen) {
  const QPoint G(Screen.X, Screen.Y), Local(Screen.X - Form.Left(), Screen.Y - Form.Top());
  MouseInput(Form.Handle(), Kind, Button, Local, G, Qt::NoModifier);
}

// A drag of a floating window by its caption, the pointer kept over the
// window's own frame: the right button's release there drops it (it floats
// where the preview showed) and a right or middle press there cancels it, as
// the same buttons do over a client; before the threshold a right release
// ends the pending drag.
TEST(Docking, EveryButtonOverAFloatingWindowsOwnFrameEndsItsDragAsElsewhere) {
  struct TyCase {
    const char* Name;
    int Kind;
    Qt::MouseButton Button;
    bool Moved;  // past the threshold first
    TRect Bounds;
    std::vector<std::string> Log;
  };
  const TRect Stays{900, 100, 1100, 250};
  const TyCase Cases[] = {
      {"right release",
       1,
       Qt::RightButton,
       true,
       TRect{1000, 105, 1200, 255},
       {"start", "draw", "release", "end floated"}},
      {"right press", 0, Qt::RightButton, true, Stays, {"start", "draw", "end cancelled"}},
      {"middle press", 0, Qt::MiddleButton, true, Stays, {"start", "draw", "end cancelled"}},
      {"right release before the threshold", 1, Qt::RightButton, false, Stays, {}},
  };
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Log().clear();
    TFramedForm Tool(nullptr);
    Tool.SetBounds(900, 100, 200, 150);
    Tool.Show();
    WindowFrameChanged(Tool.Handle());
    PlatformMouse(Tool, 0, Qt::LeftButton, TPoint{960, 110});
    ASSERT_TRUE(DockDragPending()) << "the caption press started no drag";
    if (C.Moved) {
      PlatformMouse(Tool, 2, Qt::NoButton, TPoint{1060, 115});
      ASSERT_NE(DockDragObject(), nullptr);
    }
    PlatformMouse(Tool, C.Kind, C.Button, TPoint{1060, 115});
    EXPECT_FALSE(DockDragPending());
    EXPECT_EQ(DockDragObject(), nullptr) << "the drag goes on";
    EXPECT_EQ(Tool.BoundsRect(), C.Bounds);
    EXPECT_EQ(Log(), C.Log);
    CancelDockDrag();
  }
}

TEST(Docking, AFreedDockedWindowLeavesItsSiteEmpty) {
  TDockFixture F;
  auto* Gone = new TDockableForm(nullptr);
  ASSERT_TRUE(ManualDock(Gone, F.Right));
  delete Gone;
  EXPECT_EQ(F.Right->DockClient(), nullptr);
  EXPECT_TRUE(ManualDock(&F.Tool, F.Right));
}

TEST(Docking, ADockedWindowTellsItsSiteOfTextAndVisibility) {
  TDockFixture F;
  ASSERT_TRUE(ManualDock(&F.Tool, F.Left));
  std::vector<LPARAM> Seen;
  TWinControl::TWndMethod Saved = F.Left->GetWindowProc();
  F.Left->SetWindowProc([&](TMessage& M) {
    if (M.Msg == CM_DOCKNOTIFICATION && M.WParam == reinterpret_cast<WPARAM>(&F.Tool)) Seen.push_back(M.LParam);
    Saved(M);
  });
  F.Tool.SetCaption(u"Renamed");
  F.Tool.SetVisible(false);
  EXPECT_EQ(Seen, (std::vector<LPARAM>{WM_SETTEXT, CM_VISIBLECHANGED}));
  // Floated, it tells the site nothing more.
  F.Tool.SetVisible(true);
  ASSERT_TRUE(ManualFloat(&F.Tool, TRect{0, 0, 100, 100}));
  Seen.clear();
  F.Tool.SetCaption(u"Again");
  EXPECT_TRUE(Seen.empty());
  F.Left->SetWindowProc(Saved);
}

}  // namespace
