// Encoding detection and the declaration parsers on arbitrary heads: the
// byte and the UTF-16 grammars stay inside the text, the buffered and the
// rewindable front ends agree, and detection always settles an encoding.
#include "FuzzSupport.h"
#include "IO/URL_y.h"
#include "Text/DeclParser_y.h"
#include "XML/EncodingDetector_y.h"

namespace {

struct TyDetected {
  bool Done = false, BOM = false, Fixed = false;
  String Encoding, Error;
};

template <class TStream>
TyDetected Detect(const Ref<IyURL>& URL, const Ref<TStream>& Stream) {
  TyDetected D;
  try {
    Ref<IyEncoding> E;
    CyEncodingDetector::DetectEncodingAndSkipBOM(URL, Stream, D.BOM, E, D.Fixed);
    FUZZ_CHECK(E != nullptr);
    D.Encoding = E->getName();
    D.Done = true;
  } catch (const Exception& E) {
    FUZZ_CHECK(!E.Message().empty());
    D.Error = E.Message();
  }
  return D;
}

}  // namespace

TAVRIX_FUZZ_STARTUP(XMLEngine MIMETypes StackTrace Random RegistryHive)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const uint8_t Choice = FuzzTakeByte(Data, Size);
  const std::string Bytes = FuzzBytes(Data, Size);

  // The grammars over zero-terminated texts.
  const std::string Zeroed = Bytes;  // c_str() ends it
  String V, E, S;
  const char* PA = Zeroed.c_str();
  FuzzRun([&] { New<CyDeclParserAS>()->ParseXMLDecl(PA, V, E, S); });
  FUZZ_CHECK(PA >= Zeroed.c_str() && PA <= Zeroed.c_str() + Zeroed.size());
  PA = Zeroed.c_str();
  FuzzRun([&] { New<CyDeclParserAS>()->ParseTextDecl(PA, V, E); });
  FUZZ_CHECK(PA >= Zeroed.c_str() && PA <= Zeroed.c_str() + Zeroed.size());
  const String Wide = FuzzText(Data, Size);
  const Char* PW = Wide.c_str();
  FuzzRun([&] { New<CyDeclParserWS>()->ParseXMLDecl(PW, V, E, S); });
  FUZZ_CHECK(PW >= Wide.c_str() && PW <= Wide.c_str() + Wide.size());
  PW = Wide.c_str();
  FuzzRun([&] { New<CyDeclParserWS>()->ParseTextDecl(PW, V, E); });
  FUZZ_CHECK(PW >= Wide.c_str() && PW <= Wide.c_str() + Wide.size());

  // The stream front ends: both kinds of stream give the same answer.
  bool BOM1 = false, BOM2 = false;
  Ref<IyEncoding> M1, M2;
  String V1, E1, S1, V2, E2, S2;
  bool R1 = false, R2 = false;
  const bool Ok1 = FuzzRun([&] {
    R1 = New<CyXMLDeclParser>()->ParseBufferedInputStream(New<CyAnsiStringBufferedInputStream>(Bytes), BOM1, M1, V1, E1,
                                                          S1);
  });
  const bool Ok2 = FuzzRun([&] {
    R2 = New<CyXMLDeclParser>()->ParseRewindableInputStream(New<CyAnsiStringRewindableInputStream>(Bytes), BOM2, M2, V2,
                                                            E2, S2);
  });
  FUZZ_CHECK(Ok1 == Ok2);
  if (Ok1) FUZZ_CHECK(R1 == R2 && BOM1 == BOM2 && V1 == V2 && E1 == E2 && S1 == S2);
  FuzzRun([&] {
    New<CyTextDeclParser>()->ParseBufferedInputStream(New<CyAnsiStringBufferedInputStream>(Bytes), BOM1, M1, V1, E1);
  });

  // Detection for a document and for a DTD (text declaration).
  const Ref<IyURL> URL = New<CyURL>((Choice & 1) ? u"file:///doc.dtd" : u"file:///doc.xml");
  const TyDetected D1 = Detect(URL, Ref<IyBufferedInputStream>(New<CyAnsiStringBufferedInputStream>(Bytes)));
  const TyDetected D2 = Detect(URL, Ref<IyRewindableInputStream>(New<CyAnsiStringRewindableInputStream>(Bytes)));
  FUZZ_CHECK(D1.Done == D2.Done && D1.BOM == D2.BOM && D1.Fixed == D2.Fixed && D1.Encoding == D2.Encoding &&
             D1.Error == D2.Error);
  if (D1.BOM) {
    FUZZ_CHECK(Bytes.rfind("\xEF\xBB\xBF", 0) == 0 || Bytes.rfind("\xFF\xFE", 0) == 0 ||
               Bytes.rfind("\xFE\xFF", 0) == 0);
  }
  return 0;
}
