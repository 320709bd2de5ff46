/*
 * Offers values for the XML attribute at the caret while the user types. A table maps an element
 * and attribute path to a source. The source reads the document (its prefix mappings, its folder,
 * its tree through an XPath processor, or a stylesheet's names), puts the values that match the
 * typed text into the completion popup and, for sources that find definitions, also returns them
 * in a list. The XPath sources share one processor; each call opens the tree again from the input
 * data. While a silence object lives, the popup is neither filled nor cleared, but the definition
 * lists are still built.
 */
#include "Completion/XMLRuntimeCodeCompletor_y.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "Coloring/ColorCategories_y.h"
#include "Completion/Popup_y.h"
#include "Completion/XMLCompletionRoutines_y.h"
#include "Completion/XSLTExpert_y.h"
#include "Editor/Editor_xT.h"
#include "Markup/MarkupDocument_xI.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"
#include "Text/Encodings_y.h"
#include "XML/MSXMLDOMRoutines_y.h"
#include "XML/XMLFootprint_y.h"
#include "XMLProcessor/JavaProcessors_y.h"
#include "XMLProcessor/Redirector_y.h"

namespace {

constexpr StringView RuntimeXProcNamespace = u"http://www.w3.org/ns/xproc";
constexpr StringView RuntimeXMLSchemaNamespace = u"http://www.w3.org/2001/XMLSchema";

// Null at each step (no input, no file type, no XML view) gives null rather than an error, so the
// sources test only the result.
Ref<IyXMLFootprint> RuntimeFootprint(const Ref<IyXMLInputData>& XMLInputData) {
  const Ref<IyFiletype> F = XMLInputData ? XMLInputData->getFiletype() : nullptr;
  return F ? F->getAsXML() : nullptr;
}

Ref<IyXMLPrefixMappings> RuntimePrefixMappings(const Ref<IyXMLInputData>& XMLInputData) {
  const Ref<IyXMLFootprint> Footprint = RuntimeFootprint(XMLInputData);
  return Footprint ? Footprint->getXMLPrefixMappings() : nullptr;
}

// A missing element, a missing attribute and an empty attribute all give an empty string. A caller
// that must tell them apart has to test the attribute itself, as the pipe port source does with
// "step".
String RuntimeAttributeValue(const Ref<IxXMLNode>& Element, StringView Name) {
  if (!Element) return String();
  const Ref<IxXMLNode> A = Element->getAttributes()->getAttributes(Name);
  return A ? A->getValue() : String();
}

// The XPath 3.1 processor, made on the first query (the table is built
// before any query needs the Java host).
Ref<CyJavaXPathProcessor> RuntimeXPathProcessor(Ref<CyJavaXPathProcessor>& Processor) {
  // The table's paths need XPath 3.1: "Q{uri}name" came with 3.0, and contains-token, used for the
  // XProc steps, with 3.1. The new processor is stored through the reference, so the caller's
  // variable keeps it for the next query.
  if (!Processor) Processor = New<CySaxonHE12XPathProcessor>(u"3.1");
  return Processor;
}

// The document tree of the input and, for a relative query, the element
// whose start tag ends at XMLElement's case tail.
struct TyRuntimeTree {
  // Kept beside the tree because a relative query has to call FindTree on the processor that
  // opened it.
  Ref<CyJavaXOMProcessor> XOMProcessor;
  Ref<IyXOMInputTree> Tree;
};

// Opens the input as a tree and reports plain success or failure: a missing processor, a null tree
// and an exception all give false, and the parse errors in Errs are not passed on. T may be partly
// filled after false, so callers return without using it.
bool RuntimeOpenTree(CyJavaXPathProcessor& Processor, const Ref<IyXMLInputData>& XMLInputData, TyRuntimeTree& T) {
  try {
    T.XOMProcessor = Query<CyJavaXOMProcessor>(Processor.OpenXOMProcessor());
    if (!T.XOMProcessor) return false;
    Ref<IyXMLErrs> Errs;
    T.Tree = T.XOMProcessor->OpenXOMInputTreeFromXMLInputData(XMLInputData, Errs);
    return T.Tree != nullptr;
  } catch (const Exception&) {
    return false;
  }
}

// Picks the node a query starts from. A path beginning with "/" (so "//" too) gets the whole tree.
// Any other path, such as "ancestor::…", gets the element found by the line and column where the
// editor's start tag ends, because the editor's nodes and this tree are separate structures with
// only the position in common. A relative path without an element gives null, which
// RuntimeEvaluate turns into no result.
Ref<IyXOMInputTree> RuntimeContext(TyRuntimeTree& T, StringView XPath, const Ref<IxXMLNode>& XMLElement) {
  if (XPath.starts_with(u"/")) return T.Tree;
  if (!XMLElement) return nullptr;
  return T.XOMProcessor->FindTree(T.Tree, XMLElement->getCaseLTail(hitStructureOpenTag),
                                  XMLElement->getCaseCTail(hitStructureOpenTag));
}

// Null stands for every failure here: no context node, or an exception from the evaluation. The
// error object is not handed on, so a malformed path in the table shows up only as a source that
// offers nothing.
Ref<IXMLDOMXPathList> RuntimeEvaluate(CyJavaXPathProcessor& Processor, StringView XPath,
                                      const Ref<IyXOMInputTree>& Context, const Ref<IyXMLPrefixMappings>& Mappings) {
  if (!Context) return nullptr;
  try {
    Ref<IyXMLErr> Err;
    return Processor.EvaluateFromXOMInputTree(XPath, Context, Mappings, Err);
  } catch (const Exception&) {
    return nullptr;
  }
}

}  // namespace

// --- Literals and offering -------------------------------------------------------

