// The own tree view: a themed outer control hosting one inner tree
// (`TTreeViewExtra`, a tree grid without columns).
//
// Callers work with short-lived wrappers: `IyTreeNode` for a node (a new
// object on every request, nil for no node) and one `IyTreeNodeSelection`
// held for the control's life. A node carries one counted `IyObject` of
// the caller's as its data; `Clear`, `ClearChildren` and `Remove` release
// the data depth-first before the nodes go, so a node's deletion event sees
// its data already gone.
//
// The control is used with one root (`RootNode`, the first top-level
// node). `Remove` reports a selection change once, at its end, however
// many nodes it deletes. Expansion asks `OnExpanding`, which may veto with
// an error text that `Expand` hands back to its caller; collapsing asks
// `OnCollapsing`. Label editing asks `OnEditing` and ends with `OnEdited`
// (Escape ends without it). A change of the selection asks `OnChanging`
// first, which may veto it. Right-click selects the node under the mouse;
// Enter and a double click raise the base's `OnLeftButtonDoubleClick`.
// A left press on a node (not on its expand button) raises `OnMouseDown`
// after the press has selected and focused it, so a drag started there
// carries the new selection; moves and the release raise `OnMouseMove` and
// `OnMouseUp` (the owner of a drag takes them from then on through the
// mouse capture).
//
// When the inner window is destroyed, the root's subtree (captions, data
// references, has-children flags, images, overlays, expanded states) and
// the selection go into a snapshot and come back when the window is made
// again, without `OnExpanding` or `OnExpanded`; a snapshot that is never
// replayed releases its references with the control.
//
// Painting: every visible row is painted here, in the colour group's
// colours (the selection background focused or not, hot rows under the
// mouse with `HotTrack`, the normal text colour on every row), with the
// theme's tree-view glyphs as expand buttons; the image and expand-button
// cells are as wide as `Images` at the control's DPI. The row height
// follows the font ("X" height + 2).
//
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Controls/ThemeRenderer_y.h"
#include "Controls/WinControlW_y.h"
#include "Platform/TreeGrid/VirtualTrees_y.h"
#include "System/Object_y.h"

class TTreeViewW;
class TTreeViewExtra;

// The inner control's node: its grid node.
using TTreeNode = TVirtualNode;

// One node as a snapshot keeps it, with its children.
struct TyTreeNodeRecord {
  String Caption;
  Ref<IyObject> Data;
  bool HasChildren = false;
  Integer SelectedImageIndex = -1;
  Integer ImageIndex = -1;
  Integer OverlayIndex = 0;
  std::vector<TyTreeNodeRecord> Children;
  bool Expanded = false;
};

struct IyTreeNode : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{61E0B7C4-93A2-4D58-8F1E-2C4A7B90D3E6}");
  virtual void Read(const TyTreeNodeRecord& Record) = 0;
  virtual void Write(TyTreeNodeRecord& Record) = 0;
  virtual Ref<IyTreeNode> getParent() = 0;
  virtual Ref<IyTreeNode> getFirstChild() = 0;
  virtual Ref<IyTreeNode> getPrevSibling() = 0;
  virtual Ref<IyTreeNode> getNextSibling() = 0;
  virtual Integer getChildCount() = 0;
  virtual String getCaptionW() = 0;
  virtual void setCaptionW(StringView Value) = 0;
  virtual bool getExpanded() = 0;
  virtual void setExpanded(bool Value) = 0;
  virtual bool getHasChildren() = 0;
  virtual void setHasChildren(bool Value) = 0;
  virtual Integer getImageIndex(bool Selected) = 0;
  virtual void setImageIndex(bool Selected, Integer Value) = 0;
  virtual Integer getOverlayIndex() = 0;
  virtual void setOverlayIndex(Integer Value) = 0;
  virtual Ref<IyObject> getData() = 0;
  virtual void setData(IyObject* Value) = 0;
  virtual TTreeNode* getTreeNode() = 0;
  virtual TTreeViewExtra* getTreeView() = 0;
};
Y_REGISTER_INTERFACE(IyTreeNode);

