#include "Platform/XMLEngine/XMLEngineCore.h"

#include <libxml/catalog.h>
#include <libxml/entities.h>
#include <libxml/parserInternals.h>
#include <libxml/SAX2.h>
#include <libxml/xmlIO.h>
#include <libxslt/documents.h>
#include <libxslt/xsltconfig.h>
#include <libxslt/xsltutils.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "IO/FileSystem_y.h"
#include "IO/URL_y.h"
#include "IO/URLSyntax_y.h"
#include "Platform/XMLEngine/XMLEngine.h"
#include "System/ObjectCrusher_y.h"
#include "System/UserInterfaceHost_y.h"
#include "System/Utf_y.h"
#include "System/XYZ30_y.h"
#include "XML/InternetProtocol_y.h"
#include "XML/Resolver_y.h"

namespace xmlengine {

std::string U8(StringView S) { return CharToUTF8Lenient(S); }
// The library hands out well-formed UTF-8: decoded here in one pass; a
// sequence that is not well-formed goes to the lenient codec.
String U16(std::string_view S) {
  String R(S.size(), u'\0');
  size_t O = 0;
  const auto* P = reinterpret_cast<const unsigned char*>(S.data());
  const auto* E = P + S.size();
  auto Cont = [&](size_t K) {
    if (size_t(E - P) <= K) return false;
    for (size_t J = 1; J <= K; ++J)
      if ((P[J] & 0xC0) != 0x80) return false;
    return true;
  };
  while (P < E) {
    unsigned C = *P;
    if (C < 0x80) {
      R[O++] = Char(C);
      ++P;
    } else if (C >= 0xC2 && C < 0xE0 && Cont(1)) {
      R[O++] = Char(((C & 0x1F) << 6) | (P[1] & 0x3F));
      P += 2;
    } else if (C >= 0xE0 && C < 0xF0 && Cont(2)) {
      unsigned V = ((C & 0x0F) << 12) | ((P[1] & 0x3F) << 6) | (P[2] & 0x3F);
      if (V < 0x800 || (V >= 0xD800 && V < 0xE000)) return UTF8ToCharLenient(S);
      R[O++] = Char(V);
      P += 3;
    } else if (C >= 0xF0 && C < 0xF5 && Cont(3)) {
      unsigned V = ((C & 0x07) << 18) | ((P[1] & 0x3F) << 12) | ((P[2] & 0x3F) << 6) | (P[3] & 0x3F);
      if (V < 0x10000 || V > 0x10FFFF) return UTF8ToCharLenient(S);
      V -= 0x10000;
      R[O++] = Char(0xD800 + (V >> 10));
      R[O++] = Char(0xDC00 + (V & 0x3FF));
      P += 4;
    } else {
      return UTF8ToCharLenient(S);
    }
  }
  R.resize(O);
  return R;
}
String U16(const xmlChar* S) { return S ? U16(std::string_view(reinterpret_cast<const char*>(S))) : String(); }
String U16(const std::string& S) { return U16(std::string_view(S)); }

namespace {
thread_local TyErrorCollector* GCollector = nullptr;
thread_local TyPolicyScope* GPolicy = nullptr;
thread_local TyHiddenDocumentURL* GHiddenURL = nullptr;
thread_local TyValidatedNodeScope* GValidatedNode = nullptr;
}  // namespace

TyValidatedNodeScope::TyValidatedNodeScope() : _Outer(GValidatedNode) { GValidatedNode = this; }
TyValidatedNodeScope::~TyValidatedNodeScope() { GValidatedNode = _Outer; }
xmlNodePtr TyValidatedNodeScope::Current() { return GValidatedNode ? GValidatedNode->_Node : nullptr; }

bool RunStopped() {
  try {
    CyXYZ30::Check_HACK_NO_THREAD_CHECK_ONLY_RESOLVER_();
    return false;
  } catch (const CyXYZ30StoppedException&) {
    return true;
  }
}

namespace {
class TyTreeToFree final : public TxObject {
 public:
  explicit TyTreeToFree(xmlDocPtr Doc) : _Doc(Doc) {}
  ~TyTreeToFree() override { xmlFreeDoc(_Doc); }

