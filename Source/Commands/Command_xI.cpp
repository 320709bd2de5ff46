/*
 * Implements the null document and the two process-wide slots of the command layer: the
 * application command object and the factory that makes a document object for a page. MakeFile
 * asks the factory and falls back on the null document, so its callers get an object to call in
 * every case. The null document refuses in two ways: enabling queries answer false, while commands
 * and option accessors raise through NoDocument. A caller that asks the query first therefore
 * never meets the exception. The slots are plain variables without a lock.
 */
#include "Commands/Command_xI.h"

namespace {

// Nil until SetFilesInstance is called; FilesInstance hands it out untested.
Ref<IxFiles> GFilesInstance;
// An empty function counts as "no factory installed", which MakeFile tests for.
TxFileFactory GFileFactory;

}  // namespace

// Each raise carries the same constant text, so a handler can show the message without knowing
// which command failed.
CyNoDocumentException::CyNoDocumentException() : QuillException(NoDocumentIsOpenMessage) {}

// Declared [[noreturn]], which is why the bodies below that should answer a value can end without
// a return statement. It has to go on throwing: running off the end of such a function would be
// undefined behaviour.
void TxFileNil::NoDocument() { throw CyNoDocumentException(); }

// The four notifications are empty instead of raising, so a caller can send them to whatever
// document it holds without first testing for the null one.
void TxFileNil::CheckReloadFromURLNeeded() {}
void TxFileNil::UpdateAfterActivation() {}
void TxFileNil::UpdateAfterSave() {}
void TxFileNil::UpdateAfterSaveAs() {}
// The enabling query for this command is named CanReloadFromStream, not after the command itself.
bool TxFileNil::ReloadFromBufferedInputStream(const Ref<IyBufferedInputStream>&) { NoDocument(); }
bool TxFileNil::ReloadFromURL() { NoDocument(); }
bool TxFileNil::ReloadFromURLWithoutAsking() { NoDocument(); }
// The failure arrives as an exception, not as false with a text: the caller's Error string is left
// as it was. The same holds for the reports of the search and replace commands below.
bool TxFileNil::Save(StringView, bool, const Ref<IyEncoding>&, StringView, String&) { NoDocument(); }
bool TxFileNil::Save(bool) { NoDocument(); }
bool TxFileNil::SaveToAnyPath(StringView) { NoDocument(); }
bool TxFileNil::SaveToPath(StringView) { NoDocument(); }
bool TxFileNil::SaveToAnyURL(StringView, TyModel*) { NoDocument(); }
bool TxFileNil::SaveToURL(StringView) { NoDocument(); }
bool TxFileNil::Close() { NoDocument(); }
bool TxFileNil::CloseWithoutAsking() { NoDocument(); }
bool TxFileNil::FollowHyperlink() { NoDocument(); }
bool TxFileNil::Print() { NoDocument(); }
bool TxFileNil::CopyPathToClipboard() { NoDocument(); }
bool TxFileNil::CopyURLToClipboard() { NoDocument(); }
bool TxFileNil::CopyXPath() { NoDocument(); }
// Raises instead of choosing an answer: true would claim a saved document, and false would look as
// if the user had declined to save.
bool TxFileNil::FileIsSaved(StringView, const TyArrayOfString&) { NoDocument(); }
bool TxFileNil::PreviewInDefaultBrowser() { NoDocument(); }
bool TxFileNil::FindAnyText() { NoDocument(); }
bool TxFileNil::FindPreviousText() { NoDocument(); }
bool TxFileNil::FindNextText() { NoDocument(); }
bool TxFileNil::GoToAnyLine() { NoDocument(); }
bool TxFileNil::SearchAndReplaceAnyText() { NoDocument(); }
// In all three overloads the Marker reference keeps the value the caller passed in, since nothing
// is assigned before the exception.
void TxFileNil::CreateMarker(const Ref<IyXMLLocation>&, bool, const Ref<IyXMLErr>&, Ref<IyGUID>&) { NoDocument(); }
void TxFileNil::CreateMarker(const Ref<IyXMLErr>&, bool, Ref<IyGUID>&) { NoDocument(); }
void TxFileNil::CreateMarker(const Ref<IyXMLErr>&, bool, Ref<IyGUID>&, Ref<IyXMLErr>&) { NoDocument(); }
void TxFileNil::DestroyAllMarkers() { NoDocument(); }
void TxFileNil::UpdateFiletypeAfterChangeInSettings() { NoDocument(); }
// The search texts are ignored, so these four queries answer false even for texts a real document
// would accept.
bool TxFileNil::CanSearch(StringView) { return false; }
bool TxFileNil::CanReplace(StringView, StringView) { return false; }
bool TxFileNil::CanReplaceAll(StringView, StringView) { return false; }
bool TxFileNil::CanReplaceRest(StringView, StringView) { return false; }
bool TxFileNil::Search(StringView, bool, Integer, bool, bool, bool, TxEditorSearchReport&) { NoDocument(); }
bool TxFileNil::Replace(StringView, StringView, bool, Integer, bool, bool, bool, TxEditorSearchReport&) {
  NoDocument();
}
bool TxFileNil::ReplaceAll(StringView, StringView, bool, bool, bool, TxEditorReplaceReport&) { NoDocument(); }
bool TxFileNil::ReplaceRest(StringView, StringView, bool, Integer, bool, bool, TxEditorReplaceReport&) { NoDocument(); }
void TxFileNil::ClearAllBookmarks() { NoDocument(); }
void TxFileNil::CreateBookmark(Integer) { NoDocument(); }
void TxFileNil::GoToBookmark(Integer) { NoDocument(); }
void TxFileNil::GoToBeginOfCurrentElement() { NoDocument(); }
void TxFileNil::GoToEndOfCurrentElement() { NoDocument(); }
void TxFileNil::SelectCurrentElement() { NoDocument(); }
void TxFileNil::SelectElementByXMLAddressWithText(const Ref<IyXMLAddress>&) { NoDocument(); }
bool TxFileNil::CanAssociateDTDOrSchema() { return false; }
void TxFileNil::AssociateDTDOrSchema() { NoDocument(); }
bool TxFileNil::CanGenerateSampleXMLFromDTD() { return false; }
void TxFileNil::GenerateSampleXMLFromDTD() { NoDocument(); }
bool TxFileNil::CanGenerateSampleXMLFromRelaxNCSchema() { return false; }
void TxFileNil::GenerateSampleXMLFromRelaxNCSchema() { NoDocument(); }
bool TxFileNil::CanGenerateSampleXMLFromRelaxNGSchema() { return false; }
void TxFileNil::GenerateSampleXMLFromRelaxNGSchema() { NoDocument(); }
bool TxFileNil::CanGenerateSampleXMLFromXMLSchema() { return false; }
void TxFileNil::GenerateSampleXMLFromXMLSchema() { NoDocument(); }
bool TxFileNil::CanGenerate() { return false; }
void TxFileNil::Generate(StringView, StringView) { NoDocument(); }
bool TxFileNil::CanGenerateDTD() { return false; }
void TxFileNil::GenerateDTD() { NoDocument(); }
bool TxFileNil::CanGenerateRelaxNCSchema() { return false; }
void TxFileNil::GenerateRelaxNCSchema() { NoDocument(); }
bool TxFileNil::CanGenerateRelaxNGSchema() { return false; }
void TxFileNil::GenerateRelaxNGSchema() { NoDocument(); }
bool TxFileNil::CanGenerateXMLSchema() { return false; }
void TxFileNil::GenerateXMLSchema() { NoDocument(); }
bool TxFileNil::CanLearnXMLStructure() { return false; }
void TxFileNil::LearnXMLStructure() { NoDocument(); }
bool TxFileNil::getIsActive() { return false; }
// The one setter here that does nothing instead of raising; getIsActive still answers false after
// setIsActive(true).
void TxFileNil::setIsActive(bool) {}
bool TxFileNil::getIsFocused() { return false; }
bool TxFileNil::getIsBinary() { return false; }
bool TxFileNil::getIsReadOnly() { return false; }
// From here to the indent width the getters raise just as the setters do, so no made-up default
// can be mistaken for a document's option. Code that shows options has to make sure there is a
// document before it reads them.
TxIndentationOptions TxFileNil::getIndentationOptions() { NoDocument(); }
void TxFileNil::setIndentationOptions(TxIndentationOptions) { NoDocument(); }
TxMarginOptions TxFileNil::getMarginOptions() { NoDocument(); }
void TxFileNil::setMarginOptions(TxMarginOptions) { NoDocument(); }
TxTextOptions TxFileNil::getTextOptions() { NoDocument(); }
void TxFileNil::setTextOptions(TxTextOptions) { NoDocument(); }
TxXMLCompletionOptions TxFileNil::getXMLCompletionOptions() { NoDocument(); }
void TxFileNil::setXMLCompletionOptions(TxXMLCompletionOptions) { NoDocument(); }
TyXMLFormattingOptions TxFileNil::getXMLFormattingOptions() { NoDocument(); }
void TxFileNil::setXMLFormattingOptions(TyXMLFormattingOptions) { NoDocument(); }
String TxFileNil::getXMLFormattingTextDefault() { NoDocument(); }
void TxFileNil::setXMLFormattingTextDefault(StringView) { NoDocument(); }
String TxFileNil::getXMLFormattingTextPreserve() { NoDocument(); }
void TxFileNil::setXMLFormattingTextPreserve(StringView) { NoDocument(); }
TyXMLLayoutOptions TxFileNil::getXMLLayoutOptions() { NoDocument(); }
void TxFileNil::setXMLLayoutOptions(TyXMLLayoutOptions) { NoDocument(); }
// This and the error bar's getter are yes/no questions too, but they count as options and raise,
// unlike getIsActive, getIsFocused, getIsBinary and getIsReadOnly above.
bool TxFileNil::getIsXMLElementNavigatorVisible() { NoDocument(); }
void TxFileNil::setIsXMLElementNavigatorVisible(bool) { NoDocument(); }
bool TxFileNil::getIsXMLErrorBarVisible() { NoDocument(); }
void TxFileNil::setIsXMLErrorBarVisible(bool) { NoDocument(); }
bool TxFileNil::getIndentUsingSpaces() { NoDocument(); }
void TxFileNil::setIndentUsingSpaces(bool) { NoDocument(); }
Integer TxFileNil::getIndentWidth() { NoDocument(); }
void TxFileNil::setIndentWidth(Integer) { NoDocument(); }
// The enabling queries for the commands further up. Each has to stay false as long as its command
// raises: a true from CanSave, for example, would lead a caller straight into the exception of
// Save.
bool TxFileNil::CanReloadFromStream() { return false; }
bool TxFileNil::CanReloadFromURL() { return false; }
bool TxFileNil::CanSave() { return false; }
bool TxFileNil::CanSaveToAnyPath() { return false; }
bool TxFileNil::CanSaveToAnyURL() { return false; }
bool TxFileNil::CanClose() { return false; }
bool TxFileNil::CanFollowHyperlink() { return false; }
bool TxFileNil::CanPrint() { return false; }
bool TxFileNil::CanCopyPathToClipboard() { return false; }
bool TxFileNil::CanCopyURLToClipboard() { return false; }
bool TxFileNil::CanCopyXPath() { return false; }
bool TxFileNil::CanPreviewInDefaultBrowser() { return false; }
bool TxFileNil::CanFindAnyText() { return false; }
bool TxFileNil::CanFindPreviousText() { return false; }
bool TxFileNil::CanFindNextText() { return false; }
bool TxFileNil::CanGoToAnyLine() { return false; }
bool TxFileNil::CanSearchAndReplaceAnyText() { return false; }
// A query on its own: IxFile declares no command that goes with it.
bool TxFileNil::CanScanForDTDsXSDs() { return false; }
bool TxFileNil::CanClearAllBookmarks() { return false; }
// The bookmark number is not looked at, so no range check is needed here or in CanGoToBookmark.
bool TxFileNil::CanCreateBookmark(Integer) { return false; }
bool TxFileNil::CanGoToBookmark(Integer) { return false; }
bool TxFileNil::CanGoToBeginOfCurrentElement() { return false; }
bool TxFileNil::CanGoToEndOfCurrentElement() { return false; }
bool TxFileNil::CanSelectCurrentElement() { return false; }
bool TxFileNil::CanSelectElementByXMLAddressWithText() { return false; }
// The only text with content: the short caption is an empty string and the status an empty array,
// so a caller that indexes the status has to check its length.
String TxFileNil::getCaptionLong() { return u"Files"; }
String TxFileNil::getCaptionShortUSER() { return {}; }
TyArrayOfString TxFileNil::getStatus() { return {}; }
// The four part getters answer nil without raising, so callers must test the pointer before they
// use it. This also gives them a way to ask for a part without handling the exception.
TxEditor* TxFileNil::getEditor() { return nullptr; }
TyXMLElementNavigator* TxFileNil::getXMLElementNavigator() { return nullptr; }
TyXMLErrorBar* TxFileNil::getXMLErrorBar() { return nullptr; }
TPageW* TxFileNil::getPage() { return nullptr; }

