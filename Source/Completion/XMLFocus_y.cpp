/*
 * Answers what XPath completion may offer at a position, as sets of ready-to-show texts. Each
 * Collect method first replaces its out parameters with new, empty objects and then lets a helper
 * fill them, so an early return or a caught exception still leaves usable results. Names and
 * values run from a query text through FocusCollect, over the active document for the XPath box
 * and over the scenario's source for stylesheets. Variables and functions come from the stylesheet
 * expert or, for Schematron and XProc, from a query for declarations in scope. The one store that
 * outlives a request here is the locked slot of names read by the XPath evaluation.
 */
#include "Completion/XMLFocus_y.h"

#include <functional>
#include <mutex>

#include "Completion/ActiveEditor_y.h"
#include "Completion/XMLFocusPath_y.h"
#include "Completion/XSLTContext_y.h"
#include "Completion/XSLTExpert_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "System/Exceptions_y.h"
#include "XML/XMLFootprint_y.h"
#include "XMLProcessor/FileInMemory_y.h"
#include "XMLProcessor/JavaProcessors_y.h"
#include "XMLProcessor/Redirector_y.h"
#include "XMLProcessor/TransformationScenarios_y.h"

namespace {

// Both namespaces are put into query text and compared character by character, so they must stay
// exactly as documents declare them.
constexpr StringView FocusSchematronNamespace = u"http://purl.oclc.org/dsdl/schematron";
constexpr StringView FocusXProcNamespace = u"http://www.w3.org/ns/xproc";

Ref<IyFastStringDictionary> FocusNames() { return New<CyFastStringDictionary>(); }
Ref<IyXSLTElements> FocusElements() { return New<CyXSLTElements>(); }

Ref<IyFiletype> FocusFiletype(TxEditor& Editor) {
  const Ref<IxMarkupDocument> D = Editor.getMarkupDocument();
  return D ? D->getFiletype() : nullptr;
}

// Nil passes through each step, so a missing file type or one without an XML footprint gives nil
// mappings instead of an error.
Ref<IyXMLPrefixMappings> FocusPrefixMappings(const Ref<IyFiletype>& Filetype) {
  const Ref<IyXMLFootprint> Footprint = Filetype ? Filetype->getAsXML() : nullptr;
  return Footprint ? Footprint->getXMLPrefixMappings() : nullptr;
}

// The tree of the document at URL (an open editor's snapshot first); nil
// when it cannot be read or is not well-formed.
Ref<IyXOMInputTree> FocusTree(const Ref<IyURL>& URL) {
  if (!URL) return nullptr;
  try {
    // Failure to open becomes nil, which leaves callers a single condition to test.
    return RedirectorInstance()->OpenAsXOMInputTree(URL);
  } catch (const std::exception&) {
    return nullptr;
  }
}

// Decides three things in FocusCollect: whether the name lists can replace the query, whether
// names are translated, and whether "@" is put in front.
enum class TyFocusKind { Elements, Attributes, Values };

// Turns a source name into the name offered; false leaves it out.
using TyFocusTranslate = std::function<bool(StringView, String&)>;

bool FocusAllNamesQuery(TyFocusKind Kind, StringView Query) {
  if (Kind == TyFocusKind::Elements)
    return Query == u"distinct-values(//*/name())" || Query == u"distinct-values(//(//*)/*/name())";
  if (Kind == TyFocusKind::Attributes)
    return Query == u"distinct-values(//@*/name())" || Query == u"distinct-values(//(//*)/@*/name())";
  return false;
}

// Evaluates Query over Tree (or lists the tree's names for the queries that
// ask for all of them) and inserts each result as Kind offers it.
void FocusCollect(const Ref<IyXOMInputTree>& Tree, const Ref<IyXMLPrefixMappings>& Mappings, StringView Query,
                  TyFocusKind Kind, const TyFocusTranslate& Translate, const Ref<IyFastStringDictionary>& Into) {
  // An empty query means that no name test can follow the typed text.
  if (!Tree || Query.empty()) return;
  const auto Add = [&](const String& Text) {
    String Name = Text;
    // Values are document content and not qualified names, so they are inserted as they stand. The
    // XPath box passes no translator, and its names keep the document's own prefixes.
    if (Translate && Kind != TyFocusKind::Values) {
      // Caught for each name, because the outer handler would end the loop and lose all names
      // after a bad one.
      try {
        if (!Translate(Text, Name)) return;
      } catch (const std::exception&) {
        return;  // a name the translator cannot read is left out
      }
    }
    // The "@" goes on after translation, so the translator sees the bare name: "id" translated to
    // "x:id" is offered as "@x:id".
    Into->Insert(Kind == TyFocusKind::Attributes ? u"@" + Name : Name);
  };
  try {
    if (FocusAllNamesQuery(Kind, Query)) {
      const Ref<IyXOMProcessor> XOM = CreateSnapshotXOMProcessor();
      const Ref<IyFastStringList> Names =
          Kind == TyFocusKind::Elements ? XOM->GetAllElementNames(Tree) : XOM->GetAllAttributeNames(Tree);
      for (Integer I = 0; Names && I < Names->getCount(); ++I) Add(Names->getValues(I));
      return;
    }
    const auto Processor = New<CySaxonHE12XPathProcessor>(u"3.1");
    Ref<IyXMLErr> Err;
    // The rewritten query may deliver its items in another order, which does not matter because
    // Into sorts them and keeps each text once. Entries inserted before a failure stay.
    const Ref<IXMLDOMXPathList> List =
        Processor->EvaluateFromXOMInputTree(OrderFreeFocusQuery(Query), Tree, Mappings, Err);
    for (Integer I = 0; List && I < List->getLength(); ++I) Add(List->getItemText(I));
  } catch (const std::exception&) {
    // A query that does not evaluate offers nothing.
  }
}

// The XSLT focus's source: the scenario's XML document and the translator
// of its names into the stylesheet's prefixes.
struct TyXSLTFocusSource {
  Ref<IyXOMInputTree> Tree;
  // Used both to evaluate the query and as the side the translator starts from.
  Ref<IyXMLPrefixMappings> Mappings;
  Ref<IyXMLPrefixMappingsTranslator> Translator;
};

// S is complete only when the result is true; after false it may hold a tree without mappings or
// translator.
bool OpenXSLTFocusSource(TxEditor& Editor, TyXSLTFocusSource& S) {
  try {
    const Ref<IyFiletype> Stylesheet = FocusFiletype(Editor);
    if (!Stylesheet) return false;
    const Ref<IyXSLTScenario> Scenario = FindXSLTScenario(Stylesheet->getURL());
    if (!Scenario || Scenario->getXMLURL().empty()) return false;
    S.Tree = FocusTree(New<CyURL>(StringView(Scenario->getXMLURL())));
    if (!S.Tree) return false;
    S.Mappings = FocusPrefixMappings(S.Tree->Filetype());
    const Ref<IyXMLFootprintAsXSLTStylesheet> View = Stylesheet->getAsXMLAsXSLTStylesheet();
    // The target side comes from the stylesheet, since the names offered are typed there and must
    // resolve with its prefixes.
    const Ref<IyXMLPrefixMappings> Target = View ? View->getXMLPrefixMappingsWithXPathDefaultNamespace() : nullptr;
    if (!S.Mappings || !Target) return false;
    S.Translator = New<CyXMLPrefixMappingsTranslator>(S.Mappings, Target);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The "$name" entries of the declarations in scope at the element at the
// focus position: preceding siblings named Declaring of the element or an
// ancestor, and children of the document element in Namespace.
void CollectScopedVariables(TxEditor& Editor, Integer Line, Integer Linepos, StringView Namespace, StringView Declaring,
                            const Ref<IyFastStringDictionary>& Variables) {
  try {
    const Ref<IyFiletype> F = FocusFiletype(Editor);
    const Ref<IyXOMInputTree> Tree = F ? FocusTree(F->getURL()) : nullptr;
    // FindTree is called on this concrete class; when the snapshot processor is of another kind
    // the query gives nil and no variables are offered.
    const auto XOM = Query<CyJavaXOMProcessor>(CreateSnapshotXOMProcessor());
    if (!Tree || !XOM) return;
    const Ref<IyXOMInputTree> Element = XOM->FindTree(Tree, Line, Linepos);
    if (!Element) return;
    // The Q{namespace}name form matches whatever prefix the document has bound to the namespace,
    // so no prefix has to be known.
    const String L = u"Q{" + String(Namespace) + u"}" + String(Declaring);
    const String A = u"Q{" + String(Namespace) + u"}*";
    // The first branch respects order, the second does not: a "let" after the element inside the
    // same parent is left out, while one directly under the document element is found even further
    // down. The element found is the context item, and "/" leads from it to the root of its tree.
    const String XPath = u"ancestor-or-self::*/(preceding-sibling::" + L + u")/@name | /" + A + u"/(" + L + u")/@name";
    const auto Processor = New<CySaxonHE12XPathProcessor>(u"3.1");
    Ref<IyXMLErr> Err;
    const Ref<IXMLDOMXPathList> List = Processor->EvaluateFromXOMInputTree(XPath, Element, FocusPrefixMappings(F), Err);
    for (Integer I = 0; List && I < List->getLength(); ++I) Variables->Insert(u"$" + List->getItemText(I));
  } catch (const std::exception&) {
    // No tree, no element, a failed query: no variables.
  }
}

}  // namespace

// --- The empty answers ------------------------------------------------------------

void CyXMLFocusBase::CollectAttributeNames(StringView, Ref<IyFastStringDictionary>& AttributeNames) {
  // Assigns a new dictionary instead of emptying the one passed in, so a set the caller still
  // holds from an earlier request is not changed. A focus that does not override a method answers
  // with these.
  AttributeNames = FocusNames();
}

void CyXMLFocusBase::CollectAttributeValues(StringView, Ref<IyFastStringDictionary>& AttributeValues) {
  AttributeValues = FocusNames();
}

void CyXMLFocusBase::CollectElementNames(StringView, Ref<IyFastStringDictionary>& ElementNames) {
  ElementNames = FocusNames();
}

void CyXMLFocusBase::CollectFunctionNames(bool, Ref<IyFastStringDictionary>& Functions,
                                          Ref<IyXSLTElements>& FunctionsXSLTElements) {
  // Both results are set even though nothing is collected, so callers can read their counts
  // without a nil check.
  Functions = FocusNames();
  FunctionsXSLTElements = FocusElements();
}

void CyXMLFocusBase::CollectVariableNames(bool, Ref<IyFastStringDictionary>& Variables,
                                          Ref<IyXSLTElements>& VariablesXSLTElements) {
  Variables = FocusNames();
  VariablesXSLTElements = FocusElements();
}

// Reads the editor's document at each call, so the answer follows a change of document after the
// focus was made.
Ref<IyFiletype> CyXMLFocusBase::getFiletype() { return FocusFiletype(*_Editor); }

// --- The XPath box ----------------------------------------------------------------

namespace {

// Holds the names of one document only; each new set replaces the previous one.
struct TyXPathEvaluationNamesSlot {
  std::mutex Lock;
  String URL;
  // Goes with the empty URL to mean that no names are stored.
  Int64 SyncID = -1;
  std::vector<String> ElementNames, AttributeNames;
};

TyXPathEvaluationNamesSlot& XPathEvaluationNamesSlot() {
  static TyXPathEvaluationNamesSlot Slot;
  return Slot;
}

}  // namespace

// The vectors are taken by value and moved in, so a caller that hands over temporaries pays for no
// copy of the names while the lock is held.
void SetXPathEvaluationNames(StringView URL, Int64 SyncID, std::vector<String> ElementNames,
                             std::vector<String> AttributeNames) {
  TyXPathEvaluationNamesSlot& S = XPathEvaluationNamesSlot();
  std::lock_guard<std::mutex> L(S.Lock);
  S.URL = String(URL);
  S.SyncID = URL.empty() ? -1 : SyncID;
  S.ElementNames = std::move(ElementNames);
  S.AttributeNames = std::move(AttributeNames);
}

// Copies the names out under the lock, because the sync thread may replace them as soon as it is
// released. The out parameters are untouched when the result is false.
bool XPathEvaluationNames(StringView URL, Int64 SyncID, std::vector<String>& ElementNames,
                          std::vector<String>& AttributeNames) {
  TyXPathEvaluationNamesSlot& S = XPathEvaluationNamesSlot();
  std::lock_guard<std::mutex> L(S.Lock);
  // The stamp must be equal, not merely close: names stored at 41 are refused once the document is
  // at 42. The test for an empty URL comes first, since otherwise a question for an empty URL at
  // -1 would match a withdrawn slot.
  if (S.URL.empty() || S.URL != URL || S.SyncID != SyncID) return false;
  ElementNames = S.ElementNames;
  AttributeNames = S.AttributeNames;
  return true;
}

namespace {
// The document of the active page (ActiveEditor_y), not necessarily the
// focus editor's: the XPath box evaluates over the active document. A small
// document's tree is read here; for a large one the names the evaluation
// read are offered (every name of the document, whatever the path).
void CollectFromActiveDocument(StringView Asked, TyFocusKind Kind, const Ref<IyFastStringDictionary>& Into) {
  TxEditor* Active = ActiveEditor();
  const Ref<IyFiletype> F = Active ? FocusFiletype(*Active) : nullptr;
  if (!F || !F->getURL()) return;
  // Needs no nil check: F came from this document, and FocusFiletype gives nil when there is none.
  const Ref<IxMarkupDocument> D = Active->getMarkupDocument();
  // The limit is inclusive: 20000 lines still read the tree here, 20001 go to the stored names.
  if (D->getLastLine() <= XPathBoxOwnTreeLines)
    return FocusCollect(FocusTree(F->getURL()), FocusPrefixMappings(F), Asked, Kind, nullptr, Into);
  std::vector<String> Elements, Attributes;
  // The lookup stands last, so the lock is taken only when the names can be used. An empty query
  // is refused here as well, or every name would be offered at a place where none can follow.
  if (Asked.empty() || Kind == TyFocusKind::Values ||
      !XPathEvaluationNames(F->getURL()->getToStr(), D->getUniqueCurrentID(), Elements, Attributes))
    return;
  // Inserts directly, without FocusCollect, so the "@" has to be added in the same form as there.
  for (const String& Name : Kind == TyFocusKind::Elements ? Elements : Attributes)
    Into->Insert(Kind == TyFocusKind::Attributes ? u"@" + Name : Name);
}
}  // namespace

void CyXMLFocus::CollectAttributeNames(StringView XPath31Left, Ref<IyFastStringDictionary>& AttributeNames) {
  AttributeNames = FocusNames();
  // The query may be empty; both ways through the helper then leave the new dictionary empty.
  CollectFromActiveDocument(XMLFocusPathInstance()->GetAttributeNamesXPath31ForXMLFocus(XPath31Left),
                            TyFocusKind::Attributes, AttributeNames);
}

void CyXMLFocus::CollectAttributeValues(StringView XPath31Left, Ref<IyFastStringDictionary>& AttributeValues) {
  AttributeValues = FocusNames();
  // Values are found only by a query over the tree, so a document above the line limit offers
  // none.
  CollectFromActiveDocument(XMLFocusPathInstance()->GetAttributeValuesXPath31ForXMLFocus(XPath31Left),
                            TyFocusKind::Values, AttributeValues);
}

void CyXMLFocus::CollectElementNames(StringView XPath31Left, Ref<IyFastStringDictionary>& ElementNames) {
  ElementNames = FocusNames();
  CollectFromActiveDocument(XMLFocusPathInstance()->GetElementNamesXPath31ForXMLFocus(XPath31Left),
                            TyFocusKind::Elements, ElementNames);
}

// --- Stylesheets ------------------------------------------------------------------

namespace {
using TyXSLTFocusQuery = String (IyXMLFocusPath::*)(StringView, StringView, TyXPath31ParserRule);

// Shared by the three stylesheet methods, which differ in the query form and the kind. The context
// is settled first, and without one the scenario's document is not opened at all.
void CollectFromXSLTSource(TxEditor& Editor, Integer Line, Integer Linepos, TyXPath31ParserRule Rule,
                           StringView XPath31Left, TyXSLTFocusQuery Form, TyFocusKind Kind,
                           const Ref<IyFastStringDictionary>& Into) {
  String Context;
  try {
    Context = XSLTContextInstance()->GetXSLTContext(Editor, Line, Linepos);
  } catch (const std::exception&) {
    return;
  }
  if (Context.empty()) return;
  TyXSLTFocusSource S;
  if (!OpenXSLTFocusSource(Editor, S)) return;
  // Form is called through the interface pointer; the temporary reference that holds the service
  // lives until the end of this statement.
  const String Query = (XMLFocusPathInstance().get()->*Form)(Context, XPath31Left, Rule);
  TyFocusTranslate Translate;
  // The lambdas capture S by reference, which holds because FocusCollect uses them before S goes
  // out of scope; they must not be stored. Elements and attributes need separate calls, as a
  // default namespace applies to an unprefixed element name but not to an unprefixed attribute
  // name.
  if (Kind == TyFocusKind::Elements)
    Translate = [&](StringView N, String& T) { return S.Translator->TranslateElementQName(N, T); };
  else if (Kind == TyFocusKind::Attributes)
    Translate = [&](StringView N, String& T) { return S.Translator->TranslateAttributeQName(N, T); };
  FocusCollect(S.Tree, S.Mappings, Query, Kind, Translate, Into);
}
}  // namespace

void CyXSLTFocus::CollectAttributeNames(StringView XPath31Left, Ref<IyFastStringDictionary>& AttributeNames) {
  AttributeNames = FocusNames();
  // The rule given at creation goes on to the parser, so an attribute value template is parsed as
  // one and not as a plain expression.
  CollectFromXSLTSource(*_Editor, _Line, _Linepos, _XPath31ParserRule, XPath31Left,
                        &IyXMLFocusPath::GetAttributeNamesXPath31ForXSLTFocus, TyFocusKind::Attributes, AttributeNames);
}

void CyXSLTFocus::CollectAttributeValues(StringView XPath31Left, Ref<IyFastStringDictionary>& AttributeValues) {
  AttributeValues = FocusNames();
  // For values no translator is set up, although the source still has to open completely, mappings
  // included.
  CollectFromXSLTSource(*_Editor, _Line, _Linepos, _XPath31ParserRule, XPath31Left,
                        &IyXMLFocusPath::GetAttributeValuesXPath31ForXSLTFocus, TyFocusKind::Values, AttributeValues);
}

void CyXSLTFocus::CollectElementNames(StringView XPath31Left, Ref<IyFastStringDictionary>& ElementNames) {
  ElementNames = FocusNames();
  CollectFromXSLTSource(*_Editor, _Line, _Linepos, _XPath31ParserRule, XPath31Left,
                        &IyXMLFocusPath::GetElementNamesXPath31ForXSLTFocus, TyFocusKind::Elements, ElementNames);
}

void CyXSLTFocus::CollectFunctionNames(bool MustBeStatic, Ref<IyFastStringDictionary>& Functions,
                                       Ref<IyXSLTElements>& FunctionsXSLTElements) {
  Functions = FocusNames();
  FunctionsXSLTElements = FocusElements();
  const Ref<IyFiletype> F = getFiletype();
  if (!F) return;
  try {
    CyXSLTExpert().CollectFunctionQNames(F->getURL(), FunctionsXSLTElements, MustBeStatic);
  } catch (const std::exception&) {
    // Functions is still empty at this point, because its texts are made only after the expert has
    // finished.
    return;  // a stylesheet tree that cannot be read declares nothing here
  }
  // Elements with equal names fall together into one text here, so Functions can hold fewer
  // entries than FunctionsXSLTElements.
  for (Integer I = 0; I < FunctionsXSLTElements->getCount(); ++I)
    Functions->Insert(FunctionsXSLTElements->getItems(I)->getName() + u"()");
}

void CyXSLTFocus::CollectVariableNames(bool MustBeStatic, Ref<IyFastStringDictionary>& Variables,
                                       Ref<IyXSLTElements>& VariablesXSLTElements) {
  Variables = FocusNames();
  VariablesXSLTElements = FocusElements();
  const Ref<IyFiletype> F = getFiletype();
  if (!F) return;
  try {
    // Unlike the function lookup this one passes the position, since which variables are visible
    // depends on where the expression stands.
    CyXSLTExpert().CollectVariableQNames(F->getURL(), _Line, _Linepos, VariablesXSLTElements, MustBeStatic);
  } catch (const std::exception&) {
    return;
  }
  for (Integer I = 0; I < VariablesXSLTElements->getCount(); ++I)
    Variables->Insert(u"$" + VariablesXSLTElements->getItems(I)->getName());
}

// --- Schematron and XProc ---------------------------------------------------------

void CySchematronFocus::CollectVariableNames(bool, Ref<IyFastStringDictionary>& Variables,
                                             Ref<IyXSLTElements>& VariablesXSLTElements) {
  Variables = FocusNames();
  VariablesXSLTElements = FocusElements();
  // Only the names are collected; the element list stays empty, so a caller cannot expect an
  // element for each name.
  CollectScopedVariables(*_Editor, _Line, _Linepos, FocusSchematronNamespace, u"let", Variables);
}

void CyXProcFocus::CollectVariableNames(bool, Ref<IyFastStringDictionary>& Variables,
                                        Ref<IyXSLTElements>& VariablesXSLTElements) {
  Variables = FocusNames();
  VariablesXSLTElements = FocusElements();
  // The same scope rules as for Schematron apply, with only the namespace and the declaring
  // element's name exchanged; the static flag has no effect.
  CollectScopedVariables(*_Editor, _Line, _Linepos, FocusXProcNamespace, u"variable", Variables);
}
