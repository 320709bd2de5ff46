// The window group table and the layout file: 15 groups and 15 windows in
// a tree the default layout obeys, every class of the table made by its
// name with its caption, the component class names resolving, and the
// shipped layout read into the program's windows.
#include <set>

#include "App/MainWindow/MainWindowTestSupport.h"
#include "Controls/ClassRegistry_y.h"
#include "ToolWindows/Errors/ErrorsToolWindow_y.h"
#include "ToolWindows/Errors/OutputToolWindow_y.h"
#include "ToolWindows/Files/ArchiveToolWindow_y.h"
#include "ToolWindows/Files/SnippetsToolWindow_y.h"

namespace {

class WindowRegistration : public MainWindowTestBase {
 protected:
  CyWindowManagerWindows& R() { return WindowManagerWindows(); }
  Ref<IyWindowManagerGroup> Group(StringView ID) { return R().Groups().getGroups(MakeGroupID(ID)); }
  TyWindow* Window(StringView ID) { return AsWindow(R().getWindows(MakeWindowID(ID))); }
};

TEST_F(WindowRegistration, FifteenGroupsAndWindowsNestUnderTheMainWindow) {
  RegisterDefaultWindows(R());
  EXPECT_EQ(R().Groups().getCount(), 15);
  EXPECT_EQ(R().getCount(), 15);
  EXPECT_EQ(R().Groups().getMainGroup()->getName(), u"TyMainToolWindow");
  // The three editor windows share one group.
  std::set<String> EditorGroupsSeen;
  for (const TyWindowRow& W : DefaultWindows())
    if (W.WindowID == EditorWindow1GUID || W.WindowID == EditorWindow2GUID || W.WindowID == EditorWindow3GUID)
      EditorGroupsSeen.insert(String(W.GroupID));
  EXPECT_EQ(EditorGroupsSeen, std::set<String>{EditorWindowGroupGUID});
  // The docking rules the layout relies on: tool windows straight into the
  // side box, into the editors' box only inside a new side box; Errors and
  // Output straight into the main window's box; an editor window never
  // into the side box.
  const auto Files = Group(u"{65F77D44-E307-47FB-9560-CBDFA54314C4}");
  const auto Editor = Group(EditorWindowGroupGUID);
  const auto Errors = Group(u"{C596BBC2-C045-4792-B56A-31DAA52B496C}");
  Ref<IyWindowManagerGroup> Extra;
  EXPECT_TRUE(Group(ToolWindowsBoxGroupID)->CanDock(Files, Extra));
  EXPECT_EQ(Extra, nullptr);
  EXPECT_TRUE(Group(EditorsBoxGroupID)->CanDock(Files, Extra));
  ASSERT_NE(Extra, nullptr);
  EXPECT_TRUE(SameID(Extra->getGroupID(), MakeGroupID(ToolWindowsBoxGroupID)));
  Extra = nullptr;
  EXPECT_TRUE(Group(MainWindowBoxGroupID)->CanDock(Errors, Extra));
  EXPECT_EQ(Extra, nullptr);
  EXPECT_FALSE(Group(ToolWindowsBoxGroupID)->CanDock(Editor, Extra));
  // A side tool window keeps its caption when squeezed and starts 200 px.
  const auto G = Files->getGeometry2D();
  EXPECT_EQ(G->getGeometryY()->getMin(), 21);
  EXPECT_EQ(G->getGeometryX()->getPreferred(), 200);
  EXPECT_EQ(Editor->getGeometry2D()->getGeometryX()->getMin(), 100);
  EXPECT_EQ(Editor->getGeometry2D()->getGeometryX()->getPreferred(), -1);
}

// Each group's class is made by its name, as the window manager does when
// it recreates a window of the layout; a tool window carries the caption
// of the table.
TEST_F(WindowRegistration, EveryClassOfTheTableIsMadeByItsName) {
  RegisterDefaultWindows(R());
  for (const TyWindowGroupRow& Row : DefaultWindowGroups()) {
    SCOPED_TRACE(CharToUTF8Lenient(Row.ClassName));
    ASSERT_TRUE(R().HasClass(Row.ClassName));
    const TyManagedFormRef Form = R().CreateWindow(MakeGroupID(Row.GroupID));
    ASSERT_NE(Form, nullptr);
    EXPECT_EQ(Form->getClassName(), Row.ClassName);
    if (Row.ClassName != u"TyMainToolWindow" && Row.ClassName != u"TyWindowBox" &&
        Row.ClassName != u"TyEditorToolWindow") {
      EXPECT_EQ(Form->getCaption(), Row.Caption);
    }
    R().DestroyWindow(Form);
    ProcessMessages();
  }
}

TEST_F(WindowRegistration, TheComponentClassNamesResolve) {
  const std::vector<StringView>& Names = ComponentClassNames();
  EXPECT_EQ(Names.size(), 75u);
  EXPECT_EQ(std::set<StringView>(Names.begin(), Names.end()).size(), 75u);
  std::string Missing;
  for (StringView Name : Names)
    if (FindClass(Name) == nullptr) Missing += " " + CharToUTF8Lenient(Name);
  EXPECT_EQ(Missing, "");
}

// The shipped layout: the main window with the side tool windows, the
// first editor group, Errors and Output; the other tool windows docked and
// hidden; a second editor group appears on first use.
// Without the main window's class nothing is read.
TEST_F(WindowRegistration, TheShippedLayoutMakesTheDefaultWindows) {
  RegisterDefaultWindows(R());
  ASSERT_TRUE(ReadWindowLayout(R()));
  ProcessMessages();
  ASSERT_NE(Window(MainToolWindowID), nullptr);
  EXPECT_TRUE(Window(MainToolWindowID)->getVisible());
  for (StringView ID : {FilesToolWindowID, StringView(u"{02F37FB2-2EE0-4C25-8123-8682FF91DF81}"),
                        StringView(u"{84C1C074-A847-462F-9A89-084AC639A2E2}"), StringView(EditorWindow1GUID),
                        ErrorsToolWindowID, OutputToolWindowID}) {
    SCOPED_TRACE(CharToUTF8Lenient(ID));
    ASSERT_NE(Window(ID), nullptr);
    EXPECT_TRUE(Window(ID)->getVisible());
    EXPECT_FALSE(Window(ID)->getIsFloating());
  }
  // Archive and Snippets have their docked places from the start, hidden
  // until View shows them; a second editor group appears on first use.
  for (StringView ID : {ArchiveToolWindowID, SnippetsToolWindowID}) {
    SCOPED_TRACE(CharToUTF8Lenient(ID));
    ASSERT_NE(Window(ID), nullptr);
    EXPECT_FALSE(Window(ID)->getVisible());
    EXPECT_FALSE(Window(ID)->getIsFloating());
  }
  EXPECT_EQ(Window(EditorWindow2GUID), nullptr);
  EXPECT_EQ(Window(ErrorsToolWindowID)->getParentWindow(), Window(MainWindowBoxID));
  EXPECT_EQ(EditorGroups()->getPageControlCount(), 1);

  StopRegistry();
  StartWindowManager();
  RegisterDefaultWindows(R());
  EXPECT_FALSE(ReadWindowLayout(R()));
  EXPECT_EQ(R().getMainWindow(), nullptr);
}

}  // namespace
