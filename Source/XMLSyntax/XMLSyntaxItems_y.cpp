/*
 * Turns the DOM nodes of a syntax document into typed items: sections, declarations, content
 * models and types. CreateXMLSyntaxItem picks the class from the node name, and items call it, or
 * the type factories, for their children with themselves as parent. Compositors, attribute lists,
 * enumerations and unions read their children when they are made. The types of elements, the
 * targets of references and the items of particles wait for the first request, which lets a
 * recursive type be opened step by step. Types given by name are looked up among the global types
 * of the syntax.
 */
#include "XMLSyntax/XMLSyntaxItems_y.h"

#include <cstdint>

#include "System/String_y.h"
#include "XML/XMLDOMHelper_y.h"
#include "XMLSyntax/XMLPatternParser_y.h"
#include "XMLSyntax/XMLSyntax_xT.h"
#include "XMLSyntax/XMLSyntaxItemDictionary_y.h"

// Does not return, so functions with a result may end in a call of it without a return statement
// after it.
void RaiseXMLSyntaxInvalid(StringView Format, TyFormatArgs Args) { throw CyXMLSyntaxInvalidException(Format, Args); }

namespace {

using TyXMLSyntaxItemsNode = Ref<IXMLDOMNode>;

// The first element child (a damaged file may carry other nodes).
TyXMLSyntaxItemsNode FirstChild(const TyXMLSyntaxItemsNode& Node) { return Node ? Node->Get_firstChild() : nullptr; }

// A negative index gives nil, which CreateXMLSyntaxItem and AsMember both pass on as nil. Indexes
// count the same child list whose length ChildCount reports, so the two agree whatever kinds of
// node the list holds.
TyXMLSyntaxItemsNode ChildAt(const TyXMLSyntaxItemsNode& Node, Integer Index) {
  if (Index < 0) return nullptr;
  return Node->Get_childNodes()->Get_item(Index);
}

template <class I>
Ref<I> AsMember(const Ref<IyXMLSyntaxItem>& Item) {
  return Item ? QueryOrRaise<I>(Item) : nullptr;
}

// --- Item base -----------------------------------------------------------------------

class CyXMLSyntaxItem : public CyObject, public virtual IyXMLSyntaxItem {
 public:
  // Parent is a plain pointer and is not kept alive by the item. Parents that cache their children
  // hold counted references to them, so a counted reference back would form a cycle that is never
  // released. Whoever calls getParent must therefore keep the parent itself alive.
  CyXMLSyntaxItem(TyXMLSyntaxItemsNode Node, Ref<IyXMLPrefixMappings> Mappings, Ref<IxXMLSyntax> Syntax,
                  IyXMLSyntaxItem* Parent)
      : XMLDOMNode(std::move(Node)),
        XMLPrefixMappings(std::move(Mappings)),
        XMLSyntax(std::move(Syntax)),
        XMLSyntaxItemParent(Parent) {}

  // The identity is that of the DOM node and not of the item, so two items made for the same node
  // share one ID. This matters because many getters make a new item at each call.
  Ref<IxObject> getID() override { return Ref<IxObject>(XMLDOMNode.Identity()); }
  IyXMLSyntaxItem* getParent() override { return XMLSyntaxItemParent; }
  Ref<IxXMLSyntax> getXMLSyntax() override { return XMLSyntax; }

  // Items order by the identity of their node, as unsigned machine words.
  Int64 CompareToObject(const Ref<IyObject>& O) override {
    Ref<IyXMLSyntaxItem> Other;
    if (!Supports<IyXMLSyntaxItem>(O, &Other)) return CyObject::CompareToObject(O);
    // The words are compared and not subtracted, since the difference of two unsigned addresses
    // need not fit the signed result.
    const auto A = reinterpret_cast<std::uintptr_t>(getID().Identity());
    const auto B = reinterpret_cast<std::uintptr_t>(Other->getID().Identity());
    return A < B ? -1 : A > B ? 1 : 0;
  }

 protected:
  String Attr(StringView Name) const { return XMLSyntaxNodeAttribute(XMLDOMNode, Name); }
  // The new item gets this item as its parent, so the parent chain records the route by which it
  // was reached, which need not be the nesting in the DOM.
  Ref<IyXMLSyntaxItem> Make(const TyXMLSyntaxItemsNode& Node) {
    return CreateXMLSyntaxItem(Node, XMLPrefixMappings, XMLSyntax, this);
  }
  Integer ChildCount() const { return XMLDOMNode->Get_childNodes()->Get_length(); }
  template <class I>
  Ref<I> Member(Integer Index) {
    return AsMember<I>(Make(ChildAt(XMLDOMNode, Index)));
  }

