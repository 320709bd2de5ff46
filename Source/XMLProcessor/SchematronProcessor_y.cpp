/*
 * Validates XML documents against Schematron schemas by turning each schema into an XSLT
 * stylesheet, running that over the document and converting the SVRL report it writes into errors.
 * ValidateXMLAgainstSchematronSchemas first checks each schema through ValidateSchematronSchema,
 * then RunXSLTransformations calls RunOne per schema, which compiles, runs and reports. Compile
 * takes one stylesheet or a chain of three, chosen from the schema's query binding and edition.
 * Compiled stylesheets and passed checks share one locked, process-wide map, and an entry is used
 * only while the snapshots it was made from are up to date. When a compiled stylesheet fails to
 * run, a second, traced compile leads the error back to the schema.
 */
#include "XMLProcessor/SchematronProcessor_y.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "IO/Folders_y.h"
#include "IO/URLGUI_y.h"
#include "System/Exceptions_y.h"
#include "System/XYZ30_y.h"
#include "Text/TemporaryStorage_y.h"
#include "XML/InternetProtocol_y.h"
#include "XML/MSXMLDOMDocumentLoader_y.h"
#include "XML/MSXMLErrs_y.h"
#include "XML/MSXMLFactory_y.h"
#include "XML/Resolver_y.h"
#include "XMLProcessor/JavaProcessors_y.h"
#include "XMLProcessor/ProcessorOptions_y.h"
#include "XMLProcessor/Redirector_y.h"
#include "XMLProcessor/UnaskedReads_y.h"

namespace {

// Bound to the svrl prefix for the queries in SVRLToXMLErrs. It has to equal the namespace the
// compiled stylesheets write: with another value no result element would match and the document
// would count as valid.
constexpr StringView SchematronSVRLNamespace = u"http://purl.oclc.org/dsdl/svrl";

// A null URL gives an empty string, so error construction and cache keys need no null check of
// their own.
String SchematronURLText(const Ref<IyURL>& URL) { return URL ? URL->getToStr() : String(); }

// An empty path gives null, which marks the slot as unused; Compile relies on this to choose
// between its two routes. The path is appended to the frameworks URL with no separator added here.
Ref<IyURL> SchematronStylesheet(StringView Path) {
  if (Path.empty()) return nullptr;
  return New<CyURL>(AppFrameworksURL(false) + String(Path));
}

// Gives an empty string for a null file type or one that is not a Schematron schema. Callers
// compare the result with fixed values, so an empty one falls to the XSLT 1 stylesheets and
// version 1.0.
String SchematronQueryBinding(const Ref<IyFiletype>& F) {
  Ref<IyXMLFootprintAsSchematronSchema> S = F ? F->getAsXMLAsSchematronSchema() : nullptr;
  return S ? S->getQueryBinding() : String();
}

String SchematronEdition(const Ref<IyFiletype>& F) {
  Ref<IyXMLFootprintAsSchematronSchema> S = F ? F->getAsXMLAsSchematronSchema() : nullptr;
  return S ? S->getSchematronEdition() : String();
}

// Query binding "xslt3" or edition "2025": what only the SchXSLT stylesheet serves.
bool SchematronIs2025(const Ref<IyFiletype>& F) {
  // Either condition is enough: binding "xslt2" with edition "2025" is true, binding "xslt2" with
  // no edition is false.
  return SchematronQueryBinding(F) == u"xslt3" || SchematronEdition(F) == u"2025";
}

String SchematronRootLocalName(const Ref<IyFiletype>& F) {
  Ref<IyXMLFootprint> X = F ? F->getAsXML() : nullptr;
  return X ? X->getRootElementLocalName() : String();
}

// Returns null for a null or an empty list alike, so callers can test the result instead of the
// count.
Ref<IyXMLErr> SchematronFirst(const Ref<IyXMLErrs>& E) { return E && E->getCount() > 0 ? E->getXMLErr(0) : nullptr; }
Ref<IyXMLErr> SchematronLast(const Ref<IyXMLErrs>& E) {
  return E && E->getCount() > 0 ? E->getXMLErr(E->getCount() - 1) : nullptr;
}

// Records what a compile read through the redirector on this thread: the
// snapshot IDs, and whether anything came from an editor or failed (which
// the redirector cannot vouch for later).
class TySchematronReadRecorder final : public CyObject, public virtual IyRedirectorListener {
 public:
  Ref<IyFastNativeUIntDictionary> IDs = New<CyFastNativeUIntDictionary>();
  // Once set it stays set for the whole recording, and the result made during it is then not
  // stored in the cache.
  bool Unkeepable = false;
  void OpenFail(const Ref<IyURL>&) override { Unkeepable = true; }
  void OpenFromCache(Int64 ID, const Ref<IyURL>&) override { Add(ID); }
  void OpenFromEditor(const Ref<IyURL>&) override { Unkeepable = true; }
  void OpenFromFileSystem(Int64 ID, const Ref<IyURL>&) override { Add(ID); }
  void OpenFromFramework(Int64 ID, const Ref<IyURL>&) override { Add(ID); }
  void AddToCache(const Ref<IyURL>&) override {}
  void RemoveFromCache(const Ref<IyURL>&) override {}

