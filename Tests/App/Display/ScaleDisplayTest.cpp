// The program at other scales, on X servers of the tests' own with a window
// manager:
// - the shipped layout on a screen with twice the pixels and the scale
//   factor 2 (QT_SCALE_FACTOR=2, as a HiDPI desktop sets it): the program's
//   window is laid out as on a screen of half the size at scale 1, each part
//   twice as large in pixels; the grabs compared column by column of the
//   editor;
// - two monitors side by side, the second of scale 2 (Xorg's dummy outputs,
//   QT_SCREEN_SCALE_FACTORS): a floating tool window dragged by its caption
//   onto the second is twice as large there, its caption and its text too,
//   and dragged back it is as before;
// - the find dialogs, Go To Line and Manage Servers on a desktop of 144
//   DPI (Xft.dpi): laid out half as large again as at 96, their labels'
//   and buttons' text too.
//
// TAVRIX_APP_SCREENSHOTS=<folder> keeps the grabs (PPM) for a human to
// look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "App/Display/ProgramFixture.h"
#include "Support/XorgServer.h"

namespace {

using namespace TavrixDisplay;

class ScaleDisplay : public TyProgramFixture {
 protected:
  // The main window of the shipped layout on a server of Size at Scale,
  // grabbed once it has settled.
  TyGrab ShippedLayoutAt(const std::string& Size, const char* Scale, const std::string& Name) {
    TyXvfbServer X;
    if (!X.Start(Size + "x24")) return {};
    TyWindowManager Wm;
    Wm.Start(X.Display(), Root / ("wm-" + Name));
    TyScreen On(X.Display());
    RemoveEditorLayout();
    const std::filesystem::path File = WriteDocument(Name + ".xml", "<a>\n  <b/>\n</a>\n");
    std::vector<std::string> Env = Environment();
    for (std::string& E : Env)
      if (E.starts_with("DISPLAY=")) E = "DISPLAY=" + X.Display();
    Env.push_back(std::string("QT_SCALE_FACTOR=") + Scale);
    std::filesystem::create_directories(Root / "runtime");
    std::filesystem::permissions(Root / "runtime", std::filesystem::perms::owner_all);
    const pid_t P = SpawnProgram({TAVRIX_PROGRAM, File.string()}, Env, (Root / (Name + ".log")).string());
    const xcb_window_t W = On.WaitWindow(
        [&](const std::string& T) { return T.find(Name + ".xml") != std::string::npos; }, 90s, [] { return false; });
    TyGrab G;
    if (W) {
      TyGrab Last = On.Grab(W);
      for (int I = 0; I < 60; ++I) {
        std::this_thread::sleep_for(250ms);
        TyGrab Next = On.Grab(W);
        if (Next == Last && I > 8) break;
        Last = std::move(Next);
      }
      G = std::move(Last);
      Keep(G, "scale-" + Name);
    }
    KillAndReap(P);
    Wm.Stop();
    X.Stop();
    return G;
  }
};

// The longest run of the text background down the column at X: the
// editor's lines.
int LongestPaperRun(const TyGrab& G, int X) {
  int Longest = 0, Run = 0;
  for (int Y = 0; Y < G.Height; ++Y) {
    Run = G.At(X, Y) == TextBackground ? Run + 1 : 0;
    Longest = std::max(Longest, Run);
  }
  return Longest;
}

TEST_F(ScaleDisplay, TheShippedLayoutAtScaleTwoIsTheLayoutAtScaleOneTwiceAsLarge) {
  const TyGrab One = ShippedLayoutAt("1024x768", "1", "one");
  const TyGrab Two = ShippedLayoutAt("2048x1536", "2", "two");
  ASSERT_FALSE(One.Pixels.empty());
  ASSERT_FALSE(Two.Pixels.empty());
  EXPECT_NEAR(double(Two.Width) / One.Width, 2.0, 0.05);
  // The editor's share of the window's height (and so the Errors and
  // Output windows' share below it) is the same at both scales; the
  // window manager's frame is not scaled, hence the margin.
  const int EditorOne = LongestPaperRun(One, One.Width * 3 / 4), EditorTwo = LongestPaperRun(Two, Two.Width * 3 / 4);
  ASSERT_GT(EditorOne, One.Height / 4) << "no editor at scale 1";
  EXPECT_NEAR(double(EditorTwo) / Two.Height, double(EditorOne) / One.Height, 0.04)
      << EditorOne << " of " << One.Height << " at scale 1, " << EditorTwo << " of " << Two.Height << " at scale 2";
  // The Files and Outline column keeps its share of the width.
  const auto PaperFrom = [](const TyGrab& G, int Y) {
    int X = 0;
    while (X < G.Width && G.At(X, Y) != TextBackground) ++X;
    return X;
  };
  EXPECT_NEAR(double(PaperFrom(Two, Two.Height / 2)) / Two.Width, double(PaperFrom(One, One.Height / 2)) / One.Width,
              0.03);
}

// What a grab of the Outline window shows of its scale: its size, the
// height of its caption (the run of the caption's colour down a column
// between the title and the buttons), and of the tree's second row ("b
// text") the height of the element name's ink (dark red) and the width of
// the text's (black).
struct TyOutlineLook {
  int Width = 0, Height = 0, Caption = 0, NameHeight = 0, TextWidth = 0;
};
TyOutlineLook LookOf(const TyGrab& G) {
  TyOutlineLook L{G.Width, G.Height};
  if (G.Width < 10 || G.Height < 10) return L;
  const int X = G.Width * 3 / 5;
  int Y = G.Height / 40 + 4;
  const uint32_t CaptionColor = G.At(X, Y);
  while (Y > 0 && G.At(X, Y - 1) == CaptionColor) --Y;
  while (Y < G.Height && G.At(X, Y) == CaptionColor) ++Y, ++L.Caption;
  const auto Red = [](uint32_t P) { return ((P >> 16) & 0xFF) >= 96 && ((P >> 8) & 0xFF) <= 48 && (P & 0xFF) <= 48; };
  const auto Black = [](uint32_t P) { return ((P >> 16) & 0xFF) < 80 && ((P >> 8) & 0xFF) < 80 && (P & 0xFF) < 80; };
  // The bands of rows with red ink: the first row's name, then the
  // second's.
  std::vector<std::pair<int, int>> Bands;
  for (int Row = 0; Row < G.Height; ++Row) {
    bool Ink = false;
    for (int Column = 0; Column < G.Width && !Ink; ++Column) Ink = Red(G.At(Column, Row));
    if (!Ink) continue;
    if (Bands.empty() || Bands.back().second != Row) Bands.emplace_back(Row, Row);
    Bands.back().second = Row + 1;
  }
  if (Bands.size() < 2) return L;
  const auto [Top, Bottom] = Bands[1];
  L.NameHeight = Bottom - Top;
  int Left = G.Width, Right = -1;
  for (int Row = Top; Row < Bottom; ++Row)
    for (int Column = 0; Column < G.Width; ++Column)
      if (Black(G.At(Column, Row))) Left = std::min(Left, Column), Right = std::max(Right, Column);
  if (Right >= Left) L.TextWidth = Right - Left + 1;
  return L;
}

class ScreensOfTwoScalesDisplay : public TyProgramFixture {
 protected:
  void TearDown() override {
    TyProgramFixture::TearDown();
    Wm.Stop();
    Xorg.Stop();
  }
  // The Outline window dragged by its caption (a point Down of its top-left
  // corner) by Shift pixels to the right; the window once the window
  // manager has put it down and the program has given it Width.
  TyScreen::TyRect DragBy(xcb_window_t W, int Down, int Shift, int Width) {
    const auto At = Screen->Geometry(W);
    const int X = At.X + 60, Y = At.Y + Down;
    Xdotool({"mousemove", "--sync", std::to_string(X), std::to_string(Y)});
    Xdotool({"mousedown", "1"});
    for (int Step = 1; Step <= 10; ++Step)
      Xdotool({"mousemove", "--sync", std::to_string(X + Shift * Step / 10), std::to_string(Y)});
    Xdotool({"mouseup", "1"});
    const auto End = TyClock::now() + 10s;
    while (Screen->Geometry(W).Width != Width && TyClock::now() < End) std::this_thread::sleep_for(20ms);
    return Screen->Geometry(W);
  }

