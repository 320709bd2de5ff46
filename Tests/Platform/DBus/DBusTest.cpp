// The bus stand-in against a private dbus-daemon: calls with their values
// both ways and on the main thread, the errors a handler names, the name
// queue, the peer's ping; the service file; the instances' sockets (the
// command and its acknowledgement, the 64 KiB limit, the stale socket, the
// order by stamp, the peer's user).
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "Platform/DBus/DBus.h"
#include "Platform/DBus/InstanceChannel.h"
#include "Platform/LockFiles/LockFiles.h"
#include "Support/SecretBus.h"
#include "Support/TempFolder.h"

namespace {

// Runs Work on another thread while the main thread answers the calls
// handed to it.
template <class TyWork>
auto BusOffMain(TyWork Work) {
  auto Future = std::async(std::launch::async, std::move(Work));
  while (Future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) ProcessBusEvents(10);
  return Future.get();
}

class DBusServiceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Bus = new TySecretBus(false); }
  static void TearDownTestSuite() {
    delete Bus;
    Bus = nullptr;
  }
  void SetUp() override {
    if (!Bus->Ready()) GTEST_SKIP() << "dbus-daemon could not start";
  }
  static TySecretBus* Bus;
};
TySecretBus* DBusServiceTest::Bus = nullptr;

TEST_F(DBusServiceTest, CallsCarryTheirValuesBothWaysOnTheMainThread) {
  std::string Error;
  auto Service = TyBusService::Connect(Error, Bus->Address());
  ASSERT_TRUE(Service) << Error;
  const std::thread::id Main = std::this_thread::get_id();
  std::thread::id Seen;
  std::string SeenPath, SeenMember;
  ASSERT_TRUE(Service->ExportTree(
      [&](const std::string& Path, const std::string& Member, const TyBusValues& Args) {
        Seen = std::this_thread::get_id();
        SeenPath = Path;
        SeenMember = Member;
        if (Member == "Fail") return TyBusReply{{}, "invalid.test.Exception", "Could not write to \"/x\"."};
        TyBusReply R;
        R.Values = Args;
        R.Values.push_back(TyBusObjectPath{"/Documents/AB12"});
        return R;
      },
      nullptr, Error))
      << Error;
  ASSERT_EQ(Service->RequestName("invalid.test.Echo", Error), TyBusNameState::Owner) << Error;

  auto Client = TyBusClient::Connect(Error, Bus->Address());
  ASSERT_TRUE(Client) << Error;
  const TyBusValues Args{std::string("a\xC3\xA9"), int64_t(-7), true, 2.5, TyBusObjectPath{"/P"}};
  const TyBusReply Echo =
      BusOffMain([&] { return Client->Call("invalid.test.Echo", "/Some/Path", "MixedCase", Args); });
  ASSERT_FALSE(Echo.Failed()) << Echo.ErrorText;
  TyBusValues Expected = Args;
  Expected.push_back(TyBusObjectPath{"/Documents/AB12"});
  EXPECT_EQ(Echo.Values, Expected);
  EXPECT_EQ(Seen, Main);
  EXPECT_EQ(SeenPath, "/Some/Path");
  EXPECT_EQ(SeenMember, "MixedCase");

  const TyBusReply Empty = BusOffMain([&] { return Client->Call("invalid.test.Echo", "/", "None", {}); });
  EXPECT_EQ(Empty.Values, (TyBusValues{TyBusObjectPath{"/Documents/AB12"}}));

  const TyBusReply Failed = BusOffMain([&] { return Client->Call("invalid.test.Echo", "/", "Fail", {}); });
  EXPECT_EQ(Failed.ErrorName, "invalid.test.Exception");
  EXPECT_EQ(Failed.ErrorText, "Could not write to \"/x\".");

  EXPECT_TRUE(BusOffMain([&] { return Client->Ping("invalid.test.Echo", 5000); }));
  EXPECT_FALSE(BusOffMain([&] { return Client->Ping("invalid.test.Nobody", 5000); }));
}

