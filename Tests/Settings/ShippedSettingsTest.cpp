// The shipped defaults: each schema reads into a syntax, and every path the
// program opens as a node is present once in the default copy and required
// by the schema (a copy without it fails validation and falls back).
#include <gtest/gtest.h>

#include "Settings/SettingsLoader_y.h"
#include "SettingsTestSupport.h"
#include "XMLSyntax/XMLSchemaSubset_y.h"
#include "XMLSyntax/XMLSyntaxItems_y.h"

namespace {

// Pairs a settings file with the paths of the nodes that must exist in it. The views point at
// string literals, which live as long as the program, so nothing has to be copied.
struct TyOpened {
  StringView File;
  std::vector<StringView> Paths;
};

// The test covers just what is listed here, so a node that the program newly opens needs its path
// added. Note that the root of "Windows.xml" is workspace too, as in "Workspace.xml".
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

// One base name gives both the schema's file and its namespace: "Servers" stands for "Servers.xsd"
// and for the common namespace base followed by "Servers". A schema renamed in only one of the two
// places fails here.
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
      // Loaded anew for each path, because the check removes the node and would otherwise hand a
      // damaged document to the next path.
      const Ref<IXMLDOMDocument2> D = CySettingsLoader::LoadSettings(SettingsDefaultsURL(), O.File);
      // An assertion, since the lines below use the node without a null check. Two matches would
      // be wrong as well: removing one would leave the other in place.
      ASSERT_EQ(D->selectNodes(Path)->Get_length(), 1);
      const Ref<IXMLDOMNode> Node = D->selectSingleNode(Path);
      Node->Get_parentNode()->removeChild(Node);
      // The rest of the document is still the valid default, so an error can only come from the
      // removed node. If validation passed, a user's copy without the node would be accepted and
      // the program would not find what it opens.
      EXPECT_NE(D->validate()->Get_errorCode(), 0) << "the schema lets a copy lack it";
    }
}

