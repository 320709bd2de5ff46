/*
 * Shows one grammar item as a tree that is built on demand: a single root row for the opened item,
 * and below each row the items found by looking through its types, references and wrappers. Open
 * prepares the root's list, and the callbacks set in HookEvents then fill in the rest as the tree
 * asks for nodes and children. Each node holds a pointer to a record with its item and the list
 * its child rows come from. Opening a node also opens the groups below it, but stops at nested
 * elements, which keeps a recursive grammar finite. Drawing, row height and row width go through
 * the same painter class.
 */
#include "XMLViews/XMLModelInspector_y.h"

#include "Coloring/ColorCategories_y.h"
#include "Controls/Widgets/VirtualStringTreeEx_y.h"
#include "XMLViews/ViewGrid_y.h"
#include "XMLViews/XMLDOMNodePainter_y.h"

namespace {

// Wrappers inside wrappers deeper than this are a damaged grammar.
constexpr Integer ModelInspectorMaxDepth = 256;

class CyXMLModelInspectoraSyntaxItems final : public CyObject, public virtual IyXMLModelInspectoraSyntaxItems {
 public:
  void InsertAtEnd(const Ref<IyXMLSyntaxItem>& Item) override { _Items.push_back(Item); }
  Integer getCount() override { return static_cast<Integer>(_Items.size()); }
  // An index out of range gives nil: with three items, -1 and 3 both do.
  Ref<IyXMLSyntaxItem> getXMLModelInspectoraSyntaxItems(Integer Index) override {
    return Index >= 0 && Index < getCount() ? _Items[static_cast<size_t>(Index)] : nullptr;
  }
  // With attributes hidden, a list of two attributes and nothing else answers false, so its node
  // is shown without children although the list is not empty.
  bool getHasVisibleItems(bool ShowAttributes) override {
    if (ShowAttributes) return !_Items.empty();
    for (const Ref<IyXMLSyntaxItem>& I : _Items)
      if (I->getNodeType() != nodeAttribute) return true;
    return false;
  }

 private:
  std::vector<Ref<IyXMLSyntaxItem>> _Items;
};

// What a tree node carries.
struct TyModelInspectorNodeData {
  Ref<IyXMLSyntaxItem> Item;
  Ref<IyXMLModelInspectoraSyntaxItems> Items;
};

// The count is taken once, before the first call; zero or less calls nothing.
template <class F>
void ModelInspectorEachItem(Integer Count, F&& Each) {
  for (Integer I = 0; I < Count; ++I) Each(I);
}

}  // namespace

TyXMLModelInspector::TyXMLModelInspector(TWinControl* Owner) : TWinControlWrapper(Owner) {}

TyXMLModelInspector::~TyXMLModelInspector() noexcept {
  // Frees the nodes and their records while the members that the tree's callbacks reach through
  // this object still exist.
  if (_TreeView) _TreeView->Clear();
}

TWinControl* TyXMLModelInspector::CreateWinControl() {
  _TreeView = new TVirtualStringTreeEx(this);
  _TreeView->SetParent(this);
  // A node stores just a pointer, since the record holds counted references that must be
  // constructed and released properly. OnInitNode makes the record and OnFreeNode deletes it.
  _TreeView->NodeDataSize = sizeof(TyModelInspectorNodeData*);
  _TreeView->SetIndent(40);
  _TreeView->Header().SetOptions(_TreeView->Header().Options() & ~hoVisible);
  // Variable heights make the tree ask OnMeasureItem for each row. Toggling on double click is off
  // because OnNodeClick already toggles on a single click; setTextView turns it on for the text
  // view, where the single click does nothing.
  _TreeView->MiscOptions = (_TreeView->MiscOptions | toVariableNodeHeight) & ~toToggleOnDblClick;
  _TreeView->PaintOptions = (_TreeView->PaintOptions | toHideFocusRect | toHotTrack | toAlwaysHideSelection) &
                            ~(toShowButtons | toShowRoot | toShowTreeLines);
  _TreeView->SelectionOptions |= toExtendedFocus | toFullRowSelect | toRightClickSelect;
  SetViewGridColors(this, _TreeView);
  HookEvents();
  return _TreeView;
}

