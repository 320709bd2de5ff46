/*
 * Runs the Java processors (Xerces, Jing, Saxon-HE) through JNI and hands their answers back as
 * native objects: error lists, input trees, XPath lists, node locations and schema pools. A
 * typical call wraps its native arguments in Java objects, makes a fresh error writer and
 * resolver, fills a JNI argument array in the order of the method's signature, calls the Java
 * method and then reads the writer. An empty writer means success, so error lists are nil rather
 * than empty. Each processor class holds a lazily built Java object, which is made once under a
 * lock and then reused. Pools and trees that outlive a call are held by global references. The
 * locator classes at the end build on the Saxon tree and XPath calls to turn XPaths into line
 * positions.
 */
#include "XMLProcessor/JavaProcessors_y.h"

#include <malloc.h>

#include "Platform/Jvm/JavaVM_y.h"
#include "System/Math_xT.h"
#include "System/XYZ30_y.h"
#include "Text/Streams_y.h"
#include "XML/InternetProtocol_y.h"
#include "XMLProcessor/JavaXMLDOMLists_y.h"
#include "XMLProcessor/JavaXMLErr_y.h"
#include "XMLProcessor/UnaskedReads_y.h"

namespace {

// The unit name and one of the numbers below go to yAssert together, so a new assertion in this
// unit needs a number of its own to be told apart.
constexpr StringView JavaProcessorsUnit = u"XMLProcessor/JavaProcessors_y.cpp";
constexpr Integer AssertRelaxNCOne = 1;
constexpr Integer AssertRelaxNGOne = 2;

// A Java null can reach this as a nil reference or as an object whose ID is null. Both end up as a
// null object argument, so callers need not tell them apart.
TJavaValue JavaProcessorsL(const RJavaObject& O) {
  TJavaValue V;
  V.l = O ? O->getID() : nullptr;
  return V;
}
TJavaValue Z(bool B) {
  TJavaValue V;
  // TJavaValue is a union, and a boolean fills only one of its eight bytes. Clearing the widest
  // member first leaves no stray bits beside the value; the order matters, since clearing
  // afterwards would wipe it.
  V.j = 0;
  V.z = B ? 1 : 0;
  return V;
}
TJavaValue I(Integer N) {
  TJavaValue V;
  // As in Z, the wide member is cleared before the narrower integer is set.
  V.j = 0;
  V.i = N;
  return V;
}

RJavaObject Null() { return JavaObjectFromID(nullptr); }

// The method is looked up on the object's own class at each call, not cached. Name and signature
// have to match the Java method exactly, and a mismatch shows only at run time, so a change on the
// Java side must be repeated in the strings here.
TJavaMethodID MethodOf(const Ref<IyJavaEnv>& Env, const RJavaObject& Object_, const char* Name, const char* Signature) {
  return Env->GetMethodID(Env->GetObjectClass(Object_), Name, Signature);
}

// The errors a writer collected; nil when it stayed empty.
Ref<IyXMLErrs> ErrorsOf(const RJavaObject& Writer, const Ref<IyProcessorInfo>& Info, bool ReasonRaw) {
  // The whole error report travels as one string, the writer's text. ReasonRaw is passed on to the
  // error list; it is true only for the messages of a stylesheet.
  const String Text = NewJavaEnv()->JavaObjectToNativeString(Writer);
  if (Text.empty()) return nullptr;
  return New<CyJavaXMLErrs>(Info, Text, ReasonRaw);
}

// The bridge objects every call makes: a fresh error writer and a resolver
// bound to it.
struct TyCall {
  // Members are initialised in the order of their declaration. This one exists for its side
  // effect: the comma expression runs the thread check before NewJavaEnv and the factories below
  // touch Java, and then yields true. Moving it down would let them run unchecked.
  bool Usable = (CheckJavaUsableOnThisThread(), true);
  Ref<IyJavaEnv> Env = NewJavaEnv();
  RJavaObject Writer = TavrixErrorWriterFactoryInstance()->CreateJavaTavrixErrorWriter();
  // Needs Writer to exist already, so it has to stay declared after it.
  RJavaObject Resolver = TavrixResolverFactoryInstance()->CreateJavaTavrixResolver(Writer);
};

RJavaObject JavaDataOf(const Ref<IyXMLInputData>& XMLInputData) {
  // Callers wrap their input data before they create a TyCall, so this is often the first Java
  // call of an operation and has to do the thread check itself.
  CheckJavaUsableOnThisThread();
  return TavrixXMLInputDataFactoryInstance()->CreateJavaTavrixXMLInputData__REDIRECTED__(XMLInputData);
}

// The tree's Java object when it is a Saxon node (a JSON text's map or array
// is not), else nil: node questions are never asked of anything else.
RJavaObject SaxonNodeOf(const Ref<IyXOMInputTree>& XOMInputTree) {
  // Raises when the tree is not backed by a Java object at all. A nil result therefore means a
  // Java item of another kind, such as a JSON map, and not a foreign tree.
  auto Tree = QueryOrRaise<IyJavaObject>(XOMInputTree);
  auto Env = NewJavaEnv();
  return Env->IsInstanceOf(Tree, Env->FindClass(u"net.sf.saxon.s9api.XdmNode")) ? Tree : nullptr;
}

// A pool or tree as the Java object behind it; nil gives a Java null.
RJavaObject JavaOf(const Ref<IyObject>& Object_) { return Object_ ? QueryOrRaise<IyJavaObject>(Object_) : Null(); }

}  // namespace

// Two conditions have to hold: a virtual machine exists, and the calling thread has an environment
// in it. JNI environments belong to one thread, so a check that passed on one thread says nothing
// about another, and the test is repeated for each call.
void CheckJavaUsableOnThisThread() {
  const Ref<IyJavaVM> VM = JavaVMInstance();
  if (!VM) throw EJavaNotRunning(String(u"The Java virtual machine is not running."));
  if (!VM->getCurrentJavaEnv())
    throw EJavaNotRunning(String(u"The calling thread is not attached to the Java virtual machine."));
}

// Make is only stored here. The Java object itself is built by the first call of Object, so
// creating a processor stays cheap even when it is never used.
CyJavaProcessorObject::CyJavaProcessorObject(TyMake Make, StringView Name) : _Make(Make), _Name(Name) {
  // While the host starts, making the processor does not wait for it: its
  // first use does, and checks again.
  if (!JavaHostStarting()) CheckJavaUsableOnThisThread();
}

