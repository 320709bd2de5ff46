// The syntax manager: the grammar chosen per file type, the four build
// modes with the memory cache and the syntax files, error syntax files,
// forgetting syntaxes, the messages and progress texts, and the adapter.
#include <chrono>
#include <filesystem>
#include <thread>

#include "IO/URLGUI_y.h"
#include "SyntaxManagerTestSupport.h"
#include "System/MainThreadDispatcher_y.h"
#include "XMLSyntax/XMLSyntaxWriter_xT.h"

namespace {

// A small grammar that converts without the Java host: r holds any number of a, and a holds text
// and may have an id.
const std::string DTD = "<!ELEMENT r (a*)>\n<!ELEMENT a (#PCDATA)>\n<!ATTLIST a id CDATA #IMPLIED>\n";
// Has no target namespace, so an instance names it with xsi:noNamespaceSchemaLocation.
const std::string ManagerXSD =
    "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:element name='r'><xs:complexType><xs:sequence>"
    "<xs:element name='a' type='xs:string' minOccurs='0'/></xs:sequence></xs:complexType></xs:element></xs:schema>";
// Its ns value is the namespace of the instance in the Relax NG case and the first argument when
// this schema is opened directly.
const std::string ManagerRNG =
    "<grammar xmlns='http://relaxng.org/ns/structure/1.0' ns='urn:r'><start><element name='r'><empty/></element>"
    "</start></grammar>";
const std::string XSLTNS = "xmlns:xsl='http://www.w3.org/1999/XSL/Transform'";

// Expected messages are built with the same display function, so the tests do not depend on how a
// file URL is shown.
std::string Display(const String& URL) { return CharToUTF8Lenient(CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(URL)); }

// Saves one document per case, detects its type and opens it with the same manager. The grammar
// chosen is read from the syntax file URL that comes back. Validity is not checked in the loop, so
// the XML Schema cases also hold in a runner without the Java host.
TEST_F(SyntaxManagerTest, GrammarChoicePerFileTypeAndNamespaceKind) {
  Put("g.dtd", DTD);
  Put("g.xsd", ManagerXSD);
  Put("g.rng", ManagerRNG);
  // The empty relative path yields the base to which the cases append the path of each built-in
  // schema.
  const String Fixed = CyXMLSyntaxManager::FixedSchemaURL(u"");
  struct TyCase {
    const char* Name;
    std::string File, Text;
    String Grammar;  // the grammar whose syntax comes back; empty: the empty syntax
  };
  const TyCase Cases[] = {
      {"a document type declaration", "d.xml", "<!DOCTYPE r SYSTEM 'g.dtd'><r/>", URL("g.dtd")},
      {"an XML Schema location", "s.xml",
       "<r xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' xsi:noNamespaceSchemaLocation='g.xsd'/>",
       URL("g.xsd")},
      {"a Relax NG association", "n.xml",
       "<?xml-model href='g.rng' schematypens='http://relaxng.org/ns/structure/1.0'?><r xmlns='urn:r'/>", URL("g.rng")},
      {"no grammar: the document itself", "p.xml", "<r><a/></r>", URL("p.xml")},
      {"an internal subset only: the document itself", "i.xml", "<!DOCTYPE r [<!ELEMENT r EMPTY>]><r/>", URL("i.xml")},
      {"a Relax NG schema: the schema for Relax NG", "own.rng", ManagerRNG, Fixed + u"RelaxNG/relaxng.rng"},
      {"an XML Schema: the schema for schemas", "own.xsd", ManagerXSD, Fixed + u"XMLSchema/XMLSchema.xsd"},
      {"Schematron without edition", "a.sch", "<schema xmlns='http://purl.oclc.org/dsdl/schematron'/>",
       Fixed + u"Schematron/schematron.xsd"},
      {"Schematron 2025", "b.sch", "<schema xmlns='http://purl.oclc.org/dsdl/schematron' schematronEdition='2025'/>",
       Fixed + u"Schematron/schematron2025.xsd"},
      {"XSLT 2.0", "t2.xsl", "<xsl:stylesheet version='2.0' " + XSLTNS + "/>", Fixed + u"XSLT/xslt20.xsd"},
      {"XSLT 3.0", "t3.xsl", "<xsl:stylesheet version='3.0' " + XSLTNS + "/>", Fixed + u"XSLT/xslt30.xsd"},
      {"XSLT of an unknown version", "t4.xsl", "<xsl:stylesheet version='4.0' " + XSLTNS + "/>",
       Fixed + u"XSLT/xslt.xsd"},
      {"XProc 3.0", "p3.xpl", "<p:declare-step xmlns:p='http://www.w3.org/ns/xproc' version='3.0'/>",
       Fixed + u"XProc/xproc30.xsd"},
      {"XProc 1.0", "p1.xpl", "<p:declare-step xmlns:p='http://www.w3.org/ns/xproc' version='1.0'/>", u""},
      {"a DTD file: its syntax is built but not returned", "own.dtd", DTD, u""},
  };
  for (const TyCase& C : Cases) {
    const String Doc = Put(C.File, C.Text);
    const Ref<IxXMLSyntax> S = Manager->OpenXMLSyntax(Filetype(Doc), smBuildIfNeeded, false);
    ASSERT_TRUE(S) << C.Name;
    // Where Grammar is empty, the expected value is what Syn gives for an empty URL, which is how
    // the empty syntax is told from a real one.
    EXPECT_EQ(CharToUTF8Lenient(S->getSynFileLocalURL()), CharToUTF8Lenient(Syn(C.Grammar))) << C.Name;
  }
  EXPECT_TRUE(std::filesystem::exists(SynPath(URL("own.dtd")))) << "the DTD was converted";
  // smBuildNever does not convert, so a valid answer here means the loop above already left this
  // syntax in memory.
  EXPECT_TRUE(Manager->OpenRelaxNGSchema(u"urn:r", URL("own.rng"), smBuildNever, false)->getIsValid())
      << "the Relax NG schema itself was converted on the way";
  EXPECT_TRUE(TakeMessages().empty());

  // With smBuildLearn a grammar document gets the syntax it defines.
  EXPECT_EQ(Manager->OpenXMLSyntax(Filetype(URL("own.dtd")), smBuildLearn, false)->getSynFileLocalURL(),
            Syn(URL("own.dtd")));
  // In the loop the same own.xsd got the schema for schemas with smBuildIfNeeded. The mode alone
  // makes the difference.
  EXPECT_EQ(Manager->OpenXMLSyntax(Filetype(URL("own.xsd")), smBuildLearn, false)->getSynFileLocalURL(),
            Syn(URL("own.xsd")));
}

// Opens each document twice, first with messages and then without. Both opens must return an
// object, since the empty syntax stands in for a missing one and callers get no null.
TEST_F(SyntaxManagerTest, DocumentsWithoutSyntaxAndTheirWarnings) {
  const String Json = Put("t.json", "{\"a\": 1}");
  // There is no file to detect a type from, so the type is put together by hand and only the
  // encoding is borrowed from a detected document.
  const Ref<IyFiletype> Unsaved =
      New<CyFiletype>(PlaceholderFileURL(), false, idXML, false, Filetype(Put("x.xml", "<r/>"))->getEncoding());
  const Ref<IyFiletype> Compact =
      Filetype(Put("c.xml", "<?xml-model href='g.rnc' type='application/relax-ng-compact-syntax'?><r/>"));
  struct TyCase {
    const char* Name;
    Ref<IyFiletype> Type;
    std::string Warning;
  };
  const TyCase Cases[] = {
      {"not XML", Filetype(Json), "Tavrix does not support XML Completion for this file."},
      {"unsaved without a grammar", Unsaved,
       "Tavrix cannot update XML Completion for this XML File.\r\nPlease save this XML File first and then try "
       "again."},
      {"a compact Relax NG schema", Compact,
       "Tavrix cannot support XML Completion for this XML File.\r\nThe XML Document does not have a DTD or "
       "Schema.\r\nSee Online Help for more information."},
  };
  for (const TyCase& C : Cases) {
    const Ref<IxXMLSyntax> S = Manager->OpenXMLSyntax(C.Type, smBuildIfNeeded, true);
    ASSERT_TRUE(S) << C.Name;
    EXPECT_FALSE(S->getIsValid()) << C.Name;
    // TakeMessages also empties the host's list, so the silent open that follows starts from
    // nothing.
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{C.Warning}) << C.Name;
    EXPECT_TRUE(Manager->OpenXMLSyntax(C.Type, smBuildIfNeeded, false)) << C.Name;
    EXPECT_TRUE(TakeMessages().empty()) << "silent without ShowMessages: " << C.Name;
  }
  EXPECT_FALSE(Manager->CanOpenXMLSyntax(Filetype(Json)));
  // A true answer does not promise a valid syntax: the same compact case was opened above and gave
  // an invalid one.
  EXPECT_TRUE(Manager->CanOpenXMLSyntax(Compact));
  EXPECT_TRUE(Manager->CanOpenXMLSyntax(Filetype(Put("g.dtd", DTD))));