Ref<IyXMLModelInspectoraSyntaxItems> TyXMLModelInspector::getXMLModelInspectoraSyntaxItems(
    const Ref<IyXMLSyntaxItem>& Item, bool IsRootNode) {
  const Ref<IyXMLModelInspectoraSyntaxItems> Items = New<CyXMLModelInspectoraSyntaxItems>();
  try {
    AddItems(Item, IsRootNode, Items.get(), 0);
  } catch (const std::exception&) {
    // A grammar that cannot answer gives the items read so far.
  }
  return Items;
}

// Looks through wrappers until it reaches something with members, then adds those members without
// entering them. An element whose complex type has the attributes id and lang and a complex model
// with the sequence (a, b) gives three items: id, lang and the sequence. The items a and b are
// listed when the sequence's own node is made.
void TyXMLModelInspector::AddItems(const Ref<IyXMLSyntaxItem>& Item, bool IsRootNode,
                                   IyXMLModelInspectoraSyntaxItems* Items, Integer Depth) {
  // Depth counts nested wrappers within one call from outside, not tree levels, so a deep tree is
  // not cut off. Depth 256 is still read; 257 adds nothing.
  if (!Item || Depth > ModelInspectorMaxDepth) return;
  switch (Item->getNodeType()) {
    case nodeElement:
      // In the text view only the root element is opened up; an element further down gets an empty
      // list and so stays a leaf.
      if (_TextView && !IsRootNode) return;
      if (const Ref<IyElement> E = Query<IyElement>(Item)) AddItems(E->getType_(), IsRootNode, Items, Depth + 1);
      return;
    case nodeElementRef: {
      if (_TextView && !IsRootNode) return;
      Ref<IyElement> E;
      const Ref<IyElementRef> R = Query<IyElementRef>(Item);
      // A reference whose element is not found adds nothing and shows as a leaf.
      if (R && R->FindElement(E) && E) AddItems(E, IsRootNode, Items, Depth + 1);
      return;
    }
    case nodeComplexType: {
      const Ref<IyComplexType> T = Query<IyComplexType>(Item);
      if (!T) return;
      // Attributes go in before the model, so their rows stand above the content.
      if (const Ref<IyAttributes> A = T->getAttributes())
        ModelInspectorEachItem(A->getCount(), [&](Integer I) { Items->InsertAtEnd(A->getAttributes(I)); });
      AddItems(T->getModel(), IsRootNode, Items, Depth + 1);
      return;
    }
    case nodeModelComplex:
      if (const Ref<IyModelComplex> M = Query<IyModelComplex>(Item))
        if (const Ref<IyXMLSyntaxItem> P = M->getPattern()) Items->InsertAtEnd(P);
      return;
    case nodeChoice:
      if (const Ref<IyChoice> C = Query<IyChoice>(Item))
        ModelInspectorEachItem(C->getCount(), [&](Integer I) { Items->InsertAtEnd(C->getItems(I)); });
      return;
    case nodeSequence:
      if (const Ref<IySequence> S = Query<IySequence>(Item))
        ModelInspectorEachItem(S->getCount(), [&](Integer I) { Items->InsertAtEnd(S->getItems(I)); });
      return;
    case nodeInterleave:
      if (const Ref<IyInterleave> S = Query<IyInterleave>(Item))
        ModelInspectorEachItem(S->getCount(), [&](Integer I) { Items->InsertAtEnd(S->getItems(I)); });
      return;
    case nodeElements:
      if (const Ref<IyElements> S = Query<IyElements>(Item))
        ModelInspectorEachItem(S->getCount(), [&](Integer I) { Items->InsertAtEnd(S->getElements(I)); });
      return;
    // An optional or repeated particle lends its row the members of what it wraps: an optional
    // sequence (a, b) has a and b directly below it.
    case nodeOptional:
      if (const Ref<IyOptionalParticle> O = Query<IyOptionalParticle>(Item))
        AddItems(O->getItem(), IsRootNode, Items, Depth + 1);
      return;
    case nodeRepetition:
      if (const Ref<IyRepetition> R = Query<IyRepetition>(Item)) AddItems(R->getItem(), IsRootNode, Items, Depth + 1);
      return;
    default:
      return;
  }
}

