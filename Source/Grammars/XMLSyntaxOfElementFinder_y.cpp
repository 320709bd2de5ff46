/*
 * Resolves an element of the edited text to a syntax, a declaration and a type by recursion:
 * FindXMLSyntaxOfElement first resolves the parent, then asks the parent's syntax for the element
 * under the parent's type. Where that gives nothing, an XSLT literal result element hands on its
 * parent's answer, or a schema the document associates with the element's namespace takes over for
 * it and its descendants. Failures travel as exceptions through all levels of the recursion, and
 * TryFindXMLSyntaxOfElement turns them into a false result with an error text.
 */
#include "Grammars/XMLSyntaxOfElementFinder_y.h"

#include "Grammars/XMLSyntaxManager_y.h"
#include "XML/XMLNames_y.h"
#include "XML/XMLSchemas_y.h"
#include "XMLSyntax/XMLSyntax_xT.h"

namespace {

// An empty answer where foreign elements are not admitted: a failure
// without a message, which the Try routine reports as an empty Error.
class TyNoDeclaration : public Exception {
 public:
  TyNoDeclaration() = default;
};

// Nil for a file type without an XML footprint; NamespaceOf then answers an empty namespace.
Ref<IyXMLPrefixMappings> PrefixMappingsOf(const Ref<IyFiletype>& Filetype) {
  const Ref<IyXMLFootprint> Footprint = Filetype->getAsXML();
  return Footprint ? Footprint->getXMLPrefixMappings() : nullptr;
}

String NamespaceOf(const Ref<IyFiletype>& Filetype, const Ref<IxXMLNode>& XMLElement) {
  const Ref<IyXMLPrefixMappings> Mappings = PrefixMappingsOf(Filetype);
  return Mappings ? Mappings->getNamespaceURIByPrefix(XMLElement->getPrefix()) : String();
}

// The declarations of XMLElement under ParentType (nil: at the root);
// asked again with the preceding sibling as context when several match
// and a front can tell the sibling.
TyArrayOfIXMLDOMNode Declarations(const Ref<IxXMLSyntax>& Syntax, const Ref<IyXMLPrefixMappings>& Mappings,
                                  const Ref<IXMLDOMNode>& ParentType, const Ref<IyXMLUAFront>& Front,
                                  const Ref<IxXMLNode>& XMLElement) {
  TyArrayOfIXMLDOMNode Answer = Syntax->FindElements(Mappings, ParentType, XMLElement, nullptr, false);
  // The second answer replaces the first even when it is empty, and the callers then treat the
  // element as undeclared. Without a front the ambiguous first answer stands.
  if (Answer.size() > 1 && Front) {
    Ref<IxXMLNode> Sibling;
    Front->GetAxisPrecedingSibling(XMLElement, Sibling);
    Answer = Syntax->FindElements(Mappings, ParentType, XMLElement, Sibling, true);
  }
  return Answer;
}

// Depth first through the descendants. Node's own name is not tested, and nil gives false.
bool HasAny(const Ref<IXMLDOMNode>& Node) {
  for (Ref<IXMLDOMNode> C = Node ? Node->Get_firstChild() : nullptr; C; C = C->Get_nextSibling())
    if (C->Get_nodeName() == u"any" || HasAny(C)) return true;
  return false;
}

// The parent's type admits foreign elements: a complex type whose content
// model (after its attributes) holds an "any" at any depth.
bool AdmitsForeign(const Ref<IXMLDOMNode>& ParentType) {
  if (!ParentType || ParentType->Get_nodeName() != u"complexType") return false;
  // The first child holds the attributes, so the search starts in its next sibling, the content
  // model. A type without children admits nothing foreign.
  const Ref<IXMLDOMNode> First = ParentType->Get_firstChild();
  return First && HasAny(First->Get_nextSibling());
}

String NameAttribute(const Ref<IXMLDOMNode>& Node) {
  const Ref<IXMLDOMElement> E = Query<IXMLDOMElement>(Node);
  return E ? DOMVariantToStr(E->getAttribute(u"name")) : String();
}

}  // namespace

