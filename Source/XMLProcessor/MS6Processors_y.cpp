/*
 * Drives the XML engine for parsing, validation, XPath and XSLT, and turns an engine failure
 * during a load into an error list instead of an exception. Each operation creates a document,
 * sets its properties, and only then loads it synchronously through LoadOrRecord, since the
 * properties steer the parse. The object-model processor supplies the trees that the XPath and
 * XSLT processors work on, wrapped together with their file type. Validation against schemas first
 * compiles a cache and then loads the document with that cache attached. The processors share no
 * state except the engine factory each of them looks up at construction.
 */
#include "XMLProcessor/MS6Processors_y.h"

#include <functional>

#include "Markup/EditorRewindableInputStream_y.h"
#include "System/XYZ30_y.h"
#include "XML/MSXMLDOMDocumentLoader_y.h"
#include "XML/MSXMLDOMRoutines_y.h"
#include "XML/MSXMLErrs_y.h"
#include "XML/XMLDOMCheckOnly_y.h"
#include "XMLProcessor/MSXMLDOM_y.h"
#include "XMLProcessor/UnaskedReads_y.h"

// The lines named in this unit's assertion texts, fixed so that the
// texts users report stay the same when the file changes.
constexpr Integer AssertLine1 = 80;
constexpr Integer AssertLine2 = 81;
constexpr Integer AssertLine3 = 82;
// The first three constants belong to the object-model processor; from here on they belong to the
// XML processor, in the order in which its unoffered methods are defined below.
constexpr Integer AssertLine4 = 226;
constexpr Integer AssertLine5 = 230;
constexpr Integer AssertLine6 = 234;
constexpr Integer AssertLine7 = 238;
constexpr Integer AssertLine8 = 243;
constexpr Integer AssertLine9 = 247;
constexpr Integer AssertLine10 = 251;
constexpr Integer AssertLine11 = 256;
constexpr Integer AssertLine12 = 260;
constexpr Integer AssertLine13 = 265;

namespace {

// Marked noreturn so that methods with a return type can consist of this call alone, without a
// dummy return value.
[[noreturn]] void NotOffered(Integer Line) { RaiseAssertion(u"MS6Processors_y", Line); }

// Gives an empty string when the file type has no URL, so error records can be built without a
// further check.
String URLTextOf(const Ref<IyXMLInputData>& XMLInputData) {
  Ref<IyURL> URL = XMLInputData->getFiletype()->getURL();
  return URL ? URL->getToStr() : String();
}

// Serves two purposes: the source when a transformation is called without a tree, and the input on
// which Validate tries a stylesheet.
constexpr const char* MinimalDocument = "<root/>";

// Runs a load. A failed load becomes the error list of its parse error; a
// failure the engine raises instead (a stream that breaks, a schema cache
// it refuses) becomes an error record too. Failed internal checks pass on,
// and so does a cancelled run: its caller drops the run, and an error
// record would only let the run go on to its next pass.
bool LoadOrRecord(const std::function<bool()>& Load, StringView URLText, const Ref<IXMLDOMDocument2>& D,
                  const Ref<IyProcessorInfo>& Info, Ref<IyXMLErrs>& XMLErrs) {
  // Handlers are tried in order, so the three that rethrow must stay above the one for
  // std::exception, which would otherwise turn a cancelled run into an error record.
  try {
    if (Load()) return true;
    // The parse error is read from D, so D must be the very document that Load filled; passing
    // another one would report that document's state.
    XMLErrs = New<CyMSXMLErrs>(Info, CyXMLError::Create_FFF(URLText, D->Get_parseError()));
  } catch (const EAssertionFailed&) {
    throw;
  } catch (const CyXYZ30StoppedException&) {
    throw;
  } catch (const CyEditorTextChangedException&) {
    throw;
  } catch (const std::exception& E) {
    // The message travels as an argument of "%s" and not as the format itself, so a percent sign
    // inside it is not taken for a placeholder.
    XMLErrs = New<CyMSXMLErrs>(Info, CyXMLError::Create_DDD(URLText, u"%s", {ExceptionMessageW(E)}));
  }
  // Reached only after a failure was recorded, so false goes together with a filled XMLErrs. On
  // success the function has already returned and XMLErrs keeps whatever the caller had in it.
  return false;
}

}  // namespace

