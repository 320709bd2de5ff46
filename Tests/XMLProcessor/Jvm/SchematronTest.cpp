// The Schematron processors on the real Saxon-HE: the stylesheet slots and
// compile parameters of each processor, validation through the three
// pipelines (the ISO XSLT 1 set, the program's XSLT 2 steps and the
// one-step stylesheet) with includes, abstract patterns, lets, phases and
// XSLT 3 functions, SVRL turned into errors, the failure reports
// (structured messages, trace-back into included files, a second schema
// failing). The failure reports that need no Java are tested in
// Tests/XMLProcessor/SchematronFailuresTest.cpp.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Platform/Jvm/JavaVM_y.h"
#include "Support/DocumentFolder.h"
#include "System/Utf_y.h"
#include "System/XYZ30_y.h"
#include "XMLProcessor/Files_xI.h"
#include "XMLProcessor/JavaProcessors_y.h"
#include "XMLProcessor/Jvm/JavaTestSupport.h"
#include "XMLProcessor/ProcessorManagers_y.h"
#include "XMLProcessor/Redirector_y.h"
#include "XMLProcessor/SchematronProcessor_y.h"
#include "XMLProcessor/UnaskedReads_y.h"

namespace {

// Strings from the library are wide and the expected values are narrow UTF-8 literals, so
// everything compared or printed goes through this conversion first.
std::string SchU8(StringView S) { return CharToUTF8Lenient(S); }

const char* const SchNS = "xmlns='http://purl.oclc.org/dsdl/schematron'";

// Each test runs on a fixture of its own, so the files it puts into the folder are named only for
// that test. All names handed to the helpers are relative to that folder.
class SchematronTest : public ::testing::Test {
 protected:
  // The cache belongs to the class and not to a processor object, so creating a new processor does
  // not empty it. Without this call a test could meet what an earlier one had compiled.
  void SetUp() override { CySchematronProcessor::ClearCache(); }
  // The slot getters choose by filetype, so this writes the text under the given name, opens it
  // and hands back what was recognized in it.
  Ref<IyFiletype> Kind(const std::string& Name, const std::string& Text) {
    return Folder.Input(Name, Text)->getFiletype();
  }
  // Takes names inside the folder and turns them into URLs, in the given order. The four -1 values
  // give the entry a location without a position. No names give an empty list, not a null one.
  Ref<IyXMLModelSchemas> List(std::initializer_list<std::string> Names) {
    Ref<IyXMLModelSchemas> L = New<CyXMLModels>()->getSchematronSchemas();
    for (const std::string& N : Names) L->Add(Folder.URL(N), New<CyLocation>(-1, -1, -1, -1));
    return L;
  }
  // Each error as "severity|line|reason|id|processor".
  static std::vector<std::string> Rows(const Ref<IyXMLErrs>& E) {
    std::vector<std::string> R;
    // A run may leave the error list null, which counts here as no errors and gives an empty
    // vector.
    for (Integer I = 0; E && I < E->getCount(); ++I) {
      auto X = E->getXMLErr(I);
      auto Where = X->getLocation()->getXMLAddressWithText();
      auto Saxon = Where ? Where->getXMLSaxonLocation() : nullptr;
      // The line stored in the location wins when it is 0 or more. Errors made from SVRL keep -1
      // there and know their line only through the Saxon location of the node, so that is asked
      // next. With neither, the row says -1.
      const Integer Line = X->getLocation()->getLine() >= 0 ? X->getLocation()->getLine()
                           : Saxon                          ? Saxon->getLine()
                                                            : -1;
      // The severity is printed as its number: in the rows below 0 is an error, 2 an info and 5 a
      // warning. An empty reason ID leaves two bars side by side, as in "2|4|no z.||SchXSLT".
      R.push_back(std::to_string(int(X->getSeverity())) + "|" + std::to_string(Line) + "|" + SchU8(X->getReason()) +
                  "|" + SchU8(X->getReasonID()) + "|" + SchU8(X->getProcessorInfo()->getName()));
    }
    return R;
  }
  // The schemas, their includes and the documents lie in one folder tree, so a relative href such
  // as parts/inc.sch resolves against the schema that names it.
  TyDocumentFolder Folder;
};

// ------------------------------------------------------------ slots

TEST_F(SchematronTest, SlotsFollowQueryBindingEditionAndRoot) {
  auto ISO = New<CyISOSchematronProcessor>();
  auto SchXSLT = New<CySchXSLT2SchematronProcessor>();
  // Cuts a stylesheet URL down to what follows "Schematron/", which is 11 characters long, so the
  // table does not depend on where the program is installed. A null URL, meaning an unused slot,
  // becomes "-".
  auto Tail = [](const Ref<IyURL>& U) {
    if (!U) return std::string("-");
    const std::string S = SchU8(U->getToStr());
    return S.substr(S.find("Schematron/") + 11);
  };
  // Either the three step slots are filled and the single step is empty, or the other way round.
  // The binding is compared with its case: "XSLT2" is not "xslt2" and falls back to the XSLT 1 set
  // with version 1.0. Edition 2025 moves even an xslt2 schema to the single step, while its
  // version stays 2.0.
  struct {
    const char* Attributes;
    const char* Include;
    const char* Expand;
    const char* Compile;
    const char* OneStep;
    const char* InfoName;
    const char* Version;
  } Cases[] = {
      {"", "schematron-include.xsl", "iso-schematron-xslt1/iso_abstract_expand.xsl",
       "iso-schematron-xslt1/iso_svrl_for_xslt1.xsl", "-", "ISO Schematron", "1.0"},
      {"queryBinding='xslt'", "schematron-include.xsl", "iso-schematron-xslt1/iso_abstract_expand.xsl",
       "iso-schematron-xslt1/iso_svrl_for_xslt1.xsl", "-", "ISO Schematron", "1.0"},
      {"queryBinding='XSLT2'", "schematron-include.xsl", "iso-schematron-xslt1/iso_abstract_expand.xsl",
       "iso-schematron-xslt1/iso_svrl_for_xslt1.xsl", "-", "ISO Schematron", "1.0"},
      {"queryBinding='xslt2'", "schematron-include.xsl", "schematron-expand.xsl", "schematron-compile.xsl", "-",
       "ISO Schematron", "2.0"},
      {"queryBinding='xslt3'", "-", "-", "-", "schematron-transpile.xsl", "SchXSLT", "3.0"},
      {"queryBinding='xslt2' schematronEdition='2025'", "-", "-", "-", "schematron-transpile.xsl", "SchXSLT", "2.0"},
  };
  // Gives the files the names s1.sch to s6.sch, so no case reads the schema of another. The check
  // after the loop uses s1.sch again.
  int N = 0;
  for (const auto& C : Cases) {
    // An empty root element is enough, because the slots depend on the root's name, namespace and
    // attributes and not on its patterns.
    auto F = Kind("s" + std::to_string(++N) + ".sch", std::string("<schema ") + SchNS + " " + C.Attributes + "/>");
    EXPECT_EQ(Tail(ISO->getXSLT1(F)), C.Include) << C.Attributes;
    EXPECT_EQ(Tail(ISO->getXSLT2(F)), C.Expand) << C.Attributes;
    EXPECT_EQ(Tail(ISO->getXSLT3(F)), C.Compile) << C.Attributes;
    EXPECT_EQ(Tail(ISO->getXSLT(F)), C.OneStep) << C.Attributes;
    EXPECT_EQ(SchU8(ISO->getProcessorInfoByFiletype(F)->getName()), C.InfoName) << C.Attributes;
    // The compile parameters name "SchXSLT" for what it serves, whatever processor compiles.
    auto P = ISO->CreateXSLTParametersForXSLT3(F);
    // This has to stop the test when it fails, since the next lines index both parameters.
    ASSERT_EQ(P->getCount(), 2);
    EXPECT_EQ(SchU8(P->getClarkNames(0)), "processor");
    // The name is expected inside its own double quotes and the version bare, as an XPath string
    // literal and a number are written: "SchXSLT" beside 3.0.
    EXPECT_EQ(SchU8(P->getValues(0)), "\"" + std::string(C.InfoName) + "\"") << C.Attributes;
    EXPECT_EQ(SchU8(P->getValues(1)), C.Version) << C.Attributes;
    // SchXSLT serves everything with its one step.
    EXPECT_EQ(Tail(SchXSLT->getXSLT(F)), "schematron-transpile.xsl");
    EXPECT_FALSE(SchXSLT->getXSLT1(F));
    EXPECT_EQ(SchU8(SchXSLT->getProcessorInfoByFiletype(F)->getName()), "SchXSLT");
  }
  // The two questions about an empty list have different answers: the processor says it cannot
  // validate against it, yet running it counts as success.
  EXPECT_FALSE(ISO->CanValidateXMLAgainstSchematronSchemas(List({})));
  EXPECT_TRUE(ISO->CanValidateXMLAgainstSchematronSchemas(List({"s1.sch"})));
  // An empty list runs nothing and leaves the errors alone.
  Ref<IyXMLErrs> E = New<CyXMLErrs>();
  // The list handed in already exists, so the checks after the call can tell whether it was kept
  // and whether anything was added to it.
  EXPECT_TRUE(ISO->RunXSLTransformations(Folder.Input("d.xml", "<a/>"), List({}), false, E));
  ASSERT_TRUE(E);
  EXPECT_EQ(E->getCount(), 0);
}

// ------------------------------------------------------- validation

// One schema set for all three pipelines: an included pattern, an abstract
// pattern instantiated with parameters, lets at schema and rule level, a
// default phase that leaves one pattern out, roles and a report.
std::string SchSchema(const char* Binding, const char* Compare) {
  // The comparison operator is pasted into an attribute as it stands, so it must come already
  // escaped for XML: "&lt;=" for XPath 1, while "le" exists only from XPath 2 on. The pattern
  // "left-out" fails on each h:item, so a pipeline that ignored the default phase would show three
  // more errors.
  return std::string("<schema ") + SchNS + " queryBinding='" + Binding +
         "' defaultPhase='main'>\n"
         "  <ns prefix='h' uri='urn:h'/>\n"
         "  <let name='max' value='3'/>\n"
         "  <phase id='main'><active pattern='items'/><active pattern='inc'/><active pattern='doc'/></phase>\n"
         "  <include href='parts/inc.sch'/>\n"
         "  <pattern id='items'>\n"
         "    <rule context='h:item'>\n"
         "      <let name='n' value='number(@n)'/>\n"
         "      <assert test='$n " +
         Compare +
         " $max' id='A1' role='warning' see='urn:doc'>Item <value-of select='@n'/> of <name/> is too big</assert>\n"
         "      <report test='@flag'>flagged</report>\n"
         "    </rule>\n"
         "  </pattern>\n"
         "  <pattern id='left-out'><rule context='h:item'><assert test='false()'>never</assert></rule></pattern>\n"
         "  <pattern id='abs' abstract='true'><rule context='$el'><assert test='$attr'>$el lacks a version</assert>"
         "</rule></pattern>\n"
         "  <pattern id='doc' is-a='abs'><param name='el' value='h:doc'/><param name='attr' value='@version'/>"
         "</pattern>\n"
         "</schema>\n";
}

// The root is a pattern, not a schema, and it uses the prefix h without binding it. The binding
// comes from the ns element of the including schema, so this part works only once it is included.
const char* const SchInclude =
    "<pattern xmlns='http://purl.oclc.org/dsdl/schematron' id='inc'>\n"
    "  <rule context='h:item[@id]'><assert test='@id != \"z\"' role='info'>no z</assert></rule>\n"
    "</pattern>\n";

const char* const SchDocument =
    "<doc xmlns='urn:h'>\n"
    "<item n='1'/>\n"
    "<item n='5' flag='1'/>\n"
    "<item n='2' id='z'/>\n"
    "</doc>\n";

TEST_F(SchematronTest, ThreePipelinesGiveTheSameErrors) {
  Folder.Put("parts/inc.sch", SchInclude);
  Folder.Put("x1.sch", SchSchema("xslt", "&lt;="));
  Folder.Put("x2.sch", SchSchema("xslt2", "le"));
  auto Document = Folder.Input("d.xml", SchDocument);
  // In SVRL order (the included pattern stands first): info (role), warning
  // (role), warning (report) and error (no role).
  auto Expected = [](const char* Processor) {
    // The schema texts have no full stop at the end, the reasons do. In "Item 5 of item" the 5
    // comes from value-of and "item" from the name element, without a prefix because the document
    // uses a default namespace. "h:doc" is the parameter el put in place of $el in the abstract
    // pattern.
    const std::string P = Processor;
    return std::vector<std::string>{"2|4|no z.||" + P, "5|3|Item 5 of item is too big.|A1|" + P, "5|3|flagged.||" + P,
                                    "0|1|h:doc lacks a version.||" + P};
  };
  // The first two rows use the same processor, and only the query binding of the schema sends them
  // to the XSLT 1 set or to the XSLT 2 steps. The third takes the second schema through the
  // one-step stylesheet.
  struct {
    Ref<IySchematronProcessor> Processor;
    const char* Schema;
    const char* Name;
  } Cases[] = {{New<CyISOSchematronProcessor>(), "x1.sch", "ISO Schematron"},
               {New<CyISOSchematronProcessor>(), "x2.sch", "ISO Schematron"},
               {New<CySchXSLT2SchematronProcessor>(), "x2.sch", "SchXSLT"}};
  for (const auto& C : Cases) {
    // Declared inside the loop, so no pipeline starts with the errors of the one before.
    Ref<IyXMLErrs> E;
    EXPECT_FALSE(C.Processor->RunXSLTransformations(Document, List({C.Schema}), false, E)) << C.Schema;
    // Comparing whole vectors fixes the order and the number of errors as well as their contents.
    EXPECT_EQ(Rows(E), Expected(C.Name)) << C.Name << " " << C.Schema << "\n" << Reasons(E);
    // Each error lies in the document, at the node its SVRL location selects.
    ASSERT_TRUE(E && E->getCount() == 4);
    // Index 1 is the assertion A1, the one in the schema that has a see attribute.
    EXPECT_EQ(SchU8(E->getXMLErr(1)->getLocation()->getURL()), SchU8(Folder.URL("d.xml")));
    // The see value arrives as the reason's documentation through the XSLT 2 steps and the
    // one-step stylesheet. Through the ISO XSLT 1 set, which only x1.sch uses here, the expected
    // text is empty.
    EXPECT_EQ(SchU8(E->getXMLErr(1)->getReasonDoc()),
              C.Name == std::string("SchXSLT") || std::string(C.Schema) == "x2.sch" ? "urn:doc" : "");
  }
  // A document that passes: true.
  Ref<IyXMLErrs> E;
  // The document has a version, its item is within the maximum, and it has neither id nor flag, so
  // no active assertion fails and no report fires.
  EXPECT_TRUE(New<CySchXSLT2SchematronProcessor>()->RunXSLTransformations(
      Folder.Input("ok.xml", "<doc xmlns='urn:h' version='1'><item n='1'/></doc>"), List({"x2.sch"}), false, E))
      << Reasons(E);
}

TEST_F(SchematronTest, XSLT3SchemasGoToSchXSLTWithTheirFunctions) {
  Folder.Put("f.sch", std::string("<schema ") + SchNS +
                          " queryBinding='xslt3' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'"
                          " xmlns:f='urn:f'>\n<ns prefix='f' uri='urn:f'/>\n"
                          "<xsl:function name='f:double' as='xs:integer'"
                          " xmlns:xs='http://www.w3.org/2001/XMLSchema'><xsl:param name='i'/>"
                          "<xsl:sequence select='2 * xs:integer($i)'/></xsl:function>\n"
                          "<pattern><rule context='item'><assert test='f:double(@n) lt 10'>"
                          "<value-of select='f:double(@n)'/> too big</assert></rule></pattern>\n"
                          "</schema>\n");
  Ref<IyXMLErrs> E;
  // The ISO processor is asked, but the errors carry the name SchXSLT, because the xslt3 binding
  // hands the schema to the one-step stylesheet and the processor info follows the filetype.
  EXPECT_FALSE(New<CyISOSchematronProcessor>()->RunXSLTransformations(
      Folder.Input("d.xml", "<doc>\n<item n='1'/>\n<item n='7'/>\n</doc>"), List({"f.sch"}), false, E));
  EXPECT_EQ(Rows(E), std::vector<std::string>{"0|3|14 too big.||SchXSLT"}) << Reasons(E);
  // The path is in the form fn:path() writes, where Q{} stands for no namespace, and item[2]
  // counts among the item siblings only.
  EXPECT_EQ(SchU8(E->getXMLErr(0)->getLocation()->getXPath()), "/Q{}doc[1]/Q{}item[2]");
}

// Edition 2025: every rule of a group fires on a node (in a pattern only the
// first would), and visit-each checks each node it selects.
TEST_F(SchematronTest, Edition2025GroupsAndVisitEach) {
  // The two rules of the group overlap on items that have n. The item n='5' satisfies the first
  // rule's assertion and must still reach the second, where 5 is not below 3. The item without n
  // matches only the first rule.
  Folder.Put("g.sch", std::string("<schema ") + SchNS +
                          " queryBinding='xslt3' schematronEdition='2025'>\n"
                          "<group><rule context='item'><assert test='@n'>n missing</assert></rule>\n"
                          "<rule context='item[@n]'><assert test='number(@n) lt 3'>n big</assert></rule></group>\n"
                          "<pattern><rule context='doc' visit-each='item'><report test='@n = 5'>five</report>"
                          "</rule></pattern>\n"
                          "</schema>\n");
  Ref<IyXMLErrs> E;
  EXPECT_FALSE(New<CySchXSLT2SchematronProcessor>()->RunXSLTransformations(
      Folder.Input("d.xml", "<doc>\n<item/>\n<item n='5'/>\n</doc>"), List({"g.sch"}), false, E));
  EXPECT_EQ(Rows(E), (std::vector<std::string>{"0|2|n missing.||SchXSLT", "0|3|n big.||SchXSLT", "5|3|five.||SchXSLT"}))
      << Reasons(E);
}

// ------------------------------------------------------------- SVRL

TEST_F(SchematronTest, SVRLBecomesErrorsByRoleTextAndLocation) {
  auto Document = Folder.Input("d.xml", "<doc>\n<a id='1'/>\n<b/>\n</doc>");
  // This report is written by hand and no stylesheet runs, so each result can combine a role, a
  // text and a location as needed. The results become errors in document order, which is why the
  // indexes below follow the order here.
  auto SVRL = Folder.Input("r.svrl",
                           "<svrl:schematron-output xmlns:svrl='http://purl.oclc.org/dsdl/svrl'>"
                           "<svrl:failed-assert location='/doc[1]/a[1]/@id' see='urn:see' id='X1' role='fatal'>"
                           "<svrl:text>first</svrl:text></svrl:failed-assert>"
                           "<svrl:failed-assert location='/doc[1]/b[1]' role='Warning'/>"
                           "<svrl:successful-report location='/doc[1]' role='error'><svrl:text>rep</svrl:text>"
                           "</svrl:successful-report>"
                           "<svrl:failed-assert location='/doc[1]/none' role='info'><svrl:text/></svrl:failed-assert>"
                           "<svrl:failed-assert location='/doc[1]/*' role='warn'><svrl:text>two</svrl:text>"
                           "</svrl:failed-assert>"
                           "<svrl:failed-assert location='/doc[' role='warn'><svrl:text>bad</svrl:text>"
                           "</svrl:failed-assert>"
                           "<svrl:failed-assert location='/Q{}doc[1]/Q{}a[1]/@id'/>"
                           "<svrl:failed-assert location='/Q{}doc[1]/Q{}b[2]'/>"
                           "<svrl:failed-assert location='/Q{}doc[1]/Q{}b[1]'/>"
                           "</svrl:schematron-output>");
  // The two names differ so that the check on getName() further down can tell which of them ends
  // up there.
  auto Info = New<CyProcessorInfo>(u"P", u"P 1");
  auto Errs = CySchematronProcessor::SVRLToXMLErrs(SVRL, Document, Info);
  // A result whose location leads nowhere still becomes an error, so nine results give nine
  // errors. The test must stop here otherwise, as the rows go up to index 8.
  ASSERT_EQ(Errs.size(), 9u);
  auto Row = [](const Ref<IyXMLErr>& X) {
    auto Saxon = X->getLocation()->getXMLAddressWithText()->getXMLSaxonLocation();
    return std::to_string(int(X->getSeverity())) + "|" + SchU8(X->getReason()) + "|" + SchU8(X->getReasonDoc()) + "|" +
           SchU8(X->getReasonID()) + "|" +
           (Saxon ? std::to_string(Saxon->getLine()) + ":" + SchU8(Saxon->getAttributeName()) : "none") + "|" +
           SchU8(X->getLocation()->getXPath());
  };
  EXPECT_EQ(Row(Errs[0]), "0|first.|urn:see|X1|2:id|/doc[1]/a[1]/@id");  // "fatal" is an error
  // A failed assertion without any svrl:text, or with an empty one as in Errs[3], gets the
  // standard reason instead of an empty one.
  EXPECT_EQ(Row(Errs[1]), "0|Assertion failed.|||3:|/doc[1]/b[1]");      // "Warning" is no warning
  // The role "error" does not raise a successful report above a warning.
  EXPECT_EQ(Row(Errs[2]), "5|rep.|||1:|/doc[1]");                        // a report: a warning
  EXPECT_EQ(Row(Errs[3]), "2|Assertion failed.|||none|/doc[1]/none");    // no node
  EXPECT_EQ(Row(Errs[5]), "5|bad.|||none|/doc[");  // a path that does not parse: the others still found
  // The form fn:path() writes, followed step by step.
  EXPECT_EQ(Row(Errs[6]), "0|Assertion failed.|||2:id|/Q{}doc[1]/Q{}a[1]/@id");
  // The document has only one b, so the second position selects nothing. The path must not settle
  // for the first b.
  EXPECT_EQ(Row(Errs[7]), "0|Assertion failed.|||none|/Q{}doc[1]/Q{}b[2]");
  EXPECT_EQ(Row(Errs[8]), "0|Assertion failed.|||3:|/Q{}doc[1]/Q{}b[1]");
  // Both a and b match the path. An ambiguous path gives no node, not the first match.
  EXPECT_EQ(Row(Errs[4]), "5|two.|||none|/doc[1]/*");  // two nodes
  // The ISO XSLT 1 stylesheets name attributes by a test: the attribute's own name.
  auto ISO = CySchematronProcessor::SVRLToXMLErrs(
      Folder.Input("iso.svrl",
                   "<svrl:schematron-output xmlns:svrl='http://purl.oclc.org/dsdl/svrl'>"
                   "<svrl:failed-assert location=\"/*[local-name()='doc' and namespace-uri()='']/"
                   "*[local-name()='a' and namespace-uri()=''][1]/@*[local-name()='id' and "
                   "namespace-uri()='']\"/></svrl:schematron-output>"),
      Document, Info);
  ASSERT_EQ(ISO.size(), 1u);
  // The first 28 characters reach up to the opening slash of the path. That covers the severity,
  // the reason, the line and the attribute, and leaves out the long rest of the XPath.
  EXPECT_EQ(Row(ISO[0]).substr(0, 28), "0|Assertion failed.|||2:id|/");
  EXPECT_EQ(SchU8(Errs[0]->getProcessorInfo()->getName()), "P");
  EXPECT_EQ(SchU8(Errs[0]->getLocation()->getURL()), SchU8(Folder.URL("d.xml")));
  // The location's own line stays -1 although the node is known. Whoever wants the line has to go
  // through the Saxon location, as Rows does.
  EXPECT_EQ(Errs[0]->getLocation()->getLine(), -1);
  // A report without results adds nothing.
  EXPECT_TRUE(CySchematronProcessor::SVRLToXMLErrs(
                  Folder.Input("e.svrl", "<svrl:schematron-output xmlns:svrl='http://purl.oclc.org/dsdl/svrl'/>"),
                  Document, Info)
                  .empty());
}

// ------------------------------------------------------- refusals

TEST_F(SchematronTest, WhatIsNoSchemaIsRefusedBeforeAnyTransformation) {
  // Four ways of not being a schema: a Schematron element that is only a part, a root called
  // schema outside the Schematron namespace, JSON, and plain text.
  Folder.Put("part.sch", std::string("<pattern ") + SchNS + "><rule context='a'><assert test='b'>no b</assert>" +
                             "</rule></pattern>");
  Folder.Put("other.xml", "<schema/>");
  Folder.Put("data.json", "{\"a\": 1}");
  Folder.Put("plain.txt", "schema");
  auto Document = Folder.Input("d.xml", "<a/>");
  for (const char* Name : {"part.sch", "other.xml", "data.json", "plain.txt"}) {
    // Both processors must refuse alike, so each file goes through the ISO processor and the
    // SchXSLT one.
    for (Ref<IySchematronProcessor> P : {Ref<IySchematronProcessor>(New<CyISOSchematronProcessor>()),
                                         Ref<IySchematronProcessor>(New<CySchXSLT2SchematronProcessor>())}) {
      Ref<IyXMLErrs> E;
      EXPECT_FALSE(P->RunXSLTransformations(Document, List({Name}), false, E)) << Name;
      ASSERT_TRUE(E && E->getCount() == 1) << Name;
      // Only the fixed end of the sentence is looked for, so the test does not depend on how the
      // file is named before it.
      EXPECT_NE(SchU8(E->getXMLErr(0)->getReason()).find("is not a schematron."), std::string::npos) << Reasons(E);
      // The error lies in the refused schema file, not in the document that was to be validated.
      EXPECT_EQ(SchU8(E->getXMLErr(0)->getLocation()->getURL()), SchU8(Folder.URL(Name)));
      EXPECT_EQ(E->getXMLErr(0)->getSeverity(), errFatal);
    }
  }
  // The validation-only processor compiles a part.
  Ref<IyXMLErrs> E;
  auto Checker = New<CyValidationOnlySchematronProcessor>(New<CyProcessorInfo>(u"C", u"C"));
  EXPECT_FALSE(Checker->RunXSLTransformations(Document, List({"part.sch"}), true, E));
  EXPECT_EQ(Rows(E), std::vector<std::string>{"0|1|no b.||C"}) << Reasons(E);
}

// In a check that runs by itself (a scope over the document), the schema's
// assertions read what lies beside the schema as well as beside the
// document; what lies elsewhere they do not.
TEST_F(SchematronTest, ACheckByItselfReadsBesideTheSchemaAndTheDocument) {
  // The three files lie in sibling folders, so none is beneath the folder of the schema or of the
  // document by accident. All three exist, so a file that is not available was kept away and is
  // not merely absent.
  const String Beside = Folder.Put("sheet/lookup.xml", "<k/>");
  const String Near = Folder.Put("doc/near.xml", "<k/>");
  const String Elsewhere = Folder.Put("secret/s.xml", "<k/>");
  // doc-available() answers false instead of raising an error when a document cannot be read,
  // which lets a plain assertion show what is reachable. The third test is negated, so it fails if
  // the file elsewhere can be read.
  Folder.Put("sheet/s.sch", std::string("<schema ") + SchNS + " queryBinding='xslt2'><pattern><rule context='a'>" +
                                "<assert test=\"doc-available('" + SchU8(Beside) + "')\">beside the schema</assert>" +
                                "<assert test=\"doc-available('" + SchU8(Near) + "')\">beside the document</assert>" +
                                "<assert test=\"not(doc-available('" + SchU8(Elsewhere) + "'))\">elsewhere</assert>" +
                                "</rule></pattern></schema>");
  auto Document = Folder.Input("doc/d.xml", "<a/>");
  // The scope lasts as long as this object, so it has to be created before the run and stay alive
  // until the run is over.
  const TyUnaskedReads Unasked(Folder.URL("doc/d.xml"));
  Ref<IyXMLErrs> E;
  // True means that all three assertions hold at once: both neighbours were read and the third
  // file was not.
  EXPECT_TRUE(New<CySchXSLT2SchematronProcessor>()->RunXSLTransformations(Document, List({"sheet/s.sch"}), false, E))
      << Reasons(E);
}

// ------------------------------------------------- failure reports

TEST_F(SchematronTest, StructuredMessagesLeadToTheFileAndNode) {
  auto P = New<CyISOSchematronProcessor>();
  Folder.Put("holder.sch", std::string("<schema ") + SchNS + ">\n  <include href='gone.sch'/>\n</schema>");
  auto SchemaURL = New<CyURL>(Folder.URL("main.sch"));
  // This error has no location of its own. It supplies the processor info, so "Step" must reappear
  // in the converted error.
  auto First = Ref<IyXMLErr>(New<CyXMLErr>(New<CyProcessorInfo>(u"Step", u"Step"), nullptr, u"terminated"));
  // Six fields, each followed by the separator, give seven pieces, the last one empty: caption,
  // reason, documentation, ID, file, path and nothing. The separator at the end is therefore part
  // of the format.
  auto Message = [](const std::string& File, const std::string& Path) {
    return UTF8ToCharStrict("cap-----Not read-----urn:doc-----ID7-----" + File + "-----" + Path + "-----");
  };
  // Seven pieces, a file that opens, a path to one node: at that node.
  auto E = P->ConvertXSLTMessageToXMLErrs(SchemaURL, First,
                                          Message(SchU8(Folder.URL("holder.sch")),
                                                  "/Q{http://purl.oclc.org/dsdl/schematron}schema[1]/"
                                                  "Q{http://purl.oclc.org/dsdl/schematron}include[1]"));
  auto X = E->getXMLErr(0);
  EXPECT_EQ(SchU8(X->getReason()) + "|" + SchU8(X->getReasonDoc()) + "|" + SchU8(X->getReasonID()),
            "Not read.|urn:doc|ID7");
  EXPECT_EQ(SchU8(X->getLocation()->getURL()), SchU8(Folder.URL("holder.sch")));
  // Stops the test when no node was found, because the next line dereferences the location.
  ASSERT_TRUE(X->getLocation()->getXMLAddressWithText()->getXMLSaxonLocation());
  EXPECT_EQ(X->getLocation()->getXMLAddressWithText()->getXMLSaxonLocation()->getLine(), 2);
  EXPECT_EQ(SchU8(X->getProcessorInfo()->getName()), "Step");
  EXPECT_EQ(X->getSeverity(), errFatal);
  // A file that does not open: its URL, no line, the texts kept.
  X = P->ConvertXSLTMessageToXMLErrs(SchemaURL, First, Message(SchU8(Folder.URL("nowhere.sch")), "/a"))->getXMLErr(0);
  EXPECT_EQ(SchU8(X->getLocation()->getURL()), SchU8(Folder.URL("nowhere.sch")));
  EXPECT_EQ(X->getLocation()->getLine(), -1);
  EXPECT_EQ(SchU8(X->getReasonID()), "ID7");
  // Six pieces: the whole message at the schema URL.
  const String Six = u"cap-----Not read-----urn:doc-----ID7-----file:///x.sch-----/a";
  // Without the closing separator there is one piece too few, so nothing is taken apart. The
  // reason keeps the separators and gets a full stop, and the URL is that of the schema passed in,
  // not the file named in the text.
  X = P->ConvertXSLTMessageToXMLErrs(SchemaURL, First, Six)->getXMLErr(0);
  EXPECT_EQ(SchU8(X->getReason()), SchU8(Six) + ".");
  EXPECT_EQ(SchU8(X->getLocation()->getURL()), SchU8(Folder.URL("main.sch")));

  // Through the pipeline: the include that fails is named where it stands.
  Folder.Put("top.sch", std::string("<schema ") + SchNS + ">\n<include href='holder.sch'/>\n</schema>");
  Ref<IyXMLErrs> R;
  // top.sch includes holder.sch, which includes the file that does not exist.
  EXPECT_FALSE(P->RunXSLTransformations(Folder.Input("d.xml", "<a/>"), List({"top.sch"}), false, R));
  ASSERT_TRUE(R && R->getCount() == 1);
  X = R->getXMLErr(0);
  EXPECT_EQ(SchU8(X->getLocation()->getURL()), SchU8(Folder.URL("holder.sch"))) << Reasons(R);
  EXPECT_NE(SchU8(X->getReason()).find("gone.sch cannot be read"), std::string::npos) << Reasons(R);
  ASSERT_TRUE(X->getLocation()->getXMLAddressWithText());
  ASSERT_TRUE(X->getLocation()->getXMLAddressWithText()->getXMLSaxonLocation());
  EXPECT_EQ(X->getLocation()->getXMLAddressWithText()->getXMLSaxonLocation()->getLine(), 2);
}

TEST_F(SchematronTest, SchemaChecksTraceErrorsBackIntoIncludedFiles) {
  Folder.Put("bad/inc.sch", std::string("<pattern ") + SchNS +
                                ">\n  <rule context='a'>\n    <assert test='1 +'>broken</assert>\n  </rule>\n"
                                "</pattern>\n");
  auto Schema = Folder.Input("checked.sch", std::string("<schema ") + SchNS +
                                                " queryBinding='xslt2'>\n<include href='bad/inc.sch'/>\n</schema>\n");
  Ref<IyXMLErrs> E;
  // The processor is fetched by name from the manager here and not created directly, so its
  // registration is tested too.
  auto ISO = SchematronProcessorManagerInstance()->OpenProcessor(u"ISO Schematron");
  ASSERT_TRUE(ISO);
  EXPECT_FALSE(ISO->ValidateSchematronSchema(Schema, E));
  // One fault may lead to several messages, so at least one is required and only the first is
  // examined.
  ASSERT_TRUE(E && E->getCount() >= 1) << Reasons(E);
  auto X = E->getXMLErr(0);
  EXPECT_EQ(SchU8(X->getLocation()->getURL()), SchU8(Folder.URL("bad/inc.sch"))) << Reasons(E);
  EXPECT_EQ(X->getLocation()->getLine(), 3) << Reasons(E);
  EXPECT_EQ(SchU8(X->getReasonID()), "XPST0003");
  EXPECT_EQ(X->getSeverity(), errFatal);

  // A schema of edition 2025 is checked against the 2025 grammar (the classic
  // one knows neither schematronEdition nor visit-each).
  auto Good = Folder.Input("good.sch", std::string("<schema ") + SchNS +
                                           " queryBinding='xslt2' schematronEdition='2025'>\n"
                                           "<pattern><rule context='a' visit-each='b'><assert test='c'>c</assert>"
                                           "</rule></pattern>\n"
                                           "</schema>\n");
  // The schema combines xslt2 with edition 2025, so the grammar must be chosen by the edition and
  // not by the query binding.
  EXPECT_TRUE(ISO->ValidateSchematronSchema(Good, E)) << Reasons(E);
  auto Classic = Folder.Input("classic.sch", std::string("<schema ") + SchNS +
                                                 " queryBinding='xslt2'><pattern><rule context='a' visit-each='b'>"
                                                 "<assert test='c'>c</assert></rule></pattern></schema>\n");
  // The same rule without schematronEdition: the missing attribute alone brings in the classic
  // grammar, and the message must name visit-each.
  EXPECT_FALSE(ISO->ValidateSchematronSchema(Classic, E));
  EXPECT_NE(Reasons(E).find("visit-each"), std::string::npos) << Reasons(E);
  // A grammar error stops the check before the compile.
  auto Wrong = Folder.Input("wrong.sch", std::string("<schema ") + SchNS + "><pattern bogus='1'/></schema>");
  EXPECT_FALSE(ISO->ValidateSchematronSchema(Wrong, E));
  EXPECT_NE(Reasons(E).find("bogus"), std::string::npos) << Reasons(E);
}

TEST_F(SchematronTest, ASecondSchemaFailingToCompileDropsTheFirstsResults) {
  // On <a/> this schema alone would report "no b". The text must not appear below, which shows
  // that its result is not kept once the other schema fails.
  Folder.Put("one.sch", std::string("<schema ") + SchNS +
                            " queryBinding='xslt2'><pattern><rule context='a'><assert test='b'>no b</assert>"
                            "</rule></pattern></schema>");
  // The context "a[" cannot be parsed, so this schema fails when it is compiled, whatever the
  // document contains.
  Folder.Put("two.sch", std::string("<schema ") + SchNS +
                            " queryBinding='xslt2'><pattern><rule context='a['><assert test='b'>x</assert>"
                            "</rule></pattern></schema>");
  Ref<IyXMLErrs> E;
  EXPECT_FALSE(New<CyISOSchematronProcessor>()->RunXSLTransformations(Folder.Input("d.xml", "<a/>"),
                                                                      List({"one.sch", "two.sch"}), false, E));
  // Exactly one error: the compile failure of two.sch, with no validation result beside it.
  ASSERT_TRUE(E && E->getCount() == 1) << Reasons(E);
  EXPECT_EQ(E->getXMLErr(0)->getSeverity(), errFatal);
  EXPECT_EQ(Reasons(E).find("no b"), std::string::npos) << Reasons(E);
  EXPECT_EQ(SchU8(E->getXMLErr(0)->getLocation()->getURL()), SchU8(Folder.URL("two.sch")));
}

// A run stopped part way (here at a time limit that passes while it reads
// or compiles) leaves nothing of its cut-short schema check or compile
// behind: the next run on the same worker gets the schema's own answer.
TEST_F(SchematronTest, ARunStoppedPartWayKeepsNothingForTheNext) {
  Folder.Put("s.sch", std::string("<schema ") + SchNS +
                          " queryBinding='xslt2'><pattern><rule context='a'><assert test='b'>no b</assert>"
                          "</rule></pattern></schema>");
  // The document has the b that the schema asks for, so the right answer is always "valid". Any
  // other answer in a later run comes from something left behind.
  auto Document = Folder.Input("d.xml", "<a><b/></a>");
  // What is made on the main thread on first use (the options, the
  // processors' Java objects) is made before the worker asks for it.
  Ref<IyXMLErrs> Warm;
  ASSERT_TRUE(
      New<CySchXSLT2SchematronProcessor>()->ValidateXMLAgainstSchematronSchemas(Document, List({"s.sch"}), Warm))
      << Reasons(Warm);
  // Only the worker writes to this vector and it is read after join(), so it needs no lock.
  std::vector<std::string> Next;
  // The thread is joined in the same statement, so the locals captured by reference outlive it.
  std::thread([&] {
    // A native thread must be attached to the Java VM before it makes Java calls, and detached
    // again before it ends.
    JavaVMInstance()->AttachCurrentThread();
    const TyXYZ30ThreadID ID = CyXYZ30::Add();
    // The limit takes the values 0, 500, 1500, 3500 and so on up to 255500 microseconds, ten
    // rounds in all, so that it may pass at different stages of the run. Doubling alone would
    // never leave 0. The cast cuts to whole milliseconds, so the first two rounds both have a
    // limit of 0.
    for (int Micros = 0; Micros <= 400000; Micros = Micros * 2 + 500) {
      // Without this the limited run could take the compiled schema from the round before and
      // would have no check or compile left to be stopped in.
      CySchematronProcessor::ClearCache();
      CyXYZ30::Start(ID);
      CyXYZ30::SetTimeLimit(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::microseconds(Micros)));
      try {
        Ref<IyXMLErrs> E;
        New<CySchXSLT2SchematronProcessor>()->ValidateXMLAgainstSchematronSchemas(Document, List({"s.sch"}), E);
      } catch (const CyXYZ30StoppedException&) {
        // A limit this short may stop the run: only the next run counts.
      }
      // The second run sets no limit, and the cache is deliberately not cleared before it:
      // whatever the stopped run left there is what this run would find.
      CyXYZ30::Start(ID);
      Ref<IyXMLErrs> E;
      const bool Valid =
          New<CySchXSLT2SchematronProcessor>()->ValidateXMLAgainstSchematronSchemas(Document, List({"s.sch"}), E);
      // The limit is written in front, so a failure says in which round it happened, as in "7500
      // valid" or "7500" followed by the reasons.
      Next.push_back(std::to_string(Micros) + (Valid ? " valid" : " " + Reasons(E)));
    }
    CyXYZ30::Remove(ID);
    JavaVMInstance()->DetachCurrentThread();
  }).join();
  for (const std::string& N : Next) EXPECT_NE(N.find(" valid"), std::string::npos) << N;
}

