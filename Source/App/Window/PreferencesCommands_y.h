// The preference commands of the program, served by the document windows
// until the main window's command object takes them over: each obtains its
// dialog from the dialog registry (Dialogs/Dialogs_xT), fills it from
// "Preferences.xml", shows it and, only after OK, writes the values back to
// the settings (saved at exit with the other settings) and applies the
// editor defaults read again from them to the editor of every open window
// and to the windows opened later. Cancel writes nothing.
//
// The commands run by name: Ctrl+Shift+P in a document window asks for a
// name in a small box ("Run Command") and runs it; an unknown name is said
// in a box. Names: ConvertCSVFileToXML, ConvertExcelFileToXML (the table
// conversions, App/Window/TableConversionCommands_y), CustomizeColors, CustomizeFonts, CustomizeIndentation,
// CustomizeLanguage, OpenAboutDialog, OpenEditorOptionsDialog,
// OpenGeneralOptionsDialog, OpenShortcutsDialog, OpenWorkspaceOptionsDialog,
// OpenXMLCompletionOptionsDialog, OpenXMLFormattingOptionsDialog,
// OpenXMLValidationOptionsDialog, OpenXPathEvaluationOptionsDialog,
// OpenXSLTTransformationOptionsDialog.
//
// Main thread only, with the settings service and the GUI running.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "App/Commands/Preferences_y.h"
#include "App/Window/EditorDefaults_y.h"
#include "Platform/Actions/ShortCuts_y.h"
#include "Platform/Gui/Messages_y.h"

class TyDocumentWindow;
class TyDocumentWindows;
class TyDocumentActions;

class TyPreferencesCommands {
 public:
  explicit TyPreferencesCommands(TyDocumentWindows& Windows);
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
  // The table conversions: true when the result was opened.
  bool ConvertCSVFileToXML();
  bool ConvertExcelFileToXML();
  // "Shortcuts" over the document windows' own command keys (there is no
  // main action manager yet), shown modally; the result is ignored.
  bool OpenShortcutsDialog();
  // The action list of the document windows' command keys (made on first use).
  TyDocumentActions& DocumentActions();

  // Runs the command of that name; false for an unknown name.
  bool Run(StringView Name);
  // A command of another unit, run by name like the ones here.
  void AddCommand(StringView Name, std::function<bool()> Command);
  // A key command of another unit, listed with its shortcut in the
  // document windows' action list (added before the list is first made;
  // the texts must outlive the commands).
  void AddListedCommand(StringView Caption, StringView Hint, TShortCut ShortCut, std::function<void()> Execute);
  // The command names in alphabetical order.
  static std::vector<String> Names();
  // Asks for a command name and runs it (Ctrl+Shift+P).
  void AskAndRun();
  // The keys of the commands: Ctrl+Shift+P runs AskAndRun; true when taken.
  bool CommandKey(WORD Key, TShiftState Shift);
  // The document the commands work on: the window that held the focus when
  // the command was asked for, else the focused one, else the first; nil
  // when none is open.
  TyDocumentWindow* ActiveWindow();

  // Reads the editor defaults again and gives them to every open editor
  // and to the windows opened later.
  void ApplyToEditors();

 private:
  TyDocumentWindows& _Windows;
  TyDocumentWindow* _Asked = nullptr;
  std::unique_ptr<TyDocumentActions> _Actions;
  std::vector<std::pair<String, std::function<bool()>>> _Added;
  struct TyListedCommand {
    StringView Caption, Hint;
    TShortCut ShortCut;
    std::function<void()> Execute;
  };
  std::vector<TyListedCommand> _Listed;
};
