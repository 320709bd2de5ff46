/*
 * Shows a cluster of XML messages as a tree grid and copies the selected ones as text. Open keeps
 * the cluster, sets the number of root nodes, then expands and validates the nodes, and OnInitNode
 * makes a row item for a list or a message. A message row asks the host for a marker and puts its
 * copy lines into the shared _CopyTexts. The grid's events go from the node through ItemOf to its
 * item. _RowsMade, _CopyTextsInTreeOrder and the last indexes tell ClipboardText whether the
 * stored lines can be taken as a whole.
 */
#include "XMLViews/XMLErrorTreeView_y.h"

#include <algorithm>

#include "Controls/Clipboard_y.h"
#include "Controls/Widgets/VirtualStringTreeEx_y.h"
#include "IO/URLSyntax_y.h"
#include "Platform/Gui/Hints_y.h"
#include "Platform/Gui/Input_y.h"
#include "System/Exceptions_y.h"
#include "System/Format_y.h"
#include "System/ResourceStrings_y.h"
#include "XMLProcessor/ProcessorManagers_y.h"
#include "XMLViews/ViewGrid_y.h"

// Each line break becomes one blank, with CR LF counted as one break. Runs are not joined as in
// the error bar: "a\r\n\r\nb" keeps two blanks between a and b.
String XMLErrorTreeViewDescription(StringView Reason) {
  String R;
  R.reserve(Reason.size());
  for (size_t I = 0; I < Reason.size(); ++I) {
    const Char C = Reason[I];
    if (C == u'\r' && I + 1 < Reason.size() && Reason[I + 1] == u'\n') ++I;
    R += (C == u'\r' || C == u'\n') ? u' ' : C;
  }
  return R;
}

bool XMLErrorTreeViewCanOpenDoc(StringView ReasonDoc) {
  if (ReasonDoc.empty() || !CyURLSyntax::IsValidURL(ReasonDoc)) return false;
  String Lower(ReasonDoc.substr(0, 8));
  for (Char& C : Lower)
    if (C >= u'A' && C <= u'Z') C = static_cast<Char>(C + 32);
  const StringView L(Lower);
  return L.starts_with(u"http://") || L.starts_with(u"https://") || L.starts_with(u"mailto:") ||
         L.starts_with(u"file:");
}

String XMLErrorTreeViewLocationText(StringView URLOrName, const Ref<IyXMLLocation>& Location) {
  if (!Location || Location->getURL().empty()) return String();
  const Integer Line = Location->getLine(), Linepos = Location->getLinepos();
  if (Line == -1) return String(URLOrName);
  if (Linepos == -1) return FormatText(u"%s %d", {String(URLOrName), Line});
  return FormatText(u"%s %d:%d", {String(URLOrName), Line, Linepos});
}

// Copies the text behind the last one and returns a view of the copy. A block is not moved or
// enlarged once made, so the views hold as long as this object lives. Texts added one after
// another to the same block lie side by side, which ClipboardText uses to join them.
StringView TyXMLErrorCopyTexts::Add(StringView Text) {
  // Room left in earlier blocks is not used again; that keeps the blocks in the order of adding,
  // on which AppendTo relies.
  if (_Blocks.empty() || Text.size() > _Capacity - _Filled.back()) {
    // A text longer than BlockUnits gets a block of exactly its own size, which is then full, so
    // the next text that is not empty starts another.
    _Capacity = std::max(BlockUnits, Text.size());
    _Blocks.push_back(std::make_unique_for_overwrite<Char[]>(_Capacity));
    _Filled.push_back(0);
  }
  Char* At = _Blocks.back().get() + _Filled.back();
  std::copy(Text.begin(), Text.end(), At);
  _Filled.back() += Text.size();
  _Size += Text.size();
  return StringView(At, Text.size());
}

void TyXMLErrorCopyTexts::AppendTo(String& Text) const {
  for (size_t K = 0; K < _Blocks.size(); ++K) Text.append(_Blocks[K].get(), _Filled[K]);
}

