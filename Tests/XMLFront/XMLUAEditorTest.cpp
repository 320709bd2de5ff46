// The editor's cursor answers on real documents: the current node in brief
// and in detail, its ancestors and preceding sibling, its node address and
// XPath, and the text a user leaves while typing.
#include <string>

#include "UATestSupport.h"
#include "XML/XMLNames_y.h"
#include "XML/XMLNode_xT.h"
#include "XMLFront/XMLUAEditor_y.h"

namespace {

Ref<IyXMLUAFront> FrontAt(const char* Text, TyUADocument& D) {
  Integer Line, Column;
  D = LoadAtCaret(Text, Line, Column);
  return New<CyXMLUAEditorFront>(D.XMLParser, D.TextItems, Column, Line);
}

std::string P(TPoint Pt) { return Pt.X == -1 && Pt.Y == -1 ? "-" : std::to_string(Pt.Y) + "." + std::to_string(Pt.X); }

// Type, name and the Case span of the node's own hit; for an element the
// head of its start tag and the tail of its end tag. "nil" for none.
std::string Brief(const Ref<IxXMLNode>& N) {
  if (!N) return "nil";
  const TxXMLType T = N->getType_();
  std::string R = std::to_string(T) + " " + A(N->getName()) + " ";
  if (T == xmlTypeELEMENT)
    return R + P(N->getCaseHead(hitStructureOpenTag)) + " " + P(N->getCaseTail(hitStructureCloseTag));
  const TxXMLNodeHitType H = T == xmlTypeTEXT ? hitText : hitNoStructureNoText;
  return R + P(N->getCaseHead(H)) + " " + P(N->getCaseTail(H));
}

std::string AddressText(const Ref<IyXMLAddress>& Address) {
  std::string R = A(Address->getAddress()->getText(u","));
  if (!R.empty()) R.pop_back();
  if (Address->getIsTextNode()) R += " text";
  EXPECT_TRUE(Address->getIgnoreSiblingText());
  return R;
}

std::string XPathOf(const Ref<IyXMLUAFront>& F, const Ref<IyXMLPrefixMappings>& Mappings = nullptr,
                    StringView Default = u"") {
  String XPath = u"junk";
  F->GetXPath(Mappings, Default, XPath);
  return A(XPath);
}

}  // namespace

TEST(XMLUAEditor, CurrentNodeByKind) {
  const struct {
    const char* Text;
    bool Accept;
    TTailInfo Tail;
    const char* Expected;
  } Cases[] = {
      {"<a><b>x|y</b></a>", false, tiBrief, "11 b 1.4 1.13"},
      {"<a><b>x|y</b></a>", true, tiBrief, "14  1.7 1.9"},
      {"<a><b>x|y</b></a>", false, tiNone, "11 b 1.4 -"},
      {"<a>\n  <b|/>\n</a>", false, tiBrief, "11 b 2.3 2.7"},
      {"<!-- c| -->", false, tiBrief, "2  1.1 1.11"},
      {"<r><![CDATA[a|b]]></r>", false, tiBrief, "1  1.4 1.18"},
      {"<r><?pi x|?></r>", false, tiBrief, "12 pi 1.4 1.12"},
      {"<r>a&#16|0;b</r>", true, tiBrief, "13 #160 1.5 1.11"},
      {"<r>a&#16|0;b</r>", false, tiBrief, "11 r 1.1 1.16"},
      {"<?xml version='1.0'|?>", false, tiBrief, "15  1.1 1.22"},
      {"<?xml-model href='m'|?><r/>", false, tiBrief, "16  1.1 1.23"},
      {"<?xml-stylesheet href='s'|?><r/>", false, tiBrief, "17  1.1 1.28"},
      // A node that starts at the caret is entered; one that ends there is
      // left.
      {"<a>|<b/></a>", false, tiBrief, "11 b 1.4 1.8"},
      {"<a><b/>|</a>", false, tiBrief, "11 a 1.1 1.12"},
      // No node: between top-level nodes, after the root, in empty text.
      {"<!--a-->\n|\n<!--b-->", false, tiBrief, "nil"},
      {"<r/>|", false, tiBrief, "nil"},
      {"|", false, tiBrief, "nil"},
  };
  for (const auto& C : Cases) {
    TyUADocument D;
    Ref<IxXMLNode> N;
    FrontAt(C.Text, D)->GetAxisCurrent(C.Accept, hiBrief, C.Tail, N);
    EXPECT_EQ(Brief(N), C.Expected) << C.Text;
  }
}