 private:
  xmlDocPtr _Doc;
};

// A tree reaching this line (its last node's) is freed at once aside; a
// smaller one waits for the object crusher, which frees many together.
constexpr long LargeTreeLines = 10000;
}  // namespace

void FreeTreeLater(xmlDocPtr Doc) {
  if (!Doc) return;
  xmlNodePtr Last = reinterpret_cast<xmlNodePtr>(Doc);
  while (Last->last) Last = Last->last;
  if (Last->type != XML_DOCUMENT_NODE && xmlGetLineNo(Last) >= LargeTreeLines) ReleaseAside([Doc] { xmlFreeDoc(Doc); });
  else ObjectCrusher()->CrushLater(New<TyTreeToFree>(Doc));
}

bool OnRunnerWorker() { return !IsProcessMainThread() && CyXYZ30::Contains(CyXYZ30::CurrentThreadID()); }

TyHiddenDocumentURL::TyHiddenDocumentURL(xmlDocPtr Doc)
    : _Doc(Doc), _URL(Doc ? Doc->URL : nullptr), _Outer(GHiddenURL) {
  if (_Doc) _Doc->URL = nullptr;
  GHiddenURL = this;
}

TyHiddenDocumentURL::~TyHiddenDocumentURL() {
  if (_Doc) _Doc->URL = _URL;
  GHiddenURL = _Outer;
}

const xmlChar* TyHiddenDocumentURL::Of(xmlDocPtr Doc) {
  for (const TyHiddenDocumentURL* G = GHiddenURL; G; G = G->_Outer)
    if (G->_Doc == Doc) return G->_URL;
  return nullptr;
}

namespace {

namespace {
// Whether two elements count as the same step of a path: the same name
// with namespaces of the same prefix, or any element for a step written
// "*" (an element in a default namespace).
bool SameStep(xmlNodePtr A, xmlNodePtr B, bool Generic) {
  if (B->type != XML_ELEMENT_NODE) return false;
  if (Generic) return true;
  if (!xmlStrEqual(A->name, B->name)) return false;
  return A->ns == B->ns || (A->ns && B->ns && xmlStrEqual(A->ns->prefix, B->ns->prefix));
}
}  // namespace
}  // namespace

int CountSameStepBefore(xmlNodePtr Node, TyNodePathMemo& Memo) {
  xmlNodePtr Parent = Node->parent;
  const bool Generic = Node->ns && !Node->ns->prefix;
  // Counted on from the last node named under the same parent when Node
  // follows it, else from the first child.
  int Before = 0;
  xmlNodePtr From = nullptr;
  if (Node == Memo.Counted) {
    Before = Memo.CountedBefore;
    From = Node;
  } else if (Parent && Parent == Memo.Parent && Memo.Node && SameStep(Node, Memo.Node, Generic) &&
             SameStep(Memo.Node, Node, Memo.Node->ns && !Memo.Node->ns->prefix)) {
    xmlNodePtr T = Memo.Node;
    int Count = Memo.Before;
    while (T && T != Node) {
      if (SameStep(Node, T, Generic)) ++Count;
      T = T->next;
    }
    if (T == Node) {
      Before = Count;
      From = Memo.Node;
    }
  }
  if (!From) {
    for (xmlNodePtr T = Node->prev; T; T = T->prev)
      if (SameStep(Node, T, Generic)) ++Before;
  }
  if (Parent != Memo.Parent) Memo.ParentPath.clear();
  Memo.Parent = Parent;
  Memo.Node = Node;
  Memo.Before = Before;
  return Before;
}

namespace {

// The XPath of an element or attribute in libxml2's form ("/a/b[2]/@c":
// a position where siblings share the name), through Memo.
String NodePathOf(xmlNodePtr Node, TyNodePathMemo& Memo) {
  if (!Node) return String();
  if (Node->type == XML_DOCUMENT_NODE || Node->type == XML_HTML_DOCUMENT_NODE) return u"/";
  if (Node->type != XML_ELEMENT_NODE && Node->type != XML_ATTRIBUTE_NODE) {
    xmlChar* P = xmlGetNodePath(Node);
    String R = P ? U16(P) : String();
    if (P) xmlFree(P);
    return R;
  }
  xmlNodePtr Parent = Node->parent;
  if (Node->type == XML_ATTRIBUTE_NODE) {
    String Name = U16(Node->name);
    if (Node->ns && Node->ns->prefix) Name = U16(Node->ns->prefix) + u":" + Name;
    // The element's path goes through the memo: attributes of many
    // elements among the same siblings are named in one walk too.
    return (Parent ? NodePathOf(Parent, Memo) : String()) + u"/@" + Name;
  }
  String ParentPath;
  if (Parent && Parent == Memo.Parent) {
    ParentPath = Memo.ParentPath;
  } else if (Parent) {
    // The parent's own path: its siblings are few next to the children
    // errors are usually among, so it is named without the memo's help.
    TyNodePathMemo Outer;
    ParentPath = NodePathOf(Parent, Outer);
  }
  auto Join = [&](const String& Step) {
    if (ParentPath.empty() || ParentPath == u"/") return u"/" + Step;
    return ParentPath + u"/" + Step;
  };
  const bool Generic = Node->ns && !Node->ns->prefix;
  String Name = Generic ? String(u"*") : U16(Node->name);
  if (Node->ns && Node->ns->prefix) Name = U16(Node->ns->prefix) + u":" + Name;
  const int Before = CountSameStepBefore(Node, Memo);
  int Index = Before > 0 ? Before + 1 : 0;
  if (Index == 0)
    for (xmlNodePtr T = Node->next; T; T = T->next)
      if (SameStep(Node, T, Generic)) {
        Index = 1;
        break;
      }
  Memo.ParentPath = ParentPath;
  return Join(Index > 0 ? Name + u"[" + U16(std::to_string(Index)) + u"]" : Name);
}

void CollectStructuredError(void* UserData, xmlErrorPtr E) {
  auto* C = static_cast<TyErrorCollector*>(UserData);
  if (!C || !E || E->level == XML_ERR_NONE) return;
  TyEngineError R;
  String Msg = U16(reinterpret_cast<const xmlChar*>(E->message));
  while (!Msg.empty() && (Msg.back() == u'\n' || Msg.back() == u'\r' || Msg.back() == u' ')) Msg.pop_back();
  // The engine's nesting limit named by the option that lifts it, which the
  // user never sees: the limit in the user's words.
  if (Msg.find(u"Excessive depth in document") != String::npos)
    Msg = u"The elements are nested more than 256 levels deep; this is the deepest nesting that can be read.";
  R.Reason = Msg + u"\r\n";
  // An XPath error names its expression and the byte where it failed: the
  // reason is followed by the expression up to there and a marker, from
  // which the column (in UTF-16 units) is counted.
  if (E->domain == XML_FROM_XPATH && E->str1 && E->int1 >= 0) {
    std::string Expr(E->str1);
    size_t At = std::min(static_cast<size_t>(E->int1), Expr.size());
    R.Reason = Msg + u"\r\n\n" + U16(Expr.substr(0, At)) + u"-->";
  }
  R.URL = E->file ? U16(reinterpret_cast<const xmlChar*>(E->file)) : String();
  R.Line = E->line > 0 ? E->line : 0;
  // A stylesheet's call of a function the processor lacks: named, with the
  // stylesheet and line of the instruction that calls it.
  const bool UnknownFunction =
      E->domain == XML_FROM_XPATH && E->code == XML_XPATH_UNKNOWN_FUNC_ERROR && !C->UnknownFunction.QName.empty();
  if (UnknownFunction) {
    const TyErrorCollector::TyUnknownFunction& F = C->UnknownFunction;
    R.Reason = F.Namespace.empty() ? FormatText(u"The function %s() is not known to this processor", {F.QName})
                                   : FormatText(u"The function %s() of the namespace %s is not known to this processor",
                                                {F.QName, F.Namespace});
    if (!F.URL.empty() && F.Line > 0) R.Reason += FormatText(u" (%s, line %d)", {F.URL, F.Line});
    R.Reason += u".\r\n";
    R.URL = F.URL;
    R.Line = F.Line;
  }
  R.Linepos = E->int2 > 0 ? E->int2 : 0;
  R.Warning = E->level == XML_ERR_WARNING;
  switch (E->domain) {
    case XML_FROM_VALID:
    case XML_FROM_SCHEMASV:
      R.Code = XML_E_VALIDATE;
      break;
    case XML_FROM_SCHEMASP:
      R.Code = XML_E_SCHEMA;
      break;
    case XML_FROM_XPATH:
      R.Code = XML_E_XPATH;
      break;
    case XML_FROM_IO:
      R.Code = XML_E_RESOURCE;
      break;
    default:
      R.Code = XML_E_PARSE;
  }
  // A validation over a stream of events names no node: the element it is
  // at stands in, as the tree's validation would have named it.
  // (The node of a call of an unknown function is the input's node the
  // evaluation was at: the message is the stylesheet's.)
  xmlNodePtr Node = UnknownFunction ? nullptr : static_cast<xmlNodePtr>(E->node);
  if (!Node && E->domain == XML_FROM_SCHEMASV) Node = TyValidatedNodeScope::Current();
  if (Node) {
    auto* N = Node;
    if (N->type == XML_ELEMENT_NODE || N->type == XML_ATTRIBUTE_NODE) {
      R.XPath = NodePathOf(N, C->PathMemo);
      if (R.Line == 0 && N->type == XML_ELEMENT_NODE) R.Line = static_cast<Integer>(xmlGetLineNo(N));
      if (R.URL.empty() && N->doc && N->doc->URL) R.URL = U16(N->doc->URL);
      if (R.URL.empty() && N->doc)
        if (const xmlChar* Hidden = TyHiddenDocumentURL::Of(N->doc)) R.URL = U16(Hidden);
    }
  }
  if (Node == E->node) {
    NameEngineError(*E, R);
  } else {
    xmlError Named = *E;
    Named.node = Node;
    NameEngineError(Named, R);
  }
  // Warnings of the parser (an unused attribute default, say) are no
  // failure of the load.
  if (R.Warning && E->domain != XML_FROM_IO) return;
  C->Errors.push_back(std::move(R));
}

struct TyOrigin {
  String Protocol, User, Password, Host, Port;
  bool operator==(const TyOrigin&) const = default;
};
TyOrigin OriginOf(StringView URL) {
  TyOrigin O;
  String Folders, Name, Ext, Query, Fragment;
  CyURLSyntax::Split(URL, O.Protocol, O.User, O.Password, O.Host, O.Port, Folders, Name, Ext, Query, Fragment);
  for (Char& C : O.Host) C = (C >= u'A' && C <= u'Z') ? Char(C + 32) : C;
  return O;
}
// A document without a URL is no local document: it may read nothing a
// local document may.
bool IsLocalURL(StringView URL) { return URL.starts_with(u"file:"); }

thread_local TyEntityHook GEntityHook = nullptr;
thread_local void* GEntityHookData = nullptr;

void KeepResourceFailure(const char* URL, const std::exception& E) {
  if (TyErrorCollector* C = TyErrorCollector::Current()) {
    TyEngineError R;
    if (!GPolicy || !GPolicy->BuiltURLs.count(URL)) R.URL = U16(std::string(URL));
    R.Reason = ExceptionMessageW(E) + u"\r\n";
    R.Code = XML_E_RESOURCE;
    // Outside a load that reads externals, an unread resource is no
    // failure (MSXML leaves unresolved entities empty there).
    if (GPolicy && GPolicy->ReadExternals) C->ResourceFailures.push_back(R);
  }
}

xmlParserInputPtr EntityLoader(const char* URL, const char* ID, xmlParserCtxtPtr Ctxt) {
  if (!URL) return nullptr;
  // The hook of the parse running on this thread answers first; it is off
  // while it runs, so the loads it makes come here.
  if (TyEntityHook Hook = GEntityHook) {
    bool Handled = false;
    GEntityHook = nullptr;
    xmlParserInputPtr P = nullptr;
    try {
      P = Hook(GEntityHookData, URL, ID, Ctxt, Handled);
    } catch (...) {
      GEntityHook = Hook;
      throw;
    }
    GEntityHook = Hook;
    if (Handled) return P;
  }
  std::string Data;
  try {
    Data = ReadResource(URL);
  } catch (const std::exception& E) {
    KeepResourceFailure(URL, E);
    return nullptr;
  }
  if (const Integer Line = LineOfCrowdedStartTag(Data)) {
    if (TyErrorCollector* C = TyErrorCollector::Current())
      C->ResourceFailures.push_back(CrowdedStartTagError(U16(std::string(URL)), Line));
    return nullptr;
  }
  if (GPolicy && GPolicy->Served) GPolicy->Served->push_back(Data);
  xmlParserInputBufferPtr Buf =
      xmlParserInputBufferCreateMem(Data.data(), static_cast<int>(Data.size()), XML_CHAR_ENCODING_NONE);
  if (!Buf) return nullptr;
  xmlParserInputPtr In = xmlNewIOInputStream(Ctxt, Buf, XML_CHAR_ENCODING_NONE);
  if (!In) {
    xmlFreeParserInputBuffer(Buf);
    return nullptr;
  }
  In->filename = reinterpret_cast<char*>(xmlStrdup(reinterpret_cast<const xmlChar*>(URL)));
  return In;
}

xmlDocPtr XSLTDocLoader(const xmlChar* URI, xmlDictPtr Dict, int Options, void* /*Ctxt*/, xsltLoadType /*Type*/) {
  std::string Data;
  try {
    Data = ReadResource(reinterpret_cast<const char*>(URI));
  } catch (const std::exception& E) {
    if (TyErrorCollector* C = TyErrorCollector::Current()) {
      TyEngineError R;
      R.URL = U16(URI);
      R.Reason = ExceptionMessageW(E) + u"\r\n";
      R.Code = XML_E_RESOURCE;
      C->ResourceFailures.push_back(R);
    }
    return nullptr;
  }
  if (const Integer Line = LineOfCrowdedStartTag(Data)) {
    if (TyErrorCollector* C = TyErrorCollector::Current())
      C->ResourceFailures.push_back(CrowdedStartTagError(U16(URI), Line));
    return nullptr;
  }
  xmlParserCtxtPtr P = xmlNewParserCtxt();
  if (!P) return nullptr;
  if (Dict) {
    xmlDictFree(P->dict);
    P->dict = Dict;
    xmlDictReference(Dict);
  }
  xmlDocPtr D = xmlCtxtReadMemory(P, Data.data(), static_cast<int>(Data.size()), reinterpret_cast<const char*>(URI),
                                  nullptr, (Options & ~XML_PARSE_HUGE) | XML_PARSE_NONET);
  xmlFreeParserCtxt(P);
  return D;
}
}  // namespace

TyErrorCollector::TyErrorCollector() : _Outer(GCollector) {
  GCollector = this;
  xmlSetStructuredErrorFunc(this, CollectStructuredError);
}
TyErrorCollector::~TyErrorCollector() {
  GCollector = _Outer;
  xmlSetStructuredErrorFunc(_Outer, _Outer ? CollectStructuredError : nullptr);
}
TyErrorCollector* TyErrorCollector::Current() { return GCollector; }
bool TyErrorCollector::HasErrors() const {
  for (const TyEngineError& E : Errors)
    if (!E.Warning) return true;
  return !ResourceFailures.empty();
}
const TyEngineError* TyErrorCollector::First() const {
  if (!ResourceFailures.empty()) return &ResourceFailures.front();
  for (const TyEngineError& E : Errors)
    if (!E.Warning) return &E;
  return nullptr;
}

String TyErrorCollector::FirstMessage() const {
  const TyEngineError* F = First();
  if (!F) return String();
  if (!F->XPath.empty()) return F->URL + u"#" + F->XPath + u"\r\n" + F->Reason;
  return F->Reason;
}

// "compilation error: file F line N element E" and "runtime error: file F
// line N element E": the stylesheet module and line the library names.
void TakeStylesheetPlace(TyEngineError& E) {
  const StringView M = E.Reason;
  const size_t File = M.find(u"error: file ");
  if (File == StringView::npos) return;
  const size_t From = File + 12;
  const size_t LineAt = M.find(u" line ", From);
  if (LineAt == StringView::npos) return;
  Integer Line = 0;
  size_t I = LineAt + 6;
  for (; I < M.size() && M[I] >= u'0' && M[I] <= u'9'; ++I) Line = Line * 10 + (M[I] - u'0');
  if (I == LineAt + 6 || Line <= 0) return;
  E.URL = String(M.substr(From, LineAt - From));
  E.Line = Line;
}

void RaiseFirstError(const TyErrorCollector& C, HRESULT Code, StringView Otherwise) {
  const String M = C.FirstMessage();
  if (M.empty()) throw EXMLEngineError(String(Otherwise), Code);
  const TyEngineError* F = C.First();
  if (F->Line > 0) throw EXMLEngineError(M, Code, F->URL, F->Line);
  throw EXMLEngineError(M, Code);
}

TyPolicyScope::TyPolicyScope(const TyXMLLoadPolicy& P, bool Read) : Policy(P), ReadExternals(Read), _Outer(GPolicy) {
  // The memory documents of an outer scope stay visible.
  if (_Outer) {
    Memory = _Outer->Memory;
    CatalogURLs = _Outer->CatalogURLs;
  }
  GPolicy = this;
}
TyPolicyScope::~TyPolicyScope() { GPolicy = _Outer; }
TyPolicyScope* TyPolicyScope::Current() { return GPolicy; }

namespace {
void ReadAllInto(const Ref<IyInputStream>& In, std::string& Bytes) {
  // A stream of known size is read into one block of that size.
  if (Ref<IyBufferedInputStream> B = Query<IyBufferedInputStream>(In)) {
    Int64 ToGo = B->getCountToGo();
    if (ToGo > MaxResourceBytes) throw EXMLEngineError(u"The document is too large.", XML_E_RESOURCE);
    if (ToGo > 0) {
      Bytes.resize(static_cast<size_t>(ToGo));
      Int64 Got = 0;
      for (Int64 N; Got < ToGo && (N = In->Read(Bytes.data() + Got, ToGo - Got)) > 0;) Got += N;
      Bytes.resize(static_cast<size_t>(Got));
    }
  }
  char Buf[65536];
  for (Int64 N; (N = In->Read(Buf, sizeof Buf)) > 0;) {
    // Past 1 MB the buffer takes the largest size a resource may have at
    // once: address space costs nothing until it is written, and what was
    // read is never copied again as it grows (a copy of tens of megabytes
    // would hold up a read that a stopped run waits for). Where the system
    // refuses the space, the buffer grows as before.
    if (Bytes.size() + size_t(N) > Bytes.capacity() && Bytes.size() >= (size_t(1) << 20)) try {
        Bytes.reserve(static_cast<size_t>(MaxResourceBytes) + sizeof Buf);
      } catch (const std::bad_alloc&) {
        // Refused: the buffer grows step by step instead.
      }
    Bytes.append(Buf, static_cast<size_t>(N));
    if (static_cast<Int64>(Bytes.size()) > MaxResourceBytes)
      throw EXMLEngineError(u"The document is too large.", XML_E_RESOURCE);
  }
}
}  // namespace

std::string ReadAll(const Ref<IyInputStream>& In) {
  std::string Bytes;
  try {
    ReadAllInto(In, Bytes);
  } catch (...) {
    FreeBytesLater(std::move(Bytes));
    throw;
  }
  return Bytes;
}

void FreeBytesLater(std::string&& Bytes) {
  // Small buffers are freed where they are; a large one's pages go back on
  // a thread of its own, so a stopped run leaves at once.
  if (Bytes.capacity() < (size_t(1) << 20)) {
    std::string().swap(Bytes);
    return;
  }
  std::shared_ptr<std::string> Gone;
  try {
    Gone = std::make_shared<std::string>(std::move(Bytes));
  } catch (const std::bad_alloc&) {
    std::string().swap(Bytes);
    return;
  }
  ReleaseAside([Gone] { std::string().swap(*Gone); });
}

namespace {

// Whether "<!DOCTYPE" occurs anywhere in Bytes. The search goes from one
// '!' to the next: a document has few of them, where a search for the '<'
// stops at every tag.
bool HasDoctypeText(std::string_view Bytes) {
  constexpr std::string_view Doctype = "<!DOCTYPE";
  if (Bytes.size() < Doctype.size()) return false;
  const char* const Begin = Bytes.data();
  const char* const End = Begin + Bytes.size();
  for (const char* At = Begin + 1; At < End;) {
    const void* Bang = std::memchr(At, '!', size_t(End - At));
    if (!Bang) return false;
    const char* Mark = static_cast<const char*>(Bang);
    if (Mark[-1] == '<' && std::string_view(Mark - 1, size_t(End - Mark + 1)).starts_with(Doctype)) return true;
    At = Mark + 1;
  }
  return false;
}

// The first C at or after I (End when there is none): the next sixteen
// bytes looked at in place, where the most are found, then the library's
// search.
size_t FindByte(const char* Bytes, size_t I, size_t End, char C) {
#if defined(__SSE2__)
  if (End - I >= 16) {
    const unsigned Hits = unsigned(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Bytes + I)), _mm_set1_epi8(C))));
    if (Hits) return I + size_t(std::countr_zero(Hits));
    I += 16;
  }