String XPathStringLiteral(StringView Text) {
  // XPath escapes a quote inside a literal by doubling it, so a"b becomes "a""b". Without this a
  // name containing a quote would end the literal early and change the query.
  String R = u"\"";
  for (const Char C : Text) {
    R += C;
    if (C == u'"') R += C;
  }
  return R + u"\"";
}

// Replaces each %s by the value as a complete literal. A pair of quotes around %s is consumed with
// it, because the literal brings its own: [@name="%s"] with the value row becomes [@name="row"],
// not [@name=""row""]. The inserted text is not scanned again, so a value that itself contains %s
// stays as it is.
String FormatXPathWithStringLiteral(StringView Query, StringView Value) {
  const String Literal = XPathStringLiteral(Value);
  String R;
  for (size_t I = 0; I < Query.size();) {
    // The four-character quoted form has to be tested before the bare one and from its opening
    // quote; otherwise that quote would already be copied when %s is reached. Near the end of the
    // query substr just returns fewer characters, so the comparison fails without reading past it.
    if (Query.substr(I, 4) == u"\"%s\"" || Query.substr(I, 4) == u"'%s'") {
      R += Literal;
      I += 4;
    } else if (Query.substr(I, 2) == u"%s") {
      R += Literal;
      I += 2;
    } else {
      R += Query[I++];
    }
  }
  return R;
}

namespace {

// A count rather than a flag, so that silence scopes can nest: the popup is open to additions
// again only when the last scope has ended.
Integer RuntimeSilenceCount = 0;

}  // namespace

TyRuntimeCompletionSilence::TyRuntimeCompletionSilence() { ++RuntimeSilenceCount; }
TyRuntimeCompletionSilence::~TyRuntimeCompletionSilence() { --RuntimeSilenceCount; }
bool TyRuntimeCompletionSilence::getActive() { return RuntimeSilenceCount > 0; }

// Drops empty values and those that do not match the text typed so far. Without an attribute the
// typed text counts as empty.
void AddRuntimeCompletionValue(const Ref<IxXMLNode>& XMLAttribute, StringView Value, StringView Annotation) {
  if (Value.empty() || TyRuntimeCompletionSilence::getActive()) return;
  if (!MatchesTypedPrefix(Value, XMLAttribute ? XMLAttribute->getValue() : String())) return;
  AddCompletionPopupItem(Value, GetXMLColoring()->getStartTagAttributeValue(), TyPopupUse::usageNormal, Annotation);
}

// Filters only what goes into the popup; the list itself is left whole, so a caller that uses it
// for something else still gets the definitions that do not match the typed text.
void AddRuntimeCompletionDefinitions(const Ref<IxXMLNode>& XMLAttribute, const Ref<IyXSLTElements>& XSLTElements) {
  if (!XSLTElements || TyRuntimeCompletionSilence::getActive()) return;
  const String Typed = XMLAttribute ? XMLAttribute->getValue() : String();
  for (Integer I = 0; I < XSLTElements->getCount(); ++I) {
    const Ref<IyXSLTElement> E = XSLTElements->getItems(I);
    const String Name = E->getName();
    if (!MatchesTypedPrefix(Name, Typed)) continue;
    AddCompletionPopupItem(Name, GetXMLColoring()->getStartTagAttributeValue(), TyPopupUse::usageNormal,
                           E->getAnnotation());
  }
}

// Under silence nothing was added, so nothing is cleared either; the items already in the popup
// belong to someone else then.
void ClearCompletionPopupItems() {
  if (!TyRuntimeCompletionSilence::getActive()) GetCompletionPopup()->getPopupItems()->Clear();
}

// --- Sources ---------------------------------------------------------------------

void CyXMLRuntimeCodeCompletorEncoding::Complete(const Ref<IxXMLNode>&, const Ref<IxXMLNode>& XMLAttribute,
                                                 const Ref<IyXMLInputData>&, Ref<IyXSLTElements>& XSLTElements) {
  // Like the other sources, this one sets the out parameter to a fresh list first, so that an
  // early return still leaves the caller with a list. It stays empty here, since encodings are
  // plain values and not definitions.
  XSLTElements = New<CyXSLTElements>();
  const Ref<IyEncodings> Table = Encodings();
  for (Integer I = 0; I < Table->getCount(); ++I)
    AddRuntimeCompletionValue(XMLAttribute, Table->getEncodings(I)->getName(), StringView());
}

void CyXMLRuntimeCodeCompletorFile::Complete(const Ref<IxXMLNode>&, const Ref<IxXMLNode>& XMLAttribute,
                                             const Ref<IyXMLInputData>& XMLInputData,
                                             Ref<IyXSLTElements>& XSLTElements) {
  XSLTElements = New<CyXSLTElements>();
  try {
    const Ref<IyFiletype> F = XMLInputData ? XMLInputData->getFiletype() : nullptr;
    const Ref<IyURL> URL = F ? F->getURL() : nullptr;
    // Only a document that has a real local file has a folder to list; an unsaved or remote one
    // offers nothing.
    if (!F || !URL || !F->getURLIsReal() || !URL->getIsLocal()) return;
    const std::filesystem::path Document(CharToUTF8Lenient(URL->getFoldersFileNameExt()));
    std::vector<std::string> Names;
    std::error_code Error;
    // With the error code a folder that cannot be opened gives an empty loop. Advancing the
    // iterator can still throw, which the handler below catches.
    for (const auto& Entry : std::filesystem::directory_iterator(Document.parent_path(), Error)) {
      const std::string Name = Entry.path().filename().string();
      std::error_code E2;
      // Leaves out names starting with a dot, symbolic links, and whatever is not a regular file,
      // such as subfolders. The link test is separate because is_regular_file follows links and
      // would accept a link to a file.
      if (Name.empty() || Name[0] == '.' || Entry.is_symlink(E2) || !Entry.is_regular_file(E2)) continue;
      if (Entry.path() == Document) continue;
      Names.push_back(Name);
    }
    // The directory's own order is arbitrary; a sorted list reads the same
    // every time.
    std::sort(Names.begin(), Names.end());
    for (const std::string& Name : Names) AddRuntimeCompletionValue(XMLAttribute, UTF8ToChar(Name), StringView());
  } catch (const std::exception&) {
    // The listing ends; what was offered stays.
  }
}