const RJavaObject& CyJavaProcessorObject::Object() {
  // The fast path takes no lock. The acquire load pairs with the release store below: a thread
  // that sees true also sees the finished _Object and _NameWithVersion. Neither is written again
  // after that.
  if (_Made.load(std::memory_order_acquire)) return _Object;
  std::lock_guard Guard(_Lock);
  // Asked again under the lock, since another thread may have built the object while this one
  // waited. Relaxed order is enough here because the mutex already orders the two threads.
  if (!_Made.load(std::memory_order_relaxed)) {
    CheckJavaUsableOnThisThread();
    // Kept in a local until the version is read. If the check, the factory or the version call
    // throws, _Made stays false and the next caller starts over.
    RJavaObject Made = _Make();
    const String Version = JavaProcessorVersion(Made);
    // The version text is cut at its first digit and the rest is put after the plain name. With
    // the name "Xerces", a text "Xerces-J 2.12.2" would give "Xerces 2.12.2"; a text without a
    // digit leaves the name alone.
    const size_t Digit = Version.find_first_of(u"0123456789");
    _NameWithVersion = _Name;
    if (Digit != String::npos) _NameWithVersion += u" " + Version.substr(Digit);
    _Object = std::move(Made);
    // Has to be the last write: from here on other threads read both fields without the lock.
    _Made.store(true, std::memory_order_release);
  }
  return _Object;
}

String CyJavaProcessorObject::getNameWithVersion() {
  // Called for its effect, as the name with its version is filled in only when the Java object is
  // built. This means that asking for the name can start the processor, and can throw when Java is
  // not usable on this thread.
  Object();
  return _NameWithVersion;
}

String JavaProcessorVersion(const RJavaObject& JavaProcessor) {
  // A missing processor gives an empty string instead of a Java call on null.
  if (!JavaProcessor || !JavaProcessor->getID()) return String();
  auto Env = NewJavaEnv();
  return Env->JavaStringToNativeString(
      Env->CallObjectMethodA(JavaProcessor, MethodOf(Env, JavaProcessor, "version", "()Ljava/lang/String;"), nullptr)
          ->getID());
}

// ------------------------------------------------------------- validation
// After a processor call on a runner's worker: a run stopped meanwhile ends
// here, before its errors are read (the Java side reports nothing of a
// stop, so a stopped call must never read as a valid document).
namespace {
void LeaveIfStopped() { CyXYZ30::Check_HACK_NO_THREAD_CHECK_ONLY_RESOLVER_(); }
}  // namespace

CyJavaXMLProcessor::CyJavaXMLProcessor(CyJavaProcessorObject::TyMake Make, StringView Name)
    : _JavaProcessor(New<CyJavaProcessorObject>(Make, Name)) {}

CyXerces2XMLProcessor::CyXerces2XMLProcessor()
    : CyJavaXMLProcessor([] { return TavrixProcessorFactoryInstance()->CreateXercesXMLProcessor(); }, u"Xerces") {}
// Both Jing classes use the same factory call, but each instance gets its own holder and so its
// own Java object. Whether compact or XML syntax is meant is told later, by which schema argument
// is not null.
CyJingRelaxNG2018XMLProcessor::CyJingRelaxNG2018XMLProcessor()
    : CyJavaXMLProcessor([] { return TavrixProcessorFactoryInstance()->CreateJingXMLProcessor(); }, u"Jing") {}
CyJingRelaxNC2018XMLProcessor::CyJingRelaxNC2018XMLProcessor()
    : CyJavaXMLProcessor([] { return TavrixProcessorFactoryInstance()->CreateJingXMLProcessor(); }, u"Jing") {}

// With no DTD flag and no schema, the Java side gets false and three nulls, so this asks for
// nothing beyond the document itself.
bool CyJavaXMLProcessor::CheckXMLDocument(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) {
  return ValidateXMLDocument_NO_POOL_(XMLInputData, StringView(), nullptr, nullptr, nullptr, XMLErrs);
}

bool CyJavaXMLProcessor::ValidateXMLDocumentAgainstDTD(const Ref<IyXMLInputData>& XMLInputData,
                                                       Ref<IyXMLErrs>& XMLErrs) {
  // Only whether this text is empty counts: it becomes the boolean argument of the Java method,
  // and its wording is never passed on.
  return ValidateXMLDocument_NO_POOL_(XMLInputData, u"DTD", nullptr, nullptr, nullptr, XMLErrs);
}

bool CyJavaXMLProcessor::ValidateXMLDocumentAgainstRelaxNCSchemas_MUST_BE_ONE_(
    const Ref<IyXMLInputData>& XMLInputData, const Ref<IyRelaxNCSchemas>& RelaxNCSchemas, Ref<IyXMLErrs>& XMLErrs) {
  // Stricter than the check in ValidateXMLDocument_NO_POOL_, which accepts a nil list because nil
  // there means that this kind of schema is not used. Here a nil list would quietly turn the call
  // into a plain document check.
  yAssert(RelaxNCSchemas && RelaxNCSchemas->getCount() == 1, JavaProcessorsUnit, AssertRelaxNCOne);
  return ValidateXMLDocument_NO_POOL_(XMLInputData, StringView(), RelaxNCSchemas, nullptr, nullptr, XMLErrs);
}

bool CyJavaXMLProcessor::ValidateXMLDocumentAgainstRelaxNGSchemas_MUST_BE_ONE_(
    const Ref<IyXMLInputData>& XMLInputData, const Ref<IyRelaxNGSchemas>& RelaxNGSchemas, Ref<IyXMLErrs>& XMLErrs) {
  yAssert(RelaxNGSchemas && RelaxNGSchemas->getCount() == 1, JavaProcessorsUnit, AssertRelaxNGOne);
  return ValidateXMLDocument_NO_POOL_(XMLInputData, StringView(), nullptr, RelaxNGSchemas, nullptr, XMLErrs);
}

// The unnamed StringView is accepted and ignored, here and in the pool variant below.
bool CyJavaXMLProcessor::ValidateXMLDocumentAgainstXMLSchemas(const Ref<IyXMLInputData>& XMLInputData,
                                                              const Ref<IySchemaLocationMap>& XMLSchemas, StringView,
                                                              Ref<IyXMLErrs>& XMLErrs) {
  return ValidateXMLDocument_NO_POOL_(XMLInputData, StringView(), nullptr, nullptr, XMLSchemas, XMLErrs);
}

bool CyJavaXMLProcessor::ValidateXMLDocumentAgainstRelaxNCSchemaPool(const Ref<IyXMLInputData>& XMLInputData,
                                                                     const Ref<IyObject>& RelaxNCSchemaPool,
                                                                     Ref<IyXMLErrs>& XMLErrs) {
  return ValidateXMLDocument_POOL_(XMLInputData, StringView(), RelaxNCSchemaPool, nullptr, nullptr, XMLErrs);
}

bool CyJavaXMLProcessor::ValidateXMLDocumentAgainstRelaxNGSchemaPool(const Ref<IyXMLInputData>& XMLInputData,
                                                                     const Ref<IyObject>& RelaxNGSchemaPool,
                                                                     Ref<IyXMLErrs>& XMLErrs) {
  return ValidateXMLDocument_POOL_(XMLInputData, StringView(), nullptr, RelaxNGSchemaPool, nullptr, XMLErrs);
}

