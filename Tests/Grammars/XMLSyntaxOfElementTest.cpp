// The syntax at the caret through the real XML front: the document's own
// syntax, literal result elements in XSLT, foreign elements looked up in
// the syntax of the schema associated with their namespace, and the
// failures when a syntax is not loaded.
#include <fstream>

#include "Grammars/XMLSyntaxOfElementFinder_y.h"
#include "Markup/ExpertEditor_y.h"
#include "SyntaxManagerTestSupport.h"
#include "XMLFront/XMLUAEditor_y.h"
#include "XMLSyntax/EditorExpertTestSupport.h"
#include "XMLSyntax/XMLSyntaxItems_y.h"

namespace {

const std::string X = "{http://www.w3.org/1999/XSL/Transform}";

// A small XSLT syntax: stylesheet holds templates, a template holds
// value-of; with WithTemplate false the global template declaration is
// missing.
std::string XSLTSyntax(bool WithTemplate) {
  const std::string Complex = "<attributes/><model><complex elementsAllowed='true' textAllowed='true'>";
  return "<syntax version='" + CharToUTF8Lenient(CurrentSyntaxVersion()) +
         "' namespace='http://www.w3.org/1999/XSL/Transform' schemaURL='' systemID=''><attributes/><elements>"
         "<element name='" +
         X + "stylesheet' type='" + X + "Sheet'/>" +
         (WithTemplate ? "<element name='" + X + "template' type='" + X + "Template'/>" : "") +
         "</elements><entities/><namespaces/><namespacePrefixes/><schemas/><types>"
         "<complexType name='" +
         X + "Sheet'>" + Complex + "<repetition min='0' max='-1'><element name='" + X + "template' type='" + X +
         "Template'/></repetition></complex><simple/></model></complexType>"
         "<complexType name='" +
         X + "Template'>" + Complex + "<repetition min='0' max='-1'><element name='" + X + "value-of' type='" + X +
         "Empty'/></repetition></complex><simple/></model></complexType>"
         "<complexType name='" +
         X +
         "Empty'><attributes/><model><complex/><simple/></model></complexType>"
         "</types><xslt/></syntax>";
}

class SyntaxAtTheCaret : public SyntaxManagerTest {
 protected:
  void SetUp() override { ReleaseXMLSyntaxManager(); }
  void TearDown() override { ReleaseXMLSyntaxManager(); }

  // "name of the declaration" or "error: message" for the element at the
  // position of the document, looked up as the element itself.
  std::string Lookup(const String& Text, const std::string& File, Integer Line, Integer Linepos,
                     bool AsParent = false) {
    const Ref<IxMarkupDocument> Document = LoadDetected(Text, URL(File));
    const Ref<CyMarkupExpertEditor> Editor = New<CyMarkupExpertEditor>(Document, Document->CreateMarkupMarkers());
    const Ref<IyXMLUAFront> Front =
        New<CyXMLUAEditorFront>(Editor->getXMLParser(), Document->getTextList()->getTextItems(), Linepos, Line);
    Ref<IxXMLNode> Root, Current;
    Front->GetAxisAncestorsWithCurrent(false, hiDetailed, tiDetailed, Root, Current);
    if (!Current) return "(no element)";
    Ref<IxXMLSyntax> Syntax;
    Ref<IXMLDOMNode> Declaration, Type;
    String Error = u"(unchanged)";
    if (!Finder->TryFindXMLSyntaxOfElement(Front, Document->getFiletype(), Current, AsParent, Syntax, Declaration, Type,
                                           Error)) {
      EXPECT_FALSE(Syntax);
      EXPECT_FALSE(Type);
      return "error: " + CharToUTF8Lenient(Error);
    }
    EXPECT_EQ(Error, u"(unchanged)");
    EXPECT_TRUE(Type);
    const Ref<IXMLDOMElement> E = Query<IXMLDOMElement>(Declaration);
    return CharToUTF8Lenient(DOMVariantToStr(E->getAttribute(u"name"))) + " in " +
           CharToUTF8Lenient(Syntax->getNamespace());
  }
  // Places a hand-written syntax file for a grammar URL and loads it.
  void PlaceSyntax(const String& GrammarURL, const std::string& Bytes) {
    std::filesystem::create_directories(SynPath(GrammarURL).parent_path());
    std::ofstream(SynPath(GrammarURL), std::ios::binary | std::ios::trunc) << Bytes;
    ASSERT_TRUE(GetXMLSyntaxManager()->OpenXMLSchema(GrammarURL, smBuildIfNeeded, false)->getIsValid());
  }

