/*
 * Answers the editor's questions about a grammar from a syntax document that a constructor loads
 * and that is only read afterwards. The sections, name indexes and name sets are worked out on
 * first use and kept in the object for later questions. FindElements picks the declarations that
 * can govern a node, and FindElementType leads from a declaration to its type; both throw
 * TxXMLSyntaxException on a miss. A failed load does not escape the constructors: it shows as
 * getIsValid returning false, and Root raises for whoever asks on regardless.
 */
#include "XMLSyntax/XMLSyntax_xT.h"

#include <filesystem>
#include <unordered_set>

#include "IO/FileSystem_y.h"
#include "IO/Folders_y.h"
#include "IO/URL_y.h"
#include "System/ApplicationInfo_y.h"
#include "System/String_y.h"
#include "System/Utf_y.h"
#include "XML/MSXMLCreator_y.h"
#include "XMLSyntax/XMLModel_y.h"
#include "XMLSyntax/XMLSyntaxItemDictionary_y.h"

namespace {

using TyXMLSyntaxNode = Ref<IXMLDOMNode>;

// A text shorter than Prefix is compared whole and so does not match; an empty Prefix matches
// everything.
bool StartsWith(StringView S, StringView Prefix) { return S.substr(0, Prefix.size()) == Prefix; }

// Every node named NodeName under Node, in document order, whose "name" is
// exactly Name (the document's "//NodeName[@name=...]").
void CollectNamed(const TyXMLSyntaxNode& Node, StringView NodeName, StringView Name, TyArrayOfIXMLDOMNode& Out,
                  bool FirstOnly) {
  // Node itself is not tested. Each child is tested before its descendants, which is what gives
  // document order.
  for (TyXMLSyntaxNode Child = Node->Get_firstChild(); Child; Child = Child->Get_nextSibling()) {
    // This check ends the walk over the siblings once a recursive call has found a match; the one
    // below keeps the walk out of the match itself. With FirstOnly, Out must be empty on entry or
    // nothing is searched.
    if (FirstOnly && !Out.empty()) return;
    // A node without the attribute does not match, even when Name is empty.
    if (Child->Get_nodeName() == NodeName && XMLSyntaxNodeHasAttribute(Child, u"name") &&
        XMLSyntaxNodeAttribute(Child, u"name") == Name)
      Out.push_back(Child);
    if (FirstOnly && !Out.empty()) return;
    CollectNamed(Child, NodeName, Name, Out, FirstOnly);
  }
}

// The "name" of every elementRef node under Root: the names some content
// model refers to, gathered in one walk of the syntax (the document's own
// search by tag name, which wraps only the nodes it finds).
void CollectReferencedNames(const Ref<IXMLDOMElement>& Root, std::unordered_set<String>& Out) {
  const Ref<IXMLDOMNodeList> Refs = Root->getElementsByTagName(u"elementRef");
  for (Integer I = 0, N = Refs->Get_length(); I < N; ++I) {
    const TyXMLSyntaxNode Node = Refs->Get_item(I);
    // A reference without a name is skipped, and a name referred to many times is stored once.
    if (XMLSyntaxNodeHasAttribute(Node, u"name")) Out.insert(XMLSyntaxNodeAttribute(Node, u"name"));
  }
}

// The declarations (E) and references (R) of Name in a content model: the
// walk does not enter element or elementRef nodes.
void CollectCandidates(const TyXMLSyntaxNode& Node, StringView Name, TyArrayOfIXMLDOMNode& E, TyArrayOfIXMLDOMNode& R) {
  // Grouping nodes are entered at any depth, but the content of a declaration belongs to another
  // model. If A is declared here and B only inside A's own type, a search for B finds nothing.
  for (TyXMLSyntaxNode Child = Node->Get_firstChild(); Child; Child = Child->Get_nextSibling()) {
    const String NodeName = Child->Get_nodeName();
    if (NodeName == u"element" || NodeName == u"elementRef") {
      if (XMLSyntaxNodeAttribute(Child, u"name") == Name) (NodeName == u"element" ? E : R).push_back(Child);
    } else {
      CollectCandidates(Child, Name, E, R);
    }
  }
}

// Compares node references, not names: two declarations of one name both stay, while a global
// declaration reached through two references is entered once. Nil is entered too, and FindElements
// rejects it at its end.
void AddOnce(TyArrayOfIXMLDOMNode& Result, const TyXMLSyntaxNode& Node) {
  for (const TyXMLSyntaxNode& N : Result)
    if (N == Node) return;
  Result.push_back(Node);
}

// The last-write time of a local file URL's file; false when it cannot be
// read.
bool LastWriteTime(StringView URL, std::filesystem::file_time_type& Time) {
  try {
    const String Path = URLToPathOrURL(URL);
    // Only text that begins with a slash counts as a local path; anything else is refused before
    // the disk is touched.
    if (Path.empty() || Path[0] != u'/') return false;
    std::error_code Error;
    // This overload reports a missing file through Error instead of throwing.
    Time = std::filesystem::last_write_time(std::filesystem::path(CharToUTF8Lenient(Path)), Error);
    return !Error;
  } catch (const Exception&) {
    return false;
  }
}

// The scheme is compared without regard to case, and a bare absolute path counts as well.
// getIsUpToDate uses this to tell a vanished local schema from a web schema after LastWriteTime
// has failed for both.
bool IsFileURL(StringView URL) {
  return StartsWith(yString::ToLower(URL), u"file:") || (!URL.empty() && URL[0] == u'/');
}

}  // namespace

