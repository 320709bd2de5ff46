/*
 * Builds a list control out of a virtual string tree: an outer control owns one inner tree, and
 * each node's data slot holds a pointer to a heap record with the item's captions, data reference,
 * check state and image. Callers reach items and columns through wrappers that keep a pointer or
 * an index and read the inner tree on each call. The report view lies in the tree's own geometry,
 * while the icon and list views use a cell layout computed here, scrolled by `_LayoutTop` and
 * painted and hit-tested by the same cell size. Input and tree callbacks go to the outer control's
 * `ListView...Event` methods, which raise the caller's events. When the window is recreated,
 * `WriteData` moves columns and items into a snapshot before the old window goes and `ReadData`
 * replays it in the new one, so both must carry the same fields.
 */
#include "Controls/Widgets/ListViewW_y.h"

#include <algorithm>

#include "Controls/ThemeRenderer_y.h"
#include "Controls/Widgets/EditLink_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "Platform/Gui/Gdi_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/Input_y.h"
#include "System/ObjectCrusher_y.h"

namespace {

// The line named by the failed check of a column's alignment.
constexpr Integer ListViewAlignmentLine = 1;

// `CheckBoxRect` puts the box 3 pixels into the cell, so it ends at 3 + 13 = 16.
constexpr Integer ListCheckBoxSize = 13;
// What a caption moves right by when check boxes show: the box ends 16 pixels in, so 2 pixels stay
// free between it and the content.
constexpr Integer ListCheckBoxRoom = 18;

bool ListEndsWith(StringView S, StringView Tail) {
  // The size test has to come first: sizes are unsigned, and with a tail longer than the text the
  // subtraction would wrap to a huge start position.
  return S.size() >= Tail.size() && S.substr(S.size() - Tail.size()) == Tail;
}

// Half-open on both axes: the right and bottom edges are outside, so a point on the border of two
// neighbouring cells belongs to one of them, and an empty rectangle holds no point.
bool ListInside(const TRect& R, TPoint P) { return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom; }

// Text into R, vertically centred, ended with an ellipsis when it does not
// fit.
void ListTextOut(TCanvas& Canvas, const TRect& R, StringView Text) {
  // A local copy, because the text may be shortened below; no room at all draws nothing.
  String T(Text);
  const Integer Room = R.Right - R.Left;
  if (Room <= 0) return;
  if (Canvas.TextWidth(T) > Room) {
    // The loop measures text and ellipsis together and drops one character at a time from the end
    // until both fit. In a cell too narrow even for the ellipsis the text runs empty and the
    // ellipsis is drawn alone.
    const String Dots = u"\x2026";
    while (!T.empty() && Canvas.TextWidth(T + Dots) > Room) T.pop_back();
    T += Dots;
  }
  const Integer H = Canvas.TextHeight(T.empty() ? StringView(u"X") : StringView(T));
  // With a clear brush the text leaves the background painted before it as it is. The solid style
  // has to come back afterwards, since `ListFill` sets the brush's colour but not its style.
  Canvas.Brush().setStyle(TBrushStyle::bsClear);
  Canvas.TextRect(R, R.Left, R.Top + (R.Bottom - R.Top - H) / 2, T);
  Canvas.Brush().setStyle(TBrushStyle::bsSolid);
}

// Leaves brush and pen in the fill colour, so code that draws lines after a fill sets the pen
// again, as the header separator and the check mark do.
void ListFill(TCanvas& Canvas, const TRect& R, TColor Color) {
  Canvas.Brush().setColor(Color);
  Canvas.Pen().setColor(Color);
  Canvas.FillRect(R);
}

// --- Wrappers ------------------------------------------------------------------------------

class CyListItem : public CyObject, public virtual IyListItem {
 public:
  // Holds two bare pointers and no state of its own, so several wrappers may stand for one item
  // and all see the same record. A wrapper keeps neither the item nor the list alive and must not
  // be used after either is gone.
  CyListItem(TListViewW* ListView, TListItem* Item) : _ListView(ListView), _ListItem(Item) {}

  // Overwrites the item's record field by field. The check state is copied without asking
  // `ListViewSelectingEvent` or raising the check event, unlike `setChecked`. The selection goes
  // through the tree, which is the one that knows it; the record's `Selected` field is just a
  // carrier between `Write` and `Read`.
  void Read(const TyListItemRecord& R) override {
    TyListItemRecord& Own = Rec();
    Own.Captions = R.Captions;
    Own.CaptionsPending = R.CaptionsPending;
    Own.Data = R.Data;
    Own.Checked = R.Checked;
    Own.ImageIndex = R.ImageIndex;
    Own.OverlayIndex = R.OverlayIndex;
    Extra()->SetSelected(_ListItem, R.Selected);
  }
  void Write(TyListItemRecord& R) override {
    // Captions still pending are made first, so the written record is complete. `Selected` is
    // filled in after the copy, because the copy would otherwise overwrite it with the field of
    // the item's record, which does not follow the tree's selection.
    R = Extra()->ItemRecordWithCaptions(_ListItem);
    R.Selected = Extra()->Selected(_ListItem);
  }
  String getCaptionW(Integer Column) override {
    if (Column < 0) return String();
    return Extra()->ItemCaption(_ListItem, Column);
  }
  void setCaptionW(Integer Column, StringView Caption) override {
    // Virtual items' captions are the caller's routine's.
    if (Column < 0 || Extra()->IsVirtual()) return;
    // The name leaves the pending captions pending; another column is set
    // over the made ones.
    auto& C = (Column == 0 ? Rec() : Extra()->ItemRecordWithCaptions(_ListItem)).Captions;
    // Columns skipped over get empty captions: setting column 3 of an item that has one caption
    // grows the list to four, with 1 and 2 empty.
    if (static_cast<size_t>(Column) >= C.size()) C.resize(static_cast<size_t>(Column) + 1);
    C[static_cast<size_t>(Column)] = String(Caption);
    Extra()->InvalidateNode(_ListItem);
  }
  bool getChecked() override { return Rec().Checked; }
  void setChecked(bool Value) override {
    // Setting the value the item already has asks nobody and raises nothing.
    if (Rec().Checked == Value) return;
    bool Allow = true;
    // A change of the check box is put to the same question as a selection, and a refusal leaves
    // the box as it was. The check event comes after the new value is stored, so its handler reads
    // the new state.
    _ListView->ListViewSelectingEvent(_ListItem, Allow);
    if (!Allow) return;
    Rec().Checked = Value;
    Extra()->InvalidateNode(_ListItem);
    _ListView->ListViewCheckEvent(_ListItem);
  }
  Integer getImageIndex() override { return Rec().ImageIndex; }
  void setImageIndex(Integer Value) override {
    // Both values mean that nothing is drawn here: the painting code draws image indexes from 0
    // up.
    Rec().ImageIndex = Value == -1 ? -2 : Value;
    Extra()->InvalidateNode(_ListItem);
  }
  Integer getIndex() override { return static_cast<Integer>(_ListItem->Index); }
  Integer getOverlayIndex() override { return Rec().OverlayIndex; }
  // Keeps the low four bits, so what is stored lies in 0..15: 18 becomes 2.
  void setOverlayIndex(Integer Value) override { Rec().OverlayIndex = Value & 0x0F; }
  bool getSelected() override { return Extra()->Selected(_ListItem); }
  void setSelected(bool Value) override {
    if (Extra()->Selected(_ListItem) == Value) return;
    Extra()->SetSelected(_ListItem, Value);
  }
  Ref<IyObject> getData() override { return Rec().Data; }
  // Replacing the reference lets go of the one the item held before; nil leaves the item without
  // data.
  void setData(IyObject* Value) override { Rec().Data = Ref<IyObject>(Value); }
  TListItem* getListItem() override { return _ListItem; }

 private:
  TListViewExtra* Extra() { return _ListView->getListViewExtra(); }
  // Goes through `ItemRecord`, so even a read through the wrapper makes the record of an item that
  // had none.
  TyListItemRecord& Rec() { return Extra()->ItemRecord(_ListItem); }
  TListViewW* _ListView;
  TListItem* _ListItem;
};

class CyListColumn : public CyObject, public virtual IyListColumn {
 public:
  // Bound to a position, not to a column: after `RemoveColumn` of a lower index the same wrapper
  // stands for the next column, or for none if it was the last. Take a new one from `getColumns`
  // after columns were removed.
  CyListColumn(TListViewW* ListView, Integer Index) : _ListView(ListView), _ListColumnIndex(Index) {}

  // The image index is not taken over, as the columns have no images. With auto-sized columns the
  // width given to the last column is replaced at once by the room the others leave.
  void Read(const TyListColumnRecord& R) override {
    setCaptionW(R.Caption);
    setWidth(R.Width);
    setFormat(R.Format);
  }
  void Write(TyListColumnRecord& R) override {
    R.Caption = getCaptionW();
    R.ImageIndex = getImageIndex();
    R.Width = getWidth();
    R.Format = getFormat();
  }
  TAlignment getAlignment() override {
    switch (getFormat() & LVCFMT_JUSTIFYMASK) {
      case LVCFMT_LEFT:
        return taLeftJustify;
      case LVCFMT_RIGHT:
        return taRightJustify;
      case LVCFMT_CENTER:
        return taCenter;
      default:
        // Format 3 can come from a caller's setFormat: a catchable failure,
        // not the end of the process.
        RaiseAssertion(u"Windows/Controls/ListViewW_y.cpp", ListViewAlignmentLine);
    }
  }
  void setAlignment(TAlignment Value) override {
    // Just the justify bits are exchanged; flags such as the fixed width stay in the format.
    const Integer Bits = Value == taRightJustify ? LVCFMT_RIGHT : Value == taCenter ? LVCFMT_CENTER : LVCFMT_LEFT;
    setFormat((getFormat() & ~LVCFMT_JUSTIFYMASK) | Bits);
  }
  String getCaptionW() override { return Col().Text; }
  void setCaptionW(StringView Value) override {
    Col().Text = String(Value);
    Extra()->Invalidate();
  }
  bool getFixedWidth() override { return (getFormat() & LVCFMT_FIXED_WIDTH) != 0; }
  void setFixedWidth(bool Value) override {
    setFormat(Value ? getFormat() | LVCFMT_FIXED_WIDTH : getFormat() & ~LVCFMT_FIXED_WIDTH);
  }
  // The formats stand in a vector beside the header's columns, one per column in the same order,
  // and this index reaches into both. Code that adds or removes a column must change the two
  // together.
  Integer getFormat() override { return Extra()->ColumnFormats()[static_cast<size_t>(_ListColumnIndex)]; }
  void setFormat(Integer Value) override {
    // Without a column image list the image bits never stay.
    Value &= ~LVCFMT_IMAGE_BITS;
    // The format is kept twice: the whole word here, and its justification as the alignment the
    // tree paints with. A justification that is neither right nor centre, the value 3 included, is
    // mirrored as left.
    Extra()->ColumnFormats()[static_cast<size_t>(_ListColumnIndex)] = Value;
    const Integer J = Value & LVCFMT_JUSTIFYMASK;
    Col().Alignment = J == LVCFMT_RIGHT ? taRightJustify : J == LVCFMT_CENTER ? taCenter : taLeftJustify;
    Extra()->Invalidate();
  }
  Integer getImageIndex() override { return -1; }
  void setImageIndex(Integer) override {}
  Integer getIndex() override { return _ListColumnIndex; }
  Integer getWidth() override { return Col().Width; }
  void setWidth(Integer Value) override {
    // A negative width counts as 0. The auto-size pass then runs again, because the last column
    // has to give or take the difference: in a client area 500 wide with columns of 100, 200 and
    // 200, widening the first to 150 narrows the last to 150.
    Col().Width = std::max(0, Value);
    Extra()->Header().ColumnsChanged();
    Extra()->UpdateAutoSizeColumn();
    Extra()->UpdateScrollBars();
    Extra()->Invalidate();
  }

