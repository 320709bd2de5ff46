#include "Sync/SyncManager_y.h"

#include "Drawing/ThemePalette_y.h"
#include "Sync/EditorJSONExpert_y.h"
#include "Sync/SyncManager30_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "XMLViews/ViewPages_y.h"
#include "XMLViews/XMLDOMNodeListBox_y.h"
#include "XMLViews/XMLElementInspector_y.h"
#include "XMLViews/XMLEntitiesInspector_y.h"
#include "XMLViews/XMLModelInspector_y.h"
#include "XMLViews/XMLOutline_y.h"

namespace {

constexpr StringView ViewSyncManagerUnit = u"Source\\Sync\\SyncManager_y";
constexpr Integer AssertStackOfKind = 1;

// The bar colour a view window takes while synchronisation is off.
constexpr int SyncOffPaletteEntry = 28;

bool StackOfKind(TySyncViewWindowKind Kind, TyViewPageStack* Stack) {
  switch (Kind) {
    case svwElementInspector:
      return dynamic_cast<TyXMLElementInspectorStack*>(Stack) != nullptr;
    case svwEntitiesInspector:
      return dynamic_cast<TyXMLEntitiesInspectorStack*>(Stack) != nullptr;
    case svwModelInspector:
      return dynamic_cast<TyXMLModelInspectorStack*>(Stack) != nullptr;
    case svwOutline:
      return dynamic_cast<TyXMLOutlineStack*>(Stack) != nullptr;
    case svwXPathEvaluator:
      return dynamic_cast<TyXPathEvaluatorStack*>(Stack) != nullptr;
    case svwCount:
      break;
  }
  return false;
}

// Colour changes never stop the caller: a failure on one control is
// ignored and the next is done.
void SetColorGuarded(TWinControl* Control, TColor Color) {
  try {
    Control->SetColor(Color);
  } catch (const std::exception&) {
    // This control keeps its colour; the caller goes on with the next.
  }
}

// The sync control over the stack's front page while the page's view is
// actually visible, else the empty control.
template <class TControl, class TStack, class TPage, class TView>
Ref<IySyncControl> ActiveViewControl(TyViewPageStack* Stack, Ref<TPage> (TStack::*Current)(), TView* (TPage::*View)()) {
  const Ref<TPage> Page = Stack ? (static_cast<TStack*>(Stack)->*Current)() : nullptr;
  TView* Control = Page ? ((*Page).*View)() : nullptr;
  if (!Control || !Control->getIsActuallyVisible()) return New<CySyncControlNIL>();
  return New<TControl>(Page);
}

}  // namespace

CySyncManager::~CySyncManager() {
  // The thread's handlers point at controls it owns; it goes before them.
  _SyncThread.reset();
  _EndingThreads.clear();
}

TySyncManagerActiveDocument CySyncManager::ActiveDocument() {
  return _ActiveDocument ? _ActiveDocument() : TySyncManagerActiveDocument{};
}

void CySyncManager::RegisterViewWindow(TySyncViewWindowKind Kind, TWinControl* Window, TyViewPageStack* Stack) {
  yAssert(Kind >= 0 && Kind < svwCount && Window && StackOfKind(Kind, Stack), ViewSyncManagerUnit, AssertStackOfKind);
  _ViewWindows[Kind] = TySyncViewWindow{Window, Stack};
}

void CySyncManager::UnregisterViewWindow(TySyncViewWindowKind Kind, TWinControl* Window) {
  if (Kind < 0 || Kind >= svwCount || _ViewWindows[Kind].Window != Window) return;
  _ViewWindows[Kind] = TySyncViewWindow{};
}

void CySyncManager::ColorViewWindows(bool Synchronizing) {
  const TColor Bar = ThemePalette()[SyncOffPaletteEntry];
  if (Synchronizing) {
    ForEachViewWindow([&](const TySyncViewWindow& W) { SetColorGuarded(W.Window, Bar); });
    ForEachViewWindow([&](const TySyncViewWindow& W) { SetColorGuarded(W.Stack, SystemColor(COLOR_WINDOW)); });
  } else {
    ForEachViewWindow([&](const TySyncViewWindow& W) { SetColorGuarded(W.Stack, Bar); });
  }
}

void CySyncManager::ShowEditor(StringView PageGUID) {
  ForEachViewWindow([&](const TySyncViewWindow& W) { W.Stack->SetVisible(!PageGUID.empty()); });
  if (PageGUID.empty()) return;
  ForEachViewWindow([&](const TySyncViewWindow& W) {
    W.Stack->RegisterPageIfNeeded(PageGUID);
    W.Stack->Select(PageGUID);
  });
  StartSynchronizing(true);
}

void CySyncManager::CloseEditor(StringView PageGUID) {
  // A running sync thread may hold controls over the page's views: it is
  // stopped before they go and started again over the pages in front.
  bool ActualSync = false;
  StopSynchronizing(ActualSync);
  const bool HasEditor = ActiveDocument().Editor != nullptr;
  ForEachViewWindow([&](const TySyncViewWindow& W) { W.Stack->SetVisible(HasEditor); });
  ForEachViewWindow([&](const TySyncViewWindow& W) { W.Stack->UnregisterPageIfNeeded(PageGUID); });
  StartSynchronizing(ActualSync);
}

