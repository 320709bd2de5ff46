// The file stamp behind the save's "changed on disk" question and the
// reload questions: size and modification time to the nanosecond.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "IO/FileStamp_y.h"
#include "IO/PathSyntax_y.h"
#include "Support/TempFolder.h"
#include "System/Utf_y.h"

namespace {

Ref<IyURL> URLOf(const std::filesystem::path& P) {
  return New<CyURL>(CyPathSyntax::ToURLSyntax(UTF8ToCharStrict(P.string())));
}

// The first entry is the access time, which UTIME_OMIT leaves alone; the second is the
// modification time. A failed assertion only leaves this helper, and the calling test goes on.
void SetTime(const std::filesystem::path& P, long Seconds, long Nanoseconds) {
  const struct timespec Times[2] = {{0, UTIME_OMIT}, {Seconds, Nanoseconds}};
  ASSERT_EQ(utimensat(AT_FDCWD, P.c_str(), Times, 0), 0);
}

TEST(FileStamp, EveryChangeOfSizeOrTimeCounts) {
  TyTempFolder Dir;
  const auto File = Dir / "a.xml";
  struct TyCase {
    const char* Name;
    std::function<void()> Change;
    bool Changed;
  };
  const TyCase Cases[] = {
      {"nothing", [] {}, false},
      {"same bytes written, time kept",
       [&] {
         // The temporary stream is closed at the end of its statement, before the time is set. In
         // the other order the write would replace the time with the current one.
         std::ofstream(File, std::ios::binary) << "<a/>";
         SetTime(File, 1000, 5);
       },
       false},
      {"longer, time kept",
       [&] {
         std::ofstream(File, std::ios::binary) << "<ab/>";
         SetTime(File, 1000, 5);
       },
       true},
      {"same size, one nanosecond later", [&] { SetTime(File, 1000, 6); }, true},
      {"same size, a second earlier", [&] { SetTime(File, 999, 5); }, true},
      {"removed", [&] { std::filesystem::remove(File); }, true},
  };
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Every case starts again from 4 bytes at 1000 s and 5 ns, so the cases don't depend on their
    // order, not even on the one that removes the file.
    std::ofstream(File, std::ios::binary) << "<a/>";
    SetTime(File, 1000, 5);
    const TyFileStamp Stamp = ReadFileStamp(URLOf(File));
    ASSERT_TRUE(Stamp.Known && Stamp.Exists);
    EXPECT_EQ(Stamp.Size, 4);
    C.Change();
    EXPECT_EQ(FileChangedSince(URLOf(File), Stamp), C.Changed);
  }
  // A file that was missing and then made has changed too.
  std::filesystem::remove(File);
  // A missing local file still has a known stamp, and that stamp equals a later one as long as the
  // file stays away.
  const TyFileStamp Missing = ReadFileStamp(URLOf(File));
  EXPECT_TRUE(Missing.Known);
  EXPECT_FALSE(Missing.Exists);
  EXPECT_FALSE(FileChangedSince(URLOf(File), Missing));
  std::ofstream(File, std::ios::binary) << "<a/>";
  EXPECT_TRUE(FileChangedSince(URLOf(File), Missing));
  // Only local files have stamps.
  const Ref<IyURL> Remote = New<CyURL>(u"http://example.org/a.xml");
  EXPECT_FALSE(ReadFileStamp(Remote).Known);
  // With an unknown stamp the answer is "not changed", so a remote document raises no question.
  EXPECT_FALSE(FileChangedSince(Remote, ReadFileStamp(Remote)));
}

}  // namespace
