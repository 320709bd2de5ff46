// TxXMLNode and its attribute and child lists: the node tree of the edited
// text that the cursor analysis builds around the caret.
//
// The tree owns downwards only: a node keeps its two lists alive and each
// list keeps its nodes alive. Parent and sibling links hold no reference;
// the lists keep them consistent, clear them when a node leaves a list
// (Remove and Clear alike) and when a list or node goes away, so that no
// link ever points at a freed node.
#pragma once

#include <array>
#include <vector>

#include "XML/XMLNames_y.h"
#include "XML/XMLNode_xI.h"

class TxXMLAttributes;
class TxXMLElements;

// The twelve span arrays of a node, in order, for the macros that declare
// and define their getters and setters.
// clang-format off
#define Y_XMLNODE_ENTRIES(X)                                                         \
  X(CaseCHead) X(CaseLHead) X(CaseCTail) X(CaseLTail)                                \
  X(CaseIntCHead) X(CaseIntLHead) X(CaseIntCTail) X(CaseIntLTail)                    \
  X(IDCHead) X(IDLHead) X(IDCTail) X(IDLTail)
// clang-format on

class TxXMLNode final : public TxObject, public virtual IxXMLNode {
 public:
  // The name, quoting 0, an empty value list, QValue, type INVALID and every
  // span entry -1. Value is not stored: every builder passes an empty one.
  TxXMLNode(StringView Name, StringView Value, Integer QValue);
  TxXMLNode() : TxXMLNode(u"", u"", 0) {}

  void Analyse(Integer C, Integer L, Ref<IxXMLNode>& XMLAttribute, TxXMLParts& XMLParts) override;
  TxXMLPart Analyse(Integer C, Integer L, Ref<IxXMLNode>& XMLAttribute) override;
  Integer Compare(TxXMLNodeHitType Hit, Integer C, Integer L) override;
  bool Find(Integer C, Integer L, bool MustFind, Ref<IxXMLNode>& XMLElement, TxXMLNodeHitType& Hit) override;

  void UpdateHeadInfo(TxXMLNodeHitType Hit, Integer CaseCHead, Integer CaseLHead, Integer CaseIntCHead,
                      Integer CaseIntLHead, Integer IDCHead, Integer IDLHead) override;
  void UpdateHeadInfo(TxXMLNodeHitType Hit, Integer CaseCHead, Integer CaseLHead, Integer CaseIntCHead,
                      Integer CaseIntLHead) override;
  void UpdateTailInfo(TxXMLNodeHitType Hit, Integer CaseCTail, Integer CaseLTail, Integer CaseIntCTail,
                      Integer CaseIntLTail, Integer IDCTail, Integer IDLTail) override;
  void UpdateTailInfo(TxXMLNodeHitType Hit, Integer CaseCTail, Integer CaseLTail, Integer CaseIntCTail,
                      Integer CaseIntLTail) override;
  void UpdateHeadInfoTailInfo(TxXMLNodeHitType Hit, Integer CHead, Integer LHead, Integer CTail,
                              Integer LTail) override;

  void AddToValue(const Char* P, Integer Count) override;
  void AddToValue(StringView Value) override;

  Ref<IxXMLNode> getParent() override;
  void setParent(IxXMLNode* Parent) override;
  Ref<IxXMLNode> getPrevSibling() override;
  void setPrevSibling(IxXMLNode* PrevSibling) override;
  Ref<IxXMLNode> getNextSibling() override;
  void setNextSibling(IxXMLNode* NextSibling) override;

  Ref<IxXMLAttributes> getAttributes() override;
  Ref<IxXMLElements> getElements() override;

  String getLocalName() override;
  String getPrefix() override;
  String getPrefixWithColon() override;
  String getName() override;
  void setName(StringView Name) override;
  String getNameQ() override;
  Integer getQName() override;
  void setQName(Integer QName) override;

  String getValue() override;
  void setValue(StringView Value) override;
  bool getValueIsEmpty() override;
  String getValueQ() override;
  Integer getQValue() override;
  void setQValue(Integer QValue) override;

  TxXMLType getType_() override;
  void setType_(TxXMLType Type_) override;
  String getTypeAsStr() override;

  bool HasCase(TxXMLNodeHitType Hit) override;
  bool HasID(TxXMLNodeHitType Hit) override;
  bool IsCaseCloseMissing(TxXMLNodeHitType Hit) override;
  String CaseAsStr(TxXMLNodeHitType Hit) override;
  String IDAsStr(TxXMLNodeHitType Hit) override;

  TPoint getCaseHead(TxXMLNodeHitType Hit) override;
  TPoint getCaseTail(TxXMLNodeHitType Hit) override;
  TPoint getCaseIntHead(TxXMLNodeHitType Hit) override;
  TPoint getCaseIntTail(TxXMLNodeHitType Hit) override;
  TPoint getIDHead(TxXMLNodeHitType Hit) override;
  TPoint getIDTail(TxXMLNodeHitType Hit) override;

  Integer getCHead() override;
  Integer getLHead() override;
  Integer getCTail() override;
  Integer getLTail() override;

#define Y_XMLNODE_ENTRY(Name)                       \
  Integer get##Name(TxXMLNodeHitType Hit) override; \
  void set##Name(TxXMLNodeHitType Hit, Integer Value) override;
  Y_XMLNODE_ENTRIES(Y_XMLNODE_ENTRY)
#undef Y_XMLNODE_ENTRY

