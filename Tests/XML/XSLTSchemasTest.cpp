/*
 * Runs AddSchemas on small prefix and schema maps and checks which result schema it registers for
 * the XHTML namespace. A choice shows in two places, the schema URL and the default prefix, and
 * the tests expect both to change or neither. The last test checks which spellings count as
 * version 5.
 */
#include <gtest/gtest.h>

#include "System/Utf_y.h"
#include "XML/XSLTSchemas_y.h"

namespace {

TEST(XSLTSchemas, ChoosesTheResultSchemaByMethodAndVersion) {
  struct TyCase {
    const char* Name;
    String Method, Version, HTMLVersion;
    StringView Schema;  // empty: nothing changes
  };
  // A filled html-version wins over version: 5 with html-version 4.01 gives the HTML4 schema. Only
  // a value equal to 5 selects HTML5, so 5.1 gives HTML4.
  const TyCase Cases[] = {
      {"html, html-version 5", u"html", u"", u"5", XSLTHTML5SchemaURL},
      {"html, version 4.01", u"html", u"4.01", u"", XSLTHTML4SchemaURL},
      {"html, version 5.0", u"html", u"5.0", u"", XSLTHTML5SchemaURL},
      {"html, no version", u"html", u"", u"", XSLTHTML4SchemaURL},
      {"html-version before version", u"html", u"5", u"4.01", XSLTHTML4SchemaURL},
      {"xhtml, version 1.1", u"xhtml", u"1.1", u"", XSLTHTML4SchemaURL},
      {"xhtml ignores version 5", u"xhtml", u"5", u"", XSLTHTML4SchemaURL},
      {"xhtml, html-version 5", u"xhtml", u"1.0", u"5", XSLTHTML5SchemaURL},
      {"html-version 5.1", u"html", u"", u"5.1", XSLTHTML4SchemaURL},
      {"html-version not a number", u"html", u"", u"five", XSLTHTML4SchemaURL},
      {"method in capitals", u"HTML", u"", u"5", u""},
      {"method xml", u"xml", u"", u"5", u""},
  };
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Each case needs fresh maps, since a default prefix or schema left from the last one would
    // block the next choice.
    Ref<IyXMLPrefixMappings> Prefixes = New<CyXMLPrefixMappings>();
    Prefixes->setNamespaceURIByPrefix(u"xsl", u"http://www.w3.org/1999/XSL/Transform");
    Ref<IyXMLSchemas> Schemas = New<CyXMLSchemas>();
    GetXSLTSchemas()->AddSchemas(u"", u"", C.HTMLVersion, C.Method, C.Version, Prefixes, New<CyRelaxNGSchemas>(),
                                 Schemas);
    EXPECT_EQ(Schemas->getSchemaURLByNamespaceURI(XHTMLNamespaceURI), C.Schema);
    EXPECT_EQ(Prefixes->getNamespaceURIByPrefix(u""), C.Schema.empty() ? u"" : XHTMLNamespaceURI);
  }
}

TEST(XSLTSchemas, LeavesAStylesheetWithItsOwnChoiceAlone) {
  Ref<IyXMLPrefixMappings> Prefixes = New<CyXMLPrefixMappings>();
  Prefixes->setNamespaceURIByPrefix(u"", u"urn:mine");
  Ref<IyXMLSchemas> Schemas = New<CyXMLSchemas>();
  GetXSLTSchemas()->AddSchemas(u"", u"", u"5", u"html", u"", Prefixes, New<CyRelaxNGSchemas>(), Schemas);
  EXPECT_EQ(Schemas->getCount(), 0);
  EXPECT_EQ(Prefixes->getNamespaceURIByPrefix(u""), u"urn:mine");

  // The default prefix is unbound again, so only the schema entry can hold the choice back.
  Prefixes = New<CyXMLPrefixMappings>();
  Schemas->setSchemaURLByNamespaceURI(XHTMLNamespaceURI, u"my.xsd");
  GetXSLTSchemas()->AddSchemas(u"", u"", u"5", u"html", u"", Prefixes, New<CyRelaxNGSchemas>(), Schemas);
  EXPECT_EQ(Schemas->getSchemaURLByNamespaceURI(XHTMLNamespaceURI), u"my.xsd");
  EXPECT_EQ(Prefixes->getCount(), 0);
}

TEST(XSLTSchemas, VersionFiveAsADecimal) {
  for (StringView V : {u"5", u"5.0", u"05.00", u" 5 ", u"+5", u"5."}) EXPECT_TRUE(CyXSLTSchemas::IsVersion5(V));
  // 5e0 equals five but fails because exponents are not accepted; 5.01 fails on its nonzero
  // fraction.
  for (StringView V : {u"", u"50", u"0.5", u"5.01", u"-5", u"5,0", u"5e0", u".", u"15"})
    EXPECT_FALSE(CyXSLTSchemas::IsVersion5(V)) << CharToUTF8Lenient(String(V));
}

}  // namespace
