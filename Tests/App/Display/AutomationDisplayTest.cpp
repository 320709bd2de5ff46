// The automation and the instance hand-over in the running program: a
// python3-dbus script on a private bus makes the bus start the program
// with "-Embedding" through the service file the program wrote, then opens,
// lists, validates, transforms (an XSLT 2 stylesheet reading lookups beside
// it too) and quits; a second start with a file hands
// it to the instance activated last (shown last, or clicked last) and ends
// with 0.
#include <signal.h>

#include <tuple>

#include "ProgramFixture.h"
#include "Support/SecretBus.h"

namespace TavrixDisplay {
namespace {

class AutomationDisplayTest : public TyProgramFixture {
 protected:
  std::vector<std::string> FormEnvironment(const std::vector<std::string>& More = {}) const {
    std::vector<std::string> Env = Environment();
    Env.insert(Env.end(), More.begin(), More.end());
    return Env;
  }
  pid_t Spawn(const std::vector<std::string>& Args, const std::vector<std::string>& Env) {
    std::filesystem::create_directories(Root / "runtime");
    std::filesystem::permissions(Root / "runtime", std::filesystem::perms::owner_all);
    return SpawnProgram(Args, Env, Log.string());
  }
  xcb_window_t WindowShowing(const std::string& Name) {
    return Screen->WaitWindow([&](const std::string& T) { return T.find(Name) != std::string::npos; }, 90s,
                              [] { return false; });
  }
  // Waits until the title of W names Name.
  bool TitleShows(xcb_window_t W, const std::string& Name) {
    for (int I = 0; I < 600; ++I) {
      if (Screen->Title(W).find(Name) != std::string::npos) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
  // Waits until the socket of the instance Pid is the one stamped last in
  // the private runtime folder (the one a start hands its files to).
  bool StampedLast(pid_t Pid) {
    const std::string Name = "-" + std::to_string(Pid) + ".socket";
    for (int I = 0; I < 400; ++I) {
      std::filesystem::path Newest;
      auto When = std::filesystem::file_time_type::min();
      for (const auto& E : std::filesystem::directory_iterator(Root / "runtime"))
        if (E.path().filename().string().starts_with("tavrix-instance-") && E.last_write_time() >= When)
          When = E.last_write_time(), Newest = E.path();
      if (Newest.filename().string().ends_with(Name)) return true;
      std::this_thread::sleep_for(50ms);
    }
    // What the failure saw: each socket and its stamp.
    for (const auto& E : std::filesystem::directory_iterator(Root / "runtime"))
      if (E.path().filename().string().starts_with("tavrix-instance-"))
        std::fprintf(stderr, "%s %lld\n", E.path().filename().c_str(),
                     static_cast<long long>(E.last_write_time().time_since_epoch().count()));
    return false;
  }
  // A session bus of the test's own on Root/bus, starting its services
  // from Services when given (the bus hands its environment to the program
  // it starts); answers its address, empty when it did not come up.
  std::string StartBus(const std::filesystem::path& Services = {}) {
    const std::string Address = "unix:path=" + (Root / "bus").string();
    std::ofstream(Root / "bus.conf")
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
           "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig><type>session</type><listen>"
        << Address << "</listen>"
        << (Services.empty() ? std::string() : "<servicedir>" + Services.string() + "</servicedir>")
        << "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/><allow "
           "eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
    Instances.push_back(Spawn({"/usr/bin/dbus-daemon", "--config-file=" + (Root / "bus.conf").string(), "--nofork"},
                              FormEnvironment()));
    for (int I = 0; I < 100 && !std::filesystem::exists(Root / "bus"); ++I) std::this_thread::sleep_for(50ms);
    return std::filesystem::exists(Root / "bus") ? Address : std::string();
  }
  std::vector<pid_t> Instances;
  void TearDown() override {
    for (pid_t P : Instances) KillAndReap(P);
    TyProgramFixture::TearDown();
  }
};

TEST_F(AutomationDisplayTest, ASecondStartHandsItsFileToTheInstanceActivatedLast) {
  for (const char* Name : {"a.xml", "b.xml", "c.xml", "d.xml", "e.xml", "f.xml"})
    WriteDocument(Name, std::string("<") + Name[0] + "/>");
  const auto Doc = [&](const char* Name) { return (Root / "docs" / Name).string(); };
  Instances.push_back(Spawn({TAVRIX_PROGRAM, Doc("a.xml")}, FormEnvironment()));
  const xcb_window_t First = WindowShowing("a.xml");
  ASSERT_NE(First, 0u);

  const pid_t Second = Spawn({TAVRIX_PROGRAM, Doc("b.xml")}, FormEnvironment());
  EXPECT_EQ(WaitExit(Second, 60s), std::optional<int>(0));
  ASSERT_TRUE(TitleShows(First, "b.xml")) << Screen->Title(First);
  Keep(SteadyGrab(First), "handover");

  // A second instance (a start with a project keeps its files), shown
  // later, is the one activated last.
  Instances.push_back(Spawn({TAVRIX_PROGRAM, "-new-project", Doc("c.xml")}, FormEnvironment()));
  xcb_window_t Later = 0;
  for (int I = 0; I < 1800 && !Later; ++I) {
    for (xcb_window_t W : Screen->Windows([](const std::string& T) { return T.find("c.xml") != std::string::npos; }))
      if (W != First) Later = W;
    if (!Later) std::this_thread::sleep_for(50ms);
  }
  ASSERT_NE(Later, 0u);
  EXPECT_EQ(WaitExit(Spawn({TAVRIX_PROGRAM, Doc("d.xml")}, FormEnvironment()), 60s), std::optional<int>(0));
  ASSERT_TRUE(TitleShows(Later, "d.xml")) << Screen->Title(Later);
  EXPECT_EQ(Screen->Title(First).find("d.xml"), std::string::npos);

  // A click alone, no key, on the first window: it gets the next file; a
  // click back on the later one gives that one the file after. The two
  // windows overlap only in part, so each click lands on the one it aims
  // at (the first at its top left, the later at its bottom right). Main
  // windows open maximised: each is restored and given a size first.
  for (const auto& [W, X, Y] : {std::tuple{First, "0", "0"}, std::tuple{Later, "260", "200"}}) {
    Screen->SendRestore(W);
    std::this_thread::sleep_for(300ms);
    Xdotool({"windowsize", std::to_string(W), "700", "500"});
    Xdotool({"windowmove", std::to_string(W), X, Y});
  }
  std::this_thread::sleep_for(500ms);
  const struct {
    xcb_window_t Clicked, Other;
    pid_t Instance;
    const char *X, *Y, *File;
  } Clicks[] = {{First, Later, Instances[0], "100", "100", "e.xml"},
                {Later, First, Instances[1], "650", "450", "f.xml"}};
  for (const auto& C : Clicks) {
    Xdotool({"mousemove", "--window", std::to_string(C.Clicked), C.X, C.Y, "click", "1"});
    EXPECT_TRUE(StampedLast(C.Instance)) << C.File;
    EXPECT_EQ(WaitExit(Spawn({TAVRIX_PROGRAM, Doc(C.File)}, FormEnvironment()), 60s), std::optional<int>(0));
    EXPECT_TRUE(TitleShows(C.Clicked, C.File)) << Screen->Title(C.Clicked);
    EXPECT_EQ(Screen->Title(C.Other).find(C.File), std::string::npos);
    Keep(SteadyGrab(C.Clicked), std::string("clicked-") + C.File);
  }
}

// Two desktop sessions (each its own session bus) on one display and one
// runtime folder: each start without an instance of its session starts
// one; a start with a file hands it to its own session's instance, says so
// in one line and ends with 0.
TEST_F(AutomationDisplayTest, EachSessionHasItsOwnInstanceAndHandsOverInsideIt) {
  if (!Executable("/usr/bin/dbus-daemon")) GTEST_SKIP() << "no dbus-daemon";
  TySecretBus One(false), Two(false);
  ASSERT_TRUE(One.Ready() && Two.Ready());
  for (const char* Name : {"a.xml", "b.xml", "c.xml", "d.xml"}) WriteDocument(Name, "<r/>");
  const auto Doc = [&](const char* Name) { return (Root / "docs" / Name).string(); };
  const auto On = [&](const TySecretBus& Bus) {
    return FormEnvironment({"DBUS_SESSION_BUS_ADDRESS=" + Bus.Address()});
  };
  Instances.push_back(Spawn({TAVRIX_PROGRAM, Doc("a.xml")}, On(One)));
  const xcb_window_t First = WindowShowing("a.xml");
  ASSERT_NE(First, 0u);
  Instances.push_back(Spawn({TAVRIX_PROGRAM, Doc("b.xml")}, On(Two)));
  const xcb_window_t Second = WindowShowing("b.xml");
  ASSERT_NE(Second, 0u);
  EXPECT_NE(First, Second);
  EXPECT_EQ(WaitExit(Instances.back(), 0ms), std::nullopt) << "the second session's start handed its file over";

  const struct {
    const TySecretBus& Bus;
    xcb_window_t Window, Other;
    const char* File;
  } Starts[] = {{Two, Second, First, "c.xml"}, {One, First, Second, "d.xml"}};
  for (const auto& S : Starts) {
    const std::filesystem::path Said = Root / (std::string(S.File) + ".out");
    const pid_t P = SpawnProgram({TAVRIX_PROGRAM, Doc(S.File)}, On(S.Bus), Said.string());
    EXPECT_EQ(WaitExit(P, 60s), std::optional<int>(0)) << S.File;
    EXPECT_EQ(ReadFile(Said), "Tavrix: the files were opened in the instance already running in this session.\n");
    EXPECT_TRUE(TitleShows(S.Window, S.File)) << Screen->Title(S.Window);
    EXPECT_EQ(Screen->Title(S.Other).find(S.File), std::string::npos);
  }
  Keep(SteadyGrab(First), "session-one");
  Keep(SteadyGrab(Second), "session-two");
}

// A hand-over whose file cannot be opened shows its box in the running
// instance; a second hand-over while that box is up is served at once.
TEST_F(AutomationDisplayTest, ASecondHandOverIsAnsweredWhileTheFirstOnesBoxIsUp) {
  WriteDocument("a.xml", "<a/>");
  WriteDocument("b.xml", "<b/>");
  Instances.push_back(Spawn({TAVRIX_PROGRAM, (Root / "docs" / "a.xml").string()}, FormEnvironment()));
  const xcb_window_t Main = WindowShowing("a.xml");
  ASSERT_NE(Main, 0u);
  // The missing file's start waits for its box to be answered.
  const pid_t Missing = Spawn({TAVRIX_PROGRAM, (Root / "docs" / "missing.xml").string()}, FormEnvironment());
  const xcb_window_t Shown = Box();
  ASSERT_NE(Shown, 0u) << "no box for the missing file";
  Keep(SettledGrab(Shown), "box-up");
  const pid_t Next = Spawn({TAVRIX_PROGRAM, (Root / "docs" / "b.xml").string()}, FormEnvironment());
  EXPECT_EQ(WaitExit(Next, 20s), std::optional<int>(0)) << "the hand-over waited for the box";
  EXPECT_EQ(WaitExit(Missing, 0ms), std::nullopt) << "the first hand-over ended before its box was answered";
  AnswerBox("Return");
  EXPECT_EQ(WaitExit(Missing, 30s), std::optional<int>(0));
  EXPECT_TRUE(TitleShows(Main, "b.xml")) << Screen->Title(Main);
}

TEST_F(AutomationDisplayTest, AScriptStartsTheProgramOnTheBusAndDrivesIt) {
  if (!Executable("/usr/bin/dbus-daemon") || !Executable("/usr/bin/python3")) GTEST_SKIP() << "no dbus-daemon";
  // Any start writes the service file (here one that only shows the usage).
  const pid_t Help = Spawn({TAVRIX_PROGRAM, "-help"}, FormEnvironment());
  ASSERT_EQ(WaitExit(Help, 60s), std::optional<int>(0));
  const std::filesystem::path Services = Root / "home" / ".local" / "share" / "dbus-1" / "services";
  const std::string Service = ReadFile(Services / "invalid.tavrix.Tavrix22.service");
  EXPECT_NE(Service.find("Exec=" + std::string(TAVRIX_PROGRAM) + " -Embedding"), std::string::npos) << Service;

  const std::string Address = StartBus(Services);
  ASSERT_FALSE(Address.empty()) << "the bus did not start";

  // Valid against its own grammar (a document without one is reported as
  // only well-formed).
  WriteDocument("a.xml", "<!DOCTYPE r [<!ELEMENT r (i)><!ELEMENT i (#PCDATA)>]><r><i>one</i></r>");
  WriteDocument("b.xml", "<b/>");
  WriteDocument("broken.xml", "<r>\n<a></b>\n</r>\n");
  // A Schematron schema without its end tag (the script fixes it on disk).
  WriteDocument("s.sch", "<schema xmlns='http://purl.oclc.org/dsdl/schematron'><pattern><rule context='/*'>");
  WriteDocument("s.xml", "<?xml-model href='s.sch' schematypens='http://purl.oclc.org/dsdl/schematron'?>\n<s/>\n");
  WriteDocument("t.xsl",
                "<xsl:stylesheet xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" version=\"1.0\"><xsl:output "
                "method=\"text\"/><xsl:template match=\"/\">[<xsl:value-of select=\"r/i\"/>]</xsl:template>"
                "</xsl:stylesheet>");
  // A transformation the user starts reads the lookups beside its stylesheet.
  WriteDocument(
      "lookups/t2.xsl",
      "<xsl:stylesheet xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" version=\"2.0\"><xsl:output "
      "method=\"text\"/><xsl:template match=\"/\">[<xsl:value-of select=\"upper-case(r/i), doc('lookup.xml')/k, "
      "unparsed-text('lookup.txt')\"/>]</xsl:template></xsl:stylesheet>");
  WriteDocument("lookups/lookup.xml", "<k>looked up</k>");
  WriteDocument("lookups/lookup.txt", "read beside");
  const std::filesystem::path Output = Root / "client.txt";
  const pid_t Client = SpawnProgram({"/usr/bin/python3", TAVRIX_AUTOMATION_CLIENT, (Root / "docs").string()},
                                    FormEnvironment({"DBUS_SESSION_BUS_ADDRESS=" + Address}), Output.string());
  const std::optional<int> Status = WaitExit(Client, 180s);
  if (!Status) KillAndReap(Client);
  const std::string Lines = ReadFile(Output);
  EXPECT_EQ(Status, std::optional<int>(0)) << Lines;
  const std::string Missing = (Root / "docs" / "missing.xml").string();
  EXPECT_EQ(Lines,
            "count 2\n"
            "documents a.xml b.xml\n"
            "valid a.xml\n"
            "invalid invalid.tavrix.Exception True\n"
            "invalid schematron invalid.tavrix.Exception\n"
            "valid s.xml\n"
            "invalid schematron invalid.tavrix.Exception\n"
            "item /Document\n"
            "transformed [one]\n"
            "transformed [ONE looked up read beside]\n"
            "missing \"" +
                Missing +
                "\" could not be found.\n"
                "ended True\n");
}

// The program ends with 0 soon after its window has closed, and after the
// automation's Quit, round after round: nothing of the run (the automation
// server, the background validation's worker, the Java host, the worker
// pool) holds the end back. Each round opens a document with a grammar, so
// that the background validation and the Java host have run.
TEST_F(AutomationDisplayTest, TheProgramEndsAfterItsWindowClosesAndAfterQuit) {
  if (!Executable("/usr/bin/dbus-daemon") || !Executable("/usr/bin/python3")) GTEST_SKIP() << "no dbus-daemon";
  const std::string Address = StartBus();
  ASSERT_FALSE(Address.empty()) << "the bus did not start";
  const std::string Doc =
      WriteDocument("r.xml", "<!DOCTYPE r [<!ELEMENT r (i)*><!ELEMENT i (#PCDATA)>]><r><i>one</i></r>\n").string();
  const std::string Quit =
      "import dbus\n"
      "o = dbus.SessionBus().get_object('invalid.tavrix.Tavrix22', '/Application')\n"
      "dbus.Interface(o, 'invalid.tavrix.Object').get_dbus_method('Quit')(dbus.Array([], signature='v'))\n";
  for (int Round = 0; Round < 4; ++Round) {
    const bool ByQuit = Round % 2 == 1;
    SCOPED_TRACE(ByQuit ? "Quit" : "the window closed");
    Ended.reset();
    Child = Spawn({TAVRIX_PROGRAM, Doc}, FormEnvironment({"DBUS_SESSION_BUS_ADDRESS=" + Address}));
    ASSERT_GT(Child, 0);
    const xcb_window_t W = WindowWith("r.xml");
    ASSERT_NE(W, 0u) << "round " << Round << ": no window";
    SteadyGrab(W);
    if (ByQuit) {
      // The name is owned once the window shows; the call is answered
      // before the window closes.
      const pid_t Client = SpawnProgram({"/usr/bin/python3", "-c", Quit},
                                        FormEnvironment({"DBUS_SESSION_BUS_ADDRESS=" + Address}), Log.string());
      ASSERT_GT(Client, 0);
      const std::optional<int> Called = WaitExit(Client, 60s);
      if (!Called) KillAndReap(Client);
      EXPECT_EQ(Called, std::optional<int>(0)) << "round " << Round << ": the Quit call failed";
    } else {
      Screen->SendDeleteWindow(W);
    }
    const std::optional<int> Status = WaitChild(60s);
    ASSERT_EQ(Status, std::optional<int>(0)) << "round " << Round << ": the program did not end with 0";
  }
}

// A program ended by SIGTERM or SIGINT removes its hand-over socket as a
// normal end does (and ends by the signal): a later start finds no stale
// socket of it.
TEST_F(AutomationDisplayTest, TheHandOverSocketGoesWithTheProgramOnSIGTERMAndSIGINT) {
  const std::string Doc = WriteDocument("r.xml", "<r/>\n").string();
  for (const int Signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(Signal == SIGTERM ? "SIGTERM" : "SIGINT");
    Ended.reset();
    Child = Spawn({TAVRIX_PROGRAM, Doc}, FormEnvironment());
    ASSERT_GT(Child, 0);
    ASSERT_NE(WindowWith("r.xml"), 0u) << "no window";
    const std::string Name = "-" + std::to_string(Child) + ".socket";
    auto Socket = [&] {
      for (const auto& E : std::filesystem::directory_iterator(Root / "runtime"))
        if (E.path().filename().string().starts_with("tavrix-instance-") &&
            E.path().filename().string().ends_with(Name))
          return E.path();
      return std::filesystem::path();
    };
    std::filesystem::path Path;
    for (int I = 0; I < 400 && (Path = Socket()).empty(); ++I) std::this_thread::sleep_for(25ms);
    ASSERT_FALSE(Path.empty()) << "the program made no hand-over socket";
    ASSERT_EQ(kill(Child, Signal), 0);
    EXPECT_EQ(WaitChild(60s), std::optional<int>(128 + Signal)) << "the program did not end by the signal";
    EXPECT_FALSE(std::filesystem::exists(Path)) << Path << " was left behind";
  }
}

// A document with a byte its encoding cannot decode, opened by
// automation's Open: the call is answered at once, and the replaced-bytes
// notice comes up as it does for a document the user opens.
TEST_F(AutomationDisplayTest, OpenShowsTheReplacedBytesNotice) {
  if (!Executable("/usr/bin/dbus-daemon") || !Executable("/usr/bin/python3")) GTEST_SKIP() << "no dbus-daemon";
  const std::string Address = StartBus();
  ASSERT_FALSE(Address.empty()) << "the bus did not start";
  const std::string First = WriteDocument("first.xml", "<first/>\n").string();
  const std::string Latin = WriteDocument("latin.xml", "<doc>caf\xE9</doc>\n").string();
  Child = Spawn({TAVRIX_PROGRAM, First}, FormEnvironment({"DBUS_SESSION_BUS_ADDRESS=" + Address}));
  ASSERT_GT(Child, 0);
  const xcb_window_t W = WindowWith("first.xml");
  ASSERT_NE(W, 0u) << "no window";
  SteadyGrab(W);
  const std::string Open =
      "import dbus, sys\n"
      "o = dbus.SessionBus().get_object('invalid.tavrix.Tavrix22', '/Documents')\n"
      "dbus.Interface(o, 'invalid.tavrix.Object').get_dbus_method('Open')(dbus.Array([sys.argv[1]], "
      "signature='v'), timeout=30)\n";
  const pid_t Client = SpawnProgram({"/usr/bin/python3", "-c", Open, Latin},
                                    FormEnvironment({"DBUS_SESSION_BUS_ADDRESS=" + Address}), Log.string());
  ASSERT_GT(Client, 0);
  const std::optional<int> Called = WaitExit(Client, 60s);
  if (!Called) KillAndReap(Client);
  EXPECT_EQ(Called, std::optional<int>(0)) << "the Open call failed or waited for the box";
  const xcb_window_t Box = Screen->WaitWindow([](const std::string& T) { return T == " Tavrix" || T == "Tavrix"; }, 30s,
                                              [] { return false; });
  ASSERT_NE(Box, 0u) << "no notice";
  Keep(SteadyGrab(Box), "automation-open-notice");
  Xdotool({"mousemove", "--window", std::to_string(Box), "50", "20"});
  Xdotool({"windowfocus", "--sync", std::to_string(Box)});
  Xdotool({"key", "Return"});
  WaitGone(Box, 5s);
  ASSERT_TRUE(TitleShows(W, "latin.xml")) << Screen->Title(W);
  Screen->SendDeleteWindow(W);
  EXPECT_EQ(WaitChild(60s), std::optional<int>(0));
}

}  // namespace
}  // namespace TavrixDisplay
