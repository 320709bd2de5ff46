/*
 * Collects the definitions an XSLT stylesheet can refer to and finds where they are declared. The
 * Clark-name collectors start from the stylesheet of the URL's scenario, or from the URL itself,
 * and leave the reading of files to CyXSLTExpertInFiles; variables are then overlaid with the
 * scenario's parameter values and the local declarations before the caret. The QName collectors
 * run the Clark-name ones first and rewrite the result with the prefixes of the document at the
 * URL. CyXSLTStylesheetScope answers single lookups by collecting a whole set and searching it,
 * and nothing is kept between calls.
 */
#include "Completion/XSLTExpert_y.h"

#include <cwctype>
#include <map>
#include <vector>

#include "System/Exceptions_y.h"
#include "XML/MSXMLDOMRoutines_y.h"
#include "XMLProcessor/MSSAX_xT.h"
#include "XMLProcessor/Redirector_y.h"
#include "XMLProcessor/TransformationScenarios_y.h"
#include "XMLProcessor/XSLTExperts_y.h"

namespace {

// Inserts every definition of From into To (a name To holds stays).
void XSLTExpertMerge(const Ref<IyXSLTElements>& From, const Ref<IyXSLTElements>& To) {
  // An item already in To wins, so what the caller put there before the call is not replaced by a
  // definition of the same name.
  for (Integer I = 0; I < From->getCount(); ++I)
    if (!To->Find(From->getItems(I))) To->Insert(From->getItems(I));
}

}  // namespace

// Chooses the stylesheet at which collecting begins. With a scenario that is the scenario's
// stylesheet, so that a module also sees what is defined outside it; without one it is the given
// document.
Ref<IyURL> CyXSLTExpert::Start(const Ref<IyURL>& URL) {
  if (const Ref<IyXSLTScenario> Scenario = FindXSLTScenario(URL)) return New<CyURL>(StringView(Scenario->getXSLTURL()));
  return URL;
}

// The collectors that need neither a caret position nor the static switch share this body: collect
// into a fresh set, then merge, so that the caller's own items keep their precedence.
#define TX_XSLT_EXPERT_SIMPLE(Operation)                                                         \
  void CyXSLTExpert::Operation(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElements) { \
    const Ref<IyXSLTElements> Found = New<CyXSLTElements>();                                     \
    New<CyXSLTExpertInFiles>()->Operation(Start(URL), Found);                                    \
    XSLTExpertMerge(Found, XSLTElements);                                                        \
  }
TX_XSLT_EXPERT_SIMPLE(CollectAccumulatorClarkNames)
TX_XSLT_EXPERT_SIMPLE(CollectAttributeSetClarkNames)
TX_XSLT_EXPERT_SIMPLE(CollectCharacterMapClarkNames)
TX_XSLT_EXPERT_SIMPLE(CollectOutputClarkNames)
TX_XSLT_EXPERT_SIMPLE(CollectTemplateClarkModes)
TX_XSLT_EXPERT_SIMPLE(CollectTemplateClarkNames)
#undef TX_XSLT_EXPERT_SIMPLE

void CyXSLTExpert::CollectFunctionClarkNames(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElements,
                                             bool MustBeStatic) {
  // The same steps as in the macro above, written out because the static switch has to be passed
  // on.
  const Ref<IyXSLTElements> Found = New<CyXSLTElements>();
  New<CyXSLTExpertInFiles>()->CollectFunctionClarkNames(Start(URL), Found, MustBeStatic);
  XSLTExpertMerge(Found, XSLTElements);
}

