#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/EngineFixture.h"
#include "System/Utf_y.h"
#include "Text/Streams_y.h"
#include "XML/MSXMLFactory_y.h"

namespace {

constexpr HRESULT E_ABORT_ = static_cast<HRESULT>(0x80004004u);

// Records every event as one line; answers StopCode at the element or
// declaration named Stop.
class CyRecorder final : public CyObject,
                         public virtual ISAXContentHandler,
                         public virtual ISAXDeclHandler,
                         public virtual ISAXLexicalHandler,
                         public virtual ISAXDTDHandler,
                         public virtual ISAXErrorHandler {
 public:
  std::string Log;
  String Stop;
  HRESULT StopCode = E_ABORT_;
  String Throw;  // the element or declaration whose event raises
  Ref<ISAXLocator> Locator;
  // The attribute lists handed to startElement, kept past their event.
  std::vector<Ref<ISAXAttributes>> Kept;
  bool Keep = false;

  HRESULT putDocumentLocator(const Ref<ISAXLocator>& L) override {
    Locator = L;
    return 0;
  }
  HRESULT startDocument() override { return Add("startDocument"); }
  HRESULT endDocument() override { return Add("endDocument"); }
  HRESULT startPrefixMapping(StringView P, StringView U) override { return Add("prefix " + S(P) + "=" + S(U)); }
  HRESULT endPrefixMapping(StringView P) override { return Add("endprefix " + S(P)); }
  HRESULT startElement(StringView U, StringView L, StringView Q, const Ref<ISAXAttributes>& A) override {
    std::string T = "start {" + S(U) + "}" + S(L) + " " + S(Q);
    for (Integer I = 0; I < A->getLength(); ++I) T += " " + S(A->getQName(I)) + "=" + S(A->getValue(I));
    if (Keep) Kept.push_back(A);
    Add(T);
    if (L == Throw) throw QuillException(u"The handler failed.");
    return L == Stop ? StopCode : 0;
  }
  HRESULT endElement(StringView, StringView, StringView Q) override { return Add("end " + S(Q)); }
  HRESULT characters(StringView C) override { return Add("chars " + S(C)); }
  HRESULT ignorableWhitespace(StringView) override { return Add("ws"); }
  HRESULT processingInstruction(StringView T, StringView D) override { return Add("pi " + S(T) + " " + S(D)); }
  HRESULT skippedEntity(StringView N) override { return Add("skipped " + S(N)); }
  HRESULT elementDecl(StringView N, StringView M) override {
    Add("element " + S(N) + " " + S(M));
    if (N == Throw) throw QuillException(u"The handler failed.");
    return N == Stop ? StopCode : 0;
  }
  HRESULT attributeDecl(StringView E, StringView A, StringView T, StringView D, StringView V) override {
    return Add("attribute " + S(E) + " " + S(A) + " " + S(T) + " " + S(D) + " " + S(V));
  }
  HRESULT internalEntityDecl(StringView N, StringView V) override { return Add("entity " + S(N) + " " + S(V)); }
  HRESULT externalEntityDecl(StringView N, StringView P, StringView Sy) override {
    return Add("xentity " + S(N) + " " + S(P) + " " + S(Sy));
  }
  HRESULT startDTD(StringView N, StringView, StringView Sy) override { return Add("dtd " + S(N) + " " + S(Sy)); }
  HRESULT endDTD() override {
    Add("enddtd");
    return Stop == u"#enddtd" ? StopCode : 0;
  }
  HRESULT startEntity(StringView) override { return 0; }
  HRESULT endEntity(StringView) override { return 0; }
  HRESULT startCDATA() override { return Add("cdata"); }
  HRESULT endCDATA() override { return Add("endcdata"); }
  HRESULT comment(StringView C) override { return Add("comment " + S(C)); }
  HRESULT notationDecl(StringView N, StringView, StringView Sy) override {
    return Add("notation " + S(N) + " " + S(Sy));
  }
  HRESULT unparsedEntityDecl(StringView N, StringView, StringView Sy, StringView No) override {
    return Add("unparsed " + S(N) + " " + S(Sy) + " " + S(No));
  }
  HRESULT error(const Ref<ISAXLocator>&, StringView M, HRESULT) override { return Add("error " + S(M)); }
  HRESULT fatalError(const Ref<ISAXLocator>&, StringView, HRESULT C) override {
    return Add("fatal " + CharToUTF8Lenient(FormatText(u"0x%.8X", {C})));
  }
  HRESULT ignorableWarning(const Ref<ISAXLocator>&, StringView M, HRESULT) override { return Add("warning " + S(M)); }

 private:
  static std::string S(StringView V) { return CharToUTF8Lenient(V); }
  HRESULT Add(const std::string& T) {
    Log += T + "\n";
    return 0;
  }
};

Ref<ISAXXMLReader> NewReader(const Ref<CyRecorder>& R) {
  Ref<ISAXXMLReader> X = GetMSXMLFactories()->getCurrent()->CreateSAXXMLReader();
  X->putContentHandler(R);
  X->putDTDHandler(R);
  X->putErrorHandler(R);
  X->putProperty(u"http://xml.org/sax/properties/declaration-handler", Ref<IyObject>(Ref<ISAXDeclHandler>(R)));
  X->putProperty(u"http://xml.org/sax/properties/lexical-handler", Ref<IyObject>(Ref<ISAXLexicalHandler>(R)));
  return X;
}

class SAXReaderTest : public TempFolderTest {};

TEST_F(SAXReaderTest, EventsOfADocumentWithItsDTD) {
  Ref<CyRecorder> R = New<CyRecorder>();
  Ref<ISAXXMLReader> X = NewReader(R);
  EXPECT_FALSE(X->getFeature(u"prohibit-dtd"));
  X->parse(
      String(u"<!DOCTYPE r [<!ELEMENT r (a|b)*><!ATTLIST r k (x|y) 'x' v CDATA #REQUIRED><!ENTITY e 'E'>"
             u"<!NOTATION n SYSTEM 'n.exe'><!ENTITY u SYSTEM 'u.bin' NDATA n>]>"
             u"<r xmlns:p='urn:p' v='1'><!--c--><p:a>&e;<![CDATA[<]]></p:a><?t d?></r>"));
  EXPECT_EQ(R->Log,
            "startDocument\n"
            "dtd r \n"
            "element r (a|b)*\n"
            "attribute r k (x|y)  x\n"
            "attribute r v CDATA #REQUIRED \n"
            "entity e E\n"
            "notation n n.exe\n"
            "unparsed u u.bin n\n"
            "enddtd\n"
            "prefix p=urn:p\n"
            "start {}r r v=1 k=x\n"
            "comment c\n"
            "start {urn:p}a p:a\n"
            "chars E\n"
            "cdata\nchars <\nendcdata\n"
            "end p:a\n"
            "pi t d\n"
            "end r\n"
            "endprefix p\n"
            "endDocument\n");
}

TEST_F(SAXReaderTest, CharacterDataIsLeftOutOnlyWhenAsked) {
  const String Document = u"<r a='v'>t&amp;<![CDATA[c]]><e>u</e><!--k--></r>";
  Ref<CyRecorder> R = New<CyRecorder>();
  Ref<ISAXXMLReader> X = NewReader(R);
  EXPECT_FALSE(X->getFeature(u"ignore-character-data"));
  X->putFeature(u"ignore-character-data", true);
  X->parse(Document);
  // The markup, comments and CDATA bounds still come; the texts do not.
  EXPECT_EQ(R->Log,
            "startDocument\nstart {}r r a=v\ncdata\nendcdata\nstart {}e e\nend e\ncomment k\nend r\nendDocument\n");
  // Set back, the same reader reports them again.
  R->Log.clear();
  X->putFeature(u"ignore-character-data", false);
  X->parse(Document);
  EXPECT_NE(R->Log.find("chars u\n"), std::string::npos) << R->Log;
  EXPECT_NE(R->Log.find("chars c\n"), std::string::npos) << R->Log;
}

// The log with each run of "chars" lines joined into one: the library may
// hand a text in several pieces.
std::string JoinedChars(const std::string& Log) {
  std::string R;
  bool InChars = false;
  for (size_t P = 0; P < Log.size();) {
    const size_t E = Log.find('\n', P);
    const std::string Line = Log.substr(P, E - P);
    P = E + 1;
    const bool Chars = Line.rfind("chars ", 0) == 0;
    if (Chars && InChars) R.insert(R.size() - 1, Line.substr(6));
    else R += Line + "\n";
    InChars = Chars;
  }
  return R;
}

// Names, qualified names, attribute lists and texts come out the same from
// a memory stream and from a text, parse after parse with one reader; an
// attribute list a handler keeps is never reused for a later element.
TEST_F(SAXReaderTest, RepeatedParsesFromStreamsAndTextsGiveTheSameEvents) {
  const std::string Doc =
      "<r xmlns='urn:d' xmlns:p='urn:p'><p:a p:k='1' k='\xC3\xA9'>caf\xC3\xA9</p:a><a k='2' l='3'/>"
      "<b p:k='4'>\xE6\x97\xA5 text</b><x:c xmlns:x='urn:x' x:k='5'/></r>";
  const std::string Expected =
      "startDocument\n"
      "prefix =urn:d\nprefix p=urn:p\n"
      "start {urn:d}r r\n"
      "start {urn:p}a p:a p:k=1 k=\xC3\xA9\nchars caf\xC3\xA9\nend p:a\n"
      "start {urn:d}a a k=2 l=3\nend a\n"
      "start {urn:d}b b p:k=4\nchars \xE6\x97\xA5 text\nend b\n"
      "prefix x=urn:x\nstart {urn:x}c x:c x:k=5\nend x:c\nendprefix x\n"
      "end r\nendprefix \nendprefix p\nendDocument\n";
  Ref<CyRecorder> R = New<CyRecorder>();
  Ref<ISAXXMLReader> X = NewReader(R);
  for (int Round = 0; Round < 2; ++Round) {
    SCOPED_TRACE(Round);
    R->Log.clear();
    X->parse(Ref<IyObject>(Ref<IyInputStream>(New<CyMemoryInputStream>(Doc.data(), Int64(Doc.size())))));
    EXPECT_EQ(JoinedChars(R->Log), Expected);
    R->Log.clear();
    X->parse(UTF8ToCharStrict(Doc));
    EXPECT_EQ(JoinedChars(R->Log), Expected);
  }
  R->Keep = true;
  X->parse(UTF8ToCharStrict(Doc));
  ASSERT_EQ(R->Kept.size(), 5u);
  EXPECT_EQ(R->Kept[1]->getLength(), 2);
  EXPECT_EQ(R->Kept[1]->getQName(0), u"p:k");
  EXPECT_EQ(R->Kept[1]->getURI(0), u"urn:p");
  EXPECT_EQ(R->Kept[1]->getValue(1), u"\u00E9");
  EXPECT_EQ(R->Kept[2]->getValue(1), u"3");
  EXPECT_EQ(R->Kept[4]->getLocalName(0), u"k");
  EXPECT_THROW(R->Kept[3]->getValue(1), EXMLEngineError);
}

// Texts of every length and script come whole, one after another through
// the same room: short ASCII and non-ASCII runs, runs longer than any before
// them, a short run after a long one, a reference's character and CDATA.
TEST_F(SAXReaderTest, TextRunsOfEveryLengthAndScriptArriveWhole) {
  std::string Long;
  for (int I = 0; I < 100; ++I) Long += "\xE6\x97\xA5";
  const struct {
    std::string Markup, Text;
  } Runs[] = {
      {"x", "x"},
      {"\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9"},
      {std::string(40, 'b'), std::string(40, 'b')},
      {Long, Long},
      {"y", "y"},
      {"a&amp;b", "a&b"},
      {"<![CDATA[\xF0\x9F\x98\x80<]]>", "\xF0\x9F\x98\x80<"},
      {"0123456789abcde\xC3\xA9", "0123456789abcde\xC3\xA9"},
  };
  std::string Doc = "<r>", Expected = "start {}r r\n";
  for (const auto& Run : Runs) {
    Doc += "<a>" + Run.Markup + "</a>";
    Expected += "start {}a a\n";
    if (Run.Markup.rfind("<![CDATA[", 0) == 0) Expected += "cdata\nchars " + Run.Text + "\nendcdata\n";
    else Expected += "chars " + Run.Text + "\n";
    Expected += "end a\n";
  }
  Doc += "</r>";
  Ref<CyRecorder> R = New<CyRecorder>();
  NewReader(R)->parse(Ref<IyObject>(Ref<IyInputStream>(New<CyMemoryInputStream>(Doc.data(), Int64(Doc.size())))));
  EXPECT_EQ(JoinedChars(R->Log), "startDocument\n" + Expected + "end r\nendDocument\n");
}

// An attribute list is read from the parser while its event runs; a list
// the handler keeps, also one whose handler raises, keeps its texts
// (values with references, non-ASCII and unprefixed names) after the parse.
TEST_F(SAXReaderTest, AKeptAttributeListKeepsItsTextsAfterTheParse) {
  Ref<CyRecorder> R = New<CyRecorder>();
  R->Keep = true;
  R->Throw = u"b";
  Ref<ISAXXMLReader> X = NewReader(R);
  EXPECT_THROW(X->parse(String(u"<r xmlns:q='urn:q'><a v='x&amp;&#x3B1;y' q:w=' 1 '/>"
                               u"<b \u00E9='\u65E5' q:z='&lt;'/><c k='never'/></r>")),
               QuillException);
  ASSERT_EQ(R->Kept.size(), 3u);
  EXPECT_EQ(R->Kept[0]->getLength(), 0);
  ASSERT_EQ(R->Kept[1]->getLength(), 2);
  EXPECT_EQ(R->Kept[1]->getValue(0), u"x&\u03B1y");
  EXPECT_EQ(R->Kept[1]->getQName(1), u"q:w");
  EXPECT_EQ(R->Kept[1]->getLocalName(1), u"w");
  EXPECT_EQ(R->Kept[1]->getURI(1), u"urn:q");
  EXPECT_EQ(R->Kept[1]->getValue(1), u" 1 ");
  ASSERT_EQ(R->Kept[2]->getLength(), 2);
  EXPECT_EQ(R->Kept[2]->getQName(0), u"\u00E9");
  EXPECT_EQ(R->Kept[2]->getURI(0), u"");
  EXPECT_EQ(R->Kept[2]->getValue(0), u"\u65E5");
  EXPECT_EQ(R->Kept[2]->getValue(1), u"<");
  EXPECT_EQ(R->Kept[2]->getType(1), u"CDATA");
}

TEST_F(SAXReaderTest, HandlerFailureStopsAndErrorsReachTheErrorHandler) {
  Ref<CyRecorder> R = New<CyRecorder>();
  R->Stop = u"b";
  Ref<ISAXXMLReader> X = NewReader(R);
  try {
    X->parse(String(u"<a><b/><c/></a>"));
    ADD_FAILURE();
  } catch (const EXMLEngineError& E) {
    EXPECT_EQ(E.ErrorCode(), E_ABORT_);
  }
  EXPECT_EQ(R->Log.find("start {}c"), std::string::npos);
  EXPECT_NE(R->Log.find("fatal 0x80004004"), std::string::npos);
  // A malformed document: the error handler hears of it, the locator keeps
  // the position.
  R = New<CyRecorder>();
  X = NewReader(R);
  EXPECT_THROW(X->parse(String(u"<a>\n<b></a>")), EXMLEngineError);
  EXPECT_NE(R->Log.find("fatal 0xC00CE500"), std::string::npos);
  EXPECT_EQ(R->Locator->getLineNumber(), 2);
  // The engine's own reader refuses DTDs until told otherwise.
  Ref<ISAXXMLReader> Plain = XMLEngine()->CreateSAXXMLReader();
  EXPECT_THROW(Plain->parse(String(u"<!DOCTYPE a><a/>")), EXMLEngineError);
}

// A handler that raises stops the parse; its own exception reaches the
// caller once the engine has returned, and no later event is sent.
TEST_F(SAXReaderTest, AHandlersExceptionStopsTheParseAndIsRaisedAfterIt) {
  for (const char16_t* Where : {u"b", u"r"}) {
    Ref<CyRecorder> R = New<CyRecorder>();
    R->Throw = Where;
    Ref<ISAXXMLReader> X = NewReader(R);
    try {
      X->parse(String(u"<!DOCTYPE a [<!ELEMENT r ANY><!ELEMENT s ANY>]><a><b/><c/></a>"));
      ADD_FAILURE() << "no exception";
    } catch (const EXMLEngineError&) {
      ADD_FAILURE() << "the engine's error instead of the handler's";
    } catch (const QuillException& E) {
      EXPECT_STREQ(E.what(), "The handler failed.");
    }
    EXPECT_EQ(R->Log.find("start {}"), Where == String(u"r") ? std::string::npos : R->Log.find("start {}a"));
    EXPECT_EQ(R->Log.find("start {}c"), std::string::npos);
    EXPECT_EQ(R->Log.find("element s") == std::string::npos, Where == String(u"r"));
    EXPECT_EQ(R->Log.find("endDocument"), std::string::npos);
  }
}

TEST_F(SAXReaderTest, ExternalDTDReadThroughTheFileSystemsAndStoppedAtItsEnd) {
  String DTD = Put("x.dtd", "<!ELEMENT q EMPTY><!ENTITY % p 'v'><!ENTITY ext SYSTEM 'ext.xml'>");
  Ref<CyRecorder> R = New<CyRecorder>();
  R->Stop = u"#enddtd";
  Ref<ISAXXMLReader> X = NewReader(R);
  X->putBaseURL(DTD);
  EXPECT_THROW(X->parse(FormatText(u"<!DOCTYPE WHATEVER SYSTEM \"%s\">", {DTD})), EXMLEngineError);
  EXPECT_NE(R->Log.find("element q EMPTY\nentity %p v\nxentity ext  ext.xml\nenddtd\n"), std::string::npos) << R->Log;
  EXPECT_NE(R->Log.find("fatal 0x80004004"), std::string::npos);
  // A document read by URL.
  R = New<CyRecorder>();
  X = NewReader(R);
  X->parseURL(Put("d.xml", "<d/>"));
  EXPECT_NE(R->Log.find("start {}d d"), std::string::npos);
  // From a server, a local DTD is not read.
  R = New<CyRecorder>();
  X = NewReader(R);
  X->putBaseURL(u"http://server.example/d.xml");
  EXPECT_THROW(X->parse(FormatText(u"<!DOCTYPE d SYSTEM \"%s\"><d/>", {DTD})), EXMLEngineError);
  EXPECT_EQ(R->Log.find("element q"), std::string::npos);
}

// The reader refuses a start tag of more attributes than the bound before
// the parser's pairwise duplicate check could take its time.
TEST_F(SAXReaderTest, AttributesOfOneElementAreBounded) {
  std::string Tag = "<r";
  for (int I = 0; I <= 10000; ++I) Tag += " a" + std::to_string(I) + "='1'";
  Ref<CyRecorder> R = New<CyRecorder>();
  Ref<ISAXXMLReader> X = NewReader(R);
  try {
    X->parse(UTF8ToCharStrict(Tag + "/>"));
    ADD_FAILURE() << "the parse did not fail";
  } catch (const EXMLEngineError& E) {
    EXPECT_STREQ(E.what(), "An element has more than 10000 attributes.\r\n");
  }
  EXPECT_EQ(R->Log.find("start"), R->Log.find("startDocument"));
  // The tag is found behind what the scan reads past (comments, processing
  // instructions, CDATA sections and quoted values holding quotes and '>'),
  // across the scan's blocks of 256 KiB, and not where it is no tag.
  const auto Crowded = [](int Count, const char* Value) {
    std::string T = "<e";
    for (int I = 0; I < Count; ++I) T += " a" + std::to_string(I) + "=" + Value;
    return T + "/>";
  };
  const std::string Padding(262144 - 40, 'x');
  const struct {
    std::string Document;
    bool Refused;
  } Cases[] = {
      {"<r><!-- it's > --><?p a='?>" + Crowded(10001, "'1'") + "</r>", true},
      {"<r>" + Crowded(10001, "'>\"'") + "</r>", true},
      {"<r>" + Crowded(10000, "\">'=\"") + "</r>", false},
      {"<r><![CDATA[" + Crowded(10001, "'1'") + "]]></r>", false},
      {"<r><!-- " + Crowded(10001, "'1'") + " --></r>", false},
      {"<r>" + Padding + Crowded(10001, "'1'") + "</r>", true},
      {"<r>" + Padding + "<x q=\"" + Padding + "\"/>" + Crowded(10001, "'1'") + "</r>", true},
  };
  for (const auto& C : Cases) {
    R = New<CyRecorder>();
    bool Refused = false;
    try {
      NewReader(R)->parse(UTF8ToCharStrict(C.Document));
    } catch (const EXMLEngineError& E) {
      Refused = std::string(E.what()) == "An element has more than 10000 attributes.\r\n";
    }
    EXPECT_EQ(Refused, C.Refused) << C.Document.substr(0, 60);
    EXPECT_EQ(R->Log.find("end r") != std::string::npos, !C.Refused);
  }
}

TEST_F(SAXReaderTest, AProhibitedDTDIsFoundWhereverItsDeclarationIs) {
  const struct {
    String Document;
    bool Refused;
  } Cases[] = {
      {u"<!DOCTYPE r><r/>", true},
      {u"<?xml version='1.0'?><!-- ! --><!DOCTYPE r [<!ELEMENT r ANY>]><r/>", true},
      {u"<r>Hello! <![CDATA[!]]></r><!--!-->", false},
      {u"<r>!DOCTYPE <!-- <!DOCTYP --></r>", false},
      {u"<r/><!--<!DOCTYPE-->", true},
      // Across a border of the scan's blocks of 256 KiB.
      {u"<r/><!--" + String(262144 - 12, u' ') + u"<!DOCTYPE-->", true},
  };
  for (const auto& C : Cases) {
    Ref<CyRecorder> R = New<CyRecorder>();
    Ref<ISAXXMLReader> X = NewReader(R);
    X->putFeature(u"prohibit-dtd", true);
    bool Refused = false;
    try {
      X->parse(C.Document);
    } catch (const EXMLEngineError& E) {
      Refused = std::string(E.what()) == "DTD is prohibited.\r\n";
    }
    EXPECT_EQ(Refused, C.Refused) << CharToUTF8Lenient(C.Document.substr(0, 60));
    // A refused document reports none of its elements.
    EXPECT_EQ(R->Log.find("start {}r") != std::string::npos, !C.Refused) << R->Log;
  }
}

}  // namespace
