#include "Dialogs/LoginDialog_y.h"

#include "Dialogs/Dialogs_xT.h"
#include "Platform/Gui/GuiApplication_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "System/UserInterfaceHost_y.h"

TyLoginDialog::TyLoginDialog(TWinControl* Owner) : TyDialogWindow(Owner) {
  SetCaption(u"Tavrix");
  SetBorderStyle(bsDialog);
  auto NewLabel = [this](StringView Caption, Integer Top, Integer Width) {
    auto* L = new TLabelW(this);
    L->SetParent(this);
    L->SetBounds(12, Top, Width, 20);
    L->setCaption(Caption);
    return L;
  };
  auto NewEdit = [this](Integer Top) {
    auto* E = new TEditW(this);
    E->SetParent(this);
    E->SetBounds(110, Top, 270, 24);
    E->SetTabStop(true);
    return E;
  };
  DomainLbl = NewLabel(u"", 12, 370);
  UserNameEditW = NewEdit(44);
  UserNameLbl = NewLabel(u"User name:", 48, 96);
  UserNameLbl->setFocusControl(UserNameEditW);
  PasswordEditW = NewEdit(78);
  PasswordEditW->setPassword(true);
  PasswordLbl = NewLabel(u"Password:", 82, 96);
  PasswordLbl->setFocusControl(PasswordEditW);

  ActionManagerW = std::make_unique<TActionManagerW>(this);
  auto NewAction = [this](StringView Caption, TModalResult Result) {
    auto A = std::make_unique<TActionW>();
    A->SetCaption(Caption);
    A->OnExecute = [this, Result](TBasicAction*) { SetModalResult(Result); };
    return ActionManagerW->AddAction(std::move(A));
  };
  OKAction = NewAction(u"OK", mrOk);
  OKAction->OnUpdate = [this](TBasicAction*) { ActionManagerWUpdate(); };
  CancelAction = NewAction(u"Cancel", mrCancel);
  auto NewButton = [this](TActionW* Action, Integer Left) {
    auto* B = new TPushButtonW(this);
    B->SetParent(this);
    B->SetBounds(Left, 130, 90, 26);
    B->setAction(Action);
    B->SetTabStop(true);
    return B;
  };
  PushButtonW1 = NewButton(OKAction, 192);
  PushButtonW1->setDefault(true);
  CloseButton = NewButton(CancelAction, 290);
  CloseButton->setCancel(true);
  SetBounds(Left(), Top(), 393, 175);
}

TyLoginDialog::~TyLoginDialog() noexcept { ActionManagerW.reset(); }

TWinControl* TyLoginDialog::getDefaultFocus() {
  return UserNameEditW->getText().empty() ? static_cast<TWinControl*>(UserNameEditW) : PasswordEditW;
}

void TyLoginDialog::ActionManagerWUpdate() {
  OKAction->SetEnabled(!UserNameEditW->getText().empty());
  CancelAction->SetEnabled(true);
}

bool AskLoginInDialog(StringView Domain, String& UserName, String& Password) {
  bool Confirmed = false;
  InvokeAndWait([&] {
    TyLoginDialog* D = GetLoginDialog();
    D->DomainLbl->setCaption(Domain);
    D->UserNameEditW->setText(UserName);
    D->PasswordEditW->setText(Password);
    D->ActionManagerWUpdate();
    Confirmed = D->ShowModal() == mrOk;
    if (Confirmed) {
      UserName = D->UserNameEditW->getText();
      Password = D->PasswordEditW->getText();
    }
    // The dialog keeps no password beyond its use.
    D->PasswordEditW->setText(u"");
  });
  return Confirmed;
}

namespace {

// The host in front of the one it replaced: the logon question is the
// login dialog's, everything else goes on.
class TyLoginDialogHost final : public IUserInterfaceHost {
 public:
  IUserInterfaceHost* Next = nullptr;

  void MessageBoxOK(StringView Text, TyMessageBoxKind Kind) override { Next->MessageBoxOK(Text, Kind); }
  Integer ErrorBox(StringView Caption, StringView Instruction, StringView Content,
                   const std::vector<TyErrorBoxButton>& Buttons) override {
    return Next->ErrorBox(Caption, Instruction, Content, Buttons);
  }
  Integer MessageBoxQuestion(StringView Text, TyMessageBoxKind Kind, Integer Buttons, Integer Default) override {
    return Next->MessageBoxQuestion(Text, Kind, Buttons, Default);
  }
  // Before the GUI application runs (the command line's URLs looked at)
  // no dialog can show: the question is the earlier host's.
  bool AskLogin(StringView Domain, String& UserName, String& Password) override {
    if (!GuiApplicationRunning()) return Next->AskLogin(Domain, UserName, Password);
    return AskLoginInDialog(Domain, UserName, Password);
  }
  bool OpenURL(StringView URL) override { return Next->OpenURL(URL); }
  void SetBusyCursor(bool Busy) override { Next->SetBusyCursor(Busy); }
  bool RepaintMainForm() override { return Next->RepaintMainForm(); }
  bool IsMainThread() override { return Next->IsMainThread(); }
};

TyLoginDialogHost LoginHost;

}  // namespace

void RegisterLoginDialogHost() {
  if (LoginHost.Next) return;
  LoginHost.Next = &UserInterfaceHost();
  SetUserInterfaceHost(&LoginHost);
}

void UnregisterLoginDialogHost() {
  if (!LoginHost.Next) return;
  if (&UserInterfaceHost() == &LoginHost) SetUserInterfaceHost(LoginHost.Next);
  LoginHost.Next = nullptr;
}
