// The compiled XML Schema that the XML Schema converter walks: per
// namespace its schema (target namespace, first document location, global
// attributes, elements and types), and per component what the translation
// into a syntax reads. The schema is compiled by a platform stand-in
// (Platform/SchemaModel) that reads every included, imported and redefined
// document through the system's data sources; includes, redefinitions and
// named groups are resolved there, so a content model shows a group's
// particles in place and a complex type lists every attribute it has.
//
// Kind codes are those of the schema object model the syntax format was
// designed on: any 0x4001, any-attribute 0x4002, element 0x4003, all
// 0x4101, choice 0x4102, sequence 0x4103, empty particle 0x4104, attribute
// 0x1001, simple type 0x2200, complex type 0x2400, schema 0x8000; a model
// group is any kind with both bits of 0x4100 set.
//
// Items are views over the compiled model: each call may hand out a new
// view object, and getIdentity tells two views of one component apart from
// views of different ones (element particles and attribute uses alike in
// every field may count as one component). The model is read by one thread.
#pragma once

#include <vector>

#include "XML/MSXML6_y.h"

enum TySchemaItemKind : Integer {
  sikAny = 0x4001,
  sikAnyAttribute = 0x4002,
  sikElement = 0x4003,
  sikAll = 0x4101,
  sikChoice = 0x4102,
  sikSequence = 0x4103,
  sikEmptyParticle = 0x4104,
  sikAttribute = 0x1001,
  sikSimpleType = 0x2200,
  sikComplexType = 0x2400,
  sikSchema = 0x8000,
};
inline constexpr Integer SchemaModelGroupMask = 0x4100;

enum TySchemaContentType : Integer { sctEmpty = 0, sctTextOnly = 1, sctElementOnly = 2, sctMixed = 3 };
enum TySchemaDerivation : Integer { sdNone = 0, sdExtension = 2, sdRestriction = 4, sdList = 8, sdUnion = 16 };
enum TySchemaVariety : Integer { svNone = -1, svAtomic = 0, svList = 1, svUnion = 2 };
enum TySchemaUse : Integer { suOptional = 0, suProhibited = 1, suRequired = 2 };

struct IySchema;
struct IySchemaType;

struct IySchemaItem : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5B0E7C21-3A94-4D6F-8E15-2C9A7B4F0D83}");
  virtual String getName() = 0;
  virtual String getNamespaceURI() = 0;
  virtual Integer getItemType() = 0;
  // The schema of the namespace the item belongs to; nil when the model
  // holds none for it.
  virtual Ref<IySchema> getSchema() = 0;
  // The same for every view of one component, different between components.
  virtual NativeUInt getIdentity() = 0;
  // Reports the item's annotation element as one SAX document; an item
  // without annotation reports an empty document (start and end only).
  virtual void WriteAnnotation(const Ref<ISAXContentHandler>& Handler) = 0;
};
Y_REGISTER_INTERFACE(IySchemaItem);

using TySchemaItems = std::vector<Ref<IySchemaItem>>;

struct IySchemaParticle : virtual IySchemaItem {
  static constexpr TGUID IID = MakeGUID("{A3C81F57-6E2B-4B09-9D74-0F5E3B8C1A26}");
  virtual Integer getMinOccurs() = 0;
  // -1 for unbounded.
  virtual Integer getMaxOccurs() = 0;
};
Y_REGISTER_INTERFACE(IySchemaParticle);

struct IySchemaAttribute : virtual IySchemaItem {
  static constexpr TGUID IID = MakeGUID("{1E6D9A34-C08F-4A72-B5E3-7D2F4C9B0E18}");
  virtual Ref<IySchemaType> getType() = 0;
  // Empty when the attribute has none.
  virtual String getDefaultValue() = 0;
  virtual String getFixedValue() = 0;
  virtual Integer getUse() = 0;
  virtual bool getIsReference() = 0;
};
Y_REGISTER_INTERFACE(IySchemaAttribute);

struct IySchemaElement : virtual IySchemaParticle {
  static constexpr TGUID IID = MakeGUID("{C7F42B08-5D1E-4E93-A6B0-8E3D1F7C2A59}");
  virtual Ref<IySchemaType> getType() = 0;
  virtual String getDefaultValue() = 0;
  virtual String getFixedValue() = 0;
  // The head of the element's substitution group; nil when it has none.
  virtual Ref<IySchemaElement> getSubstitutionGroup() = 0;
  virtual bool getIsAbstract() = 0;
  virtual bool getIsReference() = 0;
};
Y_REGISTER_INTERFACE(IySchemaElement);

