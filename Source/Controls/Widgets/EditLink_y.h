// The base edit link of the tree grid: an own control placed over a cell.
//
// `CyEditLink` implements the grid's `IVTEditLink`: it carries the text
// between the cell and its editor control (a `TWinControlW` the subclass
// makes), places the control 4 pixels right of the cell's left edge, and
// moves the edit between the cells of a two-column (name, value) grid.
// Subclasses choose the control through six operations
// (`CreateWinControlW`, `UpdateWinControlWBounds`, `BeginWinControlWEdit`,
// `EndWinControlWEdit`, `getOnFilter`, `setOnFilter`); in the base they
// raise the abstract-method error.
//
// Make a link with `NewEditLink<T>(...)`: it runs `Create`, which makes the
// control through the subclass.
//
// The keys of the edit and combo-box variants (`EditKeyDown`,
// `ComboBoxKeyDown`) and the window procedure a link puts in front of its
// control's (`TakeOverWindowProc`) live here, so every subclass shares them.
// A key handler may end the edit it runs in: the link holds itself for the
// call, and a control freed while one of its messages runs is freed once
// the message has returned (posted to the main thread), never under its own
// handler. Freeing the link first detaches the control's key-down and
// leave events (a subclass whose events sit on an inner control detaches
// those in its own destructor), so the control's last focus loss calls
// no half-destroyed link; it gives the focus back to the window that had
// it when that window lives on; when it was the editor (or nothing), the
// tree gets it.
//
// Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "Controls/WinControlW_y.h"
#include "Platform/TreeGrid/VirtualTrees_y.h"
#include "System/Exceptions_y.h"

using TyEditLinkFilterEvent = std::function<void(TWinControlW* Sender, Integer Position, Char Ch, bool& Accept)>;

// The run-time abstract-method error.
class EAbstractError : public Exception {
 public:
  using Exception::Exception;
};

class CyEditLink : public CyObject, public virtual IVTEditLink {
 public:
  CyEditLink(TyColorGroup ColorGroup, bool JumpHorz, bool JumpVert);
  ~CyEditLink() noexcept override;

  // Stores nothing further: sets the font colour to the window-text colour
  // and makes the control (CreateWinControlW).
  virtual void Create();

  // IVTEditLink.
  bool BeginEdit() override;
  bool CancelEdit() override;
  bool EndEdit() override;
  bool PrepareEdit(TVirtualStringTree* Tree, PVirtualNode Node, TColumnIndex Column) override;
  void ProcessMessage(TMessage& Message) override;
  TRect GetBounds() override;
  void SetBounds(TRect R) override;

  // Navigation.
  virtual void EditNode(PVirtualNode Node, TColumnIndex Column, bool Update);
  virtual void EditNoNode(bool Update);
  virtual void EditPrevNode(bool ForceVert);
  virtual void EditNextNode(bool ForceVert);
  virtual void EditCurrentNodeAfterCancel();
  virtual void EditCurrentNodeAfterEnd();

  // Left to the subclasses.
  virtual void CreateWinControlW();
  virtual void UpdateWinControlWBounds(TRect& R);
  virtual void BeginWinControlWEdit();
  virtual void EndWinControlWEdit();

  virtual TColor getFontColor() { return _FontColor; }
  virtual void setFontColor(TColor Value) { _FontColor = Value; }
  virtual TVirtualStringTree* getTree() { return _Tree; }
  virtual PVirtualNode getTreeNode() { return _TreeNode; }
  virtual TColumnIndex getTreeNodeColumn() { return _TreeNodeColumn; }
  virtual TWinControlW* getWinControlW() { return _WinControlW; }
  virtual TyEditLinkFilterEvent getOnFilter();
  virtual void setOnFilter(TyEditLinkFilterEvent Value);

  // The key tables (the edit variant; the combo-box variant, told whether
  // its list is dropped down and how to close it; Up and Down with the
  // list open go to PassOn).
  void EditKeyDown(WORD Key, TShiftState Shift);
  void ComboBoxKeyDown(WORD Key, TShiftState Shift, bool DroppedDown, const std::function<void()>& CloseUp,
                       const std::function<void()>& PassOn);
  // Puts the link's window procedure in front of Control's: WM_KILLFOCUS
  // commits and ends the edit (answered 0, not passed on), a dialog-key
  // message for Escape goes to KeyDown and is answered 1; everything else
  // goes to the procedure the control had. The link drops its procedure
  // when it ends. A link that wants Enter and Tab (getWantsEnterAndTab)
  // claims every key (WM_GETDLGCODE): the dialog's default button and focus
  // move never see them while it edits.
  void TakeOverWindowProc(TWinControl* Control, std::function<void(WORD Key, TShiftState Shift)> KeyDown);
  virtual bool getWantsEnterAndTab() { return false; }
  // The leave handler of the subclasses: ends the tree's edit.
  void LeaveEvent();

