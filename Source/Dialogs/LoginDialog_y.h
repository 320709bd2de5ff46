// The question for a user name and password when a server refuses a logon.
// The login manager (RemoteFS/LoginManager_y) asks through the
// user-interface host's AskLogin; RegisterLoginDialogHost puts this dialog
// behind it: the host in front passes every other question on to the one
// it replaced, and AskLogin shows the dialog on the main thread (a caller
// on another thread waits for the answer). OK is enabled only with a user
// name. Main thread only (the dialog).
#pragma once

#include <memory>

#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Widgets/Buttons_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "Controls/Widgets/Labels_y.h"
#include "XMLViews/Dialogs/DialogWindow_y.h"

class TyLoginDialog final : public TyDialogWindow {
 public:
  explicit TyLoginDialog(TWinControl* Owner);
  ~TyLoginDialog() noexcept override;

  // The user-name edit while it is empty, else the password edit.
  TWinControl* getDefaultFocus() override;
  void ActionManagerWUpdate();

  TLabelW *DomainLbl, *UserNameLbl, *PasswordLbl;
  TEditW *UserNameEditW, *PasswordEditW;
  TPushButtonW *PushButtonW1, *CloseButton;
  std::unique_ptr<TActionManagerW> ActionManagerW;
  TActionW *OKAction, *CancelAction;
};

// Shows the login dialog for Domain with the two texts given; true on OK,
// the texts then hold what was entered. Any thread.
bool AskLoginInDialog(StringView Domain, String& UserName, String& Password);

// Puts the login dialog behind the user-interface host's AskLogin (start-up,
// before the GUI application starts: the GUI host registered then passes
// AskLogin on to it); Unregister puts the earlier host back.
void RegisterLoginDialogHost();
void UnregisterLoginDialogHost();
