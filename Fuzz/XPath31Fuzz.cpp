// The XPath 3.1 parser from every start rule: a result or a parse error with
// a message, and every step it records lies inside the text.
#include "FuzzSupport.h"
#include "XPath31/XPath31Parser_y.h"

TAVRIX_FUZZ_STARTUP(XPath31 RemoteFS XMLEngine MIMETypes StackTrace Random RegistryHive)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const TyXPath31ParserRule StartRules[] = {xprExpr,      xprSequenceType, xprItemType,
                                                   xprPattern30, xprUnionExprP,   xprAVT};
  const String Text = FuzzTextOrUnits(Data, Size);
  for (TyXPath31ParserRule Rule : StartRules) {
    const Ref<CyXPath31Parser> Parser = New<CyXPath31Parser>(Text, Rule);
    FuzzRun([&] { Parser->Parse(); });
    const Integer End = Integer(Text.size());
    const TyXPath31Step Error = Parser->getXPath31ErrorStep();
    FUZZ_CHECK(0 <= Error.PHead && Error.PHead <= Error.PTail && Error.PTail <= End);
    FUZZ_CHECK(Parser->getXPath31ExpectedTokens()->getCount() <= XPath31TokenCount);
    for (const TyXPath31Step& S : Parser->getXPath31Steps())
      FUZZ_CHECK(0 <= S.PHead && S.PHead <= S.PTail && S.PTail <= End);
  }
  return 0;
}
