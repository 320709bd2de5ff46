// The two fast XML line parsers against the full scanner on random lines:
// every line the raw parser accepts gives the scanner's deltas and ends
// between markup; every line the end-of-line parser accepts, from between
// markup or from inside character data, gives the scanner's deltas and end
// state; the end-of-line parser leaves the line's terminating zero in place
// and the line unchanged; the raw parser answers a line that ends at a line
// feed as it answers the terminated line.
#include <vector>

#include "Coloring/RawXMLParser_y.h"
#include "Coloring/XMLParserEOL_y.h"
#include "FuzzSupport.h"
#include "XML/XMLParser_xT.h"

TAVRIX_FUZZ_STARTUP(XMLEngine MIMETypes StackTrace Random RegistryHive)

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
    // The same line before a loader overwrote its line end: the same answer,
    // ending at the line end.
    if (Line.find_first_of(u"\r\n") == String::npos) {
      const bool Accepted = CyRawXMLParser::ParseXML(Line.c_str(), D, Min, Max);
      const String Unterminated = Line + u"\n<a>";
      Integer LD = 0, LMin = 0, LMax = 0;
      const Char* End = CyRawXMLParser::ParseLine(Unterminated.c_str(), LD, LMin, LMax);
      FUZZ_CHECK((End != nullptr) == Accepted);
      FUZZ_CHECK(!End || (End == Unterminated.c_str() + Line.size() && LD == D && LMin == Min && LMax == Max));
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
