// The managers, the options and the selector over the processors that run
// here (the XML engine and the Java processors), and requests through the
// bases on real documents: every document kind with and without a stored
// choice, a stored choice that does not exist here, XSLT 1.0/2.0/3.0 with
// parameters and a scenario, XPath 1.0/2.0/3.1, and XProc scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Support/DocumentFolder.h"
#include "System/Utf_y.h"
#include "Text/Streams_y.h"
#include "XMLProcessor/Jvm/JavaTestSupport.h"
#include "XMLProcessor/ProcessorSelector_y.h"
#include "XMLProcessor/TransformationScenarios_y.h"

namespace {

// Names are compared as UTF-8 std::string, so they match the narrow literals in the tables.
std::string SelectorU8(StringView S) { return CharToUTF8Lenient(S); }

// Reads the names by index from 0 up to getCount(), so a comparison with the result checks the
// order of the list as well as its content. A manager without processors gives an empty vector.
template <typename M>
std::vector<std::string> NamesOf(const Ref<M>& Manager) {
  std::vector<std::string> R;
  for (Integer I = 0; I < Manager->getCount(); ++I)
    R.push_back(SelectorU8(Manager->getProcessors(I)->getProcessorInfo()->getName()));
  return R;
}

// Puts the stored choices back after a test.
class TyStoredChoices {
 public:
  // The choices are read in the initialiser list, and the fixture is built before the test body
  // runs, so the values held are those from before the test's first setter call.
  TyStoredChoices()
      : _XML(XMLValidationOptionsInstance()->getXMLProcessorName()),
        _XMLSchema(XMLValidationOptionsInstance()->getXMLSchemaProcessorName()),
        _XSLT10(XSLTTransformationOptionsInstance()->getXSLT10ProcessorName()),
        _Version(XPathEvaluationOptionsInstance()->getVersion()),
        _XPath10(XPathEvaluationOptionsInstance()->getXPath10ProcessorName()) {}
  // Being a destructor, this also runs when a failed ASSERT leaves the test body early, so a
  // half-finished test does not hand its choices on to the next one. Just the five values read by
  // the constructor are put back; a test that changes another option must restore it itself.
  ~TyStoredChoices() {
    XMLValidationOptionsInstance()->setXMLProcessorName(_XML);
    XMLValidationOptionsInstance()->setXMLSchemaProcessorName(_XMLSchema);
    XSLTTransformationOptionsInstance()->setXSLT10ProcessorName(_XSLT10);
    XPathEvaluationOptionsInstance()->setVersion(_Version);
    XPathEvaluationOptionsInstance()->setXPath10ProcessorName(_XPath10);
  }

