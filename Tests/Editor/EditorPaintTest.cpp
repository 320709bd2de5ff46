// Line painting, the row and line painters, the gutter, the repaint
// decisions after edits and moves, and the window events, on the recording
// target (8-pixel characters, 20-pixel rows unless a test says otherwise).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Coloring/XMLLineColoring_y.h"
#include "Controls/Caret_y.h"
#include "Drawing/ColoringItem_y.h"
#include "Editor/EditorSupport.h"
#include "Editor/Gutter_y.h"
#include "Editor/LinePainting_y.h"
#include "Editor/SyntaxPreload_y.h"
#include "Platform/Gui/Controls_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Theme_y.h"
#include "System/Utf_y.h"

namespace {

// Colours are written with red in the low byte: 0x0000FF is red. No two of these values are equal,
// so a colour found in the recorded log tells which role was painted.
constexpr uint32_t NormalBG = 0xFFFFFF, NormalFG = 0x000000, SelBG = 0x800000, SelFG = 0x00FFFF, SelUnBG = 0x808080,
                   SelUnFG = 0x404040, HotBG = 0xE0E0E0, HotFG = 0x0000C0, ErrBG = 0x0000FF, ErrFG = 0x0000A0,
                   InfoFG = 0xA00000, WarnFG = 0x00A0A0, GuideFG = 0xC0C0C0, ActiveFG = 0x404000, NumBG = 0xF0F0F0,
                   NumFG = 0x707070, NumActBG = 0xD0D0FF, NumActFG = 0x101010;

// Distinct colours for every role the painters read.
class TyPaintTestColoring final : public CyEditorColoringBase {
 public:
  // The current-line colours are parameters because CurrentLineBands needs a highlight whose
  // background equals the normal one.
  explicit TyPaintTestColoring(uint32_t HotBackground = HotBG, uint32_t HotForeground = HotFG) {
    auto I = [](StringView N, uint32_t B, uint32_t F) {
      return New<CyColoringManagerItemMarkupFixed>(N, TColor(B), TColor(F));
    };
    _TextNormal = I(u"TextNormal", NormalBG, NormalFG);
    _Selection = I(u"Selection", SelBG, SelFG);
    _SelectionUnfocused = I(u"SelectionUnfocused", SelUnBG, SelUnFG);
    // Apart from the selection, the roles with a focused and an unfocused form share one item
    // here, so of these colours only the selection's change with focus.
    _LineHighlight = _LineHighlightUnfocused = I(u"LineHighlight", HotBackground, HotForeground);
    _ValidationError = _ValidationErrorUnfocused = I(u"ValidationError", ErrBG, ErrFG);
    _ValidationInfo = _ValidationInfoUnfocused = I(u"ValidationInfo", NormalBG, InfoFG);
    _ValidationWarning = _ValidationWarningUnfocused = I(u"ValidationWarning", NormalBG, WarnFG);
    _IndentGuide = _IndentGuideUnfocused = I(u"IndentGuide", NormalBG, GuideFG);
    _IndentGuideActive = _IndentGuideActiveUnfocused = I(u"IndentGuideActive", NormalBG, ActiveFG);
    _LineNumber = _LineNumberUnfocused = I(u"LineNumber", NumBG, NumFG);
    _LineNumberActive = _LineNumberActiveUnfocused = I(u"LineNumberActive", NumActBG, NumActFG);
    _TextDisabled = _TextHot = _TextNormal;
  }
};

struct TyPaintFixture {
  Ref<TxEditor> E;
  Ref<TyRecordingDevice> D;
  explicit TyPaintFixture(StringView Text, Integer Width = 400, Integer Height = 200) {
    E = MakeTestEditor(Text, Width, Height, &D);
    E->setEditorColoring(New<TyPaintTestColoring>());
    // The log is emptied last so that painting done during set-up is not found by a test.
    ClearRecordingLog(Log());
  }
  TyDC* Log() { return static_cast<TyDC*>(D->getDC()); }
  const std::vector<TyRecord>& Records() { return RecordingLog(Log()); }
  void Focus(bool Focused) { E->AttachCanvas(E->getCanvas(), Focused, nullptr); }
  void Select(Integer C1, Integer L1, Integer C2, Integer L2) {
    E->getMarkupSelection()->MoveTo(E->CreateMarkupPoint(C1, L1), E->CreateMarkupPoint(C2, L2));
  }
  // Index of the first record after From that matches, or -1.
  template <typename P>
  Integer Find(P Pred, Integer From = 0) {
    // A failed search returns -1, and a chained search from -1 + 1 starts over at 0. Tests that
    // chain searches therefore assert the first index and the rising order afterwards.
    const auto& R = Records();
    for (size_t I = size_t(std::max(From, 0)); I < R.size(); ++I)
      if (Pred(R[I])) return Integer(I);
    return -1;
  }
  Integer FindFill(uint32_t Color, Integer Left, Integer Right, Integer From = 0) {
    return Find(
        [&](const TyRecord& R) {
          // Only colour, left and right are compared, so a fill on any row matches; callers that
          // care about the row use Find with their own condition.
          return R.Kind == TyRecordKind::FillRect && R.Color == Color && R.Rect.Left == Left && R.Rect.Right == Right;
        },
        From);
  }
  Integer FindText(StringView Text, Integer From = 0) {
    // The whole run has to match, so a line split into several runs is not found under its full
    // text.
    return Find([&](const TyRecord& R) { return R.Kind == TyRecordKind::Text && R.Text == Text; }, From);
  }
  Integer CountKind(TyRecordKind Kind) {
    return Integer(
        std::count_if(Records().begin(), Records().end(), [&](const TyRecord& R) { return R.Kind == Kind; }));
  }
};

Ref<IyXMLErr> MakeErr(TyXMLErrSeverity Severity) {
  return New<CyXMLErr>(nullptr, nullptr, u"m", u"", u"", nullptr, Severity);
}

// A colouring that knows no line.
class TyNoItemsColoring final : public CyObject, public virtual IyLineColoring {
 public:
  void First(Integer, bool, Int64, Int64) override {}
  void Next() override {}
  void ScanUntilEndOfLine(PxItem, bool, Int64& G, Int64& S) override { G = S = StatelessLineState; }
  void UpdateAllLines__PARALLEL__(Int64& T) override { T = 0; }
  Ref<IyEmbeddedLineColoring> CreateEmbeddedLineColoring() override { return nullptr; }
  Ref<IxXMLParser> getXMLParser() override { return nullptr; }
  Int64 getStartStackG() override { return StatelessLineState; }
  Int64 getStartStackS() override { return StatelessLineState; }
  // Done from the start: a painter that walks the items meets none, which is how a line unknown to
  // the colouring is produced.
  bool getIsDone() override { return true; }
  TColor getItemBackgroundColor() override { return 0; }
  TColor getItemForegroundColor() override { return 0; }
  TFontStyles getItemStyles() override { return 0; }
  Integer getItemLinepos() override { return 1; }
  const Char* getItemText() override { return u""; }
  Integer getItemTextCount() override { return 0; }
  Int64 getStackG() override { return StatelessLineState; }
  Int64 getStackS() override { return StatelessLineState; }
};

// Records the syntax manager's openings.
class TyRecordingPreloads final : public CyObject, public virtual IySyntaxPreloadManager {
 public:
  void OpenXMLSyntax_smBuildIfNeeded_False(const Ref<IyFiletype>&) override { Calls.push_back("build"); }
  void OpenXMLSyntax_smBuildNever_False(const Ref<IyFiletype>&) override { Calls.push_back("never"); }
  void OpenRelaxNGSchema_smBuildIfNeeded_False(StringView, StringView S) override {
    Calls.push_back("rng " + CharToUTF8Lenient(S));
  }
  void OpenXMLSchema_smBuildIfNeeded_False(StringView S) override { Calls.push_back("xsd " + CharToUTF8Lenient(S)); }
  std::vector<std::string> Calls;
};

// Covers column 1 up to the text's length plus 1, the extra one being the end-of-line cell: 4
// cells for abc. It lets a test run a single painter and read the resulting colours and styles.
Ref<TxLineCanvas> WholeLineCanvas(TxEditor& E, Integer L) {
  const PxItem Item = E.getTextItems()->getItems(L);
  return New<TxLineCanvas>(E, false, L, E.getTextItems(), Item->StackG, Item->StackS, E.LineWrapInfo(L), 0, 1,
                           Item->TextUTF16.Count + 1);
}

}  // namespace

