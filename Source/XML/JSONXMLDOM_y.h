// The DOM helper of the system's own JSON trees shown as XML (IyXMLDOM):
// their nodes answer IXMLDOMNodeExtra and name this helper as their
// xmldom. The JSON tree has no owners, sibling indexes, XPath or moody
// positions; those operations raise EDOMNotImplemented.
#pragma once

#include "XML/XMLDOM_y.h"

class CyJSONXMLDOM : public CyObject, public virtual IyXMLDOM {
 public:
  // The same node: two wrappers of one node of the tree (compared by their
  // node identity when both offer IyXMLDOMNodeIdentity), else the same
  // object. Never ends the process.
  bool AreSame(const Ref<IXMLDOMNode>& XMLDOMNode1, const Ref<IXMLDOMNode>& XMLDOMNode2) override;
  bool Find(const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyXMLMoodyLocationNoText>& XMLMoodyLocationNoText,
            Integer& Index) override;
  bool Find(const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyXMLMoodyPint>& XMLMoodyPint, Integer& Index) override;
  Ref<IXMLDOMXPathList> SelectNodes(const Ref<IXMLDOMNode>& XMLDOMNode, StringView XPath,
                                    const Ref<IyXMLPrefixMappings>& XMLPrefixMappings) override;
  Integer GetElementSiblingIndex(const Ref<IXMLDOMNode>& XMLDOMNode) override;
  Integer GetIndex(const Ref<IXMLDOMNode>& XMLDOMNode) override;
  // The node value as text, empty when it is null.
  String GetNodeValue(const Ref<IXMLDOMNode>& XMLDOMNode) override;
  // The same without tabs, line feeds, carriage returns and blanks at both ends.
  String GetNodeValueSHORT(const Ref<IXMLDOMNode>& XMLDOMNode) override;
  Ref<IXMLDOMNode> GetOwnerNode(const Ref<IXMLDOMNode>&) override { return nullptr; }
  Ref<IyXMLMoodyLocationNoText> GetXMLMoodyLocationNoText(const Ref<IXMLDOMNode>&) override { return nullptr; }
  Ref<IyXMLMoodyPint> GetXMLMoodyPint(const Ref<IXMLDOMNode>&) override { return nullptr; }
  bool IsWhitespaceOnly(const Ref<IXMLDOMNode>&) override { return false; }
  bool SupportsXMLMoodyLocationNoText(const Ref<IXMLDOMNode>&) override { return false; }
  bool SupportsXMLMoodyPint(const Ref<IXMLDOMNode>&) override { return false; }
  Ref<IyXMLDOM> GetXMLDOM(const Ref<IXMLDOMNode>& XMLDOMNode) override;
};

// The process-wide helper of JSON DOM documents, made on first use.
Ref<IyXMLDOM> GetXMLDOMForJSON();
