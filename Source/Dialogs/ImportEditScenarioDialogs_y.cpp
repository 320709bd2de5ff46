/*
 * Edits one import scenario next to a live view of the table and of the XML it gives. A change in
 * a control marks the affected views in a set of flags and restarts a timer; when it runs out,
 * UpdateViews rereads the file if needed, passes the settings to the table writer and refreshes
 * just the marked views. The variants differ in how they create the table and in which reading
 * controls are shown. The caller sets URL and settings before ShowModal and reads them back
 * through the getters after OK.
 */
#include "Dialogs/ImportEditScenarioDialogs_y.h"

#include <algorithm>
#include <map>
#include <string>

#include "Controls/NoFlicker_y.h"
#include "System/Boxed_y.h"
#include "System/Exceptions_y.h"
#include "System/Values_y.h"
#include "System/Wait_y.h"
#include "Tables/TableCSV_y.h"
#include "Tables/Workbook_y.h"

// Turns the row number a user types, counted from 1, into a row counted from 0: "3" gives 2, while
// "0", "-4" and "abc" give Fallback.
Integer ImportRowFromText(StringView Text, Integer Fallback) {
  Integer Value = 0;
  try {
    Value = yString::ToInteger(Text);
  } catch (const EConvertError&) {
    return Fallback;
  }
  // Row 1 of the edit is row 0; below 1 is no row (and minus 1 could not
  // overflow).
  return Value < 1 ? Fallback : Value - 1;
}

// The way back from ImportRowFromText: row 0 gives "1", and any negative row gives BelowZero, the
// text the caller wants for no row.
String ImportRowToText(Integer Row, StringView BelowZero) {
  if (Row < 0) return String(BelowZero);
  // In 64 bits: a stored row may be the largest Integer.
  const std::string Text = std::to_string(static_cast<long long>(Row) + 1);
  // The text holds digits only, so copying it character by character into the wider string is
  // exact.
  return String(Text.begin(), Text.end());
}

// Counts the data rows of a full conversion, whatever row limit the writer has. The last row E is
// itself included, and -1 means up to the end of the table.
Integer ImportFullDataRowCount(const Ref<IyTableWriter>& Writer) {
  const Integer R = Writer->getRowCount();
  const Integer S = Writer->getRowDataStarts();
  const Integer E = Writer->getRowDataEnds();
  if (E == -1) return R - S;
  // With 100 rows and data from row 1, an end of 10 gives min(99, 10) = 10 and an end of 500 gives
  // min(99, 500) = 99. An end of 0 lies before the start and gives 0.
  return std::min(R - S, std::max<Integer>(0, E - S + 1));
}

String ImportCountsCaption(StringView Caption, Integer A, Integer B) {
  // Cutting at the first of the two characters lets the result be passed in again: "Preview:" and
  // "Preview(5/80):" both have the head "Preview", so counts never pile up. A caption with neither
  // character is kept whole.
  const size_t Stop = Caption.find_first_of(u"(:");
  const StringView Head = Stop == StringView::npos ? Caption : Caption.substr(0, Stop);
  return String(Head) + u"(" + yInteger::ToStr(A) + u"/" + yInteger::ToStr(B) + u"):";
}

// --- The dialog ---------------------------------------------------------------

