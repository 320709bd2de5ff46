// The crash dialog by kind, its mail link, the thread it shows on, and the
// record a fault leaves for the next start.
#include <elfutils/libdwfl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "App/Crash/CrashReport_y.h"
#include "Localization/PO_y.h"
#include "Platform/StackTrace/FaultHandler.h"
#include "Support/RecordingUIHost.h"
#include "Support/TempFolder.h"
#include "System/Exceptions_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "System/Terminator_y.h"
#include "System/Utf_y.h"

namespace {

std::exception_ptr Raised(const std::function<void()>& Raise) {
  try {
    Raise();
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

TEST(CrashReport, KindsOfTheBoundary) {
  struct Case {
    std::exception_ptr Error;
    String Kind;
  };
  const Case Cases[] = {
      {Raised([] { throw EAssertionFailed(u"Assertion failure (Source\\X_y, line 3)"); }), u"Assertion Failed"},
      {Raised([] { (void)std::vector<int>().at(2); }), u"Range Error"},
      // A catalogue asked for a row it does not hold.
      {Raised([] { (void)New<CyPO>()->getMsgIDByIndex(3); }), u"StringList Error"},
      {Raised([] { throw QuillException(u"Cannot open the file."); }), u""},
      {Raised([] { throw std::runtime_error("other"); }), u""},
      {Raised([] { throw 7; }), u""},
      {nullptr, u""},
  };
  for (const Case& C : Cases) EXPECT_EQ(C.Kind, CrashKindOf(C.Error));
}

TEST(CrashReport, DialogLinesButtonsAndMailLink) {
  RecordingUIHost Host;
  Host.Answer = CrashButtonSend;
  EXPECT_EQ(CrashButtonSend, BuildErrorReport(u"Access Violation", u"frame one\r\nframe two"));
  ASSERT_EQ(1u, Host.Boxes.size());
  const RecordingUIHost::Box& B = Host.Boxes[0];
  EXPECT_EQ(u"Tavrix", B.Caption);
  const String Title = CrashReportTitle();
  EXPECT_EQ(0u, Title.find(u"Tavrix 22."));
  EXPECT_EQ(Title +
                u" has a problem.\r\n\r\nAccess Violation\r\n\r\nframe one\r\nframe two\r\n\r\n"
                u"Please send this error message to " +
                String(SupportMailAddress) +
                u".\r\nPlease exit Tavrix as soon as possible.\r\n\r\nThank you,\r\n-- The Tavrix Team",
            B.Content);
  ASSERT_EQ(3u, B.Buttons.size());
  EXPECT_EQ(u"Send", B.Buttons[0].Caption);
  EXPECT_EQ(u"Close", B.Buttons[1].Caption);
  EXPECT_EQ(CrashButtonExit, B.Buttons[2].ID);
  EXPECT_EQ(u"Exit", B.Buttons[2].Caption);
  // Send opens the mail link: escaped, no raw blank or line break, and it
  // reads back as the subject and body.
  ASSERT_EQ(1u, Host.URLs.size());
  const String Link = Host.URLs[0];
  EXPECT_EQ(Link, CrashMailLink(u"Access Violation", u"frame one\r\nframe two"));
  EXPECT_EQ(0u, Link.find(u"mailto:" + String(SupportMailAddress) + u"?subject="));
  EXPECT_EQ(String::npos, Link.find_first_of(u" \r\n\t"));
  EXPECT_NE(String::npos, Link.find(u"%20has%20a%20problem&body=Access%20Violation%0D%0A%0D%0Aframe%20one"));
  // Non-ASCII text is escaped as UTF-8.
  EXPECT_NE(String::npos, CrashMailLink(u"K", u"\u00E9").find(u"%C3%A9"));

  // Close does nothing more.
  Host.Answer = CrashButtonClose;
  EXPECT_EQ(CrashButtonClose, BuildErrorReport(u"Range Error", u"x"));
  EXPECT_EQ(1u, Host.URLs.size());
}

// Exit ends the process at once with the terminator's status.
TEST(CrashReport, ExitEndsTheProcess) {
  EXPECT_EXIT(
      {
        RecordingUIHost Host;
        Host.Answer = CrashButtonExit;
        BuildErrorReport(u"Range Error", u"x");
        std::exit(0);
      },
      ::testing::ExitedWithCode(TerminatorExitCode), "");
}

// A worker's report is shown on the main thread while the worker waits.
TEST(CrashReport, AWorkersReportShowsOnTheMainThread) {
  RecordingUIHost Host;
  Host.Answer = CrashButtonClose;
  bool Done = false;
  std::thread Worker([&] {
    BuildErrorReport(u"Assertion Failed", u"from a worker");
    Done = true;
    WakeMainThreadWaiters();
  });
  WaitServingMainThread([&] { return Done; });
  Worker.join();
  ASSERT_EQ(1u, Host.Boxes.size());
  EXPECT_TRUE(Host.Boxes[0].OnMainThread);
}

// The boundary: programming errors get the crash dialog with the message
// and the call stack; others the ordinary box; the loop goes on.
TEST(CrashReport, TheBoundarysReporter) {
  RecordingUIHost Host;
  Host.Answer = CrashButtonClose;
  const auto Previous = SetDispatchExceptionReporter(HandleApplicationException);
  EXPECT_FALSE(RunGuarded([] { throw EAssertionFailed(u"Assertion failure (Source\\X_y, line 3)"); }));
  EXPECT_FALSE(RunGuarded([] { throw QuillException(u"Cannot open the file."); }));
  EXPECT_FALSE(RunGuarded([] { (void)std::string("ab").at(5); }));
  SetDispatchExceptionReporter(Previous);
  ASSERT_EQ(2u, Host.Boxes.size());
  EXPECT_NE(String::npos, Host.Boxes[0].Content.find(
                              u"\r\n\r\nAssertion Failed\r\n\r\nAssertion failure (Source\\X_y, line 3)\r\n\r\n"));
  // The stack of the boundary follows the message: frames of this test.
  EXPECT_NE(String::npos, Host.Boxes[0].Content.find(u"test_App"));
  EXPECT_NE(String::npos, Host.Boxes[1].Content.find(u"\r\n\r\nRange Error\r\n\r\n"));
  EXPECT_EQ(std::vector<String>{u"Cannot open the file."}, Host.Messages);
}

// A fault in a child: the record in the file, the child ended by the
// signal; the record is taken once.
TEST(CrashReport, AFaultLeavesItsRecordAndEndsWithTheSignal) {
  TyTempFolder Folder;
  const std::string File = (Folder / "Crash.txt").string();
  const pid_t Child = fork();
  ASSERT_GE(Child, 0);
  if (Child == 0) {
    InstallFaultHandler(File);
    volatile int* Null = nullptr;
    *Null = 1;
    _exit(0);
  }
  int Status = 0;
  ASSERT_EQ(Child, waitpid(Child, &Status, 0));
  ASSERT_TRUE(WIFSIGNALED(Status));
  EXPECT_EQ(SIGSEGV, WTERMSIG(Status));
  std::string Kind, Frames;
  ASSERT_TRUE(TakeCrashRecord(File, Kind, Frames));
  EXPECT_EQ("Access Violation", Kind);
  EXPECT_NE(std::string::npos, Frames.find("test_App"));
  EXPECT_FALSE(std::filesystem::exists(File));
  EXPECT_FALSE(TakeCrashRecord(File, Kind, Frames));

  // The next start shows it in the dialog once, folders left out of the
  // frames; then there is nothing more to show.
  setenv("XDG_CACHE_HOME", Folder.Path().c_str(), 1);
  std::filesystem::create_directories(std::filesystem::path(CrashRecordFile()).parent_path());
  std::ofstream(CrashRecordFile()) << "Access Violation\n/usr/lib/x/libone.so(f+0x1) [0x1]\n./tavrix(+0x2) [0x2]\n";
  RecordingUIHost Host;
  Host.Answer = CrashButtonClose;
  EXPECT_TRUE(ShowPendingCrashReport());
  EXPECT_FALSE(ShowPendingCrashReport());
  unsetenv("XDG_CACHE_HOME");
  ASSERT_EQ(1u, Host.Boxes.size());
  // Modules that are not there keep the names the record gives.
  EXPECT_NE(String::npos,
            Host.Boxes[0].Content.find(u"\r\n\r\nAccess Violation\r\n\r\n0000000000000001  libone.so  f\r\n"
                                       u"0000000000000002  tavrix  ?\r\n\r\n"))
      << CharToUTF8Lenient(Host.Boxes[0].Content);
}

// Shows the pending record as the next start does, the dialog closed; the
// text of the one dialog it showed.
std::string ShownCrashReport() {
  RecordingUIHost Host;
  Host.Answer = CrashButtonClose;
  EXPECT_TRUE(ShowPendingCrashReport());
  unsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(1u, Host.Boxes.size());
  return Host.Boxes.empty() ? std::string() : CharToUTF8Lenient(Host.Boxes[0].Content);
}

// A record of more frames than a report lists (a deep recursion) shows
// the first 20, in their order, and nothing of the rest.
TEST(CrashReport, ARecordShowsAtMostTwentyFrames) {
  TyTempFolder Folder;
  setenv("XDG_CACHE_HOME", Folder.Path().c_str(), 1);
  std::filesystem::create_directories(std::filesystem::path(CrashRecordFile()).parent_path());
  {
    std::ofstream Out(CrashRecordFile());
    Out << "Access Violation\n";
    for (int I = 1; I <= 25; ++I) Out << "/usr/lib/x/libone.so(f" << I << "+0x1) [0x" << I << "]\n";
  }
  const std::string Shown = ShownCrashReport();
  int Frames = 0;
  for (size_t At = 0; (At = Shown.find("  libone.so  f", At)) != std::string::npos; ++At) ++Frames;
  EXPECT_EQ(20, Frames) << Shown;
  EXPECT_NE(std::string::npos, Shown.find("  libone.so  f20\r\n")) << Shown;
  EXPECT_EQ(std::string::npos, Shown.find("  libone.so  f21")) << Shown;
}

// A function of the program's own that the dynamic symbol table does not
// hold: the fault in it.
[[gnu::noinline]] void FaultInAFunctionOfTheProgramsOwn(volatile int* At) {
  *At = 1;
  asm volatile("" ::: "memory");
}

// True when the running file holds debug information (a developer's
// build; CI builds without it).
// Whether the test program's debug information has a source line for the
// code at Address (read with elfutils, apart from the program's own
// resolver): a tree whose test files are built without it has none, even
// where its libraries carry line tables.
bool HasSourceLineFor(const void* Address) {
  char* DebugPath = nullptr;
  const Dwfl_Callbacks Callbacks{dwfl_linux_proc_find_elf, dwfl_standard_find_debuginfo, nullptr, &DebugPath};
  Dwfl* D = dwfl_begin(&Callbacks);
  if (!D) return false;
  bool Found = false;
  if (dwfl_linux_proc_report(D, getpid()) == 0 && dwfl_report_end(D, nullptr, nullptr) == 0) {
    const auto At = reinterpret_cast<Dwarf_Addr>(Address);
    if (Dwfl_Module* M = dwfl_addrmodule(D, At)) Found = dwfl_module_getsrc(M, At) != nullptr;
  }
  dwfl_end(D);
  return Found;
}

// The record holds raw offsets for such functions; the next start names
// them from the program file's symbols (and its files and lines where the
// build has debug information).
TEST(CrashReport, TheNextStartNamesTheFramesFromTheProgramsSymbols) {
  TyTempFolder Folder;
  setenv("XDG_CACHE_HOME", Folder.Path().c_str(), 1);
  std::filesystem::create_directories(std::filesystem::path(CrashRecordFile()).parent_path());
  const pid_t Child = fork();
  ASSERT_GE(Child, 0);
  if (Child == 0) {
    InstallFaultHandler(CrashRecordFile());
    FaultInAFunctionOfTheProgramsOwn(nullptr);
    _exit(0);
  }
  int Status = 0;
  ASSERT_EQ(Child, waitpid(Child, &Status, 0));
  ASSERT_TRUE(WIFSIGNALED(Status));
  std::ifstream In(CrashRecordFile());
  const std::string Record((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  EXPECT_EQ(std::string::npos, Record.find("FaultInAFunctionOfTheProgramsOwn")) << Record;
  const std::string Shown = ShownCrashReport();
  EXPECT_NE(std::string::npos, Shown.find("FaultInAFunctionOfTheProgramsOwn(int_volatile*)")) << Shown;
  if (HasSourceLineFor(reinterpret_cast<const void*>(&FaultInAFunctionOfTheProgramsOwn))) {
    EXPECT_NE(std::string::npos, Shown.find("  CrashReportTest.cpp:")) << Shown;
  }
}

}  // namespace
