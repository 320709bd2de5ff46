// The own tree view: insertion places, removal with one change report,
// clearing (data before deletion), the expansion veto's text, snapshots
// across a re-created window (and one never replayed), right-click
// selection, label edits, the changing veto, and the painted rows and cells
// (at 96 and 144 DPI).
#include <gtest/gtest.h>

#include "Controls/Form_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "Controls/Widgets/TreeViewW_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Gdi_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/ImageList_y.h"
#include "Platform/Gui/Input_y.h"

namespace {

// Counts its live instances in an int owned by the test: the constructor adds one, the destructor
// takes one off. The count therefore shows when the tree lets go of the last reference to a node's
// data. The int must outlive every instance.
class TyTreeData : public CyObject {
 public:
  explicit TyTreeData(int* Live) : _Live(Live) { ++*_Live; }
  ~TyTreeData() noexcept override { --*_Live; }
  int* _Live;
};

std::string TreeUtf8(const String& S) {
  std::string R;
  for (Char C : S) R += C < 128 ? static_cast<char>(C) : '?';
  return R;
}

class TreeView : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(40, 40, 360, 320);
    T = new TTreeViewW(&Form);
    T->SetParent(&Form);
    T->SetBounds(10, 10, 260, 260);
    Form.Show();
  }
  // The tree goes before the form that owns it, which is destroyed later as a member. A test that
  // deletes the tree itself must set T to null, as deleting null does nothing.
  void TearDown() override { delete T; }
  // root > a (a1, a2), b (b1)
  void Build() {
    Root = Add(nullptr, u"root");
    A = Add(Root, u"a");
    A1 = Add(A, u"a1");
    A2 = Add(A, u"a2");
    B = Add(Root, u"b");
    B1 = Add(B, u"b1");
    for (TTreeNode* N : {Root, A, B}) T->WrapNode(N)->setHasChildren(true);
    T->WrapNode(Root)->setExpanded(true);
  }
  // A null second argument appends after the parent's last child, and a null Parent makes a
  // top-level node. The temporary reference from New lives to the end of the statement, by which
  // time the node holds its own; that is why Live stays up.
  TTreeNode* Add(TTreeNode* Parent, const char16_t* Caption) {
    auto N = T->InsertBefore(Parent, nullptr);
    N->setCaptionW(Caption);
    N->setData(New<TyTreeData>(&Live).get());
    return N->getTreeNode();
  }
  // Writes the caption, then the children in brackets by recursion, parted by spaces: a with a1
  // and a2 gives a(a1 a2). Collapsed nodes are walked too, so the text shows structure and not
  // what is visible.
  std::string Shape(TTreeNode* N) {
    auto W = T->WrapNode(N);
    std::string S = TreeUtf8(W->getCaptionW());
    if (auto C = W->getFirstChild()) {
      S += "(";
      for (bool First = true; C; C = C->getNextSibling(), First = false)
        S += (First ? "" : " ") + Shape(C->getTreeNode());
      S += ")";
    }
    return S;
  }
  TTreeViewExtra* X() { return T->getTreeViewExtra(); }
  TPoint Mid(TTreeNode* N) {
    const TRect R = X()->TextCell(N);
    return TPoint{R.Left + 3, (R.Top + R.Bottom) / 2};
  }
  // Paints the whole control into a memory bitmap, whose DC travels in WPARAM, and reads one
  // pixel. Each call paints afresh, so it reflects the current focus and selection. The old bitmap
  // is selected back first because GDI will not delete a bitmap that is still selected into a DC.
  COLORREF Pixel(Integer PX, Integer PY) {
    HDC DC = CreateCompatibleDC(nullptr);
    HBITMAP Bm = CreateCompatibleBitmap(DC, X()->Width(), X()->Height());
    HGDIOBJ Old = SelectObject(DC, Bm);
    X()->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    const COLORREF P = GetPixel(DC, PX, PY);
    SelectObject(DC, Old);
    DeleteObject(Bm);
    DeleteDC(DC);
    return P;
  }
  int Live = 0;
  TyForm Form{nullptr};
  TTreeViewW* T = nullptr;
  TTreeNode *Root = nullptr, *A = nullptr, *A1 = nullptr, *A2 = nullptr, *B = nullptr, *B1 = nullptr;
};

