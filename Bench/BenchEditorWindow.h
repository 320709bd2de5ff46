// The shown editor window of group 1 on the benchmark's display, over
// synchronisation managers that only log (the tool windows' test one): the
// sync thread and background validation would otherwise start on each new
// page, which the references of the opening benchmarks do not have.
#pragma once

#include <memory>

#include "../Tests/ToolWindows/TestFiles.h"
#include "BenchDisplay.h"
#include "ToolWindows/Editor/EditorGroups_y.h"
#include "ToolWindows/Editor/EditorToolWindow_y.h"
#include "Workbench/WindowManager_y.h"

namespace BenchEditorWindow {

inline std::shared_ptr<TyEditorToolWindow> Show() {
  static const Ref<twtest::TyLogSyncManager> Sync = New<twtest::TyLogSyncManager>();
  TyEditorToolWindow::setSyncManagers(Sync, Sync);
  EditorGroups()->setSyncManager(Sync);
  auto Window = MakeManagedWindow<TyEditorToolWindow>();
  Window->setWindowID(MakeWindowID(EditorWindow1GUID));
  Window->SetBounds(40, 30, 720, 520);
  Window->Show();
  BenchDisplay::RunUntil([&] { return BenchDisplay::Exposed(Window.get()); });
  return Window;
}

// Frees the window and the editor groups, and forgets the managers.
inline void Release(std::shared_ptr<TyEditorToolWindow>& Window) {
  Window = nullptr;
  ReleaseEditorGroups();
  TyEditorToolWindow::setSyncManagers(nullptr, nullptr);
}

}  // namespace BenchEditorWindow
