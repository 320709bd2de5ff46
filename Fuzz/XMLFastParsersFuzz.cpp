// The two fast XML line parsers against the full scanner on random lines:
// every line the raw parser accepts gives the scanner's deltas and ends
// between markup; every line the end-of-line parser accepts, from between
// markup or from inside character data, gives the scanner's deltas and end
// state; the end-of-line parser leaves the line's terminating zero in place
// and the line unchanged.
#include <vector>

#include "Coloring/RawXMLParser_y.h"
#include "Coloring/XMLParserEOL_y.h"
#include "FuzzSupport.h"
#include "XML/XMLParser_xT.h"

TAVRIX_FUZZ_STARTUP(StartupUpToXML)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const String Text = FuzzText(Data, Size);
  std::vector<String> Lines = FuzzLines(Text);
  static const Ref<TxXMLParser> Parser = New<TxXMLParser>();
  for (String& Line : Lines) {
    Integer D = 0, Min = 0, Max = 0;
    if (CyRawXMLParser::ParseXML(Line.c_str(), D, Min, Max)) {
      for (bool EndOfFile : {false, true}) {
        Integer FD = 0, FMin = 0, FMax = 0;
        NativeUInt G = XMLParserStartStackG, S = XMLParserStartStackS;
        Parser->ScanUntilEOL(Line.c_str(), EndOfFile, FD, FMin, FMax, G, S);
        FUZZ_CHECK(D == FD && Min == FMin && Max == FMax);
        FUZZ_CHECK(G == XMLParserStartStackG && S == XMLParserStartStackS);
      }
    }
    const String Before = Line;
    for (auto [StartG, StartS] : {std::pair<Int64, Int64>{1, 5}, {114, 325}}) {
      Int64 G = 0, S = 0;
      const bool Accepted = CyXMLParserEOL::ParseUntilEOL(Line.data(), static_cast<Int64>(Line.size()), false, StartG,
                                                          StartS, D, Min, Max, G, S);
      FUZZ_CHECK(Line.data()[Line.size()] == 0 && Line == Before);
      if (!Accepted) continue;
      Integer FD = 0, FMin = 0, FMax = 0;
      NativeUInt FG = static_cast<NativeUInt>(StartG), FS = static_cast<NativeUInt>(StartS);
      Parser->ScanUntilEOL(Line.c_str(), false, FD, FMin, FMax, FG, FS);
      FUZZ_CHECK(D == FD && Min == FMin && Max == FMax);
      FUZZ_CHECK(static_cast<NativeUInt>(G) == FG && static_cast<NativeUInt>(S) == FS);
    }
  }
  return 0;
}
