#include "Grammars/XSD2Syntax_xT.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "Grammars/GrammarSources_y.h"
#include "Grammars/XSD2SyntaxPrefixCollector_y.h"
#include "IO/URLGUI_y.h"
#include "System/NoPeekMessageW_y.h"
#include "System/String_y.h"
#include "System/Utf_y.h"
#include "XML/MSXML6_y.h"
#include "XML/MSXMLDOMDocumentLoader_y.h"
#include "XML/Resolver_y.h"
#include "XML/XMLFootprint_y.h"
#include "XML/XMLNames_y.h"
#include "XMLProcessor/Redirector_y.h"
#include "XMLSyntax/XMLDatatypes_y.h"

namespace {

String IntToStr(Integer N) { return UTF8ToCharStrict(std::to_string(N)); }

String MessageOf(const std::exception& E) {
  if (const auto* X = dynamic_cast<const Exception*>(&E)) return X->Message();
  return UTF8ToCharLenient(E.what());
}

String Attribute(const Ref<IXMLDOMNode>& Node, StringView Name) {
  const Ref<IXMLDOMElement> E = Query<IXMLDOMElement>(Node);
  return E ? DOMVariantToStr(E->getAttribute(Name)) : String();
}

// Every node the XPath selects, taken before any is changed.
std::vector<Ref<IXMLDOMNode>> Select(const Ref<IXMLDOMDocument2>& Document, StringView XPath) {
  std::vector<Ref<IXMLDOMNode>> Nodes;
  const Ref<IXMLDOMNodeList> List = Document->selectNodes(XPath);
  for (Ref<IXMLDOMNode> N = List ? List->nextNode() : nullptr; N; N = List->nextNode()) Nodes.push_back(N);
  return Nodes;
}

// Trimmed, with every line break and tab one space.
String NormalizeTargetNamespace(StringView Text) {
  String Out;
  for (size_t I = 0; I < Text.size(); ++I) {
    if (Text[I] == u'\r' && I + 1 < Text.size() && Text[I + 1] == u'\n') ++I;
    Out += Text[I] == u'\r' || Text[I] == u'\n' || Text[I] == u'\t' ? u' ' : Text[I];
  }
  const size_t First = Out.find_first_not_of(u' ');
  if (First == String::npos) return {};
  return Out.substr(First, Out.find_last_not_of(u' ') - First + 1);
}

}  // namespace