#endif
  const void* Found = I < End ? std::memchr(Bytes + I, C, End - I) : nullptr;
  return Found ? size_t(static_cast<const char*>(Found) - Bytes) : End;
}

// The unit after the first Text at or after I (End when there is none).
size_t PastText(const char* Bytes, size_t I, size_t End, std::string_view Text) {
  const void* Found = I < End ? memmem(Bytes + I, End - I, Text.data(), Text.size()) : nullptr;
  return Found ? size_t(static_cast<const char*>(Found) - Bytes) + Text.size() : End;
}

// The unit after the '>' that ends a tag whose name starts at I, quoted
// values jumped over; a '<' outside them ends the tag before it. With
// Equals given, the '=' outside quoted values are counted there, and the
// walk gives up (answering End) once there are more than
// MaxAttributesPerElement. Sixteen bytes are looked at a time.
size_t FastTagEnd(const char* Bytes, size_t I, size_t End, size_t* Equals) {
  while (I < End) {
#if defined(__SSE2__)
    if (End - I >= 16) {
      const __m128i V = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Bytes + I));
      const unsigned Stop = unsigned(_mm_movemask_epi8(
          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(V, _mm_set1_epi8('>')), _mm_cmpeq_epi8(V, _mm_set1_epi8('<'))),
                       _mm_or_si128(_mm_cmpeq_epi8(V, _mm_set1_epi8('"')), _mm_cmpeq_epi8(V, _mm_set1_epi8('\''))))));
      if (Equals) {
        // The '=' ahead of the first stop, counted a bit at a time (a tag
        // has few).
        unsigned Before = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(V, _mm_set1_epi8('=')))) &
                          (Stop ? (Stop & (0u - Stop)) - 1 : 0xFFFFu);
        for (; Before; Before &= Before - 1) ++*Equals;
        if (*Equals > MaxAttributesPerElement) return End;
      }
      if (!Stop) {
        I += 16;
        continue;
      }
      I += size_t(std::countr_zero(Stop));
    } else
