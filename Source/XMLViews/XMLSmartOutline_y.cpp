/*
 * Lists the definitions of an XML document whose root namespace is in a fixed table, as a
 * two-level tree: categories on top, their matching DOM nodes below. `Open` runs the table's XPath
 * for each category and keeps those with hits in `_Items`; the tree callbacks then turn these into
 * node records on demand and fetch labels and colours from them. `ItemOf` is the way from a tree
 * node back to its item, for painting, sorting and selection alike. Items hold a bare pointer to
 * the view and references into the DOM, so `Close` empties the tree and the list before another
 * document is shown.
 */
#include "XMLViews/XMLSmartOutline_y.h"

#include <algorithm>

#include "Collections/Fast/FastList_y.h"
#include "Coloring/ColorCategories_y.h"
#include "Drawing/ColorManager_y.h"
#include "System/Exceptions_y.h"
#include "System/String_y.h"
#include "XML/XMLDOMHelper_y.h"
#include "XML/XPathSiblingCounter_y.h"
#include "XMLViews/XMLDOMNodePainter_y.h"

namespace {

// One category: `XPath` is evaluated on the document, each of `NameXPaths` on a definition that
// `XPath` found. The views point at string literals, which live as long as the program, so copying
// a spec is harmless.
struct TyXMLSmartOutlineCategorySpec {
  StringView Name;
  StringView XPath;
  std::vector<String> NameXPaths;
};

struct TyXMLSmartOutlineVocabulary {
  StringView NamespaceURI;
  std::vector<TyXMLSmartOutlineCategorySpec> Categories;
};

// Built on the first call and shared by all views. Every path uses the prefix `pre`, which `Open`
// binds to the root's namespace, so documents may use whatever prefix they like. `@name` has no
// prefix because an unprefixed attribute is in no namespace. The order of the entries is the order
// of the categories on screen.
const std::vector<TyXMLSmartOutlineVocabulary>& SmartOutlineVocabularies() {
  static const std::vector<TyXMLSmartOutlineVocabulary> V = [] {
    const std::vector<String> Name{u"@name"};
    std::vector<TyXMLSmartOutlineVocabulary> R;
    // Searched at any depth, since a RELAX NG `define` may sit inside a `div`; the other
    // vocabularies are searched for direct children of the root only.
    R.push_back({u"http://relaxng.org/ns/structure/1.0", {{u"define", u"//pre:define", Name}}});
    R.push_back({u"http://schemas.xmlsoap.org/wsdl/",
                 {{u"binding", u"/pre:definitions/pre:binding", Name},
                  {u"message", u"/pre:definitions/pre:message", Name},
                  {u"portType", u"/pre:definitions/pre:portType", Name},
                  {u"service", u"/pre:definitions/pre:service", Name}}});
    R.push_back({u"http://www.w3.org/2001/XMLSchema",
                 {{u"attribute", u"/pre:schema/pre:attribute", Name},
                  {u"attributeGroup", u"/pre:schema/pre:attributeGroup", Name},
                  {u"complexType", u"/pre:schema/pre:complexType", Name},
                  {u"element", u"/pre:schema/pre:element", Name},
                  {u"group", u"/pre:schema/pre:group", Name},
                  {u"notation", u"/pre:schema/pre:notation", Name},
                  {u"simpleType", u"/pre:schema/pre:simpleType", Name}}});
    R.push_back({u"http://www.w3.org/1999/XSL/Transform",
                 {{u"accumulator", u"/pre:stylesheet/pre:accumulator", Name},
                  {u"attribute-set", u"/pre:stylesheet/pre:attribute-set", Name},
                  {u"character-map", u"/pre:stylesheet/pre:character-map", Name},
                  {u"decimal-format", u"/pre:stylesheet/pre:decimal-format", Name},
                  {u"function", u"/pre:stylesheet/pre:function", Name},
                  {u"key", u"/pre:stylesheet/pre:key", Name},
                  {u"mode", u"/pre:stylesheet/pre:mode", Name},
                  {u"output", u"/pre:stylesheet/pre:output", Name},
                  {u"param", u"/pre:stylesheet/pre:param", Name},
                  {u"template", u"/pre:stylesheet/pre:template", {u"@name", u"@match"}},
                  {u"use-package", u"/pre:stylesheet/pre:use-package", Name},
                  {u"variable", u"/pre:stylesheet/pre:variable", Name}}});
    return R;
  }();
  return V;
}

// A definition, the lower level of the tree. It has no children, so `getCount` is 0 and asking for
// one raises an exception. The tree shows one item per node for the node's whole life, which is
// what makes the cached label worthwhile.
class CyXMLSmartOutlineItem2 final : public CyObject, public virtual IyXMLSmartOutlineItem {
 public:
  CyXMLSmartOutlineItem2(TyXMLSmartOutline* View, const Ref<IyXMLDOM>& XMLDOM, const Ref<IXMLDOMNode>& Node,
                         const Ref<IyXMLPrefixMappings>& Mappings, const std::vector<String>& XPathNames)
      : _ColorManagerGroup(GetColorManager()->getGroups(colGroupB)),
        _XMLDOM(XMLDOM),
        _XMLDOMNode(Node),
        _XMLPrefixMappings(Mappings),
        _XMLSmartOutline(View),
        _XPathNames(XPathNames) {}
  // Orders the definitions of one category by label. A sort compares siblings, so `Other` is a
  // definition too.
  Integer CompareItems(const Ref<IyXMLSmartOutlineItem>& Other) override {
    const String A = getName(), B = Other->getName();
    return A < B ? -1 : A > B ? 1 : 0;
  }
  void DrawText(TCanvas& Canvas, const TRect& CellRect, bool& DefaultDraw) override {
    // The painter draws the label here, so the tree must not draw its own text as well.
    DefaultDraw = false;
    TyXMLDOMNodePainterOptions Options;
    const Ref<IyXMLColoring> Coloring = GetXMLColoring();
    TVirtualStringTreeEx* Tree = _XMLSmartOutline->getTreeView();
    const Ref<CyXMLDOMNodePainter2> Painter =
        New<CyXMLDOMNodePainter2>(Canvas, Tree->ClientRect().Right, _ColorManagerGroup, Options, true, Coloring);
    // The label starts one indent to the left of the cell and is centred vertically: in a row 20
    // high, text 14 high starts 3 below the top.
    Integer X = CellRect.Left - Tree->Indent();
    const Integer Y = CellRect.Top + (CellRect.Bottom - CellRect.Top - Canvas.TextHeight(u"X")) / 2;
    Painter->PaintLiteralText(X, Y, Coloring->getStartTagNameWithPrefix(), getName());
  }
  String getName() override {
    // Empty means not computed yet. `XMLSmartOutlineLabel` returns at least "...", so the XPath
    // queries run once per item, however often sorting and painting ask for the name.
    if (_Name.empty()) _Name = XMLSmartOutlineLabel(_XMLDOM, _XMLDOMNode, _XPathNames, _XMLPrefixMappings);
    return _Name;
  }
  Ref<IXMLDOMNode> getXMLDOMNode() override { return _XMLDOMNode; }
  Integer getCount() override { return 0; }
  Ref<IyXMLSmartOutlineItem> getItems(Integer) override { throw CyShouldNeverHappenException(); }
  Ref<IyColorManagerGroup> getColorManagerGroup() override { return _ColorManagerGroup; }
  bool getIsCategory() override { return false; }

