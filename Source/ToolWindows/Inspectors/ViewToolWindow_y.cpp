/*
 * Builds the tool windows that show a view of the active document and ties each to the
 * synchronisation manager's slot for its kind. A window's constructor makes its page stack and
 * hands it to PlaceViewStack, which has to come before the window is created, shown or hidden,
 * since those events work on that stack. Changes to slots and pages run between StopSynchronizing
 * and StartSynchronizing, and a local flag carries the earlier running state from one to the
 * other. The free functions make actions and toolbars for windows that have switches, and the
 * registration at the end makes the classes available by name.
 */
#include "ToolWindows/Inspectors/ViewToolWindow_y.h"

#include "Controls/ClassRegistry_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Drawing/GlyphResources_y.h"
#include "Drawing/SVGImageList_y.h"
#include "System/ResourceStrings_y.h"
#include "ToolWindows/Inspectors/OutlineToolWindow_y.h"
#include "ToolWindows/Inspectors/XPathToolWindow_y.h"
#include "Workbench/WindowManager_y.h"

TActionW* NewToolWindowAction(TActionManagerW& Manager, StringView Name, StringView Caption, Integer ImageIndex,
                              std::function<void()> Execute, std::function<void(TActionW*)> Update) {
  auto A = std::make_unique<TActionW>();
  A->Name = String(Name);
  A->SetCaption(Caption);
  A->SetHint(Caption);
  A->SetImageIndex(ImageIndex);
  // Taken before the move into the manager, so that the update handler can be given the action it
  // belongs to.
  TActionW* Action = A.get();
  // An empty function leaves the event unset; wrapping it would throw std::bad_function_call when
  // the event fires.
  if (Execute) A->OnExecute = [Execute = std::move(Execute)](TBasicAction*) { Execute(); };
  if (Update) A->OnUpdate = [Action, Update = std::move(Update)](TBasicAction*) { Update(Action); };
  return Manager.AddAction(std::move(A));
}

TActionToolBarW* NewToolWindowToolBar(TWinControl* Window, TActionManagerW* Manager) {
  auto* Bar = new TActionToolBarW(Window);
  Bar->SetParent(Window);
  Bar->SetAlign(alTop);
  Bar->SetHeight(28);
  Bar->SetShowHint(true);
  Bar->SetActionManager(Manager);
  return Bar;
}

TyViewToolWindow::TyViewToolWindow(TWinControl* Owner, TySyncViewWindowKind Kind, StringView Caption)
    : TyToolWindow(Owner), _Kind(Kind) {
  SetCaption(LoadResText(Caption));
}

TyViewToolWindow::~TyViewToolWindow() noexcept { Unpublish(); }

void TyViewToolWindow::AddToolBarButton(TActionClientItem& Bar, TActionW* Action) {
  TActionClientItem* Item = Bar.Add();
  Item->SetAction(Action);
  // Image indexes start at 0, so 0 counts as an icon and -1 as none. An action without an icon
  // keeps its caption on the button.
  if (Action != nullptr && Action->ImageIndex() >= 0) Item->SetOwnCaption(u"");
}

void TyViewToolWindow::AttachToolBarImages(TActionManagerW& Manager) {
  // The buttons are switches drawn by their icon alone: without a list
  // they would show as empty frames.
  ToolBarSVGImageList = std::make_unique<TySVGImageList>();
  ToolBarSVGImageList->BeginUpdate();
  // The place in this list is the image index: ShowAttributes is the fifth name and so has index
  // 4. The empty name puts a blank picture at 3; dropping it would shift every later icon by one.
  for (StringView Name :
       {u"ShowXPath", u"ShowElementName", u"ShowComments", u"", u"ShowAttributes", u"ShowText", u"Settings", u"Copy"})
    ToolBarSVGImageList->AddSVG(Name.empty() ? String(u"<svg/>") : GlyphResource(Name));
  ToolBarSVGImageList->EndUpdate();
  ToolBarSVGImageListSmall = std::make_unique<TySVGImageList>();
  // The image-list manager sizes and colours the lists of this window.
  ToolBarSVGImageListSmall->Owner = this;
  ToolBarSVGImageListSmall->Add(*ToolBarSVGImageList);
  Manager.SetImages(ToolBarSVGImageListSmall.get());
}

void TyViewToolWindow::Unpublish() {
  // A running sync thread holds controls over this window's views: it is
  // stopped before they go and started again without them.
  const Ref<CySyncManager> Manager = SyncManagerInstance();
  // Both DestroyWindowEvent and the destructor come here. Once the slot no longer holds this
  // window, the call returns without stopping synchronisation, and a different window in the slot
  // is left alone.
  if (Manager->getViewWindow(_Kind).Window != this) return;
  bool ActualSync = false;
  Manager->StopSynchronizing(ActualSync);
  Manager->UnregisterViewWindow(_Kind, this);
  Manager->StartSynchronizing(ActualSync);
}

