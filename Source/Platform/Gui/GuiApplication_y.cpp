// The application object over QApplication.
#include "Platform/Gui/GuiApplication_y.h"

#include <QApplication>
#include <QDBusConnection>

#include <cstdlib>
#include <memory>
#include <string_view>
#include <system_error>
#include <thread>

#include "System/MainThreadDispatcher_y.h"
#include "System/Wrappers64_y.h"

#include "Platform/Gui/ApplicationEvents_y.h"
#include "Platform/Gui/Clipboard_y.h"
#include "Platform/Gui/Controls_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Gdi_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/Hints_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "Platform/Gui/WindowInternal_y.h"

static std::unique_ptr<QApplication>& Application() {
  static std::unique_ptr<QApplication> App;
  return App;
}

// The thread that opens the session bus while the windows are made; a
// joining thread, so that an exit that skips StopGuiApplication still waits
// for it instead of ending the process with the thread running.
static std::jthread& SessionBusOpener() {
  static std::jthread Opener;
  return Opener;
}

// The accessibility bridge asks for the session bus when the first window
// is shown and waits for the connection; without a running bus that
// attempt (a launcher program forked from the whole process, which fails)
// held the main thread some 30 ms before the first paint. Asked here on a
// thread of its own, the connection (or its failure, which the bus module
// keeps too) is made while the layout is read and the windows are built,
// and the bridge takes it as made; a caller that comes before it is done
// waits for the rest of the same attempt.
static void OpenSessionBusAside() {
  try {
    SessionBusOpener() = std::jthread([] { QDBusConnection::sessionBus(); });
  } catch (const std::system_error&) {
    // No thread: the bridge asks on the main thread at the first show.
  }
}

void StartGuiApplication(int& argc, char** argv, const TyGuiStartOptions& Options) {
  if (Application()) return;
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  // Per-screen scale factors become the monitors' DPI (ScreenPixelsPerInch),
  // for which the windows scale themselves; Qt, which would scale those
  // screens on its own too, does not see them. The programs this one starts
  // get the variable back.
  const QByteArray ScreenFactors = qgetenv("QT_SCREEN_SCALE_FACTORS");
  SetScreenScaleFactors(QString::fromUtf8(ScreenFactors));
  unsetenv("QT_SCREEN_SCALE_FACTORS");
  // A headless run keeps offscreen options given by the caller (a screens file).
  const char* Platform = std::getenv("QT_QPA_PLATFORM");
  if (Options.Headless && !(Platform && std::string_view(Platform).starts_with("offscreen")))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  Application() = std::make_unique<QApplication>(argc, argv);
  if (!ScreenFactors.isEmpty()) setenv("QT_SCREEN_SCALE_FACTORS", ScreenFactors.constData(), 1);
  // Without a display nothing else holds what the windows show.
  KeepWindowScreens(Options.Headless);
  SetDefaultFontSmoothing(Options.FontSmoothing);
  InstallEventLoop();
  // Keys and the desktop's font changes reach the stand-in from the start,
  // not only once the first control window is made.
  InstallInputFilter();
  InstallApplicationEvents();
  ProbeClipboardOwner();
  // Headless runs keep the headless host (tests install their own).
  if (!Options.Headless) {
    RegisterGuiUserInterfaceHost();
    OpenSessionBusAside();
  }
}

void StopGuiApplication() {
  ReleaseHintWindow();
  UnregisterGuiUserInterfaceHost();
  RemoveEventLoop();
  // The bus opened aside is done before the application object goes.
  if (SessionBusOpener().joinable()) SessionBusOpener().join();
  Application().reset();
}

bool GuiApplicationRunning() { return static_cast<bool>(Application()); }

bool ApplicationActive() { return Application() && QGuiApplication::applicationState() == Qt::ApplicationActive; }

void ProcessGuiEvents() {
  if (Application()) QCoreApplication::processEvents(QEventLoop::AllEvents);
  DrainMainThreadQueue();
}

void RegisterGuiWindowFunctions() {
  TyWindowFunctions32 F;
  F.GetCursorPos = [](TPoint& P) { return GuiApplicationRunning() && ::GetCursorPos(&P) != 0; };
  F.GetScrollInfo = [](TyWindowHandle W, Integer Bar, TScrollInfo& Info) {
    return ::GetScrollInfo(static_cast<HWND>(W), Bar, Info) != 0;
  };
  F.SetScrollInfo = [](TyWindowHandle W, Integer Bar, const TScrollInfo& Info, bool Redraw) {
    return ::SetScrollInfo(static_cast<HWND>(W), Bar, Info, Redraw ? 1 : 0);
  };
  SetWindowFunctions32(F);
}