  bool IsCaseBorder(Integer C, Integer L) override;
  bool IsIDBorder(Integer C, Integer L) override;
  String getIndent() override;
  String ToStr() override;

 protected:
  ~TxXMLNode() override;

 private:
  friend class TxXMLAttributes;
  friend class TxXMLElements;
  using TySpan = std::array<Integer, 4>;

  static size_t Slot(TxXMLNodeHitType Hit);
  int SpanSlot(bool Tail) const;
  // Where (C, L) lies in part Hit by the node's Case, CaseInt and ID entries.
  TPoint64 Head(size_t K) const { return {_CaseCHead[K], _CaseLHead[K]}; }
  TPoint64 Tail(size_t K) const { return {_CaseCTail[K], _CaseLTail[K]}; }
  TPoint64 IntHead(size_t K) const { return {_CaseIntCHead[K], _CaseIntLHead[K]}; }
  TPoint64 IntTail(size_t K) const { return {_CaseIntCTail[K], _CaseIntLTail[K]}; }
  TPoint64 IDHead(size_t K) const { return {_IDCHead[K], _IDLHead[K]}; }
  TPoint64 IDTail(size_t K) const { return {_IDCTail[K], _IDLTail[K]}; }
  bool FindIn(const TPoint64& P, Ref<IxXMLNode>& XMLElement, TxXMLNodeHitType& Hit);
  static String Quoted(const String& Text, Integer Quoting);

  IxXMLNode* _ParentPtr = nullptr;
  IxXMLNode* _PrevSiblingPtr = nullptr;
  IxXMLNode* _NextSiblingPtr = nullptr;
  Ref<TxXMLAttributes> _Attributes;
  Ref<TxXMLElements> _Elements;
  String _Name;
  Integer _QName = 0;
  std::vector<String> _ValueList;
  Integer _QValue = 0;
  TxXMLType _Type_ = xmlTypeINVALID;
  TySpan _CaseCHead, _CaseLHead, _CaseCTail, _CaseLTail;
  TySpan _CaseIntCHead, _CaseIntLHead, _CaseIntCTail, _CaseIntLTail;
  TySpan _IDCHead, _IDLHead, _IDCTail, _IDLTail;
};

class TxXMLAttributes final : public TxObject, public virtual IxXMLAttributes {
 public:
  explicit TxXMLAttributes(TxXMLNode* Owner) noexcept : _OwnerPtr(Owner) {}

  void InsertAtBegin() override;
  void InsertAtEnd() override;
  void RemoveAtBegin() override;
  void RemoveAtEnd() override;
  void Clear() override;
  bool Find(StringView Name, Integer& Where) override;
  Ref<IxXMLNode> getOwner() override;
  Ref<IxXMLNode> getAttributes(Integer Index) override;
  Ref<IxXMLNode> getAttributes(StringView Name) override;
  Integer getCount() override;
  Ref<IxXMLNode> getFirst() override;
  Ref<IxXMLNode> getLast() override;
  String getText() override;

  // The attribute nodes in order, for the owner's analysis.
  const std::vector<Ref<TxXMLNode>>& Nodes() const noexcept { return _Attributes; }
  // The owner goes away before the list.
  void ForgetOwner() noexcept { _OwnerPtr = nullptr; }

 protected:
  ~TxXMLAttributes() override = default;

 private:
  TxXMLNode* _OwnerPtr;
  std::vector<Ref<TxXMLNode>> _Attributes;
};

class TxXMLElements final : public TxObject, public virtual IxXMLElements {
 public:
  explicit TxXMLElements(TxXMLNode* Owner) noexcept : _OwnerPtr(Owner) {}

  void InsertBefore(Integer Index, const Ref<IxXMLNode>& Element) override;
  void InsertAfter(Integer Index, const Ref<IxXMLNode>& Element) override;
  void InsertAtBegin(const Ref<IxXMLNode>& Element) override;
  void InsertAtEnd(const Ref<IxXMLNode>& Element) override;
  void Remove(const Ref<IxXMLNode>& Element) override;
  void Remove(Integer Index) override;
  void RemoveAtBegin() override;
  void RemoveAtEnd() override;
  void Replace(const Ref<IxXMLNode>& ElementOLD, const Ref<IxXMLNode>& ElementNEW) override;
  void Clear() override;
  Ref<IxXMLNode> getOwner() override;
  Ref<IxXMLNode> getElements(Integer Index) override;
  Integer getCount() override;
  Ref<IxXMLNode> getFirst() override;
  Ref<IxXMLNode> getLast() override;

  const std::vector<Ref<IxXMLNode>>& Nodes() const noexcept { return _Elements; }
  // The owner goes away before the list: its elements lose their parent.
  void ForgetOwner() noexcept;

 protected:
  ~TxXMLElements() override;

 private:
  // Clears the parent and sibling links of every element.
  void Unlink() noexcept;
  TxXMLNode* _OwnerPtr;
  std::vector<Ref<IxXMLNode>> _Elements;
};

// The Clark name of a node's name: {namespace}local for a prefixed name
// ({}local when the prefix is not mapped); an unprefixed element name takes
// the default namespace when there is one; anything else is its local name.
String XMLNodeNameToClarkName(const Ref<IyXMLPrefixMappings>& XMLPrefixMappings, const Ref<IxXMLNode>& XMLNode);
