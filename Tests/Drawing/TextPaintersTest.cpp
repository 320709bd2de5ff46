// The text painter chain on the recording target: backgrounds and text per
// run, clNone, the error underline (to the clip edge for the entry after
// the text), TextOffset, bold with strike-out, and the clip put back.
#include <gtest/gtest.h>

#include <functional>

#include "Drawing/Canvas_xT.h"
#include "Drawing/DC_xT.h"
#include "Drawing/EditorColoring_y.h"
#include "Drawing/TextPainters_y.h"
#include "Platform/Gui/Recording_y.h"

namespace {

using TyPaintFn = std::function<void(TyArrayOfColor&, TyArrayOfColor&, TyArrayOfFontStyles&)>;

// A painter whose effect is a function given by the test. It keeps the text it was handed, so a
// test can check both what a painter sees and what its colours lead to.
class TyFnPainter final : public CyObject, public virtual IyTextPainter {
 public:
  explicit TyFnPainter(TyPaintFn Fn) : _Fn(std::move(Fn)) {}
  void PaintText(StringView Text, TyArrayOfColor& BG, TyArrayOfColor& FG, TyArrayOfFontStyles& S) override {
    // Copied into a String because the view need not outlive the call.
    Seen = String(Text);
    _Fn(BG, FG, S);
  }
  String Seen;

 private:
  TyPaintFn _Fn;
};

// Colours [From, To) of the arrays; To may reach the entry after the text.
TyPaintFn Range(Integer From, Integer To, TColor BG, TColor FG, TFontStyles Style = 0) {
  // The parameters are captured by value, since the function runs long after Range has returned.
  return [=](TyArrayOfColor& B, TyArrayOfColor& F, TyArrayOfFontStyles& S) {
    // From is included and To is not. The arrays hold one entry more than the text, so for six
    // characters a To of 7 also colours the space after them.
    for (Integer I = From; I < To; ++I) {
      B[I] = BG;
      F[I] = FG;
      S[I] = Style;
    }
  };
}

constexpr Integer Advance = 8;  // the recording model's advance at height −16
constexpr TColor White = 0xFFFFFF, Red = 0x0000FF, Blue = 0xFF0000;

class TextPainters : public ::testing::Test {
 protected:
  void SetUp() override {
    C = New<TxCanvas>(Ref<IxDC>(New<TxDC>(Rec)));
    C->getFont()->setHeight(-16);
    C->getFont()->setName(u"DejaVu Sans");
  }
  void TearDown() override {
    // The canvas draws on the recording device, so it is released before the device is deleted.
    C = nullptr;
    DeleteDC(Rec);
  }
  Ref<TyFnPainter> Add(TyPaintFn Fn) {
    auto P = New<TyFnPainter>(std::move(Fn));
    // Painters run in the order they were added and write to the same arrays, so a later one wins
    // wherever ranges overlap.
    Chain->Append(P);
    return P;
  }
  void Draw(StringView Text, Integer Offset = 0) {
    // The text starts at x 10, the clip's left edge, so character N is expected at 10 + 8 × N
    // throughout.
    Chain->DrawText(C, 20, TPoint{10, 2}, Text.data(), static_cast<Integer>(Text.size()), Offset, Clip);
  }
  std::vector<TyRecord> Records(TyRecordKind Kind) {
    std::vector<TyRecord> R;
    // The log is read without being emptied; a test that draws twice has to clear it in between.
    for (const TyRecord& X : RecordingLog(Rec))
      if (X.Kind == Kind) R.push_back(X);
    return R;
  }
  // The underlines: start, length and colour of each, which must be two
  // rows high (y 20 and 21).
  std::vector<std::tuple<Integer, Integer, uint32_t>> Underlines() {
    std::vector<std::tuple<Integer, Integer, uint32_t>> Rows[2];
    // The lines are sorted by row, so an underline of two rows gives the same entries in both
    // lists. Lines at other heights are ignored.
    for (const TyRecord& L : Records(TyRecordKind::Line))
      if (L.From.Y == 20 || L.From.Y == 21) Rows[L.From.Y - 20].emplace_back(L.From.X, L.To.X - L.From.X, L.Color);
    // A line drawn in one row only, or with another length or colour there, makes the lists differ
    // and fails the test that asked.
    EXPECT_EQ(Rows[0], Rows[1]);
    return Rows[0];
  }

