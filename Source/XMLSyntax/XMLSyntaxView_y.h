// The syntax view: the global lists of a loaded syntax document as plain
// collections (entities, schema URLs, prefixes, types). Every object wraps
// one node (the built-in type wraps a name), keeps nothing else and reads
// the document afresh on every call; every item asked for is a new object.
// Constructors reject a nil node (an assertion failure): the view is built
// over valid syntaxes only.
//
// The schema collection is IyXMLSyntaxSchemas here: IyXMLSchemas is the
// per-document map of schema locations.
#pragma once

#include "XMLSyntax/XMLDatatypes_y.h"
#include "XMLSyntax/XMLSyntaxItems_y.h"

// The same three uses, in the same order, as the syntax items'.
using TyXMLAttributeUse = TyAttributeUse;
enum TyXMLTypeComplexity : Integer { cmpBuiltIn, cmpComplex, cmpSimple };

struct IyXMLSyntax;
struct IyXMLType;
struct IyXMLBuiltInType;
struct IyXMLComplexType;
struct IyXMLSimpleType;

#define Y_VIEW_IID(G) static constexpr TGUID IID = MakeGUID(G)

struct IyXMLAttribute : virtual IyObject {
  Y_VIEW_IID("{0D4B7E12-6A3F-4C85-B9E1-2F7C8A0D5B31}");
  virtual Ref<IyXMLSyntax> getSyntax() = 0;
  // The value as the DOM serialises it: markup characters stay escaped.
  virtual String getDefault_() = 0;
  virtual Ref<IyXMLUniversalNameOrType> getName() = 0;
  virtual Ref<IyXMLBuiltInType> getTypeAsBuiltInType() = 0;
  virtual Ref<IyXMLComplexType> getTypeAsComplexType(bool AllowRedirect) = 0;
  virtual Ref<IyXMLSimpleType> getTypeAsSimpleType(bool AllowRedirect) = 0;
  virtual Ref<IyXMLUniversalNameOrType> getTypeRef() = 0;
  virtual TyXMLAttributeUse getUse() = 0;
};
Y_REGISTER_INTERFACE(IyXMLAttribute);

struct IyXMLElement : virtual IyObject {
  Y_VIEW_IID("{7E2A9C40-1B5D-4F68-83C2-D4E6F0A91B27}");
  virtual Ref<IyXMLSyntax> getSyntax() = 0;
  virtual Ref<IyXMLUniversalNameOrType> getName() = 0;
  virtual Ref<IyXMLBuiltInType> getTypeAsBuiltInType() = 0;
  virtual Ref<IyXMLComplexType> getTypeAsComplexType(bool AllowRedirect) = 0;
  virtual Ref<IyXMLSimpleType> getTypeAsSimpleType(bool AllowRedirect) = 0;
  virtual Ref<IyXMLUniversalNameOrType> getTypeRef() = 0;
};
Y_REGISTER_INTERFACE(IyXMLElement);

struct IyXMLEntity : virtual IyObject {
  Y_VIEW_IID("{C3F18A6D-5E29-4B07-A4D1-9B2E7C0F6A58}");
  virtual Ref<IyXMLUniversalNameOrType> getName() = 0;
  virtual String getValue() = 0;
};
Y_REGISTER_INTERFACE(IyXMLEntity);

struct IyXMLNamespace : virtual IyObject {
  Y_VIEW_IID("{58B0D3E7-9C14-4A2F-B6E8-1D7A3F5C9E02}");
  virtual Ref<IyXMLSyntax> getSyntax() = 0;
  virtual String getURI() = 0;
};
Y_REGISTER_INTERFACE(IyXMLNamespace);

struct IyXMLNamespacePrefix : virtual IyObject {
  Y_VIEW_IID("{A6E4C2B9-0F37-4D15-8E92-C5B1D7A3F064}");
  virtual Ref<IyXMLSyntax> getSyntax() = 0;
  virtual String getPrefix() = 0;
  virtual String getURI() = 0;
};
Y_REGISTER_INTERFACE(IyXMLNamespacePrefix);