bool TxXSD2Syntax::RepairSchemaDocument(const Ref<IXMLDOMDocument2>& Document, String& TargetNamespace,
                                        StringView Text) {
  Document->setProperty(u"SelectionLanguage", String(u"XPath"));
  Document->setProperty(u"SelectionNamespaces", u"xmlns:xs='" + String(NamespaceXMLSchema) + u"'");
  // A name the document's text does not hold names nothing in it: the
  // search for it is left out (every search walks the whole document).
  // The names are ASCII: they are looked for in a one-byte copy of the
  // text (any other character a byte no name holds), by the library's
  // vector search.
  std::string Narrow(Text.size(), '\0');
  for (size_t I = 0; I < Text.size(); ++I) Narrow[I] = Text[I] < 0x80 ? char(Text[I]) : '\x80';
  // The name counts only where markup can give it: an element's name right
  // after '<' or a prefix's ':', an attribute's after white space (';' for
  // both, where a character reference in an entity's text stands for the
  // character before). A name met only in values, text or other names
  // (DocBook's "stepalternatives", an attribute named "override") costs no
  // search.
  const auto HoldsAfter = [&](StringView Name, std::string_view Before) {
    std::string Bytes;
    for (const Char C : Name) Bytes += char(C);
    for (const char* At = Narrow.data(); At;) {
      const char* Found =
          static_cast<const char*>(memmem(At, size_t(Narrow.data() + Narrow.size() - At), Bytes.data(), Bytes.size()));
      if (!Found) return false;
      if (Found > Narrow.data() && Before.find(Found[-1]) != std::string_view::npos) return true;
      At = Found + 1;
    }
    return false;
  };
  const auto HoldsElement = [&](StringView Name) { return HoldsAfter(Name, "<:;"); };
  const auto HoldsAttribute = [&](StringView Name) { return HoldsAfter(Name, " \t\r\n;"); };
  // The searches go down the descendant axis: "//name[test]" has the XPath
  // engine gather every node of the document first and test the children
  // of each, where the descendant axis tests each element once.
  bool Changed = false;
  // An import without a location: the schema the catalogs know for its
  // namespace.
  if (HoldsElement(u"import"))
    for (const Ref<IXMLDOMNode>& Import :
         Select(Document, u"/descendant::xs:import[@namespace and not(@schemaLocation)]")) {
      const String Location = ResolverInstance()->ResolveNamespaceURLToURL(Attribute(Import, u"namespace"), u"");
      if (Location.empty()) continue;
      QueryOrRaise<IXMLDOMElement>(Import)->setAttribute(u"schemaLocation", Location);
      Changed = true;
    }
  const Ref<IXMLDOMElement> Root = Document->Get_documentElement();
  // A "targetNamespace" written once, where the document element has one,
  // is the document element's: no other element has one. Without a
  // document type declaration, whose attribute defaults could give one to
  // every element.
  const bool TargetNamespaceOnRootOnly = [&] {
    if (!Root || !Root->getAttributeNode(u"targetNamespace") || memmem(Narrow.data(), Narrow.size(), "<!DOCTYPE", 9))
      return false;
    size_t Count = 0;
    for (const char* At = Narrow.data(); Count < 2;) {
      const char* Found =
          static_cast<const char*>(memmem(At, size_t(Narrow.data() + Narrow.size() - At), "targetNamespace", 15));
      if (!Found) break;
      ++Count;
      At = Found + 1;
    }
    return Count == 1;
  }();
  const std::vector<Ref<IXMLDOMNode>> InstanceTarget =
      Select(Document, u"/xs:schema[@targetNamespace='" + String(NamespaceXMLSchemaInstance) + u"']");
  if (InstanceTarget.size() == 1 || !Select(Document, u"/xs:schema[@targetNamespace='']").empty()) {
    Root->removeAttribute(u"targetNamespace");
    TargetNamespace.clear();
    Changed = true;
  }
  // An empty choice allows empty content, as an empty sequence does.
  if (HoldsElement(u"choice"))
    for (const Ref<IXMLDOMNode>& Choice : Select(Document, u"/descendant::xs:choice[not(node())]")) {
      Choice->Get_parentNode()->replaceChild(
          Document->createNode(TyDOMVariant(Integer(NODE_ELEMENT)),
                               Choice->Get_nodeName().substr(0, Choice->Get_nodeName().find(u':') + 1) + u"sequence",
                               NamespaceXMLSchema),
          Choice);
      Changed = true;
    }
  if (HoldsElement(u"whiteSpace"))
    for (const Ref<IXMLDOMNode>& WhiteSpace : Select(Document, u"/descendant::xs:whiteSpace[parent::xs:restriction]")) {
      WhiteSpace->Get_parentNode()->removeChild(WhiteSpace);
      Changed = true;
    }
  // XML Schema 1.1 attributes and elements are left out.
  static const std::pair<StringView, StringView> Attributes[] = {
      {u"any", u"notNamespace"},
      {u"any", u"notQName"},
      {u"anyAttribute", u"notQName"},
      {u"attribute", u"inheritable"},
      {u"attribute", u"targetNamespace"},
      {u"complexType", u"defaultAttributesApply"},
      {u"element", u"targetNamespace"},
      {u"schema", u"defaultAttributes"},
      {u"schema", u"xpathDefaultNamespace"},
  };
  for (const auto& [Element, Name] : Attributes) {
    if (!HoldsElement(Element) || !HoldsAttribute(Name)) continue;
    if (Name == u"targetNamespace" && TargetNamespaceOnRootOnly) continue;
    for (const Ref<IXMLDOMNode>& Node :
         Select(Document, u"/descendant::xs:" + String(Element) + u"[@" + String(Name) + u"]")) {
      try {
        QueryOrRaise<IXMLDOMElement>(Node)->removeAttribute(Name);
        Changed = true;
      } catch (const std::exception&) {
      }
    }
  }
  for (StringView Element : {u"alternative", u"assert", u"assertion", u"defaultOpenContent", u"explicitTimezone",
                             u"openContent", u"override"}) {
    if (!HoldsElement(Element)) continue;
    for (const Ref<IXMLDOMNode>& Node : Select(Document, u"/descendant::xs:" + String(Element)))
      if (const Ref<IXMLDOMNode> Parent = Node->Get_parentNode()) {
        Parent->removeChild(Node);
        Changed = true;
      }
  }
  return Changed;
}

