// The schema experts over real grammar files (small fixtures and Debian's
// DocBook), and the Ctrl+click detector in headless editors: document to
// grammar, schema to schema, the fallback's references and URLs, and that
// the pointer's question never raises while a click reports a failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include "Completion/SchemaExpert_y.h"
#include "Completion/XMLHyperlinkDetector_y.h"
#include "CompletionSupport.h"
#include "Editor/EditorHyperlinks_xT.h"
#include "Support/TempFolder.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"
#include "XMLProcessor/Redirector_y.h"
#include "XPath31/XPath31AttributeRules_y.h"

namespace {

class HyperlinkFixture : public ::testing::Test {
 protected:
  // Writes the file and answers its URL text.
  String Put(const std::string& Name, const std::string& Text) {
    std::ofstream(Dir / Name, std::ios::binary) << Text;
    RedirectorInstance()->RemoveFromCache(New<CyURL>(StringView(URLOf(Name))));
    return URLOf(Name);
  }
  String URLOf(const std::string& Name) { return UTF8ToChar("file://" + (Dir / Name).string()); }
  // An editor over the file Name holding Text, the caret where "^" stood.
  Ref<TxEditor> Open(const std::string& Name, const std::string& Marked, Integer& Line, Integer& Linepos) {
    std::string Text = Marked;
    CutCaretMark(Text, Line, Linepos);
    const String URL = Put(Name, Text);
    return MakeCompletionEditor(UTF8ToChar(Text), New<CyURL>(StringView(URL)));
  }
  // Detect at the marked place; the target's "file:line:linepos", or
  // "none".
  std::string Target(const std::string& Name, const std::string& Marked) {
    Integer L = 0, C = 0;
    const Ref<TxEditor> E = Open(Name, Marked, L, C);
    Ref<IyEditorHyperlinkLocation> S, T;
    if (!New<CyXMLHyperlinkDetector>()->Detect(*E, L, C, S, T)) return "none";
    std::string URL = CharToUTF8Lenient(T->getURL()->getToStr());
    const std::string Base = "file://" + Dir.String() + "/";
    if (URL.rfind(Base, 0) == 0) URL = URL.substr(Base.size());
    return URL + ":" + std::to_string(T->getLine()) + ":" + std::to_string(T->getLinepos());
  }
  // The source's range at the marked place as "line:from-line2:to".
  std::string SourceRange(const Ref<IyEditorHyperlinkLocation>& S) {
    return std::to_string(S->getLine()) + ":" + std::to_string(S->getLinepos()) + "-" + std::to_string(S->getLine2()) +
           ":" + std::to_string(S->getLinepos2());
  }
  // The line of Name whose text holds Needle (from 1).
  Integer LineOf(const std::string& Name, const std::string& Needle) {
    std::ifstream In(Dir / Name);
    std::string Text;
    for (Integer L = 1; std::getline(In, Text); ++L)
      if (Text.find(Needle) != std::string::npos) return L;
    return -1;
  }
  // A parse of the grammar at Name by a new expert of the kind.
  template <class TExpert, class... TArgs>
  TySchemaExpertSets Parse(const std::string& Name, TArgs... Args) {
    TySchemaExpertSets Sets;
    New<TExpert>(Sets, Args...)->Parse(RedirectorInstance()->OpenAsXMLInputData(New<CyURL>(StringView(URLOf(Name)))));
    return Sets;
  }
  std::string Where(const Ref<IySchemaExpertLocations>& Set, StringView Name) {
    String URL;
    Integer L = 0, C = 0;
    if (!Set->Find(Name, URL, L, C)) return "none";
    std::string U = CharToUTF8Lenient(URL);
    const size_t Slash = U.rfind('/');
    return U.substr(Slash + 1) + ":" + std::to_string(L);
  }
  TyTempFolder Dir;
};

using SchemaExperts = HyperlinkFixture;
using HyperlinkDetector = HyperlinkFixture;

constexpr const char* XSNS = "xmlns:xs='http://www.w3.org/2001/XMLSchema'";

TEST_F(SchemaExperts, XMLSchemaNamesIncludesImportsAndCycles) {
  Put("b.xsd", std::string("<xs:schema ") + XSNS +
                   " targetNamespace='urn:b'>\n<xs:include schemaLocation='a.xsd'/>\n"
                   "<xs:element name='fromB'/>\n</xs:schema>");
  Put("a.xsd", std::string("<xs:schema ") + XSNS +
                   " targetNamespace='urn:a'>\n<xs:complexType name='T'>\n<xs:sequence>\n"
                   "<xs:element name='item'/>\n</xs:sequence>\n</xs:complexType>\n"
                   "<xs:element name='item' type='T'/>\n<xs:include schemaLocation='b.xsd'/>\n</xs:schema>");
  Put("none.xsd", std::string("<xs:schema ") + XSNS + ">\n<xs:include schemaLocation='b.xsd'/>\n</xs:schema>");
  Put("imp.xsd", std::string("<xs:schema ") + XSNS +
                     ">\n<xs:import namespace='urn:nowhere'/>\n<xs:element name='lost'/>\n</xs:schema>");
  // The including schema's namespace wins over the included one's; a local
  // declaration before a global one of the same name keeps its place; the
  // cycle a -> b -> a reads each file once.
  const TySchemaExpertSets A = Parse<CyXMLSchemaExpert>("a.xsd", StringView());
  EXPECT_EQ(Where(A.Elements, u"{urn:a}item"), "a.xsd:4");
  EXPECT_EQ(Where(A.Elements, u"{urn:a}fromB"), "b.xsd:3");
  EXPECT_EQ(Where(A.Elements, u"{urn:b}fromB"), "none");
  EXPECT_EQ(Where(A.ComplexTypes, u"{urn:a}T"), "a.xsd:2");
  EXPECT_EQ(A.URLs->getCount(), 2);
  // Without a target namespace the included schema's own applies.
  const TySchemaExpertSets None = Parse<CyXMLSchemaExpert>("none.xsd", StringView());
  EXPECT_EQ(Where(None.Elements, u"{urn:b}fromB"), "b.xsd:3");
  // An import nothing resolves stops its schema at the import.
  const TySchemaExpertSets Imp = Parse<CyXMLSchemaExpert>("imp.xsd", StringView());
  EXPECT_EQ(Imp.Elements->getCount(), 0);
  // A missing name: false, empty URL, -1.
  String URL = u"x";
  Integer L = 0, C = 0;
  EXPECT_FALSE(A.Elements->Find(u"{urn:a}nothing", URL, L, C));
  EXPECT_TRUE(URL.empty());
  EXPECT_EQ(L, -1);
  EXPECT_EQ(C, -1);
}

TEST_F(SchemaExperts, RelaxNGNamesAsWrittenAcrossIncludeAndExternalRef) {
  const char* RNG = "xmlns='http://relaxng.org/ns/structure/1.0'";
  Put("inc.rng", std::string("<grammar ") + RNG + ">\n<define name='fromInclude'><empty/></define>\n</grammar>");
  Put("ext.rng", std::string("<element ") + RNG + " name='ext'>\n<empty/></element>");
  Put("main.rng", std::string("<grammar ") + RNG +
                      " xmlns:p='urn:p'>\n<include href='inc.rng'/>\n<start><element name='p:x'>\n"
                      "<externalRef href='ext.rng'/></element></start>\n<define name='d'><empty/></define>\n"
                      "<include href='missing.rng'/>\n<define name='after'><empty/></define>\n</grammar>");
  const TySchemaExpertSets S = Parse<CyRelaxNGSchemaExpert__WITHOUT_NAMESPACES__>("main.rng");
  EXPECT_EQ(Where(S.Defines, u"fromInclude"), "inc.rng:2");
  EXPECT_EQ(Where(S.Elements, u"p:x"), "main.rng:3");
  EXPECT_EQ(Where(S.Elements, u"x"), "none");
  EXPECT_EQ(Where(S.Elements, u"ext"), "ext.rng:1");
  EXPECT_EQ(Where(S.Defines, u"d"), "main.rng:5");
  // The include that opens nothing stops the reading of its document.
  EXPECT_EQ(Where(S.Defines, u"after"), "none");

  // A question about one name records that name only and stops at its
  // first declaration: the same place a full reading keeps, and nothing
  // after it is opened.
  for (const auto& [Name, Expected, URLs] :
       {std::tuple<const char16_t*, const char*, Integer>{u"fromInclude", "inc.rng:2", 2},
        {u"d", "main.rng:5", 3},
        {u"missing", "none", 3}}) {
    TySchemaExpertSets One;
    One.Sought = One.Defines;
    One.SoughtName = Name;
    New<CyRelaxNGSchemaExpert__WITHOUT_NAMESPACES__>(One)->Parse(
        RedirectorInstance()->OpenAsXMLInputData(New<CyURL>(StringView(URLOf("main.rng")))));
    EXPECT_EQ(Where(One.Defines, Name), Expected);
    EXPECT_LE(One.Defines->getCount(), 1);
    EXPECT_EQ(One.Elements->getCount(), 0);
    EXPECT_EQ(One.URLs->getCount(), URLs) << Expected;
  }
}

TEST_F(SchemaExperts, DTDDeclarationsCarryTheURLOfTheirEntityFile) {
  Put("mod.ent", "<!ELEMENT inner (#PCDATA)>\n");
  Put("doc.dtd", "<!ELEMENT doc (inner)*>\n<!ENTITY % mod SYSTEM 'mod.ent'>\n%mod;\n<!ELEMENT doc (x)>\n");
  const TySchemaExpertSets S = Parse<CyDTDSchemaExpert>("doc.dtd");
  EXPECT_EQ(Where(S.Elements, u"doc"), "doc.dtd:1");
  EXPECT_EQ(Where(S.Elements, u"inner"), "mod.ent:1");

  const std::filesystem::path DocBook = "/usr/share/xml/docbook/schema/dtd/4.5/docbookx.dtd";
  if (!std::filesystem::exists(DocBook)) GTEST_SKIP() << "docbook-xml is not installed";
  TySchemaExpertSets D;
  New<CyDTDSchemaExpert>(D)->Parse(
      RedirectorInstance()->OpenAsXMLInputData(New<CyURL>(StringView(UTF8ToChar("file://" + DocBook.string())))));
  EXPECT_GT(D.Elements->getCount(), 300);
  EXPECT_EQ(Where(D.Elements, u"para").substr(0, 11), "dbpoolx.mod");
  EXPECT_EQ(Where(D.Elements, u"book").substr(0, 11), "dbhierx.mod");
}

TEST_F(HyperlinkDetector, DTDDocumentElementNamesOpenTheirDeclaration) {
  Put("g.dtd", "<!ELEMENT doc (para)*>\n<!ELEMENT para (#PCDATA)>\n");
  const std::string Doc = "<!DOCTYPE doc SYSTEM 'g.dtd'>\n<doc>\n  <para>x</para>\n  <undeclared/>\n</doc>\n";
  auto At = [&](size_t Offset, size_t Line) {
    std::string Marked = Doc;
    size_t Pos = 0;
    for (size_t L = 1; L < Line; ++L) Pos = Marked.find('\n', Pos) + 1;
    Marked.insert(Pos + Offset, "^");
    return Target("d.xml", Marked);
  };
  EXPECT_EQ(At(3, 3).substr(0, 8), "g.dtd:2:");  // "<para": on "p"
  EXPECT_EQ(At(6, 3), At(3, 3));                 // the name's last character
  EXPECT_EQ(At(7, 3), "none");                   // ">" after the name
  EXPECT_EQ(At(2, 3), "none");                   // "<" before it
  EXPECT_EQ(At(12, 3), "none");                  // the end tag's name
  EXPECT_EQ(At(3, 4), "none");                   // not declared: no link (the fallback finds none)
  EXPECT_EQ(At(1, 2).substr(0, 7), "g.dtd:1");

  // The source is exactly the name; the pointer's question reads no
  // grammar, so an undeclared name is underlined too.
  Integer L = 0, C = 0;
  const Ref<TxEditor> E =
      Open("d.xml", "<!DOCTYPE doc SYSTEM 'g.dtd'>\n<doc>\n  <pa^ra>x</para>\n  <undeclared/>\n</doc>\n", L, C);
  Ref<IyEditorHyperlinkLocation> S;
  ASSERT_TRUE(New<CyXMLHyperlinkDetector>()->DetectCheckOnly(*E, L, C, S));
  EXPECT_EQ(SourceRange(S), "3:4-3:8");
  EXPECT_TRUE(New<CyXMLHyperlinkDetector>()->DetectCheckOnly(*E, 4, 4, S));
}

TEST_F(HyperlinkDetector, AMissingGrammarIsNoLinkForThePointerAndAnErrorForAClick) {
  Integer L = 0, C = 0;
  const Ref<TxEditor> E = Open("m.xml", "<!DOCTYPE doc SYSTEM 'gone.dtd'>\n<d^oc/>\n", L, C);
  Ref<IyEditorHyperlinkLocation> S, T;
  // The registered editor detector: the hand and underline ask without
  // raising; the click raises the open's failure for the caller to report.
  SetEditorHyperlinkDetector(DetectXMLHyperlink);
  Ref<IxObject> Target;
  EXPECT_TRUE(EditorDetectHyperlink(*E, L, C, nullptr));
  EXPECT_THROW(EditorDetectHyperlink(*E, L, C, &Target), Exception);
  SetEditorHyperlinkDetector(nullptr);
  // A grammar that is no grammar reads nothing: no link, no failure.
  Put("bad.dtd", "<!ELEMENT oops");
  const Ref<TxEditor> B = Open("b.xml", "<!DOCTYPE doc SYSTEM 'bad.dtd'>\n<d^oc/>\n", L, C);
  EXPECT_FALSE(New<CyXMLHyperlinkDetector>()->Detect(*B, L, C, S, T));
}

TEST_F(HyperlinkDetector, XMLSchemaDocumentsLookUpClarkNames) {
  Put("s.xsd",
      std::string("<xs:schema ") + XSNS + ">\n<xs:element name='root'/>\n<xs:element name='item'/>\n</xs:schema>");
  Put("n.xsd", std::string("<xs:schema ") + XSNS +
                   " targetNamespace='urn:n'>\n<xs:element name='root'/>\n<xs:element name='item'/>\n</xs:schema>");
  const std::string NoNS =
      "<root xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' "
      "xsi:noNamespaceSchemaLocation='s.xsd'>\n";
  EXPECT_EQ(Target("a.xml", NoNS + "<it^em/></root>").substr(0, 7), "s.xsd:3");
  // A prefix bound only below the root has no namespace: the local name.
  EXPECT_EQ(Target("a.xml", NoNS + "<q:it^em xmlns:q='urn:q'/></root>").substr(0, 7), "s.xsd:3");
  const std::string WithNS =
      "<root xmlns='urn:n' xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' "
      "xsi:schemaLocation='urn:n n.xsd'>\n";
  EXPECT_EQ(Target("b.xml", WithNS + "<it^em/></root>").substr(0, 7), "n.xsd:3");
}

TEST_F(HyperlinkDetector, SchemaToSchemaReferences) {
  Put("types.xsd", std::string("<xs:schema ") + XSNS +
                       " targetNamespace='urn:t'>\n<xs:simpleType name='addressType'>"
                       "<xs:restriction base='xs:string'/></xs:simpleType>\n</xs:schema>");
  const std::string Head = std::string("<xs:schema ") + XSNS +
                           " xmlns:tns='urn:t' targetNamespace='urn:t'>\n<xs:include schemaLocation='types.xsd'/>\n"
                           "<xs:complexType name='ct'/>\n<xs:key name='k'><xs:selector xpath='.'/>"
                           "<xs:field xpath='@a'/></xs:key>\n";
  const struct {
    const char* Body;
    const char* Expected;
  } Cases[] = {
      {"<xs:element name='e' type='tns:addr^essType'/>", "types.xsd:2"},
      {"<xs:element name='e' type='tns:c^t'/>", "s.xsd:3"},
      {"<xs:element name='e' type='xs:str^ing'/>", "none"},
      {"<xs:keyref name='r' refer='tns:^k'><xs:selector xpath='.'/><xs:field xpath='@a'/></xs:keyref>", "s.xsd:4"},
      {"<xs:simpleType name='s2'><xs:restriction base='tns:addr^essType'/></xs:simpleType>", "types.xsd:2"},
      {"<xs:complexType name='c2'><xs:simpleContent><xs:restriction base='tns:addr^essType'/>"
       "</xs:simpleContent></xs:complexType>",
       "none"},
      {"<xs:simpleType name='u'><xs:union memberTypes='tns:addr^essType'/></xs:simpleType>", "types.xsd:2"},
      {"<xs:simpleType name='u'><xs:union memberTypes='tns:addr^essType tns:ct'/></xs:simpleType>", "none"},
  };
  for (const auto& K : Cases) {
    const std::string T = Target("s.xsd", Head + K.Body + "\n</xs:schema>");
    EXPECT_EQ(T.substr(0, T == "none" ? 4 : T.rfind(':')), K.Expected) << K.Body;
  }
  // With the schema namespace as default namespace the same links hold.
  const std::string Default =
      Target("d.xsd",
             "<schema xmlns='http://www.w3.org/2001/XMLSchema' xmlns:tns='urn:t' targetNamespace='urn:t'>\n"
             "<include schemaLocation='types.xsd'/>\n<element name='e' type='tns:addr^essType'/>\n</schema>");
  EXPECT_EQ(Default.substr(0, 11), "types.xsd:2");
}

TEST_F(HyperlinkDetector, RelaxNGRefOpensTheDefine) {
  const char* RNG = "xmlns='http://relaxng.org/ns/structure/1.0'";
  Put("inc.rng", std::string("<grammar ") + RNG + ">\n<define name='shared'><empty/></define>\n</grammar>");
  const std::string Main = std::string("<grammar ") + RNG +
                           ">\n<include href='inc.rng'/>\n<start><ref name='%'/></start>\n"
                           "<define name='local'><empty/></define>\n</grammar>";
  auto With = [&](const std::string& Value) {
    std::string M = Main;
    M.replace(M.find('%'), 1, Value);
    return M;
  };
  EXPECT_EQ(Target("g.rng", With("sha^red")).substr(0, 9), "inc.rng:2");
  EXPECT_EQ(Target("g.rng", With("lo^cal")).substr(0, 8), "g.rng:4:");
  EXPECT_EQ(Target("g.rng", With("mis^sing")), "none");
  Integer L = 0, C = 0;
  const Ref<TxEditor> E = Open("g.rng", With("mis^sing"), L, C);
  Ref<IyEditorHyperlinkLocation> S;
  EXPECT_TRUE(New<CyXMLHyperlinkDetector>()->DetectCheckOnly(*E, L, C, S));
}

TEST_F(HyperlinkDetector, FallbackReferencesAndURLsInText) {
  Put("g.dtd", "<!ELEMENT doc ANY>\n");
  const struct {
    const char* Marked;
    const char* Expected;
  } Cases[] = {
      {"<!DOCTYPE doc SYSTEM 'g.^dtd'>\n<doc/>", "g.dtd:-1:-1"},
      {"<?xml-model href='m.r^ng' schematypens='http://relaxng.org/ns/structure/1.0'?>\n<doc/>", "m.rng:-1:-1"},
      {"<?xml-stylesheet type='text/xsl' href='s.x^sl'?>\n<doc/>", "s.xsl:-1:-1"},
      {"<doc><!-- see http://exa^mple.org/a --></doc>", "http://example.org/a:-1:-1"},
      {"<doc>no li^nk</doc>", "none"},
      // A reference counts from its first character to its last, not the
      // quote after it.
      {"<!DOCTYPE doc SYSTEM '^g.dtd'>\n<doc/>", "g.dtd:-1:-1"},
      {"<!DOCTYPE doc SYSTEM 'g.dt^d'>\n<doc/>", "g.dtd:-1:-1"},
      {"<!DOCTYPE doc SYSTEM 'g.dtd^'>\n<doc/>", "none"},
  };
  for (const auto& K : Cases) EXPECT_EQ(Target("f.xml", K.Marked), K.Expected) << K.Marked;
  // Plain text gets the URLs of its lines too.
  EXPECT_EQ(Target("t.txt", "go to https://exa^mple.org now"), "https://example.org/:-1:-1");
}

// The XPath-bearing attributes of the stylesheets below (the program reads
// them from the XSLT schema of its frameworks, which the tests lack).
struct TyLinkRUNO final : CyObject, IyRUNO {
  TyXPath31ParserRule GetXPath31ParserRule(const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                                           const Ref<IyXMLPrefixMappings>&) override {
    const String Key = XMLElement->getLocalName() + u"/@" + XMLAttribute->getLocalName();
    return Key == u"value-of/@select" || Key == u"variable/@select" ? xprExpr : xprERROR;
  }
};

TEST_F(HyperlinkDetector, XSLTVariablesAndFunctionsInXPathOpenTheirDeclaration) {
  const Ref<IyRUNO> Previous = GetRUNO();
  SetRUNO(New<TyLinkRUNO>());
  Put("mod.xsl",
      "<xsl:stylesheet version='3.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform' xmlns:m='urn:my'>\n"
      "<xsl:variable name='total' select='3'/>\n<xsl:function name='m:f'><xsl:param name='p'/></xsl:function>\n"
      "</xsl:stylesheet>");
  const std::string Head =
      "<xsl:stylesheet version='3.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform' "
      "xmlns:my='urn:my'>\n<xsl:include href='mod.xsl'/>\n<xsl:template match='/'>\n";
  const std::string Tail = "\n</xsl:template>\n</xsl:stylesheet>";
  EXPECT_EQ(Target("s.xsl", Head + "<xsl:value-of select='$to^tal + 1'/>" + Tail).substr(0, 9), "mod.xsl:2");
  EXPECT_EQ(Target("s.xsl", Head + "<xsl:value-of select='my:^f(1)'/>" + Tail).substr(0, 9), "mod.xsl:3");
  EXPECT_EQ(Target("s.xsl", Head + "<xsl:value-of select='$nowh^ere'/>" + Tail), "none");
  EXPECT_EQ(Target("s.xsl", Head + "<xsl:value-of select='f^(1)'/>" + Tail), "none");  // no namespace: no m:f
  // A local declaration hides the global one; a nearer one a farther one;
  // one inside a sibling's content or after the reference is out of scope.
  const struct {
    const char* Body;
    const char* Expected;
  } Scopes[] = {
      {"<xsl:variable name='total' select='1'/>\n<xsl:value-of select='$to^tal'/>", "s.xsl:4"},
      {"<xsl:variable name='total' select='1'/>\n<xsl:if test='1'>\n<xsl:variable name='total' select='2'/>\n"
       "<xsl:value-of select='$to^tal'/></xsl:if>",
       "s.xsl:6"},
      {"<xsl:if test='1'><xsl:variable name='total' select='2'/></xsl:if>\n<xsl:value-of select='$to^tal'/>",
       "mod.xsl:2"},
      {"<xsl:value-of select='$to^tal'/>\n<xsl:variable name='total' select='1'/>", "mod.xsl:2"},
  };
  for (const auto& K : Scopes)
    EXPECT_EQ(Target("s.xsl", Head + K.Body + Tail).substr(0, std::string(K.Expected).size()), K.Expected) << K.Body;
  // The underline covers the name inside the expression only.
  Integer L = 0, C = 0;
  const Ref<TxEditor> E = Open("s.xsl", Head + "<xsl:value-of select='$to^tal + 1'/>" + Tail, L, C);
  Ref<IyEditorHyperlinkLocation> S;
  ASSERT_TRUE(New<CyXMLHyperlinkDetector>()->DetectCheckOnly(*E, L, C, S));
  EXPECT_EQ(SourceRange(S), "4:24-4:29");
  SetRUNO(Previous);
}

// Component names of a stylesheet open their declaration in the stylesheet
// tree (template names).
TEST_F(HyperlinkDetector, XSLTComponentNamesOpenTheirDeclaration) {
  const Ref<IyRUNO> Previous = GetRUNO();
  SetRUNO(New<TyLinkRUNO>());
  Put("mod.xsl",
      "<xsl:stylesheet version='3.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>\n"
      "<xsl:template name='footer'/>\n<xsl:template match='x' mode='index toc'/>\n"
      "<xsl:attribute-set name='bold'/>\n<xsl:template match='y' mode='toc'/>\n"
      "<xsl:character-map name='cm'/>\n<xsl:output name='o' method='text'/>\n"
      "<xsl:accumulator name='acc' initial-value='0'/>\n<xsl:mode name='declared'/>\n"
      "<xsl:template match='z' mode='declared'/>\n</xsl:stylesheet>");
  const std::string Head =
      "<xsl:stylesheet version='3.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform' xmlns:my='urn:my'>\n"
      "<xsl:include href='mod.xsl'/>\n<xsl:template name='header'/>\n"
      "<xsl:template match='q' mode='my:local'/>\n<xsl:attribute-set name='shadow'/>\n"
      "<xsl:template match='/'>\n";
  const std::string Tail = "\n</xsl:template>\n</xsl:stylesheet>";
  const struct {
    const char* Body;
    const char* Expected;
  } Cases[] = {
      {"<xsl:call-template name='foo^ter'/>", "mod.xsl:2"},
      {"<xsl:call-template name='hea^der'/>", "s.xsl:3"},
      {"<xsl:call-template name='nowh^ere'/>", "none"},
      // A mode opens its xsl:mode, else the first template of that mode.
      {"<xsl:apply-templates mode='t^oc'/>", "mod.xsl:3"},
      {"<xsl:apply-templates mode='my:lo^cal'/>", "s.xsl:4"},
      {"<xsl:copy use-attribute-sets='sha^dow'/>", "s.xsl:5"},
      {"<xsl:apply-templates mode='decl^ared'/>", "mod.xsl:9"},
      {"<xsl:copy use-attribute-sets='bo^ld'/>", "mod.xsl:4"},
      {"<xsl:result-document format='^o' use-character-maps='cm'/>", "mod.xsl:7"},
      {"<xsl:result-document format='o' use-character-maps='c^m'/>", "mod.xsl:6"},
  };
  for (const auto& K : Cases)
    EXPECT_EQ(Target("s.xsl", Head + K.Body + Tail).substr(0, std::string(K.Expected).size()), K.Expected) << K.Body;
  SetRUNO(Previous);
}

// The fallback's attribute test: a value the run-time completion table
// marks as a file reference opens that file; an attribute value template
// does not.
TEST_F(HyperlinkDetector, FileReferenceAttributesOpenTheFile) {
  Put("part.xml", "<part/>");
  const std::string XI = "<doc xmlns:xi='http://www.w3.org/2001/XInclude'>\n";
  EXPECT_EQ(Target("d.xml", XI + "<xi:include href='pa^rt.xml'/>\n</doc>"), "part.xml:-1:-1");
  EXPECT_EQ(Target("d.xml", XI + "<xi:include href='{pa^rt}.xml'/>\n</doc>"), "none");
  // An attribute the table does not mark is no file reference.
  EXPECT_EQ(Target("d.xml", XI + "<xi:include parse='pa^rt.xml'/>\n</doc>"), "none");
}

}  // namespace
