// The engine's document and node handles over libxml2 trees.
//
// A handle keeps its document object alive. Each libxml2 node has at most
// one handle at a time (its _private field points to it), so two handles
// of one node are one object. A node removed from its tree, or created and
// not yet inserted, is an orphan of its document object: it lives while a
// handle reaches it and is freed when the last one goes (or with the
// document), with its names freed by the dictionary that owns them.
// Namespace declarations are shown as attribute nodes of their element.
//
// documents and node handles. A node has at most one handle (its `_private`
// field); a handle keeps its document object alive; nodes taken out of a tree
// are orphans of their document object, freed when no handle reaches them.
// Nodes move between documents through `xmlDOMWrapAdoptNode` (names move to the
// target's dictionary); insertion links nodes itself so that libxml2 never
// merges (and frees) a text node a handle holds. A document replaced by a load
// is kept while handles reach its nodes. Namespace declarations are shown as
// attribute nodes. Columns of errors in a UTF-8 document are counted in UTF-16
// units. A document of 1 MB or more is parsed through a read callback over its
// bytes, a few kilobytes at a time, not from memory (whose input first copies
// the whole document, for 100 MB hundreds of milliseconds in which a stopped
// run cannot notice its stop). The callback input refuses a single token or a
// text node beyond 10 MB ("Huge input lookup", "huge text node"), which the
// memory input takes: only a reading that stopped there is parsed again from
// memory, whose outcome is the load's; other errors are the first reading's. A
// load fails on namespace errors as on any fatal error (libxml2 reports them
// apart from well-formedness), and on attribute text beyond 16 MiB plus twice
// the document's size (defaults of a DTD are copied into every element). `load`
// of a URL or stream that is too large or unreadable answers false with a parse
// error. libxml2 checks a start tag's attributes for duplicates pair by pair
// and its tree builder walks the attribute list for each one it appends, both n
// * n / 2 steps for n attributes: every text the engine parses (loads, the SAX
// reader, schemas, external entities, documents of stylesheets) is scanned
// first in one pass (with the literals of its internal subset), and a start tag
// of more than 10,000 attributes (`MaxAttributesPerElement`) fails the parse
// with its line; while the tree builder adds the attributes of a larger
// element, the list's head is kept on its last attribute (a node-registration
// callback), so appending is one step. `WalkElements` (`IyXMLDOMElementWalk`)
// walks the libxml2 tree below a node in document order, compares names where
// the tree keeps them and makes handles only for the elements it hands out;
// `WalkElementAttributes` (`IyXMLDOMAttributeWalk`) is the same walk handing
// the values of a few attributes (without a prefix) of every element with it.
//
// Documents take no lock: a document is used by one thread at a time.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Platform/XMLEngine/XMLEngineCore.h"
#include "XML/XMLDOMAttributeWalk_y.h"
#include "XML/XMLDOMCheckOnly_y.h"
#include "XML/XMLDOMChildIndex_y.h"