  HDC Rec = CreateRecordingDC(300, 40);
  Ref<IxCanvas> C;
  Ref<IyTextPainters> Chain = New<CyTextPainters>();
  TRect Clip{10, 0, 200, 24};
};

TEST_F(TextPainters, DrawsBackgroundsAndTextPerRun) {
  auto First = Add(Range(0, 7, White, 0));
  Add(Range(2, 4, White, Red));
  Add(Range(4, 6, Blue, White));
  Draw(u"abcdef");
  EXPECT_EQ(First->Seen, u"abcdef");
  EXPECT_EQ(Chain->getCount(), 3);

  auto Fills = Records(TyRecordKind::FillRect);
  // Backgrounds are joined regardless of the text colour: "ab" and "cd" differ only in foreground,
  // so one white fill covers all four, from 10 to 42.
  ASSERT_EQ(Fills.size(), 2u);
  EXPECT_EQ(Fills[0].Rect, (TRect{10, 0, 10 + 4 * Advance, 24}));
  EXPECT_EQ(Fills[0].Color, White);
  EXPECT_EQ(Fills[1].Rect, (TRect{10 + 4 * Advance, 0, 10 + 6 * Advance, 24}));
  EXPECT_EQ(Fills[1].Color, Blue);

  auto Texts = Records(TyRecordKind::Text);
  // Text is split where either colour changes, which gives three runs over two backgrounds.
  ASSERT_EQ(Texts.size(), 3u);
  const std::tuple<String, Integer, uint32_t> Expected[] = {
      {u"ab", 10, 0}, {u"cd", 10 + 2 * Advance, Red}, {u"ef", 10 + 4 * Advance, White}};
  for (size_t I = 0; I < 3; ++I) {
    EXPECT_EQ(Texts[I].Text, std::get<0>(Expected[I]));
    // The recorded positions are absolute, so the first one is where the run starts on the device.
    EXPECT_EQ(Texts[I].Xs.front(), std::get<1>(Expected[I]));
    EXPECT_EQ(Texts[I].Color, std::get<2>(Expected[I]));
  }
  EXPECT_TRUE(Underlines().empty());

  Chain->Clear();
  EXPECT_EQ(Chain->getCount(), 0);
}

TEST_F(TextPainters, NothingPaintedIsBlackOnBlackAndClNoneLeavesTheBackground) {
  Draw(u"abc");
  auto Fills = Records(TyRecordKind::FillRect);
  ASSERT_EQ(Fills.size(), 1u);
  // With no painter in the chain the arrays keep their starting value 0, which is black for text
  // and background alike.
  EXPECT_EQ(Fills[0].Color, 0u);
  EXPECT_EQ(Records(TyRecordKind::Text).at(0).Color, 0u);

  ClearRecordingLog(Rec);
  Add(Range(0, 3, White, 0));
  // The later painter takes the background away from the middle character only, so the white
  // splits into 10 to 18 and a second fill from 26.
  Add(Range(1, 2, NoneColorValue, 0));
  Draw(u"abc");
  Fills = Records(TyRecordKind::FillRect);
  ASSERT_EQ(Fills.size(), 2u);
  EXPECT_EQ(Fills[0].Rect.Right, 10 + Advance);
  EXPECT_EQ(Fills[1].Rect.Left, 10 + 2 * Advance);
}

TEST_F(TextPainters, ErrorRangesAreUnderlinedToTheClipEdge) {
  const uint32_t Error = static_cast<uint32_t>(GetEditorColoring()->getValidationError()->getForegroundColor());
  Add(Range(0, 5, White, 0));
  Add(Range(1, 2, White, 0, fsStrikeOut));  // inside the text
  Add(Range(3, 5, White, 0, fsStrikeOut));  // to the end and the entry after it
  Draw(u"abcd");
  auto U = Underlines();
  // The second error range is drawn in two pieces: character 3 with the text's run, and the entry
  // after the text by itself.
  ASSERT_EQ(U.size(), 3u);
  EXPECT_EQ(U[0], std::make_tuple(10 + Advance, Advance, Error));
  EXPECT_EQ(U[1], std::make_tuple(10 + 3 * Advance, Advance, Error));
  EXPECT_EQ(U[2], std::make_tuple(10 + 4 * Advance, Clip.Right - 4 * Advance, Error));
  // Strike-out only marks an error here; it must be removed from the style before the font is
  // chosen, or the text would be struck through as well.
  for (const TyRecord& T : Records(TyRecordKind::Text)) EXPECT_FALSE(T.FontStrikeOut);
}

TEST_F(TextPainters, BoldWithStrikeOutIsBoldAndUnderlined) {
  Add(Range(0, 3, White, 0, fsBold | fsStrikeOut));
  Draw(u"abc");
  auto Texts = Records(TyRecordKind::Text);
  ASSERT_EQ(Texts.size(), 1u);
  // 700 is the weight of bold; removing strike-out must leave the other style bits alone.
  EXPECT_GE(Texts[0].FontWeight, 700);
  EXPECT_FALSE(Texts[0].FontStrikeOut);
  EXPECT_EQ(Underlines().size(), 1u);
}

TEST_F(TextPainters, TextOffsetSkipsTheCharactersBeforeIt) {
  Add(Range(0, 8, White, 0));
  Add(Range(6, 7, White, Red));
  Draw(u"abcdefg", 5);
  auto Texts = Records(TyRecordKind::Text);
  // Only "f" and "g" are left, apart because the second painter made "g" red. The arrays are thus
  // indexed from the start of the whole text, not from the offset.
  ASSERT_EQ(Texts.size(), 2u);
  EXPECT_EQ(Texts[0].Text, u"f");
  // "f" stays at 50, where it would stand if the five characters before it had been drawn; the
  // offset skips them without moving the rest.
  EXPECT_EQ(Texts[0].Xs.front(), 10 + 5 * Advance);
  for (const TyRecord& F : Records(TyRecordKind::FillRect)) EXPECT_GE(F.Rect.Left, 10 + 5 * Advance);
}

TEST_F(TextPainters, TheClipIsPutBack) {
  IntersectClipRect(Rec, 0, 0, 250, 30);
  // A hole makes the clip more than one rectangle, so putting back just its bounding box would not
  // be enough.
  ExcludeClipRect(Rec, 100, 0, 120, 30);
  TRect Before;
  const int Kind = GetClipBox(Rec, &Before);
  Add(Range(0, 4, White, 0));
  Draw(u"abcd");
  TRect After;
  // The return value tells a simple region from a complex one and would change if the hole were
  // lost.
  EXPECT_EQ(GetClipBox(Rec, &After), Kind);
  EXPECT_EQ(After, Before);
  EXPECT_FALSE(PtVisible(Rec, 110, 5)) << "the excluded part stays excluded";
  // The point lies right of the text's clip, which ends at 200, but inside the outer clip, which
  // ends at 250.
  EXPECT_TRUE(PtVisible(Rec, 220, 5)) << "the text's clip rectangle no longer applies";
}

TEST_F(TextPainters, PaintersSeeTheTextUpToItsFirstNul) {
  auto P = Add(Range(0, 4, White, 0));
  const Char Text[] = {u'a', u'b', 0, u'c'};
  // The length given is 4 and counts the NUL. The painter sees two characters yet writes four
  // entries, so the arrays have to follow the length passed, not the text seen.
  Chain->DrawText(C, 20, TPoint{10, 2}, Text, 4, 0, Clip);
  EXPECT_EQ(P->Seen, u"ab");
}

}  // namespace