TxXMLSyntax::TxXMLSyntax(StringView SynFileLocalURL) : _SynFileLocalURL(SynFileLocalURL) {
  // No document is created, so getIsValid answers false and Root raises.
  if (_SynFileLocalURL.empty()) return;
  constexpr Integer AssertUserSyntax = 120;
  // Stands before the try block, so that a URL outside the user folder is not swallowed as a mere
  // load failure.
  yAssert(StartsWith(_SynFileLocalURL, UserSyntaxURL()), u"Source\\XMLSyntax\\XMLSyntax_xT", AssertUserSyntax);
  try {
    LoadFrom(FileSystems()->OpenInputStream(New<CyURL>(_SynFileLocalURL, true)));
  } catch (const Exception&) {
    // The document object may already exist when loading raises. Dropping it leaves the same state
    // as the empty syntax.
    _XMLDOMDocument = nullptr;
  }
}

// _SynFileLocalURL stays empty on this path, as a blob has no file behind it.
TxXMLSyntax::TxXMLSyntax(const Ref<IyBlob>& Blob) {
  try {
    LoadFrom(Blob->CreateInputStream());
  } catch (const Exception&) {
    _XMLDOMDocument = nullptr;
  }
}

void TxXMLSyntax::LoadFrom(const Ref<IyInputStream>& In) {
  // Held until this method returns, so it covers both the creation of the document and the load.
  TyXMLSyntaxLoadLock Lock;
  _XMLDOMDocument = GetMSXMLCreator()->CreateXMLDOMDocument(false, false, false, false, true);
  // The result is not examined: a file that is not well-formed leaves a
  // document without a document element, which is not valid.
  _XMLDOMDocument->load(TyDOMVariant(Ref<IyObject>(In)));
}

// A failed load and a document without a document element raise the same error, so callers need
// not tell them apart. getIsValid turns it into false.
Ref<IXMLDOMElement> TxXMLSyntax::Root() {
  if (!_XMLDOMDocument) throw TxXMLSyntaxException(u"No syntax file.");
  const Ref<IXMLDOMElement> Root = _XMLDOMDocument->Get_documentElement();
  if (!Root) throw TxXMLSyntaxException(u"No syntax file.");
  return Root;
}

String TxXMLSyntax::RootAttribute(StringView Name) { return XMLSyntaxNodeAttribute(Root(), Name); }

// Without a namespace the result is empty text, not "{}"; NameSet depends on this to choose its
// filter. The namespace urn:a gives "{urn:a}".
String TxXMLSyntax::getNamespaceWithBrackets() {
  const String Namespace = getNamespace();
  return Namespace.empty() ? String() : u"{" + Namespace + u"}";
}

