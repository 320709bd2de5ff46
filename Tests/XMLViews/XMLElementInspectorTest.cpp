// The element inspector over a model of a real editor: columns and rows,
// hints of empty values, the fonts of names and values, which cells can be
// edited, a committed value written into the start tag with its event, the
// focused attribute kept across Open, the typing filter, and the rows the
// grid keeps after the model re-read fewer.
#include <gtest/gtest.h>

#include "Controls/Form_y.h"
#include "Controls/Widgets/VirtualStringTreeEx_y.h"
#include "InspectorSupport.h"
#include "XMLViews/XMLElementInspector_y.h"

namespace {

using Piece = TyXMLElementInspectorHintPiece;
constexpr TFontStyles It = fsItalic, ItU = fsItalic | fsUnderline;

class XMLElementInspector : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(10, 10, 400, 300);
    Inspector = new TyXMLElementInspector(&Form);
    Inspector->Construct();
    Inspector->SetParent(&Form);
    Inspector->SetBounds(0, 0, 400, 300);
    Form.Show();
  }
  Ref<IyXMLElementWithAttributes> OpenAt(StringView Marked) {
    Editor = InspectorEditor(Marked);
    const Ref<IyXMLElementWithAttributes> M = New<CyXMLElementWithAttributes>(Editor.get());
    Inspector->Open(M);
    return M;
  }
  PVirtualNode Row(StringView Name) {
    const Integer I = Inspector->getXMLElementWithAttributes()->getAttributes()->IndexOf(Name);
    EXPECT_GE(I, 0) << CharToUTF8Lenient(Name);
    return Tree()->ChildAt(nullptr, static_cast<Cardinal>(I));
  }
  TVirtualStringTreeEx* Tree() { return Inspector->getTreeView(); }
  const TyInspectorGrammarScope Grammar;
  TyForm Form{nullptr};
  TyXMLElementInspector* Inspector = nullptr;
  Ref<TxEditor> Editor;
};

TEST_F(XMLElementInspector, RowsHintsAndFonts) {
  Inspector->Open(nullptr);
  ASSERT_EQ(Tree()->Header().ColumnCount(), 2) << "an empty model still shows both columns";
  EXPECT_EQ(Tree()->Header().Columns(0).Text, u"Name");
  EXPECT_EQ(Tree()->Header().Columns(1).Text, u"Value");
  EXPECT_EQ(Tree()->RootNodeCount(), 0u);
  EXPECT_EQ(Inspector->getPosition(), -1);
  OpenAt(u"<e name=\"n\" id=\"x\" other=\"o\">^</e>");
  EXPECT_EQ(Tree()->RootNodeCount(), 9u);
  EXPECT_EQ(Tree()->getText(Row(u"name"), 0), u"name");
  EXPECT_EQ(Tree()->getText(Row(u"name"), 1), u"n");
  struct Case {
    const char16_t* Name;
    std::vector<Piece> Hint;
    TFontStyles NameStyle, ValueStyle;
  };
  const Case Cases[] = {
      // Three values, the default underlined; more than five: "...".
      {u"kind", {{u"a", It}, {u", ", It}, {u"b", ItU}, {u", ", It}, {u"c", It}}, It, 0},
      {u"many", {{u"...", It}}, It, fsUnderline},
      // A default alone; a written value has no hint; nothing to hint.
      {u"fix", {{u"1", ItU}}, It, 0},
      {u"id", {}, 0, fsUnderline},
      {u"u", {}, It, fsUnderline},
      {u"must", {}, fsBold | fsItalic, fsUnderline},
      {u"other", {}, 0, 0},
  };
  for (const Case& C : Cases) {
    const PVirtualNode N = Row(C.Name);
    EXPECT_EQ(XMLElementInspectorHint(Inspector->getAttributes(N)), C.Hint) << CharToUTF8Lenient(C.Name);
    EXPECT_EQ(Inspector->CellFontStyle(N, 0), C.NameStyle) << CharToUTF8Lenient(C.Name);
    EXPECT_EQ(Inspector->CellFontStyle(N, 1), C.ValueStyle) << CharToUTF8Lenient(C.Name);
  }
  Inspector->Close();
  EXPECT_EQ(Tree()->Header().ColumnCount(), 0);
  EXPECT_FALSE(Inspector->getAttributes(Tree()->GetFirst()));
}

