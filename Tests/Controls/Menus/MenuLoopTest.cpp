// The menu loop driven by keys: Alt+letter opens a menu of the menu bar,
// arrows move, Enter runs the chosen action after the popups closed,
// Escape closes; submenus; a context menu at the screen's edge; the
// toolbar's hint with the shortcut.
#include <gtest/gtest.h>

#include <deque>
#include <Qt>

#include "Controls/Form_y.h"
#include "Controls/Menus/FontManager_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Controls/Menus/MenuCanvas.h"
#include "Controls/WinControlW_y.h"
#include "Controls/WindowServices_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Input_y.h"
#include "System/Exceptions_y.h"

namespace {

void Key(Integer QtKey, uint32_t Modifiers = 0, const Char* Text = u"") {
  TyKeyInput K;
  K.QtKey = QtKey;
  K.Modifiers = Modifiers;
  K.Text = Text;
  InjectKey(K);
  K.Press = false;
  InjectKey(K);
}

// Runs the steps one by one from a timer while a menu loop waits.
class TyScript {
 public:
  explicit TyScript(std::deque<std::function<void()>> Steps) : _Steps(std::move(Steps)) {
    _ID = SetTimer(nullptr, 0, 5, [this](UINT) {
      if (_Steps.empty()) return;
      auto Step = std::move(_Steps.front());
      _Steps.pop_front();
      Step();
    });
  }
  ~TyScript() { KillTimer(nullptr, _ID); }

 private:
  std::deque<std::function<void()>> _Steps;
  UINT _ID = 0;
};

class MenuLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(100, 100, 400, 200);
    Bar = new TActionMainMenuBarW(&Form);
    Bar->SetParent(&Form);
    Bar->SetBounds(0, 0, 400, 24);
    Bar->SetActionManager(&Manager);
    Focus = new TWinControlW(&Form);
    Focus->SetParent(&Form);
    Focus->SetBounds(0, 60, 100, 30);
    Focus->SetTabStop(true);
    TActionClientItem* File = Bar->ActionClient()->Add();
    File->SetCaption(u"&File");
    File->Add()->SetAction(Action(u"&New", 0, News));
    File->Add()->SetAction(Action(u"&Save", scCtrl | 'S', Saves));
    File->Add()->SetCaption(u"-");
    TActionClientItem* Recent = File->Add();
    Recent->SetCaption(u"&Recent");
    Recent->Add()->SetAction(Action(u"&One", 0, Ones));
    TActionClientItem* Edit = Bar->ActionClient()->Add();
    Edit->SetCaption(u"&Edit");
    Edit->Add()->SetAction(Action(u"&Copy", 0, Copies));
    Form.Show();
    Bar->CreateControls();
    Focus->SetFocus();
  }
  TActionW* Action(StringView Caption, TShortCut Shortcut, int& Runs) {
    auto A = std::make_unique<TActionW>();
    A->SetCaption(Caption);
    A->SetHint(Caption.substr(1));
    A->SetShortCut(Shortcut);
    A->OnExecute = [&Runs](TBasicAction*) { ++Runs; };
    return Manager.AddAction(std::move(A));
  }
  // The captions of the innermost open popup.
  static std::vector<String> Shown() {
    std::vector<String> R;
    const auto& Open = TCustomActionPopupMenu::OpenMenus();
    if (Open.empty()) return R;
    for (Integer I = 0; I < Open.back()->ItemCount(); ++I) R.push_back(Open.back()->ActionControls(I)->Caption());
    return R;
  }
  TyForm Form{nullptr};
  TActionManagerW Manager{&Form};
  TActionMainMenuBarW* Bar = nullptr;
  TWinControlW* Focus = nullptr;
  int News = 0, Saves = 0, Ones = 0, Copies = 0;
};

TEST_F(MenuLoop, AltLetterDownEnterRunsTheActionAfterClosing) {
  std::vector<String> Seen;
  bool LoopWhileOpen = false;
  TyScript Script({[&] { Seen = Shown(), LoopWhileOpen = MenuLoopActive; }, [] { Key(Qt::Key_Down); },
                   [&] { EXPECT_EQ(Saves, 0) << "nothing runs while the menu is open"; },
                   [] { Key(Qt::Key_Return, 0, u"\r"); }});
  Key(Qt::Key_F, Qt::AltModifier, u"f");
  EXPECT_EQ(Seen, (std::vector<String>{u"&New", u"&Save", u"-", u"&Recent"}));
  EXPECT_TRUE(LoopWhileOpen);
  EXPECT_EQ(Saves, 1);
  EXPECT_EQ(News, 0);
  EXPECT_TRUE(TCustomActionPopupMenu::OpenMenus().empty());
  EXPECT_FALSE(MenuLoopActive);
}