  // A public identifier only: nothing converted, nothing said.
  EXPECT_FALSE(Manager->OpenDTD(u"", true, smBuildIfNeeded, true)->getIsValid());
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_TRUE(TakeProgress().empty());
}

// Follows one DTD through the places a syntax can come from: the manager's memory, then the syntax
// file, then a conversion. Each new manager starts with an empty memory but shares the cache
// folder, which is how the steps tell memory from disk.
TEST_F(SyntaxManagerTest, BuildModesCacheVersionAndStaleness) {
  const String G = Put("g.dtd", DTD);
  // The progress texts since the last call, when they are all the same.
  const auto Progress = [&] {
    // One conversion may report its text several times. Equal texts are folded into one, no text
    // gives "(none)", and differing texts give a string that matches no expected value.
    const std::vector<std::string> P = TakeProgress();
    for (const std::string& T : P)
      if (T != P.front()) return "(differing texts)" + T;
    return P.empty() ? std::string("(none)") : P.front();
  };
  const std::string Learning = "Learning structure of DTD \"" + Display(G) + "\"...";

  // Nothing loaded yet: smBuildNever answers the empty syntax and writes nothing.
  EXPECT_FALSE(Manager->OpenDTD(G, true, smBuildNever, false)->getIsValid());
  // Also shows that asking for the syntax leaves no file behind that a later open could take for a
  // finished one.
  EXPECT_FALSE(std::filesystem::exists(SynPath(G)));

  const Ref<IxXMLSyntax> First = Manager->OpenDTD(G, true, smBuildIfNeeded, true);
  ASSERT_TRUE(First->getIsValid());
  EXPECT_EQ(First->getVersion(), CurrentSyntaxVersion());
  EXPECT_EQ(Progress(), Learning);
  EXPECT_EQ(TakeMessages(),
            std::vector<std::string>{Display(G) + "\r\n\r\nTavrix now supports XML Completion for XML documents "
                                                  "with a reference to this DTD."});
  EXPECT_EQ(Host.MessageKinds.size(), 0u);

  // The memory cache answers both modes with the same object.
  EXPECT_TRUE(Manager->OpenDTD(G, true, smBuildIfNeeded, true) == First);
  EXPECT_TRUE(Manager->OpenDTD(G, true, smBuildNever, true) == First);
  // Both opens above asked for messages. The success message therefore belongs to a conversion and
  // not to every open that succeeds.
  EXPECT_TRUE(TakeProgress().empty());
  EXPECT_TRUE(TakeMessages().empty());
  // smBuildAlways converts again.
  const Ref<IxXMLSyntax> Again = Manager->OpenDTD(G, true, smBuildAlways, false);
  // The cached object is not refilled. Whoever still holds First keeps the old syntax.
  EXPECT_FALSE(Again == First);
  EXPECT_EQ(Progress(), Learning);

  // A new manager (a new run) reads the file while it is up to date.
  Ref<CyXMLSyntaxManager> Next = New<CyXMLSyntaxManager>();
  // Counts progress calls, not conversions, so the checks ask only for zero or more than zero.
  int Builds = 0;
  Next->setOnBuilding([&](IyXMLSyntaxManager*, StringView) { ++Builds; });
  EXPECT_FALSE(Next->OpenDTD(G, true, smBuildNever, false)->getIsValid()) << "a file on disk is not loaded";
  EXPECT_TRUE(Next->OpenDTD(G, true, smBuildIfNeeded, false)->getIsValid());
  // Still zero after a valid answer, so the syntax was read from the file that the first manager
  // wrote.
  EXPECT_EQ(Builds, 0);

  // A grammar changed after the syntax file was written: converted again.
  std::filesystem::last_write_time(SynPath(G), std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  // The line above leaves the grammar alone and moves the syntax file's time back one hour, which
  // makes g.dtd the newer of the two. A new manager is needed because the previous one holds the
  // syntax in memory.
  Next = New<CyXMLSyntaxManager>();
  Next->setOnBuilding([&](IyXMLSyntaxManager*, StringView) { ++Builds; });
  EXPECT_TRUE(Next->OpenDTD(G, true, smBuildIfNeeded, false)->getIsValid());
  EXPECT_GT(Builds, 0);

  // A syntax file of another version: converted again.
  {
    std::ifstream In(SynPath(G), std::ios::binary);
    std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    const std::string Version = "version=\"" + CharToUTF8Lenient(CurrentSyntaxVersion()) + "\"";
    // Checked before the replacement, because std::string::replace throws when it is given npos as
    // position.
    ASSERT_NE(Bytes.find(Version), std::string::npos);
    Bytes.replace(Bytes.find(Version), Version.size(), "version=\"1.20000101\"");
    In.close();
    // Writing the file also gives it the current time, later than that of g.dtd. That leaves the
    // version as the one reason to convert again.
    std::ofstream(SynPath(G), std::ios::binary | std::ios::trunc) << Bytes;
  }
  Next = New<CyXMLSyntaxManager>();
  // The stale file has raised the counter by now, so it starts again from zero.
  Builds = 0;
  Next->setOnBuilding([&](IyXMLSyntaxManager*, StringView) { ++Builds; });
  const Ref<IxXMLSyntax> Rebuilt = Next->OpenDTD(G, true, smBuildIfNeeded, false);
  EXPECT_EQ(Rebuilt->getVersion(), CurrentSyntaxVersion());
  EXPECT_GT(Builds, 0);

  // Keys compare exactly: a URL differing in letter case names another file.
  const String Upper = Put("G.dtd", DTD);
  EXPECT_NE(Syn(Upper), Syn(G));
  // Next has just loaded g.dtd. A key compared without regard to case would find that syntax for
  // G.dtd.
  EXPECT_FALSE(Next->OpenDTD(Upper, true, smBuildNever, false)->getIsValid());
}

// The syntax file of a grammar is remembered per grammar URL, for the
// cache folder the environment names: another folder gets its own file,
// and a folder removed under a running manager is made again when a
// conversion writes into it.
TEST_F(SyntaxManagerTest, RememberedSyntaxFilesFollowTheCacheFolder) {
  const String G = Put("g.dtd", DTD);
  // Taken while the fixture's own cache folder is in force. SynPath follows the environment at the
  // time of the call, so the path is kept for the checks at the end.
  const std::filesystem::path InFirst = SynPath(G);
  ASSERT_TRUE(Manager->OpenDTD(G, true, smBuildIfNeeded, false)->getIsValid());
  EXPECT_TRUE(std::filesystem::exists(InFirst));

  {
    // Declared before OtherHome and so destroyed after it: the variable gets its old value back
    // before the folder goes away.
    TyTempFolder Other;
    const TyScopedEnv OtherHome{"XDG_CACHE_HOME", Other.String()};
    const std::filesystem::path InOther = SynPath(G);
    ASSERT_NE(InOther, InFirst);
    // The manager still has the syntax made for the first folder. Its key is the syntax file URL,
    // which is a different one now, so the lookup must miss.
    EXPECT_FALSE(Manager->OpenDTD(G, true, smBuildNever, false)->getIsValid()) << "another folder's syntax";
    ASSERT_TRUE(Manager->OpenDTD(G, true, smBuildIfNeeded, false)->getIsValid());
    EXPECT_TRUE(std::filesystem::exists(InOther));
  }

  // Back in the first folder, removed meanwhile: a conversion writes the file again.
  std::filesystem::remove_all(InFirst.parent_path());
  // smBuildAlways is needed here: the syntax for the first folder is still in memory, and
  // smBuildIfNeeded could answer from there without writing a file.
  const Ref<IxXMLSyntax> Rebuilt = Manager->OpenDTD(G, true, smBuildAlways, false);
  EXPECT_TRUE(Rebuilt->getIsValid());
  EXPECT_TRUE(std::filesystem::exists(InFirst));
}

TEST_F(SyntaxManagerTest, FailedConversionsWriteAnErrorSyntaxOnce) {
  // The reader's error text holds "<", ">" and "&" (quoted from the DTD).
  const String Bad = Put("bad.dtd", "<!ELEMENT r (a & <b>)>\n");
  // A failed conversion still returns an object. It is invalid, carries the current version and is
  // kept like a valid one, so the same broken DTD is not converted at every request.
  const Ref<IxXMLSyntax> S = Manager->OpenDTD(Bad, true, smBuildIfNeeded, true);
  ASSERT_TRUE(S);
  EXPECT_FALSE(S->getIsValid());
  const std::vector<std::string> Messages = TakeMessages();
  ASSERT_EQ(Messages.size(), 1u);
  // rfind with position 0 tests for a prefix. The reader's own wording follows it and is left
  // open.
  EXPECT_EQ(Messages[0].rfind(Display(Bad) + "\r\n\r\nTavrix cannot update XML Completion for this DTD.\r\n", 0), 0u)
      << Messages[0];
  ASSERT_EQ(Host.MessageKinds.size(), 0u);

  // The error syntax file: well-formed whatever the text, with the version.
  std::ifstream In(SynPath(Bad), std::ios::binary);
  const std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  // Again a prefix test, from the byte-order mark up to the error element. The version must be
  // there, or a later run would take the file for one of another version and convert again.
  EXPECT_EQ(Bytes.rfind("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<syntax version=\"" +
                            CharToUTF8Lenient(CurrentSyntaxVersion()) + "\">\r\n  <error>",
                        0),
            0u)
      << Bytes;
  EXPECT_EQ(S->getVersion(), CurrentSyntaxVersion()) << "the error syntax loads";

  // Asked again: the same invalid syntax, no conversion, no message.
  TakeProgress();
  // The call above discards the progress texts of the first conversion. The messages were already
  // taken, so whatever turns up below comes from this second open.
  EXPECT_TRUE(Manager->OpenDTD(Bad, true, smBuildIfNeeded, true) == S);
  EXPECT_TRUE(TakeProgress().empty());
  EXPECT_TRUE(TakeMessages().empty());

  // The error text is escaped as character data.
  const std::string Written = ErrorSyntaxFileBytes(u"9.1", u"a & <b> c");
  // Uses a fixed text instead of the reader's error, so the exact escaped result can be compared:
  // "a & <b> c" becomes "a &amp; &lt;b&gt; c".
  EXPECT_NE(Written.find("<error>a &amp; &lt;b&gt; c</error>\r\n</syntax>"), std::string::npos) << Written;
}

// Two things fail here: the DTD is incomplete, and its error syntax file cannot be written either.
TEST_F(SyntaxManagerTest, ASyntaxFileThatCannotBeWrittenIsReported) {
  const String Bad = Put("bad.dtd", "<!ELEMENT r (\n");
  // The folder takes the very path of the syntax file. As it is not empty, std::filesystem::remove
  // could not clear it away either.
  std::filesystem::create_directories(SynPath(Bad) / "blocked");  // a folder where the file should be
  EXPECT_FALSE(Manager->OpenDTD(Bad, true, smBuildIfNeeded, true)->getIsValid());
  // The failure to write is what the message ends with, and it gives the file name without its
  // folder.
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{Display(Bad) +
                                                     "\r\n\r\nTavrix cannot update XML Completion for this "
                                                     "DTD.\r\nCannot create syntax file \"" +
                                                     SynPath(Bad).filename().string() + "\"."});
}

