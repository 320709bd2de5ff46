#include "XML/XMLSchemaXPathPrefixer_y.h"

#include <atomic>

namespace {
std::atomic<TyXMLSchemaXPathPrefixer> Prefixer{nullptr};
}

void SetXMLSchemaXPathPrefixer(TyXMLSchemaXPathPrefixer P) { Prefixer.store(P); }

String AddXMLSchemaXPathPrefix(StringView PrefixForXMLSchema, StringView Expression) {
  TyXMLSchemaXPathPrefixer P = Prefixer.load();
  return P ? P(PrefixForXMLSchema, Expression) : String(Expression);
}
