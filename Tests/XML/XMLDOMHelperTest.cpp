/*
 * Tests the shared DOM helper on small in-memory nodes: which helper answers for a node, how a
 * node becomes an address and is found again by one, and how a name attribute becomes a name. A
 * TreeNode carries its own helper, a JavaNode answers some questions itself, and a plain
 * ForeignNode is left to the registered engine. The fixture registers that engine before a test
 * and clears it afterwards, because the registration is shared state outside the fixture. The test
 * classes give differing answers, so an expectation shows which of them was asked.
 */
#include <gtest/gtest.h>

#include "XML/JSONXMLDOM_y.h"
#include "XML/XMLDOMBase_y.h"
#include "XML/XMLDOMHelper_y.h"

namespace {

// A tree of the system's own kind: nodes with a type, a name, a value,
// children and (for attributes) an owner element, served by TreeDOM.
class TreeNode;

// Compares nodes by identity and supplies the link that Get_parentNode withholds, from an
// attribute to its element. What is not overridden here is inherited from CyJSONXMLDOM.
class TreeDOM : public CyJSONXMLDOM {
 public:
  bool AreSame(const Ref<IXMLDOMNode>& A, const Ref<IXMLDOMNode>& B) override { return A == B; }
  Ref<IXMLDOMNode> GetOwnerNode(const Ref<IXMLDOMNode>& Node) override;
  Ref<IyXMLDOM> GetXMLDOM(const Ref<IXMLDOMNode>&) override { return Ref<IyXMLDOM>(this); }
};

class TreeAttributes : public CyXMLDOMNamedNodeMapNIL {
 public:
  explicit TreeAttributes(TreeNode* Owner) : _Owner(Owner) {}
  Ref<IXMLDOMNode> getNamedItem(StringView Name) override;

 private:
  // A plain pointer that does not keep the node alive. Get_attributes makes a new map at each
  // call, and that map is valid only while its node lives.
  TreeNode* _Owner;
};

class TreeNode : public CyXMLDOMNode {
 public:
  TreeNode(const Ref<IyXMLDOM>& DOM, TyDOMNodeType Type, StringView Name, TyDOMVariant Value = {})
      : _DOM(DOM), _Type(Type), _Name(Name), _Value(std::move(Value)) {}
  // Files an attribute apart from the children, so Get_firstChild and the sibling search never
  // meet it. Both kinds get _Parent; for an attribute this is the owner element, which
  // TreeDOM::GetOwnerNode returns.
  Ref<TreeNode> Add(TyDOMNodeType Type, StringView Name = u"", TyDOMVariant Value = {}) {
    auto C = New<TreeNode>(_DOM, Type, Name, std::move(Value));
    // A plain pointer upwards, since the parent already holds the child by Ref. A test must
    // therefore keep the document in a variable for as long as it walks up from nodes below it.
    C->_Parent = this;
    (Type == NODE_ATTRIBUTE ? _Attributes : _Children).push_back(C);
    return C;
  }
  Ref<IyXMLDOM> Get_xmldom() override { return _DOM; }
  TyDOMNodeType Get_nodeType() override { return _Type; }
  String Get_nodeName() override { return _Name; }
  TyDOMVariant Get_nodeValue() override { return _Value; }
  Ref<IXMLDOMNode> Get_parentNode() override { return _Type == NODE_ATTRIBUTE ? nullptr : Ref<IXMLDOMNode>(_Parent); }
  Ref<IXMLDOMNode> Get_firstChild() override { return _Children.empty() ? nullptr : _Children.front(); }
  Ref<IXMLDOMNode> Get_nextSibling() override { return Sibling(+1); }
  Ref<IXMLDOMNode> Get_previousSibling() override { return Sibling(-1); }
  Ref<IXMLDOMNamedNodeMap> Get_attributes() override { return New<TreeAttributes>(this); }
  TreeNode* _Parent = nullptr;
  std::vector<Ref<TreeNode>> _Attributes;

