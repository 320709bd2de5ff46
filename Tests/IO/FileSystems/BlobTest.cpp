// Blobs and temporary files on the local file system.
#include <gtest/gtest.h>

#include <thread>

#include "IO/PathSyntax_y.h"
#include "IO/PIDL_y.h"
#include "IO/RewindableInputSource_y.h"
#include "IO/TemporaryFile_y.h"
#include "LocalFixture.h"
#include "Text/StreamWrappers_y.h"

namespace {
// Each byte depends on its index alone, so a shorter pattern is the beginning of a longer one. The
// I / 251 term keeps the bytes from repeating every 256: index 0 gives 0, while index 256 gives
// 7936 + 1, which is 1 as a byte.
std::string Pattern(size_t N) {
  std::string S(N, '\0');
  for (size_t I = 0; I < N; ++I) S[I] = static_cast<char>(I * 31 + I / 251);
  return S;
}

// Reads from the stream's present position until Read answers 0, so the stream is at its end
// afterwards and needs a Rewind or Seek before it is read again.
std::string ReadAll(const Ref<IyInputStream>& In) {
  std::string R;
  char B[4096];
  while (Int64 N = In->Read(B, sizeof B)) R.append(B, static_cast<size_t>(N));
  return R;
}

// The blob must already have its temporary file: an empty blob has none until a reader is created.
std::string PathOf(const Ref<CyBlob>& Blob) {
  return CharToUTF8Lenient(Blob->getBlobByTemporaryFile()->getTemporaryFile()->getPath()->getToStr());
}
}  // namespace

TEST(Blob, SplitsAtOneHundredThousandBytesHoweverTheWritesAreCut) {
  const std::string Value = Pattern(150000);
  // One write of 150000 bytes crosses the border in a single call. Writes of 7 cross it too: the
  // one at 99995 puts 5 bytes in memory and 2 in the file.
  for (Int64 Piece : {Int64(150000), Int64(7)}) {
    Ref<CyBlob> Blob = New<CyBlob>();
    {
      // The inner block releases the writer before the two halves are checked.
      Ref<IyOutputStream> Out = Blob->CreateOutputStream();
      for (Int64 I = 0; I < 150000; I += Piece) Out->Write(Value.data() + I, std::min(Piece, 150000 - I));
    }
    EXPECT_EQ(Query<CyBlobByMemory>(Blob->getBlobByMemory())->Data(), Value.substr(0, 100000)) << Piece;
    EXPECT_EQ(ReadBytes(PathOf(Blob)), Value.substr(100000)) << Piece;
    Ref<CyBlobBufferedInputStream> In = Query<CyBlobBufferedInputStream>(Blob->CreateBufferedInputStream());
    EXPECT_EQ(In->getCount(), 150000);
    // The position splits into both parts: 120000 leaves the memory part at its end, 100000, and
    // the file part at 20000.
    EXPECT_EQ(In->Seek(120000), 120000);
    EXPECT_EQ(In->MemoryWhere(), 100000);
    EXPECT_EQ(In->FileWhere(), 20000);
    char B[3];
    EXPECT_EQ(In->Read(B, 3), 3);
    EXPECT_EQ(std::string(B, 3), Value.substr(120000, 3));
    // Across the border in one read.
    In->Seek(99998);
    // Two bytes come from memory and the third is the first byte of the file.
    EXPECT_EQ(In->Read(B, 3), 3);
    EXPECT_EQ(std::string(B, 3), Value.substr(99998, 3));
  }
}

TEST(Blob, ReadersKeepTheirOwnPositionsAndTheFileGoesWithTheBlob) {
  // Ten bytes lie beyond the memory part, so a seek to 100005 puts A in the middle of the file
  // part. B then reads through that same file without moving A.
  Ref<CyBlob> Blob = New<CyBlob>(Ref<IyInputStream>(New<CyAnsiStringBufferedInputStream>(Pattern(100010))));
  Ref<IyBufferedInputStream> A = Blob->CreateBufferedInputStream(), B = Blob->CreateBufferedInputStream();
  A->Seek(100005);
  EXPECT_EQ(B->getWhere(), 0);
  EXPECT_EQ(ReadAll(B), Pattern(100010));
  EXPECT_EQ(A->getCountToGo(), 5);
  Ref<IyRewindableInputStream> R = Blob->CreateRewindableInputStream();
  ReadAll(R);
  R->Rewind();
  EXPECT_EQ(ReadAll(R), Pattern(100010));
  // The path is taken while the blob lives, since it can't be asked for once the blob is released.
  std::string File = PathOf(Blob);
  EXPECT_TRUE(Exists(File));
  A = B = nullptr;
  R = nullptr;
  Blob = nullptr;
  EXPECT_FALSE(Exists(File));
}

