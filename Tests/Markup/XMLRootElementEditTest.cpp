// The prolog and root-element expert editing real documents in the markup
// document: each change as the text shows it, and one undo step per
// association.
#include <fstream>
#include <string>

#include "Markup/MarkupXMLRootElementEditor_y.h"
#include "MarkupTestSupport.h"
#include "Support/TempFolder.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"
#include "XML/Filetype_y.h"

namespace {

// Each test opens a small markup text, lets the root-element expert change it, and compares the
// whole text that results, with line breaks shown as "|". The expert works through an editor on
// the document, so a change made through E is read back through D; both belong to one TyEdited.
// Most tests pass names and addresses straight to the expert, while the last one starts from
// grammar files on disk and lets their detected type choose the kind of association.
struct TyEdited {
  Ref<IxMarkupDocument> D;
  Ref<IyXMLRootElementExpert> E;
};

TyEdited Open(StringView Text) {
  TyEdited R{NewDocument(Text), nullptr};
  R.E = New<CyXMLRootElementExpert>(New<CyMarkupXMLRootElementEditor>(R.D));
  return R;
}

// The bar goes in only once R holds some text, so empty lines at the very start leave no trace:
// the lines "", "a" give "a", while "a", "", "b" give "a||b".
std::string TextOf(const Ref<IxMarkupDocument>& D) {
  std::string R;
  for (const String& L : Lines(D)) R += (R.empty() ? "" : "|") + CharToUTF8Lenient(L);
  return R;
}

TEST(XMLRootElementEdit, AssociatesADTD) {
  struct TyCase {
    const char* Name;
    String Text;
    std::string Expected;  // lines joined by "|"
  };
  // The indented root shows where the insertion happens: directly before "<r/>", so its two blanks
  // stay behind as a line of their own and the root ends up without indentation.
  const TyCase Cases[] = {
      {"root first", u"<r/>", "<!DOCTYPE r SYSTEM \"r.dtd\">|<r/>"},
      {"empty lines go", u"<?xml version=\"1.0\"?>\n\n\n<r/>",
       "<?xml version=\"1.0\"?>|<!DOCTYPE r SYSTEM \"r.dtd\">|<r/>"},
      {"indented root", u"<?xml version=\"1.0\"?>\n  <r/>",
       "<?xml version=\"1.0\"?>|  |<!DOCTYPE r SYSTEM \"r.dtd\">|<r/>"},
      {"an old DOCTYPE replaced", u"<!DOCTYPE r SYSTEM \"old.dtd\">\n<r/>", "<!DOCTYPE r SYSTEM \"r.dtd\">|<r/>"},
  };
  for (const TyCase& C : Cases) {
    TyEdited T = Open(C.Text);
    // With the first argument empty the DOCTYPE takes the SYSTEM form, which has room for the
    // address alone.
    ASSERT_TRUE(T.E->CanAssociateDTD(u"", u"r.dtd"));
    T.E->AssociateDTD(u"", u"r.dtd");
    EXPECT_EQ(TextOf(T.D), C.Expected) << C.Name;
    // One undo step takes it all back.
    T.D->getMarkupSnapshots()->Exec(edUndo);
    // The source is brought into the form TextOf gives, one bar for each line break, so "\n\n\n"
    // must come back as "|||" after the undo.
    std::string Original = CharToUTF8Lenient(C.Text);
    for (char& Ch : Original) {
      if (Ch == '\n') Ch = '|';
    }
    EXPECT_EQ(TextOf(T.D), Original) << C.Name << " undone";
  }
}

TEST(XMLRootElementEdit, AssociatesSchemas) {
  TyEdited T = Open(u"<r>\n  <a/>\n</r>");
  T.E->AssociateXMLSchema(u"urn:r", u"r.xsd");
  EXPECT_EQ(TextOf(T.D),
            "<r xmlns=\"urn:r\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xsi:schemaLocation=\"urn:r r.xsd\">|  <a/>|</r>");
  // A second namespace copies the layout; the same namespace rewrites its location only.
  T.E->setSchemaLocations(u"urn:b", u"b.xsd");
  // The value is a list of namespace and location pairs. It grows from "urn:r r.xsd" to "urn:r
  // r.xsd urn:b b.xsd"; then the pair found by urn:r gets its new location without moving to the
  // end.
  T.E->setSchemaLocations(u"urn:r", u"new.xsd");
  EXPECT_EQ(CharToUTF8Lenient(T.E->getAttributeValue(T.E->getRootElement(), u"xsi:schemaLocation")),
            "urn:r new.xsd urn:b b.xsd");

  T = Open(u"<r xmlns=\"urn:old\" >x</r>");
  // A schema without a target namespace describes elements in no namespace, so the default
  // declaration urn:old has to go or the root would not match it. The blank before ">" goes as
  // well; the content stays.
  T.E->AssociateXMLSchema(u"", u"r.xsd");
  EXPECT_EQ(TextOf(T.D),
            "<r xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:noNamespaceSchemaLocation=\"r.xsd\">x</r>");

  // A prefix stands for a namespace, so p:r cannot be an element without one.
  T = Open(u"<p:r xmlns:p=\"urn:p\"/>");
  EXPECT_FALSE(T.E->CanAssociateXMLSchema(u"", u"r.xsd")) << "a prefixed root needs a target namespace";

  T = Open(u"<r/>");
  T.E->AssociateRelaxNGSchema(u"r.rng");
  // Unlike a DOCTYPE, which a document can have only once, xml-model instructions may repeat: the
  // second call adds another, even for the same address.
  T.E->AssociateRelaxNGSchema(u"r.rng");
  EXPECT_EQ(TextOf(T.D),
            "<?xml-model href=\"r.rng\" schematypens=\"http://relaxng.org/ns/structure/1.0\"?>|"
            "<?xml-model href=\"r.rng\" schematypens=\"http://relaxng.org/ns/structure/1.0\"?>|<r/>");
}

TEST(XMLRootElementEdit, PairsOnePerLineKeepTheirIndentation) {
  // The separator before the new pair is the line break and six blanks used between the others.
  // The text does not declare xsi, and the edit adds no declaration.
  TyEdited T = Open(u"<r xsi:schemaLocation=\"\n      urn:a a.xsd\n      urn:b b.xsd\"/>");
  T.E->setSchemaLocations(u"urn:c", u"c.xsd");
  EXPECT_EQ(TextOf(T.D), "<r xsi:schemaLocation=\"|      urn:a a.xsd|      urn:b b.xsd|      urn:c c.xsd\"/>");
}

TEST(XMLRootElementEdit, Attributes) {
  // The start tag has no end tag, so the edit must also work on a document that is still being
  // typed.
  TyEdited T = Open(u"<r a=\"1\" >");
  T.E->AddAttribute(T.E->getRootElement(), u"b", u"2");
  EXPECT_EQ(TextOf(T.D), "<r a=\"1\" b=\"2\">") << "the blank before > goes";
  T = Open(u"<r >");
  // The new attribute brings its own blank, hence two in a row here.
  T.E->AddAttribute(T.E->getRootElement(), u"b", u"2");
  EXPECT_EQ(TextOf(T.D), "<r  b=\"2\">") << "without attributes the blank stays";
  T = Open(u"<r a='1' b=\"2\" c=\"3\"/>");
  // The new value is written in double quotes although the old one had single quotes. Removing b
  // takes one neighbouring blank with it, and removing a name that is not there changes nothing.
  T.E->setAttributeValue(T.E->getRootElement(), u"a", u"x");
  T.E->RemoveAttribute(T.E->getRootElement(), u"b");
  T.E->RemoveAttribute(T.E->getRootElement(), u"none");
  EXPECT_EQ(TextOf(T.D), "<r a=\"x\" c=\"3\"/>");
  T.E->RemoveAttribute(T.E->getRootElement(), u"c");
  T.E->RemoveAttribute(T.E->getRootElement(), u"a");
  EXPECT_EQ(TextOf(T.D), "<r/>");
}

// Grammars written to files and detected from their content, associated
// with a document that has a URL and with an untitled one.
TEST(XMLRootElementEdit, AssociatesAGrammarByItsFileType) {
  TyTempFolder Dir;
  // Two sibling folders make a relative address climb first: from docs/a.xml to grammars/g.dtd it
  // is "../grammars/g.dtd".
  std::filesystem::create_directories(Dir / "grammars");
  std::filesystem::create_directories(Dir / "docs");
  auto Grammar = [&](const std::string& Name, const std::string& Text) {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the detector reads it.
    std::ofstream(Dir / "grammars" / Name) << Text;
    return CyFiletypeDetector::DetectInEncodedRootOnly(
        New<CyURL>(UTF8ToCharStrict("file://" + (Dir / "grammars" / Name).string())));
  };
  const Ref<IyFiletype> DTD = Grammar("g.dtd", "<!ELEMENT r EMPTY>\n");
  const Ref<IyFiletype> RNC = Grammar("g.rnc", "element r { empty }\n");
  const Ref<IyFiletype> RNG = Grammar("g.rng", "<element name=\"r\" xmlns=\"http://relaxng.org/ns/structure/1.0\"/>");
  const Ref<IyFiletype> SCH = Grammar("g.sch", "<schema xmlns=\"http://purl.oclc.org/dsdl/schematron\"/>");
  const Ref<IyFiletype> XSD =
      Grammar("g.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:g\"/>");
  const Ref<IyFiletype> XSDNoNamespace = Grammar("n.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>");
  const Ref<IyFiletype> Plain = Grammar("p.xml", "<p/>");

  const Ref<IyURL> DocumentURL = New<CyURL>(UTF8ToCharStrict("file://" + (Dir / "docs" / "a.xml").string()));
  auto OpenAt = [&](const Ref<IyURL>& URL, StringView Text) {
    TyEdited R{New<TxMarkupDocument>(), nullptr};
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a lambda returning
    // TyEdited cannot do.
    EXPECT_TRUE(R.D->LoadText__PARALLEL__(URL, URL != nullptr, Text));
    R.E = New<CyXMLRootElementExpert>(New<CyMarkupXMLRootElementEditor>(R.D));
    return R;
  };
  const std::string GrammarsURL = "file://" + (Dir / "grammars").string() + "/";
  struct TyCase {
    const char* Name;
    Ref<IyFiletype> Filetype;
    bool Relative;
    bool Untitled;
    std::string Expected;  // lines joined by "|"
  };
  // An untitled document has no folder to start from, so even with Relative set the bare file name
  // "g.dtd" is written.
  const TyCase Cases[] = {
      {"DTD, relative", DTD, true, false, "<!DOCTYPE r SYSTEM \"../grammars/g.dtd\">|<r/>"},
      {"DTD, untitled", DTD, true, true, "<!DOCTYPE r SYSTEM \"g.dtd\">|<r/>"},
      {"DTD, absolute", DTD, false, false, "<!DOCTYPE r SYSTEM \"" + GrammarsURL + "g.dtd\">|<r/>"},
      {"compact Relax NG", RNC, true, false,
       "<?xml-model href=\"../grammars/g.rnc\" type=\"application/relax-ng-compact-syntax\"?>|<r/>"},
      {"Relax NG", RNG, true, false,
       "<?xml-model href=\"../grammars/g.rng\" schematypens=\"http://relaxng.org/ns/structure/1.0\"?>|<r/>"},
      {"Schematron", SCH, true, false,
       "<?xml-model href=\"../grammars/g.sch\" schematypens=\"http://purl.oclc.org/dsdl/schematron\"?>|<r/>"},
      {"XML Schema with its target namespace", XSD, true, false,
       "<r xmlns=\"urn:g\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
       "xsi:schemaLocation=\"urn:g ../grammars/g.xsd\"/>"},
      {"XML Schema without one", XSDNoNamespace, true, false,
       "<r xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
       "xsi:noNamespaceSchemaLocation=\"../grammars/n.xsd\"/>"},
  };
  for (const TyCase& C : Cases) {
    TyEdited T = OpenAt(C.Untitled ? nullptr : DocumentURL, u"<r/>");
    // Detection is checked here, since Grammar only passes its result on; a null type ends the
    // test before the expert gets it.
    ASSERT_TRUE(C.Filetype) << C.Name;
    ASSERT_TRUE(T.E->CanAssociate(C.Filetype)) << C.Name;
    T.E->Associate(C.Filetype, C.Relative);
    EXPECT_EQ(TextOf(T.D), C.Expected) << C.Name;
    // The schema with a target namespace adds three attributes, yet a single undo must remove them
    // together.
    T.D->getMarkupSnapshots()->Exec(edUndo);
    EXPECT_EQ(TextOf(T.D), "<r/>") << C.Name << ": one undo step";
  }

  // A plain document is no grammar; a prefixed root needs a target namespace.
  TyEdited T = OpenAt(DocumentURL, u"<p:r xmlns:p=\"urn:p\"/>");
  EXPECT_FALSE(T.E->CanAssociate(Plain));
  EXPECT_FALSE(T.E->CanAssociate(XSDNoNamespace));
  // Having a target namespace is enough: urn:g is accepted although p is bound to urn:p.
  EXPECT_TRUE(T.E->CanAssociate(XSD));
  try {
    // Associate refuses by itself, without relying on the caller to ask CanAssociate first; the
    // text must then be unchanged.
    T.E->Associate(Plain, true);
    ADD_FAILURE() << "a plain document was associated";
  } catch (const QuillException& E) {
    EXPECT_EQ(CharToUTF8Lenient(E.Message()), "Not supported.");
  }
  EXPECT_EQ(TextOf(T.D), "<p:r xmlns:p=\"urn:p\"/>");
}

}  // namespace