bool TxXSD2Syntax::TranslateURL(StringView Version, StringView URL, const Ref<IyBlob>& XMLSyntaxBlob,
                                const Ref<IyLocalURL>& XMLSyntaxSynFileLocalURL, Ref<IyXMLError>& XMLError) {
  XMLError = nullptr;
  const String Display = CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(URL);
  const auto NotFound = [&] {
    return CyXMLError::Create_DDD(URL, u"Cannot find XML Schema \"%s\".\r\nPlease make sure the URL is correct.",
                                  {Display});
  };
  const auto NotLoaded = [&] {
    return CyXMLError::Create_DDD(
        URL, u"Cannot load XML Schema \"%s\".\r\nPlease make sure the computer is connected to the Internet.",
        {Display});
  };
  Ref<IyRewindableInputStream> In;
  try {
    In = OpenGrammarSource(New<CyURL>(URL));
  } catch (const QuillFileNotFoundException&) {
    XMLError = NotFound();
    return false;
  } catch (const std::exception&) {
    XMLError = NotLoaded();
    return false;
  }
  try {
    const Ref<IXMLDOMDocument2> Document = XMLEngine()->CreateDocument(false);
    Document->Set_async(false);
    Document->Set_preserveWhiteSpace(false);
    Document->Set_resolveExternals(false);
    Document->Set_validateOnParse(false);
    if (!CyMSXMLDOMDocumentLoader::Load_SYNCHRONOUS_(Document, URL, In)) {
      XMLError = CyXMLError::Create_FFF(URL, Document->Get_parseError());
      return false;
    }
    String TargetNamespace = NormalizeTargetNamespace(Attribute(Document->Get_documentElement(), u"targetNamespace"));
    // The text the compiler reads: made again only when the repair changed
    // the document.
    String Text = Document->Get_xml();
    if (RepairSchemaDocument(Document, TargetNamespace, Text)) Text = Document->Get_xml();
    DoOpen(TargetNamespace, URL);

    // Compile, recording every document the compiler reads.
    const Ref<CyURLs> URLs = New<CyURLs>();
    URLs->Insert(New<CyURL>(URL));
    const Ref<IyRedirectorListener> Listener =
        New<CyRedirectorListener>(New<CyFastNativeUIntDictionary>(), Ref<IyURLs>(URLs));
    const Ref<IyRedirectorListeners> Listeners = RedirectorInstance()->getListeners();
    Ref<IySchemaModel> Model;
    TySchemaModelError Failure;
    Listeners->Add(Listener);
    try {
      CyNoPeekMessageW::BeginNoPeekMessageW();
      try {
        Model = SchemaModelLoader().Load(URL, Text, Failure);
      } catch (...) {
        CyNoPeekMessageW::EndNoPeekMessageW();
        throw;
      }
      CyNoPeekMessageW::EndNoPeekMessageW();
    } catch (...) {
      Listeners->Remove(Listener);
      throw;
    }
    Listeners->Remove(Listener);
    switch (Failure.Failure) {
      case smfNone:
        break;
      case smfNotFound:
        XMLError = NotFound();
        return false;
      case smfLoadFailed:
        XMLError = NotLoaded();
        return false;
      case smfInvalid:
        XMLError = CyXMLError::Create_CCC(Failure.URL.empty() ? String(URL) : Failure.URL, Failure.Line,
                                          Failure.Linepos, Failure.Reason, 0);
        return false;
    }
    if (!Model) throw QuillException(u"The XML Schema compiler answered no schema.");

    _XMLSyntaxWriter = New<TxXMLSyntaxWriter>(XMLSyntaxBlob, XMLSyntaxSynFileLocalURL, Version, TargetNamespace, URL,
                                              u"", swXMLSchema);
    const Ref<IxXMLSyntaxWriter> Writer = _XMLSyntaxWriter;
    _XMLSyntaxWriterAttributeAnnotation = New<TxXMLSyntaxWriterAttributeAnnotation>(Writer);
    _XMLSyntaxWriterAttributeTypeAnnotation = New<TxXMLSyntaxWriterAttributeTypeAnnotation>(Writer);
    _XMLSyntaxWriterElementAnnotation = New<TxXMLSyntaxWriterElementAnnotation>(Writer);
    _XMLSyntaxWriterElementTypeAnnotation = New<TxXMLSyntaxWriterElementTypeAnnotation>(Writer);
    _GlobalTypes.clear();
    _NamelessNumbers.clear();
    for (Integer I = 0; I < Model->getLength(); ++I)
      if (const Ref<IySchema> Schema = Model->getSchema(Model->getNamespaceURI(I))) TranslateSchema(Schema);
    for (Integer I = 0; I < URLs->getCount(); ++I) _XMLSyntaxWriter->CreateSchema(URLs->getURLs(I)->getToStr());
    DoClose(TargetNamespace, URL);
    _XMLSyntaxWriter->Flush();
    return true;
  } catch (const std::exception& E) {
    XMLError = CyXMLError::Create_DDD(URL, u"Unspecified XSD2Syntax error.\r\n%s", {MessageOf(E)});
    return false;
  }
}

