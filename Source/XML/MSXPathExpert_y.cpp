/*
 * Turns an XPath into a schema document into a list of 1-based child positions, one per level from
 * the root down. The overload taking input data opens its stream and passes it to the overload
 * that loads a document, which in turn calls the one that searches a loaded document. That last
 * step adds a namespace prefix to the names, selects the node and gives it to
 * XMLAddressOfEngineNode. The search changes selection properties of the document for a moment, so
 * no other query may run on it meanwhile.
 */
#include "XML/MSXPathExpert_y.h"

#include "XML/MSXMLDOMDocumentLoader_y.h"
#include "XML/MSXMLFactory_y.h"
#include "XML/XMLSchemaXPathPrefixer_y.h"

namespace {

bool Counted(const Ref<IXMLDOMNode>& N) {
  switch (N->Get_nodeType()) {
    case NODE_ELEMENT:
    case NODE_COMMENT:
      return true;
    case NODE_PROCESSING_INSTRUCTION:
      // The XML declaration shows up in the tree as an instruction named "xml"; counting it would
      // shift every position at the top level by one.
      return N->Get_nodeName() != u"xml";
    default:
      return false;
  }
}

// Recurses to the parent before adding its own position, so Out runs from the outermost level
// inwards. For a document with a comment, then a root holding a and b, node b gives 2, 2: the root
// comes second after the comment, and b is the second child. A nil node or the document adds
// nothing.
void Indexes(const Ref<IXMLDOMNode>& N, std::vector<Integer>& Out) {
  if (!N || N->Get_nodeType() == NODE_DOCUMENT) return;
  Ref<IXMLDOMNode> Owner = N->Get_parentNode();
  Indexes(Owner, Out);
  if (!Owner) return;
  Integer I = 0;
  for (Ref<IXMLDOMNode> C = Owner->Get_firstChild(); C; C = C->Get_nextSibling()) {
    if (Counted(C)) ++I;
    if (C == N) break;
  }
  Out.push_back(I);
}

}  // namespace

Ref<IyXMLAddress> XMLAddressOfEngineNode(const Ref<IXMLDOMNode>& Node) {
  std::vector<Integer> Ix;
  bool Text = false;
  if (Node) {
    TyDOMNodeType T = Node->Get_nodeType();
    if (T == NODE_ATTRIBUTE) {
      // In the DOM an attribute has no parent node, so its element is reached through the XPath
      // step "..".
      Ref<IXMLDOMNode> Owner = Node->selectSingleNode(u"..");
      Indexes(Owner, Ix);
    } else if (T == NODE_TEXT) {
      Text = true;
      if (Ref<IXMLDOMNode> Prev = Node->Get_previousSibling()) {
        Indexes(Prev, Ix);
        // Text is not counted itself, so it takes the place after its sibling: behind a first
        // child at 1, 1 it gets 1, 2.
        if (!Ix.empty()) ++Ix.back();
      } else {
        Indexes(Node->Get_parentNode(), Ix);
        Ix.push_back(1);
      }
    } else {
      Indexes(Node, Ix);
    }
  }
  return New<CyXMLAddress>(New<CyFastIntegerList>(Ix), false, Text, false);
}

String CyMSXPathExpert::AddPrefixForXMLSchema(StringView Prefix, StringView Expression) {
  // The XPath language's rewriting reads the expression with its parser;
  // the scan below serves until it is registered.
  if (TyXMLSchemaXPathPrefixer Prefixer = GetXMLSchemaXPathPrefixer()) return Prefixer(Prefix, Expression);
  String R;
  size_t I = 0;
  auto NameChar = [](Char C) {
    return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') || (C >= u'0' && C <= u'9') || C == u'_' || C == u'-' ||
           C == u'.' || C >= 0x80;
  };
  while (I < Expression.size()) {
    Char C = Expression[I];
    bool StepStart = C == u'/' && I + 1 < Expression.size();
    R.push_back(C);
    ++I;
    if (!StepStart || Expression[I] == u'/' || !NameChar(Expression[I]) || Expression[I] == u'.') continue;
    size_t E = I;
    while (E < Expression.size() && (NameChar(Expression[E]) || Expression[E] == u':')) ++E;
    // With prefix "p", "/schema/xs:element[1]" becomes "/p:schema/p:element[1]": the text after
    // the last colon is kept. A first step without a leading "/" is copied unchanged.
    StringView Step = Expression.substr(I, E - I);
    // Axis steps and node tests stay as they are.
    if (E < Expression.size() && Expression[E] == u'(') continue;
    size_t Colon = Step.rfind(u':');
    R += String(Prefix) + u":" + String(Colon == StringView::npos ? Step : Step.substr(Colon + 1));
    I = E;
  }
  return R;
}

Ref<IyXMLAddress> CyMSXPathExpert::ConvertXPathToXMLAddressWithTextForXMLDOMSchema(StringView Expression,
                                                                                   const Ref<IXMLDOMDocument2>& D) {
  // D may be the caller's own schema document, so both selection settings are saved here and
  // restored on either way out.
  TyDOMVariant Language = D->getProperty(u"SelectionLanguage");
  TyDOMVariant Namespaces = D->getProperty(u"SelectionNamespaces");
  Ref<IXMLDOMNode> Found;
  try {
    D->setProperty(u"SelectionLanguage", String(u"XPath"));
    D->setProperty(u"SelectionNamespaces",
                   FormatText(u"xmlns:%s=\"%s\"", {PrefixForXMLSchema(), u"http://www.w3.org/2001/XMLSchema"}));
    // In XPath 1.0 a name without a prefix matches only nodes in no namespace, so the engine's
    // plain names would find nothing in a schema.
    Found = D->selectSingleNode(AddPrefixForXMLSchema(PrefixForXMLSchema(), Expression));
  } catch (...) {
    D->setProperty(u"SelectionLanguage", DOMVariantToStr(Language));
    D->setProperty(u"SelectionNamespaces", DOMVariantToStr(Namespaces));
    throw;
  }
  D->setProperty(u"SelectionLanguage", DOMVariantToStr(Language));
  D->setProperty(u"SelectionNamespaces", DOMVariantToStr(Namespaces));
  return XMLAddressOfEngineNode(Found);
}

Ref<IyXMLAddress> CyMSXPathExpert::ConvertXPathToXMLAddressWithTextForXMLDOMSchema(
    StringView Expression, const Ref<IyURL>& BaseURL, const Ref<IyInputStream>& InputStream) {
  Ref<IXMLDOMDocument2> D = GetMSXMLFactories()->getCurrent()->CreateXMLDOMDocument();
  D->Set_async(false);
  D->Set_resolveExternals(false);
  // Only the node tree is needed to find a position, so schemas, validation and external resources
  // are switched off before loading.
  D->_Set_schemas(TyDOMVariant());
  D->setProperty(u"NewParser", true);
  D->Set_validateOnParse(false);
  // A document that does not load gives nil, which the factory tells apart from the empty address
  // of a node that was not found.
  if (!CyMSXMLDOMDocumentLoader::Load_SYNCHRONOUS_(D, BaseURL->getToStr(), InputStream)) return nullptr;
  return ConvertXPathToXMLAddressWithTextForXMLDOMSchema(Expression, D);
}

Ref<IyXMLAddress> CyMSXPathExpert::ConvertXPathToXMLAddressWithTextForXMLDOMSchema(
    StringView Expression, const Ref<IyXMLInputData>& XMLInputData) {
  return ConvertXPathToXMLAddressWithTextForXMLDOMSchema(Expression, XMLInputData->getFiletype()->getURL(),
                                                         XMLInputData->OpenRewindableInputStream());
}
