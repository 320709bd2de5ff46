// The tools of each kind, the text rules, and the switch after loads and
// edits.
#include <gtest/gtest.h>

#include "EditorSupport.h"

namespace {

using LC = TxLineColoringKind;
using CK = TxCompletionKind;

// The rows pass an empty MIME type and a URL that ends in .xml. The idText row still expects
// lcText and no completion, so the tools follow the ID that is passed in, not the URL's extension.
// A new kind needs its own row here.
TEST(FiletypeTools, KindsTable) {
  // AC is compared with AutoCompletion and CC with CodeCompletion. They are separate because a
  // kind may have one without the other: idJSON has only the automatic one, idDTD only code
  // completion.
  struct TyCase {
    TyFiletypeID ID;
    LC Coloring;
    CK AC, CC;
    bool Smart;
  };
  const TyCase Cases[] = {
      {idBinary, LC::lcText, CK::ckNone, CK::ckNone, false},
      {idDTD, LC::lcDTD, CK::ckNone, CK::ckXML, false},
      {idHTML, LC::lcGrammar, CK::ckSyntax, CK::ckSyntax, false},
      {idJSON, LC::lcJSON, CK::ckJSON, CK::ckNone, false},
      {idRelaxNCSchema, LC::lcText, CK::ckNone, CK::ckNone, false},
      {idText, LC::lcText, CK::ckNone, CK::ckNone, false},
      {idXML, LC::lcXML, CK::ckXML, CK::ckXML, true},
  };
  for (const TyCase& C : Cases) {
    const TxFiletypeTools T = ChooseFiletypeTools(C.ID, u"", u"file:///a/b.xml", true);
    EXPECT_EQ(T.LineColoring, C.Coloring) << int(C.ID);
    EXPECT_EQ(T.AutoCompletion, C.AC) << int(C.ID);
    EXPECT_EQ(T.CodeCompletion, C.CC) << int(C.ID);
    EXPECT_EQ(T.SmartCompletion, C.Smart) << int(C.ID);
    // idBinary and idText share the same colouring and completion, so this flag is what tells
    // their tools apart in this table.
    EXPECT_EQ(T.BinaryMover, C.ID == idBinary);
    // Completion off: no code or smart completion; automatic stays.
    const TxFiletypeTools Off = ChooseFiletypeTools(C.ID, u"", u"file:///a/b.xml", false);
    EXPECT_EQ(Off.CodeCompletion, CK::ckNone);
    EXPECT_FALSE(Off.SmartCompletion);
    EXPECT_EQ(Off.AutoCompletion, C.AC);
  }
  // The HTML grammar comes from the ID alone: MIME type and URL are both empty here.
  EXPECT_EQ(ChooseFiletypeTools(idHTML, u"", u"", true).Grammar, u"HTML");
}

// For idText the MIME type and the URL's extension both have a say. For text/css with u.pas the
// extension wins the grammar (Pascal), yet AC is ckSyntax, while the same URL without a MIME type
// gives ckNone. Extensions match in any case, as STYLE.CSS shows, and a query such as ?v=1 is not
// part of them.
TEST(FiletypeTools, TextRules) {
  struct TyCase {
    const char16_t* MIME;
    const char16_t* URL;
    LC Coloring;
    const char16_t* Grammar;
    CK AC, CC;
  };
  const TyCase Cases[] = {
      {u"text/css", u"file:///a/b.txt", LC::lcGrammar, u"CSS", CK::ckSyntax, CK::ckSyntax},
      {u"TEXT/CSS", u"file:///a/b.txt", LC::lcText, u"", CK::ckNone, CK::ckNone},  // the MIME type is exact
      {u"", u"file:///a/STYLE.CSS", LC::lcGrammar, u"CSS", CK::ckSyntax, CK::ckSyntax},
      {u"", u"file:///a/B.java", LC::lcGrammar, u"Java", CK::ckSyntax, CK::ckSyntax},
      {u"", u"file:///a/b.js", LC::lcGrammar, u"JavaScript", CK::ckSyntax, CK::ckSyntax},
      {u"", u"file:///a/b.javascript", LC::lcGrammar, u"JavaScript", CK::ckSyntax, CK::ckSyntax},
      {u"", u"file:///a/q.xpath", LC::lcXPath, u"", CK::ckNone, CK::ckXPath},
      {u"", u"file:///a/u.pas", LC::lcGrammar, u"Pascal", CK::ckNone, CK::ckSyntax},  // no automatic completion
      {u"", u"file:///a/p.dpr", LC::lcGrammar, u"Pascal", CK::ckNone, CK::ckSyntax},
      {u"text/css", u"file:///a/u.pas", LC::lcGrammar, u"Pascal", CK::ckSyntax, CK::ckSyntax},  // CSS's AC stays
      {u"", u"file:///a/i.php", LC::lcGrammar, u"PHP", CK::ckSyntax, CK::ckSyntax},
      {u"", u"file:///a/Untitled.xml", LC::lcText, u"", CK::ckNone, CK::ckNone},
      {u"", u"file:///a.css/readme", LC::lcText, u"", CK::ckNone, CK::ckNone},  // a folder's dot is no extension
      {u"", u"http://h/s.js?v=1", LC::lcGrammar, u"JavaScript", CK::ckSyntax, CK::ckSyntax},
  };
  for (const TyCase& C : Cases) {
    const TxFiletypeTools T = ChooseFiletypeTools(idText, C.MIME, C.URL, true);
    const String URL(C.URL);
    // Each UTF-16 unit is narrowed to a char, which loses nothing because the URLs in the table
    // are pure ASCII. The result only labels a failed row.
    const std::string Where(URL.begin(), URL.end());
    EXPECT_EQ(T.LineColoring, C.Coloring) << Where;
    EXPECT_EQ(T.Grammar, C.Grammar) << Where;
    EXPECT_EQ(T.AutoCompletion, C.AC) << Where;
    EXPECT_EQ(T.CodeCompletion, C.CC) << Where;
  }
}

TEST(EditorFiletype, LoadsSwitchTheToolsAndEditsAboveTheRootRedetect) {
  Ref<TxEditor> E = MakeTestEditor(u"");
  // Completion has to be on before the load, or the XML tools would come without code and smart
  // completion. The end of the test sets the option back to 0 to show that.
  E->setXMLCompletionOptions(1);
  std::vector<TxCompletionKind> Made;
  // The factory notes the kind it is asked for and creates nothing, so Made tells whether tools
  // were installed and in which order, without real completion code.
  E->InterpreterFactory = [&](TxEditor&, TxCompletionKind K, bool, StringView) -> Ref<IxEditorCMDInterpreter> {
    Made.push_back(K);
    return nullptr;
  };
  Integer Changes = 0, Loads = 0;
  E->OnFiletypeChange = [&](TxEditor*) { ++Changes; };
  E->OnLoadText = [&](TxEditor*) { ++Loads; };
  const Ref<IxMarkupDocument> D = E->getMarkupDocument();
  ASSERT_TRUE(D->LoadText__PARALLEL__(PlaceholderFileURL(), false,
                                      u"<?xml version=\"1.0\"?>\n<xsl:stylesheet version=\"1.0\" "
                                      u"xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n<x/>\n</xsl:stylesheet>"));
  EXPECT_EQ(Loads, 1);
  // The handlers were attached before the load, so this is the count for one whole load: one
  // change event and one load event.
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(E->getFiletypeID(), idXML);
  EXPECT_EQ(E->getFiletypeTools().LineColoring, TxLineColoringKind::lcXML);
  EXPECT_TRUE(E->getFiletypeTools().SmartCompletion);
  EXPECT_EQ(Made, (std::vector<TxCompletionKind>{CK::ckXML, CK::ckXML, CK::ckNone}));
  // Kept to tell two XML vocabularies apart later, since getFiletypeID gives idXML for both.
  const TyFiletypeIDNamespace Before = D->getFiletype()->getIDNamespace();

  // Below the root element's line: no detection, but the event fires only
  // for detections.
  Made.clear();
  E->CheckFiletypeAfterText(3);
  EXPECT_EQ(Changes, 1);
  // The root element changes vocabulary: same ID, new tools (the editor's
  // text event checks the kind after the edit).
  D->setText(D->CreateMarkupPoint(1, 2), D->CreateMarkupPoint(1, 4),
             u"<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n<x/>\n</xs:schema>");
  EXPECT_EQ(Changes, 2);
  EXPECT_NE(D->getFiletype()->getIDNamespace(), Before);
  EXPECT_FALSE(Made.empty());
  // A re-detection that changes nothing still fires, but installs nothing.
  Made.clear();
  E->CheckFiletypeAfterText(1);
  EXPECT_EQ(Changes, 3);
  EXPECT_TRUE(Made.empty());

  // Turning completion off re-installs without code completion.
  E->setXMLCompletionOptions(0);
  // This is the same split as in KindsTable: the option governs code completion, while automatic
  // completion goes with the kind.
  EXPECT_EQ(E->getFiletypeTools().CodeCompletion, CK::ckNone);
  EXPECT_EQ(E->getFiletypeTools().AutoCompletion, CK::ckXML);
}

TEST(EditorFiletype, IndentationIsDetectedForXMLOnly) {
  Ref<TxEditor> E = MakeTestEditor(u"");
  // Detection is an option and must be set before the load whose text it should examine.
  E->setIndentationOptions(1);
  const String XML = u"<a>\n  <b>\n    <c/>\n  </b>\n  <d/>\n</a>";
  E->getMarkupDocument()->LoadText__PARALLEL__(PlaceholderFileURL(), false, XML);
  EXPECT_TRUE(E->getAutoIndentDetected());
  EXPECT_TRUE(E->getAutoIndentUsingSpaces());
  EXPECT_EQ(E->getAutoIndentWidth(), 2);
  E->getMarkupDocument()->LoadText__PARALLEL__(PlaceholderFileURL(), false, u"plain\n  two\n    four\n  two");
  EXPECT_EQ(E->getFiletypeID(), idText);
  // This text is indented in steps of two spaces just like the XML, so only its kind rules
  // detection out. The result of the earlier XML load must not survive either.
  EXPECT_FALSE(E->getAutoIndentDetected());
}

}  // namespace