TyXMLSyntaxNode TxXMLSyntax::Section(TyXMLSyntaxNode& Cache, StringView Name) {
  // Only a section that was found is remembered. A missing one is looked for again at each call,
  // and without a document Root raises.
  if (!Cache) Cache = XMLSyntaxChild(Root(), Name);
  return Cache;
}

TyXMLSyntaxNode TxXMLSyntax::GlobalElement(StringView Name) {
  if (!_GlobalElementsIndexed) {
    // Without an elements section the index stays empty and each name is simply not found. On a
    // repeated name, emplace keeps the first declaration.
    if (const TyXMLSyntaxNode Elements = getGlobalElements())
      for (TyXMLSyntaxNode C = Elements->Get_firstChild(); C; C = C->Get_nextSibling())
        if (C->Get_nodeName() == u"element" && XMLSyntaxNodeHasAttribute(C, u"name"))
          _GlobalElementsByName.emplace(XMLSyntaxNodeAttribute(C, u"name"), C);
    // Set only after the walk: if the section lookup raises, the next call tries again and raises
    // too, instead of reporting that the element does not exist. An empty map could not serve as
    // the mark, since it is also a valid result.
    _GlobalElementsIndexed = true;
  }
  const auto Found = _GlobalElementsByName.find(String(Name));
  return Found == _GlobalElementsByName.end() ? nullptr : Found->second;
}

Ref<IXMLDOMNode> FindGlobalSyntaxType(const Ref<IxXMLSyntax>& Syntax, bool Complex, StringView Name) {
  if (!Syntax) return nullptr;
  // The index belongs to TxXMLSyntax alone; another implementation of the interface has its types
  // section searched by name.
  if (TxXMLSyntax* Loaded = dynamic_cast<TxXMLSyntax*>(Syntax.get())) return Loaded->GlobalType(Complex, Name);
  return XMLSyntaxNamedChild(Syntax->getGlobalTypes(), Complex ? u"complexType" : u"simpleType", Name);
}

TyXMLSyntaxNode TxXMLSyntax::GlobalType(bool Complex, StringView Name) {
  if (!_GlobalTypesIndexed) {
    if (const TyXMLSyntaxNode Types = getGlobalTypes())
      for (TyXMLSyntaxNode C = Types->Get_firstChild(); C; C = C->Get_nextSibling()) {
        const String Kind = C->Get_nodeName();
        // Slot 1 holds the complex types and slot 0 the simple ones, so a complex and a simple
        // type of the same name do not hide each other.
        if ((Kind == u"complexType" || Kind == u"simpleType") && XMLSyntaxNodeHasAttribute(C, u"name"))
          _GlobalTypesByName[Kind == u"complexType"].emplace(XMLSyntaxNodeAttribute(C, u"name"), C);
      }
    _GlobalTypesIndexed = true;
  }
  const auto& Index = _GlobalTypesByName[Complex];
  const auto Found = Index.find(String(Name));
  return Found == Index.end() ? nullptr : Found->second;
}

void TxXMLSyntax::RaiseCannotFind(StringView Name) {
  throw TxXMLSyntaxException(FormatText(u"Cannot find element \"%s\".", {Name}));
}

String TxXMLSyntax::GetQNameOrUniversalName(const Ref<IyXMLPrefixMappings>& PrefixMappings,
                                            const Ref<IxXMLNode>& XMLNode) {
  // With a system ID, names are compared as written, prefix included, and the prefix mappings are
  // not consulted.
  if (!getSystemID().empty()) return XMLNode->getName();
  const String Prefix = XMLNode->getPrefix();
  const String Local = XMLNode->getLocalName();
  // With p mapped to urn:a, the node p:b becomes "{urn:a}b", the form in which declarations of a
  // namespace are named.
  if (!Prefix.empty()) return MakeClarkName(PrefixMappings->getNamespaceURIByPrefix(Prefix), Local);
  // The default namespace applies to unprefixed elements but not to unprefixed attributes, which
  // keep their bare local name.
  if (XMLNode->getType_() == xmlTypeELEMENT) return MakeClarkName(PrefixMappings->getNamespaceURIByPrefix(u""), Local);
  return Local;
}

