// The edit-scenario dialogs of the table import: one scenario's name,
// reading settings (CSV: encoding and delimiter; Excel: worksheet), header
// and data rows and template, with the table as read and a live preview.
//
// The dialog reads and writes no scenario: the choose-scenario dialog
// (Dialogs/ImportChooseScenarioDialogs_y) fills the controls, shows it
// modally and writes the values back after OK.
//
// Row numbers count from 0 in scenarios and writers and from 1 in the
// edits: "Headers in row" and "Data ends in row" read -1 for "-", empty or
// any text that is no integer of at least 1, and show "-" for -1; "Data
// starts in row" reads 0 for such texts and shows "1" for a value below 0.
// The edits keep whatever the user typed.
//
// Refresh: every change adds what it invalidates (read the file again, the
// table view's headers, its rows, the preview) and restarts UpdateTimer;
// UpdateViews runs 750 ms after the last change, or at once when shown. A
// changed reading setting reads the file again; rows and template do not.
// A file that cannot be read gives the empty table. While "Automatic" is
// ticked every refresh loads the default template of the table; a change
// the user makes in the template clears it.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "Controls/Widgets/ListViewW_y.h"
#include "Controls/WindowServices_y.h"
#include "Dialogs/DesignedDialog_y.h"
#include "IO/URL_y.h"
#include "Tables/TableWriter_y.h"
#include "Text/Encodings_y.h"
#include "XMLViews/Previewers_y.h"
#include "XMLViews/XMLTemplateEditor_y.h"

// The row of an edit's text (counted from 1) counted from 0, or Fallback
// when the text is no integer or gives a row below 0.
Integer ImportRowFromText(StringView Text, Integer Fallback);
// The edit's text of a row counted from 0: BelowZero for a negative row.
String ImportRowToText(Integer Row, StringView BelowZero);
// The number of data rows a full conversion with the writer's rows writes.
Integer ImportFullDataRowCount(const Ref<IyTableWriter>& Writer);
// The caption up to its first "(" or ":", followed by "(A/B):".
String ImportCountsCaption(StringView Caption, Integer A, Integer B);

using TyInvalidViews = uint8_t;
inline constexpr TyInvalidViews upReadFile = 1;
inline constexpr TyInvalidViews upInputHeaders = 2;
inline constexpr TyInvalidViews upInputValues = 4;
inline constexpr TyInvalidViews upOutputXML = 8;
inline constexpr TyInvalidViews upAllViews = 15;

class TyImportTableEditScenarioDialog : public TyDesignedDialog {
 public:
  explicit TyImportTableEditScenarioDialog(TWinControl* Owner);

  TEditW* NameEditW = nullptr;
  TLabelW* CSVEncodingLabel = nullptr;
  TLabelW* CSVDelimiterLabel = nullptr;
  TLabelW* ExcelWorksheetLabel = nullptr;
  TComboBoxW* CSVEncodingsCB = nullptr;
  TComboBoxW* CSVDelimitersCB = nullptr;
  TComboBoxW* ExcelWorksheetsCB = nullptr;
  TEditW* RowContainingHeadersEditW = nullptr;
  TEditW* RowDataStartsEditW = nullptr;
  TEditW* RowDataEndsEditW = nullptr;
  TLabelW* ValuesLabel = nullptr;
  TListViewW* ValuesListViewW = nullptr;
  TCheckBoxW* AutomaticCB = nullptr;
  TyXMLTemplateEditor* XMLTemplateEditor = nullptr;
  TLabelW* PreviewLabel = nullptr;
  TyXMLPreviewer* XMLPreviewer = nullptr;
  Ref<CyTimer> UpdateTimer;

  // Refreshes everything at once, then shows modally.
  TModalResult ShowModal();
  void FormShow();
  TWinControl* getDefaultFocus() override { return NameEditW; }

  void InvalidateViews(TyInvalidViews InvalidViews);
  void UpdateViews();
  void DelayUpdateViews();
  TyInvalidViews getInvalidViews() const { return _InvalidViews; }
  // The preview text (at most 5 data rows), A its rows and B the rows of a
  // full conversion.
  String GetXMLPreview(Integer& A, Integer& B);
  // The whole conversion; the writer stays without a row limit until the
  // next preview.
  String getXMLFull();

  virtual Ref<IyTable> CreateTable() = 0;
  // The reading settings shown: CSV (false) or Excel (true).
  virtual bool IsExcel() const = 0;

  // Nothing selected: the comma, nil, "".
  Char getDelimiter();
  Ref<IyEncoding> getEncoding();
  String getWorksheet();
  // Selects the delimiter item of that character; none when no item has it.
  void setDelimiter(Char Delimiter);
  // Selects the first item of the name, ignoring case; none when no item has it.
  void setEncodingName(StringView Name);
  void setWorksheetName(StringView Name);
  String getEncodingName();

  Integer getRowContainingHeaders() { return ImportRowFromText(RowContainingHeadersEditW->getText(), -1); }
  void setRowContainingHeaders(Integer Row) { RowContainingHeadersEditW->setText(ImportRowToText(Row, u"-")); }
  Integer getRowDataStarts() { return ImportRowFromText(RowDataStartsEditW->getText(), 0); }
  void setRowDataStarts(Integer Row) { RowDataStartsEditW->setText(ImportRowToText(Row, u"1")); }
  Integer getRowDataEnds() { return ImportRowFromText(RowDataEndsEditW->getText(), -1); }
  void setRowDataEnds(Integer Row) { RowDataEndsEditW->setText(ImportRowToText(Row, u"-")); }
  Ref<IyURL> getURL() const { return _URL; }
  void setURL(const Ref<IyURL>& URL) { _URL = URL; }
  Ref<IyTable> getTable() const { return _Table; }

 private:
  void UpdateHeaders();
  void UpdateValues();
  Ref<IyTable> _Table;
  Ref<IyTableWriter> _TableWriter;
  Ref<IyURL> _URL;
  TyInvalidViews _InvalidViews = 0;
};

class TyImportCSVEditScenarioDialog final : public TyImportTableEditScenarioDialog {
 public:
  explicit TyImportCSVEditScenarioDialog(TWinControl* Owner);
  Ref<IyTable> CreateTable() override;
  bool IsExcel() const override { return false; }
};

class TyImportExcelEditScenarioDialog final : public TyImportTableEditScenarioDialog {
 public:
  explicit TyImportExcelEditScenarioDialog(TWinControl* Owner);
  Ref<IyTable> CreateTable() override;
  bool IsExcel() const override { return true; }
};
