// The namespace prefixes an XML Schema document declares on its document
// element, so that the schema's syntax can offer the prefixes its author
// used. The collector reads the document with the SAX reader only as far
// as its first start tag: prefix mappings are reported before the start
// tag that declares them, so exactly the declarations on the document
// element are collected. A document that cannot be read or parsed raises
// nothing; the collector then holds what was read before the failure.
#pragma once

#include <map>

#include "System/Object_y.h"

struct IyXSD2SyntaxPrefixCollector : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C6F0A8B3-41D7-4E29-8B5C-0A93E7D2F614}");
  // The number of namespace URIs collected.
  virtual Integer getCount() = 0;
  // 0-based, in ascending (code unit) order of the URIs.
  virtual String getNamespaceURIs(Integer Index) = 0;
  // The prefix of the URI at Index; empty for the default namespace. Of
  // two prefixes declared for one URI, the one reported last.
  virtual String getPrefixes(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyXSD2SyntaxPrefixCollector);

class CyXSD2SyntaxPrefixCollector final : public CyObject, public virtual IyXSD2SyntaxPrefixCollector {
 public:
  // Reads the document at URL at once.
  explicit CyXSD2SyntaxPrefixCollector(StringView URL);
  Integer getCount() override { return static_cast<Integer>(_Mappings.size()); }
  String getNamespaceURIs(Integer Index) override;
  String getPrefixes(Integer Index) override;

 private:
  const std::pair<const String, String>& At(Integer Index);
  std::map<String, String> _Mappings;
};
