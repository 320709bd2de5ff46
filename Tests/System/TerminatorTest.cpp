/*
 * Runs the error box, the terminator and the stack trace text without a real dialog. A
 * RecordingUIHost takes effect by being constructed: its Answer stands for the pressed button and
 * its Boxes keep what was shown. Calls that end the process run inside EXPECT_EXIT, where the host
 * lives in the child, so only the exit code and stderr reach the checks.
 */
#include <gtest/gtest.h>

#include <new>
#include <thread>

#include "Support/RecordingUIHost.h"
#include "System/ApplicationInfo_y.h"
#include "System/Quill_y.h"
#include "System/StackTrace_y.h"

namespace {

TEST(ErrorBoxTest, LinesAreJoinedWithoutTrailingBreak) {
  RecordingUIHost Host;
  Host.Answer = 5;
  // The answer is a button's own number, here 5, not its position in the list.
  EXPECT_EQ(5, ErrorBoxLines(u"Cap", {u"instr"}, {u"a", u"b", u"c"}, {{5, u"OK"}}));
  ASSERT_EQ(1u, Host.Boxes.size());
  EXPECT_EQ(u"Cap", Host.Boxes[0].Caption);
  EXPECT_EQ(u"", Host.Boxes[0].Instruction);
  // The instruction moves into the content, set off by one empty line, which is why the box's own
  // instruction is empty.
  EXPECT_EQ(u"instr\r\n\r\na\r\nb\r\nc", Host.Boxes[0].Content);
}

TEST(ErrorBoxTest, WorksOnAWorkerThread) {
  RecordingUIHost Host;
  Host.Answer = 1;
  Integer Pressed = -1;
  // Pressed is written by the worker, so it may be read only after the join.
  std::thread T([&] { Pressed = ErrorBox(u"c", u"i", u"t", {{0, u"Send"}, {1, u"Exit"}}); });
  T.join();
  EXPECT_EQ(1, Pressed);
  ASSERT_EQ(1u, Host.Boxes.size());
  EXPECT_FALSE(Host.Boxes[0].OnMainThread);
}

TEST(TerminatorTest, MailAddressEscapesUTF8) {
  String Mail = CyTerminator::MailAddress(u"Tavrix 22.0", u"\u00e9 & ? #", u"");
  // Escapes are made per UTF-8 byte, so the single letter U+00E9 gives %C3%A9. A raw "&" would
  // start a new mailto field. Both line breaks stay although the last argument is empty.
  EXPECT_EQ(u"mailto:support@tavrix.org?subject=Tavrix%2022.0%20crashed&body=%C3%A9%20%26%20%3F%20%23%0D%0A%0D%0A",
            Mail);
}

TEST(TerminatorTest, ContentKeepsEmptyStackLines) {
  auto Lines = CyTerminator::ContentLines(u"R", u"");
  ASSERT_EQ(11u, Lines.size());
  EXPECT_EQ(u"R", Lines[3]);
  EXPECT_EQ(u"", Lines[4]);
  EXPECT_EQ(u"", Lines[5]);
  EXPECT_EQ(u"", Lines[6]);
  EXPECT_EQ(u"-- The Tavrix Team", Lines[10]);
}

class ReportingHost : public RecordingUIHost {
 public:
  Integer ErrorBox(StringView Caption, StringView Instruction, StringView Content,
                   const std::vector<TyErrorBoxButton>& Buttons) override {
    // The cut is at 45 bytes, which is exactly "Tavrix 22.", eight digits and " has a problem and
    // needs to" (10 + 8 + 27).
    fprintf(stderr, "box:%s|%s|%zu\n", CharToUTF8Lenient(Caption).c_str(),
            CharToUTF8Lenient(Content).substr(0, 45).c_str(), Buttons.size());
    return RecordingUIHost::ErrorBox(Caption, Instruction, Content, Buttons);
  }
  bool OpenURL(StringView URL) override {
    fprintf(stderr, "open:%s\n", CharToUTF8Lenient(URL).substr(0, 7).c_str());
    return true;
  }
};

TEST(TerminatorDeath, SendOpensTheMailThenEnds) {
  EXPECT_EXIT(
      {
        ReportingHost Host;
        Host.Answer = 0;
        CyTerminator::Terminate(u"boom", u"frame");
      },
      ::testing::ExitedWithCode(TerminatorExitCode),
      "box:Tavrix\\|Tavrix 22.[0-9]{8} has a problem and needs to[^|]*\\|2\nopen:mailto:");
}

// The final "$" right after the box's line is what proves that no "open:" line followed.
TEST(TerminatorDeath, ExitEndsWithoutMail) {
  EXPECT_EXIT(
      {
        ReportingHost Host;
        Host.Answer = 1;
        CyTerminator::Terminate(u"boom", u"frame");
      },
      ::testing::ExitedWithCode(TerminatorExitCode), "box:Tavrix\\|[^\n]*\\|2\n$");
}

TEST(TerminatorDeath, OutOfMemoryReason) {
  class Host : public RecordingUIHost {
   public:
    // The line breaks on both sides of the reason require it to stand on a line of its own.
    Integer ErrorBox(StringView, StringView, StringView Content, const std::vector<TyErrorBoxButton>&) override {
      fprintf(stderr, "%s\n", Content.find(u"\r\nOut of Memory\r\n") != StringView::npos ? "oom-shown" : "missing");
      return 1;
    }
  };
  EXPECT_EXIT(
      {
        Host H;
        CyTerminator::OutOfMemory();
      },
      ::testing::ExitedWithCode(TerminatorExitCode), "oom-shown");
}

TEST(TerminatorDeath, TerminateNowIsNotSuccess) {
  EXPECT_EXIT(CyTerminator::TerminateNow(), ::testing::ExitedWithCode(TerminatorExitCode), "");
}

TEST(TerminatorDeath, NoMemoryForTheMessageStillEnds) {
  class Exhausted : public RecordingUIHost {
   public:
    Integer ErrorBox(StringView, StringView, StringView, const std::vector<TyErrorBoxButton>&) override {
      // Even the box runs out of memory here; the process must still end with the terminator's
      // code.
      throw std::bad_alloc();
    }
  };
  EXPECT_EXIT(
      {
        Exhausted Host;
        CyTerminator::OutOfMemory();
      },
      ::testing::ExitedWithCode(TerminatorExitCode), "without memory");
}

TEST(TerminatorTest, FailingDialogRaisesInsteadOfEnding) {
  class Failing : public RecordingUIHost {
   public:
    Integer ErrorBox(StringView, StringView, StringView, const std::vector<TyErrorBoxButton>&) override {
      throw QuillException(static_cast<Integer>(0x80004005u), u"no dialog");
    }
  } Host;
  // Runs in the test process itself: the exception has to come back to the caller.
  EXPECT_THROW(CyTerminator::Terminate(u"r", u"s"), QuillException);
}

TEST(StackTraceTest, FramesAreThreeColumnLines) {
  String S = StackTraceText(0);
  ASSERT_FALSE(S.empty());
  EXPECT_NE(String::npos, S.find(u"  "));
  // Without the size check a one-character text would make the start wrap to a huge position, and
  // substr would throw.
  EXPECT_NE(u"\r\n", S.substr(S.size() >= 2 ? S.size() - 2 : 0));
  size_t Lines = 1;
  // Breaks only separate lines, so the count starts at 1; P + 2 steps over the break just found.
  for (size_t P = S.find(u"\r\n"); P != String::npos; P = S.find(u"\r\n", P + 2)) ++Lines;
  EXPECT_LE(Lines, 20u);
}

}  // namespace
