#include "Platform/XMLEngine/XMLEngineDOM.h"

#include <libxml/parserInternals.h>
#include <libxml/SAX2.h>
#include <libxml/valid.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <typeinfo>
#include <unordered_set>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "IO/FileSystem_y.h"
#include "IO/URL_y.h"
#include "System/XYZ30_y.h"

namespace xmlengine {

namespace {

[[noreturn]] void RaiseEngine(StringView Message, HRESULT Code) { throw EXMLEngineError(String(Message), Code); }

const xmlChar* X(const std::string& S) { return reinterpret_cast<const xmlChar*>(S.c_str()); }

// Validates Doc by its DTD, the document's URL hidden from the engine
// unless the external subset is still to be read by it.
int ValidateByDTD(xmlValidCtxtPtr V, xmlDocPtr Doc) {
  const bool ReadsTheSubset =
      Doc->intSubset && (Doc->intSubset->SystemID || Doc->intSubset->ExternalID) && !Doc->extSubset;
  if (ReadsTheSubset) return xmlValidateDocument(V, Doc);
  const TyHiddenDocumentURL Hidden(Doc);
  return xmlValidateDocument(V, Doc);
}

String QName(const xmlChar* Prefix, const xmlChar* Local) {
  if (Prefix && *Prefix) return U16(Prefix) + u":" + U16(Local);
  return U16(Local);
}

bool IsChildType(xmlElementType T) {
  return T == XML_ELEMENT_NODE || T == XML_TEXT_NODE || T == XML_CDATA_SECTION_NODE || T == XML_COMMENT_NODE ||
         T == XML_PI_NODE || T == XML_ENTITY_REF_NODE;
}

void ForEachNode(xmlNodePtr N, const std::function<void(xmlNodePtr)>& F) {
  F(N);
  if (N->type == XML_ELEMENT_NODE)
    for (xmlAttrPtr A = N->properties; A; A = A->next) F(reinterpret_cast<xmlNodePtr>(A));
  if (N->type == XML_ENTITY_REF_NODE || N->type == XML_ATTRIBUTE_NODE) return;
  for (xmlNodePtr C = N->children; C; C = C->next) ForEachNode(C, F);
}

bool HasHandles(xmlNodePtr N) {
  bool Found = false;
  ForEachNode(N, [&](xmlNodePtr M) { Found = Found || M->_private != nullptr; });
  return Found;
}

String TextContent(xmlNodePtr N) {
  xmlChar* C = xmlNodeGetContent(N);
  String S = U16(C);
  if (C) xmlFree(C);
  return S;
}

void FreeDetached(xmlNodePtr N) noexcept {
  if (N->type == XML_ATTRIBUTE_NODE) xmlFreeProp(reinterpret_cast<xmlAttrPtr>(N));
  else xmlFreeNode(N);
}

// Links an unlinked node into Parent before Ref (appended when nil),
// without the text merging of libxml2's own insertion routines, which
// would free a node a handle holds.
void LinkChild(xmlNodePtr Parent, xmlNodePtr N, xmlNodePtr Before) {
  N->parent = Parent;
  N->next = Before;
  N->prev = Before ? Before->prev : Parent->last;
  if (N->prev) N->prev->next = N;
  else Parent->children = N;
  if (Before) Before->prev = N;
  else Parent->last = N;
}

void LinkAttribute(xmlNodePtr Element, xmlAttrPtr A) {
  A->parent = Element;
  A->next = nullptr;
  A->prev = nullptr;
  if (!Element->properties) {
    Element->properties = A;
    return;
  }
  xmlAttrPtr L = Element->properties;
  while (L->next) L = L->next;
  L->next = A;
  A->prev = L;
}

void SetAttrValue(xmlAttrPtr A, StringView Value) {
  if (A->children) xmlFreeNodeList(A->children);
  A->children = A->last = nullptr;
  std::string V = U8(Value);
  xmlNodePtr T = xmlNewDocText(A->doc, X(V));
  if (T) {
    T->parent = reinterpret_cast<xmlNodePtr>(A);
    A->children = A->last = T;
  }
}

// MSXML's "True"/"False"-free text of a value given to a node.
String ValueText(const TyDOMVariant& V) { return DOMVariantToStr(V); }

// The declarations of SelectionNamespaces: xmlns:p='uri' or xmlns="uri",
// separated by white space.
std::vector<std::pair<String, String>> ParseSelectionNamespaces(StringView S) {
  std::vector<std::pair<String, String>> R;
  size_t I = 0;
  auto Blank = [&](Char C) { return C == u' ' || C == u'\t' || C == u'\r' || C == u'\n'; };
  auto Bad = [&]() -> void { RaiseEngine(u"SelectionNamespaces property value is invalid.", XML_E_ARGUMENT); };
  while (true) {
    while (I < S.size() && Blank(S[I])) ++I;
    if (I >= S.size()) break;
    if (S.substr(I, 5) != u"xmlns") Bad();
    I += 5;
    String Prefix;
    if (I < S.size() && S[I] == u':') {
      ++I;
      while (I < S.size() && S[I] != u'=' && !Blank(S[I])) Prefix.push_back(S[I++]);
      if (Prefix.empty()) Bad();
    }
    if (I >= S.size() || S[I] != u'=') Bad();
    ++I;
    if (I >= S.size() || (S[I] != u'"' && S[I] != u'\'')) Bad();
    Char Q = S[I++];
    size_t E = S.find(Q, I);
    if (E == StringView::npos) Bad();
    R.emplace_back(Prefix, String(S.substr(I, E - I)));
    I = E + 1;
  }
  return R;
}

}  // namespace

// ---------------------------------------------------------------- handles

class CyEngineChild : public CyEngineNode {
 public:
  CyEngineChild(xmlNodePtr N, CyEngineDocument* D) : _DocRef(static_cast<IXMLDOMDocument2*>(D)), _D(D) {
    _Node = N;
    N->_private = static_cast<CyEngineNode*>(this);
  }
  ~CyEngineChild() noexcept override {
    if (_Node->_private == static_cast<CyEngineNode*>(this)) _Node->_private = nullptr;
    _D->ReleaseIfUnreached(_Node);
  }
  CyEngineDocument* Doc() override { return _D; }
  void Rehome(CyEngineDocument* D) {
    _D = D;
    _DocRef = Ref<IXMLDOMDocument2>(static_cast<IXMLDOMDocument2*>(D));
  }

 private:
  Ref<IXMLDOMDocument2> _DocRef;
  CyEngineDocument* _D;
};

class CyEngineElement final : public CyEngineChild, public virtual IXMLDOMElement {
 public:
  using CyEngineChild::CyEngineChild;
  Ref<IXMLDOMAttribute> getAttributeNode(StringView Name) override;
  Ref<IXMLDOMNodeList> getElementsByTagName(StringView TagName) override;
  void normalize() override;
  void removeAttribute(StringView Name) override;
  Ref<IXMLDOMAttribute> removeAttributeNode(const Ref<IXMLDOMAttribute>& Attribute) override;
  Ref<IXMLDOMAttribute> setAttributeNode(const Ref<IXMLDOMAttribute>& Attribute) override;
  TyDOMVariant getAttribute(StringView Name) override;
  void setAttribute(StringView Name, const TyDOMVariant& Value) override;
  String Get_tagName() override { return Get_nodeName(); }
};

class CyEngineAttribute final : public CyEngineChild, public virtual IXMLDOMAttribute {
 public:
  using CyEngineChild::CyEngineChild;
  String Get_name() override { return Get_nodeName(); }
  TyDOMVariant Get_value() override { return Get_nodeValue(); }
  void Set_value(const TyDOMVariant& V) override { Set_nodeValue(V); }
};

class CyEngineCharacterData : public CyEngineChild, public virtual IXMLDOMCharacterData {
 public:
  using CyEngineChild::CyEngineChild;
  void appendData(StringView Data) override { Set_data(Get_data() + String(Data)); }
  void deleteData(Integer Offset, Integer Count) override { replaceData(Offset, Count, u""); }
  void insertData(Integer Offset, StringView Data) override { replaceData(Offset, 0, Data); }
  void replaceData(Integer Offset, Integer Count, StringView Data) override {
    String S = Get_data();
    CheckRange(S, Offset, Count);
    Set_data(S.substr(0, Offset) + String(Data) + S.substr(std::min<size_t>(S.size(), size_t(Offset) + Count)));
  }
  String substringData(Integer Offset, Integer Count) override {
    String S = Get_data();
    CheckRange(S, Offset, Count);
    return S.substr(Offset, Count);
  }
  String Get_data() override { return TextContent(_Node); }
  void Set_data(StringView Data) override {
    std::string V = U8(Data);
    xmlNodeSetContent(_Node, X(V));
  }
  Integer Get_length() override { return static_cast<Integer>(Get_data().size()); }

 protected:
  static void CheckRange(const String& S, Integer Offset, Integer Count) {
    if (Offset < 0 || Count < 0 || size_t(Offset) > S.size())
      RaiseEngine(u"The offset or count is outside the data.", XML_E_ARGUMENT);
  }
};

class CyEngineText : public CyEngineCharacterData, public virtual IXMLDOMText {
 public:
  using CyEngineCharacterData::CyEngineCharacterData;
  Ref<IXMLDOMText> splitText(Integer Offset) override;
};
class CyEngineCDATA final : public CyEngineText, public virtual IXMLDOMCDATASection {
 public:
  using CyEngineText::CyEngineText;
};
class CyEngineComment final : public CyEngineCharacterData, public virtual IXMLDOMComment {
 public:
  using CyEngineCharacterData::CyEngineCharacterData;
};
class CyEnginePI final : public CyEngineChild, public virtual IXMLDOMProcessingInstruction {
 public:
  using CyEngineChild::CyEngineChild;
};
class CyEngineFragment final : public CyEngineChild, public virtual IXMLDOMDocumentFragment {
 public:
  using CyEngineChild::CyEngineChild;
};
class CyEngineDocType final : public CyEngineChild, public virtual IXMLDOMDocumentType {
 public:
  using CyEngineChild::CyEngineChild;
};
class CyEngineEntityRef final : public CyEngineChild, public virtual IXMLDOMEntityReference {
 public:
  using CyEngineChild::CyEngineChild;
};
class CyEngineOtherNode final : public CyEngineChild {
 public:
  using CyEngineChild::CyEngineChild;
};

// A namespace declaration shown as an attribute node of its element. Made
// anew on each call; it cannot be changed or moved.
class CyEngineNamespaceAttribute final : public CyObject, public virtual IXMLDOMAttribute {
 public:
  CyEngineNamespaceAttribute(const Ref<IXMLDOMNode>& Element, xmlNsPtr Ns)
      : _Element(Element), _Prefix(U16(Ns->prefix)), _Href(U16(Ns->href)) {}
  String Get_name() override { return Get_nodeName(); }
  TyDOMVariant Get_value() override { return _Href; }
  void Set_value(const TyDOMVariant&) override { ReadOnly(); }
  Ref<IXMLDOMNode> appendChild(const Ref<IXMLDOMNode>&) override { ReadOnly(); }
  Ref<IXMLDOMNode> cloneNode(bool) override { ReadOnly(); }
  bool hasChildNodes() override { return false; }
  Ref<IXMLDOMNode> insertBefore(const Ref<IXMLDOMNode>&, const TyDOMVariant&) override { ReadOnly(); }
  Ref<IXMLDOMNode> removeChild(const Ref<IXMLDOMNode>&) override { ReadOnly(); }
  Ref<IXMLDOMNode> replaceChild(const Ref<IXMLDOMNode>&, const Ref<IXMLDOMNode>&) override { ReadOnly(); }
  Ref<IXMLDOMNodeList> selectNodes(StringView Q) override {
    return _Element->selectNodes(String(u"self::node()[false()]") + (Q.empty() ? u"" : u""));
  }
  // A declaration's parent in XPath is its element.
  Ref<IXMLDOMNode> selectSingleNode(StringView Q) override {
    return Q == u".." || Q == u"parent::node()" ? Ref<IXMLDOMNode>(_Element) : nullptr;
  }
  String transformNode(const Ref<IXMLDOMNode>&) override { ReadOnly(); }
  void transformNodeToObject(const Ref<IXMLDOMNode>&, const TyDOMVariant&) override { ReadOnly(); }
  Ref<IXMLDOMNamedNodeMap> Get_attributes() override { return nullptr; }
  String Get_baseName() override { return _Prefix.empty() ? String(u"xmlns") : _Prefix; }
  Ref<IXMLDOMNodeList> Get_childNodes() override { return _Element->selectNodes(u"self::node()[false()]"); }
  TyDOMVariant Get_dataType() override { return TyDOMVariant(); }
  void Set_dataType(StringView) override { ReadOnly(); }
  Ref<IXMLDOMNode> Get_definition() override { return nullptr; }
  Ref<IXMLDOMNode> Get_firstChild() override { return nullptr; }
  Ref<IXMLDOMNode> Get_lastChild() override { return nullptr; }
  String Get_namespaceURI() override { return u"http://www.w3.org/2000/xmlns/"; }
  Ref<IXMLDOMNode> Get_nextSibling() override { return nullptr; }
  String Get_nodeName() override { return _Prefix.empty() ? String(u"xmlns") : u"xmlns:" + _Prefix; }
  TyDOMNodeType Get_nodeType() override { return NODE_ATTRIBUTE; }
  TyDOMVariant Get_nodeTypedValue() override { return _Href; }
  void Set_nodeTypedValue(const TyDOMVariant&) override { ReadOnly(); }
  String Get_nodeTypeString() override { return u"attribute"; }
  TyDOMVariant Get_nodeValue() override { return _Href; }
  void Set_nodeValue(const TyDOMVariant&) override { ReadOnly(); }
  Ref<IXMLDOMDocument> Get_ownerDocument() override { return _Element->Get_ownerDocument(); }
  Ref<IXMLDOMNode> Get_parentNode() override { return nullptr; }
  bool Get_parsed() override { return true; }
  String Get_prefix() override { return _Prefix.empty() ? String() : String(u"xmlns"); }
  Ref<IXMLDOMNode> Get_previousSibling() override { return nullptr; }
  bool Get_specified() override { return true; }
  String Get_text() override { return _Href; }
  void Set_text(StringView) override { ReadOnly(); }
  String Get_xml() override { return Get_nodeName() + u"=\"" + _Href + u"\""; }

