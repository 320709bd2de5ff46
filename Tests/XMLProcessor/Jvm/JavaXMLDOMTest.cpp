// The DOM wrappers over Java trees and result lists, on real trees: the
// JDK's parser through the tree builder that records positions.
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "Platform/Jvm/JavaVM_y.h"
#include "System/Utf_y.h"
#include "XML/XMLDOMChildIndex_y.h"
#include "XML/XMLDOMHelper_y.h"
#include "XMLProcessor/JavaXMLDOMClasses_y.h"
#include "XMLProcessor/JavaXMLDOMLists_y.h"

namespace {

// Line 4 holds the root's start tag; its attributes share its position.
const String Fixture =
    u"<?xml version=\"1.0\"?>\n"
    u"<!DOCTYPE root>\n"
    u"<!--c-->\n"
    u"<root xmlns=\"urn:r\" xmlns:p=\"urn:p\" a=\"1\" p:b=\"two\">\n"
    u"  <p:child>text &amp; more</p:child><![CDATA[<raw>]]><?pi  data ?><p:child/>\n"
    u"  <child>  </child>\n"
    u"</root>\n";
const String FixtureURL = u"file:///tmp/fixture.xml";

TJavaValue ObjectArg(TJavaRef R) {
  TJavaValue V;
  V.l = R;
  return V;
}

// A static method of the tests' Java class, called with the arguments.
Ref<IyJavaObject> JavaXMLDOMCallTest(const char* Name, const char* Signature, const TJavaValue* Arguments = nullptr) {
  auto Env = NewJavaEnv();
  auto Class = Env->FindClass(u"TavrixTestDOM");
  return Env->CallStaticObjectMethodA(Class, Env->GetStaticMethodID(Class, Name, Signature), Arguments);
}

Ref<IyJavaObject> ParseJava(StringView Text, StringView URL = FixtureURL) {
  auto Env = NewJavaEnv();
  auto JavaText = Env->NativeStringToJavaString(Text);
  auto JavaURL = Env->NativeStringToJavaString(URL);
  const TJavaValue A[2] = {ObjectArg(JavaText->getID()), ObjectArg(JavaURL->getID())};
  return JavaXMLDOMCallTest("parse", "(Ljava/lang/String;Ljava/lang/String;)Lorg/w3c/dom/Document;", A);
}

// The tree as the Java processors hand it over: over a global reference.
Ref<IXMLDOMDocument2> Parse(StringView Text = Fixture) {
  return QueryOrRaise<IXMLDOMDocument2>(JavaXMLDOMNodeFromJavaObject(ParseJava(Text), true));
}

void ChangeBehind(const Ref<IXMLDOMNode>& Node) {
  const TJavaValue A = ObjectArg(QueryOrRaise<IyJavaObject>(Node)->getID());
  auto Env = NewJavaEnv();
  auto Class = Env->FindClass(u"TavrixTestDOM");
  Env->CallStaticVoidMethodA(Class, Env->GetStaticMethodID(Class, "change", "(Lorg/w3c/dom/Node;)V"), &A);
}

Ref<IXMLDOMNode> Child(const Ref<IXMLDOMNode>& Node, Integer Index) { return Node->Get_childNodes()->Get_item(Index); }

Ref<IXMLDOMNode> Root(const Ref<IXMLDOMDocument2>& Doc) { return Doc->Get_documentElement(); }

String PintText(const Ref<IXMLDOMNode>& Node) {
  const auto Pint = QueryOrRaise<IyJavaXMLDOMNode>(Node)->getXMLMoodyPint();
  return Pint ? Pint->getToStr() : String(u"nil");
}

bool Same(const Ref<IXMLDOMNode>& A, const Ref<IXMLDOMNode>& B) { return GetSharedXMLDOM()->AreSame(A, B); }

// Every node and attribute below Node, read as a view reads them.
Integer Walk(const Ref<IXMLDOMNode>& Node) {
  Integer Count = 1;
  (void)Node->Get_nodeName();
  (void)Node->Get_nodeValue();
  if (const auto Attributes = Node->Get_attributes())
    for (Integer I = 0; I < Attributes->Get_length(); ++I) Count += Walk(Attributes->Get_item(I));
  for (auto C = Node->Get_firstChild(); C; C = C->Get_nextSibling()) Count += Walk(C);
  return Count;
}

TEST(JavaXMLDOMTest, MethodCellsFillOnceAndClassesComeAsNewReferences) {
  auto Env = NewJavaEnv();
  const TJavaMethodID URL = CyJavaXMLDOMDocumentClass::getDocumentURL();
  const Integer Lookups = JavaXMLDOMMethodLookups();
  EXPECT_EQ(CyJavaXMLDOMDocumentClass::getDocumentURL(), URL);
  EXPECT_EQ(JavaXMLDOMMethodLookups(), Lookups);
  auto Document = CyJavaXMLDOMDocumentClass::XMLDOMDocumentClass();
  EXPECT_EQ(URL, Env->GetMethodID(Document, "getDocumentURI", "()Ljava/lang/String;"));

  auto Find1 = CyJavaXMLDOMXPathListClass::find1(), Find2 = CyJavaXMLDOMXPathListClass::find2();
  auto XPathList = Env->FindClass(u"TavrixXPathList");
  EXPECT_NE(Find1, Find2);
  EXPECT_EQ(Find1, Env->GetMethodID(XPathList, "find", "(III)I"));
  EXPECT_EQ(Find2, Env->GetMethodID(XPathList, "find", "(Lorg/w3c/dom/Node;)I"));

  auto Again = CyJavaXMLDOMDocumentClass::XMLDOMDocumentClass();
  EXPECT_NE(Document->getID(), Again->getID());
  EXPECT_TRUE(Env->IsSameObject(Document->getID(), Again->getID()));
  EXPECT_EQ(Env->GetObjectRefType(Again->getID()), TyJavaRefType::Local);
  Document = Again = nullptr;
  EXPECT_EQ(CyJavaXMLDOMDocumentClass::getDocumentURL(), URL);
  EXPECT_EQ(CyJavaXMLDOMClass::XMLDOMClass()->getName(), u"class TavrixXMLDOM");
}

TEST(JavaXMLDOMTest, EveryNodeKindAnswersItsNamesTypesAndValues) {
  const auto Doc = Parse();
  const auto Root_ = Root(Doc);
  const auto Text = Child(Child(Root_, 1), 0);
  struct TyCase {
    Ref<IXMLDOMNode> Node;
    TyDOMNodeType Type;
    const char16_t *TypeString, *Name, *BaseName, *Prefix, *URI;
    bool NullValue;
    const char16_t *Value, *Text;
  };
  const TyCase Cases[] = {
      {Doc, NODE_DOCUMENT, u"document", u"#document", u"", u"", u"", true, u"", u"<raw>"},
      {Child(Doc, 0), NODE_DOCUMENT_TYPE, u"documenttype", u"root", u"", u"", u"", true, u"", u""},
      {Child(Doc, 1), NODE_COMMENT, u"comment", u"#comment", u"", u"", u"", false, u"c", u"c"},
      {Root_, NODE_ELEMENT, u"element", u"root", u"root", u"", u"urn:r", true, u"", nullptr},
      {Root_->Get_attributes()->getNamedItem(u"p:b"), NODE_ATTRIBUTE, u"attribute", u"p:b", u"b", u"p", u"urn:p", false,
       u"two", u"two"},
      {Child(Root_, 1), NODE_ELEMENT, u"element", u"p:child", u"child", u"p", u"urn:p", true, u"", u"text & more"},
      {Text, NODE_TEXT, u"text", u"#text", u"", u"", u"", false, u"text & more", u"text & more"},
      {Child(Root_, 2), NODE_CDATA_SECTION, u"cdatasection", u"#cdata-section", u"", u"", u"", false, u"<raw>",
       u"<raw>"},
      {Child(Root_, 3), NODE_PROCESSING_INSTRUCTION, u"processinginstruction", u"pi", u"", u"", u"", false, u"data ",
       u"data "},
  };
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.Name));
    ASSERT_TRUE(C.Node);
    EXPECT_EQ(C.Node->Get_nodeType(), C.Type);
    EXPECT_EQ(C.Node->Get_nodeTypeString(), String(C.TypeString));
    EXPECT_EQ(C.Node->Get_nodeName(), String(C.Name));
    EXPECT_EQ(C.Node->Get_baseName(), String(C.BaseName));
    EXPECT_EQ(C.Node->Get_prefix(), String(C.Prefix));
    EXPECT_EQ(C.Node->Get_namespaceURI(), String(C.URI));
    EXPECT_EQ(DOMVariantIsNull(C.Node->Get_nodeValue()), C.NullValue);
    if (!C.NullValue) {
      EXPECT_EQ(DOMVariantToStr(C.Node->Get_nodeValue()), String(C.Value));
    }
    if (C.Text && C.Type != NODE_DOCUMENT) {
      EXPECT_EQ(C.Node->Get_text(), String(C.Text));
    }
    EXPECT_TRUE(DOMVariantIsNull(C.Node->Get_dataType()));
  }
  EXPECT_EQ(Doc->Get_url(), FixtureURL);
  EXPECT_EQ(Doc->Get_parseError()->Get_errorCode(), 0);
  EXPECT_EQ(Root_->Get_text().substr(0, 17), u"\n  text & more<ra");
}

