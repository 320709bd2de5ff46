// The command layer's interfaces: `IxFile`, one open document with its
// commands, and `IxFiles`, the application-wide commands over all open
// documents, with the events the editor windows bind and the process-wide
// slot `FilesInstance()`.
//
// This header declares what the windows, the tool windows and the views call
// of the command layer; the application's command objects fill it (the
// editor groups make one `IxFile` per page through the factory below). Until
// a command object is installed `FilesInstance()` answers nil and
// `MakeFile` answers `FileNil()`.
//
// `TxFileNil` is the null document: every `Can…` and state query answers
// false, the notifications do nothing, the part getters answer nil, and a
// command or option accessor raises `CyNoDocumentException` ("No document
// is open."), which the caller's handler catches like any failed command:
// an action whose page closed between its update and its execution, or an
// automation call, ends there without harm. It stands in wherever no
// document matches (no active page, a number outside 1 … count).
//
// Every command X comes with its enabling query CanX; a caller asks CanX
// before it runs X.
//
// Main thread only.
#pragma once

#include <functional>

#include "Collections/Fast/FastList_y.h"
#include "Collections/StringDictionary_y.h"
#include "Collections/StringList_y.h"
#include "Editor/EditorCMD_xT.h"
#include "Editor/EditorOptions_xT.h"
#include "Editor/EditorSearch_xI.h"
#include "Editor/FoldingService_y.h"
#include "Editor/XMLCompletion_xI.h"
#include "IO/URL_y.h"
#include "Platform/Gui/Messages_y.h"
#include "System/Exceptions_y.h"
#include "System/GUID_y.h"
#include "System/StreamInterfaces_y.h"
#include "System/Types_y.h"
#include "Tables/ImportScenarios_y.h"
#include "Text/Codecs_y.h"
#include "Text/Encodings_y.h"
#include "TextBuffer/XMLFormatter_y.h"
#include "XML/Filetype_y.h"
#include "XML/XMLAddress_y.h"
#include "XML/XMLErr_y.h"
#include "XMLProcessor/Files_xI.h"
#include "XMLProcessor/Templates_y.h"

class TxEditor;
class TPageW;
class TyModel;
class TyXMLElementNavigator;
class TyXMLErrorBar;
struct IyPageIndex_GLOBAL_;
struct IxFiles;

// The margin options of an editor (bits of `TxMarginOption`).
using TxMarginOptions = uint8_t;

// The main window's workspace switches (bit n = value n).
enum class TxWorkspaceOption : uint8_t { woLargeToolbarIcons, woStatusBarVisible, woToolbarVisible };
using TxWorkspaceOptions = uint8_t;
constexpr TxWorkspaceOptions WorkspaceOptionBit(TxWorkspaceOption O) {
  return static_cast<TxWorkspaceOptions>(1u << static_cast<unsigned>(O));
}

// A command or option accessor reached on the null document.
class CyNoDocumentException : public QuillException {
 public:
  CyNoDocumentException();
};
inline constexpr StringView NoDocumentIsOpenMessage = u"No document is open.";