 private:
  [[noreturn]] static void ReadOnly() {
    RaiseEngine(u"A namespace declaration cannot be changed through its attribute node.", XML_E_ARGUMENT);
  }
  Ref<IXMLDOMNode> _Element;
  String _Prefix, _Href;
};

Ref<IXMLDOMNode> WrapNode(xmlNodePtr N) {
  if (!N) return nullptr;
  if (N->type == XML_DOCUMENT_NODE || N->type == XML_HTML_DOCUMENT_NODE)
    return Ref<IXMLDOMNode>(static_cast<IXMLDOMDocument2*>(static_cast<CyEngineDocument*>(N->_private)));
  if (N->type == XML_NAMESPACE_DECL) {
    // In XPath results a namespace node's next field names its element.
    auto* Ns = reinterpret_cast<xmlNsPtr>(N);
    return New<CyEngineNamespaceAttribute>(WrapNode(reinterpret_cast<xmlNodePtr>(Ns->next)), Ns);
  }
  if (N->_private) return Ref<IXMLDOMNode>(static_cast<CyEngineNode*>(N->_private));
  auto* D = static_cast<CyEngineDocument*>(N->doc->_private);
  switch (N->type) {
    case XML_ELEMENT_NODE:
      return New<CyEngineElement>(N, D);
    case XML_ATTRIBUTE_NODE:
      return New<CyEngineAttribute>(N, D);
    case XML_TEXT_NODE:
      return New<CyEngineText>(N, D);
    case XML_CDATA_SECTION_NODE:
      return New<CyEngineCDATA>(N, D);
    case XML_COMMENT_NODE:
      return New<CyEngineComment>(N, D);
    case XML_PI_NODE:
      return New<CyEnginePI>(N, D);
    case XML_DOCUMENT_FRAG_NODE:
      return New<CyEngineFragment>(N, D);
    case XML_DTD_NODE:
      return New<CyEngineDocType>(N, D);
    case XML_ENTITY_REF_NODE:
      return New<CyEngineEntityRef>(N, D);
    default:
      return New<CyEngineOtherNode>(N, D);
  }
}

namespace {
// The handle behind P (any interface of it) when it is an element or a
// text, the nodes a tree is mostly moved and changed by, told by its class
// alone: a dynamic_cast through the virtual bases searches the class
// graph, hundreds of instructions a node. Nil for any other object.
template <class T>
CyEngineNode* CommonEngineNodeOf(T* P) {
  if (!P) return nullptr;
  const std::type_info& Type = typeid(*P);
  if (Type == typeid(CyEngineElement)) return static_cast<CyEngineElement*>(dynamic_cast<void*>(P));
  if (Type == typeid(CyEngineText)) return static_cast<CyEngineText*>(dynamic_cast<void*>(P));
  return nullptr;
}
}  // namespace

xmlNodePtr NodeOf(const Ref<IXMLDOMNode>& Node) {
  if (CyEngineNode* Common = CommonEngineNodeOf(Node.get())) return Common->_Node;
  auto* N = dynamic_cast<CyEngineNode*>(Node.get());
  if (!N) RaiseEngine(u"The node does not belong to this XML engine.", XML_E_ARGUMENT);
  return N->_Node;
}

CyEngineDocument* EngineDocumentOf(const Ref<IyObject>& O) {
  auto* D = dynamic_cast<CyEngineDocument*>(O.get());
  if (!D) RaiseEngine(u"The document does not belong to this XML engine.", XML_E_ARGUMENT);
  return D;
}
xmlDocPtr DocOf(CyEngineDocument* D) { return D->XDoc(); }

// ---------------------------------------------------------------- lists

namespace {

class CyEngineStaticList final : public CyObject, public virtual IXMLDOMNodeList {
 public:
  explicit CyEngineStaticList(std::vector<Ref<IXMLDOMNode>> Items) : _Items(std::move(Items)) {}
  Ref<IXMLDOMNode> nextNode() override { return _Cursor < _Items.size() ? _Items[_Cursor++] : nullptr; }
  void reset() override { _Cursor = 0; }
  Ref<IXMLDOMNode> Get_item(Integer I) override { return I >= 0 && size_t(I) < _Items.size() ? _Items[I] : nullptr; }
  Integer Get_length() override { return static_cast<Integer>(_Items.size()); }
  Ref<IyObject> Get__newEnum() override { RaiseDOMNotImplemented(u"IXMLDOMNodeList._newEnum"); }

 private:
  std::vector<Ref<IXMLDOMNode>> _Items;
  size_t _Cursor = 0;
};

// The children of a node, read anew on every call.
class CyEngineChildList final : public CyObject, public virtual IXMLDOMNodeList {
 public:
  explicit CyEngineChildList(const Ref<IXMLDOMNode>& Parent) : _Parent(Parent), _P(NodeOf(Parent)) {}
  Ref<IXMLDOMNode> nextNode() override { return Get_item(_Cursor++); }
  void reset() override { _Cursor = 0; }
  Ref<IXMLDOMNode> Get_item(Integer I) override {
    if (I < 0 || _P->type == XML_ATTRIBUTE_NODE) return nullptr;
    for (xmlNodePtr C = _P->children; C; C = C->next)
      if (IsChildType(C->type) || C->type == XML_DTD_NODE)
        if (I-- == 0) return WrapNode(C);
    return nullptr;
  }
  Integer Get_length() override {
    if (_P->type == XML_ATTRIBUTE_NODE) return 0;
    Integer N = 0;
    for (xmlNodePtr C = _P->children; C; C = C->next) N += IsChildType(C->type) || C->type == XML_DTD_NODE;
    return N;
  }
  Ref<IyObject> Get__newEnum() override { RaiseDOMNotImplemented(u"IXMLDOMNodeList._newEnum"); }

 private:
  Ref<IXMLDOMNode> _Parent;
  xmlNodePtr _P;
  Integer _Cursor = 0;
};

xmlAttrPtr FindAttr(xmlNodePtr E, StringView Name) {
  for (xmlAttrPtr A = E->properties; A; A = A->next)
    if (QName(A->ns ? A->ns->prefix : nullptr, A->name) == Name) return A;
  return nullptr;
}
xmlNsPtr FindNsDecl(xmlNodePtr E, StringView Name) {
  for (xmlNsPtr Ns = E->nsDef; Ns; Ns = Ns->next)
    if ((Ns->prefix ? u"xmlns:" + U16(Ns->prefix) : String(u"xmlns")) == Name) return Ns;
  return nullptr;
}

// An element's namespace declarations, then its attributes.
class CyEngineAttributeMap final : public CyObject, public virtual IXMLDOMNamedNodeMap {
 public:
  explicit CyEngineAttributeMap(const Ref<IXMLDOMNode>& E) : _Element(E), _E(NodeOf(E)) {}
  Ref<IXMLDOMNode> getNamedItem(StringView Name) override {
    if (xmlAttrPtr A = FindAttr(_E, Name)) return WrapNode(reinterpret_cast<xmlNodePtr>(A));
    if (xmlNsPtr Ns = FindNsDecl(_E, Name)) return New<CyEngineNamespaceAttribute>(_Element, Ns);
    return nullptr;
  }
  Ref<IXMLDOMNode> getQualifiedItem(StringView BaseName, StringView NamespaceURI) override {
    for (xmlAttrPtr A = _E->properties; A; A = A->next)
      if (U16(A->name) == BaseName && (A->ns ? U16(A->ns->href) : String()) == NamespaceURI)
        return WrapNode(reinterpret_cast<xmlNodePtr>(A));
    return nullptr;
  }
  Ref<IXMLDOMNode> nextNode() override { return Get_item(_Cursor++); }
  Ref<IXMLDOMNode> removeNamedItem(StringView Name) override {
    Ref<IXMLDOMNode> A = getNamedItem(Name);
    if (!A) return nullptr;
    QueryOrRaise<IXMLDOMElement>(_Element)->removeAttributeNode(QueryOrRaise<IXMLDOMAttribute>(A));
    return A;
  }
  Ref<IXMLDOMNode> removeQualifiedItem(StringView BaseName, StringView NamespaceURI) override {
    Ref<IXMLDOMNode> A = getQualifiedItem(BaseName, NamespaceURI);
    if (A) QueryOrRaise<IXMLDOMElement>(_Element)->removeAttributeNode(QueryOrRaise<IXMLDOMAttribute>(A));
    return A;
  }
  void reset() override { _Cursor = 0; }
  Ref<IXMLDOMNode> setNamedItem(const Ref<IXMLDOMNode>& NewItem) override {
    return QueryOrRaise<IXMLDOMElement>(_Element)->setAttributeNode(QueryOrRaise<IXMLDOMAttribute>(NewItem));
  }
  Ref<IXMLDOMNode> Get_item(Integer I) override {
    if (I < 0) return nullptr;
    for (xmlNsPtr Ns = _E->nsDef; Ns; Ns = Ns->next)
      if (I-- == 0) return New<CyEngineNamespaceAttribute>(_Element, Ns);
    for (xmlAttrPtr A = _E->properties; A; A = A->next)
      if (I-- == 0) return WrapNode(reinterpret_cast<xmlNodePtr>(A));
    return nullptr;
  }
  Integer Get_length() override {
    Integer N = 0;
    for (xmlNsPtr Ns = _E->nsDef; Ns; Ns = Ns->next) ++N;
    for (xmlAttrPtr A = _E->properties; A; A = A->next) ++N;
    return N;
  }
  Ref<IyObject> Get__newEnum() override { RaiseDOMNotImplemented(u"IXMLDOMNamedNodeMap._newEnum"); }

