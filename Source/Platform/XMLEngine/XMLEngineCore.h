// Internals shared by the engine's units: conversions, the per-thread error
// collector (libxml2's structured error handler is per thread), the per-thread
// load policy and `ReadResource`, through which every external resource is
// read: from the schema cache's documents in memory, else, after the policy
// allows it, through the registered data source (`XML/InternetProtocol_y`:
// editors, snapshots, framework copies, the file systems) or, without one, the
// file-system registry. `ResolveEntity` (the external subset and parameter
// entities) and `DeclareEntity` (external entities' URLs) combine references
// through the same handler while it is registered, asking the catalogs by
// the public identifier too where the declaration has one. Every parse uses
// `XML_PARSE_NONET`, never `XML_PARSE_HUGE`, so libxml2's own bounds on entity
// expansion apply. A document without a URL is not local: it reads what a
// server's document may. A local document reads a DTD, entity or schema from a
// server only where the XML catalogs map a reference (the load then trusts that
// server: the mapped URLs are kept in the policy as `CatalogURLs`), or when the
// preference `xml_validation/network_grammar_fetches` allows network fetches
// (`MayFetchGrammar`, `XML/InternetProtocol_y`). An external entity declared
// inside another entity's replacement text (`DeclareEntity`, the declaration
// handler of every parse) has its URL refused, so a DTD cannot build a URL out
// of a file's content. The engine's nesting limit (256) is reported in the
// user's words.
//
// Text from the library is decoded from UTF-8 in one pass.
#pragma once

#include <chrono>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "XML/MSXML6_y.h"

namespace xmlengine {

std::string U8(StringView S);
String U16(std::string_view S);
String U16(const xmlChar* S);
String U16(const std::string& S);

// One message the libraries reported.
struct TyEngineError {
  String URL;
  Integer Line = 0, Linepos = 0;
  String Reason;
  HRESULT Code = XML_E_PARSE;
  String XPath;
  bool Warning = false;
  // The error-key table's key for the problem (empty: the code's text) and
  // the values its improver reads.
  String ReasonID;
  std::vector<String> Parameters;
  // The qualified name of the element the error is on (or whose attribute
  // it is on); its start tag gives a column to an error that has none.
  String NodeName;
  // An end tag that does not match: its name. The parser reports the point
  // after the tag; the column is moved back onto the name.
  String EndTagName;
};

// Names the error by the error-key table's key, with its parameters (XMLEngineErrorKeys): the one table that names
// libxml2's errors by the error-key table's keys (`Source/Sync/README.md` has the whole way): the parser's and DTD
// validator's message keys, the XML Schema constraint names its validity codes follow, an attribute's value check as
// "cvc-attribute.3"; with the parameters the key's improver reads (the attribute's name, a value). The key reaches the
// error model through `IyXMLDOMParseErrorKey` beside the parse error; an error without a key keeps its code's text. A
// validity error that names its element by line alone gets the column of the element's name in its start tag on that
// line; an end tag that does not match, the column of its name.
void NameEngineError(const xmlError& E, TyEngineError& R);

// What naming the nodes of a collector's errors remembers: the path of the
// last parent and the place among its children of the last node named.
// Errors come in document order, so the next node's place is counted on
// from there instead of from the first child (many errors among the
// children of one element otherwise cost a walk over all of them each).
struct TyNodePathMemo {
  xmlNodePtr Parent = nullptr;
  String ParentPath;
  xmlNodePtr Node = nullptr;
  // Siblings before Node that share its name (its own kind when it has a
  // default namespace, which the path writes as "*").
  int Before = 0;
  // A node whose siblings before it were counted already, while they were
  // at hand in the processor's cache, and their count: it is not counted
  // again.
  xmlNodePtr Counted = nullptr;
  int CountedBefore = 0;
};

// The siblings before Node (an element) that a path counts for its
// position (its name, or any element when a default namespace makes its
// step "*"), counted on from Memo's last node when Node follows it under
// the same parent. Memo then holds Node.
int CountSameStepBefore(xmlNodePtr Node, TyNodePathMemo& Memo);

// Collects the libraries' messages on this thread while it lives.
class TyErrorCollector {
 public:
  TyErrorCollector();
  ~TyErrorCollector();
  TyErrorCollector(const TyErrorCollector&) = delete;
  TyErrorCollector& operator=(const TyErrorCollector&) = delete;
  std::vector<TyEngineError> Errors;
  // Resources refused or unreadable while collecting.
  std::vector<TyEngineError> ResourceFailures;
  TyNodePathMemo PathMemo;
  // The function a transformation's last function lookup did not find (its
  // name as the instruction writes it, its namespace, the instruction's
  // stylesheet and line; empty after any lookup that found one): the
  // library's own message for it that follows names no function and no
  // place, and is written with these.
  struct TyUnknownFunction {
    String QName, Namespace, URL;
    Integer Line = 0;
  } UnknownFunction;
  bool HasErrors() const;
  // The first error's text, with the XPath form "URL#XPath\r\nreason" when
  // the error names a node.
  String FirstMessage() const;
  // The error FirstMessage names (nil: none).
  const TyEngineError* First() const;
  static TyErrorCollector* Current();