TEST_F(DBusServiceTest, ASecondInstanceQueuesAndTakesTheNameOver) {
  std::string Error;
  auto First = TyBusService::Connect(Error, Bus->Address());
  auto Second = TyBusService::Connect(Error, Bus->Address());
  ASSERT_TRUE(First && Second) << Error;
  EXPECT_EQ(First->RequestName("invalid.test.Queue", Error), TyBusNameState::Owner);
  EXPECT_EQ(Second->RequestName("invalid.test.Queue", Error), TyBusNameState::Queued);
  EXPECT_TRUE(First->OwnsName("invalid.test.Queue"));
  EXPECT_FALSE(Second->OwnsName("invalid.test.Queue"));
  First.reset();
  bool Owns = false;
  for (int I = 0; I < 200 && !Owns; ++I) {
    ProcessBusEvents(10);
    Owns = Second->OwnsName("invalid.test.Queue");
  }
  EXPECT_TRUE(Owns);
}

TEST(DBusServiceFileTest, NamesTheProgramAndIsRewrittenOnlyWhenItDiffers) {
  TyTempFolder Data;
  TyScopedEnv Env("XDG_DATA_HOME", Data.String());
  const std::string Path = BusServiceFilePath("invalid.test.Started");
  EXPECT_EQ(Path, Data.String() + "/dbus-1/services/invalid.test.Started.service");
  std::string Error;
  ASSERT_TRUE(WriteBusServiceFile("invalid.test.Started", BusExecQuote("/opt/my prog/tavrix") + " -Embedding", Error))
      << Error;
  std::stringstream Text;
  Text << std::ifstream(Path).rdbuf();
  EXPECT_EQ(Text.str(), "[D-BUS Service]\nName=invalid.test.Started\nExec='/opt/my prog/tavrix' -Embedding\n");
  const auto Stamp = std::filesystem::last_write_time(Path);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(WriteBusServiceFile("invalid.test.Started", "'/opt/my prog/tavrix' -Embedding", Error));
  EXPECT_EQ(std::filesystem::last_write_time(Path), Stamp);
  EXPECT_EQ(BusExecQuote("/usr/bin/tavrix"), "/usr/bin/tavrix");
  EXPECT_EQ(BusExecQuote("/a'b"), "'/a'\\''b'");
  // A relative XDG_DATA_HOME is ignored, as the XDG rules say: the home
  // folder's is taken.
  TyTempFolder Home;
  TyScopedEnv HomeEnv("HOME", Home.String());
  TyScopedEnv Relative("XDG_DATA_HOME", "relative/data");
  EXPECT_EQ(BusServiceFilePath("invalid.test.Started"),
            Home.String() + "/.local/share/dbus-1/services/invalid.test.Started.service");
}

// ------------------------------------------------------------------ sockets

class InstanceChannelTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::permissions(Folder.Path(), std::filesystem::perms::owner_all); }
  std::string SocketPath(long Pid, const std::string& Session = "0123456789abcdef") {
    return InstanceSocketPath(Folder.String(), Session, Pid);
  }
  TyTempFolder Folder;
};

TEST_F(InstanceChannelTest, ACommandIsHandledOnTheMainThreadThenAcknowledged) {
  std::vector<std::string> Commands;
  std::thread::id Seen;
  std::string Error;
  auto Listener = TyInstanceListener::Listen(
      SocketPath(1),
      [&](const std::string& C) {
        Seen = std::this_thread::get_id();
        Commands.push_back(C);
      },
      Error);
  ASSERT_TRUE(Listener) << Error;
  struct stat St;
  ASSERT_EQ(lstat(Listener->Path().c_str(), &St), 0);
  EXPECT_TRUE(S_ISSOCK(St.st_mode));
  EXPECT_EQ(St.st_mode & 0777, 0600u);

  const std::string Command = "[Open(\"/tmp/b.xml\")]";
  EXPECT_EQ(BusOffMain([&] { return SendInstanceCommand(Listener->Path(), Command, 10000, Error); }),
            TyInstanceSend::Acknowledged)
      << Error;
  EXPECT_EQ(Commands, std::vector<std::string>{Command});
  EXPECT_EQ(Seen, std::this_thread::get_id());

  // One byte over the limit: refused without an answer, nothing handled;
  // exactly the limit still goes through.
  const std::string Long(InstanceCommandLimit + 1, 'x');
  EXPECT_EQ(BusOffMain([&] { return SendInstanceCommand(Listener->Path(), Long, 10000, Error); }),
            TyInstanceSend::Refused);
  EXPECT_EQ(Commands.size(), 1u);
  const std::string AtLimit(InstanceCommandLimit, 'y');
  EXPECT_EQ(BusOffMain([&] { return SendInstanceCommand(Listener->Path(), AtLimit, 10000, Error); }),
            TyInstanceSend::Acknowledged);
  EXPECT_EQ(Commands.size(), 2u);

  const std::string Path = Listener->Path();
  Listener.reset();
  EXPECT_FALSE(std::filesystem::exists(Path));
}

