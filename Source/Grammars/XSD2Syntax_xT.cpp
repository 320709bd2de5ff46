#include "Grammars/XSD2Syntax_xT.h"

#include "Grammars/GrammarSources_y.h"
#include "Grammars/XSD2SyntaxPrefixCollector_y.h"
#include "IO/URLGUI_y.h"
#include "System/Utf_y.h"
#include "XML/MSXML6_y.h"
#include "XML/MSXMLDOMDocumentLoader_y.h"
#include "XML/Resolver_y.h"
#include "XML/XMLFootprint_y.h"
#include "XMLSyntax/XMLSchemaSubset_y.h"

namespace {

String MessageOf(const std::exception& E) {
  if (const auto* X = dynamic_cast<const Exception*>(&E)) return X->Message();
  return UTF8ToCharLenient(E.what());
}

String Attribute(const Ref<IXMLDOMNode>& Node, StringView Name) {
  const Ref<IXMLDOMElement> E = Query<IXMLDOMElement>(Node);
  return E ? DOMVariantToStr(E->getAttribute(Name)) : String();
}

// Every node the XPath selects, taken before any is changed.
std::vector<Ref<IXMLDOMNode>> Select(const Ref<IXMLDOMDocument2>& Document, StringView XPath) {
  std::vector<Ref<IXMLDOMNode>> Nodes;
  const Ref<IXMLDOMNodeList> List = Document->selectNodes(XPath);
  for (Ref<IXMLDOMNode> N = List ? List->nextNode() : nullptr; N; N = List->nextNode()) Nodes.push_back(N);
  return Nodes;
}

// Trimmed, with every line break and tab one space.
String NormalizeTargetNamespace(StringView Text) {
  String Out;
  for (size_t I = 0; I < Text.size(); ++I) {
    if (Text[I] == u'\r' && I + 1 < Text.size() && Text[I + 1] == u'\n') ++I;
    Out += Text[I] == u'\r' || Text[I] == u'\n' || Text[I] == u'\t' ? u' ' : Text[I];
  }
  const size_t First = Out.find_first_not_of(u' ');
  if (First == String::npos) return {};
  return Out.substr(First, Out.find_last_not_of(u' ') - First + 1);
}

}  // namespace

void TxXSD2Syntax::RepairSchemaDocument(const Ref<IXMLDOMDocument2>& Document, String& TargetNamespace) {
  Document->setProperty(u"SelectionLanguage", String(u"XPath"));
  Document->setProperty(u"SelectionNamespaces", u"xmlns:xs='" + String(NamespaceXMLSchema) + u"'");
  // An import without a location: the schema the catalogs know for its
  // namespace.
  for (const Ref<IXMLDOMNode>& Import : Select(Document, u"//xs:import[@namespace and not(@schemaLocation)]")) {
    const String Location = ResolverInstance()->ResolveNamespaceURLToURL(Attribute(Import, u"namespace"), u"");
    if (!Location.empty()) QueryOrRaise<IXMLDOMElement>(Import)->setAttribute(u"schemaLocation", Location);
  }
  const Ref<IXMLDOMElement> Root = Document->Get_documentElement();
  const std::vector<Ref<IXMLDOMNode>> InstanceTarget =
      Select(Document, u"/xs:schema[@targetNamespace='" + String(NamespaceXMLSchemaInstance) + u"']");
  if (InstanceTarget.size() == 1 || !Select(Document, u"/xs:schema[@targetNamespace='']").empty()) {
    Root->removeAttribute(u"targetNamespace");
    TargetNamespace.clear();
  }
  // An empty choice allows empty content, as an empty sequence does.
  for (const Ref<IXMLDOMNode>& Choice : Select(Document, u"//xs:choice[not(node())]"))
    Choice->Get_parentNode()->replaceChild(
        Document->createNode(TyDOMVariant(Integer(NODE_ELEMENT)),
                             Choice->Get_nodeName().substr(0, Choice->Get_nodeName().find(u':') + 1) + u"sequence",
                             NamespaceXMLSchema),
        Choice);
  for (const Ref<IXMLDOMNode>& WhiteSpace : Select(Document, u"//xs:restriction/xs:whiteSpace"))
    WhiteSpace->Get_parentNode()->removeChild(WhiteSpace);
  // XML Schema 1.1 attributes and elements are left out.
  static const std::pair<StringView, StringView> Attributes[] = {
      {u"any", u"notNamespace"},
      {u"any", u"notQName"},
      {u"anyAttribute", u"notQName"},
      {u"attribute", u"inheritable"},
      {u"attribute", u"targetNamespace"},
      {u"complexType", u"defaultAttributesApply"},
      {u"element", u"targetNamespace"},
      {u"schema", u"defaultAttributes"},
      {u"schema", u"xpathDefaultNamespace"},
  };
  for (const auto& [Element, Name] : Attributes)
    for (const Ref<IXMLDOMNode>& Node : Select(Document, u"//xs:" + String(Element) + u"[@" + String(Name) + u"]")) {
      try {
        QueryOrRaise<IXMLDOMElement>(Node)->removeAttribute(Name);
      } catch (const std::exception&) {
      }
    }
  for (StringView Element : {u"alternative", u"assert", u"assertion", u"defaultOpenContent", u"explicitTimezone",
                             u"openContent", u"override"})
    for (const Ref<IXMLDOMNode>& Node : Select(Document, u"//xs:" + String(Element)))
      if (const Ref<IXMLDOMNode> Parent = Node->Get_parentNode()) Parent->removeChild(Node);
}