namespace {

// The tree grid of the view, which asks the view for the hint of the cell
// under the pointer.
class TyXMLErrorTreeGrid final : public TVirtualStringTreeEx {
 public:
  using TVirtualStringTreeEx::TVirtualStringTreeEx;
  // The hint at a point of the client area (empty: none) and the cell it
  // stays for.
  std::function<String(TPoint Point, TRect& Cell)> OnCellHint;
  void WndProc(TMessage& M) override {
    if (M.Msg != CM_HINTSHOW) {
      TVirtualStringTreeEx::WndProc(M);
      return;
    }
    auto* Info = reinterpret_cast<THintInfo*>(M.LParam);
    // A result of 1 means no hint. It stays so unless the handler gives a text, and 0 then lets
    // the hint show.
    M.Result = 1;
    if (!Info || !OnCellHint) return;
    TRect Cell = Info->CursorRect;
    const String Hint = OnCellHint(Info->CursorPos, Cell);
    if (Hint.empty()) return;
    Info->HintStr = Hint;
    Info->CursorRect = Cell;
    M.Result = 0;
  }
};

// The row of a tree node.
struct TyXMLErrorTreeNodeData {
  Ref<IyXMLErrorTreeViewItem> Item;
};

// What a tree node holds (zeroed until the node is made): its row, and for a
// message row a view of its copy lines, read by the copy without reaching
// the row.
struct TyXMLErrorTreeNode {
  // Owned by the node: made with new in OnInitNode and deleted in OnFreeNode. The node's memory is
  // raw, so a counted reference cannot stand in it directly.
  TyXMLErrorTreeNodeData* Row;
  // Points into the view's copy texts and must not be freed here; null for a list row.
  const Char* Copy;
  size_t CopyLength;
};

class CyXMLErrorTreeViewItemXMLErrs final : public CyObject, public virtual IyXMLErrorTreeViewItem {
 public:
  explicit CyXMLErrorTreeViewItemXMLErrs(const Ref<IyXMLErrs>& XMLErrs) : _XMLErrs(XMLErrs) {}
  Integer CompareItems(const Ref<IyXMLErrorTreeViewItem>& Item1, const Ref<IyXMLErrorTreeViewItem>& Item2) override {
    const auto A = Query<CyXMLErrorTreeViewItemXMLErrs>(Item1), B = Query<CyXMLErrorTreeViewItemXMLErrs>(Item2);
    // Rows of different kinds are not ordered against each other.
    if (!A || !B) return 0;
    const String DA = A->_XMLErrs->getDescription(), DB = B->_XMLErrs->getDescription();
    return DA < DB ? -1 : DA > DB ? 1 : 0;
  }
  void DumpForClipboard(std::vector<StringView>&) override {}
  Integer GetImageIndex(TColumnIndex) override { return -1; }
  String GetText(TColumnIndex Column) override { return Column == 1 ? _XMLErrs->getDescription() : String(); }
  // A negative count is raised to 0 first, since the cast to an unsigned type would make a huge
  // number of children of it.
  Cardinal InitChildren() override { return static_cast<Cardinal>(std::max<Integer>(0, _XMLErrs->getCount())); }
  void Jump(bool, bool) override {}
  bool CanJump(bool) override { return false; }
  bool CanJumpAndIsError(bool) override { return false; }
  void OpenDoc() override {}
  bool CanOpenDoc() override { return false; }

