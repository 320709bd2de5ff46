/*
 * Keeps models and views over XML DOM data bound to each other, so that a change in one refreshes
 * whatever was derived from it. A refresh is pushed downwards: a binding object first has its
 * owner synchronize, then updates its targets, which do the same. Data is pulled the other way, a
 * dependent asking its source for a node and applying its own XPath to it. Rebinding therefore has
 * to register with the new partner and store the pointer before it triggers an update. Targets are
 * held by reference but partners by raw pointer, which is why holders announce their destruction
 * to watchers.
 */
#include "Editor/ModelView_y.h"

#include "Platform/Gui/Gdi_y.h"
#include "Platform/Gui/Graphics_y.h"
#include "Platform/Gui/Messages_y.h"
#include "Settings/Settings_y.h"
#include "Settings/XMLDOMNodeViews_y.h"

namespace {

constexpr StringView ModelViewUnit = u"Source\\Windows\\ModelView_y";
constexpr Integer AssertStartBlock = 101;
constexpr Integer AssertEndBlock = 102;
constexpr Integer AssertNoSynchronize = 103;

}  // namespace

// An XPath that cannot be evaluated ends up as null, the same answer as no match, so callers have
// one "no data" case to handle.
Ref<IXMLDOMNode> SelectBelow(const Ref<IXMLDOMNode>& Node, StringView XPath) {
  if (!Node) return nullptr;
  try {
    return Node->selectSingleNode(XPath);
  } catch (const std::exception&) {
    return nullptr;
  }
}

// ---------------------------------------------------------------- binding

void CyMV::Insert(const Ref<IyMV>& MV) {
  // A target is entered once however often it is inserted, so one pass refreshes it once and a
  // single Remove takes it out completely.
  for (const Ref<IyMV>& T : _Targets)
    if (T == MV) return;
  _Targets.push_back(MV);
}

void CyMV::Remove(const Ref<IyMV>& MV) {
  for (auto It = _Targets.begin(); It != _Targets.end(); ++It)
    if (*It == MV) {
      _Targets.erase(It);
      return;
    }
}

void CyMV::StartBlock() {
  const Ref<IXMLDOMNode> Data = getXMLData();
  yAssert(Data != nullptr, ModelViewUnit, AssertStartBlock);
  // The deep copy is a snapshot that later edits of the live node cannot reach. There is one slot,
  // so blocks do not nest: a second start replaces the first snapshot.
  _XMLDOMNodeREM = Data->cloneNode(true);
}

void CyMV::EndBlock(bool Restore) {
  yAssert(_XMLDOMNodeREM != nullptr, ModelViewUnit, AssertEndBlock);
  // The slot is emptied before any further work, so the block counts as ended even if restoring
  // throws.
  const Ref<IXMLDOMNode> Kept = std::move(_XMLDOMNodeREM);
  _XMLDOMNodeREM = nullptr;
  if (!Restore) return;
  // The node itself stays in the document and only its children are exchanged, so references to it
  // held elsewhere remain valid.
  if (const Ref<IXMLDOMNode> Data = getXMLData()) {
    while (const Ref<IXMLDOMNode> Last = Data->Get_lastChild()) Data->removeChild(Last);
    // Clones are appended because moving C itself out of Kept would break the walk along its
    // siblings.
    for (Ref<IXMLDOMNode> C = Kept->Get_firstChild(); C; C = C->Get_nextSibling())
      Data->appendChild(C->cloneNode(true));
  }
  DataChangeEvent();
}

// Climbs to the binding that has no source and refreshes from there. For a view on a model, the
// call on the view ends in the model's Update, which synchronizes the model before the view reads
// from it.
void CyMV::UpdateRoot(bool Reset) {
  if (const Ref<IyMV> Source = getSource()) Source->UpdateRoot(Reset);
  else Update(Reset);
}

void CyMV::Update(bool Reset) {
  Synchronize(Reset);
  UpdateTargets(Reset);
}

void CyMV::UpdateTargets(bool Reset) {
  // A target may leave the set while it refreshes.
  const std::vector<Ref<IyMV>> Targets = _Targets;
  // The copied vector also holds references, so a target removed during the pass stays alive until
  // the loop ends.
  for (const Ref<IyMV>& T : Targets) T->Update(Reset);
}

void CyMV::Synchronize(bool Reset) {
  if (_Owner) _Owner->Synchronize(Reset);
}

Ref<IyMV> CyMV::getSource() {
  try {
    return _Owner ? _Owner->getSourceMV() : nullptr;
  } catch (const std::exception&) {
    return nullptr;
  }
}

Ref<IXMLDOMNode> CyMV::getXMLData() {
  try {
    return _Owner ? _Owner->getXMLData() : nullptr;
  } catch (const std::exception&) {
    return nullptr;
  }
}

Ref<IyElement> CyMV::getXMLDeclaration() { return SettingsDeclaration(getXMLData()); }