// The factory is looked up by name once and kept, so all documents, caches and templates of one
// processor come from the same engine.
CyMS6ProcessorPart::CyMS6ProcessorPart() : _MSXMLFactory(GetMSXMLFactories()->getMSXMLFactoriesByName(u"MSXML 6")) {}

Ref<IyProcessorInfo> CyMS6ProcessorPart::ProcessorInfo() const {
  return New<CyProcessorInfo>(_MSXMLFactory->getName(), _MSXMLFactory->getNameWithVersion());
}

// ---------------------------------------------------------- object model

Ref<IXMLDOMNode> CyMS6XOMProcessor::OpenXMLInputTree(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) {
  // A fresh document for each call: the tree is handed out to the caller, so a later parse must
  // not reuse it.
  Ref<IXMLDOMDocument2> D = _MSXMLFactory->CreateXMLDOMDocument();
  // The load must be finished when it returns, because its result and the parse error are read
  // immediately afterwards.
  D->Set_async(false);
  D->Set_preserveWhiteSpace(false);
  D->Set_resolveExternals(true);
  D->_Set_schemas(TyDOMVariant());
  D->setProperty(u"NewParser", TyDOMVariant(true));
  D->setProperty(u"NormalizeAttributeValues", TyDOMVariant(true));
  // External entities are read for their content, but validity is not judged: a document that
  // breaks its DTD still yields a tree.
  D->Set_validateOnParse(false);
  String URLText = URLTextOf(XMLInputData);
  if (!LoadOrRecord(
          [&] {
            // The stream is opened inside the callback, so a failure to open it is recorded just
            // like a failure to parse it.
            return CyMSXMLDOMDocumentLoader::Load_SYNCHRONOUS_(D, URLText, XMLInputData->OpenRewindableInputStream());
          },
          URLText, D, ProcessorInfo(), XMLErrs))
    return nullptr;
  // Changes D in place. It has to run after a successful load and before D is handed out, so that
  // callers find merged text nodes and not separate CDATA and entity nodes.
  GetMSXMLDOMTextExpert()->ConcatCDATAAndEntitiesAndText(D);
  return D;
}

Ref<IXMLDOMDocument2> CyMS6XOMProcessor::OpenXMLDOMDocument(const Ref<IyXMLInputData>& XMLInputData,
                                                            Ref<IyXMLErrs>& XMLErrs) {
  Ref<IXMLDOMNode> N = OpenXMLInputTree(XMLInputData, XMLErrs);
  // The node is the document itself, so the query only changes the interface through which it is
  // seen; null stands for a failure already recorded in XMLErrs.
  return N ? QueryOrRaise<IXMLDOMDocument2>(N) : nullptr;
}

Ref<IyXOMInputTree> CyMS6XOMProcessor::OpenXOMInputTreeFromXMLInputData(const Ref<IyXMLInputData>& XMLInputData,
                                                                        Ref<IyXMLErrs>& XMLErrs) {
  Ref<IXMLDOMNode> N = OpenXMLInputTree(XMLInputData, XMLErrs);
  if (!N) return nullptr;
  // The wrapper carries the file type along, because the engine node alone does not give it back.
  return New<CyMSXOMInputTree>(N, XMLInputData->getFiletype());
}

// These three raise before looking at their arguments, so even a null tree ends in the assertion.
Ref<IXMLDOMNode> CyMS6XOMProcessor::Find(const Ref<IyXOMInputTree>&, Integer, Integer) { NotOffered(AssertLine1); }
Ref<IyFastStringList> CyMS6XOMProcessor::GetAllAttributeNames(const Ref<IyXOMInputTree>&) { NotOffered(AssertLine2); }
Ref<IyFastStringList> CyMS6XOMProcessor::GetAllElementNames(const Ref<IyXOMInputTree>&) { NotOffered(AssertLine3); }

// ------------------------------------------------------------------ XML

