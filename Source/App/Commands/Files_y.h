// TxFiles: the application-wide command object behind `IxFiles`. One
// instance for the process, made and published by the start-up routine
// (`SetFilesInstance`); every menu item, tool window and automation call
// that does not concern a single document goes through it. It does not own
// the open documents: the editor groups' pages do, and the `IxFile` objects
// it hands out (`TxFile`, App/Commands/File_y.h) are light wrappers over
// them, made anew whenever the groups' pages changed.
//
// It keeps the editor defaults every new page receives, the new-document
// templates, the dialogs its commands obtained from the dialog registry
// (the registry owns them), the nesting counters of the suspension brackets
// and one handler for each of eight events. The definitions are split by
// family over the Files*_y.cpp files named in each section below.
//
// Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "Commands/Command_xI.h"
#include "Markup/MarkupDocument_xI.h"
#include "ToolWindows/Editor/EditorToolWindow_y.h"
#include "XMLProcessor/OpenDocumentTexts_y.h"

class TxAssignSchemaDialog;
class TOpenURLDialog;
class TyOpenFromFTPOrWebDAVServerDialog;
class TxSearchReplaceAllDialog;
class TxGeneralOptionsDialog;
class TxColorsOptionsDialog;
class TyFrameworksDialog;
class TxEditorOptionsDialog;
class TxFontsOptionsDialog;
class TxWorkspaceOptionsDialog;
class TxIndentationOptionsDialog;
class TyShortcutsDialog;
class TyServersDialog;
class TyLanguageOptionsDialog;
class TySnippetsDialog;
class TxXMLCompletionOptionsDialog;
class TxXMLFormattingOptionsDialog;
class TxXMLValidationOptionsDialog;
class TxXPathEvaluationOptionsDialog;
class TxXSLTTransformationOptionsDialog;
class TForm;

// How OpenExplorer opens a server (by its name in the servers model) in the
// Files tool window it has just shown; nil (the default) opens none. The
// Files tool window installs it at start-up.
using TxFilesExplorerServerOpener = std::function<void(StringView ServerName)>;
void SetFilesExplorerServerOpener(TxFilesExplorerServerOpener Opener);

// How the full-screen commands reach the main window, which lies above this
// layer: its state and its switch. Start-up installs them; while none is
// installed (or Get answers no window) the command is disabled. Setting one
// answers the one set before.
struct TxFilesFullScreenSwitch {
  // Nil answer: no main window. Else whether it is in full screen.
  std::function<std::optional<bool>()> Get;
  std::function<void(bool FullScreen)> Set;
};
TxFilesFullScreenSwitch SetFilesFullScreenSwitch(TxFilesFullScreenSwitch Switch);
// The same pair for the main window's stay-on-top state (Always on Top);
// the command stays enabled, and without a main window it does nothing.
using TxFilesAlwaysOnTopSwitch = TxFilesFullScreenSwitch;
TxFilesAlwaysOnTopSwitch SetFilesAlwaysOnTopSwitch(TxFilesAlwaysOnTopSwitch Switch);

// The application's window keys ahead of every control: a key hook hands
// each key press to `FilesInstance()->EvalShortcut`, and a key it handled
// goes no further (start-up installs it, shut-down removes it).
void InstallFilesShortcutHook();
void UninstallFilesShortcutHook();

// The texts of the open commands.
inline constexpr StringView OpenFileTitle = u"Open File";
inline constexpr StringView SaveTemplateCopyTitle = u"Save Copy of Template";
inline constexpr StringView NoEditorWindowMessage = u"No editor window is open.";

class TxFiles final : public TxObject, public virtual IxFiles {
 public:
  TxFiles();
  ~TxFiles() noexcept override;
  TxFiles(const TxFiles&) = delete;
  TxFiles& operator=(const TxFiles&) = delete;