 private:
  TListViewExtra* Extra() { return _ListView->getListViewExtra(); }
  TVirtualTreeColumn& Col() { return Extra()->Header().Columns(_ListColumnIndex); }
  TListViewW* _ListView;
  Integer _ListColumnIndex;
};

}  // namespace

// --- The inner list ------------------------------------------------------------------------

TListViewExtra::TListViewExtra(TListViewW* Owner) : TVirtualStringTree(Owner), _Outer(Owner) {
  // A node carries one pointer, not the record itself. It stays null until `ItemRecord` makes the
  // record, which keeps a large virtual list small, and code that must not make records tests the
  // slot instead.
  NodeDataSize = sizeof(TyListItemRecord*);
  PaintOptions = toHideFocusRect | toHotTrack;
  SelectionOptions = toFullRowSelect;
  MiscOptions = toEditable;
  AutoOptions = toAutoScroll;
  Header().MainColumn = 0;
  Header().SetOptions(hoVisible);
  // A node without a record goes silently: there is nothing to report or free. Otherwise the owner
  // is told while the record still exists, so a handler can read the captions; the data reference
  // may already have been taken by `Clear` or `DeleteItems`. The range anchor is dropped with its
  // node so that a later Shift selection does not start from freed memory.
  OnFreeNode = [this](TVirtualStringTree* Tree, PVirtualNode Node) {
    if (!*GetNodeData<TyListItemRecord*>(Node)) return;
    _Outer->ListViewDeletionEvent(Node);
    if (_Anchor == Node) _Anchor = nullptr;
    FreeRecord(Tree, Node);
  };
  OnGetText = [this](TVirtualStringTree*, PVirtualNode Node, TColumnIndex Column, TVSTTextType, String& Text) {
    // A list without columns asks with a negative column; it gets the item's name, caption 0.
    Text = ItemCaption(Node, Column < 0 ? 0 : Column);
  };
  OnGetImageIndex = [this](TVirtualStringTree*, PVirtualNode Node, TVTImageKind Kind, TColumnIndex Column, bool&,
                           Integer& Image) {
    if (Kind == ikNormal && Column <= 0) Image = ItemRecord(Node).ImageIndex;
  };
  OnChange = [this](TVirtualStringTree*, PVirtualNode) { _Outer->ListViewSelectItemEvent(); };
  OnNodeClick = [this](TVirtualStringTree*, const THitInfo&) { _Outer->ListViewClickEvent(); };
  OnDblClick = [this](TVirtualStringTree*) { _Outer->ListViewDblClickEvent(); };
  // Info tips: every item may have one (OnInfoTip decides), whatever the
  // owner's hint setting.
  SetShowHint(true);
  // A placeholder: the handler of `CM_HINTSHOW` puts the item's own tip in its place or refuses
  // the hint.
  HintText() = u" ";
  OnHeaderClick = [this](TVTHeader*, TColumnIndex Column) {
    if (_Outer->_ColumnClick) _Outer->ListViewColumnClickEvent(Column);
  };
  // Sub-item columns and a read-only list are refused before the owner is asked, so `OnEditing`
  // cannot permit them.
  OnEditing = [this](TVirtualStringTree*, PVirtualNode Node, TColumnIndex Column, bool& Allowed) {
    Allowed = Column <= 0 && !_Outer->_ReadOnly;
    if (Allowed) _Outer->ListViewEditingEvent(Node, Allowed);
  };
  OnCreateEditor = [this](TVirtualStringTree*, PVirtualNode, TColumnIndex, Ref<IVTEditLink>& Link) {
    Link = NewEditLink<CyLabelEditLink>(_Outer->getColorGroup(), false, false);
  };
  // The owner sees the text before it is stored and may refuse it, which leaves the old name. Only
  // caption 0 is written and the pending mark is not touched, so the other captions can still be
  // made later.
  OnNewText = [this](TVirtualStringTree*, PVirtualNode Node, TColumnIndex, const String& Text) {
    bool Allow = true;
    _Outer->ListViewEditedEvent(Node, Text, Allow);
    if (!Allow) return;
    auto& C = ItemRecord(Node).Captions;
    if (C.empty()) C.resize(1);
    C[0] = Text;
  };
  // Check boxes: room before the caption, and the box drawn after the cell.
  OnBeforeCellPaint = [this](TVirtualStringTree*, TCanvas&, PVirtualNode, TColumnIndex Column, TVTCellPaintMode, TRect,
                             TRect& Content) {
    // The shift must equal the one `IconRect` adds for check boxes, or the icon rectangle no
    // longer matches where the tree draws the image.
    if (_Outer->_Checkboxes && Column <= 0) Content.Left += ListCheckBoxRoom;
  };
  OnAfterCellPaint = [this](TVirtualStringTree*, TCanvas& Canvas, PVirtualNode Node, TColumnIndex Column, TRect) {
    if (!_Outer->_Checkboxes || Column > 0) return;
    // The same rectangle `MouseDownCheck` tests, so the drawn box and the area that reacts to a
    // press coincide.
    const TRect B = CheckBoxRect(Node);
    ListFill(Canvas, B, _Outer->getNormalBackgroundColor());
    Canvas.Brush().setColor(_Outer->getNormalTextColor());
    Canvas.FrameRect(B);
    if (ItemRecord(Node).Checked) {
      Canvas.Pen().setColor(_Outer->getNormalTextColor());
      // The check mark is drawn twice, the second time one pixel lower, which makes its stroke two
      // pixels thick.
      for (Integer D = 0; D < 2; ++D) {
        Canvas.MoveTo(B.Left + 3, B.Top + 6 + D);
        Canvas.LineTo(B.Left + 5, B.Top + 8 + D);
        Canvas.LineTo(B.Left + 10, B.Top + 3 + D);
      }
    }
  };
  // Colour group B: the header items are painted here (button face, the
  // caption 7 pixels in, a one-pixel separator on the right).
  OnHeaderDrawQueryElements = [](TVTHeader*, THeaderPaintInfo& Info, THeaderPaintElements& Elements) {
    // Claims the drawing just where there is a column. The space past the last one stays with the
    // tree, and the routine below relies on that, as it reads `Info.Column` without a test.
    if (Info.Column) Elements = hpeBackground | hpeText;
  };
  OnAdvancedHeaderDraw = [this](TVTHeader*, THeaderPaintInfo& Info, THeaderPaintElements) {
    TCanvas& Canvas = *Info.TargetCanvas;
    const auto Group = _Outer->getColorManagerGroup();
    const TRect R = Info.PaintRectangle;
    ListFill(Canvas, R, Group->getBtnFaceColor());
    Canvas.Font().Assign(Font());
    Canvas.Font().setColor(Group->getBtnTextColor());
    ListTextOut(Canvas, TRect{R.Left + 7, R.Top, R.Right, R.Bottom}, Info.Column->Text);
    Canvas.Pen().setColor(Group->getWindowFrameColor());
    // `R.Right` lies outside the rectangle, so the last pixel column inside it is one to the left.
    Canvas.MoveTo(R.Right - 1, R.Top);
    Canvas.LineTo(R.Right - 1, R.Bottom);
  };
}

namespace {
// Releases the items' data in the order of its addresses: data made one
// after another lies side by side, so a large list frees memory while its
// neighbours are still in the caches instead of at random in the list's
// order.
void ReleaseInAddressOrder(std::vector<Ref<IyObject>>& Data) {
  // Pointers to unrelated objects are compared through `std::less`, which promises a total order
  // where the plain operator does not.
  std::sort(Data.begin(), Data.end(),
            [](const Ref<IyObject>& A, const Ref<IyObject>& B) { return std::less<>()(A.get(), B.get()); });
  // Cleared one by one from the front, because the order in which a vector destroys its elements
  // is not fixed. The vector keeps its length, now full of null references.
  for (Ref<IyObject>& D : Data) D = nullptr;
}

// What removed items leave: the data taken from them, their records and
// their nodes' memory, released together.
struct TyGoneItems {
  // Filled in one of two ways by `DeleteItems`: with the data alone, or with records that still
  // hold their data plus the nodes' memory, `Data` staying empty. In the second case deleting a
  // record is what releases its data.
  std::vector<Ref<IyObject>> Data;
  std::vector<TyListItemRecord*> Records;
  std::vector<void*> Nodes;
  void Release() noexcept {
    ReleaseInAddressOrder(Data);
    for (TyListItemRecord* R : Records) delete R;
    Records.clear();
    // The nodes are raw memory by now, already taken out of the tree, so no destructor runs for
    // them.
    for (void* N : Nodes) ::operator delete(N);
    Nodes.clear();
  }
};

// Releases Gone here, or on the release thread when Aside (nothing of it is
// reachable from the list any more).
void ReleaseGoneItems(std::unique_ptr<TyGoneItems> Gone, bool Aside) noexcept {
  // With nothing to release no job is handed to the other thread.
  if (!Aside || (Gone->Data.empty() && Gone->Records.empty() && Gone->Nodes.empty())) return Gone->Release();
  // Ownership passes to the job as a bare pointer, so the job itself has to delete the holder
  // after releasing its contents.
  ReleaseAside([P = Gone.release()] {
    P->Release();
    delete P;
  });
}
}  // namespace

// Static, so it can serve as the tree's free-node callback by itself once the outer control is
// gone. It raises no event.
void TListViewExtra::FreeRecord(TVirtualStringTree* Tree, PVirtualNode Node) {
  auto* Self = static_cast<TListViewExtra*>(Tree);
  auto** Slot = Tree->GetNodeData<TyListItemRecord*>(Node);
  std::vector<TyListItemRecord*>* Keep = Self->_FreedRecords;
  // A record is collected only while the vector has reserved room, so `push_back` never allocates
  // and cannot fail in the middle of a removal; a record beyond that is deleted on the spot.
  // Either way the slot is cleared, so it cannot be freed a second time.
  if (Keep && *Slot && Keep->size() < Keep->capacity()) Keep->push_back(*Slot);
  else delete *Slot;
  *Slot = nullptr;
}

