#include "FrontTestSupport.h"
#include "XMLFront/XMLFront11_y.h"

namespace {

Ref<IyXMLFrontPosition11> XMLFront11Pos(Integer Line, Integer Linepos) {
  return New<CyXMLFrontPosition11>(Line, Linepos);
}

std::string Text(const Ref<IyXMLFrontPosition11>& P) { return P ? CharToUTF8Lenient(P->getToStr()) : "nil"; }

}  // namespace

TEST(XMLFront11, PositionsPrintAndOrderLineFirst) {
  EXPECT_EQ("12:1", Text(XMLFront11Pos(12, 1)));
  EXPECT_LT(XMLFront11Pos(3, 7)->CompareToObject(XMLFront11Pos(3, 9)), 0);
  EXPECT_GT(XMLFront11Pos(3, 7)->CompareToObject(XMLFront11Pos(2, 100)), 0);
  EXPECT_EQ(0, XMLFront11Pos(3, 7)->CompareToObject(XMLFront11Pos(3, 7)));
  // Another kind of object: the identity order, both ways consistent.
  const Ref<IyObject> Other = New<CyObject>();
  const Ref<IyXMLFrontPosition11> P = XMLFront11Pos(1, 1);
  EXPECT_NE(0, P->CompareToObject(Other));
  EXPECT_EQ(P->CompareToObject(Other) < 0, Other->CompareToObject(P) > 0);
}

// The node at a position, with and without text nodes, as one summary:
// head, head without text, parent's head, tail, parent's tail, tests.
TEST(XMLFront11, NodeAtAPosition) {
  struct Row {
    const char16_t* Doc;
    Integer Line, Linepos;
    const char* Expected;
  };
  const Row Rows[] = {
      // Text: the head of the text, without text the element's.
      {u"<a>xy</a>", 1, 5, "H=1:4 NT=1:1 PH=1:1 T=1:6 PT=1:10 IH=0 IT=0"},
      // A CDATA section inside an element: without text, the element.
      {u"<r>\n  <a><![CDATA[ x ]]></a></r>", 2, 15, "H=2:6 NT=2:3 PH=2:3 T=2:21 PT=2:25 IH=0 IT=0"},
      // A comment: both give its head.
      {u"<r><!-- c --></r>", 1, 8, "H=1:4 NT=1:4 PH=1:1 T=1:14 PT=1:18 IH=0 IT=0"},
      // Top-level white space: no node without text.
      {u"<!--a-->\n  \n<r/>", 2, 2, "H=2:1 NT=nil PH=nil T=3:1 PT=nil IH=0 IT=0"},
      // A processing instruction and an element at their first character.
      {u"<r><?pi x?></r>", 1, 4, "H=1:4 NT=1:4 PH=1:1 T=1:12 PT=1:16 IH=1 IT=0"},
      // The caret at the very start of a document with an XML declaration,
      // and inside an xml-stylesheet instruction: the instruction's head.
      {u"<?xml version=\"1.0\"?>\n<r/>", 1, 1, "H=1:1 NT=1:1 PH=nil T=1:22 PT=nil IH=1 IT=0"},
      {u"<?xml-stylesheet href=\"s\"?>\n<r/>", 1, 10, "H=1:1 NT=1:1 PH=nil T=1:28 PT=nil IH=0 IT=0"},
      // Outside the text, and in an empty document.
      {u"<r/>", 5, 1, "H=nil NT=nil PH=nil T=nil PT=nil IH=0 IT=0"},
      {u"", 1, 1, "H=nil NT=nil PH=nil T=nil PT=nil IH=0 IT=0"},
  };
  for (const Row& R : Rows) {
    const TyFrontDoc D = LoadFrontDoc(R.Doc);
    const Ref<IyXMLFront11> F = New<CyXMLFront11>(D.Items);
    const Ref<IyXMLFrontPosition11> P = XMLFront11Pos(R.Line, R.Linepos);
    const std::string S = "H=" + Text(F->GetHeadOfNode(P)) + " NT=" + Text(F->GetHeadOfNodeNoText(P)) +
                          " PH=" + Text(F->GetHeadOfParentElement(P)) + " T=" + Text(F->GetTailOfNode(P)) +
                          " PT=" + Text(F->GetTailOfParentElement(P)) + " IH=" + (F->IsHeadOfNode(P) ? "1" : "0") +
                          " IT=" + (F->IsTailOfNode(P) ? "1" : "0");
    EXPECT_EQ(R.Expected, S) << CharToUTF8Lenient(R.Doc) << " @" << R.Line << ":" << R.Linepos;
  }
}
