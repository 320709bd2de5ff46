// Menus, toolbars and the shortcut field on a real X server with a window
// manager: keys and clicks sent through the server (xdotool) drive the menu
// bar, a toolbar button with its hint, a context menu at the screen's edge
// and the shortcut field; screenshots in the light and the dark look are
// kept (MenuDisplay-*.ppm in the working folder) for people to look at.
#include <gtest/gtest.h>

#include <atomic>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <thread>

#include "DisplayInput.h"
#include "DisplayServer.h"
#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Hints_y.h"
#include "Platform/Gui/WindowInternal_y.h"
#include "Support/ProgramDriver.h"
#include "Support/TempFolder.h"
#include "Windows/Controls/Shortcut_y.h"
#include "Windows/Form_y.h"
#include "Windows/Menus/MenuBars_y.h"
#include "Windows/WinControlW_y.h"

namespace {

using namespace std::chrono_literals;

// Grabs window 0, the root window, so menus and hints outside the form are in the picture too.
// Inside this namespace it hides the function of the same name from DisplayInput.h.
void SaveScreen(const std::string& Name) {
  QGuiApplication::primaryScreen()->grabWindow(0).toImage().save(QString::fromStdString(Name), "PPM");
}

// Takes a screenshot once Ready answers true (checked from a timer, so it
// also runs inside a menu loop).
class TyShot {
 public:
  TyShot(std::string Name, std::function<bool()> Ready) : _Name(std::move(Name)), _Ready(std::move(Ready)) {
    // The timer belongs to no window and fires wherever messages are served. Its callback captures
    // this, so the object must stay where it is until the destructor has stopped the timer.
    _ID = SetTimer(nullptr, 0, 50, [this](UINT) {
      if (_Taken || !_Ready()) return;
      // Counts the ticks at which _Ready held: the first three return here and the fourth saves,
      // about 150 ms after the first. _Ready is called at each tick until then, so its side
      // effects must bear repeating.
      if (++_Ticks < 4) return;  // a few paints later
      SaveScreen(_Name);
      _Taken = true;
    });
  }
  ~TyShot() { KillTimer(nullptr, _ID); }
  bool Taken() const { return _Taken; }

 private:
  std::string _Name;
  std::function<bool()> _Ready;
  UINT _ID = 0;
  int _Ticks = 0;
  bool _Taken = false;
};

// The actions share one manager and count their runs in members, so a test sees from the counters
// which command ran. Input comes from a script's thread that holds only strings; the controls are
// touched on the main thread, where LoopFor serves the messages.
class MenuDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both checks come before anything is created. TearDown runs after a skip as well and then
    // finds the three smart pointers still null.
    if (DisplayName().empty()) GTEST_SKIP() << "no Xvfb";
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "no xdotool";
    InstallMenuStyle();
    InstallActionDispatch();
    Form = std::make_unique<TyForm>(nullptr);
    Form->SetBorderStyle(bsNoneForm);
    // 200 + 600 = 800 and 150 + 450 = 600, the limits the context menu is checked against.
    Form->SetBounds(200, 150, 600, 450);  // its bottom right is the screen's
    Manager = std::make_unique<TActionManagerW>(Form.get());
    Bar = new TActionMainMenuBarW(Form.get());
    Bar->SetParent(Form.get());
    Bar->SetBounds(0, 0, 600, 24);
    Bar->SetActionManager(Manager.get());
    Tools = new TActionToolBarW(Form.get());
    Tools->SetParent(Form.get());
    Tools->SetBounds(0, 30, 600, 30);
    Tools->SetActionManager(Manager.get());
    Field = new TShortcutW(Form.get());
    Field->SetParent(Form.get());
    Field->SetBounds(10, 80, 400, 26);
    Scene = new TWinControlW(Form.get());
    Scene->SetParent(Form.get());
    Scene->SetBounds(0, 120, 600, 330);
    Scene->SetTabStop(true);
    Context = std::make_unique<TActionPopupMenuW>(Form.get());
    Context->ActionManagerW = Manager.get();
    Scene->SetPopupMenu(Context.get());