// Removes the given items, or the whole content for null. Without `ReleaseDataAside` the data is
// released here before the nodes go; with it, records and node memory are collected during the
// removal and released together on the release thread.
void TListViewExtra::DeleteItems(const std::vector<TListItem*>* Items) {
  auto Gone = std::make_unique<TyGoneItems>();
  const size_t Count = Items ? Items->size() : static_cast<size_t>(ItemCount());
  if (ReleaseDataAside) {
    // The records keep their data and go aside with it and with the nodes'
    // memory: the removal touches no record beyond its slot.
    Gone->Records.reserve(Count);
    Gone->Nodes.reserve(Count);
    // From here on the tree's free-node path writes into vectors owned by `Gone`. These pointers
    // must be reset before `Gone` is handed on, which the guard below takes care of.
    _FreedRecords = &Gone->Records;
    FreedNodeMemory = &Gone->Nodes;
  } else {
    // The data goes first, in address order. Only items that were made
    // hold data (virtual items are made when reached).
    Gone->Data.reserve(Count);
    const auto Take = [&](TListItem* Item) {
      // The slot is read directly so that no record is made just to be deleted. Moving the
      // reference out leaves the record itself in place with its captions, and the node's removal
      // still raises the deletion event for it.
      if (auto* R = Item ? *GetNodeData<TyListItemRecord*>(Item) : nullptr; R && R->Data)
        Gone->Data.push_back(std::move(R->Data));
    };
    if (Items)
      for (TListItem* Item : *Items) Take(Item);
    else
      for (Integer I = 0; I < ItemCount(); ++I) Take(MadeChildAt(nullptr, static_cast<Cardinal>(I)));
    // The data is gone before the first node is removed, so a deletion handler in this mode finds
    // items without data. The holder was moved away, hence the new one.
    ReleaseGoneItems(std::move(Gone), false);
    Gone = std::make_unique<TyGoneItems>();
  }
  // Ends the collecting however the removal ends, also when it throws.
  struct TyStopCollecting {
    TListViewExtra* X;
    ~TyStopCollecting() {
      X->_FreedRecords = nullptr;
      X->FreedNodeMemory = nullptr;
    }
  };
  {
    // Lives in a block of its own, so that after a normal removal the collecting has stopped
    // before `Gone` leaves this thread.
    const TyStopCollecting Stop{this};
    try {
      if (Items) DeleteNodes(*Items);
      else Clear();
    } catch (...) {
      // What was collected up to the failure is already out of the tree and would have no owner;
      // it is released here, on this thread, before the error goes on.
      ReleaseGoneItems(std::move(Gone), false);
      throw;
    }
  }
  ReleaseGoneItems(std::move(Gone), ReleaseDataAside);
}

TListViewExtra::~TListViewExtra() noexcept {
  // The outer control is gone: nothing may reach it any more.
  OnChange = nullptr;
  // These callbacks call into `_Outer`. They are cleared before the edit is cancelled and the
  // nodes are freed, since both could still trigger them.
  OnNodeClick = nullptr;
  OnDblClick = nullptr;
  OnHeaderClick = nullptr;
  OnNewText = nullptr;
  if (IsEditing()) CancelEditNode();
  // Replaces the handler that reports to the outer control: the remaining items are freed without
  // a deletion event.
  OnFreeNode = FreeRecord;
  // The data of a closed window's snapshot goes first, then the items; with
  // ReleaseDataAside the snapshot goes to the release thread whole (its
  // caption routine, which may reach anything, goes here).
  if (_Snapshot && ReleaseDataAside) {
    _Snapshot->VirtualCaptions = nullptr;
    ReleaseAside([P = _Snapshot.release()] { delete P; });
  }
  // With `ReleaseDataAside` the snapshot was handed over above and `_Snapshot` is null, so nothing
  // is collected here.
  std::vector<Ref<IyObject>> Data;
  if (_Snapshot) {
    for (TyListItemRecord& R : _Snapshot->Items)
      if (R.Data) Data.push_back(std::move(R.Data));
    for (auto& [Index, R] : _Snapshot->VirtualItems)
      if (R.Data) Data.push_back(std::move(R.Data));
  }
  ReleaseInAddressOrder(Data);
  try {
    // The failure is swallowed because the destructor is `noexcept`: an exception leaving it would
    // end the process.
    DeleteItems(nullptr);
  } catch (...) {
    // The grid's own destructor frees what is left.
  }
}

// Makes the record on first need, so calling it is not a pure read: it decides whether the item
// later raises a deletion event. The record sits on the heap apart from the node, and the
// reference stays good until the item is freed.
TyListItemRecord& TListViewExtra::ItemRecord(TListItem* Item) {
  auto** Slot = GetNodeData<TyListItemRecord*>(Item);
  if (!*Slot) *Slot = new TyListItemRecord();
  return **Slot;
}

String TListViewExtra::ItemCaption(TListItem* Item, Integer Column) {
  String T;
  if (_VirtualCaptions) {
    // A virtual item's text comes from the caller's routine on each call, by the item's present
    // index; nothing is stored.
    T = _VirtualCaptions(static_cast<Integer>(Item->Index), Column);
  } else {
    // Asking for the name does not make pending captions, while another column does. That is what
    // lets code show or measure names without formatting the remaining columns. A column the item
    // has no caption for reads as empty.
    const auto& C = (Column == 0 ? ItemRecord(Item) : ItemRecordWithCaptions(Item)).Captions;
    if (Column >= 0 && static_cast<size_t>(Column) < C.size()) T = C[static_cast<size_t>(Column)];
  }
  // A caption ends at its first NUL, as the native text does.
  const size_t Nul = T.find(u'\0');
  if (Nul != String::npos) T.resize(Nul);
  return T;
}

TyListItemRecord& TListViewExtra::ItemRecordWithCaptions(TListItem* Item) {
  TyListItemRecord& R = ItemRecord(Item);
  if (R.CaptionsPending) {
    // Cleared before the routine runs, so a routine that reads this item's captions back does not
    // start itself again.
    R.CaptionsPending = false;
    if (OnMakeCaptions) OnMakeCaptions(Item, R);
  }
  return R;
}

TListItem* TListViewExtra::ItemAt(Integer Index) {
  // An index out of range gives null, which `getItem` passes on as a null wrapper.
  if (Index < 0 || Index >= ItemCount()) return nullptr;
  // Reaching a virtual item this way makes it. Loops that must not do so use `MadeChildAt`, as
  // `WriteData` does.
  return ChildAt(nullptr, static_cast<Cardinal>(Index));
}

void TListViewExtra::setAutoSizeColumns(bool Value) {
  _AutoSizeColumns = Value;
  UpdateAutoSizeColumn();
}

void TListViewExtra::UpdateAutoSizeColumn() {
  const Integer N = getColumnCount();
  // Without a window there is no client width to share out; `CreateWnd` calls this again once
  // there is one.
  if (!HandleAllocated() || !_AutoSizeColumns || N == 0) return;
  // In a client area 600 wide with columns of 200 and 150 before it, the last column gets 250. If
  // the others already take 700, the remainder of -100 becomes 0 and `_Stripped` records that the
  // column has no room.
  Integer Remaining = ClientRect().Right;
  for (Integer I = 0; I + 1 < N; ++I) Remaining -= Header().Columns(I).Width;
  Remaining = std::max(0, Remaining);
  _Stripped = Remaining == 0;
  auto& Last = Header().Columns(N - 1);
  // Repaints and recomputes the scroll bars just when the width really changes, so the many
  // callers of this method cost little.
  if (Last.Width != Remaining) {
    Last.Width = Remaining;
    Header().ColumnsChanged();
    UpdateScrollBars();
    Invalidate();
  }
}

void TListViewExtra::SetMultiSelect(bool Value) {
  // Kept twice on purpose of use: the tree reads its option, while the mouse and key handling of
  // the icon and list views tests `_MultiSelect`.
  _MultiSelect = Value;
  if (Value) SelectionOptions |= toMultiSelect;
  else SelectionOptions &= ~toMultiSelect;
}

// There is no early return for an unchanged style: `setShowColumnHeaders` passes the current one
// to have the header updated, and the style event is raised then too.
void TListViewExtra::SetViewStyle(TViewStyle Value) {
  _ViewStyle = Value;
  UpdateViewStyle();
  _Outer->ListViewViewStyleChangedEvent();
}

void TListViewExtra::UpdateViewStyle() {
  const bool Report = _ViewStyle == vsReport;
  // The header belongs to the report view; in the other views it is hidden whatever
  // `_ShowColumnHeaders` says.
  TVTHeaderOptions O = Header().Options() & ~hoVisible;
  if (Report && _Outer->_ShowColumnHeaders) O |= hoVisible;
  Header().SetOptions(O);
  // A scroll position does not carry over between views: `_LayoutTop` counts rows in the icon view
  // and columns in the list view, and the tree's offsets are separate from both. All start at the
  // beginning again.
  _LayoutTop = 0;
  if (!HandleAllocated()) return;
  SetOffsetX(0);
  SetOffsetY(0);
  UpdateAutoSizeColumn();
  UpdateScrollBars();
  Invalidate();
}

void TListViewExtra::CreateWnd() {
  TVirtualStringTree::CreateWnd();
  GetThemeRenderer()->SetWindowTheme(Handle(), _Outer->_UseExplorerTheme ? u"EXPLORER" : u"", nullptr);
  // The content is replayed before the two calls below, as they size the last column and the
  // scroll bars from the columns and items that exist.
  if (_Recreate) ReadData();
  UpdateAutoSizeColumn();
  UpdateViewStyle();
}

void TListViewExtra::DestroyWnd() {
  // `WriteData` reads the columns through the outer control, so a list whose owner is being
  // destroyed takes no snapshot; its destructor releases the content instead.
  if (HandleAllocated() && !OuterGone) {
    // An open editor refers to an item that `WriteData` is about to remove.
    if (IsEditing()) CancelEditNode();
    SetText(u"");
    _Recreate = true;
    WriteData();
  }
  TVirtualStringTree::DestroyWnd();
}

