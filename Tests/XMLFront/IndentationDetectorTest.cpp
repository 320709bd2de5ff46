// Indentation detected on whole documents, and the caret questions of code
// completion.
#include <string>

#include "UATestSupport.h"
#include "XMLFront/IndentationDetector_y.h"

namespace {

struct TyDetected {
  bool Decided;
  bool Spaces;
  Integer Width;
};

TyDetected Detect(const std::string& Text) {
  // A fresh load: the detector brings the scanner states up itself.
  Ref<IxTextList> Document = New<TxTextList>();
  String NL;
  Document->LoadFromText__PARALLEL__(U(Text.c_str()), NL);
  TyDetected R{false, false, -7};
  R.Decided = CyIndentationDetector::DetectIndentation(Document, New<TxXMLParser>(), R.Spaces, R.Width);
  return R;
}

// A small catalogue with a prolog, a comment, mixed content, end tags and
// an attribute list over two lines, every level indented by Step.
std::string Catalogue(const std::string& Step) {
  const std::string S1 = Step, S2 = Step + Step, S3 = Step + Step + Step;
  return "<?xml version=\"1.0\"?>\n<!DOCTYPE catalog>\n<catalog>\n" + S1 + "<!-- books -->\n" + S1 +
         "<book id=\"b1\"\n" + S1 + "      lang=\"en\">\n" + S2 + "<title>One</title>\n" + S2 + "<authors>\n" + S3 +
         "<author>A</author>\n" + S3 + "<author>B</author>\n" + S2 + "</authors>\n" + S2 +
         "<note>Some <em>mixed</em>\n" + S2 + "text</note>\n" + S1 + "</book>\n" + S1 + "<book id=\"b2\">\n" + S2 +
         "<title>Two</title>\n" + S1 + "</book>\n</catalog>";
}

TEST(IndentationDetector, DetectsTabsTwoAndFourSpaces) {
  TyDetected R = Detect(Catalogue("  "));
  EXPECT_TRUE(R.Decided && R.Spaces);
  EXPECT_EQ(R.Width, 2);
  R = Detect(Catalogue("    "));
  EXPECT_TRUE(R.Decided && R.Spaces);
  EXPECT_EQ(R.Width, 4);
  R = Detect(Catalogue("\t"));
  EXPECT_TRUE(R.Decided);
  EXPECT_FALSE(R.Spaces);
  EXPECT_EQ(R.Width, -7) << "the width stays as it was for tabs";
}

// A stylesheet indented by two whose deeper runs (children aligned under a
// long start tag) grow by six more often than the levels grow by two: the
// step is two. One indented by four with a few alignments of two: four.
TEST(IndentationDetector, DeeperRunsKeepTheStep) {
  std::string ByTwo = "<xsl:stylesheet>\n";
  for (int N = 0; N < 5; ++N)
    ByTwo +=
        "  <xsl:template>\n    <xsl:call-template>\n          <xsl:with-param/>\n"
        "                <xsl:with-param/>\n    </xsl:call-template>\n  </xsl:template>\n";
  TyDetected R = Detect(ByTwo + "</xsl:stylesheet>");
  EXPECT_TRUE(R.Decided && R.Spaces);
  EXPECT_EQ(R.Width, 2);
  std::string ByFour = "<r>\n";
  for (int N = 0; N < 10; ++N) ByFour += "    <a>\n        <b/>\n    </a>\n";
  R = Detect(ByFour + "    <c>\n      <d/>\n    </c>\n</r>");
  EXPECT_TRUE(R.Decided && R.Spaces);
  EXPECT_EQ(R.Width, 4);
}

TEST(IndentationDetector, NoDecisionLeavesTheSettings) {
  for (const char* Text : {"<a>\n<b/>\n<c/>\n</a>", "<a>\n  </a>\n  text\n\n   \n", "", "text only"}) {
    const TyDetected R = Detect(Text);
    EXPECT_FALSE(R.Decided) << Text;
    EXPECT_EQ(R.Width, -7);
  }
}

TEST(IndentationDetector, LinesInsideMarkupDoNotCount) {
  // Four-space lines inside a comment and a CDATA section would outvote
  // the two-space elements if they counted.
  const TyDetected R = Detect(
      "<r>\n  <a/>\n  <b>\n    <c/>\n  </b>\n<!--\n    <x/>\n        <y/>\n            <z/>\n-->\n<![CDATA[\n    <x/>\n"
      "        <y/>\n]]>\n</r>");
  EXPECT_TRUE(R.Decided && R.Spaces);
  EXPECT_EQ(R.Width, 2);
}

TEST(IndentationDetector, SingleLineRules) {
  struct TyCase {
    const char* Line;
    bool Counts;
    Integer Spaces, Tabs;
  };
  const TyCase Cases[] = {
      {"  \t <a>", true, 3, 1}, {"<", true, 0, 0},           {"<!-- c -->", true, 0, 0}, {"  <?pi x?>", true, 2, 0},
      {"  </a>", false, 0, 0},  {"  text <a>", false, 0, 0}, {"   ", false, 0, 0},       {"", false, 0, 0},
  };
  for (const TyCase& C : Cases) {
    const TyFrontDoc D = LoadFrontDoc(U(C.Line));
    Integer S = -1, T = -1;
    EXPECT_EQ(CyIndentationDetector::DetectIndentationOnSingleLine(*D.Items->getItems(1), S, T), C.Counts) << C.Line;
    if (C.Counts) {
      EXPECT_EQ(S * 10 + T, C.Spaces * 10 + C.Tabs) << C.Line;
    }
  }
}

TEST(IndentationDetector, ReadsOnlyTheFirstLines) {
  // 100000 lines indented by two spaces, then many more by four.
  std::string Text = "<r>\n";
  for (Integer I = 2; I <= CyIndentationDetector::MaxLines; I += 2) Text += "  <a>\n  </a>\n";
  for (Integer I = 0; I < 60000; ++I) Text += "<b>\n    <c/>\n</b>\n";
  Text += "</r>";
  const TyDetected R = Detect(Text);
  EXPECT_TRUE(R.Decided && R.Spaces);
  EXPECT_EQ(R.Width, 2);
}

TEST(XMLCodeCompletionHelper, CaretQuestions) {
  struct TyCase {
    const char* Text;
    bool InValue, InOpenOrEntity;
  };
  const TyCase Cases[] = {
      {"<r><a id=\"x|y\"/></r>", true, true},
      {"<r><a id=|\"xy\"/></r>", false, true},
      {"<r><a>|</a></r>", false, true},            // right after the start tag's ">"
      {"<r><a>t|</a></r>", false, false},          // a text run
      {"<r>&ent;|</r>", false, true},              // an entity reference
      {"<r><!-- c -->|</r>", false, false},        // a comment
      {"<r><a/></a>|</r>", false, false},          // an end tag
      {"<r a=\"1\"\n  |b=\"2\"/>", false, false},  // no entry before the caret on its line
      {"<r>\n|  <a/></r>", false, false},          // at the start of a line before markup
  };
  for (const TyCase& C : Cases) {
    Integer Line, Column;
    const TyUADocument D = LoadAtCaret(C.Text, Line, Column);
    EXPECT_EQ(CyXMLCodeCompletionHelper::CursorIsWithinAttributeValue(D.XMLParser, D.TextItems, Column, Line),
              C.InValue)
        << C.Text;
    EXPECT_EQ(CyXMLCodeCompletionHelper::CursorIsWithinElementOpenOrEntity(D.XMLParser, D.TextItems, Column, Line),
              C.InOpenOrEntity)
        << C.Text;
    // Not coloured as XML: no answer from the text.
    EXPECT_FALSE(CyXMLCodeCompletionHelper::CursorIsWithinAttributeValue(nullptr, D.TextItems, Column, Line));
    EXPECT_FALSE(CyXMLCodeCompletionHelper::CursorIsWithinElementOpenOrEntity(nullptr, D.TextItems, Column, Line));
  }
}

}  // namespace
