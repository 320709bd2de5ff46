// Schematron attributes behind generated XSLT: a Schematron schema runs as
// the XSLT it compiles to, so the errors of its XPath expressions name the
// attribute of the generated instruction ("select" of an "assert"), while
// the expression stands in the Schematron attribute ("test"). Map turns the
// first into the second for elements in the ISO Schematron namespace; any
// other name comes back unchanged. Keys are compared case-sensitively.
#pragma once

#include <map>

#include "System/Object_y.h"

struct IyXMLErrImproverMapping : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{942B1918-1018-4364-8710-28532C0309DD}");
  // ElementName is the element's local name.
  virtual String Map(StringView NamespaceURI, StringView ElementName, StringView AttributeName) = 0;
};
Y_REGISTER_INTERFACE(IyXMLErrImproverMapping);

class CyXMLErrImproverMapping final : public CyObject, public virtual IyXMLErrImproverMapping {
 public:
  CyXMLErrImproverMapping();
  String Map(StringView NamespaceURI, StringView ElementName, StringView AttributeName) override;
  Integer getCount() const { return static_cast<Integer>(_MappingXSLT2Schematron.size()); }

 private:
  // "element+@attribute" to the Schematron attribute.
  std::map<String, String, std::less<>> _MappingXSLT2Schematron;
};

// The process-wide mapping, made on first use.
Ref<IyXMLErrImproverMapping> XMLErrImproverMappingInstance();
