// Actions, the action manager and its wrappers: shortcuts before the
// focused control, updates on idle, image-list links, the class swap and
// the class registry.
#include <gtest/gtest.h>

#include <Qt>

#include "Controls/ClassRegistry_y.h"
#include "Controls/Form_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Controls/WinControlW_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Input_y.h"
#include "System/Exceptions_y.h"

namespace {

// Stands in as the focused control: its log holds the keys that no shortcut took. The base handler
// is not called.
class TyKeyLog : public TWinControlW {
 public:
  using TWinControlW::TWinControlW;
  std::vector<WORD> Keys;
  void KeyDownEvent(WORD Key, TShiftState) override { Keys.push_back(Key); }
};

// The manager takes ownership and the returned pointer is a plain reference, valid while the
// action lives. The handler keeps the address of the counter, so the counter must still exist
// whenever the action runs.
TActionW* NewAction(TActionManager& M, StringView Caption, TShortCut Shortcut, int* Runs) {
  auto A = std::make_unique<TActionW>();
  A->SetCaption(Caption);
  A->SetShortCut(Shortcut);
  A->OnExecute = [Runs](TBasicAction*) { ++*Runs; };
  return M.AddAction(std::move(A));
}

// Sends the key-down and then the release with the same key and modifiers, unlike the hint tests,
// which send the key-down alone.
void Press(Integer QtKey, uint32_t Modifiers) {
  TyKeyInput K;
  K.QtKey = QtKey;
  K.Modifiers = Modifiers;
  InjectKey(K);
  K.Press = false;
  InjectKey(K);
}

TEST(Actions, AReleasedActionLeavesItsManagerAndItsShortcutWithIt) {
  TyForm Form(nullptr);
  TActionManagerW Manager(&Form);
  int Runs = 0;
  TActionW* Keep = NewAction(Manager, u"&Keep", scCtrl | 'K', &Runs);
  TActionW* Gone = NewAction(Manager, u"&Gone", scCtrl | 'G', &Runs);
  // Ownership moves from the manager to the caller here; the action stays alive, so its fields can
  // still be read below.
  std::unique_ptr<TCustomAction> Released = Manager.ReleaseAction(Gone);
  ASSERT_EQ(Released.get(), Gone);
  EXPECT_EQ(Released->ActionList(), nullptr);
  EXPECT_EQ(Manager.ActionCount(), 1);
  EXPECT_EQ(Manager.Actions(0), Keep);
  EXPECT_FALSE(Manager.IsShortCut(scCtrl | 'G')) << "the manager no longer dispatches it";
  EXPECT_EQ(Runs, 0);
  // A client linked to it forgets it when it is freed.
  TActionLink Link(Gone);
  // Freeing the action must clear the link, which would otherwise keep a dangling pointer. From
  // here on Gone is a mere address: ReleaseAction has to look it up among the actions it holds
  // without following it.
  Released.reset();
  EXPECT_EQ(Link.Action(), nullptr);
  // An action the manager does not hold (any more) is not released twice.
  EXPECT_EQ(Manager.ReleaseAction(Gone), nullptr);
  EXPECT_EQ(Manager.ActionCount(), 1);
}

TEST(Actions, ShortcutReachesItsActionBeforeTheFocusedControl) {
  TyForm Form(nullptr);
  Form.SetBounds(0, 0, 200, 100);
  auto* Control = new TyKeyLog(&Form);
  Control->SetParent(&Form);
  Control->SetBounds(0, 0, 100, 30);
  Control->SetTabStop(true);
  TActionManagerW Manager(&Form);
  int Saves = 0, Others = 0;
  TActionW* Save = NewAction(Manager, u"&Save", scCtrl | 'S', &Saves);
  // The function keys have consecutive codes, so VK_F1 + 7 is F8, the key pressed below.
  NewAction(Manager, u"&Other", scCtrl | 'O', &Others)->SecondaryShortCuts.push_back(VK_F1 + 7);
  Form.Show();
  // The form is shown first, so that the control can take the focus; without focus its key log
  // would prove nothing.
  Control->SetFocus();

  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Saves, 1);
  EXPECT_TRUE(Control->Keys.empty()) << "the control never saw Ctrl+S";
  Press(Qt::Key_F8, 0);
  EXPECT_EQ(Others, 1) << "a secondary shortcut";
  Press(Qt::Key_X, Qt::ControlModifier);
  // The exact match also shows that one press logs one key: the release adds no entry.
  EXPECT_EQ(Control->Keys, std::vector<WORD>{'X'}) << "other keys reach the control";

