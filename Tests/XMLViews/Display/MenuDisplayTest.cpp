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

#include "Controls/Form_y.h"
#include "Controls/Menus/FontManager_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Controls/Widgets/Shortcut_y.h"
#include "Controls/WinControlW_y.h"
#include "DisplayInput.h"
#include "DisplayServer.h"
#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Hints_y.h"
#include "Platform/Gui/WindowInternal_y.h"
#include "Support/ProgramDriver.h"
#include "Support/TempFolder.h"

namespace {

using namespace std::chrono_literals;

// The colour of the popups' border in one look: the theme's element drawn
// on a memory context.
struct TyMenuBorderColour {
  // Sets the theme's dark mode and leaves it so; a caller gets the look it asked for and keeps it
  // afterwards.
  explicit TyMenuBorderColour(bool Dark) {
    SetThemeDarkMode(Dark);
    HDC DC = CreateCompatibleDC(nullptr);
    HBITMAP B = CreateCompatibleBitmap(DC, 8, 8);
    HGDIOBJ Old = SelectObject(DC, B);
    TCanvas C(DC);
    PopupMenuRenderer()->DrawBackground(nullptr, nullptr, C, TRect{0, 0, 8, 8}, colGroupB);
    // The canvas lives until the end of the constructor, longer than the context, so it is
    // detached before the context is deleted.
    C.setHandle(nullptr);
    Colour = GetPixel(DC, 0, 0);
    // The bitmap must be selected out of the context before it can be deleted.
    SelectObject(DC, Old);
    DeleteObject(B);
    DeleteDC(DC);
  }
  COLORREF Colour = 0;
};

// Takes a screenshot once Ready answers true (checked from a timer, so it
// also runs inside a menu loop).
class TyShot {
 public:
  // Ready is asked every 50 ms, and the fourth true answer takes the picture: if it first holds at
  // 300 ms, the shot comes at about 450 ms. Ready thus runs several times and may refresh what it
  // captured; once the shot is taken it is not asked again, so those values stay as they were. The
  // timer keeps this object's address, so the object must not be moved or copied.
  TyShot(std::string Name, std::function<bool()> Ready) : _Name(std::move(Name)), _Ready(std::move(Ready)) {
    _ID = SetTimer(nullptr, 0, 50, [this](UINT) {
      if (_Taken || !_Ready()) return;
      if (++_Ticks < 4) return;  // a few paints later
      SaveScreen(_Name);
      _Taken = true;
    });
  }
  // The callback uses this object and, through Ready, locals of the test. Declare a shot after the
  // variables it captures, so that the timer ends before they do.
  ~TyShot() { KillTimer(nullptr, _ID); }
  bool Taken() const { return _Taken; }

