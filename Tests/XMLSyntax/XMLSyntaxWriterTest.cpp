// The syntax writer: golden files for small grammars of each kind, the
// Flush passes on small fixtures, annotation texts and the collectors, and
// saving (atomic, escaped, error variant).
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>

#include "Support/TempFolder.h"
#include "SyntaxTestSupport.h"
#include "System/Utf_y.h"
#include "XMLSyntax/XMLDatatypes_y.h"
#include "XMLSyntax/XMLSyntax_xT.h"
#include "XMLSyntax/XMLSyntaxItems_y.h"
#include "XMLSyntax/XMLSyntaxWriter_xT.h"
#include "XMLSyntax/XMLSyntaxWriterAnnotation_xT.h"

namespace {

using TyXMLSyntaxWriterNode = Ref<IXMLDOMNode>;

String XMLSyntaxWriterB(StringView Local) { return BuiltInUniversalName(Local); }

Ref<TxXMLSyntaxWriter> NewWriter(TyXMLSyntaxWriterSchemaType Type = swXMLSchema, StringView Namespace = u"",
                                 const Ref<IyBlob>& Blob = nullptr, const Ref<IyLocalURL>& File = nullptr) {
  return New<TxXMLSyntaxWriter>(Blob, File, u"22.20261213", Namespace, u"", u"", Type);
}

std::string Xml(const TyXMLSyntaxWriterNode& Node) { return CharToUTF8Lenient(Node->Get_xml()); }

bool XMLSyntaxWriterWellFormed(const std::string& Bytes) {
  xmlDocPtr Doc = xmlReadMemory(Bytes.data(), static_cast<int>(Bytes.size()), "x.syn", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  xmlFreeDoc(Doc);
  return Doc != nullptr;
}

std::string WithFixedId(std::string Bytes) {
  return std::regex_replace(Bytes, std::regex(R"(id="\{[0-9A-F-]{36}\}")"),
                            R"(id="{00000000-0000-0000-0000-000000000000}")");
}

// Compares with the golden file; TAVRIX_UPDATE_GOLDEN=1 rewrites it.
void ExpectGolden(const std::string& Name, const std::string& Bytes) {
  const std::filesystem::path Path = std::filesystem::path(TAVRIX_SYNTAX_GOLDEN) / Name;
  if (getenv("TAVRIX_UPDATE_GOLDEN")) std::ofstream(Path, std::ios::binary) << Bytes;
  std::ifstream In(Path, std::ios::binary);
  ASSERT_TRUE(In) << "missing golden file " << Path;
  std::stringstream Golden;
  Golden << In.rdbuf();
  EXPECT_EQ(Golden.str(), Bytes) << Name;
  // The readers load it through the engine and find everything by XPath:
  // eight sections, the 46 built-in types, no text nodes anywhere.
  const Ref<IXMLDOMDocument2> Doc = XMLEngine()->CreateDocument(false);
  Doc->Set_async(false);
  ASSERT_TRUE(Doc->loadXML(UTF8ToCharStrict(Bytes))) << Name;
  Doc->setProperty(u"SelectionLanguage", String(u"XPath"));
  EXPECT_EQ(Doc->selectNodes(u"/syntax/*")->Get_length(), 8);
  EXPECT_EQ(Doc->selectNodes(u"/syntax/types/*[starts-with(@name, "
                             u"'{http://www.w3.org/2001/XMLSchema-datatypes}')]")
                ->Get_length(),
            46);
  EXPECT_EQ(Doc->selectNodes(u"//text()")->Get_length(), 0);
}

// Reports an annotation through the engine's SAX reader, as the schema
// object model does.
void Report(const Ref<ISAXContentHandler>& Collector, StringView Annotation) {
  const Ref<ISAXXMLReader> Reader = XMLEngine()->CreateSAXXMLReader();
  Reader->putContentHandler(Collector);
  Reader->parse(String(Annotation));
}

TEST(XMLSyntaxWriterGolden, DTDGrammar) {
  auto Blob = New<CyBlobByMemory>();
  auto W = New<TxXMLSyntaxWriter>(Blob, nullptr, u"22.20261213", u"", u"",
                                  u"http://joe:pw@example.org/dtd/order.dtd?rev=2#top", swDTD);
  const TyXMLSyntaxWriterNode Order = W->CreateElement(W->getElements(), u"order", u"", u"");
  const TyXMLSyntaxWriterNode OrderType = W->CreateComplexType(Order, false, false, u"", false);
  const TyXMLSyntaxWriterNode Model = AsXMLSyntaxElement(OrderType)->Children()[1]->Children()[0];
  const TyXMLSyntaxWriterNode Sequence = W->CreateGroup(Model, u"sequence");
  W->CreateElementRef(W->CreateRepetition(Sequence, 1, -1), u"item");
  W->CreateElementRef(W->CreateGroup(Sequence, u"optional"), u"note");
  const TyXMLSyntaxWriterNode Attributes = AsXMLSyntaxElement(OrderType)->Children()[0];
  W->CreateAttribute(Attributes, u"id", u"mandatory", XMLSyntaxWriterB(u"ID"), u"");
  const TyXMLSyntaxWriterNode Status = W->CreateAttribute(Attributes, u"status", u"optional", u"", u"pending");
  W->CreateSimpleTypeEnumerated(Status, u"", u"(open|closed)");
  // Names that would break the markup if written raw.
  W->CreateAttribute(Attributes, u"a\"<&>\u0001", u"fixed", XMLSyntaxWriterB(u"string"), u"x\ty\nz");
  W->WriteElementAnnotation(u"  An item\n   of the order  ");
  W->CreateElement(W->getElements(), u"item", XMLSyntaxWriterB(u"string"), u"");
  W->CreateElement(W->getElements(), u"note", u"", u"");
  W->CreateEntity(u"copy", u"  (c)\n\t 2026  ");
  W->Flush();
  ExpectGolden("dtd-order.syn", WithFixedId(Blob->Data()));
  EXPECT_NE(Blob->Data().find("systemID=\"http://example.org/dtd/order.dtd\""), std::string::npos);
}

TEST(XMLSyntaxWriterGolden, XMLSchemaGrammar) {
  auto Blob = New<CyBlobByMemory>();
  const String NS = u"{urn:shop}";
  auto W = New<TxXMLSyntaxWriter>(Blob, nullptr, u"22.20261213", u"urn:shop", u"http://u:p@example.org/shop.xsd?v=1#f",
                                  u"", swXMLSchema);
  W->CreateNamespace(u"urn:shop");
  W->CreateNamespacePrefix(u"urn:shop", u"s");
  W->CreateNamespacePrefix(u"urn:shop", u"t");  // the first prefix wins
  W->CreateSchema(u"http://example.org/shop.xsd");
  // The converter's own definition of a built-in type stays, annotated.
  W->CreateSimpleTypeUnknown(W->getTypes(), XMLSyntaxWriterB(u"string"));
  auto Patterns = New<CyFastStringDictionary>();
  Patterns->Insert(String(u"[A-Z]{3}"));
  Patterns->Insert(String(u"\\d+"));
  W->CreateSimpleTypeDatatypeRef(W->getTypes(), NS + u"Code", XMLSyntaxWriterB(u"token"), u"-1", u"2", u"-1", u"", u"",
                                 u"", u"", u"", u"", Patterns);
  const TyXMLSyntaxWriterNode Type = W->CreateComplexType(W->getTypes(), false, true, NS + u"OrderType", false);
  const auto TypeE = AsXMLSyntaxElement(Type);
  const TyXMLSyntaxWriterNode Choice = W->CreateGroup(TypeE->Children()[1]->Children()[0], u"choice");
  W->CreateElement(Choice, NS + u"item", XMLSyntaxWriterB(u"string"), u"");
  W->CreateGroup(Choice, u"NIL");
  W->CreateElementRef(Choice, NS + u"note");
  W->CreateAttribute(TypeE->Children()[0], u"anything", u"optional", XMLSyntaxWriterB(u"anyType"), u"");
  W->AddAbstractElement(NS + u"note");
  W->AddElementSubstitute(NS + u"note", NS + u"remark");
  W->AddElementSubstitute(NS + u"note", NS + u"memo");
  auto Collector = New<TxXMLSyntaxWriterElementAnnotation>(Ref<IxXMLSyntaxWriter>(W));
  Report(Collector,
         u"<xs:annotation xmlns:xs='http://www.w3.org/2001/XMLSchema'>"
         u"<xs:documentation source='http://example.org/doc/order.html'>An order\n      of goods"
         u"</xs:documentation></xs:annotation>");
  W->CreateElement(W->getElements(), NS + u"order", NS + u"OrderType", u"");
  W->CreateElement(W->getElements(), NS + u"memo", NS + u"Code", u"");
  W->CreateElement(W->getElements(), NS + u"remark", u"", u"");
  W->Flush();
  ExpectGolden("xsd-shop.syn", WithFixedId(Blob->Data()));
  const std::string& Out = Blob->Data();
  EXPECT_NE(Out.find("schemaURL=\"http://example.org/shop.xsd\""), std::string::npos);
  EXPECT_NE(Out.find("annotation=\"An order of goods.\" documentation=\"http://example.org/doc/order.html\""),
            std::string::npos);
}

TEST(XMLSyntaxWriterGolden, InferredGrammar) {
  auto Blob = New<CyBlobByMemory>();
  auto W = New<TxXMLSyntaxWriter>(Blob, nullptr, u"22.20261213", u"urn:given", u"file:///tmp/sample.xml", u"",
                                  swRelaxNGSchema);
  const String NS = u"{urn:inferred}";
  const TyXMLSyntaxWriterNode Root = W->CreateElement(W->getElements(), NS + u"root", u"", u"");
  const auto Type = AsXMLSyntaxElement(W->CreateComplexType(Root, false, false, NS + u"root", true));
  const TyXMLSyntaxWriterNode Outer = W->CreateGroup(Type->Children()[1]->Children()[0], u"sequence");
  const TyXMLSyntaxWriterNode Inner = W->CreateGroup(Outer, u"sequence");
  W->CreateElement(Inner, NS + u"a", u"", u"");
  W->CreateElement(Inner, NS + u"b", u"", u"");
  const TyXMLSyntaxWriterNode Interleave = W->CreateGroup(Outer, u"interleave");
  W->CreateElement(W->CreateRepetition(Interleave, 0, -1), NS + u"c", XMLSyntaxWriterB(u"int"), u"");
  W->CreateAny(Outer, {String()}, {String(u"##other")});
  W->CreateAttribute(Type->Children()[0], u"lang", u"optional", u"", u"");
  W->CreateAttribute(Type->Children()[0], u"lang", u"mandatory", u"", u"");  // a repeat is dropped
  W->Flush();
  ExpectGolden("inferred.syn", WithFixedId(Blob->Data()));
  EXPECT_NE(Blob->Data().find("namespace=\"urn:inferred\""), std::string::npos);
}

TEST(XMLSyntaxWriter, EmptyGrammarHoldsSectionsAndTheBuiltInTypes) {
  auto W = NewWriter(), W2 = NewWriter();
  W->Flush();
  const auto Root = AsXMLSyntaxElement(W->getSyntax());
  std::vector<String> Sections;
  for (const auto& S : Root->Children()) Sections.push_back(S->Name());
  EXPECT_EQ(Sections, (std::vector<String>{u"attributes", u"elements", u"entities", u"namespaces", u"namespacePrefixes",
                                           u"schemas", u"types", u"xslt"}));
  const auto& Types = AsXMLSyntaxElement(W->getTypes())->Children();
  ASSERT_EQ(Types.size(), 46u);
  for (const auto& T : Types) EXPECT_FALSE(T->HasAttribute(u"annotation"));
  EXPECT_TRUE(AsXMLSyntaxElement(W->getXSLT())->Children().empty());
  EXPECT_NE(Root->AttributeOr(u"id"), AsXMLSyntaxElement(W2->getSyntax())->AttributeOr(u"id"));
  EXPECT_TRUE(std::regex_match(CharToUTF8Lenient(Root->AttributeOr(u"id")),
                               std::regex(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\})")));
}

// The nine facets the writer puts on a datatype reference are the nine the
// reader finds there, each under its own name.
TEST(XMLSyntaxWriter, EveryFacetRoundTripsThroughTheReader) {
  auto W = NewWriter();
  W->CreateSimpleTypeDatatypeRef(W->getTypes(), u"Facets", XMLSyntaxWriterB(u"decimal"), u"1", u"2", u"3", u"4", u"5",
                                 u"6", u"7", u"8", u"9", nullptr);
  W->Flush();
  const Ref<TxXMLSyntax> Syntax = SyntaxOf(Xml(W->getSyntax()));
  const auto Type =
      QueryOrRaise<IySimpleTypeDatatypeRef>(FindXMLSyntaxType(u"Facets", New<CyXMLPrefixMappings>(), Syntax));
  const std::vector<String> Read = {Type->getLength(),       Type->getMinLength(),      Type->getMaxLength(),
                                    Type->getMinExclusive(), Type->getMinInclusive(),   Type->getMaxExclusive(),
                                    Type->getMaxInclusive(), Type->getFractionDigits(), Type->getTotalDigits()};
  EXPECT_EQ(Read, (std::vector<String>{u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"}));
}

TEST(XMLSyntaxWriter, EnumeratedTypes) {
  struct TyCase {
    StringView Default, Text;
    const char* Expected;  // nullptr: nothing written
  };
  const TyCase Cases[] = {
      {u"", u"a|b", nullptr},
      {u"", u"(", nullptr},
      {u"", u"()", "<enumeratedType/>"},
      {u"", u"(a| b|)",
       "<enumeratedType><enumeration value=\"a\"/><enumeration value=\" b\"/><enumeration value=\"\"/>"
       "</enumeratedType>"},
      {u"c", u"(a|b)",
       "<enumeratedType><enumeration value=\"a\"/><enumeration value=\"b\"/><enumeration value=\"c\"/>"
       "</enumeratedType>"},
      {u"b", u"(a|b)", "<enumeratedType><enumeration value=\"a\"/><enumeration value=\"b\"/></enumeratedType>"},
  };
  for (const TyCase& C : Cases) {
    auto W = NewWriter();
    const TyXMLSyntaxWriterNode Attribute = W->CreateAttribute(W->getAttributes(), u"x", u"optional", u"", C.Default);
    const TyXMLSyntaxWriterNode Result = W->CreateSimpleTypeEnumerated(Attribute, u"", C.Text);
    if (!C.Expected) {
      EXPECT_FALSE(Result);
      EXPECT_FALSE(Attribute->hasChildNodes());
    } else {
      ASSERT_TRUE(Result);
      EXPECT_EQ(Xml(Result), C.Expected);
      EXPECT_EQ(Xml(Attribute->Get_firstChild()->Get_firstChild()), C.Expected);
    }
  }
  auto W = NewWriter();
  EXPECT_FALSE(W->CreateSimpleTypeEnumerated(W->getTypes(), u"t", New<CyFastStringDictionary>()));
  EXPECT_FALSE(W->getTypes()->hasChildNodes());
}

// Builds a model under a fresh element, flushes and gives the element's
// complex content.
std::string FlushModel(const std::function<void(TxXMLSyntaxWriter&, const TyXMLSyntaxWriterNode&)>& Build,
                       const std::function<void(TxXMLSyntaxWriter&)>& Register = {}) {
  auto W = NewWriter();
  const auto Type = AsXMLSyntaxElement(W->CreateComplexType(W->getTypes(), false, false, u"T", false));
  const TyXMLSyntaxWriterNode Complex = Type->Children()[1]->Children()[0];
  Build(*W, Complex);
  if (Register) Register(*W);
  W->Flush();
  return Xml(Complex);
}

TEST(XMLSyntaxWriter, FlushResolvesPlaceholdersAndSimplifiesModels) {
  const std::string Open = "<complex elementsAllowed=\"true\">", Close = "</complex>";
  EXPECT_EQ(FlushModel([](TxXMLSyntaxWriter& W, const TyXMLSyntaxWriterNode& C) {
              const TyXMLSyntaxWriterNode Choice = W.CreateGroup(C, u"choice");
              W.CreateElement(Choice, u"a", u"t", u"");
              W.CreateGroup(Choice, u"NIL");
            }),
            Open + "<optional><element name=\"a\" type=\"t\"/></optional>" + Close);
  EXPECT_EQ(FlushModel([](TxXMLSyntaxWriter& W, const TyXMLSyntaxWriterNode& C) {
              const TyXMLSyntaxWriterNode Choice = W.CreateGroup(W.CreateGroup(C, u"optional"), u"choice");
              W.CreateGroup(Choice, u"NIL");
              W.CreateGroup(Choice, u"NIL");
            }),
            "<complex elementsAllowed=\"true\"/>");
  EXPECT_EQ(
      FlushModel([](TxXMLSyntaxWriter& W, const TyXMLSyntaxWriterNode& C) {
        const TyXMLSyntaxWriterNode Outer = W.CreateGroup(C, u"sequence");
        const TyXMLSyntaxWriterNode Inner = W.CreateGroup(Outer, u"sequence");
        W.CreateElementRef(Inner, u"a");
        W.CreateElementRef(Inner, u"b");
        W.CreateElementRef(Outer, u"c");
      }),
      Open + "<sequence><elementRef name=\"a\"/><elementRef name=\"b\"/><elementRef name=\"c\"/></sequence>" + Close);
  // An abstract head without members: the empty choice goes, and the
  // compositors that become empty in turn.
  EXPECT_EQ(FlushModel(
                [](TxXMLSyntaxWriter& W, const TyXMLSyntaxWriterNode& C) {
                  W.CreateElementRef(W.CreateRepetition(W.CreateGroup(C, u"sequence"), 0, 3), u"h");
                },
                [](TxXMLSyntaxWriter& W) { W.AddAbstractElement(u"h"); }),
            "<complex elementsAllowed=\"true\"/>");
  // A head among its own members stays once; a member that is itself a
  // later head is expanded again.
  EXPECT_EQ(FlushModel([](TxXMLSyntaxWriter& W, const TyXMLSyntaxWriterNode& C) { W.CreateElementRef(C, u"a"); },
                       [](TxXMLSyntaxWriter& W) {
                         W.AddElementSubstitute(u"a", u"a");
                         W.AddElementSubstitute(u"a", u"b");
                         W.AddElementSubstitute(u"b", u"c");
                         W.AddElementSubstitute(u"b", u"d");
                       }),
            Open + "<choice><elementRef name=\"a\"/><elementRef name=\"c\"/><elementRef name=\"d\"/></choice>" + Close);
  // Each change makes the next one possible a level up or at the children
  // it moved: an empty choice empties the compositors around it in turn,
  // the one-child choice and sequence left above give way, and a sequence
  // giving way puts an optional straight inside another.
  EXPECT_EQ(FlushModel([](TxXMLSyntaxWriter& W, const TyXMLSyntaxWriterNode& C) {
              const TyXMLSyntaxWriterNode Outer = W.CreateGroup(C, u"sequence");
              W.CreateGroup(W.CreateGroup(W.CreateGroup(W.CreateGroup(Outer, u"choice"), u"sequence"), u"optional"),
                            u"choice");
              const TyXMLSyntaxWriterNode Inner = W.CreateGroup(W.CreateGroup(Outer, u"choice"), u"choice");
              W.CreateElementRef(Inner, u"a");
              W.CreateElementRef(Inner, u"b");
            }),
            Open + "<choice><elementRef name=\"a\"/><elementRef name=\"b\"/></choice>" + Close);
  EXPECT_EQ(FlushModel([](TxXMLSyntaxWriter& W, const TyXMLSyntaxWriterNode& C) {
              const TyXMLSyntaxWriterNode Outer = W.CreateGroup(W.CreateGroup(C, u"sequence"), u"optional");
              const TyXMLSyntaxWriterNode Inner = W.CreateGroup(W.CreateGroup(Outer, u"sequence"), u"optional");
              W.CreateElementRef(Inner, u"x");
              W.CreateElementRef(Inner, u"y");
            }),
            Open + "<optional><elementRef name=\"x\"/><elementRef name=\"y\"/></optional>" + Close);
  // Nested repetitions keep the outer bounds.
  EXPECT_EQ(FlushModel([](TxXMLSyntaxWriter& W, const TyXMLSyntaxWriterNode& C) {
              W.CreateElementRef(W.CreateRepetition(W.CreateRepetition(C, 1, 5), 0, -1), u"x");
            }),
            Open + "<repetition min=\"1\" max=\"5\"><elementRef name=\"x\"/></repetition>" + Close);
}

TEST(XMLSyntaxWriter, FlushTypesFlatListsAndOrder) {
  auto W = NewWriter();
  W->CreateAttribute(W->getAttributes(), u"z", u"optional", u"", u"");
  W->CreateAttribute(W->getAttributes(), u"Z", u"optional", u"", u"");
  const TyXMLSyntaxWriterNode E = W->CreateElement(W->getElements(), u"e", u"", u"");
  const auto Type = AsXMLSyntaxElement(W->CreateComplexType(E, false, false, u"", false));
  const TyXMLSyntaxWriterNode Seq = W->CreateGroup(Type->Children()[1]->Children()[0], u"sequence");
  W->CreateElement(Seq, u"b", u"first", u"");
  W->CreateElementRef(Seq, u"a");
  W->CreateElement(W->CreateGroup(Seq, u"optional"), u"b", u"second", u"");
  W->Flush();
  EXPECT_EQ(Xml(W->getAttributes()), "<attributes><attribute name=\"Z\" use=\"optional\" type=\"" +
                                         CharToUTF8Lenient(XMLSyntaxWriterB(u"anySimpleType")) +
                                         "\"/><attribute name=\"z\" use=\"optional\" type=\"" +
                                         CharToUTF8Lenient(XMLSyntaxWriterB(u"anySimpleType")) + "\"/></attributes>");
  EXPECT_EQ(Xml(Type->Children()[2]), "<FLAT><elementRef name=\"a\"/><element name=\"b\" type=\"second\"/></FLAT>");
  // xslt: one copy per element name, from its last occurrence.
  std::vector<std::string> XSLT;
  for (const auto& C : AsXMLSyntaxElement(W->getXSLT())->Children()) XSLT.push_back(Xml(C));
  ASSERT_EQ(XSLT.size(), 2u);
  EXPECT_EQ(XSLT[0], "<element name=\"b\" type=\"second\"/>");
  EXPECT_EQ(XSLT[1].rfind("<element name=\"e\"><complexType>", 0), 0u);
}

TEST(XMLSyntaxWriter, FlatListPrefersReferencesOverElementsOverWildcards) {
  auto W = NewWriter();
  const TyXMLSyntaxWriterNode E = W->CreateElement(W->getElements(), u"e", u"", u"");
  const auto Type = AsXMLSyntaxElement(W->CreateComplexType(E, false, false, u"", false));
  const TyXMLSyntaxWriterNode Seq = W->CreateGroup(Type->Children()[1]->Children()[0], u"sequence");
  // Per name: a reference wins over an element met after it, an element
  // over a wildcard; among equals the last one.
  W->CreateElementRef(Seq, u"a");
  W->CreateElement(Seq, u"a", u"t1", u"");
  W->CreateElement(Seq, u"b", u"t1", u"");
  W->CreateElement(Seq, u"b", u"t2", u"");
  W->CreateAny(Seq, {}, {u"##any"});
  W->Flush();
  EXPECT_EQ(Xml(Type->Children()[2]),
            "<FLAT><any name=\" \" excludeURI=\"\" includeURI=\"##any\"/><elementRef name=\"a\"/>"
            "<element name=\"b\" type=\"t2\"/></FLAT>");
}

// The attribute list of a new global element's complex type.
TyXMLSyntaxWriterNode AttributesOfNewElement(TxXMLSyntaxWriter& W) {
  const TyXMLSyntaxWriterNode E = W.CreateElement(W.getElements(), u"e", u"", u"");
  return AsXMLSyntaxElement(W.CreateComplexType(E, false, false, u"", false))->Children()[0];
}

TEST(XMLSyntaxWriter, RepeatedAttributeNamesGoPerParent) {
  auto W = NewWriter();
  const TyXMLSyntaxWriterNode Attributes = AttributesOfNewElement(*W);
  // The attributes of two parents come in turns; the one-child choice at
  // the end moves its attribute up, where its name is then repeated.
  W->CreateAttribute(Attributes, u"a", u"optional", u"t", u"");
  const TyXMLSyntaxWriterNode Choice = W->CreateGroup(Attributes, u"choice");
  W->CreateAttribute(Choice, u"a", u"optional", u"t", u"");
  W->CreateAttribute(Choice, u"b", u"optional", u"t", u"");
  W->CreateAttribute(Attributes, u"a", u"mandatory", u"t", u"");
  W->CreateAttribute(Attributes, u"b", u"optional", u"t", u"");
  W->CreateAttribute(W->CreateGroup(Attributes, u"choice"), u"b", u"mandatory", u"t", u"");
  W->Flush();
  const auto A = [](const char* Name) {
    return std::string("<attribute name=\"") + Name + "\" use=\"optional\" type=\"t\"/>";
  };
  EXPECT_EQ(Xml(Attributes),
            "<attributes><choice>" + A("a") + A("b") + "</choice>" + A("a") + A("b") + "</attributes>");
}

TEST(XMLSyntaxWriter, ARemovedRepeatLetsItsCompositorGiveWay) {
  // The repeat inside the choice goes, the choice of one child left gives
  // way, and the attribute it moved up repeats one before it.
  auto W = NewWriter();
  const TyXMLSyntaxWriterNode Attributes = AttributesOfNewElement(*W);
  W->CreateAttribute(Attributes, u"a", u"mandatory", u"t", u"");
  const TyXMLSyntaxWriterNode Choice = W->CreateGroup(W->CreateGroup(Attributes, u"sequence"), u"choice");
  W->CreateAttribute(Choice, u"a", u"optional", u"t", u"");
  W->CreateAttribute(Choice, u"a", u"optional", u"t", u"");
  W->Flush();
  EXPECT_EQ(Xml(Attributes), "<attributes><attribute name=\"a\" use=\"mandatory\" type=\"t\"/></attributes>");
}

TEST(XMLSyntaxWriter, LargeSavesAreTheTextInUTF8) {
  // Several hundred kilobytes: the saved bytes come in pieces, and the
  // xslt section repeats elements written whole, some across two pieces.
  // Values of every length up to 24 with a character to escape or encode
  // at every position, the runs of plain ASCII between of every length.
  const Ref<CyBlobByMemory> Blob = New<CyBlobByMemory>();
  auto W = NewWriter(swXMLSchema, u"", Blob);
  const std::array<Char, 8> Odd = {u'&', u'<', u'>', u'"', u'\t', u'\u00E9', u'\u8000', Char(0xD800)};
  for (int I = 0; I < 4000; ++I) {
    String Value(static_cast<size_t>(I % 25), u'v');
    if (!Value.empty()) Value[static_cast<size_t>(I / 25) % Value.size()] = Odd[static_cast<size_t>(I) % Odd.size()];
    const TyXMLSyntaxWriterNode E =
        W->CreateElement(W->getElements(), u"e" + UTF8ToCharStrict(std::to_string(I)), u"", Value);
    const TyXMLSyntaxWriterNode Type = W->CreateComplexType(E, false, I % 2 == 0, u"", false);
    W->CreateAttribute(AsXMLSyntaxElement(Type)->Children()[0], u"a" + UTF8ToCharStrict(std::to_string(I % 7)),
                       u"optional", u"t", Value);
  }
  W->Flush();
  const std::string& Bytes = Blob->Data();
  ASSERT_GT(Bytes.size(), size_t(1) << 20);
  EXPECT_EQ(Bytes, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + CharToUTF8Lenient(W->getSyntax()->Get_xml()));
  EXPECT_EQ(Bytes, W->SaveToUTF8());
  EXPECT_TRUE(XMLSyntaxWriterWellFormed(Bytes));
}

// Elements are placed in blocks per thread: made on one thread, they stay
// whole while others are made and freed, and may be freed on another.
TEST(XMLSyntaxWriter, ElementsOutliveTheThreadThatMadeThem) {
  const auto Name = [](int I) { return u"name-" + String(1, Char(u'a' + I % 26)) + String(size_t(I % 7), u'x'); };
  std::vector<Ref<CyXMLSyntaxElement>> Made;
  std::thread([&] {
    for (int I = 0; I < 3000; ++I) {
      Made.push_back(New<CyXMLSyntaxElement>(I % 2 ? u"elementRef" : u"own"));
      Made.back()->SetAttribute(u"name", Name(I));
    }
  }).join();
  std::vector<Ref<CyXMLSyntaxElement>> Here;
  for (int I = 0; I < 3000; ++I) {
    if (I % 3 == 0) Made[size_t(I)] = nullptr;
    Here.push_back(New<CyXMLSyntaxElement>(u"choice"));
    Here.back()->SetAttribute(u"name", Name(I + 1));
  }
  for (int I = 0; I < 3000; ++I) {
    if (Made[size_t(I)]) {
      EXPECT_EQ(Made[size_t(I)]->Name(), I % 2 ? u"elementRef" : u"own");
      EXPECT_EQ(Made[size_t(I)]->AttributeOr(u"name"), Name(I));
    }
    EXPECT_EQ(Here[size_t(I)]->AttributeOr(u"name"), Name(I + 1));
  }
  std::thread([&] { Here.clear(); }).join();
  Made.clear();
}

// A large tree built, written into pieces and freed, then built and written
// again, while the main heap's free end is too short for the blocks: the
// second build gets its memory back from the heap instead of fresh pages
// (the C library maps a large request it cannot place, and unmaps it at its
// free, so every build would fault in all its pages again).
#if defined(__SANITIZE_ADDRESS__)
#define TAVRIX_SYNTAX_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVRIX_SYNTAX_TEST_ASAN 1
#endif
#endif
TEST(XMLSyntaxWriter, ATreeBuiltAgainReusesTheHeapWhenItsFreeEndIsShort) {
#if defined(TAVRIX_SYNTAX_TEST_ASAN)
  GTEST_SKIP() << "the sanitizer's allocator has its own heap";
#endif
  const auto Faults = [] {
    rusage U{};
    getrusage(RUSAGE_THREAD, &U);
    return U.ru_minflt;
  };
  const auto BuildAndWrite = [&] {
    const long Before = Faults();
    const Ref<CyXMLSyntaxElement> Root = New<CyXMLSyntaxElement>(u"elements");
    for (int I = 0; I < 60000; ++I) {
      const Ref<CyXMLSyntaxElement> E = New<CyXMLSyntaxElement>(u"element");
      E->SetAttribute(u"name", u"element-name-" + UTF8ToCharStrict(std::to_string(I)));
      E->SetAttribute(u"type", u"element-type-" + UTF8ToCharStrict(std::to_string(I)));
      Root->Append(E);
    }
    TyUTF8Pieces Pieces;
    Root->SerializeUTF8(Pieces);
    EXPECT_GT(Pieces.Size, size_t(3) << 20);
    return Faults() - Before;
  };
  // The heap's free end taken by one block the size of nearly all of it.
  std::vector<std::unique_ptr<char, decltype(&std::free)>> Fillers;
  for (int I = 0; I < 8 && mallinfo2().keepcost > (size_t(64) << 10); ++I)
    Fillers.emplace_back(static_cast<char*>(std::malloc(mallinfo2().keepcost - (size_t(48) << 10))), &std::free);
  ASSERT_LE(mallinfo2().keepcost, size_t(64) << 10);
  const long First = BuildAndWrite();
  const long Second = BuildAndWrite();
  // The tree and its text hold over 3,000 pages; the second build touches
  // at most a tenth as many afresh.
  EXPECT_LT(Second, 300) << "first build " << First;
}

// Attribute texts lie in the same blocks (above 2 KB on the heap): a value
// set again grows or shrinks across those sizes and keeps its text, and
// the copies of an element keep theirs when it goes.
TEST(XMLSyntaxWriter, AttributeTextsOfEveryLengthSurviveChangesAndCopies) {
  const Ref<CyXMLSyntaxElement> E = New<CyXMLSyntaxElement>(u"element");
  Ref<CyXMLSyntaxElement> Copy;
  for (const size_t Length : {size_t(3), size_t(7), size_t(8), size_t(900), size_t(1100), size_t(5000), size_t(12)}) {
    const String Value(Length, Char(u'a' + Length % 26));
    E->SetAttribute(u"documentation", Value);
    E->SetAttribute(u"n", Value);
    EXPECT_EQ(E->AttributeOr(u"documentation"), Value);
    EXPECT_EQ(E->AttributeOr(u"n"), Value);
    if (Length == 5000) Copy = E->Clone(false);
  }
  ASSERT_EQ(E->Attributes().size(), size_t(2));
  const String Kept(5000, Char(u'a' + 5000 % 26));
  EXPECT_EQ(Copy->AttributeOr(u"documentation"), Kept);
  std::thread([&] { Copy->SetAttribute(u"n", u"set on another thread"); }).join();
  EXPECT_EQ(Copy->AttributeOr(u"n"), u"set on another thread");
  EXPECT_EQ(E->AttributeOr(u"n"), String(12, Char(u'a' + 12)));
}

// The copies the writer takes at the end of Flush are made only when
// changed: until then they read and write as their originals, after that
// they are copies of their own.
TEST(XMLSyntaxWriter, PendingCopiesReadAsTheirOriginalsAndSplitOffWhenChanged) {
  const auto Original = New<CyXMLSyntaxElement>(u"element");
  Original->SetAttribute(u"name", u"e\u00E9");
  const auto Child = New<CyXMLSyntaxElement>(u"own");
  Child->SetAttribute(u"v", u"1");
  Original->Append(Child);
  const std::string Whole = Xml(Original), Alone = "<element name=\"e\u00E9\"/>";
  struct TyCase {
    const char* Name;
    bool Deep;
    std::function<void(const Ref<CyXMLSyntaxElement>&)> Change;
    std::string Expected;
  };
  const TyCase Cases[] = {
      {"attribute set", true, [](const auto& C) { C->SetAttribute(u"name", u"x"); },
       "<element name=\"x\"><own v=\"1\"/></element>"},
      {"attribute removed", false, [](const auto& C) { C->removeAttribute(u"name"); }, "<element/>"},
      {"child appended", true, [](const auto& C) { C->Append(New<CyXMLSyntaxElement>(u"any")); },
       "<element name=\"e\u00E9\"><own v=\"1\"/><any/></element>"},
      {"child reached and changed", true,
       [](const auto& C) { AsXMLSyntaxElement(C->Get_firstChild())->SetAttribute(u"v", u"2"); },
       "<element name=\"e\u00E9\"><own v=\"2\"/></element>"},
      {"shallow copy given a child", false, [](const auto& C) { C->Append(New<CyXMLSyntaxElement>(u"any")); },
       "<element name=\"e\u00E9\"><any/></element>"},
  };
  for (const TyCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const auto Copy = CyXMLSyntaxElement::Copy(*Original, Case.Deep);
    EXPECT_TRUE(Copy->IsPendingCopy());
    EXPECT_EQ(Xml(Copy), Case.Deep ? Whole : Alone);
    EXPECT_EQ(Copy->AttributeOr(u"name"), u"e\u00E9");
    EXPECT_TRUE(Copy->Children().empty());
    // A copy of the pending copy stands for the same thing.
    EXPECT_EQ(Xml(CyXMLSyntaxElement::Copy(*Copy, true)), Xml(Copy));
    EXPECT_EQ(Xml(Copy->Clone(true)), Xml(Copy));
    Case.Change(Copy);
    EXPECT_FALSE(Copy->IsPendingCopy());
    EXPECT_EQ(Xml(Copy), Case.Expected);
    EXPECT_EQ(Xml(Original), Whole);
    for (const auto& C : Copy->Children()) EXPECT_EQ(C->Parent(), Copy.get());
  }
}

TEST(XMLSyntaxWriter, SavedBytesAreTheTextInUTF8) {
  const Ref<CyBlobByMemory> Blob = New<CyBlobByMemory>();
  auto W = NewWriter(swXMLSchema, u"", Blob);
  // Non-ASCII names (a vocabulary name and one of the converter's own),
  // a surrogate pair, a lone surrogate, a control character, the escaped
  // characters and line ends.
  const TyXMLSyntaxWriterNode E = W->CreateElement(W->getElements(), u"caf\u00E9\U0001D11E", u"", u"");
  const TyXMLSyntaxWriterNode G = W->CreateGroup(E, u"gr\u00FC\u00DFe");
  String Value = u"\u65E5";
  Value += Char(0xD800);
  Value += u"x\u0001\t\n\r\"<>&";
  Value += Char(0xDC00);
  AsXMLSyntaxElement(G)->SetAttribute(u"v", Value);
  W->Flush();
  const std::string& Bytes = Blob->Data();
  EXPECT_EQ(Bytes, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + CharToUTF8Lenient(W->getSyntax()->Get_xml()));
  EXPECT_NE(Bytes.find("<element name=\"caf\xC3\xA9\xF0\x9D\x84\x9E\""), std::string::npos);
  EXPECT_NE(Bytes.find("<gr\xC3\xBC\xC3\x9F"
                       "e v=\"\xE6\x97\xA5\xEF\xBF\xBDx\xEF\xBF\xBD&#9;&#10;&#13;&quot;&lt;&gt;&amp;"
                       "\xEF\xBF\xBD\"/>"),
            std::string::npos);
  EXPECT_TRUE(XMLSyntaxWriterWellFormed(Bytes));
}

TEST(XMLSyntaxWriter, AnnotationsAndDocumentation) {
  struct TyCase {
    StringView In, Out;
  };
  const TyCase Annotations[] = {{u"  Two\n    lines  ", u"Two lines."},
                                {u"Stop!", u"Stop!"},
                                {u"Why?", u"Why?"},
                                {u"Done.", u"Done."},
                                {u" \t\r\n ", u""}};
  for (const TyCase& C : Annotations) EXPECT_EQ(TxXMLSyntaxWriter::NormalizeAnnotation(C.In), C.Out);
  EXPECT_EQ(TxXMLSyntaxWriter::NormalizeDocumentation(u"http://example.org/a/../b.html"), u"http://example.org/b.html");
  EXPECT_EQ(TxXMLSyntaxWriter::NormalizeDocumentation(u"no url at all"), u"");
  EXPECT_EQ(TxXMLSyntaxWriter::NormalizeDocumentation(u""), u"");

  // The element's own text wins over its type's; both are consumed; the
  // attribute texts are apart.
  auto W = NewWriter();
  W->WriteElementTypeAnnotation(u"type text");
  W->WriteAttributeAnnotation(u"attribute text");
  EXPECT_EQ(Xml(W->CreateElement(W->getElements(), u"a", u"", u"")), "<element name=\"a\" annotation=\"type text.\"/>");
  W->WriteElementAnnotation(u"own");
  W->WriteElementTypeAnnotation(u"type");
  EXPECT_EQ(Xml(W->CreateElement(W->getElements(), u"b", u"", u"")), "<element name=\"b\" annotation=\"own.\"/>");
  EXPECT_EQ(Xml(W->CreateElement(W->getElements(), u"c", u"", u"")), "<element name=\"c\"/>");
  EXPECT_EQ(Xml(W->CreateAttribute(W->getAttributes(), u"x", u"optional", u"", u"")),
            "<attribute name=\"x\" use=\"optional\" annotation=\"attribute text.\"/>");
}

TEST(XMLSyntaxWriter, AnnotationCollectorsGatherTextAndSources) {
  auto W = NewWriter();
  auto Attribute = New<TxXMLSyntaxWriterAttributeAnnotation>(Ref<IxXMLSyntaxWriter>(W));
  auto AttributeType = New<TxXMLSyntaxWriterAttributeTypeAnnotation>(Ref<IxXMLSyntaxWriter>(W));
  auto Element = New<TxXMLSyntaxWriterElementAnnotation>(Ref<IxXMLSyntaxWriter>(W));
  auto ElementType = New<TxXMLSyntaxWriterElementTypeAnnotation>(Ref<IxXMLSyntaxWriter>(W));
  // appinfo text counts; texts with nothing between run together; a source
  // on appinfo, on a foreign documentation or with a prefix counts nothing.
  Report(Attribute,
         u"<xs:annotation xmlns:xs='http://www.w3.org/2001/XMLSchema' xmlns:o='urn:other'>"
         u"<xs:appinfo source='http://example.org/i'>info</xs:appinfo><xs:documentation>one</xs:documentation>"
         u"<o:documentation source='http://example.org/o'>two</o:documentation>"
         u"<xs:documentation xs:source='http://example.org/p'/></xs:annotation>");
  EXPECT_EQ(Attribute->getAnnotation(), u"infoonetwo");
  EXPECT_EQ(Attribute->getDocumentation(), u"");
  // Two sources join without separator (still a URL here); the whitespace
  // between two texts becomes one space.
  Report(AttributeType,
         u"<xs:annotation xmlns:xs='http://www.w3.org/2001/XMLSchema'>\n"
         u"  <xs:documentation source='http://example.org/a'>First text</xs:documentation>\n"
         u"  <xs:documentation source='b.html'>second text</xs:documentation>\n</xs:annotation>");
  EXPECT_EQ(AttributeType->getDocumentation(), u"http://example.org/ab.html");
  EXPECT_EQ(Xml(W->CreateAttribute(W->getAttributes(), u"x", u"optional", u"", u"")),
            "<attribute name=\"x\" use=\"optional\" annotation=\"infoonetwo.\" "
            "documentation=\"http://example.org/ab.html\"/>");
  // Both kinds were consumed by x: y gets only the new type text (its
  // source is no URL and is dropped), and z gets nothing.
  Report(AttributeType,
         u"<xs:annotation xmlns:xs='http://www.w3.org/2001/XMLSchema'>"
         u"<xs:documentation source='no url'>Type says so!</xs:documentation></xs:annotation>");
  EXPECT_EQ(Xml(W->CreateAttribute(W->getAttributes(), u"y", u"optional", u"", u"")),
            "<attribute name=\"y\" use=\"optional\" annotation=\"Type says so!\"/>");
  EXPECT_EQ(Xml(W->CreateAttribute(W->getAttributes(), u"z", u"optional", u"", u"")),
            "<attribute name=\"z\" use=\"optional\"/>");
  // Elements: the declaration's own annotation wins over its type's; the
  // type's source fills in when the declaration gives none.
  Report(Element,
         u"<xs:annotation xmlns:xs='http://www.w3.org/2001/XMLSchema'>"
         u"<xs:documentation>Own</xs:documentation></xs:annotation>");
  Report(ElementType,
         u"<xs:annotation xmlns:xs='http://www.w3.org/2001/XMLSchema'>"
         u"<xs:documentation source='http://example.org/t'>Of the type</xs:documentation>"
         u"</xs:annotation>");
  EXPECT_EQ(Xml(W->CreateElement(W->getElements(), u"e", u"", u"")),
            "<element name=\"e\" annotation=\"Own.\" documentation=\"http://example.org/t\"/>");
  // startDocument resets a collector: an empty annotation writes nothing.
  Report(Element, u"<xs:annotation xmlns:xs='http://www.w3.org/2001/XMLSchema'/>");
  EXPECT_EQ(Element->getAnnotation(), u"");
  EXPECT_EQ(Xml(W->CreateElement(W->getElements(), u"f", u"", u"")), "<element name=\"f\"/>");
}

TEST(XMLSyntaxWriter, SectionsKeepOneEntryPerKey) {
  auto W = NewWriter();
  EXPECT_FALSE(W->CreateNamespace(u""));
  EXPECT_TRUE(W->CreateNamespace(u"urn:a"));
  EXPECT_FALSE(W->CreateNamespace(u"urn:a"));
  EXPECT_TRUE(W->CreateNamespacePrefix(u"urn:a", u"p"));
  EXPECT_FALSE(W->CreateNamespacePrefix(u"urn:a", u"q"));
  EXPECT_FALSE(W->CreateNamespacePrefix(u"urn:b", u""));
  EXPECT_TRUE(W->CreateSchema(u""));
  EXPECT_FALSE(W->CreateSchema(u""));
  EXPECT_EQ(Xml(W->getNamespacePrefixes()),
            "<namespacePrefixes><namespacePrefix uri=\"urn:a\" prefix=\"p\"/></namespacePrefixes>");
  EXPECT_THROW(W->AddChild(nullptr, W->CreateGroup(nullptr, u"choice")), EAssertionFailed);
  const TyXMLSyntaxWriterNode E = W->CreateElement(W->getElements(), u"x", u"", u"");
  EXPECT_TRUE(W->getElement(u"x") == E);
  EXPECT_FALSE(W->getElement(u"y"));
}

Ref<IyLocalURL> LocalURLOf(const std::filesystem::path& Path) {
  return New<CyLocalURL>(Ref<IyPath>(New<CyPath>(UTF8ToCharStrict(Path.string()))));
}

TEST(XMLSyntaxWriter, SavesAtomicallyAndLeavesNothingOnFailure) {
  TyTempFolder Dir;
  // An existing file is replaced whole; blob and file get the same bytes.
  const auto Target = Dir / "a.syn";
  std::ofstream(Target) << "old content that is longer than nothing";
  auto Blob = New<CyBlobByMemory>();
  auto W = NewWriter(swXMLSchema, u"", Blob, LocalURLOf(Target));
  W->CreateElement(W->getElements(), u"e", u"", u"");
  W->Flush();
  std::ifstream In(Target, std::ios::binary);
  std::stringstream Saved;
  Saved << In.rdbuf();
  EXPECT_EQ(Saved.str(), Blob->Data());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path()), {}), 1);

  // No folder: the error reaches the converter and no file appears.
  auto Missing = NewWriter(swXMLSchema, u"", nullptr, LocalURLOf(Dir / "gone" / "b.syn"));
  EXPECT_THROW(Missing->Flush(), Exception);
  EXPECT_FALSE(std::filesystem::exists(Dir / "gone"));

  // A target that cannot be replaced (a folder stands there): the error
  // reaches the converter and no temporary file stays beside it.
  std::filesystem::create_directory(Dir / "taken.syn");
  auto Blocked = NewWriter(swXMLSchema, u"", nullptr, LocalURLOf(Dir / "taken.syn"));
  EXPECT_THROW(Blocked->Flush(), Exception);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path()), {}), 2);  // a.syn, taken.syn

