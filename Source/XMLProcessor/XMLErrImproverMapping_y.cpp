/*
 * Fills a table from generated element and attribute names to schema attribute names, and answers
 * lookups from it through one shared instance. Nothing changes the table after construction.
 */
#include "XMLProcessor/XMLErrImproverMapping_y.h"

#include "XML/XMLFootprint_y.h"

CyXMLErrImproverMapping::CyXMLErrImproverMapping() {
  static constexpr std::pair<const char16_t*, const char16_t*> Pairs[] = {
      {u"assert+@value", u"subject"},    {u"assert+@select", u"test"},
      {u"group+@value", u"documents"},   {u"let+@as", u"as"},
      {u"let+@select", u"value"},        {u"name+@value", u"path"},
      {u"pattern+@value", u"documents"}, {u"phase+@count", u"from"},
      {u"phase+@from", u"when"},         {u"report+@value", u"subject"},
      {u"report+@select", u"test"},      {u"rule+@count", u"context"},
      {u"rule+@value", u"subject"},      {u"rule+@select", u"visit-each"},
      {u"value-of+@value", u"select"},
  };
  // emplace keeps the first entry when a key repeats, so a second pair with the same key would
  // have no effect.
  for (const auto& [Key, Mapped] : Pairs) _MappingXSLT2Schematron.emplace(Key, Mapped);
}

String CyXMLErrImproverMapping::Map(StringView NamespaceURI, StringView ElementName, StringView AttributeName) {
  if (NamespaceURI == NamespaceSchematron) {
    // The key must be spelled like the table's: "rule" and "select" give "rule+@select", which is
    // found as "visit-each".
    String Key = String(ElementName) + u"+@" + String(AttributeName);
    const auto It = _MappingXSLT2Schematron.find(Key);
    if (It != _MappingXSLT2Schematron.end()) return It->second;
  }
  return String(AttributeName);
}

Ref<IyXMLErrImproverMapping> XMLErrImproverMappingInstance() {
  static const Ref<IyXMLErrImproverMapping> Instance = New<CyXMLErrImproverMapping>();
  return Instance;
}