 private:
  Ref<IyXMLErrs> _XMLErrs;
};

class CyXMLErrorTreeViewItemXMLErr final : public CyObject, public virtual IyXMLErrorTreeViewItemXMLErr {
 public:
  CyXMLErrorTreeViewItemXMLErr(TyXMLErrorTreeView* View, const Ref<IyXMLErr>& XMLErr,
                               std::shared_ptr<TyXMLErrorCopyTexts> CopyTexts)
      : _XMLErr(XMLErr), _XMLErrorTreeView(View), _CopyTexts(std::move(CopyTexts)) {
    // The host may return a marker and put a better message in place of _XMLErr. This has to come
    // before the columns are read below, or the copy lines and the cached description would be
    // those of the first message. Without a handler _XMLErr stays as initialized.
    View->DoCreateMarkerEvent(XMLErr, _XMLMarker, _XMLErr);
    // The copy's five lines, made with the row (a message never changes):
    // the description, the details with the reason's document, the location
    // with the URL's password hidden, the processor, and an empty line.
    const String Description = getColumn1Description(), Details = getColumn2DetailsReasonDoc(),
                 Location = XMLErrorTreeViewLocationText(HidePassword(getColumn3URL()), getColumn3Location()),
                 Processor = getColumn3Processor();
    String Lines;
    // The 10 is for five line ends of two characters.
    Lines.reserve(Description.size() + Details.size() + Location.size() + Processor.size() + 10);
    for (const String* Line : {&Description, &Details, &Location, &Processor}) {
      Lines += *Line;
      Lines += u"\r\n";
    }
    Lines += u"\r\n";
    _CopyLines = _CopyTexts->Add(Lines);
  }
  StringView CopyLines() const { return _CopyLines; }
  ~CyXMLErrorTreeViewItemXMLErr() noexcept override {
    try {
      // The host gets the URL of the message's location and not this row's marker, so several rows
      // of one document ask for the same removal. The call needs the view, which therefore has to
      // outlive its rows.
      _XMLErrorTreeView->DoDestroyAllMarkersEvent(_XMLErr->getLocation());
    } catch (...) {
      // A host failing to remove markers must not stop the other rows going.
    }
  }
  Integer CompareItems(const Ref<IyXMLErrorTreeViewItem>& Item1, const Ref<IyXMLErrorTreeViewItem>& Item2) override {
    const auto A = Query<IyXMLErrorTreeViewItemXMLErr>(Item1), B = Query<IyXMLErrorTreeViewItemXMLErr>(Item2);
    if (!A || !B) return 0;
    const String NA = A->getColumn3FileNameExt(), NB = B->getColumn3FileNameExt();
    if (NA != NB) return NA < NB ? -1 : 1;
    const Ref<IyXMLLocation> LA = A->getColumn3Location(), LB = B->getColumn3Location();
    if (LA->getLine() != LB->getLine()) return LA->getLine() < LB->getLine() ? -1 : 1;
    if (LA->getLinepos() != LB->getLinepos()) return LA->getLinepos() < LB->getLinepos() ? -1 : 1;
    return 0;
  }
  void DumpForClipboard(std::vector<StringView>& Lines) override { Lines.push_back(_CopyLines); }
  Integer GetImageIndex(TColumnIndex Column) override {
    if (Column != 1) return -1;
    switch (getColumn0Severity()) {
      case errError:
      case errFatal:
      case errTermination:
        return 1;
      // Information shares the icon of success here, while the error bar shows none for it.
      case errInfo:
      case errOk:
        return 2;
      case errWarning:
        return 0;
    }
    return -1;
  }
  String GetText(TColumnIndex Column) override {
    switch (Column) {
      case 1:
        return getColumn1Description();
      case 2:
        return getColumn2Details();
      case 3:
        return getColumn3Processor();
      default:
        return String();
    }
  }
  Cardinal InitChildren() override { return 0; }
  void Jump(bool HyperAllowed, bool FocusEditor) override {
    // HyperAllowed does not limit the jump here, as CanJump looks just at the URL; it is handed on
    // for the host to judge.
    if (!CanJump(HyperAllowed) || !_XMLErrorTreeView->OnJump) return;
    _XMLErrorTreeView->OnJump(_XMLErrorTreeView, getColumn3URL(), getColumn0Severity(), HyperAllowed, _XMLMarker,
                              FocusEditor);
  }
  bool CanJump(bool) override { return !getColumn3URL().empty(); }
  // Warnings and information pass as well: success is the one severity kept out.
  bool CanJumpAndIsError(bool HyperAllowed) override { return CanJump(HyperAllowed) && getColumn0Severity() != errOk; }
  void OpenDoc() override {
    if (_XMLErrorTreeView->OnOpenDoc) _XMLErrorTreeView->OnOpenDoc(_XMLErrorTreeView, _XMLErr->getReasonDoc());
  }
  bool CanOpenDoc() override { return XMLErrorTreeViewCanOpenDoc(_XMLErr->getReasonDoc()); }