struct IyXMLSchema : virtual IyObject {
  Y_VIEW_IID("{2F9D6B81-E4A3-4C70-95B2-7A0E3C8D1F46}");
  virtual Ref<IyXMLSyntax> getSyntax() = 0;
  virtual String getURL() = 0;
};
Y_REGISTER_INTERFACE(IyXMLSchema);

struct IyXMLType : virtual IyObject {
  Y_VIEW_IID("{E08C5A3D-72B1-4F96-A3C4-6B9D0E2F8A15}");
  virtual Ref<IyXMLSyntax> getSyntax() = 0;
  virtual Ref<IyXMLUniversalNameOrType> getName() = 0;
  // Built-in by its name, else by its element name.
  virtual TyXMLTypeComplexity getType_() = 0;
  virtual Ref<IyXMLBuiltInType> getAsBuiltInType() = 0;
  virtual Ref<IyXMLComplexType> getAsComplexType() = 0;
  virtual Ref<IyXMLSimpleType> getAsSimpleType() = 0;
};
Y_REGISTER_INTERFACE(IyXMLType);

struct IyXMLBuiltInType : virtual IyObject {
  Y_VIEW_IID("{93A7F1C5-2D06-4E8B-B1F4-0C8E6A5D3B79}");
  virtual String GenerateRandomValue() = 0;
  virtual Ref<IyXMLUniversalNameOrType> getName() = 0;
  virtual TyXYZDatatype getXYZDatatype() = 0;
};
Y_REGISTER_INTERFACE(IyXMLBuiltInType);

struct IyXMLAttributes;

struct IyXMLComplexType : virtual IyObject {
  Y_VIEW_IID("{4C1E8B7A-F352-4A09-9D6E-B7F2A0C5D813}");
  virtual Ref<IyXMLSyntax> getSyntax() = 0;
  virtual Ref<IyXMLUniversalNameOrType> getName() = 0;
  // Not answered by the view: the type's "complex" model carries
  // "textAllowed". Raises EDOMNotImplemented.
  virtual bool getMixed() = 0;
  virtual Ref<IyXMLAttributes> getAttributes() = 0;
};
Y_REGISTER_INTERFACE(IyXMLComplexType);

struct IyXMLSimpleType : virtual IyObject {
  Y_VIEW_IID("{B5D20F9E-8A41-4C37-A6B5-3E1C7D9F0A24}");
  virtual Ref<IyXMLSyntax> getSyntax() = 0;
  virtual Ref<IyXMLUniversalNameOrType> getName() = 0;
  // The element name of the node: "simpleType".
  virtual String getValue() = 0;
};
Y_REGISTER_INTERFACE(IyXMLSimpleType);