TEST_F(TreeView, InsertionPlacesAndClearing) {
  Build();
  EXPECT_EQ(Shape(Root), "root(a(a1 a2) b(b1))");
  T->InsertBefore(Root, A2)->setCaptionW(u"x");
  EXPECT_EQ(Shape(Root), "root(a(a1 x a2) b(b1))") << "before the child, whatever the parent argument";
  T->InsertBefore(nullptr, nullptr)->setCaptionW(u"top");
  EXPECT_EQ(T->getRootNode()->getCaptionW(), u"root") << "the root stays the first top-level node";
  EXPECT_TRUE(T->getExpanded());
  EXPECT_EQ(T->WrapNode(A)->getChildCount(), 3);
  // Clear: the node stays without data, its descendants go, each deletion
  // seeing its data already gone.
  std::vector<std::string> Deleted;
  // The handler notes whether the node still has data at this moment, so any +data in the list
  // would mean a deletion reported too early.
  T->OnDeleting = [&](TTreeViewW*, IyTreeNode* N) {
    Deleted.push_back(TreeUtf8(N->getCaptionW()) + (N->getData() ? "+data" : ""));
  };
  // x and top were added without data, so eight nodes hold six objects. Clearing a releases its
  // own and those of a1 and a2, which leaves three.
  EXPECT_EQ(Live, 6);
  T->Clear(A);
  EXPECT_EQ(Shape(Root), "root(a b(b1))");
  EXPECT_FALSE(T->WrapNode(A)->getData());
  EXPECT_EQ(Live, 3);
  EXPECT_EQ(Deleted, (std::vector<std::string>{"a1", "x", "a2"}));
  // ClearChildren keeps the node's own data.
  T->ClearChildren(B);
  EXPECT_TRUE(T->WrapNode(B)->getData());
  EXPECT_EQ(Live, 2);
  T->Remove(nullptr);
  T->Clear(nullptr);
}

TEST_F(TreeView, RemoveReportsTheSelectionChangeOnce) {
  Build();
  T->setMultiSelect(true);
  T->Select(A1);
  T->Select(A2);
  int Changes = 0;
  // Set after the two selections so that these are not counted. Both selected nodes lie under a,
  // so a report per deletion would give 2.
  T->OnChange = [&](TTreeViewW*) { ++Changes; };
  T->Remove(A);
  EXPECT_EQ(Changes, 1) << "one report after all deletions";
  EXPECT_EQ(T->getSelection()->getSelectedNodeCount(), 0);
  EXPECT_EQ(Shape(Root), "root(b(b1))");
  Changes = 0;
  T->Remove(B);
  EXPECT_EQ(Changes, 0) << "nothing selected, nothing reported";
  T->Select(Root);
  T->Close();
  EXPECT_FALSE(T->getRootNode());
  EXPECT_EQ(T->getSelection()->getSelectedNodeCount(), 0) << "the root's removal clears the selection";
  EXPECT_EQ(Live, 0);
}