// One open document: a short-lived command object over one editor page,
// valid only while that page exists (after CloseWithoutAsking and after a
// reload its page is gone: ask the application commands again).
struct IxFile : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{F5F3460C-12B0-4806-BC0A-9DF9CE8CE4B3}");

  // Notifications. Asks whether a document changed on disk should be
  // reloaded; refresh what depends on the document after it became active,
  // was saved, was saved under a new name.
  virtual void CheckReloadFromURLNeeded() = 0;
  virtual void UpdateAfterActivation() = 0;
  virtual void UpdateAfterSave() = 0;
  virtual void UpdateAfterSaveAs() = 0;

  // Reload: a new page takes the old one's place; true when reloaded.
  virtual bool ReloadFromBufferedInputStream(const Ref<IyBufferedInputStream>& BufferedInputStream) = 0;
  virtual bool ReloadFromURL() = 0;
  virtual bool ReloadFromURLWithoutAsking() = 0;

  // Saving; each true when written.
  virtual bool Save(StringView URL, bool BOM, const Ref<IyEncoding>& Encoding, StringView NL, String& Error) = 0;
  virtual bool Save(bool MustBeLocal) = 0;
  virtual bool SaveToAnyPath(StringView Caption) = 0;
  virtual bool SaveToPath(StringView Path) = 0;
  virtual bool SaveToAnyURL(StringView Caption, TyModel* ServersModel) = 0;
  virtual bool SaveToURL(StringView URL) = 0;

  // Closes the document (asking about unsaved changes, or not); true when
  // the page was closed.
  virtual bool Close() = 0;
  virtual bool CloseWithoutAsking() = 0;

  // Document services.
  virtual bool FollowHyperlink() = 0;
  virtual bool Print() = 0;
  virtual bool CopyPathToClipboard() = 0;
  virtual bool CopyURLToClipboard() = 0;
  virtual bool CopyXPath() = 0;
  // True when the document is titled and unchanged; else asks (Format with
  // Args) to save it first.
  virtual bool FileIsSaved(StringView Format, const TyArrayOfString& Args) = 0;
  virtual bool PreviewInDefaultBrowser() = 0;

  // Find and go-to dialogs; always true.
  virtual bool FindAnyText() = 0;
  virtual bool FindPreviousText() = 0;
  virtual bool FindNextText() = 0;
  virtual bool GoToAnyLine() = 0;
  virtual bool SearchAndReplaceAnyText() = 0;

  // Markers of messages in this document, and the file type after a change
  // of the settings.
  virtual void CreateMarker(const Ref<IyXMLLocation>& Location, bool Visible, const Ref<IyXMLErr>& XMLErr,
                            Ref<IyGUID>& Marker) = 0;
  virtual void CreateMarker(const Ref<IyXMLErr>& XMLErr, bool Visible, Ref<IyGUID>& Marker) = 0;
  virtual void CreateMarker(const Ref<IyXMLErr>& XMLErr, bool Visible, Ref<IyGUID>& Marker,
                            Ref<IyXMLErr>& XMLErrImproved) = 0;
  virtual void DestroyAllMarkers() = 0;
  virtual void UpdateFiletypeAfterChangeInSettings() = 0;

  // Search and replace of the find and replace dialogs.
  virtual bool CanSearch(StringView SearchWhat) = 0;
  virtual bool CanReplace(StringView SearchWhat, StringView ReplaceWith) = 0;
  virtual bool CanReplaceAll(StringView SearchWhat, StringView ReplaceWith) = 0;
  virtual bool CanReplaceRest(StringView SearchWhat, StringView ReplaceWith) = 0;
  virtual bool Search(StringView SearchWhat, bool CaseSensitive, Integer Direction, bool RegExpr, bool WholeWordOnly,
                      bool WrapAround, TxEditorSearchReport& Report) = 0;
  virtual bool Replace(StringView SearchWhat, StringView ReplaceWith, bool CaseSensitive, Integer Direction,
                       bool RegExpr, bool WholeWordOnly, bool WrapAround, TxEditorSearchReport& Report) = 0;
  virtual bool ReplaceAll(StringView SearchWhat, StringView ReplaceWith, bool CaseSensitive, bool RegExpr,
                          bool WholeWordOnly, TxEditorReplaceReport& Report) = 0;
  virtual bool ReplaceRest(StringView SearchWhat, StringView ReplaceWith, bool CaseSensitive, Integer Direction,
                           bool RegExpr, bool WholeWordOnly, TxEditorReplaceReport& Report) = 0;

  // Bookmarks.
  virtual void ClearAllBookmarks() = 0;
  virtual void CreateBookmark(Integer Bookmark) = 0;
  virtual void GoToBookmark(Integer Bookmark) = 0;

  // Element navigation.
  virtual void GoToBeginOfCurrentElement() = 0;
  virtual void GoToEndOfCurrentElement() = 0;
  virtual void SelectCurrentElement() = 0;
  virtual void SelectElementByXMLAddressWithText(const Ref<IyXMLAddress>& XMLAddressWithText) = 0;

  // Schema association and generation: a grammar associated with a plain
  // XML document; a sample document generated from the grammar the
  // document is (DTD, Relax NG schema, XML Schema); a grammar generated
  // from the document as a sample (Generate with the dialog's caption and
  // "dtd", "rng" or "xsd"); the grammar service learning the structure of
  // the document and of the schemas it names. The compact Relax NG members
  // are never enabled and do nothing.
  virtual bool CanAssociateDTDOrSchema() = 0;
  virtual void AssociateDTDOrSchema() = 0;
  virtual bool CanGenerateSampleXMLFromDTD() = 0;
  virtual void GenerateSampleXMLFromDTD() = 0;
  virtual bool CanGenerateSampleXMLFromRelaxNCSchema() = 0;
  virtual void GenerateSampleXMLFromRelaxNCSchema() = 0;
  virtual bool CanGenerateSampleXMLFromRelaxNGSchema() = 0;
  virtual void GenerateSampleXMLFromRelaxNGSchema() = 0;
  virtual bool CanGenerateSampleXMLFromXMLSchema() = 0;
  virtual void GenerateSampleXMLFromXMLSchema() = 0;
  virtual bool CanGenerate() = 0;
  virtual void Generate(StringView Caption, StringView OutputFormat) = 0;
  virtual bool CanGenerateDTD() = 0;
  virtual void GenerateDTD() = 0;
  virtual bool CanGenerateRelaxNCSchema() = 0;
  virtual void GenerateRelaxNCSchema() = 0;
  virtual bool CanGenerateRelaxNGSchema() = 0;
  virtual void GenerateRelaxNGSchema() = 0;
  virtual bool CanGenerateXMLSchema() = 0;
  virtual void GenerateXMLSchema() = 0;
  virtual bool CanLearnXMLStructure() = 0;
  virtual void LearnXMLStructure() = 0;

  // State.
  virtual bool getIsActive() = 0;
  // Brings the document's page to the front of its tab control.
  virtual void setIsActive(bool Value) = 0;
  virtual bool getIsFocused() = 0;
  virtual bool getIsBinary() = 0;
  virtual bool getIsReadOnly() = 0;

  // The per-document options.
  virtual TxIndentationOptions getIndentationOptions() = 0;
  virtual void setIndentationOptions(TxIndentationOptions Value) = 0;
  virtual TxMarginOptions getMarginOptions() = 0;
  virtual void setMarginOptions(TxMarginOptions Value) = 0;
  virtual TxTextOptions getTextOptions() = 0;
  virtual void setTextOptions(TxTextOptions Value) = 0;
  virtual TxXMLCompletionOptions getXMLCompletionOptions() = 0;
  virtual void setXMLCompletionOptions(TxXMLCompletionOptions Value) = 0;
  virtual TyXMLFormattingOptions getXMLFormattingOptions() = 0;
  virtual void setXMLFormattingOptions(TyXMLFormattingOptions Value) = 0;
  virtual String getXMLFormattingTextDefault() = 0;
  virtual void setXMLFormattingTextDefault(StringView Value) = 0;
  virtual String getXMLFormattingTextPreserve() = 0;
  virtual void setXMLFormattingTextPreserve(StringView Value) = 0;
  virtual TyXMLLayoutOptions getXMLLayoutOptions() = 0;
  virtual void setXMLLayoutOptions(TyXMLLayoutOptions Value) = 0;
  virtual bool getIsXMLElementNavigatorVisible() = 0;
  virtual void setIsXMLElementNavigatorVisible(bool Value) = 0;
  virtual bool getIsXMLErrorBarVisible() = 0;
  virtual void setIsXMLErrorBarVisible(bool Value) = 0;
  virtual bool getIndentUsingSpaces() = 0;
  virtual void setIndentUsingSpaces(bool Value) = 0;
  virtual Integer getIndentWidth() = 0;
  virtual void setIndentWidth(Integer Value) = 0;

  // Enabling queries.
  virtual bool CanReloadFromStream() = 0;
  virtual bool CanReloadFromURL() = 0;
  virtual bool CanSave() = 0;
  virtual bool CanSaveToAnyPath() = 0;
  virtual bool CanSaveToAnyURL() = 0;
  virtual bool CanClose() = 0;
  virtual bool CanFollowHyperlink() = 0;
  virtual bool CanPrint() = 0;
  virtual bool CanCopyPathToClipboard() = 0;
  virtual bool CanCopyURLToClipboard() = 0;
  virtual bool CanCopyXPath() = 0;
  virtual bool CanPreviewInDefaultBrowser() = 0;
  virtual bool CanFindAnyText() = 0;
  virtual bool CanFindPreviousText() = 0;
  virtual bool CanFindNextText() = 0;
  virtual bool CanGoToAnyLine() = 0;
  virtual bool CanSearchAndReplaceAnyText() = 0;
  virtual bool CanScanForDTDsXSDs() = 0;
  virtual bool CanClearAllBookmarks() = 0;
  virtual bool CanCreateBookmark(Integer Bookmark) = 0;
  virtual bool CanGoToBookmark(Integer Bookmark) = 0;
  virtual bool CanGoToBeginOfCurrentElement() = 0;
  virtual bool CanGoToEndOfCurrentElement() = 0;
  virtual bool CanSelectCurrentElement() = 0;
  virtual bool CanSelectElementByXMLAddressWithText() = 0;

  // Editing and refactoring: the structural edits of the editor's
  // refactoring service (enabled only with the focus in a writable editor;
  // copying the selection's text also in a read-only one), the three name
  // dialogs, formatting and smart indenting, snippets, folding and zoom.
  virtual bool CanCommentSelection() = 0;
  virtual void CommentSelection() = 0;
  virtual bool CanUncommentSelection() = 0;
  virtual void UncommentSelection() = 0;
  virtual bool CanSurroundWithElementTags() = 0;
  virtual void SurroundWithElementTags() = 0;
  virtual bool CanRemoveElementTags() = 0;
  virtual void RemoveElementTags() = 0;
  virtual bool CanJoinElements() = 0;
  virtual void JoinElements() = 0;
  virtual bool CanSplitElement() = 0;
  virtual void SplitElement() = 0;
  virtual bool CanDeleteAttributes() = 0;
  virtual void DeleteAttributes() = 0;
  virtual bool CanDeleteAttribute() = 0;
  virtual void DeleteAttribute() = 0;
  virtual bool CanRenameElements() = 0;
  virtual void RenameElements() = 0;
  virtual bool CanRenameNamespacePrefix() = 0;
  virtual void RenameNamespacePrefix() = 0;
  virtual bool CanCopyTextInSelection() = 0;
  virtual void CopyTextInSelection() = 0;
  virtual bool CanDeleteTextInSelection() = 0;
  virtual void DeleteTextInSelection() = 0;
  virtual bool CanLowercaseTextInSelection() = 0;
  virtual void LowercaseTextInSelection() = 0;
  virtual bool CanUppercaseTextInSelection() = 0;
  virtual void UppercaseTextInSelection() = 0;
  virtual bool CanFormatDocument() = 0;
  virtual void FormatDocument() = 0;
  virtual bool CanSmartIndentDocument() = 0;
  virtual void SmartIndentDocument() = 0;
  virtual bool CanSmartIndentSelectedLines() = 0;
  virtual void SmartIndentSelectedLines() = 0;
  virtual bool CanSnippet() = 0;
  virtual void Snippet(StringView SnippetText) = 0;
  virtual bool CanExecuteFoldingService(TyFoldingOperation Operation, TyFoldingSelection Selection) = 0;
  virtual void ExecuteFoldingService(TyFoldingOperation Operation, TyFoldingSelection Selection) = 0;
  virtual bool CanZoomIn() = 0;
  virtual void ZoomIn() = 0;
  virtual bool CanZoomOut() = 0;
  virtual void ZoomOut() = 0;
  virtual bool CanResetZoom() = 0;
  virtual void ResetZoom() = 0;

  // Captions, status-bar texts and the parts of the page (nil for the null
  // document).
  virtual String getCaptionLong() = 0;
  virtual String getCaptionShortUSER() = 0;
  virtual TyArrayOfString getStatus() = 0;
  virtual TxEditor* getEditor() = 0;
  virtual TyXMLElementNavigator* getXMLElementNavigator() = 0;
  virtual TyXMLErrorBar* getXMLErrorBar() = 0;
  virtual TPageW* getPage() = 0;
};
Y_REGISTER_INTERFACE(IxFile);

