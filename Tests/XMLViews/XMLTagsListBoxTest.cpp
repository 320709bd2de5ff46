// The tags list over a grammar in its XML form: names and empty tags with
// the mandatory attributes only, no blank before ">" without them, the
// column captions, nil and element-less grammars, and the drag text of the
// selected row (none without a selection).
#include <gtest/gtest.h>

#include "Controls/ClipData_y.h"
#include "Controls/Form_y.h"
#include "XML/MSXML6_y.h"
#include "XMLViews/XMLTagsListBox_y.h"

namespace {

// Hands back the root element and not the document, since the list opens a grammar by its node.
Ref<IXMLDOMNode> TagsGrammar(StringView XML) {
  const Ref<IXMLDOMDocument2> D = XMLEngine()->CreateDocument(false);
  EXPECT_TRUE(D->loadXML(XML));
  return D->Get_documentElement();
}

class XMLTagsList : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(10, 10, 300, 200);
    List = new TxXMLTagsListBox(&Form);
    List->SetParent(&Form);
    List->SetBounds(0, 0, 300, 200);
    Form.Show();
  }
  // Pairs column 0, the name, with column 1, the empty tag, in the order of the list.
  std::vector<std::pair<String, String>> Rows() {
    std::vector<std::pair<String, String>> R;
    for (Integer I = 0; I < List->getItemCount(); ++I) R.emplace_back(List->getItemText(I, 0), List->getItemText(I, 1));
    return R;
  }
  String DragText() {
    const Ref<IyClipData> Data = New<CyClipData>();
    // The clip data starts with a text in it, so an empty result proves that the list cleared the
    // text and did not merely add nothing.
    Data->AddText(u"stale");
    // The two zeros are the same in each call, while the result follows the selected index: the
    // row comes from the selection.
    List->CollectOLEActiveDragDropClipData(0, 0, Data.get());
    return Data->getText();
  }
  TyForm Form{nullptr};
  TxXMLTagsListBox* List = nullptr;
};

TEST_F(XMLTagsList, ShowsEachElementWithItsMandatoryAttributes) {
  // The three elements are the three cases: a mixes mandatory and optional attributes and drops z,
  // b has no type at all, and c has an attribute without a use, which does not count as mandatory.
  List->Open(
      TagsGrammar(uR"(<syntax><elements>
            <element name="a"><complexType><attributes>
              <attribute name="x" use="mandatory"/><attribute name="z" use="optional"/>
              <attribute name="y" use="mandatory"/></attributes></complexType></element>
            <element name="b"/>
            <element name="c"><complexType><attributes><attribute name="q"/></attributes></complexType></element>
          </elements></syntax>)"));
  EXPECT_EQ(List->DoGetColumnCount(), 2);
  EXPECT_EQ(List->DoGetColumnCaption(0), u"Name");
  EXPECT_EQ(List->DoGetColumnCaption(1), u"Text");
  EXPECT_EQ(List->DoGetColumnWidth(1), 100);
  EXPECT_EQ(Rows(), (std::vector<std::pair<String, String>>{
                        {u"a", u"<a x=\"\" y=\"\"></a>"}, {u"b", u"<b></b>"}, {u"c", u"<c></c>"}}));
}

TEST_F(XMLTagsList, NilOrAGrammarWithoutElementsShowsNothing) {
  List->Open(TagsGrammar(u"<syntax><elements><element name=\"a\"/></elements></syntax>"));
  // The list must really hold a row that can be selected, or the checks for an empty list and
  // index -1 below would prove nothing.
  ASSERT_EQ(List->getItemCount(), 1);
  List->setSelectedIndex(0);
  // This grammar has a root but no elements node, so it empties the list and resets the selection
  // just like a nil one.
  List->Open(TagsGrammar(u"<syntax><types/></syntax>"));
  EXPECT_EQ(List->getItemCount(), 0);
  EXPECT_EQ(List->getSelectedIndex(), -1);
  // The list is empty already, so what this call adds is the check that the former grammar is let
  // go.
  List->Open(nullptr);
  EXPECT_EQ(List->getItemCount(), 0);
  EXPECT_EQ(List->getSyntax(), nullptr);
}

TEST_F(XMLTagsList, ADragCarriesTheSelectedTagOnly) {
  List->Open(
      TagsGrammar(uR"(<syntax><elements><element name="a"/><element name="b"><complexType><attributes>
            <attribute name="k" use="mandatory"/></attributes></complexType></element></elements></syntax>)"));
  // Clears the selection explicitly, so the test does not depend on what Open selects.
  List->setSelectedIndex(-1);
  EXPECT_EQ(DragText(), u"") << "nothing selected, nothing dragged";
  List->setSelectedIndex(1);
  EXPECT_EQ(DragText(), u"<b k=\"\"></b>");
}

}  // namespace