TEST(XMLUAEditor, CurrentElementInDetail) {
  TyUADocument D;
  const Ref<IyXMLUAFront> F = FrontAt("<r>\n  <a id='1'\n     n=\"x\">t|ext</a >\n</r>", D);
  Ref<IxXMLNode> N;
  F->GetAxisCurrent(false, hiDetailed, tiDetailed, N);
  ASSERT_TRUE(N);
  EXPECT_EQ(A(N->getName()), "a");
  EXPECT_EQ(N->getAttributes()->getCount(), 2);
  EXPECT_EQ(A(N->getAttributes()->getText()), " id='1' n=\"x\"");
  EXPECT_EQ(P(N->getCaseHead(hitStructureOpenTag)) + " " + P(N->getCaseTail(hitStructureOpenTag)), "2.3 3.12");
  // The end tag parsed: "</a >" at columns 16-20 of line 3.
  const TxXMLNodeHitType H = hitStructureCloseTag;
  EXPECT_EQ(P(N->getCaseHead(H)) + " " + P(N->getCaseTail(H)) + " " + P(N->getIDHead(H)) + " " + P(N->getIDTail(H)),
            "3.16 3.21 3.18 3.19");
  // Brief tail: only the position.
  F->GetAxisCurrent(false, hiDetailed, tiBrief, N);
  EXPECT_EQ(P(N->getCaseHead(H)) + " " + P(N->getCaseTail(H)) + " " + P(N->getIDHead(H)), "- 3.21 -");
  // An empty-element tag has no end tag to parse.
  F->GetAxisCurrent(false, hiDetailed, tiDetailed, N);
  const Ref<IyXMLUAFront> E = FrontAt("<r><a|/></r>", D);
  E->GetAxisCurrent(false, hiDetailed, tiDetailed, N);
  ASSERT_TRUE(N);
  EXPECT_EQ(P(N->getCaseHead(H)) + " " + P(N->getCaseTail(H)), "- 1.8");
}

TEST(XMLUAEditor, ReferenceSpans) {
  TyUADocument D;
  const Ref<IyXMLUAFront> F = FrontAt("<r> &e|nt;</r>", D);
  Ref<IxXMLNode> N;
  F->GetAxisCurrent(true, hiDetailed, tiDetailed, N);
  ASSERT_TRUE(N);
  const TxXMLNodeHitType H = hitNoStructureNoText;
  EXPECT_EQ(A(N->getName()), "ent");
  EXPECT_EQ(P(N->getCaseHead(H)) + " " + P(N->getCaseTail(H)) + " " + P(N->getCaseIntHead(H)) + " " +
                P(N->getCaseIntTail(H)) + " " + P(N->getIDHead(H)) + " " + P(N->getIDTail(H)),
            "1.5 1.10 1.6 1.9 1.6 1.9");
  // Without the head's detail there is no name span to end.
  F->GetAxisCurrent(true, hiBrief, tiDetailed, N);
  EXPECT_EQ(P(N->getIDHead(H)) + " " + P(N->getIDTail(H)), "- -");
}

TEST(XMLUAEditor, LineBounds) {
  TyUADocument D;
  const Ref<IyXMLUAFront> F = FrontAt("<r>\n<a>\nt|\n</a>\n</r>", D);
  Ref<IxXMLNode> N;
  const struct {
    Integer MinHead, MaxTail;
    TTailInfo Tail;
    const char* Expected;
  } Cases[] = {
      {-1, -1, tiBrief, "11 a 2.1 4.5"},
      {2, 4, tiBrief, "11 a 2.1 4.5"},
      {5, 3, tiBrief, "nil"},    // MaxTail before MinHead
      {10, -1, tiBrief, "nil"},  // compared as numbers
      // The head lies above MinHead: the tail alone tells the kind.
      {3, 5, tiBrief, "11  - 4.5"},
      {3, 5, tiNone, "nil"},
      // The tail lies below MaxTail.
      {-1, 3, tiBrief, "11 a 2.1 -"},
  };
  for (const auto& C : Cases) {
    F->GetAxisCurrent(false, hiBrief, C.Tail, C.MinHead, C.MaxTail, N);
    EXPECT_EQ(Brief(N), C.Expected) << C.MinHead << " " << C.MaxTail;
  }
}

TEST(XMLUAEditor, AncestorsChain) {
  TyUADocument D;
  Ref<IxXMLNode> Root, Current;
  FrontAt("<?xml version='1.0'?>\n<a>\n <b x='1'>\n  <c>x|</c></b></a>", D)
      ->GetAxisAncestorsWithCurrent(false, hiDetailed, tiBrief, Root, Current);
  ASSERT_TRUE(Root && Current);
  std::string Chain;
  for (Ref<IxXMLNode> N = Root; N; N = N->getElements()->getFirst())
    Chain += A(N->getName()) + "@" + P(N->getCaseHead(hitStructureOpenTag)) + " ";
  EXPECT_EQ(Chain, "a@2.1 b@3.2 c@4.3 ");
  EXPECT_EQ(Root->getElements()->getFirst()->getAttributes()->getCount(), 0);  // only the current node is detailed
  EXPECT_EQ(Root->getElements()->getFirst()->getElements()->getFirst().get(), Current.get());
  // The current node alone is its own root; no node gives two nils.
  FrontAt("<a>|</a>", D)->GetAxisAncestorsWithCurrent(false, hiBrief, tiBrief, Root, Current);
  ASSERT_TRUE(Current);
  EXPECT_EQ(Root.get(), Current.get());
  FrontAt("<a/>\n|", D)->GetAxisAncestorsWithCurrent(false, hiBrief, tiBrief, Root, Current);
  EXPECT_FALSE(Root);
  EXPECT_FALSE(Current);
}

