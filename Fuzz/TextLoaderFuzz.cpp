// The text store's loader on arbitrary bytes: the encoding is detected, the
// bytes decoded in parallel pieces and cut into lines. A load either fills
// the list with lines free of line ends, or fails with a message and leaves
// the list as it was.
#include "FuzzSupport.h"
#include "IO/URL_y.h"
#include "System/ObjectCrusher_y.h"
#include "System/WorkerPool_y.h"
#include "Text/Streams_y.h"
#include "TextBuffer/TextList_xT.h"

TAVRIX_FUZZ_AREAS(MIMETypes StackTrace Random RegistryHive)

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RunStartup();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const uint8_t Choice = FuzzTakeByte(Data, Size);
  SetParallelWorkerCount(1 + Choice % 4);
  const Ref<TxTextList> L = New<TxTextList>();
  String NL;
  L->LoadFromText__PARALLEL__(u"keep\nme", NL);
  bool BOM = false, Fixed = false;
  Ref<IyEncoding> Encoding;
  String MIME;
  const bool Loaded = FuzzRun([&] {
    L->LoadFromBufferedInputStreamEncoded__PARALLEL__(
        New<CyURL>((Choice & 0x10) ? u"file:///a.txt" : u"file:///a.xml"),
        New<CyAnsiStringBufferedInputStream>(FuzzBytes(Data, Size)),
        New<CyUTF8ToCharErrorHandler>((Choice & 0x20) ? dbFail : dbDontAsk), BOM, Encoding, Fixed, MIME, NL);
  });
  if (!Loaded) {
    FUZZ_CHECK(L->getCount() == 2);
    FUZZ_CHECK(L->getItems(1)->TextUTF16.getAsString() == u"keep");
    FUZZ_CHECK(L->getItems(2)->TextUTF16.getAsString() == u"me");
    return 0;
  }
  FUZZ_CHECK(Encoding != nullptr);
  FUZZ_CHECK(NL == u"\r\n" || NL == u"\n" || NL == u"\r");
  FUZZ_CHECK(L->getCount() >= 1);
  Int64 Units = 0;
  for (Integer I = 1; I <= L->getCount(); ++I) {
    const String Line = L->getItems(I)->TextUTF16.getAsString();
    FUZZ_CHECK(Line.find_first_of(u"\r\n", 0, 2) == String::npos);
    Units += Int64(Line.size());
  }
  FUZZ_CHECK(Units <= 2 * Int64(Size) + 2);
  return 0;
}