void TListViewExtra::WriteData() {
  auto Snapshot = std::make_unique<TySnapshot>();
  for (Integer C = 0; C < getColumnCount(); ++C) {
    TyListColumnRecord R;
    _Outer->getColumns(C)->Write(R);
    Snapshot->Columns.push_back(std::move(R));
  }
  if (_VirtualCaptions) {
    // Virtual items: the count and routine, and the records of the items
    // that were reached (no item is made here).
    Snapshot->VirtualCount = ItemCount();
    // Moving from a function object leaves its state unspecified, so it is set to null explicitly;
    // from here on the list no longer counts as virtual.
    Snapshot->VirtualCaptions = std::move(_VirtualCaptions);
    _VirtualCaptions = nullptr;
    for (Integer I = 0; I < ItemCount(); ++I) {
      TListItem* Item = MadeChildAt(nullptr, static_cast<Cardinal>(I));
      if (!Item || !*GetNodeData<TyListItemRecord*>(Item)) continue;
      // The record is copied, then the original gives up its data, so the reference that is left
      // is the snapshot's.
      TyListItemRecord R = ItemRecord(Item);
      R.Selected = Selected(Item);
      ItemRecord(Item).Data = nullptr;
      Snapshot->VirtualItems.emplace_back(I, std::move(R));
    }
  }
  if (!Snapshot->VirtualCaptions) Snapshot->Items.reserve(static_cast<size_t>(ItemCount()));
  // Skipped for a virtual list, whose reached records were saved above; otherwise it runs in index
  // order, which is the order `ReadData` appends in.
  for (Integer I = 0; I < ItemCount() && !Snapshot->VirtualCaptions; ++I) {
    // The record moves into the snapshot as it stands, data reference and
    // pending captions included: captions still to be made are made when
    // the replayed item is first read, so a window that goes with a large
    // list formats none of its unseen rows.
    TListItem* Item = ItemAt(I);
    TyListItemRecord& Own = ItemRecord(Item);
    TyListItemRecord R = std::move(Own);
    // A moved-from record has unspecified contents; a fresh one makes sure that the slot freed
    // below holds no data.
    Own = TyListItemRecord();
    R.Selected = Selected(Item);
    Snapshot->Items.push_back(std::move(R));
  }
  // Columns and items go without events: nothing is released but the
  // (now empty) slots.
  auto Saved = std::move(OnFreeNode);
  // The usual handler would report each item as deleted although it comes back in the new window.
  // It is put back both after a failure and on the normal path.
  OnFreeNode = [](TVirtualStringTree* Tree, PVirtualNode Node) {
    auto** Slot = Tree->GetNodeData<TyListItemRecord*>(Node);
    delete *Slot;
    *Slot = nullptr;
  };
  try {
    Clear();
  } catch (...) {
    OnFreeNode = std::move(Saved);
    throw;
  }
  OnFreeNode = std::move(Saved);
  Header().ClearColumns();
  // Cleared together with the columns, because the two are indexed in step.
  _Formats.clear();
  _Snapshot = std::move(Snapshot);
}

