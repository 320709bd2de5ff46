#include "Sync/SyncManager_y.h"

#include "Sync/EditorJSONExpert_y.h"
#include "Sync/SyncManager30_y.h"

CySyncManager::~CySyncManager() {
  // The thread's handlers point at controls it owns; it goes before them.
  _SyncThread.reset();
}

TySyncManagerActiveDocument CySyncManager::ActiveDocument() {
  return _ActiveDocument ? _ActiveDocument() : TySyncManagerActiveDocument{};
}

void CySyncManager::ShowEditor(StringView PageGUID) {
  // No view window exists yet, so there are no stacks to show, register
  // the page in or bring to the front.
  if (PageGUID.empty()) return;
  StartSynchronizing(true);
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
  if (!Document.Editor) return;
  _SyncThread =
      std::make_unique<TySyncThread>(getActiveEditor(), getActiveXMLElementInspector(), getActiveXMLElementNavigator(),
                                     getActiveXMLEntitiesInspector(), getActiveXMLModelInspector(),
                                     getActiveXMLOutline(), getActiveXPathEvaluator(), _Processor, _Clock);
}

void CySyncManager::StopSynchronizing(bool& ActualSync) {
  ActualSync = _SyncThread != nullptr;
  if (!ActualSync) return;
  SyncManager30Instance()->StopSynchronization();
  // Stops the thread and waits for it, serving its steps meanwhile.
  _SyncThread.reset();
}

String CySyncManager::getActivePageGUID() { return ActiveDocument().PageGUID; }

Ref<IySyncControl> CySyncManager::getActiveEditor() {
  TxEditor* Editor = ActiveDocument().Editor;
  if (!Editor) return New<CySyncControlNIL>();
  return New<CyEditorSyncControl>(Editor, New<CyEditorJSONRoutes>());
}

Ref<CySyncManager> SyncManagerInstance() {
  static const Ref<CySyncManager> Instance = New<CySyncManager>();
  return Instance;
}
