// The dialog registry: the one place the program obtains its dialogs.
//
// Every dialog form lives in one slot of the registry, made by its getter on
// first use and kept (with whatever its controls last held) until
// `ReleaseDialogs` frees all of them at shut-down, in the reverse order of
// their making. The getter that makes a form gives it the common set-up
// (`SetUpDialogForm`) and, for the dialogs that need it, its bindings; a
// later call answers the same form without either. The commands fill the
// dialog, show it and read it back only after OK.
//
// A getter is one line here and a few in Dialogs_xT.cpp:
//   T* GetXDialog(args) {
//     return ObtainDialog<T>(Kind, [&](T& Dialog) { /* on creation */ },
//                            [&](T& Dialog) { /* every call */ });
//   }
//
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "IO/URL_y.h"
#include "Platform/Gui/Controls_y.h"
#include "System/Object_y.h"

class TxAboutDialog;
class TxColorsOptionsDialog;
class TxEditorOptionsDialog;
class TxFontsOptionsDialog;
class TxGeneralOptionsDialog;
class TxIndentationOptionsDialog;
class TxWorkspaceOptionsDialog;
class TxXMLCompletionOptionsDialog;
class TxXMLFormattingOptionsDialog;
class TxXMLValidationOptionsDialog;
class TxXPathEvaluationOptionsDialog;
class TxXSLTTransformationOptionsDialog;
class TyLanguageOptionsDialog;
class TCustomActionMainMenuBar;
class TxFindDialog;
class TxSearchReplaceDialog;
class TxSearchReplaceAllDialog;
class TGoToLineDialog;
class TxPrintPageNotifier;
class TPrintDialog;
class TySnippetsDialog;
class TyShortcutsDialog;
class TActionManagerW;
class TyModel;
class TOpenFileDialog;
class TSaveFileDialog;
class TSaveFileDialogForXMLFiles;
class TOpenURLDialog;
class TySaveAllFilesDialog;

// The table import's dialogs.
class TyImportCSVEditScenarioDialog;
class TyImportExcelEditScenarioDialog;
class TyImportCSVChooseScenarioDialog;
class TyImportExcelChooseScenarioDialog;
class TyImportCSVChooseFileDialog;
class TyImportExcelChooseFileDialog;

// The kinds of dialog form SetUpDialogForm knows: the border the form is
// made with and what the set-up does with it.
inline constexpr Integer DialogKindFrame = 1;     // dialog frame, kept
inline constexpr Integer DialogKindSingle = 2;    // single frame, kept
inline constexpr Integer DialogKindSizeable = 3;  // dialog frame, made sizeable

// A caption starting with "#" holds decimal UTF-16 code units, each ended
// by the next "#" or by the end: "#72#105" is "Hi". Digits accumulate in
// 16 bits (value × 10 + digit); other characters are skipped. A code unit 0
// ends the title, as it does a window's text ("#" alone is empty). Any
// other caption is answered unchanged.
String DecodeDialogCaption(StringView Caption);

// The common set-up of a new dialog form: the font manager adjusts the
// fonts of the form and its children; the border is checked against the
// kind (a wrongly made form fails an assertion of this unit), kind 3 made
// sizeable; the caption decoded and set as the window's title.
void SetUpDialogForm(TForm* Form, Integer Kind);

// The slots. A form made by a getter is kept here for the run.
TForm* FindDialogSlot(std::type_index Type);
void FillDialogSlot(std::type_index Type, std::unique_ptr<TForm> Form);
// Frees every dialog (shut-down, before the GUI application stops; tests
// between cases). Getters make them again afterwards.
void ReleaseDialogs();
// How many dialogs the registry holds.
Integer DialogCount();

// The slot of T: made (new T(nullptr)), set up with Kind and given
// OnCreate on the first call; EveryCall on each.
template <class T>
T* ObtainDialog(Integer Kind, const std::function<void(T&)>& OnCreate = {},
                const std::function<void(T&)>& EveryCall = {}) {
  const std::type_index Type(typeid(T));
  T* Dialog = static_cast<T*>(FindDialogSlot(Type));
  if (!Dialog) {
    auto Made = std::make_unique<T>(nullptr);
    Dialog = Made.get();
    SetUpDialogForm(Dialog, Kind);
    if (OnCreate) OnCreate(*Dialog);
    FillDialogSlot(Type, std::move(Made));
  }
  if (EveryCall) EveryCall(*Dialog);
  return Dialog;
}