  TyXMLErrSeverity getColumn0Severity() override { return _XMLErr->getSeverity(); }
  String getColumn1Description() override {
    // Filled at the first call, which the constructor makes. An empty reason is worked out again
    // at each call, with the same result.
    if (_Column1Description.empty()) _Column1Description = XMLErrorTreeViewDescription(_XMLErr->getReason());
    return _Column1Description;
  }
  String getColumn2Details() override { return _XMLErr->getReasonID(); }
  String getColumn2DetailsReasonDoc() override {
    // The copied details add the document to the ID, while the grid's Details column shows the ID
    // alone.
    const String Doc = _XMLErr->getReasonDoc();
    return Doc.empty() ? _XMLErr->getReasonID() : _XMLErr->getReasonID() + u" " + Doc;
  }
  String getColumn3FileNameExt() override {
    if (_Column3FileNameExt.empty()) _Column3FileNameExt = FileNameExtOf(getColumn3URL());
    return _Column3FileNameExt;
  }
  String getColumn3FileNameExtLocation() override {
    return XMLErrorTreeViewLocationText(getColumn3FileNameExt(), getColumn3Location());
  }
  Ref<IyXMLLocation> getColumn3Location() override { return _XMLErr->getLocation(); }
  String getColumn3Processor() override {
    // Shown as the processors' lists show it: the built-in processor by
    // what runs it (its stored name stays).
    const Ref<IyProcessorInfo> P = _XMLErr->getProcessorInfo();
    return P ? ProcessorCaption(P->getName()) : String();
  }
  String getColumn3URL() override {
    const Ref<IyXMLLocation> L = _XMLErr->getLocation();
    return L ? L->getURL() : String();
  }
  String getColumn3URLLocation() override {
    return XMLErrorTreeViewLocationText(getColumn3URL(), getColumn3Location());
  }
  Ref<IyXMLErr> getXMLErr() override { return _XMLErr; }
  Ref<IyGUID> getXMLMarker() override { return _XMLMarker; }

 private:
  // A hierarchical URL shows its file name and extension (readable), or
  // its protocol and host without one; any other text stays as it is.
  static String FileNameExtOf(const String& URL) {
    if (URL.empty() || !CyURLSyntax::IsHierarchicalURL(URL)) return URL;
    try {
      // The unescaped parts make the name readable: "my%20file.xml" is shown as "my file.xml".
      const TyURLSyntaxParts P = CyURLSyntax::SplitToUTF16LEUnescaped(URL);
      if (P.FileName.empty() && P.FileExt.empty()) return P.Protocol + P.HostName;
      return P.FileName + P.FileExt;
    } catch (const Exception&) {
      return URL;  // escapes that do not decode: the text as it stands
    }
  }

  String _Column1Description, _Column3FileNameExt;
  Ref<IyXMLErr> _XMLErr;
  TyXMLErrorTreeView* _XMLErrorTreeView;  // the owner; not counted
  Ref<IyGUID> _XMLMarker;
  // A share of its own keeps the characters alive for this row even after ClearRows has given the
  // view a new store.
  std::shared_ptr<TyXMLErrorCopyTexts> _CopyTexts;  // holds _CopyLines
  StringView _CopyLines;
};

}  // namespace

TyXMLErrorTreeView::TyXMLErrorTreeView(TWinControl* Owner) : TWinControlWrapper(Owner) {}

TyXMLErrorTreeView::~TyXMLErrorTreeView() noexcept {
  // The rows go while the view can still hand their markers' removal on.
  BestEffort([&] {
    if (_TreeView) _TreeView->Clear();
  });
}

TWinControl* TyXMLErrorTreeView::CreateWinControl() {
  auto* Grid = new TyXMLErrorTreeGrid(this);
  _TreeView = Grid;
  _TreeView->SetParent(this);
  // A message's whole text, with its line breaks, is the hint of its
  // Messages cell: the row shows it on one line, cut at the column's edge.
  // The platform asks only a control with a hint of its own; the cell's
  // text replaces this placeholder.
  _TreeView->SetShowHint(true);
  _TreeView->HintText() = u" ";
  Grid->OnCellHint = [this](TPoint P, TRect& Cell) {
    const THitInfo Hit = _TreeView->GetHitTestInfoAt(P.X, P.Y);
    if (!Hit.HitNode || Hit.HitColumn != 1 || (Hit.HitPositions & hiOnHeader)) return String();
    const Ref<IyXMLErrorTreeViewItemXMLErr> Item = Query<IyXMLErrorTreeViewItemXMLErr>(ItemOf(Hit.HitNode));
    const Ref<IyXMLErr> Err = Item ? Item->getXMLErr() : nullptr;
    if (!Err) return String();
    // The hint then stays while the pointer is within this cell and is asked for again in the next
    // one.
    Cell = _TreeView->GetDisplayRect(Hit.HitNode, 1, false);
    return Err->getReason();
  };
  _TreeView->NodeDataSize = sizeof(TyXMLErrorTreeNode);
  _TreeView->Header().SetOptions(hoVisible | hoOwnerDraw);
  _TreeView->AutoOptions = toAutoScroll;
  _TreeView->PaintOptions = toShowButtons | toShowRoot | toHotTrack | toHideFocusRect | toAlwaysHideSelection;
  _TreeView->SelectionOptions = toExtendedFocus | toFullRowSelect | toMultiSelect | toRightClickSelect;
  _TreeView->MiscOptions = 0;
  HookEvents();
  return _TreeView;
}

