/*
 * Turns a file type or a version text into a processor, a processor manager or a stored processor
 * name. The helpers at the top reduce a file type to a grammar kind or an XSLT version, and the
 * XML methods all branch on that same kind, so reading a choice and storing one agree on which
 * option a document belongs to. The user's choices live in shared option objects fetched on each
 * call, while the Jing, JSON, XProc and format processors are made new each time. Nothing is kept
 * between calls, so the methods can be called in any order.
 */
#include "XMLProcessor/ProcessorSelector_y.h"

#include "XMLProcessor/JavaProcessors_y.h"
#include "XMLProcessor/MS6Processors_y.h"

// The lines named in this unit's assertion texts.
constexpr Integer AssertLineXSLTVersion = 10;
constexpr Integer AssertLineXSLTFiletype = 20;

namespace {

// Other is no error: it stands for a nil file type, for anything that is not XML, and for XML tied
// to none of the three grammars. Callers treat it as the general XML choice.
enum class TyGrammar { RelaxNC, RelaxNG, XMLSchema, Other };

// What decides between the Jing processors, the XML Schema choice and the
// XML choice.
TyGrammar GrammarOf(const Ref<IyFiletype>& F) {
  if (!F) return TyGrammar::Other;
  // The compact schema has a file type ID of its own, so it must be tested before the idXML line
  // below, which would turn it into Other.
  if (F->getID() == idRelaxNCSchema) return TyGrammar::RelaxNC;
  if (F->getID() != idXML) return TyGrammar::Other;
  // A grammar is reached in two ways: by a plain XML file's schema or by the namespace of the
  // schema document itself. A file defined by Relax NG schemas and a document in idnRelaxNGSchema
  // both end as RelaxNG.
  switch (F->getIDNamespace()) {
    case idnXMLFile:
      switch (F->getIDSchema()) {
        case idsXMLFileDefinedByRelaxNCSchemas:
          return TyGrammar::RelaxNC;
        case idsXMLFileDefinedByRelaxNGSchemas:
          return TyGrammar::RelaxNG;
        case idsXMLFileDefinedByXMLSchemas:
          return TyGrammar::XMLSchema;
        default:
          return TyGrammar::Other;
      }
    case idnRelaxNGSchema:
      return TyGrammar::RelaxNG;
    case idnXMLSchema:
      return TyGrammar::XMLSchema;
    default:
      return TyGrammar::Other;
  }
}

bool IsXSLTStylesheet(const Ref<IyFiletype>& F) {
  return F && F->getID() == idXML && F->getIDNamespace() == idnXSLTStylesheet;
}

// Gives an empty text both for a nil file type and for one without a stylesheet footprint, so
// callers need no nil check of their own.
String XSLTVersionOf(const Ref<IyFiletype>& F) {
  Ref<IyXMLFootprintAsXSLTStylesheet> V = F ? F->getAsXMLAsXSLTStylesheet() : nullptr;
  return V ? V->getVersion() : String();
}

}  // namespace

Ref<IyJSONProcessorManager> CyProcessorSelector::GetJSONProcessorManager(const Ref<IyFiletype>&) {
  return JSONProcessorManagerInstance();
}

// Other leaves the switch for the last return, so a kind added to TyGrammar but not listed here
// would also get the general XML manager.
Ref<IyXMLProcessorManager> CyProcessorSelector::GetXMLProcessorManager(const Ref<IyFiletype>& Filetype) {
  switch (GrammarOf(Filetype)) {
    case TyGrammar::RelaxNC:
      return JingRelaxNCProcessorManagerInstance();
    case TyGrammar::RelaxNG:
      return JingRelaxNGProcessorManagerInstance();
    case TyGrammar::XMLSchema:
      return XMLSchemaProcessorManagerInstance();
    case TyGrammar::Other:
      break;
  }
  return XMLProcessorManagerInstance();
}