// The nodes of the document type's declarations answer their kinds too,
// the last kind (the notation) as well.
TEST(JavaXMLDOMTest, DeclarationNodesAnswerTheirTypes) {
  const struct {
    int Which;
    TyDOMNodeType Type;
    const char16_t *TypeString, *Name;
  } Cases[] = {{0, NODE_NOTATION, u"notation", u"gif"}, {1, NODE_ENTITY, u"entity", u"e"}};
  for (const auto& C : Cases) {
    TJavaValue A;
    A.i = C.Which;
    const auto Node = JavaXMLDOMNodeFromJavaObject(JavaXMLDOMCallTest("declared", "(I)Lorg/w3c/dom/Node;", &A), false);
    ASSERT_TRUE(Node) << C.Which;
    EXPECT_EQ(Node->Get_nodeType(), C.Type);
    EXPECT_EQ(Node->Get_nodeTypeString(), String(C.TypeString));
    EXPECT_EQ(Node->Get_nodeName(), String(C.Name));
  }
}

TEST(JavaXMLDOMTest, NavigationReachesEveryNeighbourAndNilAtTheEdges) {
  const auto Doc = Parse();
  const auto Root_ = Root(Doc);
  EXPECT_TRUE(Query<IXMLDOMElement>(Root_));
  EXPECT_TRUE(Same(Root_, Doc->Get_lastChild()));
  EXPECT_TRUE(Same(Root_->Get_parentNode(), Doc));
  EXPECT_FALSE(Doc->Get_parentNode());
  EXPECT_FALSE(Doc->Get_ownerDocument());
  EXPECT_TRUE(Same(Root_->Get_ownerDocument(), Doc));

  const auto First = Root_->Get_firstChild(), Second = First->Get_nextSibling();
  EXPECT_FALSE(First->Get_previousSibling());
  EXPECT_TRUE(Same(Second->Get_previousSibling(), First));
  EXPECT_TRUE(Same(Root_->Get_lastChild()->Get_previousSibling(), Child(Root_, 6)));
  EXPECT_FALSE(Root_->Get_lastChild()->Get_nextSibling());
  const auto Empty = Child(Root_, 4);
  EXPECT_EQ(Empty->Get_nodeName(), u"p:child");
  EXPECT_FALSE(Empty->Get_firstChild());
  EXPECT_FALSE(Empty->Get_lastChild());
  EXPECT_EQ(Empty->Get_childNodes()->Get_length(), 0);
  EXPECT_FALSE(Empty->Get_childNodes()->Get_item(0));
}

