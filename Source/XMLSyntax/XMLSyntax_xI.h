// IxXMLSyntax: a syntax file loaded as a DOM document, with the lookups the
// editor asks of a grammar. TxXMLSyntax (XMLSyntax_xT) implements it.
#pragma once

#include <vector>

#include "Collections/Fast/FastDictionary_y.h"
#include "XML/XMLDOM_y.h"
#include "XML/XMLNames_y.h"
#include "XML/XMLNode_xI.h"

using TyArrayOfIXMLDOMNode = std::vector<Ref<IXMLDOMNode>>;

struct IxXMLSyntax : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{4F0B2C71-8E3D-4A96-B1C5-7D2E9A3F6B10}");
  // The declarations that can govern XMLNode inside an element of type
  // ParentElementType (nil: a global declaration). With UsePrevSibling the
  // content model chooses by the previous sibling's position.
  virtual TyArrayOfIXMLDOMNode FindElements(const Ref<IyXMLPrefixMappings>& PrefixMappings,
                                            const Ref<IXMLDOMNode>& ParentElementType, const Ref<IxXMLNode>& XMLNode,
                                            const Ref<IxXMLNode>& PrevSibling, bool UsePrevSibling) = 0;
  virtual Ref<IXMLDOMNode> FindElementWithoutContext(const Ref<IyXMLPrefixMappings>& PrefixMappings,
                                                     const Ref<IxXMLNode>& XMLNode) = 0;
  virtual Ref<IXMLDOMNode> FindXSLTTemplateElement() = 0;
  virtual Ref<IXMLDOMNode> FindElementType(const Ref<IXMLDOMNode>& Element) = 0;
  // The annotations never raise: the empty text on any failure.
  virtual String GetAttributeAnnotation(const Ref<IXMLDOMNode>& XMLAttribute,
                                        const Ref<IXMLDOMNode>& XMLAttributeType) = 0;
  virtual String GetElementAnnotation(const Ref<IXMLDOMNode>& XMLElement) = 0;
  virtual String GetSimpleTypeAnnotation(const Ref<IXMLDOMNode>& XMLSimpleType) = 0;
  virtual String GetQNameOrUniversalName(const Ref<IyXMLPrefixMappings>& PrefixMappings,
                                         const Ref<IxXMLNode>& XMLNode) = 0;
  virtual String getSynFileLocalURL() = 0;
  virtual String getVersion() = 0;
  virtual String getNamespace() = 0;
  virtual String getNamespaceWithBrackets() = 0;
  virtual String getSchemaURL() = 0;
  virtual String getSystemID() = 0;
  // The sections of the root; nil while missing.
  virtual Ref<IXMLDOMNode> getGlobalAttributes() = 0;
  virtual Ref<IXMLDOMNode> getGlobalElements() = 0;
  virtual Ref<IXMLDOMNode> getGlobalEntities() = 0;
  virtual Ref<IXMLDOMNode> getGlobalNamespaces() = 0;
  virtual Ref<IXMLDOMNode> getGlobalNamespacePrefixes() = 0;
  virtual Ref<IXMLDOMNode> getGlobalSchemas() = 0;
  virtual Ref<IXMLDOMNode> getGlobalTypes() = 0;
  virtual Ref<IXMLDOMNode> getGlobalXSLT() = 0;
  virtual Ref<IyFastStringDictionary> getAllowedRootElements() = 0;
  virtual Ref<IyFastStringDictionary> getPreferredRootElements() = 0;
  virtual Ref<IyFastStringDictionary> getGlobalAttributesInTargetNamespace() = 0;
  virtual Ref<IyFastStringDictionary> getGlobalElementsInTargetNamespace() = 0;
  // The syntax file is newer than every local schema it was built from.
  virtual bool getIsUpToDate() = 0;
  // A document is loaded and its root has all eight sections.
  virtual bool getIsValid() = 0;
};
Y_REGISTER_INTERFACE(IxXMLSyntax);
