// TxXMLSyntax: a syntax file loaded into an engine DOM document (without
// whitespace, under the syntax lock), read-only; section references and
// name sets fill on first use. A missing, unreadable, damaged or truncated
// file loads as a syntax that is not valid (getIsValid false): the caller
// rebuilds it from its grammar. Named declarations and types are found by
// comparing "name" attributes exactly, never through an XPath built from a
// name, so no name can change a query.
//
// getIsUpToDate compares file times: a URN or a web schema never makes a syntax
// stale, a deleted local schema does, and a syntax whose own time cannot be
// read is stale.
#pragma once

#include <unordered_map>

#include "Text/Blob_y.h"
#include "XMLSyntax/XMLSyntax_xI.h"

// The lookups' failure: a declaration or type that the syntax lacks.
class TxXMLSyntaxException : public Exception {
 public:
  using Exception::Exception;
};

class TxXMLSyntax final : public TxObject, public virtual IxXMLSyntax {
 public:
  // An empty URL gives the empty syntax (no document). Any other URL must
  // lie in the user syntax folder (an assertion failure otherwise).
  explicit TxXMLSyntax(StringView SynFileLocalURL);
  explicit TxXMLSyntax(const Ref<IyBlob>& Blob);

  TyArrayOfIXMLDOMNode FindElements(const Ref<IyXMLPrefixMappings>& PrefixMappings,
                                    const Ref<IXMLDOMNode>& ParentElementType, const Ref<IxXMLNode>& XMLNode,
                                    const Ref<IxXMLNode>& PrevSibling, bool UsePrevSibling) override;
  Ref<IXMLDOMNode> FindElementWithoutContext(const Ref<IyXMLPrefixMappings>& PrefixMappings,
                                             const Ref<IxXMLNode>& XMLNode) override;
  Ref<IXMLDOMNode> FindXSLTTemplateElement() override;
  Ref<IXMLDOMNode> FindElementType(const Ref<IXMLDOMNode>& Element) override;
  String GetAttributeAnnotation(const Ref<IXMLDOMNode>& XMLAttribute,
                                const Ref<IXMLDOMNode>& XMLAttributeType) override;
  String GetElementAnnotation(const Ref<IXMLDOMNode>& XMLElement) override;
  String GetSimpleTypeAnnotation(const Ref<IXMLDOMNode>& XMLSimpleType) override;
  String GetQNameOrUniversalName(const Ref<IyXMLPrefixMappings>& PrefixMappings,
                                 const Ref<IxXMLNode>& XMLNode) override;
  String getSynFileLocalURL() override { return _SynFileLocalURL; }
  String getVersion() override { return RootAttribute(u"version"); }
  String getNamespace() override {
    if (!_NamespaceRead) {
      _Namespace = RootAttribute(u"namespace");
      _NamespaceRead = true;
    }
    return _Namespace;
  }
  String getNamespaceWithBrackets() override;
  String getSchemaURL() override { return RootAttribute(u"schemaURL"); }
  String getSystemID() override { return RootAttribute(u"systemID"); }
  Ref<IXMLDOMNode> getGlobalAttributes() override { return Section(_Attributes, u"attributes"); }
  Ref<IXMLDOMNode> getGlobalElements() override { return Section(_Elements, u"elements"); }
  Ref<IXMLDOMNode> getGlobalEntities() override { return Section(_Entities, u"entities"); }
  Ref<IXMLDOMNode> getGlobalNamespaces() override { return Section(_Namespaces, u"namespaces"); }
  Ref<IXMLDOMNode> getGlobalNamespacePrefixes() override { return Section(_NamespacePrefixes, u"namespacePrefixes"); }
  Ref<IXMLDOMNode> getGlobalSchemas() override { return Section(_Schemas, u"schemas"); }
  Ref<IXMLDOMNode> getGlobalTypes() override { return Section(_Types, u"types"); }
  Ref<IXMLDOMNode> getGlobalXSLT() override { return Section(_XSLT, u"xslt"); }
  Ref<IyFastStringDictionary> getAllowedRootElements() override;
  Ref<IyFastStringDictionary> getPreferredRootElements() override;
  Ref<IyFastStringDictionary> getGlobalAttributesInTargetNamespace() override;
  Ref<IyFastStringDictionary> getGlobalElementsInTargetNamespace() override;
  bool getIsUpToDate() override;
  bool getIsValid() override;

  // The first global complex (Complex) or simple type of that name (nil:
  // none), from the index of the types by name.
  Ref<IXMLDOMNode> GlobalType(bool Complex, StringView Name);

 private:
  void LoadFrom(const Ref<IyInputStream>& In);
  Ref<IXMLDOMElement> Root();
  String RootAttribute(StringView Name);
  Ref<IXMLDOMNode> Section(Ref<IXMLDOMNode>& Cache, StringView Name);
  Ref<IXMLDOMNode> GlobalElement(StringView Name);
  Ref<IyFastStringDictionary> NameSet(Ref<IyFastStringDictionary>& Cache, const Ref<IXMLDOMNode>& Section,
                                      bool PreferredOnly);
  [[noreturn]] static void RaiseCannotFind(StringView Name);

  String _SynFileLocalURL;
  Ref<IXMLDOMDocument2> _XMLDOMDocument;
  Ref<IXMLDOMNode> _Attributes, _Elements, _Entities, _Namespaces, _NamespacePrefixes, _Schemas, _Types, _XSLT;
  Ref<IyFastStringDictionary> _AllowedRootElements, _PreferredRootElements, _GlobalAttributesInTargetNamespace,
      _GlobalElementsInTargetNamespace;
  // The global element declarations by name (the first of a name), made on
  // the first lookup: a completion list asks once per row.
  std::unordered_map<String, Ref<IXMLDOMNode>> _GlobalElementsByName;
  bool _GlobalElementsIndexed = false;
  // The global complex and simple types by name (the first of a name),
  // made on the first lookup: each element's type is found by name, on
  // every level of the walk from the root to the caret, on every key. The
  // syntax document is read once, so the index lives as long as it.
  std::unordered_map<String, Ref<IXMLDOMNode>> _GlobalTypesByName[2];
  bool _GlobalTypesIndexed = false;
  // The root's namespace, read on the first question (each lookup of a
  // declaration asks it on every level of the walk to the caret); a missing
  // document raises on every question, as before.
  String _Namespace;
  bool _NamespaceRead = false;
};

// The first global complex (Complex) or simple type named Name of Syntax
// (nil: none): through the index of a loaded syntax, else by reading the
// types' names in document order.
Ref<IXMLDOMNode> FindGlobalSyntaxType(const Ref<IxXMLSyntax>& Syntax, bool Complex, StringView Name);

// The version stamp of syntax files of this build: the application's
// major version and build stamp.
String CurrentSyntaxVersion();
