// Document kinds with the real catalogs behind the resolver, and the
// built-in namespace schemas the program ships: each loads and compiles.
#include <gtest/gtest.h>

#include <libxml/relaxng.h>
#include <fstream>
#include <iterator>

#include "IO/Folders_y.h"
#include "IO/URLSyntax_y.h"
#include "XML/Filetype_y.h"
#include "XML/Frameworks_y.h"
#include "XML/MSXMLFactory_y.h"
#include "XML/Resolver_y.h"
#include "XMLCatalogSupport.h"
#include "XMLProcessor/XMLCatalogResolver_y.h"

namespace {
Ref<IyFiletype> Detect(const ::String& URL) {
  return CyFiletypeDetector::DetectInEncodedFull(Ref<IyURL>(New<CyURL>(URL)));
}

// Puts one catalog in force for the life of the object. Detect takes no catalog argument, so the
// object has to stay in scope across the Detect calls that rely on it.
struct TyUseCatalog {
  explicit TyUseCatalog(const ::String& URL) {
    // Dropping the current instance first keeps catalogs added earlier from answering beside this
    // one.
    SetXMLCatalogInstance(nullptr);
    XMLCatalogInstance()->AddCatalog(URL);
  }
  ~TyUseCatalog() { SetXMLCatalogInstance(nullptr); }
};
}  // namespace

TEST(DocumentKindsTest, AssociationsResolveThroughTheCatalogs) {
  TyCatalogFolder Dir;
  Dir.Write("local/r.dtd", "<!ELEMENT r EMPTY>", true);
  Dir.Write("local/n.rng",
            "<element name='r' ns='urn:n' xmlns='http://relaxng.org/ns/structure/1.0'><empty/></element>", true);
  Dir.Write("local/m.xsd", "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'/>", true);
  // The uri values are relative and the catalog lies beside the local folder, so local/r.dtd comes
  // back as $/local/r.dtd in the checks below.
  const ::String Catalog = Dir.Write("catalog.xml",
                                     "<public publicId='-//T//DTD R//EN' uri='local/r.dtd'/>\n"
                                     "<uri name='urn:n' uri='local/n.rng'/>\n"
                                     "<system systemId='http://remote/m.xsd' uri='local/m.xsd'/>");
  TyUseCatalog Use(Catalog);
  ASSERT_TRUE(ResolverCatalog());

  // A DOCTYPE's public identifier.
  Ref<IyFiletype> F =
      Detect(Dir.Write("a.xml", "<!DOCTYPE r PUBLIC '-//T//DTD R//EN' 'http://remote/r.dtd'><r/>", true));
  EXPECT_EQ(F->getIDSchema(), idsXMLFileDefinedByExternalDTD);
  EXPECT_EQ(F->getAsXML()->getDoctypeSystemID(), Dir.Expand("$/local/r.dtd"));
  // A namespace without a location, mapped to a Relax NG schema.
  F = Detect(Dir.Write("b.xml", "<r xmlns='urn:n'/>", true));
  // The document names no grammar at all: the uri entry for urn:n supplies n.rng, and the kind
  // follows from what that file is.
  EXPECT_EQ(F->getIDSchema(), idsXMLFileDefinedByRelaxNGSchemas);
  EXPECT_EQ(F->getAsXML()->getRootElementSchemaURL(), Dir.Expand("$/local/n.rng"));
  // The document names an XML Schema: a catalog's Relax NG answer for the
  // namespace is refused, the location itself is mapped.
  F = Detect(Dir.Write("c.xml",
                       "<r xmlns='urn:n' xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' "
                       "xsi:schemaLocation='urn:n http://remote/m.xsd'/>",
                       true));
  // The namespace is again urn:n, which gave n.rng for b.xml. Getting m.xsd here shows that the
  // system entry for the location decided.
  EXPECT_EQ(F->getIDSchema(), idsXMLFileDefinedByXMLSchemas);
  EXPECT_EQ(F->getAsXML()->getRootElementSchemaURL(), Dir.Expand("$/local/m.xsd"));
  // xml-model associations are resolved too.
  F = Detect(Dir.Write("d.xml",
                       "<?xml-model href='http://remote/m.xsd' schematypens='http://www.w3.org/2001/XMLSchema'?>"
                       "<x xmlns='urn:other'/>",
                       true));
  // No entry maps urn:other, so the schema can only come from the href of the processing
  // instruction.
  EXPECT_EQ(F->getAsXML()->getRootElementSchemaURL(), Dir.Expand("$/local/m.xsd"));
}

