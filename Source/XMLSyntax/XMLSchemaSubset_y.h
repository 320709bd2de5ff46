// A syntax built from a small XML Schema by a reader of its common subset,
// until the grammar converter takes over: the same syntax document the
// converter writes (through TxXMLSyntaxWriter), read by the same syntax
// items, so callers walk elements, types, content models and enumerations
// through the item interfaces and never see the difference.
//
// The subset: one schema document (no include, import or redefine), its
// target namespace and elementFormDefault; global elements, named complex
// and simple types; complex types with a sequence or choice of local
// elements, element references and nested groups, minOccurs and maxOccurs
// (0..1 becomes an optional particle, anything else but 1..1 a
// repetition), attributes with use, default and fixed, mixed content and
// simple content by extension; simple types by restriction (enumerations,
// or a datatype with its facets and patterns), list and union types as
// unknown simple types. Anything else (xs:all, wildcards, attribute groups,
// named model groups, complex content) raises QuillException naming the
// construct, so a schema the reader cannot read is never half read.
#pragma once

#include <functional>

#include "IO/Path_y.h"
#include "XMLSyntax/XMLSyntax_xT.h"
#include "XMLSyntax/XMLSyntaxWriter_xT.h"

// Reads the schema at SchemaURL through the file systems and builds its
// syntax in memory. Raises QuillException "Cannot read the XML Schema
// "%s"." with the cause (unreadable, not well-formed, outside the subset).
Ref<IxXMLSyntax> ReadXMLSchemaSubset(StringView SchemaURL);

// The syntax of a loaded schema document written through the writer to
// XMLSyntaxBlob and/or the syntax file, stamped with Version, with
// TargetNamespace as the schema's target namespace and SchemaURL as its one
// schema document; BeforeFlush (may be nil) adds to the syntax before it
// is stored. Raises QuillException naming what lies outside the subset;
// nothing is stored then.
void WriteXMLSchemaSubset(const Ref<IXMLDOMDocument2>& Document, StringView SchemaURL, StringView TargetNamespace,
                          StringView Version, const Ref<IyBlob>& XMLSyntaxBlob,
                          const Ref<IyLocalURL>& XMLSyntaxSynFileLocalURL,
                          const std::function<void(IxXMLSyntaxWriter&)>& BeforeFlush);
