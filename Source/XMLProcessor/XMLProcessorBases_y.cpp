/*
 * Supplies the shared behaviour of the processor base classes: the parameter set of a stylesheet,
 * the choice of validation by file type, and the XPath and XSLT wrappers around the operations
 * that work on an opened input tree. CyXMLProcessor::Validate reads the file's type, namespace and
 * schema identifiers, asks CanValidate, and calls the one matching method. A schema has no
 * document of its own, so it is tested by validating a tiny probe document against it and dropping
 * the errors that belong to the probe. The XSLT wrappers open the source document first, run the
 * transformation, and may then filter the error list to decide whether a failed run still passes.
 * Results travel in reference parameters, with a bool that tells whether the call passed.
 */
#include "XMLProcessor/XMLProcessorBases_y.h"

#include "System/Utf_y.h"
#include "Text/TemporaryStorage_y.h"
#include "XML/XMLAddress_y.h"
#include "XMLProcessor/ProcessorSelector_y.h"
#include "XMLProcessor/TransformationScenarios_y.h"

// The lines named in this unit's assertion texts, fixed so that the
// texts users report stay the same when the file changes.
constexpr Integer XMLProcessorBasesAssertLine1 = 10;
constexpr Integer XMLProcessorBasesAssertLine2 = 20;

// ------------------------------------------------------------ parameters
CyXSLTParameters::CyXSLTParameters(StringView DataUnfiltered) {
  // The text is a run of items, each a name, NameEnd, a value and ItemEnd. Text after the last
  // ItemEnd is ignored. The items are gathered in a local map, so the early return on an
  // unreadable item leaves both members empty rather than half filled.
  TyValues Read;
  size_t From = 0;
  for (size_t End; (End = DataUnfiltered.find(ItemEnd, From)) != StringView::npos; From = End + 1) {
    const StringView Item = DataUnfiltered.substr(From, End - From);
    const size_t Cut = Item.find(NameEnd);
    if (Cut == StringView::npos) return;  // a text that cannot be read gives an empty set
    StringView Value = Item.substr(Cut + 1);
    // A further NameEnd ends the value, and what follows it up to ItemEnd is dropped. Without one,
    // find gives npos and substr keeps the whole value.
    Value = Value.substr(0, Value.find(NameEnd));
    Read[String(Item.substr(0, Cut))] = String(Value);
  }
  // Items read from text count as given values, so they go into both maps and AddForcedFromXSLT
  // will not replace them with a stylesheet's defaults.
  _Values = Read;
  _ValuesNotForcedFromScenario = std::move(Read);
}

void CyXSLTParameters::Add(StringView LocalName, StringView Namespace, StringView Value) {
  // Builds the key used throughout the set: local name p in namespace urn:a becomes {urn:a}p, and
  // without a namespace just p.
  const String ClarkName = Namespace.empty() ? String(LocalName) : u"{" + String(Namespace) + u"}" + String(LocalName);
  AddNotForcedFromScenario(ClarkName, Value);
}

// Merges the parameters a stylesheet declares into the set. Each declaration is remembered, since
// the default values and the filtering in getDataFiltered depend on it, but its default becomes
// the current value only under the condition below.
void CyXSLTParameters::AddForcedFromXSLT(const Ref<IyXSLTElements>& XSLTElements) {
  for (Integer I = 0; I < XSLTElements->getCount(); ++I) {
    Ref<IyXSLTElement> E = XSLTElements->getItems(I);
    // The name must be in the same form as the keys that Add builds, or a given value would not be
    // matched with its declaration.
    const String Name = E->getName();
    // A given value wins over the default. Static parameters get no entry from here: XSLT fixes
    // them while the stylesheet is compiled. A shadow attribute _static is computed only then, so
    // any text in it counts as static.
    if (!_ValuesNotForcedFromScenario.count(Name) && !E->getValuesAsBoolean(u"static") &&
        E->getValues(u"_static").empty())
      _Values[Name] = E->getValues(u"select");
    // emplace keeps the first declaration stored under a name.
    _ValuesForcedFromXSLT.emplace(Name, E);
  }
}

// Writes both maps. The second is what marks the value as given, and without it getDataFiltered
// would leave the value out.
void CyXSLTParameters::AddNotForcedFromScenario(StringView ClarkName, StringView Value) {
  _Values[String(ClarkName)] = String(Value);
  _ValuesNotForcedFromScenario[String(ClarkName)] = String(Value);
}

// The index counts through _Values in the order of its keys, not in the order of adding. Adding a
// name can therefore shift the index of others, so an index should not be kept across an addition.
// The step through the map takes time in proportion to the index.
CyXSLTParameters::TyValues::iterator CyXSLTParameters::At(Integer Index) {
  yAssert(Index >= 0 && static_cast<size_t>(Index) < _Values.size(), u"XMLProcessorBases_y",
          XMLProcessorBasesAssertLine1);
  return std::next(_Values.begin(), Index);
}

// Null means that no stylesheet declaration was recorded for the name; callers must test for it.
Ref<IyXSLTElement> CyXSLTParameters::Declaration(const String& ClarkName) {
  auto F = _ValuesForcedFromXSLT.find(ClarkName);
  return F == _ValuesForcedFromXSLT.end() ? nullptr : F->second;
}

// Returns what follows the closing brace: {urn:a}p gives p. A name without a brace is returned
// whole.
String CyXSLTParameters::getLocalNames(Integer Index) {
  const String& N = At(Index)->first;
  const size_t B = N.find(u'}');
  return B == String::npos ? N : N.substr(B + 1);
}

String CyXSLTParameters::getNamespaces(Integer Index) {
  const String& N = At(Index)->first;
  const size_t B = N.find(u'}');
  if (B == String::npos) return String();
  // Skips the opening brace. In {urn:a}p the closing brace is at 6, so five characters from 1 give
  // urn:a.
  const size_t From = !N.empty() && N[0] == u'{' ? 1 : 0;
  return N.substr(From, B - From);
}

