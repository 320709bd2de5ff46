// The rewriting of an XPath that names a place in an XML Schema document so
// that its steps select elements of the XML Schema namespace: every name
// step after "/" gets the given prefix ("/schema/@name" becomes
// "/P:schema/@name"). The engine's schema-error expert asks for it here; the
// XPath language registers the parser-based rewriting at start-up, so this
// area does not depend on it. Until one is registered the expression is
// returned unchanged.
#pragma once

#include "System/Types_y.h"

using TyXMLSchemaXPathPrefixer = String (*)(StringView PrefixForXMLSchema, StringView Expression);

// Set once at start-up, before any thread asks.
void SetXMLSchemaXPathPrefixer(TyXMLSchemaXPathPrefixer Prefixer);
String AddXMLSchemaXPathPrefix(StringView PrefixForXMLSchema, StringView Expression);