// The events of the application commands. Sender is the application
// command object for every event (a document raises its events through it).
using TxFilesFiletypeEvent = std::function<void(IxFiles* Sender, const Ref<IyFiletype>& Filetype)>;
using TxFilesURLEvent = std::function<void(IxFiles* Sender, StringView URL)>;
using TxFilesGUIDFiletypeEvent = std::function<void(IxFiles* Sender, StringView GUID, const Ref<IyFiletype>& Filetype)>;
using TxFilesSaveAsEvent = std::function<void(IxFiles* Sender, StringView GUID, const Ref<IyFiletype>& OldFiletype,
                                              const Ref<IyFiletype>& NewFiletype)>;

// The application-wide commands over the open documents. The open
// documents are numbered 1 … getCount over all editor groups, group by
// group and page by page. As `IxOpenDocuments` it hands the processors'
// readers the text of open documents.
struct IxFiles : virtual IxOpenDocuments {
  static constexpr TGUID IID = MakeGUID("{A68DD7CF-6CA3-4895-BA4B-55D5B509F7AA}");

  // The application was activated or deactivated: every window repaints.
  virtual void ActivateEvent() = 0;
  virtual void DeactivateEvent() = 0;
  // The main window's stay-on-top and full-screen switches.
  virtual bool CanToggleAlwaysOnTop() = 0;
  virtual bool IsAlwaysOnTop() = 0;
  virtual void ToggleAlwaysOnTop() = 0;
  virtual bool CanToggleFullScreen() = 0;
  virtual bool IsFullScreen() = 0;
  virtual void ToggleFullScreen() = 0;
  // Forwarded to the active document's editor; nothing without one.
  virtual void EditorBeginBlockUpdate(TxEditorBlockUpdates EditorBlockUpdates) = 0;
  virtual void EditorEndBlockUpdate(TxEditorBlockUpdates EditorBlockUpdates) = 0;
  virtual void EditorGoToLine(Integer Line, Integer Linepos) = 0;
  // The "Replace Text in All Open Documents" dialog.
  virtual bool CanReplaceTextInOpenDocuments() = 0;
  virtual void ReplaceTextInOpenDocuments() = 0;

