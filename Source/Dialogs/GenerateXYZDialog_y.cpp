/*
 * Keeps the proposed output in step with the sample list by polling: a timer runs UpdateTimerStep,
 * which compares the URL of row 0 with _InputURL and, when they differ, rewrites the output edit
 * through GenerateURL and GeneratePath. Code that adds or removes rows therefore leaves the output
 * alone. Bad paths and URLs arrive as exceptions, which the output getters turn into nil, so that
 * CanOK can run on half-typed text. OK passes CanOK and then ConfirmOutput before the modal result
 * is set.
 */
#include "Dialogs/GenerateXYZDialog_y.h"

#include <filesystem>

#include "Controls/MessageBoxes_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/FileDialogs_y.h"
#include "Dialogs/FileFilter_y.h"
#include "IO/Folders_y.h"
#include "IO/PathSyntax_y.h"
#include "IO/URLSyntax_y.h"
#include "System/Utf_y.h"

namespace {

constexpr Integer GenerateTimerInterval = 100;

// PathOrURLToURL gives an empty text for what is neither path nor URL; the raw text then goes to
// the CyURL constructor, which raises for it. Callers must expect that exception.
Ref<IyURL> RowURL(StringView Text) {
  const String URL = PathOrURLToURL(Text);
  return New<CyURL>(URL.empty() ? String(Text) : URL);
}

}  // namespace

TyGenerateXYZDialog::TyGenerateXYZDialog(TWinControl* Owner) : TyDesignedDialog(Owner, u"", 520, 330) {
  Name = u"GenerateXYZDialog";
  ElementsLabel = AddLabel(nullptr, u"Sample XML:", 8, 8);
  XMLFilesListView = new TListViewW(this);
  XMLFilesListView->Name = u"XMLFilesListView";
  XMLFilesListView->SetParent(this);
  XMLFilesListView->SetBounds(8, 26, 408, 200);
  XMLFilesListView->getListViewExtra()->SetViewStyle(vsReport);
  XMLFilesListView->setGridLines(true);
  XMLFilesListView->setRowSelect(true);
  XMLFilesListView->setMultiSelect(true);
  XMLFilesListView->setReadOnly(true);
  XMLFilesListView->setShowColumnHeaders(false);
  XMLFilesListView->setOnDragDropEvent(URLDropHandler([this](const TyArrayOfString& URLs) { DropURLs(URLs); }));
  AddXMLFileButton = AddButton(u"AddXMLFileButton", u"&Add...", 424, 26, 88);
  RemoveXMLFileButton = AddButton(u"RemoveXMLFileButton", u"&Remove", 424, 57, 88);
  AddXMLFileButton->OnClick = [this](TWinControl*) { AddActionExecute(); };
  RemoveXMLFileButton->OnClick = [this](TWinControl*) { RemoveActionExecute(); };
  AddLabel(nullptr, u"Output:", 8, 234);
  OutputPathEdit = AddEdit(nullptr, u"OutputPathEdit", 8, 252, 504);
  OutputPathEdit->OnChange = [this](TEditW*) { UpdateControls(); };
  AddDialogButtons();
  // Without a modal result of its own the button cannot close the dialog, so OKActionExecute
  // decides.
  OKButton->setModalResult(mrNone);
  OKButton->OnClick = [this](TWinControl*) { OKActionExecute(); };

  UpdateTimer = New<CyTimer>();
  UpdateTimer->setInterval(GenerateTimerInterval);
  UpdateTimer->setOnTimeOut([this](IyTimer*) { UpdateTimerStep(); });
  // The timer runs from construction to destruction, not just while the dialog is shown, so a step
  // must cope with an empty list and with no show yet.
  UpdateTimer->setEnabled(true);
}

TyGenerateXYZDialog::~TyGenerateXYZDialog() {
  // The handler captures this, and the timer is reference counted, so it is stopped and detached
  // before the dialog goes.
  UpdateTimer->setEnabled(false);
  UpdateTimer->setOnTimeOut(nullptr);
}

