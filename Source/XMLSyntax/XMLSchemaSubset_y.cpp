/*
 * Translates the DOM tree of an XML Schema document directly into the syntax format, with no
 * compiled schema model in between. ReadXMLSchemaSubset loads the document and hands it to
 * WriteXMLSchemaSubset, which creates the writer and lets a TySchemaReader walk the tree top down.
 * The reader calls the writer for each declaration as it meets it, so the output follows document
 * order and references are passed on as names. Constructs the walk does not handle raise an
 * exception, which ends the translation before the writer is flushed.
 */
#include "XMLSyntax/XMLSchemaSubset_y.h"

#include "IO/FileSystem_y.h"
#include "IO/URL_y.h"
#include "System/Format_y.h"
#include "System/String_y.h"
#include "XML/MSXMLDOMDocumentLoader_y.h"
#include "XMLSyntax/XMLDatatypes_y.h"
#include "XMLSyntax/XMLSyntaxNode_y.h"
#include "XMLSyntax/XMLSyntaxWriter_xT.h"

namespace {

using TyXMLSchemaSubsetNode = Ref<IXMLDOMNode>;

// The Read methods recurse in parallel over two trees: they take the writer's node that receives
// the output (Context) and the schema node to translate. Names are turned into universal names
// here, before they reach the writer.
class TySchemaReader {
 public:
  // The qualification of local element names is read once from the schema's root, because it
  // applies to every local element below it.
  TySchemaReader(const TyXMLSchemaSubsetNode& Schema, const Ref<TxXMLSyntaxWriter>& Writer, StringView TargetNamespace)
      : _Schema(Schema), _Writer(Writer) {
    _TargetNamespace = TargetNamespace;
    _Qualified = Attribute(Schema, u"elementFormDefault") == u"qualified";
  }

  // The namespace is created before the declarations whose names carry it; a schema without a
  // target namespace creates none. Global types get a universal name, which is how ReadComplexType
  // and ReadSimpleType tell them from anonymous ones, whose name is empty.
  void Read() {
    if (!_TargetNamespace.empty()) _Writer->CreateNamespace(_TargetNamespace);
    for (const TyXMLSchemaSubsetNode& Child : SchemaChildren(_Schema)) {
      const String Kind = Child->Get_baseName();
      if (Kind == u"element") ReadElement(_Writer->getElements(), Child, true);
      else if (Kind == u"complexType") ReadComplexType(_Writer->getTypes(), Child, Global(Attribute(Child, u"name")));
      else if (Kind == u"simpleType") ReadSimpleType(_Writer->getTypes(), Child, Global(Attribute(Child, u"name")));
      else if (Kind != u"annotation") Unsupported(Kind);
    }
  }

 private:
  static String Attribute(const TyXMLSchemaSubsetNode& Node, StringView Name) {
    const Ref<IXMLDOMElement> E = Query<IXMLDOMElement>(Node);
    return E ? DOMVariantToStr(E->getAttribute(Name)) : String();
  }
  // Tells an absent attribute from one that is present but empty, which the text from Attribute
  // alone is not used to decide. Resolve depends on this for xmlns="".
  static bool HasAttribute(const TyXMLSchemaSubsetNode& Node, StringView Name) {
    const Ref<IXMLDOMElement> E = Query<IXMLDOMElement>(Node);
    return E && E->getAttributeNode(Name) != nullptr;
  }

  // The element children in the XML Schema namespace, annotations left out.
  static std::vector<TyXMLSchemaSubsetNode> SchemaChildren(const TyXMLSchemaSubsetNode& Node) {
    std::vector<TyXMLSchemaSubsetNode> Result;
    for (TyXMLSchemaSubsetNode C = Node->Get_firstChild(); C; C = C->Get_nextSibling()) {
      if (C->Get_nodeType() != NODE_ELEMENT) continue;
      // A child element from a foreign namespace raises instead of being skipped. Annotations are
      // dropped without being entered, so foreign markup inside them does no harm.
      if (C->Get_namespaceURI() != XMLSchemaNamespaceURI) Unsupported(C->Get_nodeName());
      if (C->Get_baseName() != u"annotation") Result.push_back(C);
    }
    return Result;
  }

