// Every decoder of the encodings table on arbitrary bytes: the counting pass
// bounds the filling pass, and whatever decodes encodes back to bytes that
// decode to the same text.
#include <vector>

#include "FuzzSupport.h"
#include "Text/Encodings_y.h"

TAVRIX_FUZZ_STARTUP(Text StackTrace Random RegistryHive)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const uint8_t Choice = FuzzTakeByte(Data, Size);
  const Ref<IyEncodings> Table = Encodings();
  const Ref<IyEncoding> Encoding = Table->getEncodings(Integer(Choice % Table->getCount()));
  if (!Encoding->getSupported()) {
    // Unsupported entries refuse to make codecs, with a message.
    FUZZ_CHECK(!FuzzRun([&] { Encoding->CreateDecoder()->Decode(Data, Int64(Size)); }));
    return 0;
  }
  const Ref<IyDecoder> Decoder = Encoding->CreateDecoder();
  const TyBehavior Behaviors[] = {dbDontAsk, dbFail, dbQuit};
  const Ref<IyUTF8ToCharErrorHandler> Handler = New<CyUTF8ToCharErrorHandler>(Behaviors[(Choice >> 6) % 3]);
  FuzzRun([&] {
    const Int64 Bound = Decoder->Decode(Data, Int64(Size), nullptr, 0, Handler);
    FUZZ_CHECK(Bound >= 0);
    std::vector<Char> Units(size_t(Bound) + 1);
    const Int64 Filled = Decoder->Decode(Data, Int64(Size), Units.data(), Bound, Handler);
    FUZZ_CHECK(0 <= Filled && Filled <= Bound);
    FUZZ_CHECK(Bound <= Decoder->GetMaxCharCount(Int64(Size)) + 1);
  });
  String Text;
  if (!FuzzRun([&] { Text = Decoder->Decode(Data, Int64(Size)); })) return 0;
  AnsiString Bytes;
  const Ref<IyEncoder> Encoder = Encoding->CreateEncoder();
  if (!FuzzRun([&] { Bytes = Encoder->Encode(Text); })) return 0;
  String Again;
  FUZZ_CHECK(FuzzRun([&] { Again = Decoder->Decode(Bytes.data(), Int64(Bytes.size())); }));
  FUZZ_CHECK(Again == Text);
  return 0;
}
