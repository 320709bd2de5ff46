// Answers the name dialog of the file views' create actions from inside its
// modal loop: the name typed into its focused edit, its first button (OK)
// pressed. Met counts the dialogs met.
#pragma once

#include "Controls/Widgets/Buttons_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "Platform/Gui/Controls_y.h"
#include "System/MainThreadDispatcher_y.h"

inline void AnswerEntryNameDialog(const char16_t* Name, int& Met) {
  PostToMainThread([Name, &Met] {
    auto* Edit = dynamic_cast<TEditW*>(FindControl(GetFocus()));
    if (!Edit || !Edit->Parent()) return;
    ++Met;
    Edit->setText(Name);
    TWinControl* Form = Edit->Parent();
    for (Integer I = 0; I < Form->ControlCount(); ++I)
      if (auto* B = dynamic_cast<TPushButtonW*>(Form->Controls(I))) {
        B->Click();
        return;
      }
  });
}
