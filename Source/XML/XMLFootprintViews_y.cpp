/*
 * Each constructor reads its view's fields from the root element, then hands the head iterator and
 * the base URL to the view's later scan. ScanNow runs that scan once through
 * TyXMLFootprintLaterScan::Ensure: it makes the sets, walks the nodes after the root, collects
 * merged URLs and names, and swaps the URL sets for resolved ones before a getter returns. A scan
 * moves the iterator that the footprint's Parse left on the root, so just one view may own the
 * rest of the text. With a null or finished iterator the root fields keep their defaults and the
 * sets are empty.
 */
#include "XML/XMLFootprintViews_y.h"

#include <cstdlib>

#include "System/Utf_y.h"
#include "XML/Resolver_y.h"

namespace {
// Both node types that open an element count and an end tag does not, so an element with separate
// start and end tags is met once.
bool IsElement(const TyNode& N, StringView Namespace, StringView LocalName) {
  return (N.Type_ == ntElement || N.Type_ == ntElementStart) && IsNamespace(N.NamespaceURI, Namespace) &&
         N.Name.LocalName == LocalName;
}

// The value of an attribute in no namespace on the current node; Present
// says whether it is there at all.
String Unprefixed(const Ref<IyXMLIterator>& I, StringView LocalName, bool* Present = nullptr) {
  PyAttribute A = nullptr;
  const bool Found = I->FindAttribute(u"", LocalName, A);
  if (Present) *Present = Found;
  return Found ? A->Value : String();
}

// The merged value of a non-empty attribute, or empty when it is missing or
// cannot be merged.
String MergedAttribute(const Ref<IyURL>& BaseURL, const Ref<IyXMLIterator>& I, StringView LocalName) {
  PyAttribute A = nullptr;
  if (!I->FindAttributeWithValue(u"", LocalName, A)) return String();
  try {
    // The merge raises on a blank value as well as on one it cannot combine. Catching that here
    // drops one bad reference while the walk goes on to the following nodes.
    return CyXMLFootprint::MergeURLLooseWith(BaseURL, A->Value);
  } catch (const std::exception&) {
    return String();
  }
}

void AddMerged(const Ref<IyURL>& BaseURL, const Ref<IyXMLIterator>& I, StringView LocalName,
               const Ref<IyFastStringDictionary>& To) {
  String URL = MergedAttribute(BaseURL, I, LocalName);
  if (!URL.empty()) To->Insert(URL);
}

// Every URL through the resolver with an empty namespace, into a new set.
Ref<IyFastStringDictionary> Resolved(const Ref<IyFastStringDictionary>& URLs) {
  // The answers go into a second set, so the one being walked by index does not change meanwhile.
  // An empty answer keeps the merged URL.
  Ref<IyFastStringDictionary> R = New<CyFastStringDictionary>();
  for (Integer K = 0; K < URLs->getCount(); ++K) {
    const String URL = URLs->getValues(K);
    String Answer = ResolverInstance()->ResolveNamespaceURLToURL(u"", URL);
    R->Insert(Answer.empty() ? URL : Answer);
  }
  return R;
}

// Walks the rest of the bounded text; Visit answers false to stop.
template <class F>
void ScanOn(const Ref<IyXMLIterator>& I, F&& Visit) {
  for (I->Next(); !I->IsDone(); I->Next())
    if (!Visit(*I->CurrentNode())) return;
}

// The views' sets are made when first asked for (each getter scans first):
// most detections never ask, and an empty set costs an allocation each.
void Made(Ref<IyFastStringDictionary>& Set) {
  if (!Set) Set = New<CyFastStringDictionary>();
}

// The iterator for the walk past the root: none in root-only mode, for an
// empty view or an iterator at its end.
Ref<IyXMLIterator> RestOf(const Ref<IyXMLIterator>& I, TyXMLFootprintOptionsType Options) {
  return Options != foRootOnly && I && !I->IsDone() ? I : nullptr;
}

// The later scan of a language whose footprint past the root is one set of
// referenced files (the href of HRefElement, merged and resolved) and one
// of variable names (the name of VariableElement), both in Namespace.
void ScanHRefsAndVariables(TyXMLFootprintLaterScan& Later, StringView Namespace, StringView HRefElement,
                           Ref<IyFastStringDictionary>& HRefs, StringView VariableElement,
                           Ref<IyFastStringDictionary>& VariableNames) {
  Later.Ensure(
      [&] {
        Made(HRefs);
        Made(VariableNames);
      },
      [&](const Ref<IyXMLIterator>& I, const Ref<IyURL>& Base) {
        ScanOn(I, [&](const TyNode& N) {
          if (IsElement(N, Namespace, HRefElement)) AddMerged(Base, I, u"href", HRefs);
          else if (IsElement(N, Namespace, VariableElement)) {
            PyAttribute A = nullptr;
            if (I->FindAttributeWithValue(u"", u"name", A)) VariableNames->Insert(A->Value);
          }
          return true;
        });
        // Resolving inside the once means that a getter returns resolved URLs only: the field
        // points at the new set before Ensure lets a waiting thread go on.
        HRefs = Resolved(HRefs);
      });
}
}  // namespace

