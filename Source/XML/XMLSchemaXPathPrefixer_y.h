// The rewriting of an XPath that names a place in an XML Schema document so
// that its steps select elements of the XML Schema namespace: every name
// step after "/" gets the given prefix ("/schema/@name" becomes
// "/P:schema/@name"). The engine's schema-error expert asks for it here; the
// XPath language registers its parser-based rewriting at start-up, so this
// area does not depend on it. Nil until one is registered.
#pragma once

#include "System/Types_y.h"

using TyXMLSchemaXPathPrefixer = String (*)(StringView PrefixForXMLSchema, StringView Expression);

// Set once at start-up, before any thread asks.
void SetXMLSchemaXPathPrefixer(TyXMLSchemaXPathPrefixer Prefixer);
TyXMLSchemaXPathPrefixer GetXMLSchemaXPathPrefixer();
