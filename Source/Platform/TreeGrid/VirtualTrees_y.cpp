/*
 * Keeps a tree of nodes whose records are made and initialised when first needed, and works out
 * heights, selection, scrolling, sorting, hit tests and in-place editing over it. A node's
 * children sit in a slot list with a Fenwick tree of their heights, so finding the node at a
 * scroll offset, or the offset of a node, takes a logarithmic step per level. An empty slot stands
 * for a child that was counted but not made yet, and it counts the default height. Content comes
 * from event handlers: one initialises a node, one gives its number of children, others compare
 * nodes and supply text. Code that changes a node's height, visibility, open state or children
 * must call HeightChanged afterwards, which carries the difference up to the root. Code that
 * changes the selection or the order of nodes must also drop the cached ordered selection.
 */
#include "Platform/TreeGrid/VirtualTrees_y.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <set>
#include <type_traits>
#include <unordered_map>

#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/Theme_y.h"
#include "System/MainThreadDispatcher_y.h"

// --- Child lists ----------------------------------------------------------------------

// The allocator of a child list's slots: its memory starts zeroed (a large
// block as fresh pages of its own, which the kernel maps only when written
// and gives back when freed), and every slot past the list's end is kept
// zero (a slot given up is cleared, when it is not zero already), so an
// empty slot made at the end is not written. A list of 900,000 children
// that were never made (a large document's root in the outline) then costs
// neither the writes nor the pages: opening such a node stays as quick as
// opening a small one.
template <class T>
struct TyZeroedSlots {
  using value_type = T;
  // Slots are cleared and tested as raw bytes, and a cleared slot must count as a valid empty
  // value, so the element type may have no copy or destruction logic of its own.
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
  // From this size on a block gets its own pages. With 8-byte slots that is 262144 / 8 = 32768
  // slots or more. allocate and deallocate must make the same comparison, or a block would be
  // released by the wrong call.
  static constexpr size_t OwnPagesBytes = 256 * 1024;
  TyZeroedSlots() = default;
  template <class U>
  TyZeroedSlots(const TyZeroedSlots<U>&) noexcept {}
  T* allocate(size_t N) {
    const size_t Bytes = N * sizeof(T);
    void* P = nullptr;
    if (Bytes >= OwnPagesBytes) {
      P = mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (P == MAP_FAILED) throw std::bad_alloc();
    } else if (!(P = std::calloc(N, sizeof(T)))) {
      throw std::bad_alloc();
    }
    return static_cast<T*>(P);
  }
  // A container hands back the same N it asked for, so the comparison here finds out how the block
  // was obtained without anything stored beside it.
  void deallocate(T* P, size_t N) noexcept {
    if (N * sizeof(T) >= OwnPagesBytes) munmap(P, N * sizeof(T));
    else std::free(P);
  }
  // An empty slot at the end: zero already.
  template <class U>
  void construct(U*) noexcept {}
  // A slot given up goes back to zero.
  template <class U>
  void destroy(U* P) noexcept {
    // The bytes are looked at before anything is written. Writing zeros over a slot that is zero
    // already would make the kernel back the page with memory, which is the cost this allocator is
    // there to avoid.
    unsigned char Bytes[sizeof(U)];
    std::memcpy(Bytes, static_cast<const void*>(P), sizeof(U));
    for (const unsigned char B : Bytes)
      if (B) {
        std::memset(static_cast<void*>(P), 0, sizeof(U));
        return;
      }
  }
  // Chosen when a value is given, as by push_back or insert. The form without arguments, which
  // resize uses, writes nothing and relies on the slot being zero.
  template <class U, class... TArgs>
  void construct(U* P, TArgs&&... Args) {
    ::new (static_cast<void*>(P)) U(std::forward<TArgs>(Args)...);
  }
  template <class U>
  bool operator==(const TyZeroedSlots<U>&) const noexcept {
    // The allocator has no state, so a block from one instance can be freed by another. That lets
    // a vector take over another's memory on move assignment instead of copying the elements, as
    // SortByRanks does with its reordered slots.
    return true;
  }
};

using TyNodeSlots = std::vector<PVirtualNode, TyZeroedSlots<PVirtualNode>>;

// The children of one node and a Fenwick tree of their shares of the
// height (a slot without a node counts the default height). The tree holds
// each share less Base, the share the list was made with: the slots of a
// list that all still have it hold zeros, which a long list appends and
// builds without writing.
struct TyChildList {
  // One slot per child, with the child's Index as its position. A null slot is a child that exists
  // in the count but has no record yet, so code that walks the list must test for it.
  TyNodeSlots Nodes;
  // Holds one entry more than there are slots, as entry 0 is unused. It is empty until the list is
  // first built or appended to.
  std::vector<Int64, TyZeroedSlots<Int64>> Sums;  // 1-based Fenwick tree of Share - Base
  // The full height of the children, kept up to date by each change here. It is read as the height
  // an open node adds below its own row.
  Int64 Sum = 0;
  Int64 Base = 0;
  // Some slot's share differs from Base.
  bool Mixed = false;

  // Builds the sums in linear time against the Base the list already has. With Base 18 and shares
  // 18, 30, 18 the differences are 0, 12, 0, so the entries 1 to 3 become 0, 12, 0, Sum is 66 and
  // Mixed is set.
  void Build(const std::vector<Int64>& Shares) {
    const size_t N = Shares.size();
    Sums.clear();
    Sums.resize(N + 1);
    Sum = 0;
    Mixed = false;
    for (size_t I = 1; I <= N; ++I) {
      const Int64 D = Shares[I - 1] - Base;
      Mixed = Mixed || D != 0;
      Sums[I] += D;
      Sum += Shares[I - 1];
      const size_t J = I + (I & (~I + 1));
      if (J <= N && Sums[I] != 0) Sums[J] += Sums[I];
    }
  }
  // Sets a new Base, unlike Build, so the differences are zero and the entries need no writes
  // however large N is.
  void BuildUniform(size_t N, Int64 Share) {
    Sums.clear();
    Sums.resize(N + 1);
    Base = Share;
    Mixed = false;
    Sum = Share * static_cast<Int64>(N);
  }
  // Appends Count slots of Share each: free while every slot has the
  // list's share, else O(log n) per slot; a list filled one item at a time
  // is not rebuilt per item.
  void Append(size_t Count, Int64 Share) {
    // A list without slots has no share to agree with, so it can take the new one as its Base and
    // start out uniform again.
    if (Sums.size() <= 1) {
      Sums.resize(1);
      Base = Share;
      Mixed = false;
    }
    // Grows by doubling: reserving the exact size on every append of one
    // item would copy the whole list each time.
    if (Sums.capacity() < Sums.size() + Count) Sums.reserve(std::max(Sums.size() + Count, 2 * Sums.capacity()));
    Sum += Share * static_cast<Int64>(Count);
    if (!Mixed && Share == Base) {
      Sums.resize(Sums.size() + Count);
      return;
    }
    // Must be set once a share can differ from Base, because Prefix and Find skip the tree while
    // it is false.
    Mixed = true;
    for (size_t K = 0; K < Count; ++K) {
      const size_t I = Sums.size();
      // Slot I covers the shares (I - lowbit(I), I].
      Sums.push_back(Share - Base + Deltas(I - 1) - Deltas(I - (I & (~I + 1))));
    }
  }
  // Index counts from 0 and the tree from 1. In a list of 8 slots a change at Index 2 touches the
  // entries 3, 4 and 8. Mixed stays set even if a later change brings the shares back to Base,
  // which costs speed but not correctness.
  void Add(size_t Index, Int64 Delta) {
    if (Delta == 0) return;
    Sum += Delta;
    Mixed = true;
    for (size_t I = Index + 1; I < Sums.size(); I += I & (~I + 1)) Sums[I] += Delta;
  }
  // The sum of the first Count shares less Base each.
  Int64 Deltas(size_t Count) const {
    Int64 R = 0;
    // Removes the lowest set bit at each step: a Count of 6 adds the entries 6 and 4, which cover
    // the slots 5 to 6 and 1 to 4.
    for (size_t I = Count; I > 0; I -= I & (~I + 1)) R += Sums[I];
    return R;
  }
  // The sum of the first Count shares.
  Int64 Prefix(size_t Count) const { return Base * static_cast<Int64>(Count) + (Mixed ? Deltas(Count) : 0); }
  Int64 Share(size_t Index) const { return Prefix(Index + 1) - Prefix(Index); }
  // The slot whose share covers Offset (0 <= Offset < Sum): the largest
  // Index with Prefix(Index) <= Offset, skipping empty shares. Slot
  // Pos + Step of the descent covers Step shares.
  size_t Find(Int64 Offset) const {
    // Equal shares need one division: with Base 18 an Offset of 40 gives slot 2. The upper limit
    // is the number of slots, one past the last valid index, so the caller has to check the
    // result. A Base of 0 goes through the descent below, as it can't be divided by.
    if (!Mixed && Base > 0) return std::min(static_cast<size_t>(Offset / Base), Sums.empty() ? 0 : Sums.size() - 1);
    // Starts with the largest power of two inside the tree and halves it. For shares 18, 30, 18
    // with Base 18 and Offset 50, Step 2 covers 12 + 36 = 48, so Pos becomes 2 and 2 remains; Step
    // 1 covers 18, which is more than 2, so slot 2 is the answer. A covered height equal to the
    // offset is stepped over, which is how slots of height 0 are skipped.
    size_t Pos = 0;
    size_t Step = 1;
    while (Step * 2 < Sums.size()) Step *= 2;
    for (; Step > 0; Step /= 2)
      if (Pos + Step < Sums.size()) {
        const Int64 Covered = Sums[Pos + Step] + Base * static_cast<Int64>(Step);
        if (Covered <= Offset) {
          Pos += Step;
          Offset -= Covered;
        }
      }
    return Pos;
  }
};

namespace {
constexpr TColor SysColor(int Index) { return static_cast<TColor>(0xFF000000u | static_cast<uint32_t>(Index)); }
// Rounds the record size up to a multiple of 16, so that the user data behind it is aligned: a
// size of 100 would give 112. MakeNode, GetNodeData and the prefetch must agree on this place.
size_t DataOffset() { return (sizeof(TVirtualNode) + 15) & ~static_cast<size_t>(15); }
// A hidden node takes no room in its parent, though its TotalHeight is kept. The node must exist:
// for an empty slot the callers use the default height instead.
Int64 ShareOf(PVirtualNode Node) { return (Node->States & vsVisible) ? Node->TotalHeight : 0; }
}  // namespace

// --- Header ---------------------------------------------------------------------------

TVirtualTreeColumn& TVTHeader::AddColumn(StringView Text, Integer Width) {
  TVirtualTreeColumn C;
  C.Text = String(Text);
  C.Width = Width;
  C.Index = ColumnCount();
  _Columns.push_back(C);
  // Must follow the insertion, as this is where the new column gets its Left position and where
  // the width of the automatic column is worked out again.
  ColumnsChanged();
  return _Columns.back();
}