  TyXMLSyntaxItemsNode XMLDOMNode;
  Ref<IyXMLPrefixMappings> XMLPrefixMappings;
  Ref<IxXMLSyntax> XMLSyntax;
  IyXMLSyntaxItem* XMLSyntaxItemParent;
};

// The universal name in the node's "name" attribute and the names made of
// it; each cached once it is not empty.
class TyNameCache {
 public:
  String Local, Namespace, QName, UName, Clark;
  // The empty text marks a name not worked out yet. A name that really is empty, such as the
  // namespace of an unqualified element, is therefore computed again at each call, with the same
  // result. If Compute throws, Cached stays as it was and the next call tries again.
  template <class F>
  static const String& Get(String& Cached, F Compute) {
    if (Cached.empty()) Cached = Compute();
    return Cached;
  }
};

// --- Sections --------------------------------------------------------------------------

class CyAttribute;

class CyAttributes final : public CyXMLSyntaxItem, public virtual IyAttributes {
 public:
  // Defined below CyAttribute, because it creates objects of that class and needs its full
  // definition.
  CyAttributes(TyXMLSyntaxItemsNode Node, Ref<IyXMLPrefixMappings> Mappings, Ref<IxXMLSyntax> Syntax,
               IyXMLSyntaxItem* Parent);
  TyNodeType getNodeType() override { return nodeAttributes; }
  // Linear search by universal name, "{uri}local" or the bare local name, and not by the qualified
  // names used for sorting. Returns nil when no attribute has the name.
  Ref<IyAttribute> FindAttribute(StringView UName) override {
    for (const Ref<IyAttribute>& A : Attributes)
      if (A->getUName() == UName) return A;
    return nullptr;
  }
  Integer getCount() override { return static_cast<Integer>(Attributes.size()); }
  Ref<IyAttribute> getAttributes(Integer Index) override { return Attributes.at(static_cast<size_t>(Index)); }

 private:
  // Filled once by the constructor in display order, so repeated requests give the same items, and
  // what an attribute has cached is kept between them.
  std::vector<Ref<IyAttribute>> Attributes;
};

// A section whose members are made anew at each request.
template <class Self, class TMember, TyNodeType Kind>
class CySection : public CyXMLSyntaxItem, public virtual Self {
 public:
  using CyXMLSyntaxItem::CyXMLSyntaxItem;
  TyNodeType getNodeType() override { return Kind; }
  Integer getCount() override { return ChildCount(); }

 protected:
  // Two calls with the same index give two items with the same ID. What one of them has cached,
  // such as its type, is unknown to the other, so callers that need it again should hold on to the
  // item. The word template is required because this depends on the template parameters.
  Ref<TMember> Get(Integer Index) { return this->template Member<TMember>(Index); }
};

class CyElements final : public CySection<IyElements, IyElement, nodeElements> {
 public:
  using CySection::CySection;
  Ref<IyElement> getElements(Integer Index) override { return Get(Index); }
};
class CyEntities final : public CySection<IyEntities, IyEntity, nodeEntities> {
 public:
  using CySection::CySection;
  Ref<IyEntity> getEntities(Integer Index) override { return Get(Index); }
};
class CyNamespaces final : public CySection<IyNamespaces, IyNamespace, nodeNamespaces> {
 public:
  using CySection::CySection;
  Ref<IyNamespace> getNamespaces(Integer Index) override { return Get(Index); }
};
class CyNamespacePrefixes final : public CySection<IyNamespacePrefixes, IyNamespacePrefix, nodeNamespacePrefixes> {
 public:
  using CySection::CySection;
  // Where doubles as the loop counter, so on success it already holds the index of the first entry
  // with this URI. On failure it is -1, unlike the Find of the attribute dictionary, which then
  // gives the place for inserting. Several prefixes may be declared for one URI; the first in
  // document order wins.
  bool Find(StringView URI, Integer& Where) override {
    const Integer Count = getCount();
    for (Where = 0; Where < Count; ++Where)
      if (getNamespacePrefixes(Where)->getURI() == URI) return true;
    Where = -1;
    return false;
  }
  Ref<IyNamespacePrefix> getNamespacePrefixes(Integer Index) override { return Get(Index); }
};
class CyPatterns final : public CySection<IyPatterns, IyPattern, nodePatterns> {
 public:
  using CySection::CySection;
  Ref<IyPattern> getPatterns(Integer Index) override { return Get(Index); }
};
class CyTypes final : public CySection<IyTypes, IyType, nodeTypes> {
 public:
  using CySection::CySection;
  Ref<IyType> getTypes(Integer Index) override { return Get(Index); }
};
class CyXSLT final : public CySection<IyXSLT, IyElement, nodeXSLT> {
 public:
  using CySection::CySection;
  Ref<IyElement> getElements(Integer Index) override { return Get(Index); }
};

// --- Plain declarations ------------------------------------------------------------------

class CyEntity final : public CyXMLSyntaxItem, public virtual IyEntity {
 public:
  using CyXMLSyntaxItem::CyXMLSyntaxItem;
  TyNodeType getNodeType() override { return nodeEntity; }
  String getName() override { return Attr(u"name"); }
  String getValue() override { return Attr(u"value"); }
};
class CyNamespace final : public CyXMLSyntaxItem, public virtual IyNamespace {
 public:
  using CyXMLSyntaxItem::CyXMLSyntaxItem;
  TyNodeType getNodeType() override { return nodeNamespace; }
  String getURI() override { return Attr(u"uri"); }
};
class CyNamespacePrefix final : public CyXMLSyntaxItem, public virtual IyNamespacePrefix {
 public:
  using CyXMLSyntaxItem::CyXMLSyntaxItem;
  TyNodeType getNodeType() override { return nodeNamespacePrefix; }
  String getPrefix() override { return Attr(u"prefix"); }
  String getURI() override { return Attr(u"uri"); }
};
class CyPattern final : public CyXMLSyntaxItem, public virtual IyPattern {
 public:
  using CyXMLSyntaxItem::CyXMLSyntaxItem;
  TyNodeType getNodeType() override { return nodePattern; }
  // The pattern is parsed anew at each call, so keep the result when matching many values.
  Ref<IyRegExpr> getRegExp() override { return New<CyXMLPatternParser>(getValue())->Parse(); }
  String getValue() override { return Attr(u"value"); }
};
class CyAny final : public CyXMLSyntaxItem, public virtual IyAny {
 public:
  using CyXMLSyntaxItem::CyXMLSyntaxItem;
  TyNodeType getNodeType() override { return nodeAny; }
  // An absent attribute reads as the empty text here and in getIncludeURI, so callers cannot tell
  // it from one that is present but empty.
  String getExcludeURI() override { return Attr(u"excludeURI"); }
  String getIncludeURI() override { return Attr(u"includeURI"); }
};

// --- Declarations with a type ---------------------------------------------------------------

template <class Self>
class CyNodeWithType : public CyXMLSyntaxItem, public virtual Self {
 public:
  using CyXMLSyntaxItem::CyXMLSyntaxItem;
  String getClarkName() override {
    return TyNameCache::Get(Names.Clark, [&] { return MakeClarkName(getNamespace(), getLocalName()); });
  }
  String getLocalName() override {
    return TyNameCache::Get(Names.Local, [&] { return NodeNameAttributeLocalName(XMLDOMNode); });
  }
  String getNamespace() override {
    return TyNameCache::Get(Names.Namespace, [&] { return ClarkNameNamespacePart(getUName()); });
  }
  String getQName() override {
    // Worked out with the prefix mappings given to the constructor. Once the result is not empty
    // it stays for the life of the item, even if a prefix is mapped differently afterwards.
    return TyNameCache::Get(Names.QName, [&] {
      String Q;
      NameAttributeToQName(XMLPrefixMappings, getUName(), XMLDOMNode->Get_nodeName(), Q);
      return Q;
    });
  }
  String getUName() override {
    return TyNameCache::Get(Names.UName, [&] { return Attr(u"name"); });
  }
  // A declaration either names its type in the type attribute or holds it as its child node. This
  // test looks at the child, getType_ at the attribute, so a declaration must not carry both if
  // the two answers are to agree.
  bool getIsTypeRef() override { return !XMLDOMNode->hasChildNodes(); }
  Ref<IyType> getType_() override {
    // Resolved only on request, because a type may contain an element of that same type.
    // Compositors create their elements at once, so resolving here in the constructor would never
    // end for such a type. A walk over it still meets new items at each level and needs a stop of
    // its own, for which getID can serve. With neither attribute nor child the result is nil.
    if (!TypeCached) {
      if (XMLSyntaxNodeHasAttribute(XMLDOMNode, u"type"))
        TypeCached = FindXMLSyntaxType(Attr(u"type"), XMLPrefixMappings, XMLSyntax, this);
      else TypeCached = CreateXMLSyntaxType(FirstChild(XMLDOMNode), XMLPrefixMappings, XMLSyntax, this);
    }
    return TypeCached;
  }
  String getAnnotation() override { return Attr(u"annotation"); }
  String getDefaultValue() override { return Attr(u"default"); }
  String getDocumentation() override { return Attr(u"documentation"); }

