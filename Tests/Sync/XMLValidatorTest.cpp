// The validator over the XML engine: every grammar a document names is a
// pass of its own, each failing pass one list labelled with what was
// validated against what.
#include <gtest/gtest.h>

#include <fstream>

#include "Support/TempFolder.h"
#include "Sync/XMLValidator_y.h"
#include "System/Utf_y.h"
#include "ValidatorSupport.h"
#include "XMLProcessor/Redirector_y.h"

namespace {

const char* const ValueSchema =
    "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>"
    "<xs:element name='r'><xs:complexType><xs:attribute name='n' type='xs:integer'/></xs:complexType></xs:element>"
    "</xs:schema>";
// Accepts only another root element, so that every document here fails it.
const char* const OtherSchema =
    "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:element name='other'/></xs:schema>";

class XMLValidator : public ::testing::Test {
 protected:
  String Write(const std::string& Name, const std::string& Text) { return WriteValidatedFile(Dir, Name, Text); }
  Ref<IyXMLInputData> Input(const String& URL) { return RedirectorInstance()->OpenAsXMLInputData(New<CyURL>(URL)); }
  std::vector<String> Descriptions(const Ref<IyXMLErrCluster>& C) {
    std::vector<String> D;
    for (Integer I = 0; I < C->getCount(); ++I) D.push_back(C->getXMLErrs(I)->getDescription());
    return D;
  }
  TyTempFolder Dir;
  Ref<IyXMLValidator> Validator = New<CyXMLValidator>();
};

TEST_F(XMLValidator, EachGrammarIsOnePassWithItsOwnLabel) {
  Write("v.xsd", ValueSchema);
  Write("o.xsd", OtherSchema);
  Write("r.dtd", "<!ELEMENT r EMPTY><!ATTLIST r n CDATA #IMPLIED>");
  const std::string Model = "<?xml-model href='v.xsd' schematypens='http://www.w3.org/2001/XMLSchema'?>";
  const std::string Other = "<?xml-model href='o.xsd' schematypens='http://www.w3.org/2001/XMLSchema'?>";
  struct TyCase {
    const char* Name;
    std::string Text;
    bool Valid;
    std::vector<String> Lists;
  } Cases[] = {
      {"dtd-valid.xml", "<!DOCTYPE r SYSTEM 'r.dtd'><r n='1'/>", true, {}},
      {"dtd-invalid.xml", "<!DOCTYPE r SYSTEM 'r.dtd'><r m='1'/>", false, {u"dtd-invalid.xml x r.dtd"}},
      {"model-valid.xml", Model + "<r n='1'/>", true, {}},
      {"model-invalid.xml", Model + "<r n='x'/>", false, {u"model-invalid.xml x v.xsd"}},
      // Not well-formed: the schema's pass says so (no check runs before it).
      {"model-broken.xml", Model + "<r n='1'>", false, {u"model-broken.xml x v.xsd"}},
      // Two schemas, both failing: a list for each, each with its own name.
      {"two.xml", Other + Model + "<r n='x'/>", false, {u"two.xml x o.xsd", u"two.xml x v.xsd"}},
      // Without any grammar the check's outcome ("is well-formed.") is the
      // one list; where xml-model names grammars it is dropped (above).
      {"no-grammar.xml", "<r n='1'/>", false, {u"no-grammar.xml"}},
      // By its root element's schema location.
      {"located-invalid.xml",
       "<r xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' xsi:noNamespaceSchemaLocation='v.xsd' n='x'/>",
       false,
       {u"located-invalid.xml x v.xsd"}},
  };
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Ref<IyXMLErrCluster> Cluster = New<CyXMLErrCluster>();
    // A list already there stays and does not count against the document.
    Cluster->Add(New<CyXMLErrs>());
    EXPECT_EQ(Validator->Validate(Input(Write(C.Name, C.Text)), Cluster), C.Valid);
    std::vector<String> Expected{u""};
    Expected.insert(Expected.end(), C.Lists.begin(), C.Lists.end());
    EXPECT_EQ(Descriptions(Cluster), Expected);
    for (Integer I = 1; I < Cluster->getCount(); ++I) EXPECT_GT(Cluster->getXMLErrs(I)->getCount(), 0);
  }
}