// The match is exact: "XPath 2.0" finds a manager, "2.0" alone gives nil. Callers have to expect
// nil.
Ref<IyXPathProcessorManager> CyProcessorSelector::GetXPathProcessorManager(StringView Version) {
  if (Version == u"XPath 1.0") return XPath10ProcessorManagerInstance();
  if (Version == u"XPath 2.0") return XPath20ProcessorManagerInstance();
  if (Version == u"XPath 3.1") return XPath31ProcessorManagerInstance();
  return nullptr;
}

Ref<IyXProcProcessorManager> CyProcessorSelector::GetXProcProcessorManager(const Ref<IyFiletype>&) {
  return XProcProcessorManagerInstance();
}

// Version "1.1" matches none of the three and gives nil, although the processor getter below
// answers the same version with its XSLT 1.0 choice. A manager and a processor therefore don't
// always come as a pair.
Ref<IyXSLTProcessorManager> CyProcessorSelector::GetXSLTProcessorManager(const Ref<IyFiletype>& Filetype) {
  const String Version = XSLTVersionOf(Filetype);
  if (Version == u"1.0") return XSLT10ProcessorManagerInstance();
  if (Version == u"2.0") return XSLT20ProcessorManagerInstance();
  if (Version == u"3.0") return XSLT30ProcessorManagerInstance();
  return nullptr;
}

Ref<IyXMLProcessor> CyProcessorSelector::GetXMLProcessor_SPECIFIED_BY_USER_(const Ref<IyFiletype>& Filetype) {
  switch (GrammarOf(Filetype)) {
    case TyGrammar::RelaxNC:
      return GetJingRelaxNCXMLProcessor();
    case TyGrammar::RelaxNG:
      return GetJingRelaxNGXMLProcessor();
    default:
      // XMLSchema and Other are both passed on; the method called sorts the file type again to
      // tell them apart.
      return GetXMLProcessor_SPECIFIED_BY_USER_NO_JING_LAST_MINUTE_HACK_(Filetype);
  }
}

// Reads the stored options only. A Relax NG file type passed straight to this method is not
// XMLSchema, so it gets the general XML choice and not Jing.
Ref<IyXMLProcessor> CyProcessorSelector::GetXMLProcessor_SPECIFIED_BY_USER_NO_JING_LAST_MINUTE_HACK_(
    const Ref<IyFiletype>& Filetype) {
  if (GrammarOf(Filetype) == TyGrammar::XMLSchema) return XMLValidationOptionsInstance()->getXMLSchemaProcessor();
  return XMLValidationOptionsInstance()->getXMLProcessor();
}

void CyProcessorSelector::SetXMLProcessor_SPECIFIED_BY_USER_(const Ref<IyFiletype>& Filetype, StringView Name) {
  switch (GrammarOf(Filetype)) {
    case TyGrammar::RelaxNC:
    case TyGrammar::RelaxNG:
      // The getter above gives Jing for these whatever the options say. Falling through to the XML
      // option instead would change the processor of unrelated documents.
      return;
    case TyGrammar::XMLSchema:
      XMLValidationOptionsInstance()->setXMLSchemaProcessorName(Name);
      return;
    case TyGrammar::Other:
      XMLValidationOptionsInstance()->setXMLProcessorName(Name);
      return;
  }
}

// Formatting needs well-formed text only: the engine's non-validating check,
// which reads no external DTD or entity (an unreadable one is no
// well-formedness error) and needs no Java host.
Ref<IyXMLProcessor> CyProcessorSelector::GetXMLProcessorForXMLFormat_MUST_BE_XERCES_() {
  return New<CyMS6XMLProcessor>(false);
}

Ref<IyXMLProcessor> CyProcessorSelector::GetJingRelaxNCXMLProcessor() { return New<CyJingRelaxNC2018XMLProcessor>(); }

Ref<IyXMLProcessor> CyProcessorSelector::GetJingRelaxNGXMLProcessor() { return New<CyJingRelaxNG2018XMLProcessor>(); }

Ref<IyJSONProcessor> CyProcessorSelector::GetJSONProcessor() { return New<CyJSONProcessor>(); }

Ref<IySchematronProcessor> CyProcessorSelector::GetSchematronProcessor() {
  return XMLValidationOptionsInstance()->getSchematronProcessor();
}

