/*
 * Shows a DOM document as a virtual tree that starts at the document element and binds tree nodes
 * to DOM nodes only when the tree asks for them. BindNode ties a tree node to the DOM child at the
 * same index, so text, comments and instructions that are switched off stay in the child list as
 * invisible nodes. Rows are drawn by a DOM node painter inside the tree's events. Open either
 * rebinds the existing nodes in place, which keeps the open branches, or builds a new tree. The
 * selection methods turn an address into a path, opening each node before looking among its
 * children.
 */
#include "XMLViews/XMLOutline_y.h"

#include <algorithm>

#include "Coloring/ColorCategories_y.h"
#include "Controls/Form_y.h"
#include "Drawing/ColorManager_y.h"
#include "Platform/Gui/Theme_y.h"
#include "System/Exceptions_y.h"
#include "System/Wait_y.h"
#include "XML/XMLDOMHelper_y.h"
#include "XML/XPathSiblingCounter_y.h"

// --- Items -------------------------------------------------------------------------------------

bool CyXMLOutlineItem::getHasChildNodes() {
  // A stored length of -1 means not counted yet. A child that decides the answer below leaves it
  // at -1, so that path may run again before the count is taken.
  if (_ChildNodesLength != -1) return _ChildNodesLength != 0;
  // Nodes of kinds other than element are leaves, whatever children the DOM gives them.
  if (!_XMLDOMNode || _XMLDOMNode->Get_nodeType() != NODE_ELEMENT) return false;
  // Usually the first or second child decides: no count is needed for it.
  for (Ref<IXMLDOMNode> C = _XMLDOMNode->Get_firstChild(); C; C = C->Get_nextSibling()) {
    const TyDOMNodeType T = C->Get_nodeType();
    // An element holding nothing but text or entity references is a leaf. One comment or child
    // element is enough to make it expandable, and its text then counts as children too.
    if (T != NODE_TEXT && T != NODE_ENTITY_REFERENCE) return true;
  }
  // The zero is stored so that a leaf is not walked again. It means no children to show, although
  // the DOM may still list text nodes.
  _ChildNodesLength = 0;
  return false;
}

// Counts every DOM child, text included, because a tree node's index must equal its DOM node's
// place in the child list. Text, an element and more text give 3; text alone gives 0.
Integer CyXMLOutlineItem::getChildNodesLength() {
  if (_ChildNodesLength != -1) return _ChildNodesLength;
  // The DOM counts children by walking them all (700,000 and more under a
  // large document's root): the count is taken once per item.
  return _ChildNodesLength = getHasChildNodes() ? _XMLDOMNode->Get_childNodes()->Get_length() : 0;
}

// Index counts from 0 over the complete DOM child list, so it matches the tree's child index.
Ref<IXMLDOMNode> CyXMLOutlineItem::getChildNodes(Integer Index) {
  return _XMLDOMNode->Get_childNodes()->Get_item(Index);
}

TyXMLOutlineSink::TyXMLOutlineSink() : _ColorManagerGroup(GetColorManager()->getGroups(colGroupB)) {}

void TyXMLOutlineSink::BeforeCellPaint(TCanvas& Canvas, const Ref<IXMLDOMNode>&, TColumnIndex, const TRect& CellRect,
                                       bool Focused, bool Hot, bool Selected) {
  const Ref<IyColorManagerGroup>& G = _ColorManagerGroup;
  // Selection wins over hot, and hot over normal. Focused matters just for a selected row: it
  // picks between the two selection colours.
  const TColor C = Selected
                       ? (Focused ? G->getFocusedSelectionBackgroundColor() : G->getUnfocusedSelectionBackgroundColor())
                   : Hot ? G->getHotBackgroundColor()
                         : G->getNormalBackgroundColor();
  Canvas.Brush().setColor(C);
  Canvas.Pen().setColor(C);
  Canvas.FillRect(CellRect);
}

// --- The view ----------------------------------------------------------------------------------

struct TyXMLOutline::TyNodeData {
  // Holds the cached child count. BindNode replaces it on each binding, so a count from an older
  // DOM does not survive a refresh.
  Ref<IyXMLOutlineItem> Item;
  Ref<IXMLDOMNode> XMLDOMNode;
  // The child bound last and its DOM node: the next child is its
  // nextSibling, so binding children in order never indexes the child list.
  Cardinal LastBoundChild = ~Cardinal(0);
  // Null until a first child is bound. BindNode then reads the DOM child list by index unless it
  // wants child 0.
  Ref<IXMLDOMNode> LastBoundChildNode;
};

TyXMLOutline::TyXMLOutline(TWinControl* Owner) : TVirtualStringTreeEx(Owner) {
  _ColorManagerGroup = GetColorManager()->getGroups(colGroupB);
  _XMLOutlineSink = New<TyXMLOutlineSink>();
  // The tree's own node memory holds just a pointer. The data behind it has reference-counted
  // members that need construction and destruction: BindNode allocates it and OnFreeNode deletes
  // it.
  NodeDataSize = sizeof(TyNodeData*);
  SetIndent(20);
  // The focused node is scrolled into view: the selection that follows the
  // caret is shown, not left below the visible rows.
  AutoOptions = toAutoFreeOnCollapse | toAutoScroll;
  MiscOptions = 0;
  SelectionOptions = toExtendedFocus | toFullRowSelect | toRightClickSelect;
  PaintOptions = toHideFocusRect | toHotTrack | toShowButtons | toAlwaysHideSelection;
  SetColors(vtcBackGroundColor, _ColorManagerGroup->getNormalBackgroundColor());
  SetColors(vtcHotColor, _ColorManagerGroup->getHotBackgroundColor());
  SetColors(vtcFocusedSelectionColor, _ColorManagerGroup->getFocusedSelectionBackgroundColor());
  SetColors(vtcFocusedSelectionBorderColor, _ColorManagerGroup->getFocusedSelectionBackgroundColor());
  SetColors(vtcUnfocusedSelectionColor, _ColorManagerGroup->getUnfocusedSelectionBackgroundColor());
  SetColors(vtcUnfocusedSelectionBorderColor, _ColorManagerGroup->getUnfocusedSelectionBackgroundColor());
  SetColor(_ColorManagerGroup->getNormalBackgroundColor());
  HookEvents();
}

