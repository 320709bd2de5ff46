/*
 * Feeds byte sequences through CyCodePageInputStream and checks the UTF-16 text that comes out,
 * together with the encoding and byte order mark it reports through its reference arguments.
 */
#include <gtest/gtest.h>

#include "TextBuffer/CodePageInputStream_y.h"

namespace {

String ReadAll(const Ref<IyInputStream>& S) {
  String R;
  Char Buf[8];
  // Read counts bytes, not units: the buffer takes up to 16 bytes, and N / 2 is the number of
  // units to append.
  for (Int64 N; (N = S->Read(Buf, sizeof Buf)) > 0;) R.append(Buf, static_cast<size_t>(N / 2));
  return R;
}

}  // namespace

TEST(CodePageInputStream, DetectsSkipsTheMarkAndDecodes) {
  struct Case {
    std::string Bytes;
    Cardinal CodePage;
    bool BOM;
  };
  // The explicit length of 6 keeps the zero bytes, at which a plain literal would be cut. Some
  // literals are split before the A because it would otherwise be read as another hex digit of the
  // escape.
  const Case Cases[] = {
      {std::string("\xFE\xFF\0A\0\xE9", 6), 1201, true},
      {std::string("\xFF\xFE"
                   "A\0\xE9\0",
                   6),
       1200, true},
      {"\xEF\xBB\xBF"
       "A\xC3\xA9",
       65001, true},
      {"A\xC3\xA9", 65001, false},
  };
  for (const Case& C : Cases) {
    // BOM starts as the opposite of the expected value, so the check passes only if the stream
    // really sets it.
    bool BOM = !C.BOM, Fixed = false;
    Ref<IyEncoding> Encoding;
    Ref<IyRewindableInputStream> Source = New<CyMemoryInputStream>(C.Bytes.data(), Int64(C.Bytes.size()));
    Ref<IyInputStream> S = New<CyCodePageInputStream>(BOM, Encoding, Fixed, nullptr, Source, nullptr);
    EXPECT_EQ(ReadAll(S), u"A\u00E9") << C.CodePage;
    EXPECT_EQ(BOM, C.BOM);
    EXPECT_EQ(Encoding->getCodePage(), C.CodePage);
  }
  // A preset, fixed encoding wins over what the bytes look like.
  const std::string Latin = "A\xE9";
  bool BOM = false, Fixed = true;
  Ref<IyEncoding> Encoding = Encodings()->getEncodingByCodePage(1252);
  Ref<IyInputStream> S = New<CyCodePageInputStream>(
      BOM, Encoding, Fixed, nullptr, New<CyMemoryInputStream>(Latin.data(), Int64(Latin.size())), nullptr);
  EXPECT_EQ(ReadAll(S), u"A\u00E9");
}
