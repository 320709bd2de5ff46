// The page control offscreen: the history's order, areas for both tab
// positions, tab widths at 96 and 144 DPI, scrolling and its repetition on
// the virtual clock, moves, Ctrl+Tab, clicks on tabs and close buttons,
// colours by state in both looks, and the drop markers.
#include <gtest/gtest.h>

#include "Controls/ClassRegistry_y.h"
#include "Controls/Form_y.h"
#include "Controls/Menus/FontManager_y.h"
#include "Controls/Widgets/PageControlW_y.h"
#include "Controls/Widgets/WindowRenderer_y.h"
#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Gdi_y.h"
#include "Platform/Gui/Input_y.h"

namespace {

// The history is one list seen from its active page: index 0 is the active GUID, then come the
// others in reading order. The empty case comes first because both moves have to be harmless when
// there is nowhere to go, leaving the count at 0.
TEST(PageHistory, ThePartsExampleAndItsEdges) {
  CyPageHistory H;
  EXPECT_EQ(H.getCount(), 0);
  EXPECT_EQ(H.getActivePageGUID(), u"");
  EXPECT_FALSE(H.getCanMovePrev());
  EXPECT_FALSE(H.getCanMoveNext());
  H.MovePrev();  // nothing to take
  H.MoveNext();
  EXPECT_EQ(H.getCount(), 0);
  // Each Activate puts its GUID in front and turns the page that was active into the nearest
  // previous one, so activating A, B, C reads back as C, B, A.
  for (const char16_t* G : {u"A", u"B", u"C"}) H.Activate(G);
  auto All = [&H] {
    std::vector<String> R;
    for (Integer I = 0; I < H.getCount(); ++I) R.push_back(H.getPageGUIDs(I));
    return R;
  };
  EXPECT_EQ(All(), (std::vector<String>{u"C", u"B", u"A"}));
  // Two steps back from C: first B becomes active with C forward, then A becomes active with B and
  // C forward. Nothing is left behind A, so a further step back must be refused.
  H.MovePrev();
  H.MovePrev();
  EXPECT_EQ(H.getActivePageGUID(), u"A");
  EXPECT_FALSE(H.getCanMovePrev());
  EXPECT_TRUE(H.getCanMoveNext());
  EXPECT_EQ(All(), (std::vector<String>{u"A", u"B", u"C"})) << "active, then forward pages nearest first";
  // B and C are still forward of A at this point. A new activation keeps them: they join the
  // previous pages behind A, so no visited page is lost.
  H.Activate(u"D");
  // Going back from D visits A, B, C in that order.
  std::vector<String> Back;
  // The loop ends because each step moves one page from the previous side to the forward side.
  // Three steps empty the previous side, since D is active and A, B and C lie behind it.
  while (H.getCanMovePrev()) {
    H.MovePrev();
    Back.push_back(H.getActivePageGUID());
  }
  EXPECT_EQ(Back, (std::vector<String>{u"A", u"B", u"C"}));
  // Indexes just outside both ends give an empty string instead of failing. With four pages these
  // are -1 and 4.
  EXPECT_EQ(H.getPageGUIDs(-1), u"");
  EXPECT_EQ(H.getPageGUIDs(H.getCount()), u"");

  CyPageHistory K;
  K.Activate(u"A");
  K.Activate(u"B");
  K.Activate(u"B");  // the active one again: it stays, once
  EXPECT_EQ(K.getCount(), 2);
  EXPECT_EQ(K.getActivePageGUID(), u"B");
  K.Activate(u"C");
  K.MovePrev();
  K.MovePrev();      // active A, forward B, C
  K.Activate(u"C");  // a forward page becomes active and is nowhere else
  EXPECT_EQ(K.getCount(), 3);
  EXPECT_EQ(K.getActivePageGUID(), u"C");
  EXPECT_FALSE(K.getCanMoveNext()) << "one element in _Next";
  K.Remove(u"Z");  // never activated: nothing changes
  EXPECT_EQ(K.getCount(), 3);
  // The active page itself can be removed too. The count falls from 3 to 2, so its entry goes away
  // and is not kept as an empty one.
  K.Remove(u"C");
  EXPECT_EQ(K.getCount(), 2);
}

// The control and its pages are created with the form as owner, so tests hold plain pointers and
// do not free them, except where deleting a page is what they check. All tests start with an empty
// control of 400 by 200 px.
class PageControl : public ::testing::Test {
 protected:
  void SetUp() override {
    // The virtual clock has to be in force before any control exists, so that a timer started
    // later runs on it and moves only with AdvanceVirtualClock.
    UseVirtualClock(true);
    Form = std::make_unique<TyForm>(nullptr);
    Form->SetBounds(10, 10, 600, 300);
    Control = new TPageControlW(Form.get());
    Control->SetParent(Form.get());
    Control->SetBounds(0, 0, 400, 200);
    Form->Show();
  }
  void TearDown() override {
    // The form goes first, while the clock its timers were started on is still the current one.
    // The dark mode is global state and the colour test ends with it switched on, so it is put
    // back here for the tests that follow.
    Form.reset();
    SetThemeDarkMode(false);
    UseVirtualClock(false);
  }
  // Setting the parent is what adds the page to a control; the owner is the fixture's form in
  // either case. The caption is set before that, so the page already has its text when it joins.
  TPageW* Page(StringView Caption, TPageControlW* Into = nullptr) {
    auto* P = new TPageW(Form.get());
    P->setCaptionW(String(Caption));
    P->SetParent(Into ? Into : Control);
    return P;
  }
  // Captions come in page index order, which lets a test compare the whole order after a move in
  // one line.
  std::vector<String> Captions(TPageControlW* C = nullptr) {
    C = C ? C : Control;
    std::vector<String> R;
    for (Integer I = 0; I < C->getPageCount(); ++I) R.push_back(C->getPages(I)->getCaptionW());
    return R;
  }
  // The stand-in's injection leaves the cursor record to the platform: the
  // position is set as well, for the hot states and the timer's look.
  void Mouse(Integer Kind, Integer Button, TPoint At) {
    // As the tests use it, Kind is 0 for a press, 1 for a release and 2 for a move, and Button is
    // 0 for a move and 4 for the middle button. At is in the control's client coordinates, while
    // the cursor record needs screen coordinates.
    SetInputCursorPos(Control->TWinControl::ClientToScreen(At));
    InjectMouse(Control, Kind, Button, At);
    // Setting the position once more leaves the record at this point whatever the injected event
    // did with it, so a timer tick that looks at the cursor later finds it here.
    SetInputCursorPos(Control->TWinControl::ClientToScreen(At));
  }
  // The text is measured on the page's own canvas, with the font and DPI the page has. Expected
  // widths are built from this, so no test depends on the glyph widths of a certain font.
  Integer TextWidth(TPageW* P, StringView Text) {
    TSize S;
    P->getCanvas()->TextSize(Text.data(), static_cast<Integer>(Text.size()), false, S);
    return S.cx;
  }
  std::unique_ptr<TyForm> Form;
  TPageControlW* Control = nullptr;
};

// Expected is a function and not a rectangle because the tabs height depends on the font and is
// known only while the test runs.
struct TyAreaRow {
  TPageControlWTabPosition Position;
  TPageControlAreaType Area;
  bool Border;
  // In units of TH (tabs height) and BH (base height) added to constants.
  std::function<TRect(Integer W, Integer H, Integer TH, Integer BH)> Expected;
};

TEST_F(PageControl, AreasForBothTabPositions) {
  Page(u"One");
  const Integer W = 400, H = 200;
  // With a character height of 16, TH is 28 and BH is 4. With the tabs on top the page is then {0,
  // 32, 400, 200} and its client {1, 32, 399, 199}. The border takes 1 px on three sides but none
  // where the page meets the base. With the tabs at the bottom the client is {1, 1, 399, 168}.
  const std::vector<TyAreaRow> Rows = {
      {tpTop, pcatPage, true,
       [](Integer W, Integer H, Integer TH, Integer BH) {
         return TRect{0, TH + BH, W, H};
       }},
      {tpTop, pcatPageClient, true,
       [](Integer W, Integer H, Integer TH, Integer BH) {
         return TRect{1, TH + BH, W - 1, H - 1};
       }},
      {tpTop, pcatPageClient, false,
       [](Integer W, Integer H, Integer TH, Integer BH) {
         return TRect{0, TH + BH, W, H};
       }},
      {tpTop, pcatTabs, true,
       [](Integer W, Integer, Integer TH, Integer) {
         return TRect{0, 0, W, TH};
       }},
      {tpTop, pcatTabsBase, true,
       [](Integer W, Integer, Integer TH, Integer BH) {
         return TRect{0, TH, W, TH + BH};
       }},
      {tpBottom, pcatPage, true,
       [](Integer W, Integer H, Integer TH, Integer BH) {
         return TRect{0, 0, W, H - TH - BH};
       }},
      {tpBottom, pcatPageClient, true,
       [](Integer W, Integer H, Integer TH, Integer BH) {
         return TRect{1, 1, W - 1, H - TH - BH};
       }},
      {tpBottom, pcatTabs, true,
       [](Integer W, Integer H, Integer TH, Integer) {
         return TRect{0, H - TH, W, H};
       }},
      {tpBottom, pcatTabsAndScrollButtons, true,
       [](Integer W, Integer H, Integer TH, Integer) {
         return TRect{0, H - TH, W, H};
       }},
      {tpBottom, pcatTabsBase, true,
       [](Integer W, Integer H, Integer TH, Integer BH) {
         return TRect{0, H - TH - BH, W, H - TH};
       }},
  };
  for (const TyAreaRow& R : Rows) {
    // One control serves for all rows, so each row sets both the position and the border and does
    // not rely on what the row before left behind.
    Control->setTabPosition(R.Position);
    Control->setBorderVisible(R.Border);
    const Integer TH = Control->getTabsHeight(), BH = Control->getTabsBaseHeight();
    // The expected rectangles are computed from the control's own heights. These two checks tie
    // the heights to their rule first; otherwise a wrong height would shift both sides of the
    // comparison alike.
    EXPECT_EQ(TH, Control->getCanvasCharHeight() + 12);
    EXPECT_EQ(BH, 4);
    EXPECT_EQ(Control->getArea(R.Area), R.Expected(W, H, TH, BH)) << R.Position << " " << R.Area << " " << R.Border;
  }
  // Tabs at the bottom lie at the bottom; the page follows the page client.
  EXPECT_EQ(Control->getPages(0)->getArea(patTab).Bottom, H);
  // The last row left the tabs at the bottom and the border visible, and the checks from here on
  // build on that state.
  EXPECT_EQ(Control->getPages(0)->BoundsRect(), Control->getArea(pcatPageClient));
  Control->setBorderVisible(false);
  EXPECT_EQ(Control->getAreaWidth(pcatPageClient), W);
  Control->setBorderVisible(true);
  // The border costs 1 px on the left and 1 px on the right: 398 of 400.
  EXPECT_EQ(Control->getAreaWidth(pcatPageClient), W - 2);
  Control->setTabsVisible(false);
  EXPECT_EQ(Control->getTabsHeight(), 0);
  // Hiding the tabs takes the base away as well. If its 4 px stayed, the page would end at 196 and
  // not at 200.
  EXPECT_EQ(Control->getArea(pcatPage), (TRect{0, 0, W, H}));
}

TEST_F(PageControl, TabWidthsCaptionMeasureAndHiddenPages) {
  TPageW* One = Page(u"Alone");
  // This form is on a 96 DPI screen, where scaling changes nothing, so the renderer's size and the
  // plain constants can be used as they are.
  const Integer Cw = WindowRenderer()->GetCloseButtonSize().cx;
  // One page: the whole caption.
  EXPECT_EQ(One->getAreaWidth(patTab), 2 + (2 + TextWidth(One, u"Alone") + 2) + 2);
  Control->setTabsCloseable(true);
  EXPECT_EQ(One->getAreaWidth(patTabCloseButton), 2 + Cw + 2);
  // The width is built from the inside out: the text with 2 px on each side, the close button with
  // 2 px on each side, then 2 px at each end of the tab. A 30 px caption and a 14 px button give 2
  // + 34 + 18 + 2 = 56.
  EXPECT_EQ(One->getAreaWidth(patTab), 2 + (2 + TextWidth(One, u"Alone") + 2) + (2 + Cw + 2) + 2);
  Control->setTabsCloseable(false);
  const String Long(41, u'W');
  One->setCaptionW(Long);
  EXPECT_EQ(One->getAreaWidth(patTabText), 2 + TextWidth(One, Long) + 2) << "one page: all 41 characters";
  // The first page's caption is not touched here. Its measured text gets shorter only because the
  // control now has a second page, so the measure of one tab depends on the others being there.
  TPageW* Two = Page(u"Two");
  EXPECT_EQ(One->getAreaWidth(patTabText), 2 + TextWidth(One, String(40, u'W')) + 2) << "two pages: 40 characters";
  // The text rectangle lies inside the tab, 4 px in from the measure.
  const TRect T = One->getArea(patTab), X = One->getArea(patTabText);
  // The 4 px are the tab's own 2 px at its end plus the 2 px margin of the text.
  EXPECT_EQ(X.Left, T.Left + 4);
  // The measured width includes both text margins and the rectangle does not: a measure of 34
  // gives a rectangle 30 px wide.
  EXPECT_EQ(X.Right, X.Left + One->getAreaWidth(patTabText) - 4);
  // Tabs follow each other with 1 px between them.
  EXPECT_EQ(Two->getArea(patTab).Left, T.Right + 1);
  // A hidden page takes no room but counts 4 px in the total.
  TPageW* Three = Page(u"Three");
  Three->SetVisible(false);
  EXPECT_EQ(Three->getAreaWidth(patTab), 4);
  // The 1 px gaps between tabs are not part of the total. Tabs of 50 and 30 px with one hidden
  // page give 84, whatever the gaps add on screen.
  EXPECT_EQ(Control->getTotalTabWidth(), One->getAreaWidth(patTab) + Two->getAreaWidth(patTab) + 4);
  EXPECT_EQ(Three->getArea(patTab).Left, Three->getArea(patTab).Right);
  // Three has the highest index but is hidden, so the search has to go back past it to Two.
  EXPECT_EQ(Control->getLastVisiblePage(), Two);
  EXPECT_EQ(Control->getVisiblePageCount(), 2);
}

// This test needs a form of its own, because the fixture's form lies on the other screen. Being a
// local, it is destroyed with its control and page before TearDown runs.
TEST_F(PageControl, TabWidthsAt144DPI) {
  TyForm Big(nullptr);
  Big.SetBounds(1100, 10, 600, 300);  // on the 144 DPI screen
  auto* C = new TPageControlW(&Big);
  C->SetParent(&Big);
  C->SetBounds(0, 0, 500, 200);
  Big.Show();
  C->setTabsCloseable(true);
  auto* P = new TPageW(&Big);
  P->setCaptionW(u"Scaled");
  P->SetParent(C);
  const Integer Cw = WindowRenderer()->GetCloseButtonSize().cx;
  // 2 px at 96 DPI become 2 * 144 / 96 = 3, the constant used in the sums below.
  EXPECT_EQ(C->AdjustDPIValue(2), 3);
  EXPECT_EQ(P->getAreaWidth(patTabCloseButton), 3 + C->AdjustDPIValue(Cw) + 3);
  // Each part is scaled by itself and then added. A caption measured at 45 px and a 14 px button,
  // scaled to 21, give 3 + 51 + 27 + 3 = 84.
  EXPECT_EQ(P->getAreaWidth(patTab), 3 + (3 + TextWidth(P, u"Scaled") + 3) + P->getAreaWidth(patTabCloseButton) + 3);
  // The base height goes through the font scaling and not through AdjustDPIValue, so the expected
  // value has to be built with the same function.
  EXPECT_EQ(C->getTabsBaseHeight(), C->AdjustDPIFontHeight(4));
  // A scroll button is as wide as the scaled close button, without the margins that the close
  // button has inside a tab.
  EXPECT_EQ(C->getScrollButtonWidth(), C->AdjustDPIValue(Cw));
}

TEST_F(PageControl, ScrollingLayoutAndHitTests) {
  Control->setTabsScrollable(true);
  // Twelve captions of this length are more than 400 px can hold. The ASSERT below stops the test
  // if they are not, since without scroll buttons the rest would check nothing.
  for (int I = 0; I < 12; ++I) Page(u"Document " + String(1, static_cast<Char>(u'A' + I)));
  ASSERT_TRUE(Control->getScrollButtonsVisible());
  const Integer SW = Control->getScrollButtonWidth();
  // Each scroll button takes its width plus 1 px from the strip. A width of 14 leaves the strip
  // from 15 to 385, which is 370 px.
  EXPECT_EQ(Control->getArea(pcatTabs).Left, SW + 1);
  EXPECT_EQ(Control->getArea(pcatTabs).Right, 400 - SW - 1);
  EXPECT_EQ(Control->getAreaWidth(pcatTabs), 400 - 2 * (SW + 1));
  EXPECT_EQ(Control->getPageOffset(), 0);
  // At offset 0 nothing lies to the left, so only the right button has work to do.
  EXPECT_FALSE(Control->getScrollButtons(btLeftScrollButton)->getIsEnabled());
  EXPECT_TRUE(Control->getScrollButtons(btRightScrollButton)->getIsEnabled());
  // Activating a partly hidden tab scrolls just enough to show it.
  TPageW* Last = Control->getLastDisplayedPage();
  ASSERT_NE(Last, nullptr);
  // getIsDisplayed(true) gives 1 for a tab that is cut and 0 for one that is wholly visible. The
  // steps below need a cut tab, hence the ASSERT.
  ASSERT_EQ(Last->getIsDisplayed(true), 1) << "the last displayed tab is cut";
  Control->setActivePage(Last);
  // Equal right edges show that the strip moved only as far as needed: one pixel less would still
  // cut the tab, one more would leave a space behind it.
  EXPECT_EQ(Last->getArea(patTab).Right, Control->getArea(pcatTabs).Right);
  EXPECT_EQ(Last->getIsDisplayed(true), 0);
  // Offsets are clipped: below 0 and beyond the last tab.
  Control->setPageOffset(-5);
  EXPECT_EQ(Control->getPageOffset(), 0);
  Control->setPageOffset(100000);
  // The far too large offset is cut to the one at which page 11, the last, ends exactly at the
  // strip's right edge.
  EXPECT_EQ(Control->getPages(11)->getArea(patTab).Right, Control->getArea(pcatTabs).Right);
  // A resize puts the active tab at the strip's right end.
  Control->setActivePageIndex(5);
  Control->SetBounds(0, 0, 420, 200);
  EXPECT_EQ(Control->getPages(5)->getArea(patTab).Right, Control->getArea(pcatTabs).Right);
  // Hit tests: scroll buttons first, then the tabs of the displayed range.
  const TRect L = Control->getScrollButtons(btLeftScrollButton)->getRect();
  const TRect R = Control->getScrollButtons(btRightScrollButton)->getRect();
  // The rectangles are read after the resize, because the right button moves with the control's
  // edge and the tabs with the offset.
  const TRect Tab5 = Control->getPages(5)->getArea(patTab);
  // Page is -1 where no tab may be found, and Type is compared only where Scroll is true.
  struct Row {
    Integer X, Y;
    bool Scroll;
    TScrollButtontype Type;
    Integer Page;
  };
  // The points sit on the edges: Right and Bottom no longer belong to a tab, so Right - 1 hits and
  // Right misses. Over a scroll button FindPage has to miss as well, or a click there would also
  // count for a tab.
  const std::vector<Row> Rows = {{L.Left + 1, 2, true, btLeftScrollButton, -1},
                                 {R.Right - 1, 2, true, btRightScrollButton, -1},
                                 {Tab5.Left, 2, false, btLeftScrollButton, 5},
                                 {Tab5.Right - 1, Tab5.Bottom - 1, false, btLeftScrollButton, 5},
                                 {Tab5.Right, 2, false, btLeftScrollButton, -1},  // the 1 px gap
                                 {Tab5.Left + 1, Tab5.Bottom, false, btLeftScrollButton, -1}};
  for (const Row& W : Rows) {
    // T starts as the right button, so finding the left one proves that the call wrote its result.
    // Both variables are fresh for each row, so nothing carries over from the row before.
    TScrollButtontype T = btRightScrollButton;
    Integer I = -1;
    EXPECT_EQ(Control->FindScrollButton(W.X, W.Y, T), W.Scroll) << W.X << "," << W.Y;
    if (W.Scroll) {
      EXPECT_EQ(T, W.Type);
    }
    EXPECT_EQ(Control->FindPage(W.X, W.Y, I), W.Page != -1) << W.X << "," << W.Y;
    if (W.Page != -1) {
      EXPECT_EQ(I, W.Page);
    }
  }
  // Without scrolling the offset stays and tabs are cut; no buttons.
  Control->setTabsScrollable(false);
  EXPECT_FALSE(Control->getScrollButtonsVisible());
  EXPECT_EQ(Control->getArea(pcatTabs).Left, 0);
}

TEST_F(PageControl, HeldScrollButtonRepeatsAfter500ThenEvery100ms) {
  Control->setTabsScrollable(true);
  // Thirty tabs leave room for several steps before the end of the strip would stop the offset
  // from growing. The letters start again after z, which does no harm because no page is looked up
  // by its caption.
  for (int I = 0; I < 30; ++I) Page(u"Tab " + String(1, static_cast<Char>(u'a' + I % 26)));
  const TRect R = Control->getScrollButtons(btRightScrollButton)->getRect();
  const TPoint At{R.Left + 2, R.Top + 2};
  std::vector<Integer> Offsets;
  // The move comes before the press so that the cursor is over the button from the start, as it is
  // with a real mouse, and stays there while the button is held.
  Mouse(2, 0, At);
  Mouse(0, 1, At);
  Offsets.push_back(Control->getPageOffset());
  EXPECT_GT(Offsets.back(), 0) << "one step at once";
  // Splitting each wait into all but one millisecond and the last one pins the exact moment.
  // Counted from the press, the steps come at 0, 500, 600 and 700 ms.
  AdvanceVirtualClock(499);
  EXPECT_EQ(Control->getPageOffset(), Offsets.back()) << "nothing before 500 ms";
  AdvanceVirtualClock(1);
  EXPECT_GT(Control->getPageOffset(), Offsets.back()) << "the second step at 500 ms";
  Offsets.push_back(Control->getPageOffset());
  AdvanceVirtualClock(99);
  EXPECT_EQ(Control->getPageOffset(), Offsets.back());
  AdvanceVirtualClock(1);
  EXPECT_GT(Control->getPageOffset(), Offsets.back()) << "then every 100 ms";
  Offsets.push_back(Control->getPageOffset());
  AdvanceVirtualClock(100);
  EXPECT_GT(Control->getPageOffset(), Offsets.back());
  Mouse(1, 1, At);
  const Integer Released = Control->getPageOffset();
  // A timer still running would make ten more steps in this time.
  AdvanceVirtualClock(1000);
  EXPECT_EQ(Control->getPageOffset(), Released) << "the release ends the repetition";
  // The timer has to be gone altogether, not merely idle, so the count covers what an unchanged
  // offset cannot show.
  EXPECT_EQ(ActiveTimerCount(), 0);
}

TEST_F(PageControl, MovesWithinAndBetweenControls) {
  TPageW* A = Page(u"A");
  Page(u"B");
  TPageW* C = Page(u"C");
  std::vector<TPageW*> Moved;
  Control->OnMovePage = [&](TWinControl*, TPageW* P) { Moved.push_back(P); };
  // The index names a place in the order before the move. In A, B, C the place 2 is in front of C;
  // once A is taken out of its old place it ends up at index 1.
  Control->MovePage(A, New<CyPageIndex_LOCAL_>(2));
  EXPECT_EQ(Captions(), (std::vector<String>{u"B", u"A", u"C"}));
  EXPECT_EQ(Control->getActivePage(), A);
  Control->MovePage(C, New<CyPageIndex_LOCAL_>(0));
  EXPECT_EQ(Captions(), (std::vector<String>{u"C", u"B", u"A"}));
  EXPECT_EQ(Control->getActivePage(), C);
  // Each move inside the control raises one event, in the order of the moves, and makes the moved
  // page the active one.
  EXPECT_EQ(Moved, (std::vector<TPageW*>{A, C}));
  // Into another control at a position: no move event there.
  auto* Other = new TPageControlW(Form.get());
  Other->SetParent(Form.get());
  Other->SetBounds(0, 210, 400, 80);
  Page(u"X", Other);
  Page(u"Y", Other);
  bool OtherMoved = false;
  Other->OnMovePage = [&](TWinControl*, TPageW*) { OtherMoved = true; };
  // The call goes to the control that receives the page. C was the active page of the first
  // control, which therefore has to choose another one.
  Other->MovePage(C, New<CyPageIndex_LOCAL_>(1));
  EXPECT_EQ(Captions(Other), (std::vector<String>{u"X", u"C", u"Y"}));
  EXPECT_EQ(Other->getActivePage(), C);
  EXPECT_EQ(Captions(), (std::vector<String>{u"B", u"A"}));
  EXPECT_NE(Control->getActivePage(), nullptr) << "the source shows its following page";
  EXPECT_FALSE(OtherMoved);
  // -1 leaves a page from another control at the end.
  Other->MovePage(A, New<CyPageIndex_LOCAL_>(-1));
  EXPECT_EQ(Captions(Other).back(), u"A");
  // A global position names the page at its local index.
  CyPageIndex_GLOBAL_ G(Other, New<CyPageIndex_LOCAL_>(1));
  EXPECT_EQ(G.getPageW(), C);
  // Other now holds X, C, Y and A, so index 9 is beyond its end and gives no page instead of
  // failing.
  EXPECT_EQ(CyPageIndex_GLOBAL_(Other, New<CyPageIndex_LOCAL_>(9)).getPageW(), nullptr);
}

TEST_F(PageControl, CtrlTabAndCtrlF6WrapOverVisiblePages) {
  TPageW* A = Page(u"A");
  TPageW* B = Page(u"B");
  TPageW* Hidden = Page(u"H");
  TPageW* C = Page(u"C");
  // The hidden page stands between B and C, so a step forward from B has to pass over it.
  Hidden->SetVisible(false);
  Control->setActivePage(A);
  // The key goes to whichever page is active at the time of the call, since each successful key
  // changes it. Hit starts as false, so a true result comes from the handler.
  auto Key = [&](WORD K, TShiftState S) {
    bool Hit = false;
    Control->getActivePage()->ChildKeyEvent(K, S, Hit);
    return Hit;
  };
  EXPECT_TRUE(Key(VK_TAB, ssCtrl | ssShift));
  EXPECT_EQ(Control->getActivePage(), C) << "Ctrl+Shift+Tab on the first wraps to the last";
  EXPECT_TRUE(Key(VK_F6, ssCtrl));
  EXPECT_EQ(Control->getActivePage(), A) << "Ctrl+F6 on the last wraps to the first, skipping the hidden";
  EXPECT_TRUE(Key(VK_TAB, ssCtrl));
  EXPECT_EQ(Control->getActivePage(), B);
  EXPECT_TRUE(Key(VK_TAB, ssCtrl));
  EXPECT_EQ(Control->getActivePage(), C) << "the hidden page is skipped";
  EXPECT_FALSE(Key(VK_TAB, 0)) << "Tab alone is left alone";
  EXPECT_FALSE(Key('A', ssCtrl));
  // The only visible page stays active.
  A->SetVisible(false);
  B->SetVisible(false);
  // The key is still taken although there is no other page to go to, so its result says only that
  // it was handled. Whether a step is possible is what CanSelectNextVisiblePage answers.
  EXPECT_TRUE(Key(VK_TAB, ssCtrl));
  EXPECT_EQ(Control->getActivePage(), C);
  EXPECT_FALSE(Control->CanSelectNextVisiblePage(true));
}

TEST_F(PageControl, HistoryStepsAreNotRecordedAndRemovedPagesLeaveIt) {
  TPageW* A = Page(u"A");
  TPageW* B = Page(u"B");
  TPageW* C = Page(u"C");
  for (TPageW* P : {A, B, C}) Control->setActivePage(P);
  EXPECT_EQ(Control->getPageHistoryCount(), 3);
  Control->SelectPrevPageInHistory();
  EXPECT_EQ(Control->getActivePage(), B);
  // If the step from C to B had been recorded as a new activation, C would now be the nearest
  // previous page and this step would return to it.
  Control->SelectPrevPageInHistory();
  EXPECT_EQ(Control->getActivePage(), A) << "the first step was not recorded, so the second goes further";
  EXPECT_FALSE(Control->CanSelectPrevPageInHistory());
  Control->SelectNextPageInHistory();
  EXPECT_EQ(Control->getActivePage(), B);
  // The control's history gives page indexes where CyPageHistory gives GUIDs: entry 0 is the
  // active page B, which has index 1.
  EXPECT_EQ(Control->getPageHistory(0), 1);
  // Deleting a page directly must also take it out of the history, or an entry would be left that
  // leads to no page.
  delete C;
  EXPECT_EQ(Control->getPageHistoryCount(), 2);
  for (Integer I = 0; I < Control->getPageHistoryCount(); ++I) EXPECT_GE(Control->getPageHistory(I), 0);
}

TEST_F(PageControl, ClicksOnTabsCloseButtonsAndTheMiddleButton) {
  TPageW* A = Page(u"Alpha");
  TPageW* B = Page(u"Beta");
  std::vector<TPageW*> Close;
  Control->OnClosePageRequest = [&](TWinControl*, TPageW* P) { Close.push_back(P); };
  // The middle is worked out from the rectangle at the moment of use, because tabs get wider once
  // they have close buttons.
  auto Mid = [](const TRect& R) { return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; };
  Mouse(0, 1, Mid(B->getArea(patTab)));
  Mouse(1, 1, Mid(B->getArea(patTab)));
  EXPECT_EQ(Control->getActivePage(), B);
  // The middle button closes even without close buttons.
  Mouse(0, 4, Mid(A->getArea(patTab)));
  // The press alone already activates the tab, and the close request follows with the release
  // below.
  EXPECT_EQ(Control->getActivePage(), A);
  Mouse(1, 4, Mid(A->getArea(patTab)));
  EXPECT_EQ(Close, (std::vector<TPageW*>{A}));
  // A close button pressed and released outside requests nothing.
  Control->setTabsCloseable(true);
  Close.clear();
  // This is measured after the close buttons were switched on. B keeps its place while the buttons
  // stay on, so the same point serves for both clicks.
  const TPoint Button = Mid(B->getArea(patTabCloseButton));
  Mouse(0, 1, Button);
  // While the button is held the control remembers the page by index, here 1 for B. The release
  // sets it back to -1 wherever it happens.
  EXPECT_EQ(Control->CapturedPageIndex(), 1);
  EXPECT_EQ(Control->getActivePage(), A) << "the press on a close button activates nothing";
  // At a height of 150 the point is well below the tabs, on the page area.
  Mouse(2, 0, TPoint{5, 150});
  Mouse(1, 1, TPoint{5, 150});
  EXPECT_EQ(Control->CapturedPageIndex(), -1);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_TRUE(Close.empty());
  // Pressed and released inside (a click of its own, not a double click):
  // the request.
  AdvanceVirtualClock(2000);
  Mouse(0, 1, Button);
  EXPECT_EQ(Control->CapturedPageIndex(), 1);
  Mouse(1, 1, Button);
  // The control only asks: B still exists after the request, and whoever handles the event decides
  // what happens to the page.
  EXPECT_EQ(Close, (std::vector<TPageW*>{B}));
  // Removing the last pages leaves no active page and no focus holder.
  delete A;
  delete B;
  EXPECT_EQ(Control->getActivePage(), nullptr);
  Integer I = -1;
  EXPECT_FALSE(Control->FindPage(10, 5, I));
}

struct TyPaintTarget {
  // Members are initialised in the order of their declaration, so DC has to stay declared before
  // Bitmap, which is created from it.
  TyPaintTarget(Integer W, Integer H) : DC(CreateCompatibleDC(nullptr)), Bitmap(CreateCompatibleBitmap(DC, W, H)) {
    Old = SelectObject(DC, Bitmap);
  }
  ~TyPaintTarget() {
    // A bitmap cannot be deleted while it is selected into a device context, so the old object
    // goes back in first.
    SelectObject(DC, Old);
    DeleteObject(Bitmap);
    DeleteDC(DC);
  }
  // WM_PRINTCLIENT makes the control draw its client area into the given context, so pixels can be
  // read without a look at the screen.
  void Paint(TWinControl* C) { C->Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(DC), 0); }
  COLORREF Pixel(Integer X, Integer Y) { return GetPixel(DC, X, Y); }
  HDC DC;
  HBITMAP Bitmap;
  HGDIOBJ Old;
};

