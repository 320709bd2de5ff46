/*
 * Lists the names declared at the top level of XSLT stylesheets, for one file or for a whole tree
 * of imported and included modules. The facade's Walk gives a collector a names listener; the
 * collector recurses in Step and tells the listener of a module before following its references,
 * and the listener has CyXSLTExpertInFile read that file into the caller's set. Errors gather in
 * the collector and are taken over when the walk has ended. Sets found in static files stay on
 * their footprint, so asking again for the same kind needs no parsing.
 */
#include "XMLProcessor/XSLTExperts_y.h"

#include <algorithm>

#include "System/Utf_y.h"
#include "System/XYZ30_y.h"
#include "XMLProcessor/MS6Processors_y.h"
#include "XMLProcessor/Redirector_y.h"

namespace {

constexpr StringView XSLTNamespace = u"http://www.w3.org/1999/XSL/Transform";

// What a declaration must look like to belong to a kind: ID is the attribute that holds its name,
// the local names are those its element may have.
struct TyKindRecord {
  StringView ID;
  StringView LocalName1;
  StringView LocalName2;  // empty when the kind has one element name
  bool MustBeStatic;
};

// The table is indexed by the enum's value, so its rows must keep the order of TyXSLTNameKind:
// TemplateMode is 7, and row 7 reads the mode attribute of template. A kind added in the middle of
// the enum needs its row at the same place.
const TyKindRecord& RecordOf(TyXSLTNameKind Kind) {
  static const TyKindRecord Records[] = {
      {u"name", u"accumulator", u"", false},   {u"name", u"attribute-set", u"", false},
      {u"name", u"character-map", u"", false}, {u"name", u"function", u"", false},
      {u"name", u"function", u"", true},       {u"name", u"output", u"", false},
      {u"name", u"param", u"", false},         {u"mode", u"template", u"", false},
      {u"name", u"template", u"", false},      {u"name", u"param", u"variable", false},
      {u"name", u"param", u"variable", true}};
  return Records[static_cast<size_t>(Kind)];
}

// The cache of a kind on a stylesheet's footprint.
Ref<IyXSLTElements> Cached(const Ref<IyXMLFootprintAsXSLTStylesheet>& V, TyXSLTNameKind Kind) {
  switch (Kind) {
    case TyXSLTNameKind::Accumulator:
      return V->getAccumulatorClarkNamesStatic();
    case TyXSLTNameKind::AttributeSet:
      return V->getAttributeSetClarkNamesStatic();
    case TyXSLTNameKind::CharacterMap:
      return V->getCharacterMapClarkNamesStatic();
    case TyXSLTNameKind::Function:
      return V->getFunctionClarkNamesStatic();
    case TyXSLTNameKind::FunctionMustBeStatic:
      return V->getFunctionMustBeStaticClarkNamesStatic();
    case TyXSLTNameKind::Output:
      return V->getOutputClarkNamesStatic();
    case TyXSLTNameKind::Parameter:
      return V->getParameterClarkNamesStatic();
    case TyXSLTNameKind::TemplateMode:
      return V->getTemplateClarkModesStatic();
    case TyXSLTNameKind::TemplateName:
      return V->getTemplateClarkNamesStatic();
    case TyXSLTNameKind::Variable:
      return V->getVariableClarkNamesStatic();
    case TyXSLTNameKind::VariableMustBeStatic:
      return V->getVariableMustBeStaticClarkNamesStatic();
  }
  return nullptr;
}

// Stores S where Cached looks for the same kind. The two switches must pair getter and setter, or
// one kind would be answered with the names of another.
void Cache(const Ref<IyXMLFootprintAsXSLTStylesheet>& V, TyXSLTNameKind Kind, const Ref<IyXSLTElements>& S) {
  switch (Kind) {
    case TyXSLTNameKind::Accumulator:
      return V->setAccumulatorClarkNamesStatic(S);
    case TyXSLTNameKind::AttributeSet:
      return V->setAttributeSetClarkNamesStatic(S);
    case TyXSLTNameKind::CharacterMap:
      return V->setCharacterMapClarkNamesStatic(S);
    case TyXSLTNameKind::Function:
      return V->setFunctionClarkNamesStatic(S);
    case TyXSLTNameKind::FunctionMustBeStatic:
      return V->setFunctionMustBeStaticClarkNamesStatic(S);
    case TyXSLTNameKind::Output:
      return V->setOutputClarkNamesStatic(S);
    case TyXSLTNameKind::Parameter:
      return V->setParameterClarkNamesStatic(S);
    case TyXSLTNameKind::TemplateMode:
      return V->setTemplateClarkModesStatic(S);
    case TyXSLTNameKind::TemplateName:
      return V->setTemplateClarkNamesStatic(S);
    case TyXSLTNameKind::Variable:
      return V->setVariableClarkNamesStatic(S);
    case TyXSLTNameKind::VariableMustBeStatic:
      return V->setVariableMustBeStaticClarkNamesStatic(S);
  }
}

bool IsXSLTStylesheetFiletype(const Ref<IyFiletype>& F) {
  return F && F->getID() == idXML && F->getIDNamespace() == idnXSLTStylesheet;
}

// The file type of a module; nil when it cannot be opened. A stopped run
// still ends the caller's work.
Ref<IyFiletype> OpenFiletype(const Ref<IyURL>& URL, String* Failure = nullptr) {
  try {
    return RedirectorInstance()->OpenAsFiletype(URL);
  } catch (const CyXYZ30StoppedException&) {
    throw;
  } catch (const std::exception& E) {
    // Failure is written only when an exception was caught; otherwise the caller's string stays as
    // it was.
    if (Failure) *Failure = UTF8ToCharLenient(E.what());
    return nullptr;
  }
}

bool IsStaticDeclaration(const Ref<IXMLDOMElement>& E) {
  // A shadow attribute counts by its presence alone, because its value is a template that is not
  // evaluated here.
  if (E->getAttributeNode(u"_static")) return true;
  Ref<IXMLDOMAttribute> A = E->getAttributeNode(u"static");
  if (!A) return false;
  const String V = A->Get_text();
  return V == u"yes" || V == u"true" || V == u"1";
}

String FirstCharToUpper(String S) {
  // Only ASCII letters change: "stylesheet" becomes "Stylesheet", and an empty string passes
  // through.
  if (!S.empty() && S[0] >= u'a' && S[0] <= u'z') S[0] = static_cast<Char>(S[0] - u'a' + u'A');
  return S;
}

}  // namespace