 private:
  std::string _Name;
  std::function<bool()> _Ready;
  UINT _ID = 0;
  int _Ticks = 0;
  bool _Taken = false;
};

// Menu bar, toolbar and context menu draw on the same actions, so a counter tells that an action
// ran, not from where. The form owns the controls held by raw pointer; the manager and the context
// menu are held apart and released in TearDown.
class MenuDisplay : public TyWindowManagerSuite<MenuDisplay> {
 protected:
  void SetUp() override {
    if (DisplayName().empty()) GTEST_SKIP() << "no Xvfb";
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "no xdotool";
    InstallMenuStyle();
    InstallActionDispatch();
    Form = std::make_unique<TyForm>(nullptr);
    Form->SetBorderStyle(bsNoneForm);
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
    // The order matters to the tests: Save has index 1 in the File menu and in the toolbar, and
    // one Down from New reaches it.
    for (TActionW* A : {New, Save}) File->Add()->SetAction(A);
    File->Add()->SetCaption(u"-");
    File->Add()->SetAction(Close);
    TActionClientItem* Edit = Bar->ActionClient()->Add();
    Edit->SetCaption(u"&Edit");
    Edit->Add()->SetAction(Action(u"&Copy", u"Copy", scCtrl | 'C', Copies));
    for (TActionW* A : {New, Save}) Tools->ActionClient()->Add()->SetAction(A);
    // Found by its name, which Action sets to the caption with the ampersand included.
    Context->AddItem(Manager->FindAction(u"&Copy"));
    Context->AddItem(Close);
    Form->Show();
    // The bars' controls are made once the items are in place; the tests reach them by index
    // through ActionControls.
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
    TyInputScript Focus(
        {{"windowactivate", "--sync", std::to_string(Top)}, {"windowfocus", "--sync", std::to_string(Top)}});
    ASSERT_TRUE(LoopFor([&] { return Focus.Done(); }));
    // The plain scene takes the focus, not the shortcut field, which would read a key combination
    // as its new value.
    Scene->SetFocus();
  }
  // The bars and the context menu point to the manager, so it is released after them. The look,
  // the bar style and the action dispatch are shared by the whole program and are put back for the
  // next test.
  void TearDown() override {
    SetThemeDarkMode(false);
    Context.reset();
    Form.reset();
    Manager.reset();
    SetActionBarStyle(TyActionBarStyle{});
    RemoveActionDispatch();
  }
  // An action in the manager that counts its runs in Runs.
  TActionW* Action(StringView Caption, StringView Hint, TShortCut Shortcut, int& Runs) {
    auto A = std::make_unique<TActionW>();
    A->Name = String(Caption);
    A->SetCaption(Caption);
    A->SetHint(Hint);
    A->SetShortCut(Shortcut);
    // The counter is held by reference; it is a member of the fixture, and TearDown releases the
    // manager with its actions before the members go.
    A->OnExecute = [&Runs](TBasicAction*) { ++Runs; };
    return Manager->AddAction(std::move(A));
  }
  // An entry in OpenMenus is not enough: the popup may have no native window yet, or one that is
  // not on the screen. The last entry is the one opened last.
  static bool MenuShown() {
    const auto& Open = TCustomActionPopupMenu::OpenMenus();
    return !Open.empty() && Open.back()->Handle()->Widget->windowHandle() &&
           Open.back()->Handle()->Widget->windowHandle()->isExposed();
  }
  // The centre of a control on the screen.
  static std::vector<std::string> MoveTo(TWinControl* C) {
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
    // Saves keeps counting over both looks, so each round waits for a rise above its own starting
    // value.
    const int SavesBefore = Saves;
    const std::string Look = Dark ? "dark" : "light";
    TyShot Shot("MenuDisplay-file-" + Look + ".ppm", [] { return MenuShown(); });
    // The 700 ms leave the shot time for its four ticks while the menu is open; Down and Return
    // then close it by running Save.
    TyInputScript Keys({{"key", "alt+f"}, {"sleep", "700"}, {"key", "Down"}, {"key", "Return"}});
    ASSERT_TRUE(LoopFor([&] { return Keys.Done() && Saves > SavesBefore; })) << "Save did not run (" << Look << ")";
    EXPECT_EQ(Keys.Failures(), 0);
    EXPECT_TRUE(Shot.Taken());
    EXPECT_EQ(News, 0) << "Down moved from New to Save";
    EXPECT_TRUE(TCustomActionPopupMenu::OpenMenus().empty());
  }
  bool WasOpen = false;
  // WasOpen stays true once the menu has been seen, since by the end of the script Escape has
  // closed it and nothing else would show that it was open.
  TyShot Watch("MenuDisplay-edit-light.ppm", [&] { return WasOpen = WasOpen || MenuShown(); });
  TyInputScript Escape({{"key", "alt+e"}, {"sleep", "700"}, {"key", "Escape"}});
  // An empty list of menus is not taken as the end; the menu loop itself must have finished too.
  ASSERT_TRUE(LoopFor([&] { return Escape.Done() && TCustomActionPopupMenu::OpenMenus().empty() && !MenuLoopActive; }));
  EXPECT_TRUE(WasOpen) << "Alt+E opened Edit";
  EXPECT_EQ(Copies, 0) << "Escape runs nothing";
}

// The screen's pixel at a screen point.
COLORREF ScreenPixel(const QImage& Screen, Integer X, Integer Y) {
  // QRgb keeps red in the higher byte and COLORREF in the lowest: 0xFF102030 becomes 0x00302010,
  // which can be compared with what GetPixel returned.
  const QRgb C = Screen.pixel(X, Y);
  return RGB(qRed(C), qGreen(C), qBlue(C));
}

TEST_F(MenuDisplay, APopupsBorderIsItsFrame) {
  for (bool Dark : {false, true}) {
    SetThemeDarkMode(Dark);
    RedrawWindow(Form->Handle(), nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    const std::string Look = Dark ? "dark" : "light";
    TRect Bounds, Client;
    QImage Screen;
    // Rectangles and picture are taken in the same tick and renewed until the shot is done, so the
    // pixels checked below belong to the bounds they are checked against. The checks run after
    // Escape, when the menu itself is gone.
    TyShot Shot("MenuDisplay-border-" + Look + ".ppm", [&] {
      if (!MenuShown()) return false;
      TCustomActionPopupMenu* Menu = TCustomActionPopupMenu::OpenMenus().back();
      Bounds = Menu->BoundsRect();
      const TPoint O = Menu->ClientOrigin();
      Client = TRect{O.X, O.Y, O.X + Menu->ClientRect().Right, O.Y + Menu->ClientRect().Bottom};
      Screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
      return true;
    });
    TyInputScript Keys({{"key", "alt+f"}, {"sleep", "900"}, {"key", "Escape"}});
    ASSERT_TRUE(LoopFor([&] { return Keys.Done() && Shot.Taken() && TCustomActionPopupMenu::OpenMenus().empty(); }))
        << Look;
    ASSERT_FALSE(Screen.isNull());
    // With bounds of 200, 174, 320, 270 the client would have to be 201, 175, 319, 269.
    EXPECT_EQ(Client, (TRect{Bounds.Left + 1, Bounds.Top + 1, Bounds.Right - 1, Bounds.Bottom - 1}))
        << "one pixel of frame each side";
    TyMenuBorderColour Want(Dark);
    const COLORREF Back = ColorToRGB(ThemePalette()[39]);
    // Right and Bottom lie just outside the rectangle, so the last pixel is one less. The left,
    // right and bottom edges are sampled, five pixels from a corner; the top edge is not.
    for (TPoint P : {TPoint{Bounds.Left, Bounds.Top + 5}, TPoint{Bounds.Right - 1, Bounds.Top + 5},
                     TPoint{Bounds.Left + 5, Bounds.Bottom - 1}})
      EXPECT_EQ(ScreenPixel(Screen, P.X, P.Y), Want.Colour) << Look << " border at " << P.X << "," << P.Y;
    EXPECT_EQ(ScreenPixel(Screen, Client.Left, Client.Top), Back) << Look << " the client's background";
  }
}

TEST_F(MenuDisplay, TheBarsFollowTheFormToAnotherDPI) {
  // The font manager applies the menu font to the bars (as the program's
  // start-up does); the form then reaches a 144 DPI screen.
  RegisterMenuClasses();
  // The font manager is shared by the program, so it is started only while its update count is not
  // yet zero.
  if (FontManager()->getUpdateCount() != 0) {
    RegisterFontTriggers();
    FontManager()->Start();
  }
  InstallMenuFormHooks();
  FontManager()->AdjustFontsOfControlAndChildren(Form.get());
  LoopFor([] { return false; }, 1);
  SaveScreen("MenuDisplay-dpi96-light.ppm");
  // Measured before the change, as the later checks compare with these values rather than with
  // fixed sizes that would depend on the font.
  const Integer File96 = Bar->ActionControls(0)->Width(), Tall96 = Tools->Height();
  const Integer Font96 = Bar->ActionControls(0)->Font().getHeight();
  // Without a suggested rectangle the window keeps its size: a new size
  // would have the display's one screen of 96 DPI take the form back.
  Form->Perform(WM_DPICHANGED, (144 << 16) | 144, 0);
  LoopFor([] { return false; }, 1);
  SaveScreen("MenuDisplay-dpi144-light.ppm");
  // The hooks belong to the program, not to this form, so empty ones replace them for the tests
  // that follow.
  SetFormDPIHooks(TyFormDPIHooks{});
  // Half as large again: a height of -12 would become -18.
  EXPECT_EQ(Bar->ActionControls(0)->Font().getHeight(), MulDiv(Font96, 144, 96));
  EXPECT_GT(Bar->ActionControls(0)->Width(), File96);
  // The second item must start where the wider first one ends, which shows that the bar was laid
  // out anew and not just given a larger font.
  EXPECT_EQ(Bar->ActionControls(1)->Left(), Bar->ActionControls(0)->Left() + Bar->ActionControls(0)->Width());
  EXPECT_GT(Tools->Height(), Tall96) << "the toolbar takes its taller buttons' height";
  EXPECT_EQ(Tools->ActionControls(1)->Left(), Tools->ActionControls(0)->Width());
}

TEST_F(MenuDisplay, AClickOpensAMenuAndAClickOnAnItemRunsIt) {
  // Declared before the shot, whose callback fills it, so that it outlives the timer.
  std::unique_ptr<TyInputScript> Second;
  // Once the menu shows, a second script clicks its Save item.
  TyShot Shot("MenuDisplay-click-light.ppm", [&] {
    if (!MenuShown()) return false;
    // Ready answers true on several ticks, but the script may start just once. It can't be built
    // earlier, because the item's place is known only when the menu is open. Its pause of 300 ms
    // is longer than the three ticks the shot still needs, so the picture shows the menu before
    // the click closes it.
    if (!Second) {
      TCustomActionPopupMenu* Menu = TCustomActionPopupMenu::OpenMenus().back();
      TCustomActionControl* Save = Menu->ActionControls(1);
      const TPoint P = Menu->ClientToScreen(TPoint{Save->Left() + Save->Width() / 2, Save->Top() + Save->Height() / 2});
      Second = std::make_unique<TyInputScript>(std::vector<std::vector<std::string>>{
          {"mousemove", "--sync", std::to_string(P.X), std::to_string(P.Y)}, {"sleep", "300"}, {"click", "1"}});
    }
    return true;
  });
  TyInputScript First({MoveTo(Bar->ActionControls(0)), {"click", "1"}});
  // Second is null until the menu has been seen, so it is tested before it is asked.
  ASSERT_TRUE(LoopFor([&] { return First.Done() && Second && Second->Done() && Saves == 1; }))
      << "the click on Save did not run it";
  EXPECT_TRUE(Shot.Taken());
  // The action may have run before the menu's loop has ended, so the closing gets a wait of its
  // own.
  EXPECT_TRUE(LoopFor([] { return TCustomActionPopupMenu::OpenMenus().empty() && !MenuLoopActive; }));
  EXPECT_EQ(News, 0);
}

TEST_F(MenuDisplay, ToolbarClickAndItsHint) {
  TCustomActionControl* Save = Tools->ActionControls(1);
  TyInputScript Click({MoveTo(Save), {"click", "1"}});
  ASSERT_TRUE(LoopFor([&] { return Click.Done() && Saves == 1; })) << "the click did not run Save";
  // The pointer still rests on the button after the click. It is taken to the scene and back, so
  // that it enters the button afresh and the hint is due.
  TyInputScript Rest({{"mousemove", "--sync", "250", "400"}, {"sleep", "100"}, MoveTo(Save)});
  ASSERT_TRUE(LoopFor([&] { return Rest.Done(); }));
  // The caption joins the action's hint with its shortcut. The window is tested for null first, as
  // no hint may be showing yet.
  ASSERT_TRUE(LoopFor([] { return ActiveHintWindow() && ActiveHintWindow()->Caption == u"Save (Ctrl+S)"; }, 5))
      << "no hint \"Save (Ctrl+S)\"";
  LoopFor([] { return false; }, 1);
  SaveScreen("MenuDisplay-hint-light.ppm");
}

TEST_F(MenuDisplay, RightClickAtTheScreensEdgeAndTheShortcutField) {
  TRect Shown;
  TyShot Shot("MenuDisplay-context-light.ppm", [&] {
    if (!MenuShown()) return false;
    Shown = TCustomActionPopupMenu::OpenMenus().back()->BoundsRect();
    return true;
  });
  // The point is three pixels from the right and bottom of the 800 by 600 screen and still inside
  // the scene, at 597, 327 of its 600 by 330. A menu opening to the right from there would run
  // past the edge.
  TyInputScript Right({{"mousemove", "--sync", "797", "597"}, {"click", "3"}, {"sleep", "900"}, {"key", "Escape"}});
  ASSERT_TRUE(LoopFor([&] { return Right.Done() && Shot.Taken() && TCustomActionPopupMenu::OpenMenus().empty(); }));
  EXPECT_EQ(Shown.Right, 800) << "moved left to end at the screen's right";
  EXPECT_LE(Shown.Bottom, 600);
  EXPECT_GT(Shown.Right - Shown.Left, 40);
  // The context menu holds Copy and Close; leaving it by Escape must run neither.
  EXPECT_EQ(Closes + Copies, 0);

  // The click gives the field the focus before the keys arrive. Ctrl+Shift+F5 is not the shortcut
  // of an action set up here, so the field is what answers it.
  TyInputScript Keys({MoveTo(Field), {"click", "1"}, {"key", "ctrl+shift+F5"}});
  ASSERT_TRUE(LoopFor([&] { return Keys.Done() && Field->getCaptionW() == u"Ctrl+Shift+F5"; }))
      << std::string(Field->getCaptionW().begin(), Field->getCaptionW().end());
  LoopFor([] { return false; }, 1);
  SaveScreen("MenuDisplay-shortcut-light.ppm");
}

}  // namespace
