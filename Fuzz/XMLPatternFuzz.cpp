// The XML Schema pattern parser and sample generation: a tree or a pattern
// error with a message, one token type per character after a parse, the
// failing position inside the text, and sample generation that ends with a
// sample or a pattern error.
#include "FuzzSupport.h"
#include "System/Random_y.h"
#include "XMLSyntax/XMLPatternParser_y.h"

TAVRIX_FUZZ_STARTUP(XPath31 RemoteFS XMLEngine MIMETypes StackTrace Random RegistryHive)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const String Pattern = FuzzTextOrUnits(Data, Size);
  const Ref<CyXMLPatternParser> Parser = New<CyXMLPatternParser>(Pattern);
  Ref<IyRegExpr> Tree;
  const bool Parsed = FuzzRun([&] { Tree = Parser->Parse(); });
  const Integer Position = Parser->getCurrentPosition();
  FUZZ_CHECK(1 <= Position && Position <= Integer(Pattern.size()) + 1);
  if (!Parsed) return 0;
  FUZZ_CHECK(Tree != nullptr);
  FUZZ_CHECK(Parser->getTokenTypes().size() == Pattern.size());
  setRandSeed(NativeUInt(Size));
  for (int I = 0; I < 3; ++I) FuzzRun([&] { Tree->GenerateValue(); });
  return 0;
}
