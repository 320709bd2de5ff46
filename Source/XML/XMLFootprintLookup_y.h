// The schema lookup of a footprint: after the walk it decides which schema
// governs the root element and which schemas belong to the other
// namespaces declared on it, merging what the document says (xsi schema
// locations, xml-model and similar instructions) with what the system
// knows (catalogs through the resolver, frameworks, the schema-instance
// namespaces, the settings documents and the syntax files). It writes the
// footprint's three namespace maps and the root element's schema URL; for
// XSLT stylesheets it adds the schemas of the namespaces the stylesheet
// uses and of its result vocabulary instead.
//
// Three kind flags travel through it (compact Relax NG, Relax NG, XML
// Schema): a flag set says some namespace already has a schema of that
// kind, and several steps refuse an answer of a clashing kind.
//
// The kind of a resolver's answer is found by a root-only detection of it,
// nested at most two deep. After the frameworks and the settings namespace
// comes the user's syntax folder.
#pragma once

#include "XML/XMLFootprint_y.h"
#include "XML/XSLTSchemas_y.h"

// The schemas of an XSLT stylesheet's result vocabulary, by its output
// settings (XML/XSLTSchemas_y): the start-up registers the shared
// instance; with none registered nothing is added. Any thread.
void SetXSLTOutputSchemas(const Ref<IyXSLTSchemas>& Schemas);

struct TySchemaKindFlags {
  bool RelaxNC = false;
  bool RelaxNG = false;
  bool XMLSchema = false;
};

struct CyXMLFootprintLookup {
  // The entry point, for an XML document without an external DTD.
  static void LookUpSchemaByKind(IyXMLFootprint* Footprint, TyFiletypeDetectorOptionsType Options,
                                 String& RootElementSchemaURL);
  static void LookUpDocumentSchemas(IyXMLFootprint* Footprint, String& URL);
  static void LookUpRootElementSchema(IyXMLFootprint* Footprint, String& URL, TySchemaKindFlags& Flags);
  static void LookUpNamespaceSchemas(IyXMLFootprint* Footprint, TySchemaKindFlags Flags);
  static void ResolveNamespaceSchema(IyXMLFootprint* Footprint, StringView Namespace, StringView NamespaceVersion,
                                     StringView RootLocalName, String& URL, TySchemaKindFlags& Flags);
  static void AddXSLTExtras(IyXMLFootprint* Footprint, TyFiletypeDetectorOptionsType Options);
};