// Editing and refactoring.
bool TxFileNil::CanCommentSelection() { return false; }
// From here on each query stands directly before its command, and a new pair should keep both
// halves in step: the query false, the command raising.
void TxFileNil::CommentSelection() { NoDocument(); }
bool TxFileNil::CanUncommentSelection() { return false; }
void TxFileNil::UncommentSelection() { NoDocument(); }
bool TxFileNil::CanSurroundWithElementTags() { return false; }
void TxFileNil::SurroundWithElementTags() { NoDocument(); }
bool TxFileNil::CanRemoveElementTags() { return false; }
void TxFileNil::RemoveElementTags() { NoDocument(); }
bool TxFileNil::CanJoinElements() { return false; }
void TxFileNil::JoinElements() { NoDocument(); }
bool TxFileNil::CanSplitElement() { return false; }
void TxFileNil::SplitElement() { NoDocument(); }
bool TxFileNil::CanDeleteAttributes() { return false; }
void TxFileNil::DeleteAttributes() { NoDocument(); }
bool TxFileNil::CanDeleteAttribute() { return false; }
void TxFileNil::DeleteAttribute() { NoDocument(); }
bool TxFileNil::CanRenameElements() { return false; }
void TxFileNil::RenameElements() { NoDocument(); }
bool TxFileNil::CanRenameNamespacePrefix() { return false; }
void TxFileNil::RenameNamespacePrefix() { NoDocument(); }
bool TxFileNil::CanCopyTextInSelection() { return false; }
void TxFileNil::CopyTextInSelection() { NoDocument(); }
bool TxFileNil::CanDeleteTextInSelection() { return false; }
void TxFileNil::DeleteTextInSelection() { NoDocument(); }
bool TxFileNil::CanLowercaseTextInSelection() { return false; }
void TxFileNil::LowercaseTextInSelection() { NoDocument(); }
bool TxFileNil::CanUppercaseTextInSelection() { return false; }
void TxFileNil::UppercaseTextInSelection() { NoDocument(); }
bool TxFileNil::CanFormatDocument() { return false; }
void TxFileNil::FormatDocument() { NoDocument(); }
bool TxFileNil::CanSmartIndentDocument() { return false; }
void TxFileNil::SmartIndentDocument() { NoDocument(); }
bool TxFileNil::CanSmartIndentSelectedLines() { return false; }
void TxFileNil::SmartIndentSelectedLines() { NoDocument(); }
bool TxFileNil::CanSnippet() { return false; }
void TxFileNil::Snippet(StringView) { NoDocument(); }
// Both arguments are ignored: no combination of operation and selection is enabled.
bool TxFileNil::CanExecuteFoldingService(TyFoldingOperation, TyFoldingSelection) { return false; }
void TxFileNil::ExecuteFoldingService(TyFoldingOperation, TyFoldingSelection) { NoDocument(); }
bool TxFileNil::CanZoomIn() { return false; }
void TxFileNil::ZoomIn() { NoDocument(); }
bool TxFileNil::CanZoomOut() { return false; }
void TxFileNil::ZoomOut() { NoDocument(); }
bool TxFileNil::CanResetZoom() { return false; }
void TxFileNil::ResetZoom() { NoDocument(); }

