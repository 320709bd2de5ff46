// The footprint of a document's opening part and the file type record the
// detector makes of it: kinds, vocabularies, versions and schemas of real
// opening parts, schema associations, errors of the opening part, hostile
// opening parts, the views and the record's names.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "IO/URL_y.h"
#include "System/Utf_y.h"
#include "Text/Encodings_y.h"
#include "Text/Streams_y.h"
#include "XML/Filetype_y.h"
#include "XML/Frameworks_y.h"
#include "XML/Resolver_y.h"
#include "XML/XMLFootprintErrors_y.h"
#include "XML/XSLTSchemas_y.h"

namespace {

Ref<IyFiletype> Detect(const std::string& Bytes, StringView URL = u"file:///work/doc.xml",
                       TyXMLFootprintOptionsType Options = foFull) {
  auto Source = New<CyRewindableInputSource>(New<CyURL>(URL), true, New<CyAnsiStringRewindableInputStream>(Bytes), u"");
  return CyFiletypeDetector::DetectInEncoded(Source, Options);
}

Ref<IyXMLFootprint> Footprint(const std::string& Bytes, StringView URL = u"file:///work/doc.xml",
                              TyXMLFootprintOptionsType Options = foFull) {
  return Detect(Bytes, URL, Options)->getAsXML();
}

std::string XMLFootprintU8(StringView S) { return CharToUTF8Lenient(S); }

std::string UTF16LE(const std::string& UTF8, bool WithBOM) {
  const String T = UTF8ToCharStrict(UTF8);
  std::string R = WithBOM ? std::string("\xFF\xFE") : std::string();
  for (Char C : T) R.push_back(char(C & 0xFF)), R.push_back(char(C >> 8));
  return R;
}

// A frameworks list for the length of a test.
struct TyFrameworks : CyObject, virtual IyFrameworksSource {
  std::vector<TyFrameworkRow> Rows;
  std::vector<TyFrameworkRow> getRows() override { return Rows; }
};
class TyScopedFrameworks {
 public:
  explicit TyScopedFrameworks(std::vector<TyFrameworkRow> Rows) : _Source(New<TyFrameworks>()) {
    _Source->Rows = std::move(Rows);
    SetFrameworksSource(_Source);
  }
  ~TyScopedFrameworks() { SetFrameworksSource(nullptr); }

 private:
  Ref<TyFrameworks> _Source;
};

// Catalogs that answer from a table, standing in for the registered ones.
struct TyTableCatalog : CyObject, virtual IyResolverCatalog {
  std::map<String, String> Doctypes, Schemas;
  std::atomic<int> SchemaQuestions{0};
  String ResolveDoctype(StringView, StringView SystemID) override {
    auto It = Doctypes.find(String(SystemID));
    return It == Doctypes.end() ? String() : It->second;
  }
  String ResolveSchema(StringView Namespace, StringView URL) override {
    ++SchemaQuestions;
    auto It = Schemas.find(String(URL.empty() ? Namespace : URL));
    return It == Schemas.end() ? String() : It->second;
  }
};
class TyScopedCatalog {
 public:
  TyScopedCatalog() : Catalog(New<TyTableCatalog>()), _Old(ResolverCatalog()) { SetResolverCatalog(Catalog); }
  ~TyScopedCatalog() { SetResolverCatalog(_Old); }
  Ref<TyTableCatalog> Catalog;

 private:
  Ref<IyResolverCatalog> _Old;
};

}  // namespace

