// The engine's processors, DOM helper, editing routines, node addresses and
// the SAX reader wrapper, over documents in memory and in a temporary
// folder.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <thread>

#include "Support/BytesTestStream.h"
#include "Support/TempFolder.h"
#include "System/Utf_y.h"
#include "System/XYZ30_y.h"
#include "XML/MSXMLDOMRoutines_y.h"
#include "XML/XMLDOMHelper_y.h"
#include "XML/XPathSiblingCounter_y.h"
#include "XMLProcessor/MS6Processors_y.h"
#include "XMLProcessor/MSSAX_xT.h"
#include "XMLProcessor/MSXMLDOM_y.h"
#include "XMLProcessor/ProcessorSelector_y.h"

namespace {

// Engine text on its way into messages goes through the lenient conversion, while the tests' own
// literals go through the strict one below.
std::string U8(StringView S) { return CharToUTF8Lenient(S); }
String U(const std::string& S) { return UTF8ToCharStrict(S); }

// A document that does not load is only recorded as a failure, and the reference is returned all
// the same, so the caller goes on with an empty document. The parser's reason is in the message.
Ref<IXMLDOMDocument2> Doc(const std::string& XML, bool PreserveWhiteSpace = true) {
  Ref<IXMLDOMDocument2> D = GetMSXMLFactories()->getCurrent()->CreateXMLDOMDocument();
  // These settings steer the parse itself, so they have to stand before loadXML; set afterwards
  // they would not change the tree already built.
  D->Set_preserveWhiteSpace(PreserveWhiteSpace);
  D->Set_resolveExternals(false);
  D->Set_validateOnParse(false);
  EXPECT_TRUE(D->loadXML(U(XML))) << U8(D->Get_parseError()->Get_reason());
  return D;
}

// The check is EXPECT because a gtest ASSERT returns without a value and cannot stand in a
// function that returns one. If nothing matches, the expression is printed and a null reference
// goes back to the caller.
Ref<IXMLDOMNode> Select(const Ref<IXMLDOMNode>& N, const char16_t* XPath) {
  Ref<IXMLDOMNode> R = N->selectSingleNode(XPath);
  EXPECT_TRUE(R) << U8(XPath);
  return R;
}

// Collects what a transformation writes. Each Write appends, so output arriving in several pieces
// ends up as one string; nothing clears Bytes, so a test that looks at the output of a second
// transformation hands over a new object.
class TyBytes final : public CyObject, public virtual IyOutputStream {
 public:
  void Write(const void* P, Int64 Count) override { Bytes.append(static_cast<const char*>(P), size_t(Count)); }
  std::string Bytes;
};

class MSXMLProcessorsTest : public ::testing::Test {
 protected:
  // Binary mode keeps line ends as written, so line numbers in the expected errors hold on every
  // platform. The stream is a temporary that ends with the statement: the file is flushed and
  // closed before its URL is returned. Writing a name again replaces the earlier content, which
  // tests with several cases rely on.
  String Put(const std::string& Name, const std::string& Text) {
    std::ofstream(Dir / Name, std::ios::binary) << Text;
    return URL(Name);
  }
  String URL(const std::string& Name) { return U("file://" + (Dir / Name).string()); }
  // The input data refers to a real file in Dir, so a relative system identifier such as 'r.dtd'
  // in the text is found beside it, provided the test has put that file there too.
  Ref<IyXMLInputData> Input(const std::string& Name, const std::string& Text) {
    return New<CyXMLInputDataFromURL>(New<CyURL>(Put(Name, Text)));
  }
  // Meant for failure messages, where the list may be null or empty: both are tested before the
  // first error is read, and either gives an empty string.
  static String FirstReason(const Ref<IyXMLErrs>& E) { return E && E->getCount() ? E->getXMLErr(0)->getReason() : u""; }
  TyTempFolder Dir;
};

// ------------------------------------------------------------ routines

TEST(MSXMLDOMRoutinesTest, QualifiedNames) {
  // An empty half is no error for the strict split: ":b" gives the same result as "b", and "a:"
  // gives a prefix with an empty local name.
  struct {
    const char16_t* Name;
    const char16_t* Prefix;
    const char16_t* Local;
  } Cases[] = {{u"a", u"", u"a"}, {u"p:a", u"p", u"a"}, {u":b", u"", u"b"}, {u"", u"", u""}, {u"a:", u"a", u""}};
  for (const auto& C : Cases) {
    String P, L;
    SplitQName(C.Name, P, L);
    EXPECT_EQ(P, C.Prefix) << U8(C.Name);
    EXPECT_EQ(L, C.Local) << U8(C.Name);
  }
  String P, L;
  try {
    // A second colon is what the strict split refuses. FAIL is reached only if the call returns
    // normally.
    SplitQName(u"a:b:c", P, L);
    FAIL();
  } catch (const QuillException& E) {
    EXPECT_EQ(E.Message(), u"Illegal qualified name \"a:b:c\".");
  }
  // The loose split does not throw on the same name: the whole of it becomes the local name and
  // the prefix is emptied.
  SplitQNameLoose(u"a:b:c", P, L);
  EXPECT_EQ(P, u"");
  EXPECT_EQ(L, u"a:b:c");
  EXPECT_EQ(BuildQName(u"", u"a"), u"a");
  EXPECT_EQ(BuildQName(u"p", u"a"), u"p:a");
  // 1 is the default declaration, 2 a name that starts with "xmlns:", even with nothing after the
  // colon, and 0 any other name. "xmlnsx" shows that starting with the five letters is not enough.
  EXPECT_EQ(XMLNSAttributeKind(u"xmlns"), 1);
  EXPECT_EQ(XMLNSAttributeKind(u"xmlns:"), 2);
  EXPECT_EQ(XMLNSAttributeKind(u"xmlnsx"), 0);
}

TEST(MSXMLDOMRoutinesTest, TextExpertMergesCDATAAndEntitiesIntoOneText) {
  // Before the merge x holds the text a, an empty CDATA section, a CDATA section b, the entity's
  // c, the element y and the text d. The first four run together as "abc"; y ends the run, so "d"
  // stays a node of its own and three children remain.
  Ref<IXMLDOMDocument2> D = Doc("<!DOCTYPE r [<!ENTITY c 'c'>]><r><x>a<![CDATA[]]><![CDATA[b]]>&c;<y/>d</x></r>");
  Ref<IXMLDOMNode> X = Select(D, u"/r/x");
  // X was selected before this call and is read after it, so the merge has to work in place, on
  // the nodes of this tree.
  GetMSXMLDOMTextExpert()->ConcatCDATAAndEntitiesAndText(D);
  Ref<IXMLDOMNodeList> C = X->Get_childNodes();
  ASSERT_EQ(C->Get_length(), 3);
  EXPECT_EQ(C->Get_item(0)->Get_nodeType(), NODE_TEXT);
  EXPECT_EQ(DOMVariantToStr(C->Get_item(0)->Get_nodeValue()), u"abc");
  EXPECT_EQ(C->Get_item(1)->Get_nodeName(), u"y");
  EXPECT_EQ(DOMVariantToStr(C->Get_item(2)->Get_nodeValue()), u"d");
}

TEST(MSXMLDOMRoutinesTest, EditingKeepsOrderAndReportsMissingParents) {
  Ref<IXMLDOMDocument2> D = Doc("<r xmlns:n='urn:n'><n:e a='1' b='2'><c/>t</n:e></r>");
  // The wildcard path reaches n:e without a prefix in the expression, so no selection namespaces
  // need to be set.
  Ref<IXMLDOMNode> E = Select(D, u"/*/*");
  // Renaming builds another element and puts it into E. This second reference keeps the replaced
  // element reachable, so that the checks below can show its attributes and children were moved,
  // not copied.
  Ref<IXMLDOMNode> Old = E;
  RenameXMLDOMElement(E, u"n:f");
  EXPECT_EQ(E->Get_nodeName(), u"n:f");
  EXPECT_EQ(E->Get_namespaceURI(), u"urn:n");
  // The new element declares its own namespace; the moved attributes keep
  // their order.
  String Names;
  // The renamed element may carry an xmlns attribute in the same map, so declarations are skipped
  // and only a and b are joined, in map order.
  for (Integer I = 0; I < E->Get_attributes()->Get_length(); ++I)
    if (XMLNSAttributeKind(E->Get_attributes()->Get_item(I)->Get_nodeName()) == 0)
      Names += E->Get_attributes()->Get_item(I)->Get_nodeName();
  EXPECT_EQ(Names, u"ab");
  EXPECT_EQ(E->Get_childNodes()->Get_length(), 2);
  EXPECT_EQ(Old->Get_attributes()->Get_length(), 0);
  EXPECT_FALSE(Old->hasChildNodes());

  // The new w takes both children, c and the text, and becomes the only child of E. Replacing w by
  // its children then undoes this and must bring back the same two nodes with c first.
  WrapXMLDOMChildren(E, u"w", u"urn:n");
  ASSERT_EQ(E->Get_childNodes()->Get_length(), 1);
  Ref<IXMLDOMNode> W = E->Get_firstChild();
  EXPECT_EQ(W->Get_childNodes()->Get_length(), 2);
  ReplaceXMLDOMNodeByChildren(W);
  EXPECT_EQ(E->Get_firstChild()->Get_nodeName(), u"c");
  EXPECT_EQ(E->Get_childNodes()->Get_length(), 2);

  Ref<IXMLDOMNode> Root = D->Get_documentElement();
  RemoveXMLDOMNode(Root);
  EXPECT_FALSE(D->Get_documentElement());
  // Root is still held here but no longer has a parent. Removal works through the parent, so a
  // second call throws instead of passing silently; a null node throws as well.
  EXPECT_THROW(RemoveXMLDOMNode(Root), QuillException);
  EXPECT_THROW(ReplaceXMLDOMNodeByChildren(nullptr), QuillException);
  EXPECT_THROW(RemoveXMLDOMNodes(nullptr), QuillException);
}

// ------------------------------------------------------- DOM helper

TEST(MSXMLDOMTest, WhitespaceSiblingsOwnersAndIdentity) {
  Ref<IyXMLDOM> H = GetMSXMLDOM();
  // w holds whitespace around a comment that is itself only spaces, n holds a no-break space
  // (U+00A0), which is not among XML's whitespace characters, and e is empty, which counts as
  // whitespace only.
  Ref<IXMLDOMDocument2> D = Doc("<r><w>\n  <!--  -->\n</w><n>\xC2\xA0</n><e/><a/><b/><b/><c/><b x='1'/></r>");
  EXPECT_TRUE(H->IsWhitespaceOnly(Select(D, u"/r/w")));
  EXPECT_FALSE(H->IsWhitespaceOnly(Select(D, u"/r/n")));
  EXPECT_TRUE(H->IsWhitespaceOnly(Select(D, u"/r/e")));
  Ref<IXMLDOMNode> LastB = Select(D, u"/r/b[3]");
  // The index counts elements of the same name only and starts at 1: the children a and c around
  // the b elements do not count, so the b with the attribute x is the third. A node that is no
  // element gets 0.
  EXPECT_EQ(H->GetElementSiblingIndex(LastB), 3);
  EXPECT_EQ(H->GetElementSiblingIndex(Select(D, u"/r/w/text()")), 0);
  Ref<IXMLDOMNode> X = Select(D, u"/r/b[3]/@x");
  // In the DOM an attribute has no parent node, so GetOwnerNode leads from it to its element; for
  // the root element the owner is the document.
  EXPECT_TRUE(H->AreSame(H->GetOwnerNode(X), LastB));
  EXPECT_TRUE(H->AreSame(H->GetOwnerNode(D->Get_documentElement()), D));
  // An expression that does not compile gives a null list, not an exception, so callers have to
  // test the result before they use it.
  EXPECT_FALSE(H->SelectNodes(D, u"//*[", nullptr));
  Ref<IXMLDOMXPathList> L = H->SelectNodes(D, u"//b", nullptr);
  ASSERT_TRUE(L);
  EXPECT_EQ(L->getLength(), 3);
  // Find counts from 0, unlike the sibling index: the same node is 2 here and 3 there. A null node
  // is simply not found.
  EXPECT_EQ(L->Find(LastB), 2);
  EXPECT_EQ(L->Find(Ref<IXMLDOMNode>()), -1);

  // W1 and W2 are separate wrappers around one node, reached by different expressions. They
  // compare equal because the node counts, not the wrapper.
  Ref<IyObject> W1 = New<CyXMLDOMNodeWrapper>(LastB);
  Ref<IyObject> W2 = New<CyXMLDOMNodeWrapper>(Select(D, u"//b[@x]"));
  Ref<IyObject> W3 = New<CyXMLDOMNodeWrapper>(Select(D, u"/r/a"));
  EXPECT_EQ(W1->CompareToObject(W2), 0);
  // Different nodes are ordered by the addresses of their identities. Those differ from run to
  // run, so the expected sign is computed; the casts are there because ordering unrelated pointers
  // directly has no specified result.
  Int64 Expected =
      reinterpret_cast<uintptr_t>(LastB.Identity()) < reinterpret_cast<uintptr_t>(Select(D, u"/r/a").Identity()) ? -1
                                                                                                                 : 1;
  EXPECT_EQ(W1->CompareToObject(W3), Expected);
  // The shared dispatcher reaches the registered helper.
  EXPECT_EQ(GetSharedXMLDOM()->GetElementSiblingIndex(LastB), 3);
}

// Siblings count by local name and namespace together: the same local name
// in another namespace, or the same prefix bound to another namespace, is
// another name.
TEST(MSXMLDOMTest, SiblingIndexesKeepNamespacesApart) {
  Ref<IyXMLDOM> H = GetMSXMLDOM();
  Ref<IXMLDOMDocument2> D =
      Doc("<r xmlns:p='urn:p' xmlns:q='urn:q'><p:a/><q:a/><a/><p:a/><q:a/><a/><p:a/>"
          "<x:a xmlns:x='urn:p'/><x:a xmlns:x='urn:other'/></r>");
  Ref<IXMLDOMNodeList> C = D->Get_documentElement()->Get_childNodes();
  // In document order the counts for urn:p run 1, 2, 3, for urn:q 1, 2 and for no namespace 1, 2.
  // The first x:a is bound to urn:p, so it is the fourth of that name in spite of its other
  // prefix; the second x:a is in urn:other and starts again at 1.
  std::vector<Integer> Indexes;
  for (Integer I = 0; I < C->Get_length(); ++I) Indexes.push_back(H->GetElementSiblingIndex(C->Get_item(I)));
  EXPECT_EQ(Indexes, (std::vector<Integer>{1, 1, 1, 2, 2, 2, 3, 4, 1}));
  // The XPath side gives the same position as the helper, but as a string ready to go into an
  // expression.
  EXPECT_EQ(XPathSiblingPositionOfXMLDOMNode(C->Get_item(7)), u"4");
}

// ---------------------------------------------------- node addresses

TEST(XPathSiblingCounterTest, AddressesAndPositionsOfEveryKind) {
  // The entity stands for an element and a text. Its i becomes a child of r and its "x" joins the
  // following "t4", which is how the list comes to eleven nodes.
  Ref<IXMLDOMDocument2> D =
      Doc("<!DOCTYPE r [<!ENTITY e '<i/>x'>]>"
          "<r xmlns='urn:d' xmlns:p='urn:p' p:a='1'><?a?><?b?><!--c-->t1<![CDATA[t2]]>t3<b/><b/>&e;t4<p:q/></r>");
  Ref<IXMLDOMNode> R = D->Get_documentElement();
  // A null node has an empty address, while the document itself is "/". The second argument is the
  // prefix written for names in the default namespace; when it is empty, such names stand without
  // one.
  EXPECT_EQ(XPathOfXMLDOMNode(nullptr, u""), u"");
  EXPECT_EQ(XPathOfXMLDOMNode(D, u""), u"/");
  EXPECT_EQ(XPathOfXMLDOMNode(R, u"d"), u"/d:r");
  EXPECT_EQ(XPathOfXMLDOMNode(R, u""), u"/r");
  Ref<IXMLDOMNamedNodeMap> A = R->Get_attributes();
  // XPath does not see declarations as attributes, so they are addressed on the namespace axis and
  // only p:a gets an "@". The default declaration has no name to put after "namespace::": without
  // a prefix from the caller it can only be picked by a predicate on its empty name.
  EXPECT_EQ(XPathOfXMLDOMNode(A->getNamedItem(u"xmlns"), u""), u"/r/namespace::*[name()=\"\"]");
  EXPECT_EQ(XPathOfXMLDOMNode(A->getNamedItem(u"xmlns"), u"d"), u"/d:r/namespace::d");
  EXPECT_EQ(XPathOfXMLDOMNode(A->getNamedItem(u"xmlns:p"), u""), u"/r/namespace::p");
  EXPECT_EQ(XPathOfXMLDOMNode(A->getNamedItem(u"p:a"), u""), u"/r/@p:a");

  Ref<IXMLDOMNodeList> C = R->Get_childNodes();
  auto At = [&](Integer I) { return C->Get_item(I); };
  // ?a ?b !c t1 CDATA t3 b b i xt4 p:q
  ASSERT_EQ(C->Get_length(), 11);
  // The address leaves the position out, and a second function supplies it. Processing
  // instructions are counted together whatever their target, so ?b is number 2.
  EXPECT_EQ(XPathOfXMLDOMNode(At(1), u""), u"/r/processing-instruction()");
  EXPECT_EQ(XPathSiblingPositionOfXMLDOMNode(At(1)), u"2");
  EXPECT_EQ(XPathOfXMLDOMNode(At(2), u""), u"/r/comment()");
  EXPECT_EQ(XPathSiblingPositionOfXMLDOMNode(At(2)), u"1");
  // A text node gets the address of its parent element, with no step of its own.
  EXPECT_EQ(XPathOfXMLDOMNode(At(3), u""), u"/r");
  EXPECT_EQ(XPathSiblingPositionOfXMLDOMNode(At(3)), u"1");
  EXPECT_EQ(XPathSiblingPositionOfXMLDOMNode(At(5)), u"1");  // text, CDATA, text: one run
  EXPECT_EQ(XPathOfXMLDOMNode(At(7), u""), u"/r/b");
  EXPECT_EQ(XPathSiblingPositionOfXMLDOMNode(At(7)), u"2");
  // The engine substitutes entities: their nodes stand among the others.
  EXPECT_EQ(XPathOfXMLDOMNode(At(8), u""), u"/r/i");
  // The elements b, b and i end the first run of text, so "xt4" is the second run.
  EXPECT_EQ(XPathSiblingPositionOfXMLDOMNode(At(9)), u"2");
  // Only names in the default namespace take the prefix from the caller; p:q keeps the prefix it
  // has in the document.
  EXPECT_EQ(XPathOfXMLDOMNode(At(10), u"d"), u"/d:r/p:q");
  // Attributes and documents have no place among siblings. Asking for one is a caller's mistake
  // and raises an assertion, so the kind of node has to be known before the call.
  EXPECT_THROW(XPathSiblingPositionOfXMLDOMNode(A->getNamedItem(u"p:a")), EAssertionFailed);
  EXPECT_THROW(XPathSiblingPositionOfXMLDOMNode(D), EAssertionFailed);
}

// ------------------------------------------------ object-model processor

TEST_F(MSXMLProcessorsTest, ObjectModelTreesAreNormalised) {
  Ref<CyMS6XOMProcessor> P = New<CyMS6XOMProcessor>();
  Ref<IyXMLErrs> Errs;
  // One small document holds what the processor has to level out: indentation around x, a CDATA
  // section, an entity reference and a line break inside an attribute value.
  Ref<IyXMLInputData> In =
      Input("a.xml", "<!DOCTYPE r [<!ENTITY e 'E'>]>\n<r>\n  <x a='1\n2'>a<![CDATA[<b>]]>&e;c</x>\n</r>");
  Ref<IyXOMInputTree> T = P->OpenXOMInputTreeFromXMLInputData(In, Errs);
  ASSERT_TRUE(T) << U8(FirstReason(Errs));
  // The pointers are compared: the tree carries the very filetype object of its input.
  EXPECT_EQ(T->Filetype().get(), In->getFiletype().get());
  Ref<IXMLDOMNode> N = QueryOrRaise<IyMSXOMInputTree>(T)->XMLDOMNode();
  ASSERT_TRUE(Supports<IXMLDOMDocument2>(N));
  Ref<IXMLDOMNode> R = QueryOrRaise<IXMLDOMDocument>(N)->Get_documentElement();
  ASSERT_EQ(R->Get_childNodes()->Get_length(), 1);  // no indentation text
  Ref<IXMLDOMNode> X = R->Get_firstChild();
  ASSERT_EQ(X->Get_childNodes()->Get_length(), 1);
  // The value is joined from "a", the CDATA text "<b>", the entity's "E" and "c". Markup
  // characters from the CDATA section are plain text here.
  EXPECT_EQ(DOMVariantToStr(X->Get_firstChild()->Get_nodeValue()), u"a<b>Ec");
  // An XML parser turns a line break in an attribute value into a space, hence "1 2".
  EXPECT_EQ(DOMVariantToStr(X->Get_attributes()->getNamedItem(u"a")->Get_nodeValue()), u"1 2");

  // The reference stands on the second line of the text, which is the line the first error has to
  // name. A document that fails to load comes back null, with the details in Errs.
  EXPECT_FALSE(P->OpenXMLDOMDocument(Input("b.xml", "<r>\n&undeclared;</r>"), Errs));
  ASSERT_TRUE(Errs);
  ASSERT_GE(Errs->getCount(), 1);
  EXPECT_EQ(Errs->getXMLErr(0)->getLocation()->getLine(), 2);
  EXPECT_EQ(Errs->getXMLErr(0)->getProcessorInfo()->getName(), u"MSXML");
  EXPECT_THROW(P->GetAllElementNames(T), EAssertionFailed);
}

// ------------------------------------------------------- XML processor

TEST_F(MSXMLProcessorsTest, WellFormednessAndDTDValidation) {
  Ref<CyMS6XMLProcessor> P = New<CyMS6XMLProcessor>();
  // The DTD wants exactly one a in r. The first document below has b and c instead: it is
  // well-formed, so both checks pass, and only the validation turns it down.
  Put("r.dtd", "<!ELEMENT r (a)><!ELEMENT a EMPTY>");
  Ref<IyXMLErrs> Errs;
  Ref<IyXMLInputData> Invalid = Input("v.xml", "<!DOCTYPE r SYSTEM 'r.dtd'>\n<r>\n<b/>\n<c/>\n</r>");
  EXPECT_TRUE(P->CheckXMLDocument(Invalid, Errs));
  EXPECT_TRUE(P->Check(Invalid, Errs));
  EXPECT_FALSE(P->ValidateXMLDocumentAgainstDTD(Invalid, Errs));
  ASSERT_TRUE(Errs);
  // Validation goes on after the first error, so a document with several invalid places gives a
  // list and not a single entry.
  EXPECT_GE(Errs->getCount(), 2);
  EXPECT_FALSE(P->CheckXMLDocument(Input("w.xml", "<r>\n<a></b></r>"), Errs));
  ASSERT_TRUE(Errs);
  EXPECT_EQ(Errs->getXMLErr(0)->getLocation()->getLine(), 2);
  // The first eight characters, "MSXML 6 " with its closing space, are compared, which leaves the
  // rest of the version free.
  EXPECT_EQ(Errs->getXMLErr(0)->getProcessorInfo()->getNameWithVersion().substr(0, 8), u"MSXML 6 ");
  Ref<IyXMLInputData> Valid = Input("ok.xml", "<!DOCTYPE r SYSTEM 'r.dtd'><r><a/></r>");
  EXPECT_TRUE(P->ValidateXMLDocumentAgainstDTD(Valid, Errs));
  // This processor has no Relax NG support: opening a schema pool raises an assertion even for
  // proper input. Code that may hold any processor asks
  // CanValidateXMLDocumentAgainstRelaxNGSchemaPool first.
  EXPECT_THROW(P->OpenRelaxNGSchemaPool(Valid, nullptr, Errs), EAssertionFailed);
  EXPECT_FALSE(P->CanValidateXMLDocumentAgainstRelaxNGSchemaPool());
}

// Format's check is well-formedness alone: an external DTD or entity that
// cannot be read (a URN system identifier, a file that is not there) is no
// error, and entities it would declare may be referenced; markup that is
// not well-formed, or an entity referenced where no DTD could declare it,
// is.
TEST_F(MSXMLProcessorsTest, FormatsCheckReadsNoExternalDTDOrEntity) {
  // The processor is taken from the selector and not constructed, so the cases hold for whichever
  // one it hands out for formatting.
  const Ref<IyXMLProcessor> P = CyProcessorSelector::GetXMLProcessorForXMLFormat_MUST_BE_XERCES_();
  // Reading this DTD supplies the #FIXED attribute xmlns:xlink on svg as if it stood in the
  // document, and that binds the prefix for the a inside. It is the one external file of the cases
  // that exists.
  Put("svg.dtd", "<!ELEMENT svg ANY><!ATTLIST svg xmlns:xlink CDATA #FIXED 'http://www.w3.org/1999/xlink'>");
  const struct {
    const char* Name;
    std::string Text;
    bool WellFormed;
  } Cases[] = {
      {"URN system identifier",
       "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
       "<fontconfig>\n<dir>/usr/share/fonts</dir>\n</fontconfig>\n",
       true},
      {"missing DTD declaring the entity", "<!DOCTYPE r SYSTEM \"missing.dtd\">\n<r>&nbsp;</r>", true},
      {"public identifier of a missing DTD",
       "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\" "
       "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n<busconfig/>",
       true},
      {"external entity not there", "<!DOCTYPE r [<!ENTITY e SYSTEM \"missing.ent\">]>\n<r>&e;</r>", true},
      // The DTD binds the prefix the text uses: read once the text fails.
      {"prefix bound by the DTD", "<!DOCTYPE svg SYSTEM \"svg.dtd\">\n<svg><a xlink:href=\"#x\"/></svg>", true},
      {"prefix no readable DTD binds", "<!DOCTYPE svg SYSTEM \"missing.dtd\">\n<svg><a xlink:href=\"#x\"/></svg>",
       false},
      {"markup not well-formed", "<!DOCTYPE r SYSTEM \"urn:x:y.dtd\">\n<r><a></r>", false},
      {"entity no DTD declares", "<r>&nbsp;</r>", false},
  };
  // Every case writes f.xml anew and starts with an empty error reference, so a reason in the
  // failure message belongs to that case.
  for (const auto& C : Cases) {
    Ref<IyXMLErrs> Errs;
    EXPECT_EQ(P->Check(Input("f.xml", C.Text), Errs), C.WellFormed) << C.Name << ": " << U8(FirstReason(Errs));
  }
}

// A DTD given only as the internal subset validates like an external one:
// every invalid element is reported, a valid document passes.
TEST_F(MSXMLProcessorsTest, ValidationAgainstAnInternalSubsetAlone) {
  Ref<CyMS6XMLProcessor> P = New<CyMS6XMLProcessor>();
  const std::string Subset =
      "<!DOCTYPE r [\n<!ELEMENT r ANY>\n<!ELEMENT a EMPTY>\n<!ATTLIST a n CDATA #REQUIRED>\n]>\n";
  Ref<IyXMLErrs> Errs;
  EXPECT_TRUE(P->ValidateXMLDocumentAgainstDTD(Input("ok.xml", Subset + "<r><a n='1'/><a n='2'/></r>"), Errs));
  EXPECT_FALSE(P->ValidateXMLDocumentAgainstDTD(Input("bad.xml", Subset + "<r>\n<a/>\n<b/>\n</r>"), Errs));
  ASSERT_TRUE(Errs);
  ASSERT_GE(Errs->getCount(), 2);
  EXPECT_EQ(Errs->getXMLErr(0)->getLocation()->getLine(), 7);
  // Well-formed all the same.
  EXPECT_TRUE(P->CheckXMLDocument(Input("bad2.xml", Subset + "<r>\n<a/>\n<b/>\n</r>"), Errs));
}

// After a successful validation, an element in a namespace that the cache
// lists without a schema was checked by nothing: the first such element (in
// document order) fails the validation with its qualified name.
TEST(MSXMLSchemaCacheTest, ANamespaceWithoutASchemaIsReported) {
  // A schema collection whose list of namespaces and whose schemas can disagree, which is the
  // situation under test. The list is whatever Namespaces holds; the schemas are decided by get
  // alone.
  class TyCache final : public CyObject, public virtual IXMLDOMSchemaCollection2 {
   public:
    explicit TyCache(Ref<IXMLDOMNode> Schema) : _Schema(std::move(Schema)) {}
    void add(StringView, const TyDOMVariant&) override {}
    // There are three answers: a schema for urn:has, an exception for urn:raises and null for the
    // rest. The check has to treat the exception and the null alike, as no schema.
    Ref<IXMLDOMNode> get(StringView NamespaceURI) override {
      if (NamespaceURI == u"urn:raises") throw QuillException(u"no schema");
      return NamespaceURI == u"urn:has" ? _Schema : nullptr;
    }
    void remove(StringView) override {}
    Integer Get_length() override { return static_cast<Integer>(Namespaces.size()); }
    String Get_namespaceURI(Integer Index) override { return Namespaces.at(static_cast<size_t>(Index)); }
    void validate() override {}
    bool Get_validateOnLoad() override { return true; }
    void Set_validateOnLoad(bool) override {}
    // Public so that each case can put in its own list while the cache object stays the same.
    std::vector<String> Namespaces;

   private:
    Ref<IXMLDOMNode> _Schema;
  };
  // r, x and k are in urn:has. w is in a namespace that no case lists, so it must never be
  // reported. urn:none has two elements, p:y nested in k and p:z after it.
  Ref<IXMLDOMDocument2> D =
      Doc("<r xmlns='urn:has'><x/><w xmlns='urn:unused-elsewhere'/>"
          "<k><p:y xmlns:p='urn:none'/></k><p:z xmlns:p='urn:none'/><e:v xmlns:e='urn:raises'/></r>");
  // The document itself serves as the schema node: for this check it is enough that get returns
  // something other than null.
  const Ref<TyCache> Cache = New<TyCache>(Ref<IXMLDOMNode>(D));
  const auto Reason = [&](std::vector<String> Namespaces) -> String {
    Cache->Namespaces = std::move(Namespaces);
    Ref<IyXMLError> E = NamespaceWithoutSchemaError(Cache, D, u"file:///d.xml");
    return E ? E->getReason() : u"";
  };
  EXPECT_EQ(Reason({u"urn:has"}), u"");
  // urn:absent is listed without a schema, but no element is in it, so there is nothing to report.
  EXPECT_EQ(Reason({u"urn:has", u"urn:absent"}), u"");
  // p:y and p:z both lack a schema. p:y is named because it comes first in document order,
  // although it lies one level deeper.
  EXPECT_EQ(Reason({u"urn:has", u"urn:none", u"urn:raises"}),
            u"Node <p:y> belongs to namespace {urn:none}, but there is no XML Schema associated with this namespace. "
            u"See Online Help for more information.");
  // Between namespaces the order of the list decides: urn:raises is listed first, so e:v is named
  // although p:y stands before it in the document. Document order only picks the element within
  // one namespace.
  EXPECT_EQ(Reason({u"urn:raises", u"urn:none"}),
            u"Node <e:v> belongs to namespace {urn:raises}, but there is no XML Schema associated with this "
            u"namespace. See Online Help for more information.");
  // Called directly because Reason keeps only the text. The URL handed in comes back as the
  // error's URL, and the reason code is -1.
  Cache->Namespaces = {u"urn:none"};
  Ref<IyXMLError> E = NamespaceWithoutSchemaError(Cache, D, u"file:///d.xml");
  ASSERT_TRUE(E);
  EXPECT_EQ(E->getURL(), u"file:///d.xml");
  EXPECT_EQ(E->getReasonCode(), -1);
}

TEST_F(MSXMLProcessorsTest, XMLSchemaValidationAndItsFailures) {
  Ref<CyMS6XMLProcessor> P = New<CyMS6XMLProcessor>();
  // The schema makes r an integer in the namespace urn:n, so "5" is valid and "x" is not.
  String XSD = Put("n.xsd",
                   "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' targetNamespace='urn:n' "
                   "elementFormDefault='qualified'><xs:element name='r' type='xs:int'/></xs:schema>");
  Ref<CyXMLSchemas> Schemas = New<CyXMLSchemas>();
  Schemas->setSchemaURLByNamespaceURI(u"urn:n", XSD);
  Ref<IyXMLErrs> Errs;
  EXPECT_TRUE(P->ValidateXMLDocumentAgainstXMLSchemas(Input("ok.xml", "<r xmlns='urn:n'>5</r>"), Schemas, u"", Errs));
  EXPECT_FALSE(P->ValidateXMLDocumentAgainstXMLSchemas(Input("bad.xml", "<r xmlns='urn:n'>x</r>"), Schemas, u"", Errs));
  ASSERT_TRUE(Errs);
  EXPECT_GE(Errs->getCount(), 1);

  // The namespace is registered with a file that was never written. The document would be valid,
  // so the failure can only come from the schema, and the error is located at the schema's URL and
  // not at the document's. Errs is reset to keep earlier errors out of the checks.
  Ref<CyXMLSchemas> Missing = New<CyXMLSchemas>();
  Missing->setSchemaURLByNamespaceURI(u"urn:n", URL("none.xsd"));
  Errs = nullptr;
  EXPECT_FALSE(P->ValidateXMLDocumentAgainstXMLSchemas(Input("ok2.xml", "<r xmlns='urn:n'>5</r>"), Missing, u"", Errs));
  ASSERT_TRUE(Errs);
  EXPECT_EQ(Errs->getXMLErr(0)->getLocation()->getURL(), URL("none.xsd"));
  // One error at the schema, with the code of a schema that cannot be read.
  EXPECT_EQ(Errs->getCount(), 1);
  EXPECT_EQ(Errs->getXMLErr(0)->getReasonID(), u"0xC00CE040") << U8(Errs->getXMLErr(0)->getReason());
  EXPECT_FALSE(Errs->getXMLErr(0)->getReason().empty());

  Ref<CyXMLSchemas> Broken = New<CyXMLSchemas>();
  // The type 'nope' is declared nowhere, and the schema has no targetNamespace although it is
  // registered for urn:n. The test asks only that the validation fails with an error list, not
  // which of the two is named.
  Broken->setSchemaURLByNamespaceURI(u"urn:n", Put("broken.xsd",
                                                   "<xs:schema xmlns:xs='http://www.w3.org/2001/"
                                                   "XMLSchema'><xs:element name='r' type='nope'/>"
                                                   "</xs:schema>"));
  Errs = nullptr;
  EXPECT_FALSE(P->ValidateXMLDocumentAgainstXMLSchemas(Input("ok3.xml", "<r xmlns='urn:n'>5</r>"), Broken, u"", Errs));
  EXPECT_TRUE(Errs);
  // An empty set builds an empty cache: a document without schema
  // passes... as its elements are not checked.
  EXPECT_TRUE(P->ValidateXMLDocumentAgainstXMLSchemas(Input("e.xml", "<r/>"), New<CyXMLSchemas>(), u"", Errs));
}

// A document stream that checks the worker's run at every read, as the
// editor's and the snapshots' streams do (or never, as a stream read
// before the run was stopped).
Ref<IyRewindableInputStream> RunCheckedStream(std::string Bytes, bool Checks = true) {
  if (!Checks) return New<TyBytesTestStream>(std::move(Bytes));
  // The callback ignores its argument and only looks at the run. The exception it raises starts
  // inside a read, so it has to get through the engine's parse to reach the caller.
  return New<TyBytesTestStream>(std::move(Bytes), [](size_t) { CyXYZ30::Check(); });
}

// A stopped run raises at its next read; every load of the processor lets
// that pass instead of making it an error list of the document, so the
// run ends there rather than going on to its next pass. A run that goes on
// is validated as usual.
TEST_F(MSXMLProcessorsTest, AStoppedRunEndsEveryLoadAndValidation) {
  Ref<CyMS6XMLProcessor> P = New<CyMS6XMLProcessor>();
  Put("r.dtd", "<!ELEMENT r (#PCDATA)>");
  const std::string Text = "<!DOCTYPE r SYSTEM 'r.dtd'><r>5</r>";
  // Only the filetype of this file is used further on; the bytes come from memory. The filetype
  // carries the location, which lets the relative 'r.dtd' be found in the folder.
  const Ref<IyFiletype> F = Input("run.xml", Text)->getFiletype();
  // Each call makes a new stream, so no load depends on where an earlier one left off.
  auto In = [&] { return New<CyXMLInputDataFromRewindableInputStream>(F, RunCheckedStream(Text)); };
  Ref<CyXMLSchemas> Schemas = New<CyXMLSchemas>();
  Schemas->setSchemaURLByNamespaceURI(u"", Put("r.xsd",
                                               "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>"
                                               "<xs:element name='r' type='xs:int'/></xs:schema>"));
  // The loads are stored as functions, so the same four can run once while the run goes on and
  // once after it was stopped.
  const std::vector<std::pair<const char*, std::function<bool(Ref<IyXMLErrs>&)>>> Loads = {
      {"check", [&](Ref<IyXMLErrs>& E) { return P->CheckXMLDocument(In(), E); }},
      {"DTD", [&](Ref<IyXMLErrs>& E) { return P->ValidateXMLDocumentAgainstDTD(In(), E); }},
      // The parse itself asks the registry while it goes through the elements.
      {"parse",
       [&](Ref<IyXMLErrs>& E) {
         // This stream does no checking of its own, so a stop can only be noticed by the parse
         // itself.
         return P->CheckXMLDocument(
             New<CyXMLInputDataFromRewindableInputStream>(F, RunCheckedStream("<r><a/><a/></r>", false)), E);
       }},
      {"XML Schema",
       [&](Ref<IyXMLErrs>& E) {
         // The text has no DOCTYPE, so this case involves the schema alone.
         const Ref<IyXMLInputData> Bare = New<CyXMLInputDataFromRewindableInputStream>(F, RunCheckedStream("<r>5</r>"));
         return P->ValidateXMLDocumentAgainstXMLSchemas(Bare, Schemas, u"", E);
       }},
  };
  // The worker fills both lists and the test compares them after join, so the two threads never
  // touch them at the same time.
  std::vector<std::string> Running, Stopped;
  std::thread([&] {
    // The loads have to run on the thread that was added and started, because the check in the
    // stream takes no ID. Stop only marks the run: the thread goes on, and the next loads are what
    // must end. Remove comes last, after the loads that still ask about the run.
    const TyXYZ30ThreadID ID = CyXYZ30::Add();
    CyXYZ30::Start(ID);
    auto Each = [&](std::vector<std::string>& Outcomes) {
      for (const auto& [Name, Load] : Loads) {
        Ref<IyXMLErrs> Errs;
        try {
          // The condition is evaluated before either branch, so Load has filled Errs by the time
          // its first reason is read. An unexpected failure thus shows up with its reason in the
          // comparison.
          Outcomes.push_back(std::string(Name) + (Load(Errs) ? ": valid" : ": " + U8(FirstReason(Errs))));
        } catch (const CyXYZ30StoppedException&) {
          // Only the stop is caught. If a load turned it into an error list instead, the outcome
          // would hold a reason and not "stopped", and the comparison would fail.
          Outcomes.push_back(std::string(Name) + ": stopped");
        }
      }
    };
    Each(Running);
    CyXYZ30::Stop(ID);
    Each(Stopped);
    CyXYZ30::Remove(ID);
  }).join();
  EXPECT_EQ(Running, (std::vector<std::string>{"check: valid", "DTD: valid", "parse: valid", "XML Schema: valid"}));
  EXPECT_EQ(Stopped,
            (std::vector<std::string>{"check: stopped", "DTD: stopped", "parse: stopped", "XML Schema: stopped"}));
}

// ----------------------------------------------------- XPath processor

TEST_F(MSXMLProcessorsTest, XPathEvaluationMappingsAndErrors) {
  Ref<CyMS6XPathProcessor> P = New<CyMS6XPathProcessor>();
  Ref<IyXMLErr> Err;
  // Without a tree the evaluation returns null and fills Err instead of raising.
  EXPECT_FALSE(P->EvaluateFromXMLInputTree(u"/", nullptr, nullptr, Err));
  ASSERT_TRUE(Err);
  EXPECT_EQ(Err->getSeverity(), errError);

  Ref<CyXMLPrefixMappings> M = New<CyXMLPrefixMappings>();
  // Prefixes that begin with "xml" in any mixture of case are reserved in XML. Both of them are
  // left out of the string, so only p remains.
  M->setNamespaceURIByPrefix(u"xml", u"urn:x");
  M->setNamespaceURIByPrefix(u"XmlFoo", u"urn:y");
  M->setNamespaceURIByPrefix(u"p", u"urn:p");
  EXPECT_EQ(SelectionNamespacesOf(M), u"xmlns:p=\"urn:p\"");
  // A URI that contains a double quote is put between single quotes, since the string is made of
  // attribute declarations and the quote would end its value early.
  M->setNamespaceURIByPrefix(u"q", u"urn:\"q");
  EXPECT_EQ(SelectionNamespacesOf(M), u"xmlns:p=\"urn:p\" xmlns:q='urn:\"q'");

  Ref<IyXMLErrs> Errs;
  Ref<IyXMLInputData> In = Input("x.xml", "<r xmlns='urn:p'><a v='1'/><a v='2'/></r>");
  Err = nullptr;
  // The expression is written as it would be in XML, so "&gt;" is unescaped before it is
  // evaluated. "@v > 1" then keeps only the second a. The prefix p comes from the mappings, as the
  // document itself uses the default namespace.
  Ref<IXMLDOMXPathList> L = P->EvaluateFromXMLInputData(u"//p:a[@v &gt; 1]", In, M, Errs, Err);
  ASSERT_TRUE(L) << (Err ? U8(Err->getReason()) : "");
  EXPECT_EQ(L->getLength(), 1);

  // The column is mapped back into the expression as written: "&amp;" is
  // five characters before the failing place.
  L = P->EvaluateFromXMLInputData(u"'&amp;' | //p:a[", In, M, Errs, Err);
  EXPECT_FALSE(L);
  ASSERT_TRUE(Err);
  // The same expression without escaping serves as the measure: "&" is one character and "&amp;"
  // five, so everything behind it is 4 columns further on in the escaped form.
  String Plain = u"'&' | //p:a[";
  Ref<IyXMLErr> PlainErr;
  P->EvaluateFromXMLInputData(Plain, In, M, Errs, PlainErr);
  ASSERT_TRUE(PlainErr);
  EXPECT_GT(PlainErr->getLocation()->getLinepos(), 0);
  EXPECT_EQ(Err->getLocation()->getLinepos(), PlainErr->getLocation()->getLinepos() + 4);

  // A document that does not parse: no list, no XPath error, its errors.
  Err = New<CyXMLErr>(u"old");
  EXPECT_FALSE(P->EvaluateFromXMLInputData(u"/", Input("bad.xml", "<r>"), M, Errs, Err));
  EXPECT_FALSE(Err);
  EXPECT_TRUE(Errs);
}

// ------------------------------------------------------ XSLT processor

TEST_F(MSXMLProcessorsTest, TransformationsWithParametersNodeSetsAndErrors) {
  Ref<CyMS6XSLTProcessor> P = New<CyMS6XSLTProcessor>();
  // Each part of the output shows one feature, divided by "|": the root's name, a parameter used
  // as a number (41 + 1 = 42), a parameter found by its namespace URI, and the node-set extension
  // counting the two i elements.
  Ref<IyXMLInputData> Sheet =
      Input("s.xsl",
            "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform' "
            "xmlns:msxsl='urn:schemas-microsoft-com:xslt' xmlns:n='urn:n'>"
            "<xsl:output method='text'/><xsl:param name='a'/><xsl:param name='n:b'/>"
            "<xsl:variable name='t'><i>1</i><i>2</i></xsl:variable>"
            "<xsl:template match='/'><xsl:value-of select='name(*)'/>|<xsl:value-of select='$a + 1'/>|"
            "<xsl:value-of select='$n:b'/>|<xsl:value-of select='count(msxsl:node-set($t)/i)'/></xsl:template>"
            "</xsl:stylesheet>");
  Ref<CyXSLTParameters> Params = New<CyXSLTParameters>();
  Params->Add(u"a", u"", u"41");
  // The parameter is given by local name and URI, not by prefix; the stylesheet's n:b matches
  // because n is bound to urn:n there.
  Params->Add(u"b", u"urn:n", u"B");
  Ref<TyBytes> Out = New<TyBytes>();
  Ref<IyXMLErrs> Errs, Messages;
  // No input document is given. The transformation then runs over a document whose root element is
  // called root, as the first part of the output shows.
  ASSERT_TRUE(P->TransformFromXMLInputData(Sheet, Params, nullptr, Out, nullptr, false, Errs, Messages))
      << U8(FirstReason(Errs));
  EXPECT_EQ(Out->Bytes, "root|42|B|2");

  EXPECT_TRUE(P->Validate(Sheet, Params, nullptr, Errs));

  // Messages starts with an old list, and the failed transformation must leave it null, so that a
  // caller does not show messages of an earlier run.
  Messages = New<CyXMLErrs>();
  Errs = nullptr;
  EXPECT_FALSE(P->TransformFromXMLInputData(Input("bad.xsl",
                                                  "<xsl:stylesheet version='1.0'\n"
                                                  "xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>\n"
                                                  "\n\n<x></y></xsl:stylesheet>"),
                                            nullptr, nullptr, Out, nullptr, false, Errs, Messages));
  EXPECT_FALSE(Messages);
  ASSERT_TRUE(Errs);
  EXPECT_EQ(Errs->getXMLErr(0)->getLocation()->getLine(), 5);

  Errs = nullptr;
  // This stylesheet is well-formed XML, so the parse passes and the error comes from compiling the
  // unknown xsl:bogus.
  EXPECT_FALSE(P->Validate(Input("nc.xsl",
                                 "<xsl:stylesheet version='1.0' "
                                 "xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
                                 "<xsl:template match='/'><xsl:bogus/></xsl:template></xsl:stylesheet>"),
                           nullptr, nullptr, Errs));
  ASSERT_TRUE(Errs);
  // The engine names the stylesheet's line of a compile error.
  EXPECT_EQ(Errs->getXMLErr(0)->getLocation()->getLine(), 1);
}

TEST_F(MSXMLProcessorsTest, HostileStylesheetsAreRefused) {
  Ref<CyMS6XSLTProcessor> P = New<CyMS6XSLTProcessor>();
  // An absolute path in the test's own folder, so that a write would succeed and be seen by the
  // exists checks.
  std::string Target = (Dir / "written.txt").string();
  Ref<IyXMLInputData> Writer = Input("w.xsl",
                                     "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform' "
                                     "xmlns:exsl='http://exslt.org/common' extension-element-prefixes='exsl'>"
                                     "<xsl:template match='/'><exsl:document href='" +
                                         Target + "'>x</exsl:document></xsl:template></xsl:stylesheet>");
  Ref<IyXMLErrs> Errs, Messages;
  Ref<TyBytes> Out = New<TyBytes>();
  // For exsl:document the transformation itself has to fail with errors, besides leaving no file
  // behind.
  EXPECT_FALSE(P->TransformFromXMLInputData(Writer, nullptr, nullptr, Out, nullptr, false, Errs, Messages));
  ASSERT_TRUE(Errs);
  EXPECT_FALSE(std::filesystem::exists(Target));
  // Every element the engine knows for writing a second result document.
  const struct {
    const char* Element;
    const char* Namespace;
    const char* Attribute;
  } Writers[] = {{"xsl:document", nullptr, "href"},
                 {"saxon:output", "xmlns:saxon='http://icl.com/saxon'", "href"},
                 {"xalan:write", "xmlns:xalan='org.apache.xalan.xslt.extensions.Redirect'", "file"},
                 {"xt:document", "xmlns:xt='http://www.jclark.com/xt'", "href"}};
  for (const auto& W : Writers) {
    SCOPED_TRACE(W.Element);
    // "saxon:output" gives "saxon", the prefix to be declared as an extension. The element
    // xsl:document has no entry for a namespace, since xsl is already bound in the sheet.
    const std::string Prefix = std::string(W.Element).substr(0, std::string(W.Element).find(':'));
    const std::string Sheet =
        std::string("<xsl:stylesheet version='1.1' xmlns:xsl='http://www.w3.org/1999/XSL/Transform' ") +
        (W.Namespace ? std::string(W.Namespace) + " extension-element-prefixes='" + Prefix + "'" : std::string()) +
        "><xsl:template match='/'><" + W.Element + " " + W.Attribute + "='" + Target + "'>x</" + W.Element +
        "></xsl:template></xsl:stylesheet>";
    Errs = nullptr;
    Messages = nullptr;
    // The result is not looked at: whether the engine skips an element or fails on it, what
    // matters is that no file appears.
    P->TransformFromXMLInputData(Input("w.xsl", Sheet), nullptr, nullptr, New<TyBytes>(), nullptr, false, Errs,
                                 Messages);
    EXPECT_FALSE(std::filesystem::exists(Target));
  }

  // A stylesheet from a server may not read a local file through
  // document(); it is given an in-memory stream under a remote URL.
  Put("secret.xml", "<secret>s</secret>");
  AnsiString Text =
      "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
      "<xsl:output method='text'/><xsl:template match='/'>"
      "<xsl:value-of select=\"document('" +
      U8(URL("secret.xml")) + "')\"/></xsl:template></xsl:stylesheet>";
  Ref<IyURL> Remote = New<CyURL>(u"http://example.invalid/s.xsl");
  // The filetype gives the stylesheet its remote URL while the content comes from memory, so
  // nothing has to be fetched.
  Ref<IyXMLInputData> RemoteSheet = New<CyXMLInputDataFromRewindableInputStream>(
      New<CyFiletype>(Remote, true, idXML, false, Ref<IyEncoding>()),
      Ref<IyRewindableInputStream>(New<CyXMLInputDataFromAnsiString>(Text)->OpenRewindableInputStream()));
  Out = New<TyBytes>();
  Errs = nullptr;
  // The call may fail or may succeed with nothing read, and both are accepted. What must not
  // happen is that the text of secret.xml, "s", gets into the output.
  bool OK = P->TransformFromXMLInputData(RemoteSheet, nullptr, nullptr, Out, nullptr, false, Errs, Messages);
  EXPECT_EQ(Out->Bytes.find("s"), std::string::npos);
  EXPECT_FALSE(OK && Out->Bytes == "s");
}

// ------------------------------------------------------------------ SAX

struct TySAXLog {
  // One string per event in the order of arrival, so a comparison covers the sequence as well as
  // the content.
  std::vector<std::string> Events;
  void Add(const std::string& S) { Events.push_back(S); }
};

// SAX hands over a pointer and a length, and the text need not end with a null, so the view is
// built from both.
std::string T(PChar P, Integer N) { return CharToUTF8Lenient(StringView(P, size_t(N))); }

// Sets a handler for each event the tests compare, and tests switch single ones off afterwards
// with nullptr. The handlers hold Log by reference, so it has to live as long as the reader may
// parse.
Ref<IxMSSAX> Recording(TySAXLog& Log, TxDeclarationHandlerOptions Decl, TxLexicalHandlerOptions Lex) {
  Ref<IxMSSAX> S = CreateMSSAX(true, true, true, Decl, Lex);
  S->setOnStartPrefixMapping([&Log](IxMSSAX*, PChar P, Integer PN, PChar U, Integer UN, bool&) {
    Log.Add("+ns " + T(P, PN) + "=" + T(U, UN));
  });
  S->setOnEndPrefixMapping([&Log](IxMSSAX*, PChar P, Integer PN, bool&) { Log.Add("-ns " + T(P, PN)); });
  S->setOnStartElement(
      [&Log](IxMSSAX*, PChar U, Integer UN, PChar L, Integer LN, PChar Q, Integer QN, IxMSSAXAttributes* A, bool&) {
        Log.Add("<" + T(Q, QN) + " {" + T(U, UN) + "}" + T(L, LN) + " " + CharToUTF8Lenient(A->getXML()));
      });
  S->setOnEndElement(
      [&Log](IxMSSAX*, PChar, Integer, PChar, Integer, PChar Q, Integer QN, bool&) { Log.Add(">" + T(Q, QN)); });
  S->setOnCharacters([&Log](IxMSSAX*, PChar C, Integer N, bool&) { Log.Add("'" + T(C, N)); });
  S->setOnElementDecl(
      [&Log](IxMSSAX*, PChar N, Integer NN, PChar M, Integer MN, bool&) { Log.Add("E " + T(N, NN) + " " + T(M, MN)); });
  // The fields are joined by single spaces even when they are empty. An attribute without a
  // default value therefore ends in a space, and one with a default but no keyword shows two
  // spaces before the value.
  S->setOnAttributeDecl([&Log](IxMSSAX*, PChar E, Integer EN, PChar A, Integer AN, PChar Ty, Integer TN, PChar D,
                               Integer DN, PChar V, Integer VN, bool&) {
    Log.Add("A " + T(E, EN) + " " + T(A, AN) + " " + T(Ty, TN) + " " + T(D, DN) + " " + T(V, VN));
  });
  S->setOnInternalEntityDecl([&Log](IxMSSAX*, PChar N, Integer NN, PChar V, Integer VN, bool&) {
    Log.Add("IE " + T(N, NN) + " " + T(V, VN));
  });
  S->setOnExternalEntityDecl(
      [&Log](IxMSSAX*, PChar N, Integer NN, PChar, Integer, PChar, Integer, bool&) { Log.Add("XE " + T(N, NN)); });
  S->setOnStartDTD(
      [&Log](IxMSSAX*, PChar N, Integer NN, PChar, Integer, PChar, Integer, bool&) { Log.Add("DTD " + T(N, NN)); });
  S->setOnEndDTD([&Log](IxMSSAX*, bool&) { Log.Add("/DTD"); });
  S->setOnComment([&Log](IxMSSAX*, PChar C, Integer N, bool&) { Log.Add("!" + T(C, N)); });
  S->setOnStartCDATA([&Log](IxMSSAX*, bool&) { Log.Add("[CDATA"); });
  S->setOnStartEntity([&Log](IxMSSAX*, PChar N, Integer NN, bool&) { Log.Add("&" + T(N, NN)); });
  S->setOnFatalError([&Log](IxMSSAX*, Integer, const String& M) { Log.Add("FATAL " + CharToUTF8Lenient(M)); });
  return S;
}

std::string Joined(const TySAXLog& Log) {
  std::string R;
  for (const std::string& E : Log.Events) R += E + "\n";
  return R;
}

TEST_F(MSXMLProcessorsTest, SAXNamespacesAttributesAndLexicalEvents) {
  TySAXLog Log;
  // With only the DTD option the lexical side reports the DTD and the comment, but no start of the
  // CDATA section or of the entity: their content arrives as plain characters. Without declaration
  // options the entity's declaration stays out of the log.
  Ref<IxMSSAX> S = Recording(Log, 0, OptionBit(DTD));
  ASSERT_TRUE(S->ParseXML(URL("a.xml"),
                          u"<!DOCTYPE r [<!ENTITY e 'x'>]><r xmlns='urn:d' xmlns:p='urn:p' a='1' "
                          u"p:b='&lt;'><!--c--><![CDATA[d]]>&e;</r>"));
  EXPECT_EQ(Joined(Log),
            "DTD r\n/DTD\n+ns =urn:d\n+ns p=urn:p\n"
            "<r {urn:d}r xmlns=\"urn:d\" xmlns:p=\"urn:p\" a=\"1\" p:b=\"<\" \n"
            "!c\n'd\n'x\n>r\n-ns \n-ns p\n");
  EXPECT_EQ(S->getErrorCode(), 0);
}

TEST_F(MSXMLProcessorsTest, SAXDeclarationHandlerForms) {
  std::string DTD =
      "<!DOCTYPE r [<!ELEMENT r (a|b)*><!ATTLIST r x CDATA #IMPLIED y (u|v) 'u'>"
      "<!ENTITY i 'I'><!ENTITY x SYSTEM 'x.ent'>]><r/>";
  // Internal entities are reported as soon as either option is set, external ones only when both
  // are, and with no option there are no declarations at all.
  struct {
    TxDeclarationHandlerOptions Options;
    const char* Expected;
  } Cases[] = {
      {OptionBit(ElementDecl), "E r (a|b)*\nIE i I\n"},
      {OptionBit(AttributeDecl), "A r x CDATA #IMPLIED \nA r y (u|v)  u\nIE i I\n"},
      {static_cast<uint8_t>(OptionBit(ElementDecl) | OptionBit(AttributeDecl)),
       "E r (a|b)*\nA r x CDATA #IMPLIED \nA r y (u|v)  u\nIE i I\nXE x\n"},
      {0, ""},
  };
  for (const auto& C : Cases) {
    TySAXLog Log;
    Ref<IxMSSAX> S = Recording(Log, C.Options, 0);
    // These handlers would log the element r and its namespaces; without them the log holds
    // nothing but declarations.
    S->setOnStartElement(nullptr);
    S->setOnEndElement(nullptr);
    S->setOnStartPrefixMapping(nullptr);
    EXPECT_TRUE(S->ParseXML(URL("d.xml"), U(DTD))) << U8(S->getErrorMessage());
    EXPECT_EQ(Joined(Log), C.Expected) << int(C.Options);
  }
}

TEST_F(MSXMLProcessorsTest, SAXStopsErrorsAndDTDModes) {
  String DTDURL = Put("e.dtd", "<!ELEMENT r EMPTY>");
  TySAXLog Log;
  Ref<IxMSSAX> S = Recording(Log, OptionBit(ElementDecl), OptionBit(DTD));
  // The stop at the end of the DTD is what makes the external DTD mode succeed: ParseURL answers
  // true although the code is SAX_E_ABORT. Without this handler, further down, the same call fails
  // with another code.
  S->setOnEndDTD([](IxMSSAX*, bool& Quit) { Quit = true; });
  EXPECT_TRUE(S->ParseURL(DTDURL, dtExternalDTD)) << U8(S->getErrorMessage());
  EXPECT_EQ(S->getErrorCode(), SAX_E_ABORT);
  // The DTD has no document around it, and the reader reports the name WHATEVER for its root.
  EXPECT_EQ(Joined(Log), "DTD WHATEVER\nE r EMPTY\n");

  S->setOnEndDTD(nullptr);
  Log.Events.clear();
  EXPECT_FALSE(S->ParseURL(DTDURL, dtExternalDTD));
  EXPECT_NE(S->getErrorCode(), 0);
  EXPECT_NE(S->getErrorCode(), SAX_E_ABORT);

  String Doc = Put("d.xml", "<r>\n<a/></r>");
  Ref<IxMSSAX> Plain = CreateMSSAX(false, false, false, 0, 0);
  EXPECT_TRUE(Plain->ParseURL(Doc, dtXML));
  EXPECT_EQ(Plain->getErrorCode(), 0);
  bool Fatal = false;
  Plain->setOnFatalError([&](IxMSSAX*, Integer, const String&) { Fatal = true; });
  Plain->setOnStartElement([](IxMSSAX*, PChar, Integer, PChar L, Integer, PChar, Integer, IxMSSAXAttributes*,
                              bool& Quit) { Quit = *L == u'a'; });
  EXPECT_FALSE(Plain->ParseURL(Doc, dtXML));
  EXPECT_EQ(Plain->getErrorCode(), SAX_E_ABORT);
  EXPECT_FALSE(Fatal);
  EXPECT_EQ(Plain->getLine(), 2);

  // An exception in an event stops the parse as a fatal error.
  Plain->setOnStartElement([](IxMSSAX*, PChar, Integer, PChar, Integer, PChar, Integer, IxMSSAXAttributes*, bool&) {
    throw QuillException(u"boom");
  });
  EXPECT_FALSE(Plain->ParseXML(u"", u"<r/>"));
  EXPECT_EQ(Plain->getErrorCode(), SAX_E_FAIL);
  EXPECT_TRUE(Fatal);

  // A malformed document: recorded, without CR LF, the event fired.
  Fatal = false;
  // The throwing handler has to go first, or it would end the parse before the malformed end tag
  // is reached.
  Plain->setOnStartElement(nullptr);
  EXPECT_FALSE(Plain->ParseXML(u"", u"<r><a></r>"));
  EXPECT_TRUE(Fatal);
  EXPECT_NE(Plain->getErrorCode(), 0);
  EXPECT_EQ(Plain->getErrorMessage().find(u"\r\n"), String::npos);
  EXPECT_FALSE(Plain->getErrorMessage().empty());
  // 7 is no value of the document type. The call asserts instead of falling back on one of the
  // modes.
  EXPECT_THROW(Plain->ParseURL(Doc, static_cast<TxMSSAXDocType>(7)), EAssertionFailed);
}

// A stop asked by an event is what the parse answers and what the error
// event hears, also when it is asked while an entity is resolved.
TEST_F(MSXMLProcessorsTest, SAXAStopIsTheErrorTheParseAnswers) {
  Ref<IxMSSAX> S = CreateMSSAX(true, true, true, 0, 0);
  std::vector<Integer> Codes;
  S->setOnFatalError([&Codes](IxMSSAX*, Integer Code, const String&) { Codes.push_back(Code); });
  S->setOnStartElement([](IxMSSAX*, PChar, Integer, PChar L, Integer, PChar, Integer, IxMSSAXAttributes*, bool& Quit) {
    Quit = *L == u'a';
  });
  // The text is malformed behind the a, but the stop comes first, so its code is the answer. The
  // loop accepts that the error event is not fired at all, but not that it hears another code.
  EXPECT_FALSE(S->ParseXML(u"", u"<r><a/><b></r>"));
  EXPECT_EQ(S->getErrorCode(), SAX_E_ABORT);
  for (Integer Code : Codes) EXPECT_EQ(Code, SAX_E_ABORT);

  // A stop asked while an entity is resolved comes before the reader's own
  // failure to read that entity.
  S->setOnStartElement(nullptr);
  // The handler asks for the stop without supplying any input. The DTD it is asked about does not
  // exist, so both a stop and a failed read are possible here, and the stop has to win.
  S->setOnResolveEntity([](IxMSSAX*, PChar, Integer, PChar, Integer, TyDOMVariant&, bool& Quit) { Quit = true; });
  Codes.clear();
  EXPECT_FALSE(S->ParseURL(Put("u.xml", "<!DOCTYPE r SYSTEM 'gone.dtd'><r/>"), dtXML));
  EXPECT_EQ(S->getErrorCode(), SAX_E_ABORT) << U8(S->getErrorMessage());
  for (Integer Code : Codes) EXPECT_EQ(Code, SAX_E_ABORT);
  EXPECT_EQ(S->getErrorMessage().find(u"Cannot open"), String::npos) << U8(S->getErrorMessage());
  // Without the stop, the reader's failure is the error.
  S->setOnResolveEntity(nullptr);
  EXPECT_FALSE(S->ParseURL(URL("u.xml"), dtXML));
  EXPECT_NE(S->getErrorCode(), SAX_E_ABORT);
  EXPECT_NE(S->getErrorMessage().find(u"Cannot open"), String::npos) << U8(S->getErrorMessage());
}

// An entity whose system identifier is no URL: the wrapper's code
// (INET_E_INVALID_URL) is the first fatal error, kept over the reader's own
// failure to resolve the entity, and the error event hears it.
TEST_F(MSXMLProcessorsTest, SAXAnInvalidSystemIdentifierKeepsItsCode) {
  Ref<IxMSSAX> S = CreateMSSAX(true, true, true, 0, 0);
  std::vector<Integer> Codes;
  S->setOnFatalError([&Codes](IxMSSAX*, Integer Code, const String&) { Codes.push_back(Code); });
  // The system identifier has no host between its slashes. The URL of i.xml only serves as the
  // base, since the text is passed in and that file is not written.
  EXPECT_FALSE(S->ParseXML(URL("i.xml"), u"<!DOCTYPE r SYSTEM 'http:///r.dtd'><r/>"));
  EXPECT_EQ(S->getErrorCode(), INET_E_INVALID_URL) << U8(S->getErrorMessage());
  EXPECT_FALSE(S->getErrorMessage().empty());
  // The list has to hold something before front may be called on it.
  ASSERT_FALSE(Codes.empty());
  EXPECT_EQ(Codes.front(), INET_E_INVALID_URL);
}

TEST_F(MSXMLProcessorsTest, SAXEntityResolution) {
  // The file is the external DTD subset, and it declares x in turn. With the element events off,
  // the log shows just the text that came out of it.
  Put("x.ent", "<!ENTITY x 'ext'>");
  String Doc = Put("r.xml", "<!DOCTYPE r SYSTEM 'x.ent'><r>&x;</r>");
  TySAXLog Log;
  Ref<IxMSSAX> S = Recording(Log, 0, 0);
  S->setOnStartElement(nullptr);
  S->setOnEndElement(nullptr);
  EXPECT_TRUE(S->ParseURL(Doc, dtXML)) << U8(S->getErrorMessage());
  EXPECT_EQ(Joined(Log), "'ext\n");
  // The entity is kept even though the parse succeeded: it names the external resource read last.
  EXPECT_EQ(S->getErrorEntity(), URL("x.ent"));

  // The event may hand over the content itself.
  Log.Events.clear();
  // The stream goes back as an object in the variant and is read in place of x.ent. The file still
  // says 'ext', so 'mine' in the log proves where the text came from.
  S->setOnResolveEntity([](IxMSSAX*, PChar, Integer, PChar, Integer, TyDOMVariant& Input, bool&) {
    Input = TyDOMVariant(Ref<IyObject>(
        New<CyXMLInputDataFromAnsiString>(AnsiString("<!ENTITY x 'mine'>"))->OpenRewindableInputStream()));
  });
  EXPECT_TRUE(S->ParseURL(Doc, dtXML)) << U8(S->getErrorMessage());
  EXPECT_EQ(Joined(Log), "'mine\n");

  // External general entities ask the event too.
  Put("g.ent", "general");
  String WithEntity = Put("g.xml", "<!DOCTYPE r [<!ENTITY g SYSTEM 'g.ent'>]><r>&g;</r>");
  Log.Events.clear();
  // With no handler set, the reader opens g.ent itself, relative to the URL of g.xml.
  S->setOnResolveEntity(nullptr);
  EXPECT_TRUE(S->ParseURL(WithEntity, dtXML)) << U8(S->getErrorMessage());
  EXPECT_EQ(Joined(Log), "'general\n");
  EXPECT_EQ(S->getErrorEntity(), URL("g.ent"));

  // A missing resource names the entity in a second paragraph.
  S->setOnResolveEntity(nullptr);
  String Missing = Put("m.xml", "<!DOCTYPE r SYSTEM 'gone.ent'><r/>");
  EXPECT_FALSE(S->ParseURL(Missing, dtXML));
  EXPECT_NE(S->getErrorMessage().find(u"Cannot open \""), String::npos) << U8(S->getErrorMessage());
}

}  // namespace
