/*
 * Lets the user pick the file to import, with the combo box text as the only record of the choice:
 * the history, the file dialog, the server dialog and a drop all write into it, and getURL reads
 * it back. Whether getURL raises decides both the state of Next and whether Next goes on.
 * Accepting stores the choice in the history, without password and with macros, before the dialog
 * closes.
 */
#include "Dialogs/ImportChooseFileDialogs_y.h"

#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/FileDialogs_y.h"
#include "Dialogs/ServerFileDialogs_y.h"
#include "IO/Folders_y.h"
#include "XMLViews/StringUsage_y.h"

// Nil and a URL without password come back as the same object.
Ref<IyURL> ImportURLWithoutPassword(const Ref<IyURL>& URL) {
  if (!URL || URL->getPassword().empty()) return URL;
  return URL->Replace(urlPassword, u"");
}

// The password is removed before the text is made, so the history entry written from it holds
// none.
String ImportPathOrURLWithMacros(const Ref<IyURL>& URL) {
  if (!URL) return String();
  return CollapseMacros(URLToPathOrURL(ImportURLWithoutPassword(URL)));
}

TyImportTableChooseFileDialog::TyImportTableChooseFileDialog(TWinControl* Owner)
    : TyDesignedDialog(Owner, u"", 585, 112) {
  ChooseLabel = AddLabel(nullptr, u"", 8, 8);
  PathOrURLComboBox = new TComboBoxW(this);
  PathOrURLComboBox->Name = u"PathOrURLComboBox";
  PathOrURLComboBox->SetParent(this);
  PathOrURLComboBox->SetBounds(8, 26, 569, 23);
  PathOrURLComboBox->setStyle(boxDropDown);
  PathOrURLComboBox->SetTabStop(true);
  PathOrURLComboBox->OnChange = [this](TComboBoxW*) { UpdateControls(); };
  PathOrURLComboBox->OnSelect = [this](TComboBoxW*) { UpdateControls(); };
  BrowseButton = AddButton(u"BrowseButton", u"&Browse...", 8, 57, 89);
  BrowseButton->OnClick = [this](TWinControl*) { BrowseActionExecute(); };
  FTPOrWebDAVButton = AddButton(u"FTPOrWebDAVButton", u"&Servers...", 103, 57, 89);
  FTPOrWebDAVButton->OnClick = [this](TWinControl*) { ServersActionExecute(); };
  AddDialogButtons();
  OKButton->setCaptionW(u"&Next >");
  // Next must not close the dialog by itself; NextActionExecute does so after its check.
  OKButton->setModalResult(mrNone);
  OKButton->OnClick = [this](TWinControl*) { NextActionExecute(); };
  HistoryModel = std::make_unique<TyModelD>();
  HistoryModel->setName(u"HistoryModel");
  HistoryModel->setXPath(u".");
}

TModalResult TyImportTableChooseFileDialog::ShowModal() {
  FormShow();
  return TyDesignedDialog::ShowModal();
}

void TyImportTableChooseFileDialog::FormShow() {
  SetText(GetCaption());
  ChooseLabel->setCaptionW(GetLabel());
  // The model is pointed at its file and XPath before HistoryRows is called; the constructor's "."
  // only stands until the first show.
  HistoryModel->setFileName(GetMemoryFileName());
  HistoryModel->setXPath(GetMemoryXPath());
  const Ref<IyStringList> Rows = HistoryRows();
  PathOrURLComboBox->ItemsClear();
  for (Integer I = 0; I < Rows->getCount0(); ++I) PathOrURLComboBox->ItemsAdd(Rows->getValueByIndex(I, 0));
  if (PathOrURLComboBox->getItemsCount() > 0) PathOrURLComboBox->setItemIndex(0);
  UpdateControls();
}

// The URL is built just to see whether it raises, so the button follows the same rule as
// NextActionExecute.
void TyImportTableChooseFileDialog::UpdateControls() {
  bool Valid = true;
  try {
    getURL();
  } catch (const std::exception&) {
    Valid = false;
  }
  OKButton->SetEnabled(Valid);
}

Ref<IyURL> TyImportTableChooseFileDialog::getURL() {
  // Macros are expanded first, so that a text starting with one is judged by the path or URL it
  // stands for.
  const String Text = ExpandMacros(PathOrURLComboBox->getText());
  const String URL = PathOrURLToURL(Text);
  // An empty result is the text that is neither path nor URL; the URL
  // constructor raises its own message for it.
  return New<CyURL>(URL.empty() ? Text : URL);
}

String TyImportTableChooseFileDialog::getPathOrURLWithMacros() { return ImportPathOrURLWithMacros(getURL()); }

// Needs a text that gives a URL, since getPathOrURLWithMacros raises otherwise; NextActionExecute
// checks this first.
void TyImportTableChooseFileDialog::RememberSettings() {
  const Ref<IyStringList> Rows = HistoryRows();
  const String F = getPathOrURLWithMacros();
  Integer Where = -1;
  // Column 1 holds an ID that belongs to the file. It is read before the insert and passed along,
  // so choosing a.csv again from a row {a.csv, 7} inserts {a.csv, 7}; a new file gets an empty ID.
  const String ID = Rows->Find(F, Where, 0) ? Rows->getValueByIndex(Where, 1) : String();
  New<CyStringUsage>(ImportFileHistoryMaxCount, Rows, 0)->Insert({F, ID});
  HistoryModel->getAsMV()->Update(false);
}

void TyImportTableChooseFileDialog::NextActionExecute() {
  // Only a text that gives a URL closes the dialog.
  try {
    getURL();
  } catch (const std::exception&) {
    return;
  }
  // Comes before the modal result, so an exception while the history is stored leaves the dialog
  // open.
  RememberSettings();
  SetModalResult(mrOk);
}

void TyImportTableChooseFileDialog::BrowseActionExecute() {
  TOpenFileDialog* D = GetOpenFileDialog(GetTitle(), GetFilter(), -1, u"", false, &_InitialLocalDirStorage);
  if (!D->Execute()) return;
  PathOrURLComboBox->setText(D->FileNameW);
  UpdateControls();
}

void TyImportTableChooseFileDialog::ServersActionExecute() {
  TyOpenFromFTPOrWebDAVServerDialog* D = GetOpenFromServerDialog(
      ImportChooseFileServersCaller, _ServersModel, GetTitle(), u"", false, &_InitialFTPOrWebDAVDirStorage);
  D->setFilterW(GetFilter());
  D->setFilterIndex(1);
  // Any result but 1, or an empty answer, leaves the text as it was; of several URLs the first is
  // taken.
  if (D->ShowModal() != 1 || D->getURLs().empty()) return;
  // The dialog's answers hold no password.
  PathOrURLComboBox->setText(D->getURLs().front());
  UpdateControls();
}

// The field holds one file, so only the first dropped URL counts; it is shown in the user's path
// or URL form.
void TyImportTableChooseFileDialog::DropURLs(const std::vector<String>& URLs) {
  if (URLs.empty()) return;
  PathOrURLComboBox->setText(URLToPathOrURL(URLs.front()));
  UpdateControls();
}

TyImportCSVChooseFileDialog::TyImportCSVChooseFileDialog(TWinControl* Owner) : TyImportTableChooseFileDialog(Owner) {
  Name = u"ImportCSVChooseFileDialog";
}

TyImportExcelChooseFileDialog::TyImportExcelChooseFileDialog(TWinControl* Owner)
    : TyImportTableChooseFileDialog(Owner) {
  Name = u"ImportExcelChooseFileDialog";
}