 private:
  TyNameCache Names;
  Ref<IyType> TypeCached;
};

class CyAttribute final : public CyNodeWithType<IyAttribute> {
 public:
  using CyNodeWithType::CyNodeWithType;
  TyNodeType getNodeType() override { return nodeAttribute; }
  // The syntax keeps a fixed value in the default attribute and marks it by the use. With use
  // "fixed" and default "1.0" both getters give "1.0"; with use "optional" only getDefaultValue
  // does.
  String getFixedValue() override { return getUse() == useFixed ? getDefaultValue() : String(); }
  TyAttributeUse getUse() override {
    // -1 stands for not read yet, so no constant of TyAttributeUse may be negative. A missing use
    // attribute reads as the empty text, matches no known use and raises; there is no default.
    if (UseICached < 0) {
      const String Use = Attr(u"use");
      if (Use == u"fixed") UseICached = useFixed;
      else if (Use == u"mandatory") UseICached = useMandatory;
      else if (Use == u"optional") UseICached = useOptional;
      else RaiseXMLSyntaxInvalid(u"Unknown attribute use \"%s\"", {Use});
    }
    return static_cast<TyAttributeUse>(UseICached);
  }

 private:
  Integer UseICached = -1;
};

class CyElement final : public CyNodeWithType<IyElement> {
 public:
  using CyNodeWithType::CyNodeWithType;
  TyNodeType getNodeType() override { return nodeElement; }
};

CyAttributes::CyAttributes(TyXMLSyntaxItemsNode Node, Ref<IyXMLPrefixMappings> Mappings, Ref<IxXMLSyntax> Syntax,
                           IyXMLSyntaxItem* Parent)
    : CyXMLSyntaxItem(std::move(Node), std::move(Mappings), std::move(Syntax), Parent) {
  // Unqualified names (and those whose qualified name is the local name)
  // first, then the prefixed ones by qualified name, then those in a
  // namespace without a known prefix by universal name.
  Ref<IyXMLSyntaxItemAttributeDictionary> Groups[3] = {New<CyXMLSyntaxItemAttributeDictionary>(),
                                                       New<CyXMLSyntaxItemAttributeDictionary>(),
                                                       New<CyXMLSyntaxItemAttributeDictionary>()};
  // Node and the other parameters have been moved into the base, so the body must read the members
  // instead.
  for (TyXMLSyntaxItemsNode Child = XMLDOMNode->Get_firstChild(); Child; Child = Child->Get_nextSibling()) {
    const String Name = XMLSyntaxNodeAttribute(Child, u"name");
    // A universal name in a namespace starts with a brace. Any other name is unqualified and is
    // its own sort key.
    if (Name.empty() || Name[0] != u'{') {
      Groups[0]->Insert(Name, Child);
      continue;
    }
    const String Local = ClarkNameLocalPart(Name);
    String QName;
    // For "{urn:x}lang" a prefix p gives "p:lang" and the second group. A qualified name of plain
    // "lang" equals the local part and joins the unqualified names, and an empty one leaves the
    // whole universal name as the sort key in the third group.
    NameAttributeToQName(XMLPrefixMappings, Name, Child->Get_nodeName(), QName);
    if (QName == Local) Groups[0]->Insert(Local, Child);
    else if (!QName.empty()) Groups[1]->Insert(QName, Child);
    else Groups[2]->Insert(Name, Child);
  }
  // The groups are joined in their fixed order and not merged, so an unqualified "z" still comes
  // before "a:b".
  for (const auto& Group : Groups)
    for (Integer I = 0, N = Group->getCount(); I < N; ++I)
      Attributes.push_back(New<CyAttribute>(Group->getXMLDOMNode(I), XMLPrefixMappings, XMLSyntax, this));
}

// --- Element reference ------------------------------------------------------------------

class CyElementRef final : public CyXMLSyntaxItem, public virtual IyElementRef {
 public:
  using CyXMLSyntaxItem::CyXMLSyntaxItem;
  TyNodeType getNodeType() override { return nodeElementRef; }
  bool FindElement(Ref<IyElement>& Element) override {
    // The target is sought only on request, since a global element may contain a reference to
    // itself. The name must match a global element exactly. A failed search is not remembered:
    // Element becomes nil, the result is false, and the next call looks again.
    if (!ElementCached) {
      const TyXMLSyntaxItemsNode Node = XMLSyntaxNamedChild(XMLSyntax->getGlobalElements(), u"element", getUName());
      // The element gets this reference as its parent and not the section of global elements, so a
      // path from inside it leads back to the place of use.
      if (Node) ElementCached = AsMember<IyElement>(Make(Node));
    }
    Element = ElementCached;
    return Element != nullptr;
  }
  String getLocalName() override { return ClarkNameLocalPart(getUName()); }
  String getNamespace() override { return ClarkNameNamespacePart(getUName()); }
  String getQName() override {
    return TyNameCache::Get(QNameCached, [&] {
      String Q;
      NameAttributeToQName(XMLPrefixMappings, getUName(), XMLDOMNode->Get_nodeName(), Q);
      return Q;
    });
  }
  String getUName() override { return Attr(u"name"); }