void FindXMLSyntaxOfElement(const Ref<IyXMLUAFront>& Front, const Ref<IyFiletype>& Filetype,
                            const Ref<IxXMLNode>& XMLElement, bool AsParent, Ref<IxXMLSyntax>& XMLSyntax,
                            Ref<IXMLDOMNode>& XMLSyntaxElement, Ref<IXMLDOMNode>& XMLSyntaxElementType) {
  const Ref<IyTVX33ToTVX66SyntaxManager> Manager = GetTVX33ToTVX66SyntaxManager();
  const Ref<IyXMLPrefixMappings> Mappings = PrefixMappingsOf(Filetype);
  const Ref<IxXMLNode> Parent = XMLElement->getParent();
  if (!Parent) {
    const Ref<IxXMLSyntax> Syntax = Manager->OpenXMLSyntax_smBuildNever_False(Filetype);
    if (!Syntax->getIsValid()) throw TxXMLSyntaxException(u"No syntax file.");
    if (Syntax->getNamespace() == NamespaceXSLT && NamespaceOf(Filetype, XMLElement) != NamespaceXSLT) {
      // A literal result element as the root stands for a template. A
      // syntax without a global template declaration fails as any lookup
      // of a missing declaration does.
      const Ref<IXMLDOMNode> Template = Syntax->FindXSLTTemplateElement();
      if (!Template)
        throw TxXMLSyntaxException(
            FormatText(u"Cannot find element \"%s\".", {u"{" + String(NamespaceXSLT) + u"}template"}));
      // FindElementType runs before XMLSyntaxElement is assigned, here and in the branches below:
      // if it raises, the caller's XMLSyntaxElement keeps its value, as the Try routine promises.
      XMLSyntaxElementType = Syntax->FindElementType(Template);
      XMLSyntaxElement = Template;
      XMLSyntax = Syntax;
      return;
    }
    const TyArrayOfIXMLDOMNode Answer = Declarations(Syntax, Mappings, nullptr, Front, XMLElement);
    if (Answer.empty()) throw TyNoDeclaration();
    XMLSyntaxElementType = Syntax->FindElementType(Answer.front());
    XMLSyntaxElement = Answer.front();
    XMLSyntax = Syntax;
    return;
  }

  Ref<IxXMLSyntax> Syntax;
  Ref<IXMLDOMNode> ParentElement, ParentType;
  // The parent's answer goes into locals, so an ancestor that fails leaves the caller's outputs
  // untouched. AsParent is true to let literal result elements pass: for a value-of inside a div
  // inside an XSLT template, where div has no declaration, this call answers the template's
  // declaration and type, and value-of is looked up in the template's content.
  FindXMLSyntaxOfElement(Front, Filetype, Parent, true, Syntax, ParentElement, ParentType);

  TyArrayOfIXMLDOMNode Answer;
  bool Failed = false;
  std::exception_ptr Failure;
  // A failure is held back, not reported, because the element may still be found by one of the
  // routes below.
  try {
    Answer = Declarations(Syntax, Mappings, ParentType, Front, XMLElement);
  } catch (const std::exception&) {
    Failed = true;
    Failure = std::current_exception();
  }
  if (!Failed && !Answer.empty()) {
    XMLSyntaxElementType = Syntax->FindElementType(Answer.front());
    XMLSyntaxElement = Answer.front();
    XMLSyntax = Syntax;
    return;
  }

  const String Namespace = NamespaceOf(Filetype, XMLElement);
  // Nested literal elements pass too, since ParentElement is still the XSLT ancestor's declaration
  // at the second level. With AsParent false the element itself is asked for, so it needs a
  // declaration of its own and goes on to the foreign lookup.
  if (AsParent && ClarkNameNamespacePart(NameAttribute(ParentElement)) == NamespaceXSLT && Namespace != NamespaceXSLT) {
    XMLSyntax = Syntax;
    XMLSyntaxElement = ParentElement;
    XMLSyntaxElementType = ParentType;
    return;
  }
  // The syntax of Relax NG skips the test for an "any". Elsewhere the held failure is raised again
  // with its own message; an empty answer ends without one.
  if (Syntax->getNamespace() != NamespaceRelaxNG && !AdmitsForeign(ParentType)) {
    if (Failed) std::rethrow_exception(Failure);
    throw TyNoDeclaration();
  }

  const Ref<IyXMLFootprint> Footprint = Filetype->getAsXML();
  const Ref<IyRelaxNGSchemas> RelaxNG = Footprint ? Footprint->getRelaxNGSchemas() : nullptr;
  const Ref<IyXMLSchemas> XSD = Footprint ? Footprint->getXMLSchemas() : nullptr;
  const String RelaxNGURL = RelaxNG ? RelaxNG->getSchemaURLByNamespaceURI(Namespace) : String();
  const String XSDURL = XSD ? XSD->getSchemaURLByNamespaceURI(Namespace) : String();
  Ref<IxXMLSyntax> Foreign;
  // A Relax NG association wins over an XML Schema one. If its syntax is not loaded the lookup
  // fails here and does not fall back to the XML Schema.
  if (!RelaxNGURL.empty()) {
    Foreign = Manager->OpenRelaxNGSchema_smBuildNever_False(Namespace, RelaxNGURL);
    if (!Foreign->getIsValid())
      throw TxXMLSyntaxException(FormatText(u"No syntax file for Relax NG Schema \"%s\".", {RelaxNGURL}));
  } else if (!XSDURL.empty()) {
    Foreign = Manager->OpenXMLSchema_smBuildNever_False(XSDURL);
    if (!Foreign->getIsValid())
      throw TxXMLSyntaxException(FormatText(u"No syntax file for XML Schema \"%s\".", {XSDURL}));
  } else {
    throw TxXMLSyntaxException(FormatText(u"No syntax file for namespace {%s}.", {Namespace}));
  }
  // The parent's type belongs to another syntax and cannot serve as context. Children of this
  // element get Foreign as their parent's syntax from the recursion.
  const Ref<IXMLDOMNode> Declaration = Foreign->FindElementWithoutContext(Mappings, XMLElement);
  XMLSyntaxElementType = Foreign->FindElementType(Declaration);
  XMLSyntaxElement = Declaration;
  XMLSyntax = Foreign;
}

bool CyXMLSyntaxOfElementFinder::TryFindXMLSyntaxOfElement(const Ref<IyXMLUAFront>& Front,
                                                           const Ref<IyFiletype>& Filetype,
                                                           const Ref<IxXMLNode>& XMLElement, bool AsParent,
                                                           Ref<IxXMLSyntax>& XMLSyntax,
                                                           Ref<IXMLDOMNode>& XMLSyntaxElement,
                                                           Ref<IXMLDOMNode>& XMLSyntaxElementType, String& Error) {
  try {
    FindXMLSyntaxOfElement(Front, Filetype, XMLElement, AsParent, XMLSyntax, XMLSyntaxElement, XMLSyntaxElementType);
    // Error keeps whatever the caller passed in when the lookup succeeds.
    return true;
  } catch (const TxXMLSyntaxException& E) {
    // This handler has to precede the general one, which would otherwise take the exception and
    // lose its message.
    Error = E.Message();
  } catch (const std::exception&) {
    Error.clear();
  }
  XMLSyntax = nullptr;
  XMLSyntaxElementType = nullptr;
  return false;
}
