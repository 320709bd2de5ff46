// The tag parsers on real documents: the columns of every part of a start
// tag, its attributes and an end tag, the prolog instructions, and the tags
// that typing leaves unfinished.
#include <string>

#include "UATestSupport.h"
#include "XMLFront/XMLUAEditorElementParser_y.h"

namespace {

std::string Pos(Integer C, Integer L) { return C == -1 && L == -1 ? "-" : std::to_string(L) + "." + std::to_string(C); }

// Case, CaseInt and ID of one hit: "head-tail head-tail head-tail".
std::string Spans(const Ref<IxXMLNode>& N, TxXMLNodeHitType H) {
  return Pos(N->getCaseCHead(H), N->getCaseLHead(H)) + "-" + Pos(N->getCaseCTail(H), N->getCaseLTail(H)) + " " +
         Pos(N->getCaseIntCHead(H), N->getCaseIntLHead(H)) + "-" + Pos(N->getCaseIntCTail(H), N->getCaseIntLTail(H)) +
         " " + Pos(N->getIDCHead(H), N->getIDLHead(H)) + "-" + Pos(N->getIDCTail(H), N->getIDLTail(H));
}

// The tag's name and spans, then per attribute its name, quote kind, value
// ("~" for no value at all) and its name and value spans.
std::string Describe(const Ref<IxXMLNode>& N) {
  if (!N) return "nil";
  std::string R = A(N->getName()) + " t" + std::to_string(N->getType_()) + " [" + Spans(N, hitStructureOpenTag) + "]";
  const Ref<IxXMLAttributes> Attributes = N->getAttributes();
  for (Integer K = 1; K <= Attributes->getCount(); ++K) {
    const Ref<IxXMLNode> At = Attributes->getAttributes(K);
    R += " @" + A(At->getName()) + " q" + std::to_string(At->getQValue()) + " " +
         (At->getValueIsEmpty() ? std::string("~") : "'" + A(At->getValue()) + "'") + " [" +
         Spans(At, hitStructureOpenTag) + "] [" + Spans(At, hitStructureCloseTag) + "]";
  }
  return R;
}

enum TyStartParser { Open, Declaration, Model, Stylesheet };

Ref<IxXMLNode> ParseStart(const TyUADocument& D, TyStartParser Kind, Integer Line, Integer Linepos) {
  Ref<IxXMLNode> N;
  switch (Kind) {
    case Open:
      New<CyXMLUAEditorElementOpenParser>(D.TextItems, D.XMLParser)->Parse(Line, Linepos, true, N);
      break;
    case Declaration:
      New<CyXMLUAEditorXMLDeclarationParser>(D.TextItems, D.XMLParser)->Parse(Line, Linepos, true, N);
      break;
    case Model:
      New<CyXMLUAEditorXMLModelParser>(D.TextItems, D.XMLParser)->Parse(Line, Linepos, true, N);
      break;
    case Stylesheet:
      New<CyXMLUAEditorXMLStylesheetParser>(D.TextItems, D.XMLParser)->Parse(Line, Linepos, true, N);
      break;
  }
  return N;
}

struct TyStartCase {
  const char* Text;
  TyStartParser Kind;
  Integer Line, Linepos;
  const char* Expected;
};

}  // namespace