 private:
  // The dictionary holds unsigned numbers, so the sign is tested before the cast. An ID of zero or
  // less names no snapshot that could be compared later, so it makes the result unkeepable instead
  // of being left out unnoticed.
  void Add(Int64 ID) {
    if (ID > 0) IDs->Insert(static_cast<NativeUInt>(ID));
    else Unkeepable = true;
  }
};

// Listens on this thread for its life.
class TySchematronRecording {
 public:
  // Recordings may nest: the check of a schema holds one while the traced RunOne inside it opens
  // another. Both recorders are then registered, so the outer one also learns of the files the
  // inner compile reads.
  TySchematronRecording() : Recorder(New<TySchematronReadRecorder>()) {
    RedirectorInstance()->getListeners()->Add(Recorder);
  }
  // Removal in the destructor covers early returns and exceptions, so no recorder stays registered
  // after its compile.
  ~TySchematronRecording() { RedirectorInstance()->getListeners()->Remove(Recorder); }
  // Copying is ruled out because the destructor of a copy would unregister the recorder while the
  // original still needs it.
  TySchematronRecording(const TySchematronRecording&) = delete;
  TySchematronRecording& operator=(const TySchematronRecording&) = delete;
  Ref<TySchematronReadRecorder> Recorder;
};

// What is kept of a schema: its compiled stylesheet and file type, or the
// outcome of its check, with the snapshots they were made from.
struct TySchematronKept {
  // The snapshots handed to IsUpToDate on lookup; both kinds of entry fill this.
  Ref<IyFastNativeUIntDictionary> IDs;
  // Set together with Filetype for a "compiled" entry, while CheckResult and CheckErrs belong to a
  // "check" entry. The prefix of the key tells which half is meaningful.
  std::shared_ptr<const AnsiString> Compiled;
  Ref<IyFiletype> Filetype;
  bool CheckResult = false;
  Ref<IyXMLErrs> CheckErrs;
};

// Counts compiled stylesheets and check outcomes together, since both live in the same map.
constexpr size_t SchematronMaxKept = 64;
std::mutex SchematronCacheLock;
// The map is built on first use. The caller must hold SchematronCacheLock for as long as it uses
// the returned reference.
std::map<String, TySchematronKept>& SchematronCache() {
  static std::map<String, TySchematronKept> Cache;
  return Cache;
}

// Copies the entry under the lock and asks the redirector outside it, so other threads are not
// held up by that question. A stale entry is erased and reported as not found. Kept may then still
// hold the old values, so a caller that goes on to store it must first overwrite the fields it
// uses.
bool SchematronFindKept(const String& Key, TySchematronKept& Kept) {
  {
    std::lock_guard Guard(SchematronCacheLock);
    auto It = SchematronCache().find(Key);
    if (It == SchematronCache().end()) return false;
    Kept = It->second;
  }
  if (RedirectorInstance()->IsUpToDate(Kept.IDs)) return true;
  std::lock_guard Guard(SchematronCacheLock);
  SchematronCache().erase(Key);
  return false;
}

// A full map is emptied as a whole instead of evicting single entries: with 64 entries present,
// the next call clears them and leaves one. Runs still using a cleared stylesheet are not
// disturbed, because they share ownership of its bytes.
void SchematronKeep(const String& Key, const TySchematronKept& Kept) {
  std::lock_guard Guard(SchematronCacheLock);
  if (SchematronCache().size() >= SchematronMaxKept) SchematronCache().clear();
  SchematronCache()[Key] = Kept;
}

// A fatal error at a URL without a line, for a failed step that left neither
// an error nor a message: the step is named instead of reading past a list.
Ref<IyXMLErrs> SchematronStepFailed(const Ref<IyProcessorInfo>& Info, StringView URL, const Ref<IyXMLErrs>& Messages,
                                    StringView Step) {
  // The last message wins if there is one, and the step name is the fallback. Messages may be
  // null, which the compile step uses to keep its messages out of the report.
  if (Ref<IyXMLErr> M = SchematronLast(Messages)) return New<CyFatalXMLErrs>(Info, URL, M->getReason(), errFatal);
  return New<CyFatalXMLErrs>(Info, URL, u"The Schematron %s step failed without reporting why.", TyFormatArgs{Step},
                             errFatal);
}

// The bytes of a transformation's output, read once: kept stylesheets are
// shared between threads, each run reading them through a stream of its own.
std::shared_ptr<const AnsiString> SchematronBytes(const Ref<IyXMLInputData>& Data) {
  auto Bytes = std::make_shared<AnsiString>();
  Ref<IyRewindableInputStream> In = Data->OpenRewindableInputStream();
  In->Rewind();
  char Buffer[65536];
  for (Int64 N; (N = In->Read(Buffer, sizeof Buffer)) > 0;) Bytes->append(Buffer, size_t(N));
  return Bytes;
}

// Presents the compiled bytes under the schema's URL, since the stylesheet has no file of its own.
// Each call opens a new stream, so concurrent runs do not share a read position.
Ref<IyXMLInputData> SchematronStylesheetAt(const Ref<IyURL>& URL, const std::shared_ptr<const AnsiString>& Bytes) {
  return New<CyXMLInputDataFromURL>(URL, New<CyXMLInputDataFromAnsiString>(*Bytes)->OpenRewindableInputStream());
}

// Guards the creation and release of the shared instance below. It is separate from the cache
// lock.
std::mutex SchXSLTLock;
Ref<IySchematronProcessor>& SchXSLTInstance() {
  static Ref<IySchematronProcessor> Instance;
  return Instance;
}

}  // namespace

// ----------------------------------------------------------- construction

CySchematronProcessor::CySchematronProcessor(const Ref<IyProcessorInfo>& ProcessorInfo, bool Schematron2025Supported,
                                             bool SchematronPartSupported, const TyStylesheets& S,
                                             const Ref<IyXSLTProcessor>& XSLTProcessor)
    : _ProcessorInfo(ProcessorInfo),
      _Schematron2025Supported(Schematron2025Supported),
      _SchematronPartSupported(SchematronPartSupported),
      _XSLTProcessor(XSLTProcessor ? XSLTProcessor : Ref<IyXSLTProcessor>(New<CySaxonHE12XSLTProcessor>())),
      _XSLT(SchematronStylesheet(S.XSLT)),
      _XSLT_1_1(SchematronStylesheet(S.XSLT_1_1)),
      _XSLT_1_2(SchematronStylesheet(S.XSLT_1_2)),
      _XSLT_1_3(SchematronStylesheet(S.XSLT_1_3)),
      _XSLT_2_1(SchematronStylesheet(S.XSLT_2_1)),
      _XSLT_2_2(SchematronStylesheet(S.XSLT_2_2)),
      _XSLT_2_3(SchematronStylesheet(S.XSLT_2_3)) {}

