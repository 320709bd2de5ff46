// The tags list: the elements a grammar declares, one row each, with the
// element's name and a ready-made empty tag carrying its mandatory
// attributes (`<a x="" y=""></a>`). Dragging a row drags that tag text,
// for instance into an editor.
//
// It reads the grammar in its XML form: the syntax node's
// "elements/element" children (each with a `name`), and under each
// "complexType/attributes/attribute" with `name` and `use`; `use`
// "mandatory" marks a required attribute. The rows are a copy taken at
// `Open` (the list box's `Refresh`).
//
// Main thread only.
#pragma once

#include "Controls/Widgets/ListBoxW_y.h"
#include "XML/XMLDOM_y.h"

class TxXMLTagsListBox : public TListBoxW {
 public:
  explicit TxXMLTagsListBox(TWinControl* Owner);

  // Keeps the grammar node and its element nodes (nil forgets both), then
  // refreshes the rows.
  virtual void Open(const Ref<IXMLDOMNode>& Syntax);
  virtual Ref<IXMLDOMNode> getSyntax() { return _Syntax; }

  // Two columns, "Name" and "Text", 100 pixels each.
  Integer DoGetColumnCount() override { return 2; }
  String DoGetColumnCaption(Integer iColumn) override;
  Integer DoGetColumnWidth(Integer) override { return 100; }
  Integer DoGetItemCount() override;
  // Column 0 the element's name, column 1 its empty tag.
  String DoGetItemText(Integer iColumn, Integer iItem) override;

  // A press on a row starts a pending drag; the drag carries the selected
  // row's tag text, nothing without a selection.
  void LeftButtonDownEvent(Integer X, Integer Y, TShiftState Keys) override;
  void LeftButtonUpEvent(Integer X, Integer Y, TShiftState Keys) override;
  void MouseMoveEvent(Integer X, Integer Y, TShiftState Keys) override;
  void CollectOLEActiveDragDropClipData(Integer X, Integer Y, IyClipData* ClipData) override;
  void StartOLEActiveDragDrop(Integer X, Integer Y, IyClipData* ClipData) override;

 private:
  void FillDragData(IyClipData* ClipData);

  Ref<IXMLDOMNode> _Syntax;
  Ref<IXMLDOMNodeList> _XMLDOMElementList;
};

// Registers the class with the class registry.
void RegisterXMLTagsListBoxClass();