TEST_F(InstanceChannelTest, AStaleSocketIsRemovedAndTheNextOneAsked) {
  // A socket file nobody listens on: an instance that ended badly.
  const std::string Stale = SocketPath(2);
  const int S = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un A{};
  A.sun_family = AF_UNIX;
  std::strcpy(A.sun_path, Stale.c_str());
  ASSERT_EQ(bind(S, reinterpret_cast<sockaddr*>(&A), sizeof A), 0);
  close(S);
  std::string Error;
  EXPECT_EQ(SendInstanceCommand(Stale, "[Open(\"/a\")]", 2000, Error), TyInstanceSend::NoListener);
  EXPECT_FALSE(std::filesystem::exists(Stale));
  EXPECT_EQ(SendInstanceCommand(SocketPath(3), "[Open(\"/a\")]", 2000, Error), TyInstanceSend::NoListener);
}

TEST_F(InstanceChannelTest, TheSocketStampedLastComesFirst) {
  std::string Error;
  auto A = TyInstanceListener::Listen(
      SocketPath(10), [](const std::string&) {}, Error);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  auto B = TyInstanceListener::Listen(
      SocketPath(11), [](const std::string&) {}, Error);
  // The stamps are the file system's times: a little apart.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  auto C = TyInstanceListener::Listen(
      SocketPath(12), [](const std::string&) {}, Error);
  ASSERT_TRUE(A && B && C) << Error;
  std::ofstream(Folder / "tavrix-instance-0123456789abcdef-x.socket") << "not one";
  // An instance of another desktop session, stamped last, is not one of
  // this session's.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  auto Elsewhere = TyInstanceListener::Listen(
      SocketPath(13, "fedcba9876543210"), [](const std::string&) {}, Error);
  ASSERT_TRUE(Elsewhere) << Error;
  const std::string Session = "0123456789abcdef";
  EXPECT_EQ(InstanceSocketsByStamp(Folder.String(), Session).front(), C->Path());
  // The middle one activated: it comes first, the others keep their order.
  B->Stamp();
  EXPECT_EQ(InstanceSocketsByStamp(Folder.String(), Session),
            (std::vector<std::string>{B->Path(), C->Path(), A->Path()}));
  EXPECT_EQ(InstanceSocketsByStamp(Folder.String(), "fedcba9876543210"), std::vector<std::string>{Elsewhere->Path()});
}

// The order goes by the whole stamp: seconds first, then nanoseconds, the
// path where both are equal. Each row stamps three sockets (seconds,
// nanoseconds) and names the order they must come in.
TEST_F(InstanceChannelTest, TheOrderGoesBySecondsThenNanosecondsThenPath) {
  std::string Error;
  std::unique_ptr<TyInstanceListener> L[3];
  for (int I = 0; I < 3; ++I) {
    L[I] = TyInstanceListener::Listen(
        SocketPath(40 + I), [](const std::string&) {}, Error);
    ASSERT_TRUE(L[I]) << Error;
  }
  const struct {
    timespec Stamps[3];
    int Order[3];
  } Cases[] = {
      {{{1000, 900000000}, {1001, 100}, {1000, 950000000}}, {1, 2, 0}},
      {{{2000, 5}, {1999, 999999999}, {2001, 0}}, {2, 0, 1}},
      {{{3000, 7}, {3000, 7}, {3000, 8}}, {2, 0, 1}},
  };
  for (const auto& C : Cases) {
    for (int I = 0; I < 3; ++I) {
      const timespec Times[2] = {C.Stamps[I], C.Stamps[I]};
      ASSERT_EQ(::utimensat(AT_FDCWD, L[I]->Path().c_str(), Times, AT_SYMLINK_NOFOLLOW), 0);
    }
    EXPECT_EQ(InstanceSocketsByStamp(Folder.String(), "0123456789abcdef"),
              (std::vector<std::string>{L[C.Order[0]]->Path(), L[C.Order[1]]->Path(), L[C.Order[2]]->Path()}))
        << "stamped " << C.Stamps[0].tv_sec << ", " << C.Stamps[1].tv_sec << ", " << C.Stamps[2].tv_sec;
  }
}

