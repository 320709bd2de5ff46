/*
 * Keeps one page per document GUID, each a panel with its views, and brings the selected one to
 * the front. RegisterPageIfNeeded has the derived stack build the page in CreatePage; Select then
 * moves its panel to the end of _Order, the front place, and hides the others. Pages find their
 * controls by position on the panel, so the creation order in CreatePage and the page's getters
 * must agree. Stacks with display options store them, pass changes on to the open pages and give
 * them to new ones. CloseAll closes the views but keeps the pages; UnregisterPageIfNeeded destroys
 * the page's panel too.
 */
#include "XMLViews/ViewPages_y.h"

#include <algorithm>
#include <vector>

#include "Controls/ClassRegistry_y.h"
#include "Controls/Menus/FontManager_y.h"
#include "Controls/Widgets/GroupBoxW_y.h"
#include "System/Exceptions_y.h"
#include "XMLViews/QualityBar_y.h"
#include "XMLViews/XMLDOMNodeListBox_y.h"
#include "XMLViews/XMLElementInspector_y.h"
#include "XMLViews/XMLEntitiesInspector_y.h"
#include "XMLViews/XMLErrorLabel_y.h"
#include "XMLViews/XMLModelInspector_y.h"
#include "XMLViews/XMLOutline_y.h"
#include "XMLViews/XMLSmartOutline_y.h"
#include "XMLViews/XPathEditor_y.h"

namespace {

// The unit and line the internal check of Select reports.
constexpr StringView ViewPagesUnit = u"Source\\Windows\\Views\\ViewPages_y";
constexpr Integer AssertPageRegistered = 1;

void AdjustFonts(TWinControl* Control) { FontManager()->AdjustFontsOfControlAndChildren(Control); }

// The control at Index of Parent when it is a T, else nil.
template <class T>
T* ChildAs(TWinControl* Parent, Integer Index) {
  // A null parent is an ordinary case: a closed or detached page has no panel, and its getters
  // then answer null, just as for an index out of range or a control of another type.
  if (!Parent || Index < 0 || Index >= Parent->ControlCount()) return nullptr;
  return dynamic_cast<T*>(Parent->Controls(Index));
}

// Builds a page's controls on a fresh panel; a failure destroys the panel
// with whatever was made on it, so a half-built page never stays in the
// stack (where it would count as the front page).
template <class F>
TPanelW* BuildPanel(TPanelW* Panel, F&& Build) {
  // Build may throw at any step. The controls made so far have the panel as owner, so deleting it
  // takes them along before the exception goes on to the caller.
  try {
    Build(Panel);
  } catch (...) {
    delete Panel;
    throw;
  }
  return Panel;
}

}  // namespace

// --- Pages ----------------------------------------------------------------------

// The fields every page has: the document's GUID, the stamp and the panel.
// The panel belongs to the stack; Close destroys it, the stack's end
// detaches it, so a page kept elsewhere never reaches a freed panel.
class CyViewPage : public CyObject, public virtual IyViewPage {
 public:
  CyViewPage(const String& GUID, TPanelW* Panel) : _GUID(GUID), _Panel(Panel) {}

  void BringToFront() override {
    if (!_Panel) return;
    // The stack is reached through the panel's parent, so the page needs no pointer to it.
    // MoveToFront keeps _Order in step with what is shown; bringing the panel forward directly
    // would leave getCurrentPage with the old answer.
    auto* Stack = dynamic_cast<TyViewPageStack*>(_Panel->Parent());
    if (Stack) Stack->MoveToFront(_Panel);
  }
  void Close() override {
    // The view is looked up through the panel, so it must be closed while _Panel is still set.
    CloseView();
    TPanelW* Panel = _Panel;
    // Cleared before the delete, so a handler that runs while the controls are destroyed gets null
    // from the getters and not a panel half gone. A second Close finds no view and deletes a null
    // pointer, which does nothing.
    _Panel = nullptr;
    delete Panel;
  }
  String getGUID() override { return _GUID; }
  Int64 getUniqueCurrentID() override { return _UniqueCurrentID; }
  void setUniqueCurrentID(Int64 Value) override { _UniqueCurrentID = Value; }
  TPanelW* getPanel() override { return _Panel; }
  // For the stack's destructor, which deletes the panels itself. The page lives on for whoever
  // holds it, but its getters answer null and BringToFront does nothing.
  void Detach() { _Panel = nullptr; }