TEST_F(MenuLoop, MenuKeysWorkWhileTheInputMethodComposes) {
  // Down and Enter taken by the input method still move and choose.
  TyScript Script(
      {[] { SetInputMethodComposing(true); }, [] { Key(Qt::Key_Down); }, [] { Key(Qt::Key_Return, 0, u"\r"); }});
  Key(Qt::Key_F, Qt::AltModifier, u"f");
  SetInputMethodComposing(false);
  EXPECT_EQ(Saves, 1);
  EXPECT_EQ(News, 0);
  EXPECT_TRUE(TCustomActionPopupMenu::OpenMenus().empty());
}

TEST_F(MenuLoop, EscapeClosesAndRightMovesToTheNextMenu) {
  std::vector<String> Next;
  TyScript Script({[] { Key(Qt::Key_Right); }, [&] { Next = Shown(); }, [] { Key(Qt::Key_Escape); }});
  Key(Qt::Key_F, Qt::AltModifier, u"f");
  EXPECT_EQ(Next, (std::vector<String>{u"&Copy"}));
  EXPECT_TRUE(TCustomActionPopupMenu::OpenMenus().empty());
  EXPECT_EQ(News + Saves + Copies, 0);
  EXPECT_FALSE(MenuLoopActive);
}

TEST_F(MenuLoop, SubmenusOpenWithRightAndSeparatorsArePassed) {
  size_t Depth = 0;
  TyScript Script({[] { Key(Qt::Key_Up); }, [] { Key(Qt::Key_Right); },
                   [&] { Depth = TCustomActionPopupMenu::OpenMenus().size(); }, [] { Key(Qt::Key_Return, 0, u"\r"); }});
  Key(Qt::Key_F, Qt::AltModifier, u"f");
  EXPECT_EQ(Depth, 2u) << "Up wraps to Recent, Right opens it";
  EXPECT_EQ(Ones, 1);
  EXPECT_TRUE(TCustomActionPopupMenu::OpenMenus().empty());
}

TEST_F(MenuLoop, ThePointerSelectsOpensSubmenusAndClicksRun) {
  size_t Depth = 0;
  Integer Selected = -1;
  auto Item = [](size_t Menu, Integer I) { return TCustomActionPopupMenu::OpenMenus().at(Menu)->ActionControls(I); };
  TyScript Script({[&] { Item(0, 1)->Perform(CM_MOUSEENTER, 0, 0); },
                   [&] { Selected = TCustomActionPopupMenu::OpenMenus()[0]->SelectedIndex(); },
                   [&] { Item(0, 3)->Perform(CM_MOUSEENTER, 0, 0); },
                   [&] { Depth = TCustomActionPopupMenu::OpenMenus().size(); },
                   [&] {
                     // Items have no windows: the popup passes the pointer on.
                     TCustomActionPopupMenu* Sub = TCustomActionPopupMenu::OpenMenus().at(1);
                     const TPoint P{Item(1, 0)->Left() + 3, Item(1, 0)->Top() + 3};
                     InjectMouse(Sub, 0, 1, P);
                     InjectMouse(Sub, 1, 1, P);
                   }});
  // The press opens the menu once its message is done.
  Bar->ActionControls(0)->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(3, 3));
  Bar->ActionControls(0)->Perform(WM_LBUTTONUP, 0, MakeLParam(3, 3));
  EXPECT_TRUE(TCustomActionPopupMenu::OpenMenus().empty());
  const uint64_t End = GetTickCount64() + 5000;
  RunLoopUntil([&] { return Ones > 0 || GetTickCount64() > End; });
  EXPECT_EQ(Selected, 1) << "the pointer selects Save";
  EXPECT_EQ(Depth, 2u) << "resting on Recent opens its submenu";
  EXPECT_EQ(Ones, 1) << "a click runs One";
  EXPECT_EQ(Saves, 0);
  EXPECT_TRUE(TCustomActionPopupMenu::OpenMenus().empty());
}

TEST_F(MenuLoop, AltAloneThenLetterAndUnknownLetters) {
  TyScript Script({[] { Key(Qt::Key_C, 0, u"c"); }});
  Key(Qt::Key_Alt, Qt::AltModifier);
  EXPECT_TRUE(MenuLoopActive) << "Alt alone selects the bar";
  Key(Qt::Key_E, 0, u"e");  // opens Edit; the script chooses Copy
  EXPECT_EQ(Copies, 1);
  EXPECT_FALSE(MenuLoopActive);
  EXPECT_EQ(Bar->Perform(CM_DIALOGCHAR, 'q', 0), 1) << "handled even without a match";
}