Ref<IyXMLSyntaxItem> TyXMLModelInspector::ItemOf(PVirtualNode Node) {
  if (!Node || !_TreeView) return nullptr;
  TyModelInspectorNodeData* const* D = _TreeView->GetNodeData<TyModelInspectorNodeData*>(Node);
  return D && *D ? (*D)->Item : nullptr;
}

Ref<IyXMLModelInspectoraSyntaxItems> TyXMLModelInspector::ItemsOf(PVirtualNode Node) {
  if (!Node || !_TreeView) return nullptr;
  TyModelInspectorNodeData* const* D = _TreeView->GetNodeData<TyModelInspectorNodeData*>(Node);
  return D && *D ? (*D)->Items : nullptr;
}

// Refuses elements and element references, also inside optional or repeated particles, while
// ExpandBelow is running. A node the user opens is asked with _Expanding false and may always
// open.
bool TyXMLModelInspector::MayExpand(const Ref<IyXMLSyntaxItem>& Item) {
  for (Ref<IyXMLSyntaxItem> I = Item; I;) {
    switch (I->getNodeType()) {
      case nodeElement:
      case nodeElementRef:
        return !_Expanding;
      case nodeOptional: {
        const Ref<IyOptionalParticle> O = Query<IyOptionalParticle>(I);
        // A wrapper without content ends the loop, and the node may expand.
        I = O ? O->getItem() : nullptr;
        break;
      }
      case nodeRepetition: {
        const Ref<IyRepetition> R = Query<IyRepetition>(I);
        I = R ? R->getItem() : nullptr;
        break;
      }
      default:
        return true;
    }
  }
  return true;
}

void TyXMLModelInspector::Open(const Ref<IyXMLSyntaxItem>& XMLSyntaxItem) {
  TVirtualStringTreeEx* T = _TreeView;
  T->BeginUpdate();
  try {
    T->Clear();
    _XMLSyntaxItem = XMLSyntaxItem;
    // Both members must be set before the root node is made, because OnInitNode copies them into
    // its record.
    _XMLSyntaxItems = XMLSyntaxItem ? getXMLModelInspectoraSyntaxItems(XMLSyntaxItem, true) : nullptr;
    if (XMLSyntaxItem) {
      T->SetRootNodeCount(1);
      const PVirtualNode Root = T->GetFirst();
      // Fires OnExpanded, which opens the groups below the root as well.
      T->SetExpanded(Root, true);
      T->SetFocusedNode(Root);
      T->SetSelected(Root, true);
    }
  } catch (...) {
    T->EndUpdate();
    throw;
  }
  T->EndUpdate();
}

// Called from OnExpanded, which fires again for each node ExpandBelow opens. The flag turns those
// nested calls away, so one walk does all the work. It must be reset on an exception too, or
// elements could no longer be opened.
void TyXMLModelInspector::Expand(PVirtualNode Node) {
  if (_Expanding || !Node) return;
  _Expanding = true;
  try {
    ExpandBelow(Node);
  } catch (...) {
    _Expanding = false;
    throw;
  }
  _Expanding = false;
}

// Iterative, so a deep model cannot exhaust the stack.
void TyXMLModelInspector::ExpandBelow(PVirtualNode Node) {
  std::vector<PVirtualNode> Work{Node};
  while (!Work.empty()) {
    const PVirtualNode N = Work.back();
    Work.pop_back();
    _TreeView->SetExpanded(N, true);
    // A node that MayExpand refused is still closed here. Its children must not be asked for, as
    // that would make them.
    if (!_TreeView->Expanded(N)) continue;
    const Cardinal Count = _TreeView->ChildCount(N);
    // Pushed last to first, so that the first child is taken next: three children go in as 2, 1,
    // 0. A count of zero skips the loop.
    for (Cardinal I = Count; I-- > 0;) Work.push_back(_TreeView->ChildAt(N, I));
  }
}

void TyXMLModelInspector::setShowAnnotations(bool Value) {
  _ShowAnnotations = Value;
  _TreeView->Invalidate();
}

