// The table of XPath-bearing attributes: which attributes of the XML
// vocabularies that embed XPath (XSLT, XProc, Schematron, XML Schema) hold
// an XPath expression, a value template, an item type, a pattern, a
// sequence type, a selection pattern or a regular expression, and with
// which start rule their value is parsed.
//
// Most of the table is learnt from the vocabularies' own schemas, in which
// every XPath-bearing attribute has a simple type with a telling name
// ("xpath-expression", "XPathSequenceType", a name ending in "-AVT"): the
// attributes of every global element whose type has that name. The schemas
// are read through the schema source registered with
// SetXPathAttributeSchemaSource (the grammar syntax); the table reads them
// on its first query, so registering it at start-up costs nothing.
//
// Keys are element local name + "/@" + attribute local name per namespace
// URI; the element's prefix is resolved with the caller's prefix mappings
// (an unprefixed element takes their default namespace), the attribute's
// prefix plays no part. The start rule is that of the first kind that
// knows the attribute, in the order value template, expression, item type,
// pattern, sequence type, selection pattern.
//
// After it is filled the table is only read: queries may come from any
// thread.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <set>

#include "XML/Filetype_y.h"
#include "XMLSyntax/XMLSyntax_xI.h"
#include "XPath31/XPath31AttributeRules_y.h"

// The attributes of one global element of a schema with the local name of
// each attribute's simple type.
struct TyXPathAttributeOfSchema {
  String ElementName;
  String AttributeName;
  String TypeName;
};

// Reads a vocabulary's schema for the table.
struct IyXPathAttributeSchemaSource : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{F3A60B8D-1C25-4E97-B4D8-6E20C9A7135B}");
  // For every global element of the schema at XMLSchemaURL, in order, every
  // attribute of its complex type with its type's name. Raises when the
  // schema cannot be opened or built.
  virtual std::vector<TyXPathAttributeOfSchema> GlobalElementAttributes(StringView XMLSchemaURL) = 0;
};
Y_REGISTER_INTERFACE(IyXPathAttributeSchemaSource);

void SetXPathAttributeSchemaSource(const Ref<IyXPathAttributeSchemaSource>& Source);
Ref<IyXPathAttributeSchemaSource> GetXPathAttributeSchemaSource();

// The attributes of the global elements of a schema's syntax: for every
// global element, every attribute of its type with the local name of the
// attribute's type. A global element whose type is not a complex type
// raises (the interface cast fails); a syntax that is not valid (a schema
// the syntax manager could not convert) gives none.
std::vector<TyXPathAttributeOfSchema> XPathAttributesOfSyntax(const Ref<IxXMLSyntax>& XMLSyntax);

// A schema source over a syntax opener (the syntax manager's OpenXMLSchema,
// building when needed, without messages).
class CyXPathAttributeSchemaSource final : public CyObject, public virtual IyXPathAttributeSchemaSource {
 public:
  using TyOpener = std::function<Ref<IxXMLSyntax>(StringView XMLSchemaURL)>;
  explicit CyXPathAttributeSchemaSource(TyOpener Opener) : _Opener(std::move(Opener)) {}
  std::vector<TyXPathAttributeOfSchema> GlobalElementAttributes(StringView XMLSchemaURL) override {
    return XPathAttributesOfSyntax(_Opener(XMLSchemaURL));
  }

 private:
  TyOpener _Opener;
};

// True when documents of Filetype can hold XPath-bearing attributes: XML
// documents of the Schematron, XML Schema, XProc and XSLT vocabularies.
bool XPathAttributesSupportFiletype(const Ref<IyFiletype>& Filetype);

// The namespaces and schemas of the built-in rows.
constexpr StringView XMLSchemaNamespaceURI = u"http://www.w3.org/2001/XMLSchema";
constexpr StringView XProcNamespaceURI = u"http://www.w3.org/ns/xproc";
constexpr StringView XSLTNamespaceURI = u"http://www.w3.org/1999/XSL/Transform";
constexpr StringView SchematronNamespaceURI = u"http://purl.oclc.org/dsdl/schematron";