 private:
  TyErrorCollector* _Outer;
};

// Hides Doc's URL from the engine while a validator runs over it. For an
// error on a node of a document with a URL the engine walks back over every
// preceding node, looking for an inclusion boundary to name the error's
// file: with many siblings that is most of the document per error (a
// 10 MB document with 1,000 errors took minutes). No document here holds
// inclusion boundaries, so the file is the document's: errors raised
// meanwhile on this thread take the URL from the guard. The URL is put back
// when the guard goes.
class TyHiddenDocumentURL {
 public:
  explicit TyHiddenDocumentURL(xmlDocPtr Doc);
  ~TyHiddenDocumentURL();
  TyHiddenDocumentURL(const TyHiddenDocumentURL&) = delete;
  TyHiddenDocumentURL& operator=(const TyHiddenDocumentURL&) = delete;
  // The URL hidden by the innermost guard of this thread for Doc; nil.
  static const xmlChar* Of(xmlDocPtr Doc);

 private:
  xmlDocPtr _Doc;
  const xmlChar* _URL;
  TyHiddenDocumentURL* _Outer;
};

// The element a validation over a stream of events is at, on this thread,
// while it lives: the validator's errors name no node in that mode, so
// the collector takes this one (its line, its path, its document's URL).
class TyValidatedNodeScope {
 public:
  TyValidatedNodeScope();
  ~TyValidatedNodeScope();
  TyValidatedNodeScope(const TyValidatedNodeScope&) = delete;
  TyValidatedNodeScope& operator=(const TyValidatedNodeScope&) = delete;
  void Set(xmlNodePtr Node) { _Node = Node; }
  // The node of the innermost scope of this thread; nil outside any.
  static xmlNodePtr Current();

 private:
  xmlNodePtr _Node = nullptr;
  TyValidatedNodeScope* _Outer;
};

// Whether the calling worker's run was stopped in the run registry (never
// on the main thread or on a thread of no runner).
bool RunStopped();
// The stop check of a loop over elements that asks often: RunStopped (two
// system calls and the registry's lock) at most once every 100
// microseconds, the clock alone in between, so a stopped run leaves within
// about that much work and a long run pays for a few thousand questions,
// not one per few elements.
class TyRunStopPoll {
 public:
  bool Stopped() {
    const auto Now = std::chrono::steady_clock::now();
    if (Now < _Next) return false;
    _Next = Now + std::chrono::microseconds(100);
    return RunStopped();
  }

 private:
  std::chrono::steady_clock::time_point _Next{};
};
// Whether the calling thread is a runner's worker, whose run may be
// stopped while it reads or validates.
bool OnRunnerWorker();
// Frees a parsed tree nothing refers to off the calling thread: a stopped
// run leaves, and a finished one gives its result, rather than freeing a
// large document's nodes one by one first. A tree of 10,000 lines or more
// is freed at once on a low-priority thread of its own (ReleaseAside), so
// its memory is back before the next run (at least the runner's quiet
// period later) allocates; a smaller one goes to the object crusher.
void FreeTreeLater(xmlDocPtr Doc);

// The policy of external reads on this thread while it lives.
class TyPolicyScope {
 public:
  TyPolicyScope(const TyXMLLoadPolicy& Policy, bool ReadExternals);
  ~TyPolicyScope();
  TyPolicyScope(const TyPolicyScope&) = delete;
  TyPolicyScope& operator=(const TyPolicyScope&) = delete;
  // Documents served from memory by URL text (the schema cache's).
  std::unordered_map<std::string, std::string> Memory;
  // URLs of external entities declared inside another entity's replacement
  // text: a URL built from text (a file's content, say) is never read.
  std::unordered_set<std::string> BuiltURLs;
  // Network URLs the XML catalogs mapped references to: a local document
  // reads from their servers (the catalogs are the user's choice).
  std::unordered_set<std::string> CatalogURLs;
  // When set, every text the entity loader serves while the scope lives
  // (a schema's includes and imports, say) is added here.
  std::vector<std::string>* Served = nullptr;
  TyXMLLoadPolicy Policy;
  bool ReadExternals;
  static TyPolicyScope* Current();

