// Loads a Relax NG schema (XML syntax) into an engine DOM and simplifies
// it in place, so that the converter walks one tree in which every
// pattern it cares about has one shape:
//   1 data and value elements inherit datatypeLibrary;
//   2 externalRef and include hrefs become absolute;
//   3 externalRef elements are replaced by the referenced schema;
//   4 includes become a div holding the included grammar (a div too,
//     without the start and defines the include overrides) and then the
//     include's own components;
// and, on the main document only (where the merged content sits by then):
//   5 name attributes of element and attribute become name elements
//     (an attribute without ns gets ns="");
//   6 name, nsName and value inherit ns;
//   7 qualified names are split, their ns set from the prefix in scope
//     ("xml" needs no declaration), the prefix recorded;
//   8 div elements are dissolved; 9 define and mixed hold one group;
//  10 mixed becomes interleave(group, text);
//  11 defines of one name (and start elements) in one grammar are
//     combined from the back into the first (combine "choice" or
//     "interleave"; without combine the later one replaces the earlier).
// Everything else (annotations, whitespace, other patterns) stays.
//
// Every document, the main one included, is read through
// OpenGrammarSource, so archives, servers and open editors serve included
// and referenced schemas too. A schema that includes or references itself,
// directly or through others, fails with an error naming it instead of
// loading without end. Failures raise QuillException.
//
// The steps take their elements from one walk over the tree
// (IyXMLDOMElementWalk, no XPath), made again only after referenced schemas or
// name elements were added; the walks that read attributes (datatypeLibrary and
// ns inherited, name attributes moved, defines combined) get them with each
// element (IyXMLDOMAttributeWalk), and an inherited value comes from the walk's
// stack of ancestors, not a search upwards. A define's or mixed's group is put
// in place before the children move into it, and children move straight to
// their new parent (divs dissolved, defines combined), never taken out of the
// tree first.
#pragma once

#include "Collections/Fast/FastAssoc_y.h"
#include "Collections/Fast/FastDictionary_y.h"
#include "System/StreamInterfaces_y.h"
#include "XML/XMLDOM_y.h"

constexpr StringView RelaxNGNamespace = u"http://relaxng.org/ns/structure/1.0";
constexpr StringView RelaxNGAnnotationsNamespace = u"http://relaxng.org/ns/compatibility/annotations/1.0";

enum TyRelaxNGDocumentRole : uint8_t { rnMain, rnExternalRef, rnInclude };

// The document element of the simplified main schema (read from
// InputStream with URL as base), which need not be a grammar. LoadedURLs:
// the main URL and every included or referenced URL, each once.
// NamespacePrefixes: namespace URI to the prefix of a qualified name that
// used it (the last one wins).
Ref<IXMLDOMElement> LoadSimplifiedRelaxNGSchema(StringView URL, const Ref<IyInputStream>& InputStream,
                                                Ref<IyFastStringDictionary>& LoadedURLs,
                                                Ref<IyFastStringAssoc>& NamespacePrefixes);

#include <vector>

// Small DOM helpers of the Relax NG units: an attribute's text (empty when
// absent or not an element), whether the attribute is there, and the
// nodes an XPath selects, taken once.
String AttributeOf(const Ref<IXMLDOMNode>& Node, StringView Name);
bool HasAttribute(const Ref<IXMLDOMNode>& Node, StringView Name);
std::vector<Ref<IXMLDOMNode>> SelectNodes(const Ref<IXMLDOMNode>& Context, StringView XPath);

// True when the node is an element of the Relax NG namespace with that
// local name.
bool IsRelaxNGElement(const Ref<IXMLDOMNode>& Node, StringView LocalName);
// The nearest ancestor-or-self Relax NG grammar element, or nil.
Ref<IXMLDOMNode> GrammarOfNode(Ref<IXMLDOMNode> Node);