// Changes the existing nodes in place, so rows keep their open state where they still have
// something to show.
void TyXMLModelInspector::setShowAttributes(bool Value) {
  _ShowAttributes = Value;
  TVirtualStringTreeEx* T = _TreeView;
  T->BeginUpdate();
  try {
    // Only the nodes made so far: a walk that made children would open a
    // recursive grammar without end. Nodes made later read the switch.
    std::vector<PVirtualNode> Work;
    for (Cardinal I = T->RootNode()->ChildCount; I-- > 0;) Work.push_back(T->ChildAt(nullptr, I));
    while (!Work.empty()) {
      const PVirtualNode N = Work.back();
      Work.pop_back();
      // A node not yet initialised has no record; OnInitNode will read the new switch when its
      // turn comes.
      if (!N || !(N->States & vsInitialized)) continue;
      if (const Ref<IyXMLSyntaxItem> Item = ItemOf(N)) {
        const Ref<IyXMLModelInspectoraSyntaxItems> Items = ItemsOf(N);
        if (Items && Items->getHasVisibleItems(Value)) {
          T->SetHasChildren(N, true);
        } else {
          if (T->Expanded(N)) T->SetExpanded(N, false);
          T->SetHasChildren(N, false);
        }
        // Attribute rows are hidden, not removed, so each child's Index still matches its place in
        // the parent's list.
        if (Item->getNodeType() == nodeAttribute) T->SetIsVisible(N, Value);
      }
      // The children after the node's own change, which may free them.
      if (N->States & vsChildrenInitialized)
        for (Cardinal I = N->ChildCount; I-- > 0;) Work.push_back(T->ChildAt(N, I));
    }
  } catch (...) {
    T->EndUpdate();
    throw;
  }
  T->EndUpdate();
  // Rows appearing or vanishing above the selection move it, so it is brought back into view.
  if (const PVirtualNode S = T->GetFirstSelected()) T->ScrollIntoView(S, false);
}

// Changes the look at once, but lists already made stay as they are: AddItems reads _TextView only
// when a node's list is built, so existing rows follow after the next Open.
void TyXMLModelInspector::setTextView(bool Value) {
  _TextView = Value;
  if (Value) {
    _TreeView->SetIndent(18);
    _TreeView->MiscOptions |= toToggleOnDblClick;
    _TreeView->PaintOptions |= toShowButtons;
  } else {
    _TreeView->SetIndent(40);
    _TreeView->MiscOptions &= ~toToggleOnDblClick;
    _TreeView->PaintOptions &= ~toShowButtons;
  }
  _TreeView->Invalidate();
}

