// The tree's context menu: the menu of the tree or of its nearest parent
// that has one opens at the point of a right click, on the row the press
// selected, and at the focused row for a keyboard request; the tree takes
// the focus first.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "Platform/TreeGrid/VirtualTrees_y.h"
#include "TreeGridTestSupport.h"

namespace {

// A menu that records where it was asked to pop up.
struct TyRecordingMenu : TPopupMenu {
  std::optional<TPoint> At;
  void Popup(Integer X, Integer Y) override { At = TPoint{X, Y}; }
};

constexpr Integer Row = 16;

TEST(TreeGridContextMenu, OpensTheNearestMenuAtTheClickOrBelowTheFocusedRow) {
  TyRecordingMenu Outer, Own;
  // The tree inside a wrapper that has the menu (a tree view's inner tree).
  TWinControl* Wrapper = nullptr;
  TyGridForm F(300, 200);
  Wrapper = new TWinControl(&F.Form);
  Wrapper->SetParent(&F.Form);
  Wrapper->SetBounds(10, 10, 300, 200);
  F.Tree->SetParent(Wrapper);
  F.Tree->SetBounds(0, 0, 300, 200);
  F.Tree->SetDefaultNodeHeight(Row);
  F.Tree->SelectionOptions |= toRightClickSelect | toFullRowSelect;
  F.Tree->SetRootNodeCount(40);
  Wrapper->SetPopupMenu(&Outer);
  F.Form.Show();

  // A right click on the fourth row: selected, focused, the menu at the
  // release's screen point.
  F.Tree->Perform(WM_RBUTTONDOWN, MK_RBUTTON, MakeLParam(40, 3 * Row + 5));
  F.Tree->Perform(WM_RBUTTONUP, 0, MakeLParam(40, 3 * Row + 5));
  ASSERT_TRUE(Outer.At.has_value()) << "no menu opened";
  const TPoint Click = F.Tree->ClientToScreen(TPoint{40, 3 * Row + 5});
  EXPECT_EQ(Outer.At->X, Click.X);
  EXPECT_EQ(Outer.At->Y, Click.Y);
  EXPECT_EQ(F.ValueOf(F.Tree->FocusedNode()), 3);
  EXPECT_TRUE(F.Tree->Selected(F.Tree->FocusedNode()));
  EXPECT_TRUE(F.Tree->Focused()) << "the tree did not take the focus";

  // The keyboard (-1, -1): below the start of the focused row, scrolled
  // into view first.
  Outer.At.reset();
  F.Key(VK_END, ssCtrl);
  F.Tree->Perform(WM_CONTEXTMENU, 0, MakeLParam(-1, -1));
  ASSERT_TRUE(Outer.At.has_value()) << "a keyboard request opened no menu";
  const TRect R = F.Tree->GetDisplayRect(F.Tree->FocusedNode(), NoColumn, false);
  const TRect Client = F.Tree->ClientRect();
  const TPoint Below =
      F.Tree->ClientToScreen(TPoint{std::max(R.Left, Client.Left), std::min(R.Bottom, Client.Bottom - 1)});
  EXPECT_EQ(Outer.At->X, Below.X);
  EXPECT_EQ(Outer.At->Y, Below.Y);
  EXPECT_GT(R.Top, 0);

  // The tree's own menu comes first; without any, nothing opens.
  F.Tree->SetPopupMenu(&Own);
  Outer.At.reset();
  F.Tree->Perform(WM_CONTEXTMENU, 0, MakeLParam(100, 120));
  EXPECT_FALSE(Outer.At.has_value());
  ASSERT_TRUE(Own.At.has_value());
  EXPECT_EQ(Own.At->X, 100);
  EXPECT_EQ(Own.At->Y, 120);
  F.Tree->SetPopupMenu(nullptr);
  Wrapper->SetPopupMenu(nullptr);
  Own.At.reset();
  F.Tree->Perform(WM_CONTEXTMENU, 0, MakeLParam(100, 120));
  EXPECT_FALSE(Own.At.has_value());
  EXPECT_FALSE(Outer.At.has_value());
  F.Tree->SetParent(&F.Form);
}

}  // namespace
