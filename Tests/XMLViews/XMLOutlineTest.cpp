// The document outline on the offscreen screen, over documents of the XML
// engine and the JSON tree: leaves, refresh in place by index path, one
// more level, full collapse, selection by address and JSON route, the Show
// switches, copy, and a document as deep as the JSON tree takes and deeper.
#include <gtest/gtest.h>

#include "Collections/Fast/FastList_y.h"
#include "Controls/Form_y.h"
#include "System/Utf_y.h"
#include "XML/MSXML6_y.h"
#include "XML/XMLDOMHelper_y.h"
#include "XMLProcessor/JSONTreeBuilder_y.h"
#include "XMLProcessor/JSONXMLDOMDocumentBuilder_y.h"
#include "XMLViews/XMLOutline_y.h"

namespace {

class OutlineSink : public CyObject, public virtual IyOutputStream {
 public:
  void Write(const void* P, Int64 Count) override {
    Text.append(static_cast<const Char*>(P), static_cast<size_t>(Count / 2));
  }
  String Text;
};

Ref<IXMLDOMDocument2> OutlineXML(StringView XML) {
  Ref<IXMLDOMDocument2> D = XMLEngine()->CreateDocument(false);
  D->Set_async(false);
  D->Set_preserveWhiteSpace(true);
  EXPECT_TRUE(D->loadXML(XML)) << CharToUTF8Lenient(XML);
  return D;
}

Ref<IyXMLAddress> OutlineAddress(std::initializer_list<Integer> Indexes, bool IsText = false) {
  const Ref<IyFastIntegerList> L = New<CyFastIntegerList>();
  for (Integer I : Indexes) L->InsertAtEnd(I);
  return New<CyXMLAddress>(L, true, IsText, false);
}

class XMLOutline : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(10, 10, 400, 300);
    Outline = new TyXMLOutline(&Form);
    Outline->SetParent(&Form);
    Outline->SetBounds(0, 0, 400, 300);
    Form.Show();
  }
  // The node at a path of child indexes from the document element.
  PVirtualNode At(std::initializer_list<Cardinal> Path) {
    PVirtualNode N = Outline->ChildAt(Outline->RootNode(), 0);
    for (Cardinal I : Path) N = Outline->ChildAt(N, I);
    Outline->ValidateNode(N);
    return N;
  }
  String Name(PVirtualNode N) {
    const Ref<IXMLDOMNode> D = Outline->XMLDOMNodeOf(N);
    return D ? D->Get_nodeName() : String(u"(none)");
  }
  String SelectedName() { return Name(Outline->getSelectedVirtualNode()); }

  TyForm Form{nullptr};
  TyXMLOutline* Outline = nullptr;
};

TEST_F(XMLOutline, LeavesChildrenAndShowSwitches) {
  Outline->Open(OutlineXML(u"<r><b>t&amp;u</b><c>x<d/>y</c><!--k--><?p q?></r>"), u"");
  ASSERT_EQ(Outline->RootNodeCount(), 1u);
  PVirtualNode R = At({});
  EXPECT_TRUE(Outline->Expanded(R)) << "a document shown after none opens its document element";
  ASSERT_EQ(Outline->ChildCount(R), 4u);
  EXPECT_FALSE(Outline->HasChildren(At({0}))) << "an element holding only text is a leaf";
  PVirtualNode C = At({1});
  ASSERT_TRUE(Outline->HasChildren(C));
  Outline->SetExpanded(C, true);
  ASSERT_EQ(Outline->ChildCount(C), 3u) << "text nodes count beside the element";
  EXPECT_EQ(Name(At({1, 1})), u"d");
  EXPECT_TRUE(Outline->IsVisible(At({1, 0})));

  // Comments and processing instructions hide at once, text nodes only at
  // the next Open.
  Outline->setShowComment(false);
  EXPECT_FALSE(Outline->IsVisible(At({2})));
  Outline->setShowPI(false);
  EXPECT_FALSE(Outline->IsVisible(At({3})));
  Outline->setShowComment(true);
  EXPECT_TRUE(Outline->IsVisible(At({2})));
  Outline->setShowText(false);
  EXPECT_TRUE(Outline->IsVisible(At({1, 0})));
  Outline->Open(Outline->getXMLDOMDocument(), u"");
  EXPECT_FALSE(Outline->IsVisible(At({1, 0})));
  EXPECT_TRUE(Outline->IsVisible(At({1, 1})));
  EXPECT_TRUE(Outline->getIsXML());
  EXPECT_FALSE(Outline->getIsJSON());
}