 private:
  Ref<IXMLDOMNode> _Element;
  xmlNodePtr _E;
  Integer _Cursor = 0;
};

class CyEngineNoAttributes final : public CyObject, public virtual IXMLDOMNamedNodeMap {
 public:
  Ref<IXMLDOMNode> getNamedItem(StringView) override { return nullptr; }
  Ref<IXMLDOMNode> getQualifiedItem(StringView, StringView) override { return nullptr; }
  Ref<IXMLDOMNode> nextNode() override { return nullptr; }
  Ref<IXMLDOMNode> removeNamedItem(StringView) override { return nullptr; }
  Ref<IXMLDOMNode> removeQualifiedItem(StringView, StringView) override { return nullptr; }
  void reset() override {}
  Ref<IXMLDOMNode> setNamedItem(const Ref<IXMLDOMNode>&) override {
    RaiseEngine(u"This node cannot have attributes.", XML_E_HIERARCHY);
  }
  Ref<IXMLDOMNode> Get_item(Integer) override { return nullptr; }
  Integer Get_length() override { return 0; }
  Ref<IyObject> Get__newEnum() override { RaiseDOMNotImplemented(u"IXMLDOMNamedNodeMap._newEnum"); }
};

void CollectByTagName(xmlNodePtr N, StringView Name, std::vector<Ref<IXMLDOMNode>>& Out) {
  for (xmlNodePtr C = N->children; C; C = C->next) {
    if (C->type != XML_ELEMENT_NODE) continue;
    if (Name == u"*" || QName(C->ns ? C->ns->prefix : nullptr, C->name) == Name) Out.push_back(WrapNode(C));
    CollectByTagName(C, Name, Out);
  }
}

}  // namespace

// ---------------------------------------------------------------- node members

Ref<IXMLDOMNode> CyEngineNode::appendChild(const Ref<IXMLDOMNode>& NewChild) {
  return insertBefore(NewChild, TyDOMVariant());
}

Ref<IXMLDOMNode> CyEngineNode::insertBefore(const Ref<IXMLDOMNode>& NewChild, const TyDOMVariant& RefChild) {
  if (!NewChild) RaiseEngine(u"The node to insert is missing.", XML_E_ARGUMENT);
  xmlNodePtr P = _Node;
  if (P->type != XML_ELEMENT_NODE && P->type != XML_DOCUMENT_NODE && P->type != XML_DOCUMENT_FRAG_NODE)
    RaiseEngine(FormatText(u"A node of type '%s' cannot have children.", {Get_nodeTypeString()}), XML_E_HIERARCHY);
  xmlNodePtr Before = nullptr;
  if (auto* O = std::get_if<Ref<IyObject>>(&RefChild); O && *O) {
    const CyEngineNode* Common = CommonEngineNodeOf(O->get());
    Before = Common ? Common->_Node : NodeOf(QueryOrRaise<IXMLDOMNode>(*O));
    if (Before->parent != P) RaiseEngine(u"The reference node is not a child of this node.", XML_E_ARGUMENT);
  } else if (!DOMVariantIsNull(RefChild)) {
    RaiseEngine(u"The reference node is not a node.", XML_E_ARGUMENT);
  }
  xmlNodePtr N = NodeOf(NewChild);
  if (N->type == XML_DOCUMENT_FRAG_NODE) {
    std::vector<Ref<IXMLDOMNode>> Kids;
    for (xmlNodePtr C = N->children; C; C = C->next) Kids.push_back(WrapNode(C));
    for (auto& K : Kids) insertBefore(K, RefChild);
    return NewChild;
  }
  if (!IsChildType(N->type))
    RaiseEngine(FormatText(u"A node of type '%s' cannot be inserted as a child.", {NewChild->Get_nodeTypeString()}),
                XML_E_HIERARCHY);
  for (xmlNodePtr A = P; A; A = A->parent)
    if (A == N) RaiseEngine(u"A node cannot be inserted below itself.", XML_E_HIERARCHY);
  if (P->type == XML_DOCUMENT_NODE) {
    if (N->type == XML_TEXT_NODE || N->type == XML_CDATA_SECTION_NODE || N->type == XML_ENTITY_REF_NODE)
      RaiseEngine(u"This node cannot be a child of the document.", XML_E_HIERARCHY);
    if (N->type == XML_ELEMENT_NODE) {
      xmlNodePtr Root = xmlDocGetRootElement(reinterpret_cast<xmlDocPtr>(P));
      if (Root && Root != N) RaiseEngine(u"Only one top level element is allowed in an XML document.", XML_E_HIERARCHY);
    }
  }
  if (N == Before) return NewChild;
  CyEngineDocument* From = static_cast<CyEngineDocument*>(N->doc->_private);
  CyEngineDocument* To = Doc();
  if (From) From->ChildrenChanged();
  To->ChildrenChanged();
  if (N->parent) xmlDOMWrapRemoveNode(nullptr, N->doc, N, 0);
  else From->TakeOrphan(N);
  if (From != To) {
    xmlDOMWrapAdoptNode(nullptr, N->doc, N, To->XDoc(), P, 0);
    ForEachNode(N, [&](xmlNodePtr M) {
      if (M->_private) static_cast<CyEngineChild*>(static_cast<CyEngineNode*>(M->_private))->Rehome(To);
    });
  }
  LinkChild(P, N, Before);
  if (N->type == XML_ELEMENT_NODE) xmlReconciliateNs(To->XDoc(), N);
  return NewChild;
}

Ref<IXMLDOMNode> CyEngineNode::removeChild(const Ref<IXMLDOMNode>& ChildNode) {
  xmlNodePtr N = NodeOf(ChildNode);
  if (N->parent != _Node || N->type == XML_ATTRIBUTE_NODE)
    RaiseEngine(u"The node is not a child of this node.", XML_E_ARGUMENT);
  Doc()->Discard(N);
  return ChildNode;
}

Ref<IXMLDOMNode> CyEngineNode::replaceChild(const Ref<IXMLDOMNode>& NewChild, const Ref<IXMLDOMNode>& OldChild) {
  xmlNodePtr O = NodeOf(OldChild);
  if (O->parent != _Node) RaiseEngine(u"The node to replace is not a child of this node.", XML_E_ARGUMENT);
  if (NewChild == OldChild) return OldChild;
  insertBefore(NewChild, TyDOMVariant(Ref<IyObject>(OldChild)));
  return removeChild(OldChild);
}

Ref<IXMLDOMNode> CyEngineNode::cloneNode(bool Deep) {
  xmlNodePtr C;
  if (_Node->type == XML_ATTRIBUTE_NODE)
    C = reinterpret_cast<xmlNodePtr>(xmlCopyProp(nullptr, reinterpret_cast<xmlAttrPtr>(_Node)));
  else C = xmlDocCopyNode(_Node, Doc()->XDoc(), Deep ? 1 : 2);
  if (!C) RaiseEngine(u"The node cannot be copied.", XML_E_ARGUMENT);
  C->doc = Doc()->XDoc();
  Doc()->AddOrphan(C);
  return WrapNode(C);
}

bool CyEngineNode::hasChildNodes() { return Get_childNodes()->Get_length() > 0; }

namespace {
// Text as U16 would give it, in Out's room: an ASCII text (the names and
// values of a grammar's markup mostly are) is widened where Out's last
// value was, without a new allocation for each element walked.
void AssignU16(String& Out, const xmlChar* Text) {
  const size_t Length = Text ? std::strlen(reinterpret_cast<const char*>(Text)) : 0;
  if (!std::all_of(Text, Text + Length, [](xmlChar C) { return C < 0x80; })) {
    Out = U16(Text);
    return;
  }
  Out.resize(Length);
  std::copy(Text, Text + Length, Out.begin());
}

// Pre-order over the elements below Top; Each(Node, NameIndex, Depth)
// answers whether to enter the node's children. The next node is read
// after Each returns, so children Each added are walked too.
template <class TyEach>
void WalkEngineElements(xmlNodePtr Top, StringView Namespace, const std::vector<StringView>& LocalNames,
                        TyEach&& Each) {
  const std::string NS = U8(Namespace);
  std::vector<std::string> Names;
  Names.reserve(LocalNames.size());
  for (StringView Name : LocalNames) Names.push_back(U8(Name));
  if (!Top) return;
  // The elements of one namespace declaration share its record: the
  // answer for the last one seen is kept.
  const xmlNs* LastNs = nullptr;
  bool LastInNamespace = false;
  xmlNodePtr Cur = Top->children;
  Integer Depth = 1;
  while (Cur) {
    if (Cur->type == XML_ELEMENT_NODE) {
      size_t Index = IyXMLDOMElementWalk::OtherNamespace;
      bool InNamespace = NS.empty();
      if (Cur->ns) {
        if (Cur->ns != LastNs) {
          LastNs = Cur->ns;
          LastInNamespace = Cur->ns->href && NS == reinterpret_cast<const char*>(Cur->ns->href);
        }
        InNamespace = LastInNamespace;
      }
      if (InNamespace) {
        Index = IyXMLDOMElementWalk::UnlistedName;
        const char* Name = reinterpret_cast<const char*>(Cur->name);
        for (size_t I = 0; I < Names.size(); ++I)
          if (Names[I][0] == Name[0] && std::strcmp(Names[I].c_str(), Name) == 0) {
            Index = I;
            break;
          }
      }
      if (Each(Cur, Index, Depth) && Cur->children) {
        Cur = Cur->children;
        ++Depth;
        continue;
      }
    }
    while (Cur != Top && !Cur->next) {
      Cur = Cur->parent;
      --Depth;
    }
    if (Cur == Top) break;
    Cur = Cur->next;
  }
}
}  // namespace

void CyEngineNode::WalkElements(
    StringView Namespace, const std::vector<StringView>& LocalNames, bool AllElements,
    const std::function<bool(size_t NameIndex, Integer Depth, const Ref<IXMLDOMNode>& Element)>& Visit) {
  const size_t Listed = LocalNames.size();
  WalkEngineElements(_Node, Namespace, LocalNames, [&](xmlNodePtr Cur, size_t Index, Integer Depth) {
    return Index < Listed || AllElements ? Visit(Index, Depth, WrapNode(Cur)) : true;
  });
}

void CyEngineNode::WalkElementAttributes(
    StringView Namespace, const std::vector<StringView>& LocalNames, bool HandlesForAll,
    const std::vector<StringView>& AttributeNames,
    const std::function<bool(size_t NameIndex, Integer Depth, const Ref<IXMLDOMNode>& Element,
                             const String* const* Values)>& Visit) {
  std::vector<std::string> Wanted;
  Wanted.reserve(AttributeNames.size());
  for (StringView Name : AttributeNames) Wanted.push_back(U8(Name));
  std::vector<String> Texts(Wanted.size());
  std::vector<const String*> Values(Wanted.size());
  const size_t Listed = LocalNames.size();
  WalkEngineElements(_Node, Namespace, LocalNames, [&](xmlNodePtr Cur, size_t Index, Integer Depth) {
    std::fill(Values.begin(), Values.end(), nullptr);
    // An attribute without a prefix, as getAttribute finds one by a name
    // without a colon.
    for (xmlAttrPtr A = Cur->properties; A; A = A->next) {
      if (A->ns && A->ns->prefix) continue;
      for (size_t I = 0; I < Wanted.size(); ++I)
        if (!Values[I] && std::strcmp(Wanted[I].c_str(), reinterpret_cast<const char*>(A->name)) == 0) {
          // A value of one text node is read where it is.
          const xmlNode* Only = A->children;
          if (Only && !Only->next && Only->type == XML_TEXT_NODE) AssignU16(Texts[I], Only->content);
          else Texts[I] = TextContent(reinterpret_cast<xmlNodePtr>(A));
          Values[I] = &Texts[I];
          break;
        }
    }
    return Visit(Index, Depth, Index < Listed || HandlesForAll ? WrapNode(Cur) : nullptr, Values.data());
  });
}

Ref<IXMLDOMNodeList> CyEngineNode::selectNodes(StringView QueryString) {
  TyErrorCollector Errors;
  xmlXPathContextPtr C = xmlXPathNewContext(Doc()->XDoc());
  if (!C) RaiseEngine(u"Out of memory.", XML_E_XPATH);
  C->node = _Node;
  std::vector<Ref<IXMLDOMNode>> Items;
  std::vector<std::string> Keep;
  try {
    for (auto& [Prefix, URI] : ParseSelectionNamespaces(Doc()->SelectionNamespaces())) {
      if (Prefix.empty()) continue;  // XPath 1.0 has no default namespace for names
      Keep.push_back(U8(Prefix));
      Keep.push_back(U8(URI));
      xmlXPathRegisterNs(C, X(Keep[Keep.size() - 2]), X(Keep.back()));
    }
    std::string Q = U8(QueryString);
    xmlXPathObjectPtr R = xmlXPathEvalExpression(X(Q), C);
    if (!R) {
      String M = Errors.FirstMessage();
      RaiseEngine(M.empty() ? FormatText(u"The XPath %s is not valid.\r\n", {QueryString}) : M, XML_E_XPATH);
    }
    if (R->type != XPATH_NODESET) {
      xmlXPathFreeObject(R);
      RaiseEngine(u"Expression does not return a DOM node.\r\n", XML_E_XPATH);
    }
    if (R->nodesetval)
      for (int I = 0; I < R->nodesetval->nodeNr; ++I) Items.push_back(WrapNode(R->nodesetval->nodeTab[I]));
    xmlXPathFreeObject(R);
  } catch (...) {
    xmlXPathFreeContext(C);
    throw;
  }
  xmlXPathFreeContext(C);
  return New<CyEngineStaticList>(std::move(Items));
}

Ref<IXMLDOMNode> CyEngineNode::selectSingleNode(StringView QueryString) {
  return selectNodes(QueryString)->Get_item(0);
}

Ref<IXMLDOMNamedNodeMap> CyEngineNode::Get_attributes() {
  if (_Node->type == XML_ELEMENT_NODE) return New<CyEngineAttributeMap>(Ref<IXMLDOMNode>(this));
  if (_Node->type == XML_DOCUMENT_NODE || _Node->type == XML_ATTRIBUTE_NODE) return nullptr;
  return New<CyEngineNoAttributes>();
}

Ref<IXMLDOMNodeList> CyEngineNode::Get_childNodes() { return New<CyEngineChildList>(Ref<IXMLDOMNode>(this)); }

void CyEngineNode::Set_dataType(StringView) {
  RaiseEngine(u"Data types of the XDR schema language are not supported.", XML_E_ARGUMENT);
}

Ref<IXMLDOMNode> CyEngineNode::Get_firstChild() {
  if (_Node->type == XML_ATTRIBUTE_NODE) return nullptr;
  for (xmlNodePtr C = _Node->children; C; C = C->next)
    if (IsChildType(C->type) || C->type == XML_DTD_NODE) return WrapNode(C);
  return nullptr;
}
Ref<IXMLDOMNode> CyEngineNode::CountedChild(Integer Wanted, Integer& Position) {
  Position = -1;
  if (Wanted < 1 || _Node->type == XML_ATTRIBUTE_NODE) return nullptr;
  const CyEngineDocument::TyChildIndex& Index = Doc()->ChildIndexOf(_Node);
  if (size_t(Wanted) > Index.Counted.size()) return nullptr;
  Position = Index.Positions[size_t(Wanted) - 1];
  return WrapNode(Index.Counted[size_t(Wanted) - 1]);
}
Ref<IXMLDOMNode> CyEngineNode::Get_lastChild() {
  if (_Node->type == XML_ATTRIBUTE_NODE) return nullptr;
  for (xmlNodePtr C = _Node->last; C; C = C->prev)
    if (IsChildType(C->type) || C->type == XML_DTD_NODE) return WrapNode(C);
  return nullptr;
}
Ref<IXMLDOMNode> CyEngineNode::Get_nextSibling() {
  if (_Node->type == XML_ATTRIBUTE_NODE || _Node->type == XML_DOCUMENT_NODE) return nullptr;
  for (xmlNodePtr C = _Node->next; C; C = C->next)
    if (IsChildType(C->type) || C->type == XML_DTD_NODE) return WrapNode(C);
  return nullptr;
}
Ref<IXMLDOMNode> CyEngineNode::Get_previousSibling() {
  if (_Node->type == XML_ATTRIBUTE_NODE || _Node->type == XML_DOCUMENT_NODE) return nullptr;
  for (xmlNodePtr C = _Node->prev; C; C = C->prev)
    if (IsChildType(C->type) || C->type == XML_DTD_NODE) return WrapNode(C);
  return nullptr;
}
Ref<IXMLDOMNode> CyEngineNode::Get_parentNode() {
  if (_Node->type == XML_ATTRIBUTE_NODE || _Node->type == XML_DOCUMENT_NODE) return nullptr;
  return WrapNode(_Node->parent);
}
Ref<IXMLDOMDocument> CyEngineNode::Get_ownerDocument() {
  if (_Node->type == XML_DOCUMENT_NODE) return nullptr;
  return Ref<IXMLDOMDocument>(static_cast<IXMLDOMDocument2*>(Doc()));
}

String CyEngineNode::Get_namespaceURI() {
  if ((_Node->type == XML_ELEMENT_NODE || _Node->type == XML_ATTRIBUTE_NODE) && _Node->ns) return U16(_Node->ns->href);
  return String();
}
String CyEngineNode::Get_prefix() {
  if ((_Node->type == XML_ELEMENT_NODE || _Node->type == XML_ATTRIBUTE_NODE) && _Node->ns)
    return U16(_Node->ns->prefix);
  return String();
}
String CyEngineNode::Get_baseName() {
  switch (_Node->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
    case XML_PI_NODE:
    case XML_ENTITY_REF_NODE:
    case XML_DTD_NODE:
      return U16(_Node->name);
    default:
      return String();
  }
}

String CyEngineNode::Get_nodeName() {
  switch (_Node->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
      return QName(_Node->ns ? _Node->ns->prefix : nullptr, _Node->name);
    case XML_TEXT_NODE:
      return u"#text";
    case XML_CDATA_SECTION_NODE:
      return u"#cdata-section";
    case XML_COMMENT_NODE:
      return u"#comment";
    case XML_DOCUMENT_NODE:
      return u"#document";
    case XML_DOCUMENT_FRAG_NODE:
      return u"#document-fragment";
    default:
      return U16(_Node->name);
  }
}

TyDOMNodeType CyEngineNode::Get_nodeType() {
  switch (_Node->type) {
    case XML_ELEMENT_NODE:
      return NODE_ELEMENT;
    case XML_ATTRIBUTE_NODE:
      return NODE_ATTRIBUTE;
    case XML_TEXT_NODE:
      return NODE_TEXT;
    case XML_CDATA_SECTION_NODE:
      return NODE_CDATA_SECTION;
    case XML_ENTITY_REF_NODE:
      return NODE_ENTITY_REFERENCE;
    case XML_ENTITY_DECL:
      return NODE_ENTITY;
    case XML_PI_NODE:
      return NODE_PROCESSING_INSTRUCTION;
    case XML_COMMENT_NODE:
      return NODE_COMMENT;
    case XML_DOCUMENT_NODE:
      return NODE_DOCUMENT;
    case XML_DTD_NODE:
      return NODE_DOCUMENT_TYPE;
    case XML_DOCUMENT_FRAG_NODE:
      return NODE_DOCUMENT_FRAGMENT;
    case XML_NOTATION_NODE:
      return NODE_NOTATION;
    default:
      return NODE_INVALID;
  }
}

String CyEngineNode::Get_nodeTypeString() {
  static const char16_t* const Names[] = {u"",
                                          u"element",
                                          u"attribute",
                                          u"text",
                                          u"cdatasection",
                                          u"entityreference",
                                          u"entity",
                                          u"processinginstruction",
                                          u"comment",
                                          u"document",
                                          u"documenttype",
                                          u"documentfragment",
                                          u"notation"};
  return Names[Get_nodeType()];
}

TyDOMVariant CyEngineNode::Get_nodeValue() {
  switch (_Node->type) {
    case XML_ATTRIBUTE_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
      return TextContent(_Node);
    default:
      return TyDOMVariant();
  }
}

void CyEngineNode::Set_nodeValue(const TyDOMVariant& Value) {
  switch (_Node->type) {
    case XML_ATTRIBUTE_NODE:
      SetAttrValue(reinterpret_cast<xmlAttrPtr>(_Node), ValueText(Value));
      return;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE: {
      std::string V = U8(ValueText(Value));
      xmlNodeSetContent(_Node, X(V));
      return;
    }
    default:
      RaiseEngine(FormatText(u"This operation cannot be performed on a node of type %s.", {Get_nodeTypeString()}),
                  XML_E_ARGUMENT);
  }
}

String CyEngineNode::Get_text() { return TextContent(_Node); }

void CyEngineNode::Set_text(StringView Text) {
  if (_Node->type != XML_ELEMENT_NODE && _Node->type != XML_DOCUMENT_FRAG_NODE) {
    Set_nodeValue(String(Text));
    return;
  }
  while (_Node->children) Doc()->Discard(_Node->children);
  std::string V = U8(Text);
  Doc()->ChildrenChanged();
  if (xmlNodePtr T = xmlNewDocText(Doc()->XDoc(), X(V))) LinkChild(_Node, T, nullptr);
}

String CyEngineNode::Get_xml() {
  if (_Node->type == XML_ATTRIBUTE_NODE) {
    xmlChar* V = xmlEncodeSpecialChars(Doc()->XDoc(), X(U8(TextContent(_Node))));
    String S = Get_nodeName() + u"=\"" + U16(V) + u"\"";
    xmlFree(V);
    return S;
  }
  xmlBufferPtr B = xmlBufferCreate();
  xmlNodeDump(B, Doc()->XDoc(), _Node, 0, 0);
  String S = U16(xmlBufferContent(B));
  xmlBufferFree(B);
  return S;
}

String CyEngineNode::transformNode(const Ref<IXMLDOMNode>& Stylesheet) {
  Ref<IXSLTemplate> T = NewXSLTemplate();
  T->_Set_stylesheet(Stylesheet);
  Ref<IXSLProcessor> P = T->createProcessor();
  P->Set_input(Ref<IyObject>(Ref<IXMLDOMNode>(this)));
  P->transform();
  return DOMVariantToStr(P->Get_output());
}

void CyEngineNode::transformNodeToObject(const Ref<IXMLDOMNode>& Stylesheet, const TyDOMVariant& OutputObject) {
  String Result = transformNode(Stylesheet);
  auto* O = std::get_if<Ref<IyObject>>(&OutputObject);
  if (!O || !*O) RaiseEngine(u"The output object is missing.", XML_E_ARGUMENT);
  if (Ref<IXMLDOMDocument> D = Query<IXMLDOMDocument>(*O)) {
    if (!D->loadXML(Result)) RaiseEngine(D->Get_parseError()->Get_reason(), XML_E_XSLT);
  } else if (Ref<IyOutputStream> S = Query<IyOutputStream>(*O)) {
    std::string U = U8(Result);
    S->Write(U.data(), static_cast<Int64>(U.size()));
  } else {
    RaiseEngine(u"The output object is neither a document nor a stream.", XML_E_ARGUMENT);
  }
}

// ---------------------------------------------------------------- element

Ref<IXMLDOMAttribute> CyEngineElement::getAttributeNode(StringView Name) {
  return Query<IXMLDOMAttribute>(Get_attributes()->getNamedItem(Name));
}
Ref<IXMLDOMNodeList> CyEngineElement::getElementsByTagName(StringView TagName) {
  std::vector<Ref<IXMLDOMNode>> Out;
  CollectByTagName(_Node, TagName, Out);
  return New<CyEngineStaticList>(std::move(Out));
}
void CyEngineElement::normalize() {
  std::function<void(xmlNodePtr)> Walk = [&](xmlNodePtr P) {
    for (xmlNodePtr C = P->children; C;) {
      xmlNodePtr Next = C->next;
      if (C->type == XML_TEXT_NODE && Next && Next->type == XML_TEXT_NODE) {
        xmlNodeAddContent(C, Next->content);
        Doc()->Discard(Next);
        continue;
      }
      if (C->type == XML_ELEMENT_NODE) Walk(C);
      C = Next;
    }
  };
  Walk(_Node);
}
void CyEngineElement::removeAttribute(StringView Name) {
  if (xmlAttrPtr A = FindAttr(_Node, Name)) Doc()->Discard(reinterpret_cast<xmlNodePtr>(A));
}
Ref<IXMLDOMAttribute> CyEngineElement::removeAttributeNode(const Ref<IXMLDOMAttribute>& Attribute) {
  xmlNodePtr A = NodeOf(Attribute);
  if (A->parent != _Node) RaiseEngine(u"The attribute does not belong to this element.", XML_E_ARGUMENT);
  Doc()->Discard(A);
  return Attribute;
}
Ref<IXMLDOMAttribute> CyEngineElement::setAttributeNode(const Ref<IXMLDOMAttribute>& Attribute) {
  xmlNodePtr N = NodeOf(Attribute);
  if (N->type != XML_ATTRIBUTE_NODE) RaiseEngine(u"The node is not an attribute.", XML_E_ARGUMENT);
  if (N->parent == _Node) return Attribute;
  if (N->parent) RaiseEngine(u"The attribute already belongs to another element.", XML_E_HIERARCHY);
  auto* A = reinterpret_cast<xmlAttrPtr>(N);
  CyEngineDocument* From = static_cast<CyEngineDocument*>(N->doc->_private);
  From->TakeOrphan(N);
  if (From != Doc()) {
    xmlDOMWrapAdoptNode(nullptr, N->doc, N, Doc()->XDoc(), _Node, 0);
    if (N->_private) static_cast<CyEngineChild*>(static_cast<CyEngineNode*>(N->_private))->Rehome(Doc());
  }
  if (xmlAttrPtr Old = FindAttr(_Node, Attribute->Get_name())) Doc()->Discard(reinterpret_cast<xmlNodePtr>(Old));
  LinkAttribute(_Node, A);
  return Attribute;
}
TyDOMVariant CyEngineElement::getAttribute(StringView Name) {
  if (xmlAttrPtr A = FindAttr(_Node, Name)) return TextContent(reinterpret_cast<xmlNodePtr>(A));
  if (xmlNsPtr Ns = FindNsDecl(_Node, Name)) return U16(Ns->href);
  return TyDOMVariant();
}
void CyEngineElement::setAttribute(StringView Name, const TyDOMVariant& Value) {
  String V = ValueText(Value);
  if (Name == u"xmlns" || Name.starts_with(u"xmlns:")) {
    if (xmlNsPtr Ns = FindNsDecl(_Node, Name)) {
      if (U16(Ns->href) != V) RaiseEngine(u"A namespace declaration cannot be changed.", XML_E_ARGUMENT);
      return;
    }
    std::string H = U8(V), P = U8(Name.size() > 6 ? Name.substr(6) : StringView());
    xmlNewNs(_Node, X(H), Name.size() > 6 ? X(P) : nullptr);
    return;
  }
  if (xmlAttrPtr A = FindAttr(_Node, Name)) {
    SetAttrValue(A, V);
    return;
  }
  std::string N = U8(Name), W = U8(V);
  size_t Colon = Name.find(u':');
  if (Colon != StringView::npos) {
    std::string Prefix = U8(Name.substr(0, Colon)), Local = U8(Name.substr(Colon + 1));
    xmlNsPtr Ns = xmlSearchNs(Doc()->XDoc(), _Node, X(Prefix));
    if (!Ns) RaiseEngine(FormatText(u"The prefix of %s is not declared.", {Name}), XML_E_ARGUMENT);
    xmlSetNsProp(_Node, Ns, X(Local), X(W));
    return;
  }
  xmlSetProp(_Node, X(N), X(W));
}

Ref<IXMLDOMText> CyEngineText::splitText(Integer Offset) {
  String S = Get_data();
  CheckRange(S, Offset, 0);
  Ref<IXMLDOMText> Tail = Doc()->createTextNode(S.substr(Offset));
  Set_data(S.substr(0, Offset));
  if (_Node->parent) {
    Ref<IXMLDOMNode> P = WrapNode(_Node->parent);
    Ref<IXMLDOMNode> Next = Get_nextSibling();
    P->insertBefore(Tail, Next ? TyDOMVariant(Ref<IyObject>(Next)) : TyDOMVariant());
  }
  return Tail;
}

// ---------------------------------------------------------------- parse errors

namespace {

class CyEngineParseError;

class CyEngineParseErrorCollection final : public CyObject, public virtual IXMLDOMParseErrorCollection {
 public:
  explicit CyEngineParseErrorCollection(std::vector<Ref<IXMLDOMParseError2>> Items) : _Items(std::move(Items)) {}
  Ref<IXMLDOMParseError2> Get_item(Integer I) override {
    if (I < 0 || size_t(I) >= _Items.size()) RaiseEngine(u"The index is outside the error list.", XML_E_ARGUMENT);
    return _Items[I];
  }
  Integer Get_length() override { return static_cast<Integer>(_Items.size()); }