void TyViewToolWindow::PlaceViewStack(TyViewPageStack* Stack) {
  _ViewStack = Stack;
  Stack->SetParent(this);
  // The stack fills what the top-aligned toolbar, if there is one, leaves free.
  Stack->SetAlign(alClient);
  Stack->setColorGroup(colGroupB);
}

void TyViewToolWindow::CreateWindowEvent() {
  TyToolWindow::CreateWindowEvent();
  SyncManagerInstance()->RegisterViewWindow(_Kind, this, _ViewStack);
}

void TyViewToolWindow::DestroyWindowEvent() {
  // Comes before the inherited handler, so the manager has let go of the views before the window
  // is torn down.
  Unpublish();
  TyToolWindow::DestroyWindowEvent();
}

void TyViewToolWindow::ShowWindowEvent() {
  TyToolWindow::ShowWindowEvent();
  const Ref<CySyncManager> Manager = SyncManagerInstance();
  bool ActualSync = false;
  Manager->StopSynchronizing(ActualSync);
  const String GUID = Manager->getActivePageGUID();
  // Registered before Select, so that the active document has a page to bring to the front even if
  // this stack has not held it yet.
  _ViewStack->RegisterPageIfNeeded(GUID);
  _ViewStack->Select(GUID);
  Manager->StartSynchronizing(ActualSync);
}

void TyViewToolWindow::HideWindowEvent() {
  TyToolWindow::HideWindowEvent();
  const Ref<CySyncManager> Manager = SyncManagerInstance();
  bool ActualSync = false;
  Manager->StopSynchronizing(ActualSync);
  _ViewStack->CloseAll();
  Manager->StartSynchronizing(ActualSync);
}

TyViewToolWindow* ViewToolWindowOfKind(TySyncViewWindowKind Kind) {
  // The cast also turns an empty slot, or a window of another class, into null, so callers have to
  // check the result.
  return dynamic_cast<TyViewToolWindow*>(SyncManagerInstance()->getViewWindow(Kind).Window);
}

TyAttributesToolWindow::TyAttributesToolWindow(TWinControl* Owner)
    : TyViewToolWindow(Owner, svwElementInspector, u"Attributes"),
      XMLElementInspectorStack(new TyXMLElementInspectorStack(this)) {
  PlaceViewStack(XMLElementInspectorStack);
}

TyEntitiesToolWindow::TyEntitiesToolWindow(TWinControl* Owner)
    : TyViewToolWindow(Owner, svwEntitiesInspector, u"Entities"),
      XMLEntitiesInspectorStack(new TyXMLEntitiesInspectorStack(this)) {
  PlaceViewStack(XMLEntitiesInspectorStack);
}

TyModelToolWindow::TyModelToolWindow(TWinControl* Owner)
    : TyViewToolWindow(Owner, svwModelInspector, u"Model"),
      XMLModelInspectorStack(new TyXMLModelInspectorStack(this)),
      ActionManagerW(std::make_unique<TActionManagerW>(this)) {
  XMLModelInspectorStack->setShowAttributes(true);
  ShowAttributesAction = NewToolWindowAction(
      *ActionManagerW, u"ShowAttributesAction", u"Show Attributes", vimShowAttributes,
      [this] { XMLModelInspectorStack->setShowAttributes(!XMLModelInspectorStack->getShowAttributes()); },
      [this](TActionW* A) {
        A->SetChecked(XMLModelInspectorStack->getShowAttributes());
        A->SetEnabled(true);
      });
  AttachToolBarImages(*ActionManagerW);
  ActionToolBar = NewToolWindowToolBar(this, ActionManagerW.get());
  AddToolBarButton(*ActionToolBar->ActionClient(), ShowAttributesAction);
  PlaceViewStack(XMLModelInspectorStack);
}

// Defined here because the header only forward-declares TActionManagerW, and the unique_ptr needs
// the complete type to delete it.
TyModelToolWindow::~TyModelToolWindow() noexcept = default;

void TyModelToolWindow::OpenWindowAttachViewImagesEvent() {
  TyViewToolWindow::OpenWindowAttachViewImagesEvent();
  // This toggles rather than sets, so it relies on the constructor's true: with a start value of
  // false the window would open with attributes shown.
  ShowAttributesAction->Execute();
}

// Each name has to equal what getClassName of its class returns.
void RegisterViewToolWindowClasses() {
  RegisterToolWindowClass<TyAttributesToolWindow>(u"TyAttributesToolWindow");
  RegisterToolWindowClass<TyEntitiesToolWindow>(u"TyEntitiesToolWindow");
  RegisterToolWindowClass<TyModelToolWindow>(u"TyModelToolWindow");
  RegisterToolWindowClass<TyOutlineToolWindow>(u"TyOutlineToolWindow");
  RegisterToolWindowClass<TyXPathToolWindow>(u"TyXPathToolWindow");
}
