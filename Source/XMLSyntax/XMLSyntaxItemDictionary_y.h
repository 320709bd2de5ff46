// Three small pieces of the grammar syntax:
// - CyXMLSyntaxItemAttributeDictionary: the attribute declarations of one
//   "attributes" node sorted by name (ordinal order of UTF-16 code units,
//   upper case before lower case). Equal names are all kept, side by side.
// - CyXMLDOMNodeClubByName: a set of DOM nodes holding at most one node per
//   value of the "name" attribute; the first node added for a name stays.
//   A node without a "name" attribute counts as named by the empty text.
// - CyXMLSyntaxCritical__OBSOLETE__: the one process-wide lock the loaded
//   syntax document holds while it loads a syntax file into a DOM.
// The dictionary and the club are used by one thread at a time.
//
// The attribute dictionary is sorted by code units, equal keys kept.
#pragma once

#include <set>
#include <vector>

#include "XML/XMLDOM_y.h"

struct IyXMLSyntaxItemAttributeDictionary : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5B0F3E2A-71C4-4D8B-9E36-2A4C8D1F7B90}");
  // True with the index of an entry named Name; false with the index where
  // Name would be inserted.
  virtual bool Find(StringView Name, Integer& Where) = 0;
  virtual void Insert(StringView Name, const Ref<IXMLDOMNode>& XMLDOMNode) = 0;
  virtual Integer getCount() = 0;
  // 0-based, within 0 .. getCount() - 1 (checked).
  virtual Ref<IXMLDOMNode> getXMLDOMNode(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyXMLSyntaxItemAttributeDictionary);

class CyXMLSyntaxItemAttributeDictionary : public CyObject, public virtual IyXMLSyntaxItemAttributeDictionary {
 public:
  CyXMLSyntaxItemAttributeDictionary();
  bool Find(StringView Name, Integer& Where) override;
  void Insert(StringView Name, const Ref<IXMLDOMNode>& XMLDOMNode) override;
  Integer getCount() override { return Count; }
  Ref<IXMLDOMNode> getXMLDOMNode(Integer Index) override;
  // The key of entry Index.
  const String& getName(Integer Index) const;
  // The capacity of the arrays: 1 when new, doubled when full.
  Integer getCapacity() const { return static_cast<Integer>(Names.size()); }

 private:
  Integer Count = 0;
  std::vector<String> Names;
  std::vector<Ref<IXMLDOMNode>> XMLDOMNodes;
};

struct IyXMLDOMNodeClubByName : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C7A2D9E4-0B63-4F1E-8A57-93D6E2B4F018}");
  // Every node of the list, in list order.
  virtual void Add(const Ref<IXMLDOMNodeList>& XMLDOMNodeList) = 0;
  virtual void Add(const Ref<IXMLDOMNode>& XMLDOMNode) = 0;
  // Whether a member has the same "name" text as the node.
  virtual bool getIsMember(const Ref<IXMLDOMNode>& XMLDOMNode) = 0;
  virtual Integer getCount() = 0;
  // 0-based in the order of adding (checked).
  virtual Ref<IXMLDOMNode> getItems(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyXMLDOMNodeClubByName);

class CyXMLDOMNodeClubByName : public CyObject, public virtual IyXMLDOMNodeClubByName {
 public:
  void Add(const Ref<IXMLDOMNodeList>& XMLDOMNodeList) override;
  void Add(const Ref<IXMLDOMNode>& XMLDOMNode) override;
  bool getIsMember(const Ref<IXMLDOMNode>& XMLDOMNode) override;
  Integer getCount() override { return static_cast<Integer>(XMLDOMNodeClub.size()); }
  Ref<IXMLDOMNode> getItems(Integer Index) override;

 private:
  std::vector<Ref<IXMLDOMNode>> XMLDOMNodeClub;
  std::set<String> XMLDOMNodeNames;
};

// The text of a node's attribute AttributeName, of its "name" attribute;
// empty when the node is no element or has no such attribute.
String XMLSyntaxNodeAttribute(const Ref<IXMLDOMNode>& XMLDOMNode, StringView AttributeName);
inline String XMLSyntaxNodeName(const Ref<IXMLDOMNode>& XMLDOMNode) {
  return XMLSyntaxNodeAttribute(XMLDOMNode, u"name");
}
// The node is an element that carries the attribute.
bool XMLSyntaxNodeHasAttribute(const Ref<IXMLDOMNode>& XMLDOMNode, StringView AttributeName);
// The first child of Parent (nil: none) named NodeName; with Name, the first
// such child whose "name" attribute is exactly Name. Compared here, never
// through an XPath built from a name, so no name can change a query.
Ref<IXMLDOMNode> XMLSyntaxChild(const Ref<IXMLDOMNode>& Parent, StringView NodeName);
Ref<IXMLDOMNode> XMLSyntaxNamedChild(const Ref<IXMLDOMNode>& Parent, StringView NodeName, StringView Name);

class CyXMLSyntaxCritical__OBSOLETE__ {
 public:
  CyXMLSyntaxCritical__OBSOLETE__() = delete;
  // Waits for and takes the syntax lock; not re-entrant.
  static void Enter();
  static void Leave();
};

// Holds the syntax lock for a scope; gives it back also when the scope is
// left by an exception.
class TyXMLSyntaxLoadLock {
 public:
  TyXMLSyntaxLoadLock() { CyXMLSyntaxCritical__OBSOLETE__::Enter(); }
  ~TyXMLSyntaxLoadLock() { CyXMLSyntaxCritical__OBSOLETE__::Leave(); }
  TyXMLSyntaxLoadLock(const TyXMLSyntaxLoadLock&) = delete;
  TyXMLSyntaxLoadLock& operator=(const TyXMLSyntaxLoadLock&) = delete;
};