TEST_F(PageControl, ColoursByStateLightAndDark) {
  TPageW* A = Page(u"Active");
  TPageW* B = Page(u"Other");
  Control->setActivePage(A);
  for (bool Dark : {false, true}) {
    SetThemeDarkMode(Dark);
    // The palette is fetched again after each change of mode, so the expected colours belong to
    // the look being painted.
    const TyThemePalette& P = ThemePalette();
    for (bool Focused : {false, true}) {
      Control->setActive(Focused);
      // A new surface for each combination makes sure that no pixel of the pass before can satisfy
      // a check.
      TyPaintTarget T(400, 200);
      T.Paint(Control);
      const TRect TA = A->getArea(patTab), TB = B->getArea(patTab);
      // The row is 2 px above the lower end of the tabs, away from the softened corners at the
      // top. The column Left + 2 is still in front of the text, which starts 4 px in.
      const Integer Y = Control->getTabsHeight() - 2;
      EXPECT_EQ(T.Pixel(TA.Left + 2, Y), ColorToRGB(Focused ? P[52] : P[53])) << Dark << Focused;
      EXPECT_EQ(T.Pixel(TB.Right - 3, Y), ColorToRGB(Focused ? P[54] : P[56])) << Dark << Focused;
      EXPECT_EQ(T.Pixel(5, Control->getTabsHeight() + 1), ColorToRGB(Focused ? P[52] : P[53])) << "base line";
      // Two short captions leave the right end of the 400 px strip empty, so the last column shows
      // the background.
      EXPECT_EQ(T.Pixel(399, 2), ColorToRGB(P[66])) << "behind the tabs";
      // The softened corner blends toward the background.
      EXPECT_NE(T.Pixel(TA.Left, 0), ColorToRGB(Focused ? P[52] : P[53]));
    }
  }
  // No visible page: entry 92 and, on request, the base line.
  A->SetVisible(false);
  B->SetVisible(false);
  Control->setBackgroundLineVisible(true);
  Control->setActive(true);
  TyPaintTarget T(400, 200);
  T.Paint(Control);
  // The loop ended in dark mode, so both colours below come from the dark palette. The line uses
  // entry 52 because the control was set active just before.
  EXPECT_EQ(T.Pixel(200, 100), ColorToRGB(ThemePalette()[92]));
  EXPECT_EQ(T.Pixel(200, Control->getTabsHeight() + 1), ColorToRGB(ThemePalette()[52]));
}