// A handler that shows a box runs a modal loop until it is answered: a
// second sender meanwhile is served in that loop and acknowledged at once.
TEST_F(InstanceChannelTest, ASecondSenderIsAnsweredWhileTheFirstHandlerWaitsInAModalLoop) {
  std::atomic<bool> FirstRunning{false}, SecondAcknowledged{false};
  bool SecondSeenInsideFirst = false;
  std::vector<std::string> Commands;
  std::string Error;
  auto Listener = TyInstanceListener::Listen(
      SocketPath(30),
      [&](const std::string& C) {
        Commands.push_back(C);
        if (C != "first") return;
        FirstRunning = true;
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!SecondAcknowledged && std::chrono::steady_clock::now() < Deadline) ProcessBusEvents(10);
        SecondSeenInsideFirst = SecondAcknowledged;
      },
      Error);
  ASSERT_TRUE(Listener) << Error;
  const std::string Path = Listener->Path();
  auto Both = std::async(std::launch::async, [&] {
    std::string E1, E2;
    auto First = std::async(std::launch::async, [&] { return SendInstanceCommand(Path, "first", 30000, E1); });
    while (!FirstRunning) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const TyInstanceSend Second = SendInstanceCommand(Path, "second", 30000, E2);
    SecondAcknowledged = Second == TyInstanceSend::Acknowledged;
    return std::pair{First.get(), Second};
  });
  while (Both.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) ProcessBusEvents(10);
  const auto [First, Second] = Both.get();
  EXPECT_EQ(First, TyInstanceSend::Acknowledged);
  EXPECT_EQ(Second, TyInstanceSend::Acknowledged);
  EXPECT_TRUE(SecondSeenInsideFirst) << "the second sender waited for the first handler";
  EXPECT_EQ(Commands, (std::vector<std::string>{"first", "second"}));
}

TEST(InstancePeerTest, OnlyTheSameUserIsAllowed) {
  struct {
    uid_t Peer, Own;
    bool Allowed;
  } Cases[] = {{1000, 1000, true}, {0, 1000, false}, {1001, 1000, false}, {1000, 0, false}, {0, 0, true}};
  for (const auto& C : Cases) EXPECT_EQ(InstancePeerAllowed(C.Peer, C.Own), C.Allowed) << C.Peer << " " << C.Own;
  int Pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, Pair), 0);
  uid_t User = 12345;
  EXPECT_TRUE(InstancePeerUser(Pair[0], User));
  EXPECT_EQ(User, getuid());
  close(Pair[0]);
  close(Pair[1]);
}

// A peer of another user is refused before anything is read: only a test
// running as root can make one.
TEST_F(InstanceChannelTest, APeerOfAnotherUserIsRefused) {
  if (getuid() != 0) GTEST_SKIP() << "making a peer of another user needs root";
  std::atomic<int> Handled{0};
  std::string Error;
  auto Listener = TyInstanceListener::Listen(
      SocketPath(20), [&](const std::string&) { ++Handled; }, Error);
  ASSERT_TRUE(Listener) << Error;
  // The folder and socket let the other user in for this test only.
  std::filesystem::permissions(Folder.Path(), std::filesystem::perms::all);
  chmod(Listener->Path().c_str(), 0666);
  const std::string Path = Listener->Path();
  auto Child = std::async(std::launch::async, [&] {
    const pid_t P = fork();
    if (P == 0) {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
      std::string E;
      // The sender sees the listener as another user's and gives up; the
      // listener must not have handled anything either way.
      const int S = socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un A{};
      A.sun_family = AF_UNIX;
      std::strcpy(A.sun_path, Path.c_str());
      if (connect(S, reinterpret_cast<sockaddr*>(&A), sizeof A) != 0) _exit(4);
      const char Command[] = "[Open(\"/tmp/x.xml\")]";
      // The listener may have closed the refused connection already: the
      // write then fails (no SIGPIPE), which is the refusal too.
      if (send(S, Command, sizeof Command - 1, MSG_NOSIGNAL) < 0) _exit(0);
      shutdown(S, SHUT_WR);
      // Closed without an answer (a reset, as the command was not read).
      char Answer[8];
      _exit(read(S, Answer, sizeof Answer) <= 0 ? 0 : 6);
    }
    int Status = 0;
    waitpid(P, &Status, 0);
    return Status;
  });
  while (Child.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) ProcessBusEvents(10);
  const int Status = Child.get();
  ASSERT_TRUE(WIFEXITED(Status));
  EXPECT_EQ(WEXITSTATUS(Status), 0) << "the other user's peer got an answer";
  EXPECT_EQ(Handled.load(), 0);
}

}  // namespace