// ------------------------------------------------------------- translation
namespace {

[[noreturn]] void UnknownKind(const Ref<IySchemaItem>& Item) {
  char Hex[16];
  std::snprintf(Hex, sizeof Hex, "%04X", unsigned(Item->getItemType()));
  throw QuillException(u"The XML Schema holds a component of an unknown kind (0x%s).", {UTF8ToCharStrict(Hex)});
}

bool IsXMLSchemaBuiltIn(const Ref<IySchemaItem>& Item) {
  return Item->getNamespaceURI() == XMLSchemaNamespaceURI && IsXSDDatatype(Item->getName());
}

// Each name read once from the model (every read copies it).
String ItemName(const Ref<IySchemaItem>& Item) {
  String Name = Item->getName();
  if (Name.empty()) return {};
  const String NamespaceURI = Item->getNamespaceURI();
  if (NamespaceURI.empty()) return Name;
  if (NamespaceURI == XMLSchemaNamespaceURI && IsXSDDatatype(Name)) return BuiltInUniversalName(Name);
  return MakeClarkName(NamespaceURI, Name);
}

Ref<IySchemaType> FirstBaseType(const Ref<IySchemaType>& Type) {
  const TySchemaItems Bases = Type->getBaseTypes();
  return Bases.empty() ? nullptr : QueryOrRaise<IySchemaType>(Bases.front());
}

bool HasNoFacet(const Ref<IySchemaType>& T) {
  return T->getLength() == -1 && T->getMinLength() == -1 && T->getMaxLength() == -1 && T->getTotalDigits() == -1 &&
         T->getFractionDigits() == -1 && T->getMinExclusive().empty() && T->getMinInclusive().empty() &&
         T->getMaxExclusive().empty() && T->getMaxInclusive().empty() && T->getPatterns().empty();
}

// The values a simple type allows when it is an enumeration: its own, those
// of a list's item or a union's members, boolean's four, or those of an
// unfaceted restriction's base; minLength and maxLength drop the values
// they exclude.
std::set<String> EnumerationValues(const Ref<IySchemaType>& Type, Integer Depth = 0) {
  if (Depth > 256) throw QuillException(u"The XML Schema's type derivations are nested too deeply.");
  std::set<String> Values;
  const auto AddOwn = [&] {
    for (const String& V : Type->getEnumeration())
      if (!V.empty()) Values.insert(V);
  };
  const Integer Variety = Type->getVariety();
  if (Variety == svList || Variety == svUnion) {
    for (const Ref<IySchemaItem>& Base : Type->getBaseTypes())
      for (const String& V : EnumerationValues(QueryOrRaise<IySchemaType>(Base), Depth + 1)) Values.insert(V);
    AddOwn();
  } else if (Variety != svAtomic || !Type->getEnumeration().empty()) {
    AddOwn();
  } else if (Type->getNamespaceURI() == XMLSchemaNamespaceURI) {
    if (Type->getName() == u"boolean") Values = {u"true", u"false", u"1", u"0"};
    return Values;
  } else {
    const Ref<IySchemaType> Base = HasNoFacet(Type) ? FirstBaseType(Type) : nullptr;
    return Base ? EnumerationValues(Base, Depth + 1) : Values;
  }
  const Integer MinLength = Type->getMinLength(), MaxLength = Type->getMaxLength();
  std::erase_if(Values, [&](const String& V) {
    return (MinLength != -1 && Integer(V.size()) < MinLength) || (MaxLength != -1 && Integer(V.size()) > MaxLength);
  });
  return Values;
}

// The built-in datatype a restriction comes from: the first XML Schema type
// up its chain of first base types ("string" past a type without base).
bool FindDatatype(Ref<IySchemaType> Type, String& Datatype) {
  for (Integer Depth = 0; Type->getNamespaceURI() != XMLSchemaNamespaceURI; ++Depth) {
    const Ref<IySchemaType> Base = Depth > 256 ? nullptr : FirstBaseType(Type);
    if (!Base) {
      Datatype = BuiltInUniversalName(u"string");
      return true;
    }
    Type = Base;
  }
  Datatype = BuiltInUniversalName(Type->getName());
  return !Type->getName().empty();
}

String Number(Integer N) { return N == -1 ? String() : IntToStr(N); }

Ref<IyFastStringDictionary> Sorted(const std::set<String>& Values) {
  const Ref<CyFastStringDictionary> D = New<CyFastStringDictionary>();
  for (const String& V : Values) D->Insert(V);
  return D;
}

}  // namespace