TyArrayOfIXMLDOMNode TxXMLSyntax::FindElements(const Ref<IyXMLPrefixMappings>& PrefixMappings,
                                               const Ref<IXMLDOMNode>& ParentElementType, const Ref<IxXMLNode>& XMLNode,
                                               const Ref<IxXMLNode>& PrevSibling, bool UsePrevSibling) {
  TyArrayOfIXMLDOMNode Result;
  const String Name = GetQNameOrUniversalName(PrefixMappings, XMLNode);
  if (!ParentElementType) {
    // May add nil; the check at the end turns that into the exception.
    Result.push_back(GlobalElement(Name));
  } else if (ParentElementType->Get_nodeName() == u"complexType") {
    // A complex type without a model declares no child elements, so no name can be found in it.
    const TyXMLSyntaxNode Model = XMLSyntaxChild(ParentElementType, u"model");
    if (!Model) RaiseCannotFind(Name);
    TyArrayOfIXMLDOMNode E, R;
    CollectCandidates(Model, Name, E, R);
    if (E.empty() && R.empty()) RaiseCannotFind(Name);
    // A single candidate is returned without asking the previous sibling, even under
    // UsePrevSibling, so a misplaced node still gets its declaration.
    if (E.size() == 1 && R.empty()) {
      Result.push_back(E[0]);
    } else if (E.empty() && R.size() == 1) {
      Result.push_back(GlobalElement(XMLSyntaxNodeAttribute(R[0], u"name")));
    } else {
      // Several candidates: all of them are the answer unless the previous sibling is to narrow
      // them below.
      for (const TyXMLSyntaxNode& N : E) AddOnce(Result, N);
      for (const TyXMLSyntaxNode& N : R) AddOnce(Result, GlobalElement(XMLSyntaxNodeAttribute(N, u"name")));
      if (UsePrevSibling) {
        const Ref<IyXMLDOMNodeClubByName> S = New<CyXMLDOMNodeClubByName>();
        // The position lists can hold nodes of other names; only those called Name are carried
        // over into S.
        const auto Keep = [&](const Ref<IyXMLDOMNodeClubByName>& L) {
          for (Integer I = 0; I < L->getCount(); ++I)
            if (XMLSyntaxNodeName(L->getItems(I)) == Name) S->Add(L->getItems(I));
        };
        if (PrevSibling) {
          TyArrayOfIXMLDOMNode PE, PR;
          // The previous sibling may itself occur at several places, declared or referenced, so
          // the followers of each are gathered. In a model of a, x, b, x, a previous sibling b
          // leaves the second x.
          CollectCandidates(Model, GetQNameOrUniversalName(PrefixMappings, PrevSibling), PE, PR);
          for (const TyArrayOfIXMLDOMNode* List : {&PE, &PR}) {
            const Ref<IyXMLDOMNodeClubByName> L = New<CyXMLDOMNodeClubByName>();
            for (const TyXMLSyntaxNode& P : *List) CreateXMLModel(P->Get_parentNode())->FollowPos(CreateXMLModel(P), L);
            Keep(L);
          }
        } else {
          const Ref<IyXMLDOMNodeClubByName> L = New<CyXMLDOMNodeClubByName>();
          // Without a previous sibling the node comes first, so only positions that can begin the
          // model qualify.
          CreateXMLModel(Model)->FirstPos(L);
          Keep(L);
        }
        // The broad list is given up here. If no position fits, Result stays empty and the lookup
        // raises.
        Result.clear();
        // S holds nodes of the model itself, so references still have to be resolved to their
        // global declarations.
        for (Integer I = 0; I < S->getCount(); ++I) {
          const TyXMLSyntaxNode N = S->getItems(I);
          const String Kind = N->Get_nodeName();
          if (Kind == u"element") Result.push_back(N);
          else if (Kind == u"elementRef") Result.push_back(GlobalElement(XMLSyntaxNodeName(N)));
        }
      }
    }
  }
  // Also reached with nothing found when the parent is not a complex type, for example a simple
  // type.
  if (Result.empty()) RaiseCannotFind(Name);
  // One reference without a global declaration fails the whole lookup, so callers get a list that
  // is neither empty nor holds nil.
  for (const TyXMLSyntaxNode& N : Result)
    if (!N) RaiseCannotFind(Name);
  return Result;
}

