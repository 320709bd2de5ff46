// A synchronisation manager that does nothing, for the command tests that
// make editor pages without the views' synchronisation.
#pragma once

#include "Sync/SyncControl_y.h"
#include "Sync/SyncManager30_y.h"
#include "Sync/SyncManager_y.h"

// One object serves as both manager interfaces, so a test can pass it for either role. Calls that
// stop or start the synchronisation only raise two counters, which a test compares to see that
// every stop was paired with a start.
class TyQuietSyncManager final : public CyObject, public virtual IySyncManager, public virtual IySyncManager30 {
 public:
  void OpenEditor(StringView) override {}
  void CloseEditor(StringView) override {}
  void ShowEditor(StringView) override {}
  void HideEditor(StringView) override {}
  // The argument is ignored: a start counts with true or false alike.
  void StartSynchronizing(bool) override { ++Starts; }
  void StopSynchronizing(bool& ActualSync) override {
    ++Stops;
    // Written at every call, so the caller's variable holds false whatever it held before.
    ActualSync = false;
  }
  String getActivePageGUID() override { return {}; }
  // A fresh null object rather than a null reference, so the result can be called without a check.
  Ref<IySyncControl> getActiveEditor() override { return New<CySyncControlNIL>(); }
  Ref<IySyncControl> getActiveXMLElementInspector() override { return New<CySyncControlNIL>(); }
  Ref<IySyncControl> getActiveXMLElementNavigator() override { return New<CySyncControlNIL>(); }
  Ref<IySyncControl> getActiveXMLEntitiesInspector() override { return New<CySyncControlNIL>(); }
  Ref<IySyncControl> getActiveXMLModelInspector() override { return New<CySyncControlNIL>(); }
  Ref<IySyncControl> getActiveXMLOutline() override { return New<CySyncControlNIL>(); }
  Ref<IySyncControl> getActiveXPathEvaluator() override { return New<CySyncControlNIL>(); }
  void OpenEditor(const Ref<IyFiletype>&) override {}
  void CloseEditor(const Ref<IyFiletype>&) override {}
  void SaveAsEditor(const Ref<IyFiletype>&) override {}
  void StartSynchronization(TxEditor*, TyXMLErrorBar*) override {}
  // Not counted, unlike StopSynchronizing above.
  void StopSynchronization() override {}
  // How often the synchronisation was stopped and started again.
  Integer Stops = 0, Starts = 0;
};