// Gives null for a missing node and for one whose row is not made yet, as its data is still zero.
// The event handlers rely on this and test the item instead of the node.
Ref<IyXMLErrorTreeViewItem> TyXMLErrorTreeView::ItemOf(PVirtualNode Node) {
  if (!Node || !_TreeView) return nullptr;
  const TyXMLErrorTreeNode* Data = _TreeView->GetNodeData<TyXMLErrorTreeNode>(Node);
  return Data && Data->Row ? Data->Row->Item : nullptr;
}

void TyXMLErrorTreeView::HookEvents() {
  TVirtualStringTreeEx* T = _TreeView;
  T->OnInitNode = [this](TVirtualStringTree* Tree, PVirtualNode Parent, PVirtualNode Node,
                         TVirtualNodeInitStates& States) {
    Ref<IyXMLErrorTreeViewItem> Item;
    StringView Copy;
    const bool TopLevel = !Parent || Parent == Tree->RootNode();
    if (!_XMLErrCluster) return;
    if (IsFlat() || !TopLevel) {
      // A flat view has the messages of list 0 at its root. Otherwise the parent's index names the
      // list: node 4 under parent 2 is message 4 of list 2.
      const Integer ListIndex = IsFlat() ? 0 : static_cast<Integer>(Parent->Index);
      const Integer Index = static_cast<Integer>(Node->Index);
      const auto Message =
          New<CyXMLErrorTreeViewItemXMLErr>(this, _XMLErrCluster->getXMLErrs(ListIndex)->getXMLErr(Index), _CopyTexts);
      Copy = Message->CopyLines();
      Item = Message;
      // The next message of the same list, or the first of a later one.
      const bool Next = (ListIndex == _LastList && Index == _LastMessage + 1) || (ListIndex > _LastList && Index == 0);
      if (!Next) _CopyTextsInTreeOrder = false;
      _LastList = ListIndex;
      _LastMessage = Index;
    } else {
      Item = New<CyXMLErrorTreeViewItemXMLErrs>(_XMLErrCluster->getXMLErrs(static_cast<Integer>(Node->Index)));
      // Marks the node as having children, so that the tree asks OnInitChildren for their number.
      States |= ivsHasChildren;
    }
    *Tree->GetNodeData<TyXMLErrorTreeNode>(Node) = {new TyXMLErrorTreeNodeData{Item}, Copy.data(), Copy.size()};
    // List rows count too, as they do in CopyTextsHoldAllRows.
    ++_RowsMade;
  };
  T->OnInitChildren = [this](TVirtualStringTree*, PVirtualNode Node, Cardinal& Count) {
    const Ref<IyXMLErrorTreeViewItem> Item = ItemOf(Node);
    Count = Item ? Item->InitChildren() : 0;
  };
  T->OnFreeNode = [this](TVirtualStringTree* Tree, PVirtualNode Node) {
    TyXMLErrorTreeNode* Data = Tree->GetNodeData<TyXMLErrorTreeNode>(Node);
    // The copy texts keep the lines of a row that went.
    if (Data->Row) {
      // Rows that were not made were not counted either. The lines of the lost row are still in
      // the store, so the store must not be copied as a whole any more.
      --_RowsMade;
      _CopyTextsInTreeOrder = false;
    }
    // Releases the item, and with it a message row's markers through its destructor.
    delete Data->Row;
    *Data = {};
  };
  T->OnGetText = [this](TVirtualStringTree*, PVirtualNode Node, TColumnIndex Column, TVSTTextType, String& Text) {
    const Ref<IyXMLErrorTreeViewItem> Item = ItemOf(Node);
    Text = Item ? Item->GetText(Column) : String();
  };
  T->OnGetImageIndex = [this](TVirtualStringTree* Tree, PVirtualNode Node, TVTImageKind Kind, TColumnIndex Column,
                              bool&, Integer& Image) {
    Image = -1;
    // For other kinds of image the index stays at -1.
    if (!Tree->Images || (Kind != ikNormal && Kind != ikSelected)) return;
    if (const Ref<IyXMLErrorTreeViewItem> Item = ItemOf(Node)) Image = Item->GetImageIndex(Column);
  };
  T->OnFocusChanged = [this](TVirtualStringTree*, PVirtualNode Node, TColumnIndex) {
    // Moving the focus jumps without leaving the grid; a double click passes true for both flags
    // and so asks for the editor to be focused.
    DoJumpEvent(Node, false, false);
    if (OnFocusChanged) OnFocusChanged(this);
  };
  T->OnDblClick = [this](TVirtualStringTree* Tree) { DoJumpEvent(Tree->GetFirstSelected(), true, true); };
  T->OnNodeClick = [this](TVirtualStringTree*, const THitInfo& Hit) {
    if (Hit.HitColumn != 2) return;
    const Ref<IyXMLErrorTreeViewItem> Item = ItemOf(Hit.HitNode);
    if (Item && Item->CanOpenDoc()) Item->OpenDoc();
  };
  T->OnGetCursor = [this](TVirtualStringTree* Tree, Integer& Cursor) {
    TPoint P;
    // The event brings no position, so the pointer is read from the screen and turned into client
    // coordinates.
    GetCursorPos(&P);
    const THitInfo Hit = Tree->GetHitTestInfoAt(Tree->ScreenToClient(P).X, Tree->ScreenToClient(P).Y);
    const Ref<IyXMLErrorTreeViewItem> Item = Hit.HitColumn == 2 ? ItemOf(Hit.HitNode) : nullptr;
    if (Item && Item->CanOpenDoc()) Cursor = crHandPoint;
  };
  T->OnCompareNodes = [this](TVirtualStringTree*, PVirtualNode Node1, PVirtualNode Node2, TColumnIndex,
                             Integer& Result) {
    _CopyTextsInTreeOrder = false;  // a sort may move rows
    const Ref<IyXMLErrorTreeViewItem> A = ItemOf(Node1), B = ItemOf(Node2);
    Result = A && B ? A->CompareItems(A, B) : 0;
  };
  T->OnPaintText = [this](TVirtualStringTree*, TCanvas& Canvas, PVirtualNode Node, TColumnIndex Column, TVSTTextType) {
    Canvas.Font().setColor(getNormalTextColor());
    const Ref<IyXMLErrorTreeViewItem> Item = ItemOf(Node);
    // The style is set for each cell, also back to plain, since the canvas may still hold the
    // underline of the cell before.
    Canvas.Font().setStyle(Column == 2 && Item && Item->CanOpenDoc() ? fsUnderline : 0);
  };
  HookViewGridLook(this, T);
  HookViewGridCellBackground(this, T, false);
}