 private:
  TyPolicyScope* _Outer;
};

// The most attributes one start tag may hold. The parser checks a start
// tag's attributes for duplicates pair by pair, so n of them cost n * n / 2
// steps (100,000 took 25 s); within this bound the work stays linear in the
// document's length. 10,000 is the bound Java's XML processors set too.
constexpr size_t MaxAttributesPerElement = 10000;

// The two quick looks at a document's bytes before the parse, in one pass over
// blocks that each stay in the cache for both: whether "<!DOCTYPE" occurs
// anywhere (asked only when a document type declaration is refused), and
// whether a start tag may have more than MaxAttributesPerElement
// attributes. The second is the exact crowded-tag scan's reading of the
// markup (comments, CDATA sections and processing instructions passed
// over, quoted values jumped, the '=' of a start tag counted) without its
// line count; documents it does not read alike (UTF-16, a document type
// declaration, whose internal subset the exact scan reads too) are
// answered "may", so that the exact scan, which also finds the tag's line,
// runs only where it can find something. When "<!DOCTYPE" is not asked for,
// a cheaper look comes first: past the prolog, a document in which no two
// '<' are as far apart as a crowded tag is long (five bytes an attribute)
// has none, and the tag-by-tag reading is left for the rest.
struct TyMarkupPrecheck {
  bool Doctype = false;
  bool MayBeCrowded = false;
};
// With Stopped given, the run registry is asked before each 256 KiB block;
// a stopped run ends the look at once with *Stopped set.
TyMarkupPrecheck PrecheckMarkup(std::string_view Text, bool AskDoctype, bool* Stopped = nullptr);

// Scans Bytes in one pass for a start tag with more attributes than
// MaxAttributesPerElement, in the document and in the literal texts of its
// internal subset (the replacement texts of its entities). The bytes are
// read as UTF-16 when a byte order mark or the first character says so,
// else as an encoding in which ASCII stands for itself. Answers the tag's
// 1-based line, or 0 when no tag has more.
// With Stopped given, the run registry is asked every megabyte whether the
// worker's run was stopped; a stopped run ends the scan at once, answering
// 0 with *Stopped set (a run on a 10 MB document then ends within about a
// millisecond of the stop instead of after the whole pass).
Integer LineOfCrowdedStartTag(std::string_view Bytes, bool* Stopped = nullptr);
// The message of such a tag, and the parse error that names its line.
String CrowdedStartTagMessage();
TyEngineError CrowdedStartTagError(const String& URL, Integer Line);

// A resource larger than this is refused rather than read into memory.
constexpr Int64 MaxResourceBytes = Int64(256) << 20;

// Every byte of a stream from its current position. A read that raises
// (a stopped run among them) frees what it had read through FreeBytesLater.
std::string ReadAll(const Ref<IyInputStream>& In);
// Frees a document's bytes (1 MB and more) on a short-lived thread of their
// own: a stopped run leaves at once instead of returning up to 256 MB to the
// system on its way out, and the memory is back within milliseconds.
void FreeBytesLater(std::string&& Bytes);

// Reads a resource under the current policy; raises EXMLEngineError with
// the reason when it is refused or cannot be read.
std::string ReadResource(const std::string& URL);
// The policy's part of ReadResource alone: raises EXMLEngineError with the
// reason when the current policy refuses URL; answers the URL to read (the
// one the XML catalogs map it to, when only that mapping allows it). A
// parse whose own resolver reads resources asks it first, so that what the
// resolver reads follows the rule of what the engine reads.
std::string CheckResourcePolicy(const std::string& URL);
// Keeps a resource that could not be read as a failure of the load running
// on this thread (outside a load that reads externals, an unread resource
// is no failure). A URL declared inside another entity's text is not kept.
void KeepResourceFailure(const char* URL, const std::exception& E);

void InstallEntityLoader();

// The entity declaration handler of every parse: the library's own, then
// the URL of an external entity declared inside the replacement text of
// another entity goes to the policy's BuiltURLs.
void DeclareEntity(void* Ctx, const xmlChar* Name, int Type, const xmlChar* PublicId, const xmlChar* SystemId,
                   xmlChar* Content);
// The external subset's and parameter entities' resolver of every parse:
// the reference is combined with the current input's URL through the
// protocol handler while a data source is registered (catalogs, then the
// system's URL merging), by the library otherwise.
xmlParserInputPtr ResolveEntity(void* Ctx, const xmlChar* PublicId, const xmlChar* SystemId);

// A parse's own say in what an external resource reads: the entity loader
// asks the hook of the calling thread first; with Handled left false it
// reads the resource itself. Exceptions must not leave the hook. A DOM load
// run inside such a parse (a catalog file read while a reference is
// resolved) puts no hook in place: its resources are its own.
using TyEntityHook = xmlParserInputPtr (*)(void* Data, const char* URL, const char* ID, xmlParserCtxtPtr Ctxt,
                                           bool& Handled);
class TyEntityHookScope {
 public:
  TyEntityHookScope(TyEntityHook Hook, void* Data);
  ~TyEntityHookScope();
  TyEntityHookScope(const TyEntityHookScope&) = delete;
  TyEntityHookScope& operator=(const TyEntityHookScope&) = delete;