struct IyXMLAttributes : virtual IyObject {
  Y_VIEW_IID("{61F3A8D2-C7E9-4B50-8A14-D2B6E9F0C735}");
  virtual Ref<IyXMLAttribute> FindByUniversalName(StringView UniversalName) = 0;
  virtual Ref<IyXMLSyntax> getSyntax() = 0;
  virtual Integer getCount() = 0;
  virtual Ref<IyXMLAttribute> getAttributes(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyXMLAttributes);

struct IyXMLElements : virtual IyObject {
  Y_VIEW_IID("{D7B4E0A9-3F62-4E18-B5C7-8A1F2D6E9B40}");
  virtual Ref<IyXMLElement> FindByUniversalName(StringView UniversalName) = 0;
  virtual Ref<IyXMLSyntax> getSyntax() = 0;
  virtual Integer getCount() = 0;
  virtual Ref<IyXMLElement> getElements(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyXMLElements);

struct IyXMLEntities : virtual IyObject {
  Y_VIEW_IID("{1A8C6F3E-B094-4D27-9E51-F6C2A8D0B3E7}");
  virtual Ref<IyXMLEntity> FindByUniversalName(StringView UniversalName) = 0;
  virtual Ref<IyXMLSyntax> getSyntax() = 0;
  virtual Integer getCount() = 0;
  virtual Ref<IyXMLEntity> getEntities(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyXMLEntities);

struct IyXMLNamespaces : virtual IyObject {
  Y_VIEW_IID("{F4E9B2C6-0D81-4A3E-B7F9-5C3A1E8D6B20}");
  // The first entry whose URI equals URI.
  virtual bool Find(StringView URI, Ref<IyXMLNamespace>& XMLNamespace) = 0;
  virtual Ref<IyXMLSyntax> getSyntax() = 0;
  virtual Integer getCount() = 0;
  virtual Ref<IyXMLNamespace> getNamespace(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyXMLNamespaces);

struct IyXMLNamespacePrefixes : virtual IyObject {
  Y_VIEW_IID("{8B3D1F7A-6E25-4C94-A0D8-E7F5B2C9A16D}");
  // The first entry whose URI (not prefix) equals URI.
  virtual bool Find(StringView URI, Ref<IyXMLNamespacePrefix>& XMLNamespacePrefix) = 0;
  virtual Ref<IyXMLSyntax> getSyntax() = 0;
  virtual Integer getCount() = 0;
  virtual Ref<IyXMLNamespacePrefix> getNamespacePrefix(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyXMLNamespacePrefixes);

struct IyXMLSyntaxSchemas : virtual IyObject {
  Y_VIEW_IID("{3E7A0C9B-D4F1-4B86-9A2E-C6D8F1B5E703}");
  virtual Ref<IyXMLSyntax> getSyntax() = 0;
  virtual Integer getCount() = 0;
  virtual Ref<IyXMLSchema> getSchema(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyXMLSyntaxSchemas);

struct IyXMLTypes : virtual IyObject {
  Y_VIEW_IID("{C9F5D8E2-1A76-4E30-B4C9-0F2E8A7D5B16}");
  // A complex type of that name first, then a simple type.
  virtual Ref<IyXMLType> FindByUniversalName(StringView UniversalName) = 0;
  virtual Ref<IyXMLSyntax> getSyntax() = 0;
  virtual Integer getCount() = 0;
  virtual Ref<IyXMLType> getType_(Integer Index) = 0;
  virtual Ref<IyXMLBuiltInType> getTypeAsBuiltInType(Integer Index) = 0;
  virtual Ref<IyXMLComplexType> getTypeAsComplexType(Integer Index) = 0;
  virtual Ref<IyXMLSimpleType> getTypeAsSimpleType(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyXMLTypes);

struct IyXMLSyntax : virtual IyObject {
  Y_VIEW_IID("{75A2E6F0-C3B8-4D19-8F7A-B1E4D9C2A058}");
  virtual String getNamespace() = 0;
  virtual String getSchemaURL() = 0;
  virtual String getPublicID() = 0;
  virtual String getSystemID() = 0;
  virtual Ref<IyXMLAttributes> getGlobalAttributes() = 0;
  virtual Ref<IyXMLElements> getGlobalElements() = 0;
  virtual Ref<IyXMLEntities> getGlobalEntities() = 0;
  virtual Ref<IyXMLNamespaces> getGlobalNamespaces() = 0;
  virtual Ref<IyXMLNamespacePrefixes> getGlobalNamespacePrefixes() = 0;
  virtual Ref<IyXMLSyntaxSchemas> getGlobalSchemas() = 0;
  virtual Ref<IyXMLTypes> getGlobalTypes() = 0;
  virtual Ref<IyXMLTypes> getGlobalXSLT() = 0;
};
Y_REGISTER_INTERFACE(IyXMLSyntax);

#undef Y_VIEW_IID

// The view of a valid loaded syntax, or of the root element of a syntax
// document.
Ref<IyXMLSyntax> CreateXMLSyntaxView(const Ref<IxXMLSyntax>& XMLSyntax);
Ref<IyXMLSyntax> CreateXMLSyntaxView(const Ref<IXMLDOMNode>& Root);
// A built-in type of that universal name (an assertion failure otherwise).
Ref<IyXMLBuiltInType> CreateXMLBuiltInType(StringView UniversalName);