bool CyMS6XMLProcessor::CheckXMLDocument(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) {
  // One complete check, run at most twice. Each run makes its own document and opens the input
  // anew, so the second starts at the beginning of the text, and each writes to the error list it
  // is given, so the second cannot overwrite the errors of the first.
  const auto Check = [&](bool ReadExternals, Ref<IyXMLErrs>& Errs) {
    Ref<IXMLDOMDocument2> D = _MSXMLFactory->CreateXMLDOMDocument();
    D->Set_async(false);
    D->Set_resolveExternals(ReadExternals);
    D->_Set_schemas(TyDOMVariant());
    D->setProperty(u"NewParser", TyDOMVariant(true));
    D->setProperty(u"SelectionLanguage", TyDOMVariant(String(u"XPath")));
    // Well-formedness is the only question here, so a document that violates its DTD still passes.
    D->Set_validateOnParse(false);
    // Only the outcome is read: the document's tree is never built.
    if (Ref<IXMLDOMDocumentCheckOnly> C = Query<IXMLDOMDocumentCheckOnly>(D)) C->Set_checkOnly(true);
    String URLText = URLTextOf(XMLInputData);
    return LoadOrRecord(
        [&] {
          return CyMSXMLDOMDocumentLoader::Load_SYNCHRONOUS_(D, URLText, XMLInputData->OpenRewindableInputStream());
        },
        URLText, D, ProcessorInfo(), Errs);
  };
  const bool WellFormed = Check(_ReadExternals, XMLErrs);
  // With _ReadExternals set, the first run has already read the DTD and a second would only repeat
  // it, so its result is final.
  if (WellFormed || _ReadExternals) return WellFormed;
  // Without its external DTD a text may miss what the DTD gives it (a
  // namespace prefix bound by an attribute default, as SVG 1.0 binds
  // xlink): a text that fails so is checked once more with the DTD read,
  // when it has one. Its own errors stand when that fails too.
  const Ref<IyFiletype> Filetype = XMLInputData->getFiletype();
  const Ref<IyXMLFootprint> Footprint = Filetype ? Filetype->getAsXML() : nullptr;
  if (!Footprint || Footprint->getDoctypeSystemID().empty()) return false;
  // Collects the second run's errors only to drop them: if that run fails too, the caller sees the
  // list from the first run.
  Ref<IyXMLErrs> WithDTD;
  if (!Check(true, WithDTD)) return false;
  // The first run left its errors here; they must go, or the caller would receive true along with
  // an error list.
  XMLErrs = nullptr;
  return true;
}

bool CyMS6XMLProcessor::ValidateXMLDocumentAgainstDTD(const Ref<IyXMLInputData>& XMLInputData,
                                                      Ref<IyXMLErrs>& XMLErrs) {
  Ref<IXMLDOMDocument2> D = _MSXMLFactory->CreateXMLDOMDocument();
  D->Set_async(false);
  // An external DTD subset is itself an external resource: without this setting its declarations
  // would not be available to validate against.
  D->Set_resolveExternals(true);
  // The engine's newer parser does not support DTD validation, so the older one is chosen here,
  // unlike in the well-formedness check.
  D->setProperty(u"NewParser", TyDOMVariant(false));
  D->setProperty(u"SelectionLanguage", TyDOMVariant(String(u"XPath")));
  // No schema cache is attached, so the DTD alone decides validity.
  D->_Set_schemas(TyDOMVariant());
  D->Set_validateOnParse(true);
  String URLText = URLTextOf(XMLInputData);
  // The DOCTYPE's system identifier, as the footprint resolved it, is the
  // one place besides its own server from which a remote document may read.
  const Ref<IyFiletype> Filetype = XMLInputData->getFiletype();
  const Ref<IyXMLFootprint> Footprint = Filetype ? Filetype->getAsXML() : nullptr;
  const String DoctypeSystemID = Footprint ? Footprint->getDoctypeSystemID() : String();
  return LoadOrRecord(
      [&] {
        return CyMSXMLDOMDocumentLoader::Load_SYNCHRONOUS_WithXXECheck_(
            D, URLText, XMLInputData->OpenRewindableInputStream(), DoctypeSystemID);
      },
      URLText, D, ProcessorInfo(), XMLErrs);
}