 private:
  std::vector<Ref<IXMLDOMParseError2>> _Items;
};

class CyEngineParseError final : public CyObject,
                                 public virtual IXMLDOMParseError2,
                                 public virtual IyXMLDOMParseErrorKey {
 public:
  CyEngineParseError(const TyEngineError& E, Ref<IXMLDOMParseErrorCollection> All) : _E(E), _All(std::move(All)) {}
  CyEngineParseError() {
    _E.Code = 0;
    _E.Reason.clear();
  }
  Integer Get_errorCode() override { return _E.Code; }
  Integer Get_filepos() override { return 0; }
  Integer Get_line() override { return _E.Line; }
  Integer Get_linepos() override { return _E.Linepos; }
  String Get_reason() override { return _E.Reason; }
  String Get_srcText() override { return String(); }
  String Get_url() override { return _E.URL; }
  String Get_errorXPath() override { return _E.XPath; }
  Ref<IXMLDOMParseErrorCollection> Get_allErrors() override {
    return _All ? _All : New<CyEngineParseErrorCollection>(std::vector<Ref<IXMLDOMParseError2>>());
  }
  String errorParameters(Integer Index) override {
    if (Index < 0 || Index >= Get_errorParametersCount())
      RaiseEngine(u"The error has no parameter at this index.", XML_E_ARGUMENT);
    return _E.Parameters[Index];
  }
  Integer Get_errorParametersCount() override { return static_cast<Integer>(_E.Parameters.size()); }
  String getReasonID() override { return _E.ReasonID; }

 private:
  TyEngineError _E;
  Ref<IXMLDOMParseErrorCollection> _All;
};

}  // namespace

Ref<IXMLDOMParseError2> NewParseError(const std::vector<TyEngineError>& Errors, bool All) {
  if (Errors.empty()) return New<CyEngineParseError>();
  std::vector<Ref<IXMLDOMParseError2>> Items;
  for (const TyEngineError& E : Errors) {
    Items.push_back(New<CyEngineParseError>(E, nullptr));
    if (!All) break;
  }
  return New<CyEngineParseError>(Errors.front(), New<CyEngineParseErrorCollection>(std::move(Items)));
}

// ---------------------------------------------------------------- document

CyEngineDocument::CyEngineDocument(bool FreeThreaded) : _FreeThreaded(FreeThreaded) {
  _XDoc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
  _XDoc->_private = static_cast<CyEngineNode*>(this);
  _Node = reinterpret_cast<xmlNodePtr>(_XDoc);
  _Properties[u"SelectionLanguage"] = String(u"XPath");
  _Properties[u"SelectionNamespaces"] = String();
  _ParseError = New<CyEngineParseError>();
}

void CyEngineDocument::FreeTree(xmlDocPtr D) noexcept {
  for (auto It = _Orphans.begin(); It != _Orphans.end();) {
    if ((*It)->doc == D) {
      if (!(*It)->parent) FreeDetached(*It);
      It = _Orphans.erase(It);
    } else {
      ++It;
    }
  }
  xmlFreeDoc(D);
}

CyEngineDocument::~CyEngineDocument() noexcept {
  for (xmlDocPtr D : _Retired) FreeTree(D);
  // A runner's worker leaves its run without freeing a large tree node by
  // node: a tree no detached node shares goes to the object crusher.
  try {
    if (_Orphans.empty() && _XDoc && OnRunnerWorker()) {
      _XDoc->_private = nullptr;
      FreeTreeLater(_XDoc);
      return;
    }
  } catch (...) {
    // No memory for the hand-over: the tree is freed here.
  }
  FreeTree(_XDoc);
}

void CyEngineDocument::ReleaseIfUnreached(xmlNodePtr Node) {
  // Without detached branches there is nothing to free, and the way up
  // (the nodes of a large tree are far apart) is not taken: a tree's
  // handles mostly go while it is whole.
  if (_Orphans.empty()) return;
  xmlNodePtr Top = Node;
  while (Top->parent) Top = Top->parent;
  if (Top->type == XML_DOCUMENT_NODE || !_Orphans.count(Top)) return;
  if (HasHandles(Top)) return;
  _Orphans.erase(Top);
  FreeDetached(Top);
}

const CyEngineDocument::TyChildIndex& CyEngineDocument::ChildIndexOf(xmlNodePtr Parent) {
  auto [It, Made] = _ChildIndexes.try_emplace(Parent);
  if (!Made) return It->second;
  TyChildIndex& Index = It->second;
  // The children the DOM shows (Get_firstChild, Get_nextSibling), of which
  // the kinds an address lookup counts.
  uint32_t Position = 0;
  for (xmlNodePtr C = Parent->children; C; C = C->next) {
    if (!IsChildType(C->type) && C->type != XML_DTD_NODE) continue;
    const bool Counted = C->type == XML_ELEMENT_NODE || C->type == XML_CDATA_SECTION_NODE ||
                         C->type == XML_ENTITY_REF_NODE || C->type == XML_COMMENT_NODE ||
                         (C->type == XML_PI_NODE && !xmlStrEqual(C->name, reinterpret_cast<const xmlChar*>("xml")));
    if (Counted) {
      Index.Counted.push_back(C);
      Index.Positions.push_back(Position);
    }
    ++Position;
  }
  return Index;
}

void CyEngineDocument::Discard(xmlNodePtr Node) {
  ChildrenChanged();
  // The removed branch keeps the declarations of the namespaces it uses,
  // so it stays valid when its former ancestors go.
  xmlDOMWrapRemoveNode(nullptr, Node->doc, Node, 0);
  if (HasHandles(Node)) _Orphans.insert(Node);
  else FreeDetached(Node);
}

void CyEngineDocument::ReplaceTree(xmlDocPtr NewDoc) {
  ChildrenChanged();
  NewDoc->_private = static_cast<CyEngineNode*>(this);
  xmlDocPtr Old = _XDoc;
  bool Reached = false;
  ForEachNode(reinterpret_cast<xmlNodePtr>(Old), [&](xmlNodePtr M) {
    if (M != reinterpret_cast<xmlNodePtr>(Old) && M->_private) Reached = true;
  });
  for (xmlNodePtr O : _Orphans)
    if (O->doc == Old) Reached = true;
  _XDoc = NewDoc;
  _Node = reinterpret_cast<xmlNodePtr>(NewDoc);
  // Nodes of the former tree that handles still reach stay valid until the
  // document goes.
  if (Reached) _Retired.push_back(Old);
  else xmlFreeDoc(Old);
}

String CyEngineDocument::SelectionNamespaces() { return DOMVariantToStr(_Properties[u"SelectionNamespaces"]); }
bool CyEngineDocument::MultipleErrorMessages() {
  auto It = _Properties.find(u"MultipleErrorMessages");
  return It != _Properties.end() && std::holds_alternative<bool>(It->second) && std::get<bool>(It->second);
}

namespace {
// Where each line of a document's bytes begins (after a UTF-8 byte-order
// mark). Errors mostly come in the order of their lines: a cursor goes on
// from the last line asked for, counting line feeds sixteen bytes at a
// time, so a document with many errors is gone through once and no table
// of every line is made. The first line asked for before the cursor makes
// the table (in one pass) that answers every later question.
class TyLineStarts {
 public:
  explicit TyLineStarts(std::string_view Bytes)
      : _Bytes(Bytes), _First(Bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0), _At(_First) {}
  // The offset of line Line's first byte (1-based); the end of the bytes
  // past the last line.
  size_t Of(Integer Line) {
    if (Line <= 1) return _First;
    if (!_Starts.empty() || Line < _Line) return FromTable(Line);
    if (Line > _Line) {
      const size_t Start = PastFeeds(_At, static_cast<size_t>(Line - _Line));
      if (Start == std::string_view::npos) return _Bytes.size();
      _At = Start;
      _Line = Line;
    }
    return _At;
  }