void TListViewExtra::ReadData() {
  if (!_Snapshot) return;
  // Taken out of the member first, so a second call finds nothing and cannot insert the items
  // twice.
  const auto Snapshot = std::move(_Snapshot);
  // Columns come first and through the public insert, which also fills the format vector; `Read`
  // then replaces the default width and format.
  for (const auto& R : Snapshot->Columns) _Outer->InsertColumnAtEnd()->Read(R);
  BeginUpdate();
  try {
    if (Snapshot->VirtualCaptions) {
      // This clears the list before setting the count, so the saved records must be applied after
      // it. For a virtual snapshot `Items` is empty and the loop below does nothing.
      _Outer->setVirtualItems(Snapshot->VirtualCount, std::move(Snapshot->VirtualCaptions));
      for (const auto& [I, R] : Snapshot->VirtualItems) _Outer->WrapItem(ItemAt(I))->Read(R);
    }
    for (const auto& R : Snapshot->Items) _Outer->InsertBefore(nullptr)->Read(R);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// --- Geometry ------------------------------------------------------------------------------

TRect TListViewExtra::GetItemRowRect(TListItem* Item) {
  // The tree's rectangle is widened to the control's full width, so filling or hit-testing a row
  // also covers the space right of the last column.
  TRect R = GetDisplayRect(Item, NoColumn, false);
  R.Left = 0;
  R.Right = Width();
  return R;
}

TRect TListViewExtra::GetCellRect(TListItem* Item, Integer Column) {
  const TRect B = GetDisplayRect(Item, Column, false);
  // Column 0 is taken from the control's left edge instead of from where the tree starts its text.
  // Then a pixel is left free: with a cell at 100..200 by 20..38 in column 1, grid lines give
  // 101..200 by 20..37, and no grid lines give 100..199 by 20..38.
  TRect R = Column == 0 ? TRect{0, B.Top, B.Right, B.Bottom} : B;
  if (_Outer->_GridLines) {
    R.Bottom -= 1;
    if (Column > 0) R.Left += 1;
  } else {
    R.Right -= 1;
  }
  return R;
}

TRect TListViewExtra::CheckBoxRect(TListItem* Item) {
  // A list without columns has no cell 0, so the whole node's rectangle is used. The box is
  // centred: in a row 19 high it starts (19 - 13) / 2 = 3 pixels down.
  const TRect Row = GetDisplayRect(Item, getColumnCount() > 0 ? 0 : NoColumn, false);
  const Integer Top = Row.Top + (Row.Bottom - Row.Top - ListCheckBoxSize) / 2;
  return TRect{Row.Left + 3, Top, Row.Left + 3 + ListCheckBoxSize, Top + ListCheckBoxSize};
}

// Tells where the item's image belongs, for the painting here and for an owner drawing its own
// images. `LayoutSize` matters in the icon and list views and must come from `LayoutCellSize`; the
// report view ignores it. The offsets repeat those of `PaintLayout` and `DrawReportItem` and have
// to change with them.
TRect TListViewExtra::IconRect(TListItem* Item, TSize LayoutSize) {
  if (!Item) return TRect{};
  TCustomImageList* List = _ViewStyle == vsIcon ? _Outer->_LargeImages : Images;
  if (_ViewStyle != vsReport) {
    const TRect Cell = LayoutCell(static_cast<Integer>(Item->Index), LayoutSize);
    if (_ViewStyle == vsIcon) {
      // Without a large image list an image of 32 by 32 is assumed. In a cell 76 wide that puts it
      // (76 - 32) / 2 = 22 pixels in and 4 pixels down.
      const Integer IW = List ? List->getWidth() : 32, IH = List ? List->getHeight() : 32;
      const Integer X = Cell.Left + (Cell.Right - Cell.Left - IW) / 2;
      return TRect{X, Cell.Top + 4, X + IW, Cell.Top + 4 + IH};
    }
    // No image list means no image size: the result is an empty rectangle at the place the image
    // would start.
    if (!List) return TRect{Cell.Left + 3, Cell.Top, Cell.Left + 3, Cell.Top};
    const Integer Y = Cell.Top + (Cell.Bottom - Cell.Top - List->getHeight()) / 2;
    return TRect{Cell.Left + 3, Y, Cell.Left + 3 + List->getWidth(), Y + List->getHeight()};
  }
  TRect Cell;
  Integer Left;
  if (OwnReportPainting()) {
    Cell = GetCellRect(Item, 0);
    // The same 6 pixels `DrawReportItem` leaves before the image.
    Left = Cell.Left + 6;
  } else {
    // The grid's main cell starts after the indent and the image.
    Cell = GetDisplayRect(Item, getColumnCount() > 0 ? 0 : NoColumn, false);
    // Hence the step back over the image and its 2-pixel gap, and forward again past the check
    // box. With 16-pixel images and a cell starting at 20 the image is at 2, or at 20 with check
    // boxes.
    Left = Cell.Left - (Images ? Images->getWidth() + 2 : 0) + (_Outer->_Checkboxes ? ListCheckBoxRoom : 0);
  }
  if (!List) return TRect{Left, Cell.Top, Left, Cell.Top};
  const Integer Y = Cell.Top + (Cell.Bottom - Cell.Top - List->getHeight()) / 2;
  return TRect{Left, Y, Left + List->getWidth(), Y + List->getHeight()};
}

void TListViewExtra::VisibleItemRange(Integer& First, Integer& Last, TSize S) {
  // An empty list gives 0 and -1, so a loop from First up to and including Last does not run.
  First = 0;
  Last = -1;
  if (ItemCount() == 0) return;
  const TRect Client = ClientRect();
  if (_ViewStyle == vsReport) {
    PVirtualNode Top = GetNodeAtOffset(OffsetY());
    First = Top ? static_cast<Integer>(Top->Index) : 0;
    // The extra row covers one cut off at the bottom. With rows 18 high in 200 pixels and item 5
    // on top, 200 / 18 = 11, so the range is 5 to 17, or ends at the last item if that comes
    // sooner.
    Last = std::min(First + RowsHeight() / std::max(1, DefaultNodeHeight()) + 1, ItemCount() - 1);
    return;
  }
  // A size of zero would divide by zero below.
  S.cx = std::max(1, S.cx);
  S.cy = std::max(1, S.cy);
  if (_ViewStyle == vsList) {
    // Items fill a column before the next one starts. For a client area of 300 by 100, cells of
    // 120 by 20 and `_LayoutTop` 2, there are 5 rows, First is 10 and Last is 10 + 5 * 3 - 1 = 24;
    // the third column is the one partly in view.
    const Integer Rows = std::max(1, Client.Bottom / S.cy);
    First = _LayoutTop * Rows;
    Last = std::min(First + Rows * (Client.Right / S.cx + 1) - 1, ItemCount() - 1);
  } else {
    const Integer Cols = std::max(1, Client.Right / S.cx);
    First = _LayoutTop * Cols;
    Last = std::min(First + Cols * (Client.Bottom / S.cy + 1) - 1, ItemCount() - 1);
  }
}

bool TListViewExtra::OwnReportPainting() {
  // Painting and `IconRect` both ask here which of the two report painters is at work, so image
  // positions follow the painter in use.
  return _ViewStyle == vsReport && !_Outer->_UseExplorerTheme && !_Outer->_Checkboxes;
}

TSize TListViewExtra::LayoutCellSize() {
  TCanvas Canvas;
  // A negative font height is the character height without its leading, so 3 pixels are added to
  // get a line: -12 gives 15. A positive one already is the line height.
  const Integer TH = std::max(1, Font().getHeight() < 0 ? -Font().getHeight() + 3 : Font().getHeight());
  if (_ViewStyle == vsIcon) {
    const Integer Image = _Outer->_LargeImages ? _Outer->_LargeImages->getHeight() : 32;
    // Room for the image and two text lines: a 32-pixel image and lines of 15 give a cell 76 wide
    // and 32 + 8 + 30 = 70 high.
    return TSize{76, Image + 8 + 2 * TH};
  }
  const Integer Image = Images ? Images->getWidth() : 16;
  Integer Widest = 0;
  {
    // Measured with the window's DC through a throwaway canvas.
    HDC DC = GetDC(Handle());
    Canvas.setHandle(DC);
    Canvas.Font().Assign(Font());
    // Walks the caption of every item, so in the list view the cost grows with the list, and
    // virtual items are made on the way. Measure once and pass the size on instead of calling this
    // in a loop.
    for (Integer I = 0; I < ItemCount(); ++I) {
      const String C = ItemCaption(ItemAt(I), 0);
      if (!C.empty()) Widest = std::max(Widest, Canvas.TextWidth(C));
    }
    // The canvas must let go of the DC before it is released.
    Canvas.setHandle(nullptr);
    ReleaseDC(Handle(), DC);
  }
  // Very long names do not widen the cells beyond 260 pixels of text. A widest name of 100 with
  // 16-pixel images and lines of 15 gives 130 by 20.
  return TSize{std::min(Widest, 260) + Image + 14, std::max(TH, Images ? Images->getHeight() : 16) + 4};
}

// Measures anew on each call; a loop should take the overload with a size.
TRect TListViewExtra::LayoutCell(Integer Index) { return LayoutCell(Index, LayoutCellSize()); }

// Client coordinates of the item's cell, shifted by the scroll position, so cells scrolled away
// get negative ones. In the list view with 5 rows, cells of 130 by 20 and `_LayoutTop` 1, item 13
// is in column 2, row 3, and starts at 130, 60.
TRect TListViewExtra::LayoutCell(Integer Index, TSize S) {
  const TRect Client = ClientRect();
  if (_ViewStyle == vsList) {
    const Integer Rows = std::max(1, Client.Bottom / S.cy);
    const Integer X = (Index / Rows - _LayoutTop) * S.cx, Y = (Index % Rows) * S.cy;
    return TRect{X, Y, X + S.cx, Y + S.cy};
  }
  const Integer Cols = std::max(1, Client.Right / S.cx);
  const Integer X = (Index % Cols) * S.cx, Y = (Index / Cols - _LayoutTop) * S.cy;
  return TRect{X, Y, X + S.cx, Y + S.cy};
}

TListItem* TListViewExtra::LayoutItemAt(Integer X, Integer Y) {
  // The reverse of `LayoutCell`, and it must divide the area the same way.
  const TSize S = LayoutCellSize();
  const TRect Client = ClientRect();
  if (X < 0 || Y < 0 || X >= Client.Right || Y >= Client.Bottom) return nullptr;
  Integer Index;
  if (_ViewStyle == vsList) {
    const Integer Rows = std::max(1, Client.Bottom / S.cy);
    // The strip below the last full row belongs to no item. With 110 pixels and cells 20 high
    // there are 5 rows; y = 105 would give row 5 and so wrongly reach the first item of the next
    // column.
    if (Y / S.cy >= Rows) return nullptr;
    Index = (X / S.cx + _LayoutTop) * Rows + Y / S.cy;
  } else {
    const Integer Cols = std::max(1, Client.Right / S.cx);
    if (X / S.cx >= Cols) return nullptr;
    Index = (Y / S.cy + _LayoutTop) * Cols + X / S.cx;
  }
  // A cell past the last item gives an index out of range, which `ItemAt` turns into null.
  return ItemAt(Index);
}

// --- Painting ------------------------------------------------------------------------------

void TListViewExtra::DrawReportItem(TCanvas& Canvas, TListItem* Item) {
  TListViewW* O = _Outer;
  const bool Sel = Selected(Item);
  // Focus in a child, such as the name editor, counts too, so the selection keeps its strong
  // colours during an edit.
  const bool HasFocus = Focused() || ContainsFocus();
  const bool Editing = O->getIsEditing();
  const TRect Row = GetItemRowRect(Item);
  TColor Back, Text;
  if (Sel) {
    const bool Strong = HasFocus || Editing;
    Back = Strong ? O->getFocusedSelectionBackgroundColor() : O->getUnfocusedSelectionBackgroundColor();
    Text = Strong ? O->getFocusedSelectionTextColor() : O->getUnfocusedSelectionTextColor();
  } else {
    TPoint Mouse;
    GetCursorPos(&Mouse);
    // The pointer's position is read at each paint; no hot item is remembered for the report view.
    const bool Hot = ListInside(Row, ScreenToClient(Mouse));
    Back = Hot ? O->getHotBackgroundColor() : O->getNormalBackgroundColor();
    Text = Hot ? O->getHotTextColor() : O->getNormalTextColor();
  }
  Canvas.Font().Assign(Font());
  Canvas.Font().setColor(Text);
  ListFill(Canvas, Row, Back);
  const Ref<IyListItem> Wrapper = O->WrapItem(Item);
  for (Integer C = 0; C < getColumnCount(); ++C) {
    TRect Cell = GetCellRect(Item, C);
    ListFill(Canvas, Cell, Back);
    Cell.Left += 6;
    if (C == 0 && Images) {
      const Integer ImageTop = Cell.Top + (Cell.Bottom - Cell.Top - Images->getHeight()) / 2;
      const Integer Image = ItemRecord(Item).ImageIndex;
      if (Image >= 0) Images->Draw(Canvas, Cell.Left, ImageTop, Image, true);
      // The image's room is left free even for an item without one, so the names of all items
      // start at the same place.
      Cell.Left += Images->getWidth() + 5;
    }
    // The editor stands over the name of the selected item, so its text is not drawn underneath.
    if (C == 0 && Sel && Editing) continue;
    // The owner's routine gets a cell whose background and, in column 0, image are already
    // painted; clearing `DefaultDraw` suppresses the caption alone.
    bool DefaultDraw = true;
    TCustomDrawState State = (HasFocus ? cdsFocused : 0) | (Sel ? cdsSelected : 0);
    if (C == 0) {
      if (O->OnCustomDrawItem) O->OnCustomDrawItem(O, Canvas, Wrapper.get(), State, DefaultDraw);
    } else if (O->OnCustomDrawSubItem) {
      O->OnCustomDrawSubItem(O, Canvas, Wrapper.get(), C, State, DefaultDraw);
    }
    if (DefaultDraw) {
      // The colour is set again for each cell, because a custom draw routine may have changed the
      // canvas's font.
      Canvas.Font().setColor(Text);
      ListTextOut(Canvas, Cell, Wrapper->getCaptionW(C));
    }
  }
}

void TListViewExtra::PaintReport(HDC DC, const TRect& Clip) {
  // The grid paints the header (and its rows, painted over below).
  PaintTree(DC, Clip);
  TCanvas Canvas(DC);
  const TRect Client = ClientRect();
  const TRect Rows{Client.Left, RowsTop(), Client.Right, Client.Bottom};
  const TyClipState Saved = SaveClip(DC);
  // Keeps the header that was just painted out of reach of the fill and of rows partly scrolled
  // above the top edge.
  IntersectClipRect(DC, Rows.Left, Rows.Top, Rows.Right, Rows.Bottom);
  ListFill(Canvas, Rows, _Outer->getNormalBackgroundColor());
  if (ItemCount() > 0) {
    const Integer First = static_cast<Integer>(GetNodeAtOffset(OffsetY()) ? GetNodeAtOffset(OffsetY())->Index : 0);
    const Integer PerPage = RowsHeight() / std::max(1, DefaultNodeHeight());
    // One row more than fits whole, for the one cut off at the bottom; the end of the list limits
    // it.
    const Integer Last = std::min(First + PerPage, ItemCount() - 1);
    for (Integer I = First; I <= Last; ++I) DrawReportItem(Canvas, ItemAt(I));
  }
  RestoreClip(DC, Saved);
  // The DC belongs to the caller, so the canvas gives it up before it is destroyed.
  Canvas.setHandle(nullptr);
}

void TListViewExtra::PaintLayout(HDC DC, const TRect&) {
  TListViewW* O = _Outer;
  TCanvas Canvas(DC);
  const TRect Client = ClientRect();
  ListFill(Canvas, Client, O->getNormalBackgroundColor());
  const bool HasFocus = Focused() || ContainsFocus();
  TPoint Mouse;
  GetCursorPos(&Mouse);
  Mouse = ScreenToClient(Mouse);
  TCustomImageList* List = _ViewStyle == vsIcon ? O->_LargeImages : Images;
  Canvas.Font().Assign(Font());
  // One measure for the whole paint: the cell size walks every caption.
  const TSize CellSize = LayoutCellSize();
  for (Integer I = 0; I < ItemCount(); ++I) {
    const TRect Cell = LayoutCell(I, CellSize);
    // Cells scrolled off above or to the left come first in index order and are passed over until
    // the visible ones begin.
    if (Cell.Bottom <= 0 || Cell.Right <= 0) continue;
    // In the list view columns only move right with the index, in the icon view rows only move
    // down, so the first cell past that edge ends the loop.
    if ((_ViewStyle == vsList && Cell.Left >= Client.Right) || (_ViewStyle != vsList && Cell.Top >= Client.Bottom))
      break;
    if (Cell.Left >= Client.Right || Cell.Top >= Client.Bottom) continue;
    TListItem* Item = ItemAt(I);
    const auto& R = ItemRecord(Item);
    const bool Sel = Selected(Item);
    TColor Back = O->getNormalBackgroundColor(), Text = O->getNormalTextColor();
    if (Sel) {
      Back = HasFocus ? O->getFocusedSelectionBackgroundColor() : O->getUnfocusedSelectionBackgroundColor();
      Text = HasFocus ? O->getFocusedSelectionTextColor() : O->getUnfocusedSelectionTextColor();
    } else if (ListInside(Cell, Mouse)) {
      Back = O->getHotBackgroundColor();
      Text = O->getHotTextColor();
    }
    // The fill stays one pixel inside the cell, which leaves a gap between neighbouring selected
    // items.
    ListFill(Canvas, TRect{Cell.Left + 1, Cell.Top + 1, Cell.Right - 1, Cell.Bottom - 1}, Back);
    Canvas.Font().setColor(Text);
    // The name is cut at its first NUL as in `ItemCaption`; without one the search gives `npos`
    // and the whole name is kept.
    const String Caption = R.Captions.empty() ? String() : R.Captions[0].substr(0, R.Captions[0].find(u'\0'));
    if (_ViewStyle == vsIcon) {
      const Integer IW = List ? List->getWidth() : 32, IH = List ? List->getHeight() : 32;
      if (List && R.ImageIndex >= 0)
        List->Draw(Canvas, Cell.Left + (Cell.Right - Cell.Left - IW) / 2, Cell.Top + 4, R.ImageIndex, true);
      ListTextOut(Canvas, TRect{Cell.Left + 3, Cell.Top + IH + 6, Cell.Right - 3, Cell.Bottom - 2}, Caption);
    } else {
      Integer X = Cell.Left + 3;
      if (List) {
        if (R.ImageIndex >= 0)
          List->Draw(Canvas, X, Cell.Top + (Cell.Bottom - Cell.Top - List->getHeight()) / 2, R.ImageIndex, true);
        X += List->getWidth() + 4;
      }
      ListTextOut(Canvas, TRect{X, Cell.Top, Cell.Right - 3, Cell.Bottom}, Caption);
    }
  }
  Canvas.setHandle(nullptr);
}

void TListViewExtra::UpdateScrollBars() {
  if (_ViewStyle == vsReport || !HandleAllocated()) {
    TVirtualStringTree::UpdateScrollBars();
    return;
  }
  // During an update nothing is computed: measuring the cells walks every caption, and doing so
  // after each insert would make filling a list quadratic.
  if (UpdateCount() > 0) return;
  // The own layouts scroll by rows (icons) or columns (list).
  const TSize S = LayoutCellSize();
  const TRect Client = ClientRect();
  TScrollInfo V, H;
  V.fMask = H.fMask = SIF_ALL;
  if (_ViewStyle == vsList) {
    const Integer Rows = std::max(1, Client.Bottom / S.cy);
    // Rounded up so that a partly filled column counts: 12 items in 5 rows give (12 + 4) / 5 = 3
    // columns, and positions run from 0 to 2.
    const Integer Columns = (ItemCount() + Rows - 1) / Rows;
    H.nMax = std::max(0, Columns - 1);
    H.nPage = static_cast<uint32_t>(std::max(1, Client.Right / S.cx));
    H.nPos = _LayoutTop;
  } else {
    const Integer Cols = std::max(1, Client.Right / S.cx);
    const Integer Rows = (ItemCount() + Cols - 1) / Cols;
    V.nMax = std::max(0, Rows - 1);
    V.nPage = static_cast<uint32_t>(std::max(1, Client.Bottom / S.cy));
    V.nPos = _LayoutTop;
  }
  SetScrollInfo(Handle(), SB_VERT, V, 1);
  SetScrollInfo(Handle(), SB_HORZ, H, 1);
}

// --- Input ---------------------------------------------------------------------------------

bool TListViewExtra::AskSelecting(TListItem* Item) {
  // Starts as permission, so a list without a handler allows every selection.
  bool Allow = true;
  _Outer->ListViewSelectingEvent(Item, Allow);
  return Allow;
}

bool TListViewExtra::MouseDownCheck(Integer X, Integer Y) {
  if (!_Outer->_Checkboxes || _ViewStyle != vsReport) return false;
  const THitInfo H = GetHitTestInfoAt(X, Y);
  if (!H.HitNode || (H.HitPositions & hiOnHeader)) return false;
  if (!ListInside(CheckBoxRect(H.HitNode), TPoint{X, Y})) return false;
  // The press is used up even if the owner refuses the change, because `setChecked` asks by
  // itself. The selection stays as it is.
  _Outer->WrapItem(H.HitNode)->setChecked(!ItemRecord(H.HitNode).Checked);
  return true;
}

bool TListViewExtra::LayoutMouseDown(Integer X, Integer Y, TShiftState Shift, bool Double) {
  if (CanFocus() && !Focused()) SetFocus();
  TListItem* Item = LayoutItemAt(X, Y);
  if (Double) {
    // The selection is left alone: the first press of the double click has already dealt with it.
    if (Item) _Outer->ListViewDblClickEvent();
    return true;
  }
  if (!Item) {
    // A press on empty space clears the selection, unless Ctrl or Shift shows that it is being
    // extended.
    if (!(Shift & (ssCtrl | ssShift))) ClearSelection();
    return true;
  }
  // The item under the pointer alone is asked, also when Shift selects a whole range.
  if (!AskSelecting(Item)) return true;
  if (_MultiSelect && (Shift & ssCtrl)) {
    SetSelected(Item, !Selected(Item));
    _Anchor = Item;
  } else if (_MultiSelect && (Shift & ssShift) && _Anchor) {
    // The anchor does not move here, so the next Shift click spans from the same item: with the
    // anchor at 3, a click on 7 selects 3 to 7 and one on 1 after it selects 1 to 3.
    const Integer A = static_cast<Integer>(_Anchor->Index), B = static_cast<Integer>(Item->Index);
    ClearSelection();
    for (Integer I = std::min(A, B); I <= std::max(A, B); ++I) SetSelected(ItemAt(I), true);
  } else {
    // Pressing the one item that is already selected changes nothing, so no selection change is
    // raised for it.
    if (!Selected(Item) || SelectedCount() > 1) {
      ClearSelection();
      SetSelected(Item, true);
    }
    _Anchor = Item;
  }
  SetFocusedNode(Item);
  _Outer->ListViewClickEvent();
  return true;
}

void TListViewExtra::LayoutKeyDown(WORD Key, TShiftState Shift) {
  const Integer Count = ItemCount();
  if (Count == 0) return;
  const TSize S = LayoutCellSize();
  const TRect Client = ClientRect();
  // How many items lie between neighbours across the flow: a column's rows in the list view, a
  // row's columns in the icon view. The arrow along the flow moves by 1, the other by this step.
  const Integer Step = _ViewStyle == vsList ? std::max(1, Client.Bottom / S.cy) : std::max(1, Client.Right / S.cx);
  const bool ListFlow = _ViewStyle == vsList;
  // With nothing focused the start is -1, so a move forward by one reaches item 0.
  const Integer From = FocusedNode() ? static_cast<Integer>(FocusedNode()->Index) : -1;
  Integer To = From;
  switch (Key) {
    case VK_LEFT:
      To = From - (ListFlow ? Step : 1);
      break;
    case VK_RIGHT:
      To = From + (ListFlow ? Step : 1);
      break;
    case VK_UP:
      To = From - (ListFlow ? 1 : Step);
      break;
    case VK_DOWN:
      To = From + (ListFlow ? 1 : Step);
      break;
    case VK_HOME:
      To = 0;
      break;
    case VK_END:
      To = Count - 1;
      break;
    default:
      return;
  }
  // A move past either end stops at the first or last item: from 10 of 12 items, a step of 5 would
  // give 15 and lands on 11.
  To = std::clamp(To, 0, Count - 1);
  TListItem* Item = ItemAt(To);
  if (!AskSelecting(Item)) return;
  if (_MultiSelect && (Shift & ssShift)) {
    // The first Shift move fixes the anchor at the item the move started from, and further ones
    // extend from there.
    if (!_Anchor) _Anchor = From >= 0 ? ItemAt(From) : Item;
    const Integer A = static_cast<Integer>(_Anchor->Index);
    ClearSelection();
    for (Integer I = std::min(A, To); I <= std::max(A, To); ++I) SetSelected(ItemAt(I), true);
  } else {
    ClearSelection();
    SetSelected(Item, true);
    _Anchor = Item;
  }
  SetFocusedNode(Item);
  // Keep the focused item in view.
  const TRect Cell = LayoutCell(To);
  const Integer Unit = ListFlow ? S.cx : S.cy;
  const Integer Page = std::max(1, (ListFlow ? Client.Right : Client.Bottom) / Unit);
  // The cell's position already has the scroll position taken off, so it is added back to get the
  // line counted from the start of the list.
  const Integer Line = ListFlow ? (Cell.Left / Unit + _LayoutTop) : (Cell.Top / Unit + _LayoutTop);
  if (Line < _LayoutTop) _LayoutTop = Line;
  else if (Line >= _LayoutTop + Page) _LayoutTop = Line - Page + 1;
  UpdateScrollBars();
  Invalidate();
}

void TListViewExtra::KeyDown(WORD Key, TShiftState Shift) {
  // Ctrl+Space is not taken here and goes on to the view's own key handling.
  if (Key == VK_SPACE && _Outer->_Checkboxes && FocusedNode() && !(Shift & ssCtrl)) {
    _Outer->WrapItem(FocusedNode())->setChecked(!ItemRecord(FocusedNode()).Checked);
    return;
  }
  if (_ViewStyle != vsReport) {
    LayoutKeyDown(Key, Shift);
    return;
  }
  // A move that would change the selection asks the item it reaches.
  switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END: {
      PVirtualNode F = FocusedNode();
      PVirtualNode Target = nullptr;
      if (Key == VK_UP) Target = F ? GetPreviousVisible(F) : GetFirstVisible();
      else if (Key == VK_DOWN) Target = F ? GetNextVisible(F) : GetFirstVisible();
      else if (Key == VK_HOME) Target = GetFirstVisible();
      else if (Key == VK_END) Target = GetLastVisible();
      // At either end there may be no item to move to; then nobody is asked and the tree handles
      // the key. A refusal drops the key before the tree can move the selection.
      if (Target && !AskSelecting(Target)) return;
      break;
    }
    default:
      break;
  }
  TVirtualStringTree::KeyDown(Key, Shift);
}

void TListViewExtra::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_PAINT: {
      TPaintStruct PS;
      HDC Own = BeginPaint(Handle(), PS);
      // A DC passed in the message is painted instead of the window's own, and then the whole
      // client area counts as dirty. `BeginPaint` still runs, as it is what marks the window as
      // painted.
      HDC DC = M.WParam ? reinterpret_cast<HDC>(M.WParam) : Own;
      const TRect Clip = M.WParam ? ClientRect() : PS.Paint;
      if (_ViewStyle != vsReport) {
        PaintLayout(DC, Clip);
      } else if (OwnReportPainting()) {
        PaintReport(DC, Clip);
      } else {
        // The grid paints (check boxes, explorer theme); the owner is told
        // first.
        bool DefaultDraw = true;
        {
          TCanvas Canvas(DC);
          if (_Outer->OnCustomDraw) _Outer->OnCustomDraw(_Outer, Canvas, ClientRect(), DefaultDraw);
          Canvas.setHandle(nullptr);
        }
        PaintTree(DC, Clip);
      }
      // Comes after all three painters, so what the owner draws here lies on top of the finished
      // list.
      if (_Outer->OnPaintImages) _Outer->OnPaintImages(_Outer, DC, Clip);
      EndPaint(Handle(), PS);
      return;
    }
    case WM_GETDLGCODE:
      TVirtualStringTree::WndProc(M);
      // Without this, keys such as Enter and Escape could be taken as dialog keys before the
      // editor sees them.
      if (IsEditing()) M.Result |= DLGC_WANTALLKEYS;
      return;
    case CM_HINTSHOW: {
      // The info tip of the item under the pointer, kept while the pointer
      // stays on that item's row or cell; nothing there, or no tip: none.
      auto* Info = reinterpret_cast<THintInfo*>(M.LParam);
      // A result of 1 refuses the hint, so each early return below means no tip; it becomes 0 once
      // there is a text to show.
      M.Result = 1;
      if (!Info || IsEditing()) return;
      const TPoint P = Info->CursorPos;
      TListItem* Item = nullptr;
      TRect Area;
      if (_ViewStyle != vsReport) {
        Item = LayoutItemAt(P.X, P.Y);
        if (Item) Area = LayoutCell(static_cast<Integer>(Item->Index));
      } else {
        const THitInfo H = GetHitTestInfoAt(P.X, P.Y);
        if (H.HitNode && !(H.HitPositions & hiOnHeader)) {
          Item = H.HitNode;
          Area = GetItemRowRect(Item);
        }
      }
      if (!Item) return;
      String Tip;
      _Outer->ListViewInfoTipEvent(Item, Tip);
      if (Tip.empty()) return;
      Info->HintStr = Tip;
      Info->CursorRect = Area;
      M.Result = 0;
      return;
    }
    case WM_KEYDOWN:
      if (M.WParam == VK_RETURN && !IsEditing()) {
        _Outer->ListViewDblClickEvent();
        return;
      }
      break;
    case WM_CHAR:
      // The character that follows a Return already handled as a key press is swallowed here.
      if (M.WParam == 13) return;
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      const Integer X = SignedLo(M.LParam), Y = SignedHi(M.LParam);
      const TShiftState Shift = KeyboardStateToShiftState();
      // A double click may close the list's owner: it is announced first.
      // A single press is announced after it acted (selected the item under
      // it), so a drag starting there carries what the user pressed on.
      if (M.Msg == WM_LBUTTONDBLCLK && _Outer->OnMouseDown) _Outer->OnMouseDown(_Outer, mbLeft, Shift, X, Y);
      const auto Pressed = [&] {
        if (M.Msg == WM_LBUTTONDOWN && _Outer->OnMouseDown) _Outer->OnMouseDown(_Outer, mbLeft, Shift, X, Y);
      };
      if (_ViewStyle != vsReport) {
        LayoutMouseDown(X, Y, Shift, M.Msg == WM_LBUTTONDBLCLK);
        Pressed();
        return;
      }
      if (M.Msg == WM_LBUTTONDOWN) {
        // A press on a check box ends here: it neither selects the item nor raises `OnMouseDown`.
        if (MouseDownCheck(X, Y)) return;
        const THitInfo H = GetHitTestInfoAt(X, Y);
        // The tree must not see a press on a refused item, since it would select it. The focus and
        // the announcement, which the normal path would have brought, are made up for here.
        if (H.HitNode && !(H.HitPositions & hiOnHeader) && !AskSelecting(H.HitNode)) {
          if (CanFocus() && !Focused()) SetFocus();
          Pressed();
          return;
        }
      }
      TVirtualStringTree::WndProc(M);
      Pressed();
      return;
    }
    case WM_LBUTTONUP:
      if (_Outer->OnMouseUp)
        _Outer->OnMouseUp(_Outer, mbLeft, KeyboardStateToShiftState(), SignedLo(M.LParam), SignedHi(M.LParam));
      break;
    case WM_CONTEXTMENU: {
      // The menu of the list or of its nearest parent that has one, at the
      // pointer (a keyboard request, -1 -1: at the list's top-left corner);
      // the list takes the focus first, so the menu's items see it focused.
      for (TWinControl* C = this; C; C = C->Parent()) {
        TPopupMenu* Menu = C->PopupMenu();
        if (!Menu) continue;
        if (CanFocus() && !Focused()) SetFocus();
        TPoint P{SignedLo(M.LParam), SignedHi(M.LParam)};
        if (P.X == -1 && P.Y == -1) P = ClientToScreen(TPoint{0, 0});
        Menu->Popup(P.X, P.Y);
        return;
      }
      break;
    }
    case WM_MOUSEMOVE:
      if (_Outer->OnMouseMove)
        _Outer->OnMouseMove(_Outer, KeyboardStateToShiftState(), SignedLo(M.LParam), SignedHi(M.LParam));
      if (_ViewStyle != vsReport) {
        TListItem* Hot = LayoutItemAt(SignedLo(M.LParam), SignedHi(M.LParam));
        const Integer Index = Hot ? static_cast<Integer>(Hot->Index) : -1;
        // Repaints when the pointer reaches another item, not on each movement, since painting
        // this view measures every caption.
        if (Index != _HotLayout) {
          _HotLayout = Index;
          Invalidate();
        }
        return;
      }
      break;
    case WM_MOUSEWHEEL:
    case CM_MOUSEWHEEL:
    case WM_VSCROLL:
    case WM_HSCROLL:
      if (_ViewStyle != vsReport) {
        Integer Delta = 0;
        if (M.Msg == WM_VSCROLL || M.Msg == WM_HSCROLL) {
          const WORD Code = LoWord(M.WParam);
          // A line and a page both move by one row or column; other scroll codes do not move the
          // view.
          Delta = Code == SB_LINEUP || Code == SB_PAGEUP ? -1 : Code == SB_LINEDOWN || Code == SB_PAGEDOWN ? 1 : 0;
        } else {
          // A positive wheel movement, away from the user, scrolls towards the start.
          Delta = static_cast<int16_t>(HiWord(M.WParam)) > 0 ? -1 : 1;
        }
        _LayoutTop = std::max(0, _LayoutTop + Delta);
        UpdateScrollBars();
        Invalidate();
        return;
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      TVirtualStringTree::WndProc(M);
      // The selection has different colours with and without the focus, so it has to be repainted.
      Invalidate();
      return;
    case WM_SIZE:
      // The tree handles the new size first; the last column's width and the number of cells per
      // row or column are then derived from it.
      TVirtualStringTree::WndProc(M);
      UpdateAutoSizeColumn();
      if (_ViewStyle != vsReport) {
        UpdateScrollBars();
        Invalidate();
      }
      return;
    default:
      break;
  }
  TVirtualStringTree::WndProc(M);
}