Ref<IyObject> CyMS6XMLProcessor::OpenXMLSchemaPool(const Ref<IyXMLInputData>& XMLInputData,
                                                   const Ref<IySchemaLocationMap>& XMLSchemas,
                                                   Ref<IyXMLErrs>& XMLErrs) {
  // A schema on a server is read under the grammars' network rule: the list
  // is checked before any schema of it is opened.
  if ((XMLErrs = RefusedNamedGrammarErrs(ProcessorInfo(), URLTextOf(XMLInputData), XMLSchemas))) return nullptr;
  // The cache starts empty and is returned even if nothing is added: with a null map, or one whose
  // URLs are all empty, the result is an empty cache and not null, which callers would take for a
  // failure.
  Ref<IXMLDOMSchemaCollection2> Cache = _MSXMLFactory->CreateXMLDOMSchemaCache();
  Integer N = XMLSchemas ? XMLSchemas->getCount() : 0;
  for (Integer I = 0; I < N; ++I) {
    String SchemaURL = XMLSchemas->getSchemaURLs(I);
    // An entry without a URL has nothing to load and is passed over without an error; its
    // namespace is not added to the cache by this loop.
    if (SchemaURL.empty()) continue;
    Ref<IyXMLInputData> Schema;
    // Reading and compiling have separate try blocks, so a schema that cannot be opened is
    // recorded with an error code of its own, while an exception during compilation is recorded
    // without one. Both records name the schema's URL, not the document's, because the fault lies
    // in the schema.
    try {
      Schema = OpenXMLInputDataForURL(New<CyURL>(SchemaURL));
    } catch (const CyXYZ30StoppedException&) {
      // A cancelled run must leave this method as an exception; the handlers below would turn it
      // into an ordinary schema error.
      throw;
    } catch (const Exception& E) {
      XMLErrs = New<CyMSXMLErrs>(
          ProcessorInfo(), CyXMLError::Create_EEE(SchemaURL, u"%s", {E.Message()}, static_cast<Integer>(0xC00CE040u)));
      return nullptr;
    } catch (const std::exception& E) {
      XMLErrs = New<CyMSXMLErrs>(ProcessorInfo(), CyXMLError::Create_EEE(SchemaURL, u"%s", {ExceptionMessageW(E)},
                                                                         static_cast<Integer>(0xC00CE040u)));
      return nullptr;
    }
    try {
      Ref<IyXMLError> Error;
      // Schemas are added in the order of the map, and the first failure abandons the whole cache,
      // so a caller never gets one that is only partly filled. A false result brings its details
      // in Error, whereas exceptions are handled below.
      if (!_MSXMLFactory->AddXMLSchema(Cache, XMLSchemas->getNamespaceURIs(I), Schema, Error)) {
        XMLErrs = New<CyMSXMLErrs>(ProcessorInfo(), Error);
        return nullptr;
      }
    } catch (const CyXYZ30StoppedException&) {
      throw;
    } catch (const Exception& E) {
      XMLErrs = New<CyMSXMLErrs>(ProcessorInfo(), CyXMLError::Create_DDD(SchemaURL, u"%s", {E.Message()}));
      return nullptr;
    } catch (const std::exception& E) {
      XMLErrs = New<CyMSXMLErrs>(ProcessorInfo(), CyXMLError::Create_DDD(SchemaURL, u"%s", {ExceptionMessageW(E)}));
      return nullptr;
    }
  }
  return Cache;
}

namespace {

// The first element of the tree in document order in the namespace.
Ref<IXMLDOMNode> FirstElementInNamespace(const Ref<IXMLDOMNode>& Root, StringView NamespaceURI) {
  // Looks only below Root, never at Root itself. Callers pass the document node, so the document
  // element is the first candidate. An element is tested before its descendants, and these before
  // its next sibling, which gives document order; the recursion goes as deep as the elements are
  // nested.
  for (Ref<IXMLDOMNode> C = Root->Get_firstChild(); C; C = C->Get_nextSibling()) {
    if (C->Get_nodeType() != NODE_ELEMENT) continue;
    if (C->Get_namespaceURI() == NamespaceURI) return C;
    if (Ref<IXMLDOMNode> F = FirstElementInNamespace(C, NamespaceURI)) return F;
  }
  return nullptr;
}

}  // namespace

