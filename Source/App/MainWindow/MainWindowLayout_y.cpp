#include "App/MainWindow/MainWindowLayout_y.h"

#include <algorithm>
#include <vector>

#include "App/MainWindow/MainToolWindow_y.h"
#include "Workbench/DockGeometry_y.h"
#include "Workbench/WindowClasses_y.h"
#include "Workbench/WindowIDs_y.h"
#include "Workbench/WindowManager_y.h"

namespace {

struct TyLayoutGroupRow {
  const char16_t* GroupID;
  const char16_t* ClassName;
  int Parent;  // 1-based row of the parent, 0 for the root
  Integer MinX, PreferredX, MinY, PreferredY;
};

// The groups in registration order: the main window, three nesting boxes,
// the side tool windows, the editor groups, Errors and Output.
constexpr TyLayoutGroupRow GroupRows[] = {
    {u"{EDA8F5C4-663B-4728-A281-CEA94BB16989}", u"TyMainToolWindow", 0, 0, -1, 0, -1},
    {u"{FA2EE6E0-4610-4A77-9BE8-583C5C096B90}", u"TyWindowBox", 1, 0, -1, 0, -1},
    {u"{27CFA21A-9DC0-41D7-BD45-FE5A7323E387}", u"TyWindowBox", 2, 0, -1, 0, -1},
    {u"{5DB9317E-380E-4033-BA93-7504BD9F76B0}", u"TyWindowBox", 3, 0, -1, 0, -1},
    {u"{8C2A2C5B-93C4-4D9E-A309-C20BF9FB2B04}", u"TyArchiveToolWindow", 4, 0, 200, 21, 200},
    {u"{2D0C6ADE-E0EC-40E2-A6EF-B5AB2C5E5FFD}", u"TyAttributesToolWindow", 4, 0, 200, 21, 200},
    {u"{6174BBFF-A8ED-420A-9555-5AB6B4A99EEF}", u"TyEntitiesToolWindow", 4, 0, 200, 21, 200},
    {u"{65F77D44-E307-47FB-9560-CBDFA54314C4}", u"TyFilesToolWindow", 4, 0, 200, 21, 200},
    {u"{674F06C1-5913-4282-ABB5-E2A96EA02AB5}", u"TyModelToolWindow", 4, 0, 200, 21, 200},
    {u"{F225A309-C1D8-494E-85F0-042E169F1C49}", u"TyOutlineToolWindow", 4, 0, 200, 21, 200},
    {u"{48E1C25A-1D44-4D84-A75A-CE4208C0AB25}", u"TySnippetsToolWindow", 4, 0, 200, 21, 200},
    {u"{6E842267-A362-4DC7-836D-1DD34EDDF629}", u"TyXPathToolWindow", 4, 0, 200, 21, 200},
    {u"{F56B7022-BE19-4E35-A7FC-2DF359220564}", u"TyEditorToolWindow", 3, 100, -1, 0, -1},
    {u"{C596BBC2-C045-4792-B56A-31DAA52B496C}", u"TyErrorsToolWindow", 2, 100, -1, 21, 200},
    {u"{C5927317-81D4-4B96-8F28-0F457C7B08D8}", u"TyOutputToolWindow", 2, 100, -1, 21, 200},
};

struct TyLayoutWindowRow {
  const char16_t* WindowID;
  int Group;  // 1-based row of GroupRows
};

constexpr TyLayoutWindowRow WindowRows[] = {
    {u"{2DE6B7D4-995A-4B58-B08E-8FE29ADA0A0E}", 1},  {u"{85B99B81-174C-4022-A1B4-FB074A4F42DF}", 2},
    {u"{9E0889A6-F814-48DA-976D-B041150AA397}", 5},  {u"{257942DC-3588-4FC4-A68D-6046F80F5033}", 6},
    {u"{CC9DC5C4-B538-4FCB-923F-1A2A92FD5C68}", 7},  {u"{EB4A5871-BB82-4FDA-85D9-96FDB1A4FEBC}", 8},
    {u"{1E029140-1BB9-4FA9-8042-95390CA8F28D}", 9},  {u"{02F37FB2-2EE0-4C25-8123-8682FF91DF81}", 10},
    {u"{E5B4967A-874B-4E16-A1AF-5877B4577520}", 11}, {u"{84C1C074-A847-462F-9A89-084AC639A2E2}", 12},
    {u"{05F363E5-CDB8-4805-8A45-A8313BE9D9F1}", 13}, {u"{14F05FD8-7CA6-4C41-993A-9E3C42A906BE}", 13},
    {u"{D73338A1-614D-4449-8322-D6F421B6D590}", 13}, {u"{485CA4BB-288D-4D0D-897F-0C82A349B778}", 14},
    {u"{5E945032-3C0A-47CB-9D97-DF56E86B5FB2}", 15},
};

void RegisterGroupTable() {
  CyWindowManagerWindows& R = WindowManagerWindows();
  if (R.Groups().getMainGroup()) return;
  for (const TyLayoutGroupRow& Row : GroupRows)
    R.Groups().RegisterGroup(MakeGroupID(Row.GroupID), Row.ClassName,
                             Row.Parent == 0 ? NullGroupID() : MakeGroupID(GroupRows[Row.Parent - 1].GroupID),
                             MakeGeometry(Row.MinX, Row.PreferredX), MakeGeometry(Row.MinY, Row.PreferredY));
  for (const TyLayoutWindowRow& Row : WindowRows)
    R.RegisterWindow(MakeWindowID(Row.WindowID), MakeGroupID(GroupRows[Row.Group - 1].GroupID));
}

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

TyWindowLayoutSteps& WindowLayoutSteps() {
  static TyWindowLayoutSteps Steps;
  return Steps;
}

void RegisterProgramWindows() {
  RegisterMainToolWindowClass();
  if (WindowLayoutSteps().RegisterDefaultWindows) WindowLayoutSteps().RegisterDefaultWindows();
  else RegisterGroupTable();
}

bool ReadProgramWindowLayout() {
  if (WindowLayoutSteps().ReadWindowLayout) return WindowLayoutSteps().ReadWindowLayout();
  return ReadWindowLayout();
}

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
  for (const TyLayoutWindowRow& Row : WindowRows) {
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
