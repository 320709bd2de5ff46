// Puts a prefix in front of the name steps of an XPath that names a place in
// an XML Schema document, using the XPath 3.1 parser: an element name test
// or "*" right after "/" gets the prefix (replacing a prefix it had, as in
// the engine's own paths "/xs:schema/xs:element[2]"); "//" steps, a first
// step without "/", attribute steps, axes and kind tests stay as they are.
// With P the prefix, "/schema/element[2]/@name" becomes
// "/P:schema/P:element[2]/@name".
// Wherever the expression had white space or a comment between two tokens,
// one space stands, so keyword operators stay apart. An expression that does
// not parse is returned unchanged: it then selects no schema element.
#pragma once

#include "System/Types_y.h"

String XPath31AddPrefixForXMLSchema(StringView PrefixForXMLSchema, StringView Expression);

// Start-up: makes XPath31AddPrefixForXMLSchema the rewriting that the
// engine's schema-error expert uses (SetXMLSchemaXPathPrefixer).
void RegisterXPath31XMLSchemaPrefixer();
void UnregisterXPath31XMLSchemaPrefixer();
