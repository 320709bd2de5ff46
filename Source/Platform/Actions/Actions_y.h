// The class library's actions and action manager, owner-drawn and free of
// the platform's widgets.
//
// An action is a command with its look (caption, hint, image, shortcut,
// checked, enabled, visible) and its handlers (execute, update, hint).
// Every change of a property is told to the action's links (`TActionLink`),
// through which menu items and buttons follow it. Actions are updated on
// idle: when the event loop is about to wait, every action of every manager
// whose owner form is showing runs its update handler (`UpdateActionsOnIdle`,
// installed by the start-up as the loop's idle routine), so enabled and
// checked states are current when a menu opens or a toolbar paints.
//
// The manager holds the actions (owned), the small image list (`Images`,
// not owned; cleared when the list goes), its client items (a tree of
// captions and actions) and its bars: each bar item joins a client item
// tree with the bar control that shows it. Shortcuts: every live manager
// takes part in the key dispatch before the focused control (a key hook,
// Platform/Gui/KeyHooks_y.h): a key whose shortcut (or secondary shortcut)
// belongs to an enabled action of a manager on the focused control's form
// runs that action's update and then the action, and the key goes no
// further. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Platform/Actions/ShortCuts_y.h"
#include "Platform/Gui/Controls_y.h"
#include "Platform/Gui/ImageList_y.h"

class TBasicAction;
class TCustomAction;
class TActionManager;
class TActionClientItem;
class TCustomActionBar;
class TActionBarStyleEx;

using TActionEvent = std::function<void(TBasicAction* Sender)>;
using THintEvent = std::function<void(String& HintStr, bool& CanShow)>;

// The link of a client (menu item, button) to its action: the client's
// OnChange runs after every change of the action.
class TActionLink {
 public:
  explicit TActionLink(TBasicAction* Action = nullptr);
  TActionLink(const TActionLink&) = delete;
  TActionLink& operator=(const TActionLink&) = delete;
  virtual ~TActionLink() noexcept;
  TBasicAction* Action() const { return _Action; }
  void SetAction(TBasicAction* Action);
  // Runs the action; false when there is none or it is disabled. While it
  // runs, the action's ActionComponent is this link's Client.
  bool Execute();
  // Runs the action's update handler.
  bool Update();
  std::function<void()> OnChange;
  // The control the link belongs to (nil for none).
  TWinControl* Client = nullptr;

 private:
  friend class TBasicAction;
  TBasicAction* _Action = nullptr;
};

class TBasicAction {
 public:
  TBasicAction() = default;
  TBasicAction(const TBasicAction&) = delete;
  TBasicAction& operator=(const TBasicAction&) = delete;
  // Clients' links forget the action.
  virtual ~TBasicAction() noexcept;
  String Name;
  TActionEvent OnExecute, OnUpdate;
  // Runs OnExecute; true when a handler ran.
  virtual bool Execute();
  // Runs OnUpdate; true when a handler ran.
  virtual bool Update();
  // Tells every link.
  void Change();
  Integer LinkCount() const { return static_cast<Integer>(_Links.size()); }
  // The control that fired the running execution (a bar's control through
  // its link); nil when a menu, a key or the code runs it.
  TWinControl* ActionComponent() const { return _ActionComponent; }

 private:
  friend class TActionLink;
  std::vector<TActionLink*> _Links;
  TWinControl* _ActionComponent = nullptr;
};

