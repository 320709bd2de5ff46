/*
 * Reads DTD, Relax NG and XML Schema grammars through SAX callbacks and stores where each named
 * declaration stands. A parse claims its URL with Enter, sets up a reader and passes start tags or
 * element declarations to the expert's event method, which asks Records before it inserts. A
 * reference to another document makes a new expert over the same set objects and parses it inside
 * the parent's callback, so the referenced document is finished before the parent's next tag. Done
 * is checked at the events, so a search for one name can end all the nested readings early.
 */
#include "Completion/SchemaExpert_y.h"

#include "System/Tracer18_y.h"
#include "XML/MSXMLDOMDocumentLoader_y.h"
#include "XML/Resolver_y.h"
#include "XMLProcessor/MSSAX_xT.h"
#include "XMLProcessor/Redirector_y.h"

namespace {

// A null pointer or a count of zero or less gives the empty view, so a negative count is never
// cast to size_t.
StringView SchemaExpertView(PChar P, Integer Count) {
  return P && Count > 0 ? StringView(P, static_cast<size_t>(Count)) : StringView();
}

}  // namespace

// --- Locations ---------------------------------------------------------------

void CySchemaExpertLocations::Insert(StringView URL, Integer Line, Integer Linepos, StringView Name) {
  // Tested before the location object is made, so a repeated name allocates nothing. The entry
  // already present stays.
  if (_Elements.find(Name) != _Elements.end()) return;
  _Elements.emplace(String(Name), New<CySchemaExpertLocation>(URL, Line, Linepos, Name));
}

bool CySchemaExpertLocations::Find(StringView Name, String& URL, Integer& Line, Integer& Linepos) {
  // The map's transparent std::less<> allows the lookup by view, without building a String for the
  // key.
  const auto It = _Elements.find(Name);
  if (It == _Elements.end()) {
    URL.clear();
    Line = Linepos = -1;
    return false;
  }
  URL = It->second->getURL();
  Line = It->second->getLine();
  Linepos = It->second->getLinepos();
  return true;
}

Ref<IySchemaExpertLocation> CySchemaExpertLocations::getLocations(Integer Index) {
  auto It = _Elements.begin();
  // A map iterator moves one step at a time, so the cost grows with Index. Index must lie between
  // 0 and getCount() - 1, because the iterator is dereferenced without a test.
  std::advance(It, Index);
  return It->second;
}

// Sought stays null here, so Records accepts every name and Done stays false until the caller sets
// it. Records compares set pointers, so Sought must be one of these very objects, not another set
// with equal content.
TySchemaExpertSets::TySchemaExpertSets()
    : Attributes(New<CySchemaExpertLocations>()),
      AttributeGroups(New<CySchemaExpertLocations>()),
      ComplexTypes(New<CySchemaExpertLocations>()),
      Defines(New<CySchemaExpertLocations>()),
      Elements(New<CySchemaExpertLocations>()),
      Groups(New<CySchemaExpertLocations>()),
      Keys(New<CySchemaExpertLocations>()),
      SimpleTypes(New<CySchemaExpertLocations>()),
      URLs(New<CyURLs>()) {}

// --- Common frame ------------------------------------------------------------

void CySchemaExpert::Parse(const Ref<IyXMLInputData>& XMLInputData) {
  const Ref<IyURL> URL = XMLInputData->getFiletype()->getURL();
  Parse(URL, XMLInputData->OpenRewindableInputStream());
}

bool CySchemaExpert::Enter(const Ref<IyURL>& BaseURL) {
  // The URL is inserted before any reading starts. A document that includes itself, directly or
  // through others, therefore finds its URL present when it comes round again and is left alone.
  if (_Sets.URLs->Find(BaseURL)) return false;
  _Sets.URLs->Insert(BaseURL);
  return true;
}

