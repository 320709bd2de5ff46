// The shipped defaults: each schema reads into a syntax, and every path the
// program opens as a node is present once in the default copy and required
// by the schema (a copy without it fails validation and falls back).
#include <gtest/gtest.h>

#include "Settings/SettingsLoader_y.h"
#include "SettingsTestSupport.h"
#include "XMLSyntax/XMLSchemaSubset_y.h"

namespace {

struct TyOpened {
  StringView File;
  std::vector<StringView> Paths;
};

const TyOpened Opened[] = {
    {u"Preferences.xml",
     {u"/VX:preferences/VX:themes/VX:active", u"/VX:preferences/VX:general", u"/VX:preferences/VX:general/VX:update",
      u"/VX:preferences/VX:bars", u"/VX:preferences/VX:editor", u"/VX:preferences/VX:editor/VX:margin",
      u"/VX:preferences/VX:font", u"/VX:preferences/VX:indentation", u"/VX:preferences/VX:xml_completion",
      u"/VX:preferences/VX:xml_formatting", u"/VX:preferences/VX:xml_validation",
      u"/VX:preferences/VX:xpath_evaluation", u"/VX:preferences/VX:xslt_transformation"}},
    {u"Workspace.xml",
     {u"/VX:workspace/VX:file_last_active", u"/VX:workspace/VX:file_last_active/VX:path",
      u"/VX:workspace/VX:file_last_active/VX:url", u"/VX:workspace/VX:file_history",
      u"/VX:workspace/VX:editor_groups/VX:editor_group_1", u"/VX:workspace/VX:editor_groups/VX:editor_group_2",
      u"/VX:workspace/VX:editor_groups/VX:editor_group_3", u"/VX:workspace/VX:find",
      u"/VX:workspace/VX:find/VX:find_history", u"/VX:workspace/VX:find/VX:replace_history",
      u"/VX:workspace/VX:find_in_files", u"/VX:workspace/VX:file_url_history", u"/VX:workspace/VX:folders/VX:folder"}},
    {u"Windows.xml", {u"/VX:workspace/VX:windows"}},
    {u"Scenarios.xml", {u"/VX:scenarios/VX:xslt_x_xml_scenarios", u"/VX:scenarios/VX:xml_x_xslt_scenarios"}},
    {u"XMLCatalogs.xml", {u"/VX:xml_catalogs/VX:enabled", u"/VX:xml_catalogs/VX:xml_catalogs"}},
};

TEST(ShippedSettings, EverySchemaReadsIntoASyntax) {
  for (StringView Base :
       {u"Preferences", u"Workspace", u"Windows", u"Scenarios", u"CSV2XMLScenarios", u"CSV2XMLScenariosFiles",
        u"Excel2XMLScenarios", u"Excel2XMLScenariosFiles", u"Frameworks", u"Servers", u"Snippets", u"XMLCatalogs"}) {
    SCOPED_TRACE(CharToUTF8Lenient(Base));
    const Ref<IxXMLSyntax> Syntax = ReadXMLSchemaSubset(SettingsDefaultsURL() + String(Base) + u".xsd");
    EXPECT_TRUE(Syntax->getIsValid());
    EXPECT_EQ(Syntax->getNamespace(), String(SettingsNamespaceBase) + String(Base));
  }
}

TEST(ShippedSettings, EveryOpenedPathIsPresentAndRequired) {
  for (const TyOpened& O : Opened)
    for (StringView Path : O.Paths) {
      SCOPED_TRACE(CharToUTF8Lenient(Path));
      const Ref<IXMLDOMDocument2> D = CySettingsLoader::LoadSettings(SettingsDefaultsURL(), O.File);
      ASSERT_EQ(D->selectNodes(Path)->Get_length(), 1);
      const Ref<IXMLDOMNode> Node = D->selectSingleNode(Path);
      Node->Get_parentNode()->removeChild(Node);
      EXPECT_NE(D->validate()->Get_errorCode(), 0) << "the schema lets a copy lack it";
    }
}

TEST(ShippedSettings, TheDefaultLayoutStartsWithTheMainWindowAndNamesItsParents) {
  const Ref<IXMLDOMDocument2> D = CySettingsLoader::LoadSettings(SettingsDefaultsURL(), u"Windows.xml");
  const Ref<IXMLDOMNodeList> Top = D->selectNodes(u"/VX:workspace/VX:windows/VX:window");
  ASSERT_EQ(Top->Get_length(), 1);
  const Ref<IXMLDOMElement> Main = QueryOrRaise<IXMLDOMElement>(Top->Get_item(0));
  EXPECT_EQ(DOMVariantToStr(Main->getAttribute(u"window_id")), u"{2DE6B7D4-995A-4B58-B08E-8FE29ADA0A0E}");
  EXPECT_EQ(DOMVariantToStr(Main->getAttribute(u"floating")), u"true");
  // Every nested window names its parent and its siblings in frame order.
  const Ref<IXMLDOMNodeList> Nested = D->selectNodes(u"//VX:window/VX:windows/VX:window");
  ASSERT_GT(Nested->Get_length(), 0);
  for (Integer I = 0; I < Nested->Get_length(); ++I) {
    const Ref<IXMLDOMNode> W = Nested->Get_item(I);
    const Ref<IXMLDOMElement> Docked = QueryOrRaise<IXMLDOMElement>(W->selectSingleNode(u"VX:docked"));
    const Ref<IXMLDOMElement> Parent = QueryOrRaise<IXMLDOMElement>(W->Get_parentNode()->Get_parentNode());
    EXPECT_EQ(DOMVariantToStr(Docked->getAttribute(u"parent_window_id")),
              DOMVariantToStr(Parent->getAttribute(u"window_id")));
    String Before, After;
    bool Seen = false;
    for (Ref<IXMLDOMNode> S = W->Get_parentNode()->Get_firstChild(); S; S = S->Get_nextSibling()) {
      const String Id = DOMVariantToStr(QueryOrRaise<IXMLDOMElement>(S)->getAttribute(u"window_id")) + u";";
      if (S == W) Seen = true;
      else (Seen ? After : Before) += Id;
    }
    EXPECT_EQ(DOMVariantToStr(Docked->getAttribute(u"previous_sibling_window_ids")), Before);
    EXPECT_EQ(DOMVariantToStr(Docked->getAttribute(u"next_sibling_window_ids")), After);
  }
}

}  // namespace
