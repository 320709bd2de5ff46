// Table conversions, document tools and markers.
#include "App/Commands/DialogCommands_y.h"
#include "App/Commands/Files_y.h"
#include "Controls/MessageBoxes_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/ImportChooseFileDialogs_y.h"
#include "Dialogs/ImportChooseScenarioDialogs_y.h"
#include "Editor/Editor_xT.h"
#include "IO/Folders_y.h"
#include "IO/PathSyntax_y.h"
#include "Settings/Settings_y.h"
#include "Sync/Tools_y.h"
#include "Sync/ToolsDialogs_y.h"
#include "System/Exceptions_y.h"
#include "System/Wait_y.h"
#include "Tables/ConvertTable_y.h"
#include "Tables/ImportScenarioFiles_y.h"
#include "Tables/Workbook_y.h"
#include "ToolWindows/Editor/EditorGroups_y.h"
#include "XML/XMLAddress_y.h"
#include "XMLProcessor/TransformationScenarios_y.h"

namespace {

// The template a conversion's result opens with: its text is the
// placeholder {{XML}}, which the converter's parameter "XML" fills.
constexpr StringView ConversionTemplate = u"XML File/XML File with XML.xml";
constexpr StringView ScenarioNotFoundMessage = u"Scenario \"%s\" could not be found.";

// The two dialogs of a conversion: the file, then the scenario; on OK the
// scenario and the file go to Convert.
template <class TyChooseFile, class TyChooseScenario, class TyConvert>
void RunConversionDialogs(TyChooseFile* ChooseFile, TyChooseScenario* ChooseScenario, TyConvert Convert) {
  if (ChooseFile->ShowModal() != mrOk) return;
  {
    CyWaitGuard Wait;
    ChooseScenario->setURL(ChooseFile->getURL());
  }
  if (ChooseScenario->ShowModal() != mrOk) return;
  CyWaitGuard Wait;
  Convert(ChooseScenario->GetCurrentScenario(), ChooseScenario->getURL());
}

// The scenario of that name in Scenarios, as the kind TyScenario; raises
// "Scenario "<name>" could not be found." otherwise.
template <class TyScenario>
Ref<TyScenario> ScenarioByName(const Ref<IyImportTableScenarios>& Scenarios, StringView Name) {
  const Ref<IyImportTableScenario> Found = Scenarios->FindScenarioByName(Name);
  Ref<TyScenario> Scenario = Found ? Query<TyScenario>(Found) : nullptr;
  if (!Scenario) throw QuillException(ScenarioNotFoundMessage, {String(Name)});
  return Scenario;
}

}  // namespace

// Opens the converter's result as a new page from the conversion template;
// a load that fails shows its reason.
void TxFiles::OpenConversionResult(const Ref<IyParameters>& Parameters) {
  CyWaitGuard Wait;
  TyEditorToolWindow* Window = EditorGroups()->getActiveEditorToolWindow();
  if (Window == nullptr) {
    MessageBoxOK(LoadResText(NoEditorWindowMessage), tmbWarning);
    return;
  }
  const String TemplateURL = CyPathSyntax::ToURLSyntax(CyPathSyntax::Combine(AppFiletypesPath(), ConversionTemplate));
  String Error;
  Ref<IyFiletype> Filetype;
  if (!Window->LoadTemplate(-1, TemplateURL, Parameters, false, false, TyXMLFormattingOptions(), getXMLLayoutOptions(),
                            getEditorPageOptions(), false, Error, Filetype)) {
    MessageBoxOK(Error, tmbWarning);
    return;
  }
  if (_OnOpenWithTemplate) _OnOpenWithTemplate(this, Filetype);
}

void TxFiles::ConvertCSVToXML(TyModel*) {
  RunConversionDialogs(GetImportCSVChooseFileDialog(), GetImportCSVChooseScenarioDialog(),
                       [this](const Ref<IyImportTableScenario>& Scenario, const Ref<IyURL>& URL) {
                         ConvertCSVToXML(QueryOrRaise<IyImportCSVScenario>(Scenario), URL);
                       });
}

void TxFiles::ConvertCSVToXML(const Ref<IyImportCSVScenario>& CSVScenario, const Ref<IyURL>& CSVURL) {
  CyWaitGuard Wait;
  OpenConversionResult(ConvertCSVFileToXML(CSVScenario, CSVURL));
}

void TxFiles::ConvertCSVToXML(StringView CSVScenarioName, const Ref<IyURL>& CSVURL) {
  ConvertCSVToXML(ScenarioByName<IyImportCSVScenario>(GetImportCSVScenarios(), CSVScenarioName), CSVURL);
}

void TxFiles::ConvertExcelToXML(TyModel*) {
  RunConversionDialogs(GetImportExcelChooseFileDialog(), GetImportExcelChooseScenarioDialog(),
                       [this](const Ref<IyImportTableScenario>& Scenario, const Ref<IyURL>& URL) {
                         ConvertExcelToXML(QueryOrRaise<IyImportExcelScenario>(Scenario), URL);
                       });
}

void TxFiles::ConvertExcelToXML(const Ref<IyImportExcelScenario>& ExcelScenario, const Ref<IyURL>& ExcelURL) {
  CyWaitGuard Wait;
  OpenConversionResult(ConvertExcelFileToXML(ExcelScenario, ExcelURL));
}

void TxFiles::ConvertExcelToXML(StringView ExcelScenarioName, const Ref<IyURL>& ExcelURL) {
  ConvertExcelToXML(ScenarioByName<IyImportExcelScenario>(GetImportExcelScenarios(), ExcelScenarioName), ExcelURL);
}

bool TxFiles::CanConvertCSVToXML() { return true; }