// Without data the caller gets a nil object instead of a null reference, as in the two methods
// below.
Ref<IyStringAtom> CyMV::getAsAtom() {
  if (const Ref<IXMLDOMNode> Data = getXMLData()) return New<CyXMLDOMNodeAtom>(Data);
  return New<CyNilStringAtom>();
}

Ref<IyStringList> CyMV::getAsList() {
  if (const Ref<IXMLDOMNode> Data = getXMLData()) return New<CySettingsNodeList>(Data);
  return New<CyNilStringList>();
}

Ref<IyStringObject> CyMV::getAsObject(StringView XPath) {
  if (const Ref<IXMLDOMNode> Node = SelectBelow(getXMLData(), XPath)) return New<CyXMLDOMNodeObject>(Node);
  return New<CyNilStringObject>();
}

// ---------------------------------------------------------------- holders

TyMVHolder::~TyMVHolder() {
  // The owner is detached first, so the binding object, which others may still reference, answers
  // with null data from here on.
  _MV->DetachOwner();
  // Moving the set out lets a watcher's reaction change _Watchers without disturbing this loop.
  const std::set<IPartnerWatcher*> Watchers = std::move(_Watchers);
  for (IPartnerWatcher* W : Watchers) W->PartnerDestroyed(this);
}

// Self is registered as a raw pointer, so every holder that binds must call this with a null New
// in its destructor.
void TyMVHolder::Rebind(TyMVHolder* Old, TyMVHolder* New, IPartnerWatcher* Self) {
  if (Old) {
    Old->getAsMV()->Remove(_MV);
    Old->RemoveWatcher(Self);
  }
  if (New) {
    New->getAsMV()->Insert(_MV);
    New->AddWatcher(Self);
  }
}

namespace {
// Every live model, for the lookup by name.
std::vector<TyModel*>& LiveModels() {
  // A function-local static is constructed on first use, so it exists even for a model created
  // during static initialization.
  static std::vector<TyModel*> Models;
  return Models;
}
}  // namespace

TyModel::TyModel() { LiveModels().push_back(this); }

TyModel::~TyModel() { std::erase(LiveModels(), this); }

// Searches outwards from From itself along the owner chain, so the nearest owner wins when a name
// occurs twice; within one owner the model created first wins.
TyModel* FindModel(TWinControl* From, StringView Name) {
  if (Name.empty()) return nullptr;
  for (TWinControl* C = From; C; C = C->Owner())
    for (TyModel* M : LiveModels())
      if (M->getOwner() == C && M->getName() == Name) return M;
  return nullptr;
}

void TyModel::setXPath(StringView XPath) {
  // The XPath "." selects the source node itself, so an empty path passes the data through
  // unchanged.
  _XPath = XPath.empty() ? String(u".") : String(XPath);
  _MV->Update(true);
}

// ---------------------------------------------------------------- A, D

void TyModelA::Synchronize(bool) {
  // Every synchronization builds a new document, so nodes fetched earlier belong to the old one
  // and must be fetched again. With no handler the data is a root holding one "fake" element.
  _XMLDOMDocument = XMLEngine()->CreateDocument(false);
  _XMLDOMDocument->loadXML(u"<root/>");
  const Ref<IXMLDOMElement> Root = _XMLDOMDocument->Get_documentElement();
  if (_OnCreateXMLData) {
    _OnCreateXMLData(this, Root);
  } else {
    const Ref<IXMLDOMElement> Fake = _XMLDOMDocument->createElement(u"fake");
    Fake->Set_text(u"fake");
    Root->appendChild(Fake);
  }
}

Ref<IXMLDOMNode> TyModelA::getXMLData() {
  return _XMLDOMDocument ? Ref<IXMLDOMNode>(_XMLDOMDocument->Get_documentElement()) : nullptr;
}

void TyModelA::setOnCreateXMLData(TyCreateXMLDataEvent Handler) {
  _OnCreateXMLData = std::move(Handler);
  _MV->Update(true);
}

Ref<IXMLDOMNode> TyModelD::getXMLData() {
  if (_FileName.empty()) return nullptr;
  return GetSettings()->Open(_FileName, false)->Open(_XPath);
}

void TyModelD::setFileName(StringView FileName) {
  _FileName = FileName;
  _MV->Update(true);
}

// ---------------------------------------------------------------- M, T, V

TyModelBelow::~TyModelBelow() { Rebind(_Model, nullptr, this); }

void TyModelBelow::setModel(TyModel* Model) {
  if (Model == _Model) return;
  Rebind(_Model, Model, this);
  _Model = Model;
  _MV->Update(true);
}

Ref<IyMV> TyModelBelow::getSourceMV() { return _Model ? _Model->getAsMV() : nullptr; }

void TyModelBelow::PartnerDestroyed(void* Partner) {
  // The sender passes itself as a TyMVHolder pointer turned into void*, so the cast is needed to
  // compare the same base address. No Rebind follows, since the partner is already being torn
  // down.
  if (Partner == static_cast<TyMVHolder*>(_Model)) {
    _Model = nullptr;
    _MV->Update(true);
  }
}

