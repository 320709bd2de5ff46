// The XML line scanner over a document cut into lines, the state words
// handed from line to line: every token lies inside its line, the tokens
// spell the line, and the token loop and the whole-line scan end alike.
#include <vector>

#include "FuzzSupport.h"
#include "XML/XMLParser_xT.h"

TAVRIX_FUZZ_STARTUP(XMLEngine MIMETypes StackTrace Random RegistryHive)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const String Text = FuzzText(Data, Size);
  std::vector<String> Lines = FuzzLines(Text);
  static const Ref<TxXMLParser> Parser = New<TxXMLParser>();
  NativeUInt StackG = XMLParserStartStackG, StackS = XMLParserStartStackS;
  // Tokens grow with the text: a line may close with missing tokens what
  // earlier lines opened, so the bound is over the whole document.
  size_t Tokens = 0;
  const size_t MaxTokens = 4 * Text.size() + 64 * Lines.size();
  for (size_t I = 0; I < Lines.size(); ++I) {
    const String& Line = Lines[I];
    const bool Last = I + 1 == Lines.size();
    String Spelled;
    Parser->First(Line.c_str(), Last, StackG, StackS);
    while (!Parser->getIsDone()) {
      FUZZ_CHECK(++Tokens <= MaxTokens);
      const Integer Count = Parser->getCount();
      FUZZ_CHECK(Count >= 0);
      if (Parser->getTextIsMissing()) {
        FUZZ_CHECK(Count == 0);
      } else if (Count > 0) {
        const Char* P = Parser->getText();
        FUZZ_CHECK(P >= Line.c_str() && P + Count <= Line.c_str() + Line.size());
        Spelled.append(P, size_t(Count));
      }
      Parser->Next();
    }
    FUZZ_CHECK(Spelled == Line);
    const NativeUInt EndG = Parser->getStackG1(), EndS = Parser->getStackS1();
    Integer Delta = 0, DeltaMin = 0, DeltaMax = 0;
    Parser->ScanUntilEOL(Line.c_str(), Last, Delta, DeltaMin, DeltaMax, StackG, StackS);
    FUZZ_CHECK(EndG == StackG && EndS == StackS);
    FUZZ_CHECK(DeltaMin <= 0 && DeltaMin <= Delta && Delta <= DeltaMax && DeltaMax >= 0);
  }
  return 0;
}
