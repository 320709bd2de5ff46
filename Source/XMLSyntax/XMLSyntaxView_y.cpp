/*
 * Reads the XML that the syntax writer saves through typed objects laid over its DOM nodes.
 * Control starts at a factory at the end, which puts a view on the root element; from there a
 * section is reached by its element name, and an item by index, name or URI. A declaration leads
 * on to its type, held inside it or looked up among the global types. The way back up goes through
 * the owner document to a new view of the root, so the views share nothing but the DOM.
 */
#include "XMLSyntax/XMLSyntaxView_y.h"

#include "XMLSyntax/XMLSyntaxItemDictionary_y.h"

namespace {

using TyXMLSyntaxViewNode = Ref<IXMLDOMNode>;
constexpr StringView XMLSyntaxViewUnit = u"Source\\XMLSyntax\\XMLSyntaxView_y";

Ref<IyXMLUniversalNameOrType> NameOf(const TyXMLSyntaxViewNode& Node, StringView Attribute) {
  return New<CyXMLUniversalNameOrType>(Node, Attribute);
}

// The base of the view objects: one node, never nil.
class CyView : public CyObject {
 public:
  // Tested once here, so the methods use _Node without a test of their own. Code that may end up
  // with no node, such as Named and TypeOrNil, has to answer nil before it constructs a view.
  explicit CyView(TyXMLSyntaxViewNode Node) : _Node(std::move(Node)) {
    constexpr Integer AssertNode = 40;
    yAssert(_Node != nullptr, XMLSyntaxViewUnit, AssertNode);
  }
  // CyView has none of the view interfaces as a base, so this does not override their getSyntax.
  // The derived classes whose interface asks for it forward to it, or they would stay abstract.
  Ref<IyXMLSyntax> getSyntax() {
    return CreateXMLSyntaxView(TyXMLSyntaxViewNode(_Node->Get_ownerDocument()->Get_documentElement()));
  }

 protected:
  String Attr(StringView Name) { return XMLSyntaxNodeAttribute(_Node, Name); }
  Integer ChildCount() { return _Node->Get_childNodes()->Get_length(); }
  TyXMLSyntaxViewNode Child(Integer Index) { return _Node->Get_childNodes()->Get_item(Index); }
  TyXMLSyntaxViewNode _Node;
};

class CyXMLBuiltInType final : public CyObject, public virtual IyXMLBuiltInType {
 public:
  explicit CyXMLBuiltInType(StringView UniversalName) : _UniversalName(UniversalName) {
    constexpr Integer AssertBuiltInType = 60;
    yAssert(IsBuiltInUniversalDatatype(_UniversalName), XMLSyntaxViewUnit, AssertBuiltInType);
    _XYZDatatype = UniversalNameToXYZDatatype(_UniversalName);
  }
  String GenerateRandomValue() override { return XYZDatatypeSampleValue(_XYZDatatype); }
  Ref<IyXMLUniversalNameOrType> getName() override { return New<CyXMLUniversalNameOrType>(_UniversalName); }
  TyXYZDatatype getXYZDatatype() override { return _XYZDatatype; }

