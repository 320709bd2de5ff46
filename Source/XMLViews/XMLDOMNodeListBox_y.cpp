/*
 * Presents one XPath result as rows of an inner virtual list box without copying any row data: the
 * list asks for the count, background and text through callbacks, and each answer is read from the
 * result by row index. Row index and result index are therefore the same number throughout.
 * Requests to select by route, address or position are first turned into an index and then meet in
 * SelectNodeByIndex, while the getters go the other way, from selected row to result item.
 * Painting and text output build their painter options from the same switches, so written items
 * follow the current display settings.
 */
#include "XMLViews/XMLDOMNodeListBox_y.h"

#include "Coloring/ColorCategories_y.h"
#include "Platform/Svg/SVGIconImageList_y.h"
#include "XML/XMLDOMHelper_y.h"
#include "XML/XPathSiblingCounter_y.h"
#include "XMLViews/XMLDOMNodePainter_y.h"

// The inner list is owned by this box and fills it. The forwarding handlers test their target when
// the event fires, so listeners may be assigned or replaced at any time after construction.
TXMLDOMNodeListBoxW::TXMLDOMNodeListBoxW(TWinControl* Owner) : TWinControlW(Owner) {
  _ListBox = new TVirtualListBoxW(this);
  _ListBox->SetParent(this);
  _ListBox->SetAlign(alClient);
  _ListBox->setHotTrack(true);
  _ListBox->OnGetItemCount = [this](TVirtualListBoxW*, Integer& Count) { Count = getXMLDOMNodesCount(); };
  _ListBox->OnGetItemImageIndex = [](TVirtualListBoxW*, Integer, Integer& Image) { Image = -1; };
  _ListBox->OnGetItemTextWidthMax = [this](TVirtualListBoxW* S, Integer& W) { GetItemTextWidthMaxEvent(S, W); };
  _ListBox->OnDrawItemBackground = [this](TVirtualListBoxW* S, const Ref<IxCanvas>& C, const TRect& R, Integer I) {
    DrawItemBackgroundEvent(S, C, R, I);
  };
  _ListBox->OnDrawItemText = [this](TVirtualListBoxW* S, const Ref<IxCanvas>& C, Integer X, Integer Y, Integer I,
                                    const String&) { DrawItemTextEvent(S, C, X, Y, I); };
  // Both selection events pass the inner list as Sender, while the click, double-click and focus
  // events below pass this box; a listener shared between them must not assume one Sender type.
  _ListBox->OnFirstSelectItem = [this](TVirtualListBoxW* S, Integer I, bool Selected) {
    if (OnFirstSelectItem) OnFirstSelectItem(S, I, Selected);
  };
  _ListBox->OnSelectItem = [this](TVirtualListBoxW* S, Integer I, bool Selected) {
    if (OnSelectItem) OnSelectItem(S, I, Selected);
  };
  _ListBox->OnClick = [this](TVirtualListBoxW*) {
    if (OnClick) OnClick(this);
  };
  // The list inside takes the double clicks and the focus: the box reports
  // them as its own.
  _ListBox->OnLeftButtonDoubleClick = [this](TWinControlW*) {
    if (OnLeftButtonDoubleClick) OnLeftButtonDoubleClick(this);
  };
  _ListBox->OnFocusChanged = [this](TWinControlW*) {
    if (OnFocusChanged) OnFocusChanged(this);
  };
}

// getColorGroup reads the value back from the inner list, so the group has to reach it as well as
// the base class.
void TXMLDOMNodeListBoxW::setColorGroup(TyColorGroup Value) {
  TWinControlW::setColorGroup(Value);
  _ListBox->setColorGroup(Value);
}

void TXMLDOMNodeListBoxW::Refresh() { _ListBox->Refresh(); }

// The switches change how a row looks, never how many rows there are, so a repaint is enough and
// no Refresh is needed.
void TXMLDOMNodeListBoxW::SetShow(bool& Field, bool Value) {
  Field = Value;
  _ListBox->Invalidate();
}

// All three fields are replaced before Refresh, so a callback it triggers sees the new result
// together with its own prefix and node services. A nil result behaves as an empty list, with a
// count of 0.
void TXMLDOMNodeListBoxW::Open(const Ref<IXMLDOMXPathList>& XMLDOMXPathList, StringView PrefixDefaultNamespace) {
  _PrefixDefaultNamespace = PrefixDefaultNamespace;
  _XMLDOMXPathList = XMLDOMXPathList;
  _XMLDOM = XMLDOMXPathList ? XMLDOMXPathList->getXMLDOM() : nullptr;
  Refresh();
}

