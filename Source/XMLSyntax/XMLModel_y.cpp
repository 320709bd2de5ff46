/*
 * Finds which leaves may begin a particle and which may come after one, by wrapping each DOM node
 * in a small class chosen by its node name. First, getNext and getParent all reach their
 * neighbours through CreateXMLModel. FirstPos descends to the leaves, which add their own nodes to
 * the club passed along, and getIsNullable decides how far a sequence reads on. FollowPos works
 * through later siblings and then climbs, each level handing itself to its parent, until a complex
 * or model node ends it.
 */
#include "XMLSyntax/XMLModel_y.h"

#include "System/String_y.h"
#include "XMLSyntax/XMLSyntaxItems_y.h"

namespace {

using TyNode = Ref<IXMLDOMNode>;
using TyPos = Ref<IyXMLDOMNodeClubByName>;

class CyXMLModel : public CyObject, public virtual IyXMLSyntaxModel {
 public:
  explicit CyXMLModel(TyNode Node) : XMLDOMNode(std::move(Node)) {}
  // Empty for two cases: a leaf has no child to follow, and at complex and model this is what
  // stops the climb. The particles in between override it.
  void FollowPos(const Ref<IyXMLSyntaxModel>&, const TyPos&) override {}
  Ref<IyXMLSyntaxModel> getParent() override { return CreateXMLModel(XMLDOMNode->Get_parentNode()); }
  Ref<IyXMLSyntaxModel> getNext() override { return CreateXMLModel(XMLDOMNode->Get_nextSibling()); }
  Integer getCount() override { return XMLDOMNode->Get_childNodes()->Get_length(); }
  Ref<IyXMLSyntaxModel> getXMLModels(Integer Index) override {
    return CreateXMLModel(XMLDOMNode->Get_childNodes()->Get_item(Index));
  }
  Ref<IXMLDOMNode> getXMLDOMNode() override { return XMLDOMNode; }

