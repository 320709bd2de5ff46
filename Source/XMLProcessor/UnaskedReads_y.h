// What a run the user did not ask for may read beyond its grammars.
//
// Background validation (and its Schematron) runs as soon as a document is
// opened or edited: what the document, its schemas and their stylesheets
// name through doc(), document(), doc-available(), unparsed-text() and
// environment-variable() is then the document author's choice, not the
// user's. While a TyUnaskedReads scope lives on a thread, those reads on that
// thread follow one rule:
// - a URL that the XML catalogs map elsewhere is read (the user chose it);
// - a server (IO's IsNetworkURL) only where grammars may be fetched
//   (MayFetchGrammar: the document's own server, or the preference
//   network_grammar_fetches);
// - a local file only below the folder of the document, of a schema the run
//   reads (AllowFolderOf) or of the program's frameworks; a zip member as its
//   archive;
// - nothing else, and every environment variable is empty.
// Grammars themselves (schemas, DTDs, stylesheet modules) keep their own
// rules. Without a scope (a transformation or validation the user starts)
// nothing is refused here.
#pragma once

#include <vector>

#include "System/Object_y.h"
#include "XML/XMLErr_y.h"
#include "XML/XMLSchemas_y.h"

class TyUnaskedReads {
 public:
  // Opens the scope for a run over the document at DocumentURL (empty: a
  // document without a place, whose runs read no local file but the
  // frameworks'). An inner scope on the same thread leaves the outer one in
  // force.
  explicit TyUnaskedReads(StringView DocumentURL);
  ~TyUnaskedReads();
  TyUnaskedReads(const TyUnaskedReads&) = delete;
  TyUnaskedReads& operator=(const TyUnaskedReads&) = delete;

  // Whether a scope lives on the calling thread.
  static bool Active();
  // Adds the folder of URL (a schema the run reads) to the scope's folders;
  // nothing without a scope.
  static void AllowFolderOf(StringView URL);
  // Whether the calling thread may read URL (an absolute URL): always
  // without a scope.
  static bool MayRead(StringView URL);
  // The message of a refused read of URL.
  static String Refused(StringView URL);

 private:
  bool _Outer = false;
};

// Whether a grammar named by the document at DocumentURL (an xml-model
// Schematron or Relax NG schema) may be read from GrammarURL: a URL the XML
// catalogs map elsewhere always, else under the network rule of grammars
// (MayFetchGrammar), as DTDs and XML Schemas are.
bool MayReadNamedGrammar(StringView DocumentURL, StringView GrammarURL);

// The first schema URL of Schemas (a list of XML Schemas or Relax NG schemas
// the document at DocumentURL names or is validated against) that
// MayReadNamedGrammar refuses; empty when every one may be read (or Schemas
// is nil). Every processor asks it before it opens any schema of a list.
String FirstRefusedNamedGrammar(StringView DocumentURL, const Ref<IySchemaLocationMap>& Schemas);
// The fatal error of a refused named grammar: nil when FirstRefusedNamedGrammar
// refuses none of Schemas.
Ref<IyXMLErrs> RefusedNamedGrammarErrs(const Ref<IyProcessorInfo>& ProcessorInfo, StringView DocumentURL,
                                       const Ref<IySchemaLocationMap>& Schemas);
