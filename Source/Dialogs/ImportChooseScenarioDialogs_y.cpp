/*
 * Lists the scenarios of one kind in a combo box, previews the chosen file through the selected
 * one and runs New, Edit, Delete and Convert on it. The shared class owns list, selection, preview
 * timer and file history, while the CSV and Excel variants supply the table writer, the scenario
 * store and the edit dialog. Picking, adding, editing or deleting a scenario restarts a short
 * timer, and its tick rebuilds the preview. The URL must be set before ShowModal, since FormShow
 * looks it up in the history and previews it at once.
 */
#include "Dialogs/ImportChooseScenarioDialogs_y.h"

#include <algorithm>

#include "Controls/MessageBoxes_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "System/StringCompare_y.h"
#include "System/Wait_y.h"
#include "Tables/ConvertTable_y.h"
#include "Tables/TableCSV_y.h"
#include "Tables/Workbook_y.h"
#include "XMLViews/StringUsage_y.h"

// Texts are made unique in the store's order, before sorting, so of two names that differ only in
// case the one stored first keeps its text and the later one gets the space. Stored "beta", "Beta"
// become "beta", "Beta " and are then listed as "Beta ", "beta".
std::vector<TyImportScenarioItem> ListImportScenarios(const Ref<IyImportTableScenarios>& Scenarios) {
  std::vector<TyImportScenarioItem> Items;
  const auto Taken = [&](const String& Text) {
    return std::any_of(Items.begin(), Items.end(), [&](const TyImportScenarioItem& I) {
      return CyStringCompare::SameTextIgnoreCase(I.Text, Text);
    });
  };
  for (Integer I = 0; I < Scenarios->getCount(); ++I) {
    const Ref<IyImportTableScenario> S = Scenarios->getImportTableScenarios(I);
    // Only the shown text is padded; the scenario keeps its name, so anything that needs the real
    // name must ask the scenario and not the combo box.
    String Text = S->getName();
    while (Taken(Text)) Text += u' ';
    Items.push_back({std::move(Text), S});
  }
  std::stable_sort(Items.begin(), Items.end(),
                   [](const TyImportScenarioItem& A, const TyImportScenarioItem& B) { return A.Text < B.Text; });
  return Items;
}

// --- The dialog ---------------------------------------------------------------

TyImportTableChooseScenarioDialog::TyImportTableChooseScenarioDialog(TWinControl* Owner)
    : TyDesignedDialog(Owner, u"", 600, 460) {
  ScenariosCB = AddDropDownList(nullptr, u"ScenariosCB", u"Choose a Scenario:", 10, 10, 580);
  ScenariosCB->setDropDownCount(8);
  // The buttons follow the new selection at once, while the preview, which has to read the file,
  // waits for the timer.
  ScenariosCB->OnSelect = [this](TComboBoxW*) {
    InvalidatePreview();
    UpdateControls();
  };
  NewButton = AddButton(u"NewButton", u"&New", 10, 60, 89);
  EditButton = AddButton(u"EditButton", u"&Edit", 107, 60, 89);
  DeleteButton = AddButton(u"DeleteButton", u"&Delete", 204, 60, 89);
  NewButton->OnClick = [this](TWinControl*) { NewActionExecute(); };
  EditButton->OnClick = [this](TWinControl*) { EditActionExecute(); };
  DeleteButton->OnClick = [this](TWinControl*) { DeleteActionExecute(); };
  PreviewLabel = AddLabel(nullptr, u"Preview:", 10, 96);
  XMLPreviewer = new TyXMLPreviewer(this);
  XMLPreviewer->Construct();
  XMLPreviewer->Name = u"XMLPreviewer";
  XMLPreviewer->SetParent(this);
  XMLPreviewer->SetBounds(10, 114, 580, 296);
  AddDialogButtons();
  OKButton->setCaptionW(u"C&onvert");
  // Convert records the file first; the button closes through its handler.
  OKButton->setModalResult(mrNone);
  OKButton->OnClick = [this](TWinControl*) { ConvertActionExecute(); };

  // Works as a one-shot: InvalidatePreview starts it and UpdatePreview switches it off before
  // doing anything else, so one burst of changes gives one preview.
  UpdateTimer = New<CyTimer>();
  UpdateTimer->setEnabled(false);
  UpdateTimer->setInterval(500);
  UpdateTimer->setOnTimeOut([this](IyTimer*) { UpdatePreview(); });

  // The model is not bound to a history here, because file name and path come from virtual methods
  // of the variants, which cannot be reached from this constructor. FormShow sets both.
  HistoryModel = std::make_unique<TyModelD>();
  HistoryModel->setName(u"HistoryModel");
  HistoryModel->setXPath(u".");
}