TCustomImageList* TyXMLErrorTreeView::getSeverityImages() { return _TreeView ? _TreeView->Images : nullptr; }

void TyXMLErrorTreeView::setSeverityImages(TCustomImageList* Value) {
  if (_TreeView) {
    _TreeView->Images = Value;
    _TreeView->Invalidate();
  }
}

void TyXMLErrorTreeView::ClearRows() {
  // Clearing comes first: it runs OnFreeNode, which lowers _RowsMade and clears the order flag,
  // and would spoil the values set below.
  if (_TreeView) _TreeView->Clear();
  _CopyTexts = std::make_shared<TyXMLErrorCopyTexts>();
  _CopyTextsInTreeOrder = true;
  _RowsMade = 0;
  _LastList = 0;
  _LastMessage = -1;
}

// Every row of the cluster made, in the tree's order, and every row selected.
bool TyXMLErrorTreeView::CopyTextsHoldAllRows() {
  if (!_CopyTextsInTreeOrder || !_XMLErrCluster || !_TreeView) return false;
  // In a flat view the messages are the only rows; otherwise each list adds one. Two lists with 3
  // and 4 messages make 2 + 7 = 9 rows, and 9 must be both made and selected.
  Integer Rows = IsFlat() ? 0 : _XMLErrCluster->getCount();
  for (Integer K = 0; K < _XMLErrCluster->getCount(); ++K)
    Rows += std::max<Integer>(0, _XMLErrCluster->getXMLErrs(K)->getCount());
  return _RowsMade == Rows && _TreeView->SelectedCount() == Rows;
}

void TyXMLErrorTreeView::Open(const Ref<IyXMLErrs>& XMLErrs, bool JumpToFirstErrorGranted) {
  Open(Ref<IyXMLErrCluster>(New<CyXMLErrCluster>(XMLErrs)), JumpToFirstErrorGranted);
}