TEST(DocumentKindsTest, BuiltInSchemasLoadAndCompile) {
  // File names are appended directly, so this URL has to end with a slash.
  const ::String Frameworks = AppFrameworksURL(false);
  const Ref<IyMSXMLFactory> Factory = GetMSXMLFactories()->getCurrent();
  for (const char16_t* NS : {u"http://www.w3.org/2001/XMLSchema", u"http://purl.oclc.org/dsdl/schematron",
                             u"http://purl.oclc.org/dsdl/svrl", u"http://www.w3.org/ns/xproc"}) {
    ::String URL;
    bool RNC = false, RNG = false, XSD = false;
    ASSERT_TRUE(BuiltInNamespaceSchema(NS, URL, RNC, RNG, XSD));
    ASSERT_TRUE(XSD);
    // Each is an XML Schema document by its own footprint.
    EXPECT_EQ(Detect(URL)->getIDNamespace(), idnXMLSchema) << CharToUTF8Lenient(URL);
    Ref<IyXMLError> E;
    // A new cache for each schema makes it compile on its own, without help from or conflict with
    // one added before. E may be null, hence the test before its reason is printed.
    EXPECT_TRUE(
        Factory->AddXMLSchema(Factory->CreateXMLDOMSchemaCache(), NS, OpenXMLInputDataForURL(New<CyURL>(URL)), E))
        << CharToUTF8Lenient(URL) << " " << (E ? CharToUTF8Lenient(E->getReason()) : std::string());
  }
  for (const char16_t* File : {u"XSLT/xslt.xsd", u"XSLT/xslt20.xsd", u"XSLT/xslt30.xsd", u"Schematron/schematron.xsd",
                               u"XHTML/xhtml1-strict.xsd"}) {
    Ref<IyXMLError> E;
    const ::String URL = Frameworks + File;
    // This list gives files only, so the namespace to register each under is read from the
    // schema's own targetNamespace.
    const ::String NS = Detect(URL)->getAsXMLAsXMLSchema()->getTargetNamespaceURI();
    EXPECT_TRUE(
        Factory->AddXMLSchema(Factory->CreateXMLDOMSchemaCache(), NS, OpenXMLInputDataForURL(New<CyURL>(URL)), E))
        << CharToUTF8Lenient(URL) << " " << (E ? CharToUTF8Lenient(E->getReason()) : std::string());
  }
  // The Relax NG schemas, compiled by the reference engine.
  for (const char16_t* File : {u"RelaxNG/relaxng.rng", u"RelaxNG/annotations.rng"}) {
    const ::String URL = Frameworks + File;
    EXPECT_EQ(Detect(URL)->getIDNamespace(), idnRelaxNGSchema);
    const std::string Path = CharToUTF8Lenient(CyURLSyntax::ToPathSyntax(URL));
    std::ifstream In(Path, std::ios::binary);
    const std::string Text((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    // libxml2 keeps a pointer to this buffer instead of copying it, so Text must outlive the
    // parse. An unreadable file leaves Text empty; the context and the schema are then null and
    // the expectation below fails with the path.
    xmlRelaxNGParserCtxtPtr Context = xmlRelaxNGNewMemParserCtxt(Text.data(), int(Text.size()));
    xmlRelaxNGPtr Schema = xmlRelaxNGParse(Context);
    // EXPECT lets the run go on after a failure, so the context is still freed and the next file
    // is tried.
    EXPECT_NE(Schema, nullptr) << Path;
    if (Schema) xmlRelaxNGFree(Schema);
    xmlRelaxNGFreeParserCtxt(Context);
  }
  // The XSLT 3.0 schema names its XPath-bearing attributes' kinds.
  EXPECT_EQ(Detect(Frameworks + u"XSLT/xslt30.xsd")->getAsXML()->getError(), nullptr);
}