// Bottom to top: character backgrounds, the blank area, the current-line
// highlight (fill, then its two bands), the text, no underline.
TEST(LinePainting, RowLayersPaintInOrder) {
  TyPaintFixture F(u"abc\ndef");
  F.E->setHideHotHighlight(false);
  F.E->PaintLine(1);
  // The characters' background ends one pixel past the text, 3 * 8 + 1 = 25, and the blank area
  // starts there. Each search begins behind the previous find, which is what checks the order.
  const Integer Back = F.FindFill(NormalBG, 0, 3 * 8 + 1);
  const Integer Margin = F.FindFill(NormalBG, 25, 400, Back + 1);
  const Integer Hot = F.FindFill(HotBG, 0, 400, Margin + 1);
  const Integer Band = F.FindFill(HotFG, 0, 400, Hot + 1);
  // The end-of-line cell is drawn as a blank in the same run, hence the trailing space.
  const Integer Text = F.FindText(u"abc ", Band + 1);
  ASSERT_GE(Back, 0);
  ASSERT_GT(Margin, Back);
  ASSERT_GT(Hot, Margin);
  ASSERT_GT(Band, Hot);
  ASSERT_GT(Text, Band);
  EXPECT_EQ(F.Records()[size_t(Text)].Color, NormalFG);
  EXPECT_EQ(F.CountKind(TyRecordKind::Line), 0) << "no underline";
  // The caret is on line 1: line 2 has no highlight.
  ClearRecordingLog(F.Log());
  F.E->PaintLine(2);
  EXPECT_EQ(F.FindFill(HotBG, 0, 400), -1);
}

// Bands of CharHeight div 40 + 1 pixels, the lower one ending 2 pixels
// above the row's bottom; a highlight background equal to the normal one
// draws only the bands, and a selection hides the highlight.
TEST(LinePainting, CurrentLineBands) {
  // The heights give bands of 16 / 40 + 1 = 1, 20 / 40 + 1 = 1 and 40 / 40 + 1 = 2 pixels; at 40
  // they span 0 to 2 and 36 to 38.
  for (const Integer H : {16, 20, 40}) {
    TyPaintFixture F(u"abc");
    F.E->setEditorColoring(New<TyPaintTestColoring>(NormalBG, HotFG));
    F.E->setCharMetrics(H, 8);
    F.E->setHideHotHighlight(false);
    ClearRecordingLog(F.Log());
    F.E->PaintLine(1);
    const Integer T = H / 40 + 1;
    std::vector<TRect> Bands;
    for (const TyRecord& R : F.Records())
      if (R.Kind == TyRecordKind::FillRect && R.Color == HotFG) Bands.push_back(R.Rect);
    ASSERT_EQ(Bands.size(), 2u) << H;
    EXPECT_EQ(Bands[0].Top, 0);
    EXPECT_EQ(Bands[0].Bottom, T);
    EXPECT_EQ(Bands[1].Top, H - 2 - T);
    EXPECT_EQ(Bands[1].Bottom, H - 2);
    // Looks only at fills that start within the first row: the area below the last line is cleared
    // in the same colour and width and must not count.
    EXPECT_EQ(F.Find([H](const TyRecord& R) {
      return R.Kind == TyRecordKind::FillRect && R.Color == NormalBG && R.Rect.Left == 0 && R.Rect.Right == 400 &&
             R.Rect.Top < H && R.Rect.Bottom > R.Rect.Top;
    }),
              -1)
        << "no filled band";
  }
  TyPaintFixture F(u"abc");
  F.E->setHideHotHighlight(false);
  F.Select(1, 1, 2, 1);
  ClearRecordingLog(F.Log());
  F.E->PaintLine(1);
  EXPECT_EQ(F.FindFill(HotBG, 0, 400), -1);
}

