/*
 * Lets the program create the two tool windows by class name and lets the tools show a window by
 * its GUID. Registration stores the factories and class infos, then installs one shared adapter; a
 * Show call goes from that adapter to the window manager.
 */
#include "ToolWindows/Errors/ErrorsWindows_y.h"

#include "Controls/ClassRegistry_y.h"
#include "System/GUID_y.h"
#include "ToolWindows/Errors/ErrorsToolWindow_y.h"
#include "ToolWindows/Errors/OutputToolWindow_y.h"
#include "Workbench/WindowIDs_y.h"

namespace {

// WindowManager.getWindows.Show for the tools.
class CyToolsWindowManager final : public IyToolsWindowManager {
 public:
  void Show(const TGUID& WindowID, bool Focus) override {
    WindowManagerWindows().Show(MakeWindowID(GUIDToString(WindowID)), Focus);
  }
};

CyToolsWindowManager& ToolsManager() {
  static CyToolsWindowManager Manager;
  return Manager;
}

}  // namespace

void RegisterErrorsToolWindows() {
  CyWindowManagerWindows& R = WindowManagerWindows();
  R.RegisterClass(u"TyErrorsToolWindow", [] { return MakeManagedWindow<TyErrorsToolWindow>(); });
  R.RegisterClass(u"TyOutputToolWindow", [] { return MakeManagedWindow<TyOutputToolWindow>(); });
  if (!FindClass(u"TyErrorsToolWindow"))
    RegisterClass(ControlClassInfo<TyErrorsToolWindow>(u"TyErrorsToolWindow", u"TyToolWindow", false));
  if (!FindClass(u"TyOutputToolWindow"))
    RegisterClass(ControlClassInfo<TyOutputToolWindow>(u"TyOutputToolWindow", u"TyToolWindow", false));
  setToolsWindowManager(&ToolsManager());
}

void UnregisterErrorsToolWindows() {
  // Compares with the one static adapter, so a manager that someone else has put in the slot since
  // stays there.
  if (ToolsWindowManager() == &ToolsManager()) setToolsWindowManager(nullptr);
}
