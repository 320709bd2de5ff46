// "Manage XML Catalogs" against a temporary settings folder (rows added,
// moved and removed write through; Cancel restores the node exactly, OK
// keeps it; drops of files are taken, text is refused) and the schema
// viewer over a DTD's syntax (attributes hidden at first, the tool button
// flips them and stays with a later schema).
#include <gtest/gtest.h>

#include <fstream>

#include "Controls/DragDrop_y.h"
#include "Controls/Widgets/VirtualStringTreeEx_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/SchemaViewer_y.h"
#include "Dialogs/XMLCatalogsDialog_y.h"
#include "Grammars/XMLSyntaxManager_y.h"
#include "Settings/Settings_y.h"
#include "Settings/SettingsTestSupport.h"
#include "System/MainThreadDispatcher_y.h"

namespace {

class XMLCatalogsDialog : public ::testing::Test {
 protected:
  ~XMLCatalogsDialog() override {
    ReleaseDialogs();
    ReleaseSettings();
  }
  static Ref<IXMLDOMNode> Catalogs() {
    return GetSettings()->Open(u"XMLCatalogs.xml", false)->Open(u"/VX:xml_catalogs");
  }
  static std::vector<std::pair<String, String>> RowsOf(TyXMLCatalogsDialog* D) {
    std::vector<std::pair<String, String>> R;
    const Ref<IyStringList> L = D->ListOfXMLCatalogsModel->getAsMV()->getAsList();
    for (Integer I = 0; I < L->getCount0(); ++I) R.emplace_back(L->getValueByIndex(I, 0), L->getValueByIndex(I, 1));
    return R;
  }
  TySettingsFolders Folders;
};

using CatalogRows = std::vector<std::pair<String, String>>;

TEST_F(XMLCatalogsDialog, EditsWriteThroughCancelRestoresAndOKKeeps) {
  TyXMLCatalogsDialog* D = GetXMLCatalogsDialog(nullptr, nullptr, nullptr);
  EXPECT_EQ(D->BorderStyle(), bsSizeable);
  EXPECT_EQ(D->Caption(), u"Manage XML Catalogs");
  // First showing: three catalogs, the last current; OK keeps them.
  PostToMainThread([&] {
    D->DialogActionManagerWUpdate();
    EXPECT_FALSE(D->RemoveAction->Enabled()) << "no current row";
    EXPECT_FALSE(D->MoveUpAction->Enabled());
    EXPECT_FALSE(D->MoveDownAction->Enabled());
    for (StringView L : {u"/c/one.xml", u"$(App.Path.Home)/two.xml", u"https://127.0.0.1/three.xml"}) D->AddLocation(L);
    EXPECT_EQ(D->UserXMLCatalogsListView->getCurrentIndex(), 2);
    EXPECT_TRUE(D->MoveUpAction->Enabled());
    EXPECT_FALSE(D->MoveDownAction->Enabled()) << "the last row";
    D->UserXMLCatalogsListView->setCurrentIndex(0);
    D->DialogActionManagerWUpdate();
    EXPECT_FALSE(D->MoveUpAction->Enabled()) << "the first row";
    EXPECT_TRUE(D->MoveDownAction->Enabled());
    D->OKAction->Execute();
  });
  EXPECT_EQ(D->ShowModal(), mrOk);
  const CatalogRows Three{
      {u"/c/one.xml", u"true"}, {u"$(App.Path.Home)/two.xml", u"true"}, {u"https://127.0.0.1/three.xml", u"true"}};
  EXPECT_EQ(RowsOf(D), Three);
  const String Kept = Catalogs()->Get_xml();
  ASSERT_NE(Kept.find(u"three.xml"), String::npos) << "written to the settings node";

  // Second showing: move, untick, remove, switch off; Cancel restores all.
  PostToMainThread([&] {
    D->UserXMLCatalogsListView->setCurrentIndex(2);
    D->MoveUpActionExecute();
    EXPECT_EQ(D->UserXMLCatalogsListView->getCurrentIndex(), 1);
    EXPECT_EQ(RowsOf(D)[1].first, u"https://127.0.0.1/three.xml");
    D->ListOfXMLCatalogsModel->getAsMV()->getAsList()->setValueByIndex(0, 1, u"false");
    D->UserXMLCatalogsListView->setCurrentIndex(2);
    D->RemoveActionExecute();
    EXPECT_EQ(RowsOf(D).size(), 2u);
    Catalogs()->selectSingleNode(u"VX:enabled")->Set_text(u"false");
    EXPECT_NE(Catalogs()->Get_xml(), Kept) << "the changes are in the node at once";
    D->CancelAction->Execute();
  });
  EXPECT_EQ(D->ShowModal(), mrCancel);
  EXPECT_EQ(RowsOf(D), Three) << "order and flags restored";
  EXPECT_EQ(Catalogs()->selectSingleNode(u"VX:enabled")->Get_text(), u"true");
}

TEST_F(XMLCatalogsDialog, DroppedFilesAreAddedAndTextIsRefused) {
  TyXMLCatalogsDialog* D = GetXMLCatalogsDialog(nullptr, nullptr, nullptr);
  PostToMainThread([&] {
    bool Accept = true;
    const Ref<IyDragDropEvent> Text = New<CyDragOverTextEvent>(daCopy, 1, 1, u"text");
    D->UserXMLCatalogsListViewDragDrop(Text.get(), Accept);
    EXPECT_FALSE(Accept);
    const TyArrayOfString URLs{u"file:///c/a%20b.xml", u"sftp://ann:secret@127.0.0.1/c/d.xml"};
    const Ref<IyDragDropEvent> Over = New<CyDragOverURLsEvent>(daCopy, 1, 1, URLs);
    D->UserXMLCatalogsListViewDragDrop(Over.get(), Accept);
    EXPECT_TRUE(Accept);
    const Ref<IyDragDropEvent> Drop = New<CyDropURLsEvent>(daCopy, 1, 1, URLs);
    D->UserXMLCatalogsListViewDragDrop(Drop.get(), Accept);
    EXPECT_EQ(RowsOf(D), (CatalogRows{{u"/c/a b.xml", u"true"}, {u"sftp://ann@127.0.0.1/c/d.xml", u"true"}}))
        << "file URLs are kept as paths, other URLs without their passwords";
    D->CancelAction->Execute();
  });
  D->ShowModal();
  EXPECT_TRUE(RowsOf(D).empty());
}

class SchemaViewer : public ::testing::Test {
 protected:
  ~SchemaViewer() override {
    ReleaseDialogs();
    ReleaseSettings();
  }
  // The global elements of the DTD Text as the viewer gets them.
  Ref<IyXMLSyntaxItem> Schema(const std::string& Name, const std::string& Text) {
    std::ofstream(Folders / Name) << Text;
    TyXMLSyntaxManagerSchemaType Type = smInvalid;
    const Ref<IxXMLSyntax> Syntax = GetTVX33ToTVX66SyntaxManager()->OpenSchema_smBuildIfNeeded_False(
        PathOrURLToURL(UTF8ToCharStrict((Folders / Name).string())), Type);
    EXPECT_TRUE(Syntax && Syntax->getIsValid()) << Name;
    EXPECT_EQ(Type, smDTD);
    return CreateXMLSyntaxItem(Syntax->getGlobalElements(), New<CyXMLPrefixMappings>(), Syntax);
  }
  TySettingsFolders Folders;
};

TEST_F(SchemaViewer, AttributesAreHiddenFirstAndTheButtonFlipsThem) {
  TySchemaViewer* V = GetSchemaViewer(nullptr, Schema("a.dtd",
                                                      "<!ELEMENT doc (item*)><!ELEMENT item EMPTY>"
                                                      "<!ATTLIST item id CDATA #IMPLIED>"));
  EXPECT_EQ(V->Caption(), u"Schema Viewer");
  EXPECT_EQ(V->BorderStyle(), bsSizeable);
  EXPECT_FALSE(V->XMLModelInspector->getShowAttributes());
  EXPECT_TRUE(V->XMLModelInspector->getShowAnnotations());
  TyXMLModelInspector* I = V->XMLModelInspector;
  ASSERT_NE(I->getTreeView()->GetFirst(), nullptr);
  EXPECT_EQ(I->ItemsOf(I->getTreeView()->GetFirst())->getCount(), 2) << "doc and item";
  V->ShowAttributesAction->Update();
  EXPECT_FALSE(V->ShowAttributesAction->Checked());
  V->ShowAttributesAction->Execute();
  EXPECT_TRUE(V->XMLModelInspector->getShowAttributes());
  EXPECT_TRUE(V->ShowAttributesAction->Checked()) << "the button is shown pressed";
  // Another schema replaces the tree and keeps the setting.
  GetSchemaViewer(nullptr, Schema("b.dtd", "<!ELEMENT one EMPTY><!ELEMENT two EMPTY><!ELEMENT three EMPTY>"));
  EXPECT_EQ(I->ItemsOf(I->getTreeView()->GetFirst())->getCount(), 3);
  EXPECT_TRUE(V->XMLModelInspector->getShowAttributes());
}

}  // namespace