// The selection's colours focused, unfocused and hidden, and
// hoHighlightText keeping the syntax colours.
TEST(LinePainting, SelectionColours) {
  struct Case {
    bool Focused, Hide, Always, HighlightText;
    uint32_t BG, FG;
  };
  // Hiding the selection takes effect only without focus: the second row is still coloured, the
  // last is not. Always lends the focused colours to an unfocused editor, and HighlightText
  // changes the background but leaves the text its own colour.
  const Case Cases[] = {
      {true, false, false, false, SelBG, SelFG},       {true, true, false, false, SelBG, SelFG},
      {true, false, false, true, SelBG, NormalFG},     {false, false, false, false, SelUnBG, SelUnFG},
      {false, false, true, false, SelBG, SelFG},       {false, false, false, true, SelUnBG, NormalFG},
      {false, true, false, false, NormalBG, NormalFG},
  };
  for (const Case& C : Cases) {
    TyPaintFixture F(u"abcd");
    F.Focus(C.Focused);
    F.E->setHideSelection(C.Hide);
    F.E->setAlwaysUseFocusedSelectionColor(C.Always);
    F.E->setHighlightingOptions(C.HighlightText ? hoHighlightText : 0);
    F.Select(2, 1, 4, 1);
    ClearRecordingLog(F.Log());
    F.E->PaintLine(1);
    // The loop takes C by reference, so its distance from the array's start is the row number; a
    // copy would have an unrelated address.
    const std::string Name = std::to_string(&C - Cases);
    // Expected to be invisible: one background run from 0 to 4 * 8 + 1 = 33 and one text run, with
    // no break where the selection lies.
    if (C.BG == NormalBG) {
      EXPECT_GE(F.FindFill(NormalBG, 0, 4 * 8 + 1), 0) << Name << ": one run, no trace of the selection";
      EXPECT_GE(F.FindText(u"abcd "), 0) << Name;
      continue;
    }
    const Integer Fill = F.FindFill(C.BG, 8, 24);
    ASSERT_GE(Fill, 0) << Name;
    // Where the text keeps its colour the run is not split at the selection; otherwise the
    // selected letters are drawn as a run of their own.
    const Integer Text = F.FindText(C.FG == NormalFG ? u"abcd " : u"bc");
    ASSERT_GE(Text, 0) << Name;
    if (C.FG != NormalFG) {
      EXPECT_EQ(F.Records()[size_t(Text)].Color, C.FG) << Name;
    }
  }
}

// The selected positions of each line of a selection: the end-of-line cell
// belongs to every line the selection goes on past.
TEST(LinePainting, SelectionSlices) {
  TyPaintFixture F(u"l1\nl2\nabcdef\nghij\nklmnop");
  struct Case {
    Integer C1, L1, C2, L2, Line, CMin, CMax;
  };
  for (const Case& C : {Case{3, 3, 3, 5, 3, 3, 8}, Case{3, 3, 3, 5, 4, 1, 6}, Case{3, 3, 3, 5, 5, 1, 3},
                        Case{3, 3, 3, 5, 2, 1, 1}, Case{3, 5, 3, 3, 4, 1, 6}, Case{2, 3, 4, 3, 3, 2, 4}}) {
    F.Select(C.C1, C.L1, C.C2, C.L2);
    const Ref<TxLinePainterSelection> S =
        New<TxLinePainterSelection>(F.E->getMarkupSelection(), C.Line, SelBG, SelFG, 0, true);
    EXPECT_EQ(S->getCMin(), C.CMin) << C.Line;
    EXPECT_EQ(S->getCMax(), C.CMax) << C.Line;
  }
}

// Marker flags accumulate; errOk and invisible markers leave no trace; the
// end-of-line cell is never flagged; underline colours by flag priority.
TEST(LinePainting, MarkerFlagsAndUnderlineColours) {
  TyPaintFixture F(u"abcdef\nxyz");
  const Ref<IxMarkupMarkers> M = F.E->getMarkupMarkers();
  M->CreateMarker(2, 1, 4, 1, true, MakeErr(errWarning));
  M->CreateMarker(3, 1, 5, 1, true, MakeErr(errError));
  M->CreateMarker(5, 1, 6, 1, true, MakeErr(errOk));
  M->CreateMarker(1, 1, 2, 1, false, MakeErr(errFatal));
  M->CreateMarker(4, 1, 2, 2, true, MakeErr(errInfo));
  const Ref<TxLineCanvas> LC = WholeLineCanvas(*F.E, 1);
  LC->Paint(New<TxLinePainterMarkers>(M, 1));
  // Index 0 is unused; column N is at index N. The values add up: the warning sets 8 in columns 2
  // and 3, the error 1 in 3 and 4, the information 2 in 4 to 6, so column 3 holds 8 + 1 = 9 and
  // column 4 holds 1 + 2 = 3.
  const TyArrayOfFontStyles Expected{0, 0, 8, 9, 3, 2, 2, 0};
  EXPECT_EQ(LC->getStyles(), Expected);
  // Underlines: run 2 warning, run 3 (warning + error) warning, run 4
  // (error + information) information, runs 5-6 information; Y = bottom - 2.
  TyArrayOfFontStyles Styles = Expected;
  // Puts a hyperlink underline on the end cell, column 7, to check that it is drawn from (7 - 1) *
  // 8 = 48.
  Styles[7] = StyleHyperlinkUnderline;
  const Ref<IxLineIteratorPainter> P = New<TxLineIteratorTextStylesPainter>(
      F.E->getEditorColoring(), false, 0, u"abcdef", F.E->LineWrapInfo(1), Styles, 1, 7);
  RunRowPainter(P, F.E->getCanvas(), 0, 20);
  std::vector<std::pair<Integer, uint32_t>> Lines;
  for (const TyRecord& R : F.Records())
    if (R.Kind == TyRecordKind::Line && R.From.Y == 18) Lines.push_back({R.From.X, R.Color});
  // Columns 5 and 6 carry the same style and form one run, so there is a line starting at 32 but
  // none at 40.
  const std::vector<std::pair<Integer, uint32_t>> Want{
      {8, WarnFG}, {16, WarnFG}, {24, InfoFG}, {32, InfoFG}, {48, WarnFG}};
  EXPECT_EQ(Lines, Want);
}

