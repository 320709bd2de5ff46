// The editor's accessors that read its state, which is kept in its
// private part (Editor/EditorPrivate_xT.h): out of line, so that callers
// include only the editor's interface. Plain calls, nothing made per access.
#include "Editor/EditorPrivate_xT.h"

Ref<IyDropTarget> TxEditor::getDropTarget() const { return _Private->_DropTarget; }

// The lock is a flag and not a counter: after two calls here, a single LeaveLockFocus already ends
// it.
void TxEditor::EnterLockFocus() { _Private->_LockFocus = true; }

void TxEditor::LeaveLockFocus() { _Private->_LockFocus = false; }

Integer TxEditor::getCharHeight() const { return _Private->_CharHeight; }

Integer TxEditor::getCharWidth() const { return _Private->_CharWidth; }

Int64 TxEditor::getCanvasChanges() const { return _Private->_CanvasChanges; }

Integer TxEditor::getTabWidth() { return _Private->_TabWidth; }

// A set of bits, tested with TextOptionBit: toTextWrap decides in UpdateNonVisualHighlighter
// whether rows are measured on the canvas or a shown line counts as one row.
TxTextOptions TxEditor::getTextOptions() { return _Private->_TextOptions; }

bool TxEditor::getIndentUsingSpaces() const { return _Private->_IndentUsingSpaces; }

// Like the other setters here, this one only stores the value: it neither repaints nor rescans nor
// rebuilds the tools, so a caller that needs the change to show has to start that itself.
void TxEditor::setIndentUsingSpaces(bool V) { _Private->_IndentUsingSpaces = V; }

Integer TxEditor::getIndentWidth() const { return _Private->_IndentWidth; }

void TxEditor::setIndentWidth(Integer V) { _Private->_IndentWidth = V; }

bool TxEditor::getOverwrite() const { return _Private->_Overwrite; }

void TxEditor::setOverwrite(bool V) { _Private->_Overwrite = V; }

bool TxEditor::getAutoShortCuts() const { return _Private->_AutoShortCuts; }

void TxEditor::setAutoShortCuts(bool V) { _Private->_AutoShortCuts = V; }

bool TxEditor::getHideHotHighlight() const { return _Private->_HideHotHighlight; }

void TxEditor::setHideHotHighlight(bool V) { _Private->_HideHotHighlight = V; }

bool TxEditor::getHideSelection() const { return _Private->_HideSelection; }

void TxEditor::setHideSelection(bool V) { _Private->_HideSelection = V; }

bool TxEditor::getAlwaysUseFocusedSelectionColor() const { return _Private->_AlwaysUseFocusedSelectionColor; }

void TxEditor::setAlwaysUseFocusedSelectionColor(bool V) { _Private->_AlwaysUseFocusedSelectionColor = V; }

uint8_t TxEditor::getHighlightingOptions() const { return _Private->_HighlightingOptions; }

// CreateLineColoring hands the hoHighlightText bit to the plain text colouring as a constructor
// argument, so storing new bits does not by itself reach a colouring already installed;
// InstallTools makes a new one.
void TxEditor::setHighlightingOptions(uint8_t V) { _Private->_HighlightingOptions = V; }

uint8_t TxEditor::getMarginOptions() const { return _Private->_MarginOptions; }

TyXMLFormattingOptions TxEditor::getXMLFormattingOptions() const { return _Private->_XMLFormattingOptions; }

void TxEditor::setXMLFormattingOptions(TyXMLFormattingOptions V) { _Private->_XMLFormattingOptions = V; }

TyXMLLayoutOptions TxEditor::getXMLLayoutOptions() const { return _Private->_XMLLayoutOptions; }

void TxEditor::setXMLLayoutOptions(TyXMLLayoutOptions V) { _Private->_XMLLayoutOptions = V; }

// Clears only the mark: the detected width and the choice of spaces keep their old values, so they
// mean something only while getAutoIndentDetected is true.
void TxEditor::ForgetAutoDetectedIndentation() { _Private->_AutoIndentDetected = false; }