 private:
  // Members are initialised in this order, which the constructor's list follows.
  String _XML, _XMLSchema, _XSLT10, _Version, _XPath10;
};

// Each test gets a fresh fixture object, and with it a new snapshot of the stored choices. As a
// member, Choices is destroyed before the base classes, so the choices are put back before the
// document folder's destructor runs.
class ProcessorSelectorTest : public ::testing::Test, public TyDocumentFolder {
 protected:
  Ref<IyFiletype> Kind(const std::string& Name, const std::string& Text) { return Input(Name, Text)->getFiletype(); }
  // A missing processor becomes the text "nil", so a wrong selection shows up as a failed
  // comparison with a readable value rather than as a null dereference.
  static std::string Name(const Ref<IyXMLProcessor>& P) {
    return P ? SelectorU8(P->getProcessorInfo()->getName()) : "nil";
  }
  TyStoredChoices Choices;
};

// The schemaLocation pair names the namespace urn:s and the file s.xsd; both must agree with the
// schema that the test of the document kinds puts into the folder.
const char* const XSDDoc =
    "<a xmlns='urn:s' xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' xsi:schemaLocation='urn:s s.xsd'/>";
// The two Relax NG associations are marked differently: this one by the schematypens namespace,
// the compact one below by its media type, as compact syntax is not XML.
const char* const RNGDoc = "<?xml-model href='s.rng' schematypens='http://relaxng.org/ns/structure/1.0'?><a/>";
const char* const RNCDoc = "<?xml-model href='s.rnc' type='application/relax-ng-compact-syntax'?><a/>";
const char* const XSDFile = "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'/>";
const char* const RNGFile = "<element name='a' xmlns='http://relaxng.org/ns/structure/1.0'><empty/></element>";

// The lists are compared in full, so adding, removing or reordering a processor in a manager fails
// here first. The order matters further down too, where getProcessors(0) is compared with a fixed
// name.
TEST_F(ProcessorSelectorTest, ManagersListWhatRunsHereInOrder) {
  EXPECT_EQ((std::vector<std::string>{"MSXML", "Xerces"}), NamesOf(XMLProcessorManagerInstance()));
  EXPECT_EQ((std::vector<std::string>{"MSXML", "Xerces"}), NamesOf(XMLSchemaProcessorManagerInstance()));
  EXPECT_EQ((std::vector<std::string>{"Jing"}), NamesOf(JingRelaxNGProcessorManagerInstance()));
  EXPECT_EQ((std::vector<std::string>{"Jing"}), NamesOf(JingRelaxNCProcessorManagerInstance()));
  EXPECT_EQ((std::vector<std::string>{"ISO Schematron", "SchXSLT"}), NamesOf(SchematronProcessorManagerInstance()));
  EXPECT_EQ((std::vector<std::string>{"JSON Processor"}), NamesOf(JSONProcessorManagerInstance()));
  EXPECT_EQ((std::vector<std::string>{"MSXML", "Saxon-HE"}), NamesOf(XPath10ProcessorManagerInstance()));
  EXPECT_EQ((std::vector<std::string>{"Saxon-HE"}), NamesOf(XPath20ProcessorManagerInstance()));
  EXPECT_EQ((std::vector<std::string>{"Saxon-HE"}), NamesOf(XPath31ProcessorManagerInstance()));
  EXPECT_EQ((std::vector<std::string>{"XProc Processor"}), NamesOf(XProcProcessorManagerInstance()));
  EXPECT_EQ((std::vector<std::string>{"MSXML", "Saxon-HE"}), NamesOf(XSLT10ProcessorManagerInstance()));
  EXPECT_EQ((std::vector<std::string>{"Saxon-HE"}), NamesOf(XSLT20ProcessorManagerInstance()));
  EXPECT_EQ((std::vector<std::string>{"Saxon-HE"}), NamesOf(XSLT30ProcessorManagerInstance()));

  // A manager is one shared object, and it hands out the same processor object for the same name.
  // The XML and the XML Schema manager each have their own MSXML object, though the names are
  // equal.
  EXPECT_TRUE(XMLProcessorManagerInstance() == XMLProcessorManagerInstance());
  EXPECT_TRUE(XMLProcessorManagerInstance()->OpenProcessor(u"MSXML") ==
              XMLProcessorManagerInstance()->OpenProcessor(u"MSXML"));
  EXPECT_FALSE(XMLProcessorManagerInstance()->OpenProcessor(u"MSXML") ==
               XMLSchemaProcessorManagerInstance()->OpenProcessor(u"MSXML"));
  // OpenProcessor answers null for a name that its own list does not hold: MSXML is known for XSLT
  // 1.0 but not for 2.0. The match is exact, so neither another letter case nor the name with its
  // version is found.
  EXPECT_TRUE(XSLT10ProcessorManagerInstance()->OpenProcessor(u"MSXML"));
  EXPECT_FALSE(XSLT20ProcessorManagerInstance()->OpenProcessor(u"MSXML"));
  EXPECT_FALSE(XMLProcessorManagerInstance()->OpenProcessor(u"msxml"));
  EXPECT_FALSE(XSLT30ProcessorManagerInstance()->OpenProcessor(
      XSLT30ProcessorManagerInstance()->getProcessors(0)->getProcessorInfo()->getNameWithVersion()));
  // The list holds two processors, so the valid indexes are 0 and 1, and 2 is the first one past
  // the end.
  EXPECT_THROW(XMLProcessorManagerInstance()->getProcessors(2), EAssertionFailed);
}

TEST_F(ProcessorSelectorTest, EveryDocumentKindGetsItsProcessor) {
  Put("s.xsd", "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' targetNamespace='urn:s'/>");
  // The Manager column is independent of the choice. For x.xsd the list starts with MSXML while
  // the default is Xerces, so the default is not simply the first entry.
  struct {
    const char* File;
    const char* Text;
    const char* Default;  // with the shipped choices (MSXML for XML, Xerces for XML Schema)
    const char* Chosen;   // after choosing Xerces for XML and MSXML for XML Schema
    const char* NotHere;  // after choosing "Saxon-EE" for both: the shipped default
    const char* Manager;  // the first name of the manager's list
  } Cases[] = {
      {"p.xml", "<a/>", "MSXML", "Xerces", "MSXML", "MSXML"},
      {"d.xml", "<!DOCTYPE a [<!ELEMENT a EMPTY>]><a/>", "MSXML", "Xerces", "MSXML", "MSXML"},
      {"x.dtd", "<!ELEMENT a EMPTY>", "MSXML", "Xerces", "MSXML", "MSXML"},
      {"j.json", "{}", "MSXML", "Xerces", "MSXML", "MSXML"},
      {"s.xsl", "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'/>", "MSXML", "Xerces",
       "MSXML", "MSXML"},
      {"x.xsd", XSDFile, "Xerces", "MSXML", "Xerces", "MSXML"},
      {"v.xml", XSDDoc, "Xerces", "MSXML", "Xerces", "MSXML"},
      {"g.rng", RNGFile, "Jing", "Jing", "Jing", "Jing"},
      {"n.xml", RNGDoc, "Jing", "Jing", "Jing", "Jing"},
      {"c.rnc", "element a { empty }", "Jing", "Jing", "Jing", "Jing"},
      {"m.xml", RNCDoc, "Jing", "Jing", "Jing", "Jing"},
  };
  // This is the shared options object that the selector reads, so each setter call below changes
  // the next selection at once.
  Ref<IyXMLValidationOptions> O = XMLValidationOptionsInstance();
  O->setXMLProcessorName(u"MSXML");
  O->setXMLSchemaProcessorName(u"Xerces");
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.File);
    Ref<IyFiletype> F = Kind(C.File, C.Text);
    EXPECT_EQ(C.Default, Name(CyProcessorSelector::GetXMLProcessor_SPECIFIED_BY_USER_(F)));
    EXPECT_EQ(C.Manager, Name(CyProcessorSelector::GetXMLProcessorManager(F)->getProcessors(0)));
  }
  // Swapping both names shows which option decides: p.xml goes from MSXML to Xerces, v.xml from
  // Xerces to MSXML, and the Relax NG rows stay with Jing because neither option applies to them.
  O->setXMLProcessorName(u"Xerces");
  O->setXMLSchemaProcessorName(u"MSXML");
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.File);
    EXPECT_EQ(C.Chosen, Name(CyProcessorSelector::GetXMLProcessor_SPECIFIED_BY_USER_(Kind(C.File, C.Text))));
  }
  // No manager lists this name. The selector falls back without overwriting the stored text, which
  // is why the checks after the loop still find "Saxon-EE".
  O->setXMLProcessorName(u"Saxon-EE");
  O->setXMLSchemaProcessorName(u"Saxon-EE");
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.File);
    EXPECT_EQ(C.NotHere, Name(CyProcessorSelector::GetXMLProcessor_SPECIFIED_BY_USER_(Kind(C.File, C.Text))));
  }
  // Choosing for a Relax NG document stores nothing; for an XML Schema
  // document it stores the XML Schema choice.
  CyProcessorSelector::SetXMLProcessor_SPECIFIED_BY_USER_(Kind("n.xml", RNGDoc), u"MSXML");
  EXPECT_EQ(u"Saxon-EE", O->getXMLProcessorName());
  CyProcessorSelector::SetXMLProcessor_SPECIFIED_BY_USER_(Kind("v.xml", XSDDoc), u"MSXML");
  EXPECT_EQ(u"MSXML", O->getXMLSchemaProcessorName());
  EXPECT_EQ(u"Saxon-EE", O->getXMLProcessorName());
  // Unlike OpenProcessor, this getter gives a new object on every call.
  EXPECT_FALSE(CyProcessorSelector::GetJingRelaxNCXMLProcessor() == CyProcessorSelector::GetJingRelaxNCXMLProcessor());
  // Format's check is the engine's non-validating one, whatever the choice.
  EXPECT_EQ(u"MSXML",
            CyProcessorSelector::GetXMLProcessorForXMLFormat_MUST_BE_XERCES_()->getProcessorInfo()->getName());
  // ASSERT rather than EXPECT, because the next line dereferences the result. The processor
  // expected there is SchXSLT, though the manager lists ISO Schematron first.
  ASSERT_TRUE(CyProcessorSelector::GetSchematronProcessor());
  EXPECT_EQ(u"SchXSLT", CyProcessorSelector::GetSchematronProcessor()->getProcessorInfo()->getName());
}