// Deleting a node's children in one go leaves what one deletion at a time
// left: the parent keeps "children asked for" (no new request when walked),
// loses its button and expansion, focus and selection inside go without a
// change report, and each deletion is reported once, deepest first, after
// every record lost its data; the heights add up for the rows left.
TEST_F(TreeView, ClearingChildrenLeavesTheParentAskedForAndDropsFocusAndSelectionInside) {
  Build();
  // A third level under a makes the deletion order visible: a11 has to come before its parent a1,
  // and a2 follows as the next sibling.
  TTreeNode* A11 = Add(A1, u"a11");
  T->WrapNode(A)->setExpanded(true);
  T->WrapNode(A1)->setExpanded(true);
  T->setMultiSelect(true);
  T->Select(B1);
  T->Select(A11);
  T->Select(A2);
  ASSERT_EQ(X()->FocusedNode(), A2);
  int Asked = 0;
  X()->OnInitChildren = [&](TVirtualStringTree*, PVirtualNode, Cardinal&) { ++Asked; };
  int Changes = 0;
  T->OnChange = [&](TTreeViewW*) { ++Changes; };
  std::vector<std::string> Deleted;
  T->OnDeleting = [&](TTreeViewW*, IyTreeNode* N) {
    Deleted.push_back(TreeUtf8(N->getCaptionW()) + (N->getData() ? "+data" : ""));
  };
  T->ClearChildren(A);
  EXPECT_EQ(Deleted, (std::vector<std::string>{"a11", "a1", "a2"}));
  EXPECT_EQ(Live, 4);
  EXPECT_EQ(Changes, 0);
  EXPECT_EQ(X()->FocusedNode(), nullptr);
  ASSERT_EQ(T->getSelection()->getSelectedNodeCount(), 1);
  EXPECT_EQ(T->getSelection()->getSelectedNode(0), B1);
  // The initialised flag stays set while the button and expansion flags go. Were it cleared, the
  // child count calls below could ask OnInitChildren again and raise Asked.
  EXPECT_TRUE(A->States & vsChildrenInitialized);
  EXPECT_FALSE(A->States & (vsHasChildren | vsExpanded));
  EXPECT_EQ(A->ChildCount, 0u);
  EXPECT_EQ(T->WrapNode(A)->getChildCount(), 0);
  EXPECT_EQ(X()->ChildCount(A), 0u);
  EXPECT_EQ(Asked, 0) << "the children were asked for once already";
  EXPECT_TRUE(T->WrapNode(A)->getData());
  // Adds up the visible rows one by one to compare with the tree's own total; a height left wrong
  // by the bulk deletion would show here.
  Int64 Rows = 0, Height = 0;
  for (PVirtualNode N = X()->GetFirstVisible(); N; N = X()->GetNextVisible(N), ++Rows) Height += X()->NodeHeight(N);
  EXPECT_EQ(X()->RootTotalHeight(), Height);
  EXPECT_EQ(Rows, T->WrapNode(B)->getExpanded() ? 4 : 3) << "root, a, b (and b1 when b is open)";
  // The parent takes new children as before.
  T->InsertBefore(A, nullptr)->setCaptionW(u"n");
  EXPECT_EQ(Shape(Root), "root(a(n) b(b1))");
  // A node whose children were never asked for keeps its button.
  TTreeNode* C = Add(Root, u"c");
  // c has a button but no child nodes yet. Clearing it must not ask for children nor drop the
  // button, unlike a above, whose children had been asked for.
  T->WrapNode(C)->setHasChildren(true);
  T->ClearChildren(C);
  EXPECT_TRUE(T->WrapNode(C)->getHasChildren());
  EXPECT_EQ(Asked, 0);
}

// Many children go in one pass, their data first; the tree stays usable.
TEST_F(TreeView, ClosingAWideTreeReleasesEveryChild) {
  Root = Add(nullptr, u"root");
  for (int I = 0; I < 3000; ++I) Add(Root, u"x");
  T->WrapNode(Root)->setExpanded(true);
  // Gives Close a selection to lose, so that exactly one change report is due.
  T->Select(X()->GetLastChild(Root));
  int Deletions = 0;
  // A node that still had data would add a million, so one number checks both count and order:
  // 3000 children and the root give 3001.
  T->OnDeleting = [&](TTreeViewW*, IyTreeNode* N) { Deletions += N->getData() ? 1000000 : 1; };
  int Changes = 0;
  T->OnChange = [&](TTreeViewW*) { ++Changes; };
  T->Close();
  EXPECT_EQ(Deletions, 3001);
  EXPECT_EQ(Live, 0);
  EXPECT_EQ(Changes, 1);
  EXPECT_FALSE(T->getRootNode());
  EXPECT_EQ(X()->RootTotalHeight(), 0);
}

