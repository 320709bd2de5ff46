/*
 * Turns the element nodes selected by Open into two-column list rows and offers the selected row's
 * tag text as drag data. The node list stays held, and the row count and cell texts are worked out
 * from it on request, so Open sets the list before it calls Refresh. A press on a row starts a
 * pending drag, mouse moves are checked against it, and the release ends it. Both drag callbacks
 * get their data through FillDragData.
 */
#include "XMLViews/XMLTagsListBox_y.h"

#include "Controls/ClassRegistry_y.h"
#include "Controls/ClipData_y.h"
#include "System/Format_y.h"
#include "System/ResourceStrings_y.h"

namespace {

// The value of a node's attribute; empty when it has none.
String AttributeText(const Ref<IXMLDOMNode>& Node, StringView Name) {
  const Ref<IXMLDOMNamedNodeMap> Attributes = Node->Get_attributes();
  const Ref<IXMLDOMNode> Attribute = Attributes ? Attributes->getNamedItem(Name) : nullptr;
  return Attribute ? Attribute->Get_text() : String();
}

}  // namespace

TxXMLTagsListBox::TxXMLTagsListBox(TWinControl* Owner) : TListBoxW(Owner) {}

void TxXMLTagsListBox::Open(const Ref<IXMLDOMNode>& Syntax) {
  _Syntax = Syntax;
  _XMLDOMElementList = Syntax ? Syntax->selectNodes(u"elements/element") : nullptr;
  Refresh();
}

String TxXMLTagsListBox::DoGetColumnCaption(Integer iColumn) { return LoadResText(iColumn == 0 ? u"Name" : u"Text"); }

Integer TxXMLTagsListBox::DoGetItemCount() { return _XMLDOMElementList ? _XMLDOMElementList->Get_length() : 0; }

String TxXMLTagsListBox::DoGetItemText(Integer iColumn, Integer iItem) {
  if (!_XMLDOMElementList) return String();
  const Ref<IXMLDOMNode> Element = _XMLDOMElementList->Get_item(iItem);
  if (!Element) return String();
  const String Name = AttributeText(Element, u"name");
  if (iColumn == 0) return Name;
  String Attributes;
  const Ref<IXMLDOMNodeList> Mandatory = Element->selectNodes(u"complexType/attributes/attribute[@use=\"mandatory\"]");
  // Each attribute brings its own leading space, so an element with no mandatory attributes gets
  // no gap between its name and the closing bracket.
  for (Integer I = 0; Mandatory && I < Mandatory->Get_length(); ++I)
    Attributes += u" " + AttributeText(Mandatory->Get_item(I), u"name") + u"=\"\"";
  return FormatText(u"<%s%s></%s>", {Name, Attributes, Name});
}

void TxXMLTagsListBox::FillDragData(IyClipData* ClipData) {
  // Clearing first lets both drag callbacks fill the same object: a second fill replaces the first
  // instead of adding to it.
  ClipData->Clear();
  const Integer Index = getSelectedIndex();
  if (Index >= 0 && Index < getItemCount()) ClipData->AddText(getItemText(Index, 1));
}

void TxXMLTagsListBox::LeftButtonDownEvent(Integer X, Integer Y, TShiftState Keys) {
  // The base class gets the press first because FillDragData later reads the selected row, not the
  // pressed point.
  TListBoxW::LeftButtonDownEvent(X, Y, Keys);
  Integer Index;
  if (GetItemIndex(X, Y, Index)) StartOLEActiveDragDropPending(X, Y);
}

void TxXMLTagsListBox::LeftButtonUpEvent(Integer X, Integer Y, TShiftState Keys) {
  if (getIsPendingOLEActiveDragDrop()) EndOLEActiveDragDropPending(X, Y);
  TListBoxW::LeftButtonUpEvent(X, Y, Keys);
}

void TxXMLTagsListBox::MouseMoveEvent(Integer X, Integer Y, TShiftState Keys) {
  // A move taken by the pending drag is kept from the list box.
  if (getIsPendingOLEActiveDragDrop() && CheckOLEActiveDragDropPending(X, Y)) return;
  TListBoxW::MouseMoveEvent(X, Y, Keys);
}

void TxXMLTagsListBox::CollectOLEActiveDragDropClipData(Integer, Integer, IyClipData* ClipData) {
  FillDragData(ClipData);
}

void TxXMLTagsListBox::StartOLEActiveDragDrop(Integer X, Integer Y, IyClipData* ClipData) {
  FillDragData(ClipData);
  TListBoxW::StartOLEActiveDragDrop(X, Y, ClipData);
}

void RegisterXMLTagsListBoxClass() {
  if (FindClass(u"TxXMLTagsListBox")) return;
  RegisterClass(ControlClassInfo<TxXMLTagsListBox>(u"TxXMLTagsListBox", u"TListBoxW"));
}
