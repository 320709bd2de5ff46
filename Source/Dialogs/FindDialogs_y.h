// The find and replace dialogs: "Find Text" (TxFindDialog), "Replace Text"
// (TxSearchReplaceDialog) and "Replace Text in All Open Documents"
// (TxSearchReplaceAllDialog). Each is a modeless, stay-on-top dialog made
// once and kept for the run. They hold no search logic: they read their
// boxes and options, call the editor's Search, Replace, ReplaceAll and
// ReplaceRest on the active document (or every open one) and show the
// outcome in the quality bar at the bottom; an error in a text underlines
// its box from the reported position.
//
// Options and histories are settings of "Workspace.xml": the find and the
// replace dialog share VX:workspace/VX:find (four options, the find
// history), the all-documents dialog keeps VX:workspace/VX:find_in_files.
// Histories are most-recent-first, at most 10 entries, no duplicates; an
// empty text is never added. The direction is not stored.
//
// The texts are passed exactly as they stand in the boxes (the "\n" and
// "\t" escapes included): the editor's searchers read the same escapes.
//
// Main thread only.
//
// The histories keep the newest first. An error offset in a report underlines
// its box from offset + 1. Replacing in all documents adds the counts and stops
// at the first document whose texts are in error. Closing a find dialog gives
// the focus back to the active editor (FocusActiveEditor).
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>

#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Widgets/Buttons_y.h"
#include "Controls/Widgets/GroupBoxW_y.h"
#include "Controls/Widgets/Labels_y.h"
#include "Editor/EditorSearch_xI.h"
#include "System/ResourceStrings_y.h"
#include "XMLViews/Dialogs/DialogWindow_y.h"
#include "XMLViews/Dialogs/RegExprEntryMenu_y.h"
#include "XMLViews/Dialogs/Views_y.h"
#include "XMLViews/QualityBar_y.h"

class TxEditor;

// The open documents as the dialogs see them, set by the layer that holds
// them (the main window): the active
// document's editor (nil for none) and the open ones in order.
struct TyFindDocuments {
  std::function<TxEditor*()> Active;
  std::function<std::vector<TxEditor*>()> All;
};
void SetFindDocuments(TyFindDocuments Documents);
TxEditor* FindActiveEditor();
// Gives the keys back to the active document when a dialog that worked on
// it closes (a hidden dialog's control would keep them otherwise).
void FocusActiveEditor();

// What a document allows: a search needs a document and a search text; a
// replacement also a document that may change (an empty replacement is
// allowed).
bool CanSearch(TxEditor* Editor, StringView SearchWhat);
bool CanReplace(TxEditor* Editor, StringView SearchWhat, StringView ReplaceWith);
// Some open document may change.
bool CanReplaceTextInOpenDocuments();

// Opens a help topic of the dialogs (set by the help pages; nothing until
// then).
void SetDialogHelpHook(std::function<void(Integer Topic)> Hook);
void ShowDialogHelp(Integer Topic);

// The wrap marks after "Text was found." when the search wrapped.
inline constexpr StringView WrapMarkForward = u"\u21B0";
inline constexpr StringView WrapMarkBackward = u"\u21B2";

// Underlines a box's text from the 0-based Offset to its end; -1 removes
// the underline.
void UnderlineBoxFrom(TyComboBoxView* Box, Integer Offset);

// The outcome of a search or replace-one in the bar, and the underlines.
void ReportSearch(TxQualityBar* Bar, bool Found, const TxEditorSearchReport& Report, bool Backward,
                  TyComboBoxView* FindWhat, TyComboBoxView* ReplaceWith);
// The outcome of a replace-all or replace-rest in one document.
void ReportReplace(TxQualityBar* Bar, bool Replaced, const TxEditorReplaceReport& Report, TyComboBoxView* FindWhat,
                   TyComboBoxView* ReplaceWith);
// The replaced-items text for a count (success severity from 1 on).
void ReportReplaceCount(TxQualityBar* Bar, Int64 Count);

// Inserts a non-empty text at the front of the history below View's node
// (at most 10, no duplicates) and refreshes the view's list.
void RememberText(TyComboBoxView* View);

// What the find and replace dialogs share: the workspace model, the find box
// with its token menu, the option boxes, the quality bar and the action
// manager with Close and Help.
class TyFindDialogBase : public TyDialogWindow {
 public:
  explicit TyFindDialogBase(TWinControl* Owner);
  ~TyFindDialogBase() noexcept override;

  // Shows modeless, focuses the find box, clears the bar.
  virtual void Show();
  // The find box, also when the window manager activates the dialog.
  TWinControl* getDefaultFocus() override { return FindWhat->getWinControl(); }
  virtual void RememberSettings();
  TActionManagerW* getActionManagerW() { return _ActionManagerW; }
  virtual void setActionManagerW(TActionManagerW* Value);
  // The action update: escapes, captions, enabled actions.
  virtual void DialogActionManagerWUpdate();
  void FindMenuButtonClick(TWinControl* Sender);
  void ReplaceMenuButtonClick(TWinControl* Sender);
  void CloseActionExecute(TBasicAction* Sender);
  void HelpActionExecute(TBasicAction* Sender);