// Changing a value also marks it as given. A default that came from the stylesheet thus becomes a
// value that getDataFiltered may pass on and that AddForcedFromXSLT no longer overwrites.
void CyXSLTParameters::setValues(Integer Index, StringView Value) {
  auto It = At(Index);
  It->second = String(Value);
  _ValuesNotForcedFromScenario[It->first] = String(Value);
}

// The default is the text of the declaration's select attribute, an expression and not its result.
// It is empty when there is no declaration.
String CyXSLTParameters::getDefaultValues(Integer Index) {
  Ref<IyXSLTElement> D = Declaration(At(Index)->first);
  return D ? D->getValues(u"select") : String();
}

bool CyXSLTParameters::getIsDefaultValues(Integer Index) {
  auto It = At(Index);
  Ref<IyXSLTElement> D = Declaration(It->first);
  // An empty value counts as the default, in line with getDataFiltered, which leaves empty values
  // out. Without a declaration the answer is false, even for an empty value.
  return D && (It->second.empty() || It->second == D->getValues(u"select"));
}

namespace {

// Writes one item in the layout the constructor reads. ItemEnd must follow the last item too,
// because the constructor reads only items that are closed by it.
void AppendItem(String& Text, const String& Name, const String& Value) {
  Text += Name;
  Text += CyXSLTParameters::NameEnd;
  Text += Value;
  Text += CyXSLTParameters::ItemEnd;
}

}  // namespace

// Gives only the values that make a difference to a run. With a declared select of 1, a given
// value of 1 is left out and a given value of 2 is written.
String CyXSLTParameters::getDataFiltered() {
  String R;
  for (const auto& [Name, Value] : _Values) {
    // Drops defaults copied from the stylesheet and values that are empty.
    if (!_ValuesNotForcedFromScenario.count(Name) || Value.empty()) continue;
    Ref<IyXSLTElement> D = Declaration(Name);
    // A name the stylesheet does not declare is dropped as well, and so is a static parameter,
    // even when a value was given for it. Before AddForcedFromXSLT has run there are no
    // declarations, and the result is empty.
    if (!D || Value == D->getValues(u"select") || D->getValuesAsBoolean(u"static") || !D->getValues(u"_static").empty())
      continue;
    AppendItem(R, Name, Value);
  }
  return R;
}

// Writes the whole set, with undeclared names, static parameters that were given a value, and
// defaults.
String CyXSLTParameters::getDataUnfiltered() {
  String R;
  for (const auto& [Name, Value] : _Values) AppendItem(R, Name, Value);
  return R;
}

// --------------------------------------------------------------- XML
namespace {

Ref<IyXMLErrs> FatalAt(const Ref<IyProcessorInfo>& ProcessorInfo, const Ref<IyFiletype>& Filetype, StringView Reason,
                       TyXMLErrSeverity Severity) {
  // A missing file type or URL gives an error with an empty URL text, so this can report on input
  // that has neither.
  Ref<IyURL> URL = Filetype ? Filetype->getURL() : nullptr;
  return New<CyFatalXMLErrs>(ProcessorInfo, URL ? URL->getToStr() : String(), Reason, Severity);
}

// Unlike FatalAt, this needs a file type; only the URL may be missing.
String FiletypeURLText(const Ref<IyFiletype>& Filetype) {
  Ref<IyURL> URL = Filetype->getURL();
  return URL ? URL->getToStr() : String();
}

// Wraps a text in memory as input. The schema checks below use it for a document whose only
// purpose is to be validated against the schema in question.
Ref<IyXMLInputData> Probe(const AnsiString& Text) { return New<CyXMLInputDataFromAnsiString>(Text); }

}  // namespace

bool CyXMLProcessor::CanCheck(const Ref<IyFiletype>& Filetype) {
  if (!Filetype) return false;
  switch (Filetype->getID()) {
    case idDTD:
      // A DTD has no separate check for being well-formed: Check sends it to Validate, so the
      // question here is the one Validate will ask.
      return CanValidate(Filetype);
    case idXML:
      return CanCheckXMLDocument();
    default:
      return false;
  }
}

// Tests only whether the document is well-formed where the type is XML. On a false result XMLErrs
// holds what the called method reported, or the fatal error made here.
bool CyXMLProcessor::Check(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) {
  Ref<IyFiletype> F = XMLInputData->getFiletype();
  const TyFiletypeID ID = F->getID();
  // These types go to Validate, which makes its own test of whether it can serve them, so CanCheck
  // is not asked.
  if (ID == idDTD || ID == idJSON) return Validate(XMLInputData, XMLErrs);
  if (ID == idXML && CanCheck(F)) return CheckXMLDocument(XMLInputData, XMLErrs);
  XMLErrs = FatalAt(getProcessorInfo(), F, FormatText(u"Cannot check %s.", {F->getDisplayNameLong(u"x")}), errFatal);
  return false;
}