// A static error of an expression of the schema (an undeclared prefix),
// met while a document is validated, is said to lie in the schema, at the
// line of its expression.
TEST_F(SchematronTest, AnExpressionsFaultIsSaidToBeInTheSchemaAndWhere) {
  Folder.Put("p.sch", std::string("<schema ") + SchNS +
                          " queryBinding='xslt2'>\n<pattern>\n<rule context='r'>\n"
                          "<assert test='xs:integer(@n) gt 0'>positive</assert>\n</rule>\n</pattern>\n</schema>\n");
  Ref<IyXMLErrs> E;
  EXPECT_FALSE(New<CyISOSchematronProcessor>()->RunXSLTransformations(Folder.Input("d.xml", "<r n='1'/>"),
                                                                      List({"p.sch"}), false, E));
  ASSERT_TRUE(E && E->getCount() == 1) << Reasons(E);
  const Ref<IyXMLErr> X = E->getXMLErr(0);
  // The fault is met while d.xml is validated, but the location must name the schema.
  EXPECT_EQ(SchU8(X->getLocation()->getURL()), SchU8(Folder.URL("p.sch")));
  EXPECT_EQ(X->getLocation()->getLine(), 4) << Reasons(E);
  const std::string Reason = SchU8(X->getReason());
  EXPECT_NE(Reason.find("'xs'"), std::string::npos) << Reason;
  EXPECT_NE(Reason.find("in the Schematron schema"), std::string::npos) << Reason;
  // The reason repeats file and line in its own words, so a reader who sees only the text can
  // still find the place.
  EXPECT_NE(Reason.find("p.sch\", line 4"), std::string::npos) << Reason;
}