void TVTHeader::ClearColumns() {
  _Columns.clear();
  ColumnsChanged();
}

void TVTHeader::SetOptions(TVTHeaderOptions Value) {
  _Options = Value;
  ColumnsChanged();
}

void TVTHeader::SetHeight(Integer Value) {
  _Height = std::max(0, Value);
  ColumnsChanged();
}

void TVTHeader::SetSortColumn(TColumnIndex Value) {
  if (_SortColumn == Value) return;
  _SortColumn = Value;
  // The new column is stored before sorting and is compared with NoColumn first, so taking the
  // sort column away leaves the nodes in the order they have.
  if ((_Tree->AutoOptions & toAutoSort) && Value > NoColumn) _Tree->SortTree(_SortColumn, _SortDirection);
  _Tree->Invalidate();
}

void TVTHeader::SetSortDirection(TSortDirection Value) {
  if (_SortDirection == Value) return;
  _SortDirection = Value;
  if ((_Tree->AutoOptions & toAutoSort) && _SortColumn > NoColumn) _Tree->SortTree(_SortColumn, _SortDirection);
  _Tree->Invalidate();
}

// Brings the values derived from the columns up to date, in an order that matters: the automatic
// width comes first because the Left positions are summed from the widths, and the scroll bars
// come last because they use the total. With a client width of 500 and other visible columns of
// 180 and 70, the automatic one gets 250, or its MinWidth if that is larger.
void TVTHeader::ColumnsChanged() {
  if ((_Options & hoAutoResize) && AutoSizeIndex >= 0 && AutoSizeIndex < ColumnCount()) {
    Integer Others = 0;
    for (const auto& C : _Columns)
      if (C.Visible && C.Index != AutoSizeIndex) Others += C.Width;
    // Before there is a window the control's own width stands in for the client width. CreateWnd
    // runs this method again once the real one can be asked for.
    const Integer Client = _Tree->HandleAllocated() ? _Tree->ClientRect().Right : _Tree->Width();
    auto& A = _Columns[static_cast<size_t>(AutoSizeIndex)];
    A.Width = std::max(A.MinWidth, Client - Others);
  }
  if (_Columns.empty()) _Tree->_FocusedColumn = NoColumn;
  else if (_Tree->_FocusedColumn < 0 || _Tree->_FocusedColumn >= ColumnCount()) _Tree->_FocusedColumn = 0;
  Integer X = 0;
  for (auto& C : _Columns) {
    C.Left = X;
    // A hidden column gets the Left of the column after it but takes no room, so a search by
    // position must test Visible as well.
    if (C.Visible) X += C.Width;
  }
  if (_Tree->HandleAllocated()) {
    _Tree->UpdateScrollBars();
    _Tree->Invalidate();
  }
}

// X counts from the left edge of the content, not of the window: the caller adds the horizontal
// scroll offset first. The right edge of a column belongs to the next one.
TColumnIndex TVTHeader::ColumnAt(Integer X) const {
  for (const auto& C : _Columns)
    if (C.Visible && X >= C.Left && X < C.Left + C.Width) return C.Index;
  return NoColumn;
}

Integer TVTHeader::TotalWidth() const {
  Integer W = 0;
  for (const auto& C : _Columns)
    if (C.Visible) W += C.Width;
  return W;
}

// --- Construction ---------------------------------------------------------------------

TVirtualStringTree::TVirtualStringTree(TWinControl* Owner) : TWinControl(Owner) {
  _Root = new TVirtualNode();
  // The root starts out as initialised and open, so it goes through none of the init events and
  // its children count towards the height. It has no user data behind it, and its child list
  // exists for as long as the tree does.
  _Root->States = vsInitialized | vsExpanded | vsVisible | vsHasChildren | vsChildrenInitialized;
  _Root->Children = new TyChildList();
  _Colors[vtcBorderColor] = SysColor(COLOR_BTNFACE);
  _Colors[vtcDisabledColor] = SysColor(COLOR_BTNSHADOW);
  _Colors[vtcFocusedSelectionColor] = SysColor(COLOR_HIGHLIGHT);
  _Colors[vtcFocusedSelectionBorderColor] = SysColor(COLOR_HIGHLIGHT);
  _Colors[vtcGridLineColor] = SysColor(COLOR_BTNFACE);
  _Colors[vtcHeaderHotColor] = SysColor(COLOR_BTNSHADOW);
  _Colors[vtcHotColor] = SysColor(COLOR_WINDOWTEXT);
  _Colors[vtcSelectionTextColor] = SysColor(COLOR_HIGHLIGHTTEXT);
  _Colors[vtcTreeLineColor] = SysColor(COLOR_BTNSHADOW);
  _Colors[vtcUnfocusedColor] = SysColor(COLOR_BTNFACE);
  _Colors[vtcUnfocusedSelectionColor] = SysColor(COLOR_BTNFACE);
  _Colors[vtcUnfocusedSelectionBorderColor] = SysColor(COLOR_BTNFACE);
  _Colors[vtcBackGroundColor] = SysColor(COLOR_WINDOW);
  _Colors[vtcHeaderColor] = SysColor(COLOR_BTNFACE);
  _Colors[vtcHeaderFontColor] = SysColor(COLOR_BTNTEXT);
  SetColor(SysColor(COLOR_WINDOW));
  SetParentColor(false);
  SetTabStop(true);
}

TVirtualStringTree::~TVirtualStringTree() noexcept {
  _DestroyingTree = true;
  if (_EditLink) {
    // The link is moved out of the member before it is cancelled. If the editor calls back into
    // the tree, EndEditNode and CancelEditNode find no link and return at once.
    Ref<IVTEditLink> Link = std::move(_EditLink);
    try {
      Link->CancelEdit();
    } catch (...) {
      // The edit goes with the tree whether or not it could be cancelled.
    }
  }
  FreeChildren(_Root, true);
  delete _Root->Children;
  delete _Root;
}

void TVirtualStringTree::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.Style |= WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | WS_CLIPCHILDREN;
}

void TVirtualStringTree::CreateWnd() {
  TWinControl::CreateWnd();
  // A new window has none of the scroll records sent before, so the next update must set both bars
  // even where the values equal the last ones.
  _ScrollBarsSet = false;
  PrepareButtons();
  _Header.ColumnsChanged();
  UpdateScrollBars();
}

void TVirtualStringTree::PrepareButtons() {
  TVTButtonBitmap B[6];
  TSize Size{9, 9};
  for (auto& X : B) X.SetSize(9, 9);
  if (OnPrepareButtonBitmaps) OnPrepareButtonBitmaps(this, B[0], B[1], B[2], B[3], B[4], B[5], Size);
  _ButtonSize = Size;
}

TSize TVirtualStringTree::ButtonSize() {
  if (_ButtonSize.cx <= 0) PrepareButtons();
  return _ButtonSize;
}

void TVirtualStringTree::SetColors(TVTColorEnum Index, TColor Value) {
  if (Index < 0 || Index >= vtcColorCount) return;
  _Colors[Index] = Value;
  Invalidate();
}

// --- Node records -------------------------------------------------------------------

namespace {
inline void PrefetchLine(const void* P) {
#if defined(__x86_64__)
  // The compiler drops the built-in in these loops; the instruction stays.
  asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(P)));
#else
  __builtin_prefetch(P);
#endif
}

// Asks for the node a few places ahead in Nodes to be loaded: the nodes of
// a large list lie in the order they were made, not in the order a pass
// takes them, so a pass over 100,000 of them otherwise waits on memory at
// each node. A record mostly spans two cache lines (the heap aligns it to
// 16 bytes): the line of its data is asked for too.
constexpr size_t PrefetchDistance = 12;
template <class TNodes>
inline void PrefetchAhead(const TNodes& Nodes, size_t I) {
  if (I + PrefetchDistance >= Nodes.size()) return;
  const PVirtualNode Ahead = Nodes[I + PrefetchDistance];
  if (!Ahead) return;
  PrefetchLine(Ahead);
  PrefetchLine(reinterpret_cast<const char*>(Ahead) + DataOffset());
}
}  // namespace

// The parent must have a child list with an empty slot at Index. The record gets the default
// height, the one its empty slot was counted at. The node is not initialised yet: that is left to
// ValidateNode.
PVirtualNode TVirtualStringTree::MakeNode(PVirtualNode Parent, Cardinal Index) {
  const size_t Size = DataOffset() + static_cast<size_t>(std::max(0, NodeDataSize));
  void* Memory = ::operator new(Size);
  // Clears the user data and the padding before it, so that a handler finds zeroed data in a new
  // node. The record itself is set up by its constructor on the next line.
  std::memset(static_cast<char*>(Memory) + sizeof(TVirtualNode), 0, Size - sizeof(TVirtualNode));
  auto* Node = new (Memory) TVirtualNode();
  Node->Index = Index;
  Node->Parent = Parent;
  Node->NodeHeight = _DefaultNodeHeight;
  Node->TotalHeight = _DefaultNodeHeight;
  Parent->Children->Nodes[Index] = Node;
  ++_NodesMade;
  return Node;
}

void* TVirtualStringTree::GetNodeData(PVirtualNode Node) const {
  if (!Node || Node == _Root || NodeDataSize <= 0) return nullptr;
  return reinterpret_cast<char*>(Node) + DataOffset();
}

// Frees one record and takes it out of the selection and the other members that point at it. It
// does not touch the parent's slot, index or height sums, which the caller must put right, and it
// expects the node's descendants to be gone already.
void TVirtualStringTree::FreeNodeRecord(PVirtualNode Node) noexcept {
  // The event comes first, while the node and its data are still whole, and just for nodes that
  // went through initialisation. It runs guarded because an exception leaving this noexcept method
  // would end the program.
  if (Node->States & vsInitialized && OnFreeNode) RunGuarded([&] { OnFreeNode(this, Node); });
  if (Node->States & vsSelected) {
    // This search is linear in the size of the selection. DeleteNodes therefore clears vsSelected
    // on its nodes beforehand, so that a large deletion doesn't search once per node.
    auto It = std::find(_Selection.begin(), _Selection.end(), Node);
    _OrderedSelectionValid = false;
    if (It != _Selection.end()) _Selection.erase(It);
  }
  if (_FocusedNode == Node) _FocusedNode = nullptr;
  if (_HotNode == Node) _HotNode = nullptr;
  if (_RangeAnchor == Node) _RangeAnchor = nullptr;
  if (_EditNode == Node) _EditNode = nullptr;
  delete Node->Children;
  Node->~TVirtualNode();
  // The destructor has run, so the list receives raw memory and not nodes. It is used just up to
  // the capacity reserved for it, so push_back never has to allocate here; once it is full the
  // memory is released directly.
  if (FreedNodeMemory && FreedNodeMemory->size() < FreedNodeMemory->capacity()) FreedNodeMemory->push_back(Node);
  else ::operator delete(Node);
}