namespace xmlengine {

class CyEngineDocument;

class CyEngineNode : public CyObject,
                     public virtual IXMLDOMNode,
                     public virtual IyXMLDOMElementWalk,
                     public virtual IyXMLDOMAttributeWalk,
                     public virtual IyXMLDOMChildIndex {
 public:
  xmlNodePtr _Node = nullptr;
  virtual CyEngineDocument* Doc() = 0;

  // Walks the libxml2 tree itself: a handle is made only for an element
  // handed to Visit.
  void WalkElements(
      StringView Namespace, const std::vector<StringView>& LocalNames, bool AllElements,
      const std::function<bool(size_t NameIndex, Integer Depth, const Ref<IXMLDOMNode>& Element)>& Visit) override;
  // The same walk reading the attributes where the tree keeps them.
  void WalkElementAttributes(StringView Namespace, const std::vector<StringView>& LocalNames, bool HandlesForAll,
                             const std::vector<StringView>& AttributeNames,
                             const std::function<bool(size_t NameIndex, Integer Depth, const Ref<IXMLDOMNode>& Element,
                                                      const String* const* Values)>& Visit) override;

  // Through the document's index of this node's counted children.
  Ref<IXMLDOMNode> CountedChild(Integer Wanted, Integer& Position) override;

  Ref<IXMLDOMNode> appendChild(const Ref<IXMLDOMNode>& NewChild) override;
  Ref<IXMLDOMNode> cloneNode(bool Deep) override;
  bool hasChildNodes() override;
  Ref<IXMLDOMNode> insertBefore(const Ref<IXMLDOMNode>& NewChild, const TyDOMVariant& RefChild) override;
  Ref<IXMLDOMNode> removeChild(const Ref<IXMLDOMNode>& ChildNode) override;
  Ref<IXMLDOMNode> replaceChild(const Ref<IXMLDOMNode>& NewChild, const Ref<IXMLDOMNode>& OldChild) override;
  Ref<IXMLDOMNodeList> selectNodes(StringView QueryString) override;
  Ref<IXMLDOMNode> selectSingleNode(StringView QueryString) override;
  String transformNode(const Ref<IXMLDOMNode>& Stylesheet) override;
  void transformNodeToObject(const Ref<IXMLDOMNode>& Stylesheet, const TyDOMVariant& OutputObject) override;
  Ref<IXMLDOMNamedNodeMap> Get_attributes() override;
  String Get_baseName() override;
  Ref<IXMLDOMNodeList> Get_childNodes() override;
  TyDOMVariant Get_dataType() override { return TyDOMVariant(); }
  void Set_dataType(StringView DataTypeName) override;
  Ref<IXMLDOMNode> Get_definition() override { return nullptr; }
  Ref<IXMLDOMNode> Get_firstChild() override;
  Ref<IXMLDOMNode> Get_lastChild() override;
  String Get_namespaceURI() override;
  Ref<IXMLDOMNode> Get_nextSibling() override;
  String Get_nodeName() override;
  TyDOMNodeType Get_nodeType() override;
  TyDOMVariant Get_nodeTypedValue() override { return Get_nodeValue(); }
  void Set_nodeTypedValue(const TyDOMVariant& V) override { Set_nodeValue(V); }
  String Get_nodeTypeString() override;
  TyDOMVariant Get_nodeValue() override;
  void Set_nodeValue(const TyDOMVariant& Value) override;
  Ref<IXMLDOMDocument> Get_ownerDocument() override;
  Ref<IXMLDOMNode> Get_parentNode() override;
  bool Get_parsed() override { return true; }
  String Get_prefix() override;
  Ref<IXMLDOMNode> Get_previousSibling() override;
  bool Get_specified() override { return true; }
  String Get_text() override;
  void Set_text(StringView Text) override;
  String Get_xml() override;
};

class CyEngineDocument final : public CyEngineNode,
                               public virtual IXMLDOMDocument2,
                               public virtual IXMLDOMDocumentCheckOnly {
 public:
  explicit CyEngineDocument(bool FreeThreaded);
  ~CyEngineDocument() noexcept override;
  CyEngineDocument* Doc() override { return this; }

  // IXMLDOMDocument
  Ref<IXMLDOMAttribute> createAttribute(StringView Name) override;
  Ref<IXMLDOMCDATASection> createCDATASection(StringView Data) override;
  Ref<IXMLDOMComment> createComment(StringView Data) override;
  Ref<IXMLDOMDocumentFragment> createDocumentFragment() override;
  Ref<IXMLDOMElement> createElement(StringView TagName) override;
  Ref<IXMLDOMEntityReference> createEntityReference(StringView Name) override;
  Ref<IXMLDOMNode> createNode(const TyDOMVariant& Type, StringView Name, StringView NamespaceURI) override;
  Ref<IXMLDOMProcessingInstruction> createProcessingInstruction(StringView Target, StringView Data) override;
  Ref<IXMLDOMText> createTextNode(StringView Data) override;
  Ref<IXMLDOMNodeList> getElementsByTagName(StringView TagName) override;
  bool load(const TyDOMVariant& XMLSource) override;
  bool loadXML(StringView XML) override;
  Ref<IXMLDOMNode> nodeFromID(StringView IDString) override;
  void abort() override {}
  void save(const TyDOMVariant& Destination) override;
  bool Get_async() override { return _Async; }
  void Set_async(bool Async) override { _Async = Async; }
  Ref<IXMLDOMDocumentType> Get_doctype() override;
  Ref<IXMLDOMElement> Get_documentElement() override;
  void _Set_documentElement(const Ref<IXMLDOMElement>& Element) override;
  Ref<IXMLDOMImplementation> Get_implementation_() override;
  // Loads are synchronous: the handlers would never be called.
  void Set_ondataavailable(const TyDOMVariant&) override {}
  void Set_onreadystatechange(const TyDOMVariant&) override {}
  void Set_ontransformnode(const TyDOMVariant&) override {}
  Ref<IXMLDOMParseError> Get_parseError() override { return _ParseError; }
  bool Get_preserveWhiteSpace() override { return _PreserveWhiteSpace; }
  void Set_preserveWhiteSpace(bool V) override { _PreserveWhiteSpace = V; }
  Integer Get_readyState() override { return 4; }
  bool Get_resolveExternals() override { return _ResolveExternals; }
  void Set_resolveExternals(bool V) override { _ResolveExternals = V; }
  String Get_url() override { return _URL; }
  bool Get_validateOnParse() override { return _ValidateOnParse; }
  void Set_validateOnParse(bool V) override { _ValidateOnParse = V; }
  // IXMLDOMDocument2
  Ref<IXMLDOMParseError> validate() override;
  Ref<IXMLDOMSchemaCollection> Get_namespaces() override;
  TyDOMVariant getProperty(StringView Name) override;
  void setProperty(StringView Name, const TyDOMVariant& Value) override;
  TyDOMVariant Get_schemas() override { return _Schemas; }
  void _Set_schemas(const TyDOMVariant& Schemas) override { _Schemas = Schemas; }
  // IXMLDOMDocumentCheckOnly
  void Set_checkOnly(bool CheckOnly) override { _CheckOnly = CheckOnly; }
  // Node members that differ for a document.
  String Get_xml() override;
  String Get_text() override;
  Ref<IXMLDOMNode> cloneNode(bool Deep) override;

  // Engine side.
  xmlDocPtr XDoc() const { return _XDoc; }
  // Bytes are read only during the call.
  bool LoadBytes(std::string_view Bytes, const TyXMLLoadPolicy& Policy, const char* Encoding);
  // Empties the document and reports Error as its parse error.
  void FailLoad(const TyEngineError& Error);
  // Node bookkeeping.
  void AddOrphan(xmlNodePtr Node) { _Orphans.insert(Node); }
  bool TakeOrphan(xmlNodePtr Node) { return _Orphans.erase(Node) > 0; }
  // Frees Node's tree when it is an orphan that no handle reaches.
  void ReleaseIfUnreached(xmlNodePtr Node);
  // Unlinks Node and keeps it as an orphan, or frees it when no handle
  // reaches it.
  void Discard(xmlNodePtr Node);
  // The children of Parent that a node address counts when it is looked up,
  // with their positions among all of Parent's children: made on first use
  // and kept until a child is linked or unlinked anywhere in the document
  // (ChildrenChanged), so a second lookup under a parent of a million
  // children is one step.
  struct TyChildIndex {
    std::vector<xmlNodePtr> Counted;
    std::vector<uint32_t> Positions;
  };
  const TyChildIndex& ChildIndexOf(xmlNodePtr Parent);
  void ChildrenChanged() noexcept { _ChildIndexes.clear(); }
  String SelectionNamespaces();
  bool MultipleErrorMessages();
  void SetParseError(const std::vector<TyEngineError>& Errors, const String& BaseURL, const std::string_view* Bytes,
                     bool BytesAreUTF8);

 private:
  void ReplaceTree(xmlDocPtr NewDoc);
  void FreeTree(xmlDocPtr D) noexcept;
  bool _FreeThreaded;
  xmlDocPtr _XDoc = nullptr;
  std::unordered_set<xmlNodePtr> _Orphans;
  std::vector<xmlDocPtr> _Retired;
  std::unordered_map<xmlNodePtr, TyChildIndex> _ChildIndexes;
  bool _Async = true, _PreserveWhiteSpace = false, _ResolveExternals = false, _ValidateOnParse = true;
  bool _HasXMLDecl = false;
  // Loads report their errors but build no tree (not with validateOnParse,
  // whose validation reads the tree).
  bool _CheckOnly = false;
  String _URL;
  std::map<String, TyDOMVariant> _Properties;
  TyDOMVariant _Schemas;
  Ref<IXMLDOMParseError> _ParseError;
};

Ref<IXMLDOMParseError2> NewParseError(const std::vector<TyEngineError>& Errors, bool All);

}  // namespace xmlengine
