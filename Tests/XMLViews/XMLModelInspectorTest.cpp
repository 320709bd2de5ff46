// The model inspector over a recursive grammar (r holds an optional r and
// an s): the automatic expansion stops at element references in the tree
// view and goes one level further when one is opened by hand; the text view
// keeps child elements as leaves; attribute rows hide and come back
// without a rebuild; a click toggles only in the tree view.
#include <gtest/gtest.h>

#include "Controls/Form_y.h"
#include "Controls/Widgets/VirtualStringTreeEx_y.h"
#include "InspectorSupport.h"
#include "XML/XMLNames_y.h"
#include "XMLViews/XMLModelInspector_y.h"

namespace {

// Members are destroyed in reverse order of declaration, so the form goes before Syntax and the
// grammar is still there while the form is torn down. Syntax is also ready before SetUp runs,
// since it is initialized with the fixture object.
class XMLModelInspector : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(10, 10, 400, 400);
    Inspector = new TyXMLModelInspector(&Form);
    // Construct is a step of its own: it runs after new and before the inspector gets its parent
    // and bounds.
    Inspector->Construct();
    Inspector->SetParent(&Form);
    Inspector->SetBounds(0, 0, 400, 400);
    Form.Show();
  }
  // Wraps a declared element of the grammar as the item that Open takes. The global elements node
  // serves only to reach its document, where an XPath finds the name at any depth below an
  // elements node. The name is set between single quotes, so it must not hold an apostrophe
  // itself.
  Ref<IyXMLSyntaxItem> Element(StringView Name) {
    const Ref<IXMLDOMNode> Doc = Syntax->getGlobalElements()->Get_ownerDocument();
    return CreateXMLSyntaxItem(Doc->selectSingleNode(u"//elements/element[@name='" + String(Name) + u"']"),
                               New<CyXMLPrefixMappings>(), Syntax);
  }
  TVirtualStringTreeEx* Tree() { return Inspector->getTreeView(); }
  // Indexes count from 0 and include the attribute row: below r, 0 is the attribute and 1 the
  // sequence. The node is validated before it is handed out, because the callers go on to read its
  // item or expand it.
  PVirtualNode Child(PVirtualNode N, Cardinal I) {
    const PVirtualNode C = Tree()->ChildAt(N, I);
    Tree()->ValidateNode(C);
    return C;
  }
  TyNodeType Kind(PVirtualNode N) { return Inspector->ItemOf(N)->getNodeType(); }
  // The node types of the visible rows, indented by level, one per line.
  std::string Rows() {
    // Indexed directly by the node type, so the order must match TyNodeType. An enumerator added
    // in the middle needs its name at the same place here, or the later rows print under wrong
    // names.
    static const char* const Names[] = {
        "attribute",    "attributes",  "element", "elements",   "entity",   "entities",   "namespace",   "namespaces",
        "prefix",       "prefixes",    "pattern", "patterns",   "schema",   "schemas",    "complexType", "datatypeRef",
        "enumerated",   "list",        "union",   "unknown",    "types",    "xslt",       "any",         "elementRef",
        "modelComplex", "modelSimple", "choice",  "interleave", "optional", "repetition", "sequence"};
    std::string R;
    for (PVirtualNode N = Tree()->GetFirstVisible(); N; N = Tree()->GetNextVisible(N)) {
      // Two blanks a level: the optional inside r's sequence is at level 2 and gets four.
      R += std::string(2 * static_cast<size_t>(Tree()->GetNodeLevel(N)), ' ') + Names[Kind(N)];
      // The plus stands for a closed node that has children. A row without it is either open, with
      // its children on the lines below, or a leaf.
      if (Tree()->HasChildren(N) && !Tree()->Expanded(N)) R += " +";
      R += "\n";
    }
    return R;
  }
  const Ref<TxXMLSyntax> Syntax = InspectorSyntax(InspectorGrammar());
  TyForm Form{nullptr};
  TyXMLModelInspector* Inspector = nullptr;
};

