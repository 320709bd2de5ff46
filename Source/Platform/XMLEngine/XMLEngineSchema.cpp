// Schema caches and XSLT templates.
#include <libxml/schemasInternals.h>
#include <libxml/xmlschemas.h>
#include <libxml/xpathInternals.h>
#include <libxslt/functions.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/variables.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <set>
#include <sstream>
#include <string_view>
#include <thread>
#include <unordered_set>

#include "Platform/XMLEngine/XMLEngineDOM.h"
#include "System/ObjectCrusher_y.h"
#include "System/XYZ30_y.h"

namespace xmlengine {

namespace {

[[noreturn]] void XMLEngineSchemaRaiseEngine(StringView Message, HRESULT Code) {
  throw EXMLEngineError(String(Message), Code);
}

std::string DumpDoc(xmlDocPtr D) {
  xmlChar* Mem = nullptr;
  int Size = 0;
  xmlDocDumpMemoryEnc(D, &Mem, &Size, "UTF-8");
  std::string S(reinterpret_cast<const char*>(Mem), Mem ? static_cast<size_t>(Size) : 0);
  if (Mem) xmlFree(Mem);
  return S;
}

// A compiled schema with the documents it was compiled from.
struct TyCompiled {
  xmlDocPtr Doc = nullptr;
  xmlSchemaPtr Schema = nullptr;
  // The local names of the attributes that a declaration in a document of
  // the schema (an include or import too) may give an ID type: the library
  // registers such attributes with the validated tree, and a value given
  // twice is an error only its own walk over the tree reports. A superset:
  // names are compared without their namespace.
  std::set<std::string> IDAttributeNames;
  TyCompiled() = default;
  TyCompiled(const TyCompiled&) = delete;
  TyCompiled& operator=(const TyCompiled&) = delete;
  ~TyCompiled() {
    if (Schema) xmlSchemaFree(Schema);
    if (Doc) xmlFreeDoc(Doc);
  }
};

struct TySchemaEntry {
  String NamespaceURI;
  std::string URL;
  std::string Bytes;
  Ref<IXMLDOMNode> Document;
};

const xmlChar* const XSDNamespace = BAD_CAST "http://www.w3.org/2001/XMLSchema";

// The schema-language elements of a schema document, in document order.
std::vector<xmlNodePtr> SchemaElements(xmlDocPtr Doc) {
  std::vector<xmlNodePtr> Found, Pending;
  if (xmlNodePtr Root = xmlDocGetRootElement(Doc)) Pending.push_back(Root);
  while (!Pending.empty()) {
    xmlNodePtr N = Pending.back();
    Pending.pop_back();
    for (xmlNodePtr C = N->last; C; C = C->prev)
      if (C->type == XML_ELEMENT_NODE) Pending.push_back(C);
    if (N->ns && xmlStrEqual(N->ns->href, XSDNamespace)) Found.push_back(N);
  }
  return Found;
}

std::string NoNsProp(xmlNodePtr N, const char* Name) {
  xmlChar* V = xmlGetNoNsProp(N, BAD_CAST Name);
  std::string S = V ? reinterpret_cast<const char*>(V) : "";
  if (V) xmlFree(V);
  return S;
}

// Whether the component at N (its own attributes or those of the elements
// within it) names one of Types as its type, base, item type or a member
// type. Names are compared by their local part alone.
bool NamesTypeOf(xmlNodePtr N, const std::set<std::string>& Types) {
  static const char* const QNameAttributes[] = {"type", "base", "itemType", "memberTypes"};
  for (const char* Name : QNameAttributes) {
    std::istringstream Names{NoNsProp(N, Name)};
    for (std::string QName; Names >> QName;) {
      const size_t Colon = QName.find(':');
      if (Types.count(Colon == std::string::npos ? QName : QName.substr(Colon + 1))) return true;
    }
  }
  for (xmlNodePtr C = N->children; C; C = C->next)
    if (C->type == XML_ELEMENT_NODE && NamesTypeOf(C, Types)) return true;
  return false;
}

// The names of the attributes whose declarations in Docs may give them a
// type derived from xs:ID (by restriction, as a list's item or a union's
// member, at any depth): the types that name ID or such a type, until no
// more are found, then the attribute declarations that name one of them.
std::set<std::string> IDAttributeNames(const std::vector<xmlDocPtr>& Docs) {
  std::vector<xmlNodePtr> Elements;
  for (xmlDocPtr D : Docs) {
    const std::vector<xmlNodePtr> E = SchemaElements(D);
    Elements.insert(Elements.end(), E.begin(), E.end());
  }
  std::set<std::string> Types{"ID"};
  for (bool Grew = true; Grew;) {
    Grew = false;
    for (xmlNodePtr N : Elements) {
      if (!xmlStrEqual(N->name, BAD_CAST "simpleType") && !xmlStrEqual(N->name, BAD_CAST "complexType")) continue;
      const std::string Name = NoNsProp(N, "name");
      if (!Name.empty() && !Types.count(Name) && NamesTypeOf(N, Types)) Grew = Types.insert(Name).second;
    }
  }
  std::set<std::string> Names;
  for (xmlNodePtr N : Elements)
    if (xmlStrEqual(N->name, BAD_CAST "attribute") && NamesTypeOf(N, Types)) {
      const std::string Name = NoNsProp(N, "name");
      if (!Name.empty()) Names.insert(Name);
    }
  return Names;
}

// Compiles Text (a schema document with the URL URL8) while the entries'
// documents are served from memory. Raises EXMLEngineError with the first
// message when it does not compile.
std::unique_ptr<TyCompiled> Compile(const std::string& Text, const std::string& URL8,
                                    const std::vector<TySchemaEntry>& Entries) {
  TyPolicyScope Scope(TyXMLLoadPolicy{U16(URL8), String()}, true);
  for (const TySchemaEntry& E : Entries) Scope.Memory[E.URL] = E.Bytes;
  if (LineOfCrowdedStartTag(Text))
    XMLEngineSchemaRaiseEngine(U16(URL8) + u"\r\n" + CrowdedStartTagMessage(), XML_E_SCHEMA);
  TyErrorCollector Collector;
  std::vector<std::string> Served;
  Scope.Served = &Served;
  auto C = std::make_unique<TyCompiled>();
  C->Doc = xmlReadMemory(Text.data(), static_cast<int>(Text.size()), URL8.c_str(), nullptr,
                         XML_PARSE_NONET | XML_PARSE_NOENT);
  if (C->Doc) {
    xmlSchemaParserCtxtPtr P = xmlSchemaNewDocParserCtxt(C->Doc);
    xmlSchemaSetParserStructuredErrors(P, CollectError, &Collector);
    C->Schema = xmlSchemaParse(P);
    xmlSchemaFreeParserCtxt(P);
  }
  if (!C->Schema || Collector.HasErrors()) {
    String M = Collector.FirstMessage();
    XMLEngineSchemaRaiseEngine(M.empty() ? FormatText(u"The schema %s could not be compiled.\r\n", {U16(URL8)}) : M,
                               XML_E_SCHEMA);
  }
  Scope.Served = nullptr;
  // The documents the compile read (one that is no XML document, a DTD
  // say, is no schema document and adds nothing).
  std::vector<xmlDocPtr> Docs{C->Doc};
  {
    const TyErrorCollector Discarded;
    for (const std::string& T : Served)
      if (xmlDocPtr D =
              xmlReadMemory(T.data(), static_cast<int>(T.size()), nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_NOENT))
        Docs.push_back(D);
  }
  C->IDAttributeNames = IDAttributeNames(Docs);
  for (size_t I = 1; I < Docs.size(); ++I) xmlFreeDoc(Docs[I]);
  return C;
}

class CyEngineSchemaCache final : public CyObject, public virtual IXMLDOMSchemaCollection2 {
 public:
  void add(StringView NamespaceURI, const TyDOMVariant& Schema) override {
    if (DOMVariantIsNull(Schema)) {
      remove(NamespaceURI);
      return;
    }
    TySchemaEntry E;
    E.NamespaceURI = String(NamespaceURI);
    if (auto* U = std::get_if<String>(&Schema)) {
      E.URL = U8(*U);
      TyPolicyScope Scope(TyXMLLoadPolicy{*U, String()}, true);
      E.Bytes = ReadResource(E.URL);
      // The schema's document is made when get() first asks for it.
    } else if (auto* O = std::get_if<Ref<IyObject>>(&Schema); O && *O) {
      if (auto* Other = dynamic_cast<CyEngineSchemaCache*>(O->get())) {
        for (const TySchemaEntry& X : Other->_Entries) Put(X);
        return;
      }
      Ref<IXMLDOMNode> N = QueryOrRaise<IXMLDOMNode>(*O);
      CyEngineDocument* D = EngineDocumentOf(
          Ref<IyObject>(N->Get_nodeType() == NODE_DOCUMENT ? N : Ref<IXMLDOMNode>(N->Get_ownerDocument())));
      E.URL = U8(D->Get_url());
      E.Bytes = DumpDoc(D->XDoc());
      E.Document = N;
    } else {
      XMLEngineSchemaRaiseEngine(u"The schema is neither a document nor a URL.", XML_E_ARGUMENT);
    }
    if (E.URL.empty()) E.URL = "urn:x-schema-cache:" + std::to_string(++_Anonymous);
    // Each schema compiles alone first, so its errors are its own.
    std::unique_ptr<TyCompiled> C = Compile(E.Bytes, E.URL, {E});
    String Target = U16(C->Schema->targetNamespace);
    if (Target != E.NamespaceURI)
      XMLEngineSchemaRaiseEngine(
          FormatText(u"The target namespace '%s' of the schema %s differs from the namespace '%s' it is "
                     u"added for.\r\n",
                     {Target, U16(E.URL), E.NamespaceURI}),
          XML_E_SCHEMA);
    Put(E);
    // A cache of this one schema validates with the compile just made: the
    // same bytes, URL and documents would compile to the same schema again.
    if (_Entries.size() == 1) _Combined = std::move(C);
  }
  Ref<IXMLDOMNode> get(StringView NamespaceURI) override {
    for (TySchemaEntry& E : _Entries)
      if (E.NamespaceURI == NamespaceURI) {
        if (!E.Document) {
          const Ref<IXMLDOMDocument2> D = XMLEngine()->CreateDocument(false);
          D->loadXML(U16(E.Bytes));
          E.Document = D;
        }
        return E.Document;
      }
    return nullptr;
  }
  void remove(StringView NamespaceURI) override {
    std::erase_if(_Entries, [&](const TySchemaEntry& E) { return E.NamespaceURI == NamespaceURI; });
    _Combined.reset();
  }
  Integer Get_length() override { return static_cast<Integer>(_Entries.size()); }
  String Get_namespaceURI(Integer Index) override {
    if (Index < 0 || size_t(Index) >= _Entries.size())
      XMLEngineSchemaRaiseEngine(u"The index is outside the cache.", XML_E_ARGUMENT);
    return _Entries[Index].NamespaceURI;
  }
  void validate() override { Combined(); }
  bool Get_validateOnLoad() override { return _ValidateOnLoad; }
  void Set_validateOnLoad(bool V) override { _ValidateOnLoad = V; }

