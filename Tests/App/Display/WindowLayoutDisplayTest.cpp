// The workbench's layout and documents across restarts of the program, on
// the runner's X server and window manager (ProgramDisplayTest.cpp starts
// both): the shipped layout with a second editor group docked beside the
// first and a document reopened into each group from the last run's lists.
// The user drags the Outline window by its caption out of the side column
// to float over the Errors window and quits; the next start shows the same
// groups, the same documents in them and the Outline window floating where
// it was left; dragged back over the side column, it shows the drop marker
// there and docks, and the end writes the same lists again. The shipped
// layout's hidden tool windows dock into the side column when shown. A
// floating tool window dragged by its caption onto the editors' edge docks
// there. The float button of a docked window that never floated floats it
// at its docked size.
//
// TAVRIX_APP_SCREENSHOTS=<folder> keeps the grabs (PPM) for a human to
// look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "App/Display/ProgramFixture.h"
#include "Support/ProgramDriver.h"
#include "Support/XvfbServer.h"

namespace {

using namespace TavrixDisplay;
namespace fs = std::filesystem;

constexpr const char* EditorGroup1 = "{05F363E5-CDB8-4805-8A45-A8313BE9D9F1}";
constexpr const char* EditorGroup2 = "{14F05FD8-7CA6-4C41-993A-9E3C42A906BE}";
constexpr const char* OutlineWindow = "{02F37FB2-2EE0-4C25-8123-8682FF91DF81}";
constexpr const char* SideBox = "{7C2A1D3B-5F4E-4B68-8D32-4E9F6A8B0C21}";

// Text with every From replaced by To.
std::string ReplaceAll(std::string Text, const std::string& From, const std::string& To) {
  for (size_t At = Text.find(From); At != std::string::npos; At = Text.find(From, At + To.size()))
    Text.replace(At, From.size(), To);
  return Text;
}

class WindowLayoutDisplay : public TyProgramFixture {
 protected:
  fs::path Project() const { return Root / "config" / "Tavrix 22" / "Project"; }
  // The shipped layout with the second editor group docked after the
  // first.
  void WriteLayout() {
    std::string L = ReadFile(TAVRIX_SHIPPED_LAYOUT);
    // Group 1's element, copied as group 2's right behind it.
    const size_t Start = L.rfind("<window", L.find(std::string("window_id=\"") + EditorGroup1));
    const size_t End = L.find("</window>", Start) + std::string("</window>").size();
    ASSERT_NE(Start, std::string::npos);
    std::string Second = L.substr(Start, End - Start);
    Second = ReplaceAll(Second, EditorGroup1, EditorGroup2);
    L.insert(End, "\r\n" + Second);
    fs::create_directories(Project());
    std::ofstream(Project() / "Windows.xml", std::ios::binary) << L;
  }
  // The last run's documents: First in group 1, Second in group 2.
  void WriteWorkspace(const fs::path& First, const fs::path& Second) {
    auto Row = [](const fs::path& F) {
      return "<file><scrollbar>scrollbar</scrollbar><selection>selection</selection><url>file://" + F.string() +
             "</url><xpath>xpath</xpath></file>";
    };
    std::ofstream(Project() / "Workspace.xml", std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<workspace "
           "xmlns=\"http://tavrix.invalid/settings/Workspace\" version=\"1\"><editor_groups><editor_group_1>"
        << Row(First) << "</editor_group_1><editor_group_2>" << Row(Second)
        << "</editor_group_2><editor_group_3/></editor_groups></workspace>\n";
  }
  // The URLs of a group's list in the saved "Workspace.xml".
  std::vector<std::string> SavedGroup(int Group) {
    std::vector<std::string> URLs;
    const std::string W = ReadFile(Project() / "Workspace.xml");
    const std::string Open = "<editor_group_" + std::to_string(Group) + ">";
    const size_t From = W.find(Open);
    if (From == std::string::npos) return URLs;
    const size_t To = W.find("</editor_group_" + std::to_string(Group) + ">", From);
    const std::string Part = W.substr(From, To == std::string::npos ? std::string::npos : To - From);
    const std::regex Url("<url>([^<]*)</url>");
    for (auto It = std::sregex_iterator(Part.begin(), Part.end(), Url); It != std::sregex_iterator(); ++It)
      URLs.push_back((*It)[1].str());
    return URLs;
  }
  // The middle rows of the tool windows' captions (runs of the caption
  // colour at least 20 rows high) in column X of a grab, top down.
  // With Active, the active window's caption colour counts too.
  static std::vector<int> CaptionRows(const TyGrab& G, int X, bool Active = false) {
    constexpr uint32_t Caption = 0xE0E0E0, ActiveCaption = 0xF7921E;
    std::vector<int> Rows;
    int Start = -1;
    for (int Y = 0; Y <= G.Height; ++Y) {
      const bool In = Y < G.Height && (G.At(X, Y) == Caption || (Active && G.At(X, Y) == ActiveCaption));
      if (In && Start < 0) Start = Y;
      if (!In && Start >= 0) {
        if (Y - Start >= 20) Rows.push_back((Start + Y) / 2);
        Start = -1;
      }
    }
    return Rows;
  }
  // The program's top-level window captioned exactly Title.
  xcb_window_t Titled(const std::string& Title) {
    return Screen->WaitWindow([&](const std::string& T) { return T == Title; }, 60s, [this] { return ChildEnded(); });
  }
  // Closes the main window as a window manager does; the program ends
  // with 0.
  void Quit(xcb_window_t Main) {
    Screen->SendDeleteWindow(Main);
    const auto Status = WaitChild(60s);
    ASSERT_TRUE(Status.has_value()) << "the program did not end";
    EXPECT_EQ(*Status, 0);
    Ended.reset();
    Child = 0;
  }
};

TEST_F(WindowLayoutDisplay, TwoEditorGroupsTheirDocumentsAndAMovedToolWindowComeBack) {
  const fs::path A = WriteDocument("a.xml", "<a>\n  <first/>\n</a>\n");
  const fs::path B = WriteDocument("b.xml", "<b>\n  <second/>\n</b>\n");
  RemoveEditorLayout();
  WriteLayout();
  WriteWorkspace(A, B);

  StartWith({});
  const xcb_window_t Main = WindowWith(".xml");
  ASSERT_NE(Main, 0u) << "no main window with a document";
  Keep(SteadyGrab(Main), "layout-first-run");
  // The Outline window dragged by its caption out of the side column and
  // dropped over the middle of the Errors window, where nothing docks: it
  // floats there.
  const TyGrab Start = Screen->Grab(Main);
  const std::vector<int> Side = CaptionRows(Start, 150), Wide = CaptionRows(Start, Start.Width - 150);
  ASSERT_GE(Side.size(), 2u) << "no Files and Outline captions in the side column";
  ASSERT_GE(Wide.size(), 1u) << "no Errors caption";
  const auto Frame = Screen->Geometry(Main);
  const int CX = Frame.X + 150, CY = Frame.Y + Side[1];
  const int DX = Frame.X + Start.Width / 2, DY = Frame.Y + Wide[0] + 45;
  Xdotool({"mousemove", "--sync", std::to_string(CX), std::to_string(CY)});
  Xdotool({"mousedown", "1"});
  for (int Step = 1; Step <= 10; ++Step)
    Xdotool({"mousemove", "--sync", std::to_string(CX + (DX - CX) * Step / 10),
             std::to_string(CY + (DY - CY) * Step / 10)});
  Xdotool({"mouseup", "1"});
  const xcb_window_t Outline = Titled("Outline");
  ASSERT_NE(Outline, 0u) << "the Outline window does not float after the drag";
  std::this_thread::sleep_for(1s);
  const auto Moved = Screen->Geometry(Outline);
  EXPECT_GT(Moved.Y, Frame.Y + Wide[0] - 60) << "the Outline window floats away from the drop";
  Keep(Screen->Grab(Screen->Root()), "layout-moved-outline");
  ASSERT_NO_FATAL_FAILURE(Quit(Main));
  const std::string Layout = ReadFile(Project() / "Windows.xml");
  EXPECT_NE(Layout.find(EditorGroup2), std::string::npos) << "the second group left the layout";
  EXPECT_EQ(SavedGroup(1), std::vector<std::string>{"file://" + A.string()});
  EXPECT_EQ(SavedGroup(2), std::vector<std::string>{"file://" + B.string()});

  StartWith({});
  const xcb_window_t Again = WindowWith(".xml");
  ASSERT_NE(Again, 0u) << "no main window after the restart";
  const TyGrab Shot = SteadyGrab(Again);
  Keep(Shot, "layout-second-run");
  const xcb_window_t OutlineAgain = Titled("Outline");
  ASSERT_NE(OutlineAgain, 0u) << "the Outline window does not float after the restart";
  const auto After = Screen->Geometry(OutlineAgain);
  EXPECT_NEAR(After.X, Moved.X, 2);
  EXPECT_NEAR(After.Y, Moved.Y, 2);
  EXPECT_EQ(After.Width, Moved.Width);
  EXPECT_EQ(After.Height, Moved.Height);
  Keep(Screen->Grab(Screen->Root()), "layout-second-run-screen");
  // Dragged by its caption back over the side column it came from, into the
  // gap above the XPath window's caption: the drop marker shows there, and
  // the release docks it into the column again.
  const std::vector<int> Column = CaptionRows(Shot, 150, true);
  ASSERT_GE(Column.size(), 2u) << "no Files and XPath captions in the side column";
  const auto Home = Screen->Geometry(Again);
  const int GX = Home.X + 150, GY = Home.Y + Column[1] - 14;
  const TyGrab Floating = Screen->Grab(Screen->Root());
  auto MarkerShown = [&](const TyGrab& G) {
    int Changed = 0;
    for (int Y = std::max(0, GY - 30); Y < std::min(G.Height, GY + 30); ++Y)
      for (int X = Home.X; X < Home.X + 200 && X < G.Width; ++X) Changed += G.At(X, Y) != Floating.At(X, Y);
    return Changed > 400;
  };
  const int SX = After.X + 60, SY = After.Y + 14;
  Xdotool({"mousemove", "--sync", std::to_string(SX), std::to_string(SY)});
  Xdotool({"mousedown", "1"});
  for (int Step = 1; Step <= 12; ++Step)
    Xdotool({"mousemove", "--sync", std::to_string(SX + (GX - SX) * Step / 12),
             std::to_string(SY + (GY - SY) * Step / 12)});
  const TyGrab During = GrabUntil(Screen->Root(), 10s, MarkerShown);
  Keep(During, "layout-dock-back-marker");
  EXPECT_TRUE(MarkerShown(During)) << "no drop marker over the side column";
  Xdotool({"mouseup", "1"});
  EXPECT_TRUE(WaitGone(OutlineAgain, 10s)) << "the Outline window still floats after the drop";
  const TyGrab Back =
      GrabUntil(Again, 10s, [&](const TyGrab& G) { return CaptionRows(G, 150, true).size() > Column.size(); });
  Keep(Back, "layout-docked-back");
  EXPECT_EQ(CaptionRows(Back, 150, true).size(), Column.size() + 1) << "the Outline window is not back in the column";
  ASSERT_NO_FATAL_FAILURE(Quit(Again));
  // The second run reopened each document into its own group: its end
  // writes the same lists.
  EXPECT_EQ(SavedGroup(1), std::vector<std::string>{"file://" + A.string()});
  EXPECT_EQ(SavedGroup(2), std::vector<std::string>{"file://" + B.string()});
}

// With the shipped layout, View > Snippets, Archive, Attributes, Entities
// and Model (their keys) each dock their window into the side column with
// Files, Outline and XPath: no window floats, the column shows one caption
// more each time, and the layout written at the end holds each of them
// nested in the side box, shown.
TEST_F(WindowLayoutDisplay, TheViewMenusToolWindowsDockInTheSideColumn) {
  const fs::path File = WriteDocument("side.xml", "<a>\n  <b/>\n</a>\n");
  RemoveEditorLayout();
  Start(File);
  const xcb_window_t Main = WindowWith("side.xml");
  ASSERT_NE(Main, 0u) << "no main window";
  const TyGrab First = SteadyGrab(Main);
  Keep(First, "layout-side-start");
  // The side column's captions: those of column 150 but the full-width
  // ones (Errors, Output, the status bar) that column Width - 150 shows too.
  auto SideCaptions = [](const TyGrab& G) {
    return CaptionRows(G, 150, true).size() - CaptionRows(G, G.Width - 150, true).size();
  };
  const size_t Shipped = SideCaptions(First);
  ASSERT_EQ(Shipped, 3u) << "the shipped side column shows no Files, Outline and XPath captions";
  struct TyShown {
    const char* Name;
    const char* Keys;
    const char* ID;
  };
  const TyShown Shown[] = {{"Snippets", "ctrl+alt+s", "{E5B4967A-874B-4E16-A1AF-5877B4577520}"},
                           {"Archive", "ctrl+alt+a", "{9E0889A6-F814-48DA-976D-B041150AA397}"},
                           {"Attributes", "ctrl+alt+t", "{257942DC-3588-4FC4-A68D-6046F80F5033}"},
                           {"Entities", "ctrl+alt+e", "{CC9DC5C4-B538-4FCB-923F-1A2A92FD5C68}"},
                           {"Model", "ctrl+alt+m", "{1E029140-1BB9-4FA9-8042-95390CA8F28D}"}};
  size_t Expected = Shipped;
  for (const TyShown& S : Shown) {
    SCOPED_TRACE(S.Name);
    // A click in the editor gives the main window the keys.
    Xdotool({"mousemove", "--window", std::to_string(Main), "600", "300", "click", "1"});
    Xdotool({"key", S.Keys});
    ++Expected;
    const TyGrab Now = GrabUntil(Main, 10s, [&](const TyGrab& G) { return SideCaptions(G) >= Expected; });
    Keep(Now, std::string("layout-side-") + S.Name);
    EXPECT_EQ(SideCaptions(Now), Expected) << "the window did not dock into the side column";
    EXPECT_TRUE(Screen->Windows([&](const std::string& T) { return T == S.Name; }).empty()) << "it floats";
  }
  Keep(Screen->Grab(Screen->Root()), "layout-side-screen");
  ASSERT_NO_FATAL_FAILURE(Quit(Main));
  const std::string Layout = ReadFile(Project() / "Windows.xml");
  for (const TyShown& S : Shown) {
    // The window's element up to its floating record.
    const size_t At = Layout.find(std::string("window_id=\"") + S.ID + "\"");
    ASSERT_NE(At, std::string::npos) << S.Name << " left the layout";
    const std::string Element = Layout.substr(At, Layout.find("<floating", At) - At);
    EXPECT_NE(Element.find("floating=\"false\" visible=\"true\""), std::string::npos) << Element;
    EXPECT_NE(Element.find(std::string("parent_window_id=\"") + SideBox + "\""), std::string::npos)
        << S.Name << " is not saved docked in the side box: " << Element;
  }
}

// The shipped layout's Files window (docked at the top of the side
// column, never floated) floated by its dock caption's float button: it
// floats as a window of about its docked size, not over the whole screen.
TEST_F(WindowLayoutDisplay, TheFloatButtonFloatsTheFilesWindowAtItsDockedSize) {
  const fs::path File = WriteDocument("float.xml", "<a>\n  <b/>\n</a>\n");
  RemoveEditorLayout();
  Start(File);
  const xcb_window_t Main = WindowWith("float.xml");
  ASSERT_NE(Main, 0u) << "no main window";
  const TyGrab First = SteadyGrab(Main);
  Keep(First, "float-button-docked");
  const std::vector<int> Side = CaptionRows(First, 150);
  ASSERT_GE(Side.size(), 1u) << "no Files caption in the side column";
  // The caption's right end: where the white gap beside the column starts
  // (the buttons' glyphs in between are dark); the float button is the
  // left one of the two at that end.
  const int Y = Side[0];
  int Right = 150;
  while (Right + 3 < First.Width &&
         !((First.At(Right, Y) & 0xFFFFFF) == 0xFFFFFF && (First.At(Right + 1, Y) & 0xFFFFFF) == 0xFFFFFF &&
           (First.At(Right + 2, Y) & 0xFFFFFF) == 0xFFFFFF))
    ++Right;
  ASSERT_LT(Right + 3, First.Width) << "no end of the Files caption";
  const auto Frame = Screen->Geometry(Main), Whole = Screen->Geometry(Screen->Root());
  Xdotool({"mousemove", "--sync", std::to_string(Frame.X + Right - 29), std::to_string(Frame.Y + Y)});
  Xdotool({"click", "1"});
  const xcb_window_t Files = Titled("Files");
  ASSERT_NE(Files, 0u) << "the float button floated no Files window";
  Keep(SettledGrab(Files), "float-button-floating");
  Keep(Screen->Grab(Screen->Root()), "float-button-screen");
  const auto Floating = Screen->Geometry(Files);
  EXPECT_LT(Floating.Width, Whole.Width / 2) << "the floating Files window is " << Floating.Width << " wide";
  EXPECT_LT(Floating.Height, Whole.Height / 2) << "the floating Files window is " << Floating.Height << " high";
  EXPECT_NEAR(Floating.Width, Right, 24) << "not the docked width";
}

// The columns of row Y in which two grabs of the screen differ.
std::vector<int> ChangedColumns(const TyGrab& Before, const TyGrab& After, int Y, int From, int To) {
  std::vector<int> Columns;
  for (int X = std::max(From, 0); X < std::min(To, After.Width); ++X)
    if (Before.At(X, Y) != After.At(X, Y)) Columns.push_back(X);
  return Columns;
}

// Whether the changed columns of a row show the drop marker as it shows
// without a compositing manager, a band Width wide shaped to a ring: its
// 5 px frame (unseen where it has the colour of what lies below) and the
// highlight field's 5 px inside it. So two runs of 5 to 10 columns whose
// inner columns have one colour, the window unchanged between them, from
// Width - 10 to Width columns in all.
bool ShowsMarkerRing(const TyGrab& Before, const TyGrab& After, int Y, int From, int To, int Width) {
  const std::vector<int> C = ChangedColumns(Before, After, Y, From, To);
  if (C.size() < 10) return false;
  size_t Split = 0;
  for (size_t I = 1; I < C.size(); ++I)
    if (C[I] - C[I - 1] > C[Split + 1] - C[Split]) Split = I - 1;
  const int LeftRun = C[Split] - C.front() + 1, RightRun = C.back() - C[Split + 1] + 1;
  const bool Holes = static_cast<int>(C.size()) != LeftRun + RightRun;
  const int Extent = C.back() - C.front() + 1;
  return !Holes && LeftRun >= 5 && LeftRun <= 10 && RightRun >= 5 && RightRun <= 10 && C[Split + 1] - C[Split] >= 20 &&
         After.At(C[Split], Y) == After.At(C[Split + 1], Y) && Extent >= Width - 10 && Extent <= Width;
}

// View > Entities in the tests' layout (the editor alone in the main
// window) shows the window floating. Pressed on its caption and moved in
// steps to the right edge of the editors' box, it shows the drop marker
// there (a 48 px band at the edge); released, it docks: no window of its
// own any more, its caption inside the main window beside the editor.
TEST_F(WindowLayoutDisplay, AFloatingToolWindowDraggedByItsCaptionDocksWhereTheMarkerShows) {
  const fs::path File = WriteDocument("dock.xml", "<a>\n  <b/>\n</a>\n");
  Start(File);
  const xcb_window_t Main = WindowWith("dock.xml");
  ASSERT_NE(Main, 0u) << "no main window";
  const TyGrab First = SteadyGrab(Main);
  Focus(Main);
  Xdotool({"key", "--delay", "80", "alt+v", "e"});
  const xcb_window_t Entities = Titled("Entities");
  ASSERT_NE(Entities, 0u) << "View > Entities showed no floating window";
  SettledGrab(Entities);
  const auto M = Screen->Geometry(Main), E = Screen->Geometry(Entities);
  const TyGrab Before = Screen->Grab(Screen->Root());
  Keep(Before, "dock-drag-floating");
  const size_t RightCaptions = CaptionRows(First, First.Width - 100, true).size();

  // Its caption, 4 px below its top edge and some 20 px high.
  const int CX = E.X + 60, CY = E.Y + 14;
  const int DX = M.X + M.Width - 24, DY = M.Y + M.Height / 2;
  Xdotool({"mousemove", "--sync", std::to_string(CX), std::to_string(CY)});
  Xdotool({"mousedown", "1"});
  for (int Step = 1; Step <= 12; ++Step)
    Xdotool({"mousemove", "--sync", std::to_string(CX + (DX - CX) * Step / 12),
             std::to_string(CY + (DY - CY) * Step / 12)});
  const int From = M.X + M.Width - 120, To = M.X + M.Width;
  const TyGrab During =
      GrabUntil(Screen->Root(), 10s, [&](const TyGrab& G) { return ShowsMarkerRing(Before, G, DY, From, To, 48); });
  Keep(During, "dock-drag-marker");
  const std::vector<int> Changed = ChangedColumns(Before, During, DY, From, To);
  EXPECT_TRUE(ShowsMarkerRing(Before, During, DY, From, To, 48))
      << "no drop marker at the editors' right edge; changed columns " << Changed.size()
      << (Changed.empty() ? "" : " from " + std::to_string(Changed.front()) + " to " + std::to_string(Changed.back()));
  // The marker runs down the box, not only across the pointer's row.
  EXPECT_TRUE(ShowsMarkerRing(Before, During, M.Y + M.Height / 3, From, To, 48)) << "the marker is not a band";

  Xdotool({"mouseup", "1"});
  WaitGone(Entities, 10s);
  EXPECT_TRUE(Screen->Windows([](const std::string& T) { return T == "Entities"; }).empty())
      << "the Entities window still floats after the drop";
  const TyGrab Docked =
      GrabUntil(Main, 10s, [&](const TyGrab& G) { return CaptionRows(G, G.Width - 100, true).size() > RightCaptions; });
  Keep(Docked, "dock-drag-docked");
  EXPECT_GT(CaptionRows(Docked, Docked.Width - 100, true).size(), RightCaptions)
      << "no docked window's caption at the main window's right side";
  EXPECT_EQ(CaptionRows(Docked, 150, true).size(), CaptionRows(First, 150, true).size())
      << "a caption came at the left side";
  Keep(Screen->Grab(Screen->Root()), "dock-drag-screen");
}

// The attribute Name of the first element Tag of an XML text ("" when
// there is none).
std::string FirstElementAttribute(const std::string& Text, const std::string& Tag, const std::string& Name) {
  const size_t Start = Text.find("<" + Tag + " ");
  if (Start == std::string::npos) return "";
  const std::string Element = Text.substr(Start, Text.find('>', Start) - Start);
  std::smatch M;
  if (!std::regex_search(Element, M, std::regex(" " + Name + "=\"([^\"]*)\""))) return "";
  return M[1].str();
}

// Whether the program has painted most of a grab (a window the server has
// just sized shows black until then).
bool MostlyPainted(const TyGrab& G) {
  const auto Black = std::count(G.Pixels.begin(), G.Pixels.end(), 0u);
  return !G.Pixels.empty() && Black < static_cast<long>(G.Pixels.size() / 4);
}

// Whether the program has laid its window out at the size of the grab: the
// status bar's plain bottom row is the window's bottom row (a window the
// server has just sized shows the former layout cut off, or black).
bool LaidOut(const TyGrab& G) {
  if (!MostlyPainted(G) || G.Height < 2) return false;
  const uint32_t Bar = G.At(0, G.Height - 1) & 0xFFFFFF;
  if (Bar == TextBackground || Bar == 0) return false;
  for (int X = 0; X < G.Width; ++X)
    if ((G.At(X, G.Height - 1) & 0xFFFFFF) != Bar) return false;
  return true;
}

// The main window resized and then maximised by the window manager: the
// layout written at the end holds the maximised state with the bounds of
// the normal window; the next start comes back maximised, the window
// manager's restore gives the normal window back (it keeps the geometry a
// window is mapped with as the one to restore), and after a maximise again
// its end writes the same normal bounds.
TEST_F(WindowLayoutDisplay, AMaximisedWindowKeepsItsNormalBoundsAcrossARestart) {
  const fs::path File = WriteDocument("bounds.xml", "<a>\n  <b/>\n</a>\n");
  Start(File);
  const xcb_window_t W = WindowWith("bounds.xml");
  ASSERT_NE(W, 0u) << "no main window";
  // It opens maximised; made a normal window of its own size first.
  ASSERT_TRUE(Screen->Unmaximise(W)) << "the window manager kept the window maximised";
  Xdotool({"windowsize", std::to_string(W), "640", "480"});
  const TyGrab Small =
      GrabUntil(W, 10s, [](const TyGrab& G) { return G.Width == 640 && G.Height == 480 && LaidOut(G); });
  ASSERT_EQ(Small.Width, 640) << "the window was not resized";
  ASSERT_TRUE(LaidOut(Small)) << "the program did not lay the resized window out";
  const auto Normal = Screen->Geometry(W);
  Screen->SendMaximise(W);
  const TyGrab Max = GrabUntil(W, 10s, [](const TyGrab& G) { return G.Width == 1024 && G.Height > 600 && LaidOut(G); });
  Keep(Max, "bounds-maximised");
  ASSERT_EQ(Max.Width, 1024) << "the window was not maximised";
  ASSERT_NO_FATAL_FAILURE(Quit(W));

  auto ExpectSavedNormalBounds = [&](const char* Run) {
    const std::string Layout = ReadFile(Project() / "Windows.xml");
    EXPECT_EQ(FirstElementAttribute(Layout, "floating", "state"), "Maximized") << Run;
    EXPECT_EQ(FirstElementAttribute(Layout, "floating", "window_width"), "640") << Run << ": not the normal width";
    EXPECT_EQ(FirstElementAttribute(Layout, "floating", "window_height"), "480") << Run;
    const std::string Left = FirstElementAttribute(Layout, "floating", "window_left");
    const std::string Top = FirstElementAttribute(Layout, "floating", "window_top");
    ASSERT_FALSE(Left.empty() || Top.empty()) << Layout;
    EXPECT_NEAR(std::stoi(Left), Normal.X, 2) << Run;
    EXPECT_NEAR(std::stoi(Top), Normal.Y, 2) << Run;
  };
  ExpectSavedNormalBounds("first run");

  Start(File);
  const xcb_window_t Again = WindowWith("bounds.xml");
  ASSERT_NE(Again, 0u) << "no main window after the restart";
  const TyGrab Back =
      GrabUntil(Again, 10s, [](const TyGrab& G) { return G.Width == 1024 && G.Height > 600 && LaidOut(G); });
  Keep(Back, "bounds-restarted");
  EXPECT_EQ(Back.Width, 1024) << "the window did not come back maximised";
  EXPECT_TRUE(Screen->Maximised(Again));
  ASSERT_TRUE(Screen->Unmaximise(Again)) << "the window manager kept the window maximised";
  const TyGrab Restored = GrabUntil(Again, 10s, [](const TyGrab& G) { return G.Width == 640 && LaidOut(G); });
  Keep(Restored, "bounds-restored");
  const auto After = Screen->Geometry(Again);
  EXPECT_EQ(After.Width, 640) << "the restore did not give the normal width";
  EXPECT_EQ(After.Height, 480) << "the restore did not give the normal height";
  EXPECT_NEAR(After.X, Normal.X, 2);
  EXPECT_NEAR(After.Y, Normal.Y, 2);
  EXPECT_TRUE(LaidOut(Restored)) << "the program did not lay the restored window out";
  Screen->SendMaximise(Again);
  const TyGrab Remax =
      GrabUntil(Again, 10s, [](const TyGrab& G) { return G.Width == 1024 && G.Height > 600 && LaidOut(G); });
  ASSERT_EQ(Remax.Width, 1024) << "the window was not maximised again";
  ASSERT_NO_FATAL_FAILURE(Quit(Again));
  ExpectSavedNormalBounds("second run");
}

}  // namespace