 protected:
  // The view's own Close, before the panel goes.
  virtual void CloseView() = 0;

 private:
  const String _GUID;
  // The stamp is -1 while the page stands for no document state; CloseAll and an edited XPath
  // expression set it back to that.
  Int64 _UniqueCurrentID = -1;
  TPanelW* _Panel;
};

namespace {

class CyXMLElementInspector final : public CyViewPage, public virtual IyXMLElementInspector {
 public:
  using CyViewPage::CyViewPage;
  TyXMLElementInspector* getXMLElementInspector() override { return ChildAs<TyXMLElementInspector>(getPanel(), 0); }

 protected:
  void CloseView() override {
    if (TyXMLElementInspector* V = getXMLElementInspector()) V->Close();
  }
};

class CyXMLEntitiesInspector final : public CyViewPage, public virtual IyXMLEntitiesInspector {
 public:
  using CyViewPage::CyViewPage;
  TyXMLEntitiesInspector* getXMLEntitiesInspector() override { return ChildAs<TyXMLEntitiesInspector>(getPanel(), 0); }

 protected:
  void CloseView() override {
    if (TyXMLEntitiesInspector* V = getXMLEntitiesInspector()) V->Close();
  }
};

class CyXMLModelInspector final : public CyViewPage, public virtual IyXMLModelInspector {
 public:
  using CyViewPage::CyViewPage;
  TyXMLModelInspector* getXMLModelInspector() override { return ChildAs<TyXMLModelInspector>(getPanel(), 0); }

 protected:
  void CloseView() override {
    if (TyXMLModelInspector* V = getXMLModelInspector()) V->Close();
  }
};

// The bar is child 0 and the outline child 1, because CreatePage gives the bar its parent first.
// Swapping the two there would make both getters answer null, since the type check fails.
class CyXMLOutlineWrapper final : public CyViewPage, public virtual IyXMLOutlineWrapper {
 public:
  using CyViewPage::CyViewPage;
  TxQualityBar* getQualityBar() override { return ChildAs<TxQualityBar>(getPanel(), 0); }
  TyXMLOutline* getXMLOutline() override { return ChildAs<TyXMLOutline>(getPanel(), 1); }

 protected:
  void CloseView() override {
    if (TyXMLOutline* V = getXMLOutline()) V->Close();
  }
};

class CyXMLSmartOutline final : public CyViewPage, public virtual IyXMLSmartOutline {
 public:
  using CyViewPage::CyViewPage;
  TxQualityBar* getQualityBar() override { return ChildAs<TxQualityBar>(getPanel(), 0); }
  TyXMLSmartOutline* getXMLSmartOutline() override { return ChildAs<TyXMLSmartOutline>(getPanel(), 1); }

 protected:
  void CloseView() override {
    if (TyXMLSmartOutline* V = getXMLSmartOutline()) V->Close();
  }
};

// The controls lie on two levels: the page panel holds the top panel (0) and the result list (1),
// and the top panel holds the editor (0) and the error label (1). The getters for the editor and
// the label therefore go through getTopPanel and answer null when it does.
class CyXPathEvaluator final : public CyViewPage, public virtual IyXPathEvaluator {
 public:
  using CyViewPage::CyViewPage;
  void Layout() override {
    TPanelW* Top = getTopPanel();
    TyXPathEditor* Editor = geTyXPathEditor();
    TyXMLErrorLabel* Label = getXMLErrorLabel();
    // Nothing is moved unless all three controls are there, which also covers a closed page.
    if (!Top || !Editor || !Label) return;
    const Integer Gap = getPanel()->AdjustDPIValue(0);
    // The top panel is made just high enough for the editor with the label right below it: with a
    // gap of 0, an editor 60 high and a label 20 high, the panel becomes 80 high and the label
    // starts at 60. The list, being client-aligned, takes the rest.
    Top->SetHeight(Gap + Editor->Height() + Label->Height());
    Label->SetBounds(Editor->Left(), Gap + Editor->Height(), Editor->Width(), Label->Height());
  }
  TBasicAction* getAction() override { return _Action; }
  void setAction(TBasicAction* Value) override { _Action = Value; }
  TPanelW* getPanelW() override { return getPanel(); }
  TPanelW* getTopPanel() override { return ChildAs<TPanelW>(getPanel(), 0); }
  TyXPathEditor* geTyXPathEditor() override { return ChildAs<TyXPathEditor>(getTopPanel(), 0); }
  TXMLDOMNodeListBoxW* getXMLDOMNodeListBox() override { return ChildAs<TXMLDOMNodeListBoxW>(getPanel(), 1); }
  TyXMLErrorLabel* getXMLErrorLabel() override { return ChildAs<TyXMLErrorLabel>(getTopPanel(), 1); }