  // The application-wide commands, the documents and the events
  // (Files_y.cpp).
  void ActivateEvent() override;
  void DeactivateEvent() override;
  bool CanToggleAlwaysOnTop() override;
  bool IsAlwaysOnTop() override;
  void ToggleAlwaysOnTop() override;
  bool CanToggleFullScreen() override;
  bool IsFullScreen() override;
  void ToggleFullScreen() override;
  void EditorBeginBlockUpdate(TxEditorBlockUpdates EditorBlockUpdates) override;
  void EditorEndBlockUpdate(TxEditorBlockUpdates EditorBlockUpdates) override;
  void EditorGoToLine(Integer Line, Integer Linepos) override;
  bool CanReplaceTextInOpenDocuments() override;
  void ReplaceTextInOpenDocuments() override;
  Ref<IxFile> getActive() override;
  Integer getCount() override;
  Ref<IxFile> getFiles(Integer Index) override;
  Ref<IyTemplateGroup> getFiletypeTemplates() override;
  Ref<IyTemplateGroup> getFixedTemplates() override;
  Ref<IyTemplateFile> getNewFileTemplate() override;
  Ref<IyTemplateGroup> getUserTemplates() override;
  TxFilesFiletypeEvent getOnOpen() override;
  void setOnOpen(TxFilesFiletypeEvent Event) override;
  TxFilesFiletypeEvent getOnOpenWithTemplate() override;
  void setOnOpenWithTemplate(TxFilesFiletypeEvent Event) override;
  TxFilesURLEvent getOnOpenProject() override;
  void setOnOpenProject(TxFilesURLEvent Event) override;
  TxFilesURLEvent getOnOpenZip() override;
  void setOnOpenZip(TxFilesURLEvent Event) override;
  TxFilesGUIDFiletypeEvent getOnReopen() override;
  void setOnReopen(TxFilesGUIDFiletypeEvent Event) override;
  TxFilesGUIDFiletypeEvent getOnSave() override;
  void setOnSave(TxFilesGUIDFiletypeEvent Event) override;
  TxFilesSaveAsEvent getOnSaveAs() override;
  void setOnSaveAs(TxFilesSaveAsEvent Event) override;
  TxFilesFiletypeEvent getOnClose() override;
  void setOnClose(TxFilesFiletypeEvent Event) override;
  // The twelve editor defaults as the editor window's loads take them.
  TyEditorPageOptions getEditorPageOptions();
  // A template filled with its parameters (a schema dialog's new document)
  // as a new untitled page of the active editor window: checked, formatted
  // with the options given, the caret at the template's start point; false
  // with the error otherwise.
  bool LoadTemplateWithParameters(StringView URL, const Ref<IyParameters>& Parameters,
                                  TyXMLFormattingOptions Formatting, TyXMLLayoutOptions Layout, String& Error);

 private:
  Ref<IyTemplateGroup> _FiletypeTemplates;
  Ref<IyTemplateGroup> _FixedTemplates;
  Ref<IyTemplateFile> _NewFileTemplate;
  Ref<IyTemplateGroup> _UserTemplates;
  TxSearchReplaceAllDialog* _SearchReplaceAllDialog = nullptr;
  TxFilesFiletypeEvent _OnOpen;
  TxFilesFiletypeEvent _OnOpenWithTemplate;
  TxFilesURLEvent _OnOpenProject;
  TxFilesURLEvent _OnOpenZip;
  TxFilesGUIDFiletypeEvent _OnReopen;
  TxFilesGUIDFiletypeEvent _OnSave;
  TxFilesSaveAsEvent _OnSaveAs;
  TxFilesFiletypeEvent _OnClose;

 public:
  // Edit commands by focus, window keys, the file explorer and the
  // program's visibility (FilesEditKeys_y.cpp). The focused control
  // (FindControl(GetFocus())) is an editor (its queries, cmdUndo/cmdRedo),
  // an own control (clipboard queries; an edit box's one-level undo serves
  // Undo and Redo) or nothing; the clipboard commands send
  // WM_COPY/WM_CUT/WM_PASTE to the focused window. EvalShortcut: Ctrl+Tab
  // selects the next/previous sibling of an active tool window (one with
  // the focus that is neither the editor group nor the main window); Escape
  // closes an open completion list (the key goes on), is left to a control
  // that claims it (CM_DIALOGKEY), else leaves an active tool window for the
  // active page control (Shift also hides the window). OpenExplorer shows
  // the Files tool window with the focus ("\"Files\" is not available yet."
  // without it) and hands a server name to the opener the window installs.
  // setIsVisible(false) hides every visible top-level form, true shows
  // those same forms again (one closed meanwhile stays closed).
  bool CanCopyToClipboard() override;
  void CopyToClipboard() override;
  bool CanCutToClipboard() override;
  void CutToClipboard() override;
  bool CanPasteFromClipboard() override;
  void PasteFromClipboard() override;
  bool CanUndo() override;
  void Undo() override;
  bool CanRedo() override;
  void Redo() override;
  bool CanEvalShortcut() override;
  bool EvalShortcut(WORD CharCode, TShiftState Keys) override;
  void OpenExplorer(const TyArrayOfString& Tab) override;
  bool CanScanForDTDsXSDs() override;
  bool getIsComServer() override;
  bool getIsVisible() override;
  void setIsVisible(bool IsVisible) override;