TEST_F(XMLValidator, TheInvalidValueIsReportedInTheDocument) {
  Write("v.xsd", ValueSchema);
  const String URL =
      Write("a.xml", "<?xml-model href='v.xsd' schematypens='http://www.w3.org/2001/XMLSchema'?>\n<r\n n='abc'/>");
  Ref<IyXMLErrCluster> Cluster = New<CyXMLErrCluster>();
  ASSERT_FALSE(Validator->Validate(Input(URL), Cluster));
  ASSERT_EQ(Cluster->getCount(), 1);
  Ref<IyXMLErr> E = Cluster->getXMLErrs(0)->getXMLErr(0);
  EXPECT_EQ(E->getSeverity(), errError);
  EXPECT_TRUE(New<CyURL>(URL)->IsSameAsObject(New<CyURL>(E->getLocation()->getURL())));
  EXPECT_NE(E->getReason().find(u"abc"), String::npos) << CharToUTF8Lenient(E->getReason());
}

TEST_F(XMLValidator, SchematronWithoutItsProcessorFailsVisibly) {
  // Without the Java host no Schematron processor runs: the pass fails as
  // one list rather than passing the document unchecked.
  const String URL = Write("s.xml",
                           "<?xml-model href='s.sch' schematypens='http://purl.oclc.org/dsdl/schematron'?>\n"
                           "<?xml-model href='t.sch' schematypens='http://purl.oclc.org/dsdl/schematron'?>\n<r/>");
  Ref<IyXMLErrCluster> Cluster = New<CyXMLErrCluster>();
  EXPECT_FALSE(Validator->Validate(Input(URL), Cluster));
  EXPECT_EQ(Descriptions(Cluster), std::vector<String>{u"s.xml x schematrons"});
  EXPECT_EQ(Cluster->getXMLErrs(0)->getXMLErr(0)->getSeverity(), errFatal);
}

TEST_F(XMLValidator, ValidateAgainstSchemaByTheSchemasKind) {
  const String XSD = Write("v.xsd", ValueSchema);
  const String Good = Write("good.xml", "<r n='1'/>");
  const String Bad = Write("bad.xml", "<r n='x'/>");
  const String Text = Write("notes.txt", "just text");
  const String JSON = Write("s.json", "{\"type\": \"object\"}");
  Ref<IyXMLErrs> Errs;
  EXPECT_TRUE(Validator->ValidateAgainstSchema(New<CyURL>(Good), New<CyURL>(XSD), Errs));
  Errs = nullptr;
  EXPECT_FALSE(Validator->ValidateAgainstSchema(New<CyURL>(Bad), New<CyURL>(XSD), Errs));
  ASSERT_TRUE(Errs);
  EXPECT_GT(Errs->getCount(), 0);
  for (const String& Schema : {Text, JSON}) {
    Errs = nullptr;
    EXPECT_FALSE(Validator->ValidateAgainstSchema(New<CyURL>(Good), New<CyURL>(Schema), Errs));
    ASSERT_TRUE(Errs);
    ASSERT_EQ(Errs->getCount(), 1);
    EXPECT_EQ(Errs->getXMLErr(0)->getReason(), u"Validating against \"" + Schema + u"\" is not supported.");
  }
}

TEST_F(XMLValidator, CanValidateCountsTheNamedGrammars) {
  Write("v.xsd", ValueSchema);
  auto FiletypeOf = [&](const char* Name, const std::string& Text) { return Input(Write(Name, Text))->getFiletype(); };
  EXPECT_FALSE(Validator->CanValidate(FiletypeOf("t.txt", "plain text")));
  EXPECT_TRUE(Validator->CanValidate(FiletypeOf("x.xml", "<r/>")));
  EXPECT_TRUE(Validator->CanValidate(
      FiletypeOf("m.xml", "<?xml-model href='v.xsd' schematypens='http://www.w3.org/2001/XMLSchema'?><r/>")));
  EXPECT_TRUE(Validator->CanCheck(FiletypeOf("c.xml", "<r/>")));
}

}  // namespace