bool CyJavaXMLProcessor::ValidateXMLDocumentAgainstXMLSchemaPool(const Ref<IyXMLInputData>& XMLInputData,
                                                                 const Ref<IyObject>& XMLSchemaPool, StringView,
                                                                 Ref<IyXMLErrs>& XMLErrs) {
  return ValidateXMLDocument_POOL_(XMLInputData, StringView(), nullptr, nullptr, XMLSchemaPool, XMLErrs);
}

namespace {

// Whether one of Lists names a schema that the document may not read
// (FirstRefusedNamedGrammar), with the refusal in XMLErrs.
bool RefusedSchemas(const Ref<IyXMLInputData>& XMLInputData, std::initializer_list<Ref<IySchemaLocationMap>> Lists,
                    Ref<IyXMLErrs>& XMLErrs) {
  // A document without a URL is checked with an empty name, so the rule is still applied to it.
  const Ref<IyURL> DocumentURL = XMLInputData->getFiletype()->getURL();
  const String Document = DocumentURL ? DocumentURL->getToStr() : String();
  // The assignment inside the condition is intended. The first refusal ends the loop and stays in
  // XMLErrs; when nothing is refused, the last assignment leaves it nil, which callers rely on as
  // the sign of no errors.
  for (const Ref<IySchemaLocationMap>& Schemas : Lists)
    if ((XMLErrs = RefusedNamedGrammarErrs(nullptr, Document, Schemas))) return true;
  return false;
}

}  // namespace

// Reads the schemas anew for this one document. At most one of the three schema arguments is set
// by the methods above, and the others reach Java as nulls. False comes with a filled XMLErrs,
// whether from a refused schema or from the processor.
bool CyJavaXMLProcessor::ValidateXMLDocument_NO_POOL_(const Ref<IyXMLInputData>& XMLInputData, StringView DTD,
                                                      const Ref<IyRelaxNCSchemas>& RelaxNCSchemas,
                                                      const Ref<IyRelaxNGSchemas>& RelaxNGSchemas,
                                                      const Ref<IySchemaLocationMap>& XMLSchemas,
                                                      Ref<IyXMLErrs>& XMLErrs) {
  XMLErrs = nullptr;
  // A nil list passes, but an empty one or one with several schemas is an error of the caller and
  // is raised, not reported through XMLErrs, which is kept for problems in the documents.
  if (RelaxNCSchemas && RelaxNCSchemas->getCount() != 1)
    throw QuillException(u"INTERNAL ERROR: RelaxNCSchemas.Count <> 1");
  if (RelaxNGSchemas && RelaxNGSchemas->getCount() != 1)
    throw QuillException(u"INTERNAL ERROR: RelaxNGSchemas.Count <> 1");
  // A schema on a server is read under the grammars' network rule, as DTDs
  // are: the lists are checked before Java opens any of them.
  if (RefusedSchemas(XMLInputData,
                     {Ref<IySchemaLocationMap>(RelaxNCSchemas), Ref<IySchemaLocationMap>(RelaxNGSchemas), XMLSchemas},
                     XMLErrs))
    return false;
  auto Data = JavaDataOf(XMLInputData);
  auto NC =
      RelaxNCSchemas ? TavrixRelaxNCSchemasFactoryInstance()->CreateJavaTavrixRelaxNCSchemas(RelaxNCSchemas) : Null();
  auto NG =
      RelaxNGSchemas ? TavrixRelaxNGSchemasFactoryInstance()->CreateJavaTavrixRelaxNGSchemas(RelaxNGSchemas) : Null();
  auto XS = XMLSchemas ? TavrixXMLSchemasFactoryInstance()->CreateJavaTavrixXMLSchemas(XMLSchemas) : Null();
  auto Redirector = TavrixRedirectorFactoryInstance()->CreateJavaTavrixRedirector();
  TyCall C;
  // The array is read by position, without any type check. Its eight entries have to follow the
  // signature below one by one: data, DTD flag, the three schema lists, redirector, resolver,
  // writer. Adding a parameter means changing the array, its size and the signature together.
  const TJavaValue A[8] = {JavaProcessorsL(Data),       Z(!DTD.empty()),          JavaProcessorsL(NC),
                           JavaProcessorsL(NG),         JavaProcessorsL(XS),      JavaProcessorsL(Redirector),
                           JavaProcessorsL(C.Resolver), JavaProcessorsL(C.Writer)};
  C.Env->CallVoidMethodA(_JavaProcessor->Object(),
                         MethodOf(C.Env, _JavaProcessor->Object(), "validateXMLDocument_NO_POOL_",
                                  "(LTavrixXMLInputData;ZLTavrixRelaxNCSchemas;LTavrixRelaxNGSchemas;LTavrixXMLSchemas;"
                                  "LTavrixRedirector;LTavrixResolver;LTavrixErrorWriter;)V"),
                         A);
  LeaveIfStopped();
  // The Java method returns nothing, so the writer is the only sign of the outcome. An empty
  // writer gives nil here and true below.
  XMLErrs = ErrorsOf(C.Writer, _JavaProcessor, false);
  return !XMLErrs;
}

// Takes schemas that are already compiled. No location list comes in, so there is no refusal check
// and no redirector, unlike in the variant without pools; OpenPool deals with both when it reads
// the schemas.
bool CyJavaXMLProcessor::ValidateXMLDocument_POOL_(const Ref<IyXMLInputData>& XMLInputData, StringView DTD,
                                                   const Ref<IyObject>& RelaxNCSchemaPool,
                                                   const Ref<IyObject>& RelaxNGSchemaPool,
                                                   const Ref<IyObject>& XMLSchemaPool, Ref<IyXMLErrs>& XMLErrs) {
  XMLErrs = nullptr;
  auto Data = JavaDataOf(XMLInputData);
  // The pools are typed as plain objects on both sides. QueryOrRaise only makes sure that there is
  // a Java object behind each; whether it is the right kind of pool shows first in Java.
  auto NC = JavaOf(RelaxNCSchemaPool), NG = JavaOf(RelaxNGSchemaPool), XS = JavaOf(XMLSchemaPool);
  TyCall C;
  const TJavaValue A[7] = {JavaProcessorsL(Data),    Z(!DTD.empty()),     JavaProcessorsL(NC),
                           JavaProcessorsL(NG),      JavaProcessorsL(XS), JavaProcessorsL(C.Resolver),
                           JavaProcessorsL(C.Writer)};
  C.Env->CallVoidMethodA(_JavaProcessor->Object(),
                         MethodOf(C.Env, _JavaProcessor->Object(), "validateXMLDocument_POOL_",
                                  "(LTavrixXMLInputData;ZLjava/lang/Object;Ljava/lang/Object;Ljava/lang/Object;"
                                  "LTavrixResolver;LTavrixErrorWriter;)V"),
                         A);
  LeaveIfStopped();
  XMLErrs = ErrorsOf(C.Writer, _JavaProcessor, false);
  return !XMLErrs;
}

