// The main window's tests: a settings folder of the test's own, a fresh
// window registry with the program's window classes, and a main window
// that stands in for the program's own: a managed window filled by a
// docking frame whose write-settings event runs the close sequence of
// "MainWindowSettings_y" over the real editor groups and the application
// command object.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "App/Commands/Files_y.h"
#include "App/Commands/QuietSyncManager.h"
#include "App/MainWindow/MainWindowSettings_y.h"
#include "App/MainWindow/WindowRegistration_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Settings/Settings_y.h"
#include "Support/TempFolder.h"
#include "System/Utf_y.h"
#include "ToolWindows/Editor/EditorGroups_y.h"
#include "ToolWindows/Editor/EditorToolWindow_y.h"
#include "ToolWindows/Errors/ErrorsWindows_y.h"
#include "ToolWindows/Files/ArchiveSnippetsWindows_y.h"
#include "ToolWindows/Files/FilesToolWindow_y.h"
#include "ToolWindows/Inspectors/ViewToolWindow_y.h"
#include "Workbench/Elbow_y.h"
#include "Workbench/WindowClasses_y.h"
#include "Workbench/WindowManager_y.h"

// The main window of the tests: the models, and the close sequence when
// the registry closes it.
class TyTestMainToolWindow : public TyWindow {
 public:
  TyTestMainToolWindow() {
    Elbow = new TyElbow(this);
    Elbow->SetParent(this);
    Elbow->SetAlign(alClient);
  }
  String getClassName() override { return u"TyMainToolWindow"; }
  void CloseWindowWriteSettingsEvent() override {
    TyMainWindowSettingsContext C;
    C.Models = &Models;
    C.Files = FilesInstance().get();
    C.EditorGroups = EditorGroups().get();
    C.WriteWindowLayout = [] { WriteWindowLayout(WindowManagerWindows()); };
    CloseWindowWriteSettings(C);
  }
  TyElbow* Elbow;
  TyMainWindowSettingsModels Models;
};

// A fresh registry with the classes of the program's tool windows (the
// main window's class comes from the caller).
inline void StartToolWindowRegistry() {
  StopWindowManager();
  StartWindowManager();
  RegisterManagedWindowClasses();
  RegisterEditorToolWindowClass();
  RegisterErrorsToolWindows();
  RegisterViewToolWindowClasses();
  RegisterArchiveAndSnippetsWindowClasses();
  RegisterFilesToolWindowClass();
}

// A fresh registry with every window class the program has.
inline void MainWindowStartRegistry() {
  StartToolWindowRegistry();
  WindowManagerWindows().RegisterClass(u"TyMainToolWindow", [] { return MakeManagedWindow<TyTestMainToolWindow>(); });
}
// Closes every window (the main window writes the settings first).
inline void MainWindowStopRegistry() {
  if (CyWindowManagerWindows* R = WindowManagerRegistry()) R->CloseAll();
  ProcessMessages();
  StopWindowManager();
}

// Opens URL at the end of editor group Group's pages.
inline void MainWindowOpenInGroup(IxFiles& Files, Integer Group, StringView URL) {
  String Error;
  ASSERT_TRUE(
      Files.OpenURL(New<CyPageIndex_GLOBAL_>(EditorGroups()->getPageControls(Group), New<CyPageIndex_LOCAL_>(-1)), URL,
                    Error, nullptr))
      << CharToUTF8Lenient(Error);
}
// The file names of a group's pages, in page order.
inline std::vector<std::string> MainWindowGroupFiles(Integer Group) {
  std::vector<std::string> Names;
  const Ref<IyFastObjectList<IyURL>> URLs = EditorGroups()->getFileGroups(Group)->getURLs(false);
  for (Integer I = 0; I < URLs->getCount(); ++I)
    Names.push_back(CharToUTF8Lenient(URLs->getItems(I)->getFileNameExt()));
  return Names;
}

class MainWindowTestBase : public ::testing::Test {
 protected:
  void SetUp() override {
    ReleaseSettings();
    StartRegistry();
    Sync = New<TyQuietSyncManager>();
    TyEditorToolWindow::setSyncManagers(Sync, Sync);
    EditorGroups()->setSyncManager(Sync);
    Files = InstallFilesInstance();
  }
  void TearDown() override {
    StopRegistry();
    UninstallFilesInstance();
    ReleaseEditorGroups();
    TyEditorToolWindow::setSyncManagers(nullptr, nullptr);
    ReleaseSettings();
  }
  static void StartRegistry() { MainWindowStartRegistry(); }
  static void StopRegistry() { MainWindowStopRegistry(); }
  std::string FileURL(const std::string& Name) { return "file://" + (Dir / Name).string(); }
  // A file of the test folder with the text.
  String WriteFile(const std::string& Name, const std::string& Text = "<r/>") {
    std::ofstream(Dir / Name, std::ios::binary) << Text;
    return UTF8ToCharStrict(FileURL(Name));
  }

  TyTempFolder Dir;
  TyScopedEnv Config{"XDG_CONFIG_HOME", (Dir / "config").string()};
  TyScopedEnv Cache{"XDG_CACHE_HOME", (Dir / "cache").string()};
  Ref<TyQuietSyncManager> Sync;
  Ref<TxFiles> Files;
};