    TActionW* New = Action(u"&New", u"New", scCtrl | 'N', News);
    TActionW* Save = Action(u"&Save", u"Save", scCtrl | 'S', Saves);
    TActionW* Close = Action(u"&Close", u"Close", 0, Closes);
    TActionClientItem* File = Bar->ActionClient()->Add();
    File->SetCaption(u"&File");
    // The order matters to the tests: New is entry 0 and Save entry 1, which the Down key and
    // ActionControls(1) rely on.
    for (TActionW* A : {New, Save}) File->Add()->SetAction(A);
    File->Add()->SetCaption(u"-");
    File->Add()->SetAction(Close);
    TActionClientItem* Edit = Bar->ActionClient()->Add();
    Edit->SetCaption(u"&Edit");
    Edit->Add()->SetAction(Action(u"&Copy", u"Copy", scCtrl | 'C', Copies));
    for (TActionW* A : {New, Save}) Tools->ActionClient()->Add()->SetAction(A);
    Context->AddItem(Manager->FindAction(u"&Copy"));
    Context->AddItem(Close);
    Form->Show();
    Bar->CreateControls();
    Tools->CreateControls();
    auto Exposed = [&] { return Form->Handle()->Widget->windowHandle()->isExposed(); };
    if (!LoopFor(Exposed, 5)) {
      // A window manager that was still starting may have missed the map.
      Form->Hide();
      Form->Show();
    }
    ASSERT_TRUE(LoopFor(Exposed));
    const WId Top = Form->Handle()->Widget->winId();
    // With --sync xdotool waits for the effect of a command, so the window is active before the
    // focus is set.
    TyInputScript Focus(
        {{"windowactivate", "--sync", std::to_string(Top)}, {"windowfocus", "--sync", std::to_string(Top)}});
    ASSERT_TRUE(LoopFor([&] { return Focus.Done(); }));
    // Keys go to Scene at first, not to the shortcut field, which one test clicks before typing
    // into it.
    Scene->SetFocus();
  }
  // The look, the bar style and the action dispatch do not belong to the form, so they are put
  // back separately for the next test. The manager goes last because the bars and the context menu
  // were given a pointer to it.
  void TearDown() override {
    SetThemeDarkMode(false);
    Context.reset();
    Form.reset();
    Manager.reset();
    SetActionBarStyle(TyActionBarStyle{});
    RemoveActionDispatch();
  }
  // One window manager for the suite (a second one would find the first's
  // marks on the root window and not wait).
  static void SetUpTestSuite() {
    if (!DisplayName().empty()) Wm().Start(DisplayName(), Home() / "wm");
  }
  static void TearDownTestSuite() { Wm().Stop(); }
  static TavrixDisplay::TyWindowManager& Wm() {
    static TavrixDisplay::TyWindowManager W;
    return W;
  }
  static TyTempFolder& Home() {
    static TyTempFolder H;
    return H;
  }
  // The manager takes over the action and the caller gets a plain pointer. Runs is held by
  // reference and must live as long as the action. The name keeps the ampersand, so SetUp finds
  // Copy as "&Copy".
  TActionW* Action(StringView Caption, StringView Hint, TShortCut Shortcut, int& Runs) {
    auto A = std::make_unique<TActionW>();
    A->Name = String(Caption);
    A->SetCaption(Caption);
    A->SetHint(Hint);
    A->SetShortCut(Shortcut);
    A->OnExecute = [&Runs](TBasicAction*) { ++Runs; };
    return Manager->AddAction(std::move(A));
  }
  static bool MenuShown() {
    const auto& Open = TCustomActionPopupMenu::OpenMenus();
    // back() is the menu opened last. Its window handle is tested first because Qt gives null for
    // a widget that has no native window yet.
    return !Open.empty() && Open.back()->Handle()->Widget->windowHandle() &&
           Open.back()->Handle()->Widget->windowHandle()->isExposed();
  }
  // The centre of a control on the screen.
  static std::vector<std::string> MoveTo(TWinControl* C) {
    // Worked out when the script is built, so a control that moves later is not followed. Field,
    // 400 by 26 at (10, 80) on the form at (200, 150), gives (410, 243).
    const TPoint P = C->ClientToScreen(TPoint{C->Width() / 2, C->Height() / 2});
    return {"mousemove", "--sync", std::to_string(P.X), std::to_string(P.Y)};
  }

  std::unique_ptr<TyForm> Form;
  std::unique_ptr<TActionManagerW> Manager;
  std::unique_ptr<TActionPopupMenuW> Context;
  TActionMainMenuBarW* Bar = nullptr;
  TActionToolBarW* Tools = nullptr;
  TShortcutW* Field = nullptr;
  TWinControlW* Scene = nullptr;
  int News = 0, Saves = 0, Closes = 0, Copies = 0;
};

