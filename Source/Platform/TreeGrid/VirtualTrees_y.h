// The tree grid: an owner-drawn string tree with columns, over the window
// base of the GUI stand-in (no Qt of its own).
//
// Nodes are records with the caller's data behind them (`NodeDataSize`
// bytes, zeroed, `GetNodeData`). A count of children (`RootNodeCount`,
// `ChildCount`) makes no node: a node record is made when someone reaches
// it (painting, iteration, a hit test), and initialised (`OnInitNode`) when
// it is shown or asked about; children are asked for (`OnInitChildren`)
// when a node is expanded or its children are walked.
//
// Heights: every child list keeps a Fenwick tree of its children's shares
// (a visible node's own height plus, when expanded, its children's sum; a
// child not yet made counts `DefaultNodeHeight`), so the node at a vertical
// offset, a node's offset and every scroll are found in logarithmic time per
// level, never by a walk from the top. With `toVariableNodeHeight` a node is
// measured (`OnMeasureItem`) once, when it is first painted.
//
// Events keep the pack's names and order: expanding, init children,
// expanded; collapsing, (auto-free: free node for every initialised
// descendant), collapsed; focus changing then focus changed; selection
// change; header query elements then advanced header draw; before paint,
// per cell before cell paint, paint text, draw text, after cell paint, then
// paint background under the last row. Edit links: `EditNode` asks
// `OnEditing`, makes the link (`OnCreateEditor`), prepares it, gives it the
// cell's bounds and begins it; `EndEditNode` ends it, `CancelEditNode`
// cancels it; the tree then drops its reference to the link. A link's text
// reaches the tree through `setText`, which reports `OnNewText`.
//
// Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "Platform/Gui/Controls_y.h"
#include "Platform/Gui/Graphics_y.h"
#include "Platform/Gui/ImageList_y.h"
#include "System/Object_xI.h"

class TVirtualStringTree;
struct TyChildList;

using TColumnIndex = Integer;
constexpr TColumnIndex NoColumn = -1, InvalidColumn = -2;

// Node states.
using TVirtualNodeStates = uint32_t;
constexpr TVirtualNodeStates vsInitialized = 1, vsExpanded = 2, vsHasChildren = 4, vsVisible = 8, vsSelected = 16,
                             vsDisabled = 32, vsHeightMeasured = 64, vsMultiline = 128, vsChildrenInitialized = 256,
                             vsDeleting = 512,
                             // DeleteNodes' own marks: a node given, a node taken in the order given.
    vsDeleteGiven = 1024, vsDeleteTaken = 2048;
// What OnInitNode asks for.
using TVirtualNodeInitStates = uint32_t;
constexpr TVirtualNodeInitStates ivsDisabled = 1, ivsExpanded = 2, ivsHasChildren = 4, ivsMultiline = 8,
                                 ivsSelected = 16;

struct TVirtualNode {
  Cardinal Index = 0;       // place among its siblings
  Cardinal ChildCount = 0;  // children (made or not)
  Integer NodeHeight = 0;
  TVirtualNodeStates States = vsVisible;
  Int64 TotalHeight = 0;  // own height plus the visible children's sum when expanded
  TVirtualNode* Parent = nullptr;
  TyChildList* Children = nullptr;  // nil until a count is set
};
using PVirtualNode = TVirtualNode*;

// Hit tests.
using THitPositions = uint32_t;
constexpr THitPositions hiAbove = 1, hiBelow = 2, hiNowhere = 4, hiOnItem = 8, hiOnItemButton = 16,
                        hiOnItemButtonExact = 32, hiOnItemIndent = 64, hiOnItemLabel = 128, hiOnItemLeft = 256,
                        hiOnItemRight = 512, hiOnNormalIcon = 1024, hiToLeft = 2048, hiToRight = 4096,
                        hiOnHeader = 8192;
struct THitInfo {
  PVirtualNode HitNode = nullptr;
  THitPositions HitPositions = 0;
  TColumnIndex HitColumn = NoColumn;
};

// Options.
using TVTPaintOptions = uint32_t;
constexpr TVTPaintOptions toShowButtons = 1, toShowRoot = 2, toShowTreeLines = 4, toShowHorzGridLines = 8,
                          toShowVertGridLines = 16, toHotTrack = 32, toThemeAware = 64, toHideFocusRect = 128,
                          toAlwaysHideSelection = 256;