TEST(XMLFootprintTest, KindVocabularyVersionOfRealOpeningParts) {
  struct {
    const char* Name;
    std::string Text;
    const char16_t* URL;
    TyFiletypeID ID;
    TyFiletypeIDNamespace NS;
    const char* Display;
    Integer Icon;
  } Cases[] = {
      {"XSD", "<?xml version='1.0'?>\n<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' version='1.1'/>",
       u"file:///w/a.xsd", idXML, idnXMLSchema, "XML Schema", 4},
      {"RNG", "<grammar xmlns='http://relaxng.org/ns/structure/1.0'><start><empty/></start></grammar>",
       u"file:///w/a.rng", idXML, idnRelaxNGSchema, "Relax NG Schema", 6},
      {"RNC", "default namespace = \"urn:x\"\nstart = element r { empty }", u"file:///w/a.rnc", idRelaxNCSchema,
       idnXMLFile, "Relax NC Schema", 8},
      {"DTD", "<!ELEMENT r EMPTY>", u"file:///w/a.dtd", idDTD, idnXMLFile, "DTD", 0},
      {"Schematron classic", "<sch:schema xmlns:sch='http://purl.oclc.org/dsdl/schematron' queryBinding='xslt2'/>",
       u"file:///w/a.sch", idXML, idnSchematronSchema, "Schematron", 7},
      {"Schematron 2025",
       "<schema xmlns='http://purl.oclc.org/dsdl/schematron' schematronEdition='2025' queryBinding='xslt3'/>",
       u"file:///w/b.sch", idXML, idnSchematronSchema, "Schematron 2025", 7},
      {"Schematron pattern root", "<pattern xmlns='http://purl.oclc.org/dsdl/schematron'/>", u"file:///w/c.sch", idXML,
       idnSchematronSchema, "Schematron 2025", 7},
      {"XSLT 1", "<xsl:stylesheet xmlns:xsl='http://www.w3.org/1999/XSL/Transform' version='1.0'/>", u"file:///w/a.xsl",
       idXML, idnXSLTStylesheet, "XSLT Stylesheet 1.0", 5},
      {"XSLT 2", "<?xml version='1.0'?><xsl:transform xmlns:xsl='http://www.w3.org/1999/XSL/Transform' version='2.0'/>",
       u"file:///w/b.xsl", idXML, idnXSLTStylesheet, "XSLT Stylesheet 2.0", 5},
      {"XSLT 3", "<xsl:package xmlns:xsl='http://www.w3.org/1999/XSL/Transform' version='3.0'/>", u"file:///w/c.xsl",
       idXML, idnXSLTStylesheet, "XSLT Stylesheet 3.0", 5},
      {"XSLT without version", "<xsl:stylesheet xmlns:xsl='http://www.w3.org/1999/XSL/Transform'/>", u"file:///w/d.xsl",
       idXML, idnXSLTStylesheet, "XSLT Stylesheet", 5},
      {"simplified stylesheet", "<doc xsl:version='2.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'/>",
       u"file:///w/s.xml", idXML, idnXSLTStylesheet, "XSLT Stylesheet", 5},
      {"XProc 3", "<p:declare-step xmlns:p='http://www.w3.org/ns/xproc' version='3.0'/>", u"file:///w/a.xpl", idXML,
       idnXProcScript, "XProc Script 3.0", 5},
      {"XProc 1", "<p:pipeline xmlns:p='http://www.w3.org/ns/xproc' version='1.0'/>", u"file:///w/b.xpl", idXML,
       idnXProcScript, "XProc Script 1.0", 5},
      {"XHTML with declaration",
       "<?xml version='1.0' encoding='UTF-8'?>\n<!DOCTYPE html PUBLIC '-//W3C//DTD XHTML 1.0 Strict//EN' "
       "'http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd'>\n<html xmlns='http://www.w3.org/1999/xhtml'/>",
       u"file:///w/a.xhtml", idXML, idnXMLFile, "XML File", 3},
      {"HTML", "<!DOCTYPE html>\n<html><head></head></html>", u"file:///w/index.html", idHTML, idnXMLFile,
       "HTML Document 5.2", 1},
      {"JSON", "{\"a\": [1, 2]}", u"file:///w/a.json", idJSON, idnXMLFile, "JSON Document", 2},
      {"text", "just some words\n", u"file:///w/a.txt", idText, idnXMLFile, "Text", 2},
      {"empty", "", u"file:///w/empty.xml", idText, idnXMLFile, "Text", 2},
      {"UTF-8 mark", "\xEF\xBB\xBF<r xmlns='urn:r'/>", u"file:///w/m.xml", idXML, idnXMLFile, "XML File", 3},
      {"UTF-16 mark",
       UTF16LE("<?xml version='1.0' encoding='UTF-16'?><xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'/>", true),
       u"file:///w/u.xsd", idXML, idnXMLSchema, "XML Schema", 4},
      // The HTML root and DOCTYPE name go by their ASCII letters in any case.
      {"HTML in mixed case", "<!DOCTYPE HtMl>\n<HTML><BODY/></HTML>", u"file:///w/old.htm", idHTML, idnXMLFile,
       "HTML Document 5.2", 1},
      {"four letters, not HTML", "<htmx/>", u"file:///w/a.xml", idXML, idnXMLFile, "XML File", 3},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    const Ref<IyFiletype> F = Detect(C.Text, C.URL);
    EXPECT_EQ(F->getID(), C.ID);
    EXPECT_EQ(F->getIDNamespace(), C.NS);
    EXPECT_EQ(XMLFootprintU8(F->getDisplayNameShort()), C.Display);
    EXPECT_EQ(F->getImageIndex(), C.Icon);
    EXPECT_FALSE(F->getAsXML()->getError()) << XMLFootprintU8(F->getAsXML()->getError()->getReason());
  }
  // The marks and the encodings travel with the kind.
  const Ref<IyFiletype> U16 = Detect(Cases[20].Text, u"file:///w/u.xsd");
  EXPECT_TRUE(U16->getBOM());
  EXPECT_EQ(U16->getBOMBytes(), std::string("\xFF\xFE"));
  EXPECT_TRUE(Detect(Cases[19].Text, u"file:///w/m.xml")->getBOM());
  const Ref<IyXMLFootprint> XHTML = Detect(Cases[14].Text, u"file:///w/a.xhtml")->getAsXML();
  EXPECT_EQ(XHTML->getDoctypePresent(), ExternalDTD);
  EXPECT_EQ(XHTML->getDoctypePublicID(), u"-//W3C//DTD XHTML 1.0 Strict//EN");
  EXPECT_EQ(XHTML->getRootElementSchemaURL(), u"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd");
  EXPECT_EQ(XHTML->getXMLEncoding(), u"UTF-8");
  EXPECT_EQ(XHTML->getDefaultNamespaceURI(), u"http://www.w3.org/1999/xhtml");
}

