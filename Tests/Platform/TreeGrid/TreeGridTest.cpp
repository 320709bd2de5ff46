// The tree grid: lazy nodes, height sums, expand and collapse, selection
// and focus, hit tests, sorting, variable heights, the owner-drawn header,
// keys, the wheel and the edit-link protocol.
#include <gtest/gtest.h>

#include <functional>

#include "GuiTestSupport.h"
#include "System/Object_y.h"
#include "TreeGridTestSupport.h"

namespace {

constexpr Integer RowH = 18;

// --- Lazy nodes and scrolling ---------------------------------------------------------

TEST(TreeGrid, AMillionRootsMakeAndInitialiseOnlyTheShownNodes) {
  TyGridForm F(300, 200);
  F.Tree->SetRootNodeCount(1000000);
  EXPECT_EQ(F.Tree->NodesMade(), 0);
  EXPECT_EQ(F.Tree->RootTotalHeight(), Int64{1000000} * RowH);
  F.Paint();
  const Integer Rows = (F.Tree->RowsHeight() + RowH - 1) / RowH;
  EXPECT_EQ(F.Tree->NodesInitialised(), Rows);
  EXPECT_EQ(F.Tree->NodesMade(), Rows);

  // Ctrl+End: the last node is focused and shown at the bottom; only the
  // rows painted there are initialised on the way.
  F.Key(VK_END, ssCtrl);
  ASSERT_NE(F.Tree->FocusedNode(), nullptr);
  EXPECT_EQ(F.Tree->FocusedNode()->Index, 999999u);
  EXPECT_EQ(F.Tree->OffsetY(), Int64{1000000} * RowH - F.Tree->RowsHeight());
  F.Paint();
  EXPECT_LE(F.Tree->NodesInitialised(), 2 * Rows + 2);
  EXPECT_EQ(F.Tree->GetNodeAt(5, F.Tree->RowsHeight() - 1), F.Tree->FocusedNode());

  // Home, then Page Down moves the focus and the view by a page.
  F.Key(VK_HOME, ssCtrl);
  EXPECT_EQ(F.Tree->OffsetY(), 0);
  F.Key(VK_NEXT);
  EXPECT_EQ(F.ValueOf(F.Tree->FocusedNode()), F.Tree->RowsHeight() / RowH);
  EXPECT_EQ(F.Tree->OffsetY(), F.Tree->GetNodeOffset(F.Tree->FocusedNode())) << "the focused row shows at the top";

  // The wheel: three lines per notch (the default), down is negative.
  SetWheelScrollLines(3);
  const Int64 Before = F.Tree->OffsetY();
  F.Tree->Perform(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(-240)) << 16, 0);
  EXPECT_EQ(F.Tree->OffsetY(), Before + 6 * RowH);
  // The scroll bar follows.
  TScrollInfo Info;
  Info.fMask = SIF_ALL;
  GetScrollInfo(F.Tree->Handle(), SB_VERT, Info);
  EXPECT_EQ(Info.nPos, F.Tree->OffsetY());
  EXPECT_EQ(Info.nMax, 1000000 * RowH - 1);
}

// The node at every offset agrees with a walk over the visible nodes, for
// a tree of mixed heights, hidden nodes and open and closed branches.
TEST(TreeGrid, ManyNodesGoInOnePassAndTheRestKeepsItsPlaces) {
  TyGridForm F(300, 200);
  F.Tree->SelectionOptions |= toMultiSelect;
  F.Tree->SetRootNodeCount(10);
  std::vector<std::string> Freed;
  F.Tree->OnFreeNode = [&](TVirtualStringTree*, PVirtualNode N) { Freed.push_back(std::to_string(N->Index)); };
  // Nodes 2, 5 and 6 made; 3 and 4 between them never made.
  PVirtualNode Two = F.Tree->ChildAt(nullptr, 2), Five = F.Tree->ChildAt(nullptr, 5), Six = F.Tree->ChildAt(nullptr, 6),
               Eight = F.Tree->ChildAt(nullptr, 8);
  F.Tree->ValidateNode(Two), F.Tree->ValidateNode(Five), F.Tree->ValidateNode(Six), F.Tree->ValidateNode(Eight);
  PVirtualNode Child = F.Tree->AddChild(Five);
  F.Tree->SetSelected(Two, true);
  F.Tree->SetSelected(Child, true);
  F.Tree->SetSelected(Eight, true);
  F.Tree->DeleteNodes({Two, Five, Child, Six, Two});
  // Each free event sees the index one deletion at a time would give: 2,
  // then the child of 5 (index 0), then 5 as 4 and 6 as 4.
  EXPECT_EQ(Freed, (std::vector<std::string>{"2", "0", "4", "4"}));
  EXPECT_EQ(F.Tree->RootNodeCount(), 7u);
  EXPECT_EQ(F.Tree->RootTotalHeight(), 7 * RowH);
  EXPECT_EQ(F.Tree->SelectedCount(), 1);
  EXPECT_EQ(F.Tree->GetFirstSelected(), Eight);
  EXPECT_EQ(Eight->Index, 5u);
  EXPECT_EQ(F.Tree->ChildAt(nullptr, 5), Eight);
  EXPECT_EQ(F.Tree->GetNodeAtOffset(5 * RowH), Eight);
  // The places never made are made on demand as before.
  EXPECT_EQ(F.Tree->ChildAt(nullptr, 2)->Index, 2u);
  F.Tree->DeleteNodes({});
  EXPECT_EQ(F.Tree->RootNodeCount(), 7u);
  F.Tree->OnFreeNode = nullptr;  // the log goes before the form
}