// An unsaved editor's text is what is validated, not the file on disk.
TEST_F(SchematronTest, SchemasAreReadFromAnUnsavedEditor) {
  // Stands in for an editor that has one document open. It answers for that URL alone, and for
  // others it returns false, which tells the caller that the document is not open here.
  class TyEditors final : public TxObject, public virtual IxOpenDocuments {
   public:
    TyEditors(String URL, AnsiString Text) : _URL(std::move(URL)), _Text(std::move(Text)) {}
    bool OpenXMLInputData(const Ref<IyURL>& URL, Ref<IyXMLInputData>& Data) override {
      if (URL->getToStr() != _URL) return false;
      // The text is wrapped together with the URL, so the input still has the address of the
      // document it stands for.
      Data = New<CyXMLInputDataFromURL>(URL, New<CyXMLInputDataFromAnsiString>(_Text)->OpenRewindableInputStream());
      return true;
    }
    // Hands out the full text here as well, so the schema is the same whichever of the two ways it
    // is asked for.
    bool OpenXMLInputDataWithoutContent(const Ref<IyURL>& URL, Ref<IyXMLInputData>& Data) override {
      return OpenXMLInputData(URL, Data);
    }
    bool OpenXOMInputTree(const Ref<IyURL>&, Ref<IyXOMInputTree>&) override { return false; }

   private:
    String _URL;
    AnsiString _Text;
  };
  // No file of this name is ever put into the folder, so the schema's text can come only from the
  // editor.
  const String URL = Folder.URL("edited.sch");
  SetOpenDocumentsInstance(New<TyEditors>(URL, std::string("<schema ") + SchNS +
                                                   " queryBinding='xslt2'><pattern><rule context='a'>"
                                                   "<assert test='@unsaved'>from the editor</assert></rule></pattern>"
                                                   "</schema>"));
  Ref<IyXMLErrs> E;
  // The result is stored, not checked at once, so that the open documents can be reset first.
  const bool OK = New<CySchXSLT2SchematronProcessor>()->RunXSLTransformations(Folder.Input("d.xml", "<a/>"),
                                                                              List({"edited.sch"}), false, E);
  // The instance is global. Left in place, it would go on answering in the tests that follow.
  SetOpenDocumentsInstance(nullptr);
  EXPECT_FALSE(OK);
  // Comparing the whole text shows that this is the only error.
  EXPECT_EQ(Reasons(E), "from the editor.\n");
}

}  // namespace