  // One schema that imports every schema of the cache.
  xmlSchemaPtr Combined() {
    if (_Combined) return _Combined->Schema;
    if (_Entries.empty()) XMLEngineSchemaRaiseEngine(u"The schema cache is empty.\r\n", XML_E_SCHEMA);
    if (_Entries.size() == 1) {
      _Combined = Compile(_Entries[0].Bytes, _Entries[0].URL, _Entries);
      return _Combined->Schema;
    }
    std::string W = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:x-schema-cache\">";
    for (const TySchemaEntry& E : _Entries) {
      xmlChar* NS = xmlEncodeSpecialChars(nullptr, reinterpret_cast<const xmlChar*>(U8(E.NamespaceURI).c_str()));
      xmlChar* L = xmlEncodeSpecialChars(nullptr, reinterpret_cast<const xmlChar*>(E.URL.c_str()));
      W += "<xs:import ";
      if (!E.NamespaceURI.empty()) W += "namespace=\"" + std::string(reinterpret_cast<char*>(NS)) + "\" ";
      W += "schemaLocation=\"" + std::string(reinterpret_cast<char*>(L)) + "\"/>";
      xmlFree(NS);
      xmlFree(L);
    }
    W += "</xs:schema>";
    _Combined = Compile(W, "urn:x-schema-cache:all", _Entries);
    return _Combined->Schema;
  }
  // The attribute names that may have an ID type (Combined first).
  const std::set<std::string>& IDAttributeNames() {
    Combined();
    return _Combined->IDAttributeNames;
  }

