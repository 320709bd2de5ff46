/*
 * Wraps a virtual string tree in an outer control that offers nodes as small interface objects and
 * raises the events. Node contents live in heap records, one pointer per node, created on first
 * use and freed when the node goes. The inner tree does its own painting and asks the outer
 * control before a key or mouse press moves the selection. When its window is destroyed it packs
 * the root's subtree and the selection into a snapshot, and the next window creation reads it
 * back. Removal goes through the outer control, which gathers selection changes into one
 * notification.
 */
#include "Controls/Widgets/TreeViewW_y.h"

#include <algorithm>

#include "Controls/Form_y.h"
#include "Controls/SystemImages_y.h"
#include "Controls/Widgets/EditLink_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "Platform/Gui/Gdi_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/Input_y.h"

namespace {

// The right and bottom edges are outside, so a point on the border of two adjoining rows belongs
// to one of them.
bool TreeInside(const TRect& R, TPoint P) { return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom; }

void TreeFill(TCanvas& Canvas, const TRect& R, TColor Color) {
  Canvas.Brush().setColor(Color);
  Canvas.Pen().setColor(Color);
  Canvas.FillRect(R);
}

// Clearing the slot after the delete lets OnFreeNode see that this node has no record left.
void TreeFreeRecord(TVirtualStringTree* Tree, PVirtualNode Node) {
  auto** Slot = Tree->GetNodeData<TyTreeNodeRecord*>(Node);
  delete *Slot;
  *Slot = nullptr;
}

// A light handle on one node, made afresh by each WrapNode call, so two handles on the same node
// are different objects. It holds plain pointers: it keeps neither the node nor the control alive
// and must not be used after either is gone.
class CyTreeNode : public CyObject, public virtual IyTreeNode {
 public:
  CyTreeNode(TTreeViewW* TreeView, TTreeNode* Node) : _TreeView(TreeView), _TreeNode(Node) {}

  // Copies a record into this node and rebuilds the children by recursion, each appended behind
  // the ones already there. Expansion comes last, when the children are in place.
  void Read(const TyTreeNodeRecord& R) override {
    auto& Own = Rec();
    Own.Caption = R.Caption;
    Own.Data = R.Data;
    Own.SelectedImageIndex = R.SelectedImageIndex;
    Own.ImageIndex = R.ImageIndex;
    Own.OverlayIndex = R.OverlayIndex;
    Extra()->SetHasChildren(_TreeNode, R.HasChildren);
    for (const auto& C : R.Children) _TreeView->InsertBefore(_TreeNode, nullptr)->Read(C);
    if (R.Expanded) Extra()->SetExpanded(_TreeNode, true);
  }
  // The counterpart of Read, but it empties as it goes: after the call the nodes of this subtree
  // no longer hold their Data. WriteData can use it because it removes the subtree right
  // afterwards.
  void Write(TyTreeNodeRecord& R) override {
    auto& Own = Rec();
    R.Caption = Own.Caption;
    // The reference moves into the record.
    R.Data = std::move(Own.Data);
    R.HasChildren = Extra()->HasChildren(_TreeNode);
    R.SelectedImageIndex = Own.SelectedImageIndex;
    R.ImageIndex = Own.ImageIndex;
    R.OverlayIndex = Own.OverlayIndex;
    R.Children.clear();
    for (TTreeNode* C = Extra()->GetFirstChild(_TreeNode); C; C = Extra()->GetNextSibling(C)) {
      R.Children.emplace_back();
      _TreeView->WrapNode(C)->Write(R.Children.back());
    }
    R.Expanded = Extra()->Expanded(_TreeNode);
  }
  Ref<IyTreeNode> getParent() override {
    // A top-level node hangs below the tree's hidden root, which is not handed out; its parent
    // reads as null.
    TTreeNode* P = _TreeNode->Parent;
    return P == Extra()->RootNode() ? nullptr : _TreeView->WrapNode(P);
  }
  Ref<IyTreeNode> getFirstChild() override {
    // Children that were never set up are reported as none, so merely looking does not make the
    // tree ask for them.
    return (_TreeNode->States & vsChildrenInitialized) || _TreeNode->ChildCount > 0
               ? _TreeView->WrapNode(Extra()->GetFirstChild(_TreeNode))
               : nullptr;
  }
  Ref<IyTreeNode> getPrevSibling() override { return _TreeView->WrapNode(Extra()->GetPreviousSibling(_TreeNode)); }
  Ref<IyTreeNode> getNextSibling() override { return _TreeView->WrapNode(Extra()->GetNextSibling(_TreeNode)); }
  // Walks the siblings, so the cost grows with the number of children, and children not yet set up
  // count as 0.
  Integer getChildCount() override {
    Integer N = 0;
    for (auto C = getFirstChild(); C; C = C->getNextSibling()) ++N;
    return N;
  }
  String getCaptionW() override { return Rec().Caption; }
  void setCaptionW(StringView Value) override {
    Rec().Caption = String(Value);
    Extra()->InvalidateNode(_TreeNode);
  }
  bool getExpanded() override { return (_TreeNode->States & vsExpanded) != 0; }
  void setExpanded(bool Value) override { Extra()->SetExpanded(_TreeNode, Value); }
  bool getHasChildren() override { return (_TreeNode->States & vsHasChildren) != 0; }
  void setHasChildren(bool Value) override {
    // The flag alone: children present stay (the button is what changes).
    if (Value) _TreeNode->States |= vsHasChildren;
    else _TreeNode->States &= ~vsHasChildren;
    Extra()->InvalidateNode(_TreeNode);
  }
  Integer getImageIndex(bool Selected) override { return Selected ? Rec().SelectedImageIndex : Rec().ImageIndex; }
  void setImageIndex(bool Selected, Integer Value) override {
    (Selected ? Rec().SelectedImageIndex : Rec().ImageIndex) = Value;
    Extra()->InvalidateNode(_TreeNode);
  }
  Integer getOverlayIndex() override { return Rec().OverlayIndex; }
  // Keeps the low four bits, a range of 0 to 15: 18 is stored as 2.
  void setOverlayIndex(Integer Value) override { Rec().OverlayIndex = Value & 0x0F; }
  Ref<IyObject> getData() override { return Rec().Data; }
  void setData(IyObject* Value) override { Rec().Data = Ref<IyObject>(Value); }
  TTreeNode* getTreeNode() override { return _TreeNode; }
  TTreeViewExtra* getTreeView() override { return Extra(); }