// Nodes added one at a time (as a list fills) keep the offsets a count set
// at once gives, with taller nodes among them, before and after a
// deletion; a child list grows the same way.
TEST(TreeGrid, NodesAddedOneAtATimeKeepTheirOffsets) {
  TyGridForm F;
  auto ExpectOffsets = [&](const char* When) {
    Int64 Y = 0;
    for (PVirtualNode N = F.Tree->GetFirstVisible(); N; N = F.Tree->GetNextVisible(N)) {
      EXPECT_EQ(F.Tree->GetNodeOffset(N), Y) << When;
      EXPECT_EQ(F.Tree->GetNodeAtOffset(Y + N->NodeHeight - 1), N) << When;
      Y += N->NodeHeight;
    }
    EXPECT_EQ(F.Tree->RootTotalHeight(), Y) << When;
  };
  std::vector<PVirtualNode> Made;
  for (int I = 0; I < 37; ++I) {
    Made.push_back(F.Tree->AddChild(nullptr));
    if (I % 9 == 5) F.Tree->SetNodeHeight(Made.back(), 3 * RowH);
  }
  EXPECT_EQ(F.Tree->RootTotalHeight(), 33 * RowH + 4 * 3 * RowH);
  ExpectOffsets("added");
  F.Tree->DeleteNode(Made[14]);
  for (int I = 0; I < 5; ++I) F.Tree->AddChild(nullptr);
  ExpectOffsets("deleted, then added");
  PVirtualNode Parent = Made[3];
  for (int I = 0; I < 6; ++I) F.Tree->AddChild(Parent);
  F.Tree->SetExpanded(Parent, true);
  ExpectOffsets("children added");
}

// A long child list (its slots in pages of their own) shrunk and grown
// again: the slots past the shrink are empty (no node freed with the
// shrink comes back) and count the default height, and a list of mixed
// heights grown keeps every offset.
TEST(TreeGrid, AListShrunkAndGrownAgainHasOnlyEmptyNewSlots) {
  TyGridForm F;
  constexpr Cardinal Long = 40000, Short = 30000;
  F.Tree->SetRootNodeCount(Long);
  F.Tree->ValidateNode(F.Tree->ChildAt(nullptr, 5));
  PVirtualNode Tall = F.Tree->ChildAt(nullptr, Long - 10);
  F.Tree->ValidateNode(Tall);
  F.Tree->SetNodeHeight(Tall, 3 * RowH);
  EXPECT_EQ(F.Tree->RootTotalHeight(), Int64{Long} * RowH + 2 * RowH);
  F.Tree->SetRootNodeCount(Short);
  F.Tree->SetRootNodeCount(Long);
  EXPECT_EQ(F.Tree->MadeChildAt(nullptr, Long - 10), nullptr);
  EXPECT_EQ(F.Tree->RootTotalHeight(), Int64{Long} * RowH);
  Int64 Top = -1;
  PVirtualNode At = F.Tree->GetNodeAtOffset(Int64{Long - 10} * RowH + 1, &Top);
  ASSERT_NE(At, nullptr);
  EXPECT_EQ(At->Index, Long - 10);
  EXPECT_EQ(Top, Int64{Long - 10} * RowH);

  F.Tree->SetNodeHeight(F.Tree->ChildAt(nullptr, 5), 2 * RowH);
  F.Tree->SetRootNodeCount(Long + 10);
  EXPECT_EQ(F.Tree->RootTotalHeight(), Int64{Long + 10} * RowH + RowH);
  for (const Cardinal I : {Cardinal{4}, Cardinal{6}, Short, Long - 10, Long + 9}) {
    PVirtualNode N = F.Tree->ChildAt(nullptr, I);
    const Int64 Y = Int64{I} * RowH + (I > 5 ? RowH : 0);
    EXPECT_EQ(F.Tree->GetNodeOffset(N), Y) << I;
    EXPECT_EQ(F.Tree->GetNodeAtOffset(Y + RowH - 1), N) << I;
  }
}

TEST(TreeGrid, TheNodeAtAnOffsetAgreesWithTheVisibleWalk) {
  TyGridForm F(200, 100);
  F.Tree->OnInitNode = [](TVirtualStringTree* T, PVirtualNode P, PVirtualNode N, TVirtualNodeInitStates& S) {
    T->GetNodeData<TyGridData>(N)->Value = static_cast<Integer>(N->Index);
    if (!P && N->Index % 3 == 0) S |= ivsHasChildren;
  };
  F.Tree->OnInitChildren = [](TVirtualStringTree*, PVirtualNode N, Cardinal& Count) { Count = N->Index % 4 + 1; };
  F.Tree->SetRootNodeCount(40);
  for (PVirtualNode N = F.Tree->GetFirst(); N; N = F.Tree->GetNextSibling(N)) {
    F.Tree->SetNodeHeight(N, 10 + static_cast<Integer>(N->Index % 5) * 7);
    if (N->Index % 6 == 0) F.Tree->SetExpanded(N, true);
    if (N->Index == 7 || N->Index == 8) F.Tree->SetIsVisible(N, false);
  }
  F.Tree->SetNodeHeight(F.Tree->GetFirstChild(F.Tree->GetFirst()), 33);
  Int64 Offset = 0;
  std::vector<std::pair<Int64, PVirtualNode>> Walk;
  for (PVirtualNode N = F.Tree->GetFirstVisible(); N; N = F.Tree->GetNextVisible(N)) {
    Walk.emplace_back(Offset, N);
    EXPECT_EQ(F.Tree->GetNodeOffset(N), Offset);
    Offset += F.Tree->NodeHeight(N);
  }
  EXPECT_EQ(F.Tree->RootTotalHeight(), Offset);
  size_t K = 0;
  for (Int64 Y = 0; Y < Offset; ++Y) {
    while (K + 1 < Walk.size() && Walk[K + 1].first <= Y) ++K;
    Int64 Top = -1;
    ASSERT_EQ(F.Tree->GetNodeAtOffset(Y, &Top), Walk[K].second) << "offset " << Y;
    EXPECT_EQ(Top, Walk[K].first);
  }
  EXPECT_EQ(F.Tree->GetNodeAtOffset(Offset), nullptr);
  EXPECT_EQ(F.Tree->GetNodeAtOffset(-1), nullptr);
}

// --- Expand, collapse, auto-free ----------------------------------------------------------

