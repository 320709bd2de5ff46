// "Manage Snippets": the user's text snippets of "Snippets.xml" (a name, a
// shortcut and a text each; "|" in the text marks the selection or caret
// after insertion). The views write through to the settings node at once;
// each modal showing is one undo block, so Cancel (or any close but OK)
// restores the node as it was shown, names edited in place included.
// New and Clone append a snippet named "Untitled" (Clone with the current
// one's shortcut and text) and start renaming it; Delete removes the
// current one without asking. Nothing is validated. Main thread only.
#pragma once

#include <memory>

#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Widgets/Buttons_y.h"
#include "Controls/Widgets/Labels_y.h"
#include "XMLViews/Dialogs/DialogWindow_y.h"
#include "XMLViews/Dialogs/ListViews_y.h"
#include "XMLViews/Dialogs/Views_y.h"

class TySnippetsDialog final : public TyDialogWindow {
 public:
  // Model: the snippets node (VX:snippets of "Snippets.xml"); nil makes the
  // dialog its own model of that node.
  explicit TySnippetsDialog(TWinControl* Owner, TyModel* Model = nullptr);
  ~TySnippetsDialog() noexcept override;

  TModalResult ShowModal();
  // Binds the dialog to another snippets node (nil keeps the current one).
  void setSnippetsModel(TyModel* Model);
  TWinControl* getDefaultFocus() override { return NameListView->getWinControl(); }
  void ActionManagerWUpdate();
  void NewActionExecute(TBasicAction* Sender);
  void CloneActionExecute(TBasicAction* Sender);
  void DeleteActionExecute(TBasicAction* Sender);
  void OKActionExecute(TBasicAction* Sender);
  void CancelActionExecute(TBasicAction* Sender);

  TyModelM* SnippetsModel;
  TyListView* NameListView;
  TyModelV* SnippetModel;
  TyShortcutView* ShortcutView;
  TyEditorView* TextEditor;
  std::unique_ptr<TActionManagerW> ActionManagerW;
  TActionW *NewAction, *CloneAction, *DeleteAction, *OKAction, *CancelAction;

 protected:
  void DoHide() override;

 private:
  void AppendSnippet(StringView Shortcut, StringView Text);
  // Ends a rename in progress: OK keeps the typed name, any other close
  // drops it.
  void EndNameEdit(bool Keep);
  std::unique_ptr<TyModelD> _OwnModel;
  TyModel* _Model;
  bool _InBlock = false;
};

inline constexpr StringView SnippetsDialogCaption = u"Manage Snippets";