// Works in two stages. Until a "#" is typed the files of the folder are offered; after it, the IDs
// in the file named before it. For "lib.sch#ru" the reference is "lib.sch" and the fragment "ru":
// the file is opened, the XPath source runs on it, and each ID found is offered as "lib.sch#" plus
// the ID.
void CyXMLRuntimeCodeCompletorFileWithFragment::Complete(const Ref<IxXMLNode>& XMLElement,
                                                         const Ref<IxXMLNode>& XMLAttribute,
                                                         const Ref<IyXMLInputData>& XMLInputData,
                                                         Ref<IyXSLTElements>& XSLTElements) {
  XSLTElements = New<CyXSLTElements>();
  const String Typed = XMLAttribute ? XMLAttribute->getValue() : String();
  const size_t Hash = Typed.find(u'#');
  if (Hash == String::npos) {
    New<CyXMLRuntimeCodeCompletorFile>()->Complete(XMLElement, XMLAttribute, XMLInputData, XSLTElements);
    return;
  }
  // A second "#" cannot be part of a valid reference, so nothing is offered.
  if (Typed.find(u'#', Hash + 1) != String::npos) return;
  const String Reference = Typed.substr(0, Hash), Fragment = Typed.substr(Hash + 1);
  Ref<IyXMLInputData> Referenced;
  try {
    const Ref<IyXMLFootprint> Footprint = RuntimeFootprint(XMLInputData);
    if (!Footprint) return;
    // The reference is resolved through the current document's footprint, so a relative name is
    // taken from that document's location.
    Referenced = RedirectorInstance()->OpenAsXMLInputData(New<CyURL>(StringView(Footprint->MergeURLLoose(Reference))));
  } catch (const Exception&) {
    return;
  }
  if (!Referenced) return;
  // The attribute is the editor's own node and is changed only for the inner query, which should
  // see the fragment as the typed text. It must have its full value back before the final offering
  // below. It is not null here: without an attribute the typed text has no "#" and the method has
  // already returned.
  XMLAttribute->setValue(Fragment);
  Ref<IyXSLTElements> Found;
  New<CyXMLRuntimeCodeCompletorXMLXPathToXPath>(_XPath, false)->Complete(XMLElement, XMLAttribute, Referenced, Found);
  // The inner source has offered bare IDs, which would replace the whole attribute value with only
  // the fragment. Clearing empties the entire popup, so it has to come before the completed
  // references are added.
  ClearCompletionPopupItems();
  XMLAttribute->setValue(Typed);
  for (Integer I = 0; Found && I < Found->getCount(); ++I) {
    const Ref<IyXSLTElement> E = Found->getItems(I);
    // The prefix goes on before the duplicate test, so that the test compares the values in the
    // form in which they are offered.
    E->setValues(E->getID(), Reference + u"#" + E->getValues(E->getID()));
    if (!XSLTElements->Find(E)) XSLTElements->Insert(E);
  }
  // Matched against the restored value, "lib.sch#ru" in the example, which is why the definitions
  // had to get the reference part first.
  AddRuntimeCompletionDefinitions(XMLAttribute, XSLTElements);
}

void CyXMLRuntimeCodeCompletorXMLNamespacePrefix::Complete(const Ref<IxXMLNode>&, const Ref<IxXMLNode>& XMLAttribute,
                                                           const Ref<IyXMLInputData>& XMLInputData,
                                                           Ref<IyXSLTElements>& XSLTElements) {
  XSLTElements = New<CyXSLTElements>();
  const Ref<IyXMLPrefixMappings> M = RuntimePrefixMappings(XMLInputData);
  // The default namespace's entry is no prefix to offer.
  for (Integer I = 0; M && I < M->getCount(); ++I)
    if (M->getPrefixes(I) != u"xmlns") AddRuntimeCompletionValue(XMLAttribute, M->getPrefixes(I), {});
}

void CyXMLRuntimeCodeCompletorXMLNamespaceURI::Complete(const Ref<IxXMLNode>&, const Ref<IxXMLNode>& XMLAttribute,
                                                        const Ref<IyXMLInputData>& XMLInputData,
                                                        Ref<IyXSLTElements>& XSLTElements) {
  XSLTElements = New<CyXSLTElements>();
  // Stays empty, and so excludes nothing, unless this source was told to leave out the target
  // namespace and the document is an XML Schema that has one. The table does this for xs:import
  // alone, since a schema may not import its own target namespace.
  String Excluded;
  const Ref<IyFiletype> F = XMLInputData ? XMLInputData->getFiletype() : nullptr;
  if (!_UseTargetNamespace && F && F->getID() == idXML && F->getIDNamespace() == idnXMLSchema)
    if (const Ref<IyXMLFootprint> Footprint = F->getAsXML(); Footprint && Footprint->getAsXMLSchema())
      Excluded = Footprint->getAsXMLSchema()->getTargetNamespaceURI();
  const Ref<IyXMLPrefixMappings> M = RuntimePrefixMappings(XMLInputData);
  for (Integer I = 0; M && I < M->getCount(); ++I)
    if (Excluded.empty() || M->getNamespaceURIs(I) != Excluded)
      AddRuntimeCompletionValue(XMLAttribute, M->getNamespaceURIs(I), {});
}