 private:
  void Put(const TySchemaEntry& E) {
    std::erase_if(_Entries, [&](const TySchemaEntry& X) { return X.NamespaceURI == E.NamespaceURI; });
    _Entries.push_back(E);
    _Combined.reset();
  }
  std::vector<TySchemaEntry> _Entries;
  std::unique_ptr<TyCompiled> _Combined;
  bool _ValidateOnLoad = true;
  int _Anonymous = 0;
};

class CyEngineXSLTemplate;

class CyEngineXSLProcessor final : public CyObject, public virtual IXSLProcessor {
 public:
  explicit CyEngineXSLProcessor(const Ref<IXSLTemplate>& T) : _Template(T) {}
  void Set_input(const TyDOMVariant& Input) override { _Input = Input; }
  TyDOMVariant Get_input() override { return _Input; }
  Ref<IXSLTemplate> Get_ownerTemplate() override { return _Template; }
  void addParameter(StringView BaseName, const TyDOMVariant& Parameter, StringView NamespaceURI) override {
    // A parameter in a namespace goes to the library by its Clark name.
    std::string Name = NamespaceURI.empty() ? U8(BaseName) : "{" + U8(NamespaceURI) + "}" + U8(BaseName);
    _Params.emplace_back(std::move(Name), U8(DOMVariantToStr(Parameter)));
  }
  bool transform() override;
  TyDOMVariant Get_output() override { return _Output; }
  void Set_output(const TyDOMVariant& Output) override {
    auto* O = std::get_if<Ref<IyObject>>(&Output);
    _OutputStream = O ? Query<IyOutputStream>(*O) : nullptr;
    if (O && *O && !_OutputStream) XMLEngineSchemaRaiseEngine(u"The output is not a stream.", XML_E_ARGUMENT);
  }