Ref<IyXProcProcessor> CyProcessorSelector::GetXProcProcessor() { return New<CyXProcProcessor>(); }

Ref<IyXPathProcessor> CyProcessorSelector::GetXPathProcessor_SPECIFIED_BY_USER_() {
  return XPathEvaluationOptionsInstance()->getXPathProcessor();
}

void CyProcessorSelector::SetXPathProcessor_SPECIFIED_BY_USER_(StringView Name) {
  Ref<IyXPathEvaluationOptions> O = XPathEvaluationOptionsInstance();
  // The version comes from the same options object that takes the name, so only the current
  // version's choice changes: under "XPath 2.0" the names for 1.0 and 3.1 stay as they were. An
  // unknown version raises before anything is stored.
  const String Version = O->getVersion();
  if (Version == u"XPath 1.0") O->setXPath10ProcessorName(Name);
  else if (Version == u"XPath 2.0") O->setXPath20ProcessorName(Name);
  else if (Version == u"XPath 3.1") O->setXPath31ProcessorName(Name);
  else throw QuillException(FormatText(u"Unknown XPath version: %s.", {Version}));
}

String CyProcessorSelector::GetXPathPrefixDefaultNamespace() {
  return XPathEvaluationOptionsInstance()->getPrefixDefaultNamespace();
}

String CyProcessorSelector::GetXPathPrefixDefaultNamespaceForViewing() {
  return IsXPath10() ? GetXPathPrefixDefaultNamespace() : String();
}

bool CyProcessorSelector::IsXPath10() { return XPathEvaluationOptionsInstance()->getIsVersion10(); }
bool CyProcessorSelector::IsXPath20() { return XPathEvaluationOptionsInstance()->getIsVersion20(); }
bool CyProcessorSelector::IsXPath31() { return XPathEvaluationOptionsInstance()->getIsVersion31(); }

Ref<IyXSLTProcessor> CyProcessorSelector::GetXSLTProcessor_SPECIFIED_BY_USER_(const Ref<IyFiletype>& Filetype) {
  // A file type that is no stylesheet passes an empty version, which ends in the XSLT 1.0 choice.
  // Reading is thus lenient where the setter below asserts.
  return GetXSLTProcessor_SPECIFIED_BY_USER_(IsXSLTStylesheet(Filetype) ? XSLTVersionOf(Filetype) : String());
}

void CyProcessorSelector::SetXSLTProcessor_SPECIFIED_BY_USER_(const Ref<IyFiletype>& Filetype, StringView Name) {
  yAssert(IsXSLTStylesheet(Filetype), u"ProcessorSelector_y", AssertLineXSLTFiletype);
  SetXSLTProcessor_SPECIFIED_BY_USER_(XSLTVersionOf(Filetype), Name);
}

Ref<IyXSLTProcessor> CyProcessorSelector::GetXSLTProcessor_SPECIFIED_BY_USER_(StringView Version) {
  Ref<IyXSLTTransformationOptions> O = XSLTTransformationOptionsInstance();
  if (Version == u"2.0") return O->getXSLT20Processor();
  if (Version == u"3.0") return O->getXSLT30Processor();
  // Reached by "1.0" and by every text other than "2.0" and "3.0", so "1.1" gets the 1.0 choice.
  return O->getXSLT10Processor();
}

void CyProcessorSelector::SetXSLTProcessor_SPECIFIED_BY_USER_(StringView Version, StringView Name) {
  Ref<IyXSLTTransformationOptions> O = XSLTTransformationOptionsInstance();
  if (Version == u"1.0") O->setXSLT10ProcessorName(Name);
  else if (Version == u"2.0") O->setXSLT20ProcessorName(Name);
  else {
    // The assertion stands before the store because this branch takes whatever is left: "1.1"
    // fails both tests above and would otherwise be stored as the 3.0 choice.
    yAssert(Version == u"3.0", u"ProcessorSelector_y", AssertLineXSLTVersion);
    O->setXSLT30ProcessorName(Name);
  }
}
