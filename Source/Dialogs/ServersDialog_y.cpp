/*
 * Edits the servers list in place within one undo block, with the passwords held beside it in
 * _Passwords, one per row at the same index. ShowModal starts the block and loads the passwords;
 * ActionManagerWUpdate makes the password edit follow the current row, and its OnChange writes
 * back. DoHide ends the block, and after OK it also stores the passwords and saves the file. Code
 * that adds or removes a row must change _Passwords in step, or passwords would pass to other
 * servers. AddServerToList appends one row without the dialog.
 */
#include "Dialogs/ServersDialog_y.h"

#include <algorithm>

#include "Dialogs/ListEditActions_y.h"
#include "RemoteFS/ServerPasswords_y.h"
#include "Settings/Settings_y.h"

namespace {
// Columns of a server row.
constexpr Integer NameColumn = 0, FolderColumn = 1, PasswordColumn = 3;
}  // namespace

// The models form a chain: ServersModel hangs below Model and feeds the name list, and ServerModel
// hangs on that list's view and feeds the edits, whose XPaths name fields of a single server.
TyServersDialog::TyServersDialog(TWinControl* Owner, TyModel* Model) : TyDialogWindow(Owner) {
  SetCaption(ServersDialogCaption);
  // The dialog registry makes it sizeable.
  SetBorderStyle(bsDialog);
  if (!Model) {
    _OwnModel = std::make_unique<TyModelD>();
    _OwnModel->setXPath(u"VX:servers");
    _OwnModel->setFileName(u"Servers.xml");
    Model = _OwnModel.get();
  }
  _Model = Model;
  ServersModel = new TyModelM;
  ServersModel->setName(u"ServersModel");
  ServersModel->setOwner(this);
  ServersModel->setModel(Model);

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
  NameListView->setVisibleColumns(1);
  NameListView->setShowColumnHeaders(false);
  NameListView->setXPath(u".");
  NameListView->setModel(ServersModel);

  ServerModel = new TyModelV;
  ServerModel->setName(u"ServerModel");
  ServerModel->setOwner(this);
  ServerModel->setView(NameListView);

  auto NewEdit = [this](StringView Label, StringView XPath, Integer Top) {
    auto* L = new TLabelW(this);
    L->SetParent(this);
    L->SetBounds(200, Top, 300, 20);
    L->setCaption(Label);
    auto* E = new TyEditView(this);
    E->Construct();
    E->SetParent(this);
    E->SetBounds(200, Top + 22, 300, 24);
    E->SetTabStop(true);
    // Framed as the password edit below it.
    E->setBorderStyle(bsSingle);
    E->setXPath(XPath);
    E->setModel(ServerModel);
    return E;
  };
  FolderEV = NewEdit(u"Folder (path or url):", u"VX:path_or_url", 8);
  UserNameEV = NewEdit(u"User name (optional):", u"VX:user_name", 62);
  NewLabel(u"Password (optional):", 200, 116, 300);
  // A plain edit without model or XPath, unlike its neighbours, so typing here changes _Passwords
  // and not the list.
  PasswordEV = new TEditW(this);
  PasswordEV->SetParent(this);
  PasswordEV->SetBounds(200, 138, 300, 24);
  PasswordEV->SetTabStop(true);
  PasswordEV->setPassword(true);
  PasswordEV->OnChange = [this](TEditW*) {
    // A negative _PasswordRow switches the write-back off; ShowPasswordOf uses that while it
    // refills the edit.
    if (_PasswordRow >= 0 && _PasswordRow < static_cast<Integer>(_Passwords.size()))
      _Passwords[static_cast<size_t>(_PasswordRow)] = PasswordEV->getText();
  };
  PassiveCB = new TyCheckBoxView(this);
  PassiveCB->Construct();
  PassiveCB->SetParent(this);
  PassiveCB->SetBounds(200, 172, 300, 22);
  PassiveCB->setXPath(u"VX:passive");
  PassiveCB->setModel(ServerModel);

  // OK and Cancel end where the edits end, inside the client area.
  MakeListEditActions(*this, 342, 90, 96, 110);
  SetBounds(this->Left(), Top(), 513, 385);
}

TyServersDialog::~TyServersDialog() noexcept {
  EndNameEdit(false);
  // Still set when the dialog is destroyed without having been hidden; the edits are then rolled
  // back as for Cancel.
  if (_InBlock) {
    _InBlock = false;
    _Model->getAsMV()->EndBlock(true);
  }
  // The controls go before the two models, because the views among them are bound to those models.
  // _OwnModel, a member, outlives this body.
  ActionManagerW.reset();
  while (ControlCount() > 0) delete Controls(ControlCount() - 1);
  delete ServerModel;
  delete ServersModel;
}

