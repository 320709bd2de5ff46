// Suspension brackets: plain nesting counters (main thread only).
#include "App/Commands/Files_y.h"

#include "Sync/SyncManager_y.h"
#include "System/Wait_y.h"
#include "ToolWindows/Editor/EditorGroups_y.h"
#include "Workbench/WindowManager_y.h"

// Runs Change with the view synchronisation stopped (the manager the
// editor groups tell about their pages), and starts it again as it was.
void TxFiles::WithSynchronizingStopped(const std::function<void()>& Change) {
  const Ref<IySyncManager> Sync = EditorGroups()->getSyncManager();
  bool Was = false;
  if (Sync != nullptr) Sync->StopSynchronizing(Was);
  try {
    Change();
  } catch (...) {
    if (Sync != nullptr) Sync->StartSynchronizing(Was);
    throw;
  }
  if (Sync != nullptr) Sync->StartSynchronizing(Was);
}

void TxFiles::BeginNoAutomaticValidation(bool& AutomaticValidationREM) {
  if (++_AutomaticValidationCount != 1) return;
  AutomaticValidationREM = getIsXMLErrorBarVisible();
  // Hiding every document's error bar stops its background validation.
  WithSynchronizingStopped([this] { setIsXMLErrorBarVisible(false); });
}

void TxFiles::EndNoAutomaticValidation(bool AutomaticValidationREM) {
  if (--_AutomaticValidationCount > 0) return;
  _AutomaticValidationCount = 0;
  WithSynchronizingStopped([this, AutomaticValidationREM] { setIsXMLErrorBarVisible(AutomaticValidationREM); });
}

void TxFiles::BeginNoLayoutAndPaint() {
  EditorGroups()->BeginNoPaint();
  CyWindowManagerWindows* Windows = WindowManagerRegistry();
  if (Windows != nullptr) Windows->BeginNoPaint();
  EditorGroups()->BeginNoLayout();
  if (Windows != nullptr) Windows->BeginNoAlign();
}

void TxFiles::EndNoLayoutAndPaint() {
  EditorGroups()->EndNoLayout();
  CyWindowManagerWindows* Windows = WindowManagerRegistry();
  if (Windows != nullptr) Windows->EndNoAlign();
  EditorGroups()->EndNoPaint();
  if (Windows != nullptr) Windows->EndNoPaint();
}

void TxFiles::BeginNoPaint() {
  EditorGroups()->BeginNoPaint();
  CyWait::BeginWait();
}

void TxFiles::EndNoPaint() {
  EditorGroups()->EndNoPaint();
  CyWait::EndWait();
}

void TxFiles::BeginReloading() { ++_Reloading; }
void TxFiles::EndReloading() { --_Reloading; }
bool TxFiles::getIsReloading() { return _Reloading > 0; }
