// The application object over QApplication.
#include "Platform/Gui/GuiApplication_y.h"

#include <QApplication>

#include <cstdlib>
#include <memory>
#include <string_view>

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

void StartGuiApplication(int& argc, char** argv, const TyGuiStartOptions& Options) {
  if (Application()) return;
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  // A headless run keeps offscreen options given by the caller (a screens file).
  const char* Platform = std::getenv("QT_QPA_PLATFORM");
  if (Options.Headless && !(Platform && std::string_view(Platform).starts_with("offscreen")))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  Application() = std::make_unique<QApplication>(argc, argv);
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
  if (!Options.Headless) RegisterGuiUserInterfaceHost();
}

void StopGuiApplication() {
  ReleaseHintWindow();
  UnregisterGuiUserInterfaceHost();
  RemoveEventLoop();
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