// Clearing here frees the nodes, and with them their data through OnFreeNode, while this object's
// members still exist. An exception that left this noexcept destructor would end the program.
TyXMLOutline::~TyXMLOutline() noexcept {
  BestEffort([&] { Clear(); });
}

// Returns null for no node, for the hidden root, and for a node whose slot BindNode has not filled
// yet, so callers test the result.
TyXMLOutline::TyNodeData* TyXMLOutline::DataOf(PVirtualNode Node) const {
  if (!Node || Node == RootNode()) return nullptr;
  return *GetNodeData<TyNodeData*>(Node);
}

Ref<IXMLDOMNode> TyXMLOutline::XMLDOMNodeOf(PVirtualNode Node) const {
  const TyNodeData* D = DataOf(Node);
  return D ? D->XMLDOMNode : nullptr;
}

// Finds the DOM node for Node and stores it with a fresh item. States is given when the tree
// initialises the node and is null when RefreshInPlace rebinds a live one. Parent must already be
// bound, since its DOM node is the starting point.
void TyXMLOutline::BindNode(PVirtualNode Parent, PVirtualNode Node, TVirtualNodeInitStates* States) {
  Ref<IXMLDOMNode> DOMNode;
  if (!Parent || Parent == RootNode()) {
    // The top level has one node, the document element, so the index is not looked at here.
    if (_XMLDOMDocument) DOMNode = _XMLDOMDocument->Get_documentElement();
    constexpr Integer AssertRootNode = 1;
    if (!DOMNode) RaiseAssertion(u"Source\\Windows\\Views\\XMLOutline_y", AssertRootNode);
  } else if (TyNodeData* P = DataOf(Parent); P && P->XMLDOMNode) {
    const Ref<IXMLDOMNode>& PNode = P->XMLDOMNode;
    // Index 0 is handled first because the start value of LastBoundChild plus 1 wraps round to 0.
    // Binding children 0, 1, 2 in order costs one sibling step each; a jump from 2 to 50 takes the
    // indexed lookup.
    if (Node->Index == 0) DOMNode = PNode->Get_firstChild();
    else if (P->LastBoundChildNode && P->LastBoundChild + 1 == Node->Index)
      DOMNode = P->LastBoundChildNode->Get_nextSibling();
    else DOMNode = PNode->Get_childNodes()->Get_item(static_cast<Integer>(Node->Index));
    // Remembered even after an indexed lookup, so a run that starts at child 50 goes on to 51 by
    // sibling step.
    P->LastBoundChild = Node->Index;
    P->LastBoundChildNode = DOMNode;
  }
  TyNodeData** Slot = GetNodeData<TyNodeData*>(Node);
  // A rebound node keeps its allocation. The remembered child must still be reset, because it can
  // belong to the DOM that was just replaced.
  if (!*Slot) *Slot = new TyNodeData;
  (*Slot)->XMLDOMNode = DOMNode;
  (*Slot)->LastBoundChild = ~Cardinal(0);
  (*Slot)->LastBoundChildNode = nullptr;
  (*Slot)->Item = DOMNode ? Ref<IyXMLOutlineItem>(New<CyXMLOutlineItem>(DOMNode)) : nullptr;
  // Asks whether there are children, not how many, so showing a row does not count a huge child
  // list. The count waits for OnInitChildren.
  const bool Kids = (*Slot)->Item && (*Slot)->Item->getHasChildNodes();
  bool Visible = true;
  if (DOMNode) switch (DOMNode->Get_nodeType()) {
      case NODE_TEXT:
        // Whitespace between elements has nothing to show: its row would
        // stay empty.
        Visible = _ShowText && !(_XMLDOM && _XMLDOM->IsWhitespaceOnly(DOMNode));
        break;
      case NODE_PROCESSING_INSTRUCTION:
        Visible = _ShowPI;
        break;
      case NODE_COMMENT:
        Visible = _ShowComment;
        break;
      // Elements, CDATA sections and the other kinds have no switch and stay visible.
      default:
        break;
    }
  // While the tree initialises a node the answers go straight into its flags. A live node goes
  // through the setters instead, so that the tree can react to the change.
  if (States) {
    if (Kids) *States |= ivsHasChildren;
    if (!Visible) Node->States &= ~vsVisible;
  } else {
    // Only changes: each one repaints the node, which costs its depth.
    if (((Node->States & vsHasChildren) != 0) != Kids) SetHasChildren(Node, Kids);
    if (((Node->States & vsVisible) != 0) != Visible) SetIsVisible(Node, Visible);
  }
}

