// The node views over settings documents: atoms and objects with the
// escape, list views whose row shapes come from the shipped schemas (the
// two kinds of "file" rows of "Workspace.xml"), lists without a
// declaration, and complex fields from a schema of the test's own.
#include <gtest/gtest.h>

#include "Settings/MSXMLHexCoder_y.h"
#include "Settings/SettingsLoader_y.h"
#include "Settings/XMLDOMNodeViews_y.h"
#include "SettingsTestSupport.h"

namespace {

Ref<IXMLDOMDocument2> Shipped(StringView Name) { return CySettingsLoader::LoadSettings(SettingsDefaultsURL(), Name); }

TEST(XMLDOMNodeViews, AnAtomReadsAndWritesTheEscapedText) {
  const Ref<IXMLDOMDocument2> D = Shipped(u"Preferences.xml");
  const Ref<CyXMLDOMNodeAtom> Font = New<CyXMLDOMNodeAtom>(D->selectSingleNode(u"//VX:font/VX:name"));
  EXPECT_EQ(Font->getValue(), u"DejaVu Sans Mono");
  Integer Changes = 0;
  Font->setOnChange(TyChangeEvent([](void* C) { ++*static_cast<Integer*>(C); }, &Changes));
  // An element without text gets its text node; each write fires.
  const Ref<IXMLDOMNode> Empty = D->selectSingleNode(u"//VX:update/VX:latest_version");
  const Ref<CyXMLDOMNodeAtom> Version = New<CyXMLDOMNodeAtom>(Empty);
  EXPECT_EQ(Version->getValue(), u"");
  Version->setValue(u"22 beta");
  EXPECT_EQ(Empty->Get_text(), u"22~0020beta");
  Font->setValue(u"DejaVu Sans Mono");
  Font->setValue(u"DejaVu Sans Mono");
  EXPECT_EQ(Changes, 2);
  EXPECT_EQ(New<CyXMLDOMNodeAtom>(nullptr)->getValue(), u"");
}

TEST(XMLDOMNodeViews, AnObjectNamesTheChildElements) {
  const Ref<IXMLDOMDocument2> D = Shipped(u"Workspace.xml");
  const Ref<CyXMLDOMNodeObject> Find = New<CyXMLDOMNodeObject>(D->selectSingleNode(u"/VX:workspace/VX:find"));
  Integer Where = 9;
  EXPECT_TRUE(Find->Find(u"wrap_around", Where));
  EXPECT_EQ(Where, 2);
  EXPECT_FALSE(Find->Find(u"Wrap_Around", Where));
  EXPECT_EQ(Where, -1);
  EXPECT_EQ(Find->getProperties(u"wrap_around"), u"true");
  Find->setProperties(u"match_case", u"true");
  EXPECT_EQ(D->selectSingleNode(u"//VX:find/VX:match_case")->Get_text(), u"true");
  EXPECT_THROW(Find->getProperties(u"missing"), EAssertionFailed);
}

TEST(XMLDOMNodeViews, RowShapesComeFromTheSchemaByPath) {
  const Ref<IXMLDOMDocument2> D = Shipped(u"Workspace.xml");
  const Ref<CySettingsNodeList> History = New<CySettingsNodeList>(D->selectSingleNode(u"//VX:file_history"));
  const Ref<CySettingsNodeList> Group =
      New<CySettingsNodeList>(D->selectSingleNode(u"//VX:editor_groups/VX:editor_group_2"));
  EXPECT_EQ(History->getCount1(), 4);
  EXPECT_EQ(Group->getCount1(), 4);
  History->InsertAtEnd({u"0", u"1:1", u"file:///a b.xml", u"3"});
  Group->InsertAtBegin({u"0", u"1:1", u"file:///a.xml", u"/r"});
  EXPECT_EQ(History->getValueByName(0, u"image_index"), u"3");
  EXPECT_EQ(Group->getValueByName(0, u"xpath"), u"/r");
  EXPECT_EQ(D->selectSingleNode(u"//VX:file_history/VX:file/VX:url")->Get_text(), u"file:///a~0020b.xml");
  EXPECT_NE(D->selectSingleNode(u"//VX:editor_group_2/VX:file/VX:xpath"), nullptr);
  // The document with the new rows is still valid.
  EXPECT_EQ(D->validate()->Get_errorCode(), 0);
  // One-column histories: rows of the schema's names.
  const Ref<CySettingsNodeList> Urls = New<CySettingsNodeList>(D->selectSingleNode(u"//VX:file_url_history"));
  Urls->setText(u"\n", u"x\ny\n");
  EXPECT_EQ(Urls->getCount0(), 2);
  EXPECT_EQ(D->selectSingleNode(u"//VX:file_url_history/VX:item[2]/VX:url")->Get_text(), u"y");
}

TEST(XMLDOMNodeViews, ListOperationsKeepTheirPromises) {
  const Ref<IXMLDOMDocument2> D = Shipped(u"Servers.xml");
  const Ref<CySettingsNodeList> L = New<CySettingsNodeList>(D->selectSingleNode(u"/VX:servers"));
  for (StringView Name : {u"one", u"Two", u"three", u"four", u"five"})
    L->InsertAtEnd({String(Name), u"ftps://h/", u"u", u"", u"true"});
  Integer Where = -7;
  EXPECT_FALSE(L->Find(u"two", Where, 0));
  EXPECT_EQ(Where, -7);
  EXPECT_TRUE(L->Find(u"Two", Where, 0));
  EXPECT_EQ(Where, 1);
  // A row with fewer values than fields is refused; nothing is inserted.
  EXPECT_THROW(L->InsertAtEnd({u"six", u"x"}), QuillException);
  EXPECT_EQ(L->getCount0(), 5);
  const Ref<IyStringList> Copy = L->Clone();
  L->Clear(2);
  EXPECT_EQ(L->getCount0(), 2);
  EXPECT_EQ(L->getValueByIndex(1, 0), u"Two");
  EXPECT_EQ(Copy->getCount0(), 5) << "a clone is a copy";
  Copy->InsertAtEnd({u"six", u"", u"", u"", u""});
  EXPECT_EQ(Copy->getCount0(), 6);
  EXPECT_EQ(L->getCount0(), 2);
  // A field an old row lacks is made when it is read by name.
  const Ref<IXMLDOMNode> Row = D->selectSingleNode(u"/VX:servers/VX:server[1]");
  Row->removeChild(D->selectSingleNode(u"/VX:servers/VX:server[1]/VX:passive"));
  EXPECT_EQ(L->getValueByName(0, u"passive"), u"");
  EXPECT_NE(D->selectSingleNode(u"/VX:servers/VX:server[1]/VX:passive"), nullptr);
}

TEST(XMLDOMNodeViews, AListWithoutADeclarationCountsItsFirstRow) {
  const Ref<IXMLDOMDocument2> D = XMLEngine()->CreateDocument(false);
  ASSERT_TRUE(D->loadXML(u"<r><l/><m><a><x>1</x><y>2</y><z>3</z></a></m></r>"));
  EXPECT_EQ(New<CySettingsNodeList>(D->selectSingleNode(u"/r/l"))->getCount1(), 0);
  const Ref<CySettingsNodeList> M = New<CySettingsNodeList>(D->selectSingleNode(u"/r/m"));
  EXPECT_EQ(M->getCount1(), 3);
  EXPECT_EQ(M->getValueByIndex(0, 2), u"3");
  EXPECT_THROW(M->InsertAtEnd({u"a", u"b", u"c"}), QuillException);
  // A cell that is not there (a column past the row's children, a row past
  // the end, an empty row element) raises and changes nothing.
  const Ref<CySettingsNodeList> R = New<CySettingsNodeList>(D->selectSingleNode(u"/r"));
  const String Before = D->Get_xml();
  for (const auto& [Row, Column] : {std::pair{1, 3}, std::pair{2, 0}, std::pair{0, 0}}) {
    EXPECT_THROW(R->getValueByIndex(Row, Column), QuillException) << Row << "," << Column;
    EXPECT_THROW(R->setValueByIndex(Row, Column, u"v"), QuillException) << Row << "," << Column;
  }
  EXPECT_EQ(D->Get_xml(), Before);
  // A field past the row's end, or a row that is only text: a catchable
  // error, for reading and writing alike; the row stays as it was.
  EXPECT_THROW(M->getValueByIndex(0, 3), QuillException);
  EXPECT_THROW(M->setValueByIndex(0, 3, u"4"), QuillException);
  ASSERT_TRUE(D->loadXML(u"<r><t>text</t></r>"));
  const Ref<CySettingsNodeList> T = New<CySettingsNodeList>(D->selectSingleNode(u"/r/t"));
  EXPECT_THROW(T->getValueByIndex(0, 0), QuillException);
  EXPECT_EQ(D->selectSingleNode(u"/r/t")->Get_text(), u"text");
}

// A schema of the test's own with a complex column.
class XMLDOMNodeViewsComplex : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearSettingsDeclarations();
    WriteSchema("");
    WriteBytes(Dir / "Custom.xml",
               SettingsText("Custom", "custom", "<row><name>n</name><value><b>x</b></value></row>"));
  }
  void TearDown() override { ClearSettingsDeclarations(); }
  // The schema: rows of a name and a complex value, then ExtraFields.
  void WriteSchema(const std::string& ExtraFields) {
    WriteBytes(Dir / "Custom.xsd",
               "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' xmlns='http://tavrix.invalid/settings/Custom' "
               "targetNamespace='http://tavrix.invalid/settings/Custom' elementFormDefault='qualified'>"
               "<xs:element name='custom'><xs:complexType><xs:sequence>"
               "<xs:element name='row' minOccurs='0' maxOccurs='unbounded'><xs:complexType><xs:sequence>"
               "<xs:element name='name' type='xs:string'/>"
               "<xs:element name='value'><xs:complexType><xs:sequence>"
               "<xs:element name='b' type='xs:string' minOccurs='0' maxOccurs='unbounded'/>"
               "</xs:sequence></xs:complexType></xs:element>" +
                   ExtraFields +
                   "</xs:sequence></xs:complexType></xs:element>"
                   "</xs:sequence><xs:attribute name='version' type='xs:string' fixed='1'/></xs:complexType>"
                   "</xs:element></xs:schema>");
  }

  TyTempFolder Dir;
  TyDefaultsScope Scope{Dir.Path()};
};