void CyXSLTExpertInFile::CollectFromTree(TyXSLTNameKind Kind, const Ref<IXMLDOMNode>& Root, const Ref<IyURL>& URL,
                                         const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                                         const Ref<IyXSLTElements>& XSLTElements) {
  if (!Root) return;
  Ref<IXMLDOMNode> Element = Root;
  // A document is entered through its root element; an element passed in is taken as the root
  // itself.
  if (Ref<IXMLDOMDocument> D = Query<IXMLDOMDocument>(Root)) Element = D->Get_documentElement();
  if (!Element || Element->Get_namespaceURI() != XSLTNamespace) return;
  const TyKindRecord& R = RecordOf(Kind);
  for (Ref<IXMLDOMNode> C = Element->Get_firstChild(); C; C = C->Get_nextSibling()) {
    if (C->Get_nodeType() != NODE_ELEMENT || C->Get_namespaceURI() != XSLTNamespace) continue;
    const String LocalName = C->Get_baseName();
    // For Variable both param and variable pass, by the first and the second name. For Parameter
    // the second name is empty, so a variable element is skipped.
    if (LocalName != R.LocalName1 && (R.LocalName2.empty() || LocalName != R.LocalName2)) continue;
    Ref<IXMLDOMElement> E = QueryOrRaise<IXMLDOMElement>(C);
    // A declaration without the key attribute has nothing to list: a template with only a match
    // attribute is skipped when names are collected.
    if (!E->getAttributeNode(R.ID)) continue;
    if (R.MustBeStatic && !IsStaticDeclaration(E)) continue;
    String Annotation;
    // The root's local name goes into the text: a param under package gets "Package parameter
    // reference."
    if (LocalName == u"param") Annotation = FirstCharToUpper(Element->Get_baseName()) + u" parameter reference.";
    else if (LocalName == u"variable") Annotation = u"Variable reference.";
    Ref<IyXSLTElement> Record = New<CyXSLTElement>(R.ID, E, nullptr, URL, XMLPrefixMappings, Annotation);
    if (!Record->getName().empty()) XSLTElements->Insert(Record);
  }
}