TEST(ElementParser, StartTagsAndPrologInstructions) {
  const TyStartCase Cases[] = {
      {"<a b='1'>", Open, 1, 1,
       "a t11 [1.1-1.10 1.2-1.9 1.2-1.3] @b q1 '1' [1.4-1.5 1.4-1.5 1.4-1.5] [1.6-1.9 1.7-1.8 1.7-1.8]"},
      {"<a b=\"1\"/>", Open, 1, 1,
       "a t11 [1.1-1.11 1.2-1.9 1.2-1.3] @b q2 '1' [1.4-1.5 1.4-1.5 1.4-1.5] [1.6-1.9 1.7-1.8 1.7-1.8]"},
      {"<r>\n  <p:a/>", Open, 2, 3, "p:a t11 [2.3-2.9 2.4-2.7 2.4-2.7]"},
      {"<a b>", Open, 1, 1, "a t11 [1.1-1.6 1.2-1.5 1.2-1.3] @b q0 ~ [1.4-1.5 1.4-1.5 1.4-1.5] [--- --- ---]"},
      // A missing value: the scanner's zero-width quotes at the ">".
      {"<a b=>", Open, 1, 1,
       "a t11 [1.1-1.7 1.2-1.6 1.2-1.3] @b q1 '' [1.4-1.5 1.4-1.5 1.4-1.5] [1.6-1.6 1.6-1.6 1.6-1.6]"},
      {"<a b=c>", Open, 1, 1,
       "a t11 [1.1-1.8 1.2-1.7 1.2-1.3] @b q1 '' [1.4-1.5 1.4-1.5 1.4-1.5] [1.6-1.6 1.6-1.6 1.6-1.6] @c q0 ~ "
       "[1.6-1.7 1.6-1.7 1.6-1.7] [--- --- ---]"},
      {"<a ='x'>", Open, 1, 1,
       "a t11 [1.1-1.9 1.2-1.8 1.2-1.3] @= q1 'x' [1.4-1.4 1.4-1.4 1.4-1.4] [1.5-1.8 1.6-1.7 1.6-1.7]"},
      {"<a b='1' ='2'>", Open, 1, 1,
       "a t11 [1.1-1.15 1.2-1.14 1.2-1.3] @b q1 '1' [1.4-1.5 1.4-1.5 1.4-1.5] [1.6-1.9 1.7-1.8 1.7-1.8] @= q1 '2' "
       "[1.10-1.10 1.10-1.10 1.10-1.10] [1.11-1.14 1.12-1.13 1.12-1.13]"},
      // A value over three lines: one piece per run and per line break.
      {"<a b='x\n y\nz'>", Open, 1, 1,
       "a t11 [1.1-3.4 1.2-3.3 1.2-1.3] @b q1 'x\r\n y\r\nz' [1.4-1.5 1.4-1.5 1.4-1.5] [1.6-3.3 1.7-3.2 1.7-3.2]"},
      // A value that breaks right after its quote starts with the scanner's
      // empty run there, which sets the ID head.
      {"<a b='\nv'>", Open, 1, 1,
       "a t11 [1.1-2.4 1.2-2.3 1.2-1.3] @b q1 '\r\nv' [1.4-1.5 1.4-1.5 1.4-1.5] [1.6-2.3 1.7-2.2 1.7-2.2]"},
      // An attribute over lines: name, "=" and value on three lines.
      {"<a\n  b\n  =\n  \"1\">", Open, 1, 1,
       "a t11 [1.1-4.7 1.2-4.6 1.2-1.3] @b q2 '1' [2.3-2.4 2.3-2.4 2.3-2.4] [4.3-4.6 4.4-4.5 4.4-4.5]"},
      // Cut short by the next tag: the missing ">" ends it, Case = CaseInt.
      {"<a b='1'\n<c>", Open, 1, 1,
       "a t11 [1.1-2.1 1.2-2.1 1.2-1.3] @b q1 '1' [1.4-1.5 1.4-1.5 1.4-1.5] [1.6-1.9 1.7-1.8 1.7-1.8]"},
      {"<a b='1'", Open, 1, 1,
       "a t11 [1.1-1.9 1.2-1.9 1.2-1.3] @b q1 '1' [1.4-1.5 1.4-1.5 1.4-1.5] [1.6-1.9 1.7-1.8 1.7-1.8]"},
      {"<", Open, 1, 1, " t11 [1.1-1.2 1.2-1.2 1.2-1.2]"},
      // References stay as written.
      {"<a b='&lt;&#38;'>", Open, 1, 1,
       "a t11 [1.1-1.18 1.2-1.17 1.2-1.3] @b q1 '&lt;&#38;' [1.4-1.5 1.4-1.5 1.4-1.5] [1.6-1.17 1.7-1.16 1.7-1.16]"},
      {"<?xml version='1.0'?><r/>", Declaration, 1, 1,
       "xml t15 [1.1-1.22 1.3-1.20 1.3-1.6] @version q1 '1.0' [1.7-1.14 1.7-1.14 1.7-1.14] [1.15-1.20 1.16-1.19 "
       "1.16-1.19]"},
      {"<?xml-model href=\"s.rng\"?>", Model, 1, 1,
       "xml-model t16 [1.1-1.27 1.3-1.25 1.3-1.12] @href q2 's.rng' [1.13-1.17 1.13-1.17 1.13-1.17] [1.18-1.25 "
       "1.19-1.24 1.19-1.24]"},
      {"<!-- x -->\n<?xml-stylesheet type='text/xsl' href='s.xsl'?>", Stylesheet, 2, 1,
       "xml-stylesheet t17 [2.1-2.48 2.3-2.46 2.3-2.17] @type q1 'text/xsl' [2.18-2.22 2.18-2.22 2.18-2.22] "
       "[2.23-2.33 2.24-2.32 2.24-2.32] @href q1 's.xsl' [2.34-2.38 2.34-2.38 2.34-2.38] [2.39-2.46 2.40-2.45 "
       "2.40-2.45]"},
      // Wrong kind, wrong column, outside the text: nil.
      {"<?xml version='1.0'?><r/>", Open, 1, 1, "nil"},
      {"<?xml version='1.0'?><r/>", Open, 1, 22, "r t11 [1.22-1.26 1.23-1.24 1.23-1.24]"},
      {"<r/>", Declaration, 1, 1, "nil"},
      {"<?xml-stylesheet href='s'?>", Model, 1, 1, "nil"},
      {"<a b='1'>", Open, 1, 2, "nil"},
      // The tag must start exactly at the column: neither a "<" before it
      // nor one after it on the same line is taken.
      {"<a><b/>", Open, 1, 2, "nil"},
      {"<a><b/>", Open, 1, 3, "nil"},
      {"<a><b/>", Open, 1, 4, "b t11 [1.4-1.8 1.5-1.6 1.5-1.6]"},
      {"<a><b/>", Open, 1, 5, "nil"},
      {"<?xml version='1.0'?> <?xml-model href='s'?>", Model, 1, 2, "nil"},
      {"<a/>", Open, 2, 1, "nil"},
      {"<a/>", Open, 0, 1, "nil"},
      {"<a/>", Open, -1, 1, "nil"},
      {"", Open, 1, 1, "nil"},
  };
  for (const TyStartCase& C : Cases) {
    const TyUADocument D = LoadUADocument(U(C.Text));
    EXPECT_EQ(Describe(ParseStart(D, C.Kind, C.Line, C.Linepos)), C.Expected) << C.Text;
  }
}