  TyXorgServer Xorg;
  TyWindowManager Wm;
};

TEST_F(ScreensOfTwoScalesDisplay, AToolWindowDraggedOntoAScreenOfScaleTwoIsTwiceAsLargeAndBackAgainAsBefore) {
  if (!Xorg.Start(Root / "xorg"))
    GTEST_SKIP() << "no Xorg with the dummy video driver (xserver-xorg-core, "
                    "xserver-xorg-video-dummy)";
  OwnDisplay = Xorg.Display();
  ASSERT_TRUE(Wm.Start(OwnDisplay, Root / "wm"));
  Screen.emplace(OwnDisplay);
  ASSERT_TRUE(Screen->Ok());
  // The main window on the left monitor, the Outline window floating
  // beside it on the same monitor.
  WriteEditorLayout(
      " monitor=\"DUMMY0\" state=\"Normal\" window_left=\"0\" window_top=\"0\" window_width=\"800\" "
      "window_height=\"600\"",
      "<window hint=\"Outline\" group_id=\"{F225A309-C1D8-494E-85F0-042E169F1C49}\" "
      "window_id=\"{02F37FB2-2EE0-4C25-8123-8682FF91DF81}\" floating=\"true\" visible=\"true\"><docked/>"
      "<floating monitor=\"DUMMY0\" state=\"Normal\" window_left=\"900\" window_top=\"100\" "
      "window_width=\"300\" window_height=\"300\"/><windows/></window>");
  ExtraEnvironment.push_back("QT_SCREEN_SCALE_FACTORS=DUMMY0=1;DUMMY1=2");
  Start(WriteDocument("a.xml", "<a>\n  <b>text</b>\n</a>\n"));
  ASSERT_NE(WindowWith("a.xml"), 0u) << "no main window";
  const xcb_window_t Outline =
      Screen->WaitWindow([](const std::string& T) { return T == "Outline"; }, 30s, [this] { return ChildEnded(); });
  ASSERT_NE(Outline, 0u) << "no floating Outline window";
  const auto Left = Screen->Geometry(Outline);
  ASSERT_EQ(Left.Width, 300);
  ASSERT_LT(Left.X + Left.Width, TyXorgServer::MonitorWidth) << "the Outline window is not on the left monitor";
  // The tree filled from the document, then settled.
  GrabUntil(Outline, 30s, [](const TyGrab& G) { return LookOf(G).TextWidth > 0; });
  const TyGrab One = SettledGrab(Outline);
  Keep(One, "scales-left");
  const TyOutlineLook Before = LookOf(One);
  ASSERT_GT(Before.Caption, 10) << "no caption";
  ASSERT_GT(Before.NameHeight, 5) << "no element names in the tree";
  ASSERT_GT(Before.TextWidth, 10) << "no text in the tree";

  // Onto the right monitor, of scale 2: twice as large in pixels.
  const auto Right = DragBy(Outline, Before.Caption / 2 + 2, 640, 600);
  EXPECT_GE(Right.X, TyXorgServer::MonitorWidth) << "the Outline window did not reach the right monitor";
  const TyGrab Two = SettledGrab(Outline);
  Keep(Two, "scales-right");
  Keep(Screen->Grab(Screen->Root()), "scales-right-screen");
  const TyOutlineLook There = LookOf(Two);
  EXPECT_EQ(There.Width, 2 * Before.Width);
  EXPECT_EQ(There.Height, 2 * Before.Height);
  EXPECT_NEAR(There.Caption, 2 * Before.Caption, 3) << "the caption is not twice as high";
  // The glyphs of a font twice the size, hinted: about twice as large.
  EXPECT_NEAR(double(There.NameHeight) / Before.NameHeight, 2.0, 0.2) << "the text is not twice as large";
  EXPECT_NEAR(double(There.TextWidth) / Before.TextWidth, 2.0, 0.2) << "the text is not twice as large";

  // Back onto the left monitor: as before.
  const auto Back = DragBy(Outline, There.Caption / 2 + 4, -640, 300);
  EXPECT_LT(Back.X + Back.Width, TyXorgServer::MonitorWidth) << "the Outline window did not come back";
  const TyGrab Three = SettledGrab(Outline);
  Keep(Three, "scales-back");
  const TyOutlineLook Again = LookOf(Three);
  EXPECT_EQ(Again.Width, Before.Width);
  EXPECT_EQ(Again.Height, Before.Height);
  EXPECT_EQ(Again.Caption, Before.Caption);
  EXPECT_EQ(Again.NameHeight, Before.NameHeight);
  EXPECT_EQ(Again.TextWidth, Before.TextWidth);
}

// The dialogs on X servers of the test's own whose desktop sets the font
// DPI (Xft.dpi, as a HiDPI desktop does): at 144 each dialog is laid out
// half as large again as at 96, and the text of its labels and buttons
// with it. A text's size is the extent of the ink (dark pixels) in a part
// of the dialog that holds one label or one button's caption alone.
class DialogDpiDisplay : public TyProgramFixture {
 protected:
  // A part of a dialog as fractions of its size.
  struct TyPart {
    const char* Name;
    double X0, Y0, X1, Y1;
  };
  struct TyDialog {
    const char* Title;
    std::vector<std::string> Menu;  // Alt+N and the keys of its Preferences item, or one key
    std::vector<TyPart> Parts;      // a label, a button, a check box's caption
  };
  struct TyLook {
    int Height = 0;                          // the dialog's
    std::vector<std::pair<int, int>> Texts;  // the ink in its parts
  };
  // The height and the width of the ink in the part (0 without ink).
  static std::pair<int, int> Ink(const TyGrab& G, const TyPart& P) {
    int Top = G.Height, Bottom = -1, Left = G.Width, Right = -1;
    for (int Y = int(P.Y0 * G.Height); Y < int(P.Y1 * G.Height); ++Y)
      for (int X = int(P.X0 * G.Width); X < int(P.X1 * G.Width); ++X) {
        const uint32_t C = G.At(X, Y);
        if (std::max({(C >> 16) & 0xFF, (C >> 8) & 0xFF, C & 0xFF}) >= 0x60) continue;
        Top = std::min(Top, Y), Bottom = std::max(Bottom, Y), Left = std::min(Left, X), Right = std::max(Right, X);
      }
    return Bottom < 0 ? std::pair{0, 0} : std::pair{Bottom - Top + 1, Right - Left + 1};
  }
  // Each dialog's look on a server whose desktop sets Dpi.
  std::vector<TyLook> LooksAt(int Dpi, const std::vector<TyDialog>& Dialogs) {
    std::vector<TyLook> Looks;
    TyXvfbServer X;
    if (!X.Start("1280x1024x24")) return Looks;
    TyWindowManager Wm;
    Wm.Start(X.Display(), Root / ("wm-" + std::to_string(Dpi)));
    const std::filesystem::path Resources = Root / ("xrdb-" + std::to_string(Dpi));
    std::ofstream(Resources) << "Xft.dpi: " << Dpi << "\n";
    const pid_t Xrdb = SpawnProgram({"/usr/bin/xrdb", "-merge", Resources.string()}, {"DISPLAY=" + X.Display()});
    EXPECT_EQ(WaitExit(Xrdb, 20s), std::optional<int>(0)) << "xrdb";
    OwnDisplay = X.Display();
    Screen.emplace(OwnDisplay);
    Ended.reset();
    const std::filesystem::path File = WriteDocument("dpi.txt", "one\ntwo\n");
    Start(File);
    const xcb_window_t W = DocumentWindow(File);
    if (W != 0) {
      SteadyGrab(W);
      for (const TyDialog& D : Dialogs) {
        if (D.Menu.size() == 1) {
          Focus(W);
          Xdotool({"key", D.Menu[0]});
        } else {
          MenuKeys(W, D.Menu[0], std::vector<std::string>(D.Menu.begin() + 1, D.Menu.end()));
        }
        const xcb_window_t Dialog = Screen->WaitWindow([&](const std::string& T) { return T == D.Title; }, 30s,
                                                       [this] { return ChildEnded(); });
        EXPECT_NE(Dialog, 0u) << "no \"" << D.Title << "\" at " << Dpi;
        if (Dialog == 0) break;
        const TyGrab G = SettledGrab(Dialog);
        Keep(G, std::string("dpi-") + std::to_string(Dpi) + "-" + D.Title);
        TyLook L{G.Height, {}};
        for (const TyPart& P : D.Parts) L.Texts.push_back(Ink(G, P));
        Looks.push_back(std::move(L));
        Focus(Dialog);
        Xdotool({"key", "Escape"});
        WaitGone(Dialog, 5s);
      }
    }
    KillAndReap(Child);
    Ended = 0;
    Wm.Stop();
    X.Stop();
    return Looks;
  }
};

TEST_F(DialogDpiDisplay, TheDialogsTextsScaleWithTheirLayoutAtTheDesktopsDpi) {
  if (!Executable("/usr/bin/xrdb")) GTEST_SKIP() << "no xrdb (x11-xserver-utils)";
  const std::vector<TyDialog> Dialogs = {
      {"Find Text",
       {"ctrl+f"},
       {{"Find what:", 0, 0, 0.15, 0.17}, {"Close", 0.77, 0.22, 0.96, 0.36}, {"Match case", 0.075, 0.35, 0.42, 0.46}}},
      {"Go To Line", {"ctrl+g"}, {{"Line:", 0, 0, 0.3, 0.3}, {"Cancel", 0.55, 0.65, 0.95, 0.9}}},
      {"Manage Servers", {"alt+n", "e"}, {{"Name:", 0, 0, 0.15, 0.07}, {"Cancel", 0.8, 0.88, 0.97, 0.96}}},
  };
  const std::vector<TyLook> At96 = LooksAt(96, Dialogs), At144 = LooksAt(144, Dialogs);
  ASSERT_EQ(At96.size(), Dialogs.size());
  ASSERT_EQ(At144.size(), Dialogs.size());
  for (size_t I = 0; I < Dialogs.size(); ++I) {
    SCOPED_TRACE(Dialogs[I].Title);
    const double Layout = double(At144[I].Height) / At96[I].Height;
    EXPECT_NEAR(Layout, 1.5, 0.1) << "the dialog's height";
    for (size_t P = 0; P < Dialogs[I].Parts.size(); ++P) {
      const char* Part = Dialogs[I].Parts[P].Name;
      const auto [Height96, Width96] = At96[I].Texts[P];
      const auto [Height144, Width144] = At144[I].Texts[P];
      ASSERT_GT(Height96, 4) << Part << ": no text at 96";
      EXPECT_NEAR(double(Height144) / Height96, Layout, 0.3)
          << Part << ": " << Height96 << " pixels high at 96, " << Height144 << " at 144";
      EXPECT_NEAR(double(Width144) / Width96, Layout, 0.3)
          << Part << ": " << Width96 << " pixels wide at 96, " << Width144 << " at 144";
    }
  }
}

}  // namespace