 private:
  TTreeViewExtra* Extra() { return _TreeView->getTreeViewExtra(); }
  TyTreeNodeRecord& Rec() { return Extra()->NodeRecord(_TreeNode); }
  TTreeViewW* _TreeView;
  TTreeNode* _TreeNode;
};

class CyTreeNodeSelection : public CyObject, public virtual IyTreeNodeSelection {
 public:
  explicit CyTreeNodeSelection(TTreeViewExtra* Tree) : _TreeViewExtra(Tree) {}
  TTreeNode* getFirstSelectedNode() override { return _TreeViewExtra->GetFirstSelected(); }
  TTreeNode* getSelectedNode(Integer Index) override {
    const auto& Nodes = _TreeViewExtra->SelectedNodesInOrder();
    // An index below 0 or past the end gives null.
    return Index >= 0 && static_cast<size_t>(Index) < Nodes.size() ? Nodes[static_cast<size_t>(Index)] : nullptr;
  }
  Integer getSelectedNodeCount() override { return _TreeViewExtra->SelectedCount(); }

 private:
  TTreeViewExtra* _TreeViewExtra;
};

// The absolute index of a node: its place in a depth-first walk of the
// whole tree, from 0.
Integer TreeAbsoluteIndex(TVirtualStringTree* Tree, TTreeNode* Node) {
  // For a root with children A and B, where A has a child A1, the indexes are root 0, A 1, A1 2
  // and B 3.
  Integer I = 0;
  for (TTreeNode* N = Tree->GetFirst(); N; N = Tree->GetNext(N), ++I)
    if (N == Node) return I;
  return -1;
}

// The inverse of TreeAbsoluteIndex; null when the tree has fewer nodes. It finds the same node
// again only while the shape of the tree is the same.
TTreeNode* TreeNodeAtAbsoluteIndex(TVirtualStringTree* Tree, Integer Index) {
  Integer I = 0;
  for (TTreeNode* N = Tree->GetFirst(); N; N = Tree->GetNext(N), ++I)
    if (I == Index) return N;
  return nullptr;
}

}  // namespace

// --- The inner tree ------------------------------------------------------------------------