void TxXSD2Syntax::TranslateSchema(const Ref<IySchema>& Schema) {
  _XMLSyntaxWriter->CreateNamespace(Schema->getTargetNamespace());
  const std::vector<String> Locations = Schema->getSchemaLocations();
  if (!Locations.empty() && !Locations.front().empty()) {
    const Ref<CyXSD2SyntaxPrefixCollector> Prefixes = New<CyXSD2SyntaxPrefixCollector>(Locations.front());
    for (Integer I = 0; I < Prefixes->getCount(); ++I)
      _XMLSyntaxWriter->CreateNamespacePrefix(Prefixes->getNamespaceURIs(I), Prefixes->getPrefixes(I));
  }
  for (const Ref<IySchemaItem>& A : Schema->getAttributes())
    TranslateAttribute(_XMLSyntaxWriter->getAttributes(), QueryOrRaise<IySchemaAttribute>(A));
  for (const Ref<IySchemaItem>& Item : Schema->getElements()) {
    const Ref<IySchemaElement> E = QueryOrRaise<IySchemaElement>(Item);
    if (E->getIsAbstract()) {
      _XMLSyntaxWriter->AddAbstractElement(ItemName(E));
      continue;
    }
    TranslateElement(_XMLSyntaxWriter->getElements(), E);
    if (const Ref<IySchemaElement> Head = E->getSubstitutionGroup()) {
      _XMLSyntaxWriter->AddElementSubstitute(ItemName(Head), ItemName(E));
      if (!Head->getIsAbstract()) _XMLSyntaxWriter->AddElementSubstitute(ItemName(Head), ItemName(Head));
    }
  }
  for (const Ref<IySchemaItem>& T : Schema->getTypes()) TranslateGlobalType(QueryOrRaise<IySchemaType>(T));
}

void TxXSD2Syntax::TranslateGlobalType(const Ref<IySchemaType>& Type) {
  if (IsXMLSchemaBuiltIn(Type) || !_GlobalTypes.insert(Type->getIdentity()).second) return;
  TranslateType(_XMLSyntaxWriter->getTypes(), Type);
}

void TxXSD2Syntax::TranslateType(const TyNode& Context, const Ref<IySchemaType>& Type) {
  if (Type->getItemType() == sikComplexType) {
    const Ref<IySchemaComplexType> Complex = QueryOrRaise<IySchemaComplexType>(Type);
    const Integer Content = Complex->getContentType();
    const TyNode Node = _XMLSyntaxWriter->CreateComplexType(Context, Content == sctEmpty || Content == sctTextOnly,
                                                            Content == sctMixed, ItemName(Type), false);
    TranslateComplexContent(Node, Complex);
  } else if (Type->getItemType() == sikSimpleType) {
    TranslateSimpleType(Context, Type);
  } else {
    UnknownKind(Type);
  }
}

