// State, options, enabling queries, captions and status.
#include "App/Commands/File_y.h"

#include "App/Commands/Files_y.h"
#include "App/Commands/FileTexts_y.h"
#include "Controls/Widgets/PageControlW_y.h"
#include "Editor/Editor_xT.h"
#include "Editor/EditorCMD_xT.h"
#include "Editor/EditorHyperlinks_xT.h"
#include "System/Exceptions_y.h"
#include "Text/Encodings_y.h"
#include "ToolWindows/Editor/EditorToolWindow_y.h"
#include "XML/Filetype_y.h"
#include "XML/XMLFootprint_y.h"
#include "XMLViews/XMLElementNavigator_y.h"
#include "XMLViews/XMLErrorBar_y.h"

namespace {

// The unit name reported with a failed check of a page's children.
constexpr StringView ThisUnit = u"App\\Command_xT";

// The page's child at Index, checked to be a T.
template <class T>
T* PageChild(TPageW* Page, Integer Index, Integer Line) {
  // Counts are checked before the index is used: index 2 needs at least three children. A missing
  // child and one of the wrong class both report the Line given, which tells the accessors apart.
  if (Page == nullptr || Page->ControlCount() <= Index) RaiseAssertion(ThisUnit, Line);
  T* Child = dynamic_cast<T*>(Page->Controls(Index));
  if (Child == nullptr) RaiseAssertion(ThisUnit, Line);
  return Child;
}

}  // namespace

// The first character decides the kind. Four spaces give the plural text with 4, a leading tab
// gives the text for one tab whatever follows, and one space has a text of its own.
String IndentationStatusText(StringView Indentation) {
  if (Indentation.empty() || Indentation.front() != u' ') {
    // An indentation of no characters is spaces of width 0 (tabs always
    // give one tab).
    return LoadResString(Indentation.empty() ? rsStatusNoSpaces : rsStatusOneTab);
  }
  if (Indentation.size() == 1) return LoadResString(rsStatusOneSpace);
  return FormatText(LoadResString(rsStatusSpaces), {static_cast<Integer>(Indentation.size())});
}

// The entries are read by position. A text document gives nine, a binary one a single entry, so a
// user of the array has to allow for both lengths.
TyArrayOfString TxFile::getStatus() {
  TxEditor* E = getEditor();
  const Ref<IyFiletype> Filetype = E->getMarkupDocument()->getFiletype();
  // Returns before the encoding, indentation and cursor are asked for, as these are reported for
  // text alone.
  if (Filetype->getID() == idBinary) return {LoadResString(rsStatusBinary)};
  const Ref<IyEncoding> Encoding = Filetype->getEncoding();
  // The marks are added in this order, so an unsupported encoding named "X" with a byte order mark
  // reads "X (BOM)?".
  String EncodingText = Encoding->getName();
  if (Filetype->getBOM()) EncodingText += u" (BOM)";
  if (!Encoding->getSupported()) EncodingText += u"?";
  // States that do not apply, such as not modified, give an empty string instead of being left
  // out; otherwise the entries after them would move.
  return {FormatText(u"%d:%d", {E->getLine(), E->getLinepos()}),
          E->getCharacterCodeUnderCursor(),
          E->getIsDirty() ? LoadResString(rsStatusModified) : String(),
          LoadResString(E->getOverwrite() ? rsStatusOverwrite : rsStatusInsert),
          EncodingText,
          IndentationStatusText(E->getIndentation()),
          E->getPlatform(),
          Filetype->getDisplayNameLong(LoadResText(u"defined by")),
          E->getPanic() ? String(u"!") : String()};
}

// The page and its parts

// A command object whose page has gone (closed, reloaded) has no editor:
// the groups' list of the moment may still hold it and ask.
TxEditor* TxFile::getEditor() { return _Page == nullptr ? nullptr : PageChild<TxEditor>(_Page, 0, 66); }
// The children have fixed places: editor 0, navigator 1, error bar 2. Inserting a control before
// them would break these accessors. Unlike getEditor(), this one and the next raise the assertion
// when the page is null.
TyXMLElementNavigator* TxFile::getXMLElementNavigator() { return PageChild<TyXMLElementNavigator>(_Page, 1, 68); }
TyXMLErrorBar* TxFile::getXMLErrorBar() { return PageChild<TyXMLErrorBar>(_Page, 2, 70); }
TPageW* TxFile::getPage() { return _Page; }

