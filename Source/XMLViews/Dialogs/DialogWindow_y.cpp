#include "XMLViews/Dialogs/DialogWindow_y.h"

#include "Controls/ClassRegistry_y.h"
#include "Controls/Menus/ImageListManager_y.h"
#include "Controls/Placement_y.h"
#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/Messages_y.h"

TyDialogWindow::TyDialogWindow(TWinControl* Owner) : TyForm(Owner) { SetColor(ThemePalette()[0]); }

void TyDialogWindow::CenterOnMainMonitor() { CenterOnMainFormMonitor(this); }

void TyDialogWindow::BeforeShow() {
  // Later shows leave the form where it was closed: the stand-in never
  // moves a form by itself, so there is no position mode to reset.
  if (_FirstTime) {
    _FirstTime = false;
    CenterOnMainMonitor();
  }
  ImageListManager()->AdjustImageListsOfForm(this);
}

void TyDialogWindow::Show() {
  BeforeShow();
  TyForm::Show();
}

TModalResult TyDialogWindow::ShowModal() {
  BeforeShow();
  return TyForm::ShowModal();
}

void TyDialogWindow::WndProc(TMessage& Message) {
  TyForm::WndProc(Message);
  if (Message.Msg == WM_THEMECHANGED) SetColor(ThemePalette()[0]);
}

void RegisterDialogWindowClass() {
  if (FindClass(u"TyDialogWindow")) return;
  RegisterClass(ControlClassInfo<TyDialogWindow>(u"TyDialogWindow", u"TForm", false));
}
