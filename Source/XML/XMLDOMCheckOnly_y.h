// IXMLDOMDocumentCheckOnly: the system's own extension of a document for a
// load whose only outcome read is whether the document is well-formed.
#pragma once

#include "XML/XMLDOM_y.h"

// A load after Set_checkOnly(true) reports the same parse error as a full
// load but keeps no nodes: the document stays without a document element.
// It has no effect on a load with validateOnParse, whose validation reads
// the tree.
struct IXMLDOMDocumentCheckOnly : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5C0B6E2D-7A41-4F1E-9D3B-2E8F4A6C1B07}");
  virtual void Set_checkOnly(bool CheckOnly) = 0;
};
Y_REGISTER_INTERFACE(IXMLDOMDocumentCheckOnly);