namespace {
constexpr StringView SchematronInclude = u"Schematron/schematron-include.xsl";
constexpr StringView SchematronExpand = u"Schematron/schematron-expand.xsl";
constexpr StringView SchematronCompile = u"Schematron/schematron-compile.xsl";
constexpr StringView SchematronTranspile = u"Schematron/schematron-transpile.xsl";
constexpr StringView SchematronISOExpand1 = u"Schematron/iso-schematron-xslt1/iso_abstract_expand.xsl";
constexpr StringView SchematronISOCompile1 = u"Schematron/iso-schematron-xslt1/iso_svrl_for_xslt1.xsl";
}  // namespace

// The empty first path selects the three-step route. The next three paths serve XSLT 1 bindings
// and the last three "xslt2"; "xslt3" and edition "2025" do not reach them, because 2025 support
// is off here and such schemas are handed over.
CyISOSchematronProcessor::CyISOSchematronProcessor()
    : CySchematronProcessor(New<CyProcessorInfo>(Name, Name), false, false,
                            {u"", SchematronInclude, SchematronISOExpand1, SchematronISOCompile1, SchematronInclude,
                             SchematronExpand, SchematronCompile}) {}

// Only the single-step slot is filled. As getXSLT is then non-null, Compile returns before it
// would open one of the empty slots.
CySchXSLT2SchematronProcessor::CySchXSLT2SchematronProcessor()
    : CySchematronProcessor(New<CyProcessorInfo>(Name, Name), true, false,
                            {SchematronTranspile, u"", u"", u"", u"", u"", u""}) {}

// Supports 2025 schemas itself, so it does not hand over, and accepts schema parts whose root is
// not "schema". Both sets of three stylesheets are the same, so here the query binding changes
// only the parameters of the compile step. The caller supplies the processor info, so errors carry
// the name of the user's chosen processor.
CyValidationOnlySchematronProcessor::CyValidationOnlySchematronProcessor(const Ref<IyProcessorInfo>& ProcessorInfo)
    : CySchematronProcessor(ProcessorInfo, true, true,
                            {u"", SchematronInclude, SchematronExpand, SchematronCompile, SchematronInclude,
                             SchematronExpand, SchematronCompile}) {}

// Creates the instance on first use, and again on the first call after a release. The constructor
// runs while the lock is held and the mutex is not recursive, so that constructor must not ask for
// this instance.
Ref<IySchematronProcessor> SchXSLT2SchematronProcessorInstance() {
  std::lock_guard Guard(SchXSLTLock);
  if (!SchXSLTInstance()) SchXSLTInstance() = New<CySchXSLT2SchematronProcessor>();
  return SchXSLTInstance();
}

void ReleaseSchXSLT2SchematronProcessorInstance() {
  std::lock_guard Guard(SchXSLTLock);
  SchXSLTInstance() = nullptr;
}

// Drops compiled stylesheets and check outcomes together, for all processors, as they share the
// one map.
void CySchematronProcessor::ClearCache() {
  std::lock_guard Guard(SchematronCacheLock);
  SchematronCache().clear();
}

// ------------------------------------------------------- stylesheet slots

bool CySchematronProcessor::HandsOver(const Ref<IyFiletype>& F) {
  return !_Schematron2025Supported && SchematronIs2025(F);
}

// The delegation goes one level deep: the shared instance is constructed with 2025 support, so its
// own HandsOver is false and it answers from its own fields.
Ref<IyProcessorInfo> CySchematronProcessor::getProcessorInfoByFiletype(const Ref<IyFiletype>& F) {
  return HandsOver(F) ? SchXSLT2SchematronProcessorInstance()->getProcessorInfoByFiletype(F) : _ProcessorInfo;
}

// A non-null result means that one stylesheet does the whole compile; null sends Compile through
// getXSLT1 to getXSLT3.
Ref<IyURL> CySchematronProcessor::getXSLT(const Ref<IyFiletype>& F) {
  return HandsOver(F) ? SchXSLT2SchematronProcessorInstance()->getXSLT(F) : _XSLT;
}

namespace {
// Chooses the stylesheet set by query binding alone. A missing or unlisted binding such as "xslt"
// gives false and so takes the XSLT 1 set.
bool SchematronXSLT2(const Ref<IyFiletype>& F) {
  const String B = SchematronQueryBinding(F);
  return B == u"xslt2" || B == u"xslt3";
}
}  // namespace

// Null on a handover, because getXSLT then supplies a single stylesheet and there is no include
// step. The expand and compile getters follow the same rule.
Ref<IyURL> CySchematronProcessor::getXSLT1(const Ref<IyFiletype>& F) {
  if (HandsOver(F)) return nullptr;
  return SchematronXSLT2(F) ? _XSLT_2_1 : _XSLT_1_1;
}

Ref<IyURL> CySchematronProcessor::getXSLT2(const Ref<IyFiletype>& F) {
  if (HandsOver(F)) return nullptr;
  return SchematronXSLT2(F) ? _XSLT_2_2 : _XSLT_1_2;
}

Ref<IyURL> CySchematronProcessor::getXSLT3(const Ref<IyFiletype>& F) {
  if (HandsOver(F)) return nullptr;
  return SchematronXSLT2(F) ? _XSLT_2_3 : _XSLT_1_3;
}

namespace {
// Keeps null for an empty slot. The stylesheets are opened through the redirector, so an active
// recording sees them too and a changed stylesheet makes the kept result stale.
Ref<IyXMLInputData> SchematronOpen(const Ref<IyURL>& URL) {
  return URL ? RedirectorInstance()->OpenAsXMLInputData(URL) : nullptr;
}
}  // namespace

