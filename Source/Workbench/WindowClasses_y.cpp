/*
 * Makes the window classes known by name to two registries and reads the layout only if the main
 * group's class has a factory. RegisterManagedWindowClasses therefore has to run before
 * ReadWindowLayout.
 */
#include "Workbench/WindowClasses_y.h"

#include "Controls/ClassRegistry_y.h"
#include "Workbench/ToolWindow_y.h"

void RegisterManagedWindowClasses() {
  CyWindowManagerWindows& R = WindowManagerWindows();
  R.RegisterClass(u"TyWindowBox", [] { return MakeManagedWindow<TyWindowBox>(); });
  R.RegisterClass(u"TyToolWindow", [] { return MakeManagedWindow<TyToolWindow>(); });
  // The checks keep a repeated call from registering a name twice; TyWindow comes first as the
  // others name it as parent.
  if (!FindClass(u"TyWindow")) RegisterClass(ControlClassInfo<TyWindow>(u"TyWindow", u"", false));
  if (!FindClass(u"TyWindowBox")) RegisterClass(ControlClassInfo<TyWindowBox>(u"TyWindowBox", u"TyWindow", false));
  if (!FindClass(u"TyToolWindow")) RegisterClass(ControlClassInfo<TyToolWindow>(u"TyToolWindow", u"TyWindow", false));
}

bool ReadWindowLayout() {
  CyWindowManagerWindows& R = WindowManagerWindows();
  const Ref<IyWindowManagerGroup> Main = R.Groups().getMainGroup();
  if (!Main || !R.HasClass(Main->getName())) return false;
  R.Read(u"Windows.xml");
  return true;
}