// The prefix stays stored until the next Open; without a result no row uses it.
void TXMLDOMNodeListBoxW::Close() {
  _XMLDOMXPathList = nullptr;
  _XMLDOM = nullptr;
  Refresh();
}

void TXMLDOMNodeListBoxW::SelectAll() { _ListBox->SelectAll(); }

// An index out of range clears the selection instead of keeping the old one: with 3 rows, both -1
// and 3 end in Select(-1). The searches below rely on this for targets they do not find.
void TXMLDOMNodeListBoxW::SelectNodeByIndex(Integer Index) {
  if (Index < 0 || Index >= _ListBox->getItemCount()) {
    _ListBox->Select(-1, stSelect, true);
    return;
  }
  _ListBox->Select(Index, stSelect, true);
}

// Compares route texts from the top and stops at the first match, so with routes a, b, b a search
// for b selects row 1. A nil route or no result clears the selection.
void TXMLDOMNodeListBoxW::SelectNodeByJSONRoute(const Ref<IyJSONRoute>& JSONRoute) {
  Integer Found = -1;
  if (_XMLDOMXPathList && JSONRoute) {
    const String Route = JSONRoute->getJSONRoute();
    for (Integer I = 0, N = _XMLDOMXPathList->getLength(); I < N && Found < 0; ++I)
      if (_XMLDOMXPathList->getRoute(I) == Route) Found = I;
  }
  SelectNodeByIndex(Found);
}

void TXMLDOMNodeListBoxW::SelectNodeByXMLAddressWithoutText(const Ref<IyXMLAddress>& XMLAddress) {
  Integer Found = -1;
  if (_XMLDOMXPathList) {
    Ref<IXMLDOMNode> First;
    // Atomic values have no node, so the scan skips them until some item leads to a document.
    for (Integer I = 0, N = _XMLDOMXPathList->getLength(); I < N && !First; ++I) First = _XMLDOMXPathList->getItem(I);
    if (First) {
      // A document node's ownerDocument is null in the DOM, so when the first node is the document
      // it must be used directly.
      const Ref<IXMLDOMNode> Document =
          First->Get_nodeType() == NODE_DOCUMENT ? First : Ref<IXMLDOMNode>(First->Get_ownerDocument());
      const Ref<IXMLDOMNode> Node = Document ? XMLDOMNodeFromXMLAddress(Document, XMLAddress, false) : nullptr;
      if (Node) Found = _XMLDOMXPathList->Find(Node);
    }
  }
  SelectNodeByIndex(Found);
}

void TXMLDOMNodeListBoxW::SelectNodeByXMLMoodyPint(const Ref<IyXMLMoodyPint>& XMLMoodyPint) {
  SelectNodeByIndex(_XMLDOMXPathList ? _XMLDOMXPathList->Find(XMLMoodyPint) : -1);
}

Integer TXMLDOMNodeListBoxW::getXMLDOMNodesCount() { return _XMLDOMXPathList ? _XMLDOMXPathList->getLength() : 0; }

bool TXMLDOMNodeListBoxW::getSupportsXMLMoodyPint() {
  return _XMLDOMXPathList && _XMLDOM && _XMLDOMXPathList->getSupportsXMLMoodyPint();
}

// A result of 0 or more implies that a result list is open; callers depend on this and use the
// list without testing it again.
Integer TXMLDOMNodeListBoxW::getFirstSelectedIndex() {
  if (!_XMLDOMXPathList || _ListBox->getSelectedItemsCount() == 0) return -1;
  return _ListBox->getSelectedItems(0);
}

// Nil also when the selected row is an atomic value.
Ref<IXMLDOMNode> TXMLDOMNodeListBoxW::getFirstSelectedXMLDOMNode() {
  const Integer I = getFirstSelectedIndex();
  return I < 0 ? nullptr : _XMLDOMXPathList->getItem(I);
}

// Needs only the row index, not a node, so atomic values are looked up in the same way.
Ref<IyJSONRoute> TXMLDOMNodeListBoxW::getFirstSelectedJSONRoute() {
  const Integer I = getFirstSelectedIndex();
  return I < 0 ? nullptr : Ref<IyJSONRoute>(New<CyJSONRoute>(_XMLDOMXPathList->getRoute(I)));
}

Ref<IyXMLAddress> TXMLDOMNodeListBoxW::getXMLAddressWithTextOfFirstSelectedXMLDOMNode() {
  return XMLAddressFromXMLDOMNode(getFirstSelectedXMLDOMNode());
}