TyImportTableEditScenarioDialog::TyImportTableEditScenarioDialog(TWinControl* Owner)
    : TyDesignedDialog(Owner, u"", 720, 660) {
  AddLabel(nullptr, u"Name:", 10, 10);
  NameEditW = AddEdit(nullptr, u"NameEditW", 10, 28, 360);
  // The name has no influence on the table or the XML, so typing in it triggers no update.
  NameEditW->OnChange = nullptr;

  // The reading settings of both kinds share one place; the variant shows
  // its own (FormShow).
  CSVEncodingLabel = AddLabel(nullptr, u"Encoding:", 10, 60);
  CSVEncodingsCB = AddDropDownList(nullptr, u"CSVEncodingsCB", u"", 10, 60, 200);
  CSVDelimiterLabel = AddLabel(nullptr, u"Delimiter:", 220, 60);
  CSVDelimitersCB = AddDropDownList(nullptr, u"CSVDelimitersCB", u"", 220, 60, 150);
  ExcelWorksheetLabel = AddLabel(nullptr, u"Worksheet:", 10, 60);
  ExcelWorksheetsCB = AddDropDownList(nullptr, u"ExcelWorksheetsCB", u"", 10, 60, 360);
  // Encoding, delimiter and worksheet decide how the file is read, so a change in one of them
  // invalidates everything, the table included.
  CSVEncodingsCB->OnSelect = [this](TComboBoxW*) { InvalidateViews(upAllViews); };
  CSVDelimitersCB->OnSelect = [this](TComboBoxW*) { InvalidateViews(upAllViews); };
  ExcelWorksheetsCB->OnSelect = [this](TComboBoxW*) { InvalidateViews(upAllViews); };

  const auto RowEdit = [this](StringView Name, StringView Label, Integer L) {
    AddLabel(nullptr, Label, L, 60);
    TEditW* Edit = AddEdit(nullptr, Name, L, 78, 90);
    // The row settings only change how the writer uses the table, so reading the file again is
    // left out; with a large file this keeps typing quick.
    Edit->OnChange = [this](TEditW*) { InvalidateViews(upInputHeaders | upInputValues | upOutputXML); };
    return Edit;
  };
  RowContainingHeadersEditW = RowEdit(u"RowContainingHeadersEditW", u"Headers in row:", 375);
  RowDataStartsEditW = RowEdit(u"RowDataStartsEditW", u"Data starts in row:", 480);
  RowDataEndsEditW = RowEdit(u"RowDataEndsEditW", u"Data ends in row:", 595);

  ValuesLabel = AddLabel(nullptr, u"Values:", 10, 112);
  ValuesListViewW = new TListViewW(this);
  ValuesListViewW->Name = u"ValuesListViewW";
  ValuesListViewW->SetParent(this);
  ValuesListViewW->SetBounds(10, 130, 700, 150);
  ValuesListViewW->getListViewExtra()->SetViewStyle(vsReport);
  ValuesListViewW->setGridLines(true);
  ValuesListViewW->setRowSelect(true);
  ValuesListViewW->setMultiSelect(false);
  ValuesListViewW->setReadOnly(true);
  ValuesListViewW->setAutoSizeColumns(true);

  AddLabel(nullptr, u"Template:", 10, 290);
  AutomaticCB = AddCheckBox(nullptr, u"AutomaticCB", u"Automatic", 600, 288, 110);
  AutomaticCB->OnClick = nullptr;
  XMLTemplateEditor = new TyXMLTemplateEditor(this);
  XMLTemplateEditor->Construct();
  XMLTemplateEditor->Name = u"XMLTemplateEditor";
  XMLTemplateEditor->SetParent(this);
  XMLTemplateEditor->SetBounds(10, 308, 700, 150);
  // Moving the caret puts off an update that is already waiting, so the views are not rebuilt
  // while the user is still working in the template.
  XMLTemplateEditor->setOnCaretMove([this](TyXMLTemplateEditor*) { DelayUpdateViews(); });
  // A changed template is the user's own from then on. Automatic has to go off, or the next update
  // would overwrite it with a generated one. Headers and values do not depend on the template, so
  // only the XML is marked.
  XMLTemplateEditor->setOnTemplateChange([this](TyXMLTemplateEditor*) {
    AutomaticCB->setChecked(false);
    InvalidateViews(upOutputXML);
  });

  PreviewLabel = AddLabel(nullptr, u"Preview:", 10, 466);
  XMLPreviewer = new TyXMLPreviewer(this);
  XMLPreviewer->Construct();
  XMLPreviewer->Name = u"XMLPreviewer";
  XMLPreviewer->SetParent(this);
  XMLPreviewer->SetBounds(10, 484, 700, 130);
  AddDialogButtons();

  UpdateTimer = New<CyTimer>();
  UpdateTimer->setEnabled(false);
  UpdateTimer->setInterval(750);
  UpdateTimer->setOnTimeOut([this](IyTimer*) {
    UpdateTimer->setEnabled(false);
    UpdateViews();
  });

  // The empty table stands in until the first read, so table and writer are never nil and the
  // update code needs no checks for it. The row edits must exist by now, since their values are
  // read here.
  _Table = New<CyTableNIL>();
  _TableWriter = New<CyTableWriter>(_Table);
  _TableWriter->setRowContainingHeaders(getRowContainingHeaders());
  _TableWriter->setRowDataStarts(getRowDataStarts());
  _TableWriter->setRowDataEnds(getRowDataEnds());

  // The encodings the system supports, by name (a later entry of a name
  // replaces the code page of an earlier one), each item keeping its code
  // page; the delimiters in their list's order. Both variants fill both.
  std::map<String, Cardinal> ByName;
  // The map also does the sorting: the combo box receives the names in ordinal order.
  const Ref<IyEncodings> All = Encodings();
  for (Integer I = 0; I < All->getCount(); ++I) {
    const Ref<IyEncoding> E = All->getEncodings(I);
    if (E->getSupported()) ByName[E->getName()] = E->getCodePage();
  }
  for (const auto& [Name, CodePage] : ByName)
    CSVEncodingsCB->ItemsAdd(Name, New<CyInteger>(static_cast<Integer>(CodePage)));
  const Ref<IyDelimiters> Delimiters = GetDelimiters();
  for (Integer I = 0; I < Delimiters->getCount(); ++I) {
    const Ref<IyDelimiter> D = Delimiters->getDelimiters(I);
    // The character itself is kept with the item, so getDelimiter need not translate the shown
    // name back.
    CSVDelimitersCB->ItemsAdd(D->getName(), New<CyChar>(D->getValue()));
  }
}