 protected:
  void CloseView() override {
    if (TXMLDOMNodeListBoxW* V = getXMLDOMNodeListBox()) V->Close();
  }

 private:
  // Only kept and handed back; the page does not own it.
  TBasicAction* _Action = nullptr;
};

}  // namespace

// --- The shared protocol --------------------------------------------------------

TyViewPageStack::TyViewPageStack(TWinControl* Owner)
    : TWinControlW(Owner), _Pages(New<CyFastObjectDictionary<IyViewPage>>()) {}

TyViewPageStack::~TyViewPageStack() noexcept {
  // The panels go with the stack (they are its children); pages held
  // elsewhere must not reach them afterwards.
  for (Integer I = 0; I < _Pages->getCount(); ++I)
    if (auto* P = dynamic_cast<CyViewPage*>(_Pages->getItems(I).get())) P->Detach();
  // The panels go while the pages their controls' handlers reach still live.
  for (TPanelW* Panel : _Order) delete Panel;
}

void TyViewPageStack::RegisterPageIfNeeded(StringView GUID) {
  // A stack that is not visible builds no pages, so callers have to register again once it is
  // shown. Calling twice with the same GUID is harmless, as the second call finds the page.
  if (!getIsActuallyVisible() || GUID.empty() || Find(GUID)) return;
  const Ref<IyViewPage> Page = CreatePage(String(GUID));
  // The new panel goes to the end of _Order, so getCurrentPage reports the new page even before
  // Select is called.
  _Order.push_back(Page->getPanel());
  _Pages->Insert(Page);
}

void TyViewPageStack::UnregisterPageIfNeeded(StringView GUID) {
  Ref<IyViewPage> Page;
  if (!Find(GUID, Page)) return;
  // The local reference keeps the page alive after it leaves the dictionary. The panel must leave
  // _Order before Close, because afterwards getPanel answers null and a pointer to the deleted
  // panel would stay in the list.
  _Pages->Remove(Page);
  std::erase(_Order, Page->getPanel());
  Page->Close();
}

void TyViewPageStack::CloseAll() {
  for (Integer I = 0; I < _Pages->getCount(); ++I) {
    const Ref<IyViewPage> Page = _Pages->getItems(I);
    // The pages and panels stay registered. Without a reset stamp a page would still claim to show
    // a document state although its view has been closed.
    Page->setUniqueCurrentID(-1);
    ClosePageView(Page);
  }
}

void TyViewPageStack::Select(StringView GUID) {
  if (!getIsActuallyVisible() || GUID.empty()) return;
  // The lookup inside the check is what fills Page. Taking the check out without keeping the
  // lookup would leave Page null for BringToFront.
  Ref<IyViewPage> Page;
  // Callers register before they select: a missing page is a broken caller.
  yAssert(Find(GUID, Page), ViewPagesUnit, AssertPageRegistered);
  Page->BringToFront();
}

bool TyViewPageStack::Find(StringView GUID, Ref<IyViewPage>& Page) {
  // A plain scan in dictionary order. The comparison is exact, so the GUID must be written the
  // same way as when the page was registered.
  for (Integer I = 0; I < _Pages->getCount(); ++I) {
    const Ref<IyViewPage> P = _Pages->getItems(I);
    if (P->getGUID() == GUID) {
      Page = P;
      return true;
    }
  }
  // Page is cleared on a miss, so a caller that reuses the variable never keeps the page of an
  // earlier search.
  Page = nullptr;
  return false;
}

