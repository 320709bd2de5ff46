// The validator with the Java processors: an XML Schema named by the root
// element goes to Xerces (the shipped XML Schema choice), Relax NG in both
// syntaxes to Jing, Schematron schemas to the Schematron processor; each
// failing grammar is one list with its label, and a valid document adds
// none.
#include <gtest/gtest.h>

#include <fstream>

#include "Support/TempFolder.h"
#include "Sync/XMLValidator_y.h"
#include "System/Utf_y.h"
#include "XMLProcessor/Redirector_y.h"

namespace {

// Runs documents through the validator and compares the error lists it returns with the expected
// ones. Each test first writes its grammars and samples with Write, which gives back a file
// address. Validate then writes the sample, opens it through the redirector and flattens the
// resulting cluster into one description per list, plus the first reason of each list on request.
// The last test skips that helper and hands ValidateAgainstSchema the addresses of a document and
// a schema. Grammars must be written before the documents that name them are validated, since they
// are named by relative file names in the same folder.
class XMLValidatorJava : public ::testing::Test {
 protected:
  String Write(const std::string& Name, const std::string& Text) {
    const auto Path = Dir / Name;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything opens the address.
    std::ofstream(Path, std::ios::binary) << Text;
    const String URL = UTF8ToCharStrict("file://" + Path.string());
    // The redirector is shared, so an entry left for this address is dropped; a name written again
    // is then read with its new text.
    RedirectorInstance()->RemoveFromCache(New<CyURL>(URL));
    return URL;
  }
  // The lists' descriptions, and the first error's reason of each.
  std::vector<String> Validate(const std::string& Name, const std::string& Text, bool& Valid,
                               std::vector<String>* Reasons = nullptr) {
    Ref<IyXMLErrCluster> C = New<CyXMLErrCluster>();
    Valid = Validator->Validate(RedirectorInstance()->OpenAsXMLInputData(New<CyURL>(Write(Name, Text))), C);
    std::vector<String> D;
    for (Integer I = 0; I < C->getCount(); ++I) {
      D.push_back(C->getXMLErrs(I)->getDescription());
      // A list without errors adds a description but no reason, so the two vectors match index by
      // index only when each list holds an error.
      if (Reasons && C->getXMLErrs(I)->getCount() > 0) Reasons->push_back(C->getXMLErrs(I)->getXMLErr(0)->getReason());
    }
    return D;
  }
  TyTempFolder Dir;
  Ref<IyXMLValidator> Validator = New<CyXMLValidator>();
};

TEST_F(XMLValidatorJava, EachJavaGrammarIsOnePassWithItsLabel) {
  Write("v.xsd",
        "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:element name='r'><xs:complexType>"
        "<xs:attribute name='n' type='xs:integer'/></xs:complexType></xs:element></xs:schema>");
  Write("g.rng",
        "<element name='r' xmlns='http://relaxng.org/ns/structure/1.0' "
        "datatypeLibrary='http://www.w3.org/2001/XMLSchema-datatypes'>"
        "<optional><attribute name='n'><data type='integer'/></attribute></optional></element>");
  Write("g.rnc", "element r { attribute n { xsd:integer }? }\n");
  // The href is relative and resolves beside the document, where Write also put the grammar.
  const std::string RNG = "<?xml-model href='g.rng' schematypens='http://relaxng.org/ns/structure/1.0'?>\n";
  const std::string RNC = "<?xml-model href='g.rnc' type='application/relax-ng-compact-syntax'?>\n";
  // The start tag is left open on purpose: each case appends its own n attribute and the closing
  // "/>".
  const std::string Located =
      "<r xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' xsi:noNamespaceSchemaLocation='v.xsd' ";
  struct TyCase {
    const char* Name;
    std::string Text;
    std::vector<String> Lists;
  } Cases[] = {
      {"x-valid.xml", Located + "n='1'/>", {}},
      {"x-invalid.xml", Located + "n='abc'/>", {u"x-invalid.xml x v.xsd"}},
      {"g-valid.xml", RNG + "<r n='1'/>", {}},
      {"g-invalid.xml", RNG + "<r n='abc'/>", {u"g-invalid.xml x g.rng"}},
      {"c-invalid.xml", RNC + "<r n='abc'/>", {u"c-invalid.xml x g.rnc"}},
      // Both syntaxes named: a list for each, compact first.
      {"both.xml", RNG + RNC + "<r n='abc'/>", {u"both.xml x g.rnc", u"both.xml x g.rng"}},
  };
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    bool Valid = false;
    std::vector<String> Reasons;
    // The value 'abc' is no integer, so each grammar that is named must give one list; the
    // comparison checks labels, number and order together.
    EXPECT_EQ(Validate(C.Name, C.Text, Valid, &Reasons), C.Lists);
    EXPECT_EQ(Valid, C.Lists.empty());
    // Each list is the grammar's own complaint about the value (Xerces
    // names the value, Jing the attribute).
    for (const String& R : Reasons)
      EXPECT_TRUE(R.find(u"'abc'") != String::npos || R.find(u"attribute \"n\"") != String::npos)
          << CharToUTF8Lenient(R);
  }
}

