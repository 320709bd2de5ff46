// The null application commands: every operation answers nothing (false,
// nil, the null document, no event). A stand-in or a test that serves only
// a few of the commands derives from it and overrides what it serves.
#pragma once

#include "Commands/Command_xI.h"

// Answers the whole command interface with fixed values: queries give false, commands have empty
// bodies, and getters return value-initialised results, nullptr or the null document. The class
// has no data members, so no call influences a later one, and a setter followed by its getter does
// not give the value back. Arguments are ignored and reference parameters are left exactly as the
// caller passed them. Because IxFiles is a virtual base, a derived class that reaches it by a
// second path still has one such subobject. Every method is marked override, so a signature
// changed in the base must be changed here too.
class TxFilesNil : public TxObject, public virtual IxFiles {
 public:
  // The second reference is an output that stays untouched, so the caller must look at the false
  // result before using it. The same holds for OpenXMLInputDataWithoutContent and OpenXOMInputTree
  // below.
  bool OpenXMLInputData(const Ref<IyURL>&, Ref<IyXMLInputData>&) override { return false; }
  // The Can queries and their commands are independent overrides. A derived class that serves a
  // command has to override both halves: with the command alone, a caller that asks first is still
  // told false; with the query alone, the caller is told true and then runs an empty body.
  bool CanCopyToClipboard() override { return false; }
  void CopyToClipboard() override {}
  bool CanCutToClipboard() override { return false; }
  void CutToClipboard() override {}
  bool CanPasteFromClipboard() override { return false; }
  void PasteFromClipboard() override {}
  bool CanUndo() override { return false; }
  void Undo() override {}
  bool CanRedo() override { return false; }
  void Redo() override {}
  bool CanEvalShortcut() override { return false; }
  // False reports that the shortcut was not handled, whatever the key and shift state, which
  // agrees with CanEvalShortcut.
  bool EvalShortcut(WORD, TShiftState) override { return false; }
  void OpenExplorer(const TyArrayOfString&) override {}
  bool CanScanForDTDsXSDs() override { return false; }
  bool getIsComServer() override { return false; }
  bool getIsVisible() override { return false; }
  void setIsVisible(bool) override {}
  bool OpenXMLInputDataWithoutContent(const Ref<IyURL>&, Ref<IyXMLInputData>&) override { return false; }
  bool OpenXOMInputTree(const Ref<IyURL>&, Ref<IyXOMInputTree>&) override { return false; }
  void ActivateEvent() override {}
  void DeactivateEvent() override {}
  bool CanToggleAlwaysOnTop() override { return false; }
  bool IsAlwaysOnTop() override { return false; }
  // Toggling stores nothing: IsAlwaysOnTop is false before and after the call. ToggleFullScreen
  // and IsFullScreen behave the same way, so code that toggles until the state changes would not
  // end.
  void ToggleAlwaysOnTop() override {}
  bool CanToggleFullScreen() override { return false; }
  bool IsFullScreen() override { return false; }
  void ToggleFullScreen() override {}
  // Begin and end calls are not counted, so an unbalanced pair goes unnoticed here. A derived
  // class that gives one of them an effect needs to override the other as well, or the update it
  // opens is not closed.
  void EditorBeginBlockUpdate(TxEditorBlockUpdates) override {}
  void EditorEndBlockUpdate(TxEditorBlockUpdates) override {}
  void EditorGoToLine(Integer, Integer) override {}
  bool CanReplaceTextInOpenDocuments() override { return false; }
  void ReplaceTextInOpenDocuments() override {}
  bool CanLoadTemplate() override { return false; }
  // Of the loading methods here, those with a String reference leave that string as it was. A
  // caller that shows it after a failure sees its own initial text, not a reason for the false
  // result.
  bool LoadOrReloadBufferedInputStream(StringView, bool, const Ref<IyBufferedInputStream>&,
                                       const Ref<IyFiletype>&) override {
    return false;
  }
  bool LoadTemplate(StringView, TyModel*, String&) override { return false; }
  bool LoadTemplateZip(StringView, TyModel*, String&) override { return false; }
  bool LoadText(StringView) override { return false; }
  // OpenURLs, OpenURL, Find, SaveProjectAs, CreateMarker and the two Convert commands are
  // overloaded. Overriding one overload in a derived class hides the others of that name for calls
  // made through the derived type, unless a using declaration brings them back; calls through
  // IxFiles still see the full set.
  bool OpenURLs(const Ref<IyPageIndex_GLOBAL_>&, const TyArrayOfString&) override { return false; }
  bool OpenURLs(const Ref<IyPageIndex_GLOBAL_>&, const Ref<IyFastObjectList<IyURL>>&) override { return false; }
  bool OpenURLs(const TyArrayOfString&) override { return false; }
  bool OpenURL(const Ref<IyPageIndex_GLOBAL_>&, StringView, String&, const Ref<IyUTF8ToCharErrorHandler>&) override {
    return false;
  }
  bool OpenURL(StringView, String&, const Ref<IyUTF8ToCharErrorHandler>&) override { return false; }
  bool OpenURL(StringView, TyXMLErrSeverity, bool, const Ref<IyGUID>&, bool, bool, String&) override { return false; }
  // The queries belonging to this command and to the following load, open, convert, save, close
  // and project commands stand much further down, from CanLoadFromAnyPath on. Look there for the
  // other half when overriding one of these.
  bool LoadFromAnyPath() override { return false; }
  bool LoadFromAnyURL() override { return false; }
  bool LoadFromServer(TyModel*) override { return false; }
  bool OpenFolder(StringView) override { return false; }
  bool OpenZip(StringView) override { return false; }
  void ConvertCSVToXML(TyModel*) override {}
  void ConvertCSVToXML(const Ref<IyImportCSVScenario>&, const Ref<IyURL>&) override {}
  void ConvertCSVToXML(StringView, const Ref<IyURL>&) override {}
  void ConvertExcelToXML(TyModel*) override {}
  void ConvertExcelToXML(const Ref<IyImportExcelScenario>&, const Ref<IyURL>&) override {}
  void ConvertExcelToXML(StringView, const Ref<IyURL>&) override {}
  bool SaveAll() override { return false; }
  bool SaveAllWithAsking(bool) override { return false; }
  bool CloseAll(bool, bool) override { return false; }
  bool CloseAllWithoutAsking(bool, bool) override { return false; }
  bool NewProject() override { return false; }
  bool OpenAnyProject() override { return false; }
  bool OpenProject(const Ref<IyURL>&) override { return false; }
  bool SaveProjectAs() override { return false; }
  bool SaveProjectAs(const Ref<IyURL>&, String&) override { return false; }
  bool SaveProjectIfUntitled() override { return false; }
  bool CloseProject() override { return false; }
  // The flag is an output that is not written. A caller that hands it on to
  // EndNoAutomaticValidation should initialise it first, since otherwise it would read an
  // indeterminate bool when passing it by value.
  void BeginNoAutomaticValidation(bool&) override {}
  void EndNoAutomaticValidation(bool) override {}
  void BeginNoLayoutAndPaint() override {}
  void EndNoLayoutAndPaint() override {}
  void BeginNoPaint() override {}
  void EndNoPaint() override {}
  // Nothing is found, and the Integer reference keeps its earlier value. It is not set to -1 or
  // zero, so only the false result tells the caller that there is no index to use.
  bool Find(StringView, Integer&) override { return false; }
  bool Find(const Ref<IyURL>&, Integer&) override { return false; }
  bool CanCheckWellformedness() override { return false; }
  void CheckWellformedness() override {}
  bool CanValidate() override { return false; }
  void Validate() override {}
  bool CanValidateAll() override { return false; }
  void ValidateAll() override {}
  bool CanValidateURL(const Ref<IyURL>&) override { return false; }
  void ValidateURL(const Ref<IyURL>&) override {}
  bool CanXSLTransform() override { return false; }
  void XSLTransform() override {}
  bool CanSetupXSLTransformation() override { return false; }
  void SetupXSLTransformation() override {}
  bool CanFormatAll() override { return false; }
  void FormatAll() override {}
  bool CanOpenSchemaViewerDialog() override { return false; }
  void OpenSchemaViewerDialog() override {}
  // This is nullptr and not an empty dictionary, so a caller has to test it before asking for a
  // count or a value. The same goes for GetXSLTScenarios and the four template getters near the
  // end.
  Ref<IyStringDictionary> GetXMLScenarios() override { return nullptr; }
  Ref<IyStringDictionary> GetXSLTScenarios() override { return nullptr; }
  void CleanUpXMLScenarios() override {}
  void CleanUpXSLTScenarios() override {}
  void UpdateXMLScenarios(StringView, StringView) override {}
  void UpdateXSLTScenarios(StringView, StringView) override {}
  // The method returns void and leaves the marker's GUID reference alone, so a caller can notice
  // that no marker was made only by passing in a nil reference and testing it afterwards. The
  // overload with a second error reference leaves that one unchanged too.
  void CreateMarker(StringView, const Ref<IyXMLLocation>&, bool, const Ref<IyXMLErr>&, Ref<IyGUID>&) override {}
  void CreateMarker(const Ref<IyXMLErr>&, bool, Ref<IyGUID>&, Ref<IyXMLErr>&) override {}
  void CreateMarker(const Ref<IyXMLErr>&, bool, Ref<IyGUID>&) override {}
  void DestroyAllMarkers(StringView) override {}
  void UpdateFiletypeAfterChangeInSettings() override {}
  void UpdateXMLCatalog(TyModel*) override {}
  bool CanCustomizeXMLCatalogs() override { return false; }
  // The false result says that nothing was customised. Some of the customising commands below
  // return void instead, and for those the caller gets no such answer.
  bool CustomizeXMLCatalogs(TyModel*, TyModel*) override { return false; }
  // The preferences dialogs and customisations.
  bool CanOpenGeneralOptionsDialog() override { return false; }
  void OpenGeneralOptionsDialog() override {}
  bool CanCustomizeColors() override { return false; }
  void CustomizeColors() override {}
  bool CanCustomizeFrameworks() override { return false; }
  void CustomizeFrameworks(TyModel*, TyModel*) override {}
  bool CanOpenEditorOptionsDialog() override { return false; }
  void OpenEditorOptionsDialog() override {}
  bool CanCustomizeFonts() override { return false; }
  bool CustomizeFonts() override { return false; }
  bool CanOpenWorkspaceOptionsDialog() override { return false; }
  void OpenWorkspaceOptionsDialog() override {}
  bool CanCustomizeIndentation() override { return false; }
  bool CustomizeIndentation() override { return false; }
  bool CanCustomizeShortcuts() override { return false; }
  bool CustomizeShortcuts() override { return false; }
  bool CanCustomizeServers() override { return false; }
  void CustomizeServers(TyModel*) override {}
  bool CanCustomizeLanguage() override { return false; }
  void CustomizeLanguage() override {}
  bool CanCustomizeSnippets() override { return false; }
  void CustomizeSnippets(TyModel*) override {}
  bool CanOpenXMLCompletionOptionsDialog() override { return false; }
  void OpenXMLCompletionOptionsDialog() override {}
  bool CanOpenXMLFormattingOptionsDialog() override { return false; }
  void OpenXMLFormattingOptionsDialog() override {}
  bool CanOpenXMLValidationOptionsDialog() override { return false; }
  void OpenXMLValidationOptionsDialog() override {}
  bool CanOpenXPathEvaluationOptionsDialog() override { return false; }
  void OpenXPathEvaluationOptionsDialog() override {}
  bool CanOpenXSLTTransformationOptionsDialog() override { return false; }
  void OpenXSLTTransformationOptionsDialog() override {}
  // The help pages, the about box and the web site's pages.
  bool CanShowHelpContents() override { return false; }
  void ShowHelpContents() override {}
  bool CanShowHelpSearch() override { return false; }
  void ShowHelpSearch() override {}
  bool CanShowOnlineContactUs() override { return false; }
  void ShowOnlineContactUs() override {}
  bool CanShowOnlineFAQ() override { return false; }
  void ShowOnlineFAQ() override {}
  bool CanShowAbout() override { return false; }
  void ShowAbout() override {}
  bool CanLoadFromAnyPath() override { return false; }
  bool CanLoadFromAnyURL() override { return false; }
  bool CanLoadFromServer() override { return false; }
  bool CanOpenFolder() override { return false; }
  bool CanOpenZip() override { return false; }
  bool CanConvertCSVToXML() override { return false; }
  bool CanConvertExcelToXML() override { return false; }
  bool CanOpen() override { return false; }
  bool CanSaveAll() override { return false; }
  bool CanCloseAll() override { return false; }
  bool CanCloseAllButActive() override { return false; }
  bool CanNewProject() override { return false; }
  bool CanOpenAnyProject() override { return false; }
  bool CanOpenProject() override { return false; }
  bool CanSaveProjectAs() override { return false; }
  bool CanCloseProject() override { return false; }
  // Unlike the scenario and template getters, this returns the object from FileNil() instead of
  // nullptr. A test against nullptr is therefore not the way to find out that no document is
  // active.
  Ref<IxFile> getActive() override { return FileNil(); }
  // The braces value-initialise the result. Options given to a setter are dropped, so code that
  // reads the options, changes one and writes them back finds the initial value again on the next
  // read.
  TxIndentationOptions getIndentationOptions() override { return {}; }
  void setIndentationOptions(TxIndentationOptions) override {}
  TxMarginOptions getMarginOptions() override { return {}; }
  void setMarginOptions(TxMarginOptions) override {}
  TxTextOptions getTextOptions() override { return {}; }
  void setTextOptions(TxTextOptions) override {}
  TxWorkspaceOptions getWorkspaceOptions() override { return {}; }
  void setWorkspaceOptions(TxWorkspaceOptions) override {}
  TxXMLCompletionOptions getXMLCompletionOptions() override { return {}; }
  void setXMLCompletionOptions(TxXMLCompletionOptions) override {}
  TyXMLFormattingOptions getXMLFormattingOptions() override { return {}; }
  void setXMLFormattingOptions(TyXMLFormattingOptions) override {}
  String getXMLFormattingTextDefault() override { return {}; }
  void setXMLFormattingTextDefault(StringView) override {}
  String getXMLFormattingTextPreserve() override { return {}; }
  void setXMLFormattingTextPreserve(StringView) override {}
  TyXMLLayoutOptions getXMLLayoutOptions() override { return {}; }
  void setXMLLayoutOptions(TyXMLLayoutOptions) override {}
  bool getIsXMLElementNavigatorVisible() override { return false; }
  void setIsXMLElementNavigatorVisible(bool) override {}
  bool getIsXMLErrorBarVisible() override { return false; }
  void setIsXMLErrorBarVisible(bool) override {}
  bool getIndentUsingSpaces() override { return false; }
  void setIndentUsingSpaces(bool) override {}
  // The width is 0, also after setIndentWidth(4). Code that divides by the indent width or steps a
  // loop by it has to cope with zero.
  Integer getIndentWidth() override { return {}; }
  void setIndentWidth(Integer) override {}
  // The count is 0, so a loop from 0 while the index is below getCount() does not run its body.
  Integer getCount() override { return {}; }
  // The index is not checked against getCount: index 0 or -1 gives the null document just as any
  // other does. A derived class that overrides getCount must override this too, or its documents
  // all come out as the null one.
  Ref<IxFile> getFiles(Integer) override { return FileNil(); }
  Ref<IyTemplateGroup> getFiletypeTemplates() override { return nullptr; }
  Ref<IyTemplateGroup> getFixedTemplates() override { return nullptr; }
  Ref<IyTemplateFile> getNewFileTemplate() override { return nullptr; }
  Ref<IyTemplateGroup> getUserTemplates() override { return nullptr; }
  // The getter yields an empty event even after setOnOpen, because the handler is not kept. Code
  // that saves the old handler, installs its own and later restores the old one works on empty
  // events throughout, and an installed handler is not called from here. The other events below
  // follow the same pattern.
  TxFilesFiletypeEvent getOnOpen() override { return {}; }
  void setOnOpen(TxFilesFiletypeEvent) override {}
  TxFilesFiletypeEvent getOnOpenWithTemplate() override { return {}; }
  void setOnOpenWithTemplate(TxFilesFiletypeEvent) override {}
  TxFilesURLEvent getOnOpenProject() override { return {}; }
  void setOnOpenProject(TxFilesURLEvent) override {}
  TxFilesURLEvent getOnOpenZip() override { return {}; }
  void setOnOpenZip(TxFilesURLEvent) override {}
  TxFilesGUIDFiletypeEvent getOnReopen() override { return {}; }
  void setOnReopen(TxFilesGUIDFiletypeEvent) override {}
  TxFilesGUIDFiletypeEvent getOnSave() override { return {}; }
  void setOnSave(TxFilesGUIDFiletypeEvent) override {}
  TxFilesSaveAsEvent getOnSaveAs() override { return {}; }
  void setOnSaveAs(TxFilesSaveAsEvent) override {}
  TxFilesFiletypeEvent getOnClose() override { return {}; }
  void setOnClose(TxFilesFiletypeEvent) override {}
};