Ref<IXMLDOMNode> TyModelBelow::BelowModel() {
  return _Model ? SelectBelow(_Model->getAsMV()->getXMLData(), _XPath) : nullptr;
}

void TyModelM::EndNoSynchronize() {
  // Calls can nest: with the counter at 2, the first call lowers it to 1 and does nothing more,
  // the second reaches 0 and synchronizes once for all that was held back.
  yAssert(_Synchronize > 0, ModelViewUnit, AssertNoSynchronize);
  if (--_Synchronize == 0) Synchronize(true);
}

void TyModelT::StartLock() {
  const Ref<IXMLDOMNode> Data = BelowModel();
  _XMLDataLocked = Data ? Data->cloneNode(true) : nullptr;
}

void TyModelT::EndLock(bool OK) {
  // On success the locked copy takes the place of the node the XPath selects now; otherwise it is
  // simply dropped. Both ways end in a refresh.
  if (OK && _XMLDataLocked) {
    try {
      const Ref<IXMLDOMNode> Old = BelowModel();
      Old->Get_parentNode()->replaceChild(_XMLDataLocked, Old);
    } catch (const std::exception&) {
      // The locked data cannot be put back: the model keeps what it holds.
    }
  }
  _XMLDataLocked = nullptr;
  _MV->Update(true);
}

TyModelV::~TyModelV() { Rebind(_View, nullptr, this); }

Ref<IXMLDOMNode> TyModelV::getXMLData() { return _View ? SelectBelow(_View->getXMLCurrent(), _XPath) : nullptr; }

void TyModelV::setView(TyView* View) {
  if (View == _View) return;
  Rebind(_View, View, this);
  _View = View;
  _MV->Update(true);
}

Ref<IyMV> TyModelV::getSourceMV() { return _View ? _View->getAsMV() : nullptr; }

void TyModelV::PartnerDestroyed(void* Partner) {
  if (Partner == static_cast<TyMVHolder*>(_View)) {
    _View = nullptr;
    _MV->Update(true);
  }
}

// ---------------------------------------------------------------- view

TyView::~TyView() { Rebind(_Model, nullptr, this); }

Ref<IXMLDOMNode> TyView::getXMLData() {
  return _Model ? SelectBelow(_Model->getAsMV()->getXMLData(), _XPath) : nullptr;
}

Ref<IyMV> TyView::getSourceMV() { return _Model ? _Model->getAsMV() : nullptr; }

void TyView::PartnerDestroyed(void* Partner) {
  if (Partner == static_cast<TyMVHolder*>(_Model)) {
    _Model = nullptr;
    _MV->Update(true);
  }
}

Ref<IXMLDOMNode> TyView::getXMLCurrent() {
  const Ref<IXMLDOMNode> Data = getXMLData();
  const Integer Index = getCurrentIndex();
  // A negative index yields null, which leaves a model bound to this view without data.
  if (!Data || Index < 0) return nullptr;
  try {
    return Data->Get_childNodes()->Get_item(Index);
  } catch (const std::exception&) {
    return nullptr;
  }
}

TRect TyView::getBackgroundRect() {
  TWinControl* Inner = getWinControl();
  // Covers just the strip below the inner control: with an inner height of 80 in a view 100 high,
  // rows 80 to 99 are filled. Without an inner control it is the whole area.
  return TRect{0, Inner ? Inner->Height() : 0, Width(), Height()};
}

void TyView::DoubleClickEvent(TWinControl*) {
  if (OnDoubleClick) OnDoubleClick(this);
}

void TyView::setActive(bool Active) {
  if (Active == _Active) return;
  _Active = Active;
  _MV->Update(true);
}

void TyView::setEnabledExtra(bool EnabledExtra) {
  _EnabledExtra = EnabledExtra;
  // Only the view itself is synchronized; its targets are not refreshed, as their data does not
  // change.
  Synchronize(false);
}

void TyView::setModel(TyModel* Model) {
  if (Model == _Model) return;
  Rebind(_Model, Model, this);
  _Model = Model;
  _MV->Update(true);
}

void TyView::setXPath(StringView XPath) {
  _XPath = XPath.empty() ? String(u".") : String(XPath);
  _MV->Update(true);
}

void TyView::WndProc(TMessage& Message) {
  if (Message.Msg == WM_ERASEBKGND) {
    const TRect R = getBackgroundRect();
    if (R.Left < R.Right && R.Top < R.Bottom && Message.WParam) {
      const HBRUSH Brush = CreateSolidBrush(ColorToRGB(Color()));
      FillRect(reinterpret_cast<HDC>(Message.WParam), &R, Brush);
      // The brush is created anew for each erase, so it must be deleted here or GDI handles would
      // leak.
      DeleteObject(Brush);
    }
    // A nonzero result tells Windows the background is done, even when the rectangle was empty and
    // nothing was filled.
    Message.Result = 1;
    return;
  }
  TWinControlWrapper::WndProc(Message);
}