bool TxEditor::getAutoIndentDetected() const { return _Private->_AutoIndentDetected; }

bool TxEditor::getAutoIndentUsingSpaces() const { return _Private->_AutoIndentUsingSpaces; }

Integer TxEditor::getAutoIndentWidth() const { return _Private->_AutoIndentWidth; }

// InstallTools passes bit 0 to ChooseFiletypeTools, so a change of that bit affects the choice of
// tools at the next InstallTools.
uint16_t TxEditor::getXMLCompletionOptions() const { return _Private->_XMLCompletionOptions; }

uint8_t TxEditor::getIndentationOptions() const { return _Private->_IndentationOptions; }

void TxEditor::setIndentationOptions(uint8_t Options) { _Private->_IndentationOptions = Options; }

void TxEditor::setPreloadSyntax(bool PreloadSyntax) { _Private->_PreloadSyntax = PreloadSyntax; }

// True from the time UpdateNonVisualHighlighter puts off the scan of a large XML document until
// FinishPendingScan has summed the deltas. Meanwhile the scanner states are current only up to
// getScannedLine and the total delta is not yet that of the whole text; call EnsureScanned before
// reading a later line's state.
bool TxEditor::getScanPending() const { return _Private->_ScanPending; }

// Gives the held object without taking a reference, so the result must not outlive the editor's
// hold on the list, and the list must already be set.
IxTextListRD& TxEditor::TextListHeld() const { return *_Private->_TextList; }

IxTextItems& TxEditor::TextItemsHeld() const { return *_Private->_TextItems; }

bool TxEditor::getFocused() const { return _Private->_Focused; }

bool TxEditor::getEnabled() const { return _Private->_Enabled; }

// Point is written only when a position is known; on false it keeps what the caller put there.
bool TxEditor::getLastMousePosition(TPoint& Point) const {
  if (!_Private->_MouseKnown) return false;
  Point = TPoint{_Private->_MouseX, _Private->_MouseY};
  return true;
}

Integer TxEditor::getInvalidateCount() const { return _Private->_InvalidateCount; }

TxEditor::TyGuideWidths* TxEditor::getGuideWidths() { return _Private->_GuideWidths; }

Int64 TxEditor::getGuideLinesDrawn() const { return _Private->_GuideLinesDrawn; }

Int64 TxEditor::getGutterLinesDrawn() const { return _Private->_GutterLinesDrawn; }

Int64 TxEditor::getGutterCellsDrawn() const { return _Private->_GutterCellsDrawn; }

Int64 TxEditor::getRowsPaintedInPart() const { return _Private->_RowsPaintedInPart; }

bool TxEditor::getIsHyperlinksVisible() const { return _Private->_IsHyperlinksVisible; }

void TxEditor::setIsHyperlinksVisible(bool Visible) { _Private->_IsHyperlinksVisible = Visible; }

String TxEditor::getXMLFormattingTextDefault() const { return _Private->_XMLFormattingTextDefault; }

void TxEditor::setXMLFormattingTextDefault(StringView V) { _Private->_XMLFormattingTextDefault = String(V); }

String TxEditor::getXMLFormattingTextPreserve() const { return _Private->_XMLFormattingTextPreserve; }

void TxEditor::setXMLFormattingTextPreserve(StringView V) { _Private->_XMLFormattingTextPreserve = String(V); }

// Can be null: InstallTools tests the same field before it invalidates the window.
TyWindowHandle TxEditor::getScrollWindow() { return _Private->_Window; }

// Without a window handle the stored width answers, so measuring works before the window exists.
// The call names TxControl because an unqualified one would call this method again without end.
Integer TxEditor::getClientWidth() { return HandleAllocated() ? TxControl::getClientWidth() : _Private->_ClientWidth; }

Integer TxEditor::getClientHeight() {
  return HandleAllocated() ? TxControl::getClientHeight() : _Private->_ClientHeight;
}