  // A folder the writer may not write to. Permissions do not bind root, so
  // a root run (CI) writes as the unprivileged "nobody" for the attempt.
  const auto Locked = Dir / "locked";
  std::filesystem::create_directory(Locked);
  std::filesystem::permissions(Locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  auto Denied = NewWriter(swXMLSchema, u"", nullptr, LocalURLOf(Locked / "c.syn"));
  if (geteuid() == 0) {
    std::filesystem::permissions(Dir.Path(), std::filesystem::perms::others_exec, std::filesystem::perm_options::add);
    ASSERT_EQ(seteuid(65534), 0);
    bool Raised = false;
    try {
      Denied->Flush();
    } catch (const Exception&) {
      Raised = true;
    }
    ASSERT_EQ(seteuid(0), 0);
    EXPECT_TRUE(Raised);
  } else {
    EXPECT_THROW(Denied->Flush(), Exception);
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Locked), {}), 0);
}

TEST(XMLSyntaxWriter, ErrorVariantIsEscapedAndWellFormed) {
  const std::string Bytes = ErrorSyntaxFileBytes(u"22.20261213", u"Expected \"<a>\" & got </b>");
  EXPECT_EQ(Bytes,
            "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<syntax version=\"22.20261213\">\r\n"
            "  <error>Expected \"&lt;a&gt;\" &amp; got &lt;/b&gt;</error>\r\n</syntax>");
  EXPECT_TRUE(XMLSyntaxWriterWellFormed(Bytes));
  TyTempFolder Dir;
  WriteErrorSyntaxFile(LocalURLOf(Dir / "e.syn"), u"22.20261213", u"Expected \"<a>\" & got </b>");
  std::ifstream In(Dir / "e.syn", std::ios::binary);
  std::stringstream Saved;
  Saved << In.rdbuf();
  EXPECT_EQ(Saved.str(), Bytes);
}

}  // namespace