// A line the colouring does not know: red on white, warning-underlined,
// the end-of-line cell in the normal colours.
TEST(LinePainting, UncolouredLineIsRedOnWhite) {
  TyPaintFixture F(u"abc");
  F.E->setLineColoring(New<TyNoItemsColoring>());
  const Ref<TxLineCanvas> LC = WholeLineCanvas(*F.E, 1);
  LC->Paint(New<TxLinePainterHighlighter>(*F.E, F.E->getEditorColoring(), F.E->getLineColoring()));
  for (size_t K = 1; K <= 3; ++K) {
    EXPECT_EQ(LC->getBGColors()[K], TColor(0xFFFFFF));
    EXPECT_EQ(LC->getFGColors()[K], TColor(0x0000FF));
    EXPECT_EQ(LC->getStyles()[K], StyleWarningUnderline);
  }
  EXPECT_EQ(LC->getBGColors()[4], F.E->getColor());
  EXPECT_EQ(LC->getStyles()[4], 0);
  EXPECT_EQ(uint32_t(LC->getMarginColor()), NormalBG);
}

// The last line clears the window below it; lines outside the window, and
// folded lines, are never painted.
TEST(LinePainting, BandsAndLinesOutsideTheWindow) {
  TyPaintFixture F(u"a\nb");
  std::vector<Integer> Painted;
  F.E->OnPaintLine = [&](TxEditor*, Integer L) { Painted.push_back(L); };
  F.E->PaintLine(2);
  // Two rows of 20 pixels end at 40; the rest down to 200 is cleared along with the last line.
  EXPECT_GE(F.Find([](const TyRecord& R) {
    return R.Kind == TyRecordKind::FillRect && R.Rect.Top == 40 && R.Rect.Bottom == 200 && R.Color == NormalBG;
  }),
            0);
  F.E->getTextItems()->getItems(1)->RowCount = 0;
  F.E->PaintLine(1);
  F.E->getTextItems()->getItems(1)->RowCount = 1;
  EXPECT_EQ(Painted, std::vector<Integer>{2});

  TyPaintFixture G(u"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12", 400, 100);
  Integer Events = 0;
  G.E->OnPaintLines = [&](TxEditor*, Integer, Integer) { ++Events; };
  G.E->PaintLines(New<CyLine>(8), New<CyLine>(12));
  EXPECT_EQ(Events, 0);
  EXPECT_EQ(G.CountKind(TyRecordKind::Text), 0);
  G.E->PaintLines(Ref<IyLine>(), Ref<IyLine>());
  EXPECT_EQ(Events, 1);
  EXPECT_EQ(G.CountKind(TyRecordKind::Text), 5);
}

// A wrapped line of 30 rows scrolled so that rows 10 to 12 show paints
// those three rows only.
TEST(LinePainting, OnlyVisibleRowsOfAWrappedLine) {
  // 80 pixels hold 10 characters, so 299 of them and the end cell fill 30 rows. 60 pixels of
  // height show 3 rows, and scrolling by 200 pixels skips 10 rows of 20.
  TyPaintFixture F(String(299, u'x'), 80, 60);
  F.E->setTextOptions(TextOptionBit(TxTextOption::toTextWrap));
  ASSERT_EQ(F.E->LineWrapInfo(1)->getOffsetHeads().size(), 30u);
  F.E->ScrollVertTo(200);
  ClearRecordingLog(F.Log());
  F.E->PaintLine(1);
  std::vector<Integer> Ys;
  for (const TyRecord& R : F.Records())
    if (R.Kind == TyRecordKind::Text) Ys.push_back(R.From.Y);
  EXPECT_EQ(Ys.size(), 3u);
}

TEST(LinePainting, MappingByRounding) {
  TyPaintFixture F(u"abcd");
  struct Case {
    Int64 X, Offset;
  };
  // A cell is 8 pixels wide and the turning point is its middle: 8 + 3 = 11 stays at offset 1, 8 +
  // 4 = 12 goes on to 2. Without rounding, 15 still belongs to offset 1.
  for (const Case& C : {Case{0, 0}, Case{8 + 3, 1}, Case{8 + 4, 2}, Case{8 + 7, 2}, Case{4, 1}, Case{3, 0}})
    EXPECT_EQ(F.E->MapXY2LineRowOffsetByRounding(MakeXY(C.X, 5))->getOffset()->getOffset(), C.Offset) << C.X;
  EXPECT_EQ(F.E->MapXY2LineRowOffset(MakeXY(8 + 7, 5))->getOffset()->getOffset(), 1);
  EXPECT_EQ(F.E->TextExtentWidth(u"ab"), 16);
}

// Guides at every indentation level of a line's first row; the active guide
// of the caret line's innermost level, broken by a less indented line; no
// guides (and no division) when the indentation width is 0.
TEST(LinePainting, IndentationGuides) {
  TyPaintFixture F(u"    a\n        b\n\n        c");
  F.E->setMarginOptions(MarginOptionBit(TxMarginOption::moIndentGuides));
  // One level is 4 columns or 32 pixels, so a line indented by 8 gets guides at 0 and 32.
  F.E->setIndentWidth(4);
  F.E->getMarkupSelection()->MoveTo(F.E->CreateMarkupPoint(5, 1), false, false, false);
  // Clears the log, redraws one line's guides and returns the start and colour of each line drawn,
  // in drawing order; the active guide comes last and so lies over the plain one.
  auto Guides = [&](Integer L) {
    ClearRecordingLog(F.Log());
    F.E->UpdateVisualGuideLine(L);
    std::vector<std::pair<Integer, uint32_t>> G;
    for (const TyRecord& R : F.Records())
      if (R.Kind == TyRecordKind::Line) G.push_back({R.From.X, R.Color});
    return G;
  };
  using V = std::vector<std::pair<Integer, uint32_t>>;
  EXPECT_EQ(Guides(1), (V{{0, GuideFG}, {0, ActiveFG}}));
  EXPECT_EQ(Guides(2), (V{{0, GuideFG}, {32, GuideFG}, {0, ActiveFG}}));
  EXPECT_EQ(Guides(3), V{});
  EXPECT_EQ(Guides(4), (V{{0, GuideFG}, {32, GuideFG}})) << "the empty line breaks the active guide";
  F.E->setIndentWidth(0);
  EXPECT_EQ(Guides(2), V{});
}