 private:
  // An owned copy, because the name handed in may be a temporary: getAsBuiltInType passes the
  // String that Attr has just returned.
  String _UniversalName;
  TyXYZDatatype _XYZDatatype{};
};

class CyXMLAttributes;

class CyXMLComplexType final : public CyView, public virtual IyXMLComplexType {
 public:
  using CyView::CyView;
  Ref<IyXMLSyntax> getSyntax() override { return CyView::getSyntax(); }
  Ref<IyXMLUniversalNameOrType> getName() override { return NameOf(_Node, u"name"); }
  bool getMixed() override { RaiseDOMNotImplemented(u"getMixed"); }
  Ref<IyXMLAttributes> getAttributes() override;
};

class CyXMLSimpleType final : public CyView, public virtual IyXMLSimpleType {
 public:
  using CyView::CyView;
  Ref<IyXMLSyntax> getSyntax() override { return CyView::getSyntax(); }
  Ref<IyXMLUniversalNameOrType> getName() override { return NameOf(_Node, u"name"); }
  String getValue() override { return _Node->Get_nodeName(); }
};

class CyXMLType final : public CyView, public virtual IyXMLType {
 public:
  using CyView::CyView;
  Ref<IyXMLSyntax> getSyntax() override { return CyView::getSyntax(); }
  Ref<IyXMLUniversalNameOrType> getName() override { return NameOf(_Node, u"name"); }
  // The name is asked first because the writer stores built-in types as ordinary simpleType and
  // complexType elements. The built-in anyType, for instance, is a complexType element, yet it
  // answers cmpBuiltIn.
  TyXMLTypeComplexity getType_() override {
    if (IsBuiltInUniversalDatatype(Attr(u"name"))) return cmpBuiltIn;
    const String Name = _Node->Get_nodeName();
    if (Name == u"complexType") return cmpComplex;
    if (Name == u"simpleType") return cmpSimple;
    RaiseXMLSyntaxInvalid(u"Unknown type node \"%s\"", {Name});
  }
  // As getType_ yields a single kind or raises, one of these three conversions gives an object for
  // a valid type node and the other two give nil.
  Ref<IyXMLBuiltInType> getAsBuiltInType() override {
    return getType_() == cmpBuiltIn ? New<CyXMLBuiltInType>(Attr(u"name")) : nullptr;
  }
  Ref<IyXMLComplexType> getAsComplexType() override {
    return getType_() == cmpComplex ? New<CyXMLComplexType>(_Node) : nullptr;
  }
  Ref<IyXMLSimpleType> getAsSimpleType() override {
    return getType_() == cmpSimple ? New<CyXMLSimpleType>(_Node) : nullptr;
  }
};

Ref<IyXMLType> TypeOrNil(const TyXMLSyntaxViewNode& Node) { return Node ? New<CyXMLType>(Node) : nullptr; }

// A declaration with a type: attribute and element.
template <class I>
class CyDeclaration : public CyView, public virtual I {
 public:
  using CyView::CyView;
  Ref<IyXMLSyntax> getSyntax() override { return CyView::getSyntax(); }
  Ref<IyXMLUniversalNameOrType> getName() override { return NameOf(_Node, u"name"); }
  Ref<IyXMLUniversalNameOrType> getTypeRef() override { return NameOf(_Node, u"type"); }
  // Goes by the type attribute alone: neither an inline type nor the global types section is
  // looked at.
  Ref<IyXMLBuiltInType> getTypeAsBuiltInType() override {
    const String Type = Attr(u"type");
    return IsBuiltInUniversalDatatype(Type) ? New<CyXMLBuiltInType>(Type) : nullptr;
  }
  Ref<IyXMLComplexType> getTypeAsComplexType(bool AllowRedirect) override {
    const Ref<IyXMLType> T = Type(AllowRedirect);
    return T ? T->getAsComplexType() : nullptr;
  }
  Ref<IyXMLSimpleType> getTypeAsSimpleType(bool AllowRedirect) override {
    const Ref<IyXMLType> T = Type(AllowRedirect);
    return T ? T->getAsSimpleType() : nullptr;
  }

 private:
  // An inline type comes first, even when a type attribute is present too. Only the first child
  // counts, and it has to be a type node for getType_ to place it. With AllowRedirect false, a
  // declaration that has only a type attribute answers nil.
  Ref<IyXMLType> Type(bool AllowRedirect) {
    if (const TyXMLSyntaxViewNode Local = _Node->Get_firstChild()) return New<CyXMLType>(Local);
    // The presence test keeps an untyped declaration from searching for a missing name. The search
    // starts from a new view of the root, and a name that no global type has gives nil as well.
    if (AllowRedirect && XMLSyntaxNodeHasAttribute(_Node, u"type"))
      return getSyntax()->getGlobalTypes()->FindByUniversalName(Attr(u"type"));
    return nullptr;
  }
};

class CyXMLAttribute final : public CyDeclaration<IyXMLAttribute> {
 public:
  using CyDeclaration::CyDeclaration;
  // A missing default and an empty one both give an empty string, so a caller cannot tell them
  // apart here.
  String getDefault_() override {
    const TyXMLSyntaxViewNode Default = _Node->Get_attributes()->getNamedItem(u"default");
    if (!Default) return {};
    // The serialised form keeps the value's markup escaped, as readers of
    // the default value expect it.
    const String Xml = Default->Get_xml();
    // Cuts the value out of the serialised attribute. For default="red" the quotes are at 8 and
    // 12, so the 3 characters from 9 are taken. With fewer than two quotes the result is empty;
    // otherwise the unsigned length could wrap around.
    const size_t First = Xml.find(u'"'), Last = Xml.rfind(u'"');
    return First == String::npos || Last <= First ? String() : Xml.substr(First + 1, Last - First - 1);
  }
  // The match is exact and has no fallback: a text other than these three raises. The writer
  // stores the use as it is given, so whoever calls CreateAttribute has to pass one of them.
  TyXMLAttributeUse getUse() override {
    const String Use = Attr(u"use");
    if (Use == u"fixed") return useFixed;
    if (Use == u"mandatory") return useMandatory;
    if (Use == u"optional") return useOptional;
    RaiseXMLSyntaxInvalid(u"Unknown attribute use \"%s\"", {Use});
  }
};

class CyXMLElement final : public CyDeclaration<IyXMLElement> {
 public:
  using CyDeclaration::CyDeclaration;
};

class CyXMLEntity final : public CyView, public virtual IyXMLEntity {
 public:
  using CyView::CyView;
  Ref<IyXMLUniversalNameOrType> getName() override { return NameOf(_Node, u"name"); }
  String getValue() override { return Attr(u"value"); }
};

class CyXMLNamespace final : public CyView, public virtual IyXMLNamespace {
 public:
  using CyView::CyView;
  Ref<IyXMLSyntax> getSyntax() override { return CyView::getSyntax(); }
  String getURI() override { return Attr(u"uri"); }
};

class CyXMLNamespacePrefix final : public CyView, public virtual IyXMLNamespacePrefix {
 public:
  using CyView::CyView;
  Ref<IyXMLSyntax> getSyntax() override { return CyView::getSyntax(); }
  String getPrefix() override { return Attr(u"prefix"); }
  String getURI() override { return Attr(u"uri"); }
};

class CyXMLSchema final : public CyView, public virtual IyXMLSchema {
 public:
  using CyView::CyView;
  Ref<IyXMLSyntax> getSyntax() override { return CyView::getSyntax(); }
  String getURL() override { return Attr(u"url"); }
};

// A section: items by index, each a new object; find by "name" or by URI.
template <class TI, class Item, class C>
class CyXMLSyntaxViewSection : public CyView, public virtual TI {
 public:
  using CyView::CyView;
  Ref<IyXMLSyntax> getSyntax() override { return CyView::getSyntax(); }
  Integer getCount() override { return ChildCount(); }