 private:
  size_t FromTable(Integer Line) {
    if (_Starts.empty()) {
      _Starts.push_back(_First);
      for (size_t P = _First; (P = _Bytes.find('\n', P)) != std::string_view::npos;) _Starts.push_back(++P);
    }
    return static_cast<size_t>(Line) <= _Starts.size() ? _Starts[static_cast<size_t>(Line) - 1] : _Bytes.size();
  }
  // The offset after the Count-th line feed at or after From; npos when
  // the bytes have fewer.
  size_t PastFeeds(size_t From, size_t Count) const {
    const char* const Bytes = _Bytes.data();
    const size_t End = _Bytes.size();
    size_t I = From;
#if defined(__SSE2__)
    const __m128i Feed = _mm_set1_epi8('\n');
    // Lines are mostly longer than sixteen bytes: the feeds of a chunk are
    // taken one by one (a population count is a library call without the
    // processor's instruction).
    for (; End - I >= 16; I += 16)
      for (unsigned Hits = unsigned(
               _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Bytes + I)), Feed)));
           Hits; Hits &= Hits - 1)
        if (--Count == 0) return I + size_t(std::countr_zero(Hits)) + 1;
#endif
    for (; I < End; ++I)
      if (Bytes[I] == '\n' && --Count == 0) return I + 1;
    return std::string_view::npos;
  }

  std::string_view _Bytes;
  size_t _First;
  // The cursor: line _Line begins at _At.
  Integer _Line = 1;
  size_t _At;
  std::vector<size_t> _Starts;
};

// The 1-based column in UTF-16 units of a column that libxml2 counts in
// characters on line Line of a UTF-8 document.
Integer UTF16Column(std::string_view Bytes, TyLineStarts& Lines, Integer Line, Integer Column) {
  if (Line <= 0 || Column <= 0) return Column;
  size_t P = Lines.Of(Line);
  Integer Units = 0;
  for (Integer C = 1; C < Column && P < Bytes.size() && Bytes[P] != '\n'; ++C) {
    unsigned char B = static_cast<unsigned char>(Bytes[P]);
    size_t Len = B < 0x80 ? 1 : B < 0xE0 ? 2 : B < 0xF0 ? 3 : 4;
    Units += Len == 4 ? 2 : 1;
    P += Len;
  }
  return Units + 1;
}
// The 1-based column (in characters of the line's bytes, as libxml2
// counts) of the first "<Name" on line Line, at the name; 0 when the line
// has none.
Integer StartTagNameColumn(std::string_view Bytes, TyLineStarts& Lines, Integer Line, StringView Name) {
  const size_t P = Lines.Of(Line);
  const size_t End = std::min(Bytes.find('\n', P), Bytes.size());
  const std::string Tag = "<" + U8(Name);
  for (size_t At = Bytes.find(Tag, P); At != std::string_view::npos && At + Tag.size() <= End;
       At = Bytes.find(Tag, At + 1)) {
    const char After = At + Tag.size() < Bytes.size() ? Bytes[At + Tag.size()] : ' ';
    if (After == ' ' || After == '\t' || After == '\r' || After == '\n' || After == '>' || After == '/') {
      Integer Column = 1;
      for (size_t K = P; K <= At; ++K)
        if ((static_cast<unsigned char>(Bytes[K]) & 0xC0) != 0x80) ++Column;
      return Column;
    }
  }
  return 0;
}
// The column (counted as libxml2 counts, in characters) of the name of the
// last "</Name" that starts before column Column on line Line; 0 when there
// is none.
Integer EndTagNameColumn(std::string_view Bytes, TyLineStarts& Lines, Integer Line, Integer Column, StringView Name) {
  const size_t P = Lines.Of(Line);
  size_t End = P;
  for (Integer C = 1; C < Column && End < Bytes.size() && Bytes[End] != '\n'; ++C) {
    ++End;
    while (End < Bytes.size() && (static_cast<unsigned char>(Bytes[End]) & 0xC0) == 0x80) ++End;
  }
  const std::string Tag = "</" + U8(Name);
  if (End < P + Tag.size()) return 0;
  const size_t At = Bytes.rfind(Tag, End - Tag.size());
  if (At == std::string_view::npos || At < P) return 0;
  Integer Result = 1;
  for (size_t K = P; K < At + 2; ++K)
    if ((static_cast<unsigned char>(Bytes[K]) & 0xC0) != 0x80) ++Result;
  return Result;
}
bool LooksUTF8(std::string_view B) {
  if (B.size() >= 2 && ((B[0] == '\xFF' && B[1] == '\xFE') || (B[0] == '\xFE' && B[1] == '\xFF'))) return false;
  if (B.size() >= 2 && (B[0] == 0 || B[1] == 0)) return false;
  size_t End = B.find("?>");
  std::string Decl =
      B.compare(0, 5, "<?xml") == 0 && End != std::string_view::npos ? std::string(B.substr(0, End)) : std::string();
  for (char& C : Decl) C = static_cast<char>(tolower(static_cast<unsigned char>(C)));
  size_t E = Decl.find("encoding");
  return E == std::string::npos || Decl.find("utf-8", E) != std::string::npos;
}
}  // namespace