TEST(ElementParser, ValuePiecesStayApart) {
  const TyUADocument D = LoadUADocument(U("<a b='x\ny'>"));
  const Ref<IxXMLNode> N = ParseStart(D, Open, 1, 1);
  ASSERT_TRUE(N);
  const Ref<IxXMLNode> B = N->getAttributes()->getAttributes(u"b");
  ASSERT_TRUE(B);
  EXPECT_EQ(A(B->getValue()), "x\r\ny");
  // Without attributes the tag alone is read.
  Ref<IxXMLNode> Bare;
  New<CyXMLUAEditorElementOpenParser>(D.TextItems, D.XMLParser)->Parse(1, 1, false, Bare);
  ASSERT_TRUE(Bare);
  EXPECT_EQ(Bare->getAttributes()->getCount(), 0);
  EXPECT_EQ(Bare->getCaseCTail(hitStructureOpenTag), 4);
  EXPECT_EQ(Bare->getCaseLTail(hitStructureOpenTag), 2);
}

TEST(ElementParser, EndTagsReadBackwards) {
  struct TyCase {
    const char* Text;
    Integer Line, Linepos;
    const char* Expected;  // name, then Case, CaseInt and ID of hit 2
  } const Cases[] = {
      {"<p:a></p:a >", 1, 13, "p:a 1.6-1.13 1.8-1.11 1.8-1.11"},
      {"<a></a", 1, 7, "a 1.4-1.7 1.6-1.7 1.6-1.7"},
      {"< / a>", 1, 7, "a 1.1-1.7 1.4-1.6 1.4-1.6"},
      {"<a>x</a\n>", 2, 2, "a 1.5-2.2 1.7-1.8 1.7-1.8"},
      {"  </b>", 1, 7, "b 1.3-1.7 1.5-1.6 1.5-1.6"},
      // No "<": the node keeps what it found and no Case head.
      {"a>", 1, 3, "a --1.3 --1.2 --1.2"},
      {"", 1, 2, " --1.2 --- ---"},
      // A column beyond the line reads from the line's end.
      {"</a>", 1, 40, "a 1.1-1.40 1.3-1.4 1.3-1.4"},
      {"</a>", 3, 5, " --3.5 --- ---"},
  };
  for (const TyCase& C : Cases) {
    const TyUADocument D = LoadUADocument(U(C.Text));
    Ref<IxXMLNode> N;
    New<CyXMLUAEditorElementCloseParser>(D.TextItems, D.XMLParser)->Parse(C.Line, C.Linepos, N);
    ASSERT_TRUE(N) << C.Text;
    EXPECT_EQ(N->getType_(), xmlTypeELEMENT);
    const TxXMLNodeHitType H = hitStructureCloseTag;
    EXPECT_EQ(A(N->getName()) + " " + Pos(N->getCaseCHead(H), N->getCaseLHead(H)) + "-" +
                  Pos(N->getCaseCTail(H), N->getCaseLTail(H)) + " " +
                  Pos(N->getCaseIntCHead(H), N->getCaseIntLHead(H)) + "-" +
                  Pos(N->getCaseIntCTail(H), N->getCaseIntLTail(H)) + " " + Pos(N->getIDCHead(H), N->getIDLHead(H)) +
                  "-" + Pos(N->getIDCTail(H), N->getIDLTail(H)),
              C.Expected)
        << C.Text;
  }
}
