/*
 * Holds one process-wide slot per host object: four plain pointers and one factory function. A
 * setter overwrites its slot and the getter returns what was last stored, nil before that; no
 * ownership is taken and no lock guards the slots.
 */
#include "Sync/ToolHosts_y.h"

namespace {

// The slots; filled and cleared on the main thread only.
IyErrorsToolWindow* ErrorsToolWindowSlot = nullptr;
IyOutputToolWindow* OutputToolWindowSlot = nullptr;
IyToolsWindowManager* WindowManagerSlot = nullptr;
IyToolsDefaultWebBrowser* WebBrowserSlot = nullptr;

// Being a function-local static, the factory is built on the first call, so even a registration
// made during static initialisation of another unit finds a constructed object.
TySetupXSLTransformationDialogFactory& DialogFactorySlot() {
  static TySetupXSLTransformationDialogFactory Factory;
  return Factory;
}

}  // namespace

void setErrorsToolWindow(IyErrorsToolWindow* ErrorsToolWindow) { ErrorsToolWindowSlot = ErrorsToolWindow; }
IyErrorsToolWindow* ErrorsToolWindow() { return ErrorsToolWindowSlot; }
void setOutputToolWindow(IyOutputToolWindow* OutputToolWindow) { OutputToolWindowSlot = OutputToolWindow; }
IyOutputToolWindow* OutputToolWindow() { return OutputToolWindowSlot; }
void setToolsWindowManager(IyToolsWindowManager* WindowManager) { WindowManagerSlot = WindowManager; }
IyToolsWindowManager* ToolsWindowManager() { return WindowManagerSlot; }
void setToolsDefaultWebBrowser(IyToolsDefaultWebBrowser* WebBrowser) { WebBrowserSlot = WebBrowser; }
IyToolsDefaultWebBrowser* ToolsDefaultWebBrowser() { return WebBrowserSlot; }

void setSetupXSLTransformationDialogFactory(TySetupXSLTransformationDialogFactory Factory) {
  DialogFactorySlot() = std::move(Factory);
}

IySetupXSLTransformationDialog* GetSetupXSLTransformationDialog(const Ref<IyObject>& ServersModel, bool ByXML,
                                                                bool ByXSLT) {
  // Tested first because calling an empty std::function throws std::bad_function_call.
  auto& Factory = DialogFactorySlot();
  return Factory ? Factory(ServersModel, ByXML, ByXSLT) : nullptr;
}
