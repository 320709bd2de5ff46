/*
 * Checks how an exception carries its own message along with the message and code of the innermost
 * exception it wraps, and how the check routines turn a failed result into such an exception.
 * Wrapping passes the inner text and code outward, and the joined text is what the warning box
 * shows. A failed handle tells nothing but that it failed, so the tests set errno right before the
 * call to choose the cause.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>

#include "Support/RecordingUIHost.h"
#include "System/Quill_y.h"

namespace {

// The code alone supplies the text: the system's wording for EACCES, closed with a full stop.
// Nothing is wrapped here, so the first message stays empty.
TEST(QuillExceptionTest, SystemMessageEndsInOneFullStop) {
  QuillException E(static_cast<Integer>(EACCES));
  EXPECT_EQ(EACCES, E.FirstCode());
  EXPECT_EQ(u"Permission denied.", E.Message());
  EXPECT_TRUE(E.FirstMessageW().empty());
}

TEST(QuillExceptionTest, UnknownCodeGivesEmptyMessage) {
  QuillException E(987654);
  EXPECT_EQ(u"", E.Message());
  EXPECT_EQ(987654, E.FirstCode());
}

TEST(QuillExceptionTest, FirstMessageTravelsOutward) {
  std::runtime_error X("X");
  QuillException A(u"A", X);
  EXPECT_EQ(u"A", A.Message());
  EXPECT_EQ(0, A.FirstCode());
  EXPECT_EQ(u"X", A.FirstMessageW());
  EXPECT_EQ(u"A\r\nX", A.MessageWithFirstMessageW());

  QuillException B(u"B", A);
  EXPECT_EQ(u"X", B.FirstMessageW());
  EXPECT_EQ(u"B\r\nX", B.MessageWithFirstMessageW());
  // B wraps A and A wraps X, so the joined text takes the outermost and the innermost message and
  // drops A's in between.
  EXPECT_EQ(String::npos, B.MessageWithFirstMessageW().find(u"A"));

  QuillException Y(5, u"Y");
  QuillException C(u"C", Y);
  EXPECT_EQ(5, C.FirstCode());
  EXPECT_EQ(u"Y", C.FirstMessageW());
}

TEST(QuillExceptionTest, FormattingConstructors) {
  QuillException E(u"Cannot open \"%s\".", {u"a.xml"});
  EXPECT_EQ(u"Cannot open \"a.xml\".", E.Message());
  QuillException F(7, u"%d items", {3});
  EXPECT_EQ(u"3 items", F.Message());
  EXPECT_EQ(u"3 items", F.MessageW());
  EXPECT_EQ(7, F.FirstCode());
  // F becomes the inner exception: its text "3 items" turns into G's second line and its code 7
  // into G's first code.
  QuillException G(u"outer %s", {u"x"}, F);
  EXPECT_EQ(u"outer x\r\n3 items", G.MessageWithFirstMessageW());
  EXPECT_EQ(7, G.FirstCode());
  EXPECT_EQ(u"plain", QuillException(u"plain").MessageWithFirstMessageW());
  EXPECT_EQ(u"", QuillException().Message());
  // A format that does not fit its arguments fails with the formatting error.
  EXPECT_THROW(QuillException(u"%d", {u"x"}), EConvertError);
}

TEST(QuillExceptionTest, ReasonException) {
  QuillReasonException E(u"%s", {u"the reason"}, u"https://doc", u"doc label");
  EXPECT_EQ(u"the reason", E.Message());
  EXPECT_EQ(u"the reason", E.getReason());
  EXPECT_EQ(u"https://doc", E.getReasonDoc());
  EXPECT_EQ(u"doc label", E.getReasonID());
}

TEST(QuillExceptionTest, ExceptionMessageW) {
  std::runtime_error X("plain");
  QuillException Q(u"A", X);
  EXPECT_EQ(u"A\r\nplain", ExceptionMessageW(Q));
  EXPECT_EQ(u"plain", ExceptionMessageW(X));
  EXPECT_EQ(u"conv", ExceptionMessageW(EConvertError(u"conv")));
}

TEST(QuillExceptionTest, CheckRoutines) {
  EXPECT_EQ(0, CheckHResult(0));
  EXPECT_EQ(1, CheckHResult(1));
  try {
    // The top bit makes this HRESULT negative and so a failure, while 1 above is a success code
    // and comes back unchanged.
    CheckHResult(static_cast<HRESULT>(0x80004005u));
    FAIL();
  } catch (const QuillException& E) {
    EXPECT_EQ(static_cast<Integer>(0x80004005u), E.FirstCode());
  }
  // ENOENT and ENOTDIR both mean that the path leads to no file, so both give the not-found type;
  // EACCES below must not.
  errno = ENOENT;
  EXPECT_THROW(CheckFileHandle(-1), QuillFileNotFoundException);
  errno = ENOTDIR;
  EXPECT_THROW(CheckFileHandle(-1), QuillFileNotFoundException);
  errno = EACCES;
  try {
    CheckFileHandle(-1);
    FAIL();
  } catch (const QuillFileNotFoundException&) {
    FAIL() << "access denied is not a missing file";
  } catch (const QuillException& E) {
    EXPECT_EQ(EACCES, E.FirstCode());
  }
  EXPECT_EQ(3, CheckFileHandle(3));
  errno = EBADF;
  EXPECT_THROW(CheckWin32Bool(0), QuillException);
  EXPECT_EQ(5, CheckWin32Bool(5));
  int X = 0;
  EXPECT_EQ(&X, CheckWin32Pointer(&X));
  EXPECT_THROW(CheckWin32Handle(nullptr), QuillException);
  EXPECT_EQ(4, CheckPosix(4));
}

TEST(QuillExceptionTest, AssertionText) {
  try {
    yAssert(false, u"Source\\Collections\\Fast\\FastMap_y", 476);
    FAIL();
  } catch (const EAssertionFailed& E) {
    EXPECT_EQ(u"Assertion failure (Source\\Collections\\Fast\\FastMap_y, line 476)", E.Message());
    EXPECT_STREQ("Assertion failure (Source\\Collections\\Fast\\FastMap_y, line 476)", E.what());
  }
  EXPECT_NO_THROW(yAssert(true, u"x", 1));
}

TEST(QuillExceptionTest, ShowExceptionBoxUsesWarningBox) {
  // The host is not handed to ShowExceptionBox, yet it records the box, so it has to exist before
  // the call.
  RecordingUIHost Host;
  ShowExceptionBox(QuillException(u"A", QuillException(u"B")));
  ASSERT_EQ(1u, Host.Messages.size());
  EXPECT_EQ(u"A\r\nB", Host.Messages[0]);
  EXPECT_EQ(TyMessageBoxKind::Warning, Host.MessageKinds[0]);
}

TEST(QuillExceptionDeath, ShouldNeverHappenEndsTheProcess) {
  // The process must end before the exception leaves the block, since a death test counts an
  // escaping exception as a failure. The host is made inside the block so that it lives in the
  // child process.
  EXPECT_EXIT(
      {
        RecordingUIHost Host;
        Host.Answer = 1;
        throw CyShouldNeverHappenException();
      },
      ::testing::ExitedWithCode(TerminatorExitCode), "");
}

TEST(NilObjectTest, MessageIsEmpty) { EXPECT_EQ(u"", CyNilObjectException().Message()); }

}  // namespace