bool TxXSD2Syntax::TranslateURL(StringView Version, StringView URL, const Ref<IyBlob>& XMLSyntaxBlob,
                                const Ref<IyLocalURL>& XMLSyntaxSynFileLocalURL, Ref<IyXMLError>& XMLError) {
  XMLError = nullptr;
  const String Display = CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(URL);
  Ref<IyRewindableInputStream> In;
  try {
    In = OpenGrammarSource(New<CyURL>(URL));
  } catch (const QuillFileNotFoundException&) {
    XMLError = CyXMLError::Create_DDD(URL, u"Cannot find XML Schema \"%s\".\r\nPlease make sure the URL is correct.",
                                      {Display});
    return false;
  } catch (const std::exception&) {
    XMLError = CyXMLError::Create_DDD(
        URL, u"Cannot load XML Schema \"%s\".\r\nPlease make sure the computer is connected to the Internet.",
        {Display});
    return false;
  }
  try {
    const Ref<IXMLDOMDocument2> Document = XMLEngine()->CreateDocument(false);
    Document->Set_async(false);
    Document->Set_preserveWhiteSpace(false);
    Document->Set_resolveExternals(false);
    Document->Set_validateOnParse(false);
    if (!CyMSXMLDOMDocumentLoader::Load_SYNCHRONOUS_(Document, URL, In)) {
      XMLError = CyXMLError::Create_FFF(URL, Document->Get_parseError());
      return false;
    }
    String TargetNamespace = NormalizeTargetNamespace(Attribute(Document->Get_documentElement(), u"targetNamespace"));
    RepairSchemaDocument(Document, TargetNamespace);
    DoOpen(TargetNamespace, URL);
    WriteXMLSchemaSubset(Document, URL, TargetNamespace, Version, XMLSyntaxBlob, XMLSyntaxSynFileLocalURL,
                         [&](IxXMLSyntaxWriter& Writer) {
                           // The prefixes the schema's author declared, for completion.
                           const Ref<CyXSD2SyntaxPrefixCollector> Prefixes = New<CyXSD2SyntaxPrefixCollector>(URL);
                           for (Integer I = 0; I < Prefixes->getCount(); ++I)
                             Writer.CreateNamespacePrefix(Prefixes->getNamespaceURIs(I), Prefixes->getPrefixes(I));
                           DoClose(TargetNamespace, URL);
                         });
    return true;
  } catch (const std::exception& E) {
    XMLError = CyXMLError::Create_DDD(URL, u"Unspecified XSD2Syntax error.\r\n%s", {MessageOf(E)});
    return false;
  }
}

void TxXSD2Syntax::DoOpen(StringView NamespaceURI, StringView URL) {
  if (_OnOpen) _OnOpen(this, NamespaceURI, URL);
}

void TxXSD2Syntax::DoClose(StringView NamespaceURI, StringView URL) {
  if (_OnClose) _OnClose(this, NamespaceURI, URL);
}