TEST_F(SyntaxManagerTest, XMLSchemaConversionAndItsErrors) {
  SKIP_WITHOUT_SCHEMA_COMPILER();
  const String G = Put("g.xsd", ManagerXSD);
  const Ref<IxXMLSyntax> S = Manager->OpenXMLSchema(G, smBuildIfNeeded, true);
  ASSERT_TRUE(S->getIsValid());
  EXPECT_TRUE(S->getGlobalElements()->Get_firstChild());
  // The vector constructor repeats the text, so exactly two equal reports are expected.
  EXPECT_EQ(TakeProgress(), (std::vector<std::string>(2, "Learning structure of XML Schema \"" + Display(G) + "\"...")))
      << "at the start and at the end";
  EXPECT_EQ(TakeMessages(),
            std::vector<std::string>{Display(G) + "\r\n\r\nTavrix now supports XML Completion for XML documents "
                                                  "with a reference to this XML Schema."});

  const String Gone = URL("gone.xsd");
  EXPECT_FALSE(Manager->OpenXMLSchema(Gone, smBuildIfNeeded, true)->getIsValid());
  const std::vector<std::string> Messages = TakeMessages();
  ASSERT_EQ(Messages.size(), 1u);
  // The user sees a general text, while the converter's own message goes to the error syntax file
  // read below.
  EXPECT_EQ(Messages[0], Display(Gone) +
                             "\r\n\r\nTavrix cannot update XML Completion for this XML Schema.\r\nAn error occurred "
                             "while loading \"" +
                             Display(Gone) + "\".\r\nPlease make sure the XML Schema is valid and try again.");
  // The error syntax file holds the converter's message.
  std::ifstream In(SynPath(Gone), std::ios::binary);
  const std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  EXPECT_NE(Bytes.find("<error>Cannot find XML Schema \"" + Display(Gone) + "\"."), std::string::npos) << Bytes;

  // A schema the compiler rejects leaves its first error, with "<" escaped.
  const String Wrong = Put("w.xsd",
                           "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:element name='r' "
                           "type='nowhere'/></xs:schema>");
  // The schema is well-formed XML and fails only because no type named nowhere is declared, so the
  // error comes from the compiler and not from reading the file.
  EXPECT_FALSE(Manager->OpenXMLSchema(Wrong, smBuildIfNeeded, false)->getIsValid());
  std::ifstream WrongIn(SynPath(Wrong), std::ios::binary);
  const std::string WrongBytes((std::istreambuf_iterator<char>(WrongIn)), std::istreambuf_iterator<char>());
  // Looks for a part of the text, which leaves open what is written around the compiler's message.
  EXPECT_NE(WrongBytes.find("src-resolve: Cannot resolve the name 'nowhere'"), std::string::npos) << WrongBytes;
}