void CySchemaExpert::ParseDocument(const Ref<IyURL>& BaseURL, const Ref<IyInputStream>& InputStream,
                                   bool NamedClosingTrace, const TyStartElement& StartElement) {
  if (!Enter(BaseURL)) return;
  const Ref<IxMSSAX> SAX = CreateMSSAX(false, false, false, 0, 0);
  SAX->setOnStartDocument([](IxMSSAX*, PChar, Integer, PChar, Integer, PChar, Integer, bool&) {});
  SAX->setOnEndDocument([](IxMSSAX*, bool&) {});
  // StartElement is captured by reference, so the reader may deliver events only while this method
  // runs.
  SAX->setOnStartElement([this, &StartElement](IxMSSAX* S, PChar U, Integer UN, PChar L, Integer LN, PChar, Integer,
                                               IxMSSAXAttributes* A, bool& Quit) {
    // The test before the call drops tags that arrive once the sought name is recorded. The test
    // after it also sees a hit made by a nested expert, because both hold the same Sought set, and
    // so each level of nesting quits in turn.
    if (!_Sets.Done()) StartElement(S, SchemaExpertView(U, UN), SchemaExpertView(L, LN), A);
    Quit = _Sets.Done();
  });
  SAX->setOnEndElement([](IxMSSAX*, PChar, Integer, PChar, Integer, PChar, Integer, bool&) {});
  Tracer()->Write(u"> SchemaExpert %s", {BaseURL->getToStr()});
  SAX->ParseInputStream(BaseURL->getToStr(), InputStream);
  if (NamedClosingTrace) Tracer()->Write(u"< SchemaExpert %s", {BaseURL->getToStr()});
  else Tracer()->Write(u"<");
}

Ref<IyXMLInputData> OpenSchemaInputData(StringView Namespace, StringView BaseURL, StringView SchemaLocation) {
  String Resolved;
  // A location outranks the namespace, which is then not passed on at all. For example, a base of
  // s/main.xsd with the location ../t.xsd leads to t.xsd beside the folder s.
  if (!SchemaLocation.empty()) {
    const Ref<IyURL> Merged = CyRFC2396Merger::MergeAbsoluteURLStrictWithAbsoluteOrRelativeURLLooseToAbsoluteURLStrict(
        New<CyURL>(BaseURL), SchemaLocation);
    Resolved = ResolverInstance()->ResolveNamespaceURLToURL(StringView(), Merged->getToStr());
  } else {
    Resolved = ResolverInstance()->ResolveNamespaceURLToURL(Namespace, StringView());
  }
  return RedirectorInstance()->OpenAsXMLInputData(New<CyURL>(StringView(Resolved)));
}

// --- DTD ---------------------------------------------------------------------

void CyDTDSchemaExpert::Parse(const Ref<IyURL>& BaseURL, const Ref<IyInputStream>&) {
  if (!Enter(BaseURL)) return;
  const Ref<IxMSSAX> SAX = CreateMSSAX(
      false, true, false, static_cast<TxDeclarationHandlerOptions>(OptionBit(AttributeDecl) | OptionBit(ElementDecl)),
      OptionBit(DTD));
  SAX->setOnStartDTD([](IxMSSAX*, PChar, Integer, PChar, Integer, PChar, Integer, bool&) {});
  SAX->setOnEndDTD([](IxMSSAX*, bool&) {});
  SAX->setOnElementDecl([this](IxMSSAX* S, PChar N, Integer NN, PChar, Integer, bool& Quit) {
    // No test of Done is needed first: a later declaration of the sought name is a duplicate,
    // which Insert drops.
    ElementDeclEvent(S, SchemaExpertView(N, NN));
    Quit = _Sets.Done();
  });
  SAX->setOnResolveEntity([](IxMSSAX*, PChar, Integer, PChar, Integer, TyDOMVariant&, bool&) {});
  Tracer()->Write(u"> SchemaExpert %s", {BaseURL->getToStr()});
  SAX->ParseURL(BaseURL->getToStr(), dtExternalDTD);
  Tracer()->Write(u"<");
}

void CyDTDSchemaExpert::ElementDeclEvent(IxMSSAX* MSSAX, StringView Name) {
  if (!_Sets.Records(_Sets.Elements, Name)) return;
  // The URL comes from the reader and not from BaseURL, since a single DTD parse also runs through
  // the parameter entity files.
  _Sets.Elements->Insert(InternalProtocolURLToFileURL(MSSAX->getSystemID()), MSSAX->getLine(), MSSAX->getLinepos(),
                         Name);
}

// --- Relax NG ----------------------------------------------------------------

void CyRelaxNGSchemaExpert__WITHOUT_NAMESPACES__::Parse(const Ref<IyURL>& BaseURL,
                                                        const Ref<IyInputStream>& InputStream) {
  ParseDocument(BaseURL, InputStream, false, [this](IxMSSAX* S, StringView U, StringView L, IxMSSAXAttributes* A) {
    StartElementEvent(S, U, L, A);
  });
}

