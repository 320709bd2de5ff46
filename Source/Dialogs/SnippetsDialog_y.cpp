/*
 * Edits a list of snippets in a modal dialog whose views are chained through models. SnippetsModel
 * wraps the bound node and feeds the name list; SnippetModel follows that list's current row and
 * feeds the shortcut and text views. The New, Clone and Delete handlers change the list through
 * SnippetsModel, then refresh it and announce the current row. ShowModal opens a block on _Model,
 * and _InBlock makes sure that DoHide or the destructor ends it once.
 */
#include "Dialogs/SnippetsDialog_y.h"

#include "Dialogs/ListEditActions_y.h"

TySnippetsDialog::TySnippetsDialog(TWinControl* Owner, TyModel* Model) : TyDialogWindow(Owner) {
  SetCaption(SnippetsDialogCaption);
  // The dialog registry makes it sizeable.
  SetBorderStyle(bsDialog);
  // A model passed in stays the caller's; just the fallback is owned, and _Model points to either.
  if (!Model) {
    _OwnModel = std::make_unique<TyModelD>();
    _OwnModel->setXPath(u"VX:snippets");
    _OwnModel->setFileName(u"Snippets.xml");
    Model = _OwnModel.get();
  }
  _Model = Model;
  SnippetsModel = new TyModelM;
  SnippetsModel->setName(u"SnippetsModel");
  SnippetsModel->setOwner(this);
  SnippetsModel->setModel(Model);

  auto NewLabel = [this](StringView Caption, Integer Left, Integer Top, Integer Width) {
    auto* L = new TLabelW(this);
    L->SetParent(this);
    L->SetBounds(Left, Top, Width, 20);
    L->setCaption(Caption);
    return L;
  };
  NewLabel(u"Name:", 10, 8, 180);
  NameListView = new TyListView(this);
  NameListView->Construct();
  NameListView->SetParent(this);
  NameListView->SetBounds(10, 30, 180, 300);
  NameListView->SetTabStop(true);
  // Rows hold three values (name, shortcut, text); the list shows the first.
  NameListView->setVisibleColumns(1);
  NameListView->setShowColumnHeaders(false);
  NameListView->setXPath(u".");
  NameListView->setModel(SnippetsModel);

  SnippetModel = new TyModelV;
  SnippetModel->setName(u"SnippetModel");
  SnippetModel->setOwner(this);
  SnippetModel->setView(NameListView);

  NewLabel(u"Shortcut:", 200, 8, 200);
  ShortcutView = new TyShortcutView(this);
  ShortcutView->Construct();
  ShortcutView->SetParent(this);
  ShortcutView->SetBounds(200, 30, 200, 24);
  ShortcutView->SetTabStop(true);
  ShortcutView->setXPath(u"VX:shortcut");
  ShortcutView->setModel(SnippetModel);

  NewLabel(u"Text (use | to indicate selection or position of caret):", 200, 62, 380);
  TextEditor = new TyEditorView(this);
  TextEditor->Construct();
  TextEditor->SetParent(this);
  TextEditor->SetBounds(200, 84, 380, 246);
  TextEditor->SetTabStop(true);
  TextEditor->setXPath(u"VX:text");
  TextEditor->setModel(SnippetModel);

  MakeListEditActions(*this, 342, 100, 106, 150);
  SetBounds(this->Left(), Top(), 600, 380);
}

TySnippetsDialog::~TySnippetsDialog() noexcept {
  EndNameEdit(false);
  // Still set when the dialog is destroyed without DoHide having run; the edits are then dropped
  // as on Cancel.
  if (_InBlock) {
    _InBlock = false;
    _Model->getAsMV()->EndBlock(true);
  }
  ActionManagerW.reset();
  // The views first, then the models they hang on.
  while (ControlCount() > 0) delete Controls(ControlCount() - 1);
  // _OwnModel is a member and so is freed after this body, when SnippetsModel no longer refers to
  // it.
  delete SnippetModel;
  delete SnippetsModel;
}