TEST_F(ProcessorSelectorTest, StylesheetsGetTheChoiceOfTheirVersion) {
  // Version 4.0 is the edge case: it has no manager, yet the selector still answers with a
  // processor, MSXML, instead of null.
  struct {
    const char* Version;
    const char* Processor;
    bool HasManager;
  } Cases[] = {{"1.0", "MSXML", true}, {"2.0", "Saxon-HE", true}, {"3.0", "Saxon-HE", true}, {"4.0", "MSXML", false}};
  // The row for 1.0 depends on the stored choice, as both MSXML and Saxon-HE can run that version;
  // setting it here makes the result independent of earlier state.
  XSLTTransformationOptionsInstance()->setXSLT10ProcessorName(u"MSXML");
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Version);
    Ref<IyFiletype> F = Kind("v.xsl", std::string("<xsl:stylesheet version='") + C.Version +
                                          "' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'/>");
    EXPECT_EQ(C.Processor,
              SelectorU8(CyProcessorSelector::GetXSLTProcessor_SPECIFIED_BY_USER_(F)->getProcessorInfo()->getName()));
    EXPECT_EQ(C.HasManager, bool(CyProcessorSelector::GetXSLTProcessorManager(F)));
  }
  Ref<IyFiletype> V2 =
      Kind("w.xsl", "<xsl:stylesheet version='2.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'/>");
  // An unknown name is accepted without an error, and the selection then falls back to Saxon-HE.
  // TyStoredChoices does not keep the choice for 2.0, so the test sets a usable name again
  // afterwards.
  CyProcessorSelector::SetXSLTProcessor_SPECIFIED_BY_USER_(V2, u"Saxon-EE");
  EXPECT_EQ(u"Saxon-HE", CyProcessorSelector::GetXSLTProcessor_SPECIFIED_BY_USER_(V2)->getProcessorInfo()->getName());
  CyProcessorSelector::SetXSLTProcessor_SPECIFIED_BY_USER_(V2, u"Saxon-HE");
  // A plain XML document has no XSLT version to store a choice for, so the call throws.
  EXPECT_THROW(CyProcessorSelector::SetXSLTProcessor_SPECIFIED_BY_USER_(Kind("p.xml", "<a/>"), u"MSXML"),
               EAssertionFailed);
}

