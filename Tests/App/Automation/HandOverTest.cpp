// A second start's hand-over of its files to running instances, against
// instances of the test's own: Unix sockets that answer the
// acknowledgement for the commands they take and close without one for
// the others.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "App/Automation/AutomationServer_y.h"
#include "App/Commands/ProgramWindow_y.h"
#include "IO/URL_y.h"
#include "Platform/DBus/InstanceChannel.h"
#include "Support/TempFolder.h"

namespace {

// An instance that takes the first Takes commands (acknowledged) and then
// refuses every other one (closed without an answer).
class TyHandOverInstance {
 public:
  TyHandOverInstance(const std::string& Path, int Takes) : _Path(Path), _Takes(Takes) {
    _Socket = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un A{};
    A.sun_family = AF_UNIX;
    Path.copy(A.sun_path, sizeof(A.sun_path) - 1);
    EXPECT_EQ(bind(_Socket, reinterpret_cast<sockaddr*>(&A), sizeof(A)), 0);
    EXPECT_EQ(listen(_Socket, 8), 0);
    _Thread = std::thread([this] { Serve(); });
  }
  ~TyHandOverInstance() {
    _Stop = true;
    shutdown(_Socket, SHUT_RDWR);
    close(_Socket);
    _Thread.join();
    unlink(_Path.c_str());
  }
  std::vector<std::string> Commands() {
    std::lock_guard<std::mutex> L(_Lock);
    return _Commands;
  }

 private:
  void Serve() {
    while (!_Stop) {
      const int C = accept(_Socket, nullptr, nullptr);
      if (C < 0) return;
      std::string Text;
      char Buffer[4096];
      for (ssize_t N; (N = read(C, Buffer, sizeof(Buffer))) > 0;) Text.append(Buffer, static_cast<size_t>(N));
      bool Take;
      {
        std::lock_guard<std::mutex> L(_Lock);
        _Commands.push_back(InstanceOpenCommandValueText(Text));
        Take = static_cast<int>(_Commands.size()) <= _Takes;
      }
      if (Take) (void)!write(C, InstanceAcknowledgement, 4);
      close(C);
    }
  }
  static std::string InstanceOpenCommandValueText(const std::string& Command) {
    const String V = InstanceOpenCommandValue(Command);
    const size_t Slash = V.rfind(u'/');
    return std::string(V.begin() + static_cast<std::ptrdiff_t>(Slash + 1), V.end());
  }
  std::string _Path;
  int _Takes;
  int _Socket = -1;
  std::atomic<bool> _Stop{false};
  std::thread _Thread;
  std::mutex _Lock;
  std::vector<std::string> _Commands;
};

std::vector<Ref<IyURL>> HandOverURLs(const std::vector<std::string>& Names) {
  std::vector<Ref<IyURL>> URLs;
  for (const std::string& N : Names) URLs.push_back(New<CyURL>(String(u"file:///tmp/") + String(N.begin(), N.end())));
  return URLs;
}

// Each file goes to one instance only: the files the first instance took
// are never sent to the next one, which gets the rest from the file the
// first left on.
TEST(HandOver, AFileTheFirstInstanceTookIsNeverSentAgain) {
  TyTempFolder Folder;
  TyHandOverInstance First(Folder.String() + "/first", 1), Second(Folder.String() + "/second", 10);
  EXPECT_TRUE(HandOverFilesTo({Folder.String() + "/first", Folder.String() + "/second"},
                              HandOverURLs({"a.xml", "b.xml", "c.xml"})));
  EXPECT_EQ(First.Commands(), (std::vector<std::string>{"a.xml", "b.xml"}));
  EXPECT_EQ(Second.Commands(), (std::vector<std::string>{"b.xml", "c.xml"}));
}

// A hand-over in which a file was acknowledged by no instance is not done
// (this start then opens its own window).
TEST(HandOver, AFileNoInstanceTookIsNotReportedAsHandedOver) {
  TyTempFolder Folder;
  TyHandOverInstance Only(Folder.String() + "/only", 1);
  EXPECT_FALSE(HandOverFilesTo({Folder.String() + "/only"}, HandOverURLs({"a.xml", "b.xml"})));
  EXPECT_EQ(Only.Commands(), (std::vector<std::string>{"a.xml", "b.xml"}));
  EXPECT_FALSE(HandOverFilesTo({}, HandOverURLs({"a.xml"})));
}

// A command from another instance opens only a valid path or URL: texts
// that are neither, or no command at all, open nothing.
TEST(HandOver, ACommandWithAnInvalidPathOrURLOpensNothing) {
  std::vector<String> Opened;
  SetProgramWindowOpenRequest([&](StringView V) { Opened.emplace_back(V); });
  for (const char* Command : {"[Open(\"relative/a.xml\")]", "[Open(\"http://server/a%ZZ\")]", "[Open(\"\")]",
                              "no command", "[Open(\"/tmp/ok.xml\")]"})
    RunInstanceCommand(Command);
  SetProgramWindowOpenRequest(nullptr);
  EXPECT_EQ(Opened, (std::vector<String>{u"/tmp/ok.xml"}));
}

// Two starts share an instance only in one desktop session with one
// settings folder: the session bus's address decides where there is one,
// else the displays; another settings folder is another instance's.
TEST(HandOver, TheSessionKeyTellsSessionsAndSettingsFoldersApart) {
  struct TyEnvironment {
    const char *Bus, *Display, *Config;
  };
  const auto Key = [](const TyEnvironment& E) {
    std::vector<std::unique_ptr<TyScopedEnv>> Set;
    for (const auto& [Name, Value] : {std::pair{"DBUS_SESSION_BUS_ADDRESS", E.Bus}, std::pair{"DISPLAY", E.Display},
                                      std::pair{"XDG_CONFIG_HOME", E.Config}, std::pair{"WAYLAND_DISPLAY", ""}})
      Set.push_back(std::make_unique<TyScopedEnv>(Name, Value));
    return InstanceSessionKey();
  };
  const TyEnvironment Base{"unix:path=/run/user/1/bus", ":1", "/tmp/config-a"};
  const struct {
    TyEnvironment Other;
    bool Same;
  } Cases[] = {
      {Base, true},
      {{"unix:path=/run/user/2/bus", ":1", "/tmp/config-a"}, false},
      {{"unix:path=/run/user/1/bus", ":1", "/tmp/config-b"}, false},
      {{"unix:path=/run/user/1/bus", ":2", "/tmp/config-a"}, true},
      {{"", ":1", "/tmp/config-a"}, false},
  };
  const std::string BaseKey = Key(Base);
  EXPECT_EQ(BaseKey.size(), 16u);
  for (size_t I = 0; I < std::size(Cases); ++I)
    EXPECT_EQ(Key(Cases[I].Other) == BaseKey, Cases[I].Same) << "case " << I;
  // Without a bus the displays decide, and the settings folder still.
  const TyEnvironment NoBus{"", ":1", "/tmp/config-a"};
  EXPECT_NE(Key(NoBus), Key({"", ":2", "/tmp/config-a"}));
  EXPECT_NE(Key(NoBus), Key({"", ":1", "/tmp/config-b"}));
  EXPECT_EQ(Key(NoBus), Key(NoBus));
}

}  // namespace