Ref<IyXMLError> NamespaceWithoutSchemaError(const Ref<IXMLDOMSchemaCollection2>& Cache,
                                            const Ref<IXMLDOMNode>& Document, StringView URLText) {
  // The namespace is compared in code, never written into an expression.
  for (Integer I = 0, N = Cache->Get_length(); I < N; ++I) {
    // The cache's order comes first: if it lists A and B, both without a schema, and the document
    // uses B before A, the element reported is the first one in A, because A is searched through
    // the whole tree before B is considered.
    String NamespaceURI = Cache->Get_namespaceURI(I);
    Ref<IXMLDOMNode> Schema;
    try {
      Schema = Cache->get(NamespaceURI);
    } catch (const std::exception&) {
      Schema = nullptr;
    }
    // A namespace with a schema was already covered by validation during the load, so the tree is
    // searched only for the others.
    if (Schema) continue;
    if (Ref<IXMLDOMNode> Node = FirstElementInNamespace(Document, NamespaceURI))
      return CyXMLError::Create_DDD(URLText,
                                    u"Node <%s> belongs to namespace {%s}, but there is no XML Schema associated with "
                                    u"this namespace. See Online Help for more information.",
                                    {Node->Get_nodeName(), NamespaceURI});
  }
  return nullptr;
}

bool CyMS6XMLProcessor::ValidateXMLDocumentAgainstXMLSchemaPool(const Ref<IyXMLInputData>& XMLInputData,
                                                                const Ref<IyObject>& XMLSchemaPool, StringView DTDName,
                                                                Ref<IyXMLErrs>& XMLErrs) {
  // Raises if the pool is not a schema cache; that is a caller's mistake and not an error in the
  // document, so it is not recorded.
  Ref<IXMLDOMSchemaCollection2> Cache = QueryOrRaise<IXMLDOMSchemaCollection2>(XMLSchemaPool);
  Ref<IXMLDOMDocument2> D = _MSXMLFactory->CreateXMLDOMDocument();
  D->Set_async(false);
  D->Set_resolveExternals(false);
  // The cache has to be attached before the load, since validation takes place while parsing. It
  // is only read here, so one pool can serve several documents in turn.
  D->_Set_schemas(TyDOMVariant(Ref<IyObject>(Cache)));
  // An empty DTDName selects the newer parser; any other name selects the older one. The name
  // itself is not used further.
  D->setProperty(u"NewParser", TyDOMVariant(DTDName.empty()));
  D->setProperty(u"SelectionLanguage", TyDOMVariant(String(u"XPath")));
  D->Set_validateOnParse(true);
  String URLText = URLTextOf(XMLInputData);
  if (!LoadOrRecord(
          [&] {
            return CyMSXMLDOMDocumentLoader::Load_SYNCHRONOUS_(D, URLText, XMLInputData->OpenRewindableInputStream());
          },
          URLText, D, ProcessorInfo(), XMLErrs))
    return false;
  // Needs a completed load, because it walks the tree of D. It catches elements the engine let
  // pass although no schema described their namespace.
  if (Ref<IyXMLError> Error = NamespaceWithoutSchemaError(Cache, D, URLText)) {
    XMLErrs = New<CyMSXMLErrs>(ProcessorInfo(), Error);
    return false;
  }
  return true;
}

bool CyMS6XMLProcessor::ValidateXMLDocumentAgainstXMLSchemas(const Ref<IyXMLInputData>& XMLInputData,
                                                             const Ref<IySchemaLocationMap>& XMLSchemas,
                                                             StringView DTDName, Ref<IyXMLErrs>& XMLErrs) {
  Ref<IyObject> Pool = OpenXMLSchemaPool(XMLInputData, XMLSchemas, XMLErrs);
  // OpenXMLSchemaPool has already filled XMLErrs, so its schema error reaches the caller unchanged
  // and the document is not opened for validation.
  if (!Pool) return false;
  return ValidateXMLDocumentAgainstXMLSchemaPool(XMLInputData, Pool, DTDName, XMLErrs);
}