TEST_F(XMLOutline, RefreshInPlaceKeepsExpansionByIndexPath) {
  Outline->Open(OutlineXML(u"<r><a><x><x1/></x></a><b><y/></b><c><z/></c></r>"), u"");
  Outline->SetExpanded(At({0}), true);
  Outline->SetExpanded(At({0, 0}), true);
  Outline->SetExpanded(At({1}), true);
  Outline->SetExpanded(At({1}), false);  // collapsed: its children go
  Outline->SetExpanded(At({2}), true);
  const Int64 MadeBefore = Outline->NodesMade();

  // The new document: a/x still has children, b gains a child, c is now a
  // leaf, and a new element follows.
  Outline->Open(OutlineXML(u"<r><a><n><n1/><n2/></n></a><b><p/><q/></b><c>t</c><e><f/></e></r>"), u"");
  EXPECT_EQ(Outline->NodesMade(), MadeBefore) << "the refresh re-binds records and makes none";
  EXPECT_TRUE(Outline->Expanded(At({})));
  EXPECT_TRUE(Outline->Expanded(At({0})));
  EXPECT_EQ(Name(At({0, 0})), u"n") << "re-bound to the node at the same index path";
  EXPECT_TRUE(Outline->Expanded(At({0, 0})));
  EXPECT_EQ(Outline->ChildCount(At({0, 0})), 2u);
  EXPECT_EQ(Name(At({0, 0, 1})), u"n2");
  EXPECT_FALSE(Outline->Expanded(At({1})));
  EXPECT_TRUE(Outline->HasChildren(At({1})));
  EXPECT_FALSE(Outline->HasChildren(At({2}))) << "a node whose new element is a leaf loses its button";
  EXPECT_FALSE(Outline->Expanded(At({2})));
  EXPECT_EQ(Name(At({3})), u"e");

  // After an empty document the next one opens with its element expanded.
  Outline->Open(nullptr, u"");
  EXPECT_EQ(Outline->RootNodeCount(), 0u);
  Outline->Open(OutlineXML(u"<r><a/></r>"), u"");
  EXPECT_TRUE(Outline->Expanded(At({})));
}

TEST_F(XMLOutline, OneMoreLevelAndFullCollapse) {
  Outline->Open(OutlineXML(u"<r><a><a1><a2><a3/></a2></a1></a><b><b1><b2/></b1></b></r>"), u"");
  Outline->SetExpanded(At({0}), true);
  Outline->SetExpanded(At({0, 0}), true);
  // Open levels end at a1 (depth 2 below r) and at b (depth 1, closed).
  Outline->ExpandOneMoreLevel(Outline->RootNode());
  EXPECT_TRUE(Outline->Expanded(At({1}))) << "the shallowest closed level opens";
  EXPECT_FALSE(Outline->Expanded(At({0, 0, 0})));
  Outline->ExpandOneMoreLevel(Outline->RootNode());
  EXPECT_TRUE(Outline->Expanded(At({1, 0})));
  EXPECT_FALSE(Outline->Expanded(At({0, 0, 0}))) << "a2 is one level deeper than b1";
  Outline->ExpandOneMoreLevel(Outline->RootNode());
  EXPECT_TRUE(Outline->Expanded(At({0, 0, 0})));

  Outline->CollapseOneMoreLevel(Outline->RootNode());
  EXPECT_FALSE(Outline->Expanded(At({0, 0, 0}))) << "the deepest open level closes";
  EXPECT_TRUE(Outline->Expanded(At({1, 0})));
  Outline->CollapseOneMoreLevel(Outline->RootNode());
  EXPECT_FALSE(Outline->Expanded(At({0, 0})));
  EXPECT_FALSE(Outline->Expanded(At({1, 0})));
  EXPECT_TRUE(Outline->Expanded(At({0})));

  // One level below a given node only.
  Outline->ExpandOneMoreLevel(At({1}));
  EXPECT_TRUE(Outline->Expanded(At({1, 0})));
  EXPECT_FALSE(Outline->Expanded(At({0, 0})));
  Outline->ExpandOneMoreLevel(nullptr);

  Outline->FullExpandTree();
  EXPECT_TRUE(Outline->Expanded(At({0, 0, 0})));
  EXPECT_TRUE(Outline->Expanded(At({1, 0})));
  EXPECT_FALSE(Outline->HasChildren(At({0, 0, 0, 0})));
  Outline->FullCollapseTree();
  EXPECT_TRUE(Outline->Expanded(At({}))) << "the document element stays open";
  EXPECT_FALSE(Outline->Expanded(At({0})));
  EXPECT_FALSE(Outline->Expanded(At({1})));
}