TEST(TreeGrid, ExpandAndCollapseRunTheirEventsAndAutoFreeDropsTheChildren) {
  TyGridForm F;
  auto& L = F.Log;
  F.Tree->AutoOptions |= toAutoFreeOnCollapse;
  bool Refuse = false;
  F.Tree->OnInitNode = [&](TVirtualStringTree* T, PVirtualNode P, PVirtualNode N, TVirtualNodeInitStates& S) {
    T->GetNodeData<TyGridData>(N)->Value = static_cast<Integer>(N->Index) + (P ? 100 : 0);
    if (!P) S |= ivsHasChildren;
    L.push_back("init " + std::to_string(T->GetNodeData<TyGridData>(N)->Value));
  };
  F.Tree->OnInitChildren = [&](TVirtualStringTree*, PVirtualNode, Cardinal& Count) {
    Count = 3;
    L.push_back("children");
  };
  F.Tree->OnExpanding = [&](TVirtualStringTree*, PVirtualNode, bool& Allowed) {
    L.push_back("expanding");
    Allowed = !Refuse;
  };
  F.Tree->OnExpanded = [&](TVirtualStringTree*, PVirtualNode) { L.push_back("expanded"); };
  F.Tree->OnCollapsing = [&](TVirtualStringTree*, PVirtualNode, bool&) { L.push_back("collapsing"); };
  F.Tree->OnCollapsed = [&](TVirtualStringTree*, PVirtualNode) { L.push_back("collapsed"); };
  F.Tree->OnFreeNode = [&](TVirtualStringTree* T, PVirtualNode N) {
    L.push_back("free " + std::to_string(T->GetNodeData<TyGridData>(N)->Value));
  };
  F.Tree->SetRootNodeCount(2);
  PVirtualNode A = F.Tree->GetFirst();
  L.clear();
  F.Tree->SetExpanded(A, true);
  EXPECT_EQ(JoinedLog(L), "expanding | children | expanded");
  EXPECT_EQ(F.Tree->RootTotalHeight(), 5 * RowH);
  // Only the first child is reached: it alone is freed (an untouched child
  // was never initialised).
  F.Tree->ValidateNode(F.Tree->GetFirstChild(A));
  F.Tree->SetFocusedNode(F.Tree->GetFirstChild(A));
  L.clear();
  F.Tree->SetExpanded(A, false);
  EXPECT_EQ(JoinedLog(L), "collapsing | free 100 | collapsed");
  EXPECT_EQ(F.Tree->FocusedNode(), A) << "the focus moves up out of the closed branch";
  EXPECT_TRUE(F.Tree->HasChildren(A)) << "the button stays";
  EXPECT_EQ(F.Tree->RootTotalHeight(), 2 * RowH);
  // Expanding again asks for the children again; a refusal keeps it closed.
  L.clear();
  F.Tree->SetExpanded(A, true);
  EXPECT_EQ(JoinedLog(L), "expanding | children | expanded");
  F.Tree->SetExpanded(A, false);
  Refuse = true;
  L.clear();
  F.Tree->SetExpanded(A, true);
  EXPECT_EQ(JoinedLog(L), "expanding");
  EXPECT_FALSE(F.Tree->Expanded(A));
  // A node whose children turn out to be none loses its button.
  Refuse = false;
  F.Tree->OnInitChildren = [](TVirtualStringTree*, PVirtualNode, Cardinal& Count) { Count = 0; };
  PVirtualNode B = F.Tree->GetNextSibling(A);
  F.Tree->SetExpanded(B, true);
  EXPECT_FALSE(F.Tree->Expanded(B));
  EXPECT_FALSE(F.Tree->HasChildren(B));
}

TEST(TreeGrid, ClickingAButtonTogglesAndTheViewKeepsItsEnd) {
  TyGridForm F(200, 100);
  F.Tree->OnInitNode = [](TVirtualStringTree*, PVirtualNode P, PVirtualNode, TVirtualNodeInitStates& S) {
    if (!P) S |= ivsHasChildren;
  };
  F.Tree->OnInitChildren = [](TVirtualStringTree*, PVirtualNode, Cardinal& Count) { Count = 20; };
  F.Tree->SetRootNodeCount(3);
  F.Paint();
  // The button sits in the first indent cell of the row, centred.
  F.Click(9, RowH + 9);
  PVirtualNode B = F.Tree->GetNextSibling(F.Tree->GetFirst());
  EXPECT_TRUE(F.Tree->Expanded(B));
  F.Key(VK_END, ssCtrl);
  EXPECT_GT(F.Tree->OffsetY(), 0);
  F.Tree->SetExpanded(B, false);
  EXPECT_EQ(F.Tree->OffsetY(), 0) << "a shorter grid brings the end up";
}

// --- Selection and focus -------------------------------------------------------------------

TEST(TreeGrid, SelectionAndFocusFollowClicksAndKeys) {
  struct Case {
    const char* Name;
    TVTSelectionOptions Options;
    std::vector<std::pair<Integer, TShiftState>> Clicks;  // row, shift
    std::vector<Integer> Selected;
    Integer Focused;
  };
  const Case Cases[] = {
      {"single", 0, {{1, 0}, {3, 0}}, {3}, 3},
      {"single ignores ctrl", 0, {{1, 0}, {3, ssCtrl}}, {3}, 3},
      {"multi ctrl adds", toMultiSelect, {{1, 0}, {3, ssCtrl}, {4, ssCtrl}}, {1, 3, 4}, 4},
      {"multi ctrl removes", toMultiSelect, {{1, 0}, {3, ssCtrl}, {1, ssCtrl}}, {3}, 1},
      {"multi shift range", toMultiSelect, {{2, 0}, {5, ssShift}}, {2, 3, 4, 5}, 5},
      {"multi shift range upwards", toMultiSelect, {{5, 0}, {2, ssShift}}, {2, 3, 4, 5}, 2},
      {"plain click ends a multi selection", toMultiSelect, {{1, 0}, {2, ssCtrl}, {4, 0}}, {4}, 4},
      // A Ctrl click moves the anchor the next Shift click counts from.
      {"ctrl click moves the shift anchor", toMultiSelect, {{1, 0}, {4, ssCtrl}, {6, ssShift}}, {4, 5, 6}, 6},
  };
  for (const Case& C : Cases) {
    TyGridForm F;
    F.Tree->SelectionOptions = C.Options | toFullRowSelect;
    F.Tree->SetRootNodeCount(10);
    F.Paint();
    for (auto [Row, Shift] : C.Clicks) F.Click(150, Row * RowH + 5, Shift);
    std::vector<Integer> Got;
    for (PVirtualNode N : F.Tree->GetSelectedNodes()) Got.push_back(F.ValueOf(N));
    EXPECT_EQ(Got, C.Selected) << C.Name;
    EXPECT_EQ(F.ValueOf(F.Tree->FocusedNode()), C.Focused) << C.Name;
  }
}