bool TyViewPageStack::Find(StringView GUID) {
  Ref<IyViewPage> Page;
  return Find(GUID, Page);
}

Integer TyViewPageStack::getCount() { return _Pages->getCount(); }

Ref<IyViewPage> TyViewPageStack::getPage(Integer Index) { return _Pages->getItems(Index); }

Ref<IyViewPage> TyViewPageStack::getCurrentPage() {
  if (_Pages->getCount() == 0 || _Order.empty()) return nullptr;
  // The dictionary's order says nothing about what is in front; only the end of _Order does. The
  // page is found by comparing panels, and the answer is null when no page has that panel.
  TPanelW* Front = _Order.back();
  for (Integer I = 0; I < _Pages->getCount(); ++I) {
    const Ref<IyViewPage> P = _Pages->getItems(I);
    if (P->getPanel() == Front) return P;
  }
  return nullptr;
}

void TyViewPageStack::MoveToFront(TPanelW* Panel) {
  const auto It = std::find(_Order.begin(), _Order.end(), Panel);
  // A panel that is not in the list, such as one still being built, is left alone.
  if (It == _Order.end()) return;
  // With the order A, B, C, moving A gives B, C, A. The rest keep their order, so _Order also
  // tells which page was in front before.
  _Order.erase(It);
  _Order.push_back(Panel);
  Panel->BringToFront();
  // Exactly one listed panel stays visible, the one moved.
  for (TPanelW* P : _Order) P->setVisible(P == Panel);
}

void TyViewPageStack::PaintBGEvent() {
  // The colour is taken afresh at each background paint, so the stack follows a change of its
  // colour group.
  setColor(getColorManagerGroup()->getNormalBackgroundColor());
  TWinControlW::PaintBGEvent();
}

TPanelW* TyViewPageStack::NewPagePanel() {
  // The stack is both owner and parent. The parent matters for BringToFront, which finds the stack
  // through it; the client alignment makes all page panels cover the same area.
  auto* Panel = new TPanelW(this);
  Panel->SetParent(this);
  Panel->setAlign(alClient);
  return Panel;
}

// --- Element, entities and model stacks ----------------------------------------

namespace {

// An inspector view on a page panel: client-aligned, the stack's colour
// group, fonts from the font manager.
template <class TView>
TView* NewInspector(TPanelW* Panel, TyColorGroup ColorGroup) {
  auto* View = new TView(Panel);
  View->Construct();
  // The view stops following its parent's font, so the one that AdjustFonts gives it at the end is
  // not replaced by the panel's.
  View->setParentFont(false);
  View->SetParent(Panel);
  View->setAlign(alClient);
  View->setColorGroup(ColorGroup);
  AdjustFonts(View);
  return View;
}

}  // namespace

Ref<IyViewPage> TyXMLElementInspectorStack::CreatePage(const String& GUID) {
  TPanelW* Panel =
      BuildPanel(NewPagePanel(), [&](TPanelW* P) { NewInspector<TyXMLElementInspector>(P, getColorGroup()); });
  return New<CyXMLElementInspector>(GUID, Panel);
}

void TyXMLElementInspectorStack::ClosePageView(const Ref<IyViewPage>& Page) {
  // Closes the view but leaves the panel, unlike the page's own Close. A page whose view is gone
  // is passed over.
  if (TyXMLElementInspector* V = Query<IyXMLElementInspector>(Page)->getXMLElementInspector()) V->Close();
}

Ref<IyViewPage> TyXMLEntitiesInspectorStack::CreatePage(const String& GUID) {
  TPanelW* Panel =
      BuildPanel(NewPagePanel(), [&](TPanelW* P) { NewInspector<TyXMLEntitiesInspector>(P, getColorGroup()); });
  return New<CyXMLEntitiesInspector>(GUID, Panel);
}

void TyXMLEntitiesInspectorStack::ClosePageView(const Ref<IyViewPage>& Page) {
  if (TyXMLEntitiesInspector* V = Query<IyXMLEntitiesInspector>(Page)->getXMLEntitiesInspector()) V->Close();
}

