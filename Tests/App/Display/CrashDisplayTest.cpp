// A fault with the Java virtual machine running, and the crash dialog at
// the next start: the probe (CrashProbe.cpp) lets the machine take its own
// null dereferences, then writes through a null pointer itself; it ends
// with SIGSEGV and leaves "Crash.txt" in the user's cache folder, which the
// program shows once at its next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <thread>

#include "App/Display/ProgramFixture.h"

namespace {

using namespace TavrixDisplay;
using CrashDisplay = TyProgramFixture;

TEST_F(CrashDisplay, AFaultIsReportedAtTheNextStart) {
  if (!Executable(TAVRIX_CRASH_PROBE)) GTEST_SKIP() << "the probe is not built";
  std::filesystem::create_directories(Root / "runtime");
  const std::filesystem::path ProbeLog = Root / "probe.log";
  const pid_t Probe = SpawnProgram({TAVRIX_CRASH_PROBE}, Environment(), ProbeLog.string(), TAVRIX_PROBE_FOLDER);
  ASSERT_GT(Probe, 0);
  const std::optional<int> Status = WaitExit(Probe, 120s);
  const std::string Output = ReadFile(ProbeLog);
  ASSERT_TRUE(Status.has_value()) << Output;
  EXPECT_EQ(128 + SIGSEGV, *Status) << Output;
  EXPECT_NE(Output.find("java ok\nnan ok\n"), std::string::npos) << Output;
  // No fatal-error report of the virtual machine's: the fault was passed on.
  EXPECT_EQ(Output.find("A fatal error has been detected"), std::string::npos) << Output;
  const std::filesystem::path Record = Root / "cache" / "Tavrix 22" / "Crash.txt";
  ASSERT_TRUE(std::filesystem::exists(Record));
  const std::string Text = ReadFile(Record);
  EXPECT_EQ(0u, Text.find("Access Violation\n")) << Text;
  EXPECT_NE(Text.find("tavrix_crash_probe"), std::string::npos) << Text;
  EXPECT_EQ(std::filesystem::status(Record).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  // The next start: the dialog before the document, then the document.
  const std::filesystem::path File = WriteDocument("after.xml", "<after/>\n");
  Start(File);
  const xcb_window_t B = Box();
  ASSERT_NE(B, 0u) << "no crash dialog appeared";
  const TyGrab Dialog = GrabUntil(B, 5s, [](const TyGrab& G) { return !G.Pixels.empty(); });
  Keep(Dialog, "crash-dialog");
  EXPECT_FALSE(std::filesystem::exists(Record));
  Focus(B);
  // Escape answers the first button, Send: the mail link goes to the
  // desktop's handler and the program goes on to open the document.
  Xdotool({"key", "Escape"});
  ASSERT_NE(DocumentWindow(File), 0u) << "the document did not open after the dialog";
  // The mail link's opener has ended and was reaped: no zombie child is
  // left (a child still running is no zombie).
  std::string Zombies;
  for (int I = 0; I < 200; ++I) {
    Zombies.clear();
    for (const auto& Task : std::filesystem::directory_iterator("/proc/" + std::to_string(Child) + "/task")) {
      std::istringstream Children(ReadFile(Task.path() / "children"));
      for (std::string Pid; Children >> Pid;) {
        const std::string Stat = ReadFile("/proc/" + Pid + "/stat");
        const size_t Close = Stat.rfind(')');
        if (Close != std::string::npos && Stat.compare(Close + 1, 3, " Z ") == 0) Zombies += Pid + " ";
      }
    }
    if (Zombies.empty()) break;
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(Zombies, "") << "zombie children of the program";
}

}  // namespace