class TCustomAction : public TBasicAction {
 public:
  TCustomAction() = default;
  TActionManager* ActionList() const { return _ActionList; }
  const String& Caption() const { return _Caption; }
  void SetCaption(StringView Value);
  const String& Hint() const { return _Hint; }
  void SetHint(StringView Value);
  const String& Category() const { return _Category; }
  void SetCategory(StringView Value) { _Category = String(Value); }
  bool Checked() const { return _Checked; }
  // Checking one action of a group (GroupIndex > 0) unchecks the others.
  void SetChecked(bool Value);
  bool Enabled() const { return _Enabled; }
  void SetEnabled(bool Value);
  bool Visible() const { return _Visible; }
  void SetVisible(bool Value);
  bool AutoCheck() const { return _AutoCheck; }
  void SetAutoCheck(bool Value) { _AutoCheck = Value; }
  Integer GroupIndex() const { return _GroupIndex; }
  void SetGroupIndex(Integer Value) { _GroupIndex = Value; }
  Integer ImageIndex() const { return _ImageIndex; }
  void SetImageIndex(Integer Value);
  TShortCut ShortCut() const { return _ShortCut; }
  void SetShortCut(TShortCut Value);
  std::vector<TShortCut> SecondaryShortCuts;
  Integer HelpContext = 0;
  String HelpKeyword;
  int64_t Tag = 0;
  THintEvent OnHint;
  // Checks an auto-check action, then runs OnExecute; nothing while
  // disabled (false).
  bool Execute() override;
  // Whether Key is the shortcut or a secondary shortcut.
  bool HasShortCut(TShortCut Key) const;

 private:
  friend class TActionManager;
  TActionManager* _ActionList = nullptr;
  String _Caption, _Hint, _Category;
  bool _Checked = false, _Enabled = true, _Visible = true, _AutoCheck = false;
  Integer _GroupIndex = 0, _ImageIndex = -1;
  TShortCut _ShortCut = 0;
};

class TAction : public TCustomAction {};

// One entry of a client item tree: a caption (or the action's), an action,
// sub-items. A caption "-" is a separator.
class TActionClientItem {
 public:
  explicit TActionClientItem(TActionClientItem* ParentItem = nullptr);
  virtual ~TActionClientItem() noexcept = default;
  TActionClientItem(const TActionClientItem&) = delete;
  TActionClientItem& operator=(const TActionClientItem&) = delete;
  // The item's caption: its own when set, else the action's.
  String Caption() const;
  // An empty Value gives the action's caption back.
  void SetCaption(StringView Value) {
    _Caption = String(Value);
    _OwnCaption = false;
  }
  // The item shows Value, the empty text too, whatever its action's caption
  // (a toolbar button whose caption says a state).
  void SetOwnCaption(StringView Value) {
    _Caption = String(Value);
    _OwnCaption = true;
  }
  TCustomAction* Action() const { return _Action; }
  void SetAction(TCustomAction* Value) { _Action = Value; }
  TActionClientItem* ParentItem() const { return _ParentItem; }
  bool Visible = true;
  // The image index: the action's when the item has one.
  Integer ImageIndex() const;
  // The control that shows the item in its bar (nil when none is made).
  TWinControl* Control = nullptr;
  Integer ItemCount() const { return static_cast<Integer>(_Items.size()); }
  TActionClientItem* Items(Integer Index) const { return _Items[static_cast<size_t>(Index)].get(); }
  Integer VisibleCount() const;
  bool HasItems() const { return !_Items.empty(); }
  // Appends a sub-item made by the manager's client-item factory (a plain
  // item when the tree belongs to no manager).
  TActionClientItem* Add();
  // Inserts such a sub-item at Index (0 .. ItemCount).
  TActionClientItem* Insert(Integer Index);
  // Frees the sub-item at Index (its action stays).
  void Delete(Integer Index);
  TActionManager* Manager = nullptr;

 private:
  String _Caption;
  bool _OwnCaption = false;
  TCustomAction* _Action = nullptr;
  TActionClientItem* _ParentItem = nullptr;
  std::vector<std::unique_ptr<TActionClientItem>> _Items;
};

// A bar of the manager: the client item tree it shows and the bar control.
struct TActionBarItem {
  std::unique_ptr<TActionClientItem> Items;
  TCustomActionBar* ActionBar = nullptr;
};

class TActionManager {
 public:
  explicit TActionManager(TWinControl* Owner);
  TActionManager(const TActionManager&) = delete;
  TActionManager& operator=(const TActionManager&) = delete;
  virtual ~TActionManager() noexcept;
  TWinControl* Owner() const { return _Owner; }
  String Name;
  // The style its bars are drawn in (not owned; nil: the style hook's).
  TActionBarStyleEx* Style = nullptr;