TModalResult TyImportTableEditScenarioDialog::ShowModal() {
  FormShow();
  const TModalResult Result = TyDesignedDialog::ShowModal();
  // A change made shortly before closing may still be waiting; without the stop, its update would
  // read the file again after the dialog has closed.
  UpdateTimer->setEnabled(false);
  return Result;
}

void TyImportTableEditScenarioDialog::FormShow() {
  // Drops flags that a failed update may have left from an earlier showing.
  _InvalidViews = 0;
  CyWaitGuard Wait;
  for (TWinControl* C :
       std::initializer_list<TWinControl*>{CSVEncodingLabel, CSVEncodingsCB, CSVDelimiterLabel, CSVDelimitersCB})
    C->SetVisible(!IsExcel());
  ExcelWorksheetLabel->SetVisible(IsExcel());
  ExcelWorksheetsCB->SetVisible(IsExcel());
  // Marks everything, and the direct call below then does the work without the 750 ms wait and
  // stops the timer started here.
  InvalidateViews(upAllViews);
  UpdateViews();
}

// Flags add up until the next update. A row edit at 0 ms and a new delimiter at 400 ms give one
// update at about 1150 ms that covers both.
void TyImportTableEditScenarioDialog::InvalidateViews(TyInvalidViews InvalidViews) {
  _InvalidViews |= InvalidViews;
  UpdateTimer->setEnabled(false);
  UpdateTimer->setEnabled(true);
}

void TyImportTableEditScenarioDialog::DelayUpdateViews() {
  // Without a waiting update there is nothing to put off; going on would start one for a mere
  // caret move.
  if (!UpdateTimer->getEnabled()) return;
  UpdateTimer->setEnabled(false);
  UpdateTimer->setEnabled(true);
}