  [[noreturn]] static void Unsupported(StringView Construct) {
    throw QuillException(u"The construct \"%s\" is not supported.", {String(Construct)});
  }

  // With target namespace "urn:a", "Item" becomes "{urn:a}Item"; without one it stays "Item".
  String Global(StringView Local) const {
    return _TargetNamespace.empty() ? String(Local) : u"{" + _TargetNamespace + u"}" + String(Local);
  }

  // The universal name of a QName written in the schema: built-in types go
  // to the built-in prefix.
  String Resolve(const TyXMLSchemaSubsetNode& Context, StringView QName) const {
    // With xmlns:t="urn:a" in scope, "t:Item" splits into prefix "t" and local name "Item", looks
    // up "xmlns:t" and gives "{urn:a}Item". A name without a prefix looks up plain "xmlns".
    const size_t Colon = QName.find(u':');
    const String Prefix(Colon == StringView::npos ? StringView() : QName.substr(0, Colon));
    const String Local(Colon == StringView::npos ? QName : QName.substr(Colon + 1));
    const String Declaration = Prefix.empty() ? String(u"xmlns") : u"xmlns:" + Prefix;
    String Namespace;
    bool Found = false;
    // Walks from the node itself up through its ancestors and stops at the first declaration, so
    // an inner one hides an outer one. This is why callers pass the node that carries the QName
    // and not the schema root. The document node ends the walk.
    for (TyXMLSchemaSubsetNode N = Context; N && N->Get_nodeType() == NODE_ELEMENT && !Found; N = N->Get_parentNode())
      if (HasAttribute(N, Declaration)) {
        Namespace = Attribute(N, Declaration);
        Found = true;
      }
    // Only a prefix needs a declaration. An unprefixed name with no default namespace, or with one
    // reset by xmlns="", falls through and stays a bare local name.
    if (!Found && !Prefix.empty()) throw QuillException(u"The prefix \"%s\" is not declared.", {Prefix});
    if (Namespace == XMLSchemaNamespaceURI) return BuiltInUniversalName(Local);
    return Namespace.empty() ? Local : u"{" + Namespace + u"}" + Local;
  }

  // An absent minOccurs or maxOccurs counts as 1, the default of XML Schema, and "unbounded"
  // becomes -1.
  static Integer Occurs(const TyXMLSchemaSubsetNode& Node, StringView Name) {
    if (!HasAttribute(Node, Name)) return 1;
    const String Text = Attribute(Node, Name);
    if (Text == u"unbounded") return -1;
    return yString::ToInteger(Text);
  }

  // The context a particle goes into, with its occurrence applied.
  TyXMLSchemaSubsetNode Occurrence(const TyXMLSchemaSubsetNode& Context, const TyXMLSchemaSubsetNode& Particle) {
    // Once each way is left as is: the particle goes directly into Context. minOccurs="0" alone
    // gives 0 and 1, hence an "optional" group; minOccurs="0" with maxOccurs="unbounded" gives a
    // repetition of 0 and -1. The wrapper must exist before the particle is written, since the
    // particle is created inside the node returned here.
    const Integer Min = Occurs(Particle, u"minOccurs"), Max = Occurs(Particle, u"maxOccurs");
    if (Min == 1 && Max == 1) return Context;
    if (Min == 0 && Max == 1) return _Writer->CreateGroup(Context, u"optional");
    return _Writer->CreateRepetition(Context, Min, Max);
  }