 protected:
  Ref<IyXMLSyntaxModel> First() { return CreateXMLModel(XMLDOMNode->Get_firstChild()); }
  TyNode XMLDOMNode;
};

// element, elementRef, any.
class CyLeaf final : public CyXMLModel {
 public:
  using CyXMLModel::CyXMLModel;
  void FirstPos(const TyPos& Pos) override { Pos->Add(XMLDOMNode); }
  bool getIsNullable() override { return false; }
};

class CySequence final : public CyXMLModel {
 public:
  using CyXMLModel::CyXMLModel;
  void FirstPos(const TyPos& Pos) override {
    // For an optional a, then b, then c, this adds a and b and stops at b, since b cannot be
    // skipped.
    for (Ref<IyXMLSyntaxModel> Child = First(); Child; Child = Child->getNext()) {
      Child->FirstPos(Pos);
      if (!Child->getIsNullable()) return;
    }
  }
  void FollowPos(const Ref<IyXMLSyntaxModel>& XMLModel, const TyPos& Pos) override {
    for (Ref<IyXMLSyntaxModel> Next = XMLModel->getNext(); Next; Next = Next->getNext()) {
      Next->FirstPos(Pos);
      if (!Next->getIsNullable()) return;
    }
    // Reached when no later sibling is left that must occur, so whatever follows the whole
    // sequence can come next too. The parent is used without a test: a complex or model node has
    // to enclose the particle.
    getParent()->FollowPos(this, Pos);
  }
  bool getIsNullable() override {
    for (Ref<IyXMLSyntaxModel> Child = First(); Child; Child = Child->getNext())
      if (!Child->getIsNullable()) return false;
    return true;
  }
};

class CyChoice final : public CyXMLModel {
 public:
  using CyXMLModel::CyXMLModel;
  void FirstPos(const TyPos& Pos) override {
    for (Ref<IyXMLSyntaxModel> Child = First(); Child; Child = Child->getNext()) Child->FirstPos(Pos);
  }
  void FollowPos(const Ref<IyXMLSyntaxModel>&, const TyPos& Pos) override { getParent()->FollowPos(this, Pos); }
  // A choice without children is not nullable, whereas an empty sequence or interleave is.
  bool getIsNullable() override {
    for (Ref<IyXMLSyntaxModel> Child = First(); Child; Child = Child->getNext())
      if (Child->getIsNullable()) return true;
    return false;
  }
};

class CyInterleave final : public CyXMLModel {
 public:
  using CyXMLModel::CyXMLModel;
  void FirstPos(const TyPos& Pos) override {
    for (Ref<IyXMLSyntaxModel> Child = First(); Child; Child = Child->getNext()) Child->FirstPos(Pos);
  }
  void FollowPos(const Ref<IyXMLSyntaxModel>&, const TyPos& Pos) override {
    // With children a and b, both are offered after a, and so is what follows the interleave, even
    // if b has not occurred: the children already used are not tracked.
    FirstPos(Pos);
    getParent()->FollowPos(this, Pos);
  }
  bool getIsNullable() override {
    for (Ref<IyXMLSyntaxModel> Child = First(); Child; Child = Child->getNext())
      if (!Child->getIsNullable()) return false;
    return true;
  }
};

// An optional particle without a child offers nothing; it is still nullable.
class CyOptionalPosition final : public CyXMLModel {
 public:
  using CyXMLModel::CyXMLModel;
  void FirstPos(const TyPos& Pos) override {
    if (const Ref<IyXMLSyntaxModel> Child = First()) Child->FirstPos(Pos);
  }
  void FollowPos(const Ref<IyXMLSyntaxModel>&, const TyPos& Pos) override { getParent()->FollowPos(this, Pos); }
  bool getIsNullable() override { return true; }
};

// A repetition without a child offers nothing; without a numeric "min" it
// is not nullable.
class CyRepetition final : public CyXMLModel {
 public:
  using CyXMLModel::CyXMLModel;
  void FirstPos(const TyPos& Pos) override {
    if (const Ref<IyXMLSyntaxModel> Child = First()) Child->FirstPos(Pos);
  }
  void FollowPos(const Ref<IyXMLSyntaxModel>& XMLModel, const TyPos& Pos) override {
    // For a repeated sequence of a and b, the climb from b runs out of siblings and arrives here
    // with the sequence as XMLModel: a is offered again, then the leaves after the repetition.
    XMLModel->FirstPos(Pos);
    getParent()->FollowPos(this, Pos);
  }
  bool getIsNullable() override {
    try {
      return yString::ToInteger(XMLSyntaxNodeAttribute(XMLDOMNode, u"min")) == 0;
    } catch (const Exception&) {
      return false;
    }
  }
};

// complex and model: the top of a content model, where the climb ends.
class CyModelComplex final : public CyXMLModel {
 public:
  using CyXMLModel::CyXMLModel;
  void FirstPos(const TyPos& Pos) override {
    if (const Ref<IyXMLSyntaxModel> Child = First()) Child->FirstPos(Pos);
  }
  bool getIsNullable() override { return false; }
};

}  // namespace

Ref<IyXMLSyntaxModel> CreateXMLModel(const Ref<IXMLDOMNode>& XMLDOMNode) {
  // Nil for nil is what ends the sibling loops and lets First report a node without children.
  if (!XMLDOMNode) return nullptr;
  const String Name = XMLDOMNode->Get_nodeName();
  if (Name == u"any" || Name == u"element" || Name == u"elementRef") return New<CyLeaf>(XMLDOMNode);
  if (Name == u"choice") return New<CyChoice>(XMLDOMNode);
  if (Name == u"complex" || Name == u"model") return New<CyModelComplex>(XMLDOMNode);
  if (Name == u"interleave") return New<CyInterleave>(XMLDOMNode);
  if (Name == u"optional") return New<CyOptionalPosition>(XMLDOMNode);
  if (Name == u"repetition") return New<CyRepetition>(XMLDOMNode);
  if (Name == u"sequence") return New<CySequence>(XMLDOMNode);
  // Siblings are not filtered on the way here, so a text or comment node between particles raises
  // as well.
  RaiseXMLSyntaxInvalid(u"Unknown content model node \"%s\"", {Name});
}
