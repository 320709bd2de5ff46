#include "Platform/Actions/Actions_y.h"

#include <algorithm>

#include "Platform/Actions/ActionBars_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/KeyHooks_y.h"

// --- Links and actions -------------------------------------------------------------

TActionLink::TActionLink(TBasicAction* Action) { SetAction(Action); }

TActionLink::~TActionLink() noexcept { SetAction(nullptr); }

void TActionLink::SetAction(TBasicAction* Action) {
  if (Action == _Action) return;
  if (_Action) std::erase(_Action->_Links, this);
  _Action = Action;
  if (_Action) _Action->_Links.push_back(this);
}

bool TActionLink::Execute() {
  if (!_Action) return false;
  if (auto* C = dynamic_cast<TCustomAction*>(_Action); C && !C->Enabled()) return false;
  TBasicAction* A = _Action;
  TWinControl* Previous = A->_ActionComponent;
  A->_ActionComponent = Client;
  // An action freed by its own handler has cleared this link: it is not
  // touched again.
  struct TyRestore {
    TActionLink* Link;
    TBasicAction* A;
    TWinControl* Previous;
    ~TyRestore() {
      if (Link->_Action == A) A->_ActionComponent = Previous;
    }
  } Restore{this, A, Previous};
  return A->Execute();
}

bool TActionLink::Update() { return _Action && _Action->Update(); }

TBasicAction::~TBasicAction() noexcept {
  const auto Links = _Links;
  _Links.clear();
  for (TActionLink* L : Links) L->_Action = nullptr;
}

bool TBasicAction::Execute() {
  if (!OnExecute) return false;
  OnExecute(this);
  return true;
}

bool TBasicAction::Update() {
  if (!OnUpdate) return false;
  OnUpdate(this);
  return true;
}

void TBasicAction::Change() {
  const auto Links = _Links;
  for (TActionLink* L : Links)
    if (std::find(_Links.begin(), _Links.end(), L) != _Links.end() && L->OnChange) L->OnChange();
}

void TCustomAction::SetCaption(StringView Value) {
  if (_Caption == Value) return;
  _Caption = String(Value);
  Change();
}

void TCustomAction::SetHint(StringView Value) {
  if (_Hint == Value) return;
  _Hint = String(Value);
  Change();
}

void TCustomAction::SetChecked(bool Value) {
  if (_Checked == Value) return;
  _Checked = Value;
  if (Value && _GroupIndex > 0 && _ActionList)
    for (Integer I = 0; I < _ActionList->ActionCount(); ++I) {
      TCustomAction* A = _ActionList->Actions(I);
      if (A != this && A->_GroupIndex == _GroupIndex && A->_Checked) A->SetChecked(false);
    }
  Change();
}

void TCustomAction::SetEnabled(bool Value) {
  if (_Enabled == Value) return;
  _Enabled = Value;
  Change();
}

void TCustomAction::SetVisible(bool Value) {
  if (_Visible == Value) return;
  _Visible = Value;
  Change();
}

void TCustomAction::SetImageIndex(Integer Value) {
  if (_ImageIndex == Value) return;
  _ImageIndex = Value;
  Change();
}

void TCustomAction::SetShortCut(TShortCut Value) {
  if (_ShortCut == Value) return;
  _ShortCut = Value;
  Change();
}

bool TCustomAction::Execute() {
  if (!_Enabled) return false;
  if (_AutoCheck && !(_Checked && _GroupIndex > 0)) SetChecked(!_Checked);
  return TBasicAction::Execute();
}

bool TCustomAction::HasShortCut(TShortCut Key) const {
  if (Key == 0) return false;
  return _ShortCut == Key ||
         std::find(SecondaryShortCuts.begin(), SecondaryShortCuts.end(), Key) != SecondaryShortCuts.end();
}

// --- Client items -------------------------------------------------------------------

TActionClientItem::TActionClientItem(TActionClientItem* ParentItem) : _ParentItem(ParentItem) {
  if (ParentItem) Manager = ParentItem->Manager;
}

String TActionClientItem::Caption() const {
  if (_OwnCaption || !_Caption.empty() || !_Action) return _Caption;
  return _Action->Caption();
}

Integer TActionClientItem::ImageIndex() const { return _Action ? _Action->ImageIndex() : -1; }

Integer TActionClientItem::VisibleCount() const {
  Integer N = 0;
  for (const auto& I : _Items)
    if (I->Visible && (!I->Action() || I->Action()->Visible())) ++N;
  return N;
}

TActionClientItem* TActionClientItem::Add() {
  auto Item = Manager ? Manager->NewClientItem(this) : std::make_unique<TActionClientItem>(this);
  Item->Manager = Manager;
  _Items.push_back(std::move(Item));
  return _Items.back().get();
}

TActionClientItem* TActionClientItem::Insert(Integer Index) {
  auto Item = Manager ? Manager->NewClientItem(this) : std::make_unique<TActionClientItem>(this);
  Item->Manager = Manager;
  return _Items.insert(_Items.begin() + Index, std::move(Item))->get();
}

void TActionClientItem::Delete(Integer Index) { _Items.erase(_Items.begin() + Index); }

// --- The manager --------------------------------------------------------------------

namespace {
std::vector<TActionManager*> Managers;
Integer DispatchHook = 0;
}  // namespace

const std::vector<TActionManager*>& ActionManagers() { return Managers; }