 private:
  // The top-level forms setIsVisible(false) hid, while it holds them.
  std::optional<std::vector<TForm*>> _HiddenForms;

 public:
  // Opening and loading (FilesOpen_y.cpp). The open dialog's paths become
  // URLs and open in windows; the dialog comes back until one opens.
  bool CanLoadTemplate() override;
  bool LoadOrReloadBufferedInputStream(StringView BaseURL, bool BaseURLIsReal,
                                       const Ref<IyBufferedInputStream>& BufferedInputStream,
                                       const Ref<IyFiletype>& Filetype) override;
  bool LoadTemplate(StringView URL, TyModel* ServersModel, String& Error) override;
  bool LoadTemplateZip(StringView URL, TyModel* ServersModel, String& Error) override;
  bool LoadText(StringView Text) override;
  bool OpenURLs(const Ref<IyPageIndex_GLOBAL_>& PageIndex_GLOBAL_, const TyArrayOfString& URLs) override;
  bool OpenURLs(const Ref<IyPageIndex_GLOBAL_>& PageIndex_GLOBAL_, const Ref<IyFastObjectList<IyURL>>& URLs) override;
  bool OpenURLs(const TyArrayOfString& URLs) override;
  bool OpenURL(const Ref<IyPageIndex_GLOBAL_>& PageIndex_GLOBAL_, StringView URL, String& Error,
               const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler) override;
  bool OpenURL(StringView URL, String& Error, const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler) override;
  bool OpenURL(StringView URL, TyXMLErrSeverity ErrSeverity, bool HyperAllowed, const Ref<IyGUID>& Marker,
               bool MarkerVisible, bool FocusEditor, String& Error) override;
  bool LoadFromAnyPath() override;
  bool LoadFromAnyURL() override;
  bool LoadFromServer(TyModel* ServersModel) override;
  bool OpenFolder(StringView URL) override;
  bool OpenZip(StringView URL) override;
  bool CanLoadFromAnyPath() override;
  bool CanLoadFromAnyURL() override;
  bool CanLoadFromServer() override;
  bool CanOpenFolder() override;
  bool CanOpenZip() override;
  bool CanOpen() override;

  // Copies a file to To through the atomic save: what was at To stays when
  // the copy fails. Raises the file systems' errors.
  static void CopyThroughAtomicSave(const Ref<IyURL>& From, const Ref<IyURL>& To);

 private:
  bool LoadTemplateWithSchema(TyModel* ServersModel, String& Error);
  TxAssignSchemaDialog* _AssignSchemaDialog = nullptr;
  TOpenURLDialog* _OpenURLDialog = nullptr;
  TyOpenFromFTPOrWebDAVServerDialog* _OpenFromFTPOrWebDAVServerDialog = nullptr;

 public:
  // Suspension brackets (FilesSuspend_y.cpp).
  void BeginNoAutomaticValidation(bool& AutomaticValidationREM) override;
  void EndNoAutomaticValidation(bool AutomaticValidationREM) override;
  void BeginNoLayoutAndPaint() override;
  void EndNoLayoutAndPaint() override;
  void BeginNoPaint() override;
  void EndNoPaint() override;
  // The reload bracket of a document (not part of IxFiles): while it is
  // open, a page's check for changes on disk does nothing.
  void BeginReloading();
  void EndReloading();
  bool getIsReloading();
  // Runs Change with the view synchronisation stopped, restarted as it was
  // also when Change raises.
  void WithSynchronizingStopped(const std::function<void()>& Change);

 private:
  Integer _AutomaticValidationCount = 0;
  Integer _Reloading = 0;

