// Children by their position, for trees whose nodes otherwise reach a child
// only through the siblings before it: finding the node at an address deep
// into a parent of a million children would walk (and, over a bridge, make a
// handle for) every sibling before it. A tree that keeps an index of a
// parent's children answers in a lookup instead; the index is the tree's own
// business (made on first use, dropped when the children change).
#pragma once

#include "XML/XMLDOM_y.h"

struct IyXMLDOMChildIndex : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{4F0C2B7E-91A3-4D6E-8B25-C7E13A9D6F48}");
  // The Wanted-th (from 1) of this node's children that a node address
  // counts when it is looked up (elements, CDATA sections, entity
  // references, comments, processing instructions other than "xml"), and in
  // Position its place among all of the node's children (from 0). Nil, and
  // Position -1, when Wanted is below 1 or beyond the last of them.
  virtual Ref<IXMLDOMNode> CountedChild(Integer Wanted, Integer& Position) = 0;
};
Y_REGISTER_INTERFACE(IyXMLDOMChildIndex);