// The timer's callback holds a plain pointer to this dialog, so the timer must be stopped before
// the dialog's members go.
TyImportTableChooseScenarioDialog::~TyImportTableChooseScenarioDialog() noexcept { UpdateTimer->setEnabled(false); }

TModalResult TyImportTableChooseScenarioDialog::ShowModal() {
  FormShow();
  const TModalResult Result = TyDesignedDialog::ShowModal();
  // A scenario picked less than 500 ms before closing leaves the timer running; without this stop
  // it would build a preview for a dialog that is already closed.
  UpdateTimer->setEnabled(false);
  return Result;
}

Ref<IyStringList> TyImportTableChooseScenarioDialog::HistoryRows() { return HistoryModel->getAsMV()->getAsList(); }

void TyImportTableChooseScenarioDialog::FormShow() {
  CyWaitGuard Wait;
  SetText(GetCaption());
  // The list must be filled before the history lookup below, which searches the combo box items.
  // The first item selected here is only provisional and is replaced by the lookup's result.
  UpdateScenarios(nullptr);
  XMLPreviewer->setIndentUsingSpaces(true);
  XMLPreviewer->setIndentWidth(2);
  HistoryModel->setFileName(GetMemoryFileName());
  HistoryModel->setXPath(GetMemoryXPath());
  // The scenario remembered for the file, found by identifier ignoring
  // case; a file without a row, or whose scenario is gone, selects nothing.
  const Ref<IyStringList> Rows = HistoryRows();
  Integer Where = -1;
  Integer Selected = -1;
  // Value 0 of a row is the file and value 1 the scenario identifier, the same order in which
  // ConvertActionExecute inserts them. The file must be written by the same macro function in both
  // places, or the row would not be found.
  if (Rows->Find(getPathOrURLWithMacros(), Where, 0)) {
    const String ID = Rows->getValueByIndex(Where, 1);
    for (Integer I = 0; I < ScenariosCB->getItemsCount() && Selected < 0; ++I) {
      const Ref<IyImportTableScenario> S = Query<IyImportTableScenario>(ScenariosCB->getItemsObjects(I));
      if (S && CyStringCompare::SameTextIgnoreCase(S->getID(), ID)) Selected = I;
    }
  }
  // Set even when it is -1: a file without a remembered scenario then opens with nothing selected,
  // and the user has to pick one before Convert is enabled.
  ScenariosCB->setItemIndex(Selected);
  // Called directly and not through the timer, so the dialog opens with its preview. It also ends
  // in UpdateControls, which brings the buttons in line with the selection just made.
  UpdatePreview();
}

// New is left out on purpose of the list below: it needs no current scenario and must stay usable
// when the list is empty.
void TyImportTableChooseScenarioDialog::UpdateControls() {
  const bool Current = GetCurrentScenario() != nullptr;
  OKButton->SetEnabled(Current);
  EditButton->SetEnabled(Current);
  DeleteButton->SetEnabled(Current);
  XMLPreviewer->SetEnabled(Current);
}

// Each item carries its scenario as its object, so neither the sorting nor the added spaces matter
// here. Nil means no selection, and callers have to check for it.
Ref<IyImportTableScenario> TyImportTableChooseScenarioDialog::GetCurrentScenario() {
  const Integer I = ScenariosCB->getItemIndex();
  if (I < 0) return nullptr;
  return Query<IyImportTableScenario>(ScenariosCB->getItemsObjects(I));
}