TTreeViewExtra::TTreeViewExtra(TTreeViewW* Owner) : TVirtualStringTree(Owner), _Outer(Owner) {
  // The tree reserves room for one pointer per node; the record behind it is made by NodeRecord
  // and freed through OnFreeNode.
  NodeDataSize = sizeof(TyTreeNodeRecord*);
  PaintOptions = toShowButtons | toShowRoot | toHideFocusRect;
  SelectionOptions = toFullRowSelect | toRightClickSelect;
  MiscOptions = toEditable | toToggleOnDblClick;
  AutoOptions = toAutoScroll;
  OnFreeNode = [this](TVirtualStringTree*, PVirtualNode Node) {
    // A node that never got a record goes without a deletion event.
    if (!*GetNodeData<TyTreeNodeRecord*>(Node)) return;
    _Outer->TreeViewDeletionEvent(Node);
    TreeFreeRecord(this, Node);
  };
  OnGetText = [this](TVirtualStringTree*, PVirtualNode Node, TColumnIndex, TVSTTextType, String& Text) {
    Text = NodeRecord(Node).Caption;
  };
  OnChange = [this](TVirtualStringTree*, PVirtualNode) { _Outer->TreeViewChangeEvent(); };
  OnDblClick = [this](TVirtualStringTree*) { _Outer->TreeViewDblClickEvent(); };
  OnExpanding = [this](TVirtualStringTree*, PVirtualNode Node, bool& Allowed) {
    _Outer->TreeViewExpandingEvent(Node, Allowed);
  };
  OnExpanded = [this](TVirtualStringTree*, PVirtualNode Node) {
    if (_Outer->OnExpanded) _Outer->OnExpanded(_Outer, _Outer->WrapNode(Node).get());
  };
  OnCollapsing = [this](TVirtualStringTree*, PVirtualNode Node, bool& Allowed) {
    _Outer->TreeViewCollapsingEvent(Node, Allowed);
  };
  OnCollapsed = [this](TVirtualStringTree*, PVirtualNode Node) {
    if (_Outer->OnCollapsed) _Outer->OnCollapsed(_Outer, _Outer->WrapNode(Node).get());
  };
  OnEditing = [this](TVirtualStringTree*, PVirtualNode Node, TColumnIndex, bool& Allowed) {
    // A read-only tree refuses before the OnEditing handler is asked.
    Allowed = !_Outer->_ReadOnly;
    if (Allowed) _Outer->TreeViewEditingEvent(Node, Allowed);
  };
  OnCreateEditor = [this](TVirtualStringTree*, PVirtualNode, TColumnIndex, Ref<IVTEditLink>& Link) {
    Link = NewEditLink<CyLabelEditLink>(_Outer->getColorGroup(), false, false);
  };
  OnNewText = [this](TVirtualStringTree*, PVirtualNode Node, TColumnIndex, const String& Text) {
    bool Allow = true;
    _Outer->TreeViewEditedEvent(Node, Text, Allow);
    // The caption is stored here, after OnEdited has had its chance to refuse; otherwise the old
    // text stays.
    if (Allow) NodeRecord(Node).Caption = Text;
  };
}

TTreeViewExtra::~TTreeViewExtra() noexcept {
  // The outer control is gone: nothing may reach it any more.
  OnChange = nullptr;
  OnDblClick = nullptr;
  OnExpanding = nullptr;
  OnExpanded = nullptr;
  OnCollapsing = nullptr;
  OnCollapsed = nullptr;
  OnNewText = nullptr;
  if (IsEditing()) CancelEditNode();
  // Clear frees each node through this handler, so it is replaced by one that frees the record
  // without calling the outer control.
  OnFreeNode = TreeFreeRecord;
  Clear();
}

// Creates an empty record on first access, so callers never see a missing one. The reference is
// valid until the node is freed.
TyTreeNodeRecord& TTreeViewExtra::NodeRecord(TTreeNode* Node) {
  auto** Slot = GetNodeData<TyTreeNodeRecord*>(Node);
  if (!*Slot) *Slot = new TyTreeNodeRecord();
  return **Slot;
}

void TTreeViewExtra::CreateWnd() {
  TVirtualStringTree::CreateWnd();
  GetThemeRenderer()->SetWindowTheme(Handle(), _Outer->_UseExplorerTheme ? u"EXPLORER" : u"", nullptr);
  UpdateItemHeight();
  // A snapshot exists when an earlier window of this tree was destroyed; its nodes come back once
  // the new window and item height are ready.
  if (_Snapshot) ReadData();
}

void TTreeViewExtra::DestroyWnd() {
  // Saving goes through the outer control, so it is skipped once that control is being destroyed.
  // An open label editor is closed first, while its node still exists.
  if (HandleAllocated() && !OuterGone) {
    if (IsEditing()) CancelEditNode();
    SetText(u"");
    WriteData();
  }
  TVirtualStringTree::DestroyWnd();
}

// Saves the first top-level node with everything below it, in line with getRootNode and Close,
// which also work on that one node. An empty tree still gives a snapshot, with its flag false.
void TTreeViewExtra::WriteData() {
  auto Snapshot = std::make_unique<std::pair<bool, std::pair<TyTreeNodeRecord, std::vector<Integer>>>>();
  TTreeNode* Root = RootNodeCount() > 0 ? GetFirstChild(nullptr) : nullptr;
  Snapshot->first = Root != nullptr;
  if (Root) {
    // The selection is noted as positions because the node pointers die with Remove below; the
    // positions must be taken while the tree is whole.
    for (TTreeNode* S : GetSelectedNodes()) Snapshot->second.second.push_back(TreeAbsoluteIndex(this, S));
    _Outer->WrapNode(Root)->Write(Snapshot->second.first);
    _Outer->Remove(Root);
  }
  _Snapshot = std::move(Snapshot);
}

void TTreeViewExtra::ReadData() {
  if (!_Snapshot) return;
  // Moving the snapshot out first means it is read once, even if the rebuilding throws.
  const auto Snapshot = std::move(_Snapshot);
  if (!Snapshot->first) return;
  // The subtree comes back without the expansion events.
  auto Expanding = std::move(_Outer->OnExpanding);
  auto Expanded = std::move(_Outer->OnExpanded);
  _Outer->OnExpanding = nullptr;
  _Outer->OnExpanded = nullptr;
  try {
    _Outer->InsertBefore(nullptr, nullptr)->Read(Snapshot->second.first);
  } catch (...) {
    // The handlers go back on the failing path too; otherwise the control would stay without its
    // expansion events.
    _Outer->OnExpanding = std::move(Expanding);
    _Outer->OnExpanded = std::move(Expanded);
    throw;
  }
  _Outer->OnExpanding = std::move(Expanding);
  _Outer->OnExpanded = std::move(Expanded);
  // The saved positions fit again because Read has rebuilt the nodes in the order in which Write
  // stored them.
  ClearSelection();
  for (Integer Index : Snapshot->second.second)
    if (TTreeNode* N = TreeNodeAtAbsoluteIndex(this, Index)) SetSelected(N, true);
}