// The selection in tree order is kept between walks (a walk by index is
// linear): a sort, an insertion before a selected node, a deselection and
// a deletion each give the new order at once.
TEST(TreeGrid, TheSelectionInTreeOrderFollowsEveryChange) {
  TyGridForm F;
  F.Tree->SelectionOptions |= toMultiSelect;
  F.Tree->Header().AddColumn(u"Name", 100);
  F.Tree->OnCompareNodes = [&](TVirtualStringTree*, PVirtualNode A, PVirtualNode B, TColumnIndex, Integer& R) {
    R = F.ValueOf(A) - F.ValueOf(B);
  };
  F.Tree->SetRootNodeCount(6);
  PVirtualNode N[6];
  for (Cardinal I = 0; I < 6; ++I) F.Tree->ValidateNode(N[I] = F.Tree->ChildAt(nullptr, I));
  for (Integer I : {4, 1, 3}) F.Tree->SetSelected(N[I], true);
  using Nodes = std::vector<PVirtualNode>;
  EXPECT_EQ(F.Tree->SelectedNodesInOrder(), (Nodes{N[1], N[3], N[4]}));
  F.Tree->Sort(nullptr, 0, sdDescending);
  EXPECT_EQ(F.Tree->SelectedNodesInOrder(), (Nodes{N[4], N[3], N[1]}));
  PVirtualNode Before = F.Tree->InsertNode(N[1]);
  F.Tree->SetSelected(Before, true);
  EXPECT_EQ(F.Tree->SelectedNodesInOrder(), (Nodes{N[4], N[3], Before, N[1]}));
  F.Tree->SetSelected(N[3], false);
  EXPECT_EQ(F.Tree->GetSelectedNodes(), (Nodes{N[4], Before, N[1]}));
  F.Tree->DeleteNode(N[4]);
  EXPECT_EQ(F.Tree->GetFirstSelected(), Before);
  F.Tree->DeleteNodes({Before});
  EXPECT_EQ(F.Tree->SelectedNodesInOrder(), (Nodes{N[1]}));
  F.Tree->ClearSelection();
  EXPECT_TRUE(F.Tree->SelectedNodesInOrder().empty());
}

// Select All, then the selection deleted as GetSelectedNodes gives it: in
// a list the nodes go in index order, each free event seeing the index one
// deletion at a time gives, the hidden node staying; in a tree a node
// selected under a collapsed parent stays in the selection's order, and
// every node goes once with the node that covers it.
TEST(TreeGrid, SelectAllThenDeletingTheSelectionTakesEveryNodeOnce) {
  using Nodes = std::vector<PVirtualNode>;
  {
    TyGridForm F;
    F.Tree->SelectionOptions |= toMultiSelect;
    F.Tree->SetRootNodeCount(6);
    F.Paint();
    PVirtualNode Hidden = F.Tree->ChildAt(nullptr, 4), Focused = F.Tree->ChildAt(nullptr, 2);
    F.Tree->SetIsVisible(Hidden, false);
    F.Tree->SetFocusedNode(Focused);
    F.Tree->SelectAll();
    ASSERT_EQ(F.Tree->SelectedCount(), 5);
    std::vector<std::string> Freed;
    F.Tree->OnFreeNode = [&](TVirtualStringTree* T, PVirtualNode N) {
      Freed.push_back(std::to_string(F.ValueOf(N)) + "@" + std::to_string(N->Index) +
                      (N->States & vsSelected ? "s" : "") + (T->FocusedNode() == N ? "f" : ""));
    };
    F.Tree->DeleteNodes(F.Tree->GetSelectedNodes());
    EXPECT_EQ(Freed, (std::vector<std::string>{"0@0", "1@0", "2@0f", "3@0", "5@1"}));
    F.Tree->OnFreeNode = nullptr;
    EXPECT_EQ(F.Tree->RootNodeCount(), 1u);
    EXPECT_EQ(F.Tree->ChildAt(nullptr, 0), Hidden);
    EXPECT_EQ(Hidden->Index, 0u);
    EXPECT_EQ(F.Tree->SelectedCount(), 0);
    EXPECT_TRUE(F.Tree->GetSelectedNodes().empty());
    EXPECT_EQ(F.Tree->FocusedNode(), nullptr);
    EXPECT_EQ(F.Tree->RootTotalHeight(), 0) << "the hidden node takes no room";
  }
  {
    TyGridForm F;
    F.Tree->SelectionOptions |= toMultiSelect;
    F.Tree->SetRootNodeCount(3);
    PVirtualNode R[3];
    for (Cardinal I = 0; I < 3; ++I) F.Tree->ValidateNode(R[I] = F.Tree->ChildAt(nullptr, I));
    F.Tree->SetChildCount(R[0], 2);
    F.Tree->SetChildCount(R[1], 1);
    F.Tree->SetExpanded(R[0], true);
    F.Tree->SetExpanded(R[1], true);
    PVirtualNode Under = F.Tree->ChildAt(R[1], 0);
    F.Tree->ValidateNode(Under);
    F.Tree->SetSelected(Under, true);
    F.Tree->SetExpanded(R[1], false);
    F.Tree->SelectAll();
    EXPECT_EQ(F.Tree->GetSelectedNodes(),
              (Nodes{R[0], F.Tree->ChildAt(R[0], 0), F.Tree->ChildAt(R[0], 1), R[1], Under, R[2]}));
    Integer Freed = 0;
    F.Tree->OnFreeNode = [&](TVirtualStringTree*, PVirtualNode) { ++Freed; };
    F.Tree->DeleteNodes(F.Tree->GetSelectedNodes());
    F.Tree->OnFreeNode = nullptr;
    EXPECT_EQ(Freed, 6);
    EXPECT_EQ(F.Tree->RootNodeCount(), 0u);
    EXPECT_EQ(F.Tree->SelectedCount(), 0);
  }
}