void TyImportTableChooseScenarioDialog::UpdateScenarios(const Ref<IyImportTableScenario>& Scenario) {
  // The items are built before the combo box is cleared, so a failure while listing leaves the old
  // list in place.
  const std::vector<TyImportScenarioItem> Items = ListImportScenarios(GetScenarios());
  ScenariosCB->ItemsClear();
  for (const TyImportScenarioItem& Item : Items) ScenariosCB->ItemsAdd(Item.Text, Item.Scenario);
  // -1 stands until the given scenario is found by identifier, so a scenario missing from the list
  // selects nothing rather than a wrong one. With nil the first item is meant, and the empty list
  // is caught below, where index 0 would point at no item.
  Integer Selected = Scenario ? -1 : 0;
  if (Scenario)
    for (size_t I = 0; I < Items.size(); ++I)
      if (Items[I].Scenario->getID() == Scenario->getID()) {
        Selected = static_cast<Integer>(I);
        break;
      }
  ScenariosCB->setItemIndex(Items.empty() ? -1 : Selected);
  UpdateControls();
}

// Switching the timer off and on restarts its wait. Selections at 0 ms and 300 ms therefore give a
// single preview at about 800 ms.
void TyImportTableChooseScenarioDialog::InvalidatePreview() {
  UpdateTimer->setEnabled(false);
  UpdateTimer->setEnabled(true);
}

void TyImportTableChooseScenarioDialog::UpdatePreview() {
  // Also cancels a wait still pending when the method is called directly, which would otherwise
  // build the same preview twice.
  UpdateTimer->setEnabled(false);
  CyWaitGuard Wait;
  Integer A = 0, B = 0;
  const String XML = GetXMLPreview(A, B);
  // The old caption is passed in because only its head is kept; the counts of the previous preview
  // are replaced, not added to.
  PreviewLabel->setCaptionW(ImportCountsCaption(PreviewLabel->getCaptionW(), A, B));
  XMLPreviewer->Preview(XML);
  UpdateControls();
}

// A becomes the number of rows written, at most 5, and B the number of data rows a full conversion
// covers. Both are read after WriteToXML, so that they belong to this run. A new writer is made
// for each preview, so it follows the current scenario and URL.
String TyImportTableChooseScenarioDialog::GetXMLPreview(Integer& A, Integer& B) {
  const Ref<IyTableWriter> W = CreateTableWriter(5);
  String XML;
  W->WriteToXML(XML);
  A = W->getActualRowCount();
  B = ImportFullDataRowCount(W);
  return XML;
}

void TyImportTableChooseScenarioDialog::ConvertActionExecute() {
  const Ref<IyImportTableScenario> Current = GetCurrentScenario();
  if (!Current) return;
  // Keyed on value 0, the file, so converting a file again with another scenario replaces what was
  // remembered for it.
  New<CyStringUsage>(ImportFileHistoryMaxCount, HistoryRows(), 0)->Insert({getPathOrURLWithMacros(), Current->getID()});
  HistoryModel->getAsMV()->Update(false);
  // Comes last: if recording the history raises, the dialog stays open.
  SetModalResult(mrOk);
}

void TyImportTableChooseScenarioDialog::NewActionExecute() {
  const Ref<IyImportTableScenario> S = EditScenario(nullptr);
  if (!S) return;
  // The list is rebuilt rather than extended, since the new name decides both its place in the
  // order and whether it needs added spaces.
  UpdateScenarios(S);
  InvalidatePreview();
}

void TyImportTableChooseScenarioDialog::EditActionExecute() {
  const Ref<IyImportTableScenario> Current = GetCurrentScenario();
  if (!Current) return;
  const Ref<IyImportTableScenario> S = EditScenario(Current);
  if (!S) return;
  // Editing may have changed the name, and with it the item's place and text. The scenario is
  // found again by its identifier, which the edit leaves alone.
  UpdateScenarios(S);
  InvalidatePreview();
}