  // A disabled action (after its update) lets the key pass on.
  Save->OnUpdate = [](TBasicAction* A) { static_cast<TCustomAction*>(A)->SetEnabled(false); };
  // Drops the 'X' logged above, so the next comparison sees only what follows. The key press makes
  // the action update first; that update disables it, and Saves stays at 1.
  Control->Keys.clear();
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Saves, 1);
  EXPECT_EQ(Control->Keys, std::vector<WORD>{'S'});

  // A manager of another form does not take the key.
  TyForm Other(nullptr);
  TActionManagerW OtherManager(&Other);
  int OtherRuns = 0;
  // Uses the key that reached the control a moment ago, now as a shortcut in a manager whose form
  // is not shown.
  NewAction(OtherManager, u"X", scCtrl | 'X', &OtherRuns);
  Press(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(OtherRuns, 0);
}

TEST(Actions, UpdatedOnIdleWhileTheirFormShows) {
  TyForm Form(nullptr);
  TActionManagerW Manager(&Form);
  int Runs = 0, Updates = 0;
  TActionW* A = NewAction(Manager, u"A", 0, &Runs);
  A->OnUpdate = [&](TBasicAction*) { ++Updates; };
  // Called directly, without the event loop, so each call gives a known count: none while the form
  // is hidden, one after it shows.
  UpdateActionsOnIdle();
  EXPECT_EQ(Updates, 0) << "hidden form";
  Form.Show();
  UpdateActionsOnIdle();
  EXPECT_EQ(Updates, 1);
  // The count is taken before the message is posted. The message gives the loop something to
  // process, and the wait ends once an idle run has followed.
  const Integer Before = IdleRuns();
  PostMessageW(Form.Handle(), WM_USER, 0, 0);
  RunLoopUntil([&] { return IdleRuns() > Before; });
  // At least 2, not exactly 2, as the loop may go idle more than once before it stops.
  EXPECT_GE(Updates, 2) << "the loop's idle routine updates";
}

TEST(Actions, LinksFollowTheActionAndAutoCheckGroups) {
  TActionManagerW Manager(nullptr);
  int Runs = 0;
  TActionW* A = NewAction(Manager, u"&Left", 0, &Runs);
  TActionW* B = NewAction(Manager, u"&Right", 0, &Runs);
  // Both actions share group 1 and check themselves when executed, so running one unchecks the
  // other.
  for (TActionW* X : {A, B}) X->SetGroupIndex(1), X->SetAutoCheck(true);
  TMenuItemW Item;
  // The item takes its caption from the action and later follows its checked state; nothing below
  // sets Checked on the item itself.
  Item.SetAction(A);
  EXPECT_EQ(Item.getCaptionW(), u"&Left");
  A->Execute();
  EXPECT_TRUE(Item.Checked);
  B->Execute();
  EXPECT_FALSE(A->Checked()) << "one checked per group";
  EXPECT_FALSE(Item.Checked) << "the item follows its action";
  Item.setHintW(u"hint");
  const Integer Changes = Item.MenuChanges;
  EXPECT_EQ(Item.getHintW(), u"hint");
  EXPECT_EQ(Item.MenuChanges, Changes) << "the hint does not tell the menu";
  Item.setCaptionW(u"New");
  EXPECT_EQ(Item.MenuChanges, Changes + 1);
  A->SetEnabled(false);
  EXPECT_FALSE(A->Execute()) << "a disabled action does not run";
  // One run each for A and B; the refused Execute adds none.
  EXPECT_EQ(Runs, 2);
}