#endif
    {
      for (;; ++I) {
        if (I >= End) return End;
        const char C = Bytes[I];
        if (C == '>' || C == '<' || C == '"' || C == '\'') break;
        if (Equals && C == '=' && ++*Equals > MaxAttributesPerElement) return End;
      }
    }
    const char C = Bytes[I++];
    if (C == '>') return I;
    if (C == '<') return I - 1;  // not well-formed: the parser says so
    I = FindByte(Bytes, I, End, C) + 1;
  }
  return End;
}

// The bytes a start tag with more than MaxAttributesPerElement attributes
// spans at least: each attribute takes a space, a name, '=' and two quotes.
// No '<' can stand inside a tag, so such a tag leaves at least this many
// bytes between its '<' and the next.
constexpr size_t CrowdedTagBytes = 5 * (MaxAttributesPerElement + 1);

// Whether, from the '<' at Begin on, every run of bytes between two '<'
// (and after the last) is shorter than a crowded tag: then no start tag
// from there on can be crowded. One pass, sixteen bytes at a time, with no
// work per tag (a document of short tags has one every few dozen bytes).
// Asks the run registry before each block of Block bytes.
bool NoRoomForCrowdedTag(const char* Bytes, size_t Begin, size_t End, size_t Block, bool* Stopped) {
  size_t Last = Begin;
  size_t I = Begin;
  for (size_t BlockBegin = Begin; BlockBegin < End; BlockBegin += Block) {
    if (Stopped && RunStopped()) {
      *Stopped = true;
      return false;
    }
    const size_t BlockEnd = std::min(End, BlockBegin + Block);
#if defined(__SSE2__)
    const __m128i Open = _mm_set1_epi8('<');
    for (; BlockEnd - I >= 16; I += 16) {
      const unsigned M = unsigned(
          _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Bytes + I)), Open)));
      if (!M) continue;
      if (I + size_t(std::countr_zero(M)) - Last >= CrowdedTagBytes) return false;
      Last = I + 31 - size_t(std::countl_zero(M));
    }
