// The themed tree grid on a real X server with a window manager: a grid of
// a million rows expanded by a click on a button, scrolled by the wheel,
// Page Down and Ctrl+End, and a value cell edited in place (typed, Tab to
// the next, Enter commits, the owner's NewText gets it), and a combo cell
// chosen by Alt+Down, Down and Enter. Screenshots in the
// light and the dark look are kept (TreeGridDisplay-*.ppm in the working
// folder) for people to look at.
#include <gtest/gtest.h>

#include <atomic>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <thread>

#include "Coloring/ColoringManager_y.h"
#include "Coloring/LookOnlyColoring.h"
#include "Controls/Form_y.h"
#include "Controls/Widgets/ComboBoxW_y.h"
#include "Controls/Widgets/EditLink_y.h"
#include "Controls/Widgets/VirtualStringTreeEx_y.h"
#include "DisplayInput.h"
#include "DisplayServer.h"
#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/WindowInternal_y.h"
#include "Support/ProgramDriver.h"
#include "Support/TempFolder.h"
#include "System/MainThreadDispatcher_y.h"

namespace {

using namespace std::chrono_literals;

bool GridLoopFor(const std::function<bool()>& Done, int Seconds = 10) {
  const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
  while (!Done()) {
    if (std::chrono::steady_clock::now() > End) return false;
    ProcessMessages();
    DrainMainThreadQueue();
    usleep(2000);
  }
  return true;
}

std::string GridNarrow(const String& S) { return std::string(S.begin(), S.end()); }

class TreeGridDisplay : public TyWindowManagerSuite<TreeGridDisplay> {
 protected:
  void SetUp() override {
    if (DisplayName().empty()) GTEST_SKIP() << "no Xvfb";
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "no xdotool";
    // The runner's own colouring manager comes back after the test.
    Saved = GetColoringManager();
    Look = New<TyLookOnlyColoringManager>();
    SetColoringManager(Look);
    // The edit links' edit controls paint with the editor colours.
    SetEditorColoringSource(New<TyLookOnlyEditorColoringSource>(Look));
    ResetEditorColoring();
    ReleaseThemeRenderer();
    Form = std::make_unique<TyForm>(nullptr);
    Form->SetBorderStyle(bsNoneForm);
    Form->SetBounds(100, 80, 520, 420);
    Tree = new TVirtualStringTreeEx(Form.get());
    Tree->SetParent(Form.get());
    Tree->SetBounds(0, 0, 520, 420);
    Tree->Header().AddColumn(u"Name", 220);
    Tree->Header().AddColumn(u"Value", 200);
    Tree->Header().AutoSizeIndex = 1;
    Tree->Header().SetOptions(hoVisible | hoAutoResize);
    Tree->PaintOptions = toShowButtons | toShowRoot | toThemeAware | toHotTrack | toShowVertGridLines;
    Tree->SelectionOptions = toExtendedFocus | toFullRowSelect;
    Tree->MiscOptions |= toEditable;
    Tree->OnInitNode = [](TVirtualStringTree*, PVirtualNode P, PVirtualNode N, TVirtualNodeInitStates& S) {
      if (!P && N->Index % 10 == 0) S |= ivsHasChildren;
    };
    Tree->OnInitChildren = [](TVirtualStringTree*, PVirtualNode, Cardinal& Count) { Count = 3; };
    Tree->OnGetText = [this](TVirtualStringTree*, PVirtualNode N, TColumnIndex C, TVSTTextType, String& S) {
      const bool Child = N->Parent != Tree->RootNode();
      const std::string Key =
          std::to_string(Child ? N->Parent->Index : N->Index) + (Child ? "." + std::to_string(N->Index) : "");
      if (C == 1 && Edited.count(Key)) {
        S = Edited[Key];
        return;
      }
      const std::string T = (C == 0 ? "item " : "value ") + Key;
      S = String(T.begin(), T.end());
    };
    Tree->OnNewText = [this](TVirtualStringTree*, PVirtualNode N, TColumnIndex, const String& T) {
      const bool Child = N->Parent != Tree->RootNode();
      Edited[std::to_string(Child ? N->Parent->Index : N->Index) + (Child ? "." + std::to_string(N->Index) : "")] = T;
      NewTexts.push_back(GridNarrow(T));
    };
    // The value of row 5 is chosen from a list; the others are typed.
    Tree->OnCreateEditor = [this](TVirtualStringTree*, PVirtualNode N, TColumnIndex, Ref<IVTEditLink>& Link) {
      if (N->Parent == Tree->RootNode() && N->Index == 5) {
        Ref<CyComboBoxWEditLink> L = NewEditLink<CyComboBoxWEditLink>(colGroupA, false, true);
        for (const Char* Item : {u"red", u"green", u"blue"}) L->getComboBoxW()->ItemsAdd(Item);
        Combo = L.get();
        Link = L;
        return;
      }
      Link = NewEditLink<CyEditWEditLink>(colGroupA, false, true);
    };
    Tree->SetRootNodeCount(1000000);
    ASSERT_TRUE(ShowAndActivate(*Form, GridLoopFor));
    Tree->SetFocus();
  }
  void TearDown() override {
    Form.reset();
    DrainMainThreadQueue();
    SetColoringManager(Saved);
    ResetEditorColoring();
    ReleaseThemeRenderer();
    SetThemeDarkMode(false);
  }
  // A screen point of the tree's client area.
  std::vector<std::string> MoveTo(Integer X, Integer Y) {
    const TPoint P = Tree->ClientToScreen(TPoint{X, Y});
    return {"mousemove", "--sync", std::to_string(P.X), std::to_string(P.Y)};
  }
  void SwitchLook(bool Dark) {
    Look->Dark = Dark;
    SetThemeDarkMode(Dark);
    GetThemeRenderer()->UpdateDarkMode();
    ResetEditorColoring();
    // The owner chooses the grid's colours for the look.
    Tree->SetColor(Dark ? RGB(30, 30, 30) : static_cast<TColor>(0xFF000005u));
    Tree->Font().setColor(Dark ? RGB(230, 230, 230) : 0);
    Tree->FontChanged();
    Tree->SetColors(vtcHeaderColor, Dark ? RGB(45, 45, 48) : static_cast<TColor>(0xFF00000Fu));
    Tree->SetColors(vtcHeaderFontColor, Dark ? RGB(230, 230, 230) : 0);
    GridLoopFor([] { return false; }, 1);
  }
  Ref<IyColoringManager> Saved;
  Ref<TyLookOnlyColoringManager> Look;
  std::unique_ptr<TyForm> Form;
  TVirtualStringTreeEx* Tree = nullptr;
  std::map<std::string, String> Edited;
  std::vector<std::string> NewTexts;
  CyComboBoxWEditLink* Combo = nullptr;  // the last combo link made
};

TEST_F(TreeGridDisplay, AMillionRowsExpandedByAClickScrolledByWheelPageDownAndCtrlEnd) {
  const Integer Row = Tree->DefaultNodeHeight(), Top = Tree->RowsTop();
  // The button of the first row (it has children), then the wheel.
  TyInputScript Click({MoveTo(Tree->Indent() / 2, Top + Row / 2), {"click", "1"}});
  ASSERT_TRUE(GridLoopFor([&] { return Click.Done() && Tree->Expanded(Tree->GetFirst()); }))
      << "the click on the button did not expand the first row";
  GridLoopFor([] { return false; }, 1);
  SaveScreen("TreeGridDisplay-expanded-light.ppm");
  const Int64 Before = Tree->OffsetY();
  TyInputScript Wheel({MoveTo(200, 200), {"click", "5"}, {"click", "5"}, {"click", "5"}});
  ASSERT_TRUE(GridLoopFor([&] { return Wheel.Done() && Tree->OffsetY() > Before; }));
  GridLoopFor([] { return false; }, 1);
  EXPECT_EQ(Tree->OffsetY() - Before, 3 * WheelScrollLines() * Row);
  // Page Down and Ctrl+End.
  TyInputScript Keys({{"key", "Next"}, {"key", "ctrl+End"}});
  ASSERT_TRUE(GridLoopFor([&] { return Keys.Done() && Tree->FocusedNode() && Tree->FocusedNode()->Index == 999999u; }))
      << "Ctrl+End did not reach the last row";
  EXPECT_EQ(Keys.Failures(), 0);
  EXPECT_EQ(Tree->OffsetY(), Tree->RootTotalHeight() - Tree->RowsHeight());
  for (bool Dark : {false, true}) {
    SwitchLook(Dark);
    SaveScreen(std::string("TreeGridDisplay-end-") + (Dark ? "dark" : "light") + ".ppm");
  }
  EXPECT_LT(Tree->NodesInitialised(), 200) << "only the rows shown were initialised";
}

TEST_F(TreeGridDisplay, AValueCellIsEditedInPlace) {
  // The value column of the second row, F2, typed text, Tab to the next
  // row, Enter commits it (and moves on: the grid jumps down).
  TyInputScript Keys({{"key", "ctrl+Home"},
                      {"key", "Down"},
                      {"key", "Right"},
                      {"key", "F2"},
                      {"type", "abc"},
                      {"key", "Tab"},
                      {"type", "xyz"},
                      {"key", "Return"}});
  ASSERT_TRUE(GridLoopFor([&] { return Keys.Done() && NewTexts.size() == 2; })) << "the owner did not get both texts";
  EXPECT_EQ(Keys.Failures(), 0);
  EXPECT_EQ(NewTexts[0], "abc");
  EXPECT_EQ(NewTexts[1], "xyz");
  GridLoopFor([] { return false; }, 1);
  // Enter committed and moved the edit to the next row's value.
  ASSERT_TRUE(Tree->IsEditing());
  EXPECT_EQ(Tree->EditingNode()->Index, 3u);
  EXPECT_EQ(Tree->EditColumn(), 1);
  EXPECT_NE(FocusedControl(), static_cast<TWinControl*>(Tree)) << "the new editor has the keys";
  Tree->CancelEditNode();
  EXPECT_EQ(FocusedControl(), static_cast<TWinControl*>(Tree));
  for (bool Dark : {false, true}) {
    SwitchLook(Dark);
    // An edit open for the picture.
    Tree->EditNode(Tree->ChildAt(nullptr, 3), 1);
    GridLoopFor([] { return false; }, 1);
    SaveScreen(std::string("TreeGridDisplay-edit-") + (Dark ? "dark" : "light") + ".ppm");
    Tree->CancelEditNode();
  }
}

TEST_F(TreeGridDisplay, AComboCellIsChosenByAltDownDownAndEnter) {
  TyInputScript Keys({{"key", "ctrl+Home"},
                      {"key", "Down"},
                      {"key", "Down"},
                      {"key", "Down"},
                      {"key", "Down"},
                      {"key", "Down"},
                      {"key", "Right"},
                      {"key", "F2"},
                      {"key", "alt+Down"},
                      {"key", "Down"},
                      {"key", "Down"},
                      {"key", "Return"}});
  ASSERT_TRUE(GridLoopFor([&] { return Keys.Done() && NewTexts.size() == 1; })) << "the owner did not get the choice";
  EXPECT_EQ(Keys.Failures(), 0);
  EXPECT_EQ(NewTexts[0], "green");
  GridLoopFor([] { return false; }, 1);
  // Enter with the list open commits and edits the same cell again.
  ASSERT_TRUE(Tree->IsEditing());
  EXPECT_EQ(Tree->EditingNode()->Index, 5u);
  EXPECT_EQ(Tree->EditColumn(), 1);
  ASSERT_TRUE(Combo);
  EXPECT_FALSE(Combo->getComboBoxW()->getDropped());
  EXPECT_EQ(FocusedControl(), static_cast<TWinControl*>(Combo->getComboBoxW()->getEditW()));
  for (bool Dark : {false, true}) {
    SwitchLook(Dark);
    // The list open for the picture.
    TyInputScript Drop(std::vector<std::vector<std::string>>{{"key", "alt+Down"}});
    ASSERT_TRUE(GridLoopFor([&] { return Drop.Done() && Combo->getComboBoxW()->getDropped(); }));
    GridLoopFor([] { return false; }, 1);
    SaveScreen(std::string("TreeGridDisplay-combo-") + (Dark ? "dark" : "light") + ".ppm");
    // Escape closes the list and cancels the edit.
    TyInputScript Cancel(std::vector<std::vector<std::string>>{{"key", "Escape"}});
    ASSERT_TRUE(GridLoopFor([&] { return Cancel.Done() && !Tree->IsEditing(); }));
    EXPECT_EQ(NewTexts.size(), 1u);
    if (!Dark) {
      TyInputScript Again(std::vector<std::vector<std::string>>{{"key", "F2"}});
      ASSERT_TRUE(GridLoopFor([&] { return Again.Done() && Tree->IsEditing(); }));
    }
  }
}

}  // namespace