Ref<IyXMLMoodyPint> TXMLDOMNodeListBoxW::getXMLMoodyPintOfFirstSelectedXMLDOMNode() {
  // A list that records its items' positions answers by index: its nodes
  // may be views of a tree that keeps no positions of its own (an XPath
  // processor's nodes over the document it evaluated).
  const Integer I = getFirstSelectedIndex();
  if (I < 0) return nullptr;
  if (_XMLDOMXPathList->getSupportsXMLMoodyPint())
    if (Ref<IyXMLMoodyPint> Pint = _XMLDOMXPathList->getXMLMoodyPint(I)) return Pint;
  // Reached also when the list supports positions but returned none for this item. An atomic value
  // has no node and ends in nil.
  const Ref<IXMLDOMNode> Node = _XMLDOMXPathList->getItem(I);
  return Node ? GetSharedXMLDOM()->GetXMLMoodyPint(Node) : nullptr;
}

// Uses the caller's prefix, whereas getXPathOfSelectedXMLDOMNodes uses the one stored by Open.
String TXMLDOMNodeListBoxW::getXPathOfFirstSelectedXMLDOMNode(StringView PrefixDefaultNamespace) {
  const Ref<IXMLDOMNode> Node = getFirstSelectedXMLDOMNode();
  return Node ? XPathOfXMLDOMNode(Node, PrefixDefaultNamespace) : String();
}

Integer TXMLDOMNodeListBoxW::getSelectedXMLDOMNodesCount() {
  return _XMLDOMXPathList ? _ListBox->getSelectedItemsCount() : 0;
}

// Maps a place in the selection to a row: with rows 2 and 5 selected, 0 gives 2, 1 gives 5 and 2
// gives -1. The count is 0 without a result, so a non-negative answer also means the list can be
// used.
Integer TXMLDOMNodeListBoxW::SelectedIndex(Integer I) {
  if (I < 0 || I >= getSelectedXMLDOMNodesCount()) return -1;
  return _ListBox->getSelectedItems(I);
}

Ref<IXMLDOMNode> TXMLDOMNodeListBoxW::getSelectedXMLDOMNodes(Integer I) {
  const Integer Index = SelectedIndex(I);
  return Index < 0 ? nullptr : _XMLDOMXPathList->getItem(Index);
}

String TXMLDOMNodeListBoxW::getSelectedXMLDOMNodesText(Integer I) {
  const Integer Index = SelectedIndex(I);
  return Index < 0 ? String() : _XMLDOMXPathList->getItemText(Index);
}

Ref<IyXMLAddress> TXMLDOMNodeListBoxW::getXMLAddressWithTextOfSelectedXMLDOMNodes(Integer I) {
  const Ref<IXMLDOMNode> Node = getSelectedXMLDOMNodes(I);
  return Node ? XMLAddressFromXMLDOMNode(Node) : nullptr;
}

String TXMLDOMNodeListBoxW::getXPathOfSelectedXMLDOMNodes(Integer I) {
  const Ref<IXMLDOMNode> Node = getSelectedXMLDOMNodes(I);
  return Node ? XPathOfXMLDOMNode(Node, _PrefixDefaultNamespace) : String();
}

// With a client width of 200 and images 16 wide, the text may take 200 - 16 - 4 = 180; without
// images it may take 198.
void TXMLDOMNodeListBoxW::GetItemTextWidthMaxEvent(TVirtualListBoxW* Sender, Integer& ItemTextWidthMax) {
  const Integer Client = Sender->ClientRect().Right;
  ItemTextWidthMax = Sender->getImages() ? Client - Sender->getImages()->getWidth() - 4 : Client - 2;
}

void TXMLDOMNodeListBoxW::DrawItemBackgroundEvent(TVirtualListBoxW* Sender, const Ref<IxCanvas>& Canvas,
                                                  const TRect& Rect, Integer ItemIndex) {
  // For a selected row, brush and pen are used just as they arrive. Otherwise both get the same
  // colour, so the rectangle shows no outline.
  if (!Sender->getItemSelected(ItemIndex)) {
    const TColor Back =
        Sender->getItemHot(ItemIndex) ? Sender->getHotBackgroundColor() : Sender->getNormalBackgroundColor();
    Canvas->getBrush()->setColor(Back);
    Canvas->getPen()->setColor(Back);
  }
  Canvas->DrawRect(Canvas->Window2Canvas(Rect));
}