  // Opening and loading.
  virtual bool CanLoadTemplate() = 0;
  // Opens a new page with the stream's text named BaseURL (a real file only
  // when BaseURLIsReal), or reloads the page of that URL.
  virtual bool LoadOrReloadBufferedInputStream(StringView BaseURL, bool BaseURLIsReal,
                                               const Ref<IyBufferedInputStream>& BufferedInputStream,
                                               const Ref<IyFiletype>& Filetype) = 0;
  virtual bool LoadTemplate(StringView URL, TyModel* ServersModel, String& Error) = 0;
  virtual bool LoadTemplateZip(StringView URL, TyModel* ServersModel, String& Error) = 0;
  virtual bool LoadText(StringView Text) = 0;
  // Opens the URLs in order at the position (nil: behind the active
  // group's pages); an open URL has its page moved there; after each
  // success the position advances behind that page; a failure shows its
  // message and the loop goes on. True when one succeeded.
  virtual bool OpenURLs(const Ref<IyPageIndex_GLOBAL_>& PageIndex_GLOBAL_, const TyArrayOfString& URLs) = 0;
  virtual bool OpenURLs(const Ref<IyPageIndex_GLOBAL_>& PageIndex_GLOBAL_,
                        const Ref<IyFastObjectList<IyURL>>& URLs) = 0;
  virtual bool OpenURLs(const TyArrayOfString& URLs) = 0;
  // A folder opens in the Files tool window, a zip archive in the Archive
  // tool window, an open document comes to the front (or moves to the
  // position), anything else loads into a new page. False with Error.
  virtual bool OpenURL(const Ref<IyPageIndex_GLOBAL_>& PageIndex_GLOBAL_, StringView URL, String& Error,
                       const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler) = 0;
  virtual bool OpenURL(StringView URL, String& Error, const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler) = 0;
  // With HyperAllowed: the open document of URL goes to the marker, then
  // the URL is opened or activated. Without: only an open document shown in
  // its tab control is brought forward; nothing is opened; true.
  virtual bool OpenURL(StringView URL, TyXMLErrSeverity ErrSeverity, bool HyperAllowed, const Ref<IyGUID>& Marker,
                       bool MarkerVisible, bool FocusEditor, String& Error) = 0;
  virtual bool LoadFromAnyPath() = 0;
  virtual bool LoadFromAnyURL() = 0;
  virtual bool LoadFromServer(TyModel* ServersModel) = 0;
  virtual bool OpenFolder(StringView URL) = 0;
  virtual bool OpenZip(StringView URL) = 0;

  // Table conversions.
  virtual void ConvertCSVToXML(TyModel* ServersModel) = 0;
  virtual void ConvertCSVToXML(const Ref<IyImportCSVScenario>& CSVScenario, const Ref<IyURL>& CSVURL) = 0;
  virtual void ConvertCSVToXML(StringView CSVScenarioName, const Ref<IyURL>& CSVURL) = 0;
  virtual void ConvertExcelToXML(TyModel* ServersModel) = 0;
  virtual void ConvertExcelToXML(const Ref<IyImportExcelScenario>& ExcelScenario, const Ref<IyURL>& ExcelURL) = 0;
  virtual void ConvertExcelToXML(StringView ExcelScenarioName, const Ref<IyURL>& ExcelURL) = 0;

  // Saving and closing all documents; projects.
  virtual bool SaveAll() = 0;
  virtual bool SaveAllWithAsking(bool SaveActive) = 0;
  virtual bool CloseAll(bool CloseActive, bool AppTerminating) = 0;
  virtual bool CloseAllWithoutAsking(bool CloseActive, bool AppTerminating) = 0;
  virtual bool NewProject() = 0;
  virtual bool OpenAnyProject() = 0;
  virtual bool OpenProject(const Ref<IyURL>& ProjectURL) = 0;
  virtual bool SaveProjectAs() = 0;
  virtual bool SaveProjectAs(const Ref<IyURL>& ProjectURL, String& Error) = 0;
  virtual bool SaveProjectIfUntitled() = 0;
  virtual bool CloseProject() = 0;