void CyRelaxNGSchemaExpert__WITHOUT_NAMESPACES__::StartElementEvent(IxMSSAX* MSSAX, StringView NamespaceURI,
                                                                    StringView LocalName,
                                                                    IxMSSAXAttributes* Attributes) {
  if (NamespaceURI != RelaxNGStructureNamespace) return;
  if (LocalName == u"define" || LocalName == u"element") {
    // Relax NG also lets an element pattern give its name in a child instead of an attribute. Name
    // is then empty and nothing is recorded.
    const String Name = Attributes->getValueByName(StringView(), u"name");
    const Ref<IySchemaExpertLocations>& Set = LocalName == u"define" ? _Sets.Defines : _Sets.Elements;
    if (Name.empty() || !_Sets.Records(Set, Name)) return;
    Set->Insert(MSSAX->getBaseURL(), MSSAX->getLine(), MSSAX->getChar(), Name);
  } else if (LocalName == u"externalRef" || LocalName == u"include") {
    const Ref<IyXMLInputData> Input =
        OpenSchemaInputData(StringView(), MSSAX->getBaseURL(), Attributes->getValueByName(StringView(), u"href"));
    // The input is opened before Enter sees its URL, so a repeated reference opens the document
    // again but does not parse it again.
    New<CyRelaxNGSchemaExpert__WITHOUT_NAMESPACES__>(_Sets)->Parse(Input);
  }
}

// --- XML Schema --------------------------------------------------------------

void CyXMLSchemaExpert::Parse(const Ref<IyURL>& BaseURL, const Ref<IyInputStream>& InputStream) {
  ParseDocument(BaseURL, InputStream, true, [this](IxMSSAX* S, StringView U, StringView L, IxMSSAXAttributes* A) {
    StartElementEvent(S, U, L, A);
  });
}

void CyXMLSchemaExpert::StartElementEvent(IxMSSAX* MSSAX, StringView NamespaceURI, StringView LocalName,
                                          IxMSSAXAttributes* Attributes) {
  if (NamespaceURI != XMLSchemaNamespace) return;
  // Pairs a tag name with the member set it fills. Another kind of named component needs a row
  // here and a set in TySchemaExpertSets.
  const struct {
    StringView LocalName;
    Ref<IySchemaExpertLocations> TySchemaExpertSets::*Set;
  } Named[] = {
      {u"attribute", &TySchemaExpertSets::Attributes},
      {u"attributeGroup", &TySchemaExpertSets::AttributeGroups},
      {u"complexType", &TySchemaExpertSets::ComplexTypes},
      {u"element", &TySchemaExpertSets::Elements},
      {u"group", &TySchemaExpertSets::Groups},
      {u"key", &TySchemaExpertSets::Keys},
      {u"simpleType", &TySchemaExpertSets::SimpleTypes},
  };
  for (const auto& N : Named) {
    if (LocalName != N.LocalName) continue;
    const String Name = Attributes->getValueByName(StringView(), u"name");
    // With _CurrentNamespace "{urn:a}" and the name "size" the key is "{urn:a}size". A component
    // that has no name, such as an element with ref, is skipped.
    if (!Name.empty() && _Sets.Records(_Sets.*N.Set, _CurrentNamespace + Name))
      (_Sets.*N.Set)->Insert(MSSAX->getBaseURL(), MSSAX->getLine(), MSSAX->getChar(), _CurrentNamespace + Name);
    return;
  }
  if (LocalName == u"schema") {
    // A namespace handed in by the including schema wins over this document's own. The schema tag
    // is the root, so the prefix is settled before the first component is recorded.
    if (!_CurrentNamespace.empty()) return;
    const String Target = Attributes->getValueByName(StringView(), u"targetNamespace");
    if (!Target.empty()) _CurrentNamespace = u"{" + Target + u"}";
  } else if (LocalName == u"import") {
    const Ref<IyXMLInputData> Input =
        OpenSchemaInputData(Attributes->getValueByName(StringView(), u"namespace"), MSSAX->getBaseURL(),
                            Attributes->getValueByName(StringView(), u"schemaLocation"));
    // Starts with an empty namespace, so the imported schema's own targetNamespace is used for its
    // keys.
    New<CyXMLSchemaExpert>(_Sets, StringView())->Parse(Input);
  } else if (LocalName == u"include" || LocalName == u"redefine") {
    const Ref<IyXMLInputData> Input = OpenSchemaInputData(StringView(), MSSAX->getBaseURL(),
                                                          Attributes->getValueByName(StringView(), u"schemaLocation"));
    // Passes the current prefix on: a type t in an included file without a target namespace is
    // recorded as "{urn:a}t" when the including schema has "{urn:a}".
    New<CyXMLSchemaExpert>(_Sets, _CurrentNamespace)->Parse(Input);
  }
}
