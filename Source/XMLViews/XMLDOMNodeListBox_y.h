// The DOM node list: the items of one XPath result, the nodes it selected
// and the atomic values it returned, one row each in an owner-drawn
// virtual list box.
//
// A node row is painted by the DOM node painter (collecting variant, over
// the list box's canvas and client width) as the node itself or, with
// `ShowXPaths`, as its path; an atomic value is drawn as its text in the
// XPath colour of its kind (1–3 constructor, 4 number, 5 string, anything
// else, MSXML's -1 among them, schema type). A painter failure on one row
// (a DOM call that fails, a node kind it cannot show) leaves that row
// empty and the other rows painted.
//
// The XPath evaluator page opens a result in it, reads the selection to
// move the editor, follows the editor's caret by selecting the node at an
// address, a JSON route or a processor position, and writes the selected
// items as text (`WriteSelectedNodes`: the stream painter per node, CR LF
// between items, no line end after the last).
//
// Main thread only.
#pragma once

#include <functional>

#include "Controls/Widgets/VirtualListBoxW_y.h"
#include "System/StreamInterfaces_y.h"
#include "XML/XMLDOM_y.h"
#include "XMLViews/JSONRoute_y.h"

class TXMLDOMNodeListBoxW;
using TXMLDOMNodeListBoxWSelectItemEvent = std::function<void(TWinControl* Sender, Integer ItemIndex, bool Selected)>;
using TXMLDOMNodeListBoxWNotifyEvent = std::function<void(TXMLDOMNodeListBoxW* Sender)>;

class TXMLDOMNodeListBoxW : public TWinControlW {
 public:
  explicit TXMLDOMNodeListBoxW(TWinControl* Owner);

  // Stores the prefix, the result and its node services (nil for a nil
  // result) and refreshes the rows.
  virtual void Open(const Ref<IXMLDOMXPathList>& XMLDOMXPathList, StringView PrefixDefaultNamespace);
  virtual void Close();
  virtual void SelectAll();
  // -1 selects none.
  virtual void SelectNodeByIndex(Integer Index);
  virtual void SelectNodeByJSONRoute(const Ref<IyJSONRoute>& JSONRoute);
  virtual void SelectNodeByXMLAddressWithoutText(const Ref<IyXMLAddress>& XMLAddress);
  virtual void SelectNodeByXMLMoodyPint(const Ref<IyXMLMoodyPint>& XMLMoodyPint);

  virtual String getGUID() { return _GUID; }
  virtual void setGUID(StringView Value) { _GUID = Value; }
  virtual Integer getXMLDOMNodesCount();
  virtual bool getSupportsXMLMoodyLocation() { return false; }
  virtual bool getSupportsXMLMoodyPint();
  virtual Ref<IyXMLAddress> getXMLAddressWithTextOfFirstSelectedXMLDOMNode();
  virtual Ref<IyXMLMoodyPint> getXMLMoodyPintOfFirstSelectedXMLDOMNode();
  virtual String getXPathOfFirstSelectedXMLDOMNode(StringView PrefixDefaultNamespace);
  // -1 without a result or a selection.
  virtual Integer getFirstSelectedIndex();
  virtual Ref<IyJSONRoute> getFirstSelectedJSONRoute();
  virtual Ref<IXMLDOMNode> getFirstSelectedXMLDOMNode();
  virtual Integer getSelectedXMLDOMNodesCount();
  // The I-th selected item (ascending); nil or empty outside [0, count).
  virtual Ref<IXMLDOMNode> getSelectedXMLDOMNodes(Integer I);
  virtual String getSelectedXMLDOMNodesText(Integer I);
  virtual Ref<IyXMLAddress> getXMLAddressWithTextOfSelectedXMLDOMNodes(Integer I);
  virtual String getXPathOfSelectedXMLDOMNodes(Integer I);
  void WriteSelectedNodes(const Ref<IyOutputStream>& OutputStream);

  virtual bool getShowAttributes() { return _ShowAttributes; }
  virtual void setShowAttributes(bool Value) { SetShow(_ShowAttributes, Value); }
  virtual bool getShowElementName() { return _ShowElementName; }
  virtual void setShowElementName(bool Value) { SetShow(_ShowElementName, Value); }
  virtual bool getShowText() { return _ShowText; }
  virtual void setShowText(bool Value) { SetShow(_ShowText, Value); }
  virtual bool getShowTypes() { return _ShowTypes; }
  virtual void setShowTypes(bool Value) { SetShow(_ShowTypes, Value); }
  virtual bool getShowXPaths() { return _ShowXPaths; }
  virtual void setShowXPaths(bool Value) { SetShow(_ShowXPaths, Value); }
  virtual bool getMultiSelect() { return _ListBox->getMultiSelect(); }
  virtual void setMultiSelect(bool Value) { _ListBox->setMultiSelect(Value); }
  virtual bool getDrawFocusRect() { return _ListBox->getDrawFocusRect(); }
  virtual void setDrawFocusRect(bool Value) { _ListBox->setDrawFocusRect(Value); }
  TyColorGroup getColorGroup() override { return _ListBox->getColorGroup(); }
  void setColorGroup(TyColorGroup Value) override;
  TVirtualListBoxW* getListBox() { return _ListBox; }

  TXMLDOMNodeListBoxWNotifyEvent OnClick;
  TXMLDOMNodeListBoxWNotifyEvent OnDblClick;
  TXMLDOMNodeListBoxWSelectItemEvent OnFirstSelectItem;
  TXMLDOMNodeListBoxWSelectItemEvent OnSelectItem;

 protected:
  virtual void DrawItemBackgroundEvent(TVirtualListBoxW* Sender, const Ref<IxCanvas>& Canvas, const TRect& Rect,
                                       Integer ItemIndex);
  virtual void DrawItemTextEvent(TVirtualListBoxW* Sender, const Ref<IxCanvas>& Canvas, Integer X, Integer Y,
                                 Integer ItemIndex);
  virtual void GetItemTextWidthMaxEvent(TVirtualListBoxW* Sender, Integer& ItemTextWidthMax);

 private:
  void SetShow(bool& Field, bool Value);
  void Refresh();
  Integer SelectedIndex(Integer I);

  String _GUID;
  TVirtualListBoxW* _ListBox;
  Ref<IyXMLDOM> _XMLDOM;
  Ref<IXMLDOMXPathList> _XMLDOMXPathList;
  String _PrefixDefaultNamespace;
  bool _ShowAttributes = true, _ShowElementName = true, _ShowText = true, _ShowTypes = true, _ShowXPaths = true;
};
