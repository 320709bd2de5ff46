/*
 * Finds or makes the window for one of two identifiers and shows it. The window registry is used
 * as soon as it has a main group; until then a map keyed by identifier owns the windows, so
 * repeated calls meet the same object.
 */
#include "ToolWindows/Files/ArchiveSnippetsWindows_y.h"

#include <map>

#include "ToolWindows/Files/ArchiveToolWindow_y.h"
#include "ToolWindows/Files/SnippetsToolWindow_y.h"
#include "ToolWindows/Inspectors/ViewToolWindow_y.h"
#include "Workbench/WindowManager_y.h"

namespace {

std::map<String, std::shared_ptr<TyToolWindow>>& FloatingWindows() {
  static std::map<String, std::shared_ptr<TyToolWindow>> Windows;
  return Windows;
}

std::shared_ptr<TyToolWindow> MakeArchiveOrSnippetsWindow(StringView WindowID) {
  if (WindowID == ArchiveToolWindowID) return MakeManagedWindow<TyArchiveToolWindow>();
  if (WindowID == SnippetsToolWindowID) return MakeManagedWindow<TySnippetsToolWindow>();
  return nullptr;
}

}  // namespace

void RegisterArchiveAndSnippetsWindowClasses() {
  RegisterToolWindowClass<TyArchiveToolWindow>(u"TyArchiveToolWindow");
  RegisterToolWindowClass<TySnippetsToolWindow>(u"TySnippetsToolWindow");
}

void ReleaseArchiveAndSnippetsWindows() {
  // Moved out first: a window's teardown may ask for the map again.
  auto Windows = std::move(FloatingWindows());
  // A moved-from map has no promised content, so it is emptied explicitly before any window
  // closes.
  FloatingWindows().clear();
  for (auto& [ID, Window] : Windows) Window->Close();
  Windows.clear();
}

TyToolWindow* ShowArchiveOrSnippetsWindow(StringView WindowID, bool Focus) {
  CyWindowManagerWindows* Registry = WindowManagerRegistry();
  if (Registry && Registry->Groups().getMainGroup()) {
    const Ref<IyWindowManagerWindowID> ID = MakeWindowID(WindowID);
    Registry->Show(ID, Focus);
    return dynamic_cast<TyToolWindow*>(AsWindow(Registry->getWindows(ID)));
  }
  // Indexing adds a null entry for a new identifier. For an unknown one it is erased again below,
  // since the release loop calls Close on every entry.
  std::shared_ptr<TyToolWindow>& Window = FloatingWindows()[String(WindowID)];
  if (!Window) {
    Window = MakeArchiveOrSnippetsWindow(WindowID);
    if (!Window) {
      FloatingWindows().erase(String(WindowID));
      return nullptr;
    }
    // Set only at creation, so a window shown again is not put back to this place and size.
    Window->SetBounds(80, 80, 360, 480);
  }
  Window->ShowFloating();
  if (Focus) Window->SetFocus();
  return Window.get();
}