  // Does not look at minOccurs and maxOccurs itself: for a local element, ReadGroup has already
  // applied them through Context.
  void ReadElement(const TyXMLSchemaSubsetNode& Context, const TyXMLSchemaSubsetNode& Element, bool IsGlobal) {
    if (HasAttribute(Element, u"ref")) {
      _Writer->CreateElementRef(Context, Resolve(Element, Attribute(Element, u"ref")));
      return;
    }
    const String Local = Attribute(Element, u"name");
    // A global element always belongs to the target namespace; a local one does so only under
    // elementFormDefault="qualified". With target "urn:a", a local "Line" is written as
    // "{urn:a}Line" when qualified and as "Line" otherwise.
    const String Name = IsGlobal || _Qualified ? Global(Local) : Local;
    // The type name stays empty when the attribute is absent; an anonymous type found among the
    // children is then written inside the declaration.
    const String Type = HasAttribute(Element, u"type") ? Resolve(Element, Attribute(Element, u"type")) : String();
    const TyXMLSchemaSubsetNode Declaration =
        _Writer->CreateElement(Context, Name, Type, Attribute(Element, u"default"));
    for (const TyXMLSchemaSubsetNode& Child : SchemaChildren(Element)) {
      const String Kind = Child->Get_baseName();
      if (Kind == u"complexType") ReadComplexType(Declaration, Child, u"");
      else if (Kind == u"simpleType") ReadSimpleType(Declaration, Child, u"");
      else Unsupported(Kind);
    }
  }

  void ReadComplexType(const TyXMLSchemaSubsetNode& Context, const TyXMLSchemaSubsetNode& Type, StringView Name) {
    const std::vector<TyXMLSchemaSubsetNode> Children = SchemaChildren(Type);
    // The children are scanned once beforehand because CreateComplexType must be told at creation
    // whether the type has a particle, whereas the particle itself can only be written into the
    // node that call creates.
    bool HasParticle = false;
    for (const TyXMLSchemaSubsetNode& C : Children)
      if (C->Get_baseName() == u"sequence" || C->Get_baseName() == u"choice") HasParticle = true;
    const bool Mixed = Attribute(Type, u"mixed") == u"true";
    const TyXMLSchemaSubsetNode ComplexType =
        _Writer->CreateComplexType(Context, !HasParticle, Mixed, Name, Name.empty());
    // The nodes are picked by position, so this relies on the layout CreateComplexType builds:
    // attributes first, then the model, whose first child takes complex content and whose second
    // takes simple content. A change of that order in the writer must be repeated here.
    const auto& Parts = AsXMLSyntaxElement(ComplexType)->Children();
    const TyXMLSchemaSubsetNode Attributes = Parts[0];
    const TyXMLSchemaSubsetNode Model = Parts[1];
    const TyXMLSchemaSubsetNode Complex = AsXMLSyntaxElement(Model)->Children()[0];
    const TyXMLSchemaSubsetNode Simple = AsXMLSyntaxElement(Model)->Children()[1];
    for (const TyXMLSchemaSubsetNode& C : Children) {
      const String Kind = C->Get_baseName();
      if (Kind == u"sequence" || Kind == u"choice") ReadGroup(Complex, C);
      else if (Kind == u"attribute") ReadAttribute(Attributes, C);
      else if (Kind == u"simpleContent") ReadSimpleContent(Attributes, Simple, C);
      else Unsupported(Kind);
    }
  }

  void ReadSimpleContent(const TyXMLSchemaSubsetNode& Attributes, const TyXMLSchemaSubsetNode& Simple,
                         const TyXMLSchemaSubsetNode& Content) {
    for (const TyXMLSchemaSubsetNode& C : SchemaChildren(Content)) {
      if (C->Get_baseName() != u"extension") Unsupported(C->Get_baseName());
      // The base of the extension becomes the type of the simple content node, and the attributes
      // of the extension join the same list that attributes written directly in a complex type
      // use.
      AsXMLSyntaxElement(Simple)->SetAttribute(u"type", Resolve(C, Attribute(C, u"base")));
      for (const TyXMLSchemaSubsetNode& A : SchemaChildren(C)) {
        if (A->Get_baseName() != u"attribute") Unsupported(A->Get_baseName());
        ReadAttribute(Attributes, A);
      }
    }
  }