  // Suspension brackets, each nesting; use them as try/finally pairs. The
  // outermost BeginNoAutomaticValidation hides the error bars (stopping
  // background validation) and gives the switch's saved state; the
  // outermost End restores it.
  virtual void BeginNoAutomaticValidation(bool& AutomaticValidationREM) = 0;
  virtual void EndNoAutomaticValidation(bool AutomaticValidationREM) = 0;
  virtual void BeginNoLayoutAndPaint() = 0;
  virtual void EndNoLayoutAndPaint() = 0;
  virtual void BeginNoPaint() = 0;
  virtual void EndNoPaint() = 0;

  // Whether a document with that URL (its fragment ignored) is open, and
  // its number for getFiles; false for a URN or a text that is no URL.
  virtual bool Find(StringView URL, Integer& Index) = 0;
  virtual bool Find(const Ref<IyURL>& URL, Integer& Index) = 0;

  // Document tools.
  virtual bool CanCheckWellformedness() = 0;
  virtual void CheckWellformedness() = 0;
  virtual bool CanValidate() = 0;
  virtual void Validate() = 0;
  virtual bool CanValidateAll() = 0;
  virtual void ValidateAll() = 0;
  // Validates the file at the URL, or every file of the folder at it.
  virtual bool CanValidateURL(const Ref<IyURL>& URL) = 0;
  virtual void ValidateURL(const Ref<IyURL>& URL) = 0;
  virtual bool CanXSLTransform() = 0;
  virtual void XSLTransform() = 0;
  virtual bool CanSetupXSLTransformation() = 0;
  virtual void SetupXSLTransformation() = 0;
  virtual bool CanFormatAll() = 0;
  virtual void FormatAll() = 0;
  virtual bool CanOpenSchemaViewerDialog() = 0;
  virtual void OpenSchemaViewerDialog() = 0;

  // The transformation scenarios by document URL, and moving an entry.
  virtual Ref<IyStringDictionary> GetXMLScenarios() = 0;
  virtual Ref<IyStringDictionary> GetXSLTScenarios() = 0;
  virtual void CleanUpXMLScenarios() = 0;
  virtual void CleanUpXSLTScenarios() = 0;
  virtual void UpdateXMLScenarios(StringView OldURL, StringView NewURL) = 0;
  virtual void UpdateXSLTScenarios(StringView OldURL, StringView NewURL) = 0;

  // Markers: in the open document of URL at Location; in the open document
  // of the message's URL, improved by that document.
  virtual void CreateMarker(StringView URL, const Ref<IyXMLLocation>& Location, bool Visible,
                            const Ref<IyXMLErr>& XMLErr, Ref<IyGUID>& Marker) = 0;
  virtual void CreateMarker(const Ref<IyXMLErr>& XMLErr, bool Visible, Ref<IyGUID>& Marker,
                            Ref<IyXMLErr>& XMLErrImproved) = 0;
  virtual void CreateMarker(const Ref<IyXMLErr>& XMLErr, bool Visible, Ref<IyGUID>& Marker) = 0;
  // Removes all markers of the open document with that URL.
  virtual void DestroyAllMarkers(StringView URL) = 0;
  virtual void UpdateFiletypeAfterChangeInSettings() = 0;
  // Rewrites the system's own XML catalog file from the catalogs model.
  virtual void UpdateXMLCatalog(TyModel* XMLCatalogsModel) = 0;
  virtual bool CanCustomizeXMLCatalogs() = 0;
  virtual bool CustomizeXMLCatalogs(TyModel* ServersModel, TyModel* XMLCatalogsModel) = 0;

  // The preferences dialogs and customisations: each fills its dialog from
  // the current settings, shows it modally and only on OK writes the choices
  // back and makes the open documents and windows follow (a cancelled
  // dialog changes nothing). The queries answer true.
  virtual bool CanOpenGeneralOptionsDialog() = 0;
  virtual void OpenGeneralOptionsDialog() = 0;
  virtual bool CanCustomizeColors() = 0;
  virtual void CustomizeColors() = 0;
  virtual bool CanCustomizeFrameworks() = 0;
  virtual void CustomizeFrameworks(TyModel* FrameworksModel, TyModel* ServersModel) = 0;
  virtual bool CanOpenEditorOptionsDialog() = 0;
  virtual void OpenEditorOptionsDialog() = 0;
  virtual bool CanCustomizeFonts() = 0;
  virtual bool CustomizeFonts() = 0;
  virtual bool CanOpenWorkspaceOptionsDialog() = 0;
  virtual void OpenWorkspaceOptionsDialog() = 0;
  virtual bool CanCustomizeIndentation() = 0;
  virtual bool CustomizeIndentation() = 0;
  virtual bool CanCustomizeShortcuts() = 0;
  virtual bool CustomizeShortcuts() = 0;
  virtual bool CanCustomizeServers() = 0;
  virtual void CustomizeServers(TyModel* ServersModel) = 0;
  virtual bool CanCustomizeLanguage() = 0;
  virtual void CustomizeLanguage() = 0;
  virtual bool CanCustomizeSnippets() = 0;
  virtual void CustomizeSnippets(TyModel* SnippetsModel) = 0;
  virtual bool CanOpenXMLCompletionOptionsDialog() = 0;
  virtual void OpenXMLCompletionOptionsDialog() = 0;
  virtual bool CanOpenXMLFormattingOptionsDialog() = 0;
  virtual void OpenXMLFormattingOptionsDialog() = 0;
  virtual bool CanOpenXMLValidationOptionsDialog() = 0;
  virtual void OpenXMLValidationOptionsDialog() = 0;
  virtual bool CanOpenXPathEvaluationOptionsDialog() = 0;
  virtual void OpenXPathEvaluationOptionsDialog() = 0;
  virtual bool CanOpenXSLTTransformationOptionsDialog() = 0;
  virtual void OpenXSLTTransformationOptionsDialog() = 0;