using TVTSelectionOptions = uint32_t;
constexpr TVTSelectionOptions toMultiSelect = 1, toFullRowSelect = 2, toExtendedFocus = 4, toRightClickSelect = 8;
using TVTMiscOptions = uint32_t;
constexpr TVTMiscOptions toEditable = 1, toVariableNodeHeight = 2, toToggleOnDblClick = 4, toEditOnClick = 8,
                         toEditOnDblClick = 16;
using TVTAutoOptions = uint32_t;
constexpr TVTAutoOptions toAutoFreeOnCollapse = 1, toAutoSort = 2, toAutoScroll = 4;

enum TSortDirection { sdAscending, sdDescending };
enum TVSTTextType { ttNormal, ttStatic };
enum TVTImageKind { ikNormal, ikSelected, ikState, ikOverlay };
enum TVTCellPaintMode { cpmPaint, cpmGetContentMargin };

// Colours by index (the class library's colours; system colours allowed).
enum TVTColorEnum {
  vtcBorderColor,
  vtcDisabledColor,
  vtcFocusedSelectionColor,
  vtcFocusedSelectionBorderColor,
  vtcGridLineColor,
  vtcHeaderHotColor,
  vtcHotColor,
  vtcSelectionTextColor,
  vtcTreeLineColor,
  vtcUnfocusedColor,
  vtcUnfocusedSelectionColor,
  vtcUnfocusedSelectionBorderColor,
  vtcBackGroundColor,
  vtcHeaderColor,
  vtcHeaderFontColor,
  vtcColorCount
};

// Header.
using TVTHeaderOptions = uint32_t;
constexpr TVTHeaderOptions hoVisible = 1, hoAutoResize = 2, hoOwnerDraw = 4, hoShowSortGlyphs = 16;
using THeaderPaintElements = uint32_t;
constexpr THeaderPaintElements hpeBackground = 1, hpeDropMark = 2, hpeHeaderGlyph = 4, hpeSortGlyph = 8, hpeText = 16;

class TVirtualTreeColumn {
 public:
  String Text;
  Integer Width = 100;
  Integer MinWidth = 10;
  TAlignment Alignment = taLeftJustify;
  bool Visible = true;
  // Left edge in the unscrolled grid (set by the header).
  Integer Left = 0;
  TColumnIndex Index = 0;
};

struct THeaderPaintInfo {
  TCanvas* TargetCanvas = nullptr;
  TVirtualTreeColumn* Column = nullptr;  // nil: the room right of the last column
  TRect PaintRectangle;
  TRect TextRectangle;
  bool IsHoverIndex = false, IsDownIndex = false, ShowSortGlyph = false;
};

class TVTHeader {
 public:
  explicit TVTHeader(TVirtualStringTree* Tree) : _Tree(Tree) {}
  Integer ColumnCount() const { return static_cast<Integer>(_Columns.size()); }
  TVirtualTreeColumn& Columns(TColumnIndex Index) { return _Columns[static_cast<size_t>(Index)]; }
  TVirtualTreeColumn& AddColumn(StringView Text, Integer Width);
  void ClearColumns();
  TVTHeaderOptions Options() const { return _Options; }
  void SetOptions(TVTHeaderOptions Value);
  Integer Height() const { return _Height; }
  void SetHeight(Integer Value);
  TColumnIndex AutoSizeIndex = NoColumn;
  TColumnIndex MainColumn = 0;
  TColumnIndex SortColumn() const { return _SortColumn; }
  void SetSortColumn(TColumnIndex Value);
  TSortDirection SortDirection() const { return _SortDirection; }
  void SetSortDirection(TSortDirection Value);
  // Widths, lefts and the auto-size column after a change.
  void ColumnsChanged();
  // The column at an x of the unscrolled grid (NoColumn past the last).
  TColumnIndex ColumnAt(Integer X) const;
  Integer TotalWidth() const;

 private:
  TVirtualStringTree* _Tree;
  std::vector<TVirtualTreeColumn> _Columns;
  TVTHeaderOptions _Options = 0;
  Integer _Height = 19;
  TColumnIndex _SortColumn = NoColumn;
  TSortDirection _SortDirection = sdAscending;
};