 public:
  // Finding open documents and reading their texts (FilesFind_y.cpp).
  bool Find(StringView URL, Integer& Index) override;
  bool Find(const Ref<IyURL>& URL, Integer& Index) override;
  bool OpenXMLInputData(const Ref<IyURL>& URL, Ref<IyXMLInputData>& XMLInputData) override;
  bool OpenXMLInputDataWithoutContent(const Ref<IyURL>& URL, Ref<IyXMLInputData>& XMLInputDataWithoutContent) override;
  bool OpenXOMInputTree(const Ref<IyURL>& URL, Ref<IyXOMInputTree>& XOMInputTree) override;
  bool OpenXMLInputDataInBlocks(const Ref<IyURL>& URL, Ref<IyXMLInputData>& XMLInputData) override;
  void ReleaseIdleSnapshot(const Ref<IyURL>& URL) override;
  // Takes the open documents' texts from the editor groups' pages as they
  // are now; the groups call it after each renumbering (main thread).
  void UpdateOpenDocuments();

 private:
  // The pages' markup documents as the last renumbering left them, and the
  // locked table (with the texts' snapshots) that readers on any thread use.
  std::vector<Ref<IxMarkupDocument>> _OpenDocuments;
  TyOpenDocumentTexts _OpenDocumentTexts;

 public:
  // Saving and closing all documents, and projects (FilesSaveClose_y.cpp).
  // Documents are asked about and saved in page order; one modified
  // document gets the question box, more the save-all dialog; a failed save
  // stops the rest. Close all keeps the workspace's last active document and
  // stops when a page does not close (no endless loop).
  bool SaveAll() override;
  bool SaveAllWithAsking(bool SaveActive) override;
  bool CloseAll(bool CloseActive, bool AppTerminating) override;
  bool CloseAllWithoutAsking(bool CloseActive, bool AppTerminating) override;
  bool NewProject() override;
  bool OpenAnyProject() override;
  bool OpenProject(const Ref<IyURL>& ProjectURL) override;
  bool SaveProjectAs() override;
  bool SaveProjectAs(const Ref<IyURL>& ProjectURL, String& Error) override;
  bool SaveProjectIfUntitled() override;
  bool CloseProject() override;
  bool CanSaveAll() override;
  bool CanCloseAll() override;
  bool CanCloseAllButActive() override;
  bool CanNewProject() override;
  bool CanOpenAnyProject() override;
  bool CanOpenProject() override;
  bool CanSaveProjectAs() override;
  bool CanCloseProject() override;

 private:
 public:
  // Table conversions, document tools and markers (FilesTools_y.cpp). The
  // check, validate and transform commands hand over to ToolsInstance(); a
  // marker goes to the open document of the error's URL and, for an error
  // elsewhere, visibly to the active document; a conversion's result opens
  // from the template "Filetypes/XML File/XML File with XML.xml" ({{XML}}).
  void ConvertCSVToXML(TyModel* ServersModel) override;
  void ConvertCSVToXML(const Ref<IyImportCSVScenario>& CSVScenario, const Ref<IyURL>& CSVURL) override;
  void ConvertCSVToXML(StringView CSVScenarioName, const Ref<IyURL>& CSVURL) override;
  void ConvertExcelToXML(TyModel* ServersModel) override;
  void ConvertExcelToXML(const Ref<IyImportExcelScenario>& ExcelScenario, const Ref<IyURL>& ExcelURL) override;
  void ConvertExcelToXML(StringView ExcelScenarioName, const Ref<IyURL>& ExcelURL) override;
  bool CanCheckWellformedness() override;
  void CheckWellformedness() override;
  bool CanValidate() override;
  void Validate() override;
  bool CanValidateAll() override;
  void ValidateAll() override;
  bool CanValidateURL(const Ref<IyURL>& URL) override;
  void ValidateURL(const Ref<IyURL>& URL) override;
  bool CanXSLTransform() override;
  void XSLTransform() override;
  bool CanSetupXSLTransformation() override;
  void SetupXSLTransformation() override;
  bool CanFormatAll() override;
  void FormatAll() override;
  bool CanOpenSchemaViewerDialog() override;
  void OpenSchemaViewerDialog() override;
  void CreateMarker(StringView URL, const Ref<IyXMLLocation>& Location, bool Visible, const Ref<IyXMLErr>& XMLErr,
                    Ref<IyGUID>& Marker) override;
  void CreateMarker(const Ref<IyXMLErr>& XMLErr, bool Visible, Ref<IyGUID>& Marker,
                    Ref<IyXMLErr>& XMLErrImproved) override;
  void CreateMarker(const Ref<IyXMLErr>& XMLErr, bool Visible, Ref<IyGUID>& Marker) override;
  void DestroyAllMarkers(StringView URL) override;
  void UpdateFiletypeAfterChangeInSettings() override;
  bool CanConvertCSVToXML() override;
  bool CanConvertExcelToXML() override;