TEST(XMLFootprintTest, SchemaAssociationsOfADocument) {
  // xsi:schemaLocation for the root namespace wins over an external DTD.
  Ref<IyFiletype> F = Detect(
      "<!DOCTYPE r SYSTEM 'r.dtd'>\n<r xmlns='urn:r' xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'\n"
      "   xsi:schemaLocation='urn:r r.xsd  urn:o sub/o.xsd'/>");
  EXPECT_EQ(F->getIDSchema(), idsXMLFileDefinedByXMLSchemas);
  EXPECT_EQ(F->getAsXML()->getXMLSchemas()->getSchemaURLByNamespaceURI(u"urn:o"), u"file:///work/sub/o.xsd");
  // A document with an external DTD takes the DTD's system identifier.
  EXPECT_EQ(F->getAsXML()->getRootElementSchemaURL(), u"file:///work/r.dtd");
  Ref<IyLocation> At = F->getAsXML()->getXMLSchemas()->getLocationByNamespaceURI(u"urn:r");
  ASSERT_TRUE(At);
  EXPECT_EQ(At->getLine(), 3);

  F = Detect("<r xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' xsi:noNamespaceSchemaLocation='r.xsd'/>");
  EXPECT_EQ(F->getIDSchema(), idsXMLFileDefinedByXMLSchemas);
  EXPECT_EQ(F->getAsXML()->getRootElementSchemaURL(), u"file:///work/r.xsd");
  EXPECT_EQ(XMLFootprintU8(F->getDisplayNameLong(u"defined by")), "XML File defined by XML Schema \"r.xsd\"");

  F = Detect("<!DOCTYPE r SYSTEM 'doc.dtd'><r/>");
  EXPECT_EQ(F->getIDSchema(), idsXMLFileDefinedByExternalDTD);
  EXPECT_EQ(XMLFootprintU8(F->getDisplayNameLong(u"defined by")), "XML File defined by DTD \"doc.dtd\"");
  F = Detect("<!DOCTYPE r PUBLIC '-//X//DTD R//EN' 'doc.dtd' [<!ENTITY e 'x'>]><r/>");
  EXPECT_EQ(F->getIDSchema(), idsXMLFileDefinedByExternalDTD);
  EXPECT_EQ(F->getAsXML()->getDoctypePublicID(), u"-//X//DTD R//EN");
  F = Detect("<!DOCTYPE r SYSTEM 'doc.dtd' [<!ELEMENT r EMPTY>]><r/>");
  EXPECT_EQ(F->getAsXML()->getDoctypePresent(), ExternalDTD);
  F = Detect("<!DOCTYPE r [<!ELEMENT r EMPTY>]><r/>");
  EXPECT_EQ(F->getIDSchema(), idsXMLFileDefinedByInternalDTD);
  EXPECT_EQ(F->getAsXML()->getDoctypeSystemID(), u"file:///work/doc.xml");
  EXPECT_EQ(XMLFootprintU8(F->getDisplayNameLong(u"defined by")), "XML File defined by internal DTD");

  // An xml-model XML Schema moves into the root namespace's map and leaves
  // the association list; a Schematron one stays and names no schema kind.
  F = Detect(
      "<?xml-model href='m.xsd' schematypens='http://www.w3.org/2001/XMLSchema'?>\n"
      "<?xml-model href='m.sch' schematypens='http://purl.oclc.org/dsdl/schematron'?>\n<r xmlns='urn:m'/>");
  EXPECT_EQ(F->getIDSchema(), idsXMLFileDefinedByXMLSchemas);
  EXPECT_EQ(F->getAsXML()->getRootElementSchemaURL(), u"file:///work/m.xsd");
  EXPECT_EQ(F->getAsXML()->getXMLModels()->getXMLSchemas()->getCount(), 0);
  ASSERT_EQ(F->getAsXML()->getXMLModels()->getSchematronSchemas()->getCount(), 1);
  EXPECT_EQ(F->getAsXML()->getXMLModels()->getSchematronSchemas()->getSchemaURLs(0), u"file:///work/m.sch");
  F = Detect("<?xml-model href='only.sch' schematypens='http://purl.oclc.org/dsdl/schematron'?><r xmlns='urn:s'/>");
  EXPECT_EQ(F->getIDSchema(), idsXMLFileWithoutSchema);
  // A compact schema named with the Relax NG namespace enters both lists;
  // the compact map is asked first.
  F = Detect(
      "<?xml-model href='c.rnc' type='application/relax-ng-compact-syntax' "
      "schematypens='http://relaxng.org/ns/structure/1.0'?><r/>");
  EXPECT_EQ(F->getIDSchema(), idsXMLFileDefinedByRelaxNCSchemas);
  EXPECT_EQ(F->getAsXML()->getXMLModels()->getRelaxNGSchemas()->getCount(), 1);
  // The two instructions of other editors.
  F = Detect("<?oxygen RNGSchema='o.rng' type='xml'?>\n<?carvinet schematron = \"c.sch\"?><r/>");
  EXPECT_EQ(F->getIDSchema(), idsXMLFileDefinedByRelaxNGSchemas);
  EXPECT_EQ(F->getAsXML()->getRootElementSchemaURL(), u"file:///work/o.rng");
  EXPECT_EQ(F->getAsXML()->getXMLModels()->getSchematronSchemas()->getSchemaURLs(0), u"file:///work/c.sch");
  // A pseudo-attribute without a value keeps an empty value and the others
  // stay read, also after a value's closing quote without a blank.
  F = Detect("<?carvinet schematron='c.sch' junk?><r/>");
  EXPECT_EQ(F->getAsXML()->getXMLModels()->getSchematronSchemas()->getSchemaURLs(0), u"file:///work/c.sch");
  F = Detect("<?carvinet junk schema='g.rng'flag schematron=\"c.sch\"?><r/>");
  EXPECT_EQ(F->getAsXML()->getRootElementSchemaURL(), u"file:///work/g.rng");
  EXPECT_EQ(F->getAsXML()->getXMLModels()->getSchematronSchemas()->getSchemaURLs(0), u"file:///work/c.sch");
  // The same in an xml-model instruction.
  F = Detect("<?xml-model href='m.rng' junk schematypens='http://relaxng.org/ns/structure/1.0' flag?><r/>");
  EXPECT_EQ(F->getIDSchema(), idsXMLFileDefinedByRelaxNGSchemas);
  EXPECT_EQ(F->getAsXML()->getRootElementSchemaURL(), u"file:///work/m.rng");
  // Malformed text still drops them all: a "=" without a quoted value.
  F = Detect("<?carvinet schematron='c.sch' schema=g.rng?><r/>");
  EXPECT_EQ(F->getAsXML()->getXMLModels()->getSchematronSchemas()->getCount(), 0);
  // Two style sheets: the second wins.
  F = Detect("<?xml-stylesheet href='a.xsl'?><?xml-stylesheet type='text/xsl' href='b.xsl'?><r/>");
  EXPECT_EQ(F->getAsXML()->getXMLStylesheet(), u"file:///work/b.xsl");
  EXPECT_EQ(F->getAsXML()->getXMLStylesheetLocation()->getLinepos(), 71);
}