Ref<IyXMLInputData> CySchematronProcessor::CreateXMLInputDataForXSLT(const Ref<IyFiletype>& F) {
  return SchematronOpen(getXSLT(F));
}
Ref<IyXMLInputData> CySchematronProcessor::CreateXMLInputDataForXSLT1(const Ref<IyFiletype>& F) {
  return SchematronOpen(getXSLT1(F));
}
Ref<IyXMLInputData> CySchematronProcessor::CreateXMLInputDataForXSLT2(const Ref<IyFiletype>& F) {
  return SchematronOpen(getXSLT2(F));
}
Ref<IyXMLInputData> CySchematronProcessor::CreateXMLInputDataForXSLT3(const Ref<IyFiletype>& F) {
  return SchematronOpen(getXSLT3(F));
}

// Parameters for the last of the three steps. The name carries its own quotes while the version is
// passed bare: binding "xslt2" gives 2.0, "xslt3" gives 3.0, and no binding gives 1.0. A 2025
// schema is compiled under the SchXSLT name even when another processor runs the step.
Ref<IyXSLTParameters> CySchematronProcessor::CreateXSLTParametersForXSLT3(const Ref<IyFiletype>& F) {
  auto P = New<CyXSLTParameters>();
  const String Name = SchematronIs2025(F) ? SchXSLT2SchematronProcessorInstance()->getProcessorInfo()->getName()
                                          : _ProcessorInfo->getName();
  P->AddNotForcedFromScenario(u"processor", u"\"" + Name + u"\"");
  const String B = SchematronQueryBinding(F);
  P->AddNotForcedFromScenario(u"version", B == u"xslt2" ? u"2.0" : B == u"xslt3" ? u"3.0" : u"1.0");
  return P;
}

// ------------------------------------------------------------- validation

bool CySchematronProcessor::CanValidateXMLAgainstSchematronSchemas(const Ref<IyXMLModelSchemas>& S) {
  return S && S->getCount() > 0;
}

// Checking a schema starts with a grammar validation, which the XML processor of the validation
// options has to carry out, so without such a processor the answer is false.
bool CySchematronProcessor::CanValidateSchematronSchema() {
  Ref<IyXMLProcessor> P = XMLValidationOptionsInstance()->getXMLProcessor();
  return P && P->CanValidateXMLDocumentAgainstXMLSchemas();
}

// Checks all schemas before running the first, so a broken third schema is reported without
// results from the first two. The first refusal, failed open or failed check ends the call with
// its error. With a null or empty list there is nothing to run: the result is true and XMLErrs is
// left as it was.
bool CySchematronProcessor::ValidateXMLAgainstSchematronSchemas(const Ref<IyXMLInputData>& XMLInputData,
                                                                const Ref<IyXMLModelSchemas>& SchematronSchemas,
                                                                Ref<IyXMLErrs>& XMLErrs) {
  const Integer N = SchematronSchemas ? SchematronSchemas->getCount() : 0;
  for (Integer I = 0; I < N; ++I) {
    Ref<IyXMLInputData> Schema;
    const String Named = SchematronSchemas->getByIndex(I)->getURL();
    // Asked before the schema is opened, so a refused address is not read at all.
    if (!MayReadNamedGrammar(SchematronURLText(XMLInputData->getFiletype()->getURL()), Named)) {
      XMLErrs = New<CyFatalXMLErrs>(_ProcessorInfo, SchematronURLText(XMLInputData->getFiletype()->getURL()), u"%s",
                                    TyFormatArgs{NetworkGrammarFetchRefused(Named)}, errFatal);
      return false;
    }
    try {
      Schema = RedirectorInstance()->OpenAsXMLInputData(SchematronSchemas->getByIndex(I)->getURL2());
    } catch (const std::exception& E) {
      XMLErrs = New<CyFatalXMLErrs>(_ProcessorInfo, SchematronURLText(XMLInputData->getFiletype()->getURL()), u"%s",
                                    TyFormatArgs{ExceptionMessageW(E)}, errFatal);
      return false;
    }
    if (!ValidateSchematronSchema(Schema, XMLErrs)) return false;
  }
  return RunXSLTransformations(XMLInputData, SchematronSchemas, false, XMLErrs);
}

