// The edit link over the own combo box: Alt+Down drops the list, Down
// moves in it, Enter commits the chosen item and edits the same cell again;
// with the list closed Enter commits and moves, Up and Down move between
// rows, Tab and Escape cancel (Escape leaves the dialog open); the control
// goes cleanly when the owner ends the edit.
#include <gtest/gtest.h>

#include "EditLinkTestSupport.h"

namespace {

TEST(ComboBoxWEditLink, ChosenFromTheListByAltDownDownAndEnter) {
  TyEditGrid G;
  G.ComboW = true;
  G.Tree->SetFocusedNode(G.Row(0));
  G.Tree->SetFocusedColumn(1);
  LinkPress(Qt::Key_F2);
  ASSERT_EQ(G.Editing(), "0,1");
  TComboBoxW* C = G.CurrentComboW->getComboBoxW();
  EXPECT_EQ(FocusedControl(), C->getEditW());
  EXPECT_EQ(Narrow(C->getText()), "value0");
  EXPECT_EQ(C->getStyle(), boxDropDown);
  EXPECT_FALSE(C->getShowFocusRect());
  EXPECT_EQ(C->BoundsRect().Left, G.Tree->GetDisplayRect(G.Row(0), 1, false).Left + 4);

  LinkPress(Qt::Key_Down, Qt::AltModifier);
  ASSERT_TRUE(C->getDropped());
  LinkPress(Qt::Key_Down);
  LinkPress(Qt::Key_Down);
  EXPECT_EQ(G.Editing(), "0,1") << "Down moves in the open list";
  EXPECT_EQ(Narrow(C->getText()), "green");
  LinkPress(Qt::Key_Return, 0, u"\r");
  EXPECT_EQ(G.Values[0], "green");
  ASSERT_EQ(G.Editing(), "0,1") << "the same cell is edited again";
  EXPECT_NE(G.CurrentComboW->getComboBoxW(), nullptr);
  EXPECT_FALSE(G.CurrentComboW->getComboBoxW()->getDropped());
  EXPECT_EQ(FocusedControl(), G.CurrentComboW->getComboBoxW()->getEditW());

  // List closed: Down commits and moves to the next row; Enter too.
  LinkType(u"blue");
  LinkPress(Qt::Key_Down);
  EXPECT_EQ(G.Values[0], "blue");
  ASSERT_EQ(G.Editing(), "1,1");
  LinkType(u"red");
  LinkPress(Qt::Key_Return, 0, u"\r");
  EXPECT_EQ(G.Values[1], "red");
  ASSERT_EQ(G.Editing(), "2,1");
  LinkPress(Qt::Key_Up);
  ASSERT_EQ(G.Editing(), "1,1");
  EXPECT_EQ(G.Log, (std::vector<std::string>{"new text 0,1 green", "new text 0,1 blue", "new text 1,1 red"}));
}

TEST(ComboBoxWEditLink, TabAndEscapeCancelOpenOrClosedAndTheDialogStaysOpen) {
  struct TyCase {
    const char* Name;
    int Key;
    std::u16string Text;
    bool Drop;
  };
  for (const TyCase& K :
       {TyCase{"Tab", Qt::Key_Tab, u"\t", false}, TyCase{"Tab, list open", Qt::Key_Tab, u"\t", true},
        TyCase{"Escape", Qt::Key_Escape, u"\x1b", false}, TyCase{"Escape, list open", Qt::Key_Escape, u"\x1b", true}}) {
    SCOPED_TRACE(K.Name);
    TyEditGrid G;
    G.ComboW = true;
    ASSERT_TRUE(G.Tree->EditNode(G.Row(2), 1));
    LinkType(u"gr");
    TComboBoxW* C = G.CurrentComboW->getComboBoxW();
    EXPECT_EQ(Narrow(C->getText()), "green") << "typing completes from the items";
    if (K.Drop) LinkPress(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(C->getDropped(), K.Drop);
    LinkPress(K.Key, 0, K.Text);
    EXPECT_EQ(G.Values[2], "value2");
    EXPECT_EQ(G.Editing(), "none");
    EXPECT_EQ(G.FocusedCell(), "2,1");
    EXPECT_EQ(FocusedControl(), G.Tree);
    EXPECT_FALSE(G.Form.Closed);
    EXPECT_TRUE(G.Log.empty());
  }
}

TEST(ComboBoxWEditLink, FocusLossAndTheOwnersEndCommitAndTheFilterReachesTheBox) {
  TyEditGrid G;
  G.ComboW = true;
  ASSERT_TRUE(G.Tree->EditNode(G.Row(0), 1));
  std::vector<Integer> Positions;
  G.CurrentComboW->setOnFilter([&](TWinControlW* Sender, Integer Position, Char Ch, bool& Accept) {
    EXPECT_EQ(Sender, G.CurrentComboW->getComboBoxW());
    Positions.push_back(Position);
    Accept = Ch != 'x';
  });
  LinkType(u"axb");
  EXPECT_EQ(Narrow(G.CurrentComboW->getComboBoxW()->getText()), "ab");
  EXPECT_EQ(Positions.size(), 3u);
  G.Other->SetFocus();
  ProcessMessages();
  DrainMainThreadQueue();
  EXPECT_EQ(G.Values[0], "ab");
  EXPECT_EQ(G.Editing(), "none");
  EXPECT_EQ(FocusedControl(), G.Other);

  // The owner ends the edit while the box has the focus; an unchanged text
  // is not written.
  ASSERT_TRUE(G.Tree->EditNode(G.Row(1), 1));
  ASSERT_EQ(FocusedControl(), G.CurrentComboW->getComboBoxW()->getEditW());
  EXPECT_TRUE(G.Tree->EndEditNode());
  DrainMainThreadQueue();
  EXPECT_EQ(G.Editing(), "none");
  EXPECT_EQ(FocusedControl(), G.Tree);
  EXPECT_EQ(G.Log, (std::vector<std::string>{"new text 0,1 ab"}));
}

}  // namespace