void TyServersDialog::setServersModel(TyModel* Model) {
  if (!Model || Model == _Model) return;
  _Model = Model;
  ServersModel->setModel(Model);
  // Released last: until the line above, ServersModel still hangs on it.
  _OwnModel.reset();
}

TModalResult TyServersDialog::ShowModal() {
  // Started before the password columns are emptied below, so that Cancel brings back these values
  // too.
  _Model->getAsMV()->StartBlock();
  _InBlock = true;
  const Ref<IyStringList> List = ServersModel->getAsMV()->getAsList();
  _Passwords.clear();
  _ShownKeys.clear();
  for (Integer I = 0; I < List->getCount0(); ++I) {
    const String Name = List->getValueByIndex(I, NameColumn), Folder = List->getValueByIndex(I, FolderColumn);
    // Kept as shown, so that StorePasswords can tell which keys are gone after renames and
    // deletions.
    _ShownKeys.emplace_back(Name, Folder);
    String Password = LookupServerPassword(Name, Folder);
    const String Column = List->getValueByIndex(I, PasswordColumn);
    if (!Column.empty()) {
      // An older file kept it in the column: OK moves it to the store.
      if (Password.empty()) Password = Column;
      List->setValueByIndex(I, PasswordColumn, u"");
    }
    _Passwords.push_back(Password);
  }
  // Matches no index, not even the -1 of an empty selection, so the next ShowPasswordOf surely
  // refills the edit.
  _PasswordRow = -2;
  ServersModel->getAsMV()->Update(true);
  ActionManagerWUpdate();
  return TyDialogWindow::ShowModal();
}

void TyServersDialog::EndNameEdit(bool Keep) {
  TListViewW* L = NameListView->getListViewW();
  if (!L->getIsEditing()) return;
  if (Keep) L->getListViewExtra()->EndEditNode();
  else L->getListViewExtra()->CancelEditNode();
}

void TyServersDialog::DoHide() {
  // OKActionExecute has already kept a name being typed; on other ways of closing it is discarded
  // here.
  EndNameEdit(false);
  if (_InBlock) {
    // Cleared first, so the destructor does not end the same block again.
    _InBlock = false;
    const bool OK = ModalResult() == mrOk;
    // Runs inside the block because it may still empty password columns.
    if (OK) StorePasswords();
    _Model->getAsMV()->EndBlock(!OK);
    if (OK) {
      GetSettings()->Open(u"Servers.xml", false)->Save(false, nullptr);
      // Every view of the list (the servers boxes of the Files window and
      // of the file dialogs) shows the servers as they now are.
      _Model->getAsMV()->DataChangeEvent();
    }
  }
  // Emptied before the edit is: its OnChange then finds no row to write to.
  _Passwords.clear();
  PasswordEV->setText(u"");
  _PasswordRow = -1;
  TyDialogWindow::DoHide();
}

void TyServersDialog::StorePasswords() {
  const Ref<IyStringList> List = ServersModel->getAsMV()->getAsList();
  std::vector<std::pair<String, String>> Keys;
  for (Integer I = 0; I < List->getCount0(); ++I) {
    const String Name = List->getValueByIndex(I, NameColumn), Folder = List->getValueByIndex(I, FolderColumn);
    const String Password = static_cast<size_t>(I) < _Passwords.size() ? _Passwords[static_cast<size_t>(I)] : String();
    StoreServerPassword(Name, Folder, Password);
    if (!List->getValueByIndex(I, PasswordColumn).empty()) List->setValueByIndex(I, PasswordColumn, u"");
    Keys.emplace_back(Name, Folder);
  }
  // Runs after the loop has collected all final keys, so a key that another row has taken over is
  // kept.
  for (const auto& Shown : _ShownKeys)
    if (std::find(Keys.begin(), Keys.end(), Shown) == Keys.end()) ForgetServerPassword(Shown.first, Shown.second);
}

void TyServersDialog::ShowPasswordOf(Integer Index) {
  // This runs at each action update; without the early return the edit would be refilled while the
  // user types.
  if (Index == _PasswordRow) return;
  _PasswordRow = -1;  // no write-back while the edit is refilled
  const bool Valid = Index >= 0 && Index < static_cast<Integer>(_Passwords.size());
  PasswordEV->setText(Valid ? _Passwords[static_cast<size_t>(Index)] : String());
  _PasswordRow = Valid ? Index : -1;
}