// Checks the schema in two stages: its grammar, then a trial compile and run, which finds faults
// in the expressions that a grammar cannot see. The second stage runs only if the first left no
// errors.
bool CySchematronProcessor::ValidateSchematronSchema(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) {
  Ref<IyFiletype> F = XMLInputData->getFiletype();
  const String SchemaURL = SchematronURLText(F->getURL());
  // The check depends on the user's Schematron choice (the errors name it).
  Ref<IyXMLProcessor> XMLProcessor = XMLValidationOptionsInstance()->getXMLProcessor();
  Ref<IySchematronProcessor> Chosen = XMLProcessor ? XMLProcessor->getSchematronProcessor() : nullptr;
  Ref<IyProcessorInfo> Info = Chosen ? Chosen->getProcessorInfo() : _ProcessorInfo;
  // The processor name is part of the key because the kept errors name it: after a change of
  // processor the schema is checked anew. The "check" prefix keeps these entries apart from the
  // compiled stylesheets in the same map.
  const String Key = u"check\n" + Info->getName() + u"\n" + SchemaURL;
  TySchematronKept Kept;
  if (SchematronFindKept(Key, Kept)) {
    XMLErrs = Kept.CheckErrs;
    return Kept.CheckResult;
  }
  TySchematronRecording Recording;
  // The schema's own text is one of what the outcome was made from: its
  // snapshot is recorded (a schema in an editor makes the outcome
  // unkeepable), so that a change of its file is seen at the next check.
  if (Ref<IyURL> Own = F->getURL()) {
    try {
      // The returned file type is not needed; the call is made for the read event it raises in the
      // recorder. If it fails, the check still goes on with the input it was given and only the
      // keeping is given up.
      RedirectorInstance()->OpenAsFiletype(Own);
    } catch (const std::exception&) {
      Recording.Recorder->Unkeepable = true;
    }
  } else {
    Recording.Recorder->Unkeepable = true;
  }
  bool Result = true;
  // Grammar: the classic schema for a classic sch:schema, else the 2025 one.
  const bool Classic = SchematronRootLocalName(F) == u"schema" && SchematronEdition(F) != u"2025";
  Ref<IyXMLSchemas> Schemas = New<CyXMLSchemas>();
  Schemas->setSchemaURLByNamespaceURI(
      NamespaceSchematron,
      AppFrameworksURL(false) + (Classic ? u"Schematron/schematron.xsd" : u"Schematron/schematron2025.xsd"));
  if (!XMLProcessor || !XMLProcessor->ValidateXMLDocumentAgainstXMLSchemas(XMLInputData, Schemas, u"", XMLErrs)) {
    if (!XMLProcessor) XMLErrs = New<CyFatalXMLErrs>(Info, SchemaURL, u"Cannot validate.", errFatal);
    // The verdict depends on what the filter leaves: a validation that failed only with errors it
    // drops goes on to the compile stage.
    XMLErrs = New<CyXMLErrsIgnoreIDREF>(XMLErrs);
    if (XMLErrs->getCount() > 0) Result = false;
  }
  if (Result) {
    // Compilation: a traced run of the program's pipeline over "<root/>".
    Ref<IyXMLModelSchemas> List = New<CyXMLModels>()->getSchematronSchemas();
    // The schema is named by the URL alone; -1 stands for no known position, as nothing refers to
    // it from a document.
    List->Add(SchemaURL, New<CyLocation>(-1, -1, -1, -1));
    auto Checker = New<CyValidationOnlySchematronProcessor>(Info);
    // Tracing makes RunOne bypass the cache both ways. This matters because the checker bears the
    // chosen processor's name but has its own stylesheets, and a kept result would be found later
    // by that processor.
    if (!Checker->RunXSLTransformations(New<CyXMLInputDataFromAnsiString>("<root/>"), List, true, XMLErrs)) {
      XMLErrs = New<CyXMLErrsIgnoreWarningsFORG0001XTDE0980XPTY0004>(XMLErrs);
      Result = XMLErrs->getCount() == 0;
    }
  }
  // A check that a stop cut short (an edit, a bound) is no answer for the
  // schema: nothing is kept, and the stop goes on.
  CyXYZ30::Check_HACK_NO_THREAD_CHECK_ONLY_RESOLVER_();
  // Only a schema that passed is kept: a failed one is checked again at
  // each run, so that a fix is seen however it reached the file.
  if (Result && !Recording.Recorder->Unkeepable) {
    // Overwrites the fields that a stale lookup above may have filled with old values.
    Kept.IDs = Recording.Recorder->IDs;
    Kept.CheckResult = Result;
    Kept.CheckErrs = XMLErrs;
    SchematronKeep(Key, Kept);
  }
  return Result;
}

// Runs the schemas in order and gathers their findings in one list. A schema that cannot be
// compiled or run ends the loop, and its error replaces the findings gathered so far. The result
// is true only if nothing was found: a single warning or informational result already makes it
// false.
bool CySchematronProcessor::RunXSLTransformations(const Ref<IyXMLInputData>& XMLInputData,
                                                  const Ref<IyXMLModelSchemas>& SchematronSchemas, bool Trace,
                                                  Ref<IyXMLErrs>& XMLErrs) {
  std::vector<Ref<IyXMLErr>> Collected;
  const Integer N = SchematronSchemas ? SchematronSchemas->getCount() : 0;
  for (Integer I = 0; I < N; ++I) {
    // Declared outside the try block so that the handler can name the right processor when RunOne
    // had already learned the file type before throwing.
    Ref<IyFiletype> SchemaFiletype;
    try {
      if (!RunOne(XMLInputData, SchematronSchemas->getSchemaURLs(I), Trace, Collected, XMLErrs, SchemaFiletype))
        return false;
    } catch (const std::exception& E) {
      // The message is the argument of "%s", never a format text of its
      // own: an escaped URL ("%20") in it stays as it is.
      Ref<IyProcessorInfo> Info = SchemaFiletype ? getProcessorInfoByFiletype(SchemaFiletype) : _ProcessorInfo;
      XMLErrs = New<CyMSXMLErrs>(Info, CyXMLError::Create_DDD(SchematronURLText(XMLInputData->getFiletype()->getURL()),
                                                              u"%s", {ExceptionMessageW(E)}));
      return false;
    }
  }
  if (Collected.empty()) return true;
  XMLErrs = New<CyXMLErrs>(Collected);
  return false;
}