// ns is taken from a grammar root only; a schema whose root is another pattern, such as element,
// keeps _NS empty. F is asked for its URL and not stored, and the early return is what allows a
// null F together with a null I.
CyXMLFootprintAsRelaxNGSchema::CyXMLFootprintAsRelaxNGSchema(IyXMLFootprint* F, TyXMLFootprintOptionsType Options,
                                                             const Ref<IyXMLIterator>& I) {
  if (!I || I->IsDone()) return;
  bool HasNS = false;
  if (I->CurrentNode()->Name.LocalName == u"grammar") {
    String NS = Unprefixed(I, u"ns", &HasNS);
    if (HasNS) _NS = NS;
  }
  _Later.Set(F->getURL(), RestOf(I, Options));
}

void CyXMLFootprintAsRelaxNGSchema::ScanNow() {
  _Later.Ensure(
      [this] {
        Made(_ExternalRefHRefs);
        Made(_IncludeHRefs);
      },
      [this](const Ref<IyXMLIterator>& I, const Ref<IyURL>& Base) {
        ScanOn(I, [&](const TyNode& N) {
          if (IsElement(N, NamespaceRelaxNG, u"externalRef")) AddMerged(Base, I, u"href", _ExternalRefHRefs);
          else if (IsElement(N, NamespaceRelaxNG, u"include")) AddMerged(Base, I, u"href", _IncludeHRefs);
          return true;
        });
        _ExternalRefHRefs = Resolved(_ExternalRefHRefs);
        _IncludeHRefs = Resolved(_IncludeHRefs);
      });
}

CyXMLFootprintAsSchematronSchema::CyXMLFootprintAsSchematronSchema(IyXMLFootprint* F, TyXMLFootprintOptionsType Options,
                                                                   const Ref<IyXMLIterator>& I) {
  if (!I || I->IsDone()) return;
  if (I->CurrentNode()->Name.LocalName == u"schema") {
    _QueryBinding = Unprefixed(I, u"queryBinding");
    _SchematronEdition = Unprefixed(I, u"schematronEdition");
  }
  bool HasAbstract = false;
  // abstract is looked up on whatever root the document has, not just on schema. Blanks around the
  // value are cut before the comparison: " true " gives B = 1 and E = 4, so substr(1, 4) is
  // "true". A blank value has B at npos and stays false without reaching substr.
  String Abstract = Unprefixed(I, u"abstract", &HasAbstract);
  if (HasAbstract) {
    const size_t B = Abstract.find_first_not_of(u" \t\r\n"), E = Abstract.find_last_not_of(u" \t\r\n");
    _Abstract = B != String::npos && Abstract.substr(B, E - B + 1) == u"true";
  }
  _Later.Set(F->getURL(), RestOf(I, Options));
}

void CyXMLFootprintAsSchematronSchema::ScanNow() {
  ScanHRefsAndVariables(_Later, NamespaceSchematron, u"include", _IncludeHRefs, u"let", _VariableNames);
}

