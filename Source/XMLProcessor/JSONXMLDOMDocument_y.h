// A JSON document shown as a read-only XML DOM. The nodes are fixed-size
// records in one block; the DOM objects are light wrappers made on demand
// over one record each (a new wrapper on every call). Arrays, objects and
// members are elements, a member's name is the element's name, scalar
// values are text nodes, and a member whose value is an array or an object
// carries an attribute "key" whose value tells which ("[]" or "{}").
//
// Every wrapper holds a counted reference to its document, so a node stays
// valid as long as someone holds it, also after the document was dropped.
#pragma once

#include "XML/JSONXMLDOM_y.h"
#include "XML/XMLDOMBase_y.h"
#include "XMLProcessor/JSONMemory_y.h"
#include "XMLProcessor/JSONTree_y.h"
#include "XMLProcessor/MemoryWithZero_y.h"

// One node record. A record whose Value is not empty is a text node; every
// other record is an element. A fresh record has no links, code 0, empty
// texts, no key and line 0.
struct TyJSONNode {
  TyJSONNode* FirstChild = nullptr;
  TyJSONNode* LastChild = nullptr;
  TyJSONNode* PrevSibling = nullptr;
  TyJSONNode* NextSibling = nullptr;
  // For colouring: 0 array, 1 literal, 2 number, 3 object, 4 string.
  Integer DataType = 0;
  String ID;              // the element name; empty for text nodes
  Ref<IyJSONString> Key;  // "\"[]\"" or "\"{}\"" on members whose value is an array or object
  String Value;           // the text of a text node
  TyJSONLocation HeadLocation{0, nullptr, nullptr};
  TyJSONLocation TailLocation{0, nullptr, nullptr};
};
using PyJSONNode = TyJSONNode*;
using PyJSONNodeList = TyJSONNode*;

class CyJSONXMLDOMDocument2 final : public CyXMLDOMDocument2, public virtual IyXMLDOMNodeIdentity {
 public:
  // Takes over NodeCount records constructed in MemoryWithZero's block
  // (record 0 the root) and destroys them when it goes.
  CyJSONXMLDOMDocument2(const Ref<IyJSONMemory>& JSONMemory, const Ref<IyMemoryWithZero>& MemoryWithZero,
                        Int64 NodeCount, const Ref<IXMLDOMParseError>& ParseError);
  ~CyJSONXMLDOMDocument2() override;
  // The path of 1-based child positions from the document element down to
  // the innermost node whose head..tail span contains the position.
  Ref<IyFastIntegerList> select(Integer Line, Integer Linepos) override;
  Ref<IXMLDOMNodeList> Get_childNodes() override;
  // None when the text was not well-formed.
  Ref<IXMLDOMElement> Get_documentElement() override;
  void _Set_documentElement(const Ref<IXMLDOMElement>& Element) override;
  Ref<IXMLDOMNode> Get_firstChild() override;
  Ref<IXMLDOMParseError> Get_parseError() override { return _ParseError; }
  Ref<IyXMLDOM> Get_xmldom() override { return GetXMLDOMForJSON(); }
  const void* getNodeIdentity() override { return this; }

  PyJSONNodeList getJSONNodeList() const { return _JSONNodeList; }

 private:
  PyJSONNodeList _JSONNodeList;
  Int64 _NodeCount;
  Ref<IyJSONMemory> _JSONMemory;
  Ref<IyMemoryWithZero> _MemoryWithZero;
  Ref<IXMLDOMParseError> _ParseError;
};

// The wrapper of a record: a text node when its Value is not empty, else an
// element; nil for no record.
Ref<IXMLDOMNode> WrapJSONNode(const Ref<IyObject>& Document, PyJSONNode Node);

class CyJSONXMLDOMElement final : public CyXMLDOMElement, public virtual IyXMLDOMNodeIdentity {
 public:
  CyJSONXMLDOMElement(const Ref<IyObject>& Document, PyJSONNode JSONNode) : _Document(Document), _JSONNode(JSONNode) {}
  Ref<IXMLDOMNamedNodeMap> Get_attributes() override;
  Ref<IXMLDOMNodeList> Get_childNodes() override;
  TyDOMVariant Get_dataType() override { return _JSONNode->DataType; }
  void Set_dataType(StringView) override;
  Ref<IXMLDOMNode> Get_firstChild() override { return WrapJSONNode(_Document, _JSONNode->FirstChild); }
  Ref<IXMLDOMNode> Get_nextSibling() override { return WrapJSONNode(_Document, _JSONNode->NextSibling); }
  String Get_nodeName() override { return _JSONNode->ID; }
  // Null, as for every element: the DOM helper reads it as the empty text.
  TyDOMVariant Get_nodeValue() override { return TyDOMVariant(); }
  Ref<IXMLDOMDocument> Get_ownerDocument() override;
  String Get_prefix() override { return String(); }
  Integer Get_headLine() override { return _JSONNode->HeadLocation.Line; }
  Integer Get_headLinepos() override { return JSONLinepos(_JSONNode->HeadLocation); }
  Integer Get_tailLine() override { return _JSONNode->TailLocation.Line; }
  Integer Get_tailLinepos() override { return JSONLinepos(_JSONNode->TailLocation); }
  Ref<IyXMLDOM> Get_xmldom() override { return GetXMLDOMForJSON(); }
  const void* getNodeIdentity() override { return _JSONNode; }