// Gets the compiled stylesheet from the cache or from Compile, runs it and appends the findings to
// Collected. True means that the run completed, even if assertions failed; false means that
// XMLErrs holds the reason. F is filled as soon as the schema is open, for the caller's exception
// handler.
bool CySchematronProcessor::RunOne(const Ref<IyXMLInputData>& XMLInputData, StringView SchemaURLText, bool Trace,
                                   std::vector<Ref<IyXMLErr>>& Collected, Ref<IyXMLErrs>& XMLErrs, Ref<IyFiletype>& F) {
  Ref<IyURL> U = New<CyURL>(ResolverInstance()->ResolveNamespaceURLToURL(u"", SchemaURLText));
  const String SchemaURL = U->getToStr();
  // What the schema's assertions read beside it is read in a check that runs
  // by itself too.
  TyUnaskedReads::AllowFolderOf(SchemaURL);
  // Built from the resolved URL, so different spellings that resolve to one URL share an entry.
  // The processor name separates stylesheets that different processors made from the same schema.
  const String Key = u"compiled\n" + _ProcessorInfo->getName() + u"\n" + SchemaURL;
  std::shared_ptr<const AnsiString> Compiled;
  Ref<IXMLDOMXSLTTraceList> Traces[3];
  TySchematronKept Kept;
  // A traced run skips the cache because kept entries hold no traces, and TraceBack needs them.
  if (!Trace && SchematronFindKept(Key, Kept)) {
    Compiled = Kept.Compiled;
    F = Kept.Filetype;
  } else {
    TySchematronRecording Recording;
    Ref<IyXMLInputData> Schema = RedirectorInstance()->OpenAsXMLInputData(U);
    F = Schema->getFiletype();
    // The root test is waived for the validation-only processor. A file with root "pattern" is
    // thus accepted when it is checked by itself, but refused as a schema to validate documents
    // with.
    if (F->getID() != idXML || F->getIDNamespace() != idnSchematronSchema ||
        (!_SchematronPartSupported && SchematronRootLocalName(F) != u"schema")) {
      XMLErrs = New<CyFatalXMLErrs>(getProcessorInfoByFiletype(F), SchemaURL, u"%s is not a schematron.",
                                    TyFormatArgs{F->getLongDisplayName__NEW__()}, errFatal);
      return false;
    }
    Ref<IyXMLInputData> Output;
    const bool Compiled_ = Compile(Schema, U, Trace, Output, Traces, XMLErrs);
    // A compile that a stop cut short fails with the stop, not with errors.
    CyXYZ30::Check_HACK_NO_THREAD_CHECK_ONLY_RESOLVER_();
    if (!Compiled_) return false;
    Compiled = SchematronBytes(Output);
    // Stored before the stylesheet is run, so a stylesheet that fails to run is kept as well and
    // is not compiled again for the next document.
    if (!Trace && !Recording.Recorder->Unkeepable) {
      Kept.IDs = Recording.Recorder->IDs;
      Kept.Compiled = Compiled;
      Kept.Filetype = F;
      SchematronKeep(Key, Kept);
    }
  }
  // The validation run, forgiving warnings and FORG0001, XTDE0980 and
  // XPTY0004, over a tree of the document that then serves every SVRL
  // location: the document is parsed once per run.
  Ref<IyXMLErrs> RunErrs, Messages;
  Ref<IyXOMInputTree> Tree =
      _XSLTProcessor->OpenXOMProcessor()->OpenXOMInputTreeFromXMLInputData(XMLInputData, RunErrs);
  // Without a tree nothing is run, and the errors from opening the document are handled below like
  // those of a failed run.
  if (Tree) {
    Ref<CyTemporaryStorage> Storage = New<CyTemporaryStorage>();
    bool OK =
        _XSLTProcessor->TransformFromXOMInputTree(SchematronStylesheetAt(U, Compiled), New<CyXSLTParameters>(), Tree,
                                                  Ref<IyOutputStream>(Storage), nullptr, true, RunErrs, Messages);
    // A failed run whose errors are all dropped by the filter counts as completed, and what it
    // wrote is read as the report. If the run left no error list at all, it stays a failure.
    if (!OK && RunErrs) {
      RunErrs = New<CyXMLErrsIgnoreWarningsFORG0001XTDE0980XPTY0004>(RunErrs);
      OK = RunErrs->getCount() == 0;
    }
    if (OK) {
      // Writing left the position at the end of the storage, so reading has to start from the
      // beginning again.
      Storage->Seek(0);
      auto SVRL = New<CyXMLInputDataFromURL>(U, Ref<IyRewindableInputStream>(Storage));
      for (const Ref<IyXMLErr>& E : SVRLToXMLErrs(SVRL, XMLInputData, getProcessorInfoByFiletype(F), Tree))
        Collected.push_back(E);
      return true;
    }
  }
  // Decides how the failure is reported: with no error left, by the last message or the step name;
  // in a traced run, by leading the errors back through the traces; otherwise by the last message.
  // If there is an error but no message, RunOne calls itself with Trace set. The repeat ends in
  // one of the first two cases, so it goes no deeper than one level.
  Ref<IyXMLErr> First = SchematronFirst(RunErrs);
  if (!First) {
    XMLErrs = SchematronStepFailed(getProcessorInfoByFiletype(F), SchemaURL, Messages, u"validation");
  } else if (Trace) {
    XMLErrs = TraceBack(RunErrs, SchemaURL, Traces[0], Traces[1], Traces[2]);
  } else if (Ref<IyXMLErr> Last = SchematronLast(Messages)) {
    XMLErrs = New<CyFatalXMLErrs>(First->getProcessorInfo(), SchemaURL, Last->getReason(), errFatal);
  } else {
    // The compiled schema failed (a static error of one of its
    // expressions: an undeclared prefix, an unknown function): its place
    // is a line of the generated stylesheet. A traced compile, seldom
    // needed and so never kept, leads it back to the schema's own line.
    return RunOne(XMLInputData, SchemaURLText, true, Collected, XMLErrs, F);
  }
  return false;
}

