// Max-size, head-buffered and concatenated streams.
#include <gtest/gtest.h>

#include "Text/Blob_y.h"
#include "Text/StreamWrappers_y.h"

namespace {
std::string StreamWrappersBytes(size_t N) {
  std::string S(N, '\0');
  for (size_t I = 0; I < N; ++I) S[I] = static_cast<char>(I % 251);
  return S;
}

Ref<IyBufferedInputStream> StreamWrappersSource(size_t N) {
  return New<CyAnsiStringBufferedInputStream>(StreamWrappersBytes(N));
}

std::string StreamWrappersReadAll(const Ref<IyInputStream>& In) {
  std::string R;
  char B[700];
  while (Int64 N = In->Read(B, sizeof B)) R.append(B, static_cast<size_t>(N));
  return R;
}
}  // namespace

TEST(MaxSizeStream, TakesAtMostMaxByteCountAndLeavesTheInputAfterThem) {
  struct Case {
    size_t Input;
    Int64 Max, Count;
  };
  for (Case C : {Case{5, 8, 5}, Case{20, 8, 8}, Case{20, 0, 0}}) {
    Ref<IyBufferedInputStream> In = StreamWrappersSource(C.Input);
    Ref<IyBufferedInputStream> S = New<CyMaxSizeBufferedInputStream>(In, C.Max);
    EXPECT_EQ(S->getCount(), C.Count);
    EXPECT_EQ(In->getWhere(), C.Count);
    EXPECT_EQ(StreamWrappersReadAll(S), StreamWrappersBytes(C.Input).substr(0, static_cast<size_t>(C.Count)));
    EXPECT_EQ(S->Seek(3), std::min<Int64>(3, C.Count));
  }
  Ref<IyRewindableInputStream> R = New<CyMaxSizeRewindableInputStream>(StreamWrappersSource(20), 8);
  StreamWrappersReadAll(R);
  R->Rewind();
  EXPECT_EQ(StreamWrappersReadAll(R), StreamWrappersBytes(8));
}

TEST(HeadBufferedStream, KeepsTheSourceAtThePositionBeyondTheHead) {
  Ref<IyBufferedInputStream> Src = StreamWrappersSource(3000);
  Ref<IyBufferedInputStream> S = New<CyBufferedBufferedInputStream>(Src);
  EXPECT_EQ(S->getCount(), 3000);
  EXPECT_EQ(S->Seek(500), 500);
  EXPECT_EQ(Src->getWhere(), 1024);
  EXPECT_EQ(S->getWhere(), 500);
  EXPECT_EQ(S->Seek(2000), 2000);
  EXPECT_EQ(Src->getWhere(), 2000);
  EXPECT_EQ(S->Seek(5000), 3000);
  S->Seek(1000);
  char B[100];
  EXPECT_EQ(S->Read(B, 100), 100);  // 24 bytes from the head, 76 from the source
  EXPECT_EQ(std::string(B, 100), StreamWrappersBytes(3000).substr(1000, 100));
  EXPECT_EQ(S->getCountToGo(), 1900);

  Ref<IyBufferedInputStream> Small = New<CyBufferedBufferedInputStream>(StreamWrappersSource(600));
  std::string Got(1000, '\0');
  EXPECT_EQ(Small->Read(Got.data(), 1000), 600);

  Ref<IyRewindableInputStream> R = New<CyBufferedRewindableInputStream>(
      Ref<IyRewindableInputStream>(New<CyAnsiStringBufferedInputStream>(StreamWrappersBytes(3000))));
  EXPECT_EQ(StreamWrappersReadAll(R), StreamWrappersBytes(3000));
  R->Rewind();
  EXPECT_EQ(StreamWrappersReadAll(R), StreamWrappersBytes(3000));
}

TEST(ConcatenatedStream, SeeksIntoThePartsAndReadsAcrossThem) {
  std::string A = "0123456789", B = "abcdefghij";
  Ref<IyBufferedInputStream> S = New<CyBufferedInputStreams>(
      TyArrayOfBufferedInputStream{New<CyAnsiStringBufferedInputStream>(A), New<CyAnsiStringBufferedInputStream>(B)});
  EXPECT_EQ(S->getCount(), 20);
  EXPECT_EQ(S->Seek(15), 15);
  char X[5];
  EXPECT_EQ(S->Read(X, 5), 5);
  EXPECT_EQ(std::string(X, 5), "fghij");
  EXPECT_EQ(S->Seek(25), 20);
  EXPECT_EQ(S->Seek(8), 8);
  EXPECT_EQ(StreamWrappersReadAll(S), "89abcdefghij");
  EXPECT_EQ(S->Seek(-3), 0);
  EXPECT_EQ(StreamWrappersReadAll(S), A + B);

  Ref<IyBufferedInputStream> Empty = New<CyBufferedInputStreams>(TyArrayOfBufferedInputStream{});
  EXPECT_EQ(Empty->getCount(), 0);
  EXPECT_EQ(Empty->Read(X, 5), 0);
}

TEST(MemoryInputStream2, SharesItsBlockWithoutCopying) {
  std::shared_ptr<uint8_t[]> Block(new uint8_t[4]{1, 2, 3, 4});
  Ref<IyBufferedInputStream> S = New<CyMemoryInputStream2>(Block, 4);
  Block[0] = 9;   // the same bytes, not a copy
  Block.reset();  // the stream keeps them alive
  uint8_t B[4];
  EXPECT_EQ(S->Read(B, 8), 4);
  EXPECT_EQ(B[0], 9);
  EXPECT_EQ(S->Seek(-1), 0);
  EXPECT_EQ(S->Seek(10), 4);
}

TEST(FIFOStreams, TheBufferedViewSeesTheFIFOAsItChanges) {
  Ref<IyFIFO> FIFO = New<CyFIFO>();
  Ref<IyBufferedInputStream> View = New<CyFIFOBufferedInputStream>(FIFO);
  New<CyFIFOOutputStream>(FIFO)->Write("abcdef", 6);
  EXPECT_EQ(View->getCount(), 6);
  char B[4];
  EXPECT_EQ(View->Read(B, 4), 4);
  EXPECT_EQ(View->getCountToGo(), 2);
  // The consuming reader takes bytes out; the view's size follows.
  EXPECT_EQ(New<CyFIFOInputStream>(FIFO)->Read(B, 3), 3);
  EXPECT_EQ(View->getCount(), 3);
  EXPECT_EQ(View->Seek(10), 3);
}