TEST_F(ProcessorSelectorTest, XPathVersionsAndThePrefixForViewing) {
  Ref<IyXMLInputData> D = Input("x.xml", "<r xmlns='urn:r'><i>1</i><i>2</i></r>");
  Ref<IyXPathEvaluationOptions> O = XPathEvaluationOptionsInstance();
  const String Prefix = O->getPrefixDefaultNamespace();
  struct {
    const char16_t* Version;
    const char16_t* Expression;
    const char* Processor;
  } Cases[] = {{u"XPath 1.0", u"//*", "MSXML"},
               {u"XPath 2.0", u"for $i in //*:i return $i", "Saxon-HE"},
               {u"XPath 3.1", u"//*:i ! string(.)", "Saxon-HE"}};
  O->setXPath10ProcessorName(u"MSXML");
  for (const auto& C : Cases) {
    SCOPED_TRACE(SelectorU8(C.Version));
    O->setVersion(C.Version);
    Ref<IyXPathProcessor> P = CyProcessorSelector::GetXPathProcessor_SPECIFIED_BY_USER_();
    ASSERT_TRUE(P);
    EXPECT_EQ(C.Processor, SelectorU8(P->getProcessorInfo()->getName()));
    // Errors can come back in either of two out parameters; the failure message prefers XPathErr,
    // which describes the expression, and otherwise prints the list in E.
    Ref<IyXMLErrs> E;
    Ref<IyXMLErr> XPathErr;
    Ref<IXMLDOMXPathList> R = P->EvaluateFromXMLInputData(C.Expression, D, nullptr, E, XPathErr);
    ASSERT_TRUE(R) << (XPathErr ? SelectorU8(XPathErr->getReason()) : Reasons(E));
    EXPECT_GT(R->getLength(), 0);
    // The prefix is shown just for XPath 1.0; the other versions give an empty string. The
    // string_view makes this a comparison of text, as two char16_t pointers would be compared by
    // address.
    EXPECT_EQ(C.Version == std::u16string_view(u"XPath 1.0") ? Prefix : String(),
              CyProcessorSelector::GetXPathPrefixDefaultNamespaceForViewing());
  }
  // The setter takes no version and stores for the current one, so 1.0 must be selected before the
  // 1.0 name can change.
  O->setVersion(u"XPath 1.0");
  CyProcessorSelector::SetXPathProcessor_SPECIFIED_BY_USER_(u"Saxon-HE");
  EXPECT_EQ(u"Saxon-HE", O->getXPath10ProcessorName());
  // The unknown version is accepted when stored and takes effect on use: the manager lookup gives
  // null, while asking for the processor throws.
  O->setVersion(u"XPath 9");
  EXPECT_FALSE(CyProcessorSelector::GetXPathProcessorManager(u"XPath 9"));
  EXPECT_THROW(CyProcessorSelector::GetXPathProcessor_SPECIFIED_BY_USER_(), QuillException);
}