// Decides in three steps: file type, then for XML the namespace kind, then for a plain XML file
// the kind of schema. Validate branches over the same identifiers, so a kind added here needs a
// branch there too, or the request ends in CannotValidate.
bool CyXMLProcessor::CanValidate(const Ref<IyFiletype>& F) {
  if (!F) return false;
  switch (F->getID()) {
    case idDTD:
      return CanValidateDTD();
    case idHTML:
      return CanValidateHTML(F);
    case idJSON:
      return CanValidateJSON(F);
    case idRelaxNCSchema:
      return CanValidateRelaxNCSchema();
    case idXML:
      break;
    default:
      return false;
  }
  switch (F->getIDNamespace()) {
    case idnXMLFile:
      switch (F->getIDSchema()) {
        case idsXMLFileWithoutSchema:
          // True whatever the processor supports, because Validate takes such a file out before
          // asking and answers it through ValidateWithoutGrammar.
          return true;
        case idsXMLFileDefinedByExternalDTD:
        case idsXMLFileDefinedByInternalDTD:
          return CanValidateXMLDocumentAgainstDTD();
        case idsXMLFileDefinedByRelaxNCSchemas:
          return CanValidateXMLDocumentAgainstRelaxNCSchemas_MUST_BE_ONE_();
        case idsXMLFileDefinedByRelaxNGSchemas:
          return CanValidateXMLDocumentAgainstRelaxNGSchemas_MUST_BE_ONE_();
        case idsXMLFileDefinedByXMLSchemas:
          return CanValidateXMLDocumentAgainstXMLSchemas();
      }
      return false;
    case idnRelaxNGSchema:
      return CanValidateRelaxNGSchema();
    case idnSchematronSchema:
      return CanValidateSchematronSchema();
    case idnXMLSchema:
      return CanValidateXMLSchema();
    case idnXProcScript:
      return CanValidateXProcScript(F);
    case idnXSLTStylesheet:
      return CanValidateXSLTStylesheet(F);
  }
  return false;
}

// Sets the error and returns false, so that a caller can end with this call as its own result.
bool CyXMLProcessor::CannotValidate(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) {
  XMLErrs = FatalAt(getProcessorInfo(), XMLInputData->getFiletype(), u"Cannot validate.", errFatal);
  return false;
}

bool CyXMLProcessor::Validate(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) {
  Ref<IyFiletype> F = XMLInputData->getFiletype();
  const TyFiletypeID ID = F->getID();
  // This must come before the CanValidate test. That one answers true here although there is no
  // schema to validate against, and the switches below have only CannotValidate for the case.
  if (ID == idXML && F->getIDNamespace() == idnXMLFile && F->getIDSchema() == idsXMLFileWithoutSchema)
    return ValidateWithoutGrammar(XMLInputData, XMLErrs);
  if (!CanValidate(F)) return CannotValidate(XMLInputData, XMLErrs);
  switch (ID) {
    case idDTD:
      return ValidateDTD(FiletypeURLText(F), XMLErrs);
    case idHTML:
      return ValidateHTML(XMLInputData, XMLErrs);
    case idJSON:
      return ValidateJSON(XMLInputData, XMLErrs);
    case idRelaxNCSchema: {
      Ref<IyXMLFootprintAsRelaxNCSchema> V = F->getAsXMLAsRelaxNCSchema();
      // Without the schema's own footprint the namespace is empty, and the schema is then
      // registered for no namespace.
      return ValidateRelaxNCSchema(FiletypeURLText(F), V ? V->getNS() : String(), XMLErrs);
    }
    case idXML:
      break;
    default:
      return CannotValidate(XMLInputData, XMLErrs);
  }
  Ref<IyXMLFootprint> Footprint = F->getAsXML();
  switch (F->getIDNamespace()) {
    case idnRelaxNGSchema: {
      Ref<IyXMLFootprintAsRelaxNGSchema> V = F->getAsXMLAsRelaxNGSchema();
      return ValidateRelaxNGSchema(FiletypeURLText(F), V ? V->getNS() : String(), XMLErrs);
    }
    case idnSchematronSchema:
      return ValidateSchematronSchema(XMLInputData, XMLErrs);
    case idnXMLSchema: {
      Ref<IyXMLFootprintAsXMLSchema> V = F->getAsXMLAsXMLSchema();
      return ValidateXMLSchema(FiletypeURLText(F), V ? V->getTargetNamespaceURI() : String(), XMLErrs);
    }
    case idnXProcScript:
      return ValidateXProcScript(XMLInputData, XMLErrs);
    case idnXSLTStylesheet: {
      Ref<IyXMLInputData> XSLTInputData;
      Ref<IyXSLTParameters> XSLTParameters;
      bool HasXMLURL = false;
      // Fills the three variables declared above: the stylesheet input, its parameters, and
      // whether a source document is set. Validation goes on with this input and not with the one
      // passed in.
      PrepareXSLTValidationByXSLTInputData(XMLInputData, XSLTInputData, XSLTParameters, HasXMLURL);
      return ValidateXSLTStylesheet(XSLTInputData, XSLTParameters, HasXMLURL, XMLErrs);
    }
    case idnXMLFile:
      break;
  }
  switch (F->getIDSchema()) {
    case idsXMLFileDefinedByExternalDTD:
    case idsXMLFileDefinedByInternalDTD:
      return ValidateXMLDocumentAgainstDTD(XMLInputData, XMLErrs);
    case idsXMLFileDefinedByRelaxNCSchemas: {
      // These validators take exactly one schema, so the map gets a single entry: the root
      // element's namespace with the schema found for the root element.
      Ref<IyRelaxNCSchemas> S = New<CyRelaxNCSchemas>();
      S->setSchemaURLByNamespaceURI(Footprint->getRootElementNamespaceURI(), Footprint->getRootElementSchemaURL());
      return ValidateXMLDocumentAgainstRelaxNCSchemas_MUST_BE_ONE_(XMLInputData, S, XMLErrs);
    }
    case idsXMLFileDefinedByRelaxNGSchemas: {
      Ref<IyRelaxNGSchemas> S = New<CyRelaxNGSchemas>();
      S->setSchemaURLByNamespaceURI(Footprint->getRootElementNamespaceURI(), Footprint->getRootElementSchemaURL());
      return ValidateXMLDocumentAgainstRelaxNGSchemas_MUST_BE_ONE_(XMLInputData, S, XMLErrs);
    }
    case idsXMLFileDefinedByXMLSchemas:
      // XML Schema may use several schemas for one document, so the footprint's whole set is
      // passed, with the name from the document type declaration.
      return ValidateXMLDocumentAgainstXMLSchemas(XMLInputData, Footprint->getXMLSchemas(), Footprint->getDoctypeName(),
                                                  XMLErrs);
    case idsXMLFileWithoutSchema:
      break;
  }
  return CannotValidate(XMLInputData, XMLErrs);
}

