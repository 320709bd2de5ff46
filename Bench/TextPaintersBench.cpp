// Drawing 100 edit-box texts of 200 characters through a painter chain of
// background, selection and error painters, beside drawing the same runs
// straight through the canvas (the same measuring, rectangles, text runs
// and underline, the runs known beforehand), on the same bitmap. Three
// seeded shapes: markup, non-ASCII prose, long words; the selection and
// the error range move from text to text.
#include <benchmark/benchmark.h>

#include <random>

#include "Drawing/Canvas_xT.h"
#include "Drawing/DC_xT.h"
#include "Drawing/EditorColoring_y.h"
#include "Drawing/TextPainters_y.h"
#include "GuiBenchMain.h"

namespace {

constexpr int Texts = 100, Length = 200;
constexpr TColor Window = 0xFFFFFF, Text = 0x000000, Selection = 0xD77800, SelectedText = 0xFFFFFF;

struct TyEditText {
  String Line;
  Integer SelFrom, SelTo, ErrFrom, ErrTo;
};

std::vector<TyEditText> MakeTexts(int Shape) {
  std::mt19937 Random(7 + Shape);
  static const char16_t* Words[3][6] = {
      {u"<item id=\"", u"\">", u"</item>", u"<name>", u"&amp;", u" a=\"1\""},
      {u"Größe ", u"données ", u"Москва ", u"Αθήνα ", u"naïve ", u"€ 12 "},
      {u"abcdefghijklmnopqrstuvwxyz", u"0123456789", u"<element-with-a-long-name>", u"  ", u"x", u"y"}};
  std::vector<TyEditText> R;
  for (int I = 0; I < Texts; ++I) {
    TyEditText T;
    while (T.Line.size() < Length) T.Line += Words[Shape][Random() % 6];
    T.Line.resize(Length);
    T.SelFrom = static_cast<Integer>(Random() % 150);
    T.SelTo = T.SelFrom + 1 + static_cast<Integer>(Random() % 40);
    T.ErrFrom = static_cast<Integer>(Random() % 180);
    T.ErrTo = T.ErrFrom + 1 + static_cast<Integer>(Random() % 20);
    R.push_back(std::move(T));
  }
  return R;
}

// The painter of an edit box: one range, or the whole text, in one colour
// pair and style.
class TyRangePainter final : public CyObject, public virtual IyTextPainter {
 public:
  TyRangePainter(const Integer* From, const Integer* To, TColor BG, TColor FG, TFontStyles Style)
      : _From(From), _To(To), _BG(BG), _FG(FG), _Style(Style) {}
  void PaintText(StringView Text, TyArrayOfColor& B, TyArrayOfColor& F, TyArrayOfFontStyles& S) override {
    const auto End = static_cast<Integer>(Text.size());
    const Integer From = _From ? *_From : 0, To = std::min(_To ? *_To : End + 1, End + 1);
    for (Integer I = From; I < To; ++I) {
      if (_BG != NoneColorValue) B[I] = _BG;
      if (_FG != NoneColorValue) F[I] = _FG;
      S[I] |= _Style;
    }
  }

 private:
  const Integer *_From, *_To;
  TColor _BG, _FG;
  TFontStyles _Style;
};

Ref<IxCanvas> MakeCanvas(HDC DC) {
  const Ref<IxCanvas> C = New<TxCanvas>(Ref<IxDC>(New<TxDC>(DC)));
  C->getFont()->setName(u"DejaVu Sans");
  C->getFont()->setHeight(-13);
  return C;
}

const TRect Clip{0, 0, 2400, 18};

void PainterChain(benchmark::State& State) {
  const auto Edits = MakeTexts(static_cast<int>(State.range(0)));
  TyTarget T;
  const Ref<IxCanvas> C = MakeCanvas(T.DC);
  Integer SelFrom = 0, SelTo = 0, ErrFrom = 0, ErrTo = 0;
  const Ref<IyTextPainters> Chain = New<CyTextPainters>();
  Chain->Append(New<TyRangePainter>(nullptr, nullptr, Window, Text, 0));
  Chain->Append(New<TyRangePainter>(&SelFrom, &SelTo, Selection, SelectedText, 0));
  Chain->Append(New<TyRangePainter>(&ErrFrom, &ErrTo, NoneColorValue, NoneColorValue, fsStrikeOut));
  C->BeginPaint(AllGDIs, true, nullptr);
  for (auto _ : State)
    for (const TyEditText& E : Edits) {
      SelFrom = E.SelFrom, SelTo = E.SelTo, ErrFrom = E.ErrFrom, ErrTo = E.ErrTo;
      Chain->DrawText(C, 15, TPoint{2, 1}, E.Line.data(), Length, 0, Clip);
    }
  C->EndPaint(true, nullptr);
  State.SetItemsProcessed(State.iterations() * Texts * Length);
}

// The same drawing with the runs known beforehand: backgrounds, text runs
// and the underline straight through the canvas.
void StraightRuns(benchmark::State& State) {
  const auto Edits = MakeTexts(static_cast<int>(State.range(0)));
  TyTarget T;
  const Ref<IxCanvas> C = MakeCanvas(T.DC);
  const TColor ErrorColor = GetEditorColoring()->getValidationError()->getForegroundColor();
  std::vector<Integer> dXs, Xs;
  C->BeginPaint(AllGDIs, true, nullptr);
  for (auto _ : State)
    for (const TyEditText& E : Edits) {
      C->TextExtent(E.Line.data(), Length, 1, dXs, Xs);
      const Integer Cuts[] = {0, E.SelFrom, E.SelTo, Length};
      for (int K = 0; K < 3; ++K) {
        const TColor BG = K == 1 ? Selection : Window;
        C->getBrush()->setColor(BG);
        C->getPen()->setColor(BG);
        C->DrawRect(TRect{Xs[Cuts[K]], 0, Xs[Cuts[K + 1]], 18});
      }
      // Runs split where the selection or the error range begins or ends.
      Integer Bounds[] = {0, E.SelFrom, E.SelTo, E.ErrFrom, std::min<Integer>(E.ErrTo, Length), Length};
      std::sort(std::begin(Bounds), std::end(Bounds));
      for (int K = 0; K + 1 < 6; ++K) {
        const Integer I = Bounds[K], J = Bounds[K + 1];
        if (I == J) continue;
        const bool Selected = I >= E.SelFrom && I < E.SelTo, Error = I >= E.ErrFrom && I < E.ErrTo;
        C->getFont()->setColor(Selected ? SelectedText : Text);
        C->getFont()->setStyle(0);
        C->DrawText(TPoint{2 + Xs[I], 1}, E.Line.data() + I, J - I, &dXs[I + 1], &Xs[I + 1]);
        if (Error) {
          C->getPen()->setColor(ErrorColor);
          C->DrawSolidUnderline(TPoint{2 + Xs[I], 15}, Xs[J] - Xs[I]);
        }
      }
    }
  C->EndPaint(true, nullptr);
  State.SetItemsProcessed(State.iterations() * Texts * Length);
}

BENCHMARK(PainterChain)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(StraightRuns)->Arg(0)->Arg(1)->Arg(2);

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
