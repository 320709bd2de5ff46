// The application object over QApplication.
#include "Platform/Gui/GuiApplication_y.h"

#include <QApplication>

#include <cstdlib>
#include <memory>

#include "Platform/Gui/Gdi_y.h"

static std::unique_ptr<QApplication>& Application() {
  static std::unique_ptr<QApplication> App;
  return App;
}

void StartGuiApplication(int& argc, char** argv, const TyGuiStartOptions& Options) {
  if (Application()) return;
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  if (Options.Headless) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  Application() = std::make_unique<QApplication>(argc, argv);
  SetDefaultFontSmoothing(Options.FontSmoothing);
}

void StopGuiApplication() { Application().reset(); }

bool GuiApplicationRunning() { return static_cast<bool>(Application()); }

void ProcessGuiEvents() {
  if (Application()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}