// Returns false on every path, also for a well-formed document. The outcome is in XMLErrs: a
// single errOk message means well-formed without a namespace, and an errError message means that
// the root's namespace has no schema. A caller has to look at the severity, not only at the bool.
bool CyXMLProcessor::ValidateWithoutGrammar(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) {
  Ref<IyFiletype> F = XMLInputData->getFiletype();
  Ref<IyXMLFootprint> Footprint = F->getAsXML();
  // An error already found while the file's footprint was read is reported alone, and the parser
  // is not run.
  if (Footprint && Footprint->getError()) {
    XMLErrs = New<CyXMLErrs>(Footprint->getError());
    return false;
  }
  // The messages below replace XMLErrs, so they may be set only once the document has proved
  // well-formed.
  if (!Check(XMLInputData, XMLErrs)) return false;
  const String NS = Footprint ? Footprint->getRootElementNamespaceURI() : String();
  if (!NS.empty())
    XMLErrs = New<CyFatalXMLErrs>(nullptr, FiletypeURLText(F),
                                  u"There is no DTD or Schema associated with this file. Please associate a DTD or "
                                  u"Schema with namespace {%s}.",
                                  TyFormatArgs{NS}, errError);
  else
    XMLErrs = New<CyFatalXMLErrs>(getProcessorInfo(), FiletypeURLText(F), u"%s is well-formed.",
                                  TyFormatArgs{F->getLongDisplayName__NEW__()}, errOk);
  return false;
}

// Turns the outcome for a probe document into one for the schema. The probe's root will rarely fit
// the schema, so a failed validation counts as passed when no error is left after filtering. If
// errors remain, XMLErrs holds the filtered list. A failure without a list stays a failure.
bool CyXMLProcessor::Filtered(bool Passed, Ref<IyXMLErrs>& XMLErrs) {
  if (Passed) return true;
  if (!XMLErrs) return false;
  XMLErrs = New<CyXMLProcessorFakeErrFilter>(XMLErrs);
  return XMLErrs->getCount() == 0;
}

bool CyXMLProcessor::ValidateDTD(StringView URL, Ref<IyXMLErrs>& XMLErrs) {
  // The URL cannot end the system literal: a double quote in it is escaped.
  String Literal;
  for (Char C : URL) Literal += C == u'"' ? String(u"%22") : String(1, C);
  // The probe names the DTD as its external subset, which makes the validator read it. Errors in
  // the DTD lie at its own address and so get past the filter, while those at the placeholder
  // address are dropped.
  const AnsiString Text = CharToUTF8Lenient(FormatText(u"<!DOCTYPE root SYSTEM \"%s\"><root/>", {Literal}));
  return Filtered(ValidateXMLDocumentAgainstDTD(Probe(Text), XMLErrs), XMLErrs);
}

bool CyXMLProcessor::ValidateRelaxNCSchema(StringView URL, StringView TargetNamespace, Ref<IyXMLErrs>& XMLErrs) {
  Ref<IyRelaxNCSchemas> S = New<CyRelaxNCSchemas>();
  // The schema is registered for its own target namespace, while the probe's root element is in
  // none.
  S->setSchemaURLByNamespaceURI(TargetNamespace, URL);
  return Filtered(ValidateXMLDocumentAgainstRelaxNCSchemas_MUST_BE_ONE_(Probe("<root/>"), S, XMLErrs), XMLErrs);
}

// Works as ValidateRelaxNCSchema does, with the schema set for the XML syntax instead of the
// compact one.
bool CyXMLProcessor::ValidateRelaxNGSchema(StringView URL, StringView TargetNamespace, Ref<IyXMLErrs>& XMLErrs) {
  Ref<IyRelaxNGSchemas> S = New<CyRelaxNGSchemas>();
  S->setSchemaURLByNamespaceURI(TargetNamespace, URL);
  return Filtered(ValidateXMLDocumentAgainstRelaxNGSchemas_MUST_BE_ONE_(Probe("<root/>"), S, XMLErrs), XMLErrs);
}

bool CyXMLProcessor::ValidateXMLSchema(StringView URL, StringView TargetNamespace, Ref<IyXMLErrs>& XMLErrs) {
  Ref<IyXMLSchemas> S = New<CyXMLSchemas>();
  S->setSchemaURLByNamespaceURI(TargetNamespace, URL);
  // The probe has no document type declaration, so the name passed for it is empty.
  return Filtered(ValidateXMLDocumentAgainstXMLSchemas(Probe("<root/>"), S, u"", XMLErrs), XMLErrs);
}

bool CyXMLProcessor::ValidateHTML(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) {
  // No processor validates HTML; reaching this is a request it cannot serve.
  return CannotValidate(XMLInputData, XMLErrs);
}

// JSON is handled by the separate JSON processor for both this call and CanValidateJSON, so the
// answer does not depend on which XML processor was asked.
bool CyXMLProcessor::ValidateJSON(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) {
  return getJSONProcessor()->ValidateJSONDocument(XMLInputData, XMLErrs);
}

bool CyXMLProcessor::CanValidateJSON(const Ref<IyFiletype>& Filetype) {
  return getJSONProcessor()->CanValidateJSONDocument(Filetype);
}

bool CyXMLProcessor::ValidateSchematronSchema(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) {
  Ref<IySchematronProcessor> P = getSchematronProcessor();
  if (P) return P->ValidateSchematronSchema(XMLInputData, XMLErrs);
  // No Schematron processor runs without the Java host: the request is one
  // the base cannot serve.
  XMLErrs = FatalAt(getProcessorInfo(), XMLInputData->getFiletype(), u"Cannot validate.", errFatal);
  return false;
}