// The edit link the tree drives: prepare, set bounds, begin; later end or
// cancel; then the tree drops its reference.
struct IVTEditLink : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{5A7B3C9E-1D24-4F86-B0E3-7C29A41D6E58}");
  virtual bool BeginEdit() = 0;
  virtual bool CancelEdit() = 0;
  virtual bool EndEdit() = 0;
  virtual bool PrepareEdit(TVirtualStringTree* Tree, PVirtualNode Node, TColumnIndex Column) = 0;
  virtual TRect GetBounds() = 0;
  virtual void ProcessMessage(TMessage& Message) = 0;
  virtual void SetBounds(TRect R) = 0;
};
Y_REGISTER_INTERFACE(IVTEditLink);

// The six button pictures of the pack (only their size is used: the
// buttons are drawn by PaintNodeButton).
struct TVTButtonBitmap {
  Integer Width = 0, Height = 0;
  void SetSize(Integer W, Integer H) { Width = W, Height = H; }
};

class TVirtualStringTree : public TWinControl {
 public:
  using Self = TVirtualStringTree;
  explicit TVirtualStringTree(TWinControl* Owner);
  ~TVirtualStringTree() noexcept override;

  // --- Nodes ------------------------------------------------------------------
  Integer NodeDataSize = 0;  // set before the first node is made
  PVirtualNode RootNode() const { return _Root; }
  Cardinal RootNodeCount() const { return _Root->ChildCount; }
  void SetRootNodeCount(Cardinal Value) { SetChildCount(nullptr, Value); }
  // Node nil means the root.
  void SetChildCount(PVirtualNode Node, Cardinal Value);
  Cardinal ChildCount(PVirtualNode Node);
  void* GetNodeData(PVirtualNode Node) const;
  template <class T>
  T* GetNodeData(PVirtualNode Node) const {
    return static_cast<T*>(GetNodeData(Node));
  }
  // Adds a child at the end (nil parent: a top-level node), made and
  // initialised.
  PVirtualNode AddChild(PVirtualNode Parent);
  // Adds a node before Sibling among its siblings (nil: a top-level node at
  // the end), made and initialised.
  PVirtualNode InsertNode(PVirtualNode Sibling);
  void DeleteNode(PVirtualNode Node);
  // Deletes many nodes at once (a node below another one in the list goes
  // with that one): each child list is rebuilt once and the selection is
  // walked once, so the cost is linear in the nodes and their siblings.
  // The whole selection of a list in its order (GetSelectedNodes after
  // Select All) goes without a pass that marks the nodes first. Nodes must
  // not change while they go.
  void DeleteNodes(const std::vector<PVirtualNode>& Nodes);
  // While set, the memory of every node the grid frees (its record already
  // destroyed) goes here instead of back to the heap, as long as the room
  // reserved lasts; the setter gives each block back later
  // (::operator delete), on any thread.
  std::vector<void*>* FreedNodeMemory = nullptr;
  void DeleteChildren(PVirtualNode Node);
  void Clear();
  // Holds painting and scroll-bar updates until the last EndUpdate, which
  // updates both once (nestable).
  void BeginUpdate();
  void EndUpdate();
  Integer UpdateCount() const { return _UpdateCount; }
  // Runs OnInitNode when the node has not been initialised.
  void ValidateNode(PVirtualNode Node);
  // Counters of the tests: nodes made, OnInitNode calls, nodes freed.
  Int64 NodesMade() const { return _NodesMade; }
  Int64 NodesInitialised() const { return _NodesInitialised; }

  // Iteration (each reached node is made; the walk-by-visibility ones
  // initialise the nodes they look at).
  PVirtualNode GetFirst();
  PVirtualNode GetLast(PVirtualNode Node = nullptr);
  PVirtualNode GetNext(PVirtualNode Node);
  PVirtualNode GetPrevious(PVirtualNode Node);
  PVirtualNode GetFirstChild(PVirtualNode Node);
  PVirtualNode GetLastChild(PVirtualNode Node);
  PVirtualNode GetNextSibling(PVirtualNode Node);
  PVirtualNode GetPreviousSibling(PVirtualNode Node);
  PVirtualNode GetFirstVisible();
  PVirtualNode GetLastVisible();
  PVirtualNode GetNextVisible(PVirtualNode Node);
  PVirtualNode GetPreviousVisible(PVirtualNode Node);
  // The child at Index of Node (nil: root), made when needed.
  PVirtualNode ChildAt(PVirtualNode Node, Cardinal Index);
  // The child at Index when its record was made already, else nil (makes
  // nothing: for owners that re-bind only the nodes that exist).
  PVirtualNode MadeChildAt(PVirtualNode Node, Cardinal Index) const;
  Integer GetNodeLevel(PVirtualNode Node) const;
  bool HasAsParent(PVirtualNode Node, PVirtualNode Parent) const;