void CyXSLTExpert::CollectVariableClarkNames(const Ref<IyURL>& URL, Integer Line, Integer Linepos,
                                             const Ref<IyXSLTElements>& XSLTElements, bool MustBeStatic) {
  // The scenario's parameter values, as definitions of name and select.
  const Ref<IyXSLTScenario> Scenario = FindXSLTScenario(URL);
  // Start is not used here because the scenario itself is needed below for its parameters.
  const Ref<IyURL> StartURL = Scenario ? New<CyURL>(StringView(Scenario->getXSLTURL())) : URL;
  const Ref<IyXSLTElements> Values = New<CyXSLTElements>();
  if (Scenario) {
    const Ref<IyXSLTParameters> Parameters = New<CyXSLTParameters>(StringView(Scenario->getParameters()));
    for (Integer I = 0; I < Parameters->getCount(); ++I) {
      const Ref<IyXSLTElement> Value =
          New<CyXSLTElementFixed>(std::vector<String>{u"name", u"select"},
                                  std::vector<String>{Parameters->getClarkNames(I), Parameters->getValues(I)}, u"");
      // Of two parameters with the same name the first one stays.
      if (!Values->Find(Value)) Values->Insert(Value);
    }
  }
  const Ref<IyXSLTElements> Found = New<CyXSLTElements>();
  New<CyXSLTExpertInFiles>()->CollectVariableClarkNames(StartURL, Found, MustBeStatic);
  XSLTExpertMerge(Found, XSLTElements);
  // A scenario value takes the place of the declaration's select; the
  // declaration's type, annotation and document stay, so that a link still
  // reaches it. A value for an undeclared name stands alone, except where
  // only static names count: the scenario cannot make a parameter static.
  for (Integer I = 0; I < Values->getCount(); ++I) {
    // A declaration year with as="xs:integer" and select="2020" and a scenario value 2024 give one
    // item: year, xs:integer, 2024, still at the declaration's line and URL.
    const Ref<IyXSLTElement> Value = Values->getItems(I);
    const Ref<IyXSLTElement> Held = Find(XSLTElements, Value->getName());
    if (!Held) {
      if (!MustBeStatic) XSLTElements->Insert(Value);
      continue;
    }
    const Ref<IyXSLTElement> Merged = New<CyXSLTElementFixed>(
        Held->getLine(), Held->getLinepos(), Held->getURL(), std::vector<String>{u"name", u"as", u"select"},
        std::vector<String>{Held->getName(), Held->getValues(u"as"), Value->getValueSelectOrShadowSelect()},
        Held->getAnnotation());
    // Held and Merged have the same name, and the set is searched by name: the old item has to
    // leave before the new one enters, or the name would stand there twice.
    XSLTElements->Remove(Held);
    XSLTElements->Insert(Merged);
  }
  // Local declarations hide global ones of the same name; none is static.
  if (MustBeStatic || Line < 1) return;
  // Gathered apart, so that a document that cannot be read leaves the global variables collected
  // so far untouched.
  const Ref<IyXSLTElements> Local = New<CyXSLTElements>();
  try {
    // Takes URL and not StartURL: Line and Linepos are a place in the edited document, whichever
    // stylesheet the scenario starts with.
    CollectLocalVariableClarkNames(URL, Line, Linepos, Local);
  } catch (const Exception&) {
    return;
  }
  for (Integer I = 0; I < Local->getCount(); ++I) {
    // The local item serves as the key for removing the global one of its name; a scenario value
    // given to that global goes with it.
    XSLTElements->Remove(Local->getItems(I));
    XSLTElements->Insert(Local->getItems(I));
  }
}

// Collects under Clark names first, because these mean the same in every module, and turns them
// into prefixed names last. URL serves twice: it leads to the stylesheet to collect from, and its
// own prefixes shape the resulting names.
#define TX_XSLT_EXPERT_QNAMES(Operation, ClarkOperation)                                         \
  void CyXSLTExpert::Operation(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElements) { \
    const Ref<IyXSLTElements> Clark = New<CyXSLTElements>();                                     \
    ClarkOperation(URL, Clark);                                                                  \
    ConvertClarkNamesToQNames(URL, Clark, XSLTElements);                                         \
  }
TX_XSLT_EXPERT_QNAMES(CollectAccumulatorQNames, CollectAccumulatorClarkNames)
TX_XSLT_EXPERT_QNAMES(CollectAttributeSetQNames, CollectAttributeSetClarkNames)
TX_XSLT_EXPERT_QNAMES(CollectCharacterMapQNames, CollectCharacterMapClarkNames)
TX_XSLT_EXPERT_QNAMES(CollectOutputQNames, CollectOutputClarkNames)
TX_XSLT_EXPERT_QNAMES(CollectTemplateQModes, CollectTemplateClarkModes)
TX_XSLT_EXPERT_QNAMES(CollectTemplateQNames, CollectTemplateClarkNames)
#undef TX_XSLT_EXPERT_QNAMES

void CyXSLTExpert::CollectFunctionQNames(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElements,
                                         bool MustBeStatic) {
  const Ref<IyXSLTElements> Clark = New<CyXSLTElements>();
  CollectFunctionClarkNames(URL, Clark, MustBeStatic);
  ConvertClarkNamesToQNames(URL, Clark, XSLTElements);
}