  // The help pages, the about box and the product web site's pages; the
  // queries answer true. A page the desktop refuses to open is reported in
  // a warning box; none of them raises for it.
  virtual bool CanShowHelpContents() = 0;
  virtual void ShowHelpContents() = 0;
  virtual bool CanShowHelpSearch() = 0;
  virtual void ShowHelpSearch() = 0;
  virtual bool CanShowOnlineContactUs() = 0;
  virtual void ShowOnlineContactUs() = 0;
  virtual bool CanShowOnlineFAQ() = 0;
  virtual void ShowOnlineFAQ() = 0;
  virtual bool CanShowAbout() = 0;
  virtual void ShowAbout() = 0;

  // The enabling queries of the open, conversion, save-all and project
  // commands.
  virtual bool CanLoadFromAnyPath() = 0;
  virtual bool CanLoadFromAnyURL() = 0;
  virtual bool CanLoadFromServer() = 0;
  virtual bool CanOpenFolder() = 0;
  virtual bool CanOpenZip() = 0;
  virtual bool CanConvertCSVToXML() = 0;
  virtual bool CanConvertExcelToXML() = 0;
  virtual bool CanOpen() = 0;
  virtual bool CanSaveAll() = 0;
  virtual bool CanCloseAll() = 0;
  virtual bool CanCloseAllButActive() = 0;
  virtual bool CanNewProject() = 0;
  virtual bool CanOpenAnyProject() = 0;
  virtual bool CanOpenProject() = 0;
  virtual bool CanSaveProjectAs() = 0;
  virtual bool CanCloseProject() = 0;

  // Edit commands by focus, the application's window keys and visibility:
  // clipboard, undo and redo act on the focused editor or edit box;
  // EvalShortcut takes Ctrl+Tab and Escape before any control (true: the
  // key was handled); OpenExplorer shows the Files tool window ({"Files",
  // server name}); setIsVisible shows or hides every top-level window.
  virtual bool CanCopyToClipboard() = 0;
  virtual void CopyToClipboard() = 0;
  virtual bool CanCutToClipboard() = 0;
  virtual void CutToClipboard() = 0;
  virtual bool CanPasteFromClipboard() = 0;
  virtual void PasteFromClipboard() = 0;
  virtual bool CanUndo() = 0;
  virtual void Undo() = 0;
  virtual bool CanRedo() = 0;
  virtual void Redo() = 0;
  virtual bool CanEvalShortcut() = 0;
  virtual bool EvalShortcut(WORD CharCode, TShiftState Keys) = 0;
  virtual void OpenExplorer(const TyArrayOfString& Tab) = 0;
  virtual bool CanScanForDTDsXSDs() = 0;
  virtual bool getIsComServer() = 0;
  virtual bool getIsVisible() = 0;
  virtual void setIsVisible(bool IsVisible) = 0;

  // The active document, the null document when there is none.
  virtual Ref<IxFile> getActive() = 0;

  // The editor defaults every new page receives, and the workspace
  // switches; a setter also changes the open pages where the option
  // applies to them.
  virtual TxIndentationOptions getIndentationOptions() = 0;
  virtual void setIndentationOptions(TxIndentationOptions Value) = 0;
  virtual TxMarginOptions getMarginOptions() = 0;
  virtual void setMarginOptions(TxMarginOptions Value) = 0;
  virtual TxTextOptions getTextOptions() = 0;
  virtual void setTextOptions(TxTextOptions Value) = 0;
  virtual TxWorkspaceOptions getWorkspaceOptions() = 0;
  virtual void setWorkspaceOptions(TxWorkspaceOptions Value) = 0;
  virtual TxXMLCompletionOptions getXMLCompletionOptions() = 0;
  virtual void setXMLCompletionOptions(TxXMLCompletionOptions Value) = 0;
  virtual TyXMLFormattingOptions getXMLFormattingOptions() = 0;
  virtual void setXMLFormattingOptions(TyXMLFormattingOptions Value) = 0;
  virtual String getXMLFormattingTextDefault() = 0;
  virtual void setXMLFormattingTextDefault(StringView Value) = 0;
  virtual String getXMLFormattingTextPreserve() = 0;
  virtual void setXMLFormattingTextPreserve(StringView Value) = 0;
  virtual TyXMLLayoutOptions getXMLLayoutOptions() = 0;
  virtual void setXMLLayoutOptions(TyXMLLayoutOptions Value) = 0;
  virtual bool getIsXMLElementNavigatorVisible() = 0;
  virtual void setIsXMLElementNavigatorVisible(bool Value) = 0;
  virtual bool getIsXMLErrorBarVisible() = 0;
  virtual void setIsXMLErrorBarVisible(bool Value) = 0;
  virtual bool getIndentUsingSpaces() = 0;
  virtual void setIndentUsingSpaces(bool Value) = 0;
  virtual Integer getIndentWidth() = 0;
  virtual void setIndentWidth(Integer Value) = 0;

