// The list views bound to the settings model: columns from the schema (and
// VisibleColumns), rows following their node, a label edit written into
// column 0 of the current row, the first resize sharing the width, the info
// tip, check marks written into column 1, and the registration by name.
#include <gtest/gtest.h>

#include "Controls/ClassRegistry_y.h"
#include "Controls/Form_y.h"
#include "Settings/Settings_y.h"
#include "Support/TempFolder.h"
#include "XMLViews/Dialogs/ListViews_y.h"
#include "XMLViews/Dialogs/Views_y.h"

namespace {

class DialogListViews : public ::testing::Test {
 protected:
  template <typename T>
  T* NewListView(TyModel* Model, StringView XPath) {
    auto* V = new T(&Form);
    V->Construct();
    V->SetParent(&Form);
    V->SetBounds(8, 8, 300, 200);
    V->setXPath(XPath);
    V->setModel(Model);
    return V;
  }
  TyTempFolder Config;
  TyScopedEnv ConfigEnv{"XDG_CONFIG_HOME", Config.String()};
  TyForm Form{nullptr};
  TyModelD Snippets, Catalogs;
  void SetUp() override {
    Snippets.setXPath(u"VX:snippets");
    Snippets.setFileName(u"Snippets.xml");
    Catalogs.setXPath(u"VX:xml_catalogs");
    Catalogs.setFileName(u"XMLCatalogs.xml");
    Form.SetBounds(40, 40, 400, 300);
    Form.Show();
  }
  void TearDown() override {
    GetSettings()->Open(u"Snippets.xml", true);
    GetSettings()->Open(u"XMLCatalogs.xml", true);
  }
};

TEST_F(DialogListViews, AListShowsTheSchemasColumnsAndFollowsItsRows) {
  auto* V = NewListView<TyListView>(&Snippets, u".");
  V->OnGetColumnCaption = [](TyListView*, IyListColumn* Column, String& Caption) {
    Caption = std::vector<String>{u"Name", u"Shortcut", u"Text"}.at(static_cast<size_t>(Column->getIndex()));
  };
  const Ref<IyStringList> Rows = V->getAsMV()->getAsList();
  Rows->InsertAtEnd({u"para", u"Ctrl+P", u"<p/>"});
  Rows->InsertAtEnd({u"div", u"", u"<div/>"});
  V->getAsMV()->Update(true);
  TListViewW* L = V->getListViewW();
  EXPECT_EQ(L->getColumnCount(), 3) << "the row element's three particles";
  EXPECT_EQ(L->getColumns(1)->getCaptionW(), u"Shortcut");
  ASSERT_EQ(V->getItemsCount(), 2);
  EXPECT_EQ(L->getItem(0)->getCaptionW(2), u"<p/>");
  EXPECT_EQ(L->getItem(1)->getCaptionW(0), u"div");
  // Fewer rows: the list follows.
  Rows->Remove(0);
  V->getAsMV()->Update(false);
  ASSERT_EQ(V->getItemsCount(), 1);
  EXPECT_EQ(L->getItem(0)->getCaptionW(0), u"div");
  // VisibleColumns limits the columns; the info tip names each visible one.
  Rows->InsertAtEnd({u"span", u"Alt+S", u"<span/>"});
  V->setVisibleColumns(2);
  EXPECT_EQ(L->getColumnCount(), 2);
  String Tip;
  V->InfoTipEvent(L, L->getItem(1).get(), Tip);
  EXPECT_EQ(Tip, u"Name: span\r\nShortcut: Alt+S");
  V->setVisibleColumns(-1);
  Tip = u"x";
  V->InfoTipEvent(L, L->getItem(1).get(), Tip);
  EXPECT_TRUE(Tip.empty()) << "no limit, no tip";
  EXPECT_EQ(L->getColumnCount(), 3);
  // A caption edited in place goes into column 0 of the current row only.
  L->setItemIndex(1);
  bool Allow = true;
  V->EditedEvent(L, L->getItem(1).get(), u"spanned", Allow);
  EXPECT_EQ(Rows->getValueByIndex(1, 0), u"spanned");
  EXPECT_EQ(Rows->getValueByIndex(1, 1), u"Alt+S");
  // A node whose rows hold no fields (text only) shows nothing.
  auto* Bad = NewListView<TyListView>(&Snippets, u"VX:snippet[1]/VX:name");
  EXPECT_EQ(Bad->getItemsCount(), 0);
}

TEST_F(DialogListViews, TheFirstResizeSharesTheWidthAndSelectingMovesTheRow) {
  auto* V = NewListView<TyListView>(&Snippets, u".");
  const Ref<IyStringList> Rows = V->getAsMV()->getAsList();
  Rows->InsertAtEnd({u"a", u"", u"1"});
  Rows->InsertAtEnd({u"b", u"", u"2"});
  V->getAsMV()->Update(true);
  TListViewW* L = V->getListViewW();
  EXPECT_FALSE(V->getWaitingForResizeEvent()) << "the first resize came with the window";
  // A second view resized after it has its columns.
  auto* W = new TyListView(&Form);
  W->Construct();
  W->SetParent(&Form);
  W->setXPath(u".");
  W->setModel(&Snippets);
  ASSERT_EQ(W->getListViewW()->getColumnCount(), 3);
  ASSERT_TRUE(W->getWaitingForResizeEvent());
  W->SetBounds(8, 8, 300, 200);
  EXPECT_FALSE(W->getWaitingForResizeEvent());
  const Integer Third = W->getListViewW()->getListViewExtra()->ClientRect().Right / 3;
  EXPECT_EQ(W->getListViewW()->getColumns(0)->getWidth(), Third);
  EXPECT_EQ(W->getListViewW()->getColumns(1)->getWidth(), Third);
  // Selecting a row moves the row model's views along.
  TyModelV Row;
  Row.setView(V);
  auto* Text = new TyEditView(&Form);
  Text->Construct();
  Text->SetParent(&Form);
  Text->setXPath(u"VX:text");
  Text->setModel(&Row);
  L->setItemIndex(1);
  EXPECT_EQ(Text->getCurrentText(), u"2");
  L->setItemIndex(0);
  EXPECT_EQ(Text->getCurrentText(), u"1");
}

TEST_F(DialogListViews, ACheckListWritesItsMarks) {
  auto* V = NewListView<TyCheckListView>(&Catalogs, u"VX:xml_catalogs");
  const Ref<IyStringList> Rows = V->getAsMV()->getAsList();
  Rows->InsertAtEnd({u"file:///a.xml", u"true"});
  Rows->InsertAtEnd({u"file:///b.xml", u"false"});
  V->getAsMV()->Update(true);
  TListViewW* L = V->getListViewW();
  ASSERT_EQ(V->getItemsCount(), 2);
  EXPECT_EQ(L->getColumnCount(), 1);
  EXPECT_EQ(V->getItems(1), u"file:///b.xml");
  EXPECT_TRUE(L->getItem(0)->getChecked());
  EXPECT_FALSE(L->getItem(1)->getChecked());
  EXPECT_EQ(Rows->getValueByIndex(0, 1), u"true") << "showing writes nothing";
  L->getItem(1)->setChecked(true);
  EXPECT_EQ(Rows->getValueByIndex(1, 1), u"true");
  L->getItem(0)->setChecked(false);
  EXPECT_EQ(Rows->getValueByIndex(0, 1), u"false");
}

TEST_F(DialogListViews, TheClassesAreMadeByName) {
  for (const char16_t* Name : {u"TyListView", u"TyCheckListView", u"TySnippetsInspector"}) {
    const TyClassInfo* I = FindClass(Name);
    ASSERT_NE(I, nullptr);
    auto* C = static_cast<TWinControl*>(I->Create(&Form));
    ASSERT_NE(C, nullptr);
    EXPECT_TRUE(I->IsInstance(C));
    EXPECT_NE(dynamic_cast<TyView*>(C), nullptr);
  }
  EXPECT_TRUE(FindClass(u"TySnippetsInspector")->Base == FindClass(u"TyListView"));
}

}  // namespace