namespace {

// One processor for the sources, made on the first query and kept for the
// process (never released at exit, after the Java host may have gone).
Ref<CyJavaXPathProcessor>& RuntimeSharedProcessor() {
  static auto* Processor = new Ref<CyJavaXPathProcessor>();
  return *Processor;
}

}  // namespace

// Each entry is a name and its annotation joined by "|". The set sorts the joined text, and "|"
// comes after the letters, so a longer name precedes the shorter one it begins with: "integer|…"
// sorts before "int|…".
const std::vector<String>& CyXMLRuntimeCodeCompletorXMLXPathToXPath::XMLSchemaDatatypes() {
  static const std::vector<String> Datatypes = [] {
    std::set<String> Sorted;
    for (const TySchemaTypeName& T : SchemaTypeNames)
      if (T.Kind != TySchemaTypeKind::stkXPathOnly) Sorted.insert(String(T.Name) + u"|Built-in XML Schema datatype.");
    // Guards the list against the shared type table: adding a type there, or changing its kind,
    // fails here on first use until this number is adjusted. As a set is counted, a doubled name
    // would not raise the number.
    if (Sorted.size() != 50) throw EAssertionFailed(u"Assertion failure");
    return std::vector<String>(Sorted.begin(), Sorted.end());
  }();
  return Datatypes;
}

CyXMLRuntimeCodeCompletorXMLXPathToXPath::CyXMLRuntimeCodeCompletorXMLXPathToXPath(StringView XPath,
                                                                                   bool AddXMLSchemaDatatypes,
                                                                                   StringView ExcludeNameOf)
    : _AddXMLSchemaDatatypes(AddXMLSchemaDatatypes), _ExcludeNameOf(ExcludeNameOf) {
  if (XPath.empty()) return;
  const size_t At = XPath.find(u"/@");
  if (At == StringView::npos || XPath.find(u"/@", At + 2) != StringView::npos)
    throw EAssertionFailed(u"Assertion failure");
  _XPathID = String(XPath.substr(At + 2));
  _XPath = String(XPath.substr(0, At)) + u"[@" + _XPathID + u"]";
}

// Fills %s with the name of the nearest enclosing definition of the given kind. Elements without a
// name are passed over, which matters because a reference has the same local name: from <xs:group
// ref=""> inside <xs:group name="g"> the walk skips the inner group and finds "g", giving
// [@name!="g"]. If none is found the name is empty and the predicate excludes no named definition.
String CyXMLRuntimeCodeCompletorXMLXPathToXPath::QueryFor(const Ref<IxXMLNode>& XMLElement) const {
  if (_XPath.find(u"%s") == String::npos) return _XPath;
  // The enclosing definition's own name, found in the editor's tree.
  String Name;
  for (Ref<IxXMLNode> N = XMLElement; N && Name.empty(); N = N->getParent())
    if (N->getLocalName() == _ExcludeNameOf) Name = RuntimeAttributeValue(N, u"name");
  return FormatXPathWithStringLiteral(_XPath, Name);
}

void CyXMLRuntimeCodeCompletorXMLXPathToXPath::Complete(const Ref<IxXMLNode>& XMLElement,
                                                        const Ref<IxXMLNode>& XMLAttribute,
                                                        const Ref<IyXMLInputData>& XMLInputData,
                                                        Ref<IyXSLTElements>& XSLTElements) {
  XSLTElements = New<CyXSLTElements>();
  const Ref<IyFiletype> F = XMLInputData ? XMLInputData->getFiletype() : nullptr;
  const Ref<IyXMLPrefixMappings> M = RuntimePrefixMappings(XMLInputData);
  // The datatypes come before the query and do not depend on it, so they are offered even when the
  // document cannot be parsed.
  if (_AddXMLSchemaDatatypes) {
    // Schema and XProc documents write the types as qualified names, so with "xs" bound to the
    // schema namespace "string" is offered as "xs:string". If the namespace has no prefix, or in
    // other documents such as RELAX NG, the bare name is offered.
    String Prefix;
    if (F && F->getID() == idXML && (F->getIDNamespace() == idnXMLSchema || F->getIDNamespace() == idnXProcScript) &&
        M && M->getIsNamespaceURIMember(RuntimeXMLSchemaNamespace)) {
      Prefix = M->getPrefixByNamespaceURI(RuntimeXMLSchemaNamespace);
      if (!Prefix.empty()) Prefix += u":";
    }
    for (const String& D : XMLSchemaDatatypes()) {
      const size_t Bar = D.find(u'|');
      AddRuntimeCompletionValue(XMLAttribute, Prefix + D.substr(0, Bar), StringView(D).substr(Bar + 1));
    }
  }
  if (_XPath.empty()) return;
  CyJavaXPathProcessor& Processor = *RuntimeXPathProcessor(RuntimeSharedProcessor());
  TyRuntimeTree T;
  if (!RuntimeOpenTree(Processor, XMLInputData, T)) return;
  const Ref<IXMLDOMXPathList> List =
      RuntimeEvaluate(Processor, QueryFor(XMLElement), RuntimeContext(T, _XPath, XMLElement), M);
  if (!List) return;
  const Ref<IyURL> URL = F ? F->getURL() : nullptr;
  for (Integer I = 0; I < List->getLength(); ++I) {
    const Ref<IXMLDOMElement> E = Query<IXMLDOMElement>(List->getItem(I));
    if (!E) continue;
    try {
      const Ref<IyXSLTElement> D = New<CyXSLTElement>(_XPathID, E, List->getXMLMoodyPint(I), URL, M, StringView());
      // Insert runs only when Find reports no equal definition, so repeated names in the document
      // give one entry.
      if (!XSLTElements->Find(D)) XSLTElements->Insert(D);
    } catch (const Exception&) {
      // A node the definition cannot be made from is no definition.
    }
  }
  AddRuntimeCompletionDefinitions(XMLAttribute, XSLTElements);
}