void TVirtualStringTree::FreeChildren(PVirtualNode Node, bool Notify) noexcept {
  (void)Notify;
  if (!Node->Children) return;
  // Depth first without recursion through deep trees.
  std::vector<PVirtualNode> Stack;
  for (PVirtualNode C : Node->Children->Nodes)
    if (C) Stack.push_back(C);
  // Takes each node before its descendants. Walking it backwards then frees the descendants first:
  // for a node a with children a1 and a2 the order is a, a2, a1 and they are freed as a1, a2, a.
  std::vector<PVirtualNode> Order;
  while (!Stack.empty()) {
    PVirtualNode N = Stack.back();
    Stack.pop_back();
    Order.push_back(N);
    if (N->Children)
      for (PVirtualNode C : N->Children->Nodes)
        if (C) Stack.push_back(C);
  }
  for (auto It = Order.rbegin(); It != Order.rend(); ++It) FreeNodeRecord(*It);
  // The root keeps an empty list, as other code uses its list without a test. Another node loses
  // its list altogether. The heights above Node are not corrected here, so callers follow up with
  // HeightChanged.
  if (Node == _Root) {
    Node->Children->Nodes.clear();
    Node->Children->Build({});
  } else {
    delete Node->Children;
    Node->Children = nullptr;
  }
  Node->ChildCount = 0;
}

// Growing the count adds empty slots and makes no nodes, so a large count is cheap. Shrinking
// frees the nodes past the new end together with their descendants. An edit below Node is
// cancelled first, as its node may be among those that go.
void TVirtualStringTree::SetChildCount(PVirtualNode Node, Cardinal Value) {
  Node = ParentOf(Node);
  if (_EditLink && _EditNode && (HasAsParent(_EditNode, Node))) CancelEditNode();
  if (!Node->Children) Node->Children = new TyChildList();
  auto& L = *Node->Children;
  const Cardinal Old = static_cast<Cardinal>(L.Nodes.size());
  if (Value < Old) {
    for (Cardinal I = Value; I < Old; ++I)
      if (PVirtualNode C = L.Nodes[I]) {
        if (C->Children) {
          FreeChildren(C, true);
        }
        FreeNodeRecord(C);
      }
    L.Nodes.resize(Value);
  } else {
    L.Nodes.resize(Value);
  }
  Node->ChildCount = Value;
  bool AnyMade = false;
  // Looks for a node that was made among the slots that stay, stopping at the first. If there is
  // none, the slots all count the default height and the sums can be built without reading them.
  for (Cardinal I = 0; I < std::min(Old, Value) && !AnyMade; ++I) AnyMade = L.Nodes[I] != nullptr;
  // Appending is possible when the sums match the old slots: Old + 1 entries, or none at all for a
  // list that was never built.
  if (Value >= Old && L.Sums.size() == static_cast<size_t>(Old) + (L.Sums.empty() ? 0 : 1)) {
    // Growing keeps the sums of the slots there and their places.
    L.Append(Value - Old, _DefaultNodeHeight);
  } else if (!AnyMade) {
    L.BuildUniform(Value, _DefaultNodeHeight);
  } else {
    std::vector<Int64> Shares(Value);
    for (Cardinal I = 0; I < Value; ++I) Shares[I] = L.Nodes[I] ? ShareOf(L.Nodes[I]) : _DefaultNodeHeight;
    L.Build(Shares);
    _OrderedSelectionValid = false;
  }
  // A count set directly counts as the answer to the init event, so OnInitChildren is not asked
  // for this node later.
  Node->States |= vsChildrenInitialized;
  if (Value > 0) Node->States |= vsHasChildren;
  else if (Node != _Root) Node->States &= ~vsHasChildren;
  HeightChanged(Node);
  if (HandleAllocated()) {
    UpdateScrollBars();
    Invalidate();
  }
}

// Asking for the count can run OnInitNode and OnInitChildren, and the handlers may change the
// tree. Code that must not cause that reads the ChildCount field instead.
Cardinal TVirtualStringTree::ChildCount(PVirtualNode Node) {
  Node = ParentOf(Node);
  if (Node != _Root) {
    ValidateNode(Node);
    if ((Node->States & vsHasChildren) && !(Node->States & vsChildrenInitialized)) InitChildren(Node);
  }
  return Node->ChildCount;
}

// Makes the record of an empty slot but leaves it uninitialised. An index past the end gives null,
// which is what ends the sibling walks.
PVirtualNode TVirtualStringTree::ChildAt(PVirtualNode Node, Cardinal Index) {
  Node = ParentOf(Node);
  if (!Node->Children || Index >= Node->Children->Nodes.size()) return nullptr;
  PVirtualNode C = Node->Children->Nodes[Index];
  return C ? C : MakeNode(Node, Index);
}

// Unlike ChildAt this never makes a node, so null can mean an empty slot as well as an index out
// of range.
PVirtualNode TVirtualStringTree::MadeChildAt(PVirtualNode Node, Cardinal Index) const {
  Node = ParentOf(Node);
  if (!Node->Children || Index >= Node->Children->Nodes.size()) return nullptr;
  return Node->Children->Nodes[Index];
}

void TVirtualStringTree::ValidateNode(PVirtualNode Node) {
  if (!Node || Node == _Root || (Node->States & vsInitialized)) return;
  // Set before the event runs: a handler that asks the tree about this same node comes back here
  // and returns at once, where it would otherwise recurse without end.
  Node->States |= vsInitialized;
  ++_NodesInitialised;
  TVirtualNodeInitStates Init = 0;
  if (OnInitNode) OnInitNode(this, Node->Parent == _Root ? nullptr : Node->Parent, Node, Init);
  if (Init & ivsHasChildren) Node->States |= vsHasChildren;
  if (Init & ivsDisabled) Node->States |= vsDisabled;
  if (Init & ivsMultiline) Node->States |= vsMultiline;
  if (Init & ivsSelected) SetSelected(Node, true);
  HeightChanged(Node);
  // Comes last because opening needs the results above: SetExpanded does nothing for a node
  // without vsHasChildren, so a handler has to set ivsHasChildren along with ivsExpanded.
  if (Init & ivsExpanded) SetExpanded(Node, true);
}

void TVirtualStringTree::InitChildren(PVirtualNode Node) {
  // Marked before the event, so that a handler asking for the child count of this node doesn't
  // start the event again. Count goes in with the present number, which stays if there is no
  // handler.
  Node->States |= vsChildrenInitialized;
  Cardinal Count = Node->ChildCount;
  if (OnInitChildren) OnInitChildren(this, Node, Count);
  SetChildCount(Node, Count);
  if (Count == 0) Node->States &= ~vsHasChildren;
}

// Works out the node's total again and passes the change to its parent, level by level. If an 18
// high node opens with three children of 18, its total goes from 18 to 72, the parent's sums get
// 54 more, and the same is done for the parent.
void TVirtualStringTree::HeightChanged(PVirtualNode Node) {
  while (Node) {
    const Int64 Kids = (Node->States & vsExpanded) && Node->Children ? Node->Children->Sum : 0;
    Node->TotalHeight = (Node == _Root ? 0 : Node->NodeHeight) + Kids;
    if (Node == _Root) return;
    PVirtualNode P = Node->Parent;
    const Int64 Old = P->Children->Share(Node->Index);
    const Int64 New = ShareOf(Node);
    // An unchanged share means nothing above can change either. A change inside a closed node
    // stops here, since its children don't count, and so does one inside a hidden node, whose
    // share stays 0.
    if (Old == New) return;
    P->Children->Add(Node->Index, New - Old);
    Node = P;
  }
}

Int64 TVirtualStringTree::RootTotalHeight() const { return _Root->Children->Sum; }

PVirtualNode TVirtualStringTree::AddChild(PVirtualNode Parent) {
  PVirtualNode P = ParentOf(Parent);
  if (P != _Root) {
    ValidateNode(P);
    // The node's own children must be asked for before one is added. SetChildCount marks them as
    // initialised, so afterwards OnInitChildren would not run any more.
    if ((P->States & vsHasChildren) && !(P->States & vsChildrenInitialized)) InitChildren(P);
  }
  SetChildCount(P, P->ChildCount + 1);
  PVirtualNode N = ChildAt(P, P->ChildCount - 1);
  ValidateNode(N);
  return N;
}

// Puts the new node in front of Sibling, which moves up by one along with the slots after it.
// Without a sibling the node goes to the end of the top level. The list is renumbered and its sums
// rebuilt, so an insertion costs time in proportion to the number of siblings.
PVirtualNode TVirtualStringTree::InsertNode(PVirtualNode Sibling) {
  if (!Sibling || Sibling == _Root) return AddChild(nullptr);
  PVirtualNode P = Sibling->Parent;
  auto& L = *P->Children;
  const Cardinal At = Sibling->Index;
  L.Nodes.insert(L.Nodes.begin() + At, nullptr);
  P->ChildCount = static_cast<Cardinal>(L.Nodes.size());
  PVirtualNode N = MakeNode(P, At);
  std::vector<Int64> Shares(L.Nodes.size());
  for (size_t K = 0; K < L.Nodes.size(); ++K) {
    if (L.Nodes[K]) L.Nodes[K]->Index = static_cast<Cardinal>(K);
    Shares[K] = L.Nodes[K] ? ShareOf(L.Nodes[K]) : _DefaultNodeHeight;
  }
  L.Build(Shares);
  _OrderedSelectionValid = false;
  HeightChanged(P);
  ValidateNode(N);
  if (HandleAllocated()) {
    UpdateScrollBars();
    Invalidate();
  }
  return N;
}

