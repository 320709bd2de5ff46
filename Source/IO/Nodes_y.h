// The nodes of a URL or path (the part after its host) and their steps,
// shared by the URL and path objects. A node is a run of text that ends with
// "/" and holds no other, or the text after the last "/". Node and nodes
// objects compare their texts ordinally with case: the names of every file
// system here differ by case.
#pragma once

#include "System/Object_y.h"
#include "System/StringCompare_y.h"

// The text up to and including its first "/"; all of it without one.
inline StringView FirstNodeOf(StringView T) {
  size_t S = T.find(u'/');
  return S == StringView::npos ? T : T.substr(0, S + 1);
}

// The text after the second-last "/" when it ends with one, else after the
// last; all of it when that "/" does not exist.
inline StringView LastNodeOf(StringView T) {
  if (T.empty()) return T;
  size_t From = T.back() == u'/' ? T.size() - 1 : T.size();
  if (From == 0) return T;
  size_t S = T.rfind(u'/', From - 1);
  return S == StringView::npos ? T : T.substr(S + 1);
}

// Ordinal order with case of this text and the other object's text when the
// other has interface I; identity order otherwise.
template <class I>
Int64 CompareNodeTexts(CyObject& Self, StringView Text, const Ref<IyObject>& O) {
  if (auto Other = Query<I>(O)) {
    Integer R = CyStringCompare::CompareCaseSensitive(Text, Other->getToStr());
    return R < 0 ? -1 : R > 0 ? 1 : 0;
  }
  return Self.CyObject::CompareToObject(O);
}

// One node: its text, unchecked.
template <class INode>
class CyNodeOf : public CyObject, public virtual INode {
 public:
  explicit CyNodeOf(StringView Node) : _Node(Node) {}
  Int64 CompareToObject(const Ref<IyObject>& O) override { return CompareNodeTexts<INode>(*this, _Node, O); }
  String getToStr() override { return _Node; }

 private:
  String _Node;
};

// Nodes: their text, unchecked. Types names the four types of one kind of
// nodes: the interfaces INodes and INode and the classes of the results,
// CNodes and CNode.
//
//   struct TyURLNodeTypes {
//     using INodes = IyURLNodes;
//     using INode = IyURLNode;
//     using CNodes = CyURLNodes;
//     using CNode = CyURLNode;
//   };
template <class Types>
class CyNodesOf : public CyObject, public virtual Types::INodes {
  using INodes = typename Types::INodes;
  using INode = typename Types::INode;
  using CNodes = typename Types::CNodes;
  using CNode = typename Types::CNode;

 public:
  explicit CyNodesOf(StringView Nodes) : _Nodes(Nodes) {}
  // The two texts joined.
  CyNodesOf(StringView Nodes1, StringView Nodes2) : _Nodes(Nodes1) { _Nodes += Nodes2; }

  // New nodes of this text followed by the other's.
  Ref<INodes> Add(const Ref<INodes>& Nodes) override { return New<CNodes>(_Nodes, Nodes->getToStr()); }
  Ref<INodes> Add(const Ref<INode>& Node) override { return New<CNodes>(_Nodes, Node->getToStr()); }
  Ref<INodes> Add(StringView Node) { return New<CNodes>(_Nodes, Node); }
  Ref<INode> getFirst() override { return New<CNode>(FirstNodeOf(_Nodes)); }
  Ref<INode> getLast() override { return New<CNode>(LastNodeOf(_Nodes)); }
  Ref<INodes> getAllButFirst() override { return New<CNodes>(StringView(_Nodes).substr(FirstNodeOf(_Nodes).size())); }
  Ref<INodes> getAllButLast() override {
    return New<CNodes>(StringView(_Nodes).substr(0, _Nodes.size() - LastNodeOf(_Nodes).size()));
  }
  bool getIsEmpty() override { return _Nodes.empty(); }
  Int64 CompareToObject(const Ref<IyObject>& O) override { return CompareNodeTexts<INodes>(*this, _Nodes, O); }
  String getToStr() override { return _Nodes; }

 private:
  String _Nodes;
};