namespace {

// The lookup lives in a function-local static, so it exists whenever it is first asked for,
// independent of the order in which source files are initialised.
std::function<std::vector<String>(StringView)>& RuntimeXProcOutputPorts() {
  static std::function<std::vector<String>(StringView)> Ports;
  return Ports;
}

}  // namespace

// Replaces any earlier lookup. Until one is set, or after an empty function is passed, the pipe
// port source returns without offering anything.
void SetXProcOutputPortsLookup(std::function<std::vector<String>(StringView StepType)> Lookup) {
  RuntimeXProcOutputPorts() = std::move(Lookup);
}

String CyXMLRuntimeCodeCompletorXProcPipePort::StepQuery(StringView StepName) {
  return u"//Q{" + String(RuntimeXProcNamespace) + u"}*[@name=" + XPathStringLiteral(StepName) + u"]";
}

// Finds the step that the pipe's "step" attribute names, then asks the installed lookup for the
// output ports of that kind of step. The query is absolute, so it runs on the whole tree and needs
// no position of the element.
void CyXMLRuntimeCodeCompletorXProcPipePort::Complete(const Ref<IxXMLNode>& XMLElement,
                                                      const Ref<IxXMLNode>& XMLAttribute,
                                                      const Ref<IyXMLInputData>& XMLInputData,
                                                      Ref<IyXSLTElements>& XSLTElements) {
  XSLTElements = New<CyXSLTElements>();
  if (!XMLElement || !XMLElement->getAttributes()->getAttributes(u"step") || !RuntimeXProcOutputPorts()) return;
  CyJavaXPathProcessor& Processor = *RuntimeXPathProcessor(RuntimeSharedProcessor());
  TyRuntimeTree T;
  if (!RuntimeOpenTree(Processor, XMLInputData, T)) return;
  const Ref<IXMLDOMXPathList> List = RuntimeEvaluate(Processor, StepQuery(RuntimeAttributeValue(XMLElement, u"step")),
                                                     T.Tree, RuntimePrefixMappings(XMLInputData));
  // With several steps of one name it is open which one is meant, so ports are offered only for a
  // unique match.
  if (!List || List->getLength() != 1) return;
  const Ref<IXMLDOMNode> Step = List->getItem(0);
  if (!Step) return;
  String Prefix, Local;
  // The lookup is keyed by the local name: a step written as p:xslt is looked up as "xslt",
  // whatever its prefix.
  SplitQNameLoose(Step->Get_nodeName(), Prefix, Local);
  for (const String& Port : RuntimeXProcOutputPorts()(Local)) AddRuntimeCompletionValue(XMLAttribute, Port, {});
}

void CyXMLRuntimeCodeCompletorXSLTWithParamName::Complete(const Ref<IxXMLNode>& XMLElement,
                                                          const Ref<IxXMLNode>& XMLAttribute,
                                                          const Ref<IyXMLInputData>& XMLInputData,
                                                          Ref<IyXSLTElements>& XSLTElements) {
  XSLTElements = New<CyXSLTElements>();
  CyJavaXPathProcessor& Processor = *RuntimeXPathProcessor(RuntimeSharedProcessor());
  TyRuntimeTree T;
  if (!RuntimeOpenTree(Processor, XMLInputData, T)) return;
  const Ref<IyXOMInputTree> Context = RuntimeContext(T, _XPath2, XMLElement);
  const Ref<IyXMLPrefixMappings> M = RuntimePrefixMappings(XMLInputData);
  const Ref<IXMLDOMXPathList> Names = RuntimeEvaluate(Processor, _XPath2, Context, M);
  if (!Names || Names->getLength() != 1) return;
  const Ref<IXMLDOMXPathList> Params = RuntimeEvaluate(Processor, QueryFor(Names->getItemText(0)), Context, M);
  for (Integer I = 0; Params && I < Params->getLength(); ++I)
    AddRuntimeCompletionValue(XMLAttribute, Params->getItemText(I), {});
}

// Works from the document's URL instead of the input's text and tree, so without a URL there is
// nothing to collect from. The type given at construction selects which kind of name the expert
// gathers.
void CyXMLRuntimeCodeCompletorXSLTNames::Complete(const Ref<IxXMLNode>&, const Ref<IxXMLNode>& XMLAttribute,
                                                  const Ref<IyXMLInputData>& XMLInputData,
                                                  Ref<IyXSLTElements>& XSLTElements) {
  XSLTElements = New<CyXSLTElements>();
  const Ref<IyFiletype> F = XMLInputData ? XMLInputData->getFiletype() : nullptr;
  const Ref<IyURL> URL = F ? F->getURL() : nullptr;
  if (!URL) return;
  const Ref<CyXSLTExpert> Expert = New<CyXSLTExpert>();
  try {
    switch (_Type) {
      case TyXMLRuntimeCodeCompletorType::rccXSLTAccumulatorName:
        Expert->CollectAccumulatorClarkNames(URL, XSLTElements);
        break;
      case TyXMLRuntimeCodeCompletorType::rccXSLTAttributeSetName:
        Expert->CollectAttributeSetClarkNames(URL, XSLTElements);
        break;
      case TyXMLRuntimeCodeCompletorType::rccXSLTCharacterMapName:
        Expert->CollectCharacterMapClarkNames(URL, XSLTElements);
        break;
      case TyXMLRuntimeCodeCompletorType::rccXSLTOutputName:
        Expert->CollectOutputClarkNames(URL, XSLTElements);
        break;
      case TyXMLRuntimeCodeCompletorType::rccXSLTTemplateMode:
        Expert->CollectTemplateClarkModes(URL, XSLTElements);
        break;
      // Template names have no case of their own: rccXSLTTemplateName lands here, and so would a
      // type added later without a case.
      default:
        Expert->CollectTemplateClarkNames(URL, XSLTElements);
        break;
    }
  } catch (const Exception&) {
    // A stylesheet that cannot be read offers nothing.
  }
  AddRuntimeCompletionDefinitions(XMLAttribute, XSLTElements);
}

