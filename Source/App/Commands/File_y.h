// TxFile: the command object of one open document, a light wrapper over
// its editor page (`IxFile`). The editor groups make one per page through
// the factory `InstallFilesInstance` sets (App/Commands/Files_y.h); it is
// valid only while its page exists: after CloseWithoutAsking and after a
// reload its page is gone, and callers ask `TxFiles` for the document
// again. Everything is read from the page each time: its editor (child 0),
// element navigator (child 1) and error bar (child 2). The definitions are
// split by family over the File*_y.cpp files named in each section below.
//
// Main thread only.
#pragma once

#include "Commands/Command_xI.h"

class TxFiles;
class TyFindDialogBase;
struct TyEditorPageOptions;

class TxFile final : public TxObject, public virtual IxFile {
 public:
  // Files gives the events and the reload bracket; neither is owned.
  TxFile(TxFiles* Files, TPageW* Page) : _Files(Files), _Page(Page) {}

  // The document's life: notifications, reload, close, services
  // (File_y.cpp). A page shown: CheckReloadFromURLNeeded (skipped while
  // TxFiles reloads; the remembered disk stamp is reset before any
  // question, so one change asks once; unchanged: reloaded unasked,
  // modified: a Yes/No warning), then UpdateAfterActivation
  // ("file_last_active" of "Workspace.xml": the path when local, the URL
  // without its password). A reload builds the new page at the old tab
  // position with the twelve options, fires OnReopen, then deletes the old
  // page. Close: a modified document asks Yes/No/Cancel; Yes saves
  // (Save(false); untitled: the Save As dialog); then CloseWithoutAsking
  // under the validation and paint brackets, OnClose. Print: the print
  // dialog (PrintWithDialog, FileTexts_y.h), then the editor's Print; the
  // preview opens the saved file's own URL in the tools' default browser.
  void CheckReloadFromURLNeeded() override;
  void UpdateAfterActivation() override;
  void UpdateAfterSave() override;
  void UpdateAfterSaveAs() override;
  bool ReloadFromBufferedInputStream(const Ref<IyBufferedInputStream>& BufferedInputStream) override;
  bool ReloadFromURL() override;
  bool ReloadFromURLWithoutAsking() override;
  bool Close() override;
  bool CloseWithoutAsking() override;
  bool FollowHyperlink() override;
  bool Print() override;
  bool CopyPathToClipboard() override;
  bool CopyURLToClipboard() override;
  bool CopyXPath() override;
  bool FileIsSaved(StringView Format, const TyArrayOfString& Args) override;
  bool PreviewInDefaultBrowser() override;

 private:
  // Builds a new page in place of this one from the document's URL, or
  // from Stream when given; the old page goes on success.
  bool Reload(const Ref<IyBufferedInputStream>& Stream);
  // The last active file of the workspace after an activation or Save As.
  void RecordLastActive();

 public:
  // Saving (FileSave_y.cpp). Save As appends the chosen kind's extension to
  // a bare name, refuses a file open in another window and saves with the
  // chosen mark, encoding and line breaks. Every save ends in Save(URL, BOM, Encoding,
  // NL, Error): the editor's SaveAs, the tab's caption and image, then
  // OnSaveAs (the editor window moves scenarios, markers, the last active
  // file).
  bool Save(StringView URL, bool BOM, const Ref<IyEncoding>& Encoding, StringView NL, String& Error) override;
  bool Save(bool MustBeLocal) override;
  bool SaveToAnyPath(StringView Caption) override;
  bool SaveToPath(StringView Path) override;
  bool SaveToAnyURL(StringView Caption, TyModel* ServersModel) override;
  bool SaveToURL(StringView URL) override;

 private:
  // The tab's caption and image after a save.
  void UpdatePageAfterSave();
  // Whether another page holds the document of URL.
  bool IsOpenElsewhere(StringView URL);

 public:
  // Find, replace, markers and navigation (FileFind_y.cpp).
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
  bool CanFindAnyText() override;
  bool CanFindPreviousText() override;
  bool CanFindNextText() override;
  bool CanGoToAnyLine() override;
  bool CanSearchAndReplaceAnyText() override;
  bool CanClearAllBookmarks() override;
  bool CanCreateBookmark(Integer Bookmark) override;
  bool CanGoToBookmark(Integer Bookmark) override;
  bool CanGoToBeginOfCurrentElement() override;
  bool CanGoToEndOfCurrentElement() override;
  bool CanSelectCurrentElement() override;
  bool CanSelectElementByXMLAddressWithText() override;

 private:
  // An opener's step: the editor's selection into the dialog's find box.
  void TakeSelection(TyFindDialogBase* Dialog);

 public:
  // State, options, enabling queries, captions and status
  // (FileState_y.cpp).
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
  bool CanScanForDTDsXSDs() override;
  String getCaptionLong() override;
  String getCaptionShortUSER() override;
  TyArrayOfString getStatus() override;
  TxEditor* getEditor() override;
  TyXMLElementNavigator* getXMLElementNavigator() override;
  TyXMLErrorBar* getXMLErrorBar() override;
  TPageW* getPage() override;

 public:
  // Editing and refactoring (FileEdit_y.cpp). Each structural query asks,
  // in this order, the editor's focus, that it is writable (not for copying
  // the selection's text) and a new refactoring service's own query; the
  // command runs the service's command of the same name. Rename and
  // surround show their name dialogs (fields emptied first) and refuse a
  // name that is no XML name (also the empty one for surround) before the
  // text is touched. Rename reports the count; the prefix rename drops
  // every ":" and reports both counts in words. Formatting and smart
  // indenting report "already formatted/indented"; a failed format shows
  // the editor's reason and runs the well-formedness check. Zoom steps the
  // editor's font zoom, which clamps it.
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

 private:
  // The twelve per-document options in the order a new page takes them.
  void GetPageOptions(TyEditorPageOptions& Options);

 public:
  // Schema association and generation (FileSchema_y.cpp).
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

 private:
  // The file type of the document (nil for a binary page without one).
  Ref<IyFiletype> Filetype();
  // The steps the three sample commands share; Message is the command's
  // warning when the grammar gives no valid model.
  void GenerateSampleXML(bool (TxFile::*Can)(), StringView Message);

  TxFiles* _Files;
  TPageW* _Page;
};