 private:
  Ref<IyColorManagerGroup> _ColorManagerGroup;
  String _Name;
  Ref<IyXMLDOM> _XMLDOM;
  Ref<IXMLDOMNode> _XMLDOMNode;
  Ref<IyXMLPrefixMappings> _XMLPrefixMappings;
  TyXMLSmartOutline* _XMLSmartOutline;
  std::vector<String> _XPathNames;
};

// A category, the upper level of the tree. It stands for no DOM node, so selecting it yields a nil
// node, and it leaves `DefaultDraw` alone: the tree draws the name itself, in the bold set here.
class CyXMLSmartOutlineItem1 final : public CyObject, public virtual IyXMLSmartOutlineItem {
 public:
  CyXMLSmartOutlineItem1(TyXMLSmartOutline* View, StringView Name, const Ref<IyXMLDOM>& XMLDOM,
                         const Ref<IXMLDOMXPathList>& List, const Ref<IyXMLPrefixMappings>& Mappings,
                         const std::vector<String>& XPathChildrenNames)
      : _ColorManagerGroup(GetColorManager()->getGroups(colGroupB)),
        _Name(yString::FirstCharToLower(Name)),
        _XMLDOM(XMLDOM),
        _XMLDOMXPathList(List),
        _XMLPrefixMappings(Mappings),
        _XMLSmartOutline(View),
        _XPathChildrenNames(XPathChildrenNames) {}
  Integer CompareItems(const Ref<IyXMLSmartOutlineItem>&) override { return 0; }
  void DrawText(TCanvas& Canvas, const TRect&, bool&) override {
    Canvas.Font().setStyle(Canvas.Font().getStyle() | fsBold);
  }
  String getName() override { return _Name; }
  Ref<IXMLDOMNode> getXMLDOMNode() override { return nullptr; }
  Integer getCount() override { return _XMLDOMXPathList ? _XMLDOMXPathList->getLength() : 0; }
  // Makes a new item on each call; the tree node that asked keeps it. `Index` must be below
  // `getCount()`, which is 0 for a nil list, so the list is not touched then.
  Ref<IyXMLSmartOutlineItem> getItems(Integer Index) override {
    return New<CyXMLSmartOutlineItem2>(_XMLSmartOutline, _XMLDOM, _XMLDOMXPathList->getItem(Index), _XMLPrefixMappings,
                                       _XPathChildrenNames);
  }
  Ref<IyColorManagerGroup> getColorManagerGroup() override { return _ColorManagerGroup; }
  bool getIsCategory() override { return true; }

