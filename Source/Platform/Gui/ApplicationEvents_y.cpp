// The application-events components over Qt's application state.
#include "Platform/Gui/ApplicationEvents_y.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Platform/Gui/Controls_y.h"
#include "Platform/Gui/Messages_y.h"
#include "System/MainThreadDispatcher_y.h"

namespace {

// A live component and its serial: a component made at the address of a
// freed one is a different component.
struct TyLiveEvents {
  TApplicationEvents* Events;
  uint64_t Serial;
  bool operator==(const TyLiveEvents&) const = default;
};

// The live components in the order they were made.
std::vector<TyLiveEvents>& ApplicationEventsList() {
  static std::vector<TyLiveEvents> List;
  return List;
}

// Reports a screen's changes of size and work area.
void WatchScreen(QScreen* Screen) {
  QObject::connect(Screen, &QScreen::geometryChanged, Screen, [] { DisplayConfigurationChanged(); });
  QObject::connect(Screen, &QScreen::availableGeometryChanged, Screen, [] { DisplayConfigurationChanged(); });
}

bool& ApplicationWasActive() {
  static bool Active = false;
  return Active;
}

}  // namespace

TApplicationEvents::TApplicationEvents() {
  static uint64_t Serials = 0;
  ApplicationEventsList().push_back({this, ++Serials});
}

TApplicationEvents::~TApplicationEvents() {
  auto& List = ApplicationEventsList();
  std::erase_if(List, [this](const TyLiveEvents& L) { return L.Events == this; });
}

void ApplicationActivationChanged(bool Active) {
  if (Active == ApplicationWasActive()) return;
  ApplicationWasActive() = Active;
  // A snapshot: handlers may free or make components. Each one is looked
  // up again before its call, so a freed one is skipped.
  const std::vector<TyLiveEvents> Snapshot = ApplicationEventsList();
  for (auto It = Snapshot.rbegin(); It != Snapshot.rend(); ++It) {
    const auto& Live = ApplicationEventsList();
    if (std::find(Live.begin(), Live.end(), *It) == Live.end()) continue;
    // A copy of the handler: it may free its own component.
    const std::function<void()> Handler = Active ? It->Events->OnActivate : It->Events->OnDeactivate;
    if (Handler) RunGuarded(Handler);
  }
}

void DisplayConfigurationChanged() {
  // Posted: the screen list is settled by the time the forms read it.
  for (Integer I = 0; I < FormCount(); ++I)
    if (TForm* Form = Forms(I); Form != nullptr && Form->HandleAllocated())
      PostMessageW(Form->Handle(), WM_DISPLAYCHANGE, 0, 0);
}

void InstallApplicationEvents() {
  ApplicationWasActive() = false;
  auto* App = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!App) return;
  // The platforms without a state of their own (X11, offscreen) derive it
  // from the focus window: active while one of the application's windows
  // has it. A move between two of them keeps it active.
  QObject::connect(App, &QGuiApplication::applicationStateChanged, App,
                   [](Qt::ApplicationState State) { ApplicationActivationChanged(State == Qt::ApplicationActive); });
  // Screens that come, go or change size reach every form as
  // WM_DISPLAYCHANGE.
  for (QScreen* Screen : QGuiApplication::screens()) WatchScreen(Screen);
  QObject::connect(App, &QGuiApplication::screenAdded, App, [](QScreen* Screen) {
    WatchScreen(Screen);
    DisplayConfigurationChanged();
  });
  QObject::connect(App, &QGuiApplication::screenRemoved, App, [](QScreen*) { DisplayConfigurationChanged(); });
}