void TyImportTableChooseScenarioDialog::DeleteActionExecute() {
  const Ref<IyImportTableScenario> Current = GetCurrentScenario();
  if (!Current) return;
  if (MessageBoxFormat(u"%s\r\n\r\nAre you sure you want to delete the scenario?\r\nYou cannot undo later!",
                       {Current->getName()}, tmbWarning, tmbYes | tmbNo) != 6)
    return;
  DeleteScenario(Current);
  // The refill asks the store again, so it must follow the deletion. The first remaining scenario
  // becomes current; after the last one is gone nothing is selected and Convert, Edit and Delete
  // are disabled.
  UpdateScenarios(nullptr);
  InvalidatePreview();
}

// --- The CSV variant ----------------------------------------------------------

TyImportCSVChooseScenarioDialog::TyImportCSVChooseScenarioDialog(TWinControl* Owner)
    : TyImportTableChooseScenarioDialog(Owner) {
  Name = u"ImportCSVChooseScenarioDialog";
}

Ref<IyTableWriter> TyImportCSVChooseScenarioDialog::CreateTableWriter(Integer MaxRowCount) {
  return CreateCSVTableWriter(Query<IyImportCSVScenario>(GetCurrentScenario()), getURL(), MaxRowCount, false);
}

void TyImportCSVChooseScenarioDialog::DeleteScenario(const Ref<IyImportTableScenario>& Scenario) {
  GetImportCSVScenarios()->DeleteScenario(Scenario);
}

Ref<IyImportTableScenario> TyImportCSVChooseScenarioDialog::EditScenario(const Ref<IyImportTableScenario>& Scenario) {
  // The dialog is not freed here. Both branches below set each value that is read back after OK,
  // so nothing from an earlier use can carry over.
  TyImportCSVEditScenarioDialog* D = GetImportCSVEditScenarioDialog();
  D->SetText(Scenario ? Scenario->getName() : String(u"Untitled CSV to XML Scenario"));
  // Must precede ShowModal, which reads the file from this URL to fill its views.
  D->setURL(getURL());
  Ref<IyImportCSVScenario> Target;
  if (Scenario) {
    Target = QueryOrRaise<IyImportCSVScenario>(Scenario);
    D->NameEditW->setText(Target->getName());
    D->setDelimiter(Target->getDelimiter());
    D->setEncodingName(Target->getEncoding());
    D->setRowContainingHeaders(Target->getRowContainingHeaders());
    D->setRowDataStarts(Target->getRowDataStarts());
    D->setRowDataEnds(Target->getRowDataEnds());
    // Must be off for an existing scenario: with it on, the first update of the dialog would
    // replace the stored template by a generated one.
    D->AutomaticCB->setChecked(false);
    D->XMLTemplateEditor->setXMLTemplate(Target->getTemplate());
    if (D->ShowModal() != mrOk) return nullptr;
  } else {
    D->NameEditW->setText(u"Untitled CSV to XML Scenario");
    D->setDelimiter(u',');
    D->setEncodingName(u"UTF-8");
    // Rows count from 0 and -1 stands for none: no header row, data from the first row on, and no
    // last row, so the data runs to the end of the file.
    D->setRowContainingHeaders(-1);
    D->setRowDataStarts(0);
    D->setRowDataEnds(-1);
    D->AutomaticCB->setChecked(true);
    D->XMLTemplateEditor->setXMLTemplate(u"");
    if (D->ShowModal() != mrOk) return nullptr;
    // Created only after OK, so a cancelled New leaves no scenario behind.
    Target = QueryOrRaise<IyImportCSVScenario>(GetImportCSVScenarios()->CreateScenario());
  }
  // Reached only after OK. Until here nothing has been written to an existing scenario, so Cancel
  // leaves it as it was.
  Target->setName(D->NameEditW->getText());
  Target->setDelimiter(D->getDelimiter());
  Target->setEncoding(D->getEncodingName());
  Target->setRowContainingHeaders(D->getRowContainingHeaders());
  Target->setRowDataStarts(D->getRowDataStarts());
  Target->setRowDataEnds(D->getRowDataEnds());
  Target->setTemplate(D->XMLTemplateEditor->getXMLTemplate());
  return Target;
}

