// The file commands of the program, served by the document windows until
// the main window's command object takes them over. Each obtains its
// dialog from the dialog registry (Dialogs/Dialogs_xT), fills it, shows it
// and acts only on confirmation:
// - Open (Ctrl+O): "Open File" with the kinds the program edits and all
//   files (shown first: the last pair), starting in the folder of the
//   active document; several files may be chosen. The dialog comes back
//   until at least one chosen file opens or the user cancels.
// - Open URL (Ctrl+Shift+O): the "Open URL" dialog; its URL opens in a new
//   window (an error is shown and the dialog comes back).
// - Save As (Ctrl+Shift+S): "Save As" with the document's own kind and all
//   files, its file name, encoding and line breaks; a name without an
//   extension gets the extension of the chosen kind (not for all files). A
//   file open in another window is refused, and a save that fails shows its
//   error; both bring the dialog back.
// - Save All ("SaveAll" in the Run Command box): one changed document is
//   asked about with Yes, No and Cancel; several are listed in the save-all
//   dialog, and Yes saves the ticked ones.
//
// Main thread only, with the settings service and the GUI running.
#pragma once

#include "Platform/Gui/Messages_y.h"

class TyDocumentWindow;
class TyDocumentWindows;

class TyFileCommands {
 public:
  explicit TyFileCommands(TyDocumentWindows& Windows);
  TyFileCommands(const TyFileCommands&) = delete;
  TyFileCommands& operator=(const TyFileCommands&) = delete;

  // Each answers true when it opened or saved something.
  bool LoadFromAnyPath();
  bool OpenURL();
  bool SaveToAnyPath();
  // False when the user cancelled or a save failed (its error shown).
  bool SaveAllWithAsking();

  // The keys of the commands: true when one ran.
  bool Key(WORD Key, TShiftState Shift);
  // The folder the open dialog starts in when no document is active,
  // remembered from the last confirmed one.
  String& LoadFolder() { return _LoadFolder; }

 private:
  // The window whose key ran the command, else the active document's
  // window, else the one focused last, else nil.
  TyDocumentWindow* Current();
  TyDocumentWindows& _Windows;
  String _LoadFolder;
};

// The texts of the commands.
inline constexpr StringView OpenFileDialogTitle = u"Open File";
inline constexpr StringView SaveAsDialogTitle = u"Save As";
inline constexpr StringView FileAlreadyOpenMessage =
    u"%s\r\n\r\nThe file is already open.\r\nTry again with a different file name.";