// --- The table -------------------------------------------------------------------

String CyXMLRuntimeCodeCompletors::ReplacePrefixWithNamespace(StringView XPath) {
  // The order of the rows matters. "p:" is replaced as plain text and would also match inside
  // "http:", so its row has to run before any row that inserts an "http:" address; the only one
  // ahead of it inserts a "urn:" address. For the same reason a path must go through this function
  // only once.
  static constexpr StringView Rows[][2] = {
      {u"er:", u"Q{urn:oasis:names:tc:entity:xmlns:xml:catalog}"},
      {u"p:", u"Q{http://www.w3.org/ns/xproc}"},
      {u"rng:", u"Q{http://relaxng.org/ns/structure/1.0}"},
      {u"sch:", u"Q{http://purl.oclc.org/dsdl/schematron}"},
      {u"xi:", u"Q{http://www.w3.org/2001/XInclude}"},
      {u"xs:", u"Q{http://www.w3.org/2001/XMLSchema}"},
      {u"xsl:", u"Q{http://www.w3.org/1999/XSL/Transform}"},
  };
  String R(XPath);
  for (const auto& Row : Rows) {
    String Next;
    // Each row builds its result in a second string, so the text it inserts is not searched again
    // by the same row; only the later rows see it.
    for (size_t I = 0; I < R.size();) {
      if (StringView(R).substr(I, Row[0].size()) == Row[0]) {
        Next += Row[1];
        I += Row[0].size();
      } else {
        Next += R[I++];
      }
    }
    R = std::move(Next);
  }
  return R;
}

void CyXMLRuntimeCodeCompletors::Add(StringView XPath, const Ref<IyXMLRuntimeCodeCompletor>& XMLRuntimeCodeCompletor) {
  _Map[u"/" + ReplacePrefixWithNamespace(XPath)] = XMLRuntimeCodeCompletor;
}

// Expands the prefixes of the query here, since the XPath source takes its path as it is given;
// the path of the attribute is expanded by the overload it calls.
void CyXMLRuntimeCodeCompletors::Add(StringView XPath, StringView XPath2, bool AddXMLSchemaDatatypes,
                                     StringView ExcludeNameOf) {
  Add(XPath, New<CyXMLRuntimeCodeCompletorXMLXPathToXPath>(ReplacePrefixWithNamespace(XPath2), AddXMLSchemaDatatypes,
                                                           ExcludeNameOf));
}

// XPath3 finds the name of the called template and XPath2 has the %s that receives it, so the path
// that runs first is the last argument.
void CyXMLRuntimeCodeCompletors::AddWithParam(StringView XPath, StringView XPath2, StringView XPath3) {
  Add(XPath, New<CyXMLRuntimeCodeCompletorXSLTWithParamName>(ReplacePrefixWithNamespace(XPath2),
                                                             ReplacePrefixWithNamespace(XPath3)));
}

