// The XML tag-name underline: the dotted lines under both tag names of the
// element at the caret, drawn and erased on the canvas, and the cases that
// draw nothing or only one of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "Coloring/ColorCategories_y.h"
#include "Editor/EditorXMLExpert_xT.h"
#include "Editor/WrapValues_y.h"
#include "EditorSupport.h"
#include "FlatEditorColoring.h"
#include "System/Utf_y.h"
#include "XML/XMLErr_y.h"
#include "XML/XMLNode_xI.h"
#include "XMLFront/XMLUAEditor_y.h"

namespace {

constexpr uint32_t TagTestBackground = 0xFFFFFF;

struct TyTagFixture {
  Ref<TxEditor> E;
  Ref<TyRecordingDevice> D;
  explicit TyTagFixture(StringView Text) {
    E = MakeTestEditor(Text, 400, 200, &D);
    E->setEditorColoring(New<TyFlatEditorColoring>(TagTestBackground, 0));
    Clear();
  }
  TyDC* DC() { return static_cast<TyDC*>(D->getDC()); }
  void Clear() { ClearRecordingLog(DC()); }
  // The dots drawn since the last Clear, with their colour: single pixels
  // and the pixels of two-pixel vertical strokes (an underline's dots).
  std::set<std::tuple<Integer, Integer, uint32_t>> Pixels() {
    std::set<std::tuple<Integer, Integer, uint32_t>> R;
    for (const TyRecord& Rec : RecordingLog(DC())) {
      if (Rec.Kind == TyRecordKind::Pixel) R.insert({Rec.From.X, Rec.From.Y, Rec.Color});
      if (Rec.Kind == TyRecordKind::Line && Rec.From.X == Rec.To.X && Rec.To.Y - Rec.From.Y == 2)
        for (Integer Y : {Rec.From.Y, Rec.From.Y + 1}) R.insert({Rec.From.X, Y, Rec.Color});
    }
    return R;
  }
  TxEditorXMLExpert& Expert() { return dynamic_cast<TxEditorXMLExpert&>(*E->getXMLExpert()); }
};

// The dots of an underline from X1 (8-pixel cells) over Width pixels on row
// 1 (rows 18 and 19 of its 20 pixels), in Color.
std::set<std::tuple<Integer, Integer, uint32_t>> TagDots(std::initializer_list<std::pair<Integer, Integer>> Runs,
                                                         uint32_t Color) {
  std::set<std::tuple<Integer, Integer, uint32_t>> R;
  for (const auto& [X1, Width] : Runs)
    for (Integer X = X1; X < X1 + Width; X += 2)
      for (Integer Y : {18, 19}) R.insert({X, Y, Color});
  return R;
}

void TagMoveCaret(TxEditor& E, Integer C, Integer L) {
  E.Exec(NewEditorCMD(TxEditorCommand::cmdMoveSelectionTo, {Int64(C), Int64(L), Int64(C), Int64(L)}));
}

}  // namespace

// A caret on the start-tag name underlines both names; moving it into the
// content erases both with the background colour.
TEST(EditorXMLExpert, UnderlineDrawnAndErased) {
  TyTagFixture F(u"<a>x</a>");
  ASSERT_EQ(F.E->getFiletypeID(), idXML);
  TagMoveCaret(*F.E, 3, 1);
  const auto Drawn = F.Pixels();
  ASSERT_FALSE(Drawn.empty());
  const uint32_t Color = std::get<2>(*Drawn.begin());
  EXPECT_NE(Color, TagTestBackground);
  // "a" of the start tag at column 2 (x 8-16), of the end tag at column 7.
  EXPECT_EQ(Drawn, TagDots({{8, 8}, {48, 8}}, Color));
  EXPECT_EQ(F.Expert().getHeadPoint1(), (TPoint{8, 18}));
  EXPECT_EQ(F.Expert().getTailPoint2(), (TPoint{56, 18}));
  // Within the name of the end tag: the same two underlines.
  F.Clear();
  TagMoveCaret(*F.E, 7, 1);
  const auto Again = F.Pixels();
  EXPECT_TRUE(std::includes(Again.begin(), Again.end(), Drawn.begin(), Drawn.end()));
  F.Clear();
  TagMoveCaret(*F.E, 4, 1);
  EXPECT_EQ(F.Pixels(), TagDots({{8, 8}, {48, 8}}, TagTestBackground)) << "erased, nothing new drawn";
  EXPECT_EQ(F.Expert().getHeadPoint1(), (TPoint{-1, -1}));
  EXPECT_FALSE(F.Expert().getWavyAllow1());
  // A caret update outside a command moves the underline as well.
  F.E->getMarkupSelection()->MoveTo(F.E->CreateMarkupPoint(2, 1), F.E->CreateMarkupPoint(2, 1));
  F.Expert().Hide();
  F.Clear();
  F.E->UpdateVisualCaret();
  EXPECT_EQ(F.Pixels(), Drawn);
}