void TySnippetsDialog::setSnippetsModel(TyModel* Model) {
  // Without the second test, passing the dialog's own model again would free it in the reset
  // below.
  if (!Model || Model == _Model) return;
  _Model = Model;
  // Rebinding comes before the reset, so SnippetsModel is not left on a freed model.
  SnippetsModel->setModel(Model);
  _OwnModel.reset();
}

TModalResult TySnippetsDialog::ShowModal() {
  _Model->getAsMV()->StartBlock();
  _InBlock = true;
  SnippetsModel->getAsMV()->Update(true);
  return TyDialogWindow::ShowModal();
}

void TySnippetsDialog::EndNameEdit(bool Keep) {
  TListViewW* L = NameListView->getListViewW();
  if (!L->getIsEditing()) return;
  if (Keep) L->getListViewExtra()->EndEditNode();
  else L->getListViewExtra()->CancelEditNode();
}

void TySnippetsDialog::DoHide() {
  EndNameEdit(false);
  if (_InBlock) {
    // Cleared first, so a later hide or the destructor does not end the block again.
    _InBlock = false;
    // mrOk passes false and keeps the edits; mrCancel or another result passes true and undoes
    // them.
    _Model->getAsMV()->EndBlock(ModalResult() != mrOk);
  }
  TyDialogWindow::DoHide();
}

void TySnippetsDialog::ActionManagerWUpdate() {
  const bool Current = NameListView->getCurrentIndex() >= 0;
  ShortcutView->setEnabledExtra(Current);
  TextEditor->setEnabledExtra(Current);
  NewAction->SetEnabled(true);
  CloneAction->SetEnabled(Current);
  DeleteAction->SetEnabled(Current);
  OKAction->SetEnabled(true);
  CancelAction->SetEnabled(true);
}

void TySnippetsDialog::AppendSnippet(StringView Shortcut, StringView Text) {
  const Ref<IyStringList> List = SnippetsModel->getAsMV()->getAsList();
  List->InsertAtEnd({u"Untitled", String(Shortcut), String(Text)});
  SnippetsModel->getAsMV()->Update(false);
  // The refresh above lets the list know the new row before it is selected: with three snippets
  // before, the count is now 4 and the index 3.
  NameListView->setCurrentIndex(List->getCount0() - 1);
  NameListView->getAsMV()->CurrentChangeEvent();
  NameListView->EditSelectedListItem();
}

void TySnippetsDialog::NewActionExecute(TBasicAction*) { AppendSnippet(u"", u""); }

void TySnippetsDialog::CloneActionExecute(TBasicAction*) {
  const Integer Current = NameListView->getCurrentIndex();
  if (Current < 0) return;
  const Ref<IyStringList> List = SnippetsModel->getAsMV()->getAsList();
  // The column numbers match the order AppendSnippet writes: 0 name, 1 shortcut, 2 text.
  AppendSnippet(List->getValueByIndex(Current, 1), List->getValueByIndex(Current, 2));
}

void TySnippetsDialog::DeleteActionExecute(TBasicAction*) {
  const Integer Current = NameListView->getCurrentIndex();
  if (Current < 0) return;
  SnippetsModel->getAsMV()->getAsList()->Remove(Current);
  SnippetsModel->getAsMV()->Update(false);
  // After removing row 1 of 3, index 1 stands for the former row 2, so the dependent views must be
  // told even if the number stays the same.
  NameListView->getAsMV()->CurrentChangeEvent();
}

void TySnippetsDialog::OKActionExecute(TBasicAction*) {
  // Must come before the dialog closes, because DoHide cancels a rename still in progress and the
  // typed name would be lost.
  EndNameEdit(true);
  SetModalResult(mrOk);
}

void TySnippetsDialog::CancelActionExecute(TBasicAction*) { SetModalResult(mrCancel); }
