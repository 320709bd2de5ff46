// The base form of every designed dialog (options, find and replace,
// servers, snippets, catalogs, wizards, about box): the first show centres
// it on the main form's monitor; every later show keeps the place where the
// user left it (the form is made once and kept by its owner). Its
// background is the theme palette's first colour, taken again on every
// theme switch (WM_THEMECHANGED). Main thread only.
#pragma once

#include "Controls/Form_y.h"

class TyDialogWindow : public TyForm {
 public:
  explicit TyDialogWindow(TWinControl* Owner);
  void CenterOnMainMonitor();
  // Places (first time only), fits the image lists to the form's PPI, shows.
  // They stand in front of the form's own Show and ShowModal (which are not
  // virtual): call them on the dialog window, not through a TForm.
  void Show();
  TModalResult ShowModal();
  bool getFirstTime() const { return _FirstTime; }
  void WndProc(TMessage& Message) override;

 private:
  void BeforeShow();
  bool _FirstTime = true;
};

// Registers the dialog window's class (start-up, after the form classes).
void RegisterDialogWindowClass();
