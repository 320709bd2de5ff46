// The document outline: the node tree of one document (an XML DOM, or the
// DOM the JSON tree offers) in the tree grid, one level at a time. The
// outline tool window shows one per open document; the sync control hands
// it each new DOM (`Open`) and moves its selection with the caret.
//
// Tree nodes stand for DOM nodes by position: the document element is the
// single top-level node, and the child at index I of a tree node stands for
// child I of its DOM node (text, comment and processing-instruction nodes
// included; the Show switches only hide them). An element whose children
// are all text or entity references is a leaf (`CyXMLOutlineItem`): its
// text belongs to its label, which the DOM node painter draws.
//
// Refresh in place: a later `Open` re-binds every made tree node to the DOM
// node at the same index path of the new document, keeps expanded nodes
// expanded where the new document still has children there and drops the
// children of collapsed nodes. Nothing of this walks the tree recursively,
// so a document nested 100,000 levels deep expands, collapses, refreshes
// and selects on the heap.
//
// Expanding many nodes goes deepest first: a node that opens below a closed
// one changes no height above that one, so the tree's height sums are
// carried up once per node, not once per level.
//
// Selection follows the caret by a node address (the ancestors' chain, a
// step that finds no shown child ends the walk at the deepest node reached),
// a JSON route (a position past the children shown ends the walk where it
// is, e.g. at a member holding only text, which is a leaf here) or a moody
// location. Main thread only.
#pragma once

#include <functional>

#include "Controls/Widgets/VirtualStringTreeEx_y.h"
#include "Editor/JSONAddress_y.h"
#include "System/StreamInterfaces_y.h"
#include "XML/XMLAddress_y.h"
#include "XML/XMLDOM_y.h"
#include "XMLViews/XMLDOMNodePainter_y.h"

class TyXMLOutline;

// What a tree node shows: one DOM node and the number of its children the
// outline lists (0 for a leaf).
struct IyXMLOutlineItem : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{4B7F1C2E-93A5-4D08-B6E1-7A2C5D9E3F14}");
  // getChildNodesLength() != 0, without counting the children.
  virtual bool getHasChildNodes() = 0;
  virtual Integer getChildNodesLength() = 0;
  virtual Ref<IXMLDOMNode> getChildNodes(Integer Index) = 0;
  // Children are bound by walking nextSibling from the previous sibling.
  virtual bool getHACK_FAST() = 0;
};
Y_REGISTER_INTERFACE(IyXMLOutlineItem);

class CyXMLOutlineItem final : public CyObject, public virtual IyXMLOutlineItem {
 public:
  explicit CyXMLOutlineItem(const Ref<IXMLDOMNode>& XMLDOMNode) : _XMLDOMNode(XMLDOMNode) {}
  // Whether a child other than text and entity references exists: read
  // from the first children, not counted.
  bool getHasChildNodes() override;
  // 0 for a non-element and for an element holding only text and entity
  // references; else the full childNodes length. Taken once: the outline's
  // DOM does not change while it is shown (a new state is a new DOM).
  Integer getChildNodesLength() override;
  Ref<IXMLDOMNode> getChildNodes(Integer Index) override;
  bool getHACK_FAST() override { return true; }
  Ref<IXMLDOMNode> getXMLDOMNode() const { return _XMLDOMNode; }

 private:
  Integer _ChildNodesLength = -1;
  Ref<IXMLDOMNode> _XMLDOMNode;
};

// Cell backgrounds, drag, images and texts of the outline.
struct IyXMLOutlineSink : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C2E85A61-0F3D-4B97-8E24-6D1A9B7C5E03}");
  virtual void BeforeCellPaint(TCanvas& Canvas, const Ref<IXMLDOMNode>& XMLDOMNode, TColumnIndex Column,
                               const TRect& CellRect, bool Focused, bool Hot, bool Selected) = 0;
  virtual bool BeforeDrag(const Ref<IXMLDOMNode>& XMLDOMNode) = 0;
  virtual bool DragOver(const Ref<IXMLDOMNode>& XMLDOMNode) = 0;
  virtual Integer GetImageIndex(const Ref<IXMLDOMNode>& XMLDOMNode, TVTImageKind Kind) = 0;
  virtual String GetText(const Ref<IXMLDOMNode>& XMLDOMNode, TColumnIndex Column) = 0;
  virtual Ref<IyColorManagerGroup> getColorManagerGroup() = 0;
};
Y_REGISTER_INTERFACE(IyXMLOutlineSink);