void TyXMLOutline::HookEvents() {
  OnInitNode = [this](TVirtualStringTree*, PVirtualNode Parent, PVirtualNode Node, TVirtualNodeInitStates& States) {
    BindNode(Parent, Node, &States);
  };
  // Runs when the children are first needed. The number has to agree with the DOM child list,
  // since BindNode uses each child's index as a position in it.
  OnInitChildren = [this](TVirtualStringTree*, PVirtualNode Node, Cardinal& Count) {
    const TyNodeData* D = DataOf(Node);
    Count = D && D->Item ? static_cast<Cardinal>(std::max<Integer>(0, D->Item->getChildNodesLength())) : 0;
  };
  // The slot is still null for a node that was made but never initialised; deleting null does
  // nothing.
  OnFreeNode = [](TVirtualStringTree* Tree, PVirtualNode Node) {
    TyNodeData** Slot = Tree->GetNodeData<TyNodeData*>(Node);
    delete *Slot;
    *Slot = nullptr;
  };
  // This text is not what the row shows: OnDrawText turns the default drawing off and paints from
  // the DOM node.
  OnGetText = [this](TVirtualStringTree*, PVirtualNode Node, TColumnIndex Column, TVSTTextType, String& Text) {
    Text = _XMLOutlineSink ? _XMLOutlineSink->GetText(XMLDOMNodeOf(Node), Column) : String();
  };
  OnGetImageIndex = [this](TVirtualStringTree*, PVirtualNode Node, TVTImageKind Kind, TColumnIndex Column, bool&,
                           Integer& Image) {
    Image = -1;
    // Images belong to the main column, or to no column at all, and to the plain and selected
    // kinds. Other requests keep -1, which means no image.
    if (Column <= 0 && (Kind == ikNormal || Kind == ikSelected) && _XMLOutlineSink)
      Image = _XMLOutlineSink->GetImageIndex(XMLDOMNodeOf(Node), Kind);
  };
  // The colours are read again at each paint, so a change in the colour group shows without
  // rebuilding the tree.
  OnBeforePaint = [this](TVirtualStringTree*, TCanvas&) {
    SetColor(_ColorManagerGroup->getNormalBackgroundColor());
    SetColors(vtcGridLineColor, _ColorManagerGroup->getBtnFaceColor());
    SetColors(vtcTreeLineColor, _ColorManagerGroup->getBtnShadowColor());
  };
  OnBeforeCellPaint = [this](TVirtualStringTree*, TCanvas& Canvas, PVirtualNode Node, TColumnIndex Column,
                             TVTCellPaintMode Mode, TRect CellRect, TRect&) {
    // The tree also raises this event to ask for cell margins; nothing may be painted then.
    if (Mode != cpmPaint || !_XMLOutlineSink) return;
    // The row filled as selected is the focused node, not each node with the selected flag. Focus
    // on a child window counts as focus on the tree.
    _XMLOutlineSink->BeforeCellPaint(Canvas, XMLDOMNodeOf(Node), Column, CellRect, Focused() || ContainsFocus(),
                                     HotNode() == Node, FocusedNode() == Node);
  };
  // Measures by running the painter from X 0 with its drawing argument false. Options and
  // colouring must stay the same as in OnDrawText, or the measured width would not fit the drawn
  // row.
  OnMeasureTextWidth = [this](TVirtualStringTree*, TCanvas& Canvas, PVirtualNode Node, TColumnIndex, const String&,
                              Integer& Extent) {
    const Ref<IXMLDOMNode> DOMNode = XMLDOMNodeOf(Node);
    if (!DOMNode) return;
    Canvas.Font().Assign(Font());
    const Ref<CyXMLDOMNodePainter2> Painter = New<CyXMLDOMNodePainter2>(Canvas, ClientRect().Right, _ColorManagerGroup,
                                                                        PainterOptions(), false, getXMLColoring());
    Integer X = 0;
    try {
      Painter->PaintXMLDOMNode(X, 0, Expanded(Node), false, false, false, DOMNode, _XMLDOM);
    } catch (const Exception&) {
      // A node that cannot be painted measures as far as it got.
    }
    Extent = Painter->getWidth();
  };
  OnDrawText = [this](TVirtualStringTree*, TCanvas& Canvas, PVirtualNode Node, TColumnIndex, const String&,
                      const TRect& CellRect, bool& DefaultDraw) {
    // Set before the null test, so a row without a DOM node stays empty and does not fall back to
    // the tree's own text.
    DefaultDraw = false;
    const Ref<IXMLDOMNode> DOMNode = XMLDOMNodeOf(Node);
    if (!DOMNode) return;
    const bool HasFocus = Focused() || ContainsFocus();
    Canvas.Font().Assign(Font());
    // The colour is set after Assign, which would overwrite it.
    if (HasFocus && Selected(Node)) Canvas.Font().setColor(static_cast<TColor>(GetSysColor(COLOR_HIGHLIGHTTEXT)));
    const Ref<CyXMLDOMNodePainter2> Painter = New<CyXMLDOMNodePainter2>(Canvas, ClientRect().Right, _ColorManagerGroup,
                                                                        PainterOptions(), true, getXMLColoring());
    Integer X = CellRect.Left - 4;
    // Centres one line of text in the cell: a cell 22 high with text 16 high starts 3 below the
    // top.
    const Integer Y = CellRect.Top + (CellRect.Bottom - CellRect.Top - Canvas.TextHeight(u"X")) / 2;
    try {
      Painter->PaintXMLDOMNode(X, Y, Expanded(Node), HasFocus, HotNode() == Node, Selected(Node), DOMNode, _XMLDOM);
    } catch (const Exception&) {
      // A node the painter cannot show leaves its row empty.
    }
  };
}

// Collected anew for each paint, so a switch that affects drawing alone needs just a repaint.
TyXMLDOMNodePainterOptions TyXMLOutline::PainterOptions() const {
  TyXMLDOMNodePainterOptions O;
  O.PrefixDefaultNamespace = _PrefixDefaultNamespace;
  O.ShowAttributes = _ShowAttributes;
  O.ShowComment = _ShowComment;
  O.ShowElementName = _ShowElementName;
  O.ShowPI = _ShowPI;
  O.ShowText = _ShowText;
  O.ShowTypes = _ShowTypes;
  return O;
}