TEST(XMLUAEditor, PrecedingSibling) {
  const struct {
    const char* Text;
    const char* Expected;
  } Cases[] = {
      {"<a/><b|/>", "11 a - -"},
      {"<r><a/>text<!--c--><b|/></r>", "11 a - -"},
      {"<r>\n<a><x/></a>\n\n<b>|</b></r>", "11 a - -"},
      {"<r><!--c--><b|/></r>", "nil"},
      {"<r|/>", "nil"},
      // Prolog instructions are always siblings; a parsed one starts the walk
      // at its tag.
      {"<?xml-stylesheet href='a'?><?xml-model hr|ef='b'?><r/>", "17 xml-stylesheet - -"},
      {"<?xml version='1.0'?><?xml-model hr|ef='b'?><r/>", "nil"},
  };
  for (const auto& C : Cases) {
    TyUADocument D;
    const Ref<IyXMLUAFront> F = FrontAt(C.Text, D);
    Ref<IxXMLNode> Current, Sibling;
    F->GetAxisCurrent(false, hiDetailed, tiBrief, Current);
    ASSERT_TRUE(Current) << C.Text;
    F->GetAxisPrecedingSibling(Current, Sibling);
    EXPECT_EQ(Brief(Sibling), C.Expected) << C.Text;
  }
  TyUADocument D;
  Ref<IxXMLNode> Sibling = New<TxXMLNode>();
  FrontAt("<a/>", D)->GetAxisPrecedingSibling(nullptr, Sibling);
  EXPECT_FALSE(Sibling);
}

TEST(XMLUAEditor, AddressAndXPath) {
  const struct {
    const char* Text;
    const char* Address;
    const char* XPath;
  } Cases[] = {
      {"<a><b>x|y</b></a>", "1,1,0 text", "/a/b"},
      // A text run that ends at the caret is left.
      {"<a><b>x|</b></a>", "1,1", "/a/b"},
      {"<a><b i|d='1'>x</b></a>", "1,1", "/a/b/@id"},
      {"<a><b id='|1'>x</b></a>", "1,1", "/a/b/@id"},
      {"<a><b id='1'|>x</b></a>", "1,1", "/a/b/@id"},
      {"<a><b id='1' |>x</b></a>", "1,1", "/a/b"},
      {"<r><a/><!--c--><b>|</b></r>", "1,3", "/r/b"},
      {"<r><a/>t|t<!--c--></r>", "1,1 text", "/r"},
      {"<r><a/><a>|</a></r>", "1,2", "/r/a"},
      {"<r>\n  <a/>\n  <b>\n    <c|/>\n  </b>\n</r>", "1,2,1", "/r/b/c"},
      {"<?xml version='1.0'?>\n<!--c-->\n<r>|</r>", "2", "/r"},
      {"<!-- c| -->\n<r/>", "1", "/comment()"},
      {"<r><?pi |x?></r>", "1,1", "/r/processing-instruction(\"pi\")"},
      {"<?xml-stylesheet hr|ef='s.xsl'?>\n<r/>", "1", "/processing-instruction(\"xml-stylesheet\")/@href"},
      {"<?xml-model href='m'|?>\n<r/>", "1", "/processing-instruction(\"xml-model\")/@href"},
      {"<?xml vers|ion='1.0'?>\n<r/>", "", "/@version"},
      {"<r><![CDATA[a|b]]></r>", "1,0 text", "/r"},
      {"<r>&#16|0;</r>", "1,0 text", "/r"},
      {"<p:a xmlns:p='u'><p:b|/></p:a>", "1,1", "/p:a/p:b"},
      {"|<r/>", "1", "/r"},
      {"<r/>|", "", ""},
      {"<r/>\n|", "", ""},
  };
  for (const auto& C : Cases) {
    TyUADocument D;
    const Ref<IyXMLUAFront> F = FrontAt(C.Text, D);
    Ref<IyXMLAddress> Address;
    F->GetXMLAddressWithoutText(Address);
    ASSERT_TRUE(Address) << C.Text;
    EXPECT_EQ(AddressText(Address), C.Address) << C.Text;
    EXPECT_EQ(XPathOf(F), C.XPath) << C.Text;
  }
}