namespace {
// The attribute text a load may build: the document's own size twice over
// and 16 MiB more. Defaults of a DTD are copied into every element that
// lacks the attribute, so one long default in a short document could
// otherwise make gigabytes of text.
struct TyAttributeBudget {
  startElementNsSAX2Func Next = nullptr;
  Int64 Left = 0;
  bool Exceeded = false;
  int Line = 0;
  // Elements until the run registry is asked again whether the worker's
  // run was stopped; Stopped once it was.
  int UntilRunCheck = 0;
  TyRunStopPoll Poll;
  bool Stopped = false;
  // The validation that follows the parse (nil: none), and the tree
  // builder's end tag handler.
  TyValidationFollower* Follower = nullptr;
  endElementNsSAX2Func NextEnd = nullptr;
  // The tree builder's DOCTYPE handler, when the load validates by the DTD
  // after the parse (nil: it does not).
  internalSubsetSAXFunc NextSubset = nullptr;
  // Whether a document with a DOCTYPE gets no white-space text where its
  // DTD allows elements only (the load strips white-space text anyway).
  bool DropsBlanks = false;
  // Whether the tree builder registers no ID (from the DOCTYPE on), and
  // the ID values met since, for the errors its registering would raise.
  bool SkipsIDs = false;
  std::unordered_set<std::string_view> IDs;
};
// The elements between two looks at the stop poll (a clock read): a
// stopped run ends its parse within some tens of microseconds of parsing
// (256 elements between questions took a quarter of a millisecond, longer
// than the editor takes to copy a block of its text).
constexpr int ElementsPerRunCheck = 16;

constexpr Int64 AttributeTextAllowance = Int64(16) << 20;

// The element whose attributes the tree builder is adding, and its first.
struct TyAttributeTail {
  xmlNodePtr Element = nullptr;
  xmlAttrPtr First = nullptr;
};
thread_local TyAttributeTail AttributeTail;

// Called for every node the library makes on this thread: an attribute of
// the element being built becomes the head of its list.
void KeepAttributeTail(xmlNodePtr Node) {
  if (Node->type != XML_ATTRIBUTE_NODE || !Node->parent) return;
  TyAttributeTail& Tail = AttributeTail;
  if (!Tail.Element) {
    Tail.Element = Node->parent;
    Tail.First = reinterpret_cast<xmlAttrPtr>(Node);
  }
  if (Node->parent == Tail.Element) Tail.Element->properties = reinterpret_cast<xmlAttrPtr>(Node);
}

void NoteIDs(xmlParserCtxtPtr C, TyAttributeBudget* B, xmlNodePtr Element);

void CountAttributeText(void* Ctx, const xmlChar* Local, const xmlChar* Prefix, const xmlChar* URI, int NbNs,
                        const xmlChar** Ns, int NbAttributes, int NbDefaulted, const xmlChar** Attributes) {
  auto* C = static_cast<xmlParserCtxtPtr>(Ctx);
  auto* B = static_cast<TyAttributeBudget*>(C->_private);
  if (--B->UntilRunCheck <= 0) {
    B->UntilRunCheck = ElementsPerRunCheck;
    if (B->Poll.Stopped()) {
      B->Stopped = true;
      xmlStopParser(C);
      return;
    }
  }
  for (int I = 0; I < NbAttributes; ++I) B->Left -= Attributes[5 * I + 4] - Attributes[5 * I + 3];
  if (B->Left < 0) {
    if (!B->Exceeded) B->Line = C->input ? C->input->line : 0;
    B->Exceeded = true;
    xmlStopParser(C);
    return;
  }
  const xmlNodePtr Parent = C->node;
  if (NbAttributes + NbDefaulted <= 16) {
    B->Next(Ctx, Local, Prefix, URI, NbNs, Ns, NbAttributes, NbDefaulted, Attributes);
  } else {
    // The tree builder appends each attribute after walking the element's
    // attribute list from its head, n * n / 2 steps for n of them; while it
    // builds this element the list's head is its last attribute, so that
    // every walk is one step, and afterwards the first again.
    TyAttributeTail& Tail = AttributeTail;
    Tail = TyAttributeTail();
    const xmlRegisterNodeFunc Old = xmlRegisterNodeDefault(KeepAttributeTail);
    B->Next(Ctx, Local, Prefix, URI, NbNs, Ns, NbAttributes, NbDefaulted, Attributes);
    xmlRegisterNodeDefault(Old);
    if (Tail.Element) Tail.Element->properties = Tail.First;
    Tail = TyAttributeTail();
  }
  // The element built (the current node unchanged: none) is handed to the
  // validation with its attributes in their order.
  if (B->Follower && C->node && C->node != Parent) B->Follower->Started(C->node);
  if (B->SkipsIDs && C->node && C->node != Parent) NoteIDs(C, B, C->node);
}

// The tree builder's content handlers for a load that only checks: the
// parser itself finds what breaks well-formedness (tags, names, namespaces,
// attributes, entities), so dropping the nodes leaves its errors as they are.
// The open elements stay on the parser's node stack, as one stand-in node,
// since the parser reads that stack too (an entity's text that leaves an
// element open is reported by it, and so is nesting beyond the limit).
xmlNode OpenElementStandIn{};
void SkipStartTag(void* Ctx, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int,
                  const xmlChar**) {
  nodePush(static_cast<xmlParserCtxtPtr>(Ctx), &OpenElementStandIn);
}
void SkipEndTag(void* Ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
  nodePop(static_cast<xmlParserCtxtPtr>(Ctx));
}
void SkipText(void*, const xmlChar*, int) {}
void SkipComment(void*, const xmlChar*) {}
void SkipInstruction(void*, const xmlChar*, const xmlChar*) {}
void SkipReference(void*, const xmlChar*) {}

void FollowEndTag(void* Ctx, const xmlChar* Local, const xmlChar* Prefix, const xmlChar* URI) {
  auto* C = static_cast<xmlParserCtxtPtr>(Ctx);
  auto* B = static_cast<TyAttributeBudget*>(C->_private);
  const xmlNodePtr Closed = C->node;
  B->NextEnd(Ctx, Local, Prefix, URI);
  if (Closed && C->node != Closed) B->Follower->Ended(Closed);
}

// A document with a DOCTYPE that the load validates after the parse: the
// tree builder adds no attribute to the table of IDs (and of references).
// The validation empties that table and fills it again from the tree, with
// the same errors, so a filling during the parse would only be paid twice;
// a document without a DTD is not validated and its xml:id attributes are
// still added as the parse meets them.
void SubsetWithoutIDs(void* Ctx, const xmlChar* Name, const xmlChar* ExternalID, const xmlChar* SystemID) {
  auto* C = static_cast<xmlParserCtxtPtr>(Ctx);
  auto* B = static_cast<TyAttributeBudget*>(C->_private);
  B->NextSubset(Ctx, Name, ExternalID, SystemID);
  C->loadsubset |= XML_SKIP_IDS;
  B->SkipsIDs = true;
  // White space in element content, as the DTD declares it (or, for an
  // element it does not declare, between elements), is not built into the
  // tree: the validation passes over it, the load strips it after, and a
  // record-per-line document's tree holds about as many of these nodes as
  // elements (opening the DTD-bound 100 MiB document: a peak 240 MB lower,
  // 1,548 against 1,784 MiB). An EMPTY or mixed element keeps its white
  // space (the library's rule), so the validation's errors stay as they
  // were, and so does white space under xml:space="preserve".
  if (B->DropsBlanks) {
    C->keepBlanks = 0;
    C->sax->ignorableWhitespace = xmlSAX2IgnorableWhitespace;
  }
}

// The error the tree builder raises for an xml:id value that is no NCName,
// placed where the parser stands (outside an entity's text: where that
// entity is referenced), as the library places it.
void RaiseXMLIDValue(xmlParserCtxtPtr C, const xmlChar* Value) {
  xmlParserInputPtr In = C->input;
  if (In && !In->filename && C->inputNr > 1) In = C->inputTab[C->inputNr - 2];
  std::string Message =
      "xml:id : attribute value " + std::string(reinterpret_cast<const char*>(Value)) + " is not an NCName\n";
  xmlError E{};
  E.domain = XML_FROM_DTD;
  E.code = XML_DTD_XMLID_VALUE;
  E.message = Message.data();
  E.level = XML_ERR_ERROR;
  E.file = In ? const_cast<char*>(In->filename) : nullptr;
  E.line = In ? In->line : 0;
  E.str1 = const_cast<char*>(reinterpret_cast<const char*>(Value));
  E.int2 = In ? In->col : 0;
  E.ctxt = C;
  C->errNo = XML_DTD_XMLID_VALUE;
  C->valid = 0;
  if (xmlStructuredError) xmlStructuredError(xmlStructuredErrorContext, &E);
}

// What the tree builder's registering of IDs reports for a new element's
// attributes, without its table: an xml:id value that is no NCName, and an
// ID value met before, raised by the library itself against a table of
// that one value, so that its words, place and node are the library's.
void NoteIDs(xmlParserCtxtPtr C, TyAttributeBudget* B, xmlNodePtr Element) {
  for (xmlAttrPtr A = Element->properties; A; A = A->next) {
    if (!A->children || A->children->type != XML_TEXT_NODE || A->children->next) continue;
    const xmlChar* Value = A->children->content;
    if (A->ns && A->ns->prefix && xmlStrEqual(A->ns->prefix, BAD_CAST "xml") && xmlStrEqual(A->name, BAD_CAST "id")) {
      if (xmlValidateNCName(Value, 1) != 0) RaiseXMLIDValue(C, Value);
    } else if (!xmlIsID(C->myDoc, Element, A)) {
      continue;
    }
    if (!Value || B->IDs.insert(std::string_view(reinterpret_cast<const char*>(Value))).second) continue;
    xmlDocPtr Doc = C->myDoc;
    void* const Table = Doc->ids;
    Doc->ids = nullptr;
    xmlAddID(nullptr, Doc, Value, A);
    xmlAddID(&C->vctxt, Doc, Value, A);
    xmlFreeIDTable(static_cast<xmlIDTablePtr>(Doc->ids));
    Doc->ids = Table;
  }
}
}  // namespace

void CyEngineDocument::SetParseError(const std::vector<TyEngineError>& Errors, const String& BaseURL,
                                     const std::string_view* Bytes, bool BytesAreUTF8) {
  std::vector<TyEngineError> Es = Errors;
  bool UTF8 = Bytes && (BytesAreUTF8 || LooksUTF8(*Bytes));
  TyLineStarts Lines(Bytes ? *Bytes : std::string_view());
  for (TyEngineError& E : Es) {
    bool InDocument = E.URL.empty() || E.URL == BaseURL;
    if (E.URL.empty()) E.URL = BaseURL;
    if (InDocument && Bytes && E.Linepos > 0 && !E.EndTagName.empty()) {
      const Integer Column = EndTagNameColumn(*Bytes, Lines, E.Line, E.Linepos, E.EndTagName);
      if (Column > 0) E.Linepos = Column;
    }
    if (InDocument && UTF8 && E.Linepos > 0) E.Linepos = UTF16Column(*Bytes, Lines, E.Line, E.Linepos);
    // A validity error names its element by line alone: the column of the
    // element's name in its start tag on that line.
    if (InDocument && Bytes && E.Linepos <= 0 && E.Line > 0 && !E.NodeName.empty()) {
      const Integer Column = StartTagNameColumn(*Bytes, Lines, E.Line, E.NodeName);
      if (Column > 0) E.Linepos = UTF8 ? UTF16Column(*Bytes, Lines, E.Line, Column) : Column;
    }
  }
  _ParseError = NewParseError(Es, MultipleErrorMessages());
}

namespace {
// The xml:space value a node's children are under, as
// xmlNodeGetSpacePreserve answers it (1 "preserve", 0 "default", -1 none:
// the nearest of the two values up the ancestors), read only when a blank
// text asks for it and then once per element, not once per text.
struct TySpaceScope {
  xmlNodePtr Node;
  const TySpaceScope* Up;
  // 2 until read.
  mutable int Value = 2;
  int Preserve() const {
    if (Value != 2) return Value;
    Value = -1;
    if (Node->type != XML_ELEMENT_NODE) return Value;
    xmlChar* Space = xmlGetNsProp(Node, reinterpret_cast<const xmlChar*>("space"), XML_XML_NAMESPACE);
    if (Space && xmlStrEqual(Space, reinterpret_cast<const xmlChar*>("preserve"))) Value = 1;
    else if (Space && xmlStrEqual(Space, reinterpret_cast<const xmlChar*>("default"))) Value = 0;
    else if (Up) Value = Up->Preserve();
    if (Space) xmlFree(Space);
    return Value;
  }
};

// Drops the white space only texts below Scope's node that xml:space does
// not keep.
void StripBlankText(const TySpaceScope& Scope) {
  for (xmlNodePtr C = Scope.Node->children; C;) {
    xmlNodePtr Next = C->next;
    if (C->type == XML_TEXT_NODE && xmlIsBlankNode(C) && Scope.Preserve() != 1) {
      xmlUnlinkNode(C);
      xmlFreeNode(C);
    } else if (C->type == XML_ELEMENT_NODE) {
      StripBlankText(TySpaceScope{C, &Scope});
    }
    C = Next;
  }
}
}  // namespace