// A document that offers the extra interface is coloured as JSON, any other as XML. Open sets the
// field this test reads.
Ref<IyXMLColoring> TyXMLOutline::getXMLColoring() {
  return _XMLDOMDocumentExtra ? GetXMLColoringJSONWrapper() : GetXMLColoring();
}

// --- Open and refresh --------------------------------------------------------------------------

void TyXMLOutline::Open(const Ref<IXMLDOMDocument2>& XMLDOMDocument, StringView PrefixDefaultNamespace) {
  _PrefixDefaultNamespace = PrefixDefaultNamespace;
  // The guard object below calls EndUpdate on each way out, early returns and exceptions included,
  // so the update count stays balanced.
  BeginUpdate();
  struct TyEnd {
    TyXMLOutline* T;
    ~TyEnd() { T->EndUpdate(); }
  } End{this};
  _XMLDOM = XMLDOMDocument ? GetSharedXMLDOM()->GetXMLDOM(XMLDOMDocument) : nullptr;
  _XMLDOMDocument = XMLDOMDocument;
  _XMLDOMDocumentExtra = XMLDOMDocument ? Query<IXMLDOMDocument2Extra>(XMLDOMDocument) : nullptr;
  if (!XMLDOMDocument) {
    // Without a document the top-level node goes, and everything below it goes with it.
    SetRootNodeCount(0);
    return;
  }
  // Comments and instructions beside the document element get no row: the top level has one node
  // or none.
  const Cardinal Wanted = XMLDOMDocument->Get_documentElement() ? 1 : 0;
  // With the same number of top-level nodes the tree is kept and rebound by position. If the third
  // child of the root was open, the third child of the new root stays open, provided it still has
  // children.
  if (RootNodeCount() == Wanted) {
    RefreshInPlace();
    return;
  }
  SetRootNodeCount(Wanted);
  RefreshInPlace();
  // In a new tree the document element is the shallowest closed node, so this opens that one
  // level.
  ExpandOneMoreLevel(RootNode());
}

// Removes the nodes but leaves the document fields set, which is why the selection methods also
// test RootNodeCount.
void TyXMLOutline::Close() { Clear(); }

// Rebinds each live node to the DOM node now at its position. Every node on the stack apart from
// the root has already been bound to the new DOM, so its count and its children can be read from
// it.
void TyXMLOutline::RefreshInPlace() {
  // From the root down, each level's children in order (so each re-binds
  // from its previous sibling), without recursion.
  std::vector<PVirtualNode> Stack{RootNode()};
  while (!Stack.empty()) {
    PVirtualNode N = Stack.back();
    Stack.pop_back();
    Cardinal Count = 0;
    if (N == RootNode()) {
      Count = RootNodeCount();
    } else {
      const TyNodeData* D = DataOf(N);
      // The item is the fresh one made by BindNode, so this is the new document's count.
      Count = D && D->Item ? static_cast<Cardinal>(std::max<Integer>(0, D->Item->getChildNodesLength())) : 0;
      // An open node whose new DOM node is a leaf takes this way too: the old children are bound
      // to DOM nodes that no longer apply.
      if (!Expanded(N) || Count == 0) {
        // Collapsed: the children are made again on the next expansion.
        if (N->ChildCount > 0 || (N->States & vsChildrenInitialized)) DeleteChildren(N);
        SetHasChildren(N, Count != 0);
        continue;
      }
      // The same count keeps the child list (and its height sums) as it is.
      if (N->ChildCount != Count) SetChildCount(N, Count);
    }
    // Marks where this node's children start, so the reversal leaves the entries of other nodes
    // alone. Children a, b, c are bound in that order and then stored as c, b, a, so a is popped
    // first.
    const size_t Mark = Stack.size();
    for (Cardinal I = 0; I < Count; ++I) {
      PVirtualNode C = MadeChildAt(N, I);
      // A child not made or not initialised needs no work: the tree binds it through OnInitNode
      // when it is wanted.
      if (!C || !(C->States & vsInitialized)) continue;
      // Must come before the push, because the loop reads the child's new item when it pops it.
      BindNode(N, C, nullptr);
      Stack.push_back(C);
    }
    std::reverse(Stack.begin() + static_cast<std::ptrdiff_t>(Mark), Stack.end());
  }
  Invalidate();
}

// --- Expanding and collapsing ------------------------------------------------------------------

void TyXMLOutline::ExpandNodes(std::vector<PVirtualNode>& Nodes) {
  // The list is in tree order, so backwards every node opens before its
  // ancestors: opening a node under a closed one changes no sum above that
  // one, and each expansion costs one step instead of one per level.
  for (auto It = Nodes.rbegin(); It != Nodes.rend(); ++It) SetExpanded(*It, true);
}