TEST(JavaXMLDOMTest, ListsAndMapsAnswerAtTheirEdgesAndAreKept) {
  const auto Doc = Parse();
  const auto Root_ = Root(Doc);
  const auto Children = Root_->Get_childNodes();
  EXPECT_EQ(Children.Identity(), Root_->Get_childNodes().Identity());
  ASSERT_EQ(Children->Get_length(), 8);
  EXPECT_FALSE(Children->Get_item(-1));
  EXPECT_FALSE(Children->Get_item(8));
  EXPECT_EQ(Children->Get_item(7)->Get_nodeType(), NODE_TEXT);
  EXPECT_EQ(Children->Get_item(0)->Get_nodeType(), NODE_TEXT);

  const auto Attributes = Root_->Get_attributes();
  EXPECT_EQ(Attributes.Identity(), Root_->Get_attributes().Identity());
  ASSERT_EQ(Attributes->Get_length(), 4);
  EXPECT_FALSE(Attributes->Get_item(-1));
  EXPECT_FALSE(Attributes->Get_item(4));
  EXPECT_TRUE(Attributes->Get_item(3));
  EXPECT_EQ(DOMVariantToStr(Attributes->getNamedItem(u"a")->Get_nodeValue()), u"1");
  EXPECT_FALSE(Attributes->getNamedItem(u"missing"));

  const auto Text = Children->Get_item(0);
  EXPECT_FALSE(Text->Get_attributes());
  EXPECT_FALSE(Text->Get_attributes());  // asked again, still nothing
}

TEST(JavaXMLDOMTest, RemovingANamedAttributeAndAnAbsentName) {
  const auto Root_ = Root(Parse());
  const auto Attributes = Root_->Get_attributes();
  ASSERT_EQ(Attributes->Get_length(), 4);
  EXPECT_FALSE(Attributes->removeNamedItem(u"missing"));  // no Java exception, nothing removed
  EXPECT_EQ(Attributes->Get_length(), 4);
  const auto Removed = Attributes->removeNamedItem(u"a");
  ASSERT_TRUE(Removed);
  EXPECT_EQ(Removed->Get_nodeName(), u"a");
  EXPECT_EQ(Attributes->Get_length(), 3);
  EXPECT_FALSE(Attributes->getNamedItem(u"a"));
  EXPECT_FALSE(Attributes->removeNamedItem(u"a"));
}

TEST(JavaXMLDOMTest, KeptValuesSurviveAChangeBehindTheWrapper) {
  const auto Root_ = Root(Parse());
  const auto Element = Child(Root_, 1);
  const auto Text = Element->Get_firstChild();
  EXPECT_EQ(Element->Get_nodeName(), u"p:child");
  EXPECT_EQ(DOMVariantToStr(Text->Get_nodeValue()), u"text & more");
  EXPECT_EQ(Text->Get_text(), u"text & more");
  EXPECT_EQ(QueryOrRaise<IyJavaXMLDOMNode>(Text)->getNodeValueSHORT(), u"text & more");
  ChangeBehind(Text);
  ChangeBehind(Element);
  EXPECT_EQ(Element->Get_nodeName(), u"p:child");
  EXPECT_EQ(DOMVariantToStr(Text->Get_nodeValue()), u"text & more");
  EXPECT_EQ(Text->Get_text(), u"text & more");
  EXPECT_EQ(QueryOrRaise<IyJavaXMLDOMNode>(Text)->getNodeValueSHORT(), u"text & more");
  // A new wrapper of the same nodes reads afresh.
  EXPECT_EQ(Child(Root_, 1)->Get_nodeName(), u"renamed");
  EXPECT_EQ(DOMVariantToStr(Child(Root_, 1)->Get_firstChild()->Get_nodeValue()), u"changed");
}

TEST(JavaXMLDOMTest, MembersForOneKindAnswerAsMissingOnOthers) {
  const auto Doc = Parse();
  const auto Root_ = Root(Doc);
  const auto Text = QueryOrRaise<IXMLDOMDocument>(Child(Root_, 0));
  EXPECT_TRUE(Root_->Get_attributes()->getNamedItem(u"a")->Get_specified());
  EXPECT_FALSE(Root_->Get_specified());
  EXPECT_FALSE(Text->Get_specified());
  EXPECT_FALSE(Text->Get_documentElement());
  EXPECT_EQ(Text->Get_url(), u"");
  EXPECT_EQ(QueryOrRaise<IXMLDOMDocument>(Root_)->Get_url(), u"");
  EXPECT_TRUE(Doc->Get_documentElement());
}

TEST(JavaXMLDOMTest, UnsupportedMembersRaiseACatchableError) {
  const auto Doc = Parse();
  const auto Root_ = Root(Doc);
  const auto Element = QueryOrRaise<IXMLDOMElement>(Root_);
  const auto Text = QueryOrRaise<IXMLDOMText>(Child(Root_, 0));
  const auto Helper = GetSharedXMLDOM()->GetXMLDOM(Root_);
  Integer Index = 0;
  const std::function<void()> Calls[] = {
      [&] { Root_->hasChildNodes(); },
      [&] { Root_->Get_xml(); },
      [&] { Root_->selectNodes(u"*"); },
      [&] { Root_->appendChild(Text); },
      [&] { Root_->Set_text(u"x"); },
      [&] { Element->Get_tagName(); },
      [&] { Element->getAttribute(u"a"); },
      [&] { Text->Get_data(); },
      [&] { Text->splitText(1); },
      [&] { Doc->createElement(u"e"); },
      [&] { Doc->loadXML(u"<e/>"); },
      [&] { QueryOrRaise<IyJavaXMLDOMNode>(Root_)->getXMLMoodyLocation(); },
      [&] { Root_->Get_childNodes()->nextNode(); },
      [&] { Root_->Get_attributes()->setNamedItem(Text); },
      [&] { Root_->Get_attributes()->getQualifiedItem(u"a", u""); },
      [&] { Helper->Find(Root_, Ref<IyXMLMoodyPint>(), Index); },
      [&] { Helper->GetXMLMoodyLocationNoText(Root_); },
      [&] { Helper->GetXMLDOM(Root_); },
  };
  for (size_t I = 0; I < std::size(Calls); ++I) {
    SCOPED_TRACE(I);
    EXPECT_THROW(Calls[I](), EDOMNotImplemented);
  }
  EXPECT_EQ(Root_->Get_nodeName(), u"root");  // the wrapper goes on working
}