void TVirtualStringTree::DeleteNodes(const std::vector<PVirtualNode>& Nodes) {
  // Given the whole selection of a list in its order (Select All, then
  // Remove: the nodes distinct children of the root, in index order), the
  // nodes go as given, with no pass that marks them first: each node of a
  // large list is read once, not twice (its nodes lie in the order they
  // were made, not in index order, so every pass over them waits on the
  // memory). The vectors are compared, not the nodes.
  if (&Nodes == &_OrderedSelection) return DeleteNodes(std::vector<PVirtualNode>(Nodes));
  const bool GivenSelection = _OrderedSelectionValid && _OrderedSelectionFlat && !Nodes.empty() &&
                              Nodes.size() == _Selection.size() && Nodes == _OrderedSelection;
  // Otherwise the nodes given are marked in their states (no set of them: a
  // list of 100,000 nodes costs no table that outgrows the caches). One
  // pass marks them, takes each once in the order given and counts the
  // selected ones; where every node given is a child of the root (a list)
  // none covers another, so that pass gives the nodes that go.
  std::vector<PVirtualNode> Marked;
  bool Flat = true;
  // Stays at the full number when the given nodes are the whole selection, as then each of them is
  // selected. Otherwise the marking pass counts them again from zero.
  size_t SelectedGiven = Nodes.size();
  if (!GivenSelection) {
    Marked.reserve(Nodes.size());
    SelectedGiven = 0;
    for (size_t K = 0; K < Nodes.size(); ++K) {
      PrefetchAhead(Nodes, K);
      PVirtualNode N = Nodes[K];
      // A node that carries the mark already was given before, so duplicates are dropped here
      // without a lookup table.
      if (!N || N == _Root || (N->States & vsDeleteGiven)) continue;
      N->States |= vsDeleteGiven | vsDeleteTaken;
      if (N->States & vsSelected) ++SelectedGiven;
      if (N->Parent != _Root) Flat = false;
      Marked.push_back(N);
    }
  }
  auto Covered = [&](PVirtualNode N) {
    for (PVirtualNode P = N->Parent; P && P != _Root; P = P->Parent)
      if (P->States & vsDeleteGiven) return true;
    return false;
  };
  if (!Flat) {
    // In a tree only the nodes no other given node covers go themselves.
    std::erase_if(Marked, Covered);
  }
  const std::vector<PVirtualNode>& Tops = GivenSelection ? Nodes : Marked;
  if (Tops.empty()) return;
  // The edit is cancelled while the nodes still exist, because its events are given the edited
  // node. If cancelling throws, no node has been freed yet and removing the marks restores the
  // former state.
  try {
    if (_EditLink && _EditNode)
      for (PVirtualNode N : Tops)
        if (_EditNode == N || HasAsParent(_EditNode, N)) {
          CancelEditNode();
          break;
        }
  } catch (...) {
    // Nothing went: the nodes lose the marks.
    for (PVirtualNode N : Nodes)
      if (N && N != _Root) N->States &= ~(vsDeleteGiven | vsDeleteTaken);
    throw;
  }
  // The selection loses the nodes (descendants included): at once where
  // every selected node is a given child of the root (Select All, then
  // Remove; each loses its mark as it goes), else in one pass.
  _OrderedSelectionValid = false;
  // Each given node was counted once, so equal numbers mean that nothing selected stays. A
  // selected descendant of a given node is not counted, which makes the numbers differ and leads
  // to the pass below.
  const bool SelectionGoes = Flat && SelectedGiven == _Selection.size();
  if (SelectionGoes) {
    _Selection.clear();
  } else {
    size_t Kept = 0;
    for (size_t K = 0; K < _Selection.size(); ++K) {
      PrefetchAhead(_Selection, K);
      PVirtualNode N = _Selection[K];
      // Clearing the state along with the list entry keeps the two in agreement and spares
      // FreeNodeRecord its search. The nodes that stay are moved forward in place and keep their
      // order.
      if ((N->States & vsDeleteGiven) || Covered(N)) N->States &= ~vsSelected;
      else _Selection[Kept++] = N;
    }
    _Selection.resize(Kept);
  }
  // Slots of deleted nodes are marked, then dropped per child list.
  PVirtualNode const Mark = reinterpret_cast<PVirtualNode>(alignof(TVirtualNode));
  std::set<PVirtualNode> Parents;
  std::unordered_map<PVirtualNode, Cardinal> Before;  // deleted so far per child list
  // The count of the last node's parent: a list's nodes share one.
  PVirtualNode LastParent = nullptr;
  Cardinal* LastBefore = nullptr;
  for (size_t K = 0; K < Tops.size(); ++K) {
    PrefetchAhead(Tops, K);
    PVirtualNode N = Tops[K];
    PVirtualNode P = N->Parent;
    // Read before the node's Index is rewritten. The slots are not closed up until later, so this
    // is still the node's place in the list. Deleting the nodes at 2, 5 and 7 in that order shows
    // their free events the indexes 2, 4 and 5.
    const Cardinal I = N->Index;
    if (P != LastParent) {
      LastParent = P;
      LastBefore = &Before[P];
      Parents.insert(P);
    }
    // Given in index order, each node's free event sees the index it would
    // have after the ones before it went, as one deletion at a time gives.
    N->Index = I - (*LastBefore)++;
    if (SelectionGoes) N->States &= ~vsSelected;
    FreeChildren(N, true);
    FreeNodeRecord(N);
    P->Children->Nodes[I] = Mark;
  }
  // Each list is closed up, renumbered and summed once, however many of its nodes went. These
  // parents still exist: a node with a given ancestor was left out above, so no parent here was
  // itself deleted.
  for (PVirtualNode P : Parents) {
    auto& L = *P->Children;
    std::erase(L.Nodes, Mark);
    P->ChildCount = static_cast<Cardinal>(L.Nodes.size());
    std::vector<Int64> Shares(L.Nodes.size());
    for (size_t K = 0; K < L.Nodes.size(); ++K) {
      if (L.Nodes[K]) L.Nodes[K]->Index = static_cast<Cardinal>(K);
      Shares[K] = L.Nodes[K] ? ShareOf(L.Nodes[K]) : _DefaultNodeHeight;
    }
    L.Build(Shares);
    _OrderedSelectionValid = false;
    if (P != _Root && P->ChildCount == 0) P->States &= ~(vsHasChildren | vsExpanded);
    HeightChanged(P);
  }
  if (HandleAllocated()) {
    UpdateScrollBars();
    Invalidate();
  }
}

void TVirtualStringTree::DeleteChildren(PVirtualNode Node) {
  Node = ParentOf(Node);
  if (_EditLink && _EditNode && _EditNode != Node && HasAsParent(_EditNode, Node)) CancelEditNode();
  FreeChildren(Node, true);
  if (Node == _Root) {
    HeightChanged(Node);
  } else {
    // With this mark gone, a node that still has vsHasChildren gets OnInitChildren again the next
    // time its child count is asked for, starting from a count of 0. The root is filled directly
    // and keeps its mark.
    Node->States &= ~vsChildrenInitialized;
    HeightChanged(Node);
  }
  if (HandleAllocated()) {
    UpdateScrollBars();
    Invalidate();
  }
}

void TVirtualStringTree::DeleteNode(PVirtualNode Node) {
  if (!Node || Node == _Root) return;
  if (_EditLink && _EditNode && (_EditNode == Node || HasAsParent(_EditNode, Node))) CancelEditNode();
  // The parent and the index are read before the record is freed, as they are needed to close the
  // gap. This rebuilds the list for a single node; for many nodes DeleteNodes does so once per
  // list.
  PVirtualNode P = Node->Parent;
  auto& L = *P->Children;
  const Cardinal I = Node->Index;
  FreeChildren(Node, true);
  FreeNodeRecord(Node);
  L.Nodes.erase(L.Nodes.begin() + I);
  P->ChildCount = static_cast<Cardinal>(L.Nodes.size());
  std::vector<Int64> Shares(L.Nodes.size());
  for (size_t K = 0; K < L.Nodes.size(); ++K) {
    if (L.Nodes[K]) L.Nodes[K]->Index = static_cast<Cardinal>(K);
    Shares[K] = L.Nodes[K] ? ShareOf(L.Nodes[K]) : _DefaultNodeHeight;
  }
  L.Build(Shares);
  _OrderedSelectionValid = false;
  if (P != _Root && P->ChildCount == 0) P->States &= ~(vsHasChildren | vsExpanded);
  HeightChanged(P);
  if (HandleAllocated()) {
    UpdateScrollBars();
    Invalidate();
  }
}

void TVirtualStringTree::Clear() {
  if (_EditLink) CancelEditNode();
  FreeChildren(_Root, true);
  _OrderedSelectionValid = false;
  _Selection.clear();
  _FocusedNode = _HotNode = _RangeAnchor = nullptr;
  HeightChanged(_Root);
  _OffsetY = 0;
  _OffsetX = 0;
  if (HandleAllocated()) {
    UpdateScrollBars();
    Invalidate();
  }
}

// --- Iteration --------------------------------------------------------------------------

Integer TVirtualStringTree::GetNodeLevel(PVirtualNode Node) const {
  Integer L = 0;
  if (!Node) return 0;
  for (PVirtualNode P = Node->Parent; P && P != _Root; P = P->Parent) ++L;
  return L;
}

// Looks for Parent among all ancestors, not just the direct one. A node is not its own ancestor,
// so callers that mean the node as well compare it separately.
bool TVirtualStringTree::HasAsParent(PVirtualNode Node, PVirtualNode Parent) const {
  if (!Node || !Parent) return false;
  if (Parent == _Root) return Node != _Root;
  for (PVirtualNode P = Node->Parent; P; P = P->Parent)
    if (P == Parent) return true;
  return false;
}

// The sibling and child steps initialise the node they reach, as every
// walk's user reads its data.
PVirtualNode TVirtualStringTree::GetFirstChild(PVirtualNode Node) {
  PVirtualNode C = ChildCount(Node) > 0 ? ChildAt(Node, 0) : nullptr;
  ValidateNode(C);
  return C;
}

PVirtualNode TVirtualStringTree::GetLastChild(PVirtualNode Node) {
  const Cardinal N = ChildCount(Node);
  PVirtualNode C = N > 0 ? ChildAt(Node, N - 1) : nullptr;
  ValidateNode(C);
  return C;
}

PVirtualNode TVirtualStringTree::GetNextSibling(PVirtualNode Node) {
  if (!Node || Node == _Root) return nullptr;
  PVirtualNode S = ChildAt(Node->Parent, Node->Index + 1);
  ValidateNode(S);
  return S;
}

PVirtualNode TVirtualStringTree::GetPreviousSibling(PVirtualNode Node) {
  if (!Node || Node == _Root || Node->Index == 0) return nullptr;
  PVirtualNode S = ChildAt(Node->Parent, Node->Index - 1);
  ValidateNode(S);
  return S;
}

PVirtualNode TVirtualStringTree::GetFirst() { return GetFirstChild(nullptr); }

// Follows the last child downwards through closed nodes too, which asks each node on the way for
// its children.
PVirtualNode TVirtualStringTree::GetLast(PVirtualNode Node) {
  PVirtualNode N = GetLastChild(Node);
  while (N) {
    PVirtualNode C = GetLastChild(N);
    if (!C) break;
    N = C;
  }
  return N;
}

// Goes in tree order: first child, else next sibling, else the next sibling of the nearest
// ancestor that has one. It ignores whether nodes are open or hidden, so a full walk makes and
// initialises the whole tree; GetNextVisible keeps to what is shown.
PVirtualNode TVirtualStringTree::GetNext(PVirtualNode Node) {
  if (!Node) return nullptr;
  if (PVirtualNode C = GetFirstChild(Node)) return C;
  for (PVirtualNode N = Node; N && N != _Root; N = N->Parent)
    if (PVirtualNode S = GetNextSibling(N)) return S;
  return nullptr;
}

