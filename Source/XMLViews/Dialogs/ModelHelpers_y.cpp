#include "XMLViews/Dialogs/ModelHelpers_y.h"

#include <exception>
#include <memory>

#include "Controls/Widgets/Shortcut_y.h"
#include "System/Exceptions_y.h"
#include "System/MainThreadDispatcher_y.h"

TyColorBoxWHelper::~TyColorBoxWHelper() = default;

void TyColorBoxWHelper::setColorBoxW(TColorBoxW* Box) {
  if (_ColorBoxW) _ColorBoxW->setOnSelect(nullptr);
  _ColorBoxW = Box;
  if (Box) Box->setOnSelect([this](TComboBoxW* Sender) { SelectEvent(Sender); });
  _MV->Update(true);
}

void TyColorBoxWHelper::Synchronize(bool) {
  if (!getSynchronizing() || !_ColorBoxW) return;
  if (!getXMLData()) {
    _ColorBoxW->SetEnabled(false);
    _ColorBoxW->setItemIndex(-1);
    return;
  }
  _ColorBoxW->SetEnabled(true);
  // Showing the node's colour is no choice of the user's: OnSelect is held
  // back (and given back also when the text is refused).
  const TComboBoxWSelectEvent Saved = _ColorBoxW->getOnSelect();
  _ColorBoxW->setOnSelect(nullptr);
  try {
    _ColorBoxW->setSelectedColorHex(_MV->getAsAtom()->getValue());
  } catch (const std::exception&) {
    // A value that names no colour leaves the box as it was.
  }
  _ColorBoxW->setOnSelect(Saved);
}

void TyColorBoxWHelper::SelectEvent(TComboBoxW*) {
  if (!_ColorBoxW) return;
  try {
    _MV->getAsAtom()->setValue(_ColorBoxW->getSelectedColorHex());
  } catch (const std::exception&) {
    // A colour the model refuses is not kept.
  }
}

// ---------------------------------------------------------------- item collections

namespace {

// How many generated actions are running their handler now (main thread
// only). A handler may shrink the rows and so free its own action's item:
// an action freed meanwhile lives on until the main loop's next turn.
int RunningGeneratedActions = 0;

// Frees the sub-item at Index and then its action, taken out of its
// manager; an action no manager holds is not the helpers' and stays.
void FreeActionClient(TActionClientItem* Items, Integer Index) {
  TCustomAction* Action = Items->Items(Index)->Action();
  Items->Delete(Index);
  if (!Action || !Action->ActionList()) return;
  std::unique_ptr<TCustomAction> Released = Action->ActionList()->ReleaseAction(Action);
  if (Released && RunningGeneratedActions > 0) {
    auto Kept = std::make_shared<std::unique_ptr<TCustomAction>>(std::move(Released));
    PostToMainThread([Kept] { Kept->reset(); });
  }
}

TCustomAction* ActionOf(TBasicAction* Sender) { return dynamic_cast<TCustomAction*>(Sender); }

}  // namespace

void TruncateActionClients(TActionClientItem* Items, Integer N) {
  while (Items->ItemCount() > N) FreeActionClient(Items, Items->ItemCount() - 1);
}

void ClearActionClients(TActionClientItem* Items) { TruncateActionClients(Items, 0); }

// ---------------------------------------------------------------- action helpers

TActionClientItem* TyActionHelper::InsertGeneratedItem(TActionClientItem* Parent, Integer Index,
                                                       TActionManager* Manager) {
  auto Action = std::make_unique<TActionW>();
  Action->OnExecute = [this](TBasicAction* Sender) { ExecuteBBBEvent(Sender); };
  Action->OnUpdate = [this](TBasicAction* Sender) { UpdateBBBEvent(Sender); };
  TActionW* Added = Manager->AddAction(std::move(Action));
  TActionClientItem* Item = Parent->Insert(Index);
  Item->SetAction(Added);
  return Item;
}