Ref<IyObject> CyMS6XMLProcessor::OpenRelaxNCSchemaPool(const Ref<IyXMLInputData>&, const Ref<IyRelaxNCSchemas>&,
                                                       Ref<IyXMLErrs>&) {
  NotOffered(AssertLine4);
}
Ref<IyObject> CyMS6XMLProcessor::OpenRelaxNGSchemaPool(const Ref<IyXMLInputData>&, const Ref<IyRelaxNGSchemas>&,
                                                       Ref<IyXMLErrs>&) {
  NotOffered(AssertLine5);
}
bool CyMS6XMLProcessor::ValidateXMLDocument_POOL_(const Ref<IyXMLInputData>&, StringView, const Ref<IyObject>&,
                                                  const Ref<IyObject>&, const Ref<IyObject>&, Ref<IyXMLErrs>&) {
  NotOffered(AssertLine6);
}
// This query raises as well and does not answer false, so it cannot be used to find out whether
// combined validation is available.
bool CyMS6XMLProcessor::CanValidateXMLDocument_POOL_(StringView, const Ref<IyObject>&, const Ref<IyObject>&,
                                                     const Ref<IyObject>&) {
  NotOffered(AssertLine7);
}
bool CyMS6XMLProcessor::ValidateXMLDocument_NO_POOL_(const Ref<IyXMLInputData>&, StringView,
                                                     const Ref<IyRelaxNCSchemas>&, const Ref<IyRelaxNGSchemas>&,
                                                     const Ref<IySchemaLocationMap>&, Ref<IyXMLErrs>&) {
  NotOffered(AssertLine8);
}
bool CyMS6XMLProcessor::CanValidateXMLDocument_NO_POOL_(StringView, const Ref<IyRelaxNCSchemas>&,
                                                        const Ref<IyRelaxNGSchemas>&, const Ref<IySchemaLocationMap>&) {
  NotOffered(AssertLine9);
}
bool CyMS6XMLProcessor::ValidateXMLDocumentAgainstRelaxNCSchemaPool(const Ref<IyXMLInputData>&, const Ref<IyObject>&,
                                                                    Ref<IyXMLErrs>&) {
  NotOffered(AssertLine10);
}
bool CyMS6XMLProcessor::ValidateXMLDocumentAgainstRelaxNCSchemas_MUST_BE_ONE_(const Ref<IyXMLInputData>&,
                                                                              const Ref<IyRelaxNCSchemas>&,
                                                                              Ref<IyXMLErrs>&) {
  NotOffered(AssertLine11);
}
bool CyMS6XMLProcessor::ValidateXMLDocumentAgainstRelaxNGSchemaPool(const Ref<IyXMLInputData>&, const Ref<IyObject>&,
                                                                    Ref<IyXMLErrs>&) {
  NotOffered(AssertLine12);
}
bool CyMS6XMLProcessor::ValidateXMLDocumentAgainstRelaxNGSchemas_MUST_BE_ONE_(const Ref<IyXMLInputData>&,
                                                                              const Ref<IyRelaxNGSchemas>&,
                                                                              Ref<IyXMLErrs>&) {
  NotOffered(AssertLine13);
}

// ---------------------------------------------------------------- XPath

String SelectionNamespacesOf(const Ref<IyXMLPrefixMappings>& XMLPrefixMappings) {
  // For example, the prefixes a, an empty one, XmlFoo and b with the URIs urn:1 to urn:4 give
  // xmlns:a="urn:1" xmlns:b="urn:4".
  String R;
  Integer N = XMLPrefixMappings ? XMLPrefixMappings->getCount() : 0;
  for (Integer I = 0; I < N; ++I) {
    String P = XMLPrefixMappings->getPrefixes(I);
    if (P.empty()) continue;
    // Setting bit 0x20 folds ASCII capitals to small letters: X is 0x58 and becomes 0x78, which is
    // x. The length test comes first so that a prefix such as xm is not read past its end; it is
    // kept.
    if (P.size() >= 3 && (P[0] | 0x20) == u'x' && (P[1] | 0x20) == u'm' && (P[2] | 0x20) == u'l') continue;
    String URI = XMLPrefixMappings->getNamespaceURIs(I);
    Char Q = URI.find(u'"') == String::npos ? u'"' : u'\'';
    // The test is on the text built so far and not on the index, so skipped mappings at the start
    // leave no leading blank.
    if (!R.empty()) R += u' ';
    R += u"xmlns:" + P + u"=" + Q + URI + Q;
  }
  return R;
}