void TyXMLModelInspectorStack::setShowAttributes(bool Value) {
  // Stored as well as applied, because CreatePage gives the stored value to pages that are opened
  // later.
  _ShowAttributes = Value;
  for (Integer I = 0; I < getCount(); ++I)
    if (TyXMLModelInspector* V = getXMLModelInspector(I)->getXMLModelInspector()) V->setShowAttributes(Value);
}

Ref<IyViewPage> TyXMLModelInspectorStack::CreatePage(const String& GUID) {
  TPanelW* Panel = BuildPanel(NewPagePanel(), [&](TPanelW* P) {
    TyXMLModelInspector* V = NewInspector<TyXMLModelInspector>(P, getColorGroup());
    // The option is set while the page is being built, so a new page agrees with those already
    // open.
    V->setShowAttributes(_ShowAttributes);
    V->setTextView(true);
  });
  return New<CyXMLModelInspector>(GUID, Panel);
}

void TyXMLModelInspectorStack::ClosePageView(const Ref<IyViewPage>& Page) {
  if (TyXMLModelInspector* V = Query<IyXMLModelInspector>(Page)->getXMLModelInspector()) V->Close();
}

// --- Outline and smart outline stacks ------------------------------------------

namespace {

// The hidden quality bar at the top of an outline page.
void NewQualityBar(TPanelW* Panel) {
  // Must run before the outline is made: the page getters expect the bar as child 0. The bar
  // starts hidden and so takes no room until it is shown.
  auto* Bar = new TxQualityBar(Panel);
  Bar->setParentFont(false);
  Bar->SetParent(Panel);
  Bar->setVisible(false);
  AdjustFonts(Bar);
}

}  // namespace

// Runs Apply on the outline of each page and skips pages without one. The option setters below all
// store their value first and then come through here.
void TyXMLOutlineStack::ForEachOutline(const std::function<void(TyXMLOutline*)>& Apply) {
  for (Integer I = 0; I < getCount(); ++I)
    if (TyXMLOutline* V = getXMLOutlineWrapper(I)->getXMLOutline()) Apply(V);
}

void TyXMLOutlineStack::setShowAttributes(bool Value) {
  _ShowAttributes = Value;
  ForEachOutline([&](TyXMLOutline* V) { V->setShowAttributes(Value); });
}

void TyXMLOutlineStack::setShowComment(bool Value) {
  _ShowComment = Value;
  ForEachOutline([&](TyXMLOutline* V) { V->setShowComment(Value); });
}

void TyXMLOutlineStack::setShowElementName(bool Value) {
  _ShowElementName = Value;
  ForEachOutline([&](TyXMLOutline* V) { V->setShowElementName(Value); });
}

void TyXMLOutlineStack::setShowPI(bool Value) {
  _ShowPI = Value;
  ForEachOutline([&](TyXMLOutline* V) { V->setShowPI(Value); });
}

void TyXMLOutlineStack::setShowText(bool Value) {
  _ShowText = Value;
  ForEachOutline([&](TyXMLOutline* V) { V->setShowText(Value); });
}

void TyXMLOutlineStack::setPopupMenu(TPopupMenu* Value) {
  _PopupMenu = Value;
  ForEachOutline([&](TyXMLOutline* V) { V->SetPopupMenu(Value); });
}

Ref<IyViewPage> TyXMLOutlineStack::CreatePage(const String& GUID) {
  TPanelW* Panel = BuildPanel(NewPagePanel(), [&](TPanelW* P) {
    // The bar comes first, the outline second; the wrapper's getters rely on these positions.
    NewQualityBar(P);
    auto* V = new TyXMLOutline(P);
    V->SetParentFont(false);
    V->SetParent(P);
    V->SetAlign(alClient);
    // The menu and the five options come from the stack's fields, which hold the last values set
    // even if no page was open then.
    V->SetPopupMenu(_PopupMenu);
    V->setShowAttributes(_ShowAttributes);
    V->setShowComment(_ShowComment);
    V->setShowElementName(_ShowElementName);
    V->setShowPI(_ShowPI);
    V->setShowText(_ShowText);
    AdjustFonts(V);
  });
  return New<CyXMLOutlineWrapper>(GUID, Panel);
}