  Ref<CyXMLSyntaxOfElementFinder> Finder = New<CyXMLSyntaxOfElementFinder>();
};

TEST_F(SyntaxAtTheCaret, TheDocumentsOwnSyntax) {
  const String G = Put("g.dtd", "<!ELEMENT r (a*, b?)>\n<!ELEMENT a (#PCDATA)>\n<!ELEMENT b EMPTY>\n");
  const String Text = u"<!DOCTYPE r SYSTEM \"g.dtd\">\n<r>\n<a>x</a>\n<c/>\n</r>";
  EXPECT_EQ(Lookup(Text, "d.xml", 3, 2), "error: No syntax file.") << "nothing loaded: never built here";
  ASSERT_TRUE(GetXMLSyntaxManager()->OpenDTD(G, true, smBuildIfNeeded, false)->getIsValid());
  EXPECT_EQ(Lookup(Text, "d.xml", 2, 2), "r in ");
  EXPECT_EQ(Lookup(Text, "d.xml", 3, 2), "a in ");
  // An element the grammar does not declare where it stands.
  EXPECT_EQ(Lookup(Text, "d.xml", 4, 2).rfind("error:", 0), 0u);
}

TEST_F(SyntaxAtTheCaret, LiteralResultElementsInXSLT) {
  PlaceSyntax(CyXMLSyntaxManager::FixedSchemaURL(u"XSLT/xslt30.xsd"), XSLTSyntax(true));
  const String Sheet =
      u"<xsl:stylesheet version=\"3.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"  // 1
      u"<xsl:template match=\"/\">\n"                                                           // 2
      u"<html><body>\n"                                                                         // 3
      u"<xsl:value-of select=\".\"/>\n"                                                         // 4
      u"</body></html>\n"                                                                       // 5
      u"</xsl:template>\n"
      u"</xsl:stylesheet>";
  EXPECT_EQ(Lookup(Sheet, "t.xsl", 2, 3), X + "template in http://www.w3.org/1999/XSL/Transform");
  // Two literal result elements deep, the instruction still has the
  // template's content model.
  EXPECT_EQ(Lookup(Sheet, "t.xsl", 4, 3), X + "value-of in http://www.w3.org/1999/XSL/Transform");
  // As the container of what is typed, a literal result element takes its
  // XSLT ancestor's declaration.
  EXPECT_EQ(Lookup(Sheet, "t.xsl", 3, 9, true), X + "template in http://www.w3.org/1999/XSL/Transform");

  // A literal result element as the root stands for a template ("html"
  // would make the document an HTML file).
  const String Simplified =
      u"<page xsl:version=\"3.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n<xsl:value-of "
      u"select=\".\"/>\n</page>";
  EXPECT_EQ(Lookup(Simplified, "s.xsl", 1, 3), X + "template in http://www.w3.org/1999/XSL/Transform");
  EXPECT_EQ(Lookup(Simplified, "s.xsl", 2, 3), X + "value-of in http://www.w3.org/1999/XSL/Transform");

  // A syntax without a global template declaration fails as a lookup of a
  // missing declaration, never with nothing.
  PlaceSyntax(CyXMLSyntaxManager::FixedSchemaURL(u"XSLT/xslt20.xsd"), XSLTSyntax(false));
  const String Old = u"<page xsl:version=\"2.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"/>";
  EXPECT_EQ(Lookup(Old, "o.xsl", 1, 3), "error: Cannot find element \"" + X + "template\".");
}

TEST_F(SyntaxAtTheCaret, ForeignElementsUseTheSyntaxOfTheirNamespace) {
  SKIP_WITHOUT_SCHEMA_COMPILER();
  const String Doc = Put("d.xsd",
                         "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' targetNamespace='urn:x' "
                         "elementFormDefault='qualified'><xs:element name='doc' type='xs:string'/></xs:schema>");
  ASSERT_TRUE(GetXMLSyntaxManager()
                  ->OpenRelaxNGSchema(NamespaceRelaxNG, CyXMLSyntaxManager::FixedSchemaURL(u"RelaxNG/relaxng.rng"),
                                      smBuildIfNeeded, false)
                  ->getIsValid());
  // A Relax NG schema being edited: its syntax is that of Relax NG, which
  // admits foreign elements anywhere.
  const String Schema =
      u"<grammar xmlns=\"http://relaxng.org/ns/structure/1.0\" xmlns:x=\"urn:x\" xmlns:y=\"urn:y\" "
      u"xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"urn:x d.xsd\">\n"  // 1
      u"<start><element name=\"r\">\n"                                                                  // 2
      u"<x:doc>text</x:doc>\n"                                                                          // 3
      u"<y:note/>\n"                                                                                    // 4
      u"<empty/></element></start></grammar>";
  EXPECT_EQ(Lookup(Schema, "g.rng", 2, 10),
            "{http://relaxng.org/ns/structure/1.0}element in " + CharToUTF8Lenient(String(NamespaceRelaxNG)));
  EXPECT_EQ(Lookup(Schema, "g.rng", 3, 3), "error: No syntax file for XML Schema \"" + CharToUTF8Lenient(Doc) + "\".");
  ASSERT_TRUE(GetXMLSyntaxManager()->OpenXMLSchema(Doc, smBuildIfNeeded, false)->getIsValid());
  EXPECT_EQ(Lookup(Schema, "g.rng", 3, 3), "{urn:x}doc in urn:x");
  EXPECT_EQ(Lookup(Schema, "g.rng", 4, 3), "error: No syntax file for namespace {urn:y}.");
}

TEST_F(SyntaxAtTheCaret, TheStartUpRegistersTheFinder) {
  EXPECT_TRUE(GetXMLSyntaxOfElementFinder());
  EXPECT_TRUE(Query<IyXMLSyntaxOfElementFinder>(GetXMLSyntaxOfElementFinder()));
}

}  // namespace