TEST(ActionManagerW, LargeImagesRebuildBarsOnceAndClearWhenTheListGoes) {
  TyForm Form(nullptr);
  TActionManagerW Manager(&Form);
  auto* Bar = new TActionToolBarW(&Form);
  Bar->SetParent(&Form);
  Bar->SetActionManager(&Manager);
  int Runs = 0;
  Bar->ActionClient()->Add()->SetAction(NewAction(Manager, u"Save", 0, &Runs));
  Form.Show();
  Bar->CreateControls();
  // A baseline, since showing the form may already have made the controls before the explicit
  // call. The checks below look at the difference only.
  const Integer Made = Bar->CreateCount();
  auto List = std::make_unique<TySVGImageList>();
  List->setImageSize(TySVGImageListImageSize::isLarge);
  Manager.setLargeImages(List.get());
  EXPECT_EQ(Bar->CreateCount(), Made + 1);
  Manager.setLargeImages(List.get());
  EXPECT_EQ(Bar->CreateCount(), Made + 1) << "the same list rebuilds nothing";
  EXPECT_EQ(Manager.getLargeSVGImageList(), List.get());
  // The manager does not own the list. When the owner frees it, the manager's pointer has to
  // become null.
  List.reset();
  EXPECT_EQ(Manager.getLargeImages(), nullptr);
  TyFakeImageList Fake;
  Manager.SetImages(&Fake);
  // The getter throws for a list that is not an SVG list, while the lookup that buttons use
  // returns null for the same list, so a button can go without an image and needs no handler.
  EXPECT_THROW(Manager.getSmallSVGImageList(), Exception) << "a list of another kind";
  EXPECT_EQ(SVGImageListOfItem(Bar->ActionClient()->Items(0), false), nullptr) << "counts as none for buttons";
}

TEST(ActionManagerW, BarsOutlivingTheirManagerKeepNothingOfIt) {
  TyForm Form(nullptr);
  auto* Bar = new TActionToolBarW(&Form);
  Bar->SetParent(&Form);
  int Runs = 0;
  {
    // The inner scope ends the manager's life while the bar, owned by the form, goes on.
    TActionManagerW Manager(&Form);
    Bar->SetActionManager(&Manager);
    Bar->ActionClient()->Add()->SetAction(NewAction(Manager, u"Save", 0, &Runs));
    Form.Show();
    Bar->CreateControls();
    ASSERT_EQ(Bar->ItemCount(), 1);
  }
  EXPECT_EQ(Bar->ActionManager(), nullptr);
  EXPECT_EQ(Bar->ActionClient(), nullptr);
  EXPECT_EQ(Bar->ItemCount(), 0);
  // With no manager left, making controls is allowed and yields none.
  Bar->CreateControls();
  EXPECT_EQ(Bar->ItemCount(), 0);
}

TEST(ActionManagerW, PlaceholderListsKeepNoImages) {
  TyFakeImageList L;
  EXPECT_EQ(L.getWidth(), 16);
  EXPECT_EQ(L.getHeight(), 16);
  // Changes the reported size only; the image count stays 0.
  L.AdjustSize(24, 24);
  EXPECT_EQ(L.getWidth(), 24);
  EXPECT_EQ(L.getCount(), 0);
}