// The getters, one per dialog.
TxAboutDialog* GetAboutDialog();
TxColorsOptionsDialog* GetColorsOptionsDialog();
TxEditorOptionsDialog* GetEditorOptionsDialog();
TxFontsOptionsDialog* GetFontsOptionsDialog(TCustomActionMainMenuBar* MainMenuBar);
TxGeneralOptionsDialog* GetGeneralOptionsDialog();
TxIndentationOptionsDialog* GetIndentationOptionsDialog();
TyLanguageOptionsDialog* GetLanguageOptionsDialog();
TxWorkspaceOptionsDialog* GetWorkspaceOptionsDialog();
TxXMLCompletionOptionsDialog* GetXMLCompletionOptionsDialog();
TxXMLFormattingOptionsDialog* GetXMLFormattingOptionsDialog();
TxXMLValidationOptionsDialog* GetXMLValidationOptionsDialog();
TxXPathEvaluationOptionsDialog* GetXPathEvaluationOptionsDialog();
TxXSLTTransformationOptionsDialog* GetXSLTTransformationOptionsDialog();
TxFindDialog* GetFindDialog();
TxSearchReplaceDialog* GetSearchReplaceDialog();
TxSearchReplaceAllDialog* GetSearchReplaceAllDialog();
TGoToLineDialog* GetGoToLineDialog();
// The print progress window (the editor's printing reaches it through
// Controls/PrintPageNotifier_y's GetPrintPageNotifier).
TxPrintPageNotifier* GetPrintPageNotifierDialog();
// The print dialog: one shared instance, its page range kept between uses.
TPrintDialog* GetPrintDialog();
// Made sizeable, on the snippets model given at its making (nil: its own
// model of "Snippets.xml").
TySnippetsDialog* GetSnippetsDialog(TyModel* SnippetsModel);
// Made sizeable, bound on its making to ActionManager (whose bars it lists)
// with a copy of that manager's small icons.
TyShortcutsDialog* GetShortcutsDialog(TActionManagerW* ActionManager);

// The local file dialogs: no forms, one shared instance each, prepared
// afresh on every call. The open dialog clears its default extension and
// file name; a filter index of 0 or less selects the filter's last pair.
// The storage (nil: none) remembers the folder between uses.
TOpenFileDialog* GetOpenFileDialog(StringView Title, StringView Filter, Integer FilterIndex, StringView InitialDir,
                                   bool AllowMultiSelect, String* InitialDirStorage = nullptr);
TSaveFileDialog* GetSaveFileDialog(StringView Title, StringView Filter, Integer FilterIndex, StringView InitialDir,
                                   String* InitialDirStorage = nullptr);
TSaveFileDialogForXMLFiles* GetSaveFileDialogForXMLFiles(StringView Title, StringView Filter, Integer FilterIndex,
                                                         StringView InitialDir);
// "Open URL" (its history in "Workspace.xml").
TOpenURLDialog* GetOpenURLDialog();
// Made sizeable, bound on its making to ActionManager with a copy of that
// manager's small icons; its list emptied on every call.
TySaveAllFilesDialog* GetSaveAllFilesDialog(TActionManagerW* ActionManager);
// The last pair of a filter text: (number of "|" + 1) / 2, 0 for an empty
// filter.
Integer LastFilterIndex(StringView Filter);

// The table import: each variant made once and kept; the edit-scenario
// and choose-scenario dialogs sizeable, the choose-file dialogs fixed.
TyImportCSVChooseFileDialog* GetImportCSVChooseFileDialog();
TyImportExcelChooseFileDialog* GetImportExcelChooseFileDialog();
TyImportCSVEditScenarioDialog* GetImportCSVEditScenarioDialog();
TyImportExcelEditScenarioDialog* GetImportExcelEditScenarioDialog();
TyImportCSVChooseScenarioDialog* GetImportCSVChooseScenarioDialog();
TyImportExcelChooseScenarioDialog* GetImportExcelChooseScenarioDialog();