// All events with a position lie at height 5, inside the tab strip, so only X decides which marker
// is meant.
struct TyDragEvents {
  static Ref<IyDragDropEvent> Enter(Integer X) {
    return New<CyDragEnterURLsEvent>(daCopy, X, 5, TyArrayOfString{u"file:///tmp/a.xml"});
  }
  static Ref<IyDragDropEvent> Over(Integer X) {
    return New<CyDragOverURLsEvent>(daCopy, X, 5, TyArrayOfString{u"file:///tmp/a.xml"});
  }
  static Ref<IyDragDropEvent> Drop(Integer X) {
    return New<CyDropURLsEvent>(daCopy, X, 5, TyArrayOfString{u"file:///tmp/a.xml"});
  }
  static Ref<IyDragDropEvent> Leave() { return New<CyDragLeaveURLsEvent>(); }
};

TEST_F(PageControl, DropMarkersForOneAndThreePagesAndARefusedDrag) {
  bool Accept = true;
  // The start value -2 is no position, so the check after the drop cannot pass unless the handler
  // ran.
  Integer Dropped = -2;
  // The handler asks for the target position during the drop event itself. The markers still exist
  // then and are gone once the event has been dealt with.
  Control->OnDragDropEvent = [&](TWinControlW*, IyDragDropEvent* E, bool& A) {
    A = Accept;
    if (E->getEventType() == ddDropURLs) {
      auto* D = dynamic_cast<IyDropURLsEvent*>(E);
      Control->getPageDragDrop()->FindPage(D->getX(), D->getY(), Dropped);
    }
  };
  auto Send = [&](const Ref<IyDragDropEvent>& E) {
    bool A = true;
    Control->DropTargetDragDropEvent(nullptr, E.get(), A);
  };
  TPageW* P0 = Page(u"Only");
  const TRect T0 = P0->getArea(patTab);
  Send(TyDragEvents::Enter(T0.Left));
  ASSERT_TRUE(Control->getPageDragDrop());
  // With one page the markers stand 3 px inside each end. The right one is 1 px further in because
  // Right lies just outside the tab: a tab from 0 to 50 gives 3 and 46.
  EXPECT_EQ(Control->getPageDragDrop()->getMarkers(), (std::vector<Integer>{T0.Left + 3, T0.Right - 3 - 1}));
  Integer I = -1;
  const Integer Middle = (T0.Left + T0.Right) / 2;
  // The tab's middle divides the two places: left of it the page goes in front (0), right of it
  // behind (1). The 2 px keep the points clear of the dividing line itself.
  Control->getPageDragDrop()->FindPage(Middle - 2, 5, I);
  EXPECT_EQ(I, 0);
  Control->getPageDragDrop()->FindPage(Middle + 2, 5, I);
  EXPECT_EQ(I, 1);
  Send(TyDragEvents::Over(T0.Right));
  EXPECT_EQ(Control->getPageDragDrop()->getActiveMarker(), 1);
  // A refused drag-over keeps the marker shown before.
  Accept = false;
  // This point would choose marker 0 if the drag were accepted, so a result of 1 shows that the
  // refusal kept the old marker.
  Send(TyDragEvents::Over(T0.Left));
  EXPECT_EQ(Control->getPageDragDrop()->getActiveMarker(), 1);
  // While the markers exist no tab is hot.
  Mouse(2, 0, TPoint{Middle, 5});
  EXPECT_FALSE(P0->getIsHotPage());
  Send(TyDragEvents::Leave());
  EXPECT_FALSE(Control->getPageDragDrop()) << "leaving removes the markers";
  // No mouse event was sent since the leave. The tab is hot again because the cursor still rests
  // over it, so leaving has to bring the hot state up to date.
  EXPECT_TRUE(P0->getIsHotPage());

  // Three displayed pages from index 4.
  Accept = true;
  Control->setTabsScrollable(true);
  for (int K = 1; K < 12; ++K) Page(u"Page " + String(1, static_cast<Char>(u'A' + K)));
  // A strip as wide as tabs 4 to 6, scrolled to tab 4.
  const Integer Span = Control->getPages(6)->getArea(patTab).Right - Control->getPages(4)->getArea(patTab).Left;
  // The width is the two scroll buttons with 1 px each plus the three tabs with their gaps.
  // Buttons of 14 px and tabs spanning 200 px give 230.
  Control->SetBounds(0, 0, 2 * (Control->getScrollButtonWidth() + 1) + Span, 200);
  // The resize may have changed the offset, so the new one is the current offset plus the distance
  // of tab 4 from the strip's left end, not a value worked out beforehand.
  Control->setPageOffset(Control->getPageOffset() + Control->getPages(4)->getArea(patTab).Left -
                         Control->getArea(pcatTabs).Left);
  ASSERT_EQ(Control->getFirstDisplayedPage()->getPageIndex(), 4);
  ASSERT_EQ(Control->getLastDisplayedPage()->getPageIndex(), 6);
  const Integer L = Control->getLastDisplayedPage()->getPageIndex();
  Send(TyDragEvents::Enter(0));
  const auto& M = Control->getPageDragDrop()->getMarkers();
  // Three tabs have four places to drop: before 4, between 4 and 5, between 5 and 6, and after 6,
  // so 6 - 4 + 2. M refers into an object that the drop removes and must not be read after it.
  ASSERT_EQ(static_cast<Integer>(M.size()), L - 4 + 2);
  EXPECT_EQ(M[1], (Control->getPages(4)->getArea(patTab).Right + Control->getPages(5)->getArea(patTab).Left) / 2);
  // Marker 2 is the gap between tabs 5 and 6. Counted from the first displayed page that is 4 + 2,
  // so the dropped page goes in at index 6.
  Send(TyDragEvents::Drop(M[2] + 1));
  EXPECT_EQ(Dropped, 6) << "just right of the second gap";
  EXPECT_FALSE(Control->getPageDragDrop());

  // Tabs hidden: no markers, nothing painted, the drop appends.
  Control->setTabsVisible(false);
  Send(TyDragEvents::Enter(10));
  EXPECT_TRUE(Control->getPageDragDrop()->getMarkers().empty());
  Control->getPageDragDrop()->FindPage(10, 5, I);
  // Without markers the position is the page count, which means behind the last page.
  EXPECT_EQ(I, Control->getPageCount());
  Send(TyDragEvents::Leave());
  // A strip too narrow for any tab: pages, but no displayed tab.
  Control->setTabsVisible(true);
  // The control is now narrower than its two scroll buttons together, so no width is left for the
  // strip although the pages are still there.
  Control->SetBounds(0, 0, Control->getScrollButtonWidth(), 200);
  ASSERT_EQ(Control->getFirstDisplayedPage(), nullptr);
  Send(TyDragEvents::Enter(10));
  EXPECT_TRUE(Control->getPageDragDrop()->getMarkers().empty());
  Control->getPageDragDrop()->FindPage(10, 5, I);
  EXPECT_EQ(I, Control->getPageCount());
  Send(TyDragEvents::Leave());
}