TEST_F(XMLElementInspector, OnlyValuesOfWritableRowsAreEditable) {
  OpenAt(u"<e name=\"n\">^</e>");
  EXPECT_TRUE(Tree()->CanEdit(Row(u"name"), 1));
  EXPECT_TRUE(Tree()->CanEdit(Row(u"id"), 1));
  EXPECT_FALSE(Tree()->CanEdit(Row(u"name"), 0)) << "names never";
  EXPECT_FALSE(Tree()->CanEdit(Row(u"fix"), 1)) << "a fixed attribute";
  Inspector->setIsReadOnly(true);
  EXPECT_FALSE(Tree()->CanEdit(Row(u"name"), 1));
  EXPECT_FALSE(Tree()->EditNode(Row(u"name"), 1)) << "a read-only inspector opens no editor";
  // The editor's filter: no quotes, no angle brackets; "&" passes.
  for (Char Ch : {u'"', u'\'', u'<', u'>', u'&', u'a', u' '}) {
    bool Accept = true;
    Inspector->FilterEvent(nullptr, 0, Ch, Accept);
    EXPECT_EQ(Accept, Ch == u'&' || Ch == u'a' || Ch == u' ') << char(Ch);
  }
}

TEST_F(XMLElementInspector, ACommittedValueGoesIntoTheStartTag) {
  OpenAt(u"<r>\n<e name=\"n\">^</e>\n</r>");
  std::vector<std::pair<String, String>> Changes;
  Inspector->OnAttributeChanged = [&](TyXMLElementInspector*, const String& N, const String& V) {
    Changes.emplace_back(N, V);
  };
  // Through the grid's own path: an edit link ends and reports the text.
  ASSERT_TRUE(Tree()->EditNode(Row(u"id"), 1));
  Tree()->setText(Row(u"id"), 1, u"7&8");
  Tree()->CancelEditNode();
  EXPECT_EQ(InspectorText(Editor.get()), "<r>\n<e name=\"n\" id=\"7&amp;8\"></e>\n</r>");
  ASSERT_EQ(Changes.size(), 1u);
  EXPECT_EQ(Changes[0], (std::pair<String, String>{u"id", u"7&8"}));
  EXPECT_EQ(Tree()->RootNodeCount(), 8u) << "the grid is not rebuilt";
  EXPECT_EQ(Tree()->getText(Row(u"id"), 1), u"7&amp;8") << "the row shows the text as written";
  // A value picked from the list, quotes and all, cannot break the tag.
  Tree()->setText(Row(u"name"), 1, u"a\"b");
  EXPECT_EQ(InspectorText(Editor.get()), "<r>\n<e name=\"a&quot;b\" id=\"7&amp;8\"></e>\n</r>");
}

TEST_F(XMLElementInspector, TheFocusedAttributeStaysFocusedAcrossOpen) {
  OpenAt(u"<r><e name=\"n\">^</e><f/></r>");
  Tree()->SetFocusedNode(Row(u"name"));
  // Another element with the same attribute: that row gets the focus.
  OpenAt(u"<r><e id=\"1\" name=\"m\">^</e></r>");
  ASSERT_TRUE(Tree()->FocusedNode());
  EXPECT_EQ(Inspector->getAttributes(Tree()->FocusedNode())->getName(), u"name");
  EXPECT_TRUE(Tree()->Selected(Tree()->FocusedNode()));
  // One without it: no row is focused.
  OpenAt(u"<r><f only=\"1\">^</f></r>");
  EXPECT_EQ(Tree()->RootNodeCount(), 1u);
  EXPECT_FALSE(Tree()->FocusedNode());
}

TEST_F(XMLElementInspector, RowsPastAReReadModelAreEmptyAndNotEditable) {
  const Ref<IyXMLElementWithAttributes> M = OpenAt(u"<a x=\"1\" y=\"2\" z=\"3\">^</a>");
  ASSERT_EQ(Tree()->RootNodeCount(), 3u);
  M->RemoveAttribute_NOT_READY(u"x");  // the model re-reads two rows; the grid keeps three
  ASSERT_EQ(M->getAttributes()->getCount(), 2);
  const PVirtualNode Last = Tree()->ChildAt(nullptr, 2);
  EXPECT_FALSE(Inspector->getAttributes(Last));
  EXPECT_EQ(Tree()->getText(Last, 0), u"");
  EXPECT_EQ(Tree()->getText(Last, 1), u"");
  EXPECT_FALSE(Tree()->CanEdit(Last, 1));
  EXPECT_EQ(Inspector->CellFontStyle(Last, 1), 0);
  EXPECT_TRUE(XMLElementInspectorHint(Inspector->getAttributes(Last)).empty());
  Tree()->setText(Last, 1, u"v");  // a stray commit writes nothing
  EXPECT_EQ(InspectorText(Editor.get()), "<a  y=\"2\" z=\"3\"></a>");
  Inspector->Open(M);
  EXPECT_EQ(Tree()->RootNodeCount(), 2u);
}

}  // namespace