Integer TxXSD2Syntax::NamelessNumber(const Ref<IySchemaItem>& Type) {
  return _NamelessNumbers.try_emplace(Type->getIdentity(), Integer(_NamelessNumbers.size()) + 1).first->second;
}

String TxXSD2Syntax::TranslateNamelessComplexType(const Ref<IySchemaComplexType>& Type, StringView NamespaceURI) {
  const String Number_ = IntToStr(NamelessNumber(Type));
  const String Name = NamespaceURI.empty() ? u"complexType_NAMELESS_" + Number_
                                           : u"{" + String(NamespaceURI) + u"}complexType_NAMELESS_" + Number_;
  if (!_GlobalTypes.insert(Type->getIdentity()).second) return Name;
  const Integer Content = Type->getContentType();
  const TyNode Node = _XMLSyntaxWriter->CreateComplexType(
      _XMLSyntaxWriter->getTypes(), Content == sctEmpty || Content == sctTextOnly, Content == sctMixed, Name, true);
  TranslateComplexContent(Node, Type);
  return Name;
}

void TxXSD2Syntax::TranslateComplexContent(const TyNode& Node, const Ref<IySchemaComplexType>& Type) {
  // The writer's complex type holds "attributes", then "model" with
  // "complex" and "simple".
  const TyNode Attributes = Node->Get_firstChild();
  const TyNode Model = Attributes ? Attributes->Get_nextSibling() : nullptr;
  const TyNode Complex = Model ? Model->Get_firstChild() : nullptr;
  const TyNode Simple = Complex ? Complex->Get_nextSibling() : nullptr;
  if (!Simple) throw QuillException(u"The syntax writer made a complex type without its sections.");
  for (const Ref<IySchemaItem>& A : Type->getAttributes())
    TranslateAttribute(Attributes, QueryOrRaise<IySchemaAttribute>(A));
  switch (Type->getContentType()) {
    case sctEmpty:
      break;
    case sctTextOnly:
      TranslateSimpleType(Simple, Type);
      break;
    case sctElementOnly:
    case sctMixed:
      if (const Ref<IySchemaModelGroup> Group = Type->getContentModel()) TranslateModelGroup(Complex, Group);
      break;
    default:
      throw QuillException(u"The XML Schema holds a content type the syntax does not know.");
  }
}

IxXMLSyntaxWriter::TyNode TxXSD2Syntax::Occurrence(const TyNode& Context, const Ref<IySchemaParticle>& Particle) {
  const Integer Min = Particle->getMinOccurs(), Max = Particle->getMaxOccurs();
  if (Min == 0 && Max == 1) return _XMLSyntaxWriter->CreateGroup(Context, u"optional");
  if (Min == 1 && Max == 1) return Context;
  return _XMLSyntaxWriter->CreateRepetition(Context, Min, Max);
}

void TxXSD2Syntax::TranslateModelGroup(const TyNode& Context, const Ref<IySchemaModelGroup>& Group) {
  TyNode Node;
  switch (Group->getItemType()) {
    case sikAll:
      Node = _XMLSyntaxWriter->CreateGroup(Occurrence(Context, Group), u"interleave");
      break;
    case sikChoice:
      Node = _XMLSyntaxWriter->CreateGroup(Occurrence(Context, Group), u"choice");
      break;
    case sikSequence:
      Node = _XMLSyntaxWriter->CreateGroup(Occurrence(Context, Group), u"sequence");
      break;
    case sikEmptyParticle:
      Node = Context;
      break;
    case sikAny:
      return;
    default:
      UnknownKind(Group);
  }
  for (const Ref<IySchemaItem>& P : Group->getParticles()) {
    const Integer Kind = P->getItemType();
    if ((Kind & SchemaModelGroupMask) == SchemaModelGroupMask)
      TranslateModelGroup(Node, QueryOrRaise<IySchemaModelGroup>(P));
    else if (Kind == sikElement) TranslateElement(Node, QueryOrRaise<IySchemaElement>(P));
    else if (Kind == sikAny) TranslateWildcard(Node, QueryOrRaise<IySchemaAny>(P));
    else if (Kind != sikAnyAttribute) UnknownKind(P);
  }
}

