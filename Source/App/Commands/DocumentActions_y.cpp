/*
 * Turns each command into an action handed over to the manager, plus a bar item that refers to it.
 */
#include "App/Commands/DocumentActions_y.h"

TyDocumentActions::TyDocumentActions(const std::vector<TyCommand>& Commands)
    : _Manager(std::make_unique<TActionManagerW>(nullptr)), _Bar(std::make_unique<TCustomActionToolBar>(nullptr)) {
  _Manager->Name = u"DocumentActionManager";
  _Bar->SetActionManager(_Manager.get());
  for (const TyCommand& C : Commands) {
    auto A = std::make_unique<TActionW>();
    A->SetCaption(C.Caption);
    A->SetHint(C.Hint);
    A->SetShortCut(C.ShortCut);
    // The function is copied into the handler, so it does not depend on the Commands vector after
    // construction.
    if (C.Execute) A->OnExecute = [Run = C.Execute](TBasicAction*) { Run(); };
    TActionW* Action = _Manager->AddAction(std::move(A));
    _Bar->ActionClient()->Add()->SetAction(Action);
  }
}

TyDocumentActions::~TyDocumentActions() noexcept {
  // The manager first: it detaches the bar, which then goes on its own.
  _Manager.reset();
  _Bar.reset();
}