namespace {
// From this size on the parser first takes a document through a read
// callback over the bytes instead of from memory. Its memory input copies
// the whole document into a buffer of its own before parsing a byte (for
// 100 MB, hundreds of milliseconds of copying into fresh pages, in which a
// stopped run cannot notice its stop); the callback input takes a few
// kilobytes at a time as the parse goes, so the element handler's stop poll
// is reached within them. The callback input refuses a single token longer
// than the library's look-ahead bound (10 MB), and a text node beyond 10 MB,
// that the memory input takes: a document whose reading stopped there is
// read again from memory, whose outcome (the tree or the errors) is the
// load's.
constexpr size_t ReadThroughCallbackFrom = size_t(1) << 20;

struct TyBytesReader {
  const char* P;
  size_t Left;
};

int ReadFromBytes(void* Context, char* Buffer, int Length) {
  auto* R = static_cast<TyBytesReader*>(Context);
  const size_t N = std::min(R->Left, static_cast<size_t>(std::max(Length, 0)));
  std::memcpy(Buffer, R->P, N);
  R->P += N;
  R->Left -= N;
  return static_cast<int>(N);
}
// Whether the callback reading stopped at a bound the memory input does not
// have: its look-ahead bound, or the bound on a text node grown from many
// pieces (from memory a long text comes in one piece). Only then is the
// document read again; a document not well-formed for any other reason
// gives the same errors either way and is not parsed twice.
bool ReadingHitPieceBound(const TyErrorCollector& Collector) {
  for (const TyEngineError& E : Collector.Errors)
    if (E.Reason.starts_with(u"Huge input lookup") || E.Reason.find(u": huge text node") != String::npos) return true;
  return false;
}
}  // namespace

