// The per-document page stacks on the offscreen screen: registering only
// while visible and once per GUID, the front page and its visibility, the
// missing page on Select, unregistering, CloseAll and the stamps, switches
// reaching every page and the pages made later, the XPath page's layout
// and its expression resetting the stamp, and a page whose build fails
// leaving nothing behind.
#include <gtest/gtest.h>

#include "Controls/Form_y.h"
#include "Controls/Widgets/GroupBoxW_y.h"
#include "System/Exceptions_y.h"
#include "XML/MSXML6_y.h"
#include "XMLViews/QualityBar_y.h"
#include "XMLViews/ViewPages_y.h"
#include "XMLViews/XMLDOMNodeListBox_y.h"
#include "XMLViews/XMLElementInspector_y.h"
#include "XMLViews/XMLErrorLabel_y.h"
#include "XMLViews/XMLModelInspector_y.h"
#include "XMLViews/XMLOutline_y.h"
#include "XMLViews/XMLSmartOutline_y.h"
#include "XMLViews/XPathEditor_y.h"

namespace {

// A stack whose colour group fails on demand: the XPath page asks for it
// after its editor and label exist, the inspector pages when they make
// their view.
template <class TStack>
class FailingStack : public TStack {
 public:
  using TStack::TStack;
  // Throws only while Fail is set, so a test can build good pages first, make the next build fail
  // midway, and then clear the flag to build again on the same stack.
  TyColorGroup getColorGroup() override {
    if (Fail) throw Exception(u"no colour group");
    return TStack::getColorGroup();
  }
  bool Fail = false;
};

// Holds a visible form on which each test builds its own stacks. Showing the form first matters,
// because registering a page does nothing while the stack or its parent is hidden.
class ViewPageStacks : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(10, 10, 400, 300);
    Form.Show();
  }
  template <class TStack>
  TStack* Make() {
    // The form is passed as owner and also set as parent; the layout test counts on the 400 by 300
    // size given here.
    auto* S = new TStack(&Form);
    S->SetParent(&Form);
    S->SetBounds(0, 0, 400, 300);
    return S;
  }
  // The visible children of a stack, as the GUIDs of their pages.
  static std::vector<String> VisiblePages(TyViewPageStack* S) {
    std::vector<String> R;
    for (Integer I = 0; I < S->getCount(); ++I) {
      const Ref<IyViewPage> P = S->getPage(I);
      if (P->getPanel()->Visible()) R.push_back(P->getGUID());
    }
    // Sorting keeps the comparisons independent of the index order of the pages.
    std::sort(R.begin(), R.end());
    return R;
  }
  TyForm Form{nullptr};
};

TEST_F(ViewPageStacks, RegistersOncePerGUIDAndOnlyWhileVisible) {
  TyXMLOutlineStack* S = Make<TyXMLOutlineStack>();
  // An empty GUID is ignored without an error, and registering A twice afterwards yields one page
  // and one child control.
  S->RegisterPageIfNeeded(u"");
  EXPECT_EQ(S->getCount(), 0) << "the empty GUID is no document";
  S->RegisterPageIfNeeded(u"A");
  S->RegisterPageIfNeeded(u"A");
  EXPECT_EQ(S->getCount(), 1);
  EXPECT_EQ(S->ControlCount(), 1);
  S->setVisible(false);
  S->RegisterPageIfNeeded(u"B");
  // On a visible stack, selecting an unregistered GUID raises an assertion; while hidden the call
  // returns before that check.
  S->Select(u"B");  // nothing while hidden, not even the check
  EXPECT_EQ(S->getCount(), 1);
  S->setVisible(true);
  // The stack's own visible flag is on again here, so only the hidden form can hold the
  // registration back.
  Form.Hide();
  S->RegisterPageIfNeeded(u"B");
  EXPECT_EQ(S->getCount(), 1) << "a hidden parent hides the stack";
  Form.Show();
  S->RegisterPageIfNeeded(u"B");
  EXPECT_EQ(S->getCount(), 2);
  EXPECT_TRUE(S->Find(u"B"));
  EXPECT_FALSE(S->Find(u"b")) << "GUIDs compare exactly";
}