TEST(JavaXMLDOMTest, TreeBuilderRecordsPositionsWithRoundsForSharedOnes) {
  const auto Doc = Parse();
  const auto Root_ = Root(Doc);
  const auto Attributes = Root_->Get_attributes();
  // The root's start tag ends in column 52 of line 4; its four attributes
  // share that position, so all five have rounds, in document order.
  EXPECT_EQ(PintText(Root_), u"4:53:1");
  const char16_t* const Names[] = {u"xmlns", u"xmlns:p", u"a", u"p:b"};
  for (Integer I = 0; I < 4; ++I)
    EXPECT_EQ(PintText(Attributes->getNamedItem(Names[I])), FormatText(u"4:53:%d", {I + 2}));
  EXPECT_EQ(PintText(Doc), u"1:1:-1");
  EXPECT_EQ(PintText(Child(Doc, 1)), u"3:9:-1");     // the comment, after its markup
  EXPECT_EQ(PintText(Child(Root_, 1)), u"5:12:-1");  // <p:child>
  EXPECT_EQ(PintText(Child(Root_, 0)), u"5:4:-1");   // the white space before it, as reported
  EXPECT_EQ(PintText(Child(Root_, 2)), u"5:54:-1");  // after the section
  EXPECT_EQ(PintText(Child(Root_, 4)), u"5:77:-1");  // <p:child/>
  EXPECT_EQ(PintText(Child(Root_, 6)), u"6:10:-1");  // <child>

  // A tree made otherwise has no positions; the nil answer is kept.
  const auto Plain = JavaXMLDOMNodeFromJavaObject(JavaXMLDOMCallTest("plain", "()Lorg/w3c/dom/Document;"), false);
  const auto PlainRoot = Plain->Get_firstChild();
  EXPECT_EQ(PintText(PlainRoot), u"nil");
  EXPECT_EQ(PintText(PlainRoot), u"nil");
}

// One qualified name in turn in two namespaces and in none, on elements and
// attributes: each node keeps the namespace its own tag gave it, however
// often the builder has met the name before.
TEST(JavaXMLDOMTest, AQualifiedNameReboundToAnotherNamespaceKeepsEachNodesOwn) {
  const auto Doc = Parse(
      u"<r xmlns:p=\"urn:one\"><p:x p:a=\"1\"/><p:x xmlns:p=\"urn:two\" p:a=\"2\"><p:x p:a=\"3\"/></p:x>"
      u"<p:x p:a=\"4\"/><x a=\"5\" xmlns=\"urn:three\"/><x a=\"6\"/></r>");
  ASSERT_TRUE(Doc);
  const Ref<IXMLDOMNode> Elements[] = {Child(Root(Doc), 0), Child(Root(Doc), 1), Child(Child(Root(Doc), 1), 0),
                                       Child(Root(Doc), 2), Child(Root(Doc), 3), Child(Root(Doc), 4)};
  const char16_t* const URIs[] = {u"urn:one", u"urn:two", u"urn:two", u"urn:one", u"urn:three", u""};
  const char16_t* const AttributeURIs[] = {u"urn:one", u"urn:two", u"urn:two", u"urn:one", u"", u""};
  for (Integer I = 0; I < 6; ++I) {
    SCOPED_TRACE(I);
    ASSERT_TRUE(Elements[I]);
    EXPECT_EQ(Elements[I]->Get_namespaceURI(), String(URIs[I]));
    const auto A = Elements[I]->Get_attributes()->getNamedItem(I < 4 ? u"p:a" : u"a");
    ASSERT_TRUE(A);
    EXPECT_EQ(A->Get_namespaceURI(), String(AttributeURIs[I]));
    EXPECT_EQ(DOMVariantToStr(A->Get_nodeValue()), FormatText(u"%d", {I + 1}));
  }
}

TEST(JavaXMLDOMTest, PositionsCompareByLineColumnAndRound) {
  auto Pint = [](Integer Line, Integer Linepos, Integer Round) {
    const TJavaValue A[3] = {{.i = Line}, {.i = Linepos}, {.i = Round}};
    return JavaXMLMoodyPintFromJavaObject(JavaXMLDOMCallTest("pint", "(III)LTavrixXMLMoodyPint;", A));
  };
  const auto P = Pint(12, 5, 2);
  EXPECT_EQ(P->getToStr(), u"12:5:2");
  EXPECT_EQ(P->getLine(), 12);
  EXPECT_EQ(P->getLinepos(), 5);
  EXPECT_EQ(P->getRound(), 2);
  EXPECT_TRUE(Query<IyJavaXMLDOMXMLMoodyPint>(P));
  EXPECT_LT(Pint(3, 7, 1)->CompareToObject(Pint(3, 7, 2)), 0);
  EXPECT_GT(Pint(4, 1, 1)->CompareToObject(Pint(3, 9, 9)), 0);
  EXPECT_GT(Pint(3, 8, 1)->CompareToObject(Pint(3, 7, 9)), 0);
  EXPECT_EQ(Pint(3, 7, 1)->CompareToObject(New<CyXMLMoodyPint>(3, 7, 1)), 0);  // any implementation
  EXPECT_LT(Pint(3, 7, -1)->CompareToObject(New<CyXMLMoodyPint>(3, 7, 1)), 0);
  const Ref<IyObject> Other = New<CyXMLMoodyLocation>(3, 7);  // no pint: compared as objects
  EXPECT_NE(P->CompareToObject(Other), 0);
  EXPECT_EQ(P->CompareToObject(P), 0);
}