// Replaces whatever was installed before; passing nil withdraws the command object.
void SetFilesInstance(const Ref<IxFiles>& Files) { GFilesInstance = Files; }

// Can answer nil, unlike MakeFile and FileNil, so callers have to test the result before they call
// through it.
Ref<IxFiles> FilesInstance() { return GFilesInstance; }

// Taken by value and moved, so what the function has captured is not copied a second time. An
// empty function takes the factory away again, after which MakeFile answers the null document for
// every page.
void SetFileFactory(TxFileFactory Factory) { GFileFactory = std::move(Factory); }

Ref<IxFile> MakeFile(const Ref<IxFiles>& Files, TPageW* Page) {
  // The factory is never called for a nil page, and the test of GFileFactory matters because
  // calling an empty std::function throws std::bad_function_call. Files is not tested and reaches
  // the factory as it is, even when nil.
  if (Page == nullptr || !GFileFactory) return FileNil();
  Ref<IxFile> File = GFileFactory(Files, Page);
  // A factory may decline a page by answering nil; that too becomes the null document, so callers
  // need no nil test.
  return File != nullptr ? File : FileNil();
}

Ref<IxFile> FileNil() {
  // Made on the first call and shared from then on, so every caller gets the same object and it
  // must not hold anything that belongs to one caller. It can only be made while TxFileNil
  // overrides every pure virtual member of IxFile: a member added there needs its answer here as
  // well.
  static const Ref<IxFile> Nil = New<TxFileNil>();
  return Nil;
}