TyXMLSyntaxNode TxXMLSyntax::FindElementWithoutContext(const Ref<IyXMLPrefixMappings>& PrefixMappings,
                                                       const Ref<IxXMLNode>& XMLNode) {
  const String Name = GetQNameOrUniversalName(PrefixMappings, XMLNode);
  TyArrayOfIXMLDOMNode Found;
  // Searches the whole syntax, local declarations inside types included, which the index of global
  // elements does not hold. The first in document order wins.
  CollectNamed(Root(), u"element", Name, Found, true);
  if (Found.empty()) RaiseCannotFind(Name);
  return Found[0];
}

// Returns nil when the syntax does not declare the element, where FindElements would raise.
TyXMLSyntaxNode TxXMLSyntax::FindXSLTTemplateElement() {
  return GlobalElement(u"{http://www.w3.org/1999/XSL/Transform}template");
}

TyXMLSyntaxNode TxXMLSyntax::FindElementType(const TyXMLSyntaxNode& Element) {
  // A named type takes precedence over an inline one, and a name that cannot be resolved raises
  // instead of falling back to the inline type. If a complex and a simple type share the name, the
  // complex one is returned.
  if (XMLSyntaxNodeHasAttribute(Element, u"type")) {
    const String Type = XMLSyntaxNodeAttribute(Element, u"type");
    if (TyXMLSyntaxNode T = GlobalType(true, Type)) return T;
    if (TyXMLSyntaxNode T = GlobalType(false, Type)) return T;
    throw TxXMLSyntaxException(FormatText(u"Element \"%s\" is of type \"%s\", which cannot be found in namespace {%s}.",
                                          {XMLSyntaxNodeName(Element), Type, getNamespace()}));
  }
  if (TyXMLSyntaxNode T = XMLSyntaxChild(Element, u"complexType")) return T;
  if (TyXMLSyntaxNode T = XMLSyntaxChild(Element, u"simpleType")) return T;
  throw TxXMLSyntaxException(
      FormatText(u"Element \"%s\" has no type in namespace {%s}.", {Element->Get_xml(), getNamespace()}));
}

String TxXMLSyntax::GetAttributeAnnotation(const TyXMLSyntaxNode& XMLAttribute, const TyXMLSyntaxNode&) {
  try {
    return XMLSyntaxNodeAttribute(XMLAttribute, u"annotation");
  } catch (const Exception&) {
    return {};
  }
}

String TxXMLSyntax::GetElementAnnotation(const TyXMLSyntaxNode& XMLElement) {
  try {
    TyXMLSyntaxNode Element = XMLElement;
    // A reference is replaced by its global declaration, whose annotation is the one shown.
    if (Element && Element->Get_nodeName() == u"elementRef") Element = GlobalElement(XMLSyntaxNodeName(Element));
    return XMLSyntaxNodeAttribute(Element, u"annotation");
  } catch (const Exception&) {
    return {};
  }
}

String TxXMLSyntax::GetSimpleTypeAnnotation(const TyXMLSyntaxNode& XMLSimpleType) {
  try {
    return XMLSyntaxNodeAttribute(XMLSimpleType, u"annotation");
  } catch (const Exception&) {
    return {};
  }
}