TEST(TreeGrid, WithoutFullRowSelectOnlyTheLabelSelects) {
  TyGridForm F;
  F.Tree->SetRootNodeCount(5);
  F.Paint();
  F.Click(280, 2 * RowH + 5);  // right of the short text
  EXPECT_EQ(F.Tree->SelectedCount(), 0);
  EXPECT_EQ(F.ValueOf(F.Tree->FocusedNode()), 2);
  F.Click(22, 2 * RowH + 5);  // on the text
  EXPECT_EQ(F.Tree->SelectedCount(), 1);
}

TEST(TreeGrid, FocusChangingMayRefuseAndKeysMoveTheFocus) {
  TyGridForm F;
  F.Tree->Header().AddColumn(u"Name", 100);
  F.Tree->Header().AddColumn(u"Value", 100);
  F.Tree->Header().SetOptions(hoVisible);
  F.Tree->SelectionOptions = toExtendedFocus;
  F.Tree->SetRootNodeCount(10);
  bool Refuse = false;
  F.Tree->OnFocusChanging = [&](TVirtualStringTree*, PVirtualNode O, PVirtualNode N, TColumnIndex OC, TColumnIndex NC,
                                bool& Allowed) {
    F.Log.push_back("changing " + std::to_string(F.ValueOf(O)) + "," + std::to_string(OC) + " -> " +
                    std::to_string(F.ValueOf(N)) + "," + std::to_string(NC));
    Allowed = !Refuse;
  };
  F.Tree->OnFocusChanged = [&](TVirtualStringTree*, PVirtualNode N, TColumnIndex C) {
    F.Log.push_back("changed " + std::to_string(F.ValueOf(N)) + "," + std::to_string(C));
  };
  F.Paint();
  F.Key(VK_DOWN);
  F.Key(VK_DOWN);
  F.Key(VK_RIGHT);
  EXPECT_EQ(
      JoinedLog(F.Log),
      "changing -1,0 -> 0,0 | changed 0,0 | changing 0,0 -> 1,0 | changed 1,0 | changing 1,0 -> 1,1 | changed 1,1");
  EXPECT_EQ(F.Tree->FocusedColumn(), 1);
  EXPECT_TRUE(F.Tree->Selected(F.Tree->FocusedNode()));
  Refuse = true;
  F.Log.clear();
  F.Key(VK_DOWN);
  EXPECT_EQ(F.ValueOf(F.Tree->FocusedNode()), 1);
  EXPECT_EQ(JoinedLog(F.Log), "changing 1,1 -> 2,1");
  Refuse = false;
  F.Key(VK_END, ssCtrl);
  EXPECT_EQ(F.ValueOf(F.Tree->FocusedNode()), 9);
  F.Key(VK_UP);
  EXPECT_EQ(F.ValueOf(F.Tree->FocusedNode()), 8);
  F.Key(VK_LEFT);
  EXPECT_EQ(F.Tree->FocusedColumn(), 0);
}

TEST(TreeGrid, LeftAndRightOpenCloseAndClimb) {
  TyGridForm F;
  F.Tree->OnInitNode = [](TVirtualStringTree* T, PVirtualNode P, PVirtualNode N, TVirtualNodeInitStates& S) {
    T->GetNodeData<TyGridData>(N)->Value = static_cast<Integer>(N->Index) + (P ? 10 : 0);
    if (!P) S |= ivsHasChildren;
  };
  F.Tree->OnInitChildren = [](TVirtualStringTree*, PVirtualNode, Cardinal& Count) { Count = 2; };
  F.Tree->SetRootNodeCount(3);
  F.Key(VK_DOWN);
  F.Key(VK_RIGHT);
  EXPECT_TRUE(F.Tree->Expanded(F.Tree->GetFirst()));
  F.Key(VK_RIGHT);
  EXPECT_EQ(F.ValueOf(F.Tree->FocusedNode()), 10);
  F.Key(VK_DOWN);
  EXPECT_EQ(F.ValueOf(F.Tree->FocusedNode()), 11);
  F.Key(VK_DOWN);
  EXPECT_EQ(F.ValueOf(F.Tree->FocusedNode()), 1);
  F.Key(VK_UP);
  F.Key(VK_LEFT);
  EXPECT_EQ(F.ValueOf(F.Tree->FocusedNode()), 0);
  F.Key(VK_LEFT);
  EXPECT_FALSE(F.Tree->Expanded(F.Tree->GetFirst()));
}

// --- Hit tests -------------------------------------------------------------------------------

TEST(TreeGrid, HitTestsNameTheButtonExactlyAndItsCell) {
  TyGridForm F;
  F.Tree->OnInitNode = [](TVirtualStringTree*, PVirtualNode P, PVirtualNode, TVirtualNodeInitStates& S) {
    if (!P) S |= ivsHasChildren;
  };
  F.Tree->OnInitChildren = [](TVirtualStringTree*, PVirtualNode, Cardinal& Count) { Count = 2; };
  F.Tree->SetRootNodeCount(3);
  F.Tree->SetExpanded(F.Tree->GetFirst(), true);
  F.Paint();
  // The button: 9 by 9 centred in the first 18-pixel cell: x 4..12, y 4..12.
  struct Case {
    Integer X, Y;
    THitPositions Has, HasNot;
    Integer Row;  // the hit node's row, -1 for none
  };
  const Case Cases[] = {
      {8, 8, hiOnItemButtonExact | hiOnItemButton | hiOnItem, 0, 0},
      {4, 4, hiOnItemButtonExact, 0, 0},
      {12, 12, hiOnItemButtonExact, 0, 0},
      {13, 8, hiOnItemButton, hiOnItemButtonExact, 0},
      {8, 3, hiOnItemButton, hiOnItemButtonExact, 0},
      {1, 1, hiOnItemButton, hiOnItemButtonExact, 0},
      {8, RowH + 8, hiOnItemIndent, hiOnItemButton, 1},   // a child: no button in the root cell
      {27, RowH + 8, hiOnItemIndent, hiOnItemButton, 1},  // the child's own cell: no children
      {22, 8, hiOnItemLabel, hiOnItemButton, 0},          // the text
      {250, 8, hiOnItemRight, hiOnItemLabel, 0},          // right of the text
      {22, 4 * RowH + 2, hiOnItemLabel, 0, 4},            // the last root
      {50, 5 * RowH + 2, hiNowhere, hiOnItem, -1},        // under the last row
      {50, 300, hiBelow, hiOnItem, -1},
  };
  for (const Case& C : Cases) {
    const THitInfo H = F.Tree->GetHitTestInfoAt(C.X, C.Y);
    EXPECT_EQ(H.HitPositions & C.Has, C.Has) << C.X << "," << C.Y;
    EXPECT_EQ(H.HitPositions & C.HasNot, 0u) << C.X << "," << C.Y;
    EXPECT_EQ(H.HitNode, C.Row < 0 ? nullptr : F.Tree->GetNodeAt(0, C.Row * RowH)) << C.X << "," << C.Y;
  }
}

