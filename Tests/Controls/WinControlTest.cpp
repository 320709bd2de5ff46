// The control bases: themed border, colour groups, re-creation, focus
// rules, the wrapper, and the owner-drawn control's message table.
#include <gtest/gtest.h>

#include <climits>
#include <QCoreApplication>
#include <QInputMethodEvent>

#include "Controls/Form_y.h"
#include "Controls/WinControlW_y.h"
#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/WindowInternal_y.h"
#include "Support/RecordingUIHost.h"
#include "System/Exceptions_y.h"

namespace {

// A control with the edit theme's border when it names the class.
class TyBordered : public TWinControlW {
 public:
  using TWinControlW::TWinControlW;
  String ThemeName = u"EDIT";
  Integer Creations = 0;
  String getNCThemeDataName() override { return ThemeName; }
  Ref<IyThemeRendererThemeDetails> getNCThemeDetails() override {
    return MakeThemeDetails(EP_EDITBORDER_NOSCROLL, ETS_NORMAL);
  }

 protected:
  void CreateWnd() override {
    TWinControlW::CreateWnd();
    ++Creations;
  }
};

struct TyFormFixture : ::testing::Test {
  TyForm Form{nullptr};
  void SetUp() override { Form.SetBounds(50, 50, 400, 300); }
  template <typename T>
  T* Add(TWinControl* Parent, TRect R) {
    auto* C = new T(&Form);
    C->SetParent(Parent);
    C->SetBounds(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
    return C;
  }
};

using WinControlVirtual = TyFormFixture;

TEST_F(WinControlVirtual, BorderNeedsStyleThemeNameAndDetails) {
  auto* With = Add<TyBordered>(&Form, {0, 0, 100, 30});
  auto* Without = Add<TyBordered>(&Form, {0, 40, 100, 70});
  Without->ThemeName.clear();
  Form.HandleNeeded();
  With->setBorderStyle(bsSingle);
  Without->setBorderStyle(bsSingle);
  EXPECT_EQ(With->ClientRect(), (TRect{0, 0, 96, 26})) << "an edge of 2 on every side (Ctl3D)";
  EXPECT_EQ(Without->ClientRect(), (TRect{0, 0, 100, 30})) << "no theme class: no border";
  With->setCtl3D(false);
  EXPECT_EQ(With->ClientRect(), (TRect{0, 0, 98, 28})) << "a plain border of 1";
}

TEST_F(WinControlVirtual, BorderStyleRecreatesOnlyOnChangeAndTheFlagStays) {
  auto* C = Add<TyBordered>(&Form, {0, 0, 100, 30});
  Form.HandleNeeded();
  EXPECT_EQ(C->Creations, 1);
  EXPECT_FALSE(C->getIsRecreatingWindow());
  C->setBorderStyle(bsNone);
  EXPECT_EQ(C->Creations, 1);
  C->setBorderStyle(bsSingle);
  EXPECT_EQ(C->Creations, 2);
  EXPECT_TRUE(C->HandleAllocated());
  EXPECT_TRUE(C->getIsRecreatingWindow()) << "true for good after the first re-creation";
}

TEST_F(WinControlVirtual, ColourGroupSwitchShowsAtTheNextGetter) {
  auto* C = Add<TWinControlW>(&Form, {0, 0, 10, 10});
  const TColor A = C->getNormalBackgroundColor();
  EXPECT_EQ(A, GetColorManager()->getGroups(colGroupA)->getNormalBackgroundColor());
  C->setColorGroup(colGroupB);
  EXPECT_EQ(C->getNormalBackgroundColor(), GetColorManager()->getGroups(colGroupB)->getNormalBackgroundColor());
  // Dark mode shows at once, nothing cached.
  C->setColorGroup(colGroupA);
  SetThemeDarkMode(true);
  const TColor Dark = C->getNormalBackgroundColor();
  SetThemeDarkMode(false);
  EXPECT_NE(Dark, A);
}

TEST_F(WinControlVirtual, CanFocusNeedsAFormAndAShownEnabledChain) {
  auto* Panel = Add<TWinControlW>(&Form, {0, 0, 200, 200});
  auto* Edit = Add<TWinControlW>(Panel, {0, 0, 50, 20});
  auto* Other = Add<TWinControlW>(Panel, {0, 30, 50, 50});  // two children: no container rule
  (void)Other;
  EXPECT_TRUE(Edit->CanFocus());
  Panel->SetVisible(false);
  EXPECT_FALSE(Edit->CanFocus());
  Panel->SetVisible(true);
  Panel->SetEnabled(false);
  EXPECT_FALSE(Edit->CanFocus());
  Panel->SetEnabled(true);
  Form.SetVisible(false);
  EXPECT_TRUE(Edit->CanFocus()) << "the form itself is not tested";
  TWinControlW Loose(nullptr);
  EXPECT_FALSE(Loose.CanFocus());
}

class TyWrapper : public TWinControlWrapper {
 public:
  using TWinControlWrapper::TWinControlWrapper;
  bool FixedHeight = false;
  TWinControl* CreateWinControl() override {
    auto* Inner = new TWinControlW(this);
    Inner->SetParent(this);
    Inner->SetBounds(0, 0, 80, 21);
    return Inner;
  }
  bool getHeightFixedByFont() override { return FixedHeight; }
};

TEST_F(WinControlVirtual, WrapperPassesItsPropertiesToTheInnerControlOneWay) {
  auto* W = new TyWrapper(&Form);
  W->Construct();
  W->SetParent(&Form);
  W->SetBounds(10, 10, 120, 40);
  Form.HandleNeeded();
  TWinControl* Inner = W->getWinControl();
  EXPECT_EQ(Inner->BoundsRect(), (TRect{0, 0, 120, 40})) << "the inner control fills the client area";
  W->SetEnabled(false);
  EXPECT_FALSE(Inner->GetEnabled());
  TFont F;
  F.setHeight(-20);
  W->setFont(F);
  EXPECT_EQ(Inner->Font().getHeight(), -20);
  W->setVisible(false);
  EXPECT_FALSE(Inner->Visible());
  W->setVisible(true);
  Inner->SetEnabled(true);
  EXPECT_FALSE(W->GetEnabled()) << "nothing flows back";
  Inner->SetVisible(false);
  EXPECT_TRUE(W->Visible());
  EXPECT_FALSE(W->CanFocus());
}

TEST_F(WinControlVirtual, WrapperWithFontFixedHeightKeepsTheInnerHeight) {
  auto* W = new TyWrapper(&Form);
  W->FixedHeight = true;
  W->Construct();
  W->SetParent(&Form);
  W->SetBounds(10, 10, 120, 90);
  EXPECT_EQ(W->Height(), 21);
  Form.HandleNeeded();
  W->SetBounds(10, 10, 120, 90);
  EXPECT_EQ(W->Height(), 21);
  EXPECT_EQ(W->getWinControl()->BoundsRect(), (TRect{0, 0, 120, 21}));
}

// The owner-drawn control with every event logged.
class TyLogged : public TWinControlW {
 public:
  using TWinControlW::TWinControlW;
  std::vector<std::string> Log;
  Integer Paints = 0;
  void KeyPressEvent(const String& Text) override { Log.push_back("press " + std::to_string(Text[0])); }
  void MouseMoveEvent(Integer X, Integer Y, TShiftState) override {
    Log.push_back("move " + std::to_string(X) + "," + std::to_string(Y));
  }
  void MouseWheelEvent(Integer, Integer, TShiftState, Integer Count) override {
    Log.push_back("wheel " + std::to_string(Count));
  }
  void PopupMenuEvent(Integer X, Integer Y) override {
    Log.push_back("popup " + std::to_string(X) + "," + std::to_string(Y));
  }
  void PaintFGEvent() override { ++Paints; }
};

using WinControlW = TyFormFixture;

TEST_F(WinControlW, CharactersPassTheModifierFilter) {
  auto* C = Add<TyLogged>(&Form, {0, 0, 100, 30});
  Form.HandleNeeded();
  struct Case {
    const char* Name;
    WPARAM Code;
    TShiftState Shift;
    UINT Msg;
    const char* Expected;
    LRESULT Result;
  } Cases[] = {
      {"letter", 'a', 0, WM_CHAR, "press 97", 0},
      {"enter without modifiers", 13, 0, WM_CHAR, "press 13", 0},
      {"backspace", 8, 0, WM_CHAR, "", 0},
      {"escape", 27, 0, WM_CHAR, "", 0},
      {"ctrl+A control character", 1, ssCtrl, WM_CHAR, "", 0},
      {"alt alone", 'x', ssAlt, WM_CHAR, "", 0},
      {"AltGr (ctrl and alt)", '@', ssCtrl | ssAlt, WM_CHAR, "press 64", 0},
      {"unichar probe", 0xFFFF, 0, WM_UNICHAR, "", 1},
      {"unichar outside the BMP", 0x1F600, 0, WM_UNICHAR, "press 55357", 0},
  };
  for (const Case& K : Cases) {
    C->Log.clear();
    SetInputShiftState(K.Shift);
    EXPECT_EQ(C->Perform(K.Msg, K.Code, 0), K.Result) << K.Name;
    EXPECT_EQ(C->Log.empty() ? std::string() : C->Log[0], K.Expected) << K.Name;
  }
  SetInputShiftState(0);
}

TEST_F(WinControlW, SameMousePositionReportsOnce) {
  auto* C = Add<TyLogged>(&Form, {0, 0, 100, 30});
  Form.HandleNeeded();
  InjectMouse(C, 2, 0, TPoint{5, 6});
  InjectMouse(C, 2, 0, TPoint{5, 6});
  InjectMouse(C, 2, 0, TPoint{6, 6});
  EXPECT_EQ(C->Log, (std::vector<std::string>{"move 5,6", "move 6,6"}));
  EXPECT_EQ(C->XMouse(), 6);
}

TEST_F(WinControlW, WheelCountsFollowTheLinesSetting) {
  auto* C = Add<TyLogged>(&Form, {0, 0, 100, 30});
  Form.SetBounds(50, 50, 400, 300);
  Form.Show();
  struct Case {
    Integer Lines, Delta;
    const char* Expected;
  } Cases[] = {
      {3, 120, "wheel 3"},
      {3, -60, "wheel -1"},
      {3, 240, "wheel 6"},
      {3, 40, "wheel 1"},
      {-1, -120, "wheel -2147483647"},
      {-1, 120, "wheel 2147483647"},
  };
  for (const Case& K : Cases) {
    C->Log.clear();
    SetWheelScrollLines(K.Lines);
    InjectWheel(C, K.Delta, TPoint{5, 5});
    EXPECT_EQ(C->Log.empty() ? std::string() : C->Log[0], K.Expected) << K.Lines << " " << K.Delta;
  }
  SetWheelScrollLines(0);
}

TEST_F(WinControlW, ContainerPassesFocusToItsOnlyChild) {
  auto* Shell = Add<TWinControlW>(&Form, {0, 0, 100, 30});
  auto* Edit = Add<TWinControlW>(Shell, {0, 0, 100, 30});
  Form.HandleNeeded();
  EXPECT_FALSE(Shell->CanFocus());
  Shell->SetFocus();
  EXPECT_EQ(FocusedControl(), Edit);
  EXPECT_TRUE(Shell->Focused());
  Shell->SetEnabled(false);
  EXPECT_FALSE(Edit->GetEnabled());
}

TEST_F(WinControlW, ChildrenCoveringTheClientAreaMeanNoOwnPaint) {
  auto* Covered = Add<TyLogged>(&Form, {0, 0, 100, 30});
  auto* Left = Add<TWinControlW>(Covered, {0, 0, 50, 30});
  auto* Right = Add<TWinControlW>(Covered, {50, 0, 100, 30});
  Right->SetVisible(false);  // hidden children still count
  (void)Left;
  auto* Open = Add<TyLogged>(&Form, {0, 40, 100, 70});
  Add<TWinControlW>(Open, {0, 0, 50, 30});
  Form.HandleNeeded();
  Covered->Invalidate();
  Covered->Update();
  Open->Invalidate();
  Open->Update();
  EXPECT_EQ(Covered->Paints, 0);
  EXPECT_EQ(Open->Paints, 1);
}

TEST_F(WinControlW, PaintErrorsAreSwallowed) {
  struct TyFailing : TyLogged {
    using TyLogged::TyLogged;
    void PaintFGEvent() override { throw QuillException(u"paint"); }
  };
  RecordingUIHost Host;
  auto* C = Add<TyFailing>(&Form, {0, 0, 100, 30});
  Form.HandleNeeded();
  C->Invalidate();
  EXPECT_NO_THROW(C->Update());
  EXPECT_TRUE(Host.Messages.empty());
}

TEST_F(WinControlW, DragStartsOnlyWithDataAndPastTheThreshold) {
  auto* C = Add<TyLogged>(&Form, {0, 0, 100, 60});
  Form.HandleNeeded();
  // Presses far apart in time, so none is a double click.
  uint64_t Time = 1000000;
  auto Mouse = [&](Integer Kind, Integer Button, TPoint P) { InjectMouse(C, Kind, Button, P, Time += 10000); };
  Mouse(0, 1, TPoint{10, 10});
  EXPECT_FALSE(C->getIsPendingOLEActiveDragDrop()) << "no text and no URL: nothing pending";
  EXPECT_EQ(GetCapture(), nullptr);
  Mouse(1, 1, TPoint{10, 10});

  std::vector<std::string> Events;
  C->OnDragOLECollectClipData = [](TWinControlW*, Integer, Integer, IyClipData* D) { D->AddText(u"payload"); };
  C->OnDragOLEStart = [&](TWinControlW*, Integer X, Integer, IyClipData* D) {
    const String Text = D->getText();
    Events.push_back("start " + std::to_string(X) + " " + std::string(Text.begin(), Text.end()));
  };
  C->OnDragOLEEnd = [&](TWinControlW*, Integer, Integer, IyClipData*, TyDragDropActionType A) {
    Events.push_back("end " + std::to_string(A));
  };
  SetDragLoop([&](IDataObject*, IDropSource*, DWORD, DWORD* Effect) {
    Events.push_back("drag");
    *Effect = DROPEFFECT_MOVE;
    return DRAGDROP_S_DROP;
  });
  const Integer T = DragThreshold();
  Mouse(0, 1, TPoint{10, 10});
  EXPECT_TRUE(C->getIsPendingOLEActiveDragDrop());
  EXPECT_EQ(GetCapture(), C->Handle());
  Mouse(2, 0, TPoint{10 + T, 10});
  EXPECT_TRUE(Events.empty()) << "exactly the threshold does not start";
  EXPECT_TRUE(C->Log.empty()) << "moves are swallowed while pending";
  Mouse(2, 0, TPoint{10 + T + 1, 10});
  EXPECT_EQ(Events, (std::vector<std::string>{"start " + std::to_string(10 + T + 1) + " payload", "drag", "end 2"}));
  EXPECT_FALSE(C->getIsPendingOLEActiveDragDrop());
  EXPECT_EQ(GetCapture(), nullptr);
  Mouse(1, 1, TPoint{10 + T + 1, 10});
  SetDragLoop(nullptr);

  // A release before the threshold ends the pending state and the capture.
  Mouse(0, 1, TPoint{10, 10});
  Mouse(1, 1, TPoint{11, 10});
  EXPECT_FALSE(C->getIsPendingOLEActiveDragDrop());
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WinControlW, DropHandlerRecreatesTheWindowKeepingItsText) {
  auto* C = Add<TyLogged>(&Form, {0, 0, 100, 30});
  Form.HandleNeeded();
  C->SetText(u"kept");
  C->setOnDragDropEvent([](TWinControlW*, IyDragDropEvent*, bool& Accept) { Accept = true; });
  EXPECT_TRUE(C->getIsRecreatingWindow());
  EXPECT_EQ(C->Text(), u"kept");
  ASSERT_TRUE(RegisteredDropTarget(C->Handle()));
  bool Accept = false;
  RegisteredDropTarget(C->Handle())->DragDrop(nullptr, Accept);
  EXPECT_TRUE(Accept);
  C->setOnDragDropEvent(nullptr);
  EXPECT_FALSE(RegisteredDropTarget(C->Handle()));
}

TEST_F(WinControlW, TeardownNeverRaisesWhenRevokingFails) {
  auto* C = Add<TyLogged>(&Form, {0, 0, 100, 30});
  C->OnDragDropEvent = [](TWinControlW*, IyDragDropEvent*, bool&) {};
  Form.HandleNeeded();
  ASSERT_TRUE(RegisteredDropTarget(C->Handle()));
  RevokeDragDrop(C->Handle());  // the platform forgot it: revoking now fails
  EXPECT_NO_THROW(C->DestroyHandle());
  EXPECT_FALSE(C->DropTarget());
}

TEST_F(WinControlW, PopupMenusOpenAtTheRightPlace) {
  auto* C = Add<TyLogged>(&Form, {20, 30, 120, 90});
  Form.Show();
  TPopupMenu Menu;
  std::vector<TPoint> Shown;
  Menu.OnPopup = [&](Integer X, Integer Y) { Shown.push_back(TPoint{X, Y}); };
  C->SetPopupMenu(&Menu);
  struct TyPlain : TWinControlW {
    using TWinControlW::TWinControlW;
  };
  auto* P = Add<TyPlain>(&Form, {200, 30, 300, 90});
  P->SetPopupMenu(&Menu);
  Form.HandleNeeded();
  // The release: client coordinates, the menu at their screen position.
  InjectMouse(P, 0, 2, TPoint{7, 8});
  InjectMouse(P, 1, 2, TPoint{7, 8});
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Shown[0], P->TWinControl::ClientToScreen(TPoint{7, 8}));
  // The context-menu message: a screen position, converted once.
  const TPoint S = C->TWinControl::ClientToScreen(TPoint{7, 8});
  C->Perform(WM_CONTEXTMENU, 0, MakeLParam(S.X, S.Y));
  C->Perform(WM_CONTEXTMENU, 0, MakeLParam(-1, -1));
  EXPECT_EQ(C->Log, (std::vector<std::string>{"popup 7,8", "popup 0,0"}));
}

}  // namespace

namespace {

class TyComposing : public TWinControlW {
 public:
  using TWinControlW::TWinControlW;
  std::vector<String> Composed;
  std::vector<String> Pressed;
  void IMECompositionEvent(const String& Text) override { Composed.push_back(Text); }
  void KeyPressEvent(const String& Text) override { Pressed.push_back(Text); }
};

TEST(WinControlWInput, ACommittedCompositionArrivesOnce) {
  TyForm Form(nullptr);
  auto* C = new TyComposing(&Form);
  C->SetParent(&Form);
  C->SetBounds(0, 0, 100, 30);
  Form.Show();
  C->SetFocus();
  QInputMethodEvent Commit;
  Commit.setCommitString(QString::fromUtf16(u"\u65e5\u672c"));
  QCoreApplication::sendEvent(C->Handle()->Widget, &Commit);
  C->Perform(WM_IME_CHAR, 0x65e5, 0);
  EXPECT_EQ(C->Composed, (std::vector<String>{u"\u65e5\u672c"}));
  EXPECT_TRUE(C->Pressed.empty());
}

}  // namespace