void TyGenerateXYZDialog::ClearInputs() { XMLFilesListView->Clear(); }

// Creates the column on demand because the list may be filled before FormShow has run, and the
// caption needs column 0. Duplicates are not filtered.
void TyGenerateXYZDialog::AddInput(StringView PathOrURL) {
  if (XMLFilesListView->getColumnCount() == 0) {
    XMLFilesListView->InsertColumnAtEnd();
    XMLFilesListView->setAutoSizeColumns(true);
  }
  XMLFilesListView->InsertBefore(nullptr)->setCaptionW(0, PathOrURL);
}

TModalResult TyGenerateXYZDialog::ShowModal() {
  FormShow();
  return TyDesignedDialog::ShowModal();
}

void TyGenerateXYZDialog::FormShow() {
  if (XMLFilesListView->getColumnCount() == 0) {
    XMLFilesListView->InsertColumnAtEnd();
    XMLFilesListView->setAutoSizeColumns(true);
  }
  // The first step always proposes, even for a first sample that gives no
  // text (an empty list): no output of an earlier use stays.
  _InputURL.clear();
  _Proposed = false;
  // Run directly, so the proposal and the buttons are right at once and not one timer interval
  // later.
  UpdateTimerStep();
}

void TyGenerateXYZDialog::UpdateTimerStep() {
  String First;
  try {
    if (getInputCount() > 0) First = RowURL(getInput(0))->getToStr();
  } catch (const std::exception&) {
    // A first row that gives no URL counts as no first sample, so a proposal made for an earlier
    // row is cleared.
    First.clear();
  }
  // With a.xml in row 0 and remembered, a path the user types survives each step, since First
  // equals _InputURL. Once b.xml is in row 0 they differ and the typed path is replaced.
  if (!_Proposed || First != _InputURL) {
    _Proposed = true;
    // Remembered before the proposal is made: if GeneratePath gives nil, the edit is emptied once
    // and not on each later step, so the user can still type a path.
    _InputURL = First;
    const Ref<IyPath> P = GeneratePath();
    OutputPathEdit->setText(P ? P->getToStr() : String());
  }
  UpdateControls();
}

// Unlike the output getters this catches nothing: a row that gives no URL raises to the caller.
Ref<IyURLs> TyGenerateXYZDialog::getInputURLs() {
  const Ref<IyURLs> URLs = New<CyURLs>();
  for (Integer I = 0; I < getInputCount(); ++I) URLs->Insert(RowURL(getInput(I)));
  return URLs;
}

Ref<IyPath> TyGenerateXYZDialog::getOutputPath() {
  try {
    return New<CyPath>(OutputPathEdit->getText());
  } catch (const std::exception&) {
    return nullptr;
  }
}

Ref<IyURL> TyGenerateXYZDialog::getOutputURL() {
  try {
    const Ref<IyPath> P = getOutputPath();
    return P ? Ref<IyURL>(New<CyURL>(CyPathSyntax::ToURLSyntax(P->getToStr()))) : nullptr;
  } catch (const std::exception&) {
    return nullptr;
  }
}

Ref<IyURL> TyGenerateXYZDialog::GenerateURL() {
  if (getInputCount() == 0) return nullptr;
  try {
    const String E = u"." + _OutputFormat;
    const Ref<IyURL> F = RowURL(getInput(0));
    Ref<IyURL> Result;
    if (F->getIsLocalOrNetwork()) {
      Result = F->Replace(urlFileExt, E);
    } else if (!F->getParts({urlFileName, urlFileExt}).empty()) {
      Result = New<CyURL>(DesktopURL(false) + F->getParts({urlFileName, urlFileExt}))->Replace(urlFileExt, E);
    } else {
      Result = New<CyURL>(DesktopURL(false) + F->getParts({urlHostName}) + E);
    }
    if (Result->getParts({urlFileName}).empty() || Result->getParts({urlFileExt}).empty()) return nullptr;
    return Result;
  } catch (const std::exception&) {
    return nullptr;
  }
}