 private:
  Ref<IyColorManagerGroup> _ColorManagerGroup;
  String _Name;
  Ref<IyXMLDOM> _XMLDOM;
  Ref<IXMLDOMXPathList> _XMLDOMXPathList;
  Ref<IyXMLPrefixMappings> _XMLPrefixMappings;
  TyXMLSmartOutline* _XMLSmartOutline;
  std::vector<String> _XPathChildrenNames;
};

// Lives on the heap, one per tree node; the node's own data area holds just a pointer to it. The
// tree handles that area as raw memory and would not run the destructor of a `Ref` placed there.
struct TyXMLSmartOutlineNodeData {
  Ref<IyXMLSmartOutlineItem> Item;
};

}  // namespace

// Joins the values found by all paths, each followed by two spaces. Line breaks and spaces inside
// a value are dropped, tabs are kept: a template with name "a" and match "x / y" gives "a  x/y  ".
// A value that is empty after this shows as "...", and so does a definition where no path finds
// anything, so the result is never empty.
String XMLSmartOutlineLabel(const Ref<IyXMLDOM>& XMLDOM, const Ref<IXMLDOMNode>& Definition,
                            const std::vector<String>& NameXPaths, const Ref<IyXMLPrefixMappings>& XMLPrefixMappings) {
  String Label;
  bool Any = false;
  for (const String& XPath : NameXPaths) {
    const Ref<IXMLDOMXPathList> L = XMLDOM->SelectNodes(Definition, XPath, XMLPrefixMappings);
    for (Integer I = 0, N = L ? L->getLength() : 0; I < N; ++I) {
      const Ref<IXMLDOMNode> Node = L->getItem(I);
      if (!Node) continue;
      String Text;
      for (Char C : DOMVariantToStr(Node->Get_nodeValue()))
        if (C != u'\n' && C != u'\r' && C != u' ') Text += C;
      Label += Text.empty() ? String(u"...") : Text;
      Label += u"  ";
      Any = true;
    }
  }
  return Any ? Label : String(u"...");
}

