/*
 * Checks a byte buffer with a zeroed pad behind its data, and the builder that fills such a buffer
 * through a moving cursor. The builder reports the room left, not the bytes written, and its Trim
 * sets the count of the buffer from the cursor. The size of the pad follows from the widest
 * character of the encoding.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "System/Quill_y.h"

namespace {

// Hands out its bytes in reads of at most Chunk bytes.
class CyChunkedInput : public CyObject, public virtual IyInputStream {
 public:
  CyChunkedInput(Int64 Count, Int64 Chunk) : _Left(Count), _Chunk(Chunk) {}
  // Returns the smallest of the request, the chunk size and what is left. At the end that is 0,
  // which tells the reader to stop.
  Int64 Read(void* P, Int64 Count) override {
    Int64 N = std::min({Count, _Chunk, _Left});
    FillBytes(P, N, 'S');
    _Left -= N;
    return N;
  }

 private:
  Int64 _Left, _Chunk;
};

TEST(Data, EncodingWidthDefaultsToUTF8AndCanBeRepointed) {
  // The base layer's start-up makes no encodings table: the pad was fixed
  // from the UTF-8 default at the first block.
  EXPECT_EQ(8 * EncodingMaxBytesPerChar(), DataPad());
  // The setter returns the function that was installed before. The setting is shared by the
  // process, so the old one is put back at the end.
  const TyEncodingMaxFunction Installed = SetEncodingMaxFunction(nullptr);
  EXPECT_EQ(nullptr, Installed);
  EXPECT_EQ(3, EncodingMaxBytesPerChar());
  SetEncodingMaxFunction([]() -> Int64 { return 4; });
  EXPECT_EQ(4, EncodingMaxBytesPerChar());
  SetEncodingMaxFunction(Installed);
}

TEST(Data, TrimZeroesThePadAfterTheNewCount) {
  const Int64 Pad = DataPad();
  Ref<IyData> D = New<CyData>(10);
  EXPECT_EQ(10, D->getCount());
  uint8_t* P = D->getP();
  // Filling the block with 0xFF makes each byte that Trim zeroes visible.
  FillBytes(P, 10 + Pad, 0xFF);  // the whole block is ours to write
  D->Trim(4);
  EXPECT_EQ(4, D->getCount());
  EXPECT_EQ(P, D->getP());
  std::vector<uint8_t> Block(P, P + 10 + Pad);
  for (Int64 I = 0; I < 10 + Pad; ++I) {
    // Just one pad's width is cleared after the new count. With a pad of 24, bytes 4 to 27 become
    // zero and 28 to 33 keep 0xFF.
    bool Zeroed = I >= 4 && I < 4 + Pad;
    EXPECT_EQ(Zeroed ? 0 : 0xFF, Block[I]) << I;
  }

  Ref<IyData> Empty = New<CyData>(0);
  Empty->Trim(0);
  // A buffer of zero bytes still has its whole pad, so its last pad byte can be read.
  EXPECT_EQ(0, Empty->getP()[Pad - 1]);
}

TEST(DataBuilder, CursorWriteSkipAndTrim) {
  Ref<IyData> D = New<CyData>(10);
  Ref<IyDataBuilder> B = New<CyDataBuilder>(D);
  B->Write("abcdef", 6);
  EXPECT_EQ(4, B->getBuilderCount());
  EXPECT_EQ(D->getP() + 6, B->getBuilderP());
  MoveBytes("xyz", B->getBuilderP(), 3);
  B->Skip(3);
  EXPECT_EQ(1, B->getBuilderCount());
  // Ends the data at the cursor, after 6 + 3 = 9 bytes. The tenth byte compared below is the first
  // of the pad.
  B->Trim(0);
  EXPECT_EQ(9, D->getCount());
  EXPECT_TRUE(SameBytes(D->getP(), "abcdefxyz\0", 10));
  B->Trim(2);  // ends the data two bytes before the cursor
  EXPECT_EQ(7, D->getCount());
  EXPECT_EQ(D->getP() + 9, B->getBuilderP());  // the cursor stays
}

TEST(DataBuilder, WriteLineAppendsTheNewlineBytes) {
  const char16_t CRLF[] = u"\r\n";
  Ref<IyData> D = New<CyData>(20);
  // The newline length is given in bytes: two char16_t units take 4. The line uses 5 + 4 of the 20
  // bytes and leaves 11.
  Ref<IyDataBuilder> B = New<CyDataBuilder>(D, CRLF, 4);
  B->WriteLine("hello", 5);
  EXPECT_EQ(11, B->getBuilderCount());
  EXPECT_TRUE(SameBytes(D->getP() + 5, CRLF, 4));

  Ref<IyDataBuilder> Plain = New<CyDataBuilder>(New<CyData>(20));
  Plain->WriteLine("hello", 5);
  EXPECT_EQ(15, Plain->getBuilderCount());
}

TEST(DataBuilder, WriteFromStreamStopsAtTheEnd) {
  Ref<IyData> D = New<CyData>(10);
  Ref<IyDataBuilder> B = New<CyDataBuilder>(D);
  // The stream delivers 3, 3 and 1 bytes, so a short read must not be taken for the end.
  B->Write(Ref<IyInputStream>(New<CyChunkedInput>(7, 3)));
  EXPECT_EQ(3, B->getBuilderCount());
  B->Trim(0);
  EXPECT_EQ(7, D->getCount());
  EXPECT_TRUE(SameBytes(D->getP(), "SSSSSSS\0", 8));
}

}  // namespace