TEST_F(ProcessorSelectorTest, TransformationsWithParametersAndAScenario) {
  // The default value 'nobody' tells whether the parameter arrived: with it the output is "me:2",
  // without it "nobody:2". The text method keeps markup and an XML declaration out of the compared
  // bytes.
  const char* Body =
      "<xsl:param name='who' select=\"'nobody'\"/><xsl:output method='text'/>"
      "<xsl:template match='/'><xsl:value-of select='concat($who, \":\", count(//i))'/></xsl:template>";
  Ref<IyXMLInputData> Doc = Input("d.xml", "<r><i/><i/></r>");
  for (const char* Version : {"1.0", "2.0", "3.0"}) {
    SCOPED_TRACE(Version);
    const String XSL = Put(std::string("t") + Version + ".xsl",
                           std::string("<xsl:stylesheet version='") + Version +
                               "' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>" + Body + "</xsl:stylesheet>");
    // The parameters travel as one string in which each name ends with NameEnd and each value with
    // ItemEnd, here who = me. The scenario ties the stylesheet to the document's URL.
    AddXSLTScenario(XSL, Doc->getFiletype()->getURL()->getToStr(),
                    u"who" + String(1, CyXSLTParameters::NameEnd) + u"me" + String(1, CyXSLTParameters::ItemEnd), u"",
                    u"", u"", u"", u"");
    // The scenario was added just now, so cached scenarios are dropped before the lookup below.
    ClearXSLTScenarioCache();
    Ref<IyXMLInputData> XSLTInput, XMLInput;
    Ref<IyXSLTParameters> Params;
    // Only the stylesheet's URL goes in; the XML input and the parameters must come out of the
    // stored scenario.
    PrepareXSLTTransformationByXSLT(New<CyURL>(XSL), XSLTInput, Params, XMLInput);
    ASSERT_TRUE(XMLInput);
    // No choice for 1.0 is set in this test, so either processor may run that pass; the expected
    // bytes are the same for both.
    Ref<IyXSLTProcessor> P = CyProcessorSelector::GetXSLTProcessor_SPECIFIED_BY_USER_(XSLTInput->getFiletype());
    Ref<TyBytesOut> Out = New<TyBytesOut>();
    Ref<IyXMLErrs> E, M;
    ASSERT_TRUE(
        P->TransformFromXMLInputData(XSLTInput, Params, XMLInput, Ref<IyOutputStream>(Out), nullptr, false, E, M))
        << Reasons(E);
    EXPECT_EQ("me:2", Out->Bytes);
    // The stylesheet validates through the user's XML processor, which
    // hands it to the XSLT processor of its version.
    Ref<IyXMLErrs> VE;
    Ref<IyXMLInputData> Self = New<CyXMLInputDataFromURL>(New<CyURL>(XSL));
    EXPECT_TRUE(CyProcessorSelector::GetXMLProcessor_SPECIFIED_BY_USER_(Self->getFiletype())->Validate(Self, VE))
        << Reasons(VE);
  }
}