void CyXSLTExpertInFile::Collect(TyXSLTNameKind Kind, const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElements) {
  // Held for the whole collection, so calls on one object run one after another. The mutex is not
  // recursive; nothing below may call Collect on the same object.
  std::lock_guard Guard(_CriticalSection);
  Ref<IyFiletype> F = OpenFiletype(URL);
  if (!IsXSLTStylesheetFiletype(F)) return;
  Ref<IyXMLFootprintAsXSLTStylesheet> View = F->getAsXMLAsXSLTStylesheet();
  if (!View) return;
  // Nil means the kind was not collected yet. A cached set without records still counts as a hit
  // and saves the parse.
  if (Ref<IyXSLTElements> C = Cached(View, Kind)) {
    XSLTElements->Insert(C);
    return;
  }
  Ref<IyXMLInputData> Input;
  try {
    Input = RedirectorInstance()->OpenAsXMLInputData(URL);
  } catch (const CyXYZ30StoppedException&) {
    throw;
  } catch (const std::exception&) {
    return;
  }
  Ref<IyXMLErrs> Errs;
  Ref<IXMLDOMNode> Tree = New<CyMS6XOMProcessor>()->OpenXMLInputTree(Input, Errs);
  // Leaving here, or after a failed open above, caches nothing, so a later call tries the file
  // again.
  if (!Tree) return;
  Ref<IyXMLFootprint> Footprint = F->getAsXML();
  // Collected into a set of its own, because the caller's set may already hold names of other
  // modules, which must not enter this file's cache.
  Ref<IyXSLTElements> Found = New<CyXSLTElements>();
  CollectFromTree(Kind, Tree, F->getURL() ? F->getURL() : URL, Footprint ? Footprint->getXMLPrefixMappings() : nullptr,
                  Found);
  XSLTElements->Insert(Found);
  if (F->getIsStatic()) Cache(View, Kind, Found);
}

// ------------------------------------------------------------ the walk
void CyXSLTStylesheetCollector::Collect(const Ref<IyURL>& URL) {
  std::vector<String> Visited;
  Collect(URL, Visited);
}

void CyXSLTStylesheetCollector::Collect(const Ref<IyURL>& URL, std::vector<String>& Visited) {
  std::vector<String> Path;
  // The path starts empty for each walk, while Visited may carry modules over from earlier ones; a
  // start module already in it ends the walk at once, without an error.
  Step(URL, 0, Visited, Path, String());
}

void CyXSLTStylesheetCollector::Report(StringView URL, StringView Reason) {
  _XMLErrs->InsertAtEnd(New<CyXMLErr>(URL, Reason, errError));
}

