// The edit link over the own edit control: F2 starts it on the focused
// cell, typed text replaces the selected cell text, Tab and Enter commit
// and move, Escape cancels, the character filter reaches the control.
#include <gtest/gtest.h>

#include "Controls/Widgets/EditW_y.h"
#include "EditLinkTestSupport.h"

namespace {

TEST(EditWEditLink, F2TypeTabEnterCommitAndEscapeCancels) {
  TyEditGrid G;
  G.EditW = true;
  G.Tree->SetFocusedNode(G.Row(0));
  G.Tree->SetFocusedColumn(1);
  LinkPress(Qt::Key_F2);
  ASSERT_EQ(G.Editing(), "0,1");
  TEditW* E = G.CurrentEditW->getEditW();
  EXPECT_EQ(FocusedControl(), E);
  EXPECT_EQ(Narrow(E->getText()), "value0");
  EXPECT_EQ(E->getSelLength(), 6) << "the cell text starts selected";
  EXPECT_EQ(E->getBorderStyle(), bsSingle);
  EXPECT_FALSE(E->getUseAnimation());
  const TRect Cell = G.Tree->GetDisplayRect(G.Row(0), 1, false);
  EXPECT_EQ(E->BoundsRect().Left, Cell.Left + 4);

  // Typing replaces the selection; Tab commits and edits the next value.
  LinkType(u"first");
  LinkPress(Qt::Key_Tab, 0, u"\t");
  EXPECT_EQ(G.Values[0], "first");
  ASSERT_EQ(G.Editing(), "1,1");
  EXPECT_EQ(FocusedControl(), G.CurrentEditW->getEditW());
  EXPECT_EQ(Narrow(G.CurrentEditW->getEditW()->getText()), "value1");

  // Enter commits and moves on as well.
  LinkType(u"second");
  LinkPress(Qt::Key_Return, 0, u"\r");
  EXPECT_EQ(G.Values[1], "second");
  ASSERT_EQ(G.Editing(), "2,1");

  // Escape keeps the cell's text and the dialog open.
  LinkType(u"dropped");
  LinkPress(Qt::Key_Escape, 0, u"\x1b");
  EXPECT_EQ(G.Values[2], "value2");
  EXPECT_EQ(G.Editing(), "none");
  EXPECT_EQ(G.FocusedCell(), "2,1");
  EXPECT_EQ(FocusedControl(), G.Tree);
  EXPECT_FALSE(G.Form.Closed);
  EXPECT_EQ(G.Log, (std::vector<std::string>{"new text 0,1 first", "new text 1,1 second"}));

  // Enter on the last row commits and leaves it focused and selected.
  G.Tree->SetFocusedNode(G.Row(3));
  LinkPress(Qt::Key_F2);
  ASSERT_EQ(G.Editing(), "3,1");
  LinkType(u"last");
  LinkPress(Qt::Key_Return, 0, u"\r");
  EXPECT_EQ(G.Values[3], "last");
  EXPECT_EQ(G.Editing(), "none");
  EXPECT_EQ(G.FocusedCell(), "3,1");
  EXPECT_TRUE(G.Tree->Selected(G.Row(3)));
  EXPECT_EQ(FocusedControl(), G.Tree);
}

TEST(EditWEditLink, UnchangedTextIsNotWrittenAndFocusLossCommits) {
  TyEditGrid G;
  G.EditW = true;
  ASSERT_TRUE(G.Tree->EditNode(G.Row(1), 1));
  LinkPress(Qt::Key_Tab, 0, u"\t");
  EXPECT_TRUE(G.Log.empty()) << "the same text is not written back";
  ASSERT_EQ(G.Editing(), "2,1");
  LinkType(u"kept");
  G.Other->SetFocus();
  ProcessMessages();
  DrainMainThreadQueue();
  EXPECT_EQ(G.Values[2], "kept");
  EXPECT_EQ(G.Editing(), "none");
  EXPECT_EQ(FocusedControl(), G.Other);
}

// The owner ends or cancels the edit while the edit control has the
// focus: the control goes without calling back into its link, and the tree
// gets the focus.
TEST(EditWEditLink, EndedOrCancelledByTheOwnerWhileTheEditorHasTheFocus) {
  TyEditGrid G;
  G.EditW = true;
  ASSERT_TRUE(G.Tree->EditNode(G.Row(0), 1));
  ASSERT_EQ(FocusedControl(), G.CurrentEditW->getEditW());
  LinkType(u"gone");
  EXPECT_TRUE(G.Tree->CancelEditNode());
  DrainMainThreadQueue();
  EXPECT_EQ(G.Values[0], "value0");
  EXPECT_EQ(G.Editing(), "none");
  EXPECT_EQ(FocusedControl(), G.Tree);

  ASSERT_TRUE(G.Tree->EditNode(G.Row(1), 1));
  ASSERT_EQ(FocusedControl(), G.CurrentEditW->getEditW());
  LinkType(u"kept");
  EXPECT_TRUE(G.Tree->EndEditNode());
  DrainMainThreadQueue();
  EXPECT_EQ(G.Values[1], "kept");
  EXPECT_EQ(G.Editing(), "none");
  EXPECT_EQ(FocusedControl(), G.Tree);
  EXPECT_EQ(G.Log, (std::vector<std::string>{"new text 1,1 kept"}));
}

TEST(EditWEditLink, TheFilterReachesTheEditControl) {
  TyEditGrid G;
  G.EditW = true;
  ASSERT_TRUE(G.Tree->EditNode(G.Row(0), 1));
  std::vector<Integer> Positions;
  G.CurrentEditW->setOnFilter([&](TWinControlW* Sender, Integer Position, Char Ch, bool& Accept) {
    EXPECT_EQ(Sender, G.CurrentEditW->getEditW());
    Positions.push_back(Position);
    Accept = !(Ch >= '0' && Ch <= '9');
  });
  EXPECT_TRUE(G.CurrentEditW->getOnFilter());
  LinkType(u"a1b2");
  EXPECT_EQ(Narrow(G.CurrentEditW->getEditW()->getText()), "ab");
  EXPECT_EQ(Positions.size(), 4u);
  G.CurrentEditW->setOnFilter(nullptr);
  LinkType(u"3");
  EXPECT_EQ(Narrow(G.CurrentEditW->getEditW()->getText()), "ab3");
}

}  // namespace