TyXMLSmartOutline::TyXMLSmartOutline(TWinControl* Owner) : TWinControlWrapper(Owner) {}

// The items point back to this view, so the nodes holding them are freed while it still exists.
TyXMLSmartOutline::~TyXMLSmartOutline() noexcept {
  BestEffort([&] {
    if (_TreeView) _TreeView->Clear();
  });
}

TWinControl* TyXMLSmartOutline::CreateWinControl() {
  _TreeView = new TVirtualStringTreeEx(this);
  _TreeView->SetParent(this);
  // Room for one pointer per node, filled by `OnInitNode` and released by `OnFreeNode`.
  _TreeView->NodeDataSize = sizeof(TyXMLSmartOutlineNodeData*);
  _TreeView->Header().SetOptions(0);
  _TreeView->AutoOptions = 0;
  // The tree's own selection drawing is switched off, as `OnBeforeCellPaint` fills the row in the
  // selection colours.
  _TreeView->PaintOptions = toHideFocusRect | toHotTrack | toAlwaysHideSelection | toShowButtons | toShowRoot;
  _TreeView->SelectionOptions = toExtendedFocus | toFullRowSelect;
  _TreeView->MiscOptions = 0;
  HookEvents();
  return _TreeView;
}

// Nil for no node, for the hidden root and for a node without a record. Validating first makes the
// tree initialize the node, so that its record exists when it is read; this also covers a parent
// asked for while its child is being initialized.
Ref<IyXMLSmartOutlineItem> TyXMLSmartOutline::ItemOf(PVirtualNode Node) {
  if (!Node || !_TreeView || Node == _TreeView->RootNode()) return nullptr;
  _TreeView->ValidateNode(Node);
  TyXMLSmartOutlineNodeData** D = _TreeView->GetNodeData<TyXMLSmartOutlineNodeData*>(Node);
  return D && *D ? (*D)->Item : nullptr;
}