bool CyXMLProcessor::CanValidateSchematronSchema() {
  Ref<IySchematronProcessor> P = getSchematronProcessor();
  // No processor counts as unable to validate, so Validate ends in CannotValidate before it calls
  // ValidateSchematronSchema.
  return P && P->CanValidateSchematronSchema();
}

bool CyXMLProcessor::ValidateXProcScript(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) {
  // Both XProc methods ask the same processor, so CanValidateXProcScript speaks for the one that
  // does the work.
  return getXProcProcessor()->Validate(XMLInputData, XMLErrs);
}

bool CyXMLProcessor::CanValidateXProcScript(const Ref<IyFiletype>& Filetype) {
  return getXProcProcessor()->CanValidate(Filetype);
}

bool CyXMLProcessor::ValidateXSLTStylesheet(const Ref<IyXMLInputData>& XSLTInputData,
                                            const Ref<IyXSLTParameters>& XSLTParameters, bool HasXMLURL,
                                            Ref<IyXMLErrs>& XMLErrs) {
  Ref<IyXSLTProcessor> P = getXSLTProcessor(XSLTInputData->getFiletype());
  // Only the fact that there is a source document is passed on, not the document itself: the
  // processor gets a one-element probe, or null when none is set.
  Ref<IyXMLInputData> XMLInputDataOK = HasXMLURL ? Probe("<root/>") : nullptr;
  // Missing parameters are replaced by an empty set, so the processor is given a set in either
  // case.
  return P->ValidateIgnoreTermination(XSLTInputData, XSLTParameters ? XSLTParameters : New<CyXSLTParameters>(),
                                      XMLInputDataOK, XMLErrs);
}

bool CyXMLProcessor::CanValidateXSLTStylesheet(const Ref<IyFiletype>& Filetype) {
  Ref<IyXSLTProcessor> P = getXSLTProcessor(Filetype);
  // No processor for the stylesheet's version means it cannot be validated.
  return P && P->CanValidate(Filetype);
}

Ref<IyJSONProcessor> CyXMLProcessor::getJSONProcessor() { return JSONProcessorInstance(); }

Ref<IySchematronProcessor> CyXMLProcessor::getSchematronProcessor() {
  return CyProcessorSelector::GetSchematronProcessor();
}

Ref<IyXSLTProcessor> CyXMLProcessor::getXSLTProcessor(const Ref<IyFiletype>& Filetype) {
  // The version comes from the stylesheet's footprint. A file that is no stylesheet, or no file at
  // all, gives an empty version, and the selector then has to choose without one.
  Ref<IyXMLFootprintAsXSLTStylesheet> V = Filetype ? Filetype->getAsXMLAsXSLTStylesheet() : nullptr;
  return CyProcessorSelector::GetXSLTProcessor_SPECIFIED_BY_USER_(V ? V->getVersion() : String());
}

Ref<IyXProcProcessor> CyXMLProcessor::getXProcProcessor() { return XProcProcessorInstance(); }

CyXMLProcessorFakeErrFilter::CyXMLProcessorFakeErrFilter(const Ref<IyXMLErrs>& XMLErrs)
    : _Description(XMLErrs->getDescription()) {
  const String Placeholder = PlaceholderFileURL()->getToStr();
  for (Integer I = 0; I < XMLErrs->getCount(); ++I) {
    Ref<IyXMLErr> E = XMLErrs->getXMLErr(I);
    Ref<IyXMLLocation> L = E->getLocation();
    // The address is compared as exact text. An error without a location cannot be tied to the
    // probe and is kept.
    if (L && L->getURL() == Placeholder) continue;
    _XMLErrs.push_back(New<CyXMLErr>(E->getProcessorInfo(), L, E->getReason(), E->getReasonDoc(), E->getReasonID(),
                                     E->getReasonParameters(), E->getSeverity()));
  }
}

// The index counts through the errors that were kept, so it can differ from the index in the list
// the filter was made from.
Ref<IyXMLErr> CyXMLProcessorFakeErrFilter::getXMLErr(Integer Index) {
  yAssert(Index >= 0 && static_cast<size_t>(Index) < _XMLErrs.size(), u"XMLProcessorBases_y",
          XMLProcessorBasesAssertLine2);
  return _XMLErrs[static_cast<size_t>(Index)];
}

// ------------------------------------------------------------- XPath
Ref<IXMLDOMXPathList> CyXPathProcessor::EvaluateFromXMLInputData(StringView Expression,
                                                                 const Ref<IyXMLInputData>& XMLInputData,
                                                                 const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                                                                 Ref<IyXMLErrs>& XMLErrs, Ref<IyXMLErr>& XPathErr) {
  // The two error results are kept apart: XMLErrs is for opening the document, XPathErr for the
  // expression. If the document cannot be opened, XPathErr is null, as the expression was not
  // evaluated.
  Ref<IyXOMInputTree> Tree = OpenXOMProcessor()->OpenXOMInputTreeFromXMLInputData(XMLInputData, XMLErrs);
  if (!Tree) {
    XPathErr = nullptr;
    return nullptr;
  }
  Ref<IyXMLPrefixMappings> Mappings = XMLPrefixMappings;
  // Without mappings from the caller, the prefixes declared in the document itself apply. They can
  // still be null after this, when the input has no file type or no footprint.
  if (!Mappings) {
    Ref<IyFiletype> F = XMLInputData->getFiletype();
    Ref<IyXMLFootprint> Footprint = F ? F->getAsXML() : nullptr;
    if (Footprint) Mappings = Footprint->getXMLPrefixMappings();
  }
  return EvaluateFromXOMInputTree(Expression, Tree, Mappings, XPathErr);
}