  // The number of open documents and the one at Index (1 … getCount); the
  // null document outside that range.
  virtual Integer getCount() = 0;
  virtual Ref<IxFile> getFiles(Integer Index) = 0;
  // The new-document templates.
  virtual Ref<IyTemplateGroup> getFiletypeTemplates() = 0;
  virtual Ref<IyTemplateGroup> getFixedTemplates() = 0;
  virtual Ref<IyTemplateFile> getNewFileTemplate() = 0;
  virtual Ref<IyTemplateGroup> getUserTemplates() = 0;

  // The events (each holds one handler: setting replaces it; an event is
  // raised only when a handler is set).
  virtual TxFilesFiletypeEvent getOnOpen() = 0;
  virtual void setOnOpen(TxFilesFiletypeEvent Event) = 0;
  virtual TxFilesFiletypeEvent getOnOpenWithTemplate() = 0;
  virtual void setOnOpenWithTemplate(TxFilesFiletypeEvent Event) = 0;
  virtual TxFilesURLEvent getOnOpenProject() = 0;
  virtual void setOnOpenProject(TxFilesURLEvent Event) = 0;
  virtual TxFilesURLEvent getOnOpenZip() = 0;
  virtual void setOnOpenZip(TxFilesURLEvent Event) = 0;
  virtual TxFilesGUIDFiletypeEvent getOnReopen() = 0;
  virtual void setOnReopen(TxFilesGUIDFiletypeEvent Event) = 0;
  virtual TxFilesGUIDFiletypeEvent getOnSave() = 0;
  virtual void setOnSave(TxFilesGUIDFiletypeEvent Event) = 0;
  virtual TxFilesSaveAsEvent getOnSaveAs() = 0;
  virtual void setOnSaveAs(TxFilesSaveAsEvent Event) = 0;
  virtual TxFilesFiletypeEvent getOnClose() = 0;
  virtual void setOnClose(TxFilesFiletypeEvent Event) = 0;
};
Y_REGISTER_INTERFACE(IxFiles);