 private:
  // Finds this node in the parent's list by identity, so no position has to be stored or updated
  // by Add. A node without a parent and an attribute have no siblings.
  Ref<IXMLDOMNode> Sibling(int Step) {
    if (!_Parent || _Type == NODE_ATTRIBUTE) return nullptr;
    const auto& S = _Parent->_Children;
    for (size_t I = 0; I < S.size(); ++I)
      if (S[I].get() == this) {
        // Unsigned wrap-around lets one comparison guard both ends. At I = 0 a step of -1 gives
        // the largest size_t, which is not below S.size(), so the result is null; at I = 2 it
        // gives 1.
        const size_t J = I + size_t(Step);
        return J < S.size() ? Ref<IXMLDOMNode>(S[J]) : nullptr;
      }
    return nullptr;
  }
  Ref<IyXMLDOM> _DOM;
  TyDOMNodeType _Type;
  String _Name;
  TyDOMVariant _Value;
  std::vector<Ref<TreeNode>> _Children;
};

Ref<IXMLDOMNode> TreeDOM::GetOwnerNode(const Ref<IXMLDOMNode>& Node) {
  // The cast gives null for a null node and for a node of another DOM, so both end as "no owner",
  // just like a TreeNode that was never added to a parent.
  auto* N = dynamic_cast<TreeNode*>(Node.get());
  return N && N->_Parent ? Ref<IXMLDOMNode>(N->_Parent) : nullptr;
}

Ref<IXMLDOMNode> TreeAttributes::getNamedItem(StringView Name) {
  for (const auto& A : _Owner->_Attributes)
    if (A->Get_nodeName() == Name) return A;
  return nullptr;
}

// Defines a member that raises with its own name as the message. The empty u"" joins the
// stringized name and makes the whole literal UTF-16.
#define FOREIGN_MEMBER(Result, Name, Params) \
  Result Name Params override { RaiseDOMNotImplemented(u"" #Name); }

// A node of another DOM (the engine's or a Java processor's): not one of
// the system's own.
class ForeignNode : public CyObject, public virtual IXMLDOMNode {
 public:
  // Expands the macro above over the list of node members. The two members below are written by
  // hand because they are not in that list; a second definition would not compile.
  XMLDOM_NODE_MEMBERS(FOREIGN_MEMBER)
  Ref<IXMLDOMNamedNodeMap> Get_attributes() override { RaiseDOMNotImplemented(u"Get_attributes"); }
  Ref<IXMLDOMNodeList> Get_childNodes() override { RaiseDOMNotImplemented(u"Get_childNodes"); }
};

// The engine's helper as far as these tests need it.
class EngineDOM : public CyJSONXMLDOM {
 public:
  bool AreSame(const Ref<IXMLDOMNode>& A, const Ref<IXMLDOMNode>& B) override { return A == B; }
  // True here but false in JavaNode, so the test can tell the engine's answer from the node's own.
  bool IsWhitespaceOnly(const Ref<IXMLDOMNode>&) override { return true; }
  Ref<IyXMLDOM> GetXMLDOM(const Ref<IXMLDOMNode>&) override { return GetMSXMLDOM(); }
};

class JavaNode : public ForeignNode, public virtual IyJavaXMLDOMNode {
 public:
  explicit JavaNode(const Ref<IyXMLDOM>& DOM) : _DOM(DOM) {}
  // The sibling index and the index below differ, 7 and 8, so that mixing up the two calls fails
  // the test.
  Integer getElementSiblingIndex() override { return 7; }
  Integer getIndex() override { return 8; }
  String getNodeValueSHORT() override { return u"short"; }
  Ref<IXMLDOMNode> getOwnerNode() override { return nullptr; }
  Ref<IyXMLMoodyLocation> getXMLMoodyLocation() override { RaiseDOMNotImplemented(u"getXMLMoodyLocation"); }
  Ref<IyXMLMoodyLocationNoText> getXMLMoodyLocationNoText() override {
    RaiseDOMNotImplemented(u"getXMLMoodyLocationNoText");
  }
  Ref<IyXMLMoodyPint> getXMLMoodyPint() override { return New<CyXMLMoodyPint>(3, 4, 1); }
  bool getIsWhitespaceOnly() override { return false; }
  Ref<IyXMLDOM> getJavaXMLDOM() override { return _DOM; }

 private:
  Ref<IyXMLDOM> _DOM;
};

class JavaDOM : public EngineDOM {
 public:
  bool SupportsXMLMoodyPint(const Ref<IXMLDOMNode>&) override { return true; }
};

class XMLDOMHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterMSXMLDOM(Engine); }
  // GoogleTest builds a new fixture for each test, but the registration is not part of it. Without
  // this line the next user would still find the engine of a finished test.
  void TearDown() override { RegisterMSXMLDOM(nullptr); }
  const Ref<IyXMLDOM> Engine = New<EngineDOM>();
  const Ref<IyXMLDOM> Tree = New<TreeDOM>();
  const Ref<IyXMLDOM> Java = New<JavaDOM>();
};

std::vector<Integer> IndexesOf(const Ref<IyXMLAddress>& A) {
  std::vector<Integer> R;
  for (Integer I = 0; I < A->getAddress()->getCount(); ++I) R.push_back(A->getAddress()->getValues(I));
  return R;
}

// Builds an address in the form the lookup accepts: sibling text ignored, and not marked as white
// space only, which would raise the last index by one.
Ref<IyXMLAddress> LookupAddress(std::vector<Integer> Indexes, bool IsText) {
  const Ref<IyFastIntegerList> L = New<CyFastIntegerList>();
  for (Integer I : Indexes) L->InsertAtEnd(I);
  return New<CyXMLAddress>(L, true, IsText, false);
}

TEST_F(XMLDOMHelperTest, DispatchByKindOfNode) {
  const auto D = GetSharedXMLDOM();
  const Ref<IXMLDOMNode> Engine1 = New<ForeignNode>(), Engine2 = New<ForeignNode>();
  const Ref<IXMLDOMNode> Json = New<CyXMLDOMElement>();  // its xmldom is not offered by the base
  const auto Doc = New<TreeNode>(Tree, NODE_DOCUMENT, u"#document");
  const Ref<IXMLDOMNode> Own = Doc->Add(NODE_ELEMENT, u"a", String(u" \ta "));
  const Ref<IXMLDOMNode> Java1 = New<JavaNode>(Java);

  EXPECT_EQ(D->GetXMLDOM(Engine1).get(), Engine.get());
  EXPECT_EQ(D->GetXMLDOM(Own).get(), Tree.get());
  EXPECT_EQ(D->GetXMLDOM(Java1).get(), Java.get());
  EXPECT_THROW(D->GetXMLDOM(Json), EDOMNotImplemented);

  EXPECT_TRUE(D->AreSame(Engine1, Engine1));
  EXPECT_FALSE(D->AreSame(Engine1, Engine2));
  EXPECT_FALSE(D->AreSame(Own, Engine1));  // different kinds: the engine's helper answers
  EXPECT_TRUE(D->AreSame(Own, Own));

  EXPECT_EQ(D->GetNodeValue(Own), u" \ta ");
  // The short form is trimmed: blank, tab, "a", blank becomes "a", while GetNodeValue above
  // returns the value untouched.
  EXPECT_EQ(D->GetNodeValueSHORT(Own), u"a");
  EXPECT_FALSE(D->IsWhitespaceOnly(Own));
  EXPECT_TRUE(D->IsWhitespaceOnly(Engine1));
  EXPECT_FALSE(D->IsWhitespaceOnly(Java1));  // the Java node's own answer
  EXPECT_EQ(D->GetElementSiblingIndex(Java1), 7);
  EXPECT_EQ(D->GetIndex(Java1), 8);
  EXPECT_EQ(D->GetXMLMoodyPint(Java1)->getRound(), 1);
  // True comes from the override in JavaDOM. TreeDOM and EngineDOM have none, so the two checks
  // below get the inherited answer, false.
  EXPECT_TRUE(D->SupportsXMLMoodyPint(Java1));
  EXPECT_FALSE(D->SupportsXMLMoodyPint(Own));
  EXPECT_FALSE(D->SupportsXMLMoodyPint(Engine1));

  // Receives the position from Find. None of the three kinds of node supports the search here, so
  // the call raises and the value is not examined.
  Integer Index = 0;
  for (const auto& N : {Engine1, Own, Java1})
    EXPECT_THROW(D->Find(N, Ref<IyXMLMoodyPint>(New<CyXMLMoodyPint>(1, 1, 1)), Index), EDOMNotImplemented);

  // Without a registered engine a foreign node has no helper, and the call raises instead of
  // returning null. TearDown clears the registration a second time, which must stay harmless.
  RegisterMSXMLDOM(nullptr);
  EXPECT_THROW(D->GetXMLDOM(Engine1), EDOMNotImplemented);
}

TEST_F(XMLDOMHelperTest, AddressesOfNodes) {
  // <?xml?><!--c--><!DOCTYPE r><r a="1"><x/>text<![CDATA[d]]><y>t</y></r>
  const auto Doc = New<TreeNode>(Tree, NODE_DOCUMENT, u"#document");
  // Three nodes stand before the root element, yet its index below is 2, not 4: indexes start at 1
  // and not every kind of node counts.
  Doc->Add(NODE_PROCESSING_INSTRUCTION, u"xml");
  Doc->Add(NODE_COMMENT);
  Doc->Add(NODE_DOCUMENT_TYPE, u"r");
  const auto Root = Doc->Add(NODE_ELEMENT, u"r");
  const auto Attr = Root->Add(NODE_ATTRIBUTE, u"a", String(u"1"));
  const auto X = Root->Add(NODE_ELEMENT, u"x");
  const auto Text = Root->Add(NODE_TEXT);
  const auto CData = Root->Add(NODE_CDATA_SECTION);
  const auto Y = Root->Add(NODE_ELEMENT, u"y");
  const auto YText = Y->Add(NODE_TEXT);

  EXPECT_EQ(IndexesOf(XMLAddressFromXMLDOMNode(Root)), (std::vector<Integer>{2}));
  // An attribute has no index of its own. It gets the address of its owner element, {2}, and is
  // not marked as text.
  const auto AttrAddress = XMLAddressFromXMLDOMNode(Attr);
  EXPECT_EQ(IndexesOf(AttrAddress), (std::vector<Integer>{2}));
  EXPECT_FALSE(AttrAddress->getIsTextNode());
  EXPECT_EQ(IndexesOf(XMLAddressFromXMLDOMNode(Y)), (std::vector<Integer>{2, 2}));  // the CDATA does not count
  EXPECT_EQ(XMLAddressFromXMLDOMNode(Y)->getToStr(), u"2, 2 (no text)");
  const auto TextAddress = XMLAddressFromXMLDOMNode(Text);
  EXPECT_EQ(IndexesOf(TextAddress), (std::vector<Integer>{2, 2}));  // after its previous sibling x
  EXPECT_TRUE(TextAddress->getIsTextNode());
  EXPECT_EQ(XMLAddressFromXMLDOMNode(YText)->getToStr(), u"2, 2, 1 (text)");
  // A null node gives an address with no indexes, not a null address.
  EXPECT_TRUE(IndexesOf(XMLAddressFromXMLDOMNode(nullptr)).empty());
  // A node whose helper knows no owner has no address.
  const Ref<IXMLDOMNode> Detached = New<TreeNode>(Tree, NODE_ELEMENT, u"d");
  EXPECT_TRUE(IndexesOf(XMLAddressFromXMLDOMNode(Detached)).empty());

  // Looking up counts the CDATA section: y is the third counted child.
  EXPECT_EQ(XMLDOMNodeFromXMLAddress(Doc, LookupAddress({2, 3}, false), false).get(), Y.get());
  EXPECT_EQ(XMLDOMNodeFromXMLAddress(Doc, LookupAddress({2, 2}, false), false).get(), CData.get());
  // The lookup numbers a text by the counted node before it: 1 means the text after x, and 0 in
  // the next line means text before any counted child. XMLAddressFromXMLDOMNode numbers the same
  // texts one higher, {2, 2} and {2, 2, 1}.
  EXPECT_EQ(XMLDOMNodeFromXMLAddress(Doc, LookupAddress({2, 1}, true), false).get(), Text.get());
  EXPECT_EQ(XMLDOMNodeFromXMLAddress(Doc, LookupAddress({2, 3, 0}, true), false).get(), YText.get());
  // Last index 0 under an element that starts with a child element: the element itself.
  EXPECT_EQ(XMLDOMNodeFromXMLAddress(Doc, LookupAddress({2, 0}, true), false).get(), Root.get());
  // The root has fewer than nine counted children, so the result is null and nothing is raised.
  EXPECT_FALSE(XMLDOMNodeFromXMLAddress(Doc, LookupAddress({2, 9}, false), false));
  // An address taken straight from a node is refused by an assertion, even though its indexes look
  // usable. The addresses accepted above come from LookupAddress.
  EXPECT_THROW(XMLDOMNodeFromXMLAddress(Doc, XMLAddressFromXMLDOMNode(Y), false), EAssertionFailed);
}

TEST_F(XMLDOMHelperTest, NameAttributesOfNodes) {
  const auto Doc = New<TreeNode>(Tree, NODE_DOCUMENT, u"#document");
  const auto E = Doc->Add(NODE_ELEMENT, u"element");
  E->Add(NODE_ATTRIBUTE, u"name", String(u"{urn:x}local"));
  // The namespace in braces is cut off: "{urn:x}local" gives "local". A node without a name
  // attribute, such as the document in the next line, gives the empty string.
  EXPECT_EQ(NodeNameAttributeLocalName(E), u"local");
  EXPECT_EQ(NodeNameAttributeLocalName(Doc), u"");
  const auto M = New<CyXMLPrefixMappings>();
  M->setNamespaceURIByPrefix(u"p", u"urn:x");
  String Q;
  EXPECT_TRUE(NameAttributeToQName(M, Ref<IXMLDOMNode>(E), Q));
  EXPECT_EQ(Q, u"p:local");
  // Now both "p" and the empty prefix stand for urn:x. The empty one is preferred, so the result
  // changes from "p:local" to "local".
  M->setNamespaceURIByPrefix(u"", u"urn:x");
  EXPECT_TRUE(NameAttributeToQName(M, Ref<IXMLDOMNode>(E), Q));
  EXPECT_EQ(Q, u"local");
}

}  // namespace