TEST(JavaXMLDOMTest, HelperAnswersThroughTheDOMFacade) {
  const auto Doc = Parse();
  const auto Root_ = Root(Doc);
  const auto DOM = GetSharedXMLDOM();
  const auto First = Child(Root_, 1), Again = Child(Root_, 1), Second = Child(Root_, 4);
  EXPECT_TRUE(DOM->AreSame(First, Again));
  EXPECT_NE(First.Identity(), Again.Identity());
  EXPECT_FALSE(DOM->AreSame(First, Second));

  EXPECT_EQ(DOM->GetElementSiblingIndex(First), 1);
  EXPECT_EQ(DOM->GetElementSiblingIndex(Second), 2);           // the second p:child
  EXPECT_EQ(DOM->GetElementSiblingIndex(Child(Root_, 6)), 1);  // another namespace
  EXPECT_EQ(DOM->GetElementSiblingIndex(Child(Root_, 0)), 0);
  EXPECT_EQ(DOM->GetIndex(Second), 4);
  EXPECT_EQ(DOM->GetIndex(Doc), -1);

  EXPECT_EQ(DOM->GetNodeValue(Root_), u"");
  EXPECT_EQ(DOM->GetNodeValue(Child(Root_, 0)), u"\n  ");
  EXPECT_EQ(DOM->GetNodeValueSHORT(Child(Root_, 0)), u"");
  EXPECT_EQ(DOM->GetNodeValueSHORT(Child(Root_, 3)), u"data");
  EXPECT_EQ(DOM->GetNodeValueSHORT(Root_), u"");

  const auto Attribute = Root_->Get_attributes()->getNamedItem(u"a");
  EXPECT_TRUE(DOM->AreSame(DOM->GetOwnerNode(Attribute), Root_));
  EXPECT_TRUE(DOM->AreSame(DOM->GetOwnerNode(First), Root_));
  EXPECT_FALSE(DOM->GetOwnerNode(Doc));

  EXPECT_TRUE(DOM->IsWhitespaceOnly(Child(Root_, 6)));  // <child>  </child>
  EXPECT_TRUE(DOM->IsWhitespaceOnly(Child(Root_, 0)));
  EXPECT_TRUE(DOM->IsWhitespaceOnly(Second));
  EXPECT_FALSE(DOM->IsWhitespaceOnly(Root_));
  EXPECT_FALSE(DOM->IsWhitespaceOnly(First));

  EXPECT_TRUE(DOM->SupportsXMLMoodyPint(Root_));
  EXPECT_FALSE(DOM->SupportsXMLMoodyLocationNoText(Root_));
  EXPECT_EQ(DOM->GetXMLMoodyPint(First)->getToStr(), u"5:12:-1");

  const auto Helper = DOM->GetXMLDOM(Root_);
  EXPECT_TRUE(Query<IyJavaXMLDOM>(Helper));
  EXPECT_NE(Helper.Identity(), DOM->GetXMLDOM(Root_).Identity());  // a new helper per call
  EXPECT_TRUE(Query<IyJavaXMLDOMNodeList>(Root_->Get_childNodes())->getJavaXMLDOM());
  EXPECT_TRUE(Query<IyJavaXMLDOMNamedNodeMap>(Root_->Get_attributes())->getJavaXMLDOM());
  EXPECT_EQ(Helper->GetNodeValue(Root_), u"");
  EXPECT_TRUE(Helper->SupportsXMLMoodyPint(nullptr));

  // The address of a node, from owners and sameness: the comment counts
  // at the document level, white space and CDATA do not.
  const auto Address = XMLAddressFromXMLDOMNode(Second)->getAddress();
  ASSERT_EQ(Address->getCount(), 2);
  EXPECT_EQ(Address->getValues(0), 2);
  EXPECT_EQ(Address->getValues(1), 3);

  // A node of another kind of DOM is no Java node.
  const Ref<IXMLDOMNode> Foreign = New<CyXMLDOMElement>();
  EXPECT_THROW(Helper->GetIndex(Foreign), EIntfCastError);
  EXPECT_THROW(Helper->AreSame(Root_, Foreign), EIntfCastError);
}

TEST(JavaXMLDOMTest, XPathListItemsPositionsAndFinding) {
  const auto Doc = Parse();
  const auto Root_ = Root(Doc);
  const TJavaValue A = ObjectArg(QueryOrRaise<IyJavaObject>(Doc)->getID());
  const auto List = JavaXPathListFromJavaObject(
      JavaXMLDOMCallTest("xpathList", "(Lorg/w3c/dom/Document;)LTavrixXPathList;", &A), true);
  ASSERT_EQ(List->getLength(), 3);
  EXPECT_TRUE(Same(List->getItem(0), Root_));
  EXPECT_EQ(List->getItemType(0), NODE_ELEMENT);
  EXPECT_EQ(List->getRoute(0), u"/root[1]");
  EXPECT_EQ(List->getItemText(0), u"root text");
  EXPECT_EQ(List->getXMLMoodyPint(0)->getToStr(), u"4:53:1");
  EXPECT_EQ(List->getItemType(1), NODE_ATTRIBUTE);
  EXPECT_FALSE(List->getItem(2));  // no node
  EXPECT_EQ(List->getItemText(2), u"42");
  EXPECT_EQ(List->getItemType(2), 0);
  EXPECT_EQ(List->getRoute(2), u"");
  EXPECT_FALSE(List->getXMLMoodyPint(2));
  EXPECT_EQ(List->getItemText(3), u"");
  EXPECT_EQ(List->getItemType(-1), -1);
  EXPECT_FALSE(List->getItem(3));

  EXPECT_EQ(List->Find(Root(Doc)), 0);
  EXPECT_EQ(List->Find(Root_->Get_attributes()->Get_item(0)), 1);
  EXPECT_EQ(List->Find(Child(Root_, 1)), -1);
  EXPECT_EQ(List->Find(Ref<IXMLDOMNode>()), -1);
  EXPECT_EQ(List->Find(Ref<IyXMLMoodyPint>()), -1);
  EXPECT_EQ(List->Find(GetSharedXMLDOM()->GetXMLMoodyPint(Root_->Get_attributes()->Get_item(0))), 1);
  EXPECT_EQ(List->Find(New<CyXMLMoodyPint>(4, 53, 1)), 0);  // a position of another implementation
  EXPECT_EQ(List->Find(New<CyXMLMoodyPint>(4, 53, 9)), -1);
  EXPECT_THROW(List->Find(Ref<IXMLDOMNode>(New<CyXMLDOMElement>())), EIntfCastError);
  EXPECT_TRUE(List->getSupportsXMLMoodyPint());
  EXPECT_FALSE(List->getSupportsXMLMoodyLocation());
  EXPECT_TRUE(Query<IyJavaXMLDOM>(List->getXMLDOM()));
}

