// Syntax items: typed, read-only views over the nodes of a loaded syntax
// document. One item per DOM node, behind one interface per kind of node;
// an item reads what it is asked for from its node when asked, and some
// keep what they read (the syntax document never changes under them).
//
// CreateXMLSyntaxItem chooses the class from the node's name; complexType
// and simpleType nodes go to the type factory CreateXMLSyntaxType, whose
// simple types are chosen by the name of the node's first child. Sections
// make a new item for each member asked for; two items over one node are
// different objects that compare equal (CompareToObject orders items by
// their node's identity), so sorted containers find them as one key.
//
// Syntax files are outside input: a node the factories do not know, a
// simpleType of no known kind, or a "use" word other than the three raises
// CyXMLSyntaxInvalidException (a QuillException), which the caller answers
// by rebuilding the syntax from its grammar. Nothing here ends the process.
//
// The optional particle is IyOptionalParticle: IyOptional is the "?" of
// the pattern trees.
//
// Parents keep the children they cache alive, never the reverse: the parent
// link is a plain pointer, valid while the parent lives.
//
// Items read lazily; attribute sections, compositors, enumerations and unions
// read their members when made. Casts of a member of the wrong kind raise
// EIntfCastError, a min or max that is no number EConvertError. Element
// references are followed only when asked, so a content model that refers to
// itself never makes the readers recurse.
#pragma once

#include <vector>

#include "Collections/Fast/FastAssoc_y.h"
#include "System/Boxed_y.h"
#include "System/Exceptions_y.h"
#include "XML/XMLDOM_y.h"
#include "XML/XMLNames_y.h"
#include "XMLSyntax/XMLPatternTree_y.h"
#include "XMLSyntax/XMLSyntax_xI.h"

// A syntax file whose content the items cannot read: damaged, truncated or
// of another format.
class CyXMLSyntaxInvalidException : public QuillException {
 public:
  using QuillException::QuillException;
};
[[noreturn]] void RaiseXMLSyntaxInvalid(StringView Format, TyFormatArgs Args);

enum TyNodeType : Integer {
  nodeAttribute,
  nodeAttributes,
  nodeElement,
  nodeElements,
  nodeEntity,
  nodeEntities,
  nodeNamespace,
  nodeNamespaces,
  nodeNamespacePrefix,
  nodeNamespacePrefixes,
  nodePattern,
  nodePatterns,
  nodeSchema,
  nodeSchemas,
  nodeComplexType,
  nodeSimpleTypeDatatypeRef,
  nodeSimpleTypeEnumerated,
  nodeSimpleTypeList,
  nodeSimpleTypeUnion,
  nodeSimpleTypeUnknown,
  nodeTypes,
  nodeXSLT,
  nodeAny,
  nodeElementRef,
  nodeModelComplex,
  nodeModelSimple,
  nodeChoice,
  nodeInterleave,
  nodeOptional,
  nodeRepetition,
  nodeSequence
};

enum TyAttributeUse : Integer { useFixed, useMandatory, useOptional };
enum TyXMLSyntaxItemForceType : Integer { ftAmbiguous, ftForced, ftUnforced };

struct IyType;
struct IySimpleType;
struct IyElement;

struct IyXMLSyntaxItem : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0C7E5A9B-3D21-4F86-A0B4-9E6C2D81F573}");
  // The identity of the item's DOM node; nil without a node.
  virtual Ref<IxObject> getID() = 0;
  virtual TyNodeType getNodeType() = 0;
  // The item through which this one was reached, or nil.
  virtual IyXMLSyntaxItem* getParent() = 0;
  virtual Ref<IxXMLSyntax> getXMLSyntax() = 0;
};
Y_REGISTER_INTERFACE(IyXMLSyntaxItem);

struct IyAttribute;