// --- Schemas, frameworks and generation ---------------------------------------
class TxAssignSchemaDialog;
class TyChooseSchemaDialog;
class TyFrameworkDialog;
class TyFrameworksDialog;
class TyGenerateSampleXMLDialog;
class TyGenerateXYZDialog;
// "New XML File with DTD or Schema", its server dialog on ServersModel.
TxAssignSchemaDialog* GetAssignSchemaDialog(TyModel* ServersModel);
// The choose-schema dialog, its caption set on its making.
TyChooseSchemaDialog* GetChooseSchemaDialog(TyModel* ServersModel, StringView Caption);
TyFrameworkDialog* GetFrameworkDialog(TyModel* ServersModel);
// "Manage Frameworks", made sizeable, on FrameworksModel (nil: its own
// model of "Frameworks.xml").
TyFrameworksDialog* GetFrameworksDialog(TyModel* FrameworksModel, TyModel* ServersModel);
// "Generate Sample XML", made sizeable; every call sets the schema (another
// schema clears the options).
TyGenerateSampleXMLDialog* GetGenerateSampleXMLDialog(const Ref<IyURL>& SchemaURL);
TyGenerateXYZDialog* GetGenerateXYZDialog();

// --- Server file dialogs, servers and logins --------------------------------
class TyLoginDialog;
class TyServersDialog;
class TyOpenFromFTPOrWebDAVServerDialog;
class TySaveToFTPOrWebDAVServerDialog;
TyLoginDialog* GetLoginDialog();
// Made sizeable, on the servers model given at its making (nil: its own
// model of "Servers.xml").
TyServersDialog* GetServersDialog(TyModel* ServersModel);
// One open and one save dialog per caller context, made on its first
// request (the form set up sizeable, on ServersModel) and kept for the run.
// Every call gives it the title, the all-files filter (a server dialog
// lists every file: the caller's filter is not used), its initial folder
// and the storage (nil: none) that remembers the place between uses. The
// save dialog offers the file name of DocumentURL (readable, "*.*" without
// one) in DocumentURL's folder; no password reaches either.
TyOpenFromFTPOrWebDAVServerDialog* GetOpenFromServerDialog(const TGUID& Caller, TyModel* ServersModel, StringView Title,
                                                           StringView InitialFolder, bool AllowMultiSelect,
                                                           std::string* FolderStorage);
TySaveToFTPOrWebDAVServerDialog* GetSaveToServerDialog(const TGUID& Caller, TyModel* ServersModel, StringView Title,
                                                       const Ref<IyURL>& DocumentURL, std::string* FolderStorage);
// How many server dialogs the registry holds (open and save).
Integer ServerDialogCount();

// --- XSLT parameters and set-up, XML catalogs, schema viewer -----------------
class TyXSLTParametersDialog;
class TSetupXSLTransformationDialog;
class TyXMLCatalogsDialog;
class TySchemaViewer;
struct IyXMLSyntaxItem;
// Made sizeable, bound to ActionManager on its making.
TyXSLTParametersDialog* GetXSLTParametersDialog(TActionManagerW* ActionManager);
// Bound to ActionManager and ServersModel on its making (with a copy of
// the manager's small icons for "Choose >"); the role set on every call.
TSetupXSLTransformationDialog* GetSetupXSLTransformationDialog(TActionManagerW* ActionManager, TyModel* ServersModel,
                                                               bool ByXML, bool ByXSLT);
// Made sizeable on the catalogs model given at its making (nil: its own
// model of "XMLCatalogs.xml"), bound to ActionManager and ServersModel.
TyXMLCatalogsDialog* GetXMLCatalogsDialog(TActionManagerW* ActionManager, TyModel* ServersModel,
                                          TyModel* XMLCatalogsModel);
// Made sizeable, storing ActionManager; every call opens Schema (a
// syntax's global elements) in its model inspector.
TySchemaViewer* GetSchemaViewer(TActionManagerW* ActionManager, const Ref<IyXMLSyntaxItem>& Schema);
// Fills the tools' set-up dialog slot (Sync/ToolHosts_y) with this
// registry's dialog; Unregister empties it (start-up and shut-down).
void RegisterSetupXSLTransformationDialogFactory();
void UnregisterSetupXSLTransformationDialogFactory();
