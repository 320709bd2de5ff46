/*
 * Checks the default behaviour of the DOM base classes, on which concrete nodes build by
 * overriding members. A member either has a harmless default, such as an empty child list or an
 * error code of 0, or raises EDOMNotImplemented. Nodes are created directly and then asked through
 * their various interfaces, which must all reach the same implementation. The last part passes
 * such nodes to the shared JSON helper, which compares them and reads their values.
 */
#include <gtest/gtest.h>

#include "XML/JSONXMLDOM_y.h"
#include "XML/XMLDOMBase_y.h"

namespace {

TEST(XMLDOMBaseTest, NodeTypesThroughEveryInterface) {
  Ref<IXMLDOMText> Text = New<CyXMLDOMText>();
  EXPECT_EQ(Text->Get_nodeType(), NODE_TEXT);
  EXPECT_EQ(Ref<IXMLDOMCharacterData>(Text)->Get_nodeType(), NODE_TEXT);
  EXPECT_EQ(Ref<IXMLDOMNode>(Text)->Get_nodeType(), NODE_TEXT);
  EXPECT_EQ(Ref<IXMLDOMNode>(New<CyXMLDOMElement>())->Get_nodeType(), NODE_ELEMENT);
  EXPECT_EQ(Ref<IXMLDOMNode>(New<CyXMLDOMAttribute>())->Get_nodeType(), NODE_ATTRIBUTE);
  EXPECT_EQ(Ref<IXMLDOMNode>(New<CyXMLDOMDocument>())->Get_nodeType(), NODE_DOCUMENT);
  EXPECT_EQ(Ref<IXMLDOMDocument>(New<CyXMLDOMDocument2>())->Get_nodeType(), NODE_DOCUMENT);
  // Nodes without a type of their own raise, and can be caught.
  EXPECT_THROW(Ref<IXMLDOMNode>(New<CyXMLDOMNode>())->Get_nodeType(), EDOMNotImplemented);
  // Character data is only a base for text here, so like the plain node it has no type to report.
  EXPECT_THROW(Ref<IXMLDOMNode>(New<CyXMLDOMCharacterData>())->Get_nodeType(), EDOMNotImplemented);
}

TEST(XMLDOMBaseTest, InterfacesAnswered) {
  Ref<IyObject> Text = New<CyXMLDOMText>();
  EXPECT_TRUE(Query<IXMLDOMText>(Text) && Query<IXMLDOMCharacterData>(Text) && Query<IXMLDOMNode>(Text) &&
              Query<IXMLDOMNodeExtra>(Text) && Query<IDispatch>(Text));
  EXPECT_FALSE(Query<IXMLDOMElement>(Text));
  Ref<IyObject> Doc = New<CyXMLDOMDocument2>();
  EXPECT_TRUE(Query<IXMLDOMDocument2>(Doc) && Query<IXMLDOMDocument>(Doc) && Query<IXMLDOMNode>(Doc) &&
              Query<IXMLDOMDocument2Extra>(Doc) && Query<IXMLDOMNodeExtra>(Doc));
  // Also by identifier.
  Ref<IxObject> Out;
  // QueryInterface returns 0 on success and puts the interface into Out. The parse error below is
  // not a node and so does not answer the node interface.
  EXPECT_EQ(Doc->QueryInterface(IXMLDOMNodeExtra::IID, Out), 0);
  EXPECT_FALSE(Query<IXMLDOMNodeExtra>(New<CyXMLDOMParseError>()));
}

TEST(XMLDOMBaseTest, EmptyAttributesAndChildren) {
  for (Ref<IXMLDOMNode> N : {Ref<IXMLDOMNode>(New<CyXMLDOMText>()), Ref<IXMLDOMNode>(New<CyXMLDOMDocument2>()),
                             Ref<IXMLDOMNode>(New<CyXMLDOMElement>())}) {
    Ref<IXMLDOMNamedNodeMap> A = N->Get_attributes();
    ASSERT_TRUE(A);
    EXPECT_EQ(A->Get_length(), 0);
    // Every call creates a new map, so callers must not compare maps by reference or expect to get
    // the same one twice.
    EXPECT_FALSE(A == N->Get_attributes());
    Ref<IXMLDOMNodeList> C = N->Get_childNodes();
    ASSERT_TRUE(C);
    EXPECT_EQ(C->Get_length(), 0);
    // Only the length of the empty list and map can be asked. Even index 0 raises instead of
    // giving null, so a loop has to check Get_length first.
    EXPECT_THROW(C->Get_item(0), EDOMNotImplemented);
    EXPECT_THROW(C->nextNode(), EDOMNotImplemented);
    EXPECT_THROW(A->Get_item(0), EDOMNotImplemented);
    EXPECT_THROW(A->reset(), EDOMNotImplemented);
  }
}

TEST(XMLDOMBaseTest, MembersWithoutDefaultRaiseWithTheirName) {
  Ref<IXMLDOMParseError> E = New<CyXMLDOMParseError>();
  EXPECT_EQ(E->Get_errorCode(), 0);
  EXPECT_THROW(E->Get_line(), EDOMNotImplemented);
  EXPECT_THROW(E->Get_url(), EDOMNotImplemented);
  try {
    Ref<IXMLDOMDocument2>(New<CyXMLDOMDocument2>())->Get_documentElement();
    FAIL();
  } catch (const EDOMNotImplemented& X) {
    // The message names the class that defines the member, CyXMLDOMDocument, although the object
    // is a CyXMLDOMDocument2.
    EXPECT_EQ(X.Message(), u"The DOM member CyXMLDOMDocument.Get_documentElement is not implemented for this node.");
  }
  EXPECT_THROW(Ref<IXMLDOMDocument2Extra>(New<CyXMLDOMDocument2>())->select(1, 1), EDOMNotImplemented);
  EXPECT_THROW(Ref<IXMLDOMNodeExtra>(New<CyXMLDOMElement>())->Get_xmldom(), EDOMNotImplemented);
  EXPECT_THROW(Ref<IXMLDOMCharacterData>(New<CyXMLDOMText>())->Get_length(), EDOMNotImplemented);
}

TEST(XMLDOMBaseTest, VariantTexts) {
  // An empty variant gives empty text, not an error, and a boolean is written with a capital
  // letter.
  EXPECT_EQ(DOMVariantToStr(TyDOMVariant()), u"");
  EXPECT_EQ(DOMVariantToStr(TyDOMVariant(Integer(-42))), u"-42");
  EXPECT_EQ(DOMVariantToStr(TyDOMVariant(String(u"x"))), u"x");
  EXPECT_EQ(DOMVariantToStr(TyDOMVariant(true)), u"True");
}

// A text node with a value and an identity of its own.
class CyValueText : public CyXMLDOMText, public virtual IyXMLDOMNodeIdentity {
 public:
  CyValueText(TyDOMVariant Value, const void* Id) : _Value(std::move(Value)), _Id(Id) {}
  TyDOMVariant Get_nodeValue() override { return _Value; }
  const void* getNodeIdentity() override { return _Id; }