struct IyAttributes : virtual IyXMLSyntaxItem {
  static constexpr TGUID IID = MakeGUID("{6B2D8F14-C0A7-4E39-95B1-2A7F3C4E8D60}");
  // The first declaration whose universal name is exactly UName, or nil.
  virtual Ref<IyAttribute> FindAttribute(StringView UName) = 0;
  virtual Integer getCount() = 0;
  virtual Ref<IyAttribute> getAttributes(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyAttributes);

struct IyElements : virtual IyXMLSyntaxItem {
  static constexpr TGUID IID = MakeGUID("{91E4C3A2-5F08-4B7D-8C16-D3A0B5E29F47}");
  virtual Integer getCount() = 0;
  virtual Ref<IyElement> getElements(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyElements);

struct IyEntity : virtual IyXMLSyntaxItem {
  static constexpr TGUID IID = MakeGUID("{2E8A6C05-B4D9-4F13-A7E2-6C5B1D0F3A98}");
  virtual String getName() = 0;
  virtual String getValue() = 0;
};
Y_REGISTER_INTERFACE(IyEntity);

struct IyEntities : virtual IyXMLSyntaxItem {
  static constexpr TGUID IID = MakeGUID("{C5F71B38-9A2E-4D60-B3C4-8E1F07A2D695}");
  virtual Integer getCount() = 0;
  virtual Ref<IyEntity> getEntities(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyEntities);

struct IyNamespace : virtual IyXMLSyntaxItem {
  static constexpr TGUID IID = MakeGUID("{7D3B9E16-2C4A-4F85-9D07-B1E6A3C58F22}");
  virtual String getURI() = 0;
};
Y_REGISTER_INTERFACE(IyNamespace);

struct IyNamespaces : virtual IyXMLSyntaxItem {
  static constexpr TGUID IID = MakeGUID("{A0C64E2F-81B5-4D3A-96F7-5E2B8D1C4A03}");
  virtual Integer getCount() = 0;
  virtual Ref<IyNamespace> getNamespaces(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyNamespaces);

struct IyNamespacePrefix : virtual IyXMLSyntaxItem {
  static constexpr TGUID IID = MakeGUID("{3F95A7D1-6E0C-4B28-8A53-C7D2F1B94E60}");
  virtual String getPrefix() = 0;
  virtual String getURI() = 0;
};
Y_REGISTER_INTERFACE(IyNamespacePrefix);

struct IyNamespacePrefixes : virtual IyXMLSyntaxItem {
  static constexpr TGUID IID = MakeGUID("{E82B0D46-7A93-4C1F-B5E8-0D6C3A9F27B1}");
  // True and the index of the first member whose URI equals URI.
  virtual bool Find(StringView URI, Integer& Where) = 0;
  virtual Integer getCount() = 0;
  virtual Ref<IyNamespacePrefix> getNamespacePrefixes(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyNamespacePrefixes);

struct IyNodeWithType : virtual IyXMLSyntaxItem {
  static constexpr TGUID IID = MakeGUID("{5C1E9A73-D08B-4E46-A2F9-3B7D6E0C1A84}");
  virtual String getClarkName() = 0;
  virtual String getLocalName() = 0;
  virtual String getNamespace() = 0;
  // Empty when the mappings know no prefix for the namespace.
  virtual String getQName() = 0;
  virtual String getUName() = 0;
  // True when the type is named by the "type" attribute (no child).
  virtual bool getIsTypeRef() = 0;
  virtual Ref<IyType> getType_() = 0;
};
Y_REGISTER_INTERFACE(IyNodeWithType);

struct IyAttribute : virtual IyNodeWithType {
  static constexpr TGUID IID = MakeGUID("{B47D2F08-3C9E-4A15-8E6B-D1F0A5C37E92}");
  virtual String getAnnotation() = 0;
  virtual String getDefaultValue() = 0;
  virtual String getDocumentation() = 0;
  // The "default" attribute when the use is fixed, else empty.
  virtual String getFixedValue() = 0;
  virtual TyAttributeUse getUse() = 0;
};
Y_REGISTER_INTERFACE(IyAttribute);

struct IyElement : virtual IyNodeWithType {
  static constexpr TGUID IID = MakeGUID("{18F6C0B9-E5A2-4D73-9C4E-7A3B2D8F5E16}");
  virtual String getAnnotation() = 0;
  virtual String getDefaultValue() = 0;
  virtual String getDocumentation() = 0;
};
Y_REGISTER_INTERFACE(IyElement);

struct IyPattern : virtual IyXMLSyntaxItem {
  static constexpr TGUID IID = MakeGUID("{D9A35E7C-1B60-4F2D-A84E-6C0F9B3D2A57}");
  // The value parsed as an XML Schema pattern; a pattern error when it
  // does not parse.
  virtual Ref<IyRegExpr> getRegExp() = 0;
  virtual String getValue() = 0;
};
Y_REGISTER_INTERFACE(IyPattern);

struct IyPatterns : virtual IyXMLSyntaxItem {
  static constexpr TGUID IID = MakeGUID("{4A0E8B2D-F7C3-4961-B5D8-2E9A1C6F3B07}");
  virtual Integer getCount() = 0;
  virtual Ref<IyPattern> getPatterns(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyPatterns);

struct IyTypes : virtual IyXMLSyntaxItem {
  static constexpr TGUID IID = MakeGUID("{F1B6D39A-4E27-4C80-9A3F-B8C5E2D07A14}");
  virtual Integer getCount() = 0;
  virtual Ref<IyType> getTypes(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyTypes);

struct IyXSLT : virtual IyXMLSyntaxItem {
  static constexpr TGUID IID = MakeGUID("{8E2C5A14-0D9B-4F67-B3A1-C4F7E6D29B85}");
  virtual Integer getCount() = 0;
  virtual Ref<IyElement> getElements(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyXSLT);

struct IyAny : virtual IyXMLSyntaxItem {
  static constexpr TGUID IID = MakeGUID("{63D9F0A7-B2E1-4C58-8D36-A0E4B7C19F2E}");
  virtual String getExcludeURI() = 0;
  virtual String getIncludeURI() = 0;
};
Y_REGISTER_INTERFACE(IyAny);

struct IyElementRef : virtual IyXMLSyntaxItem {
  static constexpr TGUID IID = MakeGUID("{C04A7E3B-9F15-4D82-A6C9-1B3E8D5F7A20}");
  // The global element named by the reference; false and nil when the
  // syntax has none of that name.
  virtual bool FindElement(Ref<IyElement>& Element) = 0;
  virtual String getLocalName() = 0;
  virtual String getNamespace() = 0;
  virtual String getQName() = 0;
  virtual String getUName() = 0;
};
Y_REGISTER_INTERFACE(IyElementRef);

struct IyModel : virtual IyXMLSyntaxItem {
  static constexpr TGUID IID = MakeGUID("{2B7F4D90-6A3C-4E15-B8D2-9C0E5A1F6D43}");
};
Y_REGISTER_INTERFACE(IyModel);

struct IyModelComplex : virtual IyModel {
  static constexpr TGUID IID = MakeGUID("{97A1E6C3-5D08-4B2F-A4E7-3F6B0C9D2E58}");
  // The particle at the top of the content model, or nil.
  virtual Ref<IyXMLSyntaxItem> getPattern() = 0;
  virtual bool getIsElementsAllowed() = 0;
  virtual bool getIsTextAllowed() = 0;
};
Y_REGISTER_INTERFACE(IyModelComplex);

struct IyModelSimple : virtual IyModel {
  static constexpr TGUID IID = MakeGUID("{E5C28B7D-0F4A-4391-9B6E-D2A7F3C81B04}");
  virtual Ref<IySimpleType> getSimpleType() = 0;
};
Y_REGISTER_INTERFACE(IyModelSimple);

using IyXMLSyntaxItemForces = IyFastObjectAssoc<IyXMLSyntaxItem, IyInteger>;

struct IyChoice : virtual IyXMLSyntaxItem {
  static constexpr TGUID IID = MakeGUID("{1A8D3F62-C7B0-4E94-85A2-6E9C4B0D7F31}");
  // Counts a forcing of the branch; nil does nothing.
  virtual void Force(const Ref<IyXMLSyntaxItem>& XMLSyntaxItem) = 0;
  // Takes one forcing back; the branch must have been forced.
  virtual void Unforce(const Ref<IyXMLSyntaxItem>& XMLSyntaxItem) = 0;
  // One forced branch: true, the branch and ftForced. None: false and
  // ftUnforced. Several: false, ftAmbiguous and the branch counts.
  virtual bool IsForced(Ref<IyXMLSyntaxItem>& XMLSyntaxItem, TyXMLSyntaxItemForceType& ForcedType,
                        Ref<IyXMLSyntaxItemForces>& Forces) = 0;
  virtual Integer getCount() = 0;
  virtual Ref<IyXMLSyntaxItem> getItems(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyChoice);

struct IyInterleave : virtual IyXMLSyntaxItem {
  static constexpr TGUID IID = MakeGUID("{B3E07C5A-8D14-4F29-A6B1-0C9D2E7F4A86}");
  virtual Integer getCount() = 0;
  virtual Ref<IyXMLSyntaxItem> getItems(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyInterleave);

struct IyOptionalParticle : virtual IyXMLSyntaxItem {
  static constexpr TGUID IID = MakeGUID("{6F4A9D21-E3B8-4C07-92D5-A1B6C8E03F79}");
  virtual void Force() = 0;
  virtual void Unforce() = 0;
  virtual bool IsForced(TyXMLSyntaxItemForceType& ForcedType) = 0;
  virtual Ref<IyXMLSyntaxItem> getItem() = 0;
};
Y_REGISTER_INTERFACE(IyOptionalParticle);

struct IyRepetition : virtual IyXMLSyntaxItem {
  static constexpr TGUID IID = MakeGUID("{D2B85E04-7C1F-4A63-B9E0-5F3A7D2C6B18}");
  virtual void Force() = 0;
  virtual void Unforce() = 0;
  virtual bool IsForced(TyXMLSyntaxItemForceType& ForcedType) = 0;
  virtual Ref<IyXMLSyntaxItem> getItem() = 0;
  virtual Integer getMin() = 0;
  // -1: no upper bound.
  virtual Integer getMax() = 0;
};
Y_REGISTER_INTERFACE(IyRepetition);

struct IySequence : virtual IyXMLSyntaxItem {
  static constexpr TGUID IID = MakeGUID("{40C9E7B6-2A5D-4F18-8E3C-B7D1F0A94C25}");
  virtual Integer getCount() = 0;
  virtual Ref<IyXMLSyntaxItem> getItems(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IySequence);

// --- Types ------------------------------------------------------------------------

struct IyType : virtual IyXMLSyntaxItem {
  static constexpr TGUID IID = MakeGUID("{A7F31C8E-4B09-4D62-95E7-2C0B6D3F8A14}");
  // The names never raise: a failure gives the empty text.
  virtual String getLocalName() = 0;
  virtual String getNamespace() = 0;
  virtual String getQName() = 0;
  virtual String getUName() = 0;
  virtual bool getIsNameless() = 0;
};
Y_REGISTER_INTERFACE(IyType);

struct IyComplexType : virtual IyType {
  static constexpr TGUID IID = MakeGUID("{5E0B8D42-C1A7-4F39-B6D4-8A2E9F1C0B73}");
  virtual Ref<IyAttributes> getAttributes() = 0;
  virtual Ref<IyModel> getModel() = 0;
};
Y_REGISTER_INTERFACE(IyComplexType);

struct IySimpleType : virtual IyType {
  static constexpr TGUID IID = MakeGUID("{C8D46A1F-93E2-4B07-A5C1-F6B0E2D87A39}");
};
Y_REGISTER_INTERFACE(IySimpleType);

// A datatype with facets. The facet texts are empty when absent; the facet
// values are -1 when absent or not a 32-bit integer.
struct IySimpleTypeDatatypeRef : virtual IySimpleType {
  static constexpr TGUID IID = MakeGUID("{17B3E9C4-D60A-4F85-9B2E-4C7A1D0F6E93}");
  virtual Ref<IySimpleType> getDatatype() = 0;
  virtual String getLength() = 0;
  virtual String getMinLength() = 0;
  virtual String getMaxLength() = 0;
  virtual String getMinExclusive() = 0;
  virtual String getMinInclusive() = 0;
  virtual String getMaxExclusive() = 0;
  virtual String getMaxInclusive() = 0;
  virtual String getFractionDigits() = 0;
  virtual String getTotalDigits() = 0;
  virtual Integer getLengthValue() = 0;
  virtual Integer getMinLengthValue() = 0;
  virtual Integer getMaxLengthValue() = 0;
  virtual Integer getMinExclusiveValue() = 0;
  virtual Integer getMinInclusiveValue() = 0;
  virtual Integer getMaxExclusiveValue() = 0;
  virtual Integer getMaxInclusiveValue() = 0;
  // Nil without a "patterns" child.
  virtual Ref<IyPatterns> getPatterns() = 0;
};
Y_REGISTER_INTERFACE(IySimpleTypeDatatypeRef);

struct IySimpleTypeEnumerated : virtual IySimpleType {
  static constexpr TGUID IID = MakeGUID("{9F2A6E8B-0C3D-4A71-B4E5-D7C1F8A02B36}");
  virtual Integer getCount() = 0;
  virtual String getEnumerations(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IySimpleTypeEnumerated);

struct IySimpleTypeList : virtual IySimpleType {
  static constexpr TGUID IID = MakeGUID("{3C7E1B05-A8F4-4D29-96B3-E0D5A2C74F18}");
  // The item type; a new item at every call.
  virtual Ref<IySimpleType> getMember() = 0;
};
Y_REGISTER_INTERFACE(IySimpleTypeList);

struct IySimpleTypeUnion : virtual IySimpleType {
  static constexpr TGUID IID = MakeGUID("{E61D4F93-2B8C-4E07-A9D5-1F3C6B0E8A72}");
  virtual Integer getCount() = 0;
  virtual Ref<IySimpleType> getMembers(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IySimpleTypeUnion);

struct IySimpleTypeUnknown : virtual IySimpleType {
  static constexpr TGUID IID = MakeGUID("{4B8F2D6A-71E0-4C35-B2A9-C8E3D5F01A67}");
};
Y_REGISTER_INTERFACE(IySimpleTypeUnknown);

// --- Factories and lookups ------------------------------------------------------------

// The item for a node of a syntax document (nil for nil), with Parent as its
// parent; an unknown node name raises CyXMLSyntaxInvalidException.
Ref<IyXMLSyntaxItem> CreateXMLSyntaxItem(const Ref<IXMLDOMNode>& Node,
                                         const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                                         const Ref<IxXMLSyntax>& XMLSyntax, IyXMLSyntaxItem* Parent = nullptr);
// The type item for a complexType or simpleType node (nil for nil).
Ref<IyType> CreateXMLSyntaxType(const Ref<IXMLDOMNode>& Node, const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                                const Ref<IxXMLSyntax>& XMLSyntax, IyXMLSyntaxItem* Parent = nullptr);
// The simple type item for a simpleType node (nil for nil), chosen by the
// name of its first child.
Ref<IySimpleType> CreateXMLSyntaxSimpleType(const Ref<IXMLDOMNode>& Node,
                                            const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                                            const Ref<IxXMLSyntax>& XMLSyntax, IyXMLSyntaxItem* Parent = nullptr);
// The global type whose universal name is exactly Name, complex types
// first; QuillException "Cannot find type "%s"" when there is none.
Ref<IyType> FindXMLSyntaxType(StringView Name, const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                              const Ref<IxXMLSyntax>& XMLSyntax, IyXMLSyntaxItem* Parent = nullptr);
// The global simple type of that name; QuillException "Cannot find simple
// type "%s"" when there is none.
Ref<IySimpleType> FindXMLSyntaxSimpleType(StringView Name, const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                                          const Ref<IxXMLSyntax>& XMLSyntax, IyXMLSyntaxItem* Parent = nullptr);