// The image width scaled to the window's DPI, or 0 without images. The same value serves as indent
// and as the width of the image and button cells, which keeps them aligned.
Integer TTreeViewExtra::ImageCellWidth() {
  return TreeImages ? CyDPIExpert::AdjustValue(CyDPIExpert::GetDPI(this), TreeImages->getWidth()) : 0;
}

// Works in client coordinates after horizontal scrolling. With an indent of 40, an offset of 10,
// images 16 wide and a caption 50 wide, the cell runs from 46 to 102, including 6 spare pixels.
TRect TTreeViewExtra::TextCell(TTreeNode* Node) {
  const TRect Row = GetDisplayRect(Node, NoColumn, false);
  const Integer W = ImageCellWidth();
  const Integer Left = NodeIndent(Node) - OffsetX() + W;
  Integer TW = 0;
  {
    // A memory DC is enough for measuring, so this also works outside painting.
    HDC DC = CreateCompatibleDC(nullptr);
    TCanvas C(DC);
    C.Font().Assign(Font());
    TW = C.TextWidth(NodeRecord(Node).Caption);
    // The canvas lets go of the DC before it is deleted.
    C.setHandle(nullptr);
    DeleteDC(DC);
  }
  return TRect{Left, Row.Top, Left + TW + 6, Row.Bottom};
}

// The cells are laid out from right to left. For a text cell starting at 46 and images 16 wide,
// the image takes 30 to 46 and the button 14 to 30.
TRect TTreeViewExtra::ImageCell(TTreeNode* Node) {
  const TRect T = TextCell(Node);
  const Integer W = TreeImages ? ImageCellWidth() : 0;
  return TRect{T.Left - W, T.Top, T.Left, T.Bottom};
}

TRect TTreeViewExtra::ButtonCell(TTreeNode* Node) {
  const TRect I = ImageCell(Node);
  const Integer W = ImageCellWidth();
  return TRect{I.Left - W, I.Top, I.Left, I.Bottom};
}

void TTreeViewExtra::UpdateItemHeight() {
  // Measuring needs the window's DC; CreateWnd calls this again once there is a handle.
  if (!HandleAllocated()) return;
  HDC DC = GetDC(Handle());
  Integer H = 0;
  {
    TCanvas C(DC);
    C.Font().Assign(Font());
    H = C.TextHeight(u"X");
    C.setHandle(nullptr);
  }
  ReleaseDC(Handle(), DC);
  SetDefaultNodeHeight(H + 2);
  // If the tree settled on less than was asked, a larger height is tried: for a text height of 15,
  // first 17 and then 19.
  if (DefaultNodeHeight() < H + 2) SetDefaultNodeHeight(H + 4);
  // The indent matches the button cell (the images' width at the DPI).
  if (TreeImages) SetIndent(ImageCellWidth());
}

void TTreeViewExtra::DrawBackground(TCanvas& Canvas, IyThemeRendererThemeData*) {
  TreeFill(Canvas, ClientRect(), _Outer->getNormalBackgroundColor());
}