Ref<IXMLDOMXPathList> CyMS6XPathProcessor::EvaluateFromXMLInputTree(StringView Expression,
                                                                    const Ref<IyObject>& XMLInputTree,
                                                                    const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                                                                    Ref<IyXMLErr>& XPathErr) {
  if (!XMLInputTree) {
    // Without a tree there is nothing to evaluate; the caller gets an error of severity errError
    // with empty texts, and no engine call is made.
    XPathErr = New<CyXMLErr>(New<CyProcessorInfo>(u"", u""), New<CyXMLLocation>(u""), u"", u"", u"", nullptr, errError);
    return nullptr;
  }
  Ref<IXMLDOMNode> Node;
  // Takes either an engine node or the object-model wrapper; anything else raises.
  if (!Supports<IXMLDOMNode>(XMLInputTree, &Node)) Node = QueryOrRaise<IyMSXOMInputTree>(XMLInputTree)->XMLDOMNode();
  // The selection properties belong to the document, not to a node. A document node has no owner
  // document, so it has to stand for itself.
  Ref<IXMLDOMDocument2> Doc = QueryOrRaise<IXMLDOMDocument2>(
      Node->Get_nodeType() == NODE_DOCUMENT ? Node : Ref<IXMLDOMNode>(Node->Get_ownerDocument()));
  // Both properties stay on the document after the call, so they are set for every evaluation;
  // otherwise the prefixes of an earlier caller would still apply.
  Doc->setProperty(u"SelectionLanguage", TyDOMVariant(String(u"XPath")));
  Doc->setProperty(u"SelectionNamespaces", TyDOMVariant(SelectionNamespacesOf(XMLPrefixMappings)));
  // Declared outside the try block because the handler needs it to map the error position in the
  // adjusted expression back to the one the caller wrote.
  std::vector<Integer> Assoc;
  try {
    String Adjusted = AdjustXPath(Expression, Assoc);
    // The selection starts at Node, so a relative expression is resolved from the node passed in,
    // even though the properties were set on its document.
    return New<CyMSXPathList>(Node->selectNodes(Adjusted));
  } catch (const std::exception& E) {
    XPathErr = AdjustXPathErr(New<CyMSXMLErrByXMLError>(ProcessorInfo(), CyXMLError::Create_GGG(E)), Assoc);
    return nullptr;
  }
}

Ref<IXMLDOMXPathList> CyMS6XPathProcessor::EvaluateFromXOMInputTree(StringView Expression,
                                                                    const Ref<IyXOMInputTree>& XOMInputTree,
                                                                    const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                                                                    Ref<IyXMLErr>& XPathErr) {
  Ref<IyObject> Node;
  // A null tree leaves Node null and is passed on, so the missing-tree error is produced in one
  // place.
  if (XOMInputTree) Node = QueryOrRaise<IyMSXOMInputTree>(XOMInputTree)->XMLDOMNode();
  return EvaluateFromXMLInputTree(Expression, Node, XMLPrefixMappings, XPathErr);
}

Ref<IyXOMProcessor> CyMS6XPathProcessor::OpenXOMProcessor() { return New<CyMS6XOMProcessor>(); }

// ----------------------------------------------------------------- XSLT

