// The syntax at the caret: which syntax governs an element of the edited
// text, which declaration of that syntax stands for it and which type the
// declaration has.
//
// The document's own syntax (the one the syntax manager keeps for its file
// type) governs the root and everything its content models declare. The
// lookup walks from the root down to the element; under a parent whose
// content model admits foreign elements (an "any" at any depth, or any
// place in the syntax of Relax NG itself) an element of another namespace
// is looked up in the syntax of the Relax NG schema, else the XML Schema,
// that the document associates with that namespace. In an XSLT stylesheet,
// literal result elements are transparent: they pass their XSLT ancestor's
// content model on to their children.
//
// The lookup never builds a syntax and never reads a syntax file: it opens
// syntaxes through the manager with smBuildNever, so only syntaxes loaded
// since the program started answer; else it fails with "No syntax file."
// or one of its variants. Failures are TxXMLSyntaxException with the text
// shown to the user.
#pragma once

#include "XMLSyntax/XMLSyntaxOfElement_y.h"

// Raises on failure. Front may be nil: then the first declaration of the
// first answer wins where several match.
void FindXMLSyntaxOfElement(const Ref<IyXMLUAFront>& Front, const Ref<IyFiletype>& Filetype,
                            const Ref<IxXMLNode>& XMLElement, bool AsParent, Ref<IxXMLSyntax>& XMLSyntax,
                            Ref<IXMLDOMNode>& XMLSyntaxElement, Ref<IXMLDOMNode>& XMLSyntaxElementType);

class CyXMLSyntaxOfElementFinder final : public CyObject, public virtual IyXMLSyntaxOfElementFinder {
 public:
  // On a TxXMLSyntaxException: XMLSyntax and XMLSyntaxElementType nil and
  // Error its message; on any other failure the same with Error empty.
  // XMLSyntaxElement is left as it was on failure.
  bool TryFindXMLSyntaxOfElement(const Ref<IyXMLUAFront>& Front, const Ref<IyFiletype>& Filetype,
                                 const Ref<IxXMLNode>& XMLElement, bool AsParent, Ref<IxXMLSyntax>& XMLSyntax,
                                 Ref<IXMLDOMNode>& XMLSyntaxElement, Ref<IXMLDOMNode>& XMLSyntaxElementType,
                                 String& Error) override;
};