void TyXMLSmartOutline::HookEvents() {
  TVirtualStringTreeEx* T = _TreeView;
  // A top-level node takes its item from `_Items` by index, a lower one asks its category for the
  // child at its index. A record is stored even when no item was found, so later readers meet a
  // nil item, not a missing record.
  T->OnInitNode = [this](TVirtualStringTree* Tree, PVirtualNode Parent, PVirtualNode Node,
                         TVirtualNodeInitStates& States) {
    Ref<IyXMLSmartOutlineItem> Item;
    if (!Parent || Parent == Tree->RootNode()) {
      if (Node->Index < _Items.size()) Item = _Items[Node->Index];
      // Categories without hits never reach `_Items`, so each has children. Without this mark the
      // tree would not ask `OnInitChildren` for their number.
      States |= ivsHasChildren;
    } else if (const Ref<IyXMLSmartOutlineItem> Category = ItemOf(Parent)) {
      Item = Category->getItems(static_cast<Integer>(Node->Index));
    }
    *Tree->GetNodeData<TyXMLSmartOutlineNodeData*>(Node) = new TyXMLSmartOutlineNodeData{Item};
  };
  T->OnInitChildren = [this](TVirtualStringTree*, PVirtualNode Node, Cardinal& Count) {
    const Ref<IyXMLSmartOutlineItem> Item = ItemOf(Node);
    Count = Item ? static_cast<Cardinal>(Item->getCount()) : 0;
  };
  // Counterpart of the `new` in `OnInitNode`; deleting the record releases its reference to the
  // item.
  T->OnFreeNode = [](TVirtualStringTree* Tree, PVirtualNode Node) {
    TyXMLSmartOutlineNodeData** D = Tree->GetNodeData<TyXMLSmartOutlineNodeData*>(Node);
    delete *D;
    *D = nullptr;
  };
  T->OnCompareNodes = [this](TVirtualStringTree*, PVirtualNode A, PVirtualNode B, TColumnIndex, Integer& Result) {
    const Ref<IyXMLSmartOutlineItem> IA = ItemOf(A), IB = ItemOf(B);
    Result = IA && IB ? IA->CompareItems(IB) : 0;
  };
  // Definitions return no text here, because their `DrawText` paints the label in the XML colours.
  T->OnGetText = [this](TVirtualStringTree*, PVirtualNode Node, TColumnIndex, TVSTTextType, String& Text) {
    const Ref<IyXMLSmartOutlineItem> Item = ItemOf(Node);
    Text = Item && Item->getIsCategory() ? Item->getName() : String();
  };
  T->OnGetImageIndex = [](TVirtualStringTree*, PVirtualNode, TVTImageKind, TColumnIndex, bool&, Integer& Image) {
    Image = -1;
  };
  T->OnBeforeCellPaint = [](TVirtualStringTree* Tree, TCanvas& Canvas, PVirtualNode Node, TColumnIndex,
                            TVTCellPaintMode Mode, TRect CellRect, TRect&) {
    // The tree also raises this event to measure content margins, where nothing may be painted.
    if (Mode != cpmPaint) return;
    const Ref<IyColorManagerGroup> G = GetColorManager()->getGroups(colGroupB);
    // Selection goes before hot: a selected row under the mouse keeps its selection colour.
    // `OnPaintText` chooses the text colour by the same order, so the two must change together.
    const bool Sel = Tree->Selected(Node), HasFocus = Tree->Focused();
    const TColor C =
        Sel ? (HasFocus ? G->getFocusedSelectionBackgroundColor() : G->getUnfocusedSelectionBackgroundColor())
        : Tree->HotNode() == Node ? G->getHotBackgroundColor()
                                  : G->getNormalBackgroundColor();
    Canvas.Brush().setColor(C);
    Canvas.Pen().setColor(C);
    Canvas.FillRect(CellRect);
  };
  T->OnPaintText = [](TVirtualStringTree* Tree, TCanvas& Canvas, PVirtualNode Node, TColumnIndex, TVSTTextType) {
    const Ref<IyColorManagerGroup> G = GetColorManager()->getGroups(colGroupB);
    const bool Sel = Tree->Selected(Node), HasFocus = Tree->Focused();
    Canvas.Font().setColor(Sel ? (HasFocus ? G->getFocusedSelectionTextColor() : G->getUnfocusedSelectionTextColor())
                           : Tree->HotNode() == Node ? G->getHotTextColor()
                                                     : G->getNormalTextColor());
    // The hot row is marked by colour alone, without an underline.
    Canvas.Font().setStyle(Canvas.Font().getStyle() & ~fsUnderline);
  };
  T->OnDrawText = [this](TVirtualStringTree*, TCanvas& Canvas, PVirtualNode Node, TColumnIndex, const String&,
                         const TRect& CellRect, bool& DefaultDraw) {
    if (const Ref<IyXMLSmartOutlineItem> Item = ItemOf(Node)) Item->DrawText(Canvas, CellRect, DefaultDraw);
  };
  // Fills the area the rows leave free in the same normal background; `Handled` keeps the tree
  // from painting over it.
  T->OnPaintBackground = [](TVirtualStringTree*, TCanvas& Canvas, TRect R, bool& Handled) {
    const TColor C = GetColorManager()->getGroups(colGroupB)->getNormalBackgroundColor();
    Canvas.Brush().setColor(C);
    Canvas.Pen().setColor(C);
    Canvas.FillRect(R);
    Handled = true;
  };
  T->OnChange = [this](TVirtualStringTree*, PVirtualNode Node) {
    if (OnSelectionChanged) OnSelectionChanged(this, Node);
  };
  // Inside the lambda `OnDblClick` is the outline's own event, not the tree's, so this passes the
  // click on and does not call itself. The events around it are forwarded the same way.
  T->OnDblClick = [this](TVirtualStringTree*) {
    if (OnDblClick) OnDblClick(this);
  };
  T->OnFocusChanged = [this](TVirtualStringTree*, PVirtualNode Node, TColumnIndex Column) {
    if (OnFocusChanged) OnFocusChanged(this, Node, Column);
  };
  T->OnFocusChanging = [this](TVirtualStringTree*, PVirtualNode OldNode, PVirtualNode NewNode, TColumnIndex,
                              TColumnIndex, bool&) {
    if (OnFocusChanging) OnFocusChanging(this, OldNode, NewNode);
  };
}