// Visits one module and then, recursively, those it refers to. From is the text of the referring
// module's URL, empty at depth 0, and errors are reported against it.
void CyXSLTStylesheetCollector::Step(const Ref<IyURL>& URL, Integer Depth, std::vector<String>& Visited,
                                     std::vector<String>& Path, const String& From) {
  String Failure;
  Ref<IyFiletype> F = OpenFiletype(URL, &Failure);
  if (!F) {
    // A start file that cannot be read or is no stylesheet is passed over silently; only
    // references from another module give an error.
    if (Depth > 0) Report(From, FormatText(u"Cannot read the stylesheet module %s: %s", {URL->getToStr(), Failure}));
    return;
  }
  if (!IsXSLTStylesheetFiletype(F)) {
    if (Depth > 0) Report(From, FormatText(u"%s is not an XSLT stylesheet.", {URL->getToStr()}));
    return;
  }
  // The file type's own URL is preferred, so that different references to one file are recognised
  // as the same module in Path and Visited.
  Ref<IyURL> ModuleURL = F->getURL() ? F->getURL() : URL;
  const String Text = ModuleURL->getToStr();
  // This test must come before the one on Visited, which holds every module on the path too and
  // would end a cycle silently. If A includes B and B includes A, the path is A, B when A is met
  // again, and the error goes to B.
  if (std::find(Path.begin(), Path.end(), Text) != Path.end()) {
    Report(From, FormatText(u"The stylesheet module %s imports or includes itself through %s.", {Text, From}));
    return;
  }
  // Met before but not on the current path, as when two modules include the same third one: no
  // error, and no second report to the listener.
  if (std::find(Visited.begin(), Visited.end(), Text) != Visited.end()) return;
  Visited.push_back(Text);
  Ref<IyXMLFootprint> Footprint = F->getAsXML();
  Ref<IyXMLFootprintAsXSLTStylesheet> View = F->getAsXMLAsXSLTStylesheet();
  // The listener hears of the importing module first, so with a names listener its declarations
  // are in the set before those of the modules it imports.
  _Listener->Collect(ModuleURL, Depth, View);
  if (!View) return;
  Path.push_back(Text);
  for (Ref<IyFastStringDictionary> HRefs : {View->getImportHRefs(), View->getIncludeHRefs()}) {
    if (!HRefs) continue;
    // The values are used as they stand; nothing is resolved against ModuleURL here.
    for (Integer I = 0; I < HRefs->getCount(); ++I)
      Step(New<CyURL>(HRefs->getValues(I)), Depth + 1, Visited, Path, Text);
  }
  // Removes this module once its references are done, so that a sibling branch may meet it without
  // being taken for a cycle.
  Path.pop_back();
}

void CyXSLTStylesheetCollectorURLListener::Collect(const Ref<IyURL>& URL, Integer Depth,
                                                   const Ref<IyXMLFootprintAsXSLTStylesheet>&) {
  // Once a depth is stored, later matches leave it alone. The pointer refers to the caller's
  // variable, which must outlive the listener.
  if (*_DepthP < 0 && URL->CompareToObject(_URL) == 0) *_DepthP = Depth;
}

// ------------------------------------------------------------- facade
void CyXSLTExpertInFiles::Walk(TyXSLTNameKind Kind, const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElements) {
  Ref<CyXSLTStylesheetCollector> Walk =
      New<CyXSLTStylesheetCollector>(New<CyXSLTStylesheetCollectorNamesListener>(Kind, XSLTElements));
  Walk->Collect(URL);
  // Replaces the errors of the previous walk. If the walk is stopped by an exception, this is not
  // reached and the earlier errors stay.
  _XMLErrs = Walk->getXMLErrs();
}

void CyXSLTExpertInFiles::CollectAccumulatorClarkNames(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& S) {
  Walk(TyXSLTNameKind::Accumulator, URL, S);
}
void CyXSLTExpertInFiles::CollectAttributeSetClarkNames(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& S) {
  Walk(TyXSLTNameKind::AttributeSet, URL, S);
}
void CyXSLTExpertInFiles::CollectCharacterMapClarkNames(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& S) {
  Walk(TyXSLTNameKind::CharacterMap, URL, S);
}
void CyXSLTExpertInFiles::CollectFunctionClarkNames(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& S,
                                                    bool MustBeStatic) {
  // The flag selects a kind of its own, so the full set and the static-only set are cached
  // separately.
  Walk(MustBeStatic ? TyXSLTNameKind::FunctionMustBeStatic : TyXSLTNameKind::Function, URL, S);
}
void CyXSLTExpertInFiles::CollectOutputClarkNames(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& S) {
  Walk(TyXSLTNameKind::Output, URL, S);
}
void CyXSLTExpertInFiles::CollectParameterClarkNames(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& S) {
  Walk(TyXSLTNameKind::Parameter, URL, S);
}
void CyXSLTExpertInFiles::CollectTemplateClarkModes(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& S) {
  Walk(TyXSLTNameKind::TemplateMode, URL, S);
}
void CyXSLTExpertInFiles::CollectTemplateClarkNames(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& S) {
  Walk(TyXSLTNameKind::TemplateName, URL, S);
}
void CyXSLTExpertInFiles::CollectVariableClarkNames(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& S,
                                                    bool MustBeStatic) {
  Walk(MustBeStatic ? TyXSLTNameKind::VariableMustBeStatic : TyXSLTNameKind::Variable, URL, S);
}