 private:
  Ref<IyElement> ElementCached;
  String QNameCached;
};

// --- Content models ------------------------------------------------------------------------

class CyXMLSyntaxItemsModelComplex final : public CyXMLSyntaxItem, public virtual IyModelComplex {
 public:
  using CyXMLSyntaxItem::CyXMLSyntaxItem;
  TyNodeType getNodeType() override { return nodeModelComplex; }
  Ref<IyXMLSyntaxItem> getPattern() override {
    // Content without a particle has no child node and gives nil, so callers must test the result
    // before walking it.
    if (!PatternCached) PatternCached = Make(FirstChild(XMLDOMNode));
    return PatternCached;
  }
  // Only the exact text "true" counts; an absent attribute or any other spelling such as "1" reads
  // as false.
  bool getIsElementsAllowed() override { return Attr(u"elementsAllowed") == u"true"; }
  bool getIsTextAllowed() override { return Attr(u"textAllowed") == u"true"; }

 private:
  Ref<IyXMLSyntaxItem> PatternCached;
};

class CyModelSimple final : public CyXMLSyntaxItem, public virtual IyModelSimple {
 public:
  using CyXMLSyntaxItem::CyXMLSyntaxItem;
  TyNodeType getNodeType() override { return nodeModelSimple; }
  Ref<IySimpleType> getSimpleType() override {
    if (!SimpleTypeCached) {
      // Like getType_ of a declaration, but the name is sought among simple types only, so the
      // name of a complex type raises here. Without attribute and child the result is nil.
      if (XMLSyntaxNodeHasAttribute(XMLDOMNode, u"type"))
        SimpleTypeCached = FindXMLSyntaxSimpleType(Attr(u"type"), XMLPrefixMappings, XMLSyntax, this);
      else SimpleTypeCached = CreateXMLSyntaxSimpleType(FirstChild(XMLDOMNode), XMLPrefixMappings, XMLSyntax, this);
    }
    return SimpleTypeCached;
  }

 private:
  Ref<IySimpleType> SimpleTypeCached;
};

// A compositor: makes the items of all its children when it is made.
template <class Self, TyNodeType Kind>
class CyGroup : public CyXMLSyntaxItem, public virtual Self {
 public:
  // Creating a compositor creates the compositors nested in it as well. The descent ends at
  // elements, references, optionals and repetitions, which open their own contents only on
  // request. As the items are kept, each index gives the same object for the life of the group.
  CyGroup(TyXMLSyntaxItemsNode Node, Ref<IyXMLPrefixMappings> Mappings, Ref<IxXMLSyntax> Syntax,
          IyXMLSyntaxItem* Parent)
      : CyXMLSyntaxItem(std::move(Node), std::move(Mappings), std::move(Syntax), Parent) {
    // Reads the member and not Node, which has been moved away by now.
    ItemsCached.reserve(static_cast<size_t>(ChildCount()));
    for (TyXMLSyntaxItemsNode Child = XMLDOMNode->Get_firstChild(); Child; Child = Child->Get_nextSibling())
      ItemsCached.push_back(Make(Child));
  }
  TyNodeType getNodeType() override { return Kind; }
  Integer getCount() override { return static_cast<Integer>(ItemsCached.size()); }
  Ref<IyXMLSyntaxItem> getItems(Integer Index) override { return ItemsCached.at(static_cast<size_t>(Index)); }