#endif
    for (; I < BlockEnd; ++I) {
      if (Bytes[I] != '<') continue;
      if (I - Last >= CrowdedTagBytes) return false;
      Last = I;
    }
  }
  return End - Last < CrowdedTagBytes;
}

}  // namespace

TyMarkupPrecheck PrecheckMarkup(std::string_view Text, bool AskDoctype, bool* Stopped) {
  TyMarkupPrecheck R;
  if (Stopped) *Stopped = false;
  const auto Byte = [&](size_t I) { return I < Text.size() ? static_cast<unsigned char>(Text[I]) : 0x100u; };
  if ((Byte(0) == 0xFF && Byte(1) == 0xFE) || (Byte(0) == '<' && Byte(1) == 0) ||
      (Byte(0) == 0xFE && Byte(1) == 0xFF) || (Byte(0) == 0 && Byte(1) == '<')) {
    R.Doctype = AskDoctype && HasDoctypeText(Text);
    R.MayBeCrowded = true;
    return R;
  }
  const char* const Bytes = Text.data();
  const size_t End = Text.size();
  constexpr size_t Block = size_t(1) << 18;
  constexpr std::string_view DoctypeText = "<!DOCTYPE";
  const auto Starts = [&](size_t I, std::string_view Prefix) {
    return End - I >= Prefix.size() && std::equal(Prefix.begin(), Prefix.end(), Bytes + I);
  };
  size_t I = 0;
  if (!AskDoctype) {
    // The prolog tag by tag, up to the first element: a document type
    // declaration may add attributes (defaults, entities), so it calls for
    // the exact scan. From the element on, the lengths between tags alone
    // rule out a crowded tag in nearly every document; where they do not
    // (a long text, comment or tag), the tag-by-tag look below decides.
    size_t Element = End;
    for (size_t At = 0; (At = FindByte(Bytes, At, End, '<')) < End;) {
      const char Next = At + 1 < End ? Bytes[At + 1] : '\0';
      if (Next == '?') {
        At = PastText(Bytes, At + 2, End, "?>");
      } else if (Starts(At, "<!--")) {
        At = PastText(Bytes, At + 4, End, "-->");
      } else if (Next != '!' && Next != '/') {
        Element = At;
        break;
      } else {
        break;
      }
    }
    if (Element < End && NoRoomForCrowdedTag(Bytes, Element, End, Block, Stopped)) return R;
    if (Stopped && *Stopped) return R;
  }
  for (size_t BlockBegin = 0; BlockBegin < End; BlockBegin += Block) {
    if (Stopped && RunStopped()) {
      *Stopped = true;
      return R;
    }
    const size_t BlockEnd = std::min(End, BlockBegin + Block);
    // The blocks overlap by the keyword's length less one, so that one
    // across a border is seen.
    if (AskDoctype && !R.Doctype)
      R.Doctype =
          HasDoctypeText(Text.substr(BlockBegin, std::min(End, BlockEnd + DoctypeText.size() - 1) - BlockBegin));
    while (!R.MayBeCrowded && I < BlockEnd) {
      // Tags mostly follow one another: the search only for text between.
      if (Bytes[I] != '<' && (I = FindByte(Bytes, I, End, '<')) >= End) break;
      const char Next = I + 1 < End ? Bytes[I + 1] : '\0';
      if (Next == '/') {
        I = FastTagEnd(Bytes, I + 2, End, nullptr);
      } else if (Next == '?') {
        I = PastText(Bytes, I + 2, End, "?>");
      } else if (Next != '!') {
        size_t Equals = 0;
        I = FastTagEnd(Bytes, I + 1, End, &Equals);
        R.MayBeCrowded = Equals > MaxAttributesPerElement;
      } else if (Starts(I, "<!--")) {
        I = PastText(Bytes, I + 4, End, "-->");
      } else if (Starts(I, "<![CDATA[")) {
        I = PastText(Bytes, I + 9, End, "]]>");
      } else if (Starts(I, DoctypeText)) {
        R.MayBeCrowded = true;
      } else {
        I = FastTagEnd(Bytes, I + 2, End, nullptr);
      }
    }
    if (R.MayBeCrowded && (R.Doctype || !AskDoctype)) break;
  }
  return R;
}

