/*
 * Checks that an XPath naming a place in an XML schema is turned into the address of that node,
 * using the engine's real MSXML factory. The fixture registers the prefixer before each test,
 * because the converter relies on it to bind unprefixed steps to the schema namespace. One test
 * goes the whole way from a rejected schema to the address in its error; the others call the
 * converter directly with a file, a loaded document or a stream.
 */
#include <gtest/gtest.h>

#include "IO/URL_y.h"
#include "Support/EngineFixture.h"
#include "System/Utf_y.h"
#include "Text/Streams_y.h"
#include "XML/MSXMLFactory_y.h"
#include "XML/MSXPathExpert_y.h"
#include "XML/XMLSchemaXPathPrefixer_y.h"
#include "XPath31/XPath31SchemaXPath_y.h"

namespace {

std::string U8(StringView S) { return CharToUTF8Lenient(S); }

// An address lists child positions from the document down, counting comments but not the line
// breaks between elements. Element b is therefore "1, 3": child 3 of the root, although it is only
// the second xs:element.
const char* const PartXSD =
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:m\">\n"
    "<xs:element name=\"a\" type=\"xs:string\"/>\n"
    "<!-- b -->\n"
    "<xs:element name=\"b\" type=\"xs:nosuch\"/></xs:schema>";

// The engine set up once for this binary.
const auto* const Env = ::testing::AddGlobalTestEnvironment(new XMLEngineEnvironment);

// The schema-error expert of the engine with the XPath language's prefixer
// registered, as the start-up routine does.
class MSXPathExpertTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    RegisterXPath31XMLSchemaPrefixer();
  }
  void TearDown() override {
    // The prefixer is global to the process, so it is cleared here to keep it from reaching tests
    // outside this fixture.
    SetXMLSchemaXPathPrefixer(nullptr);
    TempFolderTest::TearDown();
  }
  Ref<IyMSXMLFactory> Factory() { return GetMSXMLFactories()->getCurrent(); }
  Ref<IyXMLInputData> Data(const String& URL) { return OpenXMLInputDataForURL(New<CyURL>(URL)); }
};

// A real schema error of the engine, in an included document: its XPath is
// turned into the address of the offending declaration.
TEST_F(MSXPathExpertTest, SchemaErrorRecordsPointAtTheDeclaration) {
  // The fault lies in the included document, so the error must carry the URL of part.xsd and not
  // that of main.xsd, which was passed in.
  Put("main.xsd",
      "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:m\">\n"
      "<xs:include schemaLocation=\"part.xsd\"/>\n<xs:element name=\"r\" type=\"xs:string\"/></xs:schema>");
  // The engine names the declaration "/xs:schema/xs:element[3]".
  Put("part.xsd",
      "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:m\">\n"
      "<xs:element name=\"a\" type=\"xs:string\"/><xs:element name=\"c\" type=\"xs:string\"/>\n"
      "<xs:element name=\"b\" type=\"xs:nosuch\"/></xs:schema>");
  Ref<IyXMLError> E;
  // The failure comes back as false with E filled in, not as an exception.
  EXPECT_FALSE(Factory()->AddXMLSchema(Factory()->CreateXMLDOMSchemaCache(), u"urn:m", Data(URL("main.xsd")), E));
  ASSERT_TRUE(E);
  EXPECT_EQ(U8(E->getURL()), U8(URL("part.xsd")));
  ASSERT_TRUE(E->getXMLAddressWithText());
  EXPECT_EQ(U8(E->getXMLAddressWithText()->getToStr()), "1, 3 (no text)");
}

TEST_F(MSXPathExpertTest, AddressesOfExpressions) {
  const String Part = Put("part.xsd", PartXSD);
  // In XPath 1.0 an unprefixed name means no namespace, which is why "//element" finds nothing in
  // a schema.
  struct {
    const char16_t* Expression;
    const char* Address;  // empty: nothing selected
  } const Cases[] = {
      {u"/schema/element[2]", "1, 3 (no text)"},
      {u"/schema/element[2]/@type", "1, 3 (no text)"},  // an attribute gives its element
      {u"/xs:schema/xs:element[2]", "1, 3 (no text)"},  // the comment counts in addresses
      {u"/schema/comment()", "1, 2 (no text)"},
      {u"//element", ""},  // "//" steps stay unprefixed
      {u"/schema/element[@name = 'a' or @name = 'x']", "1, 1 (no text)"},
  };
  for (const auto& C : Cases) {
    Ref<IyXMLAddress> A = CyMSXPathExpert::ConvertXPathToXMLAddressWithTextForXMLDOMSchema(C.Expression, Data(Part));
    // An expression that selects nothing still gives an address object, one with no entries; nil
    // is kept for documents that do not load.
    ASSERT_TRUE(A) << U8(C.Expression);
    if (*C.Address) EXPECT_EQ(U8(A->getToStr()), C.Address) << U8(C.Expression);
    else EXPECT_EQ(A->getAddress()->getCount(), 0) << U8(C.Expression);
  }
}

TEST_F(MSXPathExpertTest, SelectionPropertiesAreRestoredAndBadDocumentsGiveNil) {
  Ref<IXMLDOMDocument2> D = Factory()->CreateXMLDOMDocument();
  ASSERT_TRUE(D->loadXML(UTF8ToCharStrict(PartXSD)));
  // The conversion needs a namespace binding of its own for the prefix it adds, so a foreign one
  // is set first to show that it comes back afterwards.
  D->setProperty(u"SelectionNamespaces", String(u"xmlns:q='urn:q'"));
  Ref<IyXMLAddress> A = CyMSXPathExpert::ConvertXPathToXMLAddressWithTextForXMLDOMSchema(u"/schema/element[1]", D);
  EXPECT_EQ(U8(A->getToStr()), "1, 1 (no text)");
  EXPECT_EQ(DOMVariantToStr(D->getProperty(u"SelectionNamespaces")), u"xmlns:q='urn:q'");
  // The text stops inside the root tag. The file and the stream hold the same broken text, and the
  // call must return nil without throwing.
  const String Broken = Put("broken.xsd", "<xs:schema");
  EXPECT_FALSE(CyMSXPathExpert::ConvertXPathToXMLAddressWithTextForXMLDOMSchema(
      u"/schema", New<CyURL>(Broken), New<CyRewindableInputStream>(AnsiString("<xs:schema"))));
}
}  // namespace