CyXMLRuntimeCodeCompletors::CyXMLRuntimeCodeCompletors() {
  // These attributes all hold a reference to another file, so they share the source that lists the
  // document's folder.
  for (const StringView Path : {u"rng:externalRef/@href",
                                u"rng:include/@href",
                                u"rng:*/@datatypeLibrary",
                                u"sch:*/@icon",
                                u"sch:*/@see",
                                u"er:delegatePublic/@catalog",
                                u"er:delegateSystem/@catalog",
                                u"er:delegateURI/@catalog",
                                u"er:nextCatalog/@catalog",
                                u"er:public/@uri",
                                u"er:system/@uri",
                                u"er:systemSuffix/@uri",
                                u"er:uri/@uri",
                                u"er:uriSuffix/@uri",
                                u"xi:include/@href",
                                u"xs:appinfo/@source",
                                u"xs:documentation/@source",
                                u"xs:import/@schemaLocation",
                                u"xs:include/@schemaLocation",
                                u"xs:notation/@system",
                                u"xs:redefine/@schemaLocation",
                                u"p:*/@href",
                                u"xsl:import/@href",
                                u"xsl:import-schema/@schema-location",
                                u"xsl:include/@href",
                                u"xsl:output/@parameter-document",
                                u"xsl:result-document/@href",
                                u"xsl:result-document/@parameter-document",
                                u"xsl:source-document/@href",
                                u"Q{}xml-model/@href",
                                u"Q{}xml-stylesheet/@href",
                                u"Q{}*/@noNamespaceSchemaLocation"})
    Add(Path, New<CyXMLRuntimeCodeCompletorFile>());
  const auto Fragment = [&](StringView Path, StringView XPath) {
    Add(Path, New<CyXMLRuntimeCodeCompletorFileWithFragment>(ReplacePrefixWithNamespace(XPath)));
  };
  // The second path is evaluated in the file named before the "#", not in the document being
  // edited, so it describes the structure of the included schema.
  Fragment(u"sch:include/@href", u"//sch:*/@id");
  Fragment(u"sch:library/sch:extends/@href", u"//sch:library/@id");
  Fragment(u"sch:rule/sch:extends/@href", u"//sch:rule[@abstract=\"true\"]/@id");
  Fragment(u"sch:schema/sch:extends/@href", u"//(sch:library|sch:schema)/@id");

  Add(u"rng:data/@type", u"", true);
  Add(u"rng:ref/@name", u"/rng:*/rng:define/@name", false);
  Add(u"rng:parentRef/@name", u"/rng:*/rng:define/@name", false);
  Add(u"sch:active/@pattern", u"/sch:*/sch:pattern[not(@abstract=\"true\")]/@id", false);
  for (const StringView Path : {u"sch:assert/@diagnostics", u"sch:report/@diagnostics"})
    Add(Path, u"/sch:*/sch:diagnostics/sch:diagnostic/@id", false);
  for (const StringView Path : {u"sch:assert/@properties", u"sch:report/@properties"})
    Add(Path, u"/sch:*/sch:properties/sch:property/@id", false);
  Add(u"sch:extends/@rule", u"/sch:*/sch:pattern/sch:rule[@abstract=\"true\"]/@id", false);
  Add(u"sch:pattern/@is-a", u"/sch:*/sch:pattern[@abstract=\"true\"]/@id", false);
  Add(u"sch:schema/@defaultPhase", u"/sch:*/sch:phase/@id", false);
  Add(u"xs:attribute/@ref", u"/xs:*/xs:attribute/@name", false);
  // True adds the built-in datatypes to the document's own simple types, because these attributes
  // accept either.
  for (const StringView Path : {u"xs:attribute/@type", u"xs:list/@itemType", u"xs:simpleContent/xs:extension/@base",
                                u"xs:simpleContent/xs:restriction/@base", u"xs:simpleType/xs:extension/@base",
                                u"xs:simpleType/xs:restriction/@base", u"xs:union/@memberTypes"})
    Add(Path, u"/xs:*/xs:simpleType/@name", true);
  // The three sources below leave out the enclosing definition's own name
  // (a group or attribute group does not refer to itself, an element is no
  // member of its own substitution group).
  Add(u"xs:attributeGroup/@ref", u"/xs:*/xs:attributeGroup[@name!=\"%s\"]/@name", false, u"attributeGroup");
  for (const StringView Path : {u"xs:complexContent/xs:extension/@base", u"xs:complexContent/xs:restriction/@base"})
    Add(Path, u"/xs:*/xs:complexType/@name", true);
  Add(u"xs:element/@ref", u"/xs:*/xs:element/@name", false);
  Add(u"xs:element/@substitutionGroup", u"/xs:*/xs:element[@name!=\"%s\"]/@name", false, u"element");
  Add(u"xs:element/@type", u"/xs:*/(xs:complexType|xs:simpleType)/@name", true);
  Add(u"xs:group/@ref", u"/xs:*/xs:group[@name!=\"%s\"]/@name", false, u"group");
  // Relative paths, evaluated from the element at the caret: at its own level and at each
  // enclosing XProc element they take the named siblings that come earlier. Declarations and
  // options are left out because they are not steps that can be read from.
  for (const StringView Path : {u"p:pipe/@step", u"p:*/@depends"})
    Add(Path,
        u"ancestor-or-self::p:*/"
        u"preceding-sibling::p:*[not(contains-token((\"declare-step\",\"option\",\"with-option\"),"
        u"local-name()))][@name]/@name",
        false);
  // Which templates apply is decided only when the stylesheet runs, so the parameters of all
  // top-level templates are offered. For the two instructions below only those of the enclosing
  // template are.
  for (const StringView Path : {u"xsl:apply-imports/xsl:with-param/@name", u"xsl:apply-templates/xsl:with-param/@name"})
    Add(Path, u"/xsl:*/xsl:template/xsl:param/@name", false);
  for (const StringView Path : {u"xsl:next-iteration/xsl:with-param/@name", u"xsl:next-match/xsl:with-param/@name"})
    Add(Path, u"ancestor::xsl:template/xsl:param/@name", false);
  for (const StringView Path :
       {u"xsl:evaluate/xsl:with-param/@name", u"xsl:*/@extension-element-prefixes", u"Q{}*/@schemaLocation"})
    Add(Path, u"", false);

  // The flag tells whether the schema's own target namespace may be offered; only xs:import passes
  // false.
  for (const auto& [Path, UseTarget] : {std::pair<StringView, bool>{u"xs:any/@namespace", true},
                                        {u"xs:anyAttribute/@namespace", true},
                                        {u"xs:import/@namespace", false},
                                        {u"xsl:attribute/@namespace", true},
                                        {u"xsl:element/@namespace", true},
                                        {u"xsl:import-schema/@namespace", true},
                                        {u"xsl:*/@xpath-default-namespace", true}})
    Add(Path, New<CyXMLRuntimeCodeCompletorXMLNamespaceURI>(UseTarget));
  for (const StringView Path : {u"p:*/@exclude-inline-prefixes", u"xsl:namespace-alias/@result-prefix",
                                u"xsl:namespace-alias/@stylesheet-prefix", u"xsl:*/@exclude-result-prefixes"})
    Add(Path, New<CyXMLRuntimeCodeCompletorXMLNamespacePrefix>());
  using TyRCC = TyXMLRuntimeCodeCompletorType;
  for (const StringView Path :
       {u"xsl:merge-source/@use-accumulators", u"xsl:mode/@use-accumulators", u"xsl:source-document/@use-accumulators"})
    Add(Path, New<CyXMLRuntimeCodeCompletorXSLTNames>(TyRCC::rccXSLTAccumulatorName));
  for (const StringView Path :
       {u"xsl:attribute-set/@use-attribute-sets", u"xsl:copy/@use-attribute-sets", u"xsl:element/@use-attribute-sets"})
    Add(Path, New<CyXMLRuntimeCodeCompletorXSLTNames>(TyRCC::rccXSLTAttributeSetName));
  for (const StringView Path : {u"xsl:character-map/@use-character-maps", u"xsl:output/@use-character-maps",
                                u"xsl:result-document/@use-character-maps"})
    Add(Path, New<CyXMLRuntimeCodeCompletorXSLTNames>(TyRCC::rccXSLTCharacterMapName));
  Add(u"xsl:result-document/@format", New<CyXMLRuntimeCodeCompletorXSLTNames>(TyRCC::rccXSLTOutputName));
  Add(u"xsl:apply-templates/@mode", New<CyXMLRuntimeCodeCompletorXSLTNames>(TyRCC::rccXSLTTemplateMode));
  Add(u"xsl:call-template/@name", New<CyXMLRuntimeCodeCompletorXSLTNames>(TyRCC::rccXSLTTemplateName));
  // This row names the parent too. Find tries such rows first, so with-param under call-template
  // gets the parameters of the called template.
  AddWithParam(u"xsl:call-template/xsl:with-param/@name", u"/xsl:*/xsl:template[@name=\"%s\"]/xsl:param/@name",
               u"parent::xsl:call-template/@name");
  Add(u"p:pipe/@port", New<CyXMLRuntimeCodeCompletorXProcPipePort>());
  Add(u"Q{}xml/@encoding", New<CyXMLRuntimeCodeCompletorEncoding>());
}