TEST(XMLFootprintTest, FrameworksAndCatalogsNameSchemas) {
  TyScopedFrameworks Frameworks({{EncodeFrameworkKey(u"urn:f", u"", u""), u"4", u"file:///fw/f.xsd"},
                                 {EncodeFrameworkKey(u"urn:f", u"2", u"r"), u"6", u"file:///fw/f2.rng"},
                                 {EncodeFrameworkKey(u"", u"", u"lonely"), u"-1", u"file:///fw/l.any"}});
  Ref<IyFiletype> F = Detect("<r xmlns='urn:f' version='1'/>");
  EXPECT_EQ(F->getIDSchema(), idsXMLFileDefinedByXMLSchemas);
  EXPECT_EQ(F->getAsXML()->getRootElementSchemaURL(), u"file:///fw/f.xsd");
  F = Detect("<r xmlns='urn:f' version='2'/>");
  EXPECT_EQ(F->getIDSchema(), idsXMLFileDefinedByRelaxNGSchemas);
  EXPECT_EQ(F->getAsXML()->getRootElementSchemaURL(), u"file:///fw/f2.rng");
  // A row of kind -1 gives its URL with no kind: no map takes it.
  F = Detect("<lonely/>");
  EXPECT_EQ(F->getIDSchema(), idsXMLFileWithoutSchema);
  // Namespaces declared on the root get their schemas too.
  F = Detect("<x xmlns='urn:none' xmlns:f='urn:f'/>");
  EXPECT_EQ(F->getAsXML()->getXMLSchemas()->getSchemaURLByNamespaceURI(u"urn:f"), u"file:///fw/f.xsd");
  // A settings document gets the program's schema of its name.
  F = Detect("<preferences xmlns='http://tavrix.invalid/settings/Preferences'/>");
  EXPECT_NE(F->getAsXML()->getRootElementSchemaURL().find(u"/Settings/Preferences.xsd"), String::npos);

  // Catalogs map a DOCTYPE and a schema location.
  TyScopedCatalog Catalogs;
  Catalogs.Catalog->Doctypes[u"http://x/r.dtd"] = u"file:///local/r.dtd";
  Catalogs.Catalog->Schemas[u"file:///work/m.sch"] = u"file:///local/m.sch";
  F = Detect("<!DOCTYPE r SYSTEM 'http://x/r.dtd'><r/>");
  EXPECT_EQ(F->getAsXML()->getDoctypeSystemID(), u"file:///local/r.dtd");
  EXPECT_EQ(F->getAsXML()->getDoctypeSystemIDLiteral(), u"http://x/r.dtd");
  F = Detect("<?xml-model href='m.sch' schematypens='http://purl.oclc.org/dsdl/schematron'?><r/>");
  EXPECT_EQ(F->getAsXML()->getXMLModels()->getSchematronSchemas()->getSchemaURLs(0), u"file:///local/m.sch");
}

TEST(XMLFootprintTest, ErrorsOfTheOpeningPart) {
  struct {
    const char* Text;
    const char* Reason;
    const char* ID;
    Integer Line, Linepos;
  } Cases[] = {
      {"<!DOCTYPE r>\n<r/>", "The system identifier is missing.", "", 1, 1},
      {"<!DOCTYPE r PUBLIC '-//X//EN'><r/>", "The system identifier is missing.", "", 1, 1},
      {"<r xmlns:xsi='urn:wrong'/>", "The attribute value for \"xmlns:xsi\" is invalid.", "TVX013", 1, 15},
      {"<r xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' xsi:schemaLocatoin='a b'/>",
       "The attribute name \"xsi:schemaLocatoin\" is invalid.", "TVX016", 1, 58},
      {"<r xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' xsi:schemaLocation='urn:a a.xsd urn:b'/>",
       "The attribute value for \"schemaLocation\" is invalid.", "TVX013", 1, 78},
      {"<r xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' xsi:noNamespaceSchemaLocation='a.xsd b.xsd'/>",
       "The attribute value for \"noNamespaceSchemaLocation\" is invalid.", "TVX013", 1, 89},
      {"<?xml-model schematypens='http://relaxng.org/ns/structure/1.0'?><r/>", "The attribute \"href\" is missing.", "",
       1, 3},
      {"<?xml-model href='a.xsd' schematypens='urn:unknown'?><r/>",
       "The attribute value for \"schematypens\" is invalid.", "TVX013", 1, 40},
      {"<?xml-model href='  ' schematypens='http://www.w3.org/2001/XMLSchema'?><r/>",
       "The attribute value for \"href\" is invalid.", "TVX013", 1, 19},
      {"<?oxygen type='compact'?><r/>", "The attribute \"RNGSchema\" is missing.", "", 1, 3},
      {"<?carvinet schema=''?><r/>", "The attribute value for \"schema\" is invalid.", "TVX013", 1, 19},
      // A name without a value: its empty value, at the name.
      {"<?carvinet schema?><r/>", "The attribute value for \"schema\" is invalid.", "TVX013", 1, 12},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Text);
    const Ref<IyXMLFootprint> F = Footprint(C.Text);
    ASSERT_TRUE(F->getError());
    EXPECT_EQ(XMLFootprintU8(F->getError()->getReason()), C.Reason);
    EXPECT_EQ(XMLFootprintU8(F->getError()->getReasonID()), C.ID);
    EXPECT_EQ(F->getError()->getReasonDoc().empty(), *C.ID == 0);
    if (*C.ID) {
      EXPECT_EQ(F->getError()->getReasonDoc(), XMLFootprintException::HelpPage());
    }
    EXPECT_EQ(F->getError()->getSeverity(), errError);
    EXPECT_EQ(F->getError()->getLocation()->getURL(), u"file:///work/doc.xml");
    EXPECT_EQ(F->getError()->getLocation()->getLine(), C.Line);
    EXPECT_EQ(F->getError()->getLocation()->getLinepos(), C.Linepos);
    // A fault of the content leaves no schema behind.
    EXPECT_EQ(F->getXMLSchemas()->getCount(), 0);
    EXPECT_EQ(F->getDoctypePresent(), NoDTD);
    EXPECT_EQ(F->getRootElementLocalName(), u"");
  }
  // The name html needs no system identifier, in any case.
  for (const char* Text : {"<!DOCTYPE html><html/>", "<!DOCTYPE HTML PUBLIC '-//W3C//DTD HTML 4.01//EN'><html/>"}) {
    const Ref<IyXMLFootprint> F = Footprint(Text);
    EXPECT_FALSE(F->getError()) << Text;
    EXPECT_EQ(XMLFootprintU8(F->getDoctypeName()).size(), 4u);
  }
}