// The shared body of the three pool openers, which differ in the Java method, the class of the
// list and the list itself. List and Schemas are the same schemas twice: the Java wrapper to hand
// over, and the native map for the refusal check.
Ref<IyObject> CyJavaXMLProcessor::OpenPool(const char* Method, const char* ListClass, const RJavaObject& List,
                                           const Ref<IySchemaLocationMap>& Schemas,
                                           const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) {
  XMLErrs = nullptr;
  if (RefusedSchemas(XMLInputData, {Schemas}, XMLErrs)) return nullptr;
  auto Data = JavaDataOf(XMLInputData);
  auto Redirector = TavrixRedirectorFactoryInstance()->CreateJavaTavrixRedirector();
  TyCall C;
  // The list class is spliced into the signature: "TavrixXMLSchemas" gives
  // "(LTavrixXMLInputData;LTavrixXMLSchemas;LTavrixRedirector;..." and so on. The string has to
  // stay alive until MethodOf has used its c_str.
  const std::string Signature = std::string("(LTavrixXMLInputData;L") + ListClass +
                                ";LTavrixRedirector;LTavrixResolver;LTavrixErrorWriter;)Ljava/lang/Object;";
  const TJavaValue A[5] = {JavaProcessorsL(Data), JavaProcessorsL(List), JavaProcessorsL(Redirector),
                           JavaProcessorsL(C.Resolver), JavaProcessorsL(C.Writer)};
  // The result is a local reference, valid only on this thread and for a limited time. That is why
  // it is turned into a global one before it leaves this method.
  auto Pool = C.Env->CallObjectMethodA(_JavaProcessor->Object(),
                                       MethodOf(C.Env, _JavaProcessor->Object(), Method, Signature.c_str()), A);
  LeaveIfStopped();
  XMLErrs = ErrorsOf(C.Writer, _JavaProcessor, false);
  // Any reported error discards the pool, even if Java returned one, so a caller never holds a
  // pool together with errors.
  if (XMLErrs) return nullptr;
  // A pool serves any thread: it is the compiled schema, over a global
  // reference, and holds nothing of the lists it was read from.
  return New<CyJavaObject>(Pool->getID() ? Pool->NewGlobalRef() : nullptr, true);
}

Ref<IyObject> CyJavaXMLProcessor::OpenRelaxNCSchemaPool(const Ref<IyXMLInputData>& XMLInputData,
                                                        const Ref<IyRelaxNCSchemas>& RelaxNCSchemas,
                                                        Ref<IyXMLErrs>& XMLErrs) {
  // Building the wrapper comes before the refusal check in OpenPool, but the Java method that
  // opens the schemas is called only after it.
  auto List =
      RelaxNCSchemas ? TavrixRelaxNCSchemasFactoryInstance()->CreateJavaTavrixRelaxNCSchemas(RelaxNCSchemas) : Null();
  return OpenPool("openRelaxNCSchemaPool_POOL_", "TavrixRelaxNCSchemas", List, RelaxNCSchemas, XMLInputData, XMLErrs);
}

Ref<IyObject> CyJavaXMLProcessor::OpenRelaxNGSchemaPool(const Ref<IyXMLInputData>& XMLInputData,
                                                        const Ref<IyRelaxNGSchemas>& RelaxNGSchemas,
                                                        Ref<IyXMLErrs>& XMLErrs) {
  auto List =
      RelaxNGSchemas ? TavrixRelaxNGSchemasFactoryInstance()->CreateJavaTavrixRelaxNGSchemas(RelaxNGSchemas) : Null();
  return OpenPool("openRelaxNGSchemaPool_POOL_", "TavrixRelaxNGSchemas", List, RelaxNGSchemas, XMLInputData, XMLErrs);
}

Ref<IyObject> CyJavaXMLProcessor::OpenXMLSchemaPool(const Ref<IyXMLInputData>& XMLInputData,
                                                    const Ref<IySchemaLocationMap>& XMLSchemas,
                                                    Ref<IyXMLErrs>& XMLErrs) {
  auto List = XMLSchemas ? TavrixXMLSchemasFactoryInstance()->CreateJavaTavrixXMLSchemas(XMLSchemas) : Null();
  return OpenPool("openXMLSchemaPool_POOL_", "TavrixXMLSchemas", List, XMLSchemas, XMLInputData, XMLErrs);
}

bool CyJavaXMLProcessor::CanValidateXMLDocument_POOL_(StringView, const Ref<IyObject>&, const Ref<IyObject>&,
                                                      const Ref<IyObject>&) {
  ShouldNeverHappen();
}

bool CyJavaXMLProcessor::CanValidateXMLDocument_NO_POOL_(StringView, const Ref<IyRelaxNCSchemas>&,
                                                         const Ref<IyRelaxNGSchemas>&,
                                                         const Ref<IySchemaLocationMap>&) {
  ShouldNeverHappen();
}

// ------------------------------------------------------------------ trees
void ReturnFreeMemoryToTheSystem() {
  // While the host is still starting, or when there is none, the Java part is left out and only
  // the native heap is trimmed. Memory cleaning thus never waits for Java to start.
  if (JavaHostRunsOrStarts() && !JavaHostStarting()) {
    auto Env = NewJavaEnv();
    auto Class = Env->FindClass(u"java.lang.System");
    Env->CallStaticVoidMethodA(Class, Env->GetStaticMethodID(Class, "gc", "()V"), nullptr);
  }
  // Runs after the collection, so that native memory released by it can be given back as well. The
  // argument 0 keeps no spare space at the top of the heap.
  malloc_trim(0);
}

Ref<IyXOMInputTree> JavaXOMInputTreeFromJavaObject(const RJavaObject& JavaObject, const Ref<IyFiletype>& Filetype,
                                                   bool IsGlobalRef) {
  // Java null becomes a nil tree, so callers test one thing only.
  if (!JavaObject || !JavaObject->getID()) return nullptr;
  // The tree gets a reference of its own and does not depend on the lifetime of JavaObject. With
  // IsGlobalRef false it gets a local one, which JNI ties to the current thread; the calls in this
  // unit pass true.
  auto Tree =
      New<CyJavaXOMInputTree>(IsGlobalRef ? JavaObject->NewGlobalRef() : JavaObject->NewLocalRef(), IsGlobalRef);
  Tree->setFiletype(Filetype);
  return Tree;
}

CyJavaXOMProcessor::CyJavaXOMProcessor(CyJavaProcessorObject::TyMake Make, StringView Name)
    : _JavaProcessor(New<CyJavaProcessorObject>(Make, Name)) {}

CySaxonHE12XOMProcessor::CySaxonHE12XOMProcessor()
    : CyJavaXOMProcessor([] { return TavrixProcessorFactoryInstance()->CreateSaxonHEXOMProcessor(); }, u"Saxon-HE") {}

