// Files as a user meets them in the running program, on the runner's X
// server and window manager (ProgramDisplayTest.cpp starts both): paths
// relative to the folder the program was started in, a save in a folder
// that takes no new file, the notice and question for bytes the load could
// not decode, and the question for a file changed on disk since it was
// opened. The program runs as a child; as root, the locked-folder case
// runs it as an unprivileged user (setpriv), since root creates files in
// any folder.
//
// TAVRIX_FILES_SCREENSHOTS=<folder> keeps the grabs (PPM) for a human to
// look at.
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "App/Display/ProgramFixture.h"
#include "RemoteFS/Servers.h"
#include "Support/ProgramDriver.h"
#include "Support/TempFolder.h"
#include "Support/XvfbServer.h"

namespace {

using namespace TavrixDisplay;
namespace fs = std::filesystem;

// The user an unprivileged program runs as when the test runs as root.
constexpr uid_t Nobody = 65534;

std::string ReadAll(const fs::path& P) {
  std::ifstream In(P, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

// Whether the unprivileged user may run the built program: a checkout below
// a folder closed to others (a home folder of mode 0700) keeps it out, and
// the program would never show a window.
bool NobodyMayRunTheProgram() {
  const pid_t P = fork();
  if (P == 0) {
    if (setgroups(0, nullptr) != 0 || setresgid(Nobody, Nobody, Nobody) != 0 || setresuid(Nobody, Nobody, Nobody) != 0)
      _exit(2);
    _exit(access(TAVRIX_PROGRAM, X_OK) == 0 ? 0 : 1);
  }
  int Status = 0;
  return P > 0 && waitpid(P, &Status, 0) == P && WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}

// Starts Args in Folder with Env, standard output and error into Output.
pid_t SpawnIn(const std::vector<std::string>& Args, const std::vector<std::string>& Env, const fs::path& Folder,
              const fs::path& Output) {
  return SpawnProgram(Args, Env, Output.string(), Folder.string());
}

class FilesDisplay : public TyProgramFixture {
 protected:
  void SetUp() override {
    TyProgramFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Others may pass through the test's folder (the unprivileged user).
    fs::permissions(Root.Path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    for (const char* Sub : {"home", "config", "cache", "runtime", "docs"}) fs::create_directories(Root / Sub);
    fs::permissions(Root / "runtime", fs::perms::owner_all);
  }
  // Starts the program with Args in Folder; as the unprivileged user when
  // AsNobody and the test runs as root. Its folders are handed over with
  // all they hold (the layout the fixture wrote among them): a settings
  // folder of another user is refused at the start, with its message.
  void Start(const std::vector<std::string>& Args, const fs::path& Folder, bool AsNobody = false) {
    std::vector<std::string> Argv;
    if (AsNobody && geteuid() == 0) {
      for (const char* Sub : {"home", "config", "cache", "runtime"}) {
        ASSERT_EQ(chown((Root / Sub).c_str(), Nobody, Nobody), 0);
        for (const auto& E : fs::recursive_directory_iterator(Root / Sub))
          ASSERT_EQ(lchown(E.path().c_str(), Nobody, Nobody), 0) << E.path();
      }
      Argv = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    Argv.push_back(TAVRIX_PROGRAM);
    Argv.insert(Argv.end(), Args.begin(), Args.end());
    Child = SpawnIn(Argv, Environment(), Folder, Log);
    ASSERT_GT(Child, 0);
  }
  // The window whose title holds Text, once shown.
  xcb_window_t WindowWith(const std::string& Text) {
    return Screen->WaitWindow([&](const std::string& T) { return T.find(Text) != std::string::npos; }, 90s,
                              [this] { return ChildEnded(); });
  }
  // The message box (captioned " " and the product name).
  xcb_window_t Box() {
    return Screen->WaitWindow([](const std::string& T) { return T == " Tavrix" || T == "Tavrix"; }, 60s,
                              [this] { return ChildEnded(); });
  }
  bool BoxShown() {
    return !Screen->Windows([](const std::string& T) { return T == " Tavrix" || T == "Tavrix"; }).empty();
  }
  void Focus(xcb_window_t W) {
    Xdotool({"mousemove", "--window", std::to_string(W), "100", "60"});
    Xdotool({"windowfocus", "--sync", std::to_string(W)});
  }
  // A grab once two in a row agree (the paint has caught up).
  TyGrab SteadyGrab(xcb_window_t W) {
    TyGrab Last = Screen->Grab(W);
    for (int I = 0; I < 50; ++I) {
      std::this_thread::sleep_for(100ms);
      TyGrab Next = Screen->Grab(W);
      if (Next == Last && !Next.Pixels.empty()) return Next;
      Last = std::move(Next);
    }
    return Last;
  }
  // Grabs the box, keeps the grab when asked to, and answers it with Key.
  TyGrab AnswerBox(const std::string& Key, const std::string& Shot) {
    const xcb_window_t B = Box();
    EXPECT_NE(B, 0u) << "no message box appeared";
    if (B == 0) return {};
    const TyGrab G = SteadyGrab(B);
    if (const char* Folder = std::getenv("TAVRIX_FILES_SCREENSHOTS")) SavePPM(G, std::string(Folder) + "/" + Shot);
    Focus(B);
    Xdotool({"key", Key});
    WaitGone(B, 5s);
    return G;
  }
  // Types a key into the document window and asks the window manager to
  // close it.
  void TypeAndClose(xcb_window_t W, const std::string& Shot) {
    Focus(W);
    Xdotool({"key", "--delay", "40", "ctrl+Home", "x"});
    std::this_thread::sleep_for(300ms);
    if (const char* Folder = std::getenv("TAVRIX_FILES_SCREENSHOTS"))
      SavePPM(SteadyGrab(W), std::string(Folder) + "/" + Shot);
    Screen->SendDeleteWindow(W);
  }
  // Whether the grab shows text: enough dark pixels on a light face.
  static bool ShowsText(const TyGrab& G) {
    size_t Dark = 0;
    for (uint32_t P : G.Pixels) Dark += ((P >> 16) & 0xFF) + ((P >> 8) & 0xFF) + (P & 0xFF) < 200;
    return Dark > 100;
  }
};

// "-help" prints the usage on standard output, without a "warning:" prefix,
// and ends the program with status 0.
TEST(FilesCommandLine, HelpPrintsTheUsage) {
  if (!Executable(TAVRIX_PROGRAM)) GTEST_SKIP() << "the program is not built";
  TyTempFolder Root;
  const fs::path Out = Root / "out.txt";
  const std::vector<std::string> Env = {"HOME=" + (Root / "home").string(),
                                        "XDG_CONFIG_HOME=" + (Root / "config").string(),
                                        "XDG_CACHE_HOME=" + (Root / "cache").string(), "PATH=/usr/bin:/bin"};
  const pid_t P = SpawnIn({TAVRIX_PROGRAM, "-help"}, Env, Root.Path(), Out);
  ASSERT_GT(P, 0);
  const std::optional<int> S = WaitExit(P, 60s);
  if (!S) KillAndReap(P);
  EXPECT_EQ(S, std::optional<int>(0));
  EXPECT_EQ(ReadAll(Out),
            "Tavrix  [options]  file-1 .. file-N  folder-1 .. folder-N\noptions:\n  -new-project\n"
            "  -project:{path or url}\n  -#:{number of tasks}\n");
}

// "x.xml", "./y.xml" and "../z.xml" open from the folder the program was
// started in, each in a tab of the main window: the window's title names
// the active one, and Ctrl+Tab brings each in turn with its text.
TEST_F(FilesDisplay, RelativePathsOpenFromTheStartFolder) {
  const fs::path X = WriteDocument("work/x.xml", "<x>the first document, one</x>\n");
  const fs::path Y = WriteDocument("work/y.xml", "<y>the second document, two</y>\n");
  const fs::path Z = WriteDocument("z.xml", "<z>the third document, three</z>\n");
  Start({"x.xml", "./y.xml", "../z.xml"}, Root / "docs" / "work");
  const xcb_window_t W = Screen->WaitWindow(
      [&](const std::string& T) {
        return T.find("x.xml") != std::string::npos || T.find("y.xml") != std::string::npos ||
               T.find("z.xml") != std::string::npos;
      },
      90s, [this] { return ChildEnded(); });
  ASSERT_NE(W, 0u) << "no main window names a file";
  std::set<std::string> Seen;
  for (int Tab = 0; Tab < 3; ++Tab) {
    SteadyGrab(W);
    const std::string Title = Screen->Title(W);
    for (const fs::path& File : {X, Y, Z})
      if (Title.find(File.filename().string()) != std::string::npos) Seen.insert(File.filename().string());
    // Three documents load at once: a tab may be painted empty before its
    // text has arrived.
    const TyGrab G = GrabUntil(W, 10s, [](const TyGrab& X) { return ShowsText(X); });
    EXPECT_TRUE(ShowsText(G)) << Title << ": the window shows no text";
    if (const char* Folder = std::getenv("TAVRIX_FILES_SCREENSHOTS"))
      SavePPM(G, std::string(Folder) + "/relative-" + std::to_string(Tab) + ".ppm");
    Focus(W);
    Xdotool({"key", "ctrl+Tab"});
    for (int I = 0; I < 40 && Screen->Title(W) == Title; ++I) std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(Seen, (std::set<std::string>{"x.xml", "y.xml", "z.xml"}));
  // A path resolved from anywhere else names no file: an error box.
  EXPECT_FALSE(BoxShown()) << "an error box appeared";
  Screen->SendDeleteWindow(W);
  EXPECT_EQ(WaitChild(60s), std::optional<int>(0));
}

// A writable file in a folder that takes no new file saves in place; no
// backup is left beside it or in the private temporary folder.
TEST_F(FilesDisplay, AFileInALockedFolderSaves) {
  if (geteuid() == 0 && !NobodyMayRunTheProgram())
    GTEST_SKIP() << "the unprivileged user (uid " << Nobody << ") cannot run " << TAVRIX_PROGRAM
                 << ": a folder above the build is closed to others; build in a folder others may enter";
  const fs::path File = WriteDocument("locked/doc.xml", "<doc/>\n");
  const fs::path Locked = File.parent_path();
  if (geteuid() == 0) {
    ASSERT_EQ(chown(File.c_str(), Nobody, Nobody), 0);
    ASSERT_EQ(chown((Root / "docs").c_str(), Nobody, Nobody), 0);
  }
  fs::permissions(Locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  struct stat Before {};
  ASSERT_EQ(stat(File.c_str(), &Before), 0);
  Start({File.string()}, Root / "docs", true);
  const xcb_window_t W = WindowWith(File.filename().string());
  ASSERT_NE(W, 0u) << "no window for the file";
  TypeAndClose(W, "locked-typed.ppm");
  AnswerBox("Return", "locked-save-question.ppm");  // Yes: save
  const auto Status = WaitChild(60s);
  if (!Status) {
    // An error box instead of the end: keep it for the failure.
    if (BoxShown()) AnswerBox("Return", "locked-error.ppm");
    FAIL() << "the program did not end after Yes";
  }
  EXPECT_EQ(*Status, 0);
  EXPECT_EQ(ReadAll(File), "x<doc/>\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(Locked), fs::directory_iterator()), 1);
  struct stat St {};
  ASSERT_EQ(stat(File.c_str(), &St), 0);
  EXPECT_EQ(St.st_ino, Before.st_ino) << "the file was replaced, not saved in place";
  // The program ran as the user the folder refuses (its own folders prove it).
  ASSERT_EQ(stat((Root / "cache" / "Tavrix 22").c_str(), &St), 0);
  EXPECT_EQ(St.st_uid, geteuid() == 0 ? Nobody : geteuid());
  const fs::path Private = Root / "cache" / "Tavrix 22" / "Temporary";
  if (fs::exists(Private)) {
    for (const auto& E : fs::directory_iterator(Private))
      EXPECT_TRUE(E.is_directory()) << "a backup was left: " << E.path();
  }
  fs::permissions(Locked, fs::perms::owner_all);
}

// A file with a byte that is no UTF-8: the notice at opening, the question
// at the save (No keeps the file and the window), Yes saves.
TEST_F(FilesDisplay, ReplacedBytesAreSaidAtOpeningAndAskedAtTheSave) {
  const std::string Original = "<doc>caf\xE9</doc>\n";
  const fs::path File = WriteDocument("latin.xml", Original);
  Start({File.string()}, Root / "docs");
  const TyGrab Notice = AnswerBox("Return", "replaced-notice.ppm");
  EXPECT_TRUE(ShowsText(Notice));
  const xcb_window_t W = WindowWith(File.filename().string());
  ASSERT_NE(W, 0u) << "no window for the file";
  TypeAndClose(W, "replaced-typed.ppm");
  AnswerBox("Return", "replaced-save-changes.ppm");  // Yes: save
  const TyGrab Question = AnswerBox("alt+n", "replaced-question.ppm");
  EXPECT_GT(Question.Height, 0);
  std::this_thread::sleep_for(1s);
  EXPECT_FALSE(ChildEnded()) << "the program ended on No";
  EXPECT_EQ(ReadAll(File), Original);
  EXPECT_FALSE(BoxShown()) << "a box is still open (an error after No?)";
  Screen->SendDeleteWindow(W);
  AnswerBox("Return", "replaced-save-changes-2.ppm");
  AnswerBox("Return", "replaced-question-2.ppm");  // Yes: save anyway
  EXPECT_EQ(WaitChild(60s), std::optional<int>(0));
  EXPECT_EQ(ReadAll(File), "x<doc>caf\xEF\xBF\xBD</doc>\n");
}

// A file name that holds markup is shown as written in the notice: no link
// (blue text) and no heading, the box as a plain name of the same length
// gives it. Links would be drawn in the palette's link colour.
TEST_F(FilesDisplay, AFileNameWithMarkupIsShownAsPlainText) {
  const auto BluePixels = [](const TyGrab& G) {
    size_t Blue = 0;
    for (uint32_t P : G.Pixels) {
      const uint32_t R = (P >> 16) & 0xFF, Gr = (P >> 8) & 0xFF, B = P & 0xFF;
      Blue += B > 150 && R < 120 && Gr < 170;
    }
    return Blue;
  };
  std::vector<size_t> Counts;
  for (const std::string Name : {"m<a href='http:x'><h1>BIG.xml", "m_a_href__http_x___h1_BIG.xml"}) {
    const fs::path File = WriteDocument(Name, "<doc>caf\xE9</doc>\n");
    Ended.reset();
    Start({File.string()}, Root / "docs");
    const TyGrab Notice = AnswerBox("Return", "markup-" + std::to_string(Counts.size()) + ".ppm");
    EXPECT_TRUE(ShowsText(Notice)) << "the box shows little dark text: drawn as links?";
    Counts.push_back(BluePixels(Notice));
    const xcb_window_t W = WindowWith("BIG.xml");
    ASSERT_NE(W, 0u) << "no window for the file";
    Screen->SendDeleteWindow(W);
    EXPECT_EQ(WaitChild(60s), std::optional<int>(0));
  }
  EXPECT_LE(Counts[0], Counts[1] + 20) << "the name with markup is drawn with links";
}

// A document opened from a server by a URL with a password, its XML
// Schema beside it on the server: once its syntax file is in the cache and
// the program has ended, no file under the home, settings and cache
// folders holds the password.
TEST_F(FilesDisplay, NoFileKeepsThePasswordOfAnOpenedURL) {
  TyTempFolder Dir;
  servers::TyServer WebDAV;
  int Port = 0, TLSPort = 0;
  const std::string Skip = servers::StartWebDAV(Dir.String(), WebDAV, Port, TLSPort);
  if (!Skip.empty()) GTEST_SKIP() << Skip;
  const fs::path Served = Dir.Path() / "root";
  fs::create_directories(Served);
  std::ofstream(Served / "doc.xml") << "<doc xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' "
                                       "xsi:noNamespaceSchemaLocation='s.xsd'><item/></doc>\n";
  std::ofstream(Served / "s.xsd")
      << "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:element name='doc'><xs:complexType>"
         "<xs:sequence><xs:element name='item' maxOccurs='unbounded'/></xs:sequence></xs:complexType>"
         "</xs:element></xs:schema>\n";
  const std::string Password = "S3cretPassw0rd";
  Start({"http://alice:" + Password + "@127.0.0.1:" + std::to_string(Port) + "/doc.xml"}, Root / "docs");
  const xcb_window_t W = WindowWith("doc.xml");
  ASSERT_NE(W, 0u) << "no window for the document";
  // The syntax of the schema lands in the cache.
  const fs::path Syntax = Root / "cache" / "Tavrix 22" / "Syntax";
  std::string SynFile;
  for (int I = 0; I < 600 && SynFile.empty(); ++I) {
    std::error_code E;
    for (const auto& F : fs::recursive_directory_iterator(Syntax, E))
      if (F.path().extension() == ".syn" && ReadAll(F.path()).find("127.0.0.1") != std::string::npos)
        SynFile = F.path().string();
    if (SynFile.empty()) std::this_thread::sleep_for(100ms);
  }
  EXPECT_FALSE(SynFile.empty()) << "no syntax file for the served schema";
  if (const char* Folder = std::getenv("TAVRIX_FILES_SCREENSHOTS"))
    SavePPM(SteadyGrab(W), std::string(Folder) + "/password-document.ppm");
  Screen->SendDeleteWindow(W);
  if (!WaitChild(60s)) {
    if (BoxShown()) AnswerBox("alt+n", "password-close.ppm");
    ASSERT_TRUE(WaitChild(60s)) << "the program did not end";
  }
  // Some lists are kept in UTF-16.
  std::string Wide;
  for (char C : Password) Wide += std::string{C, '\0'};
  size_t Searched = 0;
  for (const char* Sub : {"home", "config", "cache"})
    for (const auto& F : fs::recursive_directory_iterator(Root / Sub)) {
      if (!F.is_regular_file()) continue;
      ++Searched;
      const std::string Bytes = ReadAll(F.path());
      EXPECT_EQ(Bytes.find(Password), std::string::npos) << F.path();
      EXPECT_EQ(Bytes.find(Wide), std::string::npos) << F.path();
    }
  EXPECT_GT(Searched, 3u);
}

// A save killed (SIGKILL) while its temporary file is being written leaves
// that file (named by a braced GUID) beside the document, no more readable
// than the document; the next save into the folder, by the next run,
// removes it.
TEST_F(FilesDisplay, ASaveKilledMidwayLeavesNoTemporaryFileAfterTheNextSave) {
  std::string Big = "<doc>\n";
  while (Big.size() < (size_t(48) << 20)) Big += "  <item>some text of a line in a big document</item>\n";
  Big += "</doc>\n";
  const fs::path File = WriteDocument("big/doc.xml", Big);
  fs::permissions(File, fs::perms::owner_read | fs::perms::owner_write);
  const fs::path Folder = File.parent_path();
  auto Temporaries = [&] {
    std::vector<fs::path> Found;
    for (const auto& E : fs::directory_iterator(Folder))
      if (E.path().filename().string().front() == '{') Found.push_back(E.path());
    return Found;
  };
  Start({File.string()}, Root / "docs");
  xcb_window_t W = WindowWith("doc.xml");
  ASSERT_NE(W, 0u) << "no window for the file";
  Focus(W);
  // Killed the moment the save makes its temporary file: a watch on the
  // folder, set before the keys go, sees the file's creation as it happens
  // (a save of 48 MB can end before a poll that starts after the keys runs
  // once).
  const int Watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  ASSERT_GE(Watch, 0);
  ASSERT_GE(inotify_add_watch(Watch, Folder.c_str(), IN_CREATE), 0);
  std::atomic<bool> Seen{false};
  std::thread Killer([&] {
    alignas(inotify_event) char Events[4096];
    for (int I = 0; I < 1200 && !Seen; ++I) {
      pollfd P{Watch, POLLIN, 0};
      if (poll(&P, 1, 100) <= 0) continue;
      const ssize_t N = read(Watch, Events, sizeof Events);
      for (ssize_t At = 0; N > 0 && At < N;) {
        const auto* E = reinterpret_cast<const inotify_event*>(Events + At);
        if (E->len > 0 && E->name[0] == '{') {
          kill(Child, SIGKILL);
          Seen = true;
          break;
        }
        At += static_cast<ssize_t>(sizeof(inotify_event) + E->len);
      }
    }
  });
  Xdotool({"key", "--delay", "40", "ctrl+Home", "x", "ctrl+s"});
  Killer.join();
  close(Watch);
  ASSERT_TRUE(Seen) << "no temporary file was made by the save within 120 s";
  std::vector<fs::path> Left;
  WaitChild(60s);
  Left = Temporaries();
  ASSERT_EQ(Left.size(), 1u);
  struct stat St {};
  ASSERT_EQ(stat(Left[0].c_str(), &St), 0);
  EXPECT_EQ(St.st_mode & 0077, 0u) << "the temporary file is readable by others";
  EXPECT_EQ(ReadAll(File), Big) << "the kill damaged the document";

  Ended.reset();
  Start({File.string()}, Root / "docs");
  W = WindowWith("doc.xml");
  ASSERT_NE(W, 0u) << "no window for the file";
  TypeAndClose(W, "killed-typed.ppm");
  AnswerBox("Return", "killed-save-question.ppm");  // Yes: save
  EXPECT_EQ(WaitChild(120s), std::optional<int>(0));
  EXPECT_TRUE(Temporaries().empty()) << Temporaries().front();
  EXPECT_EQ(ReadAll(File), "x" + Big);
}

// "-project:" naming a file that is no project (a folder of that name, a
// file without the project extension, a named pipe) ends with status 2 after a box that
// names the file and the reason (the box is taller than one line of each).
TEST_F(FilesDisplay, AProjectThatCannotBeOpenedIsSaidInABox) {
  fs::create_directories(Root / "docs" / "folder.vxprj");
  const fs::path Text = WriteDocument("notes.txt", "not a project\n");
  // A named pipe of the project's name: said to be one, never opened (the
  // start would wait on it for ever).
  ASSERT_EQ(mkfifo((Root / "docs" / "pipe.vxprj").c_str(), 0600), 0);
  for (const fs::path& Project : {Root / "docs" / "folder.vxprj", Text, Root / "docs" / "pipe.vxprj"}) {
    Ended.reset();
    Start({"-project:" + Project.string()}, Root / "docs");
    const TyGrab Box = AnswerBox("Return", "project-" + Project.filename().string() + ".ppm");
    EXPECT_TRUE(ShowsText(Box)) << Project;
    EXPECT_GT(Box.Height, 120) << Project << ": the reason is missing";
    EXPECT_EQ(WaitChild(60s), std::optional<int>(2)) << Project;
  }
}

// The file changes on disk while it is open: the save asks; No keeps what
// the other program wrote.
TEST_F(FilesDisplay, AFileChangedOnDiskIsAskedBeforeItIsOverwritten) {
  const fs::path File = WriteDocument("shared.xml", "<doc/>\n");
  Start({File.string()}, Root / "docs");
  const xcb_window_t W = WindowWith(File.filename().string());
  ASSERT_NE(W, 0u) << "no window for the file";
  const TyGrab Opened = SteadyGrab(W);
  // The document is changed first and the file on disk after: an unchanged
  // document whose file changed is reloaded unasked when its window is
  // activated, which the typing's focus would race.
  Focus(W);
  Xdotool({"key", "--delay", "40", "ctrl+Home", "x"});
  // The activation's look at the file has run once the window shows the
  // focus (its caret) or the typed character; the second is in well after.
  for (int I = 0; I < 100 && Screen->Grab(W) == Opened; ++I) std::this_thread::sleep_for(100ms);
  std::this_thread::sleep_for(1s);
  if (const char* Folder = std::getenv("TAVRIX_FILES_SCREENSHOTS"))
    SavePPM(SteadyGrab(W), std::string(Folder) + "/changed-typed.ppm");
  const std::string Other = "<other>written meanwhile</other>\n";
  std::ofstream(File, std::ios::binary) << Other;
  Screen->SendDeleteWindow(W);
  AnswerBox("Return", "changed-save-changes.ppm");  // Yes: save
  const TyGrab Question = AnswerBox("alt+n", "changed-question.ppm");
  EXPECT_TRUE(ShowsText(Question));
  std::this_thread::sleep_for(1s);
  EXPECT_FALSE(ChildEnded()) << "the program ended on No";
  EXPECT_EQ(ReadAll(File), Other);
  Screen->SendDeleteWindow(W);
  AnswerBox("alt+n", "changed-discard.ppm");  // No: close without saving
  EXPECT_EQ(WaitChild(60s), std::optional<int>(0));
  EXPECT_EQ(ReadAll(File), Other);
}

}  // namespace