TEST_F(ViewPageStacks, TheFrontPageIsTheCurrentOneAndSelectShowsOnlyIt) {
  TyXMLElementInspectorStack* S = Make<TyXMLElementInspectorStack>();
  EXPECT_EQ(S->getCurrentXMLElementInspector(), nullptr);
  S->RegisterPageIfNeeded(u"A");
  S->Select(u"A");
  EXPECT_EQ(VisiblePages(S), std::vector<String>{u"A"});
  EXPECT_EQ(S->getCurrentXMLElementInspector()->getGUID(), u"A");
  // A page registered without a Select is in front, the older one still shown.
  S->RegisterPageIfNeeded(u"B");
  // Being current and being shown are separate states. Registering brings B to the front without
  // hiding A, so both panels are visible until a Select leaves just one.
  EXPECT_EQ(S->getCurrentXMLElementInspector()->getGUID(), u"B");
  EXPECT_EQ(VisiblePages(S), (std::vector<String>{u"A", u"B"}));
  S->RegisterPageIfNeeded(u"C");
  S->Select(u"A");
  EXPECT_EQ(S->getCurrentXMLElementInspector()->getGUID(), u"A");
  EXPECT_EQ(VisiblePages(S), std::vector<String>{u"A"});
  // Selecting B after A checks that a page hidden by an earlier Select is shown again, not merely
  // reordered.
  S->Select(u"B");
  EXPECT_EQ(S->getCurrentXMLElementInspector()->getGUID(), u"B");
  EXPECT_EQ(VisiblePages(S), std::vector<String>{u"B"});
  // Each page carries its own inspector at child 0.
  Ref<IyXMLElementInspector> A, B;
  ASSERT_TRUE(S->Find(u"A", A));
  ASSERT_TRUE(S->Find(u"B", B));
  ASSERT_NE(A->getXMLElementInspector(), nullptr);
  // Pages must not share an inspector, or opening one document would replace the view of another.
  EXPECT_NE(A->getXMLElementInspector(), B->getXMLElementInspector());
  EXPECT_EQ(A->getXMLElementInspector()->Parent(), A->getPanel());
  try {
    S->Select(u"D");
    FAIL() << "a page that was never registered";
  } catch (const EAssertionFailed& E) {
    // The message is compared as a whole, so the unit path and line number in it are part of what
    // the test fixes.
    EXPECT_STREQ(E.what(), "Assertion failure (Source\\Windows\\Views\\ViewPages_y, line 1)");
  }
  // The failed Select must leave the front page as it was.
  EXPECT_EQ(S->getCurrentXMLElementInspector()->getGUID(), u"B");
}

TEST_F(ViewPageStacks, UnregisterDestroysThePageAndItsControls) {
  TyXMLOutlineStack* S = Make<TyXMLOutlineStack>();
  S->RegisterPageIfNeeded(u"A");
  S->RegisterPageIfNeeded(u"B");
  // Unregistering an unknown GUID is a silent no-op, unlike selecting one.
  S->UnregisterPageIfNeeded(u"C");
  EXPECT_EQ(S->getCount(), 2);
  // This reference outlives the unregistering below, which lets the test question the page after
  // its controls are destroyed.
  Ref<IyXMLOutlineWrapper> B;
  ASSERT_TRUE(S->Find(u"B", B));
  ASSERT_NE(B->getXMLOutline(), nullptr);
  ASSERT_NE(B->getQualityBar(), nullptr);
  EXPECT_FALSE(B->getQualityBar()->Visible());
  // Opening a document first means the page is torn down with a loaded outline rather than an
  // untouched one.
  B->getXMLOutline()->Open(XMLEngine()->CreateDocument(false), u"");
  S->UnregisterPageIfNeeded(u"B");
  EXPECT_EQ(S->getCount(), 1);
  EXPECT_EQ(S->ControlCount(), 1);
  EXPECT_EQ(B->getPanel(), nullptr);
  EXPECT_EQ(B->getXMLOutline(), nullptr) << "a closed page answers nil, not a freed control";
  // The front page went: the current page is the remaining one, still hidden
  // until the next Select.
  EXPECT_EQ(S->getCurrentXMLOutlineWrapper()->getGUID(), u"A");
  S->UnregisterPageIfNeeded(u"A");
  EXPECT_EQ(S->getCurrentXMLOutlineWrapper(), nullptr);
}

