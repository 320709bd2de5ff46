// The commands of the dialogs that work on the active document, as the
// document windows answer them until the main window takes them over:
// Ctrl+F "Find Text", Ctrl+H "Replace Text", Ctrl+Shift+H "Replace Text in
// All Open Documents", F3 / Shift+F3 find next / previous without a
// dialog, Ctrl+G "Go To Line". The dialogs are the dialog registry's (made
// on first use, kept for the run); they work on the active document (the window that
// holds the focus, else the one that held it last) and on every open one.
//
// An opener with text selected in the active editor puts that text into
// the find box (line breaks as "\n", tabs as "\t"). Find next and previous
// run only while the find box holds text or the editor has a selection;
// with a selection and an empty box, the selection becomes the find text.
//
// Main thread only.
#pragma once

#include "Platform/Gui/Messages_y.h"

class TyDocumentWindows;
class TxEditor;
class TxFindDialog;
class TxSearchReplaceDialog;
class TxSearchReplaceAllDialog;
class TGoToLineDialog;
class TyFindDialogBase;

class TyDocumentCommands {
 public:
  // Makes the windows' documents those of the dialogs.
  explicit TyDocumentCommands(TyDocumentWindows& Windows);
  TyDocumentCommands(const TyDocumentCommands&) = delete;
  TyDocumentCommands& operator=(const TyDocumentCommands&) = delete;
  ~TyDocumentCommands() noexcept;

  // A key of a document window: true when it ran one of the commands.
  bool Key(WORD Key, TShiftState Shift);

  void Find();
  void Replace();
  void ReplaceInAllDocuments();
  // Whether find next and previous can run now.
  bool CanFindAgain();
  bool FindNext();
  bool FindPrevious();
  void GoToLine();

  // The dialogs, the dialog registry's (made on first use, kept for the run).
  TxFindDialog* getFindDialog();
  TxSearchReplaceDialog* getSearchReplaceDialog();
  TxSearchReplaceAllDialog* getSearchReplaceAllDialog();
  TGoToLineDialog* getGoToLineDialog();

 private:
  // The opener's step: the active editor's selection into the find box.
  void TakeSelection(TyFindDialogBase* Dialog);
  TyDocumentWindows& _Windows;
};
