// An X server with two monitors side by side, for tests of windows moved
// between screens: Xorg with the dummy video driver, its outputs DUMMY0 at
// 0,0 and DUMMY1 to its right, each 1280 x 800, one screen of 2560 x 800
// whose RandR monitors are the two outputs (Qt makes a screen of each).
// Xvfb cannot do this: its one RandR output covers the whole screen and it
// refuses further monitors. Its configuration and log file live in the
// folder given to Start; it shares the virtual terminal it was started on
// (-sharevts) and never switches terminals, so that several run side by
// side.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "XvfbServer.h"

class TyXorgServer : public TyXServerProcess {
 public:
  static constexpr int MonitorWidth = 1280, MonitorHeight = 800;

  // False when Xorg or its dummy driver is not installed or the server
  // does not come up (its log in Folder/xorg.log says why).
  bool Start(const std::filesystem::path& Folder) {
    if (access("/usr/lib/xorg/modules/drivers/dummy_drv.so", R_OK) != 0) return false;
    std::error_code E;
    std::filesystem::create_directories(Folder, E);
    const std::filesystem::path Config = Folder / "xorg.conf";
    std::ofstream(Config) << ConfigText();
    return Launch("/usr/bin/Xorg",
                  {"-config", Config.string(), "-logfile", (Folder / "xorg.log").string(), "-noreset", "-nolisten",
                   "tcp", "-sharevts", "-novtswitch"},
                  true);
  }

 private:
  static std::string ConfigText() {
    const std::string Mode = std::to_string(MonitorWidth) + "x" + std::to_string(MonitorHeight);
    auto Monitor = [&](const char* Name, const char* Extra) {
      return std::string("Section \"Monitor\"\n  Identifier \"") + Name +
             "\"\n  HorizSync 5.0-1000.0\n  VertRefresh 5.0-200.0\n  Option \"PreferredMode\" \"" + Mode + "\"\n" +
             Extra + "EndSection\n";
    };
    // No input devices of its own: the tests' input comes through XTEST.
    return "Section \"ServerFlags\"\n  Option \"AutoAddDevices\" \"false\"\n  Option \"AutoEnableDevices\" "
           "\"false\"\n  Option \"DontVTSwitch\" \"true\"\nEndSection\n"
           "Section \"Device\"\n  Identifier \"card\"\n  Driver \"dummy\"\n  VideoRam 65536\n"
           "  Option \"Monitor-DUMMY0\" \"left\"\n  Option \"Monitor-DUMMY1\" \"right\"\nEndSection\n" +
           Monitor("left", "") + Monitor("right", "  Option \"RightOf\" \"left\"\n  Option \"Enable\" \"true\"\n") +
           "Section \"Screen\"\n  Identifier \"screen\"\n  Device \"card\"\n  Monitor \"left\"\n  DefaultDepth "
           "24\nEndSection\n";
  }
};
