// The smart outline on the offscreen screen: categories in table order,
// definitions sorted by label (ordinal), labels of templates, the
// vocabularies by namespace, and selection of the enclosing definition.
#include <gtest/gtest.h>

#include "Collections/Fast/FastList_y.h"
#include "Controls/Form_y.h"
#include "System/Utf_y.h"
#include "XML/MSXML6_y.h"
#include "XMLViews/XMLSmartOutline_y.h"

namespace {

// A text that does not parse is reported as a failed expectation, but the document is still
// returned and the test runs on.
Ref<IXMLDOMDocument2> SmartXML(StringView XML) {
  Ref<IXMLDOMDocument2> D = XMLEngine()->CreateDocument(false);
  D->Set_async(false);
  EXPECT_TRUE(D->loadXML(XML));
  return D;
}

constexpr StringView SmartXSD = u"http://www.w3.org/2001/XMLSchema";

// The tests compare the whole outline as one string from Rows, so a missing, extra or misplaced
// row shows up in a single comparison.
class XMLSmartOutline : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(10, 10, 400, 300);
    View = new TyXMLSmartOutline(&Form);
    View->Construct();
    View->SetParent(&Form);
    View->SetBounds(0, 0, 400, 300);
    Form.Show();
  }
  // Category rows with their definitions: "cat(a,b) cat2(c)".
  std::string Rows() {
    TVirtualStringTreeEx* T = View->getTreeView();
    std::string S;
    // With nullptr the walk starts at the top level, where the categories are. The inner loop
    // takes one level below them, the definitions, and goes no deeper.
    for (PVirtualNode C = T->GetFirstChild(nullptr); C; C = T->GetNextSibling(C)) {
      if (!S.empty()) S += " ";
      S += CharToUTF8Lenient(View->ItemOf(C)->getName()) + "(";
      bool First = true;
      for (PVirtualNode D = T->GetFirstChild(C); D; D = T->GetNextSibling(D)) {
        // Labels are taken as they are, trailing blanks included. Each part of a label is followed
        // by two blanks, which is why the expected strings read "Z  " and not "Z".
        S += (First ? "" : ",") + CharToUTF8Lenient(View->ItemOf(D)->getName());
        First = false;
      }
      S += ")";
    }
    return S;
  }
  TyForm Form{nullptr};
  TyXMLSmartOutline* View = nullptr;
};

TEST_F(XMLSmartOutline, CategoriesInTableOrderDefinitionsSorted) {
  View->Open(SmartXML(String(u"<xs:schema xmlns:xs='") + String(SmartXSD) +
                      u"'><xs:element name='e'/><xs:complexType name='b'/><xs:complexType name='a'/>"
                      u"<xs:complexType name='Z'/><xs:simpleType/></xs:schema>"));
  // complexType before element (the table's order, not the document's);
  // "Z" before "a" (ordinal); a definition without a name is "...".
  EXPECT_EQ(Rows(), "complexType(Z  ,a  ,b  ) element(e  ) simpleType(...)");
  // The first category is open right after Open; nothing in the test expands it.
  EXPECT_TRUE(View->getTreeView()->Expanded(View->getTreeView()->GetFirstChild(nullptr)));
}

TEST_F(XMLSmartOutline, TemplateLabelsAndVocabularies) {
  // The match pattern is written with blanks and a line break on purpose: the label shows it as
  // "a|b", without them. The key has match and use attributes too, but only its name gets into the
  // label.
  View->Open(
      SmartXML(u"<xsl:stylesheet xmlns:xsl='http://www.w3.org/1999/XSL/Transform' version='1.0'>"
               u"<xsl:template name='t' match='a | \n b'/><xsl:key name='k' match='x' use='y'/>"
               u"</xsl:stylesheet>"));
  EXPECT_EQ(Rows(), "key(k  ) template(t  a|b  )");

  View->Open(
      SmartXML(u"<xsl:transform xmlns:xsl='http://www.w3.org/1999/XSL/Transform' version='1.0'>"
               u"<xsl:template name='t'/></xsl:transform>"));
  EXPECT_EQ(Rows(), "") << "only a stylesheet element is searched";

  // The define sits inside a div, not directly below the grammar element. The start element gets
  // no row.
  View->Open(
      SmartXML(u"<grammar xmlns='http://relaxng.org/ns/structure/1.0'><start><ref name='r'/></start>"
               u"<div><define name='r'><element name='x'><empty/></element></define></div></grammar>"));
  EXPECT_EQ(Rows(), "define(r  )") << "a define nested anywhere is listed";

  // The local names are those of a schema, but the namespace is a different one. The vocabulary is
  // chosen by namespace, so no category appears.
  View->Open(SmartXML(u"<schema xmlns='urn:other'><complexType name='a'/></schema>"));
  EXPECT_EQ(Rows(), "");
  EXPECT_EQ(View->getCategoryCount(), 0);
}

TEST_F(XMLSmartOutline, SelectsTheEnclosingDefinition) {
  View->Open(SmartXML(String(u"<xs:schema xmlns:xs='") + String(SmartXSD) +
                      u"'><xs:complexType name='b'><xs:sequence><xs:element name='in'/></xs:sequence>"
                      u"</xs:complexType><xs:complexType name='a'/><xs:annotation/></xs:schema>"));
  // Builds an address from child indexes that count from 1, beginning at the document: {1, 3} is
  // the third child of the document element.
  auto Address = [](std::initializer_list<Integer> Indexes) {
    const Ref<IyFastIntegerList> L = New<CyFastIntegerList>();
    for (Integer I : Indexes) L->InsertAtEnd(I);
    return Ref<IyXMLAddress>(New<CyXMLAddress>(L, true, false, false));
  };
  // The steps are the schema, complexType b, its sequence and the element "in". That element has
  // no row of its own, so the selection lands on b, the definition around it.
  View->SelectNodeByXMLAddressWithoutText(Address({1, 1, 1, 1}));  // the element inside b
  // An assertion and not an expectation, because the next statement goes through the selected
  // node.
  ASSERT_TRUE(View->getSelectedXMLDOMNode());
  EXPECT_EQ(DOMVariantToStr(View->getSelectedXMLDOMNode()->Get_attributes()->getNamedItem(u"name")->Get_nodeValue()),
            u"b");
  // Only the beginning is compared, so the test does not fix how the path goes on after the
  // element name.
  EXPECT_TRUE(View->getXPathOfSelectedXMLDOMNode(u"").starts_with(u"/xs:schema/xs:complexType"));
  View->SelectNodeByXMLAddressWithoutText(Address({1, 3}));  // the annotation: outside every definition
  // The earlier selection of b is dropped, not kept, when the address leads to no definition.
  EXPECT_FALSE(View->getSelectedXMLDOMNode());
  const Ref<IyFastIntegerList> None = View->getXMLAddressWithTextOfSelectedXMLDOMNode()->getAddress();
  // Without a selection the address is not an empty list: it holds the single index 0, which no
  // child has, as they count from 1.
  ASSERT_EQ(None->getCount(), 1);
  EXPECT_EQ(None->getValues(0), 0);
}

}  // namespace