TEST_F(XMLOutline, SelectionByAddressFollowsTheShownAncestors) {
  Outline->Open(OutlineXML(u"<r><a><b/><!--c--><d>text</d></a><e/></r>"), u"");
  Outline->SelectNodeByXMLAddressWithoutText(OutlineAddress({1, 1, 3}));
  EXPECT_EQ(SelectedName(), u"d");
  EXPECT_TRUE(Outline->Expanded(At({0}))) << "the ancestors open";
  EXPECT_EQ(Outline->FocusedNode(), Outline->getSelectedVirtualNode());
  EXPECT_EQ(Outline->getXPathOfSelectedXMLDOMNode(), u"/r/a/d");

  // The text inside d: d is a leaf, so the walk ends there.
  Outline->SelectNodeByXMLAddressWithoutText(OutlineAddress({1, 1, 3, 0}, true));
  EXPECT_EQ(SelectedName(), u"d");

  // The address of the selected node reads back (text nodes counted).
  Outline->SelectNodeByXMLAddressWithoutText(OutlineAddress({1, 2}));
  EXPECT_EQ(SelectedName(), u"e");
  const Ref<IyFastIntegerList> Back = Outline->getXMLAddressWithTextOfSelectedXMLDOMNode()->getAddress();
  ASSERT_EQ(Back->getCount(), 2);
  EXPECT_EQ(Back->getValues(1), 2);

  // Past the children of a level: nothing is selected.
  Outline->SelectNodeByXMLAddressWithoutText(OutlineAddress({1, 9}));
  EXPECT_EQ(Outline->getSelectedVirtualNode(), nullptr);
  EXPECT_EQ(Outline->FocusedNode(), nullptr);
  EXPECT_EQ(Outline->getXPathOfSelectedXMLDOMNode(), u"");
  EXPECT_EQ(Outline->getXMLAddressWithTextOfSelectedXMLDOMNode()->getAddress()->getCount(), 0);
}

TEST_F(XMLOutline, SelectionByAddressAtEachDepthAndAfterARebuild) {
  // Nodes before the document element and text between the entries: the
  // address counts the first two, the outline's rows skip the text.
  const String Before = u"<?pi x?><!--c--><r id='r'>";
  const String Rest =
      u"<a id='a'><b id='b'/><!--k--><c id='c'><d id='d'/></c></a>t<e id='e'/><f id='f'><g id='g'/></f></r>";
  auto SelectedId = [&](std::initializer_list<Integer> Address) {
    Outline->SelectNodeByXMLAddressWithoutText(OutlineAddress(Address));
    const Ref<IXMLDOMNode> S = Outline->getSelectedXMLDOMNode();
    const Ref<IXMLDOMNode> Id = S ? S->selectSingleNode(u"@id") : nullptr;
    return Id ? Id->Get_text() : String(u"(none)");
  };
  struct Case {
    std::initializer_list<Integer> Address;
    const char16_t* Id;
  };
  Outline->Open(OutlineXML(Before + Rest), u"");
  for (const Case& C : {Case{{3}, u"r"}, Case{{3, 1}, u"a"}, Case{{3, 2}, u"e"}, Case{{3, 3}, u"f"},
                        Case{{3, 1, 3, 1}, u"d"}, Case{{3, 3, 1}, u"g"}, Case{{3, 1}, u"a"}})
    EXPECT_EQ(SelectedId(C.Address), C.Id) << "address ending " << *(C.Address.end() - 1);
  // A rebuilt document with an entry in front: the same addresses name the
  // new nodes, nothing of the former selection is kept.
  Outline->Open(OutlineXML(Before + u"<n id='n'/>" + Rest), u"");
  for (const Case& C : {Case{{3, 1}, u"n"}, Case{{3, 2}, u"a"}, Case{{3, 4}, u"f"}, Case{{3, 2, 3, 1}, u"d"},
                        Case{{3, 4, 1}, u"g"}, Case{{3, 5}, u"(none)"}})
    EXPECT_EQ(SelectedId(C.Address), C.Id) << "address ending " << *(C.Address.end() - 1);
}