TEST(JavaXMLDOMTest, NameListAndTraceList) {
  const auto Names = JavaXOMListFromJavaObject(JavaXMLDOMCallTest("names", "()LTavrixXOMList;"), true);
  ASSERT_EQ(Names->getLength(), 3);
  EXPECT_EQ(Names->getName(0), u"alpha");
  EXPECT_EQ(Names->getName(1), u"p:beta");
  EXPECT_EQ(Names->getName(2), u"");  // a null name
  EXPECT_EQ(Names->getName(3), u"");  // beyond the list
  EXPECT_TRUE(Query<IyJavaXMLDOMXOMList>(Names)->getJavaXMLDOM());

  auto Env = NewJavaEnv();
  auto Class = CyJavaXMLDOMXSLTTraceListClass::XMLDOMXSLTTraceListClass();
  const auto Trace =
      JavaXSLTTraceListFromJavaObject(Env->NewObjectA(Class, Env->GetMethodID(Class, "<init>", "()V"), nullptr), false);
  EXPECT_EQ(Trace->Size(), 0);
  EXPECT_FALSE(Trace->Find(1, 1));
  Trace->InsertAtEnd(10, 2, u"file:///s.xsl", 3, 4, u"file:///in.xml", 1, 1);
  EXPECT_EQ(Trace->Size(), 1);
  Trace->InsertAtEnd(11, 2, u"file:///s.xsl", 5, 6, u"", 2, 7);
  EXPECT_EQ(Trace->Size(), 2);
  struct TyCase {
    Integer Line, Linepos, SourceLine, SourceLinepos;
    const char16_t* URL;
  };
  const TyCase Cases[] = {
      {1, 1, 3, 4, u"file:///in.xml"}, {2, 6, 3, 4, u"file:///in.xml"}, {2, 7, 5, 6, u""}, {9, 1, 5, 6, u""}};
  for (const TyCase& C : Cases) {
    const auto Location = Trace->Find(C.Line, C.Linepos);
    ASSERT_TRUE(Location);
    EXPECT_EQ(Location->getLine(), C.SourceLine);
    EXPECT_EQ(Location->getLinepos(), C.SourceLinepos);
    EXPECT_EQ(Location->getURL(), String(C.URL));
    EXPECT_TRUE(Query<IyJavaXMLDOM>(Location->getXMLDOM()));
  }
  EXPECT_TRUE(Query<IyJavaXMLDOM>(Trace->getXMLDOM()));
}

TEST(JavaXMLDOMTest, NilJavaObjectsGiveNilWrappers) {
  const auto Null = JavaObjectFromID(nullptr);
  EXPECT_FALSE(JavaXMLDOMNodeFromJavaObject(Null, true));
  EXPECT_FALSE(JavaXMLDOMNodeFromJavaObject(Null, false));
  EXPECT_FALSE(JavaXPathListFromJavaObject(Null, true));
  EXPECT_FALSE(JavaXMLMoodyPintFromJavaObject(Null));
  EXPECT_FALSE(JavaXMLDOMFromJavaObject(Null));
  EXPECT_FALSE(JavaXMLDOMNodeFromJavaObject(nullptr, false));
}

// Runs Body on a new thread attached to the virtual machine.
void OnAttachedThread(const std::function<void()>& Body) {
  std::thread T([&] {
    JavaVMInstance()->AttachCurrentThread();
    Body();
    JavaVMInstance()->DetachCurrentThread();
  });
  T.join();
}

TEST(JavaXMLDOMTest, AGlobalTreeWalksOnAnotherThreadLocalWrappersStayHome) {
  const auto Doc = Parse();
  const auto Root_ = Root(Doc);             // local to this thread
  const auto Kept = Doc->Get_childNodes();  // kept by the global document
  const Integer Count = Walk(Doc);
  EXPECT_EQ(Count, 22);  // attributes hold their text as a child
  Integer CountThere = 0;
  bool WrongThread = false, KeptValueThere = false, WrongThreadInTheEnvironment = false, WrongThreadAsArgument = false;
  OnAttachedThread([&] {
    CountThere = Walk(Doc);
    KeptValueThere = Doc->Get_childNodes()->Get_length() == 3;
    try {
      Root_->Get_firstChild();
    } catch (const EJavaWrongThread&) {
      WrongThread = true;
    }
    // Passed to the environment or to Java as an argument, the same.
    try {
      NewJavaEnv()->GetObjectClass(QueryOrRaise<IyJavaObject>(Root_));
    } catch (const EJavaWrongThread&) {
      WrongThreadInTheEnvironment = true;
    }
    try {
      GetSharedXMLDOM()->AreSame(Doc, Root_);
    } catch (const EJavaWrongThread&) {
      WrongThreadAsArgument = true;
    }
  });
  EXPECT_EQ(CountThere, Count);
  EXPECT_TRUE(KeptValueThere);
  EXPECT_TRUE(WrongThread);
  EXPECT_TRUE(WrongThreadInTheEnvironment);
  EXPECT_TRUE(WrongThreadAsArgument);
  EXPECT_EQ(Root_->Get_nodeName(), u"root");  // still fine at home
}