void TyXMLErrorTreeView::Open(const Ref<IyXMLErrCluster>& XMLErrCluster, bool JumpToFirstErrorGranted) {
  // Frees the old rows, and so their markers, before the new cluster's rows ask for theirs.
  Close();
  _XMLErrCluster = XMLErrCluster;
  TVTHeader& H = _TreeView->Header();
  // The columns are made at the first Open; Close leaves them in place.
  if (H.ColumnCount() == 0) {
    // Automatic sizing is off while the columns are added and comes back once AutoSizeIndex names
    // the Messages column.
    H.SetOptions(H.Options() & ~hoAutoResize);
    H.AddColumn(u"", 25);
    H.AddColumn(LoadResText(u"Messages"), 100);
    H.AddColumn(LoadResText(u"Details"), 150);
    H.AddColumn(LoadResText(u"Processor"), 100);
    H.AutoSizeIndex = 1;
    H.MainColumn = 0;
    H.SetOptions(H.Options() | hoAutoResize);
  }
  ClearRows();
  if (!_XMLErrCluster) return;
  if (IsFlat()) {
    // A flat view needs no room for expand buttons. The minimum goes first so that the width can
    // become 0.
    H.Columns(0).MinWidth = 0;
    H.Columns(0).Width = 0;
    _TreeView->SetRootNodeCount(static_cast<Cardinal>(std::max<Integer>(0, _XMLErrCluster->getXMLErrs(0)->getCount())));
  } else {
    H.Columns(0).Width = 25;
    _TreeView->SetRootNodeCount(static_cast<Cardinal>(std::max<Integer>(0, _XMLErrCluster->getCount())));
  }
  // Making the rows now, and not when they scroll into view, gives the host the chance to create
  // the markers at once and lets FitColumns and JumpToFirstError see all the messages.
  _TreeView->FullExpand();
  // Every row exists once expanded; make the ones a flat list keeps closed.
  for (PVirtualNode N = _TreeView->GetFirst(); N; N = _TreeView->GetNext(N)) _TreeView->ValidateNode(N);
  H.ColumnsChanged();
  FitColumns();
  if (_AutoJumpToFirstError && JumpToFirstErrorGranted) JumpToFirstError();
}

// Columns 2 and 3 take the width of their widest text; column 2 then 25
// pixels more.
void TyXMLErrorTreeView::FitColumns() {
  TVTHeader& H = _TreeView->Header();
  HDC DC = CreateCompatibleDC(nullptr);
  TCanvas C(DC);
  C.Font().Assign(_TreeView->Font());
  Integer Widths[4] = {0, 0, 0, 0};
  for (PVirtualNode N = _TreeView->GetFirst(); N; N = _TreeView->GetNext(N))
    if (const Ref<IyXMLErrorTreeViewItem> Item = ItemOf(N))
      for (TColumnIndex Column : {2, 3}) {
        // Measured in the style OnPaintText uses for the cell.
        C.Font().setStyle(Column == 2 && Item->CanOpenDoc() ? fsUnderline : 0);
        Widths[Column] = std::max(Widths[Column], C.TextWidth(Item->GetText(Column)));
      }
  // The canvas lets go of the device context before it is deleted, as it lives on to the end of
  // the method.
  C.setHandle(nullptr);
  DeleteDC(DC);
  // The extra 2 * 4 + 2 makes 10 pixels: a widest text of 120 gives 130, and for column 2 then
  // 155, unless the minimum is larger.
  for (TColumnIndex Column : {2, 3})
    H.Columns(Column).Width = std::max(H.Columns(Column).MinWidth, Widths[Column] + 2 * 4 + 2);
  H.Columns(2).Width += 25;
  H.ColumnsChanged();
}

void TyXMLErrorTreeView::Close() {
  _XMLErrCluster = nullptr;
  ClearRows();
}

void TyXMLErrorTreeView::JumpToFirstError() {
  if (!_XMLErrCluster) return;
  PVirtualNode Found = nullptr;
  for (PVirtualNode N = _TreeView->GetFirst(); N && !Found; N = _TreeView->GetNext(N)) {
    const Ref<IyXMLErrorTreeViewItem> Item = ItemOf(N);
    // Stops at the first row in tree order that has a URL and is not a success, so it may be a
    // warning.
    if (Item && Item->CanJumpAndIsError(false)) Found = N;
  }
  if (!Found) return;
  // The grid allows several selected rows, so the old selection has to go first.
  _TreeView->ClearSelection();
  _TreeView->SetSelected(Found, true);
  // No jump is called here; it comes from the OnFocusChanged handler when the focus moves to the
  // node.
  _TreeView->SetFocusedNode(Found);
  _TreeView->ScrollIntoView(Found, false);
}

