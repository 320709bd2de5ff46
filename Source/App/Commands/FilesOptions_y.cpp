// The editor defaults and the workspace options.
#include "App/Commands/Files_y.h"

TxIndentationOptions TxFiles::getIndentationOptions() { return _IndentationOptions; }
void TxFiles::setIndentationOptions(TxIndentationOptions Value) { _IndentationOptions = Value; }
TxMarginOptions TxFiles::getMarginOptions() { return _MarginOptions; }
void TxFiles::setMarginOptions(TxMarginOptions Value) { _MarginOptions = Value; }
TxTextOptions TxFiles::getTextOptions() { return _TextOptions; }
void TxFiles::setTextOptions(TxTextOptions Value) { _TextOptions = Value; }
TxWorkspaceOptions TxFiles::getWorkspaceOptions() { return _WorkspaceOptions; }
void TxFiles::setWorkspaceOptions(TxWorkspaceOptions Value) { _WorkspaceOptions = Value; }
TxXMLCompletionOptions TxFiles::getXMLCompletionOptions() { return _XMLCompletionOptions; }
void TxFiles::setXMLCompletionOptions(TxXMLCompletionOptions Value) { _XMLCompletionOptions = Value; }
TyXMLFormattingOptions TxFiles::getXMLFormattingOptions() { return _XMLFormattingOptions; }
void TxFiles::setXMLFormattingOptions(TyXMLFormattingOptions Value) { _XMLFormattingOptions = Value; }
String TxFiles::getXMLFormattingTextDefault() { return _XMLFormattingTextDefault; }
void TxFiles::setXMLFormattingTextDefault(StringView Value) { _XMLFormattingTextDefault = Value; }
String TxFiles::getXMLFormattingTextPreserve() { return _XMLFormattingTextPreserve; }
void TxFiles::setXMLFormattingTextPreserve(StringView Value) { _XMLFormattingTextPreserve = Value; }
TyXMLLayoutOptions TxFiles::getXMLLayoutOptions() { return _XMLLayoutOptions; }
void TxFiles::setXMLLayoutOptions(TyXMLLayoutOptions Value) { _XMLLayoutOptions = Value; }
bool TxFiles::getIsXMLElementNavigatorVisible() { return _IsXMLElementNavigatorVisible; }
void TxFiles::setIsXMLElementNavigatorVisible(bool Value) { _IsXMLElementNavigatorVisible = Value; }
bool TxFiles::getIsXMLErrorBarVisible() { return _IsXMLErrorBarVisible; }
void TxFiles::setIsXMLErrorBarVisible(bool Value) { _IsXMLErrorBarVisible = Value; }
bool TxFiles::getIndentUsingSpaces() { return _IndentUsingSpaces; }
void TxFiles::setIndentUsingSpaces(bool Value) { _IndentUsingSpaces = Value; }
Integer TxFiles::getIndentWidth() { return _IndentWidth; }
void TxFiles::setIndentWidth(Integer Value) { _IndentWidth = Value; }