  void ReadGroup(const TyXMLSchemaSubsetNode& Context, const TyXMLSchemaSubsetNode& Group) {
    // The group's own occurrence wraps it from outside: a choice with maxOccurs="unbounded"
    // becomes a repetition that contains a "choice" group.
    const TyXMLSchemaSubsetNode Target = _Writer->CreateGroup(Occurrence(Context, Group), Group->Get_baseName());
    for (const TyXMLSchemaSubsetNode& C : SchemaChildren(Group)) {
      const String Kind = C->Get_baseName();
      // An element gets its occurrence applied here, but a nested group is passed Target
      // unchanged, because the recursive call applies the occurrence itself; doing it in both
      // places would wrap the group twice.
      if (Kind == u"element") ReadElement(Occurrence(Target, C), C, false);
      else if (Kind == u"sequence" || Kind == u"choice") ReadGroup(Target, C);
      else Unsupported(Kind);
    }
  }

  void ReadAttribute(const TyXMLSchemaSubsetNode& Attributes, const TyXMLSchemaSubsetNode& A) {
    if (HasAttribute(A, u"ref")) Unsupported(u"attribute ref");
    String Use = u"optional", Default = Attribute(A, u"default");
    if (Attribute(A, u"use") == u"required") Use = u"mandatory";
    // Tested after "use", so a fixed value wins: use="required" fixed="1.0" is written as "fixed"
    // with "1.0" in the place of the default.
    if (HasAttribute(A, u"fixed")) {
      Use = u"fixed";
      Default = Attribute(A, u"fixed");
    }
    const String Type = HasAttribute(A, u"type") ? Resolve(A, Attribute(A, u"type")) : String();
    const TyXMLSchemaSubsetNode Declaration =
        _Writer->CreateAttribute(Attributes, Attribute(A, u"name"), Use, Type, Default);
    for (const TyXMLSchemaSubsetNode& C : SchemaChildren(A)) {
      if (C->Get_baseName() != u"simpleType") Unsupported(C->Get_baseName());
      ReadSimpleType(Declaration, C, u"");
    }
  }

  void ReadSimpleType(const TyXMLSchemaSubsetNode& Context, const TyXMLSchemaSubsetNode& Type, StringView Name) {
    for (const TyXMLSchemaSubsetNode& C : SchemaChildren(Type)) {
      const String Kind = C->Get_baseName();
      if (Kind == u"list" || Kind == u"union") {
        // The item or member types are not examined; the type is recorded as unknown, so a list or
        // union does not stop the translation.
        _Writer->CreateSimpleTypeUnknown(Context, Name);
        continue;
      }
      if (Kind != u"restriction") Unsupported(Kind);
      ReadRestriction(Context, C, Name);
    }
  }

  void ReadRestriction(const TyXMLSchemaSubsetNode& Context, const TyXMLSchemaSubsetNode& Restriction,
                       StringView Name) {
    std::vector<String> Enumerations;
    const Ref<CyFastStringDictionary> Patterns = New<CyFastStringDictionary>();
    // Single-valued facets are collected by element name, so their order in the schema does not
    // matter and a repeated one keeps its last value. Enumerations and patterns may occur several
    // times and are gathered separately.
    std::map<String, String> Facets;
    for (const TyXMLSchemaSubsetNode& F : SchemaChildren(Restriction)) {
      const String Kind = F->Get_baseName();
      const String Value = Attribute(F, u"value");
      if (Kind == u"enumeration") Enumerations.push_back(Value);
      else if (Kind == u"pattern") Patterns->Insert(Value);
      else if (Kind == u"simpleType") Unsupported(u"restriction of an anonymous type");
      else Facets[Kind] = Value;
    }
    // One enumeration value is enough to choose this form, which is written without the base type
    // and the other facets.
    if (!Enumerations.empty()) {
      // Enumerations keep the schema's order.
      const TyXMLSchemaSubsetNode Enumerated = _Writer->CreateSimpleTypeEnumerated(Context, Name, u"()");
      for (const String& E : Enumerations) _Writer->CreateSimpleTypeEnumeration(Enumerated, E);
      return;
    }
    // A facet the restriction lacks is passed as empty text. For maxLength="10" alone, only that
    // argument is filled.
    auto Facet = [&](StringView K) -> String {
      const auto It = Facets.find(String(K));
      return It == Facets.end() ? String() : It->second;
    };
    _Writer->CreateSimpleTypeDatatypeRef(
        Context, Name, Resolve(Restriction, Attribute(Restriction, u"base")), Facet(u"length"), Facet(u"minLength"),
        Facet(u"maxLength"), Facet(u"minExclusive"), Facet(u"minInclusive"), Facet(u"maxExclusive"),
        Facet(u"maxInclusive"), Facet(u"fractionDigits"), Facet(u"totalDigits"), Patterns);
  }