TEST(ActionBars, ClassSwapTable) {
  // Standard and XP style classes turn into the program's own. Themed classes map to themselves,
  // and so does a popup item class that was already swapped, so a second swap changes nothing
  // there.
  const struct {
    TActionControlClass In, Out;
  } Cases[] = {
      {StandardButtonControlClass(), TyToolbarButtonClass()},
      {StandardDropDownButtonClass(), TyToolbarDropDownButtonClass()},
      {StandardMenuButtonClass(), TyMenubarButtonClass()},
      {StandardMenuItemClass(), TyPopupMenuItemClass()},
      {XPStyleButtonClass(), TyToolbarButtonClass()},
      {XPStyleDropDownBtnClass(), TyToolbarDropDownButtonClass()},
      {ThemedButtonControlClass(), ThemedButtonControlClass()},
      {ThemedDropDownButtonClass(), ThemedDropDownButtonClass()},
      {TyPopupMenuItemClass(), TyPopupMenuItemClass()},
  };
  for (const auto& C : Cases) {
    // The function replaces its argument in place, so it gets a copy and the table keeps the input
    // for the failure text.
    TActionControlClass X = C.In;
    ReplaceActionBarControlClass(nullptr, X);
    EXPECT_EQ(X, C.Out) << std::string(C.In->Name.begin(), C.In->Name.end());
  }
  TActionPopupClass P = StandardMenuPopupClass();
  ReplaceActionBarPopupClass(P);
  EXPECT_EQ(P, TyPopupMenuClass());
}

TEST(ActionBars, StyleGivesTheProgramsClassesOnEveryBar) {
  TyForm Form(nullptr);
  TActionManagerW Manager(&Form);
  auto* Menu = new TActionMainMenuBarW(&Form);
  Menu->SetParent(&Form);
  Menu->SetActionManager(&Manager);
  auto* Tools = new TActionToolBarW(&Form);
  Tools->SetParent(&Form);
  Tools->SetActionManager(&Manager);
  int Runs = 0;
  TActionClientItem* File = Menu->ActionClient()->Add();
  File->SetCaption(u"&File");
  File->Add()->SetAction(NewAction(Manager, u"&Save", scCtrl | 'S', &Runs));
  Tools->ActionClient()->Add()->SetAction(Manager.Actions(0));
  TActionClientItem* Drop = Tools->ActionClient()->Add();
  // The same action as on the item before; the one sub-item added next is what turns the control
  // into a drop-down button.
  Drop->SetAction(Manager.Actions(0));
  Drop->Add()->SetAction(Manager.Actions(0));
  Form.Show();
  Menu->CreateControls();
  Tools->CreateControls();
  EXPECT_NE(dynamic_cast<TyMenubarButton*>(Menu->ActionControls(0)), nullptr);
  EXPECT_NE(dynamic_cast<TyToolbarButton*>(Tools->ActionControls(0)), nullptr);
  EXPECT_NE(dynamic_cast<TyToolbarDropDownButton*>(Tools->ActionControls(1)), nullptr);
}

TEST(ClassRegistry, NamesBasesPropertiesAndLaterClasses) {
  EXPECT_NE(FindClass(u"tactionw"), nullptr) << "case-insensitive";
  TyClassInfo Again;
  Again.Name = u"TActionW";
  // The name is already taken by the class found above, and a duplicate is refused with an
  // exception, not put in its place.
  EXPECT_THROW(RegisterClass(Again), QuillException);
  TClass A = FindClass(u"TActionW");
  // Created without an owner, so the test has to delete it. The cast relies on the class having
  // been looked up by this very name.
  auto* Action = static_cast<TActionW*>(A->Create(nullptr));
  const TyPropInfo* Caption = FindPropInfo(A, u"CaptionW");
  ASSERT_NE(Caption, nullptr);
  // The property is written and read through the registry entry, with the object passed in, and
  // must reach the same caption as the method.
  Caption->Set(Action, u"&Open");
  EXPECT_EQ(Action->Caption(), u"&Open");
  EXPECT_EQ(Caption->Get(Action), u"&Open");
  delete Action;

  TForm Form(nullptr);
  TActionToolBarW Bar(nullptr);
  EXPECT_TRUE(IsInstanceOf(&Bar, u"TActionToolBarW"));
  EXPECT_FALSE(IsInstanceOf(&Bar, u"TActionMainMenuBarW"));
  EXPECT_FALSE(IsInstanceOf(&Bar, u"TyNotYetRegistered")) << "unknown names match nothing";
}

}  // namespace