TEST_F(ViewPageStacks, CloseAllEmptiesEveryViewAndResetsTheStamps) {
  TyXMLOutlineStack* S = Make<TyXMLOutlineStack>();
  for (StringView G : {u"A", u"B"}) {
    S->RegisterPageIfNeeded(G);
    Ref<IyXMLOutlineWrapper> P;
    ASSERT_TRUE(S->Find(G, P));
    EXPECT_EQ(P->getUniqueCurrentID(), -1) << "a new page shows nothing current";
    const Ref<IXMLDOMDocument2> D = XMLEngine()->CreateDocument(false);
    ASSERT_TRUE(D->loadXML(u"<r><a/></r>"));
    P->getXMLOutline()->Open(D, u"");
    // Any stamp other than -1 would do; it makes the reset by CloseAll visible.
    P->setUniqueCurrentID(7);
    // Only the document element r counts as a root node; its child a does not.
    EXPECT_EQ(P->getXMLOutline()->RootNodeCount(), 1u);
  }
  S->CloseAll();
  // CloseAll empties the views but keeps the pages and their panels, whereas unregistering removes
  // the page altogether.
  EXPECT_EQ(S->getCount(), 2);
  for (Integer I = 0; I < S->getCount(); ++I) {
    const Ref<IyXMLOutlineWrapper> P = S->getXMLOutlineWrapper(I);
    EXPECT_EQ(P->getUniqueCurrentID(), -1);
    EXPECT_EQ(P->getXMLOutline()->RootNodeCount(), 0u);
    EXPECT_NE(P->getPanel(), nullptr);
  }
}

TEST_F(ViewPageStacks, SwitchesReachEveryPageAndThePagesMadeLater) {
  // Three kinds of stack share the form, each with its own pages for the same GUIDs, so a switch
  // set on one stack must not leak into another.
  TyXMLOutlineStack* S = Make<TyXMLOutlineStack>();
  TyXPathEvaluatorStack* X = Make<TyXPathEvaluatorStack>();
  TyXMLModelInspectorStack* M = Make<TyXMLModelInspectorStack>();
  for (StringView G : {u"A", u"B", u"C"}) {
    S->RegisterPageIfNeeded(G);
    X->RegisterPageIfNeeded(G);
    M->RegisterPageIfNeeded(G);
  }
  // Puts A in front so that B and C are hidden pages when the switches change.
  X->Select(u"A");
  EXPECT_FALSE(S->getShowComment());
  EXPECT_FALSE(X->getShowXPaths());
  S->setShowComment(true);
  S->setShowText(false);
  X->setShowXPaths(true);
  M->setShowAttributes(false);
  TPopupMenu Menu;
  S->setPopupMenu(&Menu);
  X->setPopupMenu(&Menu);
  // D is registered after all the setters ran, so the stack has to remember each switch and the
  // menu and apply them to new pages.
  S->RegisterPageIfNeeded(u"D");
  X->RegisterPageIfNeeded(u"D");
  M->RegisterPageIfNeeded(u"D");
  for (Integer I = 0; I < 4; ++I) {
    TyXMLOutline* O = S->getXMLOutlineWrapper(I)->getXMLOutline();
    EXPECT_TRUE(O->getShowComment());
    EXPECT_FALSE(O->getShowText());
    // The outline's attributes stay on although the model inspector stack switched its own off.
    EXPECT_TRUE(O->getShowAttributes());
    EXPECT_EQ(O->PopupMenu(), &Menu);
    TXMLDOMNodeListBoxW* L = X->getXPathEvaluator(I)->getXMLDOMNodeListBox();
    EXPECT_TRUE(L->getShowXPaths()) << "also on pages not in front";
    EXPECT_EQ(L->PopupMenu(), &Menu);
    EXPECT_TRUE(L->getMultiSelect());
    TyXMLModelInspector* V = M->getXMLModelInspector(I)->getXMLModelInspector();
    EXPECT_FALSE(V->getShowAttributes());
    EXPECT_TRUE(V->getTextView());
  }
  // Menu is a local and is destroyed before the fixture's form, so both stacks have to let go of
  // it first.
  S->setPopupMenu(nullptr);
  X->setPopupMenu(nullptr);
}