// Shows the document from scratch, with all categories expanded and nothing carried over from the
// one before. A nil document or one without a root element leaves the view empty; a root in an
// unlisted namespace keeps the document but shows no nodes.
void TyXMLSmartOutline::Open(const Ref<IXMLDOMDocument2>& XMLDOMDocument) {
  Close();
  if (!XMLDOMDocument || !_TreeView) return;
  const Ref<IXMLDOMElement> Root = XMLDOMDocument->Get_documentElement();
  if (!Root) return;
  _XMLDOM = GetSharedXMLDOM()->GetXMLDOM(XMLDOMDocument);
  _XMLDOMDocument = XMLDOMDocument;
  _XMLPrefixMappings = New<CyXMLPrefixMappings>();
  const String URI = Root->Get_namespaceURI();
  _XMLPrefixMappings->setNamespaceURIByPrefix(u"pre", URI);
  for (const TyXMLSmartOutlineVocabulary& V : SmartOutlineVocabularies()) {
    if (URI != V.NamespaceURI) continue;
    for (const TyXMLSmartOutlineCategorySpec& C : V.Categories) {
      const Ref<IXMLDOMXPathList> L = _XMLDOM->SelectNodes(XMLDOMDocument, C.XPath, _XMLPrefixMappings);
      // A schema with two global elements and one complex type gives two categories, complexType
      // and element; the others are left out.
      if (L && L->getLength() > 0)
        _Items.push_back(New<CyXMLSmartOutlineItem1>(this, C.Name, _XMLDOM, L, _XMLPrefixMappings, C.NameXPaths));
    }
    break;
  }
  _TreeView->BeginUpdate();
  _TreeView->Clear();
  // `_Items` must be complete by now, as `OnInitNode` reads it by node index. Expanding then
  // creates the definition nodes that the sort puts in label order.
  _TreeView->SetRootNodeCount(static_cast<Cardinal>(_Items.size()));
  _TreeView->FullExpand();
  // Stable: categories compare equal and keep the table's order.
  _TreeView->SortTree(NoColumn, sdAscending);
  _TreeView->EndUpdate();
}

// The tree goes first, so no node remains that could still be initialized from the emptied list.
// Works before the tree control exists, too.
void TyXMLSmartOutline::Close() {
  if (_TreeView) _TreeView->Clear();
  _Items.clear();
  _XMLDOM = nullptr;
  _XMLDOMDocument = nullptr;
  _XMLPrefixMappings = nullptr;
}

// The outline is built from XML vocabularies and has no JSON positions; callers must not ask for
// one, here or in the getter below.
void TyXMLSmartOutline::SelectNodeByJSONAddress(const Ref<IyJSONAddress>&) { throw CyShouldNeverHappenException(); }

Ref<IyJSONAddress> TyXMLSmartOutline::getJSONAddressOfSelectedXMLDOMNode() { throw CyShouldNeverHappenException(); }