class TyXMLOutlineSink final : public CyObject, public virtual IyXMLOutlineSink {
 public:
  TyXMLOutlineSink();
  // Focused selection, unfocused selection, hot or normal background.
  void BeforeCellPaint(TCanvas& Canvas, const Ref<IXMLDOMNode>& XMLDOMNode, TColumnIndex Column, const TRect& CellRect,
                       bool Focused, bool Hot, bool Selected) override;
  bool BeforeDrag(const Ref<IXMLDOMNode>&) override { return false; }
  bool DragOver(const Ref<IXMLDOMNode>&) override { return false; }
  Integer GetImageIndex(const Ref<IXMLDOMNode>&, TVTImageKind) override { return -1; }
  String GetText(const Ref<IXMLDOMNode>&, TColumnIndex) override { return String(); }
  Ref<IyColorManagerGroup> getColorManagerGroup() override { return _ColorManagerGroup; }

 private:
  Ref<IyColorManagerGroup> _ColorManagerGroup;
};

class TyXMLOutline : public TVirtualStringTreeEx {
 public:
  explicit TyXMLOutline(TWinControl* Owner);
  ~TyXMLOutline() noexcept override;

  // Shows the document, keeping the expansion by index path; a document
  // shown after none opens with its document element expanded. Nil empties
  // the tree.
  virtual void Open(const Ref<IXMLDOMDocument2>& XMLDOMDocument, StringView PrefixDefaultNamespace);
  // Empties the tree; the document stays until the next Open.
  virtual void Close();
  // One step opens the shallowest closed level below Node, one collapse
  // step closes the deepest open level; nil does nothing.
  virtual void CollapseOneMoreLevel(PVirtualNode Node);
  virtual void ExpandOneMoreLevel(PVirtualNode Node);
  // Collapses everything but the document element.
  virtual void FullCollapseTree();
  virtual void FullExpandTree();
  virtual void SelectNodeByJSONAddress(const Ref<IyJSONAddress>& JSONAddress);
  virtual void SelectNodeByXMLAddressWithoutText(const Ref<IyXMLAddress>& XMLAddress);
  virtual void SelectNodeByXMLMoodyLocationNoText(const Ref<IyXMLMoodyLocationNoText>& Location);
  // Not offered by the outline: raises CyShouldNeverHappenException.
  virtual void SelectNodeByXMLMoodyPint(const Ref<IyXMLMoodyPint>& XMLMoodyPint);
  // The selected node as the stream painter writes it; nothing without one.
  virtual void WriteSelectedNodes(const Ref<IyOutputStream>& OutputStream);