// Repaint decisions after edits and moves.
TEST(EditorRepaint, EditsAndMoves) {
  TyPaintFixture F(u"abc\ndef\nghi");
  std::vector<Integer> Painted;
  std::vector<std::string> Events;
  F.E->OnPaintLine = [&](TxEditor*, Integer L) { Painted.push_back(L); };
  F.E->OnTextBefore = [&](TxEditor*, auto&, auto&) { Events.push_back("before"); };
  F.E->OnText = [&](TxEditor*, auto&, auto&, auto&) { Events.push_back("text"); };
  F.E->OnTextAfter = [&](TxEditor*, auto&, auto&, auto&) { Events.push_back("after"); };
  // The start states of a freshly loaded text, as after a load's scan.
  Integer A = 0, B = 0;
  F.E->UpdateNonVisualHighlighter(1, 3, A, B);
  const Ref<IxMarkupSelection> S = F.E->getMarkupSelection();
  S->MoveTo(F.E->CreateMarkupPoint(2, 1), false, false, false);
  // Forgets what the caret move painted, so that the next check sees the edit alone.
  Painted.clear();
  S->Replace(u"x", false);
  EXPECT_EQ(Painted, std::vector<Integer>{1}) << "a typed character repaints its line";
  EXPECT_EQ(Events, (std::vector<std::string>{"before", "text", "after"}));
  EXPECT_EQ(F.E->getInvalidateCount(), 0);
  Painted.clear();
  S->MoveTo(F.E->CreateMarkupPoint(4, 1), false, false, false);
  EXPECT_TRUE(Painted.empty()) << "a caret move within a line repaints nothing";
  S->MoveTo(F.E->CreateMarkupPoint(4, 2), F.E->CreateMarkupPoint(4, 1));
  EXPECT_EQ(Painted, (std::vector<Integer>{1, 2})) << "extending down repaints the lines between";
  S->Replace(u"\n", false);
  EXPECT_EQ(F.E->getInvalidateCount(), 1) << "Enter invalidates";
  F.E->setTextOptions(TextOptionBit(TxTextOption::toTextWrap));
  // Taken after the option is set, since that may invalidate by itself; from here on the counts
  // are relative.
  const Integer Before = F.E->getInvalidateCount();
  S->Replace(u"y", false);
  EXPECT_EQ(F.E->getInvalidateCount(), Before + 1) << "wrapped: every change invalidates";
  // While recolouring is held nothing says which lines changed.
  F.E->setTextOptions(0);
  // Begin and End name the same block. While it is open the edit invalidates the whole view, which
  // makes one more than after the wrapped edit.
  F.E->BeginBlockUpdate(BlockUpdates({TxEditorBlockUpdate::BlockUpdateXMLHighlighter}), u"");
  S->Replace(u"z", false);
  EXPECT_EQ(F.E->getInvalidateCount(), Before + 2);
  F.E->EndBlockUpdate(BlockUpdates({TxEditorBlockUpdate::BlockUpdateXMLHighlighter}));
  F.E->getMarkupMarkers()->CreateMarker(1, 1, 2, 1, true, MakeErr(errError));
  EXPECT_GE(F.E->getInvalidateCount(), Before + 3) << "markers invalidate";
}

// Edits made inside a text block (every key's command opens one) are
// painted when the outermost block ends: the lines they changed and the
// caret's line, once, with the new text.
TEST(EditorRepaint, EditsInsideATextBlockArePaintedWhenItEnds) {
  using BU = TxEditorBlockUpdate;
  // Edit does the whole change, Lines is compared in order, and Shown is a text run that has to be
  // in the log afterwards.
  struct Case {
    const char* Name;
    Integer Column, Line;  // the caret before the edit
    std::function<void(TxEditor&)> Edit;
    std::vector<Integer> Lines;  // painted, in order
    const char16_t* Shown;       // a line drawn afterwards (with its end mark)
  } Cases[] = {
      {"a typed character",
       2,
       2,
       [](TxEditor& E) { E.Exec(NewEditorCMD(TxEditorCommand::cmdText, {String(u"x")})); },
       {2},
       u"dxef "},
      {"Backspace", 2, 2, [](TxEditor& E) { E.Exec(NewEditorCMD(TxEditorCommand::cmdDeleteLeftChar)); }, {2}, u"ef "},
      // (A start tag and its end tag far below: the lines between keep
      // their pixels.)
      {"two edits in one block, the caret on the later line: the line between is not painted",
       1,
       1,
       [](TxEditor& E) {
         E.BeginBlockUpdate(BlockUpdates({BU::BlockUpdateText}), u"");
         E.getMarkupSelection()->Replace(u"1", false);
         E.getMarkupSelection()->MoveTo(E.CreateMarkupPoint(1, 3), false, false, false);
         E.getMarkupSelection()->Replace(u"3", false);
         E.EndBlockUpdate(BlockUpdates({BU::BlockUpdateText}));
       },
       {1, 3},
       u"3ghi "},
  };
  for (const Case& C : Cases) {
    TyPaintFixture F(u"abc\ndef\nghi");
    Integer A = 0, B = 0;
    F.E->UpdateNonVisualHighlighter(1, 3, A, B);
    std::vector<Integer> Painted;
    F.E->OnPaintLine = [&](TxEditor*, Integer L) { Painted.push_back(L); };
    F.E->getMarkupSelection()->MoveTo(F.E->CreateMarkupPoint(C.Column, C.Line), false, false, false);
    ClearRecordingLog(F.Log());
    Painted.clear();
    C.Edit(*F.E);
    EXPECT_EQ(Painted, C.Lines) << C.Name;
    EXPECT_GE(F.FindText(C.Shown), 0) << C.Name << ": the new text is not painted";
    EXPECT_EQ(F.E->getInvalidateCount(), 0) << C.Name << ": painted through a whole repaint";
  }
}