TEST_F(TreeView, TheExpansionVetoCarriesItsText) {
  Build();
  // The text set here comes back to the caller through Expand's second argument. It is cleared
  // before expanding b to show that a permitted expansion leaves it empty.
  T->OnExpanding = [](TTreeViewW*, IyTreeNode* N, bool& Allow, String& Error) {
    if (N->getCaptionW() == u"a") {
      Allow = false;
      Error = u"x";
    }
  };
  String Error;
  EXPECT_FALSE(T->Expand(A, Error));
  EXPECT_EQ(Error, u"x");
  EXPECT_FALSE(T->WrapNode(A)->getExpanded());
  Error.clear();
  EXPECT_TRUE(T->Expand(B, Error));
  EXPECT_TRUE(Error.empty());
  EXPECT_TRUE(T->WrapNode(B)->getExpanded());
  EXPECT_FALSE(T->Expand(nullptr, Error));
  std::vector<std::string> Log;
  T->OnCollapsing = [&](TTreeViewW*, IyTreeNode* N, bool& Allow) {
    Log.push_back("collapsing " + TreeUtf8(N->getCaptionW()));
    Allow = N->getCaptionW() != u"root";
  };
  T->OnCollapsed = [&](TTreeViewW*, IyTreeNode* N) { Log.push_back("collapsed " + TreeUtf8(N->getCaptionW())); };
  T->Collapse(B);
  T->Collapse(Root);
  EXPECT_EQ(Log, (std::vector<std::string>{"collapsing b", "collapsed b", "collapsing root"}));
  EXPECT_TRUE(T->WrapNode(Root)->getExpanded());
}

TEST_F(TreeView, ARecreatedWindowKeepsTheSubtreeAndSelection) {
  Build();
  String Error;
  T->Expand(A, Error);
  T->WrapNode(A1)->setImageIndex(false, 3);
  T->WrapNode(A1)->setImageIndex(true, 4);
  T->WrapNode(A1)->setOverlayIndex(1);
  T->WrapNode(B1)->setHasChildren(true);
  T->Select(A2);
  // Kept as a raw pointer to prove below that the same object comes back, not a copy; it adds no
  // reference that would disturb Live.
  IyObject* DataOfA2 = T->WrapNode(A2)->getData().get();
  int Expansions = 0;
  T->OnExpanding = [&](TTreeViewW*, IyTreeNode*, bool&, String&) { ++Expansions; };
  T->OnExpanded = [&](TTreeViewW*, IyTreeNode*) { ++Expansions; };
  // This change re-creates the window and its nodes. From here on nodes are looked up from
  // getRootNode, because the pointers kept by Build belong to the old tree.
  T->setUseExplorerTheme(true);
  EXPECT_EQ(Expansions, 0) << "the rebuilt subtree raises no expansion events";
  EXPECT_EQ(Live, 6);
  EXPECT_EQ(Shape(T->getRootNode()->getTreeNode()), "root(a(a1 a2) b(b1))");
  auto NewA = T->getRootNode()->getFirstChild();
  auto NewA1 = NewA->getFirstChild();
  EXPECT_TRUE(NewA->getExpanded());
  EXPECT_FALSE(NewA->getNextSibling()->getExpanded());
  EXPECT_EQ(NewA1->getImageIndex(false), 3);
  EXPECT_EQ(NewA1->getImageIndex(true), 4);
  EXPECT_EQ(NewA1->getOverlayIndex(), 1);
  EXPECT_TRUE(NewA->getNextSibling()->getFirstChild()->getHasChildren());
  ASSERT_EQ(T->getSelection()->getSelectedNodeCount(), 1);
  auto Sel = T->WrapNode(T->getSelection()->getFirstSelectedNode());
  EXPECT_EQ(Sel->getCaptionW(), u"a2");
  EXPECT_EQ(Sel->getData().get(), DataOfA2);
  // Expansion events are back after the replay.
  T->WrapNode(NewA->getNextSibling()->getTreeNode())->setExpanded(true);
  EXPECT_EQ(Expansions, 2);
}