void TyServersDialog::ActionManagerWUpdate() {
  const Integer Index = NameListView->getCurrentIndex();
  const bool Current = Index >= 0;
  // A changed selection reaches the password edit through this call, so code that changes the
  // current row calls this method.
  ShowPasswordOf(Index);
  FolderEV->setEnabledExtra(Current);
  UserNameEV->setEnabledExtra(Current);
  PasswordEV->SetEnabled(Current);
  PassiveCB->SetVisible(false);
  NewAction->SetEnabled(true);
  CloneAction->SetEnabled(Current);
  DeleteAction->SetEnabled(Current);
  OKAction->SetEnabled(true);
  CancelAction->SetEnabled(true);
}

// Fields holds folder, user name and passive; the name and the empty password column are put in
// between here.
void TyServersDialog::AppendServer(const TyArrayOfString& Fields, StringView Password) {
  const Ref<IyStringList> List = ServersModel->getAsMV()->getAsList();
  List->InsertAtEnd({u"Untitled", Fields[0], Fields[1], u"", Fields[2]});
  // Pads to one less than the row count, so the new password lands at the new row's index: with
  // four rows after the insert, the size becomes 3 and the password goes to index 3.
  _Passwords.resize(static_cast<size_t>(List->getCount0() - 1));
  _Passwords.emplace_back(Password);
  ServersModel->getAsMV()->Update(false);
  NameListView->setCurrentIndex(List->getCount0() - 1);
  // The edits must move to the new row before its name is opened for editing.
  NameListView->getAsMV()->CurrentChangeEvent();
  ActionManagerWUpdate();
  NameListView->EditSelectedListItem();
}

void TyServersDialog::NewActionExecute(TBasicAction*) { AppendServer({u"", u"", u"true"}, u""); }

void TyServersDialog::CloneActionExecute(TBasicAction*) {
  const Integer Current = NameListView->getCurrentIndex();
  if (Current < 0) return;
  const Ref<IyStringList> List = ServersModel->getAsMV()->getAsList();
  // Taken from the dialog's copy, so a password typed but not yet stored is cloned too.
  const String Password =
      static_cast<size_t>(Current) < _Passwords.size() ? _Passwords[static_cast<size_t>(Current)] : String();
  AppendServer(
      {List->getValueByIndex(Current, 1), List->getValueByIndex(Current, 2), List->getValueByIndex(Current, 4)},
      Password);
}

void TyServersDialog::DeleteActionExecute(TBasicAction*) {
  const Integer Current = NameListView->getCurrentIndex();
  if (Current < 0) return;
  ServersModel->getAsMV()->getAsList()->Remove(Current);
  if (static_cast<size_t>(Current) < _Passwords.size()) _Passwords.erase(_Passwords.begin() + Current);
  // The same index may now mean another server: after deleting row 1 of 0 to 2, the old row 2 is
  // row 1. Left at 1, _PasswordRow would make ShowPasswordOf return early with the deleted
  // server's password still shown.
  _PasswordRow = -2;
  ServersModel->getAsMV()->Update(false);
  NameListView->getAsMV()->CurrentChangeEvent();
  ActionManagerWUpdate();
}

void TyServersDialog::OKActionExecute(TBasicAction*) {
  // Must come before closing, since DoHide cancels a name edit that is still running.
  EndNameEdit(true);
  SetModalResult(mrOk);
}

void TyServersDialog::CancelActionExecute(TBasicAction*) { SetModalResult(mrCancel); }

void AddServerToList(TyModel* Model, const TyArrayOfString& Row) {
  const auto Field = [&](Integer I) {
    return static_cast<size_t>(I) < Row.size() ? Row[static_cast<size_t>(I)] : String();
  };
  // Declared outside the test so that the model lives until the function ends.
  std::unique_ptr<TyModelD> Own;
  if (!Model) {
    Own = std::make_unique<TyModelD>();
    Own->setXPath(u"VX:servers");
    Own->setFileName(u"Servers.xml");
    Model = Own.get();
  }
  TyArrayOfString Stored;
  // A short row is filled up with empty fields to the five columns.
  for (Integer I = 0; I < 5; ++I) Stored.push_back(I == PasswordColumn ? String() : Field(I));
  // The password first: a row never stands in the list without it.
  StoreServerPassword(Field(NameColumn), Field(FolderColumn), Field(PasswordColumn));
  Model->getAsMV()->getAsList()->InsertAtEnd(Stored);
  GetSettings()->Open(u"Servers.xml", false)->Save(false, nullptr);
  // Every view of the list shows the new row, not only those below Model:
  // the servers boxes of the kept file dialogs hang below the list's root
  // model, beside the Files window's.
  Model->getAsMV()->DataChangeEvent();
}
