// Find, replace, markers and navigation.
#include "App/Commands/File_y.h"

bool TxFile::FindAnyText() { return false; }
bool TxFile::FindPreviousText() { return false; }
bool TxFile::FindNextText() { return false; }
bool TxFile::GoToAnyLine() { return false; }
bool TxFile::SearchAndReplaceAnyText() { return false; }
void TxFile::CreateMarker(const Ref<IyXMLLocation>&, bool, const Ref<IyXMLErr>&, Ref<IyGUID>&) {}
void TxFile::CreateMarker(const Ref<IyXMLErr>&, bool, Ref<IyGUID>&) {}
void TxFile::CreateMarker(const Ref<IyXMLErr>&, bool, Ref<IyGUID>&, Ref<IyXMLErr>&) {}
void TxFile::DestroyAllMarkers() {}
void TxFile::UpdateFiletypeAfterChangeInSettings() {}
bool TxFile::CanSearch(StringView) { return false; }
bool TxFile::CanReplace(StringView, StringView) { return false; }
bool TxFile::CanReplaceAll(StringView, StringView) { return false; }
bool TxFile::CanReplaceRest(StringView, StringView) { return false; }
bool TxFile::Search(StringView, bool, Integer, bool, bool, bool, TxEditorSearchReport&) { return false; }
bool TxFile::Replace(StringView, StringView, bool, Integer, bool, bool, bool, TxEditorSearchReport&) { return false; }
bool TxFile::ReplaceAll(StringView, StringView, bool, bool, bool, TxEditorReplaceReport&) { return false; }
bool TxFile::ReplaceRest(StringView, StringView, bool, Integer, bool, bool, TxEditorReplaceReport&) { return false; }
void TxFile::ClearAllBookmarks() {}
void TxFile::CreateBookmark(Integer) {}
void TxFile::GoToBookmark(Integer) {}
void TxFile::GoToBeginOfCurrentElement() {}
void TxFile::GoToEndOfCurrentElement() {}
void TxFile::SelectCurrentElement() {}
void TxFile::SelectElementByXMLAddressWithText(const Ref<IyXMLAddress>&) {}
bool TxFile::CanFindAnyText() { return false; }
bool TxFile::CanFindPreviousText() { return false; }
bool TxFile::CanFindNextText() { return false; }
bool TxFile::CanGoToAnyLine() { return false; }
bool TxFile::CanSearchAndReplaceAnyText() { return false; }
bool TxFile::CanClearAllBookmarks() { return false; }
bool TxFile::CanCreateBookmark(Integer) { return false; }
bool TxFile::CanGoToBookmark(Integer) { return false; }
bool TxFile::CanGoToBeginOfCurrentElement() { return false; }
bool TxFile::CanGoToEndOfCurrentElement() { return false; }
bool TxFile::CanSelectCurrentElement() { return false; }
bool TxFile::CanSelectElementByXMLAddressWithText() { return false; }
