// The file dialog host: the toolkit's own widget file dialog (never a
// desktop portal, which could carry neither the extra boxes nor the
// program's replace question), modal, for opening one or several existing
// files or for choosing a name to save under.
//
// File types come as pairs of display name and mask (patterns separated by
// ";"); "*.*" lists every file, names without a dot too. The dialog may
// carry combo boxes of the caller's under the file-type box, each reporting
// the item picked through OnItemSelected. A save dialog with
// OverwritePrompt asks OnOverwrite about an existing file: only its true
// accepts the name, anything else leaves the dialog open.
//
// The answerer hook stands in for the user in tests and headless runs: it
// gets the request, may fill the answer fields and returns whether the user
// confirmed (main thread only).
#pragma once

#include <functional>
#include <vector>

#include "Platform/Gui/Messages_y.h"

struct TyFileDialogComboBox {
  Integer ID = 0;
  String Label;
  std::vector<String> Items;
  // -1: no item shown as selected.
  Integer Selected = -1;
};

struct TyFileDialogType {
  String DisplayName;
  String Mask;
};

struct TyFileDialogConfig {
  // Nil: the active window.
  HWND Owner = nullptr;
  bool Save = false;
  bool MultiSelect = false;
  bool OverwritePrompt = false;
  String Title;
  // A local folder path; empty: the toolkit's choice (the working folder).
  String Folder;
  String FileName;
  std::vector<TyFileDialogType> FileTypes;
  // 1-based; out of range: the first. When confirmed, the file type shown
  // at the end.
  Integer FileTypeIndex = 1;
  std::vector<TyFileDialogComboBox> ComboBoxes;
  // A combo box's item was picked (control identifier, item index).
  std::function<void(Integer ControlID, Integer ItemID)> OnItemSelected;
  // The chosen name exists as a file: true replaces it.
  std::function<bool(StringView Path)> OnOverwrite;

  // The answer, when confirmed: the chosen files (absolute paths).
  std::vector<String> Paths;
};

// Shows the dialog and waits; true when the user confirmed. False also when
// no GUI application runs.
bool ShowFileDialog(TyFileDialogConfig& Config);

using TyFileDialogAnswerer = std::function<bool(TyFileDialogConfig& Config)>;
// Replaces the dialog (nil: the real one); answers the one before.
TyFileDialogAnswerer SetFileDialogAnswerer(TyFileDialogAnswerer Answerer);

// The name filter of one file type as the toolkit reads it: the display
// name, then the patterns in parentheses separated by blanks, "*.*" given
// as "*" (the toolkit's "*.*" would skip names without a dot).
String FileDialogNameFilter(const TyFileDialogType& Type);
