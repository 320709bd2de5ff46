#include "XPath31/XPath31SchemaXPath_y.h"

#include "System/Exceptions_y.h"
#include "XML/XMLSchemaXPathPrefixer_y.h"
#include "XPath31/XPath31Parser_y.h"

namespace {
// The local part of an EQName: after "}" of "Q{uri}local", else after ":".
StringView LocalPart(StringView Name) {
  const size_t Brace = Name.rfind(u'}');
  if (Brace != StringView::npos) return Name.substr(Brace + 1);
  const size_t Colon = Name.rfind(u':');
  return Colon == StringView::npos ? Name : Name.substr(Colon + 1);
}
}  // namespace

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
  bool NameStep = false;
  for (Integer I = 3; I <= Last; ++I) {
    const TyXPath31Step& Step = Steps[I];
    if (Step.XPath31Token == X_BOF || Step.XPath31Token == X_EOF) ShouldNeverHappen();
    if (I > 3 && Step.PHead > Steps[I - 1].PTail) Result += u' ';
    if (NameStep) {
      // The step's name in the prefix, whatever prefix it had.
      Result += String(PrefixForXMLSchema) + u":" +
                String(Step.XPath31Token == X_Asterisk ? StringView(u"*") : LocalPart(Step.XPath31TokenText));
      NameStep = false;
      continue;
    }
    Result += Step.XPath31TokenText;
    if (Step.XPath31Token == X_Slash && I < Last) {
      const TyXPath31Step& Next = Steps[I + 1];
      NameStep = (Next.XPath31Token == X_EQName && Next.XPath31TokenType == xtNameTest) ||
                 (Next.XPath31Token == X_Asterisk && Next.XPath31TokenType != xtOperator);
    }
  }
  return Result;
}

void RegisterXPath31XMLSchemaPrefixer() { SetXMLSchemaXPathPrefixer(&XPath31AddPrefixForXMLSchema); }
void UnregisterXPath31XMLSchemaPrefixer() { SetXMLSchemaXPathPrefixer(nullptr); }