// Paints one row from back to front: background, caption, image, expand button. Selection decides
// the background before the mouse does, and a row under the mouse is marked only with HotTrack on
// and the form enabled.
void TTreeViewExtra::DrawTreeNode(TCanvas& Canvas, IyThemeRendererThemeData* ThemeData, TTreeNode* Node) {
  TTreeViewW* O = _Outer;
  const TRect R = GetDisplayRect(Node, NoColumn, false);
  // The row reaches at least to the client's right edge, so its background and mouse test cover
  // the full width, not just the caption.
  const TRect Row{0, R.Top, std::max(R.Right, ClientRect().Right), R.Bottom};
  TPoint Mouse;
  GetCursorPos(&Mouse);
  Mouse = ScreenToClient(Mouse);
  TForm* Form = ParentForm();
  const bool FormEnabled = !Form || Form->GetEnabled();
  const bool Sel = Selected(Node);
  TColor Back;
  if (Sel)
    Back = (Focused() || ContainsFocus()) ? O->getFocusedSelectionBackgroundColor()
                                          : O->getUnfocusedSelectionBackgroundColor();
  else if (FormEnabled && HotTrack && TreeInside(Row, Mouse)) Back = O->getHotBackgroundColor();
  else Back = O->getNormalBackgroundColor();
  TreeFill(Canvas, Row, Back);
  const TRect T = TextCell(Node);
  Canvas.Font().Assign(Font());
  Canvas.Font().setColor(O->getNormalTextColor());
  const String& Caption = NodeRecord(Node).Caption;
  // An empty caption has no height of its own, so a sample letter stands in for it.
  const Integer TH = Canvas.TextHeight(Caption.empty() ? StringView(u"X") : StringView(Caption));
  // With a clear brush the caption does not cover the row background; the solid brush is put back
  // for later fills.
  Canvas.Brush().setStyle(TBrushStyle::bsClear);
  Canvas.TextRect(T, T.Left + 2, T.Top + (T.Bottom - T.Top - TH) / 2, Caption);
  Canvas.Brush().setStyle(TBrushStyle::bsSolid);
  if (TreeImages) {
    const TRect I = ImageCell(Node);
    const Integer Image = Sel ? NodeRecord(Node).SelectedImageIndex : NodeRecord(Node).ImageIndex;
    // The image list only sizes the cell; the picture is the system image
    // of that index, drawn over the whole cell.
    if (Image >= 0)
      GetSystemImages()->Draw(Canvas.getHandle(), Image, I.Left, I.Top, I.Right - I.Left, I.Bottom - I.Top);
  }
  // The button follows the vsHasChildren flag, not the real child count, so setHasChildren alone
  // shows or hides it.
  if (!(Node->States & vsHasChildren) || !ThemeData) return;
  const auto Renderer = GetThemeRenderer();
  TSize S;
  ThemeData->GetThemePartSize(Canvas.getHandle(), Renderer->GetDetails(ttGlyphClosed), nullptr, TS_TRUE, S);
  const TRect G = ButtonCell(Node);
  // Centres the glyph in the cell: in a cell from 14 to 30, a glyph 9 wide starts at 14 + (16 - 9)
  // / 2 = 17.
  const Integer X = G.Left + (G.Right - G.Left - S.cx) / 2, Y = G.Top + (G.Bottom - G.Top - S.cy) / 2;
  const bool Hot = FormEnabled && TreeInside(G, Mouse);
  const bool Open = (Node->States & vsExpanded) != 0;
  const TThemedTreeView Part =
      Hot ? (Open ? ttHotGlyphOpened : ttHotGlyphClosed) : (Open ? ttGlyphOpened : ttGlyphClosed);
  ThemeData->DrawThemeBackground(Canvas.getHandle(), Renderer->GetDetails(Part), TRect{X, Y, X + S.cx, Y + S.cy},
                                 nullptr);
}

// Asks OnChanging whether the selection may move to Node. No node, or one already selected, is no
// change and passes without an event.
bool TTreeViewExtra::AskChanging(TTreeNode* Node) {
  if (!Node || Selected(Node)) return true;
  bool Allow = true;
  _Outer->TreeViewChangingEvent(Node, Allow);
  return Allow;
}

// Works out in advance where the key would lead and asks about that node. The move itself is left
// to the base class, which never sees the key if the answer is no.
void TTreeViewExtra::KeyDown(WORD Key, TShiftState Shift) {
  PVirtualNode F = FocusedNode();
  PVirtualNode Target = nullptr;
  switch (Key) {
    case VK_UP:
      Target = F ? GetPreviousVisible(F) : GetFirstVisible();
      break;
    case VK_DOWN:
      Target = F ? GetNextVisible(F) : GetFirstVisible();
      break;
    case VK_HOME:
      Target = GetFirstVisible();
      break;
    case VK_END:
      Target = GetLastVisible();
      break;
    case VK_LEFT:
      // On an expanded node the left key collapses it, so no new target is asked about; a
      // top-level node has no parent to go to.
      if (F && !(F->States & vsExpanded) && F->Parent != RootNode()) Target = F->Parent;
      break;
    default:
      break;
  }
  if (Target && !AskChanging(Target)) return;
  TVirtualStringTree::KeyDown(Key, Shift);
}