  // States.
  bool Expanded(PVirtualNode Node);
  void SetExpanded(PVirtualNode Node, bool Value);
  void ToggleNode(PVirtualNode Node) { SetExpanded(Node, !Expanded(Node)); }
  void FullExpand(PVirtualNode Node = nullptr);
  void FullCollapse(PVirtualNode Node = nullptr);
  bool HasChildren(PVirtualNode Node);
  void SetHasChildren(PVirtualNode Node, bool Value);
  bool IsVisible(PVirtualNode Node);
  void SetIsVisible(PVirtualNode Node, bool Value);
  // Visible and every parent expanded and visible.
  bool FullyVisible(PVirtualNode Node);
  Integer NodeHeight(PVirtualNode Node);
  void SetNodeHeight(PVirtualNode Node, Integer Value);
  Integer DefaultNodeHeight() const { return _DefaultNodeHeight; }
  void SetDefaultNodeHeight(Integer Value);
  Integer Indent() const { return _Indent; }
  void SetIndent(Integer Value);

  // Selection and focus.
  bool Selected(PVirtualNode Node) const { return Node && (Node->States & vsSelected); }
  void SetSelected(PVirtualNode Node, bool Value);
  void ClearSelection();
  void SelectAll();
  Integer SelectedCount() const { return static_cast<Integer>(_Selection.size()); }
  // The selected nodes in tree order. The order is kept until the
  // selection or a sibling list changes, so walking the selection by index
  // costs one sort, not one per step.
  std::vector<PVirtualNode> GetSelectedNodes() const;
  const std::vector<PVirtualNode>& SelectedNodesInOrder() const;
  PVirtualNode GetFirstSelected() const;
  PVirtualNode FocusedNode() const { return _FocusedNode; }
  void SetFocusedNode(PVirtualNode Node);
  TColumnIndex FocusedColumn() const { return _FocusedColumn; }
  void SetFocusedColumn(TColumnIndex Value);
  PVirtualNode HotNode() const { return _HotNode; }
  // The hot node's hit was its button exactly.
  bool HotNodeButton() const { return _HotButton; }

  // Geometry (client coordinates; rows start under the header).
  THitInfo GetHitTestInfoAt(Integer X, Integer Y);
  PVirtualNode GetNodeAt(Integer X, Integer Y);
  // The node covering Offset of the whole grid's height (nil past the end)
  // and its top offset.
  PVirtualNode GetNodeAtOffset(Int64 Offset, Int64* NodeTop = nullptr);
  // The top offset of a node in the whole grid (0 for the first).
  Int64 GetNodeOffset(PVirtualNode Node);
  // The cell (Column NoColumn: the row) in client coordinates.
  TRect GetDisplayRect(PVirtualNode Node, TColumnIndex Column, bool TextOnly);
  Int64 RootTotalHeight() const;
  Integer OffsetX() const { return _OffsetX; }
  Int64 OffsetY() const { return _OffsetY; }
  void SetOffsetX(Integer Value);
  void SetOffsetY(Int64 Value);
  bool ScrollIntoView(PVirtualNode Node, bool Center);
  // The height of the rows' part of the client area.
  Integer RowsHeight();
  Integer RowsTop() { return (_Header.Options() & hoVisible) ? _Header.Height() : 0; }
  // The x where a node's content starts in the main column (indent, button
  // room) relative to the column's left.
  Integer NodeIndent(PVirtualNode Node) const;

  // Sorting.
  void Sort(PVirtualNode Node, TColumnIndex Column, TSortDirection Direction);
  // Orders Node's children by Ranks, one per child by its present index
  // (ranks above the child count count as the child count), ties in their
  // present order; no comparison is asked. Ranks of another size change
  // nothing.
  void SortByRanks(PVirtualNode Node, const std::vector<size_t>& Ranks);
  void SortTree(TColumnIndex Column, TSortDirection Direction);

  // Text.
  String getText(PVirtualNode Node, TColumnIndex Column);
  // Reports the text to the owner (OnNewText).
  void setText(PVirtualNode Node, TColumnIndex Column, StringView Value);

  // Editing.
  bool CanEdit(PVirtualNode Node, TColumnIndex Column);
  bool EditNode(PVirtualNode Node, TColumnIndex Column);
  bool EndEditNode();
  bool CancelEditNode();
  bool IsEditing() const { return static_cast<bool>(_EditLink); }
  Ref<IVTEditLink> EditLink() const { return _EditLink; }
  PVirtualNode EditingNode() const { return _EditNode; }
  TColumnIndex EditColumn() const { return _EditColumn; }
  // True while the tree is being destroyed.
  bool IsDestroying() const { return _DestroyingTree; }