bool TxFiles::CanConvertExcelToXML() {
  // Asked once per process.
  if (_CanConvertExcelToXML == 0) _CanConvertExcelToXML = IsExcelInstalled() ? 1 : -1;
  return _CanConvertExcelToXML == 1;
}

bool TxFiles::CanCheckWellformedness() { return ToolsInstance().CanCheckActiveFile(); }
void TxFiles::CheckWellformedness() { ToolsInstance().CheckActiveFile(); }
bool TxFiles::CanValidate() { return ToolsInstance().CanValidateActiveFile(); }
void TxFiles::Validate() { ToolsInstance().ValidateActiveFile(); }
bool TxFiles::CanValidateAll() { return ToolsInstance().CanValidateAllFiles(); }
void TxFiles::ValidateAll() { ToolsInstance().ValidateAllFiles(); }
bool TxFiles::CanValidateURL(const Ref<IyURL>& URL) { return ToolsInstance().CanValidateURL(URL); }
void TxFiles::ValidateURL(const Ref<IyURL>& URL) { ToolsInstance().ValidateURL(URL); }
bool TxFiles::CanXSLTransform() { return ToolsInstance().CanXSLTTransformActiveFile(); }
void TxFiles::XSLTransform() { ToolsInstance().XSLTTransformActiveFile(); }
bool TxFiles::CanSetupXSLTransformation() { return ToolsDialogsInstance()->CanSetupXSLTTransformation(); }
void TxFiles::SetupXSLTransformation() {
  const auto XMLBefore = XMLScenarioRows();
  const auto XSLTBefore = XSLTScenarioRows();
  ToolsDialogsInstance()->SetupXSLTTransformation();
  // "Scenarios.xml" belongs to the project: the project's files are written
  // at once, but only when OK changed a scenario; a cancelled dialog leaves
  // the project's folder as it was.
  if (XMLScenarioRows() != XMLBefore || XSLTScenarioRows() != XSLTBefore) GetSettings()->SaveAll(true);
}

bool TxFiles::CanFormatAll() {
  for (Integer I = 1; I <= getCount(); ++I) {
    TxEditor* Editor = getFiles(I)->getEditor();
    if (Editor != nullptr && Editor->getCanFormatDocument()) return true;
  }
  return false;
}

void TxFiles::FormatAll() {
  // A document that cannot be formatted stays as it is, without a message.
  for (Integer I = 1; I <= getCount(); ++I) {
    TxEditor* Editor = getFiles(I)->getEditor();
    if (Editor == nullptr || !Editor->getCanFormatDocument()) continue;
    bool Changed = false;
    String Error;
    Editor->FormatDocument(true, getXMLFormattingOptions(), Changed, Error);
  }
}

// Offered when the active document's grammar is at hand and valid; the
// enabled state never builds a syntax, and neither does the command.
bool TxFiles::CanOpenSchemaViewerDialog() {
  TxEditor* Editor = getActive()->getEditor();
  return Editor != nullptr && HasViewableSchema(Editor->getMarkupDocument()->getFiletype());
}
void TxFiles::OpenSchemaViewerDialog() {
  if (TxEditor* Editor = getActive()->getEditor()) ShowSchemaViewer(Editor->getMarkupDocument()->getFiletype(), false);
}

void TxFiles::CreateMarker(StringView URL, const Ref<IyXMLLocation>& Location, bool Visible,
                           const Ref<IyXMLErr>& XMLErr, Ref<IyGUID>& Marker) {
  Integer Index = -1;
  if (Find(URL, Index)) getFiles(Index)->CreateMarker(Location, Visible, XMLErr, Marker);
}

void TxFiles::CreateMarker(const Ref<IyXMLErr>& XMLErr, bool Visible, Ref<IyGUID>& Marker) {
  Integer Index = -1;
  if (Find(XMLErr->getLocation()->getURL(), Index)) getFiles(Index)->CreateMarker(XMLErr, Visible, Marker);
}

void TxFiles::CreateMarker(const Ref<IyXMLErr>& XMLErr, bool Visible, Ref<IyGUID>& Marker,
                           Ref<IyXMLErr>& XMLErrImproved) {
  const String ErrURL = XMLErr->getLocation()->getURL();
  Integer Index = -1;
  if (Find(ErrURL, Index)) getFiles(Index)->CreateMarker(XMLErr, Visible, Marker, XMLErrImproved);
  else XMLErrImproved = XMLErr;
  // An error in an included or referenced file also shows in the document
  // being worked on, at a place that names only that document.
  try {
    const Ref<IxFile> Active = getActive();
    TxEditor* Editor = Active->getEditor();
    if (Editor == nullptr) return;
    const Ref<IyURL> ActiveURL = Editor->getMarkupDocument()->getFiletype()->getURL();
    if (ActiveURL->IsSameAsObject(New<CyURL>(ErrURL))) return;
    Ref<IyGUID> Second;
    Active->CreateMarker(New<CyXMLLocation>(ActiveURL->getToStr(), -1, -1, -1, -1, -1), true, XMLErrImproved, Second);
  } catch (const std::exception&) {
    // The second marker is a help only: without it the error still shows where it is.
  }
}

void TxFiles::DestroyAllMarkers(StringView URL) {
  Integer Index = -1;
  if (Find(URL, Index)) getFiles(Index)->DestroyAllMarkers();
}

void TxFiles::UpdateFiletypeAfterChangeInSettings() {
  CyWaitGuard Wait;
  BeginNoPaint();
  try {
    for (Integer I = 1; I <= getCount(); ++I) getFiles(I)->UpdateFiletypeAfterChangeInSettings();
  } catch (...) {
    EndNoPaint();
    throw;
  }
  EndNoPaint();
}
