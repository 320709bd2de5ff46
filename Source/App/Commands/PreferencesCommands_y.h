// Forms of the preference commands over the editors the program's window
// serves (TyCommandEditors); the program adds them first and the command
// object's own forms (AddPreferencesCommands) replace those of the same
// name, so the shortcuts dialog over the listed keys is what the program
// uses of them. Each obtains its dialog from the dialog registry
// (Dialogs/Dialogs_xT), fills it from "Preferences.xml", shows it and, only
// after OK, writes the values back to the settings (saved at exit with the other settings) and applies the
// editor defaults read again from them to every open editor and to those
// opened later. Cancel writes nothing.
//
// The commands join the program's table of named commands
// (App/Commands/NamedCommands_y): CustomizeColors, CustomizeFonts,
// CustomizeIndentation, CustomizeLanguage, OpenAboutDialog,
// OpenEditorOptionsDialog, OpenGeneralOptionsDialog, OpenShortcutsDialog,
// OpenWorkspaceOptionsDialog, OpenXMLCompletionOptionsDialog,
// OpenXMLFormattingOptionsDialog, OpenXMLValidationOptionsDialog,
// OpenXPathEvaluationOptionsDialog, OpenXSLTTransformationOptionsDialog.
// The open editors are reached through the program's window
// (TyCommandEditors).
//
// Main thread only, with the settings service and the GUI running.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "App/Commands/CommandEditors_y.h"
#include "App/Commands/EditorDefaults_y.h"
#include "App/Commands/Preferences_y.h"
#include "Platform/Actions/ShortCuts_y.h"
#include "Platform/Gui/Messages_y.h"

class TyDocumentActions;
class TyNamedCommands;

class TyPreferencesCommands {
 public:
  // Adds the commands to Table (which must outlive them).
  TyPreferencesCommands(TyNamedCommands& Table, TyCommandEditors Editors);
  TyPreferencesCommands(const TyPreferencesCommands&) = delete;
  TyPreferencesCommands& operator=(const TyPreferencesCommands&) = delete;
  // Unbinds the shortcuts dialog from the action list that goes with it.
  ~TyPreferencesCommands() noexcept;

  // Each answers true when the dialog was confirmed.
  bool OpenEditorOptionsDialog();
  bool OpenGeneralOptionsDialog();
  bool OpenWorkspaceOptionsDialog();
  bool OpenXMLCompletionOptionsDialog();
  bool OpenXMLValidationOptionsDialog();
  bool OpenXPathEvaluationOptionsDialog();
  bool OpenXSLTTransformationOptionsDialog();
  bool CustomizeLanguage();
  bool CustomizeIndentation();
  bool OpenXMLFormattingOptionsDialog();
  bool CustomizeFonts();
  bool CustomizeColors();
  bool OpenAboutDialog();
  // "Shortcuts" over the program window's own command keys (there is no
  // main action manager yet), shown modally; the result is ignored.
  bool OpenShortcutsDialog();
  // The action list of the table's key commands and "Run Command" (made on
  // first use, after the window has listed its keys).
  TyDocumentActions& DocumentActions();

  // Reads the editor defaults again and gives them to every open editor
  // and to the windows opened later.
  void ApplyToEditors();

 private:
  TxEditor* ActiveEditor() { return _Editors.getActive(); }
  TyNamedCommands& _Table;
  TyCommandEditors _Editors;
  std::unique_ptr<TyDocumentActions> _Actions;
};