TEST_F(XMLDOMNodeViewsComplex, ComplexFieldsReadAsMarkupAndRefuseWhatDoesNotParse) {
  const Ref<IXMLDOMDocument2> D = CySettingsLoader::LoadSettings(SettingsDefaultsURL(), u"Custom.xml");
  const Ref<CySettingsNodeList> L = New<CySettingsNodeList>(D->selectSingleNode(u"/VX:custom"));
  EXPECT_EQ(L->getValueByName(0, u"value"), u"<b>x</b>");
  L->setValueByName(0, u"value", u"<b>y</b><b>z</b>");
  EXPECT_EQ(D->selectNodes(u"/VX:custom/VX:row/VX:value/VX:b")->Get_length(), 2);
  EXPECT_EQ(D->validate()->Get_errorCode(), 0);
  // Blanks between attributes are escaped and no longer parse: refused,
  // the field keeps its content.
  EXPECT_THROW(L->setValueByName(0, u"value", u"<b a='1' c='2'>w</b>"), QuillException);
  EXPECT_EQ(L->getValueByName(0, u"value"), u"<b>y</b><b>z</b>");
  L->InsertAtEnd({u"m", u"<b>q</b>"});
  EXPECT_EQ(L->getValueByName(1, u"value"), u"<b>q</b>");
  EXPECT_EQ(L->getValueByName(1, u"name"), u"m");
}