 private:
  Ref<IXSLTemplate> _Template;
  TyDOMVariant _Input;
  std::vector<std::pair<std::string, std::string>> _Params;
  TyDOMVariant _Output;
  Ref<IyOutputStream> _OutputStream;
};

class CyEngineXSLTemplate final : public CyObject, public virtual IXSLTemplate {
 public:
  ~CyEngineXSLTemplate() noexcept override {
    if (_Sheet) xsltFreeStylesheet(_Sheet);
  }
  void _Set_stylesheet(const Ref<IXMLDOMNode>& Stylesheet) override {
    if (!Stylesheet) XMLEngineSchemaRaiseEngine(u"The stylesheet is missing.", XML_E_ARGUMENT);
    Ref<IXMLDOMNode> DocNode =
        Stylesheet->Get_nodeType() == NODE_DOCUMENT ? Stylesheet : Ref<IXMLDOMNode>(Stylesheet->Get_ownerDocument());
    CyEngineDocument* D = EngineDocumentOf(Ref<IyObject>(DocNode));
    xmlDocPtr Copy;
    if (Stylesheet->Get_nodeType() == NODE_DOCUMENT) {
      Copy = xmlCopyDoc(D->XDoc(), 1);
    } else {
      Copy = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
      xmlDocSetRootElement(Copy, xmlDocCopyNode(NodeOf(Stylesheet), Copy, 1));
    }
    std::string URL = U8(D->Get_url());
    if (!URL.empty()) {
      if (Copy->URL) xmlFree(const_cast<xmlChar*>(Copy->URL));
      Copy->URL = xmlStrdup(reinterpret_cast<const xmlChar*>(URL.c_str()));
    }
    TyPolicyScope Scope(TyXMLLoadPolicy{D->Get_url(), String()}, true);
    TyErrorCollector Collector;
    xsltStylesheetPtr S = xsltParseStylesheetDoc(Copy);
    if (!S || S->errors > 0 || Collector.HasErrors()) {
      if (S) xsltFreeStylesheet(S);
      else xmlFreeDoc(Copy);
      RaiseFirstError(Collector, XML_E_XSLT, u"The stylesheet could not be compiled.\r\n");
    }
    if (_Sheet) xsltFreeStylesheet(_Sheet);
    _Sheet = S;
    _Node = Stylesheet;
    _URL = D->Get_url();
  }
  Ref<IXMLDOMNode> Get_stylesheet() override { return _Node; }
  Ref<IXSLProcessor> createProcessor() override {
    if (!_Sheet) XMLEngineSchemaRaiseEngine(u"The template has no stylesheet.", XML_E_ARGUMENT);
    return New<CyEngineXSLProcessor>(Ref<IXSLTemplate>(this));
  }
  xsltStylesheetPtr _Sheet = nullptr;
  Ref<IXMLDOMNode> _Node;
  String _URL;
};

// The transformation's function lookup: the library's own, which notes in
// the collector of the thread the function it did not find (its name as
// the calling instruction writes it, the instruction's stylesheet and line).
xmlXPathFunction LookupNotingUnknown(void* Data, const xmlChar* Name, const xmlChar* URI) {
  auto* Ctxt = static_cast<xsltTransformContextPtr>(Data);
  xmlXPathFunction F = xsltXPathFunctionLookup(Ctxt->xpathCtxt, Name, URI);
  if (!F && Ctxt->xpathCtxt->funcHash)
    F = reinterpret_cast<xmlXPathFunction>(xmlHashLookup2(Ctxt->xpathCtxt->funcHash, Name, URI));
  TyErrorCollector* C = TyErrorCollector::Current();
  if (!C) return F;
  TyErrorCollector::TyUnknownFunction& U = C->UnknownFunction;
  U = {};
  if (F || !Name) return F;
  const xmlNodePtr Inst = Ctxt->inst;
  U.QName = U16(Name);
  if (URI) {
    U.Namespace = U16(URI);
    if (xmlNsPtr Ns = Inst && Inst->doc ? xmlSearchNsByHref(Inst->doc, Inst, URI) : nullptr; Ns && Ns->prefix)
      U.QName = U16(Ns->prefix) + u":" + U.QName;
  }
  if (Inst && Inst->doc && Inst->doc->URL) U.URL = U16(Inst->doc->URL);
  if (Inst) U.Line = static_cast<Integer>(xmlGetLineNo(Inst));
  return F;
}

void TransformError(void* UserData, const char* Format, ...) {
  auto* C = static_cast<TyErrorCollector*>(UserData);
  if (!C) return;
  char Buf[2048];
  va_list Args;
  va_start(Args, Format);
  vsnprintf(Buf, sizeof Buf, Format, Args);
  va_end(Args);
  String M = U16(std::string(Buf));
  while (!M.empty() && (M.back() == u'\n' || M.back() == u' ')) M.pop_back();
  if (M.empty()) return;
  // The library reports one message in several calls: join them.
  if (!C->Errors.empty() && C->Errors.back().Code == XML_E_XSLT && !C->Errors.back().Reason.ends_with(u"\r\n"))
    C->Errors.back().Reason += u" " + M;
  else {
    TyEngineError E;
    E.Reason = M;
    E.Code = XML_E_XSLT;
    TakeStylesheetPlace(E);
    C->Errors.push_back(E);
  }
}

bool CyEngineXSLProcessor::transform() {
  auto* T = dynamic_cast<CyEngineXSLTemplate*>(_Template.get());
  auto* O = std::get_if<Ref<IyObject>>(&_Input);
  if (!O || !*O) XMLEngineSchemaRaiseEngine(u"The processor has no input.", XML_E_ARGUMENT);
  Ref<IXMLDOMNode> In = QueryOrRaise<IXMLDOMNode>(*O);
  xmlDocPtr Src;
  xmlDocPtr Temp = nullptr;
  CyEngineDocument* D;
  if (In->Get_nodeType() == NODE_DOCUMENT) {
    D = EngineDocumentOf(Ref<IyObject>(In));
    Src = D->XDoc();
  } else {
    D = EngineDocumentOf(Ref<IyObject>(In->Get_ownerDocument()));
    Temp = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    xmlDocSetRootElement(Temp, xmlDocCopyNode(NodeOf(In), Temp, 1));
    Src = Temp;
  }
  std::vector<const char*> Params;
  for (auto& [N, V] : _Params) {
    Params.push_back(N.c_str());
    Params.push_back(V.c_str());
  }
  Params.push_back(nullptr);
  TyPolicyScope Scope(TyXMLLoadPolicy{T->_URL, String()}, true);
  TyErrorCollector Collector;
  xsltSecurityPrefsPtr Sec = xsltNewSecurityPrefs();
  xsltSetSecurityPrefs(Sec, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
  xsltSetSecurityPrefs(Sec, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
  xsltSetSecurityPrefs(Sec, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
  xsltTransformContextPtr Ctxt = xsltNewTransformContext(T->_Sheet, Src);
  xsltSetCtxtSecurityPrefs(Sec, Ctxt);
  xsltSetTransformErrorFunc(Ctxt, &Collector, TransformError);
  xmlXPathRegisterFuncLookup(Ctxt->xpathCtxt, LookupNotingUnknown, Ctxt);
  xsltQuoteUserParams(Ctxt, Params.data());
  xmlDocPtr Res = xsltApplyStylesheetUser(T->_Sheet, Src, nullptr, nullptr, nullptr, Ctxt);
  bool Failed = !Res || Ctxt->state == XSLT_STATE_ERROR || Ctxt->state == XSLT_STATE_STOPPED;
  String Out;
  std::string Bytes;
  if (Res && !Failed) {
    xmlChar* Mem = nullptr;
    int Size = 0;
    xsltSaveResultToString(&Mem, &Size, Res, T->_Sheet);
    if (Mem) {
      Bytes.assign(reinterpret_cast<const char*>(Mem), static_cast<size_t>(Size));
      xmlFree(Mem);
    }
    // A stream receives the bytes in the stylesheet's output encoding; the
    // text form is read as UTF-8.
    if (!_OutputStream) Out = U16(Bytes);
  }
  if (Res) xmlFreeDoc(Res);
  xsltFreeTransformContext(Ctxt);
  xsltFreeSecurityPrefs(Sec);
  if (Temp) xmlFreeDoc(Temp);
  if (Failed) {
    RaiseFirstError(Collector, XML_E_XSLT, u"The transformation failed.\r\n");
  }
  if (_OutputStream) {
    if (!Bytes.empty()) _OutputStream->Write(Bytes.data(), static_cast<Int64>(Bytes.size()));
    _Output = TyDOMVariant(Ref<IyObject>(_OutputStream));
  } else {
    _Output = Out;
  }
  return true;
}

}  // namespace

namespace {

// The elements validated between two looks at the stop poll (the walk) or
// two questions to the run registry (the look for repeated IDs): some tens
// of microseconds of validation, so a stopped run leaves well within the
// time the editor takes to copy one block of its text.
constexpr int ElementsPerStopCheck = 16;

// An attribute's value as the validator's event handler expects it: the
// handler turns every "&#38;" back into "&", so each "&" is written so. A
// value of one text node without "&" (nearly every value) is answered in
// place; any other is written into Out and answered as nil.
std::pair<const xmlChar*, const xmlChar*> EventAttributeValue(xmlAttrPtr A, std::string& Out) {
  const bool OneText = A->children && !A->children->next && A->children->type == XML_TEXT_NODE;
  if (OneText && A->children->content) {
    // One pass finds the end and any "&".
    const xmlChar* V = A->children->content;
    const char* Stop = strchrnul(reinterpret_cast<const char*>(V), '&');
    if (!*Stop) return {V, reinterpret_cast<const xmlChar*>(Stop)};
  }
  Out.clear();
  xmlChar* Copy = OneText ? nullptr : xmlNodeListGetString(A->doc, A->children, 1);
  const xmlChar* V = OneText ? A->children->content : Copy;
  for (const xmlChar* C = V; C && *C; ++C)
    if (*C == '&') Out += "&#38;";
    else Out += static_cast<char>(*C);
  if (Copy) xmlFree(Copy);
  return {nullptr, nullptr};
}

// Feeds a parsed tree to a schema validator as the events of a parse, so
// that the walk can ask between elements whether the worker's run was
// stopped (the library's own walk over a tree cannot be interrupted).
// Every error names the element the walk is at through the validated-node
// scope: for an attribute, a start tag, a text or the content's end, the
// element whose node the tree's validation would have named. A walk given a
// quit flag asks it instead of the run registry (a thread of no runner).
class TyValidationWalk {
 public:
  TyValidationWalk(xmlSAXHandlerPtr Sax, void* Ctx, const std::atomic<bool>* Quit = nullptr)
      : _Sax(Sax), _Ctx(Ctx), _Quit(Quit) {}
  // False when the run was stopped before the walk ended.
  bool Walk(xmlNodePtr First) { return WalkUntil(First, nullptr); }
  // The siblings from First up to (not including) Until.
  bool WalkUntil(xmlNodePtr First, xmlNodePtr Until) {
    for (xmlNodePtr N = First; N && N != Until;) {
      if (!Visit(N)) return false;
      N = N->next;
    }
    return true;
  }
  // The events of an element's start tag (false: stopped), and of its end.
  bool Start(xmlNodePtr N) {
    if (--_UntilCheck <= 0) {
      _UntilCheck = ElementsPerStopCheck;
      if (_Quit ? _Quit->load(std::memory_order_relaxed) : _Poll.Stopped()) return false;
    }
    // The start tag's arrays are the walk's own, kept from element to
    // element: the handler has copied what it keeps before the children
    // are walked.
    _Ns.clear();
    for (xmlNsPtr D = N->nsDef; D; D = D->next) {
      _Ns.push_back(D->prefix);
      _Ns.push_back(D->href);
    }
    // One pass over the attributes. A value written out lives in _Values,
    // which may grow (and move its strings) until every one is taken: its
    // place is left nil and filled in after the pass.
    size_t Count = 0;
    bool Written = false;
    _Attributes.clear();
    for (xmlAttrPtr A = N->properties; A; A = A->next, ++Count) {
      if (_Values.size() == Count) _Values.emplace_back();
      const auto [V, End] = EventAttributeValue(A, _Values[Count]);
      Written |= !V;
      _Attributes.insert(_Attributes.end(),
                         {A->name, A->ns ? A->ns->prefix : nullptr, A->ns ? A->ns->href : nullptr, V, End});
    }
    for (size_t I = 0; Written && I < Count; ++I)
      if (!_Attributes[5 * I + 3]) {
        const auto* V = reinterpret_cast<const xmlChar*>(_Values[I].data());
        _Attributes[5 * I + 3] = V;
        _Attributes[5 * I + 4] = V + _Values[I].size();
      }
    _Node.Set(N);
    _Sax->startElementNs(_Ctx, N->name, N->ns ? N->ns->prefix : nullptr, N->ns ? N->ns->href : nullptr,
                         static_cast<int>(_Ns.size() / 2), _Ns.data(), static_cast<int>(Count), 0, _Attributes.data());
    return true;
  }
  void End(xmlNodePtr N) {
    _Node.Set(N);
    _Sax->endElementNs(_Ctx, N->name, N->ns ? N->ns->prefix : nullptr, N->ns ? N->ns->href : nullptr);
  }

 private:
  bool Visit(xmlNodePtr N) {
    switch (N->type) {
      case XML_ELEMENT_NODE:
        if (!Start(N) || !Walk(N->children)) return false;
        End(N);
        return true;
      case XML_TEXT_NODE:
        // Character content is the element's that holds it (also after a
        // child of that element).
        _Node.Set(N->parent);
        if (_Sax->characters && N->content)
          _Sax->characters(_Ctx, N->content, static_cast<int>(std::strlen(reinterpret_cast<const char*>(N->content))));
        return true;
      case XML_CDATA_SECTION_NODE:
        _Node.Set(N->parent);
        if (_Sax->cdataBlock && N->content)
          _Sax->cdataBlock(_Ctx, N->content, static_cast<int>(std::strlen(reinterpret_cast<const char*>(N->content))));
        return true;
      case XML_ENTITY_REF_NODE:
        // Content an API put into the tree: its replacement text counts.
        return Walk(N->children && N->children->type == XML_ENTITY_DECL ? N->children->children : nullptr);
      default:
        return true;
    }
  }

  xmlSAXHandlerPtr _Sax;
  void* _Ctx;
  const std::atomic<bool>* _Quit;
  TyValidatedNodeScope _Node;
  int _UntilCheck = ElementsPerStopCheck;
  TyRunStopPoll _Poll;
  std::vector<const xmlChar*> _Ns, _Attributes;
  std::vector<std::string> _Values;
};

}  // namespace

// Whether two attributes of Doc that may be IDs (by their name in Names, or
// registered as IDs by the parse already) have one value, leading and
// trailing white space aside (as the library registers it). Stopped, with
// the answer false, when the worker's run was stopped meanwhile.
bool MayRepeatAnID(xmlDocPtr Doc, const std::set<std::string>& Names, bool& Stopped) {
  std::unordered_set<std::string> Values;
  int UntilCheck = ElementsPerStopCheck;
  std::vector<xmlNodePtr> Pending;
  if (xmlNodePtr Root = xmlDocGetRootElement(Doc)) Pending.push_back(Root);
  while (!Pending.empty()) {
    xmlNodePtr N = Pending.back();
    Pending.pop_back();
    if (--UntilCheck <= 0) {
      UntilCheck = ElementsPerStopCheck;
      if (RunStopped()) {
        Stopped = true;
        return false;
      }
    }
    for (xmlAttrPtr A = N->properties; A; A = A->next) {
      if (A->atype != XML_ATTRIBUTE_ID && !Names.count(reinterpret_cast<const char*>(A->name))) continue;
      xmlChar* V = xmlNodeListGetString(Doc, A->children, 1);
      std::string_view Value = V ? reinterpret_cast<const char*>(V) : "";
      const size_t First = Value.find_first_not_of(" \t\r\n");
      Value = First == std::string_view::npos ? std::string_view() : Value.substr(First);
      Value = Value.substr(0, Value.find_last_not_of(" \t\r\n") + 1);
      const bool Repeated = !Values.emplace(Value).second;
      if (V) xmlFree(V);
      if (Repeated) return true;
    }
    for (xmlNodePtr C = N->children; C; C = C->next)
      if (C->type == XML_ELEMENT_NODE) Pending.push_back(C);
  }
  return false;
}

void ValidateAgainstCache(const Ref<IyObject>& Cache, xmlDocPtr Doc) {
  auto* C = dynamic_cast<CyEngineSchemaCache*>(Cache.get());
  if (!C) XMLEngineSchemaRaiseEngine(u"The schemas are not a schema cache of this XML engine.", XML_E_ARGUMENT);
  // An empty cache has nothing to check the document against.
  if (C->Get_length() == 0) return;
  xmlSchemaPtr S = C->Combined();
  xmlSchemaValidCtxtPtr V = xmlSchemaNewValidCtxt(S);
  xmlSchemaSetValidStructuredErrors(V, CollectError, TyErrorCollector::Current());
  bool Stopped = false;
  {
    // The schemas are compiled: validating reads nothing by the URL.
    const TyHiddenDocumentURL Hidden(Doc);
    // A worker's run may be stopped by an edit at any moment: the tree is
    // validated as a stream of events, which ends at the next check. That
    // mode gives the library no attribute nodes, so it registers no ID and
    // misses a duplicate one. Where the schema may give attributes an ID
    // type, a stoppable look over the tree first finds whether two of them
    // could share a value; only then is the tree validated by the library's
    // own walk, which a stop ends only before it begins.
    const bool Worker = OnRunnerWorker();
    bool WholeTree = !Worker;
    if (Worker && !C->IDAttributeNames().empty()) WholeTree = MayRepeatAnID(Doc, C->IDAttributeNames(), Stopped);
    if (Stopped) {
    } else if (WholeTree) {
      Stopped = Worker && RunStopped();
      if (!Stopped) xmlSchemaValidateDoc(V, Doc);
    } else {
      xmlSAXHandlerPtr Sax = nullptr;
      void* Ctx = nullptr;
      xmlSchemaSAXPlugPtr Plug = xmlSchemaSAXPlug(V, &Sax, &Ctx);
      if (!Plug) {
        xmlSchemaFreeValidCtxt(V);
        XMLEngineSchemaRaiseEngine(u"Out of memory.", XML_E_SCHEMA);
      }
      Stopped = !TyValidationWalk(Sax, Ctx).Walk(xmlDocGetRootElement(Doc));
      xmlSchemaSAXUnplug(Plug);
    }
  }
  xmlSchemaFreeValidCtxt(V);
  if (Stopped) throw CyXYZ30StoppedException();
}

struct TyValidationFollower::TyState {
  xmlSchemaPtr Schema = nullptr;
  // The elements handed over, in the order of their tags: a node's address,
  // with its lowest bit set for an end tag. The parse waits when the ring is
  // full; the validation, when it has caught up.
  static constexpr size_t RingSize = size_t(1) << 14;
  std::unique_ptr<uintptr_t[]> Ring = std::make_unique<uintptr_t[]>(RingSize);
  // The parsing thread's: the elements written, and Read as last seen.
  // Each thread's counters lie on cache lines of their own: a line that
  // one thread writes for every element and the other reads passes between
  // their processors' caches each time.
  alignas(64) size_t Written = 0;
  size_t ReadSeen = 0;
  TyRunStopPoll Poll;
  // Whether the root element came (the validation began or was declined).
  bool Began = false, Decided = false;
  std::thread Thread;
  // Written, published in steps; the elements the validation took.
  alignas(64) std::atomic<size_t> Published{0};
  alignas(64) std::atomic<size_t> Read{0};
  alignas(64) std::atomic<bool> Ended{false}, Quit{false}, Done{false};
  // The validating thread's ID (0 until it runs).
  std::atomic<TyXYZ30ThreadID> ThreadID{0};
  // The validating thread's outcome, read after it was joined.
  bool Lost = false, Stopped = false;
  std::exception_ptr Failure;
  std::vector<xmlError> Errors;
  // Of each error's element, the siblings before it its path counts
  // (-1: no element), through Memo.
  std::vector<int> Befores;
  TyNodePathMemo Memo;
  ~TyState() {
    for (xmlError& E : Errors) xmlResetError(&E);
  }
};

namespace {
// The elements between two publications of the parse's progress.
constexpr size_t ElementsPerPublication = 64;
// The pause of a thread that waits for the other.
constexpr auto FollowerPause = std::chrono::microseconds(20);

// The validating thread: feeds the elements handed over to the validator,
// with the nodes before each (texts, and elements the parse made without
// handing them over) and the rest of each element's content at its end.
void FollowParse(TyValidationFollower::TyState& S) {
  using TyState = TyValidationFollower::TyState;
  S.ThreadID.store(CyXYZ30::CurrentThreadID(), std::memory_order_release);
  xmlSchemaValidCtxtPtr V = nullptr;
  xmlSchemaSAXPlugPtr Plug = nullptr;
  try {
    V = xmlSchemaNewValidCtxt(S.Schema);
    if (!V) throw std::bad_alloc();
    // An error is kept as the library gives it, with the element the
    // validation was at; it is named after the end, from the whole tree.
    xmlSchemaSetValidStructuredErrors(
        V,
        [](void* Data, xmlErrorPtr E) {
          if (!E || E->level == XML_ERR_NONE) return;
          xmlError Copy{};
          if (xmlCopyError(E, &Copy) != 0) return;
          if (!Copy.node && Copy.domain == XML_FROM_SCHEMASV) Copy.node = TyValidatedNodeScope::Current();
          Copy.ctxt = nullptr;
          auto* S = static_cast<TyState*>(Data);
          // Nothing may leave through the library: an error that cannot be
          // kept sends the tree to the validation after the parse.
          try {
            S->Errors.push_back(Copy);
          } catch (...) {
            xmlResetError(&Copy);
            S->Lost = true;
            return;
          }
          // The element's place among its siblings is counted now: they
          // were just validated, so they are in the processor's cache
          // (after the parse, counting them again reads most of a large
          // tree from memory). Only siblings before it are read, which
          // the parse has finished.
          const auto N = static_cast<xmlNodePtr>(Copy.node);
          try {
            S->Befores.push_back(N && N->type == XML_ELEMENT_NODE ? CountSameStepBefore(N, S->Memo) : -1);
          } catch (...) {
            S->Lost = true;
          }
        },
        &S);
    xmlSAXHandlerPtr Sax = nullptr;
    void* Ctx = nullptr;
    Plug = xmlSchemaSAXPlug(V, &Sax, &Ctx);
    if (!Plug) throw std::bad_alloc();
    TyValidationWalk W(Sax, Ctx, &S.Quit);
    // The open elements, each with its last child walked (nil: none yet).
    struct TyOpen {
      xmlNodePtr Node, Last;
    };
    std::vector<TyOpen> Open;
    bool RootSeen = false;
    size_t R = 0;
    for (bool Going = true; Going;) {
      const size_t P = S.Published.load(std::memory_order_acquire);
      if (R == P) {
        if (S.Quit.load(std::memory_order_relaxed)) {
          S.Stopped = true;
          break;
        }
        if (S.Ended.load(std::memory_order_acquire)) {
          if (R == S.Published.load(std::memory_order_acquire)) break;
          continue;
        }
        std::this_thread::sleep_for(FollowerPause);
        continue;
      }
      for (; R < P; ++R) {
        const uintptr_t E = S.Ring[R & (TyState::RingSize - 1)];
        const auto N = reinterpret_cast<xmlNodePtr>(E & ~uintptr_t(1));
        bool Ok = true;
        if (E & 1) {
          if (Open.empty() || Open.back().Node != N) {
            S.Lost = true;
          } else {
            Ok = W.Walk(Open.back().Last ? Open.back().Last->next : N->children);
            if (Ok) W.End(N);
            Open.pop_back();
          }
        } else if (Open.empty() ? RootSeen : N->parent != Open.back().Node) {
          S.Lost = true;
        } else {
          if (!Open.empty()) {
            TyOpen& Up = Open.back();
            Ok = W.WalkUntil(Up.Last ? Up.Last->next : Up.Node->children, N);
            Up.Last = N;
          }
          RootSeen = true;
          Ok = Ok && W.Start(N);
          Open.push_back({N, nullptr});
        }
        if (!Ok) S.Stopped = true;
        if (S.Lost || S.Stopped) {
          Going = false;
          break;
        }
      }
      S.Read.store(R, std::memory_order_release);
    }
    // A parse that ended well-formed closed every element it began.
    if (!S.Stopped && !S.Lost && (!RootSeen || !Open.empty()) && !S.Quit.load(std::memory_order_relaxed)) S.Lost = true;
  } catch (...) {
    S.Failure = std::current_exception();
  }
  if (Plug) xmlSchemaSAXUnplug(Plug);
  if (V) xmlSchemaFreeValidCtxt(V);
  S.Done.store(true, std::memory_order_release);
}

// Ends the validation at its next element. It leaves at the priority of
// the thread that ends it: a stopped worker leaves at the stopping thread's
// (the main thread's), which a validating thread at the worker's own low
// priority would have to wait for behind the main thread's work.
void Quit(TyValidationFollower::TyState& S) {
  S.Quit.store(true, std::memory_order_relaxed);
  // A thread that has ended may have given its ID to another.
  const TyXYZ30ThreadID Follower = S.ThreadID.load(std::memory_order_acquire);
  if (Follower != 0 && !S.Done.load(std::memory_order_acquire)) CyXYZ30::RaiseToCallersPriority(Follower);
}

void Hand(TyValidationFollower::TyState& S, uintptr_t E) {
  using TyState = TyValidationFollower::TyState;
  if (S.Written - S.ReadSeen >= TyState::RingSize) {
    S.Published.store(S.Written, std::memory_order_release);
    for (;;) {
      S.ReadSeen = S.Read.load(std::memory_order_acquire);
      if (S.Written - S.ReadSeen < TyState::RingSize) break;
      // A validation that ended reads no more; a stopped run's parse
      // leaves at its next look at the registry.
      if (S.Done.load(std::memory_order_acquire) || S.Quit.load(std::memory_order_relaxed)) return;
      if (S.Poll.Stopped()) {
        Quit(S);
        return;
      }
      std::this_thread::sleep_for(FollowerPause);
    }
  }
  S.Ring[S.Written & (TyState::RingSize - 1)] = E;
  if (++S.Written % ElementsPerPublication == 0) S.Published.store(S.Written, std::memory_order_release);
}
}  // namespace

TyValidationFollower::TyValidationFollower(std::unique_ptr<TyState> State) : _State(std::move(State)) {}

TyValidationFollower::~TyValidationFollower() { Abandon(); }

bool MayRunOnOneProcessorOnly() {
  cpu_set_t Set;
  CPU_ZERO(&Set);
  // A set larger than the fixed one (more than 1,024 processors) is many.
  return sched_getaffinity(0, sizeof(Set), &Set) == 0 && CPU_COUNT(&Set) < 2;
}

std::unique_ptr<TyValidationFollower> TyValidationFollower::For(const Ref<IyObject>& Cache) {
  auto* C = dynamic_cast<CyEngineSchemaCache*>(Cache.get());
  if (!C || C->Get_length() == 0 || !OnRunnerWorker() || MayRunOnOneProcessorOnly()) return nullptr;
  auto S = std::make_unique<TyState>();
  try {
    if (!C->IDAttributeNames().empty()) return nullptr;
    S->Schema = C->Combined();
  } catch (const EXMLEngineError&) {
    return nullptr;
  }
  return std::unique_ptr<TyValidationFollower>(new TyValidationFollower(std::move(S)));
}

void TyValidationFollower::Started(xmlNodePtr N) {
  TyState& S = *_State;
  if (!S.Began) {
    // The root element of a document without a DTD begins the validation;
    // nothing else does.
    if (S.Decided) return;
    const xmlDocPtr D = N->doc;
    S.Decided = true;
    if (!D || D->intSubset || D->extSubset || N->parent != reinterpret_cast<xmlNodePtr>(D)) return;
    try {
      S.Thread = std::thread(FollowParse, std::ref(S));
    } catch (const std::system_error&) {
      return;
    }
    S.Began = true;
  }
  Hand(S, reinterpret_cast<uintptr_t>(N));
}

void TyValidationFollower::Ended(xmlNodePtr N) {
  if (_State->Began) Hand(*_State, reinterpret_cast<uintptr_t>(N) | 1);
}

void TyValidationFollower::EndOfElements() {
  TyState& S = *_State;
  if (!S.Began) return;
  S.Published.store(S.Written, std::memory_order_release);
  S.Ended.store(true, std::memory_order_release);
}

void TyValidationFollower::Abandon() {
  TyState& S = *_State;
  if (!S.Thread.joinable()) return;
  Quit(S);
  S.Ended.store(true, std::memory_order_release);
  S.Thread.join();
}

bool TyValidationFollower::Finish(xmlDocPtr Doc) {
  TyState& S = *_State;
  if (!S.Began || !S.Thread.joinable()) return false;
  EndOfElements();
  // The validation ends shortly after the parse; an edit meanwhile ends it
  // at its next element.
  TyRunStopPoll Poll;
  while (!S.Done.load(std::memory_order_acquire)) {
    if (!S.Quit.load(std::memory_order_relaxed) && Poll.Stopped()) Quit(S);
    std::this_thread::sleep_for(FollowerPause);
  }
  S.Thread.join();
  if (S.Failure) std::rethrow_exception(S.Failure);
  if (S.Stopped) throw CyXYZ30StoppedException();
  if (S.Lost) return false;
  const TyHiddenDocumentURL Hidden(Doc);
  TyErrorCollector* Collector = TyErrorCollector::Current();
  for (size_t I = 0; I < S.Errors.size(); ++I) {
    if (Collector && S.Befores[I] >= 0) {
      Collector->PathMemo.Counted = static_cast<xmlNodePtr>(S.Errors[I].node);
      Collector->PathMemo.CountedBefore = S.Befores[I];
    }
    CollectError(Collector, &S.Errors[I]);
  }
  if (Collector) Collector->PathMemo.Counted = nullptr;
  return true;
}

Ref<IXMLDOMSchemaCollection2> NewSchemaCache() { return New<CyEngineSchemaCache>(); }
Ref<IXSLTemplate> NewXSLTemplate() { return New<CyEngineXSLTemplate>(); }

}  // namespace xmlengine