// --- Sorting -----------------------------------------------------------------------------------

TEST(TreeGrid, SortingOrdersChildrenAndAutoSortFollowsTheHeader) {
  TyGridForm F;
  F.Tree->Header().AddColumn(u"Name", 100);
  F.Tree->OnInitNode = [](TVirtualStringTree* T, PVirtualNode P, PVirtualNode N, TVirtualNodeInitStates& S) {
    T->GetNodeData<TyGridData>(N)->Value = static_cast<Integer>((N->Index * 7) % 5) + (P ? 10 : 0);
    if (!P && N->Index == 0) S |= ivsHasChildren;
  };
  F.Tree->OnInitChildren = [](TVirtualStringTree*, PVirtualNode, Cardinal& Count) { Count = 5; };
  F.Tree->OnCompareNodes = [&](TVirtualStringTree*, PVirtualNode A, PVirtualNode B, TColumnIndex, Integer& R) {
    R = F.ValueOf(A) - F.ValueOf(B);
  };
  F.Tree->SetRootNodeCount(5);
  auto Order = [&](PVirtualNode P) {
    std::string S;
    for (PVirtualNode N = F.Tree->GetFirstChild(P); N; N = F.Tree->GetNextSibling(N))
      S += std::to_string(F.ValueOf(N)) + " ";
    return S;
  };
  EXPECT_EQ(Order(nullptr), "0 2 4 1 3 ");
  F.Tree->SortTree(0, sdAscending);
  EXPECT_EQ(Order(nullptr), "0 1 2 3 4 ");
  F.Tree->Sort(nullptr, 0, sdDescending);
  EXPECT_EQ(Order(nullptr), "4 3 2 1 0 ");
  // Auto sort: the header's direction sorts, and an expanded node's
  // children come sorted.
  F.Tree->AutoOptions |= toAutoSort;
  F.Tree->Header().SetSortColumn(0);
  EXPECT_EQ(Order(nullptr), "0 1 2 3 4 ");
  PVirtualNode Zero = F.Tree->GetFirst();
  F.Tree->SetExpanded(Zero, true);
  EXPECT_EQ(Order(Zero), "10 11 12 13 14 ");
  F.Tree->Header().SetSortDirection(sdDescending);
  EXPECT_EQ(Order(nullptr), "4 3 2 1 0 ");
  EXPECT_EQ(Order(Zero), "14 13 12 11 10 ");
  // The offsets follow the new order.
  Int64 Y = 0;
  for (PVirtualNode N = F.Tree->GetFirstVisible(); N; N = F.Tree->GetNextVisible(N), Y += RowH)
    EXPECT_EQ(F.Tree->GetNodeAtOffset(Y), N);
}

// Children placed by ranks: ties keep their order, ranks past the count go
// last, ranks of another count change nothing; the offsets follow.
TEST(TreeGrid, RanksPlaceChildrenStablyWithoutComparisons) {
  TyGridForm F;
  F.Tree->Header().AddColumn(u"Name", 100);
  F.Tree->OnInitNode = [](TVirtualStringTree* T, PVirtualNode, PVirtualNode N, TVirtualNodeInitStates&) {
    T->GetNodeData<TyGridData>(N)->Value = static_cast<Integer>(N->Index);
  };
  F.Tree->OnCompareNodes = [](TVirtualStringTree*, PVirtualNode, PVirtualNode, TColumnIndex, Integer&) {
    ADD_FAILURE() << "no comparison is asked";
  };
  F.Tree->SetRootNodeCount(5);
  auto Order = [&] {
    std::string S;
    for (PVirtualNode N = F.Tree->GetFirstChild(nullptr); N; N = F.Tree->GetNextSibling(N))
      S += std::to_string(F.ValueOf(N)) + " ";
    return S;
  };
  F.Tree->SortByRanks(nullptr, {2, 0, 99, 0, 1});
  EXPECT_EQ(Order(), "1 3 4 0 2 ");
  F.Tree->SortByRanks(nullptr, {0, 1});
  EXPECT_EQ(Order(), "1 3 4 0 2 ");
  F.Tree->SortByRanks(nullptr, {4, 3, 2, 1, 0});
  EXPECT_EQ(Order(), "2 0 4 3 1 ");
  Int64 Y = 0;
  Cardinal Index = 0;
  for (PVirtualNode N = F.Tree->GetFirstVisible(); N; N = F.Tree->GetNextVisible(N), Y += RowH, ++Index) {
    EXPECT_EQ(F.Tree->GetNodeAtOffset(Y), N);
    EXPECT_EQ(N->Index, Index);
  }
}

// --- Variable heights ---------------------------------------------------------------------------

