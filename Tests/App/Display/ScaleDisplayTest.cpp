// The shipped layout on a screen with twice the pixels and the scale factor
// 2 (QT_SCALE_FACTOR=2, as a HiDPI desktop sets it): the program's window
// is laid out as on a screen of half the size at scale 1, each part twice as
// large in pixels. The two starts run on X servers of their own (with a
// window manager), the grabs compared column by column of the editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "App/Display/ProgramFixture.h"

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

}  // namespace