String CyXPathProcessor::AdjustXPath(StringView Expression, std::vector<Integer>& XPathErrAssoc) {
  static const struct {
    const char16_t* Reference;
    Char Character;
  } References[] = {{u"&#34;", u'"'}, {u"&#39;", u'\''},  {u"&#x9;", u'\t'}, {u"&#xA;", u'\n'}, {u"&#xD;", u'\r'},
                    {u"&amp;", u'&'}, {u"&apos;", u'\''}, {u"&gt;", u'>'},   {u"&lt;", u'<'},   {u"&quot;", u'"'}};
  // Turns an expression as written in an attribute into plain XPath, replacing the ten references
  // above, and records for each character of the result where it began in the source. For the 8
  // characters a &lt; 1 the result is a < 1, with the positions 0, 1, 2, 6, 7 and the end entry 8.
  String R;
  XPathErrAssoc.clear();
  size_t I = 0;
  while (I < Expression.size()) {
    bool Replaced = false;
    if (Expression[I] == u'&')
      for (const auto& Ref : References) {
        StringView Name(Ref.Reference);
        if (Expression.substr(I, Name.size()) == Name) {
          R += Ref.Character;
          XPathErrAssoc.push_back(static_cast<Integer>(I));
          // Skips the whole reference, so its result is not scanned again: an escaped ampersand
          // followed by lt; stays as a reference and does not become a less-than sign.
          I += Name.size();
          Replaced = true;
          break;
        }
      }
    // Everything else is copied unchanged, also an ampersand that starts none of the listed
    // references.
    if (!Replaced) {
      R += Expression[I];
      XPathErrAssoc.push_back(static_cast<Integer>(I));
      ++I;
    }
  }
  // The extra entry maps the place just after the last character, where an error at the end of the
  // expression lies. The list thus has one entry more than the result has characters, even for an
  // empty expression.
  XPathErrAssoc.push_back(static_cast<Integer>(Expression.size()));
  return R;
}

Ref<IyXMLErr> CyXPathProcessor::AdjustXPathErr(const Ref<IyXMLErr>& XPathErr,
                                               const std::vector<Integer>& XPathErrAssoc) {
  // Columns are 1-based; the association is 0-based.
  auto Map = [&](Integer Linepos) -> Integer {
    // Columns below 1, such as -1 for none, are not positions and stay as they are.
    if (Linepos < 1 || XPathErrAssoc.empty()) return Linepos;
    // A column beyond the end is held at the last entry. In the example in AdjustXPath, column 5
    // reads entry 4, which is 7, and gives column 8; column 6 and all later ones give 9.
    size_t P = std::min(static_cast<size_t>(Linepos - 1), XPathErrAssoc.size() - 1);
    return XPathErrAssoc[P] + 1;
  };
  Ref<IyXMLLocation> L = XPathErr->getLocation();
  // An error without a location stays without one; the rest of it is carried over unchanged.
  Ref<IyXMLLocation> Mapped;
  if (L)
    Mapped = New<CyXMLLocation>(L->getURL(), L->getLine(), Map(L->getLinepos()), L->getLine2(), Map(L->getLinepos2()),
                                L->getOffset(), L->getXMLAddressWithText(), L->getXPath());
  return New<CyXMLErr>(XPathErr->getProcessorInfo(), Mapped, XPathErr->getReason(), XPathErr->getReasonDoc(),
                       XPathErr->getReasonID(), XPathErr->getReasonParameters(), XPathErr->getSeverity());
}

bool CyXSLTProcessor::TransformFromXMLInputData(const Ref<IyXMLInputData>& XSLTInputData,
                                                const Ref<IyXSLTParameters>& XSLTParameters,
                                                const Ref<IyXMLInputData>& XMLInputData,
                                                const Ref<IyOutputStream>& OutputStream,
                                                const Ref<IXMLDOMXSLTTraceList>& XSLTTraceList,
                                                bool ResultDocumentResolver, Ref<IyXMLErrs>& XMLErrs,
                                                Ref<IyXMLErrs>& XSLTMessages) {
  Ref<IyXOMInputTree> Tree;
  // A source document is optional here: without one the transformation gets a null tree. One that
  // was given but cannot be opened ends the call, with its errors in XMLErrs and no messages.
  if (XMLInputData) {
    Tree = OpenXOMProcessor()->OpenXOMInputTreeFromXMLInputData(XMLInputData, XMLErrs);
    if (!Tree) {
      XSLTMessages = nullptr;
      return false;
    }
  }
  return TransformFromXOMInputTree(XSLTInputData, XSLTParameters, Tree, OutputStream, XSLTTraceList,
                                   ResultDocumentResolver, XMLErrs, XSLTMessages);
}

namespace {

// Chooses the filter by Kind: 2 takes the one that also covers the three named codes, any other
// value the one for warnings. A missing list becomes an empty one, so the callers can count its
// entries.
Ref<IyXMLErrs> FilterOf(int Kind, const Ref<IyXMLErrs>& XMLErrs) {
  if (!XMLErrs) return New<CyXMLErrs>();
  if (Kind == 2) return New<CyXMLErrsIgnoreWarningsFORG0001XTDE0980XPTY0004>(XMLErrs);
  return New<CyXMLErrsIgnoreWarnings>(XMLErrs);
}

}  // namespace