  // Options, header, colours, images.
  TVTPaintOptions PaintOptions = toShowButtons | toShowRoot | toShowTreeLines | toThemeAware;
  TVTSelectionOptions SelectionOptions = 0;
  TVTMiscOptions MiscOptions = toToggleOnDblClick;
  TVTAutoOptions AutoOptions = toAutoScroll;
  TVTHeader& Header() { return _Header; }
  TColor Colors(TVTColorEnum Index) const { return _Colors[Index]; }
  void SetColors(TVTColorEnum Index, TColor Value);
  TCustomImageList* Images = nullptr;
  // The button's size (from OnPrepareButtonBitmaps, else 9 by 9).
  TSize ButtonSize();

  // Painting. PaintNodeButton draws a node's expand button: R is the row,
  // ButtonX the button's left inside R, ButtonY its top inside R.
  virtual void PaintNodeButton(TCanvas& Canvas, PVirtualNode Node, TColumnIndex Column, const TRect& R, Integer ButtonX,
                               Integer ButtonY);
  // Paints the whole client area on DC (WM_PAINT does it on the window).
  void PaintTree(HDC DC, const TRect& Clip);
  void InvalidateNode(PVirtualNode Node);
  virtual void UpdateScrollBars();
  // Keys as the control gets them (WM_KEYDOWN).
  virtual void KeyDown(WORD Key, TShiftState Shift);

  void WndProc(TMessage& Message) override;
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;

  // --- Events -----------------------------------------------------------------
  std::function<void(Self*, PVirtualNode ParentNode, PVirtualNode Node, TVirtualNodeInitStates& InitialStates)>
      OnInitNode;
  std::function<void(Self*, PVirtualNode Node, Cardinal& ChildCount)> OnInitChildren;
  std::function<void(Self*, PVirtualNode Node)> OnFreeNode, OnExpanded, OnCollapsed, OnChange;
  std::function<void(Self*, PVirtualNode Node, bool&Allowed)> OnExpanding, OnCollapsing;
  std::function<void(Self*, PVirtualNode OldNode, PVirtualNode NewNode, TColumnIndex OldColumn, TColumnIndex NewColumn,
                     bool& Allowed)>
      OnFocusChanging;
  std::function<void(Self*, PVirtualNode Node, TColumnIndex Column)> OnFocusChanged;
  std::function<void(TVTHeader*, THeaderPaintInfo& PaintInfo, THeaderPaintElements& Elements)>
      OnHeaderDrawQueryElements;
  std::function<void(TVTHeader*, THeaderPaintInfo& PaintInfo, THeaderPaintElements Elements)> OnAdvancedHeaderDraw;
  std::function<void(Self*, PVirtualNode Node1, PVirtualNode Node2, TColumnIndex Column, Integer& Result)>
      OnCompareNodes;
  std::function<void(Self*, TCanvas& TargetCanvas, PVirtualNode Node, Integer& NodeHeight)> OnMeasureItem;
  std::function<void(Self*, PVirtualNode Node, TColumnIndex Column, TVSTTextType TextType, String& CellText)> OnGetText;
  std::function<void(Self*, PVirtualNode Node, TVTImageKind Kind, TColumnIndex Column, bool& Ghosted,
                     Integer& ImageIndex)>
      OnGetImageIndex;
  std::function<void(Self*, TCanvas& TargetCanvas, PVirtualNode Node, TColumnIndex Column, TVSTTextType TextType)>
      OnPaintText;
  std::function<void(Self*, TCanvas& TargetCanvas, PVirtualNode Node, TColumnIndex Column, const String& Text,
                     Integer& Extent)>
      OnMeasureTextWidth;
  std::function<void(Self*, TCanvas& TargetCanvas, PVirtualNode Node, TColumnIndex Column, const String& Text,
                     const TRect& CellRect, bool& DefaultDraw)>
      OnDrawText;
  std::function<void(Self*, TCanvas& TargetCanvas)> OnBeforePaint;
  std::function<void(Self*, TCanvas& TargetCanvas, PVirtualNode Node, TColumnIndex Column,
                     TVTCellPaintMode CellPaintMode, TRect CellRect, TRect& ContentRect)>
      OnBeforeCellPaint;
  std::function<void(Self*, TCanvas& TargetCanvas, PVirtualNode Node, TColumnIndex Column, TRect CellRect)>
      OnAfterCellPaint;
  std::function<void(Self*, TCanvas& TargetCanvas, TRect R, bool& Handled)> OnPaintBackground;
  std::function<void(Self*, const THitInfo&HitInfo)> OnNodeClick, OnNodeDblClick;
  std::function<void(Self*)> OnDblClick;
  std::function<void(Self*, Integer& Cursor)> OnGetCursor;
  std::function<void(Self*, PVirtualNode Node, TColumnIndex Column, Ref<IVTEditLink>& EditLink)> OnCreateEditor;
  std::function<void(Self*, PVirtualNode Node, TColumnIndex Column, bool& Allowed)> OnEditing;
  std::function<void(Self*, PVirtualNode Node, TColumnIndex Column, const String& NewText)> OnNewText;
  std::function<void(Self*, PVirtualNode Node, TColumnIndex Column)> OnEdited, OnEditCancelled;
  std::function<void(Self*, TVTButtonBitmap& Plus, TVTButtonBitmap& PlusHot, TVTButtonBitmap& PlusSelectedHot,
                     TVTButtonBitmap& Minus, TVTButtonBitmap& MinusHot, TVTButtonBitmap& MinusSelectedHot, TSize& Size)>
      OnPrepareButtonBitmaps;
  std::function<void(TVTHeader*, TColumnIndex Column)> OnHeaderClick;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  // Asks OnPrepareButtonBitmaps for the button size again.
  void PrepareButtons();

