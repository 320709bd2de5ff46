#include "XPath31/XPath31SchemaXPath_y.h"

#include "System/Exceptions_y.h"
#include "XML/XMLSchemaXPathPrefixer_y.h"
#include "XPath31/XPath31Parser_y.h"

String XPath31AddPrefixForXMLSchema(StringView PrefixForXMLSchema, StringView Expression) {
  Ref<IyXPath31Parser> Parser = New<CyXPath31Parser>(String(Expression), xprExpr);
  try {
    Parser->Parse();
  } catch (const Exception&) {
    return String(Expression);
  }
  const TyXPath31Steps& Steps = Parser->getXPath31Steps();
  // The tokens: after the three X_BOF steps, before X_EOF and the steps
  // scanned beyond it.
  const Integer Last = Integer(Steps.size()) - 5;
  String Result;
  for (Integer I = 3; I <= Last; ++I) {
    const TyXPath31Step& Step = Steps[I];
    if (Step.XPath31Token == X_BOF || Step.XPath31Token == X_EOF) ShouldNeverHappen();
    if (I > 3 && Step.PHead > Steps[I - 1].PTail) Result += u' ';
    Result += Step.XPath31TokenText;
    if (Step.XPath31Token == X_Slash && I < Last && Steps[I + 1].XPath31Token != X_At)
      Result += String(PrefixForXMLSchema) + u":";
  }
  return Result;
}

void RegisterXPath31XMLSchemaPrefixer() { SetXMLSchemaXPathPrefixer(&XPath31AddPrefixForXMLSchema); }