void TyXMLOutlineStack::ClosePageView(const Ref<IyViewPage>& Page) {
  if (TyXMLOutline* V = Query<IyXMLOutlineWrapper>(Page)->getXMLOutline()) V->Close();
}

namespace {

void SetSmartOutlinePopupMenu(TyXMLSmartOutline* V, TPopupMenu* Menu) {
  // The inner tree is a control of its own and gets the menu too. It may be null, and then only
  // the outer view has the menu.
  V->SetPopupMenu(Menu);
  if (TVirtualStringTreeEx* Tree = V->getTreeView()) Tree->SetPopupMenu(Menu);
}

}  // namespace

void TyXMLSmartOutlineStack::setPopupMenu(TPopupMenu* Value) {
  _PopupMenu = Value;
  for (Integer I = 0; I < getCount(); ++I)
    if (TyXMLSmartOutline* V = getXMLSmartOutline(I)->getXMLSmartOutline()) SetSmartOutlinePopupMenu(V, Value);
}

Ref<IyViewPage> TyXMLSmartOutlineStack::CreatePage(const String& GUID) {
  TPanelW* Panel = BuildPanel(NewPagePanel(), [&](TPanelW* P) {
    NewQualityBar(P);
    auto* V = new TyXMLSmartOutline(P);
    V->Construct();
    V->setParentFont(false);
    V->SetParent(P);
    V->setAlign(alClient);
    // Goes through the same helper as setPopupMenu, so the inner tree of a new page has the menu
    // as well.
    SetSmartOutlinePopupMenu(V, _PopupMenu);
    AdjustFonts(V);
  });
  return New<CyXMLSmartOutline>(GUID, Panel);
}

void TyXMLSmartOutlineStack::ClosePageView(const Ref<IyViewPage>& Page) {
  if (TyXMLSmartOutline* V = Query<IyXMLSmartOutline>(Page)->getXMLSmartOutline()) V->Close();
}

// --- XPath evaluator stack -------------------------------------------------------

bool TyXPathEvaluatorStack::Find(TyXMLErrorLabel* XMLErrorLabel, Ref<IyXPathEvaluator>& Page) {
  // Finds the page by its label, which lets a size event that knows only its sender reach the
  // right page. Page is null after a miss.
  for (Integer I = 0; I < getCount(); ++I) {
    const Ref<IyXPathEvaluator> P = getXPathEvaluator(I);
    if (P->getXMLErrorLabel() == XMLErrorLabel) {
      Page = P;
      return true;
    }
  }
  Page = nullptr;
  return false;
}

// The same search by the editor.
bool TyXPathEvaluatorStack::Find(TyXPathEditor* XPathEditor, Ref<IyXPathEvaluator>& Page) {
  for (Integer I = 0; I < getCount(); ++I) {
    const Ref<IyXPathEvaluator> P = getXPathEvaluator(I);
    if (P->geTyXPathEditor() == XPathEditor) {
      Page = P;
      return true;
    }
  }
  Page = nullptr;
  return false;
}

void TyXPathEvaluatorStack::UpdateLayoutAll() {
  for (Integer I = 0; I < getCount(); ++I) getXPathEvaluator(I)->Layout();
}

void TyXPathEvaluatorStack::EditSizeEvent(TWinControl* Sender) {
  Ref<IyXPathEvaluator> Page;
  // While CreatePage is still running the page is not in the dictionary yet, so size events from
  // its editor find nothing; CreatePage therefore does the first layout by itself.
  if (Find(dynamic_cast<TyXPathEditor*>(Sender), Page)) Page->Layout();
}

void TyXPathEvaluatorStack::XMLErrorLabelSizeEvent(TWinControl* Sender) {
  Ref<IyXPathEvaluator> Page;
  if (Find(dynamic_cast<TyXMLErrorLabel*>(Sender), Page)) Page->Layout();
}

// The list box counterpart of ForEachOutline: pages without a list are skipped.
void TyXPathEvaluatorStack::ForEachListBox(const std::function<void(TXMLDOMNodeListBoxW*)>& Apply) {
  for (Integer I = 0; I < getCount(); ++I)
    if (TXMLDOMNodeListBoxW* L = getXPathEvaluator(I)->getXMLDOMNodeListBox()) Apply(L);
}