TEST_F(TreeView, ASnapshotNeverReplayedReleasesItsReferences) {
  Build();
  T->DestroyHandle();
  // Destroying the window leaves the nodes' data in a snapshot, which keeps all six objects alive
  // until the tree itself is deleted.
  EXPECT_TRUE(X()->HasSnapshot());
  EXPECT_EQ(Live, 6);
  delete T;
  T = nullptr;
  EXPECT_EQ(Live, 0);
}

TEST_F(TreeView, ClicksSelectWithTheChangingVetoAndRightClickSelects) {
  Build();
  std::vector<std::string> Log;
  T->OnChanging = [&](TTreeViewW*, IyTreeNode* N, bool& Allow) {
    Log.push_back("changing " + TreeUtf8(N->getCaptionW()));
    Allow = N->getCaptionW() != u"b";
  };
  T->OnChange = [&](TTreeViewW*) { Log.push_back("change"); };
  // Sends the press and its release straight to the tree; in the Windows message numbers each
  // button's up message follows its down message, hence Msg + 1.
  auto Click = [&](TTreeNode* N, UINT Msg) {
    const TPoint P = Mid(N);
    X()->Perform(Msg, Msg == WM_RBUTTONDOWN ? MK_RBUTTON : MK_LBUTTON, MakeLParam(P.X, P.Y));
    X()->Perform(Msg + 1, 0, MakeLParam(P.X, P.Y));
  };
  Click(A, WM_LBUTTONDOWN);
  EXPECT_EQ(X()->GetFirstSelected(), A);
  Click(B, WM_LBUTTONDOWN);
  EXPECT_EQ(X()->GetFirstSelected(), A) << "vetoed";
  Click(Root, WM_RBUTTONDOWN);
  EXPECT_EQ(X()->GetFirstSelected(), Root) << "right-click selects";
  ASSERT_GE(Log.size(), 3u);
  EXPECT_EQ(Log[0], "changing a");
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "changing b"), 1);
  // Right-clicking empty space leaves the selection.
  const Integer Below = X()->ClientRect().Bottom - 3;
  X()->Perform(WM_RBUTTONDOWN, MK_RBUTTON, MakeLParam(20, Below));
  X()->Perform(WM_RBUTTONUP, 0, MakeLParam(20, Below));
  EXPECT_EQ(X()->GetFirstSelected(), Root);
}