void TxXSD2Syntax::TranslateWildcard(const TyNode& Context, const Ref<IySchemaAny>& Any) {
  const std::vector<String> Namespaces = Any->getNamespaces();
  const Ref<IySchema> Schema = Any->getSchema();
  const String Target = Schema ? Schema->getTargetNamespace() : String();
  IxXMLSyntaxWriter::TyStrings Exclude, Include;
  if (Namespaces.size() == 1 && Namespaces[0] == u"##any") {
    Include = {u"##any"};
  } else if (Namespaces.size() == 1 && Namespaces[0] == u"##other") {
    Exclude = {Target.empty() ? String(u"##local") : Target};
    Include = {u"##any"};
  } else {
    for (const String& N : Namespaces) {
      if (N == u"##targetNamespace") {
        if (!Target.empty()) Include.push_back(Target);
      } else {
        Include.push_back(N);
      }
    }
  }
  _XMLSyntaxWriter->CreateAny(Occurrence(Context, Any), Exclude, Include);
}

void TxXSD2Syntax::WriteAnnotations(const Ref<IySchemaItem>& Item, const Ref<IySchemaType>& Type, bool IsElement) {
  Item->WriteAnnotation(IsElement ? Ref<ISAXContentHandler>(_XMLSyntaxWriterElementAnnotation)
                                  : Ref<ISAXContentHandler>(_XMLSyntaxWriterAttributeAnnotation));
  const Ref<ISAXContentHandler> TypeHandler = IsElement
                                                  ? Ref<ISAXContentHandler>(_XMLSyntaxWriterElementTypeAnnotation)
                                                  : Ref<ISAXContentHandler>(_XMLSyntaxWriterAttributeTypeAnnotation);
  if (Type) {
    Type->WriteAnnotation(TypeHandler);
  } else {
    TypeHandler->startDocument();
    TypeHandler->endDocument();
  }
}

void TxXSD2Syntax::TranslateFixedValue(const TyNode& Node, StringView TypeName, StringView Value) {
  // One value, also when it holds the separator of enumeration lists.
  _XMLSyntaxWriter->CreateSimpleTypeEnumerated(Node, TypeName, Sorted({String(Value)}));
}

void TxXSD2Syntax::TranslateElement(const TyNode& Context, const Ref<IySchemaElement>& Element) {
  if (Element->getIsReference()) {
    _XMLSyntaxWriter->CreateElementRef(Occurrence(Context, Element), ItemName(Element));
    return;
  }
  const Ref<IySchemaType> Type = Element->getType();
  const String Name = ItemName(Element);
  const String Fixed = Element->getFixedValue();
  if (!Fixed.empty()) {
    WriteAnnotations(Element, Type, true);
    const TyNode Node = _XMLSyntaxWriter->CreateElement(Occurrence(Context, Element), Name, u"", Fixed);
    TranslateFixedValue(Node, u"", Fixed);
    return;
  }
  const String Default = yString::Normalize(Element->getDefaultValue());
  if (!Type) {
    WriteAnnotations(Element, Type, true);
    _XMLSyntaxWriter->CreateElement(Occurrence(Context, Element), Name, u"", Default);
  } else if (!Type->getName().empty()) {
    TranslateGlobalType(Type);
    WriteAnnotations(Element, Type, true);
    _XMLSyntaxWriter->CreateElement(Occurrence(Context, Element), Name, ItemName(Type), Default);
  } else if (Type->getItemType() == sikComplexType) {
    const String TypeName =
        TranslateNamelessComplexType(QueryOrRaise<IySchemaComplexType>(Type), Element->getNamespaceURI());
    WriteAnnotations(Element, Type, true);
    _XMLSyntaxWriter->CreateElement(Occurrence(Context, Element), Name, TypeName, Default);
  } else {
    WriteAnnotations(Element, Type, true);
    const TyNode Node = _XMLSyntaxWriter->CreateElement(Occurrence(Context, Element), Name, u"", Default);
    TranslateType(Node, Type);
  }
}