namespace {

// The code units of a text in one of the three layouts the scan knows.
class TyCrowdedTagScanner {
 public:
  TyCrowdedTagScanner(std::string_view Bytes, int Width, bool BigEndian, bool* Stopped)
      : _Bytes(Bytes), _Width(Width), _BigEndian(BigEndian), _Stopped(Stopped) {}

  // Scans units [Begin, End); true when a start tag there has too many
  // attributes (Line is then its line).
  bool Scan(size_t Begin, size_t End, bool TopLevel) {
    size_t I = Begin;
    while (I < End) {
      if (TopLevel && _Stopped && I >= _NextRunCheck) {
        _NextRunCheck = I + UnitsPerRunCheck;
        if (RunStopped()) {
          *_Stopped = true;
          return false;
        }
      }
      // Outside the document type declaration only a '<' starts something
      // to look at: one byte at a time, the text between tags is jumped
      // over, its line breaks counted.
      if (_Width == 1 && TopLevel) {
        const char* From = _Bytes.data() + I;
        const void* Open = std::memchr(From, '<', End - I);
        const size_t To = Open ? size_t(static_cast<const char*>(Open) - _Bytes.data()) : End;
        Line += CountLineFeeds(From, _Bytes.data() + To);
        I = To;
        if (I >= End) break;
      }
      const unsigned C = At(I);
      if (C == '\n' && TopLevel) ++Line;
      // In an entity's literal a character reference makes a '<' too.
      if (C == '&' && !TopLevel) {
        size_t Next = I + 1;
        for (const char* Ref : {"&#60;", "&#x3C;", "&#x3c;"})
          if (Starts(I, End, Ref) && CountedTag(I + std::strlen(Ref), End, TopLevel, Next)) return true;
        I = Next;
        continue;
      }
      if (C != '<') {
        ++I;
        continue;
      }
      if (Starts(I, End, "<!--")) {
        I = Past(I + 4, End, "-->", TopLevel);
      } else if (Starts(I, End, "<![CDATA[")) {
        I = Past(I + 9, End, "]]>", TopLevel);
      } else if (Starts(I, End, "<?")) {
        I = Past(I + 2, End, "?>", TopLevel);
      } else if (Starts(I, End, "<!DOCTYPE")) {
        if (Doctype(I + 9, End, I)) return true;
      } else if (Starts(I, End, "<!") || Starts(I, End, "</")) {
        I = TagEnd(I + 2, End, TopLevel, nullptr);
      } else if (CountedTag(I + 1, End, TopLevel, I)) {
        return true;
      }
    }
    return false;
  }

  // A start tag whose name starts at Name: true when it has too many
  // attributes (Line is then its line), else Next is the unit after it.
  bool CountedTag(size_t Name, size_t End, bool TopLevel, size_t& Next) {
    const Integer TagLine = Line;
    size_t Count = 0;
    Next = TagEnd(Name, End, TopLevel, &Count);
    if (Count <= MaxAttributesPerElement) return false;
    Line = TagLine;
    return true;
  }

  size_t Units() const { return _Bytes.size() / size_t(_Width); }
  Integer Line = 1;

