// A walk over the elements below a node that hands each element's values
// of a few attributes with it, for readers that need an attribute of
// nearly every element of a large tree (or the value an element inherits
// from its ancestors): no handle is made for an element the caller does
// not ask for, and no interface is asked of a handle to read an attribute.
#pragma once

#include <functional>
#include <vector>

#include "XML/XMLDOM_y.h"

struct IyXMLDOMAttributeWalk : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{9B1E4C62-3D7A-4F85-B2C0-6E4A91D7F053}");
  // Calls Visit for every element below this node (the node itself left
  // out) in document order, with the index of its local name among
  // LocalNames when it is of Namespace (IyXMLDOMElementWalk::OtherNamespace
  // or UnlistedName otherwise), its depth (1 for a child of this node), a
  // handle (nil for an element whose name is not listed, unless
  // HandlesForAll) and the values of the attributes AttributeNames lists
  // (names without a prefix, found as getAttribute finds them): Values[i]
  // is nil when the element has no attribute AttributeNames[i]. The values
  // live until Visit returns. Visit answers whether the walk enters the
  // element's children; it may change the element's attributes and add
  // children to it, but must not move or remove nodes the walk has still
  // to pass.
  virtual void WalkElementAttributes(
      StringView Namespace, const std::vector<StringView>& LocalNames, bool HandlesForAll,
      const std::vector<StringView>& AttributeNames,
      const std::function<bool(size_t NameIndex, Integer Depth, const Ref<IXMLDOMNode>& Element,
                               const String* const* Values)>& Visit) = 0;
};
Y_REGISTER_INTERFACE(IyXMLDOMAttributeWalk);
