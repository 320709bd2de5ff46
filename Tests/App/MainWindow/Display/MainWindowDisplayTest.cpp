// The main window's layout and documents across a restart, on a real X
// server with a window manager: the shipped layout in the test's main
// window, a second editor group docked beside the first, a document in
// each, the Outline tool window dragged out by its caption with the mouse
// (xdotool) and dropped over the Errors window to float; then the close sequence writes the lists and the
// layout, the settings are saved and every window and the settings service
// go; the next start reads the layout and reopens the documents.
// Screenshots: MainWindowDisplay-*.ppm in the working folder.
#include <QWidget>
#include <QWindow>

#include "App/MainWindow/MainWindowTestSupport.h"
#include "DisplayInput.h"
#include "ToolWindows/Errors/ErrorsToolWindow_y.h"

namespace {

constexpr StringView MWDOutlineID = u"{02F37FB2-2EE0-4C25-8123-8682FF91DF81}";

std::vector<std::string> MWDMoveTo(TPoint S) {
  return {"mousemove", "--sync", std::to_string(S.X), std::to_string(S.Y)};
}

class MainWindowDisplay : public TyWindowManagerSuite<MainWindowDisplay> {
 protected:
  void SetUp() override {
    if (DisplayName().empty()) GTEST_SKIP() << "no Xvfb";
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "no xdotool";
    ReleaseSettings();
    Sync = New<TyQuietSyncManager>();
    TyEditorToolWindow::setSyncManagers(Sync, Sync);
    EditorGroups()->setSyncManager(Sync);
    Files = InstallFilesInstance();
  }
  void TearDown() override {
    MainWindowStopRegistry();
    UninstallFilesInstance();
    ReleaseEditorGroups();
    TyEditorToolWindow::setSyncManagers(nullptr, nullptr);
    ReleaseSettings();
    LoopFor([] { return false; }, 1);
  }
  // A start: the registry, the table, the layout, the main window shown.
  void Start() {
    MainWindowStartRegistry();
    RegisterDefaultWindows(WindowManagerWindows());
    ASSERT_TRUE(ReadWindowLayout(WindowManagerWindows()));
    Main().SetCaption(u"Tavrix");
    ASSERT_TRUE(ShowAndActivate(Main()));
    LoopFor([] { return false; }, 1);
  }
  TyTestMainToolWindow& Main() {
    return *static_cast<TyTestMainToolWindow*>(AsWindow(WindowManagerWindows().getMainWindow()));
  }
  TyWindow* Window(StringView ID) { return AsWindow(WindowManagerWindows().getWindows(MakeWindowID(ID))); }
  String WriteFile(const std::string& Name) {
    std::ofstream(Dir / Name, std::ios::binary)
        << "<" << Name.substr(0, 1) << ">\n  <item/>\n</" << Name.substr(0, 1) << ">\n";
    return UTF8ToCharStrict("file://" + (Dir / Name).string());
  }
  void OpenInGroup(Integer Group, StringView URL) { MainWindowOpenInGroup(*Files, Group, URL); }
  std::vector<std::string> GroupFiles(Integer Group) { return MainWindowGroupFiles(Group); }
  bool Run(std::vector<std::vector<std::string>> Script) {
    TyInputScript S(std::move(Script));
    const bool Done = LoopFor([&] { return S.Done(); }, 30);
    LoopFor([] { return false; }, 1);
    return Done && S.Failures() == 0;
  }

  TyTempFolder Dir;
  TyScopedEnv Config{"XDG_CONFIG_HOME", (Dir / "config").string()};
  TyScopedEnv Cache{"XDG_CACHE_HOME", (Dir / "cache").string()};
  Ref<TyQuietSyncManager> Sync;
  Ref<TxFiles> Files;
};

TEST_F(MainWindowDisplay, AMovedToolWindowTwoEditorGroupsAndTheDocumentsComeBack) {
  Start();
  // The second editor group docked after the first.
  auto* Box = dynamic_cast<TyWindowBox*>(Window(EditorWindow1GUID)->getParentWindow());
  ASSERT_NE(Box, nullptr);
  Box->DockWindow(WindowManagerWindows().CreateWindow(MakeWindowID(EditorWindow2GUID)),
                  Box->Elbow->getDockHostCount() - 1);
  LoopFor([] { return false; }, 1);
  ASSERT_EQ(EditorGroups()->getPageControlCount(), 2);
  OpenInGroup(0, WriteFile("a.xml"));
  OpenInGroup(1, WriteFile("b.xml"));
  LoopFor([] { return false; }, 1);
  SaveScreen("MainWindowDisplay-start.ppm");

  // The Outline window dragged by its caption below the main window.
  TyWindow* Outline = Window(MWDOutlineID);
  ASSERT_NE(Outline, nullptr);
  TDockSite* Site = HostDockSite(Outline);
  ASSERT_NE(Site, nullptr);
  const TPoint Caption = Site->ClientToScreen(TPoint{30, Outline->Top() / 2});
  // Dropped over the middle of the Errors window, where nothing docks.
  TyWindow* Errors = Window(ErrorsToolWindowID);
  const TPoint Out = Errors->ClientToScreen(TPoint{Errors->Width() / 2, Errors->Height() / 2});
  ASSERT_TRUE(Run({MWDMoveTo(Caption),
                   {"mousedown", "1"},
                   MWDMoveTo(TPoint{Caption.X + 15, Caption.Y + 15}),
                   MWDMoveTo(TPoint{Out.X, Out.Y - 5}),
                   MWDMoveTo(Out),
                   {"mouseup", "1"}}));
  ASSERT_TRUE(LoopFor([&] { return Outline->getIsFloating() && Outline->Parent() == nullptr; }, 5));
  LoopFor([] { return false; }, 1);
  SaveScreen("MainWindowDisplay-before-restart.ppm");
  const TRect OutlineBefore = Outline->BoundsRect();

  // The end of the run and the next start.
  MainWindowStopRegistry();
  GetSettings()->SaveAll(false);
  ReleaseSettings();
  ReleaseEditorGroups();
  EditorGroups()->setSyncManager(Sync);
  LoopFor([] { return false; }, 1);
  Start();
  TyMainWindowSettingsContext C;
  C.Models = &Main().Models;
  C.Files = Files.get();
  C.EditorGroups = EditorGroups().get();
  OpenWindowReadSettings(C);
  LoopFor([] { return false; }, 2);
  SaveScreen("MainWindowDisplay-after-restart.ppm");

  ASSERT_NE(Window(EditorWindow2GUID), nullptr);
  EXPECT_EQ(Window(EditorWindow2GUID)->getParentWindow(), Window(EditorWindow1GUID)->getParentWindow());
  EXPECT_TRUE(Window(EditorWindow2GUID)->Visible());
  EXPECT_EQ(GroupFiles(0), std::vector<std::string>{"a.xml"});
  EXPECT_EQ(GroupFiles(1), std::vector<std::string>{"b.xml"});
  Outline = Window(MWDOutlineID);
  ASSERT_NE(Outline, nullptr);
  EXPECT_TRUE(Outline->getIsFloating());
  EXPECT_TRUE(Outline->Visible());
  EXPECT_EQ(Outline->BoundsRect(), OutlineBefore);
}

}  // namespace