TEST(JavaXMLDOMTest, ALocalWrapperReleasedElsewhereGoesBackToItsThread) {
  const auto Doc = Parse();
  Ref<IXMLDOMNode> OnAttached = Root(Doc), OnPlain = Root(Doc)->Get_firstChild();
  Ref<IXMLDOMNode> Made;
  OnAttachedThread([&] { OnAttached = nullptr; });
  std::thread([&] { OnPlain = nullptr; }).join();  // a thread that never attached
  // A wrapper made on a thread that then detached belongs to no thread.
  OnAttachedThread([&] { Made = Root(Doc); });
  EXPECT_THROW(Made->Get_nodeName(), EJavaWrongThread);
  Made = nullptr;
  // The next use of Java here deletes the references handed back.
  EXPECT_EQ(Walk(Root(Doc)), 19);
}

TEST(JavaXMLDOMTest, TwoAttachedThreadsWalkTheirOwnTreesAtOnce) {
  const auto Doc1 = Parse(), Doc2 = Parse();
  Integer Counts[2] = {0, 0};
  std::thread T1([&] {
    JavaVMInstance()->AttachCurrentThread();
    for (int I = 0; I < 50; ++I) Counts[0] += Walk(Doc1);
    JavaVMInstance()->DetachCurrentThread();
  });
  std::thread T2([&] {
    JavaVMInstance()->AttachCurrentThread();
    for (int I = 0; I < 50; ++I) Counts[1] += Walk(Doc2);
    JavaVMInstance()->DetachCurrentThread();
  });
  T1.join();
  T2.join();
  EXPECT_EQ(Counts[0], 50 * 22);
  EXPECT_EQ(Counts[1], 50 * 22);
}

TEST(JavaXMLDOMTest, TreeBuilderFetchesNothingAndRefusesMalformedText) {
  EXPECT_FALSE(JavaXMLDOMNodeFromJavaObject(ParseJava(u"<a><b></a>"), true));
  EXPECT_FALSE(JavaXMLDOMNodeFromJavaObject(ParseJava(u""), true));
  // An external entity is left out, an external DTD not read; internal
  // entities are expanded.
  const auto Doc = Parse(
      u"<!DOCTYPE r SYSTEM \"file:///nonexistent/r.dtd\" [<!ENTITY ext SYSTEM \"file:///etc/hostname\">"
      u"<!ENTITY in \"inner\">]><r>&ext;|&in;</r>");
  ASSERT_TRUE(Doc);
  EXPECT_EQ(Root(Doc)->Get_text(), u"|inner");
}

TEST(JavaXMLDOMTest, ALargeTreeReadsAcrossItsStorePagesAndAttributesComeByName) {
  // More nodes than one page of the tree's columns (65,536) and a text
  // longer than one page of its character store (1 Mi), placed so that
  // both straddle a page boundary; attributes written out of name order, and
  // more of them on one tag than the tree keeps rounds for in its column.
  constexpr Integer Items = 70000;
  String Text = u"<r>";
  for (Integer I = 0; I < Items; ++I) Text += FormatText(u"<i z=\"%d\" b=\"\u00e9\" a=\"x\"/>", {I});
  String Long(1500000, u'\u6771');
  Long.front() = u'<';  // as the escaped text gives it back
  Long.back() = u'!';
  Text += u"<w";
  for (Integer I = 0; I < 200; ++I) Text += FormatText(u" a%d=\"%d\"", {I, I});
  Text += u"/><long>&lt;" + Long.substr(1) + u"</long></r>";
  const auto Doc = Parse(Text);
  ASSERT_TRUE(Doc);
  const auto Children = Root(Doc)->Get_childNodes();
  ASSERT_EQ(Children->Get_length(), Items + 2);
  const auto Last = Children->Get_item(Items - 1);
  const auto Attributes = Last->Get_attributes();
  ASSERT_EQ(Attributes->Get_length(), 3);
  const char16_t* const Names[] = {u"a", u"b", u"z"};
  const char16_t* const Values[] = {u"x", u"\u00e9", u"69999"};
  for (Integer I = 0; I < 3; ++I) {
    EXPECT_EQ(Attributes->Get_item(I)->Get_nodeName(), String(Names[I]));
    EXPECT_EQ(DOMVariantToStr(Attributes->Get_item(I)->Get_nodeValue()), String(Values[I]));
  }
  // The element and its attributes share the end of its tag: rounds in the
  // order written (z, b, a), which the attributes keep when ordered by name.
  const Integer Column = Integer(Text.find(u"<w")) + 1;
  EXPECT_EQ(PintText(Last), FormatText(u"1:%d:1", {Column}));
  const Integer Rounds[] = {4, 3, 2};
  for (Integer I = 0; I < 3; ++I)
    EXPECT_EQ(PintText(Attributes->Get_item(I)), FormatText(u"1:%d:%d", {Column, Rounds[I]}));
  const auto Wide = Children->Get_item(Items)->Get_attributes();
  const Integer WideColumn = Integer(Text.find(u"<long>")) + 1;
  EXPECT_EQ(PintText(Wide->getNamedItem(u"a199")), FormatText(u"1:%d:201", {WideColumn}));
  EXPECT_EQ(PintText(Wide->getNamedItem(u"a124")), FormatText(u"1:%d:126", {WideColumn}));
  const auto LongText = Children->Get_item(Items + 1)->Get_firstChild();
  EXPECT_EQ(DOMVariantToStr(LongText->Get_nodeValue()), Long);
  // Two views of one node are the same node; neighbours are not.
  EXPECT_TRUE(Same(Last, Children->Get_item(Items)->Get_previousSibling()));
  EXPECT_FALSE(Same(Last, Children->Get_item(Items)));
  EXPECT_EQ(QueryOrRaise<IyJavaXMLDOMNode>(Last)->getElementSiblingIndex(), Items);
  EXPECT_EQ(QueryOrRaise<IyJavaXMLDOMNode>(Last)->getIndex(), Items - 1);
}

