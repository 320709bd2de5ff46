// The model-view binding over the shipped settings on the offscreen
// platform: cascades from a settings file down to views, the rules that
// enable a view, list views with models on their current item, blocks and
// locks that restore or commit, in-memory models, and unbinding when a
// partner goes.
#include <gtest/gtest.h>

#include <memory>

#include "Controls/Form_y.h"
#include "Controls/WinControlW_y.h"
#include "Editor/ModelView_y.h"
#include "Settings/Settings_y.h"
#include "Support/TempFolder.h"
#include "System/Exceptions_y.h"

namespace {

// A view that shows its node's text and counts its synchronisations; with
// a current index it acts as a list-like view.
class TyTextView : public TyView {
 public:
  using TyView::TyView;
  TWinControl* CreateWinControl() override {
    auto* Inner = new TWinControlW(this);
    Inner->SetParent(this);
    Inner->SetBounds(0, 0, 80, 21);
    return Inner;
  }
  // Counts each call, and counts those with Reset apart, so a test can tell a plain refresh from
  // one caused by a change of item.
  void Synchronize(bool Reset) override {
    ++Synchronizations;
    if (Reset) ++Resets;
    // All three conditions must hold. The fixture's Enabled() reads this flag back from the inner
    // control.
    getWinControl()->SetEnabled(getActive() && getXMLData() && getEnabledExtra());
    // A failure shows an empty control (the empty atom refuses to read).
    try {
      Shown = getAsMV()->getAsAtom()->getValue();
    } catch (const Exception&) {
      Shown.clear();
    }
  }
  Integer getCurrentIndex() override { return Current; }
  // The index is stored before the event is raised, so whoever asks getCurrentIndex() during the
  // event gets the new one.
  void setCurrentIndex(Integer Index) override {
    Current = Index;
    getAsMV()->CurrentChangeEvent();
  }
  String getCurrentText() override { return Shown; }
  void setCurrentText(StringView Text) override { getAsMV()->getAsAtom()->setValue(Text); }
  String getSelectedText() override { return Shown; }
  void setSelectedText(StringView) override {}

  // Current starts at -1, which stands for no current item until setCurrentIndex is called.
  Integer Synchronizations = 0, Resets = 0, Current = -1;
  String Shown;
};

class TyCountingModel : public TyModelM {
 public:
  // Calls that arrive while getSynchronizing() is false are not counted.
  void Synchronize(bool) override {
    if (getSynchronizing()) ++Synchronizations;
  }
  Integer Synchronizations = 0;
};

class ModelView : public ::testing::Test {
 protected:
  // The path is set before the model, so the view already has its path when it is bound. No test
  // deletes the returned view, since it is constructed with Form as its owner.
  TyTextView* NewView(TyModel* Model, StringView XPath) {
    auto* V = new TyTextView(&Form);
    V->Construct();
    V->SetParent(&Form);
    V->setXPath(XPath);
    V->setModel(Model);
    return V;
  }
  bool Enabled(TyTextView* V) { return V->getWinControl()->GetEnabled(); }