// Runs the transformation and, when it fails, decides by the filtered errors whether it still
// passes. Kind 1 and 2 select the filter, and Kind 0 returns the failure with the list unfiltered.
// XMLErrs is left unfiltered when the run succeeds.
bool CyXSLTProcessor::Forgiving(int Kind, const Ref<IyXMLInputData>& XSLTInputData,
                                const Ref<IyXSLTParameters>& XSLTParameters, const Ref<IyXMLInputData>& XMLInputData,
                                const Ref<IyOutputStream>& OutputStream, const Ref<IXMLDOMXSLTTraceList>& XSLTTraceList,
                                bool ResultDocumentResolver, Ref<IyXMLErrs>& XMLErrs, Ref<IyXMLErrs>& XSLTMessages) {
  Ref<IyXOMInputTree> Tree;
  if (XMLInputData) Tree = OpenXOMProcessor()->OpenXOMInputTreeFromXMLInputData(XMLInputData, XMLErrs);
  // Unlike TransformFromXMLInputData, this needs a source document. A missing one and one that
  // cannot be opened both end here, and errors already in XMLErrs are kept over the general
  // message.
  if (!Tree) {
    XSLTMessages = nullptr;
    if (!XMLErrs) XMLErrs = New<CyFatalXMLErrs>(getProcessorInfo(), String(), u"No source document.", errFatal);
    return false;
  }
  if (TransformFromXOMInputTree(XSLTInputData, XSLTParameters, Tree, OutputStream, XSLTTraceList,
                                ResultDocumentResolver, XMLErrs, XSLTMessages))
    return true;
  if (Kind == 0) return false;
  XMLErrs = FilterOf(Kind, XMLErrs);
  // A pass here does not undo or repeat anything: OutputStream holds whatever the run wrote before
  // it reported failure.
  return XMLErrs->getCount() == 0;
}

bool CyXSLTProcessor::ToURL(int Kind, const Ref<IyXMLInputData>& XSLTInputData,
                            const Ref<IyXSLTParameters>& XSLTParameters, const Ref<IyXMLInputData>& XMLInputData,
                            const Ref<IyXOMInputTree>& XOMInputTree, const Ref<IyURL>& OutputURL,
                            const Ref<IXMLDOMXSLTTraceList>& XSLTTraceList, Ref<IyXMLInputData>& OutputXMLInputData,
                            Ref<IyXMLErrs>& XMLErrs, Ref<IyXMLErrs>& XSLTMessages) {
  // The result goes to storage that spills to a temporary file, and becomes
  // a document only once the run has succeeded: a failed run hands out
  // nothing that could pass for its output.
  OutputXMLInputData = nullptr;
  Ref<CyTemporaryStorage> Storage = New<CyTemporaryStorage>();
  bool OK;
  // A tree that is already open takes precedence, and Kind is then not looked at. Kind 0 allows a
  // missing source document, while the other kinds go through Forgiving, which does not.
  if (XOMInputTree)
    OK = TransformFromXOMInputTree(XSLTInputData, XSLTParameters, XOMInputTree, Ref<IyOutputStream>(Storage),
                                   XSLTTraceList, true, XMLErrs, XSLTMessages);
  else if (Kind == 0)
    OK = TransformFromXMLInputData(XSLTInputData, XSLTParameters, XMLInputData, Ref<IyOutputStream>(Storage),
                                   XSLTTraceList, true, XMLErrs, XSLTMessages);
  else
    OK = Forgiving(Kind, XSLTInputData, XSLTParameters, XMLInputData, Ref<IyOutputStream>(Storage), XSLTTraceList, true,
                   XMLErrs, XSLTMessages);
  if (!OK) return false;
  // Writing leaves the position at the end, so without this step a reader of the new document
  // would start after its content.
  Storage->Seek(0);
  // OutputURL gives the document its address, while the content comes from the storage. Nothing is
  // written to that address here.
  OutputXMLInputData = New<CyXMLInputDataFromURL>(OutputURL, Ref<IyRewindableInputStream>(Storage));
  return true;
}

bool CyXSLTProcessor::TransformFromXMLInputData(const Ref<IyXMLInputData>& XSLTInputData,
                                                const Ref<IyXSLTParameters>& XSLTParameters,
                                                const Ref<IyXMLInputData>& XMLInputData, const Ref<IyURL>& OutputURL,
                                                const Ref<IXMLDOMXSLTTraceList>& XSLTTraceList,
                                                Ref<IyXMLInputData>& OutputXMLInputData, Ref<IyXMLErrs>& XMLErrs,
                                                Ref<IyXMLErrs>& XSLTMessages) {
  // Kind 0: the run's own verdict stands, and a missing source document is allowed.
  return ToURL(0, XSLTInputData, XSLTParameters, XMLInputData, nullptr, OutputURL, XSLTTraceList, OutputXMLInputData,
               XMLErrs, XSLTMessages);
}

bool CyXSLTProcessor::TransformFromXOMInputTree(const Ref<IyXMLInputData>& XSLTInputData,
                                                const Ref<IyXSLTParameters>& XSLTParameters,
                                                const Ref<IyXOMInputTree>& XOMInputTree, const Ref<IyURL>& OutputURL,
                                                const Ref<IXMLDOMXSLTTraceList>& XSLTTraceList,
                                                Ref<IyXMLInputData>& OutputXMLInputData, Ref<IyXMLErrs>& XMLErrs,
                                                Ref<IyXMLErrs>& XSLTMessages) {
  OutputXMLInputData = nullptr;
  Ref<CyTemporaryStorage> Storage = New<CyTemporaryStorage>();
  // Calls the overload that takes a stream and a bool, not this one. The caller's tree is used as
  // it is, without opening a document, and errors are not filtered.
  if (!TransformFromXOMInputTree(XSLTInputData, XSLTParameters, XOMInputTree, Ref<IyOutputStream>(Storage),
                                 XSLTTraceList, true, XMLErrs, XSLTMessages))
    return false;
  Storage->Seek(0);
  OutputXMLInputData = New<CyXMLInputDataFromURL>(OutputURL, Ref<IyRewindableInputStream>(Storage));
  return true;
}

bool CyXSLTProcessor::TransformFromXMLInputDataIgnoreWarnings(const Ref<IyXMLInputData>& XSLTInputData,
                                                              const Ref<IyXSLTParameters>& XSLTParameters,
                                                              const Ref<IyXMLInputData>& XMLInputData,
                                                              const Ref<IyOutputStream>& OutputStream,
                                                              const Ref<IXMLDOMXSLTTraceList>& XSLTTraceList,
                                                              bool ResultDocumentResolver, Ref<IyXMLErrs>& XMLErrs,
                                                              Ref<IyXMLErrs>& XSLTMessages) {
  // Kind 1: a failed run passes when nothing is left after the filter for warnings, and a source
  // document is required.
  return Forgiving(1, XSLTInputData, XSLTParameters, XMLInputData, OutputStream, XSLTTraceList, ResultDocumentResolver,
                   XMLErrs, XSLTMessages);
}