TEST_F(MenuLoop, KeyboardCuesHideUntilTheKeyboardIsUsed) {
  const auto AccelShown = [this] { return (CyUIState::GetUIStates(Bar->Handle()) & UIStates({uiShowAccel})) != 0; };
  // Keyboard mode entered and left by the pointer's input: the underlines
  // start over hidden.
  InjectMouse(Focus, 0, 1, TPoint{5, 5});
  InjectMouse(Focus, 1, 1, TPoint{5, 5});
  Bar->EnterKeyboardMode();
  Bar->ExitMenuLoop();
  EXPECT_FALSE(AccelShown());
  // Alt alone shows them; left with Escape, the keyboard was used: they
  // stay.
  Key(Qt::Key_Alt, Qt::AltModifier);
  EXPECT_TRUE(MenuLoopActive);
  EXPECT_TRUE(AccelShown());
  Key(Qt::Key_Escape);
  EXPECT_FALSE(MenuLoopActive);
  EXPECT_TRUE(AccelShown());
  // A loop ended by the pointer hides them again.
  Bar->EnterKeyboardMode();
  InjectMouse(Focus, 0, 1, TPoint{5, 5});
  InjectMouse(Focus, 1, 1, TPoint{5, 5});
  if (Bar->InMenuLoop()) Bar->ExitMenuLoop();
  EXPECT_FALSE(AccelShown());
}

TEST(ContextMenu, AtTheScreensEdgeStaysInsideTheWorkArea) {
  TMonitor Right;
  for (const TMonitor& M : Monitors())
    if (M.Name == u"Right") Right = M;
  TyForm Form(nullptr);
  TActionManagerW Manager(&Form);
  TActionPopupMenuW Menu(&Form);
  Menu.ActionManagerW = &Manager;
  int Runs = 0;
  for (const Char* C : {u"Cu&t\tCtrl+X", u"&Copy\tCtrl+C", u"&Paste\tCtrl+V"}) {
    auto A = std::make_unique<TActionW>();
    A->SetCaption(C);
    A->OnExecute = [&](TBasicAction*) { ++Runs; };
    Menu.AddItem(Manager.AddAction(std::move(A)));
  }
  TRect Bounds;
  TyColorGroup Group = colGroupB;
  TyScript Script({[&] {
                     TCustomActionPopupMenu* P = Menu.getFPopupMenu();
                     Bounds = P->BoundsRect();
                     Group = static_cast<TyPopupMenuItem*>(P->ActionControls(0))->getColorGroup();
                     Menu.Popup(0, 0);  // a second popup while one is shown does nothing
                   },
                   [] { Key(Qt::Key_Escape); }});
  Menu.Popup(Right.WorkareaRect.Right - 2, Right.WorkareaRect.Bottom - 2);
  EXPECT_EQ(Bounds.Right, Right.WorkareaRect.Right) << "ends at the work area's right";
  EXPECT_EQ(Bounds.Bottom, Right.WorkareaRect.Bottom - 2) << "opened upwards from the point";
  EXPECT_GT(Bounds.Right - Bounds.Left, 0);
  EXPECT_EQ(Group, colGroupA) << "context menus use their own group";
  EXPECT_EQ(Runs, 0);
  TActionPopupMenuW Unbound(&Form);
  Unbound.Name = u"EditMenu";
  try {
    Unbound.Popup(10, 10);
    ADD_FAILURE();
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), u"EditMenu ActionManager property has not been assigned");
  }
}