void TxXSD2Syntax::TranslateAttribute(const TyNode& Context, const Ref<IySchemaAttribute>& Attribute) {
  const Ref<IySchemaType> Type = Attribute->getType();
  const String Name = ItemName(Attribute);
  const String Fixed = Attribute->getFixedValue();
  if (!Fixed.empty()) {
    WriteAnnotations(Attribute, Type, false);
    const TyNode Node = _XMLSyntaxWriter->CreateAttribute(Context, Name, u"fixed", u"", Fixed);
    TranslateFixedValue(Node, Attribute->getIsReference() && Type ? ItemName(Type) : String(), Fixed);
    return;
  }
  StringView Use;
  switch (Attribute->getUse()) {
    case suOptional:
      Use = u"optional";
      break;
    case suRequired:
      Use = u"mandatory";
      break;
    case suProhibited:
      return;
    default:
      throw QuillException(u"The XML Schema holds an attribute use the syntax does not know.");
  }
  WriteAnnotations(Attribute, Type, false);
  const TyNode Node = _XMLSyntaxWriter->CreateAttribute(Context, Name, Use, Type ? ItemName(Type) : String(),
                                                        yString::Normalize(Attribute->getDefaultValue()));
  if (!Type) return;
  if (!Type->getName().empty()) TranslateGlobalType(Type);
  else TranslateSimpleType(Node, Type);
}

void TxXSD2Syntax::TranslateSimpleType(const TyNode& Context, const Ref<IySchemaType>& Type) {
  const String Name = ItemName(Type);
  const std::set<String> Values = EnumerationValues(Type);
  if (!Values.empty()) {
    _XMLSyntaxWriter->CreateSimpleTypeEnumerated(Context, Name, Sorted(Values));
    return;
  }
  switch (Type->getDerivedBy()) {
    case sdExtension:
      if (const Ref<IySchemaType> Base = FirstBaseType(Type)) TranslateSimpleType(Context, Base);
      else _XMLSyntaxWriter->CreateSimpleTypeUnknown(Context, Name);
      break;
    case sdRestriction: {
      String Datatype;
      if (!FindDatatype(Type, Datatype)) {
        _XMLSyntaxWriter->CreateSimpleTypeUnknown(Context, Name);
        break;
      }
      std::set<String> Patterns;
      for (const String& P : Type->getPatterns()) Patterns.insert(P);
      _XMLSyntaxWriter->CreateSimpleTypeDatatypeRef(
          Context, Name, Datatype, IntToStr(Type->getLength()), IntToStr(Type->getMinLength()),
          IntToStr(Type->getMaxLength()), Type->getMinExclusive(), Type->getMinInclusive(), Type->getMaxExclusive(),
          Type->getMaxInclusive(), Number(Type->getFractionDigits()), Number(Type->getTotalDigits()), Sorted(Patterns));
      break;
    }
    case sdList: {
      const TyNode Node = _XMLSyntaxWriter->CreateSimpleTypeList(Context, Name);
      if (const Ref<IySchemaType> Item = FirstBaseType(Type)) TranslateSimpleType(Node, Item);
      break;
    }
    case sdUnion: {
      const TyNode Node = _XMLSyntaxWriter->CreateSimpleTypeUnion(Context, Name);
      for (const Ref<IySchemaItem>& M : Type->getBaseTypes()) {
        const Ref<IySchemaType> Member = QueryOrRaise<IySchemaType>(M);
        if (!Member->getName().empty()) _XMLSyntaxWriter->CreateSimpleTypeUnionMember(Node, ItemName(Member));
        else TranslateSimpleType(_XMLSyntaxWriter->CreateSimpleTypeUnionMember(Node, u""), Member);
      }
      break;
    }
    default:
      _XMLSyntaxWriter->CreateSimpleTypeUnknown(Context, Name);
  }
}

void TxXSD2Syntax::DoOpen(StringView NamespaceURI, StringView URL) {
  if (_OnOpen) _OnOpen(this, NamespaceURI, URL);
}

void TxXSD2Syntax::DoClose(StringView NamespaceURI, StringView URL) {
  if (_OnClose) _OnClose(this, NamespaceURI, URL);
}