TEST_F(PageControl, ClassesAreRegisteredWithTheirProperties) {
  const TClass C = FindClass(u"TPageControlW");
  ASSERT_NE(C, nullptr);
  const TyPropInfo* Scroll = FindPropInfo(C, u"TabsScrollable");
  ASSERT_NE(Scroll, nullptr);
  // The value is given as text and read back through the ordinary getter, which shows that the
  // property reaches the control's real state.
  Scroll->Set(Control, u"True");
  EXPECT_TRUE(Control->getTabsScrollable());
  EXPECT_EQ(FindPropInfo(C, u"TabPosition")->Get(Control), u"tpTop");
  const TClass P = FindClass(u"TPageW");
  ASSERT_NE(P, nullptr);
  TPageW* Page1 = Page(u"Named");
  EXPECT_EQ(FindPropInfo(P, u"CaptionW")->Get(Page1), u"Named");
  FindPropInfo(P, u"ImageIndex")->Set(Page1, u"-1");
  EXPECT_EQ(Page1->getImageIndex(), -1);
  // A GUID in its braced text form has 32 hexadecimal digits, 4 hyphens and 2 braces.
  EXPECT_EQ(Page1->getGUID().size(), 38u);
  // The GUIDs are the keys of the page history, so two pages with the same one would be taken for
  // a single page.
  EXPECT_NE(Page1->getGUID(), Page(u"Other")->getGUID());
}

}  // namespace