void TyImportTableEditScenarioDialog::UpdateViews() {
  UpdateTimer->setEnabled(false);
  CyWaitGuard Wait;
  BeginNoRedraw(ValuesListViewW);
  // Switches redrawing on again however the method is left, also when a template fails below.
  // Otherwise the list would stay frozen.
  struct TyRedraw {
    TListViewW* View;
    ~TyRedraw() { EndNoRedraw(View); }
  } Redraw{ValuesListViewW};

  if (_InvalidViews & upReadFile) {
    try {
      _Table = CreateTable();
    } catch (const std::exception&) {
      // A file that cannot be read shows as the empty table.
      _Table = New<CyTableNIL>();
    }
    // A writer belongs to the table it was made with, so a new table always needs a new writer.
    _TableWriter = New<CyTableWriter>(_Table);
  }
  // Has to come after the read, because the template is derived from the table, and before the
  // writer is given the template below.
  if (AutomaticCB->getChecked()) XMLTemplateEditor->setXMLTemplate(CyTableTemplateCreator::CreateTableTemplate(_Table));
  // Passed on in every run: a writer made just above has none of these settings yet, and the edits
  // may have changed since the last run.
  _TableWriter->setRowContainingHeaders(getRowContainingHeaders());
  _TableWriter->setRowDataStarts(getRowDataStarts());
  _TableWriter->setRowDataEnds(getRowDataEnds());
  _TableWriter->setTemplate(XMLTemplateEditor->getXMLTemplate());
  // Headers go first, since they bring the list to the table's number of columns before the values
  // are shown.
  if (_InvalidViews & upInputHeaders) UpdateHeaders();
  if (_InvalidViews & upInputValues) UpdateValues();
  if (_InvalidViews & upOutputXML) {
    Integer A = 0, B = 0;
    // A failing template leaves the previous preview, labels and flags.
    const String XML = GetXMLPreview(A, B);
    ValuesLabel->setCaptionW(ImportCountsCaption(ValuesLabel->getCaptionW(), A, B));
    PreviewLabel->setCaptionW(ImportCountsCaption(PreviewLabel->getCaptionW(), A, B));
    XMLPreviewer->Preview(XML);
  }
  // Cleared only at the end, so after a failure the next update does the failed work again
  // together with whatever was marked since.
  _InvalidViews = 0;
}

void TyImportTableEditScenarioDialog::UpdateHeaders() {
  const Integer Columns = _Table->getColumnCount();
  // Columns are added and removed at the end only, and not at all when the number is unchanged, so
  // a mere change of the header row just renames them.
  if (ValuesListViewW->getColumnCount() != Columns) {
    ValuesListViewW->setAutoSizeColumns(false);
    if (ValuesListViewW->getColumnCount() > 0)
      ValuesListViewW->getColumns(ValuesListViewW->getColumnCount() - 1)->setWidth(100);
    while (ValuesListViewW->getColumnCount() < Columns) ValuesListViewW->InsertColumnAtEnd();
    while (ValuesListViewW->getColumnCount() > Columns)
      ValuesListViewW->RemoveColumn(ValuesListViewW->getColumnCount() - 1);
    ValuesListViewW->setAutoSizeColumns(true);
  }
  const bool AutoSize = ValuesListViewW->getAutoSizeColumns();
  ValuesListViewW->setAutoSizeColumns(false);
  // The writer gives the captions according to its header row, which is why UpdateViews passes the
  // row settings on before calling this method.
  for (Integer I = 0; I < Columns; ++I) ValuesListViewW->getColumns(I)->setCaptionW(_TableWriter->getHeaders(I));
  ValuesListViewW->setAutoSizeColumns(AutoSize);
}

void TyImportTableEditScenarioDialog::UpdateValues() {
  const Integer Columns = _Table->getColumnCount();
  // First shifts the view: with data starting at row 1, list item 3 shows table row 4. The count
  // is limited to the rows left after First, and a start past the end, such as row 25 of 20, gives
  // 0 items instead of a negative count.
  const Integer First = getRowDataStarts();
  const Integer Count =
      std::max<Integer>(0, std::min(_TableWriter->getActualRowCount(), _Table->getRowCount() - First));
  // A file may give hundreds of thousands of rows: the view holds their
  // count and asks the table for the cells it shows. The routine keeps the
  // table it was made for, so a later read changes nothing under it.
  const bool AutoSize = ValuesListViewW->getAutoSizeColumns();
  ValuesListViewW->setAutoSizeColumns(false);
  ValuesListViewW->setVirtualItems(Count, [Table = _Table, First, Columns](Integer Index, Integer Column) {
    if (Column < 0 || Column >= Columns) return String();
    return Table->getRows(First + Index)->getCells(Column);
  });
  ValuesListViewW->setAutoSizeColumns(AutoSize);
}

// The limit of 5 stays on the writer afterwards, so every method that writes sets its own limit
// first, as getXMLFull does with -1 for no limit.
String TyImportTableEditScenarioDialog::GetXMLPreview(Integer& A, Integer& B) {
  _TableWriter->setMaxRowCount(5);
  String XML;
  _TableWriter->WriteToXML(XML);
  A = _TableWriter->getActualRowCount();
  B = ImportFullDataRowCount(_TableWriter);
  return XML;
}