 private:
  TyEntityHook _Hook;
  void* _Data;
};
// Takes the module and line out of a stylesheet error's place ("compilation
// error: file F line N element E"); nothing for another message.
void TakeStylesheetPlace(TyEngineError& E);
// Raises the collector's first error with Code, its place when it has one;
// Otherwise when the collector holds none.
[[noreturn]] void RaiseFirstError(const TyErrorCollector& C, HRESULT Code, StringView Otherwise);
// The structured error handler that feeds the collector given as UserData.
void CollectError(void* UserData, xmlErrorPtr E);

class CyEngineDocument;
Ref<IXMLDOMNode> WrapNode(xmlNodePtr Node);
CyEngineDocument* EngineDocumentOf(const Ref<IyObject>& O);
xmlNodePtr NodeOf(const Ref<IXMLDOMNode>& Node);
xmlDocPtr DocOf(CyEngineDocument* D);
// Validates the document against a schema cache; the messages go to the
// current collector.
void ValidateAgainstCache(const Ref<IyObject>& Cache, xmlDocPtr Doc);

// Validates a document against a schema cache on a thread of its own while
// a runner's worker parses it, a few elements behind the parse: a run's
// validation then ends shortly after its parse instead of walking the whole
// tree afterwards. The parse hands over each element as its start tag is
// built and as its end tag is read; the validating thread reads no more of
// the tree than those have finished (the attributes and namespaces of a
// started element, the children before a started element, the whole content
// of an ended one). It begins at the root element, and only when the
// document has no DTD (whose validation comes first and whose entities and
// defaults change the tree). Its errors are named and handed to the
// worker's collector after its end, in the order they came, as
// ValidateAgainstCache hands them over.
// Whether the calling thread's processor affinity holds one processor.
bool MayRunOnOneProcessorOnly();

class TyValidationFollower {
 public:
  // Nil where a load is validated after its parse: off a runner's worker,
  // for an empty cache or a schema that does not compile (the validation
  // then reports it), and for a schema that may give an attribute an ID
  // type (repeated IDs are found by a look over the whole tree first); and
  // for a worker that may run on one processor only, where the two threads
  // would take turns on it: their times add up as one after the other,
  // with a switch at every hand-over on top.
  static std::unique_ptr<TyValidationFollower> For(const Ref<IyObject>& Cache);
  ~TyValidationFollower();
  TyValidationFollower(const TyValidationFollower&) = delete;
  TyValidationFollower& operator=(const TyValidationFollower&) = delete;
  // The parsing thread: N's start tag was built (its root's start begins
  // the validation when the document has no DTD), or its end tag was read.
  void Started(xmlNodePtr N);
  void Ended(xmlNodePtr N);
  // The parsing thread: the parse is over; no element follows.
  void EndOfElements();
  // Ends the validation at once, whatever it reached; the tree may then be
  // changed or freed. Any thread but the validating one.
  void Abandon();
  // After a well-formed parse: waits for the validation's end and hands its
  // errors to the current collector; raises CyXYZ30StoppedException when
  // the worker's run was stopped meanwhile. False (nothing handed over)
  // when the validation never began or could not follow the parse: the
  // tree is then validated by ValidateAgainstCache.
  bool Finish(xmlDocPtr Doc);
  // What the two threads share (the engine's schema unit's own).
  struct TyState;

