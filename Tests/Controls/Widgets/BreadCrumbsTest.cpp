// The breadcrumb bar offscreen: layout, the cut of GoToLevel, a failing
// handler restoring the bar, the pointer over names, press and release.
#include <gtest/gtest.h>

#include "Controls/Form_y.h"
#include "Controls/Widgets/BreadCrumbs_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Input_y.h"
#include "System/Exceptions_y.h"

namespace {

class BreadCrumbs : public ::testing::Test {
 protected:
  void SetUp() override {
    UseVirtualClock(true);
    Form = std::make_unique<TyForm>(nullptr);
    Form->SetBounds(10, 10, 600, 200);
    Bar = new TyBreadCrumbs(Form.get());
    Bar->SetParent(Form.get());
    Bar->SetBounds(0, 0, 500, 5);
    Form->Show();
    for (const char16_t* N : {u"server/", u"a", u"b"}) Bar->Add(N, New<CyURL>(String(u"ftp://host/") + N));
  }
  void TearDown() override {
    Form.reset();
    UseVirtualClock(false);
  }
  void Mouse(Integer Kind, TPoint At) {
    SetInputCursorPos(Bar->TWinControl::ClientToScreen(At));
    InjectMouse(Bar, Kind, Kind == 2 ? 0 : 1, At);
    SetInputCursorPos(Bar->TWinControl::ClientToScreen(At));
  }
  static TPoint Mid(const TRect& R) { return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }
  std::unique_ptr<TyForm> Form;
  TyBreadCrumbs* Bar = nullptr;
};

TEST_F(BreadCrumbs, LayoutAndHeight) {
  EXPECT_EQ(Bar->Height(), Bar->getCanvasCharHeight() + 8);
  EXPECT_EQ(Bar->NameRect(0).Left, 5 - 1 - 1);
  EXPECT_EQ(Bar->SeparatorRect(0), TRect{});
  EXPECT_EQ(Bar->SeparatorRect(1).Left, Bar->NameRect(0).Right - 1);
  EXPECT_EQ(Bar->SeparatorRect(1).Right, Bar->NameRect(0).Right + 18);
  EXPECT_EQ(Bar->NameRect(1).Left, Bar->NameRect(0).Right + 18 - 1);
  Bar->GoToParent();  // three levels: goes to level 1
  EXPECT_EQ(Bar->getCount(), 1);
  Bar->GoToParent();  // one level: nothing
  EXPECT_EQ(Bar->getCount(), 1);
  Bar->Close();
  Bar->GoToParent();
  EXPECT_EQ(Bar->getCount(), 0);
}

TEST_F(BreadCrumbs, ClickCutsTheBarAndAFailingHandlerRestoresIt) {
  std::vector<String> Seen;
  Integer CountInHandler = -1;
  Bar->setOnSelect([&](TWinControl*, const String& Name, const Ref<IyURL>& URL) {
    Seen.push_back(Name + u" " + URL->getToStr());
    CountInHandler = Bar->getCount();
  });
  const TPoint Last = Mid(Bar->NameRect(2));
  Mouse(2, Last);
  EXPECT_EQ(GetWindowCursor(Bar->Handle()), crHandPoint);
  Mouse(0, Last);
  Mouse(1, Last);
  EXPECT_EQ(Seen, (std::vector<String>{u"b ftp://host/b"}));
  EXPECT_EQ(CountInHandler, 2) << "the handler sees the bar cut back";
  EXPECT_EQ(Bar->getCount(), 2);
  // The gap between names: the control's own pointer, no selection.
  const TPoint Gap = Mid(Bar->SeparatorRect(1));
  Mouse(2, Gap);
  EXPECT_EQ(GetWindowCursor(Bar->Handle()), crDefault);
  AdvanceVirtualClock(2000);
  Mouse(0, Mid(Bar->NameRect(0)));
  Mouse(2, Gap);
  Mouse(1, Gap);
  EXPECT_EQ(Seen.size(), 1u) << "pressed on a name, released outside";
  EXPECT_EQ(GetCapture(), nullptr);
  // A failing handler: the bar as before the click, the failure goes on.
  Bar->setOnSelect([](TWinControl*, const String&, const Ref<IyURL>&) { throw CyException(u"cannot open"); });
  EXPECT_THROW(Bar->GoToLevel(0), CyException);
  ASSERT_EQ(Bar->getCount(), 2);
  EXPECT_EQ(Bar->getNames(1), u"a");
  EXPECT_EQ(Bar->getURLs(1)->getToStr(), u"ftp://host/a");
  EXPECT_GT(Bar->NameRect(1).Right, Bar->NameRect(1).Left);
  // Without a handler the bar stays cut back.
  Bar->setOnSelect(nullptr);
  Bar->GoToLevel(1);
  EXPECT_EQ(Bar->getCount(), 1);
}

// A failing handler leaves the bar as it was, whichever level it went to:
// the same names and addresses, once each, laid out.
TEST_F(BreadCrumbs, AFailedStepToAnyLevelLeavesTheNamesOnceEach) {
  Bar->setOnSelect([](TWinControl*, const String&, const Ref<IyURL>&) { throw CyException(u"cannot open"); });
  const std::vector<String> Names = {u"server/", u"a", u"b"};
  for (Integer Level = 0; Level < 3; ++Level) {
    Bar->Close();
    for (const String& N : Names) Bar->Add(N, New<CyURL>(u"ftp://host/" + N));
    EXPECT_THROW(Bar->GoToLevel(Level), CyException);
    ASSERT_EQ(Bar->getCount(), 3) << "level " << Level;
    for (Integer I = 0; I < 3; ++I) {
      EXPECT_EQ(Bar->getNames(I), Names[static_cast<size_t>(I)]) << "level " << Level;
      EXPECT_EQ(Bar->getURLs(I)->getToStr(), u"ftp://host/" + Names[static_cast<size_t>(I)]) << "level " << Level;
    }
    EXPECT_GT(Bar->NameRect(2).Left, Bar->NameRect(1).Right) << "level " << Level;
    // One more crumb goes after the third, not after copies of them.
    Bar->Add(u"c", New<CyURL>(u"ftp://host/c"));
    EXPECT_EQ(Bar->getCount(), 4);
    EXPECT_EQ(Bar->getNames(3), u"c") << "level " << Level;
  }
}

}  // namespace
