// Find, replace, markers and navigation.
#include "App/Commands/File_y.h"

#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/FindDialogs_y.h"
#include "Dialogs/GoToLineDialog_y.h"
#include "Editor/Editor_xT.h"
#include "XMLProcessor/XMLErrImprovers_y.h"

namespace {

// Only a direction of exactly 1 is forward.
TxSearchOptions SearchOptionsOf(bool CaseSensitive, Integer Direction, bool RegExpr, bool WholeWordOnly,
                                bool WrapAround) {
  // Starts with no option set. A case-sensitive search with direction 1 gives soCaseSensitive and
  // soForward; with direction 0 or -1 the soForward bit stays clear.
  TxSearchOptions O = 0;
  if (CaseSensitive) O |= soCaseSensitive;
  if (Direction == 1) O |= soForward;
  if (RegExpr) O |= soRegExpr;
  if (WholeWordOnly) O |= soWholeWord;
  if (WrapAround) O |= soWrapAround;
  return O;
}

}  // namespace

// The find and replace dialogs

void TxFile::TakeSelection(TyFindDialogBase* Dialog) { TakeFindTextFromSelection(*Dialog, *getEditor()); }

// The selection is handed over before the dialog is shown, so that it can appear with the search
// text in place. The result says that the command ran, not that a text was found.
bool TxFile::FindAnyText() {
  TxFindDialog* D = GetFindDialog();
  TakeSelection(D);
  D->Show();
  return true;
}

// Searches through the find dialog without showing it here, so the text held there is what counts.
// True is returned whatever the search brings.
bool TxFile::FindPreviousText() {
  TxFindDialog* D = GetFindDialog();
  TakeSelection(D);
  D->FindPreviousText();
  return true;
}

bool TxFile::FindNextText() {
  TxFindDialog* D = GetFindDialog();
  // Has to come before the search: CanFindNextText also allows the command when the find box is
  // empty but text is selected, and then the selection is the only source of a search text.
  TakeSelection(D);
  D->FindNextText();
  return true;
}

bool TxFile::GoToAnyLine() {
  GetGoToLineDialog()->Show();
  return true;
}

bool TxFile::SearchAndReplaceAnyText() {
  TxSearchReplaceDialog* D = GetSearchReplaceDialog();
  // TakeSelection accepts the common base class, so the replace dialog is filled in the same way
  // as the find dialog.
  TakeSelection(D);
  D->Show();
  return true;
}

namespace {

// True when the registry's dialog T is made and shown. Asking makes none:
// one not made yet is not shown, and the first update of the actions runs
// before the main window's first paint.
template <class T>
bool DialogShown() {
  // The slot is keyed by the exact type, so T must be the class under which the dialog is
  // registered; a base class would be a different key.
  const TForm* Dialog = FindDialogSlot(std::type_index(typeid(T)));
  return Dialog != nullptr && Dialog->Visible();
}

}  // namespace

// The find and replace dialogs exclude each other: this command is off while the replace dialog is
// shown, and CanSearchAndReplaceAnyText is off while the find dialog is. A find dialog already
// shown does not disable its own command.
bool TxFile::CanFindAnyText() { return !getIsBinary() && !DialogShown<TxSearchReplaceDialog>(); }

// Direction plays no part in the rule: both commands need only a text to look for.
bool TxFile::CanFindPreviousText() { return CanFindNextText(); }

// A find dialog not made yet has an empty box (its history fills only the
// list), so asking makes none: the first update of the actions runs before
// the main window's first paint.
bool TxFile::CanFindNextText() {
  // The cast relies on the slot for this type holding a TxFindDialog. Visibility is not asked, so
  // a hidden dialog with "abc" in its box still enables the command; with no dialog made, the
  // selection alone decides.
  const auto* Dialog = static_cast<const TxFindDialog*>(FindDialogSlot(std::type_index(typeid(TxFindDialog))));
  return (Dialog != nullptr && !Dialog->FindWhat->getCurrentText().empty()) || !getEditor()->getSelectedTextIsEmpty();
}

bool TxFile::CanGoToAnyLine() { return !getIsBinary(); }

// Replacing changes the document, hence the read-only test that CanFindAnyText does not have.
bool TxFile::CanSearchAndReplaceAnyText() { return !getIsBinary() && !getIsReadOnly() && !DialogShown<TxFindDialog>(); }

// Search and replace

bool TxFile::CanSearch(StringView SearchWhat) { return !getIsBinary() && !SearchWhat.empty(); }

// The replacement is left unnamed because it does not matter here: an empty one is allowed, an
// empty search text is not.
bool TxFile::CanReplace(StringView SearchWhat, StringView) { return !getIsBinary() && !SearchWhat.empty(); }

bool TxFile::CanReplaceAll(StringView SearchWhat, StringView) { return !SearchWhat.empty(); }

bool TxFile::CanReplaceRest(StringView SearchWhat, StringView) { return !SearchWhat.empty(); }

// Packs the separate choices into one option set and leaves the search to the editor, which
// supplies both the result and the report.
bool TxFile::Search(StringView SearchWhat, bool CaseSensitive, Integer Direction, bool RegExpr, bool WholeWordOnly,
                    bool WrapAround, TxEditorSearchReport& Report) {
  return getEditor()->Search(SearchWhat, SearchOptionsOf(CaseSensitive, Direction, RegExpr, WholeWordOnly, WrapAround),
                             Report);
}

