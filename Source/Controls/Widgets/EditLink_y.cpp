#include "Controls/Widgets/EditLink_y.h"

#include "Controls/NoFlicker_y.h"
#include "Controls/Widgets/ComboBoxW_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "Platform/Gui/Input_y.h"
#include "System/MainThreadDispatcher_y.h"

namespace {
constexpr TColor clWindowTextColor = static_cast<TColor>(0xFF000008u);

[[noreturn]] void AbstractError() { throw EAbstractError(u"Abstract Error"); }

// Holds a tree's painting for the duration of a scope.
class TyNoRedrawScope {
 public:
  explicit TyNoRedrawScope(TWinControl* Control) : _Control(Control) { BeginNoRedraw(_Control); }
  ~TyNoRedrawScope() {
    EndNoRedraw(_Control);
    if (NoRedrawDepth(_Control) == 0) _Control->Invalidate();
  }
  TyNoRedrawScope(const TyNoRedrawScope&) = delete;
  TyNoRedrawScope& operator=(const TyNoRedrawScope&) = delete;

 private:
  TWinControl* _Control;
};
}  // namespace

CyEditLink::CyEditLink(TyColorGroup ColorGroup, bool JumpHorz, bool JumpVert)
    : _ColorGroup(ColorGroup), _JumpHorz(JumpHorz), _JumpVert(JumpVert) {}

void CyEditLink::Create() {
  _FontColor = clWindowTextColor;
  _Tree = nullptr;
  _TreeNode = nullptr;
  _TreeNodeColumn = -1;
  CreateWinControlW();
}

CyEditLink::~CyEditLink() noexcept {
  TWinControlW* Control = _WinControlW;
  _WinControlW = nullptr;
  const HWND Had = GetFocus();
  bool InMessage = false;
  if (_Proc) {
    _Proc->Link = nullptr;
    InMessage = _Proc->Depth > 0;
    if (Control && _Proc->Control) _Proc->Control->SetWindowProc(_Proc->Saved);
  }
  TVirtualStringTree* Tree = _Tree && !_Tree->IsDestroying() ? _Tree : nullptr;
  bool EditorHadFocus = false;
  if (Control) {
    // The control's events call into this link, which is half gone by now
    // (a subclass's handlers are no longer reachable): the focus loss and
    // window destruction below must reach none of them. A subclass whose
    // events sit on another control detaches them in its own destructor.
    Control->OnLeave = nullptr;
    Control->OnKeyDown = nullptr;
    EditorHadFocus = Control->ContainsFocus();
    // The focus leaves the editor before it goes, for the tree when it can
    // take it.
    if (EditorHadFocus) {
      RunGuarded([&] {
        if (Tree && Tree->HandleAllocated() && Tree->CanFocus()) Tree->SetFocus();
        else ::SetFocus(nullptr);
      });
    }
    if (InMessage) {
      // The control is inside one of its own messages (a key handler ended
      // the edit): take it out of the tree now, free it once the message
      // has returned.
      RunGuarded([&] {
        Control->SetVisible(false);
        Control->SetParent(nullptr);
      });
      PostToMainThread([Control] { delete Control; });
    } else {
      delete Control;
    }
  }
  // The focus goes back to the window that had it, when it lives on;
  // when that was the editor (or no window), to the tree.
  RunGuarded([&] {
    if (Had && !EditorHadFocus && IsWindow(Had)) {
      if (GetFocus() != Had) ::SetFocus(Had);
    } else if (Tree && Tree->HandleAllocated() && Tree->CanFocus() && (EditorHadFocus || !GetFocus())) {
      if (GetFocus() != Tree->Handle()) Tree->SetFocus();
    }
  });
}

// --- The subclass operations ------------------------------------------------------------

void CyEditLink::CreateWinControlW() { AbstractError(); }
void CyEditLink::UpdateWinControlWBounds(TRect&) { AbstractError(); }
void CyEditLink::BeginWinControlWEdit() { AbstractError(); }
void CyEditLink::EndWinControlWEdit() { AbstractError(); }
TyEditLinkFilterEvent CyEditLink::getOnFilter() { AbstractError(); }
void CyEditLink::setOnFilter(TyEditLinkFilterEvent) { AbstractError(); }

