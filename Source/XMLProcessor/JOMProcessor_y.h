// Turns JSON text into a JSON tree for code that walks a document's values
// by their places in the text (the editor's JSON routes and addresses).
#pragma once

#include "XMLProcessor/JSONMemory_y.h"
#include "XMLProcessor/JSONTree_y.h"

struct IyJOMProcessor : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{A079FF99-2F00-48A0-8116-DD22889F1777}");
  // The tree's root: an array (head line 1) whose member 0 is the document's
  // top value. The parser's verdict is not consulted: after a syntax error
  // the root holds what was built before it, an empty text gives an empty
  // root. Memory receives the block that the tree's strings and numbers
  // point into; hold it while reading them.
  virtual Ref<IyJSONArray> OpenJSONTree(StringView JSON, Ref<IyJSONMemory>& Memory) = 0;
};
Y_REGISTER_INTERFACE(IyJOMProcessor);

class CyJOMProcessor final : public CyObject, public virtual IyJOMProcessor {
 public:
  Ref<IyJSONArray> OpenJSONTree(StringView JSON, Ref<IyJSONMemory>& Memory) override;
};
