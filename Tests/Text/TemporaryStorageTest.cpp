/*
 * Checks a byte store that keeps its first 100000 bytes in memory and puts the rest in a file
 * under TMPDIR. Read and Write share one position, so the tests rewind or seek before reading
 * back. A write starting in the memory part cuts off what followed, while one starting beyond it
 * overwrites in place. The file's life is watched through the process's open descriptors.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "Support/TempFolder.h"
#include "System/Utf_y.h"
#include "Text/TemporaryStorage_y.h"
#include "Text/TextTestSupport.h"

namespace {

std::string Pattern(size_t N) {
  std::string R(N, '\0');
  // 7 and 26 share no factor, so the letters run a, h, o, v, c and repeat only after 26 bytes; a
  // smaller shift shows up in a comparison.
  for (size_t I = 0; I < N; ++I) R[I] = static_cast<char>('a' + I * 7 % 26);
  return R;
}

std::string TemporaryStorageReadAll(const Ref<CyTemporaryStorage>& S) {
  // Asks for ten bytes more than remain, so a Read that ran past the end would lengthen the
  // result.
  std::string R(static_cast<size_t>(S->getCountToGo()) + 10, '\0');
  R.resize(static_cast<size_t>(S->Read(R.data(), Int64(R.size()))));
  return R;
}

// Open descriptors of this process whose file lies in Dir.
int OpenFilesIn(const std::string& Dir) {
  int N = 0;
  for (const auto& E : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code Err;
    const auto Target = std::filesystem::read_symlink(E.path(), Err).string();
    // The added slash keeps /tmp/ab from counting as inside /tmp/a. An unlinked file that is still
    // open matches too, as Linux only appends a mark to its path.
    if (!Err && Target.rfind(Dir + "/", 0) == 0) ++N;
  }
  return N;
}

TEST(TemporaryStorage, KeepsTheFirstBytesInMemoryAndSpillsTheRest) {
  auto S = New<CyTemporaryStorage>();
  const std::string Exact = Pattern(100000);
  S->Write(Exact.data(), Int64(Exact.size()));
  EXPECT_FALSE(S->HasSpilled());
  S->Write("!", 1);
  EXPECT_TRUE(S->HasSpilled());
  EXPECT_EQ(100001, S->getCount());
  S->Rewind();
  EXPECT_EQ(Exact + "!", TemporaryStorageReadAll(S));

  auto L = New<CyTemporaryStorage>();
  const std::string Long = Pattern(150000);
  L->Write(Long.data(), Int64(Long.size()));
  EXPECT_TRUE(L->HasSpilled());
  L->Rewind();
  EXPECT_EQ(Long, TemporaryStorageReadAll(L));
  EXPECT_EQ(0, L->Read(nullptr, 0));
  EXPECT_EQ(0, L->Read(nullptr, 5));  // at the end
}

TEST(TemporaryStorage, WritesInsideCutAndWritesBeyondOverwrite) {
  const std::string Long = Pattern(150000);
  auto Cut = New<CyTemporaryStorage>();
  Cut->Write(Long.data(), Int64(Long.size()));
  EXPECT_EQ(10, Cut->Seek(10));
  Cut->Write("XYZXY", 5);
  EXPECT_EQ(15, Cut->getCount());
  EXPECT_FALSE(Cut->HasSpilled());
  Cut->Rewind();
  EXPECT_EQ(Long.substr(0, 10) + "XYZXY", TemporaryStorageReadAll(Cut));

  auto Over = New<CyTemporaryStorage>();
  Over->Write(Long.data(), Int64(Long.size()));
  EXPECT_EQ(120000, Over->Seek(120000));
  Over->Write("01234", 5);
  EXPECT_EQ(150000, Over->getCount());
  EXPECT_EQ(120005, Over->getWhere());
  EXPECT_EQ(29995, Over->getCountToGo());
  Over->Rewind();
  std::string Expected = Long;
  Expected.replace(120000, 5, "01234");
  EXPECT_EQ(Expected, TemporaryStorageReadAll(Over));

  // A write that starts in memory and crosses the limit.
  auto Cross = New<CyTemporaryStorage>();
  Cross->Write(Long.data(), Int64(Long.size()));
  Cross->Seek(99998);
  // Two bytes stay in memory and two spill; the old tail is gone, hence a count of 100002, not
  // 150000.
  Cross->Write("abcd", 4);
  EXPECT_EQ(100002, Cross->getCount());
  EXPECT_EQ(99998, Cross->Seek(99998));
  char Buf[8] = {};
  EXPECT_EQ(4, Cross->Read(Buf, 8));
  EXPECT_EQ("abcd", std::string(Buf, 4));

  // Seek clamps to 0..150000 and returns where it landed. The empty write at 0 must then cut
  // nothing.
  EXPECT_EQ(150000, Over->Seek(999999));
  EXPECT_EQ(0, Over->Seek(-4));
  Over->Write(nullptr, 0);
  EXPECT_EQ(150000, Over->getCount());
}

TEST(TemporaryStorage, TheTemporaryFileGoesAwayWithTheStore) {
  TyTempFolder Folder;
  const std::string Dir = Folder.String();
  TyScopedEnv Env("TMPDIR", Dir);
  {
    auto S = New<CyTemporaryStorage>();
    const std::string Long = Pattern(100500);
    S->Write(Long.data(), Int64(Long.size()));
    EXPECT_EQ(1, OpenFilesIn(Dir));
    S->Seek(5);
    S->Write("x", 1);  // the overflow part is dropped
    EXPECT_EQ(0, OpenFilesIn(Dir));
    // The position is 6 by now, and 6 + 99994 = 100000.
    S->Write(Long.data(), 100000 - 6);  // ends exactly at the limit: still no file
    EXPECT_EQ(0, OpenFilesIn(Dir));
    S->Write("y", 1);  // at the limit: a new file
    EXPECT_EQ(1, OpenFilesIn(Dir));
  }
  EXPECT_EQ(0, OpenFilesIn(Dir));
  EXPECT_TRUE(std::filesystem::is_empty(Dir));
}

TEST(TemporaryStorage, AMissingTemporaryFolderRaises) {
  TyScopedEnv Env("TMPDIR", "/nonexistent/tavrix");
  auto S = New<CyTemporaryStorage>();
  // One byte over the limit, the least that needs a file, so Write is what raises.
  const std::string Long = Pattern(100001);
  EXPECT_EQ(u"No such file or directory.",
            MessageOf<QuillFileNotFoundException>([&] { S->Write(Long.data(), Int64(Long.size())); }));
}

}  // namespace