TEST_F(XMLOutline, SelectionFarDownALongListMakesOnlyThatRow) {
  // 3,000 entries with text between them: the 2,500th entry is child 4,999.
  String XML = u"<r>";
  for (int I = 1; I <= 3000; ++I) {
    const std::string N = std::to_string(I);
    XML += u"\n<e n='" + String(N.begin(), N.end()) + u"'/>";
  }
  Outline->Open(OutlineXML(XML + u"\n</r>"), u"");
  Outline->SelectNodeByXMLAddressWithoutText(OutlineAddress({1, 2500}));
  const PVirtualNode Root = Outline->ChildAt(Outline->RootNode(), 0);
  EXPECT_EQ(Outline->getSelectedVirtualNode(), Outline->MadeChildAt(Root, 4999));
  EXPECT_EQ(Outline->getXPathOfSelectedXMLDOMNode(), u"/r/e");
  EXPECT_EQ(Outline->getSelectedXMLDOMNode()->selectSingleNode(u"@n")->Get_text(), u"2500");
  EXPECT_EQ(Outline->MadeChildAt(Root, 3000), nullptr) << "the rows before it were not made";
  // The selection that follows the caret is scrolled into the visible rows.
  const TRect Shown = Outline->GetDisplayRect(Outline->getSelectedVirtualNode(), NoColumn, false);
  EXPECT_GE(Shown.Top, 0);
  EXPECT_LE(Shown.Bottom, Outline->ClientRect().Bottom);
  // Its neighbour, bound later from the other side, still gets its own node.
  Outline->SelectNodeByXMLAddressWithoutText(OutlineAddress({1, 2499}));
  EXPECT_EQ(Outline->getSelectedXMLDOMNode()->selectSingleNode(u"@n")->Get_text(), u"2499");
  // A caret in the text after an entry: that text's row, the 2,800th
  // entry's next sibling, made alone too.
  Outline->SelectNodeByXMLAddressWithoutText(OutlineAddress({1, 2800}, true));
  EXPECT_EQ(Outline->getSelectedVirtualNode(), Outline->MadeChildAt(Root, 5600));
  EXPECT_EQ(Outline->getSelectedXMLDOMNode()->Get_nodeType(), NODE_TEXT);
  EXPECT_EQ(Outline->MadeChildAt(Root, 5500), nullptr) << "the rows before it were not made";
  // A refresh with a new document re-binds the made rows by position.
  Outline->Open(OutlineXML(XML + u"\n</r>"), u"");
  EXPECT_EQ(Outline->XMLDOMNodeOf(Outline->MadeChildAt(Root, 4999))->selectSingleNode(u"@n")->Get_text(), u"2500");
}

TEST_F(XMLOutline, JSONRouteStopsAtTheDeepestNodeShown) {
  // Line 1: {"a":{"b":"text","c":[1,{"d":2}]}}
  const Ref<IXMLDOMDocument2> D =
      New<CyJSONXMLDOMDocumentBuilder>()->Build(u"{\"a\":{\"b\":\"text\",\"c\":[1,{\"d\":2}]}}");
  Outline->Open(D, u"");
  EXPECT_TRUE(Outline->getIsJSON());
  // Inside "text": the route leads to the text node below b, which the
  // outline shows as a leaf.
  Outline->SelectNodeByJSONAddress(New<CyJSONAddress>(1, 13, 1, 13));
  EXPECT_EQ(SelectedName(), u"b");
  // Its address is the member's text, from its name to the end of its
  // value: what the editor selects for it.
  const Ref<IyJSONAddress> A = Outline->getJSONAddressOfSelectedXMLDOMNode();
  const String Text = u"{\"a\":{\"b\":\"text\",\"c\":[1,{\"d\":2}]}}";
  EXPECT_EQ(A->getHeadLine(), 1);
  EXPECT_EQ(A->getTailLine(), 1);
  EXPECT_EQ(CharToUTF8Lenient(
                Text.substr(size_t(A->getHeadLinepos() - 1), size_t(A->getTailLinepos() - A->getHeadLinepos()))),
            "\"b\":\"text\"")
      << CharToUTF8Lenient(A->getToStr());
  // Inside the 2 of "d": array element 2, member d (a leaf).
  Outline->SelectNodeByJSONAddress(New<CyJSONAddress>(1, 30, 1, 30));
  EXPECT_EQ(SelectedName(), u"d");
  Outline->ClearSelection();
  EXPECT_EQ(Outline->getJSONAddressOfSelectedXMLDOMNode()->getHeadLine(), -1);
}