struct IyTreeNodeSelection : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0AF3C9D1-6B27-4E84-9D35-E18B2C07F4A9}");
  virtual TTreeNode* getFirstSelectedNode() = 0;
  // In tree order.
  virtual TTreeNode* getSelectedNode(Integer Index) = 0;
  virtual Integer getSelectedNodeCount() = 0;
};
Y_REGISTER_INTERFACE(IyTreeNodeSelection);

using TTreeViewWSortProc = std::function<Integer(TTreeNode* Node1, TTreeNode* Node2, Integer Data)>;
using TTreeViewWNotifyEvent = std::function<void(TTreeViewW* Sender)>;
using TTreeViewWNodeEvent = std::function<void(TTreeViewW* Sender, IyTreeNode* TreeNode)>;
using TTreeViewWAllowEvent = std::function<void(TTreeViewW* Sender, IyTreeNode* TreeNode, bool& Allow)>;
using TTreeViewWExpandingEvent =
    std::function<void(TTreeViewW* Sender, IyTreeNode* TreeNode, bool& Allow, String& Error)>;
using TTreeViewWEditedEvent =
    std::function<void(TTreeViewW* Sender, IyTreeNode* TreeNode, const String& Caption, bool& Allow)>;
// Positions in the inner tree's client coordinates.
using TTreeViewWMouseButtonEvent =
    std::function<void(TTreeViewW* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y)>;
using TTreeViewWMouseMoveEvent = std::function<void(TTreeViewW* Sender, TShiftState Shift, Integer X, Integer Y)>;

// The inner tree: the grid with the own row painting.
class TTreeViewExtra : public TVirtualStringTree {
 public:
  explicit TTreeViewExtra(TTreeViewW* Owner);
  ~TTreeViewExtra() noexcept override;

  TTreeViewW* Outer() const { return _Outer; }
  TyTreeNodeRecord& NodeRecord(TTreeNode* Node);

  // The snapshot (a window destruction writes it, the next creation reads
  // it back).
  virtual void WriteData();
  virtual void ReadData();
  bool HasSnapshot() const { return _Snapshot != nullptr; }
  // Set while the outer control is destroyed: its window goes without a
  // snapshot (nothing would replay it).
  bool OuterGone = false;

  // Painting.
  virtual void DrawBackground(TCanvas& Canvas, IyThemeRendererThemeData* ThemeData);
  virtual void DrawTreeNode(TCanvas& Canvas, IyThemeRendererThemeData* ThemeData, TTreeNode* Node);
  // The cells of a row: text, image and expand button (client coordinates).
  TRect TextCell(TTreeNode* Node);
  TRect ImageCell(TTreeNode* Node);
  TRect ButtonCell(TTreeNode* Node);
  // The width of `Images` at the control's DPI (0 without images).
  Integer ImageCellWidth();
  // The row height for the font: "X" height + 2.
  void UpdateItemHeight();

  TCustomImageList* TreeImages = nullptr;
  bool HotTrack = false;

  void WndProc(TMessage& Message) override;
  void KeyDown(WORD Key, TShiftState Shift) override;

 protected:
  void CreateWnd() override;
  void DestroyWnd() override;

 private:
  bool AskChanging(TTreeNode* Node);
  TTreeViewW* _Outer;
  std::unique_ptr<std::pair<bool, std::pair<TyTreeNodeRecord, std::vector<Integer>>>> _Snapshot;
};

class TTreeViewW : public TWinControlW {
 public:
  explicit TTreeViewW(TWinControl* Owner);
  ~TTreeViewW() noexcept override;