  // The order of these members matters. ConfigEnv reads Config's path, so the folder comes first,
  // and destruction runs in reverse: Workspace goes while Form and its views still exist, and the
  // folder goes last.
  TyTempFolder Config;
  TyScopedEnv ConfigEnv{"XDG_CONFIG_HOME", Config.String()};
  TyForm Form{nullptr};
  TyModelD Workspace;
  void SetUp() override {
    Workspace.setXPath(u"VX:workspace");
    Workspace.setFileName(u"Workspace.xml");
  }
  // Some tests write wrap_around or match_case while others count on the starting values, so the
  // file is opened anew after each test. The fixture's members are still alive at this point.
  void TearDown() override { GetSettings()->Open(u"Workspace.xml", true); }
};

TEST_F(ModelView, ASettingsNodeFlowsDownToItsViewsAndEditsFlowBack) {
  TyTextView* WrapAround = NewView(&Workspace, u"VX:find/VX:wrap_around");
  EXPECT_EQ(WrapAround->Shown, u"true");
  EXPECT_TRUE(Enabled(WrapAround));
  WrapAround->setCurrentText(u"false");
  // Read through the settings and not the view, which shows that the edit reached the document and
  // not just Shown.
  EXPECT_EQ(GetSettings()->Open(u"Workspace.xml", false)->Open(u"/VX:workspace/VX:find/VX:wrap_around")->Get_text(),
            u"false");
  // A change of the data refreshes the whole tree from its root.
  TyModelM History;
  History.setModel(&Workspace);
  History.setXPath(u"VX:find");
  TyTextView* Case = NewView(&History, u"VX:match_case");
  // Case hangs on History and WrapAround directly on Workspace, so the event has to climb to
  // Workspace to reach WrapAround. The difference of exactly 1 also rules out a second refresh on
  // the way.
  const Integer Before = WrapAround->Synchronizations;
  Case->getAsMV()->DataChangeEvent();
  EXPECT_EQ(WrapAround->Synchronizations, Before + 1);
  EXPECT_EQ(WrapAround->Shown, u"false");
  EXPECT_EQ(Case->Shown, u"false");
  EXPECT_EQ(Workspace.getAsMV()->getXMLDeclaration()->getLocalName(), u"workspace");
}

TEST_F(ModelView, AViewIsEnabledOnlyWithDataActiveAndExtra) {
  TyTextView* V = NewView(&Workspace, u"VX:find/VX:match_case");
  EXPECT_TRUE(Enabled(V));
  V->setActive(false);
  EXPECT_FALSE(Enabled(V));
  V->setActive(true);
  V->setEnabledExtra(false);
  EXPECT_FALSE(Enabled(V));
  // Both flags are on again here, so the missing node alone can disable the view below.
  V->setEnabledExtra(true);
  // No node below the model: disabled and empty whatever the flags say.
  V->setXPath(u"VX:find/VX:no_such_thing");
  EXPECT_FALSE(Enabled(V));
  EXPECT_EQ(V->Shown, u"");
  TyTextView* Loose = NewView(nullptr, u".");
  EXPECT_FALSE(Enabled(Loose));
}

TEST_F(ModelView, SettingsThatChangeNothingDoNotRefresh) {
  // An empty path is stored as ".", the model's own node.
  TyTextView* V = NewView(&Workspace, u"");
  EXPECT_EQ(V->getXPath(), u".");
  const Integer Before = V->Synchronizations;
  // Setting the same model or the same active flag is ignored, but setting the same path is not:
  // it refreshes once.
  V->setModel(&Workspace);
  V->setActive(true);
  EXPECT_EQ(V->Synchronizations, Before);
  V->setXPath(u".");
  EXPECT_EQ(V->Synchronizations, Before + 1);
}

TEST_F(ModelView, AListsCurrentItemRefreshesOnlyWhatHangsBelowIt) {
  TyTextView* Other = NewView(&Workspace, u"VX:find/VX:match_case");
  TyTextView* List = NewView(&Workspace, u"VX:file_history");
  const Ref<IyStringList> Rows = List->getAsMV()->getAsList();
  // The third field is the one that VX:url reads below. Indexes count from 0, so index 1 is the
  // row with b.xml.
  Rows->InsertAtEnd({u"0", u"1:1", u"file:///a.xml", u"1"});
  Rows->InsertAtEnd({u"0", u"1:1", u"file:///b.xml", u"1"});
  TyModelV Current;
  Current.setView(List);
  TyTextView* Url = NewView(&Current, u"VX:url");
  EXPECT_FALSE(Enabled(Url)) << "no current item yet";
  // The counts are taken after the rows are inserted, so that refreshes caused by the inserts
  // don't blur the result.
  const Integer OtherBefore = Other->Synchronizations, ListBefore = List->Synchronizations;
  const Integer ResetsBefore = Url->Resets;
  List->setCurrentIndex(1);
  EXPECT_EQ(Url->Shown, u"file:///b.xml");
  EXPECT_TRUE(Enabled(Url));
  EXPECT_EQ(Url->Resets, ResetsBefore + 1);
  EXPECT_EQ(Other->Synchronizations, OtherBefore);
  EXPECT_EQ(List->Synchronizations, ListBefore);
}

TEST_F(ModelView, ABlockRestoresChildrenButNotTheNodesOwnAttributes) {
  TyModelA Memory;
  // The new nodes come from Root's own document, so that they belong to the tree they are appended
  // to.
  Memory.setOnCreateXMLData([](TyModelA*, const Ref<IXMLDOMNode>& Root) {
    const Ref<IXMLDOMDocument> D = Root->Get_ownerDocument();
    const Ref<IXMLDOMElement> Item = D->createElement(u"item");
    Item->setAttribute(u"a", TyDOMVariant(String(u"1")));
    Item->Set_text(u"one");
    Root->appendChild(Item);
  });
  // The A model rebuilds at every refresh; the block works on one build.
  const Ref<IyMV> MV = Memory.getAsMV();
  const Ref<IXMLDOMNode> Root = MV->getXMLData();
  QueryOrRaise<IXMLDOMElement>(Root)->setAttribute(u"own", TyDOMVariant(String(u"before")));
  // The block starts with own="before", text "one" and a="1". All three are changed inside it, and
  // only the child's text and attribute come back.
  MV->StartBlock();
  const Ref<IXMLDOMElement> Item = QueryOrRaise<IXMLDOMElement>(Root->Get_firstChild());
  Item->Set_text(u"edited");
  Item->setAttribute(u"a", TyDOMVariant(String(u"2")));
  QueryOrRaise<IXMLDOMElement>(Root)->setAttribute(u"own", TyDOMVariant(String(u"after")));
  // Restoring refreshes the tree, which rebuilds the A model's document;
  // the restored node is the one the block was taken on.
  MV->EndBlock(true);
  // The child is fetched from Root again and not read through Item, because the restore may have
  // put another node in its place.
  EXPECT_EQ(Root->Get_firstChild()->Get_text(), u"one");
  EXPECT_EQ(DOMVariantToStr(QueryOrRaise<IXMLDOMElement>(Root->Get_firstChild())->getAttribute(u"a")), u"1");
  EXPECT_EQ(DOMVariantToStr(QueryOrRaise<IXMLDOMElement>(Root)->getAttribute(u"own")), u"after");
  // The block is already closed, so a second EndBlock has no partner and raises.
  EXPECT_THROW(MV->EndBlock(true), EAssertionFailed);
}

TEST_F(ModelView, ALockCommitsOrDropsItsCopy) {
  TyModelT Find;
  Find.setModel(&Workspace);
  Find.setXPath(u"VX:find");
  TyTextView* Case = NewView(&Find, u"VX:match_case");
  // Fetched before the lock, so this is the stored node and not one of the copy.
  const Ref<IXMLDOMNode> Stored =
      GetSettings()->Open(u"Workspace.xml", false)->Open(u"/VX:workspace/VX:find/VX:match_case");
  Find.StartLock();
  // Case is updated after StartLock and before the edit, so that the write goes to the copy.
  Case->getAsMV()->Update(false);
  Case->setCurrentText(u"true");
  EXPECT_EQ(Stored->Get_text(), u"false") << "the copy is edited";
  Find.EndLock(false);
  EXPECT_EQ(Case->Shown, u"false");
  Find.StartLock();
  Case->getAsMV()->Update(false);
  Case->setCurrentText(u"true");
  Find.EndLock(true);
  EXPECT_EQ(Case->Shown, u"true");
  // Looked up by path again, which holds even if the commit replaced the node that Stored refers
  // to.
  EXPECT_EQ(GetSettings()->Open(u"Workspace.xml", false)->Open(u"/VX:workspace/VX:find/VX:match_case")->Get_text(),
            u"true");
}

TEST_F(ModelView, AnInMemoryModelWithoutAHandlerHoldsAFakeElement) {
  TyModelA Memory;
  Memory.setXPath(u".");
  // The path and the expected text are the same word: the element named fake also holds the text
  // "fake".
  TyTextView* V = NewView(&Memory, u"fake");
  EXPECT_EQ(V->Shown, u"fake");
}

TEST_F(ModelView, NoSynchronizeBracketsSynchronizeOnceAtTheLastEnd) {
  TyCountingModel M;
  M.setModel(&Workspace);
  const Integer Before = M.Synchronizations;
  M.BeginNoSynchronize();
  M.BeginNoSynchronize();
  // This update falls inside two brackets. The first end leaves one open and synchronises nothing;
  // the second closes the last and synchronises once. A third end has no begin and raises.
  M.getAsMV()->Update(false);
  M.EndNoSynchronize();
  EXPECT_EQ(M.Synchronizations, Before);
  M.EndNoSynchronize();
  EXPECT_EQ(M.Synchronizations, Before + 1);
  EXPECT_THROW(M.EndNoSynchronize(), EAssertionFailed);
}

TEST_F(ModelView, APartnerThatGoesIsDropped) {
  // Held by pointer so that the model can be destroyed in mid-test while Case lives on in Form.
  auto Find = std::make_unique<TyModelM>();
  Find->setModel(&Workspace);
  Find->setXPath(u"VX:find");
  TyTextView* Case = NewView(Find.get(), u"VX:match_case");
  // Only direct partners count: Find is one, while Case hangs on Find.
  EXPECT_EQ(Workspace.getAsMV()->getTargetCount(), 1);
  Find.reset();
  EXPECT_EQ(Case->getModel(), nullptr);
  EXPECT_FALSE(Enabled(Case));
  EXPECT_EQ(Workspace.getAsMV()->getTargetCount(), 0);
  // Nothing is compared here. The event just has to run without reaching the destroyed model.
  Workspace.getAsMV()->DataChangeEvent();
}

}  // namespace