TEST(XMLFootprintTest, MarkupTheWalkDoesNotUnderstandIsAnErrorThatKeepsWhatWasRead) {
  struct {
    std::string Text;
    const char* Reason;
  } Cases[] = {
      {"<?xml version='1.0' encoding='UTF-8'?><!DOCTYPE r FOO 'x'><r/>",
       "The document type declaration is not understood."},
      {"<?xml version='1.0' encoding='UTF-8'?></r><r/>", "The markup before the root element is not understood."},
  };
  for (const auto& C : Cases) {
    const Ref<IyXMLFootprint> F = Footprint(C.Text);
    ASSERT_TRUE(F->getError()) << C.Text;
    EXPECT_EQ(XMLFootprintU8(F->getError()->getReason()), C.Reason);
    // The declaration read before the fault stays; no schema is claimed and
    // no view is filled.
    EXPECT_EQ(F->getXMLEncoding(), u"UTF-8");
    EXPECT_EQ(F->getRootElementSchemaURL(), u"");
    EXPECT_EQ(F->getRootElementLocalName(), u"");
  }
  // Two ignored shapes go on to the root element.
  EXPECT_FALSE(Footprint("<!DOCTYPE r PUBLIC 'p' w><r/>")->getError());
  EXPECT_EQ(Footprint("<!DOCTYPE r SYSTEM 's' w><r/>")->getRootElementLocalName(), u"r");
}

TEST(XMLFootprintTest, HostileOpeningPartsGiveAnErrorWithinTheLimit) {
  // An internal subset of megabytes, a start tag of 100,000 attributes.
  std::string Subset = "<!DOCTYPE r [";
  while (Subset.size() < 3000000) Subset += "<!ENTITY e" + std::to_string(Subset.size()) + " 'some text'>\n";
  Subset += "]><r/>";
  std::string Attributes = "<r";
  for (int I = 0; I < 100000; ++I) Attributes += " a" + std::to_string(I) + "='v'";
  Attributes += "/>";
  for (const std::string* Text : {&Subset, &Attributes}) {
    const Ref<IyXMLFootprint> F = Footprint(*Text);
    ASSERT_TRUE(F->getError());
    EXPECT_NE(F->getError()->getReason().find(u"1000000"), String::npos);
    EXPECT_EQ(F->getRootElementLocalName(), u"");
  }
  // Broken pseudo-attributes of an xml-model instruction.
  for (const char* Text :
       {"<?xml-model href='a.xsd schematypens=?><r/>", "<?xml-model href='a.xsd' schematypens?><r/>"}) {
    const Ref<IyXMLFootprint> Broken = Footprint(Text);
    EXPECT_TRUE(Broken->getError()) << Text;
    EXPECT_EQ(Broken->getXMLModels()->getXMLSchemas()->getCount(), 0);
  }
  // A root element beyond the root-only limit is not seen, and that is said.
  std::string Late = "<!--" + std::string(120000, 'x') + "-->\n<r xmlns='urn:late'/>";
  EXPECT_TRUE(Footprint(Late, u"file:///work/doc.xml", foRootOnly)->getError());
  EXPECT_EQ(Footprint(Late)->getRootElementNamespaceURI(), u"urn:late");
}

// A stylesheet whose includes run past the short head that is read first:
// every include is seen, none at the seam goes missing.
TEST(XMLFootprintTest, IncludesAcrossTheShortHeadAreAllSeen) {
  // Padding of the first line moves the seam through every place of a line.
  for (size_t Pad = 0; Pad < 40; ++Pad) {
    std::string XSLT = "<xsl:stylesheet xmlns:xsl='http://www.w3.org/1999/XSL/Transform' version='1.0'" +
                       std::string(Pad, ' ') + ">\n";
    for (int I = 0; I < 400; ++I) XSLT += " <xsl:include href='m" + std::to_string(I) + ".xsl'/>\n";
    XSLT += "</xsl:stylesheet>";
    const Ref<IyXMLFootprintAsXSLTStylesheet> V = Footprint(XSLT, u"file:///w/a.xsl")->getAsXSLTStylesheet();
    EXPECT_EQ(V->getIncludeHRefs()->getCount(), 400) << "padding " << Pad;
  }
}

