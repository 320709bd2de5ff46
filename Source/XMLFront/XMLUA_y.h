// The cursor in XPath terms: which node the caret is in, its ancestors, its
// preceding sibling, its node address and an XPath that selects it.
//
// IyXMLUAFront is the question interface; CyXMLUAFront its abstract base,
// which answers the short overloads through the full ones (bounds -1: the
// whole text). CyXMLUAEditorFront (XMLUAEditor_y) answers over the editor's
// lines.
//
// An axis is a list of levels (level 0 the document level, the last level
// that of the current node); item 0 of a level is the node of that level on
// the path to the caret, the further items its preceding siblings, nearest
// first. An axis item is a node's qualified name as written (or a fixed name
// such as "#text") and its node type.
#pragma once

#include "Collections/Fast/FastList_y.h"
#include "XML/XMLAddress_y.h"
#include "XML/XMLNames_y.h"
#include "XML/XMLNode_xI.h"

// How much of a start tag the current-node search reads: with hiDetailed a
// start tag or prolog instruction is parsed in full.
enum THeadInfo : Integer { hiBrief, hiDetailed };
// tiBrief: the tail is found and only its position kept; tiDetailed: an end
// tag is parsed in full; tiNone: the tail is not searched.
enum TTailInfo : Integer { tiBrief, tiDetailed, tiNone };
// Which levels and siblings the preceding-element walk collects.
enum TyLevelControl : Integer { lcAllLevelsAllSiblings, lcSingleLevelAllSiblings, lcSingleLevelPreviousSiblingOnly };

struct IyXMLUAFrontAxisItem : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8697283B-FB51-4F10-9077-76674CC71A1A}");
  // The qualified name split at its ":"; more than one ":" raises
  // QuillException "Illegal qualified name "%s".".
  virtual String getLocalName() = 0;
  virtual String getPrefix() = 0;
  virtual String getQName() = 0;
  virtual TxXMLType getType_() = 0;
};
Y_REGISTER_INTERFACE(IyXMLUAFrontAxisItem);

class CyXMLUAFrontAxisItem final : public CyObject, public virtual IyXMLUAFrontAxisItem {
 public:
  CyXMLUAFrontAxisItem(StringView QName, TxXMLType Type_) : _QName(QName), _Type_(Type_) {}
  String getLocalName() override;
  String getPrefix() override;
  String getQName() override { return _QName; }
  TxXMLType getType_() override { return _Type_; }
  // "qname (TYPE)".
  String getToStr() override;

 private:
  String _QName;
  TxXMLType _Type_;
};

using IyXMLUAAxisLevel = IyFastObjectList<IyXMLUAFrontAxisItem>;
using IyXMLUAAxis = IyFastObjectList<IyXMLUAAxisLevel>;

struct IyXMLUAFront : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{1249E4A3-C6B4-43B6-9349-34E502F5232A}");
  // The current node as the root of a one-way chain from the outermost open
  // node down (each node holding only its successor); both nil when there
  // is no node at the caret. MinHead and MaxTail bound the lines read (-1:
  // none).
  virtual void GetAxisAncestorsWithCurrent(bool AcceptTextRefCharRefEntity, THeadInfo HeadInfo, TTailInfo TailInfo,
                                           Integer MinHead, Integer MaxTail, Ref<IxXMLNode>& XMLRoot,
                                           Ref<IxXMLNode>& XMLCurrent) = 0;
  virtual void GetAxisAncestorsWithCurrent(bool AcceptTextRefCharRefEntity, THeadInfo HeadInfo, TTailInfo TailInfo,
                                           Ref<IxXMLNode>& XMLRoot, Ref<IxXMLNode>& XMLCurrent) = 0;
  // The node at the caret; nil when there is none.
  virtual void GetAxisCurrent(bool AcceptTextRefCharRefEntity, THeadInfo HeadInfo, TTailInfo TailInfo, Integer MinHead,
                              Integer MaxTail, Ref<IxXMLNode>& XMLCurrent) = 0;
  virtual void GetAxisCurrent(bool AcceptTextRefCharRefEntity, THeadInfo HeadInfo, TTailInfo TailInfo,
                              Ref<IxXMLNode>& XMLCurrent) = 0;
  // The element before XMLCurrent at its level (name and type only); nil
  // when there is none.
  virtual void GetAxisPrecedingSibling(const Ref<IxXMLNode>& XMLCurrent, Ref<IxXMLNode>& XMLPrecedingSibling) = 0;
  // The node address of the caret's node, counting elements, comments and
  // instructions (not text) among the siblings.
  virtual void GetXMLAddressWithoutText(Ref<IyXMLAddress>& XMLAddressWithoutText) = 0;
  // An XPath without positions that selects the caret's node (and its
  // attribute when the caret is in one); empty when there is no node.
  virtual void GetXPath(const Ref<IyXMLPrefixMappings>& PrefixMappings, StringView PrefixDefaultNamespace,
                        String& XPath) = 0;
};
Y_REGISTER_INTERFACE(IyXMLUAFront);

class CyXMLUAFront : public CyObject, public virtual IyXMLUAFront {
 public:
  using IyXMLUAFront::GetAxisAncestorsWithCurrent;
  using IyXMLUAFront::GetAxisCurrent;
  void GetAxisAncestorsWithCurrent(bool AcceptTextRefCharRefEntity, THeadInfo HeadInfo, TTailInfo TailInfo,
                                   Ref<IxXMLNode>& XMLRoot, Ref<IxXMLNode>& XMLCurrent) override;
  void GetAxisCurrent(bool AcceptTextRefCharRefEntity, THeadInfo HeadInfo, TTailInfo TailInfo,
                      Ref<IxXMLNode>& XMLCurrent) override;

 protected:
  CyXMLUAFront() = default;
};