 private:
  std::vector<Ref<IyXMLSyntaxItem>> ItemsCached;
};

class CyXMLSyntaxItemsChoice final : public CyGroup<IyChoice, nodeChoice> {
 public:
  using CyGroup::CyGroup;
  void Force(const Ref<IyXMLSyntaxItem>& Item) override {
    if (!Item) return;
    // Forces maps a branch to the number of Force calls still open on it, so several callers can
    // force the same branch independently.
    const Integer Count = Forces->getIsMember(Item) ? Forces->getValuesByID(Item)->getValue() : 0;
    Forces->setValuesByID(Item, New<CyInteger>(Count + 1));
  }
  void Unforce(const Ref<IyXMLSyntaxItem>& Item) override {
    if (!Item) return;
    // Force must have been called for this item before, since its entry is read without a test for
    // membership.
    const Integer Count = Forces->getValuesByID(Item)->getValue() - 1;
    // The entry has to go at zero, because IsForced counts entries and not their values; one left
    // behind with 0 would still count as forced.
    if (Count == 0) Forces->Remove(Item);
    else Forces->setValuesByID(Item, New<CyInteger>(Count));
  }
  bool IsForced(Ref<IyXMLSyntaxItem>& Item, TyXMLSyntaxItemForceType& ForcedType,
                Ref<IyXMLSyntaxItemForces>& ForcesOut) override {
    // Both outputs are cleared first, so whatever the caller had in them cannot be taken for an
    // answer.
    Item = nullptr;
    ForcesOut = nullptr;
    switch (Forces->getCount()) {
      case 0:
        ForcedType = ftUnforced;
        return false;
      case 1:
        // After Force(a), Force(a), Force(b) two branches are listed and the state is ambiguous.
        // Unforce(b) leaves only a, with a count of 2, and a is forced until it has been released
        // twice.
        Item = Forces->getIDs(0);
        ForcedType = ftForced;
        return true;
      default:
        // The result is false here just as for an unforced choice, so callers must look at
        // ForcedType to tell the two apart. ForcesOut refers to the table of this choice itself,
        // so changing it changes the choice.
        ForcedType = ftAmbiguous;
        ForcesOut = Forces;
        return false;
    }
  }

 private:
  Ref<IyXMLSyntaxItemForces> Forces = New<CyFastObjectAssoc<IyXMLSyntaxItem, IyInteger>>();
};

class CyXMLSyntaxItemsInterleave final : public CyGroup<IyInterleave, nodeInterleave> {
 public:
  using CyGroup::CyGroup;
};
class CyXMLSyntaxItemsSequence final : public CyGroup<IySequence, nodeSequence> {
 public:
  using CyGroup::CyGroup;
};

// An optional or repeated particle: its item is made at the first request.
template <class Self, TyNodeType Kind>
class CyParticle : public CyXMLSyntaxItem, public virtual Self {
 public:
  using CyXMLSyntaxItem::CyXMLSyntaxItem;
  TyNodeType getNodeType() override { return Kind; }
  // A particle has one item only, so a plain counter is enough where a choice needs a table. Calls
  // must come in pairs, since IsForced tests for a count other than zero.
  void Force() override { ++Forces; }
  void Unforce() override { --Forces; }
  bool IsForced(TyXMLSyntaxItemForceType& ForcedType) override {
    ForcedType = Forces != 0 ? ftForced : ftUnforced;
    return Forces != 0;
  }
  Ref<IyXMLSyntaxItem> getItem() override {
    // Making the item late also ends the creation of nested groups at this point. A particle
    // without a child gives nil, and the next call tries again.
    if (!ItemCached) ItemCached = Make(FirstChild(XMLDOMNode));
    return ItemCached;
  }

 private:
  Integer Forces = 0;
  Ref<IyXMLSyntaxItem> ItemCached;
};

class CyOptionalParticle final : public CyParticle<IyOptionalParticle, nodeOptional> {
 public:
  using CyParticle::CyParticle;
};
class CyXMLSyntaxItemsRepetition final : public CyParticle<IyRepetition, nodeRepetition> {
 public:
  using CyParticle::CyParticle;
  // Read from the attribute at each call. Unlike the facet values of a simple type there is no
  // fallback, so whatever ToInteger raises for a malformed bound reaches the caller.
  Integer getMin() override { return yString::ToInteger(Attr(u"min")); }
  Integer getMax() override { return yString::ToInteger(Attr(u"max")); }
};

// --- Types -----------------------------------------------------------------------------------

template <class Self>
class CyType : public CyXMLSyntaxItem, public virtual Self {
 public:
  using CyXMLSyntaxItem::CyXMLSyntaxItem;
  // The name getters of a type give the empty text instead of raising. The error texts below use
  // getUName, and a failure to read the name must not take the place of the error being reported.
  String getLocalName() override {
    return Safe(Names.Local, [&] { return ClarkNameLocalPart(Attr(u"name")); });
  }
  String getNamespace() override {
    return Safe(Names.Namespace, [&] { return ClarkNameNamespacePart(Attr(u"name")); });
  }
  String getQName() override {
    return Safe(Names.QName, [&] {
      String Q;
      NameAttributeToQName(XMLPrefixMappings, Attr(u"name"), XMLDOMNode->Get_nodeName(), Q);
      return Q;
    });
  }
  String getUName() override {
    return Safe(Names.UName, [&] { return Attr(u"name"); });
  }
  bool getIsNameless() override {
    try {
      return Attr(u"nameless") == u"true";
    } catch (const Exception&) {
      return false;
    }
  }