// A schema's kind is decided without walking its includes: the walk (and
// the catalog questions it asks) waits until a getter asks, once, from any
// thread, and works after the footprint is gone. A text too long to keep is
// walked at once.
TEST(XMLFootprintTest, IncludesAreReadWhenFirstAskedFor) {
  TyScopedCatalog Catalogs;
  Catalogs.Catalog->Schemas[u"file:///w/i3.xsd"] = u"file:///local/i3.xsd";
  auto Schema = [](size_t Padding) {
    std::string XSD = "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' version='1'>\n";
    for (int I = 0; I < 5; ++I) XSD += "<xs:include schemaLocation='i" + std::to_string(I) + ".xsd'/>\n";
    XSD += "<!--" + std::string(Padding, 'x') + "-->\n<xs:import namespace='urn:o' schemaLocation='o.xsd'/>";
    return XSD + "</xs:schema>";
  };
  Ref<IyXMLFootprintAsXMLSchema> View;
  {
    const Ref<IyFiletype> F = Detect(Schema(10), u"file:///w/a.xsd");
    EXPECT_EQ(F->getIDNamespace(), idnXMLSchema);
    EXPECT_EQ(F->getAsXMLAsXMLSchema()->getVersion(), u"1");
    View = F->getAsXMLAsXMLSchema();
  }
  EXPECT_EQ(Catalogs.Catalog->SchemaQuestions, 0);
  std::vector<std::thread> Readers;
  std::atomic<int> Seen{0};
  for (int T = 0; T < 4; ++T) Readers.emplace_back([&] { Seen += View->getIncludeSchemaLocations()->getCount(); });
  for (std::thread& T : Readers) T.join();
  EXPECT_EQ(Seen, 20);
  const int Asked = Catalogs.Catalog->SchemaQuestions;
  EXPECT_GT(Asked, 0);
  EXPECT_EQ(View->getImportSchemaLocations()->getValuesByID(u"urn:o"), u"file:///w/o.xsd");
  EXPECT_TRUE(View->getIncludeSchemaLocations()->Find(u"file:///local/i3.xsd"));
  EXPECT_EQ(Catalogs.Catalog->SchemaQuestions, Asked);  // walked once

  // Past the kept length the walk is done while detecting; same result.
  const Ref<IyFiletype> Long = Detect(Schema(100000), u"file:///w/b.xsd");
  EXPECT_GT(Catalogs.Catalog->SchemaQuestions, Asked);
  EXPECT_EQ(Long->getAsXMLAsXMLSchema()->getIncludeSchemaLocations()->getCount(), 5);
  EXPECT_EQ(Long->getAsXMLAsXMLSchema()->getImportSchemaLocations()->getValuesByID(u"urn:o"), u"file:///w/o.xsd");

  // A schema root that carries an XSLT version: the schema view reads the
  // rest in full mode and the stylesheet view is left empty; in root-only
  // mode the stylesheet view reads it.
  const std::string Both =
      "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'"
      " xsl:version='2.0'><xsl:include href='s.xsl'/><xs:include schemaLocation='i.xsd'/></xs:schema>";
  for (auto [Options, Sheets, Schemas] : {std::tuple{foFull, 0, 1}, {foRootOnly, 1, 0}}) {
    const Ref<IyXMLFootprint> F = Footprint(Both, u"file:///w/c.xsd", Options);
    EXPECT_EQ(F->getAsXSLTStylesheet()->getIncludeHRefs()->getCount(), Sheets) << int(Options);
    EXPECT_EQ(F->getAsXMLSchema()->getIncludeSchemaLocations()->getCount(), Schemas) << int(Options);
  }
}