void TyActionHelper::UpdateItem(const Ref<IyStringList>& List, Integer Index, TActionClientItem* Item) {
  TCustomAction* Action = Item->Action();
  if (!Action) return;
  String Text;
  if (OnGetText) OnGetText(this, List, Index, Text);
  else Text = List->getValueByIndex(Index, 0);
  if (Item->Caption() != Text) {
    // The caption is the action's, so the controls showing it follow.
    Item->SetCaption(u"");
    Action->SetCaption(Text);
  }
  String Hint;
  if (OnGetHint) OnGetHint(this, List, Index, Hint);
  if (Action->Hint() != Hint) Action->SetHint(Hint);
  Integer Image = -1;
  if (OnGetImageIndex) OnGetImageIndex(this, List, Index, Image);
  if (Item->ImageIndex() != Image) Action->SetImageIndex(Image);
  if (Action->Tag != Index) Action->Tag = Index;
  String Shortcut;
  if (OnGetShortcut) OnGetShortcut(this, List, Index, Shortcut);
  if (ShortcutOfActionToText(Action) != Shortcut) Action->SetShortCut(TextToShortCut(Shortcut));
}

void TyActionHelper::UpdateAAAEvent(TBasicAction* Sender) {
  if (OnUpdateHelper) OnUpdateHelper(this);
  if (OnUpdateAction) {
    OnUpdateAction(Sender);
    return;
  }
  if (TCustomAction* Action = ActionOf(Sender)) Action->SetEnabled(Rows()->getCount0() > 0);
}

void TyActionHelper::ExecuteBBBEvent(TBasicAction* Sender) {
  if (!OnExecute) return;
  TCustomAction* Action = ActionOf(Sender);
  if (!Action) return;
  const Integer Index = static_cast<Integer>(Action->Tag);
  struct TyRunning {
    TyRunning() { ++RunningGeneratedActions; }
    ~TyRunning() { --RunningGeneratedActions; }
  } Running;
  // The row's first column, not the text OnGetText showed.
  OnExecute(Sender, Index, Rows()->getValueByIndex(Index, 0));
}

void TyActionHelper::UpdateBBBEvent(TBasicAction* Sender) {
  TCustomAction* Action = ActionOf(Sender);
  if (!Action) return;
  if (!OnUpdate) {
    Action->SetEnabled(true);
    return;
  }
  const Integer Index = static_cast<Integer>(Action->Tag);
  OnUpdate(Sender, Index, Rows()->getValueByIndex(Index, 0));
}

// ---------------------------------------------------------------- menu helper

TyActionMenuHelper::~TyActionMenuHelper() {
  // The generated actions and the anchor call this helper: both let go.
  BeginNoSynchronize();
  try {
    if (TActionClientItem* Anchor = FindAnchorItem()) {
      if (_Relation == relChildren) {
        ClearActionClients(Anchor);
      } else {
        TActionClientItem* Parent = Anchor->ParentItem();
        Integer A = 0;
        while (Parent->Items(A) != Anchor) ++A;
        while (A + 1 < Parent->ItemCount() && Parent->Items(A + 1)->Caption() != u"-") FreeActionClient(Parent, A + 1);
      }
    }
  } catch (const std::exception&) {
    // The helper goes all the same; what could not be cleared stays with the menu.
  }
  if (_Action) _Action->OnUpdate = nullptr;
}

void TyActionMenuHelper::setActionMainMenuBar(TActionMainMenuBarW* Bar) {
  _ActionMainMenuBar = Bar;
  _MV->Update(true);
}

void TyActionMenuHelper::setAction(TCustomAction* Action) {
  if (_Action) _Action->OnUpdate = nullptr;
  _Action = Action;
  if (Action) Action->OnUpdate = [this](TBasicAction* Sender) { UpdateAAAEvent(Sender); };
  _MV->Update(true);
}