 private:
  // Wraps the cache, so a failed attempt stores nothing and is repeated at the next call. Only
  // exceptions derived from Exception are turned into the empty text.
  template <class F>
  static String Safe(String& Cached, F Compute) {
    try {
      return TyNameCache::Get(Cached, Compute);
    } catch (const Exception&) {
      return {};
    }
  }
  TyNameCache Names;
};

class CyComplexType final : public CyType<IyComplexType> {
 public:
  using CyType::CyType;
  TyNodeType getNodeType() override { return nodeComplexType; }
  Ref<IyAttributes> getAttributes() override {
    if (!AttributesCached) {
      // The attributes node has to be there even for a type that declares no attribute; an empty
      // node gives a list of count 0, a missing one raises.
      const TyXMLSyntaxItemsNode Node = XMLSyntaxChild(XMLDOMNode, u"attributes");
      if (!Node) RaiseXMLSyntaxInvalid(u"Complex type \"%s\" has no attributes", {getUName()});
      AttributesCached = New<CyAttributes>(Node, XMLPrefixMappings, XMLSyntax, this);
    }
    return AttributesCached;
  }
  Ref<IyModel> getModel() override {
    if (!ModelCached) {
      const TyXMLSyntaxItemsNode Model = XMLSyntaxChild(XMLDOMNode, u"model");
      // XMLSyntaxChild accepts a nil parent, so a type without a model node ends in the error
      // below and needs no test here.
      const TyXMLSyntaxItemsNode Complex = XMLSyntaxChild(Model, u"complex");
      const TyXMLSyntaxItemsNode Simple = XMLSyntaxChild(Model, u"simple");
      // A simple node counts only when it names or contains a type; an empty one is passed over.
      // With an empty simple node beside a complex one the model is therefore complex, and with a
      // type on the simple node it is simple, whether or not a complex node is present.
      if (Simple && (XMLSyntaxNodeHasAttribute(Simple, u"type") || Simple->hasChildNodes()))
        ModelCached = New<CyModelSimple>(Simple, XMLPrefixMappings, XMLSyntax, this);
      else if (Complex) ModelCached = New<CyXMLSyntaxItemsModelComplex>(Complex, XMLPrefixMappings, XMLSyntax, this);
      else RaiseXMLSyntaxInvalid(u"Complex type \"%s\" has no content model", {getUName()});
    }
    return ModelCached;
  }

 private:
  Ref<IyAttributes> AttributesCached;
  Ref<IyModel> ModelCached;
};

// A facet value: -1 when absent or not a 32-bit integer.
Integer FacetValue(const String& Text) {
  // The text "12" gives 12. A facet written as "-1" gives the same result as an absent one, so
  // where negative bounds can occur the getter of the text has to be asked as well.
  if (Text.empty()) return -1;
  try {
    return yString::ToInteger(Text);
  } catch (const Exception&) {
    return -1;
  }
}

class CySimpleTypeDatatypeRef final : public CyType<IySimpleTypeDatatypeRef> {
 public:
  using CyType::CyType;
  TyNodeType getNodeType() override { return nodeSimpleTypeDatatypeRef; }
  Ref<IySimpleType> getDatatype() override {
    // Looked up at each call, and unlike the facets an unknown name raises. The datatype may
    // itself restrict another one; the facets read here are only those written on this type, so
    // callers who want all of them have to follow getDatatype.
    return FindXMLSyntaxSimpleType(XMLSyntaxNodeAttribute(DatatypeRefNode(), u"name"), XMLPrefixMappings, XMLSyntax,
                                   this);
  }
  String getLength() override { return Facet(u"length"); }
  String getMinLength() override { return Facet(u"minLength"); }
  String getMaxLength() override { return Facet(u"maxLength"); }
  String getMinExclusive() override { return Facet(u"minExclusive"); }
  String getMinInclusive() override { return Facet(u"minInclusive"); }
  String getMaxExclusive() override { return Facet(u"maxExclusive"); }
  String getMaxInclusive() override { return Facet(u"maxInclusive"); }
  String getFractionDigits() override { return Facet(u"fractionDigits"); }
  String getTotalDigits() override { return Facet(u"totalDigits"); }
  Integer getLengthValue() override { return FacetValue(getLength()); }
  Integer getMinLengthValue() override { return FacetValue(getMinLength()); }
  Integer getMaxLengthValue() override { return FacetValue(getMaxLength()); }
  Integer getMinExclusiveValue() override { return FacetValue(getMinExclusive()); }
  Integer getMinInclusiveValue() override { return FacetValue(getMinInclusive()); }
  Integer getMaxExclusiveValue() override { return FacetValue(getMaxExclusive()); }
  Integer getMaxInclusiveValue() override { return FacetValue(getMaxInclusive()); }
  Ref<IyPatterns> getPatterns() override {
    // Nil covers both a type without patterns and one whose patterns could not be read.
    try {
      const TyXMLSyntaxItemsNode Node = XMLSyntaxChild(DatatypeRefNode(), u"patterns");
      return Node ? Ref<IyPatterns>(New<CyPatterns>(Node, XMLPrefixMappings, XMLSyntax, this)) : nullptr;
    } catch (const Exception&) {
      return nullptr;
    }
  }