// A static method of the tests' Java class that answers a text: empty for null.
String JavaTestText(const char* Name, const char* Signature, const TJavaValue* Arguments = nullptr) {
  const auto Answer = JavaXMLDOMCallTest(Name, Signature, Arguments);
  return Answer ? NewJavaEnv()->JavaStringToNativeString(Answer->getID()) : String();
}

TEST(JavaXMLDOMTest, NarrowColumnsWidenAndRebaseWithoutLosingAValue) {
  // Runs of values that start narrow pages, widen them to two and four
  // bytes and lower their bases, in absolute and relative columns.
  EXPECT_EQ(JavaTestText("columnsRoundTrip", "()Ljava/lang/String;"), u"");
}

TEST(JavaXMLDOMTest, ALargeTreeAnswersAsTheJDKsDOMNodeForNode) {
  // Every column takes values past a byte and past two bytes: 300 element
  // names, a subtree of 160,000 rows between two siblings (the sibling
  // links), the root's children spread over many pages (the parents),
  // texts longer than 255 and 65,535 units, positions on far lines; the
  // character store gets one-, two- and three-byte units and surrogate
  // pairs across its 1 MiB pages.
  String Text =
      u"<?xml version=\"1.0\"?>\n<!DOCTYPE r>\n<!--top-->\n<r xmlns=\"urn:r\" xmlns:p=\"urn:p\"><first/><big>";
  for (Integer I = 0; I < 40000; ++I) Text += FormatText(u"<n%d z=\"%d\" p:a=\"\u00e9\u6771\"/>t\n", {I % 300, I});
  Text += u"</big><after>" + String(300, u'x') + u"</after><long>";
  for (Integer I = 0; I < 300000; ++I) Text += u"\U0001D11E\u6771e\u00e9";
  Text += u"</long><![CDATA[<x>]]><?pi d?><!--c \u00e9-->tail</r>";
  auto Env = NewJavaEnv();
  auto JavaText = Env->NativeStringToJavaString(Text);
  const TJavaValue A = ObjectArg(JavaText->getID());
  EXPECT_EQ(JavaTestText("sameAsJDK", "(Ljava/lang/String;)Ljava/lang/String;", &A), u"");
  // Positions on the far lines come back as the builder recorded them.
  const auto Doc = Parse(Text);
  ASSERT_TRUE(Doc);
  const auto Big = Child(Root(Doc), 1);
  const auto Last = Big->Get_lastChild()->Get_previousSibling();
  EXPECT_EQ(Last->Get_nodeName(), u"n99");
  const Integer AfterTag = Integer(String(u"<n99 z=\"39999\" p:a=\"\u00e9\u6771\"/>").size()) + 1;
  EXPECT_EQ(PintText(Last), FormatText(u"%d:%d:1", {40003, AfterTag}));
}

TEST(JavaXMLDOMTest, CountedChildrenAndPlacesComeFromTheChildIndex) {
  // 100 groups of five children, four of them counted by an address (not
  // the text): past 64 siblings the tree answers from its child index.
  String Text = u"<!DOCTYPE r><r>";
  for (Integer I = 0; I < 100; ++I) Text += u"<e/>t<!--c--><?p d?><![CDATA[x]]>";
  const auto Doc = Parse(Text + u"</r>");
  ASSERT_TRUE(Doc);
  const auto R = Root(Doc);
  // Along the siblings, as the wrappers see them.
  std::vector<Ref<IXMLDOMNode>> All, Counted;
  std::vector<Integer> CountedAt;
  for (auto C = R->Get_firstChild(); C; C = C->Get_nextSibling()) {
    if (C->Get_nodeType() != NODE_TEXT) {
      Counted.push_back(C);
      CountedAt.push_back(Integer(All.size()));
    }
    All.push_back(C);
  }
  ASSERT_EQ(All.size(), 500u);
  for (Integer Wanted : {0, 1, 2, 3, 4, 17, 64, 65, 199, 399, 400, 401}) {
    Integer Position = -2;
    const auto Got = QueryOrRaise<IyXMLDOMChildIndex>(R)->CountedChild(Wanted, Position);
    if (Wanted < 1 || Wanted > Integer(Counted.size())) {
      EXPECT_FALSE(Got) << Wanted;
      EXPECT_EQ(Position, -1) << Wanted;
      continue;
    }
    ASSERT_TRUE(Got) << Wanted;
    EXPECT_TRUE(Same(Got, Counted[size_t(Wanted - 1)])) << Wanted;
    EXPECT_EQ(Position, CountedAt[size_t(Wanted - 1)]) << Wanted;
  }
  // Places, jumps into the child list, its length and the last child agree
  // with the walk, before and after the index exists.
  for (Integer At : {499, 0, 63, 64, 65, 300}) {
    EXPECT_EQ(QueryOrRaise<IyJavaXMLDOMNode>(All[size_t(At)])->getIndex(), At) << At;
    EXPECT_TRUE(Same(R->Get_childNodes()->Get_item(At), All[size_t(At)])) << At;
  }
  EXPECT_FALSE(R->Get_childNodes()->Get_item(500));
  EXPECT_EQ(R->Get_childNodes()->Get_length(), 500);
  EXPECT_TRUE(Same(R->Get_lastChild(), All.back()));
  // The document's doctype takes a place and no count.
  Integer Position = -2;
  EXPECT_TRUE(Same(QueryOrRaise<IyXMLDOMChildIndex>(Doc)->CountedChild(1, Position), R));
  EXPECT_EQ(Position, 1);
}

}  // namespace