void TTreeViewExtra::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_PAINT: {
      TPaintStruct PS;
      HDC Own = BeginPaint(Handle(), PS);
      // A DC handed in with the message is drawn on instead of the window's own, but BeginPaint
      // and EndPaint still run so that the update region is validated.
      HDC DC = M.WParam ? reinterpret_cast<HDC>(M.WParam) : Own;
      const TyClipState Saved = SaveClip(DC);
      // The label editor is not painted over.
      if (IsEditing()) {
        if (auto Link = EditLink()) {
          const TRect E = Link->GetBounds();
          ExcludeClipRect(DC, E.Left, E.Top, E.Right, E.Bottom);
        }
      }
      TCanvas Canvas(DC);
      Canvas.Font().Assign(Font());
      const auto ThemeData = GetThemeRenderer()->OpenTheme(nullptr, u"EXPLORER::TREEVIEW");
      DrawBackground(Canvas, ThemeData.get());
      const TRect Client = ClientRect();
      // Starts at the node at the scroll offset and stops at the first row below the client area,
      // so the cost follows the visible rows and not the size of the tree.
      for (TTreeNode* N = GetNodeAtOffset(OffsetY()); N; N = GetNextVisible(N)) {
        if (GetDisplayRect(N, NoColumn, false).Top >= Client.Bottom) break;
        DrawTreeNode(Canvas, ThemeData.get(), N);
      }
      Canvas.setHandle(nullptr);
      RestoreClip(DC, Saved);
      EndPaint(Handle(), PS);
      return;
    }
    case WM_KEYDOWN:
      // Enter acts like a double click, except while a label is being edited, when the key goes on
      // to the base class.
      if (M.WParam == VK_RETURN && !IsEditing()) {
        _Outer->TreeViewDblClickEvent();
        return;
      }
      break;
    case WM_CHAR:
      // The key press also yields a character message, which is dropped here.
      if (M.WParam == 13) return;
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
      const Integer X = SignedLo(M.LParam), Y = SignedHi(M.LParam);
      // The hit is taken before the base class handles the press, since that can expand, select or
      // scroll.
      const THitInfo H = GetHitTestInfoAt(X, Y);
      // A refused press never reaches the base class, so the selection stays, yet the tree still
      // takes the focus. The expand button is exempt because it does not select.
      if (H.HitNode && !(H.HitPositions & hiOnItemButton) && !AskChanging(H.HitNode)) {
        if (CanFocus() && !Focused()) SetFocus();
        return;
      }
      TVirtualStringTree::WndProc(M);
      // Raised after the press selected the node: a drag starting here
      // carries what the user pressed on.
      if (M.Msg == WM_LBUTTONDOWN && H.HitNode && !(H.HitPositions & hiOnItemButton) && !OuterGone &&
          _Outer->OnMouseDown)
        _Outer->OnMouseDown(_Outer, mbLeft, KeyboardStateToShiftState(), X, Y);
      return;
    }
    case WM_MOUSEMOVE:
      TVirtualStringTree::WndProc(M);
      if (_Outer->OnMouseMove)
        _Outer->OnMouseMove(_Outer, KeyboardStateToShiftState(), SignedLo(M.LParam), SignedHi(M.LParam));
      return;
    case WM_LBUTTONUP:
      TVirtualStringTree::WndProc(M);
      if (_Outer->OnMouseUp)
        _Outer->OnMouseUp(_Outer, mbLeft, KeyboardStateToShiftState(), SignedLo(M.LParam), SignedHi(M.LParam));
      return;
    case WM_GETDLGCODE:
      TVirtualStringTree::WndProc(M);
      // While a label is edited, a dialog must not take keys such as Enter, Escape and Tab for
      // itself.
      if (IsEditing()) M.Result |= DLGC_WANTALLKEYS;
      return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      TVirtualStringTree::WndProc(M);
      // The selection colour depends on the focus, so the rows have to be redrawn.
      Invalidate();
      return;
    case CM_FONTCHANGED:
      TVirtualStringTree::WndProc(M);
      UpdateItemHeight();
      return;
    default:
      break;
  }
  TVirtualStringTree::WndProc(M);
}

// --- The outer control ---------------------------------------------------------------------

TTreeViewW::TTreeViewW(TWinControl* Owner) : TWinControlW(Owner) {
  setBorderStyle(bsSingle);
  _TreeView = new TTreeViewExtra(this);
  _TreeView->SetParent(this);
  _TreeView->SetAlign(alClient);
  _TreeView->SetTabStop(true);
  _Selection = New<CyTreeNodeSelection>(_TreeView);
}

// Set before the base destructor runs, so that the inner tree's DestroyWnd does not save through a
// control that is half gone.
TTreeViewW::~TTreeViewW() noexcept { _TreeView->OuterGone = true; }

void TTreeViewW::CreateWnd() {
  TWinControlW::CreateWnd();
  // Creates the inner window along with the outer one, which also restores a waiting snapshot
  // right away.
  _TreeView->HandleNeeded();
}

// Null and the hidden root both give null, which is what ends loops over siblings and parents.
Ref<IyTreeNode> TTreeViewW::WrapNode(TTreeNode* Node) {
  if (!Node || Node == _TreeView->RootNode()) return nullptr;
  return New<CyTreeNode>(this, Node);
}

Ref<IyTreeNode> TTreeViewW::getRootNode() {
  return _TreeView->RootNodeCount() > 0 ? WrapNode(_TreeView->GetFirstChild(nullptr)) : nullptr;
}

void TTreeViewW::BeginUpdate() { _TreeView->BeginUpdate(); }
void TTreeViewW::EndUpdate() { _TreeView->EndUpdate(); }

// Child decides first: the new node goes before it and Parent is ignored. Otherwise the node is
// added as the last child of Parent, or at the top level when both are null.
Ref<IyTreeNode> TTreeViewW::InsertBefore(TTreeNode* Parent, TTreeNode* Child) {
  TTreeNode* N;
  if (Child) {
    N = _TreeView->InsertNode(Child);
  } else if (Parent) {
    // A parent whose children were never asked for has them all now.
    Parent->States |= vsChildrenInitialized;
    N = _TreeView->AddChild(Parent);
  } else {
    N = _TreeView->AddChild(nullptr);
  }
  // Creates the record at once; without one, OnFreeNode would skip the deletion event for this
  // node.
  _TreeView->NodeRecord(N);
  return WrapNode(N);
}

