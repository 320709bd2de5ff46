// The Relax NG converter: global elements from start, element types with
// attributes, content models and simple content, the failures, and the
// DocBook 5 schema. Every syntax written loads as a valid syntax.
#include <filesystem>

#include "Grammars/RelaxNG2Syntax_y.h"
#include "GrammarTestSupport.h"
#include "XML/XMLInputData_y.h"
#include "XMLSyntax/XMLDatatypes_y.h"

namespace {

constexpr const char* RNG = "xmlns='http://relaxng.org/ns/structure/1.0'";
const std::string XSD = "datatypeLibrary='http://www.w3.org/2001/XMLSchema-datatypes'";
const std::string B = "{http://www.w3.org/2001/XMLSchema-datatypes}";

class RelaxNG2SyntaxTest : public GrammarTest {
 protected:
  // Each schema gets a file of its own: the redirector keeps what it read.
  TySyntaxResult Convert(const std::string& Text, bool& Ok) {
    const Ref<CyBlobByMemory> Blob = New<CyBlobByMemory>();
    Last = "s" + std::to_string(++Count) + ".rng";
    Ok = Converter->TranslateURL(u"22.1", u"", Put(Last, Text), Ref<IyBlob>(Blob), nullptr, Error);
    return TySyntaxResult(Blob);
  }
  TySyntaxResult Convert(const std::string& Text) {
    bool Ok = false;
    TySyntaxResult R = Convert(Text, Ok);
    EXPECT_TRUE(Ok) << (Error ? CharToUTF8Lenient(Error->getReason()) : "");
    EXPECT_TRUE(R.Syntax()) << "not a valid syntax";
    return R;
  }
  // The failure's reason, or "(converted)".
  std::string Failure(const std::string& Text) {
    bool Ok = false;
    const TySyntaxResult R = Convert(Text, Ok);
    if (Ok) return "(converted)";
    EXPECT_TRUE(R.Bytes().empty());
    return Error ? CharToUTF8Lenient(Error->getReason()) : "(no error)";
  }
  Ref<CyRelaxNG2Syntax> Converter = New<CyRelaxNG2Syntax>();
  Ref<IyXMLErr> Error;
  std::string Last;
  int Count = 0;
};

TEST_F(RelaxNG2SyntaxTest, GlobalElementsFromStart) {
  const TySyntaxResult R =
      Convert(std::string("<grammar ") + RNG +
              " xmlns:a='http://relaxng.org/ns/compatibility/annotations/1.0'>"
              "<start><choice><ref name='one'/><group><ref name='two'/><optional><ref name='one'/></optional></group>"
              "<element><anyName/><empty/></element></choice></start>"
              "<define name='one'><element name='x' ns='urn:x'><a:documentation source='http://example.org/x'>The x."
              "</a:documentation><element name='inner'><empty/></element></element></define>"
              "<define name='two'><interleave><element name='y'><text/></element>"
              "<element name='x' ns='urn:x'><a:documentation>Second x.</a:documentation><empty/></element></interleave>"
              "</define><define name='unused'><element name='never'><empty/></element></define></grammar>");
  // One declaration per expanded name, the first pattern's type and
  // annotation; no groups; nested, unnamed and unreachable patterns are
  // not global.
  EXPECT_EQ(R.Xml(u"elements"),
            "<elements><element name=\"y\" type=\"y-type-4\"/><element name=\"{urn:x}x\" type=\"{urn:x}x-type-2\" "
            "annotation=\"The x.\" documentation=\"http://example.org/x\"/></elements>");
  EXPECT_EQ(R.Xml(u"namespaces"), "<namespaces><namespace uri=\"urn:x\"/></namespaces>");
  // Every element pattern has its own type, the unreachable one too.
  EXPECT_EQ(R.Syntax()->getGlobalTypes()->selectNodes(u"complexType[@nameless='true']")->Get_length(), 6);
}

TEST_F(RelaxNG2SyntaxTest, NestedGrammarsAndParentRefs) {
  const TySyntaxResult R =
      Convert(std::string("<grammar ") + RNG +
              "><start><grammar><start><choice>"
              "<ref name='local'/><parentRef name='outer'/></choice></start>"
              "<define name='local'><element name='l'><empty/></element></define></grammar></start>"
              "<define name='outer'><element name='o'><empty/></element></define>"
              "<define name='local'><element name='wrong'><empty/></element></define></grammar>");
  EXPECT_EQ(R.Xml(u"elements"),
            "<elements><element name=\"l\" type=\"l-type-1\"/><element name=\"o\" type=\"o-type-2\"/></elements>");
}

TEST_F(RelaxNG2SyntaxTest, AttributeDeclarations) {
  const TySyntaxResult R =
      Convert(std::string("<grammar ") + RNG +
              "><start><element name='e'>"
              "<attribute name='plain'/>"
              "<group><attribute name='grouped'><text/></attribute></group>"
              "<optional><attribute name='opt'><data type='int' " +
              XSD +
              "/></attribute></optional>"
              "<choice><attribute name='chosen'><ref name='int'/></attribute><empty/></choice>"
              "<zeroOrMore><ref name='viaRef'/></zeroOrMore>"
              "<attribute name='len'><data type='string' " +
              XSD +
              "><param name='maxLength'>10</param>"
              "<param name='pattern'>[a-z]+</param></data></attribute>"
              "<attribute name='enum'><choice><value>b</value><value>a</value><value>b</value></choice></attribute>"
              "<attribute name='builtin'><data type='token'/></attribute>"
              "<attribute><anyName/></attribute>"
              "<element name='child'><attribute name='notMine'/><empty/></element>"
              "</element></start><define name='int'><data type='int' " +
              XSD +
              "/></define>"
              "<define name='viaRef'><attribute name='inDefine'><text/></attribute></define></grammar>");
  const std::string A = R.Xml(u"types/complexType[@name='e-type-1']/attributes");
  struct {
    const char* Attribute;
    const char* Declaration;
  } const Cases[] = {
      {"plain",
       "<attribute name=\"plain\" use=\"mandatory\"><simpleType><datatypeRef "
       "name=\"{http://www.w3.org/2001/XMLSchema-datatypes}anySimpleType\"/></simpleType></attribute>"},
      {"grouped", "<attribute name=\"grouped\" use=\"mandatory\"><simpleType><unknownType/></simpleType></attribute>"},
      {"opt", "<attribute name=\"opt\" use=\"optional\" type=\"{http://www.w3.org/2001/XMLSchema-datatypes}int\"/>"},
      {"chosen",
       "<attribute name=\"chosen\" use=\"optional\" type=\"{http://www.w3.org/2001/XMLSchema-datatypes}int\"/>"},
      {"inDefine", "<attribute name=\"inDefine\" use=\"optional\"><simpleType><unknownType/></simpleType></attribute>"},
      {"len", "<attribute name=\"len\" use=\"mandatory\" type=\"len-type-3\"/>"},
      {"enum",
       "<attribute name=\"enum\" use=\"mandatory\"><simpleType><enumeratedType><enumeration value=\"a\"/><enumeration "
       "value=\"b\"/></enumeratedType></simpleType></attribute>"},
      {"builtin", "<attribute name=\"builtin\" use=\"mandatory\"><simpleType><unknownType/></simpleType></attribute>"},
  };
  for (const auto& C : Cases) {
    const std::string Open = std::string("<attribute name=\"") + C.Attribute + "\"";
    const size_t At = A.find(Open);
    ASSERT_NE(At, std::string::npos) << C.Attribute << " in " << A;
    EXPECT_EQ(A.substr(At, std::string(C.Declaration).size()), C.Declaration) << C.Attribute;
  }
  EXPECT_EQ(A.find("notMine"), std::string::npos) << A;
  EXPECT_EQ(R.Xml(u"types/simpleType[@name='len-type-3']"),
            "<simpleType name=\"len-type-3\"><datatypeRef name=\"" + B +
                "string\" maxLength=\"10\"><patterns><pattern value=\"[a-z]+\"/></patterns></datatypeRef>"
                "</simpleType>");
}

TEST_F(RelaxNG2SyntaxTest, ContentModelsAndSimpleContent) {
  struct {
    const char* Content;
    const char* Model;  // the type's model node
  } const Cases[] = {
      {"<empty/>", "<model><complex/><simple/></model>"},
      {"<text/>", "<model><complex textAllowed=\"true\"/><simple/></model>"},
      {"<data type='integer' datatypeLibrary='http://www.w3.org/2001/XMLSchema-datatypes'/>",
       "<model><complex/><simple type=\"{http://www.w3.org/2001/XMLSchema-datatypes}integer\"/></model>"},
      {"<data type='integer' datatypeLibrary='http://www.w3.org/2001/XMLSchema-datatypes'>"
       "<param name='maxInclusive'>10</param></data>",
       "<model><complex/><simple><simpleType><datatypeRef name=\"{http://www.w3.org/2001/XMLSchema-datatypes}integer\" "
       "maxInclusive=\"10\"/></simpleType></simple></model>"},
      {"<choice><value>b</value><value>a</value><value>a</value></choice>",
       "<model><complex/><simple><simpleType><enumeratedType><enumeration value=\"a\"/><enumeration "
       "value=\"b\"/></enumeratedType></simpleType></simple></model>"},
      {"<oneOrMore><ref name='item'/></oneOrMore>",
       "<model><complex elementsAllowed=\"true\"><repetition min=\"1\" max=\"-1\"><element name=\"item\" "
       "type=\"item-type-2\"/></repetition></complex><simple/></model>"},
      {"<element name='a'><empty/></element><element name='a'><text/></element><optional><element name='b'>"
       "<empty/></element></optional>",
       "<model><complex elementsAllowed=\"true\"><sequence><element name=\"a\" type=\"a-type-2\"/><optional>"
       "<element name=\"b\" type=\"b-type-4\"/></optional></sequence></complex><simple/></model>"},
      {"<choice><attribute name='x'/><element name='c'><empty/></element></choice>",
       "<model><complex elementsAllowed=\"true\"><optional><element name=\"c\" type=\"c-type-2\"/></optional>"
       "</complex><simple/></model>"},
      // Failures inside one type are absorbed: both flags stay, no content.
      {"<anyName/><empty/>", "<model><complex elementsAllowed=\"true\" textAllowed=\"true\"/><simple/></model>"},
      {"<list><data type='int'/></list>",
       "<model><complex elementsAllowed=\"true\" textAllowed=\"true\"/><simple/></model>"},
  };
  for (const auto& C : Cases) {
    const TySyntaxResult R = Convert(std::string("<grammar ") + RNG + "><start><element name='e'>" + C.Content +
                                     "</element></start><define name='item'><element name='item'><empty/></element>"
                                     "</define></grammar>");
    EXPECT_EQ(R.Xml(u"types/complexType[@name='e-type-1']/model"), C.Model) << C.Content;
  }
}

// A define met from several element types gives each of them the same
// declarations (kept from its first walk and copied for the later ones):
// its use follows the operators above each reference, its attribute types
// with facets are declared for every reference, and a reference loop
// without an element still fails wherever it is met.
TEST_F(RelaxNG2SyntaxTest, DefinesSharedByElementTypes) {
  const TySyntaxResult R =
      Convert(std::string("<grammar ") + RNG +
              "><start><choice><element name='a'><ref name='attrs'/><ref name='inline'/></element>"
              "<element name='b'><optional><ref name='attrs'/></optional><zeroOrMore><ref name='inline'/></zeroOrMore>"
              "</element><element name='c'><ref name='attrs'/><ref name='inline'/></element></choice></start>"
              "<define name='attrs'><attribute name='id'/><attribute name='len'><data type='string' " +
              XSD +
              "><param name='maxLength'>4</param></data></attribute></define>"
              "<define name='inline'><choice><element name='x'><empty/></element><ref name='y'/></choice></define>"
              "<define name='y'><element name='y'><ref name='attrs'/><text/></element></define></grammar>");
  const std::string A = R.Xml(u"types/complexType[@name='a-type-1']");
  const std::string C = R.Xml(u"types/complexType[@name='c-type-3']");
  EXPECT_EQ(C.substr(C.find("<attributes>")), A.substr(A.find("<attributes>")));
  EXPECT_NE(A.find("<attribute name=\"id\" use=\"mandatory\""), std::string::npos) << A;
  EXPECT_NE(A.find("<attribute name=\"len\" use=\"mandatory\" type=\"len-type-"), std::string::npos) << A;
  EXPECT_NE(A.find("<element name=\"x\" type=\"x-type-4\"/><element name=\"y\" type=\"y-type-5\"/>"), std::string::npos)
      << A;
  const std::string B = R.Xml(u"types/complexType[@name='b-type-2']");
  EXPECT_NE(B.find("<attribute name=\"id\" use=\"optional\""), std::string::npos) << B;
  EXPECT_NE(B.find("<attribute name=\"len\" use=\"optional\""), std::string::npos) << B;
  EXPECT_NE(B.find("<repetition min=\"0\" max=\"-1\">"), std::string::npos) << B;
  // y's own type has the attributes too, and its text.
  const std::string Y = R.Xml(u"types/complexType[@name='y-type-5']");
  EXPECT_NE(Y.find("<attribute name=\"id\" use=\"mandatory\""), std::string::npos) << Y;
  EXPECT_NE(Y.find("textAllowed=\"true\""), std::string::npos) << Y;

  // The loop is met only from the second element type, after the define
  // it passes through was written once for the first.
  const std::string G = std::string("<grammar ") + RNG + ">";
  EXPECT_EQ(Failure(G + "<start><choice><element name='a'><ref name='shared'/></element>"
                        "<element name='b'><ref name='loop'/></element></choice></start>"
                        "<define name='shared'><group><element name='s'><empty/></element></group></define>"
                        "<define name='loop'><choice><ref name='shared'/><ref name='loop'/></choice></define>"
                        "</grammar>"),
            "The definition \"loop\" refers to itself without an element in between.");
}

TEST_F(RelaxNG2SyntaxTest, Failures) {
  const std::string G = std::string("<grammar ") + RNG + ">";
  EXPECT_EQ(Failure(std::string("<element ") + RNG + " name='x'><empty/></element>"),
            "Cannot find grammar in Relax NG Schema \"" + (Dir / "s1.rng").string() + "\".");
  EXPECT_EQ(Failure(G + "<start><empty/></start><define name='d'><ref name='missing'/></define></grammar>"),
            "Cannot find define \"missing\".");
  // A ref is resolved wherever it stands, inside a foreign element too.
  EXPECT_EQ(Failure(G + "<start><empty/></start><x:info xmlns:x='urn:x'><ref name='gone'/></x:info></grammar>"),
            "Cannot find define \"gone\".");
  EXPECT_EQ(Failure(G + "<start><element name='x'><empty/></element><nsName/></start></grammar>"),
            "Unsupported instruction \"nsName\".");
  EXPECT_EQ(
      Failure(G + "<start><list><empty/></list></start></grammar>").rfind("Instruction in unsupported context: \"", 0),
      0u);
  EXPECT_EQ(Failure(G + "<start><parentRef name='x'/></start></grammar>"), "Cannot find parent grammar.");
  // Reference loops without an element, on the walk from start and inside
  // an element's content, fail instead of recursing without end.
  EXPECT_EQ(Failure(G + "<start><ref name='a'/></start><define name='a'><ref name='b'/></define>"
                        "<define name='b'><optional><ref name='a'/></optional></define></grammar>"),
            "The definition \"a\" refers to itself without an element in between.");
  EXPECT_EQ(Failure(G + "<start><element name='e'><ref name='a'/></element></start>"
                        "<define name='a'><choice><text/><ref name='a'/></choice></define></grammar>"),
            "The definition \"a\" refers to itself without an element in between.");
  // Recursion through an element is fine, and so is the lookup of values
  // over a loop of references (each ref is expanded once).
  EXPECT_EQ(Failure(G + "<start><ref name='list'/></start><define name='list'><element name='item'><optional>"
                        "<ref name='list'/></optional></element></define></grammar>"),
            "(converted)");
  EXPECT_EQ(Failure(G + "<start><element name='e'><attribute name='a'><ref name='v'/></attribute></element>"
                        "</start><define name='v'><choice><value>x</value><ref name='v2'/></choice></define>"
                        "<define name='v2'><choice><value>y</value><ref name='v'/></choice></define></grammar>"),
            "(converted)");
}

TEST_F(RelaxNG2SyntaxTest, EventsAndUnreadableSchemas) {
  std::vector<std::string> Events;
  Converter->setOnOpen(
      [&](IyRelaxNG2Syntax*, StringView, StringView U) { Events.push_back("open " + CharToUTF8Lenient(String(U))); });
  Converter->setOnClose(
      [&](IyRelaxNG2Syntax*, StringView, StringView U) { Events.push_back("close " + CharToUTF8Lenient(String(U))); });
  Convert(std::string("<grammar ") + RNG + "><start><element name='x'><empty/></element></start></grammar>");
  std::string S = CharToUTF8Lenient(URL(Last));
  EXPECT_EQ(Events, (std::vector<std::string>{"open " + S, "close " + S}));
  Events.clear();
  EXPECT_NE(Failure("<grammar"), "(converted)");
  S = CharToUTF8Lenient(URL(Last));
  EXPECT_EQ(Events, (std::vector<std::string>{"open " + S}));
  Events.clear();
  const Ref<CyBlobByMemory> Blob = New<CyBlobByMemory>();
  EXPECT_FALSE(Converter->TranslateURL(u"1", u"", URL("gone.rng"), Ref<IyBlob>(Blob), nullptr, Error));
  EXPECT_TRUE(Events.empty());
  EXPECT_EQ(CharToUTF8Lenient(Error->getReason()),
            "Cannot load Relax NG Schema \"" + (Dir / "gone.rng").string() +
                "\".\r\nPlease make sure the computer is connected to the Internet.");
  EXPECT_EQ(Error->getLocation()->getURL(), URL("gone.rng"));
}

TEST_F(RelaxNG2SyntaxTest, DocBook5) {
  const std::filesystem::path Path = "/usr/share/xml/docbook/schema/rng/5.0/docbook.rng";
  if (!std::filesystem::exists(Path)) GTEST_SKIP() << "docbook5-xml is not installed";
  const Ref<CyBlobByMemory> Blob = New<CyBlobByMemory>();
  ASSERT_TRUE(Converter->TranslateURL(u"22.1", u"http://docbook.org/ns/docbook",
                                      UTF8ToCharStrict("file://" + Path.string()), Ref<IyBlob>(Blob), nullptr, Error))
      << CharToUTF8Lenient(Error->getReason());
  const TySyntaxResult R(Blob);
  const Ref<TxXMLSyntax> S = R.Syntax();
  ASSERT_TRUE(S);
  // The start reaches a few dozen elements; every element pattern has
  // its own type.
  EXPECT_GT(S->getGlobalElements()->Get_childNodes()->Get_length(), 20);
  EXPECT_GT(S->getGlobalTypes()->selectNodes(u"complexType[@nameless='true']")->Get_length(), 350);
  EXPECT_NE(R.Xml(u"elements/element[@name='{http://docbook.org/ns/docbook}para']"), "(none)");
}

}  // namespace