TEST(TreeGrid, VariableHeightsAreMeasuredOnceWhenShown) {
  TyGridForm F(200, 100);
  F.Tree->MiscOptions |= toVariableNodeHeight;
  Integer Measured = 0;
  F.Tree->OnMeasureItem = [&](TVirtualStringTree* T, TCanvas&, PVirtualNode N, Integer& H) {
    ++Measured;
    H = 10 + static_cast<Integer>(T->GetNodeData<TyGridData>(N)->Value % 3) * 10;  // 10, 20, 30
  };
  F.Tree->SetRootNodeCount(1000);
  F.Paint();
  // Rows 10 + 20 + 30 + 10 + 20 = 90, then 30 reaches past 100.
  EXPECT_EQ(Measured, 6);
  F.Paint();
  EXPECT_EQ(Measured, 6) << "measured once";
  EXPECT_EQ(F.Tree->GetNodeOffset(F.Tree->ChildAt(nullptr, 6)), 120);
  EXPECT_EQ(F.Tree->RootTotalHeight(), 120 + 994 * RowH);
  EXPECT_EQ(F.ValueOf(F.Tree->GetNodeAt(0, 35)), 2);
  // Ctrl+End: the rows at the end are measured as they show.
  F.Key(VK_END, ssCtrl);
  F.Paint();
  const Int64 Total = F.Tree->RootTotalHeight();
  EXPECT_EQ(F.Tree->GetNodeAtOffset(Total - 1), F.Tree->GetLastVisible());
  EXPECT_LT(Measured, 20);
}

// --- Header --------------------------------------------------------------------------------------

TEST(TreeGrid, TheOwnerDrawsTheHeaderElementsItAsksFor) {
  TyGridForm F(300, 100);
  auto& H = F.Tree->Header();
  H.AddColumn(u"Name", 120);
  H.AddColumn(u"Value", 60);
  H.AutoSizeIndex = 1;
  H.SetOptions(hoVisible | hoOwnerDraw | hoAutoResize);
  F.Tree->OnHeaderDrawQueryElements = [&](TVTHeader*, THeaderPaintInfo& Info, THeaderPaintElements& E) {
    F.Log.push_back("query " + std::to_string(Info.Column ? Info.Column->Index : -1));
    if (Info.Column && Info.Column->Index == 1) E = hpeBackground;
  };
  F.Tree->OnAdvancedHeaderDraw = [&](TVTHeader*, THeaderPaintInfo& Info, THeaderPaintElements E) {
    F.Log.push_back("draw " + std::to_string(Info.Column->Index) + " " + std::to_string(E));
    Info.TargetCanvas->Brush().setColor(static_cast<TColor>(Red));
    Info.TargetCanvas->FillRect(Info.PaintRectangle);
  };
  F.Tree->SetRootNodeCount(3);
  F.Paint();
  EXPECT_EQ(H.Columns(1).Width, F.Tree->ClientRect().Right - 120) << "the auto-size column takes the rest";
  EXPECT_EQ(JoinedLog(F.Log), "query 0 | query 1 | draw 1 1");
  TyBitmapDC B(300, 100);
  F.Tree->PaintTree(B.DC, F.Tree->ClientRect());
  EXPECT_EQ(GetPixel(B.DC, 200, 3), Red);
  EXPECT_NE(GetPixel(B.DC, 60, 3), Red);
  EXPECT_EQ(F.Tree->RowsTop(), H.Height());
  EXPECT_EQ(F.ValueOf(F.Tree->GetNodeAt(0, H.Height() + 1)), 0);
}

// --- Editing ---------------------------------------------------------------------------------------

// A link that logs the protocol and may end its edit from inside itself.
class CyLogLink : public CyObject, public virtual IVTEditLink {
 public:
  CyLogLink(std::vector<std::string>& Log, std::shared_ptr<int> Alive) : _Log(Log), _Alive(std::move(Alive)) {}
  ~CyLogLink() noexcept override { *_Alive = 0; }
  bool BeginEdit() override {
    _Log.push_back("begin");
    return true;
  }
  bool CancelEdit() override {
    _Log.push_back("cancel");
    return true;
  }
  bool EndEdit() override {
    _Log.push_back("end");
    _Tree->setText(_Node, _Column, u"typed");
    return true;
  }
  bool PrepareEdit(TVirtualStringTree* Tree, PVirtualNode Node, TColumnIndex Column) override {
    _Tree = Tree, _Node = Node, _Column = Column;
    _Log.push_back("prepare " + std::to_string(Column));
    return true;
  }
  TRect GetBounds() override { return TRect{}; }
  void ProcessMessage(TMessage&) override {}
  void SetBounds(TRect R) override {
    _Log.push_back("bounds " + std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) +
                   "," + std::to_string(R.Bottom));
  }
  // Ends the edit as a key handler of the editor would.
  void EndFromInside() {
    _Tree->EndEditNode();
    _Log.push_back(*_Alive ? "still alive" : "freed under its own call");
  }

 private:
  std::vector<std::string>& _Log;
  std::shared_ptr<int> _Alive;
  TVirtualStringTree* _Tree = nullptr;
  PVirtualNode _Node = nullptr;
  TColumnIndex _Column = -1;
};

