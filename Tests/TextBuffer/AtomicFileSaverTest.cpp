#include <gtest/gtest.h>

#include "Support/RecordingUIHost.h"
#include "TextBuffer/AtomicFileSaver_y.h"
#include "TextBuffer/TextBufferTestSupport.h"

namespace {

// Records the size of every write it is given.
class TyRecordingStream : public CyObject, public virtual IyOutputStream {
 public:
  void Write(const void*, Int64 Count) override { Sizes.push_back(Count); }
  std::vector<Int64> Sizes;
};

constexpr Int64 MiB = 1 << 20;

class AtomicFileSaverTest : public ::testing::Test {
 protected:
  void TearDown() override {
    TestFileSystem().FailAfter = -1;
    TestFileSystem().FailMoves = false;
    TestFileSystem().FailCopies = false;
  }
  TyTempFolder Temp;
};

}  // namespace

TEST(BufferingOutputStream, FullBuffersAndLargeWritesGoOutAtOnce) {
  std::vector<char> Bytes(static_cast<size_t>(3 * MiB));
  Ref<TyRecordingStream> Target = New<TyRecordingStream>();
  Ref<CyBufferingOutputStream> S = New<CyBufferingOutputStream>(Ref<IyOutputStream>(Target));
  // 3 MiB into an empty buffer: two chunks go straight out, one stays.
  S->Write(Bytes.data(), 3 * MiB);
  EXPECT_EQ(Target->Sizes, (std::vector<Int64>{MiB, MiB}));
  EXPECT_EQ(S->getDataCount(), MiB);
  S->Finish();
  EXPECT_EQ(Target->Sizes.back(), MiB);
  // A write of exactly the free space flushes the buffer.
  Ref<TyRecordingStream> T2 = New<TyRecordingStream>();
  Ref<CyBufferingOutputStream> S2 = New<CyBufferingOutputStream>(Ref<IyOutputStream>(T2));
  S2->Write(Bytes.data(), 100);
  S2->Write(Bytes.data(), MiB - 100);
  EXPECT_EQ(T2->Sizes, std::vector<Int64>{MiB});
  EXPECT_EQ(S2->getDataCount(), 0);
  S2->Write(Bytes.data(), 5);
  EXPECT_EQ(T2->Sizes.size(), 1u);
}

TEST(AtomicFileSaver, BackupNamesKeepTheExtensionTwice) {
  SYSTEMTIME T;
  T.wYear = 2026, T.wMonth = 3, T.wDay = 5, T.wHour = 9, T.wMinute = 7, T.wSecond = 3, T.wMilliseconds = 42;
  EXPECT_EQ(BackupURLOf(New<CyURL>(u"file:///home/u/report.xml"), T)->getToStr(),
            u"file:///home/u/report.xml.BACKUP.2026-3-5.9-7-3-42.xml");
  EXPECT_EQ(BackupURLOf(New<CyURL>(u"file:///home/u/name"), T)->getToStr(),
            u"file:///home/u/name.BACKUP.2026-3-5.9-7-3-42");
}

TEST_F(AtomicFileSaverTest, ACommittedSaveReplacesTheFileAndDeletesTheBackup) {
  WriteFileBytes(Temp.Path("a.xml"), "old");
  Ref<IyOutputStream> S = AtomicFileSaver()->OpenOutputStream(Temp.URL("a.xml"));
  EXPECT_EQ(CountFiles(Temp.Folder()), 2u);  // the file and its backup
  S->Write("new", 3);
  FinishIfFinishable(S);
  EXPECT_EQ(ReadFileBytes(Temp.Path("a.xml")), "new");
  EXPECT_EQ(CountFiles(Temp.Folder()), 1u);
  // A new file has no backup.
  Ref<IyOutputStream> N = AtomicFileSaver()->OpenOutputStream(Temp.URL("b.xml"));
  EXPECT_EQ(CountFiles(Temp.Folder()), 2u);
  N->Write("b", 1);
  FinishIfFinishable(N);
  EXPECT_EQ(ReadFileBytes(Temp.Path("b.xml")), "b");
}

TEST_F(AtomicFileSaverTest, ReleaseWithoutCommitOrAFailedFlushRestoresTheFile) {
  WriteFileBytes(Temp.Path("a.xml"), "old");
  {
    Ref<IyOutputStream> S = AtomicFileSaver()->OpenOutputStream(Temp.URL("a.xml"));
    S->Write("half", 4);
  }
  EXPECT_EQ(ReadFileBytes(Temp.Path("a.xml")), "old");
  EXPECT_EQ(CountFiles(Temp.Folder()), 1u);
  // The last bytes fail at the commit: the error reaches the caller there.
  TestFileSystem().FailAfter = 2;
  Ref<IyOutputStream> S = AtomicFileSaver()->OpenOutputStream(Temp.URL("a.xml"));
  S->Write("newer", 5);
  EXPECT_THROW(FinishIfFinishable(S), QuillException);
  EXPECT_EQ(ReadFileBytes(Temp.Path("a.xml")), "old");
  EXPECT_EQ(CountFiles(Temp.Folder()), 1u);
}

TEST_F(AtomicFileSaverTest, ABackupThatCannotBeMadeStopsTheSaveUntouched) {
  WriteFileBytes(Temp.Path("a.xml"), "old");
  // The backup's folder is the file's folder: a file where the backup
  // would go makes the copy fail (it never overwrites).
  const Ref<IyURL> URL = Temp.URL("a.xml");
  std::string Message;
  for (int Attempt = 0; Attempt < 50 && Message.empty(); ++Attempt) {
    const Ref<IyURL> Backup = BackupURLOf(URL, LocalDateTimeNow()->getAsSystemTime());
    WriteFileBytes(PosixPathOf(Backup), "blocker");
    try {
      AtomicFileSaver()->OpenOutputStream(URL);
    } catch (const QuillException& E) {
      Message = E.what();
    }
    std::filesystem::remove(PosixPathOf(Backup));
  }
  EXPECT_EQ(Message.rfind("Cannot create backup:\r\n", 0), 0u) << Message;
  EXPECT_EQ(ReadFileBytes(Temp.Path("a.xml")), "old");
}

TEST_F(AtomicFileSaverTest, WhenTheRestoreFailsTooTheUserIsToldWhereTheBackupIs) {
  RecordingUIHost Host;
  WriteFileBytes(Temp.Path("a.xml"), "old");
  TestFileSystem().FailAfter = 2;
  TestFileSystem().FailMoves = true;
  Ref<IyOutputStream> S = AtomicFileSaver()->OpenOutputStream(Temp.URL("a.xml"));
  TestFileSystem().FailCopies = true;
  EXPECT_THROW(S->Write(std::string(2 * MiB, 'n').data(), 2 * MiB), QuillException);
  S = nullptr;
  ASSERT_EQ(Host.Messages.size(), 1u);
  const std::string Text = CharToUTF8Lenient(Host.Messages[0]);
  EXPECT_NE(Text.find(Temp.Path("a.xml") + "\r\n\r\nThe file could not be written and is probably corrupt."),
            std::string::npos)
      << Text;
  const size_t At = Text.find("A backup was made:\r\n");
  ASSERT_NE(At, std::string::npos);
  EXPECT_EQ(ReadFileBytes(Text.substr(At + 20)), "old");
}