// Releases the node's data before that of its descendants; the node itself and its caption stay.
void TTreeViewW::ClearTreeNode(TTreeNode* Node) {
  _TreeView->NodeRecord(Node).Data = nullptr;
  DeleteTreeNodeChildren(Node);
}

void TTreeViewW::DeleteTreeNodeChildren(TTreeNode* Node) {
  if (!(Node->States & vsChildrenInitialized) && Node->ChildCount == 0) return;
  // Every record below loses its data first, in document order (so each
  // deletion event sees its node's data gone), then the children go in one
  // batch: the child list and its height sums are rebuilt once, where
  // deleting them one by one rebuilt them per child. The parent is left as
  // one deletion at a time leaves it: children asked for, no button.
  std::vector<TTreeNode*> Children;
  std::vector<TTreeNode*> Stack;
  for (TTreeNode* C = Node->ChildCount > 0 ? _TreeView->GetFirstChild(Node) : nullptr; C;
       C = _TreeView->GetNextSibling(C))
    Children.push_back(C);
  // Stacked in reverse so that the first child is taken off first.
  Stack.assign(Children.rbegin(), Children.rend());
  while (!Stack.empty()) {
    TTreeNode* N = Stack.back();
    Stack.pop_back();
    _TreeView->NodeRecord(N).Data = nullptr;
    if (!(N->States & vsChildrenInitialized) && N->ChildCount == 0) continue;
    const size_t At = Stack.size();
    for (TTreeNode* C = N->ChildCount > 0 ? _TreeView->GetFirstChild(N) : nullptr; C; C = _TreeView->GetNextSibling(C))
      Stack.push_back(C);
    // Only the part just added is turned round. With B waiting and A giving A1 and A2, the stack
    // becomes B, A2, A1, so A's children come before B.
    std::reverse(Stack.begin() + static_cast<std::ptrdiff_t>(At), Stack.end());
  }
  _TreeView->DeleteNodes(Children);
}

// Deletes the node with its subtree. Selection reports that arrive meanwhile are held back by
// TreeViewChangeEvent and end in at most one OnChange, after the node is gone.
void TTreeViewW::Remove(TTreeNode* TreeNode) {
  if (!TreeNode) return;
  _DuringRemove = true;
  _DuringRemoveSelectionChanged = false;
  auto Finish = [this] {
    // The flags are reset before OnChange is raised, so a handler may itself call Remove.
    const bool Changed = _DuringRemoveSelectionChanged;
    _DuringRemove = false;
    _DuringRemoveSelectionChanged = false;
    if (Changed && OnChange) OnChange(this);
  };
  try {
    const bool WasSelected = _TreeView->SelectedCount() > 0;
    const Integer Before = _TreeView->SelectedCount();
    ClearTreeNode(TreeNode);
    _TreeView->DeleteNode(TreeNode);
    // A deleted selected node leaves the selection without a report from
    // the grid: it counts as a change.
    if (WasSelected && _TreeView->SelectedCount() != Before) _DuringRemoveSelectionChanged = true;
  } catch (...) {
    // Without this, a failure would leave _DuringRemove set and silence OnChange from then on.
    Finish();
    throw;
  }
  Finish();
}

