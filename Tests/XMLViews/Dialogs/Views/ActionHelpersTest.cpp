// The menu and toolbar helpers against a temporary settings folder: one
// generated item per row of the find history, their captions, the index a
// chosen item reports, the anchor's state, and the actions given back to
// the manager when the rows shrink.
#include <gtest/gtest.h>

#include "Controls/Form_y.h"
#include "Controls/Widgets/Shortcut_y.h"
#include "Settings/Settings_y.h"
#include "Support/TempFolder.h"
#include "System/MainThreadDispatcher_y.h"
#include "XMLViews/Dialogs/ModelHelpers_y.h"

namespace {

class ActionHelpers : public ::testing::Test {
 protected:
  TyTempFolder Config;
  TyScopedEnv ConfigEnv{"XDG_CONFIG_HOME", Config.String()};
  TyForm Form{nullptr};
  TActionManagerW Manager{&Form};
  TyModelD Workspace;
  TyModelM Rows;
  Ref<IyStringList> History;
  TActionMainMenuBarW* Bar = nullptr;
  TActionClientItem* File = nullptr;
  TActionW* Anchor = nullptr;

  void SetUp() override {
    Workspace.setXPath(u"VX:workspace");
    Workspace.setFileName(u"Workspace.xml");
    Rows.setModel(&Workspace);
    Rows.setXPath(u"VX:find/VX:find_history");
    History = Rows.getAsMV()->getAsList();
    History->Clear(0);
    Bar = new TActionMainMenuBarW(&Form);
    Bar->SetParent(&Form);
    Bar->SetActionManager(&Manager);
    File = Bar->ActionClient()->Add();
    File->SetCaption(u"&File");
    File->Add()->SetAction(NewAction(u"New"));
    File->Add()->SetCaption(u"-");
    auto A = std::make_unique<TActionW>();
    A->Name = u"RecentAnchor";
    A->SetCaption(u"&Recent");
    Anchor = Manager.AddAction(std::move(A));
    File->Add()->SetAction(Anchor);
    File->Add()->SetCaption(u"-");
    File->Add()->SetAction(NewAction(u"Exit"));
  }
  void TearDown() override { GetSettings()->Open(u"Workspace.xml", true); }