// Where the caret is not on a tag name, or the window or document rule it
// out, nothing is drawn.
TEST(EditorXMLExpert, NoUnderline) {
  struct TyCase {
    String Text;
    Integer Linepos;
    const char* Why;
  };
  const TyCase Cases[] = {
      {u"<a>x</a>", 1, "column 1"},
      {u"<a bc=\"1\">x</a>", 5, "an attribute name"},
      {u"<a>x</a>\n" + String(1001, u'y'), 2, "a visible line of 1001 characters"},
  };
  for (const TyCase& C : Cases) {
    TyTagFixture F(C.Text);
    F.Expert().Show(1, C.Linepos);
    EXPECT_TRUE(F.Pixels().empty()) << C.Why;
    EXPECT_FALSE(F.Expert().getWavyAllow1()) << C.Why;
    EXPECT_EQ(F.Expert().getHeadPoint1(), (TPoint{-1, -1})) << C.Why;
  }
  TyTagFixture Long(u"<a>x</a>\n" + String(1000, u'y'));
  Long.Expert().Show(1, 2);
  EXPECT_TRUE(Long.Expert().getWavyAllow1()) << "1000 characters are still fine";
  TyTagFixture Text(u"");
  ASSERT_TRUE(Text.E->getMarkupDocument()->LoadText__PARALLEL__(New<CyURL>(u"file:///t/a.txt"), true, u"x <a>y</a>"));
  ASSERT_NE(Text.E->getFiletypeID(), idXML);
  Text.Clear();
  Text.Expert().Show(1, 4);
  EXPECT_TRUE(Text.Pixels().empty()) << "a plain text";
}

// A prefixed name takes the prefixed start-tag colour; a marker over exactly
// the end-tag name and a folded end-tag line leave only the start tag's
// underline.
TEST(EditorXMLExpert, PrefixMarkerAndFoldedLine) {
  TyTagFixture P(u"<p:a>x</p:a>");
  P.Expert().Show(1, 3);
  EXPECT_EQ(P.Expert().getColorForeground(), GetXMLColoring()->getStartTagNameWithPrefix()->getForegroundColor());
  EXPECT_TRUE(P.Expert().getWavyAllow1());
  EXPECT_TRUE(P.Expert().getWavyAllow2());

  TyTagFixture M(u"<a>x</a>");
  M.E->getMarkupMarkers()->CreateMarker(7, 1, 8, 1, true,
                                        New<CyXMLErr>(nullptr, nullptr, u"m", u"", u"", nullptr, errError));
  M.Clear();
  M.Expert().Show(1, 2);
  EXPECT_TRUE(M.Expert().getWavyAllow1());
  EXPECT_FALSE(M.Expert().getWavyAllow2());
  const auto Dots = M.Pixels();
  ASSERT_FALSE(Dots.empty());
  EXPECT_EQ(Dots, TagDots({{8, 8}}, std::get<2>(*Dots.begin()))) << "only the start tag";

  TyTagFixture Folded(u"<a>\nx\n</a>");
  Folded.E->getTextItems()->getItems(3)->RowCount = 0;
  Folded.Expert().Show(1, 2);
  Folded.E->getTextItems()->getItems(3)->RowCount = 1;
  EXPECT_TRUE(Folded.Expert().getWavyAllow1());
  EXPECT_FALSE(Folded.Expert().getWavyAllow2());
  EXPECT_EQ(Folded.Expert().getTailPoint1(), (TPoint{-1, -1}));
}

// At every caret position of documents with tags across lines, blanks in
// end tags, "<" and ">" in values, comments and text, the underline is
// shown exactly where the element around the caret says the caret is on a
// tag name (a caret in content or past a start tag's name is answered
// without finding the element).
TEST(EditorXMLExpert, ShownExactlyOnTagNames) {
  const StringView Texts[] = {
      u"<a>x</a>",
      u"<root>\n  <b\n     c=\"1>2\">t > u</b >\n  <d/>text<e>\n</e\n>\n</root>",
      u"<a>x > y <b>z</b></a >",
      u"<p:a q='>'>one<!-- <c> -->two</p:a>",
      u"<a b=\"1\" c='x y'>t</a>\n<f\n g=\"2\"\n>u</f\n>",
      u"<r><d/><e f=\"<g>\"/>\n  <?pi x?><![CDATA[<h>]]>< /r>\n<\ni>j</ i></r>",
      u"<!DOCTYPE r SYSTEM \"r.dtd\">\n<r\tx='1'>< e  f=\"1\"/><?p a b?>t</r>\n<s>a < b c <t u</s>",
  };
  for (const StringView Text : Texts) {
    TyTagFixture F(Text);
    const Ref<IxTextItems> Items = F.E->getTextItems();
    Integer Names = 0;
    for (Integer L = 1; L <= Items->getCount(); ++L)
      for (Integer C = 2; C <= Items->getItems(L)->TextUTF16.Count + 1; ++C) {
        Ref<IxXMLNode> Node, Attribute;
        New<CyXMLUAEditorFront>(F.E->getXMLParser(), Items, C, L)
            ->GetAxisCurrent(false, hiDetailed, tiDetailed, Integer(LineOf(F.E->getFirstPartiallyVisibleLineRow())),
                             Integer(LineOf(F.E->getLastPartiallyVisibleLineRow())), Node);
        const TxXMLPart Part = Node ? Node->Analyse(C, L, Attribute) : xmlInvalid;
        const bool OnName = Part == xmlOpenTagName || Part == xmlCloseTagName;
        F.Expert().MoveTo(L, C);
        EXPECT_EQ(F.Expert().getHeadPoint1() != (TPoint{-1, -1}), OnName)
            << CharToUTF8Lenient(Text) << " at line " << L << ", column " << C;
        Names += OnName;
      }
    EXPECT_GT(Names, 0) << CharToUTF8Lenient(Text);
  }
}