  virtual void BeginUpdate();
  virtual void EndUpdate();
  // Before Child when given; else the last child of Parent; else a
  // top-level node at the end.
  virtual Ref<IyTreeNode> InsertBefore(TTreeNode* Parent, TTreeNode* Child);
  virtual void Remove(TTreeNode* TreeNode);
  // Releases the node's data and removes its descendants (the node stays).
  virtual void Clear(TTreeNode* TreeNode);
  // Removes the node's descendants, releasing their data.
  virtual void ClearChildren(TTreeNode* TreeNode);
  virtual void Close();
  virtual void EditSelectedTreeNode();
  virtual void Select(TTreeNode* TreeNode);
  virtual void Collapse(TTreeNode* TreeNode);
  // False with the expanding handler's message in Error when vetoed.
  virtual bool Expand(TTreeNode* TreeNode, String& Error);
  virtual void CustomSortNode(TTreeNode* TreeNode, const TTreeViewWSortProc& SortProc);

  TTreeViewExtra* getTreeViewExtra() const { return _TreeView; }
  Ref<IyTreeNode> getRootNode();
  Ref<IyTreeNodeSelection> getSelection() const { return _Selection; }
  bool getExpanded() { return _TreeView->RootNodeCount() > 0; }
  bool getIsIMESupported() override { return true; }
  Ref<IyTreeNode> WrapNode(TTreeNode* Node);

  bool getHotTrack() const { return _TreeView->HotTrack; }
  void setHotTrack(bool Value) { _TreeView->HotTrack = Value; }
  TCustomImageList* getImages() const { return _TreeView->TreeImages; }
  void setImages(TCustomImageList* Value);
  bool getMultiSelect() const { return (_TreeView->SelectionOptions & toMultiSelect) != 0; }
  void setMultiSelect(bool Value);
  bool getReadOnly() const { return _ReadOnly; }
  void setReadOnly(bool Value) { _ReadOnly = Value; }
  bool getUseExplorerTheme() const { return _UseExplorerTheme; }
  void setUseExplorerTheme(bool Value);
  void setColorGroup(TyColorGroup Value) override;
  String getNCThemeDataName() override { return u"EDIT"; }
  Ref<IyThemeRendererThemeDetails> getNCThemeDetails() override;

  // The forwarding handlers.
  virtual void TreeViewChangeEvent();
  virtual void TreeViewChangingEvent(TTreeNode* Node, bool& Allow);
  virtual void TreeViewDeletionEvent(TTreeNode* Node);
  virtual void TreeViewExpandingEvent(TTreeNode* Node, bool& Allow);
  virtual void TreeViewCollapsingEvent(TTreeNode* Node, bool& Allow);
  virtual void TreeViewEditingEvent(TTreeNode* Node, bool& Allow);
  virtual void TreeViewEditedEvent(TTreeNode* Node, const String& Caption, bool& Allow);
  virtual void TreeViewDblClickEvent();

  TTreeViewWNotifyEvent OnChange;
  TTreeViewWAllowEvent OnChanging, OnCollapsing, OnEditing;
  TTreeViewWNodeEvent OnCollapsed, OnExpanded, OnDeleting;
  TTreeViewWExpandingEvent OnExpanding;
  TTreeViewWEditedEvent OnEdited;
  TTreeViewWMouseButtonEvent OnMouseDown, OnMouseUp;
  TTreeViewWMouseMoveEvent OnMouseMove;

 protected:
  void CreateWnd() override;
  void FontChangedEvent() override;
  void ThemeChangedEvent() override;

 private:
  friend class TTreeViewExtra;
  void ClearTreeNode(TTreeNode* Node);
  void DeleteTreeNodeChildren(TTreeNode* Node);
  TTreeViewExtra* _TreeView;
  Ref<IyTreeNodeSelection> _Selection;
  bool _UseExplorerTheme = false;
  bool _DuringRemove = false;
  bool _DuringRemoveSelectionChanged = false;
  bool _ReadOnly = false;
  String _LastExpandingError;
};