// Each step's output is the next step's input: include, expand, compile. The traces are stored in
// that order, slots 0 to 2, and TraceBack walks them from last to first. The one-stylesheet route
// uses slot 0 alone. On failure XMLErrs is set and the later steps do not run.
bool CySchematronProcessor::Compile(const Ref<IyXMLInputData>& Schema, const Ref<IyURL>& U, bool Trace,
                                    Ref<IyXMLInputData>& Compiled, Ref<IXMLDOMXSLTTraceList> (&Traces)[3],
                                    Ref<IyXMLErrs>& XMLErrs) {
  Ref<IyFiletype> F = Schema->getFiletype();
  const String SchemaURL = U->getToStr();
  Ref<IyProcessorInfo> ByFiletype = getProcessorInfoByFiletype(F);
  // Null when not tracing, so ordinary compiles carry no trace list.
  auto NewTrace = [Trace]() -> Ref<IXMLDOMXSLTTraceList> {
    return Trace ? TavrixXSLTTraceListFactoryInstance()->CreateTavrixXSLTTraceList() : nullptr;
  };
  Ref<IyXMLErrs> Errs, Messages;
  // A failed step whose messages tell why: the last message at the schema URL.
  auto ByMessage = [&](StringView Step) -> Ref<IyXMLErrs> {
    // Tries three sources in turn: the last message, the first error, and finally the name of the
    // step. The error is placed at the schema's URL because the line of an intermediate result
    // would mean nothing to the user.
    Ref<IyXMLErr> First = SchematronFirst(Errs);
    if (SchematronLast(Messages))
      return New<CyFatalXMLErrs>(First ? First->getProcessorInfo() : ByFiletype, SchemaURL,
                                 SchematronLast(Messages)->getReason(), errFatal);
    if (First) return New<CyFatalXMLErrs>(ByFiletype, SchemaURL, First->getReason(), errFatal);
    return SchematronStepFailed(ByFiletype, SchemaURL, Messages, Step);
  };
  if (getXSLT(F)) {
    Traces[0] = NewTrace();
    if (_XSLTProcessor->TransformFromXMLInputData(CreateXMLInputDataForXSLT(F), New<CyXSLTParameters>(), Schema, U,
                                                  Traces[0], Compiled, Errs, Messages))
      return true;
    XMLErrs = ByMessage(u"compile");
    return false;
  }
  // Include.
  Ref<IyXMLInputData> Included, Expanded;
  Traces[0] = NewTrace();
  if (!_XSLTProcessor->TransformFromXMLInputData(CreateXMLInputDataForXSLT1(F), New<CyXSLTParameters>(), Schema, U,
                                                 Traces[0], Included, Errs, Messages)) {
    // A message of the include step may carry the place of the fault in an included file, so it
    // goes through ConvertXSLTMessageToXMLErrs. If there is no error to go with it, an empty one
    // is made just to pass on the processor info.
    if (Ref<IyXMLErr> Last = SchematronLast(Messages)) {
      Ref<IyXMLErr> First = SchematronFirst(Errs);
      XMLErrs = ConvertXSLTMessageToXMLErrs(U, First ? First : Ref<IyXMLErr>(New<CyXMLErr>(ByFiletype, nullptr, u"")),
                                            Last->getReason());
    } else {
      XMLErrs = ByMessage(u"include");
    }
    return false;
  }
  // Expand.
  Traces[1] = NewTrace();
  if (!_XSLTProcessor->TransformFromXMLInputData(CreateXMLInputDataForXSLT2(F), New<CyXSLTParameters>(), Included, U,
                                                 Traces[1], Expanded, Errs, Messages)) {
    XMLErrs = ByMessage(u"expand");
    return false;
  }
  // Compile; its messages are not reported.
  Traces[2] = NewTrace();
  if (!_XSLTProcessor->TransformFromXMLInputData(CreateXMLInputDataForXSLT3(F), CreateXSLTParametersForXSLT3(F),
                                                 Expanded, U, Traces[2], Compiled, Errs, Messages)) {
    // The error's documentation and ID are passed on with its reason. Without an error, null is
    // given in place of the messages, so the step is named even if messages exist.
    if (Ref<IyXMLErr> First = SchematronFirst(Errs))
      XMLErrs = New<CyFatalXMLErrs>(ByFiletype, SchemaURL, First->getReason(), First->getReasonDoc(),
                                    First->getReasonID(), errFatal);
    else XMLErrs = SchematronStepFailed(ByFiletype, SchemaURL, nullptr, u"compile");
    return false;
  }
  return true;
}

// ----------------------------------------------------------------- results

std::vector<Ref<IyXMLErr>> CySchematronProcessor::SVRLToXMLErrs(const Ref<IyXMLInputData>& SVRL,
                                                                const Ref<IyXMLInputData>& XMLInputData,
                                                                const Ref<IyProcessorInfo>& ProcessorInfo,
                                                                const Ref<IyXOMInputTree>& Tree) {
  std::vector<Ref<IyXMLErr>> Result;
  Ref<IXMLDOMDocument2> D = GetMSXMLFactories()->getCurrent()->CreateXMLDOMDocument();
  // Loading must be complete before the nodes are selected.
  D->Set_async(false);
  D->Set_resolveExternals(false);
  D->Set_validateOnParse(false);
  // The queries below use the svrl prefix, which XPath in the DOM knows only through these
  // selection properties, not through the declarations in the report itself.
  D->setProperty(u"SelectionLanguage", u"XPath");
  D->setProperty(u"SelectionNamespaces", u"xmlns:svrl=\"" + String(SchematronSVRLNamespace) + u"\"");
  if (!CyMSXMLDOMDocumentLoader::Load_SYNCHRONOUS_(D, SchematronURLText(SVRL->getFiletype()->getURL()),
                                                   SVRL->OpenRewindableInputStream()))
    throw QuillException(u"The SVRL report cannot be read.");
  Ref<IXMLDOMNodeList> Nodes = D->selectNodes(u"//svrl:failed-assert | //svrl:successful-report");
  const Integer N = Nodes ? Nodes->Get_length() : 0;
  if (N == 0) return Result;
  const String DocumentURL = SchematronURLText(XMLInputData->getFiletype()->getURL());
  struct TyResult {
    String Reason, ReasonDoc, ReasonID, Location;
    TyMSXMLErrorSeverity Severity;
  };
  std::vector<TyResult> Results;
  for (Integer I = 0; I < N; ++I) {
    Ref<IXMLDOMElement> E = Query<IXMLDOMElement>(Nodes->Get_item(I));
    if (!E) continue;
    auto Attribute = [&E](StringView Name) { return DOMVariantToStr(E->getAttribute(Name)); };
    // The warning severity set here is what a successful-report keeps, since only a failed-assert
    // changes it below.
    TyResult R{String(), String(), String(), Attribute(u"location"), sevWarning};
    Ref<IXMLDOMNode> Text = E->selectSingleNode(u"svrl:text");
    R.Reason = Text ? Text->Get_text() : String();
    if (R.Reason.empty()) R.Reason = u"Assertion failed.";
    if (E->Get_baseName() == u"failed-assert") {
      R.ReasonDoc = Attribute(u"see");
      R.ReasonID = Attribute(u"id");
      // The comparison is exact. "info" and "information" give an informational result, "warn" and
      // "warning" a warning; anything else, including "fatal" or a missing role, stays an error.
      const String Role = Attribute(u"role");
      R.Severity = sevError;
      if (Role == u"info" || Role == u"information") R.Severity = sevInfo;
      else if (Role == u"warn" || Role == u"warning") R.Severity = sevWarning;
    }
    Results.push_back(std::move(R));
  }
  // Every location over the one tree, in batches.
  std::vector<String> Paths;
  // Results without a location are left out, so this list can be shorter than Results and the two
  // cannot share an index.
  for (const TyResult& R : Results)
    if (!R.Location.empty()) Paths.push_back(R.Location);
  const std::vector<Ref<IyXMLSaxonLocation>> Found = CyXMLSaxonLocator(XMLInputData, Tree).LocateAll(Paths);
  size_t Next = 0;
  for (const TyResult& R : Results) {
    // Next advances only for results that have a location. With the locations "/a", empty and
    // "/b", the results take Found[0], null and Found[1]. This relies on LocateAll returning one
    // entry per path, in the order given, with a null for a path it cannot place.
    Ref<IyXMLSaxonLocation> Where = R.Location.empty() ? nullptr : Found[Next++];
    Ref<IyMSXMLError> M = New<CyMSXMLError>(DocumentURL, R.Reason, R.ReasonDoc, R.ReasonID, R.Severity, -1, -1,
                                            New<CyXMLAddress>(Where), R.Location);
    Result.push_back(New<CyXMLErr>(ProcessorInfo, M));
  }
  return Result;
}

