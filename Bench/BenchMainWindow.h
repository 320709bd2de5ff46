// The program's main window on the benchmark's display, made as the program
// makes it (its class and the window groups registered, the layout of the
// settings read), at the given place and size, with the editor group alone
// in it: every other docked tool window is hidden, so that the editor fills
// the window between its bars. Documents open in its editor group through
// the application command object (FilesInstance()). The window lives until
// the program's shut-down, which frees it before the GUI stops.
//
// With QuietSync the synchronisation managers only log (the tool windows'
// test one): the sync thread and background validation do not start on each
// page shown, for benchmarks whose reference has neither; without it the
// pages are synchronised as in the program.
#pragma once

#include <exception>

#include "../Tests/ToolWindows/TestFiles.h"
#include "App/MainWindow/MainToolWindow_y.h"
#include "App/MainWindow/MainWindowLayout_y.h"
#include "BenchDisplay.h"
#include "System/Startup_y.h"
#include "ToolWindows/Editor/EditorGroups_y.h"
#include "ToolWindows/Editor/EditorToolWindow_y.h"
#include "Workbench/ToolWindow_y.h"
#include "Workbench/WindowManager_y.h"

namespace BenchMainWindow {

// Hides the tool windows of the tree below ID, the editor groups excepted.
inline void HideToolWindows(CyWindowManagerWindows& R, const Ref<IyWindowManagerWindowID>& ID) {
  TyManagedFormRef Form;
  try {
    Form = R.getWindows(ID);
  } catch (const std::exception&) {
    return;  // not registered
  }
  if (!Form) return;
  for (const Ref<IyWindowManagerWindowID>& Child : Form->getChildWindowIDs()) HideToolWindows(R, Child);
  auto* Tool = dynamic_cast<TyToolWindow*>(AsWindow(Form));
  if (Tool && !dynamic_cast<TyEditorToolWindow*>(Tool)) R.Hide(ID);
}

// The shown main window; nil when the layout made none. With
// DefaultToolWindows the layout's tool windows stay as the layout shows them.
inline TyMainToolWindow* Show(Integer Left, Integer Top, Integer Width, Integer Height, bool QuietSync,
                              bool DefaultToolWindows = false) {
  if (QuietSync) {
    static const Ref<twtest::TyLogSyncManager> Sync = New<twtest::TyLogSyncManager>();
    TyEditorToolWindow::setSyncManagers(Sync, Sync);
    EditorGroups()->setSyncManager(Sync);
  }
  RegisterProgramWindows();
  if (!ReadProgramWindowLayout() || MainToolWindow() == nullptr) return nullptr;
  OnShutdown(ReleaseRegisteredWindows);
  TyMainToolWindow* Main = MainToolWindow();
  CyWindowManagerWindows& R = WindowManagerWindows();
  if (const TyManagedFormRef Form = R.getMainWindow(); Form && !DefaultToolWindows)
    HideToolWindows(R, R.getWindowID(Form.get()));
  Main->SetBounds(Left, Top, Width, Height);
  Main->Show();
  BenchDisplay::RunUntil([&] { return BenchDisplay::Exposed(Main); });
  return Main;
}

}  // namespace BenchMainWindow