 private:
  // Opens a converter's result as a new page from the conversion template.
  void OpenConversionResult(const Ref<IyParameters>& Parameters);
  // Whether Excel workbooks can be read: 0 not asked yet, 1 yes, -1 no.
  Integer _CanConvertExcelToXML = 0;

 public:
  // Transformation scenarios and the XML catalog file
  // (FilesScenarios_y.cpp).
  Ref<IyStringDictionary> GetXMLScenarios() override;
  Ref<IyStringDictionary> GetXSLTScenarios() override;
  void CleanUpXMLScenarios() override;
  void CleanUpXSLTScenarios() override;
  void UpdateXMLScenarios(StringView OldURL, StringView NewURL) override;
  void UpdateXSLTScenarios(StringView OldURL, StringView NewURL) override;
  void UpdateXMLCatalog(TyModel* XMLCatalogsModel) override;
  bool CanCustomizeXMLCatalogs() override;
  bool CustomizeXMLCatalogs(TyModel* ServersModel, TyModel* XMLCatalogsModel) override;

 public:
  // The preferences dialogs and customisations (FilesPreferences_y.cpp).
  // Each command takes its dialog from the dialog registry, fills it from
  // this object's options (editor, indentation, completion, formatting,
  // workspace), from "Preferences.xml" (general, font) or from the
  // processors' option objects (validation, XPath, XSLT), shows it modally
  // and acts only on OK: the editor options through the setters (every open
  // document follows; the navigators and error bars with the views'
  // synchronisation stopped and restarted, ApplyEditorOptions), then
  // written to "Preferences.xml" at once (StoreEditorDefaults). Language
  // lists the localizer's languages with English (the untranslated
  // interface) always among them; only another language asks for a
  // restart. Colours repaint whatever the answer.
  bool CanOpenGeneralOptionsDialog() override;
  void OpenGeneralOptionsDialog() override;
  bool CanCustomizeColors() override;
  void CustomizeColors() override;
  bool CanCustomizeFrameworks() override;
  void CustomizeFrameworks(TyModel* FrameworksModel, TyModel* ServersModel) override;
  bool CanOpenEditorOptionsDialog() override;
  void OpenEditorOptionsDialog() override;
  bool CanCustomizeFonts() override;
  bool CustomizeFonts() override;
  bool CanOpenWorkspaceOptionsDialog() override;
  void OpenWorkspaceOptionsDialog() override;
  bool CanCustomizeIndentation() override;
  bool CustomizeIndentation() override;
  bool CanCustomizeShortcuts() override;
  bool CustomizeShortcuts() override;
  bool CanCustomizeServers() override;
  void CustomizeServers(TyModel* ServersModel) override;
  bool CanCustomizeLanguage() override;
  void CustomizeLanguage() override;
  bool CanCustomizeSnippets() override;
  void CustomizeSnippets(TyModel* SnippetsModel) override;
  bool CanOpenXMLCompletionOptionsDialog() override;
  void OpenXMLCompletionOptionsDialog() override;
  bool CanOpenXMLFormattingOptionsDialog() override;
  void OpenXMLFormattingOptionsDialog() override;
  bool CanOpenXMLValidationOptionsDialog() override;
  void OpenXMLValidationOptionsDialog() override;
  bool CanOpenXPathEvaluationOptionsDialog() override;
  void OpenXPathEvaluationOptionsDialog() override;
  bool CanOpenXSLTTransformationOptionsDialog() override;
  void OpenXSLTTransformationOptionsDialog() override;
  // Sets the margin and text options and, with the view synchronisation
  // stopped, the visibility of the element navigators and error bars that
  // the text options name: what the editor preferences confirm.
  void ApplyEditorOptions(TxMarginOptions MarginOptions, TxTextOptions TextOptions);

