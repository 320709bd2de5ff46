#include <gtest/gtest.h>

#include "System/Utf_y.h"
#include "XML/XMLSchemaXPathPrefixer_y.h"
#include "XPath31/XPath31SchemaXPath_y.h"

TEST(XPath31SchemaXPath, PrefixesTheNameStepsAfterASlash) {
  const std::pair<const char16_t*, const char16_t*> Cases[] = {
      {u"/schema/element[2]/@name", u"/P:schema/P:element[2]/@name"},
      {u"/schema/@targetNamespace", u"/P:schema/@targetNamespace"},
      {u"//element", u"//element"},
      {u"element/complexType", u"element/P:complexType"},
      {u"/schema/element[@name = 'a' or @name = 'b']", u"/P:schema/P:element[@name = 'a' or @name = 'b']"},
      {u"/schema/*[3]", u"/P:schema/P:*[3]"},
      {u"/schema/element[1]  /sequence", u"/P:schema/P:element[1] /P:sequence"},
      {u"/ (: root :)", u"/"},
      {u"/schema[", u"/schema["},  // does not parse: unchanged
  };
  for (auto [Expression, Expected] : Cases)
    EXPECT_EQ(XPath31AddPrefixForXMLSchema(u"P", Expression), Expected) << CharToUTF8Lenient(String(Expression));
}

TEST(XPath31SchemaXPath, RegisteredForTheEngine) {
  SetXMLSchemaXPathPrefixer(nullptr);
  EXPECT_EQ(AddXMLSchemaXPathPrefix(u"P", u"/schema"), u"/schema");
  RegisterXPath31XMLSchemaPrefixer();
  EXPECT_EQ(AddXMLSchemaXPathPrefix(u"P", u"/schema"), u"/P:schema");
}