// Overlaying scenario values and local declarations is done under Clark names, so two prefixes for
// one namespace cannot split a variable in two. The conversion must therefore come after it.
void CyXSLTExpert::CollectVariableQNames(const Ref<IyURL>& URL, Integer Line, Integer Linepos,
                                         const Ref<IyXSLTElements>& XSLTElements, bool MustBeStatic) {
  const Ref<IyXSLTElements> Clark = New<CyXSLTElements>();
  CollectVariableClarkNames(URL, Line, Linepos, Clark, MustBeStatic);
  ConvertClarkNamesToQNames(URL, Clark, XSLTElements);
}

// Writes each Clark name as it can be typed in the document at URL. If that document cannot be
// opened or is not an XSLT stylesheet, nothing is inserted. The items given are not altered: new
// ones are made, with name, as and select as their attributes and the old place and annotation.
void CyXSLTExpert::ConvertClarkNamesToQNames(const Ref<IyURL>& URL,
                                             const Ref<IyXSLTElements>& XSLTElementsWithClarkNames,
                                             const Ref<IyXSLTElements>& XSLTElementsWithQNames) {
  Ref<IyFiletype> Filetype;
  try {
    Filetype = RedirectorInstance()->OpenAsFiletype(URL);
  } catch (const Exception&) {
    return;
  }
  if (!Filetype || Filetype->getID() != idXML || Filetype->getIDNamespace() != idnXSLTStylesheet) return;
  const Ref<IyXMLFootprint> Footprint = Filetype->getAsXML();
  const Ref<IyXMLPrefixMappings> Mappings = Footprint ? Footprint->getXMLPrefixMappings() : nullptr;
  for (Integer I = 0; I < XSLTElementsWithClarkNames->getCount(); ++I) {
    const Ref<IyXSLTElement> E = XSLTElementsWithClarkNames->getItems(I);
    const String Name = E->getName();
    const String NamespaceURI = ClarkNameToNamespaceURI(Name);
    const String LocalName = ClarkNameToLocalName(Name);
    // A prefix bound to the namespace; the default namespace does not
    // apply to these names, so it counts as none.
    String Prefix;
    // The loop ends at the first prefix that is not empty. If a namespace is bound both as the
    // default and to f, the default leaves Prefix empty, the search goes on, and f is taken.
    for (Integer M = 0; Mappings && M < Mappings->getCount() && Prefix.empty(); ++M)
      if (Mappings->getNamespaceURIs(M) == NamespaceURI) Prefix = Mappings->getPrefixes(M);
    // With f bound to urn:f, "{urn:f}max" becomes "f:max"; with no prefix for urn:f it becomes
    // "Q{urn:f}max", which XPath accepts without a declaration; a name without a namespace stays
    // "max".
    const String QName = NamespaceURI.empty() ? LocalName
                         : Prefix.empty()     ? u"Q{" + NamespaceURI + u"}" + LocalName
                                              : Prefix + u":" + LocalName;
    const Ref<IyXSLTElement> Q = New<CyXSLTElementFixed>(
        E->getLine(), E->getLinepos(), E->getURL(), std::vector<String>{u"name", u"as", u"select"},
        std::vector<String>{QName, E->getValues(u"as"), E->getValueSelectOrShadowSelect()}, E->getAnnotation());
    if (!XSLTElementsWithQNames->Find(Q)) XSLTElementsWithQNames->Insert(Q);
  }
}

