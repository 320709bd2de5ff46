/*
 * Runs the MSXML-style layer, which works on top of libxml2, against real files in a temporary
 * folder. It covers the rewriting of file URLs, synchronous loading, the factory's documents and
 * schema cache, the node creator and the cache of temporary files. A stream that looks at the
 * thread's published load settings from inside Read shows what holds during a load; the tests then
 * check that nothing stays published. Failures are checked both as raised assertions and as error
 * records.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include "IO/Folders_y.h"
#include "IO/URL_y.h"
#include "Support/EngineFixture.h"
#include "System/Utf_y.h"
#include "Text/Streams_y.h"
#include "XML/MSXMLCreator_y.h"
#include "XML/MSXMLDOMDocumentLoader_y.h"
#include "XML/MSXMLFactory_y.h"

namespace {

std::string MSXMLFactoryU8(StringView S) { return CharToUTF8Lenient(S); }

// Reads Text and notes what the loading thread had published.
class CyWatchingStream final : public CyObject, public virtual IyInputStream {
 public:
  // With Fail set, the first Read raises, so Text is never delivered.
  explicit CyWatchingStream(std::string Text, bool Fail = false) : _Text(std::move(Text)), _Fail(Fail) {}
  Int64 Read(void* P, Int64 Count) override {
    if (_Fail) throw EXMLEngineError(u"The server went away.", -1);
    // The bind info may be absent; SeenFlags then keeps its earlier value. Both notes are taken at
    // each Read, so the last call decides.
    if (Ref<IyInternetBindInfo> B = GetInternetBindInfo()) SeenFlags = B->getBINDF();
    SeenDoctype = GetInternetBindDoctypeSystemID();
    // Hands out at most what is left: for a 4-byte text and a request of 8 it returns 4, then 0,
    // which ends the stream.
    Int64 N = std::min<Int64>(Count, Int64(_Text.size() - _Pos));
    memcpy(P, _Text.data() + _Pos, size_t(N));
    _Pos += size_t(N);
    return N;
  }
  uint32_t SeenFlags = 0;
  String SeenDoctype;

 private:
  std::string _Text;
  // Never goes back, so one stream object serves one load.
  size_t _Pos = 0;
  bool _Fail;
};

class MSXMLFactoryTest : public TempFolderTest {
 protected:
  Ref<IyMSXMLFactory> Factory() { return GetMSXMLFactories()->getCurrent(); }
  // Opens the input afresh at each call, so a test can pass the result straight to the factory.
  Ref<IyXMLInputData> Data(const String& URL) { return OpenXMLInputDataForURL(New<CyURL>(URL)); }
};

TEST_F(MSXMLFactoryTest, InternalProtocolRewriting) {
  EXPECT_EQ(FileURLToInternalProtocolURL(u"file:///C:/a/b.xml"), u"internalprotocolthreeslashes://C:/a/b.xml");
  EXPECT_EQ(FileURLToInternalProtocolURL(u"file://server/share/b.xml"),
            u"internalprotocoltwoslashes://server/share/b.xml");
  // The scheme is matched by case, so an upper-case one passes unchanged.
  EXPECT_EQ(FileURLToInternalProtocolURL(u"FILE:///x"), u"FILE:///x");
  // The way back replaces markers anywhere in a text, not just at its start, which makes it usable
  // on whole messages.
  EXPECT_EQ(InternalProtocolURLToFileURL(u"a internalprotocolthreeslashes://x internalprotocoltwoslashes://y"),
            u"a file:///x file://y");
}

TEST_F(MSXMLFactoryTest, LoaderPublishesPerThreadAndChecksItsFlags) {
  // Has to exist before the load, because the document refers to it by system ID.
  Put("g.dtd", "<!ELEMENT r EMPTY>");
  Ref<IXMLDOMDocument2> D = GetMSXMLCreator()->CreateXMLDOMDocument(false, false, true, true, true);
  Ref<CyWatchingStream> S = New<CyWatchingStream>("<!DOCTYPE r SYSTEM \"g.dtd\"><r/>");
  EXPECT_TRUE(CyMSXMLDOMDocumentLoader::Load_SYNCHRONOUS_WithXXECheck_(D, URL("d.xml"), S, URL("g.dtd")));
  // Compared after the load, but recorded inside Read while the settings were in force.
  EXPECT_EQ(S->SeenFlags, 0x001022D0u);
  EXPECT_EQ(S->SeenDoctype, URL("g.dtd"));
  // Both published values are withdrawn once the load returns, so a later load on this thread does
  // not inherit them.
  EXPECT_FALSE(GetInternetBindInfo());
  EXPECT_EQ(GetInternetBindDoctypeSystemID(), u"");
  // The plain form refuses a validating, resolving document before loading.
  try {
    // Caught by hand instead of with EXPECT_THROW, because the message is compared too. It names a
    // source line of the loader, so moving that assertion means changing the text below.
    CyMSXMLDOMDocumentLoader::Load_SYNCHRONOUS_(D, URL("d.xml"), New<CyWatchingStream>("<r/>"));
    ADD_FAILURE();
  } catch (const EAssertionFailed& E) {
    EXPECT_EQ(MSXMLFactoryU8(E.Message()), "Assertion failure (MSXMLDOMDocumentLoader_y, line 39)");
  }
  Ref<IXMLDOMDocument2> Plain = GetMSXMLCreator()->CreateXMLDOMDocument(false, false, false, false, true);
  // The opposite mismatch: the checking form refuses a document that was created without
  // validation and resolving.
  EXPECT_THROW(CyMSXMLDOMDocumentLoader::Load_SYNCHRONOUS_WithXXECheck_(Plain, u"", New<CyWatchingStream>(""), u""),
               EAssertionFailed);
  // A stream that fails gives a failed load, not a document.
  EXPECT_FALSE(CyMSXMLDOMDocumentLoader::Load_SYNCHRONOUS_(Plain, URL("d.xml"), New<CyWatchingStream>("", true)));
  // The exception raised in Read does not reach the caller; its text ends up in the document's
  // parse error. Only a part is searched for, as other text may surround it.
  EXPECT_NE(Plain->Get_parseError()->Get_reason().find(u"server went away"), String::npos);
  // The settings are withdrawn after a failed load as well.
  EXPECT_FALSE(GetInternetBindInfo());
}

TEST_F(MSXMLFactoryTest, DocumentsOfTheFactoryAndVersion) {
  Ref<IXMLDOMDocument2> D = Factory()->CreateXMLDOMDocument();
  EXPECT_EQ(DOMVariantToStr(D->getProperty(u"MultipleErrorMessages")), u"True");
  EXPECT_EQ(DOMVariantToStr(D->getProperty(u"ProhibitDTD")), u"False");
  Ref<IXMLDOMDocument2> F = Factory()->CreateFreeThreadedXMLDOMDocument();
  // The two kinds of document differ in their properties: the free-threaded one gives null here,
  // where the ordinary one gives "True".
  EXPECT_TRUE(DOMVariantIsNull(F->getProperty(u"MultipleErrorMessages")));
  EXPECT_EQ(DOMVariantToStr(F->getProperty(u"AllowXsltScript")), u"True");
  EXPECT_EQ(Factory()->getName(), u"MSXML");
  EXPECT_EQ(GetMSXMLFactories()->getMSXMLFactoriesByName(u"MSXML 6"), Factory());
  // Only the start is compared, since the rest depends on the installed libxml2.
  EXPECT_TRUE(Factory()->getNameWithVersion().starts_with(u"MSXML 6 (libxml2 "));
  EXPECT_EQ(GetMSXMLFactories()->getCount(), 1);
  EXPECT_THROW(GetMSXMLFactories()->Select(u"MSXML 5"), EAssertionFailed);
  // Runs of white space shrink to one space and the outer ones are kept, not trimmed; an empty
  // message gives the stock text.
  EXPECT_EQ(CompactMSXMLMessage(u"\r\n a\t\tb \r\n"), u" a b ");
  EXPECT_EQ(CompactMSXMLMessage(u""), EFailMessage());
}

TEST_F(MSXMLFactoryTest, AddXMLSchemaAndItsErrors) {
  Put("main.xsd",
      "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:m\">\n"
      "<xs:include schemaLocation=\"part.xsd\"/>\n<xs:element name=\"r\" type=\"xs:string\"/></xs:schema>");
  // The fault sits here and not in main.xsd: the second element refers to a type that does not
  // exist.
  Put("part.xsd",
      "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:m\">\n"
      "<xs:element name=\"a\" type=\"xs:string\"/>\n<xs:element name=\"b\" type=\"xs:nosuch\"/></xs:schema>");
  Put("ok.xsd",
      "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:o\">"
      "<xs:element name=\"r\"/></xs:schema>");
  // An unfinished tag, so this file fails while being parsed, before any schema rule applies.
  Put("broken.xsd", "<xs:schema");
  Ref<IXMLDOMSchemaCollection2> Cache = Factory()->CreateXMLDOMSchemaCache();
  // Filled by AddXMLSchema on failure; after the successful first call it must still be null.
  Ref<IyXMLError> E;
  EXPECT_TRUE(Factory()->AddXMLSchema(Cache, u"urn:o", Data(URL("ok.xsd")), E));
  EXPECT_FALSE(E);
  // The error names the included document and the node in it.
  EXPECT_FALSE(Factory()->AddXMLSchema(Cache, u"urn:m", Data(URL("main.xsd")), E));
  ASSERT_TRUE(E);
  EXPECT_EQ(MSXMLFactoryU8(E->getURL()), MSXMLFactoryU8(URL("part.xsd")));
  ASSERT_TRUE(E->getXMLAddressWithText());
  // The address counts elements from the top: the first is the root, then its second child, the
  // element "b". With a node address the record has no line and no XPath.
  EXPECT_EQ(MSXMLFactoryU8(E->getXMLAddressWithText()->getToStr()), "1, 2 (no text)");
  EXPECT_EQ(E->getLine(), -1);
  EXPECT_EQ(E->getXPath(), u"");
  EXPECT_EQ(E->getReasonCode(), XML_E_SCHEMA);
  EXPECT_NE(E->getReason().find(u"nosuch"), String::npos);
  // A schema document that does not load.
  EXPECT_FALSE(Factory()->AddXMLSchema(Cache, u"urn:x", Data(URL("broken.xsd")), E));
  EXPECT_EQ(E->getURL(), URL("broken.xsd"));
  ASSERT_TRUE(E->getMSXMLErrors());
  // The number of messages is up to the parser, so at least one is asked for.
  EXPECT_GE(E->getMSXMLErrors()->getCount(), 1);
  // Of the three schemas offered only the good one is in the cache; a failed add leaves no entry.
  EXPECT_EQ(Cache->Get_length(), 1);
  // A message without "#" keeps the base URL.
  Ref<IyXMLError> Plain = Factory()->CreateXMLErrorFromMSXML6EOleException(
      New<CyURL>(URL("ok.xsd")), Factory()->CreateXMLDOMDocument(), EXMLEngineError(u"  ", XML_E_SCHEMA));
  EXPECT_EQ(Plain->getURL(), URL("ok.xsd"));
  // A message of blanks alone counts as empty here and gives the stock text.
  EXPECT_EQ(Plain->getReason(), EFailMessage());
  // A message with "#" and no line break: reason "?", the XPath after the
  // last "#" with each "'''" read as "''".
  const Ref<IXMLDOMDocument2> Schema = Factory()->CreateXMLDOMDocument();
  // The XPath used below must match a node in this document: the element is named "e", so the
  // condition that its name is not empty holds.
  ASSERT_TRUE(
      Schema->loadXML(u"<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:element name='e'/></xs:schema>"));
  Ref<IyXMLError> Quoted = Factory()->CreateXMLErrorFromMSXML6EOleException(
      New<CyURL>(URL("ok.xsd")), Schema, EXMLEngineError(u"ok.xsd#/xs:schema/xs:element[@name != ''']", XML_E_SCHEMA));
  EXPECT_EQ(Quoted->getReason(), u"?");
  EXPECT_EQ(Quoted->getXPath(), u"/xs:schema/xs:element[@name != '']");
  EXPECT_EQ(Quoted->getURL(), URL("ok.xsd"));
  // The node is found even though the message had no reason text, so address and reason do not
  // depend on each other.
  ASSERT_TRUE(Quoted->getXMLAddressWithText());
  // With a line break the XPath finds the node, the reason follows the break.
  Quoted = Factory()->CreateXMLErrorFromMSXML6EOleException(
      New<CyURL>(URL("ok.xsd")), Schema,
      EXMLEngineError(u"ok.xsd#/xs:schema/xs:element[@name != ''']\r\nNot\tgood.", XML_E_SCHEMA));
  EXPECT_EQ(Quoted->getReason(), u"Not good.");
  EXPECT_TRUE(Quoted->getXMLAddressWithText());
}

TEST_F(MSXMLFactoryTest, CreatorBuildsAndSorts) {
  Ref<IyMSXMLCreator> C = GetMSXMLCreator();
  Ref<IXMLDOMNode> E = C->CreateElement(u"e", {{u"a", u"1"}, {u"b", u"<2>"}}, u"urn:e");
  // The namespace declaration comes before the attributes, which keep the order given, and "<2>"
  // is escaped.
  EXPECT_EQ(E->Get_xml(), u"<e xmlns=\"urn:e\" a=\"1\" b=\"&lt;2&gt;\"/>");
  // Returns the element it was given, not the new attribute.
  EXPECT_TRUE(C->CreateAttribute(E, u"c", u"3") == E);
  EXPECT_EQ(C->getAttribute(E, u"c"), u"3");
  C->setAttribute(E, u"c", u"4");
  EXPECT_EQ(C->getAttribute(E, u"c"), u"4");
  // This overload fills in the format first and parses the result as markup, so 7 replaces %d.
  Ref<IXMLDOMNode> F = C->CreateElement(u"<f n=\"%d\"><g/></f>", {7});
  EXPECT_EQ(F->Get_xml(), u"<f n=\"7\"><g/></f>");
  EXPECT_EQ(C->CreateText(u"a<b")->Get_xml(), u"a&lt;b");
  // Covers mixed order, full reversal, an equal key and a single item. Equal keys must both
  // survive: the two "a" items give "aabcde".
  struct TyCase {
    std::vector<const char16_t*> In;
    String Out;
  } Cases[] = {{{u"b", u"a", u"c"}, u"abc"},
               {{u"e", u"d", u"c", u"b", u"a"}, u"abcde"},
               {{u"c", u"a", u"d", u"b", u"e", u"a"}, u"aabcde"},
               {{u"a"}, u"a"}};
  for (const TyCase& K : Cases) {
    Ref<IXMLDOMNode> P = C->CreateElement(u"p", {}, u"");
    for (const char16_t* V : K.In) P->appendChild(C->CreateElement(u"i", {{u"k", V}}, u""));
    Ref<IXMLDOMDocument2> D = Factory()->CreateXMLDOMDocument();
    D->appendChild(P);
    C->Sort(D->Get_childNodes(), u"k");
    String Got;
    // Walks the children of "p" after the sort and joins their keys, so a lost or doubled node
    // shows as well as a wrong order.
    for (Ref<IXMLDOMNode> N = P->Get_firstChild(); N; N = N->Get_nextSibling()) Got += C->getAttribute(N, u"k");
    EXPECT_EQ(MSXMLFactoryU8(Got), MSXMLFactoryU8(K.Out));
  }
  // An element without children is refused with an assertion, not quietly accepted as sorted.
  EXPECT_THROW(C->Sort(C->CreateElement(u"empty", {}, u""), u"k"), EAssertionFailed);
}

TEST_F(MSXMLFactoryTest, TemporaryCacheKeepsNothingBehind) {
  std::string Folder = MSXMLFactoryU8(UserMSXMLCachePath(true));
  // The folder must exist before the cache is fetched, because the test plants its files there
  // first.
  std::filesystem::create_directories(Folder);
  auto Aged = [&](const std::string& Name, int Seconds) {
    std::string P = Folder + "/" + Name;
    // The temporary stream closes at the end of this statement, so its last write cannot overwrite
    // the time set by utime below.
    std::ofstream(P) << "x";
    struct utimbuf T;
    T.actime = T.modtime = time(nullptr) - Seconds;
    utime(P.c_str(), &T);
    return P;
  };
  // The ages lie on both sides of one minute: 61 seconds is removed, 59 is kept. The negative age
  // puts the last file an hour into the future, and it is removed too. The young file has about a
  // second to spare, so nothing slow should come between this and the next line.
  std::string Old = Aged("old.xml", 61), Young = Aged("young.xml", 59), Future = Aged("future.xml", -3600);
  Ref<IyMSXMLTemporaryCache> Cache = GetMSXMLTemporaryCache();
  EXPECT_FALSE(std::filesystem::exists(Old));
  EXPECT_TRUE(std::filesystem::exists(Young));
  EXPECT_FALSE(std::filesystem::exists(Future));
  // The cache leaves the young file alone, so the test clears it away itself.
  std::filesystem::remove(Young);
  Ref<IyURL> U = New<CyURL>(Put("doc.xml", "<d/>"));
  Ref<IyRewindableInputSource> Src =
      New<CyRewindableInputSource>(U, true, New<CyRewindableInputStream>(AnsiString("<d/>")), u"");
  Ref<IyRewindableInputSource> A = Cache->WriteToLocalFile(Src);
  Ref<IyRewindableInputSource> B = Cache->WriteToLocalFile(Src);
  // Writing the same source twice gives two files, so each result has a file of its own.
  EXPECT_NE(A->getURL()->getToStr(), B->getURL()->getToStr());
  EXPECT_TRUE(A->getURL()->getToStr().ends_with(u".xml"));
  EXPECT_TRUE(A->getURL()->getToStr().starts_with(UserMSXMLCacheURL(false)));
  // Worked out now, because the URL can no longer be asked for once A is released.
  std::string PathA = MSXMLFactoryU8(New<CyLocalURL>(A->getURL())->getAsPath()->getToStr());
  struct stat St;
  ASSERT_EQ(stat(PathA.c_str(), &St), 0);
  // Only the owner may read and write the file; group and others get nothing.
  EXPECT_EQ(St.st_mode & 0777, 0600u);
  char Buf[8] = {};
  // Asks for 8 bytes and gets the 4 there are; the zeroed buffer supplies the end of the string
  // compared below.
  EXPECT_EQ(A->getRewindableInputStream()->Read(Buf, 8), 4);
  EXPECT_EQ(std::string(Buf), "<d/>");
  // Releases the last reference held here, and the file must go with it.
  A = nullptr;
  EXPECT_FALSE(std::filesystem::exists(PathA));
}

}  // namespace