// Finds the nearest closed node at or below Node and opens the whole level it is on. If child A is
// closed and child B is open with a closed child, the depths are 1 and 2, so level 1 is opened and
// B's child stays closed.
void TyXMLOutline::ExpandOneMoreLevel(PVirtualNode Node) {
  if (!Node) return;
  CyWaitGuard Wait;
  BeginUpdate();
  struct TyEnd {
    TyXMLOutline* T;
    ~TyEnd() { T->EndUpdate(); }
  } End{this};
  // The depth of the shallowest closed level: a post-order walk over the
  // open nodes with a stack of its own (-1: no depth).
  struct TyFrame {
    PVirtualNode Node;
    // Index of the next child to look at; the walk resumes here after a child's subtree is done.
    Cardinal Next;
    // Distance from this frame's node down to the nearest closed node found so far, or -1 for
    // none.
    Integer Best;
  };
  auto Own = [this](PVirtualNode N) -> Integer {  // -2: look at the children
    // Hidden nodes and leaves are passed over, since opening them would show nothing new.
    if (N != RootNode() && (!IsVisible(N) || !HasChildren(N))) return -1;
    if (N != RootNode() && !Expanded(N)) return 0;
    return -2;
  };
  // If Node itself is closed the depth is 0 and it is the one node opened.
  Integer Depth = Own(Node);
  if (Depth == -2) {
    std::vector<TyFrame> Stack{{Node, 0, -1}};
    Depth = -1;
    while (!Stack.empty()) {
      TyFrame& F = Stack.back();
      if (F.Next < ChildCount(F.Node)) {
        PVirtualNode C = ChildAt(F.Node, F.Next++);
        // The child must be initialised first: its visibility and its has-children flag, which Own
        // reads, are set by BindNode.
        ValidateNode(C);
        const Integer D = Own(C);
        // The push may move the stack's storage and leave F dangling, so F is not used after it.
        if (D == -2) Stack.push_back({C, 0, -1});
        else if (D >= 0 && (F.Best < 0 || D + 1 < F.Best)) F.Best = D + 1;
        continue;
      }
      // Copied out before the pop destroys the frame that F refers to.
      const Integer Result = F.Best;
      Stack.pop_back();
      if (Stack.empty()) Depth = Result;
      else if (Result >= 0 && (Stack.back().Best < 0 || Result + 1 < Stack.back().Best)) Stack.back().Best = Result + 1;
    }
  }
  if (Depth < 0) return;
  // Every node exactly Depth levels below Node.
  std::vector<PVirtualNode> Level{Node};
  // Goes down one level per round. The last level can also hold nodes that are open already.
  for (Integer D = 0; D < Depth && !Level.empty(); ++D) {
    std::vector<PVirtualNode> Next;
    for (PVirtualNode N : Level)
      if (N == RootNode() || Expanded(N))
        for (Cardinal I = 0, Count = ChildCount(N); I < Count; ++I) Next.push_back(ChildAt(N, I));
    Level.swap(Next);
  }
  ExpandNodes(Level);
}

// Closes all open nodes on the deepest open level. With the document element, a child and a
// grandchild open, the depths from the root are 1, 2 and 3, and just the grandchild closes.
void TyXMLOutline::CollapseOneMoreLevel(PVirtualNode Node) {
  if (!Node) return;
  CyWaitGuard Wait;
  BeginUpdate();
  struct TyEnd {
    TyXMLOutline* T;
    ~TyEnd() { T->EndUpdate(); }
  } End{this};
  // The depth of the deepest open level, walked over the open nodes only.
  auto Open = [this](PVirtualNode N) {
    // The hidden root counts as open as soon as it has a node, so the walk can start there.
    return N == RootNode() ? RootNodeCount() > 0 : IsVisible(N) && HasChildren(N) && Expanded(N);
  };
  if (!Open(Node)) return;
  struct TyFrame {
    PVirtualNode Node;
    Integer Depth;
  };
  Integer Deepest = 0;
  std::vector<TyFrame> Stack{{Node, 0}};
  while (!Stack.empty()) {
    const TyFrame F = Stack.back();
    Stack.pop_back();
    Deepest = std::max(Deepest, F.Depth);
    // Uses the child count as it stands and children already made, so collapsing never creates or
    // binds nodes.
    for (Cardinal I = 0, Count = F.Node->ChildCount; I < Count; ++I)
      if (PVirtualNode C = MadeChildAt(F.Node, I); C && (C->States & vsInitialized) && Open(C))
        Stack.push_back({C, F.Depth + 1});
  }
  // No top-level node is open, and the hidden root itself cannot be closed.
  if (Node == RootNode() && Deepest == 0) return;
  std::vector<PVirtualNode> Level{Node};
  for (Integer D = 0; D < Deepest; ++D) {
    std::vector<PVirtualNode> Next;
    for (PVirtualNode N : Level)
      for (Cardinal I = 0, Count = N->ChildCount; I < Count; ++I)
        if (PVirtualNode C = MadeChildAt(N, I); C && (C->States & vsInitialized) && Open(C)) Next.push_back(C);
    Level.swap(Next);
  }
  // Collapsing frees the children of a node. The collected nodes are all on one level, none below
  // another, so the remaining pointers stay valid during the loop.
  for (PVirtualNode N : Level)
    if (N != RootNode()) SetExpanded(N, false);
}

// Makes and binds every node of the document, so time and memory grow with its full size.
void TyXMLOutline::FullExpandTree() {
  CyWaitGuard Wait;
  BeginUpdate();
  struct TyEnd {
    TyXMLOutline* T;
    ~TyEnd() { T->EndUpdate(); }
  } End{this};
  // Every node with children, reached without recursion; opened deepest
  // first.
  std::vector<PVirtualNode> All, Stack;
  auto PushChildren = [&](PVirtualNode N) {
    // Bound in order (each from its previous sibling), walked in order.
    const size_t Mark = Stack.size();
    for (Cardinal I = 0, Count = N == RootNode() ? RootNodeCount() : ChildCount(N); I < Count; ++I) {
      PVirtualNode C = ChildAt(N, I);
      ValidateNode(C);
      Stack.push_back(C);
    }
    std::reverse(Stack.begin() + static_cast<std::ptrdiff_t>(Mark), Stack.end());
  };
  PushChildren(RootNode());
  while (!Stack.empty()) {
    PVirtualNode N = Stack.back();
    Stack.pop_back();
    if (!HasChildren(N)) continue;
    // Parents enter the list before their descendants. ExpandNodes depends on that order, as it
    // runs the list backwards to open the deepest first.
    All.push_back(N);
    PushChildren(N);
  }
  ExpandNodes(All);
}