// Reads the document from its start up to the tag at the caret and keeps, for each element still
// open there, the variables and parameters declared among its children so far. What stands inside
// an element already closed is dropped with its level, which is how its declarations go out of
// scope. An error on opening the document is not caught here; CollectVariableClarkNames catches
// it.
void CyXSLTExpert::CollectLocalVariableClarkNames(const Ref<IyURL>& URL, Integer Line, Integer Linepos,
                                                  const Ref<IyXSLTElements>& XSLTElements) {
  constexpr StringView XSLNamespace = u"http://www.w3.org/1999/XSL/Transform";
  struct TyDeclaration {
    String Clark, LocalName, ParentLocalName;
    Integer Line, Linepos;
  };
  // Per open element (root first): its local name and the xsl:variable and
  // xsl:param children seen so far.
  struct TyLevel {
    String LocalName;
    std::vector<TyDeclaration> Children;
  };
  std::vector<TyLevel> Open;
  std::map<String, String> Prefixes;
  bool Reached = false;
  const Ref<IyXMLInputData> Input = RedirectorInstance()->OpenAsXMLInputData(URL);
  const Ref<IxMSSAX> SAX = CreateMSSAX(false, false, false, 0, 0);
  SAX->setOnStartPrefixMapping([&](IxMSSAX*, PChar P, Integer PN, PChar U, Integer UN, bool&) {
    Prefixes.emplace(String(P, size_t(std::max(PN, 0))), String(U, size_t(std::max(UN, 0))));
  });
  SAX->setOnStartElement([&](IxMSSAX* S, PChar U, Integer UN, PChar L, Integer LN, PChar, Integer, IxMSSAXAttributes* A,
                             bool& Quit) {
    const String Local(L, size_t(std::max(LN, 0)));
    // The reader reports a start tag at its ">" (at the "/" of "/>"); the
    // context is the position after the ">": an earlier tag ends before
    // the context's tag begins, at least three characters before that.
    if (S->getLine() > Line || (S->getLine() == Line && S->getChar() >= Linepos - 2)) {
      Reached = true;
      Quit = true;
      return;
    }
    // Open does not yet hold this element, so a size of 1 means a child of the root. Those are
    // global declarations, which come from the other collector; from 2 on they are local.
    if (StringView(U, size_t(std::max(UN, 0))) == XSLNamespace && (Local == u"variable" || Local == u"param") &&
        Open.size() >= 2) {
      String Prefix, Name;
      SplitQNameLoose(A->getValueByName(StringView(), u"name"), Prefix, Name);
      // A name without a prefix is in no namespace, whatever the default namespace is, so the
      // empty prefix is not looked up. A prefix without a known binding leaves the bare local
      // name.
      const auto It = Prefix.empty() ? Prefixes.end() : Prefixes.find(Prefix);
      const String Clark = It == Prefixes.end() || It->second.empty() ? Name : u"{" + It->second + u"}" + Name;
      if (!Name.empty())
        Open.back().Children.push_back(TyDeclaration{Clark, Local, Open.back().LocalName, S->getLine(), S->getChar()});
    }
    // Pushed after the declaration has been filed, so that a variable belongs to its parent's
    // level and stays visible to its following siblings once its own level is popped.
    Open.push_back(TyLevel{Local, {}});
  });
  SAX->setOnEndElement([&](IxMSSAX*, PChar, Integer, PChar, Integer, PChar, Integer, bool&) {
    if (!Open.empty()) Open.pop_back();
  });
  SAX->ParseInputStream(URL->getToStr(), Input->OpenRewindableInputStream());
  // Reading may end, by an error or at the end of the text, before the context is reached. The
  // levels then do not describe the caret's place, and nothing is added.
  if (!Reached) return;
  // The element at the context is the next child of the innermost open
  // element: the declarations before it and before each ancestor below
  // the root's children are in scope, the nearest first.
  for (auto Level = Open.rbegin(); Level != Open.rend(); ++Level)
    for (auto D = Level->Children.rbegin(); D != Level->Children.rend(); ++D) {
      String Annotation = u"Variable reference.";
      if (D->LocalName == u"param") {
        // The parent's name leads the text: a parameter in a template gives "template parameter
        // reference.", and the next step raises the first letter.
        Annotation = D->ParentLocalName + u" parameter reference.";
        if (!Annotation.empty()) Annotation[0] = Char(std::towupper(Annotation[0]));
      }
      const Ref<IyXSLTElement> E = New<CyXSLTElementFixed>(D->Line, D->Linepos, URL, std::vector<String>{u"name"},
                                                           std::vector<String>{D->Clark}, Annotation);
      // Because the walk goes from the nearest declaration outwards, keeping the first of a name
      // gives the shadowing XSLT asks for: an inner x hides an x declared further out.
      if (!XSLTElements->Find(E)) XSLTElements->Insert(E);
    }
}

// Builds an item that has nothing but a name and lets the set compare it with its own, so the name
// must be in the form the set was filled with. Answers null when there is none.
Ref<IyXSLTElement> CyXSLTExpert::Find(const Ref<IyXSLTElements>& XSLTElements, StringView ClarkName) {
  Integer Where = 0;
  const Ref<IyXSLTElement> Probe =
      New<CyXSLTElementFixed>(std::vector<String>{u"name"}, std::vector<String>{String(ClarkName)}, StringView());
  return XSLTElements->Find(Probe, Where) ? XSLTElements->getItems(Where) : nullptr;
}

bool CyXSLTExpert::Locate(const Ref<IyURL>& URL, std::initializer_list<StringView> LocalNames, StringView ClarkName,
                          Integer& Line, Integer& Linepos) {
  return Locate(URL, LocalNames, u"name", ClarkName, Line, Linepos);
}