// The null document (one per process: `FileNil()`). Not final: a test's
// document overrides only what it serves.
class TxFileNil : public TxObject, public virtual IxFile {
 public:
  void CheckReloadFromURLNeeded() override;
  void UpdateAfterActivation() override;
  void UpdateAfterSave() override;
  void UpdateAfterSaveAs() override;
  bool ReloadFromBufferedInputStream(const Ref<IyBufferedInputStream>& BufferedInputStream) override;
  bool ReloadFromURL() override;
  bool ReloadFromURLWithoutAsking() override;
  bool Save(StringView URL, bool BOM, const Ref<IyEncoding>& Encoding, StringView NL, String& Error) override;
  bool Save(bool MustBeLocal) override;
  bool SaveToAnyPath(StringView Caption) override;
  bool SaveToPath(StringView Path) override;
  bool SaveToAnyURL(StringView Caption, TyModel* ServersModel) override;
  bool SaveToURL(StringView URL) override;
  bool Close() override;
  bool CloseWithoutAsking() override;
  bool FollowHyperlink() override;
  bool Print() override;
  bool CopyPathToClipboard() override;
  bool CopyURLToClipboard() override;
  bool CopyXPath() override;
  bool FileIsSaved(StringView Format, const TyArrayOfString& Args) override;
  bool PreviewInDefaultBrowser() override;
  bool FindAnyText() override;
  bool FindPreviousText() override;
  bool FindNextText() override;
  bool GoToAnyLine() override;
  bool SearchAndReplaceAnyText() override;
  void CreateMarker(const Ref<IyXMLLocation>& Location, bool Visible, const Ref<IyXMLErr>& XMLErr,
                    Ref<IyGUID>& Marker) override;
  void CreateMarker(const Ref<IyXMLErr>& XMLErr, bool Visible, Ref<IyGUID>& Marker) override;
  void CreateMarker(const Ref<IyXMLErr>& XMLErr, bool Visible, Ref<IyGUID>& Marker,
                    Ref<IyXMLErr>& XMLErrImproved) override;
  void DestroyAllMarkers() override;
  void UpdateFiletypeAfterChangeInSettings() override;
  bool CanSearch(StringView SearchWhat) override;
  bool CanReplace(StringView SearchWhat, StringView ReplaceWith) override;
  bool CanReplaceAll(StringView SearchWhat, StringView ReplaceWith) override;
  bool CanReplaceRest(StringView SearchWhat, StringView ReplaceWith) override;
  bool Search(StringView SearchWhat, bool CaseSensitive, Integer Direction, bool RegExpr, bool WholeWordOnly,
              bool WrapAround, TxEditorSearchReport& Report) override;
  bool Replace(StringView SearchWhat, StringView ReplaceWith, bool CaseSensitive, Integer Direction, bool RegExpr,
               bool WholeWordOnly, bool WrapAround, TxEditorSearchReport& Report) override;
  bool ReplaceAll(StringView SearchWhat, StringView ReplaceWith, bool CaseSensitive, bool RegExpr, bool WholeWordOnly,
                  TxEditorReplaceReport& Report) override;
  bool ReplaceRest(StringView SearchWhat, StringView ReplaceWith, bool CaseSensitive, Integer Direction, bool RegExpr,
                   bool WholeWordOnly, TxEditorReplaceReport& Report) override;
  void ClearAllBookmarks() override;
  void CreateBookmark(Integer Bookmark) override;
  void GoToBookmark(Integer Bookmark) override;
  void GoToBeginOfCurrentElement() override;
  void GoToEndOfCurrentElement() override;
  void SelectCurrentElement() override;
  void SelectElementByXMLAddressWithText(const Ref<IyXMLAddress>& XMLAddressWithText) override;
  // Schema association and generation: the queries false, the commands
  // raise.
  bool CanAssociateDTDOrSchema() override;
  void AssociateDTDOrSchema() override;
  bool CanGenerateSampleXMLFromDTD() override;
  void GenerateSampleXMLFromDTD() override;
  bool CanGenerateSampleXMLFromRelaxNCSchema() override;
  void GenerateSampleXMLFromRelaxNCSchema() override;
  bool CanGenerateSampleXMLFromRelaxNGSchema() override;
  void GenerateSampleXMLFromRelaxNGSchema() override;
  bool CanGenerateSampleXMLFromXMLSchema() override;
  void GenerateSampleXMLFromXMLSchema() override;
  bool CanGenerate() override;
  void Generate(StringView Caption, StringView OutputFormat) override;
  bool CanGenerateDTD() override;
  void GenerateDTD() override;
  bool CanGenerateRelaxNCSchema() override;
  void GenerateRelaxNCSchema() override;
  bool CanGenerateRelaxNGSchema() override;
  void GenerateRelaxNGSchema() override;
  bool CanGenerateXMLSchema() override;
  void GenerateXMLSchema() override;
  bool CanLearnXMLStructure() override;
  void LearnXMLStructure() override;
  bool getIsActive() override;
  void setIsActive(bool Value) override;
  bool getIsFocused() override;
  bool getIsBinary() override;
  bool getIsReadOnly() override;
  TxIndentationOptions getIndentationOptions() override;
  void setIndentationOptions(TxIndentationOptions Value) override;
  TxMarginOptions getMarginOptions() override;
  void setMarginOptions(TxMarginOptions Value) override;
  TxTextOptions getTextOptions() override;
  void setTextOptions(TxTextOptions Value) override;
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
  bool CanReloadFromStream() override;
  bool CanReloadFromURL() override;
  bool CanSave() override;
  bool CanSaveToAnyPath() override;
  bool CanSaveToAnyURL() override;
  bool CanClose() override;
  bool CanFollowHyperlink() override;
  bool CanPrint() override;
  bool CanCopyPathToClipboard() override;
  bool CanCopyURLToClipboard() override;
  bool CanCopyXPath() override;
  bool CanPreviewInDefaultBrowser() override;
  bool CanFindAnyText() override;
  bool CanFindPreviousText() override;
  bool CanFindNextText() override;
  bool CanGoToAnyLine() override;
  bool CanSearchAndReplaceAnyText() override;
  bool CanScanForDTDsXSDs() override;
  bool CanClearAllBookmarks() override;
  bool CanCreateBookmark(Integer Bookmark) override;
  bool CanGoToBookmark(Integer Bookmark) override;
  bool CanGoToBeginOfCurrentElement() override;
  bool CanGoToEndOfCurrentElement() override;
  bool CanSelectCurrentElement() override;
  bool CanSelectElementByXMLAddressWithText() override;
  // Editing and refactoring: the queries false, the commands raise.
  bool CanCommentSelection() override;
  void CommentSelection() override;
  bool CanUncommentSelection() override;
  void UncommentSelection() override;
  bool CanSurroundWithElementTags() override;
  void SurroundWithElementTags() override;
  bool CanRemoveElementTags() override;
  void RemoveElementTags() override;
  bool CanJoinElements() override;
  void JoinElements() override;
  bool CanSplitElement() override;
  void SplitElement() override;
  bool CanDeleteAttributes() override;
  void DeleteAttributes() override;
  bool CanDeleteAttribute() override;
  void DeleteAttribute() override;
  bool CanRenameElements() override;
  void RenameElements() override;
  bool CanRenameNamespacePrefix() override;
  void RenameNamespacePrefix() override;
  bool CanCopyTextInSelection() override;
  void CopyTextInSelection() override;
  bool CanDeleteTextInSelection() override;
  void DeleteTextInSelection() override;
  bool CanLowercaseTextInSelection() override;
  void LowercaseTextInSelection() override;
  bool CanUppercaseTextInSelection() override;
  void UppercaseTextInSelection() override;
  bool CanFormatDocument() override;
  void FormatDocument() override;
  bool CanSmartIndentDocument() override;
  void SmartIndentDocument() override;
  bool CanSmartIndentSelectedLines() override;
  void SmartIndentSelectedLines() override;
  bool CanSnippet() override;
  void Snippet(StringView SnippetText) override;
  bool CanExecuteFoldingService(TyFoldingOperation Operation, TyFoldingSelection Selection) override;
  void ExecuteFoldingService(TyFoldingOperation Operation, TyFoldingSelection Selection) override;
  bool CanZoomIn() override;
  void ZoomIn() override;
  bool CanZoomOut() override;
  void ZoomOut() override;
  bool CanResetZoom() override;
  void ResetZoom() override;
  String getCaptionLong() override;
  String getCaptionShortUSER() override;
  TyArrayOfString getStatus() override;
  TxEditor* getEditor() override;
  TyXMLElementNavigator* getXMLElementNavigator() override;
  TyXMLErrorBar* getXMLErrorBar() override;
  TPageW* getPage() override;

 protected:
  // Raises CyNoDocumentException.
  [[noreturn]] static void NoDocument();
};
// The application-wide commands; nil until the command object is installed
// (and after it was withdrawn with nil).
void SetFilesInstance(const Ref<IxFiles>& Files);
Ref<IxFiles> FilesInstance();

// The document command object over one page, made by the factory the
// command layer installs; without one, or for no page, the null document.
using TxFileFactory = std::function<Ref<IxFile>(const Ref<IxFiles>& Files, TPageW* Page)>;
void SetFileFactory(TxFileFactory Factory);
Ref<IxFile> MakeFile(const Ref<IxFiles>& Files, TPageW* Page);
// One null document for the process.
Ref<IxFile> FileNil();