  TActionW* NewAction(StringView Caption) {
    auto A = std::make_unique<TActionW>();
    A->SetCaption(Caption);
    return Manager.AddAction(std::move(A));
  }
  void SetRows(std::initializer_list<const char16_t*> Rows) {
    History->Clear(0);
    for (const char16_t* R : Rows) History->InsertAtEnd({String(R)});
  }
  void Bind(TyActionHelper& H) {
    H.setModel(&Workspace);
    H.setXPath(u"VX:find/VX:find_history");
  }
  static std::vector<String> Captions(TActionClientItem* Items, Integer From = 0) {
    std::vector<String> R;
    for (Integer I = From; I < Items->ItemCount(); ++I) R.push_back(Items->Items(I)->Caption());
    return R;
  }
};

using Texts = std::vector<String>;

TEST_F(ActionHelpers, ChildrenFollowTheRowsAndTheChosenOneReportsItsIndexAndFirstColumn) {
  SetRows({u"one", u"two", u"three"});
  const Integer Actions = Manager.ActionCount();
  TyActionMenuHelper H;
  Bind(H);
  H.setActionMainMenuBar(Bar);
  H.setAction(Anchor);
  TActionClientItem* Item = File->Items(2);
  EXPECT_TRUE(Item->Visible);
  EXPECT_EQ(Captions(Item), (Texts{u"one", u"two", u"three"}));
  EXPECT_EQ(Manager.ActionCount(), Actions + 3);
  // OnGetText decides the captions; OnExecute still gets the first column.
  H.OnGetText = [](TyModelM*, const Ref<IyStringList>& L, Integer I, String& T) {
    T = u"&" + String(1, Char(u'1' + I)) + u" " + L->getValueByIndex(I, 0);
  };
  Integer Index = -1;
  String Caption;
  H.OnExecute = [&](TBasicAction*, Integer I, const String& C) {
    Index = I;
    Caption = C;
  };
  H.getAsMV()->Update(true);
  EXPECT_EQ(Captions(Item), (Texts{u"&1 one", u"&2 two", u"&3 three"}));
  Item->Items(2)->Action()->Execute();
  EXPECT_EQ(Index, 2);
  EXPECT_EQ(Caption, u"three");
  // The anchor is enabled exactly while there are rows.
  Anchor->Update();
  EXPECT_TRUE(Anchor->Enabled());
  SetRows({});
  H.getAsMV()->Update(true);
  EXPECT_EQ(Item->ItemCount(), 0);
  EXPECT_EQ(Manager.ActionCount(), Actions) << "the generated actions went with their items";
  Anchor->Update();
  EXPECT_FALSE(Anchor->Enabled());
  // With OnUpdateAction the helper leaves the anchor to it.
  Integer Updates = 0;
  H.OnUpdateAction = [&](TBasicAction*) { ++Updates; };
  Anchor->Update();
  EXPECT_EQ(Updates, 1);
  EXPECT_FALSE(Anchor->Enabled());
}

// A chosen item whose handler empties the rows frees its own action while
// that action runs: the action stays alive until the handler has returned
// and the main loop turns (the sanitizer build catches a use after free).
TEST_F(ActionHelpers, AHandlerThatEmptiesTheRowsOutlivesItsOwnAction) {
  SetRows({u"one", u"two"});
  const Integer Actions = Manager.ActionCount();
  TyActionMenuHelper H;
  Bind(H);
  H.setActionMainMenuBar(Bar);
  H.setAction(Anchor);
  TActionClientItem* Item = File->Items(2);
  ASSERT_EQ(Item->ItemCount(), 2);
  String Chosen;
  H.OnExecute = [&](TBasicAction* Sender, Integer, const String& C) {
    SetRows({});
    H.getAsMV()->Update(true);
    // The handler goes on with its action after the action was given back.
    Chosen = C + u"/" + dynamic_cast<TCustomAction*>(Sender)->Caption();
  };
  EXPECT_TRUE(Item->Items(1)->Action()->Execute());
  EXPECT_EQ(Chosen, u"two/two");
  EXPECT_EQ(Item->ItemCount(), 0);
  EXPECT_EQ(Manager.ActionCount(), Actions);
  EXPECT_GE(DrainMainThreadQueue(), 1) << "the freed action waited for the loop";
}

TEST_F(ActionHelpers, SiblingsTakeTheAnchorsPlaceBetweenItsSeparators) {
  SetRows({u"a", u"b", u"c", u"d", u"e"});
  TyActionMenuHelper H;
  H.setRelation(relSiblings);
  Bind(H);
  H.setActionMainMenuBar(Bar);
  H.setAction(Anchor);
  EXPECT_FALSE(File->Items(2)->Visible);
  EXPECT_EQ(Captions(File), (Texts{u"New", u"-", u"&Recent", u"a", u"b", u"c", u"d", u"e", u"-", u"Exit"}));
  TCustomAction* Third = File->Items(5)->Action();
  SetRows({u"x", u"y"});
  H.getAsMV()->Update(true);
  EXPECT_EQ(Captions(File), (Texts{u"New", u"-", u"&Recent", u"x", u"y", u"-", u"Exit"}));
  EXPECT_EQ(Manager.FindAction(u"RecentAnchor"), Anchor);
  for (Integer I = 0; I < Manager.ActionCount(); ++I) EXPECT_NE(Manager.Actions(I), Third);
  // A shortcut the event gives is set, and an empty one removes it.
  String Key = u"Ctrl+K";
  H.OnGetShortcut = [&](TyModelM*, const Ref<IyStringList>&, Integer I, String& S) { S = I == 0 ? Key : String(); };
  H.getAsMV()->Update(true);
  EXPECT_EQ(ShortcutOfActionToText(File->Items(3)->Action()), ShortcutToTextW(TextToShortCut(u"Ctrl+K")));
  EXPECT_NE(File->Items(3)->Action()->ShortCut(), 0);
  Key = u"";
  H.getAsMV()->Update(true);
  EXPECT_EQ(File->Items(3)->Action()->ShortCut(), 0);
  // The helper going takes its items and actions along; the anchor stays.
  const Integer Before = Manager.ActionCount();
  {
    TyActionMenuHelper Gone;
    Gone.setRelation(relSiblings);
    Bind(Gone);
    Gone.setActionMainMenuBar(Bar);
  }
  EXPECT_EQ(Manager.ActionCount(), Before);
}

TEST_F(ActionHelpers, NoSynchronizeHoldsTheItemsUntilTheLastEnd) {
  SetRows({u"one"});
  TyActionMenuHelper H;
  Bind(H);
  H.setActionMainMenuBar(Bar);
  H.setAction(Anchor);
  H.BeginNoSynchronize();
  H.BeginNoSynchronize();
  SetRows({u"one", u"two"});
  H.getAsMV()->Update(true);
  H.EndNoSynchronize();
  EXPECT_EQ(Captions(File->Items(2)), (Texts{u"one"}));
  H.EndNoSynchronize();
  EXPECT_EQ(Captions(File->Items(2)), (Texts{u"one", u"two"}));
}

TEST_F(ActionHelpers, AToolbarHoldsOneButtonPerRowAndIsEmptiedByNoRowsOrAFailure) {
  auto* Toolbar = new TActionToolBarW(&Form);
  Toolbar->SetParent(&Form);
  Toolbar->SetActionManager(&Manager);
  const Integer Actions = Manager.ActionCount();
  SetRows({u"one", u"two", u"three"});
  TyActionToolbarHelper H;
  Bind(H);
  H.setActionToolbar(Toolbar);
  EXPECT_EQ(Captions(Toolbar->ActionClient()), (Texts{u"one", u"two", u"three"}));
  Integer Index = -1;
  H.OnExecute = [&](TBasicAction*, Integer I, const String&) { Index = I; };
  Toolbar->ActionClient()->Items(1)->Action()->Execute();
  EXPECT_EQ(Index, 1);
  SetRows({});
  H.getAsMV()->Update(true);
  EXPECT_EQ(Toolbar->ActionClient()->ItemCount(), 0);
  EXPECT_EQ(Manager.ActionCount(), Actions);
  // A failure while filling empties the toolbar.
  SetRows({u"one", u"two"});
  H.OnGetHint = [](TyModelM*, const Ref<IyStringList>&, Integer I, String& Hint) {
    if (I == 1) throw EAssertionFailed(u"no hint");
    Hint = u"first";
  };
  H.getAsMV()->Update(true);
  EXPECT_EQ(Toolbar->ActionClient()->ItemCount(), 0);
  EXPECT_EQ(Manager.ActionCount(), Actions);
  H.OnGetHint = nullptr;
  H.getAsMV()->Update(true);
  EXPECT_EQ(Toolbar->ActionClient()->ItemCount(), 2);
  // A handler's failure does not leave the toolbar helper.
  H.OnExecute = [](TBasicAction*, Integer, const String&) { throw EAssertionFailed(u"handler"); };
  EXPECT_NO_THROW(Toolbar->ActionClient()->Items(0)->Action()->Execute());
}

}  // namespace
