// Small stateless routines shared by the XML code completions and the
// automatic completion: the prefix filter of every proposal list, lookups
// in syntax documents, the enumerated values of a type, the colour of an
// element-name proposal and the scan that finds where a line's first
// construct begins. Main thread only.
#pragma once

#include "Collections/Fast/FastDictionary_y.h"
#include "Coloring/ColorCategories_y.h"
#include "TextBuffer/TextItems_xT.h"
#include "XML/Filetype_y.h"
#include "XML/XMLDOM_y.h"
#include "XML/XMLNode_xI.h"
#include "XML/XMLParser_xI.h"
#include "XMLSyntax/XMLSyntaxItems_y.h"

// True when Candidate begins with Prefix, ignoring case; an empty prefix
// matches everything.
bool MatchesTypedPrefix(StringView Candidate, StringView Prefix);

// The first child of Node (document order) whose node name is Name
// exactly; nil for none or a nil node.
Ref<IXMLDOMNode> FindChildNodeByName(const Ref<IXMLDOMNode>& Node, StringView Name);

// The colour of an element-name proposal: start-tag name with prefix when
// the caption holds a ":" anywhere, else without prefix.
TyColorItem GetElementNameColoring(StringView Caption);

// The enumeration values of a simpleType node, sorted and each once; an
// empty dictionary when the node is no enumerated simple type (never
// raises).
Ref<IyFastStringDictionary> GetSimpleTypeEnumerations(const Ref<IXMLDOMNode>& TypeNode,
                                                      const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                                                      const Ref<IxXMLSyntax>& XMLSyntax);

// The simpleType node of an attribute declaration: its inline type (first
// child), else the global simple type named by its "type" attribute, found
// by comparing the names as text; nil without either.
Ref<IXMLDOMNode> FindSimpleTypeOfAttribute(const Ref<IxXMLSyntax>& XMLSyntax, const Ref<IXMLDOMNode>& Attribute);

// The syntax, element item and type item of Element (AsParent: of the
// element being typed inside it); missing results for a failed lookup,
// never raises.
void FindXMLSyntaxItemsOfElement(const Ref<IyFiletype>& Filetype, const Ref<IxXMLNode>& Element, bool AsParent,
                                 Ref<IxXMLSyntax>& XMLSyntax, Ref<IyElement>& ElementItem, Ref<IyType>& TypeItem);

// The values a type item allows: the enumerations of an enumerated simple
// type, or of the simple type of a complex type with simple content;
// nothing for any other kind (lists and unions are not looked into).
Ref<IyFastStringDictionary> CollectEnumerations(const Ref<IyXMLSyntaxItem>& TypeItem);

// Where the first construct of line Line begins (Column, 1-based) and its
// nesting, scanned with Parser from the line's stored start state; true
// when an indentation can be measured there: a start or end tag, a
// comment or CDATA opening preceded only by blanks and tabs, a line
// continuing a start tag with an attribute name or its close (nesting one
// more for an attribute name), and, with IndentText, a line of text or
// blanks. False with Column and Nesting -1 for constructs it does not
// measure (processing instructions, declarations, references).
bool FindXMLIndentationOfLine(const Ref<IxTextItems>& TextItems, const Ref<IxXMLParser>& Parser, Integer Line,
                              bool IndentText, Integer& Column, Integer& Nesting);

// The built-in XML Schema datatypes that completion offers, in code order.
// A schema's attribute values offer every one but the XPath-only
// untypedAtomic; an XPath expression offers the atomic ones, and where a
// simple type may stand the list ones too (never NOTATION or the two
// abstract any-types).
enum class TySchemaTypeKind { stkAtomic, stkList, stkSchemaOnly, stkXPathOnly };
struct TySchemaTypeName {
  StringView Name;
  TySchemaTypeKind Kind;
};
inline constexpr TySchemaTypeName SchemaTypeNames[] = {
    {u"ENTITIES", TySchemaTypeKind::stkList},
    {u"ENTITY", TySchemaTypeKind::stkAtomic},
    {u"ID", TySchemaTypeKind::stkAtomic},
    {u"IDREF", TySchemaTypeKind::stkAtomic},
    {u"IDREFS", TySchemaTypeKind::stkList},
    {u"NCName", TySchemaTypeKind::stkAtomic},
    {u"NMTOKEN", TySchemaTypeKind::stkAtomic},
    {u"NMTOKENS", TySchemaTypeKind::stkList},
    {u"NOTATION", TySchemaTypeKind::stkSchemaOnly},
    {u"Name", TySchemaTypeKind::stkAtomic},
    {u"QName", TySchemaTypeKind::stkAtomic},
    {u"anyAtomicType", TySchemaTypeKind::stkSchemaOnly},
    {u"anySimpleType", TySchemaTypeKind::stkSchemaOnly},
    {u"anyURI", TySchemaTypeKind::stkAtomic},
    {u"base64Binary", TySchemaTypeKind::stkAtomic},
    {u"boolean", TySchemaTypeKind::stkAtomic},
    {u"byte", TySchemaTypeKind::stkAtomic},
    {u"date", TySchemaTypeKind::stkAtomic},
    {u"dateTime", TySchemaTypeKind::stkAtomic},
    {u"dateTimeStamp", TySchemaTypeKind::stkAtomic},
    {u"dayTimeDuration", TySchemaTypeKind::stkAtomic},
    {u"decimal", TySchemaTypeKind::stkAtomic},
    {u"double", TySchemaTypeKind::stkAtomic},
    {u"duration", TySchemaTypeKind::stkAtomic},
    {u"error", TySchemaTypeKind::stkAtomic},
    {u"float", TySchemaTypeKind::stkAtomic},
    {u"gDay", TySchemaTypeKind::stkAtomic},
    {u"gMonth", TySchemaTypeKind::stkAtomic},
    {u"gMonthDay", TySchemaTypeKind::stkAtomic},
    {u"gYear", TySchemaTypeKind::stkAtomic},
    {u"gYearMonth", TySchemaTypeKind::stkAtomic},
    {u"hexBinary", TySchemaTypeKind::stkAtomic},
    {u"int", TySchemaTypeKind::stkAtomic},
    {u"integer", TySchemaTypeKind::stkAtomic},
    {u"language", TySchemaTypeKind::stkAtomic},
    {u"long", TySchemaTypeKind::stkAtomic},
    {u"negativeInteger", TySchemaTypeKind::stkAtomic},
    {u"nonNegativeInteger", TySchemaTypeKind::stkAtomic},
    {u"nonPositiveInteger", TySchemaTypeKind::stkAtomic},
    {u"normalizedString", TySchemaTypeKind::stkAtomic},
    {u"positiveInteger", TySchemaTypeKind::stkAtomic},
    {u"short", TySchemaTypeKind::stkAtomic},
    {u"string", TySchemaTypeKind::stkAtomic},
    {u"time", TySchemaTypeKind::stkAtomic},
    {u"token", TySchemaTypeKind::stkAtomic},
    {u"unsignedByte", TySchemaTypeKind::stkAtomic},
    {u"unsignedInt", TySchemaTypeKind::stkAtomic},
    {u"unsignedLong", TySchemaTypeKind::stkAtomic},
    {u"unsignedShort", TySchemaTypeKind::stkAtomic},
    {u"untypedAtomic", TySchemaTypeKind::stkXPathOnly},
    {u"yearMonthDuration", TySchemaTypeKind::stkAtomic},
};