TEST(XMLFootprintTest, ViewsByDocumentKind) {
  const std::string XSLT =
      "<xsl:stylesheet xmlns:xsl='http://www.w3.org/1999/XSL/Transform' version='3.0' "
      "xpath-default-namespace='urn:d'>\n"
      " <xsl:import href='i.xsl'/><xsl:include href='sub/j.xsl'/><xsl:include href=''/>\n"
      " <xsl:output method='html' html-version='5'/><xsl:output method='xml' doctype-system='s.dtd'/>\n"
      " <xsl:template match='/'/>\n <xsl:include href='late.xsl'/>\n</xsl:stylesheet>";
  for (TyXMLFootprintOptionsType O : {foFull, foRootOnly}) {
    const Ref<IyXMLFootprintAsXSLTStylesheet> V = Footprint(XSLT, u"file:///w/a.xsl", O)->getAsXSLTStylesheet();
    EXPECT_EQ(V->getVersion(), u"3.0");
    EXPECT_EQ(V->getXPathDefaultNamespaceURI(), u"urn:d");
    EXPECT_EQ(V->getXMLPrefixMappingsWithXPathDefaultNamespace()->getNamespaceURIByPrefix(u""), u"urn:d");
    EXPECT_EQ(XMLFootprintU8(V->getImportHRefs()->getText(u",")), "file:///w/i.xsl,");
    EXPECT_EQ(XMLFootprintU8(V->getIncludeHRefs()->getText(u",")), "file:///w/sub/j.xsl,");
    EXPECT_EQ(V->getOutputMethod(), u"xml");
    EXPECT_EQ(V->getOutputHTMLVersion(), u"5");
    EXPECT_EQ(V->getOutputDoctypeSystem(), u"s.dtd");
    EXPECT_FALSE(V->getTemplateClarkNamesStatic());
  }
  const std::string XSD =
      "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' xmlns:vc='http://www.w3.org/2007/XMLSchema-versioning'"
      " vc:minVersion='1.1' targetNamespace=' urn:a\r\n  b ' version='2'>\n"
      "<xs:import schemaLocation='n1.xsd'/><xs:import schemaLocation='n2.xsd'/>"
      "<xs:import namespace='urn:o' schemaLocation='o.xsd'/><xs:include schemaLocation='i.xsd'/>"
      "<xs:redefine schemaLocation='r.xsd'/></xs:schema>";
  Ref<IyXMLFootprintAsXMLSchema> S = Footprint(XSD, u"file:///w/a.xsd")->getAsXMLSchema();
  EXPECT_DOUBLE_EQ(S->getMinVersion(), 1.1);
  EXPECT_EQ(S->getTargetNamespaceURI(), u"urn:a b");
  EXPECT_EQ(S->getVersion(), u"2");
  EXPECT_EQ(S->getImportSchemaLocations()->getValuesByID(u""), u"file:///w/n2.xsd");
  EXPECT_EQ(S->getImportSchemaLocations()->getValuesByID(u"urn:o"), u"file:///w/o.xsd");
  EXPECT_EQ(XMLFootprintU8(S->getIncludeSchemaLocations()->getText(u",")), "file:///w/i.xsd,");
  EXPECT_EQ(XMLFootprintU8(S->getRedefineSchemaLocations()->getText(u",")), "file:///w/r.xsd,");
  S = Footprint(
          "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' xmlns:vc='http://www.w3.org/2007/"
          "XMLSchema-versioning' vc:minVersion='one'/>",
          u"file:///w/b.xsd")
          ->getAsXMLSchema();
  EXPECT_DOUBLE_EQ(S->getMinVersion(), 1.0);

  const std::string RNG =
      "<grammar xmlns='http://relaxng.org/ns/structure/1.0' ns='urn:g'><include href='i.rng'/>"
      "<start><externalRef href='e.rng'/></start></grammar>";
  Ref<IyXMLFootprintAsRelaxNGSchema> G = Footprint(RNG, u"file:///w/a.rng", foRootOnly)->getAsRelaxNGSchema();
  EXPECT_EQ(G->getNS(), u"urn:g");
  EXPECT_EQ(G->getIncludeHRefs()->getCount(), 0);
  G = Footprint(RNG, u"file:///w/a.rng")->getAsRelaxNGSchema();
  EXPECT_EQ(XMLFootprintU8(G->getIncludeHRefs()->getText(u",")), "file:///w/i.rng,");
  EXPECT_EQ(XMLFootprintU8(G->getExternalRefHRefs()->getText(u",")), "file:///w/e.rng,");
  // A schema past the kept length is read while detecting: one whose
  // words "include" and "externalRef" stand only in text has nothing to
  // find, a prefixed or plain element of either name is found.
  const std::string Padding = "<!--" + std::string(70000, 'x') + "-->";
  for (auto [Body, Includes, ExternalRefs] :
       {std::tuple{"<a:documentation>It may include an externalRef.</a:documentation>", "", ""},
        {"<a:documentation>include</a:documentation><rng:include href='p.rng'/>", "file:///w/p.rng,", ""},
        {"<start><externalRef href='e.rng'/></start>", "", "file:///w/e.rng,"}}) {
    const std::string Long =
        "<rng:grammar xmlns:rng='http://relaxng.org/ns/structure/1.0' xmlns='"
        "http://relaxng.org/ns/structure/1.0' xmlns:a='urn:a'>" +
        Padding + Body + "</rng:grammar>";
    G = Footprint(Long, u"file:///w/l.rng")->getAsRelaxNGSchema();
    EXPECT_EQ(XMLFootprintU8(G->getIncludeHRefs()->getText(u",")), Includes) << Body;
    EXPECT_EQ(XMLFootprintU8(G->getExternalRefHRefs()->getText(u",")), ExternalRefs) << Body;
  }

  Ref<IyXMLFootprintAsSchematronSchema> Sch =
      Footprint(
          "<schema xmlns='http://purl.oclc.org/dsdl/schematron' abstract=' true ' queryBinding='xslt3'>"
          "<let name='v' value='1'/><include href='inc.sch'/></schema>",
          u"file:///w/a.sch")
          ->getAsSchematronSchema();
  EXPECT_TRUE(Sch->getAbstract());
  EXPECT_EQ(Sch->getQueryBinding(), u"xslt3");
  EXPECT_EQ(XMLFootprintU8(Sch->getVariableNames()->getText(u",")), "v,");
  EXPECT_EQ(XMLFootprintU8(Sch->getIncludeHRefs()->getText(u",")), "file:///w/inc.sch,");

  for (auto [Text, Version, Forced] : {std::tuple{"", "", "1.0"},
                                       {" version='1.0'", "1.0", "1.0"},
                                       {" version='3.0'", "3.0", "3.0"},
                                       {" version='3.1'", "3.1", "1.0"}}) {
    Ref<IyXMLFootprintAsXProcScript> P =
        Footprint(std::string("<p:declare-step xmlns:p='http://www.w3.org/ns/xproc'") + Text +
                      "><p:import href='lib.xpl'/><p:variable name='x'/></p:declare-step>",
                  u"file:///w/a.xpl")
            ->getAsXProcScript();
    EXPECT_EQ(XMLFootprintU8(P->getVersion()), Version);
    EXPECT_EQ(XMLFootprintU8(P->getVersionForced()), Forced);
    EXPECT_EQ(XMLFootprintU8(P->getImportHRefs()->getText(u",")), "file:///w/lib.xpl,");
  }
  // A document of another kind has only the empty views.
  const Ref<IyXMLFootprint> Plain = Footprint("<r/>");
  EXPECT_EQ(Plain->getAsXSLTStylesheet()->getVersion(), u"");
  EXPECT_EQ(Plain->getAsXMLSchema()->getImportSchemaLocations()->getCount(), 0);
}

TEST(XMLFootprintTest, RecordNamesAndMIME) {
  const Ref<IyFiletype> HTML = Detect("<html><body/></html>", u"file:///w/index.html");
  EXPECT_EQ(XMLFootprintU8(HTML->getLongDisplayName__NEW__()), "HTML Document 5.2 \"index.html\"");
  EXPECT_EQ(HTML->getDisplayNameNew(), HTML->getLongDisplayName__NEW__());
  // By extension when the URL names a type, by kind otherwise.
  EXPECT_EQ(Detect("default namespace = 'x'", u"file:///w/a.rnc")->getMIME(), u"application/relax-ng-compact-syntax");
  EXPECT_EQ(Detect("<!ELEMENT r EMPTY>", u"file:///w/a.mod")->getMIME(), u"application/xml-dtd");
  EXPECT_EQ(Detect("<!ELEMENT r EMPTY>", u"file:///w/a.mod")->getID(), idDTD);
  EXPECT_EQ(Detect("<r/>", u"file:///w/a.unknownext")->getMIME(), u"text/xml");
  EXPECT_EQ(Detect("<!DOCTYPE r PUBLIC '-//P//EN' ''><r/>")->getAsXML()->getError() != nullptr, true);
  const Ref<IyFiletype> Binary = CyFiletypeDetector::Binary(New<CyURL>(u"file:///w/a.png"));
  EXPECT_EQ(Binary->getID(), idBinary);
  EXPECT_EQ(Binary->getImageIndex(), 2);
  EXPECT_EQ(Binary->getBOMBytes(), "");
  // A record without a mark gives no mark bytes, even for UTF-16.
  EXPECT_EQ(New<CyFiletype>(New<CyURL>(u"file:///w/a.xml"), true, idXML, false, UTF16LEEncoding())->getBOMBytes(), "");
  const Ref<IyFiletype> Empty = CyFiletypeDetector::Default(nullptr);
  EXPECT_FALSE(Empty->getURLIsReal());
  EXPECT_EQ(CyFiletypeDetector::Default(New<CyURL>(u"file:///w/new.json"))->getID(), idJSON);
  EXPECT_FALSE(Empty->getIsStatic());
  Empty->setIsStatic(true);
  EXPECT_TRUE(Empty->getIsStatic());
}