struct IySchemaType : virtual IySchemaItem {
  static constexpr TGUID IID = MakeGUID("{8B25E6D1-F473-4C0A-9E82-4A6C0D3B7F15}");
  // The base type of a restriction or extension, the item type of a list,
  // the member types of a union; none for the root types.
  virtual TySchemaItems getBaseTypes() = 0;
  virtual Integer getVariety() = 0;
  virtual Integer getDerivedBy() = 0;
  // -1 when absent.
  virtual Integer getLength() = 0;
  virtual Integer getMinLength() = 0;
  virtual Integer getMaxLength() = 0;
  virtual Integer getTotalDigits() = 0;
  virtual Integer getFractionDigits() = 0;
  // Empty when absent.
  virtual String getMinExclusive() = 0;
  virtual String getMinInclusive() = 0;
  virtual String getMaxExclusive() = 0;
  virtual String getMaxInclusive() = 0;
  virtual std::vector<String> getEnumeration() = 0;
  virtual std::vector<String> getPatterns() = 0;
};
Y_REGISTER_INTERFACE(IySchemaType);

struct IySchemaModelGroup : virtual IySchemaParticle {
  static constexpr TGUID IID = MakeGUID("{2F9A0C6E-B18D-4E57-A3C4-6D0B8E2F5A71}");
  virtual TySchemaItems getParticles() = 0;
};
Y_REGISTER_INTERFACE(IySchemaModelGroup);

struct IySchemaComplexType : virtual IySchemaType {
  static constexpr TGUID IID = MakeGUID("{D40B7E93-1A6C-4F28-8B5D-3E7A9C0F1B64}");
  // Every attribute use, inherited and from attribute groups included.
  virtual TySchemaItems getAttributes() = 0;
  virtual Integer getContentType() = 0;
  // Nil for empty and text-only content.
  virtual Ref<IySchemaModelGroup> getContentModel() = 0;
};
Y_REGISTER_INTERFACE(IySchemaComplexType);

struct IySchemaAny : virtual IySchemaParticle {
  static constexpr TGUID IID = MakeGUID("{6E83D1A5-4C2F-4B90-97E6-1A5D3F8B0C27}");
  // The namespace constraint as written: "##any", "##other", "##local",
  // "##targetNamespace" or namespace URIs.
  virtual std::vector<String> getNamespaces() = 0;
};
Y_REGISTER_INTERFACE(IySchemaAny);

struct IySchema : virtual IySchemaItem {
  static constexpr TGUID IID = MakeGUID("{B91F3E47-0D6A-4C85-A2B9-5F1C7E3D8A02}");
  virtual String getTargetNamespace() = 0;
  // The URLs of the namespace's schema documents, the first one first.
  virtual std::vector<String> getSchemaLocations() = 0;
  virtual TySchemaItems getAttributes() = 0;
  virtual TySchemaItems getElements() = 0;
  virtual TySchemaItems getTypes() = 0;
};
Y_REGISTER_INTERFACE(IySchema);

// The compiled schema of every namespace: the main document's target
// namespace and every namespace it imports, directly or not.
struct IySchemaModel : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{4A7C2E19-93B0-4D6E-8F51-B0E6D2A3C798}");
  virtual Integer getLength() = 0;
  virtual String getNamespaceURI(Integer Index) = 0;
  virtual Ref<IySchema> getSchema(StringView NamespaceURI) = 0;
};
Y_REGISTER_INTERFACE(IySchemaModel);

// Why a compilation failed: a document that does not exist, one that could
// not be read, or a schema that is not valid (its first error, located).
enum TySchemaModelFailure : uint8_t { smfNone, smfNotFound, smfLoadFailed, smfInvalid };
struct TySchemaModelError {
  TySchemaModelFailure Failure = smfNone;
  String URL;
  Integer Line = 0, Linepos = 0;
  String Reason;
};

struct IySchemaModelLoader : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{E05B8D63-7F21-4A9C-B3E8-2D4F6A1C9B37}");
  // Compiles the schema whose main document is Text, located at BaseURL;
  // every other document is read through the redirector on the calling
  // thread, so its listeners hear each one. Nil with Error filled when the
  // schema cannot be compiled; raises when the compiler cannot run.
  virtual Ref<IySchemaModel> Load(StringView BaseURL, StringView Text, TySchemaModelError& Error) = 0;
};
Y_REGISTER_INTERFACE(IySchemaModelLoader);

// The registered loader (the start-up routine registers it); nil empties
// the slot. Answers the one registered before.
IySchemaModelLoader* SetSchemaModelLoader(IySchemaModelLoader* Loader) noexcept;
// The registered loader; raises QuillException when none is registered.
IySchemaModelLoader& SchemaModelLoader();