void TyXMLModelInspector::HookEvents() {
  TVirtualStringTreeEx* T = _TreeView;
  T->OnInitNode = [this](TVirtualStringTree* Tree, PVirtualNode Parent, PVirtualNode Node,
                         TVirtualNodeInitStates& States) {
    auto* D = new TyModelInspectorNodeData;
    // The root takes what Open prepared; any other node finds its item in the parent's list by its
    // own Index.
    if (!Parent || Parent == Tree->RootNode()) {
      D->Item = _XMLSyntaxItem;
      D->Items = _XMLSyntaxItems;
    } else if (const Ref<IyXMLModelInspectoraSyntaxItems> P = ItemsOf(Parent)) {
      D->Item = P->getXMLModelInspectoraSyntaxItems(static_cast<Integer>(Node->Index));
      D->Items = getXMLModelInspectoraSyntaxItems(D->Item, false);
    }
    *Tree->GetNodeData<TyModelInspectorNodeData*>(Node) = D;
    // The list is read one level ahead, just to know whether the row can open; no child nodes are
    // made here.
    if (D->Items && D->Items->getHasVisibleItems(_ShowAttributes)) States |= ivsHasChildren;
    if (D->Item && D->Item->getNodeType() == nodeAttribute && !_ShowAttributes) Node->States &= ~vsVisible;
  };
  T->OnInitChildren = [this](TVirtualStringTree*, PVirtualNode Node, Cardinal& Count) {
    const Ref<IyXMLModelInspectoraSyntaxItems> Items = ItemsOf(Node);
    // Counts hidden attributes too, since the children's indexes must match the list.
    Count = Items ? static_cast<Cardinal>(Items->getCount()) : 0;
  };
  T->OnFreeNode = [](TVirtualStringTree* Tree, PVirtualNode Node) {
    TyModelInspectorNodeData** D = Tree->GetNodeData<TyModelInspectorNodeData*>(Node);
    delete *D;
    *D = nullptr;
  };
  T->OnExpanding = [this](TVirtualStringTree*, PVirtualNode Node, bool& Allowed) { Allowed = MayExpand(ItemOf(Node)); };
  T->OnExpanded = [this](TVirtualStringTree*, PVirtualNode Node) { Expand(Node); };
  // A placeholder that is not drawn, as OnDrawText turns default drawing off.
  T->OnGetText = [](TVirtualStringTree*, PVirtualNode, TColumnIndex, TVSTTextType, String& Text) { Text = u"?"; };
  T->OnNodeClick = [this](TVirtualStringTree* Tree, const THitInfo&) {
    const PVirtualNode F = Tree->FocusedNode();
    if (!_TextView && F && Tree->HasChildren(F)) Tree->ToggleNode(F);
  };
  auto Options = [this] {
    TyXMLDOMNodePainterOptions O;
    O.ShowAttributes = _ShowAttributes;
    return O;
  };
  T->OnDrawText = [this, Options](TVirtualStringTree* Tree, TCanvas& Canvas, PVirtualNode Node, TColumnIndex,
                                  const String&, const TRect& CellRect, bool& DefaultDraw) {
    // Set before the item is checked, so a node without an item stays blank.
    DefaultDraw = false;
    const Ref<IyXMLSyntaxItem> Item = ItemOf(Node);
    if (!Item) return;
    const Ref<CyXMLDOMNodePainter2> P = New<CyXMLDOMNodePainter2>(Canvas, ClientRect().Right, getColorManagerGroup(),
                                                                  Options(), true, GetXMLColoring());
    Integer X = CellRect.Left;
    // Centres one text line in the cell: a height of 30 with text of 16 starts 7 below the top.
    const Integer Y = CellRect.Top + (CellRect.Bottom - CellRect.Top - Canvas.TextHeight(u"X")) / 2;
    const bool Has = Tree->HasChildren(Node), Open = Tree->Expanded(Node);
    P->PaintXMLSyntaxItem(X, Y, Has && !Open, Open, Focused(), Tree->HotNode() == Node, Tree->Selected(Node), Item,
                          _ShowAnnotations, _TextView);
  };
  T->OnMeasureItem = [this, Options](TVirtualStringTree*, TCanvas& Canvas, PVirtualNode Node, Integer& Height) {
    const Ref<IyXMLSyntaxItem> Item = ItemOf(Node);
    if (!Item) return;
    const Ref<CyXMLDOMNodePainter2> P = New<CyXMLDOMNodePainter2>(Canvas, ClientRect().Right, getColorManagerGroup(),
                                                                  Options(), false, GetXMLColoring());
    P->CalcXMLSyntaxItemHeight(Item, _TextView, Height);
  };
  // Runs the same paint call as drawing, from X 0, and takes the width the painter reached.
  T->OnMeasureTextWidth = [this, Options](TVirtualStringTree* Tree, TCanvas& Canvas, PVirtualNode Node, TColumnIndex,
                                          const String&, Integer& Extent) {
    const Ref<IyXMLSyntaxItem> Item = ItemOf(Node);
    if (!Item) return;
    const Ref<CyXMLDOMNodePainter2> P = New<CyXMLDOMNodePainter2>(Canvas, ClientRect().Right, getColorManagerGroup(),
                                                                  Options(), false, GetXMLColoring());
    Integer X = 0;
    const bool Has = Tree->HasChildren(Node), Open = Tree->Expanded(Node);
    P->PaintXMLSyntaxItem(X, 0, Has && !Open, Open, Focused(), Tree->HotNode() == Node, Tree->Selected(Node), Item,
                          _ShowAnnotations, _TextView);
    Extent = P->getWidth();
  };
  HookViewGridLook(this, T);
  HookViewGridCellBackground(this, T, false);
  T->OnEditing = [](TVirtualStringTree*, PVirtualNode, TColumnIndex, bool& Allowed) { Allowed = false; };
}

// May come before the tree exists. Opening the item again makes new nodes that are measured with
// the new font; expansion and selection return to their initial state.
void TyXMLModelInspector::FontChangedEvent() {
  if (!_TreeView) return;
  _TreeView->Font().Assign(Font());
  if (_XMLSyntaxItem) Open(_XMLSyntaxItem);
}
