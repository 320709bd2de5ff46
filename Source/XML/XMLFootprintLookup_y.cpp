/*
 * Fills a footprint's namespace maps with schema URLs once its root element and prefixes are
 * known. Stylesheets take a path of their own; other eligible documents go through the root
 * element's lookup and then the one for the remaining namespaces, in that order, because the
 * second starts from the kind flags the first has set. Both end in ResolveNamespaceSchema, which
 * lets the resolver replace a URL and tries further sources while none is found. The registered
 * output schemas are shared between threads and guarded by a lock.
 */
#include "XML/XMLFootprintLookup_y.h"

#include <mutex>

#include "IO/Folders_y.h"
#include "IO/URLSyntax_y.h"
#include "System/Tracer18_y.h"
#include "XML/Filetype_y.h"
#include "XML/Frameworks_y.h"
#include "XML/Resolver_y.h"

namespace {
std::mutex OutputSchemasLock;
Ref<IyXSLTSchemas> RegisteredOutputSchemas;

// Moves the first association of a language into a namespace map.
template <class M>
bool MoveFirst(const Ref<IyXMLModelSchemas>& List, const Ref<M>& Map, StringView Namespace, String& URL) {
  if (List->getCount() == 0) return false;
  URL = List->getSchemaURLs(0);
  // The location is fetched before Remove, because afterwards index 0 no longer names this entry.
  Ref<IyLocation> Location = List->getLocations(0);
  Map->setSchemaURLByNamespaceURI(Namespace, URL);
  Map->setLocationByNamespaceURI(Namespace, Location);
  List->Remove(URL);
  return true;
}
}  // namespace

void SetXSLTOutputSchemas(const Ref<IyXSLTSchemas>& Schemas) {
  std::lock_guard<std::mutex> Guard(OutputSchemasLock);
  RegisteredOutputSchemas = Schemas;
}

void CyXMLFootprintLookup::LookUpSchemaByKind(IyXMLFootprint* F, TyFiletypeDetectorOptionsType Options,
                                              String& RootElementSchemaURL) {
  // The early returns, and the stylesheet branch, leave RootElementSchemaURL as the caller passed
  // it.
  if (F->getID() != idXML || F->getDoctypePresent() == ExternalDTD) return;
  const String NS = F->getRootElementNamespaceURI();
  if (IsNamespace(NS, NamespaceRelaxNG) || IsNamespace(NS, NamespaceSchematron) ||
      IsNamespace(NS, NamespaceXMLSchema) || IsNamespace(NS, NamespaceXProc))
    return;
  if (IsNamespace(NS, NamespaceXSLT)) {
    AddXSLTExtras(F, Options);
    return;
  }
  LookUpDocumentSchemas(F, RootElementSchemaURL);
}

void CyXMLFootprintLookup::LookUpDocumentSchemas(IyXMLFootprint* F, String& URL) {
  TySchemaKindFlags Flags;
  LookUpRootElementSchema(F, URL, Flags);
  LookUpNamespaceSchemas(F, Flags);
}

void CyXMLFootprintLookup::LookUpRootElementSchema(IyXMLFootprint* F, String& URL, TySchemaKindFlags& Flags) {
  const String NS = F->getRootElementNamespaceURI();
  URL.clear();
  Flags = TySchemaKindFlags{};
  const Ref<IyXMLModels> Models = F->getXMLModels();
  // The namespace maps are asked before the xml-model lists, both in the order XML Schema, compact
  // Relax NG, Relax NG, and a later source counts only while URL is still empty.
  URL = F->getXMLSchemas()->getSchemaURLByNamespaceURI(NS);
  Flags.XMLSchema = !URL.empty();
  if (URL.empty()) {
    URL = F->getRelaxNCSchemas()->getSchemaURLByNamespaceURI(NS);
    Flags.RelaxNC = !URL.empty();
  }
  if (URL.empty()) {
    URL = F->getRelaxNGSchemas()->getSchemaURLByNamespaceURI(NS);
    Flags.RelaxNG = !URL.empty();
  }
  if (URL.empty() && MoveFirst(Models->getXMLSchemas(), F->getXMLSchemas(), NS, URL)) Flags.XMLSchema = true;
  if (URL.empty() && MoveFirst(Models->getRelaxNCSchemas(), F->getRelaxNCSchemas(), NS, URL)) Flags.RelaxNC = true;
  if (URL.empty() && MoveFirst(Models->getRelaxNGSchemas(), F->getRelaxNGSchemas(), NS, URL)) Flags.RelaxNG = true;
  ResolveNamespaceSchema(F, NS, F->getRootElementNamespaceVersion(), F->getRootElementLocalName(), URL, Flags);
}

// Flags is a copy, so the caller's stay unchanged, but it accumulates over the loop: once one
// namespace has taken a Relax NG answer, an XML Schema answer for the next is refused.
void CyXMLFootprintLookup::LookUpNamespaceSchemas(IyXMLFootprint* F, TySchemaKindFlags Flags) {
  const Ref<IyXMLPrefixMappings> M = F->getXMLPrefixMappings();
  const String Root = F->getRootElementNamespaceURI();
  for (Integer K = 0; K < M->getCount(); ++K) {
    const String NS = M->getNamespaceURIs(K);
    if (NS == Root) continue;
    String URL = F->getXMLSchemas()->getSchemaURLByNamespaceURI(NS);
    ResolveNamespaceSchema(F, NS, u"", u"", URL, Flags);
  }
}