 private:
  explicit TyValidationFollower(std::unique_ptr<TyState> State);
  std::unique_ptr<TyState> _State;
};

// Schema caches and XSLT templates (XMLEngineSchema): schema caches (each schema compiled alone when added, so its
// errors are its own; a cache of one schema validates with that compile, one of several through one generated schema
// that imports every namespace of the cache) and XSLT templates (file writes, folder creation and network writes
// forbidden). The library's validation of a tree cannot be interrupted: on a runner's worker the parsed tree is fed to
// the validator as the events of a parse instead, and the walk looks at the stop poll every 16 elements (a stopped run
// raises `CyXYZ30StoppedException`). In that mode the validator names no node, so the collector takes the element the
// walk is at, and the errors carry the lines, columns and paths the tree's validation gives. (Validating inside the
// parse, on the parse's own thread, measured slower than this walk after it: parse and validation 145 against 127 ms
// for 10 MB, 1.52 against 1.31 s for 100 MB; and so did the parse's thread feeding the validator 64 or 1,024 elements
// behind the parse, while their nodes were still in the cache.)
// A worker's validating load of a document without a DTD, on a worker that
// may run on more than one processor, does the walk on a
// thread of its own while the parse builds the tree (`TyValidationFollower`): the parse's start and end tag handlers
// hand each element over through a ring of 16,384 places, and the walk reads only what the parse has finished (a
// started element's tag, the children before it, an ended element's content), so the validation ends a few elements
// after the parse (10 MB: 107 to 123 ms for both, against about 145 one after the other). The errors are kept as the
// library gives them, with their element's place among its siblings counted at once (those siblings are still in the
// cache), and named on the worker after the walk's end. A stop ends both threads; a walk that cannot follow (an element
// handed over out of order) leaves the tree to the walk after the parse. The line starts that place errors' columns are
// found by a cursor that goes on from line to line as the errors come. That mode gives the library no attribute nodes,
// so it registers no xs:ID value and would miss a duplicate ID. When the schema compiles, the names of the attributes a
// declaration in any of its documents may give a type derived from xs:ID are noted; on a worker a stoppable look over
// the tree then asks whether two such attributes (or attributes the parse made IDs) share a value. Only then does the
// worker validate with the library's own walk over the tree, which a stop ends only before it begins; otherwise the
// stream mode's result is the walk's. (The library checks no IDREF against the IDs in either mode.) A worker frees no
// tree itself: one left by a stopped run, an invalid document's and a document's freed with it (when no detached node
// shares it) are freed off the worker (`FreeTreeLater`: one of 10,000 lines or more at once on a low-priority thread of
// its own, a smaller one by the object crusher), so the worker leaves, or shows its result, at once; the bytes of a
// load a stop ended, in the read or after it, are freed at once the same way (`FreeBytesLater`).
//
// Stylesheets: parameters in a namespace go to libxslt by their Clark name; `msxsl:node-set` is registered at start-up
// for its namespace; a processor whose output is set to an `IyOutputStream` writes the result bytes in the stylesheet's
// output encoding there. Script is never run (there is no script host). An XPath error carries the expression up to the
// failing place and a "-->" marker, from which the column is counted.
Ref<IXMLDOMSchemaCollection2> NewSchemaCache();
Ref<IXSLTemplate> NewXSLTemplate();
// The SAX reader (XMLEngineSAX): the SAX reader. libxml2's SAX2 parser keeps its own DTD handling (entities, attribute
// defaults) and reports declarations on the way; content events go to the system's handlers, and a handler's failure
// code stops the parse, which then ends in a fatal error with that code. Every callback runs behind a guard: a
// handler's exception stops the parser and is raised again once libxml2 has returned. Entities are expanded (no
// start/end entity events). Character events are decoded into room the reader keeps from event to event. A memory
// stream is parsed where its bytes are (libxml2 reads them through a callback a piece at a time, never copying the
// whole); names the library keeps in its dictionary are decoded once per parse and passed as views, and texts are
// decoded into reused strings. An attribute list holds the library's pointers while its event runs and makes a text
// only when a handler asks for it; a list a handler keeps past the event gets all its texts before the event ends (and
// is not reused); `getNameViews` hands an attribute's names as views. Before the parse one pass over blocks of 256 KiB
// looks for a prohibited document type declaration and for start tags that may be crowded; the exact crowded-tag scan
// (which finds the line) runs only after a hit. Decoded names (and prefixed names, by their two addresses) are found
// through a few slots by the library's address (a multiplying hash: the dictionary packs names side by side) before the
// table; the prefixes open elements declare are one flat list; with "ignore-character-data" libxml2 gets no character
// handler at all.
//
// SAX: with "namespace-prefixes" the declarations come as attributes (`xmlns`, `xmlns:p`) ahead of the others; content
// models are written without blanks ("(a|b)*"); every external resource of a SAX parse (DTD subset, external entities)
// goes through the one entity loader, which asks the parse's resolver first (a per-thread hook, `TyEntityHookScope`); a
// resolver that raises stops the parse with its code.
Ref<ISAXXMLReader> NewSAXReader();

}  // namespace xmlengine
