/*
 * Connects the document windows with the find, replace and go-to-line dialogs. The constructor
 * lends the dialogs two callbacks that name the current editor and list all editors. Key turns a
 * shortcut into a command; the find and replace openers fetch their dialog, fill its find box
 * through TakeSelection and show it, while find next and previous search through the find dialog
 * without showing it.
 */
#include "App/Window/DocumentCommands_y.h"

#include "App/Commands/Files_y.h"
#include "App/Window/DocumentWindow_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/FindDialogs_y.h"
#include "Dialogs/GoToLineDialog_y.h"
#include "Platform/Actions/ShortCuts_y.h"

namespace {

constexpr WORD FindAgainKey = 114;  // F3

}  // namespace

TyDocumentCommands::TyDocumentCommands(TyDocumentWindows& Windows) : _Windows(Windows) {
  // Both callbacks ask _Windows anew at each call, so windows opened or closed later are taken
  // into account.
  SetFindDocuments({[this]() -> TxEditor* {
                      TyDocumentWindow* W = _Windows.getCurrentWindow();
                      return W ? &W->Editor() : nullptr;
                    },
                    [this] {
                      std::vector<TxEditor*> All;
                      for (Integer I = 0; I < _Windows.getCount(); ++I) All.push_back(&_Windows.getWindow(I)->Editor());
                      return All;
                    }});
}

// The callbacks hold this object's pointer, so they must be withdrawn before it goes.
TyDocumentCommands::~TyDocumentCommands() noexcept { SetFindDocuments({}); }

TxFindDialog* TyDocumentCommands::getFindDialog() { return GetFindDialog(); }
TxSearchReplaceDialog* TyDocumentCommands::getSearchReplaceDialog() { return GetSearchReplaceDialog(); }
TxSearchReplaceAllDialog* TyDocumentCommands::getSearchReplaceAllDialog() { return GetSearchReplaceAllDialog(); }
TGoToLineDialog* TyDocumentCommands::getGoToLineDialog() { return GetGoToLineDialog(); }

void TyDocumentCommands::TakeSelection(TyFindDialogBase* Dialog) {
  TxEditor* E = FindActiveEditor();
  // Without a selection the find box keeps its earlier text.
  if (!E || E->getSelectedTextIsEmpty()) return;
  // The update first sets the boxes' whitespace escaping.
  Dialog->DialogActionManagerWUpdate();
  Dialog->FindWhat->setCurrentTextUnescaped(SelectionForFindBox(*E));
}

void TyDocumentCommands::Find() {
  TxFindDialog* D = getFindDialog();
  TakeSelection(D);
  D->Show();
}

void TyDocumentCommands::Replace() {
  TxSearchReplaceDialog* D = getSearchReplaceDialog();
  TakeSelection(D);
  D->Show();
}

void TyDocumentCommands::ReplaceInAllDocuments() {
  TxSearchReplaceAllDialog* D = getSearchReplaceAllDialog();
  TakeSelection(D);
  D->Show();
}

bool TyDocumentCommands::CanFindAgain() {
  TxEditor* E = FindActiveEditor();
  if (!E) return false;
  return !getFindDialog()->FindWhat->getCurrentText().empty() || !E->getSelectedTextIsEmpty();
}

bool TyDocumentCommands::FindNext() {
  if (!CanFindAgain()) return false;
  // A selection replaces the box's text even when there is some: with "foo" in the box and "bar"
  // selected, "bar" is searched for.
  TakeSelection(getFindDialog());
  return getFindDialog()->FindNextText();
}

bool TyDocumentCommands::FindPrevious() {
  if (!CanFindAgain()) return false;
  TakeSelection(getFindDialog());
  return getFindDialog()->FindPreviousText();
}

void TyDocumentCommands::GoToLine() { getGoToLineDialog()->Show(); }

bool TyDocumentCommands::Key(WORD Key, TShiftState Shift) {
  // Shift is compared as a whole, so Ctrl+Alt+F matches nothing here and returns false.
  if (Key == 'F' && Shift == ssCtrl) {
    Find();
  } else if (Key == 'H' && Shift == ssCtrl) {
    Replace();
  } else if (Key == 'H' && Shift == (ssCtrl | ssShift)) {
    ReplaceInAllDocuments();
  } else if (Key == FindAgainKey && Shift == 0) {
    // The result is dropped: the key counts as handled even when nothing was found.
    FindNext();
  } else if (Key == FindAgainKey && Shift == ssShift) {
    FindPrevious();
  } else if (Key == 'G' && Shift == ssCtrl) {
    GoToLine();
  } else {
    return false;
  }
  return true;
}
