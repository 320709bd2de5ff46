// Inference from an instance: the schema text for the cases that shape it
// (children, text, optional attributes, prefixes, definition names), its
// escaping, errors, and that the written schema is a valid Relax NG
// schema that accepts the instance.
#include <libxml/relaxng.h>

#include "Grammars/XML2RelaxNG_y.h"
#include "GrammarTestSupport.h"
#include "IO/URL_y.h"
#include "XML/XMLInputData_y.h"

namespace {

Ref<IyRewindableInputStream> StreamOf(const std::string& Text) {
  return New<CyXMLInputDataFromAnsiString>(AnsiString(Text))->OpenRewindableInputStream();
}

// The schema text inferred from the documents, or the reason of the first
// failure.
std::string Infer(std::initializer_list<std::string> Documents, Ref<CyXML2RelaxNG> Inference = nullptr) {
  if (!Inference) Inference = New<CyXML2RelaxNG>();
  for (const std::string& D : Documents) {
    Ref<IyXMLErr> Err;
    if (!Inference->Parse(New<CyURL>(StringView(u"file:///tmp/sample.xml")), StreamOf(D), Err))
      return "ERROR " + CharToUTF8Lenient(Err->getReason());
  }
  return CharToUTF8Lenient(Inference->SchemaText());
}

// True when libxml2 reads the schema and the instance is valid by it.
bool ValidByLibxml2(const std::string& Schema, const std::string& Instance) {
  xmlRelaxNGParserCtxtPtr P = xmlRelaxNGNewMemParserCtxt(Schema.data(), static_cast<int>(Schema.size()));
  xmlRelaxNGPtr S = xmlRelaxNGParse(P);
  xmlRelaxNGFreeParserCtxt(P);
  if (!S) return false;
  xmlDocPtr Doc = xmlReadMemory(Instance.data(), static_cast<int>(Instance.size()), "i.xml", nullptr, XML_PARSE_NONET);
  xmlRelaxNGValidCtxtPtr V = xmlRelaxNGNewValidCtxt(S);
  const bool Valid = Doc && xmlRelaxNGValidateDoc(V, Doc) == 0;
  xmlRelaxNGFreeValidCtxt(V);
  xmlFreeDoc(Doc);
  xmlRelaxNGFree(S);
  return Valid;
}

constexpr const char* Head =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<grammar xmlns=\"http://relaxng.org/ns/structure/1.0\"";
constexpr const char* XMLPrefix = " xmlns:xml=\"http://www.w3.org/XML/1998/namespace\"";

TEST(XML2RelaxNG, WrittenSchema) {
  EXPECT_EQ(Infer({"<r><a x='1'>t</a><a/></r>"}), std::string(Head) + XMLPrefix +
                                                      ">\r\n"
                                                      "    <start>\r\n"
                                                      "        <ref name=\"r\"/>\r\n"
                                                      "    </start>\r\n"
                                                      "    <define name=\"a\">\r\n"
                                                      "        <element name=\"a\">\r\n"
                                                      "            <optional>\r\n"
                                                      "                <attribute name=\"x\"/>\r\n"
                                                      "            </optional>\r\n"
                                                      "            <text/>\r\n"
                                                      "        </element>\r\n"
                                                      "    </define>\r\n"
                                                      "    <define name=\"r\">\r\n"
                                                      "        <element name=\"r\">\r\n"
                                                      "            <zeroOrMore>\r\n"
                                                      "                <choice>\r\n"
                                                      "                    <ref name=\"a\"/>\r\n"
                                                      "                </choice>\r\n"
                                                      "            </zeroOrMore>\r\n"
                                                      "        </element>\r\n"
                                                      "    </define>\r\n"
                                                      "</grammar>\r\n");
}

TEST(XML2RelaxNG, ChildrenTextAndAttributes) {
  // b has children in one place and text in another: the union of its
  // children, no text; an attribute seen once is as optional as the others.
  const std::string S = Infer({"<r><b><c/></b><b q='1'>text</b><b p='2' q='3'><d/><c/></b><e/></r>"});
  EXPECT_NE(S.find("<element name=\"b\">\r\n"
                   "            <optional>\r\n"
                   "                <attribute name=\"p\"/>\r\n"
                   "                <attribute name=\"q\"/>\r\n"
                   "            </optional>\r\n"
                   "            <zeroOrMore>\r\n"
                   "                <choice>\r\n"
                   "                    <ref name=\"c\"/>\r\n"
                   "                    <ref name=\"d\"/>\r\n"),
            std::string::npos)
      << S;
  EXPECT_NE(S.find("<element name=\"e\">\r\n            <text/>"), std::string::npos) << S;
}

TEST(XML2RelaxNG, PrefixesAndNamespaces) {
  const std::string S =
      Infer({"<r xmlns='urn:d' xmlns:p='urn:p' xml:lang='en'><p:a p:at='1' xmlns:q='urn:q'/>"
             "<x xmlns:p='urn:other'><p:b/></x><ns1:c xmlns:ns1='urn:n'/></r>"});
  // The default namespace gets ns1; the second namespace bound to p gets
  // the next free number; a document prefix ns1 taken by then moves on.
  // Declarations are written in the order of their URIs.
  EXPECT_NE(S.find(std::string(XMLPrefix) +
                   " xmlns:ns1=\"urn:d\" xmlns:ns3=\"urn:n\" xmlns:ns2=\"urn:other\" xmlns:p=\"urn:p\" "
                   "xmlns:q=\"urn:q\">"),
            std::string::npos)
      << S;
  EXPECT_NE(S.find("<define name=\"ns1.r\">\r\n        <element name=\"ns1:r\">"), std::string::npos) << S;
  EXPECT_NE(S.find("<attribute name=\"xml:lang\"/>"), std::string::npos) << S;
  EXPECT_NE(S.find("<attribute name=\"p:at\"/>"), std::string::npos) << S;
  EXPECT_NE(S.find("<element name=\"ns2:b\">"), std::string::npos) << S;
  for (const char* Declaration : {"\"xmlns\"", "\"p\"", "\"q\"", "\"ns1\""})
    EXPECT_EQ(S.find(std::string("<attribute name=") + Declaration), std::string::npos) << S;
}

TEST(XML2RelaxNG, UnsafeNamesStayReadable) {
  // A URI with characters that need escaping, and two element names that would share
  // a definition name: the schema reads back and tells them apart.
  const std::string Doc = "<r xmlns:a='urn:x?a=1&amp;b=&apos;2&apos;'><a:b/><a.b/><a.b.2/></r>";
  const std::string S = Infer({Doc});
  EXPECT_NE(S.find("xmlns:a=\"urn:x?a=1&amp;b=&apos;2&apos;\""), std::string::npos) << S;
  EXPECT_NE(S.find("<define name=\"a.b\">\r\n        <element name=\"a:b\">"), std::string::npos) << S;
  EXPECT_NE(S.find("<define name=\"a.b.2\">\r\n        <element name=\"a.b\">"), std::string::npos) << S;
  EXPECT_NE(S.find("<define name=\"a.b.2.2\">\r\n        <element name=\"a.b.2\">"), std::string::npos) << S;
  EXPECT_TRUE(ValidByLibxml2(S, Doc)) << S;
}

TEST(XML2RelaxNG, ManyNamesMetAgain) {
  // More names than the reader and the inference keep at hand, each met
  // twice, one of them under another with a late name: every element
  // stays one definition and every child is listed once.
  std::string Doc = "<r>";
  for (int Round = 0; Round < 2; ++Round)
    for (int N = 0; N < 150; ++N) Doc += "<e" + std::to_string(N) + (N == 5 ? "><e149/></e5>" : "/>");
  Doc += "</r>";
  const std::string S = Infer({Doc});
  const size_t Root = S.find("<define name=\"r\">");
  ASSERT_NE(Root, std::string::npos) << S;
  size_t Refs = 0;
  for (size_t At = S.find("<ref name=\"e", Root); At != std::string::npos; At = S.find("<ref name=\"e", At + 1)) ++Refs;
  EXPECT_EQ(Refs, 150u) << S;
  EXPECT_NE(S.find("<element name=\"e5\">\r\n            <zeroOrMore>\r\n                <choice>\r\n"
                   "                    <ref name=\"e149\"/>\r\n                </choice>"),
            std::string::npos)
      << S;
  EXPECT_NE(S.find("<element name=\"e149\">\r\n            <text/>"), std::string::npos) << S;
  EXPECT_TRUE(ValidByLibxml2(S, Doc)) << S;
}

TEST(XML2RelaxNG, SchemaAcceptsItsInstance) {
  const std::string Doc =
      "<book xmlns='urn:book' xmlns:x='urn:x' id='1'><title>T</title><chapter x:n='1'><title/><para>p</para>"
      "<note><em>e</em></note></chapter><chapter><para/></chapter></book>";
  const std::string S = Infer({Doc});
  EXPECT_TRUE(ValidByLibxml2(S, Doc)) << S;
}

TEST(XML2RelaxNG, SecondDocumentMergesAndKeepsTheFirstRoot) {
  const Ref<CyXML2RelaxNG> I = New<CyXML2RelaxNG>();
  const std::string S = Infer({"<first><a/></first>", "<second><b/></second>"}, I);
  EXPECT_NE(S.find("<ref name=\"first\"/>\r\n    </start>"), std::string::npos) << S;
  EXPECT_NE(S.find("<define name=\"second\">"), std::string::npos) << S;
  // Write is repeatable and writes a byte-order mark first.
  const Ref<CyBlobByMemory> Blob = New<CyBlobByMemory>();
  I->Write(Blob->CreateOutputStream());
  EXPECT_EQ(Blob->Data(), "\xEF\xBB\xBF" + S);
}

TEST(XML2RelaxNG, NotWellFormed) {
  const Ref<CyXML2RelaxNG> I = New<CyXML2RelaxNG>();
  Ref<IyXMLErr> Err;
  EXPECT_FALSE(I->Parse(New<CyURL>(StringView(u"file:///tmp/bad.xml")), StreamOf("<r>\n  <a></b>\n</r>"), Err));
  ASSERT_TRUE(Err);
  EXPECT_EQ(Err->getLocation()->getURL(), u"file:///tmp/bad.xml");
  // The reader stops where the error is or just after it.
  EXPECT_GE(Err->getLocation()->getLine(), 2);
  EXPECT_GT(Err->getLocation()->getLinepos(), 1);
  EXPECT_FALSE(Err->getReason().empty());
}

}  // namespace