// State

bool TxFile::getIsActive() { return _Page->getIsActivePage(); }
void TxFile::setIsActive(bool) { _Page->getPageControl()->setActivePage(_Page); }
// From here on most accessors use the editor without a null test, so they must be called while the
// page exists.
bool TxFile::getIsFocused() { return getEditor()->Focused(); }
bool TxFile::getIsBinary() { return getEditor()->getIsBinary(); }
bool TxFile::getIsReadOnly() { return getEditor()->getIsReadOnly(); }
String TxFile::getCaptionLong() { return getEditor()->getCaptionLong(); }
String TxFile::getCaptionShortUSER() { return getEditor()->getCaptionShortUSER(); }

// The per-document options

TxIndentationOptions TxFile::getIndentationOptions() { return getEditor()->getIndentationOptions(); }
// The options live in the editor. This object keeps no copy, so a change made directly in the
// editor shows up in the getters at once.
void TxFile::setIndentationOptions(TxIndentationOptions Value) { getEditor()->setIndentationOptions(Value); }
TxMarginOptions TxFile::getMarginOptions() { return getEditor()->getMarginOptions(); }
void TxFile::setMarginOptions(TxMarginOptions Value) { getEditor()->setMarginOptions(Value); }
TxTextOptions TxFile::getTextOptions() { return getEditor()->getTextOptions(); }
void TxFile::setTextOptions(TxTextOptions Value) { getEditor()->setTextOptions(Value); }
TxXMLCompletionOptions TxFile::getXMLCompletionOptions() { return getEditor()->getXMLCompletionOptions(); }
void TxFile::setXMLCompletionOptions(TxXMLCompletionOptions Value) { getEditor()->setXMLCompletionOptions(Value); }
TyXMLFormattingOptions TxFile::getXMLFormattingOptions() { return getEditor()->getXMLFormattingOptions(); }
void TxFile::setXMLFormattingOptions(TyXMLFormattingOptions Value) { getEditor()->setXMLFormattingOptions(Value); }
String TxFile::getXMLFormattingTextDefault() { return getEditor()->getXMLFormattingTextDefault(); }
void TxFile::setXMLFormattingTextDefault(StringView Value) { getEditor()->setXMLFormattingTextDefault(Value); }
String TxFile::getXMLFormattingTextPreserve() { return getEditor()->getXMLFormattingTextPreserve(); }
void TxFile::setXMLFormattingTextPreserve(StringView Value) { getEditor()->setXMLFormattingTextPreserve(Value); }
TyXMLLayoutOptions TxFile::getXMLLayoutOptions() { return getEditor()->getXMLLayoutOptions(); }
void TxFile::setXMLLayoutOptions(TyXMLLayoutOptions Value) { getEditor()->setXMLLayoutOptions(Value); }
bool TxFile::getIsXMLElementNavigatorVisible() { return getXMLElementNavigator()->Visible(); }
// Showing is a request: for a document that is not XML, true hides the navigator too, and the
// getter then gives false.
void TxFile::setIsXMLElementNavigatorVisible(bool Value) {
  getXMLElementNavigator()->SetVisible(Value && getEditor()->getFiletypeID() == idXML);
}
bool TxFile::getIsXMLErrorBarVisible() { return getXMLErrorBar()->Visible(); }
// As with the navigator, true takes effect just when the editor can validate automatically.
void TxFile::setIsXMLErrorBarVisible(bool Value) {
  getXMLErrorBar()->SetVisible(Value && getEditor()->getCanAutomaticValidate());
}
bool TxFile::getIndentUsingSpaces() { return getEditor()->getIndentUsingSpaces(); }
void TxFile::setIndentUsingSpaces(bool Value) { getEditor()->setIndentUsingSpaces(Value); }
Integer TxFile::getIndentWidth() { return getEditor()->getIndentWidth(); }
void TxFile::setIndentWidth(Integer Value) {
  TxEditor* E = getEditor();
  E->setIndentWidth(Value);
  // The tab width follows the indent width as read back, not Value, so the two agree even if the
  // editor adjusted the number it was given.
  E->setTabWidth(E->getIndentWidth());
}

