// The first editor group in a top-level form: the program's window for the
// files of its command line until the main window exists, chosen over the
// document windows (DocumentWindow_y) by the environment variable
// TAVRIX_EDITOR_GROUP_FORM=1 (off by default until every display test
// passes in the form).
//
// The form's client is the editor tool window of the first editor group
// (ToolWindows/Editor); the documents enter and leave only through the
// application command object (`FilesInstance()`): the files open with
// `OpenURLs` (one that cannot be opened shows its warning, the others open
// as tabs), and closing the form asks `SaveAllWithAsking` and then closes
// the pages with `CloseAllWithoutAsking`. A Cancel (or a save that fails)
// keeps the form, the program and every text. The form's keys go to the
// active page's document: Ctrl+O open, Ctrl+Shift+O open URL, Ctrl+S save,
// Ctrl+Shift+S save as, Ctrl+F find, Ctrl+H replace, Ctrl+Shift+H replace in
// all open documents, F3 and Shift+F3 find next and previous, Ctrl+G go to
// line; Ctrl+Shift+P runs a command by name (App/Window/NamedCommands_y). While the form is shown, the idle update of
// the editor window runs (the form's caption is the active document's title, the tabs show their modified marks). Main
// thread only, with the GUI application running.
#pragma once

#include <memory>
#include <vector>

#include "App/Window/EditorDefaults_y.h"
#include "IO/URL_y.h"
#include "Windows/Form_y.h"

class TActionManager;
class TActionManagerW;
class TxEditorPopupMenuW;
class TyEditorToolWindow;
class TyNamedCommands;

// The switch's environment variable.
inline constexpr const char* EditorGroupFormVariable = "TAVRIX_EDITOR_GROUP_FORM";

// True when the environment asks for the editor-group form.
bool EditorGroupFormWanted();

class TyEditorGroupForm final : public TyForm {
 public:
  // Commands: the program's named commands, answering Ctrl+Shift+P (nil:
  // the key is not taken); they must outlive the form.
  explicit TyEditorGroupForm(TyNamedCommands* Commands = nullptr);
  ~TyEditorGroupForm() noexcept override;

  TyEditorToolWindow& EditorWindow() { return *_EditorWindow; }
  // The editor defaults every page's editor takes when it is made (the
  // font, which the page options lack, among them); also stored as the
  // application command object's options for the pages opened later.
  void setDefaults(const TyEditorDefaults& Defaults);
  const TyEditorDefaults& getDefaults() const { return _Defaults; }
  // Answers a command key of the active document: true when taken.
  bool CommandKey(WORD Key, TShiftState Shift);
  // Asks about the unsaved documents and closes them all: true when the
  // form may close (no document is left open).
  bool CloseQuery();
  // True once the form has closed.
  bool getClosed() const { return _Closed; }

  void WndProc(TMessage& Message) override;

 private:
  // Serves a page's new editor as the document windows served theirs: the
  // defaults, the input hooks, the context menu, the read-only refusal and
  // the hyperlinks.
  void EditorMade(TxEditor& Editor);
  TyNamedCommands* _Commands;
  TyEditorDefaults _Defaults;
  // The editors' context menu, shared: it serves the editor it pops up on.
  std::unique_ptr<TActionManagerW> _MenuActions;
  std::unique_ptr<TxEditorPopupMenuW> _EditorMenu;
  std::shared_ptr<TyEditorToolWindow> _EditorWindow;
  // The idle update of the editor window (title, tabs, status).
  std::unique_ptr<TActionManager> _Idle;
  bool _Asking = false;
  bool _Refusing = false;
  bool _Closed = false;
};

// Lists the form's command keys in Commands (the shortcuts list).
void AddEditorGroupFormKeys(TyNamedCommands& Commands);

// The program's run with files in the editor-group form: answers 1 when no
// file opened, else 0 once the form has closed.
int RunEditorGroupForm(const std::vector<Ref<IyURL>>& URLs);
