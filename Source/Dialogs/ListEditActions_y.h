// The New, Clone, Delete, OK and Cancel actions of a dialog that edits a
// list of named rows (the servers, the snippets): made on the dialog's
// action manager, bound to its handlers (New also keeps every action's
// enabled state through ActionManagerWUpdate), with a row of push buttons
// for them at Top, Width wide and Step apart, DeleteStep after Delete (the
// gap before OK); OK is the default button and Cancel answers Escape.
//
// Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Widgets/Buttons_y.h"

template <class TDialog>
void MakeListEditActions(TDialog& D, Integer Top, Integer Width, Integer Step, Integer DeleteStep) {
  D.ActionManagerW = std::make_unique<TActionManagerW>(&D);
  auto Make = [&D](StringView Caption, std::function<void(TBasicAction*)> Execute) {
    auto A = std::make_unique<TActionW>();
    A->SetCaption(Caption);
    A->OnExecute = std::move(Execute);
    return D.ActionManagerW->AddAction(std::move(A));
  };
  D.NewAction = Make(u"&New", [&D](TBasicAction* S) { D.NewActionExecute(S); });
  D.NewAction->OnUpdate = [&D](TBasicAction*) { D.ActionManagerWUpdate(); };
  D.CloneAction = Make(u"&Clone", [&D](TBasicAction* S) { D.CloneActionExecute(S); });
  D.DeleteAction = Make(u"&Delete", [&D](TBasicAction* S) { D.DeleteActionExecute(S); });
  D.OKAction = Make(u"OK", [&D](TBasicAction* S) { D.OKActionExecute(S); });
  D.CancelAction = Make(u"Cancel", [&D](TBasicAction* S) { D.CancelActionExecute(S); });
  Integer Left = 10;
  for (TActionW* A : {D.NewAction, D.CloneAction, D.DeleteAction, D.OKAction, D.CancelAction}) {
    auto* B = new TPushButtonW(&D);
    B->SetParent(&D);
    B->SetBounds(Left, Top, Width, 26);
    B->setAction(A);
    B->SetTabStop(true);
    if (A == D.OKAction) B->setDefault(true);
    if (A == D.CancelAction) B->setCancel(true);
    Left += A == D.DeleteAction ? DeleteStep : Step;
  }
}