void TyXMLOutline::FullCollapseTree() {
  CyWaitGuard Wait;
  BeginUpdate();
  struct TyEnd {
    TyXMLOutline* T;
    ~TyEnd() { T->EndUpdate(); }
  } End{this};
  // Closing the top-level nodes frees everything below them at once.
  for (Cardinal I = 0, Count = RootNodeCount(); I < Count; ++I)
    if (PVirtualNode N = MadeChildAt(RootNode(), I)) SetExpanded(N, false);
  // Opens the document element again, so the tree ends up as it looks after a first Open.
  ExpandOneMoreLevel(RootNode());
}

// --- Selection ---------------------------------------------------------------------------------

void TyXMLOutline::FocusAndSelect(PVirtualNode Node) {
  // The old selection goes first, leaving Node as the single selected one.
  ClearSelection();
  SetFocusedNode(Node);
  SetSelected(Node, true);
}

void TyXMLOutline::ClearFocusAndSelection() {
  if (FocusedNode()) SetSelected(FocusedNode(), false);
  ClearSelection();
  SetFocusedNode(nullptr);
}

// Searches in order and binds each child up to the match, so it can be slow under a node with many
// children. DOM nodes are compared through AreSame, not by pointer. _XMLDOM must be set, which the
// calling method checks.
PVirtualNode TyXMLOutline::FindChild(PVirtualNode Node, const Ref<IXMLDOMNode>& XMLDOMNode) {
  for (Cardinal I = 0, Count = Node == RootNode() ? RootNodeCount() : ChildCount(Node); I < Count; ++I) {
    PVirtualNode C = ChildAt(Node, I);
    ValidateNode(C);
    const TyNodeData* D = DataOf(C);
    if (D && D->XMLDOMNode && _XMLDOM->AreSame(D->XMLDOMNode, XMLDOMNode)) return C;
  }
  return nullptr;
}

void TyXMLOutline::SelectNodeByXMLAddressWithoutText(const Ref<IyXMLAddress>& XMLAddress) {
  if (RootNodeCount() == 0 || !_XMLDOMDocument || !_XMLDOM) return;
  // The node and its ancestors below the document node, outermost first,
  // with each one's place among its siblings (-1 where unknown).
  std::vector<Integer> Positions;
  std::vector<Ref<IXMLDOMNode>> Chain;
  // The lookup's chain ends on the target (a text node beside or below the
  // last node it reached, or that node's parent), each with its place.
  const Ref<IXMLDOMNode> Target = XMLDOMNodeFromXMLAddress(_XMLDOMDocument, XMLAddress, false, &Positions, &Chain);
  if (!Target || Chain.empty()) {
    ClearFocusAndSelection();
    return;
  }
  PVirtualNode Current = RootNode();
  for (size_t I = 0; I < Chain.size(); ++I) {
    // The node has to be open before the next step: ChildByPosition gives up on a closed one.
    if (Current != RootNode()) SetExpanded(Current, true);
    // The quick way by position comes first, the search second. For the top level ChildByPosition
    // returns null, so the search looks at the one node there. A text target inside a leaf element
    // finds no child and the element gets selected.
    PVirtualNode Next = ChildByPosition(Current, Chain[I], Positions[I]);
    if (!Next) Next = FindChild(Current, Chain[I]);
    if (!Next) break;  // the deepest ancestor the tree shows
    Current = Next;
  }
  if (Current == RootNode()) ClearFocusAndSelection();
  else FocusAndSelect(Current);
}

PVirtualNode TyXMLOutline::ChildByPosition(PVirtualNode Node, const Ref<IXMLDOMNode>& XMLDOMNode, Integer Position) {
  // The tree child at the DOM node's position among its siblings, made
  // alone: a search from the first child would make and bind every child
  // before it (hundreds of thousands under a large document's root).
  TyNodeData* P = DataOf(Node);
  // Null from this method means not found this way, and the caller then searches.
  if (Node == RootNode() || !P || !(Node->States & vsExpanded)) return nullptr;
  // The previous sibling is asked for only when the position or the
  // child's binding needs it (each ask of a Java node is a call into Java).
  Ref<IXMLDOMNode> Previous;
  Cardinal Index = Position >= 0 ? Cardinal(Position) : 0;
  if (Position < 0) {
    Previous = XMLDOMNode->Get_previousSibling();
    // With the position unknown, the preceding siblings are counted: two of them give index 2.
    for (Ref<IXMLDOMNode> S = Previous; S; S = S->Get_previousSibling()) ++Index;
  }
  if (Index >= ChildCount(Node)) return nullptr;
  PVirtualNode C = MadeChildAt(Node, Index);
  if (!C || !(C->States & vsInitialized)) {
    // Bound from its previous sibling, as children bound in order are.
    if (Index > 0 && Position >= 0) Previous = XMLDOMNode->Get_previousSibling();
    // Prepares BindNode's sibling step. For index 5000 the parent is told that child 4999 was
    // bound last, so binding takes that node's next sibling and no indexed lookup. It has to
    // happen before ValidateNode.
    if (Index > 0 && Previous) {
      P->LastBoundChild = Index - 1;
      P->LastBoundChildNode = Previous;
    }
    C = ChildAt(Node, Index);
    ValidateNode(C);
  }
  // Positions that do not match (a sibling kind the child list leaves out)
  // are found by the search instead.
  const TyNodeData* D = DataOf(C);
  // The index was just an assumption until now; the child counts only if it is bound to the very
  // node asked for.
  return D && D->XMLDOMNode && _XMLDOM->AreSame(D->XMLDOMNode, XMLDOMNode) ? C : nullptr;
}