TActionManager::TActionManager(TWinControl* Owner) : _Owner(Owner) {
  Managers.push_back(this);
  // The list going leaves the manager without images (the class library's
  // remove notification).
  _ImagesLink.OnDestroy = [this](TChangeLink*) { ImagesDestroyed(); };
}

TActionManager::~TActionManager() noexcept {
  std::erase(Managers, this);
  // Bars that outlive the manager keep no control, client tree or manager.
  for (auto& B : _ActionBars)
    if (B->ActionBar) B->ActionBar->ManagerGone();
  _ActionBars.clear();
}

void TActionManager::Adopt(std::unique_ptr<TCustomAction> Action) {
  Action->_ActionList = this;
  _Actions.push_back(std::move(Action));
}

std::unique_ptr<TCustomAction> TActionManager::ReleaseAction(TCustomAction* Action) {
  for (auto I = _Actions.begin(); I != _Actions.end(); ++I)
    if (I->get() == Action) {
      std::unique_ptr<TCustomAction> Released = std::move(*I);
      _Actions.erase(I);
      Released->_ActionList = nullptr;
      return Released;
    }
  return nullptr;
}

TCustomAction* TActionManager::FindAction(StringView Name) const {
  for (const auto& A : _Actions)
    if (A->Name == Name) return A.get();
  return nullptr;
}

void TActionManager::SetImages(TCustomImageList* List) { _ImagesLink.SetImages(List); }

TActionBarItem& TActionManager::AddActionBar() {
  auto Bar = std::make_unique<TActionBarItem>();
  Bar->Items = NewClientItem(nullptr);
  Bar->Items->Manager = this;
  _ActionBars.push_back(std::move(Bar));
  return *_ActionBars.back();
}

void TActionManager::ClearActionBars() { _ActionBars.clear(); }

std::unique_ptr<TActionClientItem> TActionManager::NewClientItem(TActionClientItem* ParentItem) {
  return std::make_unique<TActionClientItem>(ParentItem);
}

bool TActionManager::IsShortCut(TShortCut Key) {
  for (size_t I = 0; I < _Actions.size(); ++I) {
    TCustomAction* A = _Actions[I].get();
    if (!A->HasShortCut(Key)) continue;
    A->Update();
    if (!A->Enabled()) continue;
    A->Execute();
    return true;
  }
  return false;
}

void TActionManager::UpdateActions() {
  for (size_t I = 0; I < _Actions.size(); ++I) _Actions[I]->Update();
}

static TWinControl* TopOf(TWinControl* C) {
  while (C && C->Parent()) C = C->Parent();
  return C;
}

void UpdateActionsOnIdle() {
  const auto Current = Managers;
  for (TActionManager* M : Current) {
    if (std::find(Managers.begin(), Managers.end(), M) == Managers.end()) continue;
    TWinControl* Top = TopOf(M->Owner());
    if (Top && Top->HandleAllocated() && IsWindowVisible(Top->Handle())) M->UpdateActions();
  }
}

bool DispatchShortCut(WORD Key, TShiftState Shift) {
  if (Key == VK_SHIFT || Key == VK_CONTROL || Key == VK_MENU) return false;
  const TShortCut SC = ShortCut(Key, Shift & (ssShift | ssCtrl | ssAlt));
  TWinControl* Focused = FocusedControl();
  if (!Focused || SC == 0) return false;
  TWinControl* Form = TopOf(Focused);
  const auto Current = Managers;
  for (TActionManager* M : Current) {
    if (std::find(Managers.begin(), Managers.end(), M) == Managers.end()) continue;
    if (TopOf(M->Owner()) == Form && M->IsShortCut(SC)) return true;
  }
  return false;
}

void InstallActionDispatch() {
  if (DispatchHook) return;
  DispatchHook = AddKeyHook([](const TyKeyHookEvent& K) { return K.Press && DispatchShortCut(K.VirtualKey, K.Shift); });
  SetIdleHandler([](bool& Done) {
    UpdateActionsOnIdle();
    Done = true;
  });
}

void RemoveActionDispatch() {
  if (!DispatchHook) return;
  RemoveKeyHook(DispatchHook);
  DispatchHook = 0;
  SetIdleHandler(nullptr);
}

// --- Menu items ---------------------------------------------------------------------

void TMenuItem::SetCaption(StringView Value) {
  if (_Caption == Value) return;
  _Caption = String(Value);
  ++MenuChanges;
  if (OnMenuChange) OnMenuChange(this);
}

void TMenuItem::SetAction(TCustomAction* Action) {
  _Link.SetAction(Action);
  _Link.OnChange = [this] { ActionChanged(); };
  if (Action) ActionChanged();
}

void TMenuItem::ActionChanged() {
  const TCustomAction* A = Action();
  if (!A) return;
  SetCaption(A->Caption());
  Hint = A->Hint();
  ShortCut = A->ShortCut();
  Checked = A->Checked();
  Enabled = A->Enabled();
  Visible = A->Visible();
  ImageIndex = A->ImageIndex();
}

TMenuItem* TMenuItem::Add(std::unique_ptr<TMenuItem> Item) {
  Item->_Parent = this;
  _Items.push_back(std::move(Item));
  return _Items.back().get();
}

void TMenuItem::Click() {
  if (_Link.Action()) _Link.Execute();
  else if (OnClick) OnClick(this);
}
