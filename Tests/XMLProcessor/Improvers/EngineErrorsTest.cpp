// Real errors of the XML engine end on their token: broken documents, DTD
// validity and XML Schema validity, each error named by the table's key and
// placed by the table against the same text loaded as the editor holds it,
// in files with LF and with CR LF line ends.
#include <map>

#include "ImproverSupport.h"
#include "XMLProcessor/MS6Processors_y.h"

namespace {

class EngineErrorsTest : public ::testing::TestWithParam<const char*> {
 protected:
  // The improved errors of one run, "key span" each, in order.
  std::vector<std::string> Improved(const TyErrDocument& D, const Ref<IyXMLErrs>& Errs) {
    std::vector<std::string> R;
    if (!Errs) return R;
    for (Integer I = 0; I < Errs->getCount(); ++I) {
      Ref<IyXMLErr> E = XMLErrImproversInstance()->Improve(D.Filetype, D.TextItems, Errs->getXMLErr(I));
      R.push_back(CharToUTF8Lenient(E->getReasonID()) + " " + SpanOf(E));
    }
    return R;
  }
  // The span of the first improved error of each key.
  std::map<std::string, std::string> ImprovedByKey(const TyErrDocument& D, const Ref<IyXMLErrs>& Errs) {
    std::map<std::string, std::string> ByKey;
    for (const std::string& E : Improved(D, Errs)) ByKey.emplace(E.substr(0, E.find(' ')), E.substr(E.find(' ') + 1));
    return ByKey;
  }
  Ref<IyXMLInputData> Input(const TyErrDocument& D) { return New<CyXMLInputDataFromURL>(D.URL); }
  TyTempFolder Dir;
};

TEST_P(EngineErrorsTest, BrokenDocuments) {
  Ref<CyMS6XMLProcessor> P = New<CyMS6XMLProcessor>();
  Ref<IyXMLErrs> Errs;
  // "  <a></b>": the end tag's name.
  TyErrDocument Mismatch = LoadErrDocument(Dir, "m.xml", "<r>\n  <a></b>\n</r>\n", GetParam());
  EXPECT_FALSE(P->CheckXMLDocument(Input(Mismatch), Errs));
  ASSERT_FALSE(Improved(Mismatch, Errs).empty());
  EXPECT_EQ(Improved(Mismatch, Errs)[0], "ETagRequired 2.8-2.9");
  // "  <a>x &ent; y</a>": the reference through its semicolon.
  TyErrDocument Entity = LoadErrDocument(Dir, "e.xml", "<r>\n  <a>x &ent; y</a>\n</r>\n", GetParam());
  EXPECT_FALSE(P->CheckXMLDocument(Input(Entity), Errs));
  ASSERT_FALSE(Improved(Entity, Errs).empty());
  EXPECT_EQ(Improved(Entity, Errs)[0], "EntityNotDeclared 2.8-2.13");
  // An attribute given twice: the element's name.
  TyErrDocument Twice = LoadErrDocument(Dir, "t.xml", "<r>\n  <abc x='1' x='2'/>\n</r>\n", GetParam());
  EXPECT_FALSE(P->CheckXMLDocument(Input(Twice), Errs));
  ASSERT_FALSE(Improved(Twice, Errs).empty());
  EXPECT_EQ(Improved(Twice, Errs)[0], "AttributeNotUnique 2.4-2.7");
}

TEST_P(EngineErrorsTest, DTDValidity) {
  Ref<CyMS6XMLProcessor> P = New<CyMS6XMLProcessor>();
  Ref<IyXMLErrs> Errs;
  TyErrDocument D = LoadErrDocument(Dir, "d.xml",
                                    "<!DOCTYPE r [\n"
                                    "<!ELEMENT r (a)>\n"
                                    "<!ELEMENT a EMPTY>\n"
                                    "]>\n"
                                    "<r>\n"
                                    "  <a  q=\"1\"/>\n"
                                    "  <bb/>\n"
                                    "</r>\n",
                                    GetParam());
  EXPECT_FALSE(P->ValidateXMLDocumentAgainstDTD(Input(D), Errs));
  std::map<std::string, std::string> ByKey = ImprovedByKey(D, Errs);
  // The undeclared attribute's name, the undeclared element's name, the
  // element whose content is wrong.
  EXPECT_EQ(ByKey["MSG_ATTRIBUTE_NOT_DECLARED"], "6.7-6.8");
  EXPECT_EQ(ByKey["MSG_ELEMENT_NOT_DECLARED"], "7.4-7.6");
  EXPECT_EQ(ByKey["MSG_CONTENT_INVALID"], "5.2-5.3");
}

TEST_P(EngineErrorsTest, XMLSchemaValidity) {
  Ref<CyMS6XMLProcessor> P = New<CyMS6XMLProcessor>();
  Ref<IyXMLErrs> Errs;
  TyErrDocument XSD = LoadErrDocument(Dir, "n.xsd",
                                      "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' targetNamespace='urn:n' "
                                      "elementFormDefault='qualified'>\n"
                                      "  <xs:element name='r'><xs:complexType><xs:sequence>\n"
                                      "    <xs:element name='a' type='xs:int' maxOccurs='9'/>\n"
                                      "  </xs:sequence><xs:attribute name='n' type='xs:int'/></xs:complexType>\n"
                                      "  </xs:element>\n"
                                      "</xs:schema>\n");
  Ref<CyXMLSchemas> Schemas = New<CyXMLSchemas>();
  Schemas->setSchemaURLByNamespaceURI(u"urn:n", XSD.URL->getToStr());
  TyErrDocument D = LoadErrDocument(Dir, "s.xml",
                                    "<r xmlns='urn:n' n='x'>\n"
                                    "  <a>12</a>\n"
                                    "  <a>y</a>\n"
                                    "  <zz/>\n"
                                    "</r>\n",
                                    GetParam());
  EXPECT_FALSE(P->ValidateXMLDocumentAgainstXMLSchemas(Input(D), Schemas, u"", Errs));
  std::map<std::string, std::string> ByKey = ImprovedByKey(D, Errs);
  // The attribute's value, the element's content, the unexpected element.
  EXPECT_EQ(ByKey["cvc-attribute.3"], "1.21-1.22");
  EXPECT_EQ(ByKey["cvc-type.3.1.3"], "3.6-3.7");
  EXPECT_EQ(ByKey["cvc-complex-type.2.4.a"], "4.4-4.6");
}

INSTANTIATE_TEST_SUITE_P(LineEnds, EngineErrorsTest, ::testing::Values("\n", "\r\n"));

}  // namespace