TActionClientItem* TyActionMenuHelper::FindAnchorItem() {
  if (!_ActionMainMenuBar || !_Action) return nullptr;
  TActionClientItem* Bar = _ActionMainMenuBar->ActionClient();
  if (!Bar) return nullptr;
  for (Integer I = 0; I < Bar->ItemCount(); ++I) {
    TActionClientItem* Menu = Bar->Items(I);
    for (Integer J = 0; J < Menu->ItemCount(); ++J) {
      TActionClientItem* Entry = Menu->Items(J);
      if (Entry->Action() && Entry->Action()->Name == _Action->Name) return Entry;
    }
  }
  return nullptr;
}

void TyActionMenuHelper::Synchronize(bool) {
  if (!getSynchronizing()) return;
  TActionClientItem* Anchor = FindAnchorItem();
  if (!Anchor || !_ActionMainMenuBar->ActionManager()) return;
  TActionClientItem* Parent = Anchor;
  Integer Start = 0, Generated = 0;
  if (_Relation == relChildren) {
    Anchor->Visible = true;
    Generated = Anchor->ItemCount();
  } else {
    Anchor->Visible = false;
    Parent = Anchor->ParentItem();
    Integer A = 0;
    while (Parent->Items(A) != Anchor) ++A;
    Integer S = A, E = A;
    while (S >= 0 && Parent->Items(S)->Caption() != u"-") --S;
    while (E < Parent->ItemCount() && Parent->Items(E)->Caption() != u"-") ++E;
    Generated = E - S - 2;
    Start = A + 1;
  }
  try {
    const Ref<IyStringList> List = Rows();
    const Integer Count = List->getCount0();
    for (; Generated < Count; ++Generated) InsertGeneratedItem(Parent, Start, _ActionMainMenuBar->ActionManager());
    for (; Generated > Count; --Generated) FreeActionClient(Parent, Start);
    for (Integer I = 0; I < Count; ++I) UpdateItem(List, I, Parent->Items(Start + I));
  } catch (const std::exception&) {
    // A list that cannot be read leaves the items as they were.
  }
}

// ---------------------------------------------------------------- toolbar helper

TyActionToolbarHelper::~TyActionToolbarHelper() {
  if (!_ActionToolbar || !_ActionToolbar->ActionClient()) return;
  _ActionToolbar->ClearControls();
  ClearActionClients(_ActionToolbar->ActionClient());
}

void TyActionToolbarHelper::setActionToolbar(TActionToolBarW* Toolbar) {
  _ActionToolbar = Toolbar;
  _MV->Update(true);
}

void TyActionToolbarHelper::Synchronize(bool) {
  if (!getSynchronizing() || !_ActionToolbar) return;
  TActionClientItem* Items = _ActionToolbar->ActionClient();
  TActionManager* Manager = _ActionToolbar->ActionManager();
  if (!Items) return;
  // The buttons point to the items: they go before the items change and
  // are made again afterwards.
  _ActionToolbar->ClearControls();
  try {
    if (!Manager) throw EAssertionFailed(u"the toolbar has no action manager");
    const Ref<IyStringList> List = Rows();
    const Integer Count = List->getCount0();
    while (Items->ItemCount() < Count) InsertGeneratedItem(Items, Items->ItemCount(), Manager);
    TruncateActionClients(Items, Count);
    for (Integer I = 0; I < Count; ++I) UpdateItem(List, I, Items->Items(I));
  } catch (const std::exception&) {
    ClearActionClients(Items);
  }
  _ActionToolbar->RecreateControls();
}

void TyActionToolbarHelper::ExecuteBBBEvent(TBasicAction* Sender) {
  try {
    TyActionHelper::ExecuteBBBEvent(Sender);
  } catch (const std::exception&) {
    // A generated action that fails ends its click quietly: the toolbar goes on.
  }
}

void TyActionToolbarHelper::UpdateBBBEvent(TBasicAction* Sender) {
  try {
    TyActionHelper::UpdateBBBEvent(Sender);
  } catch (const std::exception&) {
    // A generated action that cannot be updated keeps its state.
  }
}