// Gives the DOM document as a bare Java object. Nil covers both reported errors and a Java null,
// so XMLErrs may still be nil when the result is.
RJavaObject CyJavaXOMProcessor::OpenXMLInputTree(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) {
  XMLErrs = nullptr;
  auto Data = JavaDataOf(XMLInputData);
  TyCall C;
  const TJavaValue A[3] = {JavaProcessorsL(Data), JavaProcessorsL(C.Resolver), JavaProcessorsL(C.Writer)};
  auto Document = C.Env->CallObjectMethodA(
      _JavaProcessor->Object(),
      MethodOf(C.Env, _JavaProcessor->Object(), "openXMLInputTree",
               "(LTavrixXMLInputData;LTavrixResolver;LTavrixErrorWriter;)Lorg/w3c/dom/Document;"),
      A);
  LeaveIfStopped();
  XMLErrs = ErrorsOf(C.Writer, _JavaProcessor, false);
  return XMLErrs || !Document->getID() ? nullptr : Document;
}

Ref<IXMLDOMDocument2> CyJavaXOMProcessor::OpenXMLDOMDocument(const Ref<IyXMLInputData>& XMLInputData,
                                                             Ref<IyXMLErrs>& XMLErrs) {
  auto Document = OpenXMLInputTree(XMLInputData, XMLErrs);
  if (!Document) return nullptr;
  return QueryOrRaise<IXMLDOMDocument2>(JavaXMLDOMNodeFromJavaObject(Document, true));
}

Ref<IyXOMInputTree> CyJavaXOMProcessor::OpenXOMInputTreeFromXMLInputData(const Ref<IyXMLInputData>& XMLInputData,
                                                                         Ref<IyXMLErrs>& XMLErrs) {
  // Unlike OpenXMLInputTree this gives a Saxon item, which may be a JSON map or array and not only
  // a node. The file type stays with the tree, so that trees found inside it can carry the same
  // one.
  XMLErrs = nullptr;
  auto Filetype = XMLInputData->getFiletype();
  const TyFiletypeID Kind = Filetype->getID();
  auto Data = JavaDataOf(XMLInputData);
  TyCall C;
  // The two flags tell Java how to read the data: JSON gives true and false, XML gives false and
  // true, and any other file type gives false for both.
  const TJavaValue A[5] = {JavaProcessorsL(Data), Z(Kind == idJSON), Z(Kind == idXML), JavaProcessorsL(C.Resolver),
                           JavaProcessorsL(C.Writer)};
  auto Item = C.Env->CallObjectMethodA(
      _JavaProcessor->Object(),
      MethodOf(C.Env, _JavaProcessor->Object(), "openXOMInputTree",
               "(LTavrixXMLInputData;ZZLTavrixResolver;LTavrixErrorWriter;)Lnet/sf/saxon/s9api/XdmItem;"),
      A);
  LeaveIfStopped();
  XMLErrs = ErrorsOf(C.Writer, _JavaProcessor, false);
  if (XMLErrs) return nullptr;
  return JavaXOMInputTreeFromJavaObject(Item, Filetype, true);
}

Ref<IyXOMInputTree> CyJavaXOMProcessor::FindTree(const Ref<IyXOMInputTree>& XOMInputTree, Integer Line,
                                                 Integer Linepos) {
  // A tree that is no Saxon node ends here. Java's find takes an XdmNode, and JNI does not check
  // argument types, so passing a map or array would not be caught at the call.
  auto Tree = SaxonNodeOf(XOMInputTree);
  if (!Tree) return nullptr;
  auto Env = NewJavaEnv();
  const TJavaValue A[3] = {JavaProcessorsL(Tree), I(Line), I(Linepos)};
  auto Node = Env->CallObjectMethodA(
      _JavaProcessor->Object(),
      MethodOf(Env, _JavaProcessor->Object(), "find", "(Lnet/sf/saxon/s9api/XdmNode;II)Lnet/sf/saxon/s9api/XdmNode;"),
      A);
  // The found node is wrapped as a tree with the file type of the tree it was found in.
  return JavaXOMInputTreeFromJavaObject(Node, XOMInputTree->Filetype(), true);
}

Ref<IXMLDOMNode> CyJavaXOMProcessor::Find(const Ref<IyXOMInputTree>& XOMInputTree, Integer Line, Integer Linepos) {
  // Two steps: FindTree gives the Saxon node at the position, then a static Java helper turns it
  // into a DOM node. Nil from the first step covers both a tree without nodes and a position where
  // nothing was found.
  auto Found = FindTree(XOMInputTree, Line, Linepos);
  if (!Found) return nullptr;
  auto Env = NewJavaEnv();
  auto Class = Env->FindClass(u"TavrixSaxonHEXOMProcessor");
  const TJavaValue A[1] = {JavaProcessorsL(QueryOrRaise<IyJavaObject>(Found))};
  auto Node = Env->CallStaticObjectMethodA(
      Class, Env->GetStaticMethodID(Class, "domNodeOf", "(Lnet/sf/saxon/s9api/XdmNode;)Lorg/w3c/dom/Node;"), A);
  return JavaXMLDOMNodeFromJavaObject(Node, true);
}

// Method names one of the Java methods that take a node and return a name list; they share the
// signature used here. A tree that is no Saxon node gives nil, not an empty list.
Ref<IXMLDOMXOMList> CyJavaXOMProcessor::Names(const char* Method, const Ref<IyXOMInputTree>& XOMInputTree) {
  auto Tree = SaxonNodeOf(XOMInputTree);
  if (!Tree) return nullptr;
  auto Env = NewJavaEnv();
  const TJavaValue A[1] = {JavaProcessorsL(Tree)};
  auto List = Env->CallObjectMethodA(
      _JavaProcessor->Object(),
      MethodOf(Env, _JavaProcessor->Object(), Method, "(Lnet/sf/saxon/s9api/XdmNode;)LTavrixXOMList;"), A);
  return JavaXOMListFromJavaObject(List, true);
}

Ref<IXMLDOMXOMList> CyJavaXOMProcessor::GetAllAttributeNameList(const Ref<IyXOMInputTree>& XOMInputTree) {
  return Names("getAllAttributeNames", XOMInputTree);
}

Ref<IXMLDOMXOMList> CyJavaXOMProcessor::GetAllElementNameList(const Ref<IyXOMInputTree>& XOMInputTree) {
  return Names("getAllElementNames", XOMInputTree);
}

namespace {
// A nil list becomes an empty one. So for a JSON tree GetAllElementNameList gives nil, while
// GetAllElementNames gives a list that can be walked without a test.
Ref<IyFastStringList> StringsOf(const Ref<IXMLDOMXOMList>& List) {
  auto Result = New<CyFastStringList>();
  if (List)
    for (Integer I = 0, N = List->getLength(); I < N; ++I) Result->InsertAtEnd(List->getName(I));
  return Result;
}
}  // namespace

Ref<IyFastStringList> CyJavaXOMProcessor::GetAllAttributeNames(const Ref<IyXOMInputTree>& XOMInputTree) {
  return StringsOf(GetAllAttributeNameList(XOMInputTree));
}

Ref<IyFastStringList> CyJavaXOMProcessor::GetAllElementNames(const Ref<IyXOMInputTree>& XOMInputTree) {
  return StringsOf(GetAllElementNameList(XOMInputTree));
}

