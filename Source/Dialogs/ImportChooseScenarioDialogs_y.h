// The choose-scenario dialogs of the table import, the step after the
// choose-file dialog: the scenarios of one kind listed by name, the one
// last used with the file preselected, a preview of the file's first five
// data rows converted with the selected scenario, and New, Edit and Delete
// through the edit-scenario dialogs. Convert records (file, scenario
// identifier) at the top of the file history and closes with OK; the
// caller then converts with GetCurrentScenario and getURL.
//
// The list is sorted by name (ordinal, case-sensitive). The combo box finds
// its selected item by the shown text ignoring case, so texts are made
// unique ignoring case: a name that equals an earlier one in any case gets
// one space more until it differs ("Orders", "ORDERS " and "orders  "),
// and the selection is always the scenario that was picked.
//
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "Dialogs/DesignedDialog_y.h"
#include "Dialogs/ImportChooseFileDialogs_y.h"
#include "Dialogs/ImportEditScenarioDialogs_y.h"
#include "Editor/ModelView_y.h"
#include "Tables/ImportScenarioFiles_y.h"

struct TyImportScenarioItem {
  String Text;
  Ref<IyImportTableScenario> Scenario;
};
// The items of the scenario list: texts unique ignoring case, in order.
std::vector<TyImportScenarioItem> ListImportScenarios(const Ref<IyImportTableScenarios>& Scenarios);

class TyImportTableChooseScenarioDialog : public TyDesignedDialog {
 public:
  explicit TyImportTableChooseScenarioDialog(TWinControl* Owner);
  ~TyImportTableChooseScenarioDialog() noexcept override;

  TComboBoxW* ScenariosCB = nullptr;
  TPushButtonW* NewButton = nullptr;
  TPushButtonW* EditButton = nullptr;
  TPushButtonW* DeleteButton = nullptr;
  TLabelW* PreviewLabel = nullptr;
  TyXMLPreviewer* XMLPreviewer = nullptr;
  Ref<CyTimer> UpdateTimer;
  std::unique_ptr<TyModelD> HistoryModel;

  // Rebuilds list, selection and preview, then shows modally.
  TModalResult ShowModal();
  void FormShow();
  void UpdateControls() override;
  TWinControl* getDefaultFocus() override { return ScenariosCB; }

  Ref<IyImportTableScenario> GetCurrentScenario();
  // Refills the list and selects Scenario (by exact identifier; none when
  // no item has it), or the first item when Scenario is nil.
  void UpdateScenarios(const Ref<IyImportTableScenario>& Scenario);
  void InvalidatePreview();
  void UpdatePreview();
  String GetXMLPreview(Integer& A, Integer& B);
  String getPathOrURLWithMacros() { return ImportPathOrURLWithMacros(_URL); }
  Ref<IyURL> getURL() const { return _URL; }
  void setURL(const Ref<IyURL>& URL) { _URL = URL; }

  // The buttons' work.
  void ConvertActionExecute();
  void NewActionExecute();
  void EditActionExecute();
  void DeleteActionExecute();

  virtual Ref<IyTableWriter> CreateTableWriter(Integer MaxRowCount) = 0;
  virtual void DeleteScenario(const Ref<IyImportTableScenario>& Scenario) = 0;
  // The edit-scenario dialog for Scenario, or a new one for nil: the
  // scenario written after OK, nil after Cancel.
  virtual Ref<IyImportTableScenario> EditScenario(const Ref<IyImportTableScenario>& Scenario) = 0;
  virtual String GetCaption() = 0;
  virtual Ref<IyImportTableScenarios> GetScenarios() = 0;
  virtual String GetMemoryFileName() = 0;
  virtual String GetMemoryXPath() = 0;

 protected:
  Ref<IyStringList> HistoryRows();

 private:
  Ref<IyURL> _URL;
};

class TyImportCSVChooseScenarioDialog final : public TyImportTableChooseScenarioDialog {
 public:
  explicit TyImportCSVChooseScenarioDialog(TWinControl* Owner);
  Ref<IyTableWriter> CreateTableWriter(Integer MaxRowCount) override;
  void DeleteScenario(const Ref<IyImportTableScenario>& Scenario) override;
  Ref<IyImportTableScenario> EditScenario(const Ref<IyImportTableScenario>& Scenario) override;
  String GetCaption() override { return u"Convert CSV to XML"; }
  Ref<IyImportTableScenarios> GetScenarios() override { return GetImportCSVScenarios(); }
  String GetMemoryFileName() override { return u"CSV2XMLScenariosFiles.xml"; }
  String GetMemoryXPath() override { return u"VX:csv_to_xml_scenarios_files"; }
};

class TyImportExcelChooseScenarioDialog final : public TyImportTableChooseScenarioDialog {
 public:
  explicit TyImportExcelChooseScenarioDialog(TWinControl* Owner);
  Ref<IyTableWriter> CreateTableWriter(Integer MaxRowCount) override;
  void DeleteScenario(const Ref<IyImportTableScenario>& Scenario) override;
  Ref<IyImportTableScenario> EditScenario(const Ref<IyImportTableScenario>& Scenario) override;
  String GetCaption() override { return u"Convert Excel to XML"; }
  Ref<IyImportTableScenarios> GetScenarios() override { return GetImportExcelScenarios(); }
  String GetMemoryFileName() override { return u"Excel2XMLScenariosFiles.xml"; }
  String GetMemoryXPath() override { return u"VX:excel_to_xml_scenarios_files"; }
};
