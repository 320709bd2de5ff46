/*
 * Checks a byte queue kept in one block, which divides into consumed bytes (header), readable
 * bytes (reader) and free room (writer). Writing moves bytes from writer to reader, and reading
 * moves them from reader to header without discarding them. Two small streams stand at the ends:
 * an input that gives short reads or fails on request, and an output that records each call. The
 * expected block sizes show when the queue grows, shrinks or moves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "System/Quill_y.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Gives 3, 10, 17 and so on modulo 256. Since 7 is odd, the pattern repeats only after 256 bytes,
// so lost or shifted bytes show up in a comparison.
Bytes Sequence(Int64 Count) {
  Bytes B(static_cast<size_t>(Count));
  for (Int64 I = 0; I < Count; ++I) B[I] = static_cast<uint8_t>(I * 7 + 3);
  return B;
}

// An input stream over bytes that hands out at most Chunk bytes per Read and
// can fail after a number of reads.
class CyByteInput : public CyObject, public virtual IyBufferedInputStream {
 public:
  // A negative FailAfterReads means that no read fails; 0 makes the very first one fail.
  CyByteInput(Bytes Data, Int64 Chunk, Integer FailAfterReads = -1)
      : _Data(std::move(Data)), _Chunk(Chunk), _FailAfter(FailAfterReads) {}
  Int64 Read(void* P, Int64 Count) override {
    // The test comes before the count goes up, so with 2 the first two reads deliver and the third
    // throws without moving the position.
    if (_FailAfter >= 0 && Reads == _FailAfter) throw std::runtime_error("read failed");
    ++Reads;
    // At the end of the data getCountToGo is 0, so Read returns 0, which is the only sign of the
    // end.
    Int64 N = std::min({Count, _Chunk, getCountToGo()});
    MoveBytes(_Data.data() + _Where, P, N);
    _Where += N;
    return N;
  }
  Int64 Seek(Int64 Where) override { return _Where = std::clamp<Int64>(Where, 0, getCount()); }
  Int64 getCount() override { return static_cast<Int64>(_Data.size()); }
  Int64 getCountToGo() override { return getCount() - _Where; }
  Int64 getWhere() override { return _Where; }
  Integer Reads = 0;

 private:
  Bytes _Data;
  Int64 _Chunk;
  Integer _FailAfter;
  Int64 _Where = 0;
};

class CyByteOutput : public CyObject, public virtual IyOutputStream {
 public:
  void Write(const void* P, Int64 Count) override {
    auto* B = static_cast<const uint8_t*>(P);
    // Copies the bytes, so the record stays valid when the queue later moves or frees its block.
    Calls.emplace_back(B, B + Count);
  }
  std::vector<Bytes> Calls;
};

Bytes Readable(const Ref<CyFIFO>& F) { return Bytes(F->getReaderP(), F->getReaderP() + F->getReaderCount()); }

TEST(FIFO, NewFIFOIsEmpty) {
  Ref<CyFIFO> F = New<CyFIFO>();
  EXPECT_EQ(0, F->getHeaderCount());
  EXPECT_EQ(0, F->getReaderCount());
  EXPECT_EQ(0, F->getWriterCount());
  uint8_t B = 0;
  EXPECT_EQ(0, F->Read(&B, 1));
}

TEST(FIFO, ConsumedBytesStayAsHeader) {
  Ref<CyFIFO> F = New<CyFIFO>();
  F->Write(Sequence(4).data(), 4);
  F->Write(uint8_t{0xEE});
  uint8_t Out[10] = {};
  EXPECT_EQ(3, F->Read(Out, 3));
  EXPECT_EQ(3, F->getHeaderCount());
  EXPECT_EQ(2, F->getReaderCount());
  EXPECT_EQ(0, F->getWriterCount());
  // The header address still leads to the three bytes already read, which shows that reading only
  // moves an offset.
  EXPECT_TRUE(SameBytes(F->getHeaderP(), Sequence(3).data(), 3));
  EXPECT_TRUE(SameBytes(Out, Sequence(3).data(), 3));

  EXPECT_EQ(2, F->Read(Out, 10));  // never more than is readable
  EXPECT_EQ(0xEE, Out[1]);
  EXPECT_EQ(0, F->Read(Out, 10));
  EXPECT_EQ(5, F->getHeaderCount());
}

TEST(FIFO, ClaimSetsTheRoomExactlyAndKeepsWrittenBytes) {
  Ref<CyFIFO> F = New<CyFIFO>();
  // The room is exactly what was claimed, while the block is rounded up to a power of two: 100
  // gives 128 and 10 gives 16. A smaller claim also shrinks the block.
  F->ClaimForWriter(100);
  EXPECT_EQ(100, F->getWriterCount());
  EXPECT_EQ(128, F->getByteSize());
  F->ClaimForWriter(10);
  EXPECT_EQ(10, F->getWriterCount());
  EXPECT_EQ(16, F->getByteSize());

  // Direct writing: claim, write at the writer address, publish.
  Bytes Six = Sequence(6);
  MoveBytes(Six.data(), F->getWriterP(), 6);
  // Bytes copied to the writer address are not readable until SkipWriter publishes them, so it has
  // to follow the copy.
  F->SkipWriter(6);
  F->SkipReader(2);
  F->ClaimForWriter(1000);  // moves the block; offsets stay valid
  EXPECT_EQ(1000, F->getWriterCount());
  EXPECT_EQ(2, F->getHeaderCount());
  EXPECT_EQ(Bytes(Six.begin() + 2, Six.end()), Readable(F));
  F->ClaimForWriter(0);
  // Two header bytes and four readable bytes remain, and these 6 bytes round up to 8. The header
  // takes up room too.
  EXPECT_EQ(8, F->getByteSize());
  EXPECT_EQ(4, F->getReaderCount());
}

TEST(FIFO, AppendingItsOwnBytesSurvivesTheMove) {
  Ref<CyFIFO> F = New<CyFIFO>();
  Bytes Eight = Sequence(8);
  F->Write(Eight.data(), 8);
  F->SkipReader(3);
  // The claim for 5 more bytes grows the block past 8 and may move it.
  F->Write(F->getReaderP(), F->getReaderCount());
  // Bytes 3 to 7 are expected twice, 10 bytes in all; a source address left pointing into the old
  // block would spoil the second half.
  Bytes Expected(Eight.begin() + 3, Eight.end());
  Expected.insert(Expected.end(), Eight.begin() + 3, Eight.end());
  EXPECT_EQ(Expected, Readable(F));
}

TEST(FIFO, ManySmallWritesKeepEveryByte) {
  Ref<CyFIFO> F = New<CyFIFO>();
  Bytes Expected = Sequence(5000);
  for (uint8_t B : Expected) F->Write(B);
  EXPECT_EQ(Expected, Readable(F));
  EXPECT_EQ(8192, F->getByteSize());
}

TEST(FIFO, WriteFromPlainInputStreamShrinksToWhatWasWritten) {
  Ref<CyFIFO> F = New<CyFIFO>();
  Bytes Data = Sequence(2500000);
  // Short reads are not the end of the stream.
  auto S = New<CyByteInput>(Data, 300000);
  // The Ref type picks the overload. A plain stream tells no length, so the queue must read until
  // a read returns 0; here eight reads give 300000 bytes and a ninth gives 100000.
  F->Write(Ref<IyInputStream>(S));
  EXPECT_EQ(Data, Readable(F));
  EXPECT_EQ(0, F->getWriterCount());
  // 2500000 rounds up to 4194304, the next power of two, with no writer room left over.
  EXPECT_EQ(4194304, F->getByteSize());

  Ref<CyFIFO> Empty = New<CyFIFO>();
  Empty->Write(Ref<IyInputStream>(New<CyByteInput>(Bytes(), 10)));
  EXPECT_EQ(0, Empty->getReaderCount());
  EXPECT_EQ(0, Empty->getByteSize());
}

TEST(FIFO, WriteFromBufferedStreamClaimsItsWholeLength) {
  Ref<CyFIFO> F = New<CyFIFO>();
  Bytes Data = Sequence(40);
  auto S = New<CyByteInput>(Data, 4);
  uint8_t Skipped[15];
  S->Read(Skipped, 4);
  S->Read(Skipped, 4);
  S->Seek(15);
  F->Write(Ref<IyBufferedInputStream>(S));
  EXPECT_EQ(Bytes(Data.begin() + 15, Data.end()), Readable(F));
  // The claim covers the stream's whole length of 40, but only 25 bytes follow position 15, so 15
  // bytes of room stay unused.
  EXPECT_EQ(15, F->getWriterCount());
}

TEST(FIFO, StreamFailureKeepsTheBytesPublishedBefore) {
  Ref<CyFIFO> F = New<CyFIFO>();
  Bytes Data = Sequence(10);
  EXPECT_THROW(F->Write(Ref<IyInputStream>(New<CyByteInput>(Data, 4, 2))), std::runtime_error);
  // Two reads of 4 bytes were published before the third threw, so 8 of the 10 bytes stay
  // readable.
  EXPECT_EQ(Bytes(Data.begin(), Data.begin() + 8), Readable(F));
}

TEST(FIFO, ReadIntoOutputStreamPassesAllInOneCall) {
  Ref<CyFIFO> F = New<CyFIFO>();
  Bytes Nine = Sequence(9);
  F->Write(Nine.data(), 9);
  F->SkipReader(2);
  auto Out = New<CyByteOutput>();
  F->Read(Ref<IyOutputStream>(Out));
  ASSERT_EQ(1u, Out->Calls.size());
  EXPECT_EQ(Bytes(Nine.begin() + 2, Nine.end()), Out->Calls[0]);
  EXPECT_EQ(0, F->getReaderCount());
  EXPECT_EQ(9, F->getHeaderCount());
}

}  // namespace
