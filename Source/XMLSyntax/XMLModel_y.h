// The position automaton over the content model of a complex type of a
// syntax document: which leaves (element, elementRef, any) can come first
// in a particle, which can follow a finished child, and whether a particle
// can match nothing. The wrappers hold only their DOM node; every question
// walks the DOM again and nothing is stored or written.
//
// Position sets are node clubs: the first leaf added under a "name" wins.
// Over-approximations, on purpose: a repetition offers its child again
// whatever its maximum, and after any child of an interleave every child
// may come again.
//
// Starting points: FirstPos of the model of a type's "model" node; for what
// follows the leaf D, FollowPos of the model of D's parent with D's model.
// A node of another name (a damaged file) raises
// CyXMLSyntaxInvalidException, catchable; the walks only descend the DOM
// tree or climb to "complex", so they always end.
#pragma once

#include "XML/XMLDOM_y.h"
#include "XMLSyntax/XMLSyntaxItemDictionary_y.h"

struct IyXMLSyntaxModel : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{B0E7C4A9-3F52-4D18-A6E1-7C9D2B5F8E30}");
  // Adds every leaf that can come first in this particle.
  virtual void FirstPos(const Ref<IyXMLDOMNodeClubByName>& Pos) = 0;
  // XMLModel is a child of this particle: adds every leaf that can come
  // directly after it.
  virtual void FollowPos(const Ref<IyXMLSyntaxModel>& XMLModel, const Ref<IyXMLDOMNodeClubByName>& Pos) = 0;
  virtual bool getIsNullable() = 0;
  virtual Ref<IyXMLSyntaxModel> getParent() = 0;
  // Nil after the last child.
  virtual Ref<IyXMLSyntaxModel> getNext() = 0;
  virtual Integer getCount() = 0;
  virtual Ref<IyXMLSyntaxModel> getXMLModels(Integer Index) = 0;
  virtual Ref<IXMLDOMNode> getXMLDOMNode() = 0;
};
Y_REGISTER_INTERFACE(IyXMLSyntaxModel);

// The model of a model node; nil for nil.
Ref<IyXMLSyntaxModel> CreateXMLModel(const Ref<IXMLDOMNode>& XMLDOMNode);