  // Takes the action (owned by the manager from now on).
  template <class T>
  T* AddAction(std::unique_ptr<T> Action) {
    T* A = Action.get();
    Adopt(std::move(Action));
    return A;
  }
  // Takes the action out of the manager and hands it back (nil when the
  // manager does not hold it); the action no longer belongs to a list.
  std::unique_ptr<TCustomAction> ReleaseAction(TCustomAction* Action);
  Integer ActionCount() const { return static_cast<Integer>(_Actions.size()); }
  TCustomAction* Actions(Integer Index) const { return _Actions[static_cast<size_t>(Index)].get(); }
  TCustomAction* FindAction(StringView Name) const;

  TCustomImageList* Images() const { return _ImagesLink.Images(); }
  virtual void SetImages(TCustomImageList* List);

  // The bars.
  TActionBarItem& AddActionBar();
  Integer ActionBarCount() const { return static_cast<Integer>(_ActionBars.size()); }
  TActionBarItem& ActionBars(Integer Index) { return *_ActionBars[static_cast<size_t>(Index)]; }
  void ClearActionBars();
  // The factory of client items (the class library's GetActionClientItemClass).
  virtual std::unique_ptr<TActionClientItem> NewClientItem(TActionClientItem* ParentItem);

  // Asks the actions with the shortcut (or a secondary shortcut) in list
  // order: each is updated, and the first that is enabled then is executed
  // (true). A key shared by several actions thus runs the first that can
  // act; false when none is enabled.
  bool IsShortCut(TShortCut Key);
  // Runs every action's update.
  void UpdateActions();

 protected:
  // The image list just went.
  virtual void ImagesDestroyed() {}

 private:
  void Adopt(std::unique_ptr<TCustomAction> Action);
  TWinControl* _Owner;
  std::vector<std::unique_ptr<TCustomAction>> _Actions;
  std::vector<std::unique_ptr<TActionBarItem>> _ActionBars;
  TChangeLink _ImagesLink;
};

// Every live manager, in the order they were made.
const std::vector<TActionManager*>& ActionManagers();
// Idle: updates the actions of every manager whose owner's form is showing.
void UpdateActionsOnIdle();
// The key dispatch's shortcut step (a key hook) and the idle routine;
// installed by the start-up, removed at shut-down.
void InstallActionDispatch();
void RemoveActionDispatch();
// The shortcut step itself: the managers of the focused control's form (a
// manager owned by the form or by one of its controls) are asked in order.
bool DispatchShortCut(WORD Key, TShiftState Shift);

// The class library's menu item: a caption, hint, shortcut, checked and
// enabled states, sub-items, and a click handler; an action link keeps it
// in step with its action.
class TMenuItem {
 public:
  TMenuItem() = default;
  TMenuItem(const TMenuItem&) = delete;
  TMenuItem& operator=(const TMenuItem&) = delete;
  virtual ~TMenuItem() noexcept = default;
  const String& Caption() const { return _Caption; }
  // Sets the caption and tells the menu (OnMenuChange).
  void SetCaption(StringView Value);
  String Hint;
  TShortCut ShortCut = 0;
  bool Checked = false, Enabled = true, Visible = true;
  Integer ImageIndex = -1;
  TCustomAction* Action() const { return static_cast<TCustomAction*>(_Link.Action()); }
  // Links the item to Action and takes its look.
  void SetAction(TCustomAction* Action);
  TMenuItem* Add(std::unique_ptr<TMenuItem> Item);
  Integer Count() const { return static_cast<Integer>(_Items.size()); }
  TMenuItem* Items(Integer Index) const { return _Items[static_cast<size_t>(Index)].get(); }
  TMenuItem* Parent() const { return _Parent; }
  // Runs the action (through its link) or OnClick.
  virtual void Click();
  std::function<void(TMenuItem* Sender)> OnClick;
  // Told when the caption changes (the menu rebuilds).
  std::function<void(TMenuItem* Sender)> OnMenuChange;
  Integer MenuChanges = 0;

 private:
  void ActionChanged();
  String _Caption;
  TMenuItem* _Parent = nullptr;
  std::vector<std::unique_ptr<TMenuItem>> _Items;
  TActionLink _Link;
};
