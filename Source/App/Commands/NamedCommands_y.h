// The program's commands by name: one table of names and commands, and the
// list of the key commands with their captions and shortcuts for the
// shortcuts dialog. The user reaches every command through its menu item or
// its shortcut; the table names them for the program's own callers.
//
// AddProgramCommands fills the table with the program's commands: they act
// on the application command object (`FilesInstance()`) and its active
// document (`getActive()`), so they need no window of their own.
// Main thread only, with the settings service and the GUI running.
#pragma once

#include <functional>
#include <vector>

#include "Platform/Actions/ShortCuts_y.h"
#include "Platform/Gui/Messages_y.h"

class TyNamedCommands {
 public:
  // A command: true when it did its work (false: cancelled or failed, its
  // error shown).
  using TyCommand = std::function<bool()>;
  // A key command listed with its shortcut (the texts must outlive the
  // table: literals).
  struct TyListedCommand {
    StringView Caption;
    StringView Hint;
    TShortCut ShortCut;
    std::function<void()> Execute;
  };

  TyNamedCommands() = default;
  TyNamedCommands(const TyNamedCommands&) = delete;
  TyNamedCommands& operator=(const TyNamedCommands&) = delete;

  // Adds the command of Name; a name added again takes the newer command
  // (a window's own form of a shared command).
  void Add(StringView Name, TyCommand Command);
  // Adds a key command to the shortcuts list (the window answers the key
  // itself; Execute runs the same command when run from the list).
  void AddListed(StringView Caption, StringView Hint, TShortCut ShortCut, std::function<void()> Execute);

  bool Has(StringView Name) const;
  // Runs the command of Name: false for an unknown name, else true whatever
  // the command answered (its answer in Result when given).
  bool Run(StringView Name, bool* Result = nullptr);
  // The command names in alphabetical order.
  std::vector<String> Names() const;
  // The key commands in the order added.
  const std::vector<TyListedCommand>& Listed() const { return _Listed; }

 private:
  std::vector<std::pair<String, TyCommand>> _Commands;
  std::vector<TyListedCommand> _Listed;
};

// The commands every program window shares, acting on `FilesInstance()`.
void AddProgramCommands(TyNamedCommands& Commands);
// The preferences, help and about commands of the command object (called by
// AddProgramCommands; a window that adds its own forms of some of these
// names first calls it again to take the command object's). Changed runs
// after a preferences dialog was confirmed, for a window that keeps the
// editor defaults for its new editors.
void AddPreferencesCommands(TyNamedCommands& Commands, std::function<void()> Changed = {});

// The texts of the commands.
inline constexpr StringView SetupNeedsSavedXMLMessage =
    u"Only a saved XML document can be set up for an XSLT transformation.";
inline constexpr StringView NoSchemaToViewMessage = u"The document has no schema to view.";
