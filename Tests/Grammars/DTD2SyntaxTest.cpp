// The DTD converter: content models, attribute lists, entities and
// documentation comments into syntax items, both parse modes, external
// parameter entities, failures that write nothing, and the DocBook DTD.
#include <filesystem>

#include "Grammars/DTD2Syntax_xT.h"
#include "Grammars/GrammarSources_y.h"
#include "GrammarTestSupport.h"
#include "XML/XMLInputData_y.h"
#include "XMLProcessor/XMLCatalog_y.h"

namespace {

// Each test writes small DTD texts to files, converts one of them and compares parts of the
// resulting syntax, read back as XML text, with exact strings. The converter puts its result into
// a memory blob, which the result object then wraps for queries by element name or path. The
// three-argument helper leaves success to the caller, while the shorter one records a test failure
// itself. The last error stays in the fixture, so a test can read it after the helper returns.
// Tests that install a source opener or a catalog must take it out again, since these are set
// through free functions and not held by the fixture.
class DTD2SyntaxTest : public GrammarTest {
 protected:
  // Converts and answers the result; Ok tells whether it succeeded.
  TySyntaxResult Convert(const String& SystemID, bool IsExternal, bool& Ok) {
    const Ref<CyBlobByMemory> Blob = New<CyBlobByMemory>();
    // The null stands where FailuresWriteNothing passes an output file, so here the blob is the
    // only output. The blob is wrapped even after a failure, so callers have to look at Ok before
    // they rely on the result.
    Ok = Converter->TranslateURL(u"22.1", SystemID, IsExternal, Ref<IyBlob>(Blob), nullptr, Error);
    return TySyntaxResult(Blob);
  }
  TySyntaxResult Convert(const String& SystemID, bool IsExternal = true) {
    bool Ok = false;
    TySyntaxResult R = Convert(SystemID, IsExternal, Ok);
    // This expectation does not stop the test: after a failed conversion the caller still gets a
    // result and runs on. Error is tested first because a failure message must not dereference
    // null.
    EXPECT_TRUE(Ok) << (Error ? CharToUTF8Lenient(Error->getReason()) : "");
    return R;
  }
  Ref<TxDTD2Syntax> Converter = New<TxDTD2Syntax>();
  Ref<IyXMLError> Error;
};

TEST_F(DTD2SyntaxTest, ContentModels) {
  const String DTD = Put("m.dtd",
                         "<!ELEMENT empty EMPTY>\n"
                         "<!ELEMENT any ANY>\n"
                         "<!ELEMENT text (#PCDATA)>\n"
                         "<!ELEMENT mixed1 (#PCDATA|a)*>\n"
                         "<!ELEMENT mixed2 (#PCDATA | a | b)*>\n"
                         "<!ELEMENT seq (a, (b|c)+, d?)>\n"
                         "<!ELEMENT one (a)>\n"
                         "<!ELEMENT nested ((a,b)+,(c|d)?)*>\n"
                         "<!ELEMENT p:q (p:r)>\n"
                         "<!ELEMENT a EMPTY><!ELEMENT b EMPTY><!ELEMENT c EMPTY><!ELEMENT d EMPTY>"
                         "<!ELEMENT p:r EMPTY>\n");
  const TySyntaxResult R = Convert(DTD);
  ASSERT_TRUE(R.Syntax());
  struct {
    const char* Element;
    const char* Complex;
  } const Cases[] = {
      {"empty", "<complex/>"},
      {"any", "<complex elementsAllowed=\"true\"><any name=\" \" excludeURI=\"\" includeURI=\"##any\"/></complex>"},
      {"text", "<complex elementsAllowed=\"true\" textAllowed=\"true\"/>"},
      {"mixed1",
       "<complex elementsAllowed=\"true\" textAllowed=\"true\"><repetition min=\"0\" max=\"-1\"><elementRef "
       "name=\"a\"/></repetition></complex>"},
      {"mixed2",
       "<complex elementsAllowed=\"true\" textAllowed=\"true\"><repetition min=\"0\" max=\"-1\"><choice><elementRef "
       "name=\"a\"/><elementRef name=\"b\"/></choice></repetition></complex>"},
      {"seq",
       "<complex elementsAllowed=\"true\"><sequence><elementRef name=\"a\"/><repetition min=\"1\" "
       "max=\"-1\"><choice><elementRef name=\"b\"/><elementRef name=\"c\"/></choice></repetition><optional><elementRef "
       "name=\"d\"/></optional></sequence></complex>"},
      {"one", "<complex elementsAllowed=\"true\"><elementRef name=\"a\"/></complex>"},
      {"nested",
       "<complex elementsAllowed=\"true\"><repetition min=\"0\" max=\"-1\"><sequence><repetition min=\"1\" "
       "max=\"-1\"><sequence><elementRef name=\"a\"/><elementRef name=\"b\"/></sequence></repetition><optional><choice>"
       "<elementRef name=\"c\"/><elementRef name=\"d\"/></choice></optional></sequence></repetition></complex>"},
      {"p:q", "<complex elementsAllowed=\"true\"><elementRef name=\"p:r\"/></complex>"},
  };
  // Both * and + give max -1, so -1 means no upper limit, and they differ in min, 0 or 1. In seq,
  // (b|c)+ becomes a repetition around a choice and d? an optional. A group with one member gets
  // no wrapper: (a) is a bare reference, and (#PCDATA|a)* loses its choice because #PCDATA turns
  // into textAllowed and leaves only a.
  for (const auto& C : Cases) EXPECT_EQ(R.Complex(C.Element), C.Complex) << C.Element;
  // A DTD syntax has no namespace and keeps the DTD's URL.
  EXPECT_EQ(R.Syntax()->getNamespace(), u"");
  EXPECT_EQ(R.Syntax()->getSystemID(), DTD);
}

TEST_F(DTD2SyntaxTest, ContentModelParserOnTextsTheReaderNeverWrites) {
  // Stray characters and unbalanced parentheses neither loop nor crash.
  TxXMLSyntaxWriter W(nullptr, nullptr, u"1", u"", u"", u"", swDTD);
  // One writer takes all nine texts in turn, so a model that leaves groups open is followed by
  // others on the same writer. Only the absence of an exception is checked, not what was written;
  // an endless loop would show as a test that never finishes.
  for (StringView Model : {u"", u"(", u")", u"((", u"a**", u"(a,)", u"(|a)", u"a(b)", u"(a))b"}) {
    bool Text = false;
    EXPECT_NO_THROW(TxDTD2Syntax::ParseContentModel(W, Model, Text)) << CharToUTF8Lenient(Model);
  }
}

TEST_F(DTD2SyntaxTest, AttributeLists) {
  const String DTD = Put("a.dtd",
                         "<!ATTLIST e early CDATA #IMPLIED>\n"  // before the element
                         "<!ELEMENT e EMPTY>\n"
                         "<!NOTATION gif SYSTEM 'image/gif'><!NOTATION png SYSTEM 'image/png'>\n"
                         "<!ATTLIST e\n"
                         "  kind (b|a|b) 'a'\n"
                         "  key ID #FIXED 'k1'\n"
                         "  spaced CDATA '  x   y  '\n"
                         "  refs IDREFS #REQUIRED\n"
                         "  form NOTATION (png|gif) #IMPLIED\n"
                         "  xmlns CDATA #FIXED 'urn:x'\n"
                         "  xmlns:p CDATA #IMPLIED\n"
                         "  xsi:type CDATA #IMPLIED>\n"
                         "<!ATTLIST undeclared x CDATA #IMPLIED>\n");
  // Both lists for e end up in one, sorted by attribute name and not in declaration order.
  // Enumerated values are sorted too and lose duplicates: (b|a|b) gives a, b and (png|gif) gives
  // gif, png. A #FIXED value becomes an enumeration of that single value, which replaces the ID
  // type of key. The default '  x   y  ' is trimmed and its inner blanks collapse to "x y". As the
  // whole text is compared, it also shows that xmlns, xmlns:p and xsi:type are left out.
  const TySyntaxResult R = Convert(DTD);
  const std::string S = "{http://www.w3.org/2001/XMLSchema-datatypes}";
  EXPECT_EQ(R.Attributes("e"),
            "<attributes><attribute name=\"early\" use=\"optional\" type=\"" + S +
                "string\"/><attribute name=\"form\" use=\"optional\"><simpleType><enumeratedType><enumeration "
                "value=\"gif\"/><enumeration "
                "value=\"png\"/></enumeratedType></simpleType></attribute><attribute name=\"key\" use=\"fixed\" "
                "default=\"k1\"><simpleType><enumeratedType><enumeration "
                "value=\"k1\"/></enumeratedType></simpleType></attribute><attribute name=\"kind\" use=\"optional\" "
                "default=\"a\"><simpleType><enumeratedType><enumeration value=\"a\"/><enumeration "
                "value=\"b\"/></enumeratedType></simpleType></attribute><attribute name=\"refs\" use=\"mandatory\" "
                "type=\"" +
                S + "IDREFS\"/><attribute name=\"spaced\" use=\"optional\" type=\"" + S +
                "string\" default=\"x y\"/></attributes>");
  // An attribute list alone creates no element: without an ELEMENT declaration its attributes are
  // dropped, and the conversion still succeeds.
  EXPECT_EQ(R.Xml(u"elements/element[@name='undeclared']"), "(none)");
}

TEST_F(DTD2SyntaxTest, EntitiesAndDocumentationComments) {
  const String DTD = Put("d.dtd",
                         "<!ENTITY % param 'p'>\n"
                         "<!ENTITY copy '(c)  2026'>\n"
                         "<!--doc:-->\n"
                         "<!ELEMENT plain EMPTY>\n"
                         "<!--doc: The chapter\n  of a book.-->\n"
                         "<!-- an ordinary comment -->\n"
                         "<!ELEMENT chapter EMPTY>\n"
                         "<!ELEMENT after EMPTY>\n");
  const TySyntaxResult R = Convert(DTD);
  // Only the general entity is listed, the parameter entity is not. The two blanks in its value
  // become one.
  EXPECT_EQ(R.Xml(u"entities"), "<entities><entity name=\"copy\" value=\"(c) 2026\"/></entities>");
  // The documentation comment survives the ordinary comment between it and the element, and its
  // line break with two blanks becomes one blank. It is used up by that element, so the next one,
  // after, has no annotation. An empty documentation comment, as before plain, gives no annotation
  // at all.
  EXPECT_EQ(R.Xml(u"elements/element[@name='chapter']/@annotation"), "annotation=\"The chapter of a book.\"");
  EXPECT_EQ(R.Xml(u"elements/element[@name='plain']/@annotation"), "(none)");
  EXPECT_EQ(R.Xml(u"elements/element[@name='after']/@annotation"), "(none)");
}

TEST_F(DTD2SyntaxTest, ExternalParameterEntitiesAndEvents) {
  Put("mod.ent", "<!ELEMENT fromModule EMPTY>");
  const String DTD = Put("main.dtd",
                         "<!ENTITY % mod SYSTEM 'mod.ent'>\n%mod;\n"
                         "<!ELEMENT root (fromModule)>\n");
  std::vector<std::string> Events;
  // The handlers hold a reference to the local Events, while the converter belongs to the fixture
  // and outlives it. No conversion may run on this converter once the test body has ended.
  Converter->setOnOpen([&](IxDTD2Syntax*, StringView U) { Events.push_back("open " + CharToUTF8Lenient(String(U))); });
  Converter->setOnClose(
      [&](IxDTD2Syntax*, StringView U) { Events.push_back("close " + CharToUTF8Lenient(String(U))); });
  const TySyntaxResult R = Convert(DTD);
  EXPECT_EQ(R.Complex("fromModule"), "<complex/>");
  const std::string D = CharToUTF8Lenient(DTD), M = CharToUTF8Lenient(URL("mod.ent"));
  // Each file is listed once, in the order of first opening, although the events below report it
  // open twice.
  EXPECT_EQ(R.Xml(u"schemas"), "<schemas><schema url=\"" + D + "\"/><schema url=\"" + M + "\"/></schemas>");
  // Every external entity is reported open twice: when it is read, and
  // again before the attribute lists are added.
  EXPECT_EQ(Events, (std::vector<std::string>{"open " + D, "open " + M, "open " + D, "open " + M, "close " + D}));
}

TEST_F(DTD2SyntaxTest, DocumentTypeDeclarationOfADocument) {
  Put("ext.dtd", "<!ELEMENT inner EMPTY><!ATTLIST outer from-external CDATA #IMPLIED>");
  const String Doc = Put("doc.xml",
                         "<!DOCTYPE outer SYSTEM 'ext.dtd' [<!ELEMENT outer (inner)*>]>\n"
                         "<outer><inner/><not-well-formed></outer>");
  // With IsExternal false the address names a document, and its document type declaration is
  // converted. The unclosed tag in the body does no harm, because the conversion does not depend
  // on what follows the declaration.
  const TySyntaxResult R = Convert(Doc, false);
  EXPECT_EQ(R.Complex("outer"),
            "<complex elementsAllowed=\"true\"><repetition min=\"0\" max=\"-1\"><elementRef "
            "name=\"inner\"/></repetition></complex>");
  // The attribute comes from the external file and the element from the internal subset, so both
  // parts must be merged before the attributes are written.
  EXPECT_NE(R.Attributes("outer").find("from-external"), std::string::npos);
  EXPECT_EQ(R.Complex("inner"), "<complex/>");
}

TEST_F(DTD2SyntaxTest, ExternalEntitiesAreReadThroughTheGrammarSource) {
  // An open editor's text of the module stands in for the file on disk.
  Put("mod.ent", "<!ELEMENT onDisk EMPTY>");
  const String DTD = Put("main.dtd", "<!ENTITY % mod SYSTEM 'mod.ent'>%mod;");
  const String Module = URL("mod.ent");
  SetGrammarSourceOpener([&](const Ref<IyURL>& U) -> Ref<IyRewindableInputStream> {
    if (U->getToStr() == Module)
      return New<CyXMLInputDataFromAnsiString>(AnsiString("<!ELEMENT inEditor EMPTY>"))->OpenRewindableInputStream();
    // Null means that the opener has no text for this address, and the file is read as usual. The
    // main DTD takes this way.
    return nullptr;
  });
  bool Ok = false;
  const TySyntaxResult R = Convert(DTD, true, Ok);
  // The opener refers to the local Module, so it must be gone before the test returns. That is why
  // the conversion reports through Ok and the assertion comes only after this line.
  SetGrammarSourceOpener(nullptr);
  ASSERT_TRUE(Ok);
  EXPECT_EQ(R.Complex("inEditor"), "<complex/>");
  EXPECT_EQ(R.Complex("onDisk"), "(none)");
}

TEST_F(DTD2SyntaxTest, FailuresWriteNothing) {
  const std::filesystem::path Syn = Dir / "out.syn";
  const auto Fails = [&](const String& SystemID, bool IsExternal) {
    // A fresh blob for every call, so that an empty one proves this call wrote nothing.
    const Ref<CyBlobByMemory> Blob = New<CyBlobByMemory>();
    const bool Ok = Converter->TranslateURL(u"22.1", SystemID, IsExternal, Ref<IyBlob>(Blob),
                                            New<CyLocalURL>(New<CyURL>(URL("out.syn"))), Error);
    EXPECT_FALSE(Ok);
    EXPECT_TRUE(Blob->Data().empty());
    EXPECT_FALSE(std::filesystem::exists(Syn));
    // A failed assertion here leaves only the lambda, not the test. The callers therefore assert
    // Error again before they read it.
    ASSERT_TRUE(Error);
    // The error names the address that was passed in, even when the file that could not be read is
    // an entity inside it. The four addresses differ, so an error left from an earlier call would
    // not match.
    EXPECT_EQ(Error->getURL(), SystemID);
  };
  // A declaration error: the reader's message.
  Fails(Put("bad.dtd", "<!ELEMENT ok EMPTY>\n<!ELEMENT broken (a,>\n"), true);
  ASSERT_TRUE(Error);
  EXPECT_NE(Error->getReason().find(u"expected"), String::npos) << CharToUTF8Lenient(Error->getReason());
  // A missing external parameter entity names it.
  Fails(Put("missing.dtd", "<!ENTITY % gone SYSTEM 'gone.ent'>%gone;"), true);
  ASSERT_TRUE(Error);
  EXPECT_NE(Error->getReason().find(u"gone.ent"), String::npos) << CharToUTF8Lenient(Error->getReason());
  // A document without a document type declaration is parsed to its end
  // and never stopped there.
  Fails(Put("plain.xml", "<r/>"), false);
  ASSERT_TRUE(Error);
  EXPECT_EQ(Error->getReasonCode(), 0);
  // A missing DTD.
  Fails(URL("nothing.dtd"), true);
}

TEST_F(DTD2SyntaxTest, ProcessorMessageOverload) {
  Ref<IyXMLErr> Err;
  const Ref<CyBlobByMemory> Blob = New<CyBlobByMemory>();
  const String Bad = Put("bad.dtd", "<!ELEMENT x (>");
  EXPECT_FALSE(Converter->TranslateURL(u"1", Bad, true, Ref<IyBlob>(Blob), nullptr, Err));
  ASSERT_TRUE(Err);
  EXPECT_EQ(Err->getLocation()->getURL(), Bad);
  EXPECT_TRUE(
      Converter->TranslateURL(u"1", Put("good.dtd", "<!ELEMENT x EMPTY>"), true, Ref<IyBlob>(Blob), nullptr, Err));
  // The earlier failure left Err set, so a successful conversion has to reset it to null.
  EXPECT_FALSE(Err);
}

TEST_F(DTD2SyntaxTest, DocBook45) {
  const std::filesystem::path Path = "/usr/share/xml/docbook/schema/dtd/4.5/docbookx.dtd";
  if (!std::filesystem::exists(Path)) GTEST_SKIP() << "docbook-xml is not installed";
  const TySyntaxResult R = Convert(UTF8ToCharStrict("file://" + Path.string()));
  const Ref<TxXMLSyntax> S = R.Syntax();
  ASSERT_TRUE(S);
  // The counts here and below are lower bounds, not exact numbers.
  EXPECT_GT(S->getGlobalElements()->Get_childNodes()->Get_length(), 350);
  EXPECT_NE(R.Complex("para").find("textAllowed=\"true\""), std::string::npos);
  EXPECT_NE(R.Attributes("orderedlist").find("name=\"numeration\""), std::string::npos);
  // Every module the DTD pulls in is listed.
  EXPECT_GT(S->getGlobalSchemas()->Get_childNodes()->Get_length(), 5);
}

// The XHTML 1.0 DTD as the system ships it, the grammar of Generate Sample
// XML from DTD: its entity sets, named by public identifiers and bare file
// names that lie in another folder, are read where the system's catalog
// maps the identifiers.
TEST_F(DTD2SyntaxTest, TheSystemXHTMLDTDReadsItsEntitySetsByTheirPublicIdentifiers) {
  const std::filesystem::path Path = "/usr/share/xml/w3c-sgml-lib/schema/dtd/REC-xhtml1-20020801/xhtml1-strict.dtd";
  if (!std::filesystem::exists(Path) || !std::filesystem::exists("/etc/xml/catalog"))
    GTEST_SKIP() << "w3c-sgml-lib is not installed";
  ReloadXMLCatalogInstance({u"file:///etc/xml/catalog"});
  bool Ok = false;
  const TySyntaxResult R = Convert(UTF8ToCharStrict("file://" + Path.string()), true, Ok);
  // The catalog is removed before the assertion, which would otherwise leave the test on failure
  // with the catalog still in place for later tests.
  SetXMLCatalogInstance(nullptr);
  ASSERT_TRUE(Ok) << (Error ? CharToUTF8Lenient(Error->getReason()) : "");
  // One name from each of the three XHTML entity sets, Latin 1, symbols and special characters, so
  // that a single set that was not read is noticed.
  for (const char16_t* Name : {u"eacute", u"alpha", u"euro"})
    EXPECT_NE(R.Xml(u"entities/entity[@name='" + String(Name) + u"']"), "(none)") << CharToUTF8Lenient(Name);
  EXPECT_NE(R.Complex("p").find("textAllowed=\"true\""), std::string::npos);
}

}  // namespace