Ref<IyFastStringDictionary> TxXMLSyntax::NameSet(Ref<IyFastStringDictionary>& Cache, const TyXMLSyntaxNode& SectionNode,
                                                 bool PreferredOnly) {
  if (Cache) return Cache;
  Cache = New<CyFastStringDictionary>();
  // The callers pass a nil section for an invalid syntax, so this must come before the walk. The
  // empty set stays cached like any other.
  if (!getIsValid()) return Cache;
  const String NS = getNamespaceWithBrackets();
  // A preferred root is a global element no content model refers to. The
  // referenced names are gathered once: a search of the whole syntax per
  // global element costs seconds on a schema of several hundred elements.
  std::unordered_set<String> Referenced;
  if (PreferredOnly) CollectReferencedNames(Root(), Referenced);
  for (TyXMLSyntaxNode Child = SectionNode->Get_firstChild(); Child; Child = Child->Get_nextSibling()) {
    const String Name = XMLSyntaxNodeName(Child);
    String Key;
    // With the namespace urn:a, "{urn:a}b" gives the key b and "{urn:c}d" is passed over. Without
    // a namespace only names that carry none are taken.
    if (!NS.empty()) {
      if (!StartsWith(Name, NS)) continue;
      Key = Name.substr(NS.size());
    } else {
      if (StartsWith(Name, u"{")) continue;
      Key = Name;
    }
    // Referenced holds full names, so the test uses Name and not the shortened Key.
    if (PreferredOnly && Referenced.count(Name) != 0) continue;
    if (!Cache->Find(Key)) Cache->Insert(Key);
  }
  return Cache;
}

Ref<IyFastStringDictionary> TxXMLSyntax::getAllowedRootElements() {
  // The argument is evaluated before NameSet runs, so the check here keeps getGlobalElements from
  // raising when there is no document.
  return NameSet(_AllowedRootElements, getIsValid() ? getGlobalElements() : nullptr, false);
}
Ref<IyFastStringDictionary> TxXMLSyntax::getPreferredRootElements() {
  return NameSet(_PreferredRootElements, getIsValid() ? getGlobalElements() : nullptr, true);
}
Ref<IyFastStringDictionary> TxXMLSyntax::getGlobalAttributesInTargetNamespace() {
  return NameSet(_GlobalAttributesInTargetNamespace, getIsValid() ? getGlobalAttributes() : nullptr, false);
}
Ref<IyFastStringDictionary> TxXMLSyntax::getGlobalElementsInTargetNamespace() {
  return NameSet(_GlobalElementsInTargetNamespace, getIsValid() ? getGlobalElements() : nullptr, false);
}

bool TxXMLSyntax::getIsUpToDate() {
  if (!getIsValid()) return false;
  std::filesystem::file_time_type SynTime;
  // A syntax whose own time cannot be read (loaded from a blob, or deleted
  // since) counts as stale as soon as a schema's time can be read.
  const bool HasSynTime = LastWriteTime(_SynFileLocalURL, SynTime);
  for (TyXMLSyntaxNode Schema = getGlobalSchemas()->Get_firstChild(); Schema; Schema = Schema->Get_nextSibling()) {
    const String URL = XMLSyntaxNodeAttribute(Schema, u"url");
    // A URN names no file whose time could be compared.
    if (StartsWith(yString::ToLower(URL), u"urn:")) continue;
    std::filesystem::file_time_type SchemaTime;
    if (!LastWriteTime(URL, SchemaTime)) {
      // A local schema whose time cannot be read makes the syntax stale; a web schema is passed
      // over.
      if (IsFileURL(URL)) return false;
      continue;
    }
    // Equal times count as up to date; only a strictly newer schema makes the syntax stale.
    if (!HasSynTime || SchemaTime > SynTime) return false;
  }
  return true;
}

bool TxXMLSyntax::getIsValid() {
  if (!_XMLDOMDocument) return false;
  try {
    // Stops at the first missing section and fills the section caches on the way. A document
    // without a root raises inside and ends as false.
    return getGlobalAttributes() && getGlobalElements() && getGlobalEntities() && getGlobalNamespaces() &&
           getGlobalNamespacePrefixes() && getGlobalSchemas() && getGlobalTypes() && getGlobalXSLT();
  } catch (const Exception&) {
    return false;
  }
}

String CurrentSyntaxVersion() {
  return GetApplicationInfo()->getVersion(IyApplicationInfo::VersionMajor | IyApplicationInfo::VersionBuild);
}
