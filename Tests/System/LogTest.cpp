/*
 * Checks the log, and the profiler that writes through it, mostly by comparing the text of the log
 * file with what the test wrote. A fixture gives a test its own folder through XDG_CACHE_HOME, and
 * closes and reopens the log around that change so that it uses the new path. The timed profiler
 * tests read a counter moved by hand instead of a real clock, so the expected times are exact.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "Support/TempFolder.h"
#include "System/Log_y.h"
#include "System/Profiler_y.h"
#include "System/Quill_y.h"
#include "System/Tracer18_y.h"

namespace {

// Points the log at a fresh cache folder for the test.
class LogFolder : public ::testing::Test {
 protected:
  // The fixture's members are built before this runs, so the environment already names the new
  // folder when the log opens.
  void SetUp() override {
    Log::Close();
    Log::Open();
  }
  void TearDown() override {
    Log::Close();
    // The override goes before the log opens again; otherwise the log would stay pointed into this
    // test's folder.
    _Cache.reset();
    Log::Open();
  }

  std::string Path() const { return _Root + "/cache/Tavrix 22/Log.txt"; }
  std::string Content() const {
    std::ifstream F(Path());
    std::stringstream S;
    S << F.rdbuf();
    return S.str();
  }

  TyTempFolder _Folder;
  // The order of these members matters: _Root is read from _Folder, and _Cache is built from
  // _Root.
  const std::string _Root = _Folder.String();
  std::unique_ptr<TyScopedEnv> _Cache = std::make_unique<TyScopedEnv>("XDG_CACHE_HOME", _Root + "/cache");
};

using LogTest = LogFolder;
using ProfilerTest = LogFolder;

TEST_F(LogTest, WritesLinesToTheCacheFolder) {
  EXPECT_EQ(CharToUTF8Lenient(Log::FileName()), Path());
  EXPECT_FALSE(std::filesystem::exists(Path()));  // nothing written, nothing made

  Log::Write(u"first");
  Log::Write(u"%s=%d", {u"n", 42});
  Log::Write();
  // A "\r\n" pair, a lone "\r" and a lone "\n" each end one line, and the final break adds no
  // empty line: four lines, a to d.
  Log::Write(u"a\r\nb\rc\nd\r\n");
  // Entering writes its text at the old margin and then indents by two spaces; leaving moves back
  // first, so "end" lines up with "block".
  Log::WriteEnter(u"block");
  Log::Write(u"inside");
  Log::WriteEnter();
  Log::Write(u"deeper \u00e9");
  Log::WriteLeave();
  Log::WriteLeave(u"end");
  Log::WriteLeave();  // never below the left margin
  Log::Write(u"after");
  EXPECT_EQ("first\nn=42\n\na\nb\nc\nd\nblock\n  inside\n    deeper \xC3\xA9\nend\nafter\n", Content());

  struct stat Folder {};
  ASSERT_EQ(0, stat((_Root + "/cache/Tavrix 22").c_str(), &Folder));
  EXPECT_EQ(0700u, Folder.st_mode & 0777);
  ASSERT_EQ(0, stat((_Root + "/cache").c_str(), &Folder));
  EXPECT_EQ(0700u, Folder.st_mode & 0777);

  Log::Clear();
  EXPECT_EQ("", Content());
  Log::Write(u"again");
  Log::Close();
  Log::Write(u"dropped");
  Log::Open();
  Log::Write(u"reopened");
  EXPECT_EQ("again\nreopened\n", Content());
}

TEST_F(LogTest, AnUnwritableFolderLosesOnlyTheLines) {
  // A plain file under the folder's name makes creating the folder fail even for a user whom
  // permissions do not stop.
  std::ofstream((_Root + "/cache").c_str()) << "a file where the folder belongs";
  Log::Write(u"lost");
  Log::WriteMemory();
  Log::WriteStack();
  EXPECT_FALSE(std::filesystem::is_directory(_Root + "/cache"));
  EXPECT_THROW(Log::Write(u"%d", {u"text"}), EConvertError);  // the caller's format error
}

// Enter and Leave hold the log for one thread, so its two lines stay adjacent. A line slipping in
// between would give a pair such as "2:a" and "3:a", and the comparison fails.
TEST_F(LogTest, ThreadsKeepTheirGroupsTogether) {
  std::vector<std::thread> Threads;
  for (int T = 0; T < 4; ++T)
    Threads.emplace_back([T] {
      for (int I = 0; I < 50; ++I) {
        Log::Enter();
        Log::Write(u"%d:a", {T});
        Log::Write(u"%d:b", {T});
        Log::Leave();
      }
    });
  for (auto& T : Threads) T.join();
  std::istringstream Lines(Content());
  std::string A, B;
  int Pairs = 0;
  while (std::getline(Lines, A) && std::getline(Lines, B)) {
    EXPECT_EQ(A.substr(0, 2) + "b", B);
    ++Pairs;
  }
  // 4 threads with 50 groups each.
  EXPECT_EQ(200, Pairs);
}

TEST_F(LogTest, MemoryAndStackLines) {
  Log::WriteMemory();
  Log::WriteStack();
  std::string C = Content();
  EXPECT_EQ(0u, C.find("Memory: ")) << C;
  EXPECT_NE(std::string::npos, C.find(" KB resident\n"));
  EXPECT_GT(std::count(C.begin(), C.end(), '\n'), 2);
}

TEST(Tracer, IsOneObjectThatAcceptsEverything) {
  Ref<IyTracer18> T = Tracer();
  EXPECT_EQ(T, Tracer());
  T->Write(u"text");
  T->Write(u"%d %s", {});  // a format without arguments is not even read
}

// A clock the test moves by hand.
struct TyHandClock {
  Int64 Now = 0;
  // The returned clock keeps a pointer to this object, so the object must outlive the profiler and
  // stay where it is.
  CyProfiler::TyClock Clock() {
    return [this] { return Now; };
  }
};

TEST_F(ProfilerTest, TimedLinesShowSecondsAndMilliseconds) {
  TyHandClock H;
  H.Now = 86399000;  // the time of day 23:59:59 means nothing to the profiler
  Ref<IyProfiler> P = New<CyProfiler>(H.Clock());
  P->Start(u"go");
  H.Now += 5042;
  P->Write(u"step %d", {1});
  H.Now += 61200 - 5042;
  // Now 61200 ms after Start, but the line shows "01.200": whole minutes are dropped from the
  // text, while getTimeInMSec keeps them.
  P->Write(u"after a minute");
  EXPECT_EQ(61200, P->getTimeInMSec());
  H.Now += 14300;
  // 61200 + 14300 = 75500 ms, which is one minute and 15.500 seconds.
  EXPECT_EQ(u"15.500", P->getTime());
  // Blank text gives an empty line without a time, whereas Start writes its time even before
  // blanks and counts from zero again.
  P->Write(u"  \t");
  P->Start(u"  ");
  H.Now += Int64(25) * 3600000;  // a day and an hour: no wrap
  EXPECT_EQ(90000000, P->getTimeInMSec());
  EXPECT_EQ("00.000 - go\n05.042 - step 1\n01.200 - after a minute\n\n00.000 -   \n", Content());
}

TEST_F(ProfilerTest, EnterAndLeaveMarksAroundTheTimedLine) {
  TyHandClock H;
  Ref<IyProfiler> P = New<CyProfiler>(H.Clock());
  P->WriteEnter(u"open");
  H.Now = 7;
  P->Write(u"work");
  P->WriteLeave(u"%s", {u"close"});
  EXPECT_EQ("00.000 - open\n  00.007 - work\n00.007 - close\n", Content());

  P->WriteStack();
  std::string C = Content();
  std::string Rule(60, '-');
  EXPECT_NE(std::string::npos, C.find(Rule + "\nSTACK TRACE\n" + Rule + "\n"));
  // 61 characters are the 60 dashes and the line break, so the rule also closes the trace.
  EXPECT_EQ(Rule + "\n", C.substr(C.size() - 61));
}

TEST(Profiler, IsOneObjectOnTheRealClock) {
  Ref<IyProfiler> P = Profiler();
  EXPECT_EQ(P, Profiler());
  P->Start(u"");
  // A text starting with "00.0" means less than a tenth of a second since Start.
  EXPECT_EQ(0u, P->getTime().find(u"00.0"));
  EXPECT_LT(P->getTimeInMSec(), 100);
}

}  // namespace