// The reverse of GetNext: the node before this one is the deepest last descendant of its previous
// sibling, or its parent if it is a first child. A top-level first child has none.
PVirtualNode TVirtualStringTree::GetPrevious(PVirtualNode Node) {
  if (!Node || Node == _Root) return nullptr;
  if (PVirtualNode S = GetPreviousSibling(Node)) {
    PVirtualNode L = GetLast(S);
    return L ? L : S;
  }
  return Node->Parent == _Root ? nullptr : Node->Parent;
}

PVirtualNode TVirtualStringTree::GetFirstVisible() {
  for (PVirtualNode N = GetFirstChild(nullptr); N; N = GetNextSibling(N)) {
    ValidateNode(N);
    if (N->States & vsVisible) return N;
  }
  return nullptr;
}

// Goes into the children of open nodes and passes over hidden ones together with what is below
// them. Starting from a node inside a closed parent, it still steps through that parent's
// children, because the state of the ancestors is not checked.
PVirtualNode TVirtualStringTree::GetNextVisible(PVirtualNode Node) {
  if (!Node) return nullptr;
  ValidateNode(Node);
  if ((Node->States & vsExpanded) && Node->Children)
    for (PVirtualNode C = ChildAt(Node, 0); C; C = GetNextSibling(C)) {
      ValidateNode(C);
      if (C->States & vsVisible) return C;
    }
  for (PVirtualNode N = Node; N && N != _Root; N = N->Parent)
    for (PVirtualNode S = GetNextSibling(N); S; S = GetNextSibling(S)) {
      ValidateNode(S);
      if (S->States & vsVisible) return S;
    }
  return nullptr;
}

// Searches from the end, so a long list makes just its last nodes. It goes down one level at a
// time until a node is closed or has no visible child.
PVirtualNode TVirtualStringTree::GetLastVisible() {
  PVirtualNode P = _Root;
  PVirtualNode Last = nullptr;
  for (;;) {
    PVirtualNode Found = nullptr;
    if (P->Children)
      for (Cardinal I = P->ChildCount; I > 0; --I) {
        PVirtualNode C = ChildAt(P, I - 1);
        ValidateNode(C);
        if (C->States & vsVisible) {
          Found = C;
          break;
        }
      }
    if (!Found) return Last;
    Last = Found;
    if (!(Found->States & vsExpanded)) return Last;
    P = Found;
  }
}

PVirtualNode TVirtualStringTree::GetPreviousVisible(PVirtualNode Node) {
  if (!Node || Node == _Root) return nullptr;
  for (PVirtualNode S = GetPreviousSibling(Node); S; S = GetPreviousSibling(S)) {
    ValidateNode(S);
    if (!(S->States & vsVisible)) continue;
    // The last visible node of S's open subtree.
    PVirtualNode N = S;
    for (;;) {
      if (!(N->States & vsExpanded) || !N->Children) return N;
      PVirtualNode Found = nullptr;
      for (Cardinal I = N->ChildCount; I > 0 && !Found; --I) {
        PVirtualNode C = ChildAt(N, I - 1);
        ValidateNode(C);
        if (C->States & vsVisible) Found = C;
      }
      if (!Found) return N;
      N = Found;
    }
  }
  return Node->Parent == _Root ? nullptr : Node->Parent;
}

// --- States -------------------------------------------------------------------------------

bool TVirtualStringTree::Expanded(PVirtualNode Node) { return Node && (Node->States & vsExpanded); }

bool TVirtualStringTree::HasChildren(PVirtualNode Node) {
  if (!Node) return _Root->ChildCount > 0;
  ValidateNode(Node);
  return (Node->States & vsHasChildren) != 0;
}

void TVirtualStringTree::SetHasChildren(PVirtualNode Node, bool Value) {
  if (!Node || Node == _Root) return;
  ValidateNode(Node);
  if (Value) {
    Node->States |= vsHasChildren;
  } else {
    if (Node->States & vsExpanded) SetExpanded(Node, false);
    FreeChildren(Node, true);
    Node->States &= ~(vsHasChildren | vsChildrenInitialized);
    HeightChanged(Node);
  }
  InvalidateNode(Node);
}

void TVirtualStringTree::SetExpanded(PVirtualNode Node, bool Value) {
  if (!Node || Node == _Root) return;
  ValidateNode(Node);
  if (Value == ((Node->States & vsExpanded) != 0)) return;
  if (Value) {
    if (!(Node->States & vsHasChildren)) return;
    bool Allowed = true;
    if (OnExpanding) OnExpanding(this, Node, Allowed);
    if (!Allowed) return;
    if (!(Node->States & vsChildrenInitialized)) InitChildren(Node);
    // The node claimed to have children, but the event gave none. It loses its button and stays
    // closed, and OnExpanded is not called.
    if (Node->ChildCount == 0) {
      Node->States &= ~vsHasChildren;
      InvalidateNode(Node);
      return;
    }
    Node->States |= vsExpanded;
    HeightChanged(Node);
    if ((AutoOptions & toAutoSort) && _Header.SortColumn() > NoColumn)
      Sort(Node, _Header.SortColumn(), _Header.SortDirection());
    if (OnExpanded) OnExpanded(this, Node);
  } else {
    bool Allowed = true;
    if (OnCollapsing) OnCollapsing(this, Node, Allowed);
    if (!Allowed) return;
    if (_EditLink && _EditNode && HasAsParent(_EditNode, Node)) CancelEditNode();
    Node->States &= ~vsExpanded;
    // The focused node is about to disappear from view, so the focus moves to the node being
    // closed. This must come before the children may be freed below, or the focus would simply be
    // lost.
    if (_FocusedNode && HasAsParent(_FocusedNode, Node)) DoFocus(Node, _FocusedColumn, false);
    if (AutoOptions & toAutoFreeOnCollapse) {
      FreeChildren(Node, true);
      Node->States &= ~vsChildrenInitialized;
      // The children are gone, but the node must still show that it has some. Opening it again
      // asks OnInitChildren for them anew.
      Node->States |= vsHasChildren;
    }
    HeightChanged(Node);
    if (OnCollapsed) OnCollapsed(this, Node);
  }
  if (HandleAllocated()) {
    // Keep the top row where it is; the end of the grid may have come up.
    SetOffsetY(_OffsetY);
    UpdateScrollBars();
    Invalidate();
  }
}

void TVirtualStringTree::FullExpand(PVirtualNode Node) {
  // Found before anything is opened. The walk goes through the subtree of Node in tree order and
  // ends at the node's next sibling; without a Node it runs to the end of the tree.
  PVirtualNode Stop = Node ? GetNextSibling(Node) : nullptr;
  for (PVirtualNode N = Node ? Node : GetFirst(); N && N != Stop; N = GetNext(N))
    if (HasChildren(N)) SetExpanded(N, true);
}

void TVirtualStringTree::FullCollapse(PVirtualNode Node) {
  PVirtualNode P = ParentOf(Node);
  if (!P->Children) return;
  std::vector<PVirtualNode> Open;
  std::vector<PVirtualNode> Stack{P};
  while (!Stack.empty()) {
    PVirtualNode N = Stack.back();
    Stack.pop_back();
    if (N != _Root && (N->States & vsExpanded)) Open.push_back(N);
    if (N->Children && (N == _Root || (N->States & vsExpanded)))
      for (PVirtualNode C : N->Children->Nodes)
        if (C) Stack.push_back(C);
  }
  // Closes inner nodes before outer ones, as a parent was collected before its children. With
  // toAutoFreeOnCollapse, closing the outer one first would free the inner nodes still waiting in
  // Open.
  for (auto It = Open.rbegin(); It != Open.rend(); ++It) SetExpanded(*It, false);
}

bool TVirtualStringTree::IsVisible(PVirtualNode Node) {
  if (!Node) return false;
  ValidateNode(Node);
  return (Node->States & vsVisible) != 0;
}

void TVirtualStringTree::SetIsVisible(PVirtualNode Node, bool Value) {
  if (!Node || Node == _Root) return;
  ValidateNode(Node);
  if (Value == ((Node->States & vsVisible) != 0)) return;
  if (Value) Node->States |= vsVisible;
  else Node->States &= ~vsVisible;
  HeightChanged(Node);
  if (HandleAllocated()) {
    SetOffsetY(_OffsetY);
    UpdateScrollBars();
    Invalidate();
  }
}

bool TVirtualStringTree::FullyVisible(PVirtualNode Node) {
  if (!Node || !IsVisible(Node)) return false;
  for (PVirtualNode P = Node->Parent; P && P != _Root; P = P->Parent)
    if (!(P->States & vsExpanded) || !(P->States & vsVisible)) return false;
  return true;
}

Integer TVirtualStringTree::NodeHeight(PVirtualNode Node) {
  if (!Node) return 0;
  ValidateNode(Node);
  return Node->NodeHeight;
}

void TVirtualStringTree::SetNodeHeight(PVirtualNode Node, Integer Value) {
  if (!Node || Node == _Root) return;
  Value = std::max(0, Value);
  if (Node->NodeHeight == Value) return;
  Node->NodeHeight = Value;
  HeightChanged(Node);
  if (HandleAllocated()) {
    UpdateScrollBars();
    Invalidate();
  }
}

void TVirtualStringTree::SetDefaultNodeHeight(Integer Value) {
  // Nodes that were made keep the height they have; what changes is the height counted for empty
  // slots, and the one new nodes start with. The minimum of 1 keeps an empty slot from having no
  // height.
  _DefaultNodeHeight = std::max(1, Value);
  // Slots without nodes count the new height from now on.
  std::vector<PVirtualNode> Stack{_Root};
  while (!Stack.empty()) {
    PVirtualNode N = Stack.back();
    Stack.pop_back();
    if (!N->Children) continue;
    auto& L = *N->Children;
    std::vector<Int64> Shares(L.Nodes.size());
    for (size_t I = 0; I < L.Nodes.size(); ++I) {
      Shares[I] = L.Nodes[I] ? ShareOf(L.Nodes[I]) : _DefaultNodeHeight;
      if (L.Nodes[I]) Stack.push_back(L.Nodes[I]);
    }
    L.Build(Shares);
    _OrderedSelectionValid = false;
  }
  // Totals bottom-up: rebuild from every node with children.
  std::vector<PVirtualNode> Order{_Root};
  for (size_t I = 0; I < Order.size(); ++I)
    if (Order[I]->Children)
      for (PVirtualNode C : Order[I]->Children->Nodes)
        if (C) Order.push_back(C);
  // Order lists parents before children, so going backwards finishes the children's totals first.
  // The sums built above may have used totals that were out of date, and this pass corrects them.
  for (auto It = Order.rbegin(); It != Order.rend(); ++It) HeightChanged(*It);
  if (HandleAllocated()) {
    UpdateScrollBars();
    Invalidate();
  }
}