TEST_F(XMLValidatorJava, SchematronSchemasAreOnePass) {
  // Leaves schema, pattern and rule open; each of the two schemas adds its own assert and the
  // closing tags.
  const std::string Sch = "<schema xmlns='http://purl.oclc.org/dsdl/schematron'><pattern><rule context='r'>";
  Write("a.sch", Sch + "<assert test='@n'>r needs n.</assert></rule></pattern></schema>");
  Write("b.sch", Sch + "<assert test='@m'>r needs m.</assert></rule></pattern></schema>");
  const std::string Models =
      "<?xml-model href='a.sch' schematypens='http://purl.oclc.org/dsdl/schematron'?>\n"
      "<?xml-model href='b.sch' schematypens='http://purl.oclc.org/dsdl/schematron'?>\n";
  // Starts as true so that the check for false below proves that Validate wrote the result.
  bool Valid = true;
  std::vector<String> Reasons;
  EXPECT_EQ(Validate("s.xml", Models + "<r/>", Valid, &Reasons), std::vector<String>{u"s.xml x schematrons"});
  EXPECT_FALSE(Valid);
  // The document breaks both schemas, yet one reason is expected: the helper takes one per list,
  // and both schemas share a single list.
  ASSERT_EQ(Reasons.size(), 1u);
  EXPECT_NE(Reasons[0].find(u"needs"), String::npos) << CharToUTF8Lenient(Reasons[0]);
  // With both attributes present both asserts hold. Valid is still false from the first document,
  // so the next check shows that it was set again.
  EXPECT_TRUE(Validate("t.xml", Models + "<r n='1' m='2'/>", Valid).empty());
  EXPECT_TRUE(Valid);
}

TEST_F(XMLValidatorJava, ValidateAgainstARelaxNGSchema) {
  // The documents in this test name no grammar; the schema reaches the validator only as the
  // address passed in.
  const String Schema = Write("g.rng",
                              "<element name='r' xmlns='http://relaxng.org/ns/structure/1.0'>"
                              "<attribute name='n'><text/></attribute></element>");
  Ref<IyXMLErrs> Errs;
  EXPECT_TRUE(Validator->ValidateAgainstSchema(New<CyURL>(Write("ok.xml", "<r n='1'/>")), New<CyURL>(Schema), Errs));
  // Cleared so that the list checked below can only come from the second call.
  Errs = nullptr;
  EXPECT_FALSE(Validator->ValidateAgainstSchema(New<CyURL>(Write("no.xml", "<r/>")), New<CyURL>(Schema), Errs));
  ASSERT_TRUE(Errs);
  EXPECT_GT(Errs->getCount(), 0);
}

}  // namespace