  TyModelD* WorkspaceModel;
  TyModelM* OptionsModel = nullptr;  // FindModel or FindInFilesModel
  TLabelW* FindWhatLabel;
  TyComboBoxView* FindWhat;
  TSpeedButtonW* FindMenuButton;
  std::unique_ptr<TRegExprEntryMenu> FindMenu;
  TLabelW* ReplaceWithLabel = nullptr;
  TyComboBoxView* ReplaceWith = nullptr;
  TSpeedButtonW* ReplaceMenuButton = nullptr;
  std::unique_ptr<TRegExprEntryMenu> ReplaceMenu;
  TGroupBoxW* Direction = nullptr;
  TRadioButtonW* ForwardRB = nullptr;
  TRadioButtonW* BackwardRB = nullptr;
  TGroupBoxW* Options;
  TyCheckBoxView* CaseSensitiveCB;
  TyCheckBoxView* WholeWordOnlyCB;
  TyCheckBoxView* WrapAroundCB = nullptr;
  TyCheckBoxView* RegExprCB;
  TxQualityBar* QualityBar;
  std::unique_ptr<TActionManagerW> DialogActionManagerW;
  TActionW* CloseAction;
  TActionW* HelpAction;

  // The options byte for a direction (the whole-word box's state is passed
  // even while it is disabled).
  TxSearchOptions SearchOptions(bool Forward, bool WrapAround);
  bool getBackward() { return BackwardRB && BackwardRB->getChecked(); }

 protected:
  // Builds the controls; Replace: the replacement box too; Directions: the
  // direction group; Wrap: the wrap-around box.
  void Build(StringView Caption, StringView OptionsPath, bool Replace, bool Directions, bool Wrap);
  TActionW* NewAction(StringView Caption, std::function<void()> Execute);
  TPushButtonW* NewButton(TActionW* Action, Integer Top);
  // The buttons of the actions down the right side, the first the default.
  void AddButtons(std::initializer_list<TActionW*> Actions);
  // Find next or previous with the dialog's texts and options: the waiting
  // text, the histories, the editor's Search and its report.
  void SearchOnce();

 private:
  TActionManagerW* _ActionManagerW = nullptr;
};

// An opener's step: with text selected in Editor, the dialog's action
// update runs first (it sets the box's escaping of line breaks and tabs),
// then the selection, line breaks as "\n", becomes the find box's text.
// With nothing selected the box keeps its text.
void TakeFindTextFromSelection(TyFindDialogBase& Dialog, TxEditor& Editor);

class TxFindDialog final : public TyFindDialogBase {
 public:
  explicit TxFindDialog(TWinControl* Owner);
  void Show() override;
  // Searches once with the dialog's text and options, not shown: the
  // outcome is not shown and no history entry is made.
  virtual bool FindPreviousText();
  virtual bool FindNextText();
  void DialogActionManagerWUpdate() override;
  void FindAgainActionExecute(TBasicAction* Sender);

  TActionW* FindAgainAction;

 private:
  bool FindText(bool Forward);
};

class TxSearchReplaceDialog final : public TyFindDialogBase {
 public:
  explicit TxSearchReplaceDialog(TWinControl* Owner);
  void DialogActionManagerWUpdate() override;
  void FindNextActionExecute(TBasicAction* Sender);
  void ReplaceActionExecute(TBasicAction* Sender);
  void ReplaceAllActionExecute(TBasicAction* Sender);
  void ReplaceRestActionExecute(TBasicAction* Sender);

  TActionW* FindNextAction;
  TActionW* ReplaceAction;
  TActionW* ReplaceAllAction;
  TActionW* ReplaceRestAction;
};

class TxSearchReplaceAllDialog final : public TyFindDialogBase {
 public:
  explicit TxSearchReplaceAllDialog(TWinControl* Owner);
  void DialogActionManagerWUpdate() override;
  void ReplaceAllActionExecute(TBasicAction* Sender);

  TActionW* ReplaceAllAction;
};

// The find button's captions, which follow the direction (resource strings,
// translated; the start-up registers FindDialogResourceStrings).
inline constexpr TyResourceString rsFindNextButton{64816, u"&Find Next"};
inline constexpr TyResourceString rsFindPrevButton{64817, u"&Find Prev"};
inline constexpr TyResourceString FindDialogResourceStrings[] = {rsFindNextButton, rsFindPrevButton};
// The captions.
inline constexpr StringView FindDialogCaption = u"Find Text";
inline constexpr StringView SearchReplaceDialogCaption = u"Replace Text";
inline constexpr StringView SearchReplaceAllDialogCaption = u"Replace Text in All Open Documents";
// The help topic of the three dialogs.
inline constexpr Integer FindDialogsHelpTopic = 101;