// A list's shape is learnt once per place and kept with the syntaxes: a
// second list over the same element, or over the same element of another
// copy of the file, has it without the schema being read again; a list at
// another place learns its own; forgetting the syntaxes forgets the shapes,
// so a changed schema shows after it.
TEST_F(XMLDOMNodeViewsComplex, ShapesAreKeptPerPlaceUntilTheSyntaxesAreForgotten) {
  const Ref<IXMLDOMDocument2> D = CySettingsLoader::LoadSettings(SettingsDefaultsURL(), u"Custom.xml");
  EXPECT_EQ(New<CySettingsNodeList>(D->selectSingleNode(u"/VX:custom"))->getCount1(), 2);
  // The schema changes on disk: the row gets a third field.
  WriteSchema("<xs:element name='note' type='xs:string' minOccurs='0'/>");
  // Kept: the same place in a copy of the document, and a place below it
  // whose shape comes from the kept syntax.
  const Ref<IXMLDOMNode> Copy = D->cloneNode(true);
  const Ref<CySettingsNodeList> Kept = New<CySettingsNodeList>(Copy->selectSingleNode(u"/VX:custom"));
  EXPECT_EQ(Kept->getCount1(), 2);
  const Ref<CySettingsNodeList> Values = New<CySettingsNodeList>(D->selectSingleNode(u"/VX:custom/VX:row/VX:value"));
  ASSERT_NE(Values->getItemDeclaration(), nullptr);
  EXPECT_EQ(Values->getItemDeclaration()->getLocalName(), u"b");
  EXPECT_EQ(Values->getCount1(), 1);
  // A node outside any document has no place and no declaration.
  const Ref<IXMLDOMNode> Loose = D->selectSingleNode(u"/VX:custom")->cloneNode(true);
  EXPECT_EQ(New<CySettingsNodeList>(Loose)->getItemDeclaration(), nullptr);
  // Forgotten: the next list reads the changed schema.
  ClearSettingsDeclarations();
  const Ref<CySettingsNodeList> Fresh = New<CySettingsNodeList>(D->selectSingleNode(u"/VX:custom"));
  EXPECT_EQ(Fresh->getCount1(), 3);
  Fresh->InsertAtEnd({u"m", u"<b>q</b>", u"n"});
  EXPECT_EQ(Fresh->getValueByName(1, u"note"), u"n");
}

}  // namespace