TEST_F(XMLModelInspector, ARecursiveGrammarStopsAtElementsAndOpensOneLevelByHand) {
  Inspector->Open(Element(u"r"));
  EXPECT_EQ(Rows(),
            "element\n"
            "  attribute\n"
            "  sequence\n"
            "    optional +\n"
            "    elementRef +\n");
  // From the root r, child 1 is the sequence and its child 0 the optional that leads back to r.
  const PVirtualNode Inner = Child(Child(Tree()->GetFirst(), 1), 0);
  ASSERT_EQ(Kind(Inner), nodeOptional);
  // Opening the optional shows the attribute and sequence of the inner r directly below it. The
  // new optional is closed again, so the recursion advances one level for each opening by hand.
  Tree()->SetExpanded(Inner, true);
  EXPECT_EQ(Rows(),
            "element\n"
            "  attribute\n"
            "  sequence\n"
            "    optional\n"
            "      attribute\n"
            "      sequence\n"
            "        optional +\n"
            "        elementRef +\n"
            "    elementRef +\n");
  // Both calls ask for the same items of f and differ only in the argument of getHasVisibleItems,
  // so that argument alone decides whether f has something to show.
  EXPECT_FALSE(Inspector->getXMLModelInspectoraSyntaxItems(Element(u"f"), true)->getHasVisibleItems(false));
  EXPECT_TRUE(Inspector->getXMLModelInspectoraSyntaxItems(Element(u"f"), true)->getHasVisibleItems(true));
}

TEST_F(XMLModelInspector, AttributeRowsHideAndComeBackWithoutARebuild) {
  Inspector->Open(Element(u"r"));
  const PVirtualNode S = Child(Child(Tree()->GetFirst(), 1), 1);
  ASSERT_EQ(Kind(S), nodeElementRef);
  // The reference to s is opened before the count is taken, so that its attribute rows are already
  // made and are part of what must survive the hiding.
  Tree()->SetExpanded(S, true);
  const Int64 Made = Tree()->NodesMade();
  Inspector->setShowAttributes(false);
  EXPECT_EQ(Rows(),
            "element\n"
            "  sequence\n"
            "    optional +\n"
            "    elementRef\n")
      << "s declares only attributes: no button, no rows";
  Inspector->setShowAttributes(true);
  // The reference to s has its button again but comes back closed, although it was open before its
  // rows were hidden.
  EXPECT_EQ(Rows(),
            "element\n"
            "  attribute\n"
            "  sequence\n"
            "    optional +\n"
            "    elementRef +\n");
  EXPECT_EQ(Tree()->NodesMade(), Made) << "no node was made again";
  Inspector->Open(nullptr);
  EXPECT_EQ(Tree()->RootNodeCount(), 0u);
}

TEST_F(XMLModelInspector, TheTextViewKeepsChildElementsAsLeaves) {
  // The view is chosen before Open, so the rows are built for the text view from the start.
  Inspector->setTextView(true);
  EXPECT_EQ(Tree()->Indent(), 18);
  Inspector->Open(Element(u"r"));
  // Neither the optional nor the reference has a plus here: they have no children at all, where
  // the tree view shows them closed.
  EXPECT_EQ(Rows(),
            "element\n"
            "  attribute\n"
            "  sequence\n"
            "    optional\n"
            "    elementRef\n");
  // A click toggles only in the tree view.
  Tree()->SetFocusedNode(Child(Tree()->GetFirst(), 1));
  // The handler is called directly with an empty hit info, so the row it acts on has to come from
  // the focus set just before.
  Tree()->OnNodeClick(Tree(), THitInfo{});
  EXPECT_TRUE(Tree()->Expanded(Child(Tree()->GetFirst(), 1)));
  Inspector->setTextView(false);
  EXPECT_EQ(Tree()->Indent(), 40);
  // The grammar is opened again after the switch, so that the clicks below meet rows built for the
  // tree view.
  Inspector->Open(Element(u"r"));
  Tree()->SetFocusedNode(Child(Tree()->GetFirst(), 1));
  // The sequence was opened by the automatic expansion, so the first click closes it and the
  // second opens it again.
  Tree()->OnNodeClick(Tree(), THitInfo{});
  EXPECT_FALSE(Tree()->Expanded(Child(Tree()->GetFirst(), 1)));
  Tree()->OnNodeClick(Tree(), THitInfo{});
  EXPECT_TRUE(Tree()->Expanded(Child(Tree()->GetFirst(), 1)));
}

}  // namespace