// ------------------------------------------------------------------ XPath
CyJavaXPathProcessor::CyJavaXPathProcessor(CyJavaProcessorObject::TyMake Make, StringView Name, StringView Version)
    : _JavaProcessor(New<CyJavaProcessorObject>(Make, Name)), _Version(Version) {}

CySaxonHE12XPathProcessor::CySaxonHE12XPathProcessor(StringView Version)
    : CyJavaXPathProcessor([] { return TavrixProcessorFactoryInstance()->CreateSaxonHEXPathProcessor(); }, u"Saxon-HE",
                           Version) {}

namespace {
// The first record of an error text: one error, never the rest with it.
String FirstRecord(const String& Text) {
  // Two U+FFFF characters end a record. The code point is a noncharacter, so it cannot occur in
  // XML text.
  static const String Pair(2, Char(0xFFFF));
  const size_t End = Text.find(Pair);
  // The terminator is kept, or added when missing, so that the result is a complete record either
  // way. If the first pair is found at index 40, characters 0 to 41 are returned.
  return End == String::npos ? Text + Pair : Text.substr(0, End + 2);
}
}  // namespace

// The shared body for DOM and Saxon trees. Signature has to fit the kind of object in Tree, since
// it picks the Java overload and JNI does not check the object against it.
Ref<IXMLDOMXPathList> CyJavaXPathProcessor::Evaluate(const char* Signature, StringView Expression,
                                                     const RJavaObject& Tree,
                                                     const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                                                     const Ref<IyXSLTParameters>& XSLTParameters,
                                                     Ref<IyXMLErr>& XPathErr) {
  XPathErr = nullptr;
  std::vector<Integer> Assoc;
  // Java sees the adjusted expression and not the one the caller wrote. Assoc is filled here and
  // given to AdjustXPathErr below, so the two calls have to use the same vector.
  const String Adjusted = AdjustXPath(Expression, Assoc);
  // The explicit Ref gives both branches of the conditional one type. Java thus gets a namespace
  // context even when the caller has no mappings.
  auto Mappings = XMLPrefixMappings ? XMLPrefixMappings : Ref<IyXMLPrefixMappings>(New<CyXMLPrefixMappings>());
  TyCall C;
  auto Version = C.Env->NativeStringToJavaString(_Version);
  auto Text = C.Env->NativeStringToJavaString(Adjusted);
  auto Namespaces = TavrixNamespaceContextFactoryInstance()->CreateJavaTavrixNamespaceContext(Mappings);
  auto Parameters = TavrixXSLTParametersFactoryInstance()->CreateJavaTavrixXSLTParameters(XSLTParameters);
  const TJavaValue A[7] = {JavaProcessorsL(Version),    JavaProcessorsL(Text),       JavaProcessorsL(Tree),
                           JavaProcessorsL(Namespaces), JavaProcessorsL(Parameters), JavaProcessorsL(C.Resolver),
                           JavaProcessorsL(C.Writer)};
  auto List = C.Env->CallObjectMethodA(_JavaProcessor->Object(),
                                       MethodOf(C.Env, _JavaProcessor->Object(), "evaluate", Signature), A);
  // Read as raw text and not through ErrorsOf, because only the first record becomes XPathErr. The
  // list is returned whether or not there was an error, so callers have to look at both.
  const String Errors = C.Env->JavaObjectToNativeString(C.Writer);
  if (!Errors.empty()) {
    Ref<IyXMLErr> First = New<CyJavaXMLErr>(_JavaProcessor, FirstRecord(Errors), false);
    XPathErr = AdjustXPathErr(First, Assoc);
  }
  return JavaXPathListFromJavaObject(List, true);
}

namespace {
// The number a record of Java's writes ("-1" too); -1 for anything else.
Integer JavaProcessorsDigits(StringView Text) {
  Integer N = 0;
  bool Negative = !Text.empty() && Text[0] == u'-', Any = false;
  for (size_t I = Negative ? 1 : 0; I < Text.size(); ++I) {
    // The size test runs before the multiplication and keeps N within 32 bits: the largest N that
    // passes is 100000000, which gives at most 1000000009. "1000000010" is refused at its last
    // digit, since N is 100000001 by then.
    if (Text[I] < u'0' || Text[I] > u'9' || N > 100000000) return -1;
    N = N * 10 + (Text[I] - u'0');
    Any = true;
  }
  // Any tells a real zero from a text without digits: "0" gives 0, while an empty text and a lone
  // "-" give -1.
  return Any ? (Negative ? -N : N) : -1;
}
}  // namespace

std::vector<CyJavaXPathProcessor::TyNodePosition> CyJavaXPathProcessor::LocateNodes(
    const std::vector<String>& Paths, const Ref<IyXOMInputTree>& XOMInputTree,
    const Ref<IyXMLPrefixMappings>& XMLPrefixMappings) {
  constexpr Char Separator = 0xFFFF;  // a noncharacter: in no XML text
  std::vector<TyNodePosition> Result(Paths.size());
  if (Paths.empty()) return Result;
  String Joined;
  for (size_t I = 0; I < Paths.size(); ++I) {
    // Put between paths and not after the last, so two paths give one separator. An empty path
    // still takes up a place and keeps the numbering right.
    if (I > 0) Joined += Separator;
    Joined += Paths[I];
  }
  auto Mappings = XMLPrefixMappings ? XMLPrefixMappings : Ref<IyXMLPrefixMappings>(New<CyXMLPrefixMappings>());
  TyCall C;
  auto Text = C.Env->NativeStringToJavaString(Joined);
  auto Namespaces = TavrixNamespaceContextFactoryInstance()->CreateJavaTavrixNamespaceContext(Mappings);
  const TJavaValue A[4] = {JavaProcessorsL(Text), JavaProcessorsL(JavaOf(XOMInputTree)), JavaProcessorsL(Namespaces),
                           JavaProcessorsL(C.Writer)};
  auto Answer = C.Env->CallObjectMethodA(
      _JavaProcessor->Object(),
      MethodOf(C.Env, _JavaProcessor->Object(), "locate",
               "(Ljava/lang/String;Lnet/sf/saxon/s9api/XdmItem;LTavrixNamespaceContext;LTavrixErrorWriter;)"
               "Ljava/lang/String;"),
      A);
  if (!Answer) return Result;
  const String Records = C.Env->JavaObjectToNativeString(Answer);
  size_t From = 0;
  // Stops at the shorter of the two lists. After the last record From is one past the size, which
  // ends the loop; From equal to the size is still allowed, as it stands for an empty last record.
  // Paths without a record keep the entry's initial values.
  for (size_t I = 0; I < Paths.size() && From <= Records.size(); ++I) {
    size_t To = Records.find(Separator, From);
    if (To == String::npos) To = Records.size();
    const StringView Record = StringView(Records).substr(From, To - From);
    const size_t Tab1 = Record.find(u'\t'), Tab2 = Tab1 == StringView::npos ? Tab1 : Record.find(u'\t', Tab1 + 1);
    if (Tab2 != StringView::npos) {
      Result[I].Line = JavaProcessorsDigits(Record.substr(0, Tab1));
      Result[I].Linepos = JavaProcessorsDigits(Record.substr(Tab1 + 1, Tab2 - Tab1 - 1));
      Result[I].AttributeName = String(Record.substr(Tab2 + 1));
    }
    From = To + 1;
  }
  return Result;
}

