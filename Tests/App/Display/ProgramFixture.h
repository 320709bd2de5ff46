// The fixture of the display tests: the program started as a child on the
// runner's X server (Xvfb with the openbox window manager, both started by
// the test binary's main), with a home, configuration and cache folders of
// its own; its windows found by title, input sent through xdotool, pixels
// grabbed from the server and kept as screenshots on request.
//
// TAVRIX_APP_SCREENSHOT=<file.ppm> keeps the first grab of the document
// window of the first test; TAVRIX_APP_SCREENSHOTS=<folder> keeps the grabs
// the tests name (Keep) as <folder>/<name>.ppm for a human to look at.
#pragma once

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "RemoteFS/Servers.h"
#include "Support/ProgramDriver.h"
#include "Support/TempFolder.h"
#include "Support/XvfbServer.h"

namespace TavrixDisplay {

// The server of the test binary (started in its main).
inline TyXvfbServer& Server() {
  static TyXvfbServer S;
  return S;
}

inline std::string ReadFile(const std::filesystem::path& P) {
  std::ifstream In(P, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

// Ends every program of the build (the program, its probes) that runs as a
// child of this process (a program the bus started is handed to it once
// the bus has gone, see the fixture's SetUp); answers how many there were.
inline int KillLeftoverPrograms() {
  std::error_code E;
  const std::string Folder = std::filesystem::weakly_canonical(TAVRIX_PROGRAM, E).parent_path().string() + "/";
  int Killed = 0;
  for (const auto& Entry : std::filesystem::directory_iterator("/proc", E)) {
    const std::string Name = Entry.path().filename().string();
    if (Name.empty() || Name.find_first_not_of("0123456789") != std::string::npos) continue;
    // "pid (comm) state ppid ...": the parent follows the last ')'.
    const std::string Stat = ReadFile(Entry.path() / "stat");
    const size_t Close = Stat.rfind(')');
    if (Close == std::string::npos) continue;
    std::istringstream Fields(Stat.substr(Close + 1));
    std::string State;
    pid_t Parent = 0;
    Fields >> State >> Parent;
    if (Parent != getpid()) continue;
    std::error_code LinkError;
    const std::string Exe = std::filesystem::read_symlink(Entry.path() / "exe", LinkError).string();
    if (LinkError || !Exe.starts_with(Folder)) continue;
    const pid_t Pid = static_cast<pid_t>(std::stol(Name));
    std::fprintf(stderr, "a program left running (process %d) is ended\n", static_cast<int>(Pid));
    KillAndReap(Pid);
    ++Killed;
  }
  return Killed;
}

// The text the CLIPBOARD selection's owner hands out as UTF8_STRING, read
// through a connection and a window of the test's own ("" when there is
// none within five seconds).
inline std::string ClipboardText(const std::string& Display) {
  xcb_connection_t* C = xcb_connect(Display.c_str(), nullptr);
  if (xcb_connection_has_error(C) != 0) {
    xcb_disconnect(C);
    return {};
  }
  auto Atom = [C](const char* Name) {
    xcb_intern_atom_reply_t* R =
        xcb_intern_atom_reply(C, xcb_intern_atom(C, 0, static_cast<uint16_t>(std::strlen(Name)), Name), nullptr);
    const xcb_atom_t A = R != nullptr ? R->atom : xcb_atom_t{XCB_ATOM_NONE};
    free(R);
    return A;
  };
  const xcb_screen_t* S = xcb_setup_roots_iterator(xcb_get_setup(C)).data;
  const xcb_window_t W = xcb_generate_id(C);
  xcb_create_window(C, XCB_COPY_FROM_PARENT, W, S->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, S->root_visual,
                    0, nullptr);
  const xcb_atom_t Clipboard = Atom("CLIPBOARD"), UTF8 = Atom("UTF8_STRING"), Target = Atom("TAVRIX_TEST_CLIP");
  xcb_convert_selection(C, W, Clipboard, UTF8, Target, XCB_CURRENT_TIME);
  xcb_flush(C);
  std::string Text;
  const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  bool Notified = false;
  while (!Notified && std::chrono::steady_clock::now() < End) {
    xcb_generic_event_t* E = xcb_poll_for_event(C);
    if (E == nullptr) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    if ((E->response_type & 0x7F) == XCB_SELECTION_NOTIFY) {
      Notified = true;
      if (reinterpret_cast<xcb_selection_notify_event_t*>(E)->property != XCB_ATOM_NONE) {
        xcb_get_property_reply_t* P = xcb_get_property_reply(
            C, xcb_get_property(C, 1, W, Target, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 16), nullptr);
        if (P != nullptr)
          Text.assign(static_cast<const char*>(xcb_get_property_value(P)),
                      static_cast<size_t>(xcb_get_property_value_length(P)));
        free(P);
      }
    }
    free(E);
  }
  xcb_destroy_window(C, W);
  xcb_disconnect(C);
  return Text;
}

// The text background of the shipped light scheme.
constexpr uint32_t TextBackground = 0xFFFFFF;

// The error bar's icons: error red, success green; and how many pixels of
// a grab have one of them.
constexpr uint32_t ErrorIconColor = 0xD32F2F, ValidIconColor = 0x2E7D32;
inline int IconPixels(const TyGrab& G, uint32_t Color) {
  int N = 0;
  for (uint32_t P : G.Pixels) N += (P & 0xFFFFFF) == Color;
  return N;
}

class TyProgramFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Server().Display().empty()) GTEST_SKIP() << "no Xvfb";
    if (!Executable(TAVRIX_PROGRAM)) GTEST_SKIP() << "the program is not built";
    if (!Executable("/usr/bin/xdotool")) GTEST_SKIP() << "no xdotool";
    // Programs started for the test by another of its children (the bus)
    // come to this process when that child ends, so that TearDown can end
    // them.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    Screen.emplace(Server().Display());
    ASSERT_TRUE(Screen->Ok());
    WriteEditorLayout();
  }
  // The tests watch the editor: the user's layout holds the main window
  // with the editor group alone, so that the editor fills the window between
  // its bars; a tool window a test shows comes up floating. A test of the
  // workbench's own layout removes it (RemoveEditorLayout). MainPlace: the
  // attributes of the main window's floating element (its monitor and
  // place); MoreWindows: further top-level window elements.
  void WriteEditorLayout(const std::string& MainPlace = "", const std::string& MoreWindows = "") {
    auto Window = [](const char* Hint, const char* Group, const char* ID, const char* Floating,
                     const std::string& Docked, const std::string& Children, const std::string& Place = "") {
      return std::string("<window hint=\"") + Hint + "\" group_id=\"" + Group + "\" window_id=\"" + ID +
             "\" floating=\"" + Floating + "\" visible=\"true\"><docked" + Docked + "/><floating" + Place +
             "/><windows>" + Children + "</windows></window>";
    };
    const char* Main = "{2DE6B7D4-995A-4B58-B08E-8FE29ADA0A0E}";
    const char* Outer = "{85B99B81-174C-4022-A1B4-FB074A4F42DF}";
    const char* Inner = "{6B1F0C2A-4E3D-4A57-9C21-3D8E5F7A9B10}";
    auto In = [](const char* Parent) {
      return std::string(" parent_window_id=\"") + Parent +
             "\" previous_sibling_window_ids=\"\" next_sibling_window_ids=\"\"";
    };
    const std::string Editor = Window("EditorToolWindow", "{F56B7022-BE19-4E35-A7FC-2DF359220564}",
                                      "{05F363E5-CDB8-4805-8A45-A8313BE9D9F1}", "false", In(Inner), "");
    const std::string InnerBox =
        Window("WindowBox", "{27CFA21A-9DC0-41D7-BD45-FE5A7323E387}", Inner, "false", In(Outer), Editor);
    const std::string OuterBox =
        Window("WindowBox", "{FA2EE6E0-4610-4A77-9BE8-583C5C096B90}", Outer, "false", In(Main), InnerBox);
    const std::string Layout =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<workspace xmlns=\"http://tavrix.invalid/settings/Windows\" "
        "version=\"1\"><windows>" +
        Window("Tavrix", "{EDA8F5C4-663B-4728-A281-CEA94BB16989}", Main, "true", "", OuterBox, MainPlace) +
        MoreWindows + "</windows></workspace>\n";
    const std::filesystem::path Product = Root / "config" / "Tavrix 22";
    // The layout belongs to the project: without one, the user's project
    // folder.
    std::filesystem::create_directories(Product / "Project");
    for (const auto& F : {Root / "config", Product, Product / "Project"})
      std::filesystem::permissions(F, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    std::ofstream(Product / "Project" / "Windows.xml", std::ios::binary) << Layout;
  }
  void RemoveEditorLayout() { std::filesystem::remove(Root / "config" / "Tavrix 22" / "Project" / "Windows.xml"); }
  // An SFTP server of the test's (servers::StartSshd in Dir) holding the
  // file Dir/root/<FolderName>/<FileName> with Text, owned by the test user,
  // its host key known to the program; the folder's path in Folder. Empty
  // text, or why the server cannot run.
  std::string ServeOverSftp(TyTempFolder& Dir, servers::TyServer& Sshd, int& Port, const std::string& FolderName,
                            const std::string& FileName, const std::string& Text, std::filesystem::path& Folder) {
    const std::string Skip = servers::StartSshd(Dir.String(), Sshd, Port);
    if (!Skip.empty()) return Skip;
    const servers::TyUser& User = servers::TestUser();
    Folder = Dir.Path() / "root" / FolderName;
    std::filesystem::create_directories(Folder);
    std::ofstream(Folder / FileName, std::ios::binary) << Text;
    (void)!chown(Folder.c_str(), static_cast<uid_t>(User.UID), static_cast<gid_t>(User.GID));
    (void)!chown((Folder / FileName).c_str(), static_cast<uid_t>(User.UID), static_cast<gid_t>(User.GID));
    std::filesystem::create_directories(Root / "home" / ".ssh");
    std::filesystem::copy_file(Dir.Path() / "known_hosts", Root / "home" / ".ssh" / "known_hosts",
                               std::filesystem::copy_options::overwrite_existing);
    return "";
  }
  void TearDown() override {
    if (!Ended) KillAndReap(Child);
    KillLeftoverPrograms();
    if (HasFailure() && std::filesystem::exists(Log))
      std::fprintf(stderr, "program output:\n%s\n", ReadFile(Log).c_str());
  }

  std::vector<std::string> Environment() const {
    std::vector<std::string> Env{"DISPLAY=" + (OwnDisplay.empty() ? Server().Display() : OwnDisplay),
                                 "QT_QPA_PLATFORM=xcb",
                                 "HOME=" + (Root / "home").string(),
                                 "XDG_CONFIG_HOME=" + (Root / "config").string(),
                                 "XDG_CACHE_HOME=" + (Root / "cache").string(),
                                 "XDG_RUNTIME_DIR=" + (Root / "runtime").string(),
                                 "FONTCONFIG_FILE=" TAVRIX_GUI_FONTCONFIG,
                                 "LANG=C.UTF-8",
                                 "LC_ALL=C.UTF-8",
                                 "PATH=" + PathPrefix + "/usr/bin:/bin"};
    Env.insert(Env.end(), ExtraEnvironment.begin(), ExtraEnvironment.end());
    return Env;
  }
  // Further "NAME=value" entries of the program's environment.
  std::vector<std::string> ExtraEnvironment;
  // The X server of a test that starts its own (the program and xdotool
  // run there; Screen is the test's to connect to it): the runner's when
  // empty.
  std::string OwnDisplay;
  // Folders searched before the system's for the programs the program
  // starts ("folder:" each).
  std::string PathPrefix;
  std::filesystem::path WriteDocument(const std::string& Name, const std::string& Bytes) {
    const std::filesystem::path File = Root / "docs" / Name;
    std::filesystem::create_directories(File.parent_path());
    std::ofstream(File, std::ios::binary) << Bytes;
    return File;
  }
  // True once the program has ended (its status kept in Ended).
  bool ChildEnded() {
    if (!Ended && Child > 0) Ended = WaitExit(Child, 0ms);
    return Ended.has_value();
  }
  // The program's exit status once it has ended within the time.
  std::optional<int> WaitChild(std::chrono::milliseconds Limit) {
    if (!Ended && Child > 0) Ended = WaitExit(Child, Limit);
    return Ended;
  }
  // `tavrix Args...` in the folder WorkingDirectory (the test's when empty).
  void StartWith(const std::vector<std::string>& Args, const std::filesystem::path& WorkingDirectory = {}) {
    std::filesystem::create_directories(Root / "runtime");
    std::filesystem::permissions(Root / "runtime", std::filesystem::perms::owner_all);
    std::vector<std::string> Argv{TAVRIX_PROGRAM};
    Argv.insert(Argv.end(), Args.begin(), Args.end());
    Child = SpawnProgram(Argv, Environment(), Log.string(), WorkingDirectory.string());
    ASSERT_GT(Child, 0);
  }
  void Start(const std::filesystem::path& File) { StartWith({File.string()}); }
  // The top-level window whose title holds Text, once shown.
  xcb_window_t WindowWith(const std::string& Text, std::chrono::milliseconds Limit = 90s) {
    return Screen->WaitWindow([&](const std::string& T) { return T.find(Text) != std::string::npos; }, Limit,
                              [this] { return ChildEnded(); });
  }
  void Xdotool(const std::vector<std::string>& Args) {
    std::vector<std::string> Argv{"/usr/bin/xdotool"};
    Argv.insert(Argv.end(), Args.begin(), Args.end());
    const pid_t P = SpawnProgram(Argv, Environment());
    ASSERT_GT(P, 0);
    const auto Status = WaitExit(P, 20s);
    // One still running (a --sync whose change never came) is ended: left
    // running, it would act on a window of a later test when the change
    // comes after all.
    if (!Status) KillAndReap(P);
    ASSERT_EQ(Status, std::optional<int>(0)) << Argv[1] << (Status ? "" : ": no end within 20 s");
  }
  // The document window of the file, once shown.
  xcb_window_t DocumentWindow(const std::filesystem::path& File) {
    const std::string Name = File.filename().string();
    return Screen->WaitWindow([&](const std::string& T) { return T.find(Name) != std::string::npos; }, 90s,
                              [this] { return ChildEnded(); });
  }
  // The message box (captioned " " and the product name).
  xcb_window_t Box() {
    return Screen->WaitWindow([](const std::string& T) { return T == " Tavrix" || T == "Tavrix"; }, 30s,
                              [this] { return ChildEnded(); });
  }
  void Focus(xcb_window_t W) {
    Xdotool({"mousemove", "--window", std::to_string(W), "200", "150"});
    Xdotool({"windowfocus", "--sync", std::to_string(W)});
  }
  // Answers the box on the screen with a key, and waits a while for it to
  // go: the next box asked for is then not this one on its way out.
  void AnswerBox(const std::string& Key) {
    const xcb_window_t B = Box();
    ASSERT_NE(B, 0u) << "no message box appeared";
    Focus(B);
    Xdotool({"key", Key});
    WaitGone(B, 5s);
  }
  // Moves the pointer to W's bottom right corner (the status bar), where no
  // menu opens: a menu that opens under the pointer selects the item there.
  void ParkPointer(xcb_window_t W) {
    const auto R = Screen->Geometry(W);
    Xdotool({"mousemove", std::to_string(R.X + R.Width - 6), std::to_string(R.Y + R.Height - 6)});
  }
  // Runs a menu item as a user does with the keys: Open (Alt and the
  // menu's letter) in the window W, then each of Keys (an item's letter,
  // Down, Up, Right into a submenu, Return). Each key goes once the menu it
  // acts on is open: Open and every Right wait for one more open menu.
  void MenuKeys(xcb_window_t W, const std::string& Open, const std::vector<std::string>& Keys) {
    Focus(W);
    ParkPointer(W);
    auto OpenMenus = [this] { return Screen->Popups().size(); };
    const size_t Before = OpenMenus();
    auto Press = [&](const std::string& Key, size_t Menus) {
      Xdotool({"key", Key});
      const auto End = TyClock::now() + 10s;
      while (OpenMenus() < Menus && TyClock::now() < End && !ChildEnded()) std::this_thread::sleep_for(20ms);
      EXPECT_GE(OpenMenus(), Menus) << Key << " opened no menu";
    };
    size_t Depth = Before + 1;
    Press(Open, Depth);
    for (const std::string& Key : Keys) {
      if (Key == "Right") ++Depth;
      if (Key == "Right") Press(Key, Depth);
      else Xdotool({"key", Key});
    }
  }
  // Waits until W is no longer a viewable top-level window (or the time is
  // up, or the program has ended); answers whether it went.
  bool WaitGone(xcb_window_t W, std::chrono::milliseconds Limit) {
    const auto End = TyClock::now() + Limit;
    while (TyClock::now() < End && !ChildEnded()) {
      const auto Shown = Screen->Windows([](const std::string&) { return true; });
      if (std::find(Shown.begin(), Shown.end(), W) == Shown.end()) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
  // Waits until two grabs in a row agree (the paint has caught up) and
  // the window shows mostly the text background (it has been painted).
  TyGrab SteadyGrab(xcb_window_t W) {
    auto Painted = [](const TyGrab& G) {
      size_t Paper = 0;
      for (uint32_t P : G.Pixels) Paper += (P & 0xFFFFFF) == TextBackground;
      return !G.Pixels.empty() && Paper > G.Pixels.size() / 2;
    };
    TyGrab Last = Screen->Grab(W);
    for (int I = 0; I < 100; ++I) {
      std::this_thread::sleep_for(100ms);
      TyGrab Next = Screen->Grab(W);
      if (Next == Last && Painted(Next)) return Next;
      Last = std::move(Next);
    }
    return Last;
  }
  // Waits until two grabs of W in a row agree (any window: no paper
  // colour asked for), at most five seconds.
  TyGrab SettledGrab(xcb_window_t W) {
    TyGrab Last = Screen->Grab(W);
    for (int I = 0; I < 50; ++I) {
      std::this_thread::sleep_for(100ms);
      TyGrab Next = Screen->Grab(W);
      if (Next == Last) return Next;
      Last = std::move(Next);
    }
    return Last;
  }
  // Waits until two grabs of W in a row agree and show more than one colour
  // (a dialog mapped but not painted yet is one colour), at most ten
  // seconds; the last grab. Keys for a freshly shown dialog go after it.
  TyGrab PaintedGrab(xcb_window_t W) {
    auto Painted = [](const TyGrab& G) {
      return !G.Pixels.empty() && std::any_of(G.Pixels.begin(), G.Pixels.end(),
                                              [&](uint32_t P) { return (P & 0xFFFFFF) != (G.Pixels[0] & 0xFFFFFF); });
    };
    TyGrab Last = Screen->Grab(W);
    for (int I = 0; I < 100; ++I) {
      std::this_thread::sleep_for(100ms);
      TyGrab Next = Screen->Grab(W);
      if (Next == Last && Painted(Next)) break;
      Last = std::move(Next);
    }
    return Last;
  }
  // Grabs W until Done accepts a grab or the time is up; the last grab.
  template <typename TyDone>
  TyGrab GrabUntil(xcb_window_t W, std::chrono::milliseconds Limit, TyDone Done) {
    const auto End = TyClock::now() + Limit;
    TyGrab G = Screen->Grab(W);
    while (!Done(G) && TyClock::now() < End) {
      std::this_thread::sleep_for(20ms);
      G = Screen->Grab(W);
    }
    return G;
  }
  // A word OCR read in a grab: its box in the grab's pixels.
  struct TyWord {
    std::string Text;
    int X = 0, Y = 0, Width = 0, Height = 0;
  };
  // The words tesseract reads in the part of G from Top to Bottom, the part
  // scaled up three times first (the program's small UI font). Empty when
  // tesseract is not installed.
  std::vector<TyWord> ReadWords(const TyGrab& G, int Top, int Bottom) {
    constexpr int Scale = 3;
    TyGrab Big;
    Top = std::max(0, Top), Bottom = std::min(G.Height, Bottom);
    Big.Width = G.Width * Scale;
    Big.Height = std::max(0, Bottom - Top) * Scale;
    Big.Pixels.reserve(static_cast<size_t>(Big.Width) * static_cast<size_t>(Big.Height));
    for (int Y = 0; Y < Big.Height; ++Y)
      for (int X = 0; X < Big.Width; ++X) Big.Pixels.push_back(G.At(X / Scale, Top + Y / Scale));
    const std::string Image = (Root / "ocr.ppm").string();
    SavePPM(Big, Image);
    std::vector<TyWord> Words;
    // One thread (OMP_THREAD_LIMIT=1): tesseract's worker threads wait for
    // each other by spinning, and on a loaded machine one read took minutes.
    FILE* Pipe = popen(("OMP_THREAD_LIMIT=1 /usr/bin/tesseract '" + Image + "' stdout tsv 2>/dev/null").c_str(), "r");
    if (!Pipe) return Words;
    std::string Out;
    char Buffer[4096];
    for (size_t N; (N = fread(Buffer, 1, sizeof Buffer, Pipe)) > 0;) Out.append(Buffer, N);
    pclose(Pipe);
    // level page block par line word left top width height conf text
    std::istringstream Lines(Out);
    std::string Line;
    while (std::getline(Lines, Line)) {
      std::vector<std::string> F;
      std::istringstream Fields(Line);
      for (std::string Cell; std::getline(Fields, Cell, '\t');) F.push_back(Cell);
      if (F.size() < 12 || F[0] != "5" || F[11].empty()) continue;
      Words.push_back({F[11], std::stoi(F[6]) / Scale, Top + std::stoi(F[7]) / Scale, std::stoi(F[8]) / Scale,
                       std::stoi(F[9]) / Scale});
    }
    return Words;
  }
  static bool Holds(const std::vector<TyWord>& Words, const std::string& Text) {
    for (const TyWord& W : Words)
      if (W.Text.find(Text) != std::string::npos) return true;
    return false;
  }
  static std::string Joined(const std::vector<TyWord>& Words) {
    std::string S;
    for (const TyWord& W : Words) S += W.Text + " ";
    return S;
  }
  // Keeps a grab as <TAVRIX_APP_SCREENSHOTS>/<Name>.ppm when asked to.
  static void Keep(const TyGrab& G, const std::string& Name) {
    if (const char* Folder = std::getenv("TAVRIX_APP_SCREENSHOTS"))
      SavePPM(G, (std::filesystem::path(Folder) / (Name + ".ppm")).string());
  }

  TyTempFolder Root;
  std::filesystem::path Log = Root / "program.log";
  std::optional<TyScreen> Screen;
  pid_t Child = 0;
  std::optional<int> Ended;
};

// The rows whose pixels differ between two grabs of a window (where a
// tree's selection moved): the first and the last, -1 when none differs.
inline std::pair<int, int> ChangedRows(const TyGrab& A, const TyGrab& B) {
  int First = -1, Last = -1;
  for (int Y = 0; Y < std::min(A.Height, B.Height); ++Y)
    for (int X = 0; X < std::min(A.Width, B.Width); ++X)
      if (A.At(X, Y) != B.At(X, Y)) {
        if (First < 0) First = Y;
        Last = Y;
        break;
      }
  return {First, Last};
}

// The editor's rectangle in a grab of the main window, measured from its
// pixels: below the last full-width row of one colour other than the text
// background and the caret line's (the tab strip's underline) in the upper
// half, down to the status bar (the run of the bottom row's colour at the
// left edge). The error bar stays inside, along the editor's bottom.
struct TyArea {
  int X = 0, Y = 0, Width = 0, Height = 0;
};
inline TyArea EditorArea(const TyGrab& G) {
  constexpr uint32_t CaretLine = 0xEEF4FC;
  TyArea A;
  if (G.Pixels.empty()) return A;
  int Top = 0;
  for (int Y = 0; Y < G.Height / 2; ++Y) {
    const uint32_t C = G.At(0, Y);
    if (C == TextBackground || C == CaretLine) continue;
    bool Uniform = true;
    for (int X = 1; X < G.Width && Uniform; ++X) Uniform = G.At(X, Y) == C;
    if (Uniform) Top = Y + 1;
  }
  const uint32_t Status = G.At(0, G.Height - 1);
  int Bottom = G.Height;
  while (Bottom > G.Height / 2 && G.At(0, Bottom - 1) == Status) --Bottom;
  A.Y = Top;
  A.Width = G.Width;
  A.Height = Bottom - Top;
  return A;
}
// The part of a grab inside a rectangle.
inline TyGrab Crop(const TyGrab& G, const TyArea& A) {
  TyGrab C;
  C.Width = std::max(0, std::min(A.Width, G.Width - A.X));
  C.Height = std::max(0, std::min(A.Height, G.Height - A.Y));
  C.Pixels.reserve(static_cast<size_t>(C.Width) * static_cast<size_t>(C.Height));
  for (int Y = 0; Y < C.Height; ++Y)
    for (int X = 0; X < C.Width; ++X) C.Pixels.push_back(G.At(A.X + X, A.Y + Y));
  return C;
}

// The menu bar and the toolbar of a grab of the main window, measured from
// their pixels above the editor: the first two bands of rows that hold ink
// (a pixel other than the row's right end), and in each the groups of
// inked columns apart by more than a gap: the menus' captions, the
// toolbar's buttons (a drop-down's arrow counts with its button).
struct TyBars {
  int MenuTop = -1, MenuBottom = -1, ToolbarTop = -1, ToolbarBottom = -1;
  int Menus = 0, Buttons = 0;
  std::vector<std::pair<int, int>> MenuGroups, ButtonGroups;
};
inline std::vector<std::pair<int, int>> InkGroups(const TyGrab& G, int Top, int Bottom, int Gap) {
  std::vector<std::pair<int, int>> Groups;
  int Blank = Gap + 1;
  for (int X = 0; X < G.Width; ++X) {
    bool Ink = false;
    for (int Y = Top; Y < Bottom && !Ink; ++Y) Ink = G.At(X, Y) != G.At(G.Width - 1, Y);
    if (!Ink) {
      ++Blank;
      continue;
    }
    if (Blank > Gap) Groups.emplace_back(X, X);
    Groups.back().second = X;
    Blank = 0;
  }
  return Groups;
}
inline TyBars MeasureBars(const TyGrab& G, int Limit = -1) {
  TyBars B;
  if (G.Pixels.empty()) return B;
  if (Limit < 0) Limit = G.Height / 3;
  std::vector<std::pair<int, int>> Bands;
  bool InBand = false;
  for (int Y = 0; Y < Limit; ++Y) {
    bool Ink = false;
    // The window's last column is the row's own colour (the bars end in
    // empty space).
    for (int X = 0; X < G.Width - 8 && !Ink; ++X) Ink = G.At(X, Y) != G.At(G.Width - 1, Y);
    if (Ink && !InBand) Bands.emplace_back(Y, Y + 1);
    if (Ink) Bands.back().second = Y + 1;
    InBand = Ink;
  }
  if (Bands.size() >= 1) {
    std::tie(B.MenuTop, B.MenuBottom) = Bands[0];
    B.MenuGroups = InkGroups(G, B.MenuTop, B.MenuBottom, 7);
    B.Menus = static_cast<int>(B.MenuGroups.size());
  }
  if (Bands.size() >= 2) {
    std::tie(B.ToolbarTop, B.ToolbarBottom) = Bands[1];
    B.ButtonGroups = InkGroups(G, B.ToolbarTop, B.ToolbarBottom, 5);
    B.Buttons = static_cast<int>(B.ButtonGroups.size());
  }
  return B;
}

// The first row of the editor in a grab of the main window (the top of
// EditorArea); 0 when there is no tab strip line.
inline int EditorTop(const TyGrab& G) { return EditorArea(G).Y; }

}  // namespace TavrixDisplay
