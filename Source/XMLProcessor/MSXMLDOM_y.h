// The XML engine's side of the processor-neutral DOM: CyMSXMLDOM answers
// IyXMLDOM for the engine's nodes (registered with RegisterMSXMLDOM at
// start-up by RegisterMSXMLDOMHelper), CyMSXPathList is the result list of
// the engine's XPath processor, and CyXMLDOMNodeWrapper keys a node by its
// identity in the system's sorted containers.
//
// Node identity: the engine gives each node one object, so two references
// denote the same node when their objects are the same.
#pragma once

#include "XML/XMLDOMHelper_y.h"

class CyMSXMLDOM final : public CyObject, public virtual IyXMLDOM {
 public:
  CyMSXMLDOM();
  bool AreSame(const Ref<IXMLDOMNode>& XMLDOMNode1, const Ref<IXMLDOMNode>& XMLDOMNode2) override;
  // Not offered by the engine's nodes: EAssertionFailed.
  bool Find(const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyXMLMoodyLocationNoText>& XMLMoodyLocationNoText,
            Integer& Index) override;
  bool Find(const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyXMLMoodyPint>& XMLMoodyPint, Integer& Index) override;
  // Nil when the expression fails (the error is dropped).
  Ref<IXMLDOMXPathList> SelectNodes(const Ref<IXMLDOMNode>& XMLDOMNode, StringView XPath,
                                    const Ref<IyXMLPrefixMappings>& XMLPrefixMappings) override;
  // An element: 1 + the preceding sibling elements of its local name and
  // namespace; any other node: 0.
  Integer GetElementSiblingIndex(const Ref<IXMLDOMNode>& XMLDOMNode) override;
  Integer GetIndex(const Ref<IXMLDOMNode>&) override { return -1; }
  String GetNodeValue(const Ref<IXMLDOMNode>& XMLDOMNode) override;
  String GetNodeValueSHORT(const Ref<IXMLDOMNode>& XMLDOMNode) override;
  // An attribute's element (nil when it has none), else the parent.
  Ref<IXMLDOMNode> GetOwnerNode(const Ref<IXMLDOMNode>& XMLDOMNode) override;
  Ref<IyXMLMoodyLocationNoText> GetXMLMoodyLocationNoText(const Ref<IXMLDOMNode>&) override { return nullptr; }
  Ref<IyXMLMoodyPint> GetXMLMoodyPint(const Ref<IXMLDOMNode>&) override { return nullptr; }
  // Children: all of them whitespace-only; no children: the value up to
  // its end or a first NUL is white space in the wide sense (U+0009-U+000D,
  // U+001C-U+0020, U+1680, U+180E, U+2000-U+2006, U+2008-U+200A, U+2028,
  // U+2029, U+205F, U+3000).
  bool IsWhitespaceOnly(const Ref<IXMLDOMNode>& XMLDOMNode) override;
  bool SupportsXMLMoodyLocationNoText(const Ref<IXMLDOMNode>&) override { return false; }
  bool SupportsXMLMoodyPint(const Ref<IXMLDOMNode>&) override { return false; }
  Ref<IyXMLDOM> GetXMLDOM(const Ref<IXMLDOMNode>&) override;

 private:
  bool _WhitespaceChars[65536];
};

class CyMSXPathList final : public CyObject, public virtual IXMLDOMXPathList {
 public:
  explicit CyMSXPathList(const Ref<IXMLDOMNodeList>& XMLDOMNodeList) : _XMLDOMNodeList(XMLDOMNodeList) {}
  Integer Find(const Ref<IXMLDOMNode>& XMLDOMNode) override;
  Integer Find(const Ref<IyXMLMoodyPint>& XMLMoodyPint) override;
  Integer getLength() override { return _XMLDOMNodeList->Get_length(); }
  Ref<IXMLDOMNode> getItem(Integer Index) override { return _XMLDOMNodeList->Get_item(Index); }
  String getItemText(Integer) override { return String(); }
  Integer getItemType(Integer) override { return -1; }
  String getRoute(Integer) override { return String(); }
  Ref<IyXMLMoodyPint> getXMLMoodyPint(Integer) override { return nullptr; }
  bool getSupportsXMLMoodyLocation() override { return false; }
  bool getSupportsXMLMoodyPint() override { return false; }
  Ref<IyXMLDOM> getXMLDOM() override;

 private:
  Ref<IXMLDOMNodeList> _XMLDOMNodeList;
};

struct IyXMLDOMNodeWrapper : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{E82A0C36-5F91-47B7-AD28-63B417FCD59A}");
  virtual Ref<IXMLDOMNode> getXMLDOMNode() = 0;
};
Y_REGISTER_INTERFACE(IyXMLDOMNodeWrapper);

class CyXMLDOMNodeWrapper final : public CyObject, public virtual IyXMLDOMNodeWrapper {
 public:
  explicit CyXMLDOMNodeWrapper(const Ref<IXMLDOMNode>& XMLDOMNode) : _XMLDOMNode(XMLDOMNode) {}
  Ref<IXMLDOMNode> getXMLDOMNode() override { return _XMLDOMNode; }
  // Wrappers order by their nodes' identities (unsigned); anything else
  // compares as objects do.
  Int64 CompareToObject(const Ref<IyObject>& O) override;

 private:
  Ref<IXMLDOMNode> _XMLDOMNode;
};

// Registers the shared CyMSXMLDOM as the engine's DOM helper (a start-up
// step after RegisterXMLEngine).
void RegisterMSXMLDOMHelper();
void UnregisterMSXMLDOMHelper();
