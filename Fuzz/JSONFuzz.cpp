// The JSON scanner and parser: tokens lie inside the text in order, the scan
// always ends, a parse answers ok or a located reason, and the tree builder
// agrees with the plain parser (up to the tree's depth bound).
#include "FuzzSupport.h"
#include "XMLProcessor/JSONParser_y.h"
#include "XMLProcessor/JSONScanner_y.h"
#include "XMLProcessor/JSONTreeBuilder_y.h"

TAVRIX_FUZZ_STARTUP(SchemaModel RemoteFS XMLEngine MIMETypes StackTrace Random RegistryHive)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const String Text = FuzzTextOrUnits(Data, Size);

  // The scanner alone.
  FuzzRun([&] {
    const Ref<IyJSONMemory> Memory = New<CyJSONMemory>(Text);
    const Char* Begin = Memory->getData();
    const Char* End = Begin + Text.size();
    const Ref<IyJSONScanner> Scanner = New<CyJSONScanner>(Memory);
    const Char* Last = Begin;
    size_t Tokens = 0;
    while (!Scanner->getIsDone()) {
      FUZZ_CHECK(++Tokens <= Text.size() + 2);
      const PyJSONLocation H = Scanner->getHead(), T = Scanner->getTail();
      FUZZ_CHECK(Begin <= H->P && H->P <= T->P && T->P <= End);
      FUZZ_CHECK(H->P >= Last);
      FUZZ_CHECK(H->LineP <= H->P && H->Line >= 1);
      Last = T->P;
      Scanner->Next();
    }
  });

  // The parser, with no listener and with the tree builder.
  Integer Line1 = 0, Linepos1 = 0, Line2 = 0, Linepos2 = 0;
  String Reason1, Reason2;
  bool Ok1 = false, Ok2 = false;
  FUZZ_CHECK(FuzzRun([&] {
    Ok1 = New<CyJSONParser>(New<CyJSONScanner>(New<CyJSONMemory>(Text)), New<CyJSONParserListenerNIL>())
              ->Parse(Line1, Linepos1, Reason1);
  }));
  if (Ok1) {
    FUZZ_CHECK(Line1 == -1 && Linepos1 == -1 && Reason1.empty());
  } else {
    FUZZ_CHECK(Line1 >= 1 && Linepos1 >= 1 && !Reason1.empty());
  }
  FuzzRun([&] {
    const Ref<IyJSONMemory> Memory = New<CyJSONMemory>(Text);
    TyJSONLocation Start{1, nullptr, nullptr};
    const Ref<IyJSONArray> Root = New<CyJSONArray>(&Start);
    Ok2 = New<CyJSONParser>(New<CyJSONScanner>(Memory), New<CyJSONTreeBuilder>(Root))->Parse(Line2, Linepos2, Reason2);
    // The tree stops at its depth bound, at a bracket the plain parser
    // went past; otherwise both answer alike.
    if (!Ok2 && Reason2 == JSONTreeTooDeepMessage) FUZZ_CHECK(Line2 >= 1 && Linepos2 >= 1);
    else FUZZ_CHECK(Ok1 == Ok2 && Line1 == Line2 && Linepos1 == Linepos2 && Reason1 == Reason2);
  });
  return 0;
}