bool CyEngineDocument::LoadBytes(std::string_view Bytes, const TyXMLLoadPolicy& Policy, const char* Encoding) {
  // An empty view may have no address; the library reads none as no input
  // at all rather than as an empty document.
  if (!Bytes.data()) Bytes = std::string_view("", 0);
  std::vector<TyEngineError> Errors;
  xmlDocPtr NewDoc = nullptr;
  {
    TyPolicyScope Scope(Policy, _ResolveExternals);
    // The entity hook of a parse this load runs inside (a SAX parse that
    // reads a catalog file while it resolves a reference) is that parse's
    // own: this document's resources are read under its own policy.
    TyEntityHookScope OwnResources(nullptr, nullptr);
    TyErrorCollector Collector;
    // Lines past 65,535 are kept too (the engine stores them with the text).
    int Options = XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_DTDATTR | XML_PARSE_BIG_LINES;
    if (_ResolveExternals) Options |= XML_PARSE_DTDLOAD;
    xmlParserCtxtPtr Ctxt = xmlNewParserCtxt();
    if (!Ctxt) RaiseEngine(u"Out of memory.", XML_E_PARSE);
    std::string URL = U8(Policy.BaseURL);
    TyAttributeBudget Budget;
    Budget.Left = AttributeTextAllowance + 2 * static_cast<Int64>(Bytes.size());
    Budget.Next = Ctxt->sax->startElementNs;
    Ctxt->sax->startElementNs = CountAttributeText;
    Ctxt->sax->entityDecl = DeclareEntity;
    Ctxt->sax->resolveEntity = ResolveEntity;
    Ctxt->_private = &Budget;
    // A runner's worker validates the tree on a thread of its own while the
    // parse builds it.
    std::unique_ptr<TyValidationFollower> Follower;
    if (_ValidateOnParse)
      if (auto* S = std::get_if<Ref<IyObject>>(&_Schemas); S && *S) Follower = TyValidationFollower::For(*S);
    if (Follower) {
      Budget.Follower = Follower.get();
      Budget.NextEnd = Ctxt->sax->endElementNs;
      Ctxt->sax->endElementNs = FollowEndTag;
    } else if (_ValidateOnParse) {
      // (A validation that follows the parse on its own thread reads the
      // attributes' ID marks the tree builder sets: it keeps them.)
      Budget.NextSubset = Ctxt->sax->internalSubset;
      Ctxt->sax->internalSubset = SubsetWithoutIDs;
      Budget.DropsBlanks = !_PreserveWhiteSpace;
    }
    // A load that only checks keeps no nodes: the document's node and its
    // DTD are all that is built (a 100 MB document's tree would be about
    // 900 MB, all of it dropped once the check is over).
    if (_CheckOnly && !_ValidateOnParse) {
      Budget.Next = SkipStartTag;
      Ctxt->sax->endElementNs = SkipEndTag;
      Ctxt->sax->characters = SkipText;
      Ctxt->sax->ignorableWhitespace = SkipText;
      Ctxt->sax->cdataBlock = SkipText;
      Ctxt->sax->comment = SkipComment;
      Ctxt->sax->processingInstruction = SkipInstruction;
      Ctxt->sax->reference = SkipReference;
    }
    // A run stopped during the scans ends as one stopped during the parse.
    // The quick look rules out a crowded start tag in nearly every document;
    // the exact scan, which also counts lines, runs only where it may find
    // one.
    const TyMarkupPrecheck Precheck = PrecheckMarkup(Bytes, false, &Budget.Stopped);
    if (const Integer Line =
            Precheck.MayBeCrowded && !Budget.Stopped ? LineOfCrowdedStartTag(Bytes, &Budget.Stopped) : 0)
      Collector.Errors.push_back(CrowdedStartTagError(String(), Line));
    else if (!Budget.Stopped) {
      const char* DocumentURL = URL.empty() ? nullptr : URL.c_str();
      bool FromMemory = Bytes.size() < ReadThroughCallbackFrom;
      if (!FromMemory) {
        TyBytesReader Reader{Bytes.data(), Bytes.size()};
        NewDoc = xmlCtxtReadIO(Ctxt, ReadFromBytes, nullptr, &Reader, DocumentURL, Encoding, Options);
        if (!Budget.Stopped && !Budget.Exceeded && ReadingHitPieceBound(Collector)) {
          // Read again from memory, as from the start: nothing of the
          // first reading stays (its tree, errors, budget and the
          // validation that followed it, which then runs after the parse).
          if (Follower) {
            Follower.reset();
            Budget.Follower = nullptr;
            Ctxt->sax->endElementNs = Budget.NextEnd;
          }
          if (NewDoc && OnRunnerWorker()) FreeTreeLater(NewDoc);
          else if (NewDoc) xmlFreeDoc(NewDoc);
          NewDoc = nullptr;
          Budget.Left = AttributeTextAllowance + 2 * static_cast<Int64>(Bytes.size());
          Budget.Line = 0;
          Budget.UntilRunCheck = 0;
          Budget.SkipsIDs = false;
          Budget.IDs.clear();
          Collector.Errors.clear();
          Collector.ResourceFailures.clear();
          Collector.PathMemo = TyNodePathMemo();
          FromMemory = true;
        }
      }
      if (FromMemory)
        NewDoc = xmlCtxtReadMemory(Ctxt, Bytes.data(), static_cast<int>(Bytes.size()), DocumentURL, Encoding, Options);
    }
    if (Budget.Exceeded) {
      TyEngineError E;
      E.Reason = FormatText(
          u"The attribute values of the document, with the defaults its DTD adds to every "
          u"element, exceed %d MB.\r\n",
          {Integer((AttributeTextAllowance + 2 * Int64(Bytes.size())) >> 20)});
      E.Line = Budget.Line;
      E.Code = XML_E_PARSE;
      Collector.Errors.insert(Collector.Errors.begin(), E);
    }
    // Namespace errors (an undeclared prefix, an empty namespace bound to a
    // prefix, a rebound "xml" or "xmlns", two attributes of one expanded
    // name) leave the document well-formed XML but not namespace
    // well-formed: a load fails on them as on any other fatal error.
    bool WellFormed = NewDoc && Ctxt->wellFormed && Ctxt->nsWellFormed;
    xmlFreeParserCtxt(Ctxt);
    // The validation of a tree the parse did not finish is of no use.
    if (Follower && (!WellFormed || Budget.Stopped || Budget.Exceeded)) Follower->Abandon();
    if (Budget.Stopped) {
      // The worker's run was stopped during the parse: no outcome at all.
      FreeTreeLater(NewDoc);
      throw CyXYZ30StoppedException();
    }
    bool Failed = !WellFormed || Budget.Exceeded || (_ResolveExternals && !Collector.ResourceFailures.empty());
    if (!Failed && NewDoc && (NewDoc->intSubset || NewDoc->extSubset)) {
      auto It = _Properties.find(u"ProhibitDTD");
      if (It != _Properties.end() && std::holds_alternative<bool>(It->second) && std::get<bool>(It->second)) {
        TyEngineError E;
        E.Reason = u"DTD is prohibited.\r\n";
        E.Line = 1;
        E.Linepos = 1;
        Collector.Errors.push_back(E);
        Failed = true;
      }
    }
    if (!Failed && _ValidateOnParse && NewDoc && RunStopped()) {
      if (Follower) Follower->Abandon();
      FreeTreeLater(NewDoc);
      throw CyXYZ30StoppedException();
    }
    if (!Failed && _ValidateOnParse && NewDoc) {
      if (NewDoc->intSubset || NewDoc->extSubset) {
        xmlValidCtxtPtr V = xmlNewValidCtxt();
        int Valid = ValidateByDTD(V, NewDoc);
        xmlFreeValidCtxt(V);
        Failed = !Valid || Collector.HasErrors();
      }
      if (!Failed) {
        if (auto* S = std::get_if<Ref<IyObject>>(&_Schemas); S && *S) {
          try {
            if (!Follower || !Follower->Finish(NewDoc)) ValidateAgainstCache(*S, NewDoc);
          } catch (const CyXYZ30StoppedException&) {
            // A stopped run leaves no outcome and no tree.
            FreeTreeLater(NewDoc);
            throw;
          } catch (...) {
            xmlFreeDoc(NewDoc);
            throw;
          }
          Failed = Collector.HasErrors();
        }
      }
    }
    // Whatever the validation that followed the parse reached, it uses the
    // tree no more.
    if (Follower) Follower->Abandon();
    if (Failed) {
      Errors = Collector.ResourceFailures;
      for (const TyEngineError& E : Collector.Errors)
        if (!E.Warning) Errors.push_back(E);
      if (Errors.empty()) {
        TyEngineError E;
        E.Reason = u"The document could not be read.\r\n";
        Errors.push_back(E);
      }
    }
  }
  if (!Errors.empty()) {
    // Nothing refers to the invalid tree: a worker hands it to the object
    // crusher, so that its result (the errors) is shown without waiting for
    // a large document's nodes to be freed one by one.
    if (NewDoc && OnRunnerWorker()) FreeTreeLater(NewDoc);
    else if (NewDoc) xmlFreeDoc(NewDoc);
    ReplaceTree(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    _URL.clear();
    _HasXMLDecl = false;
    SetParseError(Errors, Policy.BaseURL, &Bytes, Encoding != nullptr);
    return false;
  }
  // White space only text is dropped unless xml:space keeps it.
  if (!_PreserveWhiteSpace) StripBlankText(TySpaceScope{reinterpret_cast<xmlNodePtr>(NewDoc), nullptr});
  size_t Start = Bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  _HasXMLDecl =
      Bytes.compare(Start, 5, "<?xml") == 0 && Bytes.size() > Start + 5 &&
      (Bytes[Start + 5] == ' ' || Bytes[Start + 5] == '\t' || Bytes[Start + 5] == '\r' || Bytes[Start + 5] == '\n');
  ReplaceTree(NewDoc);
  _URL = Policy.BaseURL;
  _ParseError = New<CyEngineParseError>();
  return true;
}

void CyEngineDocument::FailLoad(const TyEngineError& Error) {
  ReplaceTree(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
  _URL.clear();
  _HasXMLDecl = false;
  _ParseError = NewParseError({Error}, true);
}

bool CyEngineDocument::loadXML(StringView XMLText) {
  // The text is already decoded: its declaration's encoding does not apply.
  std::string Bytes = U8(XMLText);
  return LoadBytes(Bytes, TyXMLLoadPolicy{}, "UTF-8");
}

bool CyEngineDocument::load(const TyDOMVariant& XMLSource) {
  Ref<IyInputStream> In;
  String URL;
  if (auto* S = std::get_if<String>(&XMLSource)) URL = *S;
  else if (auto* O = std::get_if<Ref<IyObject>>(&XMLSource)) In = QueryOrRaise<IyInputStream>(*O);
  else RaiseEngine(u"The source is neither a URL nor a stream.", XML_E_ARGUMENT);
  // A source that is missing, too large or unreadable is a failed load.
  std::string Bytes;
  try {
    if (!In) In = FileSystems()->OpenInputStream(New<CyURL>(URL, true));
    Bytes = ReadAll(In);
  } catch (const CyXYZ30StoppedException&) {
    throw;
  } catch (const std::exception& E) {
    TyEngineError R;
    R.URL = URL;
    R.Reason = ExceptionMessageW(E) + u"\r\n";
    R.Code = XML_E_RESOURCE;
    FailLoad(R);
    return false;
  }
  try {
    return LoadBytes(Bytes, TyXMLLoadPolicy{URL, String()}, nullptr);
  } catch (const CyXYZ30StoppedException&) {
    FreeBytesLater(std::move(Bytes));
    throw;
  }
}

void CyEngineDocument::save(const TyDOMVariant& Destination) {
  std::string Out;
  xmlChar* Mem = nullptr;
  int Size = 0;
  xmlDocDumpMemoryEnc(_XDoc, &Mem, &Size, "UTF-8");
  if (Mem) {
    Out.assign(reinterpret_cast<const char*>(Mem), static_cast<size_t>(Size));
    xmlFree(Mem);
  }
  Ref<IyOutputStream> S;
  if (auto* U = std::get_if<String>(&Destination)) S = FileSystems()->OpenOutputStream(New<CyURL>(*U, true));
  else if (auto* O = std::get_if<Ref<IyObject>>(&Destination)) S = QueryOrRaise<IyOutputStream>(*O);
  else RaiseEngine(u"The destination is neither a URL nor a stream.", XML_E_ARGUMENT);
  S->Write(Out.data(), static_cast<Int64>(Out.size()));
  if (Ref<IyFinishable> F = Query<IyFinishable>(S)) F->Finish();
}

Ref<IXMLDOMAttribute> CyEngineDocument::createAttribute(StringView Name) {
  return QueryOrRaise<IXMLDOMAttribute>(createNode(Integer(NODE_ATTRIBUTE), Name, u""));
}
Ref<IXMLDOMCDATASection> CyEngineDocument::createCDATASection(StringView Data) {
  std::string D = U8(Data);
  xmlNodePtr N = xmlNewCDataBlock(_XDoc, X(D), static_cast<int>(D.size()));
  AddOrphan(N);
  return QueryOrRaise<IXMLDOMCDATASection>(WrapNode(N));
}
Ref<IXMLDOMComment> CyEngineDocument::createComment(StringView Data) {
  std::string D = U8(Data);
  xmlNodePtr N = xmlNewDocComment(_XDoc, X(D));
  AddOrphan(N);
  return QueryOrRaise<IXMLDOMComment>(WrapNode(N));
}
Ref<IXMLDOMDocumentFragment> CyEngineDocument::createDocumentFragment() {
  xmlNodePtr N = xmlNewDocFragment(_XDoc);
  AddOrphan(N);
  return QueryOrRaise<IXMLDOMDocumentFragment>(WrapNode(N));
}
Ref<IXMLDOMElement> CyEngineDocument::createElement(StringView TagName) {
  return QueryOrRaise<IXMLDOMElement>(createNode(Integer(NODE_ELEMENT), TagName, u""));
}
Ref<IXMLDOMEntityReference> CyEngineDocument::createEntityReference(StringView Name) {
  std::string D = U8(Name);
  xmlNodePtr N = xmlNewReference(_XDoc, X(D));
  AddOrphan(N);
  return QueryOrRaise<IXMLDOMEntityReference>(WrapNode(N));
}
Ref<IXMLDOMProcessingInstruction> CyEngineDocument::createProcessingInstruction(StringView Target, StringView Data) {
  std::string T = U8(Target), D = U8(Data);
  xmlNodePtr N = xmlNewDocPI(_XDoc, X(T), X(D));
  AddOrphan(N);
  return QueryOrRaise<IXMLDOMProcessingInstruction>(WrapNode(N));
}
Ref<IXMLDOMText> CyEngineDocument::createTextNode(StringView Data) {
  std::string D = U8(Data);
  xmlNodePtr N = xmlNewDocText(_XDoc, X(D));
  AddOrphan(N);
  // The handle WrapNode makes for a new text, without asking it for the
  // interface.
  return Ref<IXMLDOMText>(New<CyEngineText>(N, this).get());
}

Ref<IXMLDOMNode> CyEngineDocument::createNode(const TyDOMVariant& Type, StringView Name, StringView NamespaceURI) {
  Integer T = 0;
  if (auto* I = std::get_if<Integer>(&Type)) T = *I;
  else if (auto* S = std::get_if<String>(&Type)) {
    static const char16_t* const Names[] = {u"",
                                            u"element",
                                            u"attribute",
                                            u"text",
                                            u"cdatasection",
                                            u"entityreference",
                                            u"entity",
                                            u"processinginstruction",
                                            u"comment"};
    for (Integer K = 1; K <= 8; ++K)
      if (*S == Names[K]) T = K;
  }
  if (T == NODE_TEXT) return createTextNode(u"");
  if (T == NODE_COMMENT) return createComment(u"");
  if (T == NODE_CDATA_SECTION) return createCDATASection(u"");
  if (T == NODE_PROCESSING_INSTRUCTION) return createProcessingInstruction(Name, u"");
  if (T == NODE_DOCUMENT_FRAGMENT) return createDocumentFragment();
  if (T == NODE_ENTITY_REFERENCE) return createEntityReference(Name);
  if (T != NODE_ELEMENT && T != NODE_ATTRIBUTE) RaiseEngine(u"The node type is not supported.", XML_E_ARGUMENT);
  if (Name.empty()) RaiseEngine(u"The name is empty.", XML_E_ARGUMENT);
  size_t Colon = Name.find(u':');
  std::string Prefix = Colon == StringView::npos ? std::string() : U8(Name.substr(0, Colon));
  std::string Local = U8(Colon == StringView::npos ? Name : Name.substr(Colon + 1));
  std::string URI = U8(NamespaceURI);
  if (!Prefix.empty() && URI.empty())
    RaiseEngine(FormatText(u"The prefix of %s has no namespace.", {Name}), XML_E_ARGUMENT);
  if (xmlValidateNCName(X(Local), 0) != 0 || (!Prefix.empty() && xmlValidateNCName(X(Prefix), 0) != 0))
    RaiseEngine(FormatText(u"%s is not a valid name.", {Name}), XML_E_ARGUMENT);
  xmlNodePtr N;
  if (T == NODE_ELEMENT) {
    N = xmlNewDocNode(_XDoc, nullptr, X(Local), nullptr);
    if (!URI.empty()) N->ns = xmlNewNs(N, X(URI), Prefix.empty() ? nullptr : X(Prefix));
  } else {
    if (!URI.empty()) {
      // A namespaced attribute needs a declaration; it lives on a holder
      // element until the attribute is placed.
      RaiseEngine(u"Attributes in a namespace are made with setAttribute on their element.", XML_E_ARGUMENT);
    }
    N = reinterpret_cast<xmlNodePtr>(xmlNewDocProp(_XDoc, X(Local), reinterpret_cast<const xmlChar*>("")));
  }
  AddOrphan(N);
  return WrapNode(N);
}

Ref<IXMLDOMNodeList> CyEngineDocument::getElementsByTagName(StringView TagName) {
  std::vector<Ref<IXMLDOMNode>> Out;
  CollectByTagName(_Node, TagName, Out);
  return New<CyEngineStaticList>(std::move(Out));
}

Ref<IXMLDOMNode> CyEngineDocument::nodeFromID(StringView IDString) {
  std::string I = U8(IDString);
  xmlAttrPtr A = xmlGetID(_XDoc, X(I));
  return A && A->parent ? WrapNode(A->parent) : nullptr;
}

Ref<IXMLDOMDocumentType> CyEngineDocument::Get_doctype() {
  return _XDoc->intSubset ? Query<IXMLDOMDocumentType>(WrapNode(reinterpret_cast<xmlNodePtr>(_XDoc->intSubset)))
                          : nullptr;
}
Ref<IXMLDOMElement> CyEngineDocument::Get_documentElement() {
  xmlNodePtr R = xmlDocGetRootElement(_XDoc);
  return R ? QueryOrRaise<IXMLDOMElement>(WrapNode(R)) : nullptr;
}
void CyEngineDocument::_Set_documentElement(const Ref<IXMLDOMElement>& Element) {
  if (Ref<IXMLDOMElement> Old = Get_documentElement()) {
    if (Old == Element) return;
    replaceChild(Element, Old);
  } else {
    appendChild(Element);
  }
}
Ref<IXMLDOMImplementation> CyEngineDocument::Get_implementation_() {
  RaiseDOMNotImplemented(u"IXMLDOMDocument.implementation");
}

Ref<IXMLDOMParseError> CyEngineDocument::validate() {
  TyErrorCollector Collector;
  if (auto* S = std::get_if<Ref<IyObject>>(&_Schemas); S && *S) {
    ValidateAgainstCache(*S, _XDoc);
  } else if (_XDoc->intSubset || _XDoc->extSubset) {
    xmlValidCtxtPtr V = xmlNewValidCtxt();
    ValidateByDTD(V, _XDoc);
    xmlFreeValidCtxt(V);
  } else {
    TyEngineError E;
    E.Reason = u"The document has no DTD and no schema to validate against.\r\n";
    E.Code = XML_E_VALIDATE;
    Collector.Errors.push_back(E);
  }
  std::vector<TyEngineError> Es;
  for (const TyEngineError& E : Collector.Errors)
    if (!E.Warning) Es.push_back(E);
  for (TyEngineError& E : Es)
    if (E.URL.empty()) E.URL = _URL;
  return NewParseError(Es, MultipleErrorMessages());
}

Ref<IXMLDOMSchemaCollection> CyEngineDocument::Get_namespaces() {
  RaiseDOMNotImplemented(u"IXMLDOMDocument2.namespaces");
}

namespace {
const char16_t* const KnownProperties[] = {u"SelectionLanguage",
                                           u"SelectionNamespaces",
                                           u"AllowDocumentFunction",
                                           u"AllowXsltScript",
                                           u"ProhibitDTD",
                                           u"MultipleErrorMessages",
                                           u"NewParser",
                                           u"NormalizeAttributeValues",
                                           u"ResolveExternals",
                                           u"ValidateOnParse",
                                           u"ServerHTTPRequest",
                                           u"MaxElementDepth",
                                           u"MaxXMLSize",
                                           u"UseInlineSchema",
                                           u"ForcedResync",
                                           u"PopulateElementDefaultValues"};
}

TyDOMVariant CyEngineDocument::getProperty(StringView Name) {
  if (Name == u"ResolveExternals") return _ResolveExternals;
  if (Name == u"ValidateOnParse") return _ValidateOnParse;
  auto It = _Properties.find(String(Name));
  if (It != _Properties.end()) return It->second;
  for (const char16_t* K : KnownProperties)
    if (Name == K) return TyDOMVariant();
  RaiseEngine(u"Property name is invalid.", XML_E_ARGUMENT);
}

void CyEngineDocument::setProperty(StringView Name, const TyDOMVariant& Value) {
  bool Known = false;
  for (const char16_t* K : KnownProperties) Known = Known || Name == K;
  if (!Known) RaiseEngine(u"Property name is invalid.", XML_E_ARGUMENT);
  if (Name == u"SelectionLanguage") {
    String V = DOMVariantToStr(Value);
    if (V != u"XPath" && V != u"XSLPattern") RaiseEngine(u"Property value is invalid.", XML_E_ARGUMENT);
  }
  if (Name == u"SelectionNamespaces") ParseSelectionNamespaces(DOMVariantToStr(Value));
  if (Name == u"ResolveExternals") _ResolveExternals = DOMVariantToStr(Value) == u"True";
  if (Name == u"ValidateOnParse") _ValidateOnParse = DOMVariantToStr(Value) == u"True";
  _Properties[String(Name)] = Value;
}

String CyEngineDocument::Get_xml() {
  String S;
  if (_HasXMLDecl) S = u"<?xml version=\"1.0\"?>\r\n";
  for (xmlNodePtr C = _XDoc->children; C; C = C->next) {
    xmlBufferPtr B = xmlBufferCreate();
    xmlNodeDump(B, _XDoc, C, 0, 0);
    S += U16(xmlBufferContent(B)) + u"\r\n";
    xmlBufferFree(B);
  }
  return S;
}

String CyEngineDocument::Get_text() {
  xmlNodePtr R = xmlDocGetRootElement(_XDoc);
  return R ? TextContent(R) : String();
}

Ref<IXMLDOMNode> CyEngineDocument::cloneNode(bool Deep) {
  Ref<CyEngineDocument> D = New<CyEngineDocument>(_FreeThreaded);
  D->_Async = _Async;
  D->_PreserveWhiteSpace = _PreserveWhiteSpace;
  D->_ResolveExternals = _ResolveExternals;
  D->_ValidateOnParse = _ValidateOnParse;
  D->_Properties = _Properties;
  D->_URL = _URL;
  D->_HasXMLDecl = _HasXMLDecl;
  if (Deep) D->ReplaceTree(xmlCopyDoc(_XDoc, 1));
  return Ref<IXMLDOMNode>(static_cast<IXMLDOMDocument2*>(D.get()));
}

}  // namespace xmlengine
