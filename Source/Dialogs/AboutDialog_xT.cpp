/*
 * Lays out the text and the button once, then has DoShow put the current text in before the base
 * class shows the dialog.
 */
#include "Dialogs/AboutDialog_xT.h"

#include "System/ApplicationInfo_y.h"

TxAboutDialog::TxAboutDialog(TWinControl* Owner) : TyDesignedDialog(Owner, u"About Tavrix", 360, 150) {
  Information = new TWrappedTextW(this);
  Information->Name = u"Information";
  Information->SetParent(this);
  Information->SetBounds(16, 16, 328, 80);
  Information->setTextW(u"[RUNTIME]");
  // Keeps 10 free at the right edge: with a width of 360, the 89 wide button starts at 261.
  OKButton = AddButton(u"OKButton", u"OK", Width() - 89 - 10, Height() - 35, 89);
  OKButton->setDefault(true);
  OKButton->setCancel(true);
  OKButton->setModalResult(mrOk);
}

String TxAboutDialog::InformationText() {
  const Ref<IyApplicationInfo> Info = GetApplicationInfo();
  return Info->getName() + u" " + Info->getVersion(IyApplicationInfo::VersionMajor | IyApplicationInfo::VersionBuild) +
         u"\r\n" + LoadResString(AboutNoticeText) + u"\r\n";
}

void TxAboutDialog::DoShow() {
  Information->setTextW(InformationText());
  TyDesignedDialog::DoShow();
}