TEST_F(XMLOutline, CopyWritesTheSelectedNodeOnly) {
  Outline->Open(OutlineXML(u"<r><a k='v'>t</a></r>"), u"");
  const Ref<OutlineSink> Nothing = New<OutlineSink>();
  Outline->WriteSelectedNodes(Ref<IyOutputStream>(Nothing));
  EXPECT_EQ(Nothing->Text, u"");
  Outline->SelectNodeByXMLAddressWithoutText(OutlineAddress({1, 1}));
  const Ref<OutlineSink> S = New<OutlineSink>();
  Outline->WriteSelectedNodes(Ref<IyOutputStream>(S));
  EXPECT_NE(S->Text.find(u"a"), String::npos);
  EXPECT_NE(S->Text.find(u"v"), String::npos);
}

// Arrays nested as deep as the JSON tree takes them, each level shown; a
// document 100,000 levels deep is refused at the tree's bound and shows no
// nodes.
TEST_F(XMLOutline, DocumentAtTheDeepestNestingAndPastIt) {
  constexpr Integer Depth = Integer(JSONTreeMaxDepth);
  auto Deep = [] { return New<CyJSONXMLDOMDocumentBuilder>()->Build(String(Depth, u'[') + String(Depth, u']')); };
  Outline->Open(Deep(), u"");
  Outline->FullExpandTree();
  PVirtualNode N = Outline->ChildAt(Outline->RootNode(), 0);
  Integer Levels = 1;
  while (Outline->Expanded(N)) {
    N = Outline->ChildAt(N, 0);
    ++Levels;
  }
  EXPECT_EQ(Levels, Depth) << "every array with a child is open";
  EXPECT_EQ(Outline->RootTotalHeight(), Int64{Depth} * Outline->DefaultNodeHeight());

  // The deepest open array is the innermost one's parent.
  PVirtualNode Parent = N->Parent;
  Outline->CollapseOneMoreLevel(Outline->RootNode());
  EXPECT_FALSE(Outline->Expanded(Parent));
  EXPECT_TRUE(Outline->Expanded(Parent->Parent));
  Outline->ExpandOneMoreLevel(Outline->RootNode());
  EXPECT_TRUE(Outline->Expanded(Parent));

  // Refresh in place with a new document of the same shape.
  Outline->Open(Deep(), u"");
  EXPECT_EQ(Outline->RootTotalHeight(), Int64{Depth} * Outline->DefaultNodeHeight());

  // The route to the innermost array: one step a level.
  Outline->SelectNodeByJSONAddress(New<CyJSONAddress>(1, Depth, 1, Depth));
  PVirtualNode S = Outline->getSelectedVirtualNode();
  ASSERT_TRUE(S);
  EXPECT_EQ(Outline->GetNodeLevel(S), Depth - 1);

  Outline->FullCollapseTree();
  EXPECT_EQ(Outline->RootTotalHeight(), 2 * Int64{Outline->DefaultNodeHeight()});

  constexpr size_t Past = 100000;
  Outline->Open(New<CyJSONXMLDOMDocumentBuilder>()->Build(String(Past, u'[') + String(Past, u']')), u"");
  Outline->FullExpandTree();
  EXPECT_EQ(Outline->RootTotalHeight(), 0);
  Outline->Close();
}

}  // namespace