void TVirtualStringTree::SetIndent(Integer Value) {
  _Indent = std::max(0, Value);
  Invalidate();
}

void TVirtualStringTree::MeasureNode(PVirtualNode Node) {
  if (!(MiscOptions & toVariableNodeHeight) || (Node->States & vsHeightMeasured)) return;
  // Set before the handler is called and kept afterwards, so a node is measured at most once even
  // if the handler sets no height.
  Node->States |= vsHeightMeasured;
  if (!OnMeasureItem) return;
  Integer H = Node->NodeHeight;
  HDC DC = CreateCompatibleDC(nullptr);
  {
    TCanvas Canvas(DC);
    Canvas.Font().Assign(Font());
    OnMeasureItem(this, Canvas, Node, H);
    // The canvas gives up the device context before it is deleted, so its own clean-up, at the end
    // of this block, no longer refers to it.
    Canvas.setHandle(nullptr);
  }
  DeleteDC(DC);
  if (H != Node->NodeHeight) {
    Node->NodeHeight = std::max(0, H);
    HeightChanged(Node);
  }
}

// --- Selection and focus -----------------------------------------------------------------

void TVirtualStringTree::SetSelected(PVirtualNode Node, bool Value) {
  if (!Node || Node == _Root) return;
  if (Value == ((Node->States & vsSelected) != 0)) return;
  if (Value) {
    // In a tree with single selection the old selection goes first. If there was one, OnChange
    // comes twice: with null for the clearing, then with the new node.
    if (!(SelectionOptions & toMultiSelect)) ClearSelection();
    Node->States |= vsSelected;
    _OrderedSelectionValid = false;
    _Selection.push_back(Node);
  } else {
    Node->States &= ~vsSelected;
    auto It = std::find(_Selection.begin(), _Selection.end(), Node);
    _OrderedSelectionValid = false;
    if (It != _Selection.end()) _Selection.erase(It);
  }
  InvalidateNode(Node);
  if (OnChange) OnChange(this, Node);
}

void TVirtualStringTree::ClearSelection() {
  if (_Selection.empty()) return;
  for (PVirtualNode N : _Selection) {
    N->States &= ~vsSelected;
    InvalidateNode(N);
  }
  _OrderedSelectionValid = false;
  _Selection.clear();
  if (OnChange) OnChange(this, nullptr);
}

void TVirtualStringTree::SelectAll() {
  if (!(SelectionOptions & toMultiSelect)) return;
  // The walk goes in tree order, and every node it walks is selected:
  // where it walked as many nodes as are selected (none selected before was
  // hidden), those are the whole selection in order, kept as such, so no
  // later pass reads the nodes again to order them.
  bool Flat = true;
  std::vector<PVirtualNode> Walked;
  Walked.reserve(std::max<size_t>(_Selection.size(), _Root->ChildCount));
  for (PVirtualNode N = GetFirstVisible(); N; N = GetNextVisible(N)) {
    // The walk goes on to the node's next siblings.
    PrefetchAhead(N->Parent->Children->Nodes, N->Index);
    if (!(N->States & vsSelected)) {
      N->States |= vsSelected;
      _Selection.push_back(N);
    }
    Flat = Flat && N->Parent == _Root;
    Walked.push_back(N);
  }
  _OrderedSelectionValid = Walked.size() == _Selection.size();
  if (_OrderedSelectionValid) {
    _OrderedSelection = std::move(Walked);
    _OrderedSelectionFlat = Flat;
  }
  Invalidate();
  if (OnChange) OnChange(this, nullptr);
}