Ref<IyPath> TyGenerateXYZDialog::GeneratePath() {
  try {
    const Ref<IyURL> U = GenerateURL();
    if (!U) return nullptr;
    return New<CyPath>(CyURLSyntax::ToPathSyntax(U->getToStr()));
  } catch (const std::exception&) {
    return nullptr;
  }
}

// Judges the text alone and leaves questions about the file itself to ConfirmOutput, because it
// runs on every timer step and every edit. A trailing slash means a folder and is looked for in
// both the path and the URL made from it: "out/" is refused, "out/a.dtd" passes.
bool TyGenerateXYZDialog::CanOK() {
  if (getInputCount() == 0) return false;
  const Ref<IyPath> P = getOutputPath();
  if (!P || P->getToStr().empty() || P->getToStr().back() == u'/') return false;
  const Ref<IyURL> U = getOutputURL();
  return U && !U->getToStr().empty() && U->getToStr().back() != u'/';
}

void TyGenerateXYZDialog::UpdateControls() {
  OKButton->SetEnabled(CanOK());
  RemoveXMLFileButton->SetEnabled(XMLFilesListView->getItemIndex() >= 0);
}

bool TyGenerateXYZDialog::ConfirmOutput() {
  const Ref<IyURL> Output = getOutputURL();
  const Ref<IyPath> Path = getOutputPath();
  if (!Output || !Path) return false;
  for (Integer I = 0; I < getInputCount(); ++I) {
    Ref<IyURL> Sample;
    try {
      Sample = RowURL(getInput(I));
    } catch (const std::exception&) {
      // A row that gives no URL cannot be matched with the output, so the remaining rows are still
      // checked.
      continue;
    }
    std::error_code EC;
    bool Same = Sample->CompareToObject(Output) == 0;
    // Different URLs can still lead to one file, for instance through a link, so the file system
    // is asked as well. With the error code, an output that does not exist yet compares as
    // different and raises nothing.
    if (!Same && Sample->getIsLocal()) {
      const std::filesystem::path A(CharToUTF8Lenient(CyURLSyntax::ToPathSyntax(Sample->getToStr())));
      const std::filesystem::path B(CharToUTF8Lenient(Path->getToStr()));
      Same = std::filesystem::equivalent(A, B, EC);
    }
    if (Same) {
      MessageBoxFormatOK(GenerateOutputIsSampleMessage, {Path->getToStr()}, tmbWarning);
      return false;
    }
  }
  // Comes after the sample check, so that answering Yes to the replace question cannot let a
  // recognised sample be overwritten.
  std::error_code EC;
  if (std::filesystem::exists(std::filesystem::path(CharToUTF8Lenient(Path->getToStr())), EC))
    return AskReplaceFile(Path->getToStr());
  return true;
}

void TyGenerateXYZDialog::OKActionExecute() {
  if (!CanOK() || !ConfirmOutput()) return;
  SetModalResult(mrOk);
}

void TyGenerateXYZDialog::AddActionExecute() {
  TOpenFileDialog* D = GetOpenFileDialog(u"Select XML File", CyFileFilter::GetFilter_XMLCatalogsDialog(), -1, u"", true,
                                         &_InitialLocalDirStorage);
  if (!D->Execute()) return;
  for (const String& Path : D->getPaths()) AddInput(Path);
  UpdateControls();
}

void TyGenerateXYZDialog::RemoveActionExecute() {
  if (XMLFilesListView->getItemIndex() < 0) return;
  XMLFilesListView->RemoveSelectedItems();
  // The list takes the focus before UpdateControls, which disables the Remove button when no row
  // is current and would otherwise disable the focused control.
  XMLFilesListView->SetFocus();
  UpdateControls();
}

void TyGenerateXYZDialog::DropURLs(const std::vector<String>& URLs) {
  for (const String& URL : URLs) AddInput(CyURLSyntax::ToPathSyntax(URL));
  UpdateControls();
}