 protected:
  // Index is a position among all child nodes, whatever they are called, so a section has to hold
  // nothing but its items. The writer sorts the sections before it saves, so the index follows
  // names, URIs or URLs, not the order of creation. An index that yields no node fails the
  // assertion in CyView.
  Ref<Item> At(Integer Index) { return New<C>(Child(Index)); }
  Ref<Item> Named(StringView NodeName, StringView Name) {
    const TyXMLSyntaxViewNode Node = XMLSyntaxNamedChild(_Node, NodeName, Name);
    return Node ? Ref<Item>(New<C>(Node)) : nullptr;
  }
  // A member template is compiled only where it is used, so sections whose items have no getURI
  // can share this base as long as they do not call it.
  template <class Out>
  bool ByURI(StringView URI, Out& Found) {
    // Cleared first, so that a failed search does not leave the caller's old reference in place.
    Found = nullptr;
    // A linear search that makes a view for each child it tests. The writer admits a URI once per
    // section, so in what it saves the first match is the only one.
    for (Integer K = 0, N = getCount(); K < N; ++K)
      if (const Ref<Item> E = At(K); E->getURI() == URI) {
        Found = E;
        return true;
      }
    return false;
  }
};

class CyXMLAttributes final : public CyXMLSyntaxViewSection<IyXMLAttributes, IyXMLAttribute, CyXMLAttribute> {
 public:
  using CyXMLSyntaxViewSection::CyXMLSyntaxViewSection;
  Ref<IyXMLAttribute> FindByUniversalName(StringView Name) override { return Named(u"attribute", Name); }
  Ref<IyXMLAttribute> getAttributes(Integer Index) override { return At(Index); }
};

class CyXMLElements final : public CyXMLSyntaxViewSection<IyXMLElements, IyXMLElement, CyXMLElement> {
 public:
  using CyXMLSyntaxViewSection::CyXMLSyntaxViewSection;
  Ref<IyXMLElement> FindByUniversalName(StringView Name) override { return Named(u"element", Name); }
  Ref<IyXMLElement> getElements(Integer Index) override { return At(Index); }
};

class CyXMLEntities final : public CyXMLSyntaxViewSection<IyXMLEntities, IyXMLEntity, CyXMLEntity> {
 public:
  using CyXMLSyntaxViewSection::CyXMLSyntaxViewSection;
  Ref<IyXMLEntity> FindByUniversalName(StringView Name) override { return Named(u"entity", Name); }
  Ref<IyXMLEntity> getEntities(Integer Index) override { return At(Index); }
};

class CyXMLNamespaces final : public CyXMLSyntaxViewSection<IyXMLNamespaces, IyXMLNamespace, CyXMLNamespace> {
 public:
  using CyXMLSyntaxViewSection::CyXMLSyntaxViewSection;
  bool Find(StringView URI, Ref<IyXMLNamespace>& Found) override { return ByURI(URI, Found); }
  Ref<IyXMLNamespace> getNamespace(Integer Index) override { return At(Index); }
};

class CyXMLNamespacePrefixes final
    : public CyXMLSyntaxViewSection<IyXMLNamespacePrefixes, IyXMLNamespacePrefix, CyXMLNamespacePrefix> {
 public:
  using CyXMLSyntaxViewSection::CyXMLSyntaxViewSection;
  bool Find(StringView URI, Ref<IyXMLNamespacePrefix>& Found) override { return ByURI(URI, Found); }
  Ref<IyXMLNamespacePrefix> getNamespacePrefix(Integer Index) override { return At(Index); }
};

class CyXMLSyntaxSchemas final : public CyXMLSyntaxViewSection<IyXMLSyntaxSchemas, IyXMLSchema, CyXMLSchema> {
 public:
  using CyXMLSyntaxViewSection::CyXMLSyntaxViewSection;
  Ref<IyXMLSchema> getSchema(Integer Index) override { return At(Index); }
};

class CyXMLTypes final : public CyXMLSyntaxViewSection<IyXMLTypes, IyXMLType, CyXMLType> {
 public:
  using CyXMLSyntaxViewSection::CyXMLSyntaxViewSection;
  Ref<IyXMLType> FindByUniversalName(StringView Name) override {
    if (const TyXMLSyntaxViewNode Node = XMLSyntaxNamedChild(_Node, u"complexType", Name)) return New<CyXMLType>(Node);
    return TypeOrNil(XMLSyntaxNamedChild(_Node, u"simpleType", Name));
  }
  Ref<IyXMLType> getType_(Integer Index) override { return At(Index); }
  // These three take the type at Index and answer nil when it is of another kind, so a loop up to
  // getCount has to expect nil.
  Ref<IyXMLBuiltInType> getTypeAsBuiltInType(Integer Index) override { return At(Index)->getAsBuiltInType(); }
  Ref<IyXMLComplexType> getTypeAsComplexType(Integer Index) override { return At(Index)->getAsComplexType(); }
  Ref<IyXMLSimpleType> getTypeAsSimpleType(Integer Index) override { return At(Index)->getAsSimpleType(); }
};

// The first child is the attribute list because the writer appends "attributes" to a complex type
// before "model". With another child in front, the collection would be laid over the wrong node.
Ref<IyXMLAttributes> CyXMLComplexType::getAttributes() { return New<CyXMLAttributes>(_Node->Get_firstChild()); }

class CyXMLSyntax final : public CyView, public virtual IyXMLSyntax {
 public:
  using CyView::CyView;
  String getNamespace() override { return Attr(u"namespace"); }
  String getSchemaURL() override { return Attr(u"schemaURL"); }
  String getPublicID() override { return Attr(u"publicID"); }
  String getSystemID() override { return Attr(u"systemID"); }
  Ref<IyXMLAttributes> getGlobalAttributes() override { return New<CyXMLAttributes>(Section(u"attributes")); }
  Ref<IyXMLElements> getGlobalElements() override { return New<CyXMLElements>(Section(u"elements")); }
  Ref<IyXMLEntities> getGlobalEntities() override { return New<CyXMLEntities>(Section(u"entities")); }
  Ref<IyXMLNamespaces> getGlobalNamespaces() override { return New<CyXMLNamespaces>(Section(u"namespaces")); }
  Ref<IyXMLNamespacePrefixes> getGlobalNamespacePrefixes() override {
    return New<CyXMLNamespacePrefixes>(Section(u"namespacePrefixes"));
  }
  Ref<IyXMLSyntaxSchemas> getGlobalSchemas() override { return New<CyXMLSyntaxSchemas>(Section(u"schemas")); }
  Ref<IyXMLTypes> getGlobalTypes() override { return New<CyXMLTypes>(Section(u"types")); }
  Ref<IyXMLTypes> getGlobalXSLT() override { return New<CyXMLTypes>(Section(u"xslt")); }

 private:
  // The writer's constructor makes all eight sections before anything is added, so one without
  // items is still found and gives a collection with a count of 0.
  TyXMLSyntaxViewNode Section(StringView Name) { return XMLSyntaxChild(_Node, Name); }
};

}  // namespace

Ref<IyXMLSyntax> CreateXMLSyntaxView(const Ref<IxXMLSyntax>& XMLSyntax) {
  constexpr Integer AssertValidSyntax = 300;
  yAssert(XMLSyntax && XMLSyntax->getIsValid(), XMLSyntaxViewUnit, AssertValidSyntax);
  // The global attributes section is a direct child of the root element, so its parent is the root
  // that the view needs.
  return New<CyXMLSyntax>(XMLSyntax->getGlobalAttributes()->Get_parentNode());
}

// Root has to be the root element itself, as the sections are looked up among its children. Its
// validity is not asked here.
Ref<IyXMLSyntax> CreateXMLSyntaxView(const Ref<IXMLDOMNode>& Root) { return New<CyXMLSyntax>(Root); }

Ref<IyXMLBuiltInType> CreateXMLBuiltInType(StringView UniversalName) { return New<CyXMLBuiltInType>(UniversalName); }