void TyXPathEvaluatorStack::setShowAttributes(bool Value) {
  _ShowAttributes = Value;
  ForEachListBox([&](TXMLDOMNodeListBoxW* L) { L->setShowAttributes(Value); });
}

void TyXPathEvaluatorStack::setShowElementName(bool Value) {
  _ShowElementName = Value;
  ForEachListBox([&](TXMLDOMNodeListBoxW* L) { L->setShowElementName(Value); });
}

void TyXPathEvaluatorStack::setShowText(bool Value) {
  _ShowText = Value;
  ForEachListBox([&](TXMLDOMNodeListBoxW* L) { L->setShowText(Value); });
}

void TyXPathEvaluatorStack::setShowXPaths(bool Value) {
  _ShowXPaths = Value;
  ForEachListBox([&](TXMLDOMNodeListBoxW* L) { L->setShowXPaths(Value); });
}

void TyXPathEvaluatorStack::setPopupMenu(TPopupMenu* Value) {
  _PopupMenu = Value;
  ForEachListBox([&](TXMLDOMNodeListBoxW* L) { SetListBoxPopupMenu(L, Value); });
}

void TyXPathEvaluatorStack::setAction(TBasicAction* Value) {
  // The action is kept in the stack for later pages and copied to each open one.
  _Action = Value;
  for (Integer I = 0; I < getCount(); ++I) getXPathEvaluator(I)->setAction(Value);
}

void TyXPathEvaluatorStack::setSeverityImages(TSVGIconImageList* Value) {
  // Kept for labels that CreatePage makes later, then given to the labels already there.
  _SeverityImages = Value;
  for (Integer I = 0; I < getCount(); ++I)
    if (TyXMLErrorLabel* L = getXPathEvaluator(I)->getXMLErrorLabel()) L->setSeverityImages(Value);
}

void TyXPathEvaluatorStack::SetListBoxPopupMenu(TXMLDOMNodeListBoxW* ListBox, TPopupMenu* Menu) {
  // Set on the outer control and on the list inside it, which is a separate control and may be
  // null.
  ListBox->SetPopupMenu(Menu);
  if (TVirtualListBoxW* Inner = ListBox->getListBox()) Inner->SetPopupMenu(Menu);
}

void TyXPathEvaluatorStack::WndProc(TMessage& Message) {
  TyViewPageStack::WndProc(Message);
  // The base class handles the message first, so getColor already gives the new colour. The
  // editors were given a fixed colour when they were made and would otherwise keep the old one.
  if (Message.Msg != CM_COLORCHANGED) return;
  for (Integer I = 0; I < getCount(); ++I)
    if (TyXPathEditor* E = getXPathEvaluator(I)->geTyXPathEditor()) E->setColor(getColor());
}