 private:
  // The datatypeRef node, the first child.
  TyXMLSyntaxItemsNode DatatypeRefNode() { return FirstChild(XMLDOMNode); }
  // Facets are attributes of the datatypeRef child and not of the type node. An absent facet and
  // one that cannot be read both give the empty text, so a damaged facet does not stop a caller
  // that lists them all.
  String Facet(StringView Name) {
    try {
      return XMLSyntaxNodeAttribute(DatatypeRefNode(), Name);
    } catch (const Exception&) {
      return {};
    }
  }
};

class CySimpleTypeEnumerated final : public CyType<IySimpleTypeEnumerated> {
 public:
  CySimpleTypeEnumerated(TyXMLSyntaxItemsNode Node, Ref<IyXMLPrefixMappings> Mappings, Ref<IxXMLSyntax> Syntax,
                         IyXMLSyntaxItem* Parent)
      : CyType(std::move(Node), std::move(Mappings), std::move(Syntax), Parent) {
    // Not tested for nil: CreateXMLSyntaxSimpleType chooses this class by the name of the first
    // child, so that child exists. Creating the class in another way has to keep to this.
    const TyXMLSyntaxItemsNode Values = FirstChild(XMLDOMNode);
    // Values stay in document order and duplicates are kept. A child without a value attribute
    // adds the empty text.
    for (TyXMLSyntaxItemsNode Child = Values->Get_firstChild(); Child; Child = Child->Get_nextSibling())
      EnumerationsCached.push_back(XMLSyntaxNodeAttribute(Child, u"value"));
  }
  TyNodeType getNodeType() override { return nodeSimpleTypeEnumerated; }
  Integer getCount() override { return static_cast<Integer>(EnumerationsCached.size()); }
  String getEnumerations(Integer Index) override { return EnumerationsCached.at(static_cast<size_t>(Index)); }

 private:
  std::vector<String> EnumerationsCached;
};

class CySimpleTypeList final : public CyType<IySimpleTypeList> {
 public:
  using CyType::CyType;
  TyNodeType getNodeType() override { return nodeSimpleTypeList; }
  Ref<IySimpleType> getMember() override {
    // The member type lies two levels down, inside the listType node, and is made anew at each
    // call. An empty listType gives nil.
    return CreateXMLSyntaxSimpleType(FirstChild(FirstChild(XMLDOMNode)), XMLPrefixMappings, XMLSyntax, this);
  }
};

class CySimpleTypeUnion final : public CyType<IySimpleTypeUnion> {
 public:
  CySimpleTypeUnion(TyXMLSyntaxItemsNode Node, Ref<IyXMLPrefixMappings> Mappings, Ref<IxXMLSyntax> Syntax,
                    IyXMLSyntaxItem* Parent)
      : CyType(std::move(Node), std::move(Mappings), std::move(Syntax), Parent) {
    // Exists for the same reason as in the enumerated type: the factory has already seen a
    // unionType node as first child.
    const TyXMLSyntaxItemsNode Members = FirstChild(XMLDOMNode);
    for (TyXMLSyntaxItemsNode Member = Members->Get_firstChild(); Member; Member = Member->Get_nextSibling()) {
      // A member either names a global simple type or holds one inline. All are resolved while the
      // union is made, so one unknown name makes the creation of the union fail and not just the
      // later request for that member. An inline complex type is refused by QueryOrRaise.
      if (XMLSyntaxNodeHasAttribute(Member, u"type"))
        MembersCached.push_back(
            FindXMLSyntaxSimpleType(XMLSyntaxNodeAttribute(Member, u"type"), XMLPrefixMappings, XMLSyntax, this));
      else
        MembersCached.push_back(
            QueryOrRaise<IySimpleType>(CreateXMLSyntaxType(FirstChild(Member), XMLPrefixMappings, XMLSyntax, this)));
    }
  }
  TyNodeType getNodeType() override { return nodeSimpleTypeUnion; }
  Integer getCount() override { return static_cast<Integer>(MembersCached.size()); }
  Ref<IySimpleType> getMembers(Integer Index) override { return MembersCached.at(static_cast<size_t>(Index)); }

 private:
  std::vector<Ref<IySimpleType>> MembersCached;
};

// Stands for a simple type of which only the name is available, so callers can accept its values
// but not check them against anything here.
class CySimpleTypeUnknown final : public CyType<IySimpleTypeUnknown> {
 public:
  using CyType::CyType;
  TyNodeType getNodeType() override { return nodeSimpleTypeUnknown; }
};

// Gives the constructors of all item classes one function type, so they can stand in a table; the
// address of a constructor cannot be taken.
template <class C>
Ref<IyXMLSyntaxItem> MakeItem(const TyXMLSyntaxItemsNode& Node, const Ref<IyXMLPrefixMappings>& M,
                              const Ref<IxXMLSyntax>& S, IyXMLSyntaxItem* P) {
  return New<C>(Node, M, S, P);
}

}  // namespace

// --- Factories -------------------------------------------------------------------------------