CyXMLFootprintAsXMLSchema::CyXMLFootprintAsXMLSchema(IyXMLFootprint* F, TyXMLFootprintOptionsType Options,
                                                     const Ref<IyXMLIterator>& I) {
  if (!I || I->IsDone()) return;
  if (I->CurrentNode()->Name.LocalName == u"schema") {
    PyAttribute A = nullptr;
    if (I->FindAttribute(NamespaceXMLSchemaVersioning, u"minVersion", A)) {
      // strtod stops at the first character it cannot use, and End must then stand on the closing
      // zero. "1.1" gives 1.1; "1.1x" leaves End on the x and an empty value leaves it at the
      // start, and both give 1.0. Text has to be a named string because End points into it.
      const std::string Text = CharToUTF8Lenient(A->Value);
      char* End = nullptr;
      const double V = std::strtod(Text.c_str(), &End);
      _MinVersion = (End && End != Text.c_str() && *End == 0) ? V : 1.0;
    }
    bool Has = false;
    String TNS = Unprefixed(I, u"targetNamespace", &Has);
    if (Has) {
      // Whitespace is removed at both ends, then each line end or tab inside becomes one space. In
      // "a\r\nb" the loop meets the CR at K = 1, steps on to the LF at K = 2 and appends a single
      // space, giving "a b".
      const size_t B = TNS.find_first_not_of(u" \t\r\n"), E = TNS.find_last_not_of(u" \t\r\n");
      TNS = B == String::npos ? String() : TNS.substr(B, E - B + 1);
      String R;
      for (size_t K = 0; K < TNS.size(); ++K) {
        if (TNS[K] == u'\r' && K + 1 < TNS.size() && TNS[K + 1] == u'\n') ++K;
        const Char C = TNS[K];
        R.push_back(C == u'\r' || C == u'\n' || C == u'\t' ? u' ' : C);
      }
      _TargetNamespaceURI = R;
    }
    _Version = Unprefixed(I, u"version");
  }
  _Later.Set(F->getURL(), RestOf(I, Options));
}

void CyXMLFootprintAsXMLSchema::ScanNow() {
  _Later.Ensure(
      [this] {
        if (!_ImportSchemaLocations) _ImportSchemaLocations = New<CyFastStringAssoc>();
        Made(_IncludeSchemaLocations);
        Made(_RedefineSchemaLocations);
      },
      [this](const Ref<IyXMLIterator>& I, const Ref<IyURL>& Base) {
        ScanOn(I, [&](const TyNode& N) {
          if (IsElement(N, NamespaceXMLSchema, u"import")) {
            String URL = MergedAttribute(Base, I, u"schemaLocation");
            if (!URL.empty()) _ImportSchemaLocations->setValuesByID(Unprefixed(I, u"namespace"), URL);
          } else if (IsElement(N, NamespaceXMLSchema, u"include")) {
            AddMerged(Base, I, u"schemaLocation", _IncludeSchemaLocations);
          } else if (IsElement(N, NamespaceXMLSchema, u"redefine")) {
            AddMerged(Base, I, u"schemaLocation", _RedefineSchemaLocations);
          }
          return true;
        });
        // Imports are resolved with their own namespace, while the other locations go to the
        // resolver with an empty one; that is why they cannot pass through Resolved.
        Ref<IyFastStringAssoc> Imports = New<CyFastStringAssoc>();
        for (Integer K = 0; K < _ImportSchemaLocations->getCount(); ++K) {
          const String NS = _ImportSchemaLocations->getIDs(K), URL = _ImportSchemaLocations->getValuesByIndex(K);
          String Answer = ResolverInstance()->ResolveNamespaceURLToURL(NS, URL);
          Imports->setValuesByID(NS, Answer.empty() ? URL : Answer);
        }
        _ImportSchemaLocations = Imports;
        _IncludeSchemaLocations = Resolved(_IncludeSchemaLocations);
        _RedefineSchemaLocations = Resolved(_RedefineSchemaLocations);
      });
}

CyXMLFootprintAsXProcScript::CyXMLFootprintAsXProcScript(IyXMLFootprint* F, TyXMLFootprintOptionsType Options,
                                                         const Ref<IyXMLIterator>& I) {
  if (!I || I->IsDone()) return;
  const String& Root = I->CurrentNode()->Name.LocalName;
  bool Has = false;
  // With a root other than these two the version stays empty, and getVersionForced then answers
  // 1.0.
  if (Root == u"declare-step" || Root == u"library") {
    String V = Unprefixed(I, u"version", &Has);
    if (Has) _Version = V;
  }
  _Later.Set(F->getURL(), RestOf(I, Options));
}