void TXMLDOMNodeListBoxW::DrawItemTextEvent(TVirtualListBoxW* Sender, const Ref<IxCanvas>& Canvas, Integer X, Integer Y,
                                            Integer ItemIndex) {
  if (!_XMLDOMXPathList) return;
  const TPoint At = Canvas->Window2Canvas(TPoint{X, Y});
  const Ref<IXMLDOMNode> Node = _XMLDOMXPathList->getItem(ItemIndex);
  if (!Node) {
    const Ref<IyXPathColoring> P = GetXPathColoring();
    Ref<IyColoringManagerItemMarkup> Item;
    switch (_XMLDOMXPathList->getItemType(ItemIndex)) {
      case 1:
      case 2:
      case 3:
        Item = P->getConstructor_();
        break;
      case 4:
        Item = P->getNumber();
        break;
      case 5:
        Item = P->getString_();
        break;
      default:
        Item = P->getSchemaType();
    }
    const String Text = _XMLDOMXPathList->getItemText(ItemIndex);
    Canvas->getFont()->setColor(Item->getForegroundColor());
    // Clears any font style still set on the canvas, so it does not carry over into this value.
    Canvas->getFont()->setStyle(0);
    Canvas->DrawTextWithBackground(At, Text.data(), static_cast<Integer>(Text.size()), Item->getBackgroundColor());
    return;
  }
  TyXMLDOMNodePainterOptions Options;
  Options.PrefixDefaultNamespace = _PrefixDefaultNamespace;
  Options.ShowAttributes = _ShowAttributes;
  Options.ShowElementName = _ShowElementName;
  Options.ShowText = _ShowText;
  Options.ShowTypes = _ShowTypes;
  const Ref<CyXMLDOMNodePainter1> Painter =
      New<CyXMLDOMNodePainter1>(Canvas, static_cast<Integer>(Canvas->WindowX2CanvasX(Sender->ClientRect().Right)),
                                Sender->getColorManagerGroup(), Options, GetXMLColoring());
  const bool Focused = Sender->Focused(), Hot = Sender->getItemHot(ItemIndex),
             Selected = Sender->getItemSelected(ItemIndex);
  Integer PenX = At.X;
  try {
    if (_ShowXPaths) Painter->PaintXPath(PenX, At.Y, Focused, Hot, Selected, Node, _XMLDOM);
    else Painter->PaintXMLDOMNode(PenX, At.Y, false, Focused, Hot, Selected, Node, _XMLDOM);
  } catch (const Exception&) {
    // The row stays empty; the other rows paint on.
  }
}

// Unlike row painting, nothing is caught here: a painter exception reaches the caller, with the
// earlier items already in the stream.
void TXMLDOMNodeListBoxW::WriteSelectedNodes(const Ref<IyOutputStream>& OutputStream) {
  TyXMLDOMNodePainterOptions Options;
  Options.PrefixDefaultNamespace = _PrefixDefaultNamespace;
  Options.ShowAttributes = _ShowAttributes;
  Options.ShowElementName = _ShowElementName;
  Options.ShowText = _ShowText;
  Options.ShowTypes = _ShowTypes;
  const Ref<CyXMLDOMNodePainter3__FULLY_TO_OUTPUTSTREAM__> Painter =
      New<CyXMLDOMNodePainter3__FULLY_TO_OUTPUTSTREAM__>(OutputStream, Options, GetXMLColoring());
  static constexpr Char LineEnd[] = {u'\r', u'\n'};
  for (Integer I = 0, N = getSelectedXMLDOMNodesCount(); I < N; ++I) {
    // The separator goes before every item but the first, so an item with empty text still keeps
    // its line: a, empty, b gives a CR LF CR LF b.
    if (I > 0) OutputStream->Write(LineEnd, sizeof(LineEnd));
    const Integer Index = SelectedIndex(I);
    const Ref<IXMLDOMNode> Node = _XMLDOMXPathList->getItem(Index);
    Integer X = -1;
    if (!Node) {
      const String Text = _XMLDOMXPathList->getItemText(Index);
      // Write takes bytes and the text is UTF-16, so 3 characters make 6 bytes. The size is
      // widened to Int64 before doubling to avoid overflow.
      if (!Text.empty()) OutputStream->Write(Text.data(), static_cast<Int64>(Text.size()) * 2);
    } else if (_ShowXPaths) {
      Painter->PaintXPath(X, -1, true, true, true, Node, _XMLDOM);
    } else {
      Painter->PaintXMLDOMNode(X, -1, false, true, true, true, Node, _XMLDOM);
    }
  }
}
