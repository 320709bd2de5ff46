// The model inspector: the content model a grammar gives an element, as a
// tree of grammar items painted by the DOM node painter. Below an element
// (or a reference to one) come its declared attributes and one pattern
// node; below the pattern its particles; a quantified particle (optional,
// repetition) is the node of the particle it wraps and has that one's
// children.
//
// Text view (the tool window's mode): only the root element has children,
// child elements are leaves. Tree view: opening a node opens everything
// below it down to, not into, the next element declarations and
// references, which stay collapsed until opened by hand; so a recursive
// grammar never expands without end.
//
// Attribute rows are hidden while ShowAttributes is off, without rebuilding
// the tree; a node whose only children are attributes then shows no
// button. Each node holds its item and its child list, built once when the
// node is initialised.
//
// Main thread only.
#pragma once

#include <vector>

#include "Controls/WinControlVirtual_y.h"
#include "Platform/TreeGrid/VirtualTrees_y.h"
#include "XMLSyntax/XMLSyntaxItems_y.h"

class TVirtualStringTreeEx;

// The child items of one tree node.
struct IyXMLModelInspectoraSyntaxItems : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{3D5B951C-7D79-44F8-AE64-FB9D036EAFCE}");
  virtual void InsertAtEnd(const Ref<IyXMLSyntaxItem>& Item) = 0;
  virtual Integer getCount() = 0;
  virtual Ref<IyXMLSyntaxItem> getXMLModelInspectoraSyntaxItems(Integer Index) = 0;
  // Non-empty with ShowAttributes; else holding an item that is not an
  // attribute.
  virtual bool getHasVisibleItems(bool ShowAttributes) = 0;
};
Y_REGISTER_INTERFACE(IyXMLModelInspectoraSyntaxItems);

class TyXMLModelInspector : public TWinControlWrapper {
 public:
  explicit TyXMLModelInspector(TWinControl* Owner);
  ~TyXMLModelInspector() noexcept override;

  virtual void Open(const Ref<IyXMLSyntaxItem>& XMLSyntaxItem);
  virtual void Close() { Open(nullptr); }
  // Expands Node and, below it, everything down to the next elements.
  virtual void Expand(PVirtualNode Node);
  virtual Ref<IyXMLModelInspectoraSyntaxItems> getXMLModelInspectoraSyntaxItems(const Ref<IyXMLSyntaxItem>& Item,
                                                                                bool IsRootNode);
  virtual TVirtualStringTreeEx* getTreeView() { return _TreeView; }
  virtual bool getShowAnnotations() { return _ShowAnnotations; }
  virtual void setShowAnnotations(bool Value);
  virtual bool getShowAttributes() { return _ShowAttributes; }
  virtual void setShowAttributes(bool Value);
  virtual bool getTextView() { return _TextView; }
  virtual void setTextView(bool Value);
  // The item and the child list of a node (nil for none).
  Ref<IyXMLSyntaxItem> ItemOf(PVirtualNode Node);
  Ref<IyXMLModelInspectoraSyntaxItems> ItemsOf(PVirtualNode Node);

  TWinControl* CreateWinControl() override;
  void FontChangedEvent() override;

 private:
  void HookEvents();
  void ExpandBelow(PVirtualNode Node);
  bool MayExpand(const Ref<IyXMLSyntaxItem>& Item);
  void AddItems(const Ref<IyXMLSyntaxItem>& Item, bool IsRootNode, IyXMLModelInspectoraSyntaxItems* Items,
                Integer Depth);
  TVirtualStringTreeEx* _TreeView = nullptr;
  Ref<IyXMLSyntaxItem> _XMLSyntaxItem;
  Ref<IyXMLModelInspectoraSyntaxItems> _XMLSyntaxItems;
  bool _Expanding = false;
  bool _ShowAnnotations = true;
  bool _ShowAttributes = true;
  bool _TextView = false;
};