// --- The outer control ---------------------------------------------------------------------

TListViewW::TListViewW(TWinControl* Owner) : TWinControlW(Owner) {
  setBorderStyle(bsSingle);
  _ListView = new TListViewExtra(this);
  _ListView->SetParent(this);
  _ListView->SetAlign(alClient);
  _ListView->SetTabStop(true);
  // The inner list is the tab stop, so the Tab key does not halt at both controls.
  SetTabStop(false);
}

// Runs before the base destructor takes the inner list down, and keeps `DestroyWnd` from reading
// columns through an outer control that is half gone.
TListViewW::~TListViewW() noexcept { _ListView->OuterGone = true; }

void TListViewW::CreateWnd() {
  TWinControlW::CreateWnd();
  _ListView->HandleNeeded();
}

Ref<IyListItem> TListViewW::WrapItem(TListItem* Item) {
  if (!Item) return nullptr;
  return New<CyListItem>(this, Item);
}

Ref<IyListColumn> TListViewW::getColumns(Integer Index) {
  // Out of range gives null; `MarkSortedColumn` relies on that to accept an index without a
  // column.
  if (Index < 0 || Index >= getColumnCount()) return nullptr;
  return New<CyListColumn>(this, Index);
}

Ref<IyListItem> TListViewW::getItem(Integer Index) { return WrapItem(_ListView->ItemAt(Index)); }