Ref<IXMLDOMXPathList> CyJavaXPathProcessor::EvaluateFromXMLInputTree(StringView Expression,
                                                                     const Ref<IyObject>& XMLInputTree,
                                                                     const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                                                                     const Ref<IyXSLTParameters>& XSLTParameters,
                                                                     Ref<IyXMLErr>& XPathErr) {
  // The third parameter is a DOM node here and an XdmItem in the Saxon variant; otherwise the two
  // signatures are alike.
  return Evaluate(
      "(Ljava/lang/String;Ljava/lang/String;Lorg/w3c/dom/Node;LTavrixNamespaceContext;"
      "LTavrixXSLTParameters;LTavrixResolver;LTavrixErrorWriter;)LTavrixXPathList;",
      Expression, JavaOf(XMLInputTree), XMLPrefixMappings, XSLTParameters, XPathErr);
}

Ref<IXMLDOMXPathList> CyJavaXPathProcessor::EvaluateFromXMLInputTree(StringView Expression,
                                                                     const Ref<IyObject>& XMLInputTree,
                                                                     const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                                                                     Ref<IyXMLErr>& XPathErr) {
  // An empty parameter set stands in for the missing argument, so Java gets an object and not a
  // null.
  return EvaluateFromXMLInputTree(Expression, XMLInputTree, XMLPrefixMappings, New<CyXSLTParameters>(), XPathErr);
}

Ref<IXMLDOMXPathList> CyJavaXPathProcessor::EvaluateFromXOMInputTree(StringView Expression,
                                                                     const Ref<IyXOMInputTree>& XOMInputTree,
                                                                     const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                                                                     const Ref<IyXSLTParameters>& XSLTParameters,
                                                                     Ref<IyXMLErr>& XPathErr) {
  return Evaluate(
      "(Ljava/lang/String;Ljava/lang/String;Lnet/sf/saxon/s9api/XdmItem;LTavrixNamespaceContext;"
      "LTavrixXSLTParameters;LTavrixResolver;LTavrixErrorWriter;)LTavrixXPathList;",
      Expression, JavaOf(XOMInputTree), XMLPrefixMappings, XSLTParameters, XPathErr);
}

Ref<IXMLDOMXPathList> CyJavaXPathProcessor::EvaluateFromXOMInputTree(StringView Expression,
                                                                     const Ref<IyXOMInputTree>& XOMInputTree,
                                                                     const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                                                                     Ref<IyXMLErr>& XPathErr) {
  return EvaluateFromXOMInputTree(Expression, XOMInputTree, XMLPrefixMappings, New<CyXSLTParameters>(), XPathErr);
}

Int64 CyXMLSaxonLocation::CompareToObject(const Ref<IyObject>& O) {
  auto Other = Query<IyXMLSaxonLocation>(O);
  if (!Other) return CyObject::CompareToObject(O);
  if (_Line != Other->getLine()) return _Line < Other->getLine() ? -1 : 1;
  if (_Linepos != Other->getLinepos()) return _Linepos < Other->getLinepos() ? -1 : 1;
  const String A = Other->getAttributeName();
  return _AttributeName == A ? 0 : (_AttributeName < A ? -1 : 1);
}

// Makes a locator for this one path, so the document is parsed again at each call. For several
// paths in one document, keep a CyXMLSaxonLocator or use its LocateAll.
Ref<IyXMLSaxonLocation> XMLSaxonLocationFromXPath(const Ref<IyXMLInputData>& XMLInputData, StringView XPath) {
  return CyXMLSaxonLocator(XMLInputData).Locate(XPath);
}

bool CyXMLSaxonLocator::Open() {
  if (!_Opened) {
    // Set before the work and not after it, so opening is tried only once. A document that does
    // not parse is not parsed again for each path; later calls find _Tree nil and return false at
    // once.
    _Opened = true;
    _XPathProcessor = New<CySaxonHE12XPathProcessor>(u"3.1");
    Ref<IyXMLErrs> XMLErrs;
    // A tree that is already there is used as it is. Parse errors are dropped, since callers learn
    // only whether there is a tree.
    if (!_Tree) _Tree = _XPathProcessor->OpenXOMProcessor()->OpenXOMInputTreeFromXMLInputData(_XMLInputData, XMLErrs);
    Ref<IyFiletype> F = _XMLInputData->getFiletype();
    Ref<IyXMLFootprint> Footprint = F ? F->getAsXML() : nullptr;
    if (Footprint) _Mappings = Footprint->getXMLPrefixMappings();
  }
  return bool(_Tree);
}

namespace {

// The location of the node at Index of a result list; nil for an item that
// is no node.
Ref<IyXMLSaxonLocation> SaxonLocationOfItem(const Ref<IXMLDOMXPathList>& List, Integer Index, StringView XPath) {
  Ref<IXMLDOMNode> Node = List->getItem(Index);
  if (!Node) return nullptr;
  auto Pint = List->getXMLMoodyPint(Index);
  if (!Pint) return nullptr;
  // The name is the text after the first "@": "/a/b/@id" gives "id", and a path without "@" gives
  // an empty name, which stands for the node itself.
  const size_t At = XPath.find(u'@');
  String Name = At == StringView::npos ? String() : String(XPath.substr(At + 1));
  // A path that names its attribute by a test ("@*[local-name() = 'n']",
  // as the ISO Schematron XSLT 1 stylesheets write SVRL locations) gives
  // the selected attribute's own name.
  if (!Name.empty() && Name.find_first_of(u"*[") != String::npos)
    Name = Node->Get_nodeType() == NODE_ATTRIBUTE ? Node->Get_nodeName() : String();
  return New<CyXMLSaxonLocation>(Pint->getLine(), Pint->getLinepos(), Name);
}

}  // namespace

Ref<IyXMLSaxonLocation> CyXMLSaxonLocator::Locate(StringView XPath) {
  // Finding a location is optional help, so a failure that throws a standard exception is turned
  // into nil, the same answer as for a path without a location.
  try {
    if (!Open()) return nullptr;
    Ref<IyXMLErr> XPathErr;
    auto List = _XPathProcessor->EvaluateFromXOMInputTree(XPath, _Tree, _Mappings, XPathErr);
    // The path has to select exactly one item. With none there is nothing to show, and with
    // several it would be open which one is meant.
    if (!List || List->getLength() != 1) return nullptr;
    return SaxonLocationOfItem(List, 0, XPath);
  } catch (const std::exception&) {
    return nullptr;
  }
}