  TyXMLSchemaSubsetNode _Schema;
  Ref<TxXMLSyntaxWriter> _Writer;
  String _TargetNamespace;
  bool _Qualified = false;
};

}  // namespace

void WriteXMLSchemaSubset(const Ref<IXMLDOMDocument2>& Document, StringView SchemaURL, StringView TargetNamespace,
                          StringView Version, const Ref<IyBlob>& XMLSyntaxBlob,
                          const Ref<IyLocalURL>& XMLSyntaxSynFileLocalURL,
                          const std::function<void(IxXMLSyntaxWriter&)>& BeforeFlush) {
  const TyXMLSchemaSubsetNode Schema = Document->Get_documentElement();
  if (!Schema || Schema->Get_baseName() != u"schema" || Schema->Get_namespaceURI() != XMLSchemaNamespaceURI)
    throw QuillException(u"The document is no XML Schema.");
  const Ref<TxXMLSyntaxWriter> Writer = New<TxXMLSyntaxWriter>(XMLSyntaxBlob, XMLSyntaxSynFileLocalURL, Version,
                                                               TargetNamespace, SchemaURL, u"", swXMLSchema);
  // The whole tree is read before CreateSchema, and BeforeFlush comes last so that the callback
  // can still add to the writer's output. An empty callback is skipped.
  TySchemaReader(Schema, Writer, TargetNamespace).Read();
  Writer->CreateSchema(SchemaURL);
  if (BeforeFlush) BeforeFlush(*Writer);
  Writer->Flush();
}

Ref<IxXMLSyntax> ReadXMLSchemaSubset(StringView SchemaURL) {
  try {
    const Ref<IyURL> URL = New<CyURL>(SchemaURL);
    const Ref<IXMLDOMDocument2> Document = XMLEngine()->CreateDocument(false);
    // Synchronous loading ensures the tree is complete when the root is read below. External
    // resources are not resolved and the document is not validated against a DTD or schema while
    // parsing.
    Document->Set_async(false);
    Document->Set_preserveWhiteSpace(false);
    Document->Set_resolveExternals(false);
    Document->Set_validateOnParse(false);
    if (!CyMSXMLDOMDocumentLoader::Load_SYNCHRONOUS_(Document, SchemaURL, FileSystems()->OpenInputStream(URL)))
      throw QuillException(Document->Get_parseError()->Get_reason());
    const TyXMLSchemaSubsetNode Root = Document->Get_documentElement();
    const Ref<IXMLDOMElement> RootElement = Query<IXMLDOMElement>(Root);
    // A document without a root gets an empty namespace here and is then refused by
    // WriteXMLSchemaSubset.
    const String TargetNamespace = RootElement ? DOMVariantToStr(RootElement->getAttribute(u"targetNamespace")) : u"";
    const Ref<CyBlobByMemory> Blob = New<CyBlobByMemory>();
    WriteXMLSchemaSubset(Document, SchemaURL, TargetNamespace, CurrentSyntaxVersion(), Ref<IyBlob>(Blob), nullptr,
                         nullptr);
    // The syntax is opened on the same in-memory blob, which is possible only after the writer has
    // flushed into it.
    const Ref<TxXMLSyntax> Syntax = New<TxXMLSyntax>(Ref<IyBlob>(Blob));
    if (!Syntax->getIsValid()) throw QuillException(u"The syntax built from it is not valid.");
    return Syntax;
  } catch (const std::exception& E) {
    // Failures derived from std::exception, from opening the URL to the validity check, leave as
    // one message naming the schema, with the original exception attached as the cause.
    throw QuillException(u"Cannot read the XML Schema \"%s\".", {String(SchemaURL)}, E);
  }
}
