// Model-bound helpers: components without a window that keep part of the
// user interface in step with a value in the settings model. They are models
// on a sub-path of another model (TyModelM), so the model-view tree
// re-synchronises them like views, and BeginNoSynchronize /
// EndNoSynchronize hold them still (the last end brings them up to date).
//
// TyColorBoxWHelper binds a colour box to a node's colour text ("#RRGGBB",
// the forms the colour box accepts): the node's colour is selected in the
// box, and a colour the user chooses is written back. Without the node the
// box is disabled with nothing selected. The helper does not own the box:
// give it nil before the box goes. Main thread only.
//
// TyActionMenuHelper and TyActionToolbarHelper generate one item per row of
// their node: in a main menu bar, as the children of the anchor action's
// item (relChildren) or in its place between the separators around it
// (relSiblings); in a toolbar, as all its items. Each generated item has a
// new TActionW in the bar's action manager, whose Tag is the row index; the
// helper takes these actions out again (TActionManager::ReleaseAction) and
// frees them with their items when the rows shrink. Captions are the rows'
// first column unless OnGetText says otherwise; hint, image and shortcut
// come from their events. Synchronize never raises: a missing bar, anchor
// or manager ends it; a failure while filling leaves the menu as far as it
// got and empties the toolbar. Neither helper owns its bar: give it nil
// (or destroy the helper) before the bar or its manager goes.
#pragma once

#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Controls/Widgets/ColorBoxW_y.h"
#include "Editor/ModelView_y.h"

class TyColorBoxWHelper : public TyModelM {
 public:
  TyColorBoxWHelper() = default;
  ~TyColorBoxWHelper() override;
  void Synchronize(bool Reset) override;
  // The box's OnSelect: the node's text := the box's colour text.
  virtual void SelectEvent(TComboBoxW* Sender);
  virtual TColorBoxW* getColorBoxW() { return _ColorBoxW; }
  // Takes the box's OnSelect (the previous box loses it) and synchronises.
  virtual void setColorBoxW(TColorBoxW* Box);

 private:
  TColorBoxW* _ColorBoxW = nullptr;
};

enum TyRelation { relChildren, relSiblings };

// A generated item was chosen, or its action is updated: Sender is its
// action, Index its row, Caption the row's first column.
using TyActionHelperExecuteEvent = std::function<void(TBasicAction* Sender, Integer Index, const String& Caption)>;
// The text, hint or shortcut text, and the image index, of item Index.
using TyActionHelperGetTextEvent =
    std::function<void(TyModelM* Sender, const Ref<IyStringList>& List, Integer Index, String& Text)>;
using TyActionHelperGetImageIndexEvent =
    std::function<void(TyModelM* Sender, const Ref<IyStringList>& List, Integer Index, Integer& ImageIndex)>;
// The anchor action's update (Sender: the action), or the helper's (Sender:
// the helper).
using TyActionHelperActionEvent = std::function<void(TBasicAction* Sender)>;
using TyActionHelperNotifyEvent = std::function<void(TyModelM* Sender)>;

// What both action helpers share: the events, the per-row update and the
// handlers of the generated actions.
class TyActionHelper : public TyModelM {
 public:
  // The anchor's update: OnUpdateHelper, then OnUpdateAction, else the
  // action is enabled exactly while there are rows.
  virtual void UpdateAAAEvent(TBasicAction* Sender);
  // A generated action ran: OnExecute with its Tag and that row's first column.
  virtual void ExecuteBBBEvent(TBasicAction* Sender);
  // A generated action's update: enabled, or OnUpdate decides.
  virtual void UpdateBBBEvent(TBasicAction* Sender);

  TyActionHelperExecuteEvent OnExecute, OnUpdate;
  TyActionHelperGetTextEvent OnGetHint, OnGetShortcut, OnGetText;
  TyActionHelperGetImageIndexEvent OnGetImageIndex;
  TyActionHelperActionEvent OnUpdateAction;
  TyActionHelperNotifyEvent OnUpdateHelper;

 protected:
  Ref<IyStringList> Rows() { return _MV->getAsList(); }
  // Caption, hint, image, Tag and shortcut of Item for row Index.
  void UpdateItem(const Ref<IyStringList>& List, Integer Index, TActionClientItem* Item);
  // A new item at Index of Parent with a new action of Manager.
  TActionClientItem* InsertGeneratedItem(TActionClientItem* Parent, Integer Index, TActionManager* Manager);
};

class TyActionMenuHelper : public TyActionHelper {
 public:
  TyActionMenuHelper() = default;
  ~TyActionMenuHelper() override;
  void Synchronize(bool Reset) override;
  TActionMainMenuBarW* getActionMainMenuBar() { return _ActionMainMenuBar; }
  // Stores the bar and synchronises.
  void setActionMainMenuBar(TActionMainMenuBarW* Bar);
  TCustomAction* getAction() { return _Action; }
  // The previous anchor loses its OnUpdate, the new one gets UpdateAAAEvent;
  // then synchronises.
  void setAction(TCustomAction* Action);
  TyRelation getRelation() { return _Relation; }
  void setRelation(TyRelation Relation) { _Relation = Relation; }
  // The anchor's item: the first entry of a main menu whose action has the
  // anchor's name; nil when there is none.
  TActionClientItem* FindAnchorItem();

 private:
  TActionMainMenuBarW* _ActionMainMenuBar = nullptr;
  TCustomAction* _Action = nullptr;
  TyRelation _Relation = relChildren;
};

class TyActionToolbarHelper : public TyActionHelper {
 public:
  TyActionToolbarHelper() = default;
  ~TyActionToolbarHelper() override;
  void Synchronize(bool Reset) override;
  // The toolbar helper swallows the failures of its handlers.
  void ExecuteBBBEvent(TBasicAction* Sender) override;
  void UpdateBBBEvent(TBasicAction* Sender) override;
  TActionToolBarW* getActionToolbar() { return _ActionToolbar; }
  // Stores the toolbar and synchronises.
  void setActionToolbar(TActionToolBarW* Toolbar);

 private:
  TActionToolBarW* _ActionToolbar = nullptr;
};

using TyActionToolbarHelperExecuteEvent = TyActionHelperExecuteEvent;
using TyActionMenuHelperExecuteEvent = TyActionHelperExecuteEvent;

// While Items holds more than N sub-items: frees the last one and then its
// action (taken out of its manager first).
void TruncateActionClients(TActionClientItem* Items, Integer N);
void ClearActionClients(TActionClientItem* Items);