void TyXMLErrorTreeView::SelectAll() {
  if (_TreeView) _TreeView->SelectAll();
}

bool TyXMLErrorTreeView::CanCopyToClipboard() { return _TreeView && _TreeView->SelectedCount() > 0; }

String TyXMLErrorTreeView::ClipboardText() {
  // Runs of copy lines: the lines of rows made one after another extend
  // the run before them.
  if (CopyTextsHoldAllRows()) {
    String Text;
    Text.reserve(_CopyTexts->Size());
    _CopyTexts->AppendTo(Text);
    return Text;
  }
  std::vector<StringView> Runs;
  if (_XMLErrCluster && _TreeView) {
    const bool Flat = IsFlat();
    for (PVirtualNode N = _TreeView->GetFirst(); N; N = _TreeView->GetNext(N)) {
      const bool TopLevel = N->Parent == _TreeView->RootNode();
      if (!Flat && TopLevel) continue;  // list rows copy nothing; their messages follow
      // A message is copied if it is selected itself or if its list is.
      const bool Wanted = _TreeView->Selected(N) || (!TopLevel && _TreeView->Selected(N->Parent));
      if (!Wanted) continue;
      const TyXMLErrorTreeNode* Data = _TreeView->GetNodeData<TyXMLErrorTreeNode>(N);
      if (!Data->Copy) continue;
      // Compares addresses: if these lines start where the last run ends, the run just grows. Rows
      // in the order they were made thus give few long pieces, while sorted rows break into more,
      // and the text still follows the order on screen.
      if (!Runs.empty() && Runs.back().data() + Runs.back().size() == Data->Copy)
        Runs.back() = StringView(Runs.back().data(), Runs.back().size() + Data->CopyLength);
      else Runs.emplace_back(Data->Copy, Data->CopyLength);
    }
  }
  size_t Size = 0;
  for (const StringView R : Runs) Size += R.size();
  String Text;
  Text.reserve(Size);
  for (const StringView R : Runs) Text += R;
  return Text;
}

void TyXMLErrorTreeView::CopyToClipboard() { ClipboardCopyText(ClipboardText()); }

void TyXMLErrorTreeView::DoCreateMarkerEvent(const Ref<IyXMLErr>& XMLErr, Ref<IyGUID>& Marker,
                                             Ref<IyXMLErr>& XMLErrImproved) {
  // Marker and XMLErrImproved are the host's to change; without a handler both keep their values.
  if (OnCreateMarker) OnCreateMarker(this, XMLErr, Marker, XMLErrImproved);
}

void TyXMLErrorTreeView::DoDestroyAllMarkersEvent(const Ref<IyXMLLocation>& Location) {
  if (OnDestroyAllMarkers) OnDestroyAllMarkers(this, Location ? Location->getURL() : String());
}

void TyXMLErrorTreeView::DoJumpEvent(PVirtualNode Node, bool HyperAllowed, bool FocusEditor) {
  if (const Ref<IyXMLErrorTreeViewItem> Item = ItemOf(Node)) Item->Jump(HyperAllowed, FocusEditor);
}

void TyXMLErrorTreeView::FontChangedEvent() {
  if (!_TreeView) return;
  TVTHeader& H = _TreeView->Header();
  HDC DC = CreateCompatibleDC(nullptr);
  Integer TextHeight = 0;
  {
    // The inner block ends the canvas before its device context is deleted.
    TCanvas C(DC);
    C.Font().Assign(Font());
    TextHeight = C.TextHeight(u"Wg");
  }
  DeleteDC(DC);
  _TreeView->Font().Assign(Font());
  // At 100% scaling a text height of 15 gives a header of 20 + 4 = 24 and rows of 16 + 2 = 18; a
  // height of 25 gives 29 and 27.
  H.SetHeight(std::max(AdjustDPIValue(20), TextHeight) + AdjustDPIValue(4));
  _TreeView->SetDefaultNodeHeight(std::max<Integer>(16, TextHeight) + 2);
  // Open takes its argument by reference and starts with Close, which sets _XMLErrCluster to null.
  // The separate reference keeps the cluster alive and the argument valid.
  if (const Ref<IyXMLErrCluster> Shown = _XMLErrCluster) Open(Shown, true);
}
