// The program on the runner's display, in a folder of the test's own:
// - a DTD with nested conditional sections: every line in the DTD colours,
//   none in the error colour (red on red) that text outside the declarations
//   takes, and the declarations inside the included sections in their marker
//   colour;
// - a settings folder that belongs to another user: a message box instead of
//   an abort, and status 2 once it is answered (the owner can be changed only
//   as root, as CI runs the tests; elsewhere the test skips).
//
// TAVRIX_DTD_SCREENSHOT=<file.ppm> and TAVRIX_SETTINGS_SCREENSHOT=<file.ppm>
// keep the grabs for a human to look at.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "App/Display/ProgramFixture.h"
#include "Support/ProgramDriver.h"
#include "Support/TempFolder.h"
#include "Support/XvfbServer.h"

namespace {

using namespace TavrixDisplay;

// The DTD: sections nested three deep, an ignored one inside an included
// one, and declarations after each "]]>".
std::string NestedSectionsDTD() {
  return "<!ENTITY % pool \"INCLUDE\">\n"
         "<!ENTITY % old \"IGNORE\">\n"
         "<![%pool;[\n"
         "  <![%old;[\n"
         "    <!ELEMENT legacy (#PCDATA)>\n"
         "  ]]>\n"
         "  <![ INCLUDE [\n"
         "    <![ INCLUDE [\n"
         "      <!ELEMENT para (#PCDATA|emphasis|link)*>\n"
         "    ]]>\n"
         "    <!ATTLIST para role CDATA #IMPLIED>\n"
         "  ]]>\n"
         "  <!ELEMENT emphasis (#PCDATA)>\n"
         "]]>\n"
         "<!ELEMENT link (#PCDATA)>\n"
         "<!ATTLIST link href CDATA #REQUIRED>\n"
         "<!ELEMENT book (para+)>\n";
}

// Colours of the shipped light scheme, as the server holds them (RGB): the
// declarations' markers, and the error colour of unknown tokens.
constexpr uint32_t MarkerColor = 0x0000FF, ErrorColor = 0xFF0000;

// The shared fixture: the program as a child on the runner's display.
class OwnProgramDisplay : public TyProgramFixture {};

TEST_F(OwnProgramDisplay, NestedConditionalSectionsShowNoErrorColour) {
  const std::filesystem::path File = Root / "docs" / "nested.dtd";
  std::filesystem::create_directories(File.parent_path());
  std::ofstream(File, std::ios::binary) << NestedSectionsDTD();
  Start(File);
  const xcb_window_t W =
      Screen->WaitWindow([](const std::string& T) { return T.find("nested.dtd") != std::string::npos; }, 90s,
                         [this] { return ChildEnded(); });
  ASSERT_NE(W, 0u) << "the document window did not appear";
  const TyGrab G = SteadyGrab(W);
  ASSERT_FALSE(G.Pixels.empty());
  if (const char* Keep = std::getenv("TAVRIX_DTD_SCREENSHOT")) SavePPM(G, Keep);
  // Seventeen lines of text, each 14 or more pixels high, from the top.
  int Errors = 0, Markers = 0, LowestMarker = 0;
  for (int Y = 0; Y < G.Height; ++Y)
    for (int X = 0; X < G.Width; ++X) {
      const uint32_t P = G.At(X, Y);
      Errors += P == ErrorColor;
      if (P == MarkerColor) {
        ++Markers;
        LowestMarker = std::max(LowestMarker, Y);
      }
    }
  EXPECT_EQ(Errors, 0) << "pixels in the error colour";
  EXPECT_GT(Markers, 300) << "the declarations' markers are not in their colour";
  // The markers reach the last declarations, below every "]]>".
  EXPECT_GT(LowestMarker, 16 * 12) << "the declarations after the sections are not coloured";
}

TEST_F(OwnProgramDisplay, AnotherUsersSettingsFolderIsRefusedInABox) {
  if (!Executable("/usr/bin/xdotool")) GTEST_SKIP() << "no xdotool";
  if (geteuid() != 0) GTEST_SKIP() << "not root: the folder's owner cannot be changed";
  const std::filesystem::path Theirs = Root / "config" / "Tavrix 22";
  std::filesystem::create_directories(Theirs);
  ASSERT_EQ(chown(Theirs.c_str(), 65534, 65534), 0);
  const std::filesystem::path File = Root / "docs" / "doc.xml";
  std::filesystem::create_directories(File.parent_path());
  std::ofstream(File) << "<doc/>\n";
  Start(File);
  const xcb_window_t Box = Screen->WaitWindow([](const std::string& T) { return T == " Tavrix" || T == "Tavrix"; }, 60s,
                                              [this] { return ChildEnded(); });
  ASSERT_NE(Box, 0u) << "no message box; the program ended with " << (Ended ? *Ended : -1);
  // A box with the error's text on it (dark pixels on paper).
  std::this_thread::sleep_for(500ms);
  const TyGrab G = Screen->Grab(Box);
  if (const char* Keep = std::getenv("TAVRIX_SETTINGS_SCREENSHOT")) SavePPM(G, Keep);
  int Dark = 0;
  for (uint32_t P : G.Pixels) Dark += (P & 0xFFFFFF) < 0x404040;
  EXPECT_GT(G.Width, 200);
  EXPECT_GT(Dark, 200) << "the box shows no text";
  // No document window: the program did not go on.
  EXPECT_TRUE(Screen->Windows([](const std::string& T) { return T.find("doc.xml") != std::string::npos; }).empty());
  const pid_t Key = SpawnProgram({"/usr/bin/xdotool", "mousemove", "--window", std::to_string(Box), "100", "50",
                                  "windowfocus", "--sync", std::to_string(Box), "key", "Return"},
                                 Environment());
  ASSERT_GT(Key, 0);
  WaitExit(Key, 20s);
  if (!Ended) Ended = WaitExit(Child, 30s);
  ASSERT_TRUE(Ended.has_value()) << "the program did not end after the box";
  EXPECT_EQ(*Ended, 2);
}

}  // namespace