Ref<IyListColumn> TListViewW::InsertColumnAtEnd() {
  // The header column and its format are added as a pair, before `getColumns` builds a wrapper
  // that reads both. With auto-sizing the new last column takes the remaining room, and the one
  // that was last keeps the width it had.
  _ListView->Header().AddColumn(u"", 100);
  _ListView->ColumnFormats().push_back(LVCFMT_BITMAP_ON_RIGHT);
  _ListView->UpdateAutoSizeColumn();
  if (_ListView->HandleAllocated()) _ListView->UpdateScrollBars();
  _ListView->Invalidate();
  return getColumns(getColumnCount() - 1);
}

void TListViewW::RemoveColumn(Integer Index) {
  auto& H = _ListView->Header();
  if (Index < 0 || Index >= H.ColumnCount()) return;
  // The header keeps its columns in a row: rebuild it without this one.
  std::vector<TVirtualTreeColumn> Kept;
  for (Integer I = 0; I < H.ColumnCount(); ++I)
    if (I != Index) Kept.push_back(H.Columns(I));
  // The rebuilt columns carry over text, width and alignment; the full format words stay in their
  // own vector, from which the one entry is erased below.
  H.ClearColumns();
  for (const auto& C : Kept) {
    auto& N = H.AddColumn(C.Text, C.Width);
    N.Alignment = C.Alignment;
  }
  auto& F = _ListView->ColumnFormats();
  F.erase(F.begin() + Index);
  // Sub-item texts follow their columns.
  for (Integer I = 0; I < getCount() && !_ListView->IsVirtual(); ++I) {
    // Pending captions are made before the erase, because made later they would still be laid out
    // for the old columns. Items with fewer captions than the index are left as they are.
    auto& C = _ListView->ItemRecordWithCaptions(_ListView->ItemAt(I)).Captions;
    if (static_cast<size_t>(Index) < C.size()) C.erase(C.begin() + Index);
  }
  _ListView->UpdateAutoSizeColumn();
  _ListView->Invalidate();
}

// Goes through `RemoveColumn`, so the captions shrink along with the columns; each round walks all
// items of a list that is not virtual.
void TListViewW::RemoveAllColumns() {
  while (getColumnCount() > 0) RemoveColumn(0);
}

void TListViewW::BeginUpdate() { _ListView->BeginUpdate(); }
void TListViewW::EndUpdate() { _ListView->EndUpdate(); }

Ref<IyListItem> TListViewW::InsertBefore(TListItem* ListItem) {
  TListItem* Item = ListItem ? _ListView->InsertNode(ListItem) : _ListView->AddChild(nullptr);
  // Makes the record at once: an item without one would be removed later without a deletion event.
  _ListView->ItemRecord(Item);
  if (_ListView->GetViewStyle() != vsReport && _ListView->HandleAllocated()) _ListView->UpdateScrollBars();
  return WrapItem(Item);
}

void TListViewW::Remove(TListItem* ListItem) {
  if (!ListItem) return;
  // The data reference is released before the node goes, so `OnDeleting` sees the item without its
  // data. The item pointer is invalid once this returns.
  Clear(ListItem);
  _ListView->DeleteNode(ListItem);
}