TEST(Blob, AnEmptyValueMakesAnEmptyFileForItsReaders) {
  Ref<CyBlob> Blob = New<CyBlob>(Ref<IyInputStream>(New<CyInputStreamNIL>()));
  // No file exists yet; creating the reader in the next line is what makes one, and PathOf relies
  // on that.
  EXPECT_EQ(Blob->getBlobByTemporaryFile()->getTemporaryFile(), nullptr);
  EXPECT_EQ(Blob->CreateBufferedInputStream()->getCount(), 0);
  EXPECT_EQ(ReadBytes(PathOf(Blob)), "");
}

TEST(Blob, ReadersOnSeveralThreadsShareOneTemporaryFile) {
  Ref<CyBlob> Blob = New<CyBlob>(Ref<IyInputStream>(New<CyAnsiStringBufferedInputStream>(std::string("small"))));
  std::vector<Ref<IyBufferedInputStream>> Streams(8);
  std::vector<std::thread> Threads;
  // The vector has its full size before the threads start and each thread writes its own slot, so
  // the slots need no lock. They are read after the joins.
  for (size_t I = 0; I < Streams.size(); ++I)
    Threads.emplace_back([&, I] { Streams[I] = Blob->CreateBufferedInputStream(); });
  for (std::thread& T : Threads) T.join();
  for (const auto& S : Streams) EXPECT_EQ(ReadAll(S), "small");
  std::string File = PathOf(Blob);
  Streams.clear();
  Blob = nullptr;
  EXPECT_FALSE(Exists(File));
}

TEST(ItemIDListPaths, AreMadeOnceForAllThreads) {
  Ref<IyPIDL> PIDL = New<CyPIDL>(TyItemIDList{u"/", u"tmp"}, false);
  std::vector<IyURL*> Seen(8);
  std::vector<std::thread> Threads;
  // Raw pointers are kept to compare identity: eight equal URL objects would not do, all threads
  // must get the same one.
  for (size_t I = 0; I < Seen.size(); ++I) Threads.emplace_back([&, I] { Seen[I] = PIDL->getURL().get(); });
  for (std::thread& T : Threads) T.join();
  for (IyURL* U : Seen) EXPECT_EQ(U, Seen[0]);
  EXPECT_EQ(Seen[0]->getToStr(), u"file:///tmp/");
}

TEST(Blob, OverAFIFOReadsWithoutConsuming) {
  Ref<IyFIFO> FIFO = New<CyFIFO>();
  FIFO->Write("0123456789", 10);
  Ref<IyBlob> Blob = New<CyBlob>(FIFO);
  // Reading through the blob leaves all 10 bytes in the FIFO, whereas the CyFIFOInputStream below
  // takes them out and leaves 0.
  EXPECT_EQ(ReadAll(Blob->CreateBufferedInputStream()), "0123456789");
  EXPECT_EQ(FIFO->getReaderCount(), 10);
  EXPECT_EQ(ReadAll(New<CyFIFOInputStream>(FIFO)), "0123456789");
  EXPECT_EQ(FIFO->getReaderCount(), 0);
}

TEST(TemporaryFile, MissingFolderRaisesTheSystemsMessage) {
  const char* Old = std::getenv("TMPDIR");
  // The text is copied because setenv may invalidate what getenv returned. Afterwards Old only
  // tells whether the variable was set.
  std::string Saved = Old ? Old : "";
  ::setenv("TMPDIR", "/nonexistent-tavrix-folder", 1);
  auto E = Raised<QuillFileNotFoundException>([] { New<CyTemporaryFile>(); });
  // The environment belongs to the whole process, so it is restored before the check.
  if (Old) ::setenv("TMPDIR", Saved.c_str(), 1);
  else ::unsetenv("TMPDIR");
  EXPECT_EQ(E.Message(), u"No such file or directory.");
}

TEST(TemporaryFile, IsDeletedWhenReleasedAndServesStreams) {
  Ref<IyTemporaryFile> T = New<CyTemporaryFile>();
  std::string Path = CharToUTF8Lenient(T->getPath()->getToStr());
  EXPECT_EQ(Path.substr(Path.size() - 4), ".tmp");
  // The stream is a temporary, released at the end of the statement and thus before the file is
  // read back.
  T->OpenOutputStream()->Write("abc", 3);
  EXPECT_EQ(ReadAll(T->OpenInputStream()), "abc");
  // A document source over it, with the MIME type given.
  Ref<IyRewindableInputSource> Source = New<CyRewindableInputSource>(T->getURL(), u"text/xml");
  EXPECT_EQ(Source->getMIME(), u"text/xml");
  EXPECT_TRUE(Source->getURLIsReal());
  EXPECT_EQ(ReadAll(Source->getRewindableInputStream()), "abc");
  // Source is still alive here, yet the file goes with T: a source made from the URL does not keep
  // the file.
  T = nullptr;
  EXPECT_FALSE(Exists(Path));
  auto E = Raised<QuillFileNotFoundException>(
      [&] { New<CyRewindableInputSource>(New<CyURL>(CyPathSyntax::ToURLSyntax(UTF8ToCharStrict(Path)))); });
  EXPECT_EQ(E.Message(), u"Cannot open \"" + UTF8ToCharStrict(Path) + u"\".");
}
