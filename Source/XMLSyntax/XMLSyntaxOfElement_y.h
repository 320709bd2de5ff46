// The grammar that governs an element of the edited text: the loaded
// syntax, the element's declaration node and its type node. The syntax
// manager answers it (it chooses the grammar by the document's file type
// and opens its syntax) and registers itself here; until then, and in a
// program without it, no element has a syntax.
#pragma once

#include "XML/Filetype_y.h"
#include "XMLFront/XMLUA_y.h"
#include "XMLSyntax/XMLSyntax_xI.h"

struct IyXMLSyntaxOfElementFinder : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{71C0E59A-3B42-4F8D-A6E1-0D95B2C7F384}");
  // XMLElement (with AsParent: the parent of the element being typed)
  // under the cursor front Front (nil: without one). True with all three
  // results set; false with XMLSyntax and XMLSyntaxElementType nil and
  // Error the message of a syntax failure (empty for other failures).
  // Never raises.
  virtual bool TryFindXMLSyntaxOfElement(const Ref<IyXMLUAFront>& Front, const Ref<IyFiletype>& Filetype,
                                         const Ref<IxXMLNode>& XMLElement, bool AsParent, Ref<IxXMLSyntax>& XMLSyntax,
                                         Ref<IXMLDOMNode>& XMLSyntaxElement, Ref<IXMLDOMNode>& XMLSyntaxElementType,
                                         String& Error) = 0;
};
Y_REGISTER_INTERFACE(IyXMLSyntaxOfElementFinder);

// The registered finder (nil for none); registering nil removes it.
void SetXMLSyntaxOfElementFinder(const Ref<IyXMLSyntaxOfElementFinder>& Finder);
Ref<IyXMLSyntaxOfElementFinder> GetXMLSyntaxOfElementFinder();

// The registered finder's answer; false with nil results and an empty
// Error when none is registered.
bool TryFindXMLSyntaxOfElement(const Ref<IyXMLUAFront>& Front, const Ref<IyFiletype>& Filetype,
                               const Ref<IxXMLNode>& XMLElement, bool AsParent, Ref<IxXMLSyntax>& XMLSyntax,
                               Ref<IXMLDOMNode>& XMLSyntaxElement, Ref<IXMLDOMNode>& XMLSyntaxElementType,
                               String& Error);