 private:
  // The line feeds in [From, To): text lines are long beside their breaks,
  // so the library's vector search jumps from one to the next.
  static Integer CountLineFeeds(const char* From, const char* To) {
    Integer N = 0;
    while (From < To) {
      const void* Feed = std::memchr(From, '\n', size_t(To - From));
      if (!Feed) break;
      ++N;
      From = static_cast<const char*>(Feed) + 1;
    }
    return N;
  }
  unsigned At(size_t I) const {
    if (_Width == 1) return static_cast<unsigned char>(_Bytes[I]);
    const unsigned char A = static_cast<unsigned char>(_Bytes[2 * I]),
                        B = static_cast<unsigned char>(_Bytes[2 * I + 1]);
    return _BigEndian ? (A << 8 | B) : (B << 8 | A);
  }
  bool Starts(size_t I, size_t End, const char* Text) const {
    for (; *Text; ++Text, ++I)
      if (I >= End || At(I) != static_cast<unsigned char>(*Text)) return false;
    return true;
  }
  // The unit after the first Text from I on (End when there is none).
  size_t Past(size_t I, size_t End, const char* Text, bool TopLevel) {
    for (; I < End; ++I) {
      if (Starts(I, End, Text)) return I + std::strlen(Text);
      if (TopLevel && At(I) == '\n') ++Line;
    }
    return End;
  }
  // The unit after the '>' that ends a tag whose name starts at I, quoted
  // values skipped; Count (when given) counts the '=' between them.
  size_t TagEnd(size_t I, size_t End, bool TopLevel, size_t* Count) {
    while (I < End) {
      const unsigned C = At(I++);
      if (C == '\n' && TopLevel) ++Line;
      else if (C == '>') return I;
      else if (C == '<') return I - 1;  // not well-formed: the parser says so
      else if (C == '=' && Count) ++*Count;
      else if (C == '"' || C == '\'') {
        while (I < End && At(I) != C)
          if (At(I++) == '\n' && TopLevel) ++Line;
        ++I;
      }
    }
    return End;
  }
  // A document type declaration from after its keyword; its internal
  // subset's literals are scanned as markup. Next is where the scan goes on.
  bool Doctype(size_t I, size_t End, size_t& Next) {
    bool InSubset = false;
    while (I < End) {
      const unsigned C = At(I);
      if (C == '\n') {
        ++Line;
        ++I;
      } else if (InSubset && Starts(I, End, "<!--")) {
        I = Past(I + 4, End, "-->", true);
      } else if (InSubset && Starts(I, End, "<?")) {
        I = Past(I + 2, End, "?>", true);
      } else if (C == '"' || C == '\'') {
        size_t Close = I + 1;
        while (Close < End && At(Close) != C) ++Close;
        const Integer LiteralLine = Line;
        if (InSubset && Scan(I + 1, Close, false)) {
          Line = LiteralLine;
          return true;
        }
        for (size_t K = I + 1; K < Close; ++K)
          if (At(K) == '\n') ++Line;
        I = Close + 1;
      } else if (C == '[') {
        InSubset = true;
        ++I;
      } else if (C == ']') {
        InSubset = false;
        ++I;
      } else if (C == '>' && !InSubset) {
        Next = I + 1;
        return false;
      } else {
        ++I;
      }
    }
    Next = End;
    return false;
  }

  // Units scanned between two questions to the run registry: a few tens of
  // microseconds of scanning (a whole megabyte took several milliseconds on
  // a busy machine, longer than the editor takes to copy a block of its
  // text); each question takes the registry's lock, uncontended.
  static constexpr size_t UnitsPerRunCheck = size_t(1) << 16;

  std::string_view _Bytes;
  int _Width;
  bool _BigEndian;
  bool* _Stopped;
  size_t _NextRunCheck = 0;
};

}  // namespace

Integer LineOfCrowdedStartTag(std::string_view Bytes, bool* Stopped) {
  auto Byte = [&](size_t I) { return I < Bytes.size() ? static_cast<unsigned char>(Bytes[I]) : 0x100u; };
  int Width = 1;
  bool BigEndian = false;
  if ((Byte(0) == 0xFF && Byte(1) == 0xFE) || (Byte(0) == '<' && Byte(1) == 0)) {
    Width = 2;
  } else if ((Byte(0) == 0xFE && Byte(1) == 0xFF) || (Byte(0) == 0 && Byte(1) == '<')) {
    Width = 2;
    BigEndian = true;
  }
  if (Stopped) *Stopped = false;
  TyCrowdedTagScanner Scanner(Bytes, Width, BigEndian, Stopped);
  return Scanner.Scan(0, Scanner.Units(), true) ? Scanner.Line : 0;
}

String CrowdedStartTagMessage() {
  return FormatText(u"An element has more than %d attributes.\r\n", {Integer(MaxAttributesPerElement)});
}

TyEngineError CrowdedStartTagError(const String& URL, Integer Line) {
  TyEngineError E;
  E.URL = URL;
  E.Line = Line;
  E.Reason = CrowdedStartTagMessage();
  E.Code = XML_E_PARSE;
  return E;
}

namespace {

// Whether URL is of a server that the catalogs mapped a reference of this
// load to.
bool FromCatalogServer(const TyPolicyScope& P, StringView URL) {
  for (const std::string& C : P.CatalogURLs) {
    const String Mapped = U16(C);
    if (IsNetworkURL(Mapped) && MayFetchGrammar(Mapped, URL)) return true;
  }
  return false;
}
}  // namespace

std::string CheckResourcePolicy(const std::string& URL8) {
  TyPolicyScope* P = GPolicy;
  String URL = U16(URL8);
  if (!P)
    throw EXMLEngineError(FormatText(u"The resource %s is read only while a document loads.", {URL}), XML_E_RESOURCE);
  if (!P->ReadExternals)
    throw EXMLEngineError(FormatText(u"External resources are not resolved for this document (%s).", {URL}),
                          XML_E_RESOURCE);
  if (URL.find(u"://") == String::npos)
    throw EXMLEngineError(FormatText(u"The resource %s has no absolute URL.", {URL}), XML_E_RESOURCE);
  // The URL itself is not named: built from an entity's text, it may hold
  // a file's content, which would then reach the error bar and whatever
  // keeps the message.
  if (P->BuiltURLs.count(URL8))
    throw EXMLEngineError(u"An external entity is refused: its URL was declared inside the text of another entity.",
                          XML_E_RESOURCE);
  // A document from a server never reads local files, and reaches other
  // servers only where its own DOCTYPE points. A local document reads from
  // servers only where the catalogs point (or the preference allows it).
  const String& Base = P->Policy.BaseURL;
  if (IsLocalURL(Base)) {
    if (!MayFetchGrammar(Base, URL) && !FromCatalogServer(*P, URL)) {
      String Mapped;
      try {
        Mapped = ResolverInstance()->ResolveNamespaceURLToURL(u"", URL);
      } catch (const std::exception&) {
        Mapped.clear();
      }
      if (Mapped.empty() || Mapped == URL) throw EXMLEngineError(NetworkGrammarFetchRefused(URL), XML_E_RESOURCE);
      if (IsNetworkURL(Mapped)) P->CatalogURLs.insert(U8(Mapped));
      return CheckResourcePolicy(U8(Mapped));
    }
  } else {
    bool Allowed = false;
    if (!IsLocalURL(URL)) {
      TyOrigin O = OriginOf(URL);
      Allowed = O == OriginOf(Base) ||
                (!P->Policy.DoctypeSystemID.empty() && P->Policy.DoctypeSystemID.find(u"://") != String::npos &&
                 O == OriginOf(P->Policy.DoctypeSystemID));
    }
    if (!Allowed)
      throw EXMLEngineError(
          FormatText(u"The resource %s is refused: a document from %s may read resources of its own server only.",
                     {URL, Base}),
          XML_E_RESOURCE);
  }
  return URL8;
}