void CyEditLink::DetachLeaveEvent() {
  if (_WinControlW) _WinControlW->OnLeave = nullptr;
}

bool CyEditLink::IsCurrent() {
  if (!_Tree) return false;
  const Ref<IVTEditLink> L = _Tree->EditLink();
  return L && static_cast<IVTEditLink*>(this) == L.get();
}

// --- IVTEditLink ---------------------------------------------------------------------------

bool CyEditLink::PrepareEdit(TVirtualStringTree* Tree, PVirtualNode Node, TColumnIndex Column) {
  _Tree = Tree;
  _TreeNode = Node;
  _TreeNodeColumn = Column;
  TWinControlW* C = _WinControlW;
  C->SetParent(Tree);
  C->setColorGroup(_ColorGroup);
  C->setCtl3D(false);
  TFont F = Tree->Font();
  F.setColor(_FontColor);
  C->setFont(F);
  C->setEmbedded(false);
  C->setUseThemes((Tree->PaintOptions & toThemeAware) != 0);
  C->setWantTabs(true);
  return true;
}

void CyEditLink::SetBounds(TRect R) {
  R.Left += 6;
  UpdateWinControlWBounds(R);
  _WinControlW->SetBounds(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
}

bool CyEditLink::BeginEdit() {
  BeginWinControlWEdit();
  return true;
}

bool CyEditLink::EndEdit() {
  EndWinControlWEdit();
  return true;
}

bool CyEditLink::CancelEdit() { return true; }

TRect CyEditLink::GetBounds() { return TRect{0, 0, 0, 0}; }

void CyEditLink::ProcessMessage(TMessage&) {}

// --- Navigation ----------------------------------------------------------------------------

void CyEditLink::EditNode(PVirtualNode Node, TColumnIndex Column, bool Update) {
  TVirtualStringTree* Tree = _Tree;
  if (!Tree) return;
  // The tree drops the link below; the link stays until this call returns.
  const Ref<IVTEditLink> Hold(this);
  const bool TreeHadFocus = Tree->ContainsFocus();
  PVirtualNode OldNode = _TreeNode;
  const TColumnIndex OldColumn = _TreeNodeColumn;
  TyNoRedrawScope NoRedraw(Tree);
  DetachLeaveEvent();
  if (Update) Tree->EndEditNode();
  else Tree->CancelEditNode();
  if (!Node || Column == -1) {
    Tree->SetFocusedNode(OldNode);
    Tree->SetFocusedColumn(OldColumn);
    Tree->SetSelected(OldNode, true);
    if (TreeHadFocus) Tree->SetFocus();
  } else if (Tree->CanEdit(Node, Column)) {
    Tree->ClearSelection();
    Tree->SetFocusedColumn(Column);
    Tree->EditNode(Node, Column);
  } else {
    Tree->SetFocusedNode(Node);
    Tree->SetFocusedColumn(Column);
    Tree->SetSelected(Node, true);
    if (TreeHadFocus) Tree->SetFocus();
  }
}

void CyEditLink::EditNoNode(bool Update) { EditNode(nullptr, -1, Update); }

// The cell a move goes to: the value of the same row from a name, the
// value of the next (previous) visible row from a value; none otherwise,
// and the edit then ends on the current cell.
void CyEditLink::EditNeighbour(bool Next, bool ForceVert) {
  if (!_Tree) return;
  PVirtualNode Node = nullptr;
  TColumnIndex Column = -1;
  if (_TreeNodeColumn == 0 && _JumpHorz) {
    Node = _TreeNode;
    Column = 1;
  } else if (_TreeNodeColumn == 1 && (ForceVert || _JumpVert)) {
    Node = Next ? _Tree->GetNextVisible(_TreeNode) : _Tree->GetPreviousVisible(_TreeNode);
    Column = Node ? 1 : -1;
  }
  EditNode(Node, Column, true);
}

void CyEditLink::EditNextNode(bool ForceVert) { EditNeighbour(true, ForceVert); }

void CyEditLink::EditPrevNode(bool ForceVert) { EditNeighbour(false, ForceVert); }

// Ends (or cancels) the edit and edits the value of the same row again.
void CyEditLink::EditCurrentNodeAgain(bool Update) {
  TVirtualStringTree* Tree = _Tree;
  if (!Tree) return;
  const Ref<IVTEditLink> Hold(this);
  PVirtualNode Node = _TreeNode;
  TyNoRedrawScope NoRedraw(Tree);
  DetachLeaveEvent();
  if (Update) Tree->EndEditNode();
  else Tree->CancelEditNode();
  Tree->SetFocusedColumn(1);
  Tree->EditNode(Node, 1);
}

void CyEditLink::EditCurrentNodeAfterEnd() { EditCurrentNodeAgain(true); }

void CyEditLink::EditCurrentNodeAfterCancel() { EditCurrentNodeAgain(false); }

// --- Keys and the window procedure ---------------------------------------------------------

void CyEditLink::EditKeyDown(WORD Key, TShiftState Shift) {
  const Ref<IVTEditLink> Hold(this);
  switch (Key) {
    case VK_TAB:
    case VK_RETURN:
      if (Shift & ssShift) EditPrevNode(false);
      else EditNextNode(false);
      return;
    case VK_ESCAPE:
      EditNoNode(false);
      return;
    case VK_UP:
      EditPrevNode(true);
      return;
    case VK_DOWN:
      EditNextNode(true);
      return;
    default:
      return;
  }
}

void CyEditLink::ComboBoxKeyDown(WORD Key, TShiftState Shift, bool DroppedDown, const std::function<void()>& CloseUp,
                                 const std::function<void()>& PassOn) {
  const Ref<IVTEditLink> Hold(this);
  switch (Key) {
    case VK_TAB:
    case VK_ESCAPE:
      if (DroppedDown && CloseUp) CloseUp();
      EditNoNode(false);
      return;
    case VK_RETURN:
      if (DroppedDown) {
        if (CloseUp) CloseUp();
        EditCurrentNodeAfterEnd();
      } else if (Shift & ssShift) {
        EditPrevNode(false);
      } else {
        EditNextNode(false);
      }
      return;
    case VK_UP:
    case VK_DOWN:
      if (DroppedDown) {
        if (PassOn) PassOn();
      } else if (Key == VK_UP) {
        EditPrevNode(true);
      } else {
        EditNextNode(true);
      }
      return;
    default:
      return;
  }
}

void CyEditLink::LeaveEvent() {
  if (_Tree && IsCurrent()) _Tree->EndEditNode();
}

void CyEditLink::TakeOverWindowProc(TWinControl* Control, std::function<void(WORD Key, TShiftState Shift)> KeyDown) {
  auto State = std::make_shared<TyProcState>();
  State->Link = this;
  State->Control = Control;
  State->Saved = Control->GetWindowProc();
  State->KeyDown = std::move(KeyDown);
  _Proc = State;
  Control->SetWindowProc([State](TMessage& M) {
    ++State->Depth;
    struct TyDepth {
      TyProcState* S;
      ~TyDepth() { --S->Depth; }
    } Leave{State.get()};
    CyEditLink* Link = State->Link;
    if (Link) {
      // The link may be dropped by the tree during this message.
      const Ref<IVTEditLink> Hold(static_cast<IVTEditLink*>(Link));
      if (M.Msg == WM_KILLFOCUS && Link->IsCurrent()) {
        Link->EditNoNode(true);
        M.Result = 0;
        return;
      }
      if (M.Msg == WM_GETDLGCODE && Link->getWantsEnterAndTab()) {
        State->Saved(M);
        M.Result |= DLGC_WANTALLKEYS;
        return;
      }
      if (M.Msg == CM_DIALOGKEY && M.WParam == VK_ESCAPE && State->KeyDown) {
        State->KeyDown(VK_ESCAPE, KeyboardStateToShiftState());
        M.Result = 1;
        return;
      }
    }
    State->Saved(M);
  });
}

// --- The edit variant ----------------------------------------------------------------------

void CyEditWEditLink::CreateWinControlW() {
  auto* E = new TEditW(nullptr);
  E->setBorderStyle(bsSingle);
  E->setUseAnimation(false);
  _WinControlW = E;
  E->OnKeyDown = [this](TWinControlW* Sender, WORD Key, TShiftState Shift) { EditWKeyDownEvent(Sender, Key, Shift); };
  E->OnLeave = [this](TWinControlW* Sender) { EditWLeaveEvent(Sender); };
  TakeOverWindowProc(E, [this, E](WORD Key, TShiftState Shift) { EditWKeyDownEvent(E, Key, Shift); });
}

void CyEditWEditLink::UpdateWinControlWBounds(TRect& R) { R.Left -= 2; }

void CyEditWEditLink::BeginWinControlWEdit() {
  TEditW* E = getEditW();
  E->setText(_Tree->getText(_TreeNode, _TreeNodeColumn));
  E->SetFocus();
  E->SelectAll();
}

void CyEditWEditLink::EndWinControlWEdit() {
  TEditW* E = getEditW();
  const String T = E->getText();
  if (T != _Tree->getText(_TreeNode, _TreeNodeColumn)) _Tree->setText(_TreeNode, _TreeNodeColumn, T);
}

TyEditLinkFilterEvent CyEditWEditLink::getOnFilter() { return _OnFilter; }

// The edit control's filter answers with the event given here, its
// sender seen as the own control it is.
void CyEditWEditLink::setOnFilter(TyEditLinkFilterEvent Value) {
  _OnFilter = std::move(Value);
  TEditW* E = getEditW();
  if (!E) return;
  if (!_OnFilter) {
    E->OnFilter = nullptr;
    return;
  }
  E->OnFilter = [Filter = _OnFilter](TEditW* Sender, Integer Position, Char Ch, bool& Accept) {
    Filter(Sender, Position, Ch, Accept);
  };
}

void CyEditWEditLink::EditWKeyDownEvent(TWinControlW*, WORD Key, TShiftState Shift) { EditKeyDown(Key, Shift); }

void CyEditWEditLink::EditWLeaveEvent(TWinControlW*) { LeaveEvent(); }

TEditW* CyEditWEditLink::getEditW() { return static_cast<TEditW*>(_WinControlW); }

// --- The label variant --------------------------------------------------------------------

void CyLabelEditLink::EndWinControlWEdit() { _Tree->setText(_TreeNode, _TreeNodeColumn, getEditW()->getText()); }

void CyLabelEditLink::EditWKeyDownEvent(TWinControlW*, WORD Key, TShiftState Shift) {
  const Ref<IVTEditLink> Hold(this);
  TVirtualStringTree* Tree = _Tree;
  if (!Tree || (Key != VK_RETURN && Key != VK_ESCAPE && Key != VK_TAB)) return;
  if (Key == VK_ESCAPE) Tree->CancelEditNode();
  else Tree->EndEditNode();
  Tree->SetFocus();
  if (Key != VK_TAB) return;
  // The tree's own place in the tab order decides where the focus goes:
  // the edit is no control of the form's order. The move waits until the
  // edit has gone (its end gives the focus back to the tree).
  TWinControl* From = Tree;
  while (From->Parent() != nullptr && !From->TabStop()) From = From->Parent();
  TForm* Form = Tree->ParentForm();
  if (Form == nullptr || !Form->HandleAllocated() || !From->HandleAllocated()) return;
  const bool Forward = !(Shift & ssShift);
  // By their window handles: a form or tree gone meanwhile is not found.
  const HWND FormWindow = Form->Handle(), FromWindow = From->Handle();
  PostToMainThread([FormWindow, FromWindow, Forward] {
    auto* F = dynamic_cast<TForm*>(FindControl(FormWindow));
    TWinControl* C = FindControl(FromWindow);
    if (F != nullptr && C != nullptr && F->Visible()) F->SelectNext(C, Forward);
  });
}

// --- The combo-box variant -----------------------------------------------------------------

CyComboBoxWEditLink::~CyComboBoxWEditLink() noexcept {
  // The edit part gets the combo box's own handlers back before the base
  // frees the combo box: its last focus loss must not reach this link.
  if (_Part) {
    _Part->OnKeyDown = std::move(_PartKeyDown);
    _Part->OnLeave = std::move(_PartLeave);
  }
}

void CyComboBoxWEditLink::CreateWinControlW() {
  auto* C = new TComboBoxW(nullptr);
  C->setBorderStyle(bsSingle);
  C->setShowFocusRect(false);
  C->setStyle(boxDropDown);
  C->setUseAnimation(false);
  _WinControlW = C;
  // The edit part (the combo box's child after its drop-down button).
  TEditW* E = C->getEditW();
  _Part = E;
  _PartKeyDown = E->OnKeyDown;
  _PartLeave = E->OnLeave;
  E->OnKeyDown = [this](TWinControlW* Sender, WORD Key, TShiftState Shift) {
    ComboBoxWKeyDownEvent(Sender, Key, Shift);
  };
  E->OnLeave = [this](TWinControlW* Sender) { ComboBoxWLeaveEvent(Sender); };
  TakeOverWindowProc(E, [this, E](WORD Key, TShiftState Shift) { ComboBoxWKeyDownEvent(E, Key, Shift); });
}

void CyComboBoxWEditLink::UpdateWinControlWBounds(TRect& R) { R.Left -= 2; }

void CyComboBoxWEditLink::BeginWinControlWEdit() {
  TComboBoxW* C = getComboBoxW();
  C->setText(_Tree->getText(_TreeNode, _TreeNodeColumn));
  C->SetFocus();
  C->SelectAll();
}

void CyComboBoxWEditLink::EndWinControlWEdit() {
  const String T = getComboBoxW()->getText();
  if (T != _Tree->getText(_TreeNode, _TreeNodeColumn)) _Tree->setText(_TreeNode, _TreeNodeColumn, T);
}

TyEditLinkFilterEvent CyComboBoxWEditLink::getOnFilter() { return _OnFilter; }

void CyComboBoxWEditLink::setOnFilter(TyEditLinkFilterEvent Value) {
  _OnFilter = std::move(Value);
  TComboBoxW* C = getComboBoxW();
  if (!C) return;
  if (!_OnFilter) {
    C->OnFilter = nullptr;
    return;
  }
  C->OnFilter = [Filter = _OnFilter](TComboBoxW* Sender, Integer Position, Char Ch, bool& Accept) {
    Filter(Sender, Position, Ch, Accept);
  };
}

// The keys of the table; the rest keep the combo box's own handling (Page
// Up and Page Down move through the items).
void CyComboBoxWEditLink::ComboBoxWKeyDownEvent(TWinControlW* Sender, WORD Key, TShiftState Shift) {
  TComboBoxW* C = getComboBoxW();
  if (!C) return;
  TWinControlWKeyEvent Own = _PartKeyDown;
  switch (Key) {
    case VK_TAB:
    case VK_ESCAPE:
    case VK_RETURN:
    case VK_UP:
    case VK_DOWN:
      ComboBoxKeyDown(
          Key, Shift, C->getDropped(), [C] { C->RollUp(); },
          [Own, Sender, Key, Shift] {
            if (Own) Own(Sender, Key, Shift);
          });
      return;
    default:
      if (Own) Own(Sender, Key, Shift);
      return;
  }
}

void CyComboBoxWEditLink::ComboBoxWLeaveEvent(TWinControlW*) { LeaveEvent(); }

void CyComboBoxWEditLink::DetachLeaveEvent() {
  if (_Part) _Part->OnLeave = nullptr;
}

TComboBoxW* CyComboBoxWEditLink::getComboBoxW() { return static_cast<TComboBoxW*>(_WinControlW); }