TEST(XMLFootprintTest, EditorTextIsReadAsUTF16) {
  const std::string Text =
      UTF16LE("<?xml version='1.0'?>\n\n<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'/>", false);
  auto Source = New<CyRewindableInputSource>(New<CyURL>(u"file:///w/e.xsd"), true,
                                             New<CyAnsiStringRewindableInputStream>(Text), u"");
  const Ref<IyFiletype> After = New<CyFiletype>(New<CyURL>(u"file:///w/e.xsd"), true, idXML, true, UTF8Encoding());
  const Ref<IyFiletype> F = CyFiletypeDetector::DetectInUTF16LE(Source, TyFiletypeDetectorOptionsType{}, foFull, After);
  EXPECT_EQ(F->getIDNamespace(), idnXMLSchema);
  EXPECT_TRUE(F->getBOM());
  EXPECT_EQ(F->getDataStartsAtLine(), 1);
  EXPECT_EQ(F->getAsXML()->getRootElementLine(), 3);
}

// The start-up registers the result vocabulary of XSLT: with the editor
// option "add output namespace" an HTML-writing stylesheet's unprefixed
// result elements are XHTML, with the schema of its HTML version; without
// the option nothing is added.
TEST(XMLFootprintTest, TheOutputNamespaceOptionAddsTheResultVocabulary) {
  const std::string XSLT =
      "<xsl:stylesheet xmlns:xsl='http://www.w3.org/1999/XSL/Transform' version='2.0'>"
      "<xsl:output method='html' html-version='5'/></xsl:stylesheet>";
  auto Footprinted = [&](bool AddOutput) {
    const String Text = UTF8ToCharStrict(XSLT);
    std::string Bytes;
    for (Char C : Text) Bytes.push_back(char(C & 0xFF)), Bytes.push_back(char(C >> 8));
    auto Source = New<CyRewindableInputSource>(New<CyURL>(u"file:///w/o.xsl"), true,
                                               New<CyAnsiStringRewindableInputStream>(Bytes), u"");
    TyFiletypeDetectorOptionsType Options;
    Options.AddXSLTOutputNamespace = AddOutput;
    const Ref<IyFiletype> After = New<CyFiletype>(New<CyURL>(u"file:///w/o.xsl"), true, idXML, false, UTF8Encoding());
    return CyFiletypeDetector::DetectInUTF16LE(Source, Options, foFull, After)->getAsXML();
  };
  const Ref<IyXMLFootprint> With = Footprinted(true);
  EXPECT_EQ(With->getXMLPrefixMappings()->getNamespaceURIByPrefix(u""), XHTMLNamespaceURI);
  EXPECT_EQ(With->getXMLSchemas()->getSchemaURLByNamespaceURI(XHTMLNamespaceURI), XSLTHTML5SchemaURL);
  const Ref<IyXMLFootprint> Without = Footprinted(false);
  EXPECT_EQ(Without->getXMLPrefixMappings()->getNamespaceURIByPrefix(u""), u"");
  EXPECT_EQ(Without->getXMLSchemas()->getSchemaURLByNamespaceURI(XHTMLNamespaceURI), u"");
}

TEST(XMLFootprintTest, UTF8HeadIsDecodedAcrossBlocksAndEndsAtUndecodableBytes) {
  // A character of two, three and four bytes cut by the 16 KB blocks the
  // head is read in, after each of its bytes: the root after it is found,
  // with a name of three-byte characters.
  for (const std::string Form : {"\xC3\xA9", "\xE6\x97\xA5", "\xF0\x9F\x98\x80"})
    for (size_t Cut = 0; Cut < Form.size(); ++Cut) {
      const std::string Text = "<!--" + std::string(16384 - Cut - 4, 'a') + Form + "-->\n<r\xE6\x97\xA5/>";
      const Ref<IyXMLFootprint> F = Footprint(Text);
      EXPECT_FALSE(F->getError()) << Form.size() << " " << Cut;
      EXPECT_EQ(F->getRootElementLocalName(), u"r\u65E5") << Form.size() << " " << Cut;
    }
  // Bytes that cannot be decoded end the text: before the root there is
  // none, within a block or at its first byte; after it the root stands,
  // as it does before a last sequence the file cuts short.
  for (size_t At : {size_t(10), size_t(16384), size_t(20000)}) {
    std::string Text = "<!--" + std::string(At - 4, 'a') + "\x80-->\n<r/>";
    EXPECT_EQ(Footprint(Text)->getRootElementLocalName(), u"") << At;
  }
  EXPECT_EQ(Footprint("<r/>\n<!-- \x80 -->")->getRootElementLocalName(), u"r");
  EXPECT_EQ(Footprint("<r/>\xE6\x97")->getRootElementLocalName(), u"r");
}