  // Between 96 DPI and the view's DPI.
  virtual Integer AdjustDPIFontHeight(Integer Value);
  virtual Integer AntiAdjustDPIFontHeight(Integer Value);
  virtual Integer AdjustDPIValue(Integer Value);
  virtual Integer AntiAdjustDPIValue(Integer Value);
  virtual bool getIsActuallyVisible();
  virtual String getGUID() { return _GUID; }
  virtual void setGUID(StringView Value) { _GUID = Value; }
  virtual bool getSupportsXMLMoodyLocationNoText();
  virtual bool getSupportsXMLMoodyPint();
  // All four -1 without a selection or for a node of another DOM.
  virtual Ref<IyJSONAddress> getJSONAddressOfSelectedXMLDOMNode();
  // The empty address without a selection.
  virtual Ref<IyXMLAddress> getXMLAddressWithTextOfSelectedXMLDOMNode();
  virtual Ref<IyXMLMoodyLocationNoText> getXMLMoodyLocationNoTextOfSelectedXMLDOMNode();
  virtual Ref<IyXMLMoodyPint> getXMLMoodyPintOfSelectedXMLDOMNode();
  // Empty without a selection.
  virtual String getXPathOfSelectedXMLDOMNode();
  virtual PVirtualNode getSelectedVirtualNode();
  virtual Ref<IXMLDOMNode> getSelectedXMLDOMNode();
  virtual Ref<IyXMLOutlineSink> getXMLVirtualTreeSink() { return _XMLOutlineSink; }
  virtual void setXMLVirtualTreeSink(const Ref<IyXMLOutlineSink>& Value) { _XMLOutlineSink = Value; }
  virtual bool getShowComment() { return _ShowComment; }
  virtual void setShowComment(bool Value);
  virtual bool getShowPI() { return _ShowPI; }
  virtual void setShowPI(bool Value);
  virtual bool getShowAttributes() { return _ShowAttributes; }
  virtual void setShowAttributes(bool Value);
  virtual bool getShowElementName() { return _ShowElementName; }
  virtual void setShowElementName(bool Value);
  virtual bool getShowText() { return _ShowText; }
  // Text nodes already in the tree keep their visibility until the next Open.
  virtual void setShowText(bool Value);
  virtual Ref<IyColorManagerGroup> getColorManagerGroup() { return _ColorManagerGroup; }
  virtual Ref<IyXMLColoring> getXMLColoring();
  virtual bool getIsJSON() { return static_cast<bool>(_XMLDOMDocumentExtra); }
  virtual bool getIsXML() { return !_XMLDOMDocumentExtra; }
  TNotifyEvent OnFocusChange;

  // The DOM node a tree node stands for (nil for none).
  Ref<IXMLDOMNode> XMLDOMNodeOf(PVirtualNode Node) const;
  Ref<IXMLDOMDocument2> getXMLDOMDocument() const { return _XMLDOMDocument; }
  Ref<IyXMLDOM> getXMLDOM() const { return _XMLDOM; }

  void WndProc(TMessage& Message) override;

 private:
  struct TyNodeData;
  TyNodeData* DataOf(PVirtualNode Node) const;
  void HookEvents();
  // Binds the node to the DOM node at its place and sets its marks.
  void BindNode(PVirtualNode Parent, PVirtualNode Node, TVirtualNodeInitStates* States);
  void RefreshInPlace();
  // Expands the nodes deepest first.
  void ExpandNodes(std::vector<PVirtualNode>& Nodes);
  void FocusAndSelect(PVirtualNode Node);
  void ClearFocusAndSelection();
  // The child of Node whose DOM node is XMLDOMNode, nil when none is shown.
  PVirtualNode FindChild(PVirtualNode Node, const Ref<IXMLDOMNode>& XMLDOMNode);
  // The same child found by the DOM node's sibling position, without making
  // the children before it; nil when Node is closed or the position does
  // not hold that DOM node. Position: the DOM node's place among its
  // siblings when the caller knows it (from the DOM's child index), else -1
  // (counted along the previous siblings).
  PVirtualNode ChildByPosition(PVirtualNode Node, const Ref<IXMLDOMNode>& XMLDOMNode, Integer Position);
  void SetVisibilityOfType(TyDOMNodeType Type, bool Visible);
  TyXMLDOMNodePainterOptions PainterOptions() const;
  void FontChanged();

  String _GUID;
  Ref<IyColorManagerGroup> _ColorManagerGroup;
  Ref<IyXMLDOM> _XMLDOM;
  Ref<IXMLDOMDocument2> _XMLDOMDocument;
  Ref<IXMLDOMDocument2Extra> _XMLDOMDocumentExtra;
  Ref<IyXMLOutlineSink> _XMLOutlineSink;
  bool _ShowComment = true, _ShowPI = true;
  String _PrefixDefaultNamespace;
  bool _ShowAttributes = true, _ShowElementName = true, _ShowText = true, _ShowTypes = true;
};
