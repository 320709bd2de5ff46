// The base edit link: the grid's protocol, the key tables of the edit and
// combo-box manners, focus loss, Escape inside a dialog, and edits ended
// from the editor's own key handler.
#include <gtest/gtest.h>

#include "EditLinkTestSupport.h"

namespace {

TEST(EditLink, PrepareBoundsBeginThenEndWritesOnlyAChangedText) {
  TyEditGrid G;
  ASSERT_TRUE(G.Tree->EditNode(G.Row(1), 1));
  TyCellEditor* E = G.Current->Editor();
  EXPECT_EQ(E->Parent(), G.Tree);
  EXPECT_FALSE(E->getCtl3D());
  EXPECT_TRUE(E->getWantTabs());
  EXPECT_EQ(E->getColorGroup(), colGroupA);
  EXPECT_EQ(E->getFont().getColor(), static_cast<TColor>(0xFF000008u)) << "the window-text colour";
  // The cell is x 120..280, y 18..36: the editor starts 4 pixels in.
  const TRect Cell = G.Tree->GetDisplayRect(G.Row(1), 1, false);
  EXPECT_EQ(E->BoundsRect().Left, Cell.Left + 4);
  EXPECT_EQ(E->BoundsRect().Top, Cell.Top);
  EXPECT_EQ(E->BoundsRect().Right, Cell.Right);
  EXPECT_EQ(E->BoundsRect().Bottom, Cell.Bottom);
  EXPECT_EQ(Narrow(E->Text()), "value1");
  EXPECT_TRUE(E->Focused());
  EXPECT_EQ(G.Current->GetBounds().Right, 0);
  // Ending with the text unchanged writes nothing.
  G.Tree->EndEditNode();
  EXPECT_TRUE(G.Log.empty());
  ASSERT_TRUE(G.Tree->EditNode(G.Row(1), 1));
  G.Current->Editor()->SetText(u"other");
  G.Tree->EndEditNode();
  EXPECT_EQ(G.Values[1], "other");
  EXPECT_EQ(G.Log.size(), 1u);
}

TEST(EditLink, TheBaseLeavesTheControlToItsSubclasses) {
  EXPECT_THROW(NewEditLink<CyEditLink>(colGroupA, false, false), EAbstractError);
}

// The edit manner's keys, typed through the platform's key path.
TEST(EditLink, EditKeysCommitAndMove) {
  struct Case {
    const char* Name;
    bool JumpHorz, JumpVert;
    Cardinal Row;
    TColumnIndex Column;
    int Key;
    uint32_t Mods;
    const char* Editing;  // after the key
    const char* Focused;
    const char* Value;  // the edited cell's text after the key
  };
  const Case Cases[] = {
      {"Enter moves down in the value column", false, true, 1, 1, Qt::Key_Return, 0, "2,1", "2,1", "x"},
      {"Tab moves down as well", false, true, 1, 1, Qt::Key_Tab, 0, "2,1", "2,1", "x"},
      {"Shift+Tab moves up", false, true, 1, 1, Qt::Key_Backtab, Qt::ShiftModifier, "0,1", "0,1", "x"},
      {"Enter without JumpVert ends on the cell", false, false, 1, 1, Qt::Key_Return, 0, "none", "1,1", "x"},
      {"Down moves even without JumpVert", false, false, 1, 1, Qt::Key_Down, 0, "2,1", "2,1", "x"},
      {"Up from the first row ends", false, false, 0, 1, Qt::Key_Up, 0, "none", "0,1", "x"},
      {"Enter on the last row ends there", false, true, 3, 1, Qt::Key_Return, 0, "none", "3,1", "x"},
      {"Enter in the name column jumps to the value", true, true, 2, 0, Qt::Key_Return, 0, "2,1", "2,1", "x"},
      {"Enter in the name column without JumpHorz ends", false, true, 2, 0, Qt::Key_Return, 0, "none", "2,0", "x"},
      {"Escape cancels", false, true, 1, 1, Qt::Key_Escape, 0, "none", "1,1", "old"},
  };
  for (const Case& C : Cases) {
    TyEditGrid G;
    G.JumpHorz = C.JumpHorz;
    G.JumpVert = C.JumpVert;
    (C.Column == 0 ? G.Names : G.Values)[C.Row] = "old";
    ASSERT_TRUE(G.Tree->EditNode(G.Row(C.Row), C.Column)) << C.Name;
    LinkType(u"x");
    LinkPress(C.Key, C.Mods, C.Key == Qt::Key_Return ? u"\r" : C.Key == Qt::Key_Tab ? u"\t" : u"");
    EXPECT_EQ(G.Editing(), C.Editing) << C.Name;
    EXPECT_EQ(G.FocusedCell(), C.Focused) << C.Name;
    EXPECT_EQ((C.Column == 0 ? G.Names : G.Values)[C.Row], C.Value) << C.Name;
    // The edit ended inside the editor's key handler: the focus is on a
    // live window (the next editor, or the tree).
    if (std::string(C.Editing) == "none") {
      EXPECT_EQ(FocusedControl(), G.Tree) << C.Name;
      EXPECT_TRUE(G.Tree->Selected(G.Tree->FocusedNode())) << C.Name;
    } else {
      EXPECT_EQ(FocusedControl(), G.Current->Editor()) << C.Name;
    }
    EXPECT_FALSE(G.Form.Closed) << C.Name;
  }
}

TEST(EditLink, EscapeKeepsTheDialogOpenAndTheCellAsItWas) {
  TyEditGrid G;
  ASSERT_TRUE(G.Tree->EditNode(G.Row(0), 1));
  LinkType(u"abc");
  LinkPress(Qt::Key_Escape, 0, u"\x1b");
  EXPECT_FALSE(G.Form.Closed);
  EXPECT_EQ(G.Values[0], "value0");
  EXPECT_FALSE(G.Tree->IsEditing());
  EXPECT_TRUE(G.Log.empty());
  // Without an edit, Escape reaches the dialog.
  LinkPress(Qt::Key_Escape, 0, u"\x1b");
  EXPECT_TRUE(G.Form.Closed);
}

TEST(EditLink, LosingTheFocusCommits) {
  TyEditGrid G;
  ASSERT_TRUE(G.Tree->EditNode(G.Row(2), 1));
  LinkType(u"typed");
  G.Other->SetFocus();
  ProcessMessages();
  DrainMainThreadQueue();
  EXPECT_EQ(G.Values[2], "typed");
  EXPECT_FALSE(G.Tree->IsEditing());
  EXPECT_EQ(FocusedControl(), G.Other) << "the focus stays where the user put it";
  EXPECT_EQ(G.FocusedCell(), "2,1");
}

TEST(EditLink, ComboKeysCancelCommitAndChooseFromTheList) {
  struct Case {
    const char* Name;
    std::vector<std::pair<int, uint32_t>> Keys;
    const char* Editing;
    const char* Value;
  };
  const Case Cases[] = {
      {"Tab cancels", {{Qt::Key_Tab, 0}}, "none", "value1"},
      {"Escape cancels", {{Qt::Key_Escape, 0}}, "none", "value1"},
      {"Enter commits and moves", {{Qt::Key_Return, 0}}, "2,1", "x"},
      {"Down without the list moves", {{Qt::Key_Down, 0}}, "2,1", "x"},
      {"Alt+Down, Down, Enter chooses and edits the cell again",
       {{Qt::Key_Down, Qt::AltModifier}, {Qt::Key_Down, 0}, {Qt::Key_Down, 0}, {Qt::Key_Return, 0}},
       "1,1",
       "green"},
      {"Tab with the list open closes it and cancels",
       {{Qt::Key_Down, Qt::AltModifier}, {Qt::Key_Tab, 0}},
       "none",
       "value1"},
  };
  for (const Case& C : Cases) {
    TyEditGrid G;
    G.Combo = true;
    ASSERT_TRUE(G.Tree->EditNode(G.Row(1), 1)) << C.Name;
    LinkType(u"x");
    for (auto [Key, Mods] : C.Keys)
      LinkPress(Key, Mods, Key == Qt::Key_Return ? u"\r" : Key == Qt::Key_Tab ? u"\t" : u"");
    EXPECT_EQ(G.Editing(), C.Editing) << C.Name;
    EXPECT_EQ(G.Values[1], C.Value) << C.Name;
    if (G.Tree->IsEditing()) {
      EXPECT_FALSE(G.Current->Editor()->DroppedDown) << C.Name;
      EXPECT_EQ(FocusedControl(), G.Current->Editor()) << C.Name;
    }
    EXPECT_FALSE(G.Form.Closed) << C.Name;
  }
}

// The edit that a key handler ends frees the editor only after the key's
// messages have run (the sanitizer build checks that nothing freed is
// touched), and the focus lands on the tree, never on the freed editor.
TEST(EditLink, AnEditEndedFromItsOwnKeyHandlerFreesItsEditorAfterwards) {
  TyEditGrid G(2);
  ASSERT_TRUE(G.Tree->EditNode(G.Row(1), 1));
  TWinControl* Old = G.Current->Editor();
  const Integer Before = G.Tree->ControlCount();
  LinkType(u"new");
  InjectKey(LinkQtKey(Qt::Key_Return, 0, u"\r"));  // key down, then the character
  EXPECT_FALSE(G.Tree->IsEditing());
  EXPECT_EQ(FocusedControl(), G.Tree);
  EXPECT_EQ(G.Tree->ControlCount(), Before - 1) << "the editor left the tree at once";
  EXPECT_FALSE(Old->Visible());
  EXPECT_GE(PendingMainThreadRoutines(), 1);
  DrainMainThreadQueue();
  EXPECT_EQ(G.Values[1], "new");
  EXPECT_EQ(G.FocusedCell(), "1,1");
}

TEST(EditLink, FreeingTheTreeWhileEditingLeavesNothingBehind) {
  auto G = std::make_unique<TyEditGrid>();
  ASSERT_TRUE(G->Tree->EditNode(G->Row(0), 1));
  // The form's end takes the focus from the editor inside its own message:
  // the edit is committed and the editor freed once the loop runs.
  G.reset();
  DrainMainThreadQueue();
  EXPECT_EQ(PendingMainThreadRoutines(), 0);
}

}  // namespace
