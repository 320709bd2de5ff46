// The entities inspector over a loaded grammar: the predefined and declared
// entities in ordinal order (a declaration replaces a predefined value),
// their colours, the focused entity kept across Open, nil and Close.
#include <gtest/gtest.h>

#include "Coloring/ColorCategories_y.h"
#include "Controls/Form_y.h"
#include "Controls/Widgets/VirtualStringTreeEx_y.h"
#include "InspectorSupport.h"
#include "XMLViews/XMLEntitiesInspector_y.h"

namespace {

class XMLEntitiesInspector : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(10, 10, 300, 300);
    Inspector = new TyXMLEntitiesInspector(&Form);
    Inspector->Construct();
    Inspector->SetParent(&Form);
    Inspector->SetBounds(0, 0, 300, 300);
    Form.Show();
  }
  std::vector<std::string> Rows() {
    std::vector<std::string> R;
    TVirtualStringTree* T = Inspector->getTreeView();
    for (PVirtualNode N = T->GetFirst(); N; N = T->GetNext(N))
      R.push_back(CharToUTF8Lenient(T->getText(N, 0)) + "=" + CharToUTF8Lenient(T->getText(N, 1)));
    return R;
  }
  TyForm Form{nullptr};
  TyXMLEntitiesInspector* Inspector = nullptr;
  Ref<IyXMLSyntax> Syntax = CreateXMLSyntaxView(Ref<IxXMLSyntax>(InspectorSyntax(InspectorGrammar())));
};

TEST_F(XMLEntitiesInspector, PredefinedAndDeclaredEntitiesInOrdinalOrder) {
  Inspector->Open(Syntax);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Copy=C", "amp=&", "apos='", "copy=(c)", "gt=>", "lt=&#60;", "quot=\""}));
  ASSERT_EQ(Inspector->getTreeView()->Header().ColumnCount(), 2);
  EXPECT_EQ(Inspector->getTreeView()->Header().Columns(0).Width, 100) << "a third of the width";
  const Ref<IyXMLColoring> XC = GetXMLColoring();
  // lt holds the declared value and keeps the colour of the predefined names.
  EXPECT_EQ(Inspector->RowTextColor(5), XC->getText()->getForegroundColor());
  EXPECT_EQ(Inspector->RowTextColor(3), XC->getEntity()->getForegroundColor());
  EXPECT_FALSE(Inspector->getTreeView()->CanEdit(Inspector->getTreeView()->GetFirst(), 1)) << "read-only";
  EXPECT_EQ(Inspector->getSelectedName(), u"");
}

TEST_F(XMLEntitiesInspector, TheFocusedEntityStaysAcrossOpenAndNilShowsNothing) {
  Inspector->Open(Syntax);
  TVirtualStringTree* T = Inspector->getTreeView();
  PVirtualNode Copy = T->ChildAt(nullptr, 3);
  T->SetFocusedNode(Copy);
  T->SetSelected(Copy, true);
  EXPECT_EQ(Inspector->getSelectedName(), u"copy");
  EXPECT_EQ(Inspector->getSelectedValue(), u"(c)");
  // A grammar without entities: the five predefined ones; copy is gone.
  const Ref<IyXMLSyntax> Plain = CreateXMLSyntaxView(Ref<IxXMLSyntax>(
      InspectorSyntax(u"<syntax version='22.1' namespace='' schemaURL='' systemID=''><attributes/><elements/>"
                      u"<types/><entities/><namespaces/><namespacePrefixes/><schemas/><xslt/></syntax>")));
  Inspector->Open(Plain);
  EXPECT_EQ(Rows().size(), 5u);
  EXPECT_FALSE(T->FocusedNode());
  T->SetFocusedNode(T->ChildAt(nullptr, 3));  // lt
  Inspector->Open(Syntax);
  ASSERT_TRUE(T->FocusedNode());
  EXPECT_EQ(T->FocusedNode()->Index, 5u) << "lt again, at its new place";
  EXPECT_TRUE(T->Selected(T->FocusedNode()));
  Inspector->Open(nullptr);
  EXPECT_TRUE(Rows().empty()) << "no grammar: not even the predefined entities";
  Inspector->Open(Syntax);
  Inspector->Close();
  EXPECT_EQ(T->Header().ColumnCount(), 0);
  Inspector->Font().setHeight(-20);
  Inspector->FontChangedEvent();
  EXPECT_TRUE(Rows().empty()) << "a font change after Close reopens nothing";
}

}  // namespace