TEST_F(ProcessorSelectorTest, XProcScriptsOfVersion30AreValidatedOthersOnlyChecked) {
  // A null file type is allowed and gives the user's XML processor. The same object then validates
  // all the scripts below.
  Ref<IyXMLProcessor> P = CyProcessorSelector::GetXMLProcessor_SPECIFIED_BY_USER_(nullptr);
  Ref<IyXProcProcessor> X = CyProcessorSelector::GetXProcProcessor();
  EXPECT_EQ(u"XProc Processor", X->getProcessorInfo()->getNameWithVersion());
  const std::string Valid =
      "<p:declare-step xmlns:p='http://www.w3.org/ns/xproc' version='3.0'>"
      "<p:input port='source'/><p:output port='result'/><p:identity/></p:declare-step>";
  // The schema checks the attributes of every step; content is loose.
  const std::string Invalid =
      "<p:declare-step xmlns:p='http://www.w3.org/ns/xproc' version='3.0'><p:input port='source' bogus='1'/>"
      "</p:declare-step>";
  // Carries the same bogus attribute as Invalid and differs in the version, so its passing shows
  // that 3.1 is not held against the schema.
  const std::string Other =
      "<p:declare-step xmlns:p='http://www.w3.org/ns/xproc' version='3.1'><p:input port='source' bogus='1'/>"
      "</p:declare-step>";
  Ref<IyXMLErrs> E;
  Ref<IyXMLInputData> V = Input("v.xpl", Valid);
  EXPECT_TRUE(X->CanValidate(V->getFiletype()));
  EXPECT_TRUE(P->Validate(V, E)) << Reasons(E);
  EXPECT_FALSE(P->Validate(Input("i.xpl", Invalid), E));
  ASSERT_TRUE(E);
  EXPECT_NE(std::string::npos, Reasons(E).find("bogus")) << Reasons(E);
  // The first 40 characters end inside the namespace value of the start tag, so the text breaks
  // off in an open attribute.
  EXPECT_FALSE(P->Validate(Input("w.xpl", Valid.substr(0, 40)), E)) << "not well-formed";
  EXPECT_TRUE(P->Validate(Input("o.xpl", Other), E)) << Reasons(E);
  EXPECT_FALSE(X->CanValidate(Kind("p.xml", "<a/>")));
}

}  // namespace
