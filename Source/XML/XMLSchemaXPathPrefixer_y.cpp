/*
 * Holds the registered rewriting function in one process-wide atomic pointer, null until set.
 */
#include "XML/XMLSchemaXPathPrefixer_y.h"

#include <atomic>

namespace {
std::atomic<TyXMLSchemaXPathPrefixer> Prefixer{nullptr};
}

void SetXMLSchemaXPathPrefixer(TyXMLSchemaXPathPrefixer P) { Prefixer.store(P); }

TyXMLSchemaXPathPrefixer GetXMLSchemaXPathPrefixer() { return Prefixer.load(); }