TEST_F(TreeView, LabelEditsAskAndReport) {
  Build();
  std::vector<std::string> Log;
  T->OnEditing = [&](TTreeViewW*, IyTreeNode* N, bool&) { Log.push_back("editing " + TreeUtf8(N->getCaptionW())); };
  T->OnEdited = [&](TTreeViewW*, IyTreeNode*, const String& Caption, bool& Allow) {
    Log.push_back("edited " + TreeUtf8(Caption));
    Allow = Caption != u"no";
  };
  int DoubleClicks = 0;
  T->OnLeftButtonDoubleClick = [&](TWinControlW*) { ++DoubleClicks; };
  T->Select(B);
  X()->SetFocus();
  // Runs one label edit. The editor is the tree's last child control while editing; Enter or
  // Escape goes to it, and ProcessMessages lets any posted work finish before the state is
  // checked. A failed ASSERT leaves just this lambda, not the test.
  auto Edit = [&](const char16_t* Text, WORD Key) {
    T->EditSelectedTreeNode();
    ASSERT_TRUE(X()->IsEditing());
    auto* E = dynamic_cast<TEditW*>(X()->Controls(X()->ControlCount() - 1));
    ASSERT_NE(E, nullptr);
    E->setText(Text);
    E->Perform(WM_KEYDOWN, Key, 0);
    ProcessMessages();
    EXPECT_FALSE(X()->IsEditing());
  };
  Edit(u"beta", VK_RETURN);
  Edit(u"gone", VK_ESCAPE);
  Edit(u"no", VK_RETURN);
  EXPECT_EQ(T->WrapNode(B)->getCaptionW(), u"beta");
  // Escape yields an editing entry with no edited one, and the refused no leaves the caption at
  // beta.
  EXPECT_EQ(Log, (std::vector<std::string>{"editing b", "edited beta", "editing beta", "editing beta", "edited no"}));
  EXPECT_EQ(DoubleClicks, 0);
  X()->Perform(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(DoubleClicks, 1) << "Enter in the tree is a double click";
}

TEST_F(TreeView, RowsAndCellsArePaintedInTheGroupsColours) {
  Build();
  TCustomImageList Images;
  Images.setSize(16, 16);
  T->setImages(&Images);
  T->setHotTrack(true);
  T->Select(A);
  const COLORREF Normal = ColorToRGB(T->getNormalBackgroundColor());
  const COLORREF Focused = ColorToRGB(T->getFocusedSelectionBackgroundColor());
  const COLORREF Unfocused = ColorToRGB(T->getUnfocusedSelectionBackgroundColor());
  const TRect Row = X()->GetDisplayRect(A, NoColumn, false);
  // Samples near the right edge, clear of the short captions, so the colour there shows that the
  // selection fills the row.
  const Integer Right = X()->ClientRect().Right - 2, MidY = (Row.Top + Row.Bottom) / 2;
  Form.SetFocus();
  EXPECT_EQ(Pixel(Right, MidY), Unfocused);
  X()->SetFocus();
  EXPECT_EQ(Pixel(Right, MidY), Focused) << "the selection spans the row";
  EXPECT_EQ(
      Pixel(Right, (X()->GetDisplayRect(B, NoColumn, false).Top + X()->GetDisplayRect(B, NoColumn, false).Bottom) / 2),
      Normal);
  // The cells: the image and expand-button cells are as wide as the images.
  const TRect I = X()->ImageCell(A), G = X()->ButtonCell(A), Tx = X()->TextCell(A);
  EXPECT_EQ(I.Right, Tx.Left);
  EXPECT_EQ(I.Right - I.Left, 16);
  EXPECT_EQ(G.Right, I.Left);
  EXPECT_EQ(G.Right - G.Left, 16);
  // The row height: "X" height + 2.
  HDC DC = GetDC(X()->Handle());
  Integer XH = 0;
  {
    TCanvas C(DC);
    C.Font().Assign(X()->Font());
    XH = C.TextHeight(u"X");
    // Detaches the borrowed DC before the canvas is destroyed, as ReleaseDC below still needs it.
    C.setHandle(nullptr);
  }
  ReleaseDC(X()->Handle(), DC);
  EXPECT_EQ(X()->DefaultNodeHeight(), XH + 2);
}

TEST(TreeViewDpi, CellsFollowTheDpi) {
  // A 16-pixel image list gives 16-pixel cells at 96 DPI and 24-pixel cells
  // on the 144-DPI screen.
  for (const auto& [Left, Expected] : std::vector<std::pair<Integer, Integer>>{{40, 16}, {1100, 24}}) {
    TyForm Form{nullptr};
    Form.SetBounds(Left, 40, 300, 300);
    auto* T = new TTreeViewW(&Form);
    T->SetParent(&Form);
    T->SetBounds(0, 0, 200, 200);
    TCustomImageList Images;
    Images.setSize(16, 16);
    T->setImages(&Images);
    Form.Show();
    auto* N = T->InsertBefore(nullptr, nullptr)->getTreeNode();
    T->WrapNode(N)->setCaptionW(u"n");
    T->WrapNode(N)->setHasChildren(true);
    const TRect I = T->getTreeViewExtra()->ImageCell(N), G = T->getTreeViewExtra()->ButtonCell(N);
    EXPECT_EQ(I.Right - I.Left, Expected) << Left;
    EXPECT_EQ(G.Right - G.Left, Expected) << Left;
    // Images is destroyed before Form, which owns the tree, so the tree must let go of the list
    // first.
    T->setImages(nullptr);
  }
}

}  // namespace
