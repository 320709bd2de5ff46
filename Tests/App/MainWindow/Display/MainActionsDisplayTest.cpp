// The main window's action table in a menu bar and toolbar drawn in the
// program's menu style, on a real X server with a window manager: keys sent
// through the server (xdotool) open the Help and View menus and run their
// items, and Ctrl+A selects all in the focused edit box through the key
// dispatch. No command object runs here, so the document and application
// commands show disabled. Screenshots in the light and the dark look are
// kept (MainActionsDisplay-*.ppm in the working folder) for people to look
// at.
#include <gtest/gtest.h>

#include "App/MainWindow/MainActions_y.h"
#include "App/MainWindow/StandardStyleActionBars_y.h"
#include "BarsForm.h"
#include "Controls/Form_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "DisplayInput.h"
#include "DisplayServer.h"
#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "System/Utf_y.h"

namespace {

// Records what the actions ask of the window.
class TyDisplayHost final : public TyMainActionsHost {
 public:
  TyModel* getServersModel() override { return nullptr; }
  TyModel* getFrameworksModel() override { return nullptr; }
  TyModel* getXMLCatalogsModel() override { return nullptr; }
  TyModel* getSnippetsModel() override { return nullptr; }
  IyKOLVO* getEditorGroups() override { return nullptr; }
  void ShowToolWindow(const Ref<IyWindowManagerWindowID>& WindowID, bool) override {
    Shown.push_back(WindowID->getGUID()->getToStr());
  }
  bool IsToolWindowVisible(const Ref<IyWindowManagerWindowID>&) override { return true; }
  void CloseMainForm() override {}
  void CheckForUpdates() override { ++UpdateChecks; }
  void NewFileExecute(TBasicAction*) override {}
  void NewFileUpdate(TCustomAction*) override {}
  void NewFromTemplatesExecute(TBasicAction*) override {}
  void ValidateUpdate(TCustomAction*) override {}
  void XSLTransformUpdate(TCustomAction*) override {}
  std::vector<String> Shown;
  int UpdateChecks = 0;
};

// Takes a screenshot of the whole screen a few timer ticks after a menu
// showed (the timer also runs inside the menu's loop).
class TyMenuShot {
 public:
  explicit TyMenuShot(std::string Name) : _Name(std::move(Name)) {
    _ID = SetTimer(nullptr, 0, 50, [this](UINT) {
      if (_Taken || !TyBarsForm::MenuShown() || ++_Ticks < 4) return;
      SaveScreen(_Name);
      _Taken = true;
    });
  }
  ~TyMenuShot() { KillTimer(nullptr, _ID); }
  bool Taken() const { return _Taken; }

 private:
  std::string _Name;
  UINT _ID = 0;
  int _Ticks = 0;
  bool _Taken = false;
};

class MainActionsDisplay : public TyWindowManagerSuite<MainActionsDisplay>, protected TyBarsForm {
 protected:
  void SetUp() override {
    if (DisplayName().empty()) GTEST_SKIP() << "no Xvfb";
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "no xdotool";
    InstallMenuStyle();
    RegisterMenuStyle();
    Make(40, 40, 900, 300, false);
    Box = new TEditW(Form.get());
    Box->SetParent(Form.get());
    Box->SetBounds(10, 80, 300, 24);
    Actions = std::make_unique<TyMainActions>(Host);
    Actions->Build(*Manager);
    Actions->PlaceMainMenu(*Bar->ActionClient());
    Actions->PlaceToolbar(*Tools->ActionClient());
    Actions->AddSecondaryShortCuts();
    ASSERT_TRUE(ShowAndActivate(*Form));
    Bar->CreateControls();
    Tools->CreateControls();
    Box->SetFocus();
  }
  void TearDown() override {
    SetThemeDarkMode(false);
    Form.reset();
    Actions.reset();
    Release();
    UnregisterMenuStyle();
  }

  TyDisplayHost Host;
  std::unique_ptr<TyMainActions> Actions;
  TEditW* Box = nullptr;
};

TEST_F(MainActionsDisplay, TheMenusComeFromTheTableAndRunTheirItems) {
  // The fourteen menus in the program's menu-bar buttons.
  ASSERT_EQ(Bar->ItemCount(), 14);
  EXPECT_EQ(Bar->ActionControls(0)->Caption(), u"&File");
  EXPECT_EQ(Bar->GetControlClass(Bar->ActionClient()->Items(0)), TyMenubarButtonClass());
  ASSERT_EQ(Tools->ItemCount(), 19);

  // Alt+H, U: Check for Updates, the one Help item enabled without a
  // command object; in both looks.
  for (bool Dark : {false, true}) {
    SetThemeDarkMode(Dark);
    RedrawWindow(Form->Handle(), nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    const std::string Look = Dark ? "dark" : "light";
    const int Before = Host.UpdateChecks;
    TyMenuShot Shot("MainActionsDisplay-help-" + Look + ".ppm");
    TyInputScript Keys({{"key", "alt+h"}, {"sleep", "900"}, {"key", "u"}});
    ASSERT_TRUE(LoopFor([&] { return Keys.Done() && Host.UpdateChecks > Before; })) << Look;
    EXPECT_EQ(Keys.Failures(), 0);
    EXPECT_TRUE(Shot.Taken()) << Look;
    EXPECT_TRUE(LoopFor([] { return TCustomActionPopupMenu::OpenMenus().empty(); }));
  }

  // Alt+V, F: the Files tool window by its id.
  TyMenuShot Shot("MainActionsDisplay-view-light.ppm");
  TyInputScript Keys({{"key", "alt+v"}, {"sleep", "900"}, {"key", "f"}});
  ASSERT_TRUE(LoopFor([&] { return Keys.Done() && !Host.Shown.empty(); }));
  EXPECT_EQ(Host.Shown, std::vector<String>{String(FilesWindowGUID)});
  EXPECT_TRUE(Shot.Taken());
}

TEST_F(MainActionsDisplay, CtrlASelectsAllInTheFocusedEditBox) {
  Box->setText(u"select me");
  Box->setSelStart(3);
  Box->setSelLength(0);
  ASSERT_TRUE(LoopFor([&] { return Box->Focused(); }));
  TyInputScript Keys(std::vector<std::vector<std::string>>{{"key", "ctrl+a"}});
  ASSERT_TRUE(LoopFor([&] { return Keys.Done() && Box->getSelText() == u"select me"; }))
      << "selected: " << CharToUTF8Lenient(Box->getSelText());
  SaveScreen("MainActionsDisplay-form-light.ppm");
}

}  // namespace