// Takes a snapshot of this page's options for use on another page, as the sample command does.
// Visibility is what the controls show now, not what was once requested, and the page needs all
// three children in place.
void TxFile::GetPageOptions(TyEditorPageOptions& O) {
  O.IsXMLElementNavigatorVisible = getIsXMLElementNavigatorVisible();
  O.IsXMLErrorBarVisible = getIsXMLErrorBarVisible();
  O.IndentationOptions = getIndentationOptions();
  O.MarginOptions = getMarginOptions();
  O.TextOptions = getTextOptions();
  O.XMLCompletionOptions = getXMLCompletionOptions();
  O.XMLFormattingOptions = getXMLFormattingOptions();
  O.XMLFormattingTextDefault = getXMLFormattingTextDefault();
  O.XMLFormattingTextPreserve = getXMLFormattingTextPreserve();
  O.XMLLayoutOptions = getXMLLayoutOptions();
  O.IndentUsingSpaces = getIndentUsingSpaces();
  O.IndentWidth = getIndentWidth();
}

// The enabling queries of the document services

bool TxFile::CanReloadFromStream() { return true; }
// An untitled document has no file to read again.
bool TxFile::CanReloadFromURL() { return !getIsBinary() && !getEditor()->getIsUntitled(); }
// An untitled document can be saved even without changes, since it has no file yet. One with a
// file needs changes: opened and left alone, it gives false.
bool TxFile::CanSave() {
  TxEditor* E = getEditor();
  return !E->getIsBinary() && (E->getIsUntitled() || E->getIsDirty());
}
// Changes are not required here, unlike in CanSave, because an unmodified document can be written
// to another place.
bool TxFile::CanSaveToAnyPath() { return !getIsBinary(); }
bool TxFile::CanSaveToAnyURL() { return !getIsBinary(); }
bool TxFile::CanPrint() { return !getIsBinary(); }
bool TxFile::CanClose() { return true; }
bool TxFile::CanFollowHyperlink() {
  // The detector FollowHyperlink uses: the window's when it installs one.
  // The actions ask this whenever the program is idle: a failure of the
  // detection is no link, never a message (a message would be shown again
  // at the next idle moment, after its box closes).
  TxEditor* E = getEditor();
  // Receives the link's target. Detection may succeed without filling it in, so the result below
  // asks for both.
  Ref<IxObject> Target;
  try {
    // An installed hook replaces the editor's own detection completely; the two are not combined.
    // Both look at the cursor's present line and position.
    const bool Found = E->InputHooks.DetectHyperlink
                           ? E->InputHooks.DetectHyperlink(*E, E->getLine(), E->getLinepos(), &Target)
                           : EditorDetectHyperlink(*E, E->getLine(), E->getLinepos(), &Target);
    return Found && Target;
  } catch (const std::exception&) {
    return false;
  }
}
// The editor's answer comes as a variant and is converted, so the rule for when copying is
// possible stays with the editor's query.
bool TxFile::CanCopyPathToClipboard() {
  return VariantToBoolean(getEditor()->Query(TxEditorQuery::cmdCanCopyPathToClipboard));
}
bool TxFile::CanCopyURLToClipboard() {
  return VariantToBoolean(getEditor()->Query(TxEditorQuery::cmdCanCopyURLToClipboard));
}
bool TxFile::CanCopyXPath() { return getEditor()->getCanCopyXPath(); }
bool TxFile::CanPreviewInDefaultBrowser() {
  TxEditor* E = getEditor();
  // Other kinds of file are ruled out before the footprint is asked for.
  if (E->getFiletypeID() != idXML) return false;
  const Ref<IyXMLFootprint> XML = E->getMarkupDocument()->getFiletype()->getAsXML();
  // The preview needs a stylesheet named by the document, so XML without one gives false, as does
  // a filetype without a footprint.
  return XML != nullptr && !XML->getXMLStylesheet().empty();
}
bool TxFile::CanScanForDTDsXSDs() { return true; }
