// What the new-document wizard and the generate-sample dialog learn from a
// schema, and the template parameters they build from it.
//
// `OpenSchemaSample` opens a schema through the syntax manager (building
// its syntax file when needed, never showing a message) and answers its
// schema type, its target namespace, the global elements of that namespace
// as local names (the syntax's order, "{namespace}" removed), the first
// preferred root element (only when asked: finding it walks the whole
// syntax, so the answer is kept per syntax file, its last write and size,
// and found again once the syntax manager rewrites the file) and the
// prefix proposed for the root. A file the
// syntax manager does not take is `smInvalid` with nothing else.
//
// `SchemaSampleParameters` opens the syntax again (the manager keeps it),
// once for the namespace declarations and the generator, and runs the
// sample generator for the chosen root: the parameters "ROOT",
// "ROOT-ATTRIBUTES", "ROOT-CHILDNODES", "PREFIX", "NAMESPACE", optionally
// "TAB", "URL", "RELAXNGSCHEMA-ASSOCIATIONS" and "XMLSCHEMA-ASSOCIATIONS",
// which the new-document templates name between double braces. The seed of
// the process-wide random generator is recorded before the generator runs,
// so that a later run from the same seed makes the same random choices.
//
// Main thread only.
#pragma once

#include <optional>
#include <vector>

#include "Grammars/XMLSyntaxManager_y.h"
#include "Text/Parameters_y.h"
#include "XMLSyntax/XMLFileGenerator_y.h"

struct TySchemaSample {
  // The schema URL as text: a typed local path becomes its file URL.
  String SchemaURL;
  TyXMLSyntaxManagerSchemaType SchemaType = smInvalid;
  // The syntax's target namespace; empty for none and for a DTD, a
  // Schematron schema or an unknown file.
  String Namespace;
  // The global elements of the target namespace (local names).
  std::vector<String> RootElements;
  // The first preferred root element (no other element refers to it);
  // empty unless asked for.
  String PreferredRootElement;
  // The prefix proposed for the root element (namespaced schemas only).
  String ProposedPrefix;
  bool SyntaxValid = false;

  // Whether the prefix field applies (a Relax NG schema or XML Schema) and
  // is shown (it has a namespace as well).
  bool PrefixEnabled() const { return SchemaType == smRelaxNGSchema || SchemaType == smXMLSchema; }
  bool PrefixVisible() const { return PrefixEnabled() && !Namespace.empty(); }
};

// The schema text of a dialog's path-or-URL field: a local or network path
// becomes its file URL, any other text stays as it is.
String SchemaURLOfPathOrURL(StringView PathOrURL);

TySchemaSample OpenSchemaSample(StringView SchemaURL, bool WithPreferredRoot);

struct TySchemaSampleRequest {
  TyXMLFileGeneratorOptions Options;
  // The prefix as typed (":" removed) and the root element's local name.
  String Prefix;
  String RootElement;
  // The caret mark in the generated content, and "\r\n|\r\n" as the child
  // nodes of a root without content (the new-document wizard).
  bool UseStartPoint = false;
  // Only the schema's file name and extension as "URL".
  bool RelativeURL = false;
  // One indentation step as "TAB" (the generate-sample dialog).
  std::optional<String> Tab;
  // The indentation step the generator puts before each level of child
  // elements (the new-document wizard: its document's children indented).
  String Indent;
};

// Nil RandSeed records nothing. Errors of the generator ("Cannot create
// sample XML") pass to the caller; those of the namespace declarations are
// swallowed (empty texts).
Ref<IyParameters> SchemaSampleParameters(const TySchemaSample& Sample, const TySchemaSampleRequest& Request,
                                         NativeUInt* RandSeed);

// The new-document template of the sample's schema type, namespace and the
// prefix as typed.
Ref<IyURL> SchemaSampleTemplateURL(const TySchemaSample& Sample, StringView Prefix);

// The file URL of "Untitled.xml" in the program's folder: the name a
// preview's template load gives its document. The file is never written.
Ref<IyURL> SchemaSampleUntitledURL();