void CyXMLFootprintAsXProcScript::ScanNow() {
  ScanHRefsAndVariables(_Later, NamespaceXProc, u"import", _ImportHRefs, u"variable", _VariableNames);
}

CyXMLFootprintAsXSLTStylesheet::CyXMLFootprintAsXSLTStylesheet(IyXMLFootprint* F, TyXMLFootprintOptionsType,
                                                               const Ref<IyXMLIterator>& I) {
  const Ref<IyXMLPrefixMappings> Mappings = F ? F->getXMLPrefixMappings() : nullptr;
  // The mappings are cloned because the default namespace is changed next and the footprint's own
  // must keep theirs. In XPath an unprefixed element name does not take the document's default
  // namespace, so the empty prefix starts out bound to nothing and is set below only by
  // xpath-default-namespace.
  _XMLPrefixMappingsWithXPathDefaultNamespace = Mappings ? Mappings->Clone() : New<CyXMLPrefixMappings>();
  _XMLPrefixMappingsWithXPathDefaultNamespace->setNamespaceURIByPrefix(u"", u"");
  if (!I || I->IsDone()) return;
  Mappings->setNamespaceURIByPrefix(u"xmlns", u"http://www.w3.org/2000/xmlns/");
  // A root outside the XSLT namespace gets a stylesheet view when it carries an XSLT version
  // attribute, for instance html with xsl:version. Its plain version attribute belongs to another
  // vocabulary and is not taken as the stylesheet's.
  if (IsNamespace(I->CurrentNode()->NamespaceURI, NamespaceXSLT)) {
    _Version = Unprefixed(I, u"version");
    bool Has = false;
    String XPathDefault = Unprefixed(I, u"xpath-default-namespace", &Has);
    if (Has) {
      _XPathDefaultNamespaceURI = XPathDefault;
      _XMLPrefixMappingsWithXPathDefaultNamespace->setNamespaceURIByPrefix(u"", XPathDefault);
    }
  }
  // Stylesheets are read past the root in both modes.
  _Later.Set(F->getURL(), I);
}

void CyXMLFootprintAsXSLTStylesheet::ScanNow() {
  _Later.Ensure(
      [this] {
        Made(_ImportHRefs);
        Made(_ImportSchemaSchemaLocations);
        Made(_IncludeHRefs);
      },
      [this](const Ref<IyXMLIterator>& I, const Ref<IyURL>& Base) {
        ScanOn(I, [&](const TyNode& N) {
          if (!IsNamespace(N.NamespaceURI, NamespaceXSLT) || (N.Type_ != ntElement && N.Type_ != ntElementStart))
            return true;
          const String& L = N.Name.LocalName;
          // The walk ends at the first function or template, so template bodies are not read;
          // declarations after that point are not collected.
          if (L == u"function" || L == u"template") return false;
          if (L == u"import") AddMerged(Base, I, u"href", _ImportHRefs);
          else if (L == u"import-schema") AddMerged(Base, I, u"schema-location", _ImportSchemaSchemaLocations);
          else if (L == u"include") AddMerged(Base, I, u"href", _IncludeHRefs);
          else if (L == u"output") {
            const struct {
              StringView Name;
              String* Field;
            } Outputs[] = {{u"doctype-public", &_OutputDoctypePublic},
                           {u"doctype-system", &_OutputDoctypeSystem},
                           {u"encoding", &_OutputEncoding},
                           {u"html-version", &_OutputHTMLVersion},
                           {u"method", &_OutputMethod},
                           {u"version", &_OutputVersion}};
            // Several outputs fold into one set of fields: a later non-empty value replaces an
            // earlier one, and an absent or empty attribute changes nothing. An output with
            // method="xml" followed by one with just an encoding leaves both values set.
            for (const auto& O : Outputs) {
              bool Has = false;
              String V = Unprefixed(I, O.Name, &Has);
              if (Has && !V.empty()) *O.Field = V;  // past the root only values count
            }
          }
          return true;
        });
        _ImportHRefs = Resolved(_ImportHRefs);
        _ImportSchemaSchemaLocations = Resolved(_ImportSchemaSchemaLocations);
        _IncludeHRefs = Resolved(_IncludeHRefs);
      });
}
