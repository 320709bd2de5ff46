/*
 * Checks the rewriting of schema XPaths, which puts a given prefix on name steps after a single
 * slash, and its registration as the engine's prefixer.
 */
#include <gtest/gtest.h>

#include "System/Utf_y.h"
#include "XML/XMLSchemaXPathPrefixer_y.h"
#include "XPath31/XPath31SchemaXPath_y.h"

TEST(XPath31SchemaXPath, PrefixesTheNameStepsAfterASlash) {
  // Prefixes already present, and Q{...} qualifiers, are replaced by P, while attributes, node
  // tests, explicit axes and names inside predicates stay as they are. Comments vanish and a run
  // of blanks shrinks to one.
  const std::pair<const char16_t*, const char16_t*> Cases[] = {
      {u"/schema/element[2]/@name", u"/P:schema/P:element[2]/@name"},
      {u"/schema/@targetNamespace", u"/P:schema/@targetNamespace"},
      {u"//element", u"//element"},
      {u"element/complexType", u"element/P:complexType"},
      {u"/schema/element[@name = 'a' or @name = 'b']", u"/P:schema/P:element[@name = 'a' or @name = 'b']"},
      {u"/schema/*[3]", u"/P:schema/P:*[3]"},
      {u"/schema/element[1]  /sequence", u"/P:schema/P:element[1] /P:sequence"},
      {u"/ (: root :)", u"/"},
      {u"/xs:schema/xs:element[3]", u"/P:schema/P:element[3]"},  // the engine's own paths
      {u"/Q{urn:x}schema/comment()", u"/P:schema/comment()"},
      {u"/schema/child::element/.", u"/P:schema/child::element/."},
      {u"/schema/element[1] * 2", u"/P:schema/P:element[1] * 2"},
      {u"/schema[", u"/schema["},  // does not parse: unchanged
  };
  for (auto [Expression, Expected] : Cases)
    EXPECT_EQ(XPath31AddPrefixForXMLSchema(u"P", Expression), Expected) << CharToUTF8Lenient(String(Expression));
}

TEST(XPath31SchemaXPath, RegisteredForTheEngine) {
  // Clearing first proves that the later result comes from the registration and not from an
  // earlier test.
  SetXMLSchemaXPathPrefixer(nullptr);
  EXPECT_EQ(GetXMLSchemaXPathPrefixer(), nullptr);
  RegisterXPath31XMLSchemaPrefixer();
  EXPECT_EQ(GetXMLSchemaXPathPrefixer()(u"P", u"/schema"), u"/P:schema");
}