Ref<IyXMLRuntimeCodeCompletor> CyXMLRuntimeCodeCompletors::FindKey(StringView Key) const {
  const auto It = _Map.find(String(Key));
  return It == _Map.end() ? nullptr : It->second;
}

// Looks from the most specific key to the least: parent and element, element alone, any element of
// the namespace. For xsl:with-param in xsl:call-template the first key already matches; for
// "xpath-default-namespace" on xsl:template the first two miss and the "xsl:*" row answers. A new
// specific row therefore overrides a general one without removing it.
Ref<IyXMLRuntimeCodeCompletor> CyXMLRuntimeCodeCompletors::Find(IyExpertEditor& Editor,
                                                                const Ref<IxXMLNode>& XMLElement,
                                                                const Ref<IxXMLNode>& XMLAttribute) {
  if (!XMLElement || !XMLAttribute) return nullptr;
  String URI;
  // The XML declaration is in no namespace, so the URI stays empty and its encoding is found under
  // "/Q{}xml/@encoding". Other elements get the namespace the document binds to their prefix,
  // whatever that prefix is.
  if (XMLElement->getType_() != xmlTypeXML_DECLARATION) {
    const Ref<IyFiletype> F = Editor.getMarkupDocument()->getFiletype();
    const Ref<IyXMLFootprint> Footprint = F ? F->getAsXML() : nullptr;
    const Ref<IyXMLPrefixMappings> M = Footprint ? Footprint->getXMLPrefixMappings() : nullptr;
    if (M) URI = M->getNamespaceURIByPrefix(XMLElement->getPrefix());
  }
  const String Local = XMLElement->getLocalName(), Attribute = XMLAttribute->getLocalName();
  // One namespace serves both steps of a parent key. A row that names a parent must therefore have
  // parent and element in the same namespace, as the present ones do.
  const String Q = u"Q{" + URI + u"}";
  if (const Ref<IxXMLNode> Parent = XMLElement->getParent())
    if (Ref<IyXMLRuntimeCodeCompletor> R =
            FindKey(u"/" + Q + Parent->getLocalName() + u"/" + Q + Local + u"/@" + Attribute))
      return R;
  if (Ref<IyXMLRuntimeCodeCompletor> R = FindKey(u"/" + Q + Local + u"/@" + Attribute)) return R;
  return FindKey(u"/" + Q + u"*/@" + Attribute);
}

// The result says whether the attribute has a source, not whether anything was offered: a source
// that finds nothing still gives true. Without a source XSLTElements is left untouched.
bool CyXMLRuntimeCodeCompletors::Complete(IyExpertEditor& Editor, const Ref<IxXMLNode>& XMLElement,
                                          const Ref<IxXMLNode>& XMLAttribute, Ref<IyXSLTElements>& XSLTElements,
                                          TPoint& PopupLayoutOffset) {
  PopupLayoutOffset = TPoint{0, 0};
  const Ref<IyXMLRuntimeCodeCompletor> Source = Find(Editor, XMLElement, XMLAttribute);
  if (!Source) return false;
  Ref<IyXMLInputData> Input;
  // Only a TxEditor can supply the document's data. For any other editor the input stays null,
  // which the helpers for footprint and mappings pass on as null.
  if (auto* E = dynamic_cast<TxEditor*>(&Editor)) Input = E->CreateXMLInputData();
  Source->Complete(XMLElement, XMLAttribute, Input, XSLTElements);
  return true;
}

CyXMLRuntimeCodeCompletors& XMLRuntimeCodeCompletorsTable() {
  // Kept for the process; its sources may hold Java objects.
  static auto* Table = new Ref<CyXMLRuntimeCodeCompletors>(New<CyXMLRuntimeCodeCompletors>());
  return **Table;
}

// Hands out the one shared table, not a copy, so an entry added through it holds for the whole
// process.
Ref<IyXMLRuntimeCodeCompletors> GetXMLRuntimeCodeCompletors() {
  return Ref<IyXMLRuntimeCodeCompletors>(&XMLRuntimeCodeCompletorsTable());
}