// The horizontal range reaches the caret on a line longer than the ten
// thousand columns it spans by itself: End shows the caret, wherever the
// line ends; once the caret is back the range is ten thousand columns again.
TEST(EditorScrolling, TheHorizontalRangeReachesTheCaretOnALongLine) {
  using Cmd = TxEditorCommand;
  // Below, at and above the ten thousand columns, which are 80,000 pixels at 8 pixels each.
  for (const Int64 Length : {5'000, 10'000, 15'000, 30'000}) {
    TyPaintFixture F(String(static_cast<size_t>(Length), u'a') + u"\nshort");
    F.E->Exec(NewEditorCMD(Cmd::cmdMoveCaretToEndOfNonWhitespace, {false}));
    // The caret stands behind the last character, columns counting from 1. The geometry below
    // means nothing for another position, hence the ASSERT.
    ASSERT_EQ(F.E->getCharOffset(), Length + 1);
    const Ref<IyXYXY> Caret = F.E->getLineRowOffsetExtent(F.E->getSelectionCaret());
    EXPECT_GE(Caret->getLT()->getX()->getX(), F.E->getWindowLeft()) << Length << " columns";
    EXPECT_LE(Caret->getRB()->getX()->getX(), F.E->getWindowRight()) << Length << " columns: the caret is off screen";
    // The caret's bar may be wider than the cell at the line's end.
    EXPECT_LE(Caret->getLT()->getX()->getX() + CaretWidth(F.E->getCharHeight()), F.E->getWindowRight())
        << Length << " columns: the caret's bar is cut";
    F.E->Exec(NewEditorCMD(Cmd::cmdMoveCaretToBeginOfDocument, {false}));
    F.E->Exec(NewEditorCMD(Cmd::cmdText, {String(u"x")}));
    EXPECT_EQ(F.E->getWindowLeft(), 0);
    EXPECT_EQ(F.E->getHorzScrollBar()->getMax(), 8 * 10'000) << Length << " columns: the range did not come back";
  }
}

// Columns, widths, cursors, hover, bookmarks and the validation bar.
TEST(Gutter, ColumnsAndWidths) {
  TyPaintFixture F(u"a\nb");
  TxGutter& G = F.E->getGutter();
  const uint8_t Margin = MarginOptionBit(TxMarginOption::moMarginVisible);
  const uint8_t Numbers = MarginOptionBit(TxMarginOption::moLineNumbers);
  const TxTextOptions Bar = TextOptionBit(TxTextOption::toXMLErrorBarVisible);
  const TxTextOptions Fold = TextOptionBit(TxTextOption::toFolding);
  struct Case {
    TyFiletypeID ID;
    uint8_t Margins;
    TxTextOptions Text;
    Integer Width;
  };
  // Without the margin option the width is 0 whatever else is set. Otherwise it adds up: 3 digits
  // of 8 pixels, 6 and 5 more make 35, the bar adds 5 and folding 20. The file type decides too:
  // DTD has no folding, plain text neither bar nor folding, and binary keeps just 5.
  for (const Case& C : {Case{idXML, Numbers, Bar | Fold, 0}, Case{idXML, uint8_t(Margin | Numbers), 0, 35},
                        Case{idXML, uint8_t(Margin | Numbers), Bar | Fold, 35 + 5 + 20},
                        Case{idDTD, uint8_t(Margin | Numbers), Bar | Fold, 35 + 5},
                        Case{idText, uint8_t(Margin | Numbers), Bar | Fold, 35},
                        Case{idBinary, uint8_t(Margin | Numbers), Bar | Fold, 5}}) {
    F.E->setMarginOptions(C.Margins);
    F.E->setTextOptions(C.Text);
    G.setFiletypeID(C.ID);
    EXPECT_EQ(F.E->getXGutter(), C.Width) << int(C.ID);
  }
  // The 1000th line widens the numbers by one digit.
  F.E->setMarginOptions(Margin | Numbers);
  F.E->setTextOptions(0);
  G.setFiletypeID(idXML);
  String Long;
  // 999 line breaks make 1,000 lines, the last one empty, so the numbers need a fourth digit: 4 *
  // 8 + 6 + 5 = 43.
  for (Integer I = 0; I < 999; ++I) Long += u"x\n";
  F.E->getMarkupDocument()->LoadText__PARALLEL__(PlaceholderFileURL(), false, Long);
  G.Update();
  EXPECT_EQ(F.E->getXGutter(), 4 * 8 + 6 + 5);
}

TEST(Gutter, PaintingAndHitTests) {
  TyPaintFixture F(u"a\nb\nc");
  F.E->setMarginOptions(MarginOptionBit(TxMarginOption::moMarginVisible) |
                        MarginOptionBit(TxMarginOption::moLineNumbers));
  F.E->setTextOptions(TextOptionBit(TxTextOption::toXMLErrorBarVisible) | TextOptionBit(TxTextOption::toFolding));
  TxGutter& G = F.E->getGutter();
  G.Update();
  ASSERT_EQ(F.E->getXGutter(), 60);
  auto* Folding = dynamic_cast<TxGutterFoldingItem*>(G.getItems()[2].get());
  Folding->IsFoldable = [](Integer L) { return L == 2; };
  Folding->IsFolded = [](Integer) { return false; };
  EXPECT_EQ(G.GetCursor(5, 25), GutterCursorArrow);
  EXPECT_EQ(G.GetCursor(42, 25), GutterCursorHandPoint);
  EXPECT_EQ(G.GetCursor(42, 5), GutterCursorArrow);
  EXPECT_EQ(G.GetCursor(57, 25), GutterCursorDefault) << "the spacing belongs to no column";
  // Bookmark 3 on line 2; a warning marker listed before an error one; an
  // errOk marker on line 3 paints no bar.
  F.E->getTextItems()->getItems(2)->Bookmark = 3;
  F.E->getMarkupMarkers()->CreateMarker(1, 1, 2, 1, true, MakeErr(errWarning));
  F.E->getMarkupMarkers()->CreateMarker(2, 1, 1, 2, true, MakeErr(errError));
  F.E->getMarkupMarkers()->CreateMarker(1, 3, 2, 3, true, MakeErr(errOk));
  Integer Minus = 0;
  for (const bool Hover : {false, true}) {
    F.E->MouseClientPosition = [Hover] { return Hover ? TPoint{40, 5} : TPoint{200, 5}; };
    ClearRecordingLog(F.Log());
    for (Integer L = 1; L <= 3; ++L) G.PaintLine(L, (L - 1) * 20, L * 20);
    const Integer Line1 = F.FindText(u"1");
    ASSERT_GE(Line1, 0);
    EXPECT_EQ(F.Records()[size_t(Line1)].Color, NumActFG) << "caret line";
    const Integer Mark = F.FindText(u"3");
    ASSERT_GE(Mark, 0);
    EXPECT_EQ(F.Records()[size_t(Mark)].Color, ErrFG);
    EXPECT_GE(F.Find([](const TyRecord& R) {
      return R.Kind == TyRecordKind::FillRect && R.Color == ErrBG && R.Rect.Top == 20;
    }),
              0);
    EXPECT_EQ(F.FindText(u"2"), -1) << "the bookmark replaces the number";
    std::vector<std::pair<Integer, uint32_t>> Bars;
    for (const TyRecord& R : F.Records())
      if (R.Kind == TyRecordKind::FillRect && R.Rect.Left == 32) Bars.push_back({R.Rect.Top, R.Color});
    EXPECT_EQ(Bars, (std::vector<std::pair<Integer, uint32_t>>{{0, WarnFG}}))
        << "the error marker ends at column 1 of line 2";
    Minus += F.CountKind(TyRecordKind::Line);
  }
  EXPECT_EQ(Minus, 1) << "the minus glyph shows only while hovering";
}

// Focus changes, the preload message, the disabled fill, zoom and borders.
TEST(EditorWindowEvents, FocusPreloadDisabledAndZoom) {
  TyPaintFixture F(u"<a>\n<b/>\n</a>\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15");
  std::vector<std::string> Log;
  Ref<TyRecordingInterpreter> CC = New<TyRecordingInterpreter>("CC", Log);
  CC->Handles = TxEditorCommand::cmdHideCodeCompletion;
  F.E->setEditorCMDInterpreterCC(CC);
  Integer Posted = 0;
  const Ref<TyRecordingPreloads> Preloads = New<TyRecordingPreloads>();
  F.E->SyntaxPreloadManager = Preloads;
  // The window's handler keeps a plain pointer; that holds because the window is destroyed further
  // down while F still owns the editor.
  TxEditor* Editor = F.E.get();
  HWND Window = CreateMessageWindow([&](TMessage& M) {
    if (M.Msg == 0x0400 + 123) {
      ++Posted;
      Editor->WMPreloadXMLSyntax();
    }
  });
  // Gives the editor a window to post to; the second argument says that it starts without focus.
  F.E->AttachCanvas(F.E->getCanvas(), false, Window);
  F.E->EnterEvent();
  EXPECT_TRUE(F.E->getFocused());
  // On entering, the preload is posted and not called: until the queue is run the handler has not
  // been reached.
  ProcessMessages();
  EXPECT_EQ(Posted, 1);
  EXPECT_EQ(Preloads->Calls, std::vector<std::string>{"never"}) << "handled once, after the focus change";
  EXPECT_TRUE(F.E->getCaret()->getActive());
  F.E->setIsHyperlinksVisible(true);
  F.E->LeaveEvent();
  EXPECT_FALSE(F.E->getIsHyperlinksVisible());
  EXPECT_FALSE(F.E->getCaret()->getActive());
  EXPECT_EQ(CC->Params.size(), 8u) << "the completion list closes";
  F.E->setPreloadSyntax(false);
  F.E->EnterEvent();
  ProcessMessages();
  EXPECT_EQ(Posted, 1);
  F.E->LeaveEvent();
  // Lets go of the window before it is destroyed, since the editor is still used further below.
  F.E->AttachCanvas(F.E->getCanvas(), false, nullptr);
  F.E->UpdateVisualScrollBars(nullptr);
  DestroyMessageWindow(Window);

  F.E->setEnabled(false);
  ClearRecordingLog(F.Log());
  F.E->PaintEvent();
  EXPECT_EQ(F.CountKind(TyRecordKind::Text), 0);
  EXPECT_GE(F.Find([](const TyRecord& R) {
    return R.Kind == TyRecordKind::FillRect && R.Rect.Right == 400 && R.Rect.Bottom == 200 &&
           R.Color == uint32_t(GetSysColor(COLOR_BTNFACE) & 0xFFFFFF);
  }),
            0);
  EXPECT_EQ(F.E->getNCThemeDataName(), u"EDIT");
  F.E->setEnabled(true);

  F.E->setFirstFullyVisibleLineRow(MakeLineRow(4, 0));
  ASSERT_EQ(LineOf(F.E->getFirstFullyVisibleLineRow()), 4);
  F.E->getCanvas()->getFont()->setHeight(-32);
  F.E->CMFontChanged(nullptr);
  EXPECT_EQ(F.E->getCharHeight(), 32 + 8 + 2);
  EXPECT_EQ(LineOf(F.E->getFirstFullyVisibleLineRow()), 4) << "the same line stays at the top";
}

// Which grammars the preload opens: learning only below 10,000 lines and
// with coLearnStructure; a schema location's other schemas but not the root
// element's own.
TEST(EditorPreload, GrammarsOpened) {
  auto Run = [](StringView Text, uint16_t Options) {
    const Ref<TxEditor> E = MakeTestEditor(Text);
    E->setXMLCompletionOptions(Options);
    const Ref<TyRecordingPreloads> P = New<TyRecordingPreloads>();
    E->SyntaxPreloadManager = P;
    E->WMPreloadXMLSyntax();
    return P->Calls;
  };
  // One opening line, N - 2 lines in the middle and one closing line make exactly N.
  auto Lines = [](Integer N) {
    String T = u"<r>\n";
    for (Integer I = 2; I < N; ++I) T += u"<a/>\n";
    return T + u"</r>";
  };
  constexpr uint16_t Learn = 1u << 5;
  using V = std::vector<std::string>;
  // The limit itself is excluded: 9,999 lines still lead to building, 10,000 do not; without the
  // option even 20 lines do not.
  EXPECT_EQ(Run(Lines(9999), Learn), V{"build"});
  EXPECT_EQ(Run(Lines(10000), Learn), V{"never"});
  EXPECT_EQ(Run(Lines(20), 0), V{"never"});
  // The options are 0 as in the run before, yet the grammar is built: the schema location makes
  // the difference. The namespace urn:a is the root's own, so just b.xsd is opened separately.
  const V Schemas =
      Run(u"<r xmlns=\"urn:a\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
          u"xsi:schemaLocation=\"urn:a file:///s/a.xsd urn:b file:///s/b.xsd\"/>",
          0);
  ASSERT_EQ(Schemas.size(), 2u);
  EXPECT_EQ(Schemas[0], "build");
  // rfind with position 0 tests for a prefix. Of the schema's address only the file name is
  // checked.
  EXPECT_EQ(Schemas[1].rfind("xsd ", 0), 0u);
  EXPECT_NE(Schemas[1].find("b.xsd"), std::string::npos);
}

TEST(EditorPreload, TheDefaultOpeningsServeEditorsWithoutTheirOwnAndFailuresStayQuiet) {
  // The two grammar openings throw, which is what the preload has to swallow; the schema openings
  // do nothing.
  struct TyFailingPreloads final : public CyObject, public virtual IySyntaxPreloadManager {
    void OpenXMLSyntax_smBuildIfNeeded_False(const Ref<IyFiletype>&) override { throw Exception(u"broken grammar"); }
    void OpenXMLSyntax_smBuildNever_False(const Ref<IyFiletype>&) override { throw Exception(u"broken grammar"); }
    void OpenRelaxNGSchema_smBuildIfNeeded_False(StringView, StringView) override {}
    void OpenXMLSchema_smBuildIfNeeded_False(StringView) override {}
  };
  const Ref<TyRecordingPreloads> Default = New<TyRecordingPreloads>();
  // The default is static and not tied to one editor, so it is set back to null below, before
  // other tests run.
  TxEditor::SetDefaultSyntaxPreloadManager(Default);
  const Ref<TxEditor> E = MakeTestEditor(u"<r/>");
  TMessage M{};
  E->WMPreloadXMLSyntax(M);
  EXPECT_EQ(Default->Calls, std::vector<std::string>{"never"}) << "the posted message preloads through the default";
  const Ref<TyRecordingPreloads> Own = New<TyRecordingPreloads>();
  E->SyntaxPreloadManager = Own;
  E->WMPreloadXMLSyntax(M);
  EXPECT_EQ(Own->Calls.size(), 1u) << "an editor's own openings come first";
  EXPECT_EQ(Default->Calls.size(), 1u);
  E->SyntaxPreloadManager = New<TyFailingPreloads>();
  EXPECT_NO_THROW(E->WMPreloadXMLSyntax(M)) << "a grammar that fails to open is told when completion asks";
  // With neither a default nor an own manager the preload has to return quietly.
  TxEditor::SetDefaultSyntaxPreloadManager(nullptr);
  E->SyntaxPreloadManager = nullptr;
  EXPECT_NO_THROW(E->WMPreloadXMLSyntax(M));
}

TEST(EditorPreload, XMLLocationsOfTheCaret) {
  const Ref<TxEditor> E = MakeTestEditor(u"<a>\n  <b x=\"1\"/>\n</a>");
  // Column 6 is in the start tag, on the attribute; the location names the element's first column,
  // 3, not the caret's.
  E->getMarkupSelection()->MoveTo(E->CreateMarkupPoint(6, 2), false, false, false);
  const Ref<IyXMLMoodyLocation> L = E->getXMLMoodyLocation();
  ASSERT_TRUE(L);
  EXPECT_EQ(L->getLine(), 2);
  EXPECT_EQ(L->getLinepos(), 3);
  const Ref<IyXMLMoodyLocationNoText> N = E->getXMLMoodyLocationNoText();
  ASSERT_TRUE(N);
  EXPECT_EQ(N->getLine(), 2);
  const Ref<IyXMLMoodyPint> P = E->getXMLMoodyPint();
  ASSERT_TRUE(P);
  EXPECT_EQ(P->getLine(), 2);
  const Ref<TxEditor> Empty = MakeTestEditor(u"");
  EXPECT_FALSE(Empty->getXMLMoodyLocation());
  EXPECT_FALSE(Empty->getXMLMoodyPint());
}

// A click inside the selection that never became a drag collapses the
// selection at the nearest position; only a writable editor offers its
// selected text to drag.
TEST(EditorRepaint, ClickInsideTheSelectionAndDragData) {
  TyPaintFixture F(u"abcdef\nghij");
  std::vector<std::string> Log;
  const Ref<TyRecordingInterpreter> ED = New<TyRecordingInterpreter>("ED", Log);
  ED->Handles = TxEditorCommand::cmdMoveCaretTo;
  F.E->setEditorCMDInterpreterED(ED);
  F.Select(2, 1, 6, 1);
  const Ref<IyClipData> Data = New<CyClipData>();
  F.E->CollectOLEActiveDragDropClipData(3 * 8 + 2, 5, Data.get());
  EXPECT_EQ(Data->getText(), u"bcde");
  const Ref<IyClipData> Outside = New<CyClipData>();
  F.E->CollectOLEActiveDragDropClipData(8 * 8, 25, Outside.get());
  EXPECT_TRUE(Outside->getIsEmpty());
  F.E->setIsReadOnly(true);
  const Ref<IyClipData> ReadOnly = New<CyClipData>();
  F.E->CollectOLEActiveDragDropClipData(3 * 8 + 2, 5, ReadOnly.get());
  EXPECT_TRUE(ReadOnly->getIsEmpty());
  F.E->setIsReadOnly(false);
  // The last argument decides: with false no command is sent, with true cmdMoveCaretTo is. 29
  // pixels are about 3.6 characters, rounded to offset 4, which is column 5.
  F.E->EndOLEActiveDragDropPending(3 * 8 + 5, 5, false);
  EXPECT_TRUE(ED->Params.empty());
  F.E->EndOLEActiveDragDropPending(3 * 8 + 5, 5, true);
  ASSERT_EQ(ED->Params.size(), 8u);
  EXPECT_EQ(VariantToInt64(ED->Params[0]), 5) << "the boundary after the clicked character's right half";
  EXPECT_EQ(VariantToInt64(ED->Params[1]), 1);
}

// The incremental recolouring after an edit: the lines after the edit get
// their new start states, and the document's nesting total follows.
TEST(EditorRepaint, RecolouringFollowsTheEdit) {
  TyPaintFixture F(u"<a>\n<b>\n</b>\n</a>");
  const Ref<IyLineColoring> LC = New<CyXMLLineColoring>(F.E->getTextItems(), nullptr);
  Int64 Total = 0;
  // Gives each line its start states before the edit; the recolouring below is incremental and
  // builds on them.
  LC->UpdateAllLines__PARALLEL__(Total);
  F.E->setLineColoring(LC);
  const Ref<IxTextListRD> T = F.E->getMarkupDocument()->getTextList();
  const Int64 Line4Before = F.E->getTextItems()->getItems(4)->StackS;
  F.E->getMarkupSelection()->MoveTo(F.E->CreateMarkupPoint(4, 2), false, false, false);
  F.E->getMarkupSelection()->Replace(u"<!--", false);
  EXPECT_EQ(T->getTotalDelta(), F.E->getTextItems()->CalcDelta(1, 4));
  EXPECT_NE(F.E->getTextItems()->getItems(4)->StackS, Line4Before) << "line 4 now starts inside a comment";
  EXPECT_GE(F.E->getInvalidateCount(), 1) << "the colouring of later lines changed";
}