 private:
  TyDOMVariant _Value;
  const void* _Id;
};

TEST(XMLDOMBaseTest, JSONHelper) {
  Ref<IyXMLDOM> H = GetXMLDOMForJSON();
  EXPECT_TRUE(H == GetXMLDOMForJSON());
  // Only the addresses of A and B are used, as two distinct identities; their values are never
  // read.
  int A, B;
  Ref<IXMLDOMNode> N1 = New<CyValueText>(TyDOMVariant(String(u" \ta\r\n ")), &A);
  // It shares N1's identity but has no value, so AreSame can only succeed by comparing identities,
  // not contents.
  Ref<IXMLDOMNode> N1Again = New<CyValueText>(TyDOMVariant(), &A);
  Ref<IXMLDOMNode> N2 = New<CyValueText>(TyDOMVariant(), &B);
  // Wrappers of one node are the same node; comparing never ends the process.
  EXPECT_TRUE(H->AreSame(N1, N1Again));
  EXPECT_FALSE(H->AreSame(N1, N2));
  // A plain text node is given no identity, yet it must equal itself and differ from a node that
  // has one.
  Ref<IXMLDOMNode> Plain = New<CyXMLDOMText>();
  EXPECT_TRUE(H->AreSame(Plain, Plain));
  EXPECT_FALSE(H->AreSame(Plain, N1));
  EXPECT_EQ(H->GetNodeValue(N2), u"");
  EXPECT_EQ(H->GetNodeValue(N1), u" \ta\r\n ");
  // The short form drops the blanks, tabs and line ends around the text, leaving "a", while
  // GetNodeValue returns the value untouched.
  EXPECT_EQ(H->GetNodeValueSHORT(N1), u"a");
  // These optional questions answer null or false by default, so callers can ask them of any such
  // node. Find, SelectNodes and GetIndex below have no neutral answer and raise.
  EXPECT_FALSE(H->GetOwnerNode(N1));
  EXPECT_FALSE(H->SupportsXMLMoodyPint(N1) || H->SupportsXMLMoodyLocationNoText(N1) || H->IsWhitespaceOnly(N1));
  EXPECT_TRUE(H->GetXMLDOM(N1) == H);
  Integer Index;
  EXPECT_THROW(H->Find(N1, Ref<IyXMLMoodyPint>(), Index), EDOMNotImplemented);
  EXPECT_THROW(H->SelectNodes(N1, u"*", nullptr), EDOMNotImplemented);
  EXPECT_THROW(H->GetIndex(N1), EDOMNotImplemented);
}

}  // namespace