 private:
  friend class TVTHeader;
  PVirtualNode MakeNode(PVirtualNode Parent, Cardinal Index);
  void FreeNodeRecord(PVirtualNode Node) noexcept;
  void FreeChildren(PVirtualNode Node, bool Notify) noexcept;
  void InitChildren(PVirtualNode Node);
  // Recomputes the node's total height and carries the change up.
  void HeightChanged(PVirtualNode Node);
  void MeasureNode(PVirtualNode Node);
  PVirtualNode ParentOf(PVirtualNode Node) const { return Node ? Node : _Root; }
  Int64 MaxOffsetY();
  void DoFocus(PVirtualNode Node, TColumnIndex Column, bool ScrollTo);
  void SelectRange(PVirtualNode From, PVirtualNode To);
  void MouseDown(Integer X, Integer Y, TShiftState Shift, bool Double);
  void MouseMove(Integer X, Integer Y);
  void SetHot(PVirtualNode Node, bool Button);
  void ScrollMessage(Integer Bar, WORD Code);
  void PaintHeader(TCanvas& Canvas);
  void PaintRow(TCanvas& Canvas, PVirtualNode Node, Integer Top, const TRect& Clip);
  Integer ColumnLeft(TColumnIndex Column);
  Integer ColumnWidth(TColumnIndex Column);
  TColumnIndex MainColumnIndex() const;
  void ReleaseEditLink(bool End);

  PVirtualNode _Root = nullptr;
  Integer _DefaultNodeHeight = 18;
  Integer _Indent = 18;
  PVirtualNode _FocusedNode = nullptr, _HotNode = nullptr, _RangeAnchor = nullptr;
  TColumnIndex _FocusedColumn = NoColumn;
  bool _HotButton = false;
  std::vector<PVirtualNode> _Selection;
  // _Selection in tree order while _OrderedSelectionValid; flat when every
  // node of it is a child of the root.
  mutable std::vector<PVirtualNode> _OrderedSelection;
  mutable bool _OrderedSelectionValid = false;
  mutable bool _OrderedSelectionFlat = false;
  Integer _OffsetX = 0;
  Int64 _OffsetY = 0;
  TVTHeader _Header{this};
  TColor _Colors[vtcColorCount];
  TSize _ButtonSize{0, 0};
  Ref<IVTEditLink> _EditLink;
  PVirtualNode _EditNode = nullptr;
  TColumnIndex _EditColumn = NoColumn;
  bool _EndingEdit = false;
  bool _DestroyingTree = false;
  Int64 _NodesMade = 0, _NodesInitialised = 0;
  Integer _UpdatingScrollBars = 0;
  Integer _UpdateCount = 0;
  // The records last given to the scroll bars.
  TScrollInfo _LastVert, _LastHorz;
  bool _ScrollBarsSet = false;
};