// Selects the innermost listed definition around the address. The outer loop climbs from the
// target to its ancestors and compares each with every definition, so the nearest one wins: a
// caret in a `sequence` of a global `complexType` matches nothing at first and finds the type one
// step up. A target without a parent, or outside all definitions, clears selection and focus.
void TyXMLSmartOutline::SelectNodeByXMLAddressWithoutText(const Ref<IyXMLAddress>& XMLAddress) {
  if (!_TreeView || _TreeView->RootNodeCount() == 0 || !_XMLDOMDocument) return;
  const Ref<IXMLDOMNode> Target = XMLDOMNodeFromXMLAddress(_XMLDOMDocument, XMLAddress, false);
  PVirtualNode Found = nullptr;
  if (Target && Target->Get_parentNode()) {
    for (Ref<IXMLDOMNode> N = Target; N && !Found; N = N->Get_parentNode()) {
      for (PVirtualNode C = _TreeView->GetFirstChild(nullptr); C && !Found; C = _TreeView->GetNextSibling(C))
        for (PVirtualNode D = _TreeView->GetFirstChild(C); D && !Found; D = _TreeView->GetNextSibling(D)) {
          const Ref<IyXMLSmartOutlineItem> Item = ItemOf(D);
          if (Item && Item->getXMLDOMNode() && _XMLDOM->AreSame(Item->getXMLDOMNode(), N)) Found = D;
        }
    }
  }
  _TreeView->ClearSelection();
  _TreeView->SetFocusedNode(Found);
  if (Found) _TreeView->SetSelected(Found, true);
}

Ref<IXMLDOMNode> TyXMLSmartOutline::getSelectedXMLDOMNode() {
  if (!_TreeView) return nullptr;
  const Ref<IyXMLSmartOutlineItem> Item = ItemOf(_TreeView->GetFirstSelected());
  return Item ? Item->getXMLDOMNode() : nullptr;
}

// With nothing or a category selected, the result is an address made of the single index 0, not
// nil.
Ref<IyXMLAddress> TyXMLSmartOutline::getXMLAddressWithTextOfSelectedXMLDOMNode() {
  if (const Ref<IXMLDOMNode> N = getSelectedXMLDOMNode()) return XMLAddressFromXMLDOMNode(N);
  const Ref<IyFastIntegerList> L = New<CyFastIntegerList>();
  L->InsertAtEnd(0);
  return New<CyXMLAddress>(L, false, false, false);
}

String TyXMLSmartOutline::getXPathOfSelectedXMLDOMNode(StringView PrefixDefaultNamespace) {
  const Ref<IXMLDOMNode> N = getSelectedXMLDOMNode();
  return N ? XPathOfXMLDOMNode(N, PrefixDefaultNamespace) : String();
}

// Takes over the font and derives the row height from it: text 12 high gives 16 + 2 = 18, text 20
// high gives 22. The text is measured on a memory DC, so no window needs to be painting.
void TyXMLSmartOutline::FontChangedEvent() {
  if (!_TreeView) return;
  _TreeView->BeginUpdate();
  _TreeView->Font().Assign(Font());
  HDC DC = CreateCompatibleDC(nullptr);
  Integer TextHeight = 0;
  {
    TCanvas C(DC);
    C.Font().Assign(Font());
    TextHeight = C.TextHeight(u"Wg");
  }
  DeleteDC(DC);
  _TreeView->SetDefaultNodeHeight(std::max<Integer>(16, TextHeight) + 2);
  // Remakes the nodes at the new height, which drops the selection. `Shown` holds its own
  // reference because `Open` starts with `Close`, which clears `_XMLDOMDocument`; passing the
  // member itself would leave `Open` with a nil document.
  if (const Ref<IXMLDOMDocument2> Shown = _XMLDOMDocument) Open(Shown);
  _TreeView->EndUpdate();
}
