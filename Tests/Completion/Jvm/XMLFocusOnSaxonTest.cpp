// The XPath focus classes over real documents with Saxon: names and values
// of a stylesheet's scenario source below the XSLT context, in the
// stylesheet's prefixes; the stylesheet's variables and functions in scope;
// Schematron "let" and XProc "variable" names in scope; the XPath box's
// active document; and the answers that stay empty (no scenario, no tree,
// no path, no active editor) without raising.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Completion/ActiveEditor_y.h"
#include "Completion/XMLFocus_y.h"
#include "CompletionSupport.h"
#include "Support/TempFolder.h"
#include "XMLProcessor/Redirector_y.h"
#include "XMLProcessor/TransformationScenarios_y.h"

namespace {

class XMLFocusOnSaxon : public ::testing::Test {
 protected:
  void TearDown() override {
    SetActiveEditorLookup({});
    ClearXSLTScenarioCache();
  }
  String Put(const std::string& Name, const std::string& Text) {
    std::ofstream(Dir / Name, std::ios::binary) << Text;
    RedirectorInstance()->RemoveFromCache(New<CyURL>(StringView(URLOf(Name))));
    return URLOf(Name);
  }
  String URLOf(const std::string& Name) { return UTF8ToChar("file://" + (Dir / Name).string()); }
  // An editor over the file Name holding Marked without its "^"; Line and
  // Linepos where the "^" stood.
  Ref<TxEditor> Open(const std::string& Name, const std::string& Marked) {
    std::string Text = Marked;
    CutCaretMark(Text, Line, Linepos);
    return MakeCompletionEditor(UTF8ToChar(Text), New<CyURL>(StringView(Put(Name, Text))));
  }
  static std::string Show(const Ref<IyFastStringDictionary>& D) {
    if (!D) return "nil";
    std::string R;
    for (Integer I = 0; I < D->getCount(); ++I) R += (I ? "," : "") + CharToUTF8Lenient(D->getValues(I));
    return R;
  }
  std::string Elements(IyXMLFocus& F, const char* Left) {
    Ref<IyFastStringDictionary> D;
    F.CollectElementNames(UTF8ToChar(Left), D);
    return Show(D);
  }
  std::string Attributes(IyXMLFocus& F, const char* Left) {
    Ref<IyFastStringDictionary> D;
    F.CollectAttributeNames(UTF8ToChar(Left), D);
    return Show(D);
  }
  std::string Values(IyXMLFocus& F, const char* Left) {
    Ref<IyFastStringDictionary> D;
    F.CollectAttributeValues(UTF8ToChar(Left), D);
    return Show(D);
  }
  std::string Variables(IyXMLFocus& F, bool MustBeStatic = false) {
    Ref<IyFastStringDictionary> D;
    Ref<IyXSLTElements> E;
    F.CollectVariableNames(MustBeStatic, D, E);
    EXPECT_TRUE(E);
    return Show(D);
  }
  std::string Functions(IyXMLFocus& F, bool MustBeStatic = false) {
    Ref<IyFastStringDictionary> D;
    Ref<IyXSLTElements> E;
    F.CollectFunctionNames(MustBeStatic, D, E);
    EXPECT_TRUE(E);
    return Show(D);
  }
  TyTempFolder Dir;
  Integer Line = 1, Linepos = 1;
};

// The source document: one namespace under two prefixes, an attribute
// named "Z" (ordinal order puts it before "id"), a name repeated.
constexpr const char* FocusSource =
    "<book xmlns:s='urn:s' xmlns:s2='urn:s'>\n"
    "<chapter id='c1'><title lang='en'>T</title><s:note/><s2:note/></chapter>\n"
    "<chapter id='c2' Z='z'><title/></chapter>\n"
    "<appendix/>\n"
    "</book>\n";

constexpr const char* FocusStylesheetHead =
    "<xsl:stylesheet version='3.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform' xmlns:t='urn:s'>\n"
    "<xsl:param name='p' static='yes' select='1'/>\n"
    "<xsl:variable name='g' select='2'/>\n"
    "<xsl:function name='t:f'><xsl:sequence select='1'/></xsl:function>\n";

TEST_F(XMLFocusOnSaxon, StylesheetNamesComeFromTheScenarioSourceBelowTheContext) {
  const Ref<TxEditor> E = Open("s.xsl", std::string(FocusStylesheetHead) +
                                            "<xsl:template match='book'>\n<xsl:for-each select='chapter'>\n"
                                            "<xsl:variable name='before' select='1'/>\n"
                                            "<xsl:value-of select='^'/>\n<xsl:variable name='after'/>\n"
                                            "</xsl:for-each>\n</xsl:template>\n</xsl:stylesheet>\n");
  CyXSLTFocus F(*E, Line, Linepos, xprExpr);
  // Without a scenario there is no source: no names, no values; variables
  // and functions do not need one.
  EXPECT_EQ(Elements(F, ""), "");
  EXPECT_EQ(Variables(F), "$before,$g,$p");
  AddXSLTScenario(URLOf("s.xsl"), Put("src.xml", FocusSource), u"", u"", u"", u"", u"", u"");
  ClearXSLTScenarioCache();

  // A relative path below //(book)/(chapter)/; s:note and s2:note become
  // the one stylesheet name t:note.
  EXPECT_EQ(Elements(F, ""), "t:note,title");
  EXPECT_EQ(Elements(F, "title/"), "");
  EXPECT_EQ(Attributes(F, ""), "@Z,@id");
  EXPECT_EQ(Attributes(F, "title/"), "@lang");
  EXPECT_EQ(Values(F, ""), "c1,c2,z");
  // An absolute path ignores the context.
  EXPECT_EQ(Elements(F, "/book/"), "appendix,chapter");
  // Where no name test can follow there is no query and no names (it
  // never raises); a path that does not evaluate gives none either.
  EXPECT_EQ(Elements(F, "1 +"), "t:note,title") << "a relative path can follow \"+\"";
  EXPECT_EQ(Elements(F, "$"), "");
  EXPECT_EQ(Elements(F, "x:y/"), "");
  // The declarations in scope: the local one before, not the one after;
  // with MustBeStatic only the static parameter.
  EXPECT_EQ(Variables(F, true), "$p");
  EXPECT_EQ(Functions(F), "t:f()");
  EXPECT_EQ(Functions(F, true), "");
  EXPECT_EQ(F.getFiletype()->getURL()->getToStr(), URLOf("s.xsl"));
  // The completors' position: just after the edited element's start tag.
  CyXSLTFocus AfterTag(*E, Line, Linepos + 3, xprExpr);
  EXPECT_EQ(Elements(AfterTag, ""), "t:note,title");
  EXPECT_EQ(Variables(AfterTag), "$before,$g,$p");
}

TEST_F(XMLFocusOnSaxon, StylesheetWithoutContextOrReadableSourceOffersNothing) {
  const std::string Body = "<xsl:template match='book'>\n<xsl:unknown-instruction>\n<xsl:value-of select='^'/>\n";
  const Ref<TxEditor> E = Open("u.xsl", std::string(FocusStylesheetHead) + Body +
                                            "</xsl:unknown-instruction></xsl:template>\n"
                                            "</xsl:stylesheet>\n");
  AddXSLTScenario(URLOf("u.xsl"), Put("src.xml", FocusSource), u"", u"", u"", u"", u"", u"");
  ClearXSLTScenarioCache();
  CyXSLTFocus Unknown(*E, Line, Linepos, xprExpr);
  EXPECT_EQ(Elements(Unknown, ""), "");
  EXPECT_EQ(Attributes(Unknown, ""), "");

  // A source that is not well-formed has no tree; once repaired, the next
  // request sees it.
  const Ref<TxEditor> S = Open("b.xsl", std::string(FocusStylesheetHead) +
                                            "<xsl:template match='/'>\n"
                                            "<xsl:value-of select='^'/>\n"
                                            "</xsl:template></xsl:stylesheet>\n");
  AddXSLTScenario(URLOf("b.xsl"), Put("bad.xml", "<doc><a></doc>"), u"", u"", u"", u"", u"", u"");
  ClearXSLTScenarioCache();
  CyXSLTFocus Broken(*S, Line, Linepos, xprExpr);
  EXPECT_EQ(Elements(Broken, ""), "");
  Put("bad.xml", "<doc><a/></doc>");
  EXPECT_EQ(Elements(Broken, "/doc/"), "a");
  // The template's match "/" is the context: a relative path runs below it.
  EXPECT_EQ(Elements(Broken, ""), "doc");
}

TEST_F(XMLFocusOnSaxon, SchematronLetsInScope) {
  const Ref<TxEditor> E = Open("s.sch",
                               "<schema xmlns='http://purl.oclc.org/dsdl/schematron'>\n"
                               "<let name='top' value='1'/>\n<let name='top' value='2'/>\n"
                               "<pattern>\n<let name='inPattern' value='1'/>\n<rule context='a'>\n"
                               "<let name='early' value='1'/>\n"
                               "<assert test='x'>^</assert>\n<let name='late' value='1'/>\n"
                               "</rule>\n</pattern>\n<pattern><let name='other' value='1'/></pattern>\n"
                               "</schema>\n");
  CySchematronFocus F(*E, Line, Linepos);
  EXPECT_EQ(Variables(F), "$early,$inPattern,$top");
  // Names and functions are not this focus's business.
  EXPECT_EQ(Elements(F, ""), "");
  EXPECT_EQ(Functions(F), "");
}

TEST_F(XMLFocusOnSaxon, XProcVariablesInScope) {
  const std::string Pipeline =
      "<p:declare-step xmlns:p='http://www.w3.org/ns/xproc' version='3.0'>\n"
      "<p:variable name='v1' select='1'/>\n"
      "<p:group>\n<p:variable name='v2' select='1'/>\n"
      "<p:identity>^</p:identity>\n<p:variable name='v3' select='1'/>\n</p:group>\n"
      "</p:declare-step>\n";
  const Ref<TxEditor> E = Open("p.xpl", Pipeline);
  CyXProcFocus F(*E, Line, Linepos);
  EXPECT_EQ(Variables(F), "$v1,$v2");
  // A document that does not parse: no element, no variables.
  const Ref<TxEditor> B = Open("b.xpl", Pipeline.substr(0, Pipeline.find("</p:group>")));
  CyXProcFocus Broken(*B, Line, Linepos);
  EXPECT_EQ(Variables(Broken), "");
}

TEST_F(XMLFocusOnSaxon, XPathBoxAsksTheActiveDocument) {
  const Ref<TxEditor> Doc = Open("d.xml", "<r><b Z='1' a='2'/><a x='3'/><b a='2'/>^</r>");
  const Ref<TxEditor> Box = MakeCompletionEditor(u"");
  CyXMLFocus F(*Box, 1, 1);
  // No active editor: nothing, never an error.
  EXPECT_EQ(Elements(F, ""), "");
  SetActiveEditorLookup({[&]() -> TxEditor* { return Doc.get(); }, {}});
  // The document node is the context: the root element, no attributes.
  EXPECT_EQ(Elements(F, ""), "r");
  EXPECT_EQ(Attributes(F, ""), "");
  // Every name of the document: the tree's name lists, each name once.
  EXPECT_EQ(Elements(F, "//"), "a,b,r");
  EXPECT_EQ(Attributes(F, "//"), "@Z,@a,@x");
  EXPECT_EQ(Elements(F, "/r/"), "a,b");
  EXPECT_EQ(Attributes(F, "/r/b/"), "@Z,@a");
  EXPECT_EQ(Values(F, "/r/b/"), "1,2");
  EXPECT_EQ(Variables(F), "");
  EXPECT_EQ(Functions(F), "");
}

// A document longer than the box reads itself: its tree is never built for
// the box (on the main thread); the names the evaluation read for its
// current text are offered, every one whatever the path, and no values.
TEST_F(XMLFocusOnSaxon, XPathBoxOffersALargeDocumentsNamesOnlyFromTheEvaluation) {
  std::string Text = "<r>\n";
  for (Integer I = 0; I < XPathBoxOwnTreeLines; ++I) Text += "<b a='1'/>\n";
  Text += "<c/></r>\n";
  const Ref<TxEditor> Doc = Open("large.xml", Text);
  const Ref<TxEditor> Box = MakeCompletionEditor(u"");
  CyXMLFocus F(*Box, 1, 1);
  SetActiveEditorLookup({[&]() -> TxEditor* { return Doc.get(); }, {}});
  EXPECT_EQ(Elements(F, "//"), "");
  EXPECT_EQ(Attributes(F, "//"), "");
  const Int64 Stamp = Doc->getMarkupDocument()->getUniqueCurrentID();
  SetXPathEvaluationNames(URLOf("large.xml"), Stamp, {u"b", u"c", u"r"}, {u"a"});
  EXPECT_EQ(Elements(F, "/r/"), "b,c,r");
  EXPECT_EQ(Elements(F, ""), "b,c,r");
  EXPECT_EQ(Attributes(F, "//"), "@a");
  EXPECT_EQ(Values(F, "/r/b/"), "");
  // Names of another text of the document, or of another document: none.
  SetXPathEvaluationNames(URLOf("large.xml"), Stamp + 1, {u"b"}, {});
  EXPECT_EQ(Elements(F, "//"), "");
  SetXPathEvaluationNames(URLOf("other.xml"), Stamp, {u"b"}, {});
  EXPECT_EQ(Elements(F, "//"), "");
  SetXPathEvaluationNames(u"", -1, {}, {});
}

}  // namespace
