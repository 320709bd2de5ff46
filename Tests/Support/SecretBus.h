// A private session message bus for tests of the secret store: its own
// dbus-daemon on a socket in a temporary folder (no service files, so
// nothing is started on demand) and, when asked, gnome-keyring's Secret
// Service on it with a fresh login keyring unlocked by a fixed password.
// The user's own bus and keyring are never touched: the process points
// DBUS_SESSION_BUS_ADDRESS at the private bus before its first use of the
// bus (a process connects to its session bus once), so tests use it in a
// child process of their own (a death test).
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "Support/TempFolder.h"
#include "Support/TiedChild.h"

class TySecretBus {
 public:
  // Starts the bus and, with Keyring, the Secret Service; Ready() tells
  // whether it worked (the test skips or fails on it).
  explicit TySecretBus(bool Keyring) {
    std::filesystem::create_directories(_Folder / "data");
    std::filesystem::create_directories(_Folder / "run");
    std::filesystem::permissions(_Folder / "run", std::filesystem::perms::owner_all);
    _Address = "unix:path=" + (_Folder / "bus").string();
    std::ofstream(_Folder / "bus.conf")
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
           "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig><type>session</type><listen>"
        << _Address
        << "</listen><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/><allow "
           "eavesdrop=\"true\"/><allow own=\"*\"/>"
           "</policy></busconfig>\n";
    const std::string Conf = "--config-file=" + (_Folder / "bus.conf").string();
    char* BusArgv[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>(Conf.c_str()), const_cast<char*>("--nofork"),
                       nullptr};
    _Bus = SpawnTiedChild("/usr/bin/dbus-daemon", BusArgv, environ, [] {});
    if (!WaitFor(_Folder / "bus")) return;
    if (!Keyring) {
      _Ready = true;
      return;
    }
    // gnome-keyring reads the login password from standard input and
    // makes the login keyring (the default collection) with it, unlocked.
    const std::string Env[] = {"DBUS_SESSION_BUS_ADDRESS=" + _Address, "XDG_DATA_HOME=" + (_Folder / "data").string(),
                               "XDG_RUNTIME_DIR=" + (_Folder / "run").string(), "HOME=" + _Folder.String()};
    char* Envp[] = {const_cast<char*>(Env[0].c_str()), const_cast<char*>(Env[1].c_str()),
                    const_cast<char*>(Env[2].c_str()), const_cast<char*>(Env[3].c_str()), nullptr};
    char* KeyringArgv[] = {const_cast<char*>("gnome-keyring-daemon"), const_cast<char*>("--foreground"),
                           const_cast<char*>("--components=secrets"), const_cast<char*>("--unlock"), nullptr};
    int In[2];
    if (pipe(In) != 0) return;
    _Keyring = SpawnTiedChild("/usr/bin/gnome-keyring-daemon", KeyringArgv, Envp, [&] {
      dup2(In[0], 0);
      close(In[0]);
      close(In[1]);
      const int Null = open("/dev/null", O_WRONLY);
      dup2(Null, 1);
      dup2(Null, 2);
    });
    close(In[0]);
    const char Password[] = "keyring-test";
    const bool Written = write(In[1], Password, sizeof Password - 1) == sizeof Password - 1;
    close(In[1]);
    // The service is up once the login keyring exists on disk.
    _Ready = Written && WaitFor(_Folder / "data" / "keyrings" / "login.keyring");
    if (_Ready) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  ~TySecretBus() {
    for (pid_t P : {_Keyring, _Bus})
      if (P > 0) {
        kill(P, SIGTERM);
        waitpid(P, nullptr, 0);
      }
  }
  TySecretBus(const TySecretBus&) = delete;
  TySecretBus& operator=(const TySecretBus&) = delete;

  bool Ready() const { return _Ready; }
  const std::string& Address() const { return _Address; }
  // The keyring files, to show that an item went to disk.
  std::filesystem::path KeyringFolder() const { return _Folder / "data" / "keyrings"; }

 private:
  static bool WaitFor(const std::filesystem::path& Path) {
    for (int I = 0; I < 200; ++I) {
      if (std::filesystem::exists(Path)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  TyTempFolder _Folder;
  std::string _Address;
  pid_t _Bus = 0, _Keyring = 0;
  bool _Ready = false;
};