void TTreeViewW::Clear(TTreeNode* TreeNode) {
  if (!TreeNode) return;
  // The tree is held in an update while the subtree goes; both ways out must call EndUpdate to
  // keep the pair balanced.
  BeginUpdate();
  try {
    ClearTreeNode(TreeNode);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TTreeViewW::ClearChildren(TTreeNode* TreeNode) {
  if (!TreeNode) return;
  BeginUpdate();
  try {
    DeleteTreeNodeChildren(TreeNode);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TTreeViewW::Close() {
  if (auto R = getRootNode()) Remove(R->getTreeNode());
}

void TTreeViewW::EditSelectedTreeNode() {
  TTreeNode* N = _TreeView->GetFirstSelected();
  if (!N) return;
  _TreeView->SetFocusedNode(N);
  _TreeView->EditNode(N, NoColumn);
}

void TTreeViewW::Select(TTreeNode* TreeNode) {
  if (!TreeNode) return;
  // Without multi-selection the node replaces the current selection; with it, the node is added.
  // OnChanging is not asked here, since AskChanging belongs to key and mouse input.
  if (!getMultiSelect()) _TreeView->ClearSelection();
  _TreeView->SetSelected(TreeNode, true);
  _TreeView->SetFocusedNode(TreeNode);
}

void TTreeViewW::Collapse(TTreeNode* TreeNode) {
  if (TreeNode) _TreeView->SetExpanded(TreeNode, false);
}

bool TTreeViewW::Expand(TTreeNode* TreeNode, String& Error) {
  if (!TreeNode) return false;
  _TreeView->SetExpanded(TreeNode, true);
  // SetExpanded runs the OnExpanding handler, which may leave a text in _LastExpandingError. The
  // result is judged by that text, not by the handler's Allow.
  Error = _LastExpandingError;
  return Error.empty();
}

void TTreeViewW::CustomSortNode(TTreeNode* TreeNode, const TTreeViewWSortProc& SortProc) {
  if (!TreeNode || !SortProc) return;
  // The comparison is swapped in for this one sort. It refers to SortProc by reference, so it must
  // be gone again before the call returns, also when sorting throws.
  auto Saved = std::move(_TreeView->OnCompareNodes);
  _TreeView->OnCompareNodes = [&](TVirtualStringTree*, PVirtualNode A, PVirtualNode B, TColumnIndex, Integer& Result) {
    Result = SortProc(A, B, 0);
  };
  try {
    TreeNode->States |= vsChildrenInitialized;
    _TreeView->Sort(TreeNode, NoColumn, sdAscending);
  } catch (...) {
    _TreeView->OnCompareNodes = std::move(Saved);
    throw;
  }
  _TreeView->OnCompareNodes = std::move(Saved);
}

void TTreeViewW::setImages(TCustomImageList* Value) {
  _TreeView->TreeImages = Value;
  // The images' width sets the indent, so the measures are renewed before the repaint.
  _TreeView->UpdateItemHeight();
  _TreeView->Invalidate();
}

void TTreeViewW::setMultiSelect(bool Value) {
  if (Value) _TreeView->SelectionOptions |= toMultiSelect;
  else _TreeView->SelectionOptions &= ~toMultiSelect;
}

void TTreeViewW::setUseExplorerTheme(bool Value) {
  if (_UseExplorerTheme == Value) return;
  _UseExplorerTheme = Value;
  // The theme choice is applied when the inner window is created, so a change needs new windows.
  RecreateWnd();
}

void TTreeViewW::setColorGroup(TyColorGroup Value) {
  TWinControlW::setColorGroup(Value);
  if (_TreeView->HandleAllocated()) ThemeChangedEvent();
}

Ref<IyThemeRendererThemeDetails> TTreeViewW::getNCThemeDetails() {
  const TThemedEdit Part = !GetEnabled()     ? teEditBorderNoScrollDisabled
                           : ContainsFocus() ? teEditBorderNoScrollFocused
                                             : teEditBorderNoScrollNormal;
  return GetThemeRenderer()->GetDetails(Part);
}

// Passing the font on makes the inner tree measure its item height again through CM_FONTCHANGED.
void TTreeViewW::FontChangedEvent() { _TreeView->SetFont(Font()); }

void TTreeViewW::ThemeChangedEvent() {
  TWinControlW::ThemeChangedEvent();
  if (!_TreeView->HandleAllocated()) return;
  GetThemeRenderer()->SetWindowTheme(_TreeView->Handle(), u"EXPLORER", nullptr);
  _TreeView->Invalidate();
}

// --- Forwarding handlers -------------------------------------------------------------------

void TTreeViewW::TreeViewChangeEvent() {
  if (_DuringRemove) {
    // Only noted here; Remove raises OnChange when it has finished.
    _DuringRemoveSelectionChanged = true;
    return;
  }
  if (OnChange) OnChange(this);
}

void TTreeViewW::TreeViewChangingEvent(TTreeNode* Node, bool& Allow) {
  if (OnChanging) OnChanging(this, WrapNode(Node).get(), Allow);
}

void TTreeViewW::TreeViewDeletionEvent(TTreeNode* Node) {
  // The node still exists at this point, so the handler can read its caption, though Remove has
  // already released its data.
  if (OnDeleting) OnDeleting(this, WrapNode(Node).get());
  // The root going takes the selection with it.
  if (_TreeView->RootNodeCount() > 0 && _TreeView->GetFirstChild(nullptr) == Node && _TreeView->SelectedCount() > 0) {
    _TreeView->ClearSelection();
  }
}

void TTreeViewW::TreeViewExpandingEvent(TTreeNode* Node, bool& Allow) {
  Allow = true;
  // The text of an earlier attempt is cleared, so Expand reports on this one.
  _LastExpandingError.clear();
  if (OnExpanding) OnExpanding(this, WrapNode(Node).get(), Allow, _LastExpandingError);
}

void TTreeViewW::TreeViewCollapsingEvent(TTreeNode* Node, bool& Allow) {
  Allow = true;
  _LastExpandingError.clear();
  if (OnCollapsing) OnCollapsing(this, WrapNode(Node).get(), Allow);
}

void TTreeViewW::TreeViewEditingEvent(TTreeNode* Node, bool& Allow) {
  if (OnEditing) OnEditing(this, WrapNode(Node).get(), Allow);
}

void TTreeViewW::TreeViewEditedEvent(TTreeNode* Node, const String& Caption, bool& Allow) {
  if (OnEdited) OnEdited(this, WrapNode(Node).get(), Caption, Allow);
}

// Reached by a double click and also by Enter, through WndProc.
void TTreeViewW::TreeViewDblClickEvent() {
  if (OnLeftButtonDoubleClick) OnLeftButtonDoubleClick(this);
}
