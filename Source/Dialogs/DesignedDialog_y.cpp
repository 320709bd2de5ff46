/*
 * Builds dialogs from code by placing controls at fixed coordinates and wiring their events to one
 * virtual step, UpdateControls. The Add helpers get their controls from Place, which settles
 * owner, parent, name and bounds, and then add caption, tab stop and event handler. A derived
 * constructor calls them in turn and may overwrite a handler afterwards, which also drops its call
 * to UpdateControls. A separate function builds the drop handler for URLs.
 */
#include "Dialogs/DesignedDialog_y.h"

TyDesignedDialog::TyDesignedDialog(TWinControl* Owner, StringView Caption, Integer ClientWidth, Integer ClientHeight)
    : TyDialogWindow(Owner) {
  SetBorderStyle(bsDialog);
  SetText(Caption);
  SetBounds(0, 0, ClientWidth, ClientHeight);
}

TModalResult TyDesignedDialog::ShowModal() {
  // Runs before the window appears, so an override sees the values the caller has set and the
  // first view has the right enabled states.
  UpdateControls();
  return TyDialogWindow::ShowModal();
}

template <class T>
T* TyDesignedDialog::Place(TWinControl* Parent, StringView Name, Integer L, Integer Top, Integer W, Integer H) {
  // The dialog is passed as owner whatever the parent is; Parent only decides where the control
  // sits, and null means on the dialog itself. Coordinates are relative to that parent.
  T* Control = new T(this);
  Control->Name = String(Name);
  Control->SetParent(Parent ? Parent : this);
  Control->SetBounds(L, Top, W, H);
  return Control;
}

TLabelW* TyDesignedDialog::AddLabel(TWinControl* Parent, StringView Caption, Integer L, Integer T) {
  TLabelW* Label = Place<TLabelW>(Parent, {}, L, T, 10, 15);
  Label->setCaptionW(Caption);
  return Label;
}

TCheckBoxW* TyDesignedDialog::AddCheckBox(TWinControl* Parent, StringView Name, StringView Caption, Integer L,
                                          Integer T, Integer W) {
  TCheckBoxW* Box = Place<TCheckBoxW>(Parent, Name, L, T, W, 19);
  Box->setCaptionW(Caption);
  Box->SetTabStop(true);
  Box->OnClick = [this](TWinControl*) { UpdateControls(); };
  return Box;
}

TCheckBoxW* TyDesignedDialog::AddCheckBoxRow(StringView Name, StringView Caption, Integer L, Integer& Top, Integer W) {
  TCheckBoxW* Box = AddCheckBox(nullptr, Name, Caption, L, Top, W);
  // The box is 19 high, so a step of 24 leaves 5 between rows: a first row at 8 puts the next at
  // 32.
  Top += 24;
  return Box;
}

TRadioButtonW* TyDesignedDialog::AddRadioButton(TWinControl* Parent, StringView Name, StringView Caption, Integer L,
                                                Integer T, Integer W) {
  TRadioButtonW* Button = Place<TRadioButtonW>(Parent, Name, L, T, W, 19);
  Button->setCaptionW(Caption);
  Button->SetTabStop(true);
  Button->OnClick = [this](TWinControl*) { UpdateControls(); };
  return Button;
}

TComboBoxW* TyDesignedDialog::AddDropDownList(TWinControl* Parent, StringView Name, StringView Label, Integer L,
                                              Integer T, Integer W) {
  TLabelW* Caption = AddLabel(Parent, Label, L, T);
  // Label and list take 41 in height: with T at 8 the label starts at 8 and the list covers 26 to
  // 49.
  TComboBoxW* Box = Place<TComboBoxW>(Parent, Name, L, T + 18, W, 23);
  Box->setStyle(boxDropDownList);
  Box->setDropDownCount(32);
  Box->SetTabStop(true);
  Box->OnSelect = [this](TComboBoxW*) { UpdateControls(); };
  // Gives the label a target, so that an accelerator in its caption moves the focus to the list.
  Caption->setFocusControl(Box);
  return Box;
}

TEditW* TyDesignedDialog::AddEdit(TWinControl* Parent, StringView Name, Integer L, Integer T, Integer W) {
  TEditW* Edit = Place<TEditW>(Parent, Name, L, T, W, 23);
  Edit->SetTabStop(true);
  Edit->OnChange = [this](TEditW*) { UpdateControls(); };
  return Edit;
}

TGroupBoxW* TyDesignedDialog::AddGroup(StringView Caption, Integer L, Integer T, Integer W, Integer H) {
  TGroupBoxW* Group = Place<TGroupBoxW>(this, {}, L, T, W, H);
  Group->setCaptionW(Caption);
  return Group;
}

TPushButtonW* TyDesignedDialog::AddButton(StringView Name, StringView Caption, Integer L, Integer T, Integer W) {
  TPushButtonW* Button = Place<TPushButtonW>(this, Name, L, T, W, 25);
  Button->setCaptionW(Caption);
  // No click handler is set here; the caller adds one or gives the button a modal result.
  Button->SetTabStop(true);
  return Button;
}

void TyDesignedDialog::AddDialogButtons(StringView HelpCaption) {
  const Integer Top = Height() - 25 - 10;
  // Counted from the right edge: two buttons of 89, a gap of 8 and a margin of 10. At width 640 OK
  // starts at 444 and Cancel at 541, ending at 630. The size must be set before this call, as the
  // positions are computed once.
  OKButton = AddButton(u"OKButton", u"OK", Width() - 2 * 89 - 8 - 10, Top, 89);
  OKButton->setDefault(true);
  OKButton->setModalResult(mrOk);
  CancelButton = AddButton(u"CancelButton", u"Cancel", Width() - 89 - 10, Top, 89);
  CancelButton->setCancel(true);
  CancelButton->setModalResult(mrCancel);
  // HelpButton stays null without a caption, so derived code must test it before use.
  if (!HelpCaption.empty()) HelpButton = AddButton(u"HelpButton", HelpCaption, 10, Top, 89);
}

TWinControlWDragDropEvent URLDropHandler(std::function<void(const TyArrayOfString& URLs)> Drop) {
  // Drop is moved into the handler and lives as long as it does; whatever Drop refers to must live
  // that long too.
  return [Drop = std::move(Drop)](TWinControlW*, IyDragDropEvent* Event, bool& Accept) {
    switch (Event->getEventType()) {
      case ddDragEnterURLs:
      case ddDragOverURLs:
        Accept = Event->getActionType() == daCopy;
        return;
      case ddDropURLs:
        Accept = true;
        Drop(Query<IyDropURLsEvent>(Event)->getURLs());
        return;
      default:
        Accept = false;
        return;
    }
  };
}