TEST_F(SyntaxManagerTest, AnXMLSchemaBuiltAsideIsCompiledInTheJavaHostAndJoinsTheCache) {
  SKIP_WITHOUT_SCHEMA_COMPILER();
  const String G = Put("aside.xsd", ManagerXSD);
  {
    // While this object lives, an open that needs a conversion does not wait for it. It is gone
    // before the wait below begins, and the build it let start still has to arrive.
    const TyGrammarBuildsAside Aside;
    EXPECT_FALSE(Manager->OpenXMLSchema(G, smBuildIfNeeded, false)->getIsValid()) << "the open waited for the build";
  }
  // The worker thread compiles the schema in the Java host; the syntax
  // joins the memory cache on this thread.
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // The finished syntax is handed over through the main thread's queue, so the loop has to drain
  // that queue. Sleeping alone would run into the deadline. The steady clock keeps the limit
  // unaffected by changes of the system time.
  while (!Manager->CachedSyntax(Syn(G)) && std::chrono::steady_clock::now() < Deadline) {
    DrainMainThreadQueue();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Tells an arrived syntax from a wait that ran out, since the loop ends in both cases.
  ASSERT_TRUE(Manager->CachedSyntax(Syn(G)));
  EXPECT_TRUE(Manager->OpenXMLSchema(G, smBuildNever, false)->getIsValid());
  EXPECT_TRUE(TakeMessages().empty()) << "a build aside shows no message";
}

// Loads three syntaxes, one that read part.rng, one unrelated and one invalid, then reports
// part.rng as saved. The first and the last must leave both memory and disk, and the unrelated one
// must stay in both.
TEST_F(SyntaxManagerTest, ClearDropsSyntaxesBuiltFromTheSavedDocument) {
  // main.rng includes part.rng: its syntax lists both documents.
  const String Part = Put("part.rng",
                          "<grammar xmlns='http://relaxng.org/ns/structure/1.0'><define name='x'><element name='x'>"
                          "<empty/></element></define></grammar>");
  const String Main = Put("main.rng",
                          "<grammar xmlns='http://relaxng.org/ns/structure/1.0'><include href='part.rng'/>"
                          "<start><element name='r'><ref name='x'/></element></start></grammar>");
  const String Other = Put("g.dtd", DTD);
  const String Bad = Put("bad.dtd", "<!ELEMENT r (\n");
  ASSERT_TRUE(Manager->OpenRelaxNGSchema(u"", Main, smBuildIfNeeded, false)->getIsValid());
  ASSERT_TRUE(Manager->OpenDTD(Other, true, smBuildIfNeeded, false)->getIsValid());
  ASSERT_FALSE(Manager->OpenDTD(Bad, true, smBuildIfNeeded, false)->getIsValid());

  // An XML document without grammar changes nothing.
  EXPECT_TRUE(Manager->ClearXMLSyntax(Filetype(Put("p.xml", "<r/>")), Part));
  // The URL passed was that of part.rng, which main.rng includes. Nothing is dropped all the same,
  // because the file type given was that of a plain XML document.
  EXPECT_TRUE(Manager->CachedSyntax(Syn(Main)));

  // Only the included file is named. The including schema is found through the documents listed in
  // its syntax.
  EXPECT_TRUE(Manager->ClearXMLSyntax(Filetype(Part), Part));
  EXPECT_FALSE(Manager->CachedSyntax(Syn(Main))) << "the including schema's syntax is dropped";
  // The file has to go along with the cached object, or the next smBuildIfNeeded could load the
  // old syntax from disk.
  EXPECT_FALSE(std::filesystem::exists(SynPath(Main)));
  EXPECT_FALSE(Manager->CachedSyntax(Syn(Bad))) << "every invalid syntax is dropped";
  EXPECT_FALSE(std::filesystem::exists(SynPath(Bad)));
  EXPECT_TRUE(Manager->CachedSyntax(Syn(Other)));
  EXPECT_TRUE(std::filesystem::exists(SynPath(Other)));

  // Removes the texts of the earlier conversions, so that those found below come from the open
  // that follows.
  TakeProgress();
  EXPECT_TRUE(Manager->OpenRelaxNGSchema(u"", Main, smBuildIfNeeded, false)->getIsValid());
  EXPECT_FALSE(TakeProgress().empty()) << "converted again";
}

TEST_F(SyntaxManagerTest, ClearDropsTheSyntaxOfAnXMLSchemaThatIncludesTheSavedOne) {
  SKIP_WITHOUT_SCHEMA_COMPILER();
  const std::string XS = "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>";
  const String Part = Put("part.xsd", XS + "<xs:element name='p' type='xs:string'/></xs:schema>");
  // The include is what makes main.xsd read part.xsd during its compilation. The element m itself
  // uses nothing from it.
  const String Main = Put("main.xsd", XS + "<xs:include schemaLocation='part.xsd'/><xs:element name='m'/></xs:schema>");
  ASSERT_TRUE(Manager->OpenXMLSchema(Main, smBuildIfNeeded, false)->getIsValid());
  EXPECT_TRUE(Manager->ClearXMLSyntax(Filetype(Part), Part));
  EXPECT_FALSE(Manager->CachedSyntax(Syn(Main))) << "main.xsd read part.xsd";
  // As with Relax NG, memory and disk are both cleared, which forces the conversion checked below.
  EXPECT_FALSE(std::filesystem::exists(SynPath(Main)));
  TakeProgress();
  EXPECT_TRUE(Manager->OpenXMLSchema(Main, smBuildIfNeeded, false)->getIsValid());
  EXPECT_FALSE(TakeProgress().empty()) << "converted again";
}

// Recognition and validity are separate results: the Schematron file is recognised by type, yet no
// valid syntax comes from it.
TEST_F(SyntaxManagerTest, OpenSchemaRecognisesTheFile) {
  SKIP_WITHOUT_SCHEMA_COMPILER();
  struct TyCase {
    std::string File, Text;
    TyXMLSyntaxManagerSchemaType Type;
    bool Valid;
  };
  const TyCase Cases[] = {
      {"g.dtd", DTD, smDTD, true},
      {"g.rng", ManagerRNG, smRelaxNGSchema, true},
      {"g.xsd", ManagerXSD, smXMLSchema, true},
      {"g.sch", "<schema xmlns='http://purl.oclc.org/dsdl/schematron'/>", smSchematronSchema, false},
      {"g.xml", "<r/>", smInvalid, false},
  };
  for (const TyCase& C : Cases) {
    // Starts with a real schema type, so smInvalid for g.xml must have been set by OpenSchema.
    TyXMLSyntaxManagerSchemaType Type = smDTD;
    const String U = Put(C.File, C.Text);
    EXPECT_EQ(Manager->OpenSchema(U, smBuildIfNeeded, false, Type)->getIsValid(), C.Valid) << C.File;
    EXPECT_EQ(Type, C.Type) << C.File;
  }
  TyXMLSyntaxManagerSchemaType Type = smDTD;
  const String Gone = URL("gone.xsd");
  Manager->OpenSchema(Gone, smBuildIfNeeded, true, Type);
  // A file that cannot be read counts as not recognised, although its name ends in .xsd.
  EXPECT_EQ(Type, smInvalid);
  EXPECT_EQ(TakeMessages(),
            std::vector<std::string>{Display(Gone) + "\r\n\r\nTavrix cannot recognize this file as schema."});
}

// Works on the shared manager behind GetXMLSyntaxManager and not on the fixture's Manager, which
// is why it releases the shared one at the start, in the middle and at the end.
TEST_F(SyntaxManagerTest, TheAdapterForwardsWithoutMessages) {
  SKIP_WITHOUT_SCHEMA_COMPILER();
  const String G = Put("g.xsd", ManagerXSD);
  ReleaseXMLSyntaxManager();
  // Fetched once and used across the release below, so the adapter must reach the current shared
  // manager at each call instead of holding on to the first.
  const Ref<IyTVX33ToTVX66SyntaxManager> Adapter = GetTVX33ToTVX66SyntaxManager();
  // A schema document prefers the syntax it defines, but only once loaded:
  // a file on disk from an earlier run does not count.
  ASSERT_TRUE(GetXMLSyntaxManager()->OpenXMLSchema(G, smBuildIfNeeded, false)->getIsValid());
  // Forgets what is loaded but leaves the syntax file of g.xsd on disk, the state in which a new
  // run begins.
  ReleaseXMLSyntaxManager();
  EXPECT_FALSE(Adapter->OpenXMLSyntax_PreferSchema_smBuildNever_False(Filetype(G))->getIsValid());
  EXPECT_TRUE(Adapter->OpenXMLSchema_smBuildIfNeeded_False(G)->getIsValid());
  // The open just before brought the syntax into memory, so the same request that was invalid two
  // lines earlier now gives the syntax g.xsd defines.
  EXPECT_EQ(Adapter->OpenXMLSyntax_PreferSchema_smBuildNever_False(Filetype(G))->getSynFileLocalURL(), Syn(G));
  TyXMLSyntaxManagerSchemaType Type = smInvalid;
  // With messages on, a missing file makes OpenSchema say that it cannot recognize it. Through the
  // adapter the same failure stays silent.
  Adapter->OpenSchema_smBuildIfNeeded_False(URL("gone.xsd"), Type);
  EXPECT_TRUE(TakeMessages().empty());
  bool Called = false;
  Adapter->setOnBuilding([&](IyXMLSyntaxManager*, StringView) { Called = true; });
  EXPECT_TRUE(GetXMLSyntaxManager()->getOnBuilding());
  // This DTD has not been opened in this test before, so a conversion has to run and call the
  // handler.
  Adapter->OpenDTD_True_smBuildIfNeeded_False(Put("g.dtd", DTD));
  EXPECT_TRUE(Called);
  // The handler refers to the local Called, so the shared manager that holds it is released before
  // the test returns.
  ReleaseXMLSyntaxManager();
}

}  // namespace