void TyXMLOutline::SelectNodeByJSONAddress(const Ref<IyJSONAddress>& JSONAddress) {
  if (RootNodeCount() == 0 || !_XMLDOMDocumentExtra || !JSONAddress) return;
  // The route holds one position per level, counted from 1. Route 1, 3 leads to the document
  // element and then to its child at index 2. An empty or null route clears the selection.
  const Ref<IyFastIntegerList> Route =
      _XMLDOMDocumentExtra->select(JSONAddress->getHeadLine(), JSONAddress->getHeadLinepos());
  PVirtualNode Current = RootNode();
  for (Integer I = 0, N = Route ? Route->getCount() : 0; I < N; ++I) {
    if (Current != RootNode()) SetExpanded(Current, true);
    const Integer Position = Route->getValues(I);
    // Read after the expansion above, because a node that could not be opened offers no children
    // to step into.
    const Cardinal Count = Current == RootNode() ? RootNodeCount() : (Expanded(Current) ? ChildCount(Current) : 0);
    // A step past the children shown (a member holding only text is a
    // leaf here) ends the walk at the deepest node reached.
    if (Position < 1 || static_cast<Cardinal>(Position) > Count) break;
    Current = ChildAt(Current, static_cast<Cardinal>(Position - 1));
    ValidateNode(Current);
  }
  if (Current == RootNode()) ClearFocusAndSelection();
  else FocusAndSelect(Current);
}

void TyXMLOutline::SelectNodeByXMLMoodyLocationNoText(const Ref<IyXMLMoodyLocationNoText>& Location) {
  if (!Location) {
    ClearFocusAndSelection();
    return;
  }
  if (RootNodeCount() == 0 || !_XMLDOMDocument || !_XMLDOM) return;
  PVirtualNode Current = RootNode();
  // The DOM side starts at the document node while the tree side starts at the hidden root, so
  // both go down one level per round.
  Ref<IXMLDOMNode> DOMNode = _XMLDOMDocument;
  for (;;) {
    Integer Index = 0;
    const bool Found = _XMLDOM->Find(DOMNode, Location, Index);
    if (Current != RootNode()) SetExpanded(Current, true);
    // Without an exact hit the walk goes into the child before the returned index. Index 3 leads
    // to child 2; index 0 gives -1 and the walk ends on the current node.
    const Integer At = Found ? Index : Index - 1;
    const Cardinal Count = Current == RootNode() ? RootNodeCount() : (Expanded(Current) ? ChildCount(Current) : 0);
    if (At < 0 || static_cast<Cardinal>(At) >= Count) break;
    // The document node's only shown child is its document element.
    Current = ChildAt(Current, Current == RootNode() ? 0 : static_cast<Cardinal>(At));
    ValidateNode(Current);
    DOMNode = XMLDOMNodeOf(Current);
    // An exact hit ends the walk; otherwise the next round searches inside the child just entered.
    if (Found || !DOMNode) break;
  }
  if (Current == RootNode()) ClearFocusAndSelection();
  else FocusAndSelect(Current);
}

void TyXMLOutline::SelectNodeByXMLMoodyPint(const Ref<IyXMLMoodyPint>&) { throw CyShouldNeverHappenException(); }

PVirtualNode TyXMLOutline::getSelectedVirtualNode() { return GetFirstSelected(); }

Ref<IXMLDOMNode> TyXMLOutline::getSelectedXMLDOMNode() { return XMLDOMNodeOf(getSelectedVirtualNode()); }

Ref<IyJSONAddress> TyXMLOutline::getJSONAddressOfSelectedXMLDOMNode() {
  try {
    if (const Ref<IXMLDOMNodeExtra> E = Query<IXMLDOMNodeExtra>(getSelectedXMLDOMNode()); E && _XMLDOMDocumentExtra)
      return New<CyJSONAddress>(E->Get_headLine(), E->Get_headLinepos(), E->Get_tailLine(), E->Get_tailLinepos());
  } catch (const Exception&) {
    // A node without a readable place has no address.
  }
  // Four times -1 stands for no address; a selection or document without the extra interface ends
  // here too.
  return New<CyJSONAddress>(-1, -1, -1, -1);
}

Ref<IyXMLAddress> TyXMLOutline::getXMLAddressWithTextOfSelectedXMLDOMNode() {
  return XMLAddressFromXMLDOMNode(getSelectedXMLDOMNode());
}

Ref<IyXMLMoodyLocationNoText> TyXMLOutline::getXMLMoodyLocationNoTextOfSelectedXMLDOMNode() {
  const Ref<IXMLDOMNode> N = getSelectedXMLDOMNode();
  return N && _XMLDOM ? _XMLDOM->GetXMLMoodyLocationNoText(N) : nullptr;
}

Ref<IyXMLMoodyPint> TyXMLOutline::getXMLMoodyPintOfSelectedXMLDOMNode() {
  const Ref<IXMLDOMNode> N = getSelectedXMLDOMNode();
  return N && _XMLDOM ? _XMLDOM->GetXMLMoodyPint(N) : nullptr;
}

String TyXMLOutline::getXPathOfSelectedXMLDOMNode() {
  const Ref<IXMLDOMNode> N = getSelectedXMLDOMNode();
  return N ? XPathOfXMLDOMNode(N, _PrefixDefaultNamespace) : String();
}