// --- The Excel variant --------------------------------------------------------

TyImportExcelChooseScenarioDialog::TyImportExcelChooseScenarioDialog(TWinControl* Owner)
    : TyImportTableChooseScenarioDialog(Owner) {
  Name = u"ImportExcelChooseScenarioDialog";
}

Ref<IyTableWriter> TyImportExcelChooseScenarioDialog::CreateTableWriter(Integer MaxRowCount) {
  return CreateExcelTableWriter(Query<IyImportExcelScenario>(GetCurrentScenario()), getURL(), MaxRowCount, false);
}

void TyImportExcelChooseScenarioDialog::DeleteScenario(const Ref<IyImportTableScenario>& Scenario) {
  GetImportExcelScenarios()->DeleteScenario(Scenario);
}

Ref<IyImportTableScenario> TyImportExcelChooseScenarioDialog::EditScenario(const Ref<IyImportTableScenario>& Scenario) {
  TyImportExcelEditScenarioDialog* D = GetImportExcelEditScenarioDialog();
  D->SetText(Scenario ? Scenario->getName() : String(u"Untitled Excel to XML Scenario"));
  D->setURL(getURL());
  // The workbook's worksheets, as many as could be read.
  D->ExcelWorksheetsCB->ItemsClear();
  try {
    const Ref<IyExcelWorksheets> Sheets = GetExcel()->OpenWorkbook(getURL())->getWorksheets();
    for (Integer I = 0; I < Sheets->getCount(); ++I)
      D->ExcelWorksheetsCB->ItemsAdd(Sheets->getWorksheets(I)->getName());
  } catch (const std::exception&) {
    // A workbook that cannot be read offers the sheets read so far.
  }
  Ref<IyImportExcelScenario> Target;
  if (Scenario) {
    Target = QueryOrRaise<IyImportExcelScenario>(Scenario);
    D->NameEditW->setText(Target->getName());
    D->setRowContainingHeaders(Target->getRowContainingHeaders());
    D->setRowDataStarts(Target->getRowDataStarts());
    D->setRowDataEnds(Target->getRowDataEnds());
    D->AutomaticCB->setChecked(false);
    D->XMLTemplateEditor->setXMLTemplate(Target->getTemplate());
    // The worksheet is selected by looking its name up in the combo box, so the list must have
    // been filled above first.
    D->setWorksheetName(Target->getWorksheet());
    if (D->ShowModal() != mrOk) return nullptr;
  } else {
    D->NameEditW->setText(u"Untitled Excel to XML Scenario");
    D->setRowContainingHeaders(-1);
    D->setRowDataStarts(0);
    D->setRowDataEnds(-1);
    D->AutomaticCB->setChecked(true);
    D->XMLTemplateEditor->setXMLTemplate(u"");
    // The first worksheet; a workbook that cannot be opened ends New here.
    D->setWorksheetName(GetExcel()->OpenWorkbook(getURL())->getWorksheets()->getWorksheets(0)->getName());
    if (D->ShowModal() != mrOk) return nullptr;
    // As for CSV, the scenario comes into being only once the user has confirmed.
    Target = QueryOrRaise<IyImportExcelScenario>(GetImportExcelScenarios()->CreateScenario());
  }
  Target->setName(D->NameEditW->getText());
  Target->setRowContainingHeaders(D->getRowContainingHeaders());
  Target->setRowDataStarts(D->getRowDataStarts());
  Target->setRowDataEnds(D->getRowDataEnds());
  Target->setTemplate(D->XMLTemplateEditor->getXMLTemplate());
  Target->setWorksheet(D->getWorksheet());
  return Target;
}
