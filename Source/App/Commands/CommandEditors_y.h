// The open documents as the program's window serves them to the commands
// that work on editors (the preference commands): the main window fills
// these in (ProgramEditors). A member left empty answers
// "none" (no editors, no active editor, nothing opened).
#pragma once

#include <functional>
#include <vector>

#include "App/Commands/EditorDefaults_y.h"
#include "IO/URL_y.h"
#include "Text/Parameters_y.h"

struct TyCommandEditors {
  // Every open document's editor, in the window's order.
  std::function<std::vector<TxEditor*>()> Editors;
  // The editor of the document the commands work on, or nil.
  std::function<TxEditor*()> Active;
  // Keeps the defaults for the documents opened later.
  std::function<void(const TyEditorDefaults&)> SetDefaults;
  // Opens a template with its parameters as a new untitled document,
  // checked and formatted with the options given, the caret at the
  // template's start point; false (its error shown) when it fails.
  std::function<bool(const Ref<IyURL>& Template, const Ref<IyParameters>& Parameters, TyXMLFormattingOptions Formatting,
                     TyXMLLayoutOptions Layout)>
      OpenTemplate;
  // Brings each URL's document to the front, opening those not open; a URL
  // that cannot be opened shows its error. True when any was shown.
  std::function<bool(const std::vector<Ref<IyURL>>& URLs)> OpenOrShow;

  std::vector<TxEditor*> getEditors() const { return Editors ? Editors() : std::vector<TxEditor*>{}; }
  TxEditor* getActive() const { return Active ? Active() : nullptr; }
};