namespace {

TEST(EditorProperties, DocumentInformationAndIndentation) {
  Ref<TxEditor> E = MakeTestEditor(u"  \n\t\n  <a/>");
  const Ref<IxMarkupDocument> D = E->getMarkupDocument();
  EXPECT_TRUE(E->getIsUntitled());
  EXPECT_FALSE(E->getIsBinary());
  EXPECT_EQ(E->getURLOrGUID(), E->getGUID());
  EXPECT_EQ(E->getDataStartsAtLine(), 3);
  struct TyNL {
    const char16_t* NL;
    const char16_t* Platform;
  };
  for (const TyNL& C : {TyNL{u"\r", u"Mac (CR)"}, TyNL{u"\n", u"Unix (LF)"}, TyNL{u"\r\n", u"Windows (CR+LF)"}}) {
    D->setNL(C.NL);
    EXPECT_EQ(E->getPlatform(), C.Platform);
  }
  // The loop ends with \r\n set, so \n is put back before the full text is compared with a string
  // that has \n line ends.
  D->setNL(u"\n");
  EXPECT_EQ(E->getFullText(), u"  \n\t\n  <a/>");
  // Configured indentation until a detection, then the detected one.
  EXPECT_EQ(E->getIndentation(), u"\t");
  E->setIndentUsingSpaces(true);
  E->setIndentWidth(3);
  EXPECT_EQ(E->getIndentation(), u"   ");
  // Three columns of 8 pixels each make 24.
  EXPECT_EQ(E->getIndentationInPixels(), 3 * 8);
  E->setIndentationOptions(1);
  D->LoadText__PARALLEL__(PlaceholderFileURL(), false, u"<a>\n  <b>\n    <c/>\n  </b>\n  <d/>\n</a>");
  // The loaded XML steps by two spaces, and that beats the configured width of 3. Forgetting the
  // detection below brings the three spaces back, so the configured values are kept, not
  // overwritten.
  EXPECT_EQ(E->getIndentation(), u"  ");
  E->ForgetAutoDetectedIndentation();
  EXPECT_EQ(E->getIndentation(), u"   ");
  EXPECT_TRUE(E->getCanFormatDocument());
  E->setIsReadOnly(true);
  EXPECT_FALSE(E->getCanFormatDocument());
}

}  // namespace