bool TyXMLOutline::getSupportsXMLMoodyLocationNoText() {
  return _XMLDOMDocument && _XMLDOM && _XMLDOM->SupportsXMLMoodyLocationNoText(_XMLDOMDocument);
}

bool TyXMLOutline::getSupportsXMLMoodyPint() {
  return _XMLDOMDocument && _XMLDOM && _XMLDOM->SupportsXMLMoodyPint(_XMLDOMDocument);
}

// Writes the first selected node, with the options and colouring used on screen. With nothing
// selected the stream is left untouched.
void TyXMLOutline::WriteSelectedNodes(const Ref<IyOutputStream>& OutputStream) {
  PVirtualNode Node = getSelectedVirtualNode();
  const Ref<IXMLDOMNode> DOMNode = XMLDOMNodeOf(Node);
  if (!DOMNode) return;
  const Ref<CyXMLDOMNodePainter3__FULLY_TO_OUTPUTSTREAM__> Painter =
      New<CyXMLDOMNodePainter3__FULLY_TO_OUTPUTSTREAM__>(OutputStream, PainterOptions(), getXMLColoring());
  Integer X = -1;
  // The three flags for focus, hot and selected are passed as true whatever the tree's real state.
  Painter->PaintXMLDOMNode(X, -1, Expanded(Node), true, true, true, DOMNode, _XMLDOM);
}

// --- Switches, DPI, messages -------------------------------------------------------------------

void TyXMLOutline::SetVisibilityOfType(TyDOMNodeType Type, bool Visible) {
  BeginUpdate();
  struct TyEnd {
    TyXMLOutline* T;
    ~TyEnd() { T->EndUpdate(); }
  } End{this};
  std::vector<PVirtualNode> Stack{RootNode()};
  while (!Stack.empty()) {
    PVirtualNode N = Stack.back();
    Stack.pop_back();
    for (Cardinal I = 0, Count = N->ChildCount; I < Count; ++I) {
      PVirtualNode C = MadeChildAt(N, I);
      // Nodes not initialised yet are left out: BindNode reads the switch when it binds them.
      if (!C || !(C->States & vsInitialized)) continue;
      const TyNodeData* D = DataOf(C);
      if (D && D->XMLDOMNode && D->XMLDOMNode->Get_nodeType() == Type) SetIsVisible(C, Visible);
      Stack.push_back(C);
    }
  }
}

// The field is set before the walk, so a node bound from then on follows the new value, while the
// walk updates the nodes that exist.
void TyXMLOutline::setShowComment(bool Value) {
  _ShowComment = Value;
  SetVisibilityOfType(NODE_COMMENT, Value);
  Invalidate();
}

void TyXMLOutline::setShowPI(bool Value) {
  _ShowPI = Value;
  SetVisibilityOfType(NODE_PROCESSING_INSTRUCTION, Value);
  Invalidate();
}

// Attributes are not among the DOM's child nodes and have no rows of their own, so a repaint is
// enough.
void TyXMLOutline::setShowAttributes(bool Value) {
  _ShowAttributes = Value;
  Invalidate();
}

void TyXMLOutline::setShowElementName(bool Value) {
  _ShowElementName = Value;
  Invalidate();
}

void TyXMLOutline::setShowText(bool Value) {
  _ShowText = Value;
  Invalidate();
}

Integer TyXMLOutline::AdjustDPIFontHeight(Integer Value) { return CyDPIExpert::AdjustFontHeight(this, Value); }
Integer TyXMLOutline::AntiAdjustDPIFontHeight(Integer Value) { return CyDPIExpert::AntiAdjustFontHeight(this, Value); }
Integer TyXMLOutline::AdjustDPIValue(Integer Value) { return CyDPIExpert::AdjustValue(this, Value); }
Integer TyXMLOutline::AntiAdjustDPIValue(Integer Value) { return CyDPIExpert::AntiAdjustValue(this, Value); }

// A control can be marked visible inside a hidden parent, so the whole parent chain is checked.
bool TyXMLOutline::getIsActuallyVisible() {
  for (TWinControl* C = this; C; C = C->Parent())
    if (!C->Visible()) return false;
  return true;
}

void TyXMLOutline::FontChanged() {
  // A memory device context lets the font be measured without painting to the window.
  HDC DC = CreateCompatibleDC(nullptr);
  Integer TextHeight = 0;
  {
    // The inner block ends the canvas before the device context it uses is deleted.
    TCanvas C(DC);
    C.Font().Assign(Font());
    TextHeight = C.TextHeight(u"Wg");
  }
  DeleteDC(DC);
  // The row is the text height plus 2, with the text taken as at least 16: a height of 20 gives
  // 22, a height of 12 gives 18.
  SetDefaultNodeHeight(std::max<Integer>(16, TextHeight) + 2);
  // Rebuilt with only the document element open.
  const Ref<IXMLDOMDocument2> Shown = _XMLDOMDocument;
  // Closing first brings the top-level count to 0, so Open builds new nodes, which take the new
  // default height. Without it Open would keep the old nodes and refresh them in place.
  Close();
  Open(Shown, _PrefixDefaultNamespace);
}

void TyXMLOutline::WndProc(TMessage& Message) {
  // The base class handles the message first, so the font and focus state are up to date in the
  // code below.
  TVirtualStringTreeEx::WndProc(Message);
  if (Message.Msg == CM_FONTCHANGED) FontChanged();
  else if (Message.Msg == WM_SETFOCUS || Message.Msg == WM_KILLFOCUS) {
    // Selection and text colours depend on the focus, so the rows are repainted when it comes or
    // goes.
    Invalidate();
    if (OnFocusChange) OnFocusChange(this);
  }
}