void CyXMLFootprintLookup::ResolveNamespaceSchema(IyXMLFootprint* F, StringView N, StringView Version,
                                                  StringView LocalName, String& URL, TySchemaKindFlags& Flags) {
  const String Answer = ResolverInstance()->ResolveNamespaceURLToURL(N, URL);
  // Kinds 2, 3 and 5 go to the compact Relax NG, Relax NG and XML Schema maps; other kinds change
  // nothing. For example, when the root has a.xsd and the answer is b.rng of kind 3, XMLSchema is
  // already set, so b.rng is refused and a.xsd stays.
  if (!Answer.empty() && Answer != URL) {
    const Integer Kind = SchemaKindOfURL(Answer);
    auto Trace = [&] { Tracer()->Write(u"*** XMLCatalogs *** - %s < %s {%s}", {Answer, URL, String(N)}); };
    if (Kind == 2 && !Flags.XMLSchema) {
      Trace();
      F->getRelaxNCSchemas()->setSchemaURLByNamespaceURI(N, Answer);
      URL = Answer;
      Flags.RelaxNC = true;
    } else if (Kind == 3 && !Flags.XMLSchema) {
      Trace();
      F->getRelaxNGSchemas()->setSchemaURLByNamespaceURI(N, Answer);
      URL = Answer;
      Flags.RelaxNG = true;
    } else if (Kind == 5 && !Flags.RelaxNG) {
      Trace();
      F->getXMLSchemas()->setSchemaURLByNamespaceURI(N, Answer);
      URL = Answer;
      Flags.XMLSchema = true;
    }
  }
  if (!URL.empty()) return;
  const String Framework =
      FrameworksResolverInstance()->Resolve(N, Version, LocalName, Flags.RelaxNC, Flags.RelaxNG, Flags.XMLSchema);
  // The URL goes into the map of each kind whose flag is set at this point; with none set, nothing
  // is stored and URL stays empty.
  if (!Framework.empty()) {
    if (Flags.RelaxNC) F->getRelaxNCSchemas()->setSchemaURLByNamespaceURI(N, Framework), URL = Framework;
    if (Flags.RelaxNG) F->getRelaxNGSchemas()->setSchemaURLByNamespaceURI(N, Framework), URL = Framework;
    if (Flags.XMLSchema) F->getXMLSchemas()->setSchemaURLByNamespaceURI(N, Framework), URL = Framework;
    return;
  }
  if (IsNamespace(N, NamespaceXMLSchemaInstance) || IsNamespace(N, NamespaceXMLSchemaVersioning)) {
    Tracer()->Write(u"Built-in namespace {%s}", {String(N)});
    return;
  }
  if (N.starts_with(NamespaceSettingsBase) && N.size() > NamespaceSettingsBase.size()) {
    // A namespace below the base that ends in "/Editor" leads to Editor.xsd; one that ends in a
    // slash has no name and falls through to the next source.
    const String Name(N.substr(N.rfind(u'/') + 1));
    if (!Name.empty()) {
      URL = AppSettingsURL(false) + Name + u".xsd";
      F->getXMLSchemas()->setSchemaURLByNamespaceURI(N, URL);
      Flags.XMLSchema = true;
      return;
    }
  }
  const String DocumentURL = F->getURL() ? F->getURL()->getToStr() : String();
  // Asked once: naming the folder creates it.
  static const String UserSyntax = [] {
    // An exception leaving the initializer would make the next call ask again; caught here, the
    // failure is kept as an empty string for the life of the process.
    try {
      return UserSyntaxURL();
    } catch (const std::exception&) {
      return String();  // no user syntax folder: no document lies in it
    }
  }();
  // Any URL starts with an empty prefix, so without the first test a missing folder would match
  // every document.
  if (!UserSyntax.empty() && StringView(DocumentURL).starts_with(UserSyntax)) {
    URL = AppSyntaxURL() + u"Syntax.xsd";
    F->getXMLSchemas()->setSchemaURLByNamespaceURI(N, URL);
    Flags.XMLSchema = true;
    return;
  }
  Tracer()->Write(u"COULD NOT RESOLVE {%s}", {String(N)});
}

void CyXMLFootprintLookup::AddXSLTExtras(IyXMLFootprint* F, TyFiletypeDetectorOptionsType Options) {
  // Starts with clear flags; the loop skips the stylesheet's own root namespace.
  if (Options.AddXSLTDefaultNamespaces) LookUpNamespaceSchemas(F, TySchemaKindFlags{});
  if (!Options.AddXSLTOutputNamespace) return;
  Ref<IyXSLTSchemas> Schemas;
  {
    // The lock covers just the copy of the reference: AddSchemas runs outside it, and the local
    // reference keeps the instance alive if another is registered meanwhile.
    std::lock_guard<std::mutex> Guard(OutputSchemasLock);
    Schemas = RegisteredOutputSchemas;
  }
  if (!Schemas) return;
  const Ref<IyXMLFootprintAsXSLTStylesheet> V = F->getAsXSLTStylesheet();
  Schemas->AddSchemas(V->getOutputDoctypePublic(), V->getOutputDoctypeSystem(), V->getOutputHTMLVersion(),
                      V->getOutputMethod(), V->getOutputVersion(), F->getXMLPrefixMappings(), F->getRelaxNGSchemas(),
                      F->getXMLSchemas());
}