struct IyRUNOTable : virtual IyRUNO {
  static constexpr TGUID IID = MakeGUID("{8C2E5F90-47B1-4A3D-9E06-D15B7A3C2F84}");
  virtual bool IsRegularExpression(const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                                   const Ref<IyXMLPrefixMappings>& XMLPrefixMappings) = 0;
  virtual bool IsXPathAVT(const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                          const Ref<IyXMLPrefixMappings>& XMLPrefixMappings) = 0;
  virtual bool IsXPathExpr(const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                           const Ref<IyXMLPrefixMappings>& XMLPrefixMappings) = 0;
  virtual bool IsXPathItemType(const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                               const Ref<IyXMLPrefixMappings>& XMLPrefixMappings) = 0;
  virtual bool IsXPathPattern30(const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                                const Ref<IyXMLPrefixMappings>& XMLPrefixMappings) = 0;
  virtual bool IsXPathSequenceType(const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                                   const Ref<IyXMLPrefixMappings>& XMLPrefixMappings) = 0;
  virtual bool IsXPathUnionExprP(const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                                 const Ref<IyXMLPrefixMappings>& XMLPrefixMappings) = 0;
  virtual bool SupportsFiletype(const Ref<IyFiletype>& Filetype) = 0;
};
Y_REGISTER_INTERFACE(IyRUNOTable);

class CyRUNO final : public CyObject, public virtual IyRUNOTable {
 public:
  // The kinds of attributes, in the order in which the start rule is
  // chosen; each has a set of keys per namespace.
  enum TyKind : Integer { rkAVT, rkExpr, rkItemType, rkPattern30, rkSequenceType, rkUnionExprP, rkRegEx, rkCount };
  using TyKeys = std::map<String, std::set<String>>;

  // SchematronURL, XProcURL, XSLTURL: the vocabularies' schemas; the rows
  // are filled on the first query.
  CyRUNO(StringView SchematronURL, StringView XProcURL, StringView XSLTURL);

  TyXPath31ParserRule GetXPath31ParserRule(const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                                           const Ref<IyXMLPrefixMappings>& XMLPrefixMappings) override;
  bool IsRegularExpression(const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                           const Ref<IyXMLPrefixMappings>& XMLPrefixMappings) override;
  bool IsXPathAVT(const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                  const Ref<IyXMLPrefixMappings>& XMLPrefixMappings) override;
  bool IsXPathExpr(const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                   const Ref<IyXMLPrefixMappings>& XMLPrefixMappings) override;
  bool IsXPathItemType(const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                       const Ref<IyXMLPrefixMappings>& XMLPrefixMappings) override;
  bool IsXPathPattern30(const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                        const Ref<IyXMLPrefixMappings>& XMLPrefixMappings) override;
  bool IsXPathSequenceType(const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                           const Ref<IyXMLPrefixMappings>& XMLPrefixMappings) override;
  bool IsXPathUnionExprP(const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                         const Ref<IyXMLPrefixMappings>& XMLPrefixMappings) override;
  bool SupportsFiletype(const Ref<IyFiletype>& Filetype) override { return XPathAttributesSupportFiletype(Filetype); }

  // The filling operations: a fixed key of a regular expression, and the
  // attributes of a schema whose type is TypeName (for value templates:
  // ends in "-AVT"). A schema that gives no such attribute fails the
  // internal check.
  void AddAttributeForRegularExpression(StringView Namespace, StringView ElementName, StringView AttributeName);
  void AddNamespaceForXPath(TyKind Kind, StringView Namespace, StringView XMLSchemaURL, StringView TypeName);

  // The keys of one kind (fills the table first).
  const TyKeys& Keys(TyKind Kind);

 private:
  void Fill();
  bool Is(TyKind Kind, const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
          const Ref<IyXMLPrefixMappings>& XMLPrefixMappings);

  const String _SchematronURL, _XProcURL, _XSLTURL;
  std::once_flag _Filled;
  TyKeys _Keys[rkCount];
  std::map<String, std::vector<TyXPathAttributeOfSchema>> _Elements;  // by schema URL
};