std::string ReadResource(const std::string& Asked8) {
  if (TyPolicyScope* P = GPolicy) {
    auto It = P->Memory.find(Asked8);
    if (It != P->Memory.end()) return It->second;
  }
  const std::string URL8 = CheckResourcePolicy(Asked8);
  if (URL8 != Asked8) return ReadResource(URL8);
  TyPolicyScope* P = GPolicy;
  String URL = U16(URL8);
  try {
    // With a data source registered, every fetch of its schemes reads what
    // the system's readers read: open editors, snapshots, framework copies
    // and the file systems, behind the external-entity guard.
    if (IsInternetProtocolURL(URL) && RegisteredDataSourceResolver()) {
      String MIME;
      std::string Bytes = InternetProtocolStart(URL, P->Policy.DoctypeSystemID, MIME);
      if (static_cast<Int64>(Bytes.size()) > MaxResourceBytes)
        throw EXMLEngineError(
            FormatText(u"The resource %s is larger than %d MB.", {URL, Integer(MaxResourceBytes >> 20)}),
            XML_E_RESOURCE);
      return Bytes;
    }
    Ref<IyURL> U = New<CyURL>(URL, true);
    return ReadAll(FileSystems()->OpenInputStream(U));
  } catch (const EXMLEngineError&) {
    throw;
  } catch (const std::exception& E) {
    throw EXMLEngineError(FormatText(u"Cannot read the resource %s: %s", {URL, ExceptionMessageW(E)}), XML_E_RESOURCE);
  }
}

void CollectError(void* UserData, xmlErrorPtr E) { CollectStructuredError(UserData, E); }

namespace {
// The base of the references read in the current input.
const char* BaseOf(xmlParserCtxtPtr C) {
  const char* Base = C && C->input ? C->input->filename : nullptr;
  return Base ? Base : (C ? C->directory : nullptr);
}

// The reference against the base through the protocol handler (the
// resolver's catalogs, by the public identifier too where there is one,
// then the system's URL merging); false when no data source is registered
// or the handler cannot combine them.
bool CombineThroughHandler(const char* Base, const xmlChar* PublicId, const xmlChar* Reference, std::string& Result) {
  if (!Base || !Reference || !RegisteredDataSourceResolver()) return false;
  String R;
  bool FromCatalog = false;
  if (!InternetProtocolCombineURL(U16(std::string_view(Base)), U16(Reference), R, &FromCatalog,
                                  PublicId ? U16(PublicId) : String()))
    return false;
  Result = U8(R);
  if (FromCatalog && GPolicy && IsNetworkURL(R)) GPolicy->CatalogURLs.insert(Result);
  return true;
}
}  // namespace

xmlParserInputPtr ResolveEntity(void* Ctx, const xmlChar* PublicId, const xmlChar* SystemId) {
  auto* C = static_cast<xmlParserCtxtPtr>(Ctx);
  std::string URL;
  if (!C || !CombineThroughHandler(BaseOf(C), PublicId, SystemId, URL))
    return xmlSAX2ResolveEntity(Ctx, PublicId, SystemId);
  return xmlLoadExternalEntity(URL.c_str(), reinterpret_cast<const char*>(PublicId), C);
}

void DeclareEntity(void* Ctx, const xmlChar* Name, int Type, const xmlChar* PublicId, const xmlChar* SystemId,
                   xmlChar* Content) {
  auto* C = static_cast<xmlParserCtxtPtr>(Ctx);
  const bool IsParameter = Type == XML_INTERNAL_PARAMETER_ENTITY || Type == XML_EXTERNAL_PARAMETER_ENTITY;
  auto Find = [&]() -> xmlEntityPtr {
    if (!C || !C->myDoc) return nullptr;
    return IsParameter ? xmlGetParameterEntity(C->myDoc, Name) : xmlGetDocEntity(C->myDoc, Name);
  };
  const xmlEntityPtr Before = SystemId ? Find() : nullptr;
  xmlSAX2EntityDecl(Ctx, Name, Type, PublicId, SystemId, Content);
  // A new external entity's URL is combined the way every other reference
  // of the document is (the first declaration of a name wins: a repeated
  // one changes nothing).
  if (SystemId && !Before) {
    xmlEntityPtr E = Find();
    std::string URL;
    if (E && E->URI && CombineThroughHandler(BaseOf(C), PublicId, SystemId, URL)) {
      xmlFree(const_cast<xmlChar*>(E->URI));
      E->URI = xmlStrdup(reinterpret_cast<const xmlChar*>(URL.c_str()));
    }
  }
  // The text of an entity is read from an input without a file name.
  if (!SystemId || !GPolicy || !C || C->inputNr < 2 || !C->input || C->input->filename) return;
  GPolicy->BuiltURLs.insert(reinterpret_cast<const char*>(SystemId));
  const bool Parameter = Type == XML_INTERNAL_PARAMETER_ENTITY || Type == XML_EXTERNAL_PARAMETER_ENTITY;
  xmlEntityPtr E = Parameter ? xmlGetParameterEntity(C->myDoc, Name) : xmlGetDocEntity(C->myDoc, Name);
  if (E && E->URI) GPolicy->BuiltURLs.insert(reinterpret_cast<const char*>(E->URI));
}

TyEntityHookScope::TyEntityHookScope(TyEntityHook Hook, void* Data) : _Hook(GEntityHook), _Data(GEntityHookData) {
  GEntityHook = Hook;
  GEntityHookData = Data;
}
TyEntityHookScope::~TyEntityHookScope() {
  GEntityHook = _Hook;
  GEntityHookData = _Data;
}

void InstallEntityLoader() {
  xmlSetExternalEntityLoader(EntityLoader);
  xsltSetLoaderFunc(XSLTDocLoader);
}

}  // namespace xmlengine