Ref<IyViewPage> TyXPathEvaluatorStack::CreatePage(const String& GUID) {
  TPanelW* Panel = NewPagePanel();
  Ref<IyXPathEvaluator> Page;
  // Painting is held back while the controls are made and moved. Each way out below has to call
  // EndNoPaint once.
  Panel->BeginNoPaint();
  try {
    auto* Top = new TPanelW(Panel);
    Top->SetParent(Panel);
    Top->setAlign(alTop);
    Top->setColorGroup(colGroupB);
    // A provisional height; the real one is set below, once the heights of the editor and the
    // label are known.
    Top->SetHeight(100);
    const Integer Gap = Panel->AdjustDPIValue(0);
    const Integer Margin = Panel->AdjustDPIValue(4);
    const TColor Background = getColorManagerGroup()->getNormalBackgroundColor();

    auto* Editor = new TyXPathEditor(Top);
    Editor->Construct();
    Editor->setParentFont(false);
    Editor->SetParent(Top);
    Editor->setAnchors(akLeft | akTop | akRight);
    Editor->setBorderStyle(bsNone);
    Editor->setColor(Background);
    Editor->setColorGroup(colGroupB);
    Editor->setCtl3D(false);
    // With a top panel 300 wide and a margin of 4, the editor starts at 4 and is 292 wide. The
    // left and right anchors then keep both margins when the panel changes its width.
    Editor->SetBounds(Margin, Gap, Top->Width() - 2 * Margin, Editor->Height());
    Editor->OnSize = [this](TWinControl* Sender) { EditSizeEvent(Sender); };
    // The font comes before the label is placed, since the label's position depends on the
    // editor's height.
    AdjustFonts(Editor);
    Editor->setText(u"");

    auto* Label = new TyXMLErrorLabel(Top);
    Label->setParentFont(false);
    Label->SetParent(Top);
    Label->setAnchors(akLeft | akTop | akRight);
    Label->setColorGroup(colGroupB);
    Label->setSeverityImages(_SeverityImages);
    Label->SetBounds(Editor->Left(), Gap + Editor->Height(), Editor->Width(), Label->Height());
    Label->OnResize = [this](TWinControl* Sender) { XMLErrorLabelSizeEvent(Sender); };
    AdjustFonts(Label);

    // Computed after the label has its font, so the panel fits the heights both controls have
    // ended up with. This is the same sum that Layout uses.
    Top->SetHeight(Gap + Editor->Height() + Label->Height());

    // Given the page panel as parent after Top, which makes it child 1, where getXMLDOMNodeListBox
    // looks for it.
    auto* List = new TXMLDOMNodeListBoxW(Panel);
    List->setParentFont(false);
    List->setGUID(GUID);
    List->SetParent(Panel);
    List->setAlign(alClient);
    List->setColor(Background);
    List->setColorGroup(getColorGroup());
    List->setDrawFocusRect(false);
    List->setMultiSelect(true);
    SetListBoxPopupMenu(List, _PopupMenu);
    List->setShowAttributes(_ShowAttributes);
    List->setShowElementName(_ShowElementName);
    List->setShowText(_ShowText);
    List->setShowXPaths(_ShowXPaths);
    AdjustFonts(List);

    // Made last, when the controls its getters look for are in place.
    Page = New<CyXPathEvaluator>(GUID, Panel);
    Page->setAction(_Action);
    // An edited expression must be evaluated again even for an unchanged
    // document: the page forgets its stamp (a listener added later keeps
    // this one by calling the handler it replaces).
    IyXPathEvaluator* Raw = Page.get();
    // The handler holds a plain pointer and so does not keep the page alive. The editor must
    // therefore go before the page does, which Close and the stack's destructor see to by deleting
    // the panel while the page still exists.
    Editor->OnChange = [Raw](TWinControl*) { Raw->setUniqueCurrentID(-1); };
  } catch (...) {
    // A half-built page is not kept: its panel would count as the front
    // page of the stack.
    Panel->EndNoPaint();
    delete Panel;
    throw;
  }
  Panel->EndNoPaint();
  return Page;
}

void TyXPathEvaluatorStack::ClosePageView(const Ref<IyViewPage>& Page) {
  // Both the label and the list belong to the last evaluation, so both are closed; the editor is
  // not touched here and the expression stays.
  const Ref<IyXPathEvaluator> P = Query<IyXPathEvaluator>(Page);
  if (TyXMLErrorLabel* L = P->getXMLErrorLabel()) L->Close();
  if (TXMLDOMNodeListBoxW* L = P->getXMLDOMNodeListBox()) L->Close();
}

// --- Registration ------------------------------------------------------------------

void RegisterViewPageClasses() {
  // One class stands for the whole group: if it is registered, the others are taken to be so too,
  // and repeated calls do nothing. A new stack class has to be added below this test.
  if (FindClass(u"TyXMLOutlineStack")) return;
  RegisterClass(ControlClassInfo<TyXMLElementInspectorStack>(u"TyXMLElementInspectorStack", u""));
  RegisterClass(ControlClassInfo<TyXMLEntitiesInspectorStack>(u"TyXMLEntitiesInspectorStack", u""));
  RegisterClass(ControlClassInfo<TyXMLModelInspectorStack>(u"TyXMLModelInspectorStack", u""));
  RegisterClass(ControlClassInfo<TyXMLOutlineStack>(u"TyXMLOutlineStack", u""));
  RegisterClass(ControlClassInfo<TyXMLSmartOutlineStack>(u"TyXMLSmartOutlineStack", u""));
  RegisterClass(ControlClassInfo<TyXPathEvaluatorStack>(u"TyXPathEvaluatorStack", u""));
}