bool TxFile::Replace(StringView SearchWhat, StringView ReplaceWith, bool CaseSensitive, Integer Direction, bool RegExpr,
                     bool WholeWordOnly, bool WrapAround, TxEditorSearchReport& Report) {
  return getEditor()->Replace(SearchWhat, ReplaceWith,
                              SearchOptionsOf(CaseSensitive, Direction, RegExpr, WholeWordOnly, WrapAround), Report);
}

bool TxFile::ReplaceAll(StringView SearchWhat, StringView ReplaceWith, bool CaseSensitive, bool RegExpr,
                        bool WholeWordOnly, TxEditorReplaceReport& Report) {
  // Replace all has no direction: never forward, never wrapping.
  return getEditor()->ReplaceAll(SearchWhat, ReplaceWith,
                                 SearchOptionsOf(CaseSensitive, 0, RegExpr, WholeWordOnly, false), Report);
}

// Keeps the direction, because it decides which part of the document is the rest. Wrapping is
// fixed to false, since it would lead back into the part already passed.
bool TxFile::ReplaceRest(StringView SearchWhat, StringView ReplaceWith, bool CaseSensitive, Integer Direction,
                         bool RegExpr, bool WholeWordOnly, TxEditorReplaceReport& Report) {
  return getEditor()->ReplaceRest(SearchWhat, ReplaceWith,
                                  SearchOptionsOf(CaseSensitive, Direction, RegExpr, WholeWordOnly, false), Report);
}

// Element navigation and bookmarks

void TxFile::GoToBeginOfCurrentElement() { getEditor()->GoToBeginOfCurrentElement(); }
void TxFile::GoToEndOfCurrentElement() { getEditor()->GoToEndOfCurrentElement(); }
void TxFile::SelectCurrentElement() { getEditor()->SelectCurrentElement(); }
void TxFile::SelectElementByXMLAddressWithText(const Ref<IyXMLAddress>& XMLAddressWithText) {
  getEditor()->SelectElementByXMLAddressWithText(XMLAddressWithText);
}
// The queries are separate from the commands: a command here does not ask its query first, so a
// caller that needs the answer must ask beforehand.
bool TxFile::CanGoToBeginOfCurrentElement() { return getEditor()->getCanGoToBeginOfCurrentElement(); }
bool TxFile::CanGoToEndOfCurrentElement() { return getEditor()->getCanGoToEndOfCurrentElement(); }
bool TxFile::CanSelectCurrentElement() { return getEditor()->getCanSelectCurrentElement(); }
bool TxFile::CanSelectElementByXMLAddressWithText() { return getEditor()->getCanSelectElementByXMLAddressWithText(); }

void TxFile::ClearAllBookmarks() { getEditor()->ClearAllBookmarks(); }
void TxFile::CreateBookmark(Integer Bookmark) { getEditor()->CreateBookmark(Bookmark); }
void TxFile::GoToBookmark(Integer Bookmark) { getEditor()->GoToBookmark(Bookmark); }
bool TxFile::CanClearAllBookmarks() { return getEditor()->getCanClearAllBookmarks(); }
// The number goes to the editor unchanged, and the answer holds for that bookmark only, so ask
// with the number that will be created.
bool TxFile::CanCreateBookmark(Integer Bookmark) { return getEditor()->getCanCreateBookmark(Bookmark); }
bool TxFile::CanGoToBookmark(Integer Bookmark) { return getEditor()->getCanGoToBookmark(Bookmark); }

// Markers and the file type

void TxFile::CreateMarker(const Ref<IyXMLLocation>& Location, bool Visible, const Ref<IyXMLErr>& XMLErr,
                          Ref<IyGUID>& Marker) {
  getEditor()->CreateMarker(Location, Visible, XMLErr, Marker);
}

// Takes the place from the error itself, so the error must not be null and should carry the
// location to be marked.
void TxFile::CreateMarker(const Ref<IyXMLErr>& XMLErr, bool Visible, Ref<IyGUID>& Marker) {
  getEditor()->CreateMarker(XMLErr->getLocation(), Visible, XMLErr, Marker);
}

void TxFile::CreateMarker(const Ref<IyXMLErr>& XMLErr, bool Visible, Ref<IyGUID>& Marker,
                          Ref<IyXMLErr>& XMLErrImproved) {
  TxEditor* E = getEditor();
  // Improving comes first because the marker is built from its result. The improver gets the file
  // type and the text items of this editor, so the error must belong to this document.
  XMLErrImproved = XMLErrImproversInstance()->Improve(E->getMarkupDocument()->getFiletype(), E->getTextItems(), XMLErr);
  // Uses the improved error's location, which may differ from the one passed in. The caller
  // receives the same improved error, so what it reports matches the marker.
  E->CreateMarker(XMLErrImproved->getLocation(), Visible, XMLErrImproved, Marker);
}

void TxFile::DestroyAllMarkers() { getEditor()->DestroyAllMarkers(); }

void TxFile::UpdateFiletypeAfterChangeInSettings() { getEditor()->UpdateFiletypeAfterChangeInSettings(); }