// Finds the first child of the root that is an XSLT element with one of LocalNames and whose
// KeyAttribute lists ClarkName. Line and Linepos are set to -1 at the start, so after a miss they
// hold no place left over from an earlier call.
bool CyXSLTExpert::Locate(const Ref<IyURL>& URL, std::initializer_list<StringView> LocalNames, StringView KeyAttribute,
                          StringView ClarkName, Integer& Line, Integer& Linepos) {
  Line = Linepos = -1;
  constexpr StringView XSLNamespace = u"http://www.w3.org/1999/XSL/Transform";
  const Ref<IyXMLInputData> Input = RedirectorInstance()->OpenAsXMLInputData(URL);
  const Ref<IxMSSAX> SAX = CreateMSSAX(false, false, false, 0, 0);
  std::map<String, String> Prefixes;
  Integer Depth = 0;
  SAX->setOnStartPrefixMapping([&](IxMSSAX*, PChar P, Integer PN, PChar U, Integer UN, bool&) {
    Prefixes[String(P, size_t(std::max(PN, 0)))] = String(U, size_t(std::max(UN, 0)));
  });
  SAX->setOnStartElement(
      [&](IxMSSAX* S, PChar U, Integer UN, PChar L, Integer LN, PChar, Integer, IxMSSAXAttributes* A, bool& Quit) {
        ++Depth;
        // Only children of the root are looked at, so an element of the same name deeper in the
        // tree is not found. Depth is raised before this test because the end handler lowers it
        // for every element.
        if (Depth != 2 || StringView(U, size_t(std::max(UN, 0))) != XSLNamespace) return;
        const StringView Local(L, size_t(std::max(LN, 0)));
        if (std::find(LocalNames.begin(), LocalNames.end(), Local) == LocalNames.end()) return;
        // The key may list several names (a template's modes).
        const String Value = A->getValueByName(StringView(), KeyAttribute);
        bool Match = false;
        for (size_t I = 0; I < Value.size() && !Match;) {
          size_t End = Value.find_first_of(u" \t\r\n", I);
          if (End == String::npos) End = Value.size();
          if (End > I) {
            String Prefix, Name;
            SplitQNameLoose(StringView(Value).substr(I, End - I), Prefix, Name);
            const auto It = Prefix.empty() ? Prefixes.end() : Prefixes.find(Prefix);
            // Builds the Clark name as the collectors do, since ClarkName is compared letter by
            // letter: with p bound to urn:p, "p:x" is compared as "{urn:p}x".
            Match = (It == Prefixes.end() || It->second.empty() ? Name : u"{" + It->second + u"}" + Name) == ClarkName;
          }
          I = End + 1;
        }
        if (!Match) return;
        // The place is where the reader stands when it reports the start tag, at the tag's end and
        // not at its "<".
        Line = S->getLine();
        Linepos = S->getChar();
        Quit = true;
      });
  SAX->setOnEndElement([&](IxMSSAX*, PChar, Integer, PChar, Integer, PChar, Integer, bool&) { --Depth; });
  SAX->ParseInputStream(URL->getToStr(), Input->OpenRewindableInputStream());
  return Line >= 1;
}

// Collects with the caret's position, so a local declaration or a scenario value is found in place
// of the global one. Variable is written only on success; for a local declaration As and the
// select carry nothing from a global of the same name, because the local item replaced it.
bool CyXSLTStylesheetScope::FindVariable(const Ref<IyURL>& URL, Integer ContextLine, Integer ContextLinepos,
                                         bool MustBeStatic, StringView ClarkName,
                                         TyXPath31StylesheetVariable& Variable) {
  const Ref<IyXSLTElements> Set = New<CyXSLTElements>();
  New<CyXSLTExpert>()->CollectVariableClarkNames(URL, ContextLine, ContextLinepos, Set, MustBeStatic);
  const Ref<IyXSLTElement> Found = CyXSLTExpert::Find(Set, ClarkName);
  if (!Found) return false;
  Variable.As = Found->getValues(u"as");
  Variable.SelectOrShadowSelect = Found->getValueSelectOrShadowSelect();
  Variable.Annotation = Found->getAnnotation();
  return true;
}

// The position is left unnamed because functions, unlike variables, have no local declarations to
// add to the set.
bool CyXSLTStylesheetScope::FindFunction(const Ref<IyURL>& URL, Integer, Integer, bool MustBeStatic,
                                         StringView ClarkName) {
  const Ref<IyXSLTElements> Set = New<CyXSLTElements>();
  New<CyXSLTExpert>()->CollectFunctionClarkNames(URL, Set, MustBeStatic);
  return CyXSLTExpert::Find(Set, ClarkName) != nullptr;
}