// Fills a cache although it is const, and returns a reference to it. The contents change when the
// order is worked out again, so a caller that alters the selection or the tree while reading must
// take a copy, as DeleteNodes does.
const std::vector<PVirtualNode>& TVirtualStringTree::SelectedNodesInOrder() const {
  if (_OrderedSelectionValid) return _OrderedSelection;
  // A flat selection (every node a child of the root, as in a list) is
  // ordered by the indexes alone.
  std::vector<std::pair<Cardinal, PVirtualNode>> ByIndex;
  ByIndex.reserve(_Selection.size());
  for (size_t K = 0; K < _Selection.size(); ++K) {
    PrefetchAhead(_Selection, K);
    PVirtualNode S = _Selection[K];
    if (S->Parent != _Root) break;
    ByIndex.emplace_back(S->Index, S);
  }
  if (ByIndex.size() == _Selection.size()) {
    // Select All gives the selection in index order already.
    const auto ByFirst = [](const auto& A, const auto& B) { return A.first < B.first; };
    if (!std::is_sorted(ByIndex.begin(), ByIndex.end(), ByFirst)) std::sort(ByIndex.begin(), ByIndex.end(), ByFirst);
    _OrderedSelection.clear();
    _OrderedSelection.reserve(ByIndex.size());
    for (const auto& K : ByIndex) _OrderedSelection.push_back(K.second);
    _OrderedSelectionValid = true;
    _OrderedSelectionFlat = true;
    return _OrderedSelection;
  }
  // Each node's index path is taken once, not per comparison.
  std::vector<std::pair<std::vector<Cardinal>, PVirtualNode>> Keyed;
  Keyed.reserve(_Selection.size());
  for (PVirtualNode S : _Selection) {
    std::vector<Cardinal> P;
    // The path from the root compares like tree order, since a shorter path sorts before the
    // longer ones it begins. The first top-level node has the path 0, its third child 0, 2 and the
    // second top-level node 1, and they sort in that order.
    for (PVirtualNode N = S; N && N != _Root; N = N->Parent) P.push_back(N->Index);
    std::reverse(P.begin(), P.end());
    Keyed.emplace_back(std::move(P), S);
  }
  std::sort(Keyed.begin(), Keyed.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
  _OrderedSelection.clear();
  _OrderedSelection.reserve(Keyed.size());
  for (const auto& K : Keyed) _OrderedSelection.push_back(K.second);
  _OrderedSelectionValid = true;
  _OrderedSelectionFlat = false;
  return _OrderedSelection;
}

std::vector<PVirtualNode> TVirtualStringTree::GetSelectedNodes() const { return SelectedNodesInOrder(); }

PVirtualNode TVirtualStringTree::GetFirstSelected() const {
  const auto& R = SelectedNodesInOrder();
  return R.empty() ? nullptr : R.front();
}

void TVirtualStringTree::SetFocusedNode(PVirtualNode Node) { DoFocus(Node, _FocusedColumn, true); }

void TVirtualStringTree::SetFocusedColumn(TColumnIndex Value) { DoFocus(_FocusedNode, Value, false); }

void TVirtualStringTree::DoFocus(PVirtualNode Node, TColumnIndex Column, bool ScrollTo) {
  if (Node == _Root) Node = nullptr;
  if (_Header.ColumnCount() == 0) Column = NoColumn;
  else Column = std::clamp(Column, 0, _Header.ColumnCount() - 1);
  if (Node == _FocusedNode && Column == _FocusedColumn) {
    // Nothing changes, so no focus event is sent, but a focused node that was scrolled away is
    // still brought back into view.
    if (ScrollTo && Node && (AutoOptions & toAutoScroll)) ScrollIntoView(Node, false);
    return;
  }
  bool Allowed = true;
  if (OnFocusChanging) OnFocusChanging(this, _FocusedNode, Node, _FocusedColumn, Column, Allowed);
  if (!Allowed) return;
  if (_EditLink && (Node != _EditNode || Column != _EditColumn)) EndEditNode();
  InvalidateNode(_FocusedNode);
  _FocusedNode = Node;
  _FocusedColumn = Column;
  InvalidateNode(_FocusedNode);
  if (ScrollTo && Node && (AutoOptions & toAutoScroll)) ScrollIntoView(Node, false);
  if (OnFocusChanged) OnFocusChanged(this, Node, Column);
}

void TVirtualStringTree::SelectRange(PVirtualNode From, PVirtualNode To) {
  if (!From || !To) return;
  // The nodes can come in either order, as when a range is drawn upwards. The walk below goes
  // forwards, so it has to begin with the upper one.
  if (GetNodeOffset(From) > GetNodeOffset(To)) std::swap(From, To);
  for (PVirtualNode N : std::vector<PVirtualNode>(_Selection)) N->States &= ~vsSelected;
  _OrderedSelectionValid = false;
  _Selection.clear();
  for (PVirtualNode N = From; N; N = GetNextVisible(N)) {
    N->States |= vsSelected;
    _OrderedSelectionValid = false;
    _Selection.push_back(N);
    if (N == To) break;
  }
  Invalidate();
  if (OnChange) OnChange(this, nullptr);
}

// --- Geometry ----------------------------------------------------------------------------

TColumnIndex TVirtualStringTree::MainColumnIndex() const {
  return _Header.ColumnCount() == 0 ? NoColumn : std::clamp(_Header.MainColumn, 0, _Header.ColumnCount() - 1);
}

Integer TVirtualStringTree::ColumnLeft(TColumnIndex Column) {
  if (Column < 0 || Column >= _Header.ColumnCount()) return -_OffsetX;
  return _Header.Columns(Column).Left - _OffsetX;
}

Integer TVirtualStringTree::ColumnWidth(TColumnIndex Column) {
  if (Column < 0 || Column >= _Header.ColumnCount()) return std::max(ClientRect().Right + _OffsetX, 0);
  return _Header.Columns(Column).Visible ? _Header.Columns(Column).Width : 0;
}

Integer TVirtualStringTree::RowsHeight() { return std::max(0, ClientRect().Bottom - RowsTop()); }

Integer TVirtualStringTree::NodeIndent(PVirtualNode Node) const {
  // With toShowRoot a top-level node is indented by one step too, which gives its button room: at
  // level 2 with an indent of 20 the text is moved by 60 instead of 40.
  const Integer Level = GetNodeLevel(Node) + ((PaintOptions & toShowRoot) ? 1 : 0);
  return Level * _Indent;
}

// Goes down one level per turn. Base is the offset at which the current child list begins, and the
// list's sums give the child whose share covers Offset. If that lies in the child's own row it is
// the answer, else the search goes on among its children. An offset outside the content gives
// null.
PVirtualNode TVirtualStringTree::GetNodeAtOffset(Int64 Offset, Int64* NodeTop) {
  PVirtualNode P = _Root;
  Int64 Base = 0;
  for (;;) {
    TyChildList* L = P->Children;
    if (!L || Offset < Base || Offset >= Base + L->Sum) return nullptr;
    // Making and initialising the child can change its share: look again
    // until the slot is stable.
    size_t I = 0;
    PVirtualNode N = nullptr;
    // The number of tries is limited, so a handler that keeps changing heights can't hold the loop
    // for ever. The sum is tested again each time, as the list may have become shorter than
    // Offset.
    for (int Tries = 0; Tries < 64; ++Tries) {
      if (Offset >= Base + L->Sum) return nullptr;
      I = L->Find(Offset - Base);
      if (I >= L->Nodes.size()) return nullptr;
      const Int64 Before = L->Share(I);
      N = ChildAt(P, static_cast<Cardinal>(I));
      ValidateNode(N);
      if (L->Share(I) == Before) break;
    }
    const Int64 Top = Base + L->Prefix(I);
    if (Offset < Top + N->NodeHeight) {
      if (NodeTop) *NodeTop = Top;
      return N;
    }
    // The children begin right below the node's own row. With 18 high rows and a first node open
    // with three children, Offset 40 falls in the first share of 72 but below its row, so Base
    // becomes 18; the remaining 22 lies in the second child, whose top is 36.
    Base = Top + N->NodeHeight;
    P = N;
  }
}

// The reverse of GetNodeAtOffset: at each level it adds the heights of the siblings before the
// node and the parent's own row. For the second child of an open first node with 18 high rows that
// is 18 + 18 = 36. A node in a closed parent gets an offset too, but nothing is shown there.
Int64 TVirtualStringTree::GetNodeOffset(PVirtualNode Node) {
  Int64 R = 0;
  for (PVirtualNode N = Node; N && N != _Root; N = N->Parent) {
    R += N->Parent->Children->Prefix(N->Index);
    if (N->Parent != _Root) R += N->Parent->NodeHeight;
  }
  return R;
}

TRect TVirtualStringTree::GetDisplayRect(PVirtualNode Node, TColumnIndex Column, bool TextOnly) {
  if (!Node || Node == _Root) return TRect{};
  ValidateNode(Node);
  const Int64 Top64 = GetNodeOffset(Node) - _OffsetY + RowsTop();
  // Offsets have 64 bits and rectangles 32. The limit of 1 << 30 leaves room to add the node's
  // height without overflow, and it lies far outside any window.
  const Integer Top = static_cast<Integer>(std::clamp<Int64>(Top64, -(1 << 30), 1 << 30));
  TRect R{0, Top, 0, Top + Node->NodeHeight};
  // Without a column in a tree that has some, the rectangle is the whole row, at least as far as
  // the right edge of the window.
  if (Column == NoColumn && _Header.ColumnCount() > 0) {
    R.Left = -_OffsetX;
    R.Right = std::max(_Header.TotalWidth() - _OffsetX, ClientRect().Right);
    return R;
  }
  R.Left = ColumnLeft(Column);
  R.Right = R.Left + ColumnWidth(Column);
  if (Column == MainColumnIndex()) {
    R.Left += NodeIndent(Node);
    if (Images) R.Left += Images->getWidth() + 2;
  }
  if (TextOnly) {
    const String T = getText(Node, Column);
    HDC DC = CreateCompatibleDC(nullptr);
    Integer W = 0;
    {
      TCanvas C(DC);
      C.Font().Assign(Font());
      W = C.TextWidth(T);
      if (OnMeasureTextWidth) OnMeasureTextWidth(this, C, Node, Column, T, W);
      C.setHandle(nullptr);
    }
    DeleteDC(DC);
    // The text width gets 8 pixels more for margins, but never reaches past the cell.
    R.Right = std::min(R.Right, R.Left + W + 8);
  }
  return R;
}

// Narrows the point down step by step: header, outside the rows, no node, no column, a side
// column, then the parts of the main column from left to right. The first that fits is returned.
// It can make and initialise the node under the point.
THitInfo TVirtualStringTree::GetHitTestInfoAt(Integer X, Integer Y) {
  THitInfo H;
  const TRect C = ClientRect();
  if (Y < RowsTop() && (_Header.Options() & hoVisible)) {
    H.HitPositions = hiOnHeader;
    H.HitColumn = _Header.ColumnAt(X + _OffsetX);
    return H;
  }
  if (X < 0) H.HitPositions |= hiToLeft;
  if (X >= C.Right) H.HitPositions |= hiToRight;
  if (Y < RowsTop()) H.HitPositions |= hiAbove;
  if (Y >= C.Bottom) H.HitPositions |= hiBelow;
  if (H.HitPositions) return H;
  Int64 Top = 0;
  PVirtualNode N = GetNodeAtOffset(static_cast<Int64>(Y - RowsTop()) + _OffsetY, &Top);
  if (!N) {
    H.HitPositions = hiNowhere;
    return H;
  }
  H.HitNode = N;
  const Integer GX = X + _OffsetX;
  H.HitColumn = _Header.ColumnCount() == 0 ? NoColumn : _Header.ColumnAt(GX);
  if (_Header.ColumnCount() > 0 && H.HitColumn == NoColumn) {
    H.HitPositions = hiOnItem | hiOnItemRight;
    return H;
  }
  H.HitPositions = hiOnItem;
  if (H.HitColumn != MainColumnIndex()) {
    H.HitPositions |= hiOnItemLabel;
    return H;
  }
  const Integer ColX = GX - (H.HitColumn >= 0 ? _Header.Columns(H.HitColumn).Left : 0);
  const Integer Ind = NodeIndent(N);
  if (ColX < Ind) {
    if (ColX >= Ind - _Indent && (PaintOptions & toShowButtons) && (N->States & vsHasChildren)) {
      H.HitPositions |= hiOnItemButton;
      const TSize B = ButtonSize();
      // The button is centred in the last indent step. For a node indented by 40 with a step of 20
      // and a button 9 wide, BX is 20 + 11 / 2 = 25, so the exact hit covers 25 to 33; the rest of
      // the step counts as the button area without the exact flag.
      const Integer BX = Ind - _Indent + (_Indent - B.cx) / 2;
      const Integer RowY = static_cast<Integer>(Y - (Top - _OffsetY) - RowsTop());
      const Integer BY = (N->NodeHeight - B.cy) / 2;
      if (ColX >= BX && ColX < BX + B.cx && RowY >= BY && RowY < BY + B.cy) H.HitPositions |= hiOnItemButtonExact;
    } else {
      H.HitPositions |= hiOnItemIndent;
    }
    return H;
  }
  Integer X0 = Ind;
  if (Images) {
    if (ColX < X0 + Images->getWidth()) {
      H.HitPositions |= hiOnNormalIcon;
      return H;
    }
    X0 += Images->getWidth() + 2;
  }
  const TRect Text = GetDisplayRect(N, H.HitColumn, true);
  if (X < Text.Right) H.HitPositions |= hiOnItemLabel;
  else H.HitPositions |= hiOnItemRight;
  (void)X0;
  return H;
}

PVirtualNode TVirtualStringTree::GetNodeAt(Integer X, Integer Y) {
  (void)X;
  if (Y < RowsTop()) return nullptr;
  return GetNodeAtOffset(static_cast<Int64>(Y - RowsTop()) + _OffsetY);
}

// --- Scrolling ---------------------------------------------------------------------------

Int64 TVirtualStringTree::MaxOffsetY() { return std::max<Int64>(0, RootTotalHeight() - RowsHeight()); }

void TVirtualStringTree::SetOffsetY(Int64 Value) {
  Value = std::clamp<Int64>(Value, 0, MaxOffsetY());
  if (Value == _OffsetY) return;
  _OffsetY = Value;
  // The editor was placed when the edit began and does not move with the rows, so scrolling ends
  // the edit.
  if (_EditLink) EndEditNode();
  if (HandleAllocated()) {
    UpdateScrollBars();
    Invalidate();
  }
}

void TVirtualStringTree::SetOffsetX(Integer Value) {
  const Integer Max = std::max(0, _Header.TotalWidth() - ClientRect().Right);
  Value = std::clamp(Value, 0, Max);
  if (Value == _OffsetX) return;
  _OffsetX = Value;
  if (_EditLink) EndEditNode();
  if (HandleAllocated()) {
    UpdateScrollBars();
    Invalidate();
  }
}

bool TVirtualStringTree::ScrollIntoView(PVirtualNode Node, bool Center) {
  if (!Node || Node == _Root) return false;
  // Closed ancestors are opened first, as the node's offset and the scroll range both depend on
  // it.
  for (PVirtualNode P = Node->Parent; P && P != _Root; P = P->Parent)
    if (!(P->States & vsExpanded)) SetExpanded(P, true);
  const Int64 Top = GetNodeOffset(Node);
  const Int64 H = Node->NodeHeight;
  const Int64 Page = RowsHeight();
  const Int64 Old = _OffsetY;
  if (Center) SetOffsetY(Top - (Page - H) / 2);
  else if (Top < _OffsetY) SetOffsetY(Top);
  else if (Top + H > _OffsetY + Page) SetOffsetY(Top + H - Page);
  return Old != _OffsetY;
}

void TVirtualStringTree::BeginUpdate() {
  // Calls can be nested: drawing is switched off by the first and switched on again when the last
  // EndUpdate brings the count back to 0. UpdateScrollBars does nothing in between.
  if (_UpdateCount++ == 0 && HandleAllocated()) Perform(WM_SETREDRAW, 0, 0);
}

void TVirtualStringTree::EndUpdate() {
  if (_UpdateCount == 0 || --_UpdateCount > 0 || !HandleAllocated()) return;
  Perform(WM_SETREDRAW, 1, 0);
  UpdateScrollBars();
  Invalidate();
}

void TVirtualStringTree::UpdateScrollBars() {
  if (!HandleAllocated() || _UpdatingScrollBars || _UpdateCount > 0) return;
  // Setting a bar can change the client size, which can lead back here through SetBounds. The
  // count makes such an inner call return, and the second pass picks up the new size.
  ++_UpdatingScrollBars;
  // A second pass when showing or hiding a bar changed the client area
  // (which can make the other bar needed); a bar whose record is unchanged
  // is not set again (a wheel notch moves only the vertical position).
  for (int Pass = 0; Pass < 2; ++Pass) {
    const TRect Before = ClientRect();
    const Int64 Total = RootTotalHeight();
    TScrollInfo V;
    V.fMask = SIF_ALL;
    V.nMin = 0;
    // The range of a scroll bar includes its last value, hence Total - 1. For a total of 900 and a
    // page of 200 the last position is 899 - 200 + 1 = 700, the same as MaxOffsetY. Larger
    // contents are cut to what 32 bits can hold.
    V.nMax = static_cast<int32_t>(std::min<Int64>(Total > 0 ? Total - 1 : 0, INT32_MAX));
    V.nPage = static_cast<uint32_t>(RowsHeight());
    V.nPos = static_cast<int32_t>(std::min<Int64>(_OffsetY, INT32_MAX));
    if (!_ScrollBarsSet || !(V == _LastVert)) SetScrollInfo(Handle(), SB_VERT, V, 1);
    _LastVert = V;
    TScrollInfo Hz;
    Hz.fMask = SIF_ALL;
    const Integer TW = _Header.TotalWidth();
    Hz.nMax = TW > 0 ? TW - 1 : 0;
    Hz.nPage = static_cast<uint32_t>(std::max(0, ClientRect().Right));
    Hz.nPos = _OffsetX;
    if (!_ScrollBarsSet || !(Hz == _LastHorz)) SetScrollInfo(Handle(), SB_HORZ, Hz, 1);
    _LastHorz = Hz;
    _ScrollBarsSet = true;
    const TRect After = ClientRect();
    if (After.Right == Before.Right && After.Bottom == Before.Bottom) break;
  }
  // Rows may have gone or the window may have grown since the offset was set, so it is brought
  // back into range with the final client size.
  const Int64 Clamped = std::clamp<Int64>(_OffsetY, 0, MaxOffsetY());
  if (Clamped != _OffsetY) {
    _OffsetY = Clamped;
    Invalidate();
  }
  --_UpdatingScrollBars;
}

void TVirtualStringTree::ScrollMessage(Integer Bar, WORD Code) {
  const Int64 Line = _DefaultNodeHeight;
  const Int64 Page = Bar == SB_VERT ? RowsHeight() : ClientRect().Right;
  Int64 Pos = Bar == SB_VERT ? _OffsetY : _OffsetX;
  switch (Code) {
    case SB_LINEUP:
      Pos -= Line;
      break;
    case SB_LINEDOWN:
      Pos += Line;
      break;
    case SB_PAGEUP:
      Pos -= Page;
      break;
    case SB_PAGEDOWN:
      Pos += Page;
      break;
    case SB_TOP:
      Pos = 0;
      break;
    case SB_BOTTOM:
      // Just a position past any content, which SetOffsetY cuts to the real end. Halving leaves
      // room for arithmetic on it without overflow.
      Pos = INT64_MAX / 2;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      TScrollInfo I;
      I.fMask = SIF_TRACKPOS;
      GetScrollInfo(Handle(), Bar, I);
      Pos = I.nTrackPos;
      break;
    }
    default:
      return;
  }
  if (Bar == SB_VERT) SetOffsetY(Pos);
  else SetOffsetX(static_cast<Integer>(std::clamp<Int64>(Pos, 0, INT32_MAX)));
}