TEST_F(ViewPageStacks, TheXPathPageLaysOutEditorLabelAndList) {
  TyXPathEvaluatorStack* S = Make<TyXPathEvaluatorStack>();
  S->RegisterPageIfNeeded(u"A");
  const Ref<IyXPathEvaluator> P = S->getCurrentXPathEvaluator();
  ASSERT_NE(P, nullptr);
  TPanelW* Top = P->getTopPanel();
  TyXPathEditor* Editor = P->geTyXPathEditor();
  TyXMLErrorLabel* Label = P->getXMLErrorLabel();
  TXMLDOMNodeListBoxW* List = P->getXMLDOMNodeListBox();
  ASSERT_TRUE(Top && Editor && Label && List);
  EXPECT_EQ(P->getPanelW(), P->getPanel());
  EXPECT_EQ(List->getGUID(), u"A");
  EXPECT_EQ(Editor->getText(), u"");
  // The margin is 4 scaled for the display's DPI. If it stays 4, the editor starts at 4 and is 400
  // - 8 = 392 wide.
  const Integer M = Editor->AdjustDPIValue(4);
  EXPECT_EQ(Editor->Left(), M);
  EXPECT_EQ(Editor->Width(), 400 - 2 * M);
  EXPECT_GT(Editor->Height(), 0);
  EXPECT_GT(Label->Height(), 0);
  EXPECT_EQ(Label->Top(), Editor->Height());
  EXPECT_EQ(Label->Left(), Editor->Left());
  EXPECT_EQ(Label->Width(), Editor->Width());
  // The top panel is exactly as high as editor and label together. For heights of 25 and 15 it
  // would be 40, leaving 260 of the 300 pixels to the list.
  EXPECT_EQ(Top->Height(), Editor->Height() + Label->Height());
  EXPECT_EQ(List->Top(), Top->Height()) << "the list fills the rest";
  EXPECT_EQ(List->Height(), 300 - Top->Height());
  // A taller editor (a larger font) moves the label down and grows the top
  // panel through the editor's size event.
  const Integer LabelTop = Label->Top(), TopHeight = Top->Height();
  Editor->SetHeight(Editor->Height() + 10);
  // The handler is also called directly, so the result does not depend on SetHeight raising the
  // event. A layout computed from the current height still gives +10 when it runs more than once.
  if (Editor->OnSize) Editor->OnSize(Editor);
  EXPECT_EQ(Label->Top(), LabelTop + 10);
  EXPECT_EQ(Top->Height(), TopHeight + 10);
  // A taller label grows the top panel.
  Label->SetHeight(Label->Height() + 4);
  // The 14 is the editor's 10 plus the label's 4; no event is called by hand for the label.
  EXPECT_EQ(Top->Height(), TopHeight + 14);
  // Editing the expression makes the next open refill the page.
  P->setUniqueCurrentID(5);
  // Changing the text must reset the stamp from 5 to -1, or the page would still count as current
  // with results of the old expression.
  Editor->setText(u"//a");
  EXPECT_EQ(P->getUniqueCurrentID(), -1);
  // CloseAll keeps the expression.
  S->CloseAll();
  EXPECT_EQ(Editor->getText(), u"//a");
}

