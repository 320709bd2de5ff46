// A 30-page scrolling page control and a breadcrumb bar on a real X server
// with a window manager: clicks on tabs, Ctrl+Tab, a middle click, a held
// scroll button and a click on a breadcrumb level, sent through the server
// (xdotool); a file URL dragged onto the strip (the scripted drag loop),
// its marker on the screen and the drop at it; screenshots in the light and
// the dark look and of the marker are kept (PageDisplay-*.ppm in the
// working folder) for people to look at.
#include <gtest/gtest.h>

#include <atomic>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <thread>

#include "Controls/ClipData_y.h"
#include "Controls/DragDrop_y.h"
#include "Controls/Form_y.h"
#include "Controls/Widgets/BreadCrumbs_y.h"
#include "Controls/Widgets/PageControlW_y.h"
#include "DisplayInput.h"
#include "DisplayServer.h"
#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/WindowInternal_y.h"
#include "Support/ProgramDriver.h"
#include "Support/ScriptedDrag.h"
#include "Support/TempFolder.h"

namespace {

using namespace std::chrono_literals;

class PageDisplay : public TyWindowManagerSuite<PageDisplay> {
 protected:
  void SetUp() override {
    if (DisplayName().empty()) GTEST_SKIP() << "no Xvfb";
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "no xdotool";
    Form = std::make_unique<TyForm>(nullptr);
    Form->SetBorderStyle(bsNoneForm);
    Form->SetBounds(100, 100, 640, 360);
    Bar = new TyBreadCrumbs(Form.get());
    Bar->SetParent(Form.get());
    Bar->SetBounds(0, 0, 640, 0);
    Pages = new TPageControlW(Form.get());
    Pages->SetParent(Form.get());
    Pages->SetBounds(0, 40, 640, 320);
    Pages->setTabsScrollable(true);
    Pages->setTabsCloseable(true);
    for (int I = 0; I < 30; ++I) {
      auto* P = new TPageW(Form.get());
      P->setCaptionW(u"Document " + String(1, static_cast<Char>(u'A' + I % 26)) + (I >= 26 ? u"2" : u""));
      P->SetParent(Pages);
      // A focusable child, so keys reach the page.
      auto* Field = new TWinControlW(Form.get());
      Field->SetParent(P);
      Field->SetBounds(40, 40, 120, 24);
      Field->SetTabStop(true);
    }
    Pages->OnClosePageRequest = [this](TWinControl*, TPageW* P) { Closed.push_back(P->getCaptionW()); };
    Bar->Add(u"server/", New<CyURL>(u"ftp://example.org/"));
    Bar->Add(u"docs", New<CyURL>(u"ftp://example.org/docs/"));
    Bar->Add(u"xml", New<CyURL>(u"ftp://example.org/docs/xml/"));
    Bar->setOnSelect([this](TWinControl*, const String& Name, const Ref<IyURL>&) { Selected.push_back(Name); });
    ASSERT_TRUE(ShowAndActivate(*Form));
    Pages->SetFocus();
  }
  void TearDown() override {
    SetThemeDarkMode(false);
    Form.reset();
  }
  std::vector<std::string> MoveTo(TWinControl* C, TPoint Client) {
    const TPoint P = C->ClientToScreen(Client);
    return {"mousemove", "--sync", std::to_string(P.X), std::to_string(P.Y)};
  }
  static TPoint Mid(const TRect& R) { return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }
  void Shot(const std::string& Name) {
    RedrawWindow(Form->Handle(), nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    LoopFor([] { return false; }, 1);
    QGuiApplication::primaryScreen()->grabWindow(0).toImage().save(QString::fromStdString(Name), "PPM");
  }

  std::unique_ptr<TyForm> Form;
  TPageControlW* Pages = nullptr;
  TyBreadCrumbs* Bar = nullptr;
  std::vector<String> Closed, Selected;
};

TEST_F(PageDisplay, TabsKeysScrollingAndBreadcrumbs) {
  ASSERT_TRUE(Pages->getScrollButtonsVisible());
  // A click on the third tab, then Ctrl+Tab.
  TyInputScript Click({MoveTo(Pages, Mid(Pages->getPages(2)->getArea(patTab))), {"click", "1"}});
  ASSERT_TRUE(LoopFor([&] { return Click.Done() && Pages->getActivePageIndex() == 2; }));
  TyInputScript Keys(std::vector<std::vector<std::string>>{{"key", "ctrl+Tab"}});
  ASSERT_TRUE(LoopFor([&] { return Keys.Done() && Pages->getActivePageIndex() == 3; }))
      << "Ctrl+Tab went to " << Pages->getActivePageIndex();
  // A middle click asks to close the tab under the mouse.
  TyInputScript Middle({MoveTo(Pages, Mid(Pages->getPages(1)->getArea(patTab))), {"click", "2"}});
  ASSERT_TRUE(LoopFor([&] { return Middle.Done() && !Closed.empty(); }));
  EXPECT_EQ(Closed.front(), Pages->getPages(1)->getCaptionW());
  // The right scroll button held for 800 ms steps more than once.
  const TRect Right = Pages->getScrollButtons(btRightScrollButton)->getRect();
  Integer Steps = 0, Last = Pages->getPageOffset();
  TyInputScript Hold({MoveTo(Pages, Mid(Right)), {"mousedown", "1"}, {"sleep", "900"}, {"mouseup", "1"}});
  ASSERT_TRUE(LoopFor([&] {
    if (Pages->getPageOffset() != Last) ++Steps, Last = Pages->getPageOffset();
    return Hold.Done();
  }));
  EXPECT_GE(Steps, 3) << "one at once, one at 500 ms, then every 100 ms";
  for (bool Dark : {false, true}) {
    SetThemeDarkMode(Dark);
    Shot(std::string("PageDisplay-") + (Dark ? "dark" : "light") + ".ppm");
  }
  SetThemeDarkMode(false);
  // A click on the first breadcrumb level.
  TyInputScript Crumb({MoveTo(Bar, Mid(Bar->NameRect(0))), {"click", "1"}});
  ASSERT_TRUE(LoopFor([&] { return Crumb.Done() && !Selected.empty(); }));
  EXPECT_EQ(Selected.front(), u"server/");
  EXPECT_EQ(Bar->getCount(), 0) << "no handler put the level back";
  EXPECT_EQ(Click.Failures() + Keys.Failures() + Middle.Failures() + Hold.Failures() + Crumb.Failures(), 0);
}

TEST_F(PageDisplay, AFileURLDraggedOntoTheStripShowsItsMarkerAndDropsAtIt) {
  std::vector<String> Dropped;
  Integer DropIndex = -1;
  Pages->setOnDragDropEvent([&](TWinControlW*, IyDragDropEvent* E, bool& Accept) {
    Accept = true;
    if (E->getEventType() != ddDropURLs) return;
    auto* Drop = dynamic_cast<IyDropURLsEvent*>(E);
    Dropped = Drop->getURLs();
    Pages->getPageDragDrop()->FindPage(Drop->getX(), Drop->getY(), DropIndex);
  });
  // The gap between the third and the fourth tab: the marker before page 3.
  const Integer Gap = (Pages->getPages(2)->getArea(patTab).Right + Pages->getPages(3)->getArea(patTab).Left) / 2;
  const Integer Y = Pages->getTabsHeight() / 2;
  auto ScreenOf = [this](TPoint P) { return static_cast<TWinControl*>(Pages)->ClientToScreen(P); };
  const TPoint OnGap = ScreenOf(TPoint{Gap + 1, Y});
  QRgb MarkerOnScreen = 0;
  Integer ActiveMarker = -1;
  TyScriptedDrag Drag;
  const HWND Strip = Pages->Handle();
  Drag.Steps = {{Strip, ScreenOf(Mid(Pages->getPages(0)->getArea(patTab)))},
                {Strip, OnGap},
                {Strip, OnGap, MK_LBUTTON, false,
                 [&] {
                   ActiveMarker = Pages->getPageDragDrop() ? Pages->getPageDragDrop()->getActiveMarker() : -1;
                   Shot("PageDisplay-drop-marker.ppm");
                   const TPoint At = ScreenOf(TPoint{Gap, Y});
                   MarkerOnScreen =
                       QGuiApplication::primaryScreen()->grabWindow(0, At.X, At.Y, 1, 1).toImage().pixel(0, 0);
                 }},
                {Strip, OnGap, 0}};
  Ref<IyClipData> Data = New<CyClipData>();
  Data->Add(u"/tmp/dragged document.xml");
  ASSERT_TRUE(RegisteredDropTarget(Strip)) << "the strip takes drops";
  const TyDragDropActionType Action = DoDragDropClipData(Data.get());
  EXPECT_EQ(ActiveMarker, 3) << "the marker at the gap before page 3";
  EXPECT_EQ(qRed(MarkerOnScreen), 0);
  EXPECT_EQ(qGreen(MarkerOnScreen), 204) << "the marker's fill on the screen";
  EXPECT_EQ(qBlue(MarkerOnScreen), 0);
  EXPECT_EQ(Action, daCopy);
  EXPECT_EQ(Dropped, std::vector<String>{u"file:///tmp/dragged%20document.xml"});
  EXPECT_EQ(DropIndex, 3) << "the drop lands at the marker";
  EXPECT_FALSE(Pages->getPageDragDrop()) << "the markers go with the drop";
}

}  // namespace