void TVirtualStringTree::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (HandleAllocated()) {
    _Header.ColumnsChanged();
    UpdateScrollBars();
  }
}

// --- Sorting -----------------------------------------------------------------------------

void TVirtualStringTree::Sort(PVirtualNode Node, TColumnIndex Column, TSortDirection Direction) {
  PVirtualNode P = ParentOf(Node);
  // Children that were not asked for yet are not fetched just to be sorted. With toAutoSort,
  // SetExpanded sorts them when the node opens.
  if (P != _Root && !(P->States & vsChildrenInitialized)) return;
  if (!P->Children || P->ChildCount < 2 || !OnCompareNodes) return;
  auto& L = *P->Children;
  // Makes and initialises the children first, so that the comparison and the loop below never meet
  // an empty slot, and the handler finds the data it compares.
  for (Cardinal I = 0; I < P->ChildCount; ++I) ValidateNode(ChildAt(P, I));
  const auto Less = [&](PVirtualNode A, PVirtualNode B) {
    Integer R = 0;
    OnCompareNodes(this, A, B, Column, R);
    // Descending order tests for R > 0 and does not negate the ascending test. Equal nodes then
    // come before each other in neither direction, which sorting requires, and keep their present
    // order.
    return Direction == sdAscending ? R < 0 : R > 0;
  };
  // Children already in order (a refresh of an unchanged folder) cost one
  // comparison each instead of a whole merge sort.
  if (!std::is_sorted(L.Nodes.begin(), L.Nodes.end(), Less)) std::stable_sort(L.Nodes.begin(), L.Nodes.end(), Less);
  std::vector<Int64> Shares(L.Nodes.size());
  for (size_t I = 0; I < L.Nodes.size(); ++I) {
    L.Nodes[I]->Index = static_cast<Cardinal>(I);
    Shares[I] = ShareOf(L.Nodes[I]);
  }
  L.Build(Shares);
  _OrderedSelectionValid = false;
  Invalidate();
}

// Sorts by ranks worked out beforehand, one for each child in its present order, without calling
// the compare event. If the number of ranks doesn't match the children, nothing is moved.
void TVirtualStringTree::SortByRanks(PVirtualNode Node, const std::vector<size_t>& Ranks) {
  PVirtualNode P = ParentOf(Node);
  if (P != _Root && !(P->States & vsChildrenInitialized)) return;
  if (!P->Children || P->ChildCount < 2 || Ranks.size() != P->ChildCount) return;
  auto& L = *P->Children;
  for (Cardinal I = 0; I < P->ChildCount; ++I) ValidateNode(ChildAt(P, I));
  const size_t N = L.Nodes.size();
  // Children already in order (a refresh of an unchanged folder) move
  // nothing; else one counting pass places them (stable, linear).
  if (!std::is_sorted(Ranks.begin(), Ranks.end())) {
    // Counts how many children have each rank, one place further on, so that the running sum gives
    // the first position of a rank. Ranks 2, 0, 1 give the starts 0, 1, 2 and the children go to
    // the positions 2, 0, 1. Equal ranks take consecutive places in their old order, and a rank
    // above N counts as N.
    std::vector<size_t> Start(N + 2, 0);
    for (const size_t R : Ranks) ++Start[std::min(R, N) + 1];
    for (size_t R = 1; R < Start.size(); ++R) Start[R] += Start[R - 1];
    TyNodeSlots Ordered(N);
    for (size_t I = 0; I < N; ++I) Ordered[Start[std::min(Ranks[I], N)]++] = L.Nodes[I];
    L.Nodes = std::move(Ordered);
    std::vector<Int64> Shares(N);
    for (size_t I = 0; I < N; ++I) {
      L.Nodes[I]->Index = static_cast<Cardinal>(I);
      Shares[I] = ShareOf(L.Nodes[I]);
    }
    L.Build(Shares);
    _OrderedSelectionValid = false;
  }
  Invalidate();
}

void TVirtualStringTree::SortTree(TColumnIndex Column, TSortDirection Direction) {
  std::vector<PVirtualNode> Stack{_Root};
  while (!Stack.empty()) {
    PVirtualNode N = Stack.back();
    Stack.pop_back();
    Sort(N, Column, Direction);
    if (N->Children)
      for (PVirtualNode C : N->Children->Nodes)
        if (C && (C->States & vsExpanded)) Stack.push_back(C);
  }
}

// --- Text and editing ----------------------------------------------------------------------

String TVirtualStringTree::getText(PVirtualNode Node, TColumnIndex Column) {
  String S;
  if (!Node || Node == _Root) return S;
  // The node is initialised before its text is asked for, so the handler can rely on the data that
  // OnInitNode set up.
  ValidateNode(Node);
  if (OnGetText) OnGetText(this, Node, Column, ttNormal, S);
  return S;
}

void TVirtualStringTree::setText(PVirtualNode Node, TColumnIndex Column, StringView Value) {
  if (!Node || Node == _Root) return;
  // The tree stores no text. The handler has to keep the new value, and the redraw below asks for
  // it again through OnGetText.
  if (OnNewText) OnNewText(this, Node, Column, String(Value));
  InvalidateNode(Node);
}

bool TVirtualStringTree::CanEdit(PVirtualNode Node, TColumnIndex Column) {
  if (!Node || Node == _Root || !(MiscOptions & toEditable) || (Node->States & vsDisabled)) return false;
  bool Allowed = true;
  if (OnEditing) OnEditing(this, Node, Column, Allowed);
  return Allowed;
}

bool TVirtualStringTree::EditNode(PVirtualNode Node, TColumnIndex Column) {
  if (_EditLink) EndEditNode();
  if (!CanEdit(Node, Column)) return false;
  Ref<IVTEditLink> Link;
  if (OnCreateEditor) OnCreateEditor(this, Node, Column, Link);
  if (!Link) return false;
  // Comes before the members are set, as a change of focus ends an edit in another cell. From here
  // on a failure must go through ReleaseEditLink, which clears the members and reports the edit as
  // cancelled.
  DoFocus(Node, Column, true);
  _EditLink = Link;
  _EditNode = Node;
  _EditColumn = Column;
  if (!Link->PrepareEdit(this, Node, Column)) {
    ReleaseEditLink(false);
    return false;
  }
  // The cell's text room (indent and image excluded in the main column).
  Link->SetBounds(GetDisplayRect(Node, Column, false));
  if (!Link->BeginEdit()) {
    ReleaseEditLink(false);
    return false;
  }
  return true;
}

void TVirtualStringTree::ReleaseEditLink(bool End) {
  // The link lives until this call has returned (its own caller may be a
  // handler of the link's editor).
  Ref<IVTEditLink> Hold = std::move(_EditLink);
  PVirtualNode N = _EditNode;
  const TColumnIndex C = _EditColumn;
  // The members are cleared before the events run, so a handler sees a tree that is no longer
  // editing and can begin a new edit or delete the node. The node and the column are kept in
  // locals for the events.
  _EditNode = nullptr;
  _EditColumn = NoColumn;
  if (N) {
    if (End && OnEdited) OnEdited(this, N, C);
    if (!End && OnEditCancelled) OnEditCancelled(this, N, C);
  }
  InvalidateNode(N);
}

bool TVirtualStringTree::EndEditNode() {
  // Ending an edit can make the editor lose the focus and call back here. The flag turns such a
  // call away, and it is reset on an exception too, or no later edit could be ended.
  if (!_EditLink || _EndingEdit) return false;
  _EndingEdit = true;
  Ref<IVTEditLink> Link = _EditLink;
  bool Done = false;
  try {
    Done = Link->EndEdit();
  } catch (...) {
    _EndingEdit = false;
    throw;
  }
  _EndingEdit = false;
  // Compared with the link held here, since the editor may have been released or replaced during
  // the call. If the link refuses to end, the edit stays open and false is returned.
  if (Done && _EditLink == Link) ReleaseEditLink(true);
  return Done;
}

// Works like EndEditNode and shares its flag, so neither can run inside the other, but the release
// reports OnEditCancelled instead of OnEdited.
bool TVirtualStringTree::CancelEditNode() {
  if (!_EditLink || _EndingEdit) return false;
  _EndingEdit = true;
  Ref<IVTEditLink> Link = _EditLink;
  bool Done = false;
  try {
    Done = Link->CancelEdit();
  } catch (...) {
    _EndingEdit = false;
    throw;
  }
  _EndingEdit = false;
  if (Done && _EditLink == Link) ReleaseEditLink(false);
  return Done;
}