TEST(ScreenMenuFont, DropDownsTakeTheMenuFontAtTheMonitorsDPIContextMenusAsHeld) {
  TMonitor Right;
  for (const TMonitor& M : Monitors())
    if (M.Name == u"Right") Right = M;
  TyForm Form(nullptr);
  Form.SetBounds(Right.WorkareaRect.Left + 50, 10, 400, 200);
  TActionManagerW Manager(&Form);
  TySVGImageList Small;
  Small.setImageSize(TySVGImageListImageSize::isSmall);
  Manager.SetImages(&Small);
  auto* Bar = NewBarOn<TActionToolBarW>(&Form, &Manager);
  auto Make = [&](StringView Caption) { return NewCaptionedAction(Manager, Caption); };
  TActionClientItem* Two = Bar->ActionClient()->Add();
  Two->SetAction(Make(u"Two"));
  Two->Add()->SetAction(Make(u"First"));
  Two->Add()->SetAction(Make(u"Second"));
  Form.Show();
  auto* B = dynamic_cast<TyToolbarDropDownButton*>(Bar->ActionControls(0));
  ASSERT_NE(B, nullptr);
  const TFont Before = ScreenMenuFont();
  const TFont Menu = FontManager()->getFonts(MenuFontID);
  TFont Seen;
  Seen.setHeight(1);
  {
    TyScript Script({[&] { Seen = TCustomActionPopupMenu::OpenMenus().back()->Font(); }, [] { Key(Qt::Key_Escape); }});
    const TRect R = B->getDropDownButtonRect();
    B->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(R.Left + 1, R.Top + 1));
  }
  EXPECT_EQ(Seen.getName(), Menu.getName());
  EXPECT_EQ(Seen.getHeight(), CyDPIExpert::AdjustFontHeight(Right, Menu.getHeight())) << "scaled to 144 DPI";
  EXPECT_EQ(ScreenMenuFont().getName(), Before.getName()) << "put back";
  EXPECT_EQ(ScreenMenuFont().getHeight(), Before.getHeight());

  // A context menu: the height the font manager holds, on any monitor; its
  // submenus too.
  TActionPopupMenuW Context(&Form);
  Context.ActionManagerW = &Manager;
  Context.AddItem(Make(u"&Cut"));
  TActionClientItem* More = Context.AddItem(Make(u"&More"));
  More->Add()->SetAction(Make(u"&Deeper"));
  TFont Top, Sub;
  {
    size_t Depth = 0;
    TyScript Script({[&] { Top = TCustomActionPopupMenu::OpenMenus().back()->Font(); },
                     [] { TCustomActionPopupMenu::OpenMenus().back()->OpenSubMenu(1, true); },
                     [&] {
                       Depth = TCustomActionPopupMenu::OpenMenus().size();
                       Sub = TCustomActionPopupMenu::OpenMenus().back()->Font();
                     },
                     [] { Key(Qt::Key_Escape); }, [] { Key(Qt::Key_Escape); }});
    Context.Popup(Right.WorkareaRect.Left + 100, 100);
    EXPECT_EQ(Depth, 2u);
  }
  EXPECT_EQ(Top.getName(), Menu.getName());
  EXPECT_EQ(Top.getHeight(), Menu.getHeight());
  EXPECT_EQ(Sub.getHeight(), Menu.getHeight());
  EXPECT_EQ(ScreenMenuFont().getHeight(), Before.getHeight());
  // UseDefaultFont must stay false: an assertion, nothing shown, the font
  // put back.
  Context.UseDefaultFont = true;
  EXPECT_THROW(Context.Popup(100, 100), EAssertionFailed);
  EXPECT_TRUE(TCustomActionPopupMenu::OpenMenus().empty());
  EXPECT_EQ(ScreenMenuFont().getHeight(), Before.getHeight());
}

TEST(Toolbar, HintCarriesTheShortcutAndTheBarTakesItsTallestButton) {
  TyForm Form(nullptr);
  Form.SetBounds(0, 0, 400, 200);
  TActionManagerW Manager(&Form);
  auto* Bar = new TActionToolBarW(&Form);
  Bar->SetParent(&Form);
  Bar->SetBounds(0, 0, 400, 60);
  Bar->SetActionManager(&Manager);
  auto Save = std::make_unique<TActionW>();
  Save->SetCaption(u"&Save");
  Save->SetHint(u"Save");
  Save->SetShortCut(scCtrl | 'S');
  TActionW* S = Manager.AddAction(std::move(Save));
  auto Plain = std::make_unique<TActionW>();
  Plain->SetCaption(u"&Plain");
  Plain->SetHint(u"Plain");
  Bar->ActionClient()->Add()->SetAction(S);
  Bar->ActionClient()->Add()->SetAction(Manager.AddAction(std::move(Plain)));
  Form.Show();
  Bar->CreateControls();
  THintInfo Info;
  Bar->ActionControls(0)->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&Info));
  EXPECT_EQ(Info.HintStr, u"Save (Ctrl+S)");
  Bar->ActionControls(1)->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&Info));
  EXPECT_EQ(Info.HintStr, u"Plain");
  EXPECT_EQ(Bar->Height(), Bar->ActionControls(0)->Height()) << "as tall as its buttons, at once";
  EXPECT_EQ(Bar->ActionControls(1)->Left(), Bar->ActionControls(0)->Width()) << "edge to edge";
}

}  // namespace
