// "Manage Servers": the named servers of "Servers.xml" (rows of name,
// folder path or URL, user name, password, passive) that the servers box
// offers. The views write through to the servers list; each modal showing
// is one undo block, so Cancel (or any close but OK) restores the list as
// it was shown. New and Clone append a server named "Untitled" (Clone with
// the current one's fields) and start renaming it; Delete removes the
// current one without asking. Nothing is validated.
//
// Passwords never enter the list: the password edit works on the dialog's
// own copy, read from the secret store (RemoteFS/ServerPasswords_y) when
// the dialog shows; OK stores each server's password under its final name
// and folder, forgets the keys of servers gone or renamed, keeps the
// password column empty and writes "Servers.xml" at once. A password found
// in the column (an older file) is taken over the same way. Main thread only.
#pragma once

#include <memory>

#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Widgets/Buttons_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "Controls/Widgets/Labels_y.h"
#include "XMLViews/Dialogs/DialogWindow_y.h"
#include "XMLViews/Dialogs/ListViews_y.h"
#include "XMLViews/Dialogs/Views_y.h"

class TyServersDialog final : public TyDialogWindow {
 public:
  // Model: the servers node (VX:servers of "Servers.xml"); nil makes the
  // dialog its own model of that node.
  explicit TyServersDialog(TWinControl* Owner, TyModel* Model = nullptr);
  ~TyServersDialog() noexcept override;

  TModalResult ShowModal();
  void setServersModel(TyModel* Model);
  TWinControl* getDefaultFocus() override { return NameListView->getWinControl(); }
  void ActionManagerWUpdate();
  void NewActionExecute(TBasicAction* Sender);
  void CloneActionExecute(TBasicAction* Sender);
  void DeleteActionExecute(TBasicAction* Sender);
  void OKActionExecute(TBasicAction* Sender);
  void CancelActionExecute(TBasicAction* Sender);

  TyModelM* ServersModel;
  TyListView* NameListView;
  TyModelV* ServerModel;
  TyEditView *FolderEV, *UserNameEV;
  TEditW* PasswordEV;
  TyCheckBoxView* PassiveCB;
  std::unique_ptr<TActionManagerW> ActionManagerW;
  TActionW *NewAction, *CloneAction, *DeleteAction, *OKAction, *CancelAction;

 protected:
  void DoHide() override;

 private:
  void AppendServer(const TyArrayOfString& Fields, StringView Password);
  void EndNameEdit(bool Keep);
  // The password edit follows the current server.
  void ShowPasswordOf(Integer Index);
  void StorePasswords();
  std::unique_ptr<TyModelD> _OwnModel;
  TyModel* _Model;
  bool _InBlock = false;
  // One password per row, and the (name, folder) of each row when shown.
  std::vector<String> _Passwords;
  std::vector<std::pair<String, String>> _ShownKeys;
  Integer _PasswordRow = -1;
};

inline constexpr StringView ServersDialogCaption = u"Manage Servers";

// Appends Row (name, folder path or URL, user name, password, passive) to
// the servers list Model (the VX:servers node; nil: that node of
// "Servers.xml"). The password goes to the server passwords
// (RemoteFS/ServerPasswords_y) under the row's name and folder, the row
// keeps an empty password column, and "Servers.xml" is written at once;
// every view of the list then refreshes (from the list's root model down).
void AddServerToList(TyModel* Model, const TyArrayOfString& Row);
