// The choose-file dialogs of the table import, its first step: a local path
// or a URL typed, picked from the files used before (the file histories
// "CSV2XMLScenariosFiles.xml" and "Excel2XMLScenariosFiles.xml"), chosen
// with Browse, chosen on a server with Servers (the registry's server open
// dialog, its place remembered for the run) or dropped. Next records the file at the top of the history, keeping
// the scenario remembered for it, and closes with OK; the caller reads
// getURL and goes on with the choose-scenario dialog.
//
// History rows are (file, scenario identifier), newest first, at most 10,
// file values compared exactly. A file value is a local path or a URL with
// the program and user folders as macros, and never holds a password: a
// URL's password is dropped before it is written (the login manager
// supplies it on use).
//
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "Dialogs/DesignedDialog_y.h"
#include "Dialogs/FileFilter_y.h"
#include "Editor/ModelView_y.h"
#include "IO/URL_y.h"

// The caller identifier under which both choose-file dialogs get their
// server open dialog from the registry.
inline constexpr TGUID ImportChooseFileServersCaller = MakeGUID("{5C7A9E21-3B4D-4F86-A1C2-9D8E7F605B43}");

// At most this many files in the file histories.
inline constexpr Integer ImportFileHistoryMaxCount = 10;

// URL without its password (the same URL when it has none).
Ref<IyURL> ImportURLWithoutPassword(const Ref<IyURL>& URL);
// The file value of a history row: a local file as a path, anything else
// as its URL without password, the program and user folders as macros.
String ImportPathOrURLWithMacros(const Ref<IyURL>& URL);

class TyImportTableChooseFileDialog : public TyDesignedDialog {
 public:
  explicit TyImportTableChooseFileDialog(TWinControl* Owner);

  TLabelW* ChooseLabel = nullptr;
  TComboBoxW* PathOrURLComboBox = nullptr;
  TPushButtonW* BrowseButton = nullptr;
  TPushButtonW* FTPOrWebDAVButton = nullptr;
  std::unique_ptr<TyModelD> HistoryModel;

  // Binds the history, selects its first row, then shows modally.
  TModalResult ShowModal();
  void FormShow();
  // Next is enabled exactly when the text gives a URL.
  void UpdateControls() override;
  TWinControl* getDefaultFocus() override { return PathOrURLComboBox; }

  // The text with the macros expanded as a URL; raises for a text that is
  // neither a valid path nor a valid URL.
  Ref<IyURL> getURL();
  // The history's file value of getURL.
  String getPathOrURLWithMacros();
  void RememberSettings();
  void NextActionExecute();
  // The registry's local open dialog on "All Files", in the folder used
  // last with this dialog; a confirmed file becomes the text.
  void BrowseActionExecute();
  // The registry's server open dialog on the first filter entry, one file,
  // in the place used last with this dialog; a confirmed file's URL becomes
  // the text.
  void ServersActionExecute();
  // The servers list the server dialog offers (nil: its own reading of
  // "Servers.xml").
  TyModel* getServersModel() const { return _ServersModel; }
  void setServersModel(TyModel* Value) { _ServersModel = Value; }
  // Dropped URLs: the first one, as a path when it is a local file.
  void DropURLs(const std::vector<String>& URLs);

  virtual String GetCaption() = 0;
  virtual String GetFilter() = 0;
  virtual String GetLabel() = 0;
  virtual String GetTitle() = 0;
  virtual String GetMemoryFileName() = 0;
  virtual String GetMemoryXPath() = 0;

 private:
  Ref<IyStringList> HistoryRows() { return HistoryModel->getAsMV()->getAsList(); }
  String _InitialLocalDirStorage;
  std::string _InitialFTPOrWebDAVDirStorage;
  TyModel* _ServersModel = nullptr;
};

class TyImportCSVChooseFileDialog final : public TyImportTableChooseFileDialog {
 public:
  explicit TyImportCSVChooseFileDialog(TWinControl* Owner);
  String GetCaption() override { return u"Convert CSV to XML"; }
  String GetFilter() override { return CyFileFilter::GetFilter_ImportCSVChooseFileDialog(); }
  String GetLabel() override { return u"Choose a CSV file (path or url):"; }
  String GetTitle() override { return u"Convert CSV to XML"; }
  String GetMemoryFileName() override { return u"CSV2XMLScenariosFiles.xml"; }
  String GetMemoryXPath() override { return u"VX:csv_to_xml_scenarios_files"; }
};

class TyImportExcelChooseFileDialog final : public TyImportTableChooseFileDialog {
 public:
  explicit TyImportExcelChooseFileDialog(TWinControl* Owner);
  String GetCaption() override { return u"Convert Excel to XML"; }
  String GetFilter() override { return CyFileFilter::GetFilter_ImportExcelChooseFileDialog(); }
  String GetLabel() override { return u"Choose an Excel file (path or url):"; }
  String GetTitle() override { return u"Convert Excel to XML"; }
  String GetMemoryFileName() override { return u"Excel2XMLScenariosFiles.xml"; }
  String GetMemoryXPath() override { return u"VX:excel_to_xml_scenarios_files"; }
};