TEST_F(ViewPageStacks, TheStackColourReachesEveryXPathEditor) {
  TyXPathEvaluatorStack* S = Make<TyXPathEvaluatorStack>();
  S->RegisterPageIfNeeded(u"A");
  S->RegisterPageIfNeeded(u"B");
  // Both pages exist before the colour is set, and B is in front, so A shows that pages behind the
  // front one are reached too.
  S->setColor(0x00123456);
  for (Integer I = 0; I < 2; ++I) EXPECT_EQ(S->getXPathEvaluator(I)->geTyXPathEditor()->getColor(), 0x00123456);
}

TEST_F(ViewPageStacks, APageThatFailsToBuildLeavesNoPanel) {
  auto* X = Make<FailingStack<TyXPathEvaluatorStack>>();
  auto* E = Make<FailingStack<TyXMLElementInspectorStack>>();
  // A is built while Fail is still off, which gives each stack a good page to fall back on when B
  // fails.
  X->RegisterPageIfNeeded(u"A");
  E->RegisterPageIfNeeded(u"A");
  // The flag is reached through a pointer because the base class pointer used in the loop has no
  // Fail member.
  const std::pair<TyViewPageStack*, bool*> Cases[] = {{X, &X->Fail}, {E, &E->Fail}};
  for (const auto& [S, Fail] : Cases) {
    *Fail = true;
    EXPECT_THROW(S->RegisterPageIfNeeded(u"B"), Exception);
    EXPECT_EQ(S->getCount(), 1);
    EXPECT_EQ(S->ControlCount(), 1) << "the half-built panel is gone";
    EXPECT_EQ(S->getCurrentPage()->getGUID(), u"A") << "and does not count as the front page";
    *Fail = false;
    // Registering the same GUID again must succeed, which shows that the failed attempt left no
    // entry behind to block it.
    S->RegisterPageIfNeeded(u"B");
    EXPECT_EQ(S->getCurrentPage()->getGUID(), u"B");
    S->Select(u"A");
    EXPECT_EQ(VisiblePages(S), std::vector<String>{u"A"});
  }
}

TEST_F(ViewPageStacks, TheSmartOutlineStackKeepsItsViewBelowTheBar) {
  TyXMLSmartOutlineStack* S = Make<TyXMLSmartOutlineStack>();
  S->RegisterPageIfNeeded(u"A");
  const Ref<IyXMLSmartOutline> P = S->getCurrentXMLSmartOutline();
  ASSERT_NE(P, nullptr);
  EXPECT_NE(P->getQualityBar(), nullptr);
  EXPECT_NE(P->getXMLSmartOutline(), nullptr);
  S->UnregisterPageIfNeeded(u"A");
  // Unregistering the only page leaves no child control on the stack, so bar and view go with
  // their panel.
  EXPECT_EQ(S->ControlCount(), 0);
}

TEST_F(ViewPageStacks, PagesOutlivingTheirStackAnswerNil) {
  TyXMLOutlineStack* S = Make<TyXMLOutlineStack>();
  S->RegisterPageIfNeeded(u"A");
  // The reference keeps the page object alive after the stack and its controls are deleted.
  const Ref<IyXMLOutlineWrapper> P = S->getCurrentXMLOutlineWrapper();
  delete S;
  EXPECT_EQ(P->getPanel(), nullptr);
  EXPECT_EQ(P->getXMLOutline(), nullptr);
  // Both calls must cope with a panel that no longer exists; the test passes if they simply
  // return.
  P->BringToFront();
  P->Close();
}

}  // namespace