 private:
  Ref<IyObject> _Document;
  PyJSONNode _JSONNode;
};

class CyJSONXMLDOMText final : public CyXMLDOMText, public virtual IyXMLDOMNodeIdentity {
 public:
  CyJSONXMLDOMText(const Ref<IyObject>& Document, PyJSONNode JSONNode) : _Document(Document), _JSONNode(JSONNode) {}
  TyDOMVariant Get_dataType() override { return _JSONNode->DataType; }
  void Set_dataType(StringView) override;
  Ref<IXMLDOMNode> Get_firstChild() override { return WrapJSONNode(_Document, _JSONNode->FirstChild); }
  Ref<IXMLDOMNode> Get_nextSibling() override { return WrapJSONNode(_Document, _JSONNode->NextSibling); }
  String Get_nodeName() override { return String(); }
  TyDOMVariant Get_nodeValue() override { return _JSONNode->Value; }
  String Get_prefix() override { return String(); }
  Ref<IyXMLDOM> Get_xmldom() override { return GetXMLDOMForJSON(); }
  const void* getNodeIdentity() override { return _JSONNode; }

 private:
  Ref<IyObject> _Document;
  PyJSONNode _JSONNode;
};

// The attribute "key" of an element whose record has a Key.
class CyJSONXMLDOMAttribute final : public CyXMLDOMAttribute, public virtual IyXMLDOMNodeIdentity {
 public:
  CyJSONXMLDOMAttribute(const Ref<IyObject>& Document, PyJSONNode JSONNode)
      : _Document(Document), _JSONNode(JSONNode) {}
  Ref<IXMLDOMNode> Get_firstChild() override;
  String Get_nodeName() override { return u"key"; }
  // "[]" or "{}".
  TyDOMVariant Get_nodeValue() override;
  bool Get_specified() override { return true; }
  Ref<IyXMLDOM> Get_xmldom() override { return GetXMLDOMForJSON(); }
  const void* getNodeIdentity() override { return reinterpret_cast<const char*>(_JSONNode) + 1; }

 private:
  Ref<IyObject> _Document;
  PyJSONNode _JSONNode;
};

// The text of the attribute "key".
class CyJSONXMLDOMAttributeText final : public CyXMLDOMText, public virtual IyXMLDOMNodeIdentity {
 public:
  CyJSONXMLDOMAttributeText(const Ref<IyObject>& Document, PyJSONNode JSONNode)
      : _Document(Document), _JSONNode(JSONNode) {}
  // 0 for "[]", 3 for "{}".
  TyDOMVariant Get_dataType() override;
  void Set_dataType(StringView) override;
  Ref<IXMLDOMNode> Get_firstChild() override;
  Ref<IXMLDOMNode> Get_nextSibling() override { return nullptr; }
  String Get_nodeName() override;
  TyDOMVariant Get_nodeValue() override;
  Ref<IyXMLDOM> Get_xmldom() override { return GetXMLDOMForJSON(); }
  const void* getNodeIdentity() override { return reinterpret_cast<const char*>(_JSONNode) + 2; }

 private:
  Ref<IyObject> _Document;
  PyJSONNode _JSONNode;
};

// The attributes of an element: the attribute "key" when the record has a
// Key, else none.
class CyJSONXMLDOMNamedNodeMap final : public CyXMLDOMNamedNodeMap {
 public:
  CyJSONXMLDOMNamedNodeMap(const Ref<IyObject>& Document, PyJSONNode JSONNode)
      : _Document(Document), _JSONNode(JSONNode) {}
  Integer Get_length() override { return _JSONNode->Key ? 1 : 0; }
  // Nil outside 0 .. length - 1.
  Ref<IXMLDOMNode> Get_item(Integer Index) override;

 private:
  Ref<IyObject> _Document;
  PyJSONNode _JSONNode;
};

// The children of a record, counted along the sibling links on every call.
class CyJSONXMLDOMNodeList final : public CyXMLDOMNodeList {
 public:
  CyJSONXMLDOMNodeList(const Ref<IyObject>& Document, PyJSONNode JSONNode) : _Document(Document), _JSONNode(JSONNode) {}
  Integer Get_length() override;
  // Nil outside 0 .. length - 1.
  Ref<IXMLDOMNode> Get_item(Integer Index) override;

 private:
  Ref<IyObject> _Document;
  PyJSONNode _JSONNode;
};

class CyJSONXMLDOMParseError final : public CyXMLDOMParseError {
 public:
  CyJSONXMLDOMParseError(Integer ErrorCode, Integer Line, Integer Linepos, StringView Reason)
      : _errorCode(ErrorCode), _line(Line), _linepos(Linepos), _reason(Reason) {}
  Integer Get_errorCode() override { return _errorCode; }
  Integer Get_line() override { return _line; }
  Integer Get_linepos() override { return _linepos; }
  String Get_reason() override { return _reason; }

 private:
  Integer _errorCode, _line, _linepos;
  String _reason;
};