std::vector<Ref<IyXMLSaxonLocation>> CyXMLSaxonLocator::LocateAll(const std::vector<String>& XPaths) {
  // Sized in advance, so that the result keeps one entry for each path in the order given, with
  // nil where nothing was found, even when an exception cuts the work short.
  std::vector<Ref<IyXMLSaxonLocation>> Result(XPaths.size());
  try {
    if (!Open()) return Result;
    const auto Positions = _XPathProcessor->LocateNodes(XPaths, _Tree, _Mappings);
    for (size_t I = 0; I < XPaths.size(); ++I) {
      // A negative line marks a path without a position. JavaProcessorsDigits gives -1 both for a
      // "-1" that Java wrote and for text that is no number.
      if (Positions[I].Line < 0) continue;
      // The attribute's name as Locate gives it: the text after the path's
      // first "@", or the attribute's own name where that text is a test.
      const size_t At = XPaths[I].find(u'@');
      String Name = At == String::npos ? String() : XPaths[I].substr(At + 1);
      if (!Name.empty() && Name.find_first_of(u"*[") != String::npos) Name = Positions[I].AttributeName;
      Result[I] = New<CyXMLSaxonLocation>(Positions[I].Line, Positions[I].Linepos, Name);
    }
  } catch (const std::exception&) {
    // What was found stays; the rest has no location.
  }
  return Result;
}

// ------------------------------------------------------------------- XSLT
CyJavaXSLTProcessor::CyJavaXSLTProcessor(CyJavaProcessorObject::TyMake Make, StringView Name)
    : _JavaProcessor(New<CyJavaProcessorObject>(Make, Name)) {}

CySaxonHE12XSLTProcessor::CySaxonHE12XSLTProcessor()
    : CyJavaXSLTProcessor([] { return TavrixProcessorFactoryInstance()->CreateSaxonHEXSLTProcessor(); }, u"Saxon-HE") {}

// Runs a stylesheet. A nil tree or trace list reaches Java as null, and a nil output stream is
// replaced by one that discards. The outcome comes in three parts: the boolean from Java, the
// errors, and the stylesheet's own messages.
bool CyJavaXSLTProcessor::TransformFromXOMInputTree(const Ref<IyXMLInputData>& XSLTInputData,
                                                    const Ref<IyXSLTParameters>& XSLTParameters,
                                                    const Ref<IyXOMInputTree>& XOMInputTree,
                                                    const Ref<IyOutputStream>& OutputStream,
                                                    const Ref<IXMLDOMXSLTTraceList>& XSLTTraceList,
                                                    bool ResultDocumentResolver, Ref<IyXMLErrs>& XMLErrs,
                                                    Ref<IyXMLErrs>& XSLTMessages) {
  XMLErrs = nullptr;
  XSLTMessages = nullptr;
  auto Data = JavaDataOf(XSLTInputData);
  Ref<IyXMLPrefixMappings> Mappings;
  // The prefixes come from the stylesheet and not from the document being transformed.
  if (auto Footprint = XSLTInputData->getFiletype()->getAsXML()) Mappings = Footprint->getXMLPrefixMappings();
  if (!Mappings) Mappings = New<CyXMLPrefixMappings>();
  auto Namespaces = TavrixNamespaceContextFactoryInstance()->CreateJavaTavrixNamespaceContext(Mappings);
  auto Parameters = TavrixXSLTParametersFactoryInstance()->CreateJavaTavrixXSLTParameters(XSLTParameters);
  auto Tree = JavaOf(XOMInputTree);
  auto Output = TavrixOutputStreamFactoryInstance()->CreateJavaTavrixOutputStream(
      OutputStream ? OutputStream : Ref<IyOutputStream>(New<CyOutputStreamNIL>()));
  auto Trace = JavaOf(XSLTTraceList);
  TyCall C;
  // A second writer beside the one in TyCall, so that messages do not mix with errors. Both have
  // the same Java type in the signature, so swapping the last two arguments would go unnoticed by
  // JNI.
  auto Messages = TavrixErrorWriterFactoryInstance()->CreateJavaTavrixErrorWriter();
  const TJavaValue A[10] = {JavaProcessorsL(Data),       JavaProcessorsL(Namespaces), JavaProcessorsL(Parameters),
                            JavaProcessorsL(Tree),       JavaProcessorsL(Output),     JavaProcessorsL(Trace),
                            JavaProcessorsL(C.Resolver), Z(ResultDocumentResolver),   JavaProcessorsL(C.Writer),
                            JavaProcessorsL(Messages)};
  const bool Done = C.Env->CallBooleanMethodA(
      _JavaProcessor->Object(),
      MethodOf(C.Env, _JavaProcessor->Object(), "transform",
               "(LTavrixXMLInputData;LTavrixNamespaceContext;LTavrixXSLTParameters;Lnet/sf/saxon/s9api/XdmItem;"
               "Ljava/io/OutputStream;LTavrixXSLTTraceList;LTavrixResolver;ZLTavrixErrorWriter;LTavrixErrorWriter;)Z"),
      A);
  LeaveIfStopped();
  // Errors are read apart from Done and do not change it. A caller that wants to know about
  // problems has to look at XMLErrs as well as the result.
  XMLErrs = ErrorsOf(C.Writer, _JavaProcessor, false);
  XSLTMessages = ErrorsOf(Messages, _JavaProcessor, true);
  return Done;
}

// Checks a stylesheet by really running it, with its output and messages thrown away and result
// documents switched off.
bool CyJavaXSLTProcessor::Validate(const Ref<IyXMLInputData>& XSLTInputData,
                                   const Ref<IyXSLTParameters>& XSLTParameters,
                                   const Ref<IyXMLInputData>& XMLInputDataOK, Ref<IyXMLErrs>& XMLErrs) {
  XMLErrs = nullptr;
  Ref<IyXOMInputTree> Tree;
  // Only the presence of this input counts; its content is not read. It makes the run start from a
  // tiny "<root/>" document, while nil runs the stylesheet without a source tree.
  if (XMLInputDataOK) {
    Tree = OpenXOMProcessor()->OpenXOMInputTreeFromXMLInputData(
        New<CyXMLInputDataFromAnsiString>(AnsiString("<root/>")), XMLErrs);
  }
  Ref<IyXMLErrs> Messages;
  // The transform clears XMLErrs at its start, so what the caller gets are the errors of the
  // stylesheet run and not those of opening the small document.
  return TransformFromXOMInputTree(XSLTInputData, XSLTParameters, Tree, New<CyOutputStreamNIL>(), nullptr, false,
                                   XMLErrs, Messages);
}

bool CyJavaXSLTProcessor::CanValidate(const Ref<IyFiletype>& Filetype) {
  // Being XML is not enough: the namespace has to be that of an XSLT stylesheet. A nil file type
  // is answered with false before anything is asked of it.
  return Filetype && Filetype->getID() == idXML && Filetype->getIDNamespace() == idnXSLTStylesheet;
}