TEST_F(MenuDisplay, AltFDownEnterRunsAnActionAndEscapeCloses) {
  for (bool Dark : {false, true}) {
    SetThemeDarkMode(Dark);
    RedrawWindow(Form->Handle(), nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    // Both looks share one fixture, so Saves goes from 0 to 1 and then to 2; each round compares
    // with its own start.
    const int SavesBefore = Saves;
    const std::string Look = Dark ? "dark" : "light";
    TyShot Shot("MenuDisplay-file-" + Look + ".ppm", [] { return MenuShown(); });
    // The 700 ms keep the menu open long enough for the shot, which needs four ticks of 50 ms.
    TyInputScript Keys({{"key", "alt+f"}, {"sleep", "700"}, {"key", "Down"}, {"key", "Return"}});
    ASSERT_TRUE(LoopFor([&] { return Keys.Done() && Saves > SavesBefore; })) << "Save did not run (" << Look << ")";
    EXPECT_EQ(Keys.Failures(), 0);
    EXPECT_TRUE(Shot.Taken());
    EXPECT_EQ(News, 0) << "Down moved from New to Save";
    EXPECT_TRUE(TCustomActionPopupMenu::OpenMenus().empty());
  }
  bool WasOpen = false;
  TyShot Watch("MenuDisplay-edit-light.ppm", [&] { return WasOpen = WasOpen || MenuShown(); });
  TyInputScript Escape({{"key", "alt+e"}, {"sleep", "700"}, {"key", "Escape"}});
  // Escape.Done() has to be part of this: before Alt+E arrives no menu is open either, and the
  // rest would hold at once.
  ASSERT_TRUE(LoopFor([&] { return Escape.Done() && TCustomActionPopupMenu::OpenMenus().empty() && !MenuLoopActive; }));
  EXPECT_TRUE(WasOpen) << "Alt+E opened Edit";
  EXPECT_EQ(Copies, 0) << "Escape runs nothing";
}

TEST_F(MenuDisplay, AClickOpensAMenuAndAClickOnAnItemRunsIt) {
  // Declared before Shot, whose timer fills it: locals are destroyed in reverse order, so the
  // timer is stopped before Second goes.
  std::unique_ptr<TyInputScript> Second;
  // Once the menu shows, a second script clicks its Save item.
  TyShot Shot("MenuDisplay-click-light.ppm", [&] {
    if (!MenuShown()) return false;
    // The condition is asked again at every tick until the shot is taken, but only the first time
    // may start a script.
    if (!Second) {
      TCustomActionPopupMenu* Menu = TCustomActionPopupMenu::OpenMenus().back();
      TCustomActionControl* Save = Menu->ActionControls(1);
      const TPoint P = Menu->ClientToScreen(TPoint{Save->Left() + Save->Width() / 2, Save->Top() + Save->Height() / 2});
      // The 300 ms pause leaves time for the three further ticks the shot needs before the click
      // closes the menu.
      Second = std::make_unique<TyInputScript>(std::vector<std::vector<std::string>>{
          {"mousemove", "--sync", std::to_string(P.X), std::to_string(P.Y)}, {"sleep", "300"}, {"click", "1"}});
    }
    return true;
  });
  TyInputScript First({MoveTo(Bar->ActionControls(0)), {"click", "1"}});
  ASSERT_TRUE(LoopFor([&] { return First.Done() && Second && Second->Done() && Saves == 1; }))
      << "the click on Save did not run it";
  EXPECT_TRUE(Shot.Taken());
  EXPECT_TRUE(LoopFor([] { return TCustomActionPopupMenu::OpenMenus().empty() && !MenuLoopActive; }));
  EXPECT_EQ(News, 0);
}

TEST_F(MenuDisplay, ToolbarClickAndItsHint) {
  TCustomActionControl* Save = Tools->ActionControls(1);
  TyInputScript Click({MoveTo(Save), {"click", "1"}});
  ASSERT_TRUE(LoopFor([&] { return Click.Done() && Saves == 1; })) << "the click did not run Save";
  // (250, 400) lies on Scene, so the pointer leaves the button and then enters it anew, this time
  // without a click.
  TyInputScript Rest({{"mousemove", "--sync", "250", "400"}, {"sleep", "100"}, MoveTo(Save)});
  ASSERT_TRUE(LoopFor([&] { return Rest.Done(); }));
  ASSERT_TRUE(LoopFor([] { return ActiveHintWindow() && ActiveHintWindow()->Caption == u"Save (Ctrl+S)"; }, 5))
      << "no hint \"Save (Ctrl+S)\"";
  // A condition that never holds makes this a plain run of the message loop for 1 s, time for the
  // hint to be painted.
  LoopFor([] { return false; }, 1);
  SaveScreen("MenuDisplay-hint-light.ppm");
}

TEST_F(MenuDisplay, RightClickAtTheScreensEdgeAndTheShortcutField) {
  TRect Shown;
  TyShot Shot("MenuDisplay-context-light.ppm", [&] {
    if (!MenuShown()) return false;
    // Noted while the menu is open, because the list is empty after Escape.
    Shown = TCustomActionPopupMenu::OpenMenus().back()->BoundsRect();
    return true;
  });
  // The point is 3 px from the right and bottom edges and still on Scene. A menu over 40 px wide
  // cannot fit to the right of it, so it has to shift left.
  TyInputScript Right({{"mousemove", "--sync", "797", "597"}, {"click", "3"}, {"sleep", "900"}, {"key", "Escape"}});
  ASSERT_TRUE(LoopFor([&] { return Right.Done() && Shot.Taken() && TCustomActionPopupMenu::OpenMenus().empty(); }));
  EXPECT_EQ(Shown.Right, 800) << "moved left to end at the screen's right";
  EXPECT_LE(Shown.Bottom, 600);
  EXPECT_GT(Shown.Right - Shown.Left, 40);
  EXPECT_EQ(Closes + Copies, 0);

  // The click comes first so that the key combination goes to the field instead of Scene.
  TyInputScript Keys({MoveTo(Field), {"click", "1"}, {"key", "ctrl+shift+F5"}});
  ASSERT_TRUE(LoopFor([&] { return Keys.Done() && Field->getCaptionW() == u"Ctrl+Shift+F5"; }))
      << std::string(Field->getCaptionW().begin(), Field->getCaptionW().end());
  LoopFor([] { return false; }, 1);
  SaveScreen("MenuDisplay-shortcut-light.ppm");
}

}  // namespace