// Uses the table and settings of the last UpdateViews; a change still waiting for the timer is not
// in the result.
String TyImportTableEditScenarioDialog::getXMLFull() {
  _TableWriter->setMaxRowCount(-1);
  String XML;
  _TableWriter->WriteToXML(XML);
  return XML;
}

// The comma is only an answer for callers that need some character. CreateTable checks the
// selection itself and reads nothing when no delimiter is chosen.
Char TyImportTableEditScenarioDialog::getDelimiter() {
  const Integer I = CSVDelimitersCB->getItemIndex();
  if (I < 0) return u',';
  return QueryOrRaise<IyChar>(CSVDelimitersCB->getItemsObjects(I))->getToChar();
}

// Goes by the code page kept with the item, not by the shown name. Nil means that no encoding is
// chosen, and CreateTable then gives the empty table.
Ref<IyEncoding> TyImportTableEditScenarioDialog::getEncoding() {
  const Integer I = CSVEncodingsCB->getItemIndex();
  if (I < 0) return nullptr;
  const Integer CodePage = QueryOrRaise<IyInteger>(CSVEncodingsCB->getItemsObjects(I))->getToInteger();
  return Encodings()->getEncodingByCodePage(static_cast<Cardinal>(CodePage));
}

String TyImportTableEditScenarioDialog::getEncodingName() {
  const Integer I = CSVEncodingsCB->getItemIndex();
  return I < 0 ? String() : CSVEncodingsCB->getItems(I);
}

String TyImportTableEditScenarioDialog::getWorksheet() {
  const Integer I = ExcelWorksheetsCB->getItemIndex();
  return I < 0 ? String() : ExcelWorksheetsCB->getItems(I);
}

void TyImportTableEditScenarioDialog::setDelimiter(Char Delimiter) {
  const String Name = GetDelimiters()->Value2Name(Delimiter);
  Integer Found = -1;
  // An empty name ends the loop before its first step, so a delimiter without a name selects
  // nothing instead of matching some item by chance.
  for (Integer I = 0; I < CSVDelimitersCB->getItemsCount() && !Name.empty(); ++I)
    if (CSVDelimitersCB->getItems(I) == Name) {
      Found = I;
      break;
    }
  CSVDelimitersCB->setItemIndex(Found);
}

void TyImportTableEditScenarioDialog::setEncodingName(StringView Name) {
  CSVEncodingsCB->setItemIndex(CSVEncodingsCB->ItemsIndexOf(Name));
}

// Finds only names already in the list, so the worksheets must be filled in before this is called.
void TyImportTableEditScenarioDialog::setWorksheetName(StringView Name) {
  ExcelWorksheetsCB->setItemIndex(ExcelWorksheetsCB->ItemsIndexOf(Name));
}

// --- The variants -------------------------------------------------------------

TyImportCSVEditScenarioDialog::TyImportCSVEditScenarioDialog(TWinControl* Owner)
    : TyImportTableEditScenarioDialog(Owner) {
  Name = u"ImportCSVEditScenarioDialog";
}

Ref<IyTable> TyImportCSVEditScenarioDialog::CreateTable() {
  const Ref<IyEncoding> Encoding = getEncoding();
  // Without a delimiter or an encoding chosen there is nothing to read.
  if (!getURL() || !Encoding || CSVDelimitersCB->getItemIndex() < 0) return New<CyTableNIL>();
  // Raises no further than UpdateViews, which turns a failure to read into the empty table.
  return New<CyTableCSV>(getURL(), getDelimiter(), Encoding, false);
}

TyImportExcelEditScenarioDialog::TyImportExcelEditScenarioDialog(TWinControl* Owner)
    : TyImportTableEditScenarioDialog(Owner) {
  Name = u"ImportExcelEditScenarioDialog";
}

Ref<IyTable> TyImportExcelEditScenarioDialog::CreateTable() {
  // Without a URL the views show an empty table rather than an error.
  if (!getURL()) return New<CyTableNIL>();
  return New<CyTableExcel>(getURL(), getWorksheet(), false);
}