 protected:
  TyColorGroup _ColorGroup;
  TColor _FontColor = 0;
  bool _JumpHorz, _JumpVert;
  TVirtualStringTree* _Tree = nullptr;
  PVirtualNode _TreeNode = nullptr;
  TColumnIndex _TreeNodeColumn = -1;
  TWinControlW* _WinControlW = nullptr;
  // Detaches the control's leave event (the subclass's control).
  virtual void DetachLeaveEvent();
  // True while this link is the tree's current link.
  bool IsCurrent();
  void EditNeighbour(bool Next, bool ForceVert);
  void EditCurrentNodeAgain(bool Update);

 private:
  // Shared with the window procedure, which outlives nothing it captures.
  struct TyProcState {
    CyEditLink* Link = nullptr;
    TWinControl* Control = nullptr;
    TWinControl::TWndMethod Saved;
    std::function<void(WORD, TShiftState)> KeyDown;
    Integer Depth = 0;  // messages of the control running now
  };
  std::shared_ptr<TyProcState> _Proc;
};

template <class T, class... A>
Ref<T> NewEditLink(A&&... Args) {
  Ref<T> L = New<T>(std::forward<A>(Args)...);
  L->Create();
  return L;
}

class TEditW;
class TComboBoxW;

// The edit link that edits a cell with the own edit control: a `TEditW`
// without owner, single border, no animation. Its keys follow the edit
// table (Tab and Enter commit and move, Escape cancels, Up and Down move
// vertically); losing the focus commits.
class CyEditWEditLink : public CyEditLink {
 public:
  using CyEditLink::CyEditLink;

  void CreateWinControlW() override;
  void UpdateWinControlWBounds(TRect& R) override;
  // The control's text := the cell's; it takes the focus and selects all.
  void BeginWinControlWEdit() override;
  // Writes the cell only when the text differs from it.
  void EndWinControlWEdit() override;
  TyEditLinkFilterEvent getOnFilter() override;
  void setOnFilter(TyEditLinkFilterEvent Value) override;

  virtual void EditWKeyDownEvent(TWinControlW* Sender, WORD Key, TShiftState Shift);
  virtual void EditWLeaveEvent(TWinControlW* Sender);
  virtual TEditW* getEditW();

 private:
  TyEditLinkFilterEvent _OnFilter;
};

// The label editor of the own list and tree views: a `CyEditWEditLink`
// where Enter ends the edit and Escape cancels it (losing the focus ends
// it too), both giving the focus back to the tree, and Tab (Shift+Tab)
// ends it and moves the focus on from the tree to the form's next
// (previous) control; the text is always reported to the tree, changed or
// not. In a dialog, Enter does not reach the default button while the
// label is edited.
class CyLabelEditLink : public CyEditWEditLink {
 public:
  using CyEditWEditLink::CyEditWEditLink;
  void EndWinControlWEdit() override;
  void EditWKeyDownEvent(TWinControlW* Sender, WORD Key, TShiftState Shift) override;

 protected:
  bool getWantsEnterAndTab() override { return true; }
};

// The edit link that edits a cell with the own combo box: a `TComboBoxW`
// without owner, single border, no focus rectangle, style `boxDropDown`, no
// animation; the owner fills its items (`getComboBoxW`) when it makes the
// link. The link takes over the keys, the leave event and the window
// procedure of the combo box's edit part. Its keys follow the combo-box
// table: Tab and Escape cancel; Enter with the list dropped down commits the
// chosen item and edits the same cell again, with the list closed commits
// and moves; Up and Down move in the open list, else to the neighbouring
// row; every other key keeps the combo box's own handling.
class CyComboBoxWEditLink : public CyEditLink {
 public:
  using CyEditLink::CyEditLink;
  ~CyComboBoxWEditLink() noexcept override;

  void CreateWinControlW() override;
  void UpdateWinControlWBounds(TRect& R) override;
  // The combo box's text := the cell's; it takes the focus and selects all.
  void BeginWinControlWEdit() override;
  // Writes the cell only when the text differs from it.
  void EndWinControlWEdit() override;
  TyEditLinkFilterEvent getOnFilter() override;
  void setOnFilter(TyEditLinkFilterEvent Value) override;

  virtual void ComboBoxWKeyDownEvent(TWinControlW* Sender, WORD Key, TShiftState Shift);
  virtual void ComboBoxWLeaveEvent(TWinControlW* Sender);
  virtual TComboBoxW* getComboBoxW();

 protected:
  void DetachLeaveEvent() override;

 private:
  TyEditLinkFilterEvent _OnFilter;
  // The edit part and the key-down and leave handlers the combo box gave
  // it, given back when the link goes.
  TEditW* _Part = nullptr;
  TWinControlWKeyEvent _PartKeyDown;
  TWinControlWNotifyEvent _PartLeave;
};