TEST(XMLUAEditor, XPathInADefaultNamespace) {
  TyUADocument D;
  const Ref<IyXMLUAFront> F = FrontAt("<a xmlns='u' xmlns:q='v'><q:b><c|/></q:b></a>", D);
  const Ref<IyXMLPrefixMappings> Mapped = New<CyXMLPrefixMappings>();
  Mapped->setNamespaceURIByPrefix(u"", u"u");
  Mapped->setNamespaceURIByPrefix(u"q", u"v");
  const Ref<IyXMLPrefixMappings> Unmapped = New<CyXMLPrefixMappings>();
  Unmapped->setNamespaceURIByPrefix(u"q", u"v");
  EXPECT_EQ(XPathOf(F, Mapped, u"d"), "/d:a/q:b/d:c");
  EXPECT_EQ(XPathOf(F, Mapped, u""), "/a/q:b/c");
  EXPECT_EQ(XPathOf(F, Unmapped, u"d"), "/a/q:b/c");
  EXPECT_EQ(XPathOf(F, nullptr, u"d"), "/a/q:b/c");
}

// While the user types the text is rarely well-formed: every answer is "no
// node here" or the nearest sound node, and nothing ends the process.
TEST(XMLUAEditor, UnfinishedText) {
  const struct {
    const char* Text;
    Integer Line, Column;  // 0: the caret marked in the text
    const char* Current;
    const char* Address;
    const char* XPath;
  } Cases[] = {
      {"</a></b>|", 0, 0, "nil", "", ""},
      {"</a>\n</b>\n|", 0, 0, "nil", "", ""},
      {"</a></b><c>x|y</c>", 0, 0, "11 c 1.9 1.18", "1,0 text", "/c"},
      {"<r>\n</a></b>\n<c|/>", 0, 0, "11 c 3.1 3.5", "1", "/c"},
      {"", 0, 0, "nil", "", ""},
      {"|<?xml version='1.0'?>\n<r/>", 0, 0, "15  1.1 1.22", "", ""},
      {"<?xml version='1.0'?>|", 0, 0, "nil", "", ""},
      // Elements without an end tag have no tail: no current node when the
      // tail is asked for, but an address and an XPath.
      {"<a><b|", 0, 0, "nil", "1,1", "/a/b"},
      {"<a><b x='1", 0, 0, "nil", "1,1", "/a/b/@x"},
      {"<a>\n<b>\n", 0, 0, "nil", "1,1", "/a/b"},
      // An end tag cut short by the end of the text, the caret after it (a
      // new file's "/" just typed): the caret is inside the end tag of a.
      {"<a></", 0, 0, "11 a 1.1 1.6", "1", "/a"},
      {"<r>\n  <a>x</", 0, 0, "11 a 2.3 2.9", "1,1", "/r/a"},
      // Carets outside the text or the line.
      {"<r/>", 5, 1, "nil", "", ""},
      {"<r/>", 0, 1, "nil", "", ""},
      {"<r/>", -3, 1, "nil", "", ""},
      {"<r>x</r>", 1, 99, "nil", "", ""},
      {"<r>x</r>", 1, -4, "11 r 1.1 1.9", "1", "/r"},
  };
  for (const auto& C : Cases) {
    Integer Line, Column;
    const TyUADocument D = LoadAtCaret(C.Text, Line, Column);
    if (C.Line != 0) {
      Line = C.Line;
      Column = C.Column;
    } else if (std::string(C.Text).find('|') == std::string::npos) {
      // Unmarked: the caret at the end of the text.
      Line = static_cast<Integer>(D.TextItems->getCount());
      Column = D.TextItems->getItems(Line)->TextUTF16.Count + 1;
    }
    const Ref<IyXMLUAFront> F = New<CyXMLUAEditorFront>(D.XMLParser, D.TextItems, Column, Line);
    for (bool Accept : {false, true})
      for (THeadInfo Head : {hiBrief, hiDetailed})
        for (TTailInfo Tail : {tiBrief, tiDetailed, tiNone}) {
          Ref<IxXMLNode> Root, Current, Sibling;
          F->GetAxisAncestorsWithCurrent(Accept, Head, Tail, Root, Current);
          F->GetAxisPrecedingSibling(Current, Sibling);
          if (!Accept && Head == hiBrief && Tail == tiBrief) {
            EXPECT_EQ(Brief(Current), C.Current) << C.Text;
          }
        }
    Ref<IyXMLAddress> Address;
    F->GetXMLAddressWithoutText(Address);
    EXPECT_EQ(AddressText(Address), C.Address) << C.Text;
    EXPECT_EQ(XPathOf(F), C.XPath) << C.Text;
  }
}