void CySyncManager::HideEditor(StringView PageGUID) {
  if (PageGUID.empty()) return;
  bool ActualSync = false;
  StopSynchronizing(ActualSync);
}

void CySyncManager::StartSynchronizing(bool ActualSync) {
  if (!ActualSync) return;
  // A thread of another page is replaced, not left running beside.
  bool Running = false;
  StopSynchronizing(Running);
  const TySyncManagerActiveDocument Document = ActiveDocument();
  SyncManager30Instance()->StartSynchronization(Document.Editor, Document.XMLErrorBar);
  if (!Document.Editor) {
    ForEachViewWindow(
        [&](const TySyncViewWindow& W) { SetColorGuarded(W.Window, ThemePalette()[SyncOffPaletteEntry]); });
    return;
  }
  ColorViewWindows(true);
  _SyncThread =
      std::make_unique<TySyncThread>(getActiveEditor(), getActiveXMLElementInspector(), getActiveXMLElementNavigator(),
                                     getActiveXMLEntitiesInspector(), getActiveXMLModelInspector(),
                                     getActiveXMLOutline(), getActiveXPathEvaluator(), _Processor, _Clock);
}

void CySyncManager::StopSynchronizing(bool& ActualSync) {
  ActualSync = _SyncThread != nullptr;
  if (!ActualSync) return;
  // The thread leaves the manager before anything serves the main queue:
  // the validation's stop and the thread's own end run queued routines, and
  // one of them (a view the thread updates realigning its window) may stop
  // synchronising again, which then finds nothing to stop instead of
  // waiting for the thread that waits for that routine.
  std::unique_ptr<TySyncThread> Ending = std::move(_SyncThread);
  SyncManager30Instance()->StopSynchronization();
  // Stops the thread and waits for it, serving its steps meanwhile; from
  // inside one of its steps it only stops it, and the thread is ended
  // once that step is over.
  if (Ending->getInStep()) {
    Ending->Stop();
    _EndingThreads.push_back(std::move(Ending));
    PostToMainThread([Self = Ref<CySyncManager>(this)] { Self->EndStoppedThreads(); });
  } else {
    Ending.reset();
  }
  ColorViewWindows(false);
}

void CySyncManager::EndStoppedThreads() {
  // A thread whose step still runs (this routine served inside it) waits
  // for a later turn.
  std::vector<std::unique_ptr<TySyncThread>> Done;
  for (auto I = _EndingThreads.begin(); I != _EndingThreads.end();) {
    if ((*I)->getInStep()) {
      ++I;
      continue;
    }
    Done.push_back(std::move(*I));
    I = _EndingThreads.erase(I);
  }
  Done.clear();
  if (!_EndingThreads.empty()) PostToMainThread([Self = Ref<CySyncManager>(this)] { Self->EndStoppedThreads(); });
}

String CySyncManager::getActivePageGUID() { return ActiveDocument().PageGUID; }

Ref<IySyncControl> CySyncManager::getActiveEditor() {
  TxEditor* Editor = ActiveDocument().Editor;
  if (!Editor) return New<CySyncControlNIL>();
  return New<CyEditorSyncControl>(Editor, New<CyEditorJSONRoutes>());
}

Ref<IySyncControl> CySyncManager::getActiveXMLElementInspector() {
  return ActiveViewControl<CyXMLElementInspectorSyncControl>(_ViewWindows[svwElementInspector].Stack,
                                                             &TyXMLElementInspectorStack::getCurrentXMLElementInspector,
                                                             &IyXMLElementInspector::getXMLElementInspector);
}

Ref<IySyncControl> CySyncManager::getActiveXMLEntitiesInspector() {
  return ActiveViewControl<CyXMLEntitiesInspectorSyncControl>(
      _ViewWindows[svwEntitiesInspector].Stack, &TyXMLEntitiesInspectorStack::getCurrentXMLEntitiesInspector,
      &IyXMLEntitiesInspector::getXMLEntitiesInspector);
}

Ref<IySyncControl> CySyncManager::getActiveXMLModelInspector() {
  return ActiveViewControl<CyXMLModelInspectorSyncControl>(_ViewWindows[svwModelInspector].Stack,
                                                           &TyXMLModelInspectorStack::getCurrentXMLModelInspector,
                                                           &IyXMLModelInspector::getXMLModelInspector);
}

Ref<IySyncControl> CySyncManager::getActiveXMLOutline() {
  return ActiveViewControl<CyXMLOutlineSyncControl>(_ViewWindows[svwOutline].Stack,
                                                    &TyXMLOutlineStack::getCurrentXMLOutlineWrapper,
                                                    &IyXMLOutlineWrapper::getXMLOutline);
}

Ref<IySyncControl> CySyncManager::getActiveXPathEvaluator() {
  // The evaluator's control is active through its result list.
  return ActiveViewControl<CyXPathEvaluatorSyncControl>(_ViewWindows[svwXPathEvaluator].Stack,
                                                        &TyXPathEvaluatorStack::getCurrentXPathEvaluator,
                                                        &IyXPathEvaluator::getXMLDOMNodeListBox);
}

Ref<CySyncManager> SyncManagerInstance() {
  static const Ref<CySyncManager> Instance = New<CySyncManager>();
  return Instance;
}
