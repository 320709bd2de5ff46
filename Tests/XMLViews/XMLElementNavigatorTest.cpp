// The element navigator over the node chain of the cursor front: the path
// texts (elements, comments, instructions), the layout of the step areas,
// the keys and clicks that activate steps and report their heads, focus
// changes, and a chain with an unknown head.
#include <gtest/gtest.h>

#include "Controls/Form_y.h"
#include "InspectorSupport.h"
#include "Platform/Gui/Messages_y.h"
#include "XML/XMLParser_xT.h"
#include "XMLFront/XMLUAEditor_y.h"
#include "XMLViews/XMLElementNavigator_y.h"

namespace {

class XMLElementNavigator : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(10, 10, 600, 60);
    Bar = new TyXMLElementNavigator(&Form);
    Bar->SetParent(&Form);
    Bar->SetBounds(0, 0, 600, 20);
    Form.Show();
    Bar->OnSelectElement = [this](TyXMLElementNavigator*, Integer Line, Integer Linepos) {
      Selected.emplace_back(Line, Linepos);
    };
  }
  // Opens the bar at the caret "^" of Marked.
  void OpenAt(StringView Marked) {
    Editor = InspectorEditor(Marked);
    New<CyXMLUAEditorFront>(New<TxXMLParser>(), Editor->getTextItems(), Editor->getCharOffset(), Editor->getLine())
        ->GetAxisAncestorsWithCurrent(false, hiDetailed, tiNone, Root, Current);
    Bar->Open(Current);
  }
  std::vector<std::string> Names() {
    std::vector<std::string> R;
    for (const String& S : Bar->getElementNames()) R.push_back(CharToUTF8Lenient(S));
    return R;
  }
  TyForm Form{nullptr};
  TyXMLElementNavigator* Bar = nullptr;
  Ref<TxEditor> Editor;
  Ref<IxXMLNode> Root, Current;
  std::vector<std::pair<Integer, Integer>> Selected;
};

TEST_F(XMLElementNavigator, ThePathOfTheNodeAtTheCaret) {
  struct Case {
    const char16_t* Text;
    std::vector<std::string> Expected;
  };
  const Case Cases[] = {
      {u"<a>\n <b>\n  <p:c>^x</p:c>\n </b>\n</a>", {"/a", "/b", "/p:c"}},
      {u"<a><b><!-- ^c --></b></a>", {"/a", "/b", "/comment()"}},
      {u"<a><b><?pi ^x?></b></a>", {"/a", "/b", "/processing-instruction()"}},
      {u"^", {}},
  };
  for (const Case& C : Cases) {
    OpenAt(C.Text);
    EXPECT_EQ(Names(), C.Expected) << CharToUTF8Lenient(C.Text);
    EXPECT_EQ(Bar->getActiveElement(), -1);
  }
  Bar->Close();
  EXPECT_EQ(Bar->getElementCount(), 0);
  EXPECT_EQ(Bar->getActive().LineHead, 1);
  EXPECT_EQ(Bar->getActive().LineposHead, 1);
}

TEST_F(XMLElementNavigator, AChainWithAnUnknownHeadShowsNothing) {
  OpenAt(u"<a><b>^x</b></a>");
  ASSERT_EQ(Bar->getElementCount(), 2);
  Current->getParent()->setCaseCHead(hitStructureOpenTag, -1);
  Current->getParent()->setCaseLHead(hitStructureOpenTag, -1);
  Bar->Open(Current);
  EXPECT_EQ(Bar->getElementCount(), 0);
  EXPECT_TRUE(Bar->getElementRects().empty());
}

TEST_F(XMLElementNavigator, StepsFollowEachOtherFromSixPixels) {
  OpenAt(u"<a><bb><ccc>^</ccc></bb></a>");
  const std::vector<TRect>& R = Bar->getElementRects();
  const std::vector<TRect>& N = Bar->getElementRectsNoSlash();
  ASSERT_EQ(R.size(), 3u);
  EXPECT_EQ(Bar->Height(), Bar->getCanvasCharHeight() + 2);
  EXPECT_EQ(R[0].Left, 6);
  for (size_t I = 0; I < R.size(); ++I) {
    EXPECT_GT(N[I].Left, R[I].Left) << "the slash is left out";
    EXPECT_EQ(N[I].Right, R[I].Right);
    EXPECT_EQ(R[I].Bottom - R[I].Top, Bar->getCanvasCharHeight());
    if (I > 0) {
      EXPECT_EQ(R[I].Left, R[I - 1].Right - 1) << "no gap, one pixel overlap";
    }
  }
  EXPECT_GT(R[2].Right - R[2].Left, R[1].Right - R[1].Left) << "wider names, wider areas";
}

TEST_F(XMLElementNavigator, KeysAndClicksActivateStepsAndReportTheirHeads) {
  OpenAt(u"<a>\n <b>\n  <c>^</c>\n </b>\n</a>");
  ASSERT_EQ(Bar->getElementCount(), 3);
  using P = std::pair<Integer, Integer>;
  Bar->KeyDownEvent(VK_END, 0);
  EXPECT_EQ(Bar->getActiveElement(), 2);
  Bar->KeyDownEvent(VK_RIGHT, 0);  // past the last: nothing
  Bar->KeyDownEvent(VK_HOME, 0);
  EXPECT_EQ(Bar->getActiveElement(), 0);
  EXPECT_EQ(Bar->getActive().LineHead, 1);
  Bar->KeyDownEvent(VK_LEFT, 0);  // from the first: none active, no event
  EXPECT_EQ(Bar->getActiveElement(), -1);
  Bar->KeyDownEvent(VK_UP, 0);    // from none: nothing
  Bar->KeyDownEvent(VK_DOWN, 0);  // from none: the first
  EXPECT_EQ(Selected, (std::vector<P>{{3, 3}, {1, 1}, {1, 1}}));
  // A click on the slash before b activates nothing; one on its letters
  // activates b and reports b's head.
  Selected.clear();
  Bar->setActiveElement(-1);
  const TRect B = Bar->getElementRects()[1], BNoSlash = Bar->getElementRectsNoSlash()[1];
  Bar->LeftButtonDownEvent((B.Left + BNoSlash.Left) / 2, B.Top + 1, 0);
  EXPECT_EQ(Bar->getActiveElement(), -1);
  Bar->LeftButtonDownEvent(BNoSlash.Left + 1, B.Top + 1, 0);
  EXPECT_EQ(Bar->getActiveElement(), 1);
  EXPECT_EQ(Selected, (std::vector<P>{{2, 2}}));
  // Focus changes leave no step active.
  Bar->FocusChangedEvent();
  EXPECT_EQ(Bar->getActiveElement(), -1);
  EXPECT_EQ(Selected.size(), 1u) << "deactivation raises nothing";
  Bar->MouseLeaveEvent();
  Integer Index = 7;
  EXPECT_FALSE(Bar->MouseIsWithinElementRect(Index));
  EXPECT_EQ(Index, -1);
}

}  // namespace
