/*
 * Gathers one schema location in PathOrURLEditW, whichever way the user supplies it. Browsing,
 * servers and the menu of open schemas go through a short-lived chooser bound to that field, while
 * a drop writes to it directly. These actions then call UpdateControls, so that the OK button
 * follows the field. The caller reads the result through getURL.
 */
#include "Dialogs/ChooseSchemaDialog_y.h"

namespace {

// The context of this dialog's server open dialog.
constexpr TGUID ChooseSchemaServersGUID = MakeGUID("{2A1BE537-86A8-46DF-B561-33C2D0FF5EFB}");

}  // namespace

TyChooseSchemaDialog::TyChooseSchemaDialog(TWinControl* Owner) : TyDesignedDialog(Owner, u"", 520, 140) {
  Name = u"ChooseSchemaDialog";
  ChooseSchemaLabel = AddLabel(nullptr, u"Choose a DTD or Schema (path or url):", 8, 8);
  PathOrURLEditW = AddEdit(nullptr, u"PathOrURLEditW", 8, 26, 504);
  ChooseSchemaLabel->setFocusControl(PathOrURLEditW);
  PathOrURLEditW->setOnDragDropEvent(URLDropHandler([this](const TyArrayOfString& URLs) { DropURLs(URLs); }));
  BrowseButton = AddButton(u"BrowseButton", u"&Browse...", 8, 57, 89);
  ServersButton = AddButton(u"ServersButton", u"&Servers...", 103, 57, 89);
  ChooseDTDOrSchemaButton = AddButton(u"ChooseDTDOrSchemaButton", u"&Choose >", 198, 57, 89);
  UseRelativePathCB = AddCheckBox(nullptr, u"UseRelativePathCB", u"Use relative path", 8, 90, 200);
  UseRelativePathCB->setChecked(true);
  BrowseButton->OnClick = [this](TWinControl*) { BrowseActionExecute(); };
  ServersButton->OnClick = [this](TWinControl*) { ServersActionExecute(); };
  ChooseDTDOrSchemaButton->OnClick = [this](TWinControl*) { ChooseDTDOrSchemaActionExecute(); };
  AddDialogButtons();
  ChooseDTDOrSchemaPopupMenu = new TySchemaChooserMenu(this);
}

// The chooser menu is deleted here explicitly, as the counterpart to its creation at the end of
// the constructor.
TyChooseSchemaDialog::~TyChooseSchemaDialog() { delete ChooseDTDOrSchemaPopupMenu; }

void TyChooseSchemaDialog::UpdateControls() {
  OKButton->SetEnabled(!PathOrURLEditW->getText().empty());
  ChooseDTDOrSchemaButton->SetEnabled(!MakeChooser().getSchemas().empty());
}

Ref<IyURL> TyChooseSchemaDialog::getURL() {
  const String Text = PathOrURLEditW->getText();
  // An empty answer means that the text could not be turned into a URL. The text itself then goes
  // to CyURL, so the error concerns what the user typed and not an empty string.
  const String URL = PathOrURLToURL(Text);
  return New<CyURL>(URL.empty() ? Text : URL);
}

void TyChooseSchemaDialog::BrowseActionExecute() {
  if (MakeChooser().Browse(_InitialLocalDirStorage)) UpdateControls();
}

void TyChooseSchemaDialog::ServersActionExecute() {
  if (MakeChooser().FTPOrWebDAV(ServersModel, ChooseSchemaServersGUID, _InitialFTPOrWebDAVDirStorage)) UpdateControls();
}

void TyChooseSchemaDialog::ChooseDTDOrSchemaActionExecute() {
  CySchemaChooser Chooser = MakeChooser();
  // With no open schema documents there is nothing to list, so no menu is opened.
  if (Chooser.getSchemas().empty()) return;
  Chooser.Choose(ChooseDTDOrSchemaButton, ChooseDTDOrSchemaPopupMenu);
  UpdateControls();
}

void TyChooseSchemaDialog::DropURLs(const std::vector<String>& URLs) {
  // An empty drop leaves the current text in place.
  if (URLs.empty()) return;
  PathOrURLEditW->setText(URLToPathOrURL(URLs.front()));
  UpdateControls();
}
