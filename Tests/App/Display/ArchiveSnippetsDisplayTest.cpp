// The Archive and Snippets tool windows in the running program (the
// editor-group form): a zip archive chosen in the open dialog shows its
// entries in the Archive window and a double-click on one opens it as a
// tab; a snippet double-clicked in the Snippets window is inserted at the
// caret of the active document; in the snippets dialog the pointer resting
// on a name shows that row's info tip.
//
// TAVRIX_APP_SCREENSHOTS=<folder> keeps the grabs (PPM).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "App/Display/ProgramFixture.h"

namespace {

using namespace TavrixDisplay;
namespace fs = std::filesystem;

// A zip archive of stored (uncompressed) entries, written byte by byte.
void WriteStoredZip(const fs::path& Path, const std::vector<std::pair<std::string, std::string>>& Entries) {
  auto Crc32 = [](const std::string& Data) {
    uint32_t C = 0xFFFFFFFFu;
    for (unsigned char B : Data) {
      C ^= B;
      for (int K = 0; K < 8; ++K) C = (C >> 1) ^ (0xEDB88320u & (0u - (C & 1u)));
    }
    return ~C;
  };
  std::string Out, Directory;
  auto U16 = [](std::string& S, uint32_t V) { S += char(V & 0xFF), S += char((V >> 8) & 0xFF); };
  auto U32 = [&](std::string& S, uint32_t V) { U16(S, V & 0xFFFF), U16(S, V >> 16); };
  for (const auto& [Name, Data] : Entries) {
    const uint32_t Offset = static_cast<uint32_t>(Out.size()), Crc = Crc32(Data);
    const auto Size = static_cast<uint32_t>(Data.size());
    U32(Out, 0x04034b50), U16(Out, 10), U16(Out, 0), U16(Out, 0), U16(Out, 0), U16(Out, 0x21);
    U32(Out, Crc), U32(Out, Size), U32(Out, Size), U16(Out, static_cast<uint32_t>(Name.size())), U16(Out, 0);
    Out += Name + Data;
    U32(Directory, 0x02014b50), U16(Directory, 20), U16(Directory, 10), U16(Directory, 0), U16(Directory, 0);
    U16(Directory, 0), U16(Directory, 0x21), U32(Directory, Crc), U32(Directory, Size), U32(Directory, Size);
    U16(Directory, static_cast<uint32_t>(Name.size())), U16(Directory, 0), U16(Directory, 0), U16(Directory, 0);
    U16(Directory, 0), U32(Directory, 0), U32(Directory, Offset);
    Directory += Name;
  }
  const auto At = static_cast<uint32_t>(Out.size()), Count = static_cast<uint32_t>(Entries.size());
  Out += Directory;
  U32(Out, 0x06054b50), U16(Out, 0), U16(Out, 0), U16(Out, Count), U16(Out, Count);
  U32(Out, static_cast<uint32_t>(Directory.size())), U32(Out, At), U16(Out, 0);
  std::ofstream(Path, std::ios::binary) << Out;
}

// A band of rows holding dark (text) pixels, with the middle of its dark
// pixels' columns.
struct TyTextBand {
  int Top = 0, Bottom = 0, X = 0;
  int Y() const { return (Top + Bottom) / 2; }
};

// The bands of text in the grab below Top, from the top down.
std::vector<TyTextBand> TextBands(const TyGrab& G, int Top) {
  std::vector<TyTextBand> Bands;
  bool In = false;
  for (int Y = Top; Y < G.Height; ++Y) {
    int Min = G.Width, Max = -1;
    for (int X = 2; X < G.Width - 2; ++X) {
      const uint32_t P = G.At(X, Y);
      if (((P >> 16) & 0xFF) + ((P >> 8) & 0xFF) + (P & 0xFF) < 300) Min = std::min(Min, X), Max = std::max(Max, X);
    }
    if (Max >= 0 && !In) Bands.push_back({Y, Y, (Min + Max) / 2});
    if (Max >= 0) Bands.back().Bottom = Y;
    In = Max >= 0;
  }
  return Bands;
}

// Whether the archive's tree is on the grab: the blue icon of its root at
// the left of the rows. Until the window paints, a grab of it holds
// whatever the screen showed there, text bands included.
bool ShowsTreeIcon(const TyGrab& G) {
  for (int Y = 30; Y < G.Height; ++Y)
    for (int X = 2; X < std::min(G.Width, 45); ++X) {
      const uint32_t P = G.At(X, Y);
      if ((P & 0xFF) > 170 && ((P >> 16) & 0xFF) < 110) return true;
    }
  return false;
}

class ArchiveSnippetsDisplay : public TyProgramFixture {
 protected:
  void StartWith(const std::vector<std::string>& Args) {
    fs::create_directories(Root / "runtime");
    fs::permissions(Root / "runtime", fs::perms::owner_all);
    std::vector<std::string> Argv{TAVRIX_PROGRAM};
    Argv.insert(Argv.end(), Args.begin(), Args.end());
    std::vector<std::string> Env = Environment();
    Child = SpawnProgram(Argv, Env, Log.string());
    ASSERT_GT(Child, 0);
  }
  xcb_window_t Titled(const std::string& Text, std::chrono::milliseconds Limit = 60s) {
    return Screen->WaitWindow([&](const std::string& T) { return T.find(Text) != std::string::npos; }, Limit,
                              [this] { return ChildEnded(); });
  }
  void Key(const std::string& K) { Xdotool({"key", "--delay", "80", K}); }
  void Type(const std::string& Text) { Xdotool({"type", "--delay", "30", Text}); }
  void DoubleClick(xcb_window_t W, int X, int Y) {
    Xdotool({"mousemove", "--window", std::to_string(W), std::to_string(X), std::to_string(Y)});
    std::this_thread::sleep_for(200ms);
    Xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
  }
  // The user's snippets: one, "Bold".
  void WriteSnippets() {
    const fs::path Settings = Root / "config" / "Tavrix 22" / "Settings";
    fs::create_directories(Settings);
    std::ofstream(Settings / "Snippets.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<snippets xmlns=\"http://tavrix.invalid/settings/Snippets\" version=\"1\"><snippet><name>Bold</name>"
           "<shortcut/><text>&lt;b&gt;|&lt;/b&gt;</text></snippet></snippets>\n";
  }
  std::vector<xcb_window_t> Shown() {
    return Screen->Windows([](const std::string&) { return true; });
  }
  // A viewable top-level window that is not in Before, within the time; 0
  // when none came.
  xcb_window_t NewWindow(const std::vector<xcb_window_t>& Before, std::chrono::milliseconds Limit) {
    for (const auto End = TyClock::now() + Limit; TyClock::now() < End && !ChildEnded();) {
      for (xcb_window_t W : Shown())
        if (std::find(Before.begin(), Before.end(), W) == Before.end()) return W;
      std::this_thread::sleep_for(50ms);
    }
    return 0;
  }
  void Close(xcb_window_t Form) {
    Screen->SendDeleteWindow(Form);
    EXPECT_EQ(WaitChild(60s), std::optional<int>(0));
  }
};

TEST_F(ArchiveSnippetsDisplay, AnArchiveFromTheOpenDialogListsItsEntriesAndADoubleClickOpensOne) {
  const fs::path A = WriteDocument("a.xml", "<a/>\n");
  const fs::path Zip = Root / "docs" / "pack.zip";
  WriteStoredZip(Zip, {{"inside.xml", "<inside>zipped</inside>\n"}});
  StartWith({A.string()});
  const xcb_window_t Form = Titled("a.xml", 90s);
  ASSERT_NE(Form, 0u) << "the form did not appear";
  SteadyGrab(Form);
  Focus(Form);
  Key("ctrl+o");
  const xcb_window_t Open = Titled("Open File", 30s);
  ASSERT_NE(Open, 0u) << "Ctrl+O opened no \"Open File\"";
  PaintedGrab(Open);
  Focus(Open);
  Type(Zip.string());
  Key("Return");
  const xcb_window_t Archive = Titled("Archive", 30s);
  ASSERT_NE(Archive, 0u) << "the archive opened no Archive window";
  // The tree: the archive's root, expanded, then its one entry.
  TyGrab G = GrabUntil(Archive, 10s,
                       [](const TyGrab& Grab) { return ShowsTreeIcon(Grab) && TextBands(Grab, 30).size() >= 2; });
  Keep(G, "archive-window");
  const std::vector<TyTextBand> Rows = TextBands(G, 30);
  ASSERT_GE(Rows.size(), 2u) << "the tree shows no entries";
  DoubleClick(Archive, Rows.back().X, Rows.back().Y());
  EXPECT_NE(Titled("inside.xml", 30s), 0u) << "the double-clicked entry did not open in the form";
  Keep(Screen->Grab(Screen->Root()), "archive-entry-opened");
  Close(Form);
}

TEST_F(ArchiveSnippetsDisplay, ASnippetDoubleClickedIsInsertedAtTheCaret) {
  WriteSnippets();
  const fs::path A = WriteDocument("a.xml", "<a></a>\n");
  StartWith({A.string()});
  const xcb_window_t Form = Titled("a.xml", 90s);
  ASSERT_NE(Form, 0u) << "the form did not appear";
  SteadyGrab(Form);
  Focus(Form);
  // The caret after "<a>".
  Key("ctrl+Home");
  for (int I = 0; I < 3; ++I) Key("Right");
  // View > Snippets by its shortcut.
  Key("ctrl+alt+s");
  const xcb_window_t Snippets = Titled("Snippets", 30s);
  ASSERT_NE(Snippets, 0u) << "the command showed no Snippets window";
  // Below the tool bar and the column headers: the one row.
  TyGrab G = GrabUntil(Snippets, 10s, [](const TyGrab& Grab) { return TextBands(Grab, 30).size() >= 2; });
  Keep(G, "snippets-window");
  const std::vector<TyTextBand> Rows = TextBands(G, 30);
  ASSERT_GE(Rows.size(), 2u) << "the table shows no snippet";
  DoubleClick(Snippets, Rows.back().X, Rows.back().Y());
  std::this_thread::sleep_for(500ms);
  // The text round the caret, the caret between: typing lands inside.
  Focus(Form);
  Type("x");
  Key("ctrl+s");
  const auto End = TyClock::now() + 10s;
  while (ReadFile(A) == "<a></a>\n" && TyClock::now() < End) std::this_thread::sleep_for(50ms);
  EXPECT_EQ(ReadFile(A), "<a><b>x</b></a>\n");
  Keep(Screen->Grab(Screen->Root()), "snippet-inserted");
  Close(Form);
}

// The snippets dialog's name list: the pointer resting on the "Bold" row
// shows its info tip in a hint window just below the pointer; resting on
// the empty part of the list shows none.
TEST_F(ArchiveSnippetsDisplay, ANameInTheSnippetsDialogShowsItsInfoTip) {
  WriteSnippets();
  const fs::path A = WriteDocument("a.xml", "<a/>\n");
  StartWith({A.string()});
  const xcb_window_t Form = Titled("a.xml", 90s);
  ASSERT_NE(Form, 0u) << "the form did not appear";
  SteadyGrab(Form);
  // Preferences > Snippets by the menu's keys.
  MenuKeys(Form, "alt+n", {"n"});
  const xcb_window_t Dialog = Titled("Snippets", 30s);
  ASSERT_NE(Dialog, 0u) << "the command showed no snippets dialog";
  // The name list lies at the dialog's left, below its label: the first
  // band of text there is the "Bold" row. The dialog may paint its other
  // texts before the list is filled, so the wait is for that row itself.
  auto FirstRowY = [](const TyGrab& Grab) {
    for (const TyTextBand& B : TextBands(Grab, 32))
      if (B.X < 190) return B.Y();
    return -1;
  };
  const int RowY = FirstRowY(GrabUntil(Dialog, 10s, [&](const TyGrab& Grab) { return FirstRowY(Grab) > 0; }));
  ASSERT_GT(RowY, 0) << "the list shows no name";
  // Off the list first, then resting on the row.
  Xdotool({"mousemove", "--window", std::to_string(Dialog), "300", "20"});
  std::this_thread::sleep_for(300ms);
  const std::vector<xcb_window_t> Before = Shown();
  Xdotool({"mousemove", "--window", std::to_string(Dialog), "60", std::to_string(RowY)});
  const xcb_window_t Tip = NewWindow(Before, 5s);
  ASSERT_NE(Tip, 0u) << "no info tip came up on the row";
  const auto R = Screen->Geometry(Tip), D = Screen->Geometry(Dialog);
  EXPECT_NEAR(R.Y, D.Y + RowY + 20, 12) << "the tip is not below the pointer";
  std::this_thread::sleep_for(200ms);
  Keep(Screen->Grab(Screen->Root()), "snippets-info-tip");
  // The empty part of the list: the tip goes, and none comes.
  Xdotool({"mousemove", "--window", std::to_string(Dialog), "60", "300"});
  WaitGone(Tip, 5s);
  const std::vector<xcb_window_t> Empty = Shown();
  EXPECT_EQ(NewWindow(Empty, 2s), 0u) << "an info tip came up where there is no row";
  Focus(Dialog);
  Key("Escape");
  WaitGone(Dialog, 10s);
  Close(Form);
}

}  // namespace