bool CyMS6XSLTProcessor::TransformFromXOMInputTree(const Ref<IyXMLInputData>& XSLTInputData,
                                                   const Ref<IyXSLTParameters>& XSLTParameters,
                                                   const Ref<IyXOMInputTree>& XOMInputTree,
                                                   const Ref<IyOutputStream>& OutputStream,
                                                   const Ref<IXMLDOMXSLTTraceList>&, bool, Ref<IyXMLErrs>& XMLErrs,
                                                   Ref<IyXMLErrs>& XSLTMessages) {
  Ref<IyXOMInputTree> Tree = XOMInputTree;
  if (!Tree) {
    Tree = OpenXOMProcessor()->OpenXOMInputTreeFromXMLInputData(
        New<CyXMLInputDataFromAnsiString>(AnsiString(MinimalDocument)), XMLErrs);
    if (!Tree) {
      XSLTMessages = nullptr;
      return false;
    }
  }
  Ref<IXMLDOMDocument2> Source = QueryOrRaise<IXMLDOMDocument2>(QueryOrRaise<IyMSXOMInputTree>(Tree)->XMLDOMNode());

  // A template accepts only a free-threaded document as its stylesheet, so the ordinary kind used
  // for sources would be refused here.
  Ref<IXMLDOMDocument2> Sheet = _MSXMLFactory->CreateFreeThreadedXMLDOMDocument();
  Sheet->Set_async(false);
  Sheet->Set_preserveWhiteSpace(false);
  Sheet->Set_resolveExternals(true);
  Sheet->_Set_schemas(TyDOMVariant());
  Sheet->setProperty(u"NewParser", TyDOMVariant(true));
  Sheet->setProperty(u"SelectionNamespaces",
                     TyDOMVariant(String(u"xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"")));
  Sheet->Set_validateOnParse(false);
  String SheetURL = URLTextOf(XSLTInputData);
  if (!LoadOrRecord(
          [&] {
            return CyMSXMLDOMDocumentLoader::Load_SYNCHRONOUS_(Sheet, SheetURL,
                                                               XSLTInputData->OpenRewindableInputStream());
          },
          SheetURL, Sheet, ProcessorInfo(), XMLErrs)) {
    XSLTMessages = nullptr;
    return false;
  }
  auto Fail = [&](const std::exception& E) {
    auto* Engine = dynamic_cast<const EXMLEngineError*>(&E);
    // The engine names the module and line of a stylesheet error; the
    // marker goes there, not onto the module's first line.
    const bool Placed = Engine && Engine->Line() > 0;
    XMLErrs = New<CyMSXMLErrs>(ProcessorInfo(),
                               CyXMLError::Create_BBB(Placed && !Engine->URL().empty() ? Engine->URL() : SheetURL,
                                                      Placed ? Engine->Line() : -1, -1, ExceptionMessageW(E),
                                                      Engine ? Engine->ErrorCode() : -1, nullptr, u""));
    XSLTMessages = nullptr;
    return false;
  };
  Ref<IXSLTemplate> Template;
  try {
    Template = _MSXMLFactory->CreateXSLTemplate();
    // Assigning the stylesheet compiles it, so errors in its XSLT surface here, although the load
    // before has already accepted it as XML.
    Template->_Set_stylesheet(Sheet);
  } catch (const std::exception& E) {
    return Fail(E);
  }
  Ref<IXSLProcessor> Processor = Template->createProcessor();
  Integer N = XSLTParameters ? XSLTParameters->getCount() : 0;
  // Parameters have to be in place before transform runs; the first one refused ends the call
  // before any output is written.
  for (Integer I = 0; I < N; ++I) {
    try {
      Processor->addParameter(XSLTParameters->getLocalNames(I), TyDOMVariant(XSLTParameters->getValues(I)),
                              XSLTParameters->getNamespaces(I));
    } catch (const std::exception& E) {
      return Fail(E);
    }
  }
  Processor->Set_input(TyDOMVariant(Ref<IyObject>(Source)));
  // The engine writes straight into the caller's stream. Whatever it wrote before a failure is not
  // taken back, so the output counts only when the method returns true.
  Processor->Set_output(TyDOMVariant(Ref<IyObject>(OutputStream)));
  try {
    if (!Processor->transform()) {
      // A false result comes without an exception and thus without a message or position, so a
      // general text is recorded against the stylesheet.
      XMLErrs = New<CyMSXMLErrs>(ProcessorInfo(),
                                 CyXMLError::Create_BBB(SheetURL, -1, -1, u"Unspecified error.", -1, nullptr, u""));
      XSLTMessages = nullptr;
      return false;
    }
  } catch (const std::exception& E) {
    return Fail(E);
  }
  return true;
}

bool CyMS6XSLTProcessor::Validate(const Ref<IyXMLInputData>& XSLTInputData, const Ref<IyXSLTParameters>& XSLTParameters,
                                  const Ref<IyXMLInputData>&, Ref<IyXMLErrs>& XMLErrs) {
  Ref<IyXMLErrs> Messages;
  // The sample input the caller passes is ignored. Since the stylesheet is really run, errors that
  // show up only during execution are reported too, not just those found when compiling.
  return TransformFromXMLInputData(XSLTInputData, XSLTParameters,
                                   New<CyXMLInputDataFromAnsiString>(AnsiString(MinimalDocument)),
                                   New<CyOutputStreamNIL>(), nullptr, false, XMLErrs, Messages);
}

bool CyMS6XSLTProcessor::CanValidate(const Ref<IyFiletype>& Filetype) {
  // Both tests are needed: the first accepts XML of every kind, the second narrows it to
  // stylesheets. A null file type gives false.
  return Filetype && Filetype->getID() == idXML && Filetype->getIDNamespace() == idnXSLTStylesheet;
}

Ref<IyXOMProcessor> CyMS6XSLTProcessor::OpenXOMProcessor() { return New<CyMS6XOMProcessor>(); }
