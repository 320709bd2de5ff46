// The base of the dialogs this area builds in code: a dialog window with a
// dialog frame, its controls placed at 96 PPI coordinates by the helpers
// below, an OK and a Cancel button (OK is the default button and closes
// with mrOk, Cancel answers Escape and closes with mrCancel), and one
// `UpdateControls` step that keeps the enabled states: it runs before the
// dialog shows and after every click of one of its check boxes, radio
// buttons or buttons, after every change of an edit or selection in a list.
//
// Main thread only.
#pragma once

#include "Controls/Widgets/Buttons_y.h"
#include "Controls/Widgets/ComboBoxW_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "Controls/Widgets/GroupBoxW_y.h"
#include "Controls/Widgets/Labels_y.h"
#include "Controls/WinControlW_y.h"
#include "XMLViews/Dialogs/DialogWindow_y.h"

class TyDesignedDialog : public TyDialogWindow {
 public:
  // A dialog of that caption and client size (pixels at 96 PPI).
  TyDesignedDialog(TWinControl* Owner, StringView Caption, Integer ClientWidth, Integer ClientHeight);

  TPushButtonW* OKButton = nullptr;
  TPushButtonW* CancelButton = nullptr;

  // Runs UpdateControls, then shows modally.
  TModalResult ShowModal();
  // Keeps the enabled states of the controls; OK's by default.
  virtual void UpdateControls() {}

 protected:
  TLabelW* AddLabel(TWinControl* Parent, StringView Caption, Integer L, Integer T);
  TCheckBoxW* AddCheckBox(TWinControl* Parent, StringView Name, StringView Caption, Integer L, Integer T, Integer W);
  // A check box at (L, Top) on the dialog; Top moves one row down.
  TCheckBoxW* AddCheckBoxRow(StringView Name, StringView Caption, Integer L, Integer& Top, Integer W);
  TRadioButtonW* AddRadioButton(TWinControl* Parent, StringView Name, StringView Caption, Integer L, Integer T,
                                Integer W);
  // A drop-down list (32 visible rows) with its label above it.
  TComboBoxW* AddDropDownList(TWinControl* Parent, StringView Name, StringView Label, Integer L, Integer T, Integer W);
  TEditW* AddEdit(TWinControl* Parent, StringView Name, Integer L, Integer T, Integer W);
  TGroupBoxW* AddGroup(StringView Caption, Integer L, Integer T, Integer W, Integer H);
  TPushButtonW* AddButton(StringView Name, StringView Caption, Integer L, Integer T, Integer W);
  // OK and Cancel at the bottom right of the client area, Help (when
  // HelpCaption is not empty) at the bottom left.
  void AddDialogButtons(StringView HelpCaption = {});
  TPushButtonW* HelpButton = nullptr;

 private:
  template <class T>
  T* Place(TWinControl* Parent, StringView Name, Integer L, Integer Top, Integer W, Integer H);
};

// The drag-and-drop handler of a control that takes dropped files or URLs:
// URLs dragged over it are accepted for a copy only, a drop of URLs hands
// them to Drop in the order dropped, and dragged text is refused.
TWinControlWDragDropEvent URLDropHandler(std::function<void(const TyArrayOfString& URLs)> Drop);