TEST(TreeGrid, EditLinksArePreparedBoundedBegunAndEndedOrCancelled) {
  TyGridForm F;
  F.Tree->Header().AddColumn(u"Name", 100);
  F.Tree->Header().AddColumn(u"Value", 100);
  F.Tree->MiscOptions |= toEditable;
  F.Tree->SetRootNodeCount(4);
  auto Alive = std::make_shared<int>(1);
  CyLogLink* Made = nullptr;
  F.Tree->OnEditing = [](TVirtualStringTree*, PVirtualNode N, TColumnIndex C, bool& Allowed) {
    Allowed = C == 1 && N->Index != 3;
  };
  F.Tree->OnCreateEditor = [&](TVirtualStringTree*, PVirtualNode, TColumnIndex, Ref<IVTEditLink>& Link) {
    *Alive = 1;
    Ref<CyLogLink> L = New<CyLogLink>(F.Log, Alive);
    Made = L.get();
    Link = L;
  };
  F.Tree->OnNewText = [&](TVirtualStringTree*, PVirtualNode N, TColumnIndex C, const String& T) {
    F.Log.push_back("new text " + std::to_string(N->Index) + "," + std::to_string(C) + " " + Utf8(T));
  };
  F.Tree->OnEdited = [&](TVirtualStringTree*, PVirtualNode, TColumnIndex) { F.Log.push_back("edited"); };
  F.Tree->OnEditCancelled = [&](TVirtualStringTree*, PVirtualNode, TColumnIndex) { F.Log.push_back("cancelled"); };
  F.Paint();
  EXPECT_FALSE(F.Tree->EditNode(F.Tree->ChildAt(nullptr, 1), 0)) << "the owner refuses column 0";
  EXPECT_FALSE(F.Tree->EditNode(F.Tree->ChildAt(nullptr, 3), 1));
  ASSERT_TRUE(F.Tree->EditNode(F.Tree->ChildAt(nullptr, 1), 1));
  EXPECT_TRUE(F.Tree->IsEditing());
  EXPECT_TRUE(F.Tree->EndEditNode());
  EXPECT_FALSE(F.Tree->IsEditing());
  EXPECT_EQ(JoinedLog(F.Log), "prepare 1 | bounds 100,18,200,36 | begin | end | new text 1,1 typed | edited");
  EXPECT_EQ(*Alive, 0) << "the tree let the link go";
  F.Log.clear();
  ASSERT_TRUE(F.Tree->EditNode(F.Tree->ChildAt(nullptr, 2), 1));
  EXPECT_TRUE(F.Tree->CancelEditNode());
  EXPECT_EQ(JoinedLog(F.Log), "prepare 1 | bounds 100,36,200,54 | begin | cancel | cancelled");
  // A link that ends its own edit lives until its call has returned.
  F.Log.clear();
  ASSERT_TRUE(F.Tree->EditNode(F.Tree->ChildAt(nullptr, 0), 1));
  {
    Ref<CyLogLink> Hold(Made);
    Made->EndFromInside();
  }
  EXPECT_EQ(*Alive, 0);
  EXPECT_EQ(F.Log.back(), "still alive");
  // Scrolling, collapsing or clearing ends an edit on the way.
  ASSERT_TRUE(F.Tree->EditNode(F.Tree->ChildAt(nullptr, 0), 1));
  F.Tree->Clear();
  EXPECT_FALSE(F.Tree->IsEditing());
}

TEST(TreeGrid, F2AndAClickOnTheFocusedCellEdit) {
  TyGridForm F;
  F.Tree->Header().AddColumn(u"Name", 100);
  F.Tree->Header().AddColumn(u"Value", 100);
  F.Tree->MiscOptions |= toEditable | toEditOnClick;
  F.Tree->SelectionOptions |= toExtendedFocus | toFullRowSelect;
  F.Tree->SetRootNodeCount(4);
  auto Alive = std::make_shared<int>(1);
  F.Tree->OnCreateEditor = [&](TVirtualStringTree*, PVirtualNode, TColumnIndex, Ref<IVTEditLink>& Link) {
    Link = New<CyLogLink>(F.Log, Alive);
  };
  F.Paint();
  F.Click(150, 2 * RowH + 4);
  EXPECT_FALSE(F.Tree->IsEditing()) << "the first click focuses";
  F.Click(150, 2 * RowH + 4);
  EXPECT_TRUE(F.Tree->IsEditing());
  EXPECT_EQ(F.Tree->EditColumn(), 1);
  F.Tree->CancelEditNode();
  F.Key(VK_UP);
  F.Key(VK_F1 + 1);
  EXPECT_TRUE(F.Tree->IsEditing());
  EXPECT_EQ(F.Tree->EditingNode()->Index, 1u);
  F.Tree->CancelEditNode();
}

// The node before another in tree order: the last descendant of an expanded
// previous sibling, else that sibling, and for a first child its parent.
TEST(TreeGrid, ThePreviousNodeIsTheLastDescendantOfAnExpandedPreviousSibling) {
  TyGridForm F;
  F.Tree->SetRootNodeCount(3);
  PVirtualNode A = F.Tree->GetFirst(), B = F.Tree->GetNextSibling(A);
  PVirtualNode A1 = F.Tree->AddChild(A), A2 = F.Tree->AddChild(A);
  PVirtualNode A21 = F.Tree->AddChild(A2);
  F.Tree->SetExpanded(A, true);
  F.Tree->SetExpanded(A2, true);
  EXPECT_EQ(F.Tree->GetPrevious(B), A21) << "the deepest last descendant of the expanded sibling";
  EXPECT_EQ(F.Tree->GetPrevious(A21), A2) << "a first child's previous node is its parent";
  EXPECT_EQ(F.Tree->GetPrevious(A1), A);
  EXPECT_EQ(F.Tree->GetPrevious(A2), A1);
  EXPECT_EQ(F.Tree->GetPrevious(A), nullptr);
}

// The node under the pointer is hot; deleting it leaves no hot node behind,
// so the next hover never reaches a freed node.
TEST(TreeGrid, DeletingTheHotNodeClearsIt) {
  TyGridForm F;
  F.Tree->SetRootNodeCount(5);
  F.Paint();
  F.Tree->Perform(WM_MOUSEMOVE, 0, MakeLParam(150, 2 * RowH + 5));
  PVirtualNode Hot = F.Tree->HotNode();
  ASSERT_NE(Hot, nullptr);
  ASSERT_EQ(F.ValueOf(Hot), 2);
  F.Tree->DeleteNode(Hot);
  EXPECT_EQ(F.Tree->HotNode(), nullptr);
  F.Tree->Perform(WM_MOUSEMOVE, 0, MakeLParam(150, 1 * RowH + 5));
  EXPECT_EQ(F.ValueOf(F.Tree->HotNode()), 1);
  F.Paint();
}

// Keys that move the focus past the window's bottom scroll just far enough
// that the focused row is the last one shown whole.
TEST(TreeGrid, KeysScrollJustEnoughToShowTheFocusedNode) {
  TyGridForm F(300, 5 * RowH + RowH / 2);
  F.Tree->SetRootNodeCount(50);
  F.Paint();
  F.Click(150, 5);
  for (int I = 0; I < 7; ++I) F.Key(VK_DOWN);
  PVirtualNode Focused = F.Tree->FocusedNode();
  ASSERT_EQ(F.ValueOf(Focused), 7);
  EXPECT_TRUE(F.Tree->FullyVisible(Focused));
  const Int64 Bottom = F.Tree->GetNodeOffset(Focused) + RowH;
  EXPECT_EQ(F.Tree->OffsetY() + F.Tree->RowsHeight(), Bottom)
      << "the focused row ends at the window's bottom, rows " << F.Tree->RowsHeight();
}

}  // namespace