 private:
  TxGeneralOptionsDialog* _GeneralOptionsDialog = nullptr;
  TxColorsOptionsDialog* _ColorsOptionsDialog = nullptr;
  TyFrameworksDialog* _FrameworksDialog = nullptr;
  TxEditorOptionsDialog* _EditorOptionsDialog = nullptr;
  TxFontsOptionsDialog* _FontsOptionsDialog = nullptr;
  TxWorkspaceOptionsDialog* _WorkspaceOptionsDialog = nullptr;
  TxIndentationOptionsDialog* _IndentationOptionsDialog = nullptr;
  TyShortcutsDialog* _ShortcutsDialog = nullptr;
  TyServersDialog* _ServersDialog = nullptr;
  TyLanguageOptionsDialog* _LanguageOptionsDialog = nullptr;
  TySnippetsDialog* _SnippetsDialog = nullptr;
  TxXMLCompletionOptionsDialog* _XMLCompletionOptionsDialog = nullptr;
  TxXMLFormattingOptionsDialog* _XMLFormattingOptionsDialog = nullptr;
  TxXMLValidationOptionsDialog* _XMLValidationOptionsDialog = nullptr;
  TxXPathEvaluationOptionsDialog* _XPathEvaluationOptionsDialog = nullptr;
  TxXSLTTransformationOptionsDialog* _XSLTTransformationOptionsDialog = nullptr;

 public:
  // The help pages, the about box and the web site's pages
  // (FilesHelp_y.cpp): the help pages in the default browser (CyHelp); the
  // feedback and FAQ pages (WebsiteURL) through the desktop's handler under
  // the wait cursor (OpenURLWithDesktopHandler); every failure is one
  // warning box, none raises.
  bool CanShowHelpContents() override;
  void ShowHelpContents() override;
  bool CanShowHelpSearch() override;
  void ShowHelpSearch() override;
  bool CanShowOnlineContactUs() override;
  void ShowOnlineContactUs() override;
  bool CanShowOnlineFAQ() override;
  void ShowOnlineFAQ() override;
  bool CanShowAbout() override;
  void ShowAbout() override;

 public:
  // The editor defaults and the workspace options (FilesOptions_y.cpp):
  // each editor default is stored and pushed to every open document,
  // painting suspended; pages opened later take it from the loads.
  TxIndentationOptions getIndentationOptions() override;
  void setIndentationOptions(TxIndentationOptions Value) override;
  TxMarginOptions getMarginOptions() override;
  void setMarginOptions(TxMarginOptions Value) override;
  TxTextOptions getTextOptions() override;
  void setTextOptions(TxTextOptions Value) override;
  TxWorkspaceOptions getWorkspaceOptions() override;
  void setWorkspaceOptions(TxWorkspaceOptions Value) override;
  TxXMLCompletionOptions getXMLCompletionOptions() override;
  void setXMLCompletionOptions(TxXMLCompletionOptions Value) override;
  TyXMLFormattingOptions getXMLFormattingOptions() override;
  void setXMLFormattingOptions(TyXMLFormattingOptions Value) override;
  String getXMLFormattingTextDefault() override;
  void setXMLFormattingTextDefault(StringView Value) override;
  String getXMLFormattingTextPreserve() override;
  void setXMLFormattingTextPreserve(StringView Value) override;
  TyXMLLayoutOptions getXMLLayoutOptions() override;
  void setXMLLayoutOptions(TyXMLLayoutOptions Value) override;
  bool getIsXMLElementNavigatorVisible() override;
  void setIsXMLElementNavigatorVisible(bool Value) override;
  bool getIsXMLErrorBarVisible() override;
  void setIsXMLErrorBarVisible(bool Value) override;
  bool getIndentUsingSpaces() override;
  void setIndentUsingSpaces(bool Value) override;
  Integer getIndentWidth() override;
  void setIndentWidth(Integer Value) override;

 private:
  TxIndentationOptions _IndentationOptions = 0;
  TxMarginOptions _MarginOptions = 0;
  TxTextOptions _TextOptions = 0;
  TxWorkspaceOptions _WorkspaceOptions = 0;
  TxXMLCompletionOptions _XMLCompletionOptions = 0;
  TyXMLFormattingOptions _XMLFormattingOptions;
  String _XMLFormattingTextDefault;
  String _XMLFormattingTextPreserve;
  TyXMLLayoutOptions _XMLLayoutOptions;
  bool _IsXMLElementNavigatorVisible = false;
  bool _IsXMLErrorBarVisible = false;
  bool _IndentUsingSpaces = false;
  Integer _IndentWidth = 4;
};

// Makes the command object, publishes it (`SetFilesInstance`, and as the
// processors' open documents `SetOpenDocumentsInstance`) and installs the
// factory of the document command objects (`SetFileFactory`); the start-up
// routine calls it once, and `UninstallFilesInstance` on the way out.
Ref<TxFiles> InstallFilesInstance();
void UninstallFilesInstance();