// Splits a message into its fields and places the error in the file it names. If "|" were the
// separator, "|Reason|Doc|ID|file|path|" would give seven pieces: the first and last are empty and
// unused, the others are read by position. A message with another number of pieces is taken as
// plain text and becomes the reason at the schema's URL.
Ref<IyXMLErrs> CySchematronProcessor::ConvertXSLTMessageToXMLErrs(const Ref<IyURL>& SchematronSchemaURL,
                                                                  const Ref<IyXMLErr>& XMLErr, StringView XSLTMessage) {
  Ref<IyProcessorInfo> Info = XMLErr ? XMLErr->getProcessorInfo() : _ProcessorInfo;
  std::vector<String> Pieces;
  for (size_t From = 0;;) {
    // The last piece runs to the end of the text, so a message without a separator gives one piece
    // and one that ends in a separator gives an empty last piece. The separator itself must not be
    // empty, or From would not move on.
    const size_t At = XSLTMessage.find(MessageSeparator, From);
    Pieces.emplace_back(XSLTMessage.substr(From, At == StringView::npos ? StringView::npos : At - From));
    if (At == StringView::npos) break;
    From = At + MessageSeparator.size();
  }
  if (Pieces.size() != 7)
    return New<CyFatalXMLErrs>(Info, SchematronURLText(SchematronSchemaURL), XSLTMessage, errFatal);
  const String& FileURL = Pieces[4];
  try {
    // The file is opened to turn the XPath in the message into a position. If the path finds
    // nothing, control falls to the return at the end, as it does after an exception.
    Ref<IyXMLInputData> File = RedirectorInstance()->OpenAsXMLInputData(New<CyURL>(FileURL));
    if (Ref<IyXMLSaxonLocation> Where = XMLSaxonLocationFromXPath(File, Pieces[5]))
      return New<CyFatalXMLErrs>(Info, New<CyXMLLocation>(New<CyURL>(FileURL), New<CyXMLAddress>(Where)), Pieces[1],
                                 Pieces[2], Pieces[3], errFatal);
  } catch (const std::exception&) {
    // A file that does not open leaves the error at its URL without a line.
  }
  return New<CyFatalXMLErrs>(Info, New<CyXMLLocation>(FileURL, -1, -1), Pieces[1], Pieces[2], Pieces[3], errFatal);
}

Ref<IyXMLErrs> CySchematronProcessor::TraceBack(const Ref<IyXMLErrs>& RunErrs, StringView SchematronSchemaURL,
                                                const Ref<IXMLDOMXSLTTraceList>& T1,
                                                const Ref<IXMLDOMXSLTTraceList>& T2,
                                                const Ref<IXMLDOMXSLTTraceList>& T3) {
  std::vector<Ref<IyXMLErr>> Result;
  for (Integer I = 0, N = RunErrs->getCount(); I < N; ++I) {
    Ref<IyXMLErr> E = RunErrs->getXMLErr(I);
    Ref<IyXMLLocation> L = E->getLocation();
    // The fallback place: if a step of the way back finds nothing, the error stays at the schema's
    // URL without a line.
    Ref<IyXMLLocation> Where = New<CyXMLLocation>(SchematronSchemaURL, -1, -1);
    Ref<IXMLDOMXSLTTraceListLocationWithURL> P = T3 && L ? T3->Find(L->getLine(), L->getLinepos()) : nullptr;
    if (P && T1 && T2) {
      Ref<IXMLDOMXSLTTraceListLocationWithURL> P2 = T2->Find(P->getLine(), P->getLinepos());
      // A gap in the middle gives null instead of the position reached so far, which would be a
      // line of an intermediate result that the user cannot open.
      P = P2 ? T1->Find(P2->getLine(), P2->getLinepos()) : nullptr;
    }
    // L is non-null here, since P is only looked up when the error has a location.
    if (P) Where = New<CyXMLLocation>(P->getURL(), P->getLine(), P->getLinepos(), -1, -1, L->getOffset());
    // The message says that the fault lies in the schema, and where: it is
    // shown beside the validated document, whose own text is not at fault.
    const String Schema = CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(StringView(Where->getURL()));
    String Said = E->getReason();
    if (!Said.empty() && Said.back() == u'.') Said.pop_back();
    const String Reason = Where->getLine() > 0
                              ? FormatText(u"%s (in the Schematron schema \"%s\", line %d, column %d).",
                                           {Said, Schema, Where->getLine(), std::max<Integer>(Where->getLinepos(), 1)})
                              : FormatText(u"%s (in the Schematron schema \"%s\").", {Said, Schema});
    // The severity becomes fatal whatever it was in the run, because a schema that cannot be run
    // gives no verdict on the document.
    Result.push_back(New<CyXMLErr>(E->getProcessorInfo(), Where, Reason, E->getReasonDoc(), E->getReasonID(),
                                   E->getReasonParameters(), errFatal));
  }
  return New<CyXMLErrs>(Result);
}
