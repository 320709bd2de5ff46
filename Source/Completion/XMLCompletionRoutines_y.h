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
