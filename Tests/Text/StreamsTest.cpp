#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "Text/Streams_y.h"
#include "Text/TextTestSupport.h"

using namespace std::string_literals;

namespace {

// An output stream that keeps what it got, write by write.
class CyRecordingOutputStream : public CyObject, public virtual IyOutputStream {
 public:
  void Write(const void* P, Int64 Count) override {
    Writes.emplace_back(static_cast<const char*>(P), static_cast<size_t>(Count));
    All.append(static_cast<const char*>(P), static_cast<size_t>(Count));
  }
  std::vector<std::string> Writes;
  std::string All;
};

// An input stream that answers at most Step bytes a read.
class CyTrickleInputStream : public CyObject, public virtual IyInputStream {
 public:
  CyTrickleInputStream(std::string Data, Int64 Step) : _Data(std::move(Data)), _Step(Step) {}
  Int64 Read(void* P, Int64 Count) override {
    const Int64 N = std::min({Count, _Step, Int64(_Data.size()) - _Where});
    if (N <= 0) return 0;
    std::memcpy(P, _Data.data() + _Where, static_cast<size_t>(N));
    _Where += N;
    return N;
  }
  Int64 Where() const { return _Where; }

 private:
  std::string _Data;
  Int64 _Step;
  Int64 _Where = 0;
};

std::string StreamsReadAll(const Ref<IyInputStream>& S) {
  std::string R;
  char Buf[7];
  while (Int64 N = S->Read(Buf, sizeof Buf)) R.append(Buf, static_cast<size_t>(N));
  return R;
}

TEST(MemoryInputStream, ReadsSeeksAndClamps) {
  const char Data[] = "0123456789";
  auto S = New<CyMemoryInputStream>(Data, 10);
  char Buf[16] = {};
  EXPECT_EQ(4, S->Read(Buf, 4));
  EXPECT_EQ(0, std::memcmp(Buf, "0123", 4));
  EXPECT_EQ(0, S->Read(Buf, -3));
  EXPECT_EQ(6, S->getCountToGo());
  EXPECT_EQ(6, S->Read(Buf, 16));  // only what is left
  EXPECT_EQ(0, S->Read(Buf, 16));
  EXPECT_EQ(0, S->Seek(-5));
  EXPECT_EQ(10, S->Seek(10 + 10));
  EXPECT_EQ(0, S->Read(Buf, 1));
  S->Rewind();
  EXPECT_EQ(0, S->getWhere());
  EXPECT_EQ("0123456789", StreamsReadAll(S));
}

TEST(MemoryOutputStream, GrowsByPowersOfTwoAndCuts) {
  void* P = reinterpret_cast<void*>(1);
  Int64 Count = 99, Size = 99;
  {
    auto S = New<CyMemoryOutputStream>(P, Count, Size);
    EXPECT_EQ(nullptr, P);
    EXPECT_EQ(0, Count);
    S->Write("abc", 3);
    S->Write("defgh", 5);
    EXPECT_EQ(8, Count);
    EXPECT_EQ(8, Size);
    S->Write("i", 1);
    EXPECT_EQ(16, Size);
    EXPECT_EQ(9, S->getCount());
    EXPECT_EQ(2, S->Seek(2));
    S->Write("Z", 1);
    EXPECT_EQ(3, Count);
    EXPECT_EQ(3, S->Seek(20));
  }
  EXPECT_EQ(0, std::memcmp(P, "abZ", 3));
  std::free(P);
}

TEST(MemoryOutputStream, ACountBeyondAnyBlockFailsLikeAFailedAllocation) {
  void* P = nullptr;
  Int64 Count = 0, Size = 0;
  auto S = New<CyMemoryOutputStream>(P, Count, Size);
  for (Int64 Huge : {(Int64(1) << 62) - 2, INT64_MAX}) {
    S->Write("abc", 3);
    EXPECT_THROW(S->Write("x", Huge), std::bad_alloc);
    EXPECT_EQ(nullptr, P);
    EXPECT_EQ(0, Count);
    EXPECT_EQ(0, Size);
  }
  S->Write("ok", 2);
  EXPECT_EQ(0, std::memcmp(P, "ok", 2));
  std::free(P);
}

TEST(StringStreams, HandTheirBytesOverOnlyAtFinish) {
  String S = u"old";
  auto O = New<CyStringOutputStream>(S);
  O->Write("a\0b\0c\0", 6);
  EXPECT_EQ(u"old", S);
  O->Finish();
  EXPECT_EQ(u"abc", S);
  O->Finish();  // once only
  EXPECT_EQ(u"abc", S);

  String Odd;
  auto O7 = New<CyStringOutputStream>(Odd);
  O7->Write("a\0b\0c\0d", 7);
  O7->Finish();
  EXPECT_EQ(u"abc", Odd);

  AnsiString A = "x";
  auto OA = New<CyAnsiStringOutputStream>(A);
  OA->Write("hello", 5);
  EXPECT_EQ(1, OA->Seek(1));
  OA->Write("i", 1);
  EXPECT_EQ("x", A);
  FinishIfFinishable(Ref<IyOutputStream>(OA));
  EXPECT_EQ("hi", A);
  EXPECT_THROW(OA->Write("!", 1), EAssertionFailed);

  // A stream released without Finish changes nothing.
  String Kept = u"kept";
  { New<CyStringOutputStream>(Kept)->Write("x\0", 2); }
  EXPECT_EQ(u"kept", Kept);

  EXPECT_EQ("a\0b\0"s, StreamsReadAll(New<CyStringRewindableInputStream>(u"ab")));
  auto B = New<CyStringBufferedInputStream>(u"ab");
  EXPECT_EQ(4, B->getCount());
  auto R = New<CyAnsiStringRewindableInputStream>("xyz");
  EXPECT_EQ("xyz", StreamsReadAll(R));
  R->Rewind();
  EXPECT_EQ("xyz", StreamsReadAll(R));
  EXPECT_FALSE(Query<IyBufferedInputStream>(R));
}

TEST(BufferedOutputStream, WritesTheTargetInOnePieceAtFinish) {
  auto Target = New<CyRecordingOutputStream>();
  auto B = New<CyBufferedOutputStream>(Ref<IyOutputStream>(Target));
  B->Write("abc", 3);
  B->Write("def", 3);
  EXPECT_TRUE(Target->All.empty());
  B->Finish();
  ASSERT_EQ(1u, Target->Writes.size());
  EXPECT_EQ("abcdef", Target->Writes[0]);
}

TEST(BufferedInputStream, CopiesItsWholeSourceIntoATemporaryStore) {
  auto Source = New<CyTrickleInputStream>(std::string(150000, 'q') + "end", 4096);
  auto B = New<CyBufferedInputStream>(Ref<IyInputStream>(Source));
  EXPECT_EQ(150003, B->getCount());
  EXPECT_EQ(150000, B->Seek(150000));
  char Buf[8] = {};
  EXPECT_EQ(3, B->Read(Buf, 8));
  EXPECT_EQ(0, std::memcmp(Buf, "end", 3));
  B->Rewind();
  EXPECT_EQ(150003, B->getCountToGo());

  auto Empty = New<CyBufferedInputStream>(AnsiString());
  EXPECT_EQ(0, Empty->getCount());
  EXPECT_EQ(0, Empty->Read(Buf, 8));

  auto R = New<CyRewindableInputStream>(AnsiString("again"));
  EXPECT_EQ("again", StreamsReadAll(R));
  R->Rewind();
  EXPECT_EQ("again", StreamsReadAll(R));
}

TEST(NILStreams, HaveNoContent) {
  char Buf[4];
  EXPECT_EQ(0, New<CyInputStreamNIL>()->Read(Buf, 4));
  auto B = New<CyBufferedInputStreamNIL>();
  EXPECT_EQ(0, B->Seek(10));
  EXPECT_EQ(0, B->getCount());
  B->Rewind();
  EXPECT_EQ(0, B->Read(Buf, 4));
  New<CyOutputStreamNIL>()->Write("x", 1);
  auto R = New<CyRewindableInputStreamNIL>();
  R->Rewind();
  EXPECT_EQ(0, R->Read(Buf, 4));
}

TEST(TextOutputStream, IndentsAndCountsUnits) {
  String S;
  auto Target = New<CyStringOutputStream>(S);
  auto T = New<CyTextOutputStream>(Ref<IyOutputStream>(Target));
  T->WriteLineEnter(u"x");
  T->WriteLine(u"y");
  T->WriteLineLeave(u"z");
  T->WriteLine();
  EXPECT_EQ(15, T->getCount());
  T->WriteLineLeave(u"%d-%s", {7, u"w"});  // leaving an empty indentation
  T->Write(u"ab", 1);
  T->Write(u"%s!", {u"c"});
  Target->Finish();
  EXPECT_EQ(u"x\r\n    y\r\nz\r\n\r\n7-w\r\nac!", S);
}

TEST(TypedReaderWriter, LayoutAndRoundTrip) {
  AnsiString Bytes;
  auto O = New<CyAnsiStringOutputStream>(Bytes);
  auto W = New<CyOutputStreamWriter>(Ref<IyOutputStream>(O));
  W->WriteString(u"ab");
  W->WriteInteger(-1);
  W->WriteBoolean(true);
  W->WriteUnicodeChar(u'\u20AC');
  W->WritePointer(&Bytes);
  O->Finish();
  EXPECT_EQ(Bytes.substr(0, 13), ::Bytes({2, 0, 0, 0, 0x61, 0, 0x62, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1}));
  EXPECT_EQ(8u + 4 + 1 + 2 + 8, Bytes.size());

  auto R = New<CyInputStreamReader>(Ref<IyInputStream>(New<CyTrickleInputStream>(Bytes, 1)));
  EXPECT_EQ(u"ab", R->ReadString());
  EXPECT_EQ(-1, R->ReadInteger());
  EXPECT_TRUE(R->ReadBoolean());
  EXPECT_EQ(u'\u20AC', R->ReadUnicodeChar());
  EXPECT_EQ(static_cast<void*>(&Bytes), R->ReadPointer());
  // Past the end: zero values, no failure.
  EXPECT_EQ(0, R->ReadInteger());
  EXPECT_EQ(u"", R->ReadString());
}

TEST(TypedReaderWriter, DamagedCountNeverAllocatesMoreThanThereIs) {
  // A string that claims 2^31-1 units but holds two.
  const std::string Damaged = ::Bytes({0xFF, 0xFF, 0xFF, 0x7F, 0x61, 0, 0x62, 0});
  auto R = New<CyInputStreamReader>(Ref<IyInputStream>(New<CyMemoryInputStream>(Damaged.data(), 8)));
  EXPECT_EQ(u"ab", R->ReadString());
  const std::string Negative = ::Bytes({0xFE, 0xFF, 0xFF, 0xFF});
  auto N = New<CyInputStreamReader>(Ref<IyInputStream>(New<CyMemoryInputStream>(Negative.data(), 4)));
  EXPECT_EQ(u"", N->ReadString());
}

TEST(StreamPump, CopiesBoundedAndToSeveralTargets) {
  auto Pump = New<CyStreamPump>();
  const std::string Data = "abcdefghijklmnopqrstuvwxy";  // 25 bytes
  auto In = New<CyMemoryInputStream>(Data.data(), 25);
  auto Out = New<CyRecordingOutputStream>();
  Pump->Pump(Ref<IyInputStream>(In), Ref<IyOutputStream>(Out), 10);
  EXPECT_EQ("abcdefghij", Out->All);
  EXPECT_EQ(10, In->getWhere());

  // A trickling source still gives everything, to each target in order.
  auto A = New<CyRecordingOutputStream>();
  auto B = New<CyRecordingOutputStream>();
  auto Trickle = New<CyTrickleInputStream>(Data, 3);
  Pump->Pump(Ref<IyInputStream>(Trickle), TyArrayOfOutputStream{Ref<IyOutputStream>(A), Ref<IyOutputStream>(B)});
  EXPECT_EQ(Data, A->All);
  EXPECT_EQ(Data, B->All);

  auto ToEnd = New<CyTrickleInputStream>(Data, 3);
  Pump->Pump(Ref<IyInputStream>(ToEnd), TyArrayOfOutputStream{});
  EXPECT_EQ(25, ToEnd->Where());

  auto Bounded = New<CyTrickleInputStream>(Data, 4);
  Pump->Pump(Ref<IyInputStream>(Bounded), Int64(6));
  EXPECT_EQ(6, Bounded->Where());
  auto Whole = New<CyMemoryInputStream>(Data.data(), 25);
  Pump->Pump(Ref<IyInputStream>(Whole));
  EXPECT_EQ(25, Whole->getWhere());
}

TEST(StreamPump, PassesFailuresOn) {
  class CyFailingOutputStream : public CyObject, public virtual IyOutputStream {
   public:
    void Write(const void*, Int64) override { throw QuillException(u"disk full"); }
  };
  auto In = New<CyMemoryInputStream>("abc", 3);
  EXPECT_EQ(u"disk full", MessageOf<QuillException>([&] {
              New<CyStreamPump>()->Pump(Ref<IyInputStream>(In), Ref<IyOutputStream>(New<CyFailingOutputStream>()));
            }));
}

}  // namespace
