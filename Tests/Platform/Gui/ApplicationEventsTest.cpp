// The application-events components: the window system's state reports
// become OnActivate and OnDeactivate once per change, newest component
// first; components freed or made by a handler, and a handler that throws.
#include <gtest/gtest.h>

#include <memory>
#include <QGuiApplication>
#include <QWidget>
#include <string>
#include <vector>

#include "Platform/Gui/ApplicationEvents_y.h"
#include "Platform/Gui/GuiApplication_y.h"
#include "Platform/Gui/WindowInternal_y.h"
#include "Support/RecordingUIHost.h"
#include "System/Exceptions_y.h"
#include "WindowTestSupport.h"

namespace {

// Reports Qt's own state again when the test ends, so that the components
// of later tests start from the application's real state.
struct TyRealStateAfterwards {
  ~TyRealStateAfterwards() { ApplicationActivationChanged(ApplicationActive()); }
};

// A component that logs its events as "<Name>+" and "<Name>-".
struct TyLoggedEvents {
  TApplicationEvents Events;
  TyLoggedEvents(std::vector<std::string>& Log, const std::string& Name) {
    Events.OnActivate = [&Log, Name] { Log.push_back(Name + "+"); };
    Events.OnDeactivate = [&Log, Name] { Log.push_back(Name + "-"); };
  }
};

TEST(ApplicationEvents, TheWindowSystemsStateChangesAreRaisedOnceEach) {
  TyRealStateAfterwards Restore;
  ApplicationActivationChanged(false);
  std::vector<std::string> Log;
  TyLoggedEvents A(Log, "a");
  auto* App = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  ASSERT_NE(App, nullptr);
  const struct {
    Qt::ApplicationState State;
    const char* Raised;
  } Steps[] = {
      {Qt::ApplicationActive, "a+"}, {Qt::ApplicationActive, ""},   {Qt::ApplicationInactive, "a-"},
      {Qt::ApplicationHidden, ""},   {Qt::ApplicationActive, "a+"}, {Qt::ApplicationSuspended, "a-"},
  };
  for (const auto& Step : Steps) {
    Log.clear();
    emit App->applicationStateChanged(Step.State);
    EXPECT_EQ(Log.empty() ? "" : Log[0], std::string(Step.Raised)) << int(Step.State);
    EXPECT_LE(Log.size(), 1u);
  }
}

TEST(ApplicationEvents, NewestFirstAndOnlyTheComponentsLiveWhenRaised) {
  TyRealStateAfterwards Restore;
  RecordingUIHost Host;
  ApplicationActivationChanged(false);
  std::vector<std::string> Log;
  auto Old = std::make_unique<TyLoggedEvents>(Log, "old");
  TyLoggedEvents Middle(Log, "middle");
  std::unique_ptr<TyLoggedEvents> Made;
  TApplicationEvents Newest;
  // The newest frees the oldest, makes one more, and then fails.
  Newest.OnActivate = [&] {
    Log.push_back("newest+");
    Old.reset();
    Made = std::make_unique<TyLoggedEvents>(Log, "made");
    throw QuillException(u"The handler failed");
  };
  ApplicationActivationChanged(true);
  EXPECT_EQ(Log, (std::vector<std::string>{"newest+", "middle+"}));
  ASSERT_EQ(Host.Messages.size(), 1u) << "the failure is reported and the others still run";
  EXPECT_EQ(Host.Messages[0], u"The handler failed");
  Log.clear();
  Newest.OnActivate = nullptr;
  ApplicationActivationChanged(false);
  EXPECT_EQ(Log, (std::vector<std::string>{"made-", "middle-"}));
}

// Through the platform: a form's window given the focus makes the
// application active.
TEST(ApplicationEvents, AFormGivenTheFocusActivatesTheApplication) {
  TyRealStateAfterwards Restore;
  std::vector<std::string> Log;
  TyLoggedEvents A(Log, "a");
  TyTwoControlForm F;
  const bool WasActive = ApplicationActive();
  F.Form.Show();
  QWidget* Widget = F.Form.Handle()->Widget;
  ASSERT_NE(Widget, nullptr);
  Widget->activateWindow();
  for (int I = 0; I < 100 && !ApplicationActive(); ++I) QCoreApplication::processEvents();
  EXPECT_TRUE(ApplicationActive());
  // Once, and only when the application was not active before (an earlier
  // test may have left a window active).
  EXPECT_EQ(Log, WasActive ? std::vector<std::string>{} : std::vector<std::string>{"a+"});
  F.Form.Hide();
}

}  // namespace
