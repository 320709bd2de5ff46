// The runner of the display tests: the layers started up to the window
// layer (the active colour scheme with them), an X server of its own (Xvfb,
// on the display number it finds free, reported through -displayfd), the
// application on Qt's xcb platform, fonts pinned and unsmoothed. Without
// Xvfb the tests skip.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

#include "Controls/Menus/FontManager_y.h"
#include "Controls/Menus/ImageListManager_y.h"
#include "Controls/Menus/PopupMenuItemRenderer_y.h"
#include "Controls/Widgets/WindowRenderer_y.h"
#include "DisplayServer.h"
#include "Platform/Gui/GuiApplication_y.h"
#include "Support/TestRunner.h"
#include "Support/XvfbServer.h"
#include "System/Startup_y.h"

namespace {
TyXvfbServer Server;
}

std::string& DisplayName() {
  static std::string Name;
  return Name;
}

// Starts Xvfb; answers false when it is missing or does not come up.
static bool StartServer() {
  if (!Server.Start("800x600x24")) return false;
  DisplayName() = Server.Display();
  return true;
}

static void StopServer() { Server.Stop(); }

// Another program on the same display, for the clipboard tests (started by
// the tests as this binary with --clipboard-helper):
//   copy TEXT  puts TEXT on the clipboard, writes "ready" and serves it
//              until another program takes the clipboard (at most 30 s);
//   paste      writes the clipboard's text (UTF-8) and ends.
static int ClipboardHelper(int argc, char** argv) {
  const std::string Mode = argc > 2 ? argv[2] : "";
  QGuiApplication App(argc, argv);
  QClipboard* C = QGuiApplication::clipboard();
  if (Mode == "paste") {
    const QByteArray Text = C->text().toUtf8();
    fwrite(Text.constData(), 1, static_cast<size_t>(Text.size()), stdout);
    return 0;
  }
  if (Mode != "copy" || argc < 4) return 2;
  C->setText(QString::fromUtf8(argv[3]));
  QObject::connect(C, &QClipboard::dataChanged, [&] {
    if (!C->ownsClipboard()) App.quit();
  });
  QTimer::singleShot(30000, &App, &QCoreApplication::quit);
  std::printf("ready\n");
  std::fflush(stdout);
  return App.exec();
}

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--clipboard-helper") == 0) return ClipboardHelper(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  TyTestWatchdog::Install();
  TyTestWatchdog::AtTimeout(StopServer);
  const bool Listing = ListingTests();
  if (Listing) return RUN_ALL_TESTS();
  RunStartup();
  if (StartServer()) {
    setenv("DISPLAY", DisplayName().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("FONTCONFIG_FILE", TAVRIX_GUI_FONTCONFIG, 0);
    unsetenv("WAYLAND_DISPLAY");
    TyGuiStartOptions Options;
    Options.Headless = false;
    Options.FontSmoothing = false;
    StartGuiApplication(argc, argv, Options);
  }
  const int Result = RUN_ALL_TESTS();
  // The window layer's managers made on first use (the menu tests) hold
  // message windows: they go before the application does.
  ReleasePopupMenuItemRenderer();
  ReleaseWindowRenderers();
  ReleaseImageListManager();
  ReleaseFontManager();
  if (GuiApplicationRunning()) StopGuiApplication();
  StopServer();
  RunShutdown();
  return TestRunResult(Result);
}