Ref<IyXMLSyntaxItem> CreateXMLSyntaxItem(const Ref<IXMLDOMNode>& Node, const Ref<IyXMLPrefixMappings>& M,
                                         const Ref<IxXMLSyntax>& S, IyXMLSyntaxItem* P) {
  // Nil in, nil out: this is how items without a child node come to report an absent pattern or
  // particle.
  if (!Node) return nullptr;
  using TyMaker = Ref<IyXMLSyntaxItem> (*)(const TyXMLSyntaxItemsNode&, const Ref<IyXMLPrefixMappings>&,
                                           const Ref<IxXMLSyntax>&, IyXMLSyntaxItem*);
  // A new kind of node needs an entry here and nothing else in this function. Names are compared
  // whole, so "element" does not catch "elements" and the order of the entries does not matter.
  static constexpr std::pair<StringView, TyMaker> Makers[] = {
      {u"attribute", MakeItem<CyAttribute>},
      {u"attributes", MakeItem<CyAttributes>},
      {u"element", MakeItem<CyElement>},
      {u"elements", MakeItem<CyElements>},
      {u"entity", MakeItem<CyEntity>},
      {u"entities", MakeItem<CyEntities>},
      {u"namespace", MakeItem<CyNamespace>},
      {u"namespaces", MakeItem<CyNamespaces>},
      {u"namespacePrefix", MakeItem<CyNamespacePrefix>},
      {u"namespacePrefixes", MakeItem<CyNamespacePrefixes>},
      {u"pattern", MakeItem<CyPattern>},
      {u"patterns", MakeItem<CyPatterns>},
      {u"types", MakeItem<CyTypes>},
      {u"xslt", MakeItem<CyXSLT>},
      {u"any", MakeItem<CyAny>},
      {u"elementRef", MakeItem<CyElementRef>},
      {u"complex", MakeItem<CyXMLSyntaxItemsModelComplex>},
      {u"simple", MakeItem<CyModelSimple>},
      {u"choice", MakeItem<CyXMLSyntaxItemsChoice>},
      {u"interleave", MakeItem<CyXMLSyntaxItemsInterleave>},
      {u"optional", MakeItem<CyOptionalParticle>},
      {u"repetition", MakeItem<CyXMLSyntaxItemsRepetition>},
      {u"sequence", MakeItem<CyXMLSyntaxItemsSequence>},
  };
  const String Name = Node->Get_nodeName();
  // Types are not in the table because the class of a simple type depends on its content and not
  // on its node name.
  if (Name == u"complexType" || Name == u"simpleType") return CreateXMLSyntaxType(Node, M, S, P);
  for (const auto& [Known, Maker] : Makers)
    if (Name == Known) return Maker(Node, M, S, P);
  RaiseXMLSyntaxInvalid(u"Unknown syntax node \"%s\"", {Name});
}

Ref<IyType> CreateXMLSyntaxType(const Ref<IXMLDOMNode>& Node, const Ref<IyXMLPrefixMappings>& M,
                                const Ref<IxXMLSyntax>& S, IyXMLSyntaxItem* P) {
  // Nil is passed on, so a declaration with no inline type gets a nil type and not an error.
  if (!Node) return nullptr;
  const String Name = Node->Get_nodeName();
  if (Name == u"complexType") return New<CyComplexType>(Node, M, S, P);
  if (Name == u"simpleType") return CreateXMLSyntaxSimpleType(Node, M, S, P);
  RaiseXMLSyntaxInvalid(u"Unknown type node \"%s\"", {Name});
}

Ref<IySimpleType> CreateXMLSyntaxSimpleType(const Ref<IXMLDOMNode>& Node, const Ref<IyXMLPrefixMappings>& M,
                                            const Ref<IxXMLSyntax>& S, IyXMLSyntaxItem* P) {
  if (!Node) return nullptr;
  const TyXMLSyntaxItemsNode First = Node->Get_firstChild();
  // The first child decides the kind, and the classes below rely on it being first. A simpleType
  // without children gives the empty kind, matches nothing and raises.
  const String Kind = First ? First->Get_nodeName() : String();
  if (Kind == u"datatypeRef") return New<CySimpleTypeDatatypeRef>(Node, M, S, P);
  if (Kind == u"enumeratedType") return New<CySimpleTypeEnumerated>(Node, M, S, P);
  if (Kind == u"listType") return New<CySimpleTypeList>(Node, M, S, P);
  if (Kind == u"unionType") return New<CySimpleTypeUnion>(Node, M, S, P);
  if (Kind == u"unknownType") return New<CySimpleTypeUnknown>(Node, M, S, P);
  RaiseXMLSyntaxInvalid(u"Unknown simple type kind \"%s\"", {Kind});
}

Ref<IyType> FindXMLSyntaxType(StringView Name, const Ref<IyXMLPrefixMappings>& M, const Ref<IxXMLSyntax>& S,
                              IyXMLSyntaxItem* P) {
  // Complex types are searched first, so a name declared in both groups gives the complex type.
  // The result is a new item with P as parent, so two elements that name the same type get
  // separate items for it.
  if (const TyXMLSyntaxItemsNode Node = FindGlobalSyntaxType(S, true, Name)) return New<CyComplexType>(Node, M, S, P);
  if (const TyXMLSyntaxItemsNode Node = FindGlobalSyntaxType(S, false, Name))
    return CreateXMLSyntaxSimpleType(Node, M, S, P);
  // A name without a declaration raises a plain QuillException, whereas a node of unknown shape
  // goes through RaiseXMLSyntaxInvalid.
  throw QuillException(u"Cannot find type \"%s\"", {Name});
}

Ref<IySimpleType> FindXMLSyntaxSimpleType(StringView Name, const Ref<IyXMLPrefixMappings>& M, const Ref<IxXMLSyntax>& S,
                                          IyXMLSyntaxItem* P) {
  // Complex types are not tried, so a name that only a complex type bears fails here although
  // FindXMLSyntaxType would find it.
  if (const TyXMLSyntaxItemsNode Node = FindGlobalSyntaxType(S, false, Name))
    return CreateXMLSyntaxSimpleType(Node, M, S, P);
  throw QuillException(u"Cannot find simple type \"%s\"", {Name});
}
