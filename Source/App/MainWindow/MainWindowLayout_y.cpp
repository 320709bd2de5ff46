#include "App/MainWindow/MainWindowLayout_y.h"

#include <algorithm>
#include <vector>

#include "App/MainWindow/MainToolWindow_y.h"
#include "App/MainWindow/WindowRegistration_y.h"
#include "Workbench/WindowIDs_y.h"
#include "Workbench/WindowManager_y.h"

namespace {

// The window of ID and those docked in it, the docked ones first.
void CollectTree(CyWindowManagerWindows& R, const Ref<IyWindowManagerWindowID>& ID,
                 std::vector<TyManagedFormRef>& Forms) {
  TyManagedFormRef Form;
  try {
    Form = R.getWindows(ID);
  } catch (const std::exception&) {
    return;  // not registered
  }
  if (!Form || std::find(Forms.begin(), Forms.end(), Form) != Forms.end()) return;
  for (const Ref<IyWindowManagerWindowID>& Child : Form->getChildWindowIDs()) CollectTree(R, Child, Forms);
  Forms.push_back(Form);
}

}  // namespace

void RegisterProgramWindows() {
  RegisterMainToolWindowClass();
  // Once per run: a second call (a test's) finds the table registered.
  if (!WindowManagerWindows().Groups().getMainGroup()) RegisterDefaultWindows(WindowManagerWindows());
}

bool ReadProgramWindowLayout() { return ReadWindowLayout(WindowManagerWindows()); }

void ReleaseRegisteredWindows() {
  CyWindowManagerWindows* R = WindowManagerRegistry();
  if (R == nullptr) return;
  // Windows still open write their settings (the layout among them) while
  // the tree stands; a window closes once, so those closed already do not.
  R->CloseAll();
  // The main window's tree (the boxes the layout made have ids of their
  // own), then the table's windows outside it (floating or hidden ones).
  std::vector<TyManagedFormRef> Tree, Others;
  if (const TyManagedFormRef Main = R->getMainWindow())
    if (const Ref<IyWindowManagerWindowID> ID = R->getWindowID(Main.get())) CollectTree(*R, ID, Tree);
  for (const TyWindowRow& Row : DefaultWindows()) {
    std::vector<TyManagedFormRef> Sub;
    CollectTree(*R, MakeWindowID(Row.WindowID), Sub);
    for (const TyManagedFormRef& Form : Sub)
      if (std::find(Tree.begin(), Tree.end(), Form) == Tree.end() &&
          std::find(Others.begin(), Others.end(), Form) == Others.end())
        Others.push_back(Form);
  }
  for (const TyManagedFormRef& Form : Others) R->DestroyWindow(Form);
  for (const TyManagedFormRef& Form : Tree) R->DestroyWindow(Form);
}