TEST(ShippedSettings, TheDefaultLayoutStartsWithTheMainWindowAndNamesItsParents) {
  const Ref<IXMLDOMDocument2> D = CySettingsLoader::LoadSettings(SettingsDefaultsURL(), u"Windows.xml");
  const Ref<IXMLDOMNodeList> Top = D->selectNodes(u"/VX:workspace/VX:windows/VX:window");
  // Guards the access to the first window below.
  ASSERT_GE(Top->Get_length(), 1);
  const Ref<IXMLDOMElement> Main = QueryOrRaise<IXMLDOMElement>(Top->Get_item(0));
  EXPECT_EQ(DOMVariantToStr(Main->getAttribute(u"window_id")), u"{2DE6B7D4-995A-4B58-B08E-8FE29ADA0A0E}");
  EXPECT_EQ(DOMVariantToStr(Main->getAttribute(u"floating")), u"true");
  // The other top-level windows are hidden ones with a docked place: their
  // parent is a box of the layout, so that showing one docks it there.
  for (Integer I = 1; I < Top->Get_length(); ++I) {
    const Ref<IXMLDOMElement> W = QueryOrRaise<IXMLDOMElement>(Top->Get_item(I));
    SCOPED_TRACE(CharToUTF8Lenient(DOMVariantToStr(W->getAttribute(u"hint"))));
    EXPECT_EQ(DOMVariantToStr(W->getAttribute(u"floating")), u"false");
    EXPECT_EQ(DOMVariantToStr(W->getAttribute(u"visible")), u"false");
    const Ref<IXMLDOMElement> Docked = QueryOrRaise<IXMLDOMElement>(W->selectSingleNode(u"VX:docked"));
    const String Parent = DOMVariantToStr(Docked->getAttribute(u"parent_window_id"));
    // The parent has to be a window nested inside another one. A top-level window with that id
    // does not count, so a hidden window cannot name the main window itself as its dock.
    EXPECT_TRUE(D->selectSingleNode(u"//VX:window/VX:windows/VX:window[@window_id='" + Parent + u"']"))
        << "the parent " << CharToUTF8Lenient(Parent) << " is no nested window";
  }
  // Every nested window names its parent and its siblings in frame order.
  const Ref<IXMLDOMNodeList> Nested = D->selectNodes(u"//VX:window/VX:windows/VX:window");
  // Without any nested window the loop below would check nothing and still pass.
  ASSERT_GT(Nested->Get_length(), 0);
  for (Integer I = 0; I < Nested->Get_length(); ++I) {
    const Ref<IXMLDOMNode> W = Nested->Get_item(I);
    const Ref<IXMLDOMElement> Docked = QueryOrRaise<IXMLDOMElement>(W->selectSingleNode(u"VX:docked"));
    // Two steps up, because a nested window sits in a windows element, which in turn sits in the
    // parent window.
    const Ref<IXMLDOMElement> Parent = QueryOrRaise<IXMLDOMElement>(W->Get_parentNode()->Get_parentNode());
    EXPECT_EQ(DOMVariantToStr(Docked->getAttribute(u"parent_window_id")),
              DOMVariantToStr(Parent->getAttribute(u"window_id")));
    String Before, After;
    bool Seen = false;
    // Walks all children of the shared windows element in document order and collects the ids
    // before and after W. Each id ends with a semicolon, the last one too: among A, B and C, the
    // window B must name "A;" as previous and "C;" as next, and A has an empty previous list.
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

namespace {

// What the merge needs of a merged file's schema beyond what merging the
// default into itself shows: no attributes but the root's version, lists
// that may be empty and have no upper bound, rows of plain text columns
// without facets, and no element below the root with the root's name.
void CheckMergeable(const Ref<IyElement>& E, StringView RootName, bool IsRoot, bool InRow) {
  // The traces nest with the recursion, so a failure message lists the element names from the
  // failing one up to the root.
  SCOPED_TRACE(CharToUTF8Lenient(E->getLocalName()));
  if (!IsRoot) {
    EXPECT_NE(E->getLocalName(), RootName);
  }
  const Ref<IyType> Type = E->getType_();
  // A simple type ends the recursion. A text that its datatype rejects refuses the whole copy
  // instead of taking the default, so patterns, bounds and lengths are kept out. A limited range
  // is written as an enumeration instead, as with indent_width, where 21 falls back to 4.
  if (const Ref<IySimpleTypeDatatypeRef> D = Query<IySimpleTypeDatatypeRef>(Type)) {
    const String Base = D->getDatatype()->getLocalName();
    EXPECT_TRUE(Base == u"anySimpleType" || Base == u"decimal") << CharToUTF8Lenient(Base);
    EXPECT_EQ(D->getPatterns(), nullptr);
    EXPECT_TRUE(D->getMinInclusive().empty() && D->getMaxInclusive().empty() && D->getLength().empty());
    return;
  }
  // A value outside an enumeration is replaced by the default at the same place. Rows come wholly
  // from the user's copy and have no default to fall back on, so enumerations are not allowed
  // inside them.
  if (Query<IySimpleTypeEnumerated>(Type)) {
    EXPECT_FALSE(InRow) << "row columns are plain strings";
    return;
  }
  const Ref<IyComplexType> Complex = QueryOrRaise<IyComplexType>(Type);
  const Ref<IyAttributes> Attributes = Complex->getAttributes();
  EXPECT_EQ(Attributes->getCount(), IsRoot ? 1 : 0);
  // The fixed value is what lets the merge turn an older copy's version into the current one.
  if (IsRoot) {
    EXPECT_EQ(Attributes->getAttributes(0)->getFixedValue(), u"1");
  }
  const Ref<IyXMLSyntaxItem> Pattern = QueryOrRaise<IyModelComplex>(Complex->getModel())->getPattern();
  switch (Pattern->getNodeType()) {
    // The content is a single element with no sequence around it. It is not a list, so InRow is
    // passed on unchanged.
    case nodeElement:
      CheckMergeable(QueryOrRaise<IyElement>(Pattern), RootName, false, InRow);
      return;
    // A list. The minimum of 0 lets the user's empty list stay empty, and a negative maximum means
    // that there is no upper bound. From here down everything is part of a row, so InRow becomes
    // true and stays so.
    case nodeRepetition: {
      const Ref<IyRepetition> R = QueryOrRaise<IyRepetition>(Pattern);
      EXPECT_EQ(R->getMin(), 0);
      EXPECT_LT(R->getMax(), 0);
      CheckMergeable(QueryOrRaise<IyElement>(R->getItem()), RootName, false, true);
      return;
    }
    // Each member is checked with the InRow of the sequence itself, so the columns of a row are
    // still known to be in one.
    case nodeSequence: {
      const Ref<IySequence> S = QueryOrRaise<IySequence>(Pattern);
      for (Integer I = 0; I < S->getCount(); ++I)
        CheckMergeable(QueryOrRaise<IyElement>(S->getItems(I)), RootName, false, InRow);
      return;
    }
    // Any other content model, such as a choice, fails the test, so a schema change that the merge
    // cannot follow shows up here.
    default:
      ADD_FAILURE() << "a content model the merge refuses";
  }
}

TEST(ShippedSettings, MergedSchemasFollowTheMergesRules) {
  for (StringView Base : {u"Preferences", u"Workspace"}) {
    const Ref<IxXMLSyntax> Syntax = ReadXMLSchemaSubset(SettingsDefaultsURL() + String(Base) + u".xsd");
    // Takes the first global element as the root, so the document element must be declared first
    // in the schema.
    const Ref<IyElement> Root = QueryOrRaise<IyElement>(
        CreateXMLSyntaxItem(Syntax->getGlobalElements()->Get_firstChild(), New<CyXMLPrefixMappings>(), Syntax));
    // Only this outermost call passes IsRoot as true, which allows the version attribute here and
    // nowhere below.
    CheckMergeable(Root, Root->getLocalName(), true, false);
  }
}

}  // namespace
