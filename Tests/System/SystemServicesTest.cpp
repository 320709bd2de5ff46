/*
 * Exercises platform services: build time and debugger state, version rules, 64-bit wrappers for
 * scroll, cursor and file positions, and a nesting switch for message peeking. Window calls go
 * through a set of functions registered for the whole process. The test that replaces this set
 * puts the old one back, so that other tests find it unchanged.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <future>
#include <limits>

#include "System/DesignHost_y.h"
#include "System/Exceptions_y.h"
#include "System/NoPeekMessageW_y.h"
#include "System/Version_y.h"
#include "System/Wrappers64_y.h"

namespace {

TEST(DesignHost, BuildTimeAndDebugger) {
  EXPECT_EQ(u"1970-01-01", UTCDateTimeFromUnixTime(0)->getAsXMLDateTime());
  EXPECT_EQ(u"1970-01-02", UTCDateTimeFromUnixTime(86400)->getAsXMLDateTime());
  EXPECT_EQ(25569.0, UTCDateTimeFromUnixTime(0)->getAsDateTime());
  // The build time is the executable's link time: before now, after 2020.
  TDateTime Built = DesignHost()->GetBuiltUTCDateTime()->getAsDateTime();
  // 43831 is 1 January 2020: 25569, the day number of 1970-01-01 expected above, plus 18262 days.
  EXPECT_GT(Built, 43831.0);
  EXPECT_LE(Built, UTCDateTimeNow()->getAsDateTime());
  EXPECT_EQ(DesignHost(), DesignHost());
  EXPECT_FALSE(DesignHost()->IsDesignTime());
  EXPECT_FALSE(DesignHost()->IsDesignTime());
  EXPECT_FALSE(DesignHost()->IsDebugging());

  EXPECT_EQ(0, TracerPidOfStatus("Name:\tx\nState:\tR\nTracerPid:\t0\nUid:\t0\n"));
  EXPECT_EQ(4711, TracerPidOfStatus("Name:\tx\nTracerPid:\t4711\nUid:\t0\n"));
  // A status without a TracerPid line counts as not traced.
  EXPECT_EQ(0, TracerPidOfStatus("Name:\tx\n"));
}

TEST(Version, Rules) {
  struct Case {
    // When the first member is false both rules give false, whatever the numbers. A higher major
    // version outranks the build, so 11.0 with build 1 passes the second rule.
    TyPlatformVersion V;
    bool Eight, Build17134;
  } Cases[] = {{{true, 6, 1, 7601}, false, false},   {{true, 6, 2, 9200}, true, false},
               {{true, 6, 3, 9600}, true, false},    {{true, 10, 0, 17133}, true, false},
               {{true, 10, 0, 17134}, true, true},   {{true, 11, 0, 1}, true, true},
               {{false, 10, 0, 17134}, false, false}};
  for (auto& C : Cases) {
    EXPECT_EQ(C.Eight, IsWindows8OrLaterVersion(C.V)) << C.V.Major << "." << C.V.Minor;
    EXPECT_EQ(C.Build17134, IsWindows10Build17134OrLaterVersion(C.V)) << C.V.Major << " " << C.V.Build;
  }
  EXPECT_TRUE(Is64BitProgram());
  EXPECT_FALSE(Is32BitProgram());
  EXPECT_FALSE(IsWow64());
}

TEST(Wrappers64, ScrollInfoMapping) {
  TScrollInfo N;
  N.nMin = -2147483626;
  N.nMax = std::numeric_limits<int32_t>::max();
  N.nPage = 77;
  N.nPos = std::numeric_limits<int32_t>::min();
  TScrollInfo64 I;
  I.cbSize = 5;
  I.fMask = 3;
  ScrollInfo32To64(N, I);
  EXPECT_EQ(0, I.nMin);
  // The two forms differ by 2147483626, added to positions but not to the page size: 2147483647 +
  // 2147483626 = 4294967273.
  EXPECT_EQ(4294967273, I.nMax);
  EXPECT_EQ(-22, I.nPos);
  EXPECT_EQ(77u, I.nPage);
  EXPECT_EQ(5u, I.cbSize);
  EXPECT_EQ(3u, I.fMask);

  TScrollInfo64 W;
  W.fMask = 0x17;
  W.nMin = 0;
  W.nMax = 4000000000;
  // This and nTrackPos are the ends of what 32 bits can carry: -22 - 2147483626 is exactly the
  // smallest int32_t.
  W.nPos = -22;
  W.nTrackPos = 4294967273;
  TScrollInfo B = ScrollInfo64To32(W);
  EXPECT_EQ(28u, B.cbSize);
  EXPECT_EQ(0x17u, B.fMask);
  EXPECT_EQ(-2147483626, B.nMin);
  EXPECT_EQ(static_cast<int32_t>(4000000000 - 2147483626), B.nMax);
  EXPECT_EQ(std::numeric_limits<int32_t>::min(), B.nPos);
  EXPECT_EQ(std::numeric_limits<int32_t>::max(), B.nTrackPos);
}

TScrollInfo LastSet;
TEST(Wrappers64, WindowFunctionsGoThroughTheRegisteredHost) {
  TPoint64 P{1, 1};
  TScrollInfo64 I;
  // With no functions registered yet, the wrappers report failure or 0.
  EXPECT_FALSE(GetCursorPos64(P));
  EXPECT_FALSE(GetScrollInfo64(nullptr, 0, I));
  EXPECT_EQ(0, SetScrollInfo64(nullptr, 0, I, true));

  TyWindowFunctions32 F;
  F.GetCursorPos = [](TPoint& Pt) {
    Pt = {-5, 7};
    return true;
  };
  F.GetScrollInfo = [](TyWindowHandle, Integer, TScrollInfo& S) {
    S.nMin = -2147483626;
    S.nMax = 100;
    return S.fMask == 0x1F;
  };
  F.SetScrollInfo = [](TyWindowHandle, Integer, const TScrollInfo& S, bool) -> Integer {
    LastSet = S;
    return S.nPos;
  };
  TyWindowFunctions32 Old = SetWindowFunctions32(F);
  EXPECT_TRUE(GetCursorPos64(P));
  EXPECT_EQ((TPoint64{-5, 7}), P);
  I.fMask = 0x1F;
  EXPECT_TRUE(GetScrollInfo64(nullptr, 1, I));
  EXPECT_EQ(0, I.nMin);
  EXPECT_EQ(100 + ScrollInfo64Offset, I.nMax);
  I.nPos = ScrollInfo64Offset + 5;
  // The host gets offset + 5 as 5 and returns it, and the wrapper hands that back without adding
  // the offset.
  EXPECT_EQ(5, SetScrollInfo64(nullptr, 1, I, false));
  EXPECT_EQ(-2147483626, LastSet.nMin);
  SetWindowFunctions32(Old);
}

TEST(Wrappers64, FilePointer) {
  char Name[] = "/tmp/tavrix-seek-XXXXXX";
  int F = mkstemp(Name);
  ASSERT_GE(F, 0);
  ASSERT_EQ(10, write(F, "0123456789", 10));
  EXPECT_EQ(10, FilePosition(F));
  EXPECT_EQ(10, SeekFile(F, 0, 2));
  EXPECT_EQ(3, SeekFile(F, 3, 0));
  // The last argument is the origin, with 0 for the start, 1 for the current position and 2 for
  // the end, so 2 more after 3 gives 5.
  EXPECT_EQ(5, SeekFile(F, 2, 1));
  EXPECT_EQ(5, FilePosition(F));
  close(F);
  unlink(Name);
  try {
    SeekFile(F, 0, 2);
    ADD_FAILURE() << "no error";
  } catch (const QuillException& E) {
    EXPECT_EQ(u"Bad file descriptor.", E.Message());
  }
  // A valid descriptor is needed so that the error comes from the negative target.
  int G = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  EXPECT_THROW(SeekFile(G, -5, 0), QuillException);
  close(G);
}

TEST(NoPeekMessageW, NestsOnTheMainThreadOnly) {
  EXPECT_FALSE(CyNoPeekMessageW::IsNoPeekMessageW());
  CyNoPeekMessageW::BeginNoPeekMessageW();
  {
    CyNoPeekMessageWGuard Inner;
    EXPECT_TRUE(CyNoPeekMessageW::IsNoPeekMessageW());
  }
  EXPECT_TRUE(CyNoPeekMessageW::IsNoPeekMessageW());
  CyNoPeekMessageW::EndNoPeekMessageW();
  EXPECT_FALSE(CyNoPeekMessageW::IsNoPeekMessageW());
  // The async policy forces a second thread; a deferred call would run inside get() on this one
  // and take effect.
  std::async(std::launch::async, [] { CyNoPeekMessageW::BeginNoPeekMessageW(); }).get();
  EXPECT_FALSE(CyNoPeekMessageW::IsNoPeekMessageW());
}

}  // namespace