bool CyXSLTProcessor::TransformFromXMLInputDataIgnoreWarnings(const Ref<IyXMLInputData>& XSLTInputData,
                                                              const Ref<IyXSLTParameters>& XSLTParameters,
                                                              const Ref<IyXMLInputData>& XMLInputData,
                                                              const Ref<IyURL>& OutputURL,
                                                              const Ref<IXMLDOMXSLTTraceList>& XSLTTraceList,
                                                              Ref<IyXMLInputData>& OutputXMLInputData,
                                                              Ref<IyXMLErrs>& XMLErrs, Ref<IyXMLErrs>& XSLTMessages) {
  // The same rule as for the stream version, with the result handed out as a document. A run that
  // passes only through the filter also hands out its result.
  return ToURL(1, XSLTInputData, XSLTParameters, XMLInputData, nullptr, OutputURL, XSLTTraceList, OutputXMLInputData,
               XMLErrs, XSLTMessages);
}

bool CyXSLTProcessor::TransformFromXMLInputDataIgnoreWarningsFORG0001XTDE0980XPTY0004(
    const Ref<IyXMLInputData>& XSLTInputData, const Ref<IyXSLTParameters>& XSLTParameters,
    const Ref<IyXMLInputData>& XMLInputData, const Ref<IyOutputStream>& OutputStream,
    const Ref<IXMLDOMXSLTTraceList>& XSLTTraceList, bool ResultDocumentResolver, Ref<IyXMLErrs>& XMLErrs,
    Ref<IyXMLErrs>& XSLTMessages) {
  // Kind 2 differs from Kind 1 only in the filter that FilterOf picks.
  return Forgiving(2, XSLTInputData, XSLTParameters, XMLInputData, OutputStream, XSLTTraceList, ResultDocumentResolver,
                   XMLErrs, XSLTMessages);
}

bool CyXSLTProcessor::TransformFromXMLInputDataIgnoreWarningsFORG0001XTDE0980XPTY0004(
    const Ref<IyXMLInputData>& XSLTInputData, const Ref<IyXSLTParameters>& XSLTParameters,
    const Ref<IyXMLInputData>& XMLInputData, const Ref<IyURL>& OutputURL,
    const Ref<IXMLDOMXSLTTraceList>& XSLTTraceList, Ref<IyXMLInputData>& OutputXMLInputData, Ref<IyXMLErrs>& XMLErrs,
    Ref<IyXMLErrs>& XSLTMessages) {
  // OutputXMLInputData is null whenever this returns false, since ToURL clears it first.
  return ToURL(2, XSLTInputData, XSLTParameters, XMLInputData, nullptr, OutputURL, XSLTTraceList, OutputXMLInputData,
               XMLErrs, XSLTMessages);
}

namespace {

// The counterpart of Forgiving for validation, with the filter class as template argument. When
// validation passed, XMLErrs is left as it came. Otherwise it is replaced by the filtered list,
// and an empty list means passed, also when the failure came without any list.
template <typename TFilter>
bool ForgivingValidation(bool Passed, Ref<IyXMLErrs>& XMLErrs) {
  if (Passed) return true;
  XMLErrs = XMLErrs ? Ref<IyXMLErrs>(New<TFilter>(XMLErrs)) : Ref<IyXMLErrs>(New<CyXMLErrs>());
  return XMLErrs->getCount() == 0;
}

}  // namespace

bool CyXSLTProcessor::ValidateIgnoreInitialTemplateDoesNotExistAndWarning(const Ref<IyXMLInputData>& XSLTInputData,
                                                                          const Ref<IyXSLTParameters>& XSLTParameters,
                                                                          const Ref<IyXMLInputData>& XMLInputDataOK,
                                                                          Ref<IyXMLErrs>& XMLErrs) {
  // XMLErrs is passed by reference, so the helper sees the list that the Validate call in the
  // first argument has filled, whatever order the arguments are evaluated in.
  return ForgivingValidation<CyXMLErrsIgnoreInitialTemplateDoesNotExistAndWarning>(
      Validate(XSLTInputData, XSLTParameters, XMLInputDataOK, XMLErrs), XMLErrs);
}

bool CyXSLTProcessor::ValidateIgnoreTermination(const Ref<IyXMLInputData>& XSLTInputData,
                                                const Ref<IyXSLTParameters>& XSLTParameters,
                                                const Ref<IyXMLInputData>& XMLInputDataOK, Ref<IyXMLErrs>& XMLErrs) {
  // CyXMLProcessor::ValidateXSLTStylesheet comes through here, so a change of filter also changes
  // the outcome of validating a stylesheet file.
  return ForgivingValidation<CyXMLErrsIgnoreTermination>(
      Validate(XSLTInputData, XSLTParameters, XMLInputDataOK, XMLErrs), XMLErrs);
}

bool CyXSLTProcessor::ValidateIgnoreWarnings(const Ref<IyXMLInputData>& XSLTInputData,
                                             const Ref<IyXSLTParameters>& XSLTParameters,
                                             const Ref<IyXMLInputData>& XMLInputDataOK, Ref<IyXMLErrs>& XMLErrs) {
  // Differs from its two siblings only in the filter class, the same one that FilterOf uses for
  // Kind 1.
  return ForgivingValidation<CyXMLErrsIgnoreWarnings>(Validate(XSLTInputData, XSLTParameters, XMLInputDataOK, XMLErrs),
                                                      XMLErrs);
}
