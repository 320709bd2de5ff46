#include <gtest/gtest.h>

#include <istream>
#include <ostream>

#include "Text/StreamAdapters_y.h"
#include "Text/TextTestSupport.h"

namespace {

class CyFailingStream : public CyObject, public virtual IyInputStream, public virtual IyOutputStream {
 public:
  Int64 Read(void*, Int64) override { throw QuillException(u"Read failed."); }
  void Write(const void*, Int64) override { throw QuillException(u"Write failed."); }
};

}  // namespace

TEST(StreamAdaptersTest, InputStreamBufReadsAndSeeks) {
  // A plain input stream is copied once, so it can be read again from 0.
  CyInputStreamStreamBuf Buf(Ref<IyInputStream>(New<CyAnsiStringBufferedInputStream>("hello world")));
  std::istream In(&Buf);
  std::string Word;
  In >> Word;
  EXPECT_EQ(Word, "hello");
  EXPECT_EQ(In.tellg(), 5);
  In.seekg(0);
  In >> Word;
  EXPECT_EQ(Word, "hello");
  In.seekg(-5, std::ios_base::end);
  In >> Word;
  EXPECT_EQ(Word, "world");
  In.clear();
  In.seekg(-3, std::ios_base::cur);
  char Tail[3];
  In.read(Tail, 3);
  EXPECT_EQ(std::string(Tail, 3), "rld");
}

TEST(StreamAdaptersTest, OutputStreamBufPositionIsTheCountAndSeekingBackCuts) {
  AnsiString Written;
  const auto Memory = New<CyAnsiStringOutputStream>(Written);
  CyOutputStreamStreamBuf Buf{Ref<IyBufferedOutputStream>(Memory)};
  std::ostream Out(&Buf);
  Out << std::string(100, 'x');
  EXPECT_EQ(Out.tellp(), 100);
  EXPECT_EQ(Out.seekp(0, std::ios_base::end).tellp(), 100);
  Out.seekp(40);
  EXPECT_EQ(Memory->getCount(), 40);
  Out << "y";
  Memory->Finish();
  EXPECT_EQ(Written, std::string(40, 'x') + "y");

  // A plain output stream gets the bytes at Finish.
  AnsiString Target;
  const auto Collector = New<CyAnsiStringOutputStream>(Target);
  CyOutputStreamStreamBuf Plain{Ref<IyOutputStream>(Collector)};
  std::ostream Out2(&Plain);
  Out2 << "abc";
  EXPECT_EQ(Target, "");
  Plain.Finish();  // the bytes reach the collector, which delivers at its own Finish
  Collector->Finish();
  EXPECT_EQ(Target, "abc");
}

TEST(StreamAdaptersTest, ErrorsPassThroughStreamsAndCallbacks) {
  const auto Failing = New<CyFailingStream>();
  CyInputStreamStreamBuf ReadBuf{Ref<IyBufferedInputStream>(New<CyBufferedInputStream>(AnsiString("x")))};
  std::istream In1(&ReadBuf);
  In1.exceptions(std::ios_base::badbit);
  char C = 0;
  In1.get(C);
  EXPECT_EQ(C, 'x');
  std::ostream Out(nullptr);
  CyOutputStreamStreamBuf FailingBuf{Ref<IyOutputStream>(Failing)};
  Out.rdbuf(&FailingBuf);
  Out << "data";
  EXPECT_EQ(MessageOf<QuillException>([&] { FailingBuf.Finish(); }), u"Write failed.");

  TyStreamCallbackContext In{Failing, nullptr, nullptr};
  char B[4];
  EXPECT_EQ(StreamCallbackRead(&In, B, 4), -1);
  EXPECT_EQ(StreamCallbackRead(&In, B, 4), -1);
  EXPECT_EQ(MessageOf<QuillException>([&] { In.RethrowIfFailed(); }), u"Read failed.");
  EXPECT_NO_THROW(In.RethrowIfFailed());

  TyStreamCallbackContext Ok{New<CyAnsiStringBufferedInputStream>("abcdef"), nullptr, nullptr};
  EXPECT_EQ(StreamCallbackRead(&Ok, B, 4), 4);
  EXPECT_EQ(StreamCallbackRead(&Ok, B, 4), 2);
  EXPECT_EQ(StreamCallbackRead(&Ok, B, 4), 0);

  AnsiString Target;
  TyStreamCallbackContext Write{nullptr, New<CyAnsiStringOutputStream>(Target), nullptr};
  EXPECT_EQ(StreamCallbackWrite(&Write, "xyz", 3), 3);
  EXPECT_EQ(StreamCallbackClose(&Write), 0);
  EXPECT_EQ(Target, "xyz");
  TyStreamCallbackContext WriteBad{nullptr, Failing, nullptr};
  EXPECT_EQ(StreamCallbackWrite(&WriteBad, "xyz", 3), -1);
  EXPECT_EQ(StreamCallbackClose(&WriteBad), -1);
  EXPECT_EQ(MessageOf<QuillException>([&] { WriteBad.RethrowIfFailed(); }), u"Write failed.");
}
