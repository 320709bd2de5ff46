/*
 * Puts an XSLT parameters inspector into a modal window with OK and Cancel. The inspector holds
 * the parameters, and the dialog keeps no copy: `getDataFiltered` asks the inspector each time.
 * Both buttons work through actions that watch `IsEditing`, so their state follows the inspector's
 * tree.
 */
#include "Dialogs/XSLTParametersDialog_y.h"

#include "Controls/Widgets/VirtualStringTreeEx_y.h"
#include "System/ResourceStrings_y.h"

namespace {

constexpr Integer ParametersDialogWidth = 480, ParametersDialogHeight = 300, ParametersMargin = 8,
                  ParametersButtonWidth = 89, ParametersButtonHeight = 26;

}  // namespace

TyXSLTParametersDialog::TyXSLTParametersDialog(TWinControl* Owner) : TyDialogWindow(Owner) {
  // The registry makes it sizeable.
  SetBorderStyle(bsDialog);
  SetCaption(LoadResText(XSLTParametersDialogCaption));
  SetBounds(Left(), Top(), ParametersDialogWidth, ParametersDialogHeight);
  DialogActionManagerW = std::make_unique<TActionManagerW>(this);

  // The buttons start at 300 - 8 - 26 = 266. The inspector is 250 high from 8 to 258, which leaves
  // one margin above them.
  constexpr Integer ButtonsTop = ParametersDialogHeight - ParametersMargin - ParametersButtonHeight;
  XSLTParametersInspector = new TyXSLTParametersInspector(this);
  XSLTParametersInspector->Name = u"XSLTParametersInspector";
  XSLTParametersInspector->Construct();
  XSLTParametersInspector->SetParent(this);
  XSLTParametersInspector->SetBounds(ParametersMargin, ParametersMargin, ParametersDialogWidth - 2 * ParametersMargin,
                                     ButtonsTop - 2 * ParametersMargin);
  XSLTParametersInspector->SetAnchors(akLeft | akTop | akRight | akBottom);
  XSLTParametersInspector->SetTabStop(true);

  auto NewAction = [this](StringView Caption, TModalResult Result) {
    auto A = std::make_unique<TActionW>();
    A->SetCaption(LoadResText(Caption));
    A->OnExecute = [this, Result](TBasicAction*) { SetModalResult(Result); };
    // `A` is empty after the move, so the update handler is set through the returned pointer; the
    // manager owns the action.
    TActionW* Made = DialogActionManagerW->AddAction(std::move(A));
    // An edit in progress is ended (Enter or Escape) before the dialog closes.
    Made->OnUpdate = [this, Made](TBasicAction*) { Made->SetEnabled(!IsEditing()); };
    return Made;
  };
  OKAction = NewAction(u"OK", mrOk);
  CancelAction = NewAction(u"Cancel", mrCancel);
  auto NewButton = [this](TActionW* Action, Integer L) {
    auto* B = new TPushButtonW(this);
    B->SetParent(this);
    B->SetBounds(L, ButtonsTop, ParametersButtonWidth, ParametersButtonHeight);
    B->SetAnchors(akRight | akBottom);
    B->setAction(Action);
    B->SetTabStop(true);
    return B;
  };
  // OK starts at 480 - 2 * 97 = 286 and ends at 375, one margin before Cancel at 383.
  OKButton = NewButton(OKAction, ParametersDialogWidth - 2 * (ParametersMargin + ParametersButtonWidth));
  OKButton->setDefault(true);
  CancelButton = NewButton(CancelAction, ParametersDialogWidth - ParametersMargin - ParametersButtonWidth);
  CancelButton->setCancel(true);
}

TyXSLTParametersDialog::~TyXSLTParametersDialog() noexcept {
  DialogActionManagerW.reset();
  while (ControlCount() > 0) delete Controls(ControlCount() - 1);
}

bool TyXSLTParametersDialog::IsEditing() {
  TVirtualStringTreeEx* T = XSLTParametersInspector->getTreeView();
  // Without a tree there can be no edit in progress, so the buttons stay enabled.
  return T && T->IsEditing();
}

String TyXSLTParametersDialog::getDataFiltered() {
  const Ref<IyXSLTParameters> P = XSLTParametersInspector->getXSLTParameters();
  // Without a parameters object the result is empty text.
  return P ? P->getDataFiltered() : String();
}

// The manager is only stored; OK and Cancel stay with the dialog's own one.
void TyXSLTParametersDialog::setActionManagerW(TActionManagerW* Value) { _ActionManagerW = Value; }