void TListViewW::RemoveSelectedItems() {
  // The selection in index order, taken before anything goes; the items go
  // in one pass of the grid (each still raising OnDeleting, in index order).
  const std::vector<TListItem*> Items = _ListView->GetSelectedNodes();
  // Each path out has to reach `EndUpdate`, or the update count would stay raised and the list
  // would stop updating.
  BeginUpdate();
  try {
    _ListView->DeleteItems(&Items);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TListViewW::Clear() {
  BeginUpdate();
  try {
    // Dropped before the items go, so captions asked for during the removal no longer reach the
    // caller's routine.
    _ListView->_VirtualCaptions = nullptr;
    _ListView->DeleteItems(nullptr);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TListViewW::Clear(TListItem* ListItem) {
  if (!ListItem) return;
  // Looks at the slot itself, so no record is made for an item that has none.
  if (auto* R = *_ListView->GetNodeData<TyListItemRecord*>(ListItem)) R->Data = nullptr;
}

void TListViewW::setVirtualItems(Integer Count, TListViewWCaptionEvent Captions) {
  // Must come first, because it also drops the caption routine set below.
  Clear();
  BeginUpdate();
  try {
    // An empty routine is replaced by one that returns empty texts: the list is recognised as
    // virtual by having a routine.
    _ListView->_VirtualCaptions = Captions ? std::move(Captions) : [](Integer, Integer) { return String(); };
    // Sets a count without making the items; a negative count becomes 0.
    _ListView->SetRootNodeCount(static_cast<Cardinal>(std::max<Integer>(Count, 0)));
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  if (_ListView->GetViewStyle() != vsReport && _ListView->HandleAllocated()) _ListView->UpdateScrollBars();
}

void TListViewW::CheckAll(bool Checked) {
  // Each item goes through `setChecked`, so the owner is asked for every one that would change,
  // and refused items keep their state.
  for (Integer I = 0; I < getCount(); ++I) getItem(I)->setChecked(Checked);
}

void TListViewW::EditSelectedListItem() {
  TListItem* Item = getFirstSelectedItem();
  if (!Item) return;
  _ListView->SetFocusedNode(Item);
  _ListView->EditNode(Item, _ListView->getColumnCount() > 0 ? 0 : NoColumn);
}

void TListViewW::Select(TListItem* ListItem) {
  if (!ListItem) return;
  // The rest of the selection stays; `setItemIndex` is the way to select one item alone.
  _ListView->SetSelected(ListItem, true);
}

void TListViewW::SelectAll() { _ListView->SelectAll(); }

namespace {
// The sorted column CustomSort settles on (its number from 1, negative
// downward), with the columns' captions marked for it.
Integer MarkSortedColumn(TListViewW& List, Integer ColumnIndex, TListViewWSortDirection SortDirection) {
  bool Up = SortDirection == dirSortUp;
  if (SortDirection == dirSortChange) {
    const auto Column = List.getColumns(ColumnIndex);
    // A change of direction sorts up unless the column already carries the up marker, so repeated
    // clicks alternate. This must be read before the markers are stripped below.
    Up = !(Column && ListEndsWith(Column->getCaptionW(), ListViewSortUpMarker));
  }
  // Strips every column, so at most the one marked afterwards shows a marker.
  for (Integer C = 0; C < List.getColumnCount(); ++C) {
    const auto Column = List.getColumns(C);
    String T = Column->getCaptionW();
    if (ListEndsWith(T, ListViewSortUpMarker)) T.resize(T.size() - ListViewSortUpMarker.size());
    if (ListEndsWith(T, ListViewSortDownMarker)) T.resize(T.size() - ListViewSortDownMarker.size());
    Column->setCaptionW(T);
  }
  if (const auto Column = List.getColumns(ColumnIndex))
    Column->setCaptionW(Column->getCaptionW() + String(Up ? ListViewSortUpMarker : ListViewSortDownMarker));
  // Counting from 1 gives column 0 a sign as well: column 2 returns 3 upward and -3 downward.
  return Up ? ColumnIndex + 1 : -(ColumnIndex + 1);
}
}  // namespace

void TListViewW::CustomSort(const TListViewWSortProc& SortProc, Integer ColumnIndex,
                            TListViewWSortDirection SortDirection) {
  BeginUpdate();
  try {
    _SortedColumn = MarkSortedColumn(*this, ColumnIndex, SortDirection);
    // Without a compare routine the call still moves the marker and records the sorted column.
    if (SortProc) {
      const Integer Sorted = _SortedColumn;
      auto Saved = std::move(_ListView->OnCompareNodes);
      // The lambda refers to this call's locals, so the tree's previous compare handler has to be
      // back before returning, also when the caller's routine throws.
      _ListView->OnCompareNodes = [&](TVirtualStringTree*, PVirtualNode A, PVirtualNode B, TColumnIndex,
                                      Integer& Result) { Result = SortProc(A, B, Sorted); };
      try {
        // The tree is told ascending in both cases; the direction reaches the compare routine as
        // the sign of `Sorted`, and applying it is that routine's part.
        _ListView->Sort(nullptr, 0, sdAscending);
      } catch (...) {
        _ListView->OnCompareNodes = std::move(Saved);
        throw;
      }
      _ListView->OnCompareNodes = std::move(Saved);
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TListViewW::CustomSortByRanks(const TListViewWRankProc& RankProc, Integer ColumnIndex,
                                   TListViewWSortDirection SortDirection) {
  BeginUpdate();
  try {
    _SortedColumn = MarkSortedColumn(*this, ColumnIndex, SortDirection);
    // The rank routine is called once for the whole sort instead of once per comparison, and not
    // at all for fewer than two items, where there is nothing to order.
    if (RankProc && getCount() > 1) _ListView->SortByRanks(nullptr, RankProc(_SortedColumn));
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

Integer TListViewW::getItemIndex() {
  TListItem* F = _ListView->FocusedNode();
  // The focused item wins if it is selected too, otherwise the first selected one counts; with no
  // selection the result is -1.
  if (F && _ListView->Selected(F)) return static_cast<Integer>(F->Index);
  TListItem* S = getFirstSelectedItem();
  return S ? static_cast<Integer>(S->Index) : -1;
}

void TListViewW::setItemIndex(Integer Value) {
  // An index out of range changes nothing, while -1 is valid and just clears the selection.
  if (Value < -1 || Value > getCount() - 1) return;
  _ListView->ClearSelection();
  if (Value == -1) return;
  TListItem* Item = _ListView->ItemAt(Value);
  _ListView->SetSelected(Item, true);
  _ListView->SetFocusedNode(Item);
}

TListItem* TListViewW::getFirstSelectedItem() { return _ListView->GetFirstSelected(); }

TListItem* TListViewW::getSelectedItem(Integer Index) {
  if (Index < 0) return nullptr;
  const auto& Nodes = _ListView->SelectedNodesInOrder();
  return static_cast<size_t>(Index) < Nodes.size() ? Nodes[static_cast<size_t>(Index)] : nullptr;
}

void TListViewW::setCheckboxes(bool Value) {
  // Also changes who paints the report view: with check boxes the tree does it, see
  // `OwnReportPainting`.
  _Checkboxes = Value;
  _ListView->Invalidate();
}

void TListViewW::setGridLines(bool Value) {
  // Both places need it: the tree draws the lines from its options, and `GetCellRect` keeps a
  // pixel free for them.
  _GridLines = Value;
  if (Value) _ListView->PaintOptions |= toShowHorzGridLines | toShowVertGridLines;
  else _ListView->PaintOptions &= ~(toShowHorzGridLines | toShowVertGridLines);
  _ListView->Invalidate();
}

void TListViewW::setLargeImages(TCustomImageList* Value) {
  _LargeImages = Value;
  _ListView->Invalidate();
}

void TListViewW::setReadOnly(bool Value) { _ReadOnly = Value; }

void TListViewW::setShowColumnHeaders(bool Value) {
  _ShowColumnHeaders = Value;
  _ListView->SetViewStyle(_ListView->GetViewStyle());
}

void TListViewW::setSmallImages(TCustomImageList* Value) {
  _ListView->Images = Value;
  _ListView->Invalidate();
}

void TListViewW::setUseExplorerTheme(bool Value) {
  if (_UseExplorerTheme == Value) return;
  _UseExplorerTheme = Value;
  // Takes the inner window through `DestroyWnd` and `CreateWnd`, so columns and items pass through
  // the snapshot. Wrappers keep pointing at items that were removed and must be fetched anew.
  RecreateWnd();
}

void TListViewW::setColorGroup(TyColorGroup Value) {
  TWinControlW::setColorGroup(Value);
  auto& H = _ListView->Header();
  // Owner drawing of the header is what brings the two header paint callbacks of the inner list
  // into play.
  H.SetOptions(Value == colGroupB ? H.Options() | hoOwnerDraw : H.Options() & ~hoOwnerDraw);
  if (_ListView->HandleAllocated()) ThemeChangedEvent();
}

Ref<IyThemeRendererThemeDetails> TListViewW::getNCThemeDetails() {
  const TThemedEdit Part = !GetEnabled()     ? teEditBorderNoScrollDisabled
                           : ContainsFocus() ? teEditBorderNoScrollFocused
                                             : teEditBorderNoScrollNormal;
  return GetThemeRenderer()->GetDetails(Part);
}

void TListViewW::FontChangedEvent() { _ListView->SetFont(Font()); }

void TListViewW::ThemeChangedEvent() {
  TWinControlW::ThemeChangedEvent();
  // Theme and colours are applied to a window, so without one there is nothing to do yet.
  if (!_ListView->HandleAllocated()) return;
  GetThemeRenderer()->SetWindowTheme(_ListView->Handle(), u"EXPLORER", nullptr);
  _ListView->SetColor(getNormalBackgroundColor());
  _ListView->SetColors(vtcHeaderColor, getColorManagerGroup()->getBtnFaceColor());
  _ListView->SetColors(vtcHeaderFontColor, getColorManagerGroup()->getBtnTextColor());
  _ListView->Font().setColor(getNormalTextColor());
  _ListView->Invalidate();
}

// --- Forwarding handlers -------------------------------------------------------------------

void TListViewW::ListViewCheckEvent(TListItem* Item) {
  // The wrapper exists for the length of the call. A handler that wants it later has to take a
  // counted reference of its own, and the item must still exist then; this holds for the other
  // handlers below as well.
  if (OnCheck) OnCheck(this, WrapItem(Item).get());
}

void TListViewW::ListViewColumnClickEvent(Integer Column) {
  if (OnColumnClick) OnColumnClick(this, getColumns(Column).get());
}

void TListViewW::ListViewDeletionEvent(TListItem* Item) {
  if (OnDeleting) OnDeleting(this, WrapItem(Item).get());
}

void TListViewW::ListViewEditedEvent(TListItem* Item, const String& Caption, bool& Allow) {
  if (OnEdited) OnEdited(this, WrapItem(Item).get(), Caption, Allow);
}

void TListViewW::ListViewEditingEvent(TListItem* Item, bool& Allow) {
  if (OnEditing) OnEditing(this, WrapItem(Item).get(), Allow);
}

void TListViewW::ListViewSelectingEvent(TListItem* Item, bool& Allow) {
  // Without a handler `Allow` stays as the caller set it, which is true in `AskSelecting` and
  // `setChecked`.
  if (OnSelectingItem) OnSelectingItem(this, WrapItem(Item).get(), Allow);
}

void TListViewW::ListViewSelectItemEvent() {
  if (OnSelectItem) OnSelectItem(this);
}

void TListViewW::ListViewClickEvent() {
  if (OnClick) OnClick(this);
}

void TListViewW::ListViewDblClickEvent() {
  // Reached from a double click and from Enter alike.
  if (OnLeftButtonDoubleClick) OnLeftButtonDoubleClick(this);
}

void TListViewW::ListViewInfoTipEvent(TListItem* Item, String& InfoTip) {
  // A text left empty makes the hint handler show no tip.
  if (OnInfoTip) OnInfoTip(this, WrapItem(Item).get(), InfoTip);
}

void TListViewW::ListViewViewStyleChangedEvent() {
  if (OnViewStyleChanged) OnViewStyleChanged(this);
}
