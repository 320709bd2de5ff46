// State, options, enabling queries, captions and status.
#include "App/Commands/File_y.h"

#include "ToolWindows/Editor/EditorToolWindow_y.h"
#include "Windows/Controls/PageControlW_y.h"
#include "Windows/Editor/Editor_xT.h"

bool TxFile::getIsActive() { return _Page->getIsActivePage(); }
void TxFile::setIsActive(bool Value) {
  (void)Value;
  _Page->getPageControl()->setActivePage(_Page);
}
bool TxFile::getIsFocused() { return false; }
bool TxFile::getIsBinary() { return false; }
bool TxFile::getIsReadOnly() { return false; }
TxIndentationOptions TxFile::getIndentationOptions() { return {}; }
void TxFile::setIndentationOptions(TxIndentationOptions) {}
TxMarginOptions TxFile::getMarginOptions() { return {}; }
void TxFile::setMarginOptions(TxMarginOptions) {}
TxTextOptions TxFile::getTextOptions() { return {}; }
void TxFile::setTextOptions(TxTextOptions) {}
TxXMLCompletionOptions TxFile::getXMLCompletionOptions() { return {}; }
void TxFile::setXMLCompletionOptions(TxXMLCompletionOptions) {}
TyXMLFormattingOptions TxFile::getXMLFormattingOptions() { return {}; }
void TxFile::setXMLFormattingOptions(TyXMLFormattingOptions) {}
String TxFile::getXMLFormattingTextDefault() { return {}; }
void TxFile::setXMLFormattingTextDefault(StringView) {}
String TxFile::getXMLFormattingTextPreserve() { return {}; }
void TxFile::setXMLFormattingTextPreserve(StringView) {}
TyXMLLayoutOptions TxFile::getXMLLayoutOptions() { return {}; }
void TxFile::setXMLLayoutOptions(TyXMLLayoutOptions) {}
bool TxFile::getIsXMLElementNavigatorVisible() { return false; }
void TxFile::setIsXMLElementNavigatorVisible(bool) {}
bool TxFile::getIsXMLErrorBarVisible() { return false; }
void TxFile::setIsXMLErrorBarVisible(bool) {}
bool TxFile::getIndentUsingSpaces() { return false; }
void TxFile::setIndentUsingSpaces(bool) {}
Integer TxFile::getIndentWidth() { return {}; }
void TxFile::setIndentWidth(Integer) {}
bool TxFile::CanReloadFromStream() { return false; }
bool TxFile::CanReloadFromURL() { return false; }
bool TxFile::CanSave() { return false; }
bool TxFile::CanSaveToAnyPath() { return false; }
bool TxFile::CanSaveToAnyURL() { return false; }
bool TxFile::CanClose() { return false; }
bool TxFile::CanFollowHyperlink() { return false; }
bool TxFile::CanPrint() { return false; }
bool TxFile::CanCopyPathToClipboard() { return false; }
bool TxFile::CanCopyURLToClipboard() { return false; }
bool TxFile::CanCopyXPath() { return false; }
bool TxFile::CanPreviewInDefaultBrowser() { return false; }
bool TxFile::CanScanForDTDsXSDs() { return false; }
String TxFile::getCaptionLong() { return getEditor() != nullptr ? getEditor()->getCaptionLong() : String(); }
String TxFile::getCaptionShortUSER() { return getEditor() != nullptr ? getEditor()->getCaptionShortUSER() : String(); }
TyArrayOfString TxFile::getStatus() { return {}; }
TxEditor* TxFile::getEditor() { return EditorOnPage(_Page); }
TyXMLElementNavigator* TxFile::getXMLElementNavigator() { return {}; }
TyXMLErrorBar* TxFile::getXMLErrorBar() { return {}; }
TPageW* TxFile::getPage() { return _Page; }
